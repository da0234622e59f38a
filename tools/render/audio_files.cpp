#include "tools/render/audio_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tools/render/render_error.h"

namespace {

std::string systemError() { return std::strerror(errno); }

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The file type libsndfile lists under this extension, or 0.
int majorFormatForExtension(const std::string& extension) {
    const std::string wanted = lowerCase(extension);
    if (wanted == "aif") return SF_FORMAT_AIFF;
    if (wanted == "ogg") return SF_FORMAT_OGG;
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO formatInfo{};
        formatInfo.format = i;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &formatInfo, sizeof formatInfo);
        if (formatInfo.extension != nullptr && wanted == formatInfo.extension) return formatInfo.format;
    }
    return 0;
}

std::string majorFormatName(int format) {
    SF_FORMAT_INFO formatInfo{};
    formatInfo.format = format & SF_FORMAT_TYPEMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &formatInfo, sizeof formatInfo) != 0 || formatInfo.name == nullptr)
        return "this file type";
    return formatInfo.name;
}

bool formatWorks(int format, int channels, int sampleRate) {
    SF_INFO probe{};
    probe.format = format;
    probe.channels = channels;
    probe.samplerate = sampleRate;
    return sf_format_check(&probe) != 0;
}

const char* requestedName(SampleFormat format) {
    switch (format) {
        case SampleFormat::float32: return "32-bit float";
        case SampleFormat::pcm24: return "24-bit";
        case SampleFormat::pcm16: return "16-bit";
        case SampleFormat::sameAsInput: break;
    }
    return "these";
}

int subtypeFor(SampleFormat format) {
    switch (format) {
        case SampleFormat::float32: return SF_FORMAT_FLOAT;
        case SampleFormat::pcm24: return SF_FORMAT_PCM_24;
        case SampleFormat::pcm16: return SF_FORMAT_PCM_16;
        case SampleFormat::sameAsInput: break;
    }
    return 0;
}

bool isIntegerSubtype(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE:
        case SF_FORMAT_VORBIS:
        case SF_FORMAT_OPUS: return false;
        default: return true;
    }
}

// The temporary output, for the signal handler: a fixed buffer, since it may run at any time.
char pendingTemporary[4096];
std::atomic<bool> pendingTemporarySet{false};

void setPendingTemporary(const std::string& path) {
    if (path.size() >= sizeof pendingTemporary) return;
    pendingTemporarySet.store(false);
    std::memcpy(pendingTemporary, path.c_str(), path.size() + 1);
    pendingTemporarySet.store(true);
}

void clearPendingTemporary() { pendingTemporarySet.store(false); }

extern "C" void onTerminatingSignal(int signalNumber) {
    if (pendingTemporarySet.load()) unlink(pendingTemporary);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

}  // namespace

InputAudio::InputAudio(const std::string& path) : path(path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) throw RenderError("cannot read " + path + ": " + systemError());
    if (S_ISDIR(status.st_mode)) throw RenderError("cannot read " + path + ": it is a folder");
    file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        if (access(path.c_str(), R_OK) != 0) throw RenderError("cannot read " + path + ": " + systemError());
        throw RenderError("cannot read " + path + ": " + sf_strerror(nullptr));
    }
    std::string problem;
    if (info.channels < 1 || info.channels > 2)
        problem = path + " has " + std::to_string(info.channels) + " channels; only mono and stereo are processed";
    else if (info.samplerate <= 0)
        problem = path + " has no valid sample rate";
    if (!problem.empty()) {
        sf_close(file);  // a throwing constructor runs no destructor
        file = nullptr;
        throw RenderError(problem);
    }
}

InputAudio::~InputAudio() {
    if (file != nullptr) sf_close(file);
}

sf_count_t InputAudio::read(float* interleaved, sf_count_t count) {
    const sf_count_t got = sf_readf_float(file, interleaved, count);
    if (got < count && sf_error(file) != SF_ERR_NO_ERROR)
        throw RenderError("cannot read " + path + ": " + sf_strerror(file));
    return got;
}

