// The commands of the main frame: Connect and Disconnect with the server
// check, Refresh, Execute Procedure (with values or without), Generate
// Class, Options, printing and About. Dialogs run through the frame's dialog runner and only return
// their results; the database work is done here, through the database
// layer, and by the panes.

#include "CAboutBox.h"
#include "CConnectionDlg.h"
#include "CGenerateClassDlg.h"
#include "CMainFrame.h"
#include "COptionsSheet.h"
#include "CReadMeEdit.h"
#include "CTrialValuesDlg.h"
#include "CVexoDoc.h"
#include "CVexoListView.h"
#include "CVexoResultSetView.h"
#include "DialogRunner.h"
#include "NonCopyable.h"
#include "Printing.h"
#include "QtUserInteraction.h"
#include "ServerIdentity.h"
#include "Settings.h"
#include "ShowFailures.h"
#include "WaitCursor.h"
#include "Wipe.h"

#include <QApplication>

namespace {
// Clears a flag however the scope is left.
class FlagScope : private NonCopyable {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }

private:
    bool& m_flag;
};

QString WindowTitleFor(const std::string& databaseName)
{
    return QString::fromStdString(databaseName) + QStringLiteral(" - ") +
           QString::fromLatin1(kApplicationTitle);
}
} // namespace

void CMainFrame::OnConnect()
{
    CDatabase& database = m_document.m_database;
    if (database.IsOpen() || IsWorking())
        return; // one connection at a time; the command is disabled meanwhile
    // The dialog is the user's; the wait cursor starts once it is answered.
    std::optional<ConnectionChoice> choice = m_services.connectionPrompt.Ask(this);
    if (!choice)
        return;
    WaitCursor wait;
    if (!Login(*choice)) {
        UpdateCommandUI();
        return;
    }
    database.SetQueryTimeout(0);
    if (!IsSupportedServer()) {
        UpdateCommandUI();
        return;
    }
    m_strDriverInfo = CAboutBox::DriverInfoRowText(&database);
    if (!choice->dataSourceName.empty())
        settings::Write(m_services.settings, settings::LastDataSource, choice->dataSourceName);

    m_document.m_strDatabaseName = database.GetDatabaseName();
    if (!m_document.m_strDatabaseName.empty())
        setWindowTitle(WindowTitleFor(m_document.m_strDatabaseName));
    if (m_pProcedureList) {
        if (!m_pProcedureList->FillProcedureList())
            m_pProcedureList->DeleteAllItems();
        else
            m_pProcedureList->SetItemSelectedFocused(m_pProcedureList->m_nSelectedItem);
    }
    UpdateCommandUI();
}

bool CMainFrame::IsSupportedServer()
{
    const ServerCheck check = CheckServer(m_document.m_database);
    m_strDBMSName = check.dbmsNameUpper;
    if (check.supported)
        return true;
    OnDisconnect();
    QApplication::beep();
    m_services.user.ShowMessage(check.message, MessageIcon::None);
    return false;
}

void CMainFrame::OnDisconnect()
{
    WaitCursor wait;
    if (!m_document.IsConnected())
        return;
    m_document.m_database.Close();
    ShowDisconnected();
}

void CMainFrame::ShowDisconnected()
{
    m_strDriverInfo.clear();
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    if (m_pResultSet)
        m_pResultSet->DeleteAllItems();
    if (m_pProcedureList)
        m_pProcedureList->DeleteAllItems();
    UpdateCommandUI();
}

void CMainFrame::OnRefresh()
{
    {
        FlagScope refreshing(m_bRefreshing);
        WaitCursor wait;
        if (m_pProcedureList && !m_pProcedureList->FillProcedureList()) {
            m_pProcedureList->DeleteAllItems();
            if (m_pResultSet)
                m_pResultSet->DeleteAllItems();
        }
    }
    UpdateCommandUI();
}

void CMainFrame::OnExecuteProcedure()
{
    // Also reached by a double-click and the list's context menu, which
    // the enabling rules do not guard.
    if (!CanExecute())
        return;
    WaitCursor wait;
    m_pResultSet->ExecuteProcedure();
    AfterTrial();
}

void CMainFrame::AfterTrial()
{
    if (!m_document.IsConnected()) {
        ShowDisconnected();
        return;
    }
    UpdateCommandUI();
}

void CMainFrame::OnExecuteWithValues()
{
    // Also reached from the list's context menu, as Execute Procedure is.
    if (!CanExecute())
        return;
    const ProcedureColumnTable& table = m_pResultSet->Table();
    const std::string procedure = table.ProcedureName();
    const std::string source = DataSourceNameOf(m_document.m_database);
    CTrialValuesDlg dialog(procedure, TrialParameters(table),
                           ReadRememberedValues(m_services.settings, source, procedure),
                           m_services.settings, m_services.user, this);
    if (m_services.dialogs.Exec(dialog) != QDialog::Accepted)
        return;
    const TrialValues values = dialog.Values();
    RememberValues(m_services.settings, source, procedure, values);
    WaitCursor wait;
    m_pResultSet->ExecuteProcedure(values);
    AfterTrial();
}

void CMainFrame::OnGenerateClass()
{
    if (!CanGenerateClass())
        return;
    const ListedProcedure listed = m_pProcedureList->Procedure();
    const GenerateClassContext context{m_pResultSet->Table(), listed, m_services.settings,
                                       m_services.user, m_services.folderBrowser};
    CGenerateClassDlg dialog(context, this);
    m_services.dialogs.Exec(dialog);
}

void CMainFrame::OnOptions()
{
    COptionsSheet sheet(m_services.settings, m_strDBMSName, this);
    if (m_services.dialogs.Exec(sheet) == QDialog::Accepted && m_document.IsConnected())
        OnRefresh();
}

// The read-me pane shows the wait cursor itself while it prints; the print
// and preview dialogs keep the normal one.
void CMainFrame::OnFilePrint()
{
    if (m_pReadMe)
        m_pReadMe->PrintReadme();
}

void CMainFrame::OnFilePrintPreview()
{
    if (m_pReadMe)
        m_pReadMe->PreviewReadme();
}

void CMainFrame::OnFilePrintSetup()
{
    ::OnFilePrintSetup(this);
}

void CMainFrame::OnAppAbout()
{
    // The facts of the connection were read when it was made: the About box
    // opens also while work runs on the connection.
    CAboutBox about(m_strDriverInfo, m_services.settings, this);
    m_services.dialogs.Exec(about);
}
