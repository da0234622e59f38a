/*
 * Finds the plug-in's UI through lilv, loads its binary with dlopen and plays the host's side of
 * the LV2 UI interface. The constructor does the finding and loading and leaves either a
 * descriptor or an error text. open() then makes one UI instance from that descriptor, idle() and
 * portEvent() drive it, and close() cleans it up so that open() can be called again. What the UI
 * sends back arrives in two static callbacks, which get the host object as an opaque pointer and
 * append to one list, so writes and touches stay in the order they were made.
 */
#include "tests/lv2/lv2_ui_host.h"

#include <dlfcn.h>

#include <cstring>

#include "lv2/ports.h"

Lv2UiHost::Lv2UiHost(const Lv2World& world) {
    if (!world.plugin()) {
        loadError = "no plug-in in the bundle";
        return;
    }
    LilvUIs* uis = lilv_plugin_get_uis(world.plugin());
    variant = world.variant();
    LilvNode* uiUri = world.uri(lv2port::uiUri(variant));
    const LilvUI* ui = lilv_uis_get_by_uri(uis, uiUri);
    lilv_node_free(uiUri);
    if (ui) {
        char* binary = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
        char* bundle = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_bundle_uri(ui)), nullptr);
        // Copied, since the lilv string is freed below while open() needs the path for
        // instantiate.
        bundlePath = bundle;
        library = dlopen(binary, RTLD_NOW | RTLD_LOCAL);
        if (!library) loadError = dlerror();
        lilv_free(binary);
        lilv_free(bundle);
    } else {
        loadError = "the plug-in names no UI";
    }
    lilv_uis_free(uis);
    if (!library) return;
    using DescriptorFunction = const LV2UI_Descriptor* (*)(std::uint32_t);
    // Without the symbol the loop below is skipped, and a table without this URI ends in null;
    // both leave descriptor null.
    auto function = reinterpret_cast<DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    // The binary's UI for this plug-in, found by its URI as hosts find it.
    for (std::uint32_t i = 0; function && (descriptor = function(i)) != nullptr; ++i)
        if (std::strcmp(descriptor->URI, lv2port::uiUri(variant)) == 0) break;
    if (!descriptor) {
        loadError = "no lv2ui_descriptor";
        return;
    }
    if (descriptor->extension_data)
        idleInterface = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
}

Lv2UiHost::~Lv2UiHost() {
    // The cleanup code lives in the library, so the UI has to go before dlclose unmaps it.
    close();
    if (library) dlclose(library);
}

bool Lv2UiHost::open(void* parent, bool touch) {
    if (!descriptor || handle) return false;
    LV2_Feature parentFeature{LV2_UI__parent, parent};
    LV2_Feature touchFeature{LV2_UI__touch, &touchFeatureData};
    LV2_Feature idleFeature{LV2_UI__idleInterface, nullptr};
    // Readers stop at the first null, so a null in the touch feature's place just ends the list
    // one entry sooner; that feature must stay last.
    const LV2_Feature* features[] = {&parentFeature, &idleFeature, touch ? &touchFeature : nullptr, nullptr};
    LV2UI_Widget widget = nullptr;
    handle = descriptor->instantiate(descriptor, lv2port::pluginUri(variant), bundlePath.c_str(), write, this, &widget,
                                     features);
    widgetId = reinterpret_cast<std::uintptr_t>(widget);
    return handle != nullptr;
}

void Lv2UiHost::idle() {
    if (handle && idleInterface) idleInterface->idle(handle);
}

void Lv2UiHost::portEvent(std::uint32_t port, float value) {
    if (handle) descriptor->port_event(handle, port, sizeof value, 0, &value);
}

void Lv2UiHost::close() {
    if (!handle) return;
    descriptor->cleanup(handle);
    handle = nullptr;
    widgetId = 0;
}

void Lv2UiHost::write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size, std::uint32_t protocol,
                      const void* buffer) {
    auto* host = static_cast<Lv2UiHost*>(controller);
    float value = 0.0f;
    // Protocol 0 is a plain float; a write of another protocol or size is still recorded, with
    // value 0.
    if (protocol == 0 && size == sizeof value) std::memcpy(&value, buffer, sizeof value);
    host->recorded.push_back({UiCall::Kind::Write, port, value});
}

void Lv2UiHost::touched(LV2UI_Feature_Handle handle, std::uint32_t port, bool grabbed) {
    auto* host = static_cast<Lv2UiHost*>(handle);
    host->recorded.push_back({grabbed ? UiCall::Kind::TouchStart : UiCall::Kind::TouchEnd, port, 0.0f});
}
