// The window while the worker thread works on the connection, against the
// test bed with the test driver's slow fetches: the event loop runs, the
// progress shows and counts up, Esc or View > Cancel stops a listing and a
// trial execution, and the finished work leaves the window as the
// synchronous calls of the database layer would.

#include "CAboutBox.h"
#include "CMainFrame.h"
#include "CVexoListView.h"
#include "CVexoResultSetView.h"
#include "CancelSignal.h"
#include "CatalogWorker.h"
#include "ConnectionLogin.h"
#include "DbTestSupport.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnCatalog.h"
#include "ServerIdentity.h"
#include "Settings.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sqlext.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kConnectionCommands[] = {
    CMainFrame::ID_CONNECT, CMainFrame::ID_DISCONNECT,        CMainFrame::ID_REFRESH,
    CMainFrame::ID_OPTIONS, CMainFrame::ID_EXECUTE_PROCEDURE, CMainFrame::ID_GENERATE_CLASS};

// A 10 ms timer that watches the window while work runs: how often it
// fired, the first status pane's texts, whether a connection command was
// ever enabled, and an action taken once the pane shows a text.
class WorkWatcher {
public:
    explicit WorkWatcher(CMainFrame& frame) : m_frame(frame)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    // Runs act once, when the pane's text starts with prefix during work.
    void When(const std::string& prefix, std::function<void()> act)
    {
        m_prefix = prefix;
        m_act = std::move(act);
    }

    int ticksWhileWorking = 0;
    std::vector<std::string> texts; // each change, in order
    bool commandEnabled = false;
    bool cancelDisabled = false;
    bool aboutDisabled = false;
    bool acted = false;

private:
    void Tick()
    {
        if (!m_frame.IsWorking())
            return;
        ++ticksWhileWorking;
        const std::string text = m_frame.MessagePane()->text().toStdString();
        if (texts.empty() || texts.back() != text)
            texts.push_back(text);
        for (int id : kConnectionCommands)
            commandEnabled = commandEnabled || m_frame.Action(id)->isEnabled();
        cancelDisabled = cancelDisabled || !m_frame.Action(CMainFrame::ID_VIEW_CANCEL)->isEnabled();
        aboutDisabled = aboutDisabled || !m_frame.Action(CMainFrame::ID_APP_ABOUT)->isEnabled();
        if (m_act && !acted && text.rfind(m_prefix, 0) == 0) {
            acted = true;
            m_act();
        }
    }

    CMainFrame& m_frame;
    QTimer m_timer;
    std::string m_prefix;
    std::function<void()> m_act;
};

class WindowWork : public ::testing::Test {
protected:
    CVexoListView& List() { return *w.frame->GetProcedureListView(); }
    ProcedureColumnTable& Table() { return w.frame->GetResultSetView()->Table(); }
    std::vector<std::string> ListedNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < List().GetItemCount(); ++i)
            names.push_back(List().GetItemText(i));
        return names;
    }
    std::string MessagePaneText() { return w.frame->MessagePane()->text().toStdString(); }
    // The list and the lower pane equal what the database layer gives for
    // the same data, called directly; row is the selection.
    void ExpectAsTheSynchronousRoad(int row)
    {
        CDatabase db;
        Connect(db, "QuorvaneSqlServer");
        InMemorySettingsStore settings;
        ScriptedUser user;
        const ProcedureListing listing = FillProcedureList(db, kMsSqlServer, settings, user);
        ASSERT_TRUE(listing.ok);
        EXPECT_EQ(ListedNames(), listing.names);
        EXPECT_TRUE(List().selectionModel()->isRowSelected(row, QModelIndex()));
        EXPECT_EQ(List().currentIndex().row(), row);
        ProcedureColumnTable table;
        ASSERT_TRUE(FillFromCatalog(db, table, listing.names.at(static_cast<size_t>(row)), true,
                                    settings, user));
        EXPECT_EQ(RowTexts(Table()), RowTexts(table));
        EXPECT_EQ(Table().StatusText(), table.StatusText());
        EXPECT_EQ(Table().ParamBindings().size(), table.ParamBindings().size());
        EXPECT_EQ(w.frame->ProcedurePane()->text().toStdString(), table.StatusText());
    }

    WindowFixture w;
};

