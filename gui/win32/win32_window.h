// The Win32 window backend: a child window of the host's HWND that shows the frame's
// image. Unlike X11, the system delivers the window's messages to its window procedure
// from the host's message loop on the window's thread, so input reaches the frame there;
// idle() hands over a pop-up choice. The pop-up menu runs in the system's menu loop from
// a message the window posts itself, so popupMenu() returns at once.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "gui/dirty_region.h"
#include "gui/platform.h"

namespace qv::win32 {

class Win32Window final : public PlatformWindow {
public:
    // Answers null when the window cannot be made (no parent, say).
    static std::unique_ptr<Win32Window> open(PlatformFrame& frame, HWND parent, CCoord width, CCoord height);
    ~Win32Window() override;

    void invalidate(const CRect& area) override;
    void flush() override;
    void idle() override;

    bool getPointerPosition(CPoint& screen) override;
    void setPointerPosition(const CPoint& screen) override;
    void hidePointer() override;
    void showPointer() override;

    void popupMenu(const PopupRequest& request) override;
    void cancelPopup() override;

    HWND handle() const { return window_; }

private:
    Win32Window(PlatformFrame& frame, CCoord width, CCoord height);
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void copyToScreen(HDC dc, const CRect& area);
    void mouseDown(LPARAM where, CButtonState button, bool doubleClick);
    void mouseUp(LPARAM where, CButtonState button);
    void runPopup();

    PlatformFrame& frame_;
    CCoord width_;
    CCoord height_;
    HWND window_ = nullptr;
    bool pointerHidden_ = false;
    DirtyRegion dirty_;
    // The list asked for and not yet shown; the choice not yet handed to the frame.
    std::unique_ptr<PopupRequest> popupRequest_;
    bool popupOpen_ = false;
    bool popupCancelled_ = false;
    std::optional<std::int32_t> popupChoice_;
};

}  // namespace qv::win32
