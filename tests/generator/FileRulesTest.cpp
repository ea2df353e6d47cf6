// How a generated file is created, refused, replaced and written, on real
// folders: the path rule, the replace question, failed opens with their
// cause texts, and a write that fails part-way.

#include "ClassWriters.h"
#include "GeneratorTestSupport.h"
#include "OutputFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(OutputPath, JoinRule)
{
    struct Case {
        const char* folder;
        char separator;
        const char* path;
    };
    const Case cases[] = {
        {"C:\\", '\\', "C:\\Orders.cpp"},
        {"C:\\Work", '\\', "C:\\Work\\Orders.cpp"},
        {"C:\\Work\\", '\\', "C:\\Work\\\\Orders.cpp"},
        {"C:", '\\', "C:\\Orders.cpp"},
        {"/", '/', "/Orders.cpp"},
        {"/home/ann/work", '/', "/home/ann/work/Orders.cpp"},
        {"/home/ann/work/", '/', "/home/ann/work//Orders.cpp"},
        {"abc", '/', "abc/Orders.cpp"}, // three characters are a root only on drives
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinOutputPath(c.folder, "Orders.cpp", c.separator), c.path) << c.folder;
}

TEST(FileErrors, CauseCodesAndTexts)
{
    const std::pair<int, int> causes[] = {
        {ENOENT, 2},       {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EINVAL, 3}, {EMFILE, 4},
        {ENFILE, 4},       {EACCES, 5},  {EPERM, 5},        {EISDIR, 5}, {EROFS, 5},
        {ENOSPC, 13},      {EDQUOT, 13}, {EIO, 1},          {EFBIG, 1},  {0, 1},
    };
    for (const auto& [errorNumber, cause] : causes)
        EXPECT_EQ(FileErrorCauseOf(errorNumber), cause) << errorNumber;

    const char* const texts[] = {
        "An unspecified error occurred.",
        "An unspecified error occurred.",
        "The file could not be located.",
        "All or part of the path is invalid.",
        "The permitted number of open files was exceeded.",
        "The file could not be accessed.",
        "There was an attempt to use an invalid file handle.",
        "The current working directory cannot be removed.",
        "There are no more directory entries.",
        "There was an error trying to set the file pointer.",
        "There was a hardware error.",
        "SHARE.EXE was not loaded, or a shared region was locked.",
        "There was an attempt to lock a region that was already locked.",
        "The disk is full.",
        "The end of file was reached.",
        "An unspecified error occurred.",
    };
    for (int cause = 0; cause < 16; ++cause)
        EXPECT_EQ(GetFileErrorText(cause), texts[cause]) << cause;
    EXPECT_EQ(GetFileErrorText(-1), "An unspecified error occurred.");
}

class FileRules : public ::testing::Test {
protected:
    void SetUp() override { FillOrdersExample(table); }

    WriteResult Write(ScriptedUser& user, const std::string& folder)
    {
        WriterContext context{table, "Orders_Get", user, kOrdersGuid};
        return WriteImplementationFile(RequestFor(table, "COrders", "Orders.cpp", folder), context);
    }

    static std::string Replace(const std::string& path)
    {
        return "<" + path + "> already exists. Replace existing file?";
    }

    ProcedureColumnTable table;
    TempDir dir;
};

TEST_F(FileRules, ANewFileIsWrittenWithoutAQuestion)
{
    ScriptedUser user;
    const WriteResult result = Write(user, dir.Path());
    EXPECT_TRUE(result.written);
    EXPECT_FALSE(result.focusProjectDir);
    EXPECT_TRUE(user.questions.empty());
    EXPECT_EQ(ReadBytes(dir / "Orders.cpp"), ReadBytes(GoldenPath("Orders.cpp")));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Orders.cpp"});
}

TEST_F(FileRules, AnExistingFileIsReplacedOnYesKeepingItsPermissions)
{
    WriteBytes(dir / "Orders.cpp", "old");
    ASSERT_EQ(chmod((dir / "Orders.cpp").c_str(), 0640), 0);
    ScriptedUser user({true});
    EXPECT_TRUE(Write(user, dir.Path()).written);
    EXPECT_EQ(user.questions, std::vector<std::string>{Replace(dir / "Orders.cpp")});
    EXPECT_EQ(ReadBytes(dir / "Orders.cpp"), ReadBytes(GoldenPath("Orders.cpp")));
    struct stat st {};
    ASSERT_EQ(stat((dir / "Orders.cpp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Orders.cpp"});
}

TEST_F(FileRules, AnExistingFileIsKeptOnNoWithoutAMessage)
{
    WriteBytes(dir / "Orders.cpp", "old");
    ScriptedUser user({false});
    const WriteResult result = Write(user, dir.Path());
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.focusProjectDir);
    EXPECT_EQ(user.questions.size(), 1u);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(ReadBytes(dir / "Orders.cpp"), "old");
}

