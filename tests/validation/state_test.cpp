// Saving and restoring a session the way hosts without chunks do it: every program's name
// and 25 values read through the interface, written back program by program into a fresh
// instance, which must then sound bit for bit like one given the same edits directly.
#include <cstring>
#include <string>

#include "tests/validation/validation_support.h"

namespace {

using validation::report;

// The values are kept as plain floats in parameter order, so checkRoundTrip can compare a whole
// program's array byte for byte.
struct SavedProgram {
    std::string name;
    float values[kNumParams];
};

struct SavedBank {
    SavedProgram programs[kNumPrograms];
    VstInt32 current;
};

// A few edits of values and names, spread over several programs; the last one stays current.
void applyEdits(PluginInstance& plugin) {
    // Names and values go to the current program, so each setProgram has to come before its edits.
    // The order 2, 5, 7, 6 leaves 6 current, which is not where the ascending loops of save and
    // restore end, so a current program that is not put back is noticed.
    plugin.setProgram(2);
    plugin.setParameter(kGain1, 0.91f);
    plugin.setParameter(kFreq2, 0.123f);
    plugin.setProgramName("Edited two");
    plugin.setProgram(5);
    plugin.setParameter(kDyn1, 0.44f);
    plugin.setParameter(kMonomode, 0.5f);
    plugin.setParameter(kEmpmode2, 1.0f);
    plugin.setProgram(7);
    plugin.setProgramName("Seven, renamed");
    plugin.setParameter(kHighpass, 0.3f);
    plugin.setParameter(kReserve2, 0.6f);
    plugin.setProgram(6);
    plugin.setParameter(kGain2, 0.77f);
    plugin.setParameter(kSolo1, 1.0f);
}

// Values can only be read from the current program, so this steps the instance through all its
// programs and then returns it to the one it was on.
SavedBank save(PluginInstance& plugin) {
    SavedBank bank;
    // Read before the loop, which changes the current program; after applyEdits this is 6.
    bank.current = plugin.program();
    for (int p = 0; p < kNumPrograms; ++p) {
        plugin.setProgram(p);
        bank.programs[p].name = plugin.programName();
        for (int i = 0; i < kNumParams; ++i) bank.programs[p].values[i] = plugin.getParameter(i);
    }
    plugin.setProgram(bank.current);
    return bank;
}

// Name and values follow the setProgram that selects their target. With editorIdles an idle call
// comes after every single write, so the editor also gets its turn while a program is only half
// restored.
void restore(PluginInstance& plugin, const SavedBank& bank, bool editorIdles) {
    for (int p = 0; p < kNumPrograms; ++p) {
        plugin.setProgram(p);
        plugin.setProgramName(bank.programs[p].name);
        for (int i = 0; i < kNumParams; ++i) {
            plugin.setParameter(i, bank.programs[p].values[i]);
            if (editorIdles) plugin.dispatch(effEditIdle);
        }
    }
    plugin.setProgram(bank.current);
}

// The fixed seed gives every instance the same input: 12288 frames in 12 blocks of 1024.
std::vector<float> play(PluginInstance& plugin) {
    return validation::render(plugin, validation::testSignal(3 * 4096, 44100.0, 6), {1024});
}

// A null parent means no editor, and then no idle calls either. Otherwise the window must outlive
// this call, which closes the editor itself.
void checkRoundTrip(void* parent, const char* variant) {
    PluginInstance edited(pluginLibrary());
    applyEdits(edited);
    const SavedBank bank = save(edited);
    EXPECT_EQ(bank.programs[2].name, "Edited two");
    EXPECT_EQ(bank.programs[7].name, "Seven, renamed");
    EXPECT_EQ(bank.programs[5].values[kDyn1], 0.44f);

    PluginInstance restored(pluginLibrary());
    restored.setSampleRate(44100.0f);
    restored.setActive(true);
    if (parent != nullptr) restored.dispatch(effEditOpen, 0, 0, parent);
    restore(restored, bank, parent != nullptr);

    // The reference never goes through save and restore. It gets the same rate and activation as
    // the restored instance, so that only the way the edits arrived can make the outputs differ.
    PluginInstance direct(pluginLibrary());
    direct.setSampleRate(44100.0f);
    direct.setActive(true);
    applyEdits(direct);

    const SavedBank again = save(restored);
    for (int p = 0; p < kNumPrograms; ++p) {
        EXPECT_EQ(again.programs[p].name, bank.programs[p].name) << variant << " program " << p;
        // Compares bits, not values, so even 0.0 against -0.0 would count as a difference.
        EXPECT_EQ(std::memcmp(again.programs[p].values, bank.programs[p].values, sizeof bank.programs[p].values), 0)
            << variant << " program " << p;
    }
    EXPECT_EQ(restored.program(), bank.current);
    const std::vector<float> a = play(restored), b = play(direct);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << variant << ": output differs";
    if (parent != nullptr) restored.dispatch(effEditClose);
    report("state", std::string("round trips ") + variant, 1);
}

TEST(State, RoundTripThroughParametersAndNames) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    checkRoundTrip(nullptr, "(no editor)");
}

TEST(State, RoundTripWithTheEditorOpen) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    SKIP_WITHOUT_X();
    validation::XParent parent;
    ASSERT_TRUE(parent.available());
    checkRoundTrip(parent.handle(), "(editor open)");
}

// A name longer than a host's program-name buffer comes back cut to what fits, never longer.
TEST(State, LongProgramNamesComeBackCutToTheHostLimit) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    PluginInstance plugin(pluginLibrary());
    const std::string name(200, 'n');
    plugin.setProgramName(name);
    // The 16 extra bytes, filled with 'x', show any write past the limit. With VST 2's limit of
    // 24, the 200 characters come back as 23, the terminator sits at index 23 and index 24 still
    // holds 'x'.
    char text[kVstMaxProgNameLen + 16];
    std::memset(text, 'x', sizeof text);
    plugin.dispatch(effGetProgramName, 0, 0, text);
    EXPECT_EQ(std::strlen(text), static_cast<std::size_t>(kVstMaxProgNameLen - 1));
    EXPECT_EQ(text[kVstMaxProgNameLen], 'x');
    report("state", "long-name checks", 1);
}

}  // namespace
