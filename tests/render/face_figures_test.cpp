// The figures the editor's face shows, in the renderer's listing and accepted by --set.
#include "model/parameters.h"
#include "tests/render/render_support.h"
#include "tools/cli/face_values.h"

namespace {

struct FigureCase {
    const char* setting;
    const char* listed;  // the parameter's line in --list afterwards
};

TEST_F(RenderTest, SettingsTakeTheFacesFigures) {
    const FigureCase cases[] = {
        // The face works in 32-bit floats and truncates, so hosts may show one hertz less.
        {"Freq1=440Hz", "  16  Freq1          439  Hz      440 Hz\n"},
        {"Freq2=440 hz", "  23  Freq2          439  Hz      440 Hz\n"},
        {"Freq2=10000Hz", "  23  Freq2        10000  Hz      10000 Hz\n"},
        {"Gain1=+0.50", "  15  Gain1     0.500000  amount  0.50\n"},
        {"Gain2=-0.25", "  22  Gain2     -1.00000  amount  -0.25\n"},
        {"Gain1=0.75", "  15  Gain1     0.500000  amount  0.50\n"},  // a plain value as hosts send it
        {"Monomode=Left", "   1  Monomode  0.333999  switch  Left\n"},
        {"Monomode=right", "   1  Monomode  0.667999  switch  Right\n"},
        {"Empmode=Push", "   4  Empmode   0.667999  switch  Push\n"},
        {"Empmode1=De-emphasis", "  14  Empmode1  0.667999  switch  De-emphasis\n"},
        {"Empmode2=Emphasis", "  21  Empmode2  0.333999  switch  Emphasis\n"},
        {"Bypass=on", "   0  Bypass    1.000000  switch  on\n"},
        {"Highpass=ON", "   5  Highpass  1.000000  amount  on\n"},
        {"Dry=25%", "   2  Dry       0.250000  amount  25%\n"},
    };
    for (const FigureCase& c : cases) {
        const RunResult run = render({"--list", "--set", c.setting});
        ASSERT_EQ(run.status, 0) << c.setting << ": " << run.err;
        EXPECT_NE(run.out.find(c.listed), std::string::npos) << c.setting << "\n" << run.out;
    }
    // A frequency says which value it landed on.
    EXPECT_EQ(render({"--list", "--set", "Freq1=440Hz"}).err,
              "quorvane-render: Freq1=440Hz is the value 0.282535, where the face shows 440 Hz\n");
}

// The stereo library names itself, and its Input selector's first state is Stereo.
TEST_F(RenderTest, TheStereoLibraryListsItsOwnNameAndFace) {
    const RunResult run = render(
        {"--list", "--plugin", QUORVANE_STEREO_PLUGIN_PATH, "--set", "Monomode=Left", "--set", "Monomode=stereo"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("Quorvane Stereo by Brisemont Productions, version 1570 (", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("   1  Monomode  0.000000  switch  Stereo\n"), std::string::npos) << run.out;
    // The mono library has no such state.
    EXPECT_EQ(render({"--list", "--set", "Monomode=Stereo"}).status, 2);
}

// Every whole hertz a frequency display can show is reached, by the smallest value that shows it.
TEST(FaceFigures, EveryWholeHertzLandsWhereTheFaceShowsIt) {
    for (const auto& [index, name, top] : {std::tuple{kFreq1, "Freq1", 5512}, std::tuple{kFreq2, "Freq2", 10000}}) {
        for (int hz = 0; hz <= top; ++hz) {
            const auto face = valueFromFace(index, name, std::to_string(hz) + "Hz");
            ASSERT_TRUE(face.has_value()) << hz;
            ASSERT_EQ(faceText(index, face->value), std::to_string(hz) + " Hz") << name << " " << hz;
            if (hz > 0) {
                ASSERT_NE(faceText(index, std::nextafter(face->value, 0.0f)), std::to_string(hz) + " Hz")
                    << name << " " << hz;
            }
        }
    }
}

}  // namespace
