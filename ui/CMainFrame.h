#pragma once
// The program's only top-level window: menu, toolbar and status bar, three
// panes in two nested splitters (procedure list top left, read-me top
// right, result set below), the connection-related state, and the commands
// with the rules that enable them. The frame assembles; the work is done by
// the views, the dialogs and the database layer.

#include "CatalogWorker.h"
#include "FittedLabel.h"
#include "FrameServices.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Texts of the first status pane besides the progress.
inline constexpr const char* kReadyText = "Ready";
inline constexpr const char* kCancelledWorkText = "Cancelled";

class ConnectionLogin;
struct ConnectionChoice;
class CReadMeEdit;

// The first status pane while Connect logs in.
std::string ConnectingText(const std::string& dataSourceName);
class CVexoDoc;
class CVexoListView;
class CVexoResultSetView;
class LinkedPanes;
class QAction;
class QLabel;
class QSplitter;
class QStatusBar;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Command ids of menu 128, the toolbar and the accelerators.
    enum CommandId : int {
        ID_GENERATE_CLASS = 32772,
        ID_REFRESH = 32773,
        ID_OPTIONS = 32780,
        ID_CONNECT = 32781,
        ID_DISCONNECT = 32783,
        ID_EXECUTE_PROCEDURE = 32804,
        ID_FILE_PRINT_SETUP = 57606,
        ID_FILE_PRINT = 57607,
        ID_FILE_PRINT_PREVIEW = 57609,
        ID_APP_ABOUT = 57664,
        ID_APP_EXIT = 57665,
        ID_VIEW_TOOLBAR = 59392,
        ID_VIEW_STATUS_BAR = 59393,
        ID_VIEW_CANCEL = 32790,
        ID_EXECUTE_WITH_VALUES = 32805,
    };
    // Status-bar pane of the procedure information.
    static constexpr int ID_INDICATOR_PROCEDURE = 102;

    CMainFrame(CVexoDoc& document, const FrameServices& services, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Start-up: the saved placement (or a centred window), shown at once.
    void RestoreWindowPlacement(unsigned nCmdShow);
    // The views' first update: the column widths once the restored size has
    // taken effect (a maximized window gets its size from the window
    // manager later), the read-me text once the window has been painted.
    void InitialUpdateFrame();
    // Runs job from the event loop once the window has been painted for
    // the first time (at the latest a moment after it was shown), after
    // the jobs handed over before it.
    void AfterFirstPaint(std::function<void()> job);

    // Panes; null when the pane does not exist.
    CVexoListView* GetProcedureListView() const { return m_pProcedureList; }
    CReadMeEdit* GetReadMeView() const { return m_pReadMe; }
    CVexoResultSetView* GetResultSetView() const { return m_pResultSet; }

    // Server identification of the current (or last) connection.
    bool IsSupportedServer();
    // A procedure is listed and the lower pane describes it: what Execute
    // Procedure and Generate Class work on. After a cancelled or failed
    // describe there is none until the next describe succeeds.
    bool HasDescribedProcedure() const;

    // Commands.
    void OnConnect();
    void OnDisconnect();
    void OnRefresh();
    void OnExecuteProcedure();
    // Execute Procedure after the trial values dialog, which offers the
    // values last given for this data source and procedure and remembers
    // the ones given.
    void OnExecuteWithValues();
    void OnGenerateClass();
    void OnOptions();
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    void OnAppAbout();
    // Stops the work on the connection (View > Cancel, Esc).
    void OnCancelWork();

    // Runs job on the worker thread that owns the connection meanwhile, and
    // returns once it has ended; the window stays responsive. The commands
    // that use the connection are disabled meanwhile. Work that lasts
    // longer than a moment shows label in the first status pane, followed
    // by the rows fetched so far when countRows. After a cancel the pane
    // says "Cancelled".
    CatalogWorker::Outcome RunWork(const std::string& label, bool countRows,
                                   const CatalogWorker::Job& job);
    bool IsWorking() const { return m_pWorker->IsRunning() || m_pLogin; }
    QLabel* MessagePane() const { return m_pMessagePane; }

    // Re-evaluates every enabling rule and the procedure pane.
    void UpdateCommandUI();
    void OnUpdateProcedurePane();

    QAction* Action(int id) const;
    FittedLabel* ProcedurePane() const { return m_pProcedurePane; }
    QSplitter* MainSplitter() const { return m_wndSplitterMain; }
    QSplitter* TopSplitter() const { return m_wndSplitterTop; }
    QToolBar* ToolBar() const { return m_wndToolBar; }
    CVexoDoc& GetDocument() const { return m_document; }
    ISettingsStore& Settings() const { return m_services.settings; }
    IUserInteraction& User() const { return m_services.user; }

    QSplitter* m_wndSplitterMain = nullptr;
    QSplitter* m_wndSplitterTop = nullptr;
    bool m_bRefreshing = false;
    std::string m_strDBMSName;
    const std::string m_strSqlServer;
    const std::string m_strMsSqlServer;
    const std::string m_strSqlAnywhere;
    const std::string m_strAdaptiveServerAnywhere;
    bool m_bPanesCreated = false;
    QStatusBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;

protected:
    // The window as Disconnect leaves it: the title, both lists emptied.
    void ShowDisconnected();
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnCreate();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateAccelerators();
    void OnCreateClient();
    void ApplyProportions(int width, int height);
    void ApplyOuterProportions();
    // Whether the window has the size its show state asks for.
    bool RestoredSizeInEffect() const;
    // The column widths of the initial update, when still due and the
    // restored size is in effect (or force).
    void CompleteInitialUpdate(bool force);
    void SetProcedurePaneText(const std::string& text);
    void RunAfterFirstPaint();
    // What the commands on the described procedure need besides it: no work
    // running, and for the two that execute, a server kind that offers it.
    bool CanGenerateClass() const;
    bool CanExecute() const;
    // After a trial execution: a trial whose rollback failed closed the
    // connection (its message said so), and the window is left
    // disconnected; else the commands follow the new description.
    void AfterTrial();
    bool OnClose();
    void ShowWorkProgress();
    // A menu of the menu bar opened or closed: the panes right of the
    // message are hidden while one is open.
    void OnMenuOpened(bool opened);
    // Input that would start more work while work runs: Esc cancels, clicks
    // and keys on the procedure list go nowhere.
    bool FilterInputWhileWorking(QObject* watched, QEvent* event);
    // The login of Connect on its own thread, the window responsive and
    // Esc or View > Cancel giving it up; true when connected.
    bool Login(ConnectionChoice& choice);
    QAction* AddCommand(int id, const char* menuText, const char* prompt,
                        void (CMainFrame::*handler)());

    CVexoDoc& m_document;
    FrameServices m_services;
    // What the panes read of this frame; made before them.
    std::unique_ptr<LinkedPanes> m_pSession;
    std::map<int, QAction*> m_actions;
    CVexoListView* m_pProcedureList = nullptr;
    CReadMeEdit* m_pReadMe = nullptr;
    CVexoResultSetView* m_pResultSet = nullptr;
    QLabel* m_pMessagePane = nullptr;
    FittedLabel* m_pProcedurePane = nullptr;
    std::vector<QWidget*> m_statusPanes; // the procedure pane and the indicators
    int m_nOpenMenus = 0;
    bool m_bUpdatingCommandUI = false;
    bool m_bInitialColumnsDue = false;
    bool m_bExposed = false;
    std::vector<std::function<void()>> m_afterFirstPaint;
    CatalogWorker* m_pWorker = nullptr;
    ConnectionLogin* m_pLogin = nullptr; // while Connect logs in
    // The driver's name and versions, read when the connection was made,
    // for the About box (which may open while work runs); empty while
    // disconnected.
    std::string m_strDriverInfo;
    QTimer m_progressTimer;
    QElapsedTimer m_workClock;
    std::string m_strWorkLabel;
    bool m_bCountRows = false;
};
