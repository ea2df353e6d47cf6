// quorvane-gen.exe run as a process under Wine: what it writes, what it
// says on standard error, its exit status, where it keeps its settings.
// The database cases reach the MariaDB bed through Wine's ODBC layer.

#include "ChildProcess.h"
#include "GeneratorTestSupport.h"
#include "Win32SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

// The folder as the tool names it: Windows separators, no "..".
std::string Native(const std::string& path)
{
    // weakly_canonical resolves the part of the path that exists and only normalizes the rest, so
    // a path that is not there yet passes too. make_preferred then turns "/" into "\", without
    // which the exact text comparisons below would depend on how TempDir spells its path.
    return fs::weakly_canonical(fs::path(path)).make_preferred().string();
}

// Each case gets its own work folder, holding the table text, an empty output folder and the path
// for a settings file. The tests change these fields between runs, and Generate and Run read them
// afresh each time.
class ToolUnderWine : public ::testing::Test {
protected:
    void SetUp() override
    {
        out = Native(work.Path()) + "\\out";
        // create_directory returns false for a folder that already exists, so this also proves
        // that the case starts with a new, empty one. A fatal failure here keeps the test body
        // from running.
        ASSERT_TRUE(fs::create_directory(out));
        table = work / "orders.json";
        WriteBytes(table, kOrdersJson);
        // Only the path is set; no file is created, which the registry case relies on when it
        // checks that the file is still absent.
        settings = work / "settings.ini";
    }

    // The arguments are taken by value because "--settings" and its path are appended here,
    // leaving the caller's list as it was. With ownSettings false nothing is appended and the tool
    // chooses the place of its settings itself.
    ChildRun Run(std::vector<std::string> args, const std::string& input = "",
                 bool ownSettings = true)
    {
        if (ownSettings) {
            args.push_back("--settings");
            args.push_back(settings);
        }
        ChildOptions options;
        options.folder = work.Path();
        options.input = input;
        return RunChild(QUORVANE_GEN, args, options);
    }

