// The window over FreeTDS against the TDS test server (offscreen): connect,
// list, describe, a trial execution rolled back on the server, Esc during a
// slow call, and names that arrive in another character set than UTF-8.

#include "CGenerateClassDlg.h"
#include "CMainFrame.h"
#include "CVexoListView.h"
#include "CVexoResultSetView.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnTable.h"
#include "Settings.h"
#include "TdsBed.h"
#include "WindowTestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TdsWindow : public ::testing::Test {
protected:
    CVexoListView& List() { return *w.frame->GetProcedureListView(); }
    ProcedureColumnTable& Table() { return w.frame->GetResultSetView()->Table(); }
    int RowOf(const std::string& name)
    {
        for (int i = 0; i < List().GetItemCount(); ++i)
            if (List().GetItemText(i) == name)
                return i;
        ADD_FAILURE() << name << " is not listed";
        return 0;
    }
    void Connect(const std::string& dsn) { w.ConnectWithString(tdsbed::ConnectString(dsn, app)); }
    std::vector<nlohmann::json> Log(const std::string& request)
    {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& e : tdsbed::Requests(app))
            if (e.value("request", "") == request)
                out.push_back(e);
        return out;
    }

    std::string app =
        tdsbed::UniqueApp(::testing::UnitTest::GetInstance()->current_test_info()->name());
    WindowFixture w;
};

TEST_F(TdsWindow, ConnectDescribeAndTrialExecutionRolledBackOnTheServer)
{
    Connect("QuorvaneTdsSqlServer");
    ASSERT_TRUE(w.document.IsConnected());
    EXPECT_TRUE(w.user.messages.empty()) << w.user.messages.front().text;
    EXPECT_EQ(w.frame->m_strDBMSName, "MICROSOFT SQL SERVER");

    List().SetItemSelectedFocused(RowOf("sp_orders"));
    EXPECT_EQ(Table().ProcedureName(), "sp_orders");
    EXPECT_EQ(Table().ParamCount(), 4); // @RETURN_VALUE and three parameters

    // The run itself: unticked, nothing is described first.
    settings::WriteInt(w.settings, settings::DescribeFirst, 0);
    List().SetItemSelectedFocused(RowOf("sp_writes"));
    w.frame->OnExecuteProcedure();
    EXPECT_TRUE(w.user.messages.empty()) << w.user.messages.front().text;
    EXPECT_EQ(Table().FieldCount(), 1);
    const std::vector<nlohmann::json> writes = Log("write");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_TRUE(writes[0]["in_transaction"].get<bool>());
    const std::vector<nlohmann::json> ends = Log("transaction");
    EXPECT_TRUE(std::any_of(ends.begin(), ends.end(), [](const nlohmann::json& e) {
        return e.value("action", "") == "rollback" &&
               e["undone"] == nlohmann::json::array({"dbo.sp_writes"});
    }));
}

TEST_F(TdsWindow, EscDuringASlowCallSendsAnAttentionAndKeepsTheConnection)
{
    Connect("QuorvaneTdsSlow");
    ASSERT_TRUE(w.document.IsConnected());
    ASSERT_EQ(List().GetItemCount(), 1);
    settings::WriteInt(w.settings, settings::DescribeFirst, 0); // a run, to be cancelled
    // The trial runs on the worker; the event loop turns meanwhile.
    QTimer::singleShot(400, &List(), [this] { QTest::keyClick(&List(), Qt::Key_Escape); });
    w.frame->OnExecuteProcedure(); // the procedure waits 30 s unless cancelled
    EXPECT_TRUE(w.user.messages.empty()) << w.user.messages.front().text;
    EXPECT_TRUE(w.document.IsConnected());
    const std::vector<nlohmann::json> attentions = Log("attention");
    ASSERT_FALSE(attentions.empty());
    EXPECT_TRUE(attentions[0]["during"].is_object()) << attentions[0].dump();

    w.frame->OnRefresh();
    EXPECT_EQ(List().GetItemCount(), 1);
}

