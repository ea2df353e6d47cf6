#include "ConnectionLogin.h"

#include "CDBException.h"
#include "CDatabase.h"
#include "Wipe.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

namespace {
// How often the waiting thread looks whether the login has ended.
constexpr int kPollInterval = 10;

std::atomic<int> g_abandonedLogins{0};
} // namespace

// Shared by the login thread and the waiting one; the last of them frees it.
struct ConnectionLogin::State {
    std::mutex mutex;
    bool done = false;
    bool abandoned = false;
    bool opened = false;
    std::exception_ptr failure;
    CDatabase database;

    bool Done()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return done;
    }
};

ConnectionLogin::ConnectionLogin(std::string connectString, long loginTimeout)
    : m_pState(std::make_shared<State>())
{
    m_pState->database.SetLoginTimeout(loginTimeout);
    try {
        std::thread([state = m_pState, text = std::move(connectString)]() mutable {
            bool opened = false;
            std::exception_ptr failure;
            {
                const WipeOnExit wipe(text);
                try {
                    opened = state->database.OpenEx(text);
                } catch (...) {
                    failure = std::current_exception();
                }
            }
            std::lock_guard<std::mutex> lock(state->mutex);
            state->opened = opened;
            state->failure = failure;
            state->done = true;
            if (state->abandoned) {
                state->database.Close();
                --g_abandonedLogins;
            }
        }).detach();
    } catch (const std::system_error& e) {
        WipeText(connectString);
        m_pState->failure = std::make_exception_ptr(
            CDBException(std::string("The login could not start: ") + e.what()));
        m_pState->done = true;
    }
}

ConnectionLogin::~ConnectionLogin()
{
    Cancel();
}

ConnectionLogin::Outcome ConnectionLogin::Wait()
{
    if (!m_bCancelled && !m_pState->Done()) {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(kPollInterval);
        QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
            if (m_bCancelled || m_pState->Done())
                loop.quit();
        });
        poll.start();
        // An application that quits ends this loop too: the login is then
        // abandoned like a cancelled one.
        loop.exec();
    }
    if (m_bCancelled || !m_pState->Done()) {
        Cancel();
        return Outcome::Cancelled;
    }
    if (m_pState->failure)
        return Outcome::Failed;
    return m_pState->opened ? Outcome::Connected : Outcome::Declined;
}

void ConnectionLogin::Cancel()
{
    if (m_bCancelled)
        return;
    m_bCancelled = true;
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    if (!m_pState->done) {
        m_pState->abandoned = true;
        ++g_abandonedLogins;
    }
}

void ConnectionLogin::TakeConnection(CDatabase& database)
{
    database.TakeConnection(m_pState->database);
}

void ConnectionLogin::RethrowFailure() const
{
    std::rethrow_exception(m_pState->failure);
}

int ConnectionLogin::AbandonedLogins()
{
    return g_abandonedLogins;
}
