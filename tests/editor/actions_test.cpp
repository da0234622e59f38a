// The user's edits on the headless window: a knob drag reported as automation, the
// options and programs menus, the help panel, and what open and close leave behind.
#include <cmath>

#include "editor/bitmap_manager.h"
#include "editor_fixture.h"

namespace {

bool contains(const CRect& outer, const CRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

TEST_F(EditorTest, DraggingGain1PastTheMiddleTintsTheBandOnceAndIsAutomated) {
    effect->setParameter(kGain1, 0.45f);
    open();
    const CRect tint = view(rowTintBand1)->getViewSize();
    const CPoint at = centre(rowKnobGain1);
    HostRecorder::instance().take();

    window->mouseDown(at.x, at.y, kLButton);
    bool switched = false;
    for (int dy = 1; dy <= 35; ++dy) {
        editor->idle();  // flush what is pending
        const TintRun before = editor->getTintBand1Run();
        window->mouseMove(at.x, at.y - dy, kLButton);
        // The knob reports only when its handle moved by a pixel; the effect has what it reported.
        const bool crossing = !switched && effect->getParameter(kGain1) > 0.5f;
        if (crossing) {
            EXPECT_EQ(before, TintRun::Below);
            EXPECT_EQ(control(rowTintBand1)->getValue(), 1.0f);
            EXPECT_TRUE(contains(window->getPendingArea(), tint)) << "the tint is repainted at once";
            switched = true;
        } else {
            EXPECT_FALSE(contains(window->getPendingArea(), tint)) << dy;
        }
        EXPECT_FALSE(editor->isTintBand1Pending());
    }
    window->mouseUp(at.x, at.y - 35, kLButton);
    ASSERT_TRUE(switched);

    const float value = effect->getParameter(kGain1);
    EXPECT_GT(value, 0.5f);
    EXPECT_EQ(control(rowPointerGain1)->getValue(), value);
    EXPECT_FLOAT_EQ(control(rowDisplayGain1)->getValue(), (value - 0.5f) * 2.0f);

    const std::vector<RecordedCall> calls = HostRecorder::instance().take();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls.front().index, kGain1);
    EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
    EXPECT_EQ(calls.back().index, kGain1);
    for (std::size_t i = 1; i + 1 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].opcode, audioMasterAutomate);
        EXPECT_EQ(calls[i].index, kGain1);
    }
    EXPECT_EQ(calls[calls.size() - 2].opt, value);
}

// A host's NaN or infinity in a parameter never comes back to it as an edit: a knob drag
// starts at the default, a mode selector steps on but sends nothing non-finite.
TEST_F(EditorTest, NoEditSendsTheHostANonFiniteValue) {
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        effect->setParameter(kGain1, bad);
        effect->setParameter(kEmpmode1, bad);
        open();
        HostRecorder::instance().take();
        const CPoint knob = centre(rowKnobGain1);
        window->mouseDown(knob.x, knob.y, kLButton);
        for (int dy = 1; dy <= 20; ++dy) window->mouseMove(knob.x, knob.y - dy, kLButton);
        window->mouseUp(knob.x, knob.y - 20, kLButton);
        const CPoint select = centre(rowSelectEmpmode1);
        window->click(select.x, select.y);
        std::vector<RecordedCall> automated = HostRecorder::instance().take(audioMasterAutomate);
        ASSERT_FALSE(automated.empty()) << bad;
        for (const RecordedCall& c : automated) EXPECT_TRUE(std::isfinite(c.opt)) << bad << " " << c.index;
        EXPECT_NEAR(effect->getParameter(kGain1), 0.5f + 19.0f / 450.0f, 0.01f) << bad;
        editor->close();
    }
}

