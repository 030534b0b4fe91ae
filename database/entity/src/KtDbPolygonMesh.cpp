// The polygon mesh: facade, the vertex chain, filing, the drawn grid, grips, transformation,
// explode and listing.

#include "KtDbPolygonMesh.h"

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFace.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbMeshImp.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeVector3d.h"
#include "KtGiContext.h"
#include "KtGiFaceData.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <vector>

namespace {
// KTRX_DEFINE_CLASS takes this function as the factory for the class, so it has to work without
// arguments and return an object that already has its implementation attached.
KtRxObject *makeKtDbPolygonMesh()
{
    return new KtDbPolygonMesh;
}

const GUID kPolygonMeshClassId = {
        0xBB11B7C5, 0xDDA4, 0x45B4, {0xBD, 0xBB, 0xAE, 0xA9, 0x82, 0xEE, 0xCA, 0x75}};

// From this DXF version value on, the POLYLINE record carries its dummy point.
constexpr int kPmMeshDxfPointFrom = 12;

// Const and non-const facade methods share one implementation object, hence the const_cast. No
// access check is made here; the two helpers below add one before they return the pointer.
KtDbPolygonMeshImp *pmMeshImpOf(const KtDbPolygonMesh *mesh)
{
    return static_cast<KtDbPolygonMeshImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbPolygonMesh *>(mesh)));
}

// Asserts read access before the implementation is handed out, so a getter that goes through this
// helper needs no check of its own.
KtDbPolygonMeshImp *pmMeshReadImp(const KtDbPolygonMesh *mesh)
{
    KtDbPolygonMeshImp *imp = pmMeshImpOf(mesh);
    imp->assertReadEnabled();
    return imp;
}

KtDbPolygonMeshImp *pmMeshWriteImp(KtDbPolygonMesh *mesh)
{
    KtDbPolygonMeshImp *imp = pmMeshImpOf(mesh);
    (void)imp->assertWriteEnabled(true, true);
    return imp;
}

// The positions and vertex types of the chain, in order, up to the first vertex that cannot be
// opened when stopAtFailure is set (else such vertices are passed over).
void pmMeshCollect(const KtDbPolygonMeshImp *imp, bool stopAtFailure,
                   std::vector<KtGePoint3d> &points, std::vector<int> &types)
{
    // The true argument skips erased vertices, so the positions gathered here can be fewer than
    // the entries in the chain.
    std::unique_ptr<KtDbObjectIterator> it(imp->vertexIterator(true));
    if (!it)
        return;
    // A null object id means the mesh is not in a database. The flag tells KtDbMeshSubEntAccess
    // which of the two cases it is dealing with when it reaches a vertex.
    const bool resident = !imp->objectId().isNull();
    for (it->start(); !it->done(); it->step()) {
        KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
        const auto *vertex = KtDbPolygonMeshVertex::cast(sub.get());
        // Null stands for a vertex that could not be opened and also for a chain entity of another
        // class. When collection stops here, the points gathered so far stay in the output.
        if (!vertex) {
            if (stopAtFailure)
                return;
            continue;
        }
        // Both vectors grow together, so types[i] belongs to points[i]. pmMeshGrid relies on this
        // when it filters by type.
        points.push_back(vertex->position());
        types.push_back(static_cast<int>(vertex->vertexType()));
    }
}

// The grid of rows x columns from the vertices whose type is wanted, row by row. A mesh closed
// in N gets a column that repeats each row's first point when closeN, one closed in M a row
// that repeats the first when closeM and at least closeMFrom rows fill. The points missing from
// the last row are origin fillers. False when fewer than two rows fill.
bool pmMeshGrid(const std::vector<KtGePoint3d> &all, const std::vector<int> &types,
                bool (*wanted)(int), int rows, int columns, bool closeN, bool closeM,
                int closeMFrom, KtArray<KtGePoint3d> &points, int &outRows, int &outColumns,
                int &fillers)
{
    // The outputs are cleared before any test, so a caller can try a second grid with the same
    // variables after a failed first attempt. After a false return the row and column counts are
    // 0, though points may hold a partial row.
    points.setLogicalLength(0);
    fillers = 0;
    outRows = 0;
    outColumns = 0;
    if (rows < 2 || columns < 2)
        return false;
    // The row length in stored vertices is kept apart from the row length in output points. A mesh
    // of 3 columns closed in N has real = 3 and width = 4.
    const int real = columns;
    const int width = closeN ? columns + 1 : columns;
    // Counts down the vertices still needed. What remains after the loop gives both the number of
    // empty rows and the number of fillers.
    int wantedCount = rows * real;
    // Sizes come from files: the room follows the points there are, not the sizes alone.
    const long long room = static_cast<long long>(rows + 1) * (width + 1);
    const long long most = static_cast<long long>(all.size()) + 2LL * (width + 1);
    // This reserves room and adds no points. A claimed open grid of 30000 x 30000 with 10 vertices
    // asks for 10 + 2 * 30001 = 60012 places instead of about 900 million.
    points.setPhysicalLength(static_cast<int>(std::min(room, most)));
    int inRow = 0;
    KtGePoint3d rowStart;
    for (std::size_t i = 0; i < all.size() && wantedCount > 0; ++i) {
        // A vertex of an unwanted type takes no place in the grid, so fit and control vertices can
        // share one chain without shifting the rows.
        if (!wanted(types[i]))
            continue;
        // The first point of the row is remembered for the closing column. It has to survive the
        // loop too, because a last row that is cut short is closed with it further down.
        if (inRow == 0)
            rowStart = all[i];
        points.append(all[i]);
        --wantedCount;
        if (++inRow == real) {
            if (closeN)
                points.append(rowStart);
            inRow = 0;
        }
    }
    // Integer division counts the rows that got no vertex at all, so a partly filled row still
    // counts as filled. A 4 x 3 grid with 8 vertices leaves 4 wanted: 4 / 3 = 1 empty row, so
    // filled is 3.
    int filled = rows - wantedCount / real;
    if (filled < 2)
        return false;
    // The remainder is what the started row lacks. In the 4 x 3 case with 8 vertices it is 4 % 3 =
    // 1, so one origin point completes the third row and the array stays rectangular.
    fillers = wantedCount % real;
    if (fillers > 0) {
        for (int i = 0; i < fillers; ++i)
            points.append(KtGePoint3d::kOrigin);
        // The loop adds the closing point when a row completes, which a short row never did.
        // rowStart still holds that row's first point.
        if (closeN)
            points.append(rowStart);
    }
    // The threshold is a parameter because callers differ: drawing asks for three filled rows,
    // exploding for two.
    if (closeM && filled >= closeMFrom) {
        // Runs over width, not real, so the repeated row includes the first row's own closing
        // point and has the same length as the others.
        for (int j = 0; j < width; ++j)
            points.append(points[j]);
        ++filled;
    }
    // The returned sizes include the repeated row and column, while fillers counts missing
    // vertices only. Code that looks for the fillers has to allow for a repeated row after them.
    outRows = filled;
    outColumns = width;
    return true;
}

