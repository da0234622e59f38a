// Bad values, block sizes, subnormal-free output, threads, and bit-exactness against the
// plain reference model.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "dsp_test_support.h"
#include "reference_chain.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::unique_ptr<Processor> ready(int program, float rate = 44100.0f) {
    auto p = makeProcessor(program);
    p->setSampleRate(rate);
    return p;
}

Stereo slice(const Stereo& s, std::size_t from, std::size_t n) {
    Stereo out(n);
    std::copy_n(s.left.begin() + from, n, out.left.begin());
    std::copy_n(s.right.begin() + from, n, out.right.begin());
    return out;
}

double maxDifference(const Stereo& a, const Stereo& b) {
    double m = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(double(a.left[i]) - b.left[i]));
    return m;
}

double peak(const Stereo& s) {
    double m = 0.0;
    for (float v : s.left) m = std::max(m, double(std::fabs(v)));
    return m;
}

TEST(BadValues, NonFiniteInputRecoversWithinOneBlock) {
    for (float bad : {kNaN, kInf, -kInf}) {
        auto spoilt = ready(1), clean = ready(1);
        const Stereo in = noise(24576, 0.5f);
        Stereo bent = in;
        bent.left[1000] = bad;
        bent.right[1010] = bad;
        const Stereo a = run(*spoilt, bent, 512);
        const Stereo b = run(*clean, in, 512);
        // The block holding the bad samples ends at 1024; from there on every sample is finite.
        for (std::size_t i = 1024; i < a.size(); ++i) ASSERT_TRUE(std::isfinite(a.left[i])) << i;
        EXPECT_EQ(spoilt->derived().chainResets, 1u);
        // The processed sound is back: it converges to the unspoilt instance's.
        const Stereo tailA = slice(a, 20480, 4096), tailB = slice(b, 20480, 4096);
        EXPECT_LT(maxDifference(tailA, tailB), 1e-5) << bad;
    }
}

// The stage polynomials are unbounded, so huge (finite) input or abrupt settings can
// overflow the chain; the host still only ever receives finite samples.
TEST(BadValues, OverflowingChainWritesSilenceNotNaN) {
    auto p = ready(3);
    Stereo in = noise(4096, 0.5f);
    for (std::size_t i = 100; i < 200; ++i) in.left[i] = in.right[i] = (i % 2 ? 1e30f : -1e30f);
    const Stereo out = run(*p, in, 512);
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i])) << i;
        ASSERT_TRUE(std::isfinite(out.right[i])) << i;
    }
    EXPECT_GE(p->derived().chainResets, 1u);
    // The block after the one that overflowed is processed sound again.
    EXPECT_GT(peak(slice(out, 1024, 512)), 0.01);
}

TEST(BadValues, EveryParameterRecoversAfterABadValue) {
    const float bads[] = {kNaN, kInf, -kInf, -1.0f, 2.0f, 1e30f};
    const int program = 6;
    const Stereo in = noise(20480, 0.5f, 4);
    auto clean = ready(program);
    const Stereo reference = run(*clean, in);
    const Stereo refTail = slice(reference, 16384, 4096);
    ASSERT_GT(peak(refTail), 0.05);
    for (int index = 0; index < kNumParams; ++index) {
        for (float bad : bads) {
            auto p = ready(program);
            const Stereo head = slice(in, 0, 1024);
            run(*p, head);
            p->setParameter(index, bad);
            const float stored = p->liveValue(index);
            EXPECT_EQ(0, std::memcmp(&stored, &bad, sizeof bad));
            run(*p, slice(in, 1024, 1024));
            p->setParameter(index, kFactoryPrograms[program].values[index]);
            const Stereo rest = run(*p, slice(in, 2048, in.size() - 2048));
            // A chain state that is huge but finite may still overflow during the first block
            // after the value is restored; from the second block on the output is finite.
            for (std::size_t i = 512; i < rest.size(); ++i)
                ASSERT_TRUE(std::isfinite(rest.left[i])) << kParameters[index].name << " " << bad << " at " << i;
            // Audibly back within four blocks of 2048 samples (what is left then is the DC
            // blocker's slow settling, 464 samples per e-fold), and the same sound after that.
            EXPECT_LT(maxDifference(slice(rest, 8192 - 2048, 2048), slice(reference, 8192, 2048)), 0.01)
                << kParameters[index].name << " " << bad;
            EXPECT_LT(maxDifference(slice(rest, 16384 - 2048, 4096), refTail), 1e-5)
                << kParameters[index].name << " " << bad;
        }
    }
}

