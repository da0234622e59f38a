// What open builds: the 41 views of the face in drawing order, the detached help panel,
// and the values the views take from the effect.
#include <cmath>

#include "controls/clabel.h"
#include "editor/bitmap_manager.h"
#include "editor_fixture.h"
#include "gui/cbitmap.h"
#include "model/face_layout.h"
#include "model/factory_programs.h"

namespace {

// Gives the class name that isTypeOf is asked about for each kind in the layout table. The switch
// has no default, so the empty string is returned only for a value that matches none of the cases.
// A new ViewKind needs a case here before OpenBuildsTheFaceInDrawingOrder can check its rows.
const char* className(ViewKind kind) {
    switch (kind) {
        case ViewKind::MovieBitmap: return "CMovieBitmap";
        case ViewKind::OnOffButton: return "COnOffButton";
        case ViewKind::SelectButton: return "CSelectButton";
        case ViewKind::SimpleButton: return "CSimpleButton";
        case ViewKind::MouseKnob: return "CMouseKnob";
        case ViewKind::ParamDisplay: return "CParamDisplay";
        case ViewKind::OptionMenu: return "COptionMenu";
        case ViewKind::Label: return "CLabel";
        case ViewKind::Container: return "CViewContainer";
    }
    return "";
}

// Turns a rectangle of the layout table into the type the views report, so that the two can be
// compared directly.
CRect toCRect(const FaceRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

// The type must be the row's own class, not only one of its bases.
bool isExactly(const CView* v, const char* type) {
    // isTypeOf also answers yes for base classes, so this first check alone would accept a
    // COptionMenu where a plain CParamDisplay is wanted.
    if (!v->isTypeOf(type)) return false;
    // A view that also answers to another listed name is of a different class than asked for. With
    // type "CParamDisplay", an option menu passes the check above but matches "COptionMenu" here
    // and is refused. The reverse case is exempt, because a real option menu is a CParamDisplay
    // too. Any other listed class that derives from a listed one would need the same exemption.
    for (const char* other : {"CMovieBitmap", "CParamDisplay", "COptionMenu", "CMouseKnob", "CSelectButton",
                              "COnOffButton", "CSimpleButton", "CLabel"})
        if (std::string(other) != type && v->isTypeOf(other) &&
            !(std::string(type) == "COptionMenu" && std::string(other) == "CParamDisplay"))
            return false;
    return true;
}

// The images the layout was drawn for: each strip view is exactly one frame of its image.
TEST(FaceLayout, EveryStripViewIsOneFrameOfItsImage) {
    // No editor is opened in this test, so it takes the bitmap manager itself and gives it back at
    // the end.
    CBitmapManager* images = acquireBitmapManager();
    const CBitmap* background = images->getBitmap(bmpBackground);
    EXPECT_EQ(background->getWidth(), kFaceWidth);
    EXPECT_EQ(background->getHeight(), kFaceHeight);
    for (const FaceViewRow& layout : kFaceViews) {
        // A row with image 0 names no picture, so there is no strip to measure.
        if (layout.image == 0 || layout.image == bmpEmpty) continue;  // the empty image stretches
        SCOPED_TRACE("view " + std::to_string(static_cast<int>(layout.id)));
        const CBitmap* image = images->getBitmap(layout.image);
        // The remainder is checked on its own because the division below would hide leftover
        // lines: an image 100 high with 3 frames gives 33, and one line would go unnoticed.
        EXPECT_EQ(image->getHeight() % layout.frames, 0);
        EXPECT_EQ(layout.rect.width(), image->getWidth());
        EXPECT_EQ(layout.rect.height(), image->getHeight() / layout.frames);
    }
    // The catcher is the help picture grown by 20 pixels, moved 12 to the right; the panel
    // meets the window's right and bottom edges.
    const CBitmap* help = images->getBitmap(bmpHelpPicture);
    // The parentheses around the braced rectangle keep the macro from splitting it at its commas.
    EXPECT_EQ(faceRect(FaceView::buttonHelpClose),
              (FaceRect{12, 0, 12 + help->getWidth() + 20, help->getHeight() + 20}));
    EXPECT_EQ(faceRect(FaceView::helpPanel).right, kFaceWidth);
    EXPECT_EQ(faceRect(FaceView::helpPanel).bottom, kFaceHeight);
    releaseBitmapManager();
}

// The artwork draws the second band as the first one moved down.
TEST(FaceLayout, TheSecondBandIsTheFirstMovedDown) {
    // Only the pairs named here are compared, so a view added to both bands needs its own entry.
    const std::pair<FaceView, FaceView> pairs[] = {
        {FaceView::tintBand1, FaceView::tintBand2},
        {FaceView::shadeBand1, FaceView::shadeBand2},
        {FaceView::displayFreq1, FaceView::displayFreq2},
        {FaceView::displayGain1, FaceView::displayGain2},
        {FaceView::knobGain1, FaceView::knobGain2},
        {FaceView::pointerGain1, FaceView::pointerGain2},
        {FaceView::knobDyn1, FaceView::knobDyn2},
        {FaceView::knobEmp1, FaceView::knobEmp2},
        {FaceView::selectEmpmode1, FaceView::selectEmpmode2},
        {FaceView::knobFreq1, FaceView::knobFreq2},
        {FaceView::buttonBypass1, FaceView::buttonBypass2},
        {FaceView::buttonSolo1, FaceView::buttonSolo2},
        {FaceView::washBand1, FaceView::washBand2},
    };
    for (auto [first, second] : pairs) {
        // The shift is purely vertical, and size and horizontal place must match exactly. The
        // number printed on failure is the first band's FaceView value.
        EXPECT_EQ(faceRect(first).moved(0, kBand2Offset), faceRect(second)) << static_cast<int>(first);
        EXPECT_EQ(faceView(first).kind, faceView(second).kind);
    }
}

// The size is asked for without calling open, so it cannot depend on a frame being there.
TEST_F(EditorTest, RectangleBeforeOpeningIsTheBackgroundSize) {
    ERect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 273);
    EXPECT_EQ(rect->right, 409);
    EXPECT_EQ(effect->getAeffect()->flags, 17);
    // Programs 0 and 8 are the first and last of the nine that the programs menu lists, so both
    // ends of the name table are read.
    EXPECT_STREQ(editor->getProgramNameCopy(0), "Default");
    EXPECT_STREQ(editor->getProgramNameCopy(8), kFactoryPrograms[8].name);
}

TEST_F(EditorTest, OpenBuildsTheFaceInDrawingOrder) {
    open();
    EXPECT_TRUE(editor->isOpen());
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 409, 273));
    for (int row = 1; row <= kFaceRows; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        // Rows count from 1, as in FaceRow, while the table counts from 0. view and control do the
        // same subtraction themselves.
        const FaceViewRow& want = kFaceViews[row - 1];
        CView* v = view(row);
        EXPECT_TRUE(isExactly(v, className(want.kind))) << className(want.kind);
        EXPECT_EQ(control(row)->getTag(), want.tag);
        EXPECT_EQ(v->getViewSize(), toCRect(want.rect));
        // The emphasis knobs open hidden: every mode is off in program 0.
        EXPECT_EQ(v->getMouseEnabled(), want.mouse && want.hiddenBy == kNoParameter);
        // The text displays only show a value and report to nobody. Option menus derive from the
        // same class but are a kind of their own, so they must report to the editor like the other
        // controls.
        EXPECT_EQ(static_cast<CControl*>(v)->getListener(), want.kind == ViewKind::ParamDisplay ? nullptr : editor);
    }
    // The help panel and the manual link wait detached.
    CViewContainer* panel = editor->getHelpPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isAttached());
    EXPECT_FALSE(editor->getManualButton()->isAttached());
    EXPECT_EQ(panel->getViewSize(), toCRect(faceRect(FaceView::helpPanel)));
    EXPECT_FALSE(panel->getMouseEnabled());
    // One picture button comes first and four labels follow. The count is asserted because the
    // lines below index and cast these children without further checks.
    ASSERT_EQ(panel->getNbViews(), 5);
    EXPECT_TRUE(panel->getView(0)->isTypeOf("CSimpleButton"));
    EXPECT_EQ(static_cast<CControl*>(panel->getView(0))->getTag(), 28);
    EXPECT_EQ(panel->getView(0)->getViewSize(), toCRect(faceRect(FaceView::buttonHelpImage)));
    EXPECT_FALSE(panel->getView(0)->getMouseEnabled());
    // A null entry marks a label whose text is checked in parts further down instead of as a
    // whole.
    const char* texts[4] = {"Quorvane VST Plugin", nullptr, nullptr, "Brisemont"};
    for (int i = 0; i < 4; ++i) {
        auto* label = static_cast<CLabel*>(panel->getView(i + 1));
        // The label rectangles are found by counting on from labelProduct, so the four label rows
        // must stay next to each other in the table, in the order the panel holds them. The i + 1
        // steps over the picture button.
        EXPECT_EQ(label->getViewSize(), toCRect(kFaceViews[int(FaceView::labelProduct) + i].rect));
        EXPECT_EQ(label->getFontColor(), (CColor{248, 243, 239, 255}));
        if (texts[i]) {
            EXPECT_STREQ(label->getText(), texts[i]);
        }
    }
    const std::string subtitle = static_cast<CLabel*>(panel->getView(2))->getText();
    // The count of five fits this version text only. A longer one such as 1.5.10 would leave
    // ".5.10" here, so the count must change with it.
    EXPECT_EQ(subtitle.substr(subtitle.size() - 5), "1.5.7");
    EXPECT_NE(std::string(static_cast<CLabel*>(panel->getView(3))->getText()).find("2007"), std::string::npos);
    // The author line names the maker; the notice above it does not name it again.
    EXPECT_EQ(std::string(static_cast<CLabel*>(panel->getView(3))->getText()).find("Brisemont"), std::string::npos);
    EXPECT_EQ(editor->getManualButton()->getViewSize(), toCRect(faceRect(FaceView::buttonManual)));
    EXPECT_EQ(editor->getManualButton()->getTag(), 29);
}

