// Counts the PNG decodes the plug-in starts in this process. This program defines libpng's
// png_create_read_struct and exports it, so the plug-in's calls come here first (a host
// process's symbols take precedence over those of the libraries a plug-in brings) and are
// passed on to libpng.
#pragma once

namespace validation {

int pngDecodesStarted();

}  // namespace validation
