// Which plug-in this library is: each VST library links one definition of it.
#pragma once

#include "model/variants.h"

extern const Variant kLibraryVariant;
