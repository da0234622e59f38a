// The parts of a window that changed and still have to be drawn or shown: a few separate
// rectangles, so that two small changes far apart cost two small areas, not the rectangle
// around both. Areas that overlap are joined; when there are more areas than it holds,
// they become one rectangle around all of them. Holds its areas in place (no allocation).
#pragma once

#include <array>

#include "gui/crect.h"

class DirtyRegion {
public:
    static constexpr int kMaxAreas = 16;

    void add(CRect area) {
        if (area.isEmpty()) return;
        // Joining two areas may make the result overlap a third, so look again after each.
        for (int i = 0; i < count;) {
            if (areas[i].rectOverlap(area)) {
                area.unite(areas[i]);
                areas[i] = areas[--count];
                i = 0;
            } else {
                ++i;
            }
        }
        if (count == kMaxAreas) {
            area.unite(bounds());
            count = 0;
        }
        areas[count++] = area;
    }
    void clear() { count = 0; }
    bool isEmpty() const { return count == 0; }
    int size() const { return count; }
    const CRect* begin() const { return areas.data(); }
    const CRect* end() const { return areas.data() + count; }
    // The rectangle around every area (empty when there is none).
    CRect bounds() const {
        CRect all;
        for (const CRect& r : *this) all.unite(r);
        return all;
    }

private:
    std::array<CRect, kMaxAreas> areas{};
    int count = 0;
};
