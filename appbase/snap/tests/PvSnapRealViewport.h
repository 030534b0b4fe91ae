// The viewport of a real view of the graphics system over a plan drawing: its conversions go
// through the view's matrices. The snap harness's real view and the object-snap benchmark share it.
#pragma once

#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGsModuleClasses.h"
#include "TavoViewport.h"

#include <cmath>

/// The viewport of the real view: UCS is WCS, screen pixels come through the view's
/// world-to-device matrix, the projection space through the inverse of its screen matrix, and
/// display coordinates through its viewing matrix.
class PvSnapRealViewport : public TavoViewport
{
public:
    ITavoGsView *gsView() override { return view; }

    const ITavoGsView *gsView() const override { return view; }

    /// The test holds this viewport, so the end of its view leaves it alone.
    void gsViewHasTerminated() override {}

    KtGeMatrix3d toScreen() const
    {
        return view ? view->worldToDeviceMatrix() : KtGeMatrix3d::kIdentity;
    }

    KtGeMatrix3d toProjection() const
    {
        return view ? view->screenMatrix().inverse() * view->worldToDeviceMatrix()
                    : KtGeMatrix3d::kIdentity;
    }

    KtGeMatrix3d toDisplay() const
    {
        return view ? view->viewingMatrix() : KtGeMatrix3d::kIdentity;
    }

    bool rpp2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override
    {
        const KtGeMatrix3d back = toProjection().inverse();
        for (int i = 0; points && out && i < count; ++i)
            out[i] = back * points[i];
        return true;
    }

    KtGePoint3d ucs2rpp(const KtGePoint3d &point) const override { return toProjection() * point; }

    KtGePoint3d wcs2rpp(const KtGePoint3d &point) const override { return toProjection() * point; }

    KtGePoint3d wcs2dcs(const KtGePoint3d &point) const override { return toDisplay() * point; }

    KtGeVector3d wcs2dcs(const KtGeVector3d &vector) const override { return toDisplay() * vector; }

    KtGeVector3d dcs2wcs(const KtGeVector3d &vector) const override
    {
        return toDisplay().inverse() * vector;
    }

    const KtGeMatrix3d &wcs2dcsMtx() const override
    {
        m_wcs2dcs = toDisplay();
        return m_wcs2dcs;
    }

    const KtGeMatrix3d &dcs2wcsMtx() const override
    {
        m_dcs2wcs = toDisplay().inverse();
        return m_dcs2wcs;
    }

    const PvGrMatrix3d &scs2dcsGrMtx() const override
    {
        m_scs2dcs = toDisplay() * toScreen().inverse();
        return m_scs2dcs;
    }

    KtGePoint3d ucs2scs(const KtGePoint3d &point) const override { return toScreen() * point; }

    /// The point of the UCS plane (z 0) under the screen position.
    KtGePoint3d scs2ucs(const KtGePoint3d &point) const override
    {
        const KtGeMatrix3d back = toScreen().inverse();
        return ontoPlane(back * KtGePoint3d(point.x, point.y, 0.0),
                         back * KtGePoint3d(point.x, point.y, 1.0));
    }

    KtGePoint3d dcs2scs(const KtGePoint3d &point) const override
    {
        return toScreen() * (toDisplay().inverse() * point);
    }

    KtGePoint3d scs2dcs(const KtGePoint3d &point) const override
    {
        return toDisplay() * scs2ucs(point);
    }

    bool dcs2ucsp(const KtGePoint2d &point, KtGePoint3d &out) const override
    {
        const KtGeMatrix3d back = toDisplay().inverse();
        out = ontoPlane(back * KtGePoint3d(point.x, point.y, 0.0),
                        back * KtGePoint3d(point.x, point.y, 1.0));
        return true;
    }

    PvGsViewImpl *view = nullptr;

private:
    // What the matrix getters hand back, rebuilt at each call.
    mutable KtGeMatrix3d m_wcs2dcs;
    mutable KtGeMatrix3d m_dcs2wcs;
    mutable PvGrMatrix3d m_scs2dcs;

    /// Where the line through a and b meets z 0; a when it runs along the plane.
    static KtGePoint3d ontoPlane(const KtGePoint3d &a, const KtGePoint3d &b)
    {
        const double dz = b.z - a.z;
        if (std::fabs(dz) < 1e-300)
            return KtGePoint3d(a.x, a.y, 0.0);
        const double t = -a.z / dz;
        return KtGePoint3d(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0.0);
    }
};
