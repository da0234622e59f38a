/*
 * Draws the view tree into one off-screen image and passes the window's events to the views.
 * Changes end in drawArea, which redraws a rectangle of the image and marks it for the window;
 * showChanges then flushes the window. Platform events and idle steps enter through a Dispatch
 * guard, because a view's call out may close the frame in the middle of an event. Code that runs
 * after such a call has to test closed before it starts new work.
 */
#include "gui/cframe.h"

#include <cstring>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "gui/dirty_region.h"

CFrame::CFrame(const CRect& size, void* systemWindow, VSTGUIEditorInterface* editor)
    : CViewContainer(CRect(0, 0, size.width(), size.height()), this), editor(editor), systemWindow(systemWindow) {
    // At least 1 × 1, so that an empty size still gives an image to draw into.
    image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(size.width(), 1), std::max(size.height(), 1));
    window = createPlatformWindow(*this, systemWindow, size.width(), size.height());
    // The member, not the parameter: its origin is 0, 0 whatever position the caller's rectangle
    // had.
    drawArea(this->size);
}

void CFrame::close() {
    if (closed) return;
    closed = true;
    // With a dispatch still on the stack, the outermost Dispatch deletes the frame when it ends.
    if (dispatchDepth == 0) delete this;
}

CFrame::~CFrame() {
    // The window goes first so that no event reaches a view being destroyed.
    if (window) window->cancelPopup();
    window.reset();
    popupOwner = nullptr;
    popupView = nullptr;
    focusView = nullptr;
    removeAll(true);
    // Released after the window, which gets this image through platformImage().
    cairo_surface_destroy(image);
}

void CFrame::drawArea(const CRect& area) {
    CRect r = area;
    r.bound(size);
    if (r.isEmpty()) return;
    {
        CDrawContext context(image);
        drawRect(&context, r);
    }
    // The context is gone by now; the flush completes cairo's drawing before the pixels are read
    // outside cairo.
    cairo_surface_flush(image);
    if (window) window->invalidate(r);
}

void CFrame::draw(CDrawContext* context) { drawRect(context, size); }

void CFrame::invalidRect(const CRect& rect) { drawArea(rect); }

void CFrame::invalidateDirtyViews() {
    // Collect first: drawing marks views clean. Overlapping areas are joined so that a
    // pile of overlays is drawn once.
    DirtyRegion areas;
    forEachDirtyView([&](CView* view) {
        CRect r = view->getAbsoluteRect();
        r.bound(size);
        if (r.isEmpty()) {
            // A view wholly outside the window is never drawn, so nothing else would mark it clean
            // and it would be collected again at each step.
            view->setDirty(false);
            return;
        }
        areas.add(r);
    });
    for (const CRect& r : areas) drawArea(r);
    // Views drawn only in part above were marked dirty again; finish them.
    DirtyRegion rest;
    forEachDirtyView([&](CView* view) { rest.add(view->getAbsoluteRect()); });
    for (const CRect& r : rest) drawArea(r);
}

void CFrame::setDirty(bool state) {
    // Draws at once instead of setting the flag, so a frame doesn't wait for the next idle step.
    if (state)
        drawArea(size);
    else
        dirty = false;
}

void CFrame::setBackground(CBitmap* bitmap) {
    if (bitmap == getBackground()) return;
    CViewContainer::setBackground(bitmap);
    drawArea(size);
}

void CFrame::doIdleStuff() {
    // Declared first so that it is destroyed last: its destructor may delete this frame, and no
    // member may be touched after that. For nested entries the depth goes from 2 to 1 to 0, and
    // only the step to 0 deletes.
    Dispatch dispatch(*this);
    if (closed) return;
    // A listener may run an idle step from inside event dispatch; events are then
    // not read again.
    if (window && !inEvents) {
        inEvents = true;
        window->idle();
        inEvents = false;
    }
    if (closed) return;
    showChanges();
}

void CFrame::showChanges() {
    invalidateDirtyViews();
    if (window) window->flush();
}

