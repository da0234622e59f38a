// The sans face the kit draws text with, handed in as TrueType bytes by the kit's user,
// rendered glyph by glyph with FreeType and composited with cairo as masks. The face, its glyph cache and FreeType
// itself live while something holds a SansFaceUse (every frame does, and a drawing context while it draws text); the
// last holder frees them all, so nothing of them outlives the library when a host unloads it. cairo's own font
// machinery is not used, because its caches would keep the face (and the library's bytes it reads) beyond that point.
#pragma once

#include <cairo.h>

#include <cstddef>

// The TrueType bytes of the face. They are not copied and must stay valid while a frame
// or a drawing context exists (bytes built into the library do). Frames opened after the
// call use them; until a face is given, text draws nothing.
void setSansFaceData(const unsigned char* bytes, std::size_t size);

class SansFaceUse {
public:
    SansFaceUse();
    ~SansFaceUse();
    SansFaceUse(const SansFaceUse&) = delete;
    SansFaceUse& operator=(const SansFaceUse&) = delete;

    // False when the face could not be loaded; the text operations then do nothing.
    bool available() const;
    // Ascent and descent in pixels of a face drawn at `size` pixels to the em.
    void lineMetrics(double size, double& ascent, double& descent) const;
    // The pen advance of one line of 8-bit (Latin-1) text.
    double advance(const char* text, double size) const;
    // Draws the text with the context's current source, the pen starting at x on the
    // baseline; control characters show as spaces.
    void draw(cairo_t* cr, const char* text, double x, double baseline, double size) const;
};
