// The application's viewport: its binding to a view, its cached matrices and the conversions
// between the coordinate systems.

#include "TavoViewport.h"

#include "KtGiDrawable.h"
#include "KtGsView.h"
#include "TavoGraphics.h"

#include <cmath>

namespace {

using Cm = TavoViewport::CachedMatrix;

// Each enumerator is a bit position, so value 3 gives 1u << 3 = 8. The masks and m_valid are 32
// bits wide, so the enumerators have to stay below 32.
constexpr std::uint32_t viewportBit(Cm matrix)
{
    return 1u << matrix;
}

// The matrices that depend on the view's camera, rectangle or device.
constexpr std::uint32_t kViewportViewMask =
        viewportBit(TavoViewport::kUcs2Scs) | viewportBit(TavoViewport::kScs2Ucs)
        | viewportBit(TavoViewport::kScs2Wcs) | viewportBit(TavoViewport::kWcs2Rpp)
        | viewportBit(TavoViewport::kRpp2Wcs) | viewportBit(TavoViewport::kUcs2Rpp)
        | viewportBit(TavoViewport::kRpp2Ucs) | viewportBit(TavoViewport::kUcs2Vcs)
        | viewportBit(TavoViewport::kVcs2Ucs) | viewportBit(TavoViewport::kDcs2Wcs)
        | viewportBit(TavoViewport::kWcs2Dcs) | viewportBit(TavoViewport::kDcs2Acs)
        | viewportBit(TavoViewport::kAcs2Dcs) | viewportBit(TavoViewport::kDcs2Scs)
        | viewportBit(TavoViewport::kScs2Dcs) | viewportBit(TavoViewport::kVscs2Ucs);

// The matrices that depend on the UCS, the ACS derived from it included.
constexpr std::uint32_t kViewportUcsMask =
        viewportBit(TavoViewport::kWcs2Ucs) | viewportBit(TavoViewport::kUcs2Wcs)
        | viewportBit(TavoViewport::kUcs2Scs) | viewportBit(TavoViewport::kScs2Ucs)
        | viewportBit(TavoViewport::kUcs2Rpp) | viewportBit(TavoViewport::kRpp2Ucs)
        | viewportBit(TavoViewport::kUcs2Vcs) | viewportBit(TavoViewport::kVcs2Ucs)
        | viewportBit(TavoViewport::kWcs2Acs) | viewportBit(TavoViewport::kAcs2Wcs)
        | viewportBit(TavoViewport::kUcs2Acs) | viewportBit(TavoViewport::kAcs2Ucs)
        | viewportBit(TavoViewport::kDcs2Acs) | viewportBit(TavoViewport::kAcs2Dcs)
        | viewportBit(TavoViewport::kVscs2Ucs);

// The inverse of a matrix: the full one for a projective matrix, the affine one otherwise. A
// singular matrix has none.
bool viewportInverse(const PvGrMatrix3d &matrix, KtGeMatrix3d &out)
{
    // Only the full inverse handles a matrix whose bottom row is not 0 0 0 1. The affine path
    // below would lose the perspective part.
    if (matrix.classBits() & PvGrMatrix3d::kProjective)
        return PvGrFullInverse(matrix.m_matrix, out);
    if (!matrix.m_matrix.inverse(out, 1e-300))
        return false;
    // The bottom row is written back exactly, so rounding in the inversion cannot make an affine
    // result look projective when it is classified later.
    out(3, 0) = 0.0;
    out(3, 1) = 0.0;
    out(3, 2) = 0.0;
    out(3, 3) = 1.0;
    return true;
}

// Applies only the upper left 3x3 part, because a direction has no position. A matrix that moves
// points by (5, 0, 0) leaves the vector (1, 2, 3) as it is. There is no perspective divide either.
KtGeVector3d viewportLinear(const PvGrMatrix3d &matrix, const KtGeVector3d &vector)
{
    // With no class bits, or the translation bit alone, the linear part changes nothing and the
    // product can be skipped.
    if (matrix.classBits() == 0 || matrix.classBits() == PvGrMatrix3d::kTranslation)
        return vector;
    const auto &e = matrix.m_matrix.entry;
    return KtGeVector3d(e[0][0] * vector.x + e[0][1] * vector.y + e[0][2] * vector.z,
                        e[1][0] * vector.x + e[1][1] * vector.y + e[1][2] * vector.z,
                        e[2][0] * vector.x + e[2][1] * vector.y + e[2][2] * vector.z);
}

// The in and out arrays may be the same one; the in-place array conversions call it that way.
void viewportApply(const PvGrMatrix3d &matrix, const KtGePoint3d *in, int count, KtGePoint3d *out)
{
    // The test comes before the cast: a negative count turned into std::size_t would become a huge
    // one.
    if (count > 0)
        PvGrTransformPoints(matrix, in, static_cast<std::size_t>(count), out);
}

} // namespace

