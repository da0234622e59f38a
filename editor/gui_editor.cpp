// The editor object's life and the building and tearing down of its window.
#include "editor/gui_editor.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "controls/clabel.h"
#include "controls/cmouseknob.h"
#include "controls/cselectbutton.h"
#include "controls/csimplebutton.h"
#include "editor/bitmap_manager.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/cmoviebitmap.h"
#include "gui/conoffbutton.h"
#include "gui/coptionmenu.h"
#include "gui/cparamdisplay.h"
#include "gui/cviewcontainer.h"
#include "model/editor_tags.h"
#include "model/factory_programs.h"
#include "model/parameters.h"
#include "quorvane_version.h"
#include "vst/audioeffect.h"

namespace {

constexpr CColor kTextColor{248, 243, 239, 255};

constexpr const char* kProductText = "Quorvane VST Plugin";
constexpr const char* kSubtitleText = "Gain stage emulation " QUORVANE_VERSION_SHORT;
constexpr const char* kNoticeText = "Copyright (c) 2007";
constexpr const char* kAuthorText = "Brisemont";

// A strip view's rectangle: exactly one of the image's n frames, placed at (x, y).
CRect stripRect(CCoord x, CCoord y, const CBitmap* image, CCoord frames) {
    return CRect(x, y, x + image->getWidth(), y + image->getHeight() / frames);
}

void setTextStyle(CParamDisplay* display) {
    display->setFont(kNormalFontVerySmall);
    display->setFontColor(kTextColor);
}

}  // namespace

GUIEditor::GUIEditor(AudioEffect* effect) : AEffGUIEditor(effect) {
    CBitmapManager* images = acquireBitmapManager();
    for (long id = kFirstBitmapId; id <= kLastBitmapId; ++id) bitmaps[id] = images->getBitmap(id);
    const CBitmap* background = bitmaps[bmpBackground];
    rect = ERect{0, 0, static_cast<std::int16_t>(background->getHeight()),
                 static_cast<std::int16_t>(background->getWidth())};
    for (int n = 0; n < kNumPrograms; ++n) {
        const char* name = kFactoryPrograms[n].name;
        const std::size_t length = std::min(std::strlen(name), static_cast<std::size_t>(kProgramNameSize - 1));
        std::memcpy(programNames[n], name, length);
        programNames[n][length] = 0;
    }
}

GUIEditor::~GUIEditor() {
    releaseBitmapManager();
    // A host should close the window first; if it did not, nothing of it may stay behind.
    close();
}

bool GUIEditor::open(void* ptr) {
    if (frame) close();
    AEffGUIEditor::open(ptr);

    const CBitmap* background = bitmaps[bmpBackground];
    auto* newFrame = new CFrame(CRect(0, 0, background->getWidth(), background->getHeight()), ptr, this);
    if (!newFrame->hasWindow()) {
        // No window can be had here (no display): the plug-in goes on without an editor.
        delete newFrame;
        AEffGUIEditor::close();
        return false;
    }
    newFrame->setBackground(bitmaps[bmpBackground]);
    AEffGUIEditor::setKnobMode(2);  // linear knobs

    buildFace(newFrame);
    buildHelpPanel(newFrame);
    frame = newFrame;
    // From here on notifications may reach the views; refreshShades is the first of them.
    viewsReady.store(true, std::memory_order_seq_cst);
    refreshShades();
    // The host shows the window now: its first picture must not wait for an idle call.
    newFrame->showChanges();
    return true;
}

