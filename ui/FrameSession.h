#pragma once
// What a pane of the main window reads of the session it works in: the
// server kind of the connection, whether Refresh is refilling the list, the
// other pane, and the runner of work on the connection. The pane gets it
// when it is constructed and never changes it; the main frame owns the one
// the program uses, and a test hands a pane a stand-in, so a pane needs no
// frame around it.

#include "CatalogWorker.h"

#include <string>

class CVexoListView;
class CVexoResultSetView;

class FrameSession {
public:
    virtual ~FrameSession() = default;

    // The upper-cased DBMS name of the current (or last) connection.
    virtual const std::string& DbmsName() const = 0;
    // Whether Refresh is refilling the procedure list.
    virtual bool IsRefreshing() const = 0;
    // The panes; null where there is none.
    virtual CVexoListView* ProcedureList() const = 0;
    virtual CVexoResultSetView* ResultSet() const = 0;
    // Whether work on the connection runs now.
    virtual bool IsWorking() const = 0;
    // Runs job on the worker thread that owns the connection and returns
    // once it has ended (Busy, running nothing, while other work runs);
    // label and countRows say what the progress shows.
    virtual CatalogWorker::Outcome RunWork(const std::string& label, bool countRows,
                                           const CatalogWorker::Job& job) const = 0;
};
