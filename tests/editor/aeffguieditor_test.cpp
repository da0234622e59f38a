/*
 * Checks how a GUI editor passes user edits on to the host, using the headless platform. A small
 * editor puts two buttons and a knob in a frame, and a host callback logs the begin and end of
 * edits in a file-wide list. One test follows that editor from closed through open, clicks and
 * keys to closed again; the other runs the base class with no effect behind it.
 */
#include "editor/aeffguieditor.h"

#include <vector>

#include "tests/gui/kit_fixture.h"
#include "vst/audioeffectx.h"

namespace {

std::vector<std::pair<VstInt32, VstInt32>> hostCalls;  // opcode, index

VstIntPtr recordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float) {
    if (opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit) hostCalls.emplace_back(opcode, index);
    return opcode == audioMasterVersion ? 2400 : 0;
}

class TestEditor : public AEffGUIEditor {
public:
    // ERect lists top, left, bottom, right, so this is 100 wide and 80 high, matching the frame
    // made in open().
    explicit TestEditor(AudioEffect* effect) : AEffGUIEditor(effect) { rect = ERect{0, 0, 80, 100}; }
    bool open(void* ptr) override {
        AEffGUIEditor::open(ptr);
        frame = new CFrame(CRect(0, 0, 100, 80), ptr, this);
        parameterButton = new COnOffButton(CRect(0, 0, 10, 10), &listener, 5, nullptr);
        helpButton = new COnOffButton(CRect(20, 0, 30, 10), &listener, 27, nullptr);
        knob = new CKnob(CRect(40, 0, 60, 20), &listener, 24, nullptr, nullptr);
        frame->addView(parameterButton);
        frame->addView(helpButton);
        frame->addView(knob);
        return true;
    }
    void close() override {
        // The member is cleared before the delete, so getFrame() cannot hand out a frame that is
        // being destroyed.
        CFrame* old = frame;
        frame = nullptr;
        delete old;
        AEffGUIEditor::close();
    }
    RecordingListener listener;
    COnOffButton* parameterButton = nullptr;
    COnOffButton* helpButton = nullptr;
    CKnob* knob = nullptr;
};

TEST(GuiEditor, EditsReachTheHostOnlyForParameterIndices) {
    setPlatformKind(PlatformKind::Headless);
    hostCalls.clear();
    // 25 parameters make 0 to 24 the valid indices: tag 5 is a parameter, tag 27 is not.
    AudioEffectX effect(recordingHost, 1, 25);
    auto* editor = new TestEditor(&effect);
    EXPECT_EQ(effect.getEditor(), editor);
    EXPECT_TRUE(effect.getAeffect()->flags & effFlagsHasEditor);

    ERect* rect = nullptr;
    EXPECT_TRUE(editor->getRect(&rect));
    EXPECT_EQ(rect->right, 100);
    EXPECT_EQ(rect->bottom, 80);
    editor->idle();  // closed: nothing
    EXPECT_FALSE(editor->onKeyDown(0, kVKeyUp, 0));

    ASSERT_TRUE(editor->open(reinterpret_cast<void*>(0x1234)));
    EXPECT_TRUE(editor->isOpen());
    EXPECT_EQ(editor->getSystemWindow(), reinterpret_cast<void*>(0x1234));
    HeadlessWindow* window = headlessWindowOf(editor->getFrame());
    ASSERT_NE(window, nullptr);
    window->click(5, 5);
    window->click(25, 5);
    // Both clicks reach the listener, but the one on tag 27 must leave nothing in the host's log.
    const std::vector<std::pair<VstInt32, VstInt32>> expected = {{audioMasterBeginEdit, 5}, {audioMasterEndEdit, 5}};
    EXPECT_EQ(hostCalls, expected);
    EXPECT_EQ(editor->listener.changes.size(), 2u);

    // Keys from the host reach the view that took the last press.
    window->click(50, 10, kControl);  // Ctrl-click: default value, and the knob has the focus
    // A fixed start makes the result independent of the default the click restored: one key step
    // takes 0.5 to 0.6.
    editor->knob->setValue(0.5f);
    EXPECT_TRUE(editor->onKeyDown(0, kVKeyUp, 0));
    EXPECT_FLOAT_EQ(editor->knob->getValue(), 0.6f);
    EXPECT_TRUE(editor->setKnobMode(kLinearMode));
    EXPECT_EQ(getKnobMode(), kLinearMode);
    editor->idle();

    editor->close();
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(editor->getFrame(), nullptr);
    editor->idle();
    // The effect destroys its editor.
}

TEST(GuiEditor, BaseSetParameterDoesNothingAndAnEditorWithoutEffectWorks) {
    setPlatformKind(PlatformKind::Headless);
    // No effect takes ownership here, so the editor can live on the stack, unlike the one in the
    // test above.
    AEffGUIEditor editor(nullptr);
    editor.setParameter(3, 0.5f);
    editor.beginEdit(3);
    editor.endEdit(3);
    EXPECT_TRUE(editor.open(nullptr));
    editor.idle();
    editor.close();
}

}  // namespace
