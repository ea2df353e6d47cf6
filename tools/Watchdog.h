#pragma once
// The tool's limit on waiting for a data source. Every call that waits for
// the server runs inside a Watched scope. The driver gets the limit as its
// login and query timeout; a driver that ends its wait by it reports a
// timeout, and a driver that does not end its wait (MariaDB's ignores
// both attributes) is stopped by an alarm a little later. Either way the
// tool prints one line and exits with status 2: nothing is being written
// while it waits, and the server discards an unfinished transaction when
// the connection goes.

#include "CDBException.h"
#include "NonCopyable.h"

#include <functional>

// The limit in seconds; 0 for none. Set once, from --timeout.
void SetWaitLimit(int seconds);
int WaitLimit();

// The seconds after the limit that the alarm gives a driver to report its
// own timeout first.
inline constexpr int kWatchdogGrace = 2;

// Whether the failure is a driver's timeout (SQLSTATE HYT00, HYT01, or
// S1T00 as ODBC 2 drivers report it).
bool IsTimeout(const CDBException& e);

// Prints "quorvane-gen: the data source did not answer within N seconds
// (--timeout)" and ends the process with status 2.
[[noreturn]] void GiveUpWaiting();

// Runs call with the alarm set; a timeout it throws gives up waiting, any
// other failure goes to the caller.
template <typename Call> auto Watched(Call&& call) -> decltype(call());

namespace watchdog_detail {
class Alarm : private NonCopyable {
public:
    Alarm();
    ~Alarm();

private:
    unsigned m_previous;
};
} // namespace watchdog_detail

template <typename Call> auto Watched(Call&& call) -> decltype(call())
{
    const watchdog_detail::Alarm alarm;
    try {
        return call();
    } catch (const CDBException& e) {
        if (IsTimeout(e))
            GiveUpWaiting();
        throw;
    }
}
