// quorvane-render: processes an audio file through the plug-in, as a host would.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/cli/usage_error.h"
#include "tools/render/audio_files.h"
#include "tools/render/batch.h"
#include "tools/render/options.h"
#include "tools/render/output_audio.h"
#include "tools/render/pending_file.h"
#include "tools/render/plugin_session.h"
#include "tools/render/progress.h"
#include "tools/render/render_file.h"
#include "tools/render/render_error.h"
#include "tools/render/test_signal.h"
#include "quorvane_version.h"

namespace {

// For work that fails; mistakes on the command line exit with kUsageStatus.
constexpr int kFailureStatus = 1;

// The program goes first so that the settings change it rather than being replaced by it, and they
// are applied in the order given.
void applyControls(PluginSession& session, const RenderOptions& options, bool reportNotes) {
    if (options.program) session.selectProgram(*options.program);
    for (const SettingText& setting : options.settings) {
        const std::string landedOn = session.applySetting(setting);
        // An empty answer means there is nothing to tell about this setting.
        if (reportNotes && !landedOn.empty())
            std::fprintf(stderr, "quorvane-render: %s=%s is %s\n", setting.name.c_str(), setting.value.c_str(),
                         landedOn.c_str());
    }
}

// The plug-in with the program and settings applied, saying what there is to say when
// REPORT is set.
std::unique_ptr<PluginSession> loadPlugin(const RenderOptions& options, bool report) {
    // An empty path means that --plugin was not given; the session is told whether the path was
    // named by the user.
    const bool named = !options.pluginPath.empty();
    auto session = std::make_unique<PluginSession>(named ? options.pluginPath : defaultPluginPath(), named);
    if (report && options.verbose) std::fprintf(stderr, "quorvane-render: plug-in %s\n", session->path().c_str());
    applyControls(*session, options, report);
    return session;
}

// Loaded first, so that a mistake on the command line is reported before any file is looked at.
std::unique_ptr<PluginSession> preparePlugin(const RenderOptions& options) { return loadPlugin(options, true); }

// The same for each file of a batch, once preparePlugin() has reported.
std::unique_ptr<PluginSession> quietPlugin(const RenderOptions& options) { return loadPlugin(options, false); }

void writeTestSignal(const RenderOptions& options) {
    const std::vector<float> signal = makeTestSignal();
    // There is no input here, so WAV with 24-bit samples is passed as one: it decides the type for
    // a name without an extension and the samples when --format is absent.
    const int format =
        chooseOutputFormat(options.testSignalPath, SF_FORMAT_WAV | SF_FORMAT_PCM_24, options.format, 1, kTestSignalRate)
            .format;
    OutputAudio output(findOutputTarget(options.testSignalPath, ""), format, 1, kTestSignalRate);
    output.write(signal.data(), static_cast<sf_count_t>(signal.size()));
    // Comes last, so an exception while writing leaves the output uncommitted.
    output.commit();
}

void render(const RenderOptions& options) {
    const std::unique_ptr<PluginSession> session = preparePlugin(options);
    // Declared before the callbacks, which hold a reference to it, and filled in by the first of
    // them, because the length and rate are learned inside renderFile(). The second callback uses
    // the pointer unchecked, so the start has to be reported before any progress.
    std::unique_ptr<ProgressBar> progress;
    const RenderProgress report{
        [&](sf_count_t frames, int rate) { progress = std::make_unique<ProgressBar>(frames, rate, options.output); },
        [&](sf_count_t done) { progress->update(done); }};
    const std::vector<std::string> notes = renderFile(*session, options.input, options.output, options, report);
    // Ends the bar before the notes, since both write to standard error.
    progress.reset();
    for (const std::string& note : notes) std::fprintf(stderr, "quorvane-render: note: %s\n", note.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    try {
        // argv[0], the program's name, is left out.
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
        // Set up before any of the branches below can begin an output.
        removeTemporaryFilesOnSignals();
        if (!options.testSignalPath.empty()) {
            writeTestSignal(options);
            return 0;
        }
        if (options.list) {
            preparePlugin(options)->printListing(std::cout);
            // Flushing brings a failed write to light, such as a full disk behind a redirect, so
            // that the stream's state decides the exit status.
            std::cout.flush();
            return std::cout ? 0 : kFailureStatus;
        }
        if (!options.outputFolder.empty()) {
            // The session made here is dropped at the end of the statement; renderBatch() makes
            // its own for each file through quietPlugin().
            preparePlugin(options);  // mistakes on the command line come first, and once
            return renderBatch(options, quietPlugin);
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
