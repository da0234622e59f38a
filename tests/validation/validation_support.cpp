/*
 * Gives the validation tests their shared ground: work scaled to the build, counts gathered for a
 * closing summary, repeatable signals, child processes and X windows. Counts from report collect
 * under one lock and are printed by a global test environment after the last test. inOwnProcess
 * builds on inChild and marks the new program through an environment variable, which isolatedRun
 * reads there. Every XParent goes through haveX, whose first call settles for the whole process
 * whether there is a display and may start a private server for it.
 */
#include "tests/validation/validation_support.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>

#include "model/factory_programs.h"
#include "tests/gui_x11/xvfb_server.h"

#if defined(__SANITIZE_THREAD__)
// cairo hands freed patterns and paths on through lock-free pools whose atomics live in
// the uninstrumented library, so ThreadSanitizer cannot see them order the reuse when
// editors of several instances draw on threads of their own.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
    return "race:libcairo.so\n";
}
#endif

namespace validation {

namespace {

#if defined(__SANITIZE_THREAD__)
// Sanitizer builds run slower and so do fewer cases: scaled(600) gives 60 here, 150 under
// AddressSanitizer and 600 in a plain build, unless the environment sets another effort.
constexpr double kBuildEffort = 0.1;
#elif defined(__SANITIZE_ADDRESS__)
constexpr double kBuildEffort = 0.25;
#else
constexpr double kBuildEffort = 1.0;
#endif

// What each group tried, printed when the test program ends.
struct Summary {
    std::mutex lock;
    // Groups print in alphabetical order, the items of a group in the order they were first
    // reported.
    std::map<std::string, std::vector<std::pair<std::string, double>>> groups;
};

// Built on first use, so it does not depend on the order in which static objects of different
// files are initialised.
Summary& summary() {
    static Summary s;
    return s;
}

class SummaryPrinter : public ::testing::Environment {
public:
    // Two items come out as "[validation] threads: 120 blocks processed, 40 parameter writes";
    // only items after the first get a comma.
    void TearDown() override {
        std::lock_guard<std::mutex> guard(summary().lock);
        for (const auto& [group, items] : summary().groups) {
            std::string line = "[validation] " + group + ":";
            for (std::size_t k = 0; k < items.size(); ++k) {
                char amount[64];
                std::snprintf(amount, sizeof amount, "%s %.0f ", k == 0 ? "" : ",", items[k].second);
                line += amount + items[k].first;
            }
            std::printf("%s\n", line.c_str());
        }
        std::fflush(stdout);
    }
};

// Registered before main runs; googletest owns and deletes the object. Environments are torn down
// in reverse order, so the resident instance goes before the summary is printed.
[[maybe_unused]] ::testing::Environment* const summaryEnvironment =
    ::testing::AddGlobalTestEnvironment(new SummaryPrinter);

// One instance lives through the whole run, as in a host with the plug-in in a track, so
// the process-wide editor images are decoded once and not for every fresh instance.
class ResidentInstance : public ::testing::Environment {
public:
    // In an isolated run a resident would keep the shared images alive, and the decode-count test
    // could not see them decoded anew after its last instance is gone.
    void SetUp() override {
        if (isolatedRun()) return;  // nothing else loaded there
        if (pluginLibrary().loaded()) resident = std::make_unique<PluginInstance>(pluginLibrary());
    }
    void TearDown() override { resident.reset(); }

private:
    std::unique_ptr<PluginInstance> resident;
};

[[maybe_unused]] ::testing::Environment* const residentEnvironment =
    ::testing::AddGlobalTestEnvironment(new ResidentInstance);

// A private X server for this test program, started on first use when $DISPLAY is unset.
// Forked children (the scans) inherit the pointer but must not stop the server: only the
// process that started it does, at its exit.
struct PrivateServer {
    XvfbServer* server = nullptr;
    pid_t owner = -1;
    // Set by the first haveX call, so a failed attempt is not repeated for every window.
    bool tried = false;
    bool ok = false;
    std::string reason = "no X display";
};

PrivateServer& server() {
    static PrivateServer s;
    return s;
}

// Runs at exit. Forked children inherit this handler along with the pointer, hence the comparison
// of process ids.
void stopPrivateServer() {
    PrivateServer& s = server();
    if (s.server != nullptr && getpid() == s.owner) {
        delete s.server;
        s.server = nullptr;
    }
}

// Fills in reason only on failure. On success the server object lives until stopPrivateServer
// deletes it.
bool startPrivateServer(std::string& reason) {
    if (!XvfbServer::available()) {
        reason = "DISPLAY is not set and Xvfb is not installed";
        return false;
    }
    auto* started = new XvfbServer;
    std::string error;
    const std::string display = started->start(error);
    if (display.empty()) {
        delete started;
        reason = "the private Xvfb did not start: " + error;
        return false;
    }
    server().server = started;
    server().owner = getpid();
    std::atexit(stopPrivateServer);
    // XOpenDisplay(nullptr) reads this variable. Child processes inherit it too, so a test rerun
    // by inOwnProcess uses this server instead of starting another.
    setenv("DISPLAY", display.c_str(), 1);
    return true;
}

}  // namespace

// Text that is not a number reads as 0 and, like zero or a negative value, falls back to the
// build's own effort. Values above 1 are accepted and lengthen the run.
double effort() {
    if (const char* text = std::getenv("QUORVANE_VALIDATION_EFFORT")) {
        const double v = std::atof(text);
        if (v > 0.0) return v;
    }
    return kBuildEffort;
}

int scaled(int cases) {
    const int n = static_cast<int>(std::lround(cases * effort()));
    return n < 1 ? 1 : n;
}

// Amounts under the same group and text add up. A call made inside a forked child changes only
// that child's copy, so counts have to be reported by the parent.
void report(const std::string& group, const std::string& what, double amount) {
    std::lock_guard<std::mutex> guard(summary().lock);
    auto& items = summary().groups[group];
    for (auto& item : items) {
        if (item.first == what) {
            item.second += amount;
            return;
        }
    }
    items.emplace_back(what, amount);
}

std::unique_ptr<PluginInstance> newInstance() { return std::make_unique<PluginInstance>(pluginLibrary()); }

// Writes the chosen factory row into whichever program is current, without switching programs. The
// index is not checked and must be below kNumPrograms.
void loadFactoryValues(PluginInstance& plugin, int program) {
    for (int i = 0; i < kNumParams; ++i) plugin.setParameter(i, kFactoryPrograms[program].values[i]);
}

// A 220 Hz sine of amplitude 0.5 plus seeded noise of up to 0.1, so samples stay within about 0.6.
// The same arguments give the same signal again.
std::vector<float> testSignal(int frames, double sampleRate, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
    std::vector<float> signal(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        signal[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 220.0 * i / sampleRate)) + noise(random);
    }
    return signal;
}

