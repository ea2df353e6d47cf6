// quorvane-gen's project commands run as processes against the test bed.
// Each test works in a database of its own on the shared server, so it may
// alter and drop procedures.

#include "SilentPort.h"
#include "ToolProcess.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An empty part is found in any text, so an expectation built on one would hold whatever the tool
// printed.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Runs statements on the bed's server through the plain MariaDB source.
class Server {
public:
    // Connects once and keeps the connection for the life of the object. A failure is recorded in
    // m_connected and not reported here, so it surfaces in Run as a failed assertion and in
    // SmallInfo and Number as -1.
    Server()
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        // The ODBC version has to be set before a connection handle is allocated from the
        // environment; the driver manager refuses the allocation otherwise.
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        // A writable array, since SQLDriverConnect takes its connection string as a pointer to
        // non-const characters.
        SQLCHAR in[] = "DSN=QuorvaneMariaDB";
        m_connected = SQL_SUCCEEDED(SQLDriverConnect(m_dbc, nullptr, in, SQL_NTS, nullptr, 0,
                                                     nullptr, SQL_DRIVER_NOPROMPT));
    }
    // The order is fixed by ODBC: a connection is closed before its handle is freed, and the
    // environment goes last because the connection handle belongs to it.
    ~Server()
    {
        if (m_connected)
            SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    // The object owns two ODBC handles; a copy would disconnect and free them a second time.
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Executes one statement and drops its result. ASSERT_TRUE leaves this function alone, so
    // without a connection the calling test carries on with a failure already recorded. A
    // statement that fails is also recorded without ending the test.
    void Run(const std::string& sql)
    {
        ASSERT_TRUE(m_connected) << "no connection to the bed";
        SQLHSTMT stmt = nullptr;
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt);
        const SQLRETURN rc = SQLExecDirect(
            stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        // SQL_NO_DATA is what ODBC 3 gives for a searched update or delete that touched no row, so
        // it does not count as a failure. The handle is already freed here, so a failing statement
        // leaks nothing.
        EXPECT_TRUE(SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) << sql;
    }

    // A SQLGetInfo answer of two bytes (SQL_MAX_PROCEDURE_NAME_LEN, say).
    int SmallInfo(SQLUSMALLINT type)
    {
        // ODBC writes this kind of answer as an unsigned 16-bit number, so -1 cannot be mistaken
        // for a real answer.
        SQLUSMALLINT value = 0;
        if (!m_connected || !SQL_SUCCEEDED(SQLGetInfo(m_dbc, type, &value, sizeof value, nullptr)))
            return -1;
        return value;
    }

    // The first column of the first row, as a number; -1 when there is none.
    long Number(const std::string& sql)
    {
        if (!m_connected)
            return -1;
        SQLHSTMT stmt = nullptr;
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt);
        // Starts at -1 so that a failed statement and an empty result both give it without a
        // branch of their own. A test that expects 0 rows therefore also proves that the count was
        // read.
        SQLINTEGER value = -1;
        SQLLEN indicator = 0;
        if (SQL_SUCCEEDED(SQLExecDirect(
                stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS)) &&
            SQL_SUCCEEDED(SQLFetch(stmt)))
            SQLGetData(stmt, 1, SQL_C_SLONG, &value, 0, &indicator);
        // Freeing the statement also closes the cursor that SQLFetch left open, so the shared
        // connection is ready for the next statement.
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return value;
    }

private:
    SQLHENV m_env = nullptr;
    SQLHDBC m_dbc = nullptr;
    bool m_connected = false;
};

// The procedures every test starts with: one with a result set, one without
// parameters, one with an output parameter and no result set.
const char* const kProcedures[] = {
    "CREATE PROCEDURE p_orders (IN p_id INT) SELECT p_id AS id, 'x' AS label",
    "CREATE PROCEDURE p_plain () SELECT 1 AS one",
    "CREATE PROCEDURE p_total (IN a INT, OUT t INT) SET t = a",
};

// Fixture that pairs the tool with a second way to the same database. Tests change procedures
// through server, run the tool through dataSource, and compare exit status, both output streams
// and the files in dir. GoogleTest makes a new fixture object for each test, so the connection,
// workingFolder and prepareChild start afresh while serial goes on counting.
class ProjectCommands : public ToolTest {
protected:
    void SetUp() override
    {
        // The process id separates test processes running at once on the shared server, and the
        // counter separates the tests of one process: process 4242 gets quorvane_project_4242_1,
        // then quorvane_project_4242_2. The name must be set before FreshProcedures and dataSource
        // use it.
        database = "quorvane_project_" + std::to_string(getpid()) + "_" + std::to_string(++serial);
        FreshProcedures();
        dataSource = "DSN=QuorvaneSqlServer;DATABASE=" + database;
        project = dir + "/project.json";
    }
    // The server member is destroyed after TearDown, so its connection is still open here. IF
    // EXISTS keeps the clean-up from adding a failure when the database was never made.
    void TearDown() override { server.Run("DROP DATABASE IF EXISTS " + database); }

    // Runs quorvane-gen with --settings in the work folder, the text as its
    // standard input; its standard output goes to a terminal when asked.
    ChildRun Tool(std::vector<std::string> args, const std::string& input = "",
                  bool terminal = false)
    {
        ChildOptions options;
        options.folder = workingFolder;
        options.input = input;
        if (terminal)
            options.terminal = ChildOptions::Terminal::ForOutput;
        // The hook stays set from run to run, so a test that wants it for one run must clear it
        // before the next.
        options.prepare = prepareChild;
        // The base class is named because this overload hides the one that takes ChildOptions.
        return ToolTest::Tool(std::move(args), options);
    }

    // Writes the project file by asking the database for its procedures. The extra arguments go
    // last, as with --match and its pattern. The status is left to the caller, and a project file
    // that already exists makes the run fail, so a test that calls this twice removes the file in
    // between.
    ChildRun Init(std::vector<std::string> more = {})
    {
        std::vector<std::string> args = {"--connect", dataSource, "--init-project", project};
        args.insert(args.end(), more.begin(), more.end());
        return Tool(args);
    }

    // A project of the three procedures, generated into the work folder.
    void Generated()
    {
        // The assertions here end this helper and not the test that called it. There must be no
        // project file yet, because Init refuses to replace one.
        ChildRun run = Init();
        ASSERT_EQ(run.status, 0) << run.err;
        run = Tool({"--project", project});
        ASSERT_EQ(run.status, 0) << run.err;
    }

