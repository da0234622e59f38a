// Opening the HTML manual that the install puts in a folder beside the library:
// "<folder>/Tavernel/Quorvane Manual/manual.html", then "<folder>/Quorvane Manual/manual.html".
#pragma once

#include <cstddef>

constexpr std::size_t kManualPathSize = 1024;

// The library's own file as an absolute path, found through the dynamic loader when the
// library was loaded (the host program's file if the loader knows none); false if
// neither could be had.
bool findLibraryFile(char* file, std::size_t size);
// The two manual paths for a library file: its folder (up to and including the last
// separator, '/' or on Windows '\\', empty when there is none) followed by the two
// relative paths. A path that does not fit its buffer is left empty.
void buildManualPaths(const char* libraryFile, char first[kManualPathSize], char second[kManualPathSize]);

// Asks the desktop to open each of the two paths that exists, in order.
void openManualBesideLibrary();

// How a path is handed to the desktop. The default starts "xdg-open PATH" detached;
// tests put a recorder here. Null restores the default.
using ManualOpener = void (*)(const char* path);
void setManualOpener(ManualOpener opener);
// The desktop opener to start, by absolute path: "xdg-open" in the first absolute entry
// of searchPath (a PATH value; null counts as empty) that has it, else /usr/bin/xdg-open.
// Empty and relative entries are skipped. Answers whether that file can be run.
bool findOpener(const char* searchPath, char out[kManualPathSize]);
// The default: the opener found in $PATH started by absolute path with an argument
// vector, never through a shell, with no descriptor of the host above 2, in a grandchild
// process so that no zombie is left in the host. Answers whether it started.
bool openWithDesktop(const char* path);
