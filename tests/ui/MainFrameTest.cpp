// The main frame without a connection: menus, toolbar, accelerators, the
// enabling rules while disconnected, the status bar and the splitter
// proportions.

#include "CMainFrame.h"
#include "CReadMeEdit.h"
#include "CVexoApp.h"
#include "CVexoListView.h"
#include "CVexoResultSetView.h"
#include "LockIndicators.h"
#include "ProcedureColumnTable.h"
#include "TextFitting.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using Ids = std::vector<int>;
// Stands for a separator in the expected lists, so command ids have to be non-zero to be told
// apart from it.
constexpr int kSeparator = 0;

// The id is read back from the action's object name, which has to hold it as decimal text.
int IdOf(const QAction* action)
{
    return action->isSeparator() ? kSeparator : action->objectName().toInt();
}

// Keeps the order and the separators, so comparing two lists checks the grouping as well as the
// commands.
Ids IdsOf(const QList<QAction*>& actions)
{
    Ids ids;
    for (const QAction* action : actions)
        ids.push_back(IdOf(action));
    return ids;
}

// Compares each popup with the expected titles and ids by position, then the texts of each command
// through its id. A moved item fails the first part, a reworded one the second.
TEST(MainFrameLayout, MenuHoldsFourPopupsWithTheirItemsInOrder)
{
    WindowFixture w;
    const QList<QAction*> popups = w.frame->menuBar()->actions();
    // Stops the test here on a wrong count, since the loop below indexes popups 0 to 3.
    ASSERT_EQ(popups.size(), 4);
    const char* titles[] = {"&File", "&View", "&Tools", "&Help"};
    const Ids items[] = {{CMainFrame::ID_CONNECT, CMainFrame::ID_DISCONNECT, kSeparator,
                          CMainFrame::ID_EXECUTE_PROCEDURE, CMainFrame::ID_EXECUTE_WITH_VALUES,
                          CMainFrame::ID_GENERATE_CLASS, kSeparator, CMainFrame::ID_FILE_PRINT,
                          CMainFrame::ID_FILE_PRINT_PREVIEW, CMainFrame::ID_FILE_PRINT_SETUP,
                          kSeparator, CMainFrame::ID_APP_EXIT},
                         {CMainFrame::ID_VIEW_TOOLBAR, CMainFrame::ID_VIEW_STATUS_BAR, kSeparator,
                          CMainFrame::ID_REFRESH, CMainFrame::ID_VIEW_CANCEL},
                         {CMainFrame::ID_OPTIONS},
                         {CMainFrame::ID_APP_ABOUT}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(popups[i]->text(), QString::fromLatin1(titles[i]));
        EXPECT_EQ(IdsOf(popups[i]->menu()->actions()), items[i]) << titles[i];
    }
    // The prompt is the status-bar text before "\n", the tooltip the text after it.
    const struct {
        int id;
        const char* menuText;
        // Both texts in one string, split by the newline. For ID_APP_EXIT, "Quit the application"
        // is the status tip and "Exit" the tooltip.
        const char* promptAndTooltip;
    } commands[] = {
        {CMainFrame::ID_CONNECT, "&Connect...\tCtrl+T", "Establish a connection\nConnect (Ctrl+T)"},
        {CMainFrame::ID_DISCONNECT, "&Disconnect\tCtrl+Shift+T",
         "Disconnect the current connection\nDisconnect (Ctrl+Shift+T)"},
        {CMainFrame::ID_EXECUTE_PROCEDURE, "&Execute Procedure\tAlt+X",
         "Execute the currently selected procedure\nExecute Procedure (Alt+X)"},
        {CMainFrame::ID_EXECUTE_WITH_VALUES, "Execute With &Values...",
         "Execute the currently selected procedure with values for its parameters\n"
         "Execute With Values"},
        {CMainFrame::ID_GENERATE_CLASS, "&Generate Class...\tAlt+Z",
         "Generate class files for the currently selected procedure\nGenerate Class (Alt+Z)"},
        {CMainFrame::ID_FILE_PRINT, "&Print...\tCtrl+P", "Print Readme\nPrint Readme"},
        {CMainFrame::ID_FILE_PRINT_PREVIEW, "Print Pre&view", "Display full pages\nPrint Preview"},
        {CMainFrame::ID_FILE_PRINT_SETUP, "P&rint Setup...",
         "Change the printer and printing options\nPrint Setup"},
        {CMainFrame::ID_APP_EXIT, "E&xit", "Quit the application\nExit"},
        {CMainFrame::ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar"},
        {CMainFrame::ID_VIEW_STATUS_BAR, "&Status Bar",
         "Show or hide the status bar\nToggle StatusBar"},
        {CMainFrame::ID_REFRESH, "&Refresh", "Refresh procedures list view\nRefresh"},
        {CMainFrame::ID_OPTIONS, "&Options...", "Set recordset options\nOptions"},
        {CMainFrame::ID_APP_ABOUT, "&About Quorvane...",
         "Display program information, version number and copyright\nAbout"}};
    for (const auto& c : commands) {
        const QAction* action = w.frame->Action(c.id);
        EXPECT_EQ(action->text(), QString::fromLatin1(c.menuText)) << c.id;
        // Joins the two texts again the way the table writes them, so one comparison covers both.
        EXPECT_EQ(action->statusTip() + QLatin1Char('\n') + action->toolTip(),
                  QString::fromLatin1(c.promptAndTooltip))
            << c.id;
        // The keys in the menu texts are only text after a tab. The working keys are QShortcut
        // objects, and the same sequence on an action too would be ambiguous to Qt, which then
        // runs neither.
        EXPECT_TRUE(action->shortcut().isEmpty()) << "keys are the accelerators'";
    }
}

TEST(MainFrameLayout, ToolbarAndAcceleratorTable)
{
    WindowFixture w;
    EXPECT_EQ(IdsOf(w.frame->ToolBar()->actions()),
              (Ids{CMainFrame::ID_CONNECT, CMainFrame::ID_DISCONNECT, kSeparator,
                   CMainFrame::ID_EXECUTE_PROCEDURE, CMainFrame::ID_GENERATE_CLASS, kSeparator,
                   CMainFrame::ID_FILE_PRINT, kSeparator, CMainFrame::ID_REFRESH, kSeparator,
                   CMainFrame::ID_APP_ABOUT}));
    // Each command on the toolbar needs an icon; separators have none and are skipped.
    for (QAction* action : w.frame->ToolBar()->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << IdOf(action);
        }
    }

    std::vector<std::string> keys;
    // The search goes through all descendants, so a shortcut added to a child widget of the frame
    // also shows up here and has to be listed.
    for (const QShortcut* shortcut : w.frame->findChildren<QShortcut*>())
        keys.push_back(shortcut->key().toString().toStdString());
    // Sorting makes the check independent of creation order. The expected list has to be in
    // character order too: "Ctrl+Shift+T" stands before "Ctrl+T" because S sorts before T.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"Alt+A", "Alt+X", "Ctrl+P", "Ctrl+Shift+T", "Ctrl+T",
                                              "F1"}));
}

