// The multiline style: facade, data, filing and the "Standard" style of a new database.

#include "KtDbMlineStyle.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbMline.h"
#include "KtDbMlineStyleImp.h"
#include "KtDbProxyEntity.h"
#include "KtDbSymbolNameRules.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtStringImp.h"
#include "KtSysVarAuditor.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

namespace {
// Keeps a multiline style's name, description, flags, fill colour, cap angles and element list,
// and moves them between callers, DWG and DXF filers and the audit. The facade checks arguments
// and passes the work to its implementation object, which holds the data. Elements added by
// callers are sorted by falling offset, while those read from a filer keep their stored order. The
// name should match the style's key in the multiline style dictionary, because the reference test
// looks the style up by name; audit and cloning bring the two together. Free functions shorten
// names, test for use and build the "Standard" style.
KtRxObject *makeKtDbMlineStyle()
{
    return new KtDbMlineStyle;
}

// Angles are kept in radians. The setters accept 10 to 170 degrees with both limits included, the
// same range that the audit tests in degrees.
constexpr double kMlineStylePi = 3.141592653589793;
constexpr double kMlineStyleMinAngle = 0.17453292519943295; // 10 degrees
constexpr double kMlineStyleMaxAngle = 2.9670597283903604;  // 170 degrees

/// The memory bits and their DWG counterparts.
const std::uint16_t kMlineStyleFlagPairs[8][2] = {{0x1, 0x2},     {0x2, 0x1},    {0x10, 0x10},
                                                  {0x20, 0x40},   {0x40, 0x20},  {0x100, 0x100},
                                                  {0x200, 0x400}, {0x400, 0x200}};

/// The linetype of that name in table, else "CONTINUOUS" there; without a table the
/// database's Continuous linetype (null without a database either).
KtDbObjectId mlineStyleLinetypeByName(KtDbSymbolTable *table, KtDbDatabase *db, const wchar_t *name)
{
    // The result depends on how far the lookup gets: with no table the database's own Continuous
    // linetype is used, and with neither table nor database the id stays null.
    if (!table)
        return db ? db->continuousLinetype() : KtDbObjectId();
    KtDbObjectId id;
    // A null name goes straight to the fallback, since the test for it comes before the lookup. An
    // unknown name ends in the same place.
    if (!name || table->getAt(name, id) != Tavo::eOk)
        (void)table->getAt(L"CONTINUOUS", id);
    return id;
}
} // namespace

// Ties the class to its parent, its DXF name MLINESTYLE and the factory above, by which a style
// can be created from its class description alone.
KTRX_DEFINE_CLASS(KtDbMlineStyle, KtDbObject, L"AcDbMlineStyle", L"AcDbObject", 19, 0, 0,
                  makeKtDbMlineStyle, L"MLINESTYLE", L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

#define PV_MLSTYLE_IMP                                                                             \
    static_cast<KtDbMlineStyleImp *>(                                                              \
            KtDbSystemInternals::getImpObject(const_cast<KtDbMlineStyle *>(this)))

KtDbMlineStyle::KtDbMlineStyle() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with a null implementation first, because the implementation object takes
    // a pointer to this facade and so can only be made once the base exists.
    KtDbSystemInternals::setImpObject(this, new KtDbMlineStyleImp(this));
}

KtDbMlineStyle::~KtDbMlineStyle() = default;

// Resets the style through its implementation and leaves it without elements, so a caller adds at
// least one afterwards, as ktdbNewStandardMlineStyle does.
void KtDbMlineStyle::initMlineStyle()
{
    (void)PV_MLSTYLE_IMP->assertWriteEnabled(true, true);
    PV_MLSTYLE_IMP->initMlineStyle();
}

Tavo::ErrorStatus KtDbMlineStyle::set(const KtDbMlineStyle &source, bool)
{
    (void)PV_MLSTYLE_IMP->assertWriteEnabled(true, true);
    (void)copyFrom(&source);
    return Tavo::eOk;
}

// A name that breaks the rules is thrown as a status, not returned, so callers need a catch. The
// check comes before the write assertion, and a refused name leaves the style as it was.
Tavo::ErrorStatus KtDbMlineStyle::setName(const wchar_t *name)
{
    // Null counts as the empty name, which isValidName accepts.
    const KtString text(name ? name : L"");
    if (!KtDbMlineStyleImp::isValidName(text))
        throw Tavo::eInvalidInput;
    (void)PV_MLSTYLE_IMP->assertWriteEnabled(true, true);
    PV_MLSTYLE_IMP->m_name = text;
    return Tavo::eOk;
}

const wchar_t *KtDbMlineStyle::name() const
{
    return PV_MLSTYLE_IMP->m_name.kwszPtr();
}

Tavo::ErrorStatus KtDbMlineStyle::setDescription(const wchar_t *description)
{
    (void)PV_MLSTYLE_IMP->assertWriteEnabled(true, true);
    PV_MLSTYLE_IMP->m_description = KtString(description ? description : L"");
    return Tavo::eOk;
}

