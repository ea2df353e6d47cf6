// quorvane-gen run as a process: what it writes, what it says on standard
// error, and its exit status.

#include "ChildProcess.h"
#include "GeneratorTestSupport.h"
#include "HeldWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;

struct Outcome {
    // Stays -1 when Run cannot open a terminal. No exit status has that value, so each comparison
    // with an expected status then fails.
    int status = -1;
    std::string err;
};

class QuorvaneGen : public ::testing::Test {
protected:
    void SetUp() override
    {
        out = work / "out";
        // The tool refuses a project folder that does not exist, so it is made here. A fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
        table = work / "orders.json";
        WriteBytes(table, kOrdersJson);
    }

    // Builds a full command line with its settings file in the work folder. The table path is
    // copied at the time of the call, so a test that changes it must do so first. The extra
    // arguments go last, which lets a test repeat an option that is already there.
    std::vector<std::string> Args(const std::string& className, const std::string& dir,
                                  std::vector<std::string> more = {}) const
    {
        std::vector<std::string> args = {"--table", table, "--class",    className,
                                         "--dir",   dir,   "--settings", work / "settings.ini"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // Runs the tool in the work folder with standard input from a file
    // (empty), or from a terminal that answers terminalInput.
    Outcome Run(const std::vector<std::string>& args, const char* terminalInput = nullptr)
    {
        ChildOptions options;
        options.folder = work.Path();
        if (terminalInput != nullptr) {
            options.terminal = ChildOptions::Terminal::ForInput;
            options.input = terminalInput;
        }
        // Keep the user's own settings out of reach.
        options.environment = {"XDG_CONFIG_HOME=" + (work / "config")};
        options.prepare = prepareChild;
        const ChildRun run = RunChild(toolPath, args, options);
        return {run.status, run.err};
    }

    std::vector<std::string> OutNames() const
    {
        std::vector<std::string> names;
        // Takes every entry, so a temporary file left behind shows up as well. The iterator's
        // order is unspecified, hence the sort before comparing.
        for (const auto& entry : std::filesystem::directory_iterator(out))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // As root, makes the tool run as the unprivileged user "nobody", for
    // whom permission bits count. The build folder may be out of that
    // user's reach (a checkout in a private folder), so the tool runs from a
    // copy in the work folder, and without the leak check, whose
    // suppressions file lies in the checkout too.
    bool RunAsNobodyWhenRoot()
    {
        // The other user must be able to pass through the work folder to reach the table and the
        // copied tool.
        if (chmod(work.Path().c_str(), 0755) != 0)
            return false;
        // No user is changed here. As root this only prepares the copy and points toolPath to it;
        // the caller must still have BecomeNobody called in the child.
        if (geteuid() != 0)
            return true;
        toolPath = work / "quorvane-gen";
        std::error_code error;
        // With an error_code a failed copy makes the function return false, where the other
        // overload would throw.
        std::filesystem::copy_file(QUORVANE_GEN, toolPath, error);
        if (error || chmod(toolPath.c_str(), 0755) != 0)
            return false;
        return true;
    }

    // Must run in a forked child, as the process cannot become root again. The group is changed
    // first because after setuid the process no longer has the right to change it. Status 126
    // tells this failure from a failed exec, 127.
    static void BecomeNobody()
    {
        setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(126);
    }

    TempDir work;
    std::string out;
    std::string table;
    // The tool that runs: the build's own, or a copy (RunAsNobodyWhenRoot).
    std::string toolPath = QUORVANE_GEN;
    // Run in the child before the tool starts (limits, another user).
    std::function<void()> prepareChild;
};

// Whether this build runs under AddressSanitizer, whose shadow memory does
// not fit under an address-space limit.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

// The folder is given as "out", relative to the work folder that Run enters, yet the settings must
// hold it as the full path.
TEST_F(QuorvaneGen, WritesTheWorkedExampleIntoARelativeFolder)
{
    // The GUID becomes part of the generated header, so it has to be fixed for a byte-for-byte
    // comparison with the golden files.
    const Outcome run = Run(Args("COrders", "out", {"--guid", kOrdersGuid}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBytes(out + "/Orders.cpp"), ReadBytes(GoldenPath("Orders.cpp")));
    EXPECT_EQ(ReadBytes(out + "/Orders.h"), ReadBytes(GoldenPath("Orders.h")));
    // The history holds the folder's full path.
    const std::string ini = ReadBytes(work / "settings.ini");
    EXPECT_NE(ini.find("ProjectDir_1=" + out), std::string::npos) << ini;
    EXPECT_NE(ini.find("Initial_Dir=" + out), std::string::npos) << ini;
}

// A key given twice counts once, with its last value: the rows of an
// earlier "rows" (or the counters of an earlier "counts") do not pile up.
TEST_F(QuorvaneGen, ARepeatedKeyTakesItsLastValue)
{
    std::string json = kOrdersJson;
    json.insert(json.find('{') + 1, R"(
  "rows": [{"name": "stale", "kind": "Result_Col", "sqlType": "SQL_INTEGER",
            "cppType": "long", "length": "4", "nullable": "No", "scale": 0}],
  "counts": {"fields": 9, "params": 9, "input": 9, "inout": 0, "output": 0, "returnValue": 0},
  "procedure": "Stale_Get",)");
    json.insert(json.rfind('}'), R"(, "counts": {"fields": 2, "params": 2, "input": 1,
        "inout": 0, "output": 0, "returnValue": 1})");
    WriteBytes(table, json);
    const Outcome run = Run(Args("COrders", out, {"--guid", kOrdersGuid}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(out + "/Orders.cpp"), ReadBytes(GoldenPath("Orders.cpp")));
    EXPECT_EQ(ReadBytes(out + "/Orders.h"), ReadBytes(GoldenPath("Orders.h")));
}

TEST_F(QuorvaneGen, GeneratesFromTheShippedSample)
{
    // Set before Args is called, because Args copies the path.
    table = std::string(QUORVANE_SAMPLES_DIR) + "/orders_get.json";
    const Outcome run = Run(Args("COrdersGet", out, {"--yes"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(OutNames(), (std::vector<std::string>{"OrdersGet.cpp", "OrdersGet.h"}));
}

TEST_F(QuorvaneGen, ReplacesExistingFilesOnlyAfterAYes)
{
    ASSERT_EQ(Run(Args("COrders", out, {"--guid", kOrdersGuid})).status, 0);
    const std::string header = ReadBytes(out + "/Orders.h");
    const std::string other = "0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F0";

    // Standard input is /dev/null here, so the tool answers its own question with No. Both files
    // exist, but only one question appears: the first No ends the run.
    const Outcome noTerminal = Run(Args("COrders", out, {"--guid", other}));
    EXPECT_EQ(noTerminal.status, 1);
    EXPECT_EQ(noTerminal.err,
              "<" + out + "/Orders.cpp> already exists. Replace existing file? No\n");

    const Outcome no = Run(Args("COrders", out, {"--guid", other, "--no"}));
    EXPECT_EQ(no.status, 1);
    EXPECT_EQ(no.err, "");
    // Both refused runs carried another GUID, so a rewritten header would differ from the first
    // one.
    EXPECT_EQ(ReadBytes(out + "/Orders.h"), header);

    const Outcome yes = Run(Args("COrders", out, {"--guid", other, "--yes"}));
    EXPECT_EQ(yes.status, 0) << yes.err;
    // The second and third groups of the new GUID, joined by an underscore, show that the header
    // was really written again.
    EXPECT_NE(ReadBytes(out + "/Orders.h").find("4B5A_4978"), std::string::npos);
    EXPECT_EQ(OutNames(), (std::vector<std::string>{"Orders.cpp", "Orders.h"}));
}

TEST_F(QuorvaneGen, AsksOnTheTerminalWhenThereIsOne)
{
    ASSERT_EQ(Run(Args("COrders", out)).status, 0);
    // Two existing files need two answers. The prompts end without a line break, so they follow
    // each other directly in the expected text.
    const Outcome run = Run(Args("COrders", out), "y\ny\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "<" + out + "/Orders.cpp> already exists. Replace existing file? [y/N] <" +
                           out + "/Orders.h> already exists. Replace existing file? [y/N] ");
}

TEST_F(QuorvaneGen, TheTerminalAnswerIsYesOnlyForYOrYesInAnyCase)
{
    // Only the implementation file exists, so one question is asked; "\x04"
    // at the start of a line is the end of input on a terminal.
    const struct {
        const char* typed;
        bool replaced;
    } cases[] = {{"y\n", true},  {"Y\n", true}, {"yes\n", true}, {"YES\n", true},
                 {"n\n", false}, {"\n", false}, {"\x04", false}};
    for (const auto& c : cases) {
        // Each case starts from the same state: an old implementation file, and no header, which a
        // preceding accepted case would have left.
        WriteBytes(out + "/Orders.cpp", "old");
        std::filesystem::remove(out + "/Orders.h");
        const Outcome run = Run(Args("COrders", out), c.typed);
        EXPECT_EQ(run.status, c.replaced ? 0 : 1) << c.typed << run.err;
        EXPECT_EQ(ReadBytes(out + "/Orders.cpp") != "old", c.replaced) << c.typed;
        // A refusal also keeps the header from being written, so the old file remains alone; a yes
        // gives the pair.
        EXPECT_EQ(OutNames().size(), c.replaced ? 2u : 1u) << c.typed;
    }
}

TEST_F(QuorvaneGen, ChecksTheClassNameAndFolderAsTheDialogDoes)
{
    // A name or folder of blanks counts as empty, and the class name is checked before the folder,
    // so two empty values give only the first message. The blank after "/missing" is gone from the
    // message, which shows that the folder is trimmed.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {Args("  ", out), "<Class Name> is a required field."},
        {Args("", ""), "<Class Name> is a required field."},
        {Args("COrders", ""), "<Project Dir> is a required field."},
        {Args("COrders", " "), "<Project Dir> is a required field."},
        {Args("COrders", out + "/missing "), "The folder <" + out + "/missing> does not exist."},
        {Args("dbo.Orders", out), "Invalid symbol specified."},
        {Args("Order-Set", out), "Invalid symbol specified."},
    };
    for (const auto& [args, message] : cases) {
        const Outcome run = Run(args);
        // These refusals end with 1 and the bare message. Unusable tables and command lines, in
        // the next test, end with 2 and a line that starts with the tool's name.
        EXPECT_EQ(run.status, 1) << message;
        EXPECT_EQ(run.err, message + "\n");
    }
    EXPECT_TRUE(OutNames().empty());
}

TEST_F(QuorvaneGen, RejectsBadInputWithOneLineAndWritesNothing)
{
    const std::pair<std::string, std::string> tables[] = {
        {"{\"procedure\": \"x\", ", "malformed JSON"},
        {"[]", "the table description: expected an object, found array"},
        {R"({"rows": []})", "missing field \"procedure\""},
        {R"({"procedure": 7, "rows": []})", "procedure: expected a string, found number"},
        {R"({"procedure": "p", "rows": {}})", "rows: expected an array, found object"},
        {R"({"procedure": "p", "owner": 3, "rows": []})", "owner: expected a string, found number"},
        {R"({"procedure": "sales.p", "owner": "sale", "rows": []})",
         "procedure: does not begin with its owner"},
        {R"({"procedure": "p", "rows": [{"name": "a"}]})", "rows[0]: missing field \"kind\""},
        {R"({"procedure": "p", "rows": [{"name": "a", "kind": "Result_Col", "sqlType": "",
             "cppType": "long", "length": "4", "nullable": "", "scale": "2"}]})",
         "rows[0].scale: expected an integer, found string"},
        {R"({"procedure": "p", "rows": [], "counts": {"fields": 1}})",
         "counts: missing field \"params\""},
        {R"({"procedure": "p", "rows": [], "counts": {"fields": 1, "params": 1.5, "input": 0,
             "inout": 0, "output": 0, "returnValue": 0}})",
         "counts.params: expected an integer, found number"},
        {R"({"procedure": "p", "rows": [], "counts": {"fields": 1, "params": 99999999999,
             "input": 0, "inout": 0, "output": 0, "returnValue": 0}})",
         "counts.params: 99999999999 is out of range"},
        {R"({"procedure": "p", "rows": [{"scale": -2147483649}]})", "rows[0]: missing field"},
        {R"({"procedure": "p", "rows": [], "counts": {"fields": 1e999}})",
         "a number out of range: [json.exception.out_of_range.406] number overflow parsing "
         "'1e999'"},
        {R"({"procedure": "p", "rows": [], "x": -1e400})", "a number out of range"},
        {"{\"procedure\": \"p\", \"rows\": []}\0junk"s, "a NUL byte at offset 30"},
        {"{\"procedure\": \"p\", \"rows\": []}\0"s, "a NUL byte at offset 30"},
        {R"({"procedure": "p", "rows": []} {})", "malformed JSON"},
        {R"({"procedure": "p", "rows": [[], {}]})", "rows[0]: expected an object, found array"},
        // The length and the C++ type are written into the code as they stand.
        {R"({"procedure": "p", "rows": [{"name": "a", "kind": "Result_Col", "sqlType": "",
             "cppType": "CString", "length": "40); system(\"rm -rf ~\"); //", "nullable": "",
             "scale": 0}]})",
         R"(rows[0].length: not a decimal length: "40); system("rm -rf ~"); //")"},
        {R"({"procedure": "p", "rows": [{"name": "a", "kind": "Result_Col", "sqlType": "",
             "cppType": "CString", "length": "", "nullable": "", "scale": 0}]})",
         "rows[0].length: not a decimal length"},
        {R"({"procedure": "p", "rows": [{"name": "a", "kind": "Result_Col", "sqlType": "",
             "cppType": "long", "length": "4", "nullable": "", "scale": 0},
             {"name": "b", "kind": "Result_Col", "sqlType": "", "cppType": "long\n",
             "length": "4", "nullable": "", "scale": 0}]})",
         R"(rows[1].cppType: not a type the generated class can have: "long\n")"},
    };
    for (const auto& [json, problem] : tables) {
        WriteBytes(table, json);
        const Outcome run = Run(Args("COrders", out));
        EXPECT_EQ(run.status, 2) << json;
        EXPECT_EQ(run.err.rfind("quorvane-gen: " + table + ": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(problem), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }

    WriteBytes(table, kOrdersJson);
    const std::pair<std::vector<std::string>, std::string> commandLines[] = {
        {{"--table", table, "--class", "COrders"}, "--dir is required"},
        {Args("COrders", out, {"--guid", "1A2B"}), "--guid: not a GUID"},
        {Args("COrders", out, {"--file", "../Orders.cpp"}), "--file: a file name without a folder"},
        {Args("COrders", out, {"--file", "a\"b.cpp"}),
         "--file: a file name without a double quote"},
        {Args("COrders", out, {"--file", "a\nb.cpp"}),
         "or a control character is expected: a\\nb.cpp"},
        {Args("COrders", out, {"--file", "a\rb.cpp"}), "a\\rb.cpp"},
        {Args("COrders", out, {"--file", "a\x01.cpp"}), "a\\x01.cpp"},
        {Args("COrders", out, {"--file", "x.h"}),
         "--file: the header would be written over the implementation file: x.h"},
        {Args("COrders", out, {"--yes", "--no"}), "--yes and --no exclude each other"},
        {Args("COrders", out, {"--force"}), "unknown option: --force"},
        {Args("COrders", out, {"--class", "CAgain"}), "--class given more than once"},
        {{"--table", work / "none.json", "--class", "COrders", "--dir", out},
         "none.json: No such file or directory"},
        {{"--table", "/dev/zero", "--class", "COrders", "--dir", out},
         "/dev/zero: larger than the limit of 64 MB for a table file"},
        {{"--table", work / "huge.json", "--class", "COrders", "--dir", out},
         "huge.json: larger than the limit of 64 MB for a table file"},
        {{"--table", work.Path(), "--class", "COrders", "--dir", out},
         "a folder, not a table file"},
        {{"--table", table, "--class", "COrders", "--dir", out, "--settings", out},
         "--settings: " + out + " is a folder, not a settings file"},
        {{"--table", table, "--class", "COrders", "--dir", out, "--settings", "/dev/zero"},
         "--settings: /dev/zero is not a regular file"},
        {{"--table", table, "--class", "COrders", "--dir", out, "--settings", work / "huge.json"},
         "huge.json: larger than the limit of 64 MB for a settings file"},
    };
    // Just over the limit, without the disk space (a sparse file).
    WriteBytes(work / "huge.json", "{");
    ASSERT_EQ(truncate((work / "huge.json").c_str(), (off_t{64} << 20) + 1), 0);
    for (const auto& [args, problem] : commandLines) {
        const Outcome run = Run(args);
        EXPECT_EQ(run.status, 2) << problem;
        EXPECT_EQ(run.err.rfind("quorvane-gen: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(problem), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_TRUE(OutNames().empty());
}

// A project file is read as a table file is, before anything is connected:
// bounded, without NUL bytes, as UTF-8. So is the connection string that
// --init-project would write into one.
TEST_F(QuorvaneGen, RefusesABadProjectFileOrConnectionStringBeforeConnecting)
{
    const std::string project = work / "project.json";
    const std::string start = R"({"dataSource": "DSN=x", "folder": ".", "classes": [)";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--project", "/dev/zero"},
         "/dev/zero: larger than the limit of 64 MB for a project file"},
        {{"--project", work.Path()}, work.Path() + ": a folder, not a project file"},
        {{"--project", project, "--check"}, project + ": a NUL byte at offset 53"},
        {{"--project", project}, project + ": a NUL byte at offset 53"},
        {{"--init-project", work / "new.json", "--connect", "DSN=caf\xE9"},
         "--connect: the connection string is not UTF-8 text"},
    };
    WriteBytes(project, start + "]}\0"s + "{\"procedure\": \"p\", \"class\": \"C\"}");
    for (const auto& [args, problem] : cases) {
        const Outcome run = Run(args);
        EXPECT_EQ(run.status, 2) << problem;
        EXPECT_EQ(run.err.rfind("quorvane-gen: " + problem, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // A DRIVER must be one the driver manager knows: refused before any
    // connection is tried.
    WriteBytes(project,
               R"({"dataSource": "DRIVER={No Such Driver}", "folder": ".", "classes": []})");
    for (const char* mode : {"--project", "--check"}) {
        std::vector<std::string> args = {"--project", project};
        if (std::string(mode) == "--check")
            args.push_back(mode);
        const Outcome run = Run(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "quorvane-gen: " + project +
                               ": \"dataSource\": DRIVER={No Such Driver} is no driver the "
                               "driver manager knows\n");
    }
    WriteBytes(project, start + "]} \xC3\x28");
    const Outcome run = Run({"--project", project});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "quorvane-gen: " + project + ": not UTF-8 text: a wrong byte at offset 54\n");
    EXPECT_FALSE(std::filesystem::exists(work / "new.json"));
}

TEST_F(QuorvaneGen, RunningOutOfMemoryReadingATableIsOneLine)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "an address-space limit does not leave AddressSanitizer room to start";
    // Half a million rows under 64 MB take more memory than the limit leaves.
    std::string json = R"({"procedure": "p", "rows": [)";
    const std::string row = R"({"name": "a long enough column name", "kind": "Result_Col",
        "sqlType": "SQL_VARCHAR", "cppType": "CString", "length": "4", "nullable": "", "scale": 0})";
    // A row has 158 characters, 159 with its comma, so 400000 rows make about 63.6 million bytes.
    // That is below the 67108864 of the file size limit, so the run gets past the size check and
    // fails on memory.
    for (int i = 0; i < 400000; ++i)
        json += (i == 0 ? "" : ",") + row;
    WriteBytes(table, json + "]}");
    // Set in the child, so the 256 MB limit does not bind the test process. Resource limits
    // survive the exec and so hold for the tool.
    prepareChild = [] {
        const rlimit limit{rlim_t{256} << 20, rlim_t{256} << 20};
        setrlimit(RLIMIT_AS, &limit);
    };
    const Outcome run = Run(Args("COrders", out));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "quorvane-gen: " + table + ": out of memory reading the table\n");
    EXPECT_TRUE(OutNames().empty());
}

// A file size limit below the implementation file's size: the write fails
// with a message and leaves nothing, instead of SIGXFSZ ending the tool.
TEST_F(QuorvaneGen, AFileSizeLimitIsAFailedWriteNotAnEndedProcess)
{
    prepareChild = [] {
        const rlimit limit{1200, 1200};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    const Outcome run = Run(Args("COrders", out));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "File Path Name: <" + out + "/Orders.cpp> An unspecified error occurred.\n");
    EXPECT_TRUE(OutNames().empty());
}

// A settings file that cannot be read would lose the folder history
// silently. Permission bits do not stop root, so as root the tool runs as
// the unprivileged user "nobody".
TEST_F(QuorvaneGen, AnUnreadableSettingsFileIsRefused)
{
    const std::string settings = work / "locked.ini";
    WriteBytes(settings, "[Settings]\n");
    ASSERT_EQ(chmod(settings.c_str(), 0), 0);
    ASSERT_TRUE(RunAsNobodyWhenRoot());
    // For any other user the mode of 0 already prevents reading, and the tool can run as that
    // user.
    if (geteuid() == 0)
        prepareChild = BecomeNobody;
    // Spelled out because Args would add a --settings of its own.
    const Outcome run =
        Run({"--table", table, "--class", "COrders", "--dir", out, "--settings", settings});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "quorvane-gen: --settings: " + settings + ": Permission denied\n");
    EXPECT_TRUE(OutNames().empty());
}