// Splits the commands into those that need a connection and those that work without one. A new
// command belongs in one of the two lists.
TEST(MainFrameLayout, DisconnectedRulesAndTheInitialStatusPane)
{
    WindowFixture w;
    EXPECT_EQ(w.frame->windowTitle(), QStringLiteral("Quorvane"));
    EXPECT_TRUE(w.Enabled(CMainFrame::ID_CONNECT));
    for (int id : {CMainFrame::ID_DISCONNECT, CMainFrame::ID_REFRESH, CMainFrame::ID_OPTIONS,
                   CMainFrame::ID_EXECUTE_PROCEDURE, CMainFrame::ID_EXECUTE_WITH_VALUES,
                   CMainFrame::ID_GENERATE_CLASS, CMainFrame::ID_VIEW_CANCEL})
        EXPECT_FALSE(w.Enabled(id)) << id;
    for (int id :
         {CMainFrame::ID_FILE_PRINT, CMainFrame::ID_FILE_PRINT_PREVIEW,
          CMainFrame::ID_FILE_PRINT_SETUP, CMainFrame::ID_APP_EXIT, CMainFrame::ID_VIEW_TOOLBAR,
          CMainFrame::ID_VIEW_STATUS_BAR, CMainFrame::ID_APP_ABOUT})
        EXPECT_TRUE(w.Enabled(id)) << id;

    const QLabel* pane = w.frame->ProcedurePane();
    EXPECT_EQ(pane->text(), QString::fromLatin1(kInitialStatusText));
    // QLabel's default format guesses from the content, so a name that looks like markup would be
    // rendered instead of shown as written.
    EXPECT_EQ(pane->textFormat(), Qt::PlainText) << "it shows names from the driver";
    // The pane is exactly as wide as its text, with no padding.
    EXPECT_EQ(pane->width(), pane->fontMetrics().horizontalAdvance(pane->text()));
    const auto* ready = w.frame->statusBar()->findChild<QLabel*>(QStringLiteral("messagePane"));
    // Ends the test when the label is missing, as the next line dereferences it.
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->text(), QStringLiteral("Ready"));
    for (const char* indicator : {"CAP", "NUM", "SCRL"})
        EXPECT_TRUE(w.frame->statusBar()->findChild<QLabel*>(QString::fromLatin1(indicator)));
}

