/*
 * Answers the extended opcodes through virtual queries and hands the remaining ones to
 * AudioEffect::dispatcher. As dispatcher is virtual, the static entry in the base class reaches
 * this override first, and exceptions thrown here travel back to the catch there. Names are built
 * in a local buffer and copied to the host only when the query reports success.
 */
#include "vst/audioeffectx.h"

#include <cmath>

#include "vst/aeffeditor.h"

namespace {

// The editor's key opcodes carry the modifier keys in the float argument. A value no host
// sends (NaN, infinity, beyond 32 bits) counts as no modifier instead of an undefined
// conversion.
VstInt32 modifiersFrom(float opt) {
    // Both bounds are exclusive. 2147483647 has no exact float, so the upper test uses 2147483648,
    // which is already too large to convert. A fraction is dropped: 2.9 gives 2.
    return std::isfinite(opt) && opt > -2147483648.0f && opt < 2147483648.0f ? static_cast<VstInt32>(opt) : 0;
}

}  // namespace

bool AudioEffectX::updateDisplay() { return callHost(audioMasterUpdateDisplay) != 0; }

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    char scratch[512] = {};
    auto text = static_cast<char*>(ptr);
    switch (opcode) {
        case effProcessEvents: return 0;
        case effCanBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
        case effString2Parameter:
            if (text == nullptr) return 0;
            return string2parameter(index, text) ? 1 : 0;
        case effGetProgramNameIndexed:
            // The arguments swap roles here: value carries the category and index the program.
            // When the query declines, the host's buffer stays untouched.
            if (text == nullptr || !getProgramNameIndexed(static_cast<VstInt32>(value), index, scratch)) return 0;
            copyString(text, scratch, kVstMaxProgNameLen - 1);
            return 1;
        case effGetPlugCategory: return getPlugCategory();
        case effGetEffectName:
            if (text == nullptr || !getEffectName(scratch)) return 0;
            copyString(text, scratch, kVstMaxEffectNameLen);
            return 1;
        case effGetVendorString:
            if (text == nullptr || !getVendorString(scratch)) return 0;
            copyString(text, scratch, kVstMaxVendorStrLen);
            return 1;
        case effGetProductString:
            if (text == nullptr || !getProductString(scratch)) return 0;
            copyString(text, scratch, kVstMaxProductStrLen);
            return 1;
        case effGetVendorVersion: return getVendorVersion();
        case effCanDo:
            if (text == nullptr) return 0;
            // Passed on as a number, not reduced to 1 or 0, so a negative answer reaches the host.
            return canDo(text);
        case effGetTailSize: return getTailSize();
        case effGetParameterProperties:
            if (ptr == nullptr) return 0;
            // The override fills the host's structure directly, with no local copy between, so
            // whatever it writes before returning false remains there.
            return getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1 : 0;
        case effGetVstVersion: return getVstVersion();
        case effEditKeyDown:
            // Without an editor the answer is 0, which tells the host that the key was not used.
            return editor != nullptr && editor->onKeyDown(index, static_cast<VstInt32>(value), modifiersFrom(opt)) ? 1
                                                                                                                   : 0;
        case effEditKeyUp:
            return editor != nullptr && editor->onKeyUp(index, static_cast<VstInt32>(value), modifiersFrom(opt)) ? 1
                                                                                                                 : 0;
        case effSetEditKnobMode: return editor != nullptr && editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
        // Opcodes unknown to the base as well end there with 0.
        default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}
