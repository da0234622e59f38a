/*
 * Shows the frame's cairo image in a child window and turns the window's messages into calls on
 * the frame. The window procedure finds its object through the window's user data, set at
 * WM_NCCREATE and cleared when either side goes away. Drawing takes two ways to copyToScreen():
 * WM_PAINT for what the system wants repainted, and invalidate() followed by flush() for what the
 * frame changed. A pop-up goes from popupMenu() through a posted message to runPopup(), and its
 * choice waits there until idle() gives it to the frame.
 */
#include "gui/win32/win32_window.h"

#include <windowsx.h>

#include "gui/win32/win32_input.h"
#include "gui/win32/win32_popup.h"

namespace qv::win32 {
namespace {

// Messages from WM_APP up are private to the application, so this number meets none of the
// system's.
constexpr UINT kShowPopupMessage = WM_APP + 1;

// Looks the module up by the address of this very function, which gives the library's handle and
// not that of the host's program. The reference count stays unchanged, so the handle needs no
// release.
HMODULE kitModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&kitModule), &module);
    return module;
}

// The class name holds the module's address, so two copies of the library loaded at once
// (or one reloaded elsewhere) never share a class whose procedure lies in another copy.
void className(wchar_t (&name)[64]) { wsprintfW(name, L"QuorvaneFrame%p", static_cast<void*>(kitModule())); }

// An existing class counts as success: a second editor from the same module arrives at the same
// name and shares the class.
bool registerClass(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Without this style the system sends no double-click messages, only a second press.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = kitModule();
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The macros keep the sign: during a captured drag the pointer may lie left of or above the
// window, and 0xFFFF must read as -1, not 65535.
CPoint clientPoint(LPARAM where) { return CPoint(GET_X_LPARAM(where), GET_Y_LPARAM(where)); }

}  // namespace

std::unique_ptr<Win32Window> Win32Window::open(PlatformFrame& frame, HWND parent, CCoord width, CCoord height) {
    if (parent == nullptr || !IsWindow(parent) || width <= 0 || height <= 0) return nullptr;
    wchar_t name[64];
    className(name);
    if (!registerClass(name, &Win32Window::windowProcedure)) return nullptr;
    std::unique_ptr<Win32Window> window(new Win32Window(frame, width, height));
    // WM_CREATE and the first messages already reach the object through the creation data.
    const HWND made =
        CreateWindowExW(0, name, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, static_cast<int>(width),
                        static_cast<int>(height), parent, nullptr, kitModule(), window.get());
    // window_ was set during creation by WM_NCCREATE; this handle only tells whether creation
    // succeeded.
    if (made == nullptr) return nullptr;
    // Marks the whole area, so the next flush() shows the complete image.
    window->invalidate(CRect(0, 0, width, height));
    return window;
}

Win32Window::Win32Window(PlatformFrame& frame, CCoord width, CCoord height)
    : frame_(frame), width_(width), height_(height) {}

