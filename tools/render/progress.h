// A progress bar on standard error, only for inputs long enough to wait for and only when
// standard error is a terminal.
#pragma once

#include <cstdint>
#include <string>

class ProgressBar {
public:
    ProgressBar(std::int64_t totalFrames, int sampleRate, const std::string& label);
    ~ProgressBar();  // clears the bar

    void update(std::int64_t framesDone);
    bool shown() const { return enabled; }

    static constexpr int kMinimumSeconds = 5;

private:
    bool enabled = false;
    std::int64_t total;
    int lastPercent = -1;
    std::string label;
};
