#pragma once

// The axis-aligned box that entities report as their extents.

#include "KtGePoint3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbBlockTableRecord;
class KtDbAuditInfo;
class KtDbObjectId;
class KtGeMatrix3d;
class KtGeVector3d;

/// An axis-aligned 3D box. The empty box has the minimum (1e20, 1e20, 1e20) and the maximum
/// (-1e20, -1e20, -1e20); a box is valid when its minimum is nowhere above its maximum.
class PVDATABASE_EXPORT KtDbExtents
{
public:
    /// The empty box.
    KtDbExtents();
    KtDbExtents(const KtDbExtents &other) = default;
    /// The box of the two points; the empty box when max is below min in any coordinate.
    KtDbExtents(const KtGePoint3d &min, const KtGePoint3d &max);
    KtDbExtents &operator=(const KtDbExtents &other) = default;

    KtGePoint3d minPoint() const { return m_min; }

    KtGePoint3d maxPoint() const { return m_max; }

    /// eInvalidInput, the box unchanged, when max is below min (or not comparable) anywhere.
    Tavo::ErrorStatus set(const KtGePoint3d &min, const KtGePoint3d &max);
    /// Grows the box to hold the point.
    void addPoint(const KtGePoint3d &point);
    /// Grows the box to hold the other; the empty box adds nothing.
    void addExt(const KtDbExtents &other);
    /// Grows the box to hold itself moved by vector.
    void expandBy(const KtGeVector3d &vector);
    /// The box around the eight transformed corners; an invalid box stays as it is.
    void transformBy(const KtGeMatrix3d &xform);
    /// Grows the box by the extents of the block's entities, taken relative to the block's
    /// origin. eInvalidInput for a null block or one not open for read; eNullExtents (the box
    /// unchanged) when no entity has extents; the status of the first entity that fails.
    Tavo::ErrorStatus addBlockExt(KtDbBlockTableRecord *block);

private:
    bool isValid() const;

    KtGePoint3d m_min;
    KtGePoint3d m_max;
};

/// The normal to use in place of normal: normal itself when it is a unit vector, otherwise
/// normal scaled to unit length, or (0, 0, 1) for a vector too short. A bad normal is reported
/// for the object of id through auditInfo (when not null) and counted fixed in fix mode.
PVDATABASE_EXPORT KtGeVector3d checkNormal(const KtGeVector3d &normal, KtDbAuditInfo *auditInfo,
                                           KtDbObjectId id);

/// The lineweight units ("LWUNITS") the host's internal services read: 1 for millimetres,
/// 0 for inches. 1, the setting's own default, when there is no host, no internal services or
/// the value cannot be read.
PVDATABASE_EXPORT short ktdbLineWeightUnits();
