// Resource ids of the 25 editor images (type "PNG" in the library).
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
};

constexpr long kFirstBitmapId = bmpBackground;
constexpr long kLastBitmapId = bmpManualLink;
