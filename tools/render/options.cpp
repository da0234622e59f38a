#include "tools/render/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "tools/render/render_error.h"

namespace {

constexpr int kMaxBlockSize = 1 << 20;

[[noreturn]] void fail(const std::string& message) { throw RenderError(message + " (see --help)"); }

int parseBlockSize(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < 1 || value > kMaxBlockSize)
        fail("--block needs a whole number from 1 to " + std::to_string(kMaxBlockSize) + ", not '" + text + "'");
    return static_cast<int>(value);
}

SampleFormat parseFormat(const std::string& text) {
    if (text == "float") return SampleFormat::float32;
    if (text == "24") return SampleFormat::pcm24;
    if (text == "16") return SampleFormat::pcm16;
    fail("unknown --format '" + text + "': use float, 24 or 16");
}

ParameterSetting parseSetting(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) fail("--set needs NAME=VALUE, not '" + text + "'");
    const std::string name = text.substr(0, equals);
    const std::string number = text.substr(equals + 1);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(number.c_str(), &end);
    if (number.empty() || *end != '\0' || errno != 0 || !std::isfinite(value))
        fail("--set " + name + ": '" + number + "' is not a number");
    // Hosts send parameter values from 0 to 1; the plug-in would take anything unchecked.
    if (value < 0.0 || value > 1.0) fail("--set " + name + ": " + number + " is outside 0 to 1");
    return {name, static_cast<float>(value)};
}

}  // namespace

RenderOptions parseOptions(const std::vector<std::string>& arguments) {
    RenderOptions options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Both "--option value" and "--option=value".
        std::optional<std::string> attached;
        if (const auto equals = argument.find('='); argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
        }
        auto value = [&]() -> std::string {
            if (attached) return *attached;
            if (i + 1 >= arguments.size()) fail(argument + " needs a value");
            return arguments[++i];
        };
        auto noValue = [&] {
            if (attached) fail(argument + " takes no value");
        };
        if (argument == "--help" || argument == "-h") {
            noValue();
            options.help = true;
        } else if (argument == "--version") {
            noValue();
            options.version = true;
        } else if (argument == "--list") {
            noValue();
            options.list = true;
        } else if (argument == "--plugin") {
            options.pluginPath = value();
            if (options.pluginPath.empty()) fail("--plugin needs a path");
        } else if (argument == "--program") {
            options.program = value();
        } else if (argument == "--set") {
            options.settings.push_back(parseSetting(value()));
        } else if (argument == "--block") {
            options.blockSize = parseBlockSize(value());
        } else if (argument == "--format") {
            options.format = parseFormat(value());
        } else if (argument == "--make-test-signal") {
            options.testSignalPath = value();
            if (options.testSignalPath.empty()) fail("--make-test-signal needs a file name");
        } else {
            fail("unknown option '" + arguments[i] + "'");
        }
    }
    if (options.help || options.version) return options;
    if (options.list || !options.testSignalPath.empty()) {
        if (options.list && !options.testSignalPath.empty()) fail("--list and --make-test-signal go separately");
        if (!files.empty()) fail("unexpected file '" + files.front() + "'");
        return options;
    }
    if (files.empty()) fail("missing INPUT and OUTPUT");
    if (files.size() == 1) fail("missing OUTPUT after '" + files[0] + "'");
    if (files.size() > 2) fail("unexpected file '" + files[2] + "'");
    if (files[0].empty() || files[1].empty()) fail("empty file name");
    options.input = files[0];
    options.output = files[1];
    return options;
}

const char* usageText() {
    return R"(Usage: quorvane-render [options] INPUT OUTPUT
       quorvane-render --list [--program P] [--set NAME=VALUE ...]
       quorvane-render --make-test-signal OUTPUT

Processes an audio file through the Quorvane plug-in, as a host would.

Options:
  --program P        select a factory program by number (0-8) or by name
                     ("Punch out", matched exactly or ignoring case)
  --set NAME=VALUE   set a parameter by its host name (Gain1, Freq2, Bypass, ...)
                     to a value from 0 to 1; repeatable, applied in order after
                     the program
  --list             show the programs and every parameter's name, display text
                     and label, after --program and --set are applied
  --format F         output samples: float, 24 or 16 (default: as the input)
  --block N          process in blocks of N samples (default 512)
  --plugin PATH      the plug-in library to load (default: Quorvane.so in
                     $QUORVANE_VST_DIR, else in ~/.vst, else the one installed
                     with this program, else the one it was built with)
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
inputs, the left or the right) and writes it to both outputs. A mono input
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

Exit status: 0 on success, 1 when the render fails, 2 for a malformed command
line; the reason is one line on standard error.
)";
}
