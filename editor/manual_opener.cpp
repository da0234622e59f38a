#include "editor/manual_opener.h"
#include "editor/manual_opener_system.h"

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

extern char** environ;

namespace {

constexpr const char* kOpenerName = "xdg-open";

// The library's own file as an absolute path, found when the library is loaded: the
// loader may know it by a path relative to the folder that was current then, which a
// host is free to leave afterwards.
struct LoadedFile {
    char path[kManualPathSize] = {};
    bool found = false;
};

LoadedFile resolveLoadedFile() {
    LoadedFile file;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&findLibraryFile), &info) != 0 && info.dli_fname && info.dli_fname[0]) {
        char absolute[PATH_MAX];
        if (realpath(info.dli_fname, absolute) == nullptr) return file;  // no manual rather than a wrong one
        const int n = std::snprintf(file.path, sizeof file.path, "%s", absolute);
        file.found = n > 0 && static_cast<std::size_t>(n) < sizeof file.path;
        return file;
    }
    const ssize_t n = readlink("/proc/self/exe", file.path, sizeof file.path - 1);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof file.path - 1) return file;
    file.path[n] = 0;
    file.found = true;
    return file;
}

const LoadedFile kLoadedFile = resolveLoadedFile();

}  // namespace

bool findLibraryFile(char* file, std::size_t size) {
    if (size == 0 || !kLoadedFile.found) return false;
    const int n = std::snprintf(file, size, "%s", kLoadedFile.path);
    return n > 0 && static_cast<std::size_t>(n) < size;
}

bool findOpener(const char* searchPath, char out[kManualPathSize]) {
    // Only absolute entries: an empty or relative one names the host's current folder.
    const char* entry = searchPath ? searchPath : "";
    while (*entry != 0) {
        const char* end = std::strchr(entry, ':');
        const std::size_t length = end ? static_cast<std::size_t>(end - entry) : std::strlen(entry);
        if (length > 0 && entry[0] == '/') {
            const int n = std::snprintf(out, kManualPathSize, "%.*s/%s", static_cast<int>(length), entry, kOpenerName);
            if (n > 0 && static_cast<std::size_t>(n) < kManualPathSize && access(out, X_OK) == 0) return true;
        }
        if (!end) break;
        entry = end + 1;
    }
    std::snprintf(out, kManualPathSize, "/usr/bin/%s", kOpenerName);
    return access(out, X_OK) == 0;
}

bool manualFileExists(const char* path) { return access(path, R_OK) == 0; }

void systemManualOpener(const char* path) { openWithDesktop(path); }

bool openWithDesktop(const char* path) {
    // Everything the child needs is prepared here: after fork it only spawns and exits.
    char program[kManualPathSize];
    if (!findOpener(std::getenv("PATH"), program)) return false;
    char name[] = "xdg-open";
    char pathCopy[kManualPathSize];
    std::snprintf(pathCopy, sizeof pathCopy, "%s", path);
    char* argv[] = {name, pathCopy, nullptr};

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // None of the host's descriptors reach the opener or the browser it starts: a pipe
    // held open there would keep its reader from ever seeing the end.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attr);
        return false;
    }
    const bool closing = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;

    // The intermediate child starts the opener and exits at once; the opener is then
    // adopted by init, so the host has only this short-lived child to reap.
    const pid_t child = closing ? fork() : -1;
    if (child == 0) {
        pid_t opener = 0;
        const int failed = posix_spawn(&opener, program, &actions, &attr, argv, environ);
        _exit(failed ? 127 : 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (child < 0) return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
