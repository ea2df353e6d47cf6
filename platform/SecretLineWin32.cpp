#include "SecretLine.h"

#include "Wipe.h"

#include <windows.h>

namespace {

// Longer lines are cut; no password is that long.
constexpr size_t kMaxLine = 4096;

// A console line typed without echo, as UTF-16, converted into line.
void ReadFromConsole(HANDLE in, DWORD mode, std::string& line)
{
    SetConsoleMode(in, (mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
                           ENABLE_PROCESSED_INPUT);
    wchar_t typed[kMaxLine];
    const WipeOnExit wipeTyped(typed, sizeof typed);
    DWORD count = 0;
    for (;;) {
        DWORD n = 0;
        if (!ReadConsoleW(in, typed + count, static_cast<DWORD>(kMaxLine - count), &n, nullptr) ||
            n == 0)
            break;
        count += n;
        if (typed[count - 1] == L'\n' || count == kMaxLine)
            break;
    }
    SetConsoleMode(in, mode);
    // The line end the console did not echo, so what follows starts on a
    // line of its own.
    DWORD written = 0;
    WriteConsoleW(GetStdHandle(STD_ERROR_HANDLE), L"\r\n", 2, &written, nullptr);

    while (count > 0 && (typed[count - 1] == L'\n' || typed[count - 1] == L'\r'))
        --count;
    char bytes[kMaxLine * 3];
    const WipeOnExit wipeBytes(bytes, sizeof bytes);
    const int n = count == 0 ? 0
                             : WideCharToMultiByte(CP_UTF8, 0, typed, static_cast<int>(count),
                                                   bytes, sizeof bytes, nullptr, nullptr);
    line.append(bytes, n > 0 ? std::min(static_cast<size_t>(n), kMaxLine) : 0);
}

// The first line of a file or pipe, read one byte at a time so nothing
// after it is taken from standard input.
void ReadFromFile(HANDLE in, std::string& line)
{
    char c = 0;
    while (line.size() < kMaxLine) {
        DWORD n = 0;
        if (!ReadFile(in, &c, 1, &n, nullptr) || n == 0 || c == '\n')
            break;
        line += c;
    }
    c = 0;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

} // namespace

bool ReadSecretLine(std::string& line)
{
    line.clear();
    line.reserve(kMaxLine);
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(in, &mode))
        ReadFromConsole(in, mode, line);
    else
        ReadFromFile(in, line);
    return !line.empty();
}