void GUIEditor::buildFace(CFrame* f) {
    auto p = [this](int index) { return effect->getParameter(index); };
    CBitmap* const* b = bitmaps;

    // Overlays: tint, then shade, beneath everything else.
    tintMaster = new CMovieBitmap(stripRect(272, 9, b[bmpTintMaster], 2), this, kDry, b[bmpTintMaster], CPoint());
    tintMaster->setMouseEnabled(false);
    tintMaster->setValue(p(kDry) + 0.49999991f);
    f->addView(tintMaster);

    tintBand1 = new CMovieBitmap(stripRect(49, 9, b[bmpTintBand1], 2), this, kGain1, b[bmpTintBand1], CPoint());
    tintBand1->setMouseEnabled(false);
    tintBand1->setValue(p(kGain1) - 0.005f);
    f->addView(tintBand1);

    tintBand2 = new CMovieBitmap(stripRect(49, 97, b[bmpTintBand2], 2), this, kGain2, b[bmpTintBand2], CPoint());
    tintBand2->setMouseEnabled(false);
    tintBand2->setValue(p(kGain2) - 0.005f);
    f->addView(tintBand2);

    shadeMaster = new CMovieBitmap(stripRect(272, 9, b[bmpShadeMaster], 2), this, kDry, b[bmpShadeMaster], CPoint());
    shadeMaster->setMouseEnabled(false);
    shadeMaster->setValue(masterInactive);
    f->addView(shadeMaster);

    shadeBand1 = new CMovieBitmap(stripRect(49, 9, b[bmpShadeBand1], 2), this, kGain1, b[bmpShadeBand1], CPoint());
    shadeBand1->setMouseEnabled(false);
    shadeBand1->setValue(band1Inactive);
    f->addView(shadeBand1);

    shadeBand2 = new CMovieBitmap(stripRect(49, 97, b[bmpShadeBand2], 2), this, kGain2, b[bmpShadeBand2], CPoint());
    shadeBand2->setMouseEnabled(false);
    shadeBand2->setValue(band2Inactive);
    f->addView(shadeBand2);

    // Frequency displays.
    displayFreq1 = new CParamDisplay(CRect(183, 85, 227, 95), nullptr, 0);
    displayFreq1->setValue(editorDisplayValue(kParameters[kFreq1], p(kFreq1)));
    displayFreq1->setStringConvert(convertHz);
    setTextStyle(displayFreq1);
    displayFreq1->setBackColor(kBlackCColor);
    f->addView(displayFreq1);

    displayFreq2 = new CParamDisplay(CRect(183, 173, 227, 183), nullptr, 0);
    displayFreq2->setValue(editorDisplayValue(kParameters[kFreq2], p(kFreq2)));
    displayFreq2->setStringConvert(convertHz);
    setTextStyle(displayFreq2);
    displayFreq2->setBackColor(kBlackCColor);
    f->addView(displayFreq2);

    // Menus.
    menuPrograms = new COptionMenu(CRect(277, 156, 352, 167), this, kTagPrograms, b[bmpEmpty], nullptr, 0x4400);
    setTextStyle(menuPrograms);
    menuPrograms->setHoriAlign(kLeftText);
    for (const char* name : programNames) menuPrograms->addEntry(name, -1, COptionMenu::EntryForm::Plain);
    menuPrograms->setCurrent(effect->getProgram(), true);
    f->addView(menuPrograms);

    menuOptions = new COptionMenu(CRect(277, 169, 352, 180), this, kTagOptions, b[bmpEmpty], nullptr, 0x4401);
    setTextStyle(menuOptions);
    menuOptions->setHoriAlign(kLeftText);
    for (const char* entry : {"-TOptions", "-", "Alt. Drive Mode", "-6dB Output", "Hi-pass 100Hz"})
        menuOptions->addEntry(entry);
    f->addView(menuOptions);
    menuOptions->setCurrent(2, true);
    menuOptions->checkEntry(2, p(kDrivemod) != 0.0f);
    menuOptions->checkEntry(3, p(kOutvol) != 0.0f);
    menuOptions->checkEntry(4, p(kHighpass) != 0.0f);

    markerPrograms = new CMovieBitmap(stripRect(347, 159, b[bmpMenuMarker], 2), this, kTagMarker, b[bmpMenuMarker], CPoint());
    markerPrograms->setMouseEnabled(false);
    markerPrograms->setValue(1.0f);
    f->addView(markerPrograms);

    markerOptions = new CMovieBitmap(stripRect(347, 172, b[bmpMenuMarker], 2), this, kTagMarker, b[bmpMenuMarker], CPoint());
    markerOptions->setMouseEnabled(false);
    markerOptions->setValue(1.0f);
    f->addView(markerOptions);

    // Gain displays.
    displayGain1 = new CParamDisplay(CRect(129, 85, 159, 95), nullptr, 0);
    displayGain1->setValue(editorDisplayValue(kParameters[kGain1], p(kGain1)));
    setTextStyle(displayGain1);
    displayGain1->setBackColor(kBlackCColor);
    f->addView(displayGain1);

    displayGain2 = new CParamDisplay(CRect(129, 173, 159, 183), nullptr, 0);
    displayGain2->setValue(editorDisplayValue(kParameters[kGain2], p(kGain2)));
    setTextStyle(displayGain2);
    displayGain2->setBackColor(kBlackCColor);
    f->addView(displayGain2);

    // Knobs, with the Gain pointers over the Gain arcs.
    knobGain1 = new CMouseKnob(stripRect(116, 16, b[bmpKnobGain], 198), this, kGain1, b[bmpKnobGain], CPoint());
    knobGain1->setValue(p(kGain1));
    f->addView(knobGain1);

    knobGain2 = new CMouseKnob(stripRect(116, 104, b[bmpKnobGain], 198), this, kGain2, b[bmpKnobGain], CPoint());
    knobGain2->setValue(p(kGain2));
    f->addView(knobGain2);

    pointerGain1 = new CMovieBitmap(stripRect(119, 20, b[bmpPointer], 199), this, kGain1, b[bmpPointer], CPoint());
    pointerGain1->setMouseEnabled(false);
    pointerGain1->setValue(p(kGain1));
    f->addView(pointerGain1);

    pointerGain2 = new CMovieBitmap(stripRect(119, 108, b[bmpPointer], 199), this, kGain2, b[bmpPointer], CPoint());
    pointerGain2->setMouseEnabled(false);
    pointerGain2->setValue(p(kGain2));
    f->addView(pointerGain2);

    knobDry = new CMouseKnob(stripRect(288, 36, b[bmpKnobDry], 198), this, kDry, b[bmpKnobDry], CPoint());
    knobDry->setValue(p(kDry));
    knobDry->setDefaultValue(1.0f);
    f->addView(knobDry);

    knobDyn1 = new CMouseKnob(stripRect(236, 40, b[bmpKnobSmall], 129), this, kDyn1, b[bmpKnobSmall], CPoint());
    knobDyn1->setValue(p(kDyn1));
    knobDyn1->setDefaultValue(0.0f);
    f->addView(knobDyn1);

    knobDyn2 = new CMouseKnob(stripRect(236, 128, b[bmpKnobSmall], 129), this, kDyn2, b[bmpKnobSmall], CPoint());
    knobDyn2->setValue(p(kDyn2));
    knobDyn2->setDefaultValue(0.0f);
    f->addView(knobDyn2);

    // The emphasis knobs are hidden while their mode is off.
    auto emphasisKnob = [&](CCoord x, CCoord y, int tag, int modeIndex) {
        auto* knob = new CMouseKnob(stripRect(x, y, b[bmpKnobSmall], 129), this, tag, b[bmpKnobSmall], CPoint());
        knob->setValue(p(tag));
        knob->setDefaultValue(0.0f);
        f->addView(knob);
        hideByMode(knob, p(modeIndex));
        return knob;
    };
    knobEmp = emphasisKnob(300, 107, kEmp, kEmpmode);
    knobEmp1 = emphasisKnob(80, 40, kEmp1, kEmpmode1);
    knobEmp2 = emphasisKnob(80, 128, kEmp2, kEmpmode2);

    // Mode selectors.
    auto selector = [&](CCoord x, CCoord y, int tag, long image) {
        auto* select = new CSelectButton(stripRect(x, y, b[image], 3), this, tag, b[image]);
        select->setValue(p(tag));
        select->setStateCount(3);
        f->addView(select);
        return select;
    };
    selectEmpmode = selector(300, 141, kEmpmode, bmpSelectPullPush);
    selectEmpmode1 = selector(63, 74, kEmpmode1, bmpSelectEmphasis);
    selectEmpmode2 = selector(63, 162, kEmpmode2, bmpSelectEmphasis);

    knobFreq1 = new CMouseKnob(stripRect(179, 20, b[bmpPointer], 199), this, kFreq1, b[bmpPointer], CPoint());
    knobFreq1->setValue(p(kFreq1));
    f->addView(knobFreq1);

    knobFreq2 = new CMouseKnob(stripRect(179, 108, b[bmpPointer], 199), this, kFreq2, b[bmpPointer], CPoint());
    knobFreq2->setValue(p(kFreq2));
    f->addView(knobFreq2);

    // On/off buttons.
    auto onOff = [&](CCoord x, CCoord y, int tag, long image) {
        auto* button = new COnOffButton(stripRect(x, y, b[image], 2), this, tag, b[image], 0);
        button->setValue(p(tag));
        f->addView(button);
        return button;
    };
    buttonBypass = onOff(273, 25, kBypass, bmpButtonOnOff);
    selectMonomode = selector(297, 92, kMonomode, bmpSelectMono);
    buttonFlip = onOff(49, 57, kFlip, bmpButtonFlip);
    buttonBypass1 = onOff(49, 25, kBypass1, bmpButtonOnOff);
    buttonBypass2 = onOff(49, 113, kBypass2, bmpButtonOnOff);
    buttonSolo1 = onOff(49, 41, kSolo1, bmpButtonSolo);
    buttonSolo2 = onOff(49, 129, kSolo2, bmpButtonSolo);

    // Wash overlays over the controls of inactive sections.
    washMaster = new CMovieBitmap(stripRect(273, 9, b[bmpWashMaster], 2), this, kBypass, b[bmpWashMaster], CPoint());
    washMaster->setMouseEnabled(false);
    washMaster->setValue(masterInactive);
    f->addView(washMaster);

    washBand1 = new CMovieBitmap(stripRect(49, 9, b[bmpWashBand1], 2), this, kSolo1, b[bmpWashBand1], CPoint());
    washBand1->setMouseEnabled(false);
    washBand1->setValue(band1Inactive);
    f->addView(washBand1);

    washBand2 = new CMovieBitmap(stripRect(49, 97, b[bmpWashBand2], 2), this, kSolo2, b[bmpWashBand2], CPoint());
    washBand2->setMouseEnabled(false);
    washBand2->setValue(band2Inactive);
    f->addView(washBand2);

    // The help mark, and above everything the catcher that closes the shown help panel.
    buttonHelp = new CSimpleButton(stripRect(19, 6, b[bmpHelpButton], 2), this, kTagHelp, b[bmpHelpButton]);
    f->addView(buttonHelp);

    const CBitmap* help = b[bmpHelpPicture];
    buttonHelpClose = new CSimpleButton(CRect(12, 0, 12 + help->getWidth() + 20, help->getHeight() + 20), this, kTagHelpClose,
                                        b[bmpEmpty]);
    buttonHelpClose->setMouseEnabled(false);
    f->addView(buttonHelpClose);
}

