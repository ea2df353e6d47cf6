#include "ProcedureListModel.h"

#include "CellText.h"

#include <algorithm>
#include <numeric>

namespace {
const std::string kNoText;
const ListedProcedure kNoProcedure;
constexpr const char* kHeader = "Procedure Name";

// Leaves bytes outside A to Z alone, so the result does not depend on the locale.
unsigned char Fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
} // namespace

int CompareNoCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Bytes are compared as unsigned, which places non-ASCII bytes after ASCII ones whether or
        // not char is signed.
        const int d =
            Fold(static_cast<unsigned char>(a[i])) - Fold(static_cast<unsigned char>(b[i]));
        if (d != 0)
            return d;
    }
    // When one name is a prefix of the other, the shorter comes first: "Get" before "GETALL".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

ProcedureListModel::Item ProcedureListModel::MakeItem(ListedProcedure procedure)
{
    std::string text = ShownProcedureName(procedure);
    QString display = QString::fromStdString(text);
    return Item{std::move(procedure), std::move(text), std::move(display)};
}

int ProcedureListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

int ProcedureListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ProcedureListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return CellTextData(m_items[static_cast<size_t>(index.row())].display, role);
}

QVariant ProcedureListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return QString::fromLatin1(kHeader);
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

const std::string& ProcedureListModel::Text(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return kNoText;
    return m_items[static_cast<size_t>(row)].text;
}

const ListedProcedure& ProcedureListModel::Procedure(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return kNoProcedure;
    return m_items[static_cast<size_t>(row)].procedure;
}

void ProcedureListModel::DeleteAllItems()
{
    if (m_items.empty())
        return;
    beginResetModel();
    m_items.clear();
    endResetModel();
}

void ProcedureListModel::InsertItem(int row, const ListedProcedure& procedure)
{
    const int at = (row < 0 || row > rowCount()) ? rowCount() : row;
    beginInsertRows(QModelIndex(), at, at);
    m_items.insert(m_items.begin() + at, MakeItem(procedure));
    endInsertRows();
}

void ProcedureListModel::SetItems(std::vector<ListedProcedure> procedures)
{
    std::vector<Item> items;
    items.reserve(procedures.size());
    for (ListedProcedure& procedure : procedures)
        items.push_back(MakeItem(std::move(procedure)));
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void ProcedureListModel::SortRows(bool ascending)
{
    if (m_items.size() < 2)
        return;
    // Must come before the persistent indexes are read below, because views may create some in
    // response to this signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<size_t> order(m_items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts row numbers rather than items, so the old position of each item stays known. Names
    // equal but for case keep their present order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = CompareNoCase(m_items[a].text, m_items[b].text);
        return ascending ? c < 0 : c > 0;
    });
    std::vector<Item> sorted;
    sorted.reserve(m_items.size());
    std::vector<int> newRowOf(m_items.size());
    // order maps new rows to old ones, newRowOf the reverse. For c, a, b ascending, order is 1, 2,
    // 0 and newRowOf is 2, 0, 1.
    for (size_t newRow = 0; newRow < order.size(); ++newRow) {
        sorted.push_back(std::move(m_items[order[newRow]]));
        newRowOf[order[newRow]] = static_cast<int>(newRow);
    }
    m_items = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // Each persistent index is moved to the new row of the item it pointed at; the column stays
    // the same.
    for (const QModelIndex& index : before)
        after.append(this->index(newRowOf[static_cast<size_t>(index.row())], index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
