// The effect with its real editor on the headless window, and a host callback that
// records what the plug-in asks of the host.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controls/cmouseknob.h"
#include "controls/cselectbutton.h"
#include "controls/csimplebutton.h"
#include "editor/gui_editor.h"
#include "effect/quorvane.h"
#include "gui/headless/headless.h"
#include "gui/vstgui.h"
#include "model/factory_programs.h"
#include "model/parameters.h"

struct RecordedCall {
    VstInt32 opcode;
    VstInt32 index;
    float opt;
};

// One recorder for the test program: the callback has no room for a pointer of ours.
class HostRecorder {
public:
    static HostRecorder& instance() {
        static HostRecorder recorder;
        return recorder;
    }
    static VstIntPtr callback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
        if (opcode == audioMasterVersion) return 2400;
        HostRecorder& r = instance();
        std::lock_guard<std::mutex> hold(r.lock);
        r.calls.push_back({opcode, index, opt});
        return 0;
    }
    std::vector<RecordedCall> take() {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<RecordedCall> out;
        out.swap(calls);
        return out;
    }
    // Only the calls with this opcode, in order.
    std::vector<RecordedCall> take(VstInt32 opcode) {
        std::vector<RecordedCall> out;
        for (const RecordedCall& c : take())
            if (c.opcode == opcode) out.push_back(c);
        return out;
    }

private:
    std::mutex lock;
    std::vector<RecordedCall> calls;
};

// The headless backend ignores the parent; a host always passes one.
inline void* const kParentWindow = reinterpret_cast<void*>(0x51);

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        setPlatformKind(PlatformKind::Headless);
        effect = std::make_unique<Quorvane>(HostRecorder::callback);
        editor = static_cast<GUIEditor*>(effect->getEditor());
        ASSERT_NE(editor, nullptr);
        HostRecorder::instance().take();
    }
    void TearDown() override {
        editor->close();
        effect.reset();
    }
    // The stereo plug-in's effect and editor in place of the mono one's.
    void useStereoPlugin() {
        editor->close();
        effect = std::make_unique<Quorvane>(HostRecorder::callback, Variant::stereo);
        editor = static_cast<GUIEditor*>(effect->getEditor());
        stereo = true;
        HostRecorder::instance().take();
    }

    void open() {
        ASSERT_TRUE(editor->open(kParentWindow));
        frame = editor->getFrame();
        ASSERT_NE(frame, nullptr);
        window = headlessWindowOf(frame);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(frame->getNbViews(), stereo ? 42 : 41);  // the stereo face adds its mark
    }

    // The views in drawing order (the rows of the face).
    CView* view(int row) const { return frame->getView(row - 1); }
    template <typename T>
    T* viewAs(int row) const {
        return static_cast<T*>(view(row));
    }
    CControl* control(int row) const { return viewAs<CControl>(row); }
    std::int32_t overlayFrame(int row) const { return viewAs<CMovieBitmap>(row)->frameForValue(); }
    std::string displayText(int row) const {
        char text[256];
        viewAs<CParamDisplay>(row)->getDisplayText(text);
        return text;
    }
    CPoint centre(int row) const {
        const CRect r = view(row)->getAbsoluteRect();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    std::unique_ptr<Quorvane> effect;
    bool stereo = false;
    GUIEditor* editor = nullptr;
    CFrame* frame = nullptr;
    HeadlessWindow* window = nullptr;
};

// Rows of the face, in drawing order.
enum FaceRow : int {
    rowTintMaster = 1,
    rowTintBand1,
    rowTintBand2,
    rowShadeMaster,
    rowShadeBand1,
    rowShadeBand2,
    rowDisplayFreq1,
    rowDisplayFreq2,
    rowMenuPrograms,
    rowMenuOptions,
    rowMarkerPrograms,
    rowMarkerOptions,
    rowDisplayGain1,
    rowDisplayGain2,
    rowKnobGain1,
    rowKnobGain2,
    rowPointerGain1,
    rowPointerGain2,
    rowKnobDry,
    rowKnobDyn1,
    rowKnobDyn2,
    rowKnobEmp,
    rowKnobEmp1,
    rowKnobEmp2,
    rowSelectEmpmode,
    rowSelectEmpmode1,
    rowSelectEmpmode2,
    rowKnobFreq1,
    rowKnobFreq2,
    rowButtonBypass,
    rowSelectMonomode,
    rowButtonFlip,
    rowButtonBypass1,
    rowButtonBypass2,
    rowButtonSolo1,
    rowButtonSolo2,
    rowWashMaster,
    rowWashBand1,
    rowWashBand2,
    rowButtonHelp,
    rowButtonHelpClose,
};
