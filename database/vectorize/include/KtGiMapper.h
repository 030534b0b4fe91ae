// The texture mapper of a material channel and of the drawing traits.
#pragma once

#include "KtGeMatrix3d.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

/// How a texture is projected onto geometry: projection, U and V tiling, automatic transform
/// and the mapper transform. A plain value; copies and comparisons take every field but the
/// legacy tiling.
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

    KtGiMapper() = default;
    /// Copies everything but the legacy tiling, which starts at kTile.
    KtGiMapper(const KtGiMapper &other);
    /// Copies everything but the legacy tiling, which is kept.
    KtGiMapper &operator=(const KtGiMapper &other);
    ~KtGiMapper() override;

    /// Projection, both tilings, automatic transform and the sixteen transform entries.
    bool operator==(const KtGiMapper &other) const;

    bool operator!=(const KtGiMapper &other) const { return !(*this == other); }

    void set(const KtGiMapper &other) { *this = other; }

    void setProjection(Projection projection) { m_projection = projection; }

    void setTiling(Tiling tiling) { m_tiling = tiling; }

    void setUTiling(Tiling tiling) { m_uTiling = tiling; }

    void setVTiling(Tiling tiling) { m_vTiling = tiling; }

    void setAutoTransform(AutoTransform autoTransform) { m_autoTransform = autoTransform; }

    void setTransform(const KtGeMatrix3d &transform) { m_transform = transform; }

    Projection projection() const { return m_projection; }

    Tiling tiling() const { return m_tiling; }

    Tiling uTiling() const { return m_uTiling; }

    Tiling vTiling() const { return m_vTiling; }

    AutoTransform autoTransform() const { return m_autoTransform; }

    const KtGeMatrix3d &transform() const { return m_transform; }

private:
    Projection m_projection = kPlanar;
    Tiling m_tiling = kTile;
    Tiling m_uTiling = kTile;
    Tiling m_vTiling = kTile;
    AutoTransform m_autoTransform = kNone;
    KtGeMatrix3d m_transform;
};
