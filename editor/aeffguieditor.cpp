/*
 * Passes idle and key calls to the frame and the controls' edits to the effect, through an
 * EffectController made for each call. The base class never creates a frame, so those calls test
 * the pointer first.
 */
#include "editor/aeffguieditor.h"

#include "editor/effect_controller.h"
#include "gui/cknob.h"
#include "vst/audioeffect.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {
    if (effect) effect->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor() {
    // A host that destroys the effect without closing the editor leaves the frame here.
    CFrame* open = frame;
    // Cleared before close(), so a call back into this editor meanwhile finds no frame.
    frame = nullptr;
    if (open) open->close();
}

bool AEffGUIEditor::getRect(ERect** r) {
    *r = &rect;
    return true;
}

bool AEffGUIEditor::open(void* ptr) {
    systemWindow = ptr;
    return true;
}

// Drops only the window pointer; frame stays as it is, for the derived class that set it.
void AEffGUIEditor::close() { systemWindow = nullptr; }

void AEffGUIEditor::idle() {
    if (frame) frame->doIdleStuff();
}

bool AEffGUIEditor::onKeyDown(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) {
    return frame && frame->platformKeyDown(CKeyCode{character, virtualKey, modifiers});
}

bool AEffGUIEditor::onKeyUp(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) {
    return frame && frame->platformKeyUp(CKeyCode{character, virtualKey, modifiers});
}

// The :: selects the kit's free function; without it the member would call itself endlessly.
bool AEffGUIEditor::setKnobMode(VstInt32 mode) {
    ::setKnobMode(mode);
    return true;
}

void AEffGUIEditor::setParameter(VstInt32, float) {}

void AEffGUIEditor::beginEdit(std::int32_t index) { EffectController(effect).beginEdit(index); }

void AEffGUIEditor::endEdit(std::int32_t index) { EffectController(effect).endEdit(index); }

std::int32_t AEffGUIEditor::getKnobMode() const { return ::getKnobMode(); }
