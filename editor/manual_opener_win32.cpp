// The manual opener of the Windows DLL: the DLL's own file from the address of one of its
// functions (a renamed DLL still finds its manual), paths of any length, and the shell's
// "open" on each of the two manual paths that exists.
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include "editor/manual_opener.h"
#include "editor/manual_opener_system.h"
#include "resources/own_module_win32.h"

namespace {

constexpr DWORD kLongestPath = 32768;  // the system's limit for a path given as "\\?\..."

bool toWide(const char* utf8, wchar_t* out, int size) {
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, out, size) > 0;
}

bool fileExists(const char* path) {
    wchar_t wide[kManualPathSize];
    if (!toWide(path, wide, kManualPathSize)) return false;
    const DWORD attributes = GetFileAttributesW(wide);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void shellOpener(const char* path) {
    wchar_t wide[kManualPathSize];
    if (toWide(path, wide, kManualPathSize)) ShellExecuteW(nullptr, L"open", wide, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

bool findLibraryFile(char* file, std::size_t size) {
    if (size == 0) return false;
    const std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[kLongestPath]);
    if (!wide) return false;
    // A full buffer means the name was cut: no manual rather than a wrong one.
    const DWORD n = GetModuleFileNameW(ownModule(), wide.get(), kLongestPath);
    if (n == 0 || n >= kLongestPath) return false;
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.get(), -1, file, static_cast<int>(size), nullptr, nullptr);
    return bytes > 0;
}

bool manualFileExists(const char* path) { return fileExists(path); }

void systemManualOpener(const char* path) { shellOpener(path); }
