// Tolerance record of every geometric test.
#pragma once

#include "PvGeometryExport.h"

/// The pair of tolerances a geometric test is decided against: a distance for points and a
/// tolerance for vector tests (zero, unit, parallel, perpendicular, component equality).
/// Values are stored unchecked; a negative one simply makes every test fail.
class PVGEOMETRY_EXPORT KtGeTol
{
public:
    constexpr KtGeTol() : m_pointTol(1e-10), m_vectorTol(1e-12) {}

    double pointTol() const { return m_pointTol; }

    double vectorTol() const { return m_vectorTol; }

    void setPointTol(double tol) { m_pointTol = tol; }

    void setVectorTol(double tol) { m_vectorTol = tol; }

private:
    double m_pointTol;
    double m_vectorTol;
};
