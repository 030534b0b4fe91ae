// Projection of a point onto a surface by Newton iteration on the surface parameter.
#include "GeNurbSurfaceProject.h"

#include "KtArray.h"
#include "KtGeContext.h"
#include "KtGeInterval.h"
#include "KtGeSurfaceImp.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GeNurbSurfaceProject {

namespace {

const double kInfinity = std::numeric_limits<double>::infinity();
// Absolute threshold, used both for Jacobian entries and for the length of the cross vector in
// UV_vecs.
const double kNegligible = 1e-10;

// An unbounded side makes the length negative; such a direction counts as 1000 long.
double envelopeLength(const KtGeInterval &interval)
{
    const double length = interval.length();
    return length < 0.0 ? 1000.0 : length;
}

void envelopeLengths(const KtGeSurfaceImp &surface, double &lu, double &lv)
{
    KtGeInterval u, v;
    surface.getEnvelope(u, v);
    lu = envelopeLength(u);
    lv = envelopeLength(v);
}

bool negligible(double x)
{
    return std::fabs(x) <= kNegligible;
}

// a / b, with a zero divisor giving 0.
double ratio(double a, double b)
{
    return b != 0.0 ? a / b : 0.0;
}

// Two estimates of one step; exact opposites would cancel, so the first then stands alone.
double combine(double first, double second)
{
    // Estimates 4 and 2 give 3, while 3 and -3 give 3 instead of a step of zero.
    return first == -second ? first : 0.5 * (first + second);
}

// The step of the robust stage on the residual (et, eb) with Jacobian J. False when no step is
// left to take.
bool robustStep(double j11, double j12, double j21, double j22, double et, double eb, double mu,
                double mv, double &du, double &dv)
{
    // Cramer's rule for J·(du, dv) = -(et, eb): nu and nv are the numerators, and the true Newton
    // step is nu / det, nv / det.
    const double det = j11 * j22 - j12 * j21;
    const double nu = eb * j12 - et * j22;
    const double nv = et * j21 - eb * j11;
    // Comparing against the limit times |det| avoids dividing first. With det = 0 the strict test
    // fails, so the division below never sees a zero determinant.
    if (std::fabs(nu) < mu * std::fabs(det) && std::fabs(nv) < mv * std::fabs(det)) {
        du = nu / det;
        dv = nv / det;
        return true;
    }

    // The special cases below either settle the step or fall through to the capped Newton
    // direction at the end.
    bool vColumnTest = false;
    if (negligible(j11) && negligible(j12)) {
        // The tangential residual does not move: steer by the cross residual alone.
        du = ratio(-eb, j21);
        dv = ratio(-eb, j22);
        if (!(j21 == 0.0 && j22 == 0.0) && std::fabs(du) <= mu && std::fabs(dv) <= mv)
            return true;
    } else if (j21 > kNegligible) {
        vColumnTest = true;
    } else if (negligible(j21) && negligible(j22)) {
        du = ratio(-et, j11);
        dv = ratio(-et, j12);
        if (!(j11 == 0.0 && j12 == 0.0) && std::fabs(du) <= mu && std::fabs(dv) <= mv)
            return true;
    } else if (negligible(j11) && j21 >= -kNegligible) {
        // The u column vanishes: only v can reduce the residual.
        du = 0.0;
        dv = combine(ratio(-et, j12), ratio(-eb, j22));
        // A step beyond the limit is cut to the limit and keeps its sign: with mv = 0.5, dv = -2
        // becomes -0.5.
        if ((j12 == 0.0 && j22 == 0.0) || std::fabs(dv) > mv)
            dv = std::copysign(mv, dv);
        return true;
    } else {
        vColumnTest = true;
    }

    if (vColumnTest && negligible(j12) && negligible(j22)) {
        // The v column vanishes: only u can reduce the residual.
        dv = 0.0;
        du = combine(ratio(-et, j11), ratio(-eb, j21));
        if ((j11 == 0.0 && j21 == 0.0) || std::fabs(du) > mu)
            du = std::copysign(mu, du);
        return true;
    }

    // With both numerators zero there is no direction to scale, and the caller ends its iteration
    // on false.
    if (nu == 0.0 && nv == 0.0)
        return false;
    // The Newton direction, shortened so that it stays within the step limits.
    const double scale = (std::fabs(nu) * mv <= std::fabs(nv) * mu && nv != 0.0)
                                 ? mv / std::fabs(nv)
                                 : mu / std::fabs(nu);
    // The component that would exceed its limit first sets the scale. For nu = 4, nv = 1 and both
    // limits 1, the scale is 1/4 and the step is (1, 0.25).
    du = nu * scale;
    dv = nv * scale;
    // The scale was built from the numerators alone, so the sign that dividing by det would have
    // given is put back here.
    if (det < 0.0) {
        du = -du;
        dv = -dv;
    }
    return true;
}

// The squared tangential residual at the vector's parameter; false at a degenerate point.
bool tangentialResidual(GeSurfaceVector &vector, const KtGePoint3d &target, double &e)
{
    KtGeVector3d t, dtdu, dtdv, b, dbdu, dbdv;
    if (!vector.UV_vecs(t, dtdu, dtdv, b, dbdu, dbdv))
        return false;
    const KtGeVector3d d = target - vector.point();
    const double et = d.dotProduct(t);
    const double eb = d.dotProduct(b);
    e = et * et + eb * eb;
    return true;
}

} // namespace