    // Generated files have CR LF line ends, which is why the expected texts in the tests spell out
    // \r\n.
    std::string File(const std::string& name) const { return ReadBytes(dir + "/" + name); }

    // Run in the tool's process before it starts, when set.
    std::function<void()> prepareChild;

    // Drops and makes again the test's database with the three procedures.
    void FreshProcedures()
    {
        // Dropping the whole database also removes procedures and tables a test added, so this
        // serves as a reset in the middle of a test as well as for the first set-up.
        server.Run("DROP DATABASE IF EXISTS " + database);
        server.Run("CREATE DATABASE " + database);
        // The server connection does not select the test's database, so the name is put in front
        // of each procedure. "CREATE PROCEDURE " is 17 characters long, so substr(17) starts at
        // the procedure's name: "CREATE PROCEDURE p_plain () ..." becomes "CREATE PROCEDURE
        // quorvane_project_4242_1.p_plain () ...". An entry of kProcedures must begin with exactly
        // those 17 characters.
        for (const char* sql : kProcedures)
            server.Run("CREATE PROCEDURE " + database + "." + std::string(sql).substr(17));
    }

    // Static because a member of the fixture object would start again at 0 for each test and give
    // them all the same database name.
    static int serial;
    std::string workingFolder; // the tool's current folder; empty: the test's
    Server server;
    std::string database;
    std::string dataSource;
    std::string project;
};

int ProjectCommands::serial = 0;

// Text without a newline comes back whole, since find then gives npos. For a CR LF file the
// carriage return stays at the end, which does no harm when two such lines are compared.
std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

// Walks through one project's life in order; each step needs what the one before left behind: the
// project file, then the six class files, then their unchanged text.
TEST_F(ProjectCommands, InitGenerateAndCheckGiveZero)
{
    ChildRun run = Init();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, project + ": 3 classes\n");
    const std::string written = File("project.json");
    for (const char* part :
         {"\"class\": \"Cp_orders\"", "\"file\": \"p_orders.cpp\"", "\"procedure\": \"p_plain\"",
          "\"folder\": \".\"", "\"execute\": true"})
        EXPECT_TRUE(Contains(written, part)) << written;
    EXPECT_TRUE(Contains(written, "\"dataSource\": \"" + dataSource + "\"")) << written;

    run = Tool({"--project", project});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "3 classes: 3 written\n") << "no progress lines without a terminal";
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Contains(File("p_orders.h"), "\tlong m_id;")) << "the trial found the columns";
    for (const char* name :
         {"p_orders.cpp", "p_orders.h", "p_plain.cpp", "p_plain.h", "p_total.cpp", "p_total.h"})
        EXPECT_TRUE(fs::is_regular_file(dir + "/" + name)) << name;
    // One marker for each parameter, the output parameter t included, and the call does not carry
    // the name of the test's database.
    EXPECT_TRUE(Contains(File("p_total.cpp"), "{CALL p_total (?,?)}"));

    // Nothing changed on the server: the summary is all there is to read.
    run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "3 classes checked: all match\n");
    EXPECT_EQ(run.err, "");
    // Generating again finds the same text in place and counts the classes as unchanged, so a
    // repeated run does not look like work done.
    run = Tool({"--project", project});
    EXPECT_EQ(run.out, "3 classes: 3 unchanged\n");
    EXPECT_EQ(Tool({"--project", project, "--quiet"}).out, "");

    // A project file is never replaced.
    WriteBytes(project, "{}");
    // The file now holds just "{}", which is no usable project, so the refusal rests on the file
    // being there and not on what it says.
    run = Init();
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "already exists")) << run.err;
    EXPECT_EQ(File("project.json"), "{}");
}

// A write that stops part-way (the file size limit, which leaves room for
// the message on standard error, is reached inside the project text)
// leaves no project file that a later --init-project would refuse to
// replace and --project would refuse to read.
TEST_F(ProjectCommands, InitWhoseWriteFailsPartWayLeavesNoProjectFile)
{
    // The limit has to be smaller than the finished project file, or the write would succeed; the
    // size check at the end of the test guards that.
    constexpr rlim_t kLimit = 256;
    prepareChild = [] {
        // Going over the file size limit raises SIGXFSZ, which ends a process by default. Once
        // ignored, the write fails with an error instead, and the tool can report it and clean up.
        // Ignored signals and resource limits both survive exec, so they hold for the tool.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kLimit, kLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    ChildRun run = Init();
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, project)) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(project));

    // Without this the second run would meet the same limit and fail again.
    prepareChild = nullptr;
    run = Init();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(File("project.json").size(), kLimit) << "the limit stopped the write part-way";
}

