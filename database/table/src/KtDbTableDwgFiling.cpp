// The table entity's DWG record: its legacy model of counts, sizes, cells and overrides.

#include "KtCmEntityColor.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbFunctions.h"
#include "KtDbIdRefQueue.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableContent.h"
#include "KtDbTableContentImp.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyle.h"
#include "KtMTextCodePage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>

namespace {

// The first format of the 2007 generation, of the 2010 generation and of the 2013 one.
constexpr int kDwgFilingFirst2007 = 26;
constexpr int kDwgFilingFirst2010 = 28;
constexpr int kDwgFilingFirst2013 = 30;
// Used as an upper bound. Up to this version a text cell files its text as a plain string and the
// cell flags are cut to 18 bits; from kDwgFilingFirst2007 on, the value record carries the text.
constexpr int kDwgFiling2004 = 25;

// Older versions carry only the cell flags of the eighteen cell keys.
constexpr std::uint32_t kDwgFilingOldCellFlags = 0x3FFFF;
// No table has more cells than this; a count past it is a damaged record.
constexpr long long kDwgFilingMaxCells = 1000000;
// The fewest values one cell record takes (fields 1 to 8 and 13).
constexpr long long kDwgFilingCellValues = 9;
// The fewest values of one attribute value, break height and row range.
constexpr long long kDwgFilingEntryValues = 3;

// These keys are 130 plus the number of the cell flag bit, so their order is fixed by
// dwgFilingCellBitKind: key 133 belongs to bit 3, a colour.
constexpr int kDwgFilingKeyAlignment = 130;
constexpr int kDwgFilingKeyBackgroundNone = 131;
constexpr int kDwgFilingKeyBackgroundColor = 132;
constexpr int kDwgFilingKeyContentColor = 133;
constexpr int kDwgFilingKeyTextStyle = 134;
constexpr int kDwgFilingKeyTextHeight = 135;

// How an override value is filed.
enum class DwgFilingKind { kNone, kBool, kInt16, kDouble, kColor, kId, kFormat, kVisibility };

// The status of the query is ignored. The starting values stand for the current format, so a filer
// that leaves them alone is treated as one of the newest version.
int dwgFilingVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// A count read from the file is taken only when that many entries of valuesEach values can
// still follow.
bool dwgFilingFits(const KtDbDwgFiler *filer, long long count, long long valuesEach)
{
    // A negative count is refused before the multiplication, where it would give a negative
    // product and pass the comparison.
    if (count < 0)
        return false;
    // A negative answer sets no limit, and the count is then accepted. Otherwise 100 cells of 9
    // values each need 900 values left; with 899 the count is refused.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    return left < 0 || count * valuesEach <= left;
}

// The filing kind of table override bit b (key b + 1); bit 1 carries nothing.
DwgFilingKind dwgFilingTableBitKind(int bit)
{
    // Reader and writer both take the kind from here, so a bit can't be read in another form than
    // it was written. Bit 3, for example, is key 4 and a double. Bits that file no value answer
    // kNone.
    switch (bit) {
    case 0:
        return DwgFilingKind::kBool;
    case 2:
        return DwgFilingKind::kInt16;
    case 3:
    case 4:
    case 20:
    case 21:
    case 22:
        return DwgFilingKind::kDouble;
    case 5:
    case 6:
    case 7:
    case 11:
    case 12:
    case 13:
        return DwgFilingKind::kColor;
    case 8:
    case 9:
    case 10:
        return DwgFilingKind::kBool;
    case 14:
    case 15:
    case 16:
        return DwgFilingKind::kInt16;
    case 17:
    case 18:
    case 19:
        return DwgFilingKind::kId;
    case 23:
    case 24:
    case 25:
        return DwgFilingKind::kFormat;
    default:
        return DwgFilingKind::kNone;
    }
}

// The filing kind of cell flag bit b (key 130 + b) among the cell's own properties.
DwgFilingKind dwgFilingCellBitKind(int bit)
{
    // Covers only bits 0 to 5. The bits from 6 up belong to the edges and are filed by
    // dwgInEdgeProperty and dwgOutEdgeProperty.
    switch (bit) {
    case 0:
        return DwgFilingKind::kInt16;
    case 1:
        return DwgFilingKind::kBool;
    case 2:
    case 3:
        return DwgFilingKind::kColor;
    case 4:
        return DwgFilingKind::kId;
    case 5:
        return DwgFilingKind::kDouble;
    default:
        return DwgFilingKind::kNone;
    }
}

// Takes from the filer the same values, in the same order, as dwgFilingWrite puts there for the
// kind. Failed reads aren't reported here: the value then keeps its default, and callers look at
// the filer's status in their loops. kNone reads nothing.
KtTableVariant dwgFilingRead(KtDbDwgFiler *filer, DwgFilingKind kind)
{
    KtTableVariant value;
    switch (kind) {
    case DwgFilingKind::kBool: {
        bool flag = false;
        (void)filer->readBool(&flag);
        value.setBool(flag);
        break;
    }
    case DwgFilingKind::kInt16: {
        short number = 0;
        (void)filer->readInt16(&number);
        value.setInt16(number);
        break;
    }
    case DwgFilingKind::kVisibility: {
        // 0 is a visible line, anything else an invisible one.
        short number = 0;
        (void)filer->readInt16(&number);
        value.setBool(number == 0);
        break;
    }
    case DwgFilingKind::kDouble: {
        double number = 0.0;
        (void)filer->readDouble(&number);
        value.setDouble(number);
        break;
    }
    case DwgFilingKind::kColor: {
        KtCmColor color;
        (void)color.dwgInAsTrueColor(filer);
        value.setCmColor(color);
        break;
    }
    case DwgFilingKind::kId: {
        KtDbHardPointerId id;
        (void)filer->readHardPointerId(&id);
        value.setObjectId(id);
        break;
    }
    case DwgFilingKind::kFormat: {
        // A format is three values in a row: data type, unit type and format string. The two
        // integers pass through locals before they are stored in the format.
        KtFormatData format;
        int dataType = 0;
        int unitType = 0;
        (void)filer->readInt32(&dataType);
        (void)filer->readInt32(&unitType);
        (void)filer->readString(format.m_format);
        format.m_dataType = dataType;
        format.m_unitType = unitType;
        value.setFormatData(format);
        break;
    }
    case DwgFilingKind::kNone:
        break;
    }
    return value;
}

// Writes the value of one override; a missing value or one of another kind files the kind's
// default, so that the fields after it stay where the reader looks for them.
void dwgFilingWrite(KtDbDwgFiler *filer, DwgFilingKind kind, const KtTableVariant *value)
{
    // The getters of the variant may throw, for instance on a value of another kind, and any throw
    // ends in the fallback. The type of the fallback is also the type returned, so it has to be
    // the type the writer needs.
    const auto get = [value](auto read, auto fallback) -> decltype(fallback) {
        if (!value)
            return fallback;
        try {
            return read(*value);
        } catch (...) {
            return fallback;
        }
    };
    switch (kind) {
    case DwgFilingKind::kBool:
        (void)filer->writeBool(get([](const KtTableVariant &v) { return v.getBool(); }, false));
        break;
    case DwgFilingKind::kInt16:
        (void)filer->writeInt16(
                get([](const KtTableVariant &v) { return static_cast<short>(v.getInt16()); },
                    static_cast<short>(0)));
        break;
    case DwgFilingKind::kVisibility: {
        // In memory true means visible, while the file has 0 for visible; dwgFilingRead turns it
        // back. A missing override is filed as visible.
        const bool visible = get([](const KtTableVariant &v) { return v.getBool(); }, true);
        (void)filer->writeInt16(static_cast<short>(visible ? 0 : 1));
        break;
    }
    case DwgFilingKind::kDouble:
        (void)filer->writeDouble(get([](const KtTableVariant &v) { return v.getDouble(); }, 0.0));
        break;
    case DwgFilingKind::kColor:
        (void)get([](const KtTableVariant &v) { return v.getCmColor(); }, KtCmColor())
                .dwgOutAsTrueColor(filer);
        break;
    case DwgFilingKind::kId:
        (void)filer->writeHardPointerId(KtDbHardPointerId(
                get([](const KtTableVariant &v) { return v.getObjectId(); }, KtDbObjectId())));
        break;
    case DwgFilingKind::kFormat: {
        const KtFormatData format =
                get([](const KtTableVariant &v) { return v.getFormatData(); }, KtFormatData());
        (void)filer->writeInt32(format.m_dataType);
        (void)filer->writeInt32(format.m_unitType);
        (void)filer->writeString(format.m_format);
        break;
    }
    case DwgFilingKind::kNone:
        break;
    }
}

// Tests bits 0 to 17 from the lowest up and ignores higher ones. Mask 8 with base 40 gives 43;
// mask 12 gives 42, since bit 2 comes first. The answer 0 means that none of the 18 bits is set.
std::uint32_t dwgFilingLowestBorderKey(std::uint32_t mask, std::uint32_t base)
{
    for (std::uint32_t bit = 0; bit < 18; ++bit)
        if (mask & (1u << bit))
            return base + bit;
    return 0;
}

// The edge bits of cell flags for edge i (0 top, 1 right, 2 bottom, 3 left): colour,
// lineweight and visibility.
std::uint32_t dwgFilingEdgeBits(int edge)
{
    // Each of the three properties has a group of four bits, one per edge, starting at bits 6, 10
    // and 14. The right edge, number 1, thus has bits 7, 11 and 15, which make 0x8880.
    return (1u << (6 + edge)) | (1u << (10 + edge)) | (1u << (14 + edge));
}

// The flags whose edge records follow: edges without grid data or held by the adjoining cell
// have none.
std::uint32_t dwgFilingEdgeWorkingFlags(std::uint32_t flags, std::int32_t edgeFlags,
                                        std::uint8_t virtualEdge)
{
    // Clears the bits of the edges that file nothing and leaves bits 0 to 5 alone. With flags
    // 0x3FFFF, edgeFlags 3 (top and right) and virtualEdge 2 (right), the top edge alone remains
    // and the result is 0x447F. Reader and writer both call this, so they agree on which edge
    // records follow.
    for (int edge = 0; edge < 4; ++edge) {
        const std::uint32_t bit = 1u << edge;
        if (!(static_cast<std::uint32_t>(edgeFlags) & bit) || (virtualEdge & bit))
            flags &= ~dwgFilingEdgeBits(edge);
    }
    return flags;
}

// The override of key in a list, null when absent.
const KtTableVariant *dwgFilingFind(const KtArray<KtPropertyValuePair> &list, int key)
{
    // The pointer leads into the list itself and holds only until the list is changed.
    for (int i = 0; i < list.length(); ++i)
        if (list[i].key == key)
            return &list[i].value;
    return nullptr;
}

// Reads one border record: a presence flag, a mask, then one value for each set bit from 0 to 17,
// lowest first. Base key 70 with mask 5 fills keys 70 and 72. An absent record leaves mask and
// overrides as they are, so dwgInTableOverrides has to have cleared them first.
void dwgFilingInBorder(KtDbTableImp &table, KtDbDwgFiler *filer, int which, int baseKey,
                       DwgFilingKind kind)
{
    bool present = false;
    (void)filer->readBool(&present);
    if (!present)
        return;
    int mask = 0;
    (void)filer->readInt32(&mask);
    table.setOverrideMask(which, static_cast<std::uint32_t>(mask));
    for (int bit = 0; bit < 18 && filer->filerStatus() == Tavo::eOk; ++bit)
        if (static_cast<std::uint32_t>(mask) & (1u << bit))
            table.setValue(baseKey + bit, dwgFilingRead(filer, kind));
}

// The mask alone decides what is written. A set bit without an override files a default value, and
// an override without its bit is left out, which is why the masks are brought up to date before
// this runs.
void dwgFilingOutBorder(const KtDbTableImp &table, KtDbDwgFiler *filer, int which, int baseKey,
                        DwgFilingKind kind)
{
    const std::uint32_t mask = table.overrideMask(which);
    (void)filer->writeBool(mask != 0);
    if (mask == 0)
        return;
    (void)filer->writeInt32(static_cast<int>(mask));
    for (int bit = 0; bit < 18; ++bit)
        if (mask & (1u << bit))
            dwgFilingWrite(filer, kind, dwgFilingFind(table.tableOverrides(), baseKey + bit));
}

// A null content gives a null implementation, so callers test just the one pointer.
KtDbTableContentImp *dwgFilingContentImp(KtDbTableContent *content)
{
    return content ? static_cast<KtDbTableContentImp *>(KtDbSystemInternals::getImpObject(content))
                   : nullptr;
}

// The cell style name of a row of content, empty when there is none or the row is missing.
KtString dwgFilingRowStyle(const KtDbTableContent *content, int row)
{
    // Only a thrown wide string is turned into an empty name; an exception of any other type goes
    // on to the caller. A null name becomes empty as well, which lets the callers compare without
    // a null test.
    try {
        const wchar_t *name = content->cellStyle(row, -1);
        return KtString(name ? name : L"");
    } catch (const wchar_t *) {
        return KtString(L"");
    }
}

} // namespace