void GUIEditor::buildHelpPanel(CFrame* f) {
    CBitmap* help = bitmaps[bmpHelpPicture];
    buttonHelpImage = new CSimpleButton(CRect(0, 0, help->getWidth(), help->getHeight()), this, kTagHelpImage, help);
    buttonHelpImage->setMouseEnabled(false);

    auto label = [](CCoord top, const char* text) {
        auto* l = new CLabel(CRect(231, top, 416, top + 12), text);
        l->setFontColor(kTextColor);
        return l;
    };
    labelProduct = label(190, kProductText);
    labelSubtitle = label(203, kSubtitleText);
    labelNotice = label(216, kNoticeText);
    labelAuthor = label(229, kAuthorText);

    buttonManual = new CSimpleButton(stripRect(271, 182, bitmaps[bmpManualLink], 2), this, kTagManual, bitmaps[bmpManualLink]);

    // Placed so that its right and bottom edges meet the window's.
    helpPanel = new CViewContainer(CRect(48, 9, 48 + help->getWidth(), 9 + help->getHeight()), f, help);
    helpPanel->setBackColor(kBlackCColor);
    helpPanel->setMouseEnabled(false);
    helpPanel->addView(buttonHelpImage);
    helpPanel->addView(labelProduct);
    helpPanel->addView(labelSubtitle);
    helpPanel->addView(labelNotice);
    helpPanel->addView(labelAuthor);
}

void GUIEditor::close() {
    if (!frame) return;
    // No notification may be inside the views while they go.
    viewsReady.store(false, std::memory_order_seq_cst);
    while (notificationsInside.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();

    CFrame* old = frame;
    frame = nullptr;
    // The help panel and the manual link belong to the editor while they are detached.
    if (!helpPanel->isAttached()) helpPanel->forget();
    if (!buttonManual->isAttached()) buttonManual->forget();
    // Inside a callback that one of its views triggered, the frame goes once that view returns.
    old->close();
    AEffGUIEditor::close();
}
