// The wipeout: a polygon filled with the background colour, its frame switched for the whole
// drawing by the wipeout variables.

#include "KtDbWipeout.h"

#include "KtCmEntityColor.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFilesUtil.h"
#include "KtDbPointSetPlane.h"
#include "KtDbSystemInternals.h"
#include "KtDbWipeoutImp.h"
#include "KtDbWipeoutVariables.h"
#include "KtGeBoundedPlane.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>

namespace {
// Builds the wipeout entity on top of the raster image: the facade KtDbWipeout hands boundary
// edits, drawing and the class id to KtDbWipeoutImp, which it reaches through wipeoutImpOf. A new
// boundary is turned into an orientation (origin, u, v) and a clip polygon in pixel units, and
// drawing and grip moves start again from the points getVertices returns. Whether the frame shows
// is not held by the entity but read from the drawing's KtDbWipeoutVariables, opened and closed
// around the use.
KtRxObject *makeKtDbWipeout()
{
    return new KtDbWipeout;
}

// CLSID_TavoWipeout.
const GUID kWipeoutClassId = {
        0x4BA6860D, 0xADFA, 0x4EB6, {0xBF, 0x88, 0x90, 0x13, 0x2A, 0xCA, 0xFD, 0xFC}};

// The colour method that makes the graphics system fill a polygon with the background.
constexpr unsigned int kWipeoutBackgroundColor = 0xC8000000u;

// Regeneration kinds that draw only the frame: hidden and shaded views, extents.
constexpr int kWipeoutHiddenRegen = 3;
constexpr int kWipeoutShadedRegen = 4;
constexpr int kWipeoutExtentsRegen = 7;

// The cast relies on the constructor having installed a KtDbWipeoutImp; an implementation of
// another type set later would break the callers. The const is dropped so that const and non-const
// methods can share this one helper.
KtDbWipeoutImp *wipeoutImpOf(const KtDbWipeout *wipeout)
{
    return static_cast<KtDbWipeoutImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbWipeout *>(wipeout)));
}
} // namespace

// makeKtDbWipeout is the factory the class system calls to make an empty wipeout. The text
// AcDbWipeout is also given to the image field reader and writer in dxfInFields and dxfOutFields,
// so the three must stay the same.
KTRX_DEFINE_CLASS(KtDbWipeout, KtDbRasterImage, L"AcDbWipeout", L"AcDbRasterImage", 31, 8, 2175,
                  makeKtDbWipeout, L"WIPEOUT", L"WipeOut")

// ---- The facade -----------------------------------------------------------------------------

KtDbWipeout::KtDbWipeout()
{
    // The raster image made its own implementation; the wipeout's takes its place.
    KtDbImpObject *image = KtDbSystemInternals::getImpObject(this);
    // The old implementation is fetched before this call replaces it and deleted only after it, so
    // the facade does not point at a deleted object in between, even if the new one throws while
    // being made.
    KtDbSystemInternals::setImpObject(this, new KtDbWipeoutImp(this));
    delete image;
}

KtDbWipeout::~KtDbWipeout() = default;

void KtDbWipeout::setBoundary(const KtArray<KtGePoint3d> &boundary)
{
    wipeoutImpOf(this)->setBoundary(boundary);
}

// An entity that already has a database is not added again: the caller gets the id it has, so a
// second call changes nothing.
Tavo::ErrorStatus KtDbWipeout::append(KtDbObjectId &id)
{
    if (database()) {
        id = objectId();
        return Tavo::eOk;
    }
    return ktdbAddEntityToDb(this, id);
}

// Reports success without making anything, so callers that treat a wipeout as a raster image can
// go on.
Tavo::ErrorStatus KtDbWipeout::createImageDefinition()
{
    return Tavo::eOk;
}

