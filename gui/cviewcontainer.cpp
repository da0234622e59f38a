/*
 * Keeps a list of owned child views, draws them clipped to the container, and routes mouse events
 * to them. Child rectangles count from getOrigin(), so drawing adds that origin to the context's
 * offset while the event methods subtract it from the pointer position. A handled press may store
 * its child in mouseDownView, and moves and the release then go to that child alone. Every removal
 * passes through viewRemoved() while the view is still alive, so that no stored pointer outlives
 * it.
 */
#include "gui/cviewcontainer.h"

#include <algorithm>
#include <cstring>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "gui/cframe.h"

namespace {
// Touching edges count as covered: a rectangle covers itself.
bool covers(const CRect& outer, const CRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}
// Both answers end the search for a taker, but only kMouseEventHandled makes onMouseDown() capture
// the child for later moves and the release.
bool handledPress(CMouseEventResult r) {
    return r == kMouseEventHandled || r == kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
}  // namespace

CViewContainer::CViewContainer(const CRect& size, CFrame* frame, CBitmap* background) : CView(size) {
    this->frame = frame;
    setBackground(background);
}

CViewContainer::~CViewContainer() { removeAll(true); }

bool CViewContainer::addView(CView* view) {
    if (!view || view == this || view->isAttached()) return false;
    // Adding a container that already holds this one would close a loop, and the recursive walks
    // over the tree would never end.
    if (view->isContainer() && static_cast<CViewContainer*>(view)->isInTree(this)) return false;
    children.push_back(view);
    view->attached(this);
    view->setDirty(true);
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget) {
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end()) return false;
    // Pointers to the view are dropped first, while it is still a child. forget() comes last
    // because it may destroy the view.
    viewRemoved(view);
    children.erase(it);
    view->removed();
    if (withForget) view->forget();
    return true;
}

void CViewContainer::removeAll(bool withForget) {
    while (!children.empty()) removeView(children.back(), withForget);
}

// Clears the capture here, then lets the frame drop what it holds. When this container is the
// frame itself, the second test stops it from calling itself again.
void CViewContainer::viewRemoved(CView* view) {
    if (mouseDownView == view) mouseDownView = nullptr;
    if (frame && frame != this) frame->viewRemoved(view);
}

bool CViewContainer::isChild(const CView* view) const {
    return std::find(children.begin(), children.end(), view) != children.end();
}

// Searches depth first and only compares addresses, so the view asked about is never dereferenced.
bool CViewContainer::isInTree(const CView* view) const {
    if (view == this) return true;
    for (const CView* child : children) {
        if (child == view) return true;
        if (child->isContainer() && static_cast<const CViewContainer*>(child)->isInTree(view)) return true;
    }
    return false;
}

CView* CViewContainer::getView(int index) const {
    return index >= 0 && index < getNbViews() ? children[static_cast<std::size_t>(index)] : nullptr;
}

// Containers among the children run this same method, so the new frame reaches the whole subtree.
void CViewContainer::setFrame(CFrame* newFrame) {
    frame = newFrame;
    for (CView* child : children) child->setFrame(newFrame);
}

// The size tests come before rowsOpaque(), so it is asked only about rows the bitmap has. With a
// container of 200 x 100 and a bitmap of 200 x 80, covered is false and the colour is filled in,
// as 20 rows would otherwise keep old pixels.
void CViewContainer::drawBackground(CDrawContext* context) {
    // An opaque background that covers the whole container hides the colour anyway.
    const bool covered = background && background->getWidth() >= size.width() &&
                         background->getHeight() >= size.height() && background->rowsOpaque(0, size.height());
    if (!transparencyEnabled && !covered) {
        context->setFillColor(backColor);
        context->fillRect(size);
    }
    if (background) background->draw(context, size);
}

