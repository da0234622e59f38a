// Prints what a host sees of the plug-in, and a digest of its output for a fixed input at
// several sample rates, block sizes and programs, with NaN input and recovery. Built for
// Linux and for Windows: the two libraries must print the same text, bit for bit.
//   plugin_digest LIBRARY
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "tools/host/vst_host.h"

namespace {

// Hashes the exact bits of the samples, so even a difference in the last bit, or between 0 and -0,
// changes the value. Calls to add continue the same hash, which makes their order part of the
// result.
struct Digest {
    std::uint64_t value = 1469598103934665603ull;  // FNV-1a
    void add(const float* samples, int count) {
        for (int i = 0; i < count; ++i) {
            std::uint32_t bits;
            std::memcpy(&bits, &samples[i], sizeof bits);
            // The bytes are taken by shifting, lowest first, so the result does not depend on how
            // the machine stores them.
            for (int b = 0; b < 4; ++b) value = (value ^ ((bits >> (8 * b)) & 0xff)) * 1099511628211ull;
        }
    }
};

// A fixed, platform-free test signal: a noise generator and a decaying tone per channel.
void fillInput(std::vector<float>& left, std::vector<float>& right, bool withNaN) {
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < left.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits, 0 to 16777215, are centred and scaled to -1 up to just below 1.
        // Integers of this size fit a float exactly, so no rounding can differ between platforms.
        const float noise = static_cast<float>(static_cast<std::int32_t>(state >> 8) - (1 << 23)) / (1 << 23);
        // A ramp that climbs from -1 to 1 in 97 samples and starts over: sample 0 gives -1, sample
        // 48 gives 0, sample 96 gives 1.
        const float tone = static_cast<float>((static_cast<int>(i) % 97) - 48) / 48.0f;
        left[i] = 0.25f * noise + 0.5f * tone;
        right[i] = 0.5f * noise - 0.25f * tone;
    }
    // One NaN, in the left channel only; with 6000 frames it is sample 2000.
    if (withNaN) left[left.size() / 3] = std::numeric_limits<float>::quiet_NaN();
}

// Runs the fixed input through the plug-in in calls of at most block frames and hashes the output.
// The instance is the caller's and is not reset here, so whatever state earlier runs left in it
// can show in the digest.
std::uint64_t processDigest(PluginInstance& plugin, int block, bool withNaN) {
    constexpr int kFrames = 6000;
    std::vector<float> inLeft(kFrames), inRight(kFrames), outLeft(kFrames), outRight(kFrames);
    fillInput(inLeft, inRight, withNaN);
    Digest digest;
    for (int done = 0; done < kFrames; done += block) {
        // The last call takes what remains: blocks of 7 make 857 full calls, 5999 frames, and then
        // one of a single frame.
        const int n = done + block <= kFrames ? block : kFrames - done;
        float* inputs[2] = {inLeft.data() + done, inRight.data() + done};
        float* outputs[2] = {outLeft.data() + done, outRight.data() + done};
        plugin.process(inputs, outputs, n);
    }
    // Hashed after the whole run, all of left and then all of right, so the block size has no
    // influence on the order of the samples. Equal output gives equal digests at any block size.
    digest.add(outLeft.data(), kFrames);
    digest.add(outRight.data(), kFrames);
    return digest.value;
}

// Walks through all the programs to print their values and leaves the last one selected.
void printIdentity(PluginInstance& plugin) {
    const AEffect* e = plugin.effect();
    std::printf("magic %d id %d params %d programs %d in %d out %d flags %d version %d\n", e->magic, e->uniqueID,
                e->numParams, e->numPrograms, e->numInputs, e->numOutputs, e->flags, e->version);
    std::printf("name '%s' vendor '%s' product '%s' vendor version %d\n", plugin.effectName().c_str(),
                plugin.vendorString().c_str(), plugin.productString().c_str(),
                static_cast<int>(plugin.dispatch(effGetVendorVersion)));
    for (int p = 0; p < e->numPrograms; ++p) {
        plugin.setProgram(p);
        std::printf("program %d '%s'\n", p, plugin.programName().c_str());
        for (int i = 0; i < e->numParams; ++i)
            std::printf("  %d '%s' %.9g '%s' '%s'\n", i, plugin.parameterName(i).c_str(), plugin.getParameter(i),
                        plugin.parameterDisplay(i).c_str(), plugin.parameterLabel(i).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: plugin_digest LIBRARY\n");
        return 2;
    }
    PluginLibrary library(argv[1]);
    if (!library.loaded()) {
        std::fprintf(stderr, "%s\n", library.error().c_str());
        return 1;
    }
    // Compares the addresses behind the library's two entry points, so the line tells whether they
    // are one function.
    std::printf("main is VSTPluginMain: %s\n", library.legacyEntryPoint() == library.entryPoint() ? "yes" : "no");
    PluginInstance plugin(library);
    if (!plugin.valid()) {
        std::fprintf(stderr, "no effect\n");
        return 1;
    }
    printIdentity(plugin);
    for (const float rate : {44100.0f, 48000.0f, 96000.0f, 22050.0f}) {
        plugin.setSampleRate(rate);
        for (int p = 0; p < plugin.effect()->numPrograms; ++p) {
            plugin.setProgram(p);
            for (const int block : {1, 2, 7, 64, 512}) {
                // Called again ahead of each block size, but not before the runs with NaN below.
                plugin.setActive(true);
                std::printf("rate %g program %d block %d: %016llx\n", rate, p, block,
                            static_cast<unsigned long long>(processDigest(plugin, block, false)));
            }
            std::printf("rate %g program %d NaN and after: %016llx %016llx\n", rate, p,
                        static_cast<unsigned long long>(processDigest(plugin, 64, true)),
                        static_cast<unsigned long long>(processDigest(plugin, 64, false)));
        }
    }
    // Every parameter swept on the last program: the derived coefficients at each step.
    plugin.setSampleRate(44100.0f);
    // Each parameter stays at 1, the last value of its sweep, while the later ones are swept. The
    // digests therefore depend on the order of the parameters and of the values.
    for (int i = 0; i < plugin.effect()->numParams; ++i) {
        for (const float v : {0.0f, 0.37f, 0.5f, 0.91f, 1.0f}) {
            plugin.setParameter(i, v);
            std::printf("param %d = %g: '%s' %016llx\n", i, v, plugin.parameterDisplay(i).c_str(),
                        static_cast<unsigned long long>(processDigest(plugin, 128, false)));
        }
    }
    return 0;
}