// Paints of the main window, counted as they happen.
struct PaintCounter : QObject {
    // Installed on the application, this sees the events of every widget. It counts paints whose
    // top-level window is a CMainFrame, child widgets included, so a dialog's own paints don't
    // count. Returning false lets each event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && qobject_cast<CMainFrame*>(widget->window()))
            ++paints;
        return false;
    }
    int paints = 0;
};

TEST(MainFrameStart, TheWindowIsPaintedBeforeTheConnectionDialogIsBuilt)
{
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    WindowFixture w; // its scripted services; the application starts its own frame
    // -1 means that no connection dialog has come up yet; 0 would mean one came up before any
    // paint.
    int paintsBeforeDialog = -1;
    // Notes the paint count at the moment the connection dialog is run, then turns down every
    // dialog, which is why the document is still unconnected at the end.
    w.dialogs.answer = [&](QDialog& dialog) {
        if (qobject_cast<CConnectionDlg*>(&dialog))
            paintsBeforeDialog = counter.paints;
        return int(QDialog::Rejected);
    };
    // Drops the paints counted while the fixture was set up.
    counter.paints = 0;
    CVexoApp app;
    ASSERT_TRUE(
        app.InitInstance(FrameServices{w.settings, w.user, w.prompt, w.dialogs, w.folderBrowser}));
    EXPECT_EQ(paintsBeforeDialog, -1) << "start-up returns before the dialog";
    // Runs the event loop until the dialog has been answered; the wait fails if it never comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paintsBeforeDialog != -1; }));
    EXPECT_GT(paintsBeforeDialog, 0);
    EXPECT_FALSE(app.GetDocument()->IsConnected());
    app.ExitInstance();
    qApp->removeEventFilter(&counter);
}

