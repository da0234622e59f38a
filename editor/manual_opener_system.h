// What each system's manual opener provides to the shared part (manual_opener_shared.cpp).
#pragma once

// The separator between folders in the library's own path.
#if defined(_WIN32)
constexpr char kSystemPathSeparator = '\\';
#else
constexpr char kSystemPathSeparator = '/';
#endif

// Whether a manual file is there to be opened.
bool manualFileExists(const char* path);
// How a path is handed to the desktop when no test has put its own opener in place.
void systemManualOpener(const char* path);
