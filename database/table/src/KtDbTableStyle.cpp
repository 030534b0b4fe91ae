// The table style.

#include "KtDbTableStyle.h"

#include "KtDbDictionary.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbTableStyle, KtDbObject, L"AcDbTableStyle", L"AcDbObject", 25, 20, 2047,
                  nullptr, L"TABLESTYLE", L"VuzoduDED Classes")

Tavo::ErrorStatus KtDbTableStyle::getName(wchar_t *&name) const
{
    assertReadEnabled();
    name = nullptr;
    if (ownerId().isNull())
        throw Tavo::eOwnerNotSet;
    KtDbObject *owner = nullptr;
    if (ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead) != Tavo::eOk || !owner)
        throw Tavo::eInvalidOwnerObject;
    KtDbDictionary *dict = KtDbDictionary::cast(owner);
    if (!dict) {
        (void)owner->close();
        throw Tavo::eInvalidOwnerObject;
    }
    const Tavo::ErrorStatus es = dict->nameAt(objectId(), name);
    (void)owner->close();
    return es;
}

int KtDbTableStyle::rowIndex(int rowType)
{
    if (rowType & kTitleRow)
        return 0;
    if (rowType & kHeaderRow)
        return 1;
    return 2;
}

const wchar_t *KtDbTableStyle::description() const
{
    assertReadEnabled();
    return m_description.kwszPtr();
}

Tavo::ErrorStatus KtDbTableStyle::setDescription(const wchar_t *description)
{
    if (!description)
        return Tavo::eInvalidInput;
    assertWriteEnabled();
    m_description = description;
    return Tavo::eOk;
}

std::uint32_t KtDbTableStyle::bitFlags() const
{
    assertReadEnabled();
    return m_flags;
}

Tavo::ErrorStatus KtDbTableStyle::setBitFlags(std::uint32_t flags)
{
    assertWriteEnabled();
    m_flags = flags;
    return Tavo::eOk;
}

double KtDbTableStyle::horzCellMargin() const
{
    assertReadEnabled();
    return m_horzCellMargin;
}

Tavo::ErrorStatus KtDbTableStyle::setHorzCellMargin(double margin)
{
    assertWriteEnabled();
    m_horzCellMargin = margin;
    return Tavo::eOk;
}

double KtDbTableStyle::vertCellMargin() const
{
    assertReadEnabled();
    return m_vertCellMargin;
}

Tavo::ErrorStatus KtDbTableStyle::setVertCellMargin(double margin)
{
    assertWriteEnabled();
    m_vertCellMargin = margin;
    return Tavo::eOk;
}

KtDbObjectId KtDbTableStyle::textStyle(int rowType) const
{
    assertReadEnabled();
    return m_textStyles[rowIndex(rowType)];
}

Tavo::ErrorStatus KtDbTableStyle::setTextStyle(const KtDbObjectId &id, int rowTypes)
{
    assertWriteEnabled();
    for (int row : {kTitleRow, kHeaderRow, kDataRow}) {
        if (rowTypes & row)
            m_textStyles[rowIndex(row)] = id;
    }
    return Tavo::eOk;
}

double KtDbTableStyle::textHeight(int rowType) const
{
    assertReadEnabled();
    return m_textHeights[rowIndex(rowType)];
}

Tavo::ErrorStatus KtDbTableStyle::setTextHeight(double height, int rowTypes)
{
    assertWriteEnabled();
    for (int row : {kTitleRow, kHeaderRow, kDataRow}) {
        if (rowTypes & row)
            m_textHeights[rowIndex(row)] = height;
    }
    return Tavo::eOk;
}
