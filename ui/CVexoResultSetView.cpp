#include "CVexoResultSetView.h"

#include "CMainFrame.h"
#include "CVexoListView.h"
#include "ProcedureColumnCatalog.h"
#include "ProcedureColumnModel.h"
#include "ResultSetDiscovery.h"
#include "ServerIdentity.h"
#include "Settings.h"
#include "WaitCursor.h"

#include <QHeaderView>

CVexoResultSetView::CVexoResultSetView(QWidget* parent) : CListViewEx(parent)
{
    setObjectName(QStringLiteral("resultSetView"));
    m_pModel = new ProcedureColumnModel(m_table, this);
    setModel(m_pModel);
    header()->setStretchLastSection(false);
    connect(m_pModel, &ProcedureColumnModel::summaryChanged, this,
            &CVexoResultSetView::summaryChanged);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid())
                    TrackedItem = current.row();
            });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                if (!selected.indexes().isEmpty())
                    TrackedItem = selected.indexes().first().row();
            });
}

CVexoResultSetView::~CVexoResultSetView()
{
    // The model goes with the view's children; it must stop observing first.
    delete m_pModel;
    m_pModel = nullptr;
}

CMainFrame* CVexoResultSetView::MainFrame() const
{
    return qobject_cast<CMainFrame*>(window());
}

void CVexoResultSetView::OnInitialUpdate()
{
    const int width = viewport()->width() / kCellCount;
    for (int column = 0; column < kCellCount; ++column)
        setColumnWidth(column, width);
}

void CVexoResultSetView::OnUpdate(CVexoView* sender, long)
{
    if (!dynamic_cast<CVexoListView*>(sender))
        return;
    CMainFrame* frame = MainFrame();
    if (!frame)
        return;
    bool result = false;
    if (IsAnywhereKind(frame->m_strDBMSName))
        result = FillFromCatalog(false);
    if (IsSqlServerKind(frame->m_strDBMSName))
        result = FillFromCatalog(true);
    if (!result) {
        DeleteAllItems();
        m_table.SetInitialStatusText();
    }
}

bool CVexoResultSetView::FillFromCatalog(bool withBindings)
{
    WaitCursor wait;
    CMainFrame* frame = MainFrame();
    if (!frame || !m_pDocument)
        return false;
    const CVexoListView* list = frame->GetProcedureListView();
    const std::string name = list ? list->ListedProcedureName() : std::string();
    return ::FillFromCatalog(m_pDocument->m_database, m_table, name, withBindings,
                             frame->Settings(), frame->User());
}

bool CVexoResultSetView::ExecuteProcedure()
{
    CMainFrame* frame = MainFrame();
    if (!frame || !m_pDocument)
        return false;
    const TrialRun run = settings::ReadInt(frame->Settings(), settings::RollbackTrial) != 0
                             ? TrialRun::RollBack
                             : TrialRun::Commit;
    return ::ExecuteProcedure(m_pDocument->m_database, m_table, frame->Settings(), frame->User(),
                              run);
}

void CVexoResultSetView::RestoreTrackedRow(bool focused)
{
    if (TrackedItem == -1)
        return;
    const QModelIndex index = m_pModel->index(TrackedItem, 0);
    if (!index.isValid())
        return;
    const auto flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    if (focused)
        selectionModel()->setCurrentIndex(index, flags);
    else if (!selectionModel()->isRowSelected(TrackedItem, QModelIndex()))
        selectionModel()->select(index, flags);
    InvalidateSelectedRows();
}

void CVexoResultSetView::focusInEvent(QFocusEvent* event)
{
    // The item view makes the first row current when it gains the focus
    // without one; here the focus alone changes no row's state.
    const bool hadCurrent = currentIndex().isValid();
    const int32_t tracked = TrackedItem;
    CListViewEx::focusInEvent(event);
    if (!hadCurrent && currentIndex().isValid()) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        TrackedItem = tracked;
    }
    RestoreTrackedRow(true);
}

void CVexoResultSetView::focusOutEvent(QFocusEvent* event)
{
    CListViewEx::focusOutEvent(event);
    RestoreTrackedRow(false);
}
