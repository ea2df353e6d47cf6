#pragma once
// The login of Connect on a thread of its own, so the window keeps
// painting while a server is slow or unreachable, and Cancel takes effect
// at once. No driver can be interrupted inside its login, so a cancelled
// login is left to end by itself (at the latest after its login timeout,
// where the driver keeps one): its connection is closed as soon as it is
// made and is never used. The connection of a login that succeeded moves
// into the caller's CDatabase on the calling thread.

#include "NonCopyable.h"

#include <exception>
#include <memory>
#include <string>

class CDatabase;

class ConnectionLogin : private NonCopyable {
public:
    enum class Outcome { Connected, Declined, Failed, Cancelled };

    // Starts opening connectString with the login timeout (seconds, 0 for
    // none). The text is wiped once the login has it.
    ConnectionLogin(std::string connectString, long loginTimeout);
    // A login still running is cancelled and left to end by itself.
    ~ConnectionLogin();

    // Runs the calling thread's events until the login has ended or
    // Cancel was called.
    Outcome Wait();
    // Stops waiting; a later Wait returns Cancelled at once.
    void Cancel();
    // After Connected: the connection moves into database.
    void TakeConnection(CDatabase& database);
    // After Failed: rethrows what the login threw (a CDBException with the
    // driver's diagnostics, or std::bad_alloc).
    [[noreturn]] void RethrowFailure() const;

    // Logins that were cancelled and have not ended yet, in this process.
    static int AbandonedLogins();

private:
    struct State;
    std::shared_ptr<State> m_pState;
    bool m_bCancelled = false;
};
