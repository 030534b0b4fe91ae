// The 3D polyline vertex: facade, vertex type, transformation, filing and listing.

#include "KtDb3dPolylineVertex.h"

#include "KtDb3dPolylineVertexImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbDxfInFiler.h"
#include "KtDbListOutput.h"
#include "KtDbMeshImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {
// Factory passed to the class registration below, through which a vertex can be created from its
// runtime class alone.
KtRxObject *makeKtDb3dPolylineVertex()
{
    return new KtDb3dPolylineVertex;
}

// Gives a writable implementation even for a const facade, so the reading methods hold it through
// a pointer to const. The static cast is unchecked and relies on the constructors having installed
// a KtDb3dPolylineVertexImp or a class derived from it.
KtDb3dPolylineVertexImp *vertex3dImpOf(const KtDb3dPolylineVertex *vertex)
{
    return static_cast<KtDb3dPolylineVertexImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDb3dPolylineVertex *>(vertex)));
}
} // namespace

// VERTEX is the DXF entity name shared by 2D, 3D and mesh vertices, so in DXF files with subclass
// markers it is the marker that tells this class apart.
KTRX_DEFINE_CLASS(KtDb3dPolylineVertex, KtDbVertex, L"AcDb3dPolylineVertex", L"AcDbVertex", 19, 0,
                  0, makeKtDb3dPolylineVertex, L"VERTEX", L"VuzoduDED Classes")

// ---- The facade -------------------------------------------------------------------------------

KtDb3dPolylineVertex::KtDb3dPolylineVertex()
    : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base was constructed with a null implementation, so the 3D one has to be installed here
    // before any accessor can work.
    KtDbSystemInternals::setImpObject(this, new KtDb3dPolylineVertexImp(this));
}

KtDb3dPolylineVertex::KtDb3dPolylineVertex(const KtGePoint3d &position)
    : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDb3dPolylineVertexImp(this, position));
}

// For derived classes that bring their own implementation: nothing is installed here, and the
// derived constructor must do so before the vertex is used.
KtDb3dPolylineVertex::KtDb3dPolylineVertex(KtDbSystemInternals *)
    : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDb3dPolylineVertex::~KtDb3dPolylineVertex() = default;

KtDb::Vertex3dType KtDb3dPolylineVertex::vertexType() const
{
    const KtDb3dPolylineVertexImp *imp = vertex3dImpOf(this);
    imp->assertReadEnabled();
    return imp->vertexType();
}

KtGePoint3d KtDb3dPolylineVertex::position() const
{
    const KtDb3dPolylineVertexImp *imp = vertex3dImpOf(this);
    imp->assertReadEnabled();
    return imp->rawPosition();
}

// Write access is claimed before the position changes, so that the undo record can take the old
// value.
Tavo::ErrorStatus KtDb3dPolylineVertex::setPosition(const KtGePoint3d &position)
{
    KtDb3dPolylineVertexImp *imp = vertex3dImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setRawPosition(position);
    return Tavo::eOk;
}

// Claims no write access itself; the implementation does that before it touches the position.
Tavo::ErrorStatus KtDb3dPolylineVertex::transformBy(const KtGeMatrix3d &xform)
{
    return vertex3dImpOf(this)->transformBy(xform);
}

// ---- The implementation -----------------------------------------------------------------------

KtDb3dPolylineVertexImp::KtDb3dPolylineVertexImp(KtDbObject *facade) : KtDbVertexImp(facade)
{
    setVertexFlags(kPolyline3dVertex);
}

KtDb3dPolylineVertexImp::KtDb3dPolylineVertexImp(KtDbObject *facade, const KtGePoint3d &position)
    : KtDbVertexImp(facade)
{
    setVertexFlags(kPolyline3dVertex);
    // The raw setter is enough here: an object under construction has no earlier state to record.
    setRawPosition(position);
}

KtDb3dPolylineVertexImp::~KtDb3dPolylineVertexImp() = default;

