/*
 * Starts a program under a preload library that holds it at a chosen call, so that a test can act
 * at exactly that moment. The two sides meet through files: marker shows that the child is held,
 * and marker with ".go" added lets it go on. A test starts the child, waits with WaitUntilHeld,
 * and then releases it or sends a signal. EndedBySignal collects the child, so it can succeed only
 * once per child.
 */
#include "HeldWrite.h"

#include "ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t StartHeldInFsync(const std::vector<std::string>& argv, const std::string& folder,
                       const std::string& marker, const std::string& errPath)
{
    return StartHeld(argv, folder, marker, errPath, HoldAt());
}

pid_t StartHeld(const std::vector<std::string>& argv, const std::string& folder,
                const std::string& marker, const std::string& errPath, const HoldAt& at)
{
    // A marker left from an earlier run would make WaitUntilHeld return too soon, and a left ".go"
    // file could let the child through. Both go before the fork, so nothing the child makes is
    // removed.
    unlink(marker.c_str());
    unlink((marker + ".go").c_str());
    const pid_t child = fork();
    // The caller also gets the -1 of a failed fork here.
    if (child != 0)
        return child;
    const int in = open("/dev/null", O_RDONLY);
    // Opened before the chdir, so a relative errPath is taken from the folder of the tests.
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(err, 2);
    if (chdir(folder.c_str()) != 0)
        _exit(127);
    setenv("LD_PRELOAD", QUORVANE_HOLD_FSYNC, 1);
    setenv("QUORVANE_HOLD_FSYNC_MARKER", marker.c_str(), 1);
    setenv("QUORVANE_HOLD_IN", at.call, 1);
    if (!at.name.empty())
        setenv("QUORVANE_HOLD_NAME", at.name.c_str(), 1);
    // The sanitizer runtime need not come first with a preload.
    const char* asan = getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(),
           1);
    // Blocked and ignored signals stay so across execv. If the tests were started with SIGINT
    // ignored, the child would otherwise live through the signal meant to end it.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        std::signal(s, SIG_DFL);
    ExecProgram(argv);
}

bool WaitUntilHeld(const std::string& marker)
{
    // 3000 rounds of 10 ms make the limit of 30 seconds.
    for (int i = 0; i < 3000; ++i) {
        if (access(marker.c_str(), F_OK) == 0)
            return true;
        usleep(10000);
    }
    return false;
}

void Release(const std::string& marker)
{
    const int go = open((marker + ".go").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (go >= 0)
        close(go);
}

bool StopBySignal(pid_t child, int signalNumber, int& status)
{
    kill(child, signalNumber);
    return EndedBySignal(child, signalNumber, status);
}

bool EndedBySignal(pid_t child, int signalNumber, int& status)
{
    status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    // A program that catches the signal and exits by itself, even with 128 plus its number, does
    // not count as ended by it.
    return WIFSIGNALED(status) && WTERMSIG(status) == signalNumber;
}
