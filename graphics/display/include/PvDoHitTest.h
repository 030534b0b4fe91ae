// The hit tests of display records: two-dimensional primitives in two tolerance variants and
// the polyline and polygon tests against a selector link.
#pragma once

#include "KtGePoint3d.h"
#include "PvGrMatrix3d.h"
#include "PvGrPoint2d.h"
#include "PvGraphicsExport.h"

class PvDoSelectorLink;

/// The variant with the tolerance 1e-10, chosen by bit 0 of g_sEnhancementMode. A chain's
/// segment test here also tries the piece back to the first point, and counts a piece parallel
/// to the segment as a hit.
namespace PV2DUSEDOUBLE {

constexpr double kTolerance = 1e-10;

class PVGRAPHICS_EXPORT CObject2D
{
public:
    virtual bool isIntersected(const double &x, const double &y) const = 0;
    virtual bool isIntersected(const double &x1, const double &y1, const double &x2,
                               const double &y2) const = 0;

protected:
    ~CObject2D() = default;
};

/// An axis-aligned rectangle, edges included.
class PVGRAPHICS_EXPORT CRect2D : public CObject2D
{
public:
    CRect2D(double minX, double minY, double maxX, double maxY)
        : m_minX(minX), m_minY(minY), m_maxX(maxX), m_maxY(maxY)
    {}

    bool isIntersected(const double &x, const double &y) const override;
    bool isIntersected(const double &x1, const double &y1, const double &x2,
                       const double &y2) const override;

private:
    double m_minX;
    double m_minY;
    double m_maxX;
    double m_maxY;
};

/// A disc, boundary included. Its segment test only tries the foot of the perpendicular from
/// the centre; the end points are the caller's to test.
class PVGRAPHICS_EXPORT CCircle2D : public CObject2D
{
public:
    CCircle2D(double centerX, double centerY, double radius)
        : m_centerX(centerX), m_centerY(centerY), m_radiusSquared(radius * radius)
    {}

    bool isIntersected(const double &x, const double &y) const override;
    bool isIntersected(const double &x1, const double &y1, const double &x2,
                       const double &y2) const override;

private:
    double m_centerX;
    double m_centerY;
    double m_radiusSquared;
};

/// A chain of points, copied from xy (x, y pairs); a count below 1 gives an empty chain.
class PVGRAPHICS_EXPORT CLinepieces2D : public CObject2D
{
public:
    CLinepieces2D(const double *xy, int count);
    /// count points, all (0, 0), to be filled with setPoint.
    explicit CLinepieces2D(int count);
    CLinepieces2D(const CLinepieces2D &) = delete;
    CLinepieces2D &operator=(const CLinepieces2D &) = delete;

    bool isIntersected(const double &x, const double &y) const override;
    bool isIntersected(const double &x1, const double &y1, const double &x2,
                       const double &y2) const override;
    virtual ~CLinepieces2D();

    int count() const { return m_count; }

    void setPoint(int i, double x, double y)
    {
        m_pXY[2 * i] = x;
        m_pXY[2 * i + 1] = y;
    }

protected:
    double *m_pXY = nullptr;
    int m_count = 0;
};

/// A closed polygon through the points; its point test counts crossings of the ray towards +x
/// (even-odd), a point on a horizontal edge being inside.
class PVGRAPHICS_EXPORT CPolygon2D : public CLinepieces2D
{
public:
    using CLinepieces2D::CLinepieces2D;

    bool isIntersected(const double &x, const double &y) const override;
    bool isIntersected(const double &x1, const double &y1, const double &x2,
                       const double &y2) const override;
};

} // namespace PV2DUSEDOUBLE

