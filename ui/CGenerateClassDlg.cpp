#include "CGenerateClassDlg.h"

#include "ClassWriters.h"
#include "FolderBrowser.h"
#include "TextUtil.h"
#include "WaitCursor.h"

#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr const char* kBrowseTitle =
    "Select the folder where you want to place the generated class files.";

// Places controls by the dialog units of the template: a horizontal unit is
// a quarter of the average character width, a vertical one an eighth of
// the character height.
class DialogUnits {
public:
    explicit DialogUnits(const QWidget& dialog)
    {
        // The average width of the 52 ASCII letters, rounded up, as dialog
        // templates measure their font.
        const QFontMetrics metrics(dialog.font());
        const int letters = metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // Adding 51 before the integer division rounds up: 364 pixels give 415 / 52 = 7, 365 give
        // 416 / 52 = 8.
        m_x = (letters + 51) / 52;
        m_y = metrics.height();
    }
    QRect Rect(int x, int y, int cx, int cy) const
    {
        // Multiplying before dividing keeps the fraction until the end: with m_x = 7, x = 57 gives
        // 399 / 4 = 99, whereas 7 / 4 taken first would give 57.
        return QRect(x * m_x / 4, y * m_y / 8, cx * m_x / 4, cy * m_y / 8);
    }
    QSize Size(int cx, int cy) const { return QSize(cx * m_x / 4, cy * m_y / 8); }

private:
    int m_x;
    int m_y;
};

