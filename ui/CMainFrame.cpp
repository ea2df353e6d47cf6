#include "CMainFrame.h"

#include "CReadMeEdit.h"
#include "CVexoDoc.h"
#include "CVexoListView.h"
#include "CVexoResultSetView.h"
#include "FittedLabel.h"
#include "LinkedPanes.h"
#include "LockIndicators.h"
#include "ProcedureColumnModel.h"
#include "ProcedureListModel.h"
#include "QtUserInteraction.h"
#include "ServerIdentity.h"
#include "ToolbarIcons.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <utility>
#include <vector>

namespace {
// How long the initial update waits for a maximized size to arrive.
constexpr int kRestoredSizeWait = 1000;
// How often the progress of work on the connection is redrawn.
constexpr int kProgressInterval = 50;

// The status-bar text before "\n", the tooltip after it.
void SetPrompt(QAction* action, const char* prompt)
{
    const QString text = QString::fromLatin1(prompt);
    // The Connect prompt gives the status tip "Establish a connection" and the tooltip "Connect
    // (Ctrl+T)". Without a line break indexOf returns -1, and left(-1) and mid(0) both give the
    // whole text.
    const qsizetype split = text.indexOf(QLatin1Char('\n'));
    action->setStatusTip(text.left(split));
    action->setToolTip(text.mid(split + 1));
}

// In a list of commands: a separator between two groups.
constexpr int kSeparator = 0;

// Adds the commands ids, in order, to bar (a menu or the toolbar).
template <class Bar>
void AddCommands(Bar& bar, const CMainFrame& frame, const std::vector<int>& ids)
{
    for (int id : ids) {
        if (id == kSeparator)
            bar.addSeparator();
        else
            bar.addAction(frame.Action(id));
    }
}

QLabel* MakeIndicator(QStatusBar* bar, const char* text)
{
    auto* label = new QLabel(QString::fromLatin1(text), bar);
    label->setObjectName(QString::fromLatin1(text));
    label->setAlignment(Qt::AlignCenter);
    // An indicator keeps its size however narrow the window gets.
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(label->text()) + 8);
    label->setEnabled(false); // grayed until a key tells the lock is on
    return label;
}

// The panes' view of the frame: its state, read when asked, its work, and
// the other pane.
class MainFrameSession final : public LinkedPanes {
public:
    explicit MainFrameSession(CMainFrame& frame) : m_frame(frame) {}
    const std::string& DbmsName() const override { return m_frame.m_strDBMSName; }
    bool IsRefreshing() const override { return m_frame.m_bRefreshing; }
    CVexoListView* ProcedureList() const override { return m_frame.GetProcedureListView(); }
    CVexoResultSetView* ResultSet() const override { return m_frame.GetResultSetView(); }
    bool IsWorking() const override { return m_frame.IsWorking(); }
    CatalogWorker::Outcome RunWork(const std::string& label, bool countRows,
                                   const CatalogWorker::Job& job) const override
    {
        return m_frame.RunWork(label, countRows, job);
    }

private:
    CMainFrame& m_frame;
};
} // namespace

CMainFrame::CMainFrame(CVexoDoc& document, const FrameServices& services, QWidget* parent)
    : QMainWindow(parent), m_strSqlServer(kSqlServer), m_strMsSqlServer(kMsSqlServer),
      m_strSqlAnywhere(kSqlAnywhere), m_strAdaptiveServerAnywhere(kAdaptiveServerAnywhere),
      m_document(document), m_services(services),
      m_pSession(std::make_unique<MainFrameSession>(*this))
{
    m_pWorker = new CatalogWorker(m_document.m_database, this);
    m_progressTimer.setInterval(kProgressInterval);
    connect(&m_progressTimer, &QTimer::timeout, this, &CMainFrame::ShowWorkProgress);
    // The caption shows only what Connect and Disconnect set.
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    // The order matters: UpdateCommandUI uses the actions and the status bar from OnCreate and the
    // panes from OnCreateClient, so it can only come last.
    OnCreate();
    OnCreateClient();
    UpdateCommandUI();
}

