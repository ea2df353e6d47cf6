// quorvane-gen's project commands run as processes against the test bed.
// Each test works in a database of its own on the shared server, so it may
// alter and drop procedures.

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Runs statements on the bed's server through the plain MariaDB source.
class Server {
public:
    Server()
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        SQLCHAR in[] = "DSN=QuorvaneMariaDB";
        m_connected = SQL_SUCCEEDED(SQLDriverConnect(m_dbc, nullptr, in, SQL_NTS, nullptr, 0,
                                                     nullptr, SQL_DRIVER_NOPROMPT));
    }
    ~Server()
    {
        if (m_connected)
            SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    void Run(const std::string& sql)
    {
        ASSERT_TRUE(m_connected) << "no connection to the bed";
        SQLHSTMT stmt = nullptr;
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt);
        const SQLRETURN rc = SQLExecDirect(
            stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        EXPECT_TRUE(SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) << sql;
    }

    // The first column of the first row, as a number; -1 when there is none.
    long Number(const std::string& sql)
    {
        if (!m_connected)
            return -1;
        SQLHSTMT stmt = nullptr;
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt);
        SQLINTEGER value = -1;
        SQLLEN indicator = 0;
        if (SQL_SUCCEEDED(SQLExecDirect(
                stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS)) &&
            SQL_SUCCEEDED(SQLFetch(stmt)))
            SQLGetData(stmt, 1, SQL_C_SLONG, &value, 0, &indicator);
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

class ProjectCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quorvane-project-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        database = "quorvane_project_" + std::to_string(getpid()) + "_" + std::to_string(++serial);
        server.Run("CREATE DATABASE " + database);
        for (const char* sql : kProcedures)
            server.Run("CREATE PROCEDURE " + database + "." + std::string(sql).substr(17));
        dataSource = "DSN=QuorvaneSqlServer;DATABASE=" + database;
        project = dir + "/project.json";
    }
    void TearDown() override
    {
        server.Run("DROP DATABASE IF EXISTS " + database);
        fs::remove_all(dir);
    }

    // Runs quorvane-gen with --settings in the work folder, the text as its
    // standard input; its standard output goes to a terminal when asked.
    ToolRun Tool(std::vector<std::string> args, const std::string& input = "",
                 bool terminal = false)
    {
        args.push_back("--settings");
        args.push_back(dir + "/settings.ini");
        WriteFile(dir + "/in", input);
        int master = -1, slave = -1;
        if (terminal && openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
            return ToolRun();
        const pid_t child = fork();
        if (child == 0) {
            const int in = open((dir + "/in").c_str(), O_RDONLY);
            const int out =
                terminal ? slave : open((dir + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open((dir + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            if (prepareChild)
                prepareChild();
            std::vector<char*> argv{const_cast<char*>(QUORVANE_GEN)};
            for (std::string& a : args)
                argv.push_back(&a[0]);
            argv.push_back(nullptr);
            execv(QUORVANE_GEN, argv.data());
            _exit(127);
        }
        ToolRun run;
        if (terminal) {
            close(slave);
            char buffer[4096];
            for (ssize_t n;
                 (n = read(master, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
                if (n > 0)
                    run.out.append(buffer, static_cast<size_t>(n));
            close(master);
        }
        int status = 0;
        waitpid(child, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (!terminal)
            run.out = ReadFile(dir + "/out");
        run.err = ReadFile(dir + "/err");
        return run;
    }

    ToolRun Init(std::vector<std::string> more = {})
    {
        std::vector<std::string> args = {"--connect", dataSource, "--init-project", project};
        args.insert(args.end(), more.begin(), more.end());
        return Tool(args);
    }

    // A project of the three procedures, generated into the work folder.
    void Generated()
    {
        ToolRun run = Init();
        ASSERT_EQ(run.status, 0) << run.err;
        run = Tool({"--project", project});
        ASSERT_EQ(run.status, 0) << run.err;
    }

    std::string File(const std::string& name) const { return ReadFile(dir + "/" + name); }

    // Run in the tool's process before it starts, when set.
    std::function<void()> prepareChild;
    static int serial;
    Server server;
    std::string dir;
    std::string database;
    std::string dataSource;
    std::string project;
};

int ProjectCommands::serial = 0;

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

TEST_F(ProjectCommands, InitGenerateAndCheckGiveZero)
{
    ToolRun run = Init();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, project + ": 3 classes\n");
    const std::string written = File("project.json");
    for (const char* part : {"\"class\": \"Cp_orders\"", "\"file\": \"p_orders.cpp\"",
                             "\"procedure\": \"p_plain\"", "\"folder\": \".\""})
        EXPECT_TRUE(Contains(written, part)) << written;
    EXPECT_TRUE(Contains(written, "\"dataSource\": \"" + dataSource + "\"")) << written;

    run = Tool({"--project", project});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "3 classes generated\n") << "no progress lines without a terminal";
    EXPECT_EQ(run.err, "");
    for (const char* name :
         {"p_orders.cpp", "p_orders.h", "p_plain.cpp", "p_plain.h", "p_total.cpp", "p_total.h"})
        EXPECT_TRUE(fs::is_regular_file(dir + "/" + name)) << name;
    EXPECT_TRUE(Contains(File("p_total.cpp"), "{CALL p_total (?,?)}"));

    // Nothing changed on the server: the summary is all there is to read.
    run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "3 classes checked: all match\n");
    EXPECT_EQ(run.err, "");

    // A project file is never replaced.
    WriteFile(project, "{}");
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
    constexpr rlim_t kLimit = 256;
    prepareChild = [] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kLimit, kLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    ToolRun run = Init();
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, project)) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(project));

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
    server.Run("DROP PROCEDURE " + database + ".p_orders");
    server.Run("CREATE PROCEDURE " + database +
               ".p_orders (IN p_id INT, IN p_region VARCHAR(20)) SELECT p_id AS id");

    const ToolRun run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string path = dir + "/p_orders.h";
    EXPECT_TRUE(Contains(run.out, "--- " + path + "\n+++ " + path + " (generated)\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "\n+\tCString m_p_regionParam;\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "\n-\treturn _T(\"{CALL p_orders (?)}\");\n"
                                  "+\treturn _T(\"{CALL p_orders (?,?)}\");\n"))
        << run.out;
    EXPECT_TRUE(Contains(run.out, "\n3 classes checked: 1 differ: p_orders\n")) << run.out;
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
    const auto longAgo = fs::last_write_time(dir + "/p_plain.h") - std::chrono::hours(24);
    for (const char* name : {"p_plain.h", "p_plain.cpp", "p_orders.h"})
        fs::last_write_time(dir + "/" + name, longAgo);

    ToolRun run = Tool({"--project", project});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"p_plain.h", "p_plain.cpp"})
        EXPECT_EQ(fs::last_write_time(dir + "/" + name), longAgo)
            << name << ": the same text is not written again";
    EXPECT_NE(fs::last_write_time(dir + "/p_orders.h"), longAgo);
    EXPECT_NE(File("p_orders.h"), header);
    EXPECT_EQ(FirstLine(File("p_orders.h")), FirstLine(header));
    EXPECT_EQ(File("p_plain.h"), plainHeader) << "an unchanged procedure, the same bytes";
    EXPECT_EQ(File("p_plain.cpp"), plainImplementation);

    run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "3 classes checked: all match\n");

    // A header whose guard is not of the generated form gets a new GUID.
    WriteFile(dir + "/p_plain.h", "#ifndef\t_P_PLAIN_H_\r\n");
    run = Tool({"--project", project, "--only", "p_plain"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(FirstLine(File("p_plain.h")), "#if !defined(QRVN_P_PLAIN_H__"));
    EXPECT_NE(FirstLine(File("p_plain.h")), FirstLine(plainHeader));
}