// Cycles through sizes until the input is used up, cutting the last block to what is left: 1000
// frames with {512, 300} run as 512, 300 and 188. The list must not be empty and its sizes must be
// positive, or the loop would not advance. The mono input feeds both channels; the left output is
// returned.
std::vector<float> render(PluginInstance& plugin, const std::vector<float>& input, const std::vector<int>& sizes) {
    std::vector<float> output;
    output.reserve(input.size());
    std::size_t done = 0, k = 0;
    while (done < input.size()) {
        const int wanted = sizes[k++ % sizes.size()];
        const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(wanted), input.size() - done));
        StereoBuffer in(n), out(n, 7.0f, 7.0f);
        std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(done), n, in.left.begin());
        std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(done), n, in.right.begin());
        plugin.process(in.channels, out.channels, n);
        output.insert(output.end(), out.left.begin(), out.left.end());
        done += static_cast<std::size_t>(n);
    }
    return output;
}

// Runs fn in a forked child and returns its message, or a description of a crash or hang; empty
// means success. The message travels through a pipe, whose end also tells the parent that the
// child is done.
std::string inChild(const std::function<std::string()>& fn, int timeoutSeconds) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    // Text still buffered here would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        close(fds[0]);
        std::string message;
        try {
            message = fn();
        } catch (...) {
            message = "an exception reached the host";
        }
        if (!message.empty() && write(fds[1], message.data(), message.size()) < 0) message.clear();
        close(fds[1]);
        // Skips exit handlers and static destructors, which are the parent's to run.
        _exit(message.empty() ? 0 : 1);
    }
    // While the parent held its own write end, read would never report the end and every child
    // would seem hung.
    close(fds[1]);
    std::string message;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool hung = true;
    while (std::chrono::steady_clock::now() < deadline) {
        // Waiting at most 100 ms at a time keeps the deadline checked even when the child sends
        // nothing.
        if (poll(&p, 1, 100) <= 0) continue;
        char chunk[256];
        const ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n <= 0) {
            hung = false;
            break;
        }
        message.append(chunk, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    // Has to come before waitpid, which would otherwise block on a child that never ends.
    if (hung) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Tested before the signal, since a child killed above would otherwise be reported as a crash.
    if (hung) return "hung for " + std::to_string(timeoutSeconds) + " s";
    if (WIFSIGNALED(status)) return "crashed with signal " + std::to_string(WTERMSIG(status)) + " " + message;
    // This is how a failed inOwnProcess run shows: the new program writes nothing to the pipe and
    // only its exit status tells.
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && message.empty())
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    return message;
}

