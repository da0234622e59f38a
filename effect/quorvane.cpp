/*
 * Connects the host's calls to a bank of programs, a processor and an optional editor. A parameter
 * write goes through setParameter, which stores the value in the current program, hands it to the
 * processor and then tells the editor; choosing a program replays its stored values along the same
 * path. Live values are read back from the processor, not from the bank. Program names are guarded
 * by nameLock, while program values are atomics and are used without it.
 */
#include "effect/quorvane.h"

#include <cstring>
#include <new>

#include "effect/editor_factory.h"
#include "log/failure_log.h"
#include "model/editor_tags.h"
#include "quorvane_version.h"
#include "vst/aeffeditor.h"

Quorvane::Quorvane(audioMasterCallback audioMaster, Variant variant)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams), identity(variantInfo(variant)) {
    // The processor must exist before the replay below, because setParameter uses it without a
    // null check.
    processor = std::make_unique<Processor>(variant == Variant::stereo ? ChannelLayout::chainPerChannel
                                                                       : ChannelLayout::oneChain);
    // Each record's constructor already loads factory program 0, so the loop starts at 1.
    programs.reset(new QuorvaneProgram[kNumPrograms]);
    for (int n = 1; n < kNumPrograms; ++n) programs[n].loadFactory(n);

    // Replay program 0 into the live values (the processor derives from them); no editor
    // exists yet, and a newly built effect needs no silence after it.
    curProgram.store(0, std::memory_order_relaxed);
    for (int i = 0; i < kNumParams; ++i) setParameter(i, programs[0].value(i));

    const char* id = identity.uniqueId;
    setUniqueID(vstFourCC(id[0], id[1], id[2], id[3]));
    setNumInputs(2);
    setNumOutputs(2);
    // Comes after the replay, so an editor that reads parameters while it is being built finds the
    // values of program 0.
    setEditor(createEditor(this, variant));
    resume();
}

Quorvane::~Quorvane() = default;

// Has no bounds check of its own: it relies on setProgram refusing numbers outside 0..8.
QuorvaneProgram& Quorvane::currentProgram() { return programs[getProgram()]; }

void Quorvane::resume() { AudioEffectX::resume(); }

void Quorvane::setSampleRate(float newRate) {
    processor->setSampleRate(newRate);
    // The base class gets the processor's rate rather than newRate, so the two cannot disagree
    // after a rejection.
    AudioEffectX::setSampleRate(processor->sampleRate());  // a rejected rate leaves both as they were
    // A NaN equals nothing, so it is reported as rejected too.
    if (!(processor->sampleRate() == newRate)) {
        constinit static FailurePlace rateRejected("setSampleRate");
        rateRejected.report("the effect goes on at the rate it had", "sample rate %g Hz rejected (kept %g Hz)",
                            static_cast<double>(newRate), static_cast<double>(processor->sampleRate()));
    }
}

void Quorvane::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    processor->process(inputs, outputs, sampleFrames);
}

void Quorvane::setParameter(VstInt32 index, float value) {
    // Only parameter writes reach the editor from here: the editor's program tags 30 and
    // 31 are sent by setProgram and setProgramName alone, never by a host's write.
    if (!isParameterIndex(index)) return;
    // The write edits the bank as well as the sound: after switching to another program and back,
    // the edited value returns, not the factory one.
    currentProgram().setValue(index, value);
    processor->setParameter(index, value);
    if (editor != nullptr) editor->setParameter(index, value);
}

float Quorvane::getParameter(VstInt32 index) { return processor->liveValue(index); }

void Quorvane::setProgram(VstInt32 program) {
    if (program < 0 || program >= kNumPrograms) return;
    // Must precede the replay: setParameter writes into the current program, so with the old
    // number still in place the new values would overwrite the program being left.
    curProgram.store(program, std::memory_order_relaxed);
    // Raised before the first value changes, so the mute is requested ahead of the whole replay.
    processor->raiseProgramMute();
    QuorvaneProgram& record = programs[program];
    for (int i = 0; i < kNumParams; ++i) setParameter(i, record.value(i));
    // Sent after the values: for program 3 the editor first gets 25 parameter updates, then tag 30
    // with 3.0.
    if (editor != nullptr) editor->setParameter(kTagProgramChanged, static_cast<float>(program));
    updateDisplay();
}

