// Procedures with odd names on the SQL Server-kind bed (testbed/odd_names.sql,
// data source QuorvaneOddNames, which reports each name with ";1"): each is
// listed, described, executed where the server can run it, and generated,
// and every generated pair compiles against the stand-in recordset header.

#include "CStoredProcedures.h"
#include "ClassWriters.h"
#include "DbTestSupport.h"
#include "FileBytes.h"
#include "GenerationRequest.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnCatalog.h"
#include "ProcedureColumnTable.h"
#include "ResultSetDiscovery.h"
#include "ServerIdentity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string kLongName = "odd_64_012345678901234567890123456789012345678901234567890123456";

struct OddProcedure {
    std::string name;                       // as listed, and as created on the server
    std::vector<std::string> parameters;    // "Column Name" of the catalog rows
    bool runs;                              // the bed's server can run the call text
    std::vector<std::string> resultColumns; // when it runs
    std::string callText;                   // the trial execution's and GetDefaultSQL's call
    std::string literal = {};               // the call inside _T(""), when it differs
};

// Each with one character a plain name cannot hold, and the cases whose
// member names collide. Two calls cannot run on the bed: a name with "." is
// written as it is, so that an owner-qualified name keeps working, and
// MariaDB then reads "odd" as the database; and the MariaDB driver splits a
// text at every ";" it finds outside quotes, brackets included, so the
// server gets "{CALL [odd" alone.
const std::vector<OddProcedure>& OddProcedures()
{
    static const std::vector<OddProcedure> procedures = {
        {"odd space", {"p 1"}, true, {"col 1"}, "{CALL [odd space] (?)}"},
        {"odd]bracket", {"p]1"}, true, {"col]1"}, "{CALL [odd]]bracket] (?)}"},
        {"odd}brace", {"p}1"}, true, {"col}1"}, "{CALL [odd}brace] (?)}"},
        {"odd'quote", {"p'1"}, true, {"col'1"}, "{CALL [odd'quote] (?)}"},
        {"odd\"dquote",
         {"p\"1"},
         true,
         {"col\"1"},
         "{CALL [odd\"dquote] (?)}",
         "{CALL [odd\\\"dquote] (?)}"},
        {"odd;semi", {"p;1"}, false, {}, "{CALL [odd;semi] (?)}"},
        {"odd%percent", {"p%1"}, true, {"col%1"}, "{CALL [odd%percent] (?)}"},
        {"odd\\backslash",
         {"p\\1"},
         true,
         {"col\\1"},
         "{CALL [odd\\backslash] (?)}",
         "{CALL [odd\\\\backslash] (?)}"},
        {"odd?question", {"p?1"}, true, {"col?1"}, "{CALL [odd?question] (?)}"},
        {"odd.dot", {"p.1"}, false, {}, "{CALL odd.dot (?)}"},
        {"odd_caf\xc3\xa9",
         {"prix_\xc3\xa9"},
         true,
         {"r\xc3\xa9sum\xc3\xa9"},
         "{CALL [odd_caf\xc3\xa9] (?)}"},
        {kLongName, {"p"}, true, {kLongName}, "{CALL " + kLongName + " (?)}"},
        {"odd_dupes",
         {"@id", "id"},
         true,
         {"dup", "dup", "a b", "a_b", "col]x", "col}x"},
         "{CALL odd_dupes (?,?)}"},
    };
    return procedures;
}

class OddNames : public ::testing::Test {
protected:
    void SetUp() override { Connect(db, "QuorvaneOddNames"); }

    std::vector<std::string> Names(int from, int to) const
    {
        std::vector<std::string> names;
        for (int r = from; r < to; ++r)
            names.push_back(table.GetCellText(r, kColumnName));
        return names;
    }

    CDatabase db;
    ProcedureColumnTable table;
    InMemorySettingsStore settings;
    ScriptedUser user;
};

std::string Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    std::string all;
    for (const std::string& s : v)
        all += s + "\n";
    return all;
}

