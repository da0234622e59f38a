/*
 * Copies parts of a cairo ARGB32 image into an X window without converting pixels. That works only
 * on a visual with the same colour layout, so the window should use the one findImageVisual()
 * picks before putImageArea() draws to it.
 */
#include "gui/x11/x11_image.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstring>

namespace qv::x11 {
namespace {

// An XImage header over the cairo pixels: XPutImage reads them where they lie.
bool wrapImage(XImage& image, cairo_surface_t* surface) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return false;
    // Pending cairo drawing must be in memory before Xlib reads it.
    cairo_surface_flush(surface);
    std::memset(&image, 0, sizeof image);
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(cairo_image_surface_get_data(surface));
    image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    // 24 bits of colour in 32-bit pixels: the alpha byte is carried along but belongs to no colour
    // mask.
    image.depth = 24;
    image.bytes_per_line = cairo_image_surface_get_stride(surface);
    image.bits_per_pixel = 32;
    image.red_mask = 0xff0000;
    image.green_mask = 0x00ff00;
    image.blue_mask = 0x0000ff;
    // XInitImage checks the fields and fills in the image's function pointers, so it comes after
    // they are set.
    return image.data != nullptr && XInitImage(&image) != 0;
}

}  // namespace

bool findImageVisual(Display* display, int screen, Visual*& visual) {
    XVisualInfo info;
    if (!XMatchVisualInfo(display, screen, 24, TrueColor, &info)) return false;
    // Another channel order, such as blue in the high byte, would show swapped colours.
    if (info.red_mask != 0xff0000 || info.green_mask != 0x00ff00 || info.blue_mask != 0x0000ff) return false;
    visual = info.visual;
    return true;
}

void putImageArea(Display* display, Window window, GC gc, cairo_surface_t* surface, CRect area) {
    // Lives on the stack and only borrows the pixels, which stay the surface's, so XDestroyImage
    // must not be called on it.
    XImage image;
    if (!wrapImage(image, surface)) return;
    // Keeps XPutImage from reading outside the pixel buffer.
    area.bound(CRect(0, 0, image.width, image.height));
    if (area.isEmpty()) return;
    XPutImage(display, window, gc, &image, area.left, area.top, area.left, area.top,
              static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()));
}

}  // namespace qv::x11