TEST_F(ProjectCommands, AnAlteredProcedureMakesCheckShowTheNewMember)
{
    Generated();
    const std::string header = File("p_orders.h");
    const std::string implementation = File("p_orders.cpp");
    // ALTER PROCEDURE cannot change parameters in MariaDB, so the procedure is dropped and made
    // again. The new one has one parameter more and no longer returns the label column.
    server.Run("DROP PROCEDURE " + database + ".p_orders");
    server.Run("CREATE PROCEDURE " + database +
               ".p_orders (IN p_id INT, IN p_region VARCHAR(20)) SELECT p_id AS id");

    const ChildRun run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string path = dir + "/p_orders.h";
    // The tab ends the file name in a diff header, so a patch program does not take "(generated)"
    // as part of the path.
    EXPECT_TRUE(Contains(run.out, "--- " + path + "\n+++ " + path + "\t(generated)\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "\n+\tCString m_p_regionParam;\r\n")) << run.out;
    // The two lines must follow each other directly: the old call with one marker, then the new
    // one with two. Their CR LF ends are kept in the diff.
    EXPECT_TRUE(Contains(run.out, "\n-\treturn _T(\"{CALL p_orders (?)}\");\r\n"
                                  "+\treturn _T(\"{CALL p_orders (?,?)}\");\r\n"))
        << run.out;
    // Classes are counted, not files: the header gains a member and the implementation a marker,
    // yet this is 1 differ. The listed names are those of procedures.
    EXPECT_TRUE(Contains(run.out, "\n3 classes checked: 1 differ: p_orders\n")) << run.out;
    // The guard with the GUID is on the header's first line. If check made a new GUID for its
    // comparison, that line would differ on each run and no project would ever match.
    EXPECT_FALSE(Contains(run.out, "QRVN_")) << "the kept GUID is no difference";
    EXPECT_EQ(File("p_orders.h"), header) << "check writes nothing";
    EXPECT_EQ(File("p_orders.cpp"), implementation);
}

TEST_F(ProjectCommands, RegeneratingMatchesAgainAndKeepsTheGuid)
{
    Generated();
    const std::string header = File("p_orders.h");
    const std::string plainHeader = File("p_plain.h");
    const std::string plainImplementation = File("p_plain.cpp");
    server.Run("DROP PROCEDURE " + database + ".p_orders");
    server.Run("CREATE PROCEDURE " + database +
               ".p_orders (IN p_id INT, IN p_region VARCHAR(20)) SELECT p_id AS id");
    // An old time serves as a mark: a file written again gets the present time, one left alone
    // keeps the mark. It is taken from a time the file system itself gave, less whole hours, so it
    // can be stored without rounding and compared for equality.
    const auto longAgo = fs::last_write_time(dir + "/p_plain.h") - std::chrono::hours(24);
    for (const char* name : {"p_plain.h", "p_plain.cpp", "p_orders.h"})
        fs::last_write_time(dir + "/" + name, longAgo);

    ChildRun run = Tool({"--project", project});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"p_plain.h", "p_plain.cpp"})
        EXPECT_EQ(fs::last_write_time(dir + "/" + name), longAgo)
            << name << ": the same text is not written again";
    // The counterpart of the loop above: the changed header must lose the mark, which shows that
    // the mark does tell a rewritten file from one left alone.
    EXPECT_NE(fs::last_write_time(dir + "/p_orders.h"), longAgo);
    EXPECT_NE(File("p_orders.h"), header);
    // The first line holds the guard with its GUID, so equal first lines in headers that otherwise
    // differ mean the GUID was carried over from the old file.
    EXPECT_EQ(FirstLine(File("p_orders.h")), FirstLine(header));
    EXPECT_EQ(File("p_plain.h"), plainHeader) << "an unchanged procedure, the same bytes";
    EXPECT_EQ(File("p_plain.cpp"), plainImplementation);

    run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "3 classes checked: all match\n");

    // A header whose guard is not of the generated form gets a new GUID.
    WriteBytes(dir + "/p_plain.h", "#ifndef\t_P_PLAIN_H_\r\n");
    run = Tool({"--project", project, "--only", "p_plain"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The beginning alone is compared, because the GUID that follows cannot be known beforehand.
    // The next line then checks that it is not the former one, which was lost when the header was
    // overwritten.
    EXPECT_TRUE(Contains(FirstLine(File("p_plain.h")), "#if !defined(QRVN_P_PLAIN_H__"));
    EXPECT_NE(FirstLine(File("p_plain.h")), FirstLine(plainHeader));
}

TEST_F(ProjectCommands, ADroppedProcedureIsDriftWhileTheOthersAreWritten)
{
    // Only the project file is made here, so the later run writes its classes for the first time
    // and reports "2 written", not "unchanged".
    ASSERT_EQ(Init().status, 0);
    // Without parameters the catalog tells nothing about it: the listing does.
    server.Run("DROP PROCEDURE " + database + ".p_plain");

    ChildRun run = Tool({"--project", project});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    // The dropped class still counts in the total of 3, and the exact text shows that no progress
    // lines appear. Standard error stays empty, because a dropped procedure is a finding and not a
    // failure.
    EXPECT_EQ(run.out, "dropped: p_plain (class Cp_plain, files p_plain.cpp, p_plain.h)\n"
                       "3 classes: 2 written; 1 dropped: p_plain\n");
    for (const char* name : {"p_orders.cpp", "p_orders.h", "p_total.cpp", "p_total.h"})
        EXPECT_TRUE(fs::is_regular_file(dir + "/" + name)) << name;
    EXPECT_FALSE(fs::exists(dir + "/p_plain.cpp"));

    run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 1) << "a difference, not an error";
    EXPECT_EQ(run.out, "dropped: p_plain (class Cp_plain, files p_plain.cpp, p_plain.h)\n"
                       "3 classes checked: 1 dropped: p_plain\n");
}

TEST_F(ProjectCommands, WrongProjectFilesAreRefusedAndNothingIsWritten)
{
    const std::string classes = R"("classes": [{"procedure": "p_orders", "class": "COrders"}])";
    // Each pair is a project text and the problem the tool must name. The message gives the place
    // in the file, for example classes[0]."execute" for the first class, counted from 0.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"dataSource": ")" + dataSource + R"(;PWD=Project-Secret-4", "folder": ".", )" +
             classes + "}",
         "\"dataSource\": holds a password (PWD); keep it in the data source's own settings or "
         "give it with --password -"},
        {R"({"dataSource": ")" + dataSource + R"(", "folder": ".", "exeute": true, )" + classes +
             "}",
         "\"exeute\": unknown key"},
        {R"({"dataSource": ")" + dataSource + R"(", "folder": ".", "classes": [
            {"procedure": "p_orders", "class": "COrders", "file": "O.cpp", "execute": "no"}]})",
         "classes[0].\"execute\": expected true or false, found string"},
        {R"({"dataSource": ")" + dataSource + R"(", "folder": 3, )" + classes + "}",
         "\"folder\": expected a string, found number"},
        {R"({"dataSource": ")" + dataSource + R"(", "folder": "."})", "\"classes\": missing"},
    };
    for (const auto& [json, problem] : cases) {
        WriteBytes(project, json);
        // The empty mode stands for plain generating. It is not passed on, since an empty string
        // would reach the tool as an argument of its own.
        for (const char* mode : {"", "--check"}) {
            std::vector<std::string> args = {"--project", project};
            if (*mode)
                args.push_back(mode);
            const ChildRun run = Tool(args);
            EXPECT_EQ(run.status, 2) << json;
            EXPECT_EQ(run.err, "quorvane-gen: " + project + ": " + problem + "\n");
            EXPECT_EQ(run.out, "");
            // The first case holds this password in its data source; the message may name the key
            // PWD but must not show the value.
            EXPECT_FALSE(Contains(run.err, "Project-Secret-4"));
        }
    }
    // Listing the whole folder catches what a check for known names would miss, such as a
    // temporary file. Five texts in two modes make ten runs, and none may leave anything behind.
    // The names are sorted because a directory iterator gives them in no fixed order.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"err", "in", "out", "project.json"}));
}