TEST(Blocks, BlockSizeDoesNotChangeABit) {
    const std::size_t sizes[] = {1, 2, 3, 64, 511, 4096, 8192};
    const Stereo in = noise(20000, 0.5f, 8);
    for (int program = 0; program < kNumPrograms; ++program) {
        auto whole = ready(program);
        const Stereo expected = run(*whole, in, in.size());
        for (std::size_t size : sizes) {
            auto p = ready(program);
            const Stereo out = run(*p, in, size);
            ASSERT_EQ(out.left, expected.left) << "program " << program << " block " << size;
            ASSERT_EQ(out.right, expected.right);
        }
        // Random block sizes, including empty calls.
        auto p = ready(program);
        std::mt19937 rng(program);
        Stereo out(in.size());
        for (std::size_t pos = 0; pos < in.size();) {
            const std::size_t n = std::min<std::size_t>(rng() % 700, in.size() - pos);
            const float* ins[2] = {in.left.data() + pos, in.right.data() + pos};
            float* outs[2] = {out.left.data() + pos, out.right.data() + pos};
            p->process(ins, outs, std::int32_t(n));
            pos += n;
        }
        ASSERT_EQ(out.left, expected.left) << "program " << program << " random blocks";
    }
}

TEST(Output, FiniteAndFreeOfSubnormals) {
    const std::size_t n = 16384;
    std::vector<Stereo> signals;
    signals.push_back(Stereo(n));  // silence
    Stereo dc(n), square(n), loud(n);
    for (std::size_t i = 0; i < n; ++i) {
        dc.left[i] = dc.right[i] = 0.7f;
        square.left[i] = square.right[i] = (i / 50) % 2 ? 1.0f : -1.0f;
        loud.left[i] = (i / 37) % 2 ? 4.0f : -3.0f;
        loud.right[i] = -loud.left[i];
    }
    signals.push_back(dc);
    signals.push_back(square);
    signals.push_back(loud);
    signals.push_back(noise(n, 1.0f, 2));
    Stereo burst = noise(n, 1.0f, 3);  // noise, then silence
    std::fill(burst.left.begin() + 2000, burst.left.end(), 0.0f);
    std::fill(burst.right.begin() + 2000, burst.right.end(), 0.0f);
    signals.push_back(burst);
    for (float rate : {8000.0f, 44100.0f, 96000.0f, 384000.0f}) {
        for (int program = 0; program < kNumPrograms; ++program) {
            for (std::size_t k = 0; k < signals.size(); ++k) {
                auto p = ready(program, rate);
                const Stereo out = run(*p, signals[k]);
                for (std::size_t i = 0; i < n; ++i) {
                    const int cls = std::fpclassify(out.left[i]);
                    ASSERT_TRUE(cls == FP_NORMAL || cls == FP_ZERO)
                        << "rate " << rate << " program " << program << " signal " << k << " sample " << i;
                }
            }
        }
    }
}

