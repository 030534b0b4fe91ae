// The interface of the application's viewport that the graphics system reads.
#pragma once

#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "TavoErrorStatus.h"

class KtDbUCSInfo;
class PvGsViewImpl;

/// What the graphics system asks of the viewport of the application's view: its graphics-system
/// view, its user coordinate system and the conversions between the coordinate systems it
/// shows. The conversions here keep points unchanged and the UCS is the world system; a viewport
/// that shows another coordinate system overrides them.
class ITavoViewport
{
public:
    virtual ~ITavoViewport() = default;

    /// The view's rectangle or camera changed: first the scene system, then the persistent one.
    /// Nothing here.
    virtual void sceneCSModified() {}

    virtual void persistentCSModified() {}

    /// The graphics-system view showing this viewport is going away. Nothing here.
    virtual void gsViewHasTerminated() {}

    /// The graphics-system view of the viewport; null (the default) while it has none.
    virtual PvGsViewImpl *gsView() const { return nullptr; }

    /// Converts count points from the viewport's selection coordinates to world coordinates
    /// into out (count points); nothing for a count below 1.
    virtual void rpp2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; i < count; ++i)
            out[i] = points[i];
    }

    /// The viewport's UCS: its origin and axes in world coordinates.
    virtual void getUCS(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                        KtGeVector3d &zAxis) const
    {
        origin = KtGePoint3d::kOrigin;
        xAxis = KtGeVector3d::kXAxis;
        yAxis = KtGeVector3d::kYAxis;
        zAxis = KtGeVector3d::kZAxis;
    }

    /// point, given in world coordinates, in the viewport's user coordinates.
    virtual KtGePoint3d wcs2ucs(const KtGePoint3d &point) const { return point; }

    /// vector, given in world coordinates, in the viewport's user coordinates.
    virtual KtGeVector3d wcs2ucs(const KtGeVector3d &vector) const { return vector; }

    /// point, given in the viewport's user coordinates, in world coordinates.
    virtual KtGePoint3d ucs2wcs(const KtGePoint3d &point) const { return point; }

    /// The user point of point of the display system, into out; (x, y, 0) here.
    virtual void dcs2ucsp(const KtGePoint2d &point, KtGePoint3d &out) const
    {
        out = KtGePoint3d(point.x, point.y, 0.0);
    }

    /// point, given in the view's virtual-screen coordinates, in user coordinates.
    virtual KtGePoint3d vscs2ucs(const KtGePoint3d &point) const { return point; }

    // The conversions the internal interface layer offers command modules. Points and vectors
    // are named by their systems: ucs user, wcs world, vcs and rpp the view's eye system, scs
    // the screen in pixels, dcs the display plane, acs the arbitrary axes of the UCS plane.
    virtual KtGePoint3d ucs2rpp(const KtGePoint3d &point) const { return point; }

    virtual KtGePoint3d wcs2rpp(const KtGePoint3d &point) const { return point; }

    virtual KtGePoint3d wcs2dcs(const KtGePoint3d &point) const { return point; }

    /// The screen-to-display matrix.
    virtual KtGeMatrix3d scs2dcsGrMtx() const { return KtGeMatrix3d::kIdentity; }

    /// The current elevation; 0 here.
    virtual double elevation() const { return 0.0; }

    virtual KtGePoint3d vcs2ucs(const KtGePoint3d &point) const { return point; }

    virtual KtGePoint3d ucs2scs(const KtGePoint3d &point) const { return point; }

    virtual KtGePoint3d scs2ucs(const KtGePoint3d &point) const { return point; }

    virtual KtGePoint3d dcs2scs(const KtGePoint3d &point) const { return point; }

    virtual KtGePoint3d scs2dcs(const KtGePoint3d &point) const { return point; }

    virtual KtGeVector3d dcs2wcs(const KtGeVector3d &vector) const { return vector; }

    virtual KtGeVector3d wcs2acs(const KtGeVector3d &vector) const { return vector; }

    /// point (world coordinates) in the viewport's ACS, into out; false, out untouched, when it
    /// cannot be converted. Unchanged here.
    virtual bool wcs2acs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    /// The matrix from the viewport's ACS to world coordinates; the identity here.
    virtual KtGeMatrix3d acs2wcsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual KtGeVector3d acs2ucs(const KtGeVector3d &vector) const { return vector; }

    virtual KtGeVector3d ucs2acs(const KtGeVector3d &vector) const { return vector; }

    virtual KtGeVector3d acs2wcs(const KtGeVector3d &vector) const { return vector; }

    virtual KtGeVector3d wcs2dcs(const KtGeVector3d &vector) const { return vector; }

    virtual KtGeMatrix3d ucs2wcsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual KtGeMatrix3d wcs2ucsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual KtGeMatrix3d dcs2wcsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual KtGeMatrix3d wcs2dcsMtx() const { return KtGeMatrix3d::kIdentity; }

    /// The elevation of the current UCS plane; 0 here.
    virtual double arbitraryElevation() const { return 0.0; }

    /// Applies ucs to the viewport's view-table record or viewport entity: its orthographic
    /// type when that is not 0, else its named UCS when set, else its origin and axes; then the
    /// elevation, and the UCS becomes current. eNotImplementedYet here, where nothing can change.
    virtual Tavo::ErrorStatus changeUcs(const KtDbUCSInfo &) { return Tavo::eNotImplementedYet; }
};
