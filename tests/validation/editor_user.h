// A person at the plug-in's editor: the editor opened in a stand-in host's window on the
// X server, the pointer, the buttons and the keys driven through XTest as a mouse and a
// keyboard would, and the window's pixels read back. Every action is followed by a few
// of the host's idle calls, so the editor has seen it when the action returns.
#pragma once

#include <functional>
#include <vector>

#include "tests/gui_x11/x11_fixture.h"
#include "tests/validation/validation_support.h"

namespace validation {

// How the stand-in host opens, idles and closes the editor of a plug-in format.
struct EditorCalls {
    std::function<bool(void* parent)> open;
    std::function<void()> idle;
    std::function<void()> close;
};

class EditorUser {
public:
    // The host's window and an input connection; the editor is not opened yet.
    explicit EditorUser(PluginInstance& plugin);
    explicit EditorUser(EditorCalls calls);
    ~EditorUser();  // lets go of keys and buttons and closes the editor
    EditorUser(const EditorUser&) = delete;
    EditorUser& operator=(const EditorUser&) = delete;

    bool ready() const;
    void* parentHandle() const { return host.parentHandle(); }
    // Opens the editor in the host's window and waits until it is drawn.
    bool open();
    void idle(int steps = 4);

    // Positions are in the pixels of the editor window open now.
    void moveTo(int x, int y);
    void moveBy(int dx, int dy);
    void button(unsigned int number, bool down);
    void click(int x, int y);
    void key(unsigned long keysym, bool down);
    void tap(unsigned long keysym);
    // Idles until a pop-up list (a mapped override-redirect window) is on the screen.
    bool waitForPopup();
    // Picks the program `steps` entries below the current one in the programs menu, with
    // the keyboard; false when the list did not open.
    bool pickProgram(int steps);

    // The editor window's pixels in [left, right) × [top, bottom), row by row; empty
    // while it is not on the screen.
    std::vector<unsigned long> pixels(int left, int top, int right, int bottom);

private:
    EditorCalls calls;
    TestHost host;
};

}  // namespace validation
