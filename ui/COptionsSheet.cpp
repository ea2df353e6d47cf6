/*
 * Builds a two-tab settings dialog from Qt widgets and carries values between the settings store
 * and the controls. Each page fills its controls from the store in its constructor, so an open
 * sheet does not follow later changes to the store. Edits stay in the widgets until
 * COptionsSheet::accept collects them from the pages' public members and writes them in one go.
 * The system-procedures value takes a different path: it goes through an integer and a loaded
 * flag, which decide what is written back and whether it is written at all.
 */
#include "COptionsSheet.h"

#include "ServerIdentity.h"
#include "Settings.h"
#include "TextUtil.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A drop-down list that keeps its items sorted, ignoring case.
QComboBox* MakeTypeBox(QWidget* parent)
{
    QStringList types = {QStringLiteral("TIMESTAMP_STRUCT"), QStringLiteral("CString"),
                         QStringLiteral("CTime")};
    // Sorted once, before the box is filled, giving CString, CTime, TIMESTAMP_STRUCT.
    // SelectStoredType takes the first match, so this order decides which item an ambiguous prefix
    // selects.
    std::sort(types.begin(), types.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    auto* box = new QComboBox(parent);
    box->setEditable(false);
    box->addItems(types);
    // Room for 18 characters; the longest item, TIMESTAMP_STRUCT, has 16.
    box->setMinimumContentsLength(18);
    return box;
}

// What the rollback of a trial execution leaves done.
constexpr const char* kRollbackTrialTip =
    "The trial execution that finds the result columns runs the procedure inside a "
    "transaction that is then rolled back. A rollback cannot undo:\n"
    "- a procedure that commits by itself;\n"
    "- DDL on servers that commit it implicitly;\n"
    "- identity and sequence values;\n"
    "- non-transactional tables (MariaDB's MyISAM);\n"
    "- anything outside the database.\n"
    "Unticked, the procedure runs without a rollback and what it does stays.";

// What describing first does, and where it cannot.
constexpr const char* kDescribeFirstTip =
    "Execute Procedure first asks the data source to describe the procedure's result "
    "columns without running it (SQL Server through its driver's prepared statements). "
    "Where that gives no columns, as for a procedure that builds a temporary table, the "
    "trial execution runs the procedure.\n"
    "Unticked, the trial execution always runs.";

} // namespace

CRfxDatePage::CRfxDatePage(const ISettingsStore& settings, QWidget* parent) : QWidget(parent)
{
    auto* group = new QGroupBox(QStringLiteral("Map SQL_"), this);
    auto* grid = new QGridLayout(group);
    m_comboDate = MakeTypeBox(group);
    m_comboTime = MakeTypeBox(group);
    m_comboTimeStamp = MakeTypeBox(group);
    const std::pair<const char*, QComboBox*> rows[] = {
        {"DATE to:", m_comboDate}, {"TIME to:", m_comboTime}, {"TIMESTAMP to:", m_comboTimeStamp}};
    int row = 0;
    for (const auto& [label, box] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), group), row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(24);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);

    // The boxes must be filled before this point, because SelectStoredType only searches items
    // that are already there.
    SelectStoredType(*m_comboDate, settings::Read(settings, settings::RfxDate));
    SelectStoredType(*m_comboTime, settings::Read(settings, settings::RfxTime));
    SelectStoredType(*m_comboTimeStamp, settings::Read(settings, settings::RfxTimeStamp));
}

void CRfxDatePage::SelectStoredType(QComboBox& box, const std::string& stored)
{
    std::string value = text::Trim(stored);
    // Tested after trimming, so a value of blanks alone also selects CString.
    if (value.empty())
        value = "CString";
    const QString prefix = QString::fromStdString(value);
    for (int i = 0; i < box.count(); ++i) {
        // The stored text is the prefix and the item the longer string, so abbreviations work:
        // "ct" selects CTime, while "c" fits two items and selects CString, the first. A stored
        // "CTimeX" is longer than any item it resembles and matches nothing.
        if (box.itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            box.setCurrentIndex(i);
            return;
        }
    }
    // Clears the selection that Qt makes by itself when items are added to an empty box; otherwise
    // an unknown value would show as the first item.
    box.setCurrentIndex(-1);
}

