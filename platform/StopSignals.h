#pragma once
// The signals that tell the process to stop and that it cleans up after
// (POSIX): Ctrl+C, SIGTERM and the terminal's hangup.

#include <csignal>

namespace platform {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The stop signals as a set, to hold them back or block them in a handler.
inline sigset_t StopSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kStopSignals)
        sigaddset(&set, s);
    return set;
}

} // namespace platform
