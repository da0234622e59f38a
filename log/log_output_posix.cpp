#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "log/log_output.h"

namespace {

void writeAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

}  // namespace

void writeToStandardError(const char* line, std::size_t length) { writeAll(STDERR_FILENO, line, length); }

// Appends to the file QUORVANE_LOG names. Never follows a link in the last component,
// never waits on a pipe with no reader, and writes only to a regular file.
void appendToLogFile(const char* line, std::size_t length) {
    const char* path = std::getenv("QUORVANE_LOG");
    if (path == nullptr || path[0] == 0) return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) writeAll(fd, line, length);
    ::close(fd);
}
