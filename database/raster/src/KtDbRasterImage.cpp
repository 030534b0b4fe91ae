// The raster image: facade, placement, picture size, clip boundary, display settings, grips,
// snaps, the reactor made on first close, and LIST.

#include "KtDbRasterImage.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbListOutput.h"
#include "KtDbRasterImageDef.h"
#include "KtDbRasterImageDefImp.h"
#include "KtDbRasterImageImp.h"
#include "KtDbRasterVariables.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGeTol.h"
#include "KtRxClass.h"

#include <algorithm>
#include <cmath>

namespace {
// Puts a KtDbRasterImage facade over a RasterImageImp, which holds the picture's origin, its
// per-pixel vectors m_u and m_v, a cached pixel size and a clip boundary in pixel coordinates.
// Facade methods mostly forward through imageImpOf. The pixel size comes from the definition
// object, opened briefly by id and closed again; the cached m_imageSize stands in when that fails.
// Grip edits start in moveGripPointsAt, which either rescales the whole frame or rebuilds the clip
// boundary. subClose attaches the definition reactor and makes sure a boundary exists.
KtRxObject *makeKtDbRasterImage()
{
    return new KtDbRasterImage;
}

// CLSID_TavoRasterImage.
const GUID kRasterImageClassId = {
        0x3132434F, 0x50F9, 0x4FFC, {0x9D, 0x34, 0x9D, 0xEB, 0x7A, 0x57, 0x7A, 0x12}};

// Const facade methods come through here too, so the const is cast away to reach the shared
// implementation object. The static_cast makes no run-time check: the attached object must be a
// RasterImageImp.
RasterImageImp *imageImpOf(const KtDbRasterImage *image)
{
    return static_cast<RasterImageImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbRasterImage *>(image)));
}

/// Millimetres per user-scale unit; 1 for codes without a length.
double imageMillimetresPerUnit(int code)
{
    // Indexed directly by the unit code, so the order of entries matters. Code 5 gives 25.4 and
    // code 6 gives 304.8. Slots 0 and 1 are never read, because the range test below answers 1.0
    // for them; they keep the later entries in place.
    static const double kMillimetres[] = {1.0,
                                          1.0,
                                          10.0,
                                          1000.0,
                                          1000000.0,
                                          25.4,
                                          304.8,
                                          914.4,
                                          1609344.0,
                                          0.0000254,
                                          0.0254,
                                          1e-7,
                                          1e-6,
                                          0.001,
                                          100.0,
                                          10000.0,
                                          100000.0,
                                          1e12,
                                          149597870700000.0,
                                          9.4607304725808e18,
                                          3.08567758146719e19};
    // The upper bound must match the last index of the table, 20; a new unit needs both an entry
    // and a wider range here.
    return code >= 2 && code <= 20 ? kMillimetres[code] : 1.0;
}

/// The definition of an image opened for read; null when it does not open as one.
KtDbRasterImageDef *imageOpenDef(KtDbObjectId id, KtDb::OpenMode mode = KtDb::kForRead)
{
    // On success the object stays open in the requested mode and the caller must close it. An
    // object of another class is closed here before null is returned, so a null result leaves
    // nothing to close.
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, mode) != Tavo::eOk)
        return nullptr;
    if (KtDbRasterImageDef *def = KtDbRasterImageDef::cast(object))
        return def;
    (void)object->close();
    return nullptr;
}
} // namespace

// KtDbImage passes null where KtDbRasterImage passes its factory and names; it serves as the base
// step between KtDbEntity and the raster image.
KTRX_DEFINE_CLASS(KtDbImage, KtDbEntity, L"AcDbImage", L"AcDbEntity", 0, 0, 0, nullptr, nullptr,
                  nullptr)

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbRasterImage, KtDbImage, L"AcDbRasterImage", L"AcDbImage", 20, 0,
                                2175, makeKtDbRasterImage, L"IMAGE", L"ISM")

