// Not a test: the window's side of the interrupted-write test. Prepared as
// the program prepares its process, it generates a class through the
// Generate Class dialog into the folder given as its argument, answering
// Yes to replacing. Run under the fsync-holding preload library it stops in
// the middle of that write and waits for the test's signal. The catalog
// worker's thread runs meanwhile, as in the window.
#include "CDatabase.h"
#include "CGenerateClassDlg.h"
#include "CVexoApp.h"
#include "CatalogWorker.h"
#include "ProcedureColumnTable.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    CVexoApp::PrepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CDatabase database;
    CatalogWorker worker(database);

    ProcedureColumnTable table;
    table.GetColumnKindText(kParamInput);
    table.AddRowFromText("@id\tParam_Input\tSQL_INTEGER\tlong\t10\tYes\t", 0);
    InMemorySettingsStore settings;
    ScriptedUser user;
    ScriptedFolderBrowser browser;
    CGenerateClassDlg dialog(GenerateClassContext{table, "Orders", settings, user, browser, ""});
    dialog.show();
    dialog.ClassNameBox()->setText(QStringLiteral("COrders"));
    dialog.ProjectDirBox()->setEditText(QString::fromLocal8Bit(argv[1]));
    dialog.OkButton()->click();
    return user.messages.empty() ? 0 : 1;
}
