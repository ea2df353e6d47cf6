#include "QtUserInteraction.h"

#include "WaitCursor.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QMessageBox::Icon ToQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

// Every box shows its text as plain text: names, file paths and driver
// messages may hold "<" and "&", which a guessed rich text would swallow.

QWidget* QtUserInteraction::Owner() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (m_owner)
        return m_owner.data();
    return QApplication::activeWindow();
}

bool QtUserInteraction::AskYesNo(const std::string& text)
{
    return Ask(text, true);
}

bool QtUserInteraction::AskYesNoDefaultNo(const std::string& text)
{
    return Ask(text, false);
}

bool QtUserInteraction::Ask(const std::string& text, bool defaultYes)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No, Owner());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    CursorScope arrow(Qt::ArrowCursor); // the box waits for the user
    return box.exec() == QMessageBox::Yes;
}

void QtUserInteraction::ShowMessage(const std::string& text, MessageIcon icon)
{
    QMessageBox box(ToQtIcon(icon), QString::fromLatin1(kApplicationTitle),
                    QString::fromStdString(text), QMessageBox::Ok, Owner());
    box.setTextFormat(Qt::PlainText);
    CursorScope arrow(Qt::ArrowCursor); // the box waits for the user
    box.exec();
}
