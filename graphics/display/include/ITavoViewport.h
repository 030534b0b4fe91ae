// The interface of the application's viewport that the graphics system and the editor read: the
// graphics-system view of one viewport, its user coordinate system and the conversions between
// the coordinate systems the editor works in.
#pragma once

#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGrMatrix3d.h"
#include "TavoErrorStatus.h"

// Gives the graphics system and the editor one set of virtual calls for a viewport's view, its
// user coordinate system and its conversions, with defaults that work without a view. The defaults
// hold no state: setters drop their argument, notifications do nothing, and conversions, matrices
// and UCS getters all describe the same world-aligned case. A conversion can be reached through
// its point, array and vector forms, its two matrix getters and sometimes a value form. None of
// these calls another, so a class that overrides one has to override the rest of that conversion
// to keep the answers consistent.
class ITavoGsView;
class KtDbUCSInfo;

/// What is asked of the viewport of an application view. The systems are named by their short
/// names: wcs the world, ucs the viewport's user system, persistent the system the view keeps
/// its display objects in, scs the screen in pixels, rpp the view's projection space, vcs its
/// eye system, dcs its display system, acs the arbitrary axes of the UCS plane and vscs the
/// view-aligned orientation of the world; a2b converts from a to b. The answers here are those of
/// a viewport without a view under the world UCS: every conversion keeps its input, every matrix
/// is the identity. The application's viewport overrides them.
///
/// Every conversion comes in six forms: a point in and a point out; count points in and count
/// points out (the two arrays may be one); a point in place; count points in place; a vector in
/// and a vector out; a vector in place. Vectors take only the linear part, so translations do
/// not move them; a count of 0 or less converts nothing. Conversions answer true, except the
/// projections onto the UCS plane (scs2ucsp, dcs2ucsp), whose array forms answer false for a
/// missing array or a count of 0 or less. Value-returning forms are kept for older callers; a
/// call with a modifiable point or vector takes the in-place form, so those callers pass a
/// constant.
class ITavoViewport
{
public:
    /// The source updateUCS takes the UCS from.
    enum eUcsUsage : int {
        kUcsOfDrawing = 0,     ///< the drawing's current UCS of the space the view shows
        kUcsOfViewport = 1,    ///< the UCS stored with the database viewport or record shown
        kUcsKeepShallow = 2,   ///< a shallow UCS while one is in force, else as 1
        kUcsOfViewportAlso = 3 ///< as 1
    };

    // Virtual, so an application viewport can be deleted through a pointer to this interface.
    virtual ~ITavoViewport() = default;

    /// The graphics-system view of the viewport; null (the default) while it has none.
    virtual ITavoGsView *gsView() { return nullptr; }

    // A separate virtual from the modifiable form above. A class that overrides only that one
    // still answers null when asked through a constant viewport.
    virtual const ITavoGsView *gsView() const { return nullptr; }

    /// The graphics-system view showing this viewport is going away. Nothing here.
    virtual void gsViewHasTerminated() {}

    // The user coordinate system, the elevation and the snap angle.
    virtual Tavo::ErrorStatus shallowSetUCS(const KtGePoint3d &, const KtGeVector3d &,
                                            const KtGeVector3d &, const KtGeVector3d &)
    {
        // The UCS passed in is dropped, which agrees with isUCSShallowing answering false
        // afterwards.
        return Tavo::eNotImplementedYet;
    }

    // The same request with the UCS packed in one object; it is refused in the same way, and the
    // object is not read.
    virtual Tavo::ErrorStatus shallowSetUCS(const KtDbUCSInfo &)
    {
        return Tavo::eNotImplementedYet;
    }

    /// Whether a temporary UCS, set without touching the drawing, is in force.
    virtual bool isUCSShallowing() const { return false; }

    /// The viewport's UCS: its origin and axes in world coordinates.
    virtual Tavo::ErrorStatus getUCS(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                                     KtGeVector3d &zAxis) const
    {
        // All four outputs are written before eOk is returned, so a caller need not initialise
        // them. The values are those ucsOrg and the three axis getters answer.
        origin = KtGePoint3d::kOrigin;
        xAxis = KtGeVector3d::kXAxis;
        yAxis = KtGeVector3d::kYAxis;
        zAxis = KtGeVector3d::kZAxis;
        return Tavo::eOk;
    }

    // Unlike the form with four outputs, this one fails and leaves its argument as it was, so the
    // status has to be checked before the object is used.
    virtual Tavo::ErrorStatus getUCS(KtDbUCSInfo &) const { return Tavo::eNotImplementedYet; }

