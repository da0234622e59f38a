// A command line that is wrong: the tools answer it with exit status 2 and the message.
#pragma once

#include <stdexcept>
#include <string>

struct UsageError : std::runtime_error {
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

constexpr int kUsageStatus = 2;
