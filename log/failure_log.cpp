/*
 * Turns the first failure of a place into one line of text for standard error and the log file. A
 * report claims the place, then formats and writes at once. A raise claims it, fills the place's
 * own buffer and parks its address in a table that reportRaisedFailures empties later. The atomic
 * state only moves forward, so one caller wins the place and the texts pass complete from the
 * raising thread to the writing one.
 */
#include "log/failure_log.h"
#include "log/log_output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// Raised places waiting for reportRaisedFailures. Few places raise (the interface's entry
// points), so a small fixed table serves; a place takes a slot once in the process' life.
constexpr int kRaisedSlots = 16;
std::atomic<FailurePlace*> raisedPlaces[kRaisedSlots]{};

void writeLine(const char* where, const char* what, const char* instead) {
    const int savedErrno = errno;
    char line[512];
    int length = std::snprintf(line, sizeof line, "Quorvane: %s: %s; %s\n", where, what, instead);
    if (length < 0) return;
    // snprintf returns the length the full line would have had: 600 becomes 511, and the newline
    // replaces the last kept character, at index 510.
    if (static_cast<std::size_t>(length) >= sizeof line) {
        length = static_cast<int>(sizeof line - 1);
        line[length - 1] = '\n';
    }
    writeToStandardError(line, static_cast<std::size_t>(length));
    appendToLogFile(line, static_cast<std::size_t>(length));
    errno = savedErrno;
}

}  // namespace

bool FailurePlace::claim() {
    State expected = State::Quiet;
    return state.compare_exchange_strong(expected, State::Claimed, std::memory_order_acq_rel);
}

void FailurePlace::report(const char* insteadText, const char* whatFormat, ...) {
    if (!claim()) return;
    char text[kTextSize];
    va_list arguments;
    va_start(arguments, whatFormat);
    std::vsnprintf(text, sizeof text, whatFormat, arguments);
    va_end(arguments);
    state.store(State::Written, std::memory_order_release);
    writeLine(where, text, insteadText);
}

void FailurePlace::raise(const char* whatText, const char* insteadText) {
    if (!claim()) return;
    std::size_t i = 0;
    for (; whatText[i] != 0 && i + 1 < kTextSize; ++i) what[i] = whatText[i];
    what[i] = 0;
    instead = insteadText;
    // Stored only after both texts are filled: writeRaised's exchange acquires this release, so it
    // never reads a half-copied text.
    state.store(State::Raised, std::memory_order_release);
    for (std::atomic<FailurePlace*>& slot : raisedPlaces) {
        FailurePlace* empty = nullptr;
        if (slot.compare_exchange_strong(empty, this, std::memory_order_acq_rel)) return;
    }
}

void FailurePlace::writeRaised() {
    State expected = State::Raised;
    if (state.compare_exchange_strong(expected, State::Written, std::memory_order_acq_rel))
        writeLine(where, what, instead);
}

void reportRaisedFailures() {
    for (std::atomic<FailurePlace*>& slot : raisedPlaces) {
        if (slot.load(std::memory_order_acquire) == nullptr) continue;
        FailurePlace* place = slot.exchange(nullptr, std::memory_order_acq_rel);
        if (place != nullptr) place->writeRaised();
    }
}

const char* caughtExceptionText() {
    try {
        // Rethrowing lets the handlers below sort whatever the caller caught; with no exception
        // being handled it would end the process.
        throw;
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "an exception of no known type";
    }
}