Win32Window::~Win32Window() {
    if (popupOpen_) EndMenu();
    if (window_ != nullptr) {
        // Must come before DestroyWindow, which sends its last messages synchronously; they then
        // find no object and get the default handling.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);  // no message reaches this object any more
        DestroyWindow(window_);
    }
    // Fails, harmlessly, while another editor's window of this class exists.
    wchar_t name[64];
    className(name);
    UnregisterClassW(name, kitModule());
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // Messages that arrive before WM_NCCREATE find null here and go to the system's default.
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    // No exception may unwind through the system's message dispatch: a message whose
    // handling failed counts as handled by the system's default.
    try {
        return self->handle(message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// A case that returns has used the message up; one that breaks passes it on to the default
// procedure. A wheel turn the frame does not want thereby travels on to the parent window.
LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window_, &paint);
            const RECT& r = paint.rcPaint;
            copyToScreen(dc, CRect(r.left, r.top, r.right, r.bottom));
            EndPaint(window_, &paint);
            return 0;
        }
        case WM_PRINTCLIENT:  // a copy into another device context (pictures of the window)
            copyToScreen(reinterpret_cast<HDC>(wParam), CRect(0, 0, width_, height_));
            return 0;
        case WM_ERASEBKGND: return 1;  // the image covers the whole window
        case WM_LBUTTONDOWN: mouseDown(lParam, kLButton, false); return 0;
        case WM_MBUTTONDOWN: mouseDown(lParam, kMButton, false); return 0;
        case WM_RBUTTONDOWN: mouseDown(lParam, kRButton, false); return 0;
        // This message replaces the second press of a double click, so it has to run the full
        // press handling too, capture included.
        case WM_LBUTTONDBLCLK: mouseDown(lParam, kLButton, true); return 0;
        case WM_MBUTTONDBLCLK: mouseDown(lParam, kMButton, true); return 0;
        case WM_RBUTTONDBLCLK: mouseDown(lParam, kRButton, true); return 0;
        case WM_LBUTTONUP: mouseUp(lParam, kLButton); return 0;
        case WM_MBUTTONUP: mouseUp(lParam, kMButton); return 0;
        case WM_RBUTTONUP: mouseUp(lParam, kRButton); return 0;
        case WM_MOUSEMOVE: frame_.platformMouseMoved(clientPoint(lParam), buttonsFromMouseFlags(wParam)); return 0;
        case WM_MOUSEWHEEL: {
            POINT where{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};  // screen coordinates here
            ScreenToClient(window_, &where);
            // One notch is WHEEL_DELTA, 120: a delta of 240 gives 2.0, and a fine wheel's -60
            // gives -0.5.
            const float distance = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
            if (frame_.platformMouseWheel(CPoint(where.x, where.y), distance, buttonsFromMouseFlags(wParam))) return 0;
            break;
        }
        case WM_KEYDOWN:
            if (frame_.platformKeyDown(keyFromVirtualKey(wParam))) return 0;
            break;
        case WM_KEYUP:
            if (frame_.platformKeyUp(keyFromVirtualKey(wParam))) return 0;
            break;
        case WM_SETCURSOR:
            // The system asks for the cursor again on mouse movement; answering TRUE keeps the
            // default from bringing the class arrow back. Outside the client area the default
            // still chooses.
            if (pointerHidden_ && LOWORD(lParam) == HTCLIENT) {
                SetCursor(nullptr);
                return TRUE;
            }
            break;
        case WM_CAPTURECHANGED:
            // A drag can lose the capture without a button release, and the pointer must not stay
            // hidden then.
            if (pointerHidden_) showPointer();
            break;
        case kShowPopupMessage: runPopup(); return 0;
        case WM_NCDESTROY:
            // The host destroyed its window, and so ours, before closing the editor.
            SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            // With window_ null, the destructor does not destroy the window a second time, and
            // flush(), hidePointer() and popupMenu() see that there is no window left.
            window_ = nullptr;
            break;
        default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Win32Window::mouseDown(LPARAM where, CButtonState button, bool doubleClick) {
    SetFocus(window_);                                 // keys and the wheel come to the editor while it is being used
    if (GetCapture() != window_) SetCapture(window_);  // the drag goes on outside the window
    frame_.platformMouseDown(clientPoint(where), heldModifiers() | button | (doubleClick ? kDoubleClick : 0));
}

void Win32Window::mouseUp(LPARAM where, CButtonState button) {
    if (pointerHidden_) showPointer();
    frame_.platformMouseUp(clientPoint(where), heldModifiers() | button);
    // The three states are combined, so the high bit survives if at least one button is down.
    // Releasing the left button while the right is still held therefore keeps the capture and the
    // drag.
    const bool anyHeld = (GetKeyState(VK_LBUTTON) | GetKeyState(VK_MBUTTON) | GetKeyState(VK_RBUTTON)) & 0x8000;
    if (!anyHeld && GetCapture() == window_) ReleaseCapture();
}

// Copies pixels one to one from the image to the same place in dc, after clipping the area to the
// window; an empty area or a missing image draws nothing.
void Win32Window::copyToScreen(HDC dc, const CRect& area) {
    cairo_surface_t* image = frame_.platformImage();
    if (image == nullptr) return;
    // Completes cairo's pending drawing before the pixels are read directly.
    cairo_surface_flush(image);
    CRect bounded = area;
    bounded.bound(CRect(0, 0, width_, height_));
    if (bounded.isEmpty()) return;
    // ARGB32 in native order is the B, G, R, A bytes of a top-down 32-bit DIB.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // The width comes from the stride, so padding at the end of a row counts as pixels and the
    // rows stay aligned: a stride of 1200 bytes gives 300 pixels.
    info.bmiHeader.biWidth = cairo_image_surface_get_stride(image) / 4;
    // A negative height declares the rows as running from top to bottom.
    info.bmiHeader.biHeight = -cairo_image_surface_get_height(image);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int x = static_cast<int>(bounded.left);
    const int y = static_cast<int>(bounded.top);
    // The source y is measured from the image's lower edge: in an image 100 high, an area at y 10
    // with height 20 gives 100 - 10 - 20 = 70.
    StretchDIBits(dc, x, y, static_cast<int>(bounded.getWidth()), static_cast<int>(bounded.getHeight()), x,
                  cairo_image_surface_get_height(image) - y - static_cast<int>(bounded.getHeight()),
                  static_cast<int>(bounded.getWidth()), static_cast<int>(bounded.getHeight()),
                  cairo_image_surface_get_data(image), &info, DIB_RGB_COLORS, SRCCOPY);
}

// Only collects the clipped area; nothing reaches the screen before flush().
void Win32Window::invalidate(const CRect& area) {
    CRect bounded = area;
    bounded.bound(CRect(0, 0, width_, height_));
    dirty_.add(bounded);
}

// Draws directly instead of waiting for WM_PAINT. The region is emptied even when there is no
// window or device context, so it cannot grow without end.
void Win32Window::flush() {
    if (!dirty_.isEmpty() && window_ != nullptr) {
        const HDC dc = GetDC(window_);
        if (dc != nullptr) {
            for (const CRect& area : dirty_) copyToScreen(dc, area);
            ReleaseDC(window_, dc);
        }
    }
    dirty_.clear();
}

void Win32Window::idle() {
    if (popupChoice_) {
        const std::int32_t choice = *popupChoice_;
        // Cleared before the call, because the frame may ask for another list from inside it, and
        // popupMenu() would take a choice still stored for an undelivered one and answer -1.
        popupChoice_.reset();
        frame_.platformPopupResult(choice);
    }
}

// Gives screen coordinates, not client ones; on failure `screen` keeps its value.
bool Win32Window::getPointerPosition(CPoint& screen) {
    POINT p;
    if (!GetCursorPos(&p)) return false;
    screen = CPoint(p.x, p.y);
    return true;
}

void Win32Window::setPointerPosition(const CPoint& screen) {
    SetCursorPos(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

// Takes effect at once through SetCursor, and lasts because WM_SETCURSOR looks at the flag.
void Win32Window::hidePointer() {
    if (window_ == nullptr) return;
    pointerHidden_ = true;
    SetCursor(nullptr);
}

void Win32Window::showPointer() {
    // Calls that find the pointer visible must not force the arrow over a cursor something else
    // has set.
    if (!pointerHidden_) return;
    pointerHidden_ = false;
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

void Win32Window::popupMenu(const PopupRequest& request) {
    if (popupOpen_) {
        popupCancelled_ = true;  // the open one answers -1 and this one follows it
        EndMenu();
    }
    // A list still waiting to be shown, or a choice idle() has not delivered, is answered with -1
    // before the new request takes its place.
    if (popupRequest_ || popupChoice_) {
        popupRequest_.reset();
        popupChoice_.reset();
        frame_.platformPopupResult(-1);
    }
    if (window_ == nullptr) {
        frame_.platformPopupResult(-1);
        return;
    }
    // A copy, because the menu is shown from a later message, after this call has returned.
    popupRequest_ = std::make_unique<PopupRequest>(request);
    if (!PostMessageW(window_, kShowPopupMessage, 0, 0)) {
        popupRequest_.reset();
        frame_.platformPopupResult(-1);
    }
}

// Drops a waiting list or choice without reporting a result. A show message still in the queue
// then finds no request and does nothing.
void Win32Window::cancelPopup() {
    popupRequest_.reset();
    popupChoice_.reset();
    if (popupOpen_) {
        popupCancelled_ = true;
        EndMenu();
    }
}

void Win32Window::runPopup() {
    if (!popupRequest_ || popupOpen_) return;
    // Moved out first, so that popupMenu(), called while the menu's loop dispatches messages, can
    // store the next request in popupRequest_.
    const std::unique_ptr<PopupRequest> request = std::move(popupRequest_);
    POINT anchor{static_cast<LONG>(request->anchor.left), static_cast<LONG>(request->anchor.bottom)};
    ClientToScreen(window_, &anchor);
    popupOpen_ = true;
    popupCancelled_ = false;
    const std::int32_t choice = trackPopupMenu(window_, anchor, *request);
    popupOpen_ = false;
    if (popupCancelled_) {
        // The message posted for the new list may have arrived inside the menu's loop, where the
        // check at the top ignored it, so it is posted again. A surplus one does no harm.
        if (popupRequest_) PostMessageW(window_, kShowPopupMessage, 0, 0);  // the list that replaced it
        return;
    }
    // Stored even when it is -1, so idle() also reports that nothing was chosen.
    popupChoice_ = choice;
}

}  // namespace qv::win32

// parent is the host's HWND.
std::unique_ptr<PlatformWindow> createWin32Window(PlatformFrame& frame, void* parent, CCoord width, CCoord height) {
    return qv::win32::Win32Window::open(frame, static_cast<HWND>(parent), width, height);
}
