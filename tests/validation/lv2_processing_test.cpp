// The LV2 plug-in as demanding LV2 hosts drive it: hostile port values and samples, block
// sizes from 0 up, every rate from 8 kHz to 384 kHz, the life-cycle calls in careless
// orders, and instances made and run on threads of their own. It is the VST library's
// processor behind other calls, so the strongest check is the VST library's own bits.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>

#include "lv2/ports.h"
#include "model/factory_programs.h"
#include "tests/lv2/lv2_host.h"
#include "tests/validation/validation_support.h"

namespace {

using validation::report;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The bundle's plug-in that QUORVANE_PLUGIN_PATH is the VST library of.
const Lv2World& world() {
    static const Lv2World loaded(QUORVANE_LV2_BUNDLE, kPluginVariant);
    return loaded;
}

struct Write {
    int at;  // the block before which it is made
    int index;
    float value;
};

// The same writes, input and block sizes (cycled) through both formats; the VST instance
// gets the program's values as parameter writes, which is what an LV2 preset is.
bool sameBits(float rate, int program, const std::vector<float>& input, const std::vector<int>& sizes,
              const std::vector<Write>& writes, std::string& why) {
    PluginInstance vst(pluginLibrary());
    vst.setSampleRate(rate);
    vst.setActive(true);
    validation::loadFactoryValues(vst, program);
    Lv2Instance lv2(world(), rate);
    if (!lv2.valid()) {
        why = "no LV2 instance";
        return false;
    }
    for (int i = 0; i < kNumParams; ++i) lv2.setControl(i, kFactoryPrograms[program].values[i]);

    std::size_t pos = 0;
    for (int block = 0; pos < input.size() || block == 0; ++block) {
        for (const Write& w : writes)
            if (w.at == block) {
                vst.setParameter(w.index, w.value);
                lv2.setControl(w.index, w.value);
            }
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(sizes[block % sizes.size()]), input.size() - pos);
        // Buffers of their own for each call, as hosts hand over different memory.
        std::vector<float> in(input.begin() + static_cast<long>(pos), input.begin() + static_cast<long>(pos + n));
        std::vector<float> vl(n + 1), vr(n + 1), ll(n + 1), lr(n + 1);
        float* ins[2] = {in.data(), in.data()};
        float* outs[2] = {vl.data(), vr.data()};
        vst.process(ins, outs, static_cast<VstInt32>(n));
        lv2.run(in.data(), in.data(), ll.data(), lr.data(), static_cast<std::uint32_t>(n));
        if (std::memcmp(vl.data(), ll.data(), n * sizeof(float)) != 0 ||
            std::memcmp(vr.data(), lr.data(), n * sizeof(float)) != 0) {
            why = "block " + std::to_string(block) + " at frame " + std::to_string(pos) + " differs";
            return false;
        }
        pos += n;
        if (pos >= input.size()) break;
    }
    return true;
}

TEST(Lv2Validation, HostilePortValuesAndSamplesGiveTheVstLibrarysBits) {
    ASSERT_NE(world().plugin(), nullptr);
    const float hostile[] = {kNaN, kInf, -kInf, 1e30f, -5.0f, 2.0f, -0.0f, std::numeric_limits<float>::denorm_min()};
    const std::vector<int> sizes = {512, 0, 1, 7, 300};
    int cases = 0;
    for (int index = 0; index < kNumParams; ++index)
        for (float value : hostile) {
            // Bad from block 2, a normal value again from block 6.
            const std::vector<Write> writes = {{2, index, value}, {6, index, kFactoryPrograms[6].values[index]}};
            std::string why;
            EXPECT_TRUE(sameBits(48000.0f, 6, validation::testSignal(6000, 48000.0), sizes, writes, why))
                << kParameters[index].name << " = " << value << ": " << why;
            ++cases;
        }
    // Samples: a NaN, infinities and huge values in the input.
    std::vector<float> input = validation::testSignal(6000, 44100.0, 4);
    input[100] = kNaN;
    input[1000] = kInf;
    input[1001] = -kInf;
    input[2000] = 1e30f;
    for (int program = 0; program < kNumPrograms; ++program) {
        std::string why;
        EXPECT_TRUE(sameBits(44100.0f, program, input, sizes, {}, why)) << "program " << program << ": " << why;
        ++cases;
    }
    report("lv2", "hostile port values and samples compared with the VST library", cases);
}

