// The multiline: facade, data, filing, audit and LIST.

#include "KtDbMline.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbFullSubentPath.h"
#include "KtDbFunctions.h"
#include "KtDbListOutput.h"
#include "KtDbMlineImp.h"
#include "KtDbMlineStyle.h"
#include "KtDbMlineStyleImp.h"
#include "KtDbSystemInternals.h"
#include "KtGePlane.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "PvDbDwgFilerHelper.h"
#include "TavoResBuf.h"

#include <cfloat>
#include <cstdint>

namespace {
// Factory given to the class registration below. The object comes from plain new, so whoever asks
// for it owns it.
KtRxObject *makeKtDbMline()
{
    return new KtDbMline;
}

// Handed out by KtDbMlineImp::getClassID. The value identifies the class to outside callers, so it
// has to stay as it is.
const GUID kMlineClassId = {
        0xD512149F, 0x5B35, 0x4CB4, {0xB9, 0x79, 0xAC, 0x9C, 0x67, 0xE3, 0x82, 0x94}};

/// Whether count more items, each taking at least perItem values, can follow in filer.
bool mlineCountFits(const KtDbDwgFiler *filer, long long count, long long perItem)
{
    // A negative count is refused before the multiplication. Otherwise its product would be below
    // whatever is left and the test would pass.
    if (count < 0)
        return false;
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // A negative valuesLeft sets no limit, so the count is accepted. Otherwise 3 items of 13
    // values need 39, and 38 left means refusal. The product is formed in long long: an int32
    // count times the largest vertex size, 9 + 2 * 255 = 519, cannot overflow it.
    return left < 0 || count * perItem <= left;
}

/// Reads a DWG parameter list: an int16 count, then that many doubles.
Tavo::ErrorStatus mlineReadParams(KtDbDwgFiler *filer, PvVector<double> &params)
{
    short count = 0;
    (void)filer->readInt16(&count);
    // A negative count is taken as an empty list and not as an error, so reading goes on with the
    // value right after the count.
    const int n = count < 0 ? 0 : count;
    // The check has to come before the reservation below, so that a damaged count fails here
    // instead of asking for memory the file cannot fill.
    if (!mlineCountFits(filer, n, 1))
        return Tavo::eDwgObjectImproperlyRead;
    params.setLogicalLength(0);
    params.setPhysicalLength(n);
    for (int i = 0; i < n; ++i) {
        double value = 0.0;
        (void)filer->readDouble(&value);
        params.push_back(value);
    }
    return Tavo::eOk;
}

// Counterpart of mlineReadParams: the count goes out first as an int16, then the doubles in list
// order. A change to one has to be made in the other, or the fields that follow are read out of
// step.
void mlineWriteParams(KtDbDwgFiler *filer, const PvVector<double> &params)
{
    (void)filer->writeInt16(static_cast<short>(params.length()));
    for (double value : params)
        (void)filer->writeDouble(value);
}

/// Reads the groups after a DXF count group: at most count groups of code, each one's real
/// value appended; the first group of another code is given back to the filer.
void mlineReadDxfParams(KtDbDxfFiler *filer, int count, short code, PvVector<double> &params)
{
    for (int i = 0; i < count; ++i) {
        resbuf rb{};
        // When the data ends early, the values gathered so far stay in params and the caller goes
        // on with a shorter list.
        if (filer->readResBuf(&rb) != Tavo::eOk)
            return;
        // The count is an upper limit, not a promise. If group 74 announces 3 values but two 41
        // groups and then a 75 follow, the 75 is pushed back so that the loop in dxfInFields still
        // sees it and fills the area parameters.
        if (rb.restype != code) {
            (void)filer->pushBackItem();
            return;
        }
        params.push_back(rb.resval.rreal);
    }
}

/// Room reserved for a count read from a DXF file: never more than a small bound, the list
/// grows as the groups come.
int mlineDxfReserve(int count)
{
    // For example -4 gives 0, 300 gives 300 and 5000 gives 1024.
    return count < 0 ? 0 : (count > 1024 ? 1024 : count);
}

} // namespace

// Ties the class to its parent, its DXF name MLINE and the factory above. The class name given
// here is also what dxfOutFields writes as subclass marker and dxfInFields looks for, through
// desc()->name().
KTRX_DEFINE_CLASS(KtDbMline, KtDbEntity, L"AcDbMline", L"AcDbEntity", 19, 0, 0, makeKtDbMline,
                  L"MLINE", L"VuzoduDED Classes")

