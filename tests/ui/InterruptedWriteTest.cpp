// Ctrl+C, SIGTERM or SIGHUP while the window writes a generated file: the
// process (InterruptedWriteWindow.cpp) is held in the fsync of its temporary
// file and gets the real signal there. It ends by that signal, no temporary
// file is left and the file being replaced is as it was.
#include "HeldWrite.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <csignal>
#include <fstream>
#include <sstream>

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

TEST(InterruptedWrite, TheWindowLeavesNoTemporaryFile)
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        TempFolder work;
        const QString out = QString::fromStdString(work.Path()) + "/out";
        ASSERT_TRUE(QDir().mkpath(out));
        const std::string cpp = out.toStdString() + "/Orders.cpp";
        std::ofstream(cpp) << "old";
        const std::string marker = work.Path() + "/held";
        const pid_t child = StartHeldInFsync({QUORVANE_INTERRUPTED_WINDOW, out.toStdString()},
                                             work.Path(), marker, work.Path() + "/stderr.txt");
        ASSERT_GT(child, 0);
        const bool held = WaitUntilHeld(marker);
        EXPECT_TRUE(held) << Read(work.Path() + "/stderr.txt");
        if (held) {
            EXPECT_EQ(Entries(out).size(), 2) << "the temporary file exists while it is written";
        }
        int status = 0;
        EXPECT_TRUE(StopBySignal(child, signalNumber, status)) << signalNumber << ": " << status;
        EXPECT_EQ(Entries(out), QStringList{QStringLiteral("Orders.cpp")}) << signalNumber;
        EXPECT_EQ(Read(cpp), "old");
    }
}

} // namespace
