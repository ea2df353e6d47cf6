#pragma once
// Both panes' sessions, for the one who holds both panes (the main frame,
// or a test without one): what one pane asks of the other goes to it here,
// so neither pane knows the other. The holder gives the panes (null where
// there is none) and the rest of the session.

#include "PaneSessions.h"

class CVexoListView;
class CVexoResultSetView;

class LinkedPanes : public ProcedureListSession, public ResultSetSession {
public:
    virtual CVexoListView* ProcedureList() const = 0;
    virtual CVexoResultSetView* ResultSet() const = 0;

    void ListingFailed() const override;
    void NothingListed() const override;
    bool Describes(const std::string& procedureName) const override;
    bool IsProcedureList(const CVexoView* sender) const override;
    ListedProcedure SelectedProcedure() const override;
};