const double KtMLSafeParamsArray::kDefault = 0.0;
// DBL_MAX stands for "not computed yet", a value no real offset would take. The constructor starts
// from it, and changes to style, justification or scale call invalidateZeroOffset so that an
// outdated offset is not used again.
const double KtDbMlineImp::kZeroOffsetUnset = DBL_MAX;

// ---- The facade -----------------------------------------------------------------------------

#define PV_MLINE_IMP                                                                               \
    static_cast<KtDbMlineImp *>(KtDbSystemInternals::getImpObject(const_cast<KtDbMline *>(this)))

// The base class gets a null internals pointer, and the data object is attached in the body. The
// forwarding methods below reach their data through this KtDbMlineImp.
KtDbMline::KtDbMline() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbMlineImp(this));
}

// Attaches no data object. The forwarding methods cast whatever getImpObject returns to
// KtDbMlineImp, so one has to be set before they are called.
KtDbMline::KtDbMline(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbMline::~KtDbMline() = default;

// Like the other setters here, this leaves notification, checks and cache handling to the data
// object. The macro casts const away so that const and non-const methods can share it.
Tavo::ErrorStatus KtDbMline::setStyle(const KtDbObjectId &styleId)
{
    return PV_MLINE_IMP->setStyle(styleId);
}

KtDbObjectId KtDbMline::style() const
{
    // The facade asserts read access for the simple getters. Methods such as vertexAt or getPlane
    // assert inside the data object instead, so their facade versions just forward.
    PV_MLINE_IMP->assertReadEnabled();
    return PV_MLINE_IMP->style();
}

Tavo::ErrorStatus KtDbMline::setJustification(char justification)
{
    return PV_MLINE_IMP->setJustification(justification);
}

char KtDbMline::justification() const
{
    PV_MLINE_IMP->assertReadEnabled();
    return PV_MLINE_IMP->justification();
}

Tavo::ErrorStatus KtDbMline::setScale(double scale)
{
    return PV_MLINE_IMP->setScale(scale);
}

double KtDbMline::scale() const
{
    PV_MLINE_IMP->assertReadEnabled();
    return PV_MLINE_IMP->scale();
}

Tavo::ErrorStatus KtDbMline::setNormal(const KtGeVector3d &normal)
{
    return PV_MLINE_IMP->setNormal(normal);
}

KtGeVector3d KtDbMline::normal() const
{
    PV_MLINE_IMP->assertReadEnabled();
    return PV_MLINE_IMP->normal();
}

Tavo::ErrorStatus KtDbMline::appendSeg(const KtGePoint3d &point)
{
    return PV_MLINE_IMP->appendSeg(point);
}

Tavo::ErrorStatus KtDbMline::removeLastSeg(KtGePoint3d &lastPoint)
{
    return PV_MLINE_IMP->removeLastSeg(lastPoint);
}

Tavo::ErrorStatus KtDbMline::moveVertexAt(int index, const KtGePoint3d &point)
{
    return PV_MLINE_IMP->moveVertexAt(index, point);
}

Tavo::ErrorStatus KtDbMline::setClosedMline(bool closed)
{
    return PV_MLINE_IMP->setClosedMline(closed);
}

bool KtDbMline::closedMline() const
{
    PV_MLINE_IMP->assertReadEnabled();
    return PV_MLINE_IMP->closedMline();
}

Tavo::ErrorStatus KtDbMline::setSupressStartCaps(bool on)
{
    return PV_MLINE_IMP->setSupressStartCaps(on);
}

bool KtDbMline::supressStartCaps() const
{
    PV_MLINE_IMP->assertReadEnabled();
    return PV_MLINE_IMP->supressStartCaps();
}

Tavo::ErrorStatus KtDbMline::setSupressEndCaps(bool on)
{
    return PV_MLINE_IMP->setSupressEndCaps(on);
}

bool KtDbMline::supressEndCaps() const
{
    PV_MLINE_IMP->assertReadEnabled();
    return PV_MLINE_IMP->supressEndCaps();
}

int KtDbMline::numVertices() const
{
    PV_MLINE_IMP->assertReadEnabled();
    return PV_MLINE_IMP->numVertices();
}

KtGePoint3d KtDbMline::vertexAt(int index) const
{
    return PV_MLINE_IMP->vertexAt(index);
}

KtGeVector3d KtDbMline::axisAt(int index) const
{
    return PV_MLINE_IMP->axisAt(index);
}

KtGeVector3d KtDbMline::miterAt(int index) const
{
    return PV_MLINE_IMP->miterAt(index);
}

// On success params holds a pointer into the mline itself, not a copy. The caller must not delete
// it or keep it past a change to the vertices.
Tavo::ErrorStatus KtDbMline::getParametersAt(int index,
                                             KtArray<PvVector<KtMLSegment> *> &params) const
{
    return PV_MLINE_IMP->getParametersAt(index, params);
}

Tavo::ErrorStatus KtDbMline::setParametersAt(int index, const KtArray<KtMLSegment *> &params)
{
    return PV_MLINE_IMP->setParametersAt(index, params);
}

Tavo::ErrorStatus KtDbMline::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    PV_MLINE_IMP->getPlane(plane);
    // The plane is built from the base point and the normal, so the answer is planar whatever the
    // vertices are, even with none.
    planarity = KtDb::kPlanar;
    return Tavo::eOk;
}

