/*
 * Draws and measures text with one FreeType face shared by the whole process. The first
 * SansFaceUse loads the face from the bytes given to setSansFaceData(), and the last one to go
 * releases it with all cached glyphs, so the bytes must be set before the first use. Each glyph is
 * rendered once per size into a cairo mask and reused after that. The public methods take the
 * lock; the helpers above them rely on it being held already.
 */
#include "gui/sans_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <map>
#include <mutex>

namespace {

struct Glyph {
    cairo_surface_t* mask = nullptr;  // A8 coverage, null for blank glyphs
    int left = 0;                     // from the pen to the mask's left edge
    int top = 0;                      // from the baseline up to the mask's top edge
    double advance = 0.0;
    bool loaded = false;
};

// One slot for each byte value, filled on first use by glyph().
struct SizeCache {
    double ascent = 0.0;
    double descent = 0.0;
    std::array<Glyph, 256> glyphs;
};

// Shared by every frame of the process; editors of several instances may draw on
// different host threads, so all of it is used under the lock (never on the audio thread).
struct FaceState {
    std::mutex lock;
    int users = 0;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    const unsigned char* bytes = nullptr;  // the face's file, handed in
    std::size_t size = 0;
    // Inserting into a std::map leaves references to other entries valid, so a SizeCache& survives
    // the arrival of a new size.
    std::map<int, SizeCache> sizes;  // by size in 1/64 pixel
};

FaceState& state() {
    static FaceState shared;
    return shared;
}

// On any failure face stays null, which the public methods check. The user count rises regardless,
// so loading is tried again only after it has fallen back to zero.
void load(FaceState& s) {
    if (s.bytes == nullptr || s.size == 0) return;
    if (FT_Init_FreeType(&s.library) != 0) {
        s.library = nullptr;
        return;
    }
    if (FT_New_Memory_Face(s.library, s.bytes, static_cast<FT_Long>(s.size), 0, &s.face) != 0) {
        s.face = nullptr;
        // Without a face the library is of no use; releasing it keeps both pointers set or both
        // null.
        FT_Done_FreeType(s.library);
        s.library = nullptr;
    }
}

void unload(FaceState& s) {
    for (auto& [size, cache] : s.sizes) {
        for (Glyph& g : cache.glyphs) {
            if (g.mask != nullptr) cairo_surface_destroy(g.mask);
        }
    }
    // The masks are gone, so their entries must go too, or a later load would find dangling
    // pointers marked as loaded.
    s.sizes.clear();
    // The face belongs to the library and has to be released before it.
    if (s.face != nullptr) FT_Done_Face(s.face);
    if (s.library != nullptr) FT_Done_FreeType(s.library);
    s.face = nullptr;
    s.library = nullptr;
}

SizeCache& sizeCache(FaceState& s, double size) {
    // Sizes that round to the same 64th share an entry: 12.5 and 12.503 both give 800.
    const int key = static_cast<int>(std::lround(size * 64.0));
    auto found = s.sizes.find(key);
    if (found != s.sizes.end()) return found->second;
    SizeCache& cache = s.sizes[key];
    // At 72 dpi a point equals a pixel, so the key is the pixel size in FreeType's 1/64 units. If
    // the call fails, the metrics stay 0.
    if (FT_Set_Char_Size(s.face, 0, key, 72, 72) == 0) {
        cache.ascent = s.face->size->metrics.ascender / 64.0;
        // FreeType gives the descender as negative below the baseline; -192 becomes a descent of
        // 3.0.
        cache.descent = -s.face->size->metrics.descender / 64.0;
    }
    return cache;
}

// Takes each byte as one character code, so a multi-byte UTF-8 sequence yields several glyphs.
// Control codes share the slot of the space.
const Glyph& glyph(FaceState& s, SizeCache& cache, double size, unsigned char code) {
    if (code < 32) code = ' ';
    Glyph& g = cache.glyphs[code];
    if (g.loaded) return g;
    // Set before the work starts, so a glyph that fails is remembered as blank and not tried on
    // every draw.
    g.loaded = true;
    // The face has a single active size, and another cache may have changed it since this one was
    // made.
    if (FT_Set_Char_Size(s.face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0)), 72, 72) != 0) return g;
    if (FT_Load_Char(s.face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return g;
    const FT_GlyphSlot slot = s.face->glyph;
    g.advance = slot->advance.x / 64.0;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A space ends here without a mask, but its advance is already stored and still moves the pen.
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    cairo_surface_t* mask =
        cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return g;
    }
    // Cairo requires a flush before its pixels are written directly and a mark_dirty afterwards,
    // or it may work from stale contents.
    cairo_surface_flush(mask);
    unsigned char* pixels = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // Copied row by row because the two row lengths can differ: cairo pads a mask 5 pixels
        // wide to a stride of 8.
        const unsigned char* from = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        for (unsigned col = 0; col < bitmap.width; ++col) pixels[row * stride + col] = from[col];
    }
    cairo_surface_mark_dirty(mask);
    g.mask = mask;
    return g;
}

}  // namespace

// Keeps only the pointer, and FreeType reads from that memory while the face is open, so the
// caller must keep it alive. New bytes given while the face is in use wait for the next load.
void setSansFaceData(const unsigned char* bytes, std::size_t size) {
    FaceState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.bytes = bytes;
    s.size = size;
}

SansFaceUse::SansFaceUse() {
    FaceState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.users++ == 0) load(s);
}

SansFaceUse::~SansFaceUse() {
    FaceState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (--s.users == 0) unload(s);
}

bool SansFaceUse::available() const {
    FaceState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.face != nullptr;
}

void SansFaceUse::lineMetrics(double size, double& ascent, double& descent) const {
    FaceState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    ascent = descent = 0.0;
    if (s.face == nullptr) return;
    const SizeCache& cache = sizeCache(s, size);
    ascent = cache.ascent;
    descent = cache.descent;
}

// Rounds every advance just as draw() does, so the measured width matches the drawn one. Three
// glyphs of 6.4 give 18, not 19.
double SansFaceUse::advance(const char* text, double size) const {
    FaceState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.face == nullptr || text == nullptr) return 0.0;
    SizeCache& cache = sizeCache(s, size);
    double width = 0.0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        width += std::round(glyph(s, cache, size, *p).advance);
    return width;
}

void SansFaceUse::draw(cairo_t* cr, const char* text, double x, double baseline, double size) const {
    FaceState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.face == nullptr || text == nullptr) return;
    SizeCache& cache = sizeCache(s, size);
    // Whole-pixel positions keep the masks on the pixel grid, provided the context's transform
    // does not shift them off it.
    double pen = std::round(x);
    const double base = std::round(baseline);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const Glyph& g = glyph(s, cache, size, *p);
        // Paints the context's current source through the mask, so the caller chooses the colour.
        // With the baseline at 20 and a top of 9, the mask starts at y = 11.
        if (g.mask != nullptr) cairo_mask_surface(cr, g.mask, pen + g.left, base - g.top);
        pen += std::round(g.advance);
    }
}
