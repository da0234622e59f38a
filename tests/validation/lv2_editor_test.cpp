// The LV2 UI as a person and LV2 hosts drive it on a real X server: the same face as the
// VST editor for the same values, knob drags written to the ports inside the host's
// touch, programs picked in the menu written as their values, the help panel's manual
// link, and UIs opened and closed many times, several at once, while the host keeps
// sending values.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <thread>

#include "lv2/ports.h"
#include "model/factory_programs.h"
#include "tests/lv2/lv2_ui_host.h"
#include "tests/validation/editor_user.h"

namespace {

using validation::EditorUser;
using validation::report;

constexpr int kWidth = 409, kHeight = 273;
constexpr int kKnobX = 144, kKnobY = 44;  // the centre of the Gain1 knob

// The bundle's plug-in that QUORVANE_PLUGIN_PATH is the VST library of.
const Lv2World& world() {
    static const Lv2World loaded(QUORVANE_LV2_BUNDLE, kPluginVariant);
    return loaded;
}

validation::EditorCalls callsOf(Lv2UiHost& ui, bool touch = true) {
    return {[&ui, touch](void* parent) { return ui.open(parent, touch); }, [&ui] { ui.idle(); }, [&ui] { ui.close(); }};
}

EditorUser userOf(Lv2UiHost& ui) { return EditorUser(callsOf(ui)); }

std::vector<unsigned long> face(EditorUser& user) { return user.pixels(0, 0, kWidth, kHeight); }

// Empty when the faces are the same, else how many pixels differ and where.
std::string difference(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) {
    if (a.size() != b.size() || a.empty()) return "a face could not be read";
    int count = 0, left = kWidth, top = kHeight, right = -1, bottom = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (a[static_cast<std::size_t>(y * kWidth + x)] == b[static_cast<std::size_t>(y * kWidth + x)]) continue;
            ++count;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
        }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ within (" + std::to_string(left) + ", " + std::to_string(top) +
           ")-(" + std::to_string(right) + ", " + std::to_string(bottom) + ")";
}

void sendProgramValues(Lv2UiHost& ui, int program) {
    for (int i = 0; i < kNumParams; ++i)
        ui.portEvent(static_cast<std::uint32_t>(i), kFactoryPrograms[program].values[i]);
}

// The windows of two stand-in hosts would overlap on the screen, so each face is read
// with only its own editor open; the values arrive while it is open, in both formats.
std::vector<unsigned long> vstFace(const std::function<void(PluginInstance&)>& setUp) {
    PluginInstance plugin(pluginLibrary());
    EditorUser user(plugin);
    if (!user.open()) return {};
    setUp(plugin);
    user.idle(8);
    return face(user);
}

std::vector<unsigned long> lv2Face(const std::function<void(Lv2UiHost&)>& setUp) {
    Lv2UiHost ui(world());
    EditorUser user = userOf(ui);
    if (!user.open()) return {};
    setUp(ui);
    user.idle(8);
    return face(user);
}

TEST(Lv2Editor, ShowsTheVstEditorsFaceForTheSameValues) {
    SKIP_WITHOUT_X();
    ASSERT_TRUE(Lv2UiHost(world()).loaded()) << Lv2UiHost(world()).error();
    int cases = 0;
    // Programs as the host sends a preset's values; single writes that switch shades,
    // tints and hidden knobs.
    for (int program = 0; program < kNumPrograms; ++program) {
        const std::vector<unsigned long> lv2 = lv2Face([program](Lv2UiHost& ui) { sendProgramValues(ui, program); });
        EXPECT_EQ(difference(lv2, vstFace([program](PluginInstance& p) { p.setProgram(program); })), "")
            << "program " << program;
        ++cases;
    }
    for (const auto& change : {std::pair{kBypass1, 1.0f}, {kSolo2, 1.0f}, {kEmpmode1, 0.0f}, {kBypass, 1.0f}}) {
        const auto index = change.first;  // plain copies: lambdas below capture them
        const float value = change.second;
        const std::vector<unsigned long> lv2 = lv2Face([&](Lv2UiHost& ui) {
            sendProgramValues(ui, 1);
            ui.portEvent(static_cast<std::uint32_t>(index), value);
        });
        EXPECT_EQ(difference(lv2, vstFace([&](PluginInstance& p) {
                                 p.setProgram(1);
                                 p.setParameter(index, value);
                             })),
                  "")
            << kParameters[index].name << " = " << value;
        ++cases;
    }
    report("lv2 editor", "faces compared with the VST editor's", cases);
}

TEST(Lv2Editor, KnobDragsAreWrittenInsideTheHostsTouch) {
    SKIP_WITHOUT_X();
    {
        Lv2UiHost ui(world());
        ASSERT_TRUE(ui.loaded()) << ui.error();
        EditorUser user = userOf(ui);
        ASSERT_TRUE(user.open());
        ui.clearCalls();
        user.moveTo(kKnobX, kKnobY);
        user.button(1, true);
        for (int done = 0; done < 36; done += 2) user.moveBy(0, -2);
        user.moveBy(1, 0);
        user.button(1, false);

        const std::vector<UiCall>& calls = ui.calls();
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front(), (UiCall{UiCall::Kind::TouchStart, kGain1, 0.0f}));
        EXPECT_EQ(calls.back(), (UiCall{UiCall::Kind::TouchEnd, kGain1, 0.0f}));
        float last = kFactoryPrograms[0].values[kGain1];
        for (std::size_t i = 1; i + 1 < calls.size(); ++i) {
            EXPECT_EQ(calls[i].kind, UiCall::Kind::Write);
            EXPECT_EQ(calls[i].port, static_cast<std::uint32_t>(kGain1));
            EXPECT_GE(calls[i].value, last);
            last = calls[i].value;
        }
        EXPECT_NEAR(last, 0.5f + 36.0f / 450.0f, 0.012f);
    }
}

