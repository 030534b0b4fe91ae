// Facade root of every 3D geometric entity.
#pragma once

#include "KtGeContext.h"
#include "KtGeEntityId.h"
#include "KtGeTol.h"
#include "PvGeometryExport.h"

class KtGeImpEntity3d;
class KtGeMatrix3d;
class KtGeVector3d;
class KtGePoint3d;
class KtGePlane;

/// A handle on an implementation object, owning it or only referring to it. Derived facades add
/// constructors and forwarding members, never data. Members other than construction, copying,
/// assignment, destruction and the comparisons need an implementation.
class PVGEOMETRY_EXPORT KtGeEntity3d
{
public:
    /// No implementation, not owning.
    KtGeEntity3d();
    /// Owns a clone of the source's implementation (none when the source has none).
    KtGeEntity3d(const KtGeEntity3d &source);
    /// Refers to imp without owning it; the int only selects this form.
    KtGeEntity3d(KtGeImpEntity3d &imp, int);
    /// Takes imp over and deletes it with the facade.
    explicit KtGeEntity3d(KtGeImpEntity3d *imp);
    ~KtGeEntity3d();

    /// Replaces the implementation by a clone of the source's; nothing happens when both already
    /// share one implementation.
    KtGeEntity3d &operator=(const KtGeEntity3d &source);

    /// Kind test of the implementation, dimension checked.
    bool isKindOf(KtGe::EntityId id) const;
    KtGe::EntityId type() const;
    /// A new facade owning a clone of the implementation; the caller deletes it.
    KtGeEntity3d *copy() const;

    /// Same implementation (or none on both sides), else geometric equality under the global
    /// tolerance.
    bool operator==(const KtGeEntity3d &other) const;
    bool operator!=(const KtGeEntity3d &other) const;
    bool isEqualTo(const KtGeEntity3d &other, const KtGeTol &tol = KtGeContext::gTol) const;

    KtGeEntity3d &transformBy(const KtGeMatrix3d &xform);
    KtGeEntity3d &translateBy(const KtGeVector3d &offset);
    KtGeEntity3d &rotateBy(double angle, const KtGeVector3d &axis, const KtGePoint3d &center);
    KtGeEntity3d &mirror(const KtGePlane &plane);
    KtGeEntity3d &scaleBy(double factor, const KtGePoint3d &center);
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;

protected:
    friend class KtGeImpEntity3d;

    KtGeImpEntity3d *m_pImpl;
    int m_nOwnImpl; // 1: the facade deletes m_pImpl
};
