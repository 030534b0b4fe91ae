// The jig of the editor interface, through which a module drags entities.
#pragma once

#include "KtRxObject.h"
#include "PvAppBaseExport.h"

/// The public jig; registered with the editor module's classes. Its operations come with the
/// drag engine.
class PVAPPBASE_EXPORT KtEdJig : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtEdJig)
public:
    ~KtEdJig() override;
};
