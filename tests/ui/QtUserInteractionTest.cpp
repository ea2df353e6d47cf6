// The application's message boxes: titled "Quorvane", with the icon asked
// for, and the answer of a Yes/No question.

#include "QtUserInteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the next message box with the given button and records it.
void AnswerNextBox(SeenBox& seen, QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        seen = {box->windowTitle(), box->text(), box->icon()};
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
    }
}

} // namespace
