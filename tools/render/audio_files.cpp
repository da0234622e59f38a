/*
 * Reads audio through libsndfile and settles which file type and sample encoding an output gets.
 * InputAudio checks a file while it is constructed, so a constructed object holds an open mono or
 * stereo file at a usable rate. chooseOutputFormat() joins a type, taken from the output's name or
 * from the input, with an encoding that libsndfile accepts, and formatForLength() then weighs such
 * a format against the size its type can hold. Formats travel as one int whose type bits and
 * encoding bits are split with libsndfile's masks. Choices made on the command line fail with
 * UsageError, the files themselves with RenderError.
 */
#include "tools/render/audio_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tools/cli/usage_error.h"
#include "tools/render/render_error.h"
#include "tools/render/sound_file_lock.h"

namespace {

// Reads errno, so it belongs directly after the call that failed, before another call can change
// it.
std::string systemError() { return std::strerror(errno); }

std::string lowerCase(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// An extension's file type, with the encoding the extension itself stands for (0: any).
struct OutputType {
    // File type bits; 0 means that no type was found.
    int major = 0;
    int preferredSubtype = 0;
};

// The file type libsndfile lists under this extension; major 0 when there is none.
OutputType typeForExtension(const std::string& extension) {
    const std::string wanted = lowerCase(extension);
    // These names are settled before the search of libsndfile's own list. Ogg can hold more than
    // one encoding, so .opus has to name its own, while .ogg leaves the choice open.
    if (wanted == "aif") return {SF_FORMAT_AIFF};
    if (wanted == "ogg") return {SF_FORMAT_OGG};
    if (wanted == "opus") return {SF_FORMAT_OGG, SF_FORMAT_OPUS};
    if (wanted == "mp3") return {SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III};
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO formatInfo{};
        // The query takes an index in the format field and overwrites it with the format code
        // found there.
        formatInfo.format = i;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &formatInfo, sizeof formatInfo);
        if (formatInfo.extension != nullptr && wanted == formatInfo.extension) return {formatInfo.format};
    }
    // Major 0 makes chooseOutputFormat() refuse the extension.
    return {};
}

std::string majorFormatName(int format) {
    SF_FORMAT_INFO formatInfo{};
    formatInfo.format = format & SF_FORMAT_TYPEMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &formatInfo, sizeof formatInfo) != 0 || formatInfo.name == nullptr)
        return "this file type";
    return formatInfo.name;
}

std::string subtypeName(int format) {
    SF_FORMAT_INFO formatInfo{};
    // Keeps just the encoding bits: with type bits present, libsndfile would look up the file type
    // instead.
    formatInfo.format = format & SF_FORMAT_SUBMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &formatInfo, sizeof formatInfo) != 0 || formatInfo.name == nullptr)
        return "its";
    return formatInfo.name;
}

// Plain integer or float samples, which any file type that takes them stores as they are.
bool isLinearSubtype(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE: return true;
        default: return false;
    }
}

// Declared ahead because writableTypes() uses it before its definition.
bool formatWorks(int format, int channels, int sampleRate);

// Used for the linear encodings that chooseOutputFormat() falls back to, which are 24-bit, float
// and 16-bit, so the default case means 16-bit there.
const char* sampleName(int subtype) {
    switch (subtype & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_24: return "24-bit integer";
        case SF_FORMAT_FLOAT: return "32-bit float";
        default: return "16-bit integer";
    }
}

// The extensions of every file type libsndfile can write this audio to.
std::string writableTypes(int channels, int sampleRate) {
    std::string list;
    int majors = 0;
    int subtypes = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &majors, sizeof majors);
    sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE_COUNT, &subtypes, sizeof subtypes);
    for (int i = 0; i < majors; ++i) {
        SF_FORMAT_INFO major{};
        major.format = i;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &major, sizeof major);
        const std::string extension = major.extension != nullptr ? major.extension : "";
        // Several types can share an extension, which is listed once. Searching with the dot in
        // front and the comma behind compares whole entries, so a short extension is not found
        // inside a longer one.
        if (extension.empty() || list.find(" ." + extension + ",") != std::string::npos) continue;
        for (int j = 0; j < subtypes; ++j) {
            SF_FORMAT_INFO subtype{};
            subtype.format = j;
            sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE, &subtype, sizeof subtype);
            // One working encoding is enough to list the type, hence the break.
            if (formatWorks(major.format | subtype.format, channels, sampleRate)) {
                list += " ." + extension + ",";
                break;
            }
        }
    }
    // Drops the comma after the last entry.
    if (!list.empty()) list.pop_back();
    // The names this renderer takes besides libsndfile's own.
    return list + " (also .aif, .ogg, .opus and .mp3)";
}

