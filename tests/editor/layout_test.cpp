// What open builds: the 41 views of the face in drawing order, the detached help panel,
// and the values the views take from the effect.
#include <cmath>

#include "controls/clabel.h"
#include "editor_fixture.h"
#include "model/factory_programs.h"

namespace {

struct Row {
    const char* type;
    std::int32_t tag;
    CRect rect;
    bool mouse;
};

// Class, tag, rectangle and mouse handling of every row, in drawing order.
const Row kFace[41] = {
    {"CMovieBitmap", 2, CRect(272, 9, 360, 152), false},
    {"CMovieBitmap", 15, CRect(49, 9, 272, 96), false},
    {"CMovieBitmap", 22, CRect(49, 97, 272, 184), false},
    {"CMovieBitmap", 2, CRect(272, 9, 360, 152), false},
    {"CMovieBitmap", 15, CRect(49, 9, 272, 96), false},
    {"CMovieBitmap", 22, CRect(49, 97, 272, 184), false},
    {"CParamDisplay", 0, CRect(183, 85, 227, 95), true},
    {"CParamDisplay", 0, CRect(183, 173, 227, 183), true},
    {"COptionMenu", 30, CRect(277, 156, 352, 167), true},
    {"COptionMenu", 32, CRect(277, 169, 352, 180), true},
    {"CMovieBitmap", 56, CRect(347, 159, 353, 165), false},
    {"CMovieBitmap", 56, CRect(347, 172, 353, 178), false},
    {"CParamDisplay", 0, CRect(129, 85, 159, 95), true},
    {"CParamDisplay", 0, CRect(129, 173, 159, 183), true},
    {"CMouseKnob", 15, CRect(116, 16, 172, 72), true},
    {"CMouseKnob", 22, CRect(116, 104, 172, 160), true},
    {"CMovieBitmap", 15, CRect(119, 20, 167, 68), false},
    {"CMovieBitmap", 22, CRect(119, 108, 167, 156), false},
    {"CMouseKnob", 2, CRect(288, 36, 348, 96), true},
    {"CMouseKnob", 17, CRect(236, 40, 269, 80), true},
    {"CMouseKnob", 24, CRect(236, 128, 269, 168), true},
    {"CMouseKnob", 3, CRect(300, 107, 333, 147), false},   // Empmode 0 in program 0
    {"CMouseKnob", 13, CRect(80, 40, 113, 80), false},     // Empmode1 0
    {"CMouseKnob", 20, CRect(80, 128, 113, 168), false},   // Empmode2 0
    {"CSelectButton", 4, CRect(300, 141, 332, 154), true},
    {"CSelectButton", 14, CRect(63, 74, 129, 87), true},
    {"CSelectButton", 21, CRect(63, 162, 129, 175), true},
    {"CMouseKnob", 16, CRect(179, 20, 227, 68), true},
    {"CMouseKnob", 23, CRect(179, 108, 227, 156), true},
    {"COnOffButton", 0, CRect(273, 25, 306, 40), true},
    {"CSelectButton", 1, CRect(297, 92, 335, 105), true},
    {"COnOffButton", 10, CRect(49, 57, 83, 72), true},
    {"COnOffButton", 11, CRect(49, 25, 82, 40), true},
    {"COnOffButton", 18, CRect(49, 113, 82, 128), true},
    {"COnOffButton", 12, CRect(49, 41, 85, 56), true},
    {"COnOffButton", 19, CRect(49, 129, 85, 144), true},
    {"CMovieBitmap", 0, CRect(273, 9, 360, 185), false},
    {"CMovieBitmap", 12, CRect(49, 9, 272, 96), false},
    {"CMovieBitmap", 19, CRect(49, 97, 272, 184), false},
    {"CSimpleButton", 26, CRect(19, 6, 37, 24), true},
    {"CSimpleButton", 27, CRect(12, 0, 393, 284), false},
};

// The type must be the row's own class, not only one of its bases.
bool isExactly(const CView* v, const char* type) {
    if (!v->isTypeOf(type)) return false;
    for (const char* other : {"CMovieBitmap", "CParamDisplay", "COptionMenu", "CMouseKnob", "CSelectButton",
                              "COnOffButton", "CSimpleButton", "CLabel"})
        if (std::string(other) != type && v->isTypeOf(other) &&
            !(std::string(type) == "COptionMenu" && std::string(other) == "CParamDisplay"))
            return false;
    return true;
}

TEST_F(EditorTest, RectangleBeforeOpeningIsTheBackgroundSize) {
    ERect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 273);
    EXPECT_EQ(rect->right, 409);
    EXPECT_EQ(effect->getAeffect()->flags, 17);
    EXPECT_STREQ(editor->getProgramNameCopy(0), "Default");
    EXPECT_STREQ(editor->getProgramNameCopy(8), kFactoryPrograms[8].name);
}

