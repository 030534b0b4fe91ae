// A right-handed coordinate system and the empty clip boundary.
#include "KtGeCoordinateSystem.h"

#include "KtGeClipBoundary2d.h"

// Built from literals: a constant initialisation cannot run before the vector constants.
const KtGeCoordinateSystem KtGeCoordinateSystem::kWCS(KtGePoint3d(0.0, 0.0, 0.0),
                                                      KtGeVector3d(1.0, 0.0, 0.0),
                                                      KtGeVector3d(0.0, 1.0, 0.0));

KtGeCoordinateSystem::KtGeCoordinateSystem()
    : m_origin(0.0, 0.0, 0.0), m_xAxis(1.0, 0.0, 0.0), m_yAxis(0.0, 1.0, 0.0)
{}

KtGeCoordinateSystem::KtGeCoordinateSystem(const KtGeCoordinateSystem &source) = default;

KtGeCoordinateSystem &KtGeCoordinateSystem::operator=(const KtGeCoordinateSystem &source) = default;

// Stores the axes as given, neither normalised nor checked for a right angle. meToWcs() builds z
// as their cross product, so the caller must pass perpendicular unit axes to get a unit z.
void KtGeCoordinateSystem::set(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                               const KtGeVector3d &yAxis)
{
    m_origin = origin;
    m_xAxis = xAxis;
    m_yAxis = yAxis;
}

void KtGeCoordinateSystem::get(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis) const
{
    origin = m_origin;
    xAxis = m_xAxis;
    yAxis = m_yAxis;
}

// No z axis is stored or compared: it follows from x and y.
bool KtGeCoordinateSystem::operator==(const KtGeCoordinateSystem &other) const
{
    return m_origin.isEqualTo(other.m_origin, KtGeContext::gTol)
           && m_xAxis.isEqualTo(other.m_xAxis, KtGeContext::gTol)
           && m_yAxis.isEqualTo(other.m_yAxis, KtGeContext::gTol);
}

bool KtGeCoordinateSystem::isWCS() const
{
    return *this == kWCS;
}

KtGeMatrix3d KtGeCoordinateSystem::meToWcs() const
{
    KtGeMatrix3d m;
    // The third axis is computed here on each call; x = (1, 0, 0) and y = (0, 1, 0) give z = (0,
    // 0, 1).
    m.setCoordSystem(m_origin, m_xAxis, m_yAxis, m_xAxis.crossProduct(m_yAxis));
    return m;
}

KtGeMatrix3d KtGeCoordinateSystem::wcsToMe() const
{
    return meToWcs().inverse();
}

// Builds a frame around the wanted z and leaves the origin alone. The order z × x matters, as it
// makes x × y in meToWcs() point along zAxis again: z = (0, 0, 1) with x = (1, 0, 0) gives y = (0,
// 1, 0).
void KtGeCoordinateSystem::setZAxis(const KtGeVector3d &zAxis)
{
    m_xAxis = zAxis.perpVector().normal(KtGeContext::gTol);
    m_yAxis = zAxis.crossProduct(m_xAxis).normal(KtGeContext::gTol);
}

void KtGeCoordinateSystem::setWCS()
{
    m_origin.set(0.0, 0.0, 0.0);
    m_xAxis.set(1.0, 0.0, 0.0);
    m_yAxis.set(0.0, 1.0, 0.0);
}

// The clip boundary has no implementation on this platform; its operations answer 0.

KtGeClipBoundary2d::KtGeClipBoundary2d() = default;

KtGeClipBoundary2d::KtGeClipBoundary2d(const KtGePoint2d &, const KtGePoint2d &) {}

KtGeClipBoundary2d::KtGeClipBoundary2d(const KtArray<KtGePoint2d> &) {}

// Starts the base from its default constructor, so no implementation is copied and the new object
// holds none.
KtGeClipBoundary2d::KtGeClipBoundary2d(const KtGeClipBoundary2d &) : KtGeEntity2d() {}

KtGeClipBoundary2d &KtGeClipBoundary2d::operator=(const KtGeClipBoundary2d &)
{
    return *this;
}

int KtGeClipBoundary2d::set(const KtGePoint2d &, const KtGePoint2d &)
{
    return 0;
}

int KtGeClipBoundary2d::set(const KtArray<KtGePoint2d> &)
{
    return 0;
}

// The output array, the condition and the index array stay as the caller passed them, so they
// carry no result after the call.
int KtGeClipBoundary2d::clipPolygon(const KtArray<KtGePoint2d> &, KtArray<KtGePoint2d> &,
                                    KtGe::ClipCondition &, KtArray<int> *) const
{
    return 0;
}

int KtGeClipBoundary2d::clipPolyline(const KtArray<KtGePoint2d> &, KtArray<KtGePoint2d> &,
                                     KtGe::ClipCondition &, KtArray<int> *) const
{
    return 0;
}
