// The editor as a person and a careless host drive it on a real X server: knob drags with
// modifier keys and buttons changing under way, program names that look like menu
// separators or titles, host writes to indices that are no parameters, and programs
// picked in the editor's menu that hosts following only automation must learn of.
#include <X11/keysym.h>

#include <cmath>
#include <functional>
#include <limits>

#include "model/factory_programs.h"
#include "tests/validation/editor_user.h"

namespace {

using validation::EditorUser;
using validation::report;

constexpr int kKnobX = 144, kKnobY = 44;  // the centre of the Gain1 knob
// The programs menu's face, without its marker.
std::vector<unsigned long> menuFace(EditorUser& user) { return user.pixels(278, 157, 345, 166); }

// Upward in steps of two pixels, as a slow hand drags.
void up(EditorUser& user, int pixels) {
    for (int done = 0; done < pixels; done += 2) user.moveBy(0, -2);
}

struct Drag {
    const char* name;
    float start;                             // Gain1 before the drag
    std::function<void(EditorUser&)> press;  // leaves the left button held on the knob
    std::function<void(EditorUser&)> drag;
    float change;  // the value the drag should add
};

void plainPress(EditorUser& user) { user.button(1, true); }

// Keeps every drag within 40 pixels of the press, so the pointer is never moved back.
const Drag kDrags[] = {
    {"plain", 0.2f, plainPress, [](EditorUser& u) { up(u, 36); }, 36.0f / 450.0f},
    {"Shift from the press", 0.2f,
     [](EditorUser& u) {
         u.key(XK_Shift_L, true);
         u.button(1, true);
     },
     [](EditorUser& u) {
         up(u, 36);
         u.key(XK_Shift_L, false);
     },
     36.0f / 1800.0f},
    {"Ctrl pressed during the drag", 0.2f, plainPress,
     [](EditorUser& u) {
         up(u, 18);
         u.key(XK_Control_L, true);
         up(u, 18);
         u.key(XK_Control_L, false);
     },
     18.0f / 450.0f + 18.0f / 112.5f},
    {"Shift pressed and released", 0.2f, plainPress,
     [](EditorUser& u) {
         up(u, 12);
         u.key(XK_Shift_L, true);
         up(u, 12);
         u.key(XK_Shift_L, false);
         up(u, 12);
     },
     24.0f / 450.0f + 12.0f / 1800.0f},
    {"fifty Ctrl taps, then plain", 0.2f, plainPress,
     [](EditorUser& u) {
         for (int tap = 0; tap < 50; ++tap) {
             u.key(XK_Control_L, true);
             u.moveBy(1, 0);
             u.key(XK_Control_L, false);
             u.moveBy(-1, 0);
         }
         up(u, 36);
     },
     36.0f / 450.0f},
    {"second button during the drag", 0.2f, plainPress,
     [](EditorUser& u) {
         up(u, 12);
         u.button(3, true);
         up(u, 12);
         u.button(3, false);
         up(u, 12);
     },
     24.0f / 450.0f + 12.0f / 112.5f},
    {"double-click press", 0.2f,
     [](EditorUser& u) {
         u.button(1, true);
         u.button(1, false);
         u.button(1, true);
     },
     [](EditorUser& u) { up(u, 36); }, 36.0f / 450.0f},
    {"from a NaN the host set (the default is 0.5)", std::numeric_limits<float>::quiet_NaN(), plainPress,
     [](EditorUser& u) { up(u, 36); }, 0.5f + 36.0f / 450.0f},
};

// The rate follows what is held now, never the number of changes; a drag from a NaN
// starts at the default; the host never hears a non-finite value.
TEST(Editor, KnobDragsFollowWhatIsHeldAndStayFinite) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    SKIP_WITHOUT_X();
    int cases = 0;
    for (const Drag& d : kDrags) {
        PluginInstance plugin(pluginLibrary());
        plugin.setParameter(kGain1, d.start);
        EditorUser user(plugin);
        ASSERT_TRUE(user.open()) << d.name;
        plugin.clearCalls();
        user.moveTo(kKnobX, kKnobY);
        d.press(user);
        d.drag(user);
        user.moveBy(1, 0);  // a move applies the position before it: this one applies the last
        user.button(1, false);

        const float expected = (std::isnan(d.start) ? 0.0f : d.start) + d.change;
        EXPECT_NEAR(plugin.getParameter(kGain1), expected, 0.012f) << d.name;
        const std::vector<HostCall> automated = plugin.callsWithOpcode(audioMasterAutomate);
        EXPECT_FALSE(automated.empty()) << d.name;
        for (const HostCall& c : automated) {
            EXPECT_EQ(c.index, kGain1) << d.name;
            EXPECT_TRUE(c.opt >= 0.0f && c.opt <= 1.0f) << d.name << ": the host was sent " << c.opt;
        }
        ++cases;
    }
    report("editor", "knob drags with modifier changes", cases);
}