// Moves the points into a square of side 1 centred on zero and tells the caller how to get back:
// corner is the low corner of their box and scale its longer side. For (10,20), (30,20), (30,30)
// the corner is (10,20) and the scale 20, so (30,30) becomes (0.5, 0) and (30,20) becomes (0.5,
// -0.5), or (0.5, 0.5) with flipY.
Tavo::ErrorStatus KtDbWipeout::fitPointsToImage(KtArray<KtGePoint2d> &points, KtGePoint2d &corner,
                                                double &scale, bool flipY)
{
    if (points.isEmpty())
        return Tavo::eInvalidInput;
    KtGePoint2d low = points[0];
    KtGePoint2d high = points[0];
    for (const KtGePoint2d &p : points) {
        low.x = std::min(low.x, p.x);
        low.y = std::min(low.y, p.y);
        high.x = std::max(high.x, p.x);
        high.y = std::max(high.y, p.y);
    }
    corner = low;
    // One scale serves both directions, which keeps the proportions; the shorter side then does
    // not reach 0.5.
    scale = std::max(high.x - low.x, high.y - low.y);
    for (KtGePoint2d &p : points) {
        p.x = (p.x - low.x) / scale - 0.5;
        p.y = (p.y - low.y) / scale - 0.5;
        if (flipY)
            p.y = -p.y;
    }
    return Tavo::eOk;
}

// Gives the drawing's setting, not one of this entity. Without a database or a variables object
// the answer is false.
bool KtDbWipeout::frame() const
{
    KtDbWipeoutVariables *vars =
            KtDbWipeoutVariables::openWipeoutVariables(database(), KtDb::kForRead);
    if (!vars)
        return false;
    const bool show = vars->showFrame();
    (void)vars->close();
    return show;
}

// Opening for write creates the variables object when the drawing has none. The change holds for
// the whole drawing, whichever wipeout it is made through.
Tavo::ErrorStatus KtDbWipeout::setFrame(bool show)
{
    KtDbWipeoutVariables *vars =
            KtDbWipeoutVariables::openWipeoutVariables(database(), KtDb::kForWrite);
    if (!vars)
        return static_cast<Tavo::ErrorStatus>(1);
    vars->setShowFrame(show);
    (void)vars->close();
    // The entity itself holds no frame setting, so it need not be open for write; only when it is
    // can its graphics be marked as changed.
    if (isWriteEnabled())
        wipeoutImpOf(this)->recordGraphicsModified(true);
    return Tavo::eOk;
}

bool KtDbWipeout::isHighlighted() const
{
    KtDbWipeoutVariables *vars =
            KtDbWipeoutVariables::openWipeoutVariables(database(), KtDb::kForRead);
    if (!vars)
        return false;
    const int frame = vars->displayFrame();
    (void)vars->close();
    // Only the lowest bit of the fade counts: a fade of 50 compares the display setting with 1, a
    // fade of 51 compares it with 0.
    return frame == 1 - (static_cast<unsigned char>(fade()) & 1);
}

// u and v come with their full lengths, so the plane covers the box around the boundary and not
// the clip polygon itself.
void KtDbWipeout::getPlane(KtGeBoundedPlane &plane) const
{
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    getOrientation(origin, u, v);
    plane = KtGeBoundedPlane(origin, u, v);
}

// Inverts a transform whose last row is 0 0 1; that row is taken for granted and not read. The
// determinant d must not be zero. For a scale of 2 with a shift of (4,6), d is 4, the diagonal
// becomes 0.5 and the shift (-2,-3).
KtGeMatrix2d KtDbWipeout::fastMatrixInvert(const KtGeMatrix2d &m) const
{
    const double d = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
    KtGeMatrix2d result;
    result(0, 0) = m(1, 1) / d;
    result(0, 1) = -m(0, 1) / d;
    result(1, 0) = -m(1, 0) / d;
    result(1, 1) = m(0, 0) / d;
    // The shift is computed from the inverted entries above, so these two lines have to follow
    // them.
    result(0, 2) = -(result(0, 0) * m(0, 2) + result(0, 1) * m(1, 2));
    result(1, 2) = -(result(1, 0) * m(0, 2) + result(1, 1) * m(1, 2));
    result(2, 0) = 0.0;
    result(2, 1) = 0.0;
    result(2, 2) = 1.0;
    return result;
}

