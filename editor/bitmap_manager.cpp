#include "editor/bitmap_manager.h"

#include <cstdint>
#include <mutex>

#include "gui/cbitmap.h"
#include "gui/sans_face.h"
#include "resources/embedded.h"

namespace {
// The one holder of the process and the number of editor objects using it. Effect
// instances may be created and destroyed on several host threads at once, so both are
// guarded; the lock is never taken on the audio thread.
std::mutex bitmapManagerLock;
CBitmapManager* bitmapManager = nullptr;
std::int32_t bitmapManagerUsers = 0;

// The image with this resource id; its bytes live in the library, so its pixels can wait
// for the first use.
CBitmap* resourceBitmap(long id) {
    const EmbeddedData png = findEmbeddedResource(static_cast<int>(id));
    return new CBitmap(png.bytes, png.size, CBitmap::Decoding::OnFirstUse);
}
}  // namespace

CBitmapManager::CBitmapManager() {
    // The kit draws the editor's text with the face built in beside the images.
    const EmbeddedData face = embeddedSansFace();
    setSansFaceData(face.bytes, face.size);
    // Each image is made once, in this order; it decodes itself when first drawn.
    background = resourceBitmap(bmpBackground);
    knobGain = resourceBitmap(bmpKnobGain);
    knobDry = resourceBitmap(bmpKnobDry);
    knobSmall = resourceBitmap(bmpKnobSmall);
    pointer = resourceBitmap(bmpPointer);
    buttonOnOff = resourceBitmap(bmpButtonOnOff);
    buttonSolo = resourceBitmap(bmpButtonSolo);
    buttonFlip = resourceBitmap(bmpButtonFlip);
    selectMono = resourceBitmap(bmpSelectMono);
    selectEmphasis = resourceBitmap(bmpSelectEmphasis);
    selectPullPush = resourceBitmap(bmpSelectPullPush);
    tintMaster = resourceBitmap(bmpTintMaster);
    tintBand1 = resourceBitmap(bmpTintBand1);
    tintBand2 = resourceBitmap(bmpTintBand2);
    shadeMaster = resourceBitmap(bmpShadeMaster);
    shadeBand1 = resourceBitmap(bmpShadeBand1);
    shadeBand2 = resourceBitmap(bmpShadeBand2);
    washBand1 = resourceBitmap(bmpWashBand1);
    washBand2 = resourceBitmap(bmpWashBand2);
    washMaster = resourceBitmap(bmpWashMaster);
    menuMarker = resourceBitmap(bmpMenuMarker);
    helpPicture = resourceBitmap(bmpHelpPicture);
    empty = resourceBitmap(bmpEmpty);
    helpButton = resourceBitmap(bmpHelpButton);
    manualLink = resourceBitmap(bmpManualLink);
    selectStereo = resourceBitmap(bmpSelectStereo);
    stereoMark = resourceBitmap(bmpStereoMark);
}

CBitmapManager::~CBitmapManager() {
    for (long id = kFirstBitmapId; id <= kLastImageId; ++id) getBitmap(id)->forget();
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
        case bmpSelectStereo: return selectStereo;
        case bmpStereoMark: return stereoMark;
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
