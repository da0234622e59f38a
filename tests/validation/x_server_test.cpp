// The X server misbehaving under the editor: a server that dies while the editor is
// open, in a host prepared to survive that. Each case runs in a child process with a
// private server of its own, which it may kill.
#include "tests/validation/validation_support.h"
// Xlib after the test headers: its macros clash with their names.
#include <X11/Xlib.h>
#include <stdlib.h>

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

}  // namespace
