// Parameter names, labels, display texts and storage as a host sees them.
#include <cmath>
#include <cstring>
#include <limits>

#include "model/factory_programs.h"
#include "model/parameters.h"
#include "tests/host/plugin_fixture.h"

namespace {

using ParameterTest = PluginTest;

TEST_F(ParameterTest, NamesLabelsAndDisplaysAfterConstruction) {
    struct Row {
        const char* name;
        const char* label;
        const char* display;
    };
    // In index order, so a row's position is its parameter number. The displays belong to program
    // 0: Gain1 shows 0.000000 although its stored value is 0.5, because the text gives the scaled
    // gain.
    const Row rows[kNumParams] = {
        {"Bypass", "switch", "0.000000"},
        {"Monomode", "switch", "0.000000"},
        {"Dry", "amount", "1.000000"},
        {"Emp", "amount", "0.000000"},
        {"Empmode", "switch", "0.000000"},
        {"Highpass", "amount", "0.000000"},
        {"Outvol", "amount", "0.000000"},
        {"Drivemod", "switch", "0.000000"},
        {"Reserve1", "TBA", "0.000000"},
        {"Reserve2", "TBA", "0.000000"},
        {"Flip", "switch", "0.000000"},
        {"Bypass1", "switch", "0.000000"},
        {"Solo1", "switch", "0.000000"},
        {"Emp1", "amount", "0.000000"},
        {"Empmode1", "switch", "0.000000"},
        {"Gain1", "amount", "0.000000"},
        {"Freq1", "Hz", "220"},
        {"Dyn1", "amount", "0.000000"},
        {"Bypass2", "switch", "0.000000"},
        {"Solo2", "switch", "0.000000"},
        {"Emp2", "amount", "0.000000"},
        {"Empmode2", "switch", "0.000000"},
        {"Gain2", "amount", "0.000000"},
        {"Freq2", "Hz", "2500"},
        {"Dyn2", "amount", "0.000000"},
    };
    PluginInstance plugin(pluginLibrary());
    for (int i = 0; i < kNumParams; ++i) {
        EXPECT_EQ(plugin.parameterName(i), rows[i].name) << i;
        EXPECT_EQ(plugin.parameterLabel(i), rows[i].label) << i;
        EXPECT_EQ(plugin.parameterDisplay(i), rows[i].display) << i;
        EXPECT_EQ(plugin.getParameter(i), kFactoryPrograms[0].values[i]) << i;
    }
}

// The texts show scaled values. Gain1 runs from -1 to 1, so 0.375 gives 2 * 0.375 - 1 = -0.25;
// Gain2 runs from -4 to 4. The frequencies fit a square law: 0.5 squared times 10000 is 2500 for
// Freq2, and 0.2 squared times 5512 is 220.48, shown as 220, for Freq1.
TEST_F(ParameterTest, DisplayTexts) {
    struct Case {
        int index;
        float value;
        const char* display;
    };
    // Texts are cut at eight characters and not rounded: 0.78f is slightly below 0.78 and shows as
    // 0.779999. A minus sign takes one of the eight places, which leaves -0.25000 with five
    // decimals.
    const Case cases[] = {
        {kEmp, 0.5f, "0.500000"},   {kEmp, 0.78f, "0.779999"},    {kGain1, 0.375f, "-0.25000"},
        {kGain1, 0.0f, "-1.00000"}, {kGain1, 1.0f, "1.000000"},   {kGain2, 0.0f, "-4.00000"},
        {kGain2, 1.0f, "4.000000"}, {kFreq1, 0.2f, "220"},        {kFreq1, 1.0f, "5512"},
        {kFreq1, 0.0f, "0"},        {kFreq2, 0.5f, "2500"},       {kFreq2, 1.0f, "10000"},
        {kDry, 1.5f, "1.500000"},   {kBypass, -0.5f, "-0.50000"}, {kDyn1, 0.999f, "0.999000"},
    };
    PluginInstance plugin(pluginLibrary());
    for (const Case& c : cases) {
        plugin.setParameter(c.index, c.value);
        EXPECT_EQ(plugin.parameterDisplay(c.index), c.display) << c.index << " = " << c.value;
    }
}

TEST_F(ParameterTest, ValuesAreStoredUnclampedAndOutOfRangeIndicesStoreNothing) {
    PluginInstance plugin(pluginLibrary());
    plugin.setParameter(kDry, 1.5f);
    EXPECT_EQ(plugin.getParameter(kDry), 1.5f);
    plugin.setParameter(kReserve1, 0.25f);
    EXPECT_EQ(plugin.getParameter(kReserve1), 0.25f);
    plugin.setParameter(kFreq1, std::numeric_limits<float>::quiet_NaN());
    // NaN never compares equal, not even to itself, so a comparison with the written value would
    // fail.
    EXPECT_TRUE(std::isnan(plugin.getParameter(kFreq1)));

    // 25 is the first index past the end, and INT32_MIN catches a bounds check that handles only
    // small negative numbers.
    for (VstInt32 index : {25, -1, 1000, INT32_MIN}) {
        plugin.setParameter(index, 0.3f);
        EXPECT_EQ(plugin.getParameter(index), 0.0f);
        // The marker text shows that a refused request leaves the host's buffer alone, without
        // even writing an empty string.
        char text[32] = "untouched";
        EXPECT_EQ(plugin.dispatch(effGetParamName, index, 0, text), 0);
        EXPECT_STREQ(text, "untouched");
        plugin.dispatch(effGetParamLabel, index, 0, text);
        plugin.dispatch(effGetParamDisplay, index, 0, text);
        EXPECT_STREQ(text, "untouched");
    }
    // Looks for stray writes: apart from the three parameters set above, everything must still
    // hold its value from program 0.
    for (int i = 0; i < kNumParams; ++i) {
        if (i == kDry || i == kReserve1 || i == kFreq1) continue;
        EXPECT_EQ(plugin.getParameter(i), kFactoryPrograms[0].values[i]);
    }
}

// Each program keeps its own values. The 0.9 written in program 3 is out of sight in program 0,
// which still has 0.5, and is there again on return, so selecting a program does not reload its
// factory values.
TEST_F(ParameterTest, ParameterWritesGoIntoTheCurrentProgram) {
    PluginInstance plugin(pluginLibrary());
    plugin.setProgram(3);
    plugin.setParameter(kGain1, 0.9f);
    plugin.setProgram(0);
    EXPECT_EQ(plugin.getParameter(kGain1), 0.5f);
    plugin.setProgram(3);
    EXPECT_EQ(plugin.getParameter(kGain1), 0.9f);
}

// Only the length is fixed here, not the wording. Printed in full, 1e30 would need 31 digits
// before the decimal point, while 12345678 fills the eight places exactly. The scaled parameters
// are included because their values are computed before they are printed.
TEST_F(ParameterTest, HugeAndNonFiniteValuesDisplaySafely) {
    PluginInstance plugin(pluginLibrary());
    for (float v : {1e30f, -1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                    12345678.0f}) {
        for (int index : {kDry, kGain1, kGain2, kFreq1, kFreq2}) {
            plugin.setParameter(index, v);
            const std::string text = plugin.parameterDisplay(index);
            EXPECT_FALSE(text.empty());
            EXPECT_LE(text.size(), 8u) << text;
        }
    }
}

// What generic host controls cannot guess: which parameters are on/off switches and
// which pick one of three modes. The continuous ones keep the host's plain 0..1 control.
TEST_F(ParameterTest, PropertiesTellSwitchesAndModes) {
    enum Want { Plain, Switch, ThreeModes };
    // In index order, and not to be derived from the unit labels: Monomode is labelled "switch"
    // but has three modes, Outvol is labelled "amount" but is a switch, and Flip is labelled
    // "switch" but is left plain.
    const Want want[kNumParams] = {
        Switch, ThreeModes, Plain, Plain, ThreeModes, Plain,  Switch, Switch, Plain,      Plain, Plain, Switch, Switch,
        Plain,  ThreeModes, Plain, Plain, Plain,      Switch, Switch, Plain,  ThreeModes, Plain, Plain, Plain,
    };
    PluginInstance plugin(pluginLibrary());
    for (int i = 0; i < kNumParams; ++i) {
        // Adds the parameter's name to any failure inside the loop, where the index alone would
        // say little.
        SCOPED_TRACE(plugin.parameterName(i));
        VstParameterProperties p;
        // The fill also gives the checks for 0 and for empty strings their meaning: those fields
        // pass only if the plug-in wrote them.
        std::memset(&p, 0xab, sizeof p);  // hosts need not clear the record
        const VstIntPtr answer = plugin.dispatch(effGetParameterProperties, i, 0, &p);
        if (want[i] == Plain) {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(static_cast<unsigned char>(p.label[0]), 0xab) << "the record is left as it was";
            continue;
        }
        // Stops the test here on a refusal, since the label would then be filler bytes without a
        // terminator and could not be compared as a string.
        ASSERT_EQ(answer, 1);
        // The name the host already shows; never the unit label.
        EXPECT_STREQ(p.label, plugin.parameterName(i).c_str());
        EXPECT_STREQ(p.shortLabel, "");
        EXPECT_STREQ(p.categoryLabel, "");
        EXPECT_EQ(p.minInteger, 0);
        EXPECT_EQ(p.maxInteger, 0);
        EXPECT_EQ(p.displayIndex, 0);
        EXPECT_EQ(p.category, 0);
        if (want[i] == Switch) {
            // Compares the whole flags word, so any additional flag fails as well.
            EXPECT_EQ(p.flags, kVstParameterIsSwitch);
        } else {
            // 0, 0.5 and 1: the value range stays 0..1, each position its own mode.
            EXPECT_EQ(p.flags, kVstParameterUsesFloatStep);
            EXPECT_EQ(p.stepFloat, 0.5f);
            EXPECT_EQ(p.smallStepFloat, 0.5f);
            EXPECT_EQ(p.largeStepFloat, 0.5f);
        }
    }
    // Names, labels and display texts are what they were.
    EXPECT_EQ(plugin.parameterLabel(kMonomode), "switch");
    EXPECT_EQ(plugin.parameterDisplay(kEmpmode), "0.000000");

    for (VstInt32 index : {25, -1, INT32_MIN}) {
        // Zeroed this time, so flags still at 0 show that nothing was filled in for an index out
        // of range.
        VstParameterProperties p{};
        EXPECT_EQ(plugin.dispatch(effGetParameterProperties, index, 0, &p), 0);
        EXPECT_EQ(p.flags, 0);
    }
    // Bypass is a switch and would answer 1 with a record, so the null pointer alone accounts for
    // the 0.
    EXPECT_EQ(plugin.dispatch(effGetParameterProperties, kBypass, 0, nullptr), 0);
}

}  // namespace
