// The polyface mesh: facade, the chain of vertices and face records, filing, drawing, grips,
// transformation, explode and listing.

#include "KtDbPolyFaceMesh.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFace.h"
#include "KtDbFaceRecord.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbMeshImp.h"
#include "KtDbObjectIterator.h"
#include "KtDbPoint.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeVector3d.h"
#include "KtGiContext.h"
#include "KtGiEdgeData.h"
#include "KtGiFaceData.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
// Handed to the class registration below, which needs a plain function that makes a default mesh.
// The new object belongs to whoever calls it.
KtRxObject *makeKtDbPolyFaceMesh()
{
    return new KtDbPolyFaceMesh;
}

// CLSID_TavoPolyfaceMesh.
const GUID kPolyFaceMeshClassId = {
        0xF324BE5C, 0x7EBD, 0x4A8B, {0xA3, 0xF6, 0xEA, 0x35, 0x74, 0x19, 0x46, 0x61}};

// From this DXF version value on, the POLYLINE record carries its dummy point and counts.
constexpr int kPfMeshDxfPointFrom = 12;

// The vertex and face counts are 16-bit in every file: no more of either can be counted.
constexpr int kPfMeshMaxCount = 32767;

// A count read back from a chain, held to what the 16-bit count can say.
std::int16_t pfMeshCountOf(int counted)
{
    // Without the limit the cast would turn 40000 into -25536, and a long chain would look like
    // one with a negative count.
    return static_cast<std::int16_t>(std::min(counted, kPfMeshMaxCount));
}

// Makes no access check of its own. The implementation does its own write assertions, and
// pfMeshReadImp adds the read assertion for the methods that only look.
KtDbPolyFaceMeshImp *pfMeshImpOf(const KtDbPolyFaceMesh *mesh)
{
    return static_cast<KtDbPolyFaceMeshImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbPolyFaceMesh *>(mesh)));
}

KtDbPolyFaceMeshImp *pfMeshReadImp(const KtDbPolyFaceMesh *mesh)
{
    KtDbPolyFaceMeshImp *imp = pfMeshImpOf(mesh);
    imp->assertReadEnabled();
    return imp;
}

// The four numbers of a face record.
void pfMeshFaceNumbers(const KtDbFaceRecord *face, short (&c)[4])
{
    // Each slot is zeroed before the read, so a corner that yields nothing counts as unused. The
    // numbers are 1-based, and a negative one marks the edge that starts at that corner as hidden.
    for (unsigned short k = 0; k < 4; ++k) {
        c[k] = 0;
        (void)face->getVertexAt(k, c[k]);
    }
}

// Whether every number of a face record stays within count vertices, as audit asks: a face
// that points past them is passed over by drawing, intersection and explode alike.
bool pfMeshFaceFits(const short (&c)[4], int count)
{
    // The sign only carries edge visibility, so magnitudes are compared: with count 3, {1, -3, 2,
    // 0} fits and {1, 2, 4, 0} does not. A 0 passes, so callers that need a first corner test c[0]
    // themselves. Widening to int first keeps the absolute value of -32768 in range.
    for (short value : c)
        if (std::abs(static_cast<int>(value)) > count)
            return false;
    return true;
}

// The in-memory sub-entity at position index of a chain outside a database.
KtDbEntity *pfMeshInMemoryAt(const KtDbPolyFaceMeshImp *imp, int index, const KtRxClass *cls)
{
    // A mesh with an object id gets null here, because a bare pointer to a sub-entity is handed
    // out only while the mesh is outside a database.
    if (index < 0 || !imp->objectId().isNull())
        return nullptr;
    std::unique_ptr<KtDbObjectIterator> it(imp->vertexIterator(false));
    if (!it)
        return nullptr;
    int seen = 0;
    for (it->start(); !it->done(); it->step()) {
        KtDbEntity *entity = it->entity();
        if (!entity || !entity->isA()->isDerivedFrom(cls))
            continue;
        // Only entities of the wanted class advance the count, so index 0 with the face record
        // class is the first face, however many vertices stand before it.
        if (seen++ == index)
            return entity;
    }
    return nullptr;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPolyFaceMesh, KtDbEntity, L"AcDbPolyFaceMesh", L"AcDbEntity", 19, 0, 0,
                  makeKtDbPolyFaceMesh, L"POLYLINE", L"VuzoduDED Classes")

// ---- The facade -------------------------------------------------------------------------------

KtDbPolyFaceMesh::KtDbPolyFaceMesh() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbPolyFaceMeshImp(this));
}

// Attaches no implementation object, unlike the default constructor. The facade methods fetch that
// object on each call and use it at once, so one has to be set before any of them runs.
KtDbPolyFaceMesh::KtDbPolyFaceMesh(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbPolyFaceMesh::~KtDbPolyFaceMesh() = default;

short KtDbPolyFaceMesh::numVertices() const
{
    return pfMeshReadImp(this)->numVertices();
}

short KtDbPolyFaceMesh::numFaces() const
{
    return pfMeshReadImp(this)->numFaces();
}

// The facade asserts nothing here: the implementation asks for write access only when the mesh is
// in a database, so a mesh still being built in memory can be filled freely.
Tavo::ErrorStatus KtDbPolyFaceMesh::appendVertex(KtDbPolyFaceMeshVertex *vertex)
{
    return pfMeshImpOf(this)->appendVertex(vertex);
}

Tavo::ErrorStatus KtDbPolyFaceMesh::appendVertex(KtDbObjectId &vertexId,
                                                 KtDbPolyFaceMeshVertex *vertex)
{
    return pfMeshImpOf(this)->appendVertex(vertexId, vertex);
}

Tavo::ErrorStatus KtDbPolyFaceMesh::appendFaceRecord(KtDbFaceRecord *face)
{
    return pfMeshImpOf(this)->appendFaceRecord(face);
}

Tavo::ErrorStatus KtDbPolyFaceMesh::appendFaceRecord(KtDbObjectId &faceId, KtDbFaceRecord *face)
{
    return pfMeshImpOf(this)->appendFaceRecord(faceId, face);
}

Tavo::ErrorStatus KtDbPolyFaceMesh::openVertex(KtDbVertex *&vertex, KtDbObjectId vertexId,
                                               KtDb::OpenMode mode, bool openErased)
{
    return pfMeshReadImp(this)->openVertex(vertex, vertexId, mode, openErased);
}

Tavo::ErrorStatus KtDbPolyFaceMesh::openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode)
{
    return pfMeshReadImp(this)->openSequenceEnd(seqEnd, mode);
}