    // This and the three axis getters return by value and have no status to report. An override of
    // getUCS does not reach them; they have to be overridden along with it.
    virtual KtGePoint3d ucsOrg() const { return KtGePoint3d::kOrigin; }

    virtual KtGeVector3d ucsXAxis() const { return KtGeVector3d::kXAxis; }

    virtual KtGeVector3d ucsYAxis() const { return KtGeVector3d::kYAxis; }

    virtual KtGeVector3d ucsZAxis() const { return KtGeVector3d::kZAxis; }

    // The same vector as ucsZAxis here. The two are separate virtuals, so a viewport with a tilted
    // UCS has to supply both.
    virtual KtGeVector3d normalOfUCSPlane() const { return KtGeVector3d::kZAxis; }

    // Accepted and dropped: after setElevation(5.0) the default elevation still answers 0.
    virtual void setElevation(double) {}

    /// The current elevation; 0 here.
    virtual double elevation() const { return 0.0; }

    /// The elevation of the current UCS plane measured along its normal from the world origin;
    /// 0 here.
    virtual double arbitraryElevation() const { return 0.0; }

    // Independent of setElevation. arbitraryElevation is measured from the world origin, so the
    // two values differ as soon as the UCS origin lies off the world plane through the origin
    // parallel to it.
    virtual void setArbitraryElevation(double) {}

    virtual void setSnapAngle(double) {}

    // Stays 0 whatever setSnapAngle was given, since the default keeps no angle.
    virtual double snapAngle() const { return 0.0; }

    /// Brings the UCS up to date from the source usage names; eOk here.
    virtual Tavo::ErrorStatus updateUCS(eUcsUsage, bool) const { return Tavo::eOk; }

    // What the view tells its viewport.
    /// The system the view keeps its display objects in changed. Nothing here.
    virtual void persistentCSModified() {}

    /// The view's rectangle or camera changed. Nothing here.
    virtual void sceneCSModified() {}

    /// The database viewport or viewport record the view shows changed its UCS. Nothing here.
    virtual void userCSModified() {}

