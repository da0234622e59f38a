// The built plug-in in a stand-in host on a private X server: the editor opens as a child
// of the host's window, a real drag on the Gain1 knob reaches the effect and the host
// records it as automation, and the window goes again on close.
#include "tests/gui_x11/x11_fixture.h"
#include "tools/host/vst_host.h"

namespace {

PluginLibrary& plugin() {
    static PluginLibrary library(QUORVANE_PLUGIN_PATH);
    return library;
}

TEST(EditorInHost, OpensDragsAndClosesRepeatedly) {
    REQUIRE_DISPLAY();
    ASSERT_TRUE(plugin().loaded()) << plugin().error();
    PluginInstance instance(plugin());
    ASSERT_TRUE(instance.valid());
    EXPECT_EQ(instance.effect()->flags, 17);

    ERect* rect = nullptr;
    ASSERT_EQ(instance.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 409);
    EXPECT_EQ(rect->bottom - rect->top, 273);

    TestHost host(409, 273);
    auto idle = [&] { instance.dispatch(effEditIdle); };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(instance.dispatch(effEditOpen, 0, 0, host.parentHandle()), 1);
        ASSERT_TRUE(pumpUntil(idle, [&] { return host.childCount() == 1; }));
        const Window child = host.firstChild();
        // Let the window be mapped and the face drawn (the band panel's cream) before the pointer comes.
        ASSERT_TRUE(pumpUntil(idle, [&] { return host.pixel(child, CPoint(100, 12)) != 0; }));

        const float before = instance.getParameter(15);
        instance.clearCalls();
        const CPoint knob = host.toScreen(child, CPoint(144, 44));
        host.movePointer(knob);
        for (int i = 0; i < 10; ++i) idle();
        host.pressButton(1, true);
        for (int dy = 3; dy <= 30; dy += 3) {
            host.movePointer(CPoint(knob.x, knob.y - dy));
            for (int i = 0; i < 5; ++i) idle();
        }
        host.pressButton(1, false);
        ASSERT_TRUE(pumpUntil(idle, [&] { return !instance.callsWithOpcode(audioMasterEndEdit).empty(); }));

        const float after = instance.getParameter(15);
        EXPECT_GT(after, before + 0.03f);
        // The host saw begin, automation of index 15 only, end.
        std::vector<HostCall> calls;
        for (const HostCall& c : instance.calls())
            if (c.opcode == audioMasterBeginEdit || c.opcode == audioMasterEndEdit || c.opcode == audioMasterAutomate)
                calls.push_back(c);
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
        EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].index, 15);
            if (i > 0 && i + 1 < calls.size()) {
                EXPECT_EQ(calls[i].opcode, audioMasterAutomate);
            }
        }
        EXPECT_EQ(calls[calls.size() - 2].opt, after);

        instance.dispatch(effEditClose);
        EXPECT_TRUE(pumpUntil([&] { XSync(host.display(), False); }, [&] { return host.childCount() == 0; }));
        instance.setParameter(15, 0.5f);
    }
    instance.close();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);
    return RUN_ALL_TESTS();
}