// A procedure name longer than the data source takes is refused before the
// first class is written, whichever class names it.
TEST_F(ProjectCommands, ATooLongProcedureNameIsRefusedBeforeAnyClassIsWritten)
{
    // The class with the long name comes second, after a good one. A tool that checked names class
    // by class would already have written Orders.cpp when it reached the bad name.
    WriteBytes(project, R"({"dataSource": ")" + dataSource + R"(", "folder": ".", "classes": [
        {"procedure": "p_orders", "class": "COrders"},
        {"procedure": ")" + std::string(521, 'p') +
                            R"(", "class": "CLong"}]})");
    for (const char* mode : {"", "--check"}) {
        std::vector<std::string> args = {"--project", project};
        if (*mode)
            args.push_back(mode);
        const ChildRun run = Tool(args);
        EXPECT_EQ(run.status, 2) << run.err;
        // The data source's own limit, or 128 where it reports none.
        const int reported = server.SmallInfo(SQL_MAX_PROCEDURE_NAME_LEN);
        const std::string limit = std::to_string(reported > 0 ? reported : 128);
        EXPECT_TRUE(Contains(run.err, "quorvane-gen: " + project +
                                          ": classes[1].\"procedure\": the procedure name of 521 "
                                          "bytes is longer than the " +
                                          limit + " the data source takes\n"))
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // The file name comes from the class name without its leading C when the project gives none:
    // COrders gives Orders.cpp, as CPlain gives Plain.cpp further on.
    EXPECT_FALSE(fs::exists(dir + "/Orders.cpp"));
}

// --check and --project compare only with a regular file: a FIFO at a
// target's path would hang them, a link to a device would never end. A
// temporary file that a killed run left is reported by --check.
TEST_F(ProjectCommands, CheckComparesOnlyRegularFilesAndReportsLeftTemporaryFiles)
{
    Generated();
    // The three classes are each spoiled in a way of their own: p_orders by a FIFO, p_total by a
    // link to a device, p_plain by a leftover file while its own files still match.
    fs::remove(dir + "/p_orders.h");
    ASSERT_EQ(mkfifo((dir + "/p_orders.h").c_str(), 0644), 0);
    fs::remove(dir + "/p_total.cpp");
    fs::create_symlink("/dev/zero", dir + "/p_total.cpp");
    // The shape the tool looks for is a dot, the target's file name, a dot, six letters or digits,
    // and .tmp.
    WriteBytes(dir + "/.p_plain.cpp.Ab12Cd.tmp", "half");

    ChildRun run = Tool({"--project", project, "--check"});
    // Two classes could not be compared and one differs; the failure outranks the difference, so
    // the status is 2 and not 1.
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(run.err, "p_orders: " + dir + "/p_orders.h: not a regular file\np_total: " + dir +
                           "/p_total.cpp: not a regular file\n");
    EXPECT_EQ(run.out, "left by an interrupted run: " + dir +
                           "/.p_plain.cpp.Ab12Cd.tmp\n3 classes checked: 1 differ: p_plain; 2 "
                           "failed: p_orders, p_total\n");

    run = Tool({"--project", project});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "p_orders: File Path Name: <" + dir + "/p_orders.h>")) << run.err;
    // Generating must not replace the FIFO by a regular file: what stands at the path is left
    // there and the class is reported as failed.
    EXPECT_TRUE(fs::is_fifo(dir + "/p_orders.h"));
    EXPECT_FALSE(fs::exists(dir + "/.p_plain.cpp.Ab12Cd.tmp")) << "the next write removes it";
}

// A DRIVER named as the driver manager knows it is taken: the project is
// generated through it.
TEST_F(ProjectCommands, ADriverTheDriverManagerKnowsIsTakenByName)
{
    const char* bed = std::getenv("ODBCSYSINI");
    // Needed before the variable is used: making a std::string from a null pointer is undefined.
    // The folder it names also holds the server's socket, from which the connection string is
    // built.
    ASSERT_NE(bed, nullptr);
    // The string names a driver and no DSN, so everything a source's settings would supply, the
    // socket, the user and the session's SQL mode, is spelled out in it.
    WriteBytes(project, R"({"dataSource": "DRIVER={QuorvaneRelabel};DbmsName=Microsoft SQL Server;)"
                        R"(SOCKET=)" +
                            std::string(bed) + "/mariadb.sock;USER=root;DATABASE=" + database +
                            R"(;INITSTMT=SET SESSION sql_mode='MSSQL'", "folder": ".",
        "classes": [{"procedure": "p_plain", "class": "CPlain"}]})");
    const ChildRun run = Tool({"--project", project});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(dir + "/Plain.cpp"));
}