// Ctrl+C, SIGTERM or SIGHUP while a file is written: the tool is held in
// the fsync of its temporary file (a preload library, see tests/support)
// and gets the real signal there. It ends by that signal, the temporary
// file is gone and the file it was replacing is as it was.
TEST_F(QuorvaneGen, AnInterruptedWriteLeavesNoTemporaryFile)
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        // Written again for each signal, so every round starts with a file to be replaced.
        WriteBytes(out + "/Orders.cpp", "old");
        const std::string marker = work / "held";
        std::vector<std::string> argv = Args("COrders", out, {"--yes"});
        // StartHeldInFsync gets the program as the first argument, which Run would have added by
        // itself.
        argv.insert(argv.begin(), QUORVANE_GEN);
        const pid_t child = StartHeldInFsync(argv, work.Path(), marker, work / "stderr.txt");
        // A pid of 0 or -1 must not go further: kill takes such values for a process group or for
        // every process it may signal.
        ASSERT_GT(child, 0);
        const bool held = WaitUntilHeld(marker);
        EXPECT_TRUE(held) << ReadBytes(work / "stderr.txt");
        if (held) {
            // The two names are the old Orders.cpp and the temporary file beside it, which shows
            // that the old file is not overwritten in place.
            EXPECT_EQ(OutNames().size(), 2u) << "the temporary file exists while it is written";
        }
        int status = 0;
        EXPECT_TRUE(StopBySignal(child, signalNumber, status)) << signalNumber << ": " << status;
        EXPECT_EQ(OutNames(), std::vector<std::string>{"Orders.cpp"}) << signalNumber;
        EXPECT_EQ(ReadBytes(out + "/Orders.cpp"), "old");
    }
}

