// The dimension utilities: the obsolete combined variables and the arrowheads by name. A
// built-in arrowhead missing from a drawing is built by the one arrowhead creator of the
// library, which also holds the display names of the built-in arrowheads.

#include "KtDmUtil.h"

#include "KtDbArrowHeadCreator.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"

#include <cwchar>
#include <cwctype>

namespace {
// Constructed at library load without reading any string: the display names load on first use.
KtDbArrowHeadCreator gArrowCreator;

constexpr const wchar_t *kDmUtilBuiltInArrows[] = {
        L"_None",        L"_Closed",     L"_Dot",      L"_ClosedBlank", L"_Oblique",
        L"_ArchTick",    L"_Open",       L"_Origin",   L"_Origin2",     L"_Open90",
        L"_Open30",      L"_DotBlank",   L"_DotSmall", L"_BoxFilled",   L"_BoxBlank",
        L"_DatumFilled", L"_DatumBlank", L"_Integral", L"_Small"};

bool dmUtilSameNoCase(const wchar_t *a, const wchar_t *b)
{
    for (; *a && *b; ++a, ++b) {
        if (std::towupper(*a) != std::towupper(*b))
            return false;
    }
    return *a == *b;
}

/// The name of the block of id; empty when it does not open or is no block.
/// The arrowhead lookup both public forms share; db becomes the database looked in.
/// getErased also finds an erased block, which only the form that revives it asks for.
Tavo::ErrorStatus dmUtilLookUpArrow(const wchar_t *name, KtDbObjectId &id, KtDbDatabase *&db,
                                    bool getErased)
{
    id = KtDbObjectId();
    if (db == nullptr && s_pServices != nullptr)
        db = s_pServices->workingDatabase();
    if (db == nullptr)
        return Tavo::eNoDatabase;
    if (name == nullptr)
        return Tavo::eInvalidInput;
    if (name[0] == L'\0' || (name[0] == L'.' && name[1] == L'\0'))
        return Tavo::eOk;
    KtDbSymbolTable *table = nullptr;
    Tavo::ErrorStatus es = db->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    es = table->getAt(name, id, getErased);
    if (es != Tavo::eOk && name[0] != L'_')
        es = table->getAt(KtString(L"_").append(name).kwszPtr(), id, getErased);
    (void)table->close();
    if (es != Tavo::eOk)
        id = KtDbObjectId();
    return es;
}

/// The display name of the built-in arrowhead whose block name or display name is name (with
/// case); "" for any other name. A display name the string module could not supply is the
/// block name without its "_", the text that module holds.
const wchar_t *dmUtilDisplayName(const wchar_t *name)
{
    const wchar_t *local = gArrowCreator.name(name, false);
    if (local[0] != L'\0' || name == nullptr)
        return local;
    for (const wchar_t *arrow : kDmUtilBuiltInArrows) {
        if ((std::wcscmp(name, arrow) == 0 || std::wcscmp(name, arrow + 1) == 0)
            && gArrowCreator.name(arrow, false)[0] == L'\0')
            return arrow + 1;
    }
    return local;
}

} // namespace

int KtDmUtil::dimfit(int atfit, int tmove)
{
    if (static_cast<unsigned>(atfit) > 3 || static_cast<unsigned>(tmove) > 2)
        return 3;
    return tmove == 0 ? atfit : tmove + 3;
}

int KtDmUtil::dimunit(int lunit, int frac)
{
    static constexpr int kUnits[3][6] = {
            {1, 2, 3, 4, 5, 8}, {1, 2, 3, 4, 5, 8}, {1, 2, 3, 6, 7, 8}};
    if (static_cast<unsigned>(frac) > 2 || lunit < 1 || lunit > 6)
        return 2;
    return kUnits[frac][lunit - 1];
}

int KtDmUtil::dimatfit(int fit)
{
    static constexpr int kAtfit[6] = {0, 1, 2, 3, 3, 3};
    return fit >= 0 && fit <= 5 ? kAtfit[fit] : 3;
}

int KtDmUtil::dimtmove(int fit)
{
    static constexpr int kTmove[6] = {0, 0, 0, 0, 1, 2};
    return fit >= 0 && fit <= 5 ? kTmove[fit] : 0;
}

int KtDmUtil::dimlunit(int unit)
{
    static constexpr int kLunit[8] = {1, 2, 3, 4, 5, 4, 5, 6};
    return unit >= 1 && unit <= 8 ? kLunit[unit - 1] : 2;
}

int KtDmUtil::dimfrac(int unit)
{
    static constexpr int kFrac[8] = {0, 0, 0, 0, 0, 2, 2, 0};
    return unit >= 1 && unit <= 8 ? kFrac[unit - 1] : 2;
}

