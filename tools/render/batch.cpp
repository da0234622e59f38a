/*
 * Renders a list of inputs on worker threads while the calling thread draws one progress line,
 * then prints notes, failures and a summary. Output names and the folder are settled before a
 * thread starts, so a clash of names stops the run before any rendering. Workers draw file indexes
 * from a shared atomic counter and write just their own slot of the results, which are read after
 * the threads are joined. Progress travels through atomic counters.
 */
#include "tools/render/batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "tools/cli/arguments.h"
#include "tools/render/audio_files.h"
#include "tools/render/progress.h"
#include "tools/render/render_error.h"
#include "tools/render/render_file.h"
#include "tools/render/sound_file_lock.h"

namespace {

struct FileResult {
    // Set once renderFile() has returned; an exception leaves it false and its text in failure.
    bool done = false;
    std::string failure;
    std::vector<std::string> notes;
};

std::vector<std::string> outputNames(const RenderOptions& options) {
    std::vector<std::string> outputs;
    std::map<std::string, std::string> firstInput;
    for (const std::string& input : options.inputs) {
        // Keeps just the input's last path component, so a/x.wav and b/x.wav both lead to x.wav in
        // the folder and are refused.
        const std::string output =
            (std::filesystem::path(options.outputFolder) / std::filesystem::path(input).filename()).string();
        // emplace() leaves an existing entry alone, so on a clash seen points at the earlier input
        // for the message.
        const auto [seen, added] = firstInput.emplace(output, input);
        if (!added) usageError(seen->second + " and " + input + " would both be written to " + output);
        outputs.push_back(output);
    }
    return outputs;
}

void makeFolder(const std::string& folder) {
    // An existing path is fine if it is a folder, or a link to one, as stat() follows links.
    // mkdir() makes the last component alone, so a missing parent folder is an error.
    if (mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) {
        struct stat status {};
        if (stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return;
        throw RenderError("cannot write into " + folder + ": it is not a folder");
    }
    throw RenderError("cannot make the folder " + folder + ": " + std::strerror(errno));
}

// The inputs' total length and lowest rate, for the one progress line.
std::pair<sf_count_t, int> measure(const std::vector<std::string>& inputs) {
    sf_count_t frames = 0;
    // INT_MAX marks that no input could be opened; the rate is then given as 1.
    int lowestRate = INT_MAX;
    for (const std::string& input : inputs) {
        SF_INFO info{};
        SNDFILE* file = nullptr;
        {
            const std::lock_guard<std::mutex> turn(soundFileOpenLock());
            file = sf_open(input.c_str(), SFM_READ, &info);
        }
        if (file == nullptr) continue;  // its own render says why
        sf_close(file);
        // A negative length counts as nothing, and the rate below is held to at least 1.
        frames += std::max<sf_count_t>(info.frames, 0);
        lowestRate = std::min(lowestRate, std::max(info.samplerate, 1));
    }
    return {frames, lowestRate == INT_MAX ? 1 : lowestRate};
}

}  // namespace

int renderBatch(const RenderOptions& options, SessionMaker makeSession) {
    const std::vector<std::string> outputs = outputNames(options);
    makeFolder(options.outputFolder);
    const std::size_t count = options.inputs.size();
    std::vector<FileResult> results(count);
    std::atomic<std::size_t> nextFile{0};
    std::atomic<std::size_t> filesFinished{0};
    std::atomic<sf_count_t> framesDone{0};
    // Instances are made and destroyed one at a time: the plug-in shares its image set.
    std::mutex instanceLock;

    const auto work = [&] {
        // fetch_add() hands each index to one worker. Every worker ends on a value at or past
        // count, so the counter finishes above the number of files.
        for (std::size_t index; (index = nextFile.fetch_add(1)) < count;) {
            FileResult& result = results[index];
            sf_count_t counted = 0;
            // The callback gets the file's running total, but framesDone sums over all files, so
            // only the increase is added: totals of 512 and then 1024 add 512 twice.
            const RenderProgress report{nullptr, [&](sf_count_t done) {
                                            framesDone.fetch_add(done - counted);
                                            counted = done;
                                        }};
            // Declared outside the try block so that the session is still there after a failure
            // and is destroyed under the lock below.
            std::unique_ptr<PluginSession> session;
            try {
                {
                    const std::lock_guard<std::mutex> hold(instanceLock);
                    session = makeSession(options);
                }
                result.notes = renderFile(*session, options.inputs[index], outputs[index], options, report);
                result.done = true;
            } catch (const std::exception& error) {
                result.failure = error.what();
            }
            {
                const std::lock_guard<std::mutex> hold(instanceLock);
                session.reset();
            }
            // Counted for failed files as well, because the progress loop below waits until this
            // reaches count.
            filesFinished.fetch_add(1);
        }
    };
    // hardware_concurrency() may answer 0, hence the floor of 1. With 3 files on 8 cores, 3
    // threads start.
    const std::size_t workerCount = std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < workerCount; ++i) workers.emplace_back(work);

    {
        // Measuring runs beside the workers, so they need not wait for the inputs to be opened one
        // after another. The enclosing block ends the progress bar before the summary is printed.
        const auto [totalFrames, lowestRate] = measure(options.inputs);
        ProgressBar progress(totalFrames, lowestRate, "");
        for (std::size_t finished; (finished = filesFinished.load()) < count;) {
            progress.relabel(std::to_string(finished) + " of " + std::to_string(count) + " files into " +
                             options.outputFolder);
            progress.update(framesDone.load());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    for (std::thread& worker : workers) worker.join();

    std::size_t failed = 0;
    // Reports follow the order of the inputs, whichever file finished first.
    for (std::size_t i = 0; i < count; ++i) {
        for (const std::string& note : results[i].notes)
            std::fprintf(stderr, "quorvane-render: note: %s\n", note.c_str());
        if (results[i].done) continue;
        ++failed;
        std::fprintf(stderr, "quorvane-render: %s\n", results[i].failure.c_str());
    }
    std::fprintf(stderr, "quorvane-render: %zu of %zu files rendered into %s", count - failed, count,
                 options.outputFolder.c_str());
    if (failed > 0) std::fprintf(stderr, "; %zu failed", failed);
    std::fputs("\n", stderr);
    return failed > 0 ? 1 : 0;
}
