/*
 * Plays the host's part for the LV2 tests through lilv: it loads one bundle, picks a variant's
 * plug-in from it, reads presets and runs audio. Lv2World loads the preset resources while it is
 * built, and presetValues later turns one into a state and collects its port values through a
 * callback. Lv2Instance connects the control ports once to its own array and the audio ports anew
 * for each run. The plug-in belongs to the world, so a world must outlive its instances.
 */
#include "tests/lv2/lv2_host.h"

#include <cstring>

#include <lv2/urid/urid.h>

#include "lv2/ports.h"
#include "model/factory_programs.h"

Lv2World::Lv2World(const std::string& bundleFolder, Variant variant) : pluginVariant(variant) {
    lilvWorld = lilv_world_new();
    const std::string uriText = "file://" + bundleFolder + "/";
    LilvNode* bundle = lilv_new_uri(lilvWorld, uriText.c_str());
    lilv_world_load_bundle(lilvWorld, bundle);
    lilv_node_free(bundle);
    LilvNode* pluginUri = uri(lv2port::pluginUri(variant));
    // Null if the bundle lacks this variant; the presets are then skipped.
    found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(lilvWorld), pluginUri);
    lilv_node_free(pluginUri);
    if (found) {
        LilvNode* presetClass = uri("http://lv2plug.in/ns/ext/presets#Preset");
        LilvNodes* presets = lilv_plugin_get_related(found, presetClass);
        // Loading the bundle reads only its manifest; the port values of a preset can sit in a
        // file of their own, which this reads.
        LILV_FOREACH(nodes, i, presets) lilv_world_load_resource(lilvWorld, lilv_nodes_get(presets, i));
        lilv_nodes_free(presets);
        lilv_node_free(presetClass);
    }
}

Lv2World::~Lv2World() { lilv_world_free(lilvWorld); }

// Returns a new node that the caller must free.
LilvNode* Lv2World::uri(const char* text) const { return lilv_new_uri(lilvWorld, text); }

namespace {
struct PresetTarget {
    const LilvPlugin* plugin;
    float* values;
    int set;
};

void takePortValue(const char* symbol, void* data, const void* value, std::uint32_t size, std::uint32_t) {
    auto* target = static_cast<PresetTarget*>(data);
    // A value of another size is skipped and not counted, so presetValues then reports failure.
    if (size != sizeof(float)) return;
    for (int i = 0; i < kNumParams; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(target->plugin, static_cast<std::uint32_t>(i));
        if (std::strcmp(lilv_node_as_string(lilv_port_get_symbol(target->plugin, port)), symbol) != 0) continue;
        std::memcpy(&target->values[i], value, sizeof(float));
        ++target->set;
    }
}

// Gives every URI the same number, so types cannot be told apart by it; takePortValue goes by size
// instead.
std::uint32_t mapNothing(LV2_URID_Map_Handle, const char*) { return 1; }
}  // namespace

bool Lv2World::presetValues(const std::string& presetUri, float (&values)[kNumParams]) const {
    LV2_URID_Map map{nullptr, mapNothing};
    LilvNode* node = uri(presetUri.c_str());
    LilvState* state = lilv_state_new_from_world(lilvWorld, &map, node);
    lilv_node_free(node);
    if (!state) return false;
    PresetTarget target{found, values, 0};
    lilv_state_emit_port_values(state, takePortValue, &target);
    lilv_state_free(state);
    // A preset that lacks one port counts one short and gives false, though the values found have
    // already been written.
    return target.set == kNumParams;
}

Lv2Instance::Lv2Instance(const Lv2World& world, double sampleRate, bool activated) {
    if (!world.plugin()) return;
    instance = lilv_plugin_instantiate(world.plugin(), sampleRate, nullptr);
    if (!instance) return;
    for (int i = 0; i < kNumParams; ++i) {
        controls[i] = kFactoryPrograms[0].values[i];
        // The port keeps this address, so a later change in controls reaches the next run without
        // reconnecting.
        lilv_instance_connect_port(instance, static_cast<std::uint32_t>(i), &controls[i]);
    }
    if (activated) activate();
}

Lv2Instance::~Lv2Instance() {
    if (!instance) return;
    // Must come before the free; it does nothing if the instance is not active.
    deactivate();
    lilv_instance_free(instance);
}

void Lv2Instance::activate() {
    if (active) return;
    lilv_instance_activate(instance);
    active = true;
}

void Lv2Instance::deactivate() {
    if (!active) return;
    lilv_instance_deactivate(instance);
    active = false;
}

// Needs a successfully created instance. Buffers may differ from call to call, so they are
// connected each time.
void Lv2Instance::run(const float* left, const float* right, float* outLeft, float* outRight, std::uint32_t frames) {
    lilv_instance_connect_port(instance, lv2port::kInputLeft, const_cast<float*>(left));
    lilv_instance_connect_port(instance, lv2port::kInputRight, const_cast<float*>(right));
    lilv_instance_connect_port(instance, lv2port::kOutputLeft, outLeft);
    lilv_instance_connect_port(instance, lv2port::kOutputRight, outRight);
    lilv_instance_run(instance, frames);
}
