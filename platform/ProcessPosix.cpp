#include "Process.h"

#include <csignal>
#include <sys/prctl.h>

namespace platform {

void KeepRunningAtFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void KeepSecretsOutOfCoreDumps()
{
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

} // namespace platform