TEST_F(EditorTest, ButtonsAndSelectorsWriteAndShowTheirDependentsAtOnce) {
    open();
    HostRecorder::instance().take();
    window->click(centre(rowButtonSolo1).x, centre(rowButtonSolo1).y);
    EXPECT_EQ(effect->getParameter(kSolo1), 1.0f);
    EXPECT_EQ(overlayFrame(rowShadeBand2), 1);
    EXPECT_FALSE(view(rowShadeBand2)->isDirty()) << "repainted inside the click";

    window->click(centre(rowSelectEmpmode1).x, centre(rowSelectEmpmode1).y);
    EXPECT_EQ(effect->getParameter(kEmpmode1), 0.334f);
    EXPECT_FALSE(viewAs<CMouseKnob>(rowKnobEmp1)->isHidden());
    EXPECT_FALSE(view(rowKnobEmp1)->isDirty());

    const std::vector<RecordedCall> automated = HostRecorder::instance().take(audioMasterAutomate);
    ASSERT_EQ(automated.size(), 2u);
    EXPECT_EQ(automated[0].index, kSolo1);
    EXPECT_EQ(automated[1].index, kEmpmode1);
}

TEST_F(EditorTest, ChoosingAnOptionSendsAllThreeMarks) {
    open();
    HostRecorder::instance().take();
    const CPoint at = centre(rowMenuOptions);
    for (float outvol : {1.0f, 0.0f}) {
        window->click(at.x, at.y);
        ASSERT_TRUE(window->isPopupOpen());
        EXPECT_EQ(window->getPopup().entries.size(), 5u);
        window->choosePopupEntry(3);  // "-6dB Output"
        editor->idle();
        const std::vector<RecordedCall> calls = HostRecorder::instance().take(audioMasterAutomate);
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].index, kDrivemod);
        EXPECT_EQ(calls[0].opt, 0.0f);
        EXPECT_EQ(calls[1].index, kOutvol);
        EXPECT_EQ(calls[1].opt, outvol);
        EXPECT_EQ(calls[2].index, kHighpass);
        EXPECT_EQ(calls[2].opt, 0.0f);
        EXPECT_EQ(effect->getParameter(kOutvol), outvol);
        EXPECT_EQ(viewAs<COptionMenu>(rowMenuOptions)->isCheckEntry(3), outvol != 0.0f);
    }
}

// Hosts that follow only automation learn a program picked in the menu from one edit per
// parameter whose value changed; a host's own program change reports nothing back.
TEST_F(EditorTest, ChoosingAProgramReportsEachChangedValueAsAnEdit) {
    open();
    effect->setParameter(kDyn2, std::nanf(""));  // a NaN left by a host counts as a change
    HostRecorder::instance().take();
    const CPoint at = centre(rowMenuPrograms);
    window->click(at.x, at.y);
    ASSERT_TRUE(window->isPopupOpen());
    window->choosePopupEntry(4);
    editor->idle();
    EXPECT_EQ(effect->getProgram(), 4);
    EXPECT_EQ(viewAs<COptionMenu>(rowMenuPrograms)->getCurrent(), 4);
    EXPECT_EQ(control(rowKnobGain1)->getValue(), kFactoryPrograms[4].values[kGain1]);
    EXPECT_EQ(control(rowKnobFreq2)->getValue(), kFactoryPrograms[4].values[kFreq2]);

    std::vector<RecordedCall> expected;
    for (int i = 0; i < kNumParams; ++i) {
        const float was = kFactoryPrograms[0].values[i], now = kFactoryPrograms[4].values[i];
        if (was == now && i != kDyn2) continue;
        expected.push_back({audioMasterBeginEdit, i, 0.0f});
        expected.push_back({audioMasterAutomate, i, now});
        expected.push_back({audioMasterEndEdit, i, 0.0f});
    }
    ASSERT_GT(expected.size(), 9u);
    int refreshes = 0;
    std::vector<RecordedCall> edits;
    for (const RecordedCall& c : HostRecorder::instance().take()) {
        if (c.opcode == audioMasterUpdateDisplay) ++refreshes;
        if (c.opcode == audioMasterBeginEdit || c.opcode == audioMasterAutomate || c.opcode == audioMasterEndEdit)
            edits.push_back(c);
    }
    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(edits.size(), expected.size());
    for (std::size_t k = 0; k < edits.size(); ++k) {
        EXPECT_EQ(edits[k].opcode, expected[k].opcode) << k;
        EXPECT_EQ(edits[k].index, expected[k].index) << k;
        if (edits[k].opcode == audioMasterAutomate) {
            EXPECT_EQ(edits[k].opt, expected[k].opt) << k;
        }
    }

    // The same program again changes nothing, so nothing is reported; nor is a host's change.
    window->click(at.x, at.y);
    window->choosePopupEntry(4);
    editor->idle();
    effect->setProgram(2);
    EXPECT_TRUE(HostRecorder::instance().take(audioMasterAutomate).empty());
}

