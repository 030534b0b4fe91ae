// An active document for the tests: its own data and undo controller, installed for the
// fixture's lifetime.
#pragma once

#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoUndoController.h"
#include "TavoViewport.h"

/// Becomes the active document when made and gives back the former one when destroyed.
class PvTestActiveDocument : public TavoActiveDocument
{
public:
    PvTestActiveDocument() : m_former(tavoSetActiveDocument(this)) {}

    ~PvTestActiveDocument() override { (void)tavoSetActiveDocument(m_former); }

    PvTestActiveDocument(const PvTestActiveDocument &) = delete;
    PvTestActiveDocument &operator=(const PvTestActiveDocument &) = delete;

    TavoDocData *docData() override { return &data; }

    TavoUndoController *undoController() override { return withController ? &undo : nullptr; }

    KtDbHeaderVar *headerVar() override { return header; }

    TavoViewport *activeViewport() override { return viewport; }

    TavoGraphics *graphics() override { return activeGraphics; }

    TavoDocData data;
    TavoUndoController undo;
    bool withController = true;
    KtDbHeaderVar *header = nullptr;
    TavoViewport *viewport = nullptr;
    TavoGraphics *activeGraphics = nullptr;

private:
    TavoActiveDocument *m_former;
};
