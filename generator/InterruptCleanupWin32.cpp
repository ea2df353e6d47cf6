#include "InterruptCleanup.h"

#include "WideText.h"

#include <cstring>
#include <mutex>
#include <string>
#include <windows.h>

// On Windows a console control handler takes the place of the signal
// handler: Ctrl+C, Ctrl+Break and the console's closing run it in a thread
// of its own. It removes the remembered temporary files and lets the
// default handler end the process. Holding the stop signals is holding a
// lock that the handler takes first, so it waits while a pair of files is
// renamed and never lets go once it has it.

namespace {

struct Slot {
    std::wstring path; // empty when nothing is remembered
};
Slot g_slots[2];

std::recursive_mutex& StopLock()
{
    static std::recursive_mutex lock;
    return lock;
}

BOOL WINAPI RemoveTemporaryFilesAndStop(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    // Taken for good: no file is renamed or remembered after this.
    StopLock().lock();
    for (const Slot& slot : g_slots)
        if (!slot.path.empty())
            DeleteFileW(slot.path.c_str());
    // The process ends as it would have without this handler.
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

} // namespace

void InstallInterruptCleanup()
{
    SetConsoleCtrlHandler(RemoveTemporaryFilesAndStop, TRUE);
}

HeldStopSignals::HeldStopSignals()
{
    StopLock().lock();
}

HeldStopSignals::~HeldStopSignals()
{
    StopLock().unlock();
}

void ForgetTemporaryFile(const char* path)
{
    const HeldStopSignals held;
    const std::wstring wide = platform::Widen(path);
    for (Slot& slot : g_slots)
        if (slot.path == wide)
            slot.path.clear();
}

namespace interrupt_cleanup_detail {

void Remember(const char* path)
{
    const HeldStopSignals held;
    for (Slot& slot : g_slots) {
        if (!slot.path.empty())
            continue;
        slot.path = platform::Widen(path);
        return;
    }
}

} // namespace interrupt_cleanup_detail
