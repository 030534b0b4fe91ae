// The protocol by which an entity's class starts the command that edits it on a double click.
#pragma once

#include "KtGePoint3d.h"
#include "KtRxObject.h"
#include "PvAppBaseExport.h"

class KtDbEntity;

/// The protocol extension attached to entity classes: startEdit starts the editing command of
/// the entity's kind, finishEdit ends it.
class PVAPPBASE_EXPORT KtDbDoubleClickEdit : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbDoubleClickEdit)
public:
    ~KtDbDoubleClickEdit() override;

    /// Starts editing entity, double-clicked at point (UCS).
    virtual void startEdit(KtDbEntity *entity, KtGePoint3d point) = 0;
    /// Ends the editing started last.
    virtual void finishEdit() = 0;
};