const wchar_t *KtDbMlineStyle::description() const
{
    return PV_MLSTYLE_IMP->m_description.kwszPtr();
}

// Writes a setter and a getter for one flag bit. The setter asserts write access before changing
// the bit; the getter only reads. A new flag needs one more line below and, to survive DWG filing,
// a row in kMlineStyleFlagPairs.
#define PV_MLSTYLE_FLAG(setter, getter, bit)                                                       \
    Tavo::ErrorStatus KtDbMlineStyle::setter(bool on)                                              \
    {                                                                                              \
        (void)PV_MLSTYLE_IMP->assertWriteEnabled(true, true);                                      \
        PV_MLSTYLE_IMP->setFlag(KtDbMlineStyleImp::bit, on);                                       \
        return Tavo::eOk;                                                                          \
    }                                                                                              \
    bool KtDbMlineStyle::getter() const                                                            \
    {                                                                                              \
        return (PV_MLSTYLE_IMP->m_flags & KtDbMlineStyleImp::bit) != 0;                            \
    }

PV_MLSTYLE_FLAG(setFilled, filled, kFilled)
PV_MLSTYLE_FLAG(setShowMiters, showMiters, kShowMiters)
PV_MLSTYLE_FLAG(setStartSquareCap, startSquareCap, kStartSquareCap)
PV_MLSTYLE_FLAG(setStartInnerArcs, startInnerArcs, kStartInnerArcs)
PV_MLSTYLE_FLAG(setStartRoundCap, startRoundCap, kStartRoundCap)
PV_MLSTYLE_FLAG(setEndSquareCap, endSquareCap, kEndSquareCap)
PV_MLSTYLE_FLAG(setEndInnerArcs, endInnerArcs, kEndInnerArcs)
PV_MLSTYLE_FLAG(setEndRoundCap, endRoundCap, kEndRoundCap)

#undef PV_MLSTYLE_FLAG

Tavo::ErrorStatus KtDbMlineStyle::setFillColor(const KtCmColor &color)
{
    PV_MLSTYLE_IMP->m_fillColor = color;
    return Tavo::eOk;
}

KtCmColor KtDbMlineStyle::fillColor() const
{
    return PV_MLSTYLE_IMP->m_fillColor;
}

Tavo::ErrorStatus KtDbMlineStyle::setStartAngle(double angle)
{
    // The range test is negated so that a NaN fails it as well. An angle of 1.5708 passes, and
    // 0.1, about 5.7 degrees, is refused before anything changes.
    if (!(angle >= kMlineStyleMinAngle && angle <= kMlineStyleMaxAngle))
        return Tavo::eInvalidInput;
    (void)PV_MLSTYLE_IMP->assertWriteEnabled(true, true);
    PV_MLSTYLE_IMP->m_startAngle = angle;
    return Tavo::eOk;
}

double KtDbMlineStyle::startAngle() const
{
    return PV_MLSTYLE_IMP->m_startAngle;
}

Tavo::ErrorStatus KtDbMlineStyle::setEndAngle(double angle)
{
    // The same limits as for the start angle; the two angles are checked and stored independently
    // of each other.
    if (!(angle >= kMlineStyleMinAngle && angle <= kMlineStyleMaxAngle))
        return Tavo::eInvalidInput;
    (void)PV_MLSTYLE_IMP->assertWriteEnabled(true, true);
    PV_MLSTYLE_IMP->m_endAngle = angle;
    return Tavo::eOk;
}

double KtDbMlineStyle::endAngle() const
{
    return PV_MLSTYLE_IMP->m_endAngle;
}

