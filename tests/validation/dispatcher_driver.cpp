/*
 * Turns a string of bytes into calls on an effect's function pointers and aborts when an answer
 * breaks the interface. One byte selects each command, and the session then draws that command's
 * arguments from the same reader, so the order of the reads is the input format: changing it gives
 * saved inputs another meaning. The session owns the current effect and creates a new one after
 * each effClose, until the bytes or the command limit run out or creation fails.
 */
#include "tests/validation/dispatcher_driver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace validation {

namespace {

constexpr std::size_t kPtrBufferSize = 4096;  // generous for every structure a host passes
constexpr int kMaxFrames = 1024;
constexpr int kMaxCommands = 512;
// Must not be zero, or an untouched buffer would pass for terminated text.
constexpr unsigned char kCanary = 0xA5;

// Aborting makes libFuzzer record the input as a crash. Calls made outside the dispatcher pass -1
// as the opcode.
[[noreturn]] void broken(const char* what, VstInt32 opcode) {
    std::fprintf(stderr, "broken promise to the host: %s (opcode %d)\n", what, opcode);
    std::abort();
}

// Reads past the end give zeros, so a command begun on the last byte still completes and no
// decoder has to check the length. The data is borrowed and must outlive the reader.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    bool empty() const { return pos >= size; }
    std::uint8_t byte() { return pos < size ? data[pos++] : 0; }
    template <typename T>
    T raw() {
        // Copying byte by byte avoids an unaligned read. For a float every bit pattern can come
        // out, NaNs included.
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (auto& b : bytes) b = byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
    switch (opcode) {
        case audioMasterVersion: return 2400;
        case audioMasterGetVendorString:
        case audioMasterGetProductString:
            if (ptr != nullptr) std::strcpy(static_cast<char*>(ptr), "fuzz host");
            return 1;
        default: return 0;
    }
}

// How many bytes (with the NUL) a text answer may take in the host's buffer.
std::size_t textLimit(VstInt32 opcode) {
    // Zero marks an opcode without a text answer, which switches off the canary fill and the text
    // checks in dispatch().
    switch (opcode) {
        case effGetParamLabel:
        case effGetParamDisplay:
        case effGetParamName: return kVstMaxParamStrLen + 1;
        case effGetProgramName:
        case effGetProgramNameIndexed: return kVstMaxProgNameLen;
        case effGetEffectName: return kVstMaxEffectNameLen + 1;
        case effGetVendorString:
        case effGetProductString: return kVstMaxVendorStrLen + 1;
        default: return 0;
    }
}

// Modes below 160 give -4 to 35, for example 45 % 40 - 4 = 1; the others read a full 32-bit index.
VstInt32 pickIndex(Reader& in) {
    const std::uint8_t mode = in.byte();
    if (mode < 160) return static_cast<VstInt32>(mode % 40) - 4;  // around the valid ranges
    return in.raw<VstInt32>();
}

// Small values from -2 to 17 come from half of the modes; the rest are 32-bit or full-width
// numbers.
VstIntPtr pickValue(Reader& in) {
    const std::uint8_t mode = in.byte();
    if (mode < 128) return static_cast<VstIntPtr>(mode % 20) - 2;
    if (mode < 192) return in.raw<VstInt32>();
    return in.raw<VstIntPtr>();
}

float pickFloat(Reader& in) {
    static const float kInteresting[] = {0.0f, 1.0f,     0.5f,      -1.0f, 2.0f,   44100.0f, 8000.0f, 384000.0f,
                                         NAN,  INFINITY, -INFINITY, 1e30f, 1e-40f, 0.334f,   0.668f,  0.999f};
    const std::uint8_t mode = in.byte();
    // 128 modes over 16 entries give each entry the same share.
    if (mode < 128) return kInteresting[mode % 16];
    if (mode < 192) return static_cast<float>(in.byte()) / 255.0f;
    return in.raw<float>();
}

// Holds exactly one effect at a time and closes the last one on destruction. Copying is deleted
// because two copies would close the same effect.
class Session {
public:
    Session(CreateEffect create, DriverCounts* counts) : create(create), counts(counts) { renew(); }
    ~Session() {
        if (effect != nullptr) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool alive() const { return effect != nullptr; }

    void dispatch(Reader& in) {
        const std::uint8_t pick = in.byte();
        // Picks below 224 fold onto opcodes 0 to 81, for example 100 becomes 18; the rest read any
        // 32-bit opcode.
        const VstInt32 opcode = pick < 224 ? static_cast<VstInt32>(pick % 82) : in.raw<VstInt32>();
        const VstInt32 index = pickIndex(in);
        VstIntPtr value = pickValue(in);
        const float opt = pickFloat(in);
        const std::uint8_t ptrMode = in.byte() % 4;
        ++counts->dispatches;

        std::vector<unsigned char> buffer(kPtrBufferSize, 0);
        void* ptr = ptrMode == 0 ? nullptr : buffer.data();
        if (ptrMode == 2) {  // text or structure from the host: fuzz bytes, terminated
            // Fills at most 299 bytes, leaving index 299 for the NUL.
            for (std::size_t k = 0; k + 1 < 300 && !in.empty(); ++k) buffer[k] = in.byte();
            buffer[299] = 0;
        }
        ERect* rect = nullptr;
        void* chunk = nullptr;
        void* arrangementIn = nullptr;
        void* arrangementOut = nullptr;
        const std::size_t limit = textLimit(opcode);
        // Comes after the fuzz bytes and overwrites them, since for these opcodes the buffer only
        // receives text.
        if (limit != 0 && ptr != nullptr) std::memset(buffer.data(), kCanary, buffer.size());

        switch (opcode) {
            case effClose:
                effect->dispatcher(effect, effClose, index, value, nullptr, opt);
                // The closed effect must not be called again, so this case returns before the
                // common dispatch below, which would otherwise send effClose to the new instance.
                effect = nullptr;
                renew();
                return;
            case effEditOpen: ptr = nullptr; break;  // a window handle: none in the fuzzer
            case effEditGetRect: ptr = ptrMode == 0 ? nullptr : &rect; break;
            case effGetChunk: ptr = ptrMode == 0 ? nullptr : &chunk; break;
            case effSetChunk: value = std::abs(value) % static_cast<VstIntPtr>(kPtrBufferSize); break;
            // This opcode passes two structures, one through value and one through ptr. Offset
            // 2048 gives each of them half of the buffer.
            case effSetSpeakerArrangement: value = reinterpret_cast<VstIntPtr>(buffer.data() + 2048); break;
            case effGetSpeakerArrangement:
                // Both places for the answer are real variables here, whatever ptrMode says.
                value = reinterpret_cast<VstIntPtr>(&arrangementIn);
                ptr = &arrangementOut;
                break;
            default: break;
        }
        const VstIntPtr result = effect->dispatcher(effect, opcode, index, value, ptr, opt);

        if (opcode == effEditGetRect && result != 0 && rect != nullptr) {
            volatile VstInt16 sum = static_cast<VstInt16>(rect->top + rect->left + rect->bottom + rect->right);
            (void)sum;  // the rectangle must be readable memory
        }
        // Touches the last byte the effect claims: a result of 10 reads byte 9. The volatile keeps
        // the read from being optimised away.
        if (opcode == effGetChunk && result > 0 && chunk != nullptr) {
            volatile unsigned char last = static_cast<unsigned char*>(chunk)[result - 1];
            (void)last;
        }
        if (limit != 0 && ptr != nullptr) {
            for (std::size_t k = limit; k < buffer.size(); ++k)
                if (buffer[k] != kCanary) broken("text longer than the interface allows", opcode);
            bool terminated = false;
            for (std::size_t k = 0; k < limit; ++k) terminated = terminated || buffer[k] == 0;
            // A first byte still equal to the canary counts as no answer written, which is
            // allowed.
            if (!terminated && buffer[0] != kCanary) broken("text without its NUL", opcode);
        }
        (void)result;
    }

    void parameter(Reader& in) {
        const VstInt32 index = pickIndex(in);
        ++counts->parameterCalls;
        if (in.byte() % 2 == 0) {
            effect->setParameter(effect, index, pickFloat(in));
        } else {
            const float v = effect->getParameter(effect, index);
            // An unknown index must read as exactly zero; a NaN fails too, since it compares
            // unequal to 0.
            if ((index < 0 || index >= effect->numParams) && v != 0.0f) broken("a value for an unknown index", -1);
        }
    }

    void process(Reader& in) {
        const std::uint8_t mode = in.byte();
        // Zero and negative counts pass through unchanged to try empty blocks. Positive ones are
        // reduced to 0 to 64, or to 0 to 1024 with bit 8 of the mode: 1000 becomes 1000 % 65 = 25
        // without it.
        int frames = static_cast<int>(in.raw<std::int16_t>());
        // Mostly short blocks: the chain's paths are covered quickly, the dispatcher's are not.
        if (frames > 0) frames %= (mode & 8) ? kMaxFrames + 1 : 65;
        const bool inPlace = mode & 1;
        const bool fuzzSamples = mode & 2;
        ++counts->processCalls;
        // One allocation holds four channels, two inputs and then two outputs, so a single
        // comparison can cover them all.
        std::vector<float> samples(4 * kMaxFrames, 0.0f);
        for (int i = 0; i < 2 * kMaxFrames; ++i) samples[i] = static_cast<float>(std::sin(i * 0.03));
        if (fuzzSamples) {  // a few samples from the input, at both channels' starts
            for (int i = 0; i < 32 && !in.empty(); ++i) samples[i] = samples[kMaxFrames + i] = pickFloat(in);
        }
        // A value other than zero makes silence written to an empty block show up as a change.
        std::fill(samples.begin() + 2 * kMaxFrames, samples.end(), 3.0f);
        float* inputs[2] = {samples.data(), samples.data() + kMaxFrames};
        float* outputs[2] = {samples.data() + 2 * kMaxFrames, samples.data() + 3 * kMaxFrames};
        float** out = inPlace ? inputs : outputs;
        if (mode & 4) {
            // Bit 4 tries the double-precision call and then process(). It returns before the
            // empty-block check, and the in-place bit has no effect here.
            std::vector<double> wide(4 * kMaxFrames, 3.0);
            double* din[2] = {wide.data(), wide.data() + kMaxFrames};
            double* dout[2] = {wide.data() + 2 * kMaxFrames, wide.data() + 3 * kMaxFrames};
            effect->processDoubleReplacing(effect, din, dout, frames);
            effect->process(effect, inputs, outputs, frames);
            return;
        }
        const std::vector<float> before(samples);
        // The comparison is on bytes because the samples may hold NaNs, which never compare equal
        // as floats.
        effect->processReplacing(effect, inputs, out, frames);
        if (frames <= 0 && std::memcmp(before.data(), samples.data(), samples.size() * sizeof(float)) != 0)
            broken("buffers touched for an empty block", -1);
    }

private:
    // Does not close the old effect; the caller must have done so. When creation fails the pointer
    // is null and alive() ends the command loop.
    void renew() {
        effect = create(&quietHost);
        if (effect != nullptr) ++counts->instances;
    }

    CreateEffect create;
    DriverCounts* counts;
    AEffect* effect = nullptr;
};

}  // namespace

void runDriver(CreateEffect create, const std::uint8_t* data, std::size_t size, DriverCounts* counts) {
    DriverCounts local;
    // Gives the session a place to count when the caller wants no totals.
    if (counts == nullptr) counts = &local;
    Reader in(data, size);
    Session session(create, counts);
    // The alive() test is required before every command, because the session's methods use the
    // effect without checking it.
    for (int n = 0; n < kMaxCommands && !in.empty() && session.alive(); ++n) {
        // Of eight remainders, four dispatch, two go to parameters and two to processing; a byte
        // of 13 leaves 5, a parameter call.
        switch (in.byte() % 8) {
            case 0:
            case 1:
            case 2:
            case 3: session.dispatch(in); break;
            case 4:
            case 5: session.parameter(in); break;
            default: session.process(in); break;
        }
    }
}

}  // namespace validation
