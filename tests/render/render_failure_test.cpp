// Every refused run: a non-zero status, one line on standard error naming the problem, and
// nothing new in the output folder, not even a temporary file.
#include <sys/stat.h>

#include <fstream>

#include "tests/render/render_support.h"

namespace {

// A 16-bit mono WAV whose samples (all zero) take no disk space.
void writeSparseWav(const fs::path& file, std::uint32_t dataBytes) {
    // WAV numbers are little-endian, so the low byte goes first: word(44100), which is 0xAC44,
    // gives the bytes 44 AC 00 00.
    auto word = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto half = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The header is 44 bytes long. The RIFF size leaves out its own first 8 bytes, hence 36 plus
    // the data; for 0xFFFFFF00 data bytes that is 0xFFFFFF24, which still fits in 32 bits. The
    // byte rate 88200 is 44100 frames of 2 bytes.
    const std::string header = "RIFF" + word(dataBytes + 36) + "WAVEfmt " + word(16) + half(1) + half(1) + word(44100) +
                               word(88200) + half(2) + half(16) + "data" + word(dataBytes);
    // The temporary stream is closed at the end of this statement, so the header is on disk before
    // the file is stretched.
    std::ofstream(file, std::ios::binary) << header;
    fs::resize_file(file, header.size() + dataBytes);
}

// One command line that must be refused, and how. The cases are built before any fixture exists,
// so they hold no real paths, only the "@" form that the test body resolves.
struct FailureCase {
    // Becomes part of the test's name, so it must be unique in the suite and made of letters,
    // digits or underscores.
    const char* name;
    std::vector<std::string> arguments;  // "@name" stands for a file in the scratch folder
    const char* expected;                // part of the message
    int status;                          // 1: the work failed, 2: the command line was wrong
};

// Makes the same inputs for each case, whichever of them it uses, so a case needs nothing but its
// arguments and the expected outcome.
class RenderFailureTest : public RenderTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 1000, testTone);
        writeAudio(dir / "three.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 44100, 100, testTone);
        // One hertz below the lowest rate that is accepted, 1000 Hz.
        writeAudio(dir / "slow.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 999, 100, testTone);
        std::ofstream(dir / "junk.wav") << "this is not audio";
        // 4294967040 bytes of samples, just under the 4 GiB that a WAV size field can state and
        // about twice what the AIFF case allows.
        writeSparseWav(dir / "huge.wav", 0xFFFFFF00u);
        fs::create_directory(dir / "folder");
    }
};