CMainFrame::~CMainFrame()
{
    // A job works on the document's database and may be filling the tables, so it has to end
    // before anything is taken down.
    m_pWorker->CancelAndWait();
    // The panes go before the document; they stop listening to it first.
    if (m_pProcedureList)
        m_pProcedureList->SetDocument(nullptr);
    if (m_pResultSet)
        m_pResultSet->SetDocument(nullptr);
}

void CMainFrame::OnCreate()
{
    // First, since the steps after it look their actions up by id.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateAccelerators();
}

// Text after a tab in menuText is only shown beside the menu item; it binds no key. With a null
// handler the caller connects the action itself. The id serves as the object name and as the key
// in m_actions, so adding the same id twice would replace the entry.
QAction* CMainFrame::AddCommand(int id, const char* menuText, const char* prompt,
                                void (CMainFrame::*handler)())
{
    auto* action = new QAction(QString::fromLatin1(menuText), this);
    action->setObjectName(QString::number(id));
    SetPrompt(action, prompt);
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    m_actions[id] = action;
    return action;
}

void CMainFrame::CreateActions()
{
    AddCommand(ID_CONNECT, "&Connect...\tCtrl+T", "Establish a connection\nConnect (Ctrl+T)",
               &CMainFrame::OnConnect);
    AddCommand(ID_DISCONNECT, "&Disconnect\tCtrl+Shift+T",
               "Disconnect the current connection\nDisconnect (Ctrl+Shift+T)",
               &CMainFrame::OnDisconnect);
    AddCommand(ID_EXECUTE_PROCEDURE, "&Execute Procedure\tAlt+X",
               "Execute the currently selected procedure\nExecute Procedure (Alt+X)",
               &CMainFrame::OnExecuteProcedure);
    AddCommand(ID_EXECUTE_WITH_VALUES, "Execute With &Values...",
               "Execute the currently selected procedure with values for its parameters\n"
               "Execute With Values",
               &CMainFrame::OnExecuteWithValues);
    AddCommand(ID_GENERATE_CLASS, "&Generate Class...\tAlt+Z",
               "Generate class files for the currently selected procedure\nGenerate Class (Alt+Z)",
               &CMainFrame::OnGenerateClass);
    AddCommand(ID_FILE_PRINT, "&Print...\tCtrl+P", "Print Readme\nPrint Readme",
               &CMainFrame::OnFilePrint);
    AddCommand(ID_FILE_PRINT_PREVIEW, "Print Pre&view", "Display full pages\nPrint Preview",
               &CMainFrame::OnFilePrintPreview);
    AddCommand(ID_FILE_PRINT_SETUP, "P&rint Setup...",
               "Change the printer and printing options\nPrint Setup",
               &CMainFrame::OnFilePrintSetup);
    QAction* exit = AddCommand(ID_APP_EXIT, "E&xit", "Quit the application\nExit", nullptr);
    connect(exit, &QAction::triggered, this, &QWidget::close);
    QAction* toolbar = AddCommand(ID_VIEW_TOOLBAR, "&Toolbar",
                                  "Show or hide the toolbar\nToggle ToolBar", nullptr);
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    QAction* statusBar = AddCommand(ID_VIEW_STATUS_BAR, "&Status Bar",
                                    "Show or hide the status bar\nToggle StatusBar", nullptr);
    statusBar->setCheckable(true);
    statusBar->setChecked(true);
    AddCommand(ID_REFRESH, "&Refresh", "Refresh procedures list view\nRefresh",
               &CMainFrame::OnRefresh);
    AddCommand(ID_VIEW_CANCEL, "&Cancel\tEsc", "Stop the work on the connection\nCancel (Esc)",
               &CMainFrame::OnCancelWork);
    AddCommand(ID_OPTIONS, "&Options...", "Set recordset options\nOptions", &CMainFrame::OnOptions);
    AddCommand(ID_APP_ABOUT, "&About Quorvane...",
               "Display program information, version number and copyright\nAbout",
               &CMainFrame::OnAppAbout);

    Action(ID_CONNECT)->setIcon(MakeToolbarIcon(ToolbarImage::Connect));
    Action(ID_DISCONNECT)->setIcon(MakeToolbarIcon(ToolbarImage::Disconnect));
    Action(ID_EXECUTE_PROCEDURE)->setIcon(MakeToolbarIcon(ToolbarImage::ExecuteProcedure));
    Action(ID_GENERATE_CLASS)->setIcon(MakeToolbarIcon(ToolbarImage::GenerateClass));
    Action(ID_FILE_PRINT)->setIcon(MakeToolbarIcon(ToolbarImage::Print));
    Action(ID_REFRESH)->setIcon(MakeToolbarIcon(ToolbarImage::Refresh));
    Action(ID_APP_ABOUT)->setIcon(MakeToolbarIcon(ToolbarImage::About));
}

