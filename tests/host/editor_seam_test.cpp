// The effect's notifications to its editor, seen through a recording editor.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "effect/editor_factory.h"
#include "effect/quorvane.h"
#include "model/factory_programs.h"
#include "vst/aeffeditor.h"

// This test program builds the effect without the real editor.
AEffEditor* createEditor(AudioEffectX*, Variant) { return nullptr; }

namespace {

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Records each forwarded value in order of arrival. The flag lives outside the object because it
// is read after the editor is gone, so it must outlive the editor.
class RecordingEditor : public AEffEditor {
public:
    RecordingEditor(AudioEffect* effect, bool* destroyed) : AEffEditor(effect), destroyed(destroyed) {}
    ~RecordingEditor() override { *destroyed = true; }
    void setParameter(VstInt32 index, float value) override { received.emplace_back(index, value); }
    std::vector<std::pair<VstInt32, float>> received;
    bool* destroyed;
};

struct EffectWithEditor {
    EffectWithEditor() : effect(&quietHost) {
        editor = new RecordingEditor(&effect, &editorDestroyed);
        effect.setEditor(editor);
    }
    // Declared before effect and so destroyed after it: the effect deletes the editor in its own
    // destructor, and the editor then writes this flag. The editor pointer below only observes.
    bool editorDestroyed = false;
    Quorvane effect;
    RecordingEditor* editor;
};

TEST(EditorSeamTest, AttachingTheEditorSetsTheFlag) {
    EffectWithEditor fixture;
    // 17 is 16 for replacing plus 1 for the editor.
    EXPECT_EQ(fixture.effect.getAeffect()->flags, 17);
}

TEST(EditorSeamTest, ProgramChangeReplaysValuesInIndexOrderThenNotifies) {
    EffectWithEditor fixture;
    fixture.effect.setProgram(3);
    const auto& got = fixture.editor->received;
    // 25 parameters, then one closing notice: index 30 with the program number as its value, here
    // 3.
    ASSERT_EQ(got.size(), 26u);
    for (int i = 0; i < kNumParams; ++i) {
        EXPECT_EQ(got[i].first, i);
        EXPECT_EQ(got[i].second, kFactoryPrograms[3].values[i]);
    }
    EXPECT_EQ(got[25], std::make_pair(VstInt32{30}, 3.0f));
}

TEST(EditorSeamTest, RenamesAndParameterWritesAreForwardedOtherIndicesNot) {
    EffectWithEditor fixture;
    fixture.effect.setProgram(5);
    // Drops the 26 entries of the program change, so that only the rename and the later writes are
    // compared.
    fixture.editor->received.clear();
    char name[] = "Renamed";
    fixture.effect.setProgramName(name);
    // A host's writes to the editor's program tags, or past the parameters, stay here.
    for (VstInt32 index : {25, 30, 31, -1}) fixture.effect.setParameter(index, 0.3f);
    fixture.effect.setParameter(kGain1, 0.7f);
    fixture.effect.setParameter(kGain1, 0.7f);  // the same value again is forwarded again
    // The rename arrives as index 31 with the current program, 5, as its value; 15 is kGain1. The
    // four writes in the loop add nothing.
    const std::vector<std::pair<VstInt32, float>> expected = {{31, 5.0f}, {15, 0.7f}, {15, 0.7f}};
    EXPECT_EQ(fixture.editor->received, expected);
    EXPECT_EQ(fixture.effect.getParameter(25), 0.0f);
    // The write to index 30 did not select a program either.
    EXPECT_EQ(fixture.effect.getProgram(), 5);
}

TEST(EditorSeamTest, InvalidProgramSendsNothing) {
    EffectWithEditor fixture;
    // Programs run from 0 to 8, so 9 is the first index past the end.
    fixture.effect.setProgram(9);
    fixture.effect.setProgram(-1);
    EXPECT_TRUE(fixture.editor->received.empty());
}

TEST(EditorSeamTest, EffectDestroysItsEditor) {
    bool destroyed = false;
    {
        Quorvane effect(&quietHost);
        effect.setEditor(new RecordingEditor(&effect, &destroyed));
    }
    // The inner scope has ended the effect, and nothing in the test deletes the editor itself.
    EXPECT_TRUE(destroyed);
}

}  // namespace
