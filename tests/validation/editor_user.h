// A person at the plug-in's editor: the editor opened in the host's window on the X
// server, the pointer, the buttons and the keys driven through XTest as a mouse and a
// keyboard would, and the window's pixels read back. Every action is followed by a few
// of the host's idle calls, so the editor has seen it when the action returns.
#pragma once

#include <vector>

#include "tests/validation/validation_support.h"

namespace validation {

class EditorUser {
public:
    // Opens the editor in `parent` and waits until its window is there and drawn.
    EditorUser(PluginInstance& plugin, XParent& parent);
    ~EditorUser();  // closes the editor
    EditorUser(const EditorUser&) = delete;
    EditorUser& operator=(const EditorUser&) = delete;

    bool ready() const { return editor != 0; }
    void idle(int steps = 4);

    // Positions are in the editor window's pixels.
    void moveTo(int x, int y);
    void moveBy(int dx, int dy);
    void button(unsigned int number, bool down);
    void click(int x, int y);
    void key(unsigned long keysym, bool down);
    void tap(unsigned long keysym);

    // The editor window's pixels in [left, right) × [top, bottom), row by row.
    std::vector<unsigned long> pixels(int left, int top, int right, int bottom);

private:
    PluginInstance& plugin;
    XParent& parent;
    ::_XDisplay* display = nullptr;
    unsigned long editor = 0;
};

}  // namespace validation
