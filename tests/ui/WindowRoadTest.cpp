// The whole road through the window against the MariaDB test bed: connect
// through the connection dialog, the procedure list and the column table,
// Execute Procedure, Generate Class, Refresh, Disconnect, the rejected
// server, both server kinds and the keys.

#include "CGenerateClassDlg.h"
#include "CMainFrame.h"
#include "COptionsSheet.h"
#include "CTrialValuesDlg.h"
#include "CVexoListView.h"
#include "CVexoResultSetView.h"
#include "ClassWriters.h"
#include "DbTestSupport.h"
#include "ProcedureColumnTable.h"
#include "ServerSessions.h"
#include "Settings.h"
#include "TrialTransaction.h"
#include "WindowTestSupport.h"
#include "WritingProcedure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <regex>

namespace {

// Each test builds its own fixture, so the window, settings, dialogs and recorded messages in w
// start afresh. A test drives the frame through its actions, slots, keys or mouse, lets
// w.dialogs.answer play the user in a dialog, and then reads the list, the column table, the
// status pane and w.user.messages. Selecting a row in the list loads the table, and the pane
// reports on that table, so most tests connect, select and execute in that order.
class WindowRoad : public ::testing::Test {
protected:
    CVexoListView& List() { return *w.frame->GetProcedureListView(); }
    CVexoResultSetView& ResultSet() { return *w.frame->GetResultSetView(); }
    ProcedureColumnTable& Table() { return ResultSet().Table(); }

    // Compares whole names and returns the first match. ADD_FAILURE marks the test as failed
    // without ending it, so a caller goes on with -1.
    int RowOf(const std::string& name)
    {
        for (int i = 0; i < List().GetItemCount(); ++i)
            if (List().GetItemText(i) == name)
                return i;
        ADD_FAILURE() << name << " is not listed";
        return -1;
    }
    std::vector<std::string> ListedNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < List().GetItemCount(); ++i)
            names.push_back(List().GetItemText(i));
        return names;
    }
    // Goes through the list's own selection call, not the table, so the table is filled by the
    // same reaction that a user's selection causes.
    void Select(const std::string& name) { List().SetItemSelectedFocused(RowOf(name)); }
    // Adds 1 for each row whose type cell equals kKindResultCol, so parameter rows are left out.
    // After sp_orders has run, the table has 3 parameter rows and 3 result rows, and this returns
    // 3 while RowCount() is 6.
    int ResultColumnRows()
    {
        int rows = 0;
        for (int i = 0; i < Table().RowCount(); ++i)
            rows += Table().GetCellText(i, kColumnType) == kKindResultCol;
        return rows;
    }
    std::string PaneText() { return w.frame->ProcedurePane()->text().toStdString(); }
    // Key presses and focus checks need an active window, so tests call this before them. The
    // ASSERT leaves only this helper when it fails; the calling test continues, marked as failed.
    void Activate()
    {
        w.frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.frame.get()));
    }
    // The one picture of a disconnected window, shared by a plain disconnect, a rejected server, a
    // cancelled or failed connection and a failed rollback. The checks are EXPECTs, so one run
    // reports all that is wrong. m_strDBMSName is left out because it outlives a disconnect.
    void ExpectDisconnectedAndEmpty()
    {
        EXPECT_FALSE(w.document.IsConnected());
        EXPECT_EQ(w.frame->windowTitle(), QStringLiteral("Quorvane"));
        EXPECT_EQ(List().GetItemCount(), 0);
        EXPECT_EQ(Table().RowCount(), 0);
        EXPECT_EQ(Table().ParamCount(), 0);
        EXPECT_EQ(PaneText(), kInitialStatusText);
        EXPECT_TRUE(w.Enabled(CMainFrame::ID_CONNECT));
        for (int id : {CMainFrame::ID_DISCONNECT, CMainFrame::ID_REFRESH, CMainFrame::ID_OPTIONS,
                       CMainFrame::ID_EXECUTE_PROCEDURE, CMainFrame::ID_GENERATE_CLASS})
            EXPECT_FALSE(w.Enabled(id)) << id;
    }

    // The fixture member outlives the locals of a test body. An answer that captures such locals
    // by reference must therefore not be called once the body has ended.
    WindowFixture w;
};

