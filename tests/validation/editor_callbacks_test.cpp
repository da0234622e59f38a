// A host that closes, or closes and re-opens, the editor inside a callback the editor
// itself triggered: the begin and end of an edit, an automation, the display update and
// the reported edits after a program picked in the menu; from a drag, a click, a wheel
// notch, a key the host passes on and a choice in either menu. The user's input comes
// through the X server (XTest), as from a mouse and a keyboard, into the editor's own window.
#include "tests/validation/editor_user.h"
// Xlib after the test headers: its macros clash with their names.
#include <X11/keysym.h>

namespace {

using validation::EditorUser;
using validation::report;

enum class Gesture { DragGain1Knob, WheelOnGain1Knob, HostKeyOnGain1Knob, ClickBypass1, ChooseProgram, ChooseOption };

struct CallbackCase {
    const char* what;
    Gesture gesture;
    VstInt32 opcode;  // the callback inside which the host closes the editor
};

const CallbackCase kCases[] = {
    {"knob press: begin of the edit", Gesture::DragGain1Knob, audioMasterBeginEdit},
    {"knob drag: automation", Gesture::DragGain1Knob, audioMasterAutomate},
    {"knob release: end of the edit", Gesture::DragGain1Knob, audioMasterEndEdit},
    {"knob wheel: automation", Gesture::WheelOnGain1Knob, audioMasterAutomate},
    {"arrow key the host passes to the knob: automation", Gesture::HostKeyOnGain1Knob, audioMasterAutomate},
    {"button: begin of the edit", Gesture::ClickBypass1, audioMasterBeginEdit},
    {"button: automation", Gesture::ClickBypass1, audioMasterAutomate},
    {"button: end of the edit", Gesture::ClickBypass1, audioMasterEndEdit},
    {"programs menu: display update", Gesture::ChooseProgram, audioMasterUpdateDisplay},
    {"programs menu: begin of a changed value's edit", Gesture::ChooseProgram, audioMasterBeginEdit},
    {"programs menu: a changed value's automation", Gesture::ChooseProgram, audioMasterAutomate},
    {"programs menu: end of a changed value's edit", Gesture::ChooseProgram, audioMasterEndEdit},
    {"options menu: automation", Gesture::ChooseOption, audioMasterAutomate},
};

// Pixels of the controls in the editor window.
constexpr int kGain1X = 144, kGain1Y = 44;
constexpr int kBypass1X = 60, kBypass1Y = 32;
constexpr int kProgramsX = 300, kProgramsY = 161;
constexpr int kOptionsX = 300, kOptionsY = 174;
constexpr VstIntPtr kArrowUp = 12;  // the host's virtual key for the up arrow

void perform(Gesture gesture, EditorUser& input, PluginInstance& plugin) {
    switch (gesture) {
        case Gesture::DragGain1Knob:
            input.moveTo(kGain1X, kGain1Y);
            input.button(1, true);
            for (int k = 0; k < 10; ++k) input.moveBy(0, -3);
            input.button(1, false);
            break;
        case Gesture::WheelOnGain1Knob:
            input.moveTo(kGain1X, kGain1Y);
            input.button(4, true);  // one notch up
            input.button(4, false);
            break;
        case Gesture::HostKeyOnGain1Knob:
            input.click(kGain1X, kGain1Y);  // the knob takes the keys from here on
            plugin.dispatch(effEditKeyDown, 0, kArrowUp);
            break;
        case Gesture::ClickBypass1: input.click(kBypass1X, kBypass1Y); break;
        case Gesture::ChooseProgram:
            input.click(kProgramsX, kProgramsY);
            if (input.waitForPopup()) {
                input.tap(XK_Down);  // from program 0 to program 1
                input.tap(XK_Return);
            }
            break;
        case Gesture::ChooseOption:
            input.click(kOptionsX, kOptionsY);
            if (input.waitForPopup()) input.tap(XK_Return);  // the first option is lit
            break;
    }
    input.idle(5);
}

// The editor open now answers the user: a click on the Bypass1 button switches it.
bool editorAnswers(PluginInstance& plugin, EditorUser& input) {
    const float before = plugin.getParameter(kBypass1);
    input.click(kBypass1X, kBypass1Y);
    input.idle(5);
    return plugin.getParameter(kBypass1) != before;
}

TEST(EditorCallbacks, HostClosesOrReopensTheEditorInsideEachCallbackTheEditorTriggers) {
    SKIP_WITHOUT_X();
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    int tried = 0;
    for (const CallbackCase& c : kCases) {
        for (const bool reopen : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (reopen ? ", closed and re-opened" : ", closed"));
            PluginInstance plugin(pluginLibrary());
            ASSERT_TRUE(plugin.valid());
            EditorUser input(plugin);
            if (!input.ready()) GTEST_SKIP() << "the X server has no XTest";
            ASSERT_TRUE(input.open());

            int fired = 0;
            plugin.setCallHook([&](const HostCall& call) {
                if (call.opcode != c.opcode || fired++ > 0) return;
                plugin.dispatch(effEditClose);
                if (reopen) plugin.dispatch(effEditOpen, 0, 0, input.parentHandle());
            });
            perform(c.gesture, input, plugin);
            plugin.setCallHook(nullptr);
            EXPECT_GE(fired, 1) << "the gesture never made that callback";

            if (!reopen) {
                EXPECT_TRUE(input.open());
            }
            input.idle();
            EXPECT_TRUE(editorAnswers(plugin, input)) << "the editor open afterwards does not answer";
            ++tried;
        }
    }
    report("editor callbacks", "closes and re-opens inside a callback", tried);
}

}  // namespace