TEST(Lv2Validation, EveryRateAndBlockSizeGivesTheVstLibrarysBits) {
    const float rates[] = {8000,  11025, 16000,  22050,  32000,  44100, 48000,
                           88200, 96000, 176400, 192000, 352800, 384000};
    const std::vector<std::vector<int>> sizes = {{1}, {0, 64}, {4096}, {13, 0, 1, 255}};
    int cases = 0;
    for (float rate : rates)
        for (const std::vector<int>& s : sizes) {
            std::string why;
            EXPECT_TRUE(sameBits(rate, cases % kNumPrograms, validation::testSignal(5000, rate), s, {}, why))
                << rate << " Hz: " << why;
            ++cases;
        }
    report("lv2", "rates and block sizes compared with the VST library", cases);
}

// One run of 256 frames on a fresh, activated instance of program 5: what a host's
// restarted instance must give again.
std::vector<float> freshRun(const std::vector<float>& input) {
    Lv2Instance lv2(world(), 48000.0);
    for (int i = 0; i < kNumParams; ++i) lv2.setControl(i, kFactoryPrograms[5].values[i]);
    std::vector<float> left(input.size()), right(input.size());
    lv2.run(input.data(), input.data(), left.data(), right.data(), static_cast<std::uint32_t>(input.size()));
    return left;
}

TEST(Lv2Validation, LifeCycleOrders) {
    const std::vector<float> input = validation::testSignal(256, 48000.0, 9);
    const std::vector<float> fresh = freshRun(input);
    std::vector<float> left(input.size()), right(input.size());
    const auto run = [&](Lv2Instance& lv2) {
        lv2.run(input.data(), input.data(), left.data(), right.data(), static_cast<std::uint32_t>(input.size()));
    };
    const auto program5 = [](Lv2Instance& lv2) {
        for (int i = 0; i < kNumParams; ++i) lv2.setControl(i, kFactoryPrograms[5].values[i]);
    };
    const struct {
        const char* name;
        std::function<void(Lv2Instance&)> steps;
        bool restarted;  // the last run must give a fresh instance's output
    } orders[] = {
        {"never activated", [](Lv2Instance&) {}, false},
        {"activated, never run", [](Lv2Instance& l) { l.activate(); }, false},
        {"run before activate", [&](Lv2Instance& l) { run(l); }, false},
        {"deactivated and activated again between runs",
         [&](Lv2Instance& l) {
             l.activate();
             program5(l);
             run(l);
             run(l);
             l.deactivate();
             l.activate();
             run(l);
         },
         true},
        {"many restarts",
         [&](Lv2Instance& l) {
             program5(l);
             for (int k = 0; k < 20; ++k) {
                 l.activate();
                 run(l);
                 l.deactivate();
             }
             l.activate();
             run(l);
         },
         true},
        {"deactivated, then freed",
         [&](Lv2Instance& l) {
             l.activate();
             run(l);
             l.deactivate();
         },
         false},
    };
    for (const auto& order : orders) {
        Lv2Instance lv2(world(), 48000.0, false);
        ASSERT_TRUE(lv2.valid()) << order.name;
        std::fill(left.begin(), left.end(), 0.0f);
        order.steps(lv2);
        for (float v : left) ASSERT_TRUE(std::isfinite(v)) << order.name;
        if (order.restarted) {
            EXPECT_EQ(std::memcmp(left.data(), fresh.data(), left.size() * sizeof(float)), 0) << order.name;
        }
    }
    report("lv2", "life-cycle orders", static_cast<double>(std::size(orders)));
}

