// The shape: runtime class and facade.

#include "KtDbShape.h"

#include "KtDbShapeImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
// Registers the shape as a runtime class and forwards the facade's calls to a KtDbShapeImp, where
// the data and the logic live. Getters check read access here before they ask the implementation,
// while setters leave the write check to the implementation. The forwarding calls use the
// implementation pointer without a null test, so it has to be attached before they run.
KtRxObject *makeKtDbShape()
{
    return new KtDbShape;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbShape, KtDbEntity, L"AcDbShape", L"AcDbEntity", 19, 0, 0, makeKtDbShape,
                  L"SHAPE", L"VuzoduDED Classes")

#define PV_SHAPE_IMP                                                                               \
    static_cast<KtDbShapeImp *>(KtDbSystemInternals::getImpObject(const_cast<KtDbShape *>(this)))

KtDbShape::KtDbShape() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // This line makes the forwarding methods usable, because the base constructor was given null
    // internals.
    KtDbSystemInternals::setImpObject(this, new KtDbShapeImp(this));
}

// Delegating to the default constructor creates the implementation before the body uses it. Style,
// shape number, normal, oblique and thickness keep the implementation's initial values, so a
// caller sets them afterwards.
KtDbShape::KtDbShape(const KtGePoint3d &position, double size, double rotation, double widthFactor)
    : KtDbShape()
{
    KtDbShapeImp *imp = PV_SHAPE_IMP;
    // Goes through setOcsPosition and not through setPosition, which converts a world point into
    // the shape's plane.
    imp->setOcsPosition(position);
    (void)imp->setSize(size);
    (void)imp->setRotation(rotation);
    (void)imp->setWidthFactor(widthFactor);
}

// No implementation is attached here and the argument is ignored; one must be in place before a
// forwarding method is called.
KtDbShape::KtDbShape(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbShape::~KtDbShape() = default;

Tavo::ErrorStatus KtDbShape::getClassID(GUID *classId) const
{
    return PV_SHAPE_IMP->getClassID(classId);
}

// True also covers a shape with nothing to draw, such as one without a style; false means that the
// style could not be read.
bool KtDbShape::worldDraw(KtGiWorldDraw *worldDraw)
{
    return PV_SHAPE_IMP->worldDraw(worldDraw);
}

// Needs no implementation, since a shape lies in one plane whatever its data; getPlane reports
// kPlanar to match.
bool KtDbShape::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbShape::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return PV_SHAPE_IMP->getPlane(plane, planarity);
}

// Only the point array is filled; the two integer arrays stay as the caller passed them.
Tavo::ErrorStatus KtDbShape::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                           KtArray<int> &) const
{
    return PV_SHAPE_IMP->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbShape::moveGripPointsAt(const KtArray<int> &indices,
                                              const KtGeVector3d &offset)
{
    return PV_SHAPE_IMP->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus
KtDbShape::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                          const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                          const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const
{
    return PV_SHAPE_IMP->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                        snapPoints);
}

// Accepts uniformly scaled orthogonal matrices, mirrors included; another matrix gives
// eCannotScaleNonUniformly and leaves the shape as it was.
Tavo::ErrorStatus KtDbShape::transformBy(const KtGeMatrix3d &xform)
{
    return PV_SHAPE_IMP->transformBy(xform);
}

KtGePoint3d KtDbShape::position() const
{
    PV_SHAPE_IMP->assertReadEnabled();
    return PV_SHAPE_IMP->position();
}

// Takes a world point and converts it with the normal held at that moment, so set the normal
// first.
Tavo::ErrorStatus KtDbShape::setPosition(const KtGePoint3d &position)
{
    return PV_SHAPE_IMP->setPosition(position);
}

double KtDbShape::size() const
{
    PV_SHAPE_IMP->assertReadEnabled();
    return PV_SHAPE_IMP->size();
}

Tavo::ErrorStatus KtDbShape::setSize(double size)
{
    return PV_SHAPE_IMP->setSize(size);
}

double KtDbShape::rotation() const
{
    PV_SHAPE_IMP->assertReadEnabled();
    return PV_SHAPE_IMP->rotation();
}

Tavo::ErrorStatus KtDbShape::setRotation(double rotation)
{
    return PV_SHAPE_IMP->setRotation(rotation);
}

double KtDbShape::widthFactor() const
{
    PV_SHAPE_IMP->assertReadEnabled();
    return PV_SHAPE_IMP->widthFactor();
}

Tavo::ErrorStatus KtDbShape::setWidthFactor(double widthFactor)
{
    return PV_SHAPE_IMP->setWidthFactor(widthFactor);
}

double KtDbShape::oblique() const
{
    PV_SHAPE_IMP->assertReadEnabled();
    return PV_SHAPE_IMP->oblique();
}

Tavo::ErrorStatus KtDbShape::setOblique(double oblique)
{
    return PV_SHAPE_IMP->setOblique(oblique);
}

double KtDbShape::thickness() const
{
    PV_SHAPE_IMP->assertReadEnabled();
    return PV_SHAPE_IMP->thickness();
}

Tavo::ErrorStatus KtDbShape::setThickness(double thickness)
{
    return PV_SHAPE_IMP->setThickness(thickness);
}

KtGeVector3d KtDbShape::normal() const
{
    PV_SHAPE_IMP->assertReadEnabled();
    return PV_SHAPE_IMP->normal();
}

Tavo::ErrorStatus KtDbShape::setNormal(const KtGeVector3d &normal)
{
    return PV_SHAPE_IMP->setNormal(normal);
}

short KtDbShape::shapeNumber() const
{
    PV_SHAPE_IMP->assertReadEnabled();
    return PV_SHAPE_IMP->shapeNumber();
}

Tavo::ErrorStatus KtDbShape::setShapeNumber(short shapeNumber)
{
    return PV_SHAPE_IMP->setShapeNumber(shapeNumber);
}

KtDbObjectId KtDbShape::styleId() const
{
    PV_SHAPE_IMP->assertReadEnabled();
    return PV_SHAPE_IMP->styleId();
}

Tavo::ErrorStatus KtDbShape::setStyleId(KtDbObjectId styleId)
{
    return PV_SHAPE_IMP->setStyleId(styleId);
}

// The caller owns the returned string and frees it with ktutDelBuffer. Null means that no name was
// found for the number.
wchar_t *KtDbShape::name() const
{
    PV_SHAPE_IMP->assertReadEnabled();
    return PV_SHAPE_IMP->name();
}

// Besides the number this can change the style: when the current style lacks the name, the first
// style in the table that has it is taken.
Tavo::ErrorStatus KtDbShape::setName(const wchar_t *name)
{
    return PV_SHAPE_IMP->setName(name);
}

#undef PV_SHAPE_IMP