// Maps a drawing window to pixels with the first row at the top, which is why the origin is the
// upper left corner and the y axis runs downwards. The half-pixel shift puts pixel centres on
// whole numbers: for a window (0,0) to (10,5) and 100 by 50 pixels, (0,5) goes to (-0.5,-0.5) and
// (10,0) to (99.5,49.5).
Tavo::ErrorStatus KtDbWipeout::setDcToScreen(const KtGePoint2d &lowerLeft,
                                             const KtGePoint2d &upperRight, int width, int height,
                                             KtGeMatrix2d &matrix) const
{
    const KtGePoint2d origin(lowerLeft.x, upperRight.y);
    const KtGeVector2d xAxis(upperRight.x - lowerLeft.x, 0.0);
    const KtGeVector2d yAxis(0.0, lowerLeft.y - upperRight.y);
    // A window with almost no width or height gives an axis that cannot be mapped; it is refused
    // and matrix stays as it was.
    if (std::min(xAxis.length(), yAxis.length()) <= 1e-10)
        return Tavo::eInvalidInput;
    matrix.setToAlignCoordSys(origin, xAxis, yAxis, KtGePoint2d(-0.5, -0.5),
                              KtGeVector2d(width, 0.0), KtGeVector2d(0.0, height));
    return Tavo::eOk;
}

void KtDbWipeout::drawFrame(KtGiViewportDraw *draw, const KtArray<KtGePoint3d> &points) const
{
    if (!draw)
        return;
    // A list of three points (a closed two-point polygon) has its one edge drawn once.
    const int last = points.length() == 3 ? 1 : points.length() - 1;
    // points is a closed list, so edge i runs from point i - 1 to point i. The edges are drawn
    // singly because each needs its own selection marker, set before the edge it belongs to. An
    // empty list makes last -1 and draws nothing.
    for (int i = 1; i <= last; ++i) {
        draw->subEntityTraits().setSelectionMarker(i);
        const KtGePoint3d edge[2] = {points[i - 1], points[i]};
        (void)draw->geometry().polygon(2, edge);
    }
}

void KtDbWipeout::setFrameExtents(KtGiWorldDraw *draw, const KtArray<KtGePoint3d> &points) const
{
    if (!draw || points.isEmpty())
        return;
    // Both corners start at the first point; starting from zero would stretch the box to the
    // drawing's origin.
    KtGePoint3d box[2] = {points[0], points[0]};
    for (const KtGePoint3d &p : points) {
        box[0].set(std::min(box[0].x, p.x), std::min(box[0].y, p.y), std::min(box[0].z, p.z));
        box[1].set(std::max(box[1].x, p.x), std::max(box[1].y, p.y), std::max(box[1].z, p.z));
    }
    draw->geometry().setExtents(box);
}

// Builds a new wipeout, in no database, from this one's properties, orientation, clip boundary and
// extended data. The caller owns the copy.
KtRxObject *KtDbWipeout::clone() const
{
    assertReadEnabled();
    auto *copy = new KtDbWipeout;
    (void)copy->setPropertiesFrom(this);
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    getOrientation(origin, u, v);
    (void)copy->setOrientation(origin, u, v);
    (void)copy->setClipBoundary(kPoly, clipBoundary());
    if (resbuf *xdata = xData()) {
        (void)copy->setXData(xdata);
        (void)ktutRelRb(xdata);
    }
    // Display options are asked for; the wipeout ignores them.
    for (const ImageDisplayOpt option : {kShow, kShowUnAligned, kClip, kTransparent}) {
        if (isSetDisplayOpt(option))
            copy->setDisplayOpt(option, true);
    }
    return copy;
}

bool KtDbWipeout::worldDraw(KtGiWorldDraw *draw)
{
    return wipeoutImpOf(this)->worldDraw(this, draw);
}

void KtDbWipeout::viewportDraw(KtGiViewportDraw *) {}

Tavo::ErrorStatus KtDbWipeout::getClassID(GUID *classId) const
{
    return wipeoutImpOf(this)->getClassID(classId);
}

