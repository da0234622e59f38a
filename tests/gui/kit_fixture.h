// A headless frame with recording listener, editor and probe views for the kit's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gui/headless/headless.h"
#include "gui/vstgui.h"

// Stores the tag and value as they are at the moment of the call, so later changes to the control
// do not alter the record. Begins and ends are merely counted.
struct RecordingListener : CControlListener {
    std::vector<std::pair<std::int32_t, float>> changes;
    int begins = 0;
    int ends = 0;
    void valueChanged(CControl* control) override { changes.emplace_back(control->getTag(), control->getValue()); }
    void controlBeginEdit(CControl*) override { ++begins; }
    void controlEndEdit(CControl*) override { ++ends; }
};

// Keeps the indices in call order, so tests can compare which control began and ended an edit, not
// just how often.
struct RecordingEditor : VSTGUIEditorInterface {
    std::vector<std::int32_t> begins;
    std::vector<std::int32_t> ends;
    void beginEdit(std::int32_t index) override { begins.push_back(index); }
    void endEdit(std::int32_t index) override { ends.push_back(index); }
};

// A view that records what reaches it.
struct ProbeView : CView {
    explicit ProbeView(const CRect& r, std::string name, std::vector<std::string>* log = nullptr)
        : CView(r), name(std::move(name)), log(log) {}
    std::string name;
    // Optional and not owned. Several probes can share one log, which then shows the order of
    // events across views.
    std::vector<std::string>* log;
    int draws = 0;
    // What a press returns. Tests change it to pass the press on to the view beneath, or to
    // decline the moves and release.
    CMouseEventResult downResult = kMouseEventHandled;
    std::vector<std::string> events;
    // Writes the coordinates as the view received them. A press at 5,5 on a probe named "bottom"
    // becomes "down 5,5" in its own events and "bottom down 5,5" in the shared log.
    void record(const std::string& what, const CPoint& where) {
        std::string e = what + " " + std::to_string(where.x) + "," + std::to_string(where.y);
        events.push_back(e);
        if (log) log->push_back(name + " " + e);
    }
    void draw(CDrawContext* context) override {
        ++draws;
        CView::draw(context);
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override {
        record("down", where);
        return downResult;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override {
        record("up", where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override {
        record("move", where);
        return kMouseEventHandled;
    }
};

class HeadlessFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the frame is made, because the next lines expect that frame to have a
        // headless window.
        setPlatformKind(PlatformKind::Headless);
        frame = new CFrame(CRect(0, 0, 100, 80), nullptr, &editor);
        window = headlessWindowOf(frame);
        ASSERT_NE(window, nullptr);
    }
    // A test whose frame has already been deleted must set the pointer to null first; deleting
    // null does nothing. The editor and listener are members and so outlive the frame.
    void TearDown() override { delete frame; }

    RecordingEditor editor;
    RecordingListener listener;
    CFrame* frame = nullptr;
    HeadlessWindow* window = nullptr;
};