// ---- the masks ------------------------------------------------------------------------------

std::uint32_t getBorderColorOverrideByMask(std::uint32_t mask)
{
    // Uses the same base keys as the border records: 40 for colour here, 70 and 100 in the two
    // functions below. Mask 2 therefore gives 41, 71 and 101.
    return dwgFilingLowestBorderKey(mask, 40);
}

std::uint32_t getBorderLWOverrideByMask(std::uint32_t mask)
{
    return dwgFilingLowestBorderKey(mask, 70);
}

std::uint32_t getBorderVisibilityOverrideByMask(std::uint32_t mask)
{
    return dwgFilingLowestBorderKey(mask, 100);
}

// ---- the legacy cell ------------------------------------------------------------------------

Tavo::ErrorStatus KtTableCell::dwgIn(KtDbDwgFiler *filer)
{
    *this = KtTableCell();
    const int version = dwgFilingVersion(filer);
    // These locals have the width the fields have in the record; the members they go to are of
    // other types and are filled from them below.
    short type = 0;
    unsigned char edges = 0;
    bool merged = false;
    bool autoFit = false;
    (void)filer->readInt16(&type);
    (void)filer->readUInt8(&edges);
    (void)filer->readBool(&merged);
    (void)filer->readBool(&autoFit);
    (void)filer->readInt32(&m_mergedColumns);
    (void)filer->readInt32(&m_mergedRows);
    (void)filer->readDouble(&m_blockRotation);
    m_cellType = type;
    m_edgeBits = edges;
    // In this code the member holds the merged mark: 1 for a cell covered by the merge of another,
    // as setFromContent sets it. The auto-fit flag goes to m_blockOption in the same way.
    m_valueLock = merged ? 1 : 0;
    m_blockOption = autoFit ? 1 : 0;
    // Both kinds of cell carry an object id. For a text cell a null id has a further meaning up to
    // the 2004 format: it tells that the text follows as a string.
    if (m_cellType == KtDb::kBlockCell || m_cellType == KtDb::kTextCell) {
        KtDbHardPointerId id;
        (void)filer->readHardPointerId(&id);
        m_objectId = id;
    }
    if (m_cellType == KtDb::kBlockCell) {
        (void)filer->readDouble(&m_blockScale);
        bool hasAttributes = false;
        (void)filer->readBool(&hasAttributes);
        if (hasAttributes) {
            short count = 0;
            (void)filer->readInt16(&count);
            // The status is tested before the count is used, since after a failed read the count
            // says nothing about what follows.
            if (filer->filerStatus() != Tavo::eOk)
                return filer->filerStatus();
            if (!dwgFilingFits(filer, count, kDwgFilingEntryValues))
                return Tavo::eMakeMeProxy;
            // Each attribute takes three values: id, index and text. Ten attributes therefore need
            // at least 30 values left to pass the test above.
            for (int i = 0; i < count && filer->filerStatus() == Tavo::eOk; ++i) {
                KtTableAttrDef attribute;
                KtDbSoftPointerId id;
                short index = 0;
                (void)filer->readSoftPointerId(&id);
                (void)filer->readInt16(&index);
                (void)filer->readString(attribute.text);
                attribute.attDefId = id;
                attribute.index = index;
                m_attributes.append(attribute);
            }
        }
    }
    // This condition has to stay the same as the one in dwgOut. If the two differed, one side
    // would have a string the other doesn't expect, and all fields after it would shift.
    if (m_cellType == KtDb::kTextCell && m_objectId.isNull() && version <= kDwgFiling2004) {
        KtString text;
        (void)filer->readString(text);
        (void)m_value.set(text);
    }
    bool hasOverrides = false;
    (void)filer->readBool(&hasOverrides);
    if (hasOverrides) {
        int flags = 0;
        unsigned char virtualEdge = 0;
        (void)filer->readInt32(&flags);
        (void)filer->readUInt8(&virtualEdge);
        // The flag word is kept whole, with the bits of edges that have no record of their own, so
        // that dwgOut can announce the same flags again.
        m_neighbourOverrides = flags;
        m_sharedEdgeBits = virtualEdge;
        // The six properties of the cell itself come before the edges, in bit order: flags 0x9
        // mean an alignment for key 130 and then a content colour for key 133.
        for (int bit = 0; bit < 6 && filer->filerStatus() == Tavo::eOk; ++bit)
            if (static_cast<std::uint32_t>(flags) & (1u << bit))
                (void)setValue(kDwgFilingKeyAlignment + bit,
                               dwgFilingRead(filer, dwgFilingCellBitKind(bit)));
        // Needs the edge bits from the start of the record and the virtual edges read just before.
        // Computed any earlier, it would go by the values of an empty cell.
        const std::uint32_t working = dwgFilingEdgeWorkingFlags(static_cast<std::uint32_t>(flags),
                                                                m_edgeBits, m_sharedEdgeBits);
        // The records go edge by edge, each with all of its properties, and not property by
        // property.
        for (int edge = 0; edge < 4 && filer->filerStatus() == Tavo::eOk; ++edge)
            if (working & dwgFilingEdgeBits(edge))
                dwgInEdgeProperty(filer, working, 6 + edge);
    }
    if (version >= kDwgFilingFirst2007) {
        (void)filer->readInt32(&m_furtherWord);
        // The value is read only while the filer is still in order, so m_value stays empty after a
        // failed read.
        if (filer->filerStatus() == Tavo::eOk)
            (void)m_value.dwgInFields(filer);
    }
    return filer->filerStatus();
}