bool formatWorks(int format, int channels, int sampleRate) {
    SF_INFO probe{};
    probe.format = format;
    probe.channels = channels;
    probe.samplerate = sampleRate;
    // Checks the combination of type, encoding, channels and rate without opening a file.
    return sf_format_check(&probe) != 0;
}

const char* requestedName(SampleFormat format) {
    switch (format) {
        case SampleFormat::float32: return "32-bit float";
        case SampleFormat::pcm24: return "24-bit";
        case SampleFormat::pcm16: return "16-bit";
        case SampleFormat::sameAsInput: break;
    }
    // Reached for sameAsInput, a value chooseOutputFormat() does not pass here.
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

}  // namespace

// Goes from the system's view to libsndfile's: stat() first, so that a missing file or a folder
// gets a plain reason, then the open, then the limits on channels and rate.
InputAudio::InputAudio(const std::string& path) : path(path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) throw RenderError("cannot read " + path + ": " + systemError());
    if (S_ISDIR(status.st_mode)) throw RenderError("cannot read " + path + ": it is a folder");
    std::string openError;
    {
        const std::lock_guard<std::mutex> turn(soundFileOpenLock());
        file = sf_open(path.c_str(), SFM_READ, &info);
        // Without a file handle, sf_strerror() reads an error that all threads share. The text is
        // copied while the lock is held, before another thread's open can replace it.
        if (file == nullptr) openError = sf_strerror(nullptr);
    }
    if (file == nullptr) {
        // When the system itself denies reading, its reason is clearer than libsndfile's.
        if (access(path.c_str(), R_OK) != 0) throw RenderError("cannot read " + path + ": " + systemError());
        throw RenderError("cannot read " + path + ": " + openError);
    }
    std::string problem;
    if (info.channels < 1 || info.channels > 2)
        problem = path + " has " + std::to_string(info.channels) + " channels; only mono and stereo are processed";
    else if (info.samplerate < kLowestSampleRate)
        problem = path + " has a sample rate of " + std::to_string(info.samplerate) +
                  " Hz; the plug-in needs at least " + std::to_string(kLowestSampleRate) + " Hz";
    if (!problem.empty()) {
        sf_close(file);  // a throwing constructor runs no destructor
        file = nullptr;
        throw RenderError(problem);
    }
}

InputAudio::~InputAudio() {
    if (file != nullptr) sf_close(file);
}

// Counts are in frames, so the buffer needs room for count times channels() floats.
sf_count_t InputAudio::read(float* interleaved, sf_count_t count) {
    const sf_count_t got = sf_readf_float(file, interleaved, count);
    // A short count is also what the end of the file gives; the error state tells the two apart.
    if (got < count && sf_error(file) != SF_ERR_NO_ERROR)
        throw RenderError("cannot read " + path + ": " + sf_strerror(file));
    return got;
}

