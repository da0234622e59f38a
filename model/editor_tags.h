// The tags of the editor's controls and notifications beyond the parameter indices 0..24.
#pragma once

#include <cstdint>

enum EditorTag : std::int32_t {
    kTagNone = 0,  // displays and labels, which notify nobody
    kTagHelp = 26,
    kTagHelpClose = 27,
    kTagHelpImage = 28,
    kTagManual = 29,
    kTagPrograms = 30,        // the programs menu
    kTagProgramChanged = 30,  // sent by the effect after a program change
    kTagProgramRenamed = 31,  // sent by the effect after the current program was renamed
    kTagOptions = 32,         // the options menu
    kTagMarker = 56,          // the menu markers, which take no clicks
};

// The highest tag the effect notifies the editor with, and the highest a control acts on.
constexpr std::int32_t kLastNotificationTag = kTagProgramRenamed;
constexpr std::int32_t kLastControlTag = kTagOptions;
