// A progress bar on standard error, only for work long enough to wait for and only when
// standard error is a terminal. It fits in one line of the terminal, however wide the
// terminal is or becomes, so that a redraw never adds a line.
#pragma once

#include <cstdint>
#include <string>

class ProgressBar {
public:
    ProgressBar(std::int64_t totalFrames, int sampleRate, const std::string& label);
    ~ProgressBar();  // clears the bar

    void update(std::int64_t framesDone);
    // A new label from the next redraw on.
    void relabel(const std::string& text);
    bool shown() const { return enabled; }

    static constexpr int kMinimumSeconds = 5;

private:
    void draw(int percent);

    bool enabled = false;
    std::int64_t total;
    int lastPercent = -1;
    std::string label;
};

// LABEL cut to at most WIDTH characters, keeping its end (a file's name) behind "...".
std::string shortenedLabel(const std::string& label, std::size_t width);
