// Notifications from the effect: which views take a value, tint switching with its run
// states and pending flags, mode hiding, shade refresh, the Hz text and the program tags.
#include <cmath>
#include <cstdio>
#include <limits>

#include "editor_fixture.h"
#include "model/editor_tags.h"

namespace {

// The tint changes only when the dry value moves from one side of its threshold to the other, and
// the run state remembers the last side. Here None goes to Below at 0.05, to Above at 0.2 and back
// to Below at 0.1.
TEST_F(EditorTest, MasterTintSwitchesOncePerCrossing) {
    open();
    const float opened = control(rowTintMaster)->getValue();
    editor->setParameter(kDry, 0.05f);  // the first call only records the side
    EXPECT_EQ(control(rowTintMaster)->getValue(), opened);
    EXPECT_EQ(editor->getTintMasterRun(), TintRun::Below);
    EXPECT_FALSE(editor->isTintMasterPending());

    editor->setParameter(kDry, 0.2f);
    EXPECT_EQ(control(rowTintMaster)->getValue(), 1.0f);
    EXPECT_TRUE(editor->isTintMasterPending());
    EXPECT_EQ(editor->getTintMasterRun(), TintRun::Above);

    control(rowTintMaster)->setValue(0.25f);  // a marker: further calls above must not touch it
    editor->setParameter(kDry, 0.3f);
    editor->setParameter(kDry, 0.3f);
    EXPECT_EQ(control(rowTintMaster)->getValue(), 0.25f);

    editor->setParameter(kDry, 0.1f);  // at the threshold counts as below
    EXPECT_EQ(control(rowTintMaster)->getValue(), 0.0f);
    EXPECT_EQ(editor->getTintMasterRun(), TintRun::Below);
    EXPECT_EQ(control(rowKnobDry)->getValue(), 0.1f);
}

// The band tints follow the same rule with their threshold at 0.5. The 0.7 call only records
// Above, so 0.5 is the crossing that writes 0 and sets the pending flag.
TEST_F(EditorTest, BandTintsSwitchAtTheirThreshold) {
    open();
    editor->setParameter(kGain1, 0.7f);
    EXPECT_EQ(editor->getTintBand1Run(), TintRun::Above);
    editor->setParameter(kGain1, 0.5f);  // at the threshold: off
    EXPECT_EQ(control(rowTintBand1)->getValue(), 0.0f);
    EXPECT_TRUE(editor->isTintBand1Pending());
    editor->setParameter(kGain1, std::numeric_limits<float>::quiet_NaN());  // NaN counts as below
    EXPECT_EQ(editor->getTintBand1Run(), TintRun::Below);

    // This call puts band 2 on record as Below, without which 0.9 would be a first call and leave
    // the tint alone.
    editor->setParameter(kGain2, 0.2f);
    editor->setParameter(kGain2, 0.9f);
    EXPECT_EQ(control(rowTintBand2)->getValue(), 1.0f);
    EXPECT_TRUE(editor->isTintBand2Pending());
    EXPECT_EQ(control(rowKnobGain2)->getValue(), 0.9f);
    EXPECT_EQ(control(rowPointerGain2)->getValue(), 0.9f);
    // The input 0.9 shows as (0.9 − 0.5) × 2 = 0.8. The arithmetic is not exact in binary, hence
    // the comparison with float tolerance.
    EXPECT_FLOAT_EQ(control(rowDisplayGain2)->getValue(), 0.8f);  // factor 2 for both bands
}

// The run state belongs to the editor and outlasts its window, so a crossing is still noticed when
// the values on its two sides arrive in different openings.
TEST_F(EditorTest, RunStatesCarryOverAndClosedCallsAreIgnored) {
    open();
    editor->setParameter(kGain1, 0.2f);
    editor->close();
    editor->setParameter(kGain1, 0.9f);  // closed: not even the run state changes
    EXPECT_EQ(editor->getTintBand1Run(), TintRun::Below);
    EXPECT_FALSE(editor->isTintBand1Pending());
    open();
    // Below is still on record from the first opening, so this first call of the second one
    // already crosses and writes 1.
    editor->setParameter(kGain1, 0.9f);
    EXPECT_EQ(control(rowTintBand1)->getValue(), 1.0f);
}

// Mode 0 hides the emphasis knob and takes the mouse from it; 0.334 and 0.668 show it.
TEST_F(EditorTest, ModeHidesAndShowsTheEmphasisKnob) {
    open();
    auto* knob = viewAs<CMouseKnob>(rowKnobEmp);
    editor->setParameter(kEmpmode, 0.334f);
    EXPECT_EQ(control(rowSelectEmpmode)->getValue(), 0.334f);
    EXPECT_FALSE(knob->isHidden());
    EXPECT_TRUE(knob->getMouseEnabled());
    // Clearing the flag by hand means that the dirty state seen below can only come from the next
    // call.
    knob->setDirty(false);
    editor->setParameter(kEmpmode, 0.668f);  // no change, still marked dirty again
    EXPECT_TRUE(knob->isDirty());
    editor->setParameter(kEmpmode, 0.0f);
    EXPECT_TRUE(knob->isHidden());
    EXPECT_FALSE(knob->getMouseEnabled());

    editor->setParameter(kEmpmode1, 0.5f);
    EXPECT_FALSE(viewAs<CMouseKnob>(rowKnobEmp1)->isHidden());
    editor->setParameter(kEmpmode2, 1.0f);
    EXPECT_FALSE(viewAs<CMouseKnob>(rowKnobEmp2)->isHidden());
    editor->setParameter(kEmp2, 0.3f);
    EXPECT_EQ(control(rowKnobEmp2)->getValue(), 0.3f);
}

// Each option parameter ticks its own menu entry at 1 and clears it at 0. NaN ticks too, which a
// test such as value > 0 would get wrong; the 0 before it ensures that the tick comes from the NaN
// call.
TEST_F(EditorTest, OptionMarksFollowTheirParameters) {
    open();
    auto* menu = viewAs<COptionMenu>(rowMenuOptions);
    const std::pair<int, int> marks[] = {{kDrivemod, 2}, {kOutvol, 3}, {kHighpass, 4}};
    for (auto [index, entry] : marks) {
        editor->setParameter(index, 1.0f);
        EXPECT_TRUE(menu->isCheckEntry(entry)) << entry;
        editor->setParameter(index, 0.0f);
        EXPECT_FALSE(menu->isCheckEntry(entry)) << entry;
        editor->setParameter(index, std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE(menu->isCheckEntry(entry)) << entry;
    }
}

// One row of the shade table: solos and bypasses go in, and the last three fields are the expected
// shades. In the third row Solo1 = 1 and Bypass2 = 1 give master 1, band 1 at 0 and band 2 at 1.
struct ShadeCase {
    float bypass, solo1, solo2, bypass1, bypass2;
    float master, band1, band2;
};

TEST_F(EditorTest, ShadesFollowSolosAndBypasses) {
    const ShadeCase cases[] = {
        {0, 0.5f, 0, 0.25f, 0.75f, 1, 0.25f, 0.75f},  // Solo1 not exactly 1: only the master counts it
        {0, 1, 1, 0, 0, 1, 0, 0},
        {0, 1, 0, 0, 1, 1, 0, 1},
        {0, 0, 1, 1, 0, 1, 1, 0},
        {0, 0, 0, 1, 0, 0, 1, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},
    };
    open();
    const int shades[6] = {rowShadeMaster, rowShadeBand1, rowShadeBand2, rowWashMaster, rowWashBand1, rowWashBand2};
    for (const ShadeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.solo1) + " " + std::to_string(c.solo2));
        effect->setParameter(kBypass1, c.bypass1);
        effect->setParameter(kBypass2, c.bypass2);
        effect->setParameter(kSolo2, c.solo2);
        effect->setParameter(kSolo1, c.solo1);
        EXPECT_EQ(editor->getMasterInactive(), c.master);
        EXPECT_EQ(editor->getBand1Inactive(), c.band1);
        EXPECT_EQ(editor->getBand2Inactive(), c.band2);
        const float want[6] = {c.master, c.band1, c.band2, c.master, c.band1, c.band2};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(control(shades[i])->getValue(), want[i]) << i;

        // Bypass at exactly 1 shades everything; back at 0 the computed values return.
        effect->setParameter(kBypass, 1.0f);
        for (int row : shades) EXPECT_EQ(control(row)->getValue(), 1.0f);
        // The stored value stays as computed while the views show 1, which is what lets them
        // return once the bypass is back at 0.
        EXPECT_EQ(editor->getBand1Inactive(), c.band1);
        effect->setParameter(kBypass, 0.0f);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(control(shades[i])->getValue(), want[i]) << i;
    }
    EXPECT_EQ(control(rowButtonSolo1)->getValue(), 0.0f);
    EXPECT_EQ(control(rowButtonBypass)->getValue(), 0.0f);
}