// The axes start as zero vectors, which form no usable coordinate system. Code that reads them,
// such as the kWcs2Acs case of buildMatrix, calls updateUCS first.
TavoViewport::TavoViewport()
    : m_ucsOrigin(KtGePoint3d::kOrigin),
      m_ucsXAxis(0.0, 0.0, 0.0),
      m_ucsYAxis(0.0, 0.0, 0.0),
      m_ucsNormal(0.0, 0.0, 0.0),
      m_acsXAxis(0.0, 0.0, 0.0),
      m_acsYAxis(0.0, 0.0, 0.0)
{}

// Only the owned matrices are deleted. The matrix pointer of a PersistentRef may point into
// m_cache, which goes away with the object.
TavoViewport::~TavoViewport()
{
    delete m_ucs2Persistent.owned;
    delete m_persistent2Ucs.owned;
    for (KtGiDrawable *&drawable : m_pTransient) {
        if (!drawable)
            continue;
        // The manager has to let go of the drawable before it is deleted, or it would keep a
        // pointer to a destroyed object.
        if (m_pTransientManager)
            m_pTransientManager->removeTransient(drawable);
        delete drawable;
        drawable = nullptr;
    }
}

// Binds the viewport to its graphics, view and device context. The link to the view goes both
// ways, since the view is also given this viewport.
void TavoViewport::initialize(TavoGraphics *graphics, ITavoGsView *view, HDC dc)
{
    m_pGraphics = graphics;
    // The view is driven through its interface; one that does not answer as such a view is none.
    m_pGsView = ktgsViewOf(view);
    m_hDC = dc;
    if (m_pGsView) {
        m_pGsView->setTavoViewport(this);
        m_pGsView->setGraphics(graphics);
    }
    // Both flags compare the view direction with the UCS plane, so they can be set only once
    // m_pGsView is known. Without a view the two calls return at once and leave the flags
    // unchanged.
    checkRppIsPerpendicularToUCSXYPlan();
    checkRppIsParallelToUCSXYPlan();
}

ITavoGsView *TavoViewport::gsView()
{
    return ktgsTavoViewOf(m_pGsView);
}

const ITavoGsView *TavoViewport::gsView() const
{
    return ktgsTavoViewOf(m_pGsView);
}

void TavoViewport::gsViewHasTerminated()
{
    // The viewport has to come from new, and the caller must not use it after this call. The
    // destructor also removes and deletes the transient drawables.
    delete this;
}

KtDbDatabase *TavoViewport::database() const
{
    return m_pGraphics ? m_pGraphics->database() : nullptr;
}

// Only the persistent pair depends on this choice, so the cached matrices stay valid. The owned
// storage is kept as well, and the next persistentMatrix call reuses or frees it.
void TavoViewport::persistentCSModified()
{
    m_ucs2Persistent.valid = false;
    m_persistent2Ucs.valid = false;
}

// Matrices built from the UCS alone, such as kWcs2Ucs and kWcs2Acs, are not in the view mask and
// survive a camera change. The flags have to follow the new view direction.
void TavoViewport::sceneCSModified()
{
    dropMatrices(kViewportViewMask);
    checkRppIsPerpendicularToUCSXYPlan();
    checkRppIsParallelToUCSXYPlan();
}

// The old matrices are dropped and the UCS marked out of date before anything is recomputed, so
// the refresh and the two checks cannot work from stale values. Without a view the UCS is not
// refreshed here and stays marked.
void TavoViewport::userCSModified()
{
    dropUcsMatrices();
    m_ucsOutOfDate = true;
    if (m_pGsView)
        updateUCS(kUcsKeepShallow, false);
    checkRppIsPerpendicularToUCSXYPlan();
    checkRppIsParallelToUCSXYPlan();
}

// Clears validity bits but leaves the values in m_cache. With m_valid at binary 1110, a mask of
// 0110 leaves 1000. It is const because the cache is mutable state that the const getters fill on
// demand.
void TavoViewport::dropMatrices(std::uint32_t mask) const
{
    m_valid &= ~mask;
    // The persistent pair goes whatever the mask is: each is built from a cached matrix or points
    // straight at its slot.
    m_ucs2Persistent.valid = false;
    m_persistent2Ucs.valid = false;
}

void TavoViewport::dropUcsMatrices() const
{
    dropMatrices(kViewportUcsMask);
}

