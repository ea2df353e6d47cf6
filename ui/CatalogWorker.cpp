#include "CatalogWorker.h"

#include "CDatabase.h"
#include "ShowFailures.h"

#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <exception>
#include <string>

namespace {

// How often a cancel is sent again while the cancelled job runs. SQLCancel
// reaches only a call the driver is inside: one that was registered as
// waiting but had not reached the driver when the cancel came would
// otherwise run its whole length (a 30 s sleep, a catalog query of a
// far server).
constexpr std::chrono::milliseconds kCancelRepeatInterval{50};

// The job's view of the user: everything goes to the calling thread.
class ForwardingUser : public IUserInteraction {
public:
    explicit ForwardingUser(CatalogWorker& worker) : m_worker(worker) {}
    bool AskYesNo(const std::string& text) override
    {
        return m_worker.Forward(text, MessageIcon::Question, true);
    }
    void ShowMessage(const std::string& text, MessageIcon icon) override
    {
        m_worker.Forward(text, icon, false);
    }

private:
    CatalogWorker& m_worker;
};

} // namespace

std::string UnexpectedFailureText(const char* what)
{
    std::string text = "The work failed unexpectedly";
    if (what != nullptr && *what != '\0')
        text += std::string(": ") + what;
    return text + ".";
}

CatalogWorker::CatalogWorker(CDatabase& database, QObject* parent)
    : QObject(parent), m_database(database)
{
    m_cancelRepeat.setInterval(kCancelRepeatInterval);
    connect(&m_cancelRepeat, &QTimer::timeout, this, [this] { m_cancel.Cancel(); });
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
    m_pUser = &user;
    m_bRunning = true;
    emit runningChanged(true);

    ForwardingUser forwarding(*this);
    bool succeeded = false;
    // Shared with the job: the promise may still be inside set_value when
    // this thread, woken by it, has already left Run.
    auto ended = std::make_shared<std::promise<void>>();
    m_ended = ended->get_future().share();
    QEventLoop loop;
    std::atomic<bool> quitPosted{false};
    QMetaObject::invokeMethod(
        m_pContext,
        [&, ended] {
            // The one place a failure of the job reaches the user: on the
            // calling thread, and not at all after a cancel.
            try {
                succeeded = RunShowingFailures(forwarding, [&] {
                    return job([&](const std::string& text) { return forwarding.AskYesNo(text); });
                });
            } catch (const std::exception& e) {
                succeeded = false;
                forwarding.ShowMessage(UnexpectedFailureText(e.what()), MessageIcon::Exclamation);
            } catch (...) {
                succeeded = false;
                forwarding.ShowMessage(UnexpectedFailureText(nullptr), MessageIcon::Exclamation);
            }
            // The loop lives until the job has ended (Run waits for it);
            // after an application quit has ended the loop early, the
            // queued quit is dropped with it.
            quitPosted = true;
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            ended->set_value();
        },
        Qt::QueuedConnection);
    loop.exec();
    // An application that quits ends every event loop, this one too, and
    // starts none again: the job is stopped, since a message it shows could
    // never be answered, and waited for.
    if (!quitPosted)
        CancelAndWait();
    m_ended.wait();
    m_cancelRepeat.stop();

    m_database.SetCancelSignal(nullptr);
    m_pUser = nullptr;
    m_bRunning = false;
    const bool cancelled = m_cancel.Cancelled();
    emit runningChanged(false);
    if (cancelled)
        return Outcome::Cancelled;
    return succeeded ? Outcome::Done : Outcome::Failed;
}

bool CatalogWorker::Forward(const std::string& text, MessageIcon icon, bool question)
{
    std::future<bool> answer;
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        if (m_cancel.Cancelled())
            return false; // the cancel's own failure is not shown
        m_pRequest = std::make_unique<Request>();
        m_pRequest->text = text;
        m_pRequest->icon = icon;
        m_pRequest->question = question;
        answer = m_pRequest->answer.get_future();
    }
    QMetaObject::invokeMethod(this, &CatalogWorker::AnswerRequest, Qt::QueuedConnection);
    return answer.get();
}

void CatalogWorker::AnswerRequest()
{
    std::unique_ptr<Request> request;
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        request = std::move(m_pRequest);
    }
    if (!request)
        return; // answered by a cancel already
    bool answer = false;
    if (m_pUser && !m_cancel.Cancelled()) {
        // Work on the connection asks only before it does what cannot be
        // undone (a trial that would keep its effects): No is the default.
        if (request->question)
            answer = m_pUser->AskYesNoDefaultNo(request->text);
        else
            m_pUser->ShowMessage(request->text, request->icon);
    }
    request->answer.set_value(answer);
}

void CatalogWorker::Cancel()
{
    if (!m_bRunning)
        return;
    m_cancel.Cancel();
    m_cancelRepeat.start();
}

void CatalogWorker::CancelAndWait()
{
    if (!m_bRunning)
        return;
    m_cancel.Cancel();
    {
        // A job waiting for an answer would wait for this thread forever.
        std::lock_guard<std::mutex> lock(m_requestMutex);
        if (m_pRequest) {
            m_pRequest->answer.set_value(false);
            m_pRequest.reset();
        }
    }
    if (!m_ended.valid())
        return;
    while (m_ended.wait_for(kCancelRepeatInterval) != std::future_status::ready)
        m_cancel.Cancel();
}
