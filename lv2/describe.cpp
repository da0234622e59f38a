// Writes the bundle's description from the parameter table and the factory programs:
//   quorvane-lv2-describe FOLDER VERSION
// gives FOLDER/manifest.ttl, FOLDER/quorvane.ttl and FOLDER/presets.ttl, for Quorvane and
// Quorvane Stereo (the same ports and presets; Monomode's first state is named for each).
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "controls/select_states.h"
#include "lv2/ports.h"
#include "model/factory_programs.h"
#include "model/parameters.h"

namespace {

// Turtle prefixes hold only within one document, so manifest, plugins and presets each begin with
// this block. Its closing blank line sets off the first subject.
constexpr char kPrefixes[] =
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n\n";

// The texts the editor's selectors show for the three modes (Monomode's first one is the
// plug-in's own, from model/variants.h).
struct ModeTexts {
    ParameterIndex index;
    const char* texts[3];
};
// controlPort looks a mode up here by its index and fills the null entry with the variant's
// firstInputState. A Mode parameter without a row would get no scale points.
constexpr ModeTexts kModeTexts[] = {
    {kMonomode, {nullptr, "Left", "Right"}},
    {kEmpmode, {"Off", "Pull", "Push"}},
    {kEmpmode1, {"Off", "Emphasis", "De-emphasis"}},
    {kEmpmode2, {"Off", "Emphasis", "De-emphasis"}},
};

// The frequencies a generic control marks on Freq1 and Freq2.
constexpr int kMarkedHertz[] = {50, 100, 200, 500, 1000, 2000, 5000, 10000};

// The shortest text that reads back as the same 32-bit float.
std::string number(float value) {
    char text[32];
    // Nine significant digits are enough to bring back any finite 32-bit float, so the loop ends
    // with a usable text. 0.1f already reads back equal from "0.1" and stops at one digit; 1.0f
    // gives "1", which becomes "1.0" below.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    std::string s = text;
    // Turtle reads "1" as an integer and "1e-05" as a double; both are fine for LV2, but
    // a decimal point keeps every value a number of the same kind.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// The port description and the presets both take their symbols from here. A preset finds its port
// by this text, so the two must stay identical.
std::string symbol(const ParameterInfo& p) {
    std::string s = p.name;
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The smallest port value whose editor display reads at least HERTZ.
float valueShowing(const ParameterInfo& p, int hertz) {
    // The square root is only a first guess, from a display that grows with the square of the
    // value: at a displayScale of 20000, 5000 Hz starts at 0.5. The first loop then climbs float
    // by float until the display reaches HERTZ, and the second steps back while the next lower
    // float still shows enough. This relies on the display never falling as the value rises.
    float value = static_cast<float>(std::sqrt(hertz / static_cast<double>(p.displayScale)));
    while (editorDisplayValue(p, value) < static_cast<float>(hertz)) value = std::nextafter(value, 2.0f);
    while (value > 0.0f && editorDisplayValue(p, std::nextafter(value, 0.0f)) >= static_cast<float>(hertz))
        value = std::nextafter(value, 0.0f);
    return value;
}

// The first point writes the predicate and later ones continue its object list with a comma. FIRST
// must therefore be one variable kept across all points of a port. Nothing closes the list here,
// as another point may follow.
void scalePoint(std::ostream& out, const char* label, float value, bool& first) {
    out << (first ? "        lv2:scalePoint " : " ,\n            ") << "[ rdfs:label \"" << label << "\" ; rdf:value "
        << number(value) << " ]";
    first = false;
}

// Writes the inside of one port's brackets; plugin writes the brackets themselves. The maximum is
// left without a semicolon, so each kind that adds a property begins with one and an Amount adds
// nothing.
void controlPort(std::ostream& out, const ParameterInfo& p, Variant variant) {
    out << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << p.index << " ;\n"
        << "        lv2:symbol \"" << symbol(p) << "\" ;\n"
        << "        lv2:name \"" << p.name << "\" ;\n"
        << "        lv2:default " << number(kFactoryPrograms[0].values[p.index]) << " ;\n"
        << "        lv2:minimum 0.0 ;\n"
        << "        lv2:maximum 1.0";
    bool first = true;
    switch (p.kind) {
        case ParameterKind::Switch: out << " ;\n        lv2:portProperty lv2:toggled"; break;
        case ParameterKind::Reserved: out << " ;\n        lv2:portProperty pprops:notOnGUI"; break;
        case ParameterKind::Mode:
            out << " ;\n        lv2:portProperty lv2:enumeration ;\n";
            for (const ModeTexts& mode : kModeTexts)
                if (mode.index == p.index)
                    for (int state = 0; state < 3; ++state) {
                        const char* text = mode.texts[state] ? mode.texts[state] : variantInfo(variant).firstInputState;
                        scalePoint(out, text, selectValue(state), first);
                    }
            break;
        case ParameterKind::Frequency:
            out << " ;\n";
            for (int hertz : kMarkedHertz) {
                // The marks ascend, so the first one above the parameter's scale ends the list: a
                // displayScale of 6000 would keep 50 to 5000 and leave out 10000.
                if (hertz > p.displayScale) break;
                const std::string label = std::to_string(hertz) + " Hz";
                scalePoint(out, label.c_str(), valueShowing(p, hertz), first);
            }
            break;
        case ParameterKind::Amount: break;
    }
    out << "\n";
}

void audioPort(std::ostream& out, std::uint32_t index, bool input, const char* symbolText, const char* name) {
    out << "        a lv2:" << (input ? "InputPort" : "OutputPort") << " , lv2:AudioPort ;\n"
        << "        lv2:index " << index << " ;\n"
        << "        lv2:symbol \"" << symbolText << "\" ;\n"
        << "        lv2:name \"" << name << "\"\n";
}

// The manifest announces each preset under this URI and presets.ttl describes it under the same
// one; a host joins the two by it.
std::string programUri(int program) {
    return std::string("<") + lv2port::kProgramUriPrefix + std::to_string(program) + ">";
}

// The presets are for both plug-ins.
std::string appliesToBoth() {
    return std::string("    lv2:appliesTo <") + lv2port::kPluginUri + "> , <" + lv2port::kStereoPluginUri + "> ;\n";
}

// A host reads the manifest first and follows rdfs:seeAlso for the rest, so this holds just the
// types, the binaries and the pointers. Both variants name the same two binaries, whose descriptor
// tables tell them apart by URI.
std::string manifest() {
    std::ostringstream out;
    out << kPrefixes;
    for (Variant variant : lv2port::kVariantsInBundle) {
        out << "<" << lv2port::pluginUri(variant) << ">\n    a lv2:Plugin ;\n    lv2:binary <" << lv2port::kPluginBinary
            << "> ;\n    rdfs:seeAlso <quorvane.ttl> .\n\n";
        out << "<" << lv2port::uiUri(variant) << ">\n    a ui:X11UI ;\n    ui:binary <" << lv2port::kUiBinary
            << "> ;\n    rdfs:seeAlso <quorvane.ttl> .\n\n";
    }
    for (int program = 0; program < kNumPrograms; ++program)
        out << programUri(program) << "\n    a pset:Preset ;\n"
            << appliesToBoth() << "    rdfs:seeAlso <presets.ttl> .\n\n";
    return out.str();
}

// Writes one variant's plug-in and UI descriptions. All ports form a single object list.
void plugin(std::ostream& out, Variant variant, int minorVersion, int microVersion) {
    out << "<" << lv2port::pluginUri(variant) << ">\n"
        << "    a lv2:SimulatorPlugin , doap:Project ;\n"
        << "    doap:name \"" << variantInfo(variant).effectName << "\" ;\n"
        << "    doap:license <http://usefulinc.com/doap/licenses/gpl> ;\n"
        << "    doap:maintainer [ foaf:name \"Brisemont Productions\" ] ;\n"
        << "    lv2:minorVersion " << minorVersion << " ;\n"
        << "    lv2:microVersion " << microVersion << " ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable ;\n"
        << "    ui:ui <" << lv2port::uiUri(variant) << "> ;\n"
        << "    lv2:port [\n";
    for (const ParameterInfo& p : kParameters) {
        controlPort(out, p, variant);
        // Opening the next bracket after every control port is right even for the last one,
        // because the audio ports always follow; only the last of those closes the list with a
        // full stop.
        out << "    ] , [\n";
    }
    // The index is passed in from lv2port, the same constants connectPort switches on, so a change
    // there reaches the description and the plug-in together.
    audioPort(out, lv2port::kInputLeft, true, "in_left", "Input left");
    out << "    ] , [\n";
    audioPort(out, lv2port::kInputRight, true, "in_right", "Input right");
    out << "    ] , [\n";
    audioPort(out, lv2port::kOutputLeft, false, "out_left", "Output left");
    out << "    ] , [\n";
    audioPort(out, lv2port::kOutputRight, false, "out_right", "Output right");
    out << "    ] .\n\n";
    // The editor is a fixed-size child of the host's window, driven by its idle calls.
    out << "<" << lv2port::uiUri(variant) << ">\n"
        << "    a ui:X11UI ;\n"
        << "    lv2:optionalFeature ui:parent , ui:touch , ui:resize , ui:noUserResize , ui:idleInterface ;\n"
        << "    lv2:extensionData ui:idleInterface .\n";
}

std::string plugins(int minorVersion, int microVersion) {
    std::ostringstream out;
    out << kPrefixes;
    for (Variant variant : lv2port::kVariantsInBundle) {
        // The prefixes already end in a blank line, while plugin ends in a single newline, so only
        // the second variant needs one more.
        if (variant != Variant::mono) out << "\n";
        plugin(out, variant, minorVersion, microVersion);
    }
    return out.str();
}

std::string presets() {
    std::ostringstream out;
    out << kPrefixes;
    for (int program = 0; program < kNumPrograms; ++program) {
        const FactoryProgram& record = kFactoryPrograms[program];
        out << programUri(program) << "\n    a pset:Preset ;\n"
            << appliesToBoth() << "    rdfs:label \"" << record.name << "\" ;\n    lv2:port";
        // Index 0 opens the list and the others continue it with a comma, so the table must begin
        // with parameter 0.
        for (const ParameterInfo& p : kParameters)
            out << (p.index == 0 ? " [\n" : " , [\n") << "        lv2:symbol \"" << symbol(p)
                << "\" ;\n        pset:value " << number(record.values[p.index]) << "\n    ]";
        out << " .\n\n";
    }
    return out.str();
}

bool write(const std::string& folder, const char* name, const std::string& text) {
    std::ofstream file(folder + "/" + name, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes the buffer, so a full disk shows in the stream state tested next. A file
    // that could not be opened is caught by the same test.
    file.close();
    if (!file) std::fprintf(stderr, "quorvane-lv2-describe: cannot write %s/%s\n", folder.c_str(), name);
    return static_cast<bool>(file);
}

}  // namespace

// All three version numbers must parse, but the major one is not written: "2.1.3" gives
// minorVersion 1 and microVersion 3. The exit code is 2 for wrong arguments and 1 for a failed
// write; the chain of && stops at the first file that fails.
int main(int argc, char** argv) {
    int major = 0, minor = 0, micro = 0;  // LV2 versions carry the minor and micro numbers
    if (argc != 3 || std::sscanf(argv[2], "%d.%d.%d", &major, &minor, &micro) != 3) {
        std::fprintf(stderr, "usage: quorvane-lv2-describe FOLDER MAJOR.MINOR.MICRO\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = write(folder, "manifest.ttl", manifest()) &&
                         write(folder, "quorvane.ttl", plugins(minor, micro)) &&
                         write(folder, "presets.ttl", presets());
    return written ? 0 : 1;
}
