// What a host reads from the bundle: the ports as the parameter table has them, and the
// factory programs as presets.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "controls/select_states.h"
#include "lv2/ports.h"
#include "model/factory_programs.h"
#include "tests/lv2/lv2_host.h"

namespace {

// Loading the bundle is shared: one world is built before the first test of the suite and deleted
// after the last. The tests only read from it, so their order does not matter.
class Lv2Description : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world = new Lv2World; }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    // The node made by uri() belongs to the caller, so the answer is kept in a local and the node
    // freed before returning. isA works the same way.
    static bool hasProperty(const LilvPort* port, const char* property) {
        LilvNode* node = world->uri(property);
        const bool has = lilv_port_has_property(world->plugin(), port, node);
        lilv_node_free(node);
        return has;
    }
    static bool isA(const LilvPort* port, const char* portClass) {
        LilvNode* node = world->uri(portClass);
        const bool is = lilv_port_is_a(world->plugin(), port, node);
        lilv_node_free(node);
        return is;
    }
    static inline Lv2World* world = nullptr;
};

constexpr char kToggled[] = "http://lv2plug.in/ns/lv2core#toggled";
constexpr char kEnumeration[] = "http://lv2plug.in/ns/lv2core#enumeration";
constexpr char kNotOnGui[] = "http://lv2plug.in/ns/ext/port-props#notOnGUI";
constexpr char kControl[] = "http://lv2plug.in/ns/lv2core#ControlPort";
constexpr char kAudio[] = "http://lv2plug.in/ns/lv2core#AudioPort";
constexpr char kInput[] = "http://lv2plug.in/ns/lv2core#InputPort";
constexpr char kOutput[] = "http://lv2plug.in/ns/lv2core#OutputPort";

TEST_F(Lv2Description, ControlPortsFollowTheParameterTable) {
    const LilvPlugin* plugin = world->plugin();
    ASSERT_NE(plugin, nullptr);
    // Stops the test on a mismatch, because the lookups by index below rely on this layout.
    ASSERT_EQ(lilv_plugin_get_num_ports(plugin), lv2port::kCount);
    EXPECT_FALSE(lilv_plugin_has_latency(plugin));
    for (const ParameterInfo& p : kParameters) {
        SCOPED_TRACE(p.name);
        // A parameter's index is also its port index, which is what lets the other helpers address
        // controls by parameter number.
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, static_cast<std::uint32_t>(p.index));
        EXPECT_TRUE(isA(port, kControl) && isA(port, kInput));
        std::string symbol = p.name;
        // The port symbol is the parameter's name in lower case. The cast to unsigned char is
        // needed because tolower is undefined for negative values other than EOF.
        for (char& c : symbol) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(plugin, port)), symbol.c_str());
        // lilv hands out the name as a new node that must be freed, while the symbol above stays
        // owned by the port and must not be.
        LilvNode* name = lilv_port_get_name(plugin, port);
        EXPECT_STREQ(lilv_node_as_string(name), p.name);
        lilv_node_free(name);
        // The range comes back as up to three new nodes, null where the bundle states none, so
        // they are checked before being read and freed afterwards.
        LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
        lilv_port_get_range(plugin, port, &def, &min, &max);
        ASSERT_TRUE(def && min && max);
        // A host that starts from the port defaults thus starts with program 0. The comparison is
        // exact, so the decimal text in the bundle must read back as the same float.
        EXPECT_EQ(lilv_node_as_float(def), kFactoryPrograms[0].values[p.index]);
        EXPECT_EQ(lilv_node_as_float(min), 0.0f);
        EXPECT_EQ(lilv_node_as_float(max), 1.0f);
        lilv_node_free(def);
        lilv_node_free(min);
        lilv_node_free(max);
        // Comparing two booleans works both ways: a missing property fails, and so does one on a
        // port whose kind should not have it.
        EXPECT_EQ(hasProperty(port, kToggled), p.kind == ParameterKind::Switch);
        EXPECT_EQ(hasProperty(port, kEnumeration), p.kind == ParameterKind::Mode);
        EXPECT_EQ(hasProperty(port, kNotOnGui), p.kind == ParameterKind::Reserved);
    }
}

TEST_F(Lv2Description, ScalePointsAreWhatTheEditorShows) {
    for (const ParameterInfo& p : kParameters) {
        if (p.kind != ParameterKind::Mode && p.kind != ParameterKind::Frequency) continue;
        SCOPED_TRACE(p.name);
        const LilvPort* port = lilv_plugin_get_port_by_index(world->plugin(), static_cast<std::uint32_t>(p.index));
        // The collection is the caller's to free, but the points, values and labels inside belong
        // to it. The label is copied into a string, and nothing is used after the free.
        LilvScalePoints* points = lilv_port_get_scale_points(world->plugin(), port);
        ASSERT_NE(points, nullptr);
        int count = 0;
        LILV_FOREACH(scale_points, i, points) {
            const LilvScalePoint* point = lilv_scale_points_get(points, i);
            const float value = lilv_node_as_float(lilv_scale_point_get_value(point));
            const std::string label = lilv_node_as_string(lilv_scale_point_get_label(point));
            // Turning the value into a state and back must return the same number, so a value that
            // merely falls within a state's range is not enough.
            if (p.kind == ParameterKind::Mode) {
                // The selector's own values, each showing a different state.
                EXPECT_EQ(value, selectValue(selectState(value))) << label;
            } else {
                // The label is the whole hertz the editor's display shows for the value.
                const int hertz = static_cast<int>(editorDisplayValue(p, value));
                // The conversion to int drops the fraction, so a display value of 440.7 needs the
                // label "440 Hz".
                EXPECT_EQ(label, std::to_string(hertz) + " Hz");
            }
            ++count;
        }
        lilv_scale_points_free(points);
        // A selector has exactly three states. For a frequency the number of points is left open,
        // with a lower bound so that an empty or nearly empty list fails.
        if (p.kind == ParameterKind::Mode) {
            EXPECT_EQ(count, 3);
        } else {
            EXPECT_GE(count, 5);
        }
    }
}

