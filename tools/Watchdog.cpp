#include "Watchdog.h"

#include "Process.h"
#include "ToolStatus.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int g_limit = 0;

std::string GiveUpLine()
{
    return "quorvane-gen: the data source did not answer within " + std::to_string(g_limit) +
           " seconds (--timeout)\n";
}

} // namespace

void SetWaitLimit(int seconds)
{
    g_limit = seconds;
    platform::SetGiveUpLine(GiveUpLine(), kUsageError);
}

int WaitLimit()
{
    return g_limit;
}

bool IsTimeout(const CDBException& e)
{
    for (const DiagRecord& record : e.m_records)
        if (record.sqlState == "HYT00" || record.sqlState == "HYT01" || record.sqlState == "S1T00")
            return true;
    return false;
}

void GiveUpWaiting()
{
    std::fflush(stdout);
    std::fputs(GiveUpLine().c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(kUsageError);
}

namespace watchdog_detail {

Alarm::Alarm() : m_previous(platform::ArmGiveUpAlarm(0))
{
    // What was printed so far stays printed if the alarm ends the process.
    std::fflush(stdout);
    if (g_limit > 0)
        platform::ArmGiveUpAlarm(static_cast<unsigned>(g_limit + kWatchdogGrace));
}

Alarm::~Alarm()
{
    platform::ArmGiveUpAlarm(m_previous);
}

} // namespace watchdog_detail
