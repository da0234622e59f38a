/*
 * Turns PNG bytes into a premultiplied cairo surface, either in the constructor or when pixels are
 * first needed. In the deferred case the constructor reads only the size from the header and keeps
 * a pointer, so the caller's bytes must stay valid until the decode. Decoding happens once even if
 * several threads ask together, and it also fills running counts of empty and opaque rows, which
 * the row queries use instead of scanning pixels. After a failure the surface stays null and a
 * report is made.
 */
#include "gui/cbitmap.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

#include "gui/cdrawcontext.h"
#include "log/failure_log.h"

namespace {

struct PngSource {
    const unsigned char* data;
    std::size_t size;
    // Never exceeds size, so size - pos cannot wrap around.
    std::size_t pos;
};

// Everything allocated while decoding lives here, outside the function that calls
// setjmp, so a longjmp out of libpng can free it safely.
struct DecodeState {
    PngSource source{};
    png_bytep pixels = nullptr;  // RGBA rows
    png_bytepp rows = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with what is left avoids the overflow that pos + count could have. png_error does
    // not return; it ends in the jump back to decodeRgba.
    if (count > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, count);
    src->pos += count;
}

// Only valid while decodeRgba is running, since that is where the jump target is set.
[[noreturn]] void onPngError(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
void onPngWarning(png_structp, png_const_charp) {}

// Decodes into state->pixels as 8-bit RGBA; false on any error. Holds no object with a
// destructor, so jumping back into it skips nothing.
bool decodeRgba(png_structp png, png_infop info, DecodeState* state) {
    // An error in a libpng call below comes back here with a nonzero result.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &state->source, readFromMemory);
    // The same limit as in readPngSize, so both ways of decoding accept the same sizes.
    png_set_user_limits(png, 32767, 32767);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    // Palette through its palette with tRNS as alpha, grey to RGB, 16 bits to 8.
    png_set_expand(png);
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Adds an opaque alpha only to images that have none by now.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Has to follow the transformations above, so that the row size checked next is that of the
    // converted RGBA rows.
    png_read_update_info(png, info);
    if (w == 0 || h == 0 || png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) return false;
    // Stored in state at once, so the caller can free it even after a jump. The largest size,
    // 32767 * 32767 * 4 = 4294705156 bytes, still fits 32 bits.
    state->pixels = static_cast<png_bytep>(std::malloc(static_cast<std::size_t>(w) * h * 4));
    state->rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * h));
    if (!state->pixels || !state->rows) return false;
    for (png_uint_32 y = 0; y < h; ++y) state->rows[y] = state->pixels + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, state->rows);
    png_read_end(png, nullptr);
    state->width = w;
    state->height = h;
    return true;
}

// Rounds to nearest: c = 200 with a = 128 gives 25727 / 255 = 100, and a = 255 leaves c unchanged.
std::uint32_t premultiply(unsigned c, unsigned a) { return (c * a + 127) / 255; }

