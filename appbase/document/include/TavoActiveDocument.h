// The active document as the application's services reach it.
#pragma once

#include "PvAppBaseExport.h"

class KtDbHeaderVar;
class KtDbUCSInfo;
class TavoAcquireInput;
class TavoDocData;
class TavoGraphics;
class TavoUndoController;
class TavoUserInteraction;
class TavoViewport;
class TavoWin32RuntimeContext;

/// What the services of this library need of the document the user works in. The services
/// answer from the active document context; a document installed with tavoSetActiveDocument
/// stands in for it, so that services can be driven without a shell.
class PVAPPBASE_EXPORT TavoActiveDocument
{
public:
    virtual ~TavoActiveDocument();
    /// The document's data; null when it has none.
    virtual TavoDocData *docData() = 0;
    /// The document's undo controller; null when it is not an application document.
    virtual TavoUndoController *undoController() = 0;
    /// The header variables of the document's database; null without a database.
    virtual KtDbHeaderVar *headerVar() = 0;
    /// The active viewport of the document's graphics; null (the default) when it has none,
    /// and user and world coordinates are then the same.
    virtual TavoViewport *activeViewport();
    /// The graphics of the document's view; null (the default) when it has none, and the
    /// active graphics are then those of the active document context.
    virtual TavoGraphics *graphics();
    /// The runtime context of the document's fiber; null (the default) when it has none.
    virtual TavoWin32RuntimeContext *runtimeContext();
    /// The document's user interaction; null (the default) when it has none.
    virtual TavoUserInteraction *userInteraction();
    /// The document's input requester; null (the default) when it has none.
    virtual TavoAcquireInput *acquireInput();
    /// Applies ucs to the viewports of the document's graphics that show the space of the
    /// active viewport (TavoGraphics::applyUCS); nothing for a document without graphics.
    virtual void applyUCS(const KtDbUCSInfo &ucs, bool setCurrent);
};

/// Makes document the active document (null: none) and answers the one it replaces. The
/// document is not owned.
PVAPPBASE_EXPORT TavoActiveDocument *tavoSetActiveDocument(TavoActiveDocument *document);
/// The active document, or null.
PVAPPBASE_EXPORT TavoActiveDocument *tavoActiveDocument();

/// The data of the active document, or null.
PVAPPBASE_EXPORT TavoDocData *GetTavoAppCtxActiveDocData();
/// The undo controller of the active document, or null.
PVAPPBASE_EXPORT TavoUndoController *curDocUndoController();
/// The header variables of the active document's database, or null.
PVAPPBASE_EXPORT KtDbHeaderVar *tavoGetCurrentHeaderVar();
/// The active viewport of the active document, or null.
PVAPPBASE_EXPORT TavoViewport *tavoActiveViewport();
/// The user interaction of the active document, or null.
PVAPPBASE_EXPORT TavoUserInteraction *ktedGetActiveUserInteraction();
/// The input requester of the active document, or null.
PVAPPBASE_EXPORT TavoAcquireInput *GetActiveAI();
/// Applies ucs to the viewports of the active document's graphics, or of the active graphics
/// when no document stands in; nothing without either.
PVAPPBASE_EXPORT void applyUCS(const KtDbUCSInfo &ucs, bool setCurrent);
