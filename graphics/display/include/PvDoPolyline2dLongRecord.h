#pragma once

// Points, lines, polylines and polygons cached as 32-bit integers in drawing space.

#include "PvDoDisplayRecord.h"
#include "PvGrPoint2d.h"

/// The integer form of a drawing-space coordinate: v + 0.5 clamped to +-2147483647 and
/// truncated toward zero (so -2.5 gives -2, and -2147483648 never occurs). Inline: every point
/// of an integer record is stored and measured through it.
inline int pvDoRoundToLong(double v)
{
    const double t = v + 0.5;
    if (t < -2147483647.0)
        return -2147483647;
    if (t > 2147483647.0)
        return 2147483647;
    return static_cast<int>(t); // truncation toward zero: -1.3 gives 0
}

class KtGePoint3d;

/// One point.
class PVGRAPHICS_EXPORT PvDoPoint2dLongRecord : public PvDoPrimitiveRecord
{
public:
    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;
    int pointCount() const override;
    /// Takes exactly one point; anything else leaves the record unchanged.
    virtual void setVertexList(unsigned int count, const KtGePoint3d *points);

    const PvGrPoint2d<int> &point() const { return m_point; }

private:
    PvGrPoint2d<int> m_point{0, 0};
};

/// A segment, start then end.
class PVGRAPHICS_EXPORT PvDoLine2dLongRecord : public PvDoPrimitiveRecord
{
public:
    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;
    int pointCount() const override;
    /// Takes exactly two points; anything else leaves the record unchanged.
    virtual void setVertexList(unsigned int count, const KtGePoint3d *points);

    const PvGrPoint2d<int> *points() const { return m_points; }

private:
    PvGrPoint2d<int> m_points[2] = {{0, 0}, {0, 0}};
};

/// An open chain of two or more points. The record owns its point array.
class PVGRAPHICS_EXPORT PvDoPolyline2dLongRecord : public PvDoPrimitiveRecord
{
public:
    PvDoPolyline2dLongRecord() : m_count(0), m_pointsInPlace(0) {}

    ~PvDoPolyline2dLongRecord() override;

    /// A record of count points (at least two) kept in the record's own allocation, right
    /// after it: one block instead of a record and an array. store(out) writes the count
    /// points, already in their stored form, and is called once before the record is handed
    /// out. The record is the same as one given the points through setVertexList; it is
    /// deleted as any other, and a later setVertexList moves its points to an array of their
    /// own. Null for fewer than two points.
    template <class Store>
    static PvDoPolyline2dLongRecord *withPointsInPlace(unsigned int count, Store &&store)
    {
        PvDoPolyline2dLongRecord *record = allocateInPlace(count);
        if (record)
            store(record->m_points);
        return record;
    }

    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;
    int pointCount() const override;
    /// Replaces the points by count points (at least two); null points or a smaller count
    /// leave the record unchanged. z is dropped.
    virtual void setVertexList(unsigned int count, const KtGePoint3d *points);

    const PvGrPoint2d<int> *points() const { return m_points; }

protected:
    /// Replaces the points when there are at least minimum of them.
    void assignPoints(unsigned int count, const KtGePoint3d *points, unsigned int minimum);
    /// Gives other the flag word and a copy of the points.
    void copyContentsTo(PvDoPolyline2dLongRecord &other) const;

    unsigned int m_count : 31;
    /// Whether m_points lies in the record's own allocation (withPointsInPlace) and is not
    /// freed on its own.
    unsigned int m_pointsInPlace : 1;
    PvGrPoint2d<int> *m_points = nullptr;

private:
    /// The record of withPointsInPlace with room for count points, which are left unwritten.
    static PvDoPolyline2dLongRecord *allocateInPlace(unsigned int count);
    /// Frees the points unless they lie in the record's own allocation.
    void releaseOwnPoints();
};

/// A polyline carrying the id of the sub-polyline it draws.
class PVGRAPHICS_EXPORT PvDoPolyline2dLongSubRecord : public PvDoPolyline2dLongRecord
{
public:
    PvDoDisplayRecord *copy() override;
    bool isSubPlineRecord() override;
    long long getSubPlineId() override;
    virtual void setSubPlineId(long long id);

private:
    long long m_subPlineId = 0;
};

/// A closed polygon of three or more points, drawn filled or as an outline.
class PVGRAPHICS_EXPORT PvDoPolygon2dLongRecord : public PvDoPolyline2dLongRecord
{
public:
    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    /// Never hit with flag 4; otherwise the closed chain of its points is tested.
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;
    /// Takes three or more points.
    void setVertexList(unsigned int count, const KtGePoint3d *points) override;
};