// A data source whose character set is ISO 8859-1 hands over sp_über as the
// bytes "sp_\xfc" "ber". (Without any ClientCharset FreeTDS follows the
// locale's character set, which Qt makes UTF-8; the tool shows that case.)
TEST_F(TdsWindow, NamesNotInUtf8AreToldOnceShownWithReplacementCharactersAndKeptAsListed)
{
    w.ConnectWithString(tdsbed::ConnectString("QuorvaneTdsNoCharset", app) +
                        ";ClientCharset=ISO-8859-1");
    ASSERT_TRUE(w.document.IsConnected());
    ASSERT_EQ(w.user.messages.size(), 1u);
    EXPECT_EQ(w.user.messages[0].text, kNamesNotUtf8Text);
    EXPECT_EQ(w.user.messages[0].icon, MessageIcon::Exclamation);

    const int row = RowOf("sp_\xfc"
                          "ber");
    const QString shown = List().model()->data(List().model()->index(row, 0)).toString();
    EXPECT_EQ(shown, QString::fromUtf8("sp_\xef\xbf\xbd"
                                       "ber"));
    List().SetItemSelectedFocused(row);
    EXPECT_EQ(Table().ProcedureName(), "sp_\xfc"
                                       "ber");
    EXPECT_EQ(Table().ParamCount(), 2) << "the listed bytes find the procedure and @größe";

    w.frame->OnRefresh();
    EXPECT_EQ(w.user.messages.size(), 1u) << "said once";
}

TEST_F(TdsWindow, Utf8NamesNeedNoWord)
{
    Connect("QuorvaneTdsSqlServer");
    EXPECT_TRUE(w.user.messages.empty());
    const int row = RowOf("sp_\xc3\xbc"
                          "ber");
    EXPECT_EQ(List().model()->data(List().model()->index(row, 0)).toString(),
              QString::fromUtf8("sp_\xc3\xbc"
                                "ber"));
}

// A procedure of another schema is shown, described, run and proposed by its
// shown text, owner and all; sorting goes by that text and keeps it selected.
TEST_F(TdsWindow, AnotherSchemasProcedureByItsShownText)
{
    Connect("QuorvaneTdsOwners");
    ASSERT_TRUE(w.document.IsConnected());
    List().SetItemSelectedFocused(RowOf("sales.sp_report"));
    EXPECT_EQ(Table().StatusText(),
              "Procedure Name: sales.sp_report; m_nFields = 0; m_nParams = 2");
    w.frame->OnExecuteProcedure();
    EXPECT_TRUE(w.user.messages.empty()) << w.user.messages.front().text;
    // Described by EXEC sales.sp_report, owner and all.
    EXPECT_EQ(Table().StatusText(), "Procedure Name: sales.sp_report; m_nFields = 2; m_nParams = "
                                    "2. Described without running the procedure.");

    List().OnColumnClick(0);
    List().OnColumnClick(0); // ascending
    std::vector<std::string> shown;
    for (int i = 0; i < List().GetItemCount(); ++i)
        shown.push_back(List().GetItemText(i));
    EXPECT_EQ(shown, (std::vector<std::string>{"fin.sp_twice", "hr.sp_twice", "my schema.odd]name",
                                               "sales.sp_dup", "sales.sp_report", "sp_dup"}));
    EXPECT_EQ(List().ListedProcedureName(), "sales.sp_report");

    std::string proposedClass, proposedFile;
    w.dialogs.answer = [&](QDialog& dialog) {
        if (auto* generate = qobject_cast<CGenerateClassDlg*>(&dialog)) {
            proposedClass = generate->ClassNameBox()->text().toStdString();
            proposedFile = generate->FileNameBox()->text().toStdString();
        }
        return int(QDialog::Rejected);
    };
    w.frame->OnGenerateClass();
    EXPECT_EQ(proposedClass, "sp_report");
    EXPECT_EQ(proposedFile, "sp_report.cpp");
}

// Execute Procedure describes without running where it can, and otherwise
// the pane says what the run found.
TEST_F(TdsWindow, ThePaneSaysHowTheColumnsWereFound)
{
    Connect("QuorvaneTdsDescribe");
    ASSERT_TRUE(w.document.IsConnected());
    struct Case {
        const char* procedure;
        int describeFirst;
        const char* pane;
    } cases[] = {
        {"sp_report", 1,
         "Procedure Name: sp_report; m_nFields = 2; m_nParams = 3. Described without running the "
         "procedure."},
        {"sp_count", 1,
         "Procedure Name: sp_count; m_nFields = 0; m_nParams = 2. The procedure returned no result "
         "set; the class has no fields."},
        {"sp_two_sets", 0,
         "Procedure Name: sp_two_sets; m_nFields = 1; m_nParams = 1. The procedure returned 2 "
         "result sets; the class reads the first."},
    };
    for (const Case& c : cases) {
        settings::WriteInt(w.settings, settings::DescribeFirst, c.describeFirst);
        List().SetItemSelectedFocused(RowOf(c.procedure));
        w.frame->OnExecuteProcedure();
        EXPECT_EQ(w.frame->ProcedurePane()->text().toStdString(), c.pane);
    }
    EXPECT_TRUE(w.user.messages.empty()) << w.user.messages.front().text;
    EXPECT_TRUE(Log("write").empty()) << "sp_report was described, not run";
}

} // namespace
