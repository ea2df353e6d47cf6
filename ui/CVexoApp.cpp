#include "CVexoApp.h"

#include "CConnectionDlg.h"
#include "CMainFrame.h"
#include "CVexoDoc.h"
#include "ConnectionLogin.h"
#include "DialogRunner.h"
#include "DisplayCheck.h"
#include "FolderBrowser.h"
#include "InterruptCleanup.h"
#include "QtUserInteraction.h"
#include "Settings.h"
#include "UserSettingsStore.h"
#include "WaitCursor.h"
#include "WindowPlacement.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

CVexoApp theApp;

CVexoApp::CVexoApp()
    : m_strSettingsSection(settings::kSection), m_strProjectDirKey(settings::kProjectDirKey),
      m_strRfxDateKey(settings::RfxDate.key), m_strRfxTimeKey(settings::RfxTime.key),
      m_strRfxTimeStampKey(settings::RfxTimeStamp.key),
      m_strInitialDirKey(settings::InitialDir.key), m_strShowSPKey(settings::ShowSP.key)
{
}

CVexoApp::~CVexoApp() = default;

bool CVexoApp::InitInstance(const FrameServices& services)
{
    {
        WaitCursor wait;
        m_pDocument = std::make_unique<CVexoDoc>();
        m_pMainWnd = std::make_unique<CMainFrame>(*m_pDocument, services);
        m_pMainWnd->RestoreWindowPlacement(kShowNormal);
        m_pMainWnd->InitialUpdateFrame();
    }
    // The connection dialog is the first thing the user sees, over the main
    // window, which is painted before the dialog is built.
    CMainFrame* frame = m_pMainWnd.get();
    frame->AfterFirstPaint([frame] { frame->OnConnect(); });
    return true;
}

void CVexoApp::ExitInstance()
{
    // The frame was built on a reference to the document, so it has to go first.
    m_pMainWnd.reset();
    m_pDocument.reset();
}

void CVexoApp::PrepareProcess()
{
    InstallInterruptCleanup();
}

int CVexoApp::Run(int argc, char** argv)
{
    PrepareProcess();
    if (!DisplayNamed(argc, argv))
        return 1;
    std::optional<DisplayFailureGuard> displayGuard(std::in_place);
    QApplication application(argc, argv);
    displayGuard.reset();
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setOrganizationName(QStringLiteral("Brindlecote"));

    int code = 1;
    {
        UserSettingsStore settings;
        QtUserInteraction user;
        ModalDialogRunner dialogs;
        DialogConnectionPrompt prompt(dialogs, settings);
        CFolderBrowser folderBrowser;
        const FrameServices services{settings, user, prompt, dialogs, folderBrowser};

        if (InitInstance(services)) {
            user.SetOwner(m_pMainWnd.get());
            code = QApplication::exec();
        }
        ExitInstance();
    }
    // The settings are written. A login the user gave up may wait for its
    // server much longer, with nothing left to do: the program ends
    // without waiting for it.
    if (ConnectionLogin::AbandonedLogins() > 0) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
