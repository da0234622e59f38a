// Writes a picture of the editor's own controls on the real artwork, in a few states, for
// a person to look at: build-dir/tests/controls/controls-snapshot.png.
#include <gtest/gtest.h>

#include "controls/clabel.h"
#include "controls/cmouseknob.h"
#include "controls/cselectbutton.h"
#include "controls/csimplebutton.h"
#include "editor/bitmap_manager.h"
#include "gui/headless/headless.h"
#include "gui/vstgui.h"
#include "resources/embedded.h"

namespace {

// Draws four editor faces of 409 by 273, two by two, into one frame and saves it as a PNG. The top
// pair takes its control positions from one FaceValues each; the bottom pair shows the help panel
// with the manual link in two states. Child rectangles are relative to their container, so both
// helpers reuse the same numbers at any origin. The bitmap manager has to be acquired before the
// faces are built and released after the frame is deleted.
struct FaceValues {
    float gain1, gain2, dry, dyn1, dyn2, emp, emp1, emp2, freq1, freq2;
    float empmode, empmode1, empmode2, monomode, help;
};

// One editor face at `origin` with the controls placed where the editor puts them.
void addFace(CFrame* frame, CBitmapManager* bitmaps, const CPoint& origin, const FaceValues& v) {
    auto* face = new CViewContainer(CRect(origin, 409, 273), frame, bitmaps->getBitmap(bmpBackground));
    frame->addView(face);
    // A selector of 0 hides the knob, so an emphasis knob shows only while its mode switch is off
    // zero: the first face has empmode2 at 0 and hides emp2, the second hides emp. Other knobs
    // take the default of 1 and stay visible.
    auto knob = [&](const CRect& r, long id, float value, float selector = 1.0f) {
        auto* k = new CMouseKnob(r, nullptr, 0, bitmaps->getBitmap(id), CPoint());
        k->setValue(value);
        k->setHidden(selector == 0.0f);
        face->addView(k);
    };
    auto pointer = [&](const CRect& r, float value) {
        auto* p = new CMovieBitmap(r, nullptr, 0, bitmaps->getBitmap(bmpPointer), CPoint());
        p->setValue(value);
        face->addView(p);
    };
    auto select = [&](const CRect& r, long id, float value) {
        auto* s = new CSelectButton(r, nullptr, 0, bitmaps->getBitmap(id));
        s->setValue(value);
        s->setStateCount(3);
        face->addView(s);
    };
    knob(CRect(116, 16, 172, 72), bmpKnobGain, v.gain1);
    knob(CRect(116, 104, 172, 160), bmpKnobGain, v.gain2);
    // The pointer is a second view over the gain knob, given the same value and added later so
    // that it draws on top.
    pointer(CRect(119, 20, 167, 68), v.gain1);
    pointer(CRect(119, 108, 167, 156), v.gain2);
    knob(CRect(288, 36, 348, 96), bmpKnobDry, v.dry);
    knob(CRect(236, 40, 269, 80), bmpKnobSmall, v.dyn1);
    knob(CRect(236, 128, 269, 168), bmpKnobSmall, v.dyn2);
    knob(CRect(300, 107, 333, 147), bmpKnobSmall, v.emp, v.empmode);
    knob(CRect(80, 40, 113, 80), bmpKnobSmall, v.emp1, v.empmode1);
    knob(CRect(80, 128, 113, 168), bmpKnobSmall, v.emp2, v.empmode2);
    select(CRect(300, 141, 332, 154), bmpSelectPullPush, v.empmode);
    select(CRect(63, 74, 129, 87), bmpSelectEmphasis, v.empmode1);
    select(CRect(63, 162, 129, 175), bmpSelectEmphasis, v.empmode2);
    knob(CRect(179, 20, 227, 68), bmpPointer, v.freq1);
    knob(CRect(179, 108, 227, 156), bmpPointer, v.freq2);
    select(CRect(297, 92, 335, 105), bmpSelectMono, v.monomode);
    auto* help = new CSimpleButton(CRect(19, 6, 37, 24), nullptr, 26, bitmaps->getBitmap(bmpHelpButton));
    help->setValue(v.help);
    face->addView(help);
}

// A face with the help panel over it, its four lines and the manual link.
void addHelpFace(CFrame* frame, CBitmapManager* bitmaps, const CPoint& origin, float manual, const char* lastLine) {
    auto* face = new CViewContainer(CRect(origin, 409, 273), frame, bitmaps->getBitmap(bmpBackground));
    frame->addView(face);
    CBitmap* picture = bitmaps->getBitmap(bmpHelpPicture);
    auto* panel = new CViewContainer(CRect(48, 9, 409, 273), frame, picture);
    // The button fills the 361 by 264 panel (409 - 48, 273 - 9) and goes in first, so the labels
    // lie over it.
    panel->addView(new CSimpleButton(CRect(0, 0, 361, 264), nullptr, 28, picture));
    const CColor text{248, 243, 239, 255};
    const char* lines[] = {"Quorvane VST Plugin", "Gain stage and transformer model 1.5.7",
                           "Copyright (c) 2007 Brisemont Productions & friends", lastLine};
    for (int i = 0; i < 4; ++i) {
        // Lines are 13 apart and 12 high, the last from 229 to 241. The right edge of 416 lies
        // past the panel's width of 361, so long text is cut there.
        auto* label = new CLabel(CRect(231, 190 + 13 * i, 416, 202 + 13 * i), lines[i]);
        label->setFontColor(text);
        panel->addView(label);
    }
    face->addView(panel);
    // Added to the face and not the panel, so this rectangle is in face coordinates.
    auto* link = new CSimpleButton(CRect(271, 182, 409, 255), nullptr, 29, bitmaps->getBitmap(bmpManualLink));
    link->setValue(manual);
    face->addView(link);
}

TEST(Snapshot, EveryControlInAFewStatesOnTheRealArtwork) {
    // Checked before anything is acquired, so a skipped run has nothing to release.
    if (findEmbeddedResource(bmpBackground).size == 0) GTEST_SKIP() << "the editor images are not built in";
    setPlatformKind(PlatformKind::Headless);
    CBitmapManager* bitmaps = acquireBitmapManager();
    auto* frame = new CFrame(CRect(0, 0, 818, 546), nullptr, nullptr);
    addFace(frame, bitmaps, CPoint(0, 0),
            {0.25f, 0.5f, 0.3f, 0.2f, 0.0f, 0.4f, 0.6f, 0.0f, 0.3f, 0.0f, 0.334f, 0.668f, 0.0f, 0.0f, 0.0f});
    addFace(frame, bitmaps, CPoint(409, 0),
            {0.85f, 1.0f, 1.0f, 0.9f, 1.0f, 0.0f, 1.0f, 0.7f, 0.9f, 1.0f, 0.0f, 0.334f, 0.668f, 0.668f, 1.0f});
    addHelpFace(frame, bitmaps, CPoint(0, 273), 0.0f, "Brisemont");
    addHelpFace(frame, bitmaps, CPoint(409, 273), 1.0f, "A line far too long to fit: it is cut at the edge");
    frame->setDirty(true);
    // EXPECT rather than ASSERT, so that a failed write still reaches the clean-up below.
    EXPECT_TRUE(writeFramePng(frame, QV_CONTROLS_SNAPSHOT));
    delete frame;
    releaseBitmapManager();
}

}  // namespace
