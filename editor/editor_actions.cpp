// What the user's edits do: parameter writes that the host records as automation, the
// programs and options menus, and the help panel. Runs on the window's thread, inside
// the kit's mouse handling.
#include <bit>
#include <cmath>
#include <cstdint>

#include "controls/csimplebutton.h"
#include "editor/gui_editor.h"
#include "editor/manual_opener.h"
#include "editor/truncate.h"
#include "gui/cframe.h"
#include "gui/cmoviebitmap.h"
#include "gui/coptionmenu.h"
#include "gui/cparamdisplay.h"
#include "gui/cviewcontainer.h"
#include "model/editor_tags.h"
#include "model/parameters.h"
#include "vst/audioeffect.h"

void GUIEditor::valueChanged(CControl* control) {
    if (!isShowing(control)) return;
    const std::int32_t tag = control->getTag();
    if (static_cast<std::uint32_t>(tag) > static_cast<std::uint32_t>(kLastControlTag)) return;

    switch (tag) {
        case kBypass:
        case kEmpmode:
        case kBypass1:
        case kSolo1:
        case kEmpmode1:
        case kBypass2:
        case kSolo2:
        case kEmpmode2:
            // Shades, washes and hidden knobs changed with it: show them now.
            if (write(control)) frame->invalidateDirtyViews();
            break;
        case kMonomode:
        case kEmp:
        case kFlip:
        case kEmp1:
        case kDyn1:
        case kEmp2:
        case kDyn2:
            write(control);
            break;
        case kDry:
            if (write(control)) repaintIfPending(tintMaster, tintMasterPending);
            break;
        case kGain1:
            if (!write(control)) break;
            frame->invalidRect(displayGain1->getViewSize());
            repaintIfPending(tintBand1, tintBand1Pending);
            break;
        case kFreq1:
            if (write(control)) frame->invalidRect(displayFreq1->getViewSize());
            break;
        case kGain2:
            if (!write(control)) break;
            frame->invalidRect(displayGain2->getViewSize());
            repaintIfPending(tintBand2, tintBand2Pending);
            break;
        case kFreq2:
            if (write(control)) frame->invalidRect(displayFreq2->getViewSize());
            break;
        case kTagHelp:
            showHelp();
            break;
        case kTagHelpClose:
            hideHelp();
            break;
        case kTagHelpImage:
            break;
        case kTagManual:
            openManual();
            break;
        case kTagPrograms:
            selectProgram(control);
            break;
        case kTagOptions:
            sendOptions();
            break;
        default:  // no control carries the other tags
            break;
    }
}

bool GUIEditor::isShowing(const CControl* control) const {
    return frame && !frame->isClosed() && control->getFrame() == frame;
}

bool GUIEditor::write(CControl* control) {
    // The host is never sent a NaN or an infinity as an edit, whatever a control holds.
    const float value = control->getValue();
    if (std::isfinite(value)) effect->setParameterAutomated(control->getTag(), value);
    // The host may have closed, or closed and re-opened, the editor inside that call.
    if (!isShowing(control)) return false;
    control->setDirty(true);
    return true;
}

void GUIEditor::repaintIfPending(CView* overlay, std::atomic<bool>& pending) {
    if (pending.exchange(false, std::memory_order_relaxed)) frame->invalidRect(overlay->getViewSize());
}

void GUIEditor::selectProgram(CControl* control) {
    float before[kNumParams];
    for (int i = 0; i < kNumParams; ++i) before[i] = effect->getParameter(i);
    // The menu's value is the index of the chosen entry.
    effect->setProgram(truncateToInt(control->getValue(), -1));
    // The host may rebuild its window (and so the editor) when told to update its display.
    if (isShowing(control)) menuPrograms->setCurrent(effect->getProgram(), true);
    reportProgramValues(before);
}

void GUIEditor::reportProgramValues(const float (&before)[kNumParams]) {
    // Hosts that follow only automation (and save what it told them) learn the new
    // program's values as edits, one parameter at a time. This touches no view, so a host
    // that closes the window inside one of these calls still hears every value.
    for (int i = 0; i < kNumParams; ++i) {
        const float now = effect->getParameter(i);
        if (std::bit_cast<std::uint32_t>(now) == std::bit_cast<std::uint32_t>(before[i])) continue;
        if (!std::isfinite(now)) continue;  // a NaN a host stored is not handed back to it
        effect->beginEdit(i);
        effect->reportAutomation(i, now);
        effect->endEdit(i);
    }
}

void GUIEditor::sendOptions() {
    // The menu has already flipped the chosen entry's mark; all three are sent.
    // Read before the first report: the host may close the editor inside any of them.
    auto mark = [this](int entry) { return menuOptions->isCheckEntry(entry) ? 1.0f : 0.0f; };
    const float drive = mark(2), outvol = mark(3), highpass = mark(4);
    effect->setParameterAutomated(kDrivemod, drive);
    effect->setParameterAutomated(kOutvol, outvol);
    effect->setParameterAutomated(kHighpass, highpass);
}

void GUIEditor::showHelp() {
    buttonHelpClose->setMouseEnabled(true);
    frame->addView(helpPanel);
    frame->addView(buttonManual);  // the link lies on top of the panel
    frame->doIdleStuff();
    frame->setDirty(true);
}

void GUIEditor::hideHelp() {
    frame->removeView(helpPanel, false);
    buttonHelpClose->setMouseEnabled(false);
    frame->removeView(buttonManual, false);
    frame->doIdleStuff();
    frame->setDirty(true);
}

void GUIEditor::openManual() { openManualBesideLibrary(); }