// The stereo plug-in's face: the same rows in the same places, its own Input strip, its
// mark last, clear of every view but the click catcher and the help panel, which cover it.
TEST_F(EditorTest, TheStereoFaceAddsItsMarkAndItsInputStrip) {
    // This has to come before open: it replaces effect and editor and sets the flag that makes
    // open expect 42 views instead of 41.
    useStereoPlugin();
    open();
    CBitmapManager* images = acquireBitmapManager();
    for (int row = 1; row <= kFaceRows; ++row)
        EXPECT_EQ(view(row)->getViewSize(), toCRect(kFaceViews[row - 1].rect)) << "row " << row;
    const FaceRect& select = faceRect(FaceView::selectMonomode);
    const CBitmap* strip = images->getBitmap(bmpSelectStereo);
    EXPECT_EQ(strip->getWidth(), select.width());
    // The strip holds three frames, one above the other, each as high as the view.
    EXPECT_EQ(strip->getHeight(), 3 * select.height());
    // getView counts from 0, so the face rows take 0 to kFaceRows - 1 and this index is the one
    // view after them, the mark.
    CView* mark = frame->getView(kFaceRows);
    EXPECT_TRUE(isExactly(mark, "CMovieBitmap"));
    EXPECT_EQ(mark->getViewSize(), toCRect(kStereoMarkRect));
    EXPECT_FALSE(mark->getMouseEnabled());
    EXPECT_EQ(images->getBitmap(bmpStereoMark)->getWidth(), kStereoMarkRect.width());
    EXPECT_EQ(images->getBitmap(bmpStereoMark)->getHeight(), kStereoMarkRect.height());
    const CRect markRect = toCRect(kStereoMarkRect);
    // This loop counts from 0, unlike the one above. It covers the frame's own rows only, so the
    // detached help panel is not compared, but the click catcher is among them and is skipped by
    // its id.
    for (int row = 0; row < kFaceRows; ++row) {
        const FaceViewRow& layout = kFaceViews[row];
        if (layout.id == FaceView::buttonHelpClose) continue;
        EXPECT_FALSE(toCRect(layout.rect).rectOverlap(markRect)) << static_cast<int>(layout.id);
    }
    EXPECT_STREQ(static_cast<CLabel*>(editor->getHelpPanel()->getView(1))->getText(), "Quorvane Stereo VST Plugin");
    releaseBitmapManager();
}