// The two files of a class change together. A signal while the header is
// written (held in its fsync) leaves both old files; one that arrives while
// the files are renamed (held in the header's rename, after the
// implementation's) waits until both are in place, so both are new.
TEST_F(QuorvaneGen, AnInterruptedPairIsBothOldOrBothNew)
{
    std::vector<std::string> argv = Args("COrders", out, {"--yes"});
    argv.insert(argv.begin(), QUORVANE_GEN);
    const std::string marker = work / "held";
    for (const char* call : {"fsync", "rename"}) {
        WriteBytes(out + "/Orders.cpp", "old");
        WriteBytes(out + "/Orders.h", "old");
        const pid_t child =
            StartHeld(argv, work.Path(), marker, work / "stderr.txt", HoldAt{call, "/.Orders.h."});
        ASSERT_GT(child, 0);
        ASSERT_TRUE(WaitUntilHeld(marker)) << ReadBytes(work / "stderr.txt");
        kill(child, SIGTERM);
        Release(marker);
        int status = 0;
        EXPECT_TRUE(EndedBySignal(child, SIGTERM, status)) << call << ": " << status;
        EXPECT_EQ(OutNames(), (std::vector<std::string>{"Orders.cpp", "Orders.h"})) << call;
        const bool replaced = std::string(call) == "rename";
        EXPECT_EQ(ReadBytes(out + "/Orders.cpp") != "old", replaced) << call;
        EXPECT_EQ(ReadBytes(out + "/Orders.h") != "old", replaced) << call;
    }
}

