// Values no host should send: parameters of NaN, infinity and far out of range, input
// samples of NaN and infinity. They are stored as given, and once everything is finite
// again the effect must sound as before within one block. Finite output alone proves
// nothing: a chain with poisoned filter states still writes the dry signal.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "model/factory_programs.h"
#include "tests/validation/validation_support.h"

namespace {

using validation::report;

constexpr int kBlock = 2048;
constexpr int kProgram = 3;  // strong processing on both stages
constexpr float kRate = 44100.0f;

std::unique_ptr<PluginInstance> prepared() {
    auto plugin = validation::newInstance();
    plugin->setSampleRate(kRate);
    plugin->setActive(true);
    validation::loadFactoryValues(*plugin, kProgram);
    return plugin;
}

// The processed part of a block: the output less the dry mono input (Dry is 1.0).
std::vector<double> processedPart(const std::vector<float>& input, const std::vector<float>& output) {
    std::vector<double> part(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) part[i] = double(output[i]) - double(input[i]);
    return part;
}

double rms(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x * x;
    return std::sqrt(sum / static_cast<double>(v.size()));
}

struct Recovery {
    bool finite = true;
    double processedLevel = 0.0;  // of the unspoilt instance, over the compared part
    double difference = 0.0;      // rms of the difference of the processed parts
};

// Two instances with the same history except for the spoiling; after it, `blocks` blocks
// of the same finite input on both. The spoilt one must be finite from the first of them
// on and, over the second half of the last, carry the processed sound of the unspoilt one.
Recovery compareRecovery(PluginInstance& spoilt, PluginInstance& unspoilt, int blocks = 1) {
    Recovery r;
    std::vector<float> input, a, b;
    for (int k = 0; k < blocks; ++k) {
        input = validation::testSignal(kBlock, kRate, 9 + k);
        a = validation::render(spoilt, input, {kBlock});
        b = validation::render(unspoilt, input, {kBlock});
        for (float x : a) r.finite = r.finite && std::isfinite(x);
    }
    const std::vector<double> pa = processedPart(input, a), pb = processedPart(input, b);
    std::vector<double> diff, reference;
    for (std::size_t i = pa.size() / 2; i < pa.size(); ++i) {
        diff.push_back(pa[i] - pb[i]);
        reference.push_back(pb[i]);
    }
    r.processedLevel = rms(reference);
    r.difference = r.finite ? rms(diff) : INFINITY;
    if (std::getenv("QUORVANE_VALIDATION_VERBOSE") != nullptr) {
        std::printf("recovery: difference %g of level %g\n", r.difference, r.processedLevel);
    }
    return r;
}

// Whether the processing changes the signal at all (it does not while the signal path is
// still a pass-through).
bool processingIsReal() {
    auto plugin = prepared();
    const std::vector<float> input = validation::testSignal(kBlock, kRate, 9);
    return rms(processedPart(input, validation::render(*plugin, input, {kBlock}))) > 1e-3;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const float kBadValues[] = {std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY, -1.0f, 2.0f, 1e30f};

TEST(BadValues, ParameterValuesAreStoredAsGiven) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    int cases = 0;
    for (int index = 0; index < kNumParams; ++index) {
        for (float bad : kBadValues) {
            auto plugin = prepared();
            plugin->setParameter(index, bad);
            const float stored = plugin->getParameter(index);
            EXPECT_TRUE(std::isnan(bad) ? std::isnan(stored) : sameBits(stored, bad)) << index << " " << bad;
            EXPECT_FALSE(plugin->parameterDisplay(index).empty()) << index << " " << bad;
            ++cases;
        }
    }
    report("bad values", "stored parameter values", cases);
}

// The same values while the editor is open: every view that shows a parameter turns it
// into a frame, a pixel or a text, and none may convert a NaN or an infinity to an
// integer (the sanitizer build checks that). Drawn at each idle, and once more after
// the program's own values come back.
TEST(BadValues, EditorOpenWhileTheHostSetsThem) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    validation::XParent parent;
    if (!parent.available()) GTEST_SKIP() << validation::noXReason();
    auto plugin = prepared();
    ASSERT_NE(plugin->dispatch(effEditOpen, 0, 0, parent.handle()), 0);
    int cases = 0;
    for (int index = 0; index < kNumParams; ++index) {
        for (float bad : kBadValues) {
            plugin->setParameter(index, bad);
            plugin->dispatch(effEditIdle);
            ++cases;
        }
        plugin->setParameter(index, kFactoryPrograms[kProgram].values[index]);
        plugin->dispatch(effEditIdle);
    }
    // All of them at once, and a program change on top.
    for (float bad : kBadValues) {
        for (int index = 0; index < kNumParams; ++index) plugin->setParameter(index, bad);
        plugin->dispatch(effEditIdle);
    }
    plugin->setProgram(1);
    plugin->dispatch(effEditIdle);
    plugin->dispatch(effEditClose);
    parent.pump();
    report("bad values", "values drawn by an open editor", cases);
}

