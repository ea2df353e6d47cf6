#include "ProcedureColumnModel.h"

ProcedureColumnModel::ProcedureColumnModel(ProcedureColumnTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table)
{
    m_table.SetObserver(this);
}

ProcedureColumnModel::~ProcedureColumnModel()
{
    m_table.SetObserver(nullptr);
}

int ProcedureColumnModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.RowCount();
}

int ProcedureColumnModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kCellCount;
}

QVariant ProcedureColumnModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return QString::fromStdString(m_table.GetCellText(index.row(), index.column()));
    return {};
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
    beginInsertRows(QModelIndex(), row, row);
}

void ProcedureColumnModel::AfterInsertRow(int)
{
    endInsertRows();
}

void ProcedureColumnModel::BeforeRemoveRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
}

void ProcedureColumnModel::AfterRemoveRow(int)
{
    endRemoveRows();
}

void ProcedureColumnModel::BeforeRemoveAllRows()
{
    beginResetModel();
}

void ProcedureColumnModel::AfterRemoveAllRows()
{
    endResetModel();
}

void ProcedureColumnModel::CellChanged(int row, int cell)
{
    const QModelIndex changed = index(row, cell);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::ToolTipRole});
}

void ProcedureColumnModel::SummaryChanged()
{
    emit summaryChanged();
}
