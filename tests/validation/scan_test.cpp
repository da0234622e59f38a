// Scanning the way hosts do it, each scan in a child process so that a crash or a hang
// is a failed check and not the end of the run.
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "tests/validation/png_decode_counter.h"
#include "tests/validation/validation_support.h"

namespace {

using validation::inChild;
using validation::report;

#define CHECK_OR_RETURN(condition, text)            \
    do {                                            \
        if (!(condition)) return std::string(text); \
    } while (0)

class Scan : public PluginTest {
protected:
    void expectClean(const std::string& what, const std::function<std::string()>& scan) {
        const std::string problem = inChild(scan);
        EXPECT_EQ(problem, "") << what;
        report("scanning", "child-process scans", 1);
    }
};

// A host's plug-in scanner: rate and block size before effOpen, one short pass over
// silence, the identity strings and the unique id.
TEST_F(Scan, ScannerSequence) {
    expectClean("scanner", [] {
        PluginInstance plugin(pluginLibrary());
        CHECK_OR_RETURN(plugin.valid(), "no instance");
        AEffect* e = plugin.effect();
        CHECK_OR_RETURN(e->magic == kEffectMagic, "bad magic");
        CHECK_OR_RETURN(e->uniqueID != 0, "unique id is 0");
        plugin.setSampleRate(44100.0f);
        plugin.setBlockSize(512);
        plugin.dispatch(effOpen);
        plugin.setActive(true);
        StereoBuffer in(512), out(512, 1.0f, 1.0f);
        plugin.process(in.channels, out.channels, 512);
        for (int i = 0; i < 512; ++i)
            CHECK_OR_RETURN(std::isfinite(out.left[i]) && std::isfinite(out.right[i]), "non-finite");
        plugin.setActive(false);
        for (VstInt32 opcode : {effGetEffectName, effGetProductString, effGetVendorString}) {
            char text[256] = {};
            CHECK_OR_RETURN(plugin.dispatch(opcode, 0, 0, text) == 1, "string query not answered with 1");
            CHECK_OR_RETURN(std::strlen(text) > 0, "empty identity string");
        }
        CHECK_OR_RETURN(plugin.dispatch(effGetPlugCategory) == kPlugCategEffect, "category");
        CHECK_OR_RETURN(plugin.dispatch(effGetVstVersion) == 2400, "vst version");
        plugin.close();
        return std::string();
    });
}

// Hosts that query or idle the editor before it was ever opened.
TEST_F(Scan, EditorCallsBeforeOpen) {
    expectClean("editor before open", [] {
        PluginInstance plugin(pluginLibrary());
        CHECK_OR_RETURN(plugin.valid(), "no instance");
        ERect* rect = nullptr;
        const VstIntPtr answer = plugin.dispatch(effEditGetRect, 0, 0, &rect);
        if (answer != 0) {
            CHECK_OR_RETURN(rect != nullptr, "rect answered but null");
            CHECK_OR_RETURN(rect->right - rect->left == 409 && rect->bottom - rect->top == 273, "editor size");
        }
        plugin.dispatch(effEditIdle);
        plugin.dispatch(effEditClose);
        plugin.dispatch(effEditIdle);
        plugin.dispatch(effEditGetRect, 0, 0, &rect);
        plugin.close();
        return std::string();
    });
}

// Rates a host must never send are ignored, and processing stays finite.
TEST_F(Scan, NonsenseRatesAndBlockSizes) {
    expectClean("nonsense rates", [] {
        PluginInstance plugin(pluginLibrary());
        CHECK_OR_RETURN(plugin.valid(), "no instance");
        for (float rate : {0.0f, -44100.0f, NAN, INFINITY, -INFINITY, 1e9f}) {
            plugin.setSampleRate(rate);
            plugin.setBlockSize(-1);
            plugin.setBlockSize(0);
            StereoBuffer in(256, 0.5f, 0.5f), out(256);
            plugin.process(in.channels, out.channels, 256);
            for (int i = 0; i < 256; ++i)
                CHECK_OR_RETURN(std::isfinite(out.left[i]), "non-finite output after the rate " + std::to_string(rate));
        }
        plugin.close();
        return std::string();
    });
}

// The editor opened and idled while another thread processes, then with no rate and no
// block size ever set.
TEST_F(Scan, EditorWhileProcessingAndWithoutSetUp) {
    SKIP_WITHOUT_X();
    expectClean("editor while processing", [] {
        validation::XParent parent;
        CHECK_OR_RETURN(parent.available(), "no parent window");
        PluginInstance plugin(pluginLibrary());
        CHECK_OR_RETURN(plugin.valid(), "no instance");
        plugin.setSampleRate(48000.0f);
        plugin.setBlockSize(128);
        plugin.setActive(true);
        std::atomic<bool> stop{false};
        std::thread audio([&] {
            StereoBuffer in(128, 0.2f, 0.2f), out(128);
            while (!stop.load()) {
                plugin.process(in.channels, out.channels, 128);
                std::this_thread::yield();  // a host's audio thread waits for the next period
            }
        });
        for (int n = 0; n < 5; ++n) {
            plugin.dispatch(effEditOpen, 0, 0, parent.handle());
            for (int k = 0; k < 10; ++k) {
                plugin.dispatch(effEditIdle);
                plugin.setParameter(kGain1, 0.1f * k);
            }
            plugin.dispatch(effEditClose);
            parent.pump();
        }
        stop.store(true);
        audio.join();
        plugin.close();
        return std::string();
    });
    expectClean("editor without set-up", [] {
        validation::XParent parent;
        CHECK_OR_RETURN(parent.available(), "no parent window");
        PluginInstance plugin(pluginLibrary());
        CHECK_OR_RETURN(plugin.valid(), "no instance");
        plugin.dispatch(effEditOpen, 0, 0, parent.handle());
        for (int k = 0; k < 10; ++k) plugin.dispatch(effEditIdle);
        plugin.dispatch(effEditClose);
        plugin.close();
        return std::string();
    });
}

// The host forgets to close the editor before closing the effect: the effect closes it.
TEST_F(Scan, EditorLeftOpenAtClose) {
    SKIP_WITHOUT_X();
    expectClean("editor left open", [] {
        validation::XParent parent;
        CHECK_OR_RETURN(parent.available(), "no parent window");
        for (int n = 0; n < 3; ++n) {
            PluginInstance plugin(pluginLibrary());
            CHECK_OR_RETURN(plugin.valid(), "no instance");
            plugin.setSampleRate(44100.0f);
            plugin.dispatch(effEditOpen, 0, 0, parent.handle());
            plugin.dispatch(effEditIdle);
            plugin.close();  // no effEditClose
            parent.pump();
        }
        // An editor open twice without a close in between, then the effect closed.
        PluginInstance plugin(pluginLibrary());
        plugin.dispatch(effEditOpen, 0, 0, parent.handle());
        plugin.dispatch(effEditOpen, 0, 0, parent.handle());
        plugin.dispatch(effEditIdle);
        plugin.close();
        return std::string();
    });
}

// Hosts scan hundreds of plug-ins and create instances that never show an editor: none of
// that may decode an image. The first editor to show decodes each image it draws once;
// a second instance and a second editor decode nothing. Counted in a fresh process, where
// no earlier instance has decoded anything.
TEST(ScanCost, ImagesAreDecodedOnlyWhenAnEditorFirstShows) {
    if (!validation::isolatedRun()) {
        ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
        const std::string problem = validation::inOwnProcess("ScanCost.ImagesAreDecodedOnlyWhenAnEditorFirstShows");
        EXPECT_EQ(problem, "") << "the decode count in a process of its own failed (its output is above)";
        report("scanning", "decode counts in a fresh process", 1);
        return;
    }
    using validation::pngDecodesStarted;
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    int firstEditor = 0;
    {
        PluginInstance first(pluginLibrary());
        ASSERT_TRUE(first.valid());
        first.setSampleRate(44100.0f);
        first.dispatch(effOpen);
        for (VstInt32 i = 0; i < kNumParams; ++i) first.parameterDisplay(i);
        for (VstInt32 p = 0; p < kNumPrograms; ++p) first.programNameIndexed(p);
        first.effectName();
        ERect* rect = nullptr;
        first.dispatch(effEditGetRect, 0, 0, &rect);
        first.dispatch(effEditIdle);
        PluginInstance second(pluginLibrary());
        ASSERT_TRUE(second.valid());
        EXPECT_EQ(pngDecodesStarted(), 0) << "images decoded by loading, creating or scanning";

        validation::XParent parent;
        if (!parent.available()) GTEST_SKIP() << validation::noXReason();
        first.dispatch(effEditOpen, 0, 0, parent.handle());
        first.dispatch(effEditIdle);
        firstEditor = pngDecodesStarted();
        EXPECT_GT(firstEditor, 0) << "the editor showed without decoding (or the count does not reach libpng)";
        EXPECT_LE(firstEditor, 25) << "an image decoded more than once";

        second.dispatch(effEditOpen, 0, 0, parent.handle());
        second.dispatch(effEditIdle);
        first.dispatch(effEditClose);
        first.dispatch(effEditOpen, 0, 0, parent.handle());
        first.dispatch(effEditIdle);
        EXPECT_EQ(pngDecodesStarted(), firstEditor) << "a second instance or editor decoded again";
        first.dispatch(effEditClose);
        second.dispatch(effEditClose);
        parent.pump();
    }
    // The last instance took the images with it; the next first editor decodes anew.
    PluginInstance later(pluginLibrary());
    EXPECT_EQ(pngDecodesStarted(), firstEditor);
    validation::XParent parent;
    later.dispatch(effEditOpen, 0, 0, parent.handle());
    later.dispatch(effEditIdle);
    later.dispatch(effEditClose);
    EXPECT_GT(pngDecodesStarted(), firstEditor);
}

}  // namespace
