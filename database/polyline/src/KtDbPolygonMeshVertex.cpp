// The polygon mesh vertex: facade, vertex type, transformation, filing and listing.

#include "KtDbPolygonMeshVertex.h"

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
// Serves as the factory that the class definition below takes. The default constructor it calls
// attaches its own implementation, so the object it returns is ready for the facade methods.
KtRxObject *makeKtDbPolygonMeshVertex()
{
    return new KtDbPolygonMeshVertex;
}

// One helper serves reading and writing methods alike: the const_cast drops the constness, so the
// compiler no longer guards it and each path has to assert read or write access itself. The
// downcast is unchecked and relies on the constructors having attached a KtDbPolygonMeshVertexImp.
KtDbPolygonMeshVertexImp *pmVertexImpOf(const KtDbPolygonMeshVertex *vertex)
{
    return static_cast<KtDbPolygonMeshVertexImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbPolygonMeshVertex *>(vertex)));
}

// Bit 64: a vertex of a polygon mesh.
constexpr std::uint8_t kPmVertexFlags = 64;
} // namespace

// The DXF methods further down fetch their class name through desc()->name(), so the names given
// here reach the DXF code as well as the class registry.
KTRX_DEFINE_CLASS(KtDbPolygonMeshVertex, KtDbVertex, L"AcDbPolygonMeshVertex", L"AcDbVertex", 19, 0,
                  0, makeKtDbPolygonMeshVertex, L"VERTEX", L"VuzoduDED Classes")

// ---- The facade -------------------------------------------------------------------------------

KtDbPolygonMeshVertex::KtDbPolygonMeshVertex()
    : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base constructor receives a null internals pointer and the implementation is attached in
    // this body. Methods that go through pmVertexImpOf have nothing to work on before this line
    // has run.
    KtDbSystemInternals::setImpObject(this, new KtDbPolygonMeshVertexImp(this));
}

KtDbPolygonMeshVertex::KtDbPolygonMeshVertex(const KtGePoint3d &position)
    : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbPolygonMeshVertexImp(this, position));
}

// Attaches no implementation and leaves its argument unused, so one has to be set with
// setImpObject before any method that needs it is called.
KtDbPolygonMeshVertex::KtDbPolygonMeshVertex(KtDbSystemInternals *)
    : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbPolygonMeshVertex::~KtDbPolygonMeshVertex() = default;

// Translates the vertex type of the implementation, which speaks in 3D polyline terms, into the
// mesh enumeration. Whatever is neither a control nor a fit vertex is reported as a simple mesh
// vertex.
KtDb::PolyMeshVertexType KtDbPolygonMeshVertex::vertexType() const
{
    switch (pmVertexImpOf(this)->vertexType()) {
    case KtDb::kControlVertex3d:
        return KtDb::kControlMeshVertex;
    case KtDb::kFitVertex3d:
        return KtDb::kFitMeshVertex;
    default:
        return KtDb::kSimpleMeshVertex;
    }
}

KtGePoint3d KtDbPolygonMeshVertex::position() const
{
    const KtDbPolygonMeshVertexImp *imp = pmVertexImpOf(this);
    // rawPosition is read straight from the implementation, so the access check has to be made
    // here first.
    imp->assertReadEnabled();
    return imp->rawPosition();
}

Tavo::ErrorStatus KtDbPolygonMeshVertex::setPosition(const KtGePoint3d &position)
{
    KtDbPolygonMeshVertexImp *imp = pmVertexImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setRawPosition(position);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolygonMeshVertex::transformBy(const KtGeMatrix3d &xform)
{
    return pmVertexImpOf(this)->transformBy(xform);
}

// ---- The implementation -----------------------------------------------------------------------

KtDbPolygonMeshVertexImp::KtDbPolygonMeshVertexImp(KtDbObject *facade)
    : KtDb3dPolylineVertexImp(facade)
{
    // Both constructors set the flag because neither calls the other. dxfOutFields_R12 writes the
    // flags as group 70, where bit 64 marks the vertex as part of a polygon mesh.
    setVertexFlags(kPmVertexFlags);
}

KtDbPolygonMeshVertexImp::KtDbPolygonMeshVertexImp(KtDbObject *facade, const KtGePoint3d &position)
    : KtDb3dPolylineVertexImp(facade, position)
{
    setVertexFlags(kPmVertexFlags);
}

KtDbPolygonMeshVertexImp::~KtDbPolygonMeshVertexImp() = default;

Tavo::ErrorStatus KtDbPolygonMeshVertexImp::transformBy(const KtGeMatrix3d &xform)
{
    return ktdbMeshVertexTransformBy(*this, xform);
}

void KtDbPolygonMeshVertexImp::list() const
{
    assertReadEnabled();
    // Names KtDbVertexImp directly, so a listing by the nearer base KtDb3dPolylineVertexImp is
    // bypassed and the type and location lines are printed once, from here.
    KtDbVertexImp::list();
    unsigned text = 11315; // "Standard vertex."
    // The control bit is tested before the generated bit: a vertex carrying both is listed as a
    // control point.
    if (vertexFlags() & kFrameControl)
        text = 11316; // "Spline-fit or curve-fit control point."
    else if (vertexFlags() & kFitGenerated)
        text = 11317;                              // "Spline-fit or curve-fit generated point."
    list_printfStr(text, 11314);                   // "Vertex type:"
    list_printfWcsPt3dToUcs(rawPosition(), 11254); // "Location:"
}

// ---- DWG --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPolygonMeshVertexImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDb3dPolylineVertexImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbPolygonMeshVertexImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDb3dPolylineVertexImp::dwgOutFields(filer);
}

// ---- DXF --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPolygonMeshVertexImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return ktdbDxfOut3dVertexFields(*this, filer, KtDbPolygonMeshVertex::desc()->name());
}

Tavo::ErrorStatus KtDbPolygonMeshVertexImp::dxfInFields(KtDbDxfFiler *filer)
{
    return ktdbDxfIn3dVertexFields(*this, filer, KtDbPolygonMeshVertex::desc()->name());
}

// Writes the common vertex fields, then the position, then the flags in group 70. A failure in the
// common part ends the method at once; later write errors are picked up together from the filer's
// status at the end.
Tavo::ErrorStatus KtDbPolygonMeshVertexImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbVertexImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    ktdbDxfOutMeshVertexPositionR12(*this, filer);
    (void)filer->writeInt16(70, static_cast<short>(vertexFlags()));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbPolygonMeshVertexImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return KtDb3dPolylineVertexImp::dxfInFields_R12(filer);
}
