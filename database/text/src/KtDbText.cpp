// The single-line text facade and its runtime class.

#include "KtDbText.h"

#include "KtDbImpText.h"
#include "KtDbObjectBlock.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbText()
{
    return ktdbMakeInOneBlock<KtDbText, KtDbImpText>();
}

const KtDbImpText *textImpOf(const KtDbText *text)
{
    return static_cast<const KtDbImpText *>(KtDbSystemInternals::getImpObject(text));
}

KtDbImpText *textImpOf(KtDbText *text)
{
    return static_cast<KtDbImpText *>(KtDbSystemInternals::getImpObject(text));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbText, KtDbEntity, L"AcDbText", L"AcDbEntity", 19, 0, 0, makeKtDbText, L"TEXT",
                  L"VuzoduDED Classes")

KtDbText::KtDbText() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, ktdbNewImp<KtDbImpText>(this));
}

KtDbText::KtDbText(const KtGePoint3d &position, const wchar_t *text, KtDbObjectId style,
                   double height, double rotation)
    : KtDbText()
{
    KtDbImpText *imp = textImpOf(this);
    imp->setOcsPosition(position);
    (void)imp->setTextStyle(style);
    (void)imp->setHeight(height);
    (void)imp->setRotation(rotation);
    (void)imp->setTextString(text);
}

KtDbText::KtDbText(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

KtDbText::~KtDbText() = default;

KtGePoint3d KtDbText::position() const
{
    return textImpOf(this)->position();
}

Tavo::ErrorStatus KtDbText::setPosition(const KtGePoint3d &position)
{
    return textImpOf(this)->setPosition(position);
}

KtGePoint3d KtDbText::alignmentPoint() const
{
    return textImpOf(this)->alignmentPoint();
}

Tavo::ErrorStatus KtDbText::setAlignmentPoint(const KtGePoint3d &point)
{
    return textImpOf(this)->setAlignmentPoint(point);
}

bool KtDbText::isDefaultAlignment() const
{
    return textImpOf(this)->isDefaultAlignment();
}

KtGeVector3d KtDbText::normal() const
{
    return textImpOf(this)->normal();
}

Tavo::ErrorStatus KtDbText::setNormal(const KtGeVector3d &normal)
{
    return textImpOf(this)->setNormal(normal);
}

double KtDbText::thickness() const
{
    return textImpOf(this)->thickness();
}

Tavo::ErrorStatus KtDbText::setThickness(double thickness)
{
    return textImpOf(this)->setThickness(thickness);
}

double KtDbText::oblique() const
{
    return textImpOf(this)->oblique();
}

Tavo::ErrorStatus KtDbText::setOblique(double angle)
{
    return textImpOf(this)->setOblique(angle);
}

double KtDbText::rotation() const
{
    return textImpOf(this)->rotation();
}

Tavo::ErrorStatus KtDbText::setRotation(double angle)
{
    return textImpOf(this)->setRotation(angle);
}

double KtDbText::height() const
{
    return textImpOf(this)->height();
}

Tavo::ErrorStatus KtDbText::setHeight(double height)
{
    return textImpOf(this)->setHeight(height);
}

double KtDbText::widthFactor() const
{
    return textImpOf(this)->widthFactor();
}

Tavo::ErrorStatus KtDbText::setWidthFactor(double factor)
{
    return textImpOf(this)->setWidthFactor(factor);
}

wchar_t *KtDbText::textString() const
{
    return textImpOf(this)->textString();
}

const wchar_t *KtDbText::textStringConst() const
{
    return textImpOf(this)->textStringConst();
}

Tavo::ErrorStatus KtDbText::setTextString(const wchar_t *text)
{
    return textImpOf(this)->setTextString(text);
}

KtDbObjectId KtDbText::textStyle() const
{
    return textImpOf(this)->textStyleId();
}

Tavo::ErrorStatus KtDbText::setTextStyle(KtDbObjectId style)
{
    KtDbImpText *imp = textImpOf(this);
    const Tavo::ErrorStatus es = imp->assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    return imp->setTextStyle(style);
}

bool KtDbText::isMirroredInX() const
{
    return textImpOf(this)->isMirroredInX();
}

Tavo::ErrorStatus KtDbText::mirrorInX(bool mirrored)
{
    return textImpOf(this)->mirrorInX(mirrored);
}

bool KtDbText::isMirroredInY() const
{
    return textImpOf(this)->isMirroredInY();
}

Tavo::ErrorStatus KtDbText::mirrorInY(bool mirrored)
{
    return textImpOf(this)->mirrorInY(mirrored);
}

KtDb::TextHorzMode KtDbText::horizontalMode() const
{
    return textImpOf(this)->horizontalMode();
}

Tavo::ErrorStatus KtDbText::setHorizontalMode(KtDb::TextHorzMode mode)
{
    return textImpOf(this)->setHorizontalMode(mode);
}

KtDb::TextVertMode KtDbText::verticalMode() const
{
    return textImpOf(this)->verticalMode();
}

Tavo::ErrorStatus KtDbText::setVerticalMode(KtDb::TextVertMode mode)
{
    return textImpOf(this)->setVerticalMode(mode);
}

Tavo::ErrorStatus KtDbText::correctSpelling()
{
    return textImpOf(this)->correctSpelling();
}

Tavo::ErrorStatus KtDbText::convertFieldToText()
{
    return textImpOf(this)->convertFieldToText();
}

Tavo::ErrorStatus KtDbText::adjustAlignment(const KtDbDatabase *db)
{
    return textImpOf(this)->adjustAlignment(db);
}

std::uint32_t KtDbText::setAttributes(KtGiDrawableTraits *traits)
{
    return KtDbEntity::setAttributes(traits);
}

Tavo::ErrorStatus KtDbText::getClassID(GUID *classId) const
{
    return textImpOf(this)->getClassID(classId);
}

Tavo::ErrorStatus KtDbText::setField(const wchar_t *propName, KtDbField *field,
                                     KtDbObjectId &fieldId)
{
    return textImpOf(this)->setField(propName, field, fieldId);
}

Tavo::ErrorStatus KtDbText::removeField(KtDbObjectId fieldId)
{
    return textImpOf(this)->removeField(fieldId);
}

Tavo::ErrorStatus KtDbText::removeField(const wchar_t *propName, KtDbObjectId &returnId)
{
    return textImpOf(this)->removeField(propName, returnId);
}

Tavo::ErrorStatus KtDbText::removeField(const wchar_t *propName)
{
    return textImpOf(this)->removeField(propName);
}

bool KtDbText::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbText::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return textImpOf(this)->getPlane(plane, planarity);
}

