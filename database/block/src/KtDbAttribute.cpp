// The attribute facade and its runtime class.

#include "KtDbAttribute.h"

#include "KtDbAttributeDefinition.h"
#include "KtDbAttributeImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbAttribute()
{
    return new KtDbAttribute;
}

const KtDbAttributeImp *attributeImpOf(const KtDbAttribute *attribute)
{
    return static_cast<const KtDbAttributeImp *>(KtDbSystemInternals::getImpObject(attribute));
}

KtDbAttributeImp *attributeImpOf(KtDbAttribute *attribute)
{
    return static_cast<KtDbAttributeImp *>(KtDbSystemInternals::getImpObject(attribute));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbAttribute, KtDbText, L"AcDbAttribute", L"AcDbText", 19, 0, 0,
                  makeKtDbAttribute, L"ATTRIB", L"VuzoduDED Classes")

KtDbAttribute::KtDbAttribute() : KtDbText(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbAttributeImp(this));
}

KtDbAttribute::KtDbAttribute(const KtGePoint3d &position, const wchar_t *text, const wchar_t *tag,
                             KtDbObjectId style)
    : KtDbAttribute()
{
    KtDbAttributeImp *imp = attributeImpOf(this);
    imp->setOcsPosition(position);
    (void)imp->setTextString(text);
    (void)imp->setTextStyle(style);
    (void)imp->setTag(tag);
}

KtDbAttribute::~KtDbAttribute() = default;

wchar_t *KtDbAttribute::tag() const
{
    return attributeImpOf(this)->tag();
}

const wchar_t *KtDbAttribute::tagConst() const
{
    return attributeImpOf(this)->tagConst();
}

Tavo::ErrorStatus KtDbAttribute::setTag(const wchar_t *tag)
{
    return attributeImpOf(this)->setTag(tag);
}

bool KtDbAttribute::isInvisible() const
{
    return attributeImpOf(this)->isInvisible();
}

Tavo::ErrorStatus KtDbAttribute::setInvisible(bool invisible)
{
    return attributeImpOf(this)->setInvisible(invisible);
}

bool KtDbAttribute::isConstant() const
{
    return attributeImpOf(this)->isConstant();
}

bool KtDbAttribute::isVerifiable() const
{
    return attributeImpOf(this)->isVerifiable();
}

bool KtDbAttribute::isPreset() const
{
    return attributeImpOf(this)->isPreset();
}

bool KtDbAttribute::lockPositionInBlock() const
{
    return attributeImpOf(this)->lockPositionInBlock();
}

bool KtDbAttribute::isReallyLocked() const
{
    return attributeImpOf(this)->lockPositionInBlock();
}

Tavo::ErrorStatus KtDbAttribute::setLockPositionInBlock(bool locked)
{
    return attributeImpOf(this)->setLockPositionInBlock(locked);
}

std::uint16_t KtDbAttribute::fieldLength() const
{
    return attributeImpOf(this)->fieldLength();
}

Tavo::ErrorStatus KtDbAttribute::setFieldLength(std::uint16_t length)
{
    return attributeImpOf(this)->setFieldLength(length);
}

Tavo::ErrorStatus KtDbAttribute::setAttributeFromBlock(const KtGeMatrix3d &blockTransform)
{
    return attributeImpOf(this)->setAttributeFromBlock(blockTransform);
}

Tavo::ErrorStatus KtDbAttribute::setAttributeFromBlock(const KtDbAttributeDefinition *definition,
                                                       const KtGeMatrix3d &blockTransform)
{
    return attributeImpOf(this)->setAttributeFromBlock(definition, blockTransform);
}

bool KtDbAttribute::isMTextAttribute() const
{
    return attributeImpOf(this)->isMTextAttribute();
}

KtDbMText *KtDbAttribute::getMTextAttribute() const
{
    return attributeImpOf(this)->getMTextAttribute();
}

const KtDbMText *KtDbAttribute::getMTextAttributeConst() const
{
    return attributeImpOf(this)->getMTextAttributeConst();
}

Tavo::ErrorStatus KtDbAttribute::setMTextAttribute(KtDbMText *mtext)
{
    return attributeImpOf(this)->setMTextAttribute(mtext);
}

Tavo::ErrorStatus KtDbAttribute::convertIntoMTextAttribute(bool toMultiline)
{
    KtDbAttributeImp *imp = attributeImpOf(this);
    const Tavo::ErrorStatus es = imp->assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    return imp->convertIntoMTextAttribute(toMultiline, imp->getCurrentContextData(this));
}

Tavo::ErrorStatus KtDbAttribute::updateMTextAttribute()
{
    KtDbAttributeImp *imp = attributeImpOf(this);
    const Tavo::ErrorStatus es = imp->assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    return imp->updateMTextAttribute(imp->getCurrentContextData(this));
}

Tavo::ErrorStatus KtDbAttribute::getClassID(GUID *classId) const
{
    return attributeImpOf(this)->getClassID(classId);
}
