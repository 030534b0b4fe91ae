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
bool isDimStyleRecord(KtDbDimStyleTableRecord *record)
{
    return KtDbDimStyleTableRecord::cast(record) != nullptr;
}
} // namespace

KtDbDimensionImp *KtDbDimensionImp::of(KtDbDimension *dimension)
{
    return static_cast<KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbDimensionImp *KtDbDimensionImp::of(const KtDbDimension *dimension)
{
    return static_cast<const KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

KtDbDimension::KtDbDimension() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbDimensionImp(this, nullptr, KtDbObjectId()));
}

KtDbDimension::KtDbDimension(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

KtDbDimension::~KtDbDimension() = default;

KtGePoint3d KtDbDimension::textPosition() const
{
    return KtDbDimensionImp::of(this)->textPosition();
}

Tavo::ErrorStatus KtDbDimension::setTextPosition(const KtGePoint3d &point)
{
    return KtDbDimensionImp::of(this)->setTextPosition(point, true);
}

bool KtDbDimension::isUsingDefaultTextPosition() const
{
    return KtDbDimensionImp::of(this)->isUsingDefaultTextPosition();
}

void KtDbDimension::useSetTextPosition()
{
    (void)KtDbDimensionImp::of(this)->assertWriteEnabled(true, true);
    KtDbDimensionImp::of(this)->useSetTextPosition();
}

void KtDbDimension::useDefaultTextPosition()
{
    (void)KtDbDimensionImp::of(this)->assertWriteEnabled(true, true);
    KtDbDimensionImp::of(this)->useDefaultTextPosition();
}

KtGeVector3d KtDbDimension::normal() const
{
    return KtDbDimensionImp::of(this)->normal();
}

Tavo::ErrorStatus KtDbDimension::setNormal(const KtGeVector3d &normal)
{
    return KtDbDimensionImp::of(this)->setNormal(normal);
}

double KtDbDimension::elevation() const
{
    return KtDbDimensionImp::of(this)->elevation();
}

Tavo::ErrorStatus KtDbDimension::setElevation(double elevation)
{
    return KtDbDimensionImp::of(this)->setElevation(elevation);
}

wchar_t *KtDbDimension::dimensionText() const
{
    return KtDbDimensionImp::of(this)->dimensionText();
}

Tavo::ErrorStatus KtDbDimension::setDimensionText(const wchar_t *text)
{
    return KtDbDimensionImp::of(this)->setDimensionText(text);
}

double KtDbDimension::textRotation() const
{
    return KtDbDimensionImp::of(this)->textRotation();
}

Tavo::ErrorStatus KtDbDimension::setTextRotation(double angle)
{
    return KtDbDimensionImp::of(this)->setTextRotation(angle);
}

double KtDbDimension::horizontalRotation() const
{
    return KtDbDimensionImp::of(this)->horizontalRotation();
}

Tavo::ErrorStatus KtDbDimension::setHorizontalRotation(double angle)
{
    return KtDbDimensionImp::of(this)->setHorizontalRotation(angle);
}

int KtDbDimension::textAttachment() const
{
    return KtDbDimensionImp::of(this)->textAttachment();
}

Tavo::ErrorStatus KtDbDimension::setTextAttachment(int attachment)
{
    KtDbDimensionImp *imp = KtDbDimensionImp::of(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setTextAttachment(attachment);
    return Tavo::eOk;
}

KtDb::LineSpacingStyle KtDbDimension::textLineSpacingStyle() const
{
    return static_cast<KtDb::LineSpacingStyle>(KtDbDimensionImp::of(this)->textLineSpacingStyle());
}

Tavo::ErrorStatus KtDbDimension::setTextLineSpacingStyle(KtDb::LineSpacingStyle style)
{
    KtDbDimensionImp *imp = KtDbDimensionImp::of(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setTextLineSpacingStyle(static_cast<std::int32_t>(style));
    return Tavo::eOk;
}

double KtDbDimension::textLineSpacingFactor() const
{
    return KtDbDimensionImp::of(this)->textLineSpacingFactor();
}

Tavo::ErrorStatus KtDbDimension::setTextLineSpacingFactor(double factor)
{
    KtDbDimensionImp *imp = KtDbDimensionImp::of(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setTextLineSpacingFactor(factor);
    return Tavo::eOk;
}

bool KtDbDimension::isDynamicDimension() const
{
    return KtDbDimensionImp::of(this)->isDynamicDimension();
}

Tavo::ErrorStatus KtDbDimension::setDynamicDimension(bool on)
{
    KtDbDimensionImp *imp = KtDbDimensionImp::of(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setDynamicDimension(on);
    return Tavo::eOk;
}

bool KtDbDimension::getArrowFirstIsFlipped() const
{
    return KtDbDimensionImp::of(this)->arrowFirstFlipped();
}

bool KtDbDimension::getArrowSecondIsFlipped() const
{
    return KtDbDimensionImp::of(this)->arrowSecondFlipped();
}

Tavo::ErrorStatus KtDbDimension::setArrowFirstIsFlipped(bool on)
{
    KtDbDimensionImp *imp = KtDbDimensionImp::of(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setArrowFirstFlipped(on);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimension::setArrowSecondIsFlipped(bool on)
{
    KtDbDimensionImp *imp = KtDbDimensionImp::of(this);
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
    return KtDbDimensionImp::of(this)->dimBlockId();
}

Tavo::ErrorStatus KtDbDimension::setDimBlockId(const KtDbObjectId &id)
{
    return KtDbDimensionImp::of(this)->setDimBlockId(id);
}

KtGePoint3d KtDbDimension::dimBlockPosition() const
{
    return KtDbDimensionImp::of(this)->dimBlockPosition();
}

Tavo::ErrorStatus KtDbDimension::setDimBlockPosition(const KtGePoint3d &point)
{
    return KtDbDimensionImp::of(this)->setDimBlockPosition(point);
}

Tavo::ErrorStatus KtDbDimension::recomputeDimBlock(bool force)
{
    return KtDbDimensionImp::of(this)->recomputeDimBlock(force);
}

Tavo::ErrorStatus KtDbDimension::generateLayout()
{
    return KtDbDimensionImp::of(this)->generateBlockEnts(false);
}

Tavo::ErrorStatus KtDbDimension::measurement(double &value)
{
    return KtDbDimensionImp::of(this)->measurement(value);
}

Tavo::ErrorStatus KtDbDimension::formatMeasurement(KtString &text, double value,
                                                   const wchar_t *format)
{
    return KtDbDimensionImp::of(this)->formatMeasurement(text, value, format);
}

KtDbObjectId KtDbDimension::dimensionStyle() const
{
    return KtDbDimensionImp::of(this)->dimStyleId();
}

Tavo::ErrorStatus KtDbDimension::setDimensionStyle(const KtDbObjectId &id)
{
    return KtDbDimensionImp::of(this)->setDimensionStyle(id, true);
}

Tavo::ErrorStatus KtDbDimension::getDimstyleData(KtDbDimStyleTableRecord *record) const
{
    if (!isDimStyleRecord(record))
        return Tavo::eInvalidInput;
    const KtDbDimensionImp *imp = KtDbDimensionImp::of(this);
    imp->assertReadEnabled();
    if (imp->dimStyleId().isNull())
        return Tavo::eInvalidDimStyle;
    return KtDbDimStyleTableRecordImp::setDimstyleDataImpl(imp->dimStyleId(), this, record);
}

Tavo::ErrorStatus KtDbDimension::setDimstyleData(KtDbDimStyleTableRecord *record)
{
    KtDbDimensionImp *imp = KtDbDimensionImp::of(this);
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
    return KtDbDimensionImp::of(this)->dimLineLinetype();
}

Tavo::ErrorStatus KtDbDimension::setDimLineLinetype(const KtDbObjectId &id)
{
    return KtDbDimensionImp::of(this)->setDimLineLinetype(id);
}

KtDbObjectId KtDbDimension::dimExt1Linetype() const
{
    return KtDbDimensionImp::of(this)->dimExt1Linetype();
}

Tavo::ErrorStatus KtDbDimension::setDimExt1Linetype(const KtDbObjectId &id)
{
    return KtDbDimensionImp::of(this)->setDimExt1Linetype(id);
}

KtDbObjectId KtDbDimension::dimExt2Linetype() const
{
    return KtDbDimensionImp::of(this)->dimExt2Linetype();
}

Tavo::ErrorStatus KtDbDimension::setDimExt2Linetype(const KtDbObjectId &id)
{
    return KtDbDimensionImp::of(this)->setDimExt2Linetype(id);
}

int KtDbDimension::dimfit() const
{
    const KtDbDimensionImp *imp = KtDbDimensionImp::of(this);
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
    const KtDbDimensionImp *imp = KtDbDimensionImp::of(this);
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
    KtDbDimensionImp *imp = KtDbDimensionImp::of(this);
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
    KtDbDimensionImp *imp = KtDbDimensionImp::of(this);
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
    return KtDbDimensionImp::of(this)->removeTextField();
}

Tavo::ErrorStatus KtDbDimension::fieldToMText(KtDbMText *mtext)
{
    return KtDbDimensionImp::of(this)->fieldToMText(mtext);
}

Tavo::ErrorStatus KtDbDimension::fieldFromMText(KtDbMText *mtext)
{
    return KtDbDimensionImp::of(this)->fieldFromMText(mtext);
}

bool KtDbDimension::inspection() const
{
    return KtDbDimensionImp::of(this)->inspection();
}

Tavo::ErrorStatus KtDbDimension::setInspection(bool on)
{
    return KtDbDimensionImp::of(this)->setInspection(on);
}

int KtDbDimension::inspectionFrame() const
{
    return KtDbDimensionImp::of(this)->inspectionFrame();
}

Tavo::ErrorStatus KtDbDimension::setInspectionFrame(int frame)
{
    return KtDbDimensionImp::of(this)->setInspectionFrame(frame);
}

const wchar_t *KtDbDimension::inspectionLabel() const
{
    return KtDbDimensionImp::of(this)->inspectionLabel();
}

Tavo::ErrorStatus KtDbDimension::setInspectionLabel(const wchar_t *label)
{
    return KtDbDimensionImp::of(this)->setInspectionLabel(label);
}

const wchar_t *KtDbDimension::inspectionRate() const
{
    return KtDbDimensionImp::of(this)->inspectionRate();
}

Tavo::ErrorStatus KtDbDimension::setInspectionRate(const wchar_t *rate)
{
    return KtDbDimensionImp::of(this)->setInspectionRate(rate);
}

void KtDbDimension::objectClosed(KtDbObjectId objId)
{
    KtDbDimensionImp::of(this)->objectClosed(objId);
}

void KtDbDimension::erased(const KtDbObject *dbObj, bool erasing)
{
    KtDbDimensionImp::of(this)->erased(dbObj, erasing);
}

bool KtDbDimension::worldDraw(KtGiWorldDraw *worldDraw)
{
    return KtDbDimensionImp::of(this)->worldDraw(worldDraw);
}

Tavo::ErrorStatus KtDbDimension::getCompoundObjectTransform(KtGeMatrix3d &xform) const
{
    return KtDbDimensionImp::of(this)->getCompoundObjectTransform(xform);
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
    return KtDbDimensionImp::of(this)->getPlane(plane, planarity);
}
