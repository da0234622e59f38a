// The kit's pop-up list as a Win32 pop-up menu.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gui/platform.h"

namespace qv::win32 {

// Shows the menu at `screen` (its top-left corner) for `owner` and waits for the choice
// inside the system's menu loop; answers the chosen entry's index or -1.
std::int32_t trackPopupMenu(HWND owner, POINT screen, const PopupRequest& request);

}  // namespace qv::win32
