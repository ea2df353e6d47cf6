#pragma once
// The read-me pane: Readme.txt from the working directory, read-only, and
// what the Print and Print Preview commands print whichever pane is active.

#include <QPlainTextEdit>

class IUserInteraction;
class QPrinter;

class CReadMeEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CReadMeEdit(QWidget* parent = nullptr);

    // Loads Readme.txt from the current working directory, or shows the
    // not-found sentence. A file that exists but cannot be read is reported
    // through user and leaves the view empty.
    void LoadReadme(IUserInteraction& user);
    // Replaces the text with a file's whole content (the document's load step).
    void SetReadmeText(const QByteArray& content);

    // The print dialog, then the text page by page on the application's printer.
    void PrintReadme();
    // The print preview of the text on the application's printer.
    void PreviewReadme();
    // Prints the text into a PDF file; true when the file was written.
    bool PrintToPdf(const QString& path);

    static const char* const kNotFoundText;
    // Bigger files are shown cut at this size.
    static constexpr qint64 kMaxReadmeBytes = 16 * 1024 * 1024;

private:
    void PrintOn(QPrinter& printer);
};
