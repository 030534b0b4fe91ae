/*
 * Answers questions about the current document, such as its data, undo controller, header
 * variables, viewport and input objects, from one of two sources. If a TavoActiveDocument has been
 * installed with tavoSetActiveDocument, the free functions ask it; otherwise they go through the
 * application's document context or document manager. An installed document's answer is final,
 * even when it is null, with no second try at the other source. The base class returns null for
 * its optional parts, so a derived class overrides just those it can supply.
 */
#include "TavoActiveDocument.h"

#include "KtApDocImpManager.h"
#include "KtApImpDocument.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoGraphics.h"

namespace {

TavoActiveDocument *g_tavoActiveDocument = nullptr;

} // namespace

TavoActiveDocument::~TavoActiveDocument() = default;

TavoViewport *TavoActiveDocument::activeViewport()
{
    return nullptr;
}

TavoGraphics *TavoActiveDocument::graphics()
{
    return nullptr;
}

TavoWin32RuntimeContext *TavoActiveDocument::runtimeContext()
{
    return nullptr;
}

TavoUserInteraction *TavoActiveDocument::userInteraction()
{
    return nullptr;
}

TavoAcquireInput *TavoActiveDocument::acquireInput()
{
    return nullptr;
}

void TavoActiveDocument::applyUCS(const KtDbUCSInfo &ucs, bool setCurrent)
{
    // Calls the virtual graphics method, so a derived class that overrides only that gets a
    // working applyUCS. Without graphics the request is ignored.
    if (TavoGraphics *viewGraphics = graphics())
        viewGraphics->applyUCS(ucs, setCurrent);
}

// Returns the document installed before, so a caller can restore it afterwards. Ownership does not
// change hands, and null brings back the lookup through the application context.
TavoActiveDocument *tavoSetActiveDocument(TavoActiveDocument *document)
{
    TavoActiveDocument *former = g_tavoActiveDocument;
    g_tavoActiveDocument = document;
    return former;
}

TavoActiveDocument *tavoActiveDocument()
{
    return g_tavoActiveDocument;
}

TavoDocData *GetTavoAppCtxActiveDocData()
{
    if (g_tavoActiveDocument)
        return g_tavoActiveDocument->docData();
    return ktedDocDataByDocContext(GetTavoAppCtxActiveDocContext());
}

TavoUndoController *curDocUndoController()
{
    if (g_tavoActiveDocument)
        return g_tavoActiveDocument->undoController();
    KtApDocManager *manager = ktDocManagerPtr();
    KtApDocument *document = manager ? manager->curDocument() : nullptr;
    // Each link may be missing: the manager, its current document or the implementation object.
    // Any gap gives null instead of a controller.
    KtApImpDocument *imp = document ? KtApImpDocument::cast(document) : nullptr;
    return imp ? imp->undoController() : nullptr;
}

KtDbHeaderVar *tavoGetCurrentHeaderVar()
{
    if (g_tavoActiveDocument)
        return g_tavoActiveDocument->headerVar();
    TavoDocDataContext *data = ktedGetActiveDocDataContext(GetTavoAppCtxActiveDocContext());
    return data ? data->headerVar() : nullptr;
}

TavoViewport *tavoActiveViewport()
{
    if (g_tavoActiveDocument)
        return g_tavoActiveDocument->activeViewport();
    TavoDocDataContext *data = ktedGetActiveDocDataContext(GetTavoAppCtxActiveDocContext());
    return data ? data->activeTavoVP() : nullptr;
}

TavoUserInteraction *ktedGetActiveUserInteraction()
{
    if (g_tavoActiveDocument)
        return g_tavoActiveDocument->userInteraction();
    return ktedGetActiveUserInteraction(GetTavoAppCtxActiveDocContext());
}

TavoAcquireInput *GetActiveAI()
{
    if (g_tavoActiveDocument)
        return g_tavoActiveDocument->acquireInput();
    return tavoGetAcquireInput(GetTavoAppCtxActiveDocContext());
}

void applyUCS(const KtDbUCSInfo &ucs, bool setCurrent)
{
    // Once a document is installed, the active graphics are not used as a fallback, even if that
    // document has no graphics of its own.
    if (g_tavoActiveDocument)
        g_tavoActiveDocument->applyUCS(ucs, setCurrent);
    else if (TavoGraphics *graphics = GetActiveGraphics())
        graphics->applyUCS(ucs, setCurrent);
}
