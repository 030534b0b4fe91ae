// Dimensions moved, rotated, scaled and mirrored; their snap points and LIST lines; the jog
// symbol and extension arc data that follow them in extended data, and the inspection data kept
// there in the same pairs of marker and value.

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbBreakData.h"
#include "KtDbBreakPointRef.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimension.h"
#include "KtDbDimensionImp.h"
#include "KtDbFilesUtil.h"
#include "KtDbListOutput.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeScale3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kDimPlaneTwoPi = 6.283185307179586;
constexpr double kDimPlaneTiny = 1e-10;

constexpr const wchar_t *kXfJogApp = L"ACAD_DSTYLE_DIMJAG_POSITION";
constexpr const wchar_t *kXfRadialArcApp = L"ACAD_DSTYLE_DIMRADIAL_EXTENSION";
constexpr const wchar_t *kXfAngularArcApp = L"ACAD_DSTYLE_DIMANGULAR_EXTENSION";
constexpr const wchar_t *kXfBreakDataKey = L"ACAD_BREAKDATA";

// The markers of the extended data items.
constexpr int kXfFlagMarker = 387;
constexpr int kXfStartOrHeightMarker = 388;
constexpr int kXfJogPositionMarker = 389;
constexpr int kXfEndAngleMarker = 390;

// Jog flag bits.
constexpr int kXfJogShown = 1;
constexpr int kXfJogUserPlaced = 2;

constexpr double kXfScaleSnapTol = 1e-6;
constexpr double kXfRotationTol = 1e-10;
constexpr double kXfPi = 3.14159265358979323846;

/// The extended data of one application, released at the end of the scope.
struct DimXDataChain
{
    resbuf *head = nullptr;

    DimXDataChain(const KtDbObject *object, const wchar_t *app) : head(object->xData(app)) {}

    ~DimXDataChain() { (void)ktutRelRb(head); }

    DimXDataChain(const DimXDataChain &) = delete;
    DimXDataChain &operator=(const DimXDataChain &) = delete;
};

/// The value item behind marker, walking the items after the application item in pairs of a
/// marker item and a value item; null without one. markerOut gets the marker item when found.
resbuf *dimXDataValue(resbuf *head, int marker, resbuf **markerOut = nullptr)
{
    if (markerOut)
        *markerOut = nullptr;
    if (!head)
        return nullptr;
    for (resbuf *item = head->rbnext; item; item = item->rbnext ? item->rbnext->rbnext : nullptr) {
        if (item->restype == 1070 && item->resval.rint == marker) {
            if (markerOut)
                *markerOut = item;
            return item->rbnext;
        }
    }
    return nullptr;
}

int dimXDataInt(const KtDbObject *object, const wchar_t *app, int marker, int fallback)
{
    const DimXDataChain chain(object, app);
    const resbuf *value = dimXDataValue(chain.head, marker);
    return value ? value->resval.rint : fallback;
}

double dimXDataReal(const KtDbObject *object, const wchar_t *app, int marker, double fallback)
{
    const DimXDataChain chain(object, app);
    const resbuf *value = dimXDataValue(chain.head, marker);
    return value ? value->resval.rreal : fallback;
}

/// The chain of app on object, or a new one of just the application item after registering the
/// application in the object's own database (the working database for an object without one).
resbuf *dimXDataForWrite(KtDbObject *object, const wchar_t *app)
{
    if (resbuf *head = object->xData(app))
        return head;
    (void)addRecToRegAppTable(app, object->database());
    return ktutBuildList(1001, app, 0);
}

/// Turns item into a value item of code; an item holding a text or bytes gives them up first.
void dimXDataRetype(resbuf *item, int code)
{
    (void)ktutRelRbItemContent(*item);
    item->restype = static_cast<short>(code);
}

