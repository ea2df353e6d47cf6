/*
 * Lists the stored procedures and keeps m_nSelectedItem as the row from which the other panes take
 * their procedure. A selection change arrives in OnItemChanged, which either updates the
 * document's other views at once or marks the update as due for DescribeIfDue. Filling runs as
 * work of the session, and its rows enter the model only after that work is done. Execute and
 * generate requests leave as signals, so this pane runs neither itself.
 */
#include "CVexoListView.h"

#include "PaneSessions.h"
#include "ProcedureCatalog.h"
#include "ProcedureListModel.h"
#include "ServerIdentity.h"
#include "WaitCursor.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

CVexoListView::CVexoListView(const FrameServices& services, const ProcedureListSession& session,
                             QWidget* parent)
    : CListViewEx(parent), m_services(services), m_session(session)
{
    setObjectName(QStringLiteral("procedureList"));
    m_pModel = new ProcedureListModel(this);
    setModel(m_pModel);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &CVexoListView::OnColumnClick);
    // The handler looks only at newly selected rows: when a change merely deselects,
    // m_nSelectedItem keeps the last row.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                if (!selected.indexes().isEmpty())
                    OnItemChanged(selected.indexes().first().row());
            });
}

CVexoListView::~CVexoListView() = default;

void CVexoListView::OnInitialUpdate()
{
    // The client area as it is once a vertical scroll bar shows, so that a
    // long list needs no horizontal one; the highlight band covers the
    // strip the bar leaves free meanwhile.
    int width = viewport()->width();
    // With a viewport of 300 pixels and a scroll bar hint of 15, the column gets 285; if the bar
    // is already visible, the viewport has shrunk by itself and nothing is subtracted.
    if (!verticalScrollBar()->isVisible())
        width -= verticalScrollBar()->sizeHint().width();
    setColumnWidth(0, std::max(0, width));
}

int CVexoListView::GetItemCount() const
{
    return m_pModel->rowCount();
}

std::string CVexoListView::GetItemText(int row) const
{
    return m_pModel->Text(row);
}

void CVexoListView::DeleteAllItems()
{
    // A pending update belongs to a row that is about to vanish, so it is dropped with the rows.
    m_bDescribeDue = false;
    m_pModel->DeleteAllItems();
}

void CVexoListView::InsertItem(int row, const std::string& text)
{
    m_pModel->InsertItem(row, text);
}

void CVexoListView::SetItemSelected(int row)
{
    SelectRow(row, false);
}

void CVexoListView::SetItemSelectedFocused(int row)
{
    SelectRow(row, true);
}

void CVexoListView::EnsureVisible(int row)
{
    const QModelIndex index = m_pModel->index(row, 0);
    if (index.isValid())
        scrollTo(index, QAbstractItemView::EnsureVisible);
}

ListedProcedure CVexoListView::Procedure() const
{
    return m_pModel->Procedure(m_nSelectedItem);
}

bool CVexoListView::FillProcedureList()
{
    WaitCursor wait;
    // Painting stays off until the single exit at the end, so the emptied list is not drawn in
    // between; an early return added here would leave the view frozen.
    setUpdatesEnabled(false);
    bool result = true;
    DeleteAllItems();
    if (m_pDocument) {
        ProcedureListing listing;
        CDatabase& database = m_pDocument->m_database;
        const std::string dbmsName = m_session.DbmsName();
        const ISettingsStore& settings = m_services.settings;
        // The job writes into listing by reference, so the result may be read only after RunWork
        // has returned, and only when the outcome is Done.
        const WorkOutcome outcome =
            m_session.RunWork(kListingProgressText, true, [&](const YesNoQuestion&) {
                listing = ::FillProcedureList(database, dbmsName, settings);
                return listing.ok;
            });
        if (outcome != WorkOutcome::Done) {
            // Rows read before a failure or a cancel are not shown.
            m_session.ListingFailed();
            result = false;
        } else if (listing.names.empty()) {
            m_session.NothingListed();
        } else {
            // The list shows such names with replacement characters and
            // keeps their bytes for the call and the generated files.
            const bool notUtf8 = HasNameNotUtf8(listing.names);
            m_pModel->SetItems(std::move(listing.procedures));
            // m_nSelectedItem is read here, before the new selection overwrites it through
            // OnItemChanged.
            const int row =
                SelectionAfterFill(m_session.IsRefreshing(), m_nSelectedItem, GetItemCount());
            SetItemSelectedFocused(row);
            if (m_session.IsRefreshing())
                EnsureVisible(row);
            // The flag belongs to the view and is not reset by a refill, so later listings stay
            // silent. It is set before the message is shown, so a fill started meanwhile does not
            // repeat it.
            if (notUtf8 && !m_bToldNamesNotUtf8) {
                m_bToldNamesNotUtf8 = true;
                m_services.user.ShowMessage(kNamesNotUtf8Text, MessageIcon::Exclamation);
            }
        }
    }
    setUpdatesEnabled(true);
    return result;
}