std::string inOwnProcess(const std::string& testName, int timeoutSeconds) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=" + testName;
    return inChild(
        [&] {
            // Set in the child only. It makes isolatedRun true in the new program, so the test
            // does its work there instead of starting itself once more.
            setenv("QUORVANE_VALIDATION_ISOLATED", "1", 1);
            const char* argv[] = {self.c_str(), filter.c_str(), "--gtest_brief=1", nullptr};
            execv(self.c_str(), const_cast<char* const*>(argv));
            // Reached only if execv fails. On success the new program keeps the pipe's write end
            // open until it exits, so the parent waits for its whole run.
            return std::string("cannot start ") + self;
        },
        timeoutSeconds);
}

bool isolatedRun() { return std::getenv("QUORVANE_VALIDATION_ISOLATED") != nullptr; }

bool haveX() {
    PrivateServer& s = server();
    if (s.tried) return s.ok;
    s.tried = true;
    if (std::getenv("QUORVANE_NO_X") != nullptr) {
        s.reason = "QUORVANE_NO_X is set";
        return false;
    }
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset.
    if ((display == nullptr || *display == 0) && !startPrivateServer(s.reason)) return false;
    // The probe connection stays open: a server whose last client leaves resets, and
    // refuses connections for a moment while it does.
    static Display* const probe = XOpenDisplay(nullptr);
    if (probe == nullptr) {
        s.reason = "cannot open the X display";
        return false;
    }
    s.ok = true;
    return true;
}

const char* noXReason() { return server().reason.c_str(); }

XParent::XParent() {
    if (!haveX()) return;
    display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    const int screen = DefaultScreen(display);
    window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 409, 273, 0, BlackPixel(display, screen),
                                 WhitePixel(display, screen));
    XMapWindow(display, window);
    // Waits until the server has handled the requests, so the window exists before anyone uses its
    // handle.
    XSync(display, False);
}

XParent::~XParent() {
    if (display == nullptr) return;
    if (window != 0) XDestroyWindow(display, window);
    XCloseDisplay(display);
}

// Discards pending events without blocking: XNextEvent would wait on an empty queue, so XPending
// is asked first.
void XParent::pump() {
    if (display == nullptr) return;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

}  // namespace validation
