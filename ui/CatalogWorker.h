#pragma once
// The one worker thread that owns the connection while it works: the
// procedure listing, the column catalog fill and the trial execution run
// there, so the window keeps painting, its timers keep firing and Esc can
// stop the work. Run returns once the work has ended; until then the
// calling (UI) thread runs its events. The job never touches a widget or a
// model: it fills data of its own, which the caller hands to the models
// afterwards. The failure the job throws, and a question it asks, go to
// the user on the calling thread while the job waits for it, as they would
// without the worker; after a cancel nothing more is shown and questions
// are answered No.

#include "CancelSignal.h"
#include "UserInteraction.h"
#include "WorkOutcome.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

class CDatabase;

// The message for a failure of a job that is no database failure (a
// standard exception's text, or none): the job fails with it shown.
std::string UnexpectedFailureText(const char* what);

class CatalogWorker : public QObject {
    Q_OBJECT
public:
    using Outcome = WorkOutcome;
    using Job = WorkJob;

    explicit CatalogWorker(CDatabase& database, QObject* parent = nullptr);
    ~CatalogWorker() override;

    // Runs job on the worker thread and waits for it with the events
    // running. Busy (nothing run) while another job runs.
    Outcome Run(const Job& job, IUserInteraction& user);
    bool IsRunning() const { return m_bRunning; }
    // Stops the running job (SQLCancel on its statement, sent again until
    // the job has ended); nothing without one.
    void Cancel();
    // Rows the running job has fetched so far.
    size_t RowsFetched() const { return m_cancel.Rows(); }
    // Cancels the running job and waits for its end without running events
    // (the cancel sent again meanwhile, as Cancel does).
    void CancelAndWait();

    // For the job's thread: shows text (question: asks it) on the calling
    // thread and waits for the answer; false without asking after a cancel.
    bool Forward(const std::string& text, MessageIcon icon, bool question);

signals:
    void runningChanged(bool running);

private:
    struct Request {
        std::string text;
        MessageIcon icon = MessageIcon::None;
        bool question = false;
        std::promise<bool> answer;
    };
    void AnswerRequest();

    CDatabase& m_database;
    CancelSignal m_cancel;
    QTimer m_cancelRepeat; // runs from a cancel to the end of the job
    QThread m_thread;
    QObject* m_pContext = nullptr; // lives in m_thread; jobs are posted to it
    bool m_bRunning = false;
    std::shared_future<void> m_ended;
    IUserInteraction* m_pUser = nullptr; // the running job's user
    std::mutex m_requestMutex;
    std::unique_ptr<Request> m_pRequest; // waiting for the calling thread
};
