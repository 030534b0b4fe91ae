#pragma once

// The current model transform of a context, with a stack of saved transforms.

#include "KtGeMatrix3d.h"
#include "PvDatabaseExport.h"

#include <cstdint>
#include <list>

class KtGeCoordinateSystem;
class KtGePoint3d;
class KtGeVector3d;

/// Identity and an empty stack after construction. Saving pushes a copy of the current transform;
/// the stack has no depth limit.
class PVDATABASE_EXPORT KtDbModelTransform
{
public:
    KtDbModelTransform() = default;

    const KtGeMatrix3d &current() const { return m_current; }

    std::uint64_t depth() const { return m_saved.size(); }

    /// Saves the current transform, then applies m after it (current = m * current). True.
    bool pushModelTransform(const KtGeMatrix3d &m);
    /// Restores the most recently saved transform; false, nothing changed, with an empty stack.
    bool popModelTransform();
    /// Saves the current transform, then makes m current.
    void setModelTransfrom(const KtGeMatrix3d &m);
    /// Applies, after the current transform, the one that takes basePoint onto the origin of cs
    /// with cs's axes, an optional oblique angle (radians) and the three scale factors. Saves
    /// nothing.
    void compoundModelTransform(const KtGeCoordinateSystem &cs, const KtGeVector3d &scale,
                                const double *obliqueAngle, const KtGePoint3d &basePoint);
    /// Adds v to the translation of the current transform.
    void translation(const KtGeVector3d &v);
    /// false saves the current transform and makes the identity current; true restores as
    /// popModelTransform does.
    void enableModelTransform(bool enable);

    /// out = in through the current transform, without its translation when isVector.
    void modelToWcs(const double in[3], double out[3], bool isVector) const;
    /// out = in through the inverse of the current transform, without its translation when
    /// isVector; in unchanged when the transform is singular.
    void wcsToModel(const double in[3], double out[3], bool isVector) const;

private:
    KtGeMatrix3d m_current;
    std::list<KtGeMatrix3d> m_saved; // newest first
};
