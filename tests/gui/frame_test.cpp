#include "gui/cframe.h"

#include "kit_fixture.h"
#include "png_fixture.h"

namespace {

using FrameTest = HeadlessFrameTest;

TEST_F(FrameTest, AddViewRefusesAViewAlreadyAttachedAndRemoveViewCanDetach) {
    auto* view = new ProbeView(CRect(0, 0, 10, 10), "v");
    auto* container = new CViewContainer(CRect(20, 20, 60, 60), frame);
    EXPECT_TRUE(frame->addView(view));
    EXPECT_FALSE(frame->addView(view));
    EXPECT_FALSE(container->addView(view));  // attached elsewhere
    EXPECT_FALSE(frame->addView(nullptr));
    EXPECT_EQ(frame->getNbViews(), 1);

    EXPECT_TRUE(frame->removeView(view, false));  // detached, still alive
    EXPECT_FALSE(view->isAttached());
    EXPECT_FALSE(frame->removeView(view, false));  // not attached: nothing
    EXPECT_EQ(frame->getNbViews(), 0);
    EXPECT_TRUE(container->addView(view));
    EXPECT_TRUE(frame->addView(container));
    EXPECT_TRUE(frame->isInTree(view));
    EXPECT_EQ(view->getAbsoluteRect(), CRect(20, 20, 30, 30));

    // Detach the container with its child, attach it again, then let the frame own it.
    EXPECT_TRUE(frame->removeView(container, false));
    EXPECT_FALSE(frame->isInTree(view));
    EXPECT_TRUE(frame->addView(container));
    EXPECT_FALSE(container->addView(container));
    EXPECT_FALSE(view->isContainer());
}

TEST_F(FrameTest, RemoveViewWithForgetDestroysUnlessSomeoneHoldsIt) {
    auto* view = new ProbeView(CRect(0, 0, 10, 10), "v");
    frame->addView(view);
    view->remember();
    EXPECT_TRUE(frame->removeView(view, true));
    EXPECT_EQ(view->getNbReference(), 1);
    view->forget();
}

TEST_F(FrameTest, PressGoesToTopmostEnabledViewAndIsCapturedUntilRelease) {
    std::vector<std::string> log;
    auto* bottom = new ProbeView(CRect(0, 0, 50, 50), "bottom", &log);
    auto* middle = new ProbeView(CRect(10, 10, 40, 40), "middle", &log);
    auto* top = new ProbeView(CRect(20, 20, 30, 30), "top", &log);
    frame->addView(bottom);
    frame->addView(middle);
    frame->addView(top);
    top->setMouseEnabled(false);

    window->mouseDown(25, 25, kLButton);
    window->mouseMove(70, 70, kLButton);  // outside every view: still the pressed view
    window->mouseUp(70, 70, kLButton);
    window->mouseMove(25, 25, 0);  // no press held: nobody
    std::vector<std::string> expected = {"middle down 25,25", "middle move 70,70", "middle up 70,70"};
    EXPECT_EQ(log, expected);

    // A view that does not handle the press passes it to the view beneath.
    log.clear();
    middle->downResult = kMouseEventNotHandled;
    window->mouseDown(15, 15, kRButton);
    window->mouseUp(15, 15, kRButton);
    expected = {"middle down 15,15", "bottom down 15,15", "bottom up 15,15"};
    EXPECT_EQ(log, expected);

    // A press handled completely gets no moves or release.
    log.clear();
    bottom->downResult = kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    window->mouseDown(5, 5, kLButton);
    window->mouseMove(6, 6, kLButton);
    window->mouseUp(6, 6, kLButton);
    expected = {"bottom down 5,5"};
    EXPECT_EQ(log, expected);
}

TEST_F(FrameTest, ViewsInsideADisabledContainerAreSkippedAndClicksReachTheViewBeneath) {
    // The shape of a help panel: a catcher beneath, a panel with mouse off holding a
    // picture, and a link on top.
    std::vector<std::string> log;
    auto* catcher = new ProbeView(CRect(0, 0, 100, 80), "catcher", &log);
    auto* panel = new CViewContainer(CRect(10, 10, 90, 70), frame);
    auto* picture = new ProbeView(CRect(0, 0, 80, 60), "picture", &log);
    auto* label = new ProbeView(CRect(5, 5, 20, 10), "label", &log);
    auto* link = new ProbeView(CRect(60, 50, 90, 70), "link", &log);
    panel->addView(picture);
    panel->addView(label);
    frame->addView(catcher);
    frame->addView(panel);
    frame->addView(link);
    panel->setMouseEnabled(false);

    window->click(30, 30);
    window->click(70, 60);
    std::vector<std::string> expected = {"catcher down 30,30", "catcher up 30,30", "link down 70,60", "link up 70,60"};
    EXPECT_EQ(log, expected);

    // With the panel's mouse on, children get coordinates relative to the panel.
    log.clear();
    panel->setMouseEnabled(true);
    picture->setMouseEnabled(false);
    window->click(20, 17);
    window->click(30, 30);
    expected = {"label down 10,7", "label up 10,7", "catcher down 30,30", "catcher up 30,30"};
    EXPECT_EQ(log, expected);
}

TEST_F(FrameTest, AViewRemovedDuringItsPressGetsNothingMore) {
    auto* view = new ProbeView(CRect(0, 0, 10, 10), "v");
    frame->addView(view);
    window->mouseDown(5, 5, kLButton);
    EXPECT_TRUE(frame->removeView(view, false));
    window->mouseMove(6, 6, kLButton);
    window->mouseUp(6, 6, kLButton);
    EXPECT_EQ(view->events.size(), 1u);
    view->forget();
}

TEST_F(FrameTest, InvalidateDirtyViewsRepaintsOnlyDirtyViewsAndWhatOverlapsThem) {
    auto* a = new ProbeView(CRect(0, 0, 20, 20), "a");
    auto* b = new ProbeView(CRect(10, 10, 30, 30), "b");  // overlaps a
    auto* c = new ProbeView(CRect(60, 60, 80, 80), "c");  // apart
    frame->addView(a);
    frame->addView(b);
    frame->addView(c);
    frame->setDirty(true);  // whole window
    EXPECT_EQ(a->draws + b->draws + c->draws, 3);
    EXPECT_FALSE(a->isDirty() || b->isDirty() || c->isDirty());

    frame->invalidateDirtyViews();  // nothing dirty: nothing drawn
    EXPECT_EQ(a->draws + b->draws + c->draws, 3);

    window->flush();
    b->setDirty(true);
    frame->invalidateDirtyViews();
    EXPECT_EQ(b->draws, 2);
    EXPECT_EQ(a->draws, 2);  // beneath the dirty area, so drawn again (clipped)
    EXPECT_EQ(c->draws, 1);
    EXPECT_EQ(window->getPendingArea(), CRect(10, 10, 30, 30));
    EXPECT_FALSE(b->isDirty());
    // a was drawn only in part; it stays dirty no longer than one more pass.
    window->flush();
    EXPECT_EQ(window->getLastFlushedArea().isEmpty(), false);
}

TEST_F(FrameTest, ControlsAreDirtyWhenTheirValueDiffersFromTheValueLastDrawn) {
    auto* control = new CControl(CRect(0, 0, 10, 10), &listener, 3);
    frame->addView(control);
    frame->invalidateDirtyViews();
    EXPECT_FALSE(control->isDirty());
    control->setValue(0.25f);
    EXPECT_TRUE(control->isDirty());
    control->setValue(0.0f);  // back to the drawn value
    EXPECT_FALSE(control->isDirty());
    control->setValue(0.5f);
    control->setDirty(false);  // records 0.5 as drawn
    EXPECT_FALSE(control->isDirty());
    control->setDirty(true);
    EXPECT_TRUE(control->isDirty());
    control->invalid();  // repaints now and marks clean
    EXPECT_FALSE(control->isDirty());
    control->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(control->isDirty());
    control->setDirty(false);
    EXPECT_FALSE(control->isDirty());  // a NaN does not stay dirty for ever
}

TEST_F(FrameTest, RegionRepaintDrawsFromTheBottomUpClippedToTheRegion) {
    auto red = makeSolidPng(100, 80, {255, 0, 0});
    auto blue = makeSolidPng(20, 20, {0, 0, 255});
    auto* background = new CBitmap(red.data(), red.size());
    auto* square = new CBitmap(blue.data(), blue.size());
    frame->setBackground(background);
    auto* view = new CView(CRect(10, 10, 30, 30));
    view->setBackground(square);
    frame->addView(view);
    frame->setDirty(true);
    cairo_surface_t* image = frame->getImage();
    EXPECT_EQ(pixelAt(image, 5, 5), argb(255, 255, 0, 0));
    EXPECT_EQ(pixelAt(image, 15, 15), argb(255, 0, 0, 255));

    // Paint over part of the image by hand, then repaint a region: only it is restored.
    {
        CDrawContext context(image);
        context.setFillColor(CColor{0, 255, 0, 255});
        context.fillRect(CRect(0, 0, 100, 80));
    }
    frame->invalidRect(CRect(12, 12, 20, 20));
    EXPECT_EQ(pixelAt(image, 12, 12), argb(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(image, 19, 19), argb(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(image, 20, 20), argb(255, 0, 255, 0));
    EXPECT_EQ(pixelAt(image, 11, 11), argb(255, 0, 255, 0));
    background->forget();
    square->forget();
}

TEST_F(FrameTest, IdleStepRepaintsDirtyViewsAndCopiesThem) {
    auto* view = new ProbeView(CRect(40, 40, 50, 50), "v");
    frame->addView(view);
    frame->doIdleStuff();
    const int flushes = window->getFlushCount();
    view->setDirty(true);
    frame->doIdleStuff();
    EXPECT_EQ(window->getFlushCount(), flushes + 1);
    EXPECT_EQ(window->getLastFlushedArea(), CRect(40, 40, 50, 50));
    frame->doIdleStuff();  // nothing changed: nothing copied
    EXPECT_EQ(window->getFlushCount(), flushes + 1);
}

TEST_F(FrameTest, KeysGoToTheViewThatTookThePress) {
    auto* knob = new CKnob(CRect(0, 0, 20, 20), &listener, 1, nullptr, nullptr);
    frame->addView(knob);
    knob->setValue(0.5f);
    EXPECT_FALSE(window->keyDown(CKeyCode{0, kVKeyUp, 0}));  // no focus yet
    window->click(5, 5);
    EXPECT_TRUE(window->keyDown(CKeyCode{0, kVKeyUp, 0}));
    EXPECT_FLOAT_EQ(knob->getValue(), 0.6f);
    EXPECT_FALSE(window->keyDown(CKeyCode{'a', 0, 0}));
    frame->removeView(knob, true);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_FALSE(window->keyDown(CKeyCode{0, kVKeyUp, 0}));
}

}  // namespace

namespace {

// A host that closes the editor inside the automation a control's edit sends: the frame
// lives on until the press it dispatches returns, and the control calls out no more.
struct ClosingListener : CControlListener {
    CFrame* frame = nullptr;
    const bool* frameGone = nullptr;
    bool aliveWhenClosed = false;
    int changes = 0;
    void valueChanged(CControl*) override {
        ++changes;
        frame->close();
        aliveWhenClosed = !*frameGone && frame->isClosed();
    }
};

struct GoneFlag : CView {
    explicit GoneFlag(bool* gone) : CView(CRect(90, 70, 91, 71)), gone(gone) {}
    ~GoneFlag() override { *gone = true; }
    bool* gone;
};

TEST_F(FrameTest, ClosedInsideADispatchGoesWhenTheDispatchReturns) {
    bool gone = false;
    ClosingListener closer;
    closer.frame = frame;
    closer.frameGone = &gone;
    frame->addView(new GoneFlag(&gone));
    frame->addView(new COnOffButton(CRect(0, 0, 20, 10), &closer, 7, nullptr, 0));

    window->mouseDown(5, 5, kLButton);
    frame = nullptr;  // deleted by now: TearDown must not
    EXPECT_EQ(closer.changes, 1);
    EXPECT_TRUE(closer.aliveWhenClosed);
    EXPECT_TRUE(gone);
    EXPECT_EQ(editor.begins, std::vector<std::int32_t>{7});
    EXPECT_TRUE(editor.ends.empty()) << "the button called out after its window closed";
}

TEST_F(FrameTest, ClosedOutsideADispatchGoesAtOnce) {
    bool gone = false;
    frame->addView(new GoneFlag(&gone));
    frame->close();
    frame = nullptr;
    EXPECT_TRUE(gone);
}

}  // namespace
