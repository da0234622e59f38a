// The LV2 plug-in's identity and port layout, shared by the plug-in, its UI and the
// description writer. Control ports 0..24 are the parameters by their index, so that a
// host's port numbers and the VST library's parameter numbers agree.
#pragma once

#include <cstdint>

#include "model/parameters.h"
#include "model/variants.h"

namespace lv2port {

inline constexpr char kPluginUri[] = "urn:brisemont:quorvane";
inline constexpr char kUiUri[] = "urn:brisemont:quorvane#ui";
// Quorvane Stereo, in the same bundle, from the same binaries.
inline constexpr char kStereoPluginUri[] = "urn:brisemont:quorvane-stereo";
inline constexpr char kStereoUiUri[] = "urn:brisemont:quorvane-stereo#ui";
constexpr const char* pluginUri(Variant v) { return v == Variant::stereo ? kStereoPluginUri : kPluginUri; }
constexpr const char* uiUri(Variant v) { return v == Variant::stereo ? kStereoUiUri : kUiUri; }
inline constexpr Variant kVariantsInBundle[] = {Variant::mono, Variant::stereo};
// Factory program N is "<kPluginUri>#program-N".
inline constexpr char kProgramUriPrefix[] = "urn:brisemont:quorvane#program-";

inline constexpr char kPluginBinary[] = "quorvane_dsp.so";
inline constexpr char kUiBinary[] = "quorvane_ui.so";

inline constexpr std::uint32_t kInputLeft = kNumParams;
inline constexpr std::uint32_t kInputRight = kNumParams + 1;
inline constexpr std::uint32_t kOutputLeft = kNumParams + 2;
inline constexpr std::uint32_t kOutputRight = kNumParams + 3;
inline constexpr std::uint32_t kCount = kNumParams + 4;

constexpr bool isControl(std::uint32_t port) { return port < static_cast<std::uint32_t>(kNumParams); }

}  // namespace lv2port
