/*
 * Carries the host's calls, which arrive through the function pointers in the AEffect record, to
 * the virtual methods of the effect object, and carries the effect's requests back through
 * audioMaster. The constructor fills the record and stores the object's address in it; the static
 * entries get the effect back from there before forwarding. An exception caught at an entry is
 * raised into a FailurePlace and written out later, when dispatchEffect handles an opcode that
 * stays off the audio thread. effClose ends the object's life, so the record must not be used
 * after it.
 */
#include "vst/audioeffect.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "log/failure_log.h"
#include "vst/aeffeditor.h"

namespace {

// Text buffers the virtual operations write into before the dispatcher copies the
// result into the host's buffer with the interface's limit.
constexpr std::size_t kScratchLen = 512;

// VstIntPtr can be wider than 32 bits, and a plain cast would wrap: 4294967297 would turn into 1
// and pass for a real argument.
bool fitsInt32(VstIntPtr value) { return value >= INT32_MIN && value <= INT32_MAX; }

// Requests hosts make from their own threads, never from the audio thread: failures the
// audio thread raised are written there.
bool neverOnAudioThread(VstInt32 opcode) {
    // An opcode missing from this list leaves raised failures waiting for a later request, so add
    // one only if hosts never send it from the audio thread.
    switch (opcode) {
        case effOpen:
        case effClose:
        case effSetSampleRate:
        case effSetBlockSize:
        case effMainsChanged:
        case effEditOpen:
        case effEditClose:
        case effEditIdle:
        case effIdle: return true;
        default: return false;
    }
}

// Inside a catch block at an entry point: the entry may be on the audio thread, so the
// exception is only raised, to be written by the next request off that thread.
void raiseCaught(FailurePlace& place, const char* instead) { place.raise(caughtExceptionText(), instead); }

// constinit has these built before any code runs, so raising one on the audio thread involves no
// first-use initialisation. One place per entry lets the report tell which call failed.
constinit FailurePlace dispatcherThrew("the dispatcher threw");
constinit FailurePlace processThrew("processReplacing threw");
constinit FailurePlace processDoubleThrew("processDoubleReplacing threw");
constinit FailurePlace setParameterThrew("setParameter threw");
constinit FailurePlace getParameterThrew("getParameter threw");

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams) {
    // Must come before the assignments: fields not set below then read as zero or null to the
    // host.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = &dispatchEffect;
    cEffect.process = &processEntry;
    cEffect.setParameter = &setParameterEntry;
    cEffect.getParameter = &getParameterEntry;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.flags = effFlagsCanReplacing;
    cEffect.ioRatio = 1.0f;
    // fromAeffect casts this void pointer straight back to AudioEffect*, so exactly that type must
    // be stored, not a pointer to a derived class.
    cEffect.object = this;
    cEffect.uniqueID = vstFourCC('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = &processReplacingEntry;
    cEffect.processDoubleReplacing = &processDoubleReplacingEntry;
}

AudioEffect::~AudioEffect() {
    // The derived part of the effect is already destroyed here, so the editor's close can rely on
    // the base alone. On effClose, dispatchEffect closes the editor earlier, while the whole
    // object still exists.
    if (editor != nullptr && editor->isOpen()) editor->close();
    delete editor;
    editor = nullptr;
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    // The flag follows the pointer, so passing null also withdraws the editor from what the host
    // sees.
    setFlag(effFlagsHasEditor, editor != nullptr);
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return audioMaster != nullptr ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

VstInt32 AudioEffect::getMasterVersion() {
    if (audioMaster == nullptr) return 0;
    return static_cast<VstInt32>(callHost(audioMasterVersion));
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    // Stored before the host is told, so a host that reads the parameter back during the callback
    // gets the new value.
    setParameter(index, value);
    reportAutomation(index, value);
}

void AudioEffect::reportAutomation(VstInt32 index, float value) {
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

bool AudioEffect::beginEdit(VstInt32 index) { return callHost(audioMasterBeginEdit, index) != 0; }

bool AudioEffect::endEdit(VstInt32 index) { return callHost(audioMasterEndEdit, index) != 0; }

void AudioEffect::copyString(char* dst, const char* src, std::size_t maxLen) {
    std::size_t n = 0;
    // The length is tested first, so src[maxLen] is never read: "abcd" with maxLen 3 gives "abc"
    // plus the terminator.
    while (n < maxLen && src[n] != 0) {
        dst[n] = src[n];
        ++n;
    }
    dst[n] = 0;
}

// An optional minus sign, the integer digits, a point, then fraction digits up to
// maxLen characters, cut rather than rounded: 0.5f shows as "0.500000".
void AudioEffect::float2string(float value, char* text, VstInt32 maxLen) {
    if (maxLen < 1) {
        *text = 0;
        return;
    }
    // Converted only after the test above, since a negative maxLen would become an enormous size.
    const std::size_t limit = static_cast<std::size_t>(maxLen);
    // NaN compares false with everything, so it would slip past the range test below and reach the
    // integer cast, which is undefined for it.
    if (std::isnan(value)) {
        copyString(text, "NaN", limit);
        return;
    }
    double v = value;
    const bool negative = v < 0.0;
    if (negative) v = -v;
    // Below 1e15 the integer part fits a long long, and with sign and point it takes at most 17
    // characters of digits.
    if (std::isinf(v) || v >= 1e15) {
        copyString(text, "Huge!", limit);
        return;
    }
    const auto integer = static_cast<long long>(v);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%s%lld.", negative ? "-" : "", integer);
    // The point counts too: with limit 8, 1234567 gives "1234567." and fits, while 12345678 needs
    // nine characters and becomes "Huge!". Cutting integer digits would show a different number.
    if (std::strlen(digits) > limit) {
        copyString(text, "Huge!", limit);
        return;
    }
    std::size_t len = std::strlen(digits);
    std::memcpy(text, digits, len);
    double fraction = v - static_cast<double>(integer);
    // Each round moves one decimal digit in front of the point and takes it off. -2.75f with limit
    // 6 starts as "-2.", then gains 7, 5 and 0: "-2.750".
    while (len < limit) {
        fraction *= 10.0;
        int digit = static_cast<int>(fraction);
        if (digit > 9) digit = 9;
        fraction -= digit;
        text[len++] = static_cast<char>('0' + digit);
    }
    text[len] = 0;
}

void AudioEffect::int2string(VstInt32 value, char* text, VstInt32 maxLen) {
    if (maxLen < 1) {
        *text = 0;
        return;
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
    // A number that does not fit is replaced, not shortened: 12345 with maxLen 4 shows "Huge", the
    // marker itself cut to the limit.
    copyString(text, std::strlen(digits) > static_cast<std::size_t>(maxLen) ? "Huge!" : digits,
               static_cast<std::size_t>(maxLen));
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    // Zeroed so that an override that writes nothing yields an empty string.
    char scratch[kScratchLen] = {};
    auto text = static_cast<char*>(ptr);
    // The unsigned comparison also rejects negative indexes: -1 becomes 4294967295.
    const bool paramIndexOk = static_cast<unsigned>(index) < static_cast<unsigned>(numParams);
    switch (opcode) {
        case effOpen: open(); return 0;
        case effClose: close(); return 1;  // the static entry deletes the object
        case effSetProgram:
            // A program number beyond 32 bits is ignored, so it cannot wrap round and select
            // another program.
            if (fitsInt32(value)) setProgram(static_cast<VstInt32>(value));
            return 0;
        case effGetProgram: return getProgram();
        case effSetProgramName:
            if (text == nullptr) return 0;
            // The override gets a bounded, writable copy and not the host's buffer; longer names
            // are cut at 255 characters.
            copyString(scratch, text, 255);
            setProgramName(scratch);
            return 1;
        case effGetProgramName:
            if (text == nullptr) return 0;
            getProgramName(scratch);
            // One less than the limit, which leaves room for the terminator within
            // kVstMaxProgNameLen bytes.
            copyString(text, scratch, kVstMaxProgNameLen - 1);
            return 1;
        case effGetParamLabel:
        case effGetParamDisplay:
        case effGetParamName:
            if (text == nullptr || !paramIndexOk) return 0;
            if (opcode == effGetParamLabel) getParameterLabel(index, scratch);
            if (opcode == effGetParamDisplay) getParameterDisplay(index, scratch);
            if (opcode == effGetParamName) getParameterName(index, scratch);
            copyString(text, scratch, kVstMaxParamStrLen);
            return 1;
        case effSetSampleRate: setSampleRate(opt); return 0;
        // For a size beyond 32 bits setBlockSize still runs, but with the current size.
        case effSetBlockSize: setBlockSize(fitsInt32(value) ? static_cast<VstInt32>(value) : blockSize); return 0;
        case effMainsChanged:
            if (value != 0)
                resume();
            else
                suspend();
            return 0;
        case effEditGetRect:
            if (editor == nullptr || ptr == nullptr) return 0;
            return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        case effEditOpen:
            if (editor == nullptr) return 0;
            if (editor->isOpen()) editor->close();  // a second open without a close
            return editor->open(ptr) ? 1 : 0;
        case effEditClose:
            if (editor == nullptr) return 0;
            editor->close();
            return 1;
        case effEditIdle:
            if (editor != nullptr) editor->idle();
            return 0;
        case effIdentify: return vstFourCC('N', 'v', 'E', 'f');
        case effGetChunk:
            if (ptr == nullptr) return 0;
            return getChunk(static_cast<void**>(ptr), index != 0);
        case effSetChunk:
            // Refused outright, because a truncated size would misstate the length of the data
            // behind ptr.
            if (!fitsInt32(value)) return 0;
            return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
        default: return 0;
    }
}

VstIntPtr AudioEffect::dispatchEffect(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                      float opt) {
    AudioEffect* effect = fromAeffect(e);
    if (effect == nullptr) return 0;
    VstIntPtr result = 0;
    try {
        // If this close throws, the dispatcher call is skipped, yet the effect is still deleted
        // below.
        if (opcode == effClose && effect->editor != nullptr && effect->editor->isOpen()) {
            effect->editor->close();  // the host forgot to close the editor first
        }
        result = effect->dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        raiseCaught(dispatcherThrew, "the host was answered 0");
        result = 0;
    }
    // Placed after the catch, so a failure raised by this very request is written at once, and
    // before the delete, so effClose reports too.
    if (neverOnAudioThread(opcode)) reportRaisedFailures();
    if (opcode == effClose) {
        // The record lies inside the effect, so it has to be written before the delete and not
        // touched afterwards. With null in place, a call that comes in during destruction finds no
        // effect and returns.
        e->object = nullptr;
        delete effect;
        return 1;
    }
    return result;
}

void AudioEffect::processEntry(AEffect*, float**, float**, VstInt32) {
    // The accumulating entry is deprecated: the buffers come back untouched.
}

void AudioEffect::processReplacingEntry(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) {
    AudioEffect* effect = fromAeffect(e);
    // Overrides may count on non-null arrays; the channel pointers and sampleFrames are passed on
    // as the host sent them.
    if (effect == nullptr || inputs == nullptr || outputs == nullptr) return;
    try {
        effect->processReplacing(inputs, outputs, sampleFrames);
    } catch (...) {
        raiseCaught(processThrew, "the block was left where it stopped");
    }
}

void AudioEffect::processDoubleReplacingEntry(AEffect* e, double** inputs, double** outputs, VstInt32 sampleFrames) {
    AudioEffect* effect = fromAeffect(e);
    if (effect == nullptr || inputs == nullptr || outputs == nullptr) return;
    try {
        effect->processDoubleReplacing(inputs, outputs, sampleFrames);
    } catch (...) {
        raiseCaught(processDoubleThrew, "the block was left where it stopped");
    }
}

void AudioEffect::setParameterEntry(AEffect* e, VstInt32 index, float value) {
    AudioEffect* effect = fromAeffect(e);
    if (effect == nullptr) return;
    try {
        // The index is not checked on this path, unlike the parameter text opcodes, so overrides
        // must cope with one out of range.
        effect->setParameter(index, value);
    } catch (...) {
        raiseCaught(setParameterThrew, "the write ended where it stopped");
    }
}

float AudioEffect::getParameterEntry(AEffect* e, VstInt32 index) {
    AudioEffect* effect = fromAeffect(e);
    if (effect == nullptr) return 0.0f;
    try {
        return effect->getParameter(index);
    } catch (...) {
        raiseCaught(getParameterThrew, "the host was answered 0");
        return 0.0f;
    }
}