TEST_F(ProjectCommands, CheckReportsMissingFiles)
{
    Generated();
    // Read before the file is removed, because the length of the expected diff is counted from it.
    const std::string header = File("p_total.h");
    fs::remove(dir + "/p_total.h");
    fs::remove(dir + "/p_plain.cpp");
    const ChildRun run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 1);
    // A missing file is shown as a diff from /dev/null, and the hunk header carries the number of
    // lines to add: the newlines, plus one if the last line has none. "a\nb\n" gives 2 + 0 and
    // "a\nb" gives 1 + 1, both 2. The header must not be empty, since back() needs a character.
    const std::string missing = "missing: " + dir + "/p_total.h\n--- /dev/null\n+++ " + dir +
                                "/p_total.h\t(generated)\n@@ -0,0 +1," +
                                std::to_string(std::count(header.begin(), header.end(), '\n') +
                                               (header.back() == '\n' ? 0 : 1)) +
                                " @@\n+";
    EXPECT_TRUE(Contains(run.out, missing)) << run.out;
    EXPECT_TRUE(Contains(run.out, "missing: " + dir + "/p_plain.cpp\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "\n3 classes checked: 2 differ: p_plain, p_total\n")) << run.out;
    EXPECT_FALSE(fs::exists(dir + "/p_total.h"));

    // A class file that is a link: a temporary file is looked for beside
    // its target, in another folder.
    ASSERT_EQ(Tool({"--project", project}).status, 0);
    fs::create_directory(dir + "/elsewhere");
    fs::rename(dir + "/p_plain.h", dir + "/elsewhere/p_plain.h");
    fs::create_symlink(dir + "/elsewhere/p_plain.h", dir + "/p_plain.h");
    WriteBytes(dir + "/elsewhere/.p_plain.h.x9Y8z7.tmp", "half");
    ChildRun linked = Tool({"--project", project, "--check", "--only", "p_plain"});
    EXPECT_EQ(linked.status, 1);
    // The linked header's text matches, so no diff is printed; the leftover file alone is enough
    // to make the class count as differing.
    EXPECT_EQ(linked.out,
              "left by an interrupted run: " + dir +
                  "/elsewhere/.p_plain.h.x9Y8z7.tmp\n1 class checked: 1 differ: p_plain\n");
    // With the link gone, the next run writes a plain p_plain.h here. The leftover in the other
    // folder is then no longer beside a class file, so the last check reports p_orders alone.
    fs::remove(dir + "/p_plain.h");

    // A temporary file that a killed run left beside a class's file.
    ASSERT_EQ(Tool({"--project", project}).status, 0);
    WriteBytes(dir + "/.p_orders.h.a1B2c3.tmp", "half");
    const ChildRun left = Tool({"--project", project, "--check"});
    EXPECT_EQ(left.status, 1);
    EXPECT_EQ(left.out, "left by an interrupted run: " + dir +
                            "/.p_orders.h.a1B2c3.tmp\n3 classes checked: 1 differ: p_orders\n");
}

TEST_F(ProjectCommands, ProgressLinesOnlyOnATerminal)
{
    ASSERT_EQ(Init().status, 0);
    ChildRun run = Tool({"--project", project}, "", true);
    ASSERT_EQ(run.status, 0) << run.err;
    // The tool ends its lines with a bare newline; the terminal turns each into CR LF on output,
    // hence \r\n here and \n in the tests without a terminal.
    EXPECT_EQ(run.out, "[1/3] p_orders -> p_orders.cpp, p_orders.h\r\n"
                       "[2/3] p_plain -> p_plain.cpp, p_plain.h\r\n"
                       "[3/3] p_total -> p_total.cpp, p_total.h\r\n"
                       "3 classes: 3 written\r\n");

    // The numbering follows the selection: with two of three classes chosen it runs to 2, not 3.
    run = Tool({"--project", project, "--only", "p_total", "p_orders"}, "", true);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "[1/2] p_orders -> p_orders.cpp, p_orders.h\r\n"
                       "[2/2] p_total -> p_total.cpp, p_total.h\r\n"
                       "2 classes: 2 unchanged\r\n")
        << "file order, whatever the order of --only";

    run = Tool({"--project", project, "--only", "p_nothing"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "--only: p_nothing is not a procedure of")) << run.err;
}

TEST_F(ProjectCommands, ExecuteOfTheClassOverridesTheProjectsAndIsRolledBack)
{
    // InnoDB is needed because it supports transactions. In a table without them the inserted row
    // would survive the rollback and the count below would be 1.
    server.Run("CREATE TABLE " + database + ".runs (n INT) ENGINE=InnoDB");
    // The procedure both returns a column and leaves a row, so one run shows whether it was
    // executed (m_n in the header) and whether the effect was undone (the count).
    server.Run("CREATE PROCEDURE " + database +
               ".p_logged () BEGIN INSERT INTO runs VALUES (1); SELECT n FROM runs; END");
    fs::create_directory(dir + "/src");
    // Two classes share p_orders and differ in "execute" alone, so any difference in their fields
    // comes from that key.
    WriteBytes(project, R"({"dataSource": ")" + dataSource + R"(", "folder": "src",
        "execute": true, "classes": [
          {"procedure": "p_orders", "class": "COrders"},
          {"procedure": "p_orders", "class": "COrdersBare", "execute": false},
          {"procedure": "p_logged", "class": "CLogged"}]})");
    ChildRun run = Tool({"--project", project});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(
        Contains(File("src/Orders.h"), "// Field data\r\n\tlong m_id;\r\n\tCString m_label;"))
        << File("src/Orders.h");
    EXPECT_FALSE(Contains(File("src/OrdersBare.h"), "// Field data"));
    EXPECT_TRUE(Contains(File("src/Logged.h"), "// Field data\r\n\tlong m_n;"));
    EXPECT_EQ(server.Number("SELECT COUNT(*) FROM " + database + ".runs"), 0)
        << "the trial execution was rolled back";

    run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(server.Number("SELECT COUNT(*) FROM " + database + ".runs"), 0);
    // The count must be exactly 1: the earlier runs left nothing, and --only keeps this one to a
    // single class whose procedure runs once.
    run = Tool({"--project", project, "--only", "p_logged", "--commit"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(server.Number("SELECT COUNT(*) FROM " + database + ".runs"), 1)
        << "--commit keeps what the run did";
}

TEST_F(ProjectCommands, ThePasswordComesFromStandardInputAndIsNeverWritten)
{
    ChildRun run = Init();
    ASSERT_EQ(run.status, 0) << run.err;
    // The bed's server lets the socket's user in whatever the password.
    run = Tool({"--project", project, "--check", "--password", "-"}, "Stdin-Secret-5\n");
    // No class file has been generated yet, so status 1 stands for the missing files. A password
    // that could not be used would end in status 2, as the empty input does next.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_FALSE(Contains(run.out + run.err, "Stdin-Secret-5"));
    run = Tool({"--project", project, "--password", "-"}, "");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "no password on standard input")) << run.err;

    fs::remove(project);
    // The pattern takes names with o or t after "p_", so p_orders and p_total get a class and
    // p_plain does not.
    run = Tool({"--connect", dataSource + ";PWD=Init-Secret-6", "--init-project", project,
                "--match", "p_[ot]*"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(Contains(File("project.json"), "Init-Secret-6"));
    EXPECT_FALSE(Contains(File("project.json"), "p_plain"));
    EXPECT_TRUE(Contains(File("project.json"), "\"procedure\": \"p_total\""));
    EXPECT_TRUE(Contains(run.err, "the password is not written to the project file")) << run.err;
    EXPECT_FALSE(Contains(run.out + run.err, "Init-Secret-6"));

    fs::remove(project);
    // When no procedure matches, the run fails and leaves no project file with an empty class
    // list.
    run = Init({"--match", "nothing*"});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(project));
}

