// quorvane-pictures: draws the manual's pictures of how the plug-in sounds, measured from
// its own processing, into manual/pictures/.
//
//   quorvane-pictures <source root>           draws them again
//   quorvane-pictures --check <source root>   exits 1 when a committed picture is not current
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/factory_programs.h"
#include "tools/pictures/pictures.h"
#include "tools/text/text.h"

namespace {

// Cairo hands over the PNG in pieces, and closure is the vector that encodePng passed in; each
// piece is added at its end.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Encoding to memory gives checking and writing the same bytes to work with.
std::vector<unsigned char> encodePng(cairo_surface_t* surface) {
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(surface, &appendBytes, &bytes);
    return bytes;
}

// A file that cannot be opened reads as empty, so --check reports a missing picture as not
// current.
std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    // The stream creates the file but not its directory, so manual/pictures must already exist
    // under the root.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: quorvane-pictures [--check] <source root>\n");
        return 2;
    }
    // The root is the last argument in both forms of the command.
    const std::string root = argv[argc - 1];
    loadFonts(root);
    const std::string dir = root + "/manual/pictures/";
    int stale = 0;
    for (const Picture& picture : allPictures()) {
        cairo_surface_t* surface = picture.draw();
        const std::vector<unsigned char> png = encodePng(surface);
        // The drawing function hands over ownership of the surface, which is finished with once
        // its bytes are taken.
        cairo_surface_destroy(surface);
        const std::string path = dir + picture.file;
        if (check) {
            // Compares the encoded bytes, not the pixels, so a PNG encoded differently counts as
            // not current even when it looks the same.
            if (readFile(path) != png) {
                std::fprintf(stderr, "not current: %s (run scripts/make-pictures.sh)\n", path.c_str());
                // Checking carries on, to name each stale picture in one run, whereas writing
                // stops at the first failure.
                ++stale;
            }
        } else if (!writeFile(path, png)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!check) std::printf("wrote %zu pictures to %s\n", allPictures().size(), dir.c_str());
    // In writing mode stale stays 0, so reaching this point means success.
    return stale == 0 ? 0 : 1;
}
