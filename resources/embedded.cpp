/*
 * Hands out the built-in images and the text face straight from bytes linked into the program. A
 * pair of begin and end symbols bounds each resource; a table turns the 27 image pairs into spans
 * looked up by id, and the face uses its own pair directly. Nothing is copied or allocated, so the
 * caller must not free the result.
 */
#include "resources/embedded.h"

#include <cstring>
#include <iterator>

extern "C" {
// Declared as arrays so that the bare name is the address; the end symbol lies one past the last
// byte.
#define QV_DECLARE_PNG(n) extern const unsigned char qv_png_##n##_begin[], qv_png_##n##_end[];
QV_DECLARE_PNG(1)
QV_DECLARE_PNG(2) QV_DECLARE_PNG(3) QV_DECLARE_PNG(4) QV_DECLARE_PNG(5) QV_DECLARE_PNG(6) QV_DECLARE_PNG(7)
    QV_DECLARE_PNG(8) QV_DECLARE_PNG(9) QV_DECLARE_PNG(10) QV_DECLARE_PNG(11) QV_DECLARE_PNG(12) QV_DECLARE_PNG(13)
        QV_DECLARE_PNG(14) QV_DECLARE_PNG(15) QV_DECLARE_PNG(16) QV_DECLARE_PNG(17) QV_DECLARE_PNG(18)
            QV_DECLARE_PNG(19) QV_DECLARE_PNG(20) QV_DECLARE_PNG(21) QV_DECLARE_PNG(22) QV_DECLARE_PNG(23)
                QV_DECLARE_PNG(24) QV_DECLARE_PNG(25) QV_DECLARE_PNG(26) QV_DECLARE_PNG(27)
#undef QV_DECLARE_PNG
                    extern const unsigned char qv_font_begin[],
    qv_font_end[];
}

namespace {

struct Span {
    const unsigned char* begin;
    const unsigned char* end;
};

#define QV_SPAN(n) \
    { qv_png_##n##_begin, qv_png_##n##_end }
const Span kPngSpans[27] = {
    QV_SPAN(1),  QV_SPAN(2),  QV_SPAN(3),  QV_SPAN(4),  QV_SPAN(5),  QV_SPAN(6),  QV_SPAN(7),  QV_SPAN(8),  QV_SPAN(9),
    QV_SPAN(10), QV_SPAN(11), QV_SPAN(12), QV_SPAN(13), QV_SPAN(14), QV_SPAN(15), QV_SPAN(16), QV_SPAN(17), QV_SPAN(18),
    QV_SPAN(19), QV_SPAN(20), QV_SPAN(21), QV_SPAN(22), QV_SPAN(23), QV_SPAN(24), QV_SPAN(25), QV_SPAN(26), QV_SPAN(27),
};
#undef QV_SPAN

}  // namespace

EmbeddedData findEmbeddedResource(int id, const char* type) {
    if (type == nullptr || std::strcmp(type, "PNG") != 0 || id < 1 || id > static_cast<int>(std::size(kPngSpans)))
        return {};
    // Ids start at 1 and the table at 0, so id 27 reads entry 26.
    const Span& span = kPngSpans[id - 1];
    return {span.begin, static_cast<std::size_t>(span.end - span.begin)};
}

EmbeddedData embeddedSansFace() { return {qv_font_begin, static_cast<std::size_t>(qv_font_end - qv_font_begin)}; }
