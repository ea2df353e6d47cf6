#pragma once
// The rows of the procedure list: one procedure per row, shown by its shown
// text (with its owner where the bare name would find another), in the
// server's order until a column click sorts them by that text. Sorting
// moves persistent indexes along, so the selection stays on the same
// procedure.

#include "ListedProcedure.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

class ProcedureListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ProcedureListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Empty for a row that does not exist.
    const std::string& Text(int row) const;
    const ListedProcedure& Procedure(int row) const;
    void DeleteAllItems();
    // At row, or at the end when row is beyond the last.
    void InsertItem(int row, const ListedProcedure& procedure);
    void SetItems(std::vector<ListedProcedure> procedures);
    // Case-insensitive (ASCII letters), in the given direction.
    void SortRows(bool ascending);

private:
    // The procedure, its shown text, and the same text as the views paint it.
    struct Item {
        ListedProcedure procedure;
        std::string text;
        QString display;
    };
    static Item MakeItem(ListedProcedure procedure);

    std::vector<Item> m_items;
};

// Byte comparison ignoring ASCII letter case: <0, 0, >0.
int CompareNoCase(const std::string& a, const std::string& b);
