/*
 * Writes indexed and RGBA images as 8-bit PNG files through libpng. Both writers open a PngFile,
 * set the error jump, describe the format and then pass their rows to writeRows, which has to come
 * last. A file that cannot be opened or a libpng error ends the program with status 1.
 */
#include "png_out.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Owns the file and both libpng structures. They are released in reverse order, the structures
// before the file they write to.
struct PngFile {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;

  explicit PngFile(const std::string& path) {
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      std::exit(1);
    }
    // With no error handlers given, libpng reports failures by a jump to png_jmpbuf, which is why
    // each writer calls setjmp before it sets the header.
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_compression_level(png, 9);
  }
  ~PngFile() {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
  }
  void writeRows(const uint8_t* data, size_t stride, int height) {
    // The header, palette and transparency must be set by now, since this call writes them ahead
    // of the pixel data.
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, data + stride * static_cast<size_t>(y));
    png_write_end(png, info);
  }
};

}  // namespace

void writePalettePng(const std::string& path, const IndexedImage& image) {
  PngFile out(path);
  if (setjmp(png_jmpbuf(out.png))) {
    std::fprintf(stderr, "libpng failed on %s\n", path.c_str());
    std::exit(1);
  }
  png_set_IHDR(out.png, out.info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (const auto& c : image.palette) palette.push_back({c[0], c[1], c[2]});
  png_set_PLTE(out.png, out.info, palette.data(), static_cast<int>(palette.size()));
  // A negative index means a fully opaque image without a tRNS table. Index 32 gives 33 entries:
  // 32 times 255, then a 0.
  if (image.transparentIndex >= 0) {
    // Entries past the table's end count as opaque, so it ends at the transparent entry.
    std::vector<png_byte> alpha(image.transparentIndex + 1, 255);
    alpha[image.transparentIndex] = 0;
    png_set_tRNS(out.png, out.info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
  }
  // One byte per index makes the row length equal to the width.
  out.writeRows(image.indices.data(), image.width, image.height);
}

void writeRgbaPng(const std::string& path, const Raster& raster) {
  PngFile out(path);
  if (setjmp(png_jmpbuf(out.png))) {
    std::fprintf(stderr, "libpng failed on %s\n", path.c_str());
    std::exit(1);
  }
  png_set_IHDR(out.png, out.info, raster.width, raster.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  out.writeRows(raster.px.data(), static_cast<size_t>(raster.width) * 4, raster.height);
}
