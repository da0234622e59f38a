// One fixed line of text in the kit's very small font and the display's font colour,
// drawn over whatever lies beneath; the display's value, background and other text
// settings are not used.
#pragma once

#include "gui/cparamdisplay.h"

class CLabel : public CParamDisplay {
public:
    CLabel(const CRect& size, const char* text);
    CLabel(const CLabel&) = default;
    ~CLabel() override = default;

    void draw(CDrawContext* context) override;

    const char* getText() const { return text; }

protected:
    char text[257];
};