TEST_F(WindowWork, SlowListingKeepsTheEventLoopRunningCountsUpAndEndsAsTheSynchronousRoad)
{
    WorkWatcher watcher(*w.frame);
    w.ConnectWithString("DSN=QuorvaneSqlServer;FetchDelayMs=60");
    ASSERT_TRUE(w.document.IsConnected());
    EXPECT_TRUE(w.user.messages.empty());
    EXPECT_GT(watcher.ticksWhileWorking, 1) << "the timer fired while the listing ran";
    EXPECT_FALSE(watcher.commandEnabled);
    EXPECT_FALSE(watcher.cancelDisabled);
    EXPECT_FALSE(watcher.aboutDisabled);

    // "Listing procedures... n" with n never going down and taking several values.
    const std::regex progress("Listing procedures\\.\\.\\. ([0-9,]+)");
    std::vector<int> counts;
    for (const std::string& text : watcher.texts) {
        std::smatch match;
        if (std::regex_match(text, match, progress))
            counts.push_back(std::stoi(match[1]));
    }
    ASSERT_GE(counts.size(), 2u) << "progress texts seen: " << watcher.texts.size();
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_LT(counts.front(), counts.back());
    // The description of row 0 that follows shows that procedure's name.
    EXPECT_NE(std::find(watcher.texts.begin(), watcher.texts.end(), List().GetItemText(0)),
              watcher.texts.end());

    EXPECT_EQ(MessagePaneText(), kReadyText);
    EXPECT_FALSE(w.Enabled(CMainFrame::ID_VIEW_CANCEL));
    for (int id : {CMainFrame::ID_DISCONNECT, CMainFrame::ID_REFRESH,
                   CMainFrame::ID_EXECUTE_PROCEDURE, CMainFrame::ID_GENERATE_CLASS})
        EXPECT_TRUE(w.Enabled(id)) << id;
    ExpectAsTheSynchronousRoad(0);

    // Refresh keeps the remembered row, through the slow worker too.
    const std::vector<std::string> names = ListedNames();
    const int orders =
        static_cast<int>(std::find(names.begin(), names.end(), "sp_orders") - names.begin());
    List().SetItemSelectedFocused(orders);
    w.frame->OnRefresh();
    ExpectAsTheSynchronousRoad(orders);
}

TEST_F(WindowWork, TheLoginRunsBesideTheWindowAndCancelGivesItUpAtOnce)
{
    {
        WorkWatcher watcher(*w.frame);
        QTimer::singleShot(300, [this] { QTest::keyClick(&List(), Qt::Key_Escape); });
        w.ConnectWithString("DSN=QuorvaneSqlServer;LoginDelayMs=4000");
        EXPECT_GT(watcher.ticksWhileWorking, 10) << "the timer fired while the login ran";
        EXPECT_EQ(watcher.texts, std::vector<std::string>{ConnectingText("")});
        EXPECT_FALSE(watcher.commandEnabled);
        EXPECT_FALSE(watcher.cancelDisabled);
        EXPECT_FALSE(watcher.aboutDisabled);
    }
    EXPECT_FALSE(w.document.IsConnected());
    EXPECT_EQ(MessagePaneText(), kCancelledWorkText);
    EXPECT_TRUE(w.Enabled(CMainFrame::ID_CONNECT));
    EXPECT_TRUE(w.user.messages.empty()) << w.user.messages.front().text;
    // Connect came back while the login still waited; that login ends by
    // itself, and its connection is closed unused.
    EXPECT_EQ(ConnectionLogin::AbandonedLogins(), 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return ConnectionLogin::AbandonedLogins() == 0; }, 15000));

    // A login that is waited for connects, with the login timeout of 30 s.
    w.ConnectWithString("DSN=QuorvaneSqlServer;LoginDelayMs=300");
    ASSERT_TRUE(w.document.IsConnected());
    EXPECT_GT(List().GetItemCount(), 0);
    SQLULEN timeout = 0;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLGetConnectAttr(w.document.m_database.m_hdbc,
                                                SQL_ATTR_LOGIN_TIMEOUT, &timeout, 0, nullptr)));
    EXPECT_EQ(timeout, 30u);
    EXPECT_EQ(MessagePaneText(), kReadyText);
}

