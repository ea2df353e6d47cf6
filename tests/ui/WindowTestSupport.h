#pragma once
// Shared pieces of the window tests: a dialog runner that answers each
// dialog with the test's own function, a folder browser that returns a
// prepared folder, a main frame assembled over an in-memory settings store,
// and panes built without one; with them the scripted user, temporary
// folders and file bytes that every test folder shares.

#include "CConnectionDlg.h"
#include "CMainFrame.h"
#include "CVexoDoc.h"
#include "DialogRunner.h"
#include "FileBytes.h"
#include "FolderBrowser.h"
#include "FrameServices.h"
#include "InMemorySettingsStore.h"
#include "LinkedPanes.h"
#include "ScriptedUser.h"
#include "TempDir.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Each dialog goes to answer; the class name of every dialog run is kept.
class ScriptedDialogs : public IDialogRunner {
public:
    int Exec(QDialog& dialog) override;

    std::function<int(QDialog&)> answer;
    std::vector<std::string> shown;
};

class ScriptedFolderBrowser : public IFolderBrowser {
public:
    std::optional<std::string> BrowseForFolder(QWidget*, const std::string& title,
                                               const std::string& initialFolder) override
    {
        titles.push_back(title);
        initialFolders.push_back(initialFolder);
        return chosen;
    }

    std::optional<std::string> chosen;
    std::vector<std::string> titles;
    std::vector<std::string> initialFolders;
};

bool FileExists(const std::string& path);
std::string CurrentDirectory();

// A main frame over scripted services, with the real connection dialog.
class WindowFixture {
public:
    WindowFixture();
    ~WindowFixture();

    // Connect through the connection dialog, which the test answers with
    // the data source (or declines with an empty name).
    void ConnectTo(const std::string& dataSource);
    // Connect with a connection string typed into the dialog.
    void ConnectWithString(const std::string& connectString);
    // A new frame as the program starts one: the placement windowPos is
    // stored, the frame restores it, then gets its initial update.
    void Restart(const std::string& windowPos);
    // The enabled state of a command.
    bool Enabled(int id) const;

    InMemorySettingsStore settings;
    ScriptedUser user;
    ScriptedDialogs dialogs;
    DialogConnectionPrompt prompt{dialogs, settings};
    ScriptedFolderBrowser folderBrowser;
    CVexoDoc document;
    std::unique_ptr<CMainFrame> frame;
};

// The session a pane gets without a main frame: the server kind and the
// other pane are the test's to set, and work runs on a real worker thread
// over the document's connection, its messages going to user.
class StandInSession : public LinkedPanes {
public:
    StandInSession(CVexoDoc& document, IUserInteraction& user)
        : worker(document.m_database), m_user(user)
    {
    }
    const std::string& DbmsName() const override { return dbmsName; }
    bool IsRefreshing() const override { return refreshing; }
    CVexoListView* ProcedureList() const override { return procedureList; }
    CVexoResultSetView* ResultSet() const override { return resultSet; }
    bool IsWorking() const override { return worker.IsRunning(); }
    CatalogWorker::Outcome RunWork(const std::string&, bool,
                                   const CatalogWorker::Job& job) const override
    {
        return worker.Run(job, m_user);
    }

    std::string dbmsName;
    bool refreshing = false;
    CVexoListView* procedureList = nullptr;
    CVexoResultSetView* resultSet = nullptr;
    mutable CatalogWorker worker;

private:
    IUserInteraction& m_user;
};

// What a pane is constructed with, without a main frame: scripted services,
// a document and a stand-in session.
struct PaneFixture {
    InMemorySettingsStore settings;
    ScriptedUser user;
    ScriptedDialogs dialogs;
    DialogConnectionPrompt prompt{dialogs, settings};
    ScriptedFolderBrowser folderBrowser;
    FrameServices services{settings, user, prompt, dialogs, folderBrowser};
    CVexoDoc document;
    StandInSession session{document, user};
};
