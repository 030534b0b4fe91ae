// The 2D polyline vertex: facade, data, vertex type, transformation, intersection and listing.

#include "KtDb2dVertex.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertexImp.h"
#include "KtDbDatabase.h"
#include "KtDbListOutput.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

#include <cmath>

namespace {
KtRxObject *makeKtDb2dVertex()
{
    // The class registration below takes this function as its factory. The object it returns holds
    // the defaults of the implementation until a filer or setter fills it.
    return new KtDb2dVertex;
}

// The cast is unchecked, so the vertex must already carry a KtDb2dVertexImp. The const_cast is
// there only because getImpObject takes a non-const pointer; the getters put the result straight
// back into a const pointer.
KtDb2dVertexImp *vertex2dImpOf(const KtDb2dVertex *vertex)
{
    return static_cast<KtDb2dVertexImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDb2dVertex *>(vertex)));
}
} // namespace

KTRX_DEFINE_CLASS(KtDb2dVertex, KtDbVertex, L"AcDb2dVertex", L"AcDbVertex", 19, 0, 0,
                  makeKtDb2dVertex, L"VERTEX", L"VuzoduDED Classes")

KtDb2dVertex::KtDb2dVertex() : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base constructor is handed a null implementation, so this step must follow it. Every
    // facade method goes through the object set here.
    KtDbSystemInternals::setImpObject(this, new KtDb2dVertexImp(this));
}

KtDb2dVertex::KtDb2dVertex(const KtGePoint3d &position, double bulge, double startWidth,
                           double endWidth, double tangent)
    : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{
    auto *imp = new KtDb2dVertexImp(this);
    KtDbSystemInternals::setImpObject(this, imp);
    // The values go straight to the implementation, without the write check of the public setters,
    // because the vertex is still under construction.
    imp->setRawPosition(position);
    imp->setBulge(bulge);
    imp->setStartWidth(startWidth);
    imp->setEndWidth(endWidth);
    imp->setTangent(tangent);
}

// Ignores its argument and sets no implementation object. A class that constructs through it has
// to set one itself, as the two constructors above do, before any accessor is called.
KtDb2dVertex::KtDb2dVertex(KtDbSystemInternals *)
    : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDb2dVertex::~KtDb2dVertex() = default;

KtDb::Vertex2dType KtDb2dVertex::vertexType() const
{
    const KtDb2dVertexImp *imp = vertex2dImpOf(this);
    imp->assertReadEnabled();
    return imp->vertexType();
}

// Gives the stored point as it is, in the polyline's own coordinates. For the world position the
// owner has to be asked, as intersectWith does through vertexPosition.
KtGePoint3d KtDb2dVertex::position() const
{
    const KtDb2dVertexImp *imp = vertex2dImpOf(this);
    imp->assertReadEnabled();
    return imp->rawPosition();
}

// This and the other setters share one pattern: the write check comes first, then the change.
// Values are not range-checked, and the result is eOk whatever is passed.
Tavo::ErrorStatus KtDb2dVertex::setPosition(const KtGePoint3d &position)
{
    KtDb2dVertexImp *imp = vertex2dImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setRawPosition(position);
    return Tavo::eOk;
}

double KtDb2dVertex::startWidth() const
{
    const KtDb2dVertexImp *imp = vertex2dImpOf(this);
    imp->assertReadEnabled();
    return imp->startWidth();
}

Tavo::ErrorStatus KtDb2dVertex::setStartWidth(double width)
{
    KtDb2dVertexImp *imp = vertex2dImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setStartWidth(width);
    return Tavo::eOk;
}

double KtDb2dVertex::endWidth() const
{
    const KtDb2dVertexImp *imp = vertex2dImpOf(this);
    imp->assertReadEnabled();
    return imp->endWidth();
}

Tavo::ErrorStatus KtDb2dVertex::setEndWidth(double width)
{
    KtDb2dVertexImp *imp = vertex2dImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setEndWidth(width);
    return Tavo::eOk;
}

double KtDb2dVertex::bulge() const
{
    const KtDb2dVertexImp *imp = vertex2dImpOf(this);
    imp->assertReadEnabled();
    return imp->bulge();
}

Tavo::ErrorStatus KtDb2dVertex::setBulge(double bulge)
{
    KtDb2dVertexImp *imp = vertex2dImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setBulge(bulge);
    return Tavo::eOk;
}

double KtDb2dVertex::tangent() const
{
    const KtDb2dVertexImp *imp = vertex2dImpOf(this);
    imp->assertReadEnabled();
    return imp->tangent();
}

// Stores the direction only. Whether it counts is a separate flag, switched by useTangent and
// ignoreTangent.
Tavo::ErrorStatus KtDb2dVertex::setTangent(double tangent)
{
    KtDb2dVertexImp *imp = vertex2dImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setTangent(tangent);
    return Tavo::eOk;
}

bool KtDb2dVertex::isTangentUsed() const
{
    const KtDb2dVertexImp *imp = vertex2dImpOf(this);
    imp->assertReadEnabled();
    return imp->isTangentUsed();
}