Tavo::ErrorStatus KtDbText::getGeomExtents(KtDbExtents &extents) const
{
    return textImpOf(this)->getGeomExtents(extents);
}

Tavo::ErrorStatus KtDbText::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                          KtArray<int> &) const
{
    return textImpOf(this)->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbText::moveGripPointsAt(const KtArray<int> &indices,
                                             const KtGeVector3d &offset)
{
    return textImpOf(this)->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbText::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    return textImpOf(this)->getStretchPoints(stretchPoints);
}

Tavo::ErrorStatus KtDbText::moveStretchPointsAt(const KtArray<int> &indices,
                                                const KtGeVector3d &offset)
{
    return textImpOf(this)->moveStretchPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbText::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                           const KtGePoint3d &pickPoint,
                                           const KtGePoint3d &lastPoint,
                                           const KtGeMatrix3d &viewXform,
                                           KtArray<KtGePoint3d> &snapPoints) const
{
    KtArray<int> geomIds;
    return textImpOf(this)->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                           viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus KtDbText::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                           const KtGePoint3d &pickPoint,
                                           const KtGePoint3d &lastPoint,
                                           const KtGeMatrix3d &viewXform,
                                           KtArray<KtGePoint3d> &snapPoints,
                                           KtArray<int> &geomIds) const
{
    return textImpOf(this)->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                           viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus KtDbText::transformBy(const KtGeMatrix3d &xform)
{
    return textImpOf(this)->transformBy(xform);
}

Tavo::ErrorStatus KtDbText::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                          KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                          std::intptr_t otherGsMarker) const
{
    return KtDbEntity::intersectWith(other, intType, points, thisGsMarker, otherGsMarker);
}

Tavo::ErrorStatus KtDbText::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                          const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                          std::intptr_t thisGsMarker,
                                          std::intptr_t otherGsMarker) const
{
    return KtDbEntity::intersectWith(other, intType, projPlane, points, thisGsMarker,
                                     otherGsMarker);
}

void KtDbText::list() const
{
    textImpOf(this)->list();
}

bool KtDbText::worldDraw(KtGiWorldDraw *worldDraw)
{
    return textImpOf(this)->worldDraw(worldDraw);
}

void KtDbText::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    textImpOf(this)->viewportDraw(viewportDraw);
}
