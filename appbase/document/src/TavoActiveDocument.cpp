#include "TavoActiveDocument.h"

namespace {

TavoActiveDocument *g_tavoActiveDocument = nullptr;

} // namespace

TavoActiveDocument::~TavoActiveDocument() = default;

TavoViewport *TavoActiveDocument::activeViewport()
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

void TavoActiveDocument::applyUCS(const KtDbUCSInfo &, bool) {}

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
    return g_tavoActiveDocument ? g_tavoActiveDocument->docData() : nullptr;
}

TavoUndoController *curDocUndoController()
{
    return g_tavoActiveDocument ? g_tavoActiveDocument->undoController() : nullptr;
}

KtDbHeaderVar *tavoGetCurrentHeaderVar()
{
    return g_tavoActiveDocument ? g_tavoActiveDocument->headerVar() : nullptr;
}

TavoViewport *tavoActiveViewport()
{
    return g_tavoActiveDocument ? g_tavoActiveDocument->activeViewport() : nullptr;
}

TavoUserInteraction *ktedGetActiveUserInteraction()
{
    return g_tavoActiveDocument ? g_tavoActiveDocument->userInteraction() : nullptr;
}

TavoAcquireInput *GetActiveAI()
{
    return g_tavoActiveDocument ? g_tavoActiveDocument->acquireInput() : nullptr;
}

void applyUCS(const KtDbUCSInfo &ucs, bool setCurrent)
{
    if (g_tavoActiveDocument)
        g_tavoActiveDocument->applyUCS(ucs, setCurrent);
}
