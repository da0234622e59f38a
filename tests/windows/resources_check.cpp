// Reads the DLL's resources as Windows does: the images as type "PNG" ids 1 to 27 (the
// 25 of the face and the stereo face's two), each the same bytes as its file, and the
// version record 1.5.7.0.
//   resources_check DLL IMAGE_FOLDER
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image_files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: resources_check DLL IMAGE_FOLDER\n");
        return 2;
    }
    const HMODULE dll = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (dll == nullptr) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    const int images = static_cast<int>(std::size(kImageFiles));
    for (int id = 1; id <= images; ++id) {
        const HRSRC found = FindResourceA(dll, MAKEINTRESOURCEA(id), "PNG");
        const HGLOBAL loaded = found ? LoadResource(dll, found) : nullptr;
        const auto* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
        std::ifstream file(std::string(argv[2]) + "\\" + kImageFiles[id - 1], std::ios::binary);
        const std::vector<char> expected{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (bytes == nullptr || expected.empty() || SizeofResource(dll, found) != expected.size() ||
            std::memcmp(bytes, expected.data(), expected.size()) != 0) {
            std::fprintf(stderr, "PNG %d differs from %s\n", id, kImageFiles[id - 1]);
            ++failures;
        }
    }
    if (FindResourceA(dll, MAKEINTRESOURCEA(images + 1), "PNG") != nullptr) {
        std::fprintf(stderr, "a PNG with id %d\n", images + 1);
        ++failures;
    }
    const HRSRC version = FindResourceA(dll, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));  // RT_VERSION
    const HGLOBAL block = version ? LoadResource(dll, version) : nullptr;
    // VS_VERSIONINFO: a header of 6 bytes, the key "VS_VERSION_INFO" in UTF-16, padding,
    // then VS_FIXEDFILEINFO, found by its signature.
    const auto* data = block ? static_cast<const unsigned char*>(LockResource(block)) : nullptr;
    const VS_FIXEDFILEINFO* info = nullptr;
    for (DWORD i = 0; data && i + sizeof(VS_FIXEDFILEINFO) <= SizeofResource(dll, version); i += 4) {
        if (reinterpret_cast<const VS_FIXEDFILEINFO*>(data + i)->dwSignature == 0xFEEF04BD) {
            info = reinterpret_cast<const VS_FIXEDFILEINFO*>(data + i);
            break;
        }
    }
    if (info == nullptr || info->dwFileVersionMS != MAKELONG(5, 1) || info->dwFileVersionLS != MAKELONG(0, 7) ||
        info->dwProductVersionMS != MAKELONG(5, 1) || info->dwProductVersionLS != MAKELONG(0, 7)) {
        std::fprintf(stderr, "no version record 1.5.7.0\n");
        ++failures;
    }
    FreeLibrary(dll);
    if (failures == 0)
        std::printf("%d images and the version record as expected\n", images);
    else
        std::printf("resources differ\n");
    return failures == 0 ? 0 : 1;
}