// Checks the order paint, then headers and read-me, then dialog, by taking snapshots inside the
// callbacks. Looking only after the wait would show that all of it happened, not in which order.
TEST(MainFrameStart, HeadersAndReadmeComeAfterTheFirstPaintAndBeforeTheConnectionDialog)
{
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    WindowFixture w;
    CVexoApp app;
    ASSERT_TRUE(
        app.InitInstance(FrameServices{w.settings, w.user, w.prompt, w.dialogs, w.folderBrowser}));
    const CMainFrame& frame = *app.GetMainWnd();
    const QHeaderView* headers[] = {frame.GetProcedureListView()->header(),
                                    frame.GetResultSetView()->header()};
    CReadMeEdit* readme = frame.GetReadMeView();
    int paintsBeforeReadme = -1;
    // Stores the paint count each time the text changes. It stays -1 if the text never does, and 0
    // would mean the text came before the first paint.
    QObject::connect(readme, &QPlainTextEdit::textChanged,
                     [&] { paintsBeforeReadme = counter.paints; });
    counter.paints = 0;
    QString readmeAtDialog;
    bool headersAtDialog = false;
    w.dialogs.answer = [&](QDialog& dialog) {
        if (qobject_cast<CConnectionDlg*>(&dialog)) {
            readmeAtDialog = readme->toPlainText();
            headersAtDialog = headers[0]->isVisible() && headers[1]->isVisible();
        }
        return int(QDialog::Rejected);
    };
    // isHidden() tells that the headers themselves are hidden, while isVisible(), used at the
    // dialog, also needs their parents to be on screen.
    EXPECT_TRUE(headers[0]->isHidden() && headers[1]->isHidden());
    EXPECT_TRUE(readme->toPlainText().isEmpty()) << "start-up returns before the read-me is read";
    // The text is copied only when the dialog runs, so a dialog that opened with the read-me still
    // empty would make this wait time out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !readmeAtDialog.isEmpty(); }));
    EXPECT_GT(paintsBeforeReadme, 0);
    EXPECT_TRUE(headersAtDialog);
    // No Readme.txt in the tests' working folder.
    EXPECT_EQ(readmeAtDialog, QString::fromLatin1(CReadMeEdit::kNotFoundText));
    app.ExitInstance();
    qApp->removeEventFilter(&counter);
}

TEST(MainFrameStart, WorkHandedOverBeforeTheFirstExposeRunsRightAfterIt)
{
    WindowFixture w; // the panes' headers and the read-me wait for the first paint
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.frame.get()));
    // A single pass over the pending events, not a timed wait: the work has to be due already.
    QApplication::processEvents();
    // Not from the fallback a second after the start, for platforms that
    // never expose the window.
    EXPECT_TRUE(w.frame->GetResultSetView()->header()->isVisible());
    EXPECT_FALSE(w.frame->GetReadMeView()->toPlainText().isEmpty());
}

TEST(MainFrameStart, WorkForAfterTheFirstPaintOfAPaintedWindowRunsFromTheEventLoop)
{
    WindowFixture w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.frame.get()));
    // Gets the first paint and the work waiting for it out of the way, so that the call below
    // meets a window already painted.
    QApplication::processEvents();
    bool ran = false;
    w.frame->AfterFirstPaint([&] { ran = true; });
    // The callback must not run inside AfterFirstPaint itself, even with nothing left to wait for;
    // callers can rely on it coming later.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }));
}

TEST(MainFrameLayout, AboutAndOptionsRunTheirDialogsOnlyWhenEnabled)
{
    WindowFixture w;
    // Triggering a disabled QAction does nothing, so no dialog is recorded.
    w.frame->Action(CMainFrame::ID_OPTIONS)->trigger(); // disabled while disconnected
    EXPECT_TRUE(w.dialogs.shown.empty());
    w.frame->Action(CMainFrame::ID_APP_ABOUT)->trigger();
    // Compares the whole list, so this also proves that the options dialog stayed out of it.
    EXPECT_EQ(w.dialogs.shown, std::vector<std::string>{"CAboutBox"});
}

// An enabled label means the lock is on. Each Update replaces the whole state: the second mask
// lacks the Lock bit, so caps goes off as num comes on.
TEST(MainFrameLayout, LockPanesFollowTheNativeModifiers)
{
    QLabel caps, num, scroll;
    LockIndicators locks(&caps, &num, &scroll, nullptr);
    locks.Update(1u << 1); // X11 Lock
    EXPECT_TRUE(caps.isEnabled());
    EXPECT_FALSE(num.isEnabled());
    locks.Update(1u << 4); // X11 Mod2
    EXPECT_FALSE(caps.isEnabled());
    EXPECT_TRUE(num.isEnabled());
    EXPECT_FALSE(scroll.isEnabled());
}

