#pragma once

// An entity that stands for an entity of a class not available.

#include "KtArray.h"
#include "KtDbEntity.h"

class KtDbExtents;
class KtGeMatrix3d;

/// An entity that stands for an entity of a class not available: it keeps the entity's data
/// and graphics and answers what its class record says about the class.
class PVDATABASE_EXPORT KtDbProxyEntity : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbProxyEntity)
public:
    /// What graphicsMetafileType answers.
    enum GraphicsMetafileType { kNoMetafile = 0, kBoundingBox = 1, kFullGraphics = 2 };

    /// Bits of proxyFlags.
    enum ProxyFlags {
        kNoOperation = 0,
        kEraseAllowed = 0x1,
        kTransformAllowed = 0x2,
        kColorChangeAllowed = 0x4,
        kLayerChangeAllowed = 0x8,
        kLinetypeChangeAllowed = 0x10,
        kLinetypeScaleChangeAllowed = 0x20,
        kVisibilityChangeAllowed = 0x40,
        kCloningAllowed = 0x80
    };

    KtDbProxyEntity();
    ~KtDbProxyEntity() override;

    /// eNotImplementedYet: a proxy has no simple entities of its own.
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;

    virtual int proxyFlags() const = 0;
    virtual const wchar_t *originalClassName() const = 0;
    virtual const wchar_t *originalDxfName() const = 0;
    virtual const wchar_t *applicationDescription() const = 0;
    /// Appends each reference the original entity wrote, with its kind.
    virtual Tavo::ErrorStatus getReferences(KtArray<KtDbObjectId> &ids, KtArray<int> &types) = 0;
    virtual GraphicsMetafileType graphicsMetafileType() const = 0;
};
