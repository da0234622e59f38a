// A pop-up menu: shows the text of its current entry and, on a click, pops up its
// entries through the window. An entry "-" is a separator and an entry beginning with
// "-T" a title (shown without the "-T"); neither can be chosen or made current. Entries
// added as plain are never read that way. The value is the index of the entry last
// chosen or made current, counting every entry.
#pragma once

#include <vector>

#include "gui/cparamdisplay.h"
#include "gui/popup_owner.h"
#include "gui/shared_text.h"

enum COptionMenuStyle : std::int32_t {
    kMultipleCheckStyle = 0x0001,  // independent check marks; choosing an entry toggles its mark
    kCheckStyle = 0x0400,          // a check mark on the current entry
    kNoFrame = 0x4000,             // no frame drawn around the closed menu
};

class COptionMenu : public CParamDisplay, public PopupOwner {
public:
    COptionMenu(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background = nullptr,
                CBitmap* bgWhenClick = nullptr, std::int32_t style = 0);
    COptionMenu(const COptionMenu& other);
    ~COptionMenu() override;

    // How an entry's text is read: by the separator and title forms above, or always as
    // an entry that can be chosen (for texts the user wrote, such as program names).
    enum class EntryForm : std::uint8_t { FromText, Plain };

    // Adds at the end (index -1) or before `index`; false if index is out of range.
    bool addEntry(const char* text, std::int32_t index = -1, EntryForm form = EntryForm::FromText);
    bool setEntry(std::int32_t index, const char* text, EntryForm form = EntryForm::FromText);
    bool removeEntry(std::int32_t index);
    void removeAllEntry();
    std::int32_t getNbEntries() const { return static_cast<std::int32_t>(entries.size()); }
    static constexpr std::size_t kEntrySize = 256;  // characters of an entry, with the NUL
    // Copies the entry's text (up to 255 characters) into text, which has room for
    // kEntrySize characters; false if no such entry.
    bool getEntry(std::int32_t index, char* text) const;
    bool isSeparator(std::int32_t index) const;
    bool isTitle(std::int32_t index) const;

    // countSeparator true: index counts every entry; false: only the entries that can be
    // chosen. Refuses separators, titles and indices out of range.
    bool setCurrent(std::int32_t index, bool countSeparator = true);
    // The current entry (-1 if none), counted as setCurrent counts; its text into text.
    std::int32_t getCurrent(char* text = nullptr, bool countSeparator = true) const;

    bool checkEntry(std::int32_t index, bool checked);
    bool checkEntryAlone(std::int32_t index);
    bool isCheckEntry(std::int32_t index) const;

    // The pop-up list's answer: makes the entry current (toggling its mark with
    // independent marks) and tells the listener. Ignores entries that cannot be chosen.
    void popupChosen(std::int32_t index) override;
    CView* popupView() override { return this; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override { return new COptionMenu(*this); }

protected:
    // Entries are added and removed on the window's thread only; their texts and marks
    // may be changed from any thread.
    struct Entry {
        SharedText<kEntrySize> text;
        Relaxed<bool> plain = false;    // never a separator or a title, whatever the text
        Relaxed<bool> checked = false;  // set by the editor's notifications on any thread
    };
    bool selectable(std::int32_t index) const;

    std::vector<Entry> entries;
    Relaxed<std::int32_t> currentIndex = -1;
    CBitmap* bgWhenClick;
};
