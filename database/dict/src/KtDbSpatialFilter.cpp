// Filters of block references and the spatial filter, the clip boundary of a block reference.

#include "KtDbSpatialFilter.h"

#include "KtDbBlockReference.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbFilter.h"
#include "KtDbSpatialFilterImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeTol.h"
#include "KtGeUtility.h"
#include "KtRxClass.h"

#include <limits>

namespace {
// The class definition macro for KtDbFilter is given this function as its way to make an empty
// filter. The new object has no other holder, so whoever calls it owns it.
KtRxObject *makeKtDbFilter()
{
    return new KtDbFilter;
}

// Plays the same part for KtDbSpatialFilter, whose default constructor attaches the spatial
// implementation object.
KtRxObject *makeKtDbSpatialFilter()
{
    return new KtDbSpatialFilter;
}

// Marks an absent clip plane. setDefinition compares with it exactly, so a caller that wants no
// plane must pass this very value. The filing code has a constant of its own that must stay equal
// to it.
constexpr double kNoClipPlane = 1e300;
// The Z range that the world bounds give a clip without clip planes.
constexpr double kBoundsNoClipZ = 1e10;

/// The identity in place of a matrix that cannot be inverted: a filter read from a damaged file
/// must still clip with something the graphics can use.
KtGeMatrix3d spatialFilterUsableMatrix(const KtGeMatrix3d &matrix)
{
    // Both tolerances are tiny so that a small but real scale is not taken for a singular matrix.
    // A uniform scale of 1e-6, for example, has a determinant of only 1e-18.
    KtGeTol tol;
    tol.setPointTol(1e-300);
    tol.setVectorTol(1e-300);
    return matrix.isSingular(tol) ? KtGeMatrix3d::kIdentity : matrix;
}

/// The inverse of matrix, or the identity when it cannot be inverted.
KtGeMatrix3d spatialFilterInverse(const KtGeMatrix3d &matrix)
{
    KtGeMatrix3d inverse;
    // The same tiny threshold as in spatialFilterUsableMatrix, so that a matrix accepted there is
    // not refused here merely for a small scale.
    if (!matrix.inverse(inverse, 1e-300))
        return KtGeMatrix3d::kIdentity;
    return inverse;
}

/// The transform of the block reference that (through "ACAD_FILTER" and its extension
/// dictionary) owns object; the identity when it is not one.
KtGeMatrix3d spatialFilterOwnerTransform(KtDbObjectId owner)
{
    // Level 0 opens the direct owner of the filter, level 1 the owner of that, and level 2 should
    // be the block reference. Each object is closed before the next is opened, and an id that is
    // null or cannot be opened ends the walk with the identity.
    for (int level = 0; level < 3 && !owner.isNull(); ++level) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, owner, KtDb::kForRead) != Tavo::eOk)
            return KtGeMatrix3d::kIdentity;
        if (level == 2) {
            KtGeMatrix3d transform;
            // An object of another class casts to null here, and transform then keeps its initial
            // value.
            if (const auto *reference = KtDbBlockReference::cast(object))
                transform = reference->blockTransform();
            (void)object->close();
            return transform;
        }
        // The next id has to be read while the object is still open.
        owner = object->ownerId();
        (void)object->close();
    }
    return KtGeMatrix3d::kIdentity;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbFilter, KtDbObject, L"AcDbFilter", L"AcDbObject", 20, 0, 0, makeKtDbFilter,
                  L"FILTER", L"VuzoduDED Classes")

KTRX_DEFINE_CLASS(KtDbSpatialFilter, KtDbFilter, L"AcDbSpatialFilter", L"AcDbFilter", 20, 0, 0,
                  makeKtDbSpatialFilter, L"SPATIAL_FILTER", L"VuzoduDED Classes")

KtDbFilter::KtDbFilter() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base object was built with null internals, so the implementation object must be attached
    // here before any method goes through imp().
    KtDbSystemInternals::setImpObject(this, new KtDbFilterImp(this));
}

// For derived classes. KtDbSpatialFilter passes null through it and then attaches its own
// implementation, so no KtDbFilterImp is made first only to be replaced.
KtDbFilter::KtDbFilter(KtDbSystemInternals *internals) : KtDbObject(internals) {}

