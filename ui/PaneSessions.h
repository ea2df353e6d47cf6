#pragma once
// What each pane of the main window reads of the session it works in, and
// nothing more: the server kind of the connection and the runner of work on
// it, then what the procedure list and the result view each ask of the
// frame and of the other pane. A pane gets its session when it is
// constructed and never changes it; the main frame owns the one the program
// uses (LinkedPanes), and a test hands a pane a stand-in, so a pane needs
// no frame, no other pane and no worker thread around it.

#include "ListedProcedure.h"
#include "WorkOutcome.h"

#include <string>

class CVexoView;

// What both panes ask.
class PaneSession {
public:
    virtual ~PaneSession() = default;

    // The upper-cased DBMS name of the current (or last) connection.
    virtual const std::string& DbmsName() const = 0;
    // Runs job on the thread that owns the connection and returns once it
    // has ended (Busy, running nothing, while other work runs); label and
    // countRows say what the progress shows.
    virtual WorkOutcome RunWork(const std::string& label, bool countRows,
                                const WorkJob& job) const = 0;
};

// The procedure list's session.
class ProcedureListSession : public PaneSession {
public:
    // Whether Refresh is refilling the procedure list.
    virtual bool IsRefreshing() const = 0;
    // Whether work on the connection runs now.
    virtual bool IsWorking() const = 0;
    // A listing failed or was cancelled: the result view shows its first
    // status text again (its rows stay).
    virtual void ListingFailed() const = 0;
    // A listing found no procedure: the result view is emptied.
    virtual void NothingListed() const = 0;
    // Whether the result view describes procedureName, which the commands
    // on it need; true without a result view.
    virtual bool Describes(const std::string& procedureName) const = 0;
};

// The result view's session.
class ResultSetSession : public PaneSession {
public:
    // Whether sender is the procedure list, whose selection the view shows.
    virtual bool IsProcedureList(const CVexoView* sender) const = 0;
    // The procedure selected in the procedure list; none without a list.
    virtual ListedProcedure SelectedProcedure() const = 0;
};
