// Work on the connection from the main frame: the procedure listing, the
// column catalog fill and the trial execution run on the catalog worker
// while the window waits responsive, shows progress and can cancel.

#include "CMainFrame.h"

#include "CConnectionDlg.h"
#include "CVexoListView.h"
#include "ConnectionLogin.h"
#include "Settings.h"
#include "ShowFailures.h"
#include "TextUtil.h"
#include "Wipe.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace {
// Work shorter than this shows no progress.
constexpr int kProgressDelay = 100;

bool IsInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}
} // namespace

std::string ConnectingText(const std::string& dataSourceName)
{
    return dataSourceName.empty() ? std::string("Connecting...")
                                  : "Connecting to " + dataSourceName + "...";
}

CatalogWorker::Outcome CMainFrame::RunWork(const std::string& label, bool countRows,
                                           const CatalogWorker::Job& job)
{
    if (IsWorking())
        return CatalogWorker::Outcome::Busy;
    m_strWorkLabel = label;
    m_bCountRows = countRows;
    m_workClock.start();
    m_progressTimer.start();
    qApp->installEventFilter(this);
    // The commands go off as the work starts and come back as it ends.
    const QMetaObject::Connection updates =
        connect(m_pWorker, &CatalogWorker::runningChanged, this, &CMainFrame::UpdateCommandUI);
    const CatalogWorker::Outcome outcome = m_pWorker->Run(job, m_services.user);
    disconnect(updates);
    qApp->removeEventFilter(this);
    m_progressTimer.stop();
    m_pMessagePane->setText(QString::fromLatin1(
        outcome == CatalogWorker::Outcome::Cancelled ? kCancelledWorkText : kReadyText));
    UpdateCommandUI();
    // A row selected meanwhile is described after the caller has taken
    // this work's results.
    if (m_pProcedureList)
        QMetaObject::invokeMethod(m_pProcedureList, &CVexoListView::DescribeIfDue,
                                  Qt::QueuedConnection);
    return outcome;
}

void CMainFrame::ShowWorkProgress()
{
    if (!IsWorking() || m_workClock.elapsed() < kProgressDelay)
        return;
    QString text = QString::fromStdString(m_strWorkLabel);
    if (m_bCountRows)
        text += QString::fromStdString(text::GroupedDecimal(m_pWorker->RowsFetched()));
    if (m_pMessagePane->text() != text)
        m_pMessagePane->setText(text);
}

bool CMainFrame::Login(ConnectionChoice& choice)
{
    const long timeout = settings::ReadInt(m_services.settings, settings::LoginTimeout);
    ConnectionLogin login(std::move(choice.connectString), std::max(0L, timeout));
    WipeText(choice.connectString);
    m_pLogin = &login;
    m_pMessagePane->setText(QString::fromStdString(ConnectingText(choice.dataSourceName)));
    qApp->installEventFilter(this);
    UpdateCommandUI();
    const ConnectionLogin::Outcome outcome = login.Wait();
    qApp->removeEventFilter(this);
    m_pLogin = nullptr;
    m_pMessagePane->setText(QString::fromLatin1(
        outcome == ConnectionLogin::Outcome::Cancelled ? kCancelledWorkText : kReadyText));
    UpdateCommandUI();
    switch (outcome) {
    case ConnectionLogin::Outcome::Connected:
        login.TakeConnection(m_document.m_database);
        return true;
    case ConnectionLogin::Outcome::Failed:
        RunShowingFailures(m_services.user, [&]() -> bool { login.RethrowFailure(); });
        return false;
    case ConnectionLogin::Outcome::Declined:
    case ConnectionLogin::Outcome::Cancelled: break;
    }
    return false;
}

void CMainFrame::OnCancelWork()
{
    if (m_pLogin)
        m_pLogin->Cancel();
    m_pWorker->Cancel();
}

bool CMainFrame::FilterInputWhileWorking(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || !IsInputEvent(event->type()))
        return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        OnCancelWork();
        return true;
    }
    if (!m_pProcedureList ||
        (widget != m_pProcedureList && !m_pProcedureList->isAncestorOf(widget)))
        return false;
    // Keys and single clicks on the rows move the selection, whose row is
    // described once the work ends; a double-click, the context menu and
    // the header (a sort) would start more work on the connection.
    const bool keys = widget == m_pProcedureList &&
                      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease);
    const bool click =
        widget == m_pProcedureList->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease);
    return !keys && !click;
}
