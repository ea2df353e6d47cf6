#include "ProcedureColumnModel.h"

#include "CellText.h"

ProcedureColumnModel::ProcedureColumnModel(ProcedureColumnTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table)
{
    // Rows already in the table were never announced to this model, so they are copied before
    // observing starts.
    for (int row = 0; row < m_table.RowCount(); ++row)
        m_display.push_back(DisplayRow(row));
    m_table.SetObserver(this);
}

std::array<QString, kCellCount> ProcedureColumnModel::DisplayRow(int row) const
{
    std::array<QString, kCellCount> cells;
    for (int cell = 0; cell < kCellCount; ++cell)
        cells[static_cast<size_t>(cell)] = QString::fromStdString(m_table.GetCellText(row, cell));
    return cells;
}

ProcedureColumnModel::~ProcedureColumnModel()
{
    // The table may live on, and must not keep calling a destroyed observer.
    m_table.SetObserver(nullptr);
}

int ProcedureColumnModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_display.size());
}

int ProcedureColumnModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kCellCount;
}

QVariant ProcedureColumnModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return CellTextData(
        m_display[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())], role);
}

QVariant ProcedureColumnModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kCellCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kProcedureColumnHeaders[static_cast<size_t>(section)]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void ProcedureColumnModel::BeforeInsertRow(int row)
{
    // Qt needs this before the row count changes; both row arguments are the same because one row
    // is inserted.
    beginInsertRows(QModelIndex(), row, row);
}

void ProcedureColumnModel::AfterInsertRow(int row)
{
    // The table already holds the new row here, so its cells can be read. The copy must grow
    // before endInsertRows, when views ask for the new row.
    m_display.insert(m_display.begin() + row, DisplayRow(row));
    endInsertRows();
}

void ProcedureColumnModel::BeforeRemoveRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
}

void ProcedureColumnModel::AfterRemoveRow(int row)
{
    m_display.erase(m_display.begin() + row);
    endRemoveRows();
}

void ProcedureColumnModel::BeforeRemoveAllRows()
{
    beginResetModel();
}

void ProcedureColumnModel::AfterRemoveAllRows()
{
    // The table's rows are gone, or replaced by others.
    m_display.clear();
    // The reset covers a refill as well as an emptying: with no rows left the loop adds nothing.
    for (int row = 0; row < m_table.RowCount(); ++row)
        m_display.push_back(DisplayRow(row));
    endResetModel();
}

void ProcedureColumnModel::CellChanged(int row, int cell)
{
    // The copy is refreshed before the signal, because views answer dataChanged by reading the
    // cell again. The tool tip role is named too, as it is derived from the same text.
    m_display[static_cast<size_t>(row)][static_cast<size_t>(cell)] =
        QString::fromStdString(m_table.GetCellText(row, cell));
    const QModelIndex changed = index(row, cell);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::ToolTipRole});
}

void ProcedureColumnModel::SummaryChanged()
{
    emit summaryChanged();
}
