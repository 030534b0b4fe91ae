// The texture mapper of a material channel and of the drawing traits.
#pragma once

#include "KtGeMatrix3d.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

class KtGiImpMapper;

/// How a texture is projected onto geometry: projection, U and V tiling, automatic transform
/// and the mapper transform. A value: copies and comparisons take every field but the legacy
/// tiling, which only its own setter and getter see. Setters store any value unchecked.
class PVDATABASE_EXPORT KtGiMapper : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiMapper)
public:
    /// DXF values.
    enum Projection : int { kPlanar = 1, kBox = 2, kCylinder = 3, kSphere = 4 };

    /// DXF values.
    enum Tiling : int { kTile = 1, kCrop = 2, kClamp = 3 };

    /// Bit flags (DXF values).
    enum AutoTransform : int { kNone = 1, kObject = 2, kModel = 4 };

    /// Planar projection, tiling everywhere, no automatic transform, the identity.
    KtGiMapper();
    /// Copies everything but the legacy tiling, which starts at kTile.
    KtGiMapper(const KtGiMapper &other);
    /// Copies everything but the legacy tiling, which is kept.
    KtGiMapper &operator=(const KtGiMapper &other);
    ~KtGiMapper() override;

    /// Projection, both tilings, automatic transform and the sixteen transform entries, exactly.
    bool operator==(const KtGiMapper &other) const;

    bool operator!=(const KtGiMapper &other) const { return !(*this == other); }

    /// As assignment.
    virtual void set(const KtGiMapper &other);
    virtual void setProjection(Projection projection);
    /// The single tiling of the older interface: stored and answered, never copied or compared.
    virtual void setTiling(Tiling tiling);
    virtual void setAutoTransform(AutoTransform autoTransform);
    virtual void setTransform(const KtGeMatrix3d &transform);
    virtual Projection projection() const;
    virtual Tiling tiling() const;
    virtual AutoTransform autoTransform() const;
    /// The stored transform.
    virtual const KtGeMatrix3d &transform() const;

    void setUTiling(Tiling tiling);
    void setVTiling(Tiling tiling);
    Tiling uTiling() const;
    Tiling vTiling() const;

    /// A default mapper, alive while the library is loaded.
    static const KtGiMapper kIdentity;

private:
    KtGiImpMapper *m_pImp;
};
