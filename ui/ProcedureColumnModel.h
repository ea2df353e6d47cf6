#pragma once
// The procedure column table as the six-column list of the result-set view.
// The table tells the model before and after every change of its rows, and
// the model brackets them with its own notifications; a change of the
// counters, the name or the status text is passed on as summaryChanged.

#include "ProcedureColumnTable.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

class ProcedureColumnModel : public QAbstractTableModel, private IProcedureColumnTableObserver {
    Q_OBJECT
public:
    explicit ProcedureColumnModel(ProcedureColumnTable& table, QObject* parent = nullptr);
    ~ProcedureColumnModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    void summaryChanged();

private:
    void BeforeInsertRow(int row) override;
    void AfterInsertRow(int row) override;
    void BeforeRemoveRow(int row) override;
    void AfterRemoveRow(int row) override;
    void BeforeRemoveAllRows() override;
    void AfterRemoveAllRows() override;
    void CellChanged(int row, int cell) override;
    void SummaryChanged() override;

    std::array<QString, kCellCount> DisplayRow(int row) const;

    ProcedureColumnTable& m_table;
    // The cells as the view paints them, kept with the table's rows.
    std::vector<std::array<QString, kCellCount>> m_display;
};