TEST_F(ProjectCommands, ADroppedProcedureFailsAloneWhileTheOthersAreWritten)
{
    ASSERT_EQ(Init().status, 0);
    // Without parameters the catalog tells nothing about it: the listing does.
    server.Run("DROP PROCEDURE " + database + ".p_plain");

    ToolRun run = Tool({"--project", project});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "p_plain: the procedure was not found on the data source\n");
    EXPECT_EQ(run.out, "2 of 3 classes generated; failed: p_plain\n");
    for (const char* name : {"p_orders.cpp", "p_orders.h", "p_total.cpp", "p_total.h"})
        EXPECT_TRUE(fs::is_regular_file(dir + "/" + name)) << name;
    EXPECT_FALSE(fs::exists(dir + "/p_plain.cpp"));

    run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 2) << "an error, not a difference";
    EXPECT_EQ(run.out, "3 classes checked: 1 failed: p_plain\n");
}

TEST_F(ProjectCommands, WrongProjectFilesAreRefusedAndNothingIsWritten)
{
    const std::string classes = R"("classes": [{"procedure": "p_orders", "class": "COrders"}])";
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
        WriteFile(project, json);
        for (const char* mode : {"", "--check"}) {
            std::vector<std::string> args = {"--project", project};
            if (*mode)
                args.push_back(mode);
            const ToolRun run = Tool(args);
            EXPECT_EQ(run.status, 2) << json;
            EXPECT_EQ(run.err, "quorvane-gen: " + project + ": " + problem + "\n");
            EXPECT_EQ(run.out, "");
            EXPECT_FALSE(Contains(run.err, "Project-Secret-4"));
        }
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"err", "in", "out", "project.json"}));
}

TEST_F(ProjectCommands, CheckReportsMissingFiles)
{
    Generated();
    fs::remove(dir + "/p_total.h");
    fs::remove(dir + "/p_plain.cpp");
    const ToolRun run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "missing: " + dir + "/p_plain.cpp\nmissing: " + dir +
                           "/p_total.h\n3 classes checked: 2 differ: p_plain, p_total\n");
    EXPECT_FALSE(fs::exists(dir + "/p_total.h"));
}

