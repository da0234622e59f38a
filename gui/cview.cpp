/*
 * Supplies the default behaviour of a view: it paints its background, declines input and reports
 * its area to the frame for repainting. The parent link places the view within its containers,
 * while the frame pointer leads to the window, and the two are set and cleared separately.
 */
#include "gui/cview.h"

#include <cstring>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "gui/cframe.h"
#include "gui/cviewcontainer.h"

CView::CView(const CRect& size) : size(size) {}

// The parent is not copied, so the copy counts as unattached although it keeps the frame pointer.
CView::CView(const CView& other)
    : CReferenceCounter(other),
      size(other.size),
      frame(other.frame),
      dirty(other.dirty),
      mouseEnabled(other.mouseEnabled),
      transparencyEnabled(other.transparencyEnabled) {
    setBackground(other.background);
}

CView::~CView() {
    if (background) background->forget();
}

void CView::draw(CDrawContext* context) {
    if (background) {
        if (transparencyEnabled)
            background->drawTransparent(context, size);
        else
            background->draw(context, size);
    }
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& /*updateRect*/) { draw(context); }

void CView::invalid() {
    // A frame pointer alone does not prove membership, since copies and removed views keep theirs,
    // so the frame is asked first.
    if (frame && frame->isInTree(this)) frame->invalidRect(getAbsoluteRect());
    setDirty(false);
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
bool CView::onWheel(const CPoint&, const float&, const CButtonState&) { return false; }
std::int32_t CView::onKeyDown(CKeyCode&) { return -1; }
std::int32_t CView::onKeyUp(CKeyCode&) { return -1; }

bool CView::isTypeOf(const char* type) const { return type && std::strcmp(type, "CView") == 0; }

void CView::setBackground(CBitmap* bitmap) {
    if (bitmap == background) return;
    // The new bitmap is taken before the old one is released, which may delete it.
    if (bitmap) bitmap->remember();
    if (background) background->forget();
    background = bitmap;
}

CRect CView::getAbsoluteRect() const {
    CRect r = size;
    // Adds each ancestor's origin: left 10 inside a container at 100, itself in one at 5, becomes
    // 115.
    for (const CViewContainer* p = parent; p; p = p->getParentView()) {
        const CPoint origin = p->getOrigin();
        r.offset(origin.x, origin.y);
    }
    return r;
}

void CView::attached(CViewContainer* newParent) {
    parent = newParent;
    if (newParent) setFrame(newParent->getFrame());
}

// Only the parent is cleared; the frame stays set, so inClosedFrame still works afterwards.
void CView::removed() { parent = nullptr; }

bool CView::inClosedFrame() const { return frame && frame->isClosed(); }