// A prepared order of -1 means that nothing has been evaluated yet at the current parameter.
GeSurfaceVector::GeSurfaceVector() : m_preparedOrder(-1), m_secondCounter(-1), m_pSurface(nullptr)
{}

void GeSurfaceVector::setSurface(const KtGeSurfaceImp *surface)
{
    m_pSurface = surface;
    // Setting the same parameter again discards whatever was evaluated on the previous surface.
    setParam(m_param);
}

// Changes the parameter and marks the evaluation as stale. The point and derivative members keep
// their old values until prepare_data runs again, so code that reads them directly must call it
// first.
void GeSurfaceVector::setParam(const KtGePoint2d &param)
{
    m_param = param;
    m_preparedOrder = -1;
    m_secondCounter = -1;
    m_normal = KtGeVector3d();
}

// Evaluates the surface at the current parameter unless an equal or higher order is already held,
// and answers the order held. Orders are clamped to 0..2, so 5 acts as 2; without a surface the
// answer is -1. The second argument is ignored.
int GeSurfaceVector::prepare_data(int order, int)
{
    order = std::min(std::max(order, 0), 2);
    if (m_preparedOrder >= order || !m_pSurface)
        return m_preparedOrder;
    m_preparedOrder = order;
    KtArray<KtGeVector3d> derivs;
    KtGeVector3d normal;
    m_point = m_pSurface->evalPoint(m_param, order, derivs, normal);
    m_normal = normal;
    // Cleared first, so that order 0 or a derivative array that is too short leaves zero vectors,
    // not those of an earlier parameter.
    m_Su = m_Sv = m_Suu = m_Suv = m_Svv = KtGeVector3d();
    if (order == 1 && derivs.length() >= 2) {
        m_Su = derivs[0];
        m_Sv = derivs[1];
    } else if (order == 2 && derivs.length() >= 5) {
        // The layout depends on the order: index 1 holds Sv for order 1 but Suu for order 2.
        m_Su = derivs[0];
        m_Suu = derivs[1];
        m_Sv = derivs[2];
        m_Svv = derivs[3];
        m_Suv = derivs[4];
    }
    return m_preparedOrder;
}

// Answers 1, or -1 when Su and Sv are nearly parallel or vanish; the normal is written in both
// cases, the derivatives just on success. A non-null normalDerivs needs room for two vectors, by u
// and then by v.
int GeSurfaceVector::normals(KtGeVector3d &normal, KtGeVector3d *normalDerivs, int, int *, int)
{
    prepare_data(2);
    normal = m_normal;
    const KtGeVector3d n = m_Su.crossProduct(m_Sv);
    const double len = n.length();
    if (len < 1e-16)
        return -1;
    // Product rule on Su x Sv, by u and by v. Removing the part along the normal and dividing by
    // the length turns these into derivatives of the unit normal, which holds when m_normal is the
    // unit vector along Su x Sv.
    const KtGeVector3d w = m_Suu.crossProduct(m_Sv) + m_Su.crossProduct(m_Suv);
    const KtGeVector3d w2 = m_Suv.crossProduct(m_Sv) + m_Su.crossProduct(m_Svv);
    if (normalDerivs) {
        normalDerivs[0] = (w - normal * w.dotProduct(normal)) / len;
        normalDerivs[1] = (w2 - normal * w2.dotProduct(normal)) / len;
    }
    return 1;
}

