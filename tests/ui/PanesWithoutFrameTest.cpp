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

#include <gtest/gtest.h>

namespace {

TEST(PanesWithoutAFrame, ListProceduresShowTheSelectedOnesColumnsAndAskForCommands)
{
    PaneFixture panes;
    panes.session.dbmsName = kMsSqlServer;
    CVexoListView list(panes.services, panes.session);
    CVexoResultSetView resultSet(panes.services, panes.session);
    panes.session.procedureList = &list;
    panes.session.resultSet = &resultSet;
    list.SetDocument(&panes.document);
    resultSet.SetDocument(&panes.document);
    Connect(panes.document.m_database, "QuorvaneSqlServer");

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
}

} // namespace