// Procedures that match the project's "include" patterns and no "exclude"
// one, and have no class, are new (exit 1); --update-project adds classes
// for them and, with --prune, removes those of dropped procedures, every
// other key of the file kept; a failed write leaves the file as it was.
TEST_F(ProjectCommands, NewProceduresAreReportedAndUpdateProjectFollowsTheCatalog)
{
    WriteBytes(project, R"({"dataSource": ")" + dataSource + R"(", "folder": ".",
        "include": ["p_*"], "exclude": ["p_skip*"], "classes": [
          {"procedure": "p_orders", "class": "Cp_orders", "execute": true},
          {"procedure": "p_plain", "class": "Cp_plain"},
          {"procedure": "p_total", "class": "Cp_total"}]})");
    ASSERT_EQ(Tool({"--project", project}).status, 0);
    // One procedure for each outcome: p_new matches "p_*" and is new, p_skip_me matches it too but
    // is excluded, and q_other matches no include pattern.
    for (const char* sql :
         {"p_new (IN n INT) SELECT n", "p_skip_me () SELECT 1", "q_other () SELECT 1"})
        server.Run("CREATE PROCEDURE " + database + "." + sql);
    server.Run("DROP PROCEDURE " + database + ".p_plain");

    ChildRun run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "dropped: p_plain (class Cp_plain, files p_plain.cpp, p_plain.h)\n"
                       "new: p_new\n"
                       "3 classes checked: 1 dropped: p_plain; 1 new: p_new\n");
    EXPECT_EQ(Tool({"--project", project, "--check", "--only", "p_orders"}).out,
              "1 class checked: all match\n")
        << "--only checks those classes alone";

    // A write that fails (a file size limit) keeps the old file.
    const std::string before = ReadBytes(project);
    // This hook sets the limit and leaves SIGXFSZ alone. The default action of that signal ends
    // the process, so the status 1 and the message expected below need the tool to outlive it.
    prepareChild = [] {
        const rlimit limit{256, 256};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    // A project of 256 bytes or less might be rewritten within the limit, and the failure this
    // part is about would not happen.
    ASSERT_GT(before.size(), 256u);
    run = Tool({"--project", project, "--update-project"});
    prepareChild = nullptr;
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, project + " is as it was")) << run.err;
    EXPECT_EQ(ReadBytes(project), before);

    const std::string dropped = "dropped: p_plain (class Cp_plain, files p_plain.cpp, p_plain.h)\n";
    // Without --prune the class of a dropped procedure is reported and kept, so dropping a
    // procedure by mistake does not cost its settings in the project.
    run = Tool({"--project", project, "--update-project"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, dropped + "added: p_new (class Cp_new, files p_new.cpp, p_new.h)\n" +
                           project +
                           ": 1 added, 0 removed; 1 dropped kept (--prune removes them)\n");
    run = Tool({"--project", project, "--update-project", "--prune"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "removed: p_plain (class Cp_plain, files p_plain.cpp, p_plain.h)\n" +
                           project + ": 0 added, 1 removed\n");
    const std::string updated = ReadBytes(project);
    for (const char* part : {"\"exclude\": [", "\"execute\": true", "\"procedure\": \"p_new\""})
        EXPECT_TRUE(Contains(updated, part)) << updated;
    EXPECT_FALSE(Contains(updated, "p_plain"));
    // Running the update again must change nothing: the message says so, and the next line
    // compares the bytes.
    EXPECT_EQ(Tool({"--project", project, "--update-project"}).out, project + ": up to date\n");
    EXPECT_EQ(ReadBytes(project), updated);

    ASSERT_EQ(Tool({"--project", project}).status, 0);
    run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 0) << run.out;
    // Still 3 classes, since one was added and one removed. The two procedures the patterns leave
    // out still exist on the server and must not be reported as new.
    EXPECT_EQ(run.out, "3 classes checked: all match\n");
}

// On the Anywhere kinds the new procedures are those --init-project would
// list: system procedures only when the "ShowSP" setting says so.
TEST_F(ProjectCommands, NewProceduresOfTheAnywhereKindFollowShowSp)
{
    // Nothing is generated for this project, so its class files are missing and status 1 would
    // come in any case. The lines that start with "new:" are what the test is about, and they are
    // searched for in the longer output.
    WriteBytes(project, R"({"dataSource": "DSN=QuorvaneAnywhere", "folder": ".",
        "include": ["*"], "classes": [{"procedure": "list_orders", "class": "CListOrders"}]})");
    ChildRun run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.out, "\nnew: count_orders\n")) << run.out;
    EXPECT_FALSE(Contains(run.out, "sa_system_helper")) << run.out;
    // The tool is run with its settings in the work folder, so this file switches the setting on
    // from the next run.
    WriteBytes(dir + "/settings.ini", "[Settings]\nShowSP=1\n");
    run = Tool({"--project", project, "--check"});
    EXPECT_TRUE(Contains(run.out, "\nnew: count_orders\nnew: sa_system_helper\n")) << run.out;
}

// Drift (a file that differs, a procedure dropped) exits 1; a project file,
// connection or catalog that cannot be read exits 2; checking and
// generating alike.
// A class folder that is not there: generating refuses before it connects;
// --check reports every file as missing.
TEST_F(ProjectCommands, AFolderThatIsNotThereIsRefusedByGeneratingAndMissingToCheck)
{
    ASSERT_EQ(Init().status, 0);
    std::string text = File("project.json");
    const std::string folder = "\"folder\": \".\"";
    // The edit relies on how --init-project spells this entry. If that changes, the assertion
    // stops the test here; otherwise replace would be called with npos and throw.
    ASSERT_NE(text.find(folder), std::string::npos) << text;
    text.replace(text.find(folder), folder.size(), "\"folder\": \"gone\"");
    WriteBytes(project, text);

    // The source does not exist, so an attempt to connect would end in status 2. Status 1 with the
    // folder's message shows that the folder was looked at first.
    ChildRun run = Tool({"--project", project, "--data-source", "DSN=QuorvaneNoSuchSource"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Contains(run.err, "gone> does not exist.")) << run.err;
    EXPECT_FALSE(fs::exists(dir + "/gone"));

    run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.out, "missing: " + dir + "/gone/p_plain.cpp\n")) << run.out;
}

