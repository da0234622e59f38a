/*
 * Streams one sound file through the plug-in block by block and returns notes for the user. Input,
 * target and format are settled first; then the output is opened, the session started, and each
 * block read, processed and written until a read gives nothing. The output is committed only after
 * the last block, so an exception on the way leaves without reaching commit().
 */
#include "tools/render/render_file.h"

#include "tools/render/audio_files.h"
#include "tools/render/output_audio.h"

std::vector<std::string> renderFile(PluginSession& session, const std::string& inputPath, const std::string& outputPath,
                                    const RenderOptions& options, const RenderProgress& progress) {
    std::vector<std::string> notes;
    InputAudio input(inputPath);
    const OutputTarget target = findOutputTarget(outputPath, inputPath);
    const int channels = input.channels();
    const OutputFormat chosen =
        chooseOutputFormat(outputPath, input.format(), options.format, channels, input.sampleRate());
    const int format = formatForLength(chosen.format, channels, input.frames(), outputPath);
    if (!chosen.note.empty()) notes.push_back(chosen.note);

    // Everything that can be refused is checked before the output file is started.
    OutputAudio output(target, format, channels, input.sampleRate());
    const int block = options.blockSize;
    // Sized in samples, not frames: a block of 512 stereo frames needs 1024 floats.
    std::vector<float> interleaved(static_cast<std::size_t>(block) * static_cast<std::size_t>(channels));
    std::vector<float> inLeft(static_cast<std::size_t>(block)), inRight(inLeft.size());
    std::vector<float> outLeft(inLeft.size()), outRight(inLeft.size());

    session.start(static_cast<float>(input.sampleRate()), block);
    // Both callbacks are optional, and calling an empty std::function would throw.
    if (progress.started) progress.started(input.frames(), input.sampleRate());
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
            // The plug-in takes one buffer per channel, so the pairs are split: frame 3 is samples
            // 6 and 7.
            for (int i = 0; i < frames; ++i) {
                inLeft[static_cast<std::size_t>(i)] = interleaved[static_cast<std::size_t>(2 * i)];
                inRight[static_cast<std::size_t>(i)] = interleaved[static_cast<std::size_t>(2 * i + 1)];
            }
            session.process(inLeft.data(), inRight.data(), outLeft.data(), outRight.data(), frames);
            for (int i = 0; i < frames; ++i) {
                // The input has been copied out by now, so its buffer can carry the result.
                interleaved[static_cast<std::size_t>(2 * i)] = outLeft[static_cast<std::size_t>(i)];
                interleaved[static_cast<std::size_t>(2 * i + 1)] = outRight[static_cast<std::size_t>(i)];
            }
            output.write(interleaved.data(), got);
        }
        // Counts frames whatever the channel count, in the same unit as the total passed to
        // started().
        done += got;
        if (progress.advanced) progress.advanced(done);
    }
    session.stop();
    output.commit();
    if (output.clippedSamples() > 0)
        notes.push_back(std::to_string(output.clippedSamples()) + " samples beyond full scale were clipped in " +
                        outputPath + " (--format float keeps them)");
    return notes;
}
