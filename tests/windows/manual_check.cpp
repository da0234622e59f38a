// The manual link on Windows: the paths beside the library's own file, found from the
// address of its code whatever the file is called and however long its path, and both
// manuals opened in order when both are there.
//   manual_check     (run from any folder, under any file name)
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/manual_opener.h"

namespace {

int failures = 0;
void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

std::vector<std::string> opened;
void recordOpen(const char* path) { opened.emplace_back(path); }

std::string programFile() {
    std::vector<wchar_t> wide(32768);
    const DWORD n = GetModuleFileNameW(nullptr, wide.data(), static_cast<DWORD>(wide.size()));
    char utf8[kManualPathSize * 4];
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(n) + 1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

}  // namespace

int main() {
    char first[kManualPathSize];
    char second[kManualPathSize];
    buildManualPaths("C:\\VST\\Quorvane v1.5.dll", first, second);
    check(std::string(first) == "C:\\VST\\Tavernel\\Quorvane Manual\\manual.html" &&
              std::string(second) == "C:\\VST\\Quorvane Manual\\manual.html",
          "the two manual paths lie in the library's folder");

    // Linked into this program, the code's own module is the program, under whatever name.
    char file[kManualPathSize];
    const bool found = findLibraryFile(file, sizeof file);
    std::printf("own file: %s (%zu characters)\n", found ? file : "(none)", found ? std::strlen(file) : 0);
    check(found && programFile() == file, "the own file is found from the code's address, not a file name");

    buildManualPaths(file, first, second);
    for (const char* path : {first, second}) {
        std::filesystem::create_directories(std::filesystem::u8path(path).parent_path());
        std::ofstream(std::filesystem::u8path(path)) << "<html></html>\n";
    }
    setManualOpener(recordOpen);
    openManualBesideLibrary();
    check(opened.size() == 2 && opened[0] == first && opened[1] == second,
          "both manuals beside the file are opened, the Tavernel one first");

    std::filesystem::remove(std::filesystem::u8path(first));
    opened.clear();
    openManualBesideLibrary();
    check(opened.size() == 1 && opened[0] == second, "a missing manual is not opened");
    std::printf("%d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
