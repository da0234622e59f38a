/*
 * Turns an RGBA raster into palette indices with libimagequant, keeping one chosen slot free for
 * transparency. The alpha values are checked first, the library then picks colours and maps the
 * pixels, and its entry numbers are translated into the caller's slot order. A failed check prints
 * a message and ends the process with status 1, so callers get no error value. The reverse step
 * rebuilds straight RGBA from the indices.
 */
#include "quantize.h"

#include <libimagequant.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "quantize: %s\n", what);
  std::exit(1);
}

// Compares squared RGB distance over the usable slots; a tie keeps the lower index, and -1 means
// no slot was usable.
int nearestEntry(const std::vector<std::array<uint8_t, 3>>& palette, const std::vector<bool>& usable,
                 const uint8_t* p) {
  int best = -1;
  long bestDistance = 0;
  for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
    if (!usable[i]) continue;
    long d = 0;
    for (int c = 0; c < 3; ++c) d += (long(palette[i][c]) - p[c]) * (long(palette[i][c]) - p[c]);
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

}  // namespace

IndexedImage quantize(const Raster& raster, int entries, int transparentIndex, float dithering) {
  bool anyTransparent = false;
  for (size_t i = 3; i < raster.px.size(); i += 4) {
    if (raster.px[i] != 0 && raster.px[i] != 255) fail("partial alpha in a palette image");
    anyTransparent |= raster.px[i] == 0;
  }
  if (transparentIndex < 0 && anyTransparent) fail("transparent pixels in an opaque palette image");

  // With transparent pixels the quantiser spends one of its colours on them itself.
  const int colours = (transparentIndex >= 0 && !anyTransparent) ? entries - 1 : entries;
  liq_attr* attr = liq_attr_create();
  // For example, with 16 entries, a reserved slot and no transparent pixel, 15 colours are
  // requested, so the reserved slot still fits.
  liq_set_max_colors(attr, colours);
  liq_set_speed(attr, 1);
  liq_image* img = liq_image_create_rgba(attr, raster.px.data(), raster.width, raster.height, 0);
  liq_result* result = nullptr;
  if (liq_image_quantize(img, attr, &result) != LIQ_OK) fail("libimagequant failed");
  liq_set_dithering_level(result, dithering);
  std::vector<uint8_t> mapped(static_cast<size_t>(raster.width) * raster.height);
  liq_write_remapped_image(result, img, mapped.data(), mapped.size());
  const liq_palette* pal = liq_get_palette(result);

  IndexedImage out;
  out.width = raster.width;
  out.height = raster.height;
  out.transparentIndex = transparentIndex;
  out.palette.assign(entries, {0, 0, 0});
  // Tells slots holding a real colour from those still at the black they were filled with.
  std::vector<bool> usable(entries, false);
  // Opaque colours take the slots other than the transparent one, in order.
  std::vector<int> slotOf(pal->count, -1);
  int slot = 0;
  for (unsigned i = 0; i < pal->count; ++i) {
    // Entries below half alpha stand for transparency; their slotOf stays -1.
    if (pal->entries[i].a < 128) continue;
    // With transparentIndex 0 the first opaque colour lands in slot 1; an index of -1 never
    // matches.
    if (slot == transparentIndex) ++slot;
    if (slot >= entries) fail("too many colours");
    slotOf[i] = slot;
    out.palette[slot] = {pal->entries[i].r, pal->entries[i].g, pal->entries[i].b};
    usable[slot] = true;
    ++slot;
  }
  out.indices.resize(mapped.size());
  for (size_t i = 0; i < mapped.size(); ++i) {
    const uint8_t* p = &raster.px[i * 4];
    // The pixel's own alpha decides, not the library's mapping, so an opaque pixel mapped to the
    // transparent entry still gets a real colour below.
    if (p[3] == 0) {
      out.indices[i] = static_cast<uint8_t>(transparentIndex);
    } else if (slotOf[mapped[i]] >= 0) {
      out.indices[i] = static_cast<uint8_t>(slotOf[mapped[i]]);
    } else {
      out.indices[i] = static_cast<uint8_t>(nearestEntry(out.palette, usable, p));
    }
  }
  // Unused slots repeat a real colour so the palette holds no stray black.
  int firstUsed = 0;
  while (firstUsed < entries && !usable[firstUsed]) ++firstUsed;
  for (int i = 0; i < entries; ++i) {
    // The transparent slot is left at black.
    if (!usable[i] && i != transparentIndex && firstUsed < entries) out.palette[i] = out.palette[firstUsed];
  }
  // The palette belongs to the result, so this has to wait until its colours are copied.
  liq_result_destroy(result);
  liq_image_destroy(img);
  liq_attr_destroy(attr);
  return out;
}

Raster expand(const IndexedImage& image) {
  Raster out(image.width, image.height);
  for (size_t i = 0; i < image.indices.size(); ++i) {
    const int index = image.indices[i];
    uint8_t* o = &out.px[i * 4];
    // A new Raster is all zeros, so skipping the pixel leaves it fully transparent.
    if (index == image.transparentIndex) continue;
    o[0] = image.palette[index][0];
    o[1] = image.palette[index][1];
    o[2] = image.palette[index][2];
    o[3] = 255;
  }
  return out;
}