void TavoViewport::checkRppIsPerpendicularToUCSXYPlan() const
{
    if (!m_pGsView)
        return;
    // The plane below comes from the UCS, so a pending UCS change has to be taken in before the
    // comparison.
    if (m_ucsOutOfDate)
        updateUCS(kUcsKeepShallow, false);
    // The scratch line is a member shared with projectOntoUcsPlane. Its content means nothing
    // between calls.
    m_scratchLine.set(KtGePoint3d::kOrigin, m_pGsView->viewDir());
    // The projection plane stands perpendicular to the UCS plane exactly when the view direction
    // runs along the UCS plane. With the normal (0, 0, 1), the direction (1, 0, 0) sets the flag.
    // A line through a point then has no single hit on the plane, so the projecting conversions
    // avoid it.
    m_edgeOn = ucsXYPlane().isParallelTo(m_scratchLine, KtGeContext::gTol);
}

void TavoViewport::checkRppIsParallelToUCSXYPlan() const
{
    if (!m_pGsView)
        return;
    if (m_ucsOutOfDate)
        updateUCS(kUcsKeepShallow, false);
    // The counterpart of the edge-on test: the view looks straight along the normal of the UCS
    // plane. With the normal (0, 0, 1), the direction (0, 0, 1) sets the flag and (1, 0, 1) does
    // not.
    m_planView = m_pGsView->viewDir().isParallelTo(ucsXYPlane().normal(), KtGeContext::gTol);
}

// The kind is used as a bit mask, so several kinds can be switched in one call. Nothing is redrawn
// here; invalidateTransient reads the state when it runs.
void TavoViewport::setVisible(unsigned int kind, bool visible)
{
    if (visible)
        m_transientVisible |= kind;
    else
        m_transientVisible &= ~kind;
}

void TavoViewport::invalidateTransient(unsigned int kinds) const
{
    // The two arrays run in parallel: order gives the kind to handle and slot its index in
    // m_pTransient. The third kind is updated first, then the first and the second, so both arrays
    // must be changed together.
    static const unsigned int order[3] = {kTransientThird, kTransientFirst, kTransientSecond};
    static const int slot[3] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        KtGiDrawable *drawable = m_pTransient[slot[i]];
        // A kind is updated only if it was asked for, has a drawable and is visible. A hidden one
        // is passed over without any record that it was skipped.
        if ((kinds & order[i]) && drawable && isVisible(order[i]) && m_pTransientManager)
            m_pTransientManager->updateTransient(drawable);
    }
}

// The cached matrices.

const PvGrMatrix3d &TavoViewport::cached(CachedMatrix matrix) const
{
    // Building happens only on a miss. When it fails the caller gets the identity, so a conversion
    // then leaves its points unchanged. A returned reference names the cache slot, whose value
    // changes when the matrix is next rebuilt.
    if (isMatrixCached(matrix) || buildMatrix(matrix))
        return m_cache[matrix];
    return PvGrMatrix3d::kIdentity;
}

