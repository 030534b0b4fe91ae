// The dimension base: its runtime class and the operations that forward to its implementation.

#include "KtDbDimension.h"

#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDimensionImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"
#include "KtString.h"

#include <cwchar>

KTRX_DEFINE_CLASS(KtDbDimension, KtDbEntity, L"AcDbDimension", L"AcDbEntity", 0, 0, 0, nullptr,
                  nullptr, nullptr)

namespace {
const KtDbDimensionImp *dimBaseImpOf(const KtDbDimension *dimension)
{
    return static_cast<const KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

KtDbDimensionImp *dimBaseImpOf(KtDbDimension *dimension)
{
    return static_cast<KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

bool isDimStyleRecord(KtDbDimStyleTableRecord *record)
{
    return KtDbDimStyleTableRecord::cast(record) != nullptr;
}
} // namespace

KtDbDimension::KtDbDimension() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbDimensionImp(this, nullptr, KtDbObjectId()));
}

KtDbDimension::KtDbDimension(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

KtDbDimension::~KtDbDimension() = default;

KtGePoint3d KtDbDimension::textPosition() const
{
    return dimBaseImpOf(this)->textPosition();
}

Tavo::ErrorStatus KtDbDimension::setTextPosition(const KtGePoint3d &point)
{
    return dimBaseImpOf(this)->setTextPosition(point, true);
}

bool KtDbDimension::isUsingDefaultTextPosition() const
{
    return dimBaseImpOf(this)->isUsingDefaultTextPosition();
}

void KtDbDimension::useSetTextPosition()
{
    (void)dimBaseImpOf(this)->assertWriteEnabled(true, true);
    dimBaseImpOf(this)->useSetTextPosition();
}

void KtDbDimension::useDefaultTextPosition()
{
    (void)dimBaseImpOf(this)->assertWriteEnabled(true, true);
    dimBaseImpOf(this)->useDefaultTextPosition();
}

KtGeVector3d KtDbDimension::normal() const
{
    return dimBaseImpOf(this)->normal();
}

Tavo::ErrorStatus KtDbDimension::setNormal(const KtGeVector3d &normal)
{
    return dimBaseImpOf(this)->setNormal(normal);
}

double KtDbDimension::elevation() const
{
    return dimBaseImpOf(this)->elevation();
}

Tavo::ErrorStatus KtDbDimension::setElevation(double elevation)
{
    return dimBaseImpOf(this)->setElevation(elevation);
}

wchar_t *KtDbDimension::dimensionText() const
{
    return dimBaseImpOf(this)->dimensionText();
}

Tavo::ErrorStatus KtDbDimension::setDimensionText(const wchar_t *text)
{
    return dimBaseImpOf(this)->setDimensionText(text);
}

double KtDbDimension::textRotation() const
{
    return dimBaseImpOf(this)->textRotation();
}

Tavo::ErrorStatus KtDbDimension::setTextRotation(double angle)
{
    return dimBaseImpOf(this)->setTextRotation(angle);
}

double KtDbDimension::horizontalRotation() const
{
    return dimBaseImpOf(this)->horizontalRotation();
}

Tavo::ErrorStatus KtDbDimension::setHorizontalRotation(double angle)
{
    return dimBaseImpOf(this)->setHorizontalRotation(angle);
}

int KtDbDimension::textAttachment() const
{
    return dimBaseImpOf(this)->textAttachment();
}

Tavo::ErrorStatus KtDbDimension::setTextAttachment(int attachment)
{
    KtDbDimensionImp *imp = dimBaseImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setTextAttachment(attachment);
    return Tavo::eOk;
}

KtDb::LineSpacingStyle KtDbDimension::textLineSpacingStyle() const
{
    return static_cast<KtDb::LineSpacingStyle>(dimBaseImpOf(this)->textLineSpacingStyle());
}

Tavo::ErrorStatus KtDbDimension::setTextLineSpacingStyle(KtDb::LineSpacingStyle style)
{
    KtDbDimensionImp *imp = dimBaseImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setTextLineSpacingStyle(static_cast<std::int32_t>(style));
    return Tavo::eOk;
}

double KtDbDimension::textLineSpacingFactor() const
{
    return dimBaseImpOf(this)->textLineSpacingFactor();
}

Tavo::ErrorStatus KtDbDimension::setTextLineSpacingFactor(double factor)
{
    KtDbDimensionImp *imp = dimBaseImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setTextLineSpacingFactor(factor);
    return Tavo::eOk;
}

bool KtDbDimension::isDynamicDimension() const
{
    return dimBaseImpOf(this)->isDynamicDimension();
}

Tavo::ErrorStatus KtDbDimension::setDynamicDimension(bool on)
{
    KtDbDimensionImp *imp = dimBaseImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setDynamicDimension(on);
    return Tavo::eOk;
}

bool KtDbDimension::getArrowFirstIsFlipped() const
{
    return dimBaseImpOf(this)->arrowFirstFlipped();
}

bool KtDbDimension::getArrowSecondIsFlipped() const
{
    return dimBaseImpOf(this)->arrowSecondFlipped();
}

Tavo::ErrorStatus KtDbDimension::setArrowFirstIsFlipped(bool on)
{
    KtDbDimensionImp *imp = dimBaseImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setArrowFirstFlipped(on);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimension::setArrowSecondIsFlipped(bool on)
{
    KtDbDimensionImp *imp = dimBaseImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setArrowSecondFlipped(on);
    return Tavo::eOk;
}

bool KtDbDimension::isHorizontalRefTextRotation() const
{
    return false;
}

Tavo::ErrorStatus KtDbDimension::setHorizontalRefTextRotation(bool)
{
    return Tavo::eOk;
}

KtDbObjectId KtDbDimension::dimBlockId() const
{
    return dimBaseImpOf(this)->dimBlockId();
}

Tavo::ErrorStatus KtDbDimension::setDimBlockId(const KtDbObjectId &id)
{
    return dimBaseImpOf(this)->setDimBlockId(id);
}

KtGePoint3d KtDbDimension::dimBlockPosition() const
{
    return dimBaseImpOf(this)->dimBlockPosition();
}

Tavo::ErrorStatus KtDbDimension::setDimBlockPosition(const KtGePoint3d &point)
{
    return dimBaseImpOf(this)->setDimBlockPosition(point);
}

Tavo::ErrorStatus KtDbDimension::recomputeDimBlock(bool force)
{
    return dimBaseImpOf(this)->recomputeDimBlock(force);
}

Tavo::ErrorStatus KtDbDimension::generateLayout()
{
    return dimBaseImpOf(this)->generateBlockEnts(false);
}

Tavo::ErrorStatus KtDbDimension::measurement(double &value)
{
    return dimBaseImpOf(this)->measurement(value);
}

Tavo::ErrorStatus KtDbDimension::formatMeasurement(KtString &text, double value,
                                                   const wchar_t *format)
{
    return dimBaseImpOf(this)->formatMeasurement(text, value, format);
}

KtDbObjectId KtDbDimension::dimensionStyle() const
{
    return dimBaseImpOf(this)->dimStyleId();
}

Tavo::ErrorStatus KtDbDimension::setDimensionStyle(const KtDbObjectId &id)
{
    return dimBaseImpOf(this)->setDimensionStyle(id, true);
}

Tavo::ErrorStatus KtDbDimension::getDimstyleData(KtDbDimStyleTableRecord *record) const
{
    if (!isDimStyleRecord(record))
        return Tavo::eInvalidInput;
    const KtDbDimensionImp *imp = dimBaseImpOf(this);
    imp->assertReadEnabled();
    if (imp->dimStyleId().isNull())
        return Tavo::eInvalidDimStyle;
    return KtDbDimStyleTableRecordImp::setDimstyleDataImpl(imp->dimStyleId(), this, record);
}

Tavo::ErrorStatus KtDbDimension::setDimstyleData(KtDbDimStyleTableRecord *record)
{
    KtDbDimensionImp *imp = dimBaseImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    if (!isDimStyleRecord(record))
        return Tavo::eInvalidInput;
    return KtDbDimStyleTableRecordImp::getDimstyleDataImpl(imp->dimStyleId(), this, record);
}

Tavo::ErrorStatus KtDbDimension::setDimstyleData(KtDbObjectId recordId)
{
    KtDbDimStyleTableRecord *record = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenObjectAs(recordId, record, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const Tavo::ErrorStatus result = setDimstyleData(record);
    (void)record->close();
    return result;
}

KtDbObjectId KtDbDimension::dimLineLinetype() const
{
    return dimBaseImpOf(this)->dimLineLinetype();
}

Tavo::ErrorStatus KtDbDimension::setDimLineLinetype(const KtDbObjectId &id)
{
    return dimBaseImpOf(this)->setDimLineLinetype(id);
}

KtDbObjectId KtDbDimension::dimExt1Linetype() const
{
    return dimBaseImpOf(this)->dimExt1Linetype();
}

Tavo::ErrorStatus KtDbDimension::setDimExt1Linetype(const KtDbObjectId &id)
{
    return dimBaseImpOf(this)->setDimExt1Linetype(id);
}

KtDbObjectId KtDbDimension::dimExt2Linetype() const
{
    return dimBaseImpOf(this)->dimExt2Linetype();
}

Tavo::ErrorStatus KtDbDimension::setDimExt2Linetype(const KtDbObjectId &id)
{
    return dimBaseImpOf(this)->setDimExt2Linetype(id);
}

int KtDbDimension::dimfit() const
{
    const KtDbDimensionImp *imp = dimBaseImpOf(this);
    imp->assertReadEnabled();
    KtDbDimStyleTableRecord *style = nullptr;
    if (ktdbOpenObjectAs(imp->dimStyleId(), style, KtDb::kForRead) != Tavo::eOk)
        return 0;
    const int fit = style->dimfit();
    (void)style->close();
    return fit;
}

int KtDbDimension::dimunit() const
{
    const KtDbDimensionImp *imp = dimBaseImpOf(this);
    imp->assertReadEnabled();
    KtDbDimStyleTableRecord *style = nullptr;
    if (ktdbOpenObjectAs(imp->dimStyleId(), style, KtDb::kForRead) != Tavo::eOk)
        return 0;
    const int unit = style->dimunit();
    (void)style->close();
    return unit;
}

Tavo::ErrorStatus KtDbDimension::setDimfit(int fit)
{
    KtDbDimensionImp *imp = dimBaseImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    KtDbDimStyleTableRecord *style = nullptr;
    if (ktdbOpenObjectAs(imp->dimStyleId(), style, KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eNotApplicable;
    (void)style->setDimfit(fit);
    (void)style->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimension::setDimunit(int unit)
{
    KtDbDimensionImp *imp = dimBaseImpOf(this);
    (void)imp->assertWriteEnabled(true, true);
    KtDbDimStyleTableRecord *style = nullptr;
    if (ktdbOpenObjectAs(imp->dimStyleId(), style, KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eNotApplicable;
    (void)style->setDimunit(unit);
    (void)style->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimension::removeTextField()
{
    return dimBaseImpOf(this)->removeTextField();
}

Tavo::ErrorStatus KtDbDimension::fieldToMText(KtDbMText *mtext)
{
    return dimBaseImpOf(this)->fieldToMText(mtext);
}

Tavo::ErrorStatus KtDbDimension::fieldFromMText(KtDbMText *mtext)
{
    return dimBaseImpOf(this)->fieldFromMText(mtext);
}

void KtDbDimension::objectClosed(KtDbObjectId objId)
{
    dimBaseImpOf(this)->objectClosed(objId);
}

void KtDbDimension::erased(const KtDbObject *dbObj, bool erasing)
{
    dimBaseImpOf(this)->erased(dbObj, erasing);
}

bool KtDbDimension::worldDraw(KtGiWorldDraw *worldDraw)
{
    return dimBaseImpOf(this)->worldDraw(worldDraw);
}

Tavo::ErrorStatus KtDbDimension::getCompoundObjectTransform(KtGeMatrix3d &xform) const
{
    return dimBaseImpOf(this)->getCompoundObjectTransform(xform);
}

bool KtDbDimension::castShadows() const
{
    return false;
}

Tavo::ErrorStatus KtDbDimension::setCastShadows(bool)
{
    return Tavo::eOk;
}

bool KtDbDimension::receiveShadows() const
{
    return false;
}

Tavo::ErrorStatus KtDbDimension::setReceiveShadows(bool)
{
    return Tavo::eOk;
}

bool KtDbDimension::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbDimension::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return dimBaseImpOf(this)->getPlane(plane, planarity);
}