TEST_F(WindowRoad, ConnectListsTheProceduresAndShowsRowZero)
{
    w.ConnectTo("QuorvaneSqlServer");
    EXPECT_TRUE(w.user.messages.empty());
    ASSERT_TRUE(w.document.IsConnected());
    // Exactly one dialog, so connecting asks nothing further once a source is chosen.
    EXPECT_EQ(w.dialogs.shown, std::vector<std::string>{"CConnectionDlg"});
    EXPECT_EQ(w.frame->m_strDBMSName, "MICROSOFT SQL SERVER");
    EXPECT_EQ(w.frame->windowTitle(), QStringLiteral("quorvane_sample - Quorvane"));
    // A successful connection through the dialog stores the source name; the tests of rejected and
    // failed connections check that the entry is absent.
    EXPECT_EQ(settings::Read(w.settings, settings::LastDataSource), "QuorvaneSqlServer");

    const std::vector<std::string> names = ListedNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "sp_orders"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "sp with space"), names.end());
    // Three separate states have to agree on row 0: Qt's selection, Qt's current index, and the
    // list's own m_nSelectedItem, which Refresh later uses to find the row again.
    EXPECT_TRUE(List().selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_EQ(List().currentIndex().row(), 0);
    EXPECT_EQ(List().m_nSelectedItem, 0);
    EXPECT_EQ(Table().ProcedureName(), names.front());
    EXPECT_EQ(PaneText(), Table().StatusText());
    // rfind with position 0 can match only at the start, so this is a prefix test. The counts
    // after the prefix depend on which procedure comes first and are left open.
    EXPECT_EQ(PaneText().rfind("Procedure Name: " + names.front() + "; m_nFields = ", 0), 0u);
    const QLabel* pane = w.frame->ProcedurePane();
    // The pane is exactly as wide as its text, so it has to be resized whenever the text changes.
    EXPECT_EQ(pane->width(), pane->fontMetrics().horizontalAdvance(pane->text()));

    // The exact reverse of the command states in ExpectDisconnectedAndEmpty: Connect is off and
    // the other five are on.
    EXPECT_FALSE(w.Enabled(CMainFrame::ID_CONNECT));
    for (int id : {CMainFrame::ID_DISCONNECT, CMainFrame::ID_REFRESH, CMainFrame::ID_OPTIONS,
                   CMainFrame::ID_EXECUTE_PROCEDURE, CMainFrame::ID_GENERATE_CLASS})
        EXPECT_TRUE(w.Enabled(id)) << id;
}

TEST_F(WindowRoad, SelectingAndExecutingFillsTheColumnTable)
{
    w.ConnectTo("QuorvaneSqlServer");
    Select("sp_orders");
    EXPECT_EQ(Table().ProcedureName(), "sp_orders");
    EXPECT_EQ(Table().ParamCount(), 3);
    // Before a run the table holds parameters only, one row each, so both counts are 3 and
    // m_nFields is still 0.
    EXPECT_EQ(Table().RowCount(), 3);
    EXPECT_EQ(PaneText(), "Procedure Name: sp_orders; m_nFields = 0; m_nParams = 3");

    // The second run shows that result rows are replaced and not appended. If the first run's rows
    // stayed, the count would be 6 instead of 3 and the model would end with 9 rows instead of 6.
    for (int run = 0; run < 2; ++run) {
        w.frame->Action(CMainFrame::ID_EXECUTE_PROCEDURE)->trigger();
        EXPECT_TRUE(w.user.messages.empty())
            << (w.user.messages.empty() ? "" : w.user.messages[0].text);
        EXPECT_EQ(ResultColumnRows(), 3) << "one set of result rows after run " << run;
        // The parameters take rows 0 to 2, so the first result column is at row 3.
        EXPECT_EQ(Table().GetCellText(3, kColumnName), "id");
        EXPECT_EQ(PaneText(), "Procedure Name: sp_orders; m_nFields = 3; m_nParams = 3");
    }
    // The view's model has to agree with the table behind it: 3 parameters plus 3 result columns.
    EXPECT_EQ(ResultSet().model()->rowCount(), 6);
}

// The dialog writes into one folder and the writer functions, called directly, into another; the
// two pairs of files must match byte for byte. The procedure is executed first so that the table
// holds result columns as well as parameters.
TEST_F(WindowRoad, GenerateClassWritesBothFilesAsTheGeneratorDoes)
{
    TempDir folder;
    TempDir reference;
    w.ConnectTo("QuorvaneSqlServer");
    Select("sp_orders");
    w.frame->OnExecuteProcedure();
    // Called for a dialog the window opens. Anything but the expected dialog is rejected, so an
    // unexpected one closes instead of waiting for input.
    w.dialogs.answer = [&](QDialog& dialog) {
        auto* generate = qobject_cast<CGenerateClassDlg*>(&dialog);
        if (!generate)
            return int(QDialog::Rejected);
        EXPECT_EQ(generate->ClassNameBox()->text(), QStringLiteral("sp_orders"));
        generate->ProjectDirBox()->setEditText(QString::fromStdString(folder.Path()));
        // Clicking the real button runs the dialog's own checks and file writing; result() then
        // tells the frame how the dialog ended.
        generate->OkButton()->click();
        return dialog.result();
    };
    w.frame->Action(CMainFrame::ID_GENERATE_CLASS)->trigger();
    EXPECT_EQ(w.dialogs.shown.back(), "CGenerateClassDlg");
    EXPECT_TRUE(w.user.messages.empty());

    const std::string header = ReadBytes(folder / "sp_orders.h");
    std::smatch guid;
    // The include guard carries the GUID of this generation, which the reference files must reuse
    // or they would differ. An ASSERT, because the five groups are read below. The match holds
    // iterators into header, so that string must stay unchanged until they have been used.
    ASSERT_TRUE(
        std::regex_search(header, guid,
                          std::regex("__([0-9A-F]{8})_([0-9A-F]{4})_([0-9A-F]{4})_([0-9A-F]{4})"
                                     "_([0-9A-F]{12})__INCLUDED_")));
    GenerationRequest request;
    // The counts come from the table the window has just generated from, and the writers read the
    // same table, so it must not be reloaded or executed between the two generations.
    CopyTableCounts(request, Table());
    request.ClassName = "sp_orders";
    request.FileName = "sp_orders.cpp";
    request.ProjectDirectory = reference.Path();
    // The guard joins the GUID parts with underscores while the context takes hyphens:
    // __01234567_89AB_CDEF_0123_456789ABCDEF__INCLUDED_ gives
    // 01234567-89AB-CDEF-0123-456789ABCDEF.
    WriterContext context{Table(), "sp_orders", w.user,
                          guid[1].str() + "-" + guid[2].str() + "-" + guid[3].str() + "-" +
                              guid[4].str() + "-" + guid[5].str()};
    ASSERT_TRUE(WriteImplementationFile(request, context).written);
    ASSERT_TRUE(WriteHeaderFile(request, context).written);
    EXPECT_EQ(ReadBytes(folder / "sp_orders.cpp"), ReadBytes(reference / "sp_orders.cpp"));
    EXPECT_EQ(header, ReadBytes(reference / "sp_orders.h"));
    // Both pairs of files come from the same writers, so the comparisons above would not notice if
    // the line endings changed in both. This check pins CR LF by itself.
    EXPECT_NE(header.find("\r\n"), std::string::npos);
}