// Fills one cache slot, first building the matrices it depends on by recursion. The recursion ends
// because an inverse asks for its forward matrix and a forward matrix never asks for its own
// inverse. On failure the slot stays invalid, so the next request tries again.
bool TavoViewport::buildMatrix(CachedMatrix matrix) const
{
    // The world-to-ACS pair needs only the UCS; every other matrix needs the view or the UCS
    // in world coordinates, which a viewport without a view does not answer.
    const bool acsOnly = matrix == kWcs2Acs || matrix == kAcs2Wcs;
    if (!acsOnly && !m_pGsView)
        return false;
    // A cached input, built first when it is not; null when it cannot be had.
    auto input = [this](CachedMatrix m) -> const PvGrMatrix3d * {
        // The || binds tighter than the ?:, so the address is answered when the matrix was cached
        // or has just been built.
        return isMatrixCached(m) || buildMatrix(m) ? &m_cache[m] : nullptr;
    };
    // The inverse of a cached input.
    auto inverseOf = [&](CachedMatrix m, KtGeMatrix3d &out) {
        const PvGrMatrix3d *source = input(m);
        return source && viewportInverse(*source, out);
    };
    // Most cases leave a plain matrix here, which gets its class bits on assignment to the cache.
    // Products of two classified matrices go to productValue and skip that step.
    KtGeMatrix3d built;
    bool product = false; // a product of two cached matrices, classified by the product
    PvGrMatrix3d productValue;
    switch (matrix) {
    case kUcs2Wcs: {
        KtGePoint3d origin;
        KtGeVector3d xAxis, yAxis, zAxis;
        if (getUCS(origin, xAxis, yAxis, zAxis) != Tavo::eOk)
            return false;
        // Maps UCS coordinates to world ones. With the origin (10, 0, 0) and the x axis (0, 1, 0),
        // the UCS point (2, 0, 0) becomes (10, 2, 0).
        built.setCoordSystem(origin, xAxis, yAxis, zAxis);
        break;
    }
    case kWcs2Ucs:
        if (!inverseOf(kUcs2Wcs, built))
            return false;
        break;
    case kUcs2Scs:
    case kUcs2Vcs: {
        const PvGrMatrix3d *ucs2wcs = input(kUcs2Wcs);
        if (!ucs2wcs)
            return false;
        // The two cases differ only in the view matrix. The right factor applies first, so a point
        // goes from UCS to world and then on to the device or the viewing system.
        const KtGeMatrix3d view =
                matrix == kUcs2Scs ? m_pGsView->worldToDeviceMatrix() : m_pGsView->viewingMatrix();
        built = view * ucs2wcs->m_matrix;
        break;
    }
    case kScs2Ucs:
        if (!inverseOf(kUcs2Scs, built))
            return false;
        break;
    case kScs2Wcs: {
        // There is no cached world-to-device matrix to invert, so it is taken from the view.
        // Wrapping it classifies it, which lets viewportInverse choose the full inverse for a
        // perspective view.
        const PvGrMatrix3d device(m_pGsView->worldToDeviceMatrix());
        if (!viewportInverse(device, built))
            return false;
        break;
    }
    case kWcs2Rpp:
        // The viewing matrix applies first and the projection second; swapping the factors would
        // project world coordinates directly.
        built = m_pGsView->projectionMatrix() * m_pGsView->viewingMatrix();
        break;
    case kRpp2Wcs:
        if (!inverseOf(kWcs2Rpp, built))
            return false;
        break;
    case kUcs2Rpp:
    case kUcs2Acs:
    case kDcs2Acs: {
        // All three products go through world coordinates: kUcs2Rpp is kWcs2Rpp * kUcs2Wcs,
        // kUcs2Acs is kWcs2Acs * kUcs2Wcs, and kDcs2Acs is kWcs2Acs * kDcs2Wcs.
        const PvGrMatrix3d *left = input(matrix == kUcs2Rpp ? kWcs2Rpp : kWcs2Acs);
        // The right factor is asked for only if the left one exists, so the single null test below
        // covers both.
        const PvGrMatrix3d *right =
                left ? input(matrix == kDcs2Acs ? kDcs2Wcs : kUcs2Wcs) : nullptr;
        if (!right)
            return false;
        productValue = *left * *right;
        product = true;
        break;
    }
    case kRpp2Ucs:
        if (!inverseOf(kUcs2Rpp, built))
            return false;
        break;
    case kVcs2Ucs:
        if (!inverseOf(kUcs2Vcs, built))
            return false;
        break;
    case kWcs2Acs: {
        // The axis members are read directly below, so they have to be brought up to date first.
        // This case also runs without a view.
        if (updateUCS(kUcsKeepShallow, false) != Tavo::eOk)
            return false;
        KtGeMatrix3d acs2wcs;
        // The ACS keeps the world origin and takes its z axis from the UCS normal. The pair with
        // the world system therefore turns points but does not shift them.
        acs2wcs.setCoordSystem(KtGePoint3d::kOrigin, m_acsXAxis, m_acsYAxis, m_ucsNormal);
        if (!viewportInverse(PvGrMatrix3d(acs2wcs), built))
            return false;
        break;
    }
    case kAcs2Wcs:
        if (!inverseOf(kWcs2Acs, built))
            return false;
        break;
    case kAcs2Ucs:
        if (!inverseOf(kUcs2Acs, built))
            return false;
        break;
    case kDcs2Wcs: {
        const KtGeTol &tol = KtGeContext::gTol;
        // The z axis points from the target back to the eye, and x is y cross z, which keeps the
        // system right-handed. With the position (0, 0, 10), the target at the origin and the up
        // vector (0, 1, 0), z is (0, 0, 1) and x is (1, 0, 0).
        const KtGeVector3d zAxis = (m_pGsView->position() - m_pGsView->target()).normal(tol);
        const KtGeVector3d yAxis = m_pGsView->upVector().normal(tol);
        const KtGeVector3d xAxis = yAxis.crossProduct(zAxis).normal(tol);
        built.setCoordSystem(m_pGsView->dcsOrigin(), xAxis, yAxis, zAxis);
        break;
    }
    case kWcs2Dcs:
        if (!inverseOf(kDcs2Wcs, built))
            return false;
        break;
    case kAcs2Dcs:
        if (!inverseOf(kDcs2Acs, built))
            return false;
        break;
    case kDcs2Scs: {
        const PvGrMatrix3d *dcs2wcs = input(kDcs2Wcs);
        if (!dcs2wcs)
            return false;
        // Display coordinates go to the world first and then to the device, so this matrix depends
        // on the view but not on the UCS.
        built = m_pGsView->worldToDeviceMatrix() * dcs2wcs->m_matrix;
        break;
    }
    case kScs2Dcs:
        if (!inverseOf(kDcs2Scs, built))
            return false;
        break;
    case kVscs2Ucs: {
        const PvGrMatrix3d *wcs2ucs = input(kWcs2Ucs);
        KtGeMatrix3d vscs2wcs;
        // The view supplies the world-to-2d matrix, so its inverse leads back to the world, and
        // kWcs2Ucs then leads into the UCS. Both steps must succeed.
        if (!wcs2ucs || !viewportInverse(m_pGsView->wcsTo2dRpMatrix(), vscs2wcs))
            return false;
        built = wcs2ucs->m_matrix * vscs2wcs;
        break;
    }
    case kCachedMatrixCount:
        return false;
    }
    if (product)
        m_cache[matrix] = productValue;
    else
        m_cache[matrix] = built; // classifies
    // The bit is set last, after the slot has its new value. Each early return above leaves it
    // clear, so a half-built matrix is never taken for a valid one.
    m_valid |= viewportBit(matrix);
    return true;
}

