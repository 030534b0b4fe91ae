// Axis-aligned box of two points.
#pragma once

#include "KtGePoint3d.h"

class KtGeMatrix3d;

/// Minimum and maximum corners. A minimum above the maximum in any coordinate means the
/// extents are empty, which is how they start; the first point added to empty extents becomes
/// both corners. Header-only: the heavier operations live with the database utilities.
class KtGeExtents3d
{
public:
    KtGeExtents3d() : m_min(1e20, 1e20, 1e20), m_max(-1e20, -1e20, -1e20) {}

    KtGeExtents3d(const KtGePoint3d &minPoint, const KtGePoint3d &maxPoint)
        : m_min(minPoint), m_max(maxPoint)
    {}

    const KtGePoint3d &minPoint() const { return m_min; }

    const KtGePoint3d &maxPoint() const { return m_max; }

    /// False while empty (a minimum above the maximum in some coordinate).
    bool isValidExtents() const
    {
        return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z;
    }

    KtGeExtents3d &addPoint(const KtGePoint3d &point)
    {
        if (!isValidExtents()) {
            m_min = point;
            m_max = point;
            return *this;
        }
        if (point.x < m_min.x)
            m_min.x = point.x;
        if (point.y < m_min.y)
            m_min.y = point.y;
        if (point.z < m_min.z)
            m_min.z = point.z;
        if (point.x > m_max.x)
            m_max.x = point.x;
        if (point.y > m_max.y)
            m_max.y = point.y;
        if (point.z > m_max.z)
            m_max.z = point.z;
        return *this;
    }

    /// Replaces the box by the tightest axis-aligned box around its image under the matrix.
    /// Empty extents (a minimum above the maximum) come out as a valid box as well. Compiled
    /// and exported by the database library, hence the visibility written out here.
    __attribute__((visibility("default"))) void transformBy(const KtGeMatrix3d &matrix);

private:
    KtGePoint3d m_min;
    KtGePoint3d m_max;
};