// The caller owns the iterator and has to delete it; it can be null. Erased sub-entities are not
// skipped, unlike in the walks that draw, move or explode the mesh.
KtDbObjectIterator *KtDbPolyFaceMesh::vertexIterator() const
{
    return pfMeshReadImp(this)->vertexIterator(false);
}

// Serves a mesh outside a database only. For one with an object id the result is null, and the
// vertices are reached through vertexIterator and openVertex instead. The index counts vertices
// from 0.
const KtDbPolyFaceMeshVertex *KtDbPolyFaceMesh::vertexAt(int index) const
{
    return KtDbPolyFaceMeshVertex::cast(
            pfMeshInMemoryAt(pfMeshReadImp(this), index, KtDbPolyFaceMeshVertex::desc()));
}

const KtDbFaceRecord *KtDbPolyFaceMesh::faceRecordAt(int index) const
{
    return KtDbFaceRecord::cast(
            pfMeshInMemoryAt(pfMeshReadImp(this), index, KtDbFaceRecord::desc()));
}

Tavo::ErrorStatus KtDbPolyFaceMesh::getClassID(GUID *classId) const
{
    return pfMeshImpOf(this)->getClassID(classId);
}

bool KtDbPolyFaceMesh::worldDraw(KtGiWorldDraw *worldDraw)
{
    return pfMeshReadImp(this)->worldDraw(worldDraw);
}

Tavo::ErrorStatus KtDbPolyFaceMesh::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                                  KtArray<int> &) const
{
    return pfMeshReadImp(this)->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbPolyFaceMesh::moveGripPointsAt(const KtArray<int> &indices,
                                                     const KtGeVector3d &offset)
{
    return pfMeshImpOf(this)->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbPolyFaceMesh::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                                   const KtGePoint3d &pickPoint,
                                                   const KtGePoint3d &lastPoint,
                                                   const KtGeMatrix3d &viewXform,
                                                   KtArray<KtGePoint3d> &snapPoints) const
{
    return pfMeshReadImp(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform,
                                               snapPoints);
}

Tavo::ErrorStatus KtDbPolyFaceMesh::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                                   const KtGePoint3d &pickPoint,
                                                   const KtGePoint3d &lastPoint,
                                                   const KtGeMatrix3d &viewXform,
                                                   KtArray<KtGePoint3d> &snapPoints,
                                                   KtArray<int> &) const
{
    return pfMeshReadImp(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform,
                                               snapPoints);
}

Tavo::ErrorStatus KtDbPolyFaceMesh::transformBy(const KtGeMatrix3d &xform)
{
    return pfMeshImpOf(this)->transformBy(xform);
}

// ---- The implementation: the chain ------------------------------------------------------------

KtDbPolyFaceMeshImp::KtDbPolyFaceMeshImp(KtDbObject *facade) : Base(facade)
{
    // kPolyFaceMeshFlag is not kept in the stored word from the start; the DXF writers add it when
    // they write group 70.
    setPolylineFlags(0);
    setCurveType(0);
}

KtDbPolyFaceMeshImp::~KtDbPolyFaceMeshImp() = default;

Tavo::ErrorStatus KtDbPolyFaceMeshImp::getClassID(_GUID *classId) const
{
    *classId = kPolyFaceMeshClassId;
    return Tavo::eOk;
}

// Vertices have to stand before the faces in the chain, because drawing, explode, intersection and
// audit walk it once and hold each face against the vertices already passed. Hence the refusal as
// soon as one face is counted.
Tavo::ErrorStatus KtDbPolyFaceMeshImp::appendVertex(KtDbPolyFaceMeshVertex *vertex)
{
    const bool resident = !objectId().isNull();
    if (resident)
        (void)assertWriteEnabled(true, true);
    if (m_numFaces > 0)
        return Tavo::eVertexAfterFace;
    if (!vertex || m_numVertices >= kPfMeshMaxCount)
        return Tavo::eInvalidInput;
    // Comes after the input checks, so a refused vertex does not mark the graphics as changed.
    if (resident)
        recordGraphicsModified(true);
    const KtDbObjectId id = append(vertex);
    // The id says whether the append worked only for a mesh in a database. Outside one it is not
    // looked at, the vertex is counted straight away, and the sequence end is left to subClose.
    if (resident) {
        if (id.isNull())
            return Tavo::eInvalidInput;
        chain().addSeqEndIfNotPresent();
    }
    ++m_numVertices;
    return Tavo::eOk;
}

// Hands back the id of the new vertex, so it needs a mesh that is in a database and otherwise
// returns eNoDatabase with the chain untouched. The count goes up last, once the append has given
// a valid id.
Tavo::ErrorStatus KtDbPolyFaceMeshImp::appendVertex(KtDbObjectId &vertexId,
                                                    KtDbPolyFaceMeshVertex *vertex)
{
    (void)assertWriteEnabled(true, true);
    if (objectId().isNull())
        return Tavo::eNoDatabase;
    if (m_numFaces > 0)
        return Tavo::eVertexAfterFace;
    if (!vertex || m_numVertices >= kPfMeshMaxCount)
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    vertexId = append(vertex);
    if (vertexId.isNull())
        return Tavo::eInvalidInput;
    chain().addSeqEndIfNotPresent();
    ++m_numVertices;
    return Tavo::eOk;
}

