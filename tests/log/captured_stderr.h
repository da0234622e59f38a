// Standard error of this process caught into a file while the object lives, so a test
// can read every line the code under test wrote to it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class CapturedStderr {
public:
    CapturedStderr() {
        char name[] = "/tmp/qv-stderr-XXXXXX";
        file = ::mkstemp(name);
        ::unlink(name);
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        ::dup2(file, STDERR_FILENO);
    }
    ~CapturedStderr() {
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        ::close(file);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // Everything written since the capture began.
    std::string text() const {
        std::fflush(stderr);
        std::string all;
        char chunk[4096];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(file, chunk, sizeof chunk, at);
            if (n <= 0) return all;
            all.append(chunk, static_cast<std::size_t>(n));
            at += n;
        }
    }

private:
    int file = -1;
    int saved = -1;
};
