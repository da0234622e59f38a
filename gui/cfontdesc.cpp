#include "gui/cfontdesc.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "resources/embedded.h"

namespace {

CFontDesc systemFont("Arial", 12);
CFontDesc veryBig("Arial", 18);
CFontDesc big("Arial", 14);
CFontDesc normal("Arial", 12);
CFontDesc small("Arial", 11);
CFontDesc smaller("Arial", 10);
CFontDesc verySmall("Arial", 9);

cairo_font_face_t* loadSansFace() {
    EmbeddedData data = embeddedSansFace();
    if (!data.bytes || data.size == 0) return nullptr;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, data.bytes, static_cast<FT_Long>(data.size), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return nullptr;
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    // The face and the library stay for the life of the process, like the bytes they read.
    return cairoFace;
}

}  // namespace

CFontRef const kSystemFont = &systemFont;
CFontRef const kNormalFontVeryBig = &veryBig;
CFontRef const kNormalFontBig = &big;
CFontRef const kNormalFont = &normal;
CFontRef const kNormalFontSmall = &small;
CFontRef const kNormalFontSmaller = &smaller;
CFontRef const kNormalFontVerySmall = &verySmall;

cairo_font_face_t* CFontDesc::sansFace() {
    static cairo_font_face_t* const face = loadSansFace();
    return face;
}
