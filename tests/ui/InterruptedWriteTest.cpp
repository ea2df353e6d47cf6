// Ctrl+C, SIGTERM or SIGHUP while the window writes a generated file: the
// process (InterruptedWriteWindow.cpp) is held in the fsync of its temporary
// file and gets the real signal there. It ends by that signal, no temporary
// file is left and the file being replaced is as it was.
#include "HeldWrite.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

TEST(InterruptedWrite, TheWindowLeavesNoTemporaryFile)
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir work;
        const QString out = QString::fromStdString(work.Path()) + "/out";
        ASSERT_TRUE(QDir().mkpath(out));
        const std::string cpp = out.toStdString() + "/Orders.cpp";
        std::ofstream(cpp) << "old";
        const std::string marker = work.Path() + "/held";
        const pid_t child = StartHeldInFsync({QUORVANE_INTERRUPTED_WINDOW, out.toStdString()},
                                             work.Path(), marker, work.Path() + "/stderr.txt");
        ASSERT_GT(child, 0);
        const bool held = WaitUntilHeld(marker);
        EXPECT_TRUE(held) << ReadBytes(work.Path() + "/stderr.txt");
        if (held) {
            EXPECT_EQ(Entries(out).size(), 2) << "the temporary file exists while it is written";
        }
        int status = 0;
        EXPECT_TRUE(StopBySignal(child, signalNumber, status)) << signalNumber << ": " << status;
        EXPECT_EQ(Entries(out), QStringList{QStringLiteral("Orders.cpp")}) << signalNumber;
        EXPECT_EQ(ReadBytes(cpp), "old");
    }
}

// The id of the child's thread of that name, or 0.
pid_t ThreadNamed(pid_t child, const std::string& name)
{
    const std::string tasks = "/proc/" + std::to_string(child) + "/task";
    DIR* dir = opendir(tasks.c_str());
    pid_t found = 0;
    while (dir != nullptr && found == 0) {
        const dirent* entry = readdir(dir);
        if (entry == nullptr)
            break;
        if (ReadBytes(tasks + "/" + entry->d_name + "/comm") == name + "\n")
            found = static_cast<pid_t>(std::atoi(entry->d_name));
    }
    if (dir != nullptr)
        closedir(dir);
    return found;
}

// A stop signal that the kernel hands to the worker's thread while the UI
// thread renames the pair (held in the header's rename, with the stop
// signals held back there) waits for the renames too: both files are new.
TEST(InterruptedWrite, ASignalToTheWorkerThreadWaitsForThePair)
{
    TempDir work;
    const QString out = QString::fromStdString(work.Path()) + "/out";
    ASSERT_TRUE(QDir().mkpath(out));
    const std::string folder = out.toStdString();
    std::ofstream(folder + "/Orders.cpp") << "old";
    std::ofstream(folder + "/Orders.h") << "old";
    const std::string marker = work.Path() + "/held";
    const pid_t child = StartHeld({QUORVANE_INTERRUPTED_WINDOW, folder}, work.Path(), marker,
                                  work.Path() + "/stderr.txt", HoldAt{"rename", "/.Orders.h."});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitUntilHeld(marker)) << ReadBytes(work.Path() + "/stderr.txt");
    const pid_t worker = ThreadNamed(child, "catalog worker");
    EXPECT_NE(worker, 0);
    if (worker != 0)
        syscall(SYS_tgkill, child, worker, SIGTERM);
    Release(marker);
    int status = 0;
    EXPECT_TRUE(EndedBySignal(child, SIGTERM, status)) << status;
    EXPECT_EQ(Entries(out),
              (QStringList{QStringLiteral("Orders.cpp"), QStringLiteral("Orders.h")}));
    EXPECT_NE(ReadBytes(folder + "/Orders.cpp"), "old");
    EXPECT_NE(ReadBytes(folder + "/Orders.h"), "old");
}

} // namespace
