#pragma once

// Points, lines, polylines and polygons cached as 32-bit integers in drawing space.

#include "PvDoDisplayRecord.h"
#include "PvGrPoint2d.h"

/// The integer form of a drawing-space coordinate: v + 0.5 clamped to +-2147483647 and
/// truncated toward zero (so -2.5 gives -2, and -2147483648 never occurs); a coordinate that is
/// no number (a damaged file's, or one an overflow made) is 0. Inline: every point of an integer
/// record is stored and measured through it.
inline int pvDoRoundToLong(double v)
{
    const double t = v + 0.5;
    if (t != t)
        return 0; // NaN: no cast of it is defined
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

    /// Takes the two points already in their stored form.
    void setStoredPoints(const PvGrPoint2d<int> &start, const PvGrPoint2d<int> &end)
    {
        m_points[0] = start;
        m_points[1] = end;
    }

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

    /// The most points a record keeps in its own allocation.
    static constexpr unsigned int kMostPointsInPlace = 1u << 27;

    /// A record of count points (at least two) kept in the record's own allocation, right
    /// after it: one block instead of a record and an array. store(out) writes the count
    /// points, already in their stored form, and is called once before the record is handed
    /// out. The record is the same as one given the points through setVertexList; it is
    /// deleted as any other, and a later setVertexList moves its points to an array of their
    /// own. Null for fewer than two points or more than kMostPointsInPlace.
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
    /// As setVertexList with the points already in their stored form.
    void setStoredVertexList(unsigned int count, const PvGrPoint2d<int> *points);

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

/// The strokes of one text as one record: two or more open chains of two or more points each,
/// kept with their counts in the record's own block. Every reader answers as the run of records
/// the chains stand for, one after another and all with this record's flag word: a chain of two
/// points a PvDoLine2dLongRecord, a longer one a PvDoPolyline2dLongRecord. The replay hands the
/// renderer the same chains in the same order, the extents grow by the same points, and a
/// transform moves each point as those records would. A hit test asks the chains in turn as a
/// display object asks a run of records: under a crossing selection it passes at the first
/// chain hit, under any other it fails at the first chain missed.
class PVGRAPHICS_EXPORT PvDoStrokeSet2dLongRecord final : public PvDoPrimitiveRecord
{
public:
    /// A record of chains chains, counts[i] points each, the points of every chain in their
    /// stored form one after another in points. Null for fewer than two chains, a chain of
    /// fewer than two points or a set too large for one block.
    static PvDoStrokeSet2dLongRecord *create(unsigned int chains, const unsigned int *counts,
                                             const PvGrPoint2d<int> *points);

    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;
    /// The points of all chains together.
    int pointCount() const override;

    unsigned int chainCount() const { return m_chains; }

    /// The point count of each chain, chainCount() of them.
    const unsigned int *counts() const
    {
        return reinterpret_cast<const unsigned int *>(points() + m_points);
    }

    /// The points of all chains, the first chain's first.
    const PvGrPoint2d<int> *points() const
    {
        return reinterpret_cast<const PvGrPoint2d<int> *>(this + 1);
    }

private:
    PvDoStrokeSet2dLongRecord() = default;

    PvGrPoint2d<int> *writablePoints() { return reinterpret_cast<PvGrPoint2d<int> *>(this + 1); }

    unsigned int m_chains = 0;
    unsigned int m_points = 0;
};
