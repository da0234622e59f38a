// Opening the HTML manual that the install puts in a folder beside the library:
// "<folder>/Tavernel/Quorvane Manual/manual.html", then "<folder>/Quorvane Manual/manual.html".
#pragma once

#include <cstddef>

constexpr std::size_t kManualPathSize = 1024;

// The library's own file, found through the dynamic loader (the host program's file if
// the loader knows none); false if neither can be had.
bool findLibraryFile(char* file, std::size_t size);
// The two manual paths for a library file: its folder (up to and including the last
// '/', empty when there is none) followed by the two relative paths. A path that does
// not fit its buffer is left empty.
void buildManualPaths(const char* libraryFile, char first[kManualPathSize], char second[kManualPathSize]);

// Asks the desktop to open each of the two paths that exists, in order.
void openManualBesideLibrary();

// How a path is handed to the desktop. The default starts "xdg-open PATH" detached;
// tests put a recorder here. Null restores the default.
using ManualOpener = void (*)(const char* path);
void setManualOpener(ManualOpener opener);
// The default: xdg-open started with an argument vector, never through a shell, in a
// grandchild process so that no zombie is left in the host. Answers whether it started.
bool openWithDesktop(const char* path);
