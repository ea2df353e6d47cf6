#pragma once
// Removes the temporary file of the output being written when the process
// is told to stop by SIGINT (Ctrl+C), SIGTERM or SIGHUP, then ends the
// process by that signal as it would have ended without the handler. The
// file a write replaces is never touched; it stays as it was.
//
// One output file is written at a time; its temporary path is kept in a
// fixed buffer that the handler reads, so the handler itself only calls
// unlink, sigaction and raise (async-signal-safe).

#include <signal.h>

// Installs the handler for each of the three signals that is not ignored
// (a signal ignored at start, as under nohup, stays ignored). Called once
// at start by the tool and the window.
void InstallInterruptCleanup();

// Runs create with the three signals held back in this thread, then, if it
// gives true, remembers path as the file to remove: a signal cannot arrive
// between the file's creation and its registration. A path longer than the
// buffer is not remembered.
template <typename Create> bool CreateRemembered(const char* path, Create create);

// Forgets the remembered path (after the file was renamed or removed).
void ForgetTemporaryFile();

namespace interrupt_cleanup_detail {
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t m_previous; // the thread's signal mask before
};
void Remember(const char* path);
} // namespace interrupt_cleanup_detail

template <typename Create> bool CreateRemembered(const char* path, Create create)
{
    const interrupt_cleanup_detail::HeldSignals held;
    if (!create())
        return false;
    interrupt_cleanup_detail::Remember(path);
    return true;
}
