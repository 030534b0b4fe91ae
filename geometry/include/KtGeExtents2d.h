// Axis-aligned rectangle of two 2D points.
#pragma once

#include "KtGeMatrix2d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"

/// Minimum and maximum corners. A minimum above the maximum in x or y means the extents are
/// empty, which is how they start; the first point added to empty extents becomes both corners.
class KtGeExtents2d
{
public:
    KtGeExtents2d() : m_min(1e20, 1e20), m_max(-1e20, -1e20) {}

    KtGeExtents2d(const KtGePoint2d &minPoint, const KtGePoint2d &maxPoint)
        : m_min(minPoint), m_max(maxPoint)
    {}

    const KtGePoint2d &minPoint() const { return m_min; }

    const KtGePoint2d &maxPoint() const { return m_max; }

    void set(const KtGePoint2d &minPoint, const KtGePoint2d &maxPoint)
    {
        m_min = minPoint;
        m_max = maxPoint;
    }

    /// False while empty (a minimum above the maximum in x or y).
    bool isValidExtents() const { return m_min.x <= m_max.x && m_min.y <= m_max.y; }

    KtGeExtents2d &addPoint(const KtGePoint2d &point)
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
        if (point.x > m_max.x)
            m_max.x = point.x;
        if (point.y > m_max.y)
            m_max.y = point.y;
        return *this;
    }

    /// The bounding box of the transformed rectangle: the image of the minimum corner grown by
    /// the transformed x and y edges. Empty extents stay as they are.
    KtGeExtents2d &transformBy(const KtGeMatrix2d &matrix)
    {
        if (!isValidExtents())
            return *this;
        const double dx = m_max.x - m_min.x;
        const double dy = m_max.y - m_min.y;
        KtGePoint2d origin = m_min;
        origin.transformBy(matrix);
        // Edges are directions: only the linear part of the matrix moves them.
        const KtGeVector2d xEdge(matrix(0, 0) * dx, matrix(1, 0) * dx);
        const KtGeVector2d yEdge(matrix(0, 1) * dy, matrix(1, 1) * dy);
        m_min = origin;
        m_max = origin;
        addPoint(origin + xEdge);
        addPoint(origin + yEdge);
        addPoint(origin + xEdge + yEdge);
        return *this;
    }

    /// Adds both corners moved by the vector; empty extents stay as they are.
    KtGeExtents2d &expandBy(const KtGeVector2d &vector)
    {
        if (!isValidExtents())
            return *this;
        const KtGePoint2d lo = m_min + vector;
        const KtGePoint2d hi = m_max + vector;
        addPoint(lo);
        addPoint(hi);
        return *this;
    }

private:
    KtGePoint2d m_min;
    KtGePoint2d m_max;
};
