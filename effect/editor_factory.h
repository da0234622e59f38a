// The effect creates its editor through this seam, so that the effect and the editor
// never include each other: the editor talks to the effect through AudioEffectX only.
#pragma once

#include "model/variants.h"

class AEffEditor;
class AudioEffectX;

// The editor of the plug-in VARIANT (its face differs a little).
AEffEditor* createEditor(AudioEffectX* effect, Variant variant);
