// The polyface mesh vertex: facade, transformation, filing and listing.

#include "KtDbPolyFaceMeshVertex.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbListOutput.h"
#include "KtDbMeshImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {
// Implements a location vertex of a polyface mesh on top of the 3D polyline vertex, adding the
// mesh flags, a check on transformations and its own R12 output. The facade reaches its
// implementation through one unchecked cast helper, and asserts access itself for reading and
// setting the position. DWG data and R12 input are left to the base, while current DXF goes
// through shared helpers that take the class name. The functions prefixed ktdb are not tied to
// this class and work on any 3D polyline vertex implementation or DXF filer.
KtRxObject *makeKtDbPolyFaceMeshVertex()
{
    return new KtDbPolyFaceMeshVertex;
}

// The const_cast lets const and non-const facade methods share this helper; the caller remains
// responsible for asserting read or write access.
KtDbPolyFaceMeshVertexImp *pfVertexImpOf(const KtDbPolyFaceMeshVertex *vertex)
{
    return static_cast<KtDbPolyFaceMeshVertexImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbPolyFaceMeshVertex *>(vertex)));
}

// Bits 64 and 128: a vertex of a polyface mesh.
constexpr std::uint8_t kPfVertexFlags = 192;
// From this DXF version value on the R12 writer gives 3D points.
constexpr int kPfVertex3dPointFrom = 12;
} // namespace

int ktdbMeshDxfVersion(const KtDbDxfFiler *filer)
{
    // Both values are preset because the result of dwgVersion is ignored: if the filer leaves them
    // untouched, the answer is the current version.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

KTRX_DEFINE_CLASS(KtDbPolyFaceMeshVertex, KtDbVertex, L"AcDbPolyFaceMeshVertex", L"AcDbVertex", 19,
                  0, 0, makeKtDbPolyFaceMeshVertex, L"VERTEX", L"VuzoduDED Classes")

// ---- The facade -------------------------------------------------------------------------------

KtDbPolyFaceMeshVertex::KtDbPolyFaceMeshVertex()
    : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbPolyFaceMeshVertexImp(this));
}

KtDbPolyFaceMeshVertex::KtDbPolyFaceMeshVertex(const KtGePoint3d &position)
    : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbPolyFaceMeshVertexImp(this, position));
}

// The argument is ignored and no implementation is attached. A class built through this
// constructor must set one derived from KtDbPolyFaceMeshVertexImp before any method here is
// called, as they use the pointer without a null test.
KtDbPolyFaceMeshVertex::KtDbPolyFaceMeshVertex(KtDbSystemInternals *)
    : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbPolyFaceMeshVertex::~KtDbPolyFaceMeshVertex() = default;

KtGePoint3d KtDbPolyFaceMeshVertex::position() const
{
    const KtDbPolyFaceMeshVertexImp *imp = pfVertexImpOf(this);
    imp->assertReadEnabled();
    return imp->rawPosition();
}

Tavo::ErrorStatus KtDbPolyFaceMeshVertex::setPosition(const KtGePoint3d &position)
{
    KtDbPolyFaceMeshVertexImp *imp = pfVertexImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setRawPosition(position);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolyFaceMeshVertex::transformBy(const KtGeMatrix3d &xform)
{
    return pfVertexImpOf(this)->transformBy(xform);
}

// ---- The implementation -----------------------------------------------------------------------

KtDbPolyFaceMeshVertexImp::KtDbPolyFaceMeshVertexImp(KtDbObject *facade)
    : KtDb3dPolylineVertexImp(facade)
{
    // 192 is 64 + 128, whereas a face record writes 128 alone in group 70. Bit 64 is thus what
    // separates a location vertex from a face among R12 VERTEX records.
    setVertexFlags(kPfVertexFlags);
}

KtDbPolyFaceMeshVertexImp::KtDbPolyFaceMeshVertexImp(KtDbObject *facade,
                                                     const KtGePoint3d &position)
    : KtDb3dPolylineVertexImp(facade, position)
{
    setVertexFlags(kPfVertexFlags);
}

KtDbPolyFaceMeshVertexImp::~KtDbPolyFaceMeshVertexImp() = default;

Tavo::ErrorStatus ktdbMeshVertexTransformBy(KtDb3dPolylineVertexImp &vertex,
                                            const KtGeMatrix3d &xform)
{
    // Tested before anything changes, so a refused matrix leaves the vertex and its graphics state
    // as they were. Scaling by 2 on all axes passes; scaling by 2 on x alone gives
    // eCannotScaleNonUniformly.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    vertex.recordGraphicsModified(true);
    // The class name pins the call to the base version. Dispatched virtually, it would land in the
    // override that calls this function and recurse without end.
    return vertex.KtDb3dPolylineVertexImp::transformBy(xform);
}

void ktdbDxfOutMeshVertexPositionR12(const KtDb3dPolylineVertexImp &vertex, KtDbDxfFiler *filer)
{
    // Below version value 12 the point loses its z: (1, 2, 3) goes out as (1, 2). From 12 on, all
    // three coordinates are written.
    if (ktdbMeshDxfVersion(filer) < kPfVertex3dPointFrom)
        (void)filer->writePoint2d(10, KtGePoint2d(vertex.rawPosition().x, vertex.rawPosition().y));
    else
        (void)filer->writePoint3d(10, vertex.rawPosition());
}

Tavo::ErrorStatus KtDbPolyFaceMeshVertexImp::transformBy(const KtGeMatrix3d &xform)
{
    return ktdbMeshVertexTransformBy(*this, xform);
}

void KtDbPolyFaceMeshVertexImp::list() const
{
    assertReadEnabled();
    // Starts from KtDbVertexImp, passing over the direct parent, so the heading and location are
    // printed here.
    KtDbVertexImp::list();
    list_printfStrData(11293, true);               // "Polyface Vertex"
    list_printfWcsPt3dToUcs(rawPosition(), 11254); // "Location:"
}

// ---- DWG --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPolyFaceMeshVertexImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDb3dPolylineVertexImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbPolyFaceMeshVertexImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDb3dPolylineVertexImp::dwgOutFields(filer);
}

// ---- DXF --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPolyFaceMeshVertexImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    // The registered class name is handed over for both writing and reading, so the two directions
    // agree as long as they use the same descriptor.
    return ktdbDxfOut3dVertexFields(*this, filer, KtDbPolyFaceMeshVertex::desc()->name());
}

Tavo::ErrorStatus KtDbPolyFaceMeshVertexImp::dxfInFields(KtDbDxfFiler *filer)
{
    return ktdbDxfIn3dVertexFields(*this, filer, KtDbPolyFaceMeshVertex::desc()->name());
}

Tavo::ErrorStatus KtDbPolyFaceMeshVertexImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    // The direct parent is bypassed here too, which leaves the position and flags to be written
    // below, in that order and only if the common part succeeded.
    const Tavo::ErrorStatus es = KtDbVertexImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    ktdbDxfOutMeshVertexPositionR12(*this, filer);
    // Flags of zero are written only when the filer asks for default values. The constructors set
    // 192, so a vertex with unchanged flags always gets its group 70.
    if (vertexFlags() != 0 || filer->includesDefaultValues())
        (void)filer->writeInt16(70, static_cast<short>(vertexFlags()));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbPolyFaceMeshVertexImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return KtDb3dPolylineVertexImp::dxfInFields_R12(filer);
}
