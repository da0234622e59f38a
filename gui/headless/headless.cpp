/*
 * A window backend that lives in memory. Drawing requests collect in pending, and flush() moves
 * them to lastFlushed instead of copying pixels. Injected mouse and key events go straight into
 * the frame, whereas pop-up answers and the moves caused by pointer warps wait for idle(). The
 * pointer is kept in screen coordinates and events use window coordinates, with screenOrigin
 * converting between them.
 */
#include "gui/headless/headless.h"

#include "gui/cframe.h"

namespace {
// Strips modifier bits, so that held can be compared with 0 to learn whether a button is down.
constexpr CButtonState kMouseButtons = kLButton | kMButton | kRButton | kButton4 | kButton5;
}

std::unique_ptr<PlatformWindow> createHeadlessWindow(PlatformFrame& frame, CCoord width, CCoord height) {
    return std::make_unique<HeadlessWindow>(frame, width, height);
}

HeadlessWindow::HeadlessWindow(PlatformFrame& frame, CCoord width, CCoord height)
    : frame(frame), width(width), height(height) {}

void HeadlessWindow::invalidate(const CRect& area) {
    CRect r = area;
    // In a window 100 wide, an area from 90 to 120 is recorded as 90 to 100. One wholly outside
    // becomes empty, and add() ignores it.
    r.bound(CRect(0, 0, width, height));
    pending.add(r);
}

void HeadlessWindow::flush() {
    // An empty flush neither counts nor replaces the areas remembered from the last real one.
    if (pending.isEmpty()) return;
    lastFlushed = pending;
    pending.clear();
    ++flushes;
}

void HeadlessWindow::idle() {
    if (answerPending) {
        // Lowered before the call, since the frame may ask for another list from inside it and
        // that request must not be disturbed afterwards.
        answerPending = false;
        frame.platformPopupResult(answer);
    }
    if (warpMovePending) {
        warpMovePending = false;
        // With the pointer at (130, 70) and the origin at (100, 50), the frame sees a move to (30,
        // 20).
        frame.platformMouseMoved(CPoint(pointer.x - screenOrigin.x, pointer.y - screenOrigin.y), held);
    }
}

bool HeadlessWindow::getPointerPosition(CPoint& screen) {
    screen = pointer;
    return true;
}

void HeadlessWindow::setPointerPosition(const CPoint& screen) {
    pointer = screen;
    warps.push_back(screen);
    // Several warps before the next idle() give one move, to the last place, though warps records
    // each of them.
    if (warpSendsMove) warpMovePending = true;
}

void HeadlessWindow::popupMenu(const PopupRequest& request) {
    if (popupOpen) {
        // The list it replaces is answered as closed first.
        popupOpen = false;
        frame.platformPopupResult(-1);
    }
    popup = request;
    popupOpen = true;
    answerPending = false;
}

// Also drops a choice still waiting for idle(), so the frame hears nothing more of this list.
void HeadlessWindow::cancelPopup() {
    popupOpen = false;
    answerPending = false;
}

void HeadlessWindow::choosePopupEntry(std::int32_t index) {
    if (!popupOpen) return;
    popupOpen = false;
    answerPending = true;
    answer = index;
}

void HeadlessWindow::mouseDown(CCoord x, CCoord y, CButtonState buttons) {
    // Pointer and button state are updated before the frame is told, so a handler that asks for
    // the position gets the new one.
    pointer = CPoint(screenOrigin.x + x, screenOrigin.y + y);
    held |= buttons & kMouseButtons;
    frame.platformMouseDown(CPoint(x, y), buttons);
}

void HeadlessWindow::mouseUp(CCoord x, CCoord y, CButtonState buttons) {
    pointer = CPoint(screenOrigin.x + x, screenOrigin.y + y);
    // Clears just the released button; the pointer reappears once no other is held.
    held &= ~(buttons & kMouseButtons);
    if (held == 0) pointerHidden = false;
    frame.platformMouseUp(CPoint(x, y), buttons);
}

void HeadlessWindow::mouseMove(CCoord x, CCoord y, CButtonState buttons) {
    pointer = CPoint(screenOrigin.x + x, screenOrigin.y + y);
    // Replaced rather than merged, because a move carries the full set of held buttons.
    held = buttons & kMouseButtons;
    frame.platformMouseMoved(CPoint(x, y), buttons);
}

bool HeadlessWindow::wheel(CCoord x, CCoord y, float distance, CButtonState buttons) {
    return frame.platformMouseWheel(CPoint(x, y), distance, buttons);
}

bool HeadlessWindow::keyDown(const CKeyCode& key) { return frame.platformKeyDown(key); }
bool HeadlessWindow::keyUp(const CKeyCode& key) { return frame.platformKeyUp(key); }

void HeadlessWindow::click(CCoord x, CCoord y, CButtonState modifiers) {
    mouseDown(x, y, kLButton | modifiers);
    mouseUp(x, y, kLButton | modifiers);
}

HeadlessWindow* headlessWindowOf(CFrame* frame) {
    return frame ? dynamic_cast<HeadlessWindow*>(frame->getPlatformWindow()) : nullptr;
}

bool writeFramePng(CFrame* frame, const char* path) {
    if (!frame || !path || !frame->getImage()) return false;
    return cairo_surface_write_to_png(frame->getImage(), path) == CAIRO_STATUS_SUCCESS;
}