    // Builds the argument list from the current value of table, so a test that assigns table first
    // changes the input of its next run. The entries of more come last.
    std::vector<std::string> Generate(const std::string& className, std::vector<std::string> more)
    {
        std::vector<std::string> args = {"--table", table, "--class", className, "--dir", out};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    std::vector<std::string> OutNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives its entries in no fixed order, so the names are sorted to make
        // comparisons with a written list exact.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir work;
    std::string out;
    std::string table;
    std::string settings;
};

TEST_F(ToolUnderWine, WritesTheGoldenFilesAndRemembersTheFolder)
{
    const ChildRun run = Run(Generate("COrders", {"--guid", kOrdersGuid}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ExpectMatchesGolden(ReadBytes(out + "\\Orders.cpp"), "Orders.cpp");
    ExpectMatchesGolden(ReadBytes(out + "\\Orders.h"), "Orders.h");
    // The settings file is read after the child has ended, through the same kind of store that the
    // registry case uses without a path.
    const Win32SettingsStore store(settings);
    EXPECT_EQ(store.ReadString("Settings", "ProjectDir_1", ""), out);
    EXPECT_EQ(store.ReadString("Settings", "Initial_Dir", ""), out);

    // The second class goes to the same folder from another table. Its files take the class name
    // without the leading "C", so COrdersGet adds OrdersGet.cpp and OrdersGet.h, and the first
    // pair must still be there.
    table = std::string(QUORVANE_SAMPLES_DIR) + "/orders_get.json";
    ASSERT_EQ(Run(Generate("COrdersGet", {})).status, 0);
    EXPECT_EQ(OutNames(),
              (std::vector<std::string>{"Orders.cpp", "Orders.h", "OrdersGet.cpp", "OrdersGet.h"}));
}

TEST_F(ToolUnderWine, ReplacesExistingFilesOnlyAfterAYes)
{
    ASSERT_EQ(Run(Generate("COrders", {"--guid", kOrdersGuid})).status, 0);
    const std::string header = ReadBytes(out + "\\Orders.h");
    // A GUID different from the first run's makes any replaced header differ from the copy kept in
    // header.
    const std::string other = "0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F0";

    // Standard input is a file, not the console: the question is answered No.
    const ChildRun noConsole = Run(Generate("COrders", {"--guid", other}), "y\n");
    EXPECT_EQ(noConsole.status, 1);
    // The exact comparison also shows that one question is asked: after the No for Orders.cpp
    // there is none about Orders.h.
    EXPECT_EQ(noConsole.err,
              "<" + out + "\\Orders.cpp> already exists. Replace existing file? No\n");
    EXPECT_EQ(Run(Generate("COrders", {"--guid", other, "--no"})).status, 1);
    EXPECT_EQ(ReadBytes(out + "\\Orders.h"), header);

    const ChildRun yes = Run(Generate("COrders", {"--guid", other, "--yes"}));
    EXPECT_EQ(yes.status, 0) << yes.err;
    // The header carries the GUID with underscores for its dashes, so "4B5A-4978" from the new
    // GUID is looked for as "4B5A_4978".
    EXPECT_NE(ReadBytes(out + "\\Orders.h").find("4B5A_4978"), std::string::npos);
    EXPECT_EQ(OutNames(), (std::vector<std::string>{"Orders.cpp", "Orders.h"}));
}

// What stands in the way of the implementation file, the message that
// follows --yes, and what is left: the old file as it was, no temporary file.
TEST_F(ToolUnderWine, FilesThatCannotBeReplacedGiveTheirCauseAndStayAsTheyWere)
{
    const std::string target = out + "\\Orders.cpp";
    const std::string prefix = "File Path Name: <" + target + "> ";
    // The lambdas capture nothing, which lets them convert to the plain function pointer in
    // prepare; the target path therefore has to come in as an argument.
    struct {
        const char* title;
        void (*prepare)(const std::string& path);
        const char* cause;
    } cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directory(path); },
         "The file could not be accessed."},
        {"a read-only file",
         [](const std::string& path) {
             // The content has to be written before the attribute is set, since a read-only file
             // can no longer be opened for writing.
             WriteBytes(path, "old");
             SetFileAttributesW(fs::path(path).c_str(), FILE_ATTRIBUTE_READONLY);
         },
         "The file could not be accessed."},
    };
    for (const auto& c : cases) {
        // Emptying the folder first keeps the obstacle of one case out of the next and lets
        // OutNames expect exactly one name.
        fs::remove_all(out);
        fs::create_directory(out);
        c.prepare(target);
        const ChildRun run = Run(Generate("COrders", {"--yes"}));
        EXPECT_EQ(run.status, 1) << c.title;
        EXPECT_EQ(run.err, prefix + c.cause + "\n") << c.title;
        EXPECT_EQ(OutNames(), (std::vector<std::string>{"Orders.cpp"})) << c.title;
        // Windows' DeleteFile refuses a read-only file, so the attribute is taken off before the
        // folder is emptied again.
        SetFileAttributesW(fs::path(target).c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    // A file another program holds open without sharing it.
    fs::remove_all(out);
    fs::create_directory(out);
    WriteBytes(target, "old");
    // Share mode 0 makes every other attempt to open the file fail until the handle is closed, in
    // this process as well as in the child.
    const HANDLE held = CreateFileW(fs::path(target).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ChildRun run = Run(Generate("COrders", {"--yes"}));
    // The handle must stay open for the whole child run and be closed before ReadBytes below,
    // which the share mode would otherwise turn away too.
    CloseHandle(held);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, prefix + "SHARE.EXE was not loaded, or a shared region was locked.\n");
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(OutNames(), (std::vector<std::string>{"Orders.cpp"}));
}

TEST_F(ToolUnderWine, NonAsciiNamesOfFilesAndFoldersWork)
{
    // The bytes are UTF-8 for "Prüfung €". The literal is split after \xbc because "f" is a
    // hexadecimal digit and would otherwise be read as part of the escape.
    const std::string folder = out + "\\Pr\xc3\xbc"
                                     "fung \xe2\x82\xac";
    // u8path reads the bytes as UTF-8. A plain fs::path made from a std::string on Windows would
    // use the active code page and name another folder.
    ASSERT_TRUE(fs::create_directory(fs::u8path(folder)));
    const std::string tableFile = out + "\\Tab\xc3\xa9lle.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the child reads it.
    std::ofstream(fs::u8path(tableFile), std::ios::binary) << kOrdersJson;
    const ChildRun run =
        Run({"--table", tableFile, "--class", "COrders", "--dir", folder, "--guid", kOrdersGuid});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(folder + "\\Orders.cpp")));
    EXPECT_EQ(Win32SettingsStore(settings).ReadString("Settings", "Initial_Dir", ""), folder);
}

TEST_F(ToolUnderWine, WithoutASettingsFileTheRegistryHoldsTheSettings)
{
    // The prefix is this build's own: nothing of a user's is removed.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Brindlecote\\Quorvane");
    // Without "--settings" the values can only be found through the store made without a path
    // below. The key was deleted beforehand, so they come from this run and not from an earlier
    // one.
    const ChildRun run = Run(Generate("COrders", {}), "", false);
    ASSERT_EQ(run.status, 0) << run.err;
    const Win32SettingsStore registry;
    EXPECT_EQ(registry.ReadString("Settings", "Initial_Dir", ""), out);
    EXPECT_EQ(registry.ReadString("Settings", "ProjectDir_1", ""), out);
    EXPECT_FALSE(fs::exists(settings));
}

