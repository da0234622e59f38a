/*
 * Turns raw pixel arrays and cairo surfaces into PNG bytes held in a vector, and reads single
 * pixels back from a cairo image. The pixel-array makers go through one libpng encoder and differ
 * in colour type, bytes per pixel and whether a palette goes along. Surfaces take another path,
 * cairo's own PNG writer. On both paths the library hands its output in pieces to a callback that
 * appends to the result vector.
 */
#include "png_fixture.h"

#include <png.h>

#include <cstring>

namespace {

// The io pointer is the vector given to png_set_write_fn. libpng calls this repeatedly as it
// writes, so the bytes are appended, not assigned.
void writeToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// The vector needs no flushing, but a null flush function would make libpng fall back to its
// default, which expects a FILE*.
void flushNothing(png_structp) {}

std::vector<unsigned char> encode(int width, int height, int colourType, const std::vector<Rgb>* palette,
                                  const std::vector<std::uint8_t>* trns, const std::vector<std::uint8_t>& pixels,
                                  int bytesPerPixel) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, writeToVector, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    if (palette) {
        for (const Rgb& c : *palette) colours.push_back(png_color{c.r, c.g, c.b});
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    }
    // An empty list writes no tRNS chunk. Palette and alpha must both be set before
    // png_write_info, which writes them out.
    if (trns && !trns->empty()) png_set_tRNS(png, info, trns->data(), static_cast<int>(trns->size()), nullptr);
    png_write_info(png, info);
    // Rows are tightly packed: at width 4 with 3 bytes per pixel, row 2 starts at byte 2 * 4 * 3 =
    // 24.
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * width * bytesPerPixel);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

std::vector<unsigned char> makePalettePng(int width, int height, const std::vector<Rgb>& palette,
                                          const std::vector<std::uint8_t>& trns,
                                          const std::vector<std::uint8_t>& indices) {
    return encode(width, height, PNG_COLOR_TYPE_PALETTE, &palette, &trns, indices, 1);
}

std::vector<unsigned char> makeRgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    return encode(width, height, PNG_COLOR_TYPE_RGBA, nullptr, nullptr, rgba, 4);
}

std::vector<unsigned char> makeSolidPng(int width, int height, Rgb colour) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < width * height; ++i) {
        rgb.push_back(colour.r);
        rgb.push_back(colour.g);
        rgb.push_back(colour.b);
    }
    return encode(width, height, PNG_COLOR_TYPE_RGB, nullptr, nullptr, rgb, 3);
}

std::uint32_t pixelAt(cairo_surface_t* image, int x, int y) {
    // Drawing still pending in cairo must reach memory before the bytes are read directly.
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    std::uint32_t word;
    // Rows are stride bytes apart, pixels 4: with a stride of 64, pixel (3, 2) is at byte 2 * 64 +
    // 12 = 140.
    std::memcpy(&word, data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, 4);
    return word;
}

std::vector<unsigned char> encodeSurfacePng(cairo_surface_t* surface) {
    std::vector<unsigned char> png;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<unsigned char>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    return png;
}
