// Resource ids of the editor images (type "PNG" in the library): the 25 of the face, and
// the two the stereo plug-in's face shows instead of or beside them.
#pragma once

enum : long {
    bmpBackground = 1,
    bmpKnobGain = 2,
    bmpKnobDry = 3,
    bmpKnobSmall = 4,
    bmpPointer = 5,
    bmpButtonOnOff = 6,
    bmpButtonSolo = 7,
    bmpButtonFlip = 8,
    bmpSelectEmphasis = 9,
    bmpSelectPullPush = 10,
    bmpMenuMarker = 11,
    bmpTintMaster = 12,
    bmpTintBand1 = 13,
    bmpTintBand2 = 14,
    bmpShadeMaster = 15,
    bmpShadeBand1 = 16,
    bmpShadeBand2 = 17,
    bmpWashBand1 = 18,
    bmpWashBand2 = 19,
    bmpWashMaster = 20,
    bmpSelectMono = 21,
    bmpHelpPicture = 22,
    bmpEmpty = 23,
    bmpHelpButton = 24,
    bmpManualLink = 25,
    bmpSelectStereo = 26,  // the Input strip reading Stereo in its first state
    bmpStereoMark = 27,    // the mark beside the logo
};

constexpr long kFirstBitmapId = bmpBackground;
constexpr long kLastBitmapId = bmpManualLink;  // the face's own images
constexpr long kLastImageId = bmpStereoMark;   // every image the library holds