TEST_F(ToolUnderWine, BadInputIsOneLineAndWritesNothing)
{
    // The text stops after a comma, inside the object, so the parser meets the end of the input.
    WriteBytes(table, "{\"procedure\": \"x\", ");
    const ChildRun bad = Run(Generate("COrders", {}));
    EXPECT_EQ(bad.status, 2);
    // Finding the text at position 0 fixes the start of the message and leaves the parser's own
    // detail after it free.
    EXPECT_EQ(bad.err.find("quorvane-gen: " + table + ": malformed JSON"), 0u) << bad.err;
    table = work / "absent.json";
    const ChildRun missing = Run(Generate("COrders", {}));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("absent.json"), std::string::npos) << missing.err;
    const ChildRun version = Run({"--version"}, "", false);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("quorvane-gen ", 0), 0u) << version.out;
    // Checked once after all three runs: neither the broken table, the absent one nor "--version"
    // may leave a file behind.
    EXPECT_TRUE(OutNames().empty());
}

// --- Against the bed

class ToolUnderWineWithBed : public ToolUnderWine {};

TEST_F(ToolUnderWineWithBed, ListsDescribesAndGenerates)
{
    ChildRun run = Run({"--connect", "DSN=QuorvaneSqlServer", "--list"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Each name includes its line end, so a longer name that merely starts the same way does not
    // match.
    for (const char* name : {"sp_orders\n", "sp with space\n", "fn_add\n"})
        EXPECT_NE(run.out.find(name), std::string::npos) << run.out;

    run = Run({"--connect", "DSN=QuorvaneSqlServer", "--describe", "sp_orders", "--execute"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"Result_Col\""), std::string::npos) << run.out;

    run = Run({"--connect", "DSN=QuorvaneSqlServer", "--procedure", "sp_orders", "--execute",
               "--class", "COrders", "--dir", out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadBytes(out + "\\Orders.cpp").find("{CALL sp_orders"), std::string::npos);
}

TEST_F(ToolUnderWineWithBed, SecretsComeFromStandardInput)
{
    // The first line ends in CR LF and a second one follows: the connection works only if the line
    // end is stripped and the rest is left out.
    ChildRun run = Run({"--connect", "-", "--list"}, "DSN=QuorvaneAnywhere\r\nignored\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "list_orders\ncount_orders\n");

    run = Run({"--connect", "-", "--list"}, "");
    EXPECT_NE(run.status, 0);
}

TEST_F(ToolUnderWineWithBed, ProjectGeneratesAndChecks)
{
    const std::string project = work / "project.json";
    ChildRun run =
        Run({"--connect", "DSN=QuorvaneSqlServer", "--init-project", project, "--match", "sp_o*"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadBytes(project).find("\"procedure\": \"sp_orders\""), std::string::npos);

    run = Run({"--project", project});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The bed's server lets the socket's user in whatever the password.
    run = Run({"--project", project, "--check", "--password", "-"}, "Wine-Secret-7\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("all match"), std::string::npos) << run.out;
    // find gives npos when the text is absent. Unsigned addition wraps, and the sum equals 2 *
    // npos when both streams lack the password; one hit at position p would give p - 1 instead.
    EXPECT_EQ(run.out.find("Wine-Secret-7") + run.err.find("Wine-Secret-7"), 2 * std::string::npos);

    // Changing one generated file beside the project makes the check find a difference: status 1
    // and a diff on standard output, where the run before gave 0.
    WriteBytes(work / "sp_orders.cpp", "edited\r\n");
    run = Run({"--project", project, "--check"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("+++ "), std::string::npos) << run.out;
}

// A login that never ends in time (the test driver waits 30 s before it
// logs in, whatever the login timeout says): the give-up timer ends the
// tool at --timeout and its grace, with one line and status 2.
TEST_F(ToolUnderWineWithBed, ALoginThatDoesNotEndInTimeIsGivenUp)
{
    // The login takes 30000 ms against a limit of 1 s, so the tool's own timer has to end the run.
    const ChildRun run =
        Run({"--connect", "DSN=QuorvaneSqlServer;LoginDelayMs=30000", "--list", "--timeout", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "quorvane-gen: the data source did not answer within 1 seconds (--timeout)\n");
    EXPECT_EQ(run.out, "");
}

} // namespace