// Mode 1 gives the grip points, mode 2 the midpoints between neighbouring grips and mode 7 the
// orientation's origin. Other modes add no points and still return eOk. Points are appended to
// what the caller's list already holds.
Tavo::ErrorStatus KtDbWipeout::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                              const KtGePoint3d &, const KtGePoint3d &,
                                              const KtGeMatrix3d &,
                                              KtArray<KtGePoint3d> &snapPoints) const
{
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    switch (static_cast<int>(osnapMode)) {
    case 1:
        return getGripPoints(snapPoints, modes, ids);
    case 2: {
        (void)getGripPoints(grips, modes, ids);
        const int count = grips.length();
        for (int i = 0; i < count; ++i) {
            const KtGePoint3d &a = grips[i];
            // The remainder joins the last grip to the first: of four grips, number 3 is paired
            // with number 0. With no grips the loop does not run, so there is no division by zero.
            const KtGePoint3d &b = grips[(i + 1) % count];
            snapPoints.append(KtGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2));
        }
        return Tavo::eOk;
    }
    case 7: {
        KtGePoint3d origin;
        KtGeVector3d u;
        KtGeVector3d v;
        getOrientation(origin, u, v);
        snapPoints.append(origin);
        return Tavo::eOk;
    }
    default:
        return Tavo::eOk;
    }
}

// ---- The implementation ---------------------------------------------------------------------

KtDbWipeoutImp::KtDbWipeoutImp(KtDbObject *facade) : RasterImageImp(facade) {}

KtDbWipeoutImp::~KtDbWipeoutImp() = default;

