// The plug-in's editor: a fixed 409 × 273 window drawn from the shared images, with the
// knobs, buttons, selectors, displays, menus and overlays of the face, and a help panel
// that is built detached and shown on request.
//
// Threads: open, close, idle and the control callbacks run on the host's GUI thread.
// setParameter may run on any thread, the audio thread included: it only stores control
// values, flags and menu entries. It never touches a view while close tears them down:
// close withdraws `viewsReady` first and waits for the notifications already inside.
#pragma once

#include <atomic>
#include <cstdint>

#include "editor/aeffguieditor.h"
#include "editor/effect_controller.h"
#include "gui/ccontrollistener.h"
#include "gui/relaxed.h"
#include "model/face_layout.h"
#include "model/parameters.h"
#include "model/variants.h"

class AudioEffect;
class CBitmap;
class CControl;
class CMouseKnob;
class CSimpleButton;
class CView;
class CViewContainer;

// Switching state of a tint overlay: no call seen yet, last call above or at/below the threshold.
enum class TintRun : std::uint8_t { None, Above, Below };

class GUIEditor : public AEffGUIEditor, public CControlListener {
public:
    // The editor of a VST effect (registered as its editor), or one that talks to a
    // controller of another plug-in format and belongs to no effect.
    explicit GUIEditor(AudioEffect* effect, Variant variant = Variant::mono);
    explicit GUIEditor(EditorController& controller, Variant variant = Variant::mono);
    ~GUIEditor() override;

    // Builds the window inside the host's parent window; false when the kit can have no
    // window there (no display), in which case nothing is left open.
    bool open(void* ptr) override;
    void close() override;
    // Notifications from the effect: parameter indices 0..24, program changed (30),
    // current program renamed (31).
    void setParameter(VstInt32 index, float value) override;
    void valueChanged(CControl* control) override;
    // The kit's gestures around a control's edits.
    void beginEdit(std::int32_t index) override { controller->beginEdit(index); }
    void endEdit(std::int32_t index) override { controller->endEdit(index); }

    // The Freq displays' text: whole hertz, truncated.
    static void convertHz(float value, char* text);

    // What tests and tools may look at.
    float getMasterInactive() const { return inactive[int(Section::master)]; }
    float getBand1Inactive() const { return inactive[int(Section::band1)]; }
    float getBand2Inactive() const { return inactive[int(Section::band2)]; }
    TintRun getTintMasterRun() const { return tintRunOf(Section::master); }
    TintRun getTintBand1Run() const { return tintRunOf(Section::band1); }
    TintRun getTintBand2Run() const { return tintRunOf(Section::band2); }
    bool isTintMasterPending() const { return isTintPending(Section::master); }
    bool isTintBand1Pending() const { return isTintPending(Section::band1); }
    bool isTintBand2Pending() const { return isTintPending(Section::band2); }
    const char* getProgramNameCopy(int program) const { return programNames[program]; }
    CViewContainer* getHelpPanel() const;
    CSimpleButton* getManualButton() const;
    CSimpleButton* getHelpCloseButton() const;

    static constexpr int kProgramNameSize = 255;

private:
    GUIEditor(AudioEffect* effect, EditorController* controller, Variant variant);

    // The view of a row of the face layout; valid only while the window is open.
    template <typename T>
    T* view(FaceView id) const {
        return static_cast<T*>(views[static_cast<int>(id)]);
    }
    CView* makeView(const FaceViewRow& layout, CFrame* newFrame);
    void setUpView(const FaceViewRow& layout, CView* v);
    void finishView(const FaceViewRow& layout, CView* v);
    void buildHelpPanel();

    void showParameter(std::int32_t index, float value);
    void refreshShades();
    void switchTint(const FaceViewRow& layout, float value);
    void hideByMode(CMouseKnob* knob, float mode);
    TintRun tintRunOf(Section s) const { return tintRuns[int(s)].load(std::memory_order_relaxed); }
    bool isTintPending(Section s) const { return tintPending[int(s)].load(std::memory_order_relaxed); }

    // Whether the control belongs to the window open now; after a call out to the host
    // the editor touches its views only while this holds.
    bool isShowing(const CControl* control) const;
    // Reports the control's value to the host; false when the window went meanwhile.
    bool write(CControl* control);
    void writeParameter(CControl* control);
    void selectProgram(CControl* control);
    void reportProgramValues(const float (&before)[kNumParams]);
    void sendOptions();
    void showHelp();
    void hideHelp();
    void openManual();

    EffectController effectController;  // the VST effect's, when no other controller is given
    EditorController* controller;
    const Variant variant;  // whose face: the stereo plug-in's has its own Input strip and mark

    // Inactive sections, by Section, shown by the shade and wash overlays.
    Relaxed<float> inactive[kSectionCount] = {0.0f, 0.0f, 0.0f};
    // Switching state of the tint overlay of each section, and whether a switch made by
    // a notification waits for its immediate repaint.
    std::atomic<TintRun> tintRuns[kSectionCount] = {TintRun::None, TintRun::None, TintRun::None};
    std::atomic<bool> tintPending[kSectionCount] = {false, false, false};
    char programNames[kNumPrograms][kProgramNameSize] = {};

    // The views by FaceView, valid only while the window is open.
    CView* views[kFaceViewCount] = {};

    // The editor's copies of the shared images (no reference of its own).
    CBitmap* bitmaps[kLastImageId + 1] = {};  // by image id 1..27

    // Set once every view exists; notifications touch views only while it is set.
    std::atomic<bool> viewsReady{false};
    // Notifications currently inside setParameter; close waits for them to leave.
    std::atomic<int> notificationsInside{0};
};
