// Audio files through libsndfile: the input to read, and an output that appears under its
// name only once it is complete.
#pragma once

#include <sndfile.h>

#include <string>

#include "tools/render/options.h"

// Below this no host runs a plug-in, and the processing's filters are not made for it.
constexpr int kLowestSampleRate = 1000;

class InputAudio {
public:
    explicit InputAudio(const std::string& path);  // throws RenderError
    ~InputAudio();
    InputAudio(const InputAudio&) = delete;
    InputAudio& operator=(const InputAudio&) = delete;

    int channels() const { return info.channels; }
    int sampleRate() const { return info.samplerate; }
    sf_count_t frames() const { return info.frames; }
    int format() const { return info.format; }

    // Reads up to `count` interleaved frames; returns how many came (0 at the end).
    sf_count_t read(float* interleaved, sf_count_t count);

private:
    std::string path;
    SNDFILE* file = nullptr;
    SF_INFO info{};
};

struct OutputFormat {
    int format;        // libsndfile's
    std::string note;  // when the input's encoding could not be kept: what was chosen instead
};

// The libsndfile format for OUTPUT: its file type from the name's extension (the input's
// type without one), its samples as requested, else the input's where they fit the type as
// they are, else 24-bit. An impossible choice throws UsageError.
OutputFormat chooseOutputFormat(const std::string& outputPath, int inputFormat, SampleFormat requested, int channels,
                                int sampleRate);

// FORMAT made to hold FRAMES frames (negative when not known): a WAV output that may not
// fit in 4 GiB becomes RF64, an AIFF output that would not fit is refused (RenderError).
int formatForLength(int format, int channels, sf_count_t frames, const std::string& outputName);

// Bytes of one sample of FORMAT's encoding, as stored (a bound for the compressed ones).
int bytesPerSample(int format);

// The most sample data FORMAT's file type can hold, in bytes, or 0 when it has no limit that
// matters here.
sf_count_t dataLimit(int format);
