// A font: a face name, a pixel size (the em height) and a style. Every face is drawn
// with the sans face built into the library, so text looks the same on every machine.
#pragma once

#include <cstdint>
#include <string>

#include "gui/crect.h"

enum CTxtFace : std::int32_t {
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
};

class CFontDesc {
public:
    CFontDesc(const char* name = "Arial", CCoord size = 12, std::int32_t style = kNormalFace)
        : name(name ? name : ""), size(size), style(style) {}

    const std::string& getName() const { return name; }
    CCoord getSize() const { return size; }
    std::int32_t getStyle() const { return style; }
    void setSize(CCoord newSize) { size = newSize; }
    void setStyle(std::int32_t newStyle) { style = newStyle; }

private:
    std::string name;
    CCoord size;
    std::int32_t style;
};

using CFontRef = CFontDesc*;

// The kit's shared fonts, all Arial (drawn with the built-in sans face).
extern CFontRef const kSystemFont;           // 12
extern CFontRef const kNormalFontVeryBig;    // 18
extern CFontRef const kNormalFontBig;        // 14
extern CFontRef const kNormalFont;           // 12
extern CFontRef const kNormalFontSmall;      // 11
extern CFontRef const kNormalFontSmaller;    // 10
extern CFontRef const kNormalFontVerySmall;  // 9