void CMainFrame::CreateMenus()
{
    const std::pair<const char*, std::vector<int>> menus[] = {
        {"&File",
         {ID_CONNECT, ID_DISCONNECT, kSeparator, ID_EXECUTE_PROCEDURE, ID_EXECUTE_WITH_VALUES,
          ID_GENERATE_CLASS, kSeparator, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP,
          kSeparator, ID_APP_EXIT}},
        {"&View", {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, kSeparator, ID_REFRESH, ID_VIEW_CANCEL}},
        {"&Tools", {ID_OPTIONS}},
        {"&Help", {ID_APP_ABOUT}},
    };
    for (const auto& [title, ids] : menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(title));
        AddCommands(*menu, *this, ids);
        // Icons belong to the toolbar; the menus show texts only. While a
        // menu is open its prompts take the whole status bar.
        for (QAction* action : menu->actions())
            action->setIconVisibleInMenu(false);
        connect(menu, &QMenu::aboutToShow, this, [this] { OnMenuOpened(true); });
        connect(menu, &QMenu::aboutToHide, this, [this] { OnMenuOpened(false); });
    }
}

void CMainFrame::CreateToolBar()
{
    m_wndToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_wndToolBar->setObjectName(QStringLiteral("toolBar"));
    m_wndToolBar->setIconSize(QSize(kToolbarImageWidth, kToolbarImageHeight));
    m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    AddCommands(*m_wndToolBar, *this,
                {ID_CONNECT, ID_DISCONNECT, kSeparator, ID_EXECUTE_PROCEDURE, ID_GENERATE_CLASS,
                 kSeparator, ID_FILE_PRINT, kSeparator, ID_REFRESH, kSeparator, ID_APP_ABOUT});
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);

    QAction* toggle = Action(ID_VIEW_TOOLBAR);
    connect(toggle, &QAction::toggled, m_wndToolBar, &QWidget::setVisible);
    connect(m_wndToolBar, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
}

void CMainFrame::CreateStatusBar()
{
    m_wndStatusBar = statusBar();
    m_wndStatusBar->setObjectName(QStringLiteral("statusBar"));
    m_pMessagePane = new QLabel(QString::fromLatin1(kReadyText), m_wndStatusBar);
    m_pMessagePane->setObjectName(QStringLiteral("messagePane"));
    m_pMessagePane->setMinimumWidth(0);
    m_wndStatusBar->addWidget(m_pMessagePane, 1);
    // As wide as its text while there is room, narrower (its text cut)
    // before it would reach the indicators.
    m_pProcedurePane = new FittedLabel(m_wndStatusBar);
    m_pProcedurePane->setObjectName(QString::number(ID_INDICATOR_PROCEDURE));
    m_pProcedurePane->setTextFormat(Qt::PlainText); // it shows the procedure's name
    m_wndStatusBar->addPermanentWidget(m_pProcedurePane);
    QLabel* caps = MakeIndicator(m_wndStatusBar, "CAP");
    QLabel* num = MakeIndicator(m_wndStatusBar, "NUM");
    QLabel* scroll = MakeIndicator(m_wndStatusBar, "SCRL");
    for (QLabel* indicator : {caps, num, scroll})
        m_wndStatusBar->addPermanentWidget(indicator);
    m_statusPanes = {m_pProcedurePane, caps, num, scroll};
    new LockIndicators(caps, num, scroll, this);

    QAction* toggle = Action(ID_VIEW_STATUS_BAR);
    connect(toggle, &QAction::toggled, m_wndStatusBar, &QWidget::setVisible);
}

