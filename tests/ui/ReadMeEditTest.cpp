/*
 * Checks the read-me view: loading Readme.txt from the current directory, refusing edits, and
 * printing and previewing its text. Tests that load the file first create a ScopedWorkingDir and
 * place there whatever the view is to find. Modal dialogs block the call that opens them, so a
 * single-shot timer is queued beforehand; it fires inside the dialog's event loop, notes what the
 * test needs and closes the dialog.
 */
#include "CReadMeEdit.h"
#include "Printing.h"
#include "WidgetTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Opening with WriteOnly truncates, so each call replaces the earlier content, and the file is
// closed when the QFile goes out of scope. A failed ASSERT leaves only this function; the calling
// test runs on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Counts page objects in the raw bytes, which relies on their dictionaries being uncompressed and
// spaced exactly like the search text. The newline in it keeps the /Type /Pages node from being
// counted. The result is -1 when the file cannot be opened or is not a PDF.
int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    if (!pdf.startsWith("%PDF"))
        return -1;
    int pages = 0;
    for (qsizetype at = 0; (at = pdf.indexOf("/Type /Page\n", at)) >= 0; ++at)
        ++pages;
    return pages;
}

TEST(ReadMeEdit, ShowsTheNotFoundSentenceReadOnlyWithoutAFile)
{
    ScopedWorkingDir dir;
    ScriptedUser user;
    CReadMeEdit view;
    view.LoadReadme(user);
    EXPECT_EQ(view.toPlainText(),
              QStringLiteral("Readme.txt not found in the current working directory."));
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_TRUE(user.messages.empty());
}

// Line ends come back as plain newlines. Bytes that are not valid UTF-8 are read as Latin-1: a
// lone 0xE9 before a blank is no UTF-8 sequence, yet shows as the same letter as the pair 0xC3
// 0xA9.
TEST(ReadMeEdit, LoadsTheFileAsItIsAndAnEmptyFileSilently)
{
    ScopedWorkingDir dir;
    struct Case {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"", ""},
        {"Line one\r\nLine two\r\n", "Line one\nLine two\n"},
        {"caf\xc3\xa9 UTF-8", QString::fromUtf8("caf\xc3\xa9 UTF-8")},
        {"caf\xe9 Latin-1", QString::fromUtf8("caf\xc3\xa9 Latin-1")},
    };
    for (const Case& c : cases) {
        WriteFile(dir.FilePath("Readme.txt"), c.bytes);
        ScriptedUser user;
        CReadMeEdit view;
        view.LoadReadme(user);
        EXPECT_EQ(view.toPlainText(), c.shown) << c.bytes.constData();
        EXPECT_TRUE(user.messages.empty());
    }
}

TEST(ReadMeEdit, AReadmeThatCannotBeReadIsReportedAndLeavesTheViewEmpty)
{
    ScopedWorkingDir dir;
    // A folder of that name exists but cannot be read as a file, which separates this failure from
    // the not-found case, where no message appears.
    ASSERT_TRUE(QDir(dir.FilePath(".")).mkdir("Readme.txt"));
    ScriptedUser user;
    CReadMeEdit view;
    // Gives the view some text, so that an empty view afterwards proves that the failed load
    // cleared it.
    view.setPlainText("old");
    view.LoadReadme(user);
    EXPECT_EQ(view.toPlainText(), QString());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages.front().icon, MessageIcon::Exclamation);
    // rfind with position 0 can match only at the start, so this tests the beginning of the
    // message and leaves the rest open.
    EXPECT_EQ(user.messages.front().text.rfind("Readme.txt could not be", 0), 0u);
}

TEST(ReadMeEdit, TypingAndPastingChangeNothing)
{
    CReadMeEdit view;
    view.setPlainText("Fixed text");
    view.show();
    view.setFocus();
    QApplication::clipboard()->setText("pasted");
    QTest::keyClicks(&view, "abc");
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Delete);
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Fixed text"));
}

// The read-me view beside another pane that has the focus.
struct ReadmeBesideFocusedPane : ::testing::Test {
    void SetUp() override
    {
        // The layout makes both widgets children of the window, which deletes them, so the fixture
        // needs no clean-up of its own.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other = new QLineEdit);
        layout->addWidget(view = new CReadMeEdit);
        window.show();
        QApplication::setActiveWindow(&window);
        // The focus is put outside the view, so the tests show that printing and previewing do not
        // depend on the view having it.
        other->setFocus();
    }
    static QByteArray LongText()
    {
        QByteArray text;
        for (int i = 0; i < 200; ++i)
            text += "Line " + QByteArray::number(i) + "\n";
        return text;
    }
    QWidget window;
    QLineEdit* other = nullptr;
    CReadMeEdit* view = nullptr;
};

TEST_F(ReadmeBesideFocusedPane, PrintsTheReadmeText)
{
    ScopedWorkingDir dir;
    ScriptedUser user;
    view->LoadReadme(user); // the not-found sentence, one page
    const QString pdf = dir.FilePath("out.pdf");
    ASSERT_TRUE(view->PrintToPdf(pdf));
    EXPECT_EQ(PdfPageCount(pdf), 1);

    view->SetReadmeText(LongText());
    ASSERT_TRUE(view->PrintToPdf(pdf));
    // Only a lower bound, since the exact number of pages depends on the font and the page size.
    EXPECT_GT(PdfPageCount(pdf), 2);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(ReadmeBesideFocusedPane, PreviewsTheReadmeText)
{
    view->SetReadmeText(LongText());
    int pages = -1;
    QPrinter* printer = nullptr;
    QTimer::singleShot(0, [&pages, &printer] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        printer = preview->printer();
        auto* pagesWidget = preview->findChild<QPrintPreviewWidget*>();
        if (pagesWidget) {
            // Has the pages generated now, so the count does not depend on whether the dialog has
            // already painted its preview.
            pagesWidget->updatePreview();
            pages = pagesWidget->pageCount();
        }
        preview->reject();
    });
    view->PreviewReadme();
    EXPECT_GT(pages, 2);
    // Compares addresses only: preview and print setup must share one printer object, or the
    // chosen page setup would not apply to the read-me.
    EXPECT_EQ(printer, &ApplicationPrinter());
}

TEST(PrintSetup, SetsUpThePrinterTheReadmeIsPrintedOn)
{
    QPrinter* printer = nullptr;
    QTimer::singleShot(0, [&printer] {
        auto* setup = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        // If another window or none is active, printer stays null and the comparison at the end
        // fails.
        if (!setup)
            return;
        printer = setup->printer();
        setup->reject();
    });
    OnFilePrintSetup(nullptr);
    EXPECT_EQ(printer, &ApplicationPrinter());
}

} // namespace
