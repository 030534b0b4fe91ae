// The attribute definition facade and its runtime class.

#include "KtDbAttributeDefinition.h"

#include "KtDbAttributeImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbAttributeDefinition()
{
    return new KtDbAttributeDefinition;
}

const KtDbAttributeDefinitionImp *definitionImpOf(const KtDbAttributeDefinition *definition)
{
    return static_cast<const KtDbAttributeDefinitionImp *>(
            KtDbSystemInternals::getImpObject(definition));
}

KtDbAttributeDefinitionImp *definitionImpOf(KtDbAttributeDefinition *definition)
{
    return static_cast<KtDbAttributeDefinitionImp *>(KtDbSystemInternals::getImpObject(definition));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbAttributeDefinition, KtDbText, L"AcDbAttributeDefinition", L"AcDbText", 19, 0,
                  0, makeKtDbAttributeDefinition, L"ATTDEF", L"VuzoduDED Classes")

KtDbAttributeDefinition::KtDbAttributeDefinition()
    : KtDbText(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbAttributeDefinitionImp(this));
}

KtDbAttributeDefinition::KtDbAttributeDefinition(const KtGePoint3d &position, const wchar_t *text,
                                                 const wchar_t *tag, const wchar_t *prompt,
                                                 KtDbObjectId style)
    : KtDbAttributeDefinition()
{
    KtDbAttributeDefinitionImp *imp = definitionImpOf(this);
    imp->setOcsPosition(position);
    (void)imp->setTextString(text);
    (void)imp->setTag(tag);
    (void)imp->setPrompt(prompt);
    (void)imp->setTextStyle(style);
}

KtDbAttributeDefinition::~KtDbAttributeDefinition() = default;

wchar_t *KtDbAttributeDefinition::prompt() const
{
    return definitionImpOf(this)->prompt();
}

const wchar_t *KtDbAttributeDefinition::promptConst() const
{
    return definitionImpOf(this)->promptConst();
}

Tavo::ErrorStatus KtDbAttributeDefinition::setPrompt(const wchar_t *prompt)
{
    return definitionImpOf(this)->setPrompt(prompt);
}

wchar_t *KtDbAttributeDefinition::tag() const
{
    return definitionImpOf(this)->tag();
}

const wchar_t *KtDbAttributeDefinition::tagConst() const
{
    return definitionImpOf(this)->tagConst();
}

Tavo::ErrorStatus KtDbAttributeDefinition::setTag(const wchar_t *tag)
{
    return definitionImpOf(this)->setTag(tag);
}

bool KtDbAttributeDefinition::isInvisible() const
{
    return definitionImpOf(this)->isInvisible();
}

Tavo::ErrorStatus KtDbAttributeDefinition::setInvisible(bool invisible)
{
    return definitionImpOf(this)->setInvisible(invisible);
}

bool KtDbAttributeDefinition::isConstant() const
{
    return definitionImpOf(this)->isConstant();
}

Tavo::ErrorStatus KtDbAttributeDefinition::setConstant(bool constant)
{
    return definitionImpOf(this)->setConstant(constant);
}

bool KtDbAttributeDefinition::isVerifiable() const
{
    return definitionImpOf(this)->isVerifiable();
}

Tavo::ErrorStatus KtDbAttributeDefinition::setVerifiable(bool verify)
{
    return definitionImpOf(this)->setVerifiable(verify);
}

bool KtDbAttributeDefinition::isPreset() const
{
    return definitionImpOf(this)->isPreset();
}

Tavo::ErrorStatus KtDbAttributeDefinition::setPreset(bool preset)
{
    return definitionImpOf(this)->setPreset(preset);
}

bool KtDbAttributeDefinition::lockPositionInBlock() const
{
    return definitionImpOf(this)->lockPositionInBlock();
}

Tavo::ErrorStatus KtDbAttributeDefinition::setLockPositionInBlock(bool locked)
{
    return definitionImpOf(this)->setLockPositionInBlock(locked);
}

std::uint16_t KtDbAttributeDefinition::fieldLength() const
{
    return definitionImpOf(this)->fieldLength();
}

Tavo::ErrorStatus KtDbAttributeDefinition::setFieldLength(std::uint16_t length)
{
    return definitionImpOf(this)->setFieldLength(length);
}

Tavo::ErrorStatus KtDbAttributeDefinition::adjustAlignment(const KtDbDatabase *db)
{
    return definitionImpOf(this)->adjustAlignment(db);
}

bool KtDbAttributeDefinition::isMTextAttributeDefinition() const
{
    return definitionImpOf(this)->isMTextAttribute();
}

KtDbMText *KtDbAttributeDefinition::getMTextAttributeDefinition() const
{
    return definitionImpOf(this)->getMTextAttribute();
}

const KtDbMText *KtDbAttributeDefinition::getMTextAttributeDefinitionConst() const
{
    return definitionImpOf(this)->getMTextAttributeConst();
}

Tavo::ErrorStatus KtDbAttributeDefinition::setMTextAttributeDefinition(KtDbMText *mtext)
{
    return definitionImpOf(this)->setMTextAttributeDefinition(mtext);
}

Tavo::ErrorStatus KtDbAttributeDefinition::convertIntoMTextAttributeDefinition(bool toMultiline)
{
    KtDbAttributeDefinitionImp *imp = definitionImpOf(this);
    const Tavo::ErrorStatus es = imp->assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    return imp->convertIntoMTextAttribute(toMultiline, imp->getCurrentContextData(this));
}

Tavo::ErrorStatus KtDbAttributeDefinition::updateMTextAttributeDefinition()
{
    KtDbAttributeDefinitionImp *imp = definitionImpOf(this);
    const Tavo::ErrorStatus es = imp->assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    return imp->updateMTextAttribute(imp->getCurrentContextData(this));
}

Tavo::ErrorStatus KtDbAttributeDefinition::getClassID(GUID *classId) const
{
    return definitionImpOf(this)->getClassID(classId);
}