// Face numbers are held against the vertices counted so far, so the vertices a face names must be
// appended before it. With 8 vertices, -8 passes as a hidden edge at vertex 8, while 9 gives
// eInvalidMeshVertexIndex.
Tavo::ErrorStatus KtDbPolyFaceMeshImp::checkFaceIndices(const KtDbFaceRecord *face) const
{
    short c[4];
    pfMeshFaceNumbers(face, c);
    for (short value : c) {
        if (std::abs(static_cast<int>(value)) > m_numVertices)
            return Tavo::eInvalidMeshVertexIndex;
        // A zero ends the list of corners, as it does when the face is drawn.
        if (value == 0)
            break;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::appendFaceRecord(KtDbFaceRecord *face)
{
    // A mesh in a database goes through the other overload, which asserts write access, records
    // the graphics change and adds the sequence end. Its id result is dropped here.
    if (!objectId().isNull()) {
        KtDbObjectId scratch;
        return appendFaceRecord(scratch, face);
    }
    if (!face || m_numFaces >= kPfMeshMaxCount)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = checkFaceIndices(face);
    if (es != Tavo::eOk)
        return es;
    (void)append(face);
    ++m_numFaces;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::appendFaceRecord(KtDbObjectId &faceId, KtDbFaceRecord *face)
{
    (void)assertWriteEnabled(true, true);
    if (objectId().isNull())
        return Tavo::eNoDatabase;
    if (!face || m_numFaces >= kPfMeshMaxCount)
        return Tavo::eInvalidInput;
    // Runs before the append, so a face with a number out of range is turned away while the chain,
    // the count and the graphics state are still as they were.
    const Tavo::ErrorStatus es = checkFaceIndices(face);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    faceId = append(face);
    if (faceId.isNull())
        return Tavo::eInvalidInput;
    chain().addSeqEndIfNotPresent();
    ++m_numFaces;
    return Tavo::eOk;
}

// Takes a sub-entity without the order, number and limit checks of the append methods, so a chain
// built here can hold vertices after faces or faces that point too far. Audit finds those later,
// and drawing passes over faces that do not fit. An entity that is neither vertex nor face joins
// the chain uncounted.
void KtDbPolyFaceMeshImp::appendLoaded(KtDbEntity *entity)
{
    if (!entity)
        return;
    // A file may hold more than a count can say: the sub-entity is kept, the count stops.
    (void)append(entity);
    if (KtDbFaceRecord::cast(entity))
        m_numFaces = pfMeshCountOf(m_numFaces + 1);
    else if (KtDbPolyFaceMeshVertex::cast(entity))
        m_numVertices = pfMeshCountOf(m_numVertices + 1);
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::openVertex(KtDbVertex *&vertex, KtDbObjectId vertexId,
                                                  KtDb::OpenMode mode, bool openErased) const
{
    // Cleared first, so the caller sees null on each path that returns an error.
    vertex = nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, vertexId, mode, openErased);
    if (es != Tavo::eOk)
        return es;
    // The object is already open when its class turns out to be wrong, so it is closed again
    // before the error goes back; otherwise it would stay open with no pointer left to close it.
    vertex = KtDbVertex::cast(object);
    if (vertex)
        return Tavo::eOk;
    (void)object->close();
    return Tavo::eNotThatKindOfClass;
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::openSequenceEnd(KtDbSequenceEnd *&seqEnd,
                                                       KtDb::OpenMode mode) const
{
    seqEnd = nullptr;
    return chain().openSequenceEnd(seqEnd, mode);
}

void KtDbPolyFaceMeshImp::setSequenceEnd(KtDbObjectId seqEndId)
{
    (void)assertWriteEnabled(true, true);
    chain().setSeqEndId(seqEndId);
}

// The result is a new iterator that the caller must delete. The public vertexIterator and the
// in-memory lookup pass false, while the walks that draw, move, snap, explode, list, audit or
// intersect pass true and so see live sub-entities only.
KtDbObjectIterator *KtDbPolyFaceMeshImp::vertexIterator(bool skipErased) const
{
    return chain().newIterator(true, skipErased);
}

// Markers are 1-based so that 0 can say "not found": index 0 gives marker 1, and the 0xFFFFFFFF
// that getIndex returns for no match gives 0 instead of wrapping round.
long KtDbPolyFaceMeshImp::getGsMarkerBySubEnt(KtDbObjectId id) const
{
    const unsigned index = getIndex(id);
    return index == 0xFFFFFFFFu ? 0 : static_cast<long>(index) + 1;
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::subClose()
{
    // The base status is kept and returned at the end; the chain is completed whatever it says. An
    // empty chain is left alone and gets no sequence end.
    const Tavo::ErrorStatus es = Base::subClose();
    // A mesh that joined its database with sub-entities made before: they join it too, and the
    // mesh gets its sequence end here.
    if (chain().count() > 0) {
        if (!objectId().isNull())
            chain().makeDBROList();
        chain().addSeqEndIfNotPresent();
    }
    return es;
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::copyFrom(const KtRxObject *other)
{
    const Tavo::ErrorStatus es = Base::copyFrom(other);
    if (es != Tavo::eOk)
        return es;
    if (!KtDbObject::cast(other))
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus copied = copyContainerDataFrom(other);
    if (copied != Tavo::eOk)
        return copied;
    // The counts are taken over as stored, not counted again from the copied chain. A source that
    // is a database object of another class leaves counts, flags and surface type alone, and the
    // call still returns eOk.
    if (const auto *source = KtDbPolyFaceMesh::cast(other)) {
        const KtDbPolyFaceMeshImp *imp = pfMeshImpOf(source);
        m_numVertices = imp->m_numVertices;
        m_numFaces = imp->m_numFaces;
        // The DWG record holds neither the flag word nor the surface type.
        setPolylineFlags(imp->polylineFlags());
        setCurveType(imp->curveType());
    }
    return Tavo::eOk;
}

// ---- Filing -----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPolyFaceMeshImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    // The record holds the entity fields, then the two counts, then what Base adds. The entity
    // level is called directly because the counts sit between it and Base. dwgOutFields writes the
    // same order, and as DWG fields carry no tags, a change in one of the two methods must be made
    // in the other as well.
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->readInt16(&m_numVertices);
    (void)filer->readInt16(&m_numFaces);
    // One check covers both counts, so Base does not go on reading from a filer that has already
    // failed.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    return Base::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->writeInt16(m_numVertices);
    (void)filer->writeInt16(m_numFaces);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    return Base::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbEntityImp::dxfOutFields(filer);
    // A bag filer gets the widths, sizes, normal, counts and surface type even when they are zero.
    // Other filers get the counts and the surface type only from version value 12 on, and only
    // when they are not zero; the remaining groups are left out for them.
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    const bool recent = ktdbMeshDxfVersion(filer) >= kPfMeshDxfPointFrom;
    (void)filer->writeString(100, KtDbPolyFaceMesh::desc()->name());
    (void)filer->writeInt16(66, 1);
    // The mesh has no position of its own, so the point is the origin in each case. It depends on
    // the version alone, for a bag filer too.
    if (recent)
        (void)filer->writePoint3d(10, KtGePoint3d::kOrigin);
    (void)filer->writeInt16(70, static_cast<short>(polylineFlags() | kPolyFaceMeshFlag));
    if (bag) {
        (void)filer->writeDouble(40, 0.0);
        (void)filer->writeDouble(41, 0.0);
        (void)filer->writeVector3d(210, KtGeVector3d::kZAxis, 16);
    }
    if (bag || (recent && m_numVertices != 0))
        (void)filer->writeInt16(71, m_numVertices);
    if (bag || (recent && m_numFaces != 0))
        (void)filer->writeInt16(72, m_numFaces);
    if (bag) {
        (void)filer->writeInt16(73, 0);
        (void)filer->writeInt16(74, 0);
    }
    if (bag || (recent && curveType() != 0))
        (void)filer->writeInt16(75, curveType());
    return Tavo::eOk;
}

void KtDbPolyFaceMeshImp::readMeshGroups(KtDbDxfFiler *filer, bool r12)
{
    // The counts follow the vertices and faces read, the widths and sizes are not kept; in an R12
    // entity the point and the follow flag are common entity groups.
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 70:
            // The word is stored as read, kPolyFaceMeshFlag included. The writers combine that bit
            // in with OR, so a mesh that was read and is written again does not change its flags.
            setPolylineFlags(static_cast<std::uint16_t>(rb.resval.rint));
            break;
        case 75:
            setCurveType(rb.resval.rint);
            break;
        case 10:
        case 20:
        case 30:
        case 66:
            // In a file with subclass data these groups are part of the mesh's own section and are
            // read past; only in R12 are they handed on to the entity.
            if (r12)
                (void)dxfReadData(filer, rb.restype, rb);
            break;
        case 40:
        case 41:
        case 71:
        case 72:
        case 73:
        case 74:
        case 210:
            // Read past on purpose: a 71 of 500 in the file does not touch m_numVertices, since
            // appendLoaded raises the counts as the sub-entities arrive.
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A missing subclass section is not an error: the entity fields have been read, and the mesh
    // keeps the flags and surface type it has.
    if (!filer->atSubclassData(KtDbPolyFaceMesh::desc()->name()))
        return Tavo::eOk;
    readMeshGroups(filer, false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt16(66, 1);
    if (ktdbMeshDxfVersion(filer) >= kPfMeshDxfPointFrom)
        (void)filer->writePoint3d(10, KtGePoint3d::kOrigin);
    (void)filer->writeInt16(70, static_cast<short>(polylineFlags() | kPolyFaceMeshFlag));
    // A zero count is written only if the filer asks for default values, so a reader has to take a
    // missing group as zero.
    if (m_numVertices != 0 || filer->includesDefaultValues())
        (void)filer->writeInt16(71, m_numVertices);
    if (m_numFaces != 0 || filer->includesDefaultValues())
        (void)filer->writeInt16(72, m_numFaces);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    // R12 has no subclass markers to part entity groups from mesh groups, so a single loop takes
    // both and passes what it does not know to dxfReadData. This is why no entity-level read comes
    // first, unlike in dxfInFields.
    readMeshGroups(filer, true);
    return filer->filerStatus();
}

// ---- Grips and transformation -----------------------------------------------------------------

Tavo::ErrorStatus KtDbPolyFaceMeshImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    // Each live vertex adds one grip in chain order, and face records add none. moveGripPointsAt
    // relies on this order when it turns a grip index back into a place in the chain.
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (!it)
        return Tavo::eOk;
    const bool resident = !objectId().isNull();
    for (it->start(); !it->done(); it->step()) {
        KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
        if (const auto *vertex = KtDbPolyFaceMeshVertex::cast(sub.get()))
            gripPoints.append(vertex->position());
    }
    return Tavo::eOk;
}

// Gives the number of leading indices to move: the whole selection, or 1 as soon as two neighbours
// in it lie on the same point. With grips 0 and 3 coincident, {0, 3} gives 1 and only grip 0
// moves, so the two can be pulled apart. Indices out of range are not compared.
int ktdbMeshGripMoveCount(const KtArray<int> &indices, const KtArray<KtGePoint3d> &grips)
{
    int count = indices.length();
    for (int i = 0; i + 1 < indices.length(); ++i) {
        const int a = indices[i];
        const int b = indices[i + 1];
        if (a >= 0 && b >= 0 && a < grips.length() && b < grips.length()
            && grips[a].isEqualTo(grips[b])) {
            count = 1;
            break;
        }
    }
    return count;
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::moveGripPointsAt(const KtArray<int> &indices,
                                                        const KtGeVector3d &offset)
{
    // An empty selection or a zero offset is refused before write access is asserted, so such a
    // call leaves no graphics change behind.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    // Positions are taken once, before anything moves, and each target is the old grip plus the
    // offset. An index that comes twice, as in {2, 5, 2}, therefore puts its vertex in the same
    // place again and does not move it twice the distance.
    KtArray<KtGePoint3d> grips;
    (void)getGripPoints(grips);
    const int count = ktdbMeshGripMoveCount(indices, grips);
    const bool resident = !objectId().isNull();
    for (int i = 0; i < count; ++i) {
        const int k = indices[i];
        if (k < 0 || k >= grips.length())
            continue;
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        if (!it)
            return Tavo::eOk;
        int position = 0;
        // This counts chain entries, not vertices. The two agree while the vertices stand at the
        // head of the chain, which the append methods see to; an entry that turns out not to be a
        // vertex is skipped below.
        for (it->start(); !it->done() && position < k; it->step())
            ++position;
        if (it->done())
            continue;
        KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
        if (sub.status() != Tavo::eOk)
            return sub.status();
        auto *vertex = KtDbPolyFaceMeshVertex::cast(sub.get());
        if (!vertex)
            continue;
        // Opened for reading first and raised to writing only once it is known to be a vertex that
        // will change, so other sub-entities are not opened for writing.
        const Tavo::ErrorStatus up = sub.upgrade();
        if (up != Tavo::eOk)
            return up;
        (void)vertex->setPosition(grips[k] + offset);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::transformBy(const KtGeMatrix3d &xform)
{
    // Tested before anything else, so a matrix that scales unevenly or skews is refused with the
    // vertices and extended data untouched.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    recordGraphicsModified(true);
    (void)assertWriteEnabled(true, true);
    const bool resident = !objectId().isNull();
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (it) {
        for (it->start(); !it->done(); it->step()) {
            KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
            if (sub.status() != Tavo::eOk)
                return sub.status();
            auto *vertex = KtDbPolyFaceMeshVertex::cast(sub.get());
            // Face records hold vertex numbers and no coordinates, so they follow the moved
            // vertices without a change of their own.
            if (!vertex)
                continue;
            // A failure ends the walk at once, with the vertices before this one already
            // transformed and the extended data not yet.
            const Tavo::ErrorStatus up = sub.upgrade();
            if (up != Tavo::eOk)
                return up;
            (void)vertex->transformBy(xform);
        }
    }
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

// ---- Drawing ----------------------------------------------------------------------------------

void KtGeShell::reserve(int vertexCount, int faceCount)
{
    // A negative count is taken as 0, since the cast to an unsigned size would turn -1 into an
    // enormous request.
    m_vertices.reserve(static_cast<std::size_t>(vertexCount > 0 ? vertexCount : 0));
    // Five places per face: the corner count and up to four vertex indices.
    m_faceList.reserve(static_cast<std::size_t>(faceCount > 0 ? faceCount : 0) * 5);
}

// Pushes a 0 where the corner count belongs and remembers the place for endFace to fill in. Only
// one face can be open at a time, so the calls must run beginFace, addFaceVertex for each corner,
// endFace.
void KtGeShell::beginFace()
{
    m_openFace = static_cast<int>(m_faceList.size());
    m_faceList.push_back(0);
}

// Takes a signed 1-based number: 5 adds index 4 with a visible edge, -5 adds index 4 with a hidden
// one. A 0 must not be passed, as it would become index -1. Each corner adds exactly one entry to
// the three edge arrays, which keeps them in step with the edges of the outline.
void KtGeShell::addFaceVertex(int i, short color, KtDbObjectId layer)
{
    m_edgeVisibility.push_back(i > 0 ? 1 : 0);
    m_faceList.push_back(std::abs(i) - 1);
    m_edgeColors.push_back(color);
    m_edgeLayers.push_back(layer);
}

void KtGeShell::endFace(short color, KtDbObjectId layer, bool visible)
{
    if (m_openFace < 0)
        return;
    // The corner count is what was pushed after the placeholder: for a triangle begun at place 0
    // the list has 4 entries, and 4 - 0 - 1 stores 3.
    m_faceList[static_cast<std::size_t>(m_openFace)] =
            static_cast<int>(m_faceList.size()) - m_openFace - 1;
    m_openFace = -1;
    m_faceColors.push_back(color);
    m_faceLayers.push_back(layer);
    m_faceVisibility.push_back(visible ? 1 : 0);
}

bool KtGeShell::draw(KtGiGeometry &geometry) const
{
    KtGiEdgeData edges;
    // An array is handed over only if it has entries. The edge arrays hold one entry per corner
    // and the face arrays one per closed face, in face list order. The pointers lead into this
    // shell's own vectors, so those must not change before the shell call returns.
    if (!m_edgeColors.empty())
        edges.setColors(m_edgeColors.data());
    if (!m_edgeLayers.empty())
        edges.setLayers(m_edgeLayers.data());
    if (!m_edgeVisibility.empty())
        edges.setVisibility(m_edgeVisibility.data());
    KtGiFaceData faces;
    if (!m_faceColors.empty())
        faces.setColors(m_faceColors.data());
    if (!m_faceLayers.empty())
        faces.setLayers(m_faceLayers.data());
    if (!m_faceVisibility.empty())
        faces.setVisibility(m_faceVisibility.data());
    return geometry.shell(static_cast<std::uint32_t>(m_vertices.size()), m_vertices.data(),
                          static_cast<std::uint32_t>(m_faceList.size()), m_faceList.data(), &edges,
                          &faces, nullptr, nullptr, true);
}

bool KtDbPolyFaceMeshImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    // The stored counts serve as a cheap early exit only. They can differ from the chain, so the
    // vertices and faces really collected are tested again before drawing.
    if (m_numVertices < 3 || m_numFaces <= 0 || worldDraw->regenAbort())
        return true;
    // The database is looked for in the drawing context, then on the mesh itself, then as the
    // working database, so a mesh outside a database can still be drawn. It supplies SPLFRAME and
    // the continuous linetype; without one nothing is drawn.
    KtDbDatabase *db = worldDraw->context() ? worldDraw->context()->database() : nullptr;
    if (!db)
        db = database();
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    if (!db)
        return true;
    const bool frameOn = db->splframe();

    KtGeShell shell;
    shell.reserve(m_numVertices, m_numFaces);
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (!it)
        return true;
    const bool resident = !objectId().isNull();
    for (it->start(); !it->done(); it->step()) {
        {
            // The extra block ends the access to this sub-entity before regenAbort is asked, so
            // leaving early does not hold on to it.
            KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
            KtDbEntity *entity = sub.get();
            if (const auto *vertex = KtDbPolyFaceMeshVertex::cast(entity)) {
                shell.addVertex(vertex->position());
            } else if (const auto *face = KtDbFaceRecord::cast(entity)) {
                short c[4];
                pfMeshFaceNumbers(face, c);
                // The face is held against the vertices added so far, not against the stored
                // count. This keeps each index in the shell's face list within its vertex array
                // even when the chain is out of order.
                if (c[0] != 0 && pfMeshFaceFits(c, shell.vertexCount())) {
                    const short color = static_cast<short>(face->colorIndex());
                    const KtDbObjectId layer = face->layerId();
                    // With SPLFRAME on, hidden edges are drawn too.
                    const auto corner = [frameOn](short value) {
                        // For a corner of -3 the result is 3 with the frame on, which
                        // addFaceVertex takes as a visible edge; with it off the -3 goes through
                        // and the edge stays hidden.
                        return frameOn ? std::abs(static_cast<int>(value)) : value;
                    };
                    shell.beginFace();
                    shell.addFaceVertex(corner(c[0]), color, layer);
                    // The tests are nested because the first zero ends the face; a face can thus
                    // have one to four corners in the shell.
                    if (c[1] != 0) {
                        shell.addFaceVertex(corner(c[1]), color, layer);
                        if (c[2] != 0) {
                            shell.addFaceVertex(corner(c[2]), color, layer);
                            // A fourth corner equal to the third repeats it, which is how a
                            // triangle can be stored in four numbers: {1, 2, 3, 3} is drawn with
                            // three corners and no edge of zero length.
                            if (c[3] != 0 && c[3] != c[2])
                                shell.addFaceVertex(corner(c[3]), color, layer);
                        }
                    }
                    // A value of 1 means invisible in the face record, whereas the shell's flags
                    // use 1 for visible, hence the reversed test.
                    shell.endFace(color, layer, face->visibility() != 1);
                }
            }
        }
        if (worldDraw->regenAbort())
            return true;
    }
    if (shell.vertexCount() < 3 || !shell.hasFaces())
        return true;
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    traits.setLineType(db->continuousLinetype());
    // A mesh shows its visible edges only, whatever fill the entity drawn before it left.
    const KtGiFillType savedFill = traits.fillType();
    traits.setFillType(kKtGiFillNever);
    (void)shell.draw(worldDraw->geometry());
    // Put back so that the mesh's own setting does not carry over to what is drawn next with these
    // traits.
    traits.setFillType(savedFill);
    return true;
}

// ---- Explode and listing ----------------------------------------------------------------------

Tavo::ErrorStatus KtDbPolyFaceMeshImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    assertReadEnabled();
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (!it)
        return Tavo::eOk;
    const bool resident = !objectId().isNull();
    // Holds the vertices passed so far, counted from 0, so face number n is found at place n - 1.
    // A face is tested against this list, not against the stored count.
    std::vector<KtGePoint3d> points;
    for (it->start(); !it->done(); it->step()) {
        KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
        KtDbEntity *entity = sub.get();
        if (const auto *vertex = KtDbPolyFaceMeshVertex::cast(entity)) {
            points.push_back(vertex->position());
            continue;
        }
        const auto *record = KtDbFaceRecord::cast(entity);
        if (!record)
            continue;
        short c[4];
        pfMeshFaceNumbers(record, c);
        if (c[0] == 0 || !pfMeshFaceFits(c, static_cast<int>(points.size())))
            continue;
        // A face with fewer than four corners is filled up by repeating its last one, sign
        // included: {1, 2, -3, 0} becomes {1, 2, -3, -3}, and {4, 0, 0, 0} becomes four times 4.
        // After this no number is 0, so the index taken below cannot fall to -1.
        if (c[1] == 0)
            c[1] = c[2] = c[3] = c[0];
        else if (c[2] == 0)
            c[2] = c[3] = c[1];
        else if (c[3] == 0)
            c[3] = c[2];
        // Properties come from the face record and not from the mesh, so faces that differ in
        // color or layer keep their own in the result.
        auto *face = new KtDbFace;
        (void)face->setPropertiesFrom(record, true);
        for (unsigned short k = 0; k < 4; ++k) {
            (void)face->setVertexAt(k, points[static_cast<std::size_t>(std::abs(c[k]) - 1)]);
            if (c[k] > 0)
                (void)face->makeEdgeVisibleAt(k);
            else
                (void)face->makeEdgeInvisibleAt(k);
        }
        // Nothing here frees the face or adds it to a database, so the caller takes it over
        // together with the array.
        entitySet.append(face);
    }
    return Tavo::eOk;
}

void KtDbPolyFaceMeshImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    list_printfStr(11292, 11251); // "Polyline Flags:" "Polyface mesh"
    int count = 0;
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (it) {
        const bool resident = !objectId().isNull();
        for (it->start(); !it->done(); it->step()) {
            KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
            if (!sub.get())
                continue;
            sub.get()->list();
            ++count;
        }
    }
    // Opened directly and not through KtDbMeshSubEntAccess, so it has to be closed here too. It
    // needs a database, and a mesh without an object id does not try.
    KtDbSequenceEnd *seqEnd = nullptr;
    if (!objectId().isNull() && openSequenceEnd(seqEnd, KtDb::kForRead) == Tavo::eOk && seqEnd) {
        seqEnd->list();
        (void)seqEnd->close();
    }
    if (count != 0)
        list_printfInt(count, 11319); // "Number of vertices:"
}

// ---- Object snap ------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPolyFaceMeshImp::getOsnapPoints(KtDb::OsnapMode osnapMode,
                                                      const KtGePoint3d &pickPoint,
                                                      const KtGePoint3d &lastPoint,
                                                      const KtGeMatrix3d &viewXform,
                                                      KtArray<KtGePoint3d> &snapPoints) const
{
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (!it)
        return Tavo::eOk;
    const bool resident = !objectId().isNull();
    std::vector<KtGePoint3d> points;
    for (it->start(); !it->done(); it->step()) {
        KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
        if (sub.status() != Tavo::eOk)
            return sub.status();
        if (const auto *vertex = KtDbPolyFaceMeshVertex::cast(sub.get()))
            points.push_back(vertex->position());
    }
    // The segments join consecutive vertices, not the face edges.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // A temporary line for each pair does the snapping: 5 points give 4 segments, and none
        // leads from the last back to the first. Writing the loop test as i + 1 < size keeps it
        // right for an empty list, where size - 1 would wrap round.
        KtDbLine line(points[i], points[i + 1]);
        (void)line.getOsnapPoints(osnapMode, 0, pickPoint, lastPoint, viewXform, snapPoints);
    }
    return Tavo::eOk;
}

// ---- Audit ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPolyFaceMeshImp::audit(KtDbAuditInfo *auditInfo)
{
    // Both audits run before either status is looked at, so a failing entity part does not keep
    // the chain from being audited.
    const Tavo::ErrorStatus entityStatus = KtDbEntityImp::audit(auditInfo);
    const Tavo::ErrorStatus chainStatus = chain().audit(auditInfo);
    if (entityStatus == Tavo::eUnrecoverableErrors || chainStatus == Tavo::eUnrecoverableErrors)
        return Tavo::eUnrecoverableErrors;
    // Without audit info there is neither a fix mode nor a place to report to, so the mesh's own
    // checks are left out and the higher of the two statuses is returned.
    if (!auditInfo)
        return std::max(entityStatus, chainStatus);
    Tavo::ErrorStatus result =
            (entityStatus == Tavo::eLeftErrorsUnfixed || chainStatus == Tavo::eLeftErrorsUnfixed)
                    ? Tavo::eLeftErrorsUnfixed
                    : Tavo::eOk;
    KtDbObject *self = facade();
    const bool fix = auditInfo->fixErrors();
    // The result can only rise, and eLeftErrorsUnfixed stays once it is set, so a later repair
    // cannot hide an earlier error that was left in place.
    const auto raise = [&result](Tavo::ErrorStatus to) {
        if (result != Tavo::eLeftErrorsUnfixed && to > result)
            result = to;
    };
    int vertices = 0;
    int validFaces = 0;
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    const bool resident = !objectId().isNull();
    if (it) {
        for (it->start(); !it->done(); it->step()) {
            KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
            KtDbEntity *entity = sub.get();
            if (!entity)
                continue;
            // Null means nothing to report. Otherwise the first letter, 'v' or 'f', picks the
            // message below. An entity that is neither vertex nor face is passed over.
            const char *problem = nullptr;
            if (KtDbPolyFaceMeshVertex::cast(entity)) {
                // Only valid faces close the run of vertices. A vertex that follows nothing but
                // rejected faces is still accepted, since those faces are to be erased.
                if (validFaces > 0)
                    problem = "vertex";
                else
                    ++vertices;
            } else if (const auto *face = KtDbFaceRecord::cast(entity)) {
                short c[4];
                pfMeshFaceNumbers(face, c);
                // The limit is the number of accepted vertices passed so far: after four of them
                // {1, 2, 5, 0} is reported, even if a fifth vertex comes later.
                if (pfMeshFaceFits(c, vertices))
                    ++validFaces;
                else
                    problem = "face";
            }
            if (!problem)
                continue;
            auditInfo->errorsFound(1);
            const KtString name =
                    ktdbFormatErrMessage(L"Entry object %ls", ktdbGetObjectHName(entity).kwszPtr());
            auditInfo->printError(self, name.kwszPtr(),
                                  problem[0] == 'v' ? L"Polyface Mesh vertex after face"
                                                    : L"Invalid vertex index",
                                  L"Removed");
            // Upgrade and erase are tried only in fix mode, each depending on the one before. If
            // any step fails, the entry stays and the error counts as unfixed.
            if (fix && sub.upgrade() == Tavo::eOk && entity->erase(true) == Tavo::eOk) {
                auditInfo->errorsFixed(1);
                raise(Tavo::eFixedAllErrors);
            } else {
                result = Tavo::eLeftErrorsUnfixed;
            }
        }
    }
    // Remembered before any repair, so that a mesh opened for reading is raised to writing just
    // around each change and then brought back, while one already open for writing is left as it
    // is.
    const bool wasReadOnly = !isWriteEnabled();
    const auto fixCount = [&](std::int16_t &count, int chained, const wchar_t *what) {
        // The chain's count is limited before it is compared, so 40000 vertices agree with a
        // stored 32767 and are not reported on each audit. A stored 10 against 8 in the chain is
        // an error, and in fix mode the member becomes 8.
        const std::int16_t counted = pfMeshCountOf(chained);
        if (count == counted)
            return;
        auditInfo->errorsFound(1);
        auditInfo->printError(self, what, L"Invalid", L"Updated");
        if (!fix) {
            result = Tavo::eLeftErrorsUnfixed;
            return;
        }
        if (wasReadOnly && self->upgradeOpen() != Tavo::eOk) {
            result = Tavo::eLeftErrorsUnfixed;
            return;
        }
        count = counted;
        if (wasReadOnly)
            (void)self->downgradeOpen();
        auditInfo->errorsFixed(1);
        raise(Tavo::eFixedAllErrors);
    };
    fixCount(m_numVertices, vertices, L"Polyface Mesh vertex's number");
    fixCount(m_numFaces, validFaces, L"Polyface Mesh face's number");
    // A mesh left without a valid face is erased in fix mode. The error then counts as fixed, yet
    // eUnrecoverableErrors goes back, so the caller can tell that the mesh itself did not survive.
    // Outside fix mode the mesh is kept and reported as left with errors.
    if (validFaces == 0) {
        auditInfo->errorsFound(1);
        auditInfo->printError(self, L"Polyface Mesh has no valid faces", L"Invalid", L"Removed");
        if (!fix)
            return Tavo::eLeftErrorsUnfixed;
        if (wasReadOnly && self->upgradeOpen() != Tavo::eOk)
            return Tavo::eLeftErrorsUnfixed;
        (void)self->erase(true);
        if (wasReadOnly)
            (void)self->downgradeOpen();
        auditInfo->errorsFixed(1);
        return Tavo::eUnrecoverableErrors;
    }
    return result;
}

// Compares only the points from first on, so those the caller already had are neither removed nor
// used to remove others. Going from the back keeps the places still to be visited unchanged by a
// removal, and of equal points the earliest stays: with first 1, {A, A, B, A} becomes {A, A, B}.
void ktdbMeshDedupePoints(KtArray<KtGePoint3d> &points, int first)
{
    for (int i = points.length() - 1; i > first; --i) {
        for (int j = first; j < i; ++j) {
            if (points[i].isEqualTo(points[j])) {
                points.removeAt(i);
                break;
            }
        }
    }
}

// One mesh edge takes part in the intersection as a temporary line, so the line code does the
// geometry. A null projPlane selects the form without projection.
Tavo::ErrorStatus ktdbMeshLineWith(const KtGePoint3d &from, const KtGePoint3d &to,
                                   const KtDbEntity *other, KtDb::Intersect intType,
                                   const KtGePlane *projPlane, KtArray<KtGePoint3d> &points,
                                   std::intptr_t otherGsMarker)
{
    KtDbLine line(from, to);
    if (projPlane)
        return line.intersectWith(other, intType, *projPlane, points, -1, otherGsMarker);
    return line.intersectWith(other, intType, points, -1, otherGsMarker);
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                                     KtDb::Intersect intType, int, int,
                                                     KtArray<KtGePoint3d> &points,
                                                     std::intptr_t thisGsMarker,
                                                     std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    // Both public forms end in intersect, which takes the plane as a pointer with null for none.
    // The first entity and the two integers are not used.
    return intersect(other, intType, nullptr, points, thisGsMarker, otherGsMarker);
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                                     KtDb::Intersect intType, int, int,
                                                     const KtGePlane &projPlane,
                                                     KtArray<KtGePoint3d> &points,
                                                     std::intptr_t thisGsMarker,
                                                     std::intptr_t otherGsMarker, bool) const
{
    assertReadEnabled();
    return intersect(other, intType, &projPlane, points, thisGsMarker, otherGsMarker);
}

Tavo::ErrorStatus KtDbPolyFaceMeshImp::intersect(const KtDbEntity *other, KtDb::Intersect intType,
                                                 const KtGePlane *projPlane,
                                                 KtArray<KtGePoint3d> &points,
                                                 std::intptr_t thisGsMarker,
                                                 std::intptr_t otherGsMarker) const
{
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    // A missing iterator is an error here, while drawing, explode and snapping treat it as a mesh
    // with nothing in it.
    if (!it)
        return Tavo::eNullIterator;
    const bool resident = !objectId().isNull();
    // Marks where this call's own points begin. A curve through a shared corner meets each edge
    // that ends there and gives the same point several times; the final clean-up removes such
    // repeats and leaves earlier points alone.
    const int first = points.length();
    // Place 0 is a placeholder, so that the face numbers address the list directly.
    std::vector<KtGePoint3d> list(1, KtGePoint3d::kOrigin);
    list.reserve(static_cast<std::size_t>(m_numVertices < 1 ? 8 : m_numVertices + 1));
    for (it->start(); !it->done(); it->step()) {
        KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
        if (sub.status() != Tavo::eOk)
            return sub.status();
        KtDbEntity *entity = sub.get();
        if (const auto *vertex = KtDbPolyFaceMeshVertex::cast(entity)) {
            list.push_back(vertex->position());
            continue;
        }
        const auto *face = KtDbFaceRecord::cast(entity);
        // Stricter than drawing and explode, which skip such an entry: here anything that is
        // neither vertex nor face record ends the call with an error.
        if (!face)
            return Tavo::eWrongSubentityType;
        short c[4];
        pfMeshFaceNumbers(face, c);
        // The placeholder at 0 is no vertex.
        if (c[0] == 0 || !pfMeshFaceFits(c, static_cast<int>(list.size()) - 1))
            continue;
        // The sign is dropped, so edges marked as hidden are intersected like the visible ones.
        const auto at = [&list](short value) { return list[std::abs(static_cast<int>(value))]; };
        Tavo::ErrorStatus es = Tavo::eOk;
        if (c[1] == 0) {
            // The other entity meets the point with the roles, and the markers, swapped.
            KtDb::Intersect mirrored = intType;
            if (intType == KtDb::kExtendThisOne)
                mirrored = KtDb::kExtendArgument;
            else if (intType == KtDb::kExtendArgument)
                mirrored = KtDb::kExtendThisOne;
            // Intersect types other than the two swapped above go through unchanged. The point
            // lives only for this call.
            KtDbPoint point(at(c[0]));
            es = projPlane ? other->intersectWith(&point, mirrored, *projPlane, points,
                                                  otherGsMarker, thisGsMarker)
                           : other->intersectWith(&point, mirrored, points, otherGsMarker,
                                                  thisGsMarker);
        } else if (c[2] == 0) {
            es = ktdbMeshLineWith(at(c[0]), at(c[1]), other, intType, projPlane, points,
                                  otherGsMarker);
        } else {
            const int corners = c[3] == 0 ? 3 : 4;
            // The remainder closes the outline: a triangle gives the edges 0-1, 1-2 and 2-0. The
            // first edge that returns an error ends the loop, and the error is returned below.
            for (int k = 0; k < corners && es == Tavo::eOk; ++k)
                es = ktdbMeshLineWith(at(c[k]), at(c[(k + 1) % corners]), other, intType, projPlane,
                                      points, otherGsMarker);
        }
        if (es != Tavo::eOk)
            return es;
    }
    ktdbMeshDedupePoints(points, first);
    return Tavo::eOk;
}