TEST_F(EditorTest, FrequencyDisplaysShowWholeHertz) {
    open();
    // The text cuts the fraction off: 2700.88 shows as 2700, where rounding would give 2701.
    editor->setParameter(kFreq1, 0.7f);
    EXPECT_NEAR(control(rowDisplayFreq1)->getValue(), 2700.88f, 0.01f);
    EXPECT_EQ(displayText(rowDisplayFreq1), "2700 Hz");
    EXPECT_EQ(control(rowKnobFreq1)->getValue(), 0.7f);
    editor->setParameter(kFreq2, 0.3f);
    EXPECT_GT(control(rowDisplayFreq2)->getValue(), 900.0f);
    EXPECT_EQ(displayText(rowDisplayFreq2), "900 Hz");

    char text[256];
    // The cut goes towards zero, so −3.9 gives −3. NaN and values beyond int have no defined
    // conversion in C++, so they get fixed results: 0 and the largest int.
    const std::pair<float, const char*> texts[] = {
        {1378.1f, "1378 Hz"},     {10000.0f, "10000 Hz"},
        {-3.9f, "-3 Hz"},         {std::numeric_limits<float>::quiet_NaN(), "0 Hz"},
        {1e30f, "2147483647 Hz"},
    };
    for (auto [value, want] : texts) {
        GUIEditor::convertHz(value, text);
        EXPECT_STREQ(text, want);
    }
}

