/*
 * Supplies process services on Windows: arguments as UTF-8, standard streams without newline
 * translation, and a one-shot alarm that ends the process. SetGiveUpLine stores the last words and
 * exit status, ArmGiveUpAlarm starts, replaces or stops the timer, and OnGiveUp uses the stored
 * values on another thread when it fires. No lock guards them, so they are to be set before the
 * alarm is armed.
 */
#include "Process.h"

#include "WideText.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <windows.h>

#include <shellapi.h>

namespace platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return args;
}

void UseBinaryStandardStreams()
{
    for (std::FILE* stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
}

void KeepRunningAtFileSizeLimit() {}

void KeepSecretsOutOfCoreDumps() {}

namespace {

std::string g_giveUpLine;
int g_giveUpStatus = 1;
HANDLE g_giveUpTimer = nullptr;
ULONGLONG g_giveUpDue = 0; // GetTickCount64 when it fires

VOID CALLBACK OnGiveUp(PVOID, BOOLEAN)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), g_giveUpLine.data(),
              static_cast<DWORD>(g_giveUpLine.size()), &written, nullptr);
    // Ends the process from the timer's thread without running atexit handlers or static
    // destructors.
    _exit(g_giveUpStatus);
}

} // namespace

void SetGiveUpLine(const std::string& line, int status)
{
    g_giveUpLine = line;
    g_giveUpStatus = status;
}

unsigned ArmGiveUpAlarm(unsigned seconds)
{
    unsigned left = 0;
    if (g_giveUpTimer != nullptr) {
        const ULONGLONG now = GetTickCount64();
        // Rounded up to whole seconds: 1500 ms left gives (1500 + 999) / 1000 = 2. An overdue
        // timer gives 1, so 0 means that no timer was held.
        left = g_giveUpDue > now ? static_cast<unsigned>((g_giveUpDue - now + 999) / 1000) : 1;
        // Waits for a running callback; that one ends the process anyway.
        DeleteTimerQueueTimer(nullptr, g_giveUpTimer, INVALID_HANDLE_VALUE);
        g_giveUpTimer = nullptr;
    }
    if (seconds > 0 && CreateTimerQueueTimer(&g_giveUpTimer, nullptr, OnGiveUp, nullptr,
                                             seconds * 1000, 0, WT_EXECUTEONLYONCE))
        g_giveUpDue = GetTickCount64() + seconds * 1000ULL;
    return left;
}

} // namespace platform