void CViewContainer::draw(CDrawContext* context) {
    CRect whole = size;
    // drawRect() expects context coordinates, while size is relative to the parent. With an offset
    // of (5, 0), a left edge at 10 becomes 15.
    whole.offset(context->getOffset().x, context->getOffset().y);
    drawRect(context, whole);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
    const CPoint savedOffset = context->getOffset();
    const CRect savedClip = context->getClipRect();
    CRect mine = size;
    mine.offset(savedOffset.x, savedOffset.y);
    CRect clip = updateRect;
    // The intersection of the request, this container and the caller's clip keeps children from
    // painting outside any of the three. If nothing is left, the context has not been touched yet
    // and the dirty flags stay as they were.
    clip.bound(mine).bound(savedClip);
    if (clip.isEmpty()) return;
    context->setClipRect(clip);
    // Must run before the offset moves, because the background is placed by size, in the parent's
    // coordinates.
    drawBackground(context);

    const CPoint origin = getOrigin();
    // Offsets add up through nested containers: an offset of (5, 0) and an origin of (10, 10) put
    // the children's zero point at (15, 10).
    context->setOffset(CPoint(savedOffset.x + origin.x, savedOffset.y + origin.y));
    for (CView* child : children) {
        CRect area = child->getViewSize();
        area.offset(context->getOffset().x, context->getOffset().y);
        // A child skipped here keeps its dirty flag for a later pass.
        if (!area.rectOverlap(clip)) continue;
        // Only the part inside this container can ever be drawn: a view reaching past its
        // edge would otherwise stay dirty for good and be repainted at every idle step.
        CRect visible = area;
        visible.bound(mine);
        // Worked out before drawRect(), which may clear the flag being read. Child containers are
        // left out since they settle their own flag at the end of this method.
        const bool partial = !child->isContainer() && child->isDirty() && !covers(clip, visible);
        child->drawRect(context, clip);
        // A view drawn only in part still needs the rest of it drawn.
        if (partial) child->setDirty(true);
    }
    context->setOffset(savedOffset);
    context->setClipRect(savedClip);
    // A pass that painted only part of the container leaves the flag set, so the remainder is
    // still due.
    if (covers(clip, mine)) dirty = false;
}

bool CViewContainer::isDirty() const {
    if (dirty) return true;
    return std::any_of(children.begin(), children.end(), [](const CView* v) { return v->isDirty(); });
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
    const CPoint origin = getOrigin();
    CPoint local(where.x - origin.x, where.y - origin.y);
    // Drops a capture left from an earlier press, so an unhandled press leaves none behind.
    mouseDownView = nullptr;
    // Topmost first; views whose mouse is off are skipped with all their children.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        if (!child->getMouseEnabled() || !child->getViewSize().pointInside(local)) continue;
        // The handler takes its point by reference and may change it; a fresh copy gives the next
        // sibling the true position.
        CPoint at = local;
        const CMouseEventResult result = child->onMouseDown(at, buttons);
        if (!handledPress(result)) continue;
        if (!child->isContainer() && frame) frame->setFocusView(child);
        // The child may have been removed by its own handler; capture only if it stays.
        if (result == kMouseEventHandled && isChild(child)) mouseDownView = child;
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons) {
    // The captured child gets the release even when the pointer has left its rectangle. The
    // capture ends only after its handler has run.
    CView* view = mouseDownView;
    if (!view) return kMouseEventNotHandled;
    const CPoint origin = getOrigin();
    CPoint local(where.x - origin.x, where.y - origin.y);
    const CMouseEventResult result = view->onMouseUp(local, buttons);
    mouseDownView = nullptr;
    return result;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    CView* view = mouseDownView;
    if (!view) return kMouseEventNotHandled;
    const CPoint origin = getOrigin();
    CPoint local(where.x - origin.x, where.y - origin.y);
    return view->onMouseMoved(local, buttons);
}

// Ignores the press capture: the wheel goes to the views under the pointer, topmost first, until
// one answers true.
bool CViewContainer::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    const CPoint origin = getOrigin();
    const CPoint local(where.x - origin.x, where.y - origin.y);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        if (!child->getMouseEnabled() || !child->getViewSize().pointInside(local)) continue;
        if (child->onWheel(local, distance, buttons)) return true;
    }
    return false;
}

bool CViewContainer::isTypeOf(const char* type) const {
    // strcmp() must not be given null, hence the test before it.
    return (type && std::strcmp(type, "CViewContainer") == 0) || CView::isTypeOf(type);
}