Tavo::ErrorStatus KtDb2dVertex::useTangent()
{
    KtDb2dVertexImp *imp = vertex2dImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    // Adds the one bit and keeps the rest, since the same flags byte also holds the vertex type.
    imp->setVertexFlags(imp->vertexFlags() | KtDbVertexImp::kTangentUsed);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dVertex::ignoreTangent()
{
    KtDb2dVertexImp *imp = vertex2dImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    // Clears only the flag. The stored angle stays, so a later useTangent brings the same
    // direction back.
    imp->setVertexFlags(imp->vertexFlags() & ~KtDbVertexImp::kTangentUsed);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dVertex::transformBy(const KtGeMatrix3d &xform)
{
    // No check is made here because the implementation's transformBy makes its own write check.
    return vertex2dImpOf(this)->transformBy(xform);
}

// ---- The implementation ---------------------------------------------------------------------

KtDb2dVertexImp::KtDb2dVertexImp(KtDbObject *facade) : KtDbVertexImp(facade) {}

KtDb2dVertexImp::~KtDb2dVertexImp() = default;

KtDb::Vertex2dType KtDb2dVertexImp::vertexType() const
{
    // Several bits may be set at once, so the order of the tests decides. A vertex marked both as
    // frame control and as curve-fit generated is reported as a spline control vertex.
    const std::uint8_t flags = vertexFlags();
    if (flags & kSplineFrameControl)
        return KtDb::kSplineCtlVertex2d;
    if (flags & kSplineFitGenerated)
        return KtDb::kSplineFitVertex2d;
    if (flags & kCurveFitGenerated)
        return KtDb::kCurveFitVertex2d;
    return KtDb::kSimpleVertex2d;
}

void KtDb2dVertexImp::setVertexType(KtDb::Vertex2dType type)
{
    switch (type) {
    case KtDb::kSimpleVertex2d:
        // Clears the whole byte, so a tangent marked as used is dropped along with the type bits.
        // The other cases only add their bit to what is there.
        setVertexFlags(0);
        break;
    case KtDb::kSplineCtlVertex2d:
        setVertexFlags(vertexFlags() | kSplineFrameControl);
        break;
    case KtDb::kSplineFitVertex2d:
        setVertexFlags(vertexFlags() | kSplineFitGenerated);
        break;
    case KtDb::kCurveFitVertex2d:
        setVertexFlags(vertexFlags() | kCurveFitGenerated);
        break;
    default:
        break;
    }
}

// Works on the raw point, so the matrix has to be given in the same coordinates as the stored
// position. Bulge is a ratio and keeps its size; widths are lengths and follow the scale.
Tavo::ErrorStatus KtDb2dVertexImp::transformBy(const KtGeMatrix3d &xform)
{
    (void)assertWriteEnabled(true, true);
    KtGePoint3d position = rawPosition();
    position.transformBy(xform);
    setRawPosition(position);
    // With a scale of 2, widths of 1.5 and 0.5 become 3 and 1.
    const double scale = xform.scale();
    setStartWidth(startWidth() * scale);
    setEndWidth(endWidth() * scale);
    // A negative determinant means a mirror, which turns a counterclockwise arc into a clockwise
    // one. The sign of the bulge carries that sense, so 0.5 becomes -0.5.
    if (xform.det() < 0.0)
        setBulge(-bulge());
    if (isTangentUsed()) {
        // The angle is turned into a vector so that the matrix can act on it. An angle of 0 is (1,
        // 0); a quarter turn makes it (0, 1), and atan2 gives pi/2. The length does not matter to
        // atan2, so scaling needs no correction.
        KtGeVector3d direction(std::cos(tangent()), std::sin(tangent()), 0.0);
        direction.transformBy(xform);
        setTangent(std::atan2(direction.y, direction.x));
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dVertexImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                                 KtDb::Intersect intType, int, int,
                                                 KtArray<KtGePoint3d> &points,
                                                 std::intptr_t thisGsMarker,
                                                 std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    // The world position comes from the owner, which is reached by its id, so a vertex outside a
    // database is turned down first.
    if (!database())
        return Tavo::eNoDatabase;
    KtDb2dPolyline *owner = nullptr;
    const Tavo::ErrorStatus es = openOwner(owner);
    if (es != Tavo::eOk)
        return es;
    // The point is held by value, so the polyline can be closed before the intersection starts and
    // is not kept open while the other entity is worked on.
    const KtGePoint3d world = owner->vertexPosition(*static_cast<const KtDb2dVertex *>(facade()));
    (void)owner->close();
    return intersectAsPoint(world, other, intType, nullptr, points, thisGsMarker, otherGsMarker);
}

// Same path as the overload above, except that the projection plane is passed on where that one
// passes null.
Tavo::ErrorStatus
KtDb2dVertexImp::intersectWith(const KtDbEntity *, const KtDbEntity *other, KtDb::Intersect intType,
                               int, int, const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                               std::intptr_t thisGsMarker, std::intptr_t otherGsMarker, bool) const
{
    assertReadEnabled();
    if (!database())
        return Tavo::eNoDatabase;
    KtDb2dPolyline *owner = nullptr;
    const Tavo::ErrorStatus es = openOwner(owner);
    if (es != Tavo::eOk)
        return es;
    const KtGePoint3d world = owner->vertexPosition(*static_cast<const KtDb2dVertex *>(facade()));
    (void)owner->close();
    return intersectAsPoint(world, other, intType, &projPlane, points, thisGsMarker, otherGsMarker);
}
