// What the user's edits do: parameter writes that the host records as automation, the
// programs and options menus, and the help panel. Runs on the window's thread, inside
// the kit's mouse handling.
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "controls/csimplebutton.h"
#include "editor/gui_editor.h"
#include "editor/truncate.h"
#include "gui/cframe.h"
#include "gui/cmoviebitmap.h"
#include "gui/coptionmenu.h"
#include "gui/cparamdisplay.h"
#include "gui/cviewcontainer.h"
#include "model/editor_tags.h"
#include "model/face_layout.h"
#include "model/parameters.h"

namespace {

// Whether a control of the face sends this parameter; no control carries 5 to 9.
bool isControlled(std::int32_t index) {
    for (int row = 0; row < kFaceRows; ++row)
        if (kFaceViews[row].role == ViewRole::Control && kFaceViews[row].parameter == index) return true;
    return false;
}

// Whether writing the parameter changes views beside its own control: the shades and
// washes, or a knob its mode hides.
bool changesOtherViews(std::int32_t index) {
    if (changesShades(index)) return true;
    for (int row = 0; row < kFaceRows; ++row)
        if (kFaceViews[row].hiddenBy == index) return true;
    return false;
}

}  // namespace

void GUIEditor::valueChanged(CControl* control) {
    if (!isShowing(control)) return;
    const std::int32_t tag = control->getTag();
    if (static_cast<std::uint32_t>(tag) > static_cast<std::uint32_t>(kLastControlTag)) return;

    if (isParameterIndex(tag)) {
        if (isControlled(tag)) writeParameter(control);
        return;
    }
    switch (tag) {
        case kTagHelp: showHelp(); break;
        case kTagHelpClose: hideHelp(); break;
        case kTagManual: openManual(); break;
        case kTagPrograms: selectProgram(control); break;
        case kTagOptions: sendOptions(); break;
        default:  // the help picture, and tags no control carries
            break;
    }
}

void GUIEditor::writeParameter(CControl* control) {
    if (!write(control)) return;
    const std::int32_t tag = control->getTag();
    // Shades, washes and hidden knobs changed with it: show them now.
    if (changesOtherViews(tag)) frame->invalidateDirtyViews();
    // The knob's value display, and its tint overlay if that just switched.
    for (int row = 0; row < kFaceRows; ++row) {
        const FaceViewRow& layout = kFaceViews[row];
        if (layout.parameter == tag && layout.role == ViewRole::Display) frame->invalidRect(views[row]->getViewSize());
    }
    for (int row = 0; row < kFaceRows; ++row) {
        const FaceViewRow& layout = kFaceViews[row];
        if (layout.parameter != tag || layout.role != ViewRole::Tint) continue;
        if (tintPending[int(layout.section)].exchange(false, std::memory_order_relaxed))
            frame->invalidRect(views[row]->getViewSize());
    }
}

bool GUIEditor::isShowing(const CControl* control) const {
    return frame && !frame->isClosed() && control->getFrame() == frame;
}

bool GUIEditor::write(CControl* control) {
    // The host is never sent a NaN or an infinity as an edit, whatever a control holds.
    const float value = control->getValue();
    if (std::isfinite(value)) controller->setParameterAutomated(control->getTag(), value);
    // The host may have closed, or closed and re-opened, the editor inside that call.
    if (!isShowing(control)) return false;
    control->setDirty(true);
    return true;
}

void GUIEditor::selectProgram(CControl* control) {
    float before[kNumParams];
    for (int i = 0; i < kNumParams; ++i) before[i] = controller->parameter(i);
    // The menu's value is the index of the chosen entry.
    controller->setProgram(truncateToInt(control->getValue(), -1));
    // The host may rebuild its window (and so the editor) when told to update its display.
    if (isShowing(control)) view<COptionMenu>(FaceView::menuPrograms)->setCurrent(controller->program(), true);
    reportProgramValues(before);
}

void GUIEditor::reportProgramValues(const float (&before)[kNumParams]) {
    // Hosts that follow only automation (and save what it told them) learn the new
    // program's values as edits, one parameter at a time. This touches no view, so a host
    // that closes the window inside one of these calls still hears every value.
    for (int i = 0; i < kNumParams; ++i) {
        const float now = controller->parameter(i);
        if (std::bit_cast<std::uint32_t>(now) == std::bit_cast<std::uint32_t>(before[i])) continue;
        if (!std::isfinite(now)) continue;  // a NaN a host stored is not handed back to it
        controller->beginEdit(i);
        controller->reportAutomation(i, now);
        controller->endEdit(i);
    }
}

void GUIEditor::sendOptions() {
    // The menu has already flipped the chosen entry's mark; all of them are sent, in menu
    // order. Read before the first report: the host may close the editor inside any of them.
    auto* menu = view<COptionMenu>(FaceView::menuOptions);
    float marks[std::size(kOptionEntries)] = {};
    for (std::size_t entry = 0; entry < std::size(kOptionEntries); ++entry)
        marks[entry] = menu->isCheckEntry(static_cast<int>(entry)) ? 1.0f : 0.0f;
    for (std::size_t entry = 0; entry < std::size(kOptionEntries); ++entry)
        if (kOptionEntries[entry].parameter != kNoParameter)
            controller->setParameterAutomated(kOptionEntries[entry].parameter, marks[entry]);
}

void GUIEditor::showHelp() {
    view<CSimpleButton>(FaceView::buttonHelpClose)->setMouseEnabled(true);
    frame->addView(view<CView>(FaceView::helpPanel));
    frame->addView(view<CView>(FaceView::buttonManual));  // the link lies on top of the panel
    frame->doIdleStuff();
    frame->setDirty(true);
}

void GUIEditor::hideHelp() {
    frame->removeView(view<CView>(FaceView::helpPanel), false);
    view<CSimpleButton>(FaceView::buttonHelpClose)->setMouseEnabled(false);
    frame->removeView(view<CView>(FaceView::buttonManual), false);
    frame->doIdleStuff();
    frame->setDirty(true);
}

void GUIEditor::openManual() { controller->openManual(); }
