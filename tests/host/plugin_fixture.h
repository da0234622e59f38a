// The built plug-in, loaded once per test program, and helpers for host-level tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "model/variants.h"
#include "tools/host/vst_host.h"

// Which plug-in QUORVANE_PLUGIN_PATH is (model/variants.h); the mono one unless the test
// program is built for another.
#ifndef QUORVANE_PLUGIN_VARIANT
#define QUORVANE_PLUGIN_VARIANT 0
#endif
inline constexpr Variant kPluginVariant = static_cast<Variant>(QUORVANE_PLUGIN_VARIANT);
inline constexpr const VariantInfo& kPluginIdentity = variantInfo(kPluginVariant);

inline PluginLibrary& pluginLibrary() {
    static PluginLibrary library(QUORVANE_PLUGIN_PATH);
    return library;
}

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error(); }
};

// Two channels of audio with the pointer arrays a host hands to processReplacing.
struct StereoBuffer {
    explicit StereoBuffer(int frames, float left = 0.0f, float right = 0.0f)
        : left(frames, left), right(frames, right), channels{this->left.data(), this->right.data()} {}
    std::vector<float> left, right;
    float* channels[2];
    int frames() const { return static_cast<int>(left.size()); }
};