// Accepts both kinds of vertex that lie on the M x N grid, so a plain mesh and the frame of a
// fitted one are drawn by the same path.
bool pmMeshSimpleOrControl(int type)
{
    return type == 0 || type == 1;
}

bool pmMeshFitOnly(int type)
{
    return type == 2;
}

bool pmMeshSimpleOnly(int type)
{
    return type == 0;
}

bool pmMeshControlOnly(int type)
{
    return type == 1;
}
} // namespace

// The class name registered here is also what desc()->name() supplies as the DXF subclass marker
// on writing and reading. Changing it would change the file format.
KTRX_DEFINE_CLASS(KtDbPolygonMesh, KtDbCurve, L"AcDbPolygonMesh", L"AcDbEntity", 19, 0, 0,
                  makeKtDbPolygonMesh, L"POLYLINE", L"VuzoduDED Classes")

// ---- The facade -------------------------------------------------------------------------------

KtDbPolygonMesh::KtDbPolygonMesh() : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base constructor receives a null pointer, so the implementation is attached here. The
    // facade methods dereference it without a null test.
    KtDbSystemInternals::setImpObject(this, new KtDbPolygonMeshImp(this));
}

// Builds a mesh outside any database from a flat list of points, row after row, nSize points to a
// row. The list length is not compared with mSize * nSize; a short list is dealt with when the
// grid is built.
KtDbPolygonMesh::KtDbPolygonMesh(KtDb::PolyMeshType type, short mSize, short nSize,
                                 const KtArray<KtGePoint3d> &vertices, bool mClosed, bool nClosed)
    : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    auto *imp = new KtDbPolygonMeshImp(this);
    KtDbSystemInternals::setImpObject(this, imp);
    imp->setMSize(mSize);
    imp->setNSize(nSize);
    // The flag word is built in full and set once. It starts from kPolygonMeshFlag because the new
    // value replaces the one the implementation's constructor had stored.
    std::uint16_t flags = KtDbPolygonMeshImp::kPolygonMeshFlag;
    if (mClosed)
        flags |= KtDbPolygonMeshImp::kMClosed;
    if (nClosed)
        flags |= KtDbPolygonMeshImp::kNClosed;
    imp->setPolylineFlags(flags);
    imp->setCurveType(static_cast<std::int16_t>(type));
    // The new mesh has no object id yet, so appendVertex takes its path for meshes outside a
    // database and returns before it would add a sequence end.
    for (int i = 0; i < vertices.length(); ++i)
        (void)imp->appendVertex(new KtDbPolygonMeshVertex(vertices[i]));
}

// Ignores its argument and attaches no implementation. Whoever uses this constructor must attach
// one before calling any method that goes through pmMeshImpOf.
KtDbPolygonMesh::KtDbPolygonMesh(KtDbSystemInternals *)
    : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbPolygonMesh::~KtDbPolygonMesh() = default;

KtDb::PolyMeshType KtDbPolygonMesh::polyMeshType() const
{
    return static_cast<KtDb::PolyMeshType>(pmMeshReadImp(this)->curveType());
}

