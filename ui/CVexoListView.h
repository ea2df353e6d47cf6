#pragma once
// The top-left pane: the stored procedures of the connected database in one
// column. Selecting a row makes the result-set view show that procedure;
// double-click and the context menu run Execute Procedure and Generate
// Class; a click on the header sorts the rows.

#include "CListViewEx.h"
#include "CVexoDoc.h"
#include "FrameServices.h"
#include "ListedProcedure.h"

#include <memory>
#include <string>

// The first status pane during a listing, followed by the rows read so far.
inline constexpr const char* kListingProgressText = "Listing procedures... ";

class ProcedureListModel;
class ProcedureListSession;
class QMenu;

class CVexoListView : public CListViewEx, public CVexoView {
    Q_OBJECT
public:
    CVexoListView(const FrameServices& services, const ProcedureListSession& session,
                  QWidget* parent = nullptr);
    ~CVexoListView() override;

    // One column "Procedure Name" as wide as the client area.
    void OnInitialUpdate();
    void OnUpdate(CVexoView*, long) override {}

    // Empties the list and fills it for the current server kind; false after
    // a failure that has been shown (the list is then empty).
    bool FillProcedureList();

    // List operations.
    int GetItemCount() const;
    // Column 0 of a row; empty for a row that does not exist.
    std::string GetItemText(int row) const;
    void DeleteAllItems();
    void InsertItem(int row, const std::string& text);
    void SetItemSelected(int row);
    void SetItemSelectedFocused(int row);
    void EnsureVisible(int row);
    // The procedure the other panes and the generator work on: the one of
    // the remembered row, whose column 0 is its shown text.
    std::string ListedProcedureName() const { return GetItemText(m_nSelectedItem); }
    ListedProcedure Procedure() const;
    ProcedureListModel* Model() const { return m_pModel; }
    // A row selected while work ran is described once the work has ended:
    // the row selected then, once, however many keys moved the selection.
    void DescribeIfDue();

    // Handlers.
    void OnColumnClick(int column);
    void OnDblClk();
    // The popup of the context menu, or null when the list has no rows.
    std::unique_ptr<QMenu> CreateContextMenu();
    void OnRClick();
    void OnExecuteProcedure();
    void OnGenerateClass();

    int m_nSelectedItem = 0;
    bool m_bSortAscending = true;

signals:
    // Execute Procedure, Execute With Values and Generate Class, asked for
    // from the list.
    void executeProcedureRequested();
    void executeWithValuesRequested();
    void generateClassRequested();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnItemChanged(int row);
    // Runs a key or click whose new row is described after it, once the
    // item view has made that row current too: a key that comes while the
    // row is described then moves on from it.
    template <class Handle> void MoveSelection(const Handle& handle);

    FrameServices m_services;
    const ProcedureListSession& m_session;
    ProcedureListModel* m_pModel = nullptr;
    bool m_bSorting = false;
    // Whether the user was told that listed names are not UTF-8 (once).
    bool m_bToldNamesNotUtf8 = false;
    bool m_bDescribeDue = false;
    bool m_bMovingSelection = false;
};
