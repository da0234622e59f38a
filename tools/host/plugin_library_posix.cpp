/*
 * Loads a plug-in with dlopen and looks up its two entry points. Failures leave text in loadError,
 * and loaded() depends on VSTPluginMain alone, not on the handle.
 */
#include <dlfcn.h>

#include "tools/host/vst_host.h"

PluginLibrary::PluginLibrary(const std::string& path) {
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* message = dlerror();
        loadError = message != nullptr ? message : "cannot load " + path;
        return;
    }
    entry = reinterpret_cast<EntryProc>(dlsym(handle, "VSTPluginMain"));
    legacyEntry = reinterpret_cast<EntryProc>(dlsym(handle, "main"));
    // The handle stays open here, so the destructor still closes it.
    if (entry == nullptr) loadError = path + " has no VSTPluginMain";
}

PluginLibrary::~PluginLibrary() {
    if (handle != nullptr) dlclose(handle);
}
