// A view holding child views, drawn in the order added over the container's back colour
// and background bitmap. Children's rectangles are relative to the container's top-left
// corner. A child added belongs to the container.
#pragma once

#include <vector>

#include "gui/ccolor.h"
#include "gui/cview.h"

class CViewContainer : public CView {
public:
    CViewContainer(const CRect& size, CFrame* frame, CBitmap* background = nullptr);
    ~CViewContainer() override;
    CViewContainer(const CViewContainer&) = delete;

    // Refuses (false) a null view, itself, or a view that already has a parent.
    virtual bool addView(CView* view);
    // False if the view is not a child. withForget drops the container's reference
    // (destroying the view unless someone else holds it); otherwise the caller owns it.
    virtual bool removeView(CView* view, bool withForget = true);
    virtual void removeAll(bool withForget = true);
    bool isChild(const CView* view) const;
    // Whether view is this container, a child, or a child of a child container.
    bool isInTree(const CView* view) const;
    int getNbViews() const { return static_cast<int>(children.size()); }
    CView* getView(int index) const;

    void setBackColor(const CColor& c) { backColor = c; }
    const CColor& getBackColor() const { return backColor; }
    // Where the children's coordinates start, in the parent's coordinates.
    virtual CPoint getOrigin() const { return size.topLeft(); }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    bool isDirty() const override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override { return nullptr; }
    bool isContainer() const override { return true; }
    void setFrame(CFrame* newFrame) override;

    // Calls f for every dirty view below this container, in drawing order.
    template <typename F>
    void forEachDirtyView(F&& f) {
        for (CView* child : children) {
            if (child->isContainer())
                static_cast<CViewContainer*>(child)->forEachDirtyViewSelf(f);
            else if (child->isDirty())
                f(child);
        }
    }

protected:
    // Draws the container's own back colour and background (parent coordinates).
    virtual void drawBackground(CDrawContext* context);
    // Forgets a press/focus/pop-up owner that lies inside the view being removed.
    virtual void viewRemoved(CView* view);

    std::vector<CView*> children;
    CColor backColor = kBlackCColor;
    CView* mouseDownView = nullptr;  // the child holding the press until the release

private:
    template <typename F>
    void forEachDirtyViewSelf(F& f) {
        if (dirty)
            f(this);
        else
            forEachDirtyView(f);
    }
};
