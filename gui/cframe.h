// The top view of an editor window: owns the off-screen image every view is drawn into
// and the platform window that shows it, repaints dirty views, and dispatches the
// window's mouse, wheel and key events into its views.
#pragma once

#include <memory>

#include "gui/cviewcontainer.h"
#include "gui/platform.h"
#include "gui/popup_owner.h"
#include "gui/sans_face.h"

class VSTGUIEditorInterface;

class CFrame : public CViewContainer, public PlatformFrame {
public:
    // size gives the window's width and height (its origin is always 0, 0). The platform
    // window is created in systemWindow by the backend chosen with setPlatformKind; when
    // none can be had the frame still draws into its image.
    CFrame(const CRect& size, void* systemWindow, VSTGUIEditorInterface* editor);
    // Deleting a frame that may be dispatching is close()'s business.
    ~CFrame() override;
    CFrame(const CFrame&) = delete;

    // Ends the frame: deletes it now, or, when it is dispatching an event (a view's call
    // out may reach a host that closes the editor right there), once that dispatch
    // returns. A closed frame dispatches nothing more; its views stay valid until then.
    void close();
    bool isClosed() const { return closed; }

    VSTGUIEditorInterface* getEditor() const { return editor; }
    void* getSystemWindow() const { return systemWindow; }
    PlatformWindow* getPlatformWindow() const { return window.get(); }
    bool hasWindow() const { return window != nullptr; }
    cairo_surface_t* getImage() const { return image; }

    // Repaints this area (window pixels) now, from the bottom view up, and marks it for
    // copying to the screen.
    void invalidRect(const CRect& rect);
    // Repaints every dirty view now.
    void invalidateDirtyViews();
    // true repaints the whole window now.
    void setDirty(bool state = true) override;
    // The background lies under every pixel, also where no view is: the whole window is
    // repainted so that areas outside every view never keep what was drawn before it.
    void setBackground(CBitmap* bitmap) override;
    // One idle step: take the window's events, then showChanges().
    void doIdleStuff();
    // Repaints every dirty view and copies every changed area to the screen now.
    void showChanges();

    CPoint getOrigin() const override { return CPoint(); }
    void draw(CDrawContext* context) override;

    // The view that receives keys: the last view that took a press.
    void setFocusView(CView* view) { focusView = view; }
    CView* getFocusView() const { return focusView; }

    // Pointer operations for controls that drag with a hidden pointer (screen pixels).
    bool getPointerPosition(CPoint& screen);
    void setPointerPosition(const CPoint& screen);
    void hidePointer();
    void showPointer();

    // Opens the pop-up list for this owner; the choice comes back through its
    // popupChosen during a later idle step.
    void popupMenu(PopupOwner* owner, const PopupRequest& request);
    PopupOwner* getPopupOwner() const { return popupOwner; }

    // Forgets focus, press and pop-up owner inside a view leaving the tree.
    void viewRemoved(CView* view) override;

    bool isTypeOf(const char* type) const override;

    // PlatformFrame
    cairo_surface_t* platformImage() override { return image; }
    void platformMouseDown(CPoint where, CButtonState buttons) override;
    void platformMouseUp(CPoint where, CButtonState buttons) override;
    void platformMouseMoved(CPoint where, CButtonState buttons) override;
    bool platformMouseWheel(CPoint where, float distance, CButtonState buttons) override;
    bool platformKeyDown(const CKeyCode& key) override;
    bool platformKeyUp(const CKeyCode& key) override;
    void platformPopupResult(std::int32_t index) override;

private:
    // Marks the time the frame is inside one of its entry points; the outermost one
    // deletes a frame closed meanwhile on its way out.
    class Dispatch {
    public:
        explicit Dispatch(CFrame& frame) : frame(frame) { ++frame.dispatchDepth; }
        ~Dispatch() {
            if (--frame.dispatchDepth == 0 && frame.closed) delete &frame;
        }
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;

    private:
        CFrame& frame;
    };

    void drawArea(const CRect& area);
    bool inSubtree(const CView* root, const CView* view) const;

    VSTGUIEditorInterface* editor;
    void* systemWindow;
    SansFaceUse face;  // keeps the text face and its glyphs while the window exists
    cairo_surface_t* image = nullptr;
    std::unique_ptr<PlatformWindow> window;
    CView* focusView = nullptr;
    PopupOwner* popupOwner = nullptr;
    CView* popupView = nullptr;    // the owner's view, taken when the list opened
    CButtonState heldButtons = 0;  // mouse buttons down since the press
    bool inEvents = false;
    int dispatchDepth = 0;
    bool closed = false;
};
