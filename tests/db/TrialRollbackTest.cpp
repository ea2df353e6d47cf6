// The trial execution inside a transaction that is rolled back, against
// the test bed: what stays in the database, what a later statement finds,
// and that the result-column rows do not depend on it.

#include "DbTestSupport.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnCatalog.h"
#include "ResultSetDiscovery.h"
#include "TrialTransaction.h"
#include "WritingProcedure.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <chrono>
#include <thread>

namespace {

// What the connection itself says after a trial execution: autocommit as
// the driver keeps it and as the server has it, and whether the server
// still holds a transaction open for it.
void ExpectAutocommitAndNoOpenTransaction(CDatabase& db, const std::string& context)
{
    SQLULEN mode = SQL_AUTOCOMMIT_OFF;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLGetConnectAttr(db.m_hdbc, SQL_ATTR_AUTOCOMMIT, &mode, 0, nullptr)))
        << context;
    EXPECT_EQ(mode, SQL_AUTOCOMMIT_ON) << context;
    EXPECT_EQ(QueryValue(db, "SELECT @@autocommit"), "1") << context;
    EXPECT_EQ(QueryValue(db, "SELECT @@in_transaction"), "0") << context;
}

const std::vector<std::string> kWritingRows = {
    "p_id\tParam_Input\tSQL_INTEGER\tlong\t4\tYes\t",
    "id\tResult_Col\tSQL_INTEGER\tlong\t10\tYes\t",
    "note\tResult_Col\tSQL_VARCHAR\tCString\t20\tYes\t",
};

} // namespace

TEST(TrialRollback, WhatStaysOfTheInsertByEngineAndRun)
{
    struct Case {
        const char* engine;
        TrialRun run;
        int rowsAfterTwoRuns;
        const char* why;
    } cases[] = {
        {"InnoDB", TrialRun::RollBack, 0, "rolled back"},
        {"InnoDB", TrialRun::Commit, 2, "kept, as asked"},
        // The documented limit: MyISAM does not take part in transactions,
        // so the rollback cannot take the row back.
        {"MyISAM", TrialRun::RollBack, 2, "not transactional"},
    };
    for (const Case& c : cases) {
        const std::string context = std::string(c.engine) + ", " + c.why;
        WritingProcedure procedure(c.engine);
        CDatabase db;
        Connect(db, "QuorvaneTrial");
        InMemorySettingsStore settings;
        ScriptedUser user;
        ProcedureColumnTable table;
        ASSERT_TRUE(FillFromCatalog(db, table, procedure.Name(), true, settings, user));
        // Twice: still one set of result rows, and nothing left over
        // between the runs.
        for (int run = 0; run < 2; ++run)
            ASSERT_TRUE(ExecuteProcedure(db, table, settings, user, c.run))
                << context << ": " << (user.messages.empty() ? "" : user.messages[0].text);
        EXPECT_EQ(RowTexts(table), kWritingRows) << context;
        EXPECT_EQ(table.FieldCount(), 2) << context;
        EXPECT_TRUE(user.messages.empty()) << context;
        EXPECT_TRUE(user.questions.empty()) << context;
        EXPECT_EQ(procedure.Rows(), c.rowsAfterTwoRuns) << context;
        // The same connection sees what others see: nothing pending.
        EXPECT_EQ(QueryValue(db, "SELECT COUNT(*) FROM " + procedure.Table()),
                  std::to_string(c.rowsAfterTwoRuns))
            << context;
        ExpectAutocommitAndNoOpenTransaction(db, context);
    }
}