TEST_F(WindowRoad, RefreshRefillsInServerOrderAndKeepsTheRememberedRow)
{
    // A window small enough that the remembered row lies below the first screenful.
    w.frame->showNormal();
    w.frame->resize(640, 240);
    w.ConnectTo("QuorvaneSqlServer");
    const std::vector<std::string> serverOrder = ListedNames();
    // at() throws when fewer than four procedures are listed, which fails the test instead of
    // reading past the end.
    Select(serverOrder.at(3));
    List().OnColumnClick(0); // descending: the row moves, the remembered index follows it
    // With ten distinct names that arrive in ascending order, the descending sort moves row 3 to
    // row 6, and 6 is then the remembered index.
    const int remembered = List().m_nSelectedItem;
    EXPECT_EQ(List().GetItemText(remembered), serverOrder.at(3));
    EXPECT_EQ(Table().ProcedureName(), serverOrder.at(3)) << "a sort does not reload the table";
    List().scrollToTop();
    const auto shown = [this](int row) {
        // The whole row rectangle must lie inside the viewport; a row cut off at the edge does not
        // count as shown.
        return List().viewport()->rect().contains(List().visualRect(List().model()->index(row, 0)));
    };
    // A precondition: if the row were visible already, the check after Refresh would pass without
    // any scrolling.
    ASSERT_FALSE(shown(remembered)) << "the list shows every row at once";
    // A shown view scrolls to a new current row by itself; with that off,
    // only the listing's own scrolling can bring the row into view.
    List().setAutoScroll(false);

    w.frame->Action(CMainFrame::ID_REFRESH)->trigger();
    // Refresh drops the user's sort and lists in the server's order again.
    EXPECT_EQ(ListedNames(), serverOrder);
    // What is kept is the index, not the procedure. In the example of ten names, row 6 stays
    // selected, but it now holds the seventh name of the server's order, and the table must follow
    // to that procedure.
    EXPECT_EQ(List().m_nSelectedItem, remembered);
    EXPECT_TRUE(List().selectionModel()->isRowSelected(remembered, QModelIndex()));
    EXPECT_TRUE(shown(remembered));
    EXPECT_EQ(Table().ProcedureName(), serverOrder.at(static_cast<size_t>(remembered)));
    // The flag must be down again after the listing, whatever path Refresh took.
    EXPECT_FALSE(w.frame->m_bRefreshing);
}

TEST_F(WindowRoad, DisconnectEmptiesBothListsAndKeepsTheServerName)
{
    w.ConnectTo("QuorvaneSqlServer");
    Select("sp_orders");
    w.frame->Action(CMainFrame::ID_DISCONNECT)->trigger();
    ExpectDisconnectedAndEmpty();
    // The parameter bindings are kept apart from the visible rows, so emptying the rows alone
    // would not be enough.
    EXPECT_TRUE(Table().ParamBindings().empty());
    EXPECT_EQ(w.frame->m_strDBMSName, "MICROSOFT SQL SERVER");
}

TEST_F(WindowRoad, ConnectAndDisconnectLeaveNoSessionOnTheServer)
{
    // The window connects to the database named by this helper, so the counted sessions are those
    // the loop below opens.
    const ServerSessions sessions("quorvane_sessions_window");
    const int before = sessions.Count();
    // A negative count means that counting failed; without this check the comparisons below would
    // mean nothing.
    ASSERT_GE(before, 0) << "the server's sessions cannot be counted";
    // Ten rounds make a leak plain: one session left behind in each round would end at before +
    // 10.
    for (int cycle = 0; cycle < 10; ++cycle) {
        w.ConnectWithString("DSN=QuorvaneSqlServer;DATABASE=" + sessions.Database());
        ASSERT_TRUE(w.document.IsConnected()) << cycle;
        // Proves once that the counter notices the window. A counter blind to it would return the
        // starting number at the end even if sessions leaked.
        if (cycle == 0) {
            EXPECT_EQ(sessions.Count(), before + 1) << "the count sees the window's session";
        }
        w.frame->Action(CMainFrame::ID_DISCONNECT)->trigger();
    }
    // Waits for the count to fall, because a server may list a session for a moment after the
    // client has closed it.
    EXPECT_EQ(sessions.WaitForCountAtMost(before), before);
}