// Same calls into the processor and into the plain model, blocks compared bit for bit.
class BitExact : public ::testing::Test {
protected:
    void SetUp() override {
        proc = std::make_unique<Processor>();
        loadProgram(*proc, 0);
        loadProgram(ref, 0);
    }
    void setParameter(int i, float v) {
        proc->setParameter(i, v);
        ref.setParameter(i, v);
    }
    void setSampleRate(float fs) {
        proc->setSampleRate(fs);
        ref.setSampleRate(fs);
    }
    void changeProgram(int program) {
        proc->raiseProgramMute();
        ref.raiseProgramMute();
        loadProgram(*proc, program);
        loadProgram(ref, program);
    }
    void compareBlock(const Stereo& in, const char* what) {
        const Stereo got = run(*proc, in, in.size());
        Stereo want(in.size());
        ref.process(in.left.data(), in.right.data(), want.left.data(), want.right.data(), int(in.size()));
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(0, std::memcmp(&got.left[i], &want.left[i], sizeof(float)))
                << what << ": sample " << i << " of " << in.size() << ", " << got.left[i] << " vs " << want.left[i];
            ASSERT_EQ(0, std::memcmp(&got.right[i], &want.right[i], sizeof(float))) << what << ": sample " << i;
        }
    }
    void randomSequence(std::uint32_t seed, int blocks, std::uint32_t maxFrames);
    std::unique_ptr<Processor> proc;
    ReferenceChain ref;
};

TEST_F(BitExact, FactoryProgramsAtEveryRate) {
    ASSERT_NO_FATAL_FAILURE(compareBlock(noise(3000, 0.5f, 1), "before any sample rate"));
    for (float rate : {8000.0f, 22050.0f, 32000.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f}) {
        setSampleRate(rate);
        for (int program = 0; program < kNumPrograms; ++program) {
            changeProgram(program);
            for (int drive = 0; drive < 2; ++drive) {
                setParameter(kDrivemod, float(drive));
                ASSERT_NO_FATAL_FAILURE(compareBlock(noise(4000, 0.5f, program + 17 * drive), "factory program"));
            }
        }
    }
}

// Random writes, program changes and rate changes between blocks of 1..maxFrames.
void BitExact::randomSequence(std::uint32_t seed, int blocks, std::uint32_t maxFrames) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float rates[] = {22050.0f, 44100.0f, 48000.0f, 96000.0f};
    setSampleRate(44100.0f);
    for (int block = 0; block < blocks; ++block) {
        const int writes = int(rng() % 4);
        for (int w = 0; w < writes; ++w) {
            const int index = int(rng() % kNumParams);
            const unsigned kind = rng() % 4;  // switch values as often as continuous ones
            setParameter(index, kind == 0 ? 0.0f : kind == 1 ? 1.0f : unit(rng));
        }
        if (rng() % 50 == 0) changeProgram(int(rng() % kNumPrograms));
        if (rng() % 80 == 0) setSampleRate(rates[rng() % 4]);
        const float amplitude = rng() % 10 == 0 ? 2.0f : 0.5f;
        Stereo in = noise(1 + rng() % maxFrames, amplitude, rng());
        if (rng() % 20 == 0) std::fill(in.left.begin(), in.left.end(), 0.0f);
        ASSERT_NO_FATAL_FAILURE(compareBlock(in, "random sequence")) << "block " << block;
    }
}

TEST_F(BitExact, RandomParameterSequences) { randomSequence(42, 600, 600); }

// Blocks of one to three frames, as hosts that split blocks at automation points send.
TEST_F(BitExact, RandomParameterSequencesInShortBlocks) { randomSequence(43, 20000, 3); }

// Run under the thread sanitizer build: parameter, program and rate calls from other threads
// while a block loop runs must be free of data races.
TEST(Threads, ConcurrentControlCallsWhileProcessing) {
    auto p = ready(1);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        std::mt19937 rng(3);
        while (!stop.load()) {
            p->setParameter(int(rng() % kNumParams), float(rng() % 1000) / 1000.0f);
            if (rng() % 64 == 0) {
                p->raiseProgramMute();
                loadProgram(*p, int(rng() % kNumPrograms));
            }
        }
    });
    std::thread rater([&] {
        const float rates[] = {44100.0f, 48000.0f, 96000.0f};
        for (int i = 0; !stop.load(); ++i) p->setSampleRate(rates[i % 3]);
    });
    const Stereo in = noise(512, 0.5f);
    for (int i = 0; i < 400; ++i) run(*p, in);
    stop.store(true);
    writer.join();
    rater.join();
}

}  // namespace
