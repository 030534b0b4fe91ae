#pragma once

// The transformation a proxy entity received, kept for the entity it turns back into.

#include "KtDbObject.h"
#include "KtGeMatrix3d.h"

class KtDbEntity;

/// Kept under "ACAD_PROXY_DATA" in a proxy entity's extension dictionary: the product of the
/// transformations the proxy received, replayed on the entity of its class when it comes back.
class PVDATABASE_EXPORT KtDbProxyEntityData : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbProxyEntityData)
public:
    /// The identity matrix.
    KtDbProxyEntityData();
    ~KtDbProxyEntityData() override;

    KtGeMatrix3d getMatrix() const;
    /// The write-enable status; the matrix is stored when it is eOk.
    Tavo::ErrorStatus setMatrix(const KtGeMatrix3d &matrix);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// eInvalidDxfCode for a group other than 41 to 56 after the subclass marker.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    /// Transforms entity by the matrix kept in its extension dictionary and removes the entry
    /// (and the dictionary when it becomes empty). eOk when there is nothing to replay; the
    /// dictionary's open error.
    static Tavo::ErrorStatus applyTo(KtDbEntity *entity);
};