// A temporary file that a killed run left (SIGKILL gives no chance to
// remove it) is removed by the next write of its target; files of other
// names that merely look alike stay.
TEST_F(QuorvaneGen, TheNextWriteRemovesATemporaryFileAKilledRunLeft)
{
    const std::vector<std::string> left = {".Orders.cpp.a1B2c3.tmp", ".Orders.h.ZZZZZZ.tmp"};
    const std::vector<std::string> kept = {".Orders.cpp.a1B2c.tmp", ".Orders.cpp.a1B2c3.tmp~",
                                           ".Other.cpp.a1B2c3.tmp", ".Orders.cpp.a-B2c3.tmp"};
    for (const std::string& name : left)
        WriteBytes(out + "/" + name, "partial");
    for (const std::string& name : kept)
        WriteBytes(out + "/" + name, "mine");
    ASSERT_EQ(Run(Args("COrders", out, {"--yes"})).status, 0);
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {"Orders.cpp", "Orders.h"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(OutNames(), expected);
}

// While it waits for the connection string on standard input the tool is
// already not dumpable: its /proc files then belong to root, not to the
// user it runs as ("nobody" when the test runs as root).
TEST_F(QuorvaneGen, TheToolIsNotDumpableOnceItReadsAConnectionString)
{
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_TRUE(RunAsNobodyWhenRoot());
    const uid_t runAs = geteuid() == 0 ? 65534 : geteuid();
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], 0);
        close(input[1]);
        const int err = open("/dev/null", O_WRONLY);
        dup2(err, 2);
        if (geteuid() == 0)
            BecomeNobody();
        ExecProgram({toolPath, "--connect", "-", "--list", "--settings", work / "settings.ini"});
    }
    close(input[0]);
    // Once the tool runs (after the exec) and sleeps in its read.
    const std::string proc = "/proc/" + std::to_string(child);
    bool waiting = false;
    for (int i = 0; i < 1000 && !waiting; ++i) {
        const std::string status = ReadBytes(proc + "/status");
        waiting = ReadBytes(proc + "/cmdline").find("--connect") != std::string::npos &&
                  status.find("State:\tS") != std::string::npos &&
                  status.find("Uid:\t" + std::to_string(runAs) + "\t") != std::string::npos;
        if (!waiting)
            usleep(10000);
    }
    struct stat st {};
    ASSERT_EQ(stat((proc + "/status").c_str(), &st), 0);
    EXPECT_TRUE(waiting);
    EXPECT_EQ(st.st_uid, 0u) << "owned by the tool's own user: it may be dumped";
    close(input[1]); // no connection string after all
    int exitStatus = 0;
    waitpid(child, &exitStatus, 0);
    EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 2) << exitStatus;
}