// Spoils one block with `bad` in parameter `index`, restores the program's value and
// compares the next `blocks` blocks with an instance that never saw the bad value.
void checkParameterRecovery(int index, float bad, int blocks) {
    auto plugin = prepared(), unspoilt = prepared();
    const std::vector<float> before = validation::testSignal(kBlock, kRate, 2);
    validation::render(*plugin, before, {kBlock});
    validation::render(*unspoilt, before, {kBlock});
    plugin->setParameter(index, bad);
    validation::render(*plugin, before, {kBlock});
    validation::render(*unspoilt, before, {kBlock});
    plugin->setParameter(index, kFactoryPrograms[kProgram].values[index]);
    const Recovery r = compareRecovery(*plugin, *unspoilt, blocks);
    EXPECT_TRUE(r.finite) << kParameters[index].name << " = " << bad;
    EXPECT_LT(r.difference, 0.3 * r.processedLevel)
        << kParameters[index].name << " = " << bad << ": processed level " << r.processedLevel;
}

// A NaN or an infinity is cleared at the end of the block it spoilt, so the processed
// sound is back in the very next block.
TEST(BadValues, SoundComesBackWithinOneBlockAfterNonFiniteParameters) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    if (!processingIsReal()) GTEST_SKIP() << "the signal path is still a pass-through: nothing to recover";
    int cases = 0;
    for (int index = 0; index < kNumParams; ++index) {
        if (index == kBypass) continue;  // a bypassed chain is frozen, not spoilt
        for (float bad : kBadValues) {
            if (std::isfinite(bad)) continue;
            checkParameterRecovery(index, bad, 1);
            ++cases;
        }
    }
    report("bad values", "parameter recoveries compared with an unspoilt instance", cases);
}

// A finite value far out of range (-1, 2, 1e30) may drive the chain to a huge but finite
// state; the effect must let go of it within a few blocks, not stay broken.
TEST(BadValues, SoundComesBackWithinFourBlocksAfterOutOfRangeParameters) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    if (!processingIsReal()) GTEST_SKIP() << "the signal path is still a pass-through: nothing to recover";
    int cases = 0;
    for (int index = 0; index < kNumParams; ++index) {
        if (index == kBypass) continue;
        for (float bad : kBadValues) {
            if (!std::isfinite(bad)) continue;
            checkParameterRecovery(index, bad, 4);
            ++cases;
        }
    }
    report("bad values", "parameter recoveries compared with an unspoilt instance", cases);
}

TEST(BadValues, SoundComesBackAfterBadInputSamples) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    if (!processingIsReal()) GTEST_SKIP() << "the signal path is still a pass-through: nothing to recover";
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY};
    int cases = 0;
    for (float value : bad) {
        for (int where : {0, 100, kBlock - 1}) {
            for (bool bothChannels : {false, true}) {
                auto plugin = prepared(), unspoilt = prepared();
                StereoBuffer in(kBlock), out(kBlock);
                const std::vector<float> signal = validation::testSignal(kBlock, kRate, 4);
                in.left = signal;
                in.right = signal;
                in.left[where] = value;
                if (bothChannels) in.right[where] = value;
                plugin->process(in.channels, out.channels, kBlock);
                validation::render(*unspoilt, signal, {kBlock});
                const Recovery r = compareRecovery(*plugin, *unspoilt);
                EXPECT_TRUE(r.finite) << value << " at " << where;
                EXPECT_LT(r.difference, 0.3 * r.processedLevel) << value << " at " << where;
                ++cases;
            }
        }
    }
    report("bad values", "input-sample recoveries compared with an unspoilt instance", cases);
}

}  // namespace