// Derives the type from the flag bits instead of storing it. The control bit is tested first, so a
// vertex carrying both bits counts as a control vertex.
KtDb::Vertex3dType KtDb3dPolylineVertexImp::vertexType() const
{
    const std::uint8_t flags = vertexFlags();
    if (flags & kFrameControl)
        return KtDb::kControlVertex3d;
    if (flags & kFitGenerated)
        return KtDb::kFitVertex3d;
    return KtDb::kSimpleVertex3d;
}

// Replaces the type and leaves the other flag bits, such as the one marking a 3D polyline vertex,
// as they were. Both type bits are cleared first, so at most one is set afterwards; a simple
// vertex has neither.
void KtDb3dPolylineVertexImp::setVertexType(KtDb::Vertex3dType type)
{
    // The complement is computed as an int, hence the cast back to a byte before masking.
    std::uint8_t flags =
            vertexFlags() & static_cast<std::uint8_t>(~(kFrameControl | kFitGenerated));
    if (type == KtDb::kControlVertex3d)
        flags |= kFrameControl;
    else if (type == KtDb::kFitVertex3d)
        flags |= kFitGenerated;
    setVertexFlags(flags);
}

// Moves the point and passes the same matrix on to the extended data, so that what it holds in
// world terms can follow the vertex.
Tavo::ErrorStatus KtDb3dPolylineVertexImp::transformBy(const KtGeMatrix3d &xform)
{
    (void)assertWriteEnabled(true, true);
    KtGePoint3d position = rawPosition();
    position.transformBy(xform);
    setRawPosition(position);
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

void KtDb3dPolylineVertexImp::list() const
{
    assertReadEnabled();
    KtDbVertexImp::list();
    // The text is chosen by the same precedence as in vertexType: control before generated, and
    // standard when neither bit is set.
    unsigned text = 11315; // "Standard vertex."
    if (vertexFlags() & kFrameControl)
        text = 11316; // "Spline-fit or curve-fit control point."
    else if (vertexFlags() & kFitGenerated)
        text = 11317;                              // "Spline-fit or curve-fit generated point."
    list_printfStr(text, 11314);                   // "Vertex type:"
    list_printfWcsPt3dToUcs(rawPosition(), 11254); // "Location:"
}

// ---- DWG --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineVertexImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbVertexImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The helper's outcome is not returned directly; a failed read shows in the filer's status,
    // which is the result of this method. The base fields must be read first, in the order
    // dwgOutFields writes them.
    dwgInFlagsAndPosition(filer);
    return filer->filerStatus();
}

// Must keep the same order as dwgInFields, because DWG fields carry no tags by which a reader
// could find its place again.
Tavo::ErrorStatus KtDb3dPolylineVertexImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbVertexImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    dwgOutFlagsAndPosition(filer);
    return filer->filerStatus();
}

// ---- DXF --------------------------------------------------------------------------------------

