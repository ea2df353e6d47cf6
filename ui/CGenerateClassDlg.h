#pragma once
// The Generate Class dialog: proposes a class name and a file name from the
// listed procedure, offers the last used project folders, and on OK runs
// the generation request. The dialog object is the request the writers
// read. Every rule (names, checks, history, the run itself) is the
// generator's; the dialog only moves texts between its boxes and those
// rules, and moves the focus where they say.

#include "GenerateClassRules.h"
#include "GenerationRequest.h"
#include "ListedProcedure.h"

#include <QDialog>

#include <string>

class IFolderBrowser;
class ISettingsStore;
class IUserInteraction;
class ProcedureColumnTable;
class QComboBox;
class QLineEdit;
class QPushButton;

struct GenerateClassContext {
    const ProcedureColumnTable& table;
    // The procedure of the procedure list's remembered row (column 0 is its
    // shown text); empty without a list.
    ListedProcedure listedProcedure;
    ISettingsStore& settings;
    IUserInteraction& user;
    IFolderBrowser& folderBrowser;
    // The GUID of the header's include guard; empty makes a new random one.
    std::string guid = {};
};

class CGenerateClassDlg : public QDialog, public GenerationRequest {
    Q_OBJECT
public:
    // Control ids of the template, kept as object names "1007" and so on.
    enum : int {
        IDC_CLASS_NAME = 1007,
        IDC_FILE_NAME = 1006,
        IDC_PROJECT_DIR = 1013,
        IDC_BROWSE = 1009,
    };

    explicit CGenerateClassDlg(const GenerateClassContext& context, QWidget* parent = nullptr);
    ~CGenerateClassDlg() override;

    void OnChangeClassName();
    void OnBrowse();
    // OK: the checks, then both files; the dialog closes only when both
    // were written.
    void OnOK();
    void accept() override { OnOK(); }

    QLineEdit* ClassNameBox() const { return m_pClassName; }
    QLineEdit* FileNameBox() const { return m_pFileName; }
    QComboBox* ProjectDirBox() const { return m_cbProjectDir; }
    QPushButton* BrowseButton() const { return m_pBrowse; }
    QPushButton* OkButton() const { return m_pOk; }

    static constexpr int kHistoryLimit = 10;

private:
    void CreateControls();
    void OnInitDialog();
    // The boxes into ClassName and FileName (save) or back (!save).
    void UpdateData(bool save);
    void FocusBox(::FocusBox box);

    GenerateClassContext m_context;
    // The current directory when the dialog opened; made current again when
    // the dialog goes, however it ended.
    CurrentDirectoryGuard m_savedDirectory;
    ProjectFolderHistory m_history;
    QComboBox* m_cbProjectDir = nullptr;
    QLineEdit* m_pClassName = nullptr;
    QLineEdit* m_pFileName = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QPushButton* m_pOk = nullptr;
    bool m_bExchanging = false;
};
