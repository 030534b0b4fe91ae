#pragma once

// Not public: the implementation of the camera entity.

#include "KtDbEntityImp.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDwgFiler;
class KtDbDxfFiler;

/// The camera's data: the named view it shows, which nothing sets and nothing files.
class PVDATABASE_EXPORT KtDbCameraImp : public KtDbEntityImp
{
public:
    explicit KtDbCameraImp(KtDbObject *facade);
    ~KtDbCameraImp() override;

    /// Need write access: the common entity fields, then the filer's status.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    /// The common entity fields, then the filer's status; nothing of the camera follows.
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The common entity properties, then the view's camera settings when the view opens.
    void list() const override;

    KtDbObjectId viewId() const { return m_viewId; }

    void setViewId(KtDbObjectId viewId) { m_viewId = viewId; }

private:
    KtDbObjectId m_viewId;
};
