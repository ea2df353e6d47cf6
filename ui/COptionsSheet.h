#pragma once
// The Options sheet: page "Rfx_Date" chooses the member types of the SQL
// date and time types, page "Miscellaneous" whether system procedures are
// listed, whether result columns are first described without running the
// procedure, and whether the trial execution is rolled back. Values are
// read when the sheet opens and written only by OK.

#include <QDialog>
#include <QWidget>

#include <string>

class ISettingsStore;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;

class CRfxDatePage : public QWidget {
    Q_OBJECT
public:
    explicit CRfxDatePage(const ISettingsStore& settings, QWidget* parent = nullptr);

    // Selects the first item, in list order, that begins with the trimmed
    // stored value ignoring case ("CString" for an empty value); none when no
    // item begins with it.
    static void SelectStoredType(QComboBox& box, const std::string& stored);

    QComboBox* m_comboDate;
    QComboBox* m_comboTime;
    QComboBox* m_comboTimeStamp;
};

class CMiscPage : public QWidget {
    Q_OBJECT
public:
    CMiscPage(const ISettingsStore& settings, const std::string& dbmsNameUpper,
              QWidget* parent = nullptr);

    // Whether the page took the stored "ShowSP" value (only for the Anywhere
    // kind, where the check box is enabled). When it did not, OK keeps the
    // stored value.
    bool HasLoadedShowSP() const { return m_bLoaded; }

    QCheckBox* m_checkShowSP;
    int m_bShowSP = 0;
    // "RollbackTrial", for every server kind: ticked unless 0 is stored.
    QCheckBox* m_checkRollbackTrial;
    // "DescribeFirst", for every server kind: ticked unless 0 is stored.
    QCheckBox* m_checkDescribeFirst;

private:
    void OnShowSPClicked();

    bool m_bLoaded = false;
};

class COptionsSheet : public QDialog {
    Q_OBJECT
public:
    // dbmsNameUpper: the DBMS name of the last server identification, upper
    // case; empty before the first connection.
    COptionsSheet(ISettingsStore& settings, const std::string& dbmsNameUpper,
                  QWidget* parent = nullptr);

    CRfxDatePage& RfxDatePage() { return *m_pageRfxDate; }
    CMiscPage& MiscPage() { return *m_pageMisc; }
    QTabWidget& Tabs() { return *m_tabs; }
    QPushButton& OkButton() { return *m_buttonOk; }
    QPushButton& CancelButton() { return *m_buttonCancel; }

    // OK: writes the three types as shown, the system-procedures flag, the
    // describe-first and the rollback flags (1 or 0), then closes with
    // Accepted.
    void accept() override;

private:
    ISettingsStore& m_settings;
    QTabWidget* m_tabs;
    CRfxDatePage* m_pageRfxDate;
    CMiscPage* m_pageMisc;
    QPushButton* m_buttonOk;
    QPushButton* m_buttonCancel;
};
