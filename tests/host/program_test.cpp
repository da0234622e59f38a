// The program bank as a host sees it.
#include <cstring>
#include <string>

#include "model/factory_programs.h"
#include "tests/host/plugin_fixture.h"

namespace {

using ProgramTest = PluginTest;

// Indexed by program number, so the order matters. If kNumPrograms grew past these nine names, the
// extra entries would be null and comparing a string with them would be undefined.
const char* const kNames[kNumPrograms] = {"Default", "Push it good",  "Break on thru", "Punch out",  "Big transient",
                                          "Enhance", "General drive", "Broken nasty",  "Break force"};

TEST_F(ProgramTest, FactoryBankAfterConstruction) {
    PluginInstance plugin(pluginLibrary());
    EXPECT_EQ(plugin.program(), 0);
    EXPECT_EQ(plugin.programName(), "Default");
    for (int n = 0; n < kNumPrograms; ++n) EXPECT_EQ(plugin.programNameIndexed(n), kNames[n]);
    // The filler text shows that a refused index writes nothing. Index 9 is the first past the
    // end, -1 lies below the range and 100 far above it.
    char text[64] = "untouched";
    for (VstInt32 index : {9, -1, 100}) {
        EXPECT_EQ(plugin.dispatch(effGetProgramNameIndexed, index, 0, text), 0);
        EXPECT_STREQ(text, "untouched");
    }
}

TEST_F(ProgramTest, EachProgramLoadsItsFactoryValues) {
    PluginInstance plugin(pluginLibrary());
    // Counts down so that the first selection, 8, differs from program 0, which is current after
    // construction. Program 0 is then loaded over other programs' values rather than found already
    // in place.
    for (int n = kNumPrograms - 1; n >= 0; --n) {
        plugin.setProgram(n);
        EXPECT_EQ(plugin.program(), n);
        EXPECT_EQ(plugin.programName(), kNames[n]);
        for (int i = 0; i < kNumParams; ++i)
            EXPECT_EQ(plugin.getParameter(i), kFactoryPrograms[n].values[i]) << n << "/" << i;
    }
    // Literal numbers check the table itself, which the loop above only compares with what the
    // plug-in returns.
    plugin.setProgram(3);
    EXPECT_EQ(plugin.getParameter(kReserve1), 1.0f);
    EXPECT_EQ(plugin.getParameter(kDyn2), 0.58f);
}

TEST_F(ProgramTest, SelectionAsksForOneDisplayRefreshAndNoAutomation) {
    PluginInstance plugin(pluginLibrary());
    // Drops the calls made during construction, so the counts below belong to the selection alone.
    plugin.clearCalls();
    plugin.setProgram(3);
    EXPECT_EQ(plugin.callsWithOpcode(audioMasterUpdateDisplay).size(), 1u);
    EXPECT_TRUE(plugin.callsWithOpcode(audioMasterAutomate).empty());
    plugin.clearCalls();
    plugin.setProgram(3);  // the current program again does everything again
    EXPECT_EQ(plugin.callsWithOpcode(audioMasterUpdateDisplay).size(), 1u);
}

TEST_F(ProgramTest, OutOfRangeSelectionDoesNothing) {
    PluginInstance plugin(pluginLibrary());
    plugin.setProgram(2);
    plugin.clearCalls();
    // The low 32 bits of 1 << 40 are zero, so an index narrowed before its range check would
    // select program 0 instead of leaving 2.
    for (VstIntPtr bad : {VstIntPtr{9}, VstIntPtr{-1}, VstIntPtr{1} << 40}) {
        plugin.dispatch(effSetProgram, 0, bad);
        EXPECT_EQ(plugin.program(), 2);
    }
    EXPECT_TRUE(plugin.calls().empty());
}

TEST_F(ProgramTest, RenamingTouchesOnlyTheCurrentProgram) {
    PluginInstance plugin(pluginLibrary());
    plugin.setProgram(5);
    plugin.clearCalls();
    plugin.setProgramName("My sound");
    EXPECT_TRUE(plugin.calls().empty());
    for (int n = 0; n < kNumPrograms; ++n) EXPECT_EQ(plugin.programNameIndexed(n), n == 5 ? "My sound" : kNames[n]);
    // Leaving and coming back shows that the name is kept with its program and that loading the
    // program does not restore the factory name.
    plugin.setProgram(0);
    plugin.setProgram(5);
    EXPECT_EQ(plugin.programName(), "My sound");
}

TEST_F(ProgramTest, LongNamesAreCutAndTerminated) {
    PluginInstance plugin(pluginLibrary());
    const std::string longName(400, 'x');
    plugin.setProgramName(longName);
    // The host's buffer holds the interface's limit, always terminated.
    char text[64];
    // With no zero byte in the filler, the terminator that ends the string must come from the
    // plug-in. The last check finds the byte just past the limit still '#', so the write stayed
    // within kVstMaxProgNameLen bytes.
    std::memset(text, '#', sizeof text);
    ASSERT_EQ(plugin.dispatch(effGetProgramName, 0, 0, text), 1);
    EXPECT_EQ(std::string(text), std::string(kVstMaxProgNameLen - 1, 'x'));
    std::memset(text, '#', sizeof text);
    plugin.dispatch(effGetProgramNameIndexed, 0, 0, text);
    EXPECT_EQ(std::string(text), std::string(kVstMaxProgNameLen - 1, 'x'));
    EXPECT_EQ(text[kVstMaxProgNameLen], '#');
}

}  // namespace
