// Empties a document's selection set when the database its objects belong to goes away.
#pragma once

#include "KtRxEvent.h"
#include "PvAppBaseExport.h"

class TavoDocDataContext;

/// Watches the selection set of one data context (not owned).
class PVAPPBASE_EXPORT KtEditorReactorSelectionWatcher : public KtEditorReactor
{
    KTRX_DECLARE_CLASS(KtEditorReactorSelectionWatcher)
public:
    explicit KtEditorReactorSelectionWatcher(TavoDocDataContext *context = nullptr)
        : m_dataContext(context)
    {}

    ~KtEditorReactorSelectionWatcher() override;

    TavoDocDataContext *dataContext() const { return m_dataContext; }

    /// Clears the selection set when its first object belongs to db, unless db is the data
    /// context's current database; a null db changes nothing.
    void databaseToBeDestroyed(KtDbDatabase *db) override;

private:
    TavoDocDataContext *m_dataContext;
};
