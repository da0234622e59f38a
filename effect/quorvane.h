// The effect: identity, parameters, the program bank and the audio path, as the host
// sees them through the interface.
#pragma once

#include <memory>
#include <mutex>

#include "dsp/processor.h"
#include "effect/quorvane_program.h"
#include "model/variants.h"
#include "vst/audioeffectx.h"

class Quorvane : public AudioEffectX {
public:
    explicit Quorvane(audioMasterCallback audioMaster, Variant variant = Variant::mono);
    ~Quorvane() override;

    void resume() override;
    void setSampleRate(float sampleRate) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    bool canParameterBeAutomated(VstInt32 index) override;
    bool getParameterProperties(VstInt32 index, VstParameterProperties* properties) override;
    VstInt32 getVendorVersion() override;
    VstInt32 getPlugCategory() override;

private:
    QuorvaneProgram& currentProgram();

    const VariantInfo& identity;
    std::unique_ptr<QuorvaneProgram[]> programs;
    std::unique_ptr<Processor> processor;
    std::mutex nameLock;  // program names are only touched on the host's non-audio threads
};

// Creates the effect for the host; null when it cannot be built.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster, Variant variant = Variant::mono);
