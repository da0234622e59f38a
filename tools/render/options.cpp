/*
 * Turns the command line into RenderOptions in two passes. The loop records options and gathers
 * plain arguments as files without judging them, because their meaning depends on the mode, which
 * may be named later on the line. The checks after it settle the mode in the order help or
 * version, output folder, listing or test signal, and last a single INPUT and OUTPUT. Mistakes
 * leave through usageError(), so the code after such a call relies on the condition having been
 * false.
 */
#include "tools/render/options.h"

#include <cerrno>
#include <cstdlib>

#include "tools/cli/arguments.h"

namespace {

// 1,048,576 samples.
constexpr int kMaxBlockSize = 1 << 20;

int parseBlockSize(const std::string& text) {
    char* end = nullptr;
    // strtol() sets errno on overflow but does not clear it on success, so an old value would look
    // like an error.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The pointer test refuses trailing text such as 512x as well as words without digits. Empty
    // text needs its own test, because there the end pointer already stands on the terminator. The
    // upper bound also makes the cast to int lossless.
    if (text.empty() || *end != '\0' || errno != 0 || value < 1 || value > kMaxBlockSize)
        usageError("--block needs a whole number from 1 to " + std::to_string(kMaxBlockSize) + ", not '" + text + "'");
    return static_cast<int>(value);
}

// Matches exactly. sameAsInput has no spelling here; asking for it means leaving --format out.
SampleFormat parseFormat(const std::string& text) {
    if (text == "float") return SampleFormat::float32;
    if (text == "24") return SampleFormat::pcm24;
    if (text == "16") return SampleFormat::pcm16;
    usageError("unknown --format '" + text + "': use float, 24 or 16");
}

}  // namespace

RenderOptions parseOptions(const std::vector<std::string>& arguments) {
    RenderOptions options;
    std::vector<std::string> files;
    ArgumentReader reader(arguments);
    while (reader.next()) {
        const std::string& option = reader.current();
        // Files may stand before, between or after the options; their order is kept and decides
        // which is INPUT and which OUTPUT.
        if (!reader.isOption()) {
            files.push_back(option);
        } else if (option == "--help" || option == "-h") {
            reader.noValue();
            options.help = true;
        } else if (option == "--version") {
            reader.noValue();
            options.version = true;
        } else if (option == "--list") {
            reader.noValue();
            options.list = true;
        } else if (option == "--verbose" || option == "-v") {
            reader.noValue();
            options.verbose = true;
        } else if (option == "--plugin") {
            options.pluginPath = reader.value();
            // An empty path is refused because loadPlugin() takes an empty pluginPath to mean the
            // default library.
            if (options.pluginPath.empty()) usageError("--plugin needs a path");
        } else if (option == "--program") {
            // A repeated --program replaces the earlier one, whereas each --set is added to the
            // list.
            options.program = reader.value();
        } else if (option == "--set") {
            options.settings.push_back(splitSetting(reader.value()));
        } else if (option == "--block") {
            options.blockSize = parseBlockSize(reader.value());
        } else if (option == "--format") {
            options.format = parseFormat(reader.value());
        } else if (option == "-o" || option == "--output-folder") {
            options.outputFolder = reader.value();
            // An empty folder name would be taken for -o not given, here and in main().
            if (options.outputFolder.empty()) usageError(option + " needs a folder");
        } else if (option == "--make-test-signal") {
            options.testSignalPath = reader.value();
            // Refused for the same reason: an empty path stands for no test signal.
            if (options.testSignalPath.empty()) usageError("--make-test-signal needs a file name");
        } else {
            reader.unknown();
        }
    }
    // Returns before the files are counted, so --help works on its own. The whole line has been
    // read by then, so an unknown option beside --help is still reported.
    if (options.help || options.version) return options;
    if (!options.outputFolder.empty()) {
        // With -o, the plain arguments are all inputs, which neither of these two modes can use.
        if (options.list || !options.testSignalPath.empty())
            usageError(options.list ? "--list takes no -o" : "--make-test-signal takes no -o");
        if (files.empty()) usageError("missing INPUT files for " + options.outputFolder);
        for (const std::string& file : files) {
            if (file.empty()) usageError("empty file name");
        }
        // Batch mode fills inputs and leaves input and output empty; main() tells the modes apart
        // by outputFolder.
        options.inputs = files;
        return options;
    }
    // Neither mode takes a plain argument: --list reads no audio, and the test signal's file name
    // came with its option.
    if (options.list || !options.testSignalPath.empty()) {
        if (options.list && !options.testSignalPath.empty()) usageError("--list and --make-test-signal go separately");
        if (!files.empty()) usageError("unexpected file '" + files.front() + "'");
        return options;
    }
    // The counts are checked from low to high, so the indexes used in each message exist. With
    // a.wav b.wav c.wav and no -o, the message names c.wav.
    if (files.empty()) usageError("missing INPUT and OUTPUT");
    if (files.size() == 1) usageError("missing OUTPUT after '" + files[0] + "'");
    if (files.size() > 2) usageError("unexpected file '" + files[2] + "'");
    // An argument given as empty quotes passes the counts above, so it is caught here.
    if (files[0].empty() || files[1].empty()) usageError("empty file name");
    options.input = files[0];
    options.output = files[1];
    return options;
}