bool CFrame::getPointerPosition(CPoint& screen) { return window && window->getPointerPosition(screen); }
void CFrame::setPointerPosition(const CPoint& screen) {
    if (window) window->setPointerPosition(screen);
}
void CFrame::hidePointer() {
    if (window) window->hidePointer();
}
void CFrame::showPointer() {
    if (window) window->showPointer();
}

void CFrame::popupMenu(PopupOwner* owner, const PopupRequest& request) {
    if (!window || !owner) return;
    // One list at a time: the open one is cancelled before its owner is overwritten.
    if (popupOwner) window->cancelPopup();
    popupOwner = owner;
    popupView = owner->popupView();
    window->popupMenu(request);
}

bool CFrame::inSubtree(const CView* root, const CView* view) const {
    if (!root || !view) return false;
    if (root == view) return true;
    return root->isContainer() && static_cast<const CViewContainer*>(root)->isInTree(view);
}

void CFrame::viewRemoved(CView* view) {
    CViewContainer::viewRemoved(view);
    // The focus may lie deep inside the removed view, so the whole subtree is tested, not just the
    // view itself.
    if (inSubtree(view, focusView)) focusView = nullptr;
    if (popupOwner && inSubtree(view, popupView)) {
        popupOwner = nullptr;
        popupView = nullptr;
        if (window) window->cancelPopup();
    }
}

bool CFrame::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CFrame") == 0) || CViewContainer::isTypeOf(type);
}

namespace {
constexpr CButtonState kMouseButtons = kLButton | kMButton | kRButton | kButton4 | kButton5;
}

void CFrame::platformMouseDown(CPoint where, CButtonState buttons) {
    Dispatch dispatch(*this);
    if (closed) return;
    // Taken before heldButtons changes, since the new button would otherwise always look like a
    // held press.
    const bool pressHeld = mouseDownView && (heldButtons & kMouseButtons) != 0;
    heldButtons |= buttons & kMouseButtons;
    if (pressHeld) {
        // A further button during a press goes to the view holding the press as a move
        // with the new set of buttons.
        CViewContainer::onMouseMoved(where, heldButtons | (buttons & ~kMouseButtons));
        return;
    }
    // Starts afresh, dropping buttons left over from an earlier press that no view holds.
    heldButtons = buttons & kMouseButtons;
    CViewContainer::onMouseDown(where, buttons);
}

void CFrame::platformMouseUp(CPoint where, CButtonState buttons) {
    Dispatch dispatch(*this);
    if (closed) return;
    // Here buttons names what was released. With left and right held, releasing right leaves left,
    // so the view gets a move; onMouseUp comes only with the last button.
    heldButtons &= ~(buttons & kMouseButtons);
    if (mouseDownView && heldButtons != 0) {
        CViewContainer::onMouseMoved(where, heldButtons | (buttons & ~kMouseButtons));
        return;
    }
    heldButtons = 0;
    CViewContainer::onMouseUp(where, buttons);
}

void CFrame::platformMouseMoved(CPoint where, CButtonState buttons) {
    Dispatch dispatch(*this);
    if (!closed) CViewContainer::onMouseMoved(where, buttons);
}

bool CFrame::platformMouseWheel(CPoint where, float distance, CButtonState buttons) {
    Dispatch dispatch(*this);
    return !closed && CViewContainer::onWheel(where, distance, buttons);
}

bool CFrame::platformKeyDown(const CKeyCode& key) {
    Dispatch dispatch(*this);
    if (closed || !focusView) return false;
    CKeyCode k = key;
    // Only an answer of 1 means the key was used; CKnob, for one, answers -1 for keys it doesn't
    // know.
    return focusView->onKeyDown(k) == 1;
}

bool CFrame::platformKeyUp(const CKeyCode& key) {
    Dispatch dispatch(*this);
    if (closed || !focusView) return false;
    CKeyCode k = key;
    return focusView->onKeyUp(k) == 1;
}

void CFrame::platformPopupResult(std::int32_t index) {
    Dispatch dispatch(*this);
    if (closed) return;
    // The owner is forgotten before it is called, so that popupChosen can open another list
    // without having it wiped here. A negative index means nothing was chosen.
    PopupOwner* owner = popupOwner;
    popupOwner = nullptr;
    popupView = nullptr;
    if (owner && index >= 0) owner->popupChosen(index);
}