TEST_F(ProjectCommands, ExitStatusesTellDriftFromBreakage)
{
    const std::string alter = [this] {
        return "CREATE PROCEDURE " + database + ".p_orders (IN p_id INT, IN p_more INT) SELECT 1";
    }();
    // One row of the table: change runs after a fresh, matching generation and before the tool is
    // called with args. An empty last means that the line's text is not compared.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> args;
        int status;
        std::string last; // the last line of standard output, or of standard error
    };
    const std::string noSource = "DSN=QuorvaneNoSuchSource";
    const std::string noListing = "DSN=QuorvaneNoProcedures;DATABASE=" + database;
    const Case cases[] = {
        {"unchanged", [] {}, {"--check"}, 0, "3 classes checked: all match"},
        {"unchanged, generating", [] {}, {}, 0, "3 classes: 3 unchanged"},
        {"altered",
         [&] {
             server.Run("DROP PROCEDURE " + database + ".p_orders");
             server.Run(alter);
         },
         {"--check"},
         1,
         "3 classes checked: 1 differ: p_orders"},
        {"dropped",
         [&] { server.Run("DROP PROCEDURE " + database + ".p_plain"); },
         {"--check"},
         1,
         "3 classes checked: 1 dropped: p_plain"},
        {"dropped, generating",
         [&] { server.Run("DROP PROCEDURE " + database + ".p_total"); },
         {},
         1,
         "3 classes: 2 unchanged; 1 dropped: p_total"},
        {"new",
         [&] { server.Run("CREATE PROCEDURE " + database + ".p_new () SELECT 1"); },
         {"--check"},
         1,
         "3 classes checked: 1 new: p_new"},
        {"unreadable project file",
         [&] { WriteBytes(project, "{\"dataSource\": "); },
         {"--check"},
         2,
         ""},
        {"no such data source", [] {}, {"--check", "--data-source", noSource}, 2, ""},
        {"no such data source, generating", [] {}, {"--data-source", noSource}, 2, ""},
        {"no listing",
         [] {},
         {"--check", "--data-source", noListing},
         2,
         "::SQLProcedures not supported."},
        {"no listing, generating",
         [] {},
         {"--data-source", noListing},
         2,
         "::SQLProcedures not supported."},
    };
    for (const Case& c : cases) {
        // Each case starts from the same state, so their order does not matter. The procedures
        // come first because Init lists them from the database, and the old project file must go
        // because Init refuses to replace it.
        FreshProcedures();
        fs::remove(project);
        Generated();
        c.change();
        std::vector<std::string> args = {"--project", project};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ChildRun run = Tool(args);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out << run.err;
        const std::string& shown = c.status == 2 ? run.err : run.out;
        // Finds the last line with its newline. For "a\nb\n" end is 3, the search goes back from
        // index 2 and finds the newline at 1, and the text from 2 on is "b\n". With a single line
        // nothing is found, and npos + 1 wraps to 0, so the whole text is taken. Empty text gives
        // an empty line the same way.
        const size_t end = shown.size() - (shown.empty() ? 0 : 1);
        const std::string last = shown.substr(shown.rfind('\n', end - 1) + 1, std::string::npos);
        if (!c.last.empty()) {
            EXPECT_EQ(last, c.last + "\n") << c.what;
        }
        // Scripts may show standard error as it is, so breakage must take exactly one line.
        if (c.status == 2) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << run.err;
        }
    }
}

// CI: the diff --check prints is applied with git apply (files stored with
// CR LF) or patch -p0, and --check is clean afterwards; in a repository
// that stores the files with LF (text=auto), --check --ignore-eol does the
// same on the LF files.
TEST_F(ProjectCommands, TheDiffAppliesWithGitApplyAndPatch)
{
    const std::string repo = dir + "/repo";
    fs::create_directories(repo + "/src");
    WriteBytes(repo + "/project.json", R"({"dataSource": ")" + dataSource + R"(", "folder": "src",
        "classes": [{"procedure": "p_orders", "class": "COrders"},
                    {"procedure": "p_total", "class": "CTotal"}]})");
    // Runs a shell command inside the repository; 0 means that the cd and the command both
    // succeeded. The paths are put in single quotes so that blanks in them do no harm.
    const auto sh = [&](const std::string& command) {
        return std::system(("cd '" + repo + "' && " + command + " >/dev/null 2>&1").c_str());
    };
    // The name and address are set in this repository, so the commits below work on a machine
    // without a global git configuration.
    ASSERT_EQ(sh("git init -q . && git config user.email t@example.org && git config "
                 "user.name Test"),
              0);
    // Running from the repository with a relative project path makes the diff name ./src/Orders.h.
    // git apply strips the first part and gets src/Orders.h, patch -p0 keeps the path as it is,
    // and from this folder both reach the same file.
    workingFolder = repo;
    ASSERT_EQ(Tool({"--project", "project.json"}).status, 0);
    ASSERT_EQ(sh("git add -A && git commit -qm generated"), 0);

    // Gives the diff both kinds of change, lines altered in p_orders' files and a whole file to be
    // created.
    const auto drift = [&] {
        server.Run("DROP PROCEDURE " + database + ".p_orders");
        server.Run("CREATE PROCEDURE " + database +
                   ".p_orders (IN p_id INT, IN p_region VARCHAR(20)) SELECT p_id AS id");
        fs::remove(repo + "/src/Total.h");
    };
    drift();
    ChildRun run = Tool({"--project", "project.json", "--check"});
    ASSERT_EQ(run.status, 1) << run.err;
    WriteBytes(dir + "/check.patch", run.out);
    EXPECT_TRUE(Contains(run.out, "--- ./src/Orders.h\n+++ ./src/Orders.h\t(generated)\n"));
    // The dry run changes no file, so git apply on the next line still finds the files the diff
    // was made from.
    EXPECT_EQ(sh("patch -p0 --dry-run < '" + dir + "/check.patch'"), 0);
    ASSERT_EQ(sh("git apply '" + dir + "/check.patch'"), 0);
    run = Tool({"--project", "project.json", "--check"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "2 classes checked: all match\n");

    // patch -p0 does the same from the committed files.
    ASSERT_EQ(sh("git checkout -q -- src"), 0);
    // The checkout brought Total.h back too. It has to go again, since the diff creates that file.
    fs::remove(repo + "/src/Total.h");
    ASSERT_EQ(sh("patch -p0 < '" + dir + "/check.patch'"), 0);
    EXPECT_EQ(Tool({"--project", "project.json", "--check"}).status, 0);

    // The repository stores LF: the files come out of a fresh checkout with
    // LF, and only --ignore-eol sees them as they are.
    FreshProcedures();
    // Normalizing stores LF in the repository, but the files in the working folder would keep
    // their CR LF. Deleting src and checking it out again is what brings the LF files onto the
    // disk.
    ASSERT_EQ(sh("git checkout -q -- src && printf '* text=auto\\n' > .gitattributes && "
                 "git add --renormalize -A . && "
                 "git commit -qm lf && rm -rf src && git checkout -q -- src"),
              0);
    ASSERT_FALSE(Contains(ReadBytes(repo + "/src/Orders.h"), "\r"));
    EXPECT_EQ(Tool({"--project", "project.json", "--check"}).status, 1);
    run = Tool({"--project", "project.json", "--check", "--ignore-eol"});
    EXPECT_EQ(run.status, 0) << run.out;
    drift();
    run = Tool({"--project", "project.json", "--check", "--ignore-eol"});
    ASSERT_EQ(run.status, 1);
    // The diff must have the line ends of the files on disk: lines with CR LF would not apply to
    // LF files.
    EXPECT_FALSE(Contains(run.out, "\r"));
    WriteBytes(dir + "/lf.patch", run.out);
    ASSERT_EQ(sh("git apply '" + dir + "/lf.patch'"), 0);
    EXPECT_EQ(Tool({"--project", "project.json", "--check", "--ignore-eol"}).out,
              "2 classes checked: all match\n");
}

