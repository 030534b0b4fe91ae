// The editor reactor of view snapshots.
#pragma once

#include "KtRxEvent.h"
#include "PvAppBaseExport.h"

class TavoDocContext;

/// Refreshes the view snapshot of one document when the pickfirst set changes.
class PVAPPBASE_EXPORT KtEditorReactorSnapshot : public KtEditorReactor
{
    KTRX_DECLARE_CLASS(KtEditorReactorSnapshot)
public:
    /// Serves docContext (not owned; null: none).
    explicit KtEditorReactorSnapshot(TavoDocContext *docContext = nullptr);
    ~KtEditorReactorSnapshot() override;

    /// When the served context is the application's active document context and has graphics,
    /// the graphics take a view snapshot.
    void pickfirstModified() override;

    TavoDocContext *docContext() const { return m_pDocContext; }

private:
    TavoDocContext *m_pDocContext;
};
