// The item models of the two list panes, checked by QAbstractItemModelTester
// while they change, and the procedure list's column-click sort.

#include "CDatabase.h"
#include "CVexoListView.h"
#include "CVexoResultSetView.h"
#include "CatalogWorker.h"
#include "ProcedureColumnModel.h"
#include "ProcedureListModel.h"
#include "WindowTestSupport.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <QTextDocument>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The listed texts from top to bottom, so that a sort can be checked in a single comparison.
std::vector<std::string> Rows(const CVexoListView& view)
{
    std::vector<std::string> rows;
    for (int i = 0; i < view.GetItemCount(); ++i)
        rows.push_back(view.GetItemText(i));
    return rows;
}

TEST(ProcedureListModel, StaysConsistentThroughInsertResetAndSort)
{
    ProcedureListModel model;
    // The tester has to exist before the first change, because it checks the model by following
    // its signals. In Fatal mode the first inconsistency ends the whole program instead of failing
    // one expectation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.InsertItem(0, "b");
    model.InsertItem(5, "c"); // beyond the end: appended
    model.InsertItem(0, "a");
    EXPECT_EQ(model.Text(0), "a");
    EXPECT_EQ(model.Text(2), "c");
    // A row past the end reads as an empty text, not as an error.
    EXPECT_EQ(model.Text(3), "");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Procedure Name"));
    // False asks for descending order, so a, b, c becomes c, b, a.
    model.SortRows(false);
    EXPECT_EQ(model.Text(0), "c");
    model.SetItems({"x", "y"});
    model.DeleteAllItems();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ProcedureListModel, ShowsAndSortsOwnersProceduresByTheShownText)
{
    ProcedureListModel model;
    // The fields are owner, name and whether the owner is shown: dbo with false reads "b_report",
    // zeta with true reads "zeta.a_report".
    model.SetItems({{"dbo", "b_report", false}, {"zeta", "a_report", true}, {"", "C", false}});
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("zeta.a_report"));
    // The order proves two things. Sorting by bare name would put a_report first, and a
    // case-sensitive sort would put "C" before "b_report".
    model.SortRows(true);
    EXPECT_EQ(model.Text(0), "b_report");
    EXPECT_EQ(model.Text(1), "C");
    EXPECT_EQ(model.Text(2), "zeta.a_report");
    // The owner and the flag must travel with the row when it moves; a sort of the texts alone
    // would pair them with the wrong procedure.
    EXPECT_EQ(model.Procedure(2), ListedProcedure("zeta", "a_report", true));
    EXPECT_EQ(model.Procedure(0), ListedProcedure("dbo", "b_report", false));
    EXPECT_EQ(model.Procedure(3), ListedProcedure());
}

TEST(ProcedureModels, ToolTipsShowNamesAsTheyAre)
{
    // A tool tip reads its text as rich text when it looks like markup; each
    // model hands out its text so that what is shown is the name itself.
    const std::string names[] = {"<b>bold</b>", "a & b", "x<y", "plain", "odd]name"};
    // Reads the tip as rich text and returns what a user would see. An unescaped "<b>bold</b>"
    // would come back as "bold" and fail the comparison.
    const auto shown = [](const QVariant& tip) {
        QTextDocument document;
        document.setHtml(tip.toString());
        return document.toPlainText().toStdString();
    };
    ProcedureListModel list;
    ProcedureColumnTable table;
    ProcedureColumnModel columns(table);
    for (const std::string& name : names) {
        list.SetItems({name});
        EXPECT_EQ(shown(list.data(list.index(0, 0), Qt::ToolTipRole)), name);
        // Escaping belongs to the tool tip alone; the display text stays the raw name.
        EXPECT_EQ(list.data(list.index(0, 0), Qt::DisplayRole).toString().toStdString(), name);
        // Emptied on each round so that the name under test is at row 0.
        table.RemoveAllRows();
        table.AddRowFromText(name + "\tParam_Input\tSQL_INTEGER\tlong\t4\tNo\t", 0);
        EXPECT_EQ(shown(columns.data(columns.index(0, kColumnName), Qt::ToolTipRole)), name);
    }
}

TEST(ProcedureColumnModel, FollowsTheTableAndRemovingAllResetsCounters)
{
    ProcedureColumnTable table;
    ProcedureColumnModel model(table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("C++ Data Type"));

    // The returned text is dropped; the call is here for the counters, which have to read 0 after
    // RemoveAllRows.
    table.GetColumnKindText(kReturnValue);
    table.AddRowFromText("@RETURN_VALUE\tReturn_Value\tSQL_INTEGER\tlong\t10\tNo\t", 0);
    table.GetColumnKindText(kParamInput);
    table.AddRowFromText("@id\tParam_Input\tSQL_INTEGER\tlong\t10\tYes\t", 1);
    // Gives the table a binding to lose, so that the check for an empty list at the end means
    // something.
    table.ParamBindings().push_back(std::make_unique<CParamBindInfo>(1, 4, 10, 4, 0));
    // Inserted at 0, this row pushes the others down: @RETURN_VALUE moves to row 1 and @id to row
    // 2. The cell edit below therefore changes the length of @RETURN_VALUE, from 10 to 12.
    table.AddRowFromText("name\tResult_Col\tSQL_VARCHAR\tCString\t40\tYes\t", 0);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("name"));
    table.SetCellText(1, 4, "12");
    EXPECT_EQ(model.index(1, 4).data().toString(), QStringLiteral("12"));
    table.DeleteRow(0);
    EXPECT_EQ(model.rowCount(), 2);

    table.RemoveAllRows();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(table.ParamCount(), 0);
    EXPECT_EQ(table.ReturnValueCount(), 0);
    EXPECT_TRUE(table.ParamBindings().empty());
}