KtDbFilter::~KtDbFilter() = default;

KtDbFilterImp *KtDbFilter::imp() const
{
    // The cast is not checked at run time: it holds because the constructors attach a
    // KtDbFilterImp or a class derived from it. The const_cast is there only because getImpObject
    // takes a non-const facade.
    return static_cast<KtDbFilterImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbFilter *>(this)));
}

KtRxClass *KtDbFilter::indexClass() const
{
    return imp()->indexClass();
}

// ---- The spatial filter's facade ------------------------------------------------------------

KtDbSpatialFilter::KtDbSpatialFilter() : KtDbFilter(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbSpatialFilterImp(this));
}

// The status of setDefinition is dropped. Since it refuses before it changes a member, a polygon
// with too many points leaves the filter as the default constructor made it; a caller that needs
// to know calls setDefinition itself.
KtDbSpatialFilter::KtDbSpatialFilter(const KtArray<KtGePoint2d> &points, const KtGeVector3d &normal,
                                     double elevation, double frontClip, double backClip,
                                     bool enabled)
    : KtDbSpatialFilter()
{
    (void)imp()->setDefinition(points, normal, elevation, frontClip, backClip, enabled);
}

KtDbSpatialFilter::~KtDbSpatialFilter() = default;

KtDbSpatialFilterImp *KtDbSpatialFilter::imp() const
{
    // Relies on the default constructor, to which the other constructor delegates, having attached
    // a KtDbSpatialFilterImp.
    return static_cast<KtDbSpatialFilterImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbSpatialFilter *>(this)));
}

KtRxClass *KtDbSpatialFilter::indexClass() const
{
    return imp()->indexClass();
}

void KtDbSpatialFilter::queryBounds(KtDbExtents &extents, const KtDbBlockReference *reference) const
{
    imp()->queryBounds(extents, reference);
}

Tavo::ErrorStatus KtDbSpatialFilter::queryBounds(KtDbExtents &extents) const
{
    return imp()->queryBounds(extents);
}

Tavo::ErrorStatus KtDbSpatialFilter::getVolume(KtGePoint3d &fromPoint, KtGePoint3d &toPoint,
                                               KtGeVector3d &upVector,
                                               KtGeVector2d &viewField) const
{
    return imp()->getVolume(fromPoint, toPoint, upVector, viewField);
}

Tavo::ErrorStatus KtDbSpatialFilter::setDefinition(const KtArray<KtGePoint2d> &points,
                                                   const KtGeVector3d &normal, double elevation,
                                                   double frontClip, double backClip, bool enabled)
{
    return imp()->setDefinition(points, normal, elevation, frontClip, backClip, enabled);
}

Tavo::ErrorStatus KtDbSpatialFilter::getDefinition(KtArray<KtGePoint2d> &points,
                                                   KtGeVector3d &normal, double &elevation,
                                                   double &frontClip, double &backClip,
                                                   bool &enabled) const
{
    return imp()->getDefinition(points, normal, elevation, frontClip, backClip, enabled);
}

// The result is written to the caller's matrix and the returned reference is to that same matrix,
// so nobody gets a handle on the filter's own state.
KtGeMatrix3d &KtDbSpatialFilter::getClipSpaceToWCSMatrix(KtGeMatrix3d &matrix) const
{
    assertReadEnabled();
    matrix = imp()->clipSpaceToWcs();
    return matrix;
}

KtGeMatrix3d &KtDbSpatialFilter::getOriginalInverseBlockXform(KtGeMatrix3d &matrix) const
{
    assertReadEnabled();
    matrix = imp()->originalInverseBlockXform();
    return matrix;
}

Tavo::ErrorStatus KtDbSpatialFilter::setPerspectiveCamera(const KtGePoint3d &camera)
{
    // Only read access: the camera is a view setting that records no undo.
    assertReadEnabled();
    imp()->setPerspectiveCamera(camera);
    return Tavo::eOk;
}

