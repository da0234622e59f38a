// libsndfile reports a failed open through one process-wide error buffer, so opens (and the
// reading of that buffer) take turns when several files are rendered at once.
#pragma once

#include <mutex>

inline std::mutex& soundFileOpenLock() {
    static std::mutex lock;
    return lock;
}
