// The X server misbehaving under the editor: a server that dies while the editor is
// open, in a host prepared to survive that, and a "server" that takes the connection
// and never answers. Each case runs in a child process with a server of its own.
#include "tests/validation/validation_support.h"
// Xlib after the test headers: its macros clash with their names.
#include <X11/Xlib.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tests/gui_x11/xvfb_server.h"

namespace {

using validation::report;

int survivingIOError(Display*) { return 0; }
void survivingConnectionLoss(Display*, void*) {}

// A host whose own connection and window survive the loss of the server.
struct SurvivingHost {
    SurvivingHost() {
        XSetIOErrorHandler(&survivingIOError);
        display = XOpenDisplay(nullptr);
        if (display == nullptr) return;
        XSetIOErrorExitHandler(display, &survivingConnectionLoss, nullptr);
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 409, 273, 0,
                                     BlackPixel(display, screen), WhitePixel(display, screen));
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~SurvivingHost() {
        if (display != nullptr) XCloseDisplay(display);
    }
    Display* display = nullptr;
    Window window = 0;
};

TEST(XServer, DyingUnderAnOpenEditorLeavesAHostThatSurvivesItRunning) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    if (!XvfbServer::available()) GTEST_SKIP() << "no Xvfb to kill";
#if defined(__SANITIZE_THREAD__)
    // Nothing here runs on two threads; and libX11 1.8 unlocks the display's lock once
    // more than it locked it when an exit handler returns, which the checker reports.
    GTEST_SKIP() << "libX11's own lock misuse on a lost connection";
#endif
    const std::string problem = validation::inChild([] {
        XvfbServer server;
        std::string error;
        const std::string name = server.start(error);
        if (name.empty()) return "the private Xvfb did not start: " + error;
        setenv("DISPLAY", name.c_str(), 1);
        SurvivingHost host;
        if (host.window == 0) return std::string("no host window");
        PluginInstance plugin(pluginLibrary());
        if (plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host.window)) == 0)
            return std::string("the editor did not open");
        plugin.dispatch(effEditIdle);
        server.stop();
        // The host goes on: idle calls, edits from the host, closing and a later open.
        for (int k = 0; k < 5; ++k) {
            plugin.setParameter(kGain1, 0.1f * static_cast<float>(k));
            plugin.dispatch(effEditIdle);
        }
        plugin.dispatch(effEditClose);
        plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host.window));
        plugin.dispatch(effEditIdle);
        plugin.dispatch(effEditClose);
        return std::string();
    });
    EXPECT_EQ(problem, "");
    report("x server", "servers killed under an open editor", 1);
}

// A listening socket that nobody reads: the kernel takes connections, nothing answers.
// Answers the display name that points at it, or an empty string.
std::string listenSilently(bool local, int& fd) {
    if (local) {
        // An abstract socket by the local server's name, so no file is left behind.
        for (int display = 4000; display < 4100; ++display) {
            fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
            std::memcpy(address.sun_path + 1, path.data(), path.size());
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 8) == 0)
                return ":" + std::to_string(display);
            close(fd);
        }
        return {};
    }
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ntohs(address.sin_port) < 6000)
        return {};
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port) - 6000);
}

TEST(XServer, OneThatNeverAnswersFailsTheOpenWithinSeconds) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local ? "local socket" : "TCP");
        const std::string problem = validation::inChild(
            [local] {
                int fd = -1;
                const std::string name = listenSilently(local, fd);
                if (name.empty()) return std::string("no socket to listen on");
                setenv("DISPLAY", name.c_str(), 1);
                PluginInstance plugin(pluginLibrary());
                const auto start = std::chrono::steady_clock::now();
                // Any window id: the editor must give up before it ever looks at it.
                const VstIntPtr opened =
                    plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(std::uintptr_t{0x200001}));
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                plugin.dispatch(effEditIdle);
                plugin.dispatch(effEditClose);
                close(fd);
                if (opened != 0) return std::string("the editor claims to be open on ") + name;
                if (seconds > 10.0) return "the open took " + std::to_string(seconds) + " s";
                return std::string();
            },
            30);
        EXPECT_EQ(problem, "");
    }
    report("x server", "servers that never answer", 2);
}

}  // namespace
