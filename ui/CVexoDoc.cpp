/*
 * Keeps views and document linked from both ends: SetDocument moves a view between documents, and
 * UpdateAllViews passes a change on.
 */
#include "CVexoDoc.h"

#include <algorithm>

CVexoView::~CVexoView()
{
    // The document holds plain pointers, so a dying view must leave its list.
    SetDocument(nullptr);
}

void CVexoView::SetDocument(CVexoDoc* document)
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    m_pDocument = document;
    if (m_pDocument)
        m_pDocument->AddView(this);
}

CVexoDoc::~CVexoDoc()
{
    if (m_database.IsOpen())
        m_database.Close();
}

void CVexoDoc::AddView(CVexoView* view)
{
    // A view already listed is not added twice, so it gets one OnUpdate per round.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CVexoDoc::RemoveView(CVexoView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CVexoDoc::UpdateAllViews(CVexoView* sender, long hint)
{
    const std::vector<CVexoView*> views = m_views; // a view may detach while updating
    for (CVexoView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint);
}