Tavo::ErrorStatus KtDbMlineStyle::addElement(int &index, double offset, const KtCmColor &color,
                                             KtDbObjectId linetypeId, bool checkIfReferenced)
{
    // The reference test is costly, as it may walk through the entities of every block, so it runs
    // only on request. It comes before the write assertion and leaves index untouched when it
    // refuses.
    if (checkIfReferenced && PV_MLSTYLE_IMP->isReferenced())
        return Tavo::eObjectIsReferenced;
    (void)PV_MLSTYLE_IMP->assertWriteEnabled(true, true);
    // Index is an output: the place where the sort put the element. Elements behind it move up by
    // one, so indices taken earlier may no longer fit.
    index = PV_MLSTYLE_IMP->addElement(offset, color, linetypeId, true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineStyle::removeElementAt(int index)
{
    KtDbMlineStyleImp *imp = PV_MLSTYLE_IMP;
    // The elements behind the removed one move down by one, so a loop that removes several should
    // run from the end. The last element can go too, which leaves a list that the audit would
    // report.
    if (index < 0 || index >= static_cast<int>(imp->m_elements.size()))
        return Tavo::eInvalidIndex;
    (void)imp->assertWriteEnabled(true, true);
    imp->m_elements.erase(imp->m_elements.begin() + index);
    return Tavo::eOk;
}

int KtDbMlineStyle::numElements() const
{
    return static_cast<int>(PV_MLSTYLE_IMP->m_elements.size());
}

// Replaces the values in place. The element keeps its position whatever its new offset is, and
// index is only read, so a caller who needs the sorted order removes the element and adds it
// again.
Tavo::ErrorStatus KtDbMlineStyle::setElement(int &index, double offset, const KtCmColor &color,
                                             KtDbObjectId linetypeId)
{
    KtDbMlineStyleImp *imp = PV_MLSTYLE_IMP;
    if (index < 0 || index >= static_cast<int>(imp->m_elements.size()))
        return Tavo::eInvalidInput;
    (void)imp->assertWriteEnabled(true, true);
    KtDbMlineStyleImp::Segment &segment = imp->m_elements[static_cast<std::size_t>(index)];
    segment.offset = offset;
    segment.color = color;
    segment.linetypeId = linetypeId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineStyle::getElementAt(int index, double &offset, KtCmColor &color,
                                               KtDbObjectId &linetypeId) const
{
    const KtDbMlineStyleImp *imp = PV_MLSTYLE_IMP;
    // A bad index returns before the outputs are written, so the caller's variables keep their old
    // values.
    if (index < 0 || index >= static_cast<int>(imp->m_elements.size()))
        return Tavo::eInvalidInput;
    const KtDbMlineStyleImp::Segment &segment = imp->m_elements[static_cast<std::size_t>(index)];
    offset = segment.offset;
    color = segment.color;
    linetypeId = segment.linetypeId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineStyle::copyFrom(const KtRxObject *other)
{
    (void)PV_MLSTYLE_IMP->assertWriteEnabled(true, true);
    (void)KtDbObject::copyFrom(other);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineStyle::subErase(bool)
{
    return Tavo::eOk;
}

#undef PV_MLSTYLE_IMP

// ---- The implementation ---------------------------------------------------------------------

KtDbMlineStyleImp::KtDbMlineStyleImp(KtDbObject *facade)
    : KtDbImpObject(facade), m_startAngle(kMlineStylePi / 2.0), m_endAngle(kMlineStylePi / 2.0)
{}

KtDbMlineStyleImp::~KtDbMlineStyleImp() = default;

// Translates memory flags to their DWG form by the pair table, since several bits swap places. For
// example 0x12 is 0x2 and 0x10, which become 0x1 and 0x10, so 0x11 is written. Bits without a pair
// are dropped.
std::uint16_t KtDbMlineStyleImp::flagsToDwg(std::uint16_t flags)
{
    std::uint16_t out = 0;
    for (const auto &pair : kMlineStyleFlagPairs) {
        if (flags & pair[0])
            out |= pair[1];
    }
    return out;
}

// The inverse of flagsToDwg, reading the same pairs from right to left: 0x11 gives 0x12 again.
// Because both use one table, a change to a pair keeps reading and writing in step.
std::uint16_t KtDbMlineStyleImp::flagsFromDwg(std::uint16_t flags)
{
    std::uint16_t out = 0;
    for (const auto &pair : kMlineStyleFlagPairs) {
        if (flags & pair[1])
            out |= pair[0];
    }
    return out;
}

// At most 31 characters and no space; the empty name passes. getFixedStyleName turns other names
// into this form.
bool KtDbMlineStyleImp::isValidName(const KtString &name)
{
    return name.length() <= 31 && std::wcschr(name.kwszPtr(), L' ') == nullptr;
}

bool KtDbMlineStyleImp::isReferenced() const
{
    // The database is tested here because ktdbIsMlStyleReferenced replaces a null one by the
    // working database. A style outside any database would then be judged by a drawing it does not
    // belong to.
    KtDbDatabase *db = database();
    return db && ktdbIsMlStyleReferenced(db, m_name.kwszPtr());
}

// The drawing's own code page when it is defined, else the system's. A null database is accepted
// and leads to the system page, which appendToOwner relies on.
code_page_id KtDbMlineStyleImp::nameCodePage(const KtDbDatabase *db) const
{
    if (const KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr) {
        if (imp->drawingCodePage() != CPID_UNDEFINED)
            return imp->drawingCodePage();
    }
    return KtStringImp::systemCodePage();
}

void KtDbMlineStyleImp::initMlineStyle()
{
    m_name = KtString();
    m_description = KtString();
    (void)m_fillColor.setColorMethod(KtCmEntityColor::kByLayer);
    m_startAngle = kMlineStylePi / 2.0;
    m_endAngle = kMlineStylePi / 2.0;
    m_elements.clear();
}

// Finds the place that keeps offsets falling. With 0.5 and -0.5 in the list, 0 goes to position 1.
// An equal offset goes ahead of the one already there. The scan stops at the first offset that is
// not greater, so the result is only a sorted one if the list was sorted before.
int KtDbMlineStyleImp::sortedPosition(double offset) const
{
    int position = 0;
    for (const Segment &segment : m_elements) {
        if (segment.offset <= offset)
            break;
        ++position;
    }
    return position;
}

int KtDbMlineStyleImp::addElement(double offset, const KtCmColor &color, KtDbObjectId linetypeId,
                                  bool sorted)
{
    // Sorting is for elements that callers add. The filers and the audit pass false to append, so
    // the order of a stored style is kept.
    const int position = sorted ? sortedPosition(offset) : static_cast<int>(m_elements.size());
    Segment segment;
    segment.color = color;
    segment.linetypeId = linetypeId;
    segment.offset = offset;
    m_elements.insert(m_elements.begin() + position, segment);
    return position;
}

void KtDbMlineStyleImp::setFlag(std::uint16_t bit, bool on)
{
    // The cast is needed because the bit operations promote to int.
    m_flags = static_cast<std::uint16_t>(on ? (m_flags | bit) : (m_flags & ~bit));
}

Tavo::ErrorStatus KtDbMlineStyleImp::subErase(bool)
{
    return Tavo::eOk;
}

// Reads the fields in the order in which dwgOutFields writes them. The stream carries no tags, so
// a field added or moved in one must be changed in the other as well.
Tavo::ErrorStatus KtDbMlineStyleImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readString(m_name);
    (void)filer->readString(m_description);
    short flags = 0;
    (void)filer->readInt16(&flags);
    m_flags = flagsFromDwg(static_cast<std::uint16_t>(flags));
    (void)m_fillColor.dwgIn(filer);
    (void)filer->readDouble(&m_startAngle);
    (void)filer->readDouble(&m_endAngle);
    unsigned char count = 0;
    (void)filer->readUInt8(&count);
    // A file stores each linetype as a 16-bit index into the linetype table, while other filers
    // carry the object id itself. Reader and writer must make the same choice, or the elements
    // after the first would be read out of step.
    const bool file = filer->filerType() == KtDb::kFileFiler;
    KtDbSymbolTable *table = nullptr;
    KtDbDatabase *db = database();
    // The table is opened once for the whole element loop and closed after it. If it cannot be
    // opened the pointer is set to null, and the elements are still read so that the stream
    // position stays right.
    if (file && db && db->getLinetypeTable(table, KtDb::kForRead) != Tavo::eOk)
        table = nullptr;
    m_elements.clear();
    // The filer status is checked before each element, so a stream that breaks off ends the loop
    // before the next one instead of adding empty elements up to the count.
    for (unsigned i = 0; i < count && filer->filerStatus() == Tavo::eOk; ++i) {
        double offset = 0.0;
        KtCmColor color;
        KtDbObjectId linetype;
        (void)filer->readDouble(&offset);
        (void)color.dwgIn(filer);
        if (file) {
            short index = -1;
            (void)filer->readInt16(&index);
            linetype = KtDbSymbolUtilities::getSymbolTableRecordIdByIndex(table, index);
        } else {
            KtDbHardPointerId id;
            (void)filer->readHardPointerId(&id);
            linetype = id;
        }
        (void)addElement(offset, color, linetype, false);
    }
    if (table)
        (void)table->close();
    return filer->filerStatus();
}

// Writes what dwgInFields reads, in the same order, with the flags translated to their DWG bits on
// the way out.
Tavo::ErrorStatus KtDbMlineStyleImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(m_name);
    (void)filer->writeString(m_description);
    (void)filer->writeInt16(static_cast<short>(flagsToDwg(m_flags)));
    (void)m_fillColor.dwgOut(filer);
    (void)filer->writeDouble(m_startAngle);
    (void)filer->writeDouble(m_endAngle);
    (void)filer->writeUInt8(static_cast<unsigned char>(m_elements.size() & 0xFF));
    const bool file = filer->filerType() == KtDb::kFileFiler;
    KtDbSymbolTable *table = nullptr;
    KtDbDatabase *db = database();
    // Only a file needs the table, to turn linetype ids into indices; for other filers it stays
    // null and is not used.
    if (file && db && db->getLinetypeTable(table, KtDb::kForRead) != Tavo::eOk)
        table = nullptr;
    for (const Segment &segment : m_elements) {
        (void)filer->writeDouble(segment.offset);
        (void)segment.color.dwgOut(filer);
        if (file)
            (void)filer->writeInt16(static_cast<short>(
                    KtDbSymbolUtilities::getIndexBySymbolTableRecordId(table, segment.linetypeId)));
        else
            (void)filer->writeHardPointerId(segment.linetypeId);
    }
    if (table)
        (void)table->close();
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMlineStyleImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the subclass marker the fields stay as they are, and the result is still success.
    if (!filer->atSubclassData(L"AcDbMlineStyle"))
        return Tavo::eOk;
    resbuf rb{};
    // The groups may come in any order apart from the elements, which follow their count and are
    // taken inside case 71. A code not listed here is skipped.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 2:
            m_name = KtString(rb.resval.rstring ? rb.resval.rstring : L"");
            break;
        case 3:
            m_description = KtString(rb.resval.rstring ? rb.resval.rstring : L"");
            break;
        case 51:
            m_startAngle = rb.resval.rreal;
            break;
        case 52:
            m_endAngle = rb.resval.rreal;
            break;
        // The colour reads its own groups, so the one already taken is handed back first;
        // otherwise it would start one group too late. A 62 seen here is the fill colour, as the
        // element colours are consumed in case 71.
        case 62:
            (void)filer->pushBackItem();
            (void)m_fillColor.dxfIn(filer);
            break;
        // DXF carries the flags in their memory form, so no translation as for DWG takes place.
        case 70:
            m_flags = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        // The count is followed by one run of offset, colour and linetype for each element. All of
        // them are read here in a loop, and a count of zero or less reads none.
        case 71: {
            KtDbDatabase *db = filer->database();
            KtDbSymbolTable *table = nullptr;
            if (db && db->getLinetypeTable(table, KtDb::kForRead) != Tavo::eOk)
                table = nullptr;
            const int count = rb.resval.rint;
            for (int i = 0; i < count; ++i) {
                // The offset (49) and the linetype (6) are taken by position, whatever their
                // codes; a value of another kind counts as offset 0 or as no name.
                resbuf item{};
                // If the data ends within an element, that element is not added. The break leaves
                // only the loop, so the linetype table is still closed below.
                if (filer->readResBuf(&item) != Tavo::eOk)
                    break;
                const double offset =
                        GetResvalTypeFromDxftype(item.restype) == RB_REAL ? item.resval.rreal : 0.0;
                KtCmColor color;
                (void)color.dxfIn(filer);
                resbuf name{};
                if (filer->readResBuf(&name) != Tavo::eOk)
                    break;
                const wchar_t *linetype = GetResvalTypeFromDxftype(name.restype) == RB_STRING
                                                  ? name.resval.rstring
                                                  : nullptr;
                (void)addElement(offset, color, mlineStyleLinetypeByName(table, db, linetype),
                                 false);
            }
            if (table)
                (void)table->close();
            break;
        }
        default:
            break;
        }
    }
    return Tavo::eOk;
}

// The element count must precede the elements, and each element is written as offset, colour and
// linetype name, because dxfInFields takes them by position after group 71.
Tavo::ErrorStatus KtDbMlineStyleImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbMlineStyle");
    (void)filer->writeString(2, m_name);
    (void)filer->writeInt16(70, static_cast<short>(m_flags));
    (void)filer->writeString(3, m_description);
    (void)m_fillColor.dxfOut(filer);
    (void)filer->writeDouble(51, m_startAngle);
    (void)filer->writeDouble(52, m_endAngle);
    (void)filer->writeInt16(71, static_cast<short>(m_elements.size()));
    // A style that is not in a database uses the filer's one to recognise the ByLayer and ByBlock
    // linetypes.
    KtDbDatabase *db = database() ? database() : filer->database();
    for (const Segment &segment : m_elements) {
        (void)filer->writeDouble(49, segment.offset);
        (void)segment.color.dxfOut(filer);
        KtString name;
        // These two are compared by id and written under fixed names, without opening the records.
        if (db && segment.linetypeId == db->byLayerLinetype()) {
            name = KtString(L"BYLAYER");
        } else if (db && segment.linetypeId == db->byBlockLinetype()) {
            name = KtString(L"BYBLOCK");
        } else {
            KtDbObject *object = nullptr;
            // If the linetype cannot be opened the name stays empty, but group 6 is still written
            // below, as leaving it out would shift each later element for the reader.
            if (ktdbOpenKtDbObject(object, segment.linetypeId, KtDb::kForRead) == Tavo::eOk) {
                if (auto *record = dynamic_cast<KtDbSymbolTableRecord *>(object))
                    (void)record->getName(name);
                (void)object->close();
            }
        }
        (void)filer->writeString(6, name);
    }
    return Tavo::eOk;
}