// Writes field for field what dwgIn reads, and a change to either needs the same change in the
// other. Nothing is returned: errors stay in the filer, whose status dwgOutFields answers in the
// end. The database and the text style serve only the conversion of text for a file.
void KtTableCell::dwgOut(KtDbDwgFiler *filer, KtDbDatabase *database,
                         const KtDbObjectId &textStyleId) const
{
    const int version = dwgFilingVersion(filer);
    (void)filer->writeInt16(static_cast<short>(m_cellType));
    (void)filer->writeUInt8(static_cast<unsigned char>(m_edgeBits));
    (void)filer->writeBool(m_valueLock != 0);
    (void)filer->writeBool(m_blockOption != 0);
    (void)filer->writeInt32(m_mergedColumns);
    (void)filer->writeInt32(m_mergedRows);
    (void)filer->writeDouble(m_blockRotation);
    if (m_cellType == KtDb::kBlockCell || m_cellType == KtDb::kTextCell)
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_objectId));
    if (m_cellType == KtDb::kBlockCell) {
        (void)filer->writeDouble(m_blockScale);
        // The count is filed in 16 bits: no more attributes than it can name are written.
        const int count = std::min(m_attributes.length(), static_cast<int>(SHRT_MAX));
        (void)filer->writeBool(count > 0);
        if (count > 0) {
            (void)filer->writeInt16(static_cast<short>(count));
            for (int i = 0; i < count; ++i) {
                const KtTableAttrDef &attribute = m_attributes[i];
                (void)filer->writeSoftPointerId(KtDbSoftPointerId(attribute.attDefId));
                (void)filer->writeInt16(static_cast<short>(attribute.index));
                (void)filer->writeString(attribute.text);
            }
        }
    }
    if (m_cellType == KtDb::kTextCell && m_objectId.isNull() && version <= kDwgFiling2004) {
        // The formatted text may be null, and an empty string is written then, so that the field
        // is still there for the reader.
        const wchar_t *formatted = m_value.format();
        KtString text(formatted ? formatted : L"");
        // Only a file gets its text converted to the code page; the other filers, such as those
        // that copy, receive it as it stands.
        if (filer->filerType() == KtDb::kFileFiler)
            text = convertMTextToDwgCodePage(text, database, textStyleId);
        (void)filer->writeString(text);
    }
    // The record is announced by the flags the cell has, so that its virtual edges travel even
    // when an older version keeps none of its flags.
    const bool present = m_neighbourOverrides != 0;
    // For old versions the bits above 17 are cut off. A cell whose sole flag is 0x40000 is thus
    // announced as present and files flags 0, followed by its virtual edges.
    const std::uint32_t flags =
            version <= kDwgFiling2004
                    ? static_cast<std::uint32_t>(m_neighbourOverrides) & kDwgFilingOldCellFlags
                    : static_cast<std::uint32_t>(m_neighbourOverrides);
    (void)filer->writeBool(present);
    if (present) {
        (void)filer->writeInt32(static_cast<int>(flags));
        (void)filer->writeUInt8(m_sharedEdgeBits);
        for (int bit = 0; bit < 6; ++bit)
            if (flags & (1u << bit))
                dwgFilingWrite(filer, dwgFilingCellBitKind(bit),
                               dwgFilingFind(m_properties, kDwgFilingKeyAlignment + bit));
        // Worked out from the cut flags just written and not from the member, because the reader
        // has nothing else to go by.
        const std::uint32_t working =
                dwgFilingEdgeWorkingFlags(flags, m_edgeBits, m_sharedEdgeBits);
        for (int edge = 0; edge < 4; ++edge)
            if (working & dwgFilingEdgeBits(edge))
                dwgOutEdgeProperty(filer, working, 6 + edge);
    }
    if (version >= kDwgFilingFirst2007) {
        (void)filer->writeInt32(m_furtherWord);
        (void)m_value.dwgOutFields(filer);
    }
}

