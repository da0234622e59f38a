// A small LV2 host for the tests: loads the built bundle through lilv and drives
// instances of the plug-in through their ports, as LV2 hosts do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <lilv/lilv.h>

#include "model/parameters.h"
#include "model/variants.h"

class Lv2World {
public:
    // The bundle's Quorvane, or its Quorvane Stereo.
    explicit Lv2World(const std::string& bundleFolder = QUORVANE_LV2_BUNDLE, Variant variant = Variant::mono);
    ~Lv2World();
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    LilvWorld* world() const { return lilvWorld; }
    const LilvPlugin* plugin() const { return found; }  // null if the bundle has none
    Variant variant() const { return pluginVariant; }
    LilvNode* uri(const char* text) const;  // the caller frees it

    // The preset's port values by parameter index, read the way a host loads a preset;
    // false when the preset is unknown or a port is missing.
    bool presetValues(const std::string& presetUri, float (&values)[kNumParams]) const;

private:
    LilvWorld* lilvWorld = nullptr;
    const LilvPlugin* found = nullptr;
    Variant pluginVariant;
};

class Lv2Instance {
public:
    // Instantiated, its control ports connected and, unless told otherwise, activated.
    Lv2Instance(const Lv2World& world, double sampleRate, bool activated = true);
    ~Lv2Instance();
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    bool valid() const { return instance != nullptr; }
    void setControl(int index, float value) { controls[index] = value; }
    float control(int index) const { return controls[index]; }
    // Runs the buffers through in one call; the control ports read the values set above.
    void run(const float* left, const float* right, float* outLeft, float* outRight, std::uint32_t frames);
    void activate();
    void deactivate();
    LilvInstance* lilv() const { return instance; }

private:
    LilvInstance* instance = nullptr;
    float controls[kNumParams] = {};
    bool active = false;
};
