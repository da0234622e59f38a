// Runs quorvane-render as a child process in a scratch folder, and reads and writes the
// audio files it works on.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;  // exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// A child started with its output streams collected by collect().
struct RunningProgram {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

// Starts `program` with `arguments` (no shell) and the current environment plus `extraEnv`
// ("NAME=value"), in `folder` when one is given; standard error can be a terminal of
// `columns` columns.
inline RunningProgram startProgram(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& extraEnv = {}, bool errorToTerminal = false,
                                   const std::string& folder = "", int columns = 80) {
    std::vector<std::string> argvStrings{program};
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : argvStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0) return {};
    winsize size{};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(columns);
    if (errorToTerminal ? openpty(&errPipe[0], &errPipe[1], nullptr, nullptr, &size) != 0 : pipe(errPipe) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(errPipe[0]);
        close(outPipe[1]);
        close(errPipe[1]);
        for (const std::string& setting : extraEnv) {
            const auto equals = setting.find('=');
            setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    return {child, outPipe[0], errPipe[0]};
}

// Reads both streams to their end and waits for the child.
inline RunResult collect(const RunningProgram& running) {
    RunResult result;
    if (running.pid < 0) return result;
    pollfd fds[2] = {{running.out, POLLIN, 0}, {running.err, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0 && poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(running.pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& extraEnv = {}, bool errorToTerminal = false,
                            const std::string& folder = "", int columns = 80) {
    return collect(startProgram(program, arguments, extraEnv, errorToTerminal, folder, columns));
}

struct Audio {
    SF_INFO info{};
    std::vector<float> samples;  // interleaved
    float at(sf_count_t frame, int channel) const {
        return samples[static_cast<std::size_t>(frame * info.channels + channel)];
    }
};

inline Audio readAudio(const fs::path& path) {
    Audio audio;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &audio.info);
    if (file == nullptr) {
        ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
        return audio;
    }
    audio.samples.resize(static_cast<std::size_t>(audio.info.frames * audio.info.channels));
    sf_readf_float(file, audio.samples.data(), audio.info.frames);
    sf_close(file);
    return audio;
}

// A file of `frames` frames whose sample for (frame, channel) comes from `sample`.
inline void writeAudio(const fs::path& path, int format, int channels, int rate, int frames,
                       const std::function<float(int, int)>& sample) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = rate;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) samples[static_cast<std::size_t>(i * channels + c)] = sample(i, c);
    }
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
}

// A different tone on each channel, well inside full scale.
inline float testTone(int frame, int channel) {
    return static_cast<float>(0.4 * std::sin(0.013 * frame * (channel + 1)) + 0.1 * std::sin(0.31 * frame));
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorvane-render-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The renderer with the build tree's plug-in and no installed one in the way.
    RunResult render(std::vector<std::string> arguments, bool explicitPlugin = true) {
        if (explicitPlugin) arguments.insert(arguments.begin(), {"--plugin", QUORVANE_PLUGIN_PATH});
        return runProgram(QUORVANE_RENDER_PATH, arguments, isolatedEnvironment());
    }

    // No installed plug-in in the way: an empty plug-in folder and a home without one.
    std::vector<std::string> isolatedEnvironment() const {
        return {"QUORVANE_VST_DIR=" + (dir / "no-vst").string(), "HOME=" + (dir / "home").string()};
    }

    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};
