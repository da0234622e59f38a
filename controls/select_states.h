// The three-state selector's rule: which state a value shows, and the values its presses
// step through. A leaf, shared with the command-line tools.
#pragma once

// The step of one press: the 32-bit 0.334, so three presses from 0 read as modes 0, 1, 2.
constexpr float kSelectStep = 0.334f;

// The state (strip frame) a value shows: 0, 1 or 2; a NaN shows 0.
inline int selectState(double value) {
    if (value >= 0.665) return 2;
    if (value >= 0.333) return 1;
    return 0;
}

// The value STATE presses from 0 give, summed as a press sums.
inline float selectValue(int state) {
    float value = 0.0f;
    for (int i = 0; i < state; ++i)
        value = static_cast<float>(static_cast<double>(value) + static_cast<double>(kSelectStep));
    return value;
}
