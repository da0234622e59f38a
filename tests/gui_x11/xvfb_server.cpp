/*
 * Finds Xvfb by walking the PATH, spawns it and reads the display number it reports through a
 * pipe, which becomes a name such as ":99". The process id in pid_ ties the calls together:
 * start() sets it, stop() signals and reaps that process, and -1 means there is none. When the
 * server starts but reports nothing, start() goes through stop() as well, so no child is left
 * behind.
 */
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

std::string findOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        // On the last entry colon is npos, and substr then takes all that remains.
        std::string candidate(rest.substr(0, colon));
        candidate += '/';
        candidate += name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

}  // namespace

bool XvfbServer::available() { return !findOnPath("Xvfb").empty(); }

std::string XvfbServer::start(std::string& error) {
    const std::string binary = findOnPath("Xvfb");
    if (binary.empty()) {
        error = "no Xvfb binary on the PATH";
        return {};
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::strerror(errno);
        return {};
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // the write end stays open in the server
    const std::string fdText = std::to_string(fds[1]);
    std::vector<std::string> args = {binary,        "-displayfd", fdText, "-screen", "0",
                                     "1024x768x24", "-nolisten",  "tcp",  "-noreset"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn has
    // returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The server's own chatter goes nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, a server that dies early gives end of file on the read
    // instead of a full wait.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        // posix_spawn returns its error number and leaves the id unspecified on failure, so pid_
        // is reset before stop() can use it.
        pid_ = -1;
        error = std::string("cannot start Xvfb: ") + std::strerror(spawned);
        return {};
    }

    // The server writes its display number and a newline once it is ready.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    // The ten seconds bound each wait for a byte, not the whole report.
    while (poll(&ready, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        stop();
        error = "Xvfb did not report a display";
        return {};
    }
    return ":" + number;
}

void XvfbServer::stop() {
    // kill() with 0 or a negative id would signal a process group, so those values never get that
    // far.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}
