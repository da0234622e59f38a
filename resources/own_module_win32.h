// The plug-in library's own module, found from the address of one of its functions, so
// that a renamed file still finds its resources and its manual.
#pragma once

#include <windows.h>

HMODULE ownModule();
