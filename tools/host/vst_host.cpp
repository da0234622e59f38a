/*
 * Creates a plug-in through its entry point and carries every request to it through the AEffect
 * record. Calls the other way arrive at the static hostCallback, which finds the instance they
 * belong to and passes them to answer(), where they are recorded, shown to the hook and answered.
 * The record's resvd1 field ties the two directions together, and the recorded list is shared
 * between threads under callsLock.
 */
#include "tools/host/vst_host.h"

#include <cstring>

namespace {
// The instance being created: the entry point calls back before the host has the record.
thread_local PluginInstance* instanceUnderConstruction = nullptr;
}  // namespace

// When the library did not load or the entry point returns null, aeffect stays null and valid() is
// false; the calls that go through the record need a valid instance.
PluginInstance::PluginInstance(const PluginLibrary& library, VstIntPtr hostVersion) : hostVersion(hostVersion) {
    if (!library.loaded()) return;
    // Calls made inside the entry point come before resvd1 is filled in, so this pointer stands in
    // for it, just for that call. Being per thread, it keeps instances created on different
    // threads apart.
    instanceUnderConstruction = this;
    aeffect = library.entryPoint()(&hostCallback);
    instanceUnderConstruction = nullptr;
    if (aeffect != nullptr) aeffect->resvd1 = reinterpret_cast<VstIntPtr>(this);
}

PluginInstance::~PluginInstance() { close(); }

// Clearing aeffect makes a second close() do nothing, so the destructor can call it after an
// explicit close.
void PluginInstance::close() {
    if (aeffect == nullptr) return;
    aeffect->dispatcher(aeffect, effClose, 0, 0, nullptr, 0.0f);
    aeffect = nullptr;
}

VstIntPtr PluginInstance::hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                       float opt) {
    PluginInstance* self = instanceUnderConstruction;
    // The record's own instance wins over the one being built: when plug-in A calls while B is
    // under construction on the same thread, the call is still recorded for A.
    if (effect != nullptr && effect->resvd1 != 0) self = reinterpret_cast<PluginInstance*>(effect->resvd1);
    if (self == nullptr) return opcode == audioMasterVersion ? 2400 : 0;
    return self->answer(opcode, index, value, ptr, opt);
}

VstIntPtr PluginInstance::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    {
        // The lock ends with this block, before the hook runs: the hook may read calls() or make
        // the plug-in call back, and either would lock the same non-recursive mutex again.
        std::lock_guard<std::mutex> guard(callsLock);
        recorded.push_back({opcode, index, value, opt});
    }
    if (callHook) callHook(HostCall{opcode, index, value, opt});
    switch (opcode) {
        case audioMasterVersion: return hostVersion;
        case audioMasterGetProductString:
        case audioMasterGetVendorString:
            if (ptr != nullptr) std::strcpy(static_cast<char*>(ptr), "test host");
            return 1;
        default: return 0;
    }
}

VstIntPtr PluginInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
}

void PluginInstance::setParameter(VstInt32 index, float value) { aeffect->setParameter(aeffect, index, value); }

float PluginInstance::getParameter(VstInt32 index) { return aeffect->getParameter(aeffect, index); }

void PluginInstance::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
    aeffect->processReplacing(aeffect, inputs, outputs, sampleFrames);
}

// The buffer starts zeroed, so a query the plug-in leaves unanswered gives an empty string.
std::string PluginInstance::textQuery(VstInt32 opcode, VstInt32 index, VstIntPtr value) {
    char text[512] = {};
    dispatch(opcode, index, value, text);
    return text;
}

std::string PluginInstance::parameterName(VstInt32 index) { return textQuery(effGetParamName, index); }
std::string PluginInstance::parameterLabel(VstInt32 index) { return textQuery(effGetParamLabel, index); }
std::string PluginInstance::parameterDisplay(VstInt32 index) { return textQuery(effGetParamDisplay, index); }
std::string PluginInstance::programName() { return textQuery(effGetProgramName); }
std::string PluginInstance::programNameIndexed(VstInt32 index) { return textQuery(effGetProgramNameIndexed, index); }
std::string PluginInstance::effectName() { return textQuery(effGetEffectName); }
std::string PluginInstance::vendorString() { return textQuery(effGetVendorString); }
std::string PluginInstance::productString() { return textQuery(effGetProductString); }

void PluginInstance::setProgramName(const std::string& name) {
    // The dispatcher takes a writable pointer, so the name goes in as a terminated copy that lasts
    // just for the call.
    std::vector<char> text(name.begin(), name.end());
    text.push_back(0);
    dispatch(effSetProgramName, 0, 0, text.data());
}

std::vector<HostCall> PluginInstance::calls() const {
    std::lock_guard<std::mutex> guard(callsLock);
    return recorded;
}

std::vector<HostCall> PluginInstance::callsWithOpcode(VstInt32 opcode) const {
    std::vector<HostCall> matching;
    // Loops over the copy from calls(), which takes the lock itself; holding callsLock here would
    // deadlock.
    for (const HostCall& call : calls()) {
        if (call.opcode == opcode) matching.push_back(call);
    }
    return matching;
}

void PluginInstance::clearCalls() {
    std::lock_guard<std::mutex> guard(callsLock);
    recorded.clear();
}
