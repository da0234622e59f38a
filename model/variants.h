// The plug-ins built from the same code. They share the parameters, programs, editor and
// processing; the stereo one gives Monomode's first state a chain per channel, where the
// other processes the mean of both inputs.
#pragma once

#include <cstdint>
#include <string_view>

enum class Variant : std::uint8_t { mono, stereo };

struct VariantInfo {
    const char* effectName;       // also the product string
    char uniqueId[4];             // the host's four-character id
    const char* libraryName;      // the VST library's file name, without ".so"
    const char* firstInputState;  // what Monomode's first state is called
};

inline constexpr VariantInfo kVariants[] = {
    {"Quorvane", {'Z', 'v', 'r', 'n'}, "Quorvane", "Center"},
    {"Quorvane Stereo", {'Z', 'v', 'r', 'S'}, "QuorvaneStereo", "Stereo"},
};

constexpr const VariantInfo& variantInfo(Variant v) { return kVariants[static_cast<int>(v)]; }

// The plug-in a host sees under this effect name; the mono one for any other name.
constexpr Variant variantNamed(std::string_view effectName) {
    return effectName == kVariants[1].effectName ? Variant::stereo : Variant::mono;
}