KtDbImage::KtDbImage(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbImage::~KtDbImage() = default;

// ---- The facade -----------------------------------------------------------------------------

KtDbRasterImage::KtDbRasterImage() : KtDbImage(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The implementation receives the facade pointer, and the forwarding methods depend on this
    // object being attached first.
    KtDbSystemInternals::setImpObject(this, new RasterImageImp(this));
}

// Attaches no RasterImageImp, unlike the default constructor, so one has to be set before a
// forwarding method is used.
KtDbRasterImage::KtDbRasterImage(KtDbSystemInternals *)
    : KtDbImage(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbRasterImage::~KtDbRasterImage() = default;

Tavo::ErrorStatus KtDbRasterImage::setImageDefId(KtDbObjectId imageId)
{
    return imageImpOf(this)->setImageDefId(imageId);
}

KtDbObjectId KtDbRasterImage::imageDefId() const
{
    return imageImpOf(this)->imageDefId();
}

// The write check is made here and not left to the caller. With a void return, a refused write
// simply leaves the old id in place.
void KtDbRasterImage::setReactorId(KtDbObjectId reactorId)
{
    if (imageImpOf(this)->assertWriteEnabled(true, true) == Tavo::eOk)
        imageImpOf(this)->setReactorId(reactorId);
}

KtDbObjectId KtDbRasterImage::reactorId() const
{
    return imageImpOf(this)->reactorId();
}

bool KtDbRasterImage::setOrientation(const KtGePoint3d &origin, const KtGeVector3d &uCorner,
                                     const KtGeVector3d &onPlane)
{
    return imageImpOf(this)->setOrientation(origin, uCorner, onPlane);
}

void KtDbRasterImage::getOrientation(KtGePoint3d &origin, KtGeVector3d &u, KtGeVector3d &v) const
{
    imageImpOf(this)->getOrientation(origin, u, v);
}

KtGeVector2d KtDbRasterImage::scale() const
{
    return imageImpOf(this)->scale();
}

KtGeVector2d KtDbRasterImage::imageSize(bool cachedValue) const
{
    return imageImpOf(this)->imageSize(cachedValue);
}

Tavo::ErrorStatus KtDbRasterImage::setClipBoundaryToWholeImage(KtGeVector2d &size)
{
    return imageImpOf(this)->setClipBoundaryToWholeImage(size);
}

Tavo::ErrorStatus KtDbRasterImage::setClipBoundaryToWholeImage()
{
    // The overload takes a non-const reference, so a named vector is needed; the implementation
    // does not read it.
    KtGeVector2d zero(0.0, 0.0);
    return setClipBoundaryToWholeImage(zero);
}

Tavo::ErrorStatus KtDbRasterImage::setClipBoundary(ClipBoundaryType type,
                                                   const KtArray<KtGePoint2d> &points)
{
    return imageImpOf(this)->setClipBoundary(type, points);
}

const KtArray<KtGePoint2d> &KtDbRasterImage::clipBoundary() const
{
    return imageImpOf(this)->clipBoundary();
}

KtDbRasterImage::ClipBoundaryType KtDbRasterImage::clipBoundaryType() const
{
    return imageImpOf(this)->clipBoundaryType();
}

Tavo::ErrorStatus KtDbRasterImage::getVertices(KtArray<KtGePoint3d> &vertices) const
{
    return imageImpOf(this)->getVertices(vertices);
}

Tavo::ErrorStatus KtDbRasterImage::getPixelToModelTransform(KtGeMatrix3d &xform) const
{
    return imageImpOf(this)->getPixelToModelTransform(xform);
}

void KtDbRasterImage::setDisplayOpt(ImageDisplayOpt option, bool value)
{
    imageImpOf(this)->setDisplayOpt(option, value);
}

bool KtDbRasterImage::isSetDisplayOpt(ImageDisplayOpt option) const
{
    return imageImpOf(this)->isSetDisplayOpt(option);
}

Tavo::ErrorStatus KtDbRasterImage::setBrightness(char value)
{
    return imageImpOf(this)->setBrightness(value);
}

char KtDbRasterImage::brightness() const
{
    return imageImpOf(this)->brightness();
}

Tavo::ErrorStatus KtDbRasterImage::setContrast(char value)
{
    return imageImpOf(this)->setContrast(value);
}

char KtDbRasterImage::contrast() const
{
    return imageImpOf(this)->contrast();
}

Tavo::ErrorStatus KtDbRasterImage::setFade(char value)
{
    return imageImpOf(this)->setFade(value);
}

char KtDbRasterImage::fade() const
{
    return imageImpOf(this)->fade();
}

bool KtDbRasterImage::isClipped() const
{
    return imageImpOf(this)->isClipped();
}

// Like setReactorId, this opens the object for modification first and drops the change silently if
// that is refused.
void KtDbRasterImage::setClipInverted(bool inverted)
{
    if (imageImpOf(this)->assertWriteEnabled(true, true) == Tavo::eOk)
        imageImpOf(this)->setClipInverted(inverted);
}

bool KtDbRasterImage::isClipInverted() const
{
    return imageImpOf(this)->isClipInverted();
}

KtGiSentScanLines *KtDbRasterImage::getScanLines(const KtGiRequestScanLines &request) const
{
    return imageImpOf(this)->getScanLines(request);
}

bool KtDbRasterImage::freeScanLines(KtGiSentScanLines *sent) const
{
    return imageImpOf(this)->freeScanLines(sent);
}

Tavo::ErrorStatus KtDbRasterImage::getClassID(GUID *classId) const
{
    // A null pointer is accepted: nothing is written and the result is still eOk.
    if (classId)
        *classId = kRasterImageClassId;
    return Tavo::eOk;
}

bool KtDbRasterImage::castShadows() const
{
    return false;
}

bool KtDbRasterImage::receiveShadows() const
{
    return false;
}

// The request is accepted and ignored, so castShadows goes on answering false. Callers that set
// shadows on a mixed selection get no error from an image.
Tavo::ErrorStatus KtDbRasterImage::setCastShadows(bool)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRasterImage::setReceiveShadows(bool)
{
    return Tavo::eOk;
}

// The two integer arrays are left as the caller passed them; positions alone are appended.
Tavo::ErrorStatus KtDbRasterImage::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                                 KtArray<int> &) const
{
    return imageImpOf(this)->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbRasterImage::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                                  const KtGePoint3d &, const KtGePoint3d &,
                                                  const KtGeMatrix3d &,
                                                  KtArray<KtGePoint3d> &snapPoints) const
{
    return imageImpOf(this)->getOsnapPoints(osnapMode, snapPoints);
}

Tavo::ErrorStatus KtDbRasterImage::transformBy(const KtGeMatrix3d &xform)
{
    return imageImpOf(this)->transformBy(xform);
}

// ---- Free functions -------------------------------------------------------------------------

void clipBoundaryFromRectangle(KtArray<KtGePoint2d> &points, const KtGePoint2d &a,
                               const KtGePoint2d &b)
{
    // Accepts any two opposite corners in either order. Five points are appended, the last
    // repeating the first, which is the closed form that setClipBoundary demands for kRect.
    // Corners (9, 1) and (2, 6) give (2,1), (2,6), (9,6), (9,1), (2,1). Nothing is cleared, so a
    // caller replacing a boundary must empty the array first. Corners two places apart are
    // diagonal, which rectangleClipMove relies on.
    const double minX = std::min(a.x, b.x);
    const double maxX = std::max(a.x, b.x);
    const double minY = std::min(a.y, b.y);
    const double maxY = std::max(a.y, b.y);
    points.append(KtGePoint2d(minX, minY));
    points.append(KtGePoint2d(minX, maxY));
    points.append(KtGePoint2d(maxX, maxY));
    points.append(KtGePoint2d(maxX, minY));
    points.append(KtGePoint2d(minX, minY));
}

// Builds a frame with unit axes, so distances along u and v stay in model units;
// getPixelToModelTransform, by contrast, has axes one pixel long. A zero u or v is replaced by the
// world X or Y axis, since it has no direction to normalise.
void getModel2World(const RasterImageImp &image, KtGeMatrix3d &xform)
{
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    image.getOrientation(origin, u, v);
    const KtGeVector3d x = u.isZeroLength() ? KtGeVector3d::kXAxis : u.normal();
    const KtGeVector3d y = v.isZeroLength() ? KtGeVector3d::kYAxis : v.normal();
    xform.setCoordSystem(origin, x, y, x.crossProduct(y));
}

// The foot of the perpendicular from p on the infinite line through a and b; it may lie outside
// the segment. With a = (0,0,0), b = (10,0,0) and p = (12,3,0) the result is (12,0,0).
void projectLine(const KtGePoint3d &p, const KtGePoint3d &a, const KtGePoint3d &b, KtGePoint3d &out)
{
    const KtGeVector3d ab = b - a;
    const double length = ab.length();
    // Coincident points give no direction and would lead to a division by zero, so a itself is the
    // answer.
    if (length <= 0.0) {
        out = a;
        return;
    }
    const KtGeVector3d unit = ab / length;
    out = a + unit * ((p - a).dotProduct(ab) / length);
}

// Reflects p through its foot on the line: p = (1,2,0) about the X axis has the foot (1,0,0) and
// gives (1,-2,0). If a and b coincide, the foot is a and p is reflected through that point.
void MirrorLine(const KtGePoint3d &p, const KtGePoint3d &a, const KtGePoint3d &b, KtGePoint3d &out)
{
    KtGePoint3d foot;
    projectLine(p, a, b, foot);
    out = KtGePoint3d(2.0 * foot.x - p.x, 2.0 * foot.y - p.y, 2.0 * foot.z - p.z);
}

// ---- The implementation ---------------------------------------------------------------------

RasterImageImp::RasterImageImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

RasterImageImp::~RasterImageImp() = default;

Tavo::ErrorStatus RasterImageImp::setImageDefId(KtDbObjectId id)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // A null id does not detach the present definition; the size and boundary below are still
    // refreshed.
    if (!id.isNull())
        m_imageDefId = id;
    // The size must be stored before the boundary is reset, because the reset reads m_imageSize.
    // If the definition does not open, imageSize returns the cached value and the size stays as it
    // was. Any earlier clip boundary is replaced here, while m_clipped keeps its value.
    m_imageSize = imageSize(false);
    return setClipBoundaryToWholeImage();
}

