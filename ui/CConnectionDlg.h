#pragma once
// The connection dialog: the Linux driver manager has none, so Connect asks
// here. The user picks one of the user and system data sources (with its
// driver description), gives a user name and a password, or types a whole
// connection string instead. The dialog only returns the connection string;
// connecting is the caller's work. The password box is masked, its text is
// never stored, and it is wiped when the dialog goes.

#include "DataSources.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class IDialogRunner;
class ISettingsStore;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

struct ConnectionChoice {
    std::string connectString;  // holds the password: pass it on, never keep or show it
    std::string dataSourceName; // empty when a whole connection string was typed
};

// One attribute value of a connection string, in braces when it holds a
// character that would otherwise end it or start another attribute.
std::string QuoteConnectionValue(const std::string& value);
// "DSN=...;UID=...;PWD=...;" with empty user and password left out.
std::string BuildConnectionString(const std::string& dataSource, const std::string& user,
                                  const std::string& password);

class CConnectionDlg : public QDialog {
    Q_OBJECT
public:
    CConnectionDlg(const std::vector<DataSourceInfo>& sources, const std::string& preferred,
                   QWidget* parent = nullptr);
    ~CConnectionDlg() override;

    // What OK chose: the typed connection string when there is one, else
    // the selected data source with the user name and password.
    ConnectionChoice Choice() const;

    // Shown instead of an empty list when the driver manager knows no data
    // source, as on the first start after installing: where to add one,
    // in the files the driver manager reads, and where the README is when
    // it is installed.
    static QString NoDataSourceText();
    // The same text for the given files and documentation folder (empty:
    // the documentation is not installed).
    static QString NoDataSourceText(const DataSourceFiles& files, const QString& docDir);
    // kQuorvaneDocDir when the README is installed there, else empty.
    static QString InstalledDocDir();

    // For tests and for the preselection.
    bool SelectDataSource(const std::string& name);
    std::string SelectedDataSource() const;
    QTreeWidget* SourceList() const { return m_pSources; }
    QLabel* NoDataSourceHint() const { return m_pNoSourceHint; }
    QLineEdit* UserBox() const { return m_pUser; }
    QLineEdit* PasswordBox() const { return m_pPassword; }
    QLineEdit* ConnectionStringBox() const { return m_pConnectString; }
    QPushButton* OkButton() const;

private:
    void UpdateOkButton();

    QTreeWidget* m_pSources = nullptr;
    QLabel* m_pNoSourceHint = nullptr;
    QLineEdit* m_pUser = nullptr;
    QLineEdit* m_pPassword = nullptr;
    QLineEdit* m_pConnectString = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
};

// How Connect asks for a connection: nothing when the user declined.
class IConnectionPrompt {
public:
    virtual ~IConnectionPrompt() = default;
    virtual std::optional<ConnectionChoice> Ask(QWidget* owner) = 0;
};

// The prompt of the window: the connection dialog over the data sources the
// driver manager knows, the last chosen one preselected.
class DialogConnectionPrompt : public IConnectionPrompt {
public:
    DialogConnectionPrompt(IDialogRunner& dialogs, const ISettingsStore& settings)
        : m_dialogs(dialogs), m_settings(settings)
    {
    }
    std::optional<ConnectionChoice> Ask(QWidget* owner) override;

private:
    IDialogRunner& m_dialogs;
    const ISettingsStore& m_settings;
};