// Widened before shifting, so a high first byte does not overflow an int. The bytes 0, 0, 1, 44
// give 300.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The size in a PNG's header (the IHDR chunk, which must come first), within the limits
// the decoder accepts; false when the bytes do not start like a PNG.
bool readPngSize(const unsigned char* data, std::size_t size, CCoord& width, CCoord& height) {
    constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 8;  // signature, chunk length and type, width and height
    constexpr std::uint32_t kLimit = 32767;
    if (!data || size < kHeaderEnd || png_sig_cmp(data, 0, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    // The type ends at byte 16, so the width is at 16..19 and the height at 20..23.
    const std::uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    if (w == 0 || h == 0 || w > kLimit || h > kLimit) return false;
    width = static_cast<CCoord>(w);
    height = static_cast<CCoord>(h);
    return true;
}

constinit FailurePlace decodeFailed("CBitmap");

void reportUndecodable(std::size_t size) {
    decodeFailed.report("the image draws nothing", "an image of %zu bytes could not be decoded", size);
}

}  // namespace

CBitmap::CBitmap(const void* pngData, std::size_t size, Decoding decoding) {
    const auto* bytes = static_cast<const unsigned char*>(pngData);
    if (decoding == Decoding::OnFirstUse) {
        if (!readPngSize(bytes, size, width, height)) {
            reportUndecodable(size);
            return;
        }
        // Reached only with a readable header; otherwise no bytes are kept and the later decode
        // does nothing, without a second report.
        keptBytes = bytes;
        keptSize = size;
        return;
    }
    decode(bytes, size, width, height);
    decoded.store(true, std::memory_order_release);
    if (!surface) reportUndecodable(size);
}

// Threads arriving during the decode wait in call_once until it is finished.
void CBitmap::decodeKeptBytesOnce() const {
    std::call_once(keptBytesDecoded, [this] {
        if (keptBytes) {
            // The decoded size goes into locals because width and height were already given out;
            // they serve here as the size the image must have.
            CCoord w = 0, h = 0;
            decode(keptBytes, keptSize, w, h, width, height);
            if (!surface) reportUndecodable(keptSize);
        }
        // Stored last, and also after a failure, so a thread that sees true can read the surface
        // and row tables without entering call_once.
        decoded.store(true, std::memory_order_release);
    });
}

bool CBitmap::isDecoded() const { return decoded.load(std::memory_order_acquire); }

cairo_surface_t* CBitmap::getSurface() const {
    if (!isDecoded()) decodeKeptBytesOnce();
    return surface;
}

// Narrows the range top..bottom, bottom excluded. With rows 0, 1 and 4 of five empty, emptyBefore
// is 0, 1, 2, 2, 2, 3, and the range 0..5 becomes 2..4.
void CBitmap::trimEmptyRows(CCoord& top, CCoord& bottom) const {
    top = std::max<CCoord>(top, 0);
    bottom = std::min(bottom, height);
    // Must come before the tables are read, as this call may be what fills them.
    if (!getSurface()) {
        bottom = top;  // no pixels: nothing to draw
        return;
    }
    // The order test comes first to keep a top beyond the image from indexing past the table. Once
    // past this line some row has visible pixels, which is what stops the two loops below.
    if (top >= bottom || emptyBefore[bottom] - emptyBefore[top] == static_cast<std::uint32_t>(bottom - top)) {
        bottom = top;  // nothing but transparent rows
        return;
    }
    while (emptyBefore[top + 1] != emptyBefore[top]) ++top;
    while (emptyBefore[bottom] != emptyBefore[bottom - 1]) --bottom;
}

// An empty range counts as not opaque and does not trigger a decode.
bool CBitmap::rowsOpaque(CCoord top, CCoord bottom) const {
    top = std::max<CCoord>(top, 0);
    bottom = std::min(bottom, height);
    return top < bottom && getSurface() &&
           opaqueBefore[bottom] - opaqueBefore[top] == static_cast<std::uint32_t>(bottom - top);
}

CBitmap::~CBitmap() {
    if (surface) cairo_surface_destroy(surface);
}

// A wantWidth of 0 means that no size is expected. Both decoded sizes stay 0 unless a surface was
// made.
void CBitmap::decode(const unsigned char* data, std::size_t size, CCoord& decodedWidth, CCoord& decodedHeight,
                     CCoord wantWidth, CCoord wantHeight) const {
    decodedWidth = 0;
    decodedHeight = 0;
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!png) return;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return;
    }
    DecodeState state;
    state.source = PngSource{data, size, 0};
    bool ok = decodeRgba(png, info, &state);
    png_destroy_read_struct(&png, &info, nullptr);
    const bool sizeAsGiven =
        static_cast<CCoord>(state.width) == wantWidth && static_cast<CCoord>(state.height) == wantHeight;
    if (wantWidth != 0 && !sizeAsGiven) ok = false;  // the size given out before decoding must stay the size
    if (ok) {
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(state.width),
                                                            static_cast<int>(state.height));
        if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS && allocateRowTables(state.height)) {
            // Cairo requires a flush before its pixels are accessed directly and mark_dirty after
            // they are changed.
            cairo_surface_flush(image);
            unsigned char* out = cairo_image_surface_get_data(image);
            const int stride = cairo_image_surface_get_stride(image);
            for (png_uint_32 y = 0; y < state.height; ++y) {
                const png_bytep in = state.rows[y];
                bool empty = true, opaque = true;
                for (png_uint_32 x = 0; x < state.width; ++x) {
                    empty = empty && in[4 * x + 3] == 0;
                    opaque = opaque && in[4 * x + 3] == 255;
                }
                // Entry y + 1 counts the rows 0..y, so the count for a range is the difference of
                // two entries.
                emptyBefore[y + 1] = emptyBefore[y] + (empty ? 1 : 0);
                opaqueBefore[y + 1] = opaqueBefore[y] + (opaque ? 1 : 0);
                auto* line = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * stride);
                for (png_uint_32 x = 0; x < state.width; ++x) {
                    const unsigned r = in[4 * x], g = in[4 * x + 1], b = in[4 * x + 2], a = in[4 * x + 3];
                    // ARGB32 is one native-endian word with alpha on top: red 200 at alpha 128,
                    // without green or blue, becomes 0x80640000.
                    line[x] = a == 0 ? 0u
                                     : (static_cast<std::uint32_t>(a) << 24) | (premultiply(r, a) << 16) |
                                           (premultiply(g, a) << 8) | premultiply(b, a);
                }
            }
            cairo_surface_mark_dirty(image);
            surface = image;
            decodedWidth = static_cast<CCoord>(state.width);
            decodedHeight = static_cast<CCoord>(state.height);
        } else {
            cairo_surface_destroy(image);
        }
    }
    // Also runs after a failed decode; freeing a null pointer does nothing.
    std::free(state.rows);
    std::free(state.pixels);
}

bool CBitmap::allocateRowTables(std::uint32_t rows) const {
    // A first draw may decode, so running out of memory must not throw into the caller.
    try {
        // One entry more than there are rows, for the leading 0.
        emptyBefore.assign(rows + 1, 0);
        opaqueBefore.assign(rows + 1, 0);
        return true;
    } catch (const std::bad_alloc&) {
        // Empties both, so a failure in the second assign does not leave the first table behind.
        emptyBefore = {};
        opaqueBefore = {};
        return false;
    }
}

void CBitmap::draw(CDrawContext* context, const CRect& destRect, const CPoint& offset) {
    if (context) context->drawBitmap(this, destRect, offset);
}

// Needs no separate path, since transparency is already in the surface's alpha.
void CBitmap::drawTransparent(CDrawContext* context, const CRect& destRect, const CPoint& offset) {
    draw(context, destRect, offset);
}