TEST(Lv2Editor, AHostWithoutTouchGetsTheWritesAlone) {
    SKIP_WITHOUT_X();
    Lv2UiHost ui(world());
    EditorUser user(callsOf(ui, false));
    ASSERT_TRUE(user.open());
    ui.clearCalls();
    user.moveTo(kKnobX, kKnobY);
    user.button(1, true);
    for (int done = 0; done < 20; done += 2) user.moveBy(0, -2);
    user.moveBy(1, 0);
    user.button(1, false);
    ASSERT_FALSE(ui.calls().empty());
    for (const UiCall& call : ui.calls()) EXPECT_EQ(call.kind, UiCall::Kind::Write);
}

TEST(Lv2Editor, AProgramPickedInTheMenuIsWrittenAsItsValues) {
    SKIP_WITHOUT_X();
    Lv2UiHost ui(world());
    EditorUser user = userOf(ui);
    ASSERT_TRUE(user.open());
    ui.clearCalls();
    ASSERT_TRUE(user.pickProgram(5));  // from Default down to Enhance

    // Each value that differs from Default, once, inside its own touch; nothing else.
    std::vector<UiCall> expected;
    for (int i = 0; i < kNumParams; ++i) {
        const float value = kFactoryPrograms[5].values[i];
        if (value == kFactoryPrograms[0].values[i]) continue;
        const auto port = static_cast<std::uint32_t>(i);
        expected.push_back({UiCall::Kind::TouchStart, port, 0.0f});
        expected.push_back({UiCall::Kind::Write, port, value});
        expected.push_back({UiCall::Kind::TouchEnd, port, 0.0f});
    }
    EXPECT_EQ(ui.calls(), expected);

    // The host echoes the values; the face then is the VST editor's with that program.
    sendProgramValues(ui, 5);
    user.idle(8);
    const std::vector<unsigned long> shown = face(user);
    user.idle(1);
    ui.close();
    EXPECT_EQ(difference(shown, vstFace([](PluginInstance& p) { p.setProgram(5); })), "");
}

