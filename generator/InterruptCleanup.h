#pragma once
// Removes the temporary files of the output being written when the process
// is told to stop by SIGINT (Ctrl+C), SIGTERM or SIGHUP, then ends the
// process by that signal as it would have ended without the handler. The
// files a write replaces are never touched; they stay as they were.
//
// Files are written by the thread that installed the handler (the main
// thread). A stop signal that the kernel hands to any other thread (the
// window's worker, a thread of a library) is passed on to that thread, so
// holding the signals there (HeldStopSignals) holds them for the whole
// process.
//
// At most two output files are written at a time (a class's pair); their
// temporary paths are kept in fixed buffers that the handler reads, so the
// handler itself only calls unlink, sigaction, raise, pthread_self and
// pthread_kill (async-signal-safe).
//
// On Windows a console control handler takes the signals' place: Ctrl+C,
// Ctrl+Break and the closing of the console remove the files and end the
// process; holding the stop signals holds them off
// (InterruptCleanupWin32.cpp).

#include "NonCopyable.h"

#ifndef _WIN32
#include <signal.h>
#endif

// Installs the handler for each of the three signals that is not ignored
// (a signal ignored at start, as under nohup, stays ignored), and makes the
// calling thread the one that cleans up. Called once at start by the tool
// and the window, before any other thread exists.
void InstallInterruptCleanup();

// Holds the three stop signals back in this thread while it lives; one that
// arrives meanwhile takes effect when it ends.
class HeldStopSignals : private NonCopyable {
public:
    HeldStopSignals();
    ~HeldStopSignals();

private:
#ifndef _WIN32
    sigset_t m_previous; // the thread's signal mask before
#endif
};

// Runs create with the three signals held back, then, if it gives true,
// remembers path as a file to remove: a signal cannot arrive between the
// file's creation and its registration. A path longer than the buffer, or
// one beyond the two remembered at once, is not remembered.
template <typename Create> bool CreateRemembered(const char* path, Create create);

// Forgets the remembered path (after the file was renamed or removed).
void ForgetTemporaryFile(const char* path);

namespace interrupt_cleanup_detail {
void Remember(const char* path);
} // namespace interrupt_cleanup_detail

template <typename Create> bool CreateRemembered(const char* path, Create create)
{
    const HeldStopSignals held;
    if (!create())
        return false;
    interrupt_cleanup_detail::Remember(path);
    return true;
}