TEST(MainFrameLayout, AKeyReleaseReadsTheLockStateTheDisplayHasNow)
{
    // An X11 key event carries the state before the key: the release of a
    // Caps Lock that switched the lock off still says Lock.
    QLabel caps, num, scroll;
    std::optional<quint32> display = 0u;
    // The query captures display by reference, so assigning to display below changes what the next
    // key release reads.
    LockIndicators locks(&caps, &num, &scroll, nullptr, [&] { return display; });
    const auto send = [&](QEvent::Type type, quint32 nativeModifiers) {
        // The Qt modifiers stay empty; the lock bits travel only in the native mask, the last
        // argument.
        QKeyEvent key(type, Qt::Key_CapsLock, Qt::NoModifier, 66, 0xffe5, nativeModifiers);
        QApplication::sendEvent(&caps, &key);
    };
    // The display says 0 here and the event says Lock. Caps coming on shows that a press goes by
    // the event.
    send(QEvent::KeyPress, 1u << 1);
    EXPECT_TRUE(caps.isEnabled()) << "the press tells the lock as it was";
    send(QEvent::KeyRelease, 1u << 1);
    EXPECT_FALSE(caps.isEnabled()) << "the release asks the display: off";
    // Now the reverse: the display has both bits and the event none, so the labels can only be lit
    // by the display's answer.
    display = (1u << 1) | (1u << 4);
    send(QEvent::KeyRelease, 0);
    EXPECT_TRUE(caps.isEnabled());
    EXPECT_TRUE(num.isEnabled());
    // A display that cannot tell leaves the event's state.
    display = std::nullopt;
    send(QEvent::KeyRelease, 0);
    EXPECT_FALSE(caps.isEnabled());
}

TEST(MainFrameLayout, BarsToggleWithCheckMarksAndAreShownAtEveryStart)
{
    WindowFixture w;
    QAction* toolbar = w.frame->Action(CMainFrame::ID_VIEW_TOOLBAR);
    QAction* statusBar = w.frame->Action(CMainFrame::ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(toolbar->isChecked());
    EXPECT_TRUE(statusBar->isChecked());
    toolbar->trigger();
    statusBar->trigger();
    EXPECT_FALSE(w.frame->ToolBar()->isVisible());
    EXPECT_FALSE(w.frame->statusBar()->isVisible());
    EXPECT_FALSE(toolbar->isChecked());
    // The first frame closes with both bars hidden, and the next one must not take that over.
    w.frame->close();

    WindowFixture next;
    EXPECT_TRUE(next.frame->ToolBar()->isVisible());
    EXPECT_TRUE(next.frame->statusBar()->isVisible());
}

TEST(MainFrameLayout, EveryResizePutsTheSplittersBackToTheirProportions)
{
    WindowFixture w;
    w.frame->resize(900, 720);
    QSplitter* main = w.frame->MainSplitter();
    QSplitter* top = w.frame->TopSplitter();
    const auto expectProportions = [&] {
        const QRect outer = w.frame->frameGeometry();
        // Measured on the outer frame, window decoration included. With an outer size of 900 by
        // 720 the upper part gets 4 * 720 / 9 = 320 and the left one 450. Multiplying first
        // matters: at 700, 4 * 700 / 9 is 311, but 4 * (700 / 9) only 308.
        EXPECT_EQ(main->sizes().at(0), 4 * outer.height() / 9);
        EXPECT_EQ(top->sizes().at(0), outer.width() / 2);
    };
    expectProportions();
    // The two sizes and the handle add up to the full height, so the splitter has no reason to
    // rescale them.
    main->setSizes({150, main->height() - main->handleWidth() - 150});
    top->setSizes({200, top->width() - top->handleWidth() - 200});
    // Without a real move away from the proportions, the check after the resize would prove
    // nothing.
    ASSERT_EQ(top->sizes().at(0), 200) << "dragged";
    w.frame->resize(1000, 700);
    expectProportions();
    // One pixel is enough to count as a resize.
    w.frame->resize(1000, 701);
    expectProportions();
}

TEST(MainFrameLayout, AnOpenMenuShowsItsPromptInTheWholeStatusBar)
{
    WindowFixture w;
    QStatusBar* bar = w.frame->statusBar();
    std::vector<QWidget*> panes{w.frame->ProcedurePane()};
    for (const char* name : {"CAP", "NUM", "SCRL"})
        panes.push_back(bar->findChild<QLabel*>(QString::fromLatin1(name)));
    QMenu* file = w.frame->menuBar()->actions().at(0)->menu();
    // A long prompt of an item that is always enabled.
    QAction* setup = w.frame->Action(CMainFrame::ID_FILE_PRINT_SETUP);
    const QString prompt = setup->statusTip();
    for (const int width : {700, 460}) {
        w.frame->resize(width, 500);
        QApplication::processEvents();
        // Opens the File popup as a user would, and highlighting an item in it then sends that
        // item's status tip to the bar.
        w.frame->menuBar()->setActiveAction(w.frame->menuBar()->actions().at(0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); })) << width;
        file->setActiveAction(setup);
        EXPECT_EQ(bar->currentMessage(), prompt) << width;
        // While the prompt shows, the procedure pane and the indicators all have to give up their
        // space.
        for (const QWidget* pane : panes)
            EXPECT_FALSE(pane->isVisible()) << width << " " << pane->objectName().toStdString();
        // The prompt has to fit uncut with 20 pixels to spare, even at 460.
        EXPECT_LT(bar->fontMetrics().horizontalAdvance(prompt), bar->width() - 20) << width;
        file->hide();
        // Lets the closing of the menu take effect before the panes are expected back.
        QApplication::processEvents();
        for (const QWidget* pane : panes)
            EXPECT_TRUE(pane->isVisible()) << width << " " << pane->objectName().toStdString();
    }
}

