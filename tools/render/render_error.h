// The one kind of failure the renderer reports: a message for the user, printed as one line.
#pragma once

#include <stdexcept>
#include <string>

struct RenderError : std::runtime_error {
    explicit RenderError(const std::string& message) : std::runtime_error(message) {}
};
