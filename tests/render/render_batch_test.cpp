// Several inputs into one folder: each output named after its input and equal to what a
// single render makes, a failing file reported without stopping the others, one progress
// line and a summary.
#include <fstream>

#include "tests/render/render_support.h"

namespace {

// Three good inputs that differ in container, sample format, rate and length, so that settings
// carried over from one file to the next would show, and a text file with an audio name that opens
// but cannot be decoded.
class BatchTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeAudio(dir / "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 3000, testTone);
        writeAudio(dir / "b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, 48000, 5000, testTone);
        writeAudio(dir / "c.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 2, 22050, 700, testTone);
        std::ofstream(dir / "junk.wav") << "this is not audio";
    }
};

TEST_F(BatchTest, RendersEachInputUnderItsNameAndGoesOnAfterAFailure) {
    // The bad inputs stand second and fourth, so b.flac and c.aiff each show that the batch went
    // on after a failure.
    const RunResult run = render({"--program", "Punch out", "-o", path("out"), path("a.wav"), path("missing.wav"),
                                  path("b.flac"), path("junk.wav"), path("c.aiff")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // One line for each of the two failing files, and the summary.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3) << run.err;
    EXPECT_NE(run.err.find("missing.wav"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("junk.wav"), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with("3 of 5 files rendered into " + path("out") + "; 2 failed\n")) << run.err;

    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir / "out")) written.insert(entry.path().filename().string());
    // Comparing the whole set also rules out a leftover temporary file or an empty output for a
    // failed input.
    EXPECT_EQ(written, (std::set<std::string>{"a.wav", "b.flac", "c.aiff"}));
    // Each the same as a render of that file on its own.
    for (const char* name : {"a.wav", "b.flac", "c.aiff"}) {
        const RunResult single = render({"--program", "Punch out", path(name), path(std::string("single-") + name)});
        ASSERT_EQ(single.status, 0) << single.err;
        const Audio batch = readAudio(dir / "out" / name);
        const Audio alone = readAudio(dir / (std::string("single-") + name));
        EXPECT_EQ(batch.info.format, alone.info.format) << name;
        EXPECT_EQ(batch.info.channels, alone.info.channels) << name;
        EXPECT_EQ(batch.info.samplerate, alone.info.samplerate) << name;
        // Exact equality, with no tolerance: any processing state left over from the previous file
        // of the batch would change samples here.
        EXPECT_EQ(batch.samples, alone.samples) << name;
    }
}

TEST_F(BatchTest, AllDoneIsSuccessWithOneProgressLine) {
    // 64000 frames, which is 8 seconds at 8000 Hz.
    writeAudio(dir / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 8000, 8000 * 8, testTone);
    const RunResult run = runProgram(
        QUORVANE_RENDER_PATH, {"--plugin", QUORVANE_PLUGIN_PATH, "-o", path("out"), path("long.wav"), path("a.wav")},
        isolatedEnvironment(), true, "", 80);
    EXPECT_EQ(run.status, 0) << run.err;
    // Redraws of one line, cleared, then the summary: a terminal turns "\n" into "\r\n".
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.err.ends_with("2 of 2 files rendered into " + path("out") + "\r\n")) << run.err;
    EXPECT_TRUE(fs::exists(dir / "out" / "long.wav"));
}

TEST_F(BatchTest, CommandLineMistakesComeFirst) {
    // The folder sub is not created, so the clash in the first case has to be found from the names
    // alone: both inputs would become out/a.wav.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"-o", path("out"), path("a.wav"), path("sub/a.wav")}, "would both be written to"},
        {{"-o", path("out")}, "missing INPUT files"},
        {{"-o", path("out"), "--list"}, "--list takes no -o"},
        {{"-o", path("out"), "--program", "Punch", path("a.wav")}, "did you mean 'Punch out'?"},
    };
    for (const auto& [arguments, expected] : cases) {
        const RunResult run = render(arguments);
        EXPECT_EQ(run.status, 2) << expected;
        EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
        // The cases share one scratch folder, so an output folder made by one of them would fail
        // the later ones too.
        EXPECT_FALSE(fs::exists(dir / "out")) << expected;
    }
}

}  // namespace
