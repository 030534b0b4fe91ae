// Filter lists: the plain conjunction of groups, the expression of relational tests and logical
// groups, the comparison of values with their tolerances and defaults, and the properties of
// attribute definitions that a filter can test.
#include "TavoSelFilter.h"

#include "KtCmColor.h"
#include "KtCmTransparency.h"
#include "KtDb2dPolyline.h"
#include "KtDbArc.h"
#include "KtDbArcAlignedText.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDimension.h"
#include "KtDbDxfCode.h"
#include "KtDbDxfCodePage.h"
#include "KtDbEllipse.h"
#include "KtDbGlobals.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbObjectIterator.h"
#include "KtDbObjectPointer.h"
#include "KtDbPoint.h"
#include "KtDbPolyline.h"
#include "KtDbRay.h"
#include "KtDbSolid.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbText.h"
#include "KtDbTrace.h"
#include "KtDbViewport.h"
#include "KtDbXline.h"
#include "KtEdFlatFunctions.h"
#include "KtGePoint3d.h"
#include "KtRxModuleGlobal.h"
#include "TavoEntExcludeHandler.h"
#include "TavoFlatUtil.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Position in this table is the operator's number: selFilterOperatorIndex returns it and the
// kSelFilterOp constants name it. It is empty until initFilterStrings runs, so look operators up
// through that function.
std::vector<TgString> filterStrings;
// The shorter table for per-coordinate operator texts. Its entries have the same positions as the
// first nine of filterStrings, so an index from either table can serve as a comparison kind.
std::vector<TgString> groupFilterStrings;

