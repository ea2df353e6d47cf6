/*
 * Lets the user pick a data source or type a connection string, and turns the answer into one ODBC
 * connection string. DialogConnectionPrompt::Ask runs the whole course: it lists the sources,
 * shows the dialog, and reads the choice from the boxes while the dialog still exists. A typed
 * string wins over the list, and the same trimming rule decides both whether OK is enabled and
 * which of the two is returned.
 */
#include "CConnectionDlg.h"

#include "DialogRunner.h"
#include "Settings.h"
#include "Version.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A value holding one of these is put in braces by QuoteConnectionValue.
constexpr const char* kSpecialCharacters = "[]{}(),;?*=!@";

enum SourceColumn { kSourceName = 0, kSourceDriver = 1, kSourceKind = 2 };

// The text with a word joiner after each slash of its file paths, so a
// path is never broken across lines (Qt would break "/etc/odbc.ini" after
// its first slash). The label is not selectable, so no joiner is copied.
QString KeepPathsWhole(QString text)
{
    // The lookahead leaves the next character unconsumed, so both slashes of "/etc/odbc.ini"
    // match. A slash at the end or before a space gets no joiner, and a line may still break
    // there.
    return text.replace(QRegularExpression(QStringLiteral("/(?=\\S)")), QStringLiteral("/\u2060"));
}

void Wipe(QLineEdit* box)
{
    if (!box)
        return;
    box->setText(QString(box->text().size(), QLatin1Char(' ')));
    box->clear();
}
} // namespace

// Besides the special characters, a space at either end calls for braces. A closing brace inside
// is doubled, so that it does not end the value: "a;b" becomes "{a;b}" and "a}b" becomes "{a}}b}".
// An opening brace is not doubled.
std::string QuoteConnectionValue(const std::string& value)
{
    // The empty test must come before front() and back(), which are undefined on an empty string.
    // An empty value is returned without braces.
    const bool plain = value.find_first_of(kSpecialCharacters) == std::string::npos &&
                       (value.empty() || (value.front() != ' ' && value.back() != ' '));
    if (plain)
        return value;
    std::string quoted = "{";
    for (char c : value) {
        quoted += c;
        if (c == '}')
            quoted += '}';
    }
    quoted += '}';
    return quoted;
}

// Each value is quoted on its own, the separators are not: "Sales", "bob" and "p;1" give
// "DSN=Sales;UID=bob;PWD={p;1};". The DSN part is written even for an empty name.
std::string BuildConnectionString(const std::string& dataSource, const std::string& user,
                                  const std::string& password)
{
    std::string text = "DSN=" + QuoteConnectionValue(dataSource) + ";";
    if (!user.empty())
        text += "UID=" + QuoteConnectionValue(user) + ";";
    if (!password.empty())
        text += "PWD=" + QuoteConnectionValue(password) + ";";
    return text;
}

CConnectionDlg::CConnectionDlg(const std::vector<DataSourceInfo>& sources,
                               const std::string& preferred, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Select Data Source"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Select the data source to connect to:"), this));

    m_pSources = new QTreeWidget(this);
    m_pSources->setObjectName(QStringLiteral("dataSources"));
    m_pSources->setRootIsDecorated(false);
    m_pSources->setHeaderLabels({tr("Data Source Name"), tr("Driver"), tr("Type")});
    for (const DataSourceInfo& source : sources) {
        // The tree owns the item through the parent passed here.
        auto* item = new QTreeWidgetItem(m_pSources);
        item->setText(kSourceName, QString::fromStdString(source.name));
        item->setText(kSourceDriver, QString::fromStdString(source.description));
        item->setText(kSourceKind, source.system ? tr("System") : tr("User"));
    }
    m_pSources->header()->setSectionResizeMode(kSourceName, QHeaderView::ResizeToContents);
    m_pSources->header()->setSectionResizeMode(kSourceDriver, QHeaderView::Stretch);
    // A stretched last section would override the resize mode set for the Type column below.
    m_pSources->header()->setStretchLastSection(false);
    m_pSources->header()->setSectionResizeMode(kSourceKind, QHeaderView::ResizeToContents);
    layout->addWidget(m_pSources, 1);
    m_pNoSourceHint =
        new QLabel(sources.empty() ? KeepPathsWhole(NoDataSourceText()) : QString(), this);
    m_pNoSourceHint->setObjectName(QStringLiteral("noDataSourceHint"));
    // Keeps folder names in the hint from being read as markup.
    m_pNoSourceHint->setTextFormat(Qt::PlainText);
    m_pNoSourceHint->setWordWrap(true);
    m_pNoSourceHint->setVisible(sources.empty());
    layout->addWidget(m_pNoSourceHint);

    auto* form = new QFormLayout;
    m_pUser = new QLineEdit(this);
    m_pUser->setObjectName(QStringLiteral("userName"));
    m_pPassword = new QLineEdit(this);
    m_pPassword->setObjectName(QStringLiteral("password"));
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pConnectString = new QLineEdit(this);
    m_pConnectString->setObjectName(QStringLiteral("connectionString"));
    // It may carry a password: readable only while it is being typed.
    m_pConnectString->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    m_pConnectString->setPlaceholderText(tr("optional, replaces the choice above"));
    form->addRow(tr("&User name:"), m_pUser);
    form->addRow(tr("&Password:"), m_pPassword);
    form->addRow(tr("Connection &string:"), m_pConnectString);
    layout->addLayout(form);

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pSources, &QTreeWidget::itemSelectionChanged, this, &CConnectionDlg::UpdateOkButton);
    // A double click accepts without asking whether OK is enabled; Ask checks for an empty choice
    // afterwards.
    connect(m_pSources, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_pConnectString, &QLineEdit::textChanged, this, &CConnectionDlg::UpdateOkButton);

    // SelectDataSource does the selecting itself, so the first entry is the fallback for an empty
    // or unknown preferred name.
    if (!SelectDataSource(preferred) && m_pSources->topLevelItemCount() > 0)
        m_pSources->setCurrentItem(m_pSources->topLevelItem(0));
    // Needed even after the preselection: with an empty list no selection signal comes, and OK
    // would stay enabled.
    UpdateOkButton();
    resize(520, 360);
}