TEST_F(EditorTest, OpenBuildsTheFaceInDrawingOrder) {
    open();
    EXPECT_TRUE(editor->isOpen());
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 409, 273));
    for (int row = 1; row <= 41; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const Row& want = kFace[row - 1];
        CView* v = view(row);
        EXPECT_TRUE(isExactly(v, want.type)) << want.type;
        EXPECT_EQ(control(row)->getTag(), want.tag);
        EXPECT_EQ(v->getViewSize(), want.rect);
        EXPECT_EQ(v->getMouseEnabled(), want.mouse);
        EXPECT_EQ(static_cast<CControl*>(v)->getListener(), std::string(want.type) == "CParamDisplay" ? nullptr : editor);
    }
    // The help panel and the manual link wait detached.
    CViewContainer* panel = editor->getHelpPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isAttached());
    EXPECT_FALSE(editor->getManualButton()->isAttached());
    EXPECT_EQ(panel->getViewSize(), CRect(48, 9, 409, 273));
    EXPECT_FALSE(panel->getMouseEnabled());
    ASSERT_EQ(panel->getNbViews(), 5);
    EXPECT_TRUE(panel->getView(0)->isTypeOf("CSimpleButton"));
    EXPECT_EQ(static_cast<CControl*>(panel->getView(0))->getTag(), 28);
    EXPECT_EQ(panel->getView(0)->getViewSize(), CRect(0, 0, 361, 264));
    EXPECT_FALSE(panel->getView(0)->getMouseEnabled());
    const char* texts[4] = {"Quorvane VST Plugin", nullptr, nullptr, "Brisemont"};
    for (int i = 0; i < 4; ++i) {
        auto* label = static_cast<CLabel*>(panel->getView(i + 1));
        EXPECT_EQ(label->getViewSize(), CRect(231, 190 + 13 * i, 416, 202 + 13 * i));
        EXPECT_EQ(label->getFontColor(), (CColor{248, 243, 239, 255}));
        if (texts[i]) {
            EXPECT_STREQ(label->getText(), texts[i]);
        }
    }
    const std::string subtitle = static_cast<CLabel*>(panel->getView(2))->getText();
    EXPECT_EQ(subtitle.substr(subtitle.size() - 5), "1.5.7");
    EXPECT_NE(std::string(static_cast<CLabel*>(panel->getView(3))->getText()).find("2007"), std::string::npos);
    // The author line names the maker; the notice above it does not name it again.
    EXPECT_EQ(std::string(static_cast<CLabel*>(panel->getView(3))->getText()).find("Brisemont"), std::string::npos);
    EXPECT_EQ(editor->getManualButton()->getViewSize(), CRect(271, 182, 409, 255));
    EXPECT_EQ(editor->getManualButton()->getTag(), 29);
}

