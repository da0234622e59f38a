// Starts a private Xvfb server for the X11 tests, on a display number the server picks
// itself (-displayfd), and stops it again.
#pragma once

#include <sys/types.h>

#include <string>

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Whether an Xvfb binary is on the PATH.
    static bool available();
    // Starts the server and waits until it accepts connections; answers the display name
    // (":N"), or an empty string with `error` set.
    std::string start(std::string& error);
    void stop();
    // The server's process while it runs, else -1.
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};
