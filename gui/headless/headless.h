// The window backend without a display: the frame draws into its image as usual, and
// tests or tools inject the events a window would deliver and read back what the kit
// asked of the pointer and of pop-up lists. Select it with
// setPlatformKind(PlatformKind::Headless) before the frame is created.
#pragma once

#include <vector>

#include "gui/dirty_region.h"
#include "gui/platform.h"

class CFrame;

class HeadlessWindow : public PlatformWindow {
public:
    HeadlessWindow(PlatformFrame& frame, CCoord width, CCoord height);

    // PlatformWindow
    void invalidate(const CRect& area) override;
    void flush() override;
    void idle() override;
    bool getPointerPosition(CPoint& screen) override;
    void setPointerPosition(const CPoint& screen) override;
    void hidePointer() override { pointerHidden = true; }
    void showPointer() override { pointerHidden = false; }
    void popupMenu(const PopupRequest& request) override;
    void cancelPopup() override;

    // Events at window coordinates, delivered at once. Down and up carry the one button
    // pressed or released plus modifiers; moves carry every button held. The pointer
    // follows each event (it is shown again by a release).
    void mouseDown(CCoord x, CCoord y, CButtonState buttons);
    void mouseUp(CCoord x, CCoord y, CButtonState buttons);
    void mouseMove(CCoord x, CCoord y, CButtonState buttons);
    bool wheel(CCoord x, CCoord y, float distance, CButtonState buttons = 0);
    bool keyDown(const CKeyCode& key);
    bool keyUp(const CKeyCode& key);
    // Press and release the left button at one place.
    void click(CCoord x, CCoord y, CButtonState modifiers = 0);

    // The pop-up list last requested and not yet answered.
    bool isPopupOpen() const { return popupOpen; }
    const PopupRequest& getPopup() const { return popup; }
    // Answers the open list with this entry (-1: closed without a choice); the answer
    // reaches the frame at the next idle(), as from a real list.
    void choosePopupEntry(std::int32_t index);

    // Where the window's top-left corner lies on the simulated screen.
    void setScreenOrigin(const CPoint& origin) { screenOrigin = origin; }
    const CPoint& getScreenOrigin() const { return screenOrigin; }
    // Every setPointerPosition since the last clear, in screen coordinates.
    const std::vector<CPoint>& getPointerWarps() const { return warps; }
    void clearPointerWarps() { warps.clear(); }
    bool isPointerHidden() const { return pointerHidden; }
    // When set (the default), a warp queues a move to the new place for the next idle(),
    // as a window system reports the pointer it moved.
    void setWarpMovesPointer(bool state) { warpSendsMove = state; }

    // The area invalidated since the last flush, and the union of what the last flush copied.
    CRect getPendingArea() const { return pending.bounds(); }
    CRect getLastFlushedArea() const { return lastFlushed.bounds(); }
    // The separate areas the last flush copied, as a window backend copies them.
    const DirtyRegion& getLastFlushedAreas() const { return lastFlushed; }
    int getFlushCount() const { return flushes; }

private:
    PlatformFrame& frame;
    CCoord width;
    CCoord height;
    DirtyRegion pending;
    DirtyRegion lastFlushed;
    int flushes = 0;
    CPoint screenOrigin;
    CPoint pointer;  // screen coordinates
    CButtonState held = 0;
    bool pointerHidden = false;
    bool warpSendsMove = true;
    bool warpMovePending = false;
    std::vector<CPoint> warps;
    PopupRequest popup;
    bool popupOpen = false;
    bool answerPending = false;
    std::int32_t answer = -1;
};

// The headless window of a frame, or null when the frame has another backend or none.
HeadlessWindow* headlessWindowOf(CFrame* frame);
// Writes the frame's image as a PNG file; false on failure.
bool writeFramePng(CFrame* frame, const char* path);
