// A straight test curve p0 + t * dir over a settable interval; counts its intersection calls.
#pragma once

#include "KtGeCurve3dImp.h"
#include "KtGeCurveIntData.h"
#include "KtGeInterval.h"
#include "KtGeMatrix3d.h"

// The line is simple enough to work out expected values by hand. Its fields are public, so tests
// can set the outcome of intersectWith() and read the call count directly.
class KtGeFakeCurveImp : public KtGeCurve3dImp
{
public:
    KtGeFakeCurveImp(const KtGePoint3d &p0, const KtGeVector3d &dir, double lower = 0.0,
                     double upper = 1.0, bool bounded = true)
        : m_p0(p0), m_dir(dir), m_lower(lower), m_upper(upper), m_bounded(bounded)
    {}

    KtGeImpEntity3d *copy() const override { return new KtGeFakeCurveImp(*this); }

    bool isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const override
    {
        // Another kind of implementation gives null and so compares unequal. The interval is not
        // compared: equal start and direction are enough, even with different bounds.
        const auto *c = dynamic_cast<const KtGeFakeCurveImp *>(&other);
        return c && m_p0.isEqualTo(c->m_p0, tol) && m_dir.isEqualTo(c->m_dir, tol);
    }

    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override
    {
        m_p0.transformBy(xform);
        m_dir.transformBy(xform);
        return *this;
    }

    KtGeCurve3dImp &reverseParam() override { return *this; }

    KtGeCurve3dImp &setInterval() override { return *this; }

    // Refuses the new interval and keeps the old one. The bounds change only through the public
    // fields.
    bool setInterval(const KtGeInterval &) override { return false; }

    bool isPeriodic(double &) const override { return false; }

    bool isDegenerate(KtGe::EntityId &, const KtGeTol &) const override { return false; }

    bool isDegenerate(KtGeImpEntity3d *&entity, const KtGeTol &) const override
    {
        entity = nullptr;
        return false;
    }

    void getInterval(KtGeInterval &range) const override
    {
        if (m_bounded)
            range.set(m_lower, m_upper);
        else
            range.set();
    }

    void getInterval(KtGeInterval &range, KtGePoint3d &start, KtGePoint3d &end) const override
    {
        getInterval(range);
        // The end points come from m_lower and m_upper even when the curve is unbounded and the
        // range returned has no bounds.
        start = evalPoint(m_lower);
        end = evalPoint(m_upper);
    }

    KtGePoint3d evalPoint(double t) const override { return m_p0 + m_dir * t; }

    KtGePoint3d evalPoint(double t, int n, KtArray<KtGeVector3d> &derivs) const override
    {
        derivs.setLogicalLength(0);
        // A straight line has a constant first derivative and nothing beyond it. For n = 3 the
        // array becomes m_dir, kIdentity, kIdentity, and for n = 0 it stays empty.
        for (int i = 1; i <= n; ++i)
            derivs.append(i == 1 ? m_dir : KtGeVector3d::kIdentity);
        return evalPoint(t);
    }

    KtGeBoundBlock3dImp *boundBlock() const override { return nullptr; }

    void getSamplePoints(double from, double to, double, KtArray<KtGePoint3d> &points,
                         KtArray<double> &params, bool) const override
    {
        points.setLogicalLength(0);
        params.setLogicalLength(0);
        // Just the two ends, as a straight line needs no points between them. If from equals to,
        // the same point is added twice.
        for (double t : {from, to}) {
            points.append(evalPoint(t));
            params.append(t);
        }
    }

    /// Records one crossing at the point of parameter 0.5 with the configuration set here.
    bool intersectWith(const KtGeCurve3dImp &, const KtGeVector3d &, KtGeCurveIntData &data,
                       const KtGeTol &tol) const override
    {
        // Counted before the early return, so calls that report no crossing are included.
        ++m_intersectCalls;
        if (!m_bCrosses)
            return false;
        // The other curve is not looked at, and the parameters are fixed at 0.5 and 0.25. With p0
        // = (0, 0, 0) and dir = (2, 0, 0) the recorded point is (1, 0, 0), even if 0.5 lies
        // outside the interval.
        data.addIntPoint(evalPoint(0.5), 0.5, 0.25, m_config, KtGe::kXConfigUndetermined,
                         tol.pointTol());
        return true;
    }

    KtGePoint3d m_p0;
    KtGeVector3d m_dir;
    double m_lower;
    double m_upper;
    bool m_bounded;
    bool m_bCrosses = true;
    KtGe::KtGeXConfig m_config = KtGe::kXConfigUndetermined;
    // Mutable because intersectWith() is const. A copy() takes the current count along and then
    // counts on its own.
    mutable int m_intersectCalls = 0;
};
