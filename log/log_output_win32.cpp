/*
 * Writes a finished line to the standard error handle and appends it to the log file, which is
 * opened and closed again for each line. Both go through writeAll, which repeats WriteFile until
 * the text is out or a call fails or writes nothing.
 */
#include <windows.h>

#include "log/log_output.h"

namespace {

void writeAll(HANDLE file, const char* text, std::size_t length) {
    while (length > 0) {
        DWORD written = 0;
        const DWORD chunk = length > 65536 ? 65536 : static_cast<DWORD>(length);
        if (!WriteFile(file, text, chunk, &written, nullptr) || written == 0) return;
        text += written;
        length -= written;
    }
}

}  // namespace

void writeToStandardError(const char* line, std::size_t length) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error != nullptr && error != INVALID_HANDLE_VALUE) writeAll(error, line, length);
}

// As on Linux: never through a link in the last component, and only to a plain disk file.
void appendToLogFile(const char* line, std::size_t length) {
    wchar_t path[32768];
    const DWORD n = GetEnvironmentVariableW(L"QUORVANE_LOG", path, 32768);
    // 0 means unset or empty; for a value that does not fit, the call returns the size it needs.
    if (n == 0 || n >= 32768) return;
    // FILE_APPEND_DATA without FILE_WRITE_DATA makes each write land at the file's end.
    const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        writeAll(file, line, length);
    CloseHandle(file);
}
