#pragma once
// The lower pane: the procedure column table of the procedure selected in
// the procedure list, as a six-column list. It owns the table, refills it
// from the catalog whenever the procedure list reports a new selection,
// and runs the trial execution that appends the result columns.

#include "CListViewEx.h"
#include "CVexoDoc.h"
#include "FrameServices.h"
#include "ProcedureColumnTable.h"
#include "TrialValues.h"

#include <cstdint>
#include <string>

// The first status pane during a trial execution: "Running <name>...".
std::string TrialProgressText(const std::string& procedureName);

class ProcedureColumnModel;
class ResultSetSession;

class CVexoResultSetView : public CListViewEx, public CVexoView {
    Q_OBJECT
public:
    CVexoResultSetView(const FrameServices& services, const ResultSetSession& session,
                       QWidget* parent = nullptr);
    ~CVexoResultSetView() override;

    // The six columns, each a sixth of the client area's width.
    void OnInitialUpdate();
    // Only a selection in the procedure list refills the table.
    void OnUpdate(CVexoView* sender, long hint) override;

    // Rebuilds the table from the catalog for the listed procedure; false
    // after a failure that has been shown.
    bool FillFromCatalog(bool withBindings);
    // Finds the result columns (described without running where the
    // settings and the data source allow, else by the trial execution, with
    // values for the parameters they name); false after a failure that has
    // been shown. What the trial found ends the status text.
    bool ExecuteProcedure(const TrialValues& values = {});
    // Removes every row, which resets the counters and frees the bindings.
    void DeleteAllItems();
    // Whether the table describes the procedure name: the last fill, for
    // that name, succeeded and the rows have not been removed since. A
    // cancelled or failed fill leaves no procedure described.
    bool Describes(const std::string& procedureName) const
    {
        return !m_strDescribed.empty() && m_strDescribed == procedureName;
    }

    ProcedureColumnTable& Table() { return m_table; }
    const ProcedureColumnTable& Table() const { return m_table; }
    ProcedureColumnModel* Model() const { return m_pModel; }

    // The row named by the last change of a row's state; -1 before any.
    int32_t TrackedItem = -1;

signals:
    // Counters, procedure name or status text changed.
    void summaryChanged();
    // The procedure the table describes changed (see Describes).
    void describedChanged();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void RestoreTrackedRow(bool focused);
    void SetDescribed(const std::string& procedureName);

    FrameServices m_services;
    const ResultSetSession& m_session;
    ProcedureColumnTable m_table;
    ProcedureColumnModel* m_pModel = nullptr;
    std::string m_strDescribed;
};
