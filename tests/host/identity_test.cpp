// What a host reads from the record and the identity queries.
#include <cstddef>
#include <cstring>

#include "tests/host/plugin_fixture.h"

namespace {

// Reads by byte offset instead of by member name, so a field that moves in the structure fails the
// test even though the code still compiles. memcpy makes the read valid whatever the type or
// alignment.
template <typename T>
T readAt(const AEffect* effect, std::size_t offset) {
    T value;
    std::memcpy(&value, reinterpret_cast<const char*>(effect) + offset, sizeof value);
    return value;
}

// Packs the first character into the highest byte: 'V', 's', 't', 'P' are 0x56, 0x73, 0x74, 0x50
// and give 0x56737450. The parameter takes an array of exactly four characters, without a
// terminator.
std::int32_t fourCC(const char (&id)[4]) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(id[0]) << 24 | static_cast<std::uint32_t>(id[1]) << 16 |
                                     static_cast<std::uint32_t>(id[2]) << 8 | static_cast<std::uint32_t>(id[3]));
}
// Checked at compile time, so swapping the two variants or changing the last character of either
// id stops the build.
static_assert(kVariants[0].uniqueId[3] == 'n' && kVariants[1].uniqueId[3] == 'S', "the ids hosts already know");

using IdentityTest = PluginTest;

TEST_F(IdentityTest, RecordReadAtTheInterfaceOffsets) {
    PluginInstance plugin(pluginLibrary());
    ASSERT_TRUE(plugin.valid());
    const AEffect* e = plugin.effect();
    // A host compiled elsewhere reads these fixed 64-bit offsets.
    EXPECT_EQ(readAt<std::int32_t>(e, 0), 0x56737450);                          // 'VstP'
    // The first field takes four bytes, and the pointer after it is aligned to eight, hence offset
    // 8 and not 4.
    EXPECT_NE(readAt<void*>(e, 8), nullptr);                                    // dispatcher
    EXPECT_NE(readAt<void*>(e, 16), nullptr);                                   // deprecated process
    EXPECT_NE(readAt<void*>(e, 24), nullptr);                                   // setParameter
    EXPECT_NE(readAt<void*>(e, 32), nullptr);                                   // getParameter
    EXPECT_EQ(readAt<std::int32_t>(e, 40), 9);                                  // numPrograms
    EXPECT_EQ(readAt<std::int32_t>(e, 44), 25);                                 // numParams
    EXPECT_EQ(readAt<std::int32_t>(e, 48), 2);                                  // numInputs
    EXPECT_EQ(readAt<std::int32_t>(e, 52), 2);                                  // numOutputs
    EXPECT_EQ(readAt<std::int32_t>(e, 56), 17);                                 // flags: replacing and editor
    EXPECT_EQ(readAt<std::int32_t>(e, 80), 0);                                  // initialDelay
    EXPECT_EQ(readAt<float>(e, 92), 1.0f);                                      // ioRatio
    EXPECT_NE(readAt<void*>(e, 96), nullptr);                                   // object
    EXPECT_EQ(readAt<std::int32_t>(e, 112), fourCC(kPluginIdentity.uniqueId));  // 'Zvrn', 'ZvrS'
    EXPECT_EQ(readAt<std::int32_t>(e, 116), 1);                                 // version
    EXPECT_NE(readAt<void*>(e, 120), nullptr);                                  // processReplacing
    EXPECT_NE(readAt<void*>(e, 128), nullptr);                                  // processDoubleReplacing
    // The last pointer read above ends at 136; the 56 bytes after it belong to the record too, and
    // the total size must hold with them.
    EXPECT_EQ(sizeof(AEffect), 192u);
}

