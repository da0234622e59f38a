// The images and the text face as Win32 resources of the library (resources.rc, generated
// from the image list): type "PNG" ids 1 to 27, and the face as type "TTF" id 1.
#include <cstring>

#include "resources/embedded.h"
#include "resources/own_module_win32.h"

namespace {

EmbeddedData loadResource(int id, const char* type) {
    const HMODULE module = ownModule();
    const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(module, found);  // stays for the module's life
    if (loaded == nullptr) return {};
    return {static_cast<const unsigned char*>(LockResource(loaded)),
            static_cast<std::size_t>(SizeofResource(module, found))};
}

}  // namespace

EmbeddedData findEmbeddedResource(int id, const char* type) {
    if (type == nullptr || std::strcmp(type, "PNG") != 0 || id < 1 || id > 27) return {};
    return loadResource(id, "PNG");
}

EmbeddedData embeddedSansFace() { return loadResource(1, "TTF"); }
