// The editor images, made once per process and shared by every editor object. Each
// decodes its pixels when an editor first draws it, so scanning and creating instances
// decode nothing, and later instances and editors reuse what was decoded. The holder also
// hands the kit the text face built into the library.
// acquireBitmapManager() at the start of an editor's construction, releaseBitmapManager()
// first in its destruction; the last release deletes the holder, a later first acquire
// decodes the images anew. Both take a lock, so effect instances may be created and
// destroyed on several host threads at once; neither runs on the audio thread.
#pragma once

#include "model/image_ids.h"

class CBitmap;

class CBitmapManager {
public:
    // Makes the 27 images from the library's resources (sizes known, pixels not decoded yet).
    CBitmapManager();
    // Drops the one reference taken on each image at its creation.
    virtual ~CBitmapManager();
    CBitmapManager(const CBitmapManager&) = delete;
    CBitmapManager& operator=(const CBitmapManager&) = delete;

    // The image of resource id 1 to 27, null for any other id; adds no reference.
    CBitmap* getBitmap(long id) const;

private:
    // Declared in this order; every user reaches an image by its id.
    CBitmap* background;
    CBitmap* knobGain;
    CBitmap* knobDry;
    CBitmap* knobSmall;
    CBitmap* pointer;
    CBitmap* buttonOnOff;
    CBitmap* buttonSolo;
    CBitmap* buttonFlip;
    CBitmap* selectMono;
    CBitmap* helpPicture;
    CBitmap* tintMaster;
    CBitmap* tintBand1;
    CBitmap* tintBand2;
    CBitmap* shadeMaster;
    CBitmap* shadeBand1;
    CBitmap* shadeBand2;
    CBitmap* washBand1;
    CBitmap* washBand2;
    CBitmap* washMaster;
    CBitmap* menuMarker;
    CBitmap* selectEmphasis;
    CBitmap* selectPullPush;
    CBitmap* empty;
    CBitmap* helpButton;
    CBitmap* manualLink;
    CBitmap* selectStereo;
    CBitmap* stereoMark;
};

CBitmapManager* acquireBitmapManager();
void releaseBitmapManager();
