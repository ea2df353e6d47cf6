#pragma once
// Rows of plain texts appended to a list model, for the tests and the
// pictures of the full-row list.

#include <QStandardItemModel>
#include <QStringList>

#include <initializer_list>

inline void AppendTextRows(QStandardItemModel& model, std::initializer_list<QStringList> rows)
{
    for (const QStringList& cells : rows) {
        QList<QStandardItem*> items;
        for (const QString& cell : cells)
            items.append(new QStandardItem(cell));
        model.appendRow(items);
    }
}
