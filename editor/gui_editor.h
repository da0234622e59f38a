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
#include "gui/ccontrollistener.h"
#include "gui/relaxed.h"
#include "model/parameters.h"

class AudioEffect;
class CBitmap;
class CControl;
class CLabel;
class CMouseKnob;
class CMovieBitmap;
class COnOffButton;
class COptionMenu;
class CParamDisplay;
class CSelectButton;
class CSimpleButton;
class CViewContainer;

// Switching state of a tint overlay: no call seen yet, last call above or at/below the threshold.
enum class TintRun : std::uint8_t { None, Above, Below };

class GUIEditor : public AEffGUIEditor, public CControlListener {
public:
    explicit GUIEditor(AudioEffect* effect);
    ~GUIEditor() override;

    // Builds the window inside the host's parent window; false when the kit can have no
    // window there (no display), in which case nothing is left open.
    bool open(void* ptr) override;
    void close() override;
    // Notifications from the effect: parameter indices 0..24, program changed (30),
    // current program renamed (31).
    void setParameter(VstInt32 index, float value) override;
    void valueChanged(CControl* control) override;

    // The Freq displays' text: whole hertz, truncated.
    static void convertHz(float value, char* text);

    // What tests and tools may look at.
    float getMasterInactive() const { return masterInactive; }
    float getBand1Inactive() const { return band1Inactive; }
    float getBand2Inactive() const { return band2Inactive; }
    TintRun getTintMasterRun() const { return tintMasterRun.load(std::memory_order_relaxed); }
    TintRun getTintBand1Run() const { return tintBand1Run.load(std::memory_order_relaxed); }
    TintRun getTintBand2Run() const { return tintBand2Run.load(std::memory_order_relaxed); }
    bool isTintMasterPending() const { return tintMasterPending.load(std::memory_order_relaxed); }
    bool isTintBand1Pending() const { return tintBand1Pending.load(std::memory_order_relaxed); }
    bool isTintBand2Pending() const { return tintBand2Pending.load(std::memory_order_relaxed); }
    const char* getProgramNameCopy(int program) const { return programNames[program]; }
    CViewContainer* getHelpPanel() const { return helpPanel; }
    CSimpleButton* getManualButton() const { return buttonManual; }
    CSimpleButton* getHelpCloseButton() const { return buttonHelpClose; }

    static constexpr int kProgramNameSize = 255;

private:
    void buildFace(CFrame* newFrame);
    void buildHelpPanel(CFrame* newFrame);

    void refreshShades();
    void switchTint(CMovieBitmap* overlay, float threshold, float value, std::atomic<TintRun>& run,
                    std::atomic<bool>& pending);
    void hideByMode(CMouseKnob* knob, float mode);

    // Whether the control belongs to the window open now; after a call out to the host
    // the editor touches its views only while this holds.
    bool isShowing(const CControl* control) const;
    // Reports the control's value to the host; false when the window went meanwhile.
    bool write(CControl* control);
    void repaintIfPending(CView* overlay, std::atomic<bool>& pending);
    void selectProgram(CControl* control);
    void reportProgramValues(const float (&before)[kNumParams]);
    void sendOptions();
    void showHelp();
    void hideHelp();
    void openManual();

    // Inactive sections, shown by the shade and wash overlays.
    Relaxed<float> masterInactive = 0.0f;
    Relaxed<float> band1Inactive = 0.0f;
    Relaxed<float> band2Inactive = 0.0f;
    // A tint overlay was switched by a notification and waits for its immediate repaint.
    std::atomic<bool> tintBand1Pending{false};
    std::atomic<bool> tintBand2Pending{false};
    std::atomic<bool> tintMasterPending{false};
    char programNames[9][kProgramNameSize] = {};
    std::atomic<TintRun> tintBand1Run{TintRun::None};
    std::atomic<TintRun> tintBand2Run{TintRun::None};
    std::atomic<TintRun> tintMasterRun{TintRun::None};

    // The views: valid only while the window is open.
    CMovieBitmap* tintMaster = nullptr;
    CMovieBitmap* tintBand1 = nullptr;
    CMovieBitmap* tintBand2 = nullptr;
    CMovieBitmap* shadeMaster = nullptr;
    CMovieBitmap* shadeBand1 = nullptr;
    CMovieBitmap* shadeBand2 = nullptr;
    CMovieBitmap* washBand1 = nullptr;
    CMovieBitmap* washBand2 = nullptr;
    CMovieBitmap* washMaster = nullptr;
    CMovieBitmap* pointerGain1 = nullptr;
    CMovieBitmap* pointerGain2 = nullptr;
    CMovieBitmap* markerPrograms = nullptr;
    CMovieBitmap* markerOptions = nullptr;
    CMouseKnob* knobGain1 = nullptr;
    CMouseKnob* knobGain2 = nullptr;
    CMouseKnob* knobDry = nullptr;
    CMouseKnob* knobDyn1 = nullptr;
    CMouseKnob* knobDyn2 = nullptr;
    CMouseKnob* knobEmp = nullptr;
    CMouseKnob* knobEmp1 = nullptr;
    CMouseKnob* knobEmp2 = nullptr;
    CMouseKnob* knobFreq1 = nullptr;
    CMouseKnob* knobFreq2 = nullptr;
    CSelectButton* selectMonomode = nullptr;
    CSelectButton* selectEmpmode = nullptr;
    CSelectButton* selectEmpmode1 = nullptr;
    CSelectButton* selectEmpmode2 = nullptr;
    COnOffButton* buttonFlip = nullptr;
    COnOffButton* buttonBypass = nullptr;
    COnOffButton* buttonBypass1 = nullptr;
    COnOffButton* buttonBypass2 = nullptr;
    COnOffButton* buttonSolo1 = nullptr;
    COnOffButton* buttonSolo2 = nullptr;
    CParamDisplay* displayGain1 = nullptr;
    CParamDisplay* displayGain2 = nullptr;
    CParamDisplay* displayFreq1 = nullptr;
    CParamDisplay* displayFreq2 = nullptr;
    COptionMenu* menuPrograms = nullptr;
    COptionMenu* menuOptions = nullptr;
    CViewContainer* helpPanel = nullptr;
    CSimpleButton* buttonHelpImage = nullptr;
    CSimpleButton* buttonManual = nullptr;
    CSimpleButton* buttonHelp = nullptr;
    CSimpleButton* buttonHelpClose = nullptr;
    CLabel* labelProduct = nullptr;
    CLabel* labelSubtitle = nullptr;
    CLabel* labelNotice = nullptr;
    CLabel* labelAuthor = nullptr;

    // The editor's copies of the shared images (no reference of its own).
    CBitmap* bitmaps[26] = {};  // by image id 1..25

    // Set once every view exists; notifications touch views only while it is set.
    std::atomic<bool> viewsReady{false};
    // Notifications currently inside setParameter; close waits for them to leave.
    std::atomic<int> notificationsInside{0};
};