// Takes u and v as the full edges of the picture and stores them per pixel. An edge of (10,0,0)
// over 100 pixels becomes m_u = (0.1,0,0). False means that the size is below one pixel in a
// direction or that writing was refused; the placement is then unchanged.
bool RasterImageImp::setOrientation(const KtGePoint3d &origin, const KtGeVector3d &u,
                                    const KtGeVector3d &v)
{
    const KtGeVector2d size = imageSize(false);
    if (size.x < 1.0 || size.y < 1.0)
        return false;
    if (assertWriteEnabled(true, true) != Tavo::eOk)
        return false;
    m_origin = origin;
    m_u = u / size.x;
    m_v = v / size.y;
    return true;
}

// The inverse of setOrientation: per-pixel vectors times the current pixel size give the full
// edges. Because the vectors are per pixel, a definition with more pixels yields longer edges
// without any change to m_u or m_v.
void RasterImageImp::getOrientation(KtGePoint3d &origin, KtGeVector3d &u, KtGeVector3d &v) const
{
    const KtGeVector2d size = imageSize(false);
    origin = m_origin;
    u = m_u * size.x;
    v = m_v * size.y;
}

// With cached false the definition is asked on each call, but the answer is not stored; callers
// that want it kept assign m_imageSize themselves. A missing definition, or one with a zero width
// or height, falls back to the cached size.
KtGeVector2d RasterImageImp::imageSize(bool cached) const
{
    if (cached)
        return m_imageSize;
    KtDbRasterImageDef *def = imageOpenDef(m_imageDefId);
    if (!def)
        return m_imageSize;
    const KtGeVector2d size = def->size();
    (void)def->close();
    if (std::fabs(size.x) > 1e-10 && std::fabs(size.y) > 1e-10)
        return size;
    return m_imageSize;
}

