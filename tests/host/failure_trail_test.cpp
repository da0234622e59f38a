// The built plug-in leaves a line for each failure a host can cause: a sample rate it
// cannot use, an editor that cannot open and why. Each place writes once, to standard
// error and to the file QUORVANE_LOG names.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/host/plugin_fixture.h"
#include "tests/log/captured_stderr.h"

namespace {

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(PluginTest, ARejectedRateAndAnEditorWithoutDisplayEachLeaveOneLine) {
    char logName[] = "/tmp/qv-trail-XXXXXX";
    const int logFile = ::mkstemp(logName);
    ASSERT_GE(logFile, 0);
    ::close(logFile);
    ::setenv("QUORVANE_LOG", logName, 1);
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display ? display : "";
    ::unsetenv("DISPLAY");

    std::string text;
    {
        CapturedStderr err;
        PluginInstance plugin(pluginLibrary());
        ASSERT_TRUE(plugin.valid());
        plugin.setSampleRate(-1.0f);
        plugin.setSampleRate(0.0f);  // the same place: no second line
        plugin.setSampleRate(48000.0f);
        EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(0x1234)), 0);
        EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(0x1234)), 0);
        text = err.text();
    }
    if (!savedDisplay.empty()) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    ::unsetenv("QUORVANE_LOG");

    EXPECT_EQ(count(text,
                    "Quorvane: setSampleRate: sample rate -1 Hz rejected (kept 44100 Hz); "
                    "the effect goes on at the rate it had\n"),
              1)
        << text;
    EXPECT_EQ(count(text, "rejected"), 1) << text;
    EXPECT_EQ(
        count(text, "Quorvane: X11 window: cannot connect to the X display (DISPLAY unset); no window is shown\n"), 1)
        << text;
    EXPECT_EQ(count(text,
                    "Quorvane: GUIEditor::open: no window could be had for the editor; "
                    "the plug-in goes on without its editor\n"),
              1)
        << text;
    std::ifstream in(logName);
    std::stringstream logged;
    logged << in.rdbuf();
    EXPECT_EQ(logged.str(), text);
    ::unlink(logName);
}

}  // namespace
