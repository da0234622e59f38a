#include "editor/bitmap_manager.h"

#include <cstdint>
#include <mutex>

#include "gui/cbitmap.h"

namespace {
// The one holder of the process and the number of editor objects using it. Effect
// instances may be created and destroyed on several host threads at once, so both are
// guarded; the lock is never taken on the audio thread.
std::mutex bitmapManagerLock;
CBitmapManager* bitmapManager = nullptr;
std::int32_t bitmapManagerUsers = 0;
}  // namespace

CBitmapManager::CBitmapManager() {
    // Each image is made once, in this order; it decodes itself when first drawn.
    background = new CBitmap(bmpBackground);
    knobGain = new CBitmap(bmpKnobGain);
    knobDry = new CBitmap(bmpKnobDry);
    knobSmall = new CBitmap(bmpKnobSmall);
    pointer = new CBitmap(bmpPointer);
    buttonOnOff = new CBitmap(bmpButtonOnOff);
    buttonSolo = new CBitmap(bmpButtonSolo);
    buttonFlip = new CBitmap(bmpButtonFlip);
    selectMono = new CBitmap(bmpSelectMono);
    selectEmphasis = new CBitmap(bmpSelectEmphasis);
    selectPullPush = new CBitmap(bmpSelectPullPush);
    tintMaster = new CBitmap(bmpTintMaster);
    tintBand1 = new CBitmap(bmpTintBand1);
    tintBand2 = new CBitmap(bmpTintBand2);
    shadeMaster = new CBitmap(bmpShadeMaster);
    shadeBand1 = new CBitmap(bmpShadeBand1);
    shadeBand2 = new CBitmap(bmpShadeBand2);
    washBand1 = new CBitmap(bmpWashBand1);
    washBand2 = new CBitmap(bmpWashBand2);
    washMaster = new CBitmap(bmpWashMaster);
    menuMarker = new CBitmap(bmpMenuMarker);
    helpPicture = new CBitmap(bmpHelpPicture);
    empty = new CBitmap(bmpEmpty);
    helpButton = new CBitmap(bmpHelpButton);
    manualLink = new CBitmap(bmpManualLink);
}

CBitmapManager::~CBitmapManager() {
    for (long id = kFirstBitmapId; id <= kLastBitmapId; ++id) getBitmap(id)->forget();
}

CBitmap* CBitmapManager::getBitmap(long id) const {
    switch (id) {
        case bmpBackground: return background;
        case bmpKnobGain: return knobGain;
        case bmpKnobDry: return knobDry;
        case bmpKnobSmall: return knobSmall;
        case bmpPointer: return pointer;
        case bmpButtonOnOff: return buttonOnOff;
        case bmpButtonSolo: return buttonSolo;
        case bmpButtonFlip: return buttonFlip;
        case bmpSelectEmphasis: return selectEmphasis;
        case bmpSelectPullPush: return selectPullPush;
        case bmpMenuMarker: return menuMarker;
        case bmpTintMaster: return tintMaster;
        case bmpTintBand1: return tintBand1;
        case bmpTintBand2: return tintBand2;
        case bmpShadeMaster: return shadeMaster;
        case bmpShadeBand1: return shadeBand1;
        case bmpShadeBand2: return shadeBand2;
        case bmpWashBand1: return washBand1;
        case bmpWashBand2: return washBand2;
        case bmpWashMaster: return washMaster;
        case bmpSelectMono: return selectMono;
        case bmpHelpPicture: return helpPicture;
        case bmpEmpty: return empty;
        case bmpHelpButton: return helpButton;
        case bmpManualLink: return manualLink;
        default: return nullptr;
    }
}

CBitmapManager* acquireBitmapManager() {
    std::lock_guard<std::mutex> guard(bitmapManagerLock);
    if (bitmapManagerUsers == 0) bitmapManager = new CBitmapManager;
    ++bitmapManagerUsers;
    return bitmapManager;
}

void releaseBitmapManager() {
    std::lock_guard<std::mutex> guard(bitmapManagerLock);
    if (bitmapManagerUsers <= 0) return;  // a release without an acquire changes nothing
    --bitmapManagerUsers;
    if (bitmapManagerUsers == 0 && bitmapManager) {
        delete bitmapManager;
        bitmapManager = nullptr;
    }
}