// A secret read from a terminal is not echoed: the tool turns echo off
// (lines are still edited, canonical mode stays) before it reads, takes the
// typed line, and gives the terminal its echo back afterwards, also when a
// stop signal ends it during the read. The data source does not exist, so
// a line that was taken ends in a failed connection, not in "found no
// password".
class SecretOnATerminal : public QuorvaneGen {
protected:
    void SetUp() override
    {
        QuorvaneGen::SetUp();
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios settings{};
        ASSERT_EQ(tcgetattr(slave, &settings), 0);
        ASSERT_TRUE(settings.c_lflag & ECHO) << "a new terminal echoes";
    }

    void TearDown() override
    {
        close(master);
        close(slave);
    }

    pid_t Start(const std::vector<std::string>& args)
    {
        const std::string errPath = work / "stderr.txt";
        const pid_t child = fork();
        if (child == 0) {
            setsid();
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(slave, 0);
            dup2(err, 1);
            dup2(err, 2);
            close(master);
            setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
            for (const int s : {SIGINT, SIGTERM, SIGHUP})
                std::signal(s, SIG_DFL);
            std::vector<std::string> argv{QUORVANE_GEN};
            argv.insert(argv.end(), args.begin(), args.end());
            ExecProgram(argv);
        }
        return child;
    }

