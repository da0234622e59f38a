// The effect creates its editor through this seam, so that the effect and the editor
// never include each other: the editor talks to the effect through AudioEffectX only.
#pragma once

class AEffEditor;
class AudioEffectX;

AEffEditor* createEditor(AudioEffectX* effect);
