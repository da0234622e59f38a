/*
 * Keeps a list of entries with check marks and an index of the current one, which insertions and
 * removals shift so that it stays on the same entry. A click copies the list into a request for
 * the frame's pop-up, and the choice comes back through popupChosen, which edits the value and
 * tells the listener. Separators and titles are recognised from the text each time they are asked
 * about, so a changed text changes the entry's kind at once.
 */
#include "gui/coptionmenu.h"

#include <cstring>

#include "gui/cbitmap.h"
#include "gui/cframe.h"

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background,
                         CBitmap* bgWhenClick, std::int32_t style)
    : CParamDisplay(size, background, style), bgWhenClick(bgWhenClick) {
    // The base constructor takes neither listener nor tag and passes null and 0 on, so both are
    // set here.
    this->listener = listener;
    this->tag = tag;
    if (bgWhenClick) bgWhenClick->remember();
}

COptionMenu::COptionMenu(const COptionMenu& other)
    : CParamDisplay(other), entries(other.entries), currentIndex(other.currentIndex), bgWhenClick(other.bgWhenClick) {
    // The initializer copied only the pointer; this copy needs its own reference because its
    // destructor drops one.
    if (bgWhenClick) bgWhenClick->remember();
}

COptionMenu::~COptionMenu() {
    if (bgWhenClick) bgWhenClick->forget();
}

bool COptionMenu::addEntry(const char* text, std::int32_t index, EntryForm form) {
    Entry entry;
    entry.text.set(text);
    entry.plain = form == EntryForm::Plain;
    // Any negative index appends, as does one equal to the count: with 3 entries, -1 and 3 append,
    // 4 is refused, and 0 to 2 insert.
    if (index < 0 || index >= getNbEntries()) {
        if (index >= 0 && index != getNbEntries()) return false;
        entries.push_back(std::move(entry));
    } else {
        entries.insert(entries.begin() + index, std::move(entry));
        // The current entry moved down one place: with 2 current, inserting at 1 makes it 3.
        if (currentIndex >= index) currentIndex += 1;
    }
    return true;
}

bool COptionMenu::setEntry(std::int32_t index, const char* text, EntryForm form) {
    if (index < 0 || index >= getNbEntries()) return false;
    Entry& entry = entries[static_cast<std::size_t>(index)];
    entry.plain = form == EntryForm::Plain;
    entry.text.set(text);
    // An entry that became a separator or title can no longer be current.
    if (index == currentIndex && !selectable(index)) currentIndex = -1;
    setDirty(true);
    return true;
}

bool COptionMenu::removeEntry(std::int32_t index) {
    if (index < 0 || index >= getNbEntries()) return false;
    entries.erase(entries.begin() + index);
    // Removing the current entry leaves none current; removing an earlier one shifts the index, so
    // 3 becomes 2 when entry 1 goes.
    if (currentIndex == index)
        currentIndex = -1;
    else if (currentIndex > index)
        currentIndex -= 1;
    return true;
}

void COptionMenu::removeAllEntry() {
    entries.clear();
    currentIndex = -1;
}

bool COptionMenu::getEntry(std::int32_t index, char* text) const {
    if (index < 0 || index >= getNbEntries()) return false;
    if (text) entries[static_cast<std::size_t>(index)].text.copyTo(text);
    return true;
}

bool COptionMenu::isSeparator(std::int32_t index) const {
    char t[kEntrySize];
    // getEntry comes first because it does the range check that the indexing after it relies on.
    return getEntry(index, t) && !entries[static_cast<std::size_t>(index)].plain && std::strcmp(t, "-") == 0;
}

bool COptionMenu::isTitle(std::int32_t index) const {
    char t[kEntrySize];
    return getEntry(index, t) && !entries[static_cast<std::size_t>(index)].plain && std::strncmp(t, "-T", 2) == 0;
}