TEST_F(EditorTest, HelpPanelIsShownAndHiddenByClicks) {
    open();
    HostRecorder::instance().take();
    const CPoint help = centre(rowButtonHelp);
    window->mouseDown(help.x, help.y, kLButton);
    EXPECT_EQ(frame->getNbViews(), 43);
    EXPECT_EQ(frame->getView(41), editor->getHelpPanel());
    EXPECT_EQ(frame->getView(42), editor->getManualButton());
    EXPECT_TRUE(editor->getHelpCloseButton()->getMouseEnabled());
    // Sliding off and back while held changes nothing further.
    window->mouseMove(help.x + 40, help.y + 40, kLButton);
    window->mouseMove(help.x, help.y, kLButton);
    window->mouseUp(help.x, help.y, kLButton);
    EXPECT_EQ(frame->getNbViews(), 43);

    // The picture takes no clicks: the catcher beneath it closes the panel.
    window->click(150, 120);
    EXPECT_EQ(frame->getNbViews(), 41);
    EXPECT_FALSE(editor->getHelpPanel()->isAttached());
    EXPECT_FALSE(editor->getManualButton()->isAttached());
    EXPECT_FALSE(editor->getHelpCloseButton()->getMouseEnabled());

    // And the help mark works again, since the catcher's mouse is off.
    window->click(help.x, help.y);
    EXPECT_EQ(frame->getNbViews(), 43);
    window->click(help.x, help.y);  // now the catcher lies over the mark
    EXPECT_EQ(frame->getNbViews(), 41);

    // The help buttons are no parameters: the host hears nothing of them.
    EXPECT_TRUE(HostRecorder::instance().take().empty());
}

TEST_F(EditorTest, ClosingWithTheHelpPanelShownOrNotLeavesNothingBehind) {
    editor->close();  // without open: nothing happens
    EXPECT_EQ(editor->getFrame(), nullptr);

    CBitmapManager* images = acquireBitmapManager();
    releaseBitmapManager();
    for (int cycle = 0; cycle < 100; ++cycle) {
        open();
        if (cycle % 3 == 1) window->click(centre(rowButtonHelp).x, centre(rowButtonHelp).y);
        editor->idle();
        EXPECT_GT(images->getBitmap(bmpEmpty)->getNbReference(), 1);
        editor->close();
        EXPECT_EQ(editor->getFrame(), nullptr);
        EXPECT_FALSE(editor->isOpen());
        for (long id = kFirstBitmapId; id <= kLastBitmapId; ++id)
            ASSERT_EQ(images->getBitmap(id)->getNbReference(), 1) << "image " << id << " after cycle " << cycle;
    }
    editor->setParameter(kGain1, 0.9f);  // closed: ignored
    editor->idle();
}

TEST_F(EditorTest, OpeningTwiceRebuildsTheWindow) {
    open();
    ASSERT_TRUE(editor->open(kParentWindow));
    EXPECT_EQ(editor->getFrame()->getNbViews(), 41);
}

TEST(EditorObject, DestroyingAnOpenEditorReleasesItsWindow) {
    setPlatformKind(PlatformKind::Headless);
    auto effect = std::make_unique<Quorvane>(HostRecorder::callback);
    ASSERT_TRUE(effect->getEditor()->open(kParentWindow));
    effect.reset();  // a host that forgets to close: the leak checker of the sanitizer build watches
}

TEST(EditorObject, OpensNothingWithoutADisplay) {
    setPlatformKind(PlatformKind::X11);
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    setenv("DISPLAY", ":31999", 1);  // no server there
    {
        auto effect = std::make_unique<Quorvane>(HostRecorder::callback);
        AEffEditor* editor = effect->getEditor();
        EXPECT_FALSE(editor->open(reinterpret_cast<void*>(0x200001)));
        EXPECT_FALSE(editor->isOpen());
        editor->setParameter(kGain1, 0.7f);
        editor->idle();
        editor->close();
        effect->setParameter(kGain1, 0.7f);
        EXPECT_EQ(effect->getParameter(kGain1), 0.7f);
    }
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
    setPlatformKind(PlatformKind::Headless);
}

}  // namespace