    // Waits (at most 30 seconds) until the tool has turned echo off; true
    // when it did and kept the terminal in canonical mode.
    bool WaitUntilEchoIsOff() const
    {
        for (int i = 0; i < 3000; ++i) {
            termios settings{};
            if (tcgetattr(slave, &settings) != 0)
                return false;
            if (!(settings.c_lflag & ECHO))
                return (settings.c_lflag & ICANON) != 0;
            usleep(10000);
        }
        return false;
    }

    bool Echoes() const
    {
        termios settings{};
        return tcgetattr(slave, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }

    // What the tool wrote to the terminal.
    std::string Shown() const
    {
        std::string shown;
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        char buffer[256];
        ssize_t n = 0;
        while ((n = read(master, buffer, sizeof buffer)) > 0)
            shown.append(buffer, static_cast<size_t>(n));
        return shown;
    }

    int master = -1;
    int slave = -1; // kept open here to see the terminal's settings
};

TEST_F(SecretOnATerminal, IsReadWithoutEchoAndEchoComesBack)
{
    const std::string settings = work / "settings.ini";
    const std::vector<std::string> calls[] = {
        {"--connect", "-", "--list", "--settings", settings},
        {"--init-project", work / "new.json", "--connect", "DSN=quorvane_no_such_source",
         "--password", "-", "--settings", settings},
    };
    for (const std::vector<std::string>& args : calls) {
        const pid_t child = Start(args);
        ASSERT_GT(child, 0);
        const bool off = WaitUntilEchoIsOff();
        EXPECT_TRUE(off) << args[0];
        const std::string typed = "DSN=quorvane_no_such_source;PWD=hunter2\n";
        if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
            ADD_FAILURE() << "cannot type on the terminal";
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string err = ReadBytes(work / "stderr.txt");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << ": " << err;
        EXPECT_EQ(err.find("found no password"), std::string::npos) << err;
        EXPECT_EQ(err.find("hunter2"), std::string::npos) << err;
        EXPECT_EQ(Shown(), "\r\n") << args[0] << ": only the line end, not what was typed";
        EXPECT_TRUE(Echoes()) << args[0];
    }
}

TEST_F(SecretOnATerminal, AStopSignalDuringTheReadLeavesTheTerminalEchoing)
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = Start({"--connect", "-", "--list", "--settings", work / "s.ini"});
        ASSERT_GT(child, 0);
        EXPECT_TRUE(WaitUntilEchoIsOff()) << signalNumber;
        if (write(master, "hunt", 4) != 4)
            ADD_FAILURE() << "cannot type on the terminal";
        int status = 0;
        EXPECT_TRUE(StopBySignal(child, signalNumber, status)) << signalNumber << ": " << status;
        EXPECT_TRUE(Echoes()) << signalNumber;
        EXPECT_EQ(Shown(), "\r\n") << signalNumber;
        tcflush(slave, TCIFLUSH);
    }
}

