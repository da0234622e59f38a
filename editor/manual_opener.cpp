#include "editor/manual_opener.h"

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

constexpr const char* kFirstManualPath = "Tavernel/Quorvane Manual/manual.html";
constexpr const char* kSecondManualPath = "Quorvane Manual/manual.html";

void defaultOpener(const char* path) { openWithDesktop(path); }

std::atomic<ManualOpener> currentOpener{defaultOpener};

void joinPath(const char* folder, std::size_t folderLength, const char* relative, char out[kManualPathSize]) {
    const int n = std::snprintf(out, kManualPathSize, "%.*s%s", static_cast<int>(folderLength), folder, relative);
    if (n < 0 || static_cast<std::size_t>(n) >= kManualPathSize) out[0] = 0;  // never a cut-off path
}

}  // namespace

bool findLibraryFile(char* file, std::size_t size) {
    if (size == 0) return false;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&findLibraryFile), &info) != 0 && info.dli_fname && info.dli_fname[0]) {
        const int n = std::snprintf(file, size, "%s", info.dli_fname);
        return n > 0 && static_cast<std::size_t>(n) < size;
    }
    const ssize_t n = readlink("/proc/self/exe", file, size - 1);
    if (n <= 0) return false;
    file[n] = 0;
    return true;
}

void buildManualPaths(const char* libraryFile, char first[kManualPathSize], char second[kManualPathSize]) {
    const char* slash = std::strrchr(libraryFile, '/');
    const std::size_t folderLength = slash ? static_cast<std::size_t>(slash - libraryFile) + 1 : 0;
    joinPath(libraryFile, folderLength, kFirstManualPath, first);
    joinPath(libraryFile, folderLength, kSecondManualPath, second);
}

void openManualBesideLibrary() {
    char library[kManualPathSize];
    if (!findLibraryFile(library, sizeof library)) return;
    char first[kManualPathSize];
    char second[kManualPathSize];
    buildManualPaths(library, first, second);
    const ManualOpener opener = currentOpener.load();
    for (const char* path : {first, second})
        if (path[0] && access(path, R_OK) == 0) opener(path);
}

void setManualOpener(ManualOpener opener) { currentOpener.store(opener ? opener : defaultOpener); }

bool openWithDesktop(const char* path) {
    // Everything the child needs is prepared here: after fork it only spawns and exits.
    char program[] = "xdg-open";
    char pathCopy[kManualPathSize];
    std::snprintf(pathCopy, sizeof pathCopy, "%s", path);
    char* argv[] = {program, pathCopy, nullptr};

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

    // The intermediate child starts the opener and exits at once; the opener is then
    // adopted by init, so the host has only this short-lived child to reap.
    const pid_t child = fork();
    if (child == 0) {
        pid_t opener = 0;
        const int failed = posix_spawnp(&opener, program, nullptr, &attr, argv, environ);
        _exit(failed ? 127 : 0);
    }
    posix_spawnattr_destroy(&attr);
    if (child < 0) return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
