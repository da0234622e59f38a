// Two PNG pictures of the face are the same within the golden pictures' tolerance.
//   picture_compare_check EXPECTED.png ACTUAL.png
#include <cairo.h>

#include <cstdio>

#include "picture_compare.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_compare_check EXPECTED.png ACTUAL.png\n");
        return 2;
    }
    cairo_surface_t* expected = cairo_image_surface_create_from_png(argv[1]);
    cairo_surface_t* actual = cairo_image_surface_create_from_png(argv[2]);
    const bool read =
        cairo_surface_status(expected) == CAIRO_STATUS_SUCCESS && cairo_surface_status(actual) == CAIRO_STATUS_SUCCESS;
    // A picture that cannot be read counts as -1, which the last line turns into a failure instead
    // of a match with no differences.
    const long differing = read ? differingPixels(expected, actual) : -1;
    // The tolerance is a share of the expected picture's own size, rounded down, so pictures of
    // any size can be compared.
    const long allowed = read ? static_cast<long>(cairo_image_surface_get_width(expected) *
                                                  cairo_image_surface_get_height(expected) * kDifferingShare)
                              : 0;
    std::printf("%s: %ld pixels differ (allowed %ld)\n", argv[2], differing, allowed);
    cairo_surface_destroy(expected);
    cairo_surface_destroy(actual);
    // Exits with 0 for a match and 1 for too many differences or an unreadable file; 2 is kept for
    // wrong arguments.
    return differing >= 0 && differing <= allowed ? 0 : 1;
}