TEST_F(EditorTest, DisplaysAndMenusTakeTheTextSettings) {
    open();
    for (int row : {rowDisplayFreq1, rowDisplayFreq2, rowDisplayGain1, rowDisplayGain2, rowMenuPrograms, rowMenuOptions}) {
        SCOPED_TRACE("row " + std::to_string(row));
        auto* d = viewAs<CParamDisplay>(row);
        EXPECT_EQ(d->getFont(), kNormalFontVerySmall);
        EXPECT_EQ(d->getFontColor(), (CColor{248, 243, 239, 255}));
        const bool menu = row == rowMenuPrograms || row == rowMenuOptions;
        EXPECT_EQ(d->getHoriAlign(), menu ? kLeftText : kCenterText);
        if (!menu) {
            EXPECT_EQ(d->getBackColor(), kBlackCColor);
        }
    }
    EXPECT_EQ(viewAs<CParamDisplay>(rowDisplayFreq1)->getStringConvert(), &GUIEditor::convertHz);
    EXPECT_EQ(viewAs<CParamDisplay>(rowDisplayGain1)->getStringConvert(), nullptr);
    EXPECT_EQ(viewAs<COptionMenu>(rowMenuPrograms)->getStyle(), 0x4400);
    EXPECT_EQ(viewAs<COptionMenu>(rowMenuOptions)->getStyle(), 0x4401);
    EXPECT_EQ(control(rowKnobDry)->getDefaultValue(), 1.0f);
    EXPECT_EQ(control(rowKnobDyn1)->getDefaultValue(), 0.0f);
    EXPECT_EQ(control(rowKnobGain1)->getDefaultValue(), 0.5f);
    EXPECT_EQ(control(rowKnobFreq2)->getDefaultValue(), 0.5f);
    EXPECT_EQ(viewAs<CSelectButton>(rowSelectMonomode)->getStateCount(), 3);
    EXPECT_EQ(overlayFrame(rowMarkerPrograms), 1);
    EXPECT_EQ(overlayFrame(rowMarkerOptions), 1);
}

struct OverlayCase {
    int index;
    float value;
    int row;
    int frame;
};

TEST_F(EditorTest, TintOverlaysOpenFromTheParameterValues) {
    const OverlayCase cases[] = {
        {kDry, 0.0f, rowTintMaster, 0},    {kDry, 0.01f, rowTintMaster, 1},  {kGain1, 0.5f, rowTintBand1, 0},
        {kGain1, 0.504f, rowTintBand1, 0}, {kGain1, 0.51f, rowTintBand1, 1}, {kGain2, 0.51f, rowTintBand2, 1},
        {kGain2, 0.5f, rowTintBand2, 0},
    };
    for (const OverlayCase& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.index) + " = " + std::to_string(c.value));
        effect->setParameter(c.index, c.value);
        open();
        EXPECT_EQ(overlayFrame(c.row), c.frame);
        editor->close();
    }
}

struct TextCase {
    int index;
    float value;
    int row;
    const char* text;
};

TEST_F(EditorTest, DisplaysOpenWithTheirTexts) {
    const TextCase cases[] = {
        {kFreq1, 1.0f, rowDisplayFreq1, "5512 Hz"}, {kFreq2, 0.5f, rowDisplayFreq2, "2500 Hz"},
        {kGain1, 0.0f, rowDisplayGain1, "-1.00"},   {kGain1, 0.5f, rowDisplayGain1, "0.00"},
        {kGain1, 1.0f, rowDisplayGain1, "1.00"},    {kGain2, 0.0f, rowDisplayGain2, "-1.00"},
        {kGain2, 0.5f, rowDisplayGain2, "0.00"},    {kGain2, 1.0f, rowDisplayGain2, "1.00"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        effect->setParameter(c.index, c.value);
        open();
        EXPECT_EQ(displayText(c.row), c.text);
        editor->close();
    }
}

TEST_F(EditorTest, OptionsMenuOpensWithItsMarksAndShowsTheDriveMode) {
    effect->setParameter(kDrivemod, 1.0f);
    effect->setParameter(kOutvol, 0.0f);
    effect->setParameter(kHighpass, 1.0f);
    open();
    auto* menu = viewAs<COptionMenu>(rowMenuOptions);
    ASSERT_EQ(menu->getNbEntries(), 5);
    const char* entries[5] = {"-TOptions", "-", "Alt. Drive Mode", "-6dB Output", "Hi-pass 100Hz"};
    char text[COptionMenu::kEntrySize];
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(menu->getEntry(i, text));
        EXPECT_STREQ(text, entries[i]);
    }
    EXPECT_TRUE(menu->isCheckEntry(2));
    EXPECT_FALSE(menu->isCheckEntry(3));
    EXPECT_TRUE(menu->isCheckEntry(4));
    EXPECT_EQ(menu->getCurrent(text, true), 2);
    EXPECT_STREQ(text, "Alt. Drive Mode");
}

