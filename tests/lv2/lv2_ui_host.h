// A small LV2 UI host for the tests: loads the bundle's UI binary as LV2 hosts do, embeds
// the UI in a parent window, calls its idle interface, sends it port values and records
// what it writes and touches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <lv2/ui/ui.h>

#include "tests/lv2/lv2_host.h"

// One call of the UI to the host: a port write, or the start or end of a touch.
struct UiCall {
    enum class Kind { Write, TouchStart, TouchEnd } kind;
    std::uint32_t port;
    float value;  // of a write
    bool operator==(const UiCall&) const = default;
};

class Lv2UiHost {
public:
    explicit Lv2UiHost(const Lv2World& world);
    ~Lv2UiHost();  // cleans the UI up if it is still there
    Lv2UiHost(const Lv2UiHost&) = delete;
    Lv2UiHost& operator=(const Lv2UiHost&) = delete;

    bool loaded() const { return descriptor != nullptr; }
    const std::string& error() const { return loadError; }

    // Instantiates the UI in the parent window; with touch false the host offers no touch.
    bool open(void* parent, bool touch = true);
    void idle();
    void portEvent(std::uint32_t port, float value);
    void close();
    bool isOpen() const { return handle != nullptr; }
    // The UI's own window, as it reported it.
    std::uintptr_t widget() const { return widgetId; }

    const std::vector<UiCall>& calls() const { return recorded; }
    void clearCalls() { recorded.clear(); }

private:
    static void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size, std::uint32_t protocol,
                      const void* buffer);
    static void touched(LV2UI_Feature_Handle host, std::uint32_t port, bool grabbed);

    Variant variant = Variant::mono;  // whose UI
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    std::string bundlePath;
    std::string loadError;
    LV2UI_Handle handle = nullptr;
    std::uintptr_t widgetId = 0;
    std::vector<UiCall> recorded;
    LV2UI_Touch touchFeatureData{this, touched};  // the UI keeps it while it lives
};