TEST_F(Lv2Description, AudioPortsAreTwoInAndTwoOut) {
    // Index and direction are paired here, so an input declared as an output fails, as does a
    // control port in an audio port's place.
    const struct {
        std::uint32_t index;
        const char* direction;
    } cases[] = {{lv2port::kInputLeft, kInput},
                 {lv2port::kInputRight, kInput},
                 {lv2port::kOutputLeft, kOutput},
                 {lv2port::kOutputRight, kOutput}};
    for (const auto& c : cases) {
        const LilvPort* port = lilv_plugin_get_port_by_index(world->plugin(), c.index);
        EXPECT_TRUE(isA(port, kAudio) && isA(port, c.direction)) << c.index;
    }
}

TEST_F(Lv2Description, PresetsAreTheFactoryPrograms) {
    for (int program = 0; program < kNumPrograms; ++program) {
        SCOPED_TRACE(program);
        // Presets are numbered from zero like the programs, so program 3 is the prefix followed by
        // "3".
        const std::string uri = lv2port::kProgramUriPrefix + std::to_string(program);
        LilvNode* node = world->uri(uri.c_str());
        LilvNode* labelPredicate = world->uri("http://www.w3.org/2000/01/rdf-schema#label");
        // The null object is the open place in the query: lilv returns whatever label the preset
        // has, as a new node to free, or null if there is none.
        LilvNode* label = lilv_world_get(world->world(), node, labelPredicate, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(lilv_node_as_string(label), kFactoryPrograms[program].name);
        lilv_node_free(label);
        lilv_node_free(labelPredicate);
        lilv_node_free(node);

        // Left uninitialised, so the assertion must stop the test before the values are read.
        // Comparing bit patterns is stricter than comparing floats: 0.0 and -0.0 would count as
        // different.
        float values[kNumParams];
        ASSERT_TRUE(world->presetValues(uri, values));
        for (int i = 0; i < kNumParams; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(values[i]),
                      std::bit_cast<std::uint32_t>(kFactoryPrograms[program].values[i]))
                << kParameters[i].name;
    }
}

}  // namespace

// Quorvane Stereo in the same bundle: its own name and UI, the same ports, its Input's
// first state named Stereo, and the same nine presets.
TEST(Lv2StereoDescription, TheStereoPluginSharesTheBundle) {
    // Two separate worlds, so a node made by one is used only with that world.
    const Lv2World stereo(QUORVANE_LV2_BUNDLE, Variant::stereo);
    const Lv2World mono;
    ASSERT_NE(stereo.plugin(), nullptr);
    ASSERT_NE(mono.plugin(), nullptr);
    LilvNode* name = lilv_plugin_get_name(stereo.plugin());
    EXPECT_STREQ(lilv_node_as_string(name), "Quorvane Stereo");
    lilv_node_free(name);
    EXPECT_EQ(lilv_plugin_get_num_ports(stereo.plugin()), lilv_plugin_get_num_ports(mono.plugin()));

    LilvUIs* uis = lilv_plugin_get_uis(stereo.plugin());
    LilvNode* ui = stereo.uri(lv2port::kStereoUiUri);
    // The entry found belongs to the collection; only the node used for the search and the
    // collection itself are freed.
    EXPECT_NE(lilv_uis_get_by_uri(uis, ui), nullptr);
    lilv_node_free(ui);
    lilv_uis_free(uis);

    const LilvPort* input = lilv_plugin_get_port_by_index(stereo.plugin(), kMonomode);
    LilvScalePoints* points = lilv_port_get_scale_points(stereo.plugin(), input);
    std::string firstState;
    // Looks for the point by its value, not by its place in the list. If none has the value 0,
    // firstState stays empty and the comparison fails.
    LILV_FOREACH(scale_points, i, points) {
        const LilvScalePoint* point = lilv_scale_points_get(points, i);
        if (lilv_node_as_float(lilv_scale_point_get_value(point)) == 0.0f)
            firstState = lilv_node_as_string(lilv_scale_point_get_label(point));
    }
    lilv_scale_points_free(points);
    EXPECT_EQ(firstState, "Stereo");

    LilvNode* presetClass = stereo.uri("http://lv2plug.in/ns/ext/presets#Preset");
    // Gives the presets that declare themselves for this plug-in, so one tied only to the mono
    // plug-in would be missing from the count.
    LilvNodes* presets = lilv_plugin_get_related(stereo.plugin(), presetClass);
    EXPECT_EQ(lilv_nodes_size(presets), static_cast<unsigned>(kNumPrograms));
    lilv_nodes_free(presets);
    lilv_node_free(presetClass);
    float values[kNumParams];
    // The same URI prefix serves both variants. The values are matched through the stereo
    // plug-in's own port symbols, so this also shows that its symbols fit the preset.
    ASSERT_TRUE(stereo.presetValues(std::string(lv2port::kProgramUriPrefix) + "7", values));
    for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(values[i], kFactoryPrograms[7].values[i]) << kParameters[i].name;
}
