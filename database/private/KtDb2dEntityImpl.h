#pragma once

// Not public: the planar part of text and shapes, their normal and thickness.

#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbAuditInfo;
class KtDbObject;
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

    // The audit of the planar part, for the shape.
    /// Reports a normal that is not of unit length (within 2e-8, as the normal check of the
    /// readers) and a negative thickness against object, and repairs them when fixing (the
    /// caller has the object open for write then). eOk when nothing was found, else
    /// eFixedAllErrors when fixing and eLeftErrorsUnfixed when not.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo, const KtDbObject *object);

protected:
    KtGeVector3d m_normal = KtGeVector3d::kZAxis;
    double m_thickness = 0.0;
};
