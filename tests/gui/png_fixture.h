// Small PNG files made in memory for the kit's tests, and pixel access.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

struct Rgb {
    std::uint8_t r, g, b;
};

// A palette image: one index per pixel, row by row; trns gives the alpha of the first
// entries (the rest are opaque).
std::vector<unsigned char> makePalettePng(int width, int height, const std::vector<Rgb>& palette,
                                          const std::vector<std::uint8_t>& trns,
                                          const std::vector<std::uint8_t>& indices);
// An 8-bit RGBA image: four bytes per pixel, row by row.
std::vector<unsigned char> makeRgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba);
// The PNG file of a cairo image surface (drawn with cairo by the caller).
std::vector<unsigned char> encodeSurfacePng(cairo_surface_t* surface);
// An opaque image of one colour.
std::vector<unsigned char> makeSolidPng(int width, int height, Rgb colour);

// The premultiplied ARGB word of a pixel of an ARGB32 image.
std::uint32_t pixelAt(cairo_surface_t* image, int x, int y);
constexpr std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}