// The boxes are child widgets, deleted by the base class after this body, so both pointers are
// still valid here.
CConnectionDlg::~CConnectionDlg()
{
    Wipe(m_pPassword);
    Wipe(m_pConnectString);
}

QString CConnectionDlg::NoDataSourceText()
{
    return NoDataSourceText(DataSourceFilesInUse(), InstalledDocDir());
}

QString CConnectionDlg::NoDataSourceText(const DataSourceFiles& files, const QString& docDir)
{
    // One arg call with both paths fills them in a single pass, so a "%2" inside the first path is
    // not replaced. The sentence has no full stop yet, because the README clause may follow.
    QString text =
        tr("No data source is configured yet. Add one to your own %1, or to %2 for all "
           "users, as the README's section \"Real SQL Server or Sybase servers\" "
           "describes")
            .arg(QString::fromStdString(files.user), QString::fromStdString(files.system));
    if (!docDir.isEmpty())
        text += tr("; the README is in %1").arg(docDir);
    return text + tr(". Or type a whole connection string below.");
}

QString CConnectionDlg::InstalledDocDir()
{
    const QString dir = QString::fromUtf8(kQuorvaneDocDir);
    // Either the plain or the compressed README is enough.
    for (const char* name : {"README.md", "README.md.gz"})
        if (QFileInfo::exists(dir + QLatin1Char('/') + QLatin1String(name)))
            return dir;
    return {};
}

QPushButton* CConnectionDlg::OkButton() const
{
    return m_pButtons->button(QDialogButtonBox::Ok);
}

// Compares the whole name, case included. If a user and a system source share a name, the first in
// the list wins. Without a match the selection stays as it was.
bool CConnectionDlg::SelectDataSource(const std::string& name)
{
    if (name.empty())
        return false;
    const QString wanted = QString::fromStdString(name);
    for (int i = 0; i < m_pSources->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pSources->topLevelItem(i);
        if (item->text(kSourceName) == wanted) {
            m_pSources->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

std::string CConnectionDlg::SelectedDataSource() const
{
    const QTreeWidgetItem* item = m_pSources->currentItem();
    // The current item can be unselected, for example after a Ctrl+click on it, so being current
    // is not enough.
    return item && item->isSelected() ? item->text(kSourceName).toStdString() : std::string();
}

void CConnectionDlg::UpdateOkButton()
{
    // Blanks alone don't count as a typed string, just as in Choice.
    OkButton()->setEnabled(!m_pConnectString->text().trimmed().isEmpty() ||
                           !SelectedDataSource().empty());
}

ConnectionChoice CConnectionDlg::Choice() const
{
    const std::string typed = m_pConnectString->text().trimmed().toStdString();
    // A typed string is passed on without quoting, and the user name and password boxes are
    // ignored.
    if (!typed.empty())
        return {typed, std::string()};
    const std::string source = SelectedDataSource();
    // Both texts stay empty, which Ask treats as declined.
    if (source.empty())
        return {};
    return {BuildConnectionString(source, m_pUser->text().toStdString(),
                                  m_pPassword->text().toStdString()),
            source};
}

// The sources and the last choice are read anew on each call. The dialog lives on the stack, so
// its texts must be copied into the choice before returning.
std::optional<ConnectionChoice> DialogConnectionPrompt::Ask(QWidget* owner)
{
    CConnectionDlg dialog(ListDataSources(), settings::Read(m_settings, settings::LastDataSource),
                          owner);
    if (m_dialogs.Exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    ConnectionChoice choice = dialog.Choice();
    if (choice.connectString.empty())
        return std::nullopt;
    return choice;
}