int KtDbMline::element(const KtGePoint3d &point) const
{
    return PV_MLINE_IMP->element(point);
}

Tavo::ErrorStatus KtDbMline::getClosestPointTo(const KtGePoint3d &point, KtGePoint3d &closest,
                                               bool extend) const
{
    return PV_MLINE_IMP->getClosestPointTo(point, closest, extend);
}

Tavo::ErrorStatus KtDbMline::getClosestPointTo(const KtGePoint3d &point,
                                               const KtGeVector3d &direction, KtGePoint3d &closest,
                                               bool extend) const
{
    return PV_MLINE_IMP->getClosestPointTo(point, direction, closest, extend);
}

Tavo::ErrorStatus KtDbMline::getClassID(GUID *classId) const
{
    return PV_MLINE_IMP->getClassID(classId);
}

bool KtDbMline::worldDraw(KtGiWorldDraw *worldDraw)
{
    return PV_MLINE_IMP->worldDraw(worldDraw);
}

Tavo::ErrorStatus KtDbMline::getGeomExtents(KtDbExtents &extents) const
{
    return PV_MLINE_IMP->getGeomExtents(extents);
}

// The pick point, the view transform and the insert stack are unnamed because they play no part:
// the marker and the subentity type alone select the paths.
Tavo::ErrorStatus KtDbMline::getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                                      const KtGePoint3d &, const KtGeMatrix3d &,
                                                      int &numPaths,
                                                      KtDbFullSubentPath *&subentPaths, int,
                                                      KtDbObjectId *) const
{
    return PV_MLINE_IMP->getSubentPathsAtGsMarker(type, gsMark, numPaths, subentPaths);
}

Tavo::ErrorStatus KtDbMline::getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                      KtArray<std::intptr_t> &gsMarkers) const
{
    return PV_MLINE_IMP->getGsMarkersAtSubentPath(path, gsMarkers);
}

// Gives null for whatever path is passed, so callers have to be ready for no entity.
KtDbEntity *KtDbMline::subentPtr(const KtDbFullSubentPath &) const
{
    return nullptr;
}

Tavo::ErrorStatus
KtDbMline::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                          const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                          const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const
{
    return PV_MLINE_IMP->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                        snapPoints);
}

