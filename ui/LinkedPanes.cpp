#include "LinkedPanes.h"

#include "CVexoListView.h"
#include "CVexoResultSetView.h"

void LinkedPanes::ListingFailed() const
{
    if (CVexoResultSetView* resultSet = ResultSet())
        resultSet->Table().SetInitialStatusText();
}

void LinkedPanes::NothingListed() const
{
    if (CVexoResultSetView* resultSet = ResultSet())
        resultSet->DeleteAllItems();
}

bool LinkedPanes::Describes(const std::string& procedureName) const
{
    const CVexoResultSetView* resultSet = ResultSet();
    return !resultSet || resultSet->Describes(procedureName);
}

bool LinkedPanes::IsProcedureList(const CVexoView* sender) const
{
    const CVexoListView* list = ProcedureList();
    return sender && list && sender == static_cast<const CVexoView*>(list);
}

ListedProcedure LinkedPanes::SelectedProcedure() const
{
    const CVexoListView* list = ProcedureList();
    return list ? list->Procedure() : ListedProcedure();
}
