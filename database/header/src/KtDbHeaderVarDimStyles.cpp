// The child and parent dimension styles of the drawing header, and the moves of whole sets
// of DIM values between the header and style records.

#include "KtDb2LineAngularDimension.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDbAlignedDimension.h"
#include "KtDbArcDimension.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbFcf.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbLeader.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbRadialDimension.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtString.h"

#include <cwchar>
#include <string>

namespace {

// The family suffix of a dimension class, tried in a fixed order; null when none matches.
const wchar_t *ktDbHeaderDimStyleSuffix(const KtRxClass *cls)
{
    struct Family
    {
        const KtRxClass *cls;
        const wchar_t *suffix;
    };

    // The list is built anew on each call, so it holds what desc() returns at that moment. Several
    // classes share a suffix: both radial classes give "$4", and tolerance frames and leaders both
    // give "$7".
    const Family families[] = {
            {KtDbRotatedDimension::desc(), L"$0"},
            {KtDbArcDimension::desc(), L"$0"},
            {KtDbAlignedDimension::desc(), L"$0"},
            {KtDb2LineAngularDimension::desc(), L"$2"},
            {KtDb3PointAngularDimension::desc(), L"$2"},
            {KtDbDiametricDimension::desc(), L"$3"},
            {KtDbRadialDimension::desc(), L"$4"},
            {KtDbRadialDimensionLarge::desc(), L"$4"},
            {KtDbOrdinateDimension::desc(), L"$6"},
            {KtDbFcf::desc(), L"$7"},
            {KtDbLeader::desc(), L"$7"},
    };
    // The first match wins, so the order of the list decides for a class that derives from more
    // than one entry. A null descriptor is passed over. A class derived from KtDbRadialDimension
    // also gets "$4", because isDerivedFrom looks at the whole ancestry.
    for (const Family &family : families)
        if (family.cls && cls->isDerivedFrom(family.cls))
            return family.suffix;
    return nullptr;
}

// The name of a dimension style record; false when the id does not open as one.
bool ktDbHeaderDimStyleName(const KtDbObjectId &id, KtString &name)
{
    if (id.isNull())
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, KtDbDimStyleTableRecord::desc())
        != Tavo::eOk)
        return false;
    const wchar_t *text = nullptr;
    // The text is taken into name while the record is still open, because the pointer comes from
    // the record. On failure name keeps its old content.
    const bool named = KtDbSymbolTableRecord::cast(object)->getName(text) == Tavo::eOk && text;
    if (named)
        name = text;
    (void)object->close();
    return named;
}

// The record of that name in the dimension style table of db, or null.
KtDbObjectId ktDbHeaderDimStyleNamed(KtDbDatabase *db, const wchar_t *name)
{
    KtDbObjectId id;
    KtDbSymbolTable *table = nullptr;
    if (!db || db->getDimStyleTable(table, KtDb::kForRead) != Tavo::eOk)
        return id;
    // The id is reset on a failed lookup, so callers can rely on isNull() alone to tell that there
    // is no such record.
    if (table->getAt(name, id) != Tavo::eOk)
        id.setNull();
    (void)table->close();
    return id;
}

// The implementation of a style record, or null.
KtDbDimStyleTableRecordImp *ktDbHeaderDimStyleImp(KtDbDimStyleTableRecord *record)
{
    return record ? static_cast<KtDbDimStyleTableRecordImp *>(
                   KtDbSystemInternals::getImpObject(record))
                  : nullptr;
}

} // namespace

// Builds the child's name from the parent's name and the family suffix: for a style "A" and a
// radial dimension class it looks up "A$4". If that record does not exist, or the class has no
// family, the style itself comes back. A null id means that the class was null or the style could
// not be opened.
KtDbObjectId KtDbHeaderVar::getDimstyleChildId(const KtRxClass *cls, KtDbObjectId &style) const
{
    if (!cls)
        return KtDbObjectId();
    const wchar_t *suffix = ktDbHeaderDimStyleSuffix(cls);
    if (!suffix)
        return style;
    KtString name;
    if (!ktDbHeaderDimStyleName(style, name))
        return KtDbObjectId();
    name.append(suffix);
    const KtDbObjectId child = ktDbHeaderDimStyleNamed(m_pDatabase, name.kwszPtr());
    return child.isNull() ? style : child;
}