// Stores the type and builds no fit vertices. For drawing, a nonzero type takes effect only
// together with the kSurfaceFit flag, since prepareVertices tests both.
Tavo::ErrorStatus KtDbPolygonMesh::setPolyMeshType(KtDb::PolyMeshType type)
{
    pmMeshImpOf(this)->setCurveType(static_cast<std::int16_t>(type));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolygonMesh::convertToPolyMeshType(KtDb::PolyMeshType)
{
    return Tavo::eNotImplementedYet;
}

short KtDbPolygonMesh::mSize() const
{
    return pmMeshReadImp(this)->mSize();
}

Tavo::ErrorStatus KtDbPolygonMesh::setMSize(short size)
{
    pmMeshWriteImp(this)->setMSize(size);
    return Tavo::eOk;
}

short KtDbPolygonMesh::nSize() const
{
    return pmMeshReadImp(this)->nSize();
}

// The N size decides where the flat vertex chain is cut into rows. With an M size of 4, 12
// vertices form four rows of 3 when N is 3, and three filled rows of 4 once N is set to 4.
Tavo::ErrorStatus KtDbPolygonMesh::setNSize(short size)
{
    pmMeshWriteImp(this)->setNSize(size);
    return Tavo::eOk;
}

bool KtDbPolygonMesh::isMClosed() const
{
    return (pmMeshReadImp(this)->polylineFlags() & KtDbPolygonMeshImp::kMClosed) != 0;
}

bool KtDbPolygonMesh::isNClosed() const
{
    return (pmMeshReadImp(this)->polylineFlags() & KtDbPolygonMeshImp::kNClosed) != 0;
}

// Closing changes a flag and adds no vertices. The joining row is produced whenever a grid is
// built or its edges are walked, so opening the mesh again loses nothing.
Tavo::ErrorStatus KtDbPolygonMesh::makeMClosed()
{
    KtDbPolygonMeshImp *imp = pmMeshWriteImp(this);
    imp->setPolylineFlags(imp->polylineFlags() | KtDbPolygonMeshImp::kMClosed);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolygonMesh::makeMOpen()
{
    KtDbPolygonMeshImp *imp = pmMeshWriteImp(this);
    // Clears this one bit and keeps the rest, among them the polygon mesh bit and the closure in
    // N.
    imp->setPolylineFlags(imp->polylineFlags() & ~KtDbPolygonMeshImp::kMClosed);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolygonMesh::makeNClosed()
{
    KtDbPolygonMeshImp *imp = pmMeshWriteImp(this);
    imp->setPolylineFlags(imp->polylineFlags() | KtDbPolygonMeshImp::kNClosed);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolygonMesh::makeNOpen()
{
    KtDbPolygonMeshImp *imp = pmMeshWriteImp(this);
    imp->setPolylineFlags(imp->polylineFlags() & ~KtDbPolygonMeshImp::kNClosed);
    return Tavo::eOk;
}

short KtDbPolygonMesh::mSurfaceDensity() const
{
    return pmMeshReadImp(this)->mSurfaceDensity();
}

short KtDbPolygonMesh::nSurfaceDensity() const
{
    return pmMeshReadImp(this)->nSurfaceDensity();
}

Tavo::ErrorStatus KtDbPolygonMesh::setMSurfaceDensity(short)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolygonMesh::setNSurfaceDensity(short)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolygonMesh::straighten()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolygonMesh::surfaceFit()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolygonMesh::surfaceFit(KtDb::PolyMeshType, short, short)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolygonMesh::appendVertex(KtDbPolygonMeshVertex *vertex)
{
    return pmMeshImpOf(this)->appendVertex(vertex);
}

Tavo::ErrorStatus KtDbPolygonMesh::appendVertex(KtDbObjectId &vertexId,
                                                KtDbPolygonMeshVertex *vertex)
{
    return pmMeshImpOf(this)->appendVertex(vertexId, vertex);
}

Tavo::ErrorStatus KtDbPolygonMesh::openVertex(KtDbObject *&vertex, KtDbObjectId vertexId,
                                              KtDb::OpenMode mode, bool openErased)
{
    return pmMeshReadImp(this)->openVertex(vertex, vertexId, mode, openErased);
}

Tavo::ErrorStatus KtDbPolygonMesh::openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode)
{
    return pmMeshReadImp(this)->openSequenceEnd(seqEnd, mode);
}

// Erased vertices are included here, unlike in the drawing and transforming code. The iterator is
// newly made and belongs to the caller, who has to delete it.
KtDbObjectIterator *KtDbPolygonMesh::vertexIterator() const
{
    return pmMeshReadImp(this)->vertexIterator(false);
}

// This is the length of the chain, not mSize * nSize, so the vertices of a fitted surface are
// counted along with those of its control grid.
int KtDbPolygonMesh::numVertices() const
{
    return static_cast<int>(pmMeshReadImp(this)->chain().count());
}

// Works for a mesh outside a database and returns null for one with an object id, whose vertices
// are reached through openVertex. The search walks the chain from its start, so a loop over
// indices takes quadratic time.
const KtDbPolygonMeshVertex *KtDbPolygonMesh::vertexAt(int index) const
{
    const KtDbPolygonMeshImp *imp = pmMeshReadImp(this);
    if (index < 0 || !imp->objectId().isNull())
        return nullptr;
    std::unique_ptr<KtDbObjectIterator> it(imp->vertexIterator(false));
    if (!it)
        return nullptr;
    int seen = 0;
    for (it->start(); !it->done(); it->step()) {
        // The index counts chain entries, erased ones included. An entry that is not a mesh vertex
        // still uses up an index and yields null.
        if (seen++ == index)
            return KtDbPolygonMeshVertex::cast(it->entity());
    }
    return nullptr;
}

Tavo::ErrorStatus KtDbPolygonMesh::getClassID(GUID *classId) const
{
    return pmMeshImpOf(this)->getClassID(classId);
}

bool KtDbPolygonMesh::worldDraw(KtGiWorldDraw *worldDraw)
{
    return pmMeshReadImp(this)->worldDraw(worldDraw);
}

// The two unnamed arrays, which callers may expect to hold snap modes and geometry ids, are left
// untouched.
Tavo::ErrorStatus KtDbPolygonMesh::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                                 KtArray<int> &) const
{
    return pmMeshReadImp(this)->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbPolygonMesh::moveGripPointsAt(const KtArray<int> &indices,
                                                    const KtGeVector3d &offset)
{
    return pmMeshImpOf(this)->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbPolygonMesh::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                                  const KtGePoint3d &pickPoint,
                                                  const KtGePoint3d &lastPoint,
                                                  const KtGeMatrix3d &viewXform,
                                                  KtArray<KtGePoint3d> &snapPoints) const
{
    return pmMeshReadImp(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform,
                                               snapPoints);
}

// Gives the same points as the overload above; the extra integer array is not filled.
Tavo::ErrorStatus KtDbPolygonMesh::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                                  const KtGePoint3d &pickPoint,
                                                  const KtGePoint3d &lastPoint,
                                                  const KtGeMatrix3d &viewXform,
                                                  KtArray<KtGePoint3d> &snapPoints,
                                                  KtArray<int> &) const
{
    return pmMeshReadImp(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform,
                                               snapPoints);
}

Tavo::ErrorStatus KtDbPolygonMesh::transformBy(const KtGeMatrix3d &xform)
{
    return pmMeshImpOf(this)->transformBy(xform);
}

Tavo::ErrorStatus KtDbPolygonMesh::getArea(double &area) const
{
    return pmMeshReadImp(this)->getArea(area);
}

// ---- The implementation: the chain ------------------------------------------------------------

KtDbPolygonMeshImp::KtDbPolygonMeshImp(KtDbObject *facade) : Base(facade)
{
    // A default mesh carries its kind in the flag word from the start, even before it has sizes or
    // vertices. The same word is written to DWG files and to DXF group 70.
    setPolylineFlags(kPolygonMeshFlag);
    setCurveType(0);
}

KtDbPolygonMeshImp::~KtDbPolygonMeshImp() = default;

Tavo::ErrorStatus KtDbPolygonMeshImp::getClassID(_GUID *classId) const
{
    *classId = kPolygonMeshClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolygonMeshImp::getArea(double &) const
{
    return Tavo::eOk;
}

// Serves meshes inside and outside a database. Only the first kind records a graphics change,
// checks the returned id and makes sure that the chain ends with a sequence end.
Tavo::ErrorStatus KtDbPolygonMeshImp::appendVertex(KtDbPolygonMeshVertex *vertex)
{
    if (!vertex)
        return Tavo::eNullEntityPointer;
    const bool resident = !objectId().isNull();
    if (resident)
        recordGraphicsModified(true);
    const KtDbObjectId id = append(vertex);
    // Without a database there is no id to judge by, so the result of append is not examined and
    // the call reports success.
    if (!resident)
        return Tavo::eOk;
    if (id.isNull())
        return Tavo::eInvalidInput;
    chain().addSeqEndIfNotPresent();
    return Tavo::eOk;
}

// This variant promises an id, so it refuses a mesh outside a database with eNoDatabase; such a
// mesh has to use the overload without an id.
Tavo::ErrorStatus KtDbPolygonMeshImp::appendVertex(KtDbObjectId &vertexId,
                                                   KtDbPolygonMeshVertex *vertex)
{
    if (!vertex)
        return Tavo::eNullEntityPointer;
    if (objectId().isNull())
        return Tavo::eNoDatabase;
    recordGraphicsModified(true);
    // The caller's id is overwritten even when the append fails; in that case it is null and
    // eInvalidInput is returned.
    vertexId = append(vertex);
    if (vertexId.isNull())
        return Tavo::eInvalidInput;
    chain().addSeqEndIfNotPresent();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolygonMeshImp::openVertex(KtDbObject *&vertex, KtDbObjectId vertexId,
                                                 KtDb::OpenMode mode, bool openErased) const
{
    // Cleared first so that a failed open does not leave the caller with an old pointer. The id
    // then goes straight to the open call without a lookup in the chain.
    vertex = nullptr;
    return ktdbOpenKtDbObject(vertex, vertexId, mode, openErased);
}

Tavo::ErrorStatus KtDbPolygonMeshImp::openSequenceEnd(KtDbSequenceEnd *&seqEnd,
                                                      KtDb::OpenMode mode) const
{
    seqEnd = nullptr;
    return chain().openSequenceEnd(seqEnd, mode);
}

void KtDbPolygonMeshImp::setSequenceEnd(KtDbObjectId seqEndId)
{
    (void)assertWriteEnabled(true, true);
    chain().setSeqEndId(seqEndId);
}

KtDbObjectIterator *KtDbPolygonMeshImp::vertexIterator(bool skipErased) const
{
    return chain().newIterator(true, skipErased);
}

// Markers are vertex indices plus one, so that 0 can mean no marker. The first vertex gets 1, and
// an id that getIndex reports as 0xFFFFFFFF, meaning not found, gets 0.
long KtDbPolygonMeshImp::getGsMarkerBySubEnt(KtDbObjectId id) const
{
    const unsigned index = getIndex(id);
    return index == 0xFFFFFFFFu ? 0 : static_cast<long>(index) + 1;
}

Tavo::ErrorStatus KtDbPolygonMeshImp::subClose()
{
    // The base closes first and its status is kept, so the work on the chain below takes place
    // whatever the result and the caller still sees the base's status.
    const Tavo::ErrorStatus es = Base::subClose();
    // An empty mesh gets no sequence end. A mesh with vertices gets one here if it lacks it, which
    // covers vertices that were appended while it was outside a database.
    if (chain().count() > 0) {
        if (!objectId().isNull())
            chain().makeDBROList();
        chain().addSeqEndIfNotPresent();
    }
    return es;
}

// The base copies the mesh's own data, then copyContainerDataFrom deals with what the mesh
// contains. The cast between them turns away a source that is not a database object before the
// second step starts.
Tavo::ErrorStatus KtDbPolygonMeshImp::copyFrom(const KtRxObject *other)
{
    const Tavo::ErrorStatus es = Base::copyFrom(other);
    if (es != Tavo::eOk)
        return es;
    if (!KtDbObject::cast(other))
        return Tavo::eInvalidInput;
    return copyContainerDataFrom(other);
}

// ---- Filing -----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPolygonMeshImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    // Calls the curve level directly because the base's own fields come after the six mesh values
    // in the record. Going through Base first would read them in the wrong order.
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    std::int16_t flags = 0;
    std::int16_t type = 0;
    (void)filer->readInt16(&flags);
    (void)filer->readInt16(&type);
    (void)filer->readInt16(&m_mSize);
    (void)filer->readInt16(&m_nSize);
    (void)filer->readInt16(&m_mDensity);
    (void)filer->readInt16(&m_nDensity);
    // Flags and type are read into locals because they are set through setters, while sizes and
    // densities go straight into their members. The sizes are taken as filed; the code that builds
    // grids checks them on use.
    setPolylineFlags(static_cast<std::uint16_t>(flags));
    setCurveType(type);
    // The results of the single reads are dropped, so this test of the filer's status stands for
    // all six.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    return Base::dwgInFields(filer);
}

// Must write in exactly the order dwgInFields reads: curve data, flags, curve type, M and N size,
// M and N density, then the base's fields. DWG fields have no tags, so a swap would go unnoticed
// until the values came back wrong.
Tavo::ErrorStatus KtDbPolygonMeshImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt16(static_cast<std::int16_t>(polylineFlags()));
    (void)filer->writeInt16(curveType());
    (void)filer->writeInt16(m_mSize);
    (void)filer->writeInt16(m_nSize);
    (void)filer->writeInt16(m_mDensity);
    (void)filer->writeInt16(m_nDensity);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    return Base::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbPolygonMeshImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbCurveImp::dxfOutFields(filer);
    // A bag filer receives the complete set of groups, defaults included, while an ordinary DXF
    // file leaves out what is zero.
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    (void)filer->writeString(100, KtDbPolygonMesh::desc()->name());
    (void)filer->writeInt16(66, 1);
    (void)filer->writePoint3d(10, KtGePoint3d::kOrigin);
    (void)filer->writeInt16(70, static_cast<short>(polylineFlags()));
    if (bag) {
        (void)filer->writeDouble(40, 0.0);
        (void)filer->writeDouble(41, 0.0);
        (void)filer->writeVector3d(210, KtGeVector3d::kZAxis, 16);
    }
    // The array order fixes the group codes 71 to 75, so the entries must not be rearranged. A 4 x
    // 3 mesh without densities and with type 0 writes 71 = 4 and 72 = 3 to a file, but all five
    // groups to a bag.
    const short values[5] = {m_mSize, m_nSize, m_mDensity, m_nDensity, curveType()};
    for (short k = 0; k < 5; ++k) {
        if (bag || values[k] != 0)
            (void)filer->writeInt16(static_cast<short>(71 + k), values[k]);
    }
    return filer->filerStatus();
}

void KtDbPolygonMeshImp::readMeshGroups(KtDbDxfFiler *filer, bool r12)
{
    // An R12 entity's other groups are the common entity groups; a later file's subclass holds
    // only the mesh's own.
    resbuf rb{};
    // Reading ends at the first group the filer does not deliver, and the callers then return the
    // filer's status. A group that is absent leaves its member as it was.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 70:
            setPolylineFlags(static_cast<std::uint16_t>(rb.resval.rint));
            break;
        case 71:
            m_mSize = rb.resval.rint;
            break;
        case 72:
            m_nSize = rb.resval.rint;
            break;
        case 73:
            m_mDensity = rb.resval.rint;
            break;
        case 74:
            m_nDensity = rb.resval.rint;
            break;
        case 75:
            setCurveType(rb.resval.rint);
            break;
        // Known groups with nothing to store. Naming them keeps them out of the default branch,
        // which would pass them to the common entity reader for an R12 entity.
        case 40:
        case 41:
        case 210:
            break;
        default:
            // In later files the 66 and 10 groups that dxfOutFields writes end up here and are
            // dropped. In R12 there are no subclass markers, so layer, colour and the like arrive
            // mixed with the mesh's groups and have to be passed on.
            if (r12)
                (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
}

Tavo::ErrorStatus KtDbPolygonMeshImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // When the mesh's subclass marker does not come next, the call succeeds and the mesh values
    // stay as they were.
    if (!filer->atSubclassData(KtDbPolygonMesh::desc()->name()))
        return Tavo::eOk;
    readMeshGroups(filer, false);
    return filer->filerStatus();
}

// The R12 form has no subclass marker and writes groups 71 to 75 even when they are zero, unlike
// dxfOutFields for an ordinary file.
Tavo::ErrorStatus KtDbPolygonMeshImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt16(66, 1);
    if (ktdbMeshDxfVersion(filer) >= kPmMeshDxfPointFrom)
        (void)filer->writePoint3d(10, KtGePoint3d::kOrigin);
    (void)filer->writeInt16(70, static_cast<short>(polylineFlags()));
    (void)filer->writeInt16(71, m_mSize);
    (void)filer->writeInt16(72, m_nSize);
    (void)filer->writeInt16(73, m_mDensity);
    (void)filer->writeInt16(74, m_nDensity);
    (void)filer->writeInt16(75, curveType());
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbPolygonMeshImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    // No curve-level reader is called first, because readMeshGroups with r12 set hands the common
    // entity groups on as it meets them.
    readMeshGroups(filer, true);
    return filer->filerStatus();
}

// ---- The drawn grid ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPolygonMeshImp::prepareVertices(short type, int &rows, int &columns,
                                                      KtArray<KtGePoint3d> &points,
                                                      int &fillers) const
{
    assertReadEnabled();
    const KtDbDatabase *db = database();
    // The fitted surface is shown when the mesh is flagged as fitted, its type is nonzero and the
    // database's splframe setting is off. Passing type 0 therefore always selects the M x N grid.
    const bool fit = (polylineFlags() & kSurfaceFit) && type != 0 && (!db || !db->splframe());
    // The fit grid is sized by the densities and the control grid by the sizes. Mixing the two
    // would cut the rows at the wrong vertices.
    const int wantRows = fit ? m_mDensity : m_mSize;
    const int wantColumns = fit ? m_nDensity : m_nSize;
    std::vector<KtGePoint3d> all;
    std::vector<int> types;
    // Collection stops at a vertex that cannot be opened. Passing over it would move every later
    // vertex one place forward and skew the rest of the grid.
    pmMeshCollect(this, true, all, types);
    // With two columns the closing edge would run back over the only edge a row has, so closing in
    // N needs at least three.
    const bool closeN = (polylineFlags() & kNClosed) && wantColumns >= 3;
    // Closing in M takes three rows that the vertices fill.
    const bool closeM = (polylineFlags() & kMClosed) != 0;
    if (!pmMeshGrid(all, types, fit ? pmMeshFitOnly : pmMeshSimpleOrControl, wantRows, wantColumns,
                    closeN, closeM, 3, points, rows, columns, fillers)) {
        rows = 0;
        columns = 0;
        return Tavo::eDegenerateGeometry;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolygonMeshImp::prepareVertices(int &rows, int &columns,
                                                      KtArray<KtGePoint3d> &points,
                                                      int &fillers) const
{
    if (prepareVertices(curveType(), rows, columns, points, fillers) == Tavo::eOk)
        return Tavo::eOk;
    // If the fitted grid cannot be built, for example because there are no fit vertices, type 0
    // retries with the control grid so that the mesh still shows.
    return prepareVertices(0, rows, columns, points, fillers);
}

bool KtDbPolygonMeshImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    int rows = 0;
    int columns = 0;
    int fillers = 0;
    KtArray<KtGePoint3d> points;
    // A mesh without a usable grid draws nothing but still returns true.
    if (prepareVertices(rows, columns, points, fillers) != Tavo::eOk)
        return true;
    // The database of the drawing context takes precedence and the mesh's own is the fallback. If
    // neither exists, the line type is left alone.
    KtDbDatabase *db = worldDraw->context() ? worldDraw->context()->database() : nullptr;
    if (!db)
        db = database();
    if (db)
        worldDraw->subEntityTraits().setLineType(db->continuousLinetype());
    // Declared outside the block that fills it, because faces is given a raw pointer to these
    // bytes and they must still exist when mesh() is called.
    std::vector<std::uint8_t> visibility;
    KtGiFaceData faces;
    if (fillers != 0) {
        // The faces that touch the origin fillers of the last real row are hidden.
        const int perRow = columns - 1;
        const int faceRows = rows - 1;
        // One byte per face, row by row, initially visible. A grid of rows x columns points has
        // (rows - 1) * (columns - 1) faces.
        visibility.assign(static_cast<std::size_t>(perRow * faceRows), 1);
        // A grid closed in M has a repeated first row, so at least four rows; one of two is open.
        const bool closedM = (polylineFlags() & kMClosed) && rows >= 4;
        // In a grid closed in M the fillers sit in the last row but one, so the face rows on both
        // sides of it are affected. With 4 point rows there are 3 face rows, and rows 1 and 2 are
        // visited.
        const int lastReal = closedM ? faceRows - 2 : faceRows - 1;
        for (int row = lastReal; row <= lastReal + (closedM ? 1 : 0); ++row) {
            if (row < 0)
                continue;
            // An open 4 x 3 mesh with 8 vertices has 3 point rows, perRow = 2 and one filler at
            // the end of the last row. Only k = 1 in face row 1 is visited, so entry 1 * 2 + 1 = 3
            // is hidden.
            for (int k = perRow - fillers; k < perRow; ++k) {
                if (k >= 0)
                    visibility[static_cast<std::size_t>(row * perRow + k)] = 0;
            }
        }
        faces.setVisibility(visibility.data());
    }
    (void)worldDraw->geometry().mesh(static_cast<std::uint32_t>(rows),
                                     static_cast<std::uint32_t>(columns), points.asArrayPtr(),
                                     nullptr, fillers != 0 ? &faces : nullptr, nullptr, true);
    return true;
}

// ---- Grips and transformation -----------------------------------------------------------------

Tavo::ErrorStatus KtDbPolygonMeshImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    std::vector<KtGePoint3d> all;
    std::vector<int> types;
    pmMeshCollect(this, false, all, types);
    const bool fitted = (polylineFlags() & kSurfaceFit) != 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Vertices computed by a surface fit offer no grip, since the shape is edited through the
        // control vertices. Points are appended, so what the caller's array already held stays.
        if (!(fitted && types[i] == 2))
            gripPoints.append(all[i]);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolygonMeshImp::moveGripPointsAt(const KtArray<int> &indices,
                                                       const KtGeVector3d &offset)
{
    // A zero offset is reported as invalid input, like an empty index list, before any change is
    // recorded.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    // The positions are taken before anything moves. New positions are worked out from this copy,
    // so an index that comes up twice sets the same place again and does not add the offset twice.
    KtArray<KtGePoint3d> grips;
    (void)getGripPoints(grips);
    const int count = ktdbMeshGripMoveCount(indices, grips);
    const bool resident = !objectId().isNull();
    const bool fitted = (polylineFlags() & kSurfaceFit) != 0;
    for (int i = 0; i < count; ++i) {
        const int k = indices[i];
        // An index outside the grip list is skipped and the remaining ones are still handled.
        if (k < 0 || k >= grips.length())
            continue;
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        if (!it)
            return Tavo::eOk;
        int position = 0;
        // The grip index is used as a position in the chain, counted over vertices that are not
        // erased, so the order of grips and the order of the chain have to agree.
        for (it->start(); !it->done() && position < k; it->step())
            ++position;
        if (it->done())
            continue;
        KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
        auto *vertex = KtDbPolygonMeshVertex::cast(sub.get());
        if (!vertex || (fitted && vertex->vertexType() == KtDb::kFitMeshVertex))
            continue;
        // The vertex was opened for reading just to check its class and type. It is raised to
        // write access once it is certain that it will move.
        if (sub.upgrade() != Tavo::eOk)
            continue;
        (void)vertex->setPosition(grips[k] + offset);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolygonMeshImp::transformBy(const KtGeMatrix3d &xform)
{
    // Tested before anything is touched, so a refused matrix leaves the mesh unchanged. Matrices
    // that scale uniformly and keep right angles are accepted.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    recordGraphicsModified(true);
    (void)assertWriteEnabled(true, true);
    const bool resident = !objectId().isNull();
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (it) {
        // The shape lives entirely in the vertices, so moving the mesh means transforming each one
        // in turn. The mesh's extended data is transformed afterwards.
        for (it->start(); !it->done(); it->step()) {
            KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
            auto *vertex = KtDbPolygonMeshVertex::cast(sub.get());
            if (!vertex || sub.upgrade() != Tavo::eOk)
                continue;
            (void)vertex->transformBy(xform);
        }
    }
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

// ---- Explode and listing ----------------------------------------------------------------------

Tavo::ErrorStatus KtDbPolygonMeshImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    assertReadEnabled();
    std::vector<KtGePoint3d> all;
    std::vector<int> types;
    pmMeshCollect(this, false, all, types);
    const KtDbDatabase *db = database();
    const bool closeN = (polylineFlags() & kNClosed) != 0;
    const bool closeM = (polylineFlags() & kMClosed) != 0;
    KtArray<KtGePoint3d> points;
    int rows = 0;
    int columns = 0;
    int fillers = 0;
    bool made = false;
    // Each case uses a single vertex type with matching dimensions: control vertices on M x N when
    // splframe is on, otherwise fit vertices on the densities, and plain vertices for type 0. Two
    // filled rows are enough to close in M here, where drawing asks for three.
    if (curveType() != 0) {
        if (db && db->splframe())
            made = pmMeshGrid(all, types, pmMeshControlOnly, m_mSize, m_nSize, closeN, closeM, 2,
                              points, rows, columns, fillers);
        else
            made = pmMeshGrid(all, types, pmMeshFitOnly, m_mDensity, m_nDensity, closeN, closeM, 2,
                              points, rows, columns, fillers);
    } else {
        made = pmMeshGrid(all, types, pmMeshSimpleOnly, m_mSize, m_nSize, closeN, closeM, 2, points,
                          rows, columns, fillers);
    }
    // Plain vertices are the last resort when the grid for the curve type does not fill two rows.
    if (!made)
        made = pmMeshGrid(all, types, pmMeshSimpleOnly, m_mSize, m_nSize, closeN, closeM, 2, points,
                          rows, columns, fillers);
    // Returns before any face is created, so the caller's array is untouched when there is no
    // grid.
    if (!made)
        return Tavo::eDegenerateGeometry;
    const int extraRow = closeM ? 1 : 0;
    // Closing rows and columns are already part of the points, so plain neighbours are all that is
    // needed. A full 4 x 3 mesh gives 3 * 2 = 6 faces, and 3 * 3 = 9 when closed in N.
    for (int r = 1; r < rows; ++r) {
        for (int c = 1; c < columns; ++c) {
            // Leaves out faces that would reach to an origin filler. In an open grid of 3 x 3
            // points with one filler, only r = 2, c = 2 meets both tests; a repeated row in M
            // shifts the row test so that the rows on both sides of the fillers are covered.
            if (c + fillers > columns - 1 && r + 1 + extraRow > rows - 1)
                continue;
            // The corners go round the quadrilateral, along one row and back along the next, so
            // that its edges do not cross. The new face is not added to a database here; it goes
            // to the caller through entitySet.
            auto *face = new KtDbFace;
            (void)face->setPropertiesFrom(KtDbEntity::cast(facade()), true);
            (void)face->setVertexAt(0, points[(r - 1) * columns + c - 1]);
            (void)face->setVertexAt(1, points[(r - 1) * columns + c]);
            (void)face->setVertexAt(2, points[r * columns + c]);
            (void)face->setVertexAt(3, points[r * columns + c - 1]);
            entitySet.append(face);
        }
    }
    return Tavo::eOk;
}

void KtDbPolygonMeshImp::list() const
{
    assertReadEnabled();
    KtDbCurveImp::list();
    // Two 16-bit values with sign and the x between them take at most 13 characters plus the
    // terminator, so 32 is ample.
    wchar_t density[32];
    (void)std::swprintf(density, 32, L"%dx%d", static_cast<int>(m_mSize),
                        static_cast<int>(m_nSize));
    list_printfStr(density, 11311); // "Mesh Density:"
    if (polylineFlags() & kMClosed)
        list_printfStrData(11312, true); // "Mesh:M Closed"
    if (polylineFlags() & kNClosed)
        list_printfStrData(11313, true); // "Mesh:N Closed"
    int count = 0;
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (it) {
        const bool resident = !objectId().isNull();
        for (it->start(); !it->done(); it->step()) {
            KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
            // Entities that cannot be opened are neither listed nor counted. One of another class
            // is counted but not listed.
            if (!sub.get())
                continue;
            if (KtDbPolygonMeshVertex::cast(sub.get()))
                sub.get()->list();
            ++count;
        }
    }
    KtDbSequenceEnd *seqEnd = nullptr;
    // A sequence end is opened by id, so this applies to a mesh in a database. The object has to
    // be closed again after it is listed.
    if (!objectId().isNull() && openSequenceEnd(seqEnd, KtDb::kForRead) == Tavo::eOk && seqEnd) {
        seqEnd->list();
        (void)seqEnd->close();
    }
    if (count != 0)
        list_printfInt(count, 11319); // "Number of vertices:"
}

// ---- Object snap ------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPolygonMeshImp::getOsnapPoints(KtDb::OsnapMode osnapMode,
                                                     const KtGePoint3d &pickPoint,
                                                     const KtGePoint3d &lastPoint,
                                                     const KtGeMatrix3d &viewXform,
                                                     KtArray<KtGePoint3d> &snapPoints) const
{
    std::vector<KtGePoint3d> all;
    std::vector<int> types;
    pmMeshCollect(this, false, all, types);
    // The control grid M x N, whatever the fitted grid.
    const int rows = m_mSize;
    const int columns = m_nSize;
    const bool closedM = (polylineFlags() & kMClosed) != 0;
    const bool closedN = (polylineFlags() & kNClosed) != 0;
    // The index is computed as size_t, because rows times columns read from a file could be very
    // large.
    const auto at = [&](int i, int j) { return static_cast<std::size_t>(i) * columns + j; };
    // Ignores an edge when one of its ends lies beyond the collected positions, so the loop below
    // may ask for neighbours that do not exist.
    const auto snap = [&](std::size_t a, std::size_t b) {
        if (a >= all.size() || b >= all.size())
            return;
        // A temporary line between the two positions answers the snap query, so the mesh needs no
        // snap geometry of its own. The points from the separate edges gather in the same array.
        KtDbLine line(all[a], all[b]);
        (void)line.getOsnapPoints(osnapMode, 0, pickPoint, lastPoint, viewXform, snapPoints);
    };
    // Rows past the collected positions give no line; sizes from a file may promise more.
    const int reached = columns > 0 && rows > 0 ? static_cast<int>(std::min<std::size_t>(
                                static_cast<std::size_t>(rows), all.size() / columns + 1))
                                                : 0;
    // With a claimed 1000 x 3 and 7 positions, 7 / 3 + 1 = 3 rows are visited, and the test in the
    // inner loop ends the third after its first column.
    for (int i = 0; i < reached; ++i) {
        for (int j = 0; j < columns && at(i, j) < all.size(); ++j) {
            // Every position contributes the edge to the next column and the edge to the next row,
            // so no edge is visited twice. A full open 4 x 3 mesh has 8 + 9 = 17 edges; closing in
            // N adds 4 and closing in M adds 3.
            if (j < columns - 1)
                snap(at(i, j), at(i, j + 1));
            else if (closedN)
                snap(at(i, columns - 1), at(i, 0));
            if (i < rows - 1)
                snap(at(i, j), at(i + 1, j));
            else if (closedM)
                snap(at(rows - 1, j), at(0, j));
        }
    }
    return Tavo::eOk;
}

// The passed-in entity for this mesh and its marker are ignored: the whole mesh takes part. The
// null plane tells intersect that there is no projection.
Tavo::ErrorStatus KtDbPolygonMeshImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                                    KtDb::Intersect intType, int, int,
                                                    KtArray<KtGePoint3d> &points, std::intptr_t,
                                                    std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    return intersect(other, intType, nullptr, points, otherGsMarker);
}

Tavo::ErrorStatus KtDbPolygonMeshImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                                    KtDb::Intersect intType, int, int,
                                                    const KtGePlane &projPlane,
                                                    KtArray<KtGePoint3d> &points, std::intptr_t,
                                                    std::intptr_t otherGsMarker, bool) const
{
    assertReadEnabled();
    return intersect(other, intType, &projPlane, points, otherGsMarker);
}