TEST_F(FileRules, ASymbolicLinkIsReplacedByWayOfItsTarget)
{
    ASSERT_EQ(mkdir((dir / "real").c_str(), 0755), 0);
    WriteBytes(dir / "real/Orders.cpp", "old");
    ASSERT_EQ(symlink("real/Orders.cpp", (dir / "Orders.cpp").c_str()), 0);
    ScriptedUser user({true});
    EXPECT_TRUE(Write(user, dir.Path()).written);
    struct stat st {};
    ASSERT_EQ(lstat((dir / "Orders.cpp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(dir / "real/Orders.cpp"), ReadBytes(GoldenPath("Orders.cpp")));
}

// Opens that fail: the message names the path and the cause, and the
// Project Dir box is to take the focus.
TEST_F(FileRules, AFolderNamedLikeTheFileIsAskedAboutThenNotAccessible)
{
    ASSERT_EQ(mkdir((dir / "Orders.cpp").c_str(), 0755), 0);
    ScriptedUser user({true});
    const WriteResult result = Write(user, dir.Path());
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.focusProjectDir);
    EXPECT_EQ(user.questions, std::vector<std::string>{Replace(dir / "Orders.cpp")});
    EXPECT_EQ(user.messages, std::vector<std::string>{"File Path Name: <" + (dir / "Orders.cpp") +
                                                      "> The file could not be accessed."});
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Orders.cpp"});
}

TEST_F(FileRules, AMissingFolderOrAFileAsFolderFailsToOpen)
{
    WriteBytes(dir / "plain", "x");
    const std::pair<std::string, std::string> cases[] = {
        {dir / "missing", "The file could not be located."},
        {dir / "plain", "All or part of the path is invalid."},
    };
    for (const auto& [folder, cause] : cases) {
        ScriptedUser user;
        const WriteResult result = Write(user, folder);
        EXPECT_FALSE(result.written);
        EXPECT_TRUE(result.focusProjectDir);
        EXPECT_EQ(user.messages, std::vector<std::string>{"File Path Name: <" + folder +
                                                          "/Orders.cpp> " + cause});
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"plain"});
}

// Root may write wherever permission bits say no; sysfs refuses new files
// even to root, so it stands in for a folder that may not be written.
TEST_F(FileRules, AFolderThatMayNotBeWrittenFailsToOpen)
{
    std::string folder = dir / "locked";
    ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
    if (geteuid() == 0)
        folder = "/sys";
    ScriptedUser user;
    const WriteResult result = Write(user, folder);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(user.messages, std::vector<std::string>{"File Path Name: <" + folder +
                                                      "/Orders.cpp> The file could not be accessed."});
}

TEST_F(FileRules, AReadOnlyFileIsAskedAboutThenNotAccessible)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: permission bits do not keep root from writing a file";
    WriteBytes(dir / "Orders.cpp", "old");
    ASSERT_EQ(chmod((dir / "Orders.cpp").c_str(), 0444), 0);
    ScriptedUser user({true});
    EXPECT_FALSE(Write(user, dir.Path()).written);
    EXPECT_EQ(user.messages, std::vector<std::string>{"File Path Name: <" + (dir / "Orders.cpp") +
                                                      "> The file could not be accessed."});
    EXPECT_EQ(ReadBytes(dir / "Orders.cpp"), "old");
}

// A file size limit makes the write fail part-way (in a child process, so
// the limit does not reach the test runner): the old file stays as it was
// and no temporary file is left.
TEST_F(FileRules, AWriteThatFailsPartWayLeavesTheOldFileIntact)
{
    for (int i = 0; i < 2000; ++i)
        AddRows(table, {{"column", "Result_Col", "long"}});
    const std::string old(100, 'o');
    WriteBytes(dir / "Orders.cpp", old);

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &limit);
        ScriptedUser user({true});
        const WriteResult result = Write(user, dir.Path());
        const std::string report = (result.written ? "written" : "not written") +
                                   std::string(result.focusProjectDir ? ", focus: " : ": ") +
                                   (user.messages.empty() ? "" : user.messages[0]);
        if (write(pipeFds[1], report.data(), report.size()) < 0)
            _exit(2);
        _exit(0);
    }
    close(pipeFds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_EQ(report, "not written, focus: File Path Name: <" + (dir / "Orders.cpp") +
                          "> An unspecified error occurred.");
    EXPECT_EQ(ReadBytes(dir / "Orders.cpp"), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Orders.cpp"});
}

} // namespace
