#pragma once
// The application object: places the settings store, creates the document
// and the main frame with its panes, restores the window's placement and
// connects at once, so the connection dialog is the first thing the user
// sees. theApp is the one instance.

#include "FrameServices.h"
#include "NonCopyable.h"

#include <memory>
#include <string>

class CMainFrame;
class CVexoDoc;

class CVexoApp : private NonCopyable {
public:
    CVexoApp();
    ~CVexoApp();

    // Start-up with the given services; false ends the program at once.
    bool InitInstance(const FrameServices& services);
    // Destroys the frame, then the document (which closes the connection).
    void ExitInstance();
    // The whole program: the Qt application, the user's settings, the
    // message boxes and dialogs, start-up and the event loop.
    int Run(int argc, char** argv);
    // What the process sets up before any window: a file being written is
    // removed when SIGINT, SIGTERM or SIGHUP ends the program. Run calls it.
    static void PrepareProcess();

    CMainFrame* GetMainWnd() const { return m_pMainWnd.get(); }
    CVexoDoc* GetDocument() const { return m_pDocument.get(); }

    // Names of the settings section and keys.
    const std::string m_strSettingsSection;
    const std::string m_strProjectDirKey;
    const std::string m_strRfxDateKey;
    const std::string m_strRfxTimeKey;
    const std::string m_strRfxTimeStampKey;
    const std::string m_strInitialDirKey;
    const std::string m_strShowSPKey;

private:
    std::unique_ptr<CVexoDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};

extern CVexoApp theApp;
