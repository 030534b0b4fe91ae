#pragma once

// A clip region made of polygons: the exact shape in doubles and, beside it, the same vertices
// rounded to integer device points, ready for a painter's clip call.

#include "PvDatabaseExport.h"
#include "PvPolygonClipper.h"
#include "PvWin32Types.h"

#include <cstdint>
#include <vector>

class KtGeMatrix3d;
class KtGePoint3d;

#ifndef PV_WIN32_TAGPOINT_DEFINED
#define PV_WIN32_TAGPOINT_DEFINED
typedef POINT tagPOINT;
#endif

/// An integer box: smallest x and y in left and top, largest in right and bottom.
struct CGrDCRect
{
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;
};

/// How a region holds its shape: a native region (holds nothing on this platform) or polygons.
enum CreateRegionType { kNativeRegion = 0, kPolygonRegion = 1 };

/// The clipper's operations, passed on unchanged.
enum OperateMode { kRegionDiff = 0, kRegionAnd = 1, kRegionXor = 2, kRegionOr = 3 };

/// A region without contours restricts nothing: combining with it leaves the other region as it
/// is. An intersection that comes out empty becomes a degenerate region that hides everything.
/// When memory runs out the region is left empty and std::bad_alloc is thrown.
class PVDATABASE_EXPORT CGrPolygonRegion
{
public:
    /// Shape types answered by getType().
    enum {
        kNoContours = 0,
        kPolygons = 1,
        kSinglePoint = 2 ///< one contour whose vertices all coincide
    };

    explicit CGrPolygonRegion(CreateRegionType type = kPolygonRegion);
    virtual ~CGrPolygonRegion();
    CGrPolygonRegion(const CGrPolygonRegion &) = delete;
    CGrPolygonRegion &operator=(const CGrPolygonRegion &) = delete;

    /// Empties the region; the create type stays.
    void setNull();
    void setCreateType(CreateRegionType type);
    CreateRegionType getCreateType() const;
    int getType() const;
    void checkType();
    /// Polygon regions: true without contours. Native regions: true without a handle, which
    /// this platform never sets.
    bool isNull() const;

    /// One contour per entry of counts, its points taken in turn from points. A native create
    /// type leaves the region empty. The trailing argument has no effect.
    bool create(const tagPOINT *points, const unsigned *counts, unsigned contourCount,
                CreateRegionType type, int unused = 0);
    bool create(const tagPOINT *points, unsigned pointCount, CreateRegionType type, int unused = 0);
    /// The contour (a, b), (a, d), (c, d), (c, b).
    bool createFromRect(int a, int b, int c, int d, CreateRegionType type, int unused = 0);
    /// From 3D points, dropping z; builds the region whatever the create type.
    bool create(const KtGePoint3d *points, const unsigned *counts, unsigned contourCount,
                CreateRegionType type, int unused = 0);
    bool createFromRect(const KtGePoint3d &p, const KtGePoint3d &q, CreateRegionType type,
                        int unused = 0);

    void copy(const CGrPolygonRegion &other);
    /// this = this mode other. Nothing happens when either region is a native one.
    void clip(const CGrPolygonRegion &other, OperateMode mode);

    /// The integer box of the points; the empty box (left = top = INT32_MAX, right = bottom =
    /// INT32_MIN) when there are none.
    void getRegionBox(CGrDCRect &box);
    /// The integer points and per-contour counts; they stay owned by the region and valid until
    /// its next change. Null pointers and 0 without points.
    void getClipData(tagPOINT **points, unsigned **counts, unsigned *contourCount);
    /// Transforms the vertices of a polygon region (the shape type is kept as it was).
    CGrPolygonRegion &transformBy(const KtGeMatrix3d &matrix);
    /// One axis-parallel contour of four vertices, within 1e-10.
    bool isRectangle() const;

    /// Platform region handles do not exist here: both answer null.
    void *getHRGN(int unused = 0) const;
    void *getHRGNCopy(int unused = 0) const;

    /// The exact shape (hole flags as the clipper sets them).
    const EXPORTFUN::gpc_polygon &polygon() const { return m_polygon; }

    /// Rounding to a device coordinate: the integer part of the value plus one half.
    static LONG roundCoordinate(double value);

private:
    void clear();
    void appendRounded();
    void fromIntegerPoints(const tagPOINT *points, const unsigned *counts, unsigned contourCount);

    EXPORTFUN::gpc_polygon m_polygon;
    void *m_nativeHandle;
    std::vector<tagPOINT> m_points;
    std::vector<unsigned> m_counts;
    bool m_boxValid;
    CGrDCRect m_box;
    int m_shapeType;
    CreateRegionType m_createKind;
};