// Answers one of the persistent pair. The reference leads either to a slot in m_cache or to a
// matrix the PersistentRef owns, depending on the system the view reports.
const PvGrMatrix3d &TavoViewport::persistentMatrix(bool toPersistent) const
{
    PersistentRef &ref = toPersistent ? m_ucs2Persistent : m_persistent2Ucs;
    if (ref.valid)
        return *ref.matrix;
    if (!m_pGsView)
        return PvGrMatrix3d::kIdentity;
    // The view is asked only when the reference is stale, so a change of its persistent system
    // shows up only after persistentCSModified or a drop of matrices.
    const int system = m_pGsView->getPersistentCS() ? 1 : 0;
    if (system == 0) {
        // This system uses the cached matrix itself, so a value owned from the other system is no
        // longer needed.
        delete ref.owned;
        ref.owned = nullptr;
        const CachedMatrix designated = toPersistent ? kUcs2Wcs : kWcs2Ucs;
        if (!isMatrixCached(designated) && !buildMatrix(designated)) {
            ref.matrix = nullptr;
            return PvGrMatrix3d::kIdentity;
        }
        // Pointing at the slot avoids a copy. It cannot outlive the slot's validity, because
        // dropMatrices invalidates both together.
        ref.matrix = &m_cache[designated];
        ref.valid = true;
        return *ref.matrix;
    }
    PvGrMatrix3d value;
    if (toPersistent) {
        if (!isMatrixCached(kUcs2Wcs) && !buildMatrix(kUcs2Wcs))
            return PvGrMatrix3d::kIdentity;
        // A point goes from UCS to world first and then through the view's 2d limit matrix.
        value = PvGrMatrix3d(m_pGsView->wcsTo2dLimitMatrix(false)) * m_cache[kUcs2Wcs];
    } else {
        // Without the forward matrix (no UCS) nothing is kept: the identity it answered is no
        // matrix to invert.
        const PvGrMatrix3d &forward = persistentMatrix(true);
        KtGeMatrix3d inverse;
        // The valid flag is the only sign that the forward matrix was really built, since a
        // failure also answers a matrix, the identity.
        if (!m_ucs2Persistent.valid || !viewportInverse(forward, inverse))
            return PvGrMatrix3d::kIdentity;
        value = inverse;
    }
    // The storage is allocated once and then overwritten, so its address stays the same while this
    // system remains in use.
    if (!ref.owned)
        ref.owned = new PvGrMatrix3d();
    *ref.owned = value;
    ref.matrix = ref.owned;
    ref.valid = true;
    return *ref.matrix;
}

// The getters.

#define PV_VIEWPORT_GETTERS(NAME, MATRIX)                                                          \
    const PvGrMatrix3d &TavoViewport::NAME##GrMtx() const                                          \
    {                                                                                              \
        return cached(MATRIX);                                                                     \
    }                                                                                              \
    const KtGeMatrix3d &TavoViewport::NAME##Mtx() const                                            \
    {                                                                                              \
        return NAME##GrMtx().m_matrix;                                                             \
    }