// The arrays for snap modes and geometry ids are left untouched; just the grip points are filled.
// The indices later passed to moveGripPointsAt refer to that list.
Tavo::ErrorStatus KtDbMline::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                           KtArray<int> &) const
{
    return PV_MLINE_IMP->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbMline::moveGripPointsAt(const KtArray<int> &indices,
                                              const KtGeVector3d &offset)
{
    return PV_MLINE_IMP->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbMline::transformBy(const KtGeMatrix3d &xform)
{
    return PV_MLINE_IMP->transformBy(xform);
}

void KtDbMline::list() const
{
    PV_MLINE_IMP->list();
}

#undef PV_MLINE_IMP

// ---- The data -------------------------------------------------------------------------------

KtDbMlineImp::KtDbMlineImp(KtDbObject *facade)
    : KtDbEntityImp(facade), m_zeroOffset(kZeroOffsetUnset)
{}

KtDbMlineImp::~KtDbMlineImp() = default;

// Opens the style for read and returns its data object. On success the caller must close opened,
// and the returned pointer must not be used after that. On failure both the result and opened are
// null, so there is nothing to close.
KtDbMlineStyleImp *KtDbMlineImp::openStyle(KtDbObject *&opened, Tavo::ErrorStatus *status) const
{
    opened = nullptr;
    const Tavo::ErrorStatus es =
            ktdbOpenKtDbObject(opened, m_style, KtDb::kForRead, KtDbMlineStyle::desc());
    if (status)
        *status = es;
    if (es != Tavo::eOk || !opened) {
        opened = nullptr;
        // An open that reports eOk but yields no object would look like success to a caller that
        // reads just the status, so it is turned into eNullObjectPointer.
        if (status && *status == Tavo::eOk)
            *status = Tavo::eNullObjectPointer;
        return nullptr;
    }
    return static_cast<KtDbMlineStyleImp *>(KtDbSystemInternals::getImpObject(opened));
}

// The id is kept even when the style cannot be opened, and eOk is returned. In that case
// m_numElements keeps its former value; setStyleProperties() is the variant that reports the open
// error.
Tavo::ErrorStatus KtDbMlineImp::setStyle(KtDbObjectId id)
{
    m_style = id;
    KtDbObject *opened = nullptr;
    if (const KtDbMlineStyleImp *style = openStyle(opened)) {
        setStyleProperties(style);
        (void)opened->close();
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::setStyleProperties()
{
    KtDbObject *opened = nullptr;
    Tavo::ErrorStatus es = Tavo::eOk;
    const KtDbMlineStyleImp *style = openStyle(opened, &es);
    if (!style)
        return es;
    setStyleProperties(style);
    (void)opened->close();
    return Tavo::eOk;
}

void KtDbMlineImp::setStyleProperties(const KtDbMlineStyleImp *style)
{
    if (!style)
        return;
    // The element count is copied from the style because filing depends on it: dwgOutFields writes
    // this many segment records per vertex. audit compares the copy with the style again.
    m_numElements = static_cast<std::uint8_t>(style->m_elements.size());
    invalidateZeroOffset();
}

Tavo::ErrorStatus KtDbMlineImp::setJustification(char justification)
{
    (void)assertWriteEnabled(true, true);
    // The value is stored without a range check. A 7 would be kept here and found by audit, which
    // accepts 0 to 2 and resets anything else to 0.
    m_justification = static_cast<std::uint8_t>(justification);
    invalidateZeroOffset();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::setScale(double scale)
{
    m_scale = scale;
    // The scale is stored as given, zero and negative values included. The cached offset was
    // derived with the former scale and has to go.
    invalidateZeroOffset();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::setNormal(const KtGeVector3d &normal)
{
    (void)assertWriteEnabled(true, true);
    const double tol = KtGeContext::gTol.pointTol();
    // Squared lengths are compared, which avoids a square root. A vector shorter than the point
    // tolerance has no usable direction: the normal becomes the Z axis and eAmbiguousInput is
    // returned, so the object has changed although the call reports an error.
    if (normal.lengthSqrd() < tol * tol) {
        m_normal = KtGeVector3d::kZAxis;
        return Tavo::eAmbiguousInput;
    }
    // Stored with unit length: (0, 0, 5) becomes (0, 0, 1).
    m_normal = normal.normal();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::setSupressStartCaps(bool on)
{
    (void)assertWriteEnabled(true, true);
    // Just the one bit is set or cleared, so the closed state and the other cap flag in m_flags
    // survive.
    m_flags = on ? (m_flags | kSuppressStartCaps) : (m_flags & ~kSuppressStartCaps);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::setSupressEndCaps(bool on)
{
    (void)assertWriteEnabled(true, true);
    m_flags = on ? (m_flags | kSuppressEndCaps) : (m_flags & ~kSuppressEndCaps);
    return Tavo::eOk;
}

KtGePoint3d KtDbMlineImp::vertexAt(int index) const
{
    assertReadEnabled();
    // An index out of range gives the origin, which a real vertex may also be. Callers that need
    // to tell them apart must check against numVertices first. axisAt and miterAt answer with a
    // zero vector in the same way.
    if (index < 0 || index >= m_vertices.length())
        return KtGePoint3d::kOrigin;
    return m_vertices[index].position;
}

KtGeVector3d KtDbMlineImp::axisAt(int index) const
{
    assertReadEnabled();
    if (index < 0 || index >= m_vertices.length())
        return KtGeVector3d(0.0, 0.0, 0.0);
    return m_vertices[index].axis;
}

KtGeVector3d KtDbMlineImp::miterAt(int index) const
{
    assertReadEnabled();
    if (index < 0 || index >= m_vertices.length())
        return KtGeVector3d(0.0, 0.0, 0.0);
    return m_vertices[index].miter;
}

Tavo::ErrorStatus KtDbMlineImp::getParametersAt(int index,
                                                KtArray<PvVector<KtMLSegment> *> &params) const
{
    assertReadEnabled();
    // Earlier contents of params are dropped first, so the result has one entry for a valid index
    // and none otherwise. The status is eOk in both cases, so the length is what tells them apart.
    params.setLogicalLength(0);
    if (index >= 0 && index < m_vertices.length()) {
        auto &vertices = const_cast<PvVector<MLVertex> &>(m_vertices);
        params.append(&vertices[index].segments);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::setParametersAt(int index, const KtArray<KtMLSegment *> &params)
{
    (void)assertWriteEnabled(true, true);
    if (index < 0 || index >= m_vertices.length())
        return Tavo::eOk;
    PvVector<KtMLSegment> &segments = m_vertices[index].segments;
    // The segments are copied and added behind those the vertex already holds; null entries are
    // skipped. With 2 segments present and 3 pointers given, one of them null, the vertex ends up
    // with 4.
    for (int i = 0; i < params.length(); ++i) {
        if (params[i])
            segments.push_back(*params[i]);
    }
    return Tavo::eOk;
}

// Copying variant for internal use: the caller gets its own segments, which stay valid when the
// mline changes.
void KtDbMlineImp::getParametersAt(int index, PvVector<KtMLSegment> &params) const
{
    params.setLogicalLength(0);
    if (index >= 0 && index < m_vertices.length())
        params.append(m_vertices[index].segments);
}

void KtDbMlineImp::getPlane(KtGePlane &plane) const
{
    assertReadEnabled();
    plane.set(m_basePoint, m_normal);
}

// Replaces the whole array, parameter lists included. Nothing is recomputed, so positions, axes,
// miters and segments have to fit together when they are passed in.
void KtDbMlineImp::setKtMLVertexArray(const PvVector<MLVertex> &vertices)
{
    (void)assertWriteEnabled(true, true);
    m_vertices = vertices;
}

Tavo::ErrorStatus KtDbMlineImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kMlineClassId;
    return Tavo::eOk;
}

std::uint16_t KtDbMlineImp::flagsForWrite() const
{
    // Bit 0 is not taken from m_flags but derived from the data: it is set when there is at least
    // one vertex. Bits 1 to 3 are kept and higher ones dropped. For example 0x14 with vertices is
    // written as 0x5, and 0xF without vertices as 0xE.
    return static_cast<std::uint16_t>((m_flags & 0xE) | (m_vertices.isEmpty() ? 0 : 1));
}

// ---- Filing ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMlineImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    // The order of the fields below is the file format and has to match dwgInFields step by step.
    // The element count goes before the vertices because a reader needs it to know the size of a
    // vertex record.
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeDouble(m_scale);
    (void)filer->writeUInt8(m_justification);
    (void)filer->writePoint3d(m_basePoint);
    (void)PvDbDwgFilerHelper::writeR13Extrusion(filer, m_normal);
    (void)filer->writeInt16(static_cast<short>(flagsForWrite()));
    (void)filer->writeUInt8(m_numElements);
    (void)filer->writeInt32(m_vertices.length());
    // A reader takes exactly the number of elements of records per vertex: a vertex holding
    // fewer gets empty ones, so that what follows stays in step.
    const KtMLSegment empty;
    for (const MLVertex &vertex : m_vertices) {
        (void)filer->writePoint3d(vertex.position);
        (void)filer->writeVector3d(vertex.axis);
        (void)filer->writeVector3d(vertex.miter);
        // With 3 elements and a vertex holding 1 segment, that segment is written and then two
        // empty ones, each as two zero counts. Segments beyond m_numElements are left out, again
        // so that the reader finds the number it expects.
        for (int k = 0; k < m_numElements; ++k) {
            const KtMLSegment &segment = k < vertex.segments.length() ? vertex.segments[k] : empty;
            mlineWriteParams(filer, segment.elementParams);
            mlineWriteParams(filer, segment.areaFillParams);
        }
    }
    (void)filer->writeHardPointerId(m_style);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readDouble(&m_scale);
    (void)filer->readUInt8(&m_justification);
    (void)filer->readPoint3d(&m_basePoint);
    KtGeVector3d normal(0.0, 0.0, 0.0);
    (void)filer->readVector3d(&normal);
    // A normal along Z is brought to unit length: (0, 0, 5) becomes (0, 0, 1) and (0, 0, -3)
    // becomes (0, 0, -1). Other directions are stored as read.
    if (normal.x == 0.0 && normal.y == 0.0)
        normal.z = normal.z > 0.0 ? 1.0 : -1.0;
    m_normal = normal;
    short flags = 0;
    (void)filer->readInt16(&flags);
    m_flags = static_cast<std::uint16_t>(flags);
    (void)filer->readUInt8(&m_numElements);
    int count = 0;
    (void)filer->readInt32(&count);
    if (count < 0)
        count = 0;
    // Every vertex takes nine values and two counts per element.
    if (!mlineCountFits(filer, count, 9 + 2LL * m_numElements)) {
        // The header fields have already been replaced at this point. Dropping the old vertices
        // keeps them from being combined with the new scale, justification and element count.
        m_vertices.setLogicalLength(0);
        invalidateZeroOffset();
        return Tavo::eDwgObjectImproperlyRead;
    }
    m_vertices.setLogicalLength(0);
    m_vertices.setLogicalLength(count);
    for (int i = 0; i < count; ++i) {
        MLVertex &vertex = m_vertices[i];
        (void)filer->readPoint3d(&vertex.position);
        (void)filer->readVector3d(&vertex.axis);
        (void)filer->readVector3d(&vertex.miter);
        vertex.segments.setLogicalLength(0);
        vertex.segments.setLogicalLength(m_numElements);
        for (int k = 0; k < m_numElements; ++k) {
            KtMLSegment &segment = vertex.segments[k];
            es = mlineReadParams(filer, segment.elementParams);
            if (es == Tavo::eOk)
                es = mlineReadParams(filer, segment.areaFillParams);
            if (es != Tavo::eOk) {
                // The vertices read so far are kept, including the one that failed, which may have
                // some empty segments. A failure at i = 2 leaves 3 vertices; the untouched entries
                // behind them are cut off.
                m_vertices.setLogicalLength(i + 1);
                invalidateZeroOffset();
                return es;
            }
        }
    }
    KtDbHardPointerId style;
    (void)filer->readHardPointerId(&style);
    m_style = style;
    // A null style id falls back to the entry named Standard in the multiline style dictionary.
    // Without a database or such an entry the id stays null, and audit reports it later.
    if (m_style.isNull()) {
        if (KtDbDatabase *db = database()) {
            KtDbDictionary *styles = nullptr;
            if (db->getMLStyleDictionary(styles, KtDb::kForRead) == Tavo::eOk && styles) {
                KtDbObjectId standard;
                if (styles->getAt(L"Standard", standard) == Tavo::eOk)
                    m_style = standard;
                (void)styles->close();
            }
        }
    }
    invalidateZeroOffset();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    // Nothing is written for these versions, and that counts as success. decomposeForSave uses the
    // same limit of 16 to break the mline into a block for them, so the two tests have to change
    // together.
    if (static_cast<int>(version) <= 16)
        return Tavo::eOk;
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDbMline::desc()->name());
    KtDbObject *opened = nullptr;
    // The style has to be open because group 2 carries its name. If it cannot be opened, writing
    // stops with eInvalidStyle after the common entity data and the subclass marker have already
    // gone out.
    const KtDbMlineStyleImp *style = openStyle(opened);
    if (!style)
        return Tavo::eInvalidStyle;
    (void)filer->writeString(2, style->m_name);
    (void)opened->close();
    (void)filer->writeObjectId(340, m_style);
    (void)filer->writeDouble(40, m_scale);
    (void)filer->writeInt16(70, static_cast<short>(m_justification));
    (void)filer->writeInt16(71, static_cast<short>(flagsForWrite()));
    (void)filer->writeInt16(72, static_cast<short>(m_vertices.length()));
    (void)filer->writeInt16(73, static_cast<short>(m_numElements));
    (void)filer->writePoint3d(10, m_basePoint, 16);
    // A zero normal is left out, and dxfInFields then leaves m_normal as it was, since no group
    // 210 arrives.
    if (!(m_normal.x == 0.0 && m_normal.y == 0.0 && m_normal.z == 0.0))
        (void)filer->writeVector3d(210, m_normal);
    for (const MLVertex &vertex : m_vertices) {
        (void)filer->writePoint3d(11, vertex.position, 16);
        (void)filer->writeVector3d(12, vertex.axis, 16);
        (void)filer->writeVector3d(13, vertex.miter, 16);
        // Unlike the DWG form, this writes the segments the vertex really holds, without filling
        // up to m_numElements. The reader can cope because each group 74 starts a new segment.
        for (const KtMLSegment &segment : vertex.segments) {
            (void)filer->writeInt16(74, static_cast<short>(segment.elementParams.length()));
            for (double value : segment.elementParams)
                (void)filer->writeDouble(41, value, 16);
            (void)filer->writeInt16(75, static_cast<short>(segment.areaFillParams.length()));
            for (double value : segment.areaFillParams)
                (void)filer->writeDouble(42, value);
        }
    }
    // The results of the single writes are ignored; an error is picked up here from the state of
    // the filer.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMlineImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the subclass marker the mline data stays as it was, and eOk is returned.
    if (!filer->atSubclassData(KtDbMline::desc()->name()))
        return Tavo::eOk;
    m_vertices.setLogicalLength(0);
    // Both indices point at what the next groups belong to, with -1 for none. Groups 12, 13, 74
    // and 75 carry no index of their own and are attached by position, so those that come before a
    // first vertex are ignored.
    int current = -1;
    int currentSegment = -1;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            m_basePoint.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 11: {
            MLVertex vertex;
            vertex.position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            // Just a reservation, based on group 73 when it came earlier. The segments themselves
            // are added by group 74.
            vertex.segments.setPhysicalLength(m_numElements);
            m_vertices.push_back(vertex);
            current = m_vertices.length() - 1;
            currentSegment = -1;
            break;
        }
        case 12:
            if (current >= 0)
                m_vertices[current].axis.set(rb.resval.rpoint[0], rb.resval.rpoint[1],
                                             rb.resval.rpoint[2]);
            break;
        case 13:
            if (current >= 0)
                m_vertices[current].miter.set(rb.resval.rpoint[0], rb.resval.rpoint[1],
                                              rb.resval.rpoint[2]);
            break;
        case 40:
            m_scale = rb.resval.rreal;
            break;
        case 70:
            m_justification = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        case 71:
            m_flags = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 72:
            // The vertex count clears the list, so it has to come before the first group 11, as
            // dxfOutFields writes it. The number is used just to reserve room; the real length
            // follows from the 11 groups that arrive.
            m_vertices.setLogicalLength(0);
            m_vertices.setPhysicalLength(mlineDxfReserve(rb.resval.rint));
            current = -1;
            currentSegment = -1;
            break;
        case 73:
            m_numElements = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        case 74:
            if (current >= 0) {
                PvVector<KtMLSegment> &segments = m_vertices[current].segments;
                // Group 74 opens a new segment and consumes the 41 groups after it. The 75 that
                // follows then fills the area parameters of this same segment through
                // currentSegment.
                segments.push_back(KtMLSegment());
                currentSegment = segments.length() - 1;
                PvVector<double> params;
                mlineReadDxfParams(filer, rb.resval.rint, 41, params);
                segments[currentSegment].elementParams = params;
            }
            break;
        case 75:
            if (current >= 0 && currentSegment >= 0) {
                PvVector<double> params;
                mlineReadDxfParams(filer, rb.resval.rint, 42, params);
                m_vertices[current].segments[currentSegment].areaFillParams = params;
            }
            break;
        case 210: {
            KtDbFilerController *controller = filer->controller();
            // The normal goes through checkNormal together with the audit info of the running
            // import, if the filer has a controller, so that problems can be reported against this
            // object.
            m_normal = checkNormal(
                    KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]),
                    controller ? controller->getAuditInfo() : nullptr, objectId());
            break;
        }
        case 340:
            (void)ktdbGetObjectId(m_style, rb.resval.rlname);
            break;
        default:
            break;
        }
    }
    // Scale, justification and element count may all have changed in the loop, so the cached
    // offset is dropped once at the end.
    invalidateZeroOffset();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                 KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                 bool &exchangeXData)
{
    const Tavo::ErrorStatus es =
            KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;
    // Newer versions can hold the mline itself. Up to 16 it is broken into a block here, matching
    // dxfOutFields, which writes nothing for those versions.
    if (static_cast<int>(version) > 16)
        return Tavo::eOk;
    if (KtDbEntity *entity = KtDbEntity::cast(facade()))
        (void)KtDbEntityImp::BreakToBlock(entity, version, true);
    return Tavo::eOk;
}

// ---- Audit and LIST -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMlineImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus base = KtDbEntityImp::audit(auditInfo);
    if (base == Tavo::eUnrecoverableErrors || !auditInfo)
        return base;
    const bool fix = auditInfo->fixErrors();
    int found = 0;
    int fixed = 0;
    // Shared exit for both ends of the audit. With no findings the base result stands. Otherwise
    // the counts are reported and the status with the higher numeric value wins, so a worse base
    // result is not hidden. With 3 found and 2 fixed, the mline's own part is eLeftErrorsUnfixed.
    auto finish = [&]() {
        if (found == 0)
            return base;
        auditInfo->errorsFound(found);
        if (!fix)
            return Tavo::eLeftErrorsUnfixed;
        auditInfo->errorsFixed(fixed);
        const Tavo::ErrorStatus mine =
                fixed == found ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed;
        return static_cast<int>(base) > static_cast<int>(mine) ? base : mine;
    };

    if (m_justification >= 3) {
        auditInfo->printError(
                facade(),
                ktdbFormatErrMessage(L"Justification (%d)", int(m_justification)).kwszPtr(),
                ktdbFormatErrMessage(L"Not %d..%d", 0, 2).kwszPtr(),
                ktdbFormatErrMessage(L"Set to %d", 0).kwszPtr());
        ++found;
        if (fix) {
            KtDbAuditRepairAccess access(facade());
            // If write access is refused, the finding still counts but is not marked as fixed, so
            // finish reports errors left over. The repairs below follow the same pattern.
            if (access.writable()) {
                m_justification = 0;
                invalidateZeroOffset();
                ++fixed;
            }
        }
    }

    // The style is checked before the element count because that check needs the open style to
    // compare with.
    KtDbObject *opened = nullptr;
    const KtDbMlineStyleImp *style = openStyle(opened);
    if (!style) {
        auditInfo->printError(
                facade(),
                ktdbFormatErrMessage(L"MLineStyleId %ls", ktdbGetObjectHNameI(m_style).kwszPtr())
                        .kwszPtr(),
                L"Invalid", L"Standard");
        ++found;
        if (fix) {
            KtDbAuditRepairAccess access(facade());
            if (access.writable()) {
                // The former id is remembered, and the null id makes the fallback start without a
                // style. Opening the result again is the proof that the repair worked.
                const KtDbObjectId former = m_style;
                m_style = KtDbObjectId();
                SetMLStyle2StandardOrSomething();
                style = openStyle(opened);
                // Only a style that now opens repairs the finding; otherwise nothing changes.
                if (style)
                    ++fixed;
                else
                    m_style = former;
            }
        }
        // Without a style there is no element count to compare with, and opened is null here, so
        // leaving early skips no close.
        if (!style)
            return finish();
    }

    const int styleCount = static_cast<int>(style->m_elements.size());
    if (styleCount != m_numElements) {
        auditInfo->printError(
                facade(),
                ktdbFormatErrMessage(L"The number of elements in style (%d)", int(m_numElements))
                        .kwszPtr(),
                L"Invalid", ktdbFormatErrMessage(L"Set to %d", styleCount).kwszPtr());
        ++found;
        if (fix) {
            KtDbAuditRepairAccess access(facade());
            if (access.writable()) {
                // The new count has to be in place before Recalculate runs. The parameter lists
                // belong to the former number of elements and are cleared first, so that old and
                // new entries do not mix.
                m_numElements = static_cast<std::uint8_t>(styleCount);
                invalidateZeroOffset();
                for (MLVertex &vertex : m_vertices)
                    vertex.segments.setLogicalLength(0);
                (void)Recalculate();
                ++fixed;
            }
        }
    }
    (void)opened->close();
    return finish();
}

void KtDbMlineImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    // An empty mline lists the origin as its start point, because there is no first vertex to
    // read.
    list_printfPoint3d(m_vertices.isEmpty() ? KtGePoint3d::kOrigin : m_vertices[0].position, 11676);
    // 0 and 2 have texts of their own; other values, those out of range included, are listed with
    // the text for 1.
    const unsigned justification =
            m_justification == 0 ? 11678u : (m_justification == 2 ? 11533u : 11677u);
    list_printfStr(justification, 11680);
    list_printfStr(closedMline() ? 11682u : 11681u, 11683);
    list_printfReal(m_scale, 11684);
    KtDbObject *opened = nullptr;
    if (const KtDbMlineStyleImp *style = openStyle(opened)) {
        list_printfStr(style->m_name.kwszPtr(), 11685);
        (void)opened->close();
    }
    // The labels are fetched once before the loop and then used as formats, each filled with the
    // vertex index, which counts from 0.
    const KtString vertexLabel(1, 11686u);
    const KtString segmentLabel(1, 11687u);
    const KtString miterLabel(1, 11688u);
    for (int i = 0; i < m_vertices.length(); ++i) {
        const MLVertex &vertex = m_vertices[i];
        list_printfPoint3d(vertex.position, ktdbFormatErrMessage(vertexLabel.kwszPtr(), i));
        // The output function takes a point, so the direction is added to the origin: an axis of
        // (1, 0, 0) is shown with just these coordinates.
        list_printfPoint3d(KtGePoint3d::kOrigin + vertex.axis,
                           ktdbFormatErrMessage(segmentLabel.kwszPtr(), i));
        list_printfPoint3d(KtGePoint3d::kOrigin + vertex.miter,
                           ktdbFormatErrMessage(miterLabel.kwszPtr(), i));
    }
    list_printfInt(m_vertices.length(), 11689);
}