Tavo::ErrorStatus KtDbPolygonMeshImp::intersect(const KtDbEntity *other, KtDb::Intersect intType,
                                                const KtGePlane *projPlane,
                                                KtArray<KtGePoint3d> &points,
                                                std::intptr_t otherGsMarker) const
{
    // The database is needed for its splframe setting alone, so a mesh outside a database borrows
    // the working one.
    const KtDbDatabase *db = database();
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    const bool fitted = (polylineFlags() & kSurfaceFit) != 0;
    // The frame counts only for a fitted mesh. It selects the control vertices and the M x N sizes
    // instead of the fit vertices and the densities.
    const bool frame = fitted && db && db->splframe();
    const int rows = fitted && !frame ? m_mDensity : m_mSize;
    const int columns = fitted && !frame ? m_nDensity : m_nSize;
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (!it)
        return Tavo::eNullIterator;
    const bool resident = !objectId().isNull();
    std::vector<KtGePoint3d> grid;
    // Sizes of zero or less give 0, so no vertex is read and the call succeeds without points.
    const std::size_t wanted =
            rows > 0 && columns > 0 ? static_cast<std::size_t>(rows) * columns : 0;
    for (it->start(); !it->done() && grid.size() < wanted; it->step()) {
        KtDbMeshSubEntAccess sub(*it, resident, KtDb::kForRead);
        // Unlike pmMeshCollect, this loop returns the status of a failed open, so the caller does
        // not get an incomplete result reported as success.
        if (sub.status() != Tavo::eOk)
            return sub.status();
        const auto *vertex = KtDbPolygonMeshVertex::cast(sub.get());
        if (!vertex)
            continue;
        const int type = static_cast<int>(vertex->vertexType());
        if (frame ? type == 1 : (type == 0 || type == 2))
            grid.push_back(vertex->position());
    }
    // Remembers how many points the caller already had, so that the removal of duplicates at the
    // end starts after them.
    const int first = points.length();
    // Integer division drops a row that is not complete: 8 positions with 3 columns give 2 rows.
    // No origin fillers are used here, so no edge leads to a made-up point.
    const int filledRows = columns > 0 ? static_cast<int>(grid.size()) / columns : 0;
    const auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(i) * columns + j]; };
    for (int i = 0; i < filledRows; ++i) {
        for (int j = 0; j < columns; ++j) {
            Tavo::ErrorStatus es = Tavo::eOk;
            // Each position is joined to the one above it and the one to its left, which covers
            // every inner edge once. The closing edges are handled separately below.
            if (i > 0)
                es = ktdbMeshLineWith(at(i - 1, j), at(i, j), other, intType, projPlane, points,
                                      otherGsMarker);
            if (es == Tavo::eOk && j > 0)
                es = ktdbMeshLineWith(at(i, j - 1), at(i, j), other, intType, projPlane, points,
                                      otherGsMarker);
            // An error ends the search at once. Points found up to then stay in the array, without
            // the removal of duplicates.
            if (es != Tavo::eOk)
                return es;
        }
        // With a single column the closing edge would join a point to itself.
        if ((polylineFlags() & kNClosed) && columns > 1) {
            const Tavo::ErrorStatus es = ktdbMeshLineWith(
                    at(i, columns - 1), at(i, 0), other, intType, projPlane, points, otherGsMarker);
            if (es != Tavo::eOk)
                return es;
        }
    }
    if ((polylineFlags() & kMClosed) && filledRows > 1) {
        for (int j = 0; j < columns; ++j) {
            const Tavo::ErrorStatus es =
                    ktdbMeshLineWith(at(filledRows - 1, j), at(0, j), other, intType, projPlane,
                                     points, otherGsMarker);
            if (es != Tavo::eOk)
                return es;
        }
    }
    // Edges share their end points, so a hit exactly on a grid vertex can be reported by up to
    // four of them. This step reduces such repeats among the new points.
    ktdbMeshDedupePoints(points, first);
    return Tavo::eOk;
}