// Builds the tangent frame used by the robust stage: t along Su, b along normal x t, and their
// derivatives by u and v. On false some outputs may already be written and must not be used.
bool GeSurfaceVector::UV_vecs(KtGeVector3d &t, KtGeVector3d &dt_du, KtGeVector3d &dt_dv,
                              KtGeVector3d &b, KtGeVector3d &db_du, KtGeVector3d &db_dv)
{
    prepare_data(2);
    // The normal test first: it also rules out a zero Su, by which t is divided.
    KtGeVector3d normal;
    KtGeVector3d normalDerivs[2];
    if (normals(normal, normalDerivs) < 0)
        return false;
    const double c = m_Su.length();
    t = m_Su / c;
    // Derivative of a normalised vector: the part of Suu along t changes just the length of Su, so
    // it is removed before dividing by that length.
    dt_du = (m_Suu - t * t.dotProduct(m_Suu)) / c;
    dt_dv = (m_Suv - t * t.dotProduct(m_Suv)) / c;
    const KtGeVector3d m = normal.crossProduct(t);
    const double mlen = m.length();
    if (mlen <= kNegligible)
        return false;
    b = m / mlen;
    // Product rule on normal x t. There is no division by mlen, so these match b when normal and t
    // are perpendicular unit vectors and mlen is 1.
    db_du = normalDerivs[0].crossProduct(t) + normal.crossProduct(dt_du);
    db_dv = normalDerivs[1].crossProduct(t) + normal.crossProduct(dt_dv);
    return true;
}

// Starts from the current parameter and leaves the result there, so the seed must be set
// beforehand. A few fast Newton steps are tried first; a degenerate normal, a growing error or
// slow convergence hands the current parameter to svec_robust_relax.
bool GeSurfaceVector::relax(const KtGePoint3d &target, bool robust)
{
    if (!m_pSurface)
        return false;
    if (robust)
        return svec_robust_relax(*this, target);

    double lu = 0.0, lv = 0.0;
    envelopeLengths(*m_pSurface, lu, lv);
    // Limits and tolerances scale with the parameter range: a range of 10 allows steps up to 2 and
    // counts as converged below 1e-9.
    const double maxU = 0.2 * lu;
    const double maxV = 0.2 * lv;
    const double tolU = 1e-10 * lu;
    const double tolV = 1e-10 * lv;
    double lastDu = kInfinity, lastDv = kInfinity, lastError = kInfinity;
    KtGePoint2d stepStart = m_param;
    KtGeVector3d d;
    double e = 0.0;
    int k = 0;
    for (;;) {
        prepare_data(2);
        if (m_normal.isZeroLength(KtGeContext::gTol))
            return svec_robust_relax(*this, target);
        d = target - m_point;
        const double gu = d.dotProduct(m_Su);
        const double gv = d.dotProduct(m_Sv);
        e = gu * gu + gv * gv;
        if (e < 1e-16)
            break;
        if (k > 0) {
            // Tested before the error comparison, so a tiny step that raised the error ends the
            // loop here and is undone after it.
            if (std::fabs(lastDu) <= tolU && std::fabs(lastDv) <= tolV)
                break;
            if (k == 5 || e > lastError)
                return svec_robust_relax(*this, target);
        }

        // Newton step on |Q - S(u, v)|^2 / 2.
        const double a = d.dotProduct(m_Suu) - m_Su.lengthSqrd();
        const double m = d.dotProduct(m_Suv) - m_Su.dotProduct(m_Sv);
        const double c = d.dotProduct(m_Svv) - m_Sv.lengthSqrd();
        const double det = a * c - m * m;
        const double nu = m * gv - c * gu;
        const double nv = m * gu - a * gv;
        double du = 0.0, dv = 0.0;
        if (std::fabs(nu) < maxU * std::fabs(det) && std::fabs(nv) < maxV * std::fabs(det)) {
            du = nu / det;
            dv = nv / det;
        } else {
            // The step keeps the Newton direction but gets length maxU or maxV, chosen so that
            // neither component passes its limit. With nu = 3, nv = 4, det > 0 and both limits 1,
            // the scale is 1/5 and the step is (0.6, 0.8).
            const double r = std::hypot(nu, nv);
            if (r == 0.0)
                break;
            const double length = std::fabs(nv) * maxU < std::fabs(nu) * maxV ? maxU : maxV;
            const double scale = (det < 0.0 ? -1.0 : 1.0) * length / r;
            du = nu * scale;
            dv = nv * scale;
        }
        // Saved before moving, because the overshoot case after the loop goes back to it.
        stepStart = m_param;
        setParam(KtGePoint2d(m_param.x + du, m_param.y + dv));
        lastDu = du;
        lastDv = dv;
        lastError = e;
        ++k;
    }

    if (k > 0 && e > lastError) {
        // The last step overshot: the parameter before it is the answer.
        setParam(stepStart);
        // setParam made the evaluation stale; this brings point and derivatives in line with the
        // restored parameter.
        prepare_data(2);
        return true;
    }
    // gu and gv grow and shrink with the lengths of Su and Sv, so a small e alone does not prove a
    // foot point. This test checks directly that the offset is parallel to the normal or nearly
    // zero.
    if (m_normal.crossProduct(d).length() < 1e-10)
        return true;
    return svec_robust_relax(*this, target);
}

