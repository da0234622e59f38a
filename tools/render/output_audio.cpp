/*
 * Encodes interleaved float samples through libsndfile into a PendingFile, then hands the finished
 * bytes to the output target. The constructor opens the pending file, a stream target and the
 * encoder; write() feeds blocks, and commit() closes the encoder before it renames or copies the
 * data. The encoder borrows the descriptor that PendingFile owns, so it has to be closed first, in
 * the destructor too.
 */
#include "tools/render/output_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/render/audio_files.h"
#include "tools/render/float_wav_header.h"
#include "tools/render/render_error.h"
#include "tools/render/sound_file_lock.h"

namespace {

// Only the encoding bits count, not the container. A subtype not listed is taken as integer, and
// so gets clipping and the clipped count.
bool isIntegerSubtype(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE:
        case SF_FORMAT_VORBIS:
        case SF_FORMAT_OPUS: return false;
        default: return true;
    }
}

// Streams are written only once the data is complete, from a scratch file in the usual place.
std::string scratchFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

int openStream(const OutputTarget& target) {
    // The duplicate lets streamFd be closed while the process's own standard output stays open.
    const int fd =
        target.standardOutput ? dup(STDOUT_FILENO) : open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw RenderError("cannot write " + target.shownName + ": " + std::strerror(errno));
    return fd;
}

}  // namespace

OutputAudio::OutputAudio(const OutputTarget& target, int format, int channels, int sampleRate)
    : target(target), channelCount(channels) {
    const bool isStream = target.kind == OutputTarget::Kind::stream;
    // rename() works only within one file system, so a pending file that will be renamed starts in
    // the target's own folder.
    data = std::make_unique<PendingFile>(isStream ? scratchFolder() : folderOf(target.path), target.shownName);
    if (isStream) streamFd = openStream(target);

    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    std::string openError;
    {
        // sf_strerror(nullptr) reads state shared by the whole library, so its text is copied
        // before the lock is given up.
        const std::lock_guard<std::mutex> turn(soundFileOpenLock());
        // SF_FALSE keeps sf_close from closing the descriptor, which commit() still needs
        // afterwards.
        file = sf_open_fd(data->descriptor(), SFM_WRITE, &info, SF_FALSE);
        if (file == nullptr) openError = sf_strerror(nullptr);
    }
    if (file == nullptr) fail(openError);
    // A small RF64 file is written as plain WAV.
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64) sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    integerSamples = isIntegerSubtype(format);
    // Without clipping, libsndfile wraps samples beyond full scale around in integer formats.
    if (integerSamples) sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    bytesLeft = dataLimit(format);
    floatWav = needsFloatWavHeaderFix(format);
    sampleBytes = bytesPerSample(format);
}

OutputAudio::~OutputAudio() {
    if (file != nullptr) sf_close(file);
    if (streamFd >= 0) close(streamFd);
}

void OutputAudio::fail(const std::string& why) const {
    throw RenderError("cannot write " + target.shownName + ": " + why);
}

void OutputAudio::closeSoundFile() {
    if (file == nullptr) return;
    const int closed = sf_close(file);
    // The handle is gone even when closing failed; clearing it before fail() throws keeps the
    // destructor from closing it again.
    file = nullptr;
    if (closed != 0) fail(sf_error_number(closed));
}

void OutputAudio::write(const float* interleaved, sf_count_t frames) {
    if (bytesLeft > 0) {
        const sf_count_t bytes = frames * channelCount * sampleBytes;
        if (bytes > bytesLeft) fail("the file type holds no more than 2 GiB of samples; use .wav, .w64 or .caf");
        bytesLeft -= bytes;
    }
    // Counts samples, not frames, and full scale itself is in range: the stereo frame {1.2, -1.0}
    // adds one.
    if (integerSamples) {
        for (sf_count_t i = 0; i < frames * channelCount; ++i) {
            if (interleaved[i] > 1.0f || interleaved[i] < -1.0f) ++clipped;
        }
    }
    if (sf_writef_float(file, interleaved, frames) != frames) fail(sf_strerror(file));
}

void OutputAudio::commit() {
    if (file == nullptr) return;
    closeSoundFile();
    // This edits the file behind libsndfile's back, so it waits until sf_close has written the
    // final header.
    if (floatWav) completeFloatWavHeader(data->descriptor());
    switch (target.kind) {
        case OutputTarget::Kind::replaceFile:
            if (target.exists) {
                // The replacement keeps the owner (where allowed) and the mode of the file it replaces.
                // Only root may hand a file to another owner; failing that, the mode still follows.
                [[maybe_unused]] const int owned =
                    fchown(data->descriptor(), target.status.st_uid, target.status.st_gid);
                // The mask drops the file type bits: 0100640 becomes 0640. It follows fchown,
                // which can clear the set-ID bits.
                if (fchmod(data->descriptor(), target.status.st_mode & 07777) != 0) fail(std::strerror(errno));
            }
            data->publish(target.path);
            break;
        case OutputTarget::Kind::rewriteFile: {
            // Writing in place keeps the inode, so the file's other names see the new data. The
            // old content is lost at this open, hence only after encoding has succeeded.
            const int fd = open(target.path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) fail(std::strerror(errno));
            try {
                data->copyTo(fd);
            } catch (...) {
                close(fd);
                throw;
            }
            if (close(fd) != 0) fail(std::strerror(errno));
            break;
        }
        case OutputTarget::Kind::stream:
            data->copyTo(streamFd);
            const int fd = streamFd;
            // Cleared before close, so that the destructor does not close the number again if
            // fail() throws. On Linux the descriptor is released even when close reports EINTR.
            streamFd = -1;
            if (close(fd) != 0 && errno != EINTR) fail(std::strerror(errno));
            break;
    }
    data.reset();
}