// Names are the user's: "-" or "-T..." is a plain entry that shows and can be picked.
TEST(Editor, ProgramNamesAreAlwaysPlainMenuEntries) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    SKIP_WITHOUT_X();
    int cases = 0;
    for (const char* name : {"-", "-Tape warm", "-T"}) {
        PluginInstance plugin(pluginLibrary());
        EditorUser user(plugin);
        ASSERT_TRUE(user.open()) << name;
        plugin.setProgram(2);
        plugin.setProgramName("");
        user.idle(8);
        const std::vector<unsigned long> blank = menuFace(user);
        plugin.setProgramName(name);
        user.idle(8);
        EXPECT_NE(menuFace(user), blank) << name << ": the closed menu shows nothing";

        plugin.setProgram(0);
        user.idle(8);
        ASSERT_TRUE(user.pickProgram(2));  // from entry 0 down to entry 2
        EXPECT_EQ(plugin.program(), 2) << name << " could not be picked";
        ++cases;
    }
    report("editor", "program names like separators and titles", cases);
}

// A host writing to the editor's own notification tags changes neither the program nor
// the menu; only parameters can be automated.
TEST(Editor, HostWritesOutsideTheParametersDoNotReachTheEditor) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    PluginInstance plugin(pluginLibrary());
    const struct {
        VstInt32 index;
        VstIntPtr automatable;
    } indices[] = {{-1, 0}, {0, 1}, {15, 1}, {24, 1}, {25, 0}, {29, 0}, {30, 0}, {31, 0}, {32, 0}};
    for (const auto& i : indices) EXPECT_EQ(plugin.dispatch(effCanBeAutomated, i.index), i.automatable) << i.index;

    SKIP_WITHOUT_X();
    EditorUser user(plugin);
    ASSERT_TRUE(user.open());
    plugin.setProgram(3);
    user.idle(8);
    const std::vector<unsigned long> face = menuFace(user);
    std::vector<float> values;
    for (int i = 0; i < kNumParams; ++i) values.push_back(plugin.getParameter(i));
    for (VstInt32 index : {30, 31, 25, -1}) {
        plugin.setParameter(index, 5.0f);
        user.idle(8);
        EXPECT_EQ(plugin.program(), 3) << index;
        EXPECT_EQ(plugin.programName(), kFactoryPrograms[3].name) << index;
        EXPECT_EQ(menuFace(user), face) << index << ": the menu shows another program";
    }
    for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(plugin.getParameter(i), values[i]) << i;
    report("editor", "host writes outside the parameters", 4);
}

// A host that follows only automation: it keeps the values it was told and nothing else.
// After a program is picked in the editor, that view must be the plug-in's state.
TEST(Editor, AProgramPickedInTheMenuReachesHostsThroughAutomation) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    SKIP_WITHOUT_X();
    PluginInstance plugin(pluginLibrary());
    EditorUser user(plugin);
    ASSERT_TRUE(user.open());
    std::vector<float> hostView;
    for (int i = 0; i < kNumParams; ++i) hostView.push_back(plugin.getParameter(i));
    plugin.clearCalls();
    ASSERT_TRUE(user.pickProgram(4));  // program 0 to program 4
    ASSERT_EQ(plugin.program(), 4);

    std::vector<HostCall> edits;
    for (const HostCall& c : plugin.calls())
        if (c.opcode == audioMasterBeginEdit || c.opcode == audioMasterAutomate || c.opcode == audioMasterEndEdit)
            edits.push_back(c);
    ASSERT_EQ(edits.size() % 3, 0u);
    int reported = 0;
    for (std::size_t k = 0; k + 2 < edits.size(); k += 3) {
        const VstInt32 index = edits[k].index;
        EXPECT_EQ(edits[k].opcode, audioMasterBeginEdit) << k;
        EXPECT_EQ(edits[k + 1].opcode, audioMasterAutomate) << k;
        EXPECT_EQ(edits[k + 2].opcode, audioMasterEndEdit) << k;
        EXPECT_TRUE(edits[k + 1].index == index && edits[k + 2].index == index) << k;
        EXPECT_NE(edits[k + 1].opt, hostView[static_cast<std::size_t>(index)]) << "unchanged " << index << " reported";
        hostView[static_cast<std::size_t>(index)] = edits[k + 1].opt;
        ++reported;
    }
    for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(hostView[i], plugin.getParameter(i)) << kParameters[i].name;
    EXPECT_GT(reported, 3);

    // The host's own program change is its own knowledge: nothing comes back.
    plugin.clearCalls();
    plugin.setProgram(2);
    user.idle(8);
    for (const HostCall& c : plugin.calls())
        EXPECT_TRUE(c.opcode != audioMasterAutomate && c.opcode != audioMasterBeginEdit &&
                    c.opcode != audioMasterEndEdit)
            << c.opcode;
    report("editor", "program picks followed through automation", 1);
}

}  // namespace
