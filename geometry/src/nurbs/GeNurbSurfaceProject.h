// Newton iterations that move a surface parameter to the foot of a perpendicular (private to the
// library).
#pragma once

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtGeSurfaceImp;

namespace GeNurbSurfaceProject {

/// The state of one projection: a parameter on a surface (not owned) and the point, derivatives
/// and unit normal there, evaluated once per parameter. Derivatives are read from the surface's
/// four-argument evalPoint in the NURBS surface's order (Su, Suu, Sv, Svv, Suv for two).
class GeSurfaceVector
{
public:
    /// Everything zero, no surface, nothing prepared.
    GeSurfaceVector();

    /// Binds the surface; what was prepared is dropped.
    void setSurface(const KtGeSurfaceImp *surface);

    const KtGeSurfaceImp *surface() const { return m_pSurface; }

    /// Moves the parameter; what was prepared is dropped.
    void setParam(const KtGePoint2d &param);

    const KtGePoint2d &param() const { return m_param; }

    /// Evaluates up to order (capped at 2) unless that much is held already; the order held.
    int prepare_data(int order, int = 0);
    /// The unit normal into normal and its u and v derivatives into normalDerivs[0..1]; 1, or -1
    /// when Su × Sv is shorter than 1e-16.
    int normals(KtGeVector3d &normal, KtGeVector3d *normalDerivs, int = 0, int * = nullptr,
                int = 0);
    /// The frame of the robust stage: the unit u tangent t, the unit tangent b across it, and
    /// their derivatives by u and v. False at a degenerate point.
    bool UV_vecs(KtGeVector3d &t, KtGeVector3d &dt_du, KtGeVector3d &dt_dv, KtGeVector3d &b,
                 KtGeVector3d &db_du, KtGeVector3d &db_dv);
    /// Up to five Newton steps on the squared distance, then the robust stage when they fail or
    /// at once when robust is set. The vector ends on the result either way; true when the
    /// residual to target lies along the normal.
    bool relax(const KtGePoint3d &target, bool robust);

    /// Valid after prepare_data.
    const KtGePoint3d &point() const { return m_point; }

    const KtGeVector3d &normal() const { return m_normal; }

    const KtGeVector3d &Su() const { return m_Su; }

    const KtGeVector3d &Sv() const { return m_Sv; }

    const KtGeVector3d &Suu() const { return m_Suu; }

    const KtGeVector3d &Suv() const { return m_Suv; }

    const KtGeVector3d &Svv() const { return m_Svv; }

private:
    KtGePoint3d m_point;
    KtGePoint2d m_param;
    KtGeVector3d m_Su;
    KtGeVector3d m_Sv;
    KtGeVector3d m_Suu;
    KtGeVector3d m_Suv;
    KtGeVector3d m_Svv;
    int m_preparedOrder; // -1: nothing evaluated at this parameter
    int m_secondCounter; // reset with the parameter; no behaviour rests on it
    KtGeVector3d m_normal;
    const KtGeSurfaceImp *m_pSurface;
};

/// The safeguarded iteration in the tangent frame, up to 100 steps from the vector's parameter.
/// True when the tangential residual at the parameter kept is below 1e-6 in length.
bool svec_robust_relax(GeSurfaceVector &vector, const KtGePoint3d &target);

} // namespace GeNurbSurfaceProject
