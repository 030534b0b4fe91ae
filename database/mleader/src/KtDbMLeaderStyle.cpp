// The multileader style.

#include "KtDbMLeaderStyle.h"

#include "KtDbDictionary.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbMLeaderStyle, KtDbObject, L"AcDbMLeaderStyle", L"AcDbObject", 27, 25, 4095,
                  nullptr, L"MLEADERSTYLE", L"ACDB_MLEADERSTYLE_CLASS")

Tavo::ErrorStatus KtDbMLeaderStyle::getName(wchar_t *&name) const
{
    assertReadEnabled();
    name = nullptr;
    if (ownerId().isNull())
        return Tavo::eOwnerNotSet;
    KtDbObject *owner = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (!owner)
        return Tavo::eInvalidObjectId;
    KtDbDictionary *dict = KtDbDictionary::cast(owner);
    const Tavo::ErrorStatus named =
            dict ? dict->nameAt(objectId(), name) : Tavo::eInvalidOwnerObject;
    (void)owner->close();
    return named;
}

const wchar_t *KtDbMLeaderStyle::description() const
{
    assertReadEnabled();
    return m_description.kwszPtr();
}

Tavo::ErrorStatus KtDbMLeaderStyle::setDescription(const wchar_t *description)
{
    if (!description)
        return Tavo::eInvalidInput;
    assertWriteEnabled();
    m_description = description;
    return Tavo::eOk;
}

KtDbObjectId KtDbMLeaderStyle::textStyleId() const
{
    assertReadEnabled();
    return m_textStyleId;
}

Tavo::ErrorStatus KtDbMLeaderStyle::setTextStyleId(const KtDbObjectId &id)
{
    assertWriteEnabled();
    m_textStyleId = id;
    return Tavo::eOk;
}

KtDbObjectId KtDbMLeaderStyle::leaderLineType() const
{
    assertReadEnabled();
    return m_leaderLineType;
}

Tavo::ErrorStatus KtDbMLeaderStyle::setLeaderLineType(const KtDbObjectId &id)
{
    assertWriteEnabled();
    m_leaderLineType = id;
    return Tavo::eOk;
}

int KtDbMLeaderStyle::textAttachmentType(int direction) const
{
    assertReadEnabled();
    if (direction < 1 || direction > 4)
        return 0;
    return m_textAttachment[direction - 1];
}

Tavo::ErrorStatus KtDbMLeaderStyle::setTextAttachmentType(int type, int direction)
{
    if (direction < 1 || direction > 4)
        return Tavo::eInvalidInput;
    assertWriteEnabled();
    m_textAttachment[direction - 1] = type;
    return Tavo::eOk;
}

double KtDbMLeaderStyle::breakSize() const
{
    assertReadEnabled();
    return m_breakSize;
}

Tavo::ErrorStatus KtDbMLeaderStyle::setBreakSize(double size)
{
    assertWriteEnabled();
    m_breakSize = size;
    return Tavo::eOk;
}

double KtDbMLeaderStyle::doglegLength() const
{
    assertReadEnabled();
    return m_doglegLength;
}

Tavo::ErrorStatus KtDbMLeaderStyle::setDoglegLength(double length)
{
    assertWriteEnabled();
    m_doglegLength = length;
    return Tavo::eOk;
}
