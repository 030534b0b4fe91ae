#pragma once

// Not public: the planar part of text and shapes, their normal and thickness.

#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtGeMatrix3d;

/// The normal (unit, the Z axis by default) and the thickness along it.
class PVDATABASE_EXPORT KtDb2dEntityImpl
{
public:
    KtDb2dEntityImpl() = default;
    virtual ~KtDb2dEntityImpl();
    /// The deriving implementation transforms its whole entity.
    virtual Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) = 0;

    const KtGeVector3d &normal2d() const { return m_normal; }

    void setNormal2d(const KtGeVector3d &normal) { m_normal = normal; }

    double thickness2d() const { return m_thickness; }

    void setThickness2d(double thickness) { m_thickness = thickness; }

protected:
    KtGeVector3d m_normal = KtGeVector3d::kZAxis;
    double m_thickness = 0.0;
};