TEST_F(EditorTest, ProgramsMenuListsTheFactoryNamesAndTheCurrentProgram) {
    effect->setProgram(5);
    open();
    auto* menu = viewAs<COptionMenu>(rowMenuPrograms);
    ASSERT_EQ(menu->getNbEntries(), 9);
    char text[COptionMenu::kEntrySize];
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(menu->getEntry(i, text));
        EXPECT_STREQ(text, kFactoryPrograms[i].name);
    }
    EXPECT_EQ(menu->getCurrent(text, true), 5);
    EXPECT_STREQ(text, kFactoryPrograms[5].name);
}

TEST_F(EditorTest, EmphasisKnobsOpenHiddenWhileTheirModeIsOff) {
    effect->setParameter(kEmpmode1, 0.0f);
    effect->setParameter(kEmpmode, 0.5f);
    effect->setParameter(kEmpmode2, 0.334f);
    open();
    auto* emp1 = viewAs<CMouseKnob>(rowKnobEmp1);
    EXPECT_TRUE(emp1->isHidden());
    EXPECT_FALSE(emp1->getMouseEnabled());
    for (int row : {rowKnobEmp, rowKnobEmp2}) {
        EXPECT_FALSE(viewAs<CMouseKnob>(row)->isHidden());
        EXPECT_TRUE(viewAs<CMouseKnob>(row)->getMouseEnabled());
    }
}

TEST_F(EditorTest, ShadesOpenFromBypassAndSolos) {
    const int shades[6] = {rowShadeMaster, rowShadeBand1, rowShadeBand2, rowWashMaster, rowWashBand1, rowWashBand2};
    open();
    for (int row : shades) EXPECT_EQ(overlayFrame(row), 0) << row;
    editor->close();

    effect->setParameter(kBypass, 1.0f);
    open();
    for (int row : shades) EXPECT_EQ(overlayFrame(row), 1) << row;
}

TEST_F(EditorTest, OtherViewsTakeTheParameterValues) {
    effect->setProgram(3);
    open();
    const std::pair<int, int> rows[] = {
        {rowKnobGain1, kGain1},   {rowKnobGain2, kGain2},       {rowPointerGain1, kGain1},
        {rowPointerGain2, kGain2}, {rowKnobDry, kDry},          {rowKnobDyn1, kDyn1},
        {rowKnobDyn2, kDyn2},     {rowKnobEmp, kEmp},           {rowKnobEmp1, kEmp1},
        {rowKnobEmp2, kEmp2},     {rowSelectEmpmode, kEmpmode}, {rowSelectEmpmode1, kEmpmode1},
        {rowSelectEmpmode2, kEmpmode2}, {rowKnobFreq1, kFreq1}, {rowKnobFreq2, kFreq2},
        {rowButtonBypass, kBypass}, {rowSelectMonomode, kMonomode}, {rowButtonFlip, kFlip},
        {rowButtonBypass1, kBypass1}, {rowButtonBypass2, kBypass2}, {rowButtonSolo1, kSolo1},
        {rowButtonSolo2, kSolo2},
    };
    for (auto [row, index] : rows) EXPECT_EQ(control(row)->getValue(), effect->getParameter(index)) << row;
    EXPECT_EQ(control(rowButtonHelp)->getValue(), 0.0f);
}

}  // namespace