// Returns the width and height in model units when there is no database, no user unit or no
// definition. Otherwise it returns the ratio of that size to the natural size, so the meaning of
// the result depends on the raster variables.
KtGeVector2d RasterImageImp::scale() const
{
    KtGeVector2d result((m_u * m_imageSize.x).length(), (m_v * m_imageSize.y).length());
    KtDbDatabase *db = database();
    if (!db)
        return result;
    int unit = 0;
    if (KtDbRasterVariables *vars = KtDbRasterVariables::openRasterVariables(KtDb::kForRead, db)) {
        unit = vars->userScale();
        (void)vars->close();
    }
    if (unit == 0)
        return result;
    KtDbRasterImageDef *def = imageOpenDef(m_imageDefId);
    if (!def)
        return result;
    const KtGeVector2d resolution = def->resolutionMMPerPixel();
    const KtGeVector2d pixels = def->size();
    (void)def->close();
    const double perUnit = imageMillimetresPerUnit(unit);
    // Natural size in user units: 0.254 mm per pixel, unit code 5 (25.4 mm) and 100 pixels give
    // 0.254 / 25.4 * 100 = 1. An image 2 units wide then has a scale of 2.
    const double naturalX = resolution.x / perUnit * pixels.x;
    const double naturalY = resolution.y / perUnit * pixels.y;
    // A definition without resolution or pixels gives a natural size of zero; that component keeps
    // the plain model length instead of being divided.
    if (naturalX != 0.0)
        result.x /= naturalX;
    if (naturalY != 0.0)
        result.y /= naturalY;
    return result;
}

