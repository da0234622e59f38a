// The effect's editor: the kit editor of this plug-in.
#include "effect/editor_factory.h"

#include "editor/gui_editor.h"
#include "vst/audioeffectx.h"

AEffEditor* createEditor(AudioEffectX* effect, Variant variant) { return new GUIEditor(effect, variant); }