void Quorvane::setProgramName(char* name) {
    {
        // The inner block releases the lock before the editor is told. The mutex is not recursive,
        // so an editor that answered by asking for the name on this thread would otherwise
        // deadlock.
        std::lock_guard<std::mutex> guard(nameLock);
        currentProgram().setName(name);
    }
    if (editor != nullptr) editor->setParameter(kTagProgramRenamed, static_cast<float>(getProgram()));
}

void Quorvane::getProgramName(char* name) {
    std::lock_guard<std::mutex> guard(nameLock);
    std::strcpy(name, currentProgram().name());
}

bool Quorvane::getProgramNameIndexed(VstInt32 /*category*/, VstInt32 index, char* text) {
    if (index < 0 || index >= kNumPrograms) return false;
    std::lock_guard<std::mutex> guard(nameLock);
    std::strcpy(text, programs[index].name());
    return true;
}

void Quorvane::getParameterLabel(VstInt32 index, char* label) {
    if (isParameterIndex(index)) copyString(label, kParameters[index].label, kVstMaxParamStrLen);
}

void Quorvane::getParameterName(VstInt32 index, char* text) {
    if (isParameterIndex(index)) copyString(text, kParameters[index].name, kVstMaxParamStrLen);
}

// The two gains and two frequencies show figures worked out by the processor; other valid
// parameters show their raw value. An index outside the list leaves the text untouched.
void Quorvane::getParameterDisplay(VstInt32 index, char* text) {
    switch (index) {
        case kGain1: float2string(static_cast<float>(processor->gain1Display()), text, kVstMaxParamStrLen); break;
        case kGain2: float2string(static_cast<float>(processor->gain2Display()), text, kVstMaxParamStrLen); break;
        case kFreq1: int2string(processor->freq1Display(), text, kVstMaxParamStrLen); break;
        case kFreq2: int2string(processor->freq2Display(), text, kVstMaxParamStrLen); break;
        default:
            if (isParameterIndex(index)) float2string(getParameter(index), text, kVstMaxParamStrLen);
            break;
    }
}

bool Quorvane::getEffectName(char* name) {
    copyString(name, identity.effectName, kVstMaxEffectNameLen);
    return true;
}

bool Quorvane::getProductString(char* text) { return getEffectName(text); }

bool Quorvane::getVendorString(char* text) {
    copyString(text, "Brisemont Productions", kVstMaxVendorStrLen);
    return true;
}

bool Quorvane::canParameterBeAutomated(VstInt32 index) { return isParameterIndex(index); }

bool Quorvane::getParameterProperties(VstInt32 index, VstParameterProperties* properties) {
    // Only what a generic control cannot guess: switches and three-way modes. For the
    // continuous ones the host's own answer (a plain 0..1 control) is the right one.
    if (!isParameterIndex(index)) return false;
    const ParameterInfo& p = kParameters[index];
    const int steps = stepCount(p.kind);
    // No steps means a continuous parameter, and false leaves its properties unfilled.
    if (steps == 0) return false;
    *properties = VstParameterProperties{};
    copyString(properties->label, p.name, kVstMaxLabelLen - 1);
    if (p.kind == ParameterKind::Switch) {
        properties->flags = kVstParameterIsSwitch;
    } else {
        // Evenly over 0..1 (0, 0.5, 1 for three): each position reads as its own mode.
        const float step = 1.0f / static_cast<float>(steps - 1);
        properties->flags = kVstParameterUsesFloatStep;
        properties->stepFloat = properties->smallStepFloat = properties->largeStepFloat = step;
    }
    return true;
}

VstInt32 Quorvane::getVendorVersion() { return QUORVANE_VENDOR_VERSION; }

VstInt32 Quorvane::getPlugCategory() { return kPlugCategEffect; }

// An exception from the constructor becomes null here, which VSTPluginMain passes on to the host.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster, Variant variant) {
    try {
        return new Quorvane(audioMaster, variant);
    } catch (...) {
        constinit static FailurePlace creationThrew("creating the effect threw");
        creationThrew.report("the host was given no effect", "%s", caughtExceptionText());
        return nullptr;  // nothing half-built reaches the host
    }
}