TEST(ProcedureListSort, FirstClickDescendsIgnoringCaseAndTheSelectionFollowsTheRow)
{
    PaneFixture panes;
    CVexoListView view(panes.services, panes.session);
    for (const char* name : {"abc", "Zeta", "ABD", "beta"})
        view.InsertItem(view.GetItemCount(), name);
    view.SetItemSelectedFocused(2); // ABD
    ASSERT_EQ(view.m_nSelectedItem, 2);

    // Ignoring case, the descending order is Zeta, beta, ABD, abc; by character codes it would be
    // beta, abc, Zeta, ABD. ABD happens to stay at row 2, so only the second click, which moves it
    // to row 1, shows that the tracked index follows the row.
    view.OnColumnClick(0);
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"Zeta", "beta", "ABD", "abc"}));
    EXPECT_EQ(view.m_nSelectedItem, 2);
    EXPECT_EQ(view.ListedProcedureName(), "ABD");

    view.OnColumnClick(0);
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"abc", "ABD", "beta", "Zeta"}));
    EXPECT_EQ(view.m_nSelectedItem, 1);
    EXPECT_EQ(view.ListedProcedureName(), "ABD");

    // With nothing selected there is no row to follow, and the sort must leave -1 rather than the
    // old index.
    view.selectionModel()->clearSelection();
    view.OnColumnClick(0);
    EXPECT_EQ(view.m_nSelectedItem, -1) << "no row selected after the sort";
    view.setFocus();
    view.clearFocus(); // the focus handlers leave a single-selection list alone for row -1
    EXPECT_LE(view.selectionModel()->selectedRows().size(), 1);
}

TEST(ResultSetColumns, EachIsASixthOfTheClientWidth)
{
    // 605 / 6 is 100.83, so the second pair shows that the width is rounded down.
    for (const auto& [clientWidth, expected] : {std::pair{600, 100}, std::pair{605, 100}}) {
        PaneFixture panes;
        CVexoResultSetView view(panes.services, panes.session);
        view.show();
        // The view is wider than its viewport by its frame, so that difference is added to give
        // the viewport exactly clientWidth. The assertion below guards this, since the expected
        // widths depend on it.
        view.resize(clientWidth + (view.width() - view.viewport()->width()), 300);
        ASSERT_EQ(view.viewport()->width(), clientWidth);
        view.OnInitialUpdate();
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(view.columnWidth(column), expected) << column;
        // The widths are set once by OnInitialUpdate; a later resize must leave them as they are.
        view.resize(900, 300);
        EXPECT_EQ(view.columnWidth(0), expected) << "not recomputed on resize";
    }
}

TEST(ResultSetUpdate, OnlyTheProcedureListCanRefillTheTable)
{
    PaneFixture panes;
    CVexoResultSetView view(panes.services, panes.session);
    view.Table().AddRowFromText("a\tResult_Col\tSQL_INTEGER\tlong\t10\tNo\t", 0);
    view.Table().SetStatusText("kept");
    // A second view on the same services and session, to serve as a sender that is not the
    // procedure list. Neither it nor a null sender may touch the row or the status text.
    CVexoResultSetView otherView(panes.services, panes.session);
    view.OnUpdate(nullptr, 0);
    view.OnUpdate(&otherView, 0);
    EXPECT_EQ(view.Table().RowCount(), 1);
    EXPECT_EQ(view.Table().StatusText(), "kept");
}

TEST(ResultSetFocus, WithoutATrackedRowFocusChangesNoRowState)
{
    PaneFixture panes;
    CVexoResultSetView view(panes.services, panes.session);
    view.Table().AddRowFromText("a\tResult_Col\tSQL_INTEGER\tlong\t10\tNo\t", 0);
    // The other widget is a window of its own, so the view loses the focus through a change of
    // active window.
    QWidget other;
    auto* box = new QLineEdit(&other);
    view.show();
    other.show();
    view.activateWindow();
    // Activation is asynchronous under a window system. Without this wait setFocus might not give
    // the view the focus yet, and the test would check nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    ASSERT_TRUE(view.hasFocus());
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    box->setFocus();
    // -1 stands for no tracked row; gaining and losing the focus must neither pick one nor select
    // anything.
    EXPECT_EQ(view.TrackedItem, -1);
    EXPECT_TRUE(view.selectionModel()->selectedRows().isEmpty());
}

} // namespace

namespace {

// A job that throws what is no database failure (a bug, a standard
// exception) fails with a message, never silently.
TEST(CatalogWorkerFailures, AnExceptionThatIsNoDatabaseFailureIsShown)
{
    // Never opened: both jobs throw at once and need no connection.
    CDatabase database;
    CatalogWorker worker(database);
    // A std::exception contributes its what() text after the colon, while a thrown int has none
    // and gives the bare sentence. The lambdas spell out bool because a body that only throws
    // would be deduced as void.
    const std::pair<CatalogWorker::Job, std::string> cases[] = {
        {[](const YesNoQuestion&) -> bool { throw std::runtime_error("index out of range"); },
         "The work failed unexpectedly: index out of range."},
        {[](const YesNoQuestion&) -> bool { throw 42; }, "The work failed unexpectedly."},
    };
    for (const auto& [job, text] : cases) {
        // A new user for each case, so that exactly one message is expected every time.
        ScriptedUser user;
        EXPECT_EQ(worker.Run(job, user), CatalogWorker::Outcome::Failed);
        EXPECT_EQ(user.Texts(), std::vector<std::string>{text});
    }
}

} // namespace