void CVexoListView::OnItemChanged(int row)
{
    if (m_bSorting)
        return; // a sort moves the selection, it does not change it
    // The row is recorded even when the update is postponed, so whoever runs the update later
    // finds the latest row.
    m_nSelectedItem = row;
    if (!m_pDocument)
        return; // the window is going
    // While the connection is busy the selection follows the keys alone.
    m_bDescribeDue = m_session.IsWorking() || m_bMovingSelection;
    if (!m_bDescribeDue)
        m_pDocument->UpdateAllViews(this, 0);
}

void CVexoListView::DescribeIfDue()
{
    // While work still runs, the flag is left set, so a later call can still do the update.
    if (!m_bDescribeDue || !m_pDocument || m_session.IsWorking())
        return;
    // Cleared before the update, because a selection made while the update runs may set it again;
    // clearing it afterwards would lose that row.
    m_bDescribeDue = false;
    if (m_pDocument->IsConnected() && GetItemCount() > 0)
        m_pDocument->UpdateAllViews(this, 0);
}

// Handlers can nest, so the previous flag is restored instead of being set to false, and only the
// outermost call describes. If a key handler selects row 4 and then row 5, OnItemChanged just
// marks the update as due, and one update follows for row 5.
template <class Handle> void CVexoListView::MoveSelection(const Handle& handle)
{
    const bool outer = m_bMovingSelection;
    m_bMovingSelection = true;
    handle();
    m_bMovingSelection = outer;
    if (!outer)
        DescribeIfDue();
}

void CVexoListView::keyPressEvent(QKeyEvent* event)
{
    MoveSelection([&] { CListViewEx::keyPressEvent(event); });
}

void CVexoListView::mousePressEvent(QMouseEvent* event)
{
    MoveSelection([&] { CListViewEx::mousePressEvent(event); });
}

void CVexoListView::focusInEvent(QFocusEvent* event)
{
    CListViewEx::focusInEvent(event);
    // Runs after the base handler so that the remembered row has the last word, whatever row that
    // handler made current.
    SetItemSelectedFocused(m_nSelectedItem);
    InvalidateSelectedRows();
}

void CVexoListView::focusOutEvent(QFocusEvent* event)
{
    CListViewEx::focusOutEvent(event);
    SetItemSelected(m_nSelectedItem);
    InvalidateSelectedRows();
}

void CVexoListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    CListViewEx::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        OnDblClk();
}

void CVexoListView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    OnRClick();
}

void CVexoListView::OnDblClk()
{
    if (GetItemCount() == 0)
        return; // no procedure is listed, so there is none to run
    WaitCursor wait;
    if (OffersExecute(m_session.DbmsName()))
        emit executeProcedureRequested();
}

// The caller owns the menu although it also has this view as its Qt parent; destroying it first
// removes it from the parent, so it is not deleted twice.
std::unique_ptr<QMenu> CVexoListView::CreateContextMenu()
{
    if (GetItemCount() == 0)
        return nullptr;
    auto menu = std::make_unique<QMenu>(QStringLiteral("&VexoListVw"), this);
    QAction* execute = menu->addAction(QStringLiteral("&Execute Procedure"));
    QAction* withValues = menu->addAction(QStringLiteral("Execute With &Values..."));
    QAction* generate = menu->addAction(QStringLiteral("&Generate Class..."));
    connect(execute, &QAction::triggered, this, &CVexoListView::OnExecuteProcedure);
    connect(withValues, &QAction::triggered, this, [this] {
        WaitCursor wait;
        emit executeWithValuesRequested();
    });
    connect(generate, &QAction::triggered, this, &CVexoListView::OnGenerateClass);
    // All three work on the described procedure; after a cancelled or failed
    // describe there is none.
    const bool described = m_session.Describes(ListedProcedureName());
    // Running needs both a described procedure and a server kind that offers it, while generating
    // needs only the description. On a kind without Execute, a described procedure therefore
    // leaves Generate Class as the one enabled entry.
    const bool executable = described && OffersExecute(m_session.DbmsName());
    execute->setEnabled(executable);
    withValues->setEnabled(executable);
    generate->setEnabled(described);
    return menu;
}

void CVexoListView::OnRClick()
{
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    // exec blocks until the popup closes, which keeps the menu alive for as long as it is shown.
    if (menu)
        menu->exec(QCursor::pos());
}

void CVexoListView::OnExecuteProcedure()
{
    WaitCursor wait;
    emit executeProcedureRequested();
}

void CVexoListView::OnGenerateClass()
{
    WaitCursor wait;
    emit generateClassRequested();
}

void CVexoListView::OnColumnClick(int column)
{
    WaitCursor wait;
    if (column != 0)
        return;
    // The flag is flipped before sorting and starts as true, so the first click sorts descending
    // and the second ascending.
    m_bSortAscending = !m_bSortAscending;
    // The selection may move with its row during the sort; without this flag OnItemChanged would
    // take that for a new choice and describe the same procedure again.
    m_bSorting = true;
    m_pModel->SortRows(m_bSortAscending);
    m_bSorting = false;
    const QModelIndexList selected = selectionModel()->selectedRows();
    // The same procedure now sits at another row, so the index is read back: if it moved from row
    // 2 to row 7, 7 is stored. With nothing selected it becomes -1, for which GetItemText gives an
    // empty name.
    m_nSelectedItem = selected.isEmpty() ? -1 : selected.first().row();
}