TEST_F(WindowWork, AboutOpensDuringWorkWithTheFactsReadAtConnect)
{
    w.ConnectWithString("DSN=QuorvaneSqlServer;FetchDelayMs=60");
    ASSERT_TRUE(w.document.IsConnected());
    const std::string facts = CAboutBox::DriverInfoRowText(&w.document.m_database);
    ASSERT_FALSE(facts.empty());
    std::string shown;
    w.dialogs.answer = [&](QDialog& dialog) {
        if (auto* about = qobject_cast<CAboutBox*>(&dialog)) {
            const QAbstractItemModel* model = about->InfoList().model();
            for (int column = 0; column < model->columnCount(); ++column)
                shown += model->index(0, column).data().toString().toStdString() + "\t";
        }
        return int(QDialog::Accepted);
    };
    WorkWatcher watcher(*w.frame);
    watcher.When(kListingProgressText,
                 [this] { w.frame->Action(CMainFrame::ID_APP_ABOUT)->trigger(); });
    w.frame->OnRefresh();
    ASSERT_TRUE(watcher.acted);
    EXPECT_EQ(shown, facts);
    EXPECT_GT(List().GetItemCount(), 0) << "the listing went on";
    // Disconnected, it says so.
    w.frame->OnDisconnect();
    shown.clear();
    w.frame->Action(CMainFrame::ID_APP_ABOUT)->trigger();
    EXPECT_EQ(shown.substr(0, shown.find('\t')), CAboutBox::kNoConnectionText);
}

TEST_F(WindowWork, EscOrViewCancelStopsASlowListingAndLeavesBothListsEmptyAndTheConnectionOpen)
{
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Esc", [this] { QTest::keyClick(&List(), Qt::Key_Escape); }},
        {"View > Cancel", [this] { w.frame->Action(CMainFrame::ID_VIEW_CANCEL)->trigger(); }},
    };
    for (const auto& [way, cancel] : ways) {
        if (w.document.IsConnected())
            w.frame->OnDisconnect();
        WorkWatcher watcher(*w.frame);
        watcher.When(kListingProgressText, cancel);
        w.ConnectWithString("DSN=QuorvaneSqlServer;FetchDelayMs=200");
        EXPECT_TRUE(watcher.acted) << way;
        EXPECT_TRUE(w.document.IsConnected()) << way;
        EXPECT_EQ(List().GetItemCount(), 0) << way;
        EXPECT_EQ(Table().RowCount(), 0) << way;
        EXPECT_EQ(w.frame->ProcedurePane()->text().toStdString(), kInitialStatusText) << way;
        EXPECT_EQ(MessagePaneText(), kCancelledWorkText) << way;
        EXPECT_TRUE(w.user.messages.empty()) << way << ": " << w.user.messages.front().text;
        EXPECT_TRUE(w.Enabled(CMainFrame::ID_REFRESH)) << way;
        EXPECT_FALSE(w.Enabled(CMainFrame::ID_GENERATE_CLASS)) << way;
        EXPECT_FALSE(w.Enabled(CMainFrame::ID_VIEW_CANCEL)) << way;
    }
}

TEST_F(WindowWork, ACancelledRefreshLeavesBothListsEmptyAndTheFirstStatusText)
{
    w.ConnectWithString("DSN=QuorvaneSqlServer;FetchDelayMs=150");
    ASSERT_GT(List().GetItemCount(), 0);
    ASSERT_NE(Table().StatusText(), kInitialStatusText) << "row 0 is described";
    WorkWatcher watcher(*w.frame);
    watcher.When(kListingProgressText, [this] { QTest::keyClick(&List(), Qt::Key_Escape); });
    w.frame->OnRefresh();
    ASSERT_TRUE(watcher.acted);
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_EQ(Table().RowCount(), 0);
    EXPECT_EQ(Table().StatusText(), kInitialStatusText);
    EXPECT_EQ(w.frame->ProcedurePane()->text().toStdString(), kInitialStatusText);
    EXPECT_EQ(MessagePaneText(), kCancelledWorkText);
    EXPECT_TRUE(w.user.messages.empty()) << w.user.messages.front().text;
}

