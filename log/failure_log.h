// The trail failures leave: one line per place that failed, the first time it fails,
// saying where, what failed and what was done instead. The line goes to standard error
// and, when the environment variable QUORVANE_LOG names a file, is appended to it.
//
// A place is a FailurePlace with static storage, declared constinit where it stands:
//     constinit static FailurePlace place("Quorvane::setSampleRate");
//     place.report("rate -1 rejected", "kept 44100 Hz");
// Code that must not write (the audio thread) raises instead: the failure is kept in the
// place, and reportRaisedFailures(), called by the next host call or idle step, writes it.
#pragma once

#include <atomic>
#include <cstddef>

// mingw-w64 checks "printf" formats against the Windows C runtime's; its Windows build uses
// the C99 printf family (__USE_MINGW_ANSI_STDIO), which "gnu_printf" describes.
#ifdef __MINGW32__
#define QV_PRINTF_FORMAT(string, first) __attribute__((format(gnu_printf, string, first)))
#else
#define QV_PRINTF_FORMAT(string, first) __attribute__((format(printf, string, first)))
#endif

class FailurePlace {
public:
    constexpr explicit FailurePlace(const char* where) : where(where) {}
    FailurePlace(const FailurePlace&) = delete;
    FailurePlace& operator=(const FailurePlace&) = delete;

    // Writes the line now, unless this place has reported or raised before. printf format.
    void report(const char* instead, const char* whatFormat, ...) QV_PRINTF_FORMAT(3, 4);
    // Keeps the failure for reportRaisedFailures(); writes nothing, allocates nothing, takes
    // no lock. Only the first report or raise of a place counts.
    void raise(const char* what, const char* instead);

    // Whether this place has reported or raised (tests look).
    bool hasFailed() const { return state.load(std::memory_order_acquire) != State::Quiet; }

private:
    friend void reportRaisedFailures();
    enum class State : int { Quiet, Claimed, Raised, Written };
    static constexpr std::size_t kTextSize = 160;

    // Takes the place's one report; false when it was taken before.
    bool claim();
    void writeRaised();

    const char* where;
    std::atomic<State> state{State::Quiet};
    char what[kTextSize]{};
    const char* instead = "";
};

// Writes the failures raised since the last call. Never call it on the audio thread.
void reportRaisedFailures();

// Inside a catch block only: what the exception being handled says, or a plain word for
// one that is no std::exception. Valid until the handler ends.
const char* caughtExceptionText();