// Reads colour, lineweight and visibility of one edge, as far as their bits are set. The shift is
// 6 plus the edge number: for the right edge it is 7, so flag bits 7, 11 and 15 fill keys 137, 141
// and 145.
void KtTableCell::dwgInEdgeProperty(KtDbDwgFiler *filer, std::uint32_t flags, int shift)
{
    // Shifting a 32-bit value by a negative amount or by 32 and more is undefined in C++, so such
    // a shift ends here.
    if (shift < 0 || shift > 31)
        return;
    const std::uint32_t f = flags >> shift;
    if (f & 0x1)
        (void)setValue(130 + shift, dwgFilingRead(filer, DwgFilingKind::kColor));
    if (f & 0x10)
        (void)setValue(134 + shift, dwgFilingRead(filer, DwgFilingKind::kInt16));
    if (f & 0x100)
        (void)setValue(138 + shift, dwgFilingRead(filer, DwgFilingKind::kVisibility));
}

void KtTableCell::dwgOutEdgeProperty(KtDbDwgFiler *filer, std::uint32_t flags, int shift) const
{
    if (shift < 0 || shift > 31)
        return;
    // The flags announce the fields the reader takes: each is written, with its default when
    // the cell lacks the override, so that the record stays readable.
    const std::uint32_t f = flags >> shift;
    if (f & 0x1)
        dwgFilingWrite(filer, DwgFilingKind::kColor, dwgFilingFind(m_properties, 130 + shift));
    if (f & 0x10)
        dwgFilingWrite(filer, DwgFilingKind::kInt16, dwgFilingFind(m_properties, 134 + shift));
    if (f & 0x100)
        dwgFilingWrite(filer, DwgFilingKind::kVisibility, dwgFilingFind(m_properties, 138 + shift));
}

// ---- the override records -------------------------------------------------------------------

void KtDbTableImp::dwgInTableOverrides(KtDbDwgFiler *filer)
{
    // The four records hold every table override: a table read again (an undo, a copy) keeps
    // none of those it had before.
    for (std::uint32_t &mask : m_overrideFlags)
        mask = 0;
    // Emptied before the presence flag is read, so that a record without overrides also leaves
    // none behind.
    m_tableOverrides.setLogicalLength(0);
    bool present = false;
    (void)filer->readBool(&present);
    if (!present)
        return;
    int mask = 0;
    (void)filer->readInt32(&mask);
    // Kept whole, with the bits whose values are skipped below, so the mask still names them.
    m_overrideFlags[0] = static_cast<std::uint32_t>(mask);
    const int version = dwgFilingVersion(filer);
    // A set bit fills the key one above its number. Mask 0x9 therefore brings a bool for key 1 and
    // then a double for key 4.
    for (int bit = 0; bit < 26 && filer->filerStatus() == Tavo::eOk; ++bit) {
        if (!(static_cast<std::uint32_t>(mask) & (1u << bit)))
            continue;
        if (bit == 1) {
            // Its presence is the value: the header row is suppressed.
            KtTableVariant value;
            value.setBool(true);
            setValue(2, value);
            continue;
        }
        const DwgFilingKind kind = dwgFilingTableBitKind(bit);
        // Before the 2007 format neither side files a format value. The reader has to skip it just
        // as the writer does, or it would take the next field for one.
        if (kind == DwgFilingKind::kFormat && version < kDwgFilingFirst2007)
            continue;
        setValue(bit + 1, dwgFilingRead(filer, kind));
    }
}

// Each of the three records pairs an index in m_overrideFlags with a range of 18 keys: 1 with 40
// to 57, 2 with 70 to 87 and 3 with 100 to 117. The writers below have to use the same pairs.
void KtDbTableImp::dwgInBorderColorOverrides(KtDbDwgFiler *filer)
{
    dwgFilingInBorder(*this, filer, 1, 40, DwgFilingKind::kColor);
}

void KtDbTableImp::dwgInBorderLWOverrides(KtDbDwgFiler *filer)
{
    dwgFilingInBorder(*this, filer, 2, 70, DwgFilingKind::kInt16);
}

void KtDbTableImp::dwgInBorderVisibilityOverrides(KtDbDwgFiler *filer)
{
    dwgFilingInBorder(*this, filer, 3, 100, DwgFilingKind::kVisibility);
}

void KtDbTableImp::dwgOutTableOverrides(KtDbDwgFiler *filer) const
{
    const std::uint32_t mask = m_overrideFlags[0];
    (void)filer->writeBool(mask != 0);
    if (mask == 0)
        return;
    (void)filer->writeInt32(static_cast<int>(mask));
    const int version = dwgFilingVersion(filer);
    for (int bit = 0; bit < 26; ++bit) {
        // Bit 1 is left without a value because the mask already says all there is to it;
        // dwgInTableOverrides makes up the true for key 2 by itself.
        if (!(mask & (1u << bit)) || bit == 1)
            continue;
        const DwgFilingKind kind = dwgFilingTableBitKind(bit);
        if (kind == DwgFilingKind::kFormat && version < kDwgFilingFirst2007)
            continue;
        dwgFilingWrite(filer, kind, dwgFilingFind(m_tableOverrides, bit + 1));
    }
}

void KtDbTableImp::dwgOutBorderColorOverrides(KtDbDwgFiler *filer) const
{
    dwgFilingOutBorder(*this, filer, 1, 40, DwgFilingKind::kColor);
}

void KtDbTableImp::dwgOutBorderLWOverrides(KtDbDwgFiler *filer) const
{
    dwgFilingOutBorder(*this, filer, 2, 70, DwgFilingKind::kInt16);
}

void KtDbTableImp::dwgOutBorderVisibilityOverrides(KtDbDwgFiler *filer) const
{
    dwgFilingOutBorder(*this, filer, 3, 100, DwgFilingKind::kVisibility);
}