// A raw string, so line breaks and indentation appear as typed; a closing parenthesis directly
// followed by a double quote would end it early. main() prints it with fputs(), so the percent
// sign in Dry=50% needs no doubling. Figures such as the 1000 Hz limit and the exit statuses are
// plain text here and have to be changed by hand together with the constants they repeat.
const char* usageText() {
    return R"(Usage: quorvane-render [options] INPUT OUTPUT
       quorvane-render [options] -o FOLDER INPUT...
       quorvane-render --list [--program P] [--set NAME=VALUE ...]
       quorvane-render --make-test-signal OUTPUT

Processes an audio file through the Quorvane plug-in, as a host would.

Options:
  --program P        select a factory program by number (0-8) or by name
                     ("Punch out", matched exactly or ignoring case)
  --set NAME=VALUE   set a parameter by its host name (Gain1, Freq2, Bypass, ...)
                     to a value from 0 to 1, or to what the editor's face shows:
                     Freq1=440Hz, Gain1=+0.50 (a sign: the Gain display's
                     -1.00 to +1.00), Monomode=Left, Empmode=Push,
                     Empmode1=De-emphasis, Bypass=on, Dry=50%; repeatable,
                     applied in order after the program
  --list             show the programs and every parameter's name, host text,
                     label and what the face shows, after --program and --set
  -v, --verbose      say which plug-in library was loaded
  --format F         output samples: float, 24 or 16 (default: as the input)
  --block N          process in blocks of N samples (default 512)
  --plugin PATH      the plug-in library to load (default: Quorvane.so in
                     $QUORVANE_VST_DIR, else in ~/.vst, else the one installed
                     with this program, else the one it was built with)
  -o, --output-folder FOLDER
                     render every INPUT into FOLDER (made if missing) under the
                     input's own name, several at once on the machine's cores;
                     one progress line, a summary at the end, and a file that
                     fails does not stop the others
  --make-test-signal OUTPUT
                     write a short test signal (a plucked tone, drum-like hits
                     and a sine sweep, 44100 Hz mono) to OUTPUT
  --version          show this renderer's version
  -h, --help         show this text

Audio files are read and written with libsndfile (WAV, AIFF, FLAC, Ogg, CAF,
...). The output keeps the input's sample rate and sample format unless
--format says otherwise; its file type follows the OUTPUT name's extension
(the input's type when it has none). Integer output is clipped at full scale;
--format float keeps peaks above it.

The plug-in processes one signal (chosen by Monomode: the mean of its two
inputs, the left or the right) and writes it to both outputs; QuorvaneStereo.so
(--plugin) processes each channel on its own where Quorvane.so takes the mean
(Monomode=Stereo), and gives a stereo file its two processed channels. A mono input
feeds both plug-in inputs and is written as a mono file; a stereo input gives
a two-channel file whose channels carry that one processed signal (while
Bypass is on, the input's two channels untouched). Files with more than two
channels, and sample rates below 1000 Hz, are refused.

A program change silences the plug-in for 2048 samples, so after --program
and --set the renderer first runs 2048 samples of silence through it and
discards them: the output starts processed and is as long as the input.

OUTPUT may be a file, '-' for standard output, a FIFO or a device such as
/dev/null; links are followed. A file is written under no visible name and
takes OUTPUT's name only when complete (keeping the mode of a file it
replaces; a file with several names is rewritten in place); streams and
devices get the file once complete and are never replaced. On any error, or
when the renderer is killed, nothing is left behind. OUTPUT may not be the
INPUT. WAV files too large for 4 GiB are written as RF64; AIFF holds 2 GiB.
A progress bar is shown on standard error for inputs longer than 5 seconds
when it is a terminal.

Exit status: 0 on success, 1 when the work fails (a file cannot be read or
written; with -o, when any file failed), 2 when the command line is wrong (an
unknown option, program, parameter or output type, a value out of range, a
--plugin that is missing or no plug-in); the reason is one line on standard
error, with the nearest name for a mistyped one.
)";
}