TEST(Lv2Editor, TheMenuShowsTheProgramTheHostsValuesMatch) {
    SKIP_WITHOUT_X();
    const auto menu = [](const std::vector<unsigned long>& whole) {
        std::vector<unsigned long> part;
        for (int y = 157; y < 166; ++y)
            for (int x = 278; x < 345; ++x)
                part.push_back(whole.empty() ? 0 : whole[static_cast<std::size_t>(y * kWidth + x)]);
        return part;
    };
    for (int program : {7, 2, 8}) {
        // A preset the host loaded, then a value no program has: the match stays shown,
        // as the VST editor keeps showing its program after an edit.
        const auto lv2 = lv2Face([program](Lv2UiHost& ui) {
            sendProgramValues(ui, program);
            ui.portEvent(kGain1, 0.123f);
        });
        const auto vst = vstFace([program](PluginInstance& p) {
            p.setProgram(program);
            p.setParameter(kGain1, 0.123f);
        });
        EXPECT_EQ(menu(lv2), menu(vst)) << program;
        EXPECT_NE(menu(lv2), menu(vstFace([](PluginInstance&) {}))) << program;
    }
}

// Opens the manual from the help panel with a recording opener first on the PATH; the
// manual is the one in the bundle beside the UI binary.
TEST(Lv2Editor, TheManualLinkOpensTheManualInTheBundle) {
    SKIP_WITHOUT_X();
    const std::string problem = validation::inChild([] {
        namespace fs = std::filesystem;
        const fs::path root =
            fs::canonical(fs::temp_directory_path()) / ("quorvane-lv2-manual-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        const fs::path opened = root / "opened";
        std::ofstream(root / "bin" / "xdg-open")
            << "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\n' \"$1\" > '" << opened.string() << ".tmp'\nmv '"
            << opened.string() << ".tmp' '" << opened.string() << "'\n";
        fs::permissions(root / "bin" / "xdg-open", fs::perms::owner_all);
        setenv("PATH", (root / "bin").c_str(), 1);
        std::string line;
        {
            Lv2UiHost ui(world());
            EditorUser user = userOf(ui);
            if (!user.open()) return std::string("the UI did not open");
            user.click(28, 15);    // the help mark
            user.click(330, 215);  // the manual link on the help panel
            for (int i = 0; i < 500 && !fs::exists(opened); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::getline(std::ifstream(opened), line);
        }
        fs::remove_all(root);
        const std::string expected = (fs::canonical(QUORVANE_LV2_BUNDLE) / "Quorvane Manual" / "manual.html").string();
        return line == expected ? std::string() : "the opener saw \"" + line + "\", not \"" + expected + "\"";
    });
    EXPECT_EQ(problem, "");
}

TEST(Lv2Editor, OpenedAndClosedManyTimesWhileTheHostSendsValues) {
    SKIP_WITHOUT_X();
    const int cycles = validation::scaled(40);
    for (int cycle = 0; cycle < cycles; ++cycle) {
        Lv2UiHost ui(world());
        EditorUser user = userOf(ui);
        ASSERT_TRUE(user.open()) << cycle;
        // Automation under way: values arrive between idles, and the host closes the UI
        // in the middle of them (at a different point each cycle).
        for (int step = 0; step < cycle % 7 + 1; ++step) {
            ui.portEvent(kGain1, static_cast<float>(step) / 7.0f);
            ui.portEvent(kBypass2, static_cast<float>(step % 2));
            ui.idle();
        }
        ui.close();
        ui.portEvent(kGain1, 0.3f);  // a host's late value after cleanup goes nowhere
    }
    report("lv2 editor", "open and close cycles under automation", cycles);
}

TEST(Lv2Editor, SeveralUisAtOnce) {
    SKIP_WITHOUT_X();
    std::vector<std::unique_ptr<Lv2UiHost>> uis;
    std::vector<std::unique_ptr<EditorUser>> users;
    for (int n = 0; n < 4; ++n) {
        uis.push_back(std::make_unique<Lv2UiHost>(world()));
        users.push_back(std::make_unique<EditorUser>(callsOf(*uis.back())));
        ASSERT_TRUE(users.back()->open()) << n;
    }
    // Each takes its own values.
    for (int n = 0; n < 4; ++n) sendProgramValues(*uis[static_cast<std::size_t>(n)], n + 1);
    for (auto& user : users) user->idle(8);
    // Closed in another order than opened.
    uis[2]->close();
    uis[0]->close();
    users[1]->idle(8);
    users[3]->idle(8);
}

}  // namespace
