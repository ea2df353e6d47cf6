#include "CatalogWorker.h"

#include "CDatabase.h"

#include <QEventLoop>

#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps what a job shows on the worker thread, to be shown afterwards on
// the calling thread. A question cannot wait for an answer there: it is
// answered No (questions are asked before the work starts).
class DeferredUser : public IUserInteraction {
public:
    bool AskYesNo(const std::string&) override { return false; }
    void ShowMessage(const std::string& text, MessageIcon icon) override
    {
        m_messages.emplace_back(text, icon);
    }
    void ShowTo(IUserInteraction& user) const
    {
        for (const auto& [text, icon] : m_messages)
            user.ShowMessage(text, icon);
    }

private:
    std::vector<std::pair<std::string, MessageIcon>> m_messages;
};

} // namespace

CatalogWorker::CatalogWorker(CDatabase& database, QObject* parent)
    : QObject(parent), m_database(database)
{
    m_thread.setObjectName(QStringLiteral("catalog worker"));
    m_pContext = new QObject;
    m_pContext->moveToThread(&m_thread);
    m_thread.start();
}

CatalogWorker::~CatalogWorker()
{
    CancelAndWait();
    m_thread.quit();
    m_thread.wait();
    delete m_pContext;
}

CatalogWorker::Outcome CatalogWorker::Run(const Job& job, IUserInteraction& user)
{
    if (m_bRunning)
        return Outcome::Busy;
    m_cancel.Reset();
    m_database.SetCancelSignal(&m_cancel);
    m_bRunning = true;
    emit runningChanged(true);

    DeferredUser deferred;
    bool succeeded = false;
    std::promise<void> ended;
    m_ended = ended.get_future().share();
    QEventLoop loop;
    QMetaObject::invokeMethod(
        m_pContext,
        [&] {
            try {
                succeeded = job(deferred);
            } catch (...) {
                succeeded = false; // a job reports its own failures; anything else is one
            }
            // The loop lives until the job has ended (Run waits for it);
            // after an application quit has ended the loop early, the
            // queued quit is dropped with it.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            ended.set_value();
        },
        Qt::QueuedConnection);
    loop.exec();
    m_ended.wait(); // the application's quit ends the loop before the job

    m_database.SetCancelSignal(nullptr);
    m_bRunning = false;
    const bool cancelled = m_cancel.Cancelled();
    emit runningChanged(false);
    if (cancelled)
        return Outcome::Cancelled;
    deferred.ShowTo(user);
    return succeeded ? Outcome::Done : Outcome::Failed;
}

void CatalogWorker::Cancel()
{
    if (m_bRunning)
        m_cancel.Cancel();
}

void CatalogWorker::CancelAndWait()
{
    if (!m_bRunning)
        return;
    m_cancel.Cancel();
    if (m_ended.valid())
        m_ended.wait();
}