Tavo::ErrorStatus ktdbDxfOut3dVertexFields(const KtDb3dPolylineVertexImp &vertex,
                                           KtDbDxfFiler *filer, const wchar_t *subclass)
{
    vertex.assertReadEnabled();
    // The qualified call switches off virtual dispatch. A plain dxfOutFields would come back to
    // the vertex's own override, which calls this function, and recurse without end.
    const Tavo::ErrorStatus es = vertex.KtDbVertexImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A bag filer gets the whole set of vertex groups, including the ones a 3D vertex has no use
    // for, as zeros: widths (40, 41), bulge (42), tangent direction (50) and face indices (71 to
    // 74). Other filers get just the position and the flags.
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    (void)filer->writeString(100, subclass);
    (void)filer->writePoint3d(10, vertex.rawPosition());
    if (bag) {
        (void)filer->writeDouble(40, 0.0);
        (void)filer->writeDouble(41, 0.0);
        (void)filer->writeDouble(42, 0.0);
    }
    // Flags of 0 are the default and are left out unless the filer asks for defaults. A vertex
    // from the constructors above carries the 3D bit, so its 70 is written.
    if (vertex.vertexFlags() != 0 || filer->includesDefaultValues())
        (void)filer->writeInt16(70, static_cast<short>(vertex.vertexFlags()));
    if (bag) {
        (void)filer->writeDouble(50, 0.0);
        for (short code = 71; code <= 74; ++code)
            (void)filer->writeInt16(code, 0);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb3dPolylineVertexImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    // The marker is a parameter, so the same fields can be filed for a vertex class with another
    // name.
    return ktdbDxfOut3dVertexFields(*this, filer, KtDb3dPolylineVertex::desc()->name());
}

Tavo::ErrorStatus ktdbDxfIn3dVertexFields(KtDb3dPolylineVertexImp &vertex, KtDbDxfFiler *filer,
                                          const wchar_t *subclass)
{
    (void)vertex.assertWriteEnabled(false, true);
    // Qualified for the same reason as in the writer: the virtual call would lead back here.
    const Tavo::ErrorStatus es = vertex.KtDbVertexImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the marker the groups belong to something else; the vertex keeps its values and this
    // is not an error.
    if (!filer->atSubclassData(subclass))
        return Tavo::eOk;
    resbuf rb{};
    // Groups may come in any order and unknown ones are dropped. The loop ends when no further
    // group can be read, and the filer's status then tells a normal end from a failure.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 10)
            vertex.setRawPosition(
                    KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]));
        else if (rb.restype == 70)
            vertex.setVertexFlags(static_cast<std::uint8_t>(rb.resval.rint & 0xFF));
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb3dPolylineVertexImp::dxfInFields(KtDbDxfFiler *filer)
{
    return ktdbDxfIn3dVertexFields(*this, filer, KtDb3dPolylineVertex::desc()->name());
}

// R12 has no subclass markers, so the position and flags follow the base fields directly and the
// shared writer with its group 100 cannot be used.
Tavo::ErrorStatus KtDb3dPolylineVertexImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbVertexImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(10, rawPosition());
    if (vertexFlags() != 0 || filer->includesDefaultValues())
        (void)filer->writeInt16(70, static_cast<short>(vertexFlags()));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb3dPolylineVertexImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    // Reading starts from the current position, so a coordinate that does not occur keeps its
    // value.
    KtGePoint3d position = rawPosition();
    bool zSeen = false;
    // A file read ahead keeps the 38 among the entity properties it takes out of the groups.
    double elevation = filer->elevation();
    // Null for any other kind of filer, which selects the z test without currentPointHasZ below.
    const auto *fileReader = dynamic_cast<const KtDbDxfInFiler *>(filer);
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            // The file reader hands 10/20/30 over as one point, as a bag does, and says whether
            // a 30 was among them: an explicit z of 0 keeps the vertex off the elevation. Other
            // filers cannot tell, and a z of 0 counts as missing. Single coordinates may still
            // follow.
            position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            if (fileReader ? fileReader->currentPointHasZ() : rb.resval.rpoint[2] != 0.0)
                zSeen = true;
            break;
        case 20:
            position.y = rb.resval.rreal;
            break;
        case 30:
            position.z = rb.resval.rreal;
            zSeen = true;
            break;
        case 38:
            elevation = rb.resval.rreal;
            break;
        // The paper space flag is taken out here so that it does not reach dxfReadData.
        case 67:
            break;
        case 70:
            setVertexFlags(static_cast<std::uint8_t>(rb.resval.rint & 0xFF));
            break;
        // There is no separate base pass in this format: common entity groups are mixed with the
        // vertex's own, so the rest is offered to dxfReadData one by one.
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    // Applied after the loop because 38 may come before or after the point. A point (1, 2) without
    // a 30 and an elevation of 5 gives (1, 2, 5), while a z of 0 the file states outright stays 0.
    if (!zSeen && std::fabs(elevation) > 1e-10)
        position.z = elevation;
    setRawPosition(position);
    return Tavo::eOk;
}
