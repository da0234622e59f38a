// The LV2 UI: the plug-in's own editor, a child of the host's X11 window, driven by the
// host's idle calls and told of port values by the host. Nothing of it outlives cleanup.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include <lv2/ui/ui.h>

#include "editor/gui_editor.h"
#include "gui/cframe.h"
#include "gui/x11/x11_window.h"
#include "lv2/ports.h"
#include "lv2/ui_controller.h"

namespace {

// The controller is declared first because the editor is built with it and must be destroyed
// before it. The link back to the editor is set only once both exist.
struct Ui {
    UiController controller;
    GUIEditor editor;
    Ui(LV2UI_Write_Function write, LV2UI_Controller host, const LV2UI_Touch* touch, Variant variant)
        : controller(write, host, touch), editor(controller, variant) {
        controller.setEditor(&editor);
    }
    // The editor closes while the controller still knows it; the pointer is then cleared, before
    // the members are destroyed.
    ~Ui() {
        editor.close();
        controller.setEditor(nullptr);
    }
};

// The list ends with a null pointer and may itself be null. A feature that is absent and one
// without data both give null.
const void* feature(const LV2_Feature* const* features, const char* uri) {
    for (; features && *features; ++features)
        if (std::strcmp((*features)->URI, uri) == 0) return (*features)->data;
    return nullptr;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor* descriptor, const char* pluginUri, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller host, LV2UI_Widget* widget,
                         const LV2_Feature* const* features) {
    // Each UI belongs to its own plug-in: Quorvane's face, or Quorvane Stereo's.
    const Variant variant = std::strcmp(descriptor->URI, lv2port::kStereoUiUri) == 0 ? Variant::stereo : Variant::mono;
    // A UI asked to serve the other variant's plug-in is refused. The parent window is required
    // too, while touch and resize may be missing.
    if (!pluginUri || std::strcmp(pluginUri, lv2port::pluginUri(variant)) != 0 || !write || !widget) return nullptr;
    void* parent = const_cast<void*>(feature(features, LV2_UI__parent));
    if (!parent) return nullptr;
    const auto* touch = static_cast<const LV2UI_Touch*>(feature(features, LV2_UI__touch));
    const auto* resize = static_cast<const LV2UI_Resize*>(feature(features, LV2_UI__resize));
    // Until release, the unique_ptr owns the Ui, so each early return closes the editor through
    // ~Ui. Exceptions stop here because the host calls through a C interface.
    try {
        auto ui = std::make_unique<Ui>(write, host, touch, variant);
        if (!ui->editor.open(parent)) return nullptr;
        const CFrame* frame = ui->editor.getFrame();
        // The host's widget is the X11 window id itself, cast to a pointer, so another kind of
        // platform window cannot serve.
        const auto* window = dynamic_cast<const qv::x11::X11Window*>(frame->getPlatformWindow());
        if (!window) return nullptr;
        *widget = reinterpret_cast<LV2UI_Widget>(static_cast<std::uintptr_t>(window->windowId()));
        if (resize) {
            const CRect size = frame->getViewSize();
            resize->ui_resize(resize->handle, static_cast<int>(size.getWidth()), static_cast<int>(size.getHeight()));
        }
        return ui.release();
    } catch (...) {
        return nullptr;
    }
}

void cleanup(LV2UI_Handle handle) { delete static_cast<Ui*>(handle); }

void portEvent(LV2UI_Handle handle, std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* buffer) {
    // Only plain float values: control ports are all the plug-in has.
    if (format != 0 || size != sizeof(float) || !buffer) return;
    float value;
    // The buffer arrives untyped, so its bytes are copied instead of read through a float pointer.
    std::memcpy(&value, buffer, sizeof value);
    static_cast<Ui*>(handle)->controller.portEvent(port, value);
}

int idle(LV2UI_Handle handle) {
    static_cast<Ui*>(handle)->editor.idle();
    // 0 tells the host to keep calling; any other value would mean the UI was closed.
    return 0;
}

const LV2UI_Idle_Interface kIdle = {idle};

const void* extensionData(const char* uri) {
    return uri && std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &kIdle : nullptr;
}

// Both entries share every function; instantiate tells the variants apart by the descriptor's URI.
const LV2UI_Descriptor kDescriptors[] = {
    {lv2port::kUiUri, instantiate, cleanup, portEvent, extensionData},
    {lv2port::kStereoUiUri, instantiate, cleanup, portEvent, extensionData},
};

}  // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
    // Hosts count up from 0 until they get null, here at index 2.
    return index < std::size(kDescriptors) ? &kDescriptors[index] : nullptr;
}
