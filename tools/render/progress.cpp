/*
 * Draws a one-line percentage bar on standard error and keeps it fitted to the terminal. A
 * SIGWINCH handler sets a shared flag; update() consumes it and redraws when the percentage or the
 * window has changed, and draw() asks for the width afresh. lastPercent stays -1 until the first
 * draw, which keeps relabel() and the destructor from writing escape codes before a bar exists.
 */
#include "tools/render/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kLongestBar = 40;
constexpr int kAssumedColumns = 80;

// The handler does no more than set this, since stdio calls are not allowed inside a signal
// handler.
std::atomic<bool> terminalResized{false};

extern "C" void onWindowChange(int) { terminalResized.store(true); }

void followWindowChanges() {
    struct sigaction action {};
    action.sa_handler = onWindowChange;
    // A read or write that the signal interrupts is resumed where the system allows it, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
}

int terminalColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kAssumedColumns;
}

}  // namespace

std::string shortenedLabel(const std::string& label, std::size_t width) {
    if (label.size() <= width) return label;
    if (width <= 3) return label.substr(label.size() - width);
    return "..." + label.substr(label.size() - (width - 3));
}

ProgressBar::ProgressBar(std::int64_t totalFrames, int sampleRate, const std::string& label)
    : total(totalFrames), label(label) {
    // At 44100 Hz the work must exceed 220500 frames; exactly five seconds gets no bar.
    enabled = isatty(STDERR_FILENO) == 1 && totalFrames > static_cast<std::int64_t>(kMinimumSeconds) * sampleRate;
    if (enabled) followWindowChanges();
}

ProgressBar::~ProgressBar() {
    if (enabled && lastPercent >= 0) std::fputs("\r\033[K", stderr);
}

void ProgressBar::relabel(const std::string& text) {
    label = text;
    if (enabled && lastPercent >= 0) draw(lastPercent);
}

void ProgressBar::update(std::int64_t framesDone) {
    if (!enabled || total <= 0) return;
    const int percent = static_cast<int>(framesDone * 100 / total);
    if (percent == lastPercent && !terminalResized.exchange(false)) return;
    lastPercent = percent;
    draw(percent);
}

void ProgressBar::draw(int percent) {
    // One column is left free: writing into the last one makes some terminals wrap.
    const int columns = terminalColumns() - 1;
    char figure[8];
    std::snprintf(figure, sizeof figure, "%3d%%", percent);
    constexpr int kFixed = 7;  // "[", "] " and the figure
    std::string line;
    if (columns >= kFixed + 10) {
        // The bar gets up to half the line, the label what is left after two spaces.
        const int width = std::min(kLongestBar, (columns - kFixed) / 2);
        std::string bar(static_cast<std::size_t>(width), '.');
        for (int i = 0; i < percent * width / 100; ++i) bar[static_cast<std::size_t>(i)] = '#';
        line = "[" + bar + "] " + figure;
        // In 80 columns 79 are usable: the bar takes 36 and the label 34, and 7 + 36 + 2 + 34 is
        // 79.
        const int labelRoom = columns - kFixed - width - 2;
        if (labelRoom > 0) line += "  " + shortenedLabel(label, static_cast<std::size_t>(labelRoom));
    } else if (columns >= 4) {
        line = figure;
    }
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
}
