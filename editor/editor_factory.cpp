// Placeholder until the editor lands: an editor with the window's size that opens nothing.
#include "effect/editor_factory.h"

#include "vst/aeffeditor.h"
#include "vst/audioeffectx.h"

namespace {
class PlaceholderEditor : public AEffEditor {
public:
    explicit PlaceholderEditor(AudioEffect* effect) : AEffEditor(effect) {}
    bool getRect(ERect** r) override {
        *r = &rect;
        return true;
    }

private:
    ERect rect{0, 0, 273, 409};
};
}  // namespace

AEffEditor* createEditor(AudioEffectX* effect) { return new PlaceholderEditor(effect); }