TEST_P(RenderFailureTest, RefusesWithOneLineAndLeavesNothing) {
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments)
        arguments.push_back(argument.starts_with("@") ? path(argument.substr(1)) : argument);
    // Taken after SetUp has made the inputs, so that any difference later comes from the run
    // itself.
    const std::set<std::string> before = entries();
    const RunResult run = render(arguments);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    // Together with the check of the last character this means exactly one complete line: one
    // newline, and nothing after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.err.ends_with("\n")) << run.err;
    EXPECT_NE(run.err.find(GetParam().expected), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(entries(), before);
    // OutputIsAFolder names this folder as its output, so a file placed inside it has to be ruled
    // out as well.
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// Status 2 goes with a wrong option, value, output type or plug-in path, status 1 with an input or
// output file that cannot be used. Some values sit where a careless check would let them through:
// 4294967297 is 2^32 + 1, which cut to 32 bits would be the valid program 1, and 6000 Hz lies
// within the range of Freq2 but above the 5512 Hz where Freq1 ends.
INSTANTIATE_TEST_SUITE_P(
    BadInput, RenderFailureTest,
    ::testing::Values(
        FailureCase{"MissingInput", {"@absent.wav", "@out.wav"}, "absent.wav", 1},
        FailureCase{"InputNotAudio", {"@junk.wav", "@out.wav"}, "junk.wav", 1},
        FailureCase{"InputIsAFolder", {"@folder", "@out.wav"}, "folder", 1},
        FailureCase{"ThreeChannels", {"@three.wav", "@out.wav"}, "3 channels", 1},
        FailureCase{
            "SampleRateBelowAnyHosts", {"@slow.wav", "@out.wav"}, "999 Hz; the plug-in needs at least 1000 Hz", 1},
        FailureCase{"UnknownOutputType", {"@in.wav", "@out.xyz"}, ".xyz", 2},
        FailureCase{"UnknownFormatOption", {"--format", "8", "@in.wav", "@out.wav"}, "--format", 2},
        FailureCase{"AiffBeyondItsSize", {"@huge.wav", "@out.aiff"}, "at most 2 GiB", 1},
        FailureCase{"FormatTheTypeCannotHold", {"--format", "float", "@in.wav", "@out.flac"}, "float", 2},
        FailureCase{"UnknownProgramNumber", {"--program", "9", "@in.wav", "@out.wav"}, "program 9", 2},
        FailureCase{"UnknownProgramName",
                    {"--program", "Punch", "@in.wav", "@out.wav"},
                    "unknown program 'Punch' \u2014 did you mean 'Punch out'?",
                    2},
        FailureCase{"UnknownProgramNumberBeyondInt",
                    {"--program", "4294967297", "@in.wav", "@out.wav"},
                    "the programs are 0 to 8",
                    2},
        FailureCase{"UnknownParameter", {"--set", "Gian1=0.5", "@in.wav", "@out.wav"}, "did you mean 'Gain1'?", 2},
        FailureCase{"UnknownParameterNothingNear",
                    {"--set", "Loudness=0.5", "@in.wav", "@out.wav"},
                    "(one of Bypass, Monomode,",
                    2},
        FailureCase{"FrequencyOutOfRange",
                    {"--set", "Freq1=6000Hz", "@in.wav", "@out.wav"},
                    "Freq1: 6000Hz is outside 0 Hz to 5512 Hz",
                    2},
        FailureCase{"GainOutOfRange",
                    {"--set", "Gain2=+1.5", "@in.wav", "@out.wav"},
                    "Gain2: +1.5 is outside -1.00 to +1.00",
                    2},
        FailureCase{
            "PercentOutOfRange", {"--set", "Dry=101%", "@in.wav", "@out.wav"}, "Dry: 101% is outside 0% to 100%", 2},
        FailureCase{"UnitTheParameterDoesNotTake",
                    {"--set", "Dry=440Hz", "@in.wav", "@out.wav"},
                    "'440Hz' is not a number from 0 to 1, or 0% to 100%",
                    2},
        FailureCase{
            "StateNameUnknown", {"--set", "Monomode=Middle", "@in.wav", "@out.wav"}, "Center, Left or Right", 2},
        FailureCase{"ValueNotANumber", {"--set", "Gain1=loud", "@in.wav", "@out.wav"}, "'loud' is not a number", 2},
        FailureCase{"ValueEmpty", {"--set", "Gain1=", "@in.wav", "@out.wav"}, "not a number", 2},
        FailureCase{"ValueOutOfRange", {"--set", "Gain1=1.5", "@in.wav", "@out.wav"}, "outside 0 to 1", 2},
        FailureCase{"SettingWithoutValue", {"--set", "Gain1", "@in.wav", "@out.wav"}, "NAME=VALUE", 2},
        FailureCase{"OutputFolderMissing", {"@in.wav", "@nowhere/out.wav"}, "nowhere/out.wav", 1},
        FailureCase{"OutputIsAFolder", {"@in.wav", "@folder"}, "folder", 1},
        FailureCase{
            "PluginNotALibrary", {"--plugin", "@junk.wav", "@in.wav", "@out.wav"}, "is not a plug-in library", 2},
        FailureCase{"PluginMissing", {"--plugin", "@none.so", "@in.wav", "@out.wav"}, "no plug-in at", 2},
        FailureCase{"BadBlockSize", {"--block", "0", "@in.wav", "@out.wav"}, "--block", 2},
        FailureCase{"UnknownOption", {"--loud", "@in.wav", "@out.wav"}, "--loud", 2},
        FailureCase{"MissingOutput", {"@in.wav"}, "OUTPUT", 2},
        FailureCase{"ListWithFiles", {"--list", "@in.wav"}, "in.wav", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The input is never overwritten, however the output names it.
TEST_F(RenderTest, RefusesToWriteOverTheInput) {
    writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 500, testTone);
    // Must exist, because the system looks up sub before it follows the ".." in sub/../in.wav.
    fs::create_directory(dir / "sub");
    fs::create_symlink(dir / "in.wav", dir / "link.wav");
    fs::create_hard_link(dir / "in.wav", dir / "hard.wav");
    // Tidying the path is enough to recognise the first three, and following links the fourth. The
    // hard link is an equal second name that no path leads back from, so it is recognised only by
    // comparing the files themselves.
    const std::string spellings[] = {path("in.wav"), path("sub/../in.wav"), path("./in.wav"), path("link.wav"),
                                     path("hard.wav")};
    const std::set<std::string> before = entries();
    struct stat original {};
    ASSERT_EQ(stat(path("in.wav").c_str(), &original), 0);
    for (const std::string& output : spellings) {
        const RunResult run = render({"--set", "Gain2=1", path("in.wav"), output});
        EXPECT_NE(run.status, 0) << output;
        EXPECT_NE(run.err.find("input"), std::string::npos) << run.err;
        EXPECT_EQ(entries(), before) << output;
    }
    struct stat after {};
    ASSERT_EQ(stat(path("in.wav").c_str(), &after), 0);
    // The modification time, down to the nanoseconds, also gives away a rewrite that left the same
    // length behind or happened within the same second.
    EXPECT_EQ(after.st_mtim.tv_sec, original.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, original.st_mtim.tv_nsec);
    EXPECT_EQ(readAudio(dir / "in.wav").info.frames, 500);
}

// An existing output is replaced only once the new one is complete.
TEST_F(RenderTest, FailedRunKeepsAnExistingOutput) {
    writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 500, testTone);
    // Not audio, so the text read back below can only be the old file.
    std::ofstream(dir / "out.wav") << "previous";
    const RunResult run = render({"--program", "nonsense", path("in.wav"), path("out.wav")});
    EXPECT_NE(run.status, 0);
    std::ifstream previous(dir / "out.wav");
    std::string text;
    std::getline(previous, text);
    EXPECT_EQ(text, "previous");
    // The failed run must not leave a temporary file beside the old output either.
    EXPECT_EQ(entries(), (std::set<std::string>{"in.wav", "out.wav"}));
}

}  // namespace