// ---- the table record -----------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbBlockReferenceImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = dwgFilingVersion(filer);
    Tavo::ErrorStatus read = Tavo::eOk;
    // The version decides between two quite different records after the block reference fields,
    // and dwgOutFields chooses by the same bound.
    if (version < kDwgFilingFirst2010) {
        read = dwgInLegacyFields(filer);
    } else {
        try {
            read = dwgInContentFields(filer, version);
        } catch (...) {
            // Whatever is thrown while the content is read ends here as a status, so no exception
            // leaves this branch.
            read = Tavo::eMakeMeProxy;
        }
    }
    if (read != Tavo::eOk)
        return read;
    switch (filer->filerType()) {
    case KtDb::kCopyFiler:
        // The copy builds a block of its own when it is closed.
        (void)setBlockTableRecord(KtDbObjectId());
        break;
    case KtDb::kWblockCloneFiler:
        // Raised by the read of a wblock clone and lowered by the read of the id translation, so
        // it marks a table between those two passes. A failed load returns above and changes
        // neither.
        m_wblockCloned = true;
        break;
    case KtDb::kIdXlateFiler:
        m_wblockCloned = false;
        break;
    default:
        break;
    }
    return filer->filerStatus();
}

// Reads the header into locals and checks it before any member is touched. From there on the
// arrays are sized to the counts, then filled in the order of the record: widths, heights, cells
// row by row and the four override records.
Tavo::ErrorStatus KtDbTableImp::dwgInLegacyFields(KtDbDwgFiler *filer)
{
    short flags = 0;
    KtDbHardPointerId style;
    // Starts from the present direction, so the local holds a usable vector whatever the filer
    // does.
    KtGeVector3d direction = m_direction;
    int columns = 0;
    int rows = 0;
    (void)filer->readInt16(&flags);
    (void)filer->readHardPointerId(&style);
    (void)filer->readVector3d(&direction);
    (void)filer->readInt32(&columns);
    (void)filer->readInt32(&rows);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // Counts the record cannot hold are a damaged record, refused before anything is sized.
    const long long cells = static_cast<long long>(rows) * columns;
    // The product is taken in 64 bits, as two large 32-bit counts could overflow. 1000 rows by
    // 1001 columns are refused by the cell limit; 10 by 20 need 1800 values left for the cells.
    // The sum is checked as well, because with 0 rows the cell count is 0 however many columns are
    // claimed.
    if (rows < 0 || columns < 0 || cells > kDwgFilingMaxCells
        || !dwgFilingFits(filer, static_cast<long long>(rows) + columns, 1)
        || !dwgFilingFits(filer, cells, kDwgFilingCellValues))
        return Tavo::eMakeMeProxy;
    m_legacyFlags = static_cast<std::uint16_t>(flags);
    m_tableStyleId = style;
    m_direction = direction;
    m_legacyColumns = columns;
    m_legacyRows = rows;
    m_legacyColumnWidths.setLogicalLength(columns);
    m_legacyRowHeights.setLogicalLength(rows);
    m_legacyCells.setLogicalLength(0);
    m_legacyCells.setLogicalLength(rows);
    for (int row = 0; row < rows; ++row) {
        m_legacyCells[row].setLogicalLength(0);
        m_legacyCells[row].setLogicalLength(columns);
    }
    for (int column = 0; column < columns; ++column) {
        // Set first, so that a width which can't be read is zero and not an undefined number. The
        // heights below are treated alike.
        m_legacyColumnWidths[column] = 0.0;
        (void)filer->readDouble(&m_legacyColumnWidths[column]);
    }
    for (int row = 0; row < rows; ++row) {
        m_legacyRowHeights[row] = 0.0;
        (void)filer->readDouble(&m_legacyRowHeights[row]);
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The first cell that fails ends the load. The counts, the sizes and the cells before
            // it are already stored by then.
            const Tavo::ErrorStatus es = m_legacyCells[row][column].dwgIn(filer);
            if (es != Tavo::eOk)
                return es;
        }
    }
    // This one has to come first, in the record and here: it clears the masks and overrides of all
    // four records, and would wipe out what the border readers had stored.
    dwgInTableOverrides(filer);
    dwgInBorderColorOverrides(filer);
    dwgInBorderLWOverrides(filer);
    dwgInBorderVisibilityOverrides(filer);
    return filer->filerStatus();
}

// Every failure is answered with eMakeMeProxy, whichever field it came from. The record is the
// preamble, the content with its style link, a short trailer, optional break data and finally the
// row ranges.
Tavo::ErrorStatus KtDbTableImp::dwgInContentFields(KtDbDwgFiler *filer, int version)
{
    unsigned char preambleByte = 0;
    KtDbSoftPointerId preambleId;
    int preambleInteger = 0;
    (void)filer->readUInt8(&preambleByte);
    (void)filer->readSoftPointerId(&preambleId);
    (void)filer->readInt32(&preambleInteger);
    m_preambleByte = preambleByte;
    m_preambleId = preambleId;
    m_layoutWord = static_cast<std::uint32_t>(preambleInteger);
    // The same place in the record holds a bool before the 2013 format and a 32-bit integer from
    // then on. Each form has its own member, and the other one stays as it was.
    if (version < kDwgFilingFirst2013) {
        bool flag = true;
        (void)filer->readBool(&flag);
        m_layoutByte2 = flag ? 1 : 0;
    } else {
        int integer = 0;
        (void)filer->readInt32(&integer);
        m_layoutWord2 = static_cast<std::uint32_t>(integer);
    }
    if (filer->filerStatus() != Tavo::eOk)
        return Tavo::eMakeMeProxy;
    KtDbTableContentImp *content = dwgFilingContentImp(m_content);
    // The content is read together with its data, as dwgOutContentFields writes it. It is filled
    // in place, so a failure may leave it partly read.
    if (!content || content->dwgIn(filer, true) != Tavo::eOk)
        return Tavo::eMakeMeProxy;
    short trailer = 0;
    KtGeVector3d direction = m_direction;
    int breakFlag = 0;
    (void)filer->readInt16(&trailer);
    (void)filer->readVector3d(&direction);
    (void)filer->readInt32(&breakFlag);
    if (filer->filerStatus() != Tavo::eOk)
        return Tavo::eMakeMeProxy;
    m_layoutShort = static_cast<std::uint16_t>(trailer);
    m_direction = direction;
    m_breakDataFlag = breakFlag;
    if (breakFlag != 0) {
        // A copy of the present break data takes the fields, so members it doesn't read keep
        // sensible values.
        KtTableBreakData data = m_breakData;
        int heights = 0;
        (void)filer->readInt32(&data.m_option);
        (void)filer->readInt32(&data.m_flowDirection);
        (void)filer->readDouble(&data.m_spacing);
        (void)filer->readInt32(&data.m_furtherWord1);
        (void)filer->readInt32(&data.m_furtherWord2);
        (void)filer->readInt32(&heights);
        // Checked before the list is made, since the count sets the size of its allocation. Each
        // entry is a position, a height and an integer, three values by the filer's count.
        if (filer->filerStatus() != Tavo::eOk
            || !dwgFilingFits(filer, heights, kDwgFilingEntryValues))
            return Tavo::eMakeMeProxy;
        KtArray<KtTableBreakHeight> entries(heights, 8);
        for (int i = 0; i < heights && filer->filerStatus() == Tavo::eOk; ++i) {
            KtTableBreakHeight entry;
            KtGeVector3d position;
            (void)filer->readVector3d(&position);
            (void)filer->readDouble(&entry.m_height);
            (void)filer->readInt32(&entry.m_word);
            entry.m_position.set(position.x, position.y, position.z);
            entries.append(entry);
        }
        data.m_heights = entries;
        // Copied member by member and not as a whole, because the row ranges are a separate list
        // that is read further down.
        m_breakData.m_option = data.m_option;
        m_breakData.m_flowDirection = data.m_flowDirection;
        m_breakData.m_spacing = data.m_spacing;
        m_breakData.m_furtherWord1 = data.m_furtherWord1;
        m_breakData.m_furtherWord2 = data.m_furtherWord2;
        m_breakData.m_heights = data.m_heights;
    }
    // The ranges stand outside the optional part: a table without break data has them too, as
    // dwgOutContentFields writes one range for it.
    int ranges = 0;
    (void)filer->readInt32(&ranges);
    if (filer->filerStatus() != Tavo::eOk || !dwgFilingFits(filer, ranges, kDwgFilingEntryValues))
        return Tavo::eMakeMeProxy;
    KtArray<KtTableBreakRowRange> entries(ranges, 8);
    for (int i = 0; i < ranges && filer->filerStatus() == Tavo::eOk; ++i) {
        KtTableBreakRowRange entry;
        KtGeVector3d offset;
        (void)filer->readVector3d(&offset);
        (void)filer->readInt32(&entry.m_firstRow);
        (void)filer->readInt32(&entry.m_lastRow);
        entry.m_origin.set(offset.x, offset.y, offset.z);
        entries.append(entry);
    }
    if (filer->filerStatus() != Tavo::eOk)
        return Tavo::eMakeMeProxy;
    // Replaced only once the whole list has been read, so a failure up to here keeps the former
    // ranges.
    m_breakData.m_ranges = entries;
    return Tavo::eOk;
}

