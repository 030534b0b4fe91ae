// The active document as the application's services reach it.
#pragma once

#include "PvAppBaseExport.h"

class KtDbHeaderVar;
class TavoDocData;
class TavoUndoController;
class TavoViewport;
class TavoWin32RuntimeContext;

/// What the services of this library need of the document the user works in. The host that
/// manages documents installs one with tavoSetActiveDocument; without one there is no active
/// document.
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
    /// The runtime context of the document's fiber; null (the default) when it has none.
    virtual TavoWin32RuntimeContext *runtimeContext();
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
