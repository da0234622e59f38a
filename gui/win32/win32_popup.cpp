#include "gui/win32/win32_popup.h"

#include <string>

namespace qv::win32 {
namespace {

// Entry texts are 8-bit Latin-1; a '&' would otherwise mark a shortcut letter.
std::wstring menuText(const std::string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (const char c : text) {
        if (c == '&') wide += L'&';
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return wide;
}

}  // namespace

std::int32_t trackPopupMenu(HWND owner, POINT screen, const PopupRequest& request) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return -1;
    // Command ids are the entry index + 1: 0 is what the menu answers for no choice.
    for (std::size_t i = 0; i < request.entries.size(); ++i) {
        const PopupEntry& entry = request.entries[i];
        if (entry.separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING;
        if (entry.title) flags |= MF_GRAYED;
        if (entry.checked) flags |= MF_CHECKED;
        AppendMenuW(menu, flags, i + 1, menuText(entry.text).c_str());
    }
    if (request.current >= 0 && static_cast<std::size_t>(request.current) < request.entries.size())
        HiliteMenuItem(owner, menu, static_cast<UINT>(request.current), MF_BYPOSITION | MF_HILITE);
    const BOOL chosen =
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTBUTTON, screen.x,
                       screen.y, 0, owner, nullptr);
    DestroyMenu(menu);
    return chosen > 0 ? static_cast<std::int32_t>(chosen - 1) : -1;
}

}  // namespace qv::win32