TEST_F(IdentityTest, IdentityQueries) {
    PluginInstance plugin(pluginLibrary());
    EXPECT_EQ(plugin.effectName(), kPluginIdentity.effectName);
    EXPECT_EQ(plugin.productString(), kPluginIdentity.effectName);
    EXPECT_EQ(plugin.vendorString(), "Brisemont Productions");
    EXPECT_EQ(plugin.dispatch(effGetVendorVersion), 1570);
    // Category 1 is the plain effect category of the VST interface.
    EXPECT_EQ(plugin.dispatch(effGetPlugCategory), 1);
    EXPECT_EQ(plugin.dispatch(effGetVstVersion), 2400);
    EXPECT_EQ(plugin.dispatch(effGetTailSize), 0);
    char receive[] = "receiveVstMidiEvent";
    char sendEvents[] = "sendVstEvents";
    EXPECT_EQ(plugin.dispatch(effCanDo, 0, 0, receive), 0);
    EXPECT_EQ(plugin.dispatch(effCanDo, 0, 0, sendEvents), 0);
    // Both chunk requests get a valid pointer, so the 0 is a refusal of chunks and not of a null
    // argument.
    void* chunk = nullptr;
    EXPECT_EQ(plugin.dispatch(effGetChunk, 0, 0, &chunk), 0);
    EXPECT_EQ(plugin.dispatch(effSetChunk, 0, 16, &chunk), 0);
    // 0 and 24 are the two ends of the valid parameter range. Of the refused indices, 25 is the
    // first past it, and 30 and 31 are the tags the effect uses towards its editor.
    EXPECT_EQ(plugin.dispatch(effCanBeAutomated, 0), 1);
    EXPECT_EQ(plugin.dispatch(effCanBeAutomated, 24), 1);
    for (VstInt32 index : {25, 30, 31, -1}) EXPECT_EQ(plugin.dispatch(effCanBeAutomated, index), 0) << index;
    char text[64] = "x";
    EXPECT_EQ(plugin.dispatch(effString2Parameter, 2, 0, text), 0);
    // Index 2 is a continuous parameter, and those get no properties record; the switches and mode
    // selectors answer 1 to the same request.
    EXPECT_EQ(plugin.dispatch(effGetParameterProperties, 2, 0, text), 0);
}

TEST_F(IdentityTest, LegacyEntryIsTheSameFunction) {
    // Compares the two addresses, so a host that looks up either name runs the same code.
    EXPECT_EQ(pluginLibrary().legacyEntryPoint(), pluginLibrary().entryPoint());
}

TEST_F(IdentityTest, HostTooOldGetsNoEffect) {
    // The second argument is 0 here, where the other tests leave it at its default; the failure
    // must show as an invalid instance, not as a crash.
    PluginInstance plugin(pluginLibrary(), 0);
    EXPECT_FALSE(plugin.valid());
}

TEST_F(IdentityTest, SwitchingOnNeverCallsTheHost) {
    PluginInstance plugin(pluginLibrary());
    // Forgets whatever was recorded while the plug-in was constructed, so that only calls made
    // from effOpen onwards count.
    plugin.clearCalls();
    plugin.dispatch(effOpen);
    plugin.setSampleRate(48000.0f);
    plugin.setBlockSize(512);
    plugin.setActive(true);
    plugin.setActive(false);
    EXPECT_TRUE(plugin.calls().empty());
}

// Each opcode here takes a pointer from the host, to read from or to write through. A null one
// must end in the answer 0 before it is used.
TEST_F(IdentityTest, NullBuffersAreRefused) {
    PluginInstance plugin(pluginLibrary());
    for (VstInt32 opcode : std::initializer_list<VstInt32>{
             effGetParamName, effGetParamLabel, effGetParamDisplay, effGetProgramName, effSetProgramName,
             effGetProgramNameIndexed, effGetVendorString, effGetEffectName, effGetProductString, effCanDo,
             effEditGetRect, effGetChunk, effString2Parameter, effGetParameterProperties}) {
        EXPECT_EQ(plugin.dispatch(opcode, 0, 0, nullptr), 0) << "opcode " << opcode;
    }
    // effSetProgramName was among the opcodes, so this shows that the null name left the current
    // program's name alone.
    EXPECT_EQ(plugin.programName(), "Default");
}

TEST_F(IdentityTest, UnknownOpcodesAnswerZero) {
    PluginInstance plugin(pluginLibrary());
    for (VstInt32 opcode : std::initializer_list<VstInt32>{
             effGetVu, effEditDraw, effProcessEvents, effGetInputProperties, effSetSpeakerArrangement, effSetBypass,
             effVendorSpecific, effStartProcess, effStopProcess, 80, 1000, -1}) {
        // A real, zeroed buffer on each pass: the 0 answered cannot come from the null check that
        // the test above covers.
        char buffer[256] = {};
        EXPECT_EQ(plugin.dispatch(opcode, 0, 0, buffer), 0) << "opcode " << opcode;
    }
}

TEST_F(IdentityTest, EditorRectangleBeforeOpening) {
    PluginInstance plugin(pluginLibrary());
    ERect* rect = nullptr;
    // The plug-in stores the address of a rectangle in rect; the test neither allocates nor frees
    // one. No effEditOpen has been sent, since a host may ask for the size before it makes the
    // window.
    ASSERT_EQ(plugin.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    // With top and left at 0, bottom and right are the height and the width: 409 wide, 273 high.
    EXPECT_EQ(rect->bottom, 273);
    EXPECT_EQ(rect->right, 409);
}

}  // namespace
