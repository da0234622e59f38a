// The editor in a real window under Windows (Wine): opened in a hidden host window, its
// pictures compared with the golden ones, a knob dragged with mouse messages (the pointer
// hidden and moved back), a program chosen from the programs menu, and the help panel.
//   editor_window_check DLL GOLDEN_FOLDER
#include <windows.h>

#include <cairo.h>

#include <cstdio>
#include <string>

#include "model/face_layout.h"
#include "picture_compare.h"
#include "tools/host/vst_host.h"

namespace {

// Failed checks add up here over the whole run; main prints the total and turns it into the exit
// code.
int failures = 0;

// A failure is printed and counted but does not stop the run, so one run reports on all the
// scenarios.
void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

// Empties the thread's queue for all its windows and returns as soon as nothing is waiting;
// GetMessageW would block here once the queue ran dry.
void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The keys that pick the third entry of an open menu, once its loop runs.
constexpr UINT_PTR kMenuKeysTimer = 7;
LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kMenuKeysTimer) {
        // SetTimer repeats until it is killed, so the timer is stopped first and the keys go out
        // just once.
        KillTimer(window, kMenuKeysTimer);
        // Opened with nothing highlighted, a menu goes to its first entry on the first Down. Three
        // presses thus reach index 2, which Return then picks. The keys are posted, not sent,
        // because a menu's loop takes its keyboard input from the message queue.
        for (int i = 0; i < 3; ++i) PostMessageW(window, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeHostWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = hostProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuorvaneTestHost";
    RegisterClassW(&windowClass);
    // Never shown: the editor paints into its own image and answers WM_PRINTCLIENT.
    return CreateWindowExW(0, L"QuorvaneTestHost", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Keeps the editor open for one scope: the constructor opens it under the host window, the
// destructor closes it. The plug-in and the host window must outlive it. Only one may be open at a
// time, since the window is found as the host's topmost child.
class OpenEditor {
public:
    OpenEditor(PluginInstance& plugin, HWND host) : plugin(plugin) {
        ERect* rect = nullptr;
        plugin.dispatch(effEditGetRect, 0, 0, &rect);
        plugin.dispatch(effEditOpen, 0, 0, host);
        // The open call's result is not looked at; when no child window was created, this stays
        // null.
        window = GetWindow(host, GW_CHILD);
        idle();
    }
    ~OpenEditor() { plugin.dispatch(effEditClose); }
    // Messages are handled on both sides of the idle call: those already waiting before it, and
    // those it posts itself afterwards, so callers can check the outcome right away.
    void idle() {
        pumpMessages();
        plugin.dispatch(effEditIdle);
        pumpMessages();
    }
    void click(FaceView view) {
        const LPARAM where = centre(view);
        // SendMessageW returns only when the window has handled the press. If the press opens a
        // menu, this line lasts until the menu's own loop has ended.
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessageW(window, WM_LBUTTONUP, 0, where);
        idle();
    }
    static LPARAM centre(FaceView view) {
        const FaceRect r = faceRect(view);
        // Client coordinates packed as mouse messages carry them, x in the low word and y in the
        // high word. Halves round down: edges at 10 and 31 give 20.
        return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // What the window shows, as the image surface it was drawn from.
    cairo_surface_t* picture() const {
        RECT client;
        GetClientRect(window, &client);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = client.right;
        // A negative height makes the bitmap top-down, so its first row is the top one, as in a
        // cairo image; a positive height would give the picture upside down.
        info.bmiHeader.biHeight = -client.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        // GDI may batch its drawing; the flush completes it before the bitmap's memory is read
        // directly.
        GdiFlush();
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, client.right, client.bottom);
        cairo_surface_flush(image);
        for (int y = 0; y < client.bottom; ++y) {
            // At 32 bits a pixel the bitmap's rows have no padding, so the width serves as the row
            // step. The cairo image is stepped by its own stride.
            const auto* from = static_cast<const std::uint32_t*>(bits) + y * client.right;
            auto* to = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image) +
                                                        y * cairo_image_surface_get_stride(image));
            for (int x = 0; x < client.right; ++x) to[x] = from[x] | 0xFF000000u;  // the window is opaque
        }
        // Cairo has to be told that the pixels were written behind its back, or it may go on using
        // cached contents.
        cairo_surface_mark_dirty(image);
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back in first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        // The surface belongs to the caller, who must destroy it.
        return image;
    }

    PluginInstance& plugin;
    HWND window = nullptr;
};

// Fails when more pixels differ than the tolerance allows, and also when the golden picture cannot
// be read: the count is then -1. In both cases the actual picture is saved in the current folder
// for a look.
void comparePicture(const OpenEditor& editor, const std::string& golden, const char* what) {
    // On a missing file cairo returns a surface in an error state, not null, so the status can be
    // asked and the surface destroyed as usual.
    cairo_surface_t* expected = cairo_image_surface_create_from_png(golden.c_str());
    cairo_surface_t* actual = editor.picture();
    const long differing =
        cairo_surface_status(expected) == CAIRO_STATUS_SUCCESS ? differingPixels(actual, expected) : -1;
    // The face is 409 by 273, or 111657 pixels; the allowed share of them is rounded down.
    const long allowed = static_cast<long>(409 * 273 * kDifferingShare);
    std::printf("%s: %ld pixels differ (allowed %ld)\n", what, differing, allowed);
    if (differing < 0 || differing > allowed)
        cairo_surface_write_to_png(actual, (std::string("actual-") + what + ".png").c_str());
    check(differing >= 0 && differing <= allowed, what);
    cairo_surface_destroy(actual);
    cairo_surface_destroy(expected);
}

// Sets no program itself: it relies on main having left program 0 selected, with Gain1 low enough
// to rise.
void dragKnob(PluginInstance& plugin, HWND host) {
    OpenEditor editor(plugin, host);
    const float before = plugin.getParameter(15);  // Gain1
    const LPARAM press = OpenEditor::centre(FaceView::knobGain1);
    const int x = LOWORD(press), y = HIWORD(press);
    // Sent mouse messages do not move the real pointer, so it is placed by hand. This is the spot
    // it must come back to.
    SetCursorPos(300, 300);
    SendMessageW(editor.window, WM_LBUTTONDOWN, MK_LBUTTON, press);
    check(GetCursor() == nullptr, "the pointer is hidden during a knob drag");
    SendMessageW(editor.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y - 10));
    SendMessageW(editor.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y - 20));
    SetCursorPos(300, 255);  // where the user's pointer went
    SendMessageW(editor.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y - 45));
    POINT p;
    GetCursorPos(&p);
    check(p.x == 300 && p.y == 300, "a drag of 40 pixels moves the pointer back to where it was pressed");
    // The release comes at the press point again, so the check on Gain1 also shows that letting go
    // there does not undo the drag.
    SendMessageW(editor.window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    editor.idle();
    check(plugin.getParameter(15) > before, "dragging the Gain1 knob up raises Gain1");
    check(!plugin.callsWithOpcode(audioMasterAutomate).empty(), "the drag reaches the host as automation");
    check(!plugin.callsWithOpcode(audioMasterBeginEdit).empty() && !plugin.callsWithOpcode(audioMasterEndEdit).empty(),
          "the drag is one edit, begun and ended");
    check(GetCursor() != nullptr, "the pointer shows again after the release");
}

