// What the renderer writes: lengths, channels, rates and formats, programs and parameters
// reaching the plug-in, the listing, and the demo.
#include <algorithm>
#include <fstream>

#include "tests/render/render_support.h"

namespace {

// One render to check. The name becomes the test's suffix, so it must be unique and made of
// letters and digits; the format is a libsndfile word, the container type or-ed with the sample
// encoding.
struct FileCase {
    const char* name;
    int format;
    int channels;
    int rate;
    int frames;
    // Kept as text because it goes straight onto the command line after --block.
    const char* block;
};

// Joins the folder and helpers of RenderTest with a FileCase parameter, so each case runs as a
// test of its own and one failing does not stop the others.
class RenderFileTest : public RenderTest, public ::testing::WithParamInterface<FileCase> {};

// With Bypass on, the plug-in hands each channel through untouched, so the output must be
// the input sample for sample: channels kept apart, nothing lost between blocks.
TEST_P(RenderFileTest, KeepsLengthChannelsRateAndFormat) {
    const FileCase& c = GetParam();
    // The mask drops the sample encoding and leaves the container type: WAV | PCM_16 compares as
    // WAV. Whatever is neither FLAC nor AIFF gets .wav, so a case of another type needs its own
    // branch here. Input and output share the extension because the renderer takes the output's
    // type from it.
    const std::string extension = (c.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC   ? ".flac"
                                  : (c.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF ? ".aiff"
                                                                                      : ".wav";
    writeAudio(dir / ("in" + extension), c.format, c.channels, c.rate, c.frames, testTone);
    const RunResult run =
        render({"--block", c.block, "--set", "Bypass=1", path("in" + extension), path("out" + extension)});
    ASSERT_EQ(run.status, 0) << run.err;
    // With the sample format kept and no --verbose, a successful run has nothing to say on either
    // stream.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");

    // The expected samples are read back from the input file, not computed from testTone again,
    // because writing to 16 or 24 bits has already rounded the tone.
    const Audio in = readAudio(dir / ("in" + extension));
    const Audio out = readAudio(dir / ("out" + extension));
    EXPECT_EQ(out.info.frames, c.frames);
    EXPECT_EQ(out.info.channels, c.channels);
    EXPECT_EQ(out.info.samplerate, c.rate);
    EXPECT_EQ(out.info.format, c.format);
    ASSERT_EQ(out.samples.size(), in.samples.size());
    // The size check above keeps both indexes in range, and the assertion inside the loop stops at
    // the first wrong sample instead of reporting thousands.
    for (std::size_t i = 0; i < in.samples.size(); ++i) ASSERT_EQ(out.samples[i], in.samples[i]) << "sample " << i;
    // The folder may hold just these two names, so a temporary file left behind by the renderer
    // fails the test too.
    EXPECT_EQ(entries(), (std::set<std::string>{"in" + extension, "out" + extension}));
}

// Most lengths are deliberately no multiple of the block: 3001 frames are five blocks of 512 and
// 441 more, 1000 frames are 142 blocks of 7 and 6 more. MonoFlac is shorter than its single block
// of 4096, and Empty has no frames at all yet must still give a file with the right header.
INSTANTIATE_TEST_SUITE_P(
    Files, RenderFileTest,
    ::testing::Values(FileCase{"MonoWav16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 3001, "512"},
                      FileCase{"StereoWav24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, 5000, "512"},
                      FileCase{"StereoFloatOddBlocks", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 96000, 1000, "7"},
                      FileCase{"MonoFloatSingleSamples", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 22050, 300, "1"},
                      FileCase{"StereoAiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2, 32000, 2500, "256"},
                      FileCase{"MonoFlac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000, 1200, "4096"},
                      FileCase{"LowestSampleRate", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1000, 1200, "64"},
                      FileCase{"Empty", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0, "512"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, FormatOptionChoosesTheSamples) {
    writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 44100, 1000, testTone);
    // The option's text, and the libsndfile encoding it must give. The input is 24-bit, so the
    // cases "16" and "float" show that the option overrides the input's encoding.
    const std::pair<const char*, int> cases[] = {
        {"16", SF_FORMAT_PCM_16}, {"24", SF_FORMAT_PCM_24}, {"float", SF_FORMAT_FLOAT}};
    for (const auto& [option, subtype] : cases) {
        const std::string out = path(std::string("out-") + option + ".wav");
        const RunResult run = render({"--format", option, path("in.wav"), out});
        ASSERT_EQ(run.status, 0) << option << ": " << run.err;
        const Audio audio = readAudio(out);
        EXPECT_EQ(audio.info.format, SF_FORMAT_WAV | subtype) << option;
        EXPECT_EQ(audio.info.frames, 1000) << option;
        EXPECT_EQ(audio.info.channels, 2) << option;
    }
    // The file type follows the output's extension; without one, the input's.
    ASSERT_EQ(render({path("in.wav"), path("out.flac")}).status, 0);
    // No --format here, so the input's 24-bit encoding carries over while the container changes to
    // FLAC.
    EXPECT_EQ(readAudio(dir / "out.flac").info.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    ASSERT_EQ(render({path("in.wav"), path("out")}).status, 0);
    EXPECT_EQ(readAudio(dir / "out").info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
}

// A lossy input's encoding goes only into its own type; elsewhere the output is 24-bit
// (or what --format asks for), said in one line.
TEST_F(RenderTest, LossyInputsBecomeWhatTheOutputTypeHolds) {
    writeAudio(dir / "in.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100, 4000, testTone);
    writeAudio(dir / "in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 4000, testTone);
    // One conversion: the options go before the two paths, and the format is the one the finished
    // file must report.
    struct Case {
        const char* input;
        const char* output;
        std::vector<std::string> options;
        int format;
        // The reason the renderer gives on standard error when it has to pick another encoding; an
        // empty text demands that it stays silent.
        const char* note;  // "" for none
    };
    // The first three cases force a fallback and must announce it. The fourth has its encoding
    // chosen by --format, and the last two keep the input's own type, so there is nothing to
    // announce.
    const Case cases[] = {
        {"in.mp3", "out.wav", {}, SF_FORMAT_WAV | SF_FORMAT_PCM_24, "MPEG Layer III encoding cannot go into WAV"},
        {"in.ogg", "out.wav", {}, SF_FORMAT_WAV | SF_FORMAT_PCM_24, "Vorbis encoding cannot go into WAV"},
        {"in.ogg", "out.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "Vorbis encoding cannot go into FLAC"},
        {"in.mp3", "out-float.wav", {"--format", "float"}, SF_FORMAT_WAV | SF_FORMAT_FLOAT, ""},
        {"in.ogg", "out.ogg", {}, SF_FORMAT_OGG | SF_FORMAT_VORBIS, ""},
        {"in.mp3", "out.mp3", {}, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(path(c.input));
        arguments.push_back(path(c.output));
        const RunResult run = render(arguments);
        ASSERT_EQ(run.status, 0) << c.output << ": " << run.err;
        if (*c.note == '\0') {
            EXPECT_EQ(run.err, "") << c.output;
        } else {
            // Counting line ends proves the note is one line; the two searches below then check
            // that it names both the reason and the encoding used instead.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_NE(run.err.find(c.note), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("24-bit integer"), std::string::npos) << run.err;
        }
        EXPECT_EQ(readAudio(dir / c.output).info.format, c.format) << c.output;
    }
    // A type nothing can be written to is refused, naming the ones that work.
    const RunResult refused = render({path("in.ogg"), path("out.xyz")});
    // Status 2 marks a request the renderer cannot accept, as for an unknown switch state; a
    // plug-in that fails to load gives 1 in PluginSearchOrder.
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("the types that work here are"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(" .wav"), std::string::npos) << refused.err;
}

// A float WAV's format chunk carries its extension size, as common readers (sox) expect,
// and nothing else in the file moves.
TEST_F(RenderTest, FloatWavHeaderIsComplete) {
    // The second pass writes over the out.wav of the first, so replacing an existing output is
    // exercised as well.
    for (int channels : {1, 2}) {
        writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, 44100, 1000, testTone);
        const RunResult run = render({"--set", "Bypass=1", "--format", "float", path("in.wav"), path("out.wav")});
        ASSERT_EQ(run.status, 0) << run.err;
        std::ifstream file(dir / "out.wav", std::ios::binary);
        // Forty bytes reach just past the format chunk: 12 bytes of RIFF header, 8 of chunk name
        // and size, then 18 of content, which end at offset 38. If the file were shorter, the rest
        // would stay zero.
        std::string header(40, '\0');
        file.read(header.data(), static_cast<std::streamsize>(header.size()));
        // The size is 0x12, or 18, in little-endian order: the 16 basic bytes and the 2 of the
        // extension size. The explicit length 8 is needed because the string would otherwise end
        // at the first zero byte.
        EXPECT_EQ(header.substr(12, 8), std::string("fmt \x12\0\0\0", 8)) << channels;
        EXPECT_EQ(header.substr(20, 2), std::string("\x03\0", 2)) << channels;  // float samples
        EXPECT_EQ(header.substr(36, 2), std::string("\0\0", 2)) << channels;    // no extension
        const Audio in = readAudio(dir / "in.wav");
        const Audio out = readAudio(dir / "out.wav");
        EXPECT_EQ(out.info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        // Exact equality is fair: every 16-bit sample fits a 32-bit float without rounding, and
        // Bypass leaves the signal alone.
        EXPECT_EQ(out.samples, in.samples);
        // An extra check where sox is installed; the byte checks above do not depend on it. Its
        // complaints about a header go to standard error while the status can still be 0, so both
        // are checked.
        if (fs::exists("/usr/bin/sox")) {
            const RunResult sox = runProgram("/usr/bin/sox", {"--i", path("out.wav")});
            EXPECT_EQ(sox.status, 0);
            EXPECT_EQ(sox.err, "") << "sox: " << sox.err;
        }
    }
}

TEST_F(RenderTest, IntegerOutputClipsInsteadOfWrapping) {
    // Even frames are 1.8 and odd ones -1.8, both beyond full scale. Wrapped to 16 bits, 1.8 would
    // be 58982 - 65536 = -6554, about -0.2, so the limits of 0.99 below tell clipping from
    // wrapping.
    writeAudio(dir / "loud.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, 100,
               [](int frame, int) { return frame % 2 == 0 ? 1.8f : -1.8f; });
    const RunResult run = render({"--set", "Bypass=1", "--format", "16", path("loud.wav"), path("out.wav")});
    ASSERT_EQ(run.status, 0) << run.err;
    // Clipping loses signal, so the run succeeds but must say so.
    EXPECT_NE(run.err.find("clipped"), std::string::npos) << run.err;
    const Audio out = readAudio(dir / "out.wav");
    EXPECT_GT(out.at(0, 0), 0.99f);
    EXPECT_LT(out.at(1, 0), -0.99f);
}

// After a program change the plug-in is silent for 2048 samples; the renderer lets that pass
// before the input, so the output starts processed at once.
TEST_F(RenderTest, ProgramChangeSilenceDoesNotReachTheOutput) {
    // The phase starts 20 frames in, so the first sample is 0.5 * sin(1), about 0.42, and the sine
    // does not cross zero until about frame 43. Zeros at the start of the output therefore come
    // from the plug-in, not the input. The 4096 frames are also longer than the silence being
    // looked for.
    writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, 4096,
               [](int frame, int) { return static_cast<float>(0.5 * std::sin(0.05 * (frame + 20))); });
    // Program 0 is asked for explicitly, since choosing it is a program change too.
    for (const char* program : {"0", "5"}) {
        const RunResult run = render({"--program", program, path("in.wav"), path("out.wav")});
        ASSERT_EQ(run.status, 0) << run.err;
        const Audio out = readAudio(dir / "out.wav");
        ASSERT_EQ(out.info.frames, 4096);
        int silentAtStart = 0;
        while (silentAtStart < 4096 && out.at(silentAtStart, 0) == 0.0f) ++silentAtStart;
        // A few zero samples are tolerated, but the limit is far below the 2048 that would show if
        // the silence got through.
        EXPECT_LT(silentAtStart, 16) << "program " << program;
    }
}

TEST_F(RenderTest, ProgramsByNumberAndByName) {
    // The number, the exact name and the name in other letter case must all select the same
    // program; the star in the listing marks the selected one.
    for (const char* program : {"3", "Punch out", "punch OUT"}) {
        const RunResult run = render({"--list", "--program", program});
        ASSERT_EQ(run.status, 0) << program << ": " << run.err;
        EXPECT_NE(run.out.find("*  3  Punch out\n"), std::string::npos) << program << "\n" << run.out;
        EXPECT_NE(run.out.find("Dyn2      0.579999  amount  58%\n"), std::string::npos) << program << "\n" << run.out;
        EXPECT_NE(run.out.find("Reserve1  1.000000  TBA     unused\n"), std::string::npos) << program << "\n"
                                                                                           << run.out;
    }
    writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 2000, testTone);
    // The last program by number and by name, and another by its lower-case name, this time
    // through a real render. The length must stay that of the input although the program change
    // needs a lead-in.
    for (const char* program : {"8", "Break force", "enhance"}) {
        const RunResult run = render({"--program", program, path("in.wav"), path("out.wav")});
        ASSERT_EQ(run.status, 0) << program << ": " << run.err;
        EXPECT_EQ(readAudio(dir / "out.wav").info.frames, 2000);
    }
}

TEST_F(RenderTest, ListingShowsProgramsAndParametersAsAHostDoes) {
    const RunResult run = render({"--list"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const char* name : {"Default", "Push it good", "Break on thru", "Punch out", "Big transient", "Enhance",
                             "General drive", "Broken nasty", "Break force"})
        EXPECT_NE(run.out.find(name), std::string::npos) << name;
    EXPECT_NE(run.out.find("*  0  Default\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Quorvane by Brisemont Productions, version 1570 (" QUORVANE_PLUGIN_PATH ")\n"),
              std::string::npos)
        << run.out;
    // Each line holds the parameter's index, name, value text and label, then the figure the face
    // shows. For Gain1 the two differ once it is moved, as the face runs from -1 to +1.
    for (const char* line :
         {"   0  Bypass    0.000000  switch  off\n", "   2  Dry       1.000000  amount  100%\n",
          "  15  Gain1     0.000000  amount  0.00\n", "  16  Freq1          220  Hz      220 Hz\n",
          "  23  Freq2         2500  Hz      2500 Hz\n", "   9  Reserve2  0.000000  TBA     unused\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

// --set works after the program wherever it stands, in order, by exact or case-blind name.
TEST_F(RenderTest, SettingsApplyAfterTheProgramInOrder) {
    // The settings stand before --program on purpose. Punch out has Dyn2 at 58%, so seeing 50%
    // proves both that settings are applied after the program and that the later of two settings
    // of one parameter wins. Gain1 at 0 is the bottom of its range, shown as -1.00.
    const RunResult run = render({"--list", "--set", "Gain1=0", "--set", "freq2=1", "--set", "Dyn2=0.25", "--set",
                                  "Dyn2=0.5", "--program", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {"Gain1     -1.00000  amount  -1.00\n", "Freq2        10000  Hz      10000 Hz\n",
                             "Dyn2      0.500000  amount  50%\n", "*  3  Punch out\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

// The plug-in is looked for in $QUORVANE_VST_DIR, then ~/.vst, then the build tree, and the
// one loaded is named by --verbose.
TEST_F(RenderTest, PluginSearchOrder) {
    writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 100, testTone);
    const std::string vstDir = path("vst") + "/Quorvane.so";
    const std::string homeVst = path("home") + "/.vst/Quorvane.so";
    struct Case {
        bool inVstDir, inHome;
        std::string loaded;
    };
    // Neither folder filled falls back to the build tree, one filled is used, and with both filled
    // the first in the search order wins.
    for (const Case& c : {Case{false, false, QUORVANE_PLUGIN_PATH}, Case{true, false, vstDir},
                          Case{false, true, homeVst}, Case{true, true, vstDir}}) {
        // Copies from the previous case have to go first, or they would be found in a case that
        // expects them absent.
        fs::remove_all(dir / "vst");
        fs::remove_all(dir / "home");
        for (const auto& [wanted, file] : {std::pair{c.inVstDir, vstDir}, std::pair{c.inHome, homeVst}}) {
            if (!wanted) continue;
            fs::create_directories(fs::path(file).parent_path());
            fs::copy_file(QUORVANE_PLUGIN_PATH, file);
        }
        // No --plugin, as that would skip the search. HOME points into the test's folder so that a
        // plug-in installed for the person running the tests cannot be picked up.
        const RunResult run = runProgram(QUORVANE_RENDER_PATH, {"--verbose", path("in.wav"), path("out.wav")},
                                         {"QUORVANE_VST_DIR=" + path("vst"), "HOME=" + path("home")});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "quorvane-render: plug-in " + c.loaded + "\n") << c.inVstDir << c.inHome;
    }
    // The first one found is used even when it is broken, and named.
    fs::remove(vstDir);
    // The last case left a working copy in the home folder, so the failure below shows that the
    // search does not move on to it.
    std::ofstream(vstDir) << "not a library";
    const RunResult broken = runProgram(QUORVANE_RENDER_PATH, {path("in.wav"), path("out2.wav")},
                                        {"QUORVANE_VST_DIR=" + path("vst"), "HOME=" + path("home")});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find(vstDir), std::string::npos) << broken.err;
    // A name not used in the loop above, where out.wav was already written, so its absence shows
    // that nothing was created.
    EXPECT_FALSE(fs::exists(dir / "out2.wav"));
}

// A bare library name is the file in the current folder, as any path would be.
TEST_F(RenderTest, BarePluginNameIsAFileHere) {
    fs::copy_file(QUORVANE_PLUGIN_PATH, dir / "Quorvane.so");
    // The working folder is set to the one holding the copy, because a bare name given to the
    // dynamic loader would be looked up in the library paths instead. The listing must show the
    // full path.
    const RunResult run = runProgram(QUORVANE_RENDER_PATH, {"--plugin", "Quorvane.so", "--list"}, isolatedEnvironment(),
                                     false, dir.string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("(" + path("Quorvane.so") + ")\n"), std::string::npos) << run.out;
}

TEST_F(RenderTest, TestSignalAndDemo) {
    ASSERT_EQ(render({"--make-test-signal", path("signal.wav")}).status, 0);
    const Audio signal = readAudio(dir / "signal.wav");
    EXPECT_EQ(signal.info.channels, 1);
    EXPECT_EQ(signal.info.samplerate, 44100);
    EXPECT_GT(signal.info.frames, 3 * 44100);
    float peak = 0.0f;
    for (float sample : signal.samples) peak = std::max(peak, std::abs(sample));
    // Loud enough to drive the plug-in, yet below full scale.
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 1.0f);

    // The script gets the renderer through its environment. Neither the plug-in folder nor the
    // home folder named here exists, so the search ends at the build tree.
    const RunResult demo = runProgram("/bin/bash", {QUORVANE_DEMO_SCRIPT, path("demo")},
                                      {"QUORVANE_RENDER=" + std::string(QUORVANE_RENDER_PATH),
                                       "QUORVANE_VST_DIR=" + path("no-vst"), "HOME=" + path("home")});
    ASSERT_EQ(demo.status, 0) << demo.err;
    EXPECT_EQ(demo.err, "");  // no progress bar: standard error is no terminal here
    int rendered = 0;
    for (const auto& entry : fs::directory_iterator(dir / "demo")) {
        const Audio audio = readAudio(entry.path());
        EXPECT_EQ(audio.info.frames, signal.info.frames) << entry.path();
        EXPECT_NE(demo.out.find(entry.path().string()), std::string::npos) << demo.out;
        ++rendered;
    }
    // Without this count, an empty demo folder would pass the loop above without a single check.
    EXPECT_GE(rendered, 4);
}

TEST_F(RenderTest, ProgressBarOnlyOnATerminalAndForLongInputs) {
    // At 8000 Hz these are 8 and 4 seconds of sound; the length from which a bar is shown lies
    // between them.
    writeAudio(dir / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 8000, 8000 * 8, testTone);
    writeAudio(dir / "short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 8000, 8000 * 4, testTone);
    const std::vector<std::string> environment = isolatedEnvironment();
    // The flag decides whether the program's standard error is a terminal; everything else stays
    // the same between the runs.
    const auto run = [&](const char* input, bool terminal) {
        return runProgram(QUORVANE_RENDER_PATH, {"--plugin", QUORVANE_PLUGIN_PATH, path(input), path("out.wav")},
                          environment, terminal);
    };
    const RunResult longOnTerminal = run("long.wav", true);
    EXPECT_EQ(longOnTerminal.status, 0) << longOnTerminal.err;
    EXPECT_NE(longOnTerminal.err.find("100%"), std::string::npos) << longOnTerminal.err;
    EXPECT_EQ(run("short.wav", true).err, "");
    EXPECT_EQ(run("long.wav", false).err, "");
}

// Every redraw fits in one line of the terminal, so the bar never scrolls the screen.
TEST_F(RenderTest, ProgressBarFitsTheTerminal) {
    writeAudio(dir / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 8000, 8000 * 8, testTone);
    // The file name alone has 163 characters, more than the widest terminal below, so the bar has
    // to shorten it at every width.
    const std::string output = path(std::string(150, 'x') + "-rendered.wav");
    for (int columns : {80, 132, 40, 20, 8}) {
        const RunResult run =
            runProgram(QUORVANE_RENDER_PATH, {"--plugin", QUORVANE_PLUGIN_PATH, path("long.wav"), output},
                       isolatedEnvironment(), true, "", columns);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find('\n'), std::string::npos) << run.err;
        std::size_t redraws = 0;
        // Cuts the output into redraws, each starting at its carriage return. The search begins
        // one character later, or it would find the same return again and never advance:
        // "\rab\rcd" gives "\rab" and then "\rcd".
        for (std::size_t start = 0; start < run.err.size();) {
            std::size_t end = run.err.find('\r', start + 1);
            if (end == std::string::npos) end = run.err.size();
            std::string line = run.err.substr(start, end - start);
            if (line.starts_with("\r")) line.erase(0, 1);
            // The clear-to-end-of-line sequence takes no room on the screen, so it must not count
            // towards the width.
            if (const auto clear = line.find("\033[K"); clear != std::string::npos) line.erase(clear);
            // Strictly less, because text that fills the last column can already make a terminal
            // wrap. The size counts bytes, so a multi-byte character in the bar would count as
            // more than the column it takes.
            EXPECT_LT(line.size(), static_cast<std::size_t>(columns)) << columns << ": " << line;
            // From 80 columns on there is room for part of the name, and the end of it is what
            // must survive the shortening.
            if (columns >= 80 && line.find("100%") != std::string::npos) {
                EXPECT_TRUE(line.ends_with("-rendered.wav")) << line;
            }
            ++redraws;
            start = end;
        }
        // Makes sure the loop really examined a moving bar, not one final line or none.
        EXPECT_GT(redraws, 10u) << columns;
    }
}

TEST_F(RenderTest, HelpGoesToStandardOutput) {
    const RunResult run = render({"--help"});
    // Asking for help is a success, so the text belongs on standard output, where it can be piped,
    // and standard error stays empty.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Usage: quorvane-render"), std::string::npos);
    EXPECT_NE(run.out.find("2048"), std::string::npos);
}

}  // namespace
