#pragma once

// Not public: the implementation of the camera entity.

#include "KtDbEntityImp.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

/// The camera's data: the named view it shows, which nothing sets and nothing files.
class PVDATABASE_EXPORT KtDbCameraImp : public KtDbEntityImp
{
public:
    explicit KtDbCameraImp(KtDbObject *facade);
    ~KtDbCameraImp() override;

    /// The common entity properties, then the view's camera settings when the view opens.
    void list() const override;

    KtDbObjectId viewId() const { return m_viewId; }

    void setViewId(KtDbObjectId viewId) { m_viewId = viewId; }

private:
    KtDbObjectId m_viewId;
};