int chooseOutputFormat(const std::string& outputPath, int inputFormat, SampleFormat requested, int channels,
                       int sampleRate) {
    const std::string extension = std::filesystem::path(outputPath).extension().string();
    int major = inputFormat & SF_FORMAT_TYPEMASK;
    if (!extension.empty()) {
        major = majorFormatForExtension(extension.substr(1));
        if (major == 0) throw RenderError("unknown output format '" + extension + "' (use .wav, .aiff, .flac, ...)");
    }
    if (requested != SampleFormat::sameAsInput) {
        const int format = major | subtypeFor(requested);
        if (!formatWorks(format, channels, sampleRate))
            throw RenderError(majorFormatName(major) + " cannot hold " + requestedName(requested) + " samples (" +
                              outputPath + ")");
        return format;
    }
    // The input's samples where the output type can hold them, else the nearest that works.
    for (int subtype : {inputFormat & SF_FORMAT_SUBMASK, int{SF_FORMAT_PCM_24}, int{SF_FORMAT_FLOAT}, int{SF_FORMAT_PCM_16},
                        int{SF_FORMAT_VORBIS}}) {
        if (formatWorks(major | subtype, channels, sampleRate)) return major | subtype;
    }
    throw RenderError(majorFormatName(major) + " cannot hold this audio (" + std::to_string(channels) +
                      " channels at " + std::to_string(sampleRate) + " Hz)");
}

void checkOutputTarget(const std::string& inputPath, const std::string& outputPath) {
    struct stat output {};
    if (stat(outputPath.c_str(), &output) != 0) return;  // a new file
    struct stat input {};
    if (stat(inputPath.c_str(), &input) == 0 && input.st_dev == output.st_dev && input.st_ino == output.st_ino)
        throw RenderError("refusing to overwrite the input " + inputPath + " with the output " + outputPath);
    if (S_ISDIR(output.st_mode)) throw RenderError("cannot write " + outputPath + ": it is a folder");
    if (access(outputPath.c_str(), W_OK) != 0) throw RenderError("cannot write " + outputPath + ": " + systemError());
}

OutputAudio::OutputAudio(const std::string& path, int format, int channels, int sampleRate)
    : path(path), channelCount(channels) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) throw RenderError("cannot write " + path + ": " + systemError());
    temporaryPath = name.data();
    setPendingTemporary(temporaryPath);
    // mkstemp makes the file private; the result should get the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);

    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    file = sf_open_fd(descriptor, SFM_WRITE, &info, SF_TRUE);
    if (file == nullptr) {
        const std::string reason = sf_strerror(nullptr);
        close(descriptor);
        discard();
        throw RenderError("cannot write " + path + ": " + reason);
    }
    integerSamples = isIntegerSubtype(format);
    // Without clipping, libsndfile wraps samples beyond full scale around in integer formats.
    if (integerSamples) sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

OutputAudio::~OutputAudio() { discard(); }

void OutputAudio::discard() {
    if (file != nullptr) sf_close(file);
    file = nullptr;
    if (!temporaryPath.empty()) {
        unlink(temporaryPath.c_str());
        temporaryPath.clear();
        clearPendingTemporary();
    }
}

void OutputAudio::write(const float* interleaved, sf_count_t frames) {
    if (integerSamples) {
        for (sf_count_t i = 0; i < frames * channelCount; ++i) {
            if (interleaved[i] > 1.0f || interleaved[i] < -1.0f) ++clipped;
        }
    }
    if (sf_writef_float(file, interleaved, frames) != frames)
        throw RenderError("cannot write " + path + ": " + sf_strerror(file));
}

void OutputAudio::commit() {
    if (file == nullptr) return;
    sf_write_sync(file);
    const int closed = sf_close(file);
    file = nullptr;
    if (closed != 0) throw RenderError("cannot write " + path + ": " + sf_error_number(closed));
    if (rename(temporaryPath.c_str(), path.c_str()) != 0)
        throw RenderError("cannot write " + path + ": " + systemError());
    temporaryPath.clear();
    clearPendingTemporary();
}

void removeTemporaryOutputOnSignals() {
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(signalNumber, onTerminatingSignal);
}
