/*
 * Shows a text file in a read-only editor and sends the text to a printer, a preview or a PDF.
 * Loading runs from an existence check through a size-limited read to decoding, and a failure
 * returns early with the view already set or cleared. The print routes meet in PrintOn(), which
 * prints whatever the view holds at that moment, even the not-found sentence.
 */
#include "CReadMeEdit.h"

#include "Printing.h"
#include "UserInteraction.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStringDecoder>

const char* const CReadMeEdit::kNotFoundText =
    "Readme.txt not found in the current working directory.";

namespace {

// A cut at the size limit may end inside a UTF-8 sequence; drop that tail.
QByteArray WithoutBrokenTail(QByteArray bytes)
{
    // Counts the continuation bytes (10xxxxxx) at the end, at most four, then looks at the byte
    // before them. For a tail E2 82, drop is 1 and E2 is a lead byte, so two bytes go. An ASCII
    // last byte leaves the content unchanged.
    int drop = 0;
    while (drop < 4 && drop < bytes.size() &&
           (static_cast<unsigned char>(bytes.at(bytes.size() - 1 - drop)) & 0xC0) == 0x80)
        ++drop;
    if (drop < bytes.size() &&
        static_cast<unsigned char>(bytes.at(bytes.size() - 1 - drop)) >= 0xC0)
        bytes.chop(drop + 1);
    return bytes;
}

// UTF-8 when the bytes are valid UTF-8, otherwise one character per byte.
QString DecodeText(const QByteArray& bytes)
{
    // Stateless makes an incomplete sequence at the end count as an error instead of being held
    // for a next call. One such error turns the whole text to Latin-1, which is why a cut file
    // loses its broken tail first.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

CReadMeEdit::CReadMeEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    // The user may scroll, select and copy, but not change the text.
    setReadOnly(true);
    // Must follow setReadOnly(), which sets interaction flags of its own.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void CReadMeEdit::LoadReadme(IUserInteraction& user)
{
    WaitCursor wait;
    const QString path = QDir::current().filePath(QStringLiteral("Readme.txt"));
    if (!QFileInfo::exists(path)) {
        setPlainText(QString::fromLatin1(kNotFoundText));
        return;
    }
    // Emptied before opening, so the error returns below leave no earlier text on display.
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        user.ShowMessage("Readme.txt could not be opened.\n" + file.errorString().toStdString(),
                         MessageIcon::Exclamation);
        return;
    }
    QByteArray content = file.read(kMaxReadmeBytes);
    if (file.error() != QFileDevice::NoError) {
        user.ShowMessage("Readme.txt could not be read.\n" + file.errorString().toStdString(),
                         MessageIcon::Exclamation);
        return;
    }
    // Bytes remain only when the file exceeds the limit; one of exactly kMaxReadmeBytes is shown
    // whole without a message.
    if (!file.atEnd()) {
        content = WithoutBrokenTail(content);
        user.ShowMessage("Readme.txt is larger than 16 MB; only its beginning is shown.",
                         MessageIcon::Information);
    }
    SetReadmeText(content);
}

void CReadMeEdit::SetReadmeText(const QByteArray& content)
{
    setPlainText(DecodeText(content));
}

void CReadMeEdit::PrintOn(QPrinter& printer)
{
    WaitCursor wait;
    printer.setDocName(QStringLiteral("Readme.txt"));
    print(&printer);
}

void CReadMeEdit::PrintReadme()
{
    QPrintDialog dialog(&ApplicationPrinter(), this);
    dialog.setWindowTitle(QStringLiteral("Print Readme"));
    if (dialog.exec() == QDialog::Accepted)
        PrintOn(ApplicationPrinter());
}

void CReadMeEdit::PreviewReadme()
{
    QPrintPreviewDialog preview(&ApplicationPrinter(), this);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    // The preview asks for its pages through this signal and can do so repeatedly, for instance
    // after a change of page layout.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { PrintOn(*printer); });
    preview.exec();
}

bool CReadMeEdit::PrintToPdf(const QString& path)
{
    // An older file left at this path would pass the size test below even if nothing had been
    // printed.
    QFile::remove(path);
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    PrintOn(pdf);
    return QFileInfo(path).size() > 0;
}
