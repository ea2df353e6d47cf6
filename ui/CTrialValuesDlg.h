#pragma once
// The Execute With Values dialog: one row per input and input/output
// parameter of the procedure, with its name, its SQL type and the value the
// trial execution is to bind. Each value starts as the one remembered for
// the data source and procedure, else as the placeholder the trial would
// present. OK checks that every value converts to its parameter's type;
// the first that does not is named in a message and its cell is made
// current, and the dialog stays open. The dialog only returns the values;
// running and remembering them is the caller's work.

#include "TrialValueConversion.h"
#include "TrialValues.h"

#include <QDialog>

#include <string>
#include <vector>

class ISettingsStore;
class IUserInteraction;
class QPushButton;
class QTableWidget;

class CTrialValuesDlg : public QDialog {
    Q_OBJECT
public:
    enum Column : int { kNameColumn = 0, kTypeColumn = 1, kValueColumn = 2 };

    CTrialValuesDlg(const std::string& procedureName, std::vector<TrialParameter> parameters,
                    const TrialValues& offered, const ISettingsStore& settings,
                    IUserInteraction& user, QWidget* parent = nullptr);

    // Every parameter's value as the table shows it.
    TrialValues Values() const;

    QTableWidget* Table() const { return m_pTable; }
    QPushButton* OkButton() const { return m_pOk; }

    void accept() override;

private:
    std::vector<TrialParameter> m_parameters;
    IUserInteraction& m_user;
    QTableWidget* m_pTable = nullptr;
    QPushButton* m_pOk = nullptr;
};
