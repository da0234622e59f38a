/*
 * Does the same PluginLibrary job with the Windows loader: widens the path, loads the module and
 * looks up both entry points, leaving text in loadError on failure.
 */
#include <windows.h>

#include "tools/host/vst_host.h"

PluginLibrary::PluginLibrary(const std::string& path) {
    // The path is UTF-8, as on Linux.
    wchar_t wide[32768];
    // Length -1 converts the terminating null too, so wide ends terminated; a result of 0 covers a
    // path too long for the buffer.
    if (MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide, 32768) == 0) {
        loadError = "cannot convert " + path;
        return;
    }
    const HMODULE module = LoadLibraryW(wide);
    if (module == nullptr) {
        loadError = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return;
    }
    handle = module;
    entry = reinterpret_cast<EntryProc>(reinterpret_cast<void*>(GetProcAddress(module, "VSTPluginMain")));
    legacyEntry = reinterpret_cast<EntryProc>(reinterpret_cast<void*>(GetProcAddress(module, "main")));
    if (entry == nullptr) loadError = path + " has no VSTPluginMain";
}

PluginLibrary::~PluginLibrary() {
    if (handle != nullptr) FreeLibrary(static_cast<HMODULE>(handle));
}