namespace {

// The -4 texts by index in filterStrings.
constexpr int kSelFilterOpAny = 0;
// Indexes 1 to 10 are relational operators and take an operand; 11 to 18 alternate between opening
// and closing texts of the logical groups.
constexpr int kSelFilterOpLastRelational = 10;
constexpr int kSelFilterOpAndOpen = 11;
constexpr int kSelFilterOpAndClose = 12;
constexpr int kSelFilterOpOrOpen = 13;
constexpr int kSelFilterOpOrClose = 14;
constexpr int kSelFilterOpXorOpen = 15;
constexpr int kSelFilterOpXorClose = 16;
constexpr int kSelFilterOpNotOpen = 17;
constexpr int kSelFilterOpNotClose = 18;

// Comparison kinds of matchRbValues.
constexpr int kSelFilterKindAny = 0;
// These values equal the positions of the relational texts in filterStrings, and
// applyRelationalFilter passes the index straight on as the kind. Renumbering one without the
// other changes what an operator does: "<" is found at index 5 and must stay kind 5.
constexpr int kSelFilterKindEq = 1;
constexpr int kSelFilterKindNe = 2;
constexpr int kSelFilterKindNe2 = 3;
constexpr int kSelFilterKindNe3 = 4;
constexpr int kSelFilterKindLt = 5;
constexpr int kSelFilterKindLe = 6;
constexpr int kSelFilterKindGt = 7;
constexpr int kSelFilterKindGe = 8;
constexpr int kSelFilterKindAnd = 9;
constexpr int kSelFilterKindAndEq = 10;

// The tolerances of the plain list's reals, the expression's reals and coordinates.
constexpr double kSelFilterPlainTol = 1e-10;
constexpr double kSelFilterRealTol = 1e-11;
// Used when a single coordinate is tested for equality; whole points are compared with isEqualTo
// instead.
constexpr double kSelFilterCoordTol = 1e-6;

// The comma belongs to the mark, so what follows it is directly the property name. The mark is
// searched for anywhere in the text, not just at its start.
const wchar_t *const kSelFilterAttributeMark = L"Attribute,";

/// How a group's value is held and compared.
enum class SelFilterValue {
    // The value for codes that cannot be compared: matchRbValues answers false for it, whatever
    // the operator.
    kNone,
    kString,
    kBool,
    kInt8,
    kInt16,
    kInt32,
    kInt64,
    kReal,
    kPoint,
    kBinary,
    kId,
    kHandle
};

// Declared ahead because selFilterValueOf needs both before their definitions.
bool selFilterHoldsText(int code);
bool selFilterHoldsBytes(int code);

/// The value type of code as the result-buffer layer keeps it: a text only where that layer
/// keeps a text (object handles of codes 320 to 329 are texts there), bytes only where it keeps
/// bytes.
SelFilterValue selFilterValueOf(int code)
{
    // The code's declared type and the member that the result buffer really fills can disagree.
    // Reading the union by the declared type alone could take a number for a pointer, so text and
    // byte types are accepted only where the buffer layer confirms them.
    const int type = KtDbDxfCode::_getType(code);
    const bool text = type == KtDbDxfCode::kSymbolName || type == KtDbDxfCode::kText
                      || type == KtDbDxfCode::kLayerName || type == KtDbDxfCode::kHandleText;
    if (selFilterHoldsText(code)) {
        // Handles kept as text are compared as numbers, so they are separated from ordinary
        // strings here. A text-holding code with a type that is neither a handle nor a text
        // becomes kNone.
        if (type == KtDbDxfCode::kHandleText || type == KtDbDxfCode::kObjectHandle)
            return SelFilterValue::kHandle;
        return text ? SelFilterValue::kString : SelFilterValue::kNone;
    }
    // The declared type says text or bytes but the buffer holds neither, so the code is left
    // without a comparable value.
    if (text || (type == KtDbDxfCode::kBinaryChunk && !selFilterHoldsBytes(code)))
        return SelFilterValue::kNone;
    switch (type) {
    case KtDbDxfCode::kSymbolName:
    case KtDbDxfCode::kText:
    case KtDbDxfCode::kLayerName:
        return SelFilterValue::kString;
    case KtDbDxfCode::kHandleText:
        return SelFilterValue::kHandle;
    case KtDbDxfCode::kBool:
        return SelFilterValue::kBool;
    case KtDbDxfCode::kInt8:
        return SelFilterValue::kInt8;
    case KtDbDxfCode::kInt16:
        return SelFilterValue::kInt16;
    case KtDbDxfCode::kInt32:
        return SelFilterValue::kInt32;
    case KtDbDxfCode::kInt64:
        return SelFilterValue::kInt64;
    case KtDbDxfCode::kReal:
    case KtDbDxfCode::kAngle:
        return SelFilterValue::kReal;
    case KtDbDxfCode::kPoint:
        return SelFilterValue::kPoint;
    case KtDbDxfCode::kBinaryChunk:
        return SelFilterValue::kBinary;
    // A handle code that gets this far is not held as text, so its value is read as an entity name
    // like the pointer and owner codes.
    case KtDbDxfCode::kObjectHandle:
    case KtDbDxfCode::kSoftPointer:
    case KtDbDxfCode::kHardPointer:
    case KtDbDxfCode::kSoftOwner:
    case KtDbDxfCode::kHardOwner:
        return SelFilterValue::kId;
    default:
        return SelFilterValue::kNone;
    }
}

/// Whether the result-buffer layer keeps a text in groups of code: only then may the value be
/// read as one, whatever the code's value type says.
bool selFilterHoldsText(int code)
{
    // Two tables describe the codes, and it is enough that one of them says text.
    return GetResvalTypeFromDxftype(code) == RB_STRING
           || ktdbGroupCodeToType(static_cast<short>(code)) == KtDb::kDataText;
}

/// Whether the result-buffer layer keeps bytes in groups of code.
bool selFilterHoldsBytes(int code)
{
    return GetResvalTypeFromDxftype(code) == RB_BINARY
           || ktdbGroupCodeToType(static_cast<short>(code)) == KtDb::kDataBinaryChunk;
}

/// The group's text when the group keeps one; null otherwise or without text.
const wchar_t *selFilterText(const resbuf *rb)
{
    return rb && selFilterHoldsText(rb->restype) ? rb->resval.rstring : nullptr;
}

// The group's type is not checked, so callers must know that it holds a point; the union is read
// as three reals.
KtGePoint3d selFilterPoint(const resbuf *rb)
{
    return KtGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
}

/// The property name after "Attribute," of a group that isCurrentAttributeFilter accepts.
const wchar_t *selFilterAttributeName(const resbuf *group)
{
    // The group must have passed isCurrentAttributeFilter, as wcsstr would otherwise return null
    // and the addition would be meaningless. "Attribute,Text:Tag" gives "Text:Tag", a pointer into
    // the group's own text that lives no longer than the group.
    return std::wcsstr(group->resval.rstring, kSelFilterAttributeMark)
           + std::wcslen(kSelFilterAttributeMark);
}

// Decides between pattern matching and exact comparison in selFilterTextTest. The comma is not
// listed because alternatives are split off before this is asked.
bool selFilterIsPattern(const wchar_t *text)
{
    return text && std::wcspbrk(text, L"#@.*?~[`") != nullptr;
}

bool selFilterWildcard(const wchar_t *text, const wchar_t *pattern, bool ignoreCase)
{
    // Null texts count as empty ones, so callers can pass on what an entity returned without
    // checking it.
    return ktutWcMatchEx(text ? text : L"", pattern ? pattern : L"", ignoreCase);
}

// Returns -1, 0 or 1, which selFilterStringCompare feeds into the ordering tests. Null counts as
// empty, and the loop ends at the shared terminator or the first difference, so neither text is
// read past its end.
int selFilterCompareNoCase(const wchar_t *a, const wchar_t *b)
{
    a = a ? a : L"";
    b = b ? b : L"";
    for (;; ++a, ++b) {
        int ca = ktutToUpper(*a);
        int cb = ktutToUpper(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (*a == L'\0')
            return 0;
    }
}

/// The alternatives of a text split at ",".
std::vector<std::wstring> selFilterSplit(const wchar_t *text)
{
    // The result has at least one part: an empty text yields one empty part, and "a,,b" yields
    // "a", an empty part and "b". Blanks around the commas are kept.
    std::vector<std::wstring> parts;
    std::wstring all = text ? text : L"";
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = all.find(L',', start);
        parts.push_back(all.substr(start, comma == std::wstring::npos ? std::wstring::npos
                                                                      : comma - start));
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    return parts;
}

/// A C-heap text taken over into a string.
std::wstring selFilterTakeHeapText(wchar_t *text)
{
    // For texts that are released with tavo_free, such as MText contents and attribute tags. Texts
    // from new[] go to selFilterTakeArrayText; the two must not be swapped, as each releases with
    // its own allocator.
    std::wstring result = text ? text : L"";
    tavo_free(text);
    return result;
}

/// A new[] text taken over into a string.
std::wstring selFilterTakeArrayText(wchar_t *text)
{
    // For texts such as layer, linetype, material and dimension text, which are released with
    // delete[].
    std::wstring result = text ? text : L"";
    delete[] text;
    return result;
}

/// The name of a symbol-table record; false when it does not open.
bool selFilterRecordName(KtDbObjectId id, std::wstring &name)
{
    // The name is copied into the string while the record is still open, so the caller does not
    // depend on the record's own storage. On failure name is left untouched.
    KtDbObjectPointer<KtDbSymbolTableRecord> record(id, KtDb::kForRead);
    if (record.openStatus() != Tavo::eOk)
        return false;
    const wchar_t *text = nullptr;
    if (record->getName(text) != Tavo::eOk)
        return false;
    name = text ? text : L"";
    return true;
}

/// The name test of the plain list: the named record's name matches the text as a pattern with
/// case ignored; a record that does not open passes.
bool selFilterNameTest(KtDbObjectId id, const wchar_t *pattern)
{
    std::wstring name;
    if (!selFilterRecordName(id, name))
        return true;
    return selFilterWildcard(name.c_str(), pattern, true);
}

bool selFilterIsExactly(const KtDbEntity *entity, const KtRxClass *cls)
{
    // Compares class identity, so an object of a derived class fails. Use selFilterDerives where
    // subclasses are to be included.
    return entity->isA() == cls;
}

bool selFilterDerives(const KtDbEntity *entity, const KtRxClass *cls)
{
    const KtRxClass *own = entity->isA();
    return own && cls && own->isDerivedFrom(cls);
}

KtDbDatabase *selFilterWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

KtDbObjectId selFilterActiveLayoutBlock()
{
    KtDbLayoutManager *manager = s_pServices ? s_pServices->layoutManager() : nullptr;
    return manager ? manager->getActiveLayoutBTRId() : KtDbObjectId();
}

KtDbObjectId selFilterModelSpaceBlock(KtDbEntity *entity)
{
    // The globals' model space comes first. Failing that, the block is looked up in the entity's
    // own database, or in the working database for an entity that belongs to none.
    KtDbGlobals *globals = s_pServices ? s_pServices->workingGlobals() : nullptr;
    if (globals && !globals->modelSpaceBlockId().isNull())
        return globals->modelSpaceBlockId();
    KtDbDatabase *db = entity->database() ? entity->database() : selFilterWorkingDatabase();
    return db ? blockModelSpaceId(db) : KtDbObjectId();
}

/// The groups the entity writes as a new chain the caller releases; null when they cannot be
/// read.
resbuf *selFilterEntityList(KtDbEntity *entity)
{
    // An entity without an object id cannot be named and has no list. Callers pass the null on:
    // assoc and matchRbValues both treat a null list as holding nothing.
    if (!entity || entity->objectId().isNull())
        return nullptr;
    long long name[2] = {0, 0};
    if (ktdbGetHqsName(name, entity->objectId()) != Tavo::eOk)
        return nullptr;
    return ktdbEntGet(name);
}

/// The text of a text-like entity for group 1: MText contents, else the dimension text, else the
/// text string; false for other entities.
bool selFilterEntityText(KtDbEntity *entity, std::wstring &text)
{
    if (selFilterDerives(entity, KtDbMText::desc())) {
        text = selFilterTakeHeapText(static_cast<KtDbMText *>(entity)->contents());
        return true;
    }
    if (selFilterDerives(entity, KtDbDimension::desc())) {
        text = selFilterTakeArrayText(static_cast<KtDbDimension *>(entity)->dimensionText());
        return true;
    }
    if (selFilterDerives(entity, KtDbText::desc())) {
        const wchar_t *string = static_cast<KtDbText *>(entity)->textStringConst();
        text = string ? string : L"";
        return true;
    }
    return false;
}

// It is enough that one comma-separated alternative matches. Alternatives with wildcard characters
// ignore case, others must be identical: the filter "Door,W*" accepts "Door" and "wall" but not
// "door". Entities without text fail.
bool selFilterTextTest(KtDbEntity *entity, const wchar_t *filter)
{
    std::wstring text;
    if (!selFilterEntityText(entity, text))
        return false;
    for (const std::wstring &alternative : selFilterSplit(filter)) {
        if (selFilterIsPattern(alternative.c_str())) {
            if (selFilterWildcard(text.c_str(), alternative.c_str(), true))
                return true;
        } else if (text == alternative) {
            return true;
        }
    }
    return false;
}

/// The text style of a text, MText or arc-aligned text; null for other entities.
KtDbObjectId selFilterTextStyle(KtDbEntity *entity)
{
    if (selFilterDerives(entity, KtDbText::desc()))
        return static_cast<KtDbText *>(entity)->textStyle();
    if (selFilterDerives(entity, KtDbMText::desc()))
        return static_cast<KtDbMText *>(entity)->textStyle();
    if (selFilterDerives(entity, KtDbArcAlignedText::desc()))
        return static_cast<KtDbArcAlignedText *>(entity)->style();
    return KtDbObjectId();
}

bool selFilterHasThickness(const KtDbEntity *entity, double &thickness)
{
    // Classes are compared exactly, so a subclass of a listed class is reported as having no
    // thickness and fails group 39.
    const KtRxClass *cls = entity->isA();
    if (cls == KtDbArc::desc())
        thickness = static_cast<const KtDbArc *>(entity)->thickness();
    else if (cls == KtDbCircle::desc())
        thickness = static_cast<const KtDbCircle *>(entity)->thickness();
    else if (cls == KtDbPolyline::desc())
        thickness = static_cast<const KtDbPolyline *>(entity)->thickness();
    else if (cls == KtDbLine::desc())
        thickness = static_cast<const KtDbLine *>(entity)->thickness();
    else if (cls == KtDbPoint::desc())
        thickness = static_cast<const KtDbPoint *>(entity)->thickness();
    else if (cls == KtDb2dPolyline::desc())
        thickness = static_cast<const KtDb2dPolyline *>(entity)->thickness();
    else if (cls == KtDbSolid::desc())
        thickness = static_cast<const KtDbSolid *>(entity)->thickness();
    else if (cls == KtDbText::desc())
        thickness = static_cast<const KtDbText *>(entity)->thickness();
    else if (cls == KtDbTrace::desc())
        thickness = static_cast<const KtDbTrace *>(entity)->thickness();
    else
        return false;
    return true;
}

/// Whether a block reference carries at least one attribute.
bool selFilterHasAttributes(const KtDbBlockReference *reference)
{
    KtDbObjectIterator *it = reference->attributeIterator();
    // An iterator that is done right after creation has nothing to walk, so no attribute needs to
    // be opened.
    bool any = it && !it->done();
    delete it;
    return any;
}

/// The entity's extended data, read once per test.
struct SelFilterXData
{
    KtDbEntity *entity;
    // Tells "not read yet" from "read and found empty". Without it an entity lacking extended data
    // would be asked again at every get().
    bool read = false;
    resbuf *chain = nullptr;

    explicit SelFilterXData(KtDbEntity *e) : entity(e) {}

    // The chain belongs to this object, so pointers from get() must not outlive it or be released
    // by callers.
    ~SelFilterXData() { ktutRelRb(chain); }

    // A copy would release the same chain a second time.
    SelFilterXData(const SelFilterXData &) = delete;
    SelFilterXData &operator=(const SelFilterXData &) = delete;

    const resbuf *get()
    {
        if (!read) {
            chain = entity->xData(nullptr);
            read = true;
        }
        return chain;
    }
};

bool selFilterAppNameTest(SelFilterXData &xdata, const wchar_t *pattern)
{
    // The data of several applications lie in one chain, each begun by a 1001 group, so the scan
    // goes on past names that do not match.
    for (const resbuf *rb = xdata.get(); rb; rb = rb->rbnext) {
        if (rb->restype == 1001 && selFilterWildcard(selFilterText(rb), pattern, true))
            return true;
    }
    return false;
}

bool selFilterViewportPasses(KtDbEntity *entity)
{
    // The cast relies on the caller, which has checked that the class is exactly KtDbViewport. The
    // overall viewport is refused first, and the others count only in the active layout's block.
    KtDbViewport *viewport = static_cast<KtDbViewport *>(entity);
    if (KtDbViewport::isOverallVport(viewport))
        return false;
    return entity->blockId() == selFilterActiveLayoutBlock();
}

bool selFilterClassNameTest(const KtDbEntity *entity, const wchar_t *pattern)
{
    const KtRxClass *cls = entity->isA();
    const wchar_t *name = cls ? cls->name() : nullptr;
    const wchar_t *filter = pattern ? pattern : L"";
    // A class whose own name lacks the "AcDb" prefix passes at once when the filter has it,
    // without a walk through its parents.
    if (name && std::wcsncmp(name, L"AcDb", 4) != 0 && std::wcsncmp(filter, L"AcDb", 4) == 0)
        return true;
    // Walking up the parents lets a filter that names a base class accept entities of the classes
    // derived from it.
    for (; cls; cls = cls->myParent()) {
        if (selFilterWildcard(cls->name(), filter, true))
            return true;
    }
    return false;
}

bool selFilterLayoutNameTest(KtDbEntity *entity, const wchar_t *text)
{
    // The path goes from the owning block to its layout and then to the name. A step that cannot
    // be opened or read lets the entity pass. The final comparison ignores case and does not use
    // wildcards.
    KtDbObjectPointer<KtDbBlockTableRecord> block(entity->blockId(), KtDb::kForRead);
    if (block.openStatus() != Tavo::eOk)
        return true;
    KtDbObjectPointer<KtDbLayout> layout(block->getLayoutId(), KtDb::kForRead);
    if (layout.openStatus() != Tavo::eOk)
        return true;
    const wchar_t *name = nullptr;
    if (layout->getLayoutName(name) != Tavo::eOk)
        return true;
    return selFilterCompareNoCase(name, text) == 0;
}

/// The entity's list has the code with the 16-bit value; false without such a group.
bool selFilterListHasShort(KtDbEntity *entity, int code, short value)
{
    // The comparison is made before the list is released, as group points into it. A null list is
    // handled by assoc.
    resbuf *list = selFilterEntityList(entity);
    const resbuf *group = assoc(list, code);
    bool match = group && group->resval.rint == value;
    ktutRelRb(list);
    return match;
}

bool selFilterListHasText(KtDbEntity *entity, int code, const wchar_t *text)
{
    resbuf *list = selFilterEntityList(entity);
    const wchar_t *value = selFilterText(assoc(list, code));
    bool match = value && text && std::wcscmp(value, text) == 0;
    ktutRelRb(list);
    return match;
}

/// One group of the plain list. A group whose value the code needs but lacks fails.
bool selFilterPlainGroup(KtDbEntity *entity, const resbuf *&rb, SelFilterXData &xdata)
{
    // Tests one group and returns whether the entity passes. rb is a reference because a -3 group
    // takes the following group with it; the caller's loop then continues from the moved position.
    // Codes without a case pass.
    const int code = rb->restype;
    const wchar_t *text = selFilterText(rb);
    // A group that is matched by its text fails without one.
    switch (code) {
    // These codes hand text to comparisons, so a group without one is refused here once and the
    // cases below can use it unchecked.
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
    case 100:
    case 410:
    case 430:
    case 1001:
        if (!text)
            return false;
        break;
    default:
        break;
    }
    switch (code) {
    // Passes when the entity has extended data and the next group is a text. rb is moved onto that
    // text, so the caller's loop steps over it instead of testing it as a group of its own.
    case -3: {
        const resbuf *next = rb->rbnext;
        if (!xdata.get() || !next || next->restype != RB_STRING)
            return false;
        rb = next;
        return true;
    }
    case 0: {
        const KtRxClass *cls = entity->isA();
        // Either name will do, so a filter can give the DXF name or the class name. Viewports must
        // also pass their own layout test.
        bool match = cls
                     && (selFilterWildcard(cls->dxfName(), text, true)
                         || selFilterWildcard(cls->name(), text, true));
        if (match && cls == KtDbViewport::desc())
            return selFilterViewportPasses(entity);
        return match;
    }
    case 1:
        return selFilterTextTest(entity, text);
    case 2:
        if (!selFilterDerives(entity, KtDbBlockReference::desc()))
            return false;
        return selFilterNameTest(static_cast<KtDbBlockReference *>(entity)->blockTableRecord(),
                                 text);
    case 3:
        // A style record that cannot be named lets the group pass.
        return selFilterDerives(entity, KtDbDimension::desc())
               && selFilterNameTest(static_cast<KtDbDimension *>(entity)->dimensionStyle(), text);
    case 6:
        return selFilterWildcard(selFilterTakeArrayText(entity->linetype()).c_str(), text, true);
    case 7: {
        KtDbObjectId style = selFilterTextStyle(entity);
        return !style.isNull() && selFilterNameTest(style, text);
    }
    case 8:
        return selFilterWildcard(selFilterTakeArrayText(entity->layer()).c_str(), text, true);
    // The point tested depends on the class: start point, centre or base point. Classes not listed
    // pass, so group 10 narrows the result only for the listed ones and is normally combined with
    // a group 0.
    case 10: {
        KtGePoint3d filter = selFilterPoint(rb);
        const KtRxClass *cls = entity->isA();
        if (cls == KtDbLine::desc())
            return static_cast<KtDbLine *>(entity)->startPoint().isEqualTo(filter);
        if (cls == KtDbArc::desc())
            return static_cast<KtDbArc *>(entity)->center().isEqualTo(filter);
        if (cls == KtDbCircle::desc())
            return static_cast<KtDbCircle *>(entity)->center().isEqualTo(filter);
        if (cls == KtDbEllipse::desc())
            return static_cast<KtDbEllipse *>(entity)->center().isEqualTo(filter);
        if (cls == KtDbXline::desc())
            return static_cast<KtDbXline *>(entity)->basePoint().isEqualTo(filter);
        if (cls == KtDbRay::desc())
            return static_cast<KtDbRay *>(entity)->basePoint().isEqualTo(filter);
        return true;
    }
    case 11:
        if (selFilterIsExactly(entity, KtDbLine::desc()))
            return static_cast<KtDbLine *>(entity)->endPoint().isEqualTo(selFilterPoint(rb));
        return true;
    // Unlike the point groups, an entity without a thickness fails here even when the filter asks
    // for 0.
    case 39: {
        double thickness = 0.0;
        return selFilterHasThickness(entity, thickness)
               && std::fabs(thickness - rb->resval.rreal) <= kSelFilterPlainTol;
    }
    // Means the radius for circles and arcs but the start width at index 0 for polylines. Other
    // classes pass; a polyline whose widths cannot be read fails.
    case 40: {
        const KtRxClass *cls = entity->isA();
        double value = 0.0;
        if (cls == KtDbCircle::desc())
            value = static_cast<KtDbCircle *>(entity)->radius();
        else if (cls == KtDbArc::desc())
            value = static_cast<KtDbArc *>(entity)->radius();
        else if (cls == KtDbPolyline::desc()) {
            double endWidth = 0.0;
            if (static_cast<KtDbPolyline *>(entity)->getWidthsAt(0, value, endWidth) != Tavo::eOk)
                return false;
        } else
            return true;
        return std::fabs(value - rb->resval.rreal) <= kSelFilterPlainTol;
    }
    // The counterpart of group 40 for polylines: the end width at index 0. Entities of other
    // classes pass.
    case 41: {
        if (!selFilterIsExactly(entity, KtDbPolyline::desc()))
            return true;
        double startWidth = 0.0;
        double endWidth = 0.0;
        if (static_cast<KtDbPolyline *>(entity)->getWidthsAt(0, startWidth, endWidth) != Tavo::eOk)
            return false;
        return std::fabs(endWidth - rb->resval.rreal) <= kSelFilterPlainTol;
    }
    case 48:
        return entity->linetypeScale() == rb->resval.rreal;
    case 60:
        return entity->visibility() == rb->resval.rint;
    case 62:
        return entity->colorIndex() == rb->resval.rint;
    case 5011:
        return entity->colorIndex() == rb->resval.rlong;
    // For exact block references 1 requires attributes, 0 requires that there are none, and values
    // above 1 fail. Other entities pass whatever the value.
    case 66: {
        if (!selFilterIsExactly(entity, KtDbBlockReference::desc()))
            return true;
        const short value = rb->resval.rint;
        const bool attributes = selFilterHasAttributes(static_cast<KtDbBlockReference *>(entity));
        return value <= 1 && !(!attributes && value == 1) && !(attributes && value == 0);
    }
    // The value 1 means the block of the active layout, where the viewport numbered 1 is left out.
    // Every other value means the model space block.
    case 67:
        if (rb->resval.rint == 1) {
            if (selFilterIsExactly(entity, KtDbViewport::desc())
                && static_cast<KtDbViewport *>(entity)->number() == 1)
                return false;
            return entity->blockId() == selFilterActiveLayoutBlock();
        }
        return entity->blockId() == selFilterModelSpaceBlock(entity);
    // There is no direct accessor here, so the entity's whole DXF list is built to read one value;
    // this costs more than most other groups.
    case 70:
        return selFilterListHasShort(entity, 70, rb->resval.rint);
    case 100:
        return selFilterClassNameTest(entity, text);
    case 370:
        return static_cast<std::int16_t>(entity->lineWeight()) == rb->resval.rint;
    // Compares the kind of plot style that getPlotStyleNameId returns; the id it also fills in is
    // not looked at. Group 390 does the reverse and compares the id.
    case 380: {
        KtDbObjectId id;
        return static_cast<int>(entity->getPlotStyleNameId(id)) == rb->resval.rint;
    }
    case 390: {
        // The code carries the plot style's object id (an entity name).
        KtDbObjectId wanted;
        if (ktdbGetObjectId(wanted, rb->resval.rlname) != Tavo::eOk)
            return false;
        KtDbObjectId id;
        (void)entity->getPlotStyleNameId(id);
        return id == wanted;
    }
    case 410:
        return selFilterLayoutNameTest(entity, text);
    // The top byte is masked off on both sides, so 0x00FF0000 and 0xC2FF0000 count as the same
    // colour.
    case 420:
        return (static_cast<std::uint32_t>(rb->resval.rlong) & 0xFFFFFFu)
               == (entity->color().color() & 0xFFFFFFu);
    case 430:
        return selFilterListHasText(entity, 430, text);
    // The filter's number is unpacked into a transparency object, so the two are compared by that
    // class's own equality rather than as raw numbers.
    case 440: {
        KtCmTransparency transparency;
        transparency.serializeIn(static_cast<std::uint32_t>(rb->resval.rlong));
        return transparency == entity->transparency();
    }
    case 1001:
        return selFilterAppNameTest(xdata, text);
    default:
        return true;
    }
}

/// The index of a -4 text in filterStrings, case ignored; -1 for none.
int selFilterOperatorIndex(const resbuf *rb)
{
    const wchar_t *text = selFilterText(rb);
    if (!text)
        return -1;
    // The table is filled on demand here, so the lookup does not depend on an earlier call to
    // initFilterStrings.
    initFilterStrings();
    for (std::size_t i = 0; i < filterStrings.size(); ++i) {
        if (selFilterCompareNoCase(text, filterStrings[i].c_str()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int selFilterGroupOperatorIndex(const std::wstring &text)
{
    initGroupFilterStrings();
    for (std::size_t i = 0; i < groupFilterStrings.size(); ++i) {
        if (selFilterCompareNoCase(text.c_str(), groupFilterStrings[i].c_str()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

/// A per-coordinate operator text: at least two operators of groupFilterStrings separated by
/// ",", at most three.
bool selFilterIsCoordinateText(const resbuf *rb)
{
    const wchar_t *text = selFilterText(rb);
    // The comma is required because a text such as "<" is an ordinary relational operator. ">,>,*"
    // is accepted; "<," is not, as its empty second part is no operator, and four parts are too
    // many.
    if (!text || !std::wcschr(text, L','))
        return false;
    std::vector<std::wstring> parts = selFilterSplit(text);
    if (parts.size() > 3)
        return false;
    for (const std::wstring &part : parts) {
        if (selFilterGroupOperatorIndex(part) < 0)
            return false;
    }
    return true;
}

/// The value that stands in for a group the entity lacks, in a group of code.
void selFilterDefault(int code, resbuf &rb, wchar_t *&ownedText)
{
    // The filter can thus match an entity whose list leaves a group out: a filter for colour 256
    // matches an entity without group 62. Codes with no case compare against zero or an empty
    // text.
    rb.rbnext = nullptr;
    rb.restype = static_cast<short>(code);
    // Clearing the whole union gives codes without a case their zero value and keeps rstring null
    // until a text is set.
    std::memset(&rb.resval, 0, sizeof(rb.resval));
    const wchar_t *text = nullptr;
    switch (code) {
    case 6:
        text = L"CONTINUOUS";
        break;
    case 8:
        text = L"0";
        break;
    case 39:
        rb.resval.rreal = 0.0;
        break;
    case 48:
        rb.resval.rreal = 1.0;
        break;
    case 62:
        rb.resval.rint = 256;
        break;
    case 370:
        rb.resval.rint = -1;
        break;
    case 440: {
        KtCmTransparency transparency;
        transparency.setMethod(static_cast<KtCmTransparency::transparencyMethod>(0));
        rb.resval.rlong = static_cast<std::int32_t>(transparency.serializeOut());
        break;
    }
    default:
        break;
    }
    // Text and handle codes get a copy even when there is no specific default. The copy is also
    // returned in ownedText, which the caller must release with tavo_free, as rb itself is not
    // released as a chain.
    SelFilterValue kind = selFilterValueOf(code);
    if (kind == SelFilterValue::kString || kind == SelFilterValue::kHandle) {
        ownedText = tavo__strdup(text ? text : L"");
        rb.resval.rstring = ownedText;
    }
}

// Handles the kinds from equality to greater-or-equal. "*" and the bit kinds give false here;
// callers that support them test for them beforehand.
template <class T> bool selFilterOrdered(T e, T f, int kind)
{
    switch (kind) {
    case kSelFilterKindEq:
        return e == f;
    case kSelFilterKindNe:
    case kSelFilterKindNe2:
    case kSelFilterKindNe3:
        return e != f;
    case kSelFilterKindLt:
        return e < f;
    case kSelFilterKindLe:
        return e <= f;
    case kSelFilterKindGt:
        return e > f;
    case kSelFilterKindGe:
        return e >= f;
    default:
        return false;
    }
}

bool selFilterIsNotEqualKind(int kind)
{
    // The texts "!=", "/=" and "<>" have three positions in the table and therefore three kinds,
    // all with the same meaning.
    return kind == kSelFilterKindNe || kind == kSelFilterKindNe2 || kind == kSelFilterKindNe3;
}

bool selFilterStringCompare(const wchar_t *e, const resbuf *filter, int kind)
{
    const wchar_t *f = selFilterText(filter) ? selFilterText(filter) : L"";
    // For an ordering, the comparison result is itself compared with 0: "A" against "B" gives -1,
    // and -1 < 0 makes "<" true. Patterns play no part here, and case is ignored.
    if (kind >= kSelFilterKindLt && kind <= kSelFilterKindGe) {
        int order = selFilterCompareNoCase(e, f);
        return selFilterOrdered(order, 0, kind);
    }
    bool match = false;
    // Group 1 is split at commas and matched with case respected, while other codes pass the whole
    // text to the matcher with case ignored. Keep the two apart, as text contents and names follow
    // different rules.
    if (filter->restype == 1) {
        for (const std::wstring &alternative : selFilterSplit(f)) {
            if (selFilterWildcard(e, alternative.c_str(), false)) {
                match = true;
                break;
            }
        }
    } else {
        match = selFilterWildcard(e, f, true);
    }
    if (kind == kSelFilterKindEq)
        return match;
    if (selFilterIsNotEqualKind(kind))
        return !match;
    return false;
}

// "&" asks for one shared bit, "&=" for all bits of the filter. With 6 and filter 3 the common
// part is 2, so "&" is true and "&=" false. A filter of 0 fails "&" and passes "&=". Other kinds
// fall through to the ordinary comparison.
template <class T> bool selFilterBitwise(T e, T f, int kind)
{
    if (kind == kSelFilterKindAnd)
        return (e & f) != 0;
    if (kind == kSelFilterKindAndEq)
        return f == 0 || (e & f) == f;
    return selFilterOrdered(e, f, kind);
}

/// A handle text as a number; 0 for a text that is no handle.
std::uint64_t selFilterHandleNumber(const wchar_t *text)
{
    unsigned char bytes[8] = {};
    if (!text || !string2handle(text, bytes))
        return 0;
    std::uint64_t value = 0;
    // The first byte is the most significant: bytes ending in 01 2B give 0x012B, or 299. Two
    // handles can then be ordered as numbers.
    for (unsigned char byte : bytes)
        value = value << 8 | byte;
    return value;
}

/// The entity's values for one group of the expression, and the entity's DXF list fetched at
/// most once for a test.
struct SelFilterEvaluation
{
    KtDbEntity *entity;
    // Marks the list as fetched even when the result is null, so an entity that cannot supply one
    // is not asked again for the next group.
    bool listRead = false;
    resbuf *list = nullptr;

    explicit SelFilterEvaluation(KtDbEntity *e) : entity(e) {}

    ~SelFilterEvaluation() { ktutRelRb(list); }

    SelFilterEvaluation(const SelFilterEvaluation &) = delete;
    SelFilterEvaluation &operator=(const SelFilterEvaluation &) = delete;

    // The list belongs to this object. It is fetched when first needed, which spares entities
    // whose groups can all be answered by GetRbForDxf.
    const resbuf *entityList()
    {
        if (!listRead) {
            list = selFilterEntityList(entity);
            listRead = true;
        }
        return list;
    }

    /// Compares group (or, for an attribute property, valueGroup) with the entity's value.
    bool compare(const resbuf *group, const resbuf *valueGroup, int kind, KtDbDatabase *db)
    {
        // group says which value is meant and valueGroup holds what it is compared with. They are
        // the same group except for attribute properties, where the name and the value come in two
        // groups.
        if (isCurrentAttributeFilter(group)) {
            resbuf *property = ktutNewRb(RB_NONE);
            if (!property)
                return false;
            const wchar_t *name = selFilterAttributeName(group);
            bool match = false;
            // A nonzero return means that the entity is an attribute definition, so the property
            // is compared. For other entities the value group is tested against their ordinary
            // list.
            if (PropertyValueGet_FromAttDef(entity, name, property, false) != 0)
                match = matchRbValues(property, valueGroup, kind, db);
            else
                match = matchRbValues(entityList(), valueGroup, kind, db);
            ktutRelRb(property);
            return match;
        }
        // The direct value is tried first, and only a code that GetRbForDxf does not answer leads
        // to the full list. own is a separate chain and is released here, whereas the list stays
        // with the evaluation.
        resbuf *own = GetRbForDxf(entity, group);
        bool match = matchRbValues(own ? own : entityList(), valueGroup, kind, db);
        ktutRelRb(own);
        return match;
    }
};

/// Combines a test's outcome with the previous value under the innermost open group.
int selFilterCombine(int op, int c, int p)
{
    // c is the new outcome and p the value so far. In the default case, which covers AND and the
    // top level, p may be -1 for "nothing tested yet"; since it is not 0, c = 1 then gives 1. NOT
    // looks at c alone.
    switch (op) {
    case kSelFilterOpOrOpen:
        return c == 1 ? 1 : p;
    case kSelFilterOpXorOpen:
        if (c == 1 && p == 1)
            return 0;
        return (p != 0 || c != 0) ? 1 : 0;
    case kSelFilterOpNotOpen:
        return c != 1 ? 1 : 0;
    default:
        return (c != 0 && p != 0) ? 1 : 0;
    }
}

// saved is the value reached before the group was opened. It comes back as p when the group closes
// and its outcome is combined one level up.
struct SelFilterOpenGroup
{
    int op;
    int saved;
};

/// The group after a group, skipping the 1001 groups that follow a -3 group.
const resbuf *selFilterNextGroup(const resbuf *rb)
{
    // The names after a -3 group belong to it, so they are stepped over together with it and are
    // not tested as separate groups.
    const bool xdataStart = rb->restype == -3;
    rb = rb->rbnext;
    while (xdataStart && rb && rb->restype == 1001)
        rb = rb->rbnext;
    return rb;
}

} // namespace

void initFilterStrings()
{
    // Returning early keeps a second call from appending the texts again, which would leave
    // duplicates behind the valid positions. The order must match the kSelFilterOp and
    // kSelFilterKind constants.
    if (!filterStrings.empty())
        return;
    for (const wchar_t *text :
         {L"*", L"=", L"!=", L"/=", L"<>", L"<", L"<=", L">", L">=", L"&", L"&=", L"<AND", L"AND>",
          L"<OR", L"OR>", L"<XOR", L"XOR>", L"<NOT", L"NOT>"})
        filterStrings.emplace_back(text);
}

void initGroupFilterStrings()
{
    // Same guard as above. New entries must keep the positions equal to the comparison kinds,
    // since pointTest receives the index as its kind.
    if (!groupFilterStrings.empty())
        return;
    for (const wchar_t *text : {L"*", L"=", L"!=", L"/=", L"<>", L"<", L"<=", L">", L">="})
        groupFilterStrings.emplace_back(text);
}

bool applyRelationalFilter(const resbuf *list, KtDbEntity *entity, KtDbDatabase *db)
{
    if (!list || !entity || !db)
        return false;
    const resbuf *rb = list;
    // Groups before the first -4 are skipped, as applyFilter has already tested them one by one. A
    // list without a -4 group leaves v at 1 and passes.
    while (rb && rb->restype != -4)
        rb = rb->rbnext;
    SelFilterEvaluation evaluation(entity);
    std::vector<SelFilterOpenGroup> open;
    // v is 1 for true, 0 for false and -1 for an AND group in which nothing has been tested. For
    // "<OR" "<AND" with two matching groups, "AND>" "OR>": v goes 1, 0, -1, 1; "AND>" combines 1
    // with the saved 0 under OR to 1, and "OR>" combines that with the saved 1 under AND to 1.
    int v = 1;
    // Outside every group the tests are joined by AND.
    auto innermost = [&open]() { return open.empty() ? kSelFilterOpAndOpen : open.back().op; };
    while (rb) {
        if (rb->restype == -4) {
            // A coordinate text is no entry of filterStrings, so it arrives here with index -1. It
            // is accepted only in front of a point group, and both groups are consumed together.
            const int index = selFilterOperatorIndex(rb);
            if (index < 0 && selFilterIsCoordinateText(rb) && rb->rbnext
                && selFilterValueOf(rb->rbnext->restype) == SelFilterValue::kPoint) {
                const resbuf *point = rb->rbnext;
                resbuf *own = GetRbForDxf(entity, point);
                int c = pointGroupTest(own ? own : evaluation.entityList(), point,
                                       selFilterText(rb), db)
                                ? 1
                                : 0;
                ktutRelRb(own);
                v = selFilterCombine(innermost(), c, v);
                rb = point->rbnext;
                continue;
            }
            // A -4 text that is not understood is skipped and has no influence on the result.
            if (index < 0) {
                rb = rb->rbnext;
                continue;
            }
            // "*" consumes its operand without reading it and counts as a true test. Inside a NOT
            // group it therefore makes the value 0.
            if (index == kSelFilterOpAny) {
                rb = rb->rbnext ? rb->rbnext->rbnext : nullptr;
                v = selFilterCombine(innermost(), 1, v);
                continue;
            }
            // An ordinary test takes two groups, the operator and its operand. An attribute
            // property takes three, as in "=", "Attribute,Text:Height" and the height itself. A
            // list that ends too early fails.
            if (index <= kSelFilterOpLastRelational) {
                const resbuf *operand = rb->rbnext;
                if (!operand)
                    return false;
                const resbuf *value = operand;
                if (isCurrentAttributeFilter(operand)) {
                    value = operand->rbnext;
                    if (!value)
                        return false;
                }
                int c = evaluation.compare(operand, value, index, db) ? 1 : 0;
                v = selFilterCombine(innermost(), c, v);
                rb = value->rbnext;
                continue;
            }
            if (index == kSelFilterOpAndOpen || index == kSelFilterOpOrOpen
                || index == kSelFilterOpXorOpen || index == kSelFilterOpNotOpen) {
                // The value so far is put aside and the new group starts neutral: -1 for AND, so
                // that an empty group can be recognised, and 0 for the others.
                open.push_back({index, v});
                v = index == kSelFilterOpAndOpen ? -1 : 0;
                rb = rb->rbnext;
                continue;
            }
            // A closing text closes the innermost group whatever its operator; one without an
            // open group is skipped. A group in which no test happened is false.
            if (!open.empty()) {
                if (v == -1)
                    v = 0;
                const int c = v;
                const int p = open.back().saved;
                open.pop_back();
                // The group is popped first, so innermost() now names the enclosing group, whose
                // operator decides how the outcome is joined.
                v = selFilterCombine(innermost(), c, p);
            }
            rb = rb->rbnext;
            continue;
        }
        // Plain groups inside a logical group are tested for equality up to the next -4 text,
        // which the outer loop then handles.
        if (!open.empty()) {
            const int op = open.back().op;
            bool skipRest = false;
            while (rb && rb->restype != -4) {
                if (!skipRest) {
                    const bool m = evaluation.compare(rb, rb, kSelFilterKindEq, db);
                    switch (op) {
                    case kSelFilterOpAndOpen:
                        if (m) {
                            v = v != 0 ? 1 : 0;
                        } else {
                            // One failure settles an AND group, so the remaining plain groups are
                            // walked without being tested. The walk itself must go on to reach the
                            // -4 that closes the group.
                            v = 0;
                            skipRest = true;
                        }
                        break;
                    case kSelFilterOpOrOpen:
                        if (m)
                            v = 1;
                        break;
                    case kSelFilterOpXorOpen:
                        // Every match flips the value, so an odd number of matches is true: three
                        // matching groups give 1, two give 0.
                        v = (v != 0 ? 1 : 0) ^ (m ? 1 : 0);
                        break;
                    default:
                        v = m ? 0 : 1;
                        break;
                    }
                }
                rb = selFilterNextGroup(rb);
            }
            // Running out of groups here means that the closing text is missing, and such a list
            // fails.
            if (!rb)
                return false;
            continue;
        }
        // At the top level one failing plain group settles the whole expression. A passing one
        // cannot repair an earlier failure: a v of 0 stays 0.
        if (!evaluation.compare(rb, rb, kSelFilterKindEq, db))
            return false;
        v = v == 1 ? 1 : 0;
        rb = selFilterNextGroup(rb);
    }
    return v == 1;
}

// Compares the first entity group of the filter's code with the filter's value, choosing the
// comparison by the code's value type. A code the entity lacks is compared with its default
// instead of failing; a null list, in contrast, fails.
bool matchRbValues(const resbuf *entityValues, const resbuf *filterGroup, std::int32_t kind,
                   KtDbDatabase *db)
{
    (void)db;
    if (!entityValues || !filterGroup)
        return false;
    // A filter that still begins with its operator text is accepted: the test moves on to the
    // group behind it, and the operator comes from kind.
    if (filterGroup->restype == -4) {
        filterGroup = filterGroup->rbnext;
        if (!filterGroup)
            return false;
    }
    const int code = filterGroup->restype;
    if (code == -3)
        return filterGroup->rbnext && filterGroup->rbnext->restype == RB_STRING;
    resbuf stand{};
    wchar_t *standText = nullptr;
    const resbuf *e = assoc(entityValues, code);
    if (!e) {
        selFilterDefault(code, stand, standText);
        e = &stand;
    }
    bool result = false;
    if (code == 5011) {
        // Setting the same top bits on both sides makes values with and without them equal:
        // 0x00FF0000 and 0xC2FF0000 both become 0xC2FF0000. Unsigned numbers keep the ordering
        // from turning negative.
        std::uint32_t ev = static_cast<std::uint32_t>(e->resval.rlong) | 0xC2000000u;
        std::uint32_t fv = static_cast<std::uint32_t>(filterGroup->resval.rlong) | 0xC2000000u;
        result = selFilterOrdered(ev, fv, kind);
        tavo_free(standText);
        return result;
    }
    switch (selFilterValueOf(code)) {
    case SelFilterValue::kString:
        result = selFilterStringCompare(selFilterText(e), filterGroup, kind);
        break;
    case SelFilterValue::kHandle:
        // Comparing the numbers instead of the texts gives "<" and ">" the order of the handles'
        // values rather than that of their characters.
        result = selFilterOrdered(selFilterHandleNumber(selFilterText(e)),
                                  selFilterHandleNumber(selFilterText(filterGroup)), kind);
        break;
    case SelFilterValue::kBool:
        result = selFilterOrdered(e->resval.rint, filterGroup->resval.rint, kind);
        break;
    case SelFilterValue::kInt8:
    case SelFilterValue::kInt16:
        result = selFilterBitwise(e->resval.rint, filterGroup->resval.rint, kind);
        break;
    case SelFilterValue::kInt32: {
        std::int32_t ev = e->resval.rlong;
        std::int32_t fv = filterGroup->resval.rlong;
        // For transparency the operands of an ordering are exchanged: with a stored 7 and a filter
        // of 5, "<" is true because 5 < 7 is what gets evaluated. Equality and the bit kinds keep
        // the usual order.
        if (code == 440 && kind >= kSelFilterKindLt && kind <= kSelFilterKindGe)
            result = selFilterOrdered(fv, ev, kind);
        else
            result = selFilterBitwise(ev, fv, kind);
        break;
    }
    case SelFilterValue::kReal: {
        const double ev = e->resval.rreal;
        const double fv = filterGroup->resval.rreal;
        // The tolerance widens "=", "<=" and ">=", so a difference of 5e-12 still counts as equal
        // for them. "<" and ">" compare the exact values.
        const bool near = std::fabs(ev - fv) <= kSelFilterRealTol;
        switch (kind) {
        case kSelFilterKindEq:
            result = near;
            break;
        case kSelFilterKindNe:
        case kSelFilterKindNe2:
        case kSelFilterKindNe3:
            result = ev != fv;
            break;
        case kSelFilterKindLt:
            result = ev < fv;
            break;
        case kSelFilterKindLe:
            result = ev < fv || near;
            break;
        case kSelFilterKindGt:
            result = ev > fv;
            break;
        case kSelFilterKindGe:
            result = ev > fv || near;
            break;
        default:
            break;
        }
        break;
    }
    // Whole points know equality, inequality and "*"; other kinds leave the result false. Ordering
    // by coordinate goes through pointGroupTest.
    case SelFilterValue::kPoint:
        if (kind == kSelFilterKindAny)
            result = true;
        else if (kind == kSelFilterKindEq)
            result = selFilterPoint(e).isEqualTo(selFilterPoint(filterGroup));
        else if (selFilterIsNotEqualKind(kind))
            result = !selFilterPoint(e).isEqualTo(selFilterPoint(filterGroup));
        break;
    case SelFilterValue::kBinary: {
        if (!selFilterHoldsBytes(code))
            break;
        const hqs_binary &eb = e->resval.rbinary;
        const hqs_binary &fb = filterGroup->resval.rbinary;
        // A missing buffer counts as length 0 whatever clen says. Two empty values are equal, and
        // memcmp runs only for equal, positive lengths.
        const int elen = eb.buf ? eb.clen : 0;
        const int flen = fb.buf ? fb.clen : 0;
        bool same = elen == flen && (elen <= 0 || std::memcmp(eb.buf, fb.buf, elen) == 0);
        if (kind == kSelFilterKindEq)
            result = same;
        else if (selFilterIsNotEqualKind(kind))
            result = !same;
        break;
    }
    case SelFilterValue::kId:
        // Only the first word of the entity name takes part, read as unsigned.
        result = selFilterOrdered(static_cast<std::uint64_t>(e->resval.rlname[0]),
                                  static_cast<std::uint64_t>(filterGroup->resval.rlname[0]), kind);
        break;
    default:
        break;
    }
    tavo_free(standText);
    return result;
}

// Returns the entity's value as a new group that the caller releases, without building the full
// DXF list. Null means that the code is not covered or could not be answered, and callers then
// fall back on the entity list.
resbuf *GetRbForDxf(KtDbEntity *entity, const resbuf *filterGroup)
{
    if (!entity || !filterGroup)
        return nullptr;
    const int code = filterGroup->restype;
    resbuf *rb = nullptr;
    // Builds a text group of the filter's code. If the text cannot be stored the group is released
    // again, so rb is either complete or null.
    auto withText = [&rb, code](const std::wstring &text) {
        rb = ktutNewRb(code);
        if (rb && !ktutBuildRbStringImp(rb, text.c_str())) {
            ktutRelRb(rb);
            rb = nullptr;
        }
    };
    switch (code) {
    case 0: {
        const KtRxClass *cls = entity->isA();
        if (cls && cls->dxfName())
            withText(cls->dxfName());
        break;
    }
    case 2:
        // Group 2 has two meanings: a text with the attribute mark asks for a property of an
        // attribute definition, and every other text is about a block reference's name.
        if (isCurrentAttributeFilter(filterGroup)) {
            const wchar_t *name = selFilterAttributeName(filterGroup);
            rb = ktutNewRb(RB_NONE);
            if (rb && PropertyValueGet_FromAttDef(entity, name, rb, false) == 0) {
                ktutRelRb(rb);
                rb = nullptr;
            }
            // RB_NONE shows that the property name was not recognised or had no value. The empty
            // group is dropped so that the caller sees null.
            if (rb && rb->restype == RB_NONE) {
                ktutRelRb(rb);
                rb = nullptr;
            }
        } else if (selFilterDerives(entity, KtDbBlockReference::desc())) {
            std::wstring name;
            if (selFilterRecordName(static_cast<KtDbBlockReference *>(entity)->blockTableRecord(),
                                    name))
                withText(name);
        }
        break;
    case 6: {
        wchar_t *name = entity->linetype();
        if (name)
            withText(selFilterTakeArrayText(name));
        break;
    }
    case 8:
        withText(selFilterTakeArrayText(entity->layer()));
        break;
    case 48:
        if ((rb = ktutNewRb(code)))
            rb->resval.rreal = entity->linetypeScale();
        break;
    case 60:
        if ((rb = ktutNewRb(code)))
            rb->resval.rint = static_cast<short>(entity->visibility());
        break;
    case 62:
        if ((rb = ktutNewRb(code)))
            rb->resval.rint = entity->colorIndex();
        break;
    // Gives the entity's own class name alone. In an expression, group 100 is thus compared with
    // that name and not with the names of its base classes as in the plain list.
    case 100: {
        const KtRxClass *cls = entity->isA();
        if (cls && cls->name())
            withText(cls->name());
        break;
    }
    case 370:
        if ((rb = ktutNewRb(code)))
            rb->resval.rint = static_cast<short>(entity->lineWeight());
        break;
    // The returned status-like value is stored, not the id, in line with the plain list's test of
    // this code.
    case 380: {
        KtDbObjectId id;
        if ((rb = ktutNewRb(code)))
            rb->resval.rint = static_cast<short>(entity->getPlotStyleNameId(id));
        break;
    }
    case 420:
    case 5011:
        if ((rb = ktutNewRb(code)))
            rb->resval.rlong = static_cast<std::int32_t>(entity->color().color());
        break;
    default:
        break;
    }
    return rb;
}

std::int32_t PropertyValueGet_FromAttDef(KtDbEntity *entity, const wchar_t *propertyName,
                                         resbuf *result, bool unused)
{
    (void)unused;
    // 0 is returned only for an entity that is no attribute definition, and callers take it as
    // "use the ordinary values". From here on the result is 1, even for an unknown property or a
    // failed copy, in which case result keeps the type it came with.
    if (!entity || !selFilterDerives(entity, KtDbAttributeDefinition::desc()))
        return 0;
    if (!result || !propertyName)
        return 1;
    const KtDbAttributeDefinition *attdef = static_cast<KtDbAttributeDefinition *>(entity);
    const std::wstring name = propertyName;
    // The type is set after the copy has succeeded, so result never claims a text without having
    // one. The copy belongs to result and goes when that chain is released.
    auto setText = [result](short type, const std::wstring &text) {
        wchar_t *copy = tavo__strdup(text.c_str());
        if (!copy)
            return false;
        result->restype = type;
        result->resval.rstring = copy;
        return true;
    };
    // The tag, prompt and value are followed by a group (5003, 0) of their own.
    auto setTextWithShort = [result, &setText](const std::wstring &text) {
        // The second group is allocated first: if that fails nothing has been changed yet, and if
        // the text fails the spare group is released. It is then linked between result and
        // whatever followed it.
        resbuf *zero = ktutNewRb(RB_SHORT);
        if (!zero)
            return;
        if (!setText(RB_STRING, text)) {
            ktutRelRb(zero);
            return;
        }
        zero->resval.rint = 0;
        zero->rbnext = result->rbnext;
        result->rbnext = zero;
    };
    auto setShort = [result](bool value) {
        result->restype = RB_SHORT;
        result->resval.rint = value ? 1 : 0;
    };
    auto setReal = [result](short type, double value) {
        result->restype = type;
        result->resval.rreal = value;
    };
    // Names are compared exactly, including case and the blank in names such as "Text:Width
    // factor".
    if (name == L"Text:Tag") {
        setTextWithShort(selFilterTakeHeapText(attdef->tag()));
    } else if (name == L"Text:Prompt") {
        setTextWithShort(selFilterTakeHeapText(attdef->prompt()));
    } else if (name == L"Text:Value") {
        std::wstring value;
        // A multiline definition keeps its value in an embedded MText. The plain text string
        // serves for single-line definitions and also when no such MText is returned.
        const KtDbMText *mtext = attdef->isMTextAttributeDefinition()
                                         ? attdef->getMTextAttributeDefinitionConst()
                                         : nullptr;
        if (mtext)
            value = selFilterTakeHeapText(mtext->contents());
        else if (attdef->textStringConst())
            value = attdef->textStringConst();
        setTextWithShort(value);
    } else if (name == L"Text:Style") {
        std::wstring style;
        if (selFilterRecordName(attdef->textStyle(), style))
            setText(RB_STRING, style);
    } else if (name == L"Text:Justify") {
        TgString justify;
        fillJustifyNameByTextEntity(attdef, justify);
        setText(RB_STRING, justify.c_str());
    } else if (name == L"Text:Height") {
        setReal(RB_REAL, attdef->height());
    } else if (name == L"Text:Rotation") {
        // Angles carry their own group type, so a filter's value group must be of type RB_ANGLE
        // for assoc to find them; heights and width factors use RB_REAL.
        setReal(RB_ANGLE, attdef->rotation());
    } else if (name == L"Text:Width factor") {
        setReal(RB_REAL, attdef->widthFactor());
    } else if (name == L"Text:Obliquing") {
        setReal(RB_ANGLE, attdef->oblique());
    } else if (name == L"Text:Text alignment") {
        KtGePoint3d point = attdef->alignmentPoint();
        result->restype = RB_POINT3D;
        result->resval.rpoint[0] = point.x;
        result->resval.rpoint[1] = point.y;
        result->resval.rpoint[2] = point.z;
    } else if (name == L"3D Visualization:Material") {
        setText(RB_STRING, selFilterTakeArrayText(attdef->material()));
    } else if (name == L"Misc:Upside down") {
        setShort(attdef->isMirroredInY());
    } else if (name == L"Misc:Backward") {
        setShort(attdef->isMirroredInX());
    } else if (name == L"Misc:Invisible") {
        setShort(attdef->isInvisible());
    } else if (name == L"Misc:Constant") {
        setShort(attdef->isConstant());
    } else if (name == L"Misc:Verify") {
        setShort(attdef->isVerifiable());
    } else if (name == L"Misc:Preset") {
        setShort(attdef->isPreset());
    } else if (name == L"Misc:Multiple lines") {
        setShort(attdef->isMTextAttributeDefinition());
    } else if (name == L"Misc:Lock position") {
        setShort(attdef->lockPositionInBlock());
    }
    return 1;
}

void fillJustifyNameByTextEntity(const KtDbAttributeDefinition *attdef, TgString &name)
{
    name.empty();
    if (!attdef)
        return;
    // The mode is an index into the four-entry tables below, so values outside 0 to 3 must leave
    // before they are used.
    const int vertical = attdef->verticalMode();
    if (vertical < 0 || vertical > 3)
        return;
    static const wchar_t *const kCenter[] = {L"Center", L"Bottom center", L"Middle center",
                                             L"Top center"};
    static const wchar_t *const kRight[] = {L"Right", L"Bottom right", L"Middle right",
                                            L"Top right"};
    static const wchar_t *const kLeft[] = {L"Left", L"Bottom left", L"Middle left", L"Top left"};
    // Horizontal modes 1 and 2 and the default combine with the vertical mode, as when 2 and 3
    // give "Top right". Modes 3, 4 and 5 have a single name whatever the vertical mode is.
    switch (attdef->horizontalMode()) {
    case 1:
        name = kCenter[vertical];
        break;
    case 2:
        name = kRight[vertical];
        break;
    case 3:
        name = L"Aligned";
        break;
    case 4:
        name = L"Middle";
        break;
    case 5:
        name = L"Fit";
        break;
    default:
        name = kLeft[vertical];
        break;
    }
}

bool pointTest(const KtGePoint3d &a, const KtGePoint3d &b, std::int32_t kind, PointCoordType coord)
{
    // A point as a whole has no order, so only "*" and the equality kinds can be true here.
    // Equality uses the tolerance of isEqualTo.
    if (coord == kPointCoordAll) {
        if (kind == kSelFilterKindAny)
            return true;
        if (kind == kSelFilterKindEq)
            return a.isEqualTo(b);
        if (selFilterIsNotEqualKind(kind))
            return !a.isEqualTo(b);
        return false;
    }
    // Checked before the coordinate is chosen, because the selection below would treat every
    // unknown value as Z.
    if (coord < kPointCoordX || coord > kPointCoordZ)
        return false;
    const double av = coord == kPointCoordX ? a.x : coord == kPointCoordY ? a.y : a.z;
    const double bv = coord == kPointCoordX ? b.x : coord == kPointCoordY ? b.y : b.z;
    switch (kind) {
    case kSelFilterKindAny:
        return true;
    // Equality allows a difference of up to 1e-6, so 2.0 and 2.0000005 are equal. The ordering
    // kinds compare exactly, without that allowance.
    case kSelFilterKindEq:
        return std::fabs(av - bv) <= kSelFilterCoordTol;
    case kSelFilterKindNe:
    case kSelFilterKindNe2:
    case kSelFilterKindNe3:
        return std::fabs(av - bv) > kSelFilterCoordTol;
    case kSelFilterKindLt:
        return av < bv;
    case kSelFilterKindLe:
        return av <= bv;
    case kSelFilterKindGt:
        return av > bv;
    case kSelFilterKindGe:
        return av >= bv;
    default:
        return false;
    }
}

// Tests an entity's point against a filter point by an operator text. A point that the entity
// lacks fails; no default is put in its place as matchRbValues would do.
bool pointGroupTest(const resbuf *entityValues, const resbuf *pointGroup, const wchar_t *operators,
                    KtDbDatabase *db)
{
    (void)db;
    if (!entityValues || !pointGroup || !operators
        || selFilterValueOf(pointGroup->restype) != SelFilterValue::kPoint)
        return false;
    const resbuf *e = assoc(entityValues, pointGroup->restype);
    if (!e)
        return false;
    std::vector<std::wstring> parts = selFilterSplit(operators);
    if (parts.size() > 3)
        return false;
    const KtGePoint3d a = selFilterPoint(e);
    const KtGePoint3d b = selFilterPoint(pointGroup);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int kind = selFilterGroupOperatorIndex(parts[i]);
        if (kind < 0)
            return false;
        // A single operator must hold for X, Y and Z alike. Several operators belong to the
        // coordinates in order: ">,>,*" with (5,5,0) against (1,1,9) passes, since 5 > 1 twice and
        // Z is free. With two operators Z is not tested.
        if (parts.size() == 1) {
            for (int c = kPointCoordX; c <= kPointCoordZ; ++c) {
                if (!pointTest(a, b, kind, static_cast<PointCoordType>(c)))
                    return false;
            }
        } else if (!pointTest(a, b, kind, static_cast<PointCoordType>(i))) {
            // The part's index is cast straight to a coordinate, which relies on X, Y and Z being
            // numbered from 0 in that order.
            return false;
        }
    }
    return true;
}

// Translates group 67 into a search flag: 0 without the group, 2 for the value 1 and 1 for every
// other value. The first such group decides.
std::int32_t getSearchFlag(const resbuf *list)
{
    const resbuf *group = assoc(list, 67);
    if (!group)
        return 0;
    return group->resval.rint == 1 ? 2 : 1;
}

bool matchStrFields(const resbuf *entityList, const resbuf *filterList)
{
    if (!filterList)
        return true;
    // Two application names in a row mean that the first has no strings of its own to compare, so
    // there is nothing to refuse.
    if (filterList->restype == 1001 && filterList->rbnext && filterList->rbnext->restype == 1001)
        return true;
    const resbuf *filter = assoc(filterList, 1000);
    if (!filter)
        return true;
    // The filter asks for strings, so an entity without a single one fails.
    const resbuf *first = assoc(entityList, 1000);
    if (!first)
        return false;
    // Every string in the filter's run must occur somewhere in the entity's run, in whatever order
    // and case: the filter "A", "B" accepts "b", "c", "a". Each run ends at the first group of
    // another code, so strings further on are not considered.
    for (; filter && filter->restype == 1000; filter = filter->rbnext) {
        bool found = false;
        for (const resbuf *e = first; e && e->restype == 1000; e = e->rbnext) {
            if (selFilterCompareNoCase(selFilterText(e), selFilterText(filter)) == 0) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// Only group 2 can name an attribute property. Callers use this check before
// selFilterAttributeName, which depends on the mark being present.
bool isCurrentAttributeFilter(const resbuf *group)
{
    const wchar_t *text = group && group->restype == 2 ? selFilterText(group) : nullptr;
    return text && std::wcsstr(text, kSelFilterAttributeMark) != nullptr;
}

// Returns the first group with the code, or null for a null list. The result points into the list
// and must not be released alone; the const is dropped for callers that want to write, so take
// care with lists that others own.
resbuf *assoc(const resbuf *list, std::int32_t code)
{
    for (const resbuf *rb = list; rb; rb = rb->rbnext) {
        if (rb->restype == code)
            return const_cast<resbuf *>(rb);
    }
    return nullptr;
}

bool TavoEntExcludeHandler::applyFilter(KtDbEntity *entity, const resbuf *filter)
{
    // A missing filter lets everything pass, even a null entity, which is why this check comes
    // first.
    if (!filter)
        return true;
    if (!entity)
        return false;
    // One object for the whole pass, so several -3 and 1001 groups share a single read of the
    // extended data.
    SelFilterXData xdata(entity);
    for (const resbuf *rb = filter; rb; rb = rb->rbnext) {
        // The groups before the first -4 are a plain conjunction. From that text on the expression
        // evaluator takes over the rest of the list, and its answer is final. The working database
        // is preferred over the entity's own.
        if (rb->restype == -4) {
            KtDbDatabase *db = selFilterWorkingDatabase();
            return applyRelationalFilter(rb, entity, db ? db : entity->database());
        }
        // rb is passed by reference and may come back moved by one group, so the loop's own step
        // then continues behind the consumed pair.
        if (!selFilterPlainGroup(entity, rb, xdata))
            return false;
    }
    return true;
}