TEST(Lv2Validation, UnconnectedPortsNeitherCrashNorLeaveOldSamples) {
    Lv2Instance lv2(world(), 44100.0);
    LilvInstance* raw = lv2.lilv();
    std::vector<float> in(64, 0.5f), out(64, 7.0f);
    // Only one output connected: it gets silence.
    lilv_instance_connect_port(raw, lv2port::kInputLeft, nullptr);
    lilv_instance_connect_port(raw, lv2port::kInputRight, nullptr);
    lilv_instance_connect_port(raw, lv2port::kOutputLeft, out.data());
    lilv_instance_connect_port(raw, lv2port::kOutputRight, nullptr);
    lilv_instance_run(raw, 64);
    for (float v : out) EXPECT_EQ(v, 0.0f);
    // A control port taken away keeps the value last handed over.
    for (std::uint32_t port = 0; port < static_cast<std::uint32_t>(kNumParams); ++port)
        lilv_instance_connect_port(raw, port, nullptr);
    lv2.run(in.data(), in.data(), out.data(), out.data(), 64);
    for (float v : out) EXPECT_TRUE(std::isfinite(v));
}

// Instances made, run and freed on threads of their own at once, through the plug-in's
// own descriptor (lilv's world is not for several threads): each gives what it gives alone.
TEST(Lv2Validation, InstancesOnThreadsOfTheirOwn) {
    Lv2Instance probe(world(), 44100.0);
    const LV2_Descriptor* descriptor = lilv_instance_get_descriptor(probe.lilv());
    const std::vector<float> input = validation::testSignal(4096, 44100.0, 2);
    const auto render = [&](int program, std::vector<float>& out) {
        LV2_Handle handle = descriptor->instantiate(descriptor, 44100.0, "", nullptr);
        if (!handle) return;
        float controls[kNumParams];
        for (int i = 0; i < kNumParams; ++i) {
            controls[i] = kFactoryPrograms[program].values[i];
            descriptor->connect_port(handle, static_cast<std::uint32_t>(i), &controls[i]);
        }
        std::vector<float> right(input.size());
        out.assign(input.size(), 0.0f);
        descriptor->connect_port(handle, lv2port::kInputLeft, const_cast<float*>(input.data()));
        descriptor->connect_port(handle, lv2port::kInputRight, const_cast<float*>(input.data()));
        descriptor->connect_port(handle, lv2port::kOutputLeft, out.data());
        descriptor->connect_port(handle, lv2port::kOutputRight, right.data());
        descriptor->activate(handle);
        for (std::size_t pos = 0; pos < input.size(); pos += 256) {
            descriptor->connect_port(handle, lv2port::kInputLeft, const_cast<float*>(input.data() + pos));
            descriptor->connect_port(handle, lv2port::kInputRight, const_cast<float*>(input.data() + pos));
            descriptor->connect_port(handle, lv2port::kOutputLeft, out.data() + pos);
            descriptor->connect_port(handle, lv2port::kOutputRight, right.data() + pos);
            descriptor->run(handle, 256);
        }
        descriptor->cleanup(handle);
    };
    std::vector<std::vector<float>> alone(kNumPrograms), together(kNumPrograms * 2);
    for (int p = 0; p < kNumPrograms; ++p) render(p, alone[static_cast<std::size_t>(p)]);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < together.size(); ++t)
        threads.emplace_back([&, t] { render(static_cast<int>(t) % kNumPrograms, together[t]); });
    for (std::thread& t : threads) t.join();
    for (std::size_t t = 0; t < together.size(); ++t) EXPECT_EQ(together[t], alone[t % kNumPrograms]) << "thread " << t;
    report("lv2", "instances on threads of their own", static_cast<double>(together.size()));
}

}  // namespace
