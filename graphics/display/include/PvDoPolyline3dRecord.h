#pragma once

// Polylines and polygons cached as world points, for the render modes above 1.

#include "KtGePoint3d.h"
#include "PvDoDisplayRecord.h"

/// An open chain of two or more world points. The record owns its point array.
class PVGRAPHICS_EXPORT PvDoPolyline3dRecord : public PvDoPrimitiveRecord
{
public:
    PvDoPolyline3dRecord() = default;
    ~PvDoPolyline3dRecord() override;

    /// Copies the points into points when it is not null; count is set and the answer is true.
    bool getGePoints(PvGrPoint3d *points, int &count) override;
    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;
    int pointCount() const override;
    /// Replaces the points by count points (at least two); null points or a smaller count
    /// leave the record unchanged.
    virtual void setVertexList(unsigned int count, const KtGePoint3d *points);

    const KtGePoint3d *points() const { return m_points; }

protected:
    /// Replaces the points when there are at least minimum of them.
    void assignPoints(unsigned int count, const KtGePoint3d *points, unsigned int minimum);
    /// Gives other the flag word and a copy of the points.
    void copyContentsTo(PvDoPolyline3dRecord &other) const;

    unsigned int m_count = 0;
    KtGePoint3d *m_points = nullptr;
};

/// A polyline carrying the id of the sub-polyline it draws.
class PVGRAPHICS_EXPORT PvDoPolyline3dSubRecord : public PvDoPolyline3dRecord
{
public:
    PvDoDisplayRecord *copy() override;
    bool isSubPlineRecord() override;
    long long getSubPlineId() override;
    virtual void setSubPlineId(long long id);

private:
    long long m_subPlineId = 0;
};

/// A closed polygon of three or more world points, drawn filled or as an outline.
class PVGRAPHICS_EXPORT PvDoPolygon3dRecord : public PvDoPolyline3dRecord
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

/// An isoline of a surface: not drawn in the render modes 3, 4, 5 and 8.
class PVGRAPHICS_EXPORT PvDoIsoline3dRecord : public PvDoPolyline3dRecord
{
public:
    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
};
