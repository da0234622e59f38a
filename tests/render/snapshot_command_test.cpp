// quorvane-snapshot's command line: the renderer's parsing of programs and settings, its
// messages and exit statuses, and --help.
#include <fstream>
#include <iterator>

#include "tests/render/render_support.h"

namespace {

// Binary mode keeps the PNG bytes as they are. A file that cannot be opened gives an empty string,
// so a comparison means something only once the runs that write the files have succeeded.
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SnapshotTest : public RenderTest {
protected:
    RunResult snapshot(const std::vector<std::string>& arguments) {
        return runProgram(QUORVANE_SNAPSHOT_PATH, arguments);
    }
};

TEST_F(SnapshotTest, HelpGoesToStandardOutput) {
    const RunResult run = snapshot({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("Usage: quorvane-snapshot")) << run.out;
    EXPECT_NE(run.out.find("--set NAME=VALUE"), std::string::npos) << run.out;
}

TEST_F(SnapshotTest, RefusesWhatTheRendererRefuses) {
    // Each expected text is only a part of the message. 4294967297 is 2^32 + 1, which a parser
    // that wrapped to 32 bits would take for the valid program 1.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--set", "3=2"}, "unknown parameter '3'"},
        {{"--set", "Gain1=1.5"}, "Gain1: 1.5 is outside 0 to 1"},
        {{"--set", "Freq2=20000Hz"}, "outside 0 Hz to 10000 Hz"},
        {{"--program", "4294967297"}, "unknown program 4294967297: the programs are 0 to 8"},
        {{"--program", "Punch"}, "did you mean 'Punch out'?"},
        {{"--numbered=yes"}, "--numbered takes no value"},
        {{"--loud"}, "unknown option '--loud'"},
    };
    for (const auto& [arguments, expected] : cases) {
        std::vector<std::string> withOutput = arguments;
        // A usable output path goes last, so the refusal can only come from the arguments under
        // test.
        withOutput.push_back(path("face.png"));
        const RunResult run = snapshot(withOutput);
        EXPECT_EQ(run.status, 2) << expected;
        EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
        // One newline means the whole complaint is a single line, with no usage text after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(fs::exists(dir / "face.png")) << expected;
    }
    const RunResult missing = snapshot({});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("missing OUTPUT.png"), std::string::npos) << missing.err;
}

// Names and face figures draw the same face as the numbers they stand for.
TEST_F(SnapshotTest, NamesDrawWhatTheirNumbersDraw) {
    // The stereo pair must stay last: the checks after the loop read the numbered.png it leaves
    // behind.
    const std::pair<std::vector<std::string>, std::vector<std::string>> same[] = {
        {{"--program", "Punch out"}, {"--program", "3"}},
        {{"--program", "break FORCE"}, {"--program", "8"}},
        {{"--set", "Monomode=Left", "--set", "Bypass1=on"}, {"--set", "Monomode=0.334", "--set", "Bypass1=1"}},
        {{"--set", "Gain1=+0.50"}, {"--set", "Gain1=0.75"}},
        // The stereo face's own first Input state, before or after --stereo.
        {{"--set", "Monomode=Stereo", "--stereo"}, {"--stereo", "--set", "Monomode=0"}},
    };
    for (const auto& [named, numbered] : same) {
        std::vector<std::string> first = named, second = numbered;
        first.push_back(path("named.png"));
        second.push_back(path("numbered.png"));
        // The pairs share two file names, so a failed run has to stop the test here, or the
        // comparison could read images of the pair before.
        ASSERT_EQ(snapshot(first).status, 0);
        ASSERT_EQ(snapshot(second).status, 0);
        EXPECT_EQ(fileBytes(dir / "named.png"), fileBytes(dir / "numbered.png")) << named.back();
    }
    ASSERT_EQ(snapshot({path("default.png")}).status, 0);
    EXPECT_NE(fileBytes(dir / "default.png"), fileBytes(dir / "numbered.png"));  // the stereo face differs
    // Without --stereo the same state name is refused, so names depend on the face being drawn.
    EXPECT_EQ(snapshot({"--set", "Monomode=Stereo", path("mono.png")}).status, 2);
}

}  // namespace
