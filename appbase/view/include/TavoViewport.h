// The application's viewport, with its view, UCS and coordinate conversions, and the application
// settings and helpers that the graphics glue hands to the graphics module.
#pragma once

#include "ITavoViewport.h"
#include "KtDbUCSInfo.h"
#include "KtGeLine3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "PvAppBaseExport.h"
#include "PvGraphicsExport.h"
#include "PvWin32Types.h"

#include <cstdint>

class ITavoGsView;
class KtDbDatabase;
class KtGeExtents3d;
class KtGiDrawable;
class KtGsView;
class TavoGraphics;

/// Updates and takes back the transient drawables a viewport shows.
class ITavoViewportTransientManager
{
public:
    virtual ~ITavoViewportTransientManager() = default;
    virtual void updateTransient(KtGiDrawable *drawable) = 0;
    virtual void removeTransient(KtGiDrawable *drawable) = 0;
};

/// The application's viewport: the companion of one graphics-system view inside the graphics of
/// a drawing view. It holds the viewport's UCS and converts between the coordinate systems through
/// matrices it builds on first use from the view's camera and the UCS, keeps, and drops when the
/// view reports a change. This is the one declaration of the viewport, for the graphics system
/// and the application alike; it lives with the application layer, which implements it, and the
/// graphics system, which links that layer, reads it here. Viewports live on the heap: the view's
/// end deletes its viewport.
class PVAPPBASE_EXPORT TavoViewport : public ITavoViewport
{
public:
    /// The kinds of transient drawable a viewport can show.
    enum eTransientType : unsigned int {
        kTransientFirst = 1,
        kTransientSecond = 2,
        kTransientThird = 4
    };

    TavoViewport();
    ~TavoViewport() override;

    TavoViewport(const TavoViewport &) = delete;
    TavoViewport &operator=(const TavoViewport &) = delete;

    /// Binds the viewport to its graphics, its view and the window's device context; tells the
    /// view its graphics and viewport, and finds whether the view looks along the UCS plane or
    /// straight down its normal.
    void initialize(TavoGraphics *graphics, ITavoGsView *view, HDC dc);

    ITavoGsView *gsView() override;
    const ITavoGsView *gsView() const override;
    /// The view ended: the viewport deletes itself.
    void gsViewHasTerminated() override;

    /// The graphics object the viewport belongs to; null before initialize.
    TavoGraphics *graphics() const { return m_pGraphics; }

    HDC deviceContext() const { return m_hDC; }

    /// The drawing of the graphics object; null without one.
    KtDbDatabase *database() const;

    // The UCS, the elevation and the snap angle (TavoViewportUcs.cpp).
    Tavo::ErrorStatus shallowSetUCS(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                    const KtGeVector3d &yAxis, const KtGeVector3d &zAxis) override;
    Tavo::ErrorStatus shallowSetUCS(const KtDbUCSInfo &info) override;
    bool isUCSShallowing() const override;
    Tavo::ErrorStatus getUCS(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                             KtGeVector3d &zAxis) const override;
    Tavo::ErrorStatus getUCS(KtDbUCSInfo &info) const override;
    KtGePoint3d ucsOrg() const override;
    KtGeVector3d ucsXAxis() const override;
    KtGeVector3d ucsYAxis() const override;
    KtGeVector3d ucsZAxis() const override;
    KtGeVector3d normalOfUCSPlane() const override;
    void setElevation(double elevation) override;
    double elevation() const override;
    double arbitraryElevation() const override;
    void setArbitraryElevation(double elevation) override;
    void setSnapAngle(double angle) override;
    double snapAngle() const override;
    Tavo::ErrorStatus updateUCS(eUcsUsage usage, bool force) const override;
    /// The UCS XY plane.
    const KtGePlane &ucsXYPlane() const;
    /// The UCS XY plane moved along its normal by the elevation, into plane.
    void ucsXYPlaneWithElevation(KtGePlane &plane) const;

private:
    // The steps of updateUCS: the drawing's UCS of the space shown (eNullPtr without graphics,
    // eNoDatabase without database) and the one of the database viewport or record shown
    // (eNullPtr without view, eNullObjectId, the open's status, eNotThatKindOfClass); the
    // record data back to the world; the plane, normal, plan-view flag, ACS and angle from
    // the origin and axes; the refresh of the getters while the UCS is out of date.
    Tavo::ErrorStatus fetchDrawingUcs() const;
    Tavo::ErrorStatus fetchViewportUcs() const;
    void resetUcsRecord() const;
    void rebuildUcsGeometry() const;
    Tavo::ErrorStatus refreshUcsIfOutOfDate() const;

public:
    void persistentCSModified() override;
    void sceneCSModified() override;
    void userCSModified() override;