TEST_F(WindowWork, AfterACancelledDescribeNoCommandActsOnAProcedureUntilOneIsDescribed)
{
    w.ConnectWithString("DSN=QuorvaneSqlServer;FetchDelayMs=150");
    ASSERT_GE(List().GetItemCount(), 2);
    ASSERT_TRUE(w.Enabled(CMainFrame::ID_EXECUTE_PROCEDURE));
    const std::string second = List().GetItemText(1);
    {
        WorkWatcher watcher(*w.frame);
        watcher.When(second, [this] { QTest::keyClick(&List(), Qt::Key_Escape); });
        List().SetItemSelectedFocused(1);
        ASSERT_TRUE(watcher.acted);
    }
    ASSERT_EQ(MessagePaneText(), kCancelledWorkText);
    EXPECT_EQ(List().ListedProcedureName(), second);
    for (int id : {CMainFrame::ID_EXECUTE_PROCEDURE, CMainFrame::ID_GENERATE_CLASS})
        EXPECT_FALSE(w.Enabled(id)) << id;
    const std::unique_ptr<QMenu> menu = List().CreateContextMenu();
    ASSERT_TRUE(menu);
    for (const QAction* action : menu->actions())
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    // Reached anyway (a double-click, the menu's keys), they do nothing.
    const size_t dialogs = w.dialogs.shown.size();
    w.frame->OnExecuteProcedure();
    w.frame->OnGenerateClass();
    EXPECT_EQ(w.dialogs.shown.size(), dialogs);
    EXPECT_TRUE(w.user.messages.empty()) << w.user.messages.front().text;
    EXPECT_EQ(Table().RowCount(), 0);
    EXPECT_EQ(w.frame->ProcedurePane()->text().toStdString(), kInitialStatusText);

    // A describe that succeeds brings them back; an emptied table has none.
    List().SetItemSelectedFocused(0);
    EXPECT_EQ(Table().ProcedureName(), List().GetItemText(0));
    for (int id : {CMainFrame::ID_EXECUTE_PROCEDURE, CMainFrame::ID_GENERATE_CLASS})
        EXPECT_TRUE(w.Enabled(id)) << id;
    w.frame->GetResultSetView()->DeleteAllItems();
    EXPECT_FALSE(w.frame->HasDescribedProcedure());
    EXPECT_FALSE(w.Enabled(CMainFrame::ID_GENERATE_CLASS));
}

TEST_F(WindowWork, KeysDuringASlowDescribeMoveTheSelectionAndTheLastRowIsDescribedOnce)
{
    w.ConnectWithString("DSN=QuorvaneSqlServer;FetchDelayMs=150");
    ASSERT_GE(List().GetItemCount(), 5);
    List().setFocus();
    const std::vector<std::string> names = ListedNames();
    WorkWatcher watcher(*w.frame);
    // Three more Downs while row 1 is being described.
    watcher.When(names[1], [this] {
        for (int key = 0; key < 3; ++key)
            QTest::keyClick(&List(), Qt::Key_Down);
    });
    QTest::keyClick(&List(), Qt::Key_Down);
    ASSERT_TRUE(watcher.acted);
    EXPECT_EQ(List().m_nSelectedItem, 4);
    EXPECT_TRUE(List().selectionModel()->isRowSelected(4, QModelIndex()));
    // The describe of row 4 follows the end of row 1's.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Table().ProcedureName() == names[4] && !w.frame->IsWorking(); }, 10000))
        << Table().ProcedureName();
    EXPECT_TRUE(w.Enabled(CMainFrame::ID_GENERATE_CLASS));
    // One describe for row 1, one for row 4, none for the rows passed by.
    for (int row : {2, 3})
        EXPECT_EQ(std::count(watcher.texts.begin(), watcher.texts.end(), names[row]), 0) << row;
    EXPECT_EQ(std::count(watcher.texts.begin(), watcher.texts.end(), names[4]), 1);
    EXPECT_TRUE(w.user.messages.empty()) << w.user.messages.front().text;
}

TEST_F(WindowWork, EscStopsATrialExecutionThatSleepsAndLeavesTheTableAsBefore)
{
    w.ConnectTo("QuorvaneSlow");
    ASSERT_EQ(ListedNames(), std::vector<std::string>{"sp_sleeps"});
    const std::vector<std::string> before = RowTexts(Table());
    const std::string status = Table().StatusText();
    const int32_t fields = Table().FieldCount();

    WorkWatcher watcher(*w.frame);
    watcher.When(TrialProgressText("sp_sleeps"),
                 [this] { QTest::keyClick(&List(), Qt::Key_Escape); });
    w.frame->OnExecuteProcedure(); // the procedure sleeps 30 s unless cancelled
    EXPECT_TRUE(watcher.acted);
    EXPECT_NE(std::find(watcher.texts.begin(), watcher.texts.end(), TrialProgressText("sp_sleeps")),
              watcher.texts.end());
    EXPECT_EQ(RowTexts(Table()), before);
    EXPECT_EQ(Table().StatusText(), status);
    EXPECT_EQ(Table().FieldCount(), fields);
    EXPECT_TRUE(w.user.messages.empty()) << w.user.messages.front().text;
    EXPECT_EQ(MessagePaneText(), kCancelledWorkText);
    EXPECT_TRUE(w.document.IsConnected());

    // The connection serves the next command.
    w.frame->OnRefresh();
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"sp_sleeps"});
    EXPECT_EQ(Table().ProcedureName(), "sp_sleeps");
    EXPECT_EQ(MessagePaneText(), kReadyText);
}