// Uses the cached size, so m_imageSize has to be current before the call. Pixel centres lie on
// whole numbers, which puts the outer edges half a pixel further out: 100 by 50 pixels gives a
// rectangle from (-0.5,-0.5) to (99.5,49.5). m_clipped is not touched, and no write check is made
// here.
Tavo::ErrorStatus RasterImageImp::setClipBoundaryToWholeImage(KtGeVector2d &)
{
    m_clipBoundary.removeAll();
    clipBoundaryFromRectangle(m_clipBoundary, KtGePoint2d(-0.5, -0.5),
                              KtGePoint2d(m_imageSize.x - 0.5, m_imageSize.y - 0.5));
    m_clipBoundaryType = KtDbRasterImage::kRect;
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::setClipBoundaryToWholeImage()
{
    KtGeVector2d zero(0.0, 0.0);
    return setClipBoundaryToWholeImage(zero);
}

// All input is checked before the object is opened for writing, so a rejected boundary changes
// nothing. Points are in pixel coordinates and must be closed, the last equal to the first; a
// rectangle therefore has exactly five. Success also turns m_clipped on, which
// setClipBoundaryToWholeImage does not do.
Tavo::ErrorStatus RasterImageImp::setClipBoundary(KtDbRasterImage::ClipBoundaryType type,
                                                  const KtArray<KtGePoint2d> &points)
{
    const int count = points.length();
    if (count < 2)
        return Tavo::eInvalidInput;
    if (type == KtDbRasterImage::kRect && count != 5)
        return Tavo::eInvalidInput;
    if (!points[0].isEqualTo(points[count - 1]))
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_clipBoundaryType = static_cast<std::int16_t>(type);
    // The caller may hand back the array obtained from clipBoundary(), which is the member itself;
    // assigning it to itself is skipped.
    if (&points != &m_clipBoundary)
        m_clipBoundary = points;
    m_clipped = true;
    return Tavo::eOk;
}

KtDbRasterImage::ClipBoundaryType RasterImageImp::clipBoundaryType() const
{
    return static_cast<KtDbRasterImage::ClipBoundaryType>(m_clipBoundaryType);
}

// Leaves the boundary empty and the image unclipped. The clip move methods call it just before
// setClipBoundary, so they must save the type and any old corner they need beforehand.
bool RasterImageImp::RemoveClipBounds()
{
    m_clipBoundaryType = 0;
    m_clipBoundary.removeAll();
    m_clipped = false;
    return true;
}

void RasterImageImp::setDisplayOpt(KtDbRasterImage::ImageDisplayOpt option, bool on)
{
    // No status can be returned, so a refused write leaves the options as they were.
    if (assertWriteEnabled(true, true) != Tavo::eOk)
        return;
    if (on)
        m_displayOptions = static_cast<std::uint8_t>(m_displayOptions | option);
    else
        m_displayOptions = static_cast<std::uint8_t>(m_displayOptions & ~option);
}

bool RasterImageImp::isSetDisplayOpt(KtDbRasterImage::ImageDisplayOpt option) const
{
    return (m_displayOptions & option) != 0;
}

Tavo::ErrorStatus RasterImageImp::setBrightness(char value)
{
    // The unsigned conversion lets one test reject both ends: -1 becomes 255 and fails just as 101
    // does. Valid values are 0 to 100. setContrast and setFade work the same way.
    const auto byte = static_cast<std::uint8_t>(value);
    if (byte > 100)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_brightness = byte;
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::setContrast(char value)
{
    const auto byte = static_cast<std::uint8_t>(value);
    if (byte > 100)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_contrast = byte;
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::setFade(char value)
{
    const auto byte = static_cast<std::uint8_t>(value);
    if (byte > 100)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_fade = byte;
    return Tavo::eOk;
}

// A zero m_u or m_v gives a zero normal with eOk, so callers must test the length. The result has
// unit length when the two vectors are perpendicular.
Tavo::ErrorStatus RasterImageImp::getNormal(KtGeVector3d &normal) const
{
    const KtGeVector3d u = m_u.isZeroLength() ? m_u : m_u.normal();
    const KtGeVector3d v = m_v.isZeroLength() ? m_v : m_v.normal();
    normal = u.crossProduct(v);
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::getPixelToModelTransform(KtGeMatrix3d &xform) const
{
    // Works from the cached height, as pixelToModel does, so the two agree even when the
    // definition has changed size since.
    const double h = m_imageSize.y;
    KtGeVector3d normal = m_u.crossProduct(m_v);
    if (!normal.isZeroLength())
        normal.normalize();
    // Pixel (x, y) goes to origin + (x + 0.5)·u + (h − 0.5 − y)·v.
    const KtGePoint3d at = m_origin + m_u * 0.5 + m_v * (h - 0.5);
    // The y axis is -m_v because pixel rows count downwards while v points up. With h = 50, the
    // centre of row 0 lies 49.5 v above the origin and that of row 49 lies 0.5 v above it.
    xform.setCoordSystem(at, m_u, -m_v, normal);
    return Tavo::eOk;
}

KtGePoint3d RasterImageImp::pixelToModel(const KtGePoint2d &pixel) const
{
    return m_origin + m_u * (pixel.x + 0.5) + m_v * (m_imageSize.y - 0.5 - pixel.y);
}

// Appends a closed outline in model space. The clip boundary is used if it has at least two
// points, the image is clipped and the kClip option is on; otherwise the whole frame is returned.
void RasterImageImp::boundaryVertices(KtArray<KtGePoint3d> &vertices) const
{
    if (m_clipBoundary.length() >= 2 && m_clipped && (m_displayOptions & KtDbRasterImage::kClip)) {
        for (const KtGePoint2d &p : m_clipBoundary)
            vertices.append(pixelToModel(p));
        return;
    }
    const double w = m_imageSize.x;
    const double h = m_imageSize.y;
    // This order fixes the grip numbers: 0 is m_origin, 1 the end of u, 2 the far corner and 3 the
    // end of v. Corner 0 works out as the origin because -0.5 + 0.5 and (h - 0.5) - (h - 0.5) are
    // both zero. frameMove finds the opposite corner from this order.
    vertices.append(pixelToModel(KtGePoint2d(-0.5, h - 0.5)));
    vertices.append(pixelToModel(KtGePoint2d(w - 0.5, h - 0.5)));
    vertices.append(pixelToModel(KtGePoint2d(w - 0.5, -0.5)));
    vertices.append(pixelToModel(KtGePoint2d(-0.5, -0.5)));
    vertices.append(pixelToModel(KtGePoint2d(-0.5, h - 0.5)));
}

Tavo::ErrorStatus RasterImageImp::getVertices(KtArray<KtGePoint3d> &vertices) const
{
    if (KtDbRasterImageDef *def = imageOpenDef(m_imageDefId)) {
        // A definition reloaded at another size takes the image with it.
        if (def->isLoaded()) {
            const KtGeVector2d size = def->size();
            if (!size.isEqualTo(m_imageSize)) {
                // Although the method is const, it stores the new size and resets the boundary to
                // the whole picture, so a clip made for the old size is lost. An unloaded
                // definition does not trigger this.
                auto *self = const_cast<RasterImageImp *>(this);
                self->m_imageSize = size;
                (void)self->setClipBoundaryToWholeImage();
            }
        }
        (void)def->close();
    }
    boundaryVertices(vertices);
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    KtArray<KtGePoint3d> boundary;
    (void)getVertices(boundary);
    // The closing vertex repeats the first and would give two grips at one place, so it is left
    // out. Grip i is therefore boundary vertex i.
    for (int i = 0; i + 1 < boundary.length(); ++i)
        gripPoints.append(boundary[i]);
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::getOsnapPoints(KtDb::OsnapMode mode,
                                                 KtArray<KtGePoint3d> &snapPoints) const
{
    // Mode 1 gives the corners, mode 2 the edge midpoints and mode 7 the origin. An unsupported
    // mode adds no points and still returns eOk.
    switch (static_cast<int>(mode)) {
    case 1:
        return getGripPoints(snapPoints);
    case 2: {
        KtArray<KtGePoint3d> grips;
        (void)getGripPoints(grips);
        for (int i = 0; i < grips.length(); ++i) {
            const KtGePoint3d &a = grips[i];
            // The grips lack the closing vertex, so the modulo joins the last grip to the first:
            // four grips give four midpoints.
            const KtGePoint3d &b = grips[(i + 1) % grips.length()];
            snapPoints.append(KtGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2));
        }
        return Tavo::eOk;
    }
    case 3:
        snapPoints.append(pixelToModel(KtGePoint2d(m_imageSize.x / 2, m_imageSize.y / 2)));
        return Tavo::eOk;
    case 7:
        snapPoints.append(m_origin);
        return Tavo::eOk;
    default:
        return Tavo::eOk;
    }
}

Tavo::ErrorStatus RasterImageImp::moveGripPointsAt(const KtArray<int> &indices,
                                                   const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    KtGeVector3d normal;
    (void)getNormal(normal);
    KtGeVector3d moved = offset;
    // Removes the part of the move that leaves the image plane. With the normal (0,0,1), an offset
    // of (3,4,5) becomes (3,4,0).
    if (!normal.isZeroLength())
        moved = offset - normal * offset.dotProduct(normal);
    // The boundary as the grips showed it: a definition reloaded at another size resets it.
    KtArray<KtGePoint3d> boundary;
    (void)getVertices(boundary);
    if ((m_displayOptions & KtDbRasterImage::kClip) && m_clipped) {
        if (m_clipBoundaryType != KtDbRasterImage::kRect) {
            polygonClipMove(indices, moved);
        } else {
            // A rectangle can follow one corner at a time, so of several selected grips the
            // highest index is taken.
            int index = indices[0];
            for (int i : indices)
                index = std::max(index, i);
            rectangleClipMove(index, moved);
        }
        return Tavo::eOk;
    }
    // Several grips on an unclipped frame reduce to one corner: the lowest of 1 to 3, and 0, the
    // origin, if none of those is selected. Thus {0, 3, 2} moves corner 2. If no index is usable,
    // corner stays -1 and nothing moves.
    int corner = -1;
    if (indices.length() == 1) {
        corner = indices[0] >= 0 && indices[0] <= 3 ? indices[0] : -1;
    } else {
        for (int i : indices) {
            if (i >= 1 && i <= 3 && (corner < 1 || i < corner))
                corner = i;
        }
        if (corner < 0 && std::find(indices.begin(), indices.end(), 0) != indices.end())
            corner = 0;
    }
    if (corner >= 0)
        frameMove(corner, moved);
    return Tavo::eOk;
}

// Rescales the picture evenly about the corner opposite the dragged one, which stays in place.
// Expects a corner from 0 to 3 and an outline that is the unclipped frame, as moveGripPointsAt
// arranges.
void RasterImageImp::frameMove(int corner, const KtGeVector3d &offset)
{
    KtGeMatrix3d toWorld;
    getModel2World(*this, toWorld);
    const KtGeMatrix3d toImage = toWorld.inverse();
    KtArray<KtGePoint3d> frame;
    boundaryVertices(frame);
    KtGePoint3d a = frame[(corner + 2) % 4];
    KtGePoint3d b = frame[corner];
    KtGePoint3d p = b + offset;
    // The comparison is made in the image's own axes, so x and y are measured along u and v even
    // for a rotated picture.
    a.transformBy(toImage);
    b.transformBy(toImage);
    p.transformBy(toImage);
    // The corner never passes to the other side of the fixed one: no mirroring.
    const double tol = 1e-10;
    // A corner dragged past the fixed one is reflected back: with a.x = 0, b.x = 10 and p.x = -3,
    // p.x becomes 3.
    if ((p.x - a.x) * (b.x - a.x) < 0.0 && std::fabs(p.x - a.x) > tol)
        p.x = 2.0 * a.x - p.x;
    if ((p.y - a.y) * (b.y - a.y) < 0.0 && std::fabs(p.y - a.y) > tol)
        p.y = 2.0 * a.y - p.y;
    // A corner dropped on the fixed one would shrink the picture to nothing, so the move is
    // ignored. The next test likewise prevents a division by a zero width or height.
    if (std::fabs(p.x - a.x) <= tol && std::fabs(p.y - a.y) <= tol)
        return;
    const double width = std::fabs(b.x - a.x);
    const double height = std::fabs(b.y - a.y);
    if (width <= tol || height <= tol)
        return;
    // The larger ratio drives both directions and so keeps the proportions. Dragging corner 2 of a
    // 10 by 5 picture to (20,7) gives max(2, 1.4) = 2, hence 20 by 10.
    const double factor = std::max(std::fabs(p.x - a.x) / width, std::fabs(p.y - a.y) / height);
    KtGePoint3d fixed = frame[(corner + 2) % 4];
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    getOrientation(origin, u, v);
    // The origin is scaled about the fixed corner as well. In the 10 by 5 case with corner 0
    // dragged and a factor of 2, the fixed corner is (10,5) and the origin goes from (0,0) to
    // (-10,-5).
    const KtGePoint3d newOrigin = fixed + (origin - fixed) * factor;
    (void)setOrientation(newOrigin, u * factor, v * factor);
}

// Rebuilds the clip rectangle from the dragged corner and its diagonal opposite. The vertex number
// indexes m_clipBoundary directly.
void RasterImageImp::rectangleClipMove(int vertex, const KtGeVector3d &offset)
{
    if (!m_imageDefId.isValid() || vertex < 0 || vertex > 3 || m_clipBoundary.length() < 5)
        return;
    KtGeMatrix3d toModel;
    (void)getPixelToModelTransform(toModel);
    // The offset is in model space and the boundary in pixels, so the corner goes to model space,
    // is moved, and comes back through the inverse transform.
    KtGePoint3d moved = pixelToModel(m_clipBoundary[vertex]) + offset;
    moved.transformBy(toModel.inverse());
    KtGePoint2d point(moved.x, moved.y);
    for (int i = 0; i < 4; ++i) {
        if (point.isEqualTo(m_clipBoundary[i]))
            return;
    }
    const KtGeVector2d size = imageSize(false);
    // Keeps the corner inside the picture; for 100 pixels, x stays between -0.5 and 99.5.
    point.x = std::clamp(point.x, -0.5, size.x - 0.5);
    point.y = std::clamp(point.y, -0.5, size.y - 0.5);
    // Copied by value because RemoveClipBounds empties the array. The test after it refuses a
    // rectangle without width or height, leaving the old boundary intact.
    const KtGePoint2d opposite = m_clipBoundary[(vertex + 2) % 4];
    if (std::fabs(point.x - opposite.x) <= 1e-10 || std::fabs(point.y - opposite.y) <= 1e-10)
        return;
    KtArray<KtGePoint2d> rectangle(0, 8);
    // The corners are sorted again, so after a drag across the opposite corner the moved point may
    // have a different grip number.
    clipBoundaryFromRectangle(rectangle, point, opposite);
    (void)RemoveClipBounds();
    (void)setClipBoundary(KtDbRasterImage::kRect, rectangle);
}

void RasterImageImp::polygonClipMove(const KtArray<int> &indices, const KtGeVector3d &offset)
{
    if (!m_imageDefId.isValid() || m_clipBoundary.length() < 2)
        return;
    KtArray<KtGePoint3d> boundary;
    boundaryVertices(boundary);
    for (int i : indices) {
        if (i >= 0 && i < boundary.length())
            boundary[i] += offset;
    }
    // Closes the outline again after the move. If vertex 0 was dragged, the last point must follow
    // it, or setClipBoundary would reject the polygon after the old one had been removed.
    boundary[boundary.length() - 1] = boundary[0];
    KtGeMatrix3d toModel;
    (void)getPixelToModelTransform(toModel);
    const KtGeMatrix3d toPixel = toModel.inverse();
    const KtGeVector2d size = imageSize(false);
    KtArray<KtGePoint2d> points(0, 8);
    for (KtGePoint3d p : boundary) {
        p.transformBy(toPixel);
        points.append(KtGePoint2d(std::clamp(p.x, -0.5, size.x - 0.5),
                                  std::clamp(p.y, -0.5, size.y - 0.5)));
    }
    // Clamping can press the whole polygon into one point; such a result is dropped and the old
    // boundary stays. The closing point is left out of the comparison since it equals the first
    // anyway.
    bool allSame = true;
    for (int i = 1; allSame && i + 1 < points.length(); ++i)
        allSame = points[i].isEqualTo(points[0]);
    if (allSame)
        return;
    // Read before RemoveClipBounds, which resets the stored type to 0.
    const auto type = static_cast<KtDbRasterImage::ClipBoundaryType>(m_clipBoundaryType);
    (void)RemoveClipBounds();
    (void)setClipBoundary(type, points);
}

Tavo::ErrorStatus RasterImageImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kRasterImageClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::setCastShadows(bool)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::setReceiveShadows(bool)
{
    return Tavo::eOk;
}

// The base class closes first, and its failure stops the rest. A new image then gets its link to
// the definition, and an image without a usable boundary gets the whole picture.
Tavo::ErrorStatus RasterImageImp::subClose()
{
    const Tavo::ErrorStatus es = KtDbEntityImp::subClose();
    if (es != Tavo::eOk)
        return es;
    KtDbDatabase *db = database();
    KtDbImpDatabase *dbImp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    const bool loading = dbImp && dbImp->isDatabaseLoading();
    // The reactor is made for a new, writable image in a database that is not being loaded. While
    // a database is loading, nothing is added to it here.
    if (isNewObject() && db && !loading && isWriteEnabled()) {
        if (KtDbRasterImageDef *def = imageOpenDef(m_imageDefId, KtDb::kForWrite)) {
            if (m_reactorId.isNull()) {
                auto *reactor = new KtDbRasterImageDefReactor;
                KtDbObjectId added;
                const Tavo::ErrorStatus add = db->addKtDbObject(added, reactor);
                if (add != Tavo::eOk) {
                    (void)def->close();
                    // The database did not take the reactor, so it is still owned here and must be
                    // deleted; the definition is closed before leaving as well.
                    delete reactor;
                    return add;
                }
                (void)reactor->setOwnerId(objectId());
                m_reactorId = added;
                (void)reactor->close();
            }
            // An image that already had a reactor id comes here too; the test avoids registering
            // the same reactor twice.
            if (!def->hasPersistentReactor(m_reactorId))
                def->addPersistentReactor(m_reactorId);
            (void)def->close();
        }
    }
    if (m_clipBoundary.length() <= 1)
        (void)setClipBoundaryToWholeImage();
    // The converted boundary is discarded after a change to an image with an inverted clip, but
    // kept while the database is loading.
    if (m_clipInverted && isModified() && !loading)
        m_convertedBoundary.removeAll();
    return Tavo::eOk;
}

void RasterImageImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    list_printfPoint3d(m_origin, 11411);
    list_printfInt(m_brightness, 11412);
    list_printfInt(m_contrast, 11413);
    list_printfInt(m_fade, 11414);
    // Each flag chooses between two ids for its value, followed by the id of its line. The kClip
    // option and m_clipped are listed separately because an image can have a clip boundary whose
    // display is switched off.
    list_printfStr((m_displayOptions & KtDbRasterImage::kShow) ? 11421u : 11422u, 11415);
    list_printfStr((m_displayOptions & KtDbRasterImage::kShowUnAligned) ? 11421u : 11422u, 11416);
    list_printfStr((m_displayOptions & KtDbRasterImage::kTransparent) ? 11423u : 11424u, 11417);
    list_printfStr((m_displayOptions & KtDbRasterImage::kClip) ? 11423u : 11424u, 11418);
    list_printfStr(m_clipped ? 11423u : 11424u, 11419);
    list_printfStr(m_clipBoundaryType == KtDbRasterImage::kRect ? 11425u : 11426u, 11420);
}
