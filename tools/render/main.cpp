// quorvane-render: processes an audio file through the plug-in, as a host would.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/cli/usage_error.h"
#include "tools/render/audio_files.h"
#include "tools/render/options.h"
#include "tools/render/output_audio.h"
#include "tools/render/pending_file.h"
#include "tools/render/plugin_session.h"
#include "tools/render/progress.h"
#include "tools/render/render_error.h"
#include "tools/render/test_signal.h"
#include "quorvane_version.h"

namespace {

constexpr int kFailureStatus = 1;

void applyControls(PluginSession& session, const RenderOptions& options) {
    if (options.program) session.selectProgram(*options.program);
    for (const SettingText& setting : options.settings) {
        const std::string landedOn = session.applySetting(setting);
        if (!landedOn.empty())
            std::fprintf(stderr, "quorvane-render: %s=%s is %s\n", setting.name.c_str(),
                         setting.value.c_str(), landedOn.c_str());
    }
}

// The plug-in with the program and settings applied: first, so that a mistake on the
// command line is reported before any file is looked at.
std::unique_ptr<PluginSession> preparePlugin(const RenderOptions& options) {
    const bool named = !options.pluginPath.empty();
    auto session = std::make_unique<PluginSession>(named ? options.pluginPath : defaultPluginPath(), named);
    if (options.verbose) std::fprintf(stderr, "quorvane-render: plug-in %s\n", session->path().c_str());
    applyControls(*session, options);
    return session;
}

void writeTestSignal(const RenderOptions& options) {
    const std::vector<float> signal = makeTestSignal();
    const int format = chooseOutputFormat(options.testSignalPath, SF_FORMAT_WAV | SF_FORMAT_PCM_24, options.format, 1,
                                          kTestSignalRate)
                           .format;
    OutputAudio output(findOutputTarget(options.testSignalPath, ""), format, 1, kTestSignalRate);
    output.write(signal.data(), static_cast<sf_count_t>(signal.size()));
    output.commit();
}

void render(const RenderOptions& options) {
    const std::unique_ptr<PluginSession> plugin = preparePlugin(options);
    PluginSession& session = *plugin;
    InputAudio input(options.input);
    const OutputTarget target = findOutputTarget(options.output, options.input);
    const int channels = input.channels();
    const OutputFormat chosen =
        chooseOutputFormat(options.output, input.format(), options.format, channels, input.sampleRate());
    const int format = formatForLength(chosen.format, channels, input.frames(), options.output);
    if (!chosen.note.empty()) std::fprintf(stderr, "quorvane-render: note: %s\n", chosen.note.c_str());

    // Everything that can be refused is checked before the output file is started.
    OutputAudio output(target, format, channels, input.sampleRate());
    const int block = options.blockSize;
    std::vector<float> interleaved(static_cast<std::size_t>(block) * static_cast<std::size_t>(channels));
    std::vector<float> inLeft(static_cast<std::size_t>(block)), inRight(inLeft.size());
    std::vector<float> outLeft(inLeft.size()), outRight(inLeft.size());

    session.start(static_cast<float>(input.sampleRate()), block);
    ProgressBar progress(input.frames(), input.sampleRate(), options.output);
    sf_count_t done = 0;
    for (;;) {
        const sf_count_t got = input.read(interleaved.data(), block);
        if (got == 0) break;
        const int frames = static_cast<int>(got);
        if (channels == 1) {
            // A mono file feeds both inputs; the left output becomes the mono output.
            session.process(interleaved.data(), interleaved.data(), outLeft.data(), outRight.data(), frames);
            output.write(outLeft.data(), got);
        } else {
            for (int i = 0; i < frames; ++i) {
                inLeft[static_cast<std::size_t>(i)] = interleaved[static_cast<std::size_t>(2 * i)];
                inRight[static_cast<std::size_t>(i)] = interleaved[static_cast<std::size_t>(2 * i + 1)];
            }
            session.process(inLeft.data(), inRight.data(), outLeft.data(), outRight.data(), frames);
            for (int i = 0; i < frames; ++i) {
                interleaved[static_cast<std::size_t>(2 * i)] = outLeft[static_cast<std::size_t>(i)];
                interleaved[static_cast<std::size_t>(2 * i + 1)] = outRight[static_cast<std::size_t>(i)];
            }
            output.write(interleaved.data(), got);
        }
        done += got;
        progress.update(done);
    }
    session.stop();
    output.commit();
    if (output.clippedSamples() > 0)
        std::fprintf(stderr,
                     "quorvane-render: note: %lld samples beyond full scale were clipped in %s "
                     "(--format float keeps them)\n",
                     static_cast<long long>(output.clippedSamples()), options.output.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "quorvane-render: %s\n", error.what());
        return kUsageStatus;
    }
    if (options.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("quorvane-render %s\n", QUORVANE_VERSION_SHORT);
        return 0;
    }
    try {
        removeTemporaryFilesOnSignals();
        if (!options.testSignalPath.empty()) {
            writeTestSignal(options);
            return 0;
        }
        if (options.list) {
            preparePlugin(options)->printListing(std::cout);
            std::cout.flush();
            return std::cout ? 0 : kFailureStatus;
        }
        render(options);
        return 0;
    } catch (const UsageError& error) {
        std::fprintf(stderr, "quorvane-render: %s\n", error.what());
        return kUsageStatus;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorvane-render: %s\n", error.what());
        return kFailureStatus;
    }
}