TEST_F(OddNames, CatalogReportsGroupNumbersAndTheListCutsOnlyThem)
{
    // The bed reports every name as SQL Server does, with ";1".
    std::vector<std::string> reported;
    {
        CStoredProcedures rs(&db);
        ASSERT_TRUE(rs.Open(nullptr, nullptr, nullptr, AFX_DB_USE_DEFAULT_TYPE));
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
            reported.push_back(rs.m_strProcedureName);
    }
    std::vector<std::string> expected, expectedReported;
    for (const OddProcedure& p : OddProcedures()) {
        expected.push_back(p.name);
        expectedReported.push_back(p.name + ";1");
    }
    EXPECT_EQ(Sorted(reported), Sorted(expectedReported));

    ProcedureListing listing = FillProcedureList(db, CheckServer(db).dbmsNameUpper, settings, user);
    EXPECT_TRUE(listing.ok);
    EXPECT_EQ(Sorted(listing.names), Sorted(expected));
    EXPECT_TRUE(user.messages.empty());
}

// Runs the compile check on the implementation files (each with its
// header); empty when they compile, else what the compiler said.
std::string CompileErrors(const std::vector<std::string>& implementations,
                          const std::string& folder)
{
    std::string command = "'" QUORVANE_COMPILE_GENERATED "'";
    for (const std::string& file : implementations)
        command += " '" + file + "'";
    const std::string output = folder + "/compile.txt";
    if (std::system((command + " >'" + output + "' 2>&1").c_str()) == 0)
        return {};
    return "the compile check failed:\n" + ReadBytes(output);
}

TEST_F(OddNames, EachIsDescribedExecutedWhereTheServerCanAndGeneratedAndCompiles)
{
    char pattern[] = "/tmp/quorvane-odd-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    std::vector<std::string> implementations;
    int index = 0;
    for (const OddProcedure& p : OddProcedures()) {
        SCOPED_TRACE(p.name);
        user.messages.clear();
        ASSERT_TRUE(FillFromCatalog(db, table, p.name, true, settings, user));
        EXPECT_EQ(Names(0, table.RowCount()), p.parameters) << "only its own parameters";
        EXPECT_EQ(table.ParamCount(), static_cast<int>(p.parameters.size()));
        EXPECT_EQ(ProcedureCallText(p.name, table.ParamCount()), p.callText);

        EXPECT_EQ(ExecuteProcedure(db, table, settings, user), p.runs);
        if (p.runs) {
            EXPECT_TRUE(user.messages.empty())
                << (user.messages.empty() ? "" : user.messages[0].text);
            EXPECT_EQ(Names(table.ParamCount(), table.RowCount()), p.resultColumns);
        } else {
            ASSERT_EQ(user.messages.size(), 1u);
            EXPECT_EQ(user.messages[0].icon, MessageIcon::Exclamation);
            EXPECT_NE(user.messages[0].text.find("(SQLSTATE "), std::string::npos)
                << user.messages[0].text;
        }

        GenerationRequest request;
        CopyTableCounts(request, table);
        request.ClassName = "COdd" + std::to_string(++index);
        request.FileName = "Odd" + std::to_string(index) + ".cpp";
        request.ProjectDirectory = folder;
        WriterContext context{table, p.name, user, "1A2B3C4D-5E6F-7A8B-9C0D-1E2F3A4B5C6D"};
        EXPECT_TRUE(WriteImplementationFile(request, context).written);
        EXPECT_TRUE(WriteHeaderFile(request, context).written);
        implementations.push_back(folder + "/" + request.FileName);
        const std::string literal = p.literal.empty() ? p.callText : p.literal;
        EXPECT_NE(ReadBytes(implementations.back()).find("return _T(\"" + literal + "\");"),
                  std::string::npos)
            << literal;
    }
    EXPECT_EQ(CompileErrors(implementations, folder), "");
    std::system(("rm -rf '" + folder + "'").c_str());
}

} // namespace
