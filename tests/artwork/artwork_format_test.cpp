// The committed editor images have the exact sizes, pixel formats, frame strips and
// transparent frames the editor's controls are laid out for.
#include "image_files.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The layout one image must have. The height of a frame is not stored but derived as height /
// frames: image 2 has 11088 / 198 = 56 rows a frame.
struct Expected {
  int id;
  int width, height;
  int entries;      // palette entries; 0 for an RGBA image
  int transparent;  // the one transparent palette entry; -1 for none (or RGBA)
  int frames;
  std::vector<int> emptyFrames;  // frames in which every pixel is transparent
};

// The Gain arc's centre frame (the value 0.5) has no arc at all.
const Expected kExpected[] = {
    {1, 409, 273, 256, -1, 1, {}},    {2, 56, 11088, 33, 32, 198, {98}}, {3, 60, 11880, 128, 127, 198, {}},
    {4, 33, 5160, 128, 127, 129, {}}, {5, 48, 9552, 0, -1, 199, {}},     {6, 33, 30, 21, 20, 2, {}},
    {7, 36, 30, 28, 27, 2, {}},       {8, 34, 30, 19, 18, 2, {}},        {9, 66, 39, 128, 127, 3, {0}},
    {10, 32, 39, 17, 16, 3, {0}},     {11, 6, 12, 11, 10, 2, {}},        {12, 88, 286, 128, 127, 2, {1}},
    {13, 223, 174, 128, 127, 2, {0}}, {14, 223, 174, 128, 127, 2, {0}},  {15, 88, 286, 128, 127, 2, {0}},
    {16, 223, 174, 128, 127, 2, {0}}, {17, 223, 174, 128, 127, 2, {0}},  {18, 223, 174, 0, -1, 2, {0}},
    {19, 223, 174, 0, -1, 2, {0}},    {20, 87, 352, 0, -1, 2, {0}},      {21, 38, 39, 17, 16, 3, {0}},
    {22, 361, 264, 256, 255, 1, {}},  {23, 9, 9, 2, 0, 1, {0}},          {24, 18, 36, 45, 44, 2, {0}},
    {25, 138, 146, 0, -1, 2, {}},     {26, 38, 39, 64, 63, 3, {}},       {27, 46, 12, 64, -1, 1, {}},
};

// An image as it is stored in the file. At 8 bits a palette row holds one byte a pixel and an RGBA
// row four, so what a row's bytes mean depends on colourType.
struct Decoded {
  int width = 0, height = 0, bitDepth = 0, colourType = 0;
  int paletteSize = 0;
  std::vector<int> alphaOfEntry;  // per palette entry, 255 past the tRNS table
  std::vector<std::vector<png_byte>> rows;
};

// Returns false when the file cannot be opened or libpng reports an error. After a false, out may
// be partly filled and must not be used.
bool decode(const std::string& path, Decoded& out) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero result, so one block cleans up for
  // all the calls below. png, info and file are set before this point and not changed until the
  // cleanup, which keeps their values defined after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  out.bitDepth = png_get_bit_depth(png, info);
  out.colourType = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &palette, &count) & PNG_INFO_PLTE) out.paletteSize = count;
  // A tRNS table may be shorter than the palette, so the entries start opaque and only the listed
  // ones are overwritten. Without a palette the vector stays empty.
  out.alphaOfEntry.assign(out.paletteSize, 255);
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) & PNG_INFO_tRNS) {
    for (int i = 0; i < alphaCount && i < out.paletteSize; ++i) out.alphaOfEntry[i] = alpha[i];
  }
  // Rows are read as stored: palette indices or RGBA bytes, no conversion.
  out.rows.assign(out.height, std::vector<png_byte>(png_get_rowbytes(png, info)));
  // Each call delivers the next row from the top, so the order of the loop is the order of the
  // image.
  for (auto& row : out.rows) png_read_row(png, row.data(), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

// In an RGBA image the fourth byte of the pixel decides and the colour is ignored. In a palette
// image the index decides; an expected index of -1 matches no pixel, since a stored byte is not
// negative.
bool transparentPixel(const Decoded& d, const Expected& e, int x, int y) {
  if (e.entries == 0) return d.rows[y][x * 4 + 3] == 0;
  return d.rows[y][x] == e.transparent;
}

class ImageFormat : public testing::TestWithParam<Expected> {};

TEST_P(ImageFormat, MatchesItsLayout) {
  const Expected& e = GetParam();
  Decoded d;
  ASSERT_TRUE(decode(std::string(QUORVANE_IMAGE_DIR) + "/" + kImageFiles[e.id - 1], d)) << kImageFiles[e.id - 1];
  EXPECT_EQ(d.width, e.width);
  EXPECT_EQ(d.height, e.height);
  EXPECT_EQ(d.bitDepth, 8);
  // Fatal, because the frame loop below divides by the same number and would otherwise cut the
  // frames at wrong rows.
  ASSERT_EQ(d.height % e.frames, 0) << "frames must stack without remainder";
  if (e.entries == 0) {
    EXPECT_EQ(d.colourType, PNG_COLOR_TYPE_RGBA);
  } else {
    // Fatal as well: from here on one byte is taken as one pixel's index.
    ASSERT_EQ(d.colourType, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(d.paletteSize, e.entries);
    for (int i = 0; i < d.paletteSize; ++i) {
      // With transparent at -1 no entry matches, so the whole palette must be opaque.
      EXPECT_EQ(d.alphaOfEntry[i], i == e.transparent ? 0 : 255) << "palette entry " << i;
    }
    for (const auto& row : d.rows) {
      for (int x = 0; x < d.width; ++x) ASSERT_LT(row[x], e.entries) << "index outside the palette";
    }
  }

  // Listed frames are empty; every other frame shows something.
  const int h = d.height / e.frames;
  // Both inner loops stop at the first visible pixel, so only an empty frame is read to its end.
  // Frame 98 of image 2 covers the rows 98 × 56 = 5488 to 5543.
  for (int f = 0; f < e.frames; ++f) {
    bool allTransparent = true;
    for (int y = f * h; y < (f + 1) * h && allTransparent; ++y) {
      for (int x = 0; x < d.width && allTransparent; ++x) allTransparent = transparentPixel(d, e, x, y);
    }
    const bool expectEmpty = std::find(e.emptyFrames.begin(), e.emptyFrames.end(), f) != e.emptyFrames.end();
    EXPECT_EQ(allTransparent, expectEmpty) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(EditorImages, ImageFormat, testing::ValuesIn(kExpected),
                         [](const testing::TestParamInfo<Expected>& info) {
                           // Gives names such as Id2, so a failure shows the image id.
                           return "Id" + std::to_string(info.param.id);
                         });

// The layout test picks the file by id - 1, so both tables need the same length and the ids must
// run from 1 without a gap.
TEST(ImageFormat, EveryImageIdHasAnExpectation) {
  ASSERT_EQ(std::size(kImageFiles), std::size(kExpected));
  for (size_t i = 0; i < std::size(kExpected); ++i) EXPECT_EQ(kExpected[i].id, static_cast<int>(i) + 1);
}

}  // namespace
