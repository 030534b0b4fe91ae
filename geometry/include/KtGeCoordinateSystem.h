// A right-handed coordinate system: an origin and two axes.
#pragma once

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

/// A plain value. The z axis is not stored: it is x axis x y axis. The axes are kept as given
/// (neither normalised nor tested for orthogonality) except by setZAxis and setWCS.
class PVGEOMETRY_EXPORT KtGeCoordinateSystem
{
public:
    /// The world system.
    static const KtGeCoordinateSystem kWCS;

    /// A copy of kWCS.
    KtGeCoordinateSystem();

    /// Inline and constexpr so that kWCS is ready before any dynamic initialisation uses it.
    constexpr KtGeCoordinateSystem(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                   const KtGeVector3d &yAxis)
        : m_origin(origin), m_xAxis(xAxis), m_yAxis(yAxis)
    {}

    KtGeCoordinateSystem(const KtGeCoordinateSystem &source);
    KtGeCoordinateSystem &operator=(const KtGeCoordinateSystem &source);

    void set(const KtGePoint3d &origin, const KtGeVector3d &xAxis, const KtGeVector3d &yAxis);
    void get(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis) const;

    /// Origins and both axes equal under the global tolerance.
    bool operator==(const KtGeCoordinateSystem &other) const;
    bool isWCS() const;

    /// Maps this system's coordinates to world coordinates.
    KtGeMatrix3d meToWcs() const;
    /// Maps world coordinates to this system's.
    KtGeMatrix3d wcsToMe() const;

    /// Unit axes around z (whose sense the system's own z keeps); the origin stays.
    void setZAxis(const KtGeVector3d &zAxis);
    /// Origin (0, 0, 0), world X and Y.
    void setWCS();

private:
    KtGePoint3d m_origin;
    KtGeVector3d m_xAxis;
    KtGeVector3d m_yAxis;
};
