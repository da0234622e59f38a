// A small host for the plug-in: loads the library, creates instances through its entry
// point with a recording host callback and talks to them only through the AEffect
// record, as any host does. Used by the tests and the command-line tools.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vst/aeffect.h"

class PluginLibrary {
public:
    using EntryProc = AEffect* (*)(audioMasterCallback);

    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool loaded() const { return entry != nullptr; }
    const std::string& error() const { return loadError; }
    EntryProc entryPoint() const { return entry; }
    EntryProc legacyEntryPoint() const { return legacyEntry; }

private:
    void* handle = nullptr;
    EntryProc entry = nullptr;
    EntryProc legacyEntry = nullptr;
    std::string loadError;
};

// One call the plug-in made to the host.
struct HostCall {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
};

class PluginInstance {
public:
    // hostVersion is what the host answers to audioMasterVersion (0 = a host too old).
    explicit PluginInstance(const PluginLibrary& library, VstIntPtr hostVersion = 2400);
    ~PluginInstance();  // sends effClose unless close() was called
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    AEffect* effect() const { return aeffect; }
    bool valid() const { return aeffect != nullptr; }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    void setParameter(VstInt32 index, float value);
    float getParameter(VstInt32 index);
    void process(float** inputs, float** outputs, VstInt32 sampleFrames);
    void close();

    // Text queries with a roomy buffer, as hosts allocate them.
    std::string parameterName(VstInt32 index);
    std::string parameterLabel(VstInt32 index);
    std::string parameterDisplay(VstInt32 index);
    std::string programName();
    std::string programNameIndexed(VstInt32 index);
    std::string effectName();
    std::string vendorString();
    std::string productString();
    void setProgram(VstInt32 program) { dispatch(effSetProgram, 0, program); }
    VstInt32 program() { return static_cast<VstInt32>(dispatch(effGetProgram)); }
    void setProgramName(const std::string& name);
    void setSampleRate(float rate) { dispatch(effSetSampleRate, 0, 0, nullptr, rate); }
    void setBlockSize(VstInt32 size) { dispatch(effSetBlockSize, 0, size); }
    void setActive(bool on) { dispatch(effMainsChanged, 0, on ? 1 : 0); }

    // Runs on every call the plug-in makes, once it is recorded, on the calling thread, as
    // a host's own reaction would (closing its editor there, say). Set it while no other
    // thread uses the instance.
    void setCallHook(std::function<void(const HostCall&)> hook) { callHook = std::move(hook); }

    std::vector<HostCall> calls() const;
    std::vector<HostCall> callsWithOpcode(VstInt32 opcode) const;
    void clearCalls();

private:
    static VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    std::string textQuery(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0);

    AEffect* aeffect = nullptr;
    VstIntPtr hostVersion;
    mutable std::mutex callsLock;
    std::vector<HostCall> recorded;
    std::function<void(const HostCall&)> callHook;
};