TEST_F(WindowWork, ClosingTheWindowDuringASlowListingStopsItAndSavesThePlacement)
{
    WorkWatcher watcher(*w.frame);
    watcher.When(kListingProgressText, [this] { w.frame->close(); });
    w.ConnectWithString("DSN=QuorvaneSqlServer;FetchDelayMs=200");
    EXPECT_TRUE(watcher.acted);
    EXPECT_FALSE(w.frame->isVisible());
    EXPECT_FALSE(w.frame->IsWorking());
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_TRUE(w.user.messages.empty()) << w.user.messages.front().text;
    EXPECT_FALSE(settings::Read(w.settings, settings::WindowPos).empty());
}

// A cancel that comes while the job's statement is registered as waiting
// but before the driver is inside the call finds nothing to interrupt (the
// test driver logs it as outside a call). The worker sends the cancel again
// until the job has ended, so it reaches the call once the call waits:
// after Cancel, with the events running, and in CancelAndWait, without.
TEST(CatalogWorkerCancel, ReachesACallThatHadNotStartedWaitingWhenTheFirstCancelCame)
{
    const std::pair<const char*, void (CatalogWorker::*)()> ways[] = {
        {"Cancel", &CatalogWorker::Cancel},
        {"CancelAndWait", &CatalogWorker::CancelAndWait},
    };
    const std::string cancelLog =
        "/tmp/quorvane-worker-cancel-" + std::to_string(getpid()) + ".log";
    for (const auto& [way, cancel] : ways) {
        std::remove(cancelLog.c_str());
        CDatabase database;
        Connect(database, "QuorvaneSqlServer;CancelLog=" + cancelLog);
        CatalogWorker worker(database);
        std::atomic<bool> registered{false};
        bool cancelled = false;
        QTimer firstCancel;
        firstCancel.setInterval(5);
        QObject::connect(&firstCancel, &QTimer::timeout, [&, cancel = cancel] {
            if (registered && !cancelled) {
                cancelled = true;
                (worker.*cancel)();
            }
        });
        firstCancel.start();
        ScriptedUser user;
        const CatalogWorker::Outcome outcome = worker.Run(
            [&](const YesNoQuestion&) {
                SQLHSTMT hstmt = nullptr;
                if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, database.m_hdbc, &hstmt)))
                    return false;
                CancelSignal& signal = *database.GetCancelSignal();
                signal.Run(hstmt, true, [&] {
                    registered = true;
                    // Long after the first SQLCancel has come back.
                    while (!signal.Cancelled())
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    return SQLExecDirect(
                        hstmt,
                        const_cast<SQLCHAR*>(reinterpret_cast<const SQLCHAR*>("SELECT SLEEP(20)")),
                        SQL_NTS);
                });
                SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
                return true;
            },
            user);
        EXPECT_EQ(outcome, CatalogWorker::Outcome::Cancelled) << way;
        std::ostringstream seen;
        seen << std::ifstream(cancelLog).rdbuf();
        EXPECT_EQ(seen.str().rfind("SQLCancel outside a call\n", 0), 0u)
            << way << ": " << seen.str();
        EXPECT_NE(seen.str().find("SQLCancel during SQLExecDirect\n"), std::string::npos)
            << way << ": " << seen.str();
        EXPECT_TRUE(user.messages.empty()) << way << ": " << user.messages.front().text;
    }
    std::remove(cancelLog.c_str());
}

} // namespace

// A cancel the wait has not seen yet wins over a login that has ended
// meanwhile: the user gave it up, so it does not connect.
TEST(ConnectionLogin, ACancelAfterTheLoginEndedStillGivesCancelled)
{
    ConnectionLogin login("DSN=QuorvaneSqlServer", 30);
    ASSERT_EQ(login.Wait(), ConnectionLogin::Outcome::Connected);
    login.Cancel();
    EXPECT_EQ(login.Wait(), ConnectionLogin::Outcome::Cancelled);
    EXPECT_EQ(ConnectionLogin::AbandonedLogins(), 0) << "an ended login is not left running";
}

// An application that quits ends the wait: the login still running is
// given up like a cancelled one, and ends by itself.
TEST(ConnectionLogin, AQuitDuringTheLoginAbandonsIt)
{
    {
        ConnectionLogin login("DSN=QuorvaneSqlServer;LoginDelayMs=1000", 30);
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        EXPECT_EQ(login.Wait(), ConnectionLogin::Outcome::Cancelled);
        EXPECT_EQ(ConnectionLogin::AbandonedLogins(), 1);
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return ConnectionLogin::AbandonedLogins() == 0; }, 15000));
    // The quit holds until the application's loop runs again; this lets
    // the tests after this one run their loops.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
