// The editor reactor that refreshes a document's view snapshot when its pickfirst set changes.
#include "KtEditorReactorSnapshot.h"

#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoGraphics.h"

KtEditorReactorSnapshot::KtEditorReactorSnapshot(TavoDocContext *docContext)
    : m_pDocContext(docContext)
{}

KtEditorReactorSnapshot::~KtEditorReactorSnapshot() = default;

void KtEditorReactorSnapshot::pickfirstModified()
{
    // Only the document on screen has a view worth a picture.
    if (!m_pDocContext || m_pDocContext != GetTavoAppCtxActiveDocContext())
        return;
    TavoDocDataContext *data = m_pDocContext->tavoDocDataContext();
    if (TavoGraphics *graphics = data ? data->graphics() : nullptr)
        graphics->snapshot();
}