// Expects a closed list whose last point repeats the first; the loops leave that last point out.
// The points give a plane, their box in that plane becomes the orientation, and the points in
// pixel units become the clip polygon. A list of fewer than two points changes nothing.
void KtDbWipeoutImp::setBoundary(const KtArray<KtGePoint3d> &boundary)
{
    const int count = boundary.length();
    if (count < 2)
        return;
    KtGeVector3d normal;
    if (geCalculateNormal(boundary.asArrayPtr(), static_cast<unsigned int>(count), &normal) != 0
        || normal.isZeroLength()) {
        // Points on one line or in one spot span no plane, so the entity's present normal is used.
        // If there is none either, the old boundary stays.
        if (getNormal(normal) != Tavo::eOk || normal.isZeroLength())
            return;
    }
    // A normal pointing down is turned up as well, so a polygon in the XY plane gets the same axes
    // whether it was drawn clockwise or not.
    if (normal.isParallelTo(KtGeVector3d::kZAxis))
        normal = KtGeVector3d::kZAxis;
    const KtGeVector3d u = normal.perpVector();
    const KtGeVector3d v = normal.crossProduct(u);
    KtGeMatrix3d toWorld;
    toWorld.setCoordSystem(boundary[0], u, v, normal);
    const KtGeMatrix3d toPlane = toWorld.inverse();
    // The box is measured along u and v from boundary[0], and the first point seeds all four
    // limits. With u along X, corners (10,10), (14,10), (14,12), (10,12) give 0 to 4 and 0 to 2,
    // hence origin (10,10) and sides of 4 and 2.
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    for (int i = 0; i + 1 < count; ++i) {
        const KtGePoint3d p = toPlane * boundary[i];
        minX = i == 0 ? p.x : std::min(minX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    const KtGePoint3d origin = toWorld * KtGePoint3d(minX, minY, 0.0);
    (void)setOrientation(origin, u * (maxX - minX), v * (maxY - minY));
    // The transform is asked for only after the new orientation is set; taken earlier, it would
    // place the clip points by the old box.
    KtGeMatrix3d pixelToModel;
    (void)getPixelToModelTransform(pixelToModel);
    const KtGeMatrix3d toPixel = pixelToModel.inverse();
    KtArray<KtGePoint2d> points(0, count);
    for (int i = 0; i + 1 < count; ++i) {
        const KtGePoint3d p = toPixel * boundary[i];
        points.append(KtGePoint2d(p.x, p.y));
    }
    // Closes the clip polygon again. A triangle now has 4 points and passes as kPoly; a closed
    // line between two corners has 3 and is handed on as kInvalid.
    points.append(points[0]);
    const auto type = points.length() > 3 ? KtDbRasterImage::kPoly : KtDbRasterImage::kInvalid;
    (void)setClipBoundary(type, points);
}

bool KtDbWipeoutImp::worldDraw(const KtDbWipeout *wipeout, KtGiWorldDraw *draw) const
{
    if (!draw)
        return true;
    KtArray<KtGePoint3d> vertices;
    (void)getVertices(vertices);
    const int regen = static_cast<int>(draw->regenType());
    bool frame = true;
    // An extents pass does not look at the variables, so the outline counts towards the extents
    // even when frames are hidden. Otherwise the database being drawn is asked first, then the
    // entity's own; without a variables object the frame is drawn.
    if (regen != kWipeoutExtentsRegen) {
        KtDbDatabase *db = draw->context() ? draw->context()->database() : nullptr;
        if (!db)
            db = database();
        if (KtDbWipeoutVariables *vars =
                    KtDbWipeoutVariables::openWipeoutVariables(db, KtDb::kForRead)) {
            frame = vars->showFrame();
            (void)vars->close();
        }
    }
    const int count = vertices.length();
    if (regen != kWipeoutExtentsRegen && regen != kWipeoutHiddenRegen
        && regen != kWipeoutShadedRegen && count > 1) {
        // The fill goes out before the frame so that the frame lies on top. The polygon takes
        // count - 1 points because the last vertex repeats the first, and the entity's colour must
        // be put back before the edges or they would be drawn in the background colour.
        KtGiSubEntityTraits &traits = draw->subEntityTraits();
        traits.setTrueColor(KtCmEntityColor(kWipeoutBackgroundColor));
        traits.setFillType(kKtGiFillAlways);
        (void)draw->geometry().polygon(static_cast<std::uint32_t>(count - 1),
                                       vertices.asArrayPtr());
        if (frame)
            traits.setTrueColor(wipeout->entityColor());
    }
    if (frame && count >= 2) {
        // Edges go out as separate two-point lines; five vertices give i from 0 to 3, the last one
        // closing the outline.
        for (int i = 0; i + 1 < count; ++i)
            (void)draw->geometry().polyline(2, vertices.asArrayPtr() + i, nullptr, -1);
    }
    return true;
}

KtGiSentScanLines *KtDbWipeoutImp::getScanLines(const KtGiRequestScanLines &) const
{
    return nullptr;
}

KtGeVector2d KtDbWipeoutImp::scale() const
{
    return KtGeVector2d(1.0, 1.0);
}

// The size is one pixel whatever value is stored. dxfInFields, which needs the stored one, names
// RasterImageImp::imageSize for that reason.
KtGeVector2d KtDbWipeoutImp::imageSize(bool) const
{
    return KtGeVector2d(1.0, 1.0);
}

void KtDbWipeoutImp::setDisplayOpt(KtDbRasterImage::ImageDisplayOpt, bool)
{
    (void)assertWriteEnabled(true, true);
}

// Moves the chosen vertices and rebuilds the whole boundary from the result. Indices outside the
// list are skipped, while an empty index list or a zero offset is refused.
Tavo::ErrorStatus KtDbWipeoutImp::moveGripPointsAt(const KtArray<int> &indices,
                                                   const KtGeVector3d &offset)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    KtArray<KtGePoint3d> boundary;
    (void)getVertices(boundary);
    if (boundary.isEmpty())
        return Tavo::eOk;
    for (int i : indices) {
        if (i >= 0 && i < boundary.length())
            boundary[i] += offset;
    }
    // The closing point has to follow the first, or the outline would open when grip 0 moves. With
    // five points, boundary[4] takes the value of boundary[0], whatever was added to it before.
    boundary[boundary.length() - 1] = boundary[0];
    try {
        setBoundary(boundary);
    } catch (...) {
        // A boundary that cannot be set leaves the wipeout as it was.
    }
    return Tavo::eOk;
}

void KtDbWipeoutImp::list() const {}

Tavo::ErrorStatus KtDbWipeoutImp::dwgInFields(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    return RasterImageImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbWipeoutImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return RasterImageImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbWipeoutImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = dxfInImageFields(filer, L"AcDbWipeout");
    // The size is put right even if reading failed, and the reader's status is returned unchanged
    // afterwards. A stored size of (0,0) becomes (1,1).
    KtGeVector2d size = RasterImageImp::imageSize(true);
    // A wipeout is one pixel: a size left at nothing reads as that pixel.
    if (size.x < 0.5)
        size.x = 1.0;
    if (size.y < 0.5)
        size.y = 1.0;
    setImageSize(size);
    return es;
}

Tavo::ErrorStatus KtDbWipeoutImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return dxfOutImageFields(filer, L"AcDbWipeout");
}

Tavo::ErrorStatus KtDbWipeoutImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kWipeoutClassId;
    return Tavo::eOk;
}
