#include "SecretLine.h"

#include "NonCopyable.h"
#include "StopSignals.h"

#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {

// Longer lines are cut; no password is that long.
constexpr size_t kMaxLine = 4096;

using platform::kStopSignals;
using platform::StopSignalSet;
constexpr size_t kStopSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

// The terminal's settings from before the line was read, and what the stop
// signals did then; read by the handler below while echo is off.
termios g_savedTerminal;
struct sigaction g_previousActions[kStopSignalCount];

// The Enter that ended the line, or the line cut short, was not echoed: a
// line end of our own, so what follows starts on a line of its own. The
// terminal is written through standard input's own descriptor, which a
// terminal is usually open for both ways, else through standard error if
// that is a terminal. Only async-signal-safe calls.
void EndTheTypedLine()
{
    termios errorTerminal;
    if (write(STDIN_FILENO, "\n", 1) < 0 && tcgetattr(STDERR_FILENO, &errorTerminal) == 0) {
        if (write(STDERR_FILENO, "\n", 1) < 0) {
            // Nothing else to try; the line is read all the same.
        }
    }
}

// A stop signal while echo is off gives the terminal its settings back,
// then lets the signal do what it did before (the interrupt cleanup's
// handler, or the default): the process ends as it would have, and the
// user's terminal echoes again. Only async-signal-safe calls.
extern "C" void RestoreTerminalAndPassOn(int signalNumber)
{
    const int savedErrno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
    EndTheTypedLine();
    for (size_t i = 0; i < kStopSignalCount; ++i)
        if (kStopSignals[i] == signalNumber)
            sigaction(signalNumber, &g_previousActions[i], nullptr);
    // Held back until this handler returns, then handled as before.
    raise(signalNumber);
    errno = savedErrno;
}

// While it lives a terminal on standard input does not echo what is typed;
// lines are still edited as usual (canonical mode stays). The settings come
// back when it ends, or when a stop signal ends the process first. Changes
// nothing when standard input is no terminal.
class TerminalEchoOff : private NonCopyable {
public:
    TerminalEchoOff()
    {
        if (tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0)
            return;
        m_active = true;
        // No signal between the change of the settings and the handler
        // that undoes it.
        const sigset_t stop = StopSignalSet();
        sigset_t previousMask;
        sigprocmask(SIG_BLOCK, &stop, &previousMask);
        for (size_t i = 0; i < kStopSignalCount; ++i) {
            sigaction(kStopSignals[i], nullptr, &g_previousActions[i]);
            // A signal ignored (as under nohup) stays ignored.
            if (g_previousActions[i].sa_handler == SIG_IGN)
                continue;
            struct sigaction action {};
            action.sa_handler = RestoreTerminalAndPassOn;
            action.sa_mask = stop;
            sigaction(kStopSignals[i], &action, nullptr);
        }
        termios quiet = g_savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
        quiet.c_lflag |= ICANON;
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    }

    ~TerminalEchoOff()
    {
        if (!m_active)
            return;
        const sigset_t stop = StopSignalSet();
        sigset_t previousMask;
        sigprocmask(SIG_BLOCK, &stop, &previousMask);
        tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
        for (size_t i = 0; i < kStopSignalCount; ++i)
            if (g_previousActions[i].sa_handler != SIG_IGN)
                sigaction(kStopSignals[i], &g_previousActions[i], nullptr);
        sigprocmask(SIG_SETMASK, &previousMask, nullptr);
        EndTheTypedLine();
    }

private:
    bool m_active = false;
};

} // namespace

bool ReadSecretLine(std::string& line)
{
    line.clear();
    line.reserve(kMaxLine);
    const TerminalEchoOff echoOff;
    char c = 0;
    while (line.size() < kMaxLine) {
        const ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            break;
        line += c;
    }
    c = 0;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return !line.empty();
}