// Example: an Ogg Vorbis input written to out.wav. Vorbis is not linear and the types differ, so
// the input's encoding is passed over, the loop settles on 24-bit, and a note says so.
OutputFormat chooseOutputFormat(const std::string& outputPath, int inputFormat, SampleFormat requested, int channels,
                                int sampleRate) {
    const std::string extension = std::filesystem::path(outputPath).extension().string();
    OutputType type{inputFormat & SF_FORMAT_TYPEMASK};
    // std::filesystem sees no extension in a name that is just .wav, so such an output takes the
    // input's type.
    if (!extension.empty()) type = typeForExtension(extension.substr(1));
    // Throws in every case; the return type is there so that the last line of the function can
    // return the call.
    const auto refuseType = [&](const std::string& what) -> OutputFormat {
        throw UsageError("cannot write " + what + " files (" + outputPath + "); the types that work here are" +
                         writableTypes(channels, sampleRate));
    };
    if (type.major == 0) refuseType("'" + extension + "'");
    if (requested != SampleFormat::sameAsInput) {
        // A requested encoding replaces the one the extension stands for: .mp3 with --format 24
        // asks for 24-bit samples in an MPEG file, which the check refuses.
        const int format = type.major | subtypeFor(requested);
        if (!formatWorks(format, channels, sampleRate))
            throw UsageError(majorFormatName(type.major) + " cannot hold " + requestedName(requested) + " samples (" +
                             outputPath + ")");
        return {format, ""};
    }
    // The input's samples where they go into the output's type as they are, else 24-bit.
    const int inputSubtype = inputFormat & SF_FORMAT_SUBMASK;
    const bool sameType = type.major == (inputFormat & SF_FORMAT_TYPEMASK);
    // The preferredSubtype test keeps an extension's own encoding in force. A Vorbis input and an
    // .opus output are both of type Ogg, and without the test Vorbis would be kept.
    if ((isLinearSubtype(inputFormat) || sameType) && type.preferredSubtype == 0 &&
        formatWorks(type.major | inputSubtype, channels, sampleRate))
        return {type.major | inputSubtype, ""};
    // The order is the preference: the extension's own encoding, then 24-bit, float and 16-bit,
    // and last the compressed ones for types that take no linear samples, so .ogg ends at Vorbis.
    // A preferred subtype of 0 is skipped.
    for (int subtype : {type.preferredSubtype, int{SF_FORMAT_PCM_24}, int{SF_FORMAT_FLOAT}, int{SF_FORMAT_PCM_16},
                        int{SF_FORMAT_VORBIS}, int{SF_FORMAT_MPEG_LAYER_III}}) {
        if (subtype == 0 || !formatWorks(type.major | subtype, channels, sampleRate)) continue;
        std::string note;
        // The note is for a compressed input that becomes linear samples. Going from one linear
        // encoding to another, such as float to 24-bit for FLAC, stays silent.
        if (isLinearSubtype(subtype) && !isLinearSubtype(inputFormat))
            note = outputPath + ": the input's " + subtypeName(inputFormat) + " encoding cannot go into " +
                   majorFormatName(type.major) + "; writing " + sampleName(subtype) +
                   " samples (--format float, 24 or 16 chooses)";
        return {type.major | subtype, note};
    }
    return refuseType(majorFormatName(type.major) + " (" + std::to_string(channels) + " channels at " +
                      std::to_string(sampleRate) + " Hz)");
}

int bytesPerSample(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_ULAW:
        case SF_FORMAT_ALAW: return 1;
        case SF_FORMAT_PCM_24: return 3;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT: return 4;
        case SF_FORMAT_DOUBLE: return 8;
        // Reached for 16-bit samples and for the encodings not listed above.
        default: return 2;
    }
}

// Leaves 4,294,901,759 bytes for WAV and 2,147,418,111 for AIFF, which is 64 KiB below each chunk
// limit.
sf_count_t dataLimit(int format) {
    // Chunk sizes are 32 bits: unsigned in RIFF, signed in AIFF; room is left for the header.
    switch (format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX: return 0xFFFFFFFFll - (1 << 16);
        case SF_FORMAT_AIFF: return 0x7FFFFFFFll - (1 << 16);
        default: return 0;
    }
}

// Example: stereo float takes 8 bytes a frame, so WAV is kept up to 536,862,719 frames, and one
// frame more turns it into RF64.
int formatForLength(int format, int channels, sf_count_t frames, const std::string& outputName) {
    const sf_count_t limit = dataLimit(format);
    if (limit == 0) return format;
    constexpr sf_count_t kUnknown = sf_count_t{1} << 40;  // what libsndfile reports for a stream
    // The upper bound also keeps the product of frames, channels and bytes below far inside 64
    // bits.
    const bool known = frames >= 0 && frames < kUnknown;
    if (known && frames * channels * bytesPerSample(format) <= limit) return format;
    const int major = format & SF_FORMAT_TYPEMASK;
    // A WAV of unknown length comes here too and becomes RF64, since its size cannot be ruled out
    // beforehand.
    if (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) return SF_FORMAT_RF64 | (format & SF_FORMAT_SUBMASK);
    if (!known) return format;  // checked while writing
    throw RenderError(outputName + ": " + majorFormatName(format) +
                      " holds at most 2 GiB of samples and this output needs " +
                      std::to_string((frames * channels * bytesPerSample(format)) >> 20) +
                      " MiB; use .wav (written as RF64 when large), .w64 or .caf");
}
