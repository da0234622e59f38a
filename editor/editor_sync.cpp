// Keeping the views in step with the effect. Runs on whatever thread the effect was
// called on, the audio thread included: only values, flags and menu entries are stored
// here; the window's thread repaints what became dirty.

#include "controls/cmouseknob.h"
#include "controls/cselectbutton.h"
#include "editor/face_readout.h"
#include "editor/gui_editor.h"
#include "editor/truncate.h"
#include "gui/cmoviebitmap.h"
#include "gui/conoffbutton.h"
#include "gui/coptionmenu.h"
#include "gui/cparamdisplay.h"
#include "model/editor_tags.h"
#include "model/parameters.h"
#include "model/routing.h"
#include "vst/audioeffect.h"

namespace {

constexpr int kEntryDriveMode = 2;
constexpr int kEntryOutput = 3;
constexpr int kEntryHighpass = 4;

// Counts a notification in for as long as it may touch the views.
class NotificationScope {
public:
    explicit NotificationScope(std::atomic<int>& inside) : inside(inside) { inside.fetch_add(1, std::memory_order_seq_cst); }
    ~NotificationScope() { inside.fetch_sub(1, std::memory_order_release); }
    NotificationScope(const NotificationScope&) = delete;
    NotificationScope& operator=(const NotificationScope&) = delete;

private:
    std::atomic<int>& inside;
};

}  // namespace

void GUIEditor::setParameter(VstInt32 index, float v) {
    NotificationScope scope(notificationsInside);
    if (!viewsReady.load(std::memory_order_seq_cst)) return;
    if (static_cast<std::uint32_t>(index) > static_cast<std::uint32_t>(kLastNotificationTag)) return;

    switch (index) {
        case kBypass:
            buttonBypass->setValue(v);
            refreshShades();
            break;
        case kMonomode:
            selectMonomode->setValue(v);
            break;
        case kDry:
            switchTint(tintMaster, 0.1f, v, tintMasterRun, tintMasterPending);
            knobDry->setValue(v);
            break;
        case kEmp:
            knobEmp->setValue(v);
            break;
        case kEmpmode:
            selectEmpmode->setValue(v);
            hideByMode(knobEmp, v);
            break;
        case kHighpass:
            menuOptions->checkEntry(kEntryHighpass, v != 0.0f);
            break;
        case kOutvol:
            menuOptions->checkEntry(kEntryOutput, v != 0.0f);
            break;
        case kDrivemod:
            menuOptions->checkEntry(kEntryDriveMode, v != 0.0f);
            break;
        case kFlip:
            buttonFlip->setValue(v);
            break;
        case kBypass1:
            buttonBypass1->setValue(v);
            refreshShades();
            break;
        case kSolo1:
            buttonSolo1->setValue(v);
            refreshShades();
            break;
        case kEmp1:
            knobEmp1->setValue(v);
            break;
        case kEmpmode1:
            selectEmpmode1->setValue(v);
            hideByMode(knobEmp1, v);
            break;
        case kGain1:
            switchTint(tintBand1, 0.5f, v, tintBand1Run, tintBand1Pending);
            knobGain1->setValue(v);
            pointerGain1->setValue(v);
            displayGain1->setValue(editorDisplayValue(kParameters[kGain1], v));
            break;
        case kFreq1:
            knobFreq1->setValue(v);
            displayFreq1->setValue(editorDisplayValue(kParameters[kFreq1], v));
            break;
        case kDyn1:
            knobDyn1->setValue(v);
            break;
        case kBypass2:
            buttonBypass2->setValue(v);
            refreshShades();
            break;
        case kSolo2:
            buttonSolo2->setValue(v);
            refreshShades();
            break;
        case kEmp2:
            knobEmp2->setValue(v);
            break;
        case kEmpmode2:
            selectEmpmode2->setValue(v);
            hideByMode(knobEmp2, v);
            break;
        case kGain2:
            switchTint(tintBand2, 0.5f, v, tintBand2Run, tintBand2Pending);
            knobGain2->setValue(v);
            pointerGain2->setValue(v);
            displayGain2->setValue(editorDisplayValue(kParameters[kGain2], v));
            break;
        case kFreq2:
            knobFreq2->setValue(v);
            displayFreq2->setValue(editorDisplayValue(kParameters[kFreq2], v));
            break;
        case kDyn2:
            knobDyn2->setValue(v);
            break;
        case kTagProgramChanged:
            menuPrograms->setCurrent(truncateToInt(v, -1), true);
            break;
        case kTagProgramRenamed: {
            // A fixed buffer: the menu copies the text into its own fixed entry.
            char name[256] = {};
            effect->getProgramName(name);
            name[255] = 0;
            menuPrograms->setEntry(effect->getProgram(), name, COptionMenu::EntryForm::Plain);
            menuPrograms->setCurrent(truncateToInt(v, -1), true);
            break;
        }
        default:  // Reserve1, Reserve2 and the tags without a view
            break;
    }
}

void GUIEditor::switchTint(CMovieBitmap* overlay, float threshold, float value, std::atomic<TintRun>& run,
                           std::atomic<bool>& pending) {
    // Each crossing of the threshold switches the overlay once; the first call only
    // records the side.
    if (value > threshold) {
        if (run.load(std::memory_order_relaxed) == TintRun::Below) {
            overlay->setValue(1.0f);
            pending.store(true, std::memory_order_relaxed);
        }
        run.store(TintRun::Above, std::memory_order_relaxed);
    } else {  // at or below, or NaN
        if (run.load(std::memory_order_relaxed) == TintRun::Above) {
            overlay->setValue(0.0f);
            pending.store(true, std::memory_order_relaxed);
        }
        run.store(TintRun::Below, std::memory_order_relaxed);
    }
}

void GUIEditor::hideByMode(CMouseKnob* knob, float mode) {
    const bool off = mode == 0.0f;
    knob->setHidden(off);
    knob->setDirty(true);
    knob->setMouseEnabled(!off);
}

void GUIEditor::refreshShades() {
    // The sections the processing leaves out are the ones shown inactive.
    auto p = [this](int index) { return effect->getParameter(index); };
    const SoloRouting routing = routeSolos(p(kSolo1), p(kSolo2), p(kBypass1), p(kBypass2));
    masterInactive = routing.soloPath;
    band1Inactive = routing.holdStage1;
    band2Inactive = routing.holdStage2;

    if (effect->getParameter(kBypass) == 1.0f) {
        for (CMovieBitmap* overlay : {shadeMaster, shadeBand1, shadeBand2, washMaster, washBand1, washBand2})
            if (overlay) overlay->setValue(1.0f);
        return;
    }
    if (shadeMaster) shadeMaster->setValue(masterInactive);
    if (shadeBand1) shadeBand1->setValue(band1Inactive);
    if (shadeBand2) shadeBand2->setValue(band2Inactive);
    if (washMaster) washMaster->setValue(masterInactive);
    if (washBand1) washBand1->setValue(band1Inactive);
    if (washBand2) washBand2->setValue(band2Inactive);
}

void GUIEditor::convertHz(float value, char* text) { hzText(value, text); }
