// The application's message boxes: titled "Quorvane", with the icon asked
// for, and the answer of a Yes/No question.

#include "QtUserInteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;      // of the box
    Qt::TextFormat shownFormat = Qt::AutoText; // of the label that shows the text
    QString shownText;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next message box with the given button and records it.
void AnswerNextBox(SeenBox& seen, QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(label);
        seen = {box->windowTitle(),
                box->text(),
                box->icon(),
                box->textFormat(),
                label->textFormat(),
                label->text(),
                box->standardButton(box->defaultButton())};
        box->button(button)->click();
    });
}

TEST(QtUserInteraction, MessageBoxesAreTitledQuorvaneWithTheirIcon)
{
    QtUserInteraction user;
    const std::pair<MessageIcon, QMessageBox::Icon> icons[] = {
        {MessageIcon::Exclamation, QMessageBox::Warning},
        {MessageIcon::None, QMessageBox::NoIcon},
        {MessageIcon::Information, QMessageBox::Information}};
    for (const auto& [icon, expected] : icons) {
        SeenBox seen;
        AnswerNextBox(seen, QMessageBox::Ok);
        user.ShowMessage("Invalid symbol specified.", icon);
        EXPECT_EQ(seen.title, QStringLiteral("Quorvane"));
        EXPECT_EQ(seen.text, QStringLiteral("Invalid symbol specified."));
        EXPECT_EQ(seen.icon, expected);
    }
}

TEST(QtUserInteraction, YesNoQuestionReturnsTheAnswer)
{
    QtUserInteraction user;
    for (const auto& [button, expected] :
         {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
        SeenBox seen;
        AnswerNextBox(seen, button);
        EXPECT_EQ(user.AskYesNo("<x> already exists. Replace existing file?"), expected);
        EXPECT_EQ(seen.title, QStringLiteral("Quorvane"));
        EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);
        // What cannot be undone has No as its default: Enter does not start it.
        AnswerNextBox(seen, button);
        EXPECT_EQ(user.AskYesNoDefaultNo("The data source cannot undo a trial execution of "
                                         "<sp_x>. Run it anyway?"),
                  expected);
        EXPECT_EQ(seen.defaultButton, QMessageBox::No);
    }
}

TEST(QtUserInteraction, TextsThatLookLikeMarkupAreShownAsTheyAre)
{
    // A folder the user typed, a file name, a driver's message: none of them
    // may lose a part to a guessed rich-text reading.
    const char* texts[] = {
        "The folder <b> does not exist.",
        "File Path Name: /tmp/<i>x</i>/Orders.cpp Access denied.",
        "[ma-3.1.15]PROCEDURE quorvane_odd.<br> does not exist (SQLSTATE 42000, native error 1305)",
        "Tom & Jerry &amp; <none>",
    };
    QtUserInteraction user;
    for (const char* text : texts) {
        const QString expected = QString::fromUtf8(text);
        SeenBox seen;
        AnswerNextBox(seen, QMessageBox::Ok);
        user.ShowMessage(text, MessageIcon::Exclamation);
        EXPECT_EQ(seen.format, Qt::PlainText) << text;
        EXPECT_EQ(seen.shownFormat, Qt::PlainText) << text;
        EXPECT_EQ(seen.shownText, expected);

        AnswerNextBox(seen, QMessageBox::No);
        EXPECT_FALSE(user.AskYesNo(text));
        EXPECT_EQ(seen.shownFormat, Qt::PlainText) << text;
        EXPECT_EQ(seen.shownText, expected);
    }
    // What a plain-text label shows is the text itself; a guess would have
    // read the first one as rich text and dropped the folder's name.
    EXPECT_TRUE(Qt::mightBeRichText(QString::fromUtf8(texts[0])));
    QTextDocument rich;
    rich.setHtml(QString::fromUtf8(texts[0]));
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("The folder does not exist."));
}

} // namespace
