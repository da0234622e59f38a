#include "tools/render/progress.h"

#include <unistd.h>

#include <cstdio>

ProgressBar::ProgressBar(std::int64_t totalFrames, int sampleRate, const std::string& label)
    : total(totalFrames), label(label) {
    enabled = isatty(STDERR_FILENO) == 1 && totalFrames > static_cast<std::int64_t>(kMinimumSeconds) * sampleRate;
}

ProgressBar::~ProgressBar() {
    if (enabled && lastPercent >= 0) std::fputs("\r\033[K", stderr);
}

void ProgressBar::update(std::int64_t framesDone) {
    if (!enabled || total <= 0) return;
    const int percent = static_cast<int>(framesDone * 100 / total);
    if (percent == lastPercent) return;
    lastPercent = percent;
    constexpr int kWidth = 40;
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) bar[i] = i < percent * kWidth / 100 ? '#' : '.';
    bar[kWidth] = '\0';
    std::fprintf(stderr, "\r[%s] %3d%%  %s", bar, percent, label.c_str());
    std::fflush(stderr);
}
