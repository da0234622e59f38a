/*
 * Runs one pop-up list from its measurement to the user's choice. Opening lays out the rows, fits
 * the list on the screen, creates the image and window, paints and then grabs input. Events
 * afterwards either move the highlight and repaint, or finish the list. The row tops computed by
 * the layout serve both drawing and hit testing, so the two agree. A finished list is only
 * unmapped; its owner reads the choice and then destroys it.
 */
#include "gui/x11/x11_popup.h"

#include <X11/keysym.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "gui/cdrawcontext.h"
#include "gui/x11/x11_image.h"

namespace qv::x11 {
namespace {

constexpr CCoord kEntryHeight = 14;
constexpr CCoord kSeparatorHeight = 7;
constexpr CCoord kBorder = 1;
constexpr CCoord kCheckWidth = 14;  // room for the check mark left of the text
constexpr CCoord kRightPad = 8;
constexpr CColor kListColour{240, 240, 240, 255};
constexpr CColor kEdgeColour{90, 90, 90, 255};
constexpr CColor kSeparatorColour{150, 150, 150, 255};
constexpr CColor kHighlightColour{51, 102, 204, 255};
constexpr CColor kTextColour{0, 0, 0, 255};
constexpr CColor kHighlightTextColour{255, 255, 255, 255};
constexpr CColor kTitleColour{128, 128, 128, 255};

// The menus' own face: the kit's very small normal font.
const CFontDesc* listFont() { return kNormalFontVerySmall; }

// Measuring needs a context but draws nothing, so one pixel is enough. The list's own image cannot
// serve, because its size depends on these widths. The inner block ends the context before the
// surface is released.
CCoord textWidth(const std::string& text) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    CCoord width = 0;
    {
        CDrawContext context(scratch);
        context.setFont(listFont());
        width = context.getStringWidth(text.c_str());
    }
    cairo_surface_destroy(scratch);
    return width;
}

// The stroke's points run from 3.5 to 11 pixels right of the row's left edge, inside the 14 of
// kCheckWidth.
void drawCheckMark(CDrawContext& context, const CRect& row, const CColor& colour) {
    cairo_t* cr = context.getCairo();
    const double cy = row.top + row.height() / 2.0;
    cairo_set_source_rgba(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, 1.0);
    cairo_move_to(cr, row.left + 3.5, cy);
    cairo_line_to(cr, row.left + 6, cy + 3);
    cairo_line_to(cr, row.left + 11, cy - 4);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

}  // namespace

std::unique_ptr<X11Popup> X11Popup::open(Display* display, Visual* visual, Colormap colormap, CPoint at,
                                         const PopupRequest& request) {
    // The constructor is private, so std::make_unique could not call it. From here on, an early
    // return lets the destructor free whatever exists.
    std::unique_ptr<X11Popup> popup(new X11Popup(display, request));
    popup->layout();
    // The list is at least as wide as the control it drops from.
    popup->width_ = std::max(popup->width_, request.anchor.width());

    const int screen = DefaultScreen(display);
    const CCoord screenWidth = DisplayWidth(display, screen);
    const CCoord screenHeight = DisplayHeight(display, screen);
    // The outer max wins when the list is larger than the screen, keeping its top-left corner
    // visible. With a screen height of 1000 and y at 900, a list 300 high moves to 700, and one
    // 1200 high goes to 0.
    at.x = std::max(0, std::min(at.x, screenWidth - popup->width_));
    at.y = std::max(0, std::min(at.y, screenHeight - popup->height_));

    popup->surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, popup->width_, popup->height_);
    // On failure cairo returns an error surface, not null, so the status has to be asked for.
    if (cairo_surface_status(popup->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;

    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;  // no window manager frame, placed where we say
    attributes.save_under = True;
    attributes.background_pixmap = None;
    // Border and colormap are set explicitly because the visual may differ from the root's;
    // inheriting them could then fail with BadMatch.
    attributes.border_pixel = 0;
    attributes.colormap = colormap;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
    popup->window_ = XCreateWindow(
        display, RootWindow(display, screen), at.x, at.y, static_cast<unsigned>(popup->width_),
        static_cast<unsigned>(popup->height_), 0, 24, InputOutput, visual,
        CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    popup->gc_ = XCreateGC(display, popup->window_, 0, nullptr);
    // Mapping comes before the grab, since X refuses to grab for a window that is not viewable.
    XMapRaised(display, popup->window_);
    popup->paint();
    popup->grab(CurrentTime);
    return popup;
}

X11Popup::X11Popup(Display* display, const PopupRequest& request)
    : display_(display), entries_(request.entries), highlighted_(request.current) {
    // A current entry that is out of range, a separator or a title starts the list with no
    // highlight.
    if (!choosable(highlighted_)) highlighted_ = -1;
}

// Each resource is tested first because open can give up before the window exists, and finish may
// already have released the grabs.
X11Popup::~X11Popup() {
    if (pointerGrabbed_) XUngrabPointer(display_, CurrentTime);
    if (keyboardGrabbed_) XUngrabKeyboard(display_, CurrentTime);
    if (gc_ != nullptr) XFreeGC(display_, gc_);
    if (window_ != None) XDestroyWindow(display_, window_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    XFlush(display_);
}

// An entry, a separator and an entry give tops 1, 15, 22 and 36, and a height of 37.
void X11Popup::layout() {
    tops_.clear();
    CCoord y = kBorder;
    CCoord widest = 0;
    for (const PopupEntry& entry : entries_) {
        tops_.push_back(y);
        y += entry.separator ? kSeparatorHeight : kEntryHeight;
        if (!entry.separator) widest = std::max(widest, textWidth(entry.text));
    }
    // This extra value lets entryRect read tops_[index + 1] for the last entry too.
    tops_.push_back(y);
    // With no entries y is still 1, and the minimum of 3 leaves one row of pixels between the
    // borders.
    height_ = std::max<CCoord>(y + kBorder, 2 * kBorder + 1);
    width_ = kBorder + kCheckWidth + widest + kRightPad + kBorder;
}

CRect X11Popup::entryRect(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return CRect();
    return CRect(kBorder, tops_[index], width_ - kBorder, tops_[index + 1]);
}

// The range check lets callers pass -1, meaning no entry, without testing first.
bool X11Popup::choosable(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return false;
    return !entries_[index].separator && !entries_[index].title;
}

// Separators and titles are returned as well, so callers must still ask choosable. The border and
// points outside give -1.
std::int32_t X11Popup::entryAt(CPoint where) const {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(entries_.size()); ++i)
        if (entryRect(i).pointInside(where)) return i;
    return -1;
}

// Steps to the next entry that can be chosen, wrapping at both ends. The loop makes at most one
// try per entry, so a list of only separators and titles keeps its state, and an empty one never
// reaches the modulo.
void X11Popup::moveHighlight(int step) {
    const auto count = static_cast<std::int32_t>(entries_.size());
    std::int32_t index = highlighted_;
    for (std::int32_t tries = 0; tries < count; ++tries) {
        // Without a highlight, down starts at the first entry and up at the last. Adding count
        // keeps the remainder from going negative: from 0 with step -1 and 4 entries, (0 - 1 + 4)
        // % 4 is 3.
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (choosable(index)) {
            highlighted_ = index;
            paint();
            return;
        }
    }
}

// Input is released at once, but the object lives on until X11Window's idle step collects choice_.
// Clearing the flags keeps the destructor from ungrabbing again.
void X11Popup::finish(std::int32_t choice) {
    finished_ = true;
    choice_ = choice;
    if (pointerGrabbed_) XUngrabPointer(display_, CurrentTime);
    if (keyboardGrabbed_) XUngrabKeyboard(display_, CurrentTime);
    pointerGrabbed_ = keyboardGrabbed_ = false;
    XUnmapWindow(display_, window_);
}

void X11Popup::grab(Time time) {
    if (!pointerGrabbed_) {
        // The False argument (owner_events) has pointer events reported relative to this window
        // even when they happen elsewhere, which is how handle sees a press outside the list.
        pointerGrabbed_ =
            XGrabPointer(display_, window_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                         GrabModeAsync, GrabModeAsync, None, None, time) == GrabSuccess;
    }
    if (!keyboardGrabbed_) {
        keyboardGrabbed_ = XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, time) == GrabSuccess;
    }
}

void X11Popup::retryGrab() {
    // The finished_ test matters because finish clears both flags, which would otherwise look like
    // grabs still to be taken.
    if (!finished_ && (!pointerGrabbed_ || !keyboardGrabbed_)) grab(CurrentTime);
}

void X11Popup::handle(XEvent& event) {
    if (finished_) return;
    switch (event.type) {
        case Expose:
            // A count of 0 marks the last Expose of a series; paint redraws the whole list, so
            // once is enough.
            if (event.xexpose.count == 0) paint();
            break;
        case MotionNotify: {
            armed_ = true;
            const std::int32_t over = entryAt(CPoint(event.xmotion.x, event.xmotion.y));
            const std::int32_t next = choosable(over) ? over : -1;
            // Over a separator or title, next is -1 but over is not, so the old highlight stays.
            // It is cleared only when the pointer is on no entry at all.
            if (next != highlighted_ && (next >= 0 || over < 0)) {
                highlighted_ = next;
                paint();
            }
            break;
        }
        case ButtonPress: {
            const CPoint where(event.xbutton.x, event.xbutton.y);
            if (!CRect(0, 0, width_, height_).pointInside(where)) {
                finish(-1);  // a click outside closes the list without a choice
                break;
            }
            armed_ = true;
            break;
        }
        case ButtonRelease: {
            // The release of the press that opened the list, before the pointer moved,
            // keeps it open; after that a release on an entry chooses it.
            if (!armed_) break;
            const std::int32_t over = entryAt(CPoint(event.xbutton.x, event.xbutton.y));
            // A release on a separator, on a title or outside the entries leaves the list open.
            if (choosable(over)) finish(over);
            break;
        }
        case KeyPress: {
            char text[8];
            KeySym sym = NoSymbol;
            XLookupString(&event.xkey, text, sizeof text, &sym, nullptr);
            // Return does nothing while no entry is highlighted.
            if (sym == XK_Escape)
                finish(-1);
            else if (sym == XK_Up || sym == XK_KP_Up)
                moveHighlight(-1);
            else if (sym == XK_Down || sym == XK_KP_Down)
                moveHighlight(1);
            else if ((sym == XK_Return || sym == XK_KP_Enter) && choosable(highlighted_))
                finish(highlighted_);
            break;
        }
        default: break;
    }
}

void X11Popup::paint() {
    {
        // The block ends the context before putImageArea reads the image's pixels.
        CDrawContext context(surface_);
        context.setFont(listFont());
        context.setFillColor(kEdgeColour);
        // The edge colour fills everything first; the inset fill below leaves it showing as a
        // border.
        context.fillRect(CRect(0, 0, width_, height_));
        context.setFillColor(kListColour);
        context.fillRect(CRect(kBorder, kBorder, width_ - kBorder, height_ - kBorder));

        for (std::int32_t i = 0; i < static_cast<std::int32_t>(entries_.size()); ++i) {
            const PopupEntry& entry = entries_[i];
            const CRect row = entryRect(i);
            if (entry.separator) {
                // A separator from 15 to 22 gets its line at 15 + 7 / 2 = 18.
                const CCoord y = row.top + row.height() / 2;
                context.setFrameColor(kSeparatorColour);
                context.drawLine(CPoint(row.left + 2, y), CPoint(row.right - 2, y));
                continue;
            }
            const bool lit = i == highlighted_;
            if (lit) {
                context.setFillColor(kHighlightColour);
                context.fillRect(row);
            }
            const CColor colour = entry.title ? kTitleColour : lit ? kHighlightTextColour : kTextColour;
            if (entry.checked) drawCheckMark(context, row, colour);
            context.setFontColor(colour);
            CRect textArea = row;
            // Unchecked entries are indented too, so all texts line up.
            textArea.left += kCheckWidth;
            context.drawString(entry.text.c_str(), textArea, kLeftText);
        }
    }
    putImageArea(display_, window_, gc_, surface_, CRect(0, 0, width_, height_));
}

}  // namespace qv::x11