TEST_F(EditorTest, DisplaysAndMenusTakeTheTextSettings) {
    open();
    for (int row :
         {rowDisplayFreq1, rowDisplayFreq2, rowDisplayGain1, rowDisplayGain2, rowMenuPrograms, rowMenuOptions}) {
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
    // Frequency text goes through a conversion function. The gain display has none, yet
    // DisplaysOpenWithTheirTexts expects a value of 0.5 to read 0.00.
    EXPECT_EQ(viewAs<CParamDisplay>(rowDisplayFreq1)->getStringConvert(), &GUIEditor::convertHz);
    EXPECT_EQ(viewAs<CParamDisplay>(rowDisplayGain1)->getStringConvert(), nullptr);
    // The styles are compared as whole values, so any bit added or dropped fails here. The two
    // menus differ in the lowest bit only.
    EXPECT_EQ(viewAs<COptionMenu>(rowMenuPrograms)->getStyle(), 0x4400);
    EXPECT_EQ(viewAs<COptionMenu>(rowMenuOptions)->getStyle(), 0x4401);
    EXPECT_EQ(control(rowKnobDry)->getDefaultValue(), 1.0f);
    EXPECT_EQ(control(rowKnobDyn1)->getDefaultValue(), 0.0f);
    // For a gain, 0.5 is the neutral middle: it reads 0.00 and leaves the band without tint.
    EXPECT_EQ(control(rowKnobGain1)->getDefaultValue(), 0.5f);
    EXPECT_EQ(control(rowKnobFreq2)->getDefaultValue(), 0.5f);
    EXPECT_EQ(viewAs<CSelectButton>(rowSelectMonomode)->getStateCount(), 3);
    EXPECT_EQ(overlayFrame(rowMarkerPrograms), 1);
    EXPECT_EQ(overlayFrame(rowMarkerOptions), 1);
}

// One parameter setting and the frame, counted from 0, that the overlay in the given row must then
// show.
struct OverlayCase {
    int index;
    float value;
    int row;
    int frame;
};

// The dry tint already shows at 0.01, whereas a gain has some slack around its middle: 0.504 still
// counts as neutral and 0.51 does not.
TEST_F(EditorTest, TintOverlaysOpenFromTheParameterValues) {
    const OverlayCase cases[] = {
        {kDry, 0.0f, rowTintMaster, 0},    {kDry, 0.01f, rowTintMaster, 1},  {kGain1, 0.5f, rowTintBand1, 0},
        {kGain1, 0.504f, rowTintBand1, 0}, {kGain1, 0.51f, rowTintBand1, 1}, {kGain2, 0.51f, rowTintBand2, 1},
        {kGain2, 0.5f, rowTintBand2, 0},
    };
    for (const OverlayCase& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.index) + " = " + std::to_string(c.value));
        // The value is set while the editor is closed, so the overlay can only get it from open,
        // not from a change passed on to a view already there.
        effect->setParameter(c.index, c.value);
        open();
        EXPECT_EQ(overlayFrame(c.row), c.frame);
        editor->close();
    }
}