void CMainFrame::CreateAccelerators()
{
    // Accelerator table 128: exactly these six keys. A key reaches its
    // command only while the command is enabled.
    const std::pair<QKeySequence, int> table[] = {
        {QKeySequence(Qt::ALT | Qt::Key_A), ID_REFRESH},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::CTRL | Qt::Key_T), ID_CONNECT},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), ID_DISCONNECT},
        {QKeySequence(Qt::Key_F1), ID_APP_ABOUT},
        {QKeySequence(Qt::ALT | Qt::Key_X), ID_EXECUTE_PROCEDURE},
    };
    for (const auto& [keys, id] : table) {
        // The keys are shortcuts of their own and are not set on the actions, so that the command
        // state can be worked out afresh when a key is pressed and a state left from earlier does
        // not decide.
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setObjectName(keys.toString());
        QAction* action = Action(id);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            UpdateCommandUI();
            if (action->isEnabled())
                action->trigger();
        });
    }
}

void CMainFrame::OnCreateClient()
{
    m_wndSplitterMain = new QSplitter(Qt::Vertical, this);
    m_wndSplitterMain->setObjectName(QStringLiteral("splitterMain"));
    m_wndSplitterTop = new QSplitter(Qt::Horizontal, m_wndSplitterMain);
    m_wndSplitterTop->setObjectName(QStringLiteral("splitterTop"));
    m_pProcedureList = new CVexoListView(m_services, *m_pSession, m_wndSplitterTop);
    m_pReadMe = new CReadMeEdit(m_wndSplitterTop);
    m_pResultSet = new CVexoResultSetView(m_services, *m_pSession, m_wndSplitterMain);
    m_wndSplitterTop->addWidget(m_pProcedureList);
    m_wndSplitterTop->addWidget(m_pReadMe);
    m_wndSplitterMain->addWidget(m_wndSplitterTop);
    m_wndSplitterMain->addWidget(m_pResultSet);
    setCentralWidget(m_wndSplitterMain);

    m_pProcedureList->SetDocument(&m_document);
    m_pResultSet->SetDocument(&m_document);

    ProcedureListModel* list = m_pProcedureList->Model();
    connect(list, &QAbstractItemModel::modelReset, this, &CMainFrame::UpdateCommandUI);
    connect(list, &QAbstractItemModel::rowsInserted, this, &CMainFrame::UpdateCommandUI);
    connect(list, &QAbstractItemModel::rowsRemoved, this, &CMainFrame::UpdateCommandUI);
    connect(m_pResultSet, &CVexoResultSetView::summaryChanged, this,
            &CMainFrame::OnUpdateProcedurePane);
    connect(m_pResultSet, &CVexoResultSetView::describedChanged, this,
            &CMainFrame::UpdateCommandUI);
    connect(m_pProcedureList, &CVexoListView::executeProcedureRequested, this,
            &CMainFrame::OnExecuteProcedure);
    connect(m_pProcedureList, &CVexoListView::executeWithValuesRequested, this,
            &CMainFrame::OnExecuteWithValues);
    connect(m_pProcedureList, &CVexoListView::generateClassRequested, this,
            &CMainFrame::OnGenerateClass);

    // The panes' headers come a moment after the first paint: measuring
    // and painting their sections would take much of the first frame's
    // time, while the empty panes need no headers yet.
    for (QHeaderView* header : {m_pProcedureList->header(), m_pResultSet->header()}) {
        header->hide();
        AfterFirstPaint([header] { header->show(); });
    }
    ApplyOuterProportions();
    m_pProcedureList->setFocus(Qt::OtherFocusReason);
    m_bPanesCreated = true;
}

