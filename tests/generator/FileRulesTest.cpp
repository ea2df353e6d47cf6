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
#include <functional>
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
        {ENOENT, 2},  {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EINVAL, 3}, {EMFILE, 4},
        {ENFILE, 4},  {EACCES, 5},  {EPERM, 5},        {EISDIR, 5}, {EROFS, 5},
        {ENOSPC, 13}, {EDQUOT, 13}, {EIO, 1},          {EFBIG, 1},  {0, 1},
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

// Runs body in a child process and returns the text it reports, so limits
// and a changed user id stay out of the test runner.
std::string RunInChild(const std::function<std::string()>& body)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child < 0)
        return "fork failed";
    if (child == 0) {
        close(pipeFds[0]);
        std::string report = body();
        // A failed check in the child counts only when the parent hears of it.
        if (::testing::Test::HasFailure())
            report += " (a check failed in the child)";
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
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return report + " (child failed: " + std::to_string(status) + ")";
    return report;
}

std::string Report(const WriteResult& result, const ScriptedUser& user)
{
    return (result.written ? "written" : "not written") +
           std::string(result.focusProjectDir ? ", focus: " : ": ") +
           (user.messages.empty() ? "" : user.messages[0].text);
}

// Permission bits do not stop root, so as root the write runs in a child
// that has become the unprivileged user "nobody".
std::string WriteAsUnprivileged(const std::function<std::string()>& body)
{
    if (geteuid() != 0)
        return body();
    return RunInChild([&] {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            return std::string("could not drop privileges");
        return body();
    });
}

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

// The temporary file is made owner-only; the file it becomes has what
// the umask lets through, as a file opened for writing would.
TEST_F(FileRules, ANewFileGetsThePermissionsTheUmaskAllows)
{
    const std::pair<mode_t, mode_t> cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}};
    for (const auto& [mask, mode] : cases) {
        unlink((dir / "Orders.cpp").c_str());
        const mode_t before = umask(mask);
        ScriptedUser user;
        const bool written = Write(user, dir.Path()).written;
        umask(before);
        EXPECT_TRUE(written);
        struct stat st {};
        ASSERT_EQ(stat((dir / "Orders.cpp").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mask;
    }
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

// A link to nothing is something at the path all the same.
TEST_F(FileRules, ADanglingSymbolicLinkIsAskedAboutAndKeptOnNo)
{
    ASSERT_EQ(symlink("missing/Orders.cpp", (dir / "Orders.cpp").c_str()), 0);
    ScriptedUser user({false});
    EXPECT_FALSE(Write(user, dir.Path()).written);
    EXPECT_EQ(user.questions, std::vector<std::string>{Replace(dir / "Orders.cpp")});
    struct stat st {};
    ASSERT_EQ(lstat((dir / "Orders.cpp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Orders.cpp"});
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
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"File Path Name: <" + (dir / "Orders.cpp") +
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
        EXPECT_EQ(user.Texts(),
                  std::vector<std::string>{"File Path Name: <" + folder + "/Orders.cpp> " + cause});
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"plain"});
}

TEST_F(FileRules, AFolderThatMayNotBeWrittenFailsToOpen)
{
    chmod(dir.Path().c_str(), 0755); // let the unprivileged writer in
    const std::string folder = dir / "locked";
    ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
    const std::string report = WriteAsUnprivileged([&] {
        ScriptedUser user;
        return Report(Write(user, folder), user);
    });
    EXPECT_EQ(report, "not written, focus: File Path Name: <" + folder +
                          "/Orders.cpp> The file could not be accessed.");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"locked"});
}

// The file itself may be written, but the folder takes no temporary file:
// overwriting in place would ruin the file on a failure part-way, so the
// write is refused with its own reason.
TEST_F(FileRules, AFolderThatTakesNoNewFileRefusesToReplaceAWritableFile)
{
    chmod(dir.Path().c_str(), 0755);
    const std::string folder = dir / "locked";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    WriteBytes(folder + "/Orders.cpp", "old");
    ASSERT_EQ(chmod((folder + "/Orders.cpp").c_str(), 0666), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const std::string report = WriteAsUnprivileged([&] {
        ScriptedUser user({true});
        return Report(Write(user, folder), user);
    });
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(report, "not written, focus: File Path Name: <" + folder +
                          "/Orders.cpp> The folder does not let the file be replaced safely.");
    EXPECT_EQ(ReadBytes(folder + "/Orders.cpp"), "old");
}

TEST_F(FileRules, AReadOnlyFileIsAskedAboutThenNotAccessible)
{
    chmod(dir.Path().c_str(), 0777); // the folder itself may be written
    WriteBytes(dir / "Orders.cpp", "old");
    ASSERT_EQ(chmod((dir / "Orders.cpp").c_str(), 0444), 0);
    const std::string report = WriteAsUnprivileged([&] {
        ScriptedUser user({true});
        return Report(Write(user, dir.Path()), user);
    });
    EXPECT_EQ(report, "not written, focus: File Path Name: <" + (dir / "Orders.cpp") +
                          "> The file could not be accessed.");
    EXPECT_EQ(ReadBytes(dir / "Orders.cpp"), "old");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Orders.cpp"});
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

    const std::string report = RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &limit);
        ScriptedUser user({true});
        return Report(Write(user, dir.Path()), user);
    });

    EXPECT_EQ(report, "not written, focus: File Path Name: <" + (dir / "Orders.cpp") +
                          "> An unspecified error occurred.");
    EXPECT_EQ(ReadBytes(dir / "Orders.cpp"), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Orders.cpp"});
}

} // namespace