const wchar_t *KtDmUtil::builtInArrowName(const wchar_t *name)
{
    if (name == nullptr)
        return nullptr;
    for (const wchar_t *arrow : kDmUtilBuiltInArrows) {
        if (dmUtilSameNoCase(name, arrow) || dmUtilSameNoCase(name, arrow + 1))
            return arrow;
    }
    return nullptr;
}

bool KtDmUtil::isBuiltInArrow(const wchar_t *name)
{
    if (name == nullptr)
        return false;
    // The empty name and "." both name the default arrowhead.
    if (name[0] == L'\0' || (name[0] == L'.' && name[1] == L'\0'))
        return true;
    return builtInArrowName(name) != nullptr;
}

bool KtDmUtil::isZeroLengthArrow(const wchar_t *name)
{
    if (name == nullptr)
        return false;
    // A block of an external reference is called "xref$0$name": only the last part counts.
    const wchar_t *last = std::wcsrchr(name, L'$');
    const wchar_t *arrow = last != nullptr ? last + 1 : name;
    static constexpr const wchar_t *kZeroLength[] = {
            L"_None",     L"None",     L"_Oblique",  L"Oblique",  L"_ArchTick", L"ArchTick",
            L"_DotSmall", L"DotSmall", L"_Integral", L"Integral", L"_Small",    L"Small"};
    for (const wchar_t *zero : kZeroLength) {
        if (std::wcscmp(arrow, zero) == 0)
            return true;
    }
    return false;
}

const wchar_t *KtDmUtil::globalArrowName(const wchar_t *name)
{
    const wchar_t *internal = gArrowCreator.name(name, true);
    if (internal[0] == L'\0' && name != nullptr) {
        // A display name that the string module could not supply.
        for (const wchar_t *arrow : kDmUtilBuiltInArrows) {
            if (std::wcscmp(name, arrow + 1) == 0 && gArrowCreator.name(arrow, false)[0] == L'\0')
                internal = arrow;
        }
    }
    if (internal[0] == L'_' && builtInArrowName(internal) != nullptr)
        return internal + 1;
    return internal;
}

const wchar_t *KtDmUtil::arrowName(const wchar_t *name)
{
    return dmUtilDisplayName(name);
}

KtString KtDmUtil::arrowName(KtDbObjectId blockId)
{
    if (blockId.isNull())
        return KtString();
    return KtString(dmUtilDisplayName(arrowBlockName(blockId).kwszPtr()));
}

KtString KtDmUtil::arrowBlockName(KtDbObjectId blockId)
{
    KtString name;
    KtDbObject *object = nullptr;
    if (blockId.isNull() || ktdbOpenKtDbObject(object, blockId, KtDb::kForRead) != Tavo::eOk)
        return name;
    if (const KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(object))
        (void)record->getName(name);
    (void)object->close();
    return name;
}

KtString KtDmUtil::globalArrowName(KtDbObjectId blockId)
{
    const KtString name = arrowBlockName(blockId);
    const wchar_t *arrow = builtInArrowName(name.kwszPtr());
    if (arrow != nullptr && name.kwszPtr()[0] == L'_')
        return KtString(name.kwszPtr() + 1);
    return name;
}

Tavo::ErrorStatus KtDmUtil::findArrowId(const wchar_t *name, KtDbObjectId &id, KtDbDatabase *db)
{
    return dmUtilLookUpArrow(name, id, db, false);
}

Tavo::ErrorStatus KtDmUtil::getArrowId(const wchar_t *name, KtDbObjectId &id, KtDbDatabase *db)
{
    Tavo::ErrorStatus es = dmUtilLookUpArrow(name, id, db, false);
    if (es == Tavo::eKeyNotFound || es == Tavo::ePermanentlyErased) {
        if (!isBuiltInArrow(name))
            return es;
        gArrowCreator.setDataBase(db);
        id = gArrowCreator.createArrowHead(name);
        return gArrowCreator.status();
    }
    if (es != Tavo::eWasErased)
        return es;
    // The lookup names no erased record; found again with erased records, the block is revived
    // rather than built a second time under the same name.
    es = dmUtilLookUpArrow(name, id, db, true);
    if (es != Tavo::eOk)
        return es;
    KtDbObject *block = nullptr;
    es = ktdbOpenKtDbObject(block, id, KtDb::kForWrite, true);
    if (block == nullptr || (es != Tavo::eOk && es != Tavo::eWasErased)) {
        id = KtDbObjectId();
        return es != Tavo::eOk ? es : Tavo::eNullObjectPointer;
    }
    es = block->erase(false);
    (void)block->close();
    return es;
}
