// The base of everything shown in a frame: a rectangle in its parent's coordinates, an
// optional background bitmap, a dirty flag, and the mouse and key handlers.
#pragma once

#include <cstdint>

#include "gui/buttons.h"
#include "gui/crect.h"
#include "gui/creferencecounter.h"
#include "gui/keys.h"
#include "gui/relaxed.h"

class CBitmap;
class CDrawContext;
class CFrame;
class CViewContainer;

class CView : public CReferenceCounter {
public:
    explicit CView(const CRect& size);
    CView(const CView& other);  // detached copy; takes its own reference on the background
    CView& operator=(const CView&) = delete;
    ~CView() override;

    // Paints the whole view (the context's clip limits what reaches the image).
    virtual void draw(CDrawContext* context);
    // Paints what lies inside updateRect (surface coordinates); views draw themselves whole.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);

    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool state = true) { dirty = state; }
    // Repaints the view's area now and marks it clean.
    virtual void invalid();

    // `where` is in the coordinates of the view's parent (window pixels for views placed
    // directly on the frame), like the view's rectangle.
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    // Answers true when the wheel was used.
    virtual bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons);
    // Answer 1 when the key was used, -1 when not.
    virtual std::int32_t onKeyDown(CKeyCode& keyCode);
    virtual std::int32_t onKeyUp(CKeyCode& keyCode);

    virtual bool isTypeOf(const char* type) const;
    virtual CView* newCopy() const { return new CView(*this); }
    virtual bool isContainer() const { return false; }

    void setMouseEnabled(bool state = true) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }
    void setTransparency(bool state) { transparencyEnabled = state; }
    bool getTransparency() const { return transparencyEnabled; }
    virtual void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }

    const CRect& getViewSize() const { return size; }
    CRect& getViewSize(CRect& rect) const { return rect = size; }
    virtual void setViewSize(const CRect& rect) { size = rect; }
    CCoord getWidth() const { return size.width(); }
    CCoord getHeight() const { return size.height(); }
    // The view's rectangle in window pixels.
    CRect getAbsoluteRect() const;

    CFrame* getFrame() const { return frame; }
    // Whether the frame was closed, as a host may do inside any callback a view's call out
    // reaches. The view stays valid until the frame's dispatch returns, but does nothing more.
    bool inClosedFrame() const;
    CViewContainer* getParentView() const { return parent; }
    bool isAttached() const { return parent != nullptr; }

    // Called by the container that takes or gives up the view.
    virtual void attached(CViewContainer* newParent);
    virtual void removed();
    virtual void setFrame(CFrame* newFrame) { frame = newFrame; }

protected:
    CRect size;
    CFrame* frame = nullptr;
    CViewContainer* parent = nullptr;
    CBitmap* background = nullptr;
    // Written by the editor's notifications on any thread, read by the window's thread.
    Relaxed<bool> dirty = false;
    Relaxed<bool> mouseEnabled = true;
    bool transparencyEnabled = false;
};