    /// Recompute the edge-on flag (the view looks along the UCS plane) respectively the
    /// plan-view flag (the view looks straight down the UCS normal); nothing without a view.
    void checkRppIsPerpendicularToUCSXYPlan() const;
    void checkRppIsParallelToUCSXYPlan() const;

    bool isEdgeOnView() const { return m_edgeOn; }

    bool isPlanView() const { return m_planView; }

    /// Whether any bit of kind is set among the visible transient kinds.
    bool isVisible(unsigned int kind) const { return (m_transientVisible & kind) != 0; }

    void setVisible(unsigned int kind, bool visible);
    /// Asks the transient manager to update each visible, attached drawable of kinds, in the
    /// order 4, 1, 2.
    void invalidateTransient(unsigned int kinds) const;

    bool ucs2wcs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool ucs2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool ucs2wcs(KtGePoint3d &point) const override;
    bool ucs2wcs(KtGePoint3d *points, int count) const override;
    bool ucs2wcs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool ucs2wcs(KtGeVector3d &vector) const override;
    bool wcs2ucs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool wcs2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool wcs2ucs(KtGePoint3d &point) const override;
    bool wcs2ucs(KtGePoint3d *points, int count) const override;
    bool wcs2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool wcs2ucs(KtGeVector3d &vector) const override;
    bool ucs2persistent(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool ucs2persistent(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool ucs2persistent(KtGePoint3d &point) const override;
    bool ucs2persistent(KtGePoint3d *points, int count) const override;
    bool ucs2persistent(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool ucs2persistent(KtGeVector3d &vector) const override;
    bool persistent2ucs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool persistent2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool persistent2ucs(KtGePoint3d &point) const override;
    bool persistent2ucs(KtGePoint3d *points, int count) const override;
    bool persistent2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool persistent2ucs(KtGeVector3d &vector) const override;
    bool ucs2scs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool ucs2scs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool ucs2scs(KtGePoint3d &point) const override;
    bool ucs2scs(KtGePoint3d *points, int count) const override;
    bool ucs2scs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool ucs2scs(KtGeVector3d &vector) const override;
    bool scs2ucs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool scs2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool scs2ucs(KtGePoint3d &point) const override;
    bool scs2ucs(KtGePoint3d *points, int count) const override;
    bool scs2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool scs2ucs(KtGeVector3d &vector) const override;
    bool scs2ucsp(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool scs2ucsp(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool scs2ucsp(KtGePoint3d &point) const override;
    bool scs2ucsp(KtGePoint3d *points, int count) const override;
    bool wcs2rpp(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool wcs2rpp(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool wcs2rpp(KtGePoint3d &point) const override;
    bool wcs2rpp(KtGePoint3d *points, int count) const override;
    bool wcs2rpp(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool wcs2rpp(KtGeVector3d &vector) const override;
    bool rpp2wcs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool rpp2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool rpp2wcs(KtGePoint3d &point) const override;
    bool rpp2wcs(KtGePoint3d *points, int count) const override;
    bool rpp2wcs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool rpp2wcs(KtGeVector3d &vector) const override;
    bool ucs2rpp(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool ucs2rpp(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool ucs2rpp(KtGePoint3d &point) const override;
    bool ucs2rpp(KtGePoint3d *points, int count) const override;
    bool ucs2rpp(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool ucs2rpp(KtGeVector3d &vector) const override;
    bool rpp2ucs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool rpp2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool rpp2ucs(KtGePoint3d &point) const override;
    bool rpp2ucs(KtGePoint3d *points, int count) const override;
    bool rpp2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool rpp2ucs(KtGeVector3d &vector) const override;
    bool ucs2vcs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool ucs2vcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool ucs2vcs(KtGePoint3d &point) const override;
    bool ucs2vcs(KtGePoint3d *points, int count) const override;
    bool ucs2vcs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool ucs2vcs(KtGeVector3d &vector) const override;
    bool vcs2ucs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool vcs2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool vcs2ucs(KtGePoint3d &point) const override;
    bool vcs2ucs(KtGePoint3d *points, int count) const override;
    bool vcs2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool vcs2ucs(KtGeVector3d &vector) const override;
    double angleOfUcs2Acs() const override;
    bool ucs2acs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool ucs2acs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool ucs2acs(KtGePoint3d &point) const override;
    bool ucs2acs(KtGePoint3d *points, int count) const override;
    bool ucs2acs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool ucs2acs(KtGeVector3d &vector) const override;
    bool acs2ucs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool acs2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool acs2ucs(KtGePoint3d &point) const override;
    bool acs2ucs(KtGePoint3d *points, int count) const override;
    bool acs2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool acs2ucs(KtGeVector3d &vector) const override;
    bool wcs2acs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool wcs2acs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool wcs2acs(KtGePoint3d &point) const override;
    bool wcs2acs(KtGePoint3d *points, int count) const override;
    bool wcs2acs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool wcs2acs(KtGeVector3d &vector) const override;
    bool acs2wcs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool acs2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool acs2wcs(KtGePoint3d &point) const override;
    bool acs2wcs(KtGePoint3d *points, int count) const override;
    bool acs2wcs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool acs2wcs(KtGeVector3d &vector) const override;
    bool dcs2acs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool dcs2acs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool dcs2acs(KtGePoint3d &point) const override;
    bool dcs2acs(KtGePoint3d *points, int count) const override;
    bool dcs2acs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool dcs2acs(KtGeVector3d &vector) const override;
    bool acs2dcs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool acs2dcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool acs2dcs(KtGePoint3d &point) const override;
    bool acs2dcs(KtGePoint3d *points, int count) const override;
    bool acs2dcs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool acs2dcs(KtGeVector3d &vector) const override;
    bool wcs2dcs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool wcs2dcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool wcs2dcs(KtGePoint3d &point) const override;
    bool wcs2dcs(KtGePoint3d *points, int count) const override;
    bool wcs2dcs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool wcs2dcs(KtGeVector3d &vector) const override;
    bool dcs2wcs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool dcs2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool dcs2wcs(KtGePoint3d &point) const override;
    bool dcs2wcs(KtGePoint3d *points, int count) const override;
    bool dcs2wcs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool dcs2wcs(KtGeVector3d &vector) const override;
    bool dcs2scs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool dcs2scs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool dcs2scs(KtGePoint3d &point) const override;
    bool dcs2scs(KtGePoint3d *points, int count) const override;
    bool dcs2scs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool dcs2scs(KtGeVector3d &vector) const override;
    bool scs2dcs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool scs2dcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool scs2dcs(KtGePoint3d &point) const override;
    bool scs2dcs(KtGePoint3d *points, int count) const override;
    bool scs2dcs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool scs2dcs(KtGeVector3d &vector) const override;
    bool dcs2ucsp(const KtGePoint2d &point, KtGePoint3d &out) const override;
    bool dcs2ucsp(const KtGePoint2d *points, int count, KtGePoint3d *out) const override;
    bool vscs2ucs(const KtGePoint3d &point, KtGePoint3d &out) const override;
    bool vscs2ucs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override;
    bool vscs2ucs(KtGePoint3d &point) const override;
    bool vscs2ucs(KtGePoint3d *points, int count) const override;
    bool vscs2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const override;
    bool vscs2ucs(KtGeVector3d &vector) const override;
    const KtGeMatrix3d &wcs2ucsMtx() const override;
    const KtGeMatrix3d &ucs2wcsMtx() const override;
    const KtGeMatrix3d &ucs2persistentMtx() const override;
    const KtGeMatrix3d &persistent2ucsMtx() const override;
    const KtGeMatrix3d &ucs2scsMtx() const override;
    const KtGeMatrix3d &scs2ucsMtx() const override;
    const KtGeMatrix3d &wcs2rppMtx() const override;
    const KtGeMatrix3d &rpp2wcsMtx() const override;
    const KtGeMatrix3d &ucs2rppMtx() const override;
    const KtGeMatrix3d &rpp2ucsMtx() const override;
    const KtGeMatrix3d &ucs2vcsMtx() const override;
    const KtGeMatrix3d &vcs2ucsMtx() const override;
    const KtGeMatrix3d &ucs2acsMtx() const override;
    const KtGeMatrix3d &acs2ucsMtx() const override;
    const KtGeMatrix3d &wcs2acsMtx() const override;
    const KtGeMatrix3d &acs2wcsMtx() const override;
    const KtGeMatrix3d &dcs2acsMtx() const override;
    const KtGeMatrix3d &acs2dcsMtx() const override;
    const KtGeMatrix3d &wcs2dcsMtx() const override;
    const KtGeMatrix3d &dcs2wcsMtx() const override;
    const KtGeMatrix3d &dcs2scsMtx() const override;
    const KtGeMatrix3d &scs2dcsMtx() const override;
    const KtGeMatrix3d &vscs2ucsMtx() const override;
    const PvGrMatrix3d &wcs2ucsGrMtx() const override;
    const PvGrMatrix3d &ucs2wcsGrMtx() const override;
    const PvGrMatrix3d &ucs2persistentGrMtx() const override;
    const PvGrMatrix3d &persistent2ucsGrMtx() const override;
    const PvGrMatrix3d &ucs2scsGrMtx() const override;
    const PvGrMatrix3d &scs2ucsGrMtx() const override;
    const PvGrMatrix3d &wcs2rppGrMtx() const override;
    const PvGrMatrix3d &rpp2wcsGrMtx() const override;
    const PvGrMatrix3d &ucs2rppGrMtx() const override;
    const PvGrMatrix3d &rpp2ucsGrMtx() const override;
    const PvGrMatrix3d &ucs2vcsGrMtx() const override;
    const PvGrMatrix3d &vcs2ucsGrMtx() const override;
    const PvGrMatrix3d &ucs2acsGrMtx() const override;
    const PvGrMatrix3d &acs2ucsGrMtx() const override;
    const PvGrMatrix3d &wcs2acsGrMtx() const override;
    const PvGrMatrix3d &acs2wcsGrMtx() const override;
    const PvGrMatrix3d &dcs2acsGrMtx() const override;
    const PvGrMatrix3d &acs2dcsGrMtx() const override;
    const PvGrMatrix3d &wcs2dcsGrMtx() const override;
    const PvGrMatrix3d &dcs2wcsGrMtx() const override;
    const PvGrMatrix3d &dcs2scsGrMtx() const override;
    const PvGrMatrix3d &scs2dcsGrMtx() const override;
    const PvGrMatrix3d &vscs2ucsGrMtx() const override;

    // Value forms kept for older callers.
    KtGePoint3d ucs2wcs(const KtGePoint3d &point) const override;
    KtGePoint3d wcs2ucs(const KtGePoint3d &point) const override;
    KtGeVector3d wcs2ucs(const KtGeVector3d &vector) const override;
    KtGePoint3d vscs2ucs(const KtGePoint3d &point) const override;
    KtGePoint3d ucs2rpp(const KtGePoint3d &point) const override;
    KtGePoint3d wcs2rpp(const KtGePoint3d &point) const override;
    KtGePoint3d wcs2dcs(const KtGePoint3d &point) const override;
    KtGeVector3d wcs2dcs(const KtGeVector3d &vector) const override;
    KtGePoint3d vcs2ucs(const KtGePoint3d &point) const override;
    KtGePoint3d ucs2scs(const KtGePoint3d &point) const override;
    KtGePoint3d scs2ucs(const KtGePoint3d &point) const override;
    KtGePoint3d dcs2scs(const KtGePoint3d &point) const override;
    KtGePoint3d scs2dcs(const KtGePoint3d &point) const override;
    KtGeVector3d dcs2wcs(const KtGeVector3d &vector) const override;
    KtGeVector3d wcs2acs(const KtGeVector3d &vector) const override;
    KtGeVector3d acs2ucs(const KtGeVector3d &vector) const override;
    KtGeVector3d ucs2acs(const KtGeVector3d &vector) const override;
    KtGeVector3d acs2wcs(const KtGeVector3d &vector) const override;

    /// The cached matrices, in the order of their bits in the validity word.
    enum CachedMatrix : int {
        kWcs2Ucs,
        kUcs2Wcs,
        kUcs2Scs,
        kScs2Ucs,
        kScs2Wcs,
        kWcs2Rpp,
        kRpp2Wcs,
        kUcs2Rpp,
        kRpp2Ucs,
        kUcs2Vcs,
        kVcs2Ucs,
        kUcs2Acs,
        kAcs2Ucs,
        kWcs2Acs,
        kAcs2Wcs,
        kDcs2Wcs,
        kWcs2Dcs,
        kDcs2Acs,
        kAcs2Dcs,
        kDcs2Scs,
        kScs2Dcs,
        kVscs2Ucs,
        kCachedMatrixCount
    };

    /// Whether the cache of matrix holds a built matrix.
    bool isMatrixCached(CachedMatrix matrix) const { return (m_valid >> matrix) & 1u; }

private:
    const PvGrMatrix3d &cached(CachedMatrix matrix) const;
    bool buildMatrix(CachedMatrix matrix) const;
    const PvGrMatrix3d &persistentMatrix(bool toPersistent) const;
    void dropMatrices(std::uint32_t mask) const;
    bool projectOntoUcsPlane(const KtGePoint3d &world, KtGePoint3d &out) const;
    bool scs2ucspOne(const KtGePoint3d &point, KtGePoint3d &out) const;
    bool dcs2ucspThrough(const KtGePoint2d &point, KtGePoint3d &out, KtGeMatrix3d &fallback,
                         bool &fallbackBuilt, double elevation) const;

    TavoGraphics *m_pGraphics = nullptr;
    KtGsView *m_pGsView = nullptr;
    HDC m_hDC = nullptr;

protected:
    /// Drops every matrix that depends on the UCS, the persistent ones included; a UCS that
    /// changes calls it.
    void dropUcsMatrices() const;

    // The UCS and what is derived from it; the UCS operations keep them.
    mutable KtGePoint3d m_ucsOrigin;
    mutable KtGeVector3d m_ucsXAxis;
    mutable KtGeVector3d m_ucsYAxis;
    mutable KtGeVector3d m_ucsNormal;
    mutable KtGePlane m_ucsPlane;
    mutable KtDbUCSInfo m_ucsInfo;
    mutable bool m_ucsFromRecord = false;
    mutable KtGeVector3d m_acsXAxis;
    mutable KtGeVector3d m_acsYAxis;
    mutable double m_ucs2AcsAngle = 0.0;
    mutable bool m_ucsOutOfDate = true;
    mutable bool m_shallow = false;
    mutable bool m_planView = false;
    mutable bool m_edgeOn = false;

private:
    mutable KtGeLine3d m_scratchLine;
    unsigned int m_transientVisible = 0;
    ITavoViewportTransientManager *m_pTransientManager = nullptr;
    KtGiDrawable *m_pTransient[3] = {nullptr, nullptr, nullptr};

    mutable PvGrMatrix3d m_cache[kCachedMatrixCount];
    mutable std::uint32_t m_valid = 0;

    // ucs2persistent and persistent2ucs: each designates the ucs2wcs respectively wcs2ucs cache
    // or a matrix of its own.
    struct PersistentRef
    {
        const PvGrMatrix3d *matrix = nullptr;
        PvGrMatrix3d *owned = nullptr;
        bool valid = false;
    };

    mutable PersistentRef m_ucs2Persistent;
    mutable PersistentRef m_persistent2Ucs;

public:
    // Storing a UCS in the viewport's record (TavoUcsFunctions.cpp).
    /// eNullPtr without graphics or view, the status of the record's open, eNotThatKindOfClass
    /// for a record of another class (the UCS is then not applied).
    Tavo::ErrorStatus changeUcs(const KtDbUCSInfo &ucs) override;
};

/// The box of the eight corners of extents transformed by matrix, into out. False, out
/// untouched, when extents is not a valid box or a corner does not transform to a finite point.
/// Defined by the application library, which the module links.
PVGRAPHICS_EXPORT bool transformExtents(const KtGeExtents3d &extents, const KtGeMatrix3d &matrix,
                                        KtGeExtents3d &out);