// Each line defines two getters for one slot: the classified matrix and the plain matrix inside
// it. Calling either one may build the matrix.
PV_VIEWPORT_GETTERS(wcs2ucs, kWcs2Ucs)
PV_VIEWPORT_GETTERS(ucs2wcs, kUcs2Wcs)
PV_VIEWPORT_GETTERS(ucs2scs, kUcs2Scs)
PV_VIEWPORT_GETTERS(scs2ucs, kScs2Ucs)
PV_VIEWPORT_GETTERS(wcs2rpp, kWcs2Rpp)
PV_VIEWPORT_GETTERS(rpp2wcs, kRpp2Wcs)
PV_VIEWPORT_GETTERS(ucs2rpp, kUcs2Rpp)
PV_VIEWPORT_GETTERS(rpp2ucs, kRpp2Ucs)
PV_VIEWPORT_GETTERS(ucs2vcs, kUcs2Vcs)
PV_VIEWPORT_GETTERS(vcs2ucs, kVcs2Ucs)
PV_VIEWPORT_GETTERS(ucs2acs, kUcs2Acs)
PV_VIEWPORT_GETTERS(acs2ucs, kAcs2Ucs)
PV_VIEWPORT_GETTERS(wcs2acs, kWcs2Acs)
PV_VIEWPORT_GETTERS(acs2wcs, kAcs2Wcs)
PV_VIEWPORT_GETTERS(dcs2acs, kDcs2Acs)
PV_VIEWPORT_GETTERS(acs2dcs, kAcs2Dcs)
PV_VIEWPORT_GETTERS(wcs2dcs, kWcs2Dcs)
PV_VIEWPORT_GETTERS(dcs2wcs, kDcs2Wcs)
PV_VIEWPORT_GETTERS(dcs2scs, kDcs2Scs)
PV_VIEWPORT_GETTERS(scs2dcs, kScs2Dcs)
PV_VIEWPORT_GETTERS(vscs2ucs, kVscs2Ucs)

#undef PV_VIEWPORT_GETTERS

const PvGrMatrix3d &TavoViewport::ucs2persistentGrMtx() const
{
    // The persistent pair is written out by hand because it has no slot of its own in m_cache and
    // goes through persistentMatrix.
    return persistentMatrix(true);
}

const KtGeMatrix3d &TavoViewport::ucs2persistentMtx() const
{
    return persistentMatrix(true).m_matrix;
}

const PvGrMatrix3d &TavoViewport::persistent2ucsGrMtx() const
{
    return persistentMatrix(false);
}

const KtGeMatrix3d &TavoViewport::persistent2ucsMtx() const
{
    return persistentMatrix(false).m_matrix;
}

// The conversions: each applies the matrix of its getter.