TEST_F(ProjectCommands, ProgressLinesOnlyOnATerminal)
{
    ASSERT_EQ(Init().status, 0);
    ToolRun run = Tool({"--project", project}, "", true);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "[1/3] p_orders -> p_orders.cpp, p_orders.h\r\n"
                       "[2/3] p_plain -> p_plain.cpp, p_plain.h\r\n"
                       "[3/3] p_total -> p_total.cpp, p_total.h\r\n"
                       "3 classes generated\r\n");

    run = Tool({"--project", project, "--only", "p_total", "p_orders"}, "", true);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "[1/2] p_orders -> p_orders.cpp, p_orders.h\r\n"
                       "[2/2] p_total -> p_total.cpp, p_total.h\r\n"
                       "2 classes generated\r\n")
        << "file order, whatever the order of --only";

    run = Tool({"--project", project, "--only", "p_nothing"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "--only: p_nothing is not a procedure of")) << run.err;
}

TEST_F(ProjectCommands, ExecuteOfTheClassOverridesTheProjectsAndIsRolledBack)
{
    server.Run("CREATE TABLE " + database + ".runs (n INT) ENGINE=InnoDB");
    server.Run("CREATE PROCEDURE " + database +
               ".p_logged () BEGIN INSERT INTO runs VALUES (1); SELECT n FROM runs; END");
    fs::create_directory(dir + "/src");
    WriteFile(project, R"({"dataSource": ")" + dataSource + R"(", "folder": "src",
        "execute": true, "classes": [
          {"procedure": "p_orders", "class": "COrders"},
          {"procedure": "p_orders", "class": "COrdersBare", "execute": false},
          {"procedure": "p_logged", "class": "CLogged"}]})");
    ToolRun run = Tool({"--project", project});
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
    run = Tool({"--project", project, "--only", "p_logged", "--commit"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(server.Number("SELECT COUNT(*) FROM " + database + ".runs"), 1)
        << "--commit keeps what the run did";
}

TEST_F(ProjectCommands, ThePasswordComesFromStandardInputAndIsNeverWritten)
{
    ToolRun run = Init();
    ASSERT_EQ(run.status, 0) << run.err;
    // The bed's server lets the socket's user in whatever the password.
    run = Tool({"--project", project, "--check", "--password", "-"}, "Stdin-Secret-5\n");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_FALSE(Contains(run.out + run.err, "Stdin-Secret-5"));
    run = Tool({"--project", project, "--password", "-"}, "");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "no password on standard input")) << run.err;

    fs::remove(project);
    run = Tool({"--connect", dataSource + ";PWD=Init-Secret-6", "--init-project", project,
                "--match", "p_[ot]*"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(Contains(File("project.json"), "Init-Secret-6"));
    EXPECT_FALSE(Contains(File("project.json"), "p_plain"));
    EXPECT_TRUE(Contains(File("project.json"), "\"procedure\": \"p_total\""));
    EXPECT_TRUE(Contains(run.err, "the password is not written to the project file")) << run.err;
    EXPECT_FALSE(Contains(run.out + run.err, "Init-Secret-6"));

    fs::remove(project);
    run = Init({"--match", "nothing*"});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(project));
}

TEST_F(ProjectCommands, ValuesFromTheFileAndWhatEachRunFound)
{
    server.Run("CREATE PROCEDURE " + database +
               ".p_five (IN p INT) BEGIN IF p = 5 THEN SELECT p AS five; END IF; END");
    server.Run("CREATE PROCEDURE " + database +
               ".p_two () BEGIN SELECT 1 AS a; SELECT 2 AS b; END");
    server.Run("CREATE PROCEDURE " + database + ".p_none (IN a INT) SET @quorvane_a = a");
    WriteFile(project, R"({"dataSource": ")" + dataSource + R"(", "folder": ".",
        "execute": true, "describe": "run", "classes": [
          {"procedure": "p_five", "class": "CFive", "values": {"p": 5}},
          {"procedure": "p_five", "class": "CFiveBare", "describe": "first"},
          {"procedure": "p_two", "class": "CTwo"},
          {"procedure": "p_none", "class": "CNone"}]})");
    const std::string lines =
        "p_five: The procedure returned no result set; the class has no fields.\n"
        "p_two: The procedure returned 2 result sets; the class reads the first.\n"
        "p_none: The procedure returned no result set; the class has no fields.\n";
    ToolRun run = Tool({"--project", project});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, lines);
    EXPECT_TRUE(Contains(File("Five.h"), "// Field data\r\n\tlong m_five;")) << File("Five.h");
    EXPECT_FALSE(Contains(File("FiveBare.h"), "// Field data"));
    EXPECT_TRUE(Contains(File("Two.h"), "// Field data\r\n\tlong m_a;"));

    run = Tool({"--project", project, "--check"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, lines);

    WriteFile(project, R"({"dataSource": ")" + dataSource + R"(", "folder": ".",
        "execute": true, "classes": [
          {"procedure": "p_five", "class": "CFive", "values": {"p": "five"}}]})");
    run = Tool({"--project", project});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "p_five: The value <five> given for <p> does not convert"))
        << run.err;
}