TEST(MainFrameLayout, NarrowStatusBarCutsTheProcedurePaneAndKeepsTheIndicators)
{
    WindowFixture w;
    FittedLabel* pane = w.frame->ProcedurePane();
    QStatusBar* bar = w.frame->statusBar();
    const QString full = pane->text();
    const QFontMetrics fm(pane->font());
    std::vector<QLabel*> indicators;
    for (const char* name : {"CAP", "NUM", "SCRL"})
        indicators.push_back(bar->findChild<QLabel*>(QString::fromLatin1(name)));
    const auto widthOf = [&](const QLabel* label) {
        // An indicator is as wide as its text plus 8 pixels, whatever the window width.
        return label->fontMetrics().horizontalAdvance(label->text()) + 8;
    };
    // The narrow width has to come last, as the checks after the loop look at the cut pane.
    for (const int width : {1100, 400}) {
        w.frame->resize(width, 500);
        QApplication::processEvents();
        // text() keeps the full string at both widths; only ShownText() is shortened.
        EXPECT_EQ(pane->text(), full) << width;
        EXPECT_LE(pane->geometry().right(), indicators.front()->geometry().left()) << width;
        for (const QLabel* indicator : indicators)
            EXPECT_EQ(indicator->width(), widthOf(indicator)) << width;
        EXPECT_LE(indicators.back()->geometry().right(), bar->width()) << width;
        EXPECT_EQ(pane->ShownText(), textfit::FitTextToWidth(fm, full, pane->width(), 0));
    }
    EXPECT_LT(pane->width(), fm.horizontalAdvance(full)) << "the 400 px window cuts the pane";
    const QString shown = pane->ShownText();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("...")));
    // The cut text is what is painted: the pane looks the same as when it
    // holds only that text (grabbed before the layout sees the new text).
    const QImage painted = pane->grab().toImage();
    pane->setText(shown);
    EXPECT_EQ(pane->grab().toImage(), painted);
    // Puts the full text back, so that widening the window shows the pane growing again to its
    // exact text width with nothing cut.
    pane->setText(full);
    w.frame->resize(1100, 500);
    QApplication::processEvents();
    EXPECT_EQ(pane->width(), fm.horizontalAdvance(full));
    EXPECT_EQ(pane->ShownText(), full);
}

} // namespace