TEST(TrialRollback, EverySampleProcedureGivesTheSameRowsRolledBackAsCommitted)
{
    CDatabase db;
    Connect(db, "QuorvaneSqlServer");
    InMemorySettingsStore settings;
    ScriptedUser quiet;
    ProcedureListing listing = FillProcedureList(db, "MICROSOFT SQL SERVER", settings, quiet);
    ASSERT_TRUE(listing.ok);
    ASSERT_GE(listing.names.size(), 10u);
    for (const std::string& name : listing.names) {
        struct Outcome {
            bool result;
            std::vector<std::string> rows;
            int fields;
            std::string status;
            std::vector<std::string> messages;
        } outcomes[2];
        const TrialRun runs[2] = {TrialRun::RollBack, TrialRun::Commit};
        for (int i = 0; i < 2; ++i) {
            ProcedureColumnTable table;
            ScriptedUser user;
            ASSERT_TRUE(FillFromCatalog(db, table, name, true, settings, user)) << name;
            outcomes[i].result = ExecuteProcedure(db, table, settings, user, runs[i]);
            outcomes[i].rows = RowTexts(table);
            outcomes[i].fields = table.FieldCount();
            outcomes[i].status = table.StatusText();
            for (const ShownMessage& m : user.messages)
                outcomes[i].messages.push_back(m.text);
        }
        EXPECT_EQ(outcomes[0].result, outcomes[1].result) << name;
        EXPECT_EQ(outcomes[0].rows, outcomes[1].rows) << name;
        EXPECT_EQ(outcomes[0].fields, outcomes[1].fields) << name;
        EXPECT_EQ(outcomes[0].status, outcomes[1].status) << name;
        EXPECT_EQ(outcomes[0].messages, outcomes[1].messages) << name;
    }
    ExpectAutocommitAndNoOpenTransaction(db, "after every sample procedure");
}

TEST(TrialRollback, AFailingProcedureKeepsItsMessageRowsAndStatusAndLeavesAutocommitOn)
{
    CDatabase db;
    Connect(db, "QuorvaneSqlServer");
    InMemorySettingsStore settings;
    ScriptedUser user;
    ProcedureColumnTable table;
    ASSERT_TRUE(FillFromCatalog(db, table, "sp_fails", true, settings, user));
    EXPECT_FALSE(ExecuteProcedure(db, table, settings, user));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_NE(user.messages[0].text.find("sp_fails refuses to run (SQLSTATE 45000"),
              std::string::npos)
        << user.messages[0].text;
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.StatusText(), "Procedure Name: sp_fails; m_nFields = 0; m_nParams = 1");
    ExpectAutocommitAndNoOpenTransaction(db, "after sp_fails");
}

TEST(TrialRollback, ADataSourceThatCannotUndoAsksFirst)
{
    const std::string question = "The data source cannot undo a trial execution of <";
    WritingProcedure procedure;
    CDatabase db;
    Connect(db, "QuorvaneNoUndo");
    SQLUSMALLINT capable = 99;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLGetInfo(db.m_hdbc, SQL_TXN_CAPABLE, &capable, 0, nullptr)));
    ASSERT_EQ(capable, SQL_TC_NONE);
    InMemorySettingsStore settings;
    ScriptedUser user;
    ProcedureColumnTable table;
    ASSERT_TRUE(FillFromCatalog(db, table, procedure.Name(), true, settings, user));
    const std::string status = table.StatusText();

    // No: not run, the table as it was.
    user.answerYes = false;
    EXPECT_FALSE(ExecuteProcedure(db, table, settings, user));
    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(user.questions[0], question + procedure.Name() + ">. Run it anyway?");
    EXPECT_EQ(RowTexts(table),
              std::vector<std::string>(kWritingRows.begin(), kWritingRows.begin() + 1));
    EXPECT_EQ(table.StatusText(), status);
    EXPECT_EQ(procedure.Rows(), 0);

    // Yes: run, and what it did stays.
    user.answerYes = true;
    EXPECT_TRUE(ExecuteProcedure(db, table, settings, user));
    EXPECT_EQ(user.questions.size(), 2u);
    EXPECT_EQ(RowTexts(table), kWritingRows);
    EXPECT_EQ(procedure.Rows(), 1);

    // Keeping what it did was asked for: nothing to ask.
    EXPECT_TRUE(ExecuteProcedure(db, table, settings, user, TrialRun::Commit));
    EXPECT_EQ(user.questions.size(), 2u);
    EXPECT_EQ(procedure.Rows(), 2);
    EXPECT_TRUE(user.messages.empty());
    ExpectAutocommitAndNoOpenTransaction(db, "no undo");
}