// Chooses the record by the same version bound as dwgInFields. An exception from the content
// branch becomes a status; fields written before it stay in the filer, so the caller has to heed
// the answer.
Tavo::ErrorStatus KtDbTableImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbBlockReferenceImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = dwgFilingVersion(filer);
    if (version < kDwgFilingFirst2010) {
        dwgOutLegacyFields(filer);
        return filer->filerStatus();
    }
    try {
        dwgOutContentFields(filer, version);
    } catch (...) {
        return Tavo::eMakeMeProxy;
    }
    return filer->filerStatus();
}

void KtDbTableImp::dwgOutLegacyFields(KtDbDwgFiler *filer) const
{
    // Writing may first have to refresh the legacy model, which changes members from a const
    // method, hence the cast.
    auto *self = const_cast<KtDbTableImp *>(this);
    if (m_content
        && (contentNumRows(m_content) != m_legacyRows
            || contentNumColumns(m_content) != m_legacyColumns)) {
        // The legacy model is what this record carries: brought up to the content under a
        // write open that is given back afterwards.
        const bool upgrade = !isWriteEnabled() && !objectId().isNull();
        // The upgrade is tried only for a table with an id that isn't open for write yet. Its
        // success is remembered, so that a write open which belongs to the caller is never
        // downgraded below.
        const bool upgraded = upgrade && self->upgradeOpen(true) == Tavo::eOk;
        self->setFromContent(m_content, false);
        if (upgraded)
            (void)self->downgradeOpen();
    }
    // Every set mask bit must find its value, and every override its bit.
    self->updateFlagOverrides();

    (void)filer->writeInt16(static_cast<short>(m_legacyFlags));
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_tableStyleId));
    (void)filer->writeVector3d(m_direction);
    // A negative count is written as 0: dwgInLegacyFields refuses a record with negative counts.
    const int columns = std::max(0, static_cast<int>(m_legacyColumns));
    int rows = std::max(0, static_cast<int>(m_legacyRows));
    (void)filer->writeInt32(columns);
    (void)filer->writeInt32(rows);
    // The arrays may be shorter than the counts just written. The gap is filled with 0.0, so that
    // the reader finds as many values as were announced; the heights follow the same rule.
    for (int column = 0; column < columns; ++column)
        (void)filer->writeDouble(
                column < m_legacyColumnWidths.length() ? m_legacyColumnWidths[column] : 0.0);
    for (int row = 0; row < rows; ++row)
        (void)filer->writeDouble(row < m_legacyRowHeights.length() ? m_legacyRowHeights[row] : 0.0);
    const bool fileFiler = filer->filerType() == KtDb::kFileFiler;
    KtDbDatabase *db = database();
    const KtTableCell empty;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // A grid left short is written with default cells, so that the counts hold.
            const bool present =
                    row < m_legacyCells.length() && column < m_legacyCells[row].length();
            // Looked up only for a file, as KtTableCell::dwgOut has no other use for it than the
            // code page conversion. A null id stands for an unknown style.
            KtDbObjectId style;
            // The content has its own counts, and the legacy grid may be larger than it is, so
            // both indexes are tested before the content is asked.
            if (fileFiler && m_content && row < contentNumRows(m_content)
                && column < contentNumColumns(m_content)) {
                try {
                    style = m_content->textStyle(row, column);
                } catch (const wchar_t *) {
                    style = KtDbObjectId();
                }
            }
            (present ? m_legacyCells[row][column] : empty).dwgOut(filer, db, style);
        }
    }
    dwgOutTableOverrides(filer);
    dwgOutBorderColorOverrides(filer);
    dwgOutBorderLWOverrides(filer);
    dwgOutBorderVisibilityOverrides(filer);
    if (fileFiler) {
        // These ids are handed to the filer as hard pointer references, not written as fields of
        // the record: dwgInLegacyFields has no read that matches them. Null ids are passed over.
        for (const KtDbObjectId &id : m_filingIds) {
            if (id.isNull())
                continue;
            KtDbIdRefQueue queue(id, KtDb::kHardPointerRef, KtDbIdRefQueue::kSingleEntry);
            (void)filer->addReferences(queue);
        }
    }
}

// The counterpart of dwgInContentFields, in the same order of fields. What it throws is caught in
// dwgOutFields.
void KtDbTableImp::dwgOutContentFields(KtDbDwgFiler *filer, int version) const
{
    (void)filer->writeUInt8(m_preambleByte);
    (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_preambleId));
    (void)filer->writeInt32(static_cast<int>(m_layoutWord));
    if (version < kDwgFilingFirst2013)
        (void)filer->writeBool(m_layoutByte2 != 0);
    else
        (void)filer->writeInt32(static_cast<int>(m_layoutWord2));
    if (KtDbTableContentImp *content = dwgFilingContentImp(m_content))
        (void)content->dwgOut(filer, true);
    (void)filer->writeInt16(static_cast<short>(m_layoutShort));
    (void)filer->writeVector3d(m_direction);
    (void)filer->writeInt32(m_breakDataFlag != 0 ? 1 : 0);
    // Without break data the fields of m_breakData are left out and a single range is made up: a
    // table of 5 rows files a zero offset, first row 0 and last row 4.
    if (m_breakDataFlag == 0) {
        // One part of every row.
        (void)filer->writeInt32(1);
        (void)filer->writeVector3d(KtGeVector3d(0.0, 0.0, 0.0));
        (void)filer->writeInt32(0);
        (void)filer->writeInt32(contentNumRows(m_content) - 1);
        return;
    }
    (void)filer->writeInt32(m_breakData.m_option);
    (void)filer->writeInt32(m_breakData.m_flowDirection);
    (void)filer->writeDouble(m_breakData.m_spacing);
    (void)filer->writeInt32(m_breakData.m_furtherWord1);
    (void)filer->writeInt32(m_breakData.m_furtherWord2);
    (void)filer->writeInt32(m_breakData.m_heights.length());
    // Three values for each entry, in the order the reader takes them. If a field is added,
    // kDwgFilingEntryValues has to be looked at again, since the reader checks the counts with it.
    for (const KtTableBreakHeight &entry : m_breakData.m_heights) {
        (void)filer->writeVector3d(entry.m_position.asVector());
        (void)filer->writeDouble(entry.m_height);
        (void)filer->writeInt32(entry.m_word);
    }
    (void)filer->writeInt32(m_breakData.m_ranges.length());
    for (const KtTableBreakRowRange &entry : m_breakData.m_ranges) {
        (void)filer->writeVector3d(entry.m_origin.asVector());
        (void)filer->writeInt32(entry.m_firstRow);
        (void)filer->writeInt32(entry.m_lastRow);
    }
}

