// What the manual opener does the same on every system: the two paths beside the
// library, the opener in use, and opening each of the paths that exists.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "editor/manual_opener.h"
#include "editor/manual_opener_system.h"

namespace {

std::atomic<ManualOpener> currentOpener{systemManualOpener};

// "Tavernel/Quorvane Manual/manual.html" and "Quorvane Manual/manual.html", with the
// system's separator.
void joinManualPath(const char* folder, std::size_t folderLength, bool inMakerFolder, char out[kManualPathSize]) {
    const char s = kSystemPathSeparator;
    const int n = inMakerFolder ? std::snprintf(out, kManualPathSize, "%.*sTavernel%cQuorvane Manual%cmanual.html",
                                                static_cast<int>(folderLength), folder, s, s)
                                : std::snprintf(out, kManualPathSize, "%.*sQuorvane Manual%cmanual.html",
                                                static_cast<int>(folderLength), folder, s);
    if (n < 0 || static_cast<std::size_t>(n) >= kManualPathSize) out[0] = 0;  // never a cut-off path
}

}  // namespace

void buildManualPaths(const char* libraryFile, char first[kManualPathSize], char second[kManualPathSize]) {
    const char* separator = std::strrchr(libraryFile, kSystemPathSeparator);
    const std::size_t folderLength = separator ? static_cast<std::size_t>(separator - libraryFile) + 1 : 0;
    joinManualPath(libraryFile, folderLength, true, first);
    joinManualPath(libraryFile, folderLength, false, second);
}

void openManualBesideLibrary() {
    char library[kManualPathSize];
    if (!findLibraryFile(library, sizeof library)) return;
    char first[kManualPathSize];
    char second[kManualPathSize];
    buildManualPaths(library, first, second);
    const ManualOpener opener = currentOpener.load();
    for (const char* path : {first, second})
        if (path[0] && manualFileExists(path)) opener(path);
}

void setManualOpener(ManualOpener opener) { currentOpener.store(opener ? opener : systemManualOpener); }
