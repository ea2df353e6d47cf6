/*
 * Lets the user edit one value per parameter in a table and hands the texts back by parameter
 * name. The row number doubles as the index into m_parameters, so the rows must stay in the order
 * the constructor gives them. Both accept() and Values() read the value cells directly, and no
 * second copy of the texts is kept. The caller reads Values() once the dialog has been accepted.
 */
#include "CTrialValuesDlg.h"

#include "SqlTypeMapping.h"
#include "UserInteraction.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QTableWidgetItem* ReadOnlyItem(const std::string& text)
{
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    // Only the editable flag is cleared, so the cell can still be selected and copied from.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}
} // namespace

CTrialValuesDlg::CTrialValuesDlg(const std::string& procedureName,
                                 std::vector<TrialParameter> parameters, const TrialValues& offered,
                                 const ISettingsStore& settings, IUserInteraction& user,
                                 QWidget* parent)
    : QDialog(parent), m_parameters(std::move(parameters)), m_user(user)
{
    setWindowTitle(QStringLiteral("Execute With Values"));
    auto* caption = new QLabel(QStringLiteral("Values for the trial execution of %1:")
                                   .arg(QString::fromStdString(procedureName)),
                               this);
    // QLabel otherwise guesses the format, and a procedure name that looks like markup would be
    // rendered instead of shown.
    caption->setTextFormat(Qt::PlainText);

    // The row count comes from m_parameters because the constructor argument has already been
    // moved from.
    m_pTable = new QTableWidget(static_cast<int>(m_parameters.size()), 3, this);
    m_pTable->setObjectName(QStringLiteral("trialValues"));
    m_pTable->setHorizontalHeaderLabels(
        {QStringLiteral("Parameter"), QStringLiteral("SQL Data Type"), QStringLiteral("Value")});
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    // Every trigger opens an editor, including a mere move to the cell; the name and type cells
    // stay closed through their item flags.
    m_pTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int row = 0; row < static_cast<int>(m_parameters.size()); ++row) {
        const TrialParameter& p = m_parameters[static_cast<size_t>(row)];
        const auto remembered = offered.find(p.name);
        // Presence decides, not content: a remembered empty text is offered as it is and does not
        // fall back to the placeholder.
        const std::string value =
            remembered != offered.end() ? remembered->second : PlaceholderText(p.number, p.sqlType);
        m_pTable->setItem(row, kNameColumn, ReadOnlyItem(p.name));
        m_pTable->setItem(row, kTypeColumn,
                          ReadOnlyItem(GetDataTypeText(settings, p.sqlType, true)));
        m_pTable->setItem(row, kValueColumn, new QTableWidgetItem(QString::fromStdString(value)));
    }
    m_pTable->resizeColumnToContents(kNameColumn);
    m_pTable->resizeColumnToContents(kTypeColumn);
    if (!m_parameters.empty())
        m_pTable->setCurrentCell(0, kValueColumn);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTrialValuesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTrialValuesDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_pTable, 1);
    layout->addWidget(buttons);
    resize(520, 320);
}

TrialValues CTrialValuesDlg::Values() const
{
    TrialValues values;
    // Names are the keys, so if two rows shared a name, the value of the lower row would be
    // returned.
    for (int row = 0; row < static_cast<int>(m_parameters.size()); ++row)
        values[m_parameters[static_cast<size_t>(row)].name] =
            m_pTable->item(row, kValueColumn)->text().toStdString();
    return values;
}

// Replaces the plain closing of QDialog, so that OK leaves the dialog open until each value has
// passed its check.
void CTrialValuesDlg::accept()
{
    for (int row = 0; row < static_cast<int>(m_parameters.size()); ++row) {
        const std::string problem =
            CheckTrialValue(m_parameters[static_cast<size_t>(row)],
                            m_pTable->item(row, kValueColumn)->text().toStdString());
        if (!problem.empty()) {
            m_user.ShowMessage(problem, MessageIcon::Exclamation);
            // The cell is made current after the message has been shown, so the user returns to
            // the value that was named.
            m_pTable->setCurrentCell(row, kValueColumn);
            m_pTable->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    QDialog::accept();
}
