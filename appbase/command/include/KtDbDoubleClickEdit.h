// The protocol by which an entity's class starts the command that edits it on a double click.
#pragma once

#include "KtRxObject.h"
#include "PvAppBaseExport.h"

/// Registered with the editor module's classes; double-click editing completes it.
class PVAPPBASE_EXPORT KtDbDoubleClickEdit : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbDoubleClickEdit)
public:
    ~KtDbDoubleClickEdit() override;
};
