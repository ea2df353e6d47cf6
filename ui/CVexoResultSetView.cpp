/*
 * Shows the columns of the selected procedure and keeps that table in step with the procedure
 * list. FillFromCatalog and ExecuteProcedure both let their job work on a separate table and move
 * it into m_table after RunWork returns, so the attached model never shows a half-filled one.
 * m_strDescribed is set only at the end of a successful fill and tells the other commands whether
 * there is a procedure to work on. TrackedItem remembers the user's row across focus changes and
 * trial runs.
 */
#include "CVexoResultSetView.h"

#include "PaneSessions.h"
#include "ProcedureColumnCatalog.h"
#include "ProcedureColumnModel.h"
#include "ResultSetDiscovery.h"
#include "ServerIdentity.h"
#include "Settings.h"
#include "WaitCursor.h"

#include <QHeaderView>

std::string TrialProgressText(const std::string& procedureName)
{
    return "Running " + procedureName + "...";
}

CVexoResultSetView::CVexoResultSetView(const FrameServices& services,
                                       const ResultSetSession& session, QWidget* parent)
    : CListViewEx(parent), m_services(services), m_session(session)
{
    setObjectName(QStringLiteral("resultSetView"));
    m_pModel = new ProcedureColumnModel(m_table, this);
    setModel(m_pModel);
    header()->setStretchLastSection(false);
    connect(m_pModel, &ProcedureColumnModel::summaryChanged, this,
            &CVexoResultSetView::summaryChanged);
    // The current row and the selection can change separately, so both signals record the row, and
    // the later one wins.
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

void CVexoResultSetView::OnInitialUpdate()
{
    // The division rounds down: with six columns, 605 pixels give 100 each and leave 5 free, so
    // the columns never need a horizontal scroll bar.
    const int width = viewport()->width() / kCellCount;
    for (int column = 0; column < kCellCount; ++column)
        setColumnWidth(column, width);
}

void CVexoResultSetView::OnUpdate(CVexoView* sender, long)
{
    if (!m_session.IsProcedureList(sender))
        return;
    // A kind that offers Execute binds the parameters for it.
    bool result = false;
    // For a server kind that is not recognised the catalog is not asked, and the table is emptied
    // below as after a failure.
    if (ServerKindOf(m_session.DbmsName()))
        result = FillFromCatalog(OffersExecute(m_session.DbmsName()));
    // A cancelled fill leaves the previous procedure's rows in m_table, so they are removed here
    // lest they appear under the new selection.
    if (!result) {
        DeleteAllItems();
        m_table.SetInitialStatusText();
    }
}

void CVexoResultSetView::SetDescribed(const std::string& procedureName)
{
    // Setting the same name again emits nothing. A refill of the same procedure still emits twice,
    // since the name goes to empty first and then back.
    if (m_strDescribed == procedureName)
        return;
    m_strDescribed = procedureName;
    emit describedChanged();
}

void CVexoResultSetView::DeleteAllItems()
{
    SetDescribed(std::string());
    m_table.RemoveAllRows();
}

bool CVexoResultSetView::FillFromCatalog(bool withBindings)
{
    WaitCursor wait;
    // Cleared before the work starts, so that no procedure counts as described while the fill is
    // under way.
    SetDescribed(std::string());
    if (!m_pDocument)
        return false;
    const ListedProcedure procedure = m_session.SelectedProcedure();
    const std::string name = ShownProcedureName(procedure);
    // The worker fills a table of its own; the view's table takes it whole.
    ProcedureColumnTable filled;
    CDatabase& database = m_pDocument->m_database;
    const ISettingsStore& settings = m_services.settings;
    // Starts as true so that a job which ends before the assignment is not reported as a missing
    // catalog function.
    bool catalogOffered = true;
    const WorkOutcome outcome = m_session.RunWork(name, false, [&](const YesNoQuestion&) {
        // The answer goes into catalogOffered and the job itself returns true: a source without
        // this catalog function still ends as Done, and the procedure counts as described.
        catalogOffered = ::FillFromCatalog(database, filled, procedure, withBindings, settings);
        return true;
    });
    if (outcome == WorkOutcome::Cancelled || outcome == WorkOutcome::Busy)
        return false;
    if (!catalogOffered)
        ShowProcedureColumnsNotSupported(m_services.user);
    // The table is taken over after a failed job too; the false returned below makes OnUpdate
    // empty it.
    m_table.TakeContents(std::move(filled));
    if (outcome != WorkOutcome::Done)
        return false;
    SetDescribed(name);
    return true;
}

bool CVexoResultSetView::ExecuteProcedure(const TrialValues& values)
{
    if (!m_pDocument)
        return false;
    // The trial runs on a copy: a cancel leaves the table as it was.
    ProcedureColumnTable trial = m_table.Clone();
    CDatabase& database = m_pDocument->m_database;
    const ISettingsStore& settings = m_services.settings;
    // Any value other than 0 selects the rollback; only 0 commits what the trial did.
    TrialOptions options(settings::ReadInt(settings, settings::RollbackTrial) != 0
                             ? TrialRun::RollBack
                             : TrialRun::Commit);
    options.describeFirst = settings::ReadInt(settings, settings::DescribeFirst) != 0;
    options.sqlServerKind = IsSqlServerKind(m_session.DbmsName());
    options.values = values;
    const WorkOutcome outcome = m_session.RunWork(
        TrialProgressText(m_table.ProcedureName()), false, [&](const YesNoQuestion& ask) {
            return ::ExecuteProcedure(database, trial, settings, ask, options);
        });
    if (outcome == WorkOutcome::Cancelled || outcome == WorkOutcome::Busy)
        return false;
    // The parameter rows stay, so the row the user was on stays too.
    const int32_t tracked = TrackedItem;
    // Also reached when the trial failed, so what it left in its copy is shown. Replacing the rows
    // can move the selection, whose handlers write TrackedItem, hence the saved value is put back
    // before the row is restored.
    m_table.TakeContents(std::move(trial));
    TrackedItem = tracked;
    RestoreTrackedRow(hasFocus());
    return outcome == WorkOutcome::Done;
}

void CVexoResultSetView::RestoreTrackedRow(bool focused)
{
    if (SelectRow(TrackedItem, focused))
        InvalidateSelectedRows();
}

void CVexoResultSetView::focusInEvent(QFocusEvent* event)
{
    // The item view makes the first row current when it gains the focus
    // without one; here the focus alone changes no row's state.
    const bool hadCurrent = currentIndex().isValid();
    // Saved before the base handler runs, because the row it may make current would overwrite
    // TrackedItem through currentChanged.
    const int32_t tracked = TrackedItem;
    CListViewEx::focusInEvent(event);
    if (!hadCurrent && currentIndex().isValid()) {
        // NoUpdate takes away the current row without touching the selection. The invalid index is
        // ignored by the currentChanged handler, so TrackedItem has to be put back by hand.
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