// The reverse of getDimstyleChildId: "A$4" leads to "A" if such a record exists. In every other
// case the given id comes back, even when it is null.
KtDbObjectId KtDbHeaderVar::getDimstyleParentId(KtDbObjectId &childStyle) const
{
    KtString name;
    if (!ktDbHeaderDimStyleName(childStyle, name))
        return childStyle;
    const std::wstring text = name.kwszPtr();
    const std::size_t length = text.size();
    // The length test comes first, so that the two indexes are valid and the parent name is not
    // empty: "$4" alone is no child name. The digits are the ones the suffix list uses, so "A$1"
    // and "A$5" count as ordinary names.
    if (length <= 2 || text[length - 2] != L'$' || !std::wcschr(L"023467", text[length - 1]))
        return childStyle;
    const KtDbObjectId parent =
            ktDbHeaderDimStyleNamed(m_pDatabase, text.substr(0, length - 2).c_str());
    return parent.isNull() ? childStyle : parent;
}

Tavo::ErrorStatus KtDbHeaderVar::getDimstyleData(KtDbDimStyleTableRecord *&record) const
{
    KtDbDimStyleTableRecordImp *imp = ktDbHeaderDimStyleImp(record);
    if (!imp)
        return Tavo::eNullObjectPointer;
    // The whole set of values is replaced in the caller's record; the pointer itself is not
    // changed, and the record's name is not touched here.
    imp->dimStyleDataForWrite() = m_dimstyleData;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::setDimstyleData(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es =
            ktdbOpenKtDbObject(object, id, KtDb::kForRead, KtDbDimStyleTableRecord::desc());
    if (es != Tavo::eOk)
        return es;
    // The overload below rejects a null cast result. Its status is held until the record is
    // closed, so the record does not stay open when the copy fails.
    const Tavo::ErrorStatus copied = setDimstyleData(KtDbDimStyleTableRecord::cast(object));
    (void)object->close();
    return copied;
}

Tavo::ErrorStatus KtDbHeaderVar::setDimstyleData(KtDbDimStyleTableRecord *record)
{
    const KtDbDimStyleTableRecordImp *imp = ktDbHeaderDimStyleImp(record);
    if (!imp)
        return Tavo::eNullObjectPointer;
    m_dimstyleData = imp->dimStyleData();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::getDimstyleChildData(const KtRxClass *cls,
                                                      KtDbDimStyleTableRecord *&record,
                                                      KtDbObjectId &childId) const
{
    if (!cls)
        return Tavo::eInvalidInput;
    // Tested here because getDimstyleChildId answers an unsuitable class with the style itself,
    // which would look the same as a missing child.
    if (!ktDbHeaderDimStyleSuffix(cls))
        return Tavo::eWrongObjectType;
    // A local copy is needed: this method is const, and getDimstyleChildId takes its style by
    // non-const reference.
    KtDbObjectId current = m_dimstyle;
    childId = getDimstyleChildId(cls, current);
    if (childId.isNull())
        return Tavo::eInvalidInput;
    // A different id means that a real child was found, and its record supplies the values. With
    // no child, or one that does not open, the header's own current values are used below.
    if (childId != current) {
        KtDbObject *child = nullptr;
        if (ktdbOpenKtDbObject(child, childId, KtDb::kForRead, KtDbDimStyleTableRecord::desc())
            == Tavo::eOk) {
            const Tavo::ErrorStatus es =
                    record ? record->copyFrom(child) : Tavo::eNullObjectPointer;
            (void)child->close();
            return es;
        }
    }
    return getDimstyleData(record);
}