/// The variant with the tolerance 2^-52, in use while bit 0 of g_sEnhancementMode is clear.
/// A chain's segment test here tries only the pieces of the chain and skips parallel pieces.
namespace PV2D {

constexpr double kTolerance = 2.220446049250313e-16;

template <class T> class CObject2D
{
public:
    virtual bool isIntersected(const T &x, const T &y) const = 0;
    virtual bool isIntersected(const T &x1, const T &y1, const T &x2, const T &y2) const = 0;

protected:
    ~CObject2D() = default;
};

template <class T> class CRect2D : public CObject2D<T>
{
public:
    CRect2D(T minX, T minY, T maxX, T maxY) : m_minX(minX), m_minY(minY), m_maxX(maxX), m_maxY(maxY)
    {}

    bool isIntersected(const T &x, const T &y) const override;
    bool isIntersected(const T &x1, const T &y1, const T &x2, const T &y2) const override;

private:
    T m_minX;
    T m_minY;
    T m_maxX;
    T m_maxY;
};

template <class T> class CCircle2D : public CObject2D<T>
{
public:
    CCircle2D(T centerX, T centerY, T radius)
        : m_centerX(centerX), m_centerY(centerY), m_radiusSquared(radius * radius)
    {}

    bool isIntersected(const T &x, const T &y) const override;
    bool isIntersected(const T &x1, const T &y1, const T &x2, const T &y2) const override;

private:
    T m_centerX;
    T m_centerY;
    T m_radiusSquared;
};

template <class T> class CLinepieces2D : public CObject2D<T>
{
public:
    CLinepieces2D(const T *xy, int count);
    explicit CLinepieces2D(int count);
    CLinepieces2D(const CLinepieces2D &) = delete;
    CLinepieces2D &operator=(const CLinepieces2D &) = delete;

    bool isIntersected(const T &x, const T &y) const override;
    bool isIntersected(const T &x1, const T &y1, const T &x2, const T &y2) const override;
    virtual ~CLinepieces2D();

    int count() const { return m_count; }

    void setPoint(int i, T x, T y)
    {
        m_pXY[2 * i] = x;
        m_pXY[2 * i + 1] = y;
    }

protected:
    T *m_pXY = nullptr;
    int m_count = 0;
};

template <class T> class CPolygon2D : public CLinepieces2D<T>
{
public:
    using CLinepieces2D<T>::CLinepieces2D;

    bool isIntersected(const T &x, const T &y) const override;
    bool isIntersected(const T &x1, const T &y1, const T &x2, const T &y2) const override;
};

// Compiled once, for double, with the graphics objects.
extern template class PVGRAPHICS_EXPORT CRect2D<double>;
extern template class PVGRAPHICS_EXPORT CCircle2D<double>;
extern template class PVGRAPHICS_EXPORT CLinepieces2D<double>;
extern template class PVGRAPHICS_EXPORT CPolygon2D<double>;

} // namespace PV2D

/// Hit tests of records made of points joined by straight segments, against a selector link.
/// The matrix takes the record's coordinates into the link's selection space; only the x and y
/// of the transformed points are compared. The tests read the link through its virtual
/// getters and use the tolerance variant that bit 0 of g_sEnhancementMode chooses.
template <class Coord, class Point> class PVGRAPHICS_EXPORT PvDoRecordSelection
{
public:
    /// True when the open chain of count points is selected by the link; false for null points.
    static bool selectPolylineRecordHelper(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                           const Point *points, int count);
    /// As selectPolylineRecordHelper, with the edge from the last point back to the first as
    /// one more segment: the outline test of a closed polygon.
    static bool selectClosedPolylineRecordHelper(const PvDoSelectorLink &link,
                                                 const PvGrMatrix3d &matrix, const Point *points,
                                                 int count);
    /// True when the centre of the link's rectangle lies inside the polygon through the count
    /// points or on its boundary; false for null points, no points or an empty rectangle.
    static bool selectPolygonRecordHelper(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                          int count, const Point *points);
};

extern template class PVGRAPHICS_EXPORT PvDoRecordSelection<int, PvGrPoint2d<int>>;
extern template class PVGRAPHICS_EXPORT PvDoRecordSelection<double, PvGrPoint2d<double>>;
extern template class PVGRAPHICS_EXPORT PvDoRecordSelection<double, KtGePoint3d>;
