#include "InterruptCleanup.h"

#include "StopSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace {

using platform::kStopSignals;
using platform::StopSignalSet;

// One temporary file being written; its path is valid while remembered.
struct Slot {
    char path[4096];
    std::atomic<bool> remembered{false};
};
Slot g_slots[2];
static_assert(std::atomic<bool>::is_always_lock_free, "read by a signal handler");

// The thread that writes the files and removes them on a stop signal.
pthread_t g_cleaningThread;
std::atomic<bool> g_installed{false};

extern "C" void RemoveTemporaryFilesAndStop(int signalNumber)
{
    const int savedErrno = errno;
    if (g_installed.load() && !pthread_equal(pthread_self(), g_cleaningThread)) {
        // Another thread got it: the cleaning thread acts on it once it
        // no longer holds the signals back.
        pthread_kill(g_cleaningThread, signalNumber);
        errno = savedErrno;
        return;
    }
    for (Slot& slot : g_slots)
        if (slot.remembered.load())
            unlink(slot.path);
    // The default action ends the process once the handler returns (the
    // signal is held back until then).
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signalNumber, &defaultAction, nullptr);
    raise(signalNumber);
    errno = savedErrno;
}

} // namespace

void InstallInterruptCleanup()
{
    g_cleaningThread = pthread_self();
    g_installed.store(true);
    for (const int s : kStopSignals) {
        struct sigaction current {};
        if (sigaction(s, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryFilesAndStop;
        action.sa_mask = StopSignalSet();
        sigaction(s, &action, nullptr);
    }
}

HeldStopSignals::HeldStopSignals()
{
    const sigset_t stop = StopSignalSet();
    pthread_sigmask(SIG_BLOCK, &stop, &m_previous);
}

HeldStopSignals::~HeldStopSignals()
{
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

void ForgetTemporaryFile(const char* path)
{
    const HeldStopSignals held;
    for (Slot& slot : g_slots)
        if (slot.remembered.load() && std::strcmp(slot.path, path) == 0)
            slot.remembered.store(false);
}

namespace interrupt_cleanup_detail {

void Remember(const char* path)
{
    const size_t length = std::strlen(path);
    if (length >= sizeof g_slots[0].path)
        return;
    for (Slot& slot : g_slots) {
        if (slot.remembered.load())
            continue;
        std::memcpy(slot.path, path, length + 1);
        slot.remembered.store(true);
        return;
    }
}

} // namespace interrupt_cleanup_detail