// One parameter setting and the exact text the display in the given row must then show.
struct TextCase {
    int index;
    float value;
    int row;
    const char* text;
};

// The gain texts follow 2 * value - 1, so 0, 0.5 and 1 read -1.00, 0.00 and 1.00. Frequency is not
// linear: 1.0 reads 5512 Hz, but 0.5 reads 2500 Hz and not half of that, 2756.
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
    // The middle switch is off and its neighbours are on, so a mark placed on the entry next to
    // its own would be noticed.
    effect->setParameter(kDrivemod, 1.0f);
    effect->setParameter(kOutvol, 0.0f);
    effect->setParameter(kHighpass, 1.0f);
    open();
    auto* menu = viewAs<COptionMenu>(rowMenuOptions);
    ASSERT_EQ(menu->getNbEntries(), 5);
    // The title and the separator are entries too and take indexes 0 and 1, so the switches start
    // at 2.
    const char* entries[5] = {"-TOptions", "-", "Alt. Drive Mode", "-6dB Output", "Hi-pass 100Hz"};
    char text[COptionMenu::kEntrySize];
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(menu->getEntry(i, text));
        EXPECT_STREQ(text, entries[i]);
    }
    EXPECT_TRUE(menu->isCheckEntry(2));
    EXPECT_FALSE(menu->isCheckEntry(3));
    EXPECT_TRUE(menu->isCheckEntry(4));
    // getCurrent returns the index and also fills in the text, and the two must name the same
    // entry.
    EXPECT_EQ(menu->getCurrent(text, true), 2);
    EXPECT_STREQ(text, "Alt. Drive Mode");
}

