#pragma once
// The single document: the one ODBC connection of the run and the name of
// its database, and the views that show it. A view that changes what the
// others show asks the document to update them.

#include "CDatabase.h"
#include "NonCopyable.h"

#include <string>
#include <vector>

class CVexoDoc;

// A pane attached to the document; it detaches itself when it goes.
class CVexoView : private NonCopyable {
public:
    CVexoView() = default;
    virtual ~CVexoView();

    // sender: the view that asked for the update, or null.
    virtual void OnUpdate(CVexoView* sender, long hint) = 0;

    // Attaches to document (null: to none), detaching from the previous one.
    void SetDocument(CVexoDoc* document);
    CVexoDoc* GetDocument() const { return m_pDocument; }

protected:
    CVexoDoc* m_pDocument = nullptr;
};

class CVexoDoc : private NonCopyable {
public:
    CVexoDoc() = default;
    // Closes an open connection.
    ~CVexoDoc();

    bool IsConnected() const { return m_database.IsOpen(); }

    void AddView(CVexoView* view);
    void RemoveView(CVexoView* view);
    // Every attached view except sender.
    void UpdateAllViews(CVexoView* sender, long hint = 0);

    std::string m_strDatabaseName;
    CDatabase m_database;

private:
    std::vector<CVexoView*> m_views;
};
