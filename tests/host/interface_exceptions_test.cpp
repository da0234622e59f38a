// An exception from the effect never reaches the host, and never goes unseen: each entry
// point that caught one leaves a line, written not there (the entry may be the audio
// thread) but by the host's next request from another thread.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "tests/log/captured_stderr.h"
#include "vst/audioeffectx.h"

namespace {

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Throws from each entry point under test, with three kinds of exception: a runtime_error that
// carries a text, a bad_alloc, and an int that is no std::exception at all.
class ThrowingEffect : public AudioEffectX {
public:
    ThrowingEffect() : AudioEffectX(&quietHost, 1, 2) {}
    void processReplacing(float**, float**, VstInt32) override { throw std::runtime_error("no buffers"); }
    void processDoubleReplacing(double**, double**, VstInt32) override { throw std::runtime_error("no doubles"); }
    void setParameter(VstInt32, float) override { throw std::bad_alloc(); }
    float getParameter(VstInt32) override { throw 7; }
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override {
        // Only this opcode throws. The idle and close requests must still reach the base class,
        // which the test needs for writing the lines and for ending the effect.
        if (opcode == effGetTailSize) throw std::runtime_error("no tail");
        return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
    }
};

TEST(InterfaceExceptions, EachCaughtExceptionIsWrittenOnceByTheNextRequestOffTheAudioThread) {
    auto* effect = new ThrowingEffect;
    AEffect* e = effect->getAeffect();
    float left[4] = {}, right[4] = {};
    float* channels[2] = {left, right};
    double dleft[4] = {}, dright[4] = {};
    double* dchannels[2] = {dleft, dright};

    CapturedStderr err;
    // Two rounds throw everything twice, with an idle request after each. A line that was written
    // again for the second round would be found by the search for duplicates below.
    for (int round = 0; round < 2; ++round) {
        e->processReplacing(e, channels, channels, 4);
        e->processDoubleReplacing(e, dchannels, dchannels, 4);
        e->setParameter(e, 0, 0.5f);
        EXPECT_EQ(e->getParameter(e, 0), 0.0f);
        // The dispatcher is itself a request from the host, yet an exception caught in it also
        // waits for a later one.
        EXPECT_EQ(e->dispatcher(e, effGetTailSize, 0, 0, nullptr, 0.0f), 0);
        if (round == 0) {
            EXPECT_EQ(err.text(), "") << "written where the exception was caught";
        }
        // This request writes the lines that are pending.
        e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0.0f);
    }
    const std::string text = err.text();
    for (const char* line :
         {"Quorvane: processReplacing threw: no buffers; the block was left where it stopped\n",
          "Quorvane: processDoubleReplacing threw: no doubles; the block was left where it stopped\n",
          "Quorvane: setParameter threw: std::bad_alloc; the write ended where it stopped\n",
          "Quorvane: getParameter threw: an exception of no known type; the host was answered 0\n",
          "Quorvane: the dispatcher threw: no tail; the host was answered 0\n"}) {
        const std::size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << line << "in:\n" << text;
        // Searching from one past the first match finds a second copy if there is one.
        EXPECT_EQ(text.find(line, at + 1), std::string::npos) << "twice: " << line;
    }
    // The effect was made with new and is not deleted here; closing it is the last use of both
    // pointers.
    e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