TEST_F(EditorTest, ProgramsMenuListsTheFactoryNamesAndTheCurrentProgram) {
    effect->setProgram(5);
    open();
    auto* menu = viewAs<COptionMenu>(rowMenuPrograms);
    // Asserted, because the loop below reads nine entries.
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
    // A value just over one third already counts as a mode that is on, as does 0.5 above. Only
    // band 1, at 0, must hide its knob.
    effect->setParameter(kEmpmode2, 0.334f);
    open();
    auto* emp1 = viewAs<CMouseKnob>(rowKnobEmp1);
    EXPECT_TRUE(emp1->isHidden());
    // Hiding and mouse handling are separate states, so each is checked for the hidden knob and
    // for the visible ones.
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

    // The master bypass must darken all six overlays, those of both bands included. It is set
    // between two openings, and TearDown closes the second one.
    effect->setParameter(kBypass, 1.0f);
    open();
    for (int row : shades) EXPECT_EQ(overlayFrame(row), 1) << row;
}

TEST_F(EditorTest, OtherViewsTakeTheParameterValues) {
    effect->setProgram(3);
    open();
    // Each control is paired with the parameter it takes its value from. Tints, shades, text
    // displays and menus are left out because the tests above check what they show.
    const std::pair<int, int> rows[] = {
        {rowKnobGain1, kGain1},
        {rowKnobGain2, kGain2},
        {rowPointerGain1, kGain1},
        {rowPointerGain2, kGain2},
        {rowKnobDry, kDry},
        {rowKnobDyn1, kDyn1},
        {rowKnobDyn2, kDyn2},
        {rowKnobEmp, kEmp},
        {rowKnobEmp1, kEmp1},
        {rowKnobEmp2, kEmp2},
        {rowSelectEmpmode, kEmpmode},
        {rowSelectEmpmode1, kEmpmode1},
        {rowSelectEmpmode2, kEmpmode2},
        {rowKnobFreq1, kFreq1},
        {rowKnobFreq2, kFreq2},
        {rowButtonBypass, kBypass},
        {rowSelectMonomode, kMonomode},
        {rowButtonFlip, kFlip},
        {rowButtonBypass1, kBypass1},
        {rowButtonBypass2, kBypass2},
        {rowButtonSolo1, kSolo1},
        {rowButtonSolo2, kSolo2},
    };
    // The comparison is exact, so a control must hold the parameter's value without any rounding
    // or rescaling.
    for (auto [row, index] : rows) EXPECT_EQ(control(row)->getValue(), effect->getParameter(index)) << row;
    // The help button has no parameter in the list above; it simply opens released.
    EXPECT_EQ(control(rowButtonHelp)->getValue(), 0.0f);
}

}  // namespace