// A driver that refuses manual commit mode as a feature or attribute it
// lacks cannot undo a run either: the same question, and No leaves the
// procedure unrun. Any other refusal is a failure, shown, with no question.
TEST(TrialRollback, ADriverRefusingManualCommitCountsAsCannotUndo)
{
    const std::pair<const char*, bool> cases[] = {
        {"HYC00", true}, {"HY092", true}, {"HY024", true}, {"IM001", true}, {"25000", false},
    };
    WritingProcedure procedure;
    for (const auto& [state, cannotUndo] : cases) {
        CDatabase db;
        Connect(db, std::string("QuorvaneTrial;AutocommitOffState=") + state);
        InMemorySettingsStore settings;
        ScriptedUser user;
        user.answerYes = false;
        ProcedureColumnTable table;
        ASSERT_TRUE(FillFromCatalog(db, table, procedure.Name(), true, settings, user)) << state;
        EXPECT_FALSE(ExecuteProcedure(db, table, settings, user)) << state;
        if (cannotUndo) {
            EXPECT_EQ(user.questions,
                      std::vector<std::string>{CannotUndoQuestion(procedure.Name())})
                << state;
            EXPECT_TRUE(user.messages.empty()) << state;
        } else {
            EXPECT_TRUE(user.questions.empty()) << state;
            ASSERT_EQ(user.messages.size(), 1u) << state;
            EXPECT_NE(user.messages[0].text.find("(SQLSTATE 25000"), std::string::npos)
                << user.messages[0].text;
        }
        EXPECT_EQ(procedure.Rows(), 0) << state;
    }
}

// A rollback the server refuses is shown; after a failed run it comes
// second, and the run's own failure is not lost behind it.
TEST(TrialRollback, AFailedRollbackIsShownAfterTheRunsOwnFailure)
{
    const struct {
        const char* procedure;
        const char* runFailure; // empty: the run itself worked
    } cases[] = {
        {"sp_noparams", ""},
        {"sp_fails", "sp_fails refuses to run (SQLSTATE 45000"},
    };
    for (const auto& c : cases) {
        CDatabase db;
        Connect(db, "QuorvaneSqlServer;RollbackState=25000");
        InMemorySettingsStore settings;
        ScriptedUser user;
        ProcedureColumnTable table;
        ASSERT_TRUE(FillFromCatalog(db, table, c.procedure, true, settings, user));
        EXPECT_FALSE(ExecuteProcedure(db, table, settings, user)) << c.procedure;
        ASSERT_EQ(user.messages.size(), 1u) << c.procedure;
        const std::string& text = user.messages[0].text;
        const size_t run = text.find(c.runFailure);
        const size_t rollback = text.find(kRollbackFailedText);
        EXPECT_NE(run, std::string::npos) << text;
        EXPECT_NE(rollback, std::string::npos) << text;
        EXPECT_LE(run, rollback) << text;
        EXPECT_NE(text.find("[Quorvane test driver] rollback refused (SQLSTATE 25000"),
                  std::string::npos)
            << text;
    }
}

// A rollback that fails on a live connection: switching autocommit on
// would commit what the trial wrote, so the connection is closed instead,
// which makes the server discard it, and the message says so.
TEST(TrialRollback, AFailedRollbackClosesTheConnectionAndCommitsNothing)
{
    WritingProcedure procedure;
    CDatabase db;
    Connect(db, "QuorvaneTrial;RollbackState=25000");
    InMemorySettingsStore settings;
    ScriptedUser user;
    ProcedureColumnTable table;
    ASSERT_TRUE(FillFromCatalog(db, table, procedure.Name(), true, settings, user));
    EXPECT_FALSE(ExecuteProcedure(db, table, settings, user));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text.rfind(kRollbackFailedText, 0), 0u) << user.messages[0].text;
    EXPECT_FALSE(db.IsOpen());
    // The server saw the connection end and rolled the insert back.
    for (int i = 0; i < 100 && procedure.Rows() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(procedure.Rows(), 0);
}

TEST(TrialRollback, AConnectionLostWhileTheProcedureRunsGivesOneMessageAndNoCrash)
{
    PrivateServer server;
    ASSERT_TRUE(server.started());
    CDatabase db;
    ASSERT_TRUE(db.OpenEx(server.ConnectString()));
    ASSERT_TRUE(ExecuteSql(db, "CREATE PROCEDURE sp_sleeps () BEGIN "
                               "INSERT INTO sample_types (id) VALUES (3); DO SLEEP(10); "
                               "SELECT id FROM sample_types; END"));
    InMemorySettingsStore settings;
    ScriptedUser user;
    ProcedureColumnTable table;
    ASSERT_TRUE(FillFromCatalog(db, table, "sp_sleeps", true, settings, user));
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        server.Kill();
    });
    const bool result = ExecuteProcedure(db, table, settings, user);
    killer.join();
    EXPECT_FALSE(result);
    // One message: the run's own failure, then the rollback's.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(table.StatusText(), "Procedure Name: sp_sleeps; m_nFields = 0; m_nParams = 0");
}
