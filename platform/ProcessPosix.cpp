#include "Process.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform {

namespace {

// Made before the alarm is armed: the handler only calls write and _exit.
char g_giveUpLine[256] = "";
size_t g_giveUpLength = 0;
int g_giveUpStatus = 1;

void OnAlarm(int)
{
    if (write(STDERR_FILENO, g_giveUpLine, g_giveUpLength) < 0) {
    }
    _exit(g_giveUpStatus);
}

} // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

void UseBinaryStandardStreams() {}

void KeepRunningAtFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void KeepSecretsOutOfCoreDumps()
{
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void SetGiveUpLine(const std::string& line, int status)
{
    g_giveUpLength = std::min(line.size(), sizeof g_giveUpLine);
    std::memcpy(g_giveUpLine, line.data(), g_giveUpLength);
    g_giveUpStatus = status;
    struct sigaction action {};
    action.sa_handler = OnAlarm;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
}

unsigned ArmGiveUpAlarm(unsigned seconds)
{
    return alarm(seconds);
}

} // namespace platform