#define PV_VIEWPORT_CONVERT_COMMON(NAME)                                                           \
    bool TavoViewport::NAME(const KtGePoint3d &point, KtGePoint3d &out) const                      \
    {                                                                                              \
        out = NAME##GrMtx() * point;                                                               \
        return true;                                                                               \
    }                                                                                              \
    bool TavoViewport::NAME(const KtGePoint3d *points, int count, KtGePoint3d *out) const          \
    {                                                                                              \
        viewportApply(NAME##GrMtx(), points, count, out);                                          \
        return true;                                                                               \
    }                                                                                              \
    bool TavoViewport::NAME(KtGePoint3d *points, int count) const                                  \
    {                                                                                              \
        viewportApply(NAME##GrMtx(), points, count, points);                                       \
        return true;                                                                               \
    }                                                                                              \
    bool TavoViewport::NAME(const KtGeVector3d &vector, KtGeVector3d &out) const                   \
    {                                                                                              \
        out = viewportLinear(NAME##GrMtx(), vector);                                               \
        return true;                                                                               \
    }

// The true answer does not show that the matrix existed. If it could not be built, the identity
// was applied and the point is unchanged.
#define PV_VIEWPORT_CONVERT_POINT_IN_PLACE(NAME)                                                   \
    bool TavoViewport::NAME(KtGePoint3d &point) const                                              \
    {                                                                                              \
        point = NAME##GrMtx() * point;                                                             \
        return true;                                                                               \
    }

// Vectors go through viewportLinear, so they are turned and scaled but not moved, unlike the
// points above.
#define PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(NAME)                                                  \
    bool TavoViewport::NAME(KtGeVector3d &vector) const                                            \
    {                                                                                              \
        vector = viewportLinear(NAME##GrMtx(), vector);                                            \
        return true;                                                                               \
    }

// The value forms are for use inside expressions and, like the others, cannot report a missing
// matrix.
#define PV_VIEWPORT_VALUE_POINT(NAME)                                                              \
    KtGePoint3d TavoViewport::NAME(const KtGePoint3d &point) const                                 \
    {                                                                                              \
        return NAME##GrMtx() * point;                                                              \
    }

#define PV_VIEWPORT_VALUE_VECTOR(NAME)                                                             \
    KtGeVector3d TavoViewport::NAME(const KtGeVector3d &vector) const                              \
    {                                                                                              \
        return viewportLinear(NAME##GrMtx(), vector);                                              \
    }

// Each name has to have a matching GrMtx getter, since the macros paste the name onto it. The
// value forms are defined only for the names listed at the end.
PV_VIEWPORT_CONVERT_COMMON(ucs2wcs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(ucs2wcs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(ucs2wcs)
PV_VIEWPORT_CONVERT_COMMON(wcs2ucs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(wcs2ucs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(wcs2ucs)
PV_VIEWPORT_CONVERT_COMMON(ucs2persistent)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(ucs2persistent)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(ucs2persistent)
PV_VIEWPORT_CONVERT_COMMON(persistent2ucs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(persistent2ucs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(persistent2ucs)
PV_VIEWPORT_CONVERT_COMMON(ucs2scs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(ucs2scs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(ucs2scs)
PV_VIEWPORT_CONVERT_COMMON(scs2ucs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(scs2ucs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(scs2ucs)
PV_VIEWPORT_CONVERT_COMMON(wcs2rpp)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(wcs2rpp)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(wcs2rpp)
PV_VIEWPORT_CONVERT_COMMON(rpp2wcs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(rpp2wcs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(rpp2wcs)
PV_VIEWPORT_CONVERT_COMMON(ucs2rpp)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(ucs2rpp)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(ucs2rpp)
PV_VIEWPORT_CONVERT_COMMON(rpp2ucs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(rpp2ucs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(rpp2ucs)
PV_VIEWPORT_CONVERT_COMMON(ucs2vcs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(ucs2vcs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(ucs2vcs)
PV_VIEWPORT_CONVERT_COMMON(vcs2ucs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(vcs2ucs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(vcs2ucs)
PV_VIEWPORT_CONVERT_COMMON(ucs2acs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(ucs2acs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(ucs2acs)
PV_VIEWPORT_CONVERT_COMMON(acs2ucs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(acs2ucs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(acs2ucs)
PV_VIEWPORT_CONVERT_COMMON(wcs2acs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(wcs2acs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(wcs2acs)
PV_VIEWPORT_CONVERT_COMMON(acs2wcs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(acs2wcs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(acs2wcs)
PV_VIEWPORT_CONVERT_COMMON(dcs2acs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(dcs2acs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(dcs2acs)
PV_VIEWPORT_CONVERT_COMMON(acs2dcs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(acs2dcs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(acs2dcs)
PV_VIEWPORT_CONVERT_COMMON(wcs2dcs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(wcs2dcs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(wcs2dcs)
PV_VIEWPORT_CONVERT_COMMON(dcs2wcs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(dcs2wcs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(dcs2wcs)
PV_VIEWPORT_CONVERT_COMMON(dcs2scs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(dcs2scs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(dcs2scs)
PV_VIEWPORT_CONVERT_COMMON(scs2dcs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(scs2dcs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(scs2dcs)
PV_VIEWPORT_CONVERT_COMMON(vscs2ucs)
PV_VIEWPORT_CONVERT_POINT_IN_PLACE(vscs2ucs)
PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE(vscs2ucs)
PV_VIEWPORT_VALUE_POINT(wcs2ucs)
PV_VIEWPORT_VALUE_POINT(ucs2wcs)
PV_VIEWPORT_VALUE_POINT(vscs2ucs)
PV_VIEWPORT_VALUE_POINT(ucs2rpp)
PV_VIEWPORT_VALUE_POINT(wcs2rpp)
PV_VIEWPORT_VALUE_POINT(wcs2dcs)
PV_VIEWPORT_VALUE_POINT(vcs2ucs)
PV_VIEWPORT_VALUE_POINT(ucs2scs)
PV_VIEWPORT_VALUE_POINT(scs2ucs)
PV_VIEWPORT_VALUE_POINT(dcs2scs)
PV_VIEWPORT_VALUE_POINT(scs2dcs)
PV_VIEWPORT_VALUE_VECTOR(wcs2ucs)
PV_VIEWPORT_VALUE_VECTOR(dcs2wcs)
PV_VIEWPORT_VALUE_VECTOR(wcs2acs)
PV_VIEWPORT_VALUE_VECTOR(acs2ucs)
PV_VIEWPORT_VALUE_VECTOR(ucs2acs)
PV_VIEWPORT_VALUE_VECTOR(acs2wcs)
PV_VIEWPORT_VALUE_VECTOR(wcs2dcs)

#undef PV_VIEWPORT_CONVERT_COMMON
#undef PV_VIEWPORT_CONVERT_POINT_IN_PLACE
#undef PV_VIEWPORT_CONVERT_VECTOR_IN_PLACE
#undef PV_VIEWPORT_VALUE_POINT
#undef PV_VIEWPORT_VALUE_VECTOR

double TavoViewport::angleOfUcs2Acs() const
{
    // Answers the stored angle as it stands, without refreshing the UCS or building a matrix.
    return m_ucs2AcsAngle;
}

// The projections onto the UCS plane.

bool TavoViewport::projectOntoUcsPlane(const KtGePoint3d &world, KtGePoint3d &out) const
{
    // The view must not be null; both callers test it first. They also rule out the edge-on case,
    // in which the line would run along the plane.
    m_scratchLine.set(world, m_pGsView->viewDir());
    KtGePlane plane;
    ucsXYPlaneWithElevation(plane);
    KtGePoint3d hit;
    // If the plane is z = 0 and the view direction (1, 0, 1), the world point (0, 0, 5) lands on
    // (-5, 0, 0). Without a hit, out is left untouched and the caller falls back to a plain
    // conversion.
    if (!plane.intersectWith(m_scratchLine, hit, KtGeContext::gTol))
        return false;
    return wcs2ucs(hit, out);
}

bool TavoViewport::scs2ucspOne(const KtGePoint3d &point, KtGePoint3d &out) const
{
    // A view that looks along the plane or straight down on it takes the plain conversion; so
    // does a viewport without a view, which has no direction to project along.
    if (m_pGsView && !m_planView && !m_edgeOn) {
        const KtGePoint3d world = cached(kScs2Wcs) * point;
        if (projectOntoUcsPlane(world, out))
            return true;
    }
    // The plain conversion answers true, so a point whose line misses the plane still gets a
    // result.
    if (!scs2ucs(point, out))
        return false;
    // In plan view the converted z is only a depth, so the elevation replaces it. Adding 0.0 turns
    // a negative zero into a positive one. An edge-on view keeps the converted z.
    if (m_planView)
        out.z = 0.0 + elevation();
    return true;
}

bool TavoViewport::scs2ucsp(const KtGePoint3d &point, KtGePoint3d &out) const
{
    return scs2ucspOne(point, out);
}

bool TavoViewport::scs2ucsp(const KtGePoint3d *points, int count, KtGePoint3d *out) const
{
    if (!points || !out || count <= 0)
        return false;
    for (int i = 0; i < count; ++i) {
        // The copy lets points and out be the same array, which the in-place overload below relies
        // on.
        const KtGePoint3d point = points[i];
        if (!scs2ucspOne(point, out[i]))
            return false;
    }
    return true;
}

bool TavoViewport::scs2ucsp(KtGePoint3d &point) const
{
    // The copy keeps the input fixed while the result is written to the same object.
    const KtGePoint3d copy = point;
    return scs2ucspOne(copy, point);
}

bool TavoViewport::scs2ucsp(KtGePoint3d *points, int count) const
{
    return scs2ucsp(points, count, points);
}

bool TavoViewport::dcs2ucspThrough(const KtGePoint2d &point, KtGePoint3d &out,
                                   KtGeMatrix3d &fallback, bool &fallbackBuilt,
                                   double elevation) const
{
    // A 2d display point is taken to lie in the plane z = 0 of the display system.
    const KtGePoint3d display(point.x, point.y, 0.0);
    if (m_pGsView && !m_planView && !m_edgeOn) {
        const KtGePoint3d world = cached(kDcs2Wcs) * display;
        if (projectOntoUcsPlane(world, out))
            return true;
    }
    // The fallback matrix is built on the first point that needs it and kept by the caller, so a
    // run of points pays for the product once.
    if (!fallbackBuilt) {
        fallback = wcs2ucsMtx() * dcs2wcsMtx();
        fallbackBuilt = true;
    }
    out = fallback * display;
    // The elevation replaces z in each fallback case, edge-on views included, whereas scs2ucspOne
    // does so only in plan view.
    out.z = elevation;
    return true;
}

bool TavoViewport::dcs2ucsp(const KtGePoint2d &point, KtGePoint3d &out) const
{
    KtGeMatrix3d fallback;
    bool built = false;
    return dcs2ucspThrough(point, out, fallback, built, arbitraryElevation());
}

bool TavoViewport::dcs2ucsp(const KtGePoint2d *points, int count, KtGePoint3d *out) const
{
    if (!points || !out || count <= 0)
        return false;
    // Read once so that the whole array gets the same elevation.
    const double elevation = arbitraryElevation();
    KtGeMatrix3d fallback;
    bool built = false;
    // In these cases each point takes the fallback, so it is built up front. Otherwise it waits
    // for the first point that misses the plane.
    if (m_planView || m_edgeOn || !m_pGsView) {
        fallback = wcs2ucsMtx() * dcs2wcsMtx();
        built = true;
    }
    // The result can be ignored because dcs2ucspThrough answers true on each path.
    for (int i = 0; i < count; ++i)
        dcs2ucspThrough(points[i], out[i], fallback, built, elevation);
    return true;
}