void CMainFrame::ApplyProportions(int width, int height)
{
    // An outer size of 1000 by 900 gives top 4 * 900 / 9 = 400 and left 500. If the main splitter
    // is 850 high and its handle 5, its two sizes become 400 and 445.
    const int top = std::max(0, 4 * height / 9);
    const int left = std::max(0, width / 2);
    const int mainTotal =
        std::max(0, m_wndSplitterMain->height() - m_wndSplitterMain->handleWidth());
    const int topTotal = std::max(0, m_wndSplitterTop->width() - m_wndSplitterTop->handleWidth());
    // The second size is exactly the rest, because QSplitter rescales sizes whose sum does not
    // match its own, and the first would then miss its value. In a window too small for top, the
    // rest is held at 0.
    m_wndSplitterMain->setSizes({top, std::max(0, mainTotal - top)});
    m_wndSplitterTop->setSizes({left, std::max(0, topTotal - left)});
}

// The proportions come from the outer size, frame included.
void CMainFrame::ApplyOuterProportions()
{
    const QRect outer = frameGeometry();
    ApplyProportions(outer.width(), outer.height());
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    // The main window's layout has already given the splitters their new
    // size; the proportions are put back on top of it, whatever the user
    // dragged.
    QMainWindow::resizeEvent(event);
    if (m_bPanesCreated) {
        ApplyOuterProportions();
        CompleteInitialUpdate(false);
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (IsWorking() && FilterInputWhileWorking(watched, event))
        return true;
    // The window manager adds its frame by the time the window is first
    // exposed, often without a resize: the start-up proportions are made
    // again from the same outer size a resize would use.
    if (event->type() == QEvent::Expose && watched == windowHandle() && !m_bExposed &&
        windowHandle()->isExposed()) {
        m_bExposed = true;
        ApplyOuterProportions();
        CompleteInitialUpdate(false);
        // The expose paints the window; what waits for that runs after it.
        if (!m_afterFirstPaint.empty())
            QTimer::singleShot(0, this, [this] { RunAfterFirstPaint(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::RestoreWindowPlacement(unsigned nCmdShow)
{
    std::optional<WindowPlacement> placement = ReadWindowPlacement(m_services.settings);
    if (!placement) {
        ShowCentred(*this);
        if (nCmdShow == kShowMaximized)
            showMaximized();
    } else {
        // kShowNormal keeps the stored state, so a placement saved as maximized is passed on as
        // maximized; any other request replaces it.
        if (nCmdShow != kShowNormal)
            placement->showCmd = nCmdShow;
        ApplyWindowPlacement(*this, *placement);
    }
    // windowHandle() is null before the native window is created, hence the test and the place
    // after both branches. eventFilter needs the filter here for the Expose event, which goes to
    // the QWindow and not to the widget.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this); // once: a filter is installed only once
    repaint();
}

void CMainFrame::AfterFirstPaint(std::function<void()> job)
{
    m_afterFirstPaint.push_back(std::move(job));
    // A platform that never exposes the window does not hold the job back.
    QTimer::singleShot(m_bExposed ? 0 : kRestoredSizeWait, this, [this] { RunAfterFirstPaint(); });
}

void CMainFrame::RunAfterFirstPaint()
{
    // A job may run an event loop (a dialog), in which this runs again.
    std::vector<std::function<void()>> jobs;
    jobs.swap(m_afterFirstPaint);
    for (const std::function<void()>& job : jobs)
        job();
}

// A window that is not maximized passes at once. One flagged maximized but still 800 by 600, equal
// to its normal size, does not; once its size is 1920 by 1050 it does.
bool CMainFrame::RestoredSizeInEffect() const
{
    // Until the window manager has maximized the window, it still has its
    // normal size.
    return !isMaximized() || size() != normalGeometry().size();
}

void CMainFrame::InitialUpdateFrame()
{
    m_bInitialColumnsDue = true;
    CompleteInitialUpdate(false);
    // Without a window manager a maximized window keeps its normal size.
    if (m_bInitialColumnsDue)
        QTimer::singleShot(kRestoredSizeWait, this, [this] { CompleteInitialUpdate(true); });
    // The first frame shows the read-me pane empty; its text (a file of up
    // to 16 MB) follows a moment later.
    if (m_pReadMe)
        AfterFirstPaint([this] { m_pReadMe->LoadReadme(m_services.user); });
}

void CMainFrame::CompleteInitialUpdate(bool force)
{
    if (!m_bInitialColumnsDue || (!force && !RestoredSizeInEffect()))
        return;
    // Cleared first, because the layout and the proportions below can bring a resizeEvent that
    // calls here again, and the panes' OnInitialUpdate must not run twice.
    m_bInitialColumnsDue = false;
    // The column widths come from the panes' sizes: lay the window out and
    // put the proportions in place first.
    if (QLayout* frameLayout = layout())
        frameLayout->activate();
    ApplyOuterProportions();
    if (m_pProcedureList)
        m_pProcedureList->OnInitialUpdate();
    if (m_pResultSet)
        m_pResultSet->OnInitialUpdate();
}

bool CMainFrame::OnClose()
{
    // Nothing is written when no placement can be captured, so the stored one stays.
    if (std::optional<WindowPlacement> placement = CaptureWindowPlacement(*this))
        WriteWindowPlacement(m_services.settings, *placement);
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The placement goes to the settings, which the work may be reading.
    OnCancelWork();
    m_pWorker->CancelAndWait();
    OnClose();
    event->accept();
}

void CMainFrame::OnMenuOpened(bool opened)
{
    m_nOpenMenus = std::max(0, m_nOpenMenus + (opened ? 1 : -1));
    // A status bar shows its prompt left of the visible panes only.
    for (QWidget* pane : m_statusPanes)
        pane->setVisible(m_nOpenMenus == 0);
}

QAction* CMainFrame::Action(int id) const
{
    // An id that was not added by AddCommand gives null, and the callers here use the result
    // without a test.
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

bool CMainFrame::HasDescribedProcedure() const
{
    return m_pProcedureList && m_pResultSet && m_pProcedureList->GetItemCount() > 0 &&
           m_pResultSet->Describes(m_pProcedureList->ListedProcedureName());
}

bool CMainFrame::CanGenerateClass() const
{
    return HasDescribedProcedure() && !IsWorking();
}

bool CMainFrame::CanExecute() const
{
    return OffersExecute(m_strDBMSName) && CanGenerateClass();
}

void CMainFrame::UpdateCommandUI()
{
    if (m_bUpdatingCommandUI)
        return;
    m_bUpdatingCommandUI = true;
    const bool connected = m_document.IsConnected();
    // While work runs, nothing else may use the connection or see the
    // tables half filled.
    const bool working = IsWorking();
    Action(ID_CONNECT)->setEnabled(!connected && !working);
    for (int id : {ID_DISCONNECT, ID_REFRESH, ID_OPTIONS})
        Action(id)->setEnabled(connected && !working);
    if (m_pProcedureList) {
        Action(ID_EXECUTE_PROCEDURE)->setEnabled(CanExecute());
        Action(ID_EXECUTE_WITH_VALUES)->setEnabled(CanExecute());
        Action(ID_GENERATE_CLASS)->setEnabled(CanGenerateClass());
    }
    Action(ID_VIEW_CANCEL)->setEnabled(working);
    Action(ID_VIEW_STATUS_BAR)->setChecked(!m_wndStatusBar->isHidden());
    OnUpdateProcedurePane();
    m_bUpdatingCommandUI = false;
}

void CMainFrame::OnUpdateProcedurePane()
{
    if (!m_pResultSet)
        return;
    ProcedureColumnTable& table = m_pResultSet->Table();
    // An empty procedure list puts the initial text back. The comparison skips the reset once that
    // text is there, so a summaryChanged raised by the reset could not call in here again and
    // again.
    if (m_pProcedureList && m_pProcedureList->GetItemCount() == 0 &&
        table.StatusText() != kInitialStatusText)
        table.SetInitialStatusText();
    SetProcedurePaneText(table.StatusText());
}

void CMainFrame::SetProcedurePaneText(const std::string& text)
{
    const QString pane = QString::fromStdString(text);
    if (m_pProcedurePane->text() == pane)
        return;
    // The limit is the width of the new text, so the pane takes no more room than it needs. It is
    // set before the text, which would otherwise be laid out under the old limit.
    m_pProcedurePane->setMaximumWidth(
        QFontMetrics(m_pProcedurePane->font()).horizontalAdvance(pane));
    m_pProcedurePane->setText(pane);
}