bool KtDbSpatialFilter::hasPerspectiveCamera() const
{
    assertReadEnabled();
    return imp()->hasPerspectiveCamera();
}

bool KtDbSpatialFilter::clipVolumeIntersectsExtents(const KtDbExtents &box) const
{
    return imp()->clipVolumeIntersectsExtents(box);
}

// ---- The implementations ----------------------------------------------------------------------

KtDbFilterImp::KtDbFilterImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbFilterImp::~KtDbFilterImp() = default;

// The plain filter has no index class and answers null, so callers must test the result; the
// spatial filter answers with its own class descriptor.
KtRxClass *KtDbFilterImp::indexClass() const
{
    return nullptr;
}

KtDbSpatialFilterImp::KtDbSpatialFilterImp(KtDbObject *facade) : KtDbFilterImp(facade) {}

KtDbSpatialFilterImp::~KtDbSpatialFilterImp() = default;

KtRxClass *KtDbSpatialFilterImp::indexClass() const
{
    assertReadEnabled();
    return KtDbSpatialFilter::desc();
}

void KtDbSpatialFilterImp::queryBounds(KtDbExtents &, const KtDbBlockReference *) const
{
    assertReadEnabled();
}

// Each plane is a pair of a flag and a Z value: when the flag is false the value is kNoClipPlane.
// setDefinition and the file readers keep the same pairing. The points and the matrices are not
// touched here.
void KtDbSpatialFilterImp::initDataMember()
{
    m_clipExtentsValid = false;
    m_perspective = false;
    m_inverted = false;
    m_enabled = true;
    m_clipFront = false;
    m_clipBack = false;
    m_frontClipZ = kNoClipPlane;
    m_backClipZ = kNoClipPlane;
}

