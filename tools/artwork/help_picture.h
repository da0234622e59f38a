// The help panel's picture: the face with numbered marks and a legend of what each control does.
#pragma once
#include "raster.h"

// `face` is the composed editor face (409 x 273) the picture shows in small.
Raster helpPicture(const Raster& face);