TEST_F(WindowRoad, UnsupportedServerIsRejectedWithItsMessage)
{
    w.ConnectTo("QuorvaneMariaDB");
    // Exactly one message, and an ASSERT because its text and icon are read next.
    ASSERT_EQ(w.user.messages.size(), 1u);
    EXPECT_EQ(w.user.messages[0].text,
              "DSN: QuorvaneMariaDB; DBMS: MARIADB\nCurrently QRVN supports MS SQL Server, Sybase "
              "SQL Server, Sybase SQL Anywhere, and\nAdaptive Server Anywhere only.");
    EXPECT_EQ(w.user.messages[0].icon, MessageIcon::None);
    ExpectDisconnectedAndEmpty();
    // The source could be reached, but a rejected server must not be remembered; the entry is
    // absent, not merely blank.
    EXPECT_FALSE(w.settings.Contains("Settings", "LastDataSource"));
}

TEST_F(WindowRoad, DeclinedOrFailedConnectionsLeaveTheProgramDisconnected)
{
    w.ConnectTo(""); // Cancel
    EXPECT_TRUE(w.user.messages.empty());
    ExpectDisconnectedAndEmpty();

    // Only the icon and the presence of a text are checked for an unknown source, not its wording.
    w.ConnectWithString("DSN=NoSuchSource;");
    ASSERT_EQ(w.user.messages.size(), 1u);
    EXPECT_EQ(w.user.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_FALSE(w.user.messages[0].text.empty());
    ExpectDisconnectedAndEmpty();

    // A refused login: the driver's diagnostics, never the password.
    w.dialogs.answer = [](QDialog& dialog) {
        auto* connection = qobject_cast<CConnectionDlg*>(&dialog);
        connection->SelectDataSource("QuorvaneSqlServer");
        connection->UserBox()->setText(QStringLiteral("quorvane_nobody"));
        connection->PasswordBox()->setText(QStringLiteral("S3cret-Word"));
        EXPECT_EQ(connection->PasswordBox()->echoMode(), QLineEdit::Password);
        connection->accept();
        return dialog.result();
    };
    // Called directly so that the answer set above fills in the dialog with the refused login.
    w.frame->OnConnect();
    // The message list is not cleared in this test: entry 0 is from the unknown source, entry 1
    // from the refused login.
    ASSERT_EQ(w.user.messages.size(), 2u);
    EXPECT_EQ(w.user.messages[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(w.user.messages[1].text.find("S3cret-Word"), std::string::npos);
    EXPECT_FALSE(w.document.IsConnected());
    // None of the three attempts, cancelled, unknown or refused, may leave a remembered source.
    EXPECT_FALSE(w.settings.Contains("Settings", "LastDataSource"));
}

TEST_F(WindowRoad, AnywhereKindListsFromSysobjectsAndCannotExecute)
{
    w.ConnectTo("QuorvaneAnywhere");
    ASSERT_TRUE(w.document.IsConnected());
    // The order is compared too. list_orders comes before count_orders, so the listing has not
    // been sorted by name.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"list_orders", "count_orders"}));
    EXPECT_FALSE(w.Enabled(CMainFrame::ID_EXECUTE_PROCEDURE));
    EXPECT_TRUE(w.Enabled(CMainFrame::ID_GENERATE_CLASS));
    EXPECT_EQ(Table().ProcedureName(), "list_orders");
    EXPECT_EQ(Table().ParamCount(), 2);
    // The parameters are shown as rows, yet nothing is prepared for a call, which fits Execute
    // being disabled while Generate Class stays available.
    EXPECT_TRUE(Table().ParamBindings().empty()) << "no bindings for the Anywhere kind";

    // The caller owns the menu. Its entries must carry the same enabled states as the frame's
    // commands for this server kind.
    std::unique_ptr<QMenu> menu = List().CreateContextMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->title(), QStringLiteral("&VexoListVw"));
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&Execute Procedure"));
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Execute With &Values..."));
    EXPECT_FALSE(menu->actions()[1]->isEnabled());
    EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("&Generate Class..."));
    EXPECT_TRUE(menu->actions()[2]->isEnabled());

    const int rows = Table().RowCount();
    // Calls the handler itself, since a double-click does not pass through the disabled action and
    // needs its own guard.
    List().OnDblClk();
    EXPECT_EQ(Table().RowCount(), rows) << "a double-click does nothing for the Anywhere kind";

    // Options: Cancel refreshes nothing; OK lists again with the stored ShowSP.
    List().SetItemSelectedFocused(1);
    w.dialogs.answer = [](QDialog&) { return int(QDialog::Rejected); };
    w.frame->Action(CMainFrame::ID_OPTIONS)->trigger();
    EXPECT_EQ(List().GetItemCount(), 2);
    // Stands in for a user who changes the setting and presses OK: it writes ShowSP and returns
    // Accepted without touching the sheet's controls. What is tested is how the frame reacts to
    // Accepted.
    w.dialogs.answer = [this](QDialog& dialog) {
        EXPECT_TRUE(qobject_cast<COptionsSheet*>(&dialog));
        settings::WriteInt(w.settings, settings::ShowSP, 1);
        return int(QDialog::Accepted);
    };
    w.frame->Action(CMainFrame::ID_OPTIONS)->trigger();
    // The list grows from 2 to 4 entries, so the new setting was read by this listing, without a
    // new connection.
    EXPECT_EQ(List().GetItemCount(), 4);
    EXPECT_TRUE(List().selectionModel()->isRowSelected(1, QModelIndex()));
}

TEST_F(WindowRoad, EmptyDatabaseListsNothingAndOffersNoProcedureCommands)
{
    // Shown before: a procedure of another database, which a stale call
    // would try to run there.
    w.ConnectTo("QuorvaneSqlServer");
    // Leaves sp_orders as the last procedure shown before the empty database is opened, so a name
    // kept by mistake would show up below.
    Select("sp_orders");
    w.frame->OnDisconnect();
    w.ConnectTo("QuorvaneEmpty");
    ASSERT_TRUE(w.document.IsConnected());
    EXPECT_TRUE(w.user.messages.empty());
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_FALSE(List().CreateContextMenu()) << "no menu on an empty list";
    EXPECT_FALSE(w.Enabled(CMainFrame::ID_EXECUTE_PROCEDURE));
    EXPECT_FALSE(w.Enabled(CMainFrame::ID_GENERATE_CLASS));
    // Commands that need only a connection stay on; those that need a selected procedure are off.
    EXPECT_TRUE(w.Enabled(CMainFrame::ID_REFRESH));
    EXPECT_EQ(PaneText(), kInitialStatusText);
    EXPECT_EQ(Table().ProcedureName(), "");

    Activate();
    // The mouse event goes through Qt's event handling and the next line calls the handler
    // directly, so both ways in are tried with no row to hit.
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    List().OnDblClk();
    EXPECT_TRUE(w.user.messages.empty()) << "nothing ran";
    EXPECT_EQ(Table().RowCount(), 0);
    EXPECT_EQ(PaneText(), kInitialStatusText);
}

TEST_F(WindowRoad, KeysReachOnlyEnabledCommandsAndAltZIsNoKey)
{
    w.ConnectTo("QuorvaneSqlServer");
    Select("sp_orders");
    Activate();
    // Connecting has already shown one dialog, so the keys are judged by whether the number grows.
    const size_t dialogsBefore = w.dialogs.shown.size();
    QTest::keyClick(w.frame.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(w.dialogs.shown.size(), dialogsBefore) << "Ctrl+T does nothing while connected";
    QTest::keyClick(w.frame.get(), Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(w.dialogs.shown.size(), dialogsBefore) << "Alt+Z does nothing";
    QTest::keyClick(w.frame.get(), Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(ResultColumnRows(), 3) << "Alt+X executes";

    // Ctrl+Shift+T disconnects, which also switches off Execute. The Alt+X that follows must
    // therefore leave the emptied table at 0 rows.
    QTest::keyClick(w.frame.get(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(w.document.IsConnected());
    QTest::keyClick(w.frame.get(), Qt::Key_X, Qt::AltModifier); // disabled now
    EXPECT_EQ(Table().RowCount(), 0);
}

TEST_F(WindowRoad, DoubleClickBelowTheLastRowExecutesTheSelection)
{
    w.ConnectTo("QuorvaneSqlServer");
    Select("sp_orders");
    Activate();
    QWidget* viewport = List().viewport();
    // Three pixels above the lower edge is below the last row only while the list does not fill
    // the viewport. On a longer list the click would land on a row and could change the selection,
    // which the name check at the end would catch.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier,
                       QPoint(10, viewport->height() - 3));
    EXPECT_EQ(ResultColumnRows(), 3);
    EXPECT_EQ(Table().ProcedureName(), "sp_orders");
}

TEST_F(WindowRoad, TheRememberedRowSurvivesFocusMovingToAnotherPane)
{
    w.ConnectTo("QuorvaneSqlServer");
    const int row = RowOf("sp_orders");
    List().SetItemSelectedFocused(row);
    Activate();
    List().setFocus();
    ResultSet().setFocus();
    // Without this the test could pass although the focus never left the list.
    ASSERT_TRUE(ResultSet().hasFocus());
    EXPECT_TRUE(List().selectionModel()->isRowSelected(row, QModelIndex()));
    List().setFocus();
    EXPECT_TRUE(List().selectionModel()->isRowSelected(row, QModelIndex()));
    EXPECT_EQ(List().currentIndex().row(), row);
    EXPECT_EQ(Table().ProcedureName(), "sp_orders");
}

} // namespace

namespace {

TEST_F(WindowRoad, ListingFailuresEmptyBothListsAndKeepTheConnection)
{
    w.ConnectTo("QuorvaneNoProcedures");
    ASSERT_TRUE(w.document.IsConnected());
    // The driver offers no procedure listing. That ends the listing with a notice but not the
    // connection, so Refresh stays available.
    EXPECT_EQ(w.user.Texts(), std::vector<std::string>{"::SQLProcedures not supported."});
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_EQ(PaneText(), kInitialStatusText);
    EXPECT_TRUE(w.Enabled(CMainFrame::ID_REFRESH));

    // A server that goes away: Refresh fails, both panes are emptied.
    PrivateServer server;
    // A server of this test's own, so killing it does not disturb the shared data sources.
    ASSERT_TRUE(server.started());
    w.frame->OnDisconnect();
    // Drops the notice from the first half, so the counts below refer to the private server alone.
    w.user.messages.clear();
    w.ConnectWithString(server.ConnectString());
    ASSERT_TRUE(w.document.IsConnected());
    Select("sp_orders");
    // Establishes that there are rows to lose; otherwise the empty table after Refresh would prove
    // nothing.
    ASSERT_EQ(Table().RowCount(), 3);
    server.Kill();
    w.frame->Action(CMainFrame::ID_REFRESH)->trigger();
    ASSERT_EQ(w.user.messages.size(), 1u);
    EXPECT_EQ(w.user.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_EQ(Table().RowCount(), 0);
    EXPECT_EQ(Table().ProcedureName(), "") << "the shown procedure went with its rows";
    EXPECT_EQ(PaneText(), kInitialStatusText);
    // A double-click in the emptied list runs nothing (the stale call would
    // have reached the dead server and brought a second message).
    Activate();
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Still the single message from Refresh, so the double-click added none.
    EXPECT_EQ(w.user.messages.size(), 1u);
    EXPECT_EQ(Table().RowCount(), 0);
    // The name is still the one stored by ConnectTo at the start of the test.
    EXPECT_EQ(settings::Read(w.settings, settings::LastDataSource), "QuorvaneNoProcedures")
        << "a typed connection string is not remembered";
}

// A driver without SQLProcedureColumns: describing the selected row shows
// the driver's notice once, without an icon, and the table stays empty.
TEST_F(WindowRoad, ADriverWithoutProcedureColumnsGetsItsNoticeWhenARowIsDescribed)
{
    w.ConnectTo("QuorvaneNoProcedureColumns");
    ASSERT_TRUE(w.document.IsConnected());
    ASSERT_GT(List().GetItemCount(), 0);
    // Connecting selects row 0 and describes it, so the notice is there without any selection made
    // by the test.
    ASSERT_EQ(w.user.messages.size(), 1u) << w.user.messages.size();
    EXPECT_EQ(w.user.messages[0].text, kProcedureColumnsNotSupportedText);
    EXPECT_EQ(w.user.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(Table().RowCount(), 0);
}

} // namespace

namespace {

TEST_F(WindowRoad, TheDbmsNameDecidesTheKindAndWhetherExecuteIsOffered)
{
    // The driver's DBMS name decides the kind: the two names ending in SQL SERVER can execute, the
    // two ending in ANYWHERE cannot. Both execute commands must follow the same rule.
    const struct {
        const char* dsn;
        const char* dbmsName;
        bool execute;
    } cases[] = {{"QuorvaneSqlServer", "MICROSOFT SQL SERVER", true},
                 {"QuorvaneSybaseServer", "SQL SERVER", true},
                 {"QuorvaneAnywhere", "ADAPTIVE SERVER ANYWHERE", false},
                 {"QuorvaneSqlAnywhere", "SYBASE SQL ANYWHERE", false}};
    for (const auto& c : cases) {
        w.ConnectTo(c.dsn);
        ASSERT_TRUE(w.document.IsConnected()) << c.dsn;
        EXPECT_EQ(w.frame->m_strDBMSName, c.dbmsName);
        EXPECT_GT(List().GetItemCount(), 0) << c.dsn;
        EXPECT_EQ(w.Enabled(CMainFrame::ID_EXECUTE_PROCEDURE), c.execute) << c.dsn;
        EXPECT_EQ(w.Enabled(CMainFrame::ID_EXECUTE_WITH_VALUES), c.execute) << c.dsn;
        EXPECT_TRUE(w.Enabled(CMainFrame::ID_GENERATE_CLASS)) << c.dsn;
        // All cases share one window, and Connect is enabled only while disconnected, so each
        // round has to end its connection.
        w.frame->OnDisconnect();
    }
    EXPECT_TRUE(w.user.messages.empty());
}

} // namespace

namespace {

// The trial execution, on procedures that insert a row into a table of
// their own (made in quorvane_trial for the one test).
TEST_F(WindowRoad, ExecuteRollsBackUnlessTheOptionsBoxIsUnticked)
{
    WritingProcedure procedure;
    w.ConnectTo("QuorvaneTrial");
    Select(procedure.Name());
    ASSERT_EQ(Table().ProcedureName(), procedure.Name());
    w.frame->Action(CMainFrame::ID_EXECUTE_PROCEDURE)->trigger();
    // The result columns stay in the table although the run's changes were undone.
    EXPECT_EQ(ResultColumnRows(), 2);
    EXPECT_EQ(procedure.Rows(), 0) << "the insert was rolled back";

    // Untick the box on the Options sheet: what the procedure did stays.
    w.dialogs.answer = [](QDialog& dialog) {
        auto* sheet = qobject_cast<COptionsSheet*>(&dialog);
        if (!sheet)
            return int(QDialog::Rejected);
        // click() toggles the box, so it unticks only because the box starts ticked; the stored 0
        // checked below confirms the direction.
        sheet->MiscPage().m_checkRollbackTrial->click();
        sheet->OkButton().click();
        return dialog.result();
    };
    w.frame->Action(CMainFrame::ID_OPTIONS)->trigger();
    w.dialogs.answer = nullptr;
    ASSERT_EQ(settings::ReadInt(w.settings, settings::RollbackTrial), 0);
    Select(procedure.Name()); // other tests' procedures may have come or gone meanwhile
    w.frame->Action(CMainFrame::ID_EXECUTE_PROCEDURE)->trigger();
    EXPECT_EQ(ResultColumnRows(), 2);
    // One row, not two: the first run left nothing and only the second one stays.
    EXPECT_EQ(procedure.Rows(), 1);
    // The text after << is evaluated only when the check fails, that is, when there is a message
    // to print; an empty list is never indexed.
    EXPECT_TRUE(w.user.messages.empty()) << w.user.messages[0].text;
    EXPECT_TRUE(w.user.questions.empty());
}

TEST_F(WindowRoad, ADataSourceThatCannotUndoAsksAndRunsOnlyAfterYes)
{
    WritingProcedure procedure;
    w.ConnectTo("QuorvaneNoUndo");
    Select(procedure.Name());
    // The pane as it reads after selection, with no fields yet. It is compared again after No to
    // show that a declined run leaves the display alone.
    const std::string pane =
        "Procedure Name: " + procedure.Name() + "; m_nFields = 0; m_nParams = 1";
    ASSERT_EQ(PaneText(), pane);
    const std::string question = "The data source cannot undo a trial execution of <" +
                                 procedure.Name() + ">. Run it anyway?";

    w.user.answerYes = false;
    w.frame->Action(CMainFrame::ID_EXECUTE_PROCEDURE)->trigger();
    EXPECT_EQ(w.user.questions, std::vector<std::string>{question});
    EXPECT_EQ(w.user.questionDefaultsNo, std::vector<bool>{true}) << "Enter must not run it";
    EXPECT_EQ(ResultColumnRows(), 0);
    EXPECT_EQ(PaneText(), pane);
    EXPECT_EQ(procedure.Rows(), 0) << "No does not run it";

    w.user.answerYes = true;
    w.frame->Action(CMainFrame::ID_EXECUTE_PROCEDURE)->trigger();
    // The recorder keeps both questions. The second one shows that an earlier answer is not reused
    // and each run asks anew.
    EXPECT_EQ(w.user.questions, (std::vector<std::string>{question, question}));
    EXPECT_EQ(ResultColumnRows(), 2);
    EXPECT_EQ(PaneText(), "Procedure Name: " + procedure.Name() + "; m_nFields = 2; m_nParams = 1");
    EXPECT_EQ(procedure.Rows(), 1) << "Yes runs it, and what it did stays";
    EXPECT_TRUE(w.user.messages.empty()) << w.user.messages[0].text;
}

// A trial whose rollback fails closes the connection, so nothing it wrote
// is committed; the message says so and the window is left disconnected.
TEST_F(WindowRoad, AFailedRollbackLeavesTheWindowDisconnected)
{
    WritingProcedure procedure;
    // Same data source as the rollback test; the extra RollbackState entry in the connection
    // string is what sets this run apart.
    w.ConnectWithString("DSN=QuorvaneTrial;RollbackState=25000");
    ASSERT_TRUE(w.document.IsConnected());
    Select(procedure.Name());
    w.frame->Action(CMainFrame::ID_EXECUTE_PROCEDURE)->trigger();
    ASSERT_EQ(w.user.messages.size(), 1u);
    // Only the beginning of the message is fixed; further text may follow it.
    EXPECT_EQ(w.user.messages[0].text.rfind(kRollbackFailedText, 0), 0u) << w.user.messages[0].text;
    ExpectDisconnectedAndEmpty();
    // The server may need a moment to undo the work of a closed connection. The loop looks up to
    // 100 times, 20 ms apart, about two seconds of waiting, and stops as soon as the table is
    // empty; the check after it gives the verdict.
    for (int i = 0; i < 100 && procedure.Rows() != 0; ++i)
        QThread::msleep(20);
    EXPECT_EQ(procedure.Rows(), 0);
}

// The same through Execute With Values: the window is left disconnected.
TEST_F(WindowRoad, AFailedRollbackOfATrialWithValuesLeavesTheWindowDisconnected)
{
    WritingProcedure procedure;
    w.ConnectWithString("DSN=QuorvaneTrial;RollbackState=25000");
    ASSERT_TRUE(w.document.IsConnected());
    Select(procedure.Name());
    w.dialogs.answer = [](QDialog& dialog) {
        auto* values = qobject_cast<CTrialValuesDlg*>(&dialog);
        if (!values)
            return int(QDialog::Rejected);
        // Accepts the offered values unchanged, since the failing rollback is the point here and
        // not the input.
        values->OkButton()->click();
        return dialog.result();
    };
    w.frame->Action(CMainFrame::ID_EXECUTE_WITH_VALUES)->trigger();
    ASSERT_EQ(w.user.messages.size(), 1u);
    EXPECT_EQ(w.user.messages[0].text.rfind(kRollbackFailedText, 0), 0u) << w.user.messages[0].text;
    ExpectDisconnectedAndEmpty();
}

} // namespace

namespace {

// Execute With Values, from the menu and the list's context menu: the
// dialog offers the placeholders, then the values last given; a value that
// does not convert keeps the dialog open; the run's finding ends the pane.
TEST_F(WindowRoad, ExecuteWithValuesOffersRemembersAndRefuses)
{
    // The procedure returns a result set only for p = 5, so the columns found depend on the value
    // that really reached the server.
    OwnProcedure procedure("IN p INT, IN label VARCHAR(10)",
                           "IF p = 5 THEN SELECT p AS five, label AS region; END IF;");
    w.ConnectTo("QuorvaneTrial");
    Select(procedure.Name());
    const std::string pane = "Procedure Name: " + procedure.Name();

    // One entry for each time the dialog opens, recorded before anything is typed, so it holds
    // what the dialog itself offered.
    std::vector<std::vector<std::string>> offered;
    std::vector<std::string> typed; // the values to type, in row order; empty: Cancel
    auto answer = [&](QDialog& dialog) {
        auto* values = qobject_cast<CTrialValuesDlg*>(&dialog);
        if (!values)
            return int(QDialog::Rejected);
        QTableWidget& table = *values->Table();
        std::vector<std::string> shown;
        for (int row = 0; row < table.rowCount(); ++row) {
            // Joins name, type and value into one string, such as "p SQL_INTEGER = 1", so a whole
            // dialog can be compared as a list.
            shown.push_back(table.item(row, 0)->text().toStdString() + " " +
                            table.item(row, 1)->text().toStdString() + " = " +
                            table.item(row, 2)->text().toStdString());
            // Only the value can be typed into.
            EXPECT_FALSE(table.item(row, 0)->flags() & Qt::ItemIsEditable);
            EXPECT_FALSE(table.item(row, 1)->flags() & Qt::ItemIsEditable);
            EXPECT_TRUE(table.item(row, 2)->flags() & Qt::ItemIsEditable);
        }
        offered.push_back(shown);
        // Cancelling after the recording lets a test look at the offered values without starting a
        // run.
        if (typed.empty())
            return int(QDialog::Rejected);
        // Needs one entry in typed for each row of the table, in the same order.
        for (int row = 0; row < table.rowCount(); ++row)
            table.item(row, 2)->setText(QString::fromStdString(typed[static_cast<size_t>(row)]));
        // When a value is refused, OK does not finish the dialog and result() is still Rejected.
        // Returning it ends the dialog like a cancel, which is how the test gets out of the
        // refused case.
        values->OkButton()->click();
        return dialog.result();
    };
    w.dialogs.answer = answer;

    // Cancel runs nothing.
    w.frame->Action(CMainFrame::ID_EXECUTE_WITH_VALUES)->trigger();
    EXPECT_EQ(offered.back(),
              (std::vector<std::string>{"p SQL_INTEGER = 1", "label SQL_VARCHAR = "}));
    EXPECT_EQ(PaneText(), pane + "; m_nFields = 0; m_nParams = 2");

    // The placeholders as they are: no rows for p = 1.
    typed = {"1", ""};
    w.frame->Action(CMainFrame::ID_EXECUTE_WITH_VALUES)->trigger();
    EXPECT_EQ(ResultColumnRows(), 0);
    EXPECT_EQ(PaneText(), pane + "; m_nFields = 0; m_nParams = 2. The procedure returned no "
                                 "result set; the class has no fields.");

    // From the context menu, with 5: the columns; remembered for next time.
    typed = {"5", "EU"};
    std::unique_ptr<QMenu> menu = List().CreateContextMenu();
    ASSERT_TRUE(menu);
    // The entry is triggered by its index, so its text is checked first to be sure of the right
    // command.
    ASSERT_EQ(menu->actions()[1]->text(), QStringLiteral("Execute With &Values..."));
    EXPECT_TRUE(menu->actions()[1]->isEnabled());
    menu->actions()[1]->trigger();
    EXPECT_EQ(ResultColumnRows(), 2);
    EXPECT_EQ(PaneText(), pane + "; m_nFields = 2; m_nParams = 2");
    // Empty again, so the next opening only records what is offered and then cancels.
    typed.clear();
    w.frame->Action(CMainFrame::ID_EXECUTE_WITH_VALUES)->trigger();
    EXPECT_EQ(offered.back(),
              (std::vector<std::string>{"p SQL_INTEGER = 5", "label SQL_VARCHAR = EU"}));
    EXPECT_TRUE(w.user.messages.empty());

    // A value that does not convert: named, the dialog stays, nothing runs.
    typed = {"five", "EU"};
    w.frame->Action(CMainFrame::ID_EXECUTE_WITH_VALUES)->trigger();
    ASSERT_EQ(w.user.messages.size(), 1u);
    EXPECT_EQ(w.user.messages[0].text,
              "The value <five> given for <p> does not convert: a whole number from -2147483648 "
              "to 2147483647 is expected.");
    // The two columns found with p = 5 are still there, so the refused value neither started a run
    // nor cleared the table.
    EXPECT_EQ(ResultColumnRows(), 2) << "the table is as before";
    typed.clear();
    w.frame->Action(CMainFrame::ID_EXECUTE_WITH_VALUES)->trigger();
    EXPECT_EQ(offered.back()[0], "p SQL_INTEGER = 5") << "a refused value is not remembered";
    // The answer refers to offered and typed, which are destroyed before the fixture; clearing it
    // keeps those references from being used later.
    w.dialogs.answer = nullptr;
}

// The option unticked still finds the columns by the run: MariaDB
// describes nothing, so the pane reads the same either way, and a
// procedure with two result sets says so.
TEST_F(WindowRoad, ExecuteSaysWhenTheRunReturnedTwoResultSets)
{
    // Each SELECT has one column, so m_nFields = 1 shows that only the first result set is read;
    // counting both would give 2.
    OwnProcedure procedure("", "SELECT 1 AS a; SELECT 2 AS b;");
    w.ConnectTo("QuorvaneTrial");
    const std::string pane = "Procedure Name: " + procedure.Name() +
                             "; m_nFields = 1; m_nParams = 0. The procedure returned 2 result "
                             "sets; the class reads the first.";
    for (int describeFirst : {1, 0}) {
        settings::WriteInt(w.settings, settings::DescribeFirst, describeFirst);
        Select(procedure.Name());
        w.frame->Action(CMainFrame::ID_EXECUTE_PROCEDURE)->trigger();
        EXPECT_EQ(PaneText(), pane) << describeFirst;
    }
    EXPECT_TRUE(w.user.messages.empty());
}

} // namespace
