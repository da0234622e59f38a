#include "tests/validation/png_decode_counter.h"

#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<int> decodes{0};

// libpng's own signature, spelled with plain pointers so the tests need no libpng headers.
using CreateReadStruct = void* (*)(const char*, void*, void (*)(void*, const char*), void (*)(void*, const char*));

CreateReadStruct libpngCreateReadStruct() {
    // libpng comes with the plug-in, loaded in the plug-in's own scope: ask it directly.
    void* libpng = dlopen("libpng16.so.16", RTLD_NOW | RTLD_NOLOAD);
    if (libpng == nullptr) return nullptr;
    auto* real = reinterpret_cast<CreateReadStruct>(dlsym(libpng, "png_create_read_struct"));
    dlclose(libpng);
    return real;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* png_create_read_struct(const char* version, void* errorPointer,
                                                                               void (*onError)(void*, const char*),
                                                                               void (*onWarning)(void*, const char*)) {
    decodes.fetch_add(1);
    static const CreateReadStruct real = libpngCreateReadStruct();
    return real != nullptr ? real(version, errorPointer, onError, onWarning) : nullptr;
}

namespace validation {

int pngDecodesStarted() { return decodes.load(); }

}  // namespace validation