// A caption of the template (8 units high) centred on the height of the
// box beside it (14 units), so its text lines up with the box's text.
void PlaceCaption(QLabel* label, const DialogUnits& du, int x, int y, int cx)
{
    label->setGeometry(du.Rect(x, y, cx, 14));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

// The context is copied, but its table, settings, user and folder browser are references, so those
// objects must outlive the dialog.
CGenerateClassDlg::CGenerateClassDlg(const GenerateClassContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    CreateControls();
    OnInitDialog();
}

CGenerateClassDlg::~CGenerateClassDlg() = default;

void CGenerateClassDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("Generate Class"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const DialogUnits du(*this);
    setFixedSize(du.Size(257, 130));

    // Created in template order, which is also the tab order. The group box
    // comes after the controls it frames in the template, so it is lowered
    // behind them.
    m_pClassName = new QLineEdit(this);
    m_pClassName->setObjectName(QString::number(IDC_CLASS_NAME));
    m_pClassName->setGeometry(du.Rect(57, 16, 168, 14));
    m_pFileName = new QLineEdit(this);
    m_pFileName->setObjectName(QString::number(IDC_FILE_NAME));
    m_pFileName->setGeometry(du.Rect(57, 38, 168, 14));
    m_pFileName->setReadOnly(true);
    // It looks read-only too: the dialog's face shows through, as behind a
    // caption.
    QPalette readOnly = m_pFileName->palette();
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    m_pFileName->setPalette(readOnly);
    m_cbProjectDir = new QComboBox(this);
    m_cbProjectDir->setObjectName(QString::number(IDC_PROJECT_DIR));
    m_cbProjectDir->setEditable(true);
    m_cbProjectDir->setInsertPolicy(QComboBox::NoInsert);
    // Folder names differ by case here. The history is offered in a list
    // below the box: the typed text changes only when an entry is chosen,
    // never by Enter.
    m_cbProjectDir->completer()->setCaseSensitivity(Qt::CaseSensitive);
    m_cbProjectDir->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_cbProjectDir->setGeometry(du.Rect(57, 60, 168, 14));
    m_pBrowse = new QPushButton(QStringLiteral("..."), this);
    m_pBrowse->setObjectName(QString::number(IDC_BROWSE));
    m_pBrowse->setGeometry(du.Rect(230, 60, 12, 12));
    m_pBrowse->setAutoDefault(false);
    PlaceCaption(new QLabel(QStringLiteral("CRecordset"), this), du, 57, 83, 38);
    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pOk->setObjectName(QStringLiteral("1"));
    m_pOk->setGeometry(du.Rect(145, 108, 50, 14));
    m_pOk->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setGeometry(du.Rect(200, 108, 50, 14));
    cancel->setAutoDefault(false);
    auto* group = new QGroupBox(QStringLiteral("Class Info"), this);
    group->setGeometry(du.Rect(5, 2, 245, 98));
    group->lower();
    struct Caption {
        const char* text;
        int x, y, cx;
    };
    for (const Caption& c :
         {Caption{"Class Name:", 14, 16, 40}, Caption{"File Name:", 14, 38, 34},
          Caption{"Base Class:", 14, 83, 38}, Caption{"Project Dir:", 14, 60, 36}})
        PlaceCaption(new QLabel(QString::fromLatin1(c.text), this), du, c.x, c.y, c.cx);

    setTabOrder(m_pClassName, m_pFileName);
    setTabOrder(m_pFileName, m_cbProjectDir);
    setTabOrder(m_cbProjectDir, m_pBrowse);
    setTabOrder(m_pBrowse, m_pOk);
    setTabOrder(m_pOk, cancel);

    connect(m_pClassName, &QLineEdit::textChanged, this, [this] {
        if (!m_bExchanging)
            OnChangeClassName();
    });
    connect(m_pBrowse, &QPushButton::clicked, this, &CGenerateClassDlg::OnBrowse);
    connect(m_pOk, &QPushButton::clicked, this, &CGenerateClassDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CGenerateClassDlg::OnInitDialog()
{
    // From the name alone: an owner's "." would make the class name invalid.
    ClassName = ProposedClassName(m_context.listedProcedure.name);
    FileName = InitialFileName(ClassName);
    m_history = ProjectFolderHistory::Load(m_context.settings);
    for (const std::string& folder : m_history.Entries())
        m_cbProjectDir->addItem(Q(folder));
    m_cbProjectDir->setEditText(Q(ProjectFolderHistory::LoadInitialDirectory(m_context.settings)));
    CopyTableCounts(*this, m_context.table);
    UpdateData(false);
    m_pClassName->setFocus(Qt::OtherFocusReason);
}

// Covers only the class and file name. The project folder is moved separately, by OnInitDialog,
// OnBrowse and OnOK.
void CGenerateClassDlg::UpdateData(bool save)
{
    if (save) {
        ClassName = m_pClassName->text().toStdString();
        FileName = m_pFileName->text().toStdString();
        return;
    }
    m_bExchanging = true;
    const int cursor = m_pClassName->cursorPosition();
    // An unchanged text is not set again, because setText would drop the selection and the undo
    // history while the user types. After a real change the cursor, which setText moves to the
    // end, goes back to its old place or to the end of a shorter name: position 5 becomes 3 in a
    // name of three letters.
    if (m_pClassName->text() != Q(ClassName)) {
        m_pClassName->setText(Q(ClassName));
        m_pClassName->setCursorPosition(std::min(cursor, static_cast<int>(ClassName.size())));
    }
    m_pFileName->setText(Q(FileName));
    m_bExchanging = false;
}

void CGenerateClassDlg::OnChangeClassName()
{
    UpdateData(true);
    const ClassNameChange change = OnClassNameChanged(ClassName);
    ClassName = change.className;
    FileName = change.fileName;
    UpdateData(false);
}

void CGenerateClassDlg::OnBrowse()
{
    const std::optional<std::string> chosen = m_context.folderBrowser.BrowseForFolder(
        this, kBrowseTitle, m_cbProjectDir->currentText().toStdString());
    // A cancelled browse leaves both the box and ProjectDirectory as they were.
    if (chosen) {
        ProjectDirectory = *chosen;
        m_cbProjectDir->setEditText(Q(ProjectDirectory));
    }
    UpdateData(false);
}

// The member function hides the enum of the same name, hence the leading :: on the type. Any value
// other than the two tested leaves the focus where it is.
void CGenerateClassDlg::FocusBox(::FocusBox box)
{
    if (box == ::FocusBox::ClassName)
        m_pClassName->setFocus(Qt::OtherFocusReason);
    else if (box == ::FocusBox::ProjectDir)
        m_cbProjectDir->setFocus(Qt::OtherFocusReason);
}

void CGenerateClassDlg::OnOK()
{
    WaitCursor wait;
    UpdateData(true);
    const std::string folderText = m_cbProjectDir->currentText().toStdString();
    ClassName = text::Trim(ClassName);
    ProjectDirectory = text::Trim(folderText);
    WriterContext writer{m_context.table, m_context.listedProcedure, m_context.user,
                         m_context.guid};
    const RunResult result =
        ConfirmGenerateClass(*this, ClassName, folderText, writer, m_history, m_context.settings);
    if (result.written)
        QDialog::accept();
    else
        FocusBox(result.focus);
}