    // The conversions.
    virtual bool ucs2wcs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        // A plain assignment, so passing the same object as input and output is harmless here. An
        // override that writes out one coordinate at a time has to read the whole input first to
        // keep that true.
        out = point;
        return true;
    }

    virtual bool ucs2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        // The pointers are tested in the loop condition, so a missing array means no iteration and
        // not a failure. Copying goes upward: the arrays may be the same or disjoint, but with out
        // one element after points, {A, B, C} would be written as A, A, A.
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        // True even when nothing was copied, so the result does not tell a caller that an array
        // was missing.
        return true;
    }

    // Chosen for a modifiable point, and its result is the bool, not the converted point. Under
    // the identity there is nothing to change.
    virtual bool ucs2wcs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    // The array form in place looks at neither argument here, so a null array or a negative count
    // also gets true.
    virtual bool ucs2wcs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    // Points and vectors are told apart by type alone. Passing a direction as a point would pick
    // the form above and, in a viewport whose UCS is moved, add the origin to it.
    virtual bool ucs2wcs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool ucs2wcs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // The inverse of ucs2wcs. Code that converts to world and back relies on the two cancelling
    // out, so an override has to derive both from the same UCS.
    virtual bool wcs2ucs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool wcs2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        // Writes at most count elements and never resizes anything; out must have room for as many
        // points as are passed in.
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool wcs2ucs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool wcs2ucs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    // A vector goes through the axes only. With the UCS origin at (100, 0, 0) and world axes, an
    // override turns the world point (110, 0, 0) into (10, 0, 0) but leaves the vector (110, 0, 0)
    // as it is.
    virtual bool wcs2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool wcs2ucs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // This pair depends on the system that persistentCSModified reports on. An override that
    // caches the result has to drop it on that call, and on a change of the UCS as well.
    virtual bool ucs2persistent(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool ucs2persistent(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool ucs2persistent(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool ucs2persistent(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool ucs2persistent(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool ucs2persistent(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // Takes coordinates of the view's display objects back to the user's system; the reverse of
    // ucs2persistent, so the two must change together.
    virtual bool persistent2ucs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool persistent2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool persistent2ucs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool persistent2ucs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool persistent2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool persistent2ucs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // The result is in pixels once a view exists, so it goes stale when the view's rectangle or
    // camera changes, which sceneCSModified announces.
    virtual bool ucs2scs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool ucs2scs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool ucs2scs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool ucs2scs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    // For a length on screen this form is the one to use. If an override scales by 2 and shifts by
    // 100, the point x = 10 lands at 120 while the vector x = 10 becomes 20.
    virtual bool ucs2scs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool ucs2scs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // The full inverse of ucs2scs: depth is carried through in z. For the place on the UCS plane
    // under a screen position, scs2ucsp is the call.
    virtual bool scs2ucs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool scs2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool scs2ucs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool scs2ucs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool scs2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool scs2ucs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // Differs from scs2ucs in its target, the UCS plane. The default has no view direction to
    // project along and hands the point through whole, z included.
    virtual bool scs2ucsp(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool scs2ucsp(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        // A missing array or an empty request is an error here, unlike in the plain conversions.
        // The test comes before the loop, so on false nothing has been written to out.
        if (!points || !out || count <= 0)
            return false;
        for (int i = 0; i < count; ++i)
            out[i] = points[i];
        return true;
    }

    // A single point has no array or count to check, so this default has no failing case.
    virtual bool scs2ucsp(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool scs2ucsp(KtGePoint3d *points, int count) const
    {
        // The points stay as they are; only the arguments are judged. An override keeps this false
        // result if its callers are to tell an empty request from a done one.
        if (!points || count <= 0)
            return false;
        return true;
    }

    // The projection space belongs to the view, so this result follows the camera and not the UCS:
    // a new UCS leaves it valid, sceneCSModified does not.
    virtual bool wcs2rpp(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool wcs2rpp(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool wcs2rpp(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool wcs2rpp(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    // The linear part alone is applied, so the result says how a world direction runs in
    // projection space and not where anything lies.
    virtual bool wcs2rpp(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool wcs2rpp(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // Undoes wcs2rpp. Both have to come from the same state of the camera, or a point taken there
    // and back would drift.
    virtual bool rpp2wcs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool rpp2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool rpp2wcs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool rpp2wcs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool rpp2wcs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool rpp2wcs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // The same answer as ucs2wcs followed by wcs2rpp, in one step. It therefore depends on both
    // the UCS and the camera, and a cached value has to be renewed when either changes.
    virtual bool ucs2rpp(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool ucs2rpp(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool ucs2rpp(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool ucs2rpp(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool ucs2rpp(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool ucs2rpp(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // The way back from projection space to the user's system, equal to rpp2wcs followed by
    // wcs2ucs. The identity default satisfies that without any work.
    virtual bool rpp2ucs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool rpp2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool rpp2ucs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool rpp2ucs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool rpp2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool rpp2ucs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // The eye system is reached from the UCS only; there is no direct conversion from the world,
    // so world points go through wcs2ucs first.
    virtual bool ucs2vcs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool ucs2vcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool ucs2vcs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool ucs2vcs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool ucs2vcs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool ucs2vcs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // The inverse of ucs2vcs, and likewise without a world counterpart: eye coordinates go to the
    // world by this call and then ucs2wcs.
    virtual bool vcs2ucs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool vcs2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool vcs2ucs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool vcs2ucs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    // A view direction given in eye coordinates belongs in this form. Sent through the point form,
    // it would also pick up the distance between the two origins.
    virtual bool vcs2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool vcs2ucs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    /// The angle from the UCS X axis to the ACS X axis about the UCS normal, in [0, 2 pi); 0
    /// here.
    virtual double angleOfUcs2Acs() const { return 0.0; }

    // Both systems lie in the UCS plane and their X axes are apart by angleOfUcs2Acs. Its default
    // of 0 matches the identity here, so an override of the angle needs matching overrides of this
    // pair.
    virtual bool ucs2acs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool ucs2acs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool ucs2acs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool ucs2acs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool ucs2acs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool ucs2acs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // Turns the other way from ucs2acs. If the ACS X axis lies 90 degrees from the UCS X axis, the
    // ACS vector (1, 0, 0) comes back as the UCS vector (0, 1, 0).
    virtual bool acs2ucs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool acs2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool acs2ucs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool acs2ucs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool acs2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool acs2ucs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // Depends on the UCS although it starts from the world, because the arbitrary axes are those
    // of the UCS plane. A change reported by userCSModified affects it.
    virtual bool wcs2acs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool wcs2acs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool wcs2acs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool wcs2acs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool wcs2acs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool wcs2acs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // The inverse of wcs2acs, and the same as acs2ucs followed by ucs2wcs.
    virtual bool acs2wcs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool acs2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool acs2wcs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool acs2wcs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool acs2wcs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool acs2wcs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // Joins a system of the view to one of the UCS plane, so it depends on both the camera and the
    // UCS.
    virtual bool dcs2acs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool dcs2acs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool dcs2acs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool dcs2acs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool dcs2acs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool dcs2acs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // The reverse of dcs2acs. Together with ucs2acs it gives a way from the UCS to the display
    // system, for which the interface has no single call.
    virtual bool acs2dcs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool acs2dcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool acs2dcs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool acs2dcs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool acs2dcs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool acs2dcs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // Depends on the view alone. Followed by dcs2scs it takes a world point to pixels, a step that
    // has no direct call of its own here.
    virtual bool wcs2dcs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool wcs2dcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool wcs2dcs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool wcs2dcs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool wcs2dcs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool wcs2dcs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // The inverse of wcs2dcs. A point keeps its z through the default, so depth along the view
    // survives a round trip.
    virtual bool dcs2wcs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool dcs2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool dcs2wcs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool dcs2wcs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool dcs2wcs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool dcs2wcs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // The last step towards the screen, from display units to pixels. It involves neither the
    // world nor the UCS, so changes of the UCS do not touch it.
    virtual bool dcs2scs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool dcs2scs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool dcs2scs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool dcs2scs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    virtual bool dcs2scs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool dcs2scs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // The first step back from pixels; dcs2wcs then leads to the world.
    virtual bool scs2dcs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool scs2dcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool scs2dcs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool scs2dcs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    // Use this form for a drag distance in pixels, so that the position of the view's rectangle
    // does not enter into the result.
    virtual bool scs2dcs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool scs2dcs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    virtual bool dcs2ucsp(const KtGePoint2d &point, KtGePoint3d &out) const
    {
        // The input has no depth, so z is set to 0: (3, 4) becomes (3, 4, 0), a point on the XY
        // plane of the world UCS that the defaults stand for.
        out = KtGePoint3d(point.x, point.y, 0.0);
        return true;
    }

    // Input and output are of different types, so they cannot share one array, and this conversion
    // has no form in place.
    virtual bool dcs2ucsp(const KtGePoint2d *points, int count, KtGePoint3d *out) const
    {
        // Checked before the first write, so on false the output array is as the caller left it.
        if (!points || !out || count <= 0)
            return false;
        for (int i = 0; i < count; ++i)
            out[i] = KtGePoint3d(points[i].x, points[i].y, 0.0);
        return true;
    }

    // One direction only: the interface offers no conversion from the UCS to the view-aligned
    // system, neither as a call nor as a matrix.
    virtual bool vscs2ucs(const KtGePoint3d &point, KtGePoint3d &out) const
    {
        out = point;
        return true;
    }

    virtual bool vscs2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const
    {
        for (int i = 0; points && out && i < count; ++i)
            out[i] = points[i];
        return true;
    }

    virtual bool vscs2ucs(KtGePoint3d &point) const
    {
        (void)point;
        return true;
    }

    virtual bool vscs2ucs(KtGePoint3d *points, int count) const
    {
        (void)points;
        (void)count;
        return true;
    }

    // With a rotated view this is how a step along the screen's axes becomes a direction in the
    // user's system; no origin enters into it.
    virtual bool vscs2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const
    {
        out = vector;
        return true;
    }

    virtual bool vscs2ucs(KtGeVector3d &vector) const
    {
        (void)vector;
        return true;
    }

    // The matrices of the conversions, each the one object the conversion applies.
    virtual const KtGeMatrix3d &wcs2ucsMtx() const { return KtGeMatrix3d::kIdentity; }

    // Returned by reference, so an override has to hand out an object that outlives the call, such
    // as a member, and not a local. A caller that keeps the reference sees later changes to that
    // member.
    virtual const KtGeMatrix3d &ucs2wcsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &ucs2persistentMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &persistent2ucsMtx() const { return KtGeMatrix3d::kIdentity; }

    // The matrix carries the translation too. Code that applies it to vectors has to use the
    // vector type, or the screen offset would be added.
    virtual const KtGeMatrix3d &ucs2scsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &scs2ucsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &wcs2rppMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &rpp2wcsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &ucs2rppMtx() const { return KtGeMatrix3d::kIdentity; }

    // Equal to the product of the two steps through the world. An override that stores products
    // has to rebuild them whenever one of the factors changes.
    virtual const KtGeMatrix3d &rpp2ucsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &ucs2vcsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &vcs2ucsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &ucs2acsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &acs2ucsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &wcs2acsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &acs2wcsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &dcs2acsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &acs2dcsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &wcs2dcsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &dcs2wcsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &dcs2scsMtx() const { return KtGeMatrix3d::kIdentity; }

    virtual const KtGeMatrix3d &scs2dcsMtx() const { return KtGeMatrix3d::kIdentity; }

    // The last of the matrices in this type. The projections onto the UCS plane, scs2ucsp and
    // dcs2ucsp, have none, so they can be reached only through their calls.
    virtual const KtGeMatrix3d &vscs2ucsMtx() const { return KtGeMatrix3d::kIdentity; }

    // From here on come the same conversions as above in the graphics system's matrix type. They
    // are separate virtuals: overriding wcs2ucsMtx leaves this one at the identity, and the two
    // would then disagree.
    virtual const PvGrMatrix3d &wcs2ucsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &ucs2wcsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &ucs2persistentGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &persistent2ucsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &ucs2scsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &scs2ucsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &wcs2rppGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &rpp2wcsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &ucs2rppGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &rpp2ucsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &ucs2vcsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    // As with the other matrix type, the pair ucs2vcs and vcs2ucs has to remain mutually inverse.
    virtual const PvGrMatrix3d &vcs2ucsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &ucs2acsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &acs2ucsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &wcs2acsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &acs2wcsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &dcs2acsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &acs2dcsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &wcs2dcsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &dcs2wcsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &dcs2scsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    virtual const PvGrMatrix3d &scs2dcsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    // The counterpart of vscs2ucsMtx, again without a matrix for the opposite direction.
    virtual const PvGrMatrix3d &vscs2ucsGrMtx() const { return PvGrMatrix3d::kIdentity; }

    // Value forms kept for older callers; each answers what the point-out or vector-out form
    // writes.
    virtual KtGePoint3d ucs2wcs(const KtGePoint3d &point) const { return point; }

    // Returns its argument directly and does not call the form with an output, so a class that
    // overrides that one has to override this too. A class that declares just one wcs2ucs also
    // hides the other overloads from calls made through its own type.
    virtual KtGePoint3d wcs2ucs(const KtGePoint3d &point) const { return point; }

    // A temporary vector reaches this form as well, since it cannot bind to the modifiable
    // reference of the form in place.
    virtual KtGeVector3d wcs2ucs(const KtGeVector3d &vector) const { return vector; }

    virtual KtGePoint3d vscs2ucs(const KtGePoint3d &point) const { return point; }

    virtual KtGePoint3d ucs2rpp(const KtGePoint3d &point) const { return point; }

    virtual KtGePoint3d wcs2rpp(const KtGePoint3d &point) const { return point; }

    virtual KtGePoint3d wcs2dcs(const KtGePoint3d &point) const { return point; }

    // Only wcs2ucs and wcs2dcs have value forms for both points and vectors; the other conversions
    // listed here have one or the other.
    virtual KtGeVector3d wcs2dcs(const KtGeVector3d &vector) const { return vector; }

    virtual KtGePoint3d vcs2ucs(const KtGePoint3d &point) const { return point; }

    virtual KtGePoint3d ucs2scs(const KtGePoint3d &point) const { return point; }

    virtual KtGePoint3d scs2ucs(const KtGePoint3d &point) const { return point; }

    virtual KtGePoint3d dcs2scs(const KtGePoint3d &point) const { return point; }

    virtual KtGePoint3d scs2dcs(const KtGePoint3d &point) const { return point; }

    // For vectors only. A display point going to the world needs the form with an output or the
    // one in place.
    virtual KtGeVector3d dcs2wcs(const KtGeVector3d &vector) const { return vector; }

    virtual KtGeVector3d wcs2acs(const KtGeVector3d &vector) const { return vector; }

    virtual KtGeVector3d acs2ucs(const KtGeVector3d &vector) const { return vector; }

    virtual KtGeVector3d ucs2acs(const KtGeVector3d &vector) const { return vector; }

    // The last value form. All four conversions between the ACS and the UCS or world have one for
    // vectors and none for points.
    virtual KtGeVector3d acs2wcs(const KtGeVector3d &vector) const { return vector; }

    /// Applies ucs to the viewport's view-table record or viewport entity: its orthographic
    /// type when that is not 0, else its named UCS when set, else its origin and axes; then the
    /// elevation, and the UCS becomes current. eNotImplementedYet here, where nothing can change.
    virtual Tavo::ErrorStatus changeUcs(const KtDbUCSInfo &) { return Tavo::eNotImplementedYet; }
};