// CI points the same project at its own database: --data-source, else
// QUORVANE_DATA_SOURCE, over the file's; never with a password.
TEST_F(ProjectCommands, TheDataSourceCanBeGivenForTheRun)
{
    // The file names a source that does not exist, so a run that succeeds must have taken its data
    // source from elsewhere.
    WriteBytes(project, R"({"dataSource": "DSN=QuorvaneNoSuchSource", "folder": ".",
        "classes": [{"procedure": "p_orders", "class": "COrders"}]})");
    ChildRun run = Tool({"--project", project, "--data-source", dataSource});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1 class: 1 written\n");

    // Set in the test's own process, from which the tool inherits it.
    setenv("QUORVANE_DATA_SOURCE", dataSource.c_str(), 1);
    run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 0) << run.err;
    run = Tool({"--project", project, "--check", "--data-source", "DSN=QuorvaneNoSuchSource"});
    EXPECT_EQ(run.status, 2) << "--data-source goes before the environment";
    setenv("QUORVANE_DATA_SOURCE", (dataSource + ";PWD=Env-Secret-7").c_str(), 1);
    run = Tool({"--project", project, "--check"});
    // Unset straight after the last run that needs it, because the variable would otherwise reach
    // the tool in later tests of this process.
    unsetenv("QUORVANE_DATA_SOURCE");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "quorvane-gen: QUORVANE_DATA_SOURCE: holds a password (PWD); give it "
                       "with --password -\n");
    // The key is recognized in lower case as well, and the message repeats it as it was given.
    run = Tool({"--project", project, "--check", "--data-source", dataSource + ";pwd=x"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "--data-source: holds a password (pwd)")) << run.err;
}

// A data source that accepts the connection and never answers: every
// command gives up after --timeout (plus the driver's grace) with one line
// and status 2. MariaDB's driver ignores the login timeout, so here the
// tool's own alarm ends the wait.
TEST_F(ProjectCommands, ASilentDataSourceEndsWithOneLineAndStatus2)
{
    // Must live to the end of the test: it holds the port that all three commands connect to.
    const SilentPort port;
    ASSERT_NE(port.Port(), 0);
    // The address is given as a number because MariaDB's client takes "localhost" to mean the
    // local socket, and the port would then not be used.
    const std::string silent =
        "DRIVER=MariaDB;SERVER=127.0.0.1;PORT=" + std::to_string(port.Port());
    WriteBytes(project, R"({"dataSource": ")" + silent + R"(", "folder": ".",
        "classes": [{"procedure": "p_orders", "class": "COrders"}]})");
    const std::vector<std::string> commands[] = {
        {"--connect", silent, "--list"},
        {"--connect", silent, "--init-project", dir + "/new.json"},
        {"--project", project, "--check"},
    };
    // Taken by copy, since the timeout is added to it. In each of the three, args[2] is the option
    // that tells the commands apart in a failure message.
    for (std::vector<std::string> args : commands) {
        args.insert(args.end(), {"--timeout", "1"});
        const ChildRun run = Tool(args);
        EXPECT_EQ(run.status, 2) << args[2];
        EXPECT_EQ(run.err,
                  "quorvane-gen: the data source did not answer within 1 seconds (--timeout)\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(dir + "/new.json"));
}

TEST_F(ProjectCommands, ValuesFromTheFileAndWhatEachRunFound)
{
    // Returns a result set for 5 and none for other values, so the generated fields show which
    // value the trial run passed.
    server.Run("CREATE PROCEDURE " + database +
               ".p_five (IN p INT) BEGIN IF p = 5 THEN SELECT p AS five; END IF; END");
    server.Run("CREATE PROCEDURE " + database +
               ".p_two () BEGIN SELECT 1 AS a; SELECT 2 AS b; END");
    server.Run("CREATE PROCEDURE " + database + ".p_none (IN a INT) SET @quorvane_a = a");
    // The project's "describe" holds for the classes that give none of their own. p_five appears
    // twice: with the value 5, and with neither that value nor the project's "describe".
    WriteBytes(project, R"({"dataSource": ")" + dataSource + R"(", "folder": ".",
        "execute": true, "describe": "run", "classes": [
          {"procedure": "p_five", "class": "CFive", "values": {"p": 5}},
          {"procedure": "p_five", "class": "CFiveBare", "describe": "first"},
          {"procedure": "p_two", "class": "CTwo"},
          {"procedure": "p_none", "class": "CNone"}]})");
    // The notes follow the order of the classes. The p_five line belongs to CFiveBare, since
    // CFive's run with 5 did return a result set and has nothing to report.
    const std::string lines =
        "p_five: The procedure returned no result set; the class has no fields.\n"
        "p_two: The procedure returned 2 result sets; the class reads the first.\n"
        "p_none: The procedure returned no result set; the class has no fields.\n";
    ChildRun run = Tool({"--project", project});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, lines);
    EXPECT_TRUE(Contains(File("Five.h"), "// Field data\r\n\tlong m_five;")) << File("Five.h");
    EXPECT_FALSE(Contains(File("FiveBare.h"), "// Field data"));
    EXPECT_TRUE(Contains(File("Two.h"), "// Field data\r\n\tlong m_a;"));

    run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // Checking repeats the same notes and still ends in 0, as they describe the procedures and are
    // not differences.
    EXPECT_EQ(run.err, lines);

    // The parameter is an INT, so the text "five" cannot be turned into its type; the message
    // names the procedure, the value and the parameter.
    WriteBytes(project, R"({"dataSource": ")" + dataSource + R"(", "folder": ".",
        "execute": true, "classes": [
          {"procedure": "p_five", "class": "CFive", "values": {"p": "five"}}]})");
    run = Tool({"--project", project});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "p_five: The value <five> given for <p> does not convert"))
        << run.err;
}