TEST_F(QuorvaneGen, FileNameFollowsTheClassNameUnlessGiven)
{
    // The first character of the class name is dropped whatever it is: "COrders" gives "Orders"
    // and "customers" gives "ustomers". Only file names are shortened; the class in the code keeps
    // its full name.
    EXPECT_EQ(Run(Args("customers", out)).status, 0);
    // The header takes its name from the given file, with the extension changed: Custom.cpp brings
    // Custom.h.
    EXPECT_EQ(Run(Args("COrders", out, {"--file", "Custom.cpp"})).status, 0);
    EXPECT_EQ(OutNames(),
              (std::vector<std::string>{"Custom.cpp", "Custom.h", "ustomers.cpp", "ustomers.h"}));
    EXPECT_NE(ReadBytes(out + "/ustomers.cpp").find("IMPLEMENT_DYNAMIC(customers, CRecordset)"),
              std::string::npos);
}

TEST_F(QuorvaneGen, ListedCountsAndProcedureNameAreUsed)
{
    // The counts say there are no result columns, so the Move override is
    // written although a result row is listed.
    std::string json = kOrdersJson;
    // The last closing brace ends the whole object, so the counts become its final member.
    json.insert(json.rfind('}'), R"(, "counts": {"fields": 0, "params": 2, "input": 1,
        "inout": 0, "output": 0, "returnValue": 1})");
    WriteBytes(table, json);
    // The option takes precedence over "Orders_Get" from the table. As the name has a space, the
    // call is expected to put it in brackets, with one marker for the return value and one for the
    // input parameter.
    const Outcome run = Run(Args("COrders", out, {"--procedure", "Order Detail"}));
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string cpp = ReadBytes(out + "/Orders.cpp");
    EXPECT_NE(cpp.find("return _T(\"{? = CALL [Order Detail] (?)}\");"), std::string::npos);
    EXPECT_NE(cpp.find("void COrders::Move(long lRows, WORD wFetchType)"), std::string::npos);
    // The table lists two result columns, but a field count of 0 must keep m_nFields out of the
    // code.
    EXPECT_EQ(cpp.find("m_nFields"), std::string::npos);
}

} // namespace