// ---- Free functions -------------------------------------------------------------------------

wchar_t *getFixedStyleName(const wchar_t *name, code_page_id codePage)
{
    // Makes a name that isValidName accepts: "My Style" becomes "My_Style", and a name of 40
    // characters keeps its first 31. The caller owns the result and frees it with delete[].
    const KtString whole(name ? name : L"");
    PvNameIterator characters(whole, codePage);
    const KtString cut = characters.length() >= 32 ? characters.left(31) : whole;
    // The iterator is started again on the shortened text, so that the spaces are replaced in the
    // cut name and not in the whole one.
    characters.init(cut, codePage);
    const std::wstring text = characters.replace(L' ', L'_').kwszPtr();
    auto *copy = new wchar_t[text.size() + 1];
    std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

namespace {

/// True for a multiline of the style, or a placeholder kept for a multiline: that one does not
/// tell its style, so it may use any.
bool mlineStyleUserMayBe(const KtDbEntity *entity, KtDbObjectId styleId)
{
    // A real multiline is decided here by its style id, so the proxy test below is reached only by
    // other entities.
    if (const KtDbMline *mline = KtDbMline::cast(entity))
        return mline->style() == styleId;
    const KtDbProxyEntity *proxy = KtDbProxyEntity::cast(entity);
    // An entity that is not a proxy leaves the name null and ends as not using the style. The
    // comparison ignores case.
    const wchar_t *dxfName = proxy ? proxy->originalDxfName() : nullptr;
    return dxfName && wcscasecmp(dxfName, KtDbMline::desc()->dxfName()) == 0;
}

/// True unless every entity of record was looked at and none may use the style.
bool mlineStyleUsedIn(const KtDbBlockTableRecord *record, KtDbObjectId styleId)
{
    KtDbBlockTableRecordIterator *walk = nullptr;
    if (record->newIterator(walk, true, true) != Tavo::eOk || !walk)
        return true;
    // The raw iterator is taken over at once, so that it is deleted on the early return too.
    std::unique_ptr<KtDbBlockTableRecordIterator> entities(walk);
    for (; !entities->done(); entities->step(true, true)) {
        KtDbEntity *entity = nullptr;
        if (entities->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        // The answer is kept in a variable because the entity must be closed before either way out
        // of the loop body.
        const bool used = mlineStyleUserMayBe(entity, styleId);
        (void)entity->close();
        if (used)
            return true;
    }
    return false;
}

} // namespace

bool ktdbIsMlStyleReferenced(KtDbDatabase *db, const wchar_t *name)
{
    // Whatever cannot be proved unused counts as used.
    if (!db)
        db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    // A null name cannot be looked up, so it falls under the same cautious answer, as does having
    // neither a given nor a working database.
    if (!db || !name)
        return true;
    KtDbDictionary *styles = nullptr;
    if (db->getMLStyleDictionary(styles, KtDb::kForRead) != Tavo::eOk || !styles)
        return true;
    KtDbObjectId styleId;
    // The walk compares ids, so the name is turned into the style's id here and the dictionary can
    // be closed before the blocks are opened.
    const bool listed = styles->getAt(name, styleId) == Tavo::eOk;
    (void)styles->close();
    // An unlisted name counts as used. A style whose name differs from its dictionary key is
    // therefore reported as referenced even if no multiline has it.
    if (!listed)
        return true;
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return true;
    KtDbBlockTableIterator *walk = nullptr;
    const Tavo::ErrorStatus made = table->newIterator(walk, true, true);
    (void)table->close();
    if (made != Tavo::eOk || !walk)
        return true;
    std::unique_ptr<KtDbBlockTableIterator> records(walk);
    // The first record that uses the style ends the search. A false answer needs a walk over all
    // the records, so an unused style in a large drawing is the slowest case.
    for (; !records->done(); records->step(true, true)) {
        KtDbBlockTableRecord *record = nullptr;
        if (records->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
            return true;
        const bool used = mlineStyleUsedIn(record, styleId);
        (void)record->close();
        if (used)
            return true;
    }
    return false;
}

// Radians to degrees, for the audit's range test and messages: half of pi gives 90.
double angleToDegree(double radians)
{
    return radians / kMlineStylePi * 180.0;
}

// Builds the style without adding it to the database, so the caller owns it until a dictionary
// takes it. A null database is allowed and gives the elements a null linetype id.
KtDbMlineStyle *ktdbNewStandardMlineStyle(KtDbDatabase *db)
{
    auto *style = new KtDbMlineStyle;
    style->initMlineStyle();
    (void)style->setName(L"Standard");
    // Colour index 256 is the standard index for ByLayer.
    KtCmColor byLayer;
    (void)byLayer.setColorIndex(256);
    const KtDbObjectId linetype = db ? db->byLayerLinetype() : KtDbObjectId();
    // The two offsets lie on either side of the axis, one unit apart. The sort would give the same
    // list in either order of adding: 0.5 first, then -0.5. The returned index is not needed.
    int index = 0;
    (void)style->addElement(index, 0.5, byLayer, linetype, false);
    (void)style->addElement(index, -0.5, byLayer, linetype, false);
    return style;
}

Tavo::ErrorStatus ktdbCreateStandardMlineStyle(KtDbDatabase *db, KtDbObjectId &styleId)
{
    // The output is cleared first, so that the early failures leave a null id and not the caller's
    // old value.
    styleId = KtDbObjectId();
    if (!db)
        return Tavo::eNoDatabase;
    KtDbDictionary *named = nullptr;
    Tavo::ErrorStatus es = db->getNamedObjectsDictionary(named, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbDictionary *styles = nullptr;
    KtDbObjectId stylesId;
    if (named->getAt(L"ACAD_MLINESTYLE", stylesId) == Tavo::eOk) {
        KtDbObject *object = nullptr;
        es = ktdbOpenKtDbObject(object, stylesId, KtDb::kForWrite);
        // An entry of another type leaves styles null while es is still eOk. That is why the
        // branch below closes whatever was opened and picks its own status for this case.
        styles = es == Tavo::eOk ? dynamic_cast<KtDbDictionary *>(object) : nullptr;
        if (!styles) {
            if (object)
                (void)object->close();
            (void)named->close();
            return es != Tavo::eOk ? es : Tavo::eWrongObjectType;
        }
    } else {
        // The first use in a database creates the dictionary. Until setAt succeeds it belongs to
        // this function, hence the delete on failure; afterwards it belongs to the database and
        // may only be closed.
        styles = new KtDbDictionary;
        es = named->setAt(L"ACAD_MLINESTYLE", styles, stylesId);
        if (es != Tavo::eOk) {
            delete styles;
            (void)named->close();
            return es;
        }
    }
    (void)named->close();

    KtDbMlineStyle *style = ktdbNewStandardMlineStyle(db);
    es = styles->setAt(L"Standard", style, styleId);
    (void)styles->close();
    // The same ownership rule holds for the style: deleted if the dictionary refused it, closed
    // once the dictionary has it.
    if (es != Tavo::eOk) {
        delete style;
        return es;
    }
    (void)style->close();
    // The new style also becomes the database's current multiline style, and the status of that
    // step is the result of the whole call.
    return db->setCmlstyleID(styleId);
}

// ---- Audit ----------------------------------------------------------------------------------

namespace {

/// A free key in dict for base: base itself, else base with 0, 1, 2 ... appended, written over
/// its end when the name would grow beyond 30 characters.
std::wstring mlineStyleFreeKey(const KtDbDictionary *dict, const std::wstring &base)
{
    std::wstring candidate = base;
    // Each try starts again from base, so a taken "A" leads to "A0" and then "A1", not "A01".
    for (int n = 0; dict->has(candidate.c_str()); ++n) {
        const std::wstring number = std::to_wstring(n);
        // A base of 31 characters keeps 30 and gets one digit, or keeps 29 and gets two, so the
        // key stays within 31. The inner minimum stops the length from going below zero if the
        // number is longer than the base.
        if (base.size() + number.size() > 30)
            candidate = base.substr(0, base.size() - std::min(base.size(), number.size())) + number;
        else
            candidate = base + number;
    }
    return candidate;
}

} // namespace

Tavo::ErrorStatus KtDbMlineStyleImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus base = KtDbImpObject::audit(auditInfo);
    // With unrecoverable errors below, or no audit object to report to, the style's own data is
    // not examined.
    if (base == Tavo::eUnrecoverableErrors || !auditInfo)
        return base;
    const bool fixing = auditInfo->fixErrors();
    const KtDbObject *style = facade();
    KtDbDatabase *db = database();
    int errors = 0;
    // Makes the style writable before a repair and does nothing when the audit only reports. It
    // has to run before the field is changed, because the audit may have the style open just for
    // read.
    auto change = [&]() {
        if (fixing && !isWriteEnabled())
            (void)upgradeOpen(false);
        if (fixing)
            (void)assertWriteEnabled(true, true);
    };
    auto byLayerLinetype = [&]() {
        const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
        return symbols && db ? symbols->linetypeByLayerId(db) : KtDbObjectId();
    };

    // The fill colour is looked at only while the fill is switched on.
    if ((m_flags & kFilled) && !ktdbAuditColor(m_fillColor, auditInfo))
        auditInfo->printError(style, L"Fill color", L"", L"");
    double *angles[2] = {&m_startAngle, &m_endAngle};
    const wchar_t *angleNames[2] = {L"Start angle %g", L"End angle %g"};
    for (int i = 0; i < 2; ++i) {
        const double degrees = angleToDegree(*angles[i]);
        // Both limits pass, and a NaN does not, as the test asks for what is right. An angle of
        // 0.1 radians, about 5.7 degrees, is reported and set to 90 degrees.
        if (degrees >= 10.0 && degrees <= 170.0)
            continue;
        auditInfo->printError(
                style, KtSysVarAuditContext::formatted(angleNames[i], degrees).kwszPtr(),
                KtSysVarAuditContext::formatted(L"Not %f..%f degrees", 10.0, 170.0).kwszPtr(),
                KtSysVarAuditContext::formatted(L"Set to %f degrees", 90.0).kwszPtr());
        ++errors;
        change();
        if (fixing)
            *angles[i] = kMlineStylePi / 2.0;
    }
    if (m_elements.empty() || m_elements.size() > 16) {
        // The count is taken before the repair, since the message must show the size that was
        // found.
        const int count = static_cast<int>(m_elements.size());
        const int fixed = m_elements.empty() ? 1 : 16;
        auditInfo->printError(
                style, KtSysVarAuditContext::formatted(L"Segments amount %d", count).kwszPtr(),
                KtSysVarAuditContext::formatted(L"Not %d..%d", 1, 16).kwszPtr(),
                KtSysVarAuditContext::formatted(L"Set to %d", fixed).kwszPtr());
        ++errors;
        change();
        // An empty list gets one ByLayer element on the axis. A list that is too long is cut to
        // its first 16 elements, so those at the end are lost.
        if (fixing && m_elements.empty()) {
            KtCmColor byLayer;
            (void)byLayer.setColorMethod(KtCmEntityColor::kByLayer);
            (void)addElement(0.0, byLayer, byLayerLinetype(), false);
        } else if (fixing) {
            m_elements.resize(16);
        }
    }
    // This runs after the count is repaired, so an element added above is checked too and elements
    // cut off are not reported.
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        Segment &segment = m_elements[i];
        const int index = static_cast<int>(i);
        KtDbObject *linetype = nullptr;
        // Opening the linetype for read is the test itself; nothing is taken from it, so it is
        // closed at once.
        if (ktdbOpenKtDbObject(linetype, segment.linetypeId, KtDb::kForRead) == Tavo::eOk) {
            (void)linetype->close();
        } else {
            const KtString handle = ktdbGetObjectHNameI(segment.linetypeId);
            const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
            auditInfo->printError(style,
                                  KtSysVarAuditContext::formatted(L"Element(%d) linetype Id %ls",
                                                                  index, handle.kwszPtr())
                                          .kwszPtr(),
                                  L"Invalid",
                                  symbols ? symbols->linetypeByLayerName() : L"ByLayer");
            ++errors;
            change();
            if (fixing)
                segment.linetypeId = byLayerLinetype();
        }
        if (!ktdbAuditColor(segment.color, auditInfo))
            auditInfo->printError(
                    style,
                    KtSysVarAuditContext::formatted(L"Element(%d) has invalid color", index)
                            .kwszPtr(),
                    L"", L"");
    }
    if (!isValidName(m_name)) {
        auditInfo->printError(
                style,
                KtSysVarAuditContext::formatted(L"MLine Style name \"%ls\"", m_name.kwszPtr())
                        .kwszPtr(),
                L"Invalid", L"Repaired");
        ++errors;
        if (fixing) {
            change();
            // The fixed name is copied into a string right away, so that the allocated array can
            // be freed before any later step.
            wchar_t *fixed = getFixedStyleName(m_name.kwszPtr(), nameCodePage(db));
            std::wstring candidate = fixed;
            delete[] fixed;
            KtDbObject *owner = nullptr;
            // The dictionary entry is renamed along with the style, because the reference test
            // finds the style by its name. The free key avoids a clash, for example when "A B" is
            // repaired while an "A_B" exists.
            if (ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead) == Tavo::eOk) {
                if (auto *dict = dynamic_cast<KtDbDictionary *>(owner)) {
                    candidate = mlineStyleFreeKey(dict, candidate);
                    if (dict->upgradeOpen() == Tavo::eOk)
                        (void)dict->setName(m_name.kwszPtr(), candidate.c_str());
                }
                (void)owner->close();
            }
            m_name = KtString(candidate.c_str());
        }
    }
    // With nothing counted here the result of the base audit stands as it is.
    if (errors == 0)
        return base;
    auditInfo->errorsFound(errors);
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(errors);
    // Returns the base status if its number is above that of eFixedAllErrors, so that repairs made
    // here do not hide a higher result from below.
    return static_cast<int>(base) > static_cast<int>(Tavo::eFixedAllErrors) ? base
                                                                            : Tavo::eFixedAllErrors;
}

Tavo::ErrorStatus KtDbMlineStyleImp::appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                                   KtDbIdMapping &idMap)
{
    (void)KtDbImpObject::appendToOwner(pair, owner, idMap);
    auto *dict = KtDbDictionary::cast(owner);
    // The name is only touched in this one clone context and only under a dictionary; otherwise
    // the base call has done all the work.
    if (idMap.deepCloneContext() != 3 || !dict)
        return Tavo::eOk;
    const KtDbObjectId self = objectId();
    KtDbDictionaryIterator *entries = dict->newIterator();
    for (; entries && !entries->done(); entries->next()) {
        // The key under which the clone was filed may differ from the name it brought along. Its
        // entry is found by id, and the key, cut and with spaces replaced, becomes the style's
        // name.
        if (entries->objectId() != self)
            continue;
        (void)assertWriteEnabled(true, true);
        KtDbDatabase *destination = nullptr;
        // Without a destination database nameCodePage falls back to the system code page.
        if (idMap.destDb(destination) != Tavo::eOk)
            destination = nullptr;
        wchar_t *fixed = getFixedStyleName(entries->name(), nameCodePage(destination));
        m_name = KtString(fixed);
        delete[] fixed;
        break;
    }
    // The iterator belongs to this function. It may be null here, which the loop condition allows
    // for and delete accepts.
    delete entries;
    return Tavo::eOk;
}
