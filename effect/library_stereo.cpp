/*
 * Makes the library that links this definition the stereo plug-in.
 */
#include "effect/library_variant.h"

const Variant kLibraryVariant = Variant::stereo;
