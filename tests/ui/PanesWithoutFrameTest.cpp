// The two list panes built without a main frame, against the test bed:
// the services and a stand-in session are all they need to list the
// procedures, show the columns of the selected one as the database layer
// gives them, and ask for the commands the list offers.

#include "CVexoListView.h"
#include "CVexoResultSetView.h"
#include "DbTestSupport.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnCatalog.h"
#include "ServerIdentity.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Both panes over one stand-in session of the SQL Server kind, attached to
// its document, which is connected to dataSource.
struct BothPanes {
    explicit BothPanes(const std::string& dataSource)
    {
        panes.session.dbmsName = kMsSqlServer;
        panes.session.procedureList = &list;
        panes.session.resultSet = &resultSet;
        list.SetDocument(&panes.document);
        resultSet.SetDocument(&panes.document);
        Connect(panes.document.m_database, dataSource);
    }

    PaneFixture panes;
    CVexoListView list{panes.services, panes.session};
    CVexoResultSetView resultSet{panes.services, panes.session};
};

TEST(PanesWithoutAFrame, ListProceduresShowTheSelectedOnesColumnsAndAskForCommands)
{
    BothPanes both("QuorvaneSqlServer");
    PaneFixture& panes = both.panes;
    CVexoListView& list = both.list;
    CVexoResultSetView& resultSet = both.resultSet;

    ASSERT_TRUE(list.FillProcedureList());
    CDatabase db;
    Connect(db, "QuorvaneSqlServer");
    ScriptedUser user;
    const ProcedureListing listing = FillProcedureList(db, kMsSqlServer, panes.settings, user);
    ASSERT_TRUE(listing.ok);
    ASSERT_GE(listing.names.size(), 2u);
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(listing.names.size()));
    for (int row : {0, 1}) {
        list.SetItemSelectedFocused(row); // the fill selected row 0 itself
        EXPECT_EQ(list.ListedProcedureName(), listing.names.at(static_cast<size_t>(row)));
        ProcedureColumnTable table;
        ASSERT_TRUE(
            FillFromCatalog(db, table, list.ListedProcedureName(), true, panes.settings, user));
        EXPECT_EQ(RowTexts(resultSet.Table()), RowTexts(table)) << row;
        EXPECT_EQ(resultSet.Table().StatusText(), table.StatusText()) << row;
    }
    EXPECT_TRUE(panes.user.messages.empty());

    QSignalSpy execute(&list, &CVexoListView::executeProcedureRequested);
    QSignalSpy generate(&list, &CVexoListView::generateClassRequested);
    list.OnDblClk();
    list.OnGenerateClass();
    EXPECT_EQ(execute.count(), 1);
    EXPECT_EQ(generate.count(), 1);
    // The Anywhere kind has no trial execution: neither double-click nor
    // the context menu asks for it.
    panes.session.dbmsName = kSqlAnywhere;
    list.OnDblClk();
    EXPECT_EQ(execute.count(), 1);
    const std::unique_ptr<QMenu> menu = list.CreateContextMenu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->actions().at(0)->isEnabled());

    // The trial execution says whether it succeeded; a failure is shown.
    panes.session.dbmsName = kMsSqlServer;
    for (const auto& [name, succeeds] : {std::pair{"sp_noparams", true}, {"sp_fails", false}}) {
        const auto found = std::find(listing.names.begin(), listing.names.end(), name);
        ASSERT_NE(found, listing.names.end()) << name;
        list.SetItemSelectedFocused(static_cast<int>(found - listing.names.begin()));
        ASSERT_TRUE(resultSet.Describes(name)) << name;
        panes.user.messages.clear();
        EXPECT_EQ(resultSet.ExecuteProcedure(), succeeds) << name;
        EXPECT_EQ(panes.user.messages.empty(), succeeds) << name;
    }
}

// A cancelled listing shows none of the rows it read, and the result view
// shows its first status text again; the rows it had stay.
TEST(PanesWithoutAFrame, ACancelledListingLeavesTheResultViewItsFirstStatusText)
{
    BothPanes both("QuorvaneSqlServer;FetchDelayMs=100");
    ASSERT_TRUE(both.list.FillProcedureList());
    const ProcedureColumnTable& table = both.resultSet.Table();
    ASSERT_NE(table.StatusText(), kInitialStatusText) << "row 0 is described";
    const std::vector<std::string> rows = RowTexts(table);
    QTimer::singleShot(300, [&] { both.panes.session.worker.Cancel(); });
    EXPECT_FALSE(both.list.FillProcedureList());
    EXPECT_EQ(both.list.GetItemCount(), 0);
    EXPECT_EQ(table.StatusText(), kInitialStatusText);
    EXPECT_EQ(RowTexts(table), rows);
    EXPECT_TRUE(both.panes.user.messages.empty()) << both.panes.user.messages.front().text;
}

// A listing that finds no procedures empties the result view, so it shows
// no columns of a procedure the list no longer has.
TEST(PanesWithoutAFrame, AnEmptyListingEmptiesTheResultView)
{
    BothPanes both("QuorvaneSqlServer");
    ASSERT_TRUE(both.list.FillProcedureList());
    ASSERT_FALSE(RowTexts(both.resultSet.Table()).empty()) << "row 0 is described";
    CDatabase& database = both.panes.document.m_database;
    database.Close();
    Connect(database, "QuorvaneEmpty");
    EXPECT_TRUE(both.list.FillProcedureList());
    EXPECT_EQ(both.list.GetItemCount(), 0);
    EXPECT_TRUE(RowTexts(both.resultSet.Table()).empty());
}

} // namespace
