/*
 * Builds a real main frame over scripted services, so window tests run without a person. The
 * constructor and Restart follow one order: construct, restore the placement, then the initial
 * update. ConnectTo and ConnectWithString set dialogs.answer, call OnConnect, and clear it
 * afterwards; Exec passes the connection dialog to that function, which accepts or rejects it.
 */
#include "WindowTestSupport.h"

#include "Settings.h"

#include <QApplication>
#include <QLineEdit>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

int ScriptedDialogs::Exec(QDialog& dialog)
{
    shown.push_back(dialog.metaObject()->className());
    // With no answer set, a dialog counts as declined; calling an empty std::function would throw.
    if (!answer)
        return QDialog::Rejected;
    return answer(dialog);
}

bool FileExists(const std::string& path)
{
    // True for folders too; a failed stat of whatever cause reads as absent.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string CurrentDirectory()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

WindowFixture::WindowFixture()
    : frame(std::make_unique<CMainFrame>(
          document, FrameServices{settings, user, prompt, dialogs, folderBrowser}))
{
    frame->RestoreWindowPlacement(1);
    frame->InitialUpdateFrame();
}

WindowFixture::~WindowFixture()
{
    frame.reset();
}

void WindowFixture::Restart(const std::string& windowPos)
{
    // The old frame goes before windowPos is written, so nothing it stores while ending can
    // replace that value.
    frame.reset();
    settings::Write(settings, settings::WindowPos, windowPos);
    frame = std::make_unique<CMainFrame>(
        document, FrameServices{settings, user, prompt, dialogs, folderBrowser});
    frame->RestoreWindowPlacement(1);
    frame->InitialUpdateFrame();
}

void WindowFixture::ConnectTo(const std::string& dataSource)
{
    dialogs.answer = [dataSource](QDialog& dialog) {
        auto* connection = qobject_cast<CConnectionDlg*>(&dialog);
        // A data source the dialog cannot select ends as a declined dialog.
        if (!connection || dataSource.empty() || !connection->SelectDataSource(dataSource))
            return int(QDialog::Rejected);
        connection->accept();
        return dialog.result();
    };
    frame->OnConnect();
    dialogs.answer = nullptr;
}

void WindowFixture::ConnectWithString(const std::string& connectString)
{
    dialogs.answer = [connectString](QDialog& dialog) {
        auto* connection = qobject_cast<CConnectionDlg*>(&dialog);
        if (!connection)
            return int(QDialog::Rejected);
        connection->ConnectionStringBox()->setText(QString::fromStdString(connectString));
        connection->accept();
        return dialog.result();
    };
    frame->OnConnect();
    dialogs.answer = nullptr;
}

bool WindowFixture::Enabled(int id) const
{
    return frame->Action(id)->isEnabled();
}
