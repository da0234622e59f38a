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
#include "model/face_layout.h"
#include "model/parameters.h"
#include "model/routing.h"

namespace {

// Counts a notification in for as long as it may touch the views.
class NotificationScope {
public:
    explicit NotificationScope(std::atomic<int>& inside) : inside(inside) {
        inside.fetch_add(1, std::memory_order_seq_cst);
    }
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

    if (isParameterIndex(index)) {
        showParameter(index, v);
    } else if (index == kTagProgramChanged) {
        view<COptionMenu>(FaceView::menuPrograms)->setCurrent(truncateToInt(v, -1), true);
    } else if (index == kTagProgramRenamed) {
        // A fixed buffer: the menu copies the text into its own fixed entry.
        char name[256] = {};
        controller->programName(name);
        name[255] = 0;
        auto* menu = view<COptionMenu>(FaceView::menuPrograms);
        menu->setEntry(controller->program(), name, COptionMenu::EntryForm::Plain);
        menu->setCurrent(truncateToInt(v, -1), true);
    }
}

void GUIEditor::showParameter(std::int32_t index, float v) {
    for (int row = 0; row < kFaceRows; ++row) {
        const FaceViewRow& layout = kFaceViews[row];
        if (layout.parameter == index) {
            auto* control = static_cast<CControl*>(views[row]);
            switch (layout.role) {
                case ViewRole::Control: control->setValue(v); break;
                case ViewRole::Tint: switchTint(layout, v); break;
                case ViewRole::Display: control->setValue(editorDisplayValue(kParameters[index], v)); break;
                default: break;
            }
        }
        if (layout.hiddenBy == index) hideByMode(static_cast<CMouseKnob*>(views[row]), v);
    }
    for (int entry = 0; entry < static_cast<int>(std::size(kOptionEntries)); ++entry)
        if (kOptionEntries[entry].parameter == index)
            view<COptionMenu>(FaceView::menuOptions)->checkEntry(entry, v != 0.0f);
    if (changesShades(index)) refreshShades();
}

void GUIEditor::switchTint(const FaceViewRow& layout, float value) {
    // Each crossing of the threshold switches the overlay once; the first call only
    // records the side.
    std::atomic<TintRun>& run = tintRuns[int(layout.section)];
    auto* overlay = view<CMovieBitmap>(layout.id);
    const bool above = value > layout.threshold;  // a NaN counts as at or below
    if (run.load(std::memory_order_relaxed) == (above ? TintRun::Below : TintRun::Above)) {
        overlay->setValue(above ? 1.0f : 0.0f);
        tintPending[int(layout.section)].store(true, std::memory_order_relaxed);
    }
    run.store(above ? TintRun::Above : TintRun::Below, std::memory_order_relaxed);
}

void GUIEditor::hideByMode(CMouseKnob* knob, float mode) {
    const bool off = mode == 0.0f;
    knob->setHidden(off);
    knob->setDirty(true);
    knob->setMouseEnabled(!off);
}

void GUIEditor::refreshShades() {
    // The sections the processing leaves out are the ones shown inactive.
    auto p = [this](int index) { return controller->parameter(index); };
    const SoloRouting routing = routeSolos(p(kSolo1), p(kSolo2), p(kBypass1), p(kBypass2));
    inactive[int(Section::master)] = routing.soloPath;
    inactive[int(Section::band1)] = routing.holdStage1;
    inactive[int(Section::band2)] = routing.holdStage2;

    // A bypassed effect shows every section inactive.
    const bool bypassed = p(kBypass) == 1.0f;
    for (int row = 0; row < kFaceRows; ++row) {
        const FaceViewRow& layout = kFaceViews[row];
        if (layout.role != ViewRole::Inactive || views[row] == nullptr) continue;
        static_cast<CControl*>(views[row])->setValue(bypassed ? 1.0f : inactive[int(layout.section)].load());
    }
}

void GUIEditor::convertHz(float value, char* text) { hzText(value, text); }