/// The value item of marker in head, changed in place or appended (with the marker when it is
/// missing) as code.
resbuf *dimXDataSlot(resbuf *head, int marker, int code)
{
    resbuf *markerItem = nullptr;
    if (resbuf *value = dimXDataValue(head, marker, &markerItem)) {
        dimXDataRetype(value, code);
        return value;
    }
    resbuf *last = ktutLastResBuf(head);
    if (!markerItem) {
        resbuf *newMarker = ktutNewRb(1070);
        if (!newMarker)
            return nullptr;
        newMarker->resval.rint = static_cast<short>(marker);
        last->rbnext = newMarker;
        last = newMarker;
    }
    resbuf *value = ktutNewRb(code);
    if (!value)
        return nullptr;
    last->rbnext = value;
    return value;
}

/// Stores point as the 1010 value item of marker in head.
void dimXDataSetPoint(resbuf *head, int marker, const KtGePoint3d &point)
{
    if (resbuf *slot = dimXDataSlot(head, marker, 1010)) {
        slot->resval.rpoint[0] = point.x;
        slot->resval.rpoint[1] = point.y;
        slot->resval.rpoint[2] = point.z;
    }
}

Tavo::ErrorStatus dimXDataSetBack(KtDbObject *object, resbuf *head)
{
    const Tavo::ErrorStatus es = object->setXData(head);
    (void)ktutRelRb(head);
    return es;
}

/// A scale, exactly 1 when it is that within the snapping tolerance.
double dimSnappedScale(double length)
{
    return std::fabs(length - 1.0) <= kXfScaleSnapTol ? 1.0 : length;
}

} // namespace

// ---- The public forwarders ------------------------------------------------------------------

void KtDbDimension::list() const
{
    assertReadEnabled();
    KtDbDimensionImp::of(this)->list();
}

Tavo::ErrorStatus KtDbDimension::transformBy(const KtGeMatrix3d &xform)
{
    return KtDbDimensionImp::of(this)->transformBy(xform);
}

Tavo::ErrorStatus
KtDbDimension::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                              const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                              const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    KtArray<int> geomIds;
    return KtDbDimensionImp::of(this)->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint,
                                                      lastPoint, viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus KtDbDimension::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                               KtArray<int> &osnapModes,
                                               KtArray<int> &geomIds) const
{
    assertReadEnabled();
    return KtDbDimensionImp::of(this)->getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDbDimension::getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                               int gripSize, const KtGeVector3d &curViewDir,
                                               int bitflags) const
{
    assertReadEnabled();
    return KtDbDimensionImp::of(this)->getGripPoints(grips, curViewUnitSize, gripSize, curViewDir,
                                                     bitflags);
}

Tavo::ErrorStatus KtDbDimension::moveGripPointsAt(const KtArray<int> &indices,
                                                  const KtGeVector3d &offset)
{
    return KtDbDimensionImp::of(this)->moveGripPointsAt(indices, offset);
}

// ---- Grips ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDimensionImp::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                                  KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDimensionImp::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                                  const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

// ---- Transforms -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDimensionImp::transformBy(const KtGeMatrix3d &xform)
{
    (void)assertWriteEnabled(true, true);
    return _transformBy(xform);
}

KtGePoint3d KtDbDimensionImp::planeFlat(const KtGePoint3d &point)
{
    return KtGePoint3d(point.x, point.y, 0.0);
}

KtGePoint3d KtDbDimensionImp::planeFlat(const KtGeMatrix3d &toPlane, const KtGePoint3d &world)
{
    KtGePoint3d p = toPlane * world;
    p.z = 0.0;
    return p;
}

KtGeVector3d KtDbDimensionImp::planeTurned(const KtGeVector3d &v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return KtGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, 0.0);
}

double KtDbDimensionImp::planeCcw(const KtGeVector3d &first, const KtGeVector3d &second)
{
    double angle = std::atan2(second.y, second.x) - std::atan2(first.y, first.x);
    if (angle < 0.0)
        angle += kDimPlaneTwoPi;
    return angle >= kDimPlaneTwoPi ? 0.0 : angle;
}

bool KtDbDimensionImp::planeCut(const KtGePoint3d &p, const KtGeVector3d &u, const KtGePoint3d &q,
                                const KtGeVector3d &w, KtGePoint3d &cut)
{
    const double det = u.x * w.y - u.y * w.x;
    const double scale = std::sqrt((u.x * u.x + u.y * u.y) * (w.x * w.x + w.y * w.y));
    if (scale <= 0.0 || std::fabs(det) <= kDimPlaneTiny * scale)
        return false;
    const double t = ((q.x - p.x) * w.y - (q.y - p.y) * w.x) / det;
    cut.set(p.x + t * u.x, p.y + t * u.y, 0.0);
    return true;
}

