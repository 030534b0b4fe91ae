// The editor reactor of view snapshots.
#pragma once

#include "KtRxEvent.h"
#include "PvAppBaseExport.h"

/// Registered with the editor module's classes; the snapshot manager completes it.
class PVAPPBASE_EXPORT KtEditorReactorSnapshot : public KtEditorReactor
{
    KTRX_DECLARE_CLASS(KtEditorReactorSnapshot)
public:
    ~KtEditorReactorSnapshot() override;
};