Tavo::ErrorStatus KtDbSpatialFilterImp::setDefinition(const KtGiClipBoundary &boundary,
                                                      bool enabled)
{
    // Checked before write access is asked for, so a refused boundary changes nothing.
    if (boundary.m_points.length() > kMaxBoundaryPoints)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The frame flag is not part of the definition: getDefinition hands it out as false. Without
    // saving it, reading a definition and setting it again would clear the flag.
    const bool drawBoundary = m_drawBoundary;
    // Assigns only the inherited boundary part, which replaces the points and both matrices
    // together. The members of the filter itself are set one by one below.
    static_cast<KtGiClipBoundary &>(*this) = boundary;
    m_drawBoundary = drawBoundary;
    m_enabled = enabled;
    // The cached box and the inverted polygon were derived from the old points and would otherwise
    // outlive them.
    m_clipExtentsValid = false;
    m_invertedPoints.removeAll();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSpatialFilterImp::setDefinition(const KtArray<KtGePoint2d> &points,
                                                      const KtGeVector3d &normal, double elevation,
                                                      double frontClip, double backClip,
                                                      bool enabled)
{
    // A file counts the points in 16 bits: more would come back as a different polygon.
    if (points.length() > kMaxBoundaryPoints)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The product works from right to left: first turn the world into the plane's axes, then shift
    // along the plane's normal. With normal (0,0,1) and elevation 5, a world point at Z 5 lands at
    // clip Z 0 and entry (2,3) is -5.
    m_toClipSpace = KtGeMatrix3d::translation(KtGeVector3d(0.0, 0.0, -elevation))
                    * KtGeMatrix3d::worldToPlane(normal);
    const KtGeMatrix3d fromClip = m_toClipSpace.inverse();
    // The last column of the inverse is where the clip space origin lies in the world, hence a
    // point on the clip plane. In the example above it is (0,0,5).
    m_point = KtGePoint3d(fromClip(0, 3), fromClip(1, 3), fromClip(2, 3));
    // Taken from the matrix and not from the argument, so that the stored normal agrees with the
    // transform that does the clipping.
    m_normal = KtGeUtility::getCsZAxis(fromClip);
    m_points = points;
    m_frontClipZ = frontClip;
    // An exact comparison with the marker: every other value, 0.0 included, is a real plane at
    // that Z.
    m_clipFront = frontClip != kNoClipPlane;
    m_backClipZ = backClip;
    m_clipBack = backClip != kNoClipPlane;
    m_enabled = enabled;
    m_clipExtentsValid = false;
    m_invertedPoints.removeAll();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSpatialFilterImp::getDefinition(KtGiClipBoundary &boundary, bool &enabled,
                                                      bool) const
{
    assertReadEnabled();
    boundary = *this;
    // An inverted clip is handed out as the polygon from invertedClip(), so the receiver can clip
    // by the points it gets without treating inversion specially.
    if (m_inverted)
        boundary.m_points = invertedClip();
    boundary.m_drawBoundary = false;
    enabled = m_enabled;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSpatialFilterImp::getDefinition(KtArray<KtGePoint2d> &points,
                                                      KtGeVector3d &normal, double &elevation,
                                                      double &frontClip, double &backClip,
                                                      bool &enabled) const
{
    assertReadEnabled();
    // Unlike the overload above, this one gives the points as they were defined, even when the
    // clip is inverted.
    points = m_points;
    normal = m_normal;
    // Undoes the shift that setDefinition put leftmost in the product, which is why this entry is
    // exactly the negated elevation. For elevation 5 the entry is -5 and 5 comes back.
    elevation = -m_toClipSpace(2, 3);
    frontClip = m_frontClipZ;
    backClip = m_backClipZ;
    enabled = m_enabled;
    return Tavo::eOk;
}

// Starts from getDefinition and then overwrites what the graphics need differently: matrices that
// cannot be inverted become the identity, and the frame follows the drawing's setting. The enabled
// flag is not passed on.
void KtDbSpatialFilterImp::getClipBoundary(KtGiClipBoundary &boundary) const
{
    bool enabled = false;
    (void)getDefinition(boundary, enabled, false);
    boundary.m_toClipSpace = spatialFilterUsableMatrix(m_toClipSpace);
    boundary.m_inverseBlockRefXform = spatialFilterUsableMatrix(m_inverseBlockRefXform);
    const KtDbDatabase *db = database();
    // A filter that is in no database has no setting to follow and shows no frame.
    boundary.m_drawBoundary = db && db->xclipFrame();
}

KtGeMatrix3d KtDbSpatialFilterImp::clipSpaceToWcs() const
{
    return spatialFilterInverse(m_toClipSpace);
}

// From here on getVolume answers with this camera as its from point, and
// clipVolumeIntersectsExtents no longer compares boxes.
void KtDbSpatialFilterImp::setPerspectiveCamera(const KtGePoint3d &camera)
{
    m_perspective = true;
    m_camera = camera;
}

// Gives the box around the polygon in clip space, computed on first use and then kept until
// m_clipExtentsValid is cleared. Code that changes the points or the planes must clear that flag.
// Two points are enough, since they span a rectangle as opposite corners.
Tavo::ErrorStatus KtDbSpatialFilterImp::clipExtents(KtDbExtents &extents) const
{
    if (m_points.length() < 2) {
        // Nothing to clip by yet: the empty box, and the caller learns why.
        extents = KtDbExtents();
        return Tavo::eNotInitializedYet;
    }
    if (!m_clipExtentsValid) {
        KtDbExtents box;
        for (int i = 0; i < m_points.length(); ++i)
            box.addPoint(KtGePoint3d(m_points[i].x, m_points[i].y, 0.0));
        const KtGePoint3d low = box.minPoint();
        const KtGePoint3d high = box.maxPoint();
        // The back plane is the lower Z and the front plane the upper. Points (0,0) and (4,3) with
        // a back plane at -2 and no front plane give a box from (0,0,-2) to (4,3,1e300).
        const double minZ = m_clipBack ? m_backClipZ : -kNoClipPlane;
        const double maxZ = m_clipFront ? m_frontClipZ : kNoClipPlane;
        m_clipExtents =
                KtDbExtents(KtGePoint3d(low.x, low.y, minZ), KtGePoint3d(high.x, high.y, maxZ));
        m_clipExtentsValid = true;
    }
    extents = m_clipExtents;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSpatialFilterImp::queryBounds(KtDbExtents &extents) const
{
    assertReadEnabled();
    KtDbExtents clip;
    const Tavo::ErrorStatus es = clipExtents(clip);
    if (es != Tavo::eOk) {
        // The empty box is passed on along with the error, so the caller does not go on with old
        // extents.
        extents = clip;
        return es;
    }
    const KtGeMatrix3d owner = spatialFilterOwnerTransform(ownerId());
    // The cached box may reach to 1e300 in Z, and a tilted transform would then drown X and Y in
    // rounding. At 1e10 a double still resolves about 2e-6, so Z is replaced and only X and Y come
    // from the cache.
    const double minZ = m_clipBack ? m_backClipZ : -kBoundsNoClipZ;
    const double maxZ = m_clipFront ? m_frontClipZ : kBoundsNoClipZ;
    KtDbExtents box(KtGePoint3d(clip.minPoint().x, clip.minPoint().y, minZ),
                    KtGePoint3d(clip.maxPoint().x, clip.maxPoint().y, maxZ));
    box.transformBy(clipSpaceToWcs());
    // Read from right to left: from the drawing as it was at clipping into block coordinates, then
    // to where the reference stands now. If the reference was clipped at (10,0,0) and now stands
    // at (15,0,0), the box moves by 5 in X; if it has not moved, the two cancel.
    box.transformBy(owner * spatialFilterUsableMatrix(m_inverseBlockRefXform));
    extents = box;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSpatialFilterImp::getVolume(KtGePoint3d &fromPoint, KtGePoint3d &toPoint,
                                                  KtGeVector3d &upVector,
                                                  KtGeVector2d &viewField) const
{
    assertReadEnabled();
    KtDbExtents box;
    const Tavo::ErrorStatus es = clipExtents(box);
    // The four results are left as the caller had them when there is no polygon yet.
    if (es != Tavo::eOk)
        return es;
    box.transformBy(clipSpaceToWcs());
    const KtGePoint3d low = box.minPoint();
    const KtGePoint3d high = box.maxPoint();
    const KtGePoint3d centre = KtGePoint3d((low.x + high.x) / 2.0, (low.y + high.y) / 2.0, 0.0)
                                       .transformBy(m_inverseBlockRefXform);
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    KtGeVector3d zAxis;
    // The axes of this transform carry its scale, which the view field below needs: an X axis of
    // length 0.5 turns a box 4 wide into a field 2 wide.
    m_inverseBlockRefXform.getCoordSystem(origin, xAxis, yAxis, zAxis);
    fromPoint = m_perspective ? m_camera : centre - zAxis;
    toPoint = centre;
    upVector = yAxis;
    viewField = KtGeVector2d(xAxis.length() * (high.x - low.x), yAxis.length() * (high.y - low.y));
    return Tavo::eOk;
}

bool KtDbSpatialFilterImp::clipVolumeIntersectsExtents(const KtDbExtents &box) const
{
    assertReadEnabled();
    KtDbExtents clip;
    // A filter with fewer than two points has no volume, which counts as no intersection.
    if (clipExtents(clip) != Tavo::eOk)
        return false;
    // Block coordinates go to the drawing as it was when the clip was made, then into clip
    // space.
    KtDbExtents moved = box;
    moved.transformBy(spatialFilterUsableMatrix(m_toClipSpace)
                      * spatialFilterInverse(m_inverseBlockRefXform));
    // The view volume of a perspective camera is not tested against.
    if (m_perspective)
        return false;
    const double t = KtGeContext::gTol.pointTol();
    const KtGePoint3d bMin = moved.minPoint();
    const KtGePoint3d bMax = moved.maxPoint();
    const KtGePoint3d cMin = clip.minPoint();
    const KtGePoint3d cMax = clip.maxPoint();
    // The tolerance widens the box, so boxes that merely touch still count as meeting: with the
    // clip ending at X 10 and the box starting at X 10, 10 - t is not greater than 10 and the test
    // goes on.
    if (bMin.x - t > cMax.x || bMin.y - t > cMax.y || bMin.z - t > kNoClipPlane
        || cMin.x > bMax.x + t || cMin.y > bMax.y + t)
        return false;
    return bMax.z + t >= -kNoClipPlane;
}
