/*
 * Rewrites the start of a finished float WAV so that its format chunk gains an empty extension
 * size, paid for with two bytes of the PEAK chunk. The new header is built in memory from the
 * bytes read, and it is written in one go once the data chunk proves to keep its place. A layout
 * that does not match returns false before anything is written.
 */
#include "tools/render/float_wav_header.h"

#include <sndfile.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The chunks ahead of the samples must lie within this many bytes, or the header is left alone.
constexpr std::size_t kHeaderRoom = 1024;
constexpr std::uint16_t kFormatIeeeFloat = 3;

std::uint32_t word(const std::string& bytes, std::size_t at) {
    // The cast to unsigned char keeps bytes above 127 from being sign-extended over the higher
    // ones.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

std::string littleEndian(std::uint32_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

}  // namespace

bool needsFloatWavHeaderFix(int format) {
    const int subtype = format & SF_FORMAT_SUBMASK;
    return (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV &&
           (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE);
}

bool completeFloatWavHeader(int fd) {
    std::string header(kHeaderRoom, '\0');
    const ssize_t got = pread(fd, header.data(), header.size(), 0);
    // 44 bytes are the least a WAV header takes: 12 for RIFF, 24 for a 16-byte fmt chunk and 8 for
    // the data chunk's head.
    if (got < 44) return false;
    header.resize(static_cast<std::size_t>(got));
    if (header.compare(0, 4, "RIFF") != 0 || header.compare(8, 4, "WAVE") != 0 || header.compare(12, 4, "fmt ") != 0 ||
        word(header, 16) != 16 || (word(header, 20) & 0xFFFF) != kFormatIeeeFloat)
        return false;

    // fmt with its extension size (0), then the chunks up to the data, PEAK turned into two
    // bytes less of padding.
    std::string fixed = header.substr(0, 12) + "fmt " + littleEndian(18) + header.substr(20, 16) + std::string(2, '\0');
    bool roomFound = false;
    // The old fmt chunk ends at 36, while the copy already holds 38 bytes.
    for (std::size_t at = 36; at + 8 <= header.size();) {
        const std::string id = header.substr(at, 4);
        const std::uint32_t size = word(header, at + 4);
        if (id == "data") {
            // Equal lengths show that the two added bytes were taken back, so the samples after
            // this chunk's head stay where they are.
            if (!roomFound || fixed.size() != at) return false;
            fixed += header.substr(at, 8);
            return pwrite(fd, fixed.data(), fixed.size(), 0) == static_cast<ssize_t>(fixed.size());
        }
        // RIFF chunks start at even offsets, so an odd size is followed by one padding byte.
        const std::size_t next = at + 8 + size + (size & 1);
        if (next > header.size()) return false;
        if (id == "PEAK" && !roomFound && size >= 2) {
            // Example: a PEAK chunk of 24 bytes becomes JUNK of 22, so 32 bytes with the chunk's
            // head shrink to 30.
            fixed += "JUNK" + littleEndian(size - 2) + std::string(size - 2, '\0');
            roomFound = true;
        } else {
            fixed += header.substr(at, next - at);
        }
        at = next;
    }
    return false;
}