// Newton iteration on the offset's components along t and b, which do not scale with the lengths
// of Su and Sv. The vector carries both the seed and the result, and its parameter may have moved
// even when the answer is false.
bool svec_robust_relax(GeSurfaceVector &vector, const KtGePoint3d &target)
{
    const KtGeSurfaceImp *surface = vector.surface();
    if (!surface)
        return false;
    double lu = 0.0, lv = 0.0;
    envelopeLengths(*surface, lu, lv);
    const double mu = 0.1 * lu;
    const double mv = 0.1 * lv;
    const double tolU = 1e-10 * lu;
    const double tolV = 1e-10 * lv;
    double lastDu = kInfinity, lastDv = kInfinity, lastError = kInfinity;
    KtGePoint2d stepStart = vector.param();
    KtGeVector3d t, dtdu, dtdv, b, dbdu, dbdv;
    int k = 0;
    for (;;) {
        if (!vector.UV_vecs(t, dtdu, dtdv, b, dbdu, dbdv))
            return false;
        const KtGeVector3d d = target - vector.point();
        const double et = d.dotProduct(t);
        const double eb = d.dotProduct(b);
        const double e = et * et + eb * eb;
        if (e < 1e-16)
            break;
        // Must precede the damping test: repeated shortening brings the step under the tolerance,
        // and this ends it, returning to the start if the error is still higher.
        if (k > 0 && std::fabs(lastDu) <= tolU && std::fabs(lastDv) <= tolV) {
            if (e > lastError)
                vector.setParam(stepStart);
            break;
        }
        if (k > 0 && e > lastError) {
            // Damping: the same step from the same start, shorter.
            const double factor = std::max(0.1, lastError / (lastError + e));
            lastDu *= factor;
            lastDv *= factor;
            vector.setParam(KtGePoint2d(stepStart.x + lastDu, stepStart.y + lastDv));
            if (++k >= 100)
                break;
            continue;
        }

        // Derivatives of et and eb by u and v. Moving the parameter turns the frame vector and
        // also shifts the surface point, which changes d by -Su or -Sv; hence the two terms.
        const double j11 = d.dotProduct(dtdu) - vector.Su().dotProduct(t);
        const double j12 = d.dotProduct(dtdv) - vector.Sv().dotProduct(t);
        const double j21 = d.dotProduct(dbdu) - vector.Su().dotProduct(b);
        const double j22 = d.dotProduct(dbdv) - vector.Sv().dotProduct(b);
        double du = 0.0, dv = 0.0;
        if (!robustStep(j11, j12, j21, j22, et, eb, mu, mv, du, dv))
            break;
        stepStart = vector.param();
        vector.setParam(KtGePoint2d(stepStart.x + du, stepStart.y + dv));
        lastDu = du;
        lastDv = dv;
        lastError = e;
        // Damped trials count towards the same limit of 100 as new steps.
        if (++k >= 100)
            break;
    }

    double e = 0.0;
    // The loop can end just after setting a parameter it has not evaluated, so the residual is
    // computed afresh. Success needs a tangential offset below 1e-6, looser than the 1e-8 that
    // stops the loop early.
    if (!tangentialResidual(vector, target, e))
        return false;
    return e < 1e-12;
}

} // namespace GeNurbSurfaceProject
