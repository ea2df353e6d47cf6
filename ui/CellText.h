#pragma once
// What a cell of the procedure list and of the result view gives for a
// role: its text to paint, and the same text as its tool tip; nothing else.

#include <QString>
#include <QTextDocument>
#include <QVariant>

inline QVariant CellTextData(const QString& text, int role)
{
    if (role == Qt::DisplayRole)
        return text;
    if (role == Qt::ToolTipRole) // a tool tip guesses rich text; a name is plain
        return Qt::convertFromPlainText(text);
    return {};
}