CMiscPage::CMiscPage(const ISettingsStore& settings, const std::string& dbmsNameUpper,
                     QWidget* parent)
    : QWidget(parent)
{
    m_checkShowSP = new QCheckBox(QStringLiteral("Show system procedures*"), this);
    auto* note = new QLabel(QStringLiteral("* Applicable to Sybase SQL Anywhere, and\n"
                                           "  Adaptive Server Anywhere only."),
                            this);
    note->setTextFormat(Qt::PlainText);
    m_checkDescribeFirst = new QCheckBox(
        QStringLiteral(
            "Describe result columns without running the procedure where the data source can"),
        this);
    m_checkDescribeFirst->setToolTip(QString::fromLatin1(kDescribeFirstTip));
    m_checkDescribeFirst->setChecked(settings::ReadInt(settings, settings::DescribeFirst) != 0);
    m_checkRollbackTrial =
        new QCheckBox(QStringLiteral("Undo the trial execution (roll back)"), this);
    m_checkRollbackTrial->setToolTip(QString::fromLatin1(kRollbackTrialTip));
    m_checkRollbackTrial->setChecked(settings::ReadInt(settings, settings::RollbackTrial) != 0);
    // Each box as wide as its text, so a click beside the text (which the
    // box ignores) is not a click on the box.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_checkShowSP, 0, Qt::AlignLeft);
    layout->addSpacing(8);
    layout->addWidget(note);
    layout->addSpacing(16);
    layout->addWidget(m_checkDescribeFirst, 0, Qt::AlignLeft);
    layout->addWidget(m_checkRollbackTrial, 0, Qt::AlignLeft);
    layout->addStretch(1);

    // For a server kind that fails the test below, this is the final state: unticked and disabled,
    // with m_bLoaded still false.
    m_checkShowSP->setChecked(m_bShowSP != 0);
    if (!ListsFromSysobjects(dbmsNameUpper)) {
        m_checkShowSP->setEnabled(false);
    } else {
        // The number is kept as stored, not reduced to 0 or 1. A stored 2 shows as ticked and is
        // written back as 2 by OK unless the user clicks the box.
        m_bShowSP = settings::ReadInt(settings, settings::ShowSP);
        m_bLoaded = true;
        // Any non-zero value lists all procedures, so it shows as ticked.
        m_checkShowSP->setChecked(m_bShowSP != 0);
    }
    // The clicked signal comes from user action and not from setChecked, so showing the stored
    // value never overwrites m_bShowSP.
    connect(m_checkShowSP, &QCheckBox::clicked, this, &CMiscPage::OnShowSPClicked);
}

// Replaces whatever number was loaded: with 2 stored, unticking gives 0 and ticking again gives 1,
// not 2.
void CMiscPage::OnShowSPClicked()
{
    m_bShowSP = m_checkShowSP->isChecked() ? 1 : 0;
}

COptionsSheet::COptionsSheet(ISettingsStore& settings, const std::string& dbmsNameUpper,
                             QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Options"));
    m_tabs = new QTabWidget(this);
    m_pageRfxDate = new CRfxDatePage(settings, m_tabs);
    m_pageMisc = new CMiscPage(settings, dbmsNameUpper, m_tabs);
    m_tabs->addTab(m_pageRfxDate, QStringLiteral("Rfx_Date"));
    m_tabs->addTab(m_pageMisc, QStringLiteral("Miscellaneous"));
    m_tabs->setCurrentIndex(0);

    // Only OK and Cancel, at the right edge.
    m_buttonOk = new QPushButton(QStringLiteral("OK"), this);
    m_buttonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_buttonOk->setDefault(true);
    connect(m_buttonOk, &QPushButton::clicked, this, &COptionsSheet::accept);
    // Goes to QDialog's own reject, which closes the sheet without touching the store.
    connect(m_buttonCancel, &QPushButton::clicked, this, &COptionsSheet::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void COptionsSheet::accept()
{
    WaitCursor wait;
    // Writes the full item text, so an abbreviated stored value such as "ct" becomes "CTime" after
    // OK.
    settings::Write(m_settings, settings::RfxDate,
                    m_pageRfxDate->m_comboDate->currentText().toStdString());
    settings::Write(m_settings, settings::RfxTime,
                    m_pageRfxDate->m_comboTime->currentText().toStdString());
    settings::Write(m_settings, settings::RfxTimeStamp,
                    m_pageRfxDate->m_comboTimeStamp->currentText().toStdString());
    // Without this test, OK on a server kind where the box is disabled would replace the stored
    // value with the initial 0.
    if (m_pageMisc->HasLoadedShowSP())
        settings::WriteInt(m_settings, settings::ShowSP, m_pageMisc->m_bShowSP);
    settings::WriteInt(m_settings, settings::DescribeFirst,
                       m_pageMisc->m_checkDescribeFirst->isChecked() ? 1 : 0);
    settings::WriteInt(m_settings, settings::RollbackTrial,
                       m_pageMisc->m_checkRollbackTrial->isChecked() ? 1 : 0);
    // Comes last because it hides the dialog and emits accepted; code that reacts to either finds
    // the new values already written.
    QDialog::accept();
}
