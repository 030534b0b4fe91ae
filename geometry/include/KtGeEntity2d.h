// Facade root of every 2D geometric entity; it runs on the 3D implementations with z = 0.
#pragma once

#include "KtGeContext.h"
#include "KtGeEntityId.h"
#include "KtGeTol.h"
#include "PvGeometryExport.h"

class KtGeImpEntity3d;
class KtGeMatrix2d;
class KtGeVector2d;
class KtGePoint2d;
class KtGeLine2d;

/// A handle on an implementation object, owning it or only referring to it. Derived facades add
/// constructors and forwarding members, never data. Members other than construction, copying,
/// assignment, destruction and the comparisons need an implementation.
class PVGEOMETRY_EXPORT KtGeEntity2d
{
public:
    /// No implementation, not owning.
    KtGeEntity2d();
    /// Owns a clone of the source's implementation (none when the source has none).
    KtGeEntity2d(const KtGeEntity2d &source);
    /// Refers to imp without owning it; the int only selects this form.
    KtGeEntity2d(KtGeImpEntity3d &imp, int);
    /// Takes imp over and deletes it with the facade.
    explicit KtGeEntity2d(KtGeImpEntity3d *imp);
    ~KtGeEntity2d();

    /// Replaces the implementation by a clone of the source's; nothing happens when both already
    /// share one implementation.
    KtGeEntity2d &operator=(const KtGeEntity2d &source);

    /// Kind test of the implementation, dimension checked.
    bool isKindOf(KtGe::EntityId id) const;
    KtGe::EntityId type() const;
    /// A new facade owning a clone of the implementation; the caller deletes it.
    KtGeEntity2d *copy() const;

    /// Same implementation (or none on both sides), else geometric equality under the global
    /// tolerance.
    bool operator==(const KtGeEntity2d &other) const;
    bool operator!=(const KtGeEntity2d &other) const;
    bool isEqualTo(const KtGeEntity2d &other, const KtGeTol &tol = KtGeContext::gTol) const;

    /// The 2D matrix is lifted to 3D; z is scaled by the uniform scale of the 2D transform.
    KtGeEntity2d &transformBy(const KtGeMatrix2d &xform);
    KtGeEntity2d &translateBy(const KtGeVector2d &offset);
    KtGeEntity2d &rotateBy(double angle, const KtGePoint2d &center);
    KtGeEntity2d &mirror(const KtGeLine2d &line);
    KtGeEntity2d &scaleBy(double factor, const KtGePoint2d &center);
    bool isOn(const KtGePoint2d &point, const KtGeTol &tol = KtGeContext::gTol) const;

protected:
    friend class KtGeImpEntity3d;

    KtGeImpEntity3d *m_pImpl;
    int m_nOwnImpl; // 1: the facade deletes m_pImpl
};