void turnWheel(PluginInstance& plugin, HWND host) {
    plugin.setProgram(0);
    OpenEditor editor(plugin, host);
    const float before = plugin.getParameter(16);  // Freq1
    POINT where{LOWORD(OpenEditor::centre(FaceView::knobFreq1)), HIWORD(OpenEditor::centre(FaceView::knobFreq1))};
    ClientToScreen(editor.window, &where);  // the wheel message carries screen coordinates
    SendMessageW(editor.window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(where.x, where.y));
    editor.idle();
    const float after = plugin.getParameter(16);
    std::printf("wheel: Freq1 %.4f -> %.4f\n", before, after);
    // From 0.30 the result must lie between 0.39 and 0.41. A notch counted twice fails, and so
    // does a start so near 1 that the step is cut short.
    check(after > before + 0.09f && after < before + 0.11f, "a wheel notch up over a knob adds a tenth");
}

void chooseProgram(PluginInstance& plugin, HWND host) {
    // Starting from program 0 means that a 2 at the end can only have come from the menu.
    plugin.setProgram(0);
    OpenEditor editor(plugin, host);
    // The timer has to be set before the click, which does not return while the menu is open. The
    // menu's loop dispatches the timer message to hostProcedure, and that posts the keys.
    SetTimer(host, kMenuKeysTimer, 300, nullptr);
    editor.click(FaceView::menuPrograms);  // the menu runs in its loop from here until the keys
    editor.idle();
    check(plugin.program() == 2, "the third entry of the programs menu chooses program 2");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: editor_window_check DLL GOLDEN_FOLDER\n");
        return 2;
    }
    const std::string golden = argv[2];
    PluginLibrary library(argv[1]);
    PluginInstance plugin(library);
    if (!plugin.valid()) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], library.error().c_str());
        return 1;
    }
    const HWND host = makeHostWindow();
    for (const int program : {0, 1, 3, 7}) {
        plugin.setProgram(program);
        OpenEditor editor(plugin, host);
        check(editor.window != nullptr, "the editor opens a child window of the host's");
        const std::string name = "program-" + std::to_string(program);
        comparePicture(editor, golden + "\\" + name + ".png", name.c_str());
    }
    // Each editor of the loop above is closed by now, so any child still found was left behind.
    check(GetWindow(host, GW_CHILD) == nullptr, "closing the editor removes its window");
    for (int cycle = 0; cycle < 20; ++cycle) {
        OpenEditor editor(plugin, host);
        // Even cycles click the bypass button and odd ones the help button. The last cycle is 19,
        // so the editor is closed right after a help click, and the picture below must still be
        // that of a plain program 7.
        editor.click(cycle % 2 ? FaceView::buttonHelp : FaceView::buttonBypass1);
    }
    {
        plugin.setProgram(7);
        OpenEditor editor(plugin, host);
        comparePicture(editor, golden + "\\program-7.png", "program-7 after 20 open and close cycles");
    }
    {
        plugin.setProgram(0);
        OpenEditor editor(plugin, host);
        editor.click(FaceView::buttonHelp);
        comparePicture(editor, golden + "\\help-panel.png", "help-panel");
    }
    dragKnob(plugin, host);
    turnWheel(plugin, host);
    chooseProgram(plugin, host);
    // The host goes last, after the scopes above have closed their editors; destroying it earlier
    // would take the editor's child window with it.
    DestroyWindow(host);
    std::printf("%d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
