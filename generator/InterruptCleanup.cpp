/*
 * Keeps one path in a static buffer and deletes that file when a stop signal arrives.
 * CreateRemembered registers the path through Remember while HeldSignals holds the signals back,
 * and ForgetTemporaryFile withdraws it. The handler trusts the buffer only while g_remembered is
 * true.
 */
#include "InterruptCleanup.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace {

// Used both to install the handler and to build the mask, so a signal added here is covered by
// both.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The path of the temporary file being written; valid while g_remembered.
char g_path[4096];
std::atomic<bool> g_remembered{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read by a signal handler");

extern "C" void RemoveTemporaryFileAndStop(int signalNumber)
{
    const int savedErrno = errno;
    if (g_remembered.load())
        unlink(g_path);
    // The default action ends the process once the handler returns (the
    // signal is held back until then).
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signalNumber, &defaultAction, nullptr);
    raise(signalNumber);
    errno = savedErrno;
}

sigset_t StopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kStopSignals)
        sigaddset(&set, s);
    return set;
}

} // namespace

void InstallInterruptCleanup()
{
    for (const int s : kStopSignals) {
        struct sigaction current {};
        if (sigaction(s, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryFileAndStop;
        // Holds back all three signals while the handler runs, so a second one cannot interrupt
        // the removal.
        action.sa_mask = StopSignals();
        sigaction(s, &action, nullptr);
    }
}

void ForgetTemporaryFile()
{
    const interrupt_cleanup_detail::HeldSignals held;
    g_remembered.store(false);
}

namespace interrupt_cleanup_detail {

HeldSignals::HeldSignals()
{
    const sigset_t stop = StopSignals();
    // The old mask is saved so that the destructor restores it, leaving a signal blocked if the
    // caller had it blocked.
    pthread_sigmask(SIG_BLOCK, &stop, &m_previous);
}

HeldSignals::~HeldSignals()
{
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

void Remember(const char* path)
{
    const size_t length = std::strlen(path);
    // The flag is lowered before the buffer changes and raised after the copy is complete, so the
    // handler never unlinks a half-written path.
    g_remembered.store(false);
    if (length >= sizeof g_path)
        return;
    std::memcpy(g_path, path, length + 1);
    g_remembered.store(true);
}

} // namespace interrupt_cleanup_detail