Tavo::ErrorStatus KtDbDimensionImp::transformKindPoints(const KtGeMatrix3d &xform,
                                                        std::initializer_list<KtGePoint3d *> points)
{
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    (void)_startTransformBy(xform);
    const Tavo::ErrorStatus es = _transformBy(xform);
    if (es != Tavo::eOk)
        return es;
    for (KtGePoint3d *point : points)
        point->transformBy(xform);
    (void)_endTransformBy(xform);
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbDimensionImp::kindOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                  const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                  const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints,
                                  KtArray<int> &geomIds,
                                  std::initializer_list<KtGePoint3d> nodes) const
{
    if (osnapMode != KtDb::kOsModeNode)
        return KtDbDimensionImp::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                viewXform, snapPoints, geomIds);
    return appendKindGrips(snapPoints, nodes);
}

void KtDbDimensionImp::gripsInPlane(KtArray<KtGePoint3d> &grips, const KtArray<int> &indices,
                                    const KtGeMatrix3d &toPlane, const KtGeVector3d &offset)
{
    const KtGeVector3d d = toPlane * offset;
    for (int i = 0; i < grips.length(); ++i) {
        grips[i] = toPlane * grips[i];
        if (indices.contains(i))
            grips[i] += d;
    }
}

Tavo::ErrorStatus KtDbDimensionImp::appendKindGrips(KtArray<KtGePoint3d> &gripPoints,
                                                    std::initializer_list<KtGePoint3d> points)
{
    for (const KtGePoint3d &point : points)
        gripPoints.append(point);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::_startTransformBy(const KtGeMatrix3d &xform)
{
    if (!extArcOnRadial(this))
        return Tavo::eOk;
    try {
        const KtGeVector3d n = m_normal;
        const KtGeVector3d k = (xform * n).normal();
        const KtGeMatrix3d m =
                KtGeMatrix3d::worldToPlane(k) * xform * KtGeMatrix3d::planeToWorld(n);
        const auto turned = [&m](double angle) {
            const KtGeVector3d d = m * KtGeVector3d(std::cos(angle), std::sin(angle), 0.0);
            return std::atan2(d.y, d.x);
        };
        double start = turned(extArcStartAngle(this));
        double end = turned(extArcEndAngle(this));
        KtGePoint3d origin;
        KtGeVector3d x;
        KtGeVector3d y;
        KtGeVector3d z;
        xform.getCoordSystem(origin, x, y, z);
        // A mirror runs the arc the other way round: its ends change places.
        if (z.dotProduct(x.crossProduct(y)) < 0.0)
            std::swap(start, end);
        Tavo::ErrorStatus es = setExtArcStartAngle(this, start);
        if (es == Tavo::eOk)
            es = setExtArcEndAngle(this, end);
        return es;
    } catch (...) {
        return Tavo::eInvalidInput;
    }
}

Tavo::ErrorStatus KtDbDimensionImp::_transformBy(const KtGeMatrix3d &xform)
{
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    const KtGeVector3d n0 = m_normal;
    const double e0 = m_elevation;
    if (!m_dimBlockId.isNull()) {
        const Tavo::ErrorStatus es = _transformByBlkId(xform);
        if (es != Tavo::eOk)
            return es;
    } else {
        const KtGeVector3d n = xform * n0;
        if (!n.isZeroLength())
            m_normal = n.normal();
    }
    const KtGePoint3d text = xform
                             * (KtGeMatrix3d::planeToWorld(n0)
                                * KtGePoint3d(m_textMidPoint.x, m_textMidPoint.y, e0));
    if (!xform.isEqualTo(KtGeMatrix3d::kIdentity)) {
        const KtGeVector3d k = (xform * n0).normal();
        const KtGeMatrix3d m =
                KtGeMatrix3d::worldToPlane(k) * xform * KtGeMatrix3d::planeToWorld(n0);
        m_elevation = (m * KtGePoint3d(0.0, 0.0, e0)).z;
    }
    const KtGePoint3d planeText = KtGeMatrix3d::worldToPlane(m_normal) * text;
    m_textMidPoint.set(planeText.x, planeText.y);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::_transformByBlkId(const KtGeMatrix3d &xform)
{
    const KtGeVector3d n0 = m_normal;
    const double r0 = m_overallRotation;
    const double sx = m_blockScale.sx;
    const double sy = m_blockScale.sy;
    const double sz = m_blockScale.sz;
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(n0);
    const KtGePoint3d block =
            toWorld * KtGePoint3d(m_dimBlockPosition.x, m_dimBlockPosition.y, m_elevation);

    const KtGeVector3d xPlane = std::fabs(r0) > kXfRotationTol
                                        ? KtGeVector3d(sx * std::cos(r0), sx * std::sin(r0), 0.0)
                                        : KtGeVector3d(sx, 0.0, 0.0);
    const KtGeVector3d xAxis = xform * (toWorld * xPlane);
    const KtGeVector3d yAxis = xform * (toWorld * KtGeVector3d(0.0, sy, 0.0));
    const KtGeVector3d zAxis = xform * (toWorld * KtGeVector3d(0.0, 0.0, sz));
    // The y and z lengths keep the sign of a mirrored block's x scale.
    const double sign = sx < 0.0 ? -1.0 : 1.0;
    double newSx = dimSnappedScale(xAxis.length());
    const double newSy = dimSnappedScale(sign * yAxis.length());
    const double newSz = dimSnappedScale(sign * zAxis.length());

    const KtGePoint3d newBlock = xform * block;
    KtGeVector3d newNormal = xform * n0;
    newNormal = newNormal.isZeroLength() ? n0 : newNormal.normal();

    const KtGeVector3d xInPlane = KtGeMatrix3d::worldToPlane(n0) * xAxis;
    double rotation = 0.0;
    if (!xInPlane.isEqualTo(KtGeVector3d(std::fabs(xAxis.x), 0.0, 0.0)))
        rotation = normalizeAngle(std::atan2(xInPlane.y, xInPlane.x));
    const double det = xform.det();
    if (det != 0.0 && ((sx >= 0.0 && det < 0.0) || (sx < 0.0 && det > 0.0))) {
        rotation = normalizeAngle(rotation + kXfPi);
        newSx = -newSx;
    }

    m_normal = newNormal;
    const KtGePoint3d planeBlock = KtGeMatrix3d::worldToPlane(newNormal) * newBlock;
    m_dimBlockPosition.set(planeBlock.x, planeBlock.y);
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    m_overallRotation = rotation;
    m_blockScale.set(newSx, newSy, newSz);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::_endTransformBy(const KtGeMatrix3d &xform)
{
    if (jogSymbolUserDefPos(this)) {
        const Tavo::ErrorStatus es = setJogSymbolPosition(this, xform * jogSymbolPosition(this));
        if (es != Tavo::eOk)
            return es;
    }
    m_recomputeFlag = true;
    recordGraphicsModified(true);

    const KtDbObjectId dictionaryId = extensionDictionary();
    if (dictionaryId.isNull())
        return Tavo::eOk;
    KtDbDictionary *dictionary = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbObjectId breakDataId;
    const bool found = dictionary->getAt(kXfBreakDataKey, breakDataId) == Tavo::eOk;
    (void)dictionary->close();
    if (!found)
        return Tavo::eOk;
    // Opened for write: the moved points are a change of the break data that undo and the next
    // save must see.
    KtDbBreakData *breakData = nullptr;
    es = ktdbOpenObjectAs(breakDataId, breakData, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtArray<KtDbBreakPointRef *> refs;
    (void)breakData->getBreakPointRef(refs);
    for (KtDbBreakPointRef *ref : refs) {
        if (ref->lineIndex() == -1)
            continue;
        (void)ref->setBreakPoint(xform * ref->breakPoint());
        (void)ref->setBreakPoint2(xform * ref->breakPoint2());
    }
    (void)breakData->close();
    return Tavo::eOk;
}

// ---- Snapping and listing -------------------------------------------------------------------

Tavo::ErrorStatus
KtDbDimensionImp::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                 const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                 const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints,
                                 KtArray<int> &geomIds) const
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, m_dimBlockId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    const Tavo::ErrorStatus collected =
            block ? getOsnapPointsFromBTR(block, osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                          viewXform, snapPoints, geomIds)
                  : Tavo::eInvalidInput;
    (void)object->close();
    return collected;
}

Tavo::ErrorStatus KtDbDimensionImp::getOsnapPoints(KtDb::OsnapMode, const KtDbFullSubentPath &,
                                                   const KtGePoint3d &, const KtGePoint3d &,
                                                   const KtGeMatrix3d &, KtArray<KtGePoint3d> &,
                                                   KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

void KtDbDimensionImp::list() const
{
    KtDbEntityImp::list();
    KtString name;
    KtDbDimStyleTableRecord *style = nullptr;
    if (ktdbOpenObjectAs(dimStyleId(), style, KtDb::kForRead) == Tavo::eOk) {
        if (style->getName(name) != Tavo::eOk)
            name = KtString();
        (void)style->close();
    }
    list_printfStr(name.kwszPtr(), 11371);
}

// ---- The jog symbol -------------------------------------------------------------------------

bool KtDbDimensionImp::jogSymbolOn(const KtDbDimension *dimension)
{
    return dimension && (dimXDataInt(dimension, kXfJogApp, kXfFlagMarker, 0) & kXfJogShown) != 0;
}

Tavo::ErrorStatus KtDbDimensionImp::setJogSymbolOn(KtDbDimension *dimension, bool on,
                                                   const KtGePoint3d &defaultPosition)
{
    if (!dimension)
        return Tavo::eNullObjectPointer;
    dimension->assertWriteEnabled();
    resbuf *head = dimXDataForWrite(dimension, kXfJogApp);
    if (!head)
        return Tavo::eOutOfMemory;
    resbuf *flags = dimXDataValue(head, kXfFlagMarker);
    const int old = flags ? flags->resval.rint : 0;
    const int word = on ? (old | kXfJogShown) : (old & ~kXfJogShown);
    if (flags) {
        dimXDataRetype(flags, 1070);
        flags->resval.rint = static_cast<short>(word);
    } else if (resbuf *slot = dimXDataSlot(head, kXfFlagMarker, 1070)) {
        slot->resval.rint = static_cast<short>(on ? kXfJogShown : 0);
    }
    if (on && !dimXDataValue(head, kXfJogPositionMarker))
        dimXDataSetPoint(head, kXfJogPositionMarker, defaultPosition);
    return dimXDataSetBack(dimension, head);
}

KtGePoint3d KtDbDimensionImp::jogSymbolPosition(const KtDbDimensionImp *imp)
{
    const DimXDataChain chain(imp->facade(), kXfJogApp);
    const resbuf *value = dimXDataValue(chain.head, kXfJogPositionMarker);
    if (!value)
        return KtGePoint3d::kOrigin;
    return KtGePoint3d(value->resval.rpoint[0], value->resval.rpoint[1], value->resval.rpoint[2]);
}

Tavo::ErrorStatus KtDbDimensionImp::setJogSymbolPosition(KtDbDimensionImp *imp,
                                                         const KtGePoint3d &point)
{
    (void)imp->assertWriteEnabled(true, true);
    KtDbObject *object = imp->facade();
    resbuf *head = dimXDataForWrite(object, kXfJogApp);
    if (!head)
        return Tavo::eOutOfMemory;
    if (!dimXDataValue(head, kXfFlagMarker)) {
        if (resbuf *slot = dimXDataSlot(head, kXfFlagMarker, 1070))
            slot->resval.rint = static_cast<short>(kXfJogShown | kXfJogUserPlaced);
    }
    dimXDataSetPoint(head, kXfJogPositionMarker, point);
    return dimXDataSetBack(object, head);
}

bool KtDbDimensionImp::jogSymbolUserDefPos(const KtDbDimensionImp *imp)
{
    return (dimXDataInt(imp->facade(), kXfJogApp, kXfFlagMarker, 0) & kXfJogUserPlaced) != 0;
}

Tavo::ErrorStatus KtDbDimensionImp::setJogSymbolUserDefPos(KtDbDimensionImp *imp, bool on)
{
    KtDbObject *object = imp->facade();
    resbuf *head = object->xData(kXfJogApp);
    if (!head)
        return Tavo::eOk;
    resbuf *flags = dimXDataValue(head, kXfFlagMarker);
    if (!flags) {
        (void)ktutRelRb(head);
        return Tavo::eOk;
    }
    const int old = flags->resval.rint;
    dimXDataRetype(flags, 1070);
    flags->resval.rint =
            static_cast<short>(on ? (old | kXfJogUserPlaced) : (old & ~kXfJogUserPlaced));
    return dimXDataSetBack(object, head);
}

// ---- The extension arc ----------------------------------------------------------------------

bool KtDbDimensionImp::extArcOnRadial(const KtDbDimensionImp *imp)
{
    return dimXDataInt(imp->facade(), kXfRadialArcApp, kXfFlagMarker, 0) != 0;
}

double KtDbDimensionImp::extArcStartAngle(const KtDbDimensionImp *imp)
{
    return dimXDataReal(imp->facade(), kXfRadialArcApp, kXfStartOrHeightMarker, 0.0);
}

double KtDbDimensionImp::extArcEndAngle(const KtDbDimensionImp *imp)
{
    return dimXDataReal(imp->facade(), kXfRadialArcApp, kXfEndAngleMarker, 0.0);
}

namespace {

/// Shows the radial arc and stores angle behind marker.
Tavo::ErrorStatus dimSetRadialAngle(KtDbDimensionImp *imp, int marker, double angle)
{
    (void)imp->assertWriteEnabled(true, true);
    KtDbObject *object = imp->facade();
    resbuf *head = dimXDataForWrite(object, kXfRadialArcApp);
    if (!head)
        return Tavo::eOutOfMemory;
    if (resbuf *shown = dimXDataSlot(head, kXfFlagMarker, 1070))
        shown->resval.rint = 1;
    if (resbuf *value = dimXDataSlot(head, marker, 1040))
        value->resval.rreal = angle;
    return dimXDataSetBack(object, head);
}

} // namespace

Tavo::ErrorStatus KtDbDimensionImp::setExtArcStartAngle(KtDbDimensionImp *imp, double angle)
{
    return dimSetRadialAngle(imp, kXfStartOrHeightMarker, angle);
}

Tavo::ErrorStatus KtDbDimensionImp::setExtArcEndAngle(KtDbDimensionImp *imp, double angle)
{
    return dimSetRadialAngle(imp, kXfEndAngleMarker, angle);
}

bool KtDbDimensionImp::extArcOn(const KtDbDimensionImp *imp)
{
    return dimXDataInt(imp->facade(), kXfAngularArcApp, kXfFlagMarker, 0) != 0;
}

Tavo::ErrorStatus KtDbDimensionImp::setExtArcOn(KtDbDimensionImp *imp, bool on)
{
    (void)imp->assertWriteEnabled(true, true);
    KtDbObject *object = imp->facade();
    resbuf *head = dimXDataForWrite(object, kXfAngularArcApp);
    if (!head)
        return Tavo::eOutOfMemory;
    if (resbuf *shown = dimXDataSlot(head, kXfFlagMarker, 1070))
        shown->resval.rint = on ? 1 : 0;
    return dimXDataSetBack(object, head);
}

// ---- Inspection data ------------------------------------------------------------------------

namespace {

constexpr const wchar_t *kXfInspectApp = L"ACAD_DSTYLE_DIMINSPECT";
constexpr int kXfInspectOnMarker = 393;
constexpr int kXfInspectFrameMarker = 394;
constexpr int kXfInspectLabelMarker = 395;
constexpr int kXfInspectRateMarker = 396;

/// The 16-bit value behind marker; fallback without one or for a value of another type.
int dimInspectInt(const KtDbObject *object, int marker, int fallback)
{
    const DimXDataChain chain(object, kXfInspectApp);
    const resbuf *value = dimXDataValue(chain.head, marker);
    return value && value->restype == 1070 ? value->resval.rint : fallback;
}

/// The text behind marker copied into cache; empty without one.
const wchar_t *dimInspectText(const KtDbObject *object, int marker, KtString &cache)
{
    const DimXDataChain chain(object, kXfInspectApp);
    const resbuf *value = dimXDataValue(chain.head, marker);
    cache = value && value->restype == 1000 && value->resval.rstring ? value->resval.rstring : L"";
    return cache.kwszPtr();
}

/// Stores text (null: empty) as the 1000 value of marker.
Tavo::ErrorStatus dimInspectSetText(KtDbDimensionImp *imp, int marker, const wchar_t *text)
{
    (void)imp->assertWriteEnabled(true, true);
    KtDbObject *object = imp->facade();
    resbuf *head = dimXDataForWrite(object, kXfInspectApp);
    if (!head)
        return Tavo::eOutOfMemory;
    resbuf *slot = dimXDataSlot(head, marker, 1000);
    if (!slot) {
        (void)ktutRelRb(head);
        return Tavo::eOutOfMemory;
    }
    ktutBuildRbString(slot, text ? text : L"");
    return dimXDataSetBack(object, head);
}

} // namespace

bool KtDbDimensionImp::inspection() const
{
    assertReadEnabled();
    return dimInspectInt(facade(), kXfInspectOnMarker, 0) == 1;
}

Tavo::ErrorStatus KtDbDimensionImp::setInspection(bool on)
{
    (void)assertWriteEnabled(true, true);
    KtDbObject *object = facade();
    resbuf *head = dimXDataForWrite(object, kXfInspectApp);
    if (!head)
        return Tavo::eOutOfMemory;
    if (resbuf *value = dimXDataValue(head, kXfInspectOnMarker)) {
        dimXDataRetype(value, 1070);
        value->resval.rint = on ? 1 : 0;
    } else {
        // A frame switched on for the first time shows the plain frame.
        const bool framed = dimXDataValue(head, kXfInspectFrameMarker) != nullptr;
        if (resbuf *slot = dimXDataSlot(head, kXfInspectOnMarker, 1070))
            slot->resval.rint = on ? 1 : 0;
        if (on && !framed) {
            if (resbuf *slot = dimXDataSlot(head, kXfInspectFrameMarker, 1070))
                slot->resval.rint = 1;
        }
    }
    return dimXDataSetBack(object, head);
}

int KtDbDimensionImp::inspectionFrame() const
{
    assertReadEnabled();
    return dimInspectInt(facade(), kXfInspectFrameMarker, 0);
}

Tavo::ErrorStatus KtDbDimensionImp::setInspectionFrame(int frame)
{
    (void)assertWriteEnabled(true, true);
    KtDbObject *object = facade();
    resbuf *head = dimXDataForWrite(object, kXfInspectApp);
    if (!head)
        return Tavo::eOutOfMemory;
    if (resbuf *slot = dimXDataSlot(head, kXfInspectFrameMarker, 1070))
        slot->resval.rint = static_cast<short>(frame);
    (void)dimXDataSetBack(object, head);
    return Tavo::eOk;
}

const wchar_t *KtDbDimensionImp::inspectionLabel() const
{
    assertReadEnabled();
    return dimInspectText(facade(), kXfInspectLabelMarker, m_inspectionLabelCache);
}

Tavo::ErrorStatus KtDbDimensionImp::setInspectionLabel(const wchar_t *text)
{
    return dimInspectSetText(this, kXfInspectLabelMarker, text);
}

const wchar_t *KtDbDimensionImp::inspectionRate() const
{
    assertReadEnabled();
    return dimInspectText(facade(), kXfInspectRateMarker, m_inspectionRateCache);
}

Tavo::ErrorStatus KtDbDimensionImp::setInspectionRate(const wchar_t *text)
{
    return dimInspectSetText(this, kXfInspectRateMarker, text);
}