bool COptionMenu::selectable(std::int32_t index) const {
    return index >= 0 && index < getNbEntries() && !isSeparator(index) && !isTitle(index);
}

bool COptionMenu::setCurrent(std::int32_t index, bool countSeparator) {
    if (!countSeparator) {
        // The index-th entry that can be chosen.
        std::int32_t seen = -1;
        std::int32_t found = -1;
        // For "-TBank", "A", "-", "B", index 1 skips the title and separator and finds entry 3. A
        // negative or too large index matches nothing, leaving -1, which is refused below.
        for (std::int32_t i = 0; i < getNbEntries() && found < 0; ++i)
            if (selectable(i) && ++seen == index) found = i;
        index = found;
    }
    if (!selectable(index)) return false;
    currentIndex = index;
    value = static_cast<float>(index);
    // With independent marks the other entries must keep theirs, so the single mark follows the
    // current entry only without that style.
    if ((style & kCheckStyle) && !(style & kMultipleCheckStyle)) checkEntryAlone(index);
    setDirty(true);
    return true;
}

std::int32_t COptionMenu::getCurrent(char* text, bool countSeparator) const {
    if (text) {
        text[0] = 0;
        if (currentIndex >= 0) getEntry(currentIndex, text);
    }
    if (currentIndex < 0 || countSeparator) return currentIndex;
    std::int32_t counted = 0;
    // The reverse of setCurrent's search: with entry 3 current in "-TBank", "A", "-", "B", only
    // "A" precedes it, so the answer is 1.
    for (std::int32_t i = 0; i < currentIndex; ++i)
        if (selectable(i)) ++counted;
    return counted;
}

bool COptionMenu::checkEntry(std::int32_t index, bool checked) {
    if (index < 0 || index >= getNbEntries()) return false;
    entries[static_cast<std::size_t>(index)].checked = checked;
    return true;
}

bool COptionMenu::checkEntryAlone(std::int32_t index) {
    if (index < 0 || index >= getNbEntries()) return false;
    for (std::int32_t i = 0; i < getNbEntries(); ++i) entries[static_cast<std::size_t>(i)].checked = i == index;
    return true;
}

bool COptionMenu::isCheckEntry(std::int32_t index) const {
    if (index < 0 || index >= getNbEntries()) return false;
    return entries[static_cast<std::size_t>(index)].checked;
}

void COptionMenu::popupChosen(std::int32_t index) {
    if (!selectable(index)) return;
    beginEdit();
    if (inClosedFrame()) return;
    // The mark and the current entry are both updated before the listener is called, so it can
    // read the new state of each.
    if (style & kMultipleCheckStyle) checkEntry(index, !isCheckEntry(index));
    setCurrent(index, true);
    if (listener) listener->valueChanged(this);
    if (inClosedFrame()) return;
    invalid();
    endEdit();
}

void COptionMenu::draw(CDrawContext* context) {
    char text[kEntrySize] = "";
    // With no current entry the index is -1, getEntry writes nothing and the text stays empty.
    getEntry(currentIndex, text);
    drawText(context, text);
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!(buttons & (kLButton | kRButton))) return kMouseEventNotHandled;
    if (!frame || getNbEntries() == 0) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    PopupRequest request;
    request.anchor = getAbsoluteRect();
    request.current = currentIndex;
    request.entries.reserve(entries.size());
    for (std::int32_t i = 0; i < getNbEntries(); ++i) {
        PopupEntry e;
        e.separator = isSeparator(i);
        e.title = isTitle(i);
        char text[kEntrySize];
        getEntry(i, text);
        // Skips the two characters of "-T", so "-TBank" is listed as "Bank".
        e.text = e.title ? text + 2 : text;
        e.checked = (style & kCheckStyle) && isCheckEntry(i);
        request.entries.push_back(std::move(e));
    }
    frame->popupMenu(this, request);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool COptionMenu::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "COptionMenu") == 0) || CParamDisplay::isTypeOf(type);
}