TEST_F(EditorTest, ProgramTagsSelectAndRenameMenuEntries) {
    open();
    auto* menu = viewAs<COptionMenu>(rowMenuPrograms);
    effect->setProgram(3);
    EXPECT_EQ(menu->getCurrent(), 3);
    char newName[32] = "My drive";
    effect->setProgramName(newName);  // sends tag 31 for program 3
    char text[COptionMenu::kEntrySize];
    ASSERT_TRUE(menu->getEntry(3, text));
    EXPECT_STREQ(text, "My drive");
    EXPECT_EQ(menu->getCurrent(), 3);
    // Names are plain entries whatever they begin with, and stay current.
    for (const char* odd : {"-", "-Tape warm"}) {
        std::snprintf(newName, sizeof newName, "%s", odd);
        effect->setProgramName(newName);
        EXPECT_FALSE(menu->isSeparator(3) || menu->isTitle(3)) << odd;
        // getCurrent also fills the buffer with the current entry's text, which the next check
        // reads.
        EXPECT_EQ(menu->getCurrent(text), 3) << odd;
        EXPECT_STREQ(text, odd);
    }
    // A NaN or huge program number selects nothing new.
    editor->setParameter(kTagProgramChanged, std::numeric_limits<float>::quiet_NaN());
    // 1e20 does not fit an int, so it must be turned away before any conversion; entry 3 stays
    // selected.
    editor->setParameter(kTagProgramChanged, 1e20f);
    EXPECT_EQ(menu->getCurrent(), 3);
}

TEST_F(EditorTest, IndicesWithoutViewsChangeNothing) {
    open();
    auto values = [this] {
        std::vector<float> v;
        for (int row = 1; row <= 41; ++row) v.push_back(control(row)->getValue());
        return v;
    };
    const std::vector<float> before = values();
    // Indices that have no view, −1 and 100 among them, must leave all 41 values as they were. The
    // state None below shows that the dry tint was not even given a side.
    for (int index : {8, 9, 25, 26, 27, 28, 29, 32, 100, -1}) editor->setParameter(index, 0.77f);
    EXPECT_EQ(values(), before);
    EXPECT_EQ(editor->getTintMasterRun(), TintRun::None);
}

TEST_F(EditorTest, EveryParameterReachesItsViews) {
    open();
    const std::pair<int, int> rows[] = {
        {kBypass, rowButtonBypass},
        {kMonomode, rowSelectMonomode},
        {kDry, rowKnobDry},
        {kEmp, rowKnobEmp},
        {kFlip, rowButtonFlip},
        {kBypass1, rowButtonBypass1},
        {kSolo1, rowButtonSolo1},
        {kEmp1, rowKnobEmp1},
        {kEmpmode1, rowSelectEmpmode1},
        {kGain1, rowKnobGain1},
        {kGain1, rowPointerGain1},
        {kFreq1, rowKnobFreq1},
        {kDyn1, rowKnobDyn1},
        {kBypass2, rowButtonBypass2},
        {kSolo2, rowButtonSolo2},
        {kEmpmode2, rowSelectEmpmode2},
        {kDyn2, rowKnobDyn2},
        {kFreq2, rowKnobFreq2},
    };
    for (auto [index, row] : rows) {
        // Starting from 0 makes 1.5 a real change in each round, also for Gain1, which is listed
        // twice because it feeds a knob and a pointer.
        editor->setParameter(index, 0.0f);
        editor->setParameter(index, 1.5f);  // never clamped
        EXPECT_EQ(control(row)->getValue(), 1.5f) << index;
    }
}

}  // namespace
