#pragma once
// The rows of the procedure list: one text per procedure, in the server's
// order until a column click sorts them. Sorting moves persistent indexes
// along, so the selection stays on the same procedure.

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
    void DeleteAllItems();
    // At row, or at the end when row is beyond the last.
    void InsertItem(int row, const std::string& text);
    void SetItems(std::vector<std::string> names);
    // Case-insensitive (ASCII letters), in the given direction.
    void SortRows(bool ascending);

private:
    // The name as listed, and the same text as the views paint it.
    struct Item {
        std::string text;
        QString display;
    };
    static Item MakeItem(std::string text);

    std::vector<Item> m_items;
};

// Byte comparison ignoring ASCII letter case: <0, 0, >0.
int CompareNoCase(const std::string& a, const std::string& b);
