// Audio files through libsndfile: the input to read, and an output that appears under its
// name only once it is complete.
#pragma once

#include <sndfile.h>

#include <string>

#include "tools/render/options.h"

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

// The libsndfile format for OUTPUT: its file type from the name's extension (the input's
// type without one), its samples as requested or as the input's. Throws RenderError.
int chooseOutputFormat(const std::string& outputPath, int inputFormat, SampleFormat requested, int channels,
                       int sampleRate);

// Written to a hidden temporary file beside the target and renamed over it by commit();
// destroyed without commit (an error, an exception) it removes the temporary file.
class OutputAudio {
public:
    OutputAudio(const std::string& path, int format, int channels, int sampleRate);  // throws RenderError
    ~OutputAudio();
    OutputAudio(const OutputAudio&) = delete;
    OutputAudio& operator=(const OutputAudio&) = delete;

    void write(const float* interleaved, sf_count_t frames);  // throws RenderError
    void commit();                                            // throws RenderError

    // Samples beyond full scale that an integer format had to clip.
    sf_count_t clippedSamples() const { return clipped; }

private:
    void discard();

    std::string path;
    std::string temporaryPath;
    int channelCount;
    SNDFILE* file = nullptr;
    bool integerSamples = false;
    sf_count_t clipped = 0;
};

// Ends the program cleanly on Ctrl-C or SIGTERM: the temporary output file goes too.
void removeTemporaryOutputOnSignals();

// Throws RenderError when OUTPUT names the same file as INPUT (any spelling, links included)
// or cannot be written.
void checkOutputTarget(const std::string& inputPath, const std::string& outputPath);
