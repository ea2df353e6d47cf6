// Pictures of the main window connected to a data source of the test bed,
// with a procedure selected and executed, and of the connection and
// Generate Class dialogs. Run under Xvfb by scripts/screenshot-main.sh.
//   window_screenshot OUTPUT_FOLDER [DSN [PROCEDURE]]

#include "CGenerateClassDlg.h"
#include "CVexoListView.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <string>

namespace {

bool Save(QWidget& widget, const std::string& path)
{
    QApplication::processEvents();
    QTest::qWait(200);
    const bool saved = widget.grab().save(QString::fromStdString(path));
    std::printf("%s %s\n", saved ? "wrote" : "could not write", path.c_str());
    return saved;
}

// The whole screen, so the window manager's frame shows too.
bool SaveScreen(const std::string& path)
{
    QApplication::processEvents();
    QTest::qWait(300);
    const bool saved =
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(path));
    std::printf("%s %s\n", saved ? "wrote" : "could not write", path.c_str());
    return saved;
}

void Select(CVexoListView& list, const std::string& procedure)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row) == procedure)
            list.SetItemSelectedFocused(row);
}

// A start as the program makes it, from a stored placement, connected to dsn.
bool Restart(WindowFixture& w, const char* windowPos, const std::string& dsn)
{
    w.Restart(windowPos);
    w.ConnectTo(dsn);
    return w.document.IsConnected();
}

// The maximized restart (column widths), a 420 px wide window (status bar)
// and the focused row of a procedure with an underscore, enlarged.
int ShootSizes(const std::string& out, const std::string& dsn, const std::string& procedure)
{
    bool ok = true;
    {
        WindowFixture w;
        if (!Restart(w, "2,3,-1,-1,-1,-1,60,60,900,700", dsn))
            return 1;
        ok = SaveScreen(out + "/maximized-restart.png") && ok;
    }
    WindowFixture w;
    if (!Restart(w, "0,1,-1,-1,-1,-1,80,80,500,600", dsn))
        return 1;
    CVexoListView& list = *w.frame->GetProcedureListView();
    Select(list, procedure);
    list.setFocus();
    ok = SaveScreen(out + "/window-420-wide.png") && ok;

    const QRect rect = list.visualRect(list.currentIndex()).adjusted(0, -4, 0, 4);
    QApplication::processEvents();
    QTest::qWait(200);
    const QImage shot = list.viewport()->grab(rect).toImage();
    const std::string path = out + "/focused-row.png";
    const bool saved = shot.scaled(shot.size() * 4).save(QString::fromStdString(path));
    std::printf("%s %s\n", saved ? "wrote" : "could not write", path.c_str());
    return ok && saved ? 0 : 1;
}

int Shoot(const std::string& out, const std::string& dsn, const std::string& procedure)
{
    WindowFixture w;
    w.frame->resize(1100, 780);
    w.frame->InitialUpdateFrame(); // column widths for this size
    bool ok = true;
    // The connection dialog as the user first sees it, then connected.
    w.dialogs.answer = [&](QDialog& dialog) {
        auto* connection = qobject_cast<CConnectionDlg*>(&dialog);
        if (!connection)
            return int(QDialog::Rejected);
        connection->SelectDataSource(dsn);
        dialog.show();
        ok = Save(dialog, out + "/connection-dialog.png") && ok;
        connection->accept();
        return dialog.result();
    };
    w.frame->OnConnect();
    for (const ShownMessage& message : w.user.messages)
        std::fprintf(stderr, "message: %s\n", message.text.c_str());
    if (!w.document.IsConnected())
        return 1;

    CVexoListView& list = *w.frame->GetProcedureListView();
    Select(list, procedure);
    w.frame->OnExecuteProcedure();
    list.setFocus();
    ok = Save(*w.frame, out + "/main-window.png") && ok;

    // The File menu, to see its texts and keys.
    QMenu* file = w.frame->menuBar()->actions().front()->menu();
    file->popup(w.frame->mapToGlobal(QPoint(0, w.frame->menuBar()->height())));
    ok = Save(*file, out + "/file-menu.png") && ok;
    file->hide();

    w.dialogs.answer = [&](QDialog& dialog) {
        dialog.show();
        ok = Save(dialog, out + "/generate-class.png") && ok;
        return int(QDialog::Rejected);
    };
    w.frame->OnGenerateClass();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [DSN [PROCEDURE]]\n", argv[0]);
        return 2;
    }
    const std::string dsn = argc > 2 ? argv[2] : "QuorvaneSqlServer";
    const std::string procedure = argc > 3 ? argv[3] : "sp_orders";
    const int shot = Shoot(argv[1], dsn, procedure);
    return ShootSizes(argv[1], dsn, procedure) == 0 ? shot : 1;
}
