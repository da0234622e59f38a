// The output audio file. Its data goes to a temporary file nobody sees; commit() then gives
// it the output's name (replacing a file in one step, mode and owner kept) or copies it into
// a stream or a file with several names, so a failed render leaves the output as it was.
#pragma once

#include <sndfile.h>

#include <memory>

#include "tools/render/output_target.h"
#include "tools/render/pending_file.h"

class OutputAudio {
public:
    OutputAudio(const OutputTarget& target, int format, int channels, int sampleRate);  // throws RenderError
    ~OutputAudio();
    OutputAudio(const OutputAudio&) = delete;
    OutputAudio& operator=(const OutputAudio&) = delete;

    void write(const float* interleaved, sf_count_t frames);  // throws RenderError
    void commit();                                            // throws RenderError

    // Samples beyond full scale that an integer format had to clip.
    sf_count_t clippedSamples() const { return clipped; }

private:
    [[noreturn]] void fail(const std::string& why) const;
    void closeSoundFile();

    OutputTarget target;
    std::unique_ptr<PendingFile> data;
    int streamFd = -1;
    int channelCount;
    SNDFILE* file = nullptr;
    bool integerSamples = false;
    bool floatWav = false;
    sf_count_t clipped = 0;
    sf_count_t bytesLeft = 0;  // room the file type has for samples; 0 when unlimited
    int sampleBytes = 0;
};