// ---- the legacy model from the content ------------------------------------------------------

bool KtDbTableImp::isLegacyModelBehindContent() const
{
    // A table without content has nothing to be behind of. Otherwise only counts and sizes are
    // compared, so a changed text or style in a grid of the same shape isn't noticed here.
    if (!m_content)
        return false;
    const int rows = contentNumRows(m_content);
    const int columns = contentNumColumns(m_content);
    // Settles the lengths before the loops below index the arrays. Arrays longer than the counts
    // are accepted; their surplus is ignored.
    if (rows != m_legacyRows || columns != m_legacyColumns || m_legacyRowHeights.length() < rows
        || m_legacyColumnWidths.length() < columns)
        return true;
    for (int row = 0; row < rows; ++row)
        if (std::fabs(m_legacyRowHeights[row] - m_content->rowHeight(row)) > 1e-10)
            return true;
    for (int column = 0; column < columns; ++column)
        if (std::fabs(m_legacyColumnWidths[column] - m_content->columnWidth(column)) > 1e-10)
            return true;
    return false;
}

// Rebuilds the legacy model in an order that matters: counts and grid, style, flow, title and
// header, margins and sizes, then the cells and their merges, with the masks last. A null content
// or one without rows or columns leaves the model untouched.
void KtDbTableImp::setFromContent(KtDbTableContent *content, bool useFirstRowRange)
{
    if (!content)
        return;
    const int rows = content->numRows();
    const int columns = content->numColumns();
    if (rows <= 0 || columns <= 0)
        return;

    // The legacy model catching up with the content changes nothing the block shows: the block
    // stays marked for rebuilding as it was. Marked here, the next close (a save's among them)
    // would rebuild the block of a table nobody changed, and a save would leave new entities.
    struct KeepRecompute
    {
        KtDbTableImp &table;
        const bool recompute;

        // Runs on every way out, the early returns and exceptions included, and undoes the marks
        // that the setters called below may have set.
        ~KeepRecompute() { table.setRecomputeTableBlock(recompute); }
    } keepRecompute{*this, isRecomputeTableBlock()};

    m_legacyRows = rows;
    m_legacyColumns = columns;
    // Limits the model to the rows of the first part. With 10 rows and a last row of 3, the model
    // gets 4 rows; the result is held between 1 and the row count, so a last row of 20 still gives
    // 10.
    if (useFirstRowRange && m_breakData.m_option != 0 && !m_breakData.m_ranges.isEmpty())
        m_legacyRows = std::max(1, std::min(rows, m_breakData.m_ranges[0].m_lastRow + 1));
    // Sizing the grid gives the rows of a new table the styles of a fresh one: the styles the
    // content has are what the legacy model is built from, and they stay.
    KtArray<KtString> rowStyles(rows, 8);
    if (m_content)
        for (int row = 0; row < contentNumRows(m_content); ++row)
            rowStyles.append(dwgFilingRowStyle(m_content, row));
    (void)generateLayout();
    // Only names that were known before and have changed are put back, which avoids needless
    // writes to the content.
    for (int row = 0; m_content && row < rowStyles.length(); ++row)
        if (!rowStyles[row].isEmpty()
            && dwgFilingRowStyle(m_content, row).compare(rowStyles[row].kwszPtr()) != 0)
            (void)m_content->setCellStyle(row, -1, rowStyles[row].kwszPtr());
    // The result of the layout call is not looked at; the grid itself is measured instead. All
    // loops below index it without further tests, so a grid that is too short ends the conversion
    // here.
    if (m_legacyCells.length() < m_legacyRows)
        return;
    for (int row = 0; row < m_legacyRows; ++row)
        if (m_legacyCells[row].length() < m_legacyColumns)
            return;

    // The table style.
    const KtDbObjectId contentStyle = content->tableStyleId();
    // The content's style wins. If it has none, the table's own is kept, and if that is missing
    // too, the database's default is given to both.
    if (!contentStyle.isNull()) {
        m_tableStyleId = contentStyle;
    } else if (m_tableStyleId.isNull() && database()) {
        m_tableStyleId = database()->tablestyle();
        (void)content->setTableStyleId(m_tableStyleId);
    }

    // The flow direction, as an override where it differs from the style's.
    const KtDb::FlowDirection flow = content->flowDirection();
    // Any other flow value leaves the override for key 3 as it is, and so does a style that can't
    // be opened.
    if (flow == KtDb::kTtoB || flow == KtDb::kBtoT) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, m_tableStyleId, KtDb::kForRead) == Tavo::eOk) {
            if (const KtDbTableStyle *style = KtDbTableStyle::cast(object)) {
                // A flow equal to the style's is stored by removing the override, so that a later
                // change of the style reaches this table.
                if (style->flowDirection() == flow) {
                    removeValue(3);
                } else {
                    KtTableVariant value;
                    value.setInt16(static_cast<std::int16_t>(flow));
                    setValue(3, value);
                }
            }
            (void)object->close();
        }
    }

    // Title and header rows from the cell styles of the first rows.
    const KtString first = dwgFilingRowStyle(content, 0);
    // Rows styled _TITLE, _HEADER suppress nothing here. _HEADER first suppresses the title only,
    // _DATA first suppresses both, and _TITLE followed by _DATA suppresses the header. A single
    // _TITLE row leaves the header as it was, since there is no second row to judge by.
    if (std::wcscmp(first.kwszPtr(), L"_TITLE") != 0) {
        (void)suppressTitleRow(true);
        if (std::wcscmp(first.kwszPtr(), L"_HEADER") != 0)
            (void)suppressHeaderRow(true);
    } else if (rows >= 2 && std::wcscmp(dwgFilingRowStyle(content, 1).kwszPtr(), L"_HEADER") != 0) {
        (void)suppressHeaderRow(true);
    }

    (void)setVertCellMargin(content->margin(-1, -1, KtDb::kCellMarginTop));
    (void)setHorzCellMargin(content->margin(-1, -1, KtDb::kCellMarginLeft));

    // Built anew, with no bit of the former flags kept. A suppressed title together with a
    // top-to-bottom flow gives 0x36; neither gives 6. The direction bit follows the content's
    // flow, whether or not an override was stored for it above.
    m_legacyFlags = 6u | (isTitleSuppressed() ? 0x20u : 0u) | (flow == KtDb::kTtoB ? 0x10u : 0u);

    // The arrays are only ever lengthened here. Entries past the counts stay behind but aren't
    // written, as the filing goes by the counts.
    if (m_legacyRowHeights.length() < m_legacyRows)
        m_legacyRowHeights.setLogicalLength(m_legacyRows);
    if (m_legacyColumnWidths.length() < m_legacyColumns)
        m_legacyColumnWidths.setLogicalLength(m_legacyColumns);
    for (int row = 0; row < m_legacyRows; ++row)
        m_legacyRowHeights[row] = content->rowHeight(row);
    for (int column = 0; column < m_legacyColumns; ++column)
        m_legacyColumnWidths[column] = content->columnWidth(column);

    // The cell walk below asks for the row types' values for every cell and edge; the row
    // styles stay as they are until it ends.
    const RowTypeMemo rowTypeMemo(*this);
    // Merges are taken afresh from the content below: what an earlier load left goes first.
    for (int row = 0; row < m_legacyRows; ++row) {
        // Each cell goes back to standing alone: an extent of 1 by 1 and no mark of being covered.
        for (int column = 0; column < m_legacyColumns; ++column) {
            KtTableCell &cell = m_legacyCells[row][column];
            cell.m_valueLock = 0;
            cell.m_mergedColumns = 1;
            cell.m_mergedRows = 1;
        }
    }

    // The two tables are read with the same index: the first names an edge for the legacy setters,
    // the second names the same edge for the content. An entry moved in one has to move in the
    // other, or colours would land on the wrong edge.
    static const int kEdgeMasks[4] = {KtDb::kTopMask, KtDb::kRightMask, KtDb::kBottomMask,
                                      KtDb::kLeftMask};
    static const KtDb::GridLineType kEdgeLines[4] = {KtDb::kHorzTop, KtDb::kVertRight,
                                                     KtDb::kHorzBottom, KtDb::kVertLeft};
    for (int row = 0; row < m_legacyRows; ++row) {
        for (int column = 0; column < m_legacyColumns; ++column) {
            // A cell the content cannot answer for keeps what it had.
            try {
                // A wide string thrown by any call from here on gives up the rest of this cell
                // only. What was already set stays, and the walk goes on with the next cell.
                const KtDb::CellContentType type = content->contentType(row, column);
                if (type == KtDb::kCellContentTypeValue || type == KtDb::kCellContentTypeField) {
                    (void)setCellType(row, column, KtDb::kTextCell);
                    // Handed over only if the content answers and the value is valid; otherwise
                    // the legacy cell keeps the value it had.
                    KtValue value;
                    if (content->getValue(row, column, value) == Tavo::eOk && value.isValid())
                        (void)setValue(row, column, value);
                    // Stored directly for a text cell too, since KtTableCell::dwgOut files this
                    // one rotation for cells of every kind.
                    m_legacyCells[row][column].m_blockRotation = content->rotation(row, column);
                    if (type == KtDb::kCellContentTypeField)
                        (void)setFieldId(row, column, content->getFieldId(row, column));
                    (void)setTextStyle(row, column, content->textStyle(row, column));
                    (void)setTextHeight(row, column, content->textHeight(row, column));
                } else if (type == KtDb::kCellContentTypeBlock
                           && !content->getBlockTableRecordId(row, column).isNull()) {
                    (void)setCellType(row, column, KtDb::kBlockCell);
                    (void)setBlockTableRecordId(row, column,
                                                content->getBlockTableRecordId(row, column),
                                                content->isAutoScale(row, column));
                    (void)setBlockScale(row, column, content->scale(row, column));
                    (void)setBlockRotation(row, column, content->rotation(row, column));
                }
                (void)setAlignment(row, column, content->alignment(row, column));
                // The content colour has no setter of the legacy store: the override is kept
                // only where it differs from the row type's.
                KtTableCell &cell = m_legacyCells[row][column];
                const KtCmColor color = content->contentColor(row, column);
                // Example: if the row type's colour is red, a red cell loses its override and
                // follows the row type, while a blue one gets key 133 set to blue.
                if (color == contentColor(rowType(row))) {
                    cell.removeValue(kDwgFilingKeyContentColor);
                } else {
                    KtTableVariant value;
                    value.setCmColor(color);
                    (void)cell.setValue(kDwgFilingKeyContentColor, value);
                }
                const KtCmColor background = content->backgroundColor(row, column);
                // "No background" and a background colour are two separate settings, so for a
                // colour the first has to be switched off as well as the colour set.
                if (background.colorMethod() == KtCmEntityColor::kNone) {
                    (void)setBackgroundColorNone(row, column, true);
                } else {
                    (void)setBackgroundColorNone(row, column, false);
                    (void)setBackgroundColor(row, column, background);
                }
                // An inner line is visited from both sides, as the right edge of one cell and as
                // the left edge of the next.
                for (int edge = 0; edge < 4; ++edge) {
                    const short mask = static_cast<short>(kEdgeMasks[edge]);
                    (void)setGridColor(row, column, mask,
                                       content->gridColor(row, column, kEdgeLines[edge]));
                    (void)setGridLineWeight(row, column, mask,
                                            content->gridLineWeight(row, column, kEdgeLines[edge]));
                    (void)setGridVisibility(row, column, mask,
                                            content->gridVisibility(row, column, kEdgeLines[edge]));
                }
                if (content->isMerged(row, column)) {
                    const KtCellRange range = content->getMergeRange(row, column);
                    // Only the top left cell of a range asks for the merge, so a range of 2 by 3
                    // cells is merged once and not six times.
                    if (range.m_topRow == row && range.m_leftColumn == column)
                        (void)mergeCells(range.m_topRow, range.m_bottomRow, range.m_leftColumn,
                                         range.m_rightColumn);
                }
            } catch (const wchar_t *) {
            }
        }
    }

    // The legacy cells carry the merges themselves: the first cell its extent, the others the
    // mark that another cell covers them.
    for (int row = 0; row < m_legacyRows; ++row) {
        for (int column = 0; column < m_legacyColumns; ++column) {
            KtCellRange range;
            // A cell the content can't answer for counts as not merged and keeps the single extent
            // given to it above.
            try {
                if (!content->isMerged(row, column))
                    continue;
                range = content->getMergeRange(row, column);
            } catch (const wchar_t *) {
                continue;
            }
            if (range.m_topRow != row || range.m_leftColumn != column)
                continue;
            // A merge may reach past the model when only the first row range was taken. With 4
            // legacy rows, a merge of rows 2 to 5 and columns 1 to 2 is cut to rows 2 and 3: the
            // first cell gets an extent of 2 by 2 and the other three are marked as covered.
            const int lastRow = std::min(range.m_bottomRow, m_legacyRows - 1);
            const int lastColumn = std::min(range.m_rightColumn, m_legacyColumns - 1);
            for (int r = row; r <= lastRow; ++r)
                for (int c = column; c <= lastColumn; ++c)
                    m_legacyCells[r][c].m_valueLock = (r == row && c == column) ? 0 : 1;
            m_legacyCells[row][column].m_mergedColumns = lastColumn - column + 1;
            m_legacyCells[row][column].m_mergedRows = lastRow - row + 1;
        }
    }

    // Has to come last, because the steps above add and remove overrides, and the masks must name
    // the ones that are left.
    updateFlagOverrides();
}
