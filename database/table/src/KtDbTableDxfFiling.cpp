// The table entity's DXF groups: its legacy model of counts, sizes, cells and overrides.

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyleImp.h"
#include "KtMTextCodePage.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// From the 2007 format on the cells carry 32-bit flags, their values and the row formats.
constexpr int kTableDxfWideForm = 26;
// From the 2010 format on a marker group 280 follows the subclass marker.
constexpr int kTableDxfMarkerForm = 28;
// Longer texts of an old-format cell are left to its value.
constexpr int kTableDxfMostTextLength = 249;
// A real table holds far fewer cells; more is a damaged count.
constexpr long long kTableDxfMostCells = 1000000;

// The version starts out as current and the call's status is dropped, so a filer that leaves it
// untouched is treated as one of the current format. The plain int is what the form thresholds, 26
// and 28, are compared with.
int tableDxfVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// A handle whose first word is zero gives the default id without a lookup, and a lookup that fails
// is not reported. The callers store whatever id comes back, so a missing reference does not stop
// the read.
KtDbObjectId tableDxfObjectId(const resbuf &rb)
{
    KtDbObjectId id;
    if (rb.resval.rlname[0] != 0)
        (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}

// How an override's value is filed.
enum TableDxfKind : int {
    kTableDxfBool,
    kTableDxfShort,
    kTableDxfReal,
    kTableDxfColor,
    kTableDxfStyle,
    kTableDxfFormat,
    // int8, 0 for true and 1 for false
    kTableDxfShown,
};

// The values of the kinds, a variant of another kind answering the kind's default, so that a
// record whose masks announce a value it lacks still reads back in step.
bool tableDxfIsInteger(const KtTableVariant &value)
{
    // The check guards each getInt32 call in the converters below. A double, string, colour or id
    // must not reach it, and those variants fall through to the default of the kind instead.
    const int type = value.varType();
    return type == KtVariant::kBool || type == KtVariant::kInt8 || type == KtVariant::kInt16
           || type == KtVariant::kInt32;
}

bool tableDxfBoolOf(const KtTableVariant &value)
{
    return tableDxfIsInteger(value) && value.getInt32() != 0;
}

// A 32-bit value is cut to its low 16 bits, since the groups filed with this kind are 16-bit ones.
// A variant that is no integer gives 0.
short tableDxfShortOf(const KtTableVariant &value)
{
    return tableDxfIsInteger(value) ? static_cast<short>(value.getInt32()) : short(0);
}

double tableDxfRealOf(const KtTableVariant &value)
{
    // Reals are tried first, then integers are widened, so an override stored as the integer 2 is
    // filed as 2.0. Other variants give 0.0.
    if (value.varType() == KtVariant::kDouble)
        return value.getDouble();
    return tableDxfIsInteger(value) ? double(value.getInt32()) : 0.0;
}

void tableDxfWrite(KtDbDxfFiler *filer, short code, TableDxfKind kind, const KtTableVariant &value)
{
    // Each kind writes something even when the variant does not fit it. The shared groups have no
    // key of their own in the file, so one skipped value would shift every later value of that
    // group to the wrong key.
    switch (kind) {
    case kTableDxfBool:
        (void)filer->writeInt8(code, tableDxfBoolOf(value) ? 1 : 0);
        break;
    // Visibility is filed inverted, and a variant that is no integer counts as false, so it is
    // filed as 1. tableDxfRead turns the value round again; the two must be changed together.
    case kTableDxfShown:
        (void)filer->writeInt8(code, tableDxfBoolOf(value) ? 0 : 1);
        break;
    case kTableDxfShort:
        (void)filer->writeInt16(code, tableDxfShortOf(value));
        break;
    case kTableDxfReal:
        (void)filer->writeDouble(code, tableDxfRealOf(value), -1);
        break;
    case kTableDxfColor: {
        // The colour's own filing takes an offset from group 62, not a group code, so code 64 is
        // passed as 2. The readers use the same subtraction.
        const KtCmColor color =
                value.varType() == KtTableVariant::kCmColor ? value.getCmColor() : KtCmColor();
        (void)color.dxfOut(filer, code - 62);
        break;
    }
    case kTableDxfStyle:
        (void)filer->writeString(
                code, tableStyleTextStyleName(value.varType() == KtTableVariant::kObjectId
                                                      ? value.getObjectId()
                                                      : KtDbObjectId()));
        break;
    // The code argument plays no part here. The two type words go out first because dxfInFields
    // holds 97 and 98 back until the format string in group 4 completes the value.
    case kTableDxfFormat: {
        const KtFormatData format = value.varType() == KtTableVariant::kFormatData
                                            ? value.getFormatData()
                                            : KtFormatData();
        (void)filer->writeInt32(97, format.m_dataType);
        (void)filer->writeInt32(98, format.m_unitType);
        (void)filer->writeString(4, format.m_format);
        break;
    }
    }
}

// The value of a group that carries a plain kind.
KtTableVariant tableDxfRead(const resbuf &rb, TableDxfKind kind)
{
    KtTableVariant value;
    switch (kind) {
    case kTableDxfBool:
        (void)value.setBool(rb.resval.rint != 0);
        break;
    case kTableDxfShown:
        (void)value.setBool(rb.resval.rint == 0);
        break;
    case kTableDxfShort:
        (void)value.setInt16(rb.resval.rint);
        break;
    case kTableDxfReal:
        (void)value.setDouble(rb.resval.rreal);
        break;
    // Colours, text styles and formats come back as an empty variant. They need the filer, the
    // database or the groups before them, so the readers build those values themselves.
    default:
        break;
    }
    return value;
}

KtTableVariant tableDxfColorValue(const KtCmColor &color)
{
    KtTableVariant value;
    (void)value.setCmColor(color);
    return value;
}

KtTableVariant tableDxfIdValue(const KtDbObjectId &id)
{
    KtTableVariant value;
    (void)value.setObjectId(id);
    return value;
}

// Table overrides in the order written; a colour's group is the one of its index.
struct TableDxfGroup
{
    short code;
    TableDxfKind kind;
    int keys[3];
    // A count of 3 marks a group code shared by three keys, which is resolved through the pending
    // masks on reading. A count of 1 means that the code alone names the key, and
    // tableDxfPendingKeys leaves such entries out.
    int count;
};

// Both the order of the entries and the order of the keys inside one are part of the file form.
// Writer and reader walk this same table, so for group 64 the first value belongs to key 8, the
// next to 6 and the last to 7, less those whose mask bit is clear.
const TableDxfGroup kTableDxfOverrides[] = {
        {280, kTableDxfBool, {1}, 1},
        {281, kTableDxfBool, {2}, 1},
        {70, kTableDxfShort, {3}, 1},
        {40, kTableDxfReal, {4}, 1},
        {41, kTableDxfReal, {5}, 1},
        {64, kTableDxfColor, {8, 6, 7}, 3},
        {283, kTableDxfBool, {11, 9, 10}, 3},
        {63, kTableDxfColor, {14, 12, 13}, 3},
        {170, kTableDxfShort, {17, 15, 16}, 3},
        {7, kTableDxfStyle, {20, 18, 19}, 3},
        {140, kTableDxfReal, {23, 21, 22}, 3},
        {4, kTableDxfFormat, {24, 25, 26}, 3},
};

// Border colours by grid line kind: left, top, inside horizontal, bottom, inside vertical, right.
const TableDxfGroup kTableDxfBorderColors[] = {
        {63, kTableDxfColor, {43, 49, 55}, 3}, {64, kTableDxfColor, {40, 46, 52}, 3},
        {65, kTableDxfColor, {41, 47, 53}, 3}, {66, kTableDxfColor, {42, 48, 54}, 3},
        {68, kTableDxfColor, {44, 50, 56}, 3}, {69, kTableDxfColor, {45, 51, 57}, 3},
};

// The mask of a key (0 table, 1 border colour, 2 border lineweight, 3 border visibility) and its
// bit there.
int tableDxfMaskOf(int key, int &bit)
{
    // The ranges are tested from the top down, so each test needs only its lower bound. Key 44
    // gives mask 1, bit 4; key 75 gives mask 2, bit 5; key 101 gives mask 3, bit 1; key 3 gives
    // mask 0, bit 2.
    if (key >= 100) {
        bit = key - 100;
        return 3;
    }
    if (key >= 70) {
        bit = key - 70;
        return 2;
    }
    if (key >= 40) {
        bit = key - 40;
        return 1;
    }
    bit = key - 1;
    return 0;
}

bool tableDxfHasBit(const std::uint32_t masks[4], int key)
{
    int bit = 0;
    const int mask = tableDxfMaskOf(key, bit);
    // The range check comes before the shift, because shifting a 32-bit word by a negative amount
    // or by 32 and more is undefined. Key 0, for one, maps to bit -1 and is reported as not set.
    return bit >= 0 && bit < 32 && (masks[mask] & (1u << bit)) != 0;
}

// The first of the keys still pending, its bit cleared; 0 when none is.
int tableDxfTakePending(std::uint32_t pending[4], const int *keys, int count)
{
    // The bits stand for values announced but not yet met. With keys 8, 6, 7 and only the bits of
    // 6 and 8 set, the first call returns 8, the second 6 and the third 0. Clearing the bit is
    // what moves the next group of the same code on to the next key.
    for (int i = 0; i < count; ++i) {
        int bit = 0;
        const int mask = tableDxfMaskOf(keys[i], bit);
        if (bit >= 0 && bit < 32 && (pending[mask] & (1u << bit)) != 0) {
            pending[mask] &= ~(1u << bit);
            return keys[i];
        }
    }
    return 0;
}

// The keys a shared table group goes to, in the order they are expected.
int tableDxfPendingKeys(int code, int keys[6])
{
    // The caller's array must hold six keys, which is the most a code can gather: 63 and 64 each
    // stand once in both tables. Code 63 gives 14, 12, 13, 43, 49, 55.
    int count = 0;
    const auto add = [&](const TableDxfGroup &group) {
        for (int i = 0; i < group.count; ++i)
            keys[count++] = group.keys[i];
    };
    // The general overrides are gathered before the border colours because dxfOutFields files them
    // in that order. Swapping the two loops would hand a title's general colour to a border key
    // whenever both are announced.
    for (const TableDxfGroup &group : kTableDxfOverrides)
        if (group.code == code && group.count == 3)
            add(group);
    if (code >= 62 && code <= 69)
        for (const TableDxfGroup &group : kTableDxfBorderColors)
            if (group.code == code)
                add(group);
    return count;
}

// Cell overrides by cell flag bit 0-5.
const TableDxfGroup kTableDxfCellOverrides[] = {
        {170, kTableDxfShort, {130}, 1}, {283, kTableDxfBool, {131}, 1},
        {63, kTableDxfColor, {132}, 1},  {64, kTableDxfColor, {133}, 1},
        {7, kTableDxfStyle, {134}, 1},   {140, kTableDxfReal, {135}, 1},
};

// The edge groups of a cell, by edge (top, right, bottom, left): colour, lineweight and
// visibility.
const short kTableDxfEdgeColorCodes[4] = {69, 65, 66, 68};
const short kTableDxfEdgeWeightCodes[4] = {279, 275, 276, 278};
const short kTableDxfEdgeShownCodes[4] = {289, 285, 286, 288};

int tableDxfEdgeOf(const short codes[4], int code)
{
    // The answer -1 means that the code belongs to no edge. Callers test for zero or more, since
    // edge 0 is a real match.
    for (int edge = 0; edge < 4; ++edge)
        if (codes[edge] == code)
            return edge;
    return -1;
}

} // namespace

// ---- the facade ------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTable::dxfInFields(KtDbDxfFiler *filer)
{
    return tableImp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbTable::dxfOutFields(KtDbDxfFiler *filer) const
{
    return tableImp()->dxfOutFields(filer);
}

// ---- the legacy cell -------------------------------------------------------------------------

void KtTableCell::dxfOut(KtDbDxfFiler *filer, KtDbDatabase *database,
                         const KtDbObjectId &textStyleId) const
{
    const int version = tableDxfVersion(filer);
    // The flags are handled unsigned so that the tests and masks on single bits below do not
    // depend on a sign.
    const std::uint32_t flags = static_cast<std::uint32_t>(m_neighbourOverrides);
    (void)filer->writeInt16(171, static_cast<short>(m_cellType));
    (void)filer->writeInt16(172, static_cast<short>(m_edgeBits));
    (void)filer->writeInt16(173, m_valueLock ? 1 : 0);
    (void)filer->writeInt16(174, m_blockOption ? 1 : 0);
    (void)filer->writeInt16(175, static_cast<short>(m_mergedColumns));
    (void)filer->writeInt16(176, static_cast<short>(m_mergedRows));
    // The flag word goes out before the override values, and its width depends on the format:
    // group 91 holds all 32 bits, while group 177 has room for the low 16.
    if (version >= kTableDxfWideForm)
        (void)filer->writeInt32(91, static_cast<int>(flags));
    else
        (void)filer->writeInt16(177, static_cast<short>(flags & 0xFFFFu));
    (void)filer->writeInt16(178, m_sharedEdgeBits);
    (void)filer->writeDouble(145, m_blockRotation, -1);
    // Both kinds of cell file the same id member, under 340 for a block cell and 344 for a text
    // cell. The block scale is written for block cells alone, though the rotation above goes out
    // for every cell.
    if (m_cellType == KtDb::kBlockCell) {
        (void)filer->writeObjectId(340, m_objectId);
        (void)filer->writeDouble(144, m_blockScale, -1);
    } else if (m_cellType == KtDb::kTextCell) {
        (void)filer->writeObjectId(344, m_objectId);
        // The plain text is written when no object supplies the content and the format has no cell
        // value group. In the wide form the value is filed at the end of the cell, and dxfIn
        // ignores the collected text there.
        if (m_objectId.isNull() && version < kTableDxfWideForm) {
            // The formatted value may be a null pointer, which is filed as an empty string.
            const wchar_t *formatted = m_value.format();
            const KtString text(formatted ? formatted : L"");
            if (text.length() <= kTableDxfMostTextLength)
                (void)filer->writeString(
                        1, filer->filerType() == KtDb::kFileFiler
                                   ? convertMTextToDwgCodePage(text, database, textStyleId)
                                   : text);
        }
    }
    if (flags != 0) {
        KtTableVariant value;
        for (int bit = 0; bit < 6; ++bit) {
            const TableDxfGroup &group = kTableDxfCellOverrides[bit];
            // A flagged key whose value cannot be fetched is simply left out here, unlike in the
            // table's own overrides. Each cell group names a single key, so a gap cannot shift the
            // values after it.
            if ((flags & (1u << bit)) && getValue(group.keys[0], value))
                tableDxfWrite(filer, group.code, group.kind, value);
        }
        // An edge without grid line data, or whose data the adjoining cell holds, files none.
        std::uint32_t edges = flags;
        // For an edge that is not to be filed, its colour, lineweight and visibility bits are
        // dropped together. The right edge, number 1, loses bits 7, 11 and 15. This works on a
        // copy, so the flag word already written keeps them.
        for (int edge = 0; edge < 4; ++edge)
            if (!(m_edgeBits & (1 << edge)) || (m_sharedEdgeBits & (1 << edge)))
                edges &= ~((1u << (6 + edge)) | (1u << (10 + edge)) | (1u << (14 + edge)));
        // The edges are filed by property, not by edge: all colours, then all lineweights, then
        // all visibilities.
        for (int edge = 0; edge < 4; ++edge)
            if ((edges & (1u << (6 + edge))) && getValue(136 + edge, value))
                tableDxfWrite(filer, kTableDxfEdgeColorCodes[edge], kTableDxfColor, value);
        for (int edge = 0; edge < 4; ++edge)
            if ((edges & (1u << (10 + edge))) && getValue(140 + edge, value))
                tableDxfWrite(filer, kTableDxfEdgeWeightCodes[edge], kTableDxfShort, value);
        for (int edge = 0; edge < 4; ++edge)
            if ((edges & (1u << (14 + edge))) && getValue(144 + edge, value))
                tableDxfWrite(filer, kTableDxfEdgeShownCodes[edge], kTableDxfShown, value);
    }
    if (m_cellType == KtDb::kBlockCell && m_attributes.length() > 0) {
        // The count is a 16-bit group: more values than it can tell would be read back as
        // a negative count, and the cell refused.
        const int count = std::min(m_attributes.length(), static_cast<int>(SHRT_MAX));
        (void)filer->writeInt16(179, static_cast<short>(count));
        // Each value is a pair, the definition's id and then its text. The reader relies on this
        // order and on the count written before it.
        for (int i = 0; i < count; ++i) {
            (void)filer->writeObjectId(331, m_attributes[i].attDefId);
            (void)filer->writeString(300, m_attributes[i].text);
        }
    }
    // The value comes last, behind a 301 group that dxfIn takes as the signal to let the value
    // read its own groups.
    if (version >= kTableDxfWideForm) {
        (void)filer->writeInt32(92, m_furtherWord);
        (void)filer->writeString(301, L"CELL_VALUE");
        (void)m_value.dxfOutFields(filer);
    }
}

bool KtTableCell::dxfIn(KtDbDxfFiler *filer, KtDbDatabase *database)
{
    // A cell must start at its 171 group, so the caller has to push that group back before
    // calling. Any other group, or a failed read, gives false with no member changed.
    resbuf rb{};
    if (filer->readResBuf(&rb) != Tavo::eOk || rb.restype != 171)
        return false;
    m_cellType = rb.resval.rint;
    KtString text;
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const int code = rb.restype;
        // The next 171 opens the following cell and 0 ends the record. The cell has no end mark of
        // its own, so the group is pushed back for whoever reads next.
        if (code == 171 || code == 0) {
            (void)filer->pushBackItem();
            break;
        }
        // The colour reads its groups from the filer itself, so the one just taken is returned
        // first. Code 67 is excluded because no colour is filed under it.
        if (code >= 63 && code <= 69 && code != 67) {
            (void)filer->pushBackItem();
            KtCmColor color;
            (void)color.dxfIn(filer, code - 62);
            // Indexed by code less 63: 63 and 64 are the cell's own colours, 65 the right edge, 66
            // the bottom, 68 the left and 69 the top. The zero at index 4 fills the place of 67,
            // which the test above keeps out.
            static const int kKeys[7] = {132, 133, 137, 138, 0, 139, 136};
            (void)setValue(kKeys[code - 63], tableDxfColorValue(color));
            continue;
        }
        if (const int edge = tableDxfEdgeOf(kTableDxfEdgeWeightCodes, code); edge >= 0) {
            (void)setValue(140 + edge, tableDxfRead(rb, kTableDxfShort));
            continue;
        }
        if (const int edge = tableDxfEdgeOf(kTableDxfEdgeShownCodes, code); edge >= 0) {
            (void)setValue(144 + edge, tableDxfRead(rb, kTableDxfShown));
            continue;
        }
        switch (code) {
        // Text may arrive in several groups, so the pieces are joined in file order and handed to
        // the value after the loop.
        case 1:
        case 3:
            text.append(rb.resval.rstring ? rb.resval.rstring : L"");
            break;
        case 7:
            (void)setValue(134,
                           tableDxfIdValue(tableStyleFindTextStyle(database, rb.resval.rstring)));
            break;
        case 170:
            (void)setValue(130, tableDxfRead(rb, kTableDxfShort));
            break;
        case 140:
            (void)setValue(135, tableDxfRead(rb, kTableDxfReal));
            break;
        case 283:
            (void)setValue(131, tableDxfRead(rb, kTableDxfBool));
            break;
        case 91:
            m_neighbourOverrides = rb.resval.rlong;
            break;
        // The cast to an unsigned 16-bit value keeps a set top bit from spreading: a group read as
        // -32768 becomes 0x8000, not a word with all upper bits set.
        case 177:
            m_neighbourOverrides = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 92:
            m_furtherWord = rb.resval.rlong;
            break;
        case 178:
            m_sharedEdgeBits = static_cast<std::uint8_t>(rb.resval.rint);
            break;
        case 172:
            m_edgeBits = rb.resval.rint;
            break;
        case 173:
            m_valueLock = rb.resval.rint != 0 ? 1 : 0;
            break;
        case 174:
            m_blockOption = rb.resval.rint != 0 ? 1 : 0;
            break;
        case 175:
            m_mergedColumns = rb.resval.rint;
            break;
        case 176:
            m_mergedRows = rb.resval.rint;
            break;
        case 144:
            m_blockScale = rb.resval.rreal;
            break;
        case 145:
            m_blockRotation = rb.resval.rreal;
            break;
        // One member serves both codes. The cell type read at the start tells whether the id
        // belongs to a block cell or a text cell.
        case 340:
        case 344:
            m_objectId = tableDxfObjectId(rb);
            break;
        case 179: {
            const int count = rb.resval.rint;
            if (count < 0) {
                (void)filer->setError(Tavo::eBadDxfSequence, L"table cell of %d attribute values",
                                      count);
                return false;
            }
            // The pairs are appended as they come, so a count the file does not back costs
            // nothing.
            for (int i = 0; i < count; ++i) {
                if (filer->readResBuf(&rb) != Tavo::eOk)
                    break;
                // A group other than 331 means that the list is shorter than its count. It is
                // pushed back so that the main loop can still handle it as an ordinary cell group.
                if (rb.restype != 331) {
                    (void)filer->pushBackItem();
                    break;
                }
                KtTableAttrDef attribute;
                attribute.attDefId = tableDxfObjectId(rb);
                // An id without its 300 group is still kept, with its text as constructed, and the
                // group found instead goes back to the filer for the next turn.
                if (filer->readResBuf(&rb) == Tavo::eOk) {
                    if (rb.restype == 300)
                        attribute.text = rb.resval.rstring ? rb.resval.rstring : L"";
                    else
                        (void)filer->pushBackItem();
                }
                m_attributes.append(attribute);
            }
            break;
        }
        case 301:
            (void)m_value.dxfInFields(filer);
            break;
        default:
            break;
        }
    }
    // In the old form the collected text is the value, and it is set even when empty. In the wide
    // form the value was read at group 301, and setting the text here would overwrite it.
    if (tableDxfVersion(filer) < kTableDxfWideForm)
        (void)m_value.set(text);
    // Running out of groups does not by itself make the cell fail; the filer's status decides.
    return filer->filerStatus() == Tavo::eOk;
}

// ---- the table -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbBlockReferenceImp::dxfOutFields(filer);
    const int version = tableDxfVersion(filer);
    (void)filer->writeString(100, KtDbTable::desc()->name());
    if (version >= kTableDxfMarkerForm)
        (void)filer->writeInt8(280, 0);
    // The rows and columns filed below come from the legacy model, so it is refreshed from the
    // content when their sizes differ. Equal sizes are taken as they stand, with no comparison of
    // the cells.
    if (m_content
        && (m_content->numRows() != m_legacyRows || m_content->numColumns() != m_legacyColumns)) {
        auto *self = const_cast<KtDbTableImp *>(this);
        // Saving is a const operation on an object that may be open for read. It is raised to
        // write for the refresh and lowered again only if it was raised here, so the caller finds
        // the open mode it had. If raising fails, the legacy model is filed unchanged.
        const bool wasWritable = isWriteEnabled();
        if (wasWritable || self->upgradeOpen(false) == Tavo::eOk) {
            self->setFromContent(m_content, false);
            if (!wasWritable)
                (void)self->downgradeOpen();
        }
    }
    (void)filer->writeObjectId(342, m_tableStyleId);
    (void)filer->writeObjectId(343, blockTableRecord());
    (void)filer->writeVector3d(11, m_direction, -1);
    (void)filer->writeInt32(90, static_cast<int>(m_legacyFlags));
    (void)filer->writeInt32(91, m_legacyRows);
    (void)filer->writeInt32(92, m_legacyColumns);
    // The four masks, groups 93 to 96, must precede all override values: the reader fills its
    // pending bits from them and would drop a shared group that came earlier.
    for (int mask = 0; mask < 4; ++mask)
        (void)filer->writeInt32(static_cast<short>(93 + mask),
                                static_cast<int>(m_overrideFlags[mask]));

    // A key its mask announces but the list lacks is filed with the default of its kind: the
    // shared groups are told apart by their order alone.
    KtTableVariant value;
    const auto write = [&](const TableDxfGroup &group) {
        for (int i = 0; i < group.count; ++i) {
            if (!tableDxfHasBit(m_overrideFlags, group.keys[i]))
                continue;
            // The variant is reused from key to key. Emptying it after a failed lookup keeps the
            // previous key's value from being filed under this one.
            if (!getValue(group.keys[i], value))
                value = KtTableVariant();
            tableDxfWrite(filer, group.code, group.kind, value);
        }
    };
    // The format overrides, keys 24 to 26, are held back from older formats, although their bits
    // stay in the mask. The reader then merely leaves those bits pending.
    if (m_overrideFlags[0] != 0)
        for (const TableDxfGroup &group : kTableDxfOverrides)
            if (group.kind != kTableDxfFormat || version >= kTableDxfWideForm)
                write(group);
    if (m_overrideFlags[1] != 0)
        for (const TableDxfGroup &group : kTableDxfBorderColors)
            write(group);
    for (int mask = 2; mask < 4; ++mask) {
        if (m_overrideFlags[mask] == 0)
            continue;
        // The 18 bits are three runs of six grid line kinds, and the code tells only the kind. Bit
        // 8 of the lineweight mask is key 78 and goes out as group 276. Rising bit order finishes
        // one run before the next, which the reader depends on.
        for (int bit = 0; bit < 18; ++bit) {
            if (!(m_overrideFlags[mask] & (1u << bit)))
                continue;
            const int key = (mask == 2 ? 70 : 100) + bit;
            if (!getValue(key, value))
                value = KtTableVariant();
            if (mask == 2)
                tableDxfWrite(filer, static_cast<short>(274 + bit % 6), kTableDxfShort, value);
            else
                tableDxfWrite(filer, static_cast<short>(284 + bit % 6), kTableDxfShown, value);
        }
    }

    // One height per row and one width per column is written, with 0.0 past the end of the stored
    // arrays. The reader compares their number with the counts when a table has no cells.
    for (int row = 0; row < m_legacyRows; ++row)
        (void)filer->writeDouble(
                141, row < m_legacyRowHeights.length() ? m_legacyRowHeights[row] : 0.0, -1);
    for (int column = 0; column < m_legacyColumns; ++column)
        (void)filer->writeDouble(
                142, column < m_legacyColumnWidths.length() ? m_legacyColumnWidths[column] : 0.0,
                -1);
    KtDbDatabase *db = filer->database();
    // A position without a cell files this default one. Leaving it out would make the record hold
    // fewer cells than rows times columns, and dxfInFields would refuse it.
    const KtTableCell blank;
    for (int row = 0; row < m_legacyRows; ++row) {
        for (int column = 0; column < m_legacyColumns; ++column) {
            const KtTableCell *cell = const_cast<KtDbTableImp *>(this)->getCell(row, column);
            (cell ? *cell : blank).dxfOut(filer, db, textStyle(row, column));
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbTableImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbBlockReferenceImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the table's subclass marker just the base class data is read, and the table's own
    // members stay as they were. This is not an error.
    if (!filer->atSubclassData(KtDbTable::desc()->name()))
        return Tavo::eOk;
    const int version = tableDxfVersion(filer);
    KtDbDatabase *db = filer->database();

    // Counts, sizes and cells are taken only once the record proves whole.
    int rows = m_legacyRows;
    int columns = m_legacyColumns;
    bool countsRead = false;
    KtArray<double> heights;
    KtArray<double> widths;
    KtArray<KtTableCell> cells;
    bool cellsRead = false;
    const auto refuse = [&](const wchar_t *format, int first, int second) {
        return filer->setError(Tavo::eBadDxfSequence, format, first, second);
    };
    // The product is formed in 64 bits, so two large counts cannot overflow it. The separate
    // limits are needed because a zero hides the other count: 0 rows by 5000000 columns has a
    // product of 0 but is still refused.
    const auto checkCounts = [&](int read) {
        return read >= 0 && static_cast<long long>(rows) * columns <= kTableDxfMostCells
               && rows <= kTableDxfMostCells && columns <= kTableDxfMostCells;
    };

    // A working copy of the override masks. Bits are cleared as values arrive, while
    // m_overrideFlags is kept apart so that matching does not use it up.
    std::uint32_t pending[4] = {0, 0, 0, 0};
    std::int32_t dataType = 0;
    std::int32_t unitType = 0;
    // The 2010 marker is no title override.
    bool markerPassed = version < kTableDxfMarkerForm;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const int code = rb.restype;
        if (code == 0) {
            (void)filer->pushBackItem();
            break;
        }
        // Only the first group after the subclass marker can be the format's own 280. The flag is
        // set whatever that group is, so a later 280 reads as override key 1, and a first group of
        // another code is handled normally.
        if (!markerPassed) {
            markerPassed = true;
            if (code == 280)
                continue;
        }
        if (code >= 63 && code <= 69 && code != 67) {
            (void)filer->pushBackItem();
            KtCmColor color;
            (void)color.dxfIn(filer, code - 62);
            int keys[6] = {};
            const int count = tableDxfPendingKeys(code, keys);
            // The colour has been read from the filer by now even if no key is waiting for it. It
            // is then dropped, and reading goes on with the group after it.
            if (const int key = tableDxfTakePending(pending, keys, count))
                setValue(key, tableDxfColorValue(color));
            continue;
        }
        if ((code >= 274 && code <= 279) || (code >= 284 && code <= 289)) {
            const bool weight = code <= 279;
            std::uint32_t &mask = pending[weight ? 2 : 3];
            const int kind = code - (weight ? 274 : 284);
            // The lowest run of six that still has pending bits is the current one. With bits 0
            // and 6 set, the first 274 goes to key 70 and the second to key 76. A kind that is not
            // pending in the current run is dropped, not passed to a later run.
            for (int block = 0; block < 3; ++block) {
                if (!(mask & (0x3Fu << (6 * block))))
                    continue;
                const int bit = 6 * block + kind;
                if (mask & (1u << bit)) {
                    mask &= ~(1u << bit);
                    setValue((weight ? 70 : 100) + bit,
                             tableDxfRead(rb, weight ? kTableDxfShort : kTableDxfShown));
                }
                break;
            }
            continue;
        }
        switch (code) {
        case 11: {
            const KtGeVector3d direction(rb.resval.rpoint[0], rb.resval.rpoint[1],
                                         rb.resval.rpoint[2]);
            // A table needs an axis to lay its columns along.
            if (!direction.isZeroLength())
                m_direction = direction;
            break;
        }
        case 90:
            m_legacyFlags = static_cast<std::uint32_t>(rb.resval.rlong);
            break;
        // The style is kept in the table and also passed to the content when there is one, so that
        // the two agree.
        case 342:
            m_tableStyleId = tableDxfObjectId(rb);
            if (m_content)
                (void)m_content->setTableStyleId(m_tableStyleId);
            break;
        case 343:
            if (auto *reference = KtDbBlockReference::cast(facade()))
                (void)reference->setBlockTableRecord(tableDxfObjectId(rb));
            break;
        case 91:
        // The counts go to locals and are checked after each of the two groups. That way no later
        // step, such as the cell loop, works with a count out of range.
        case 92:
            (code == 91 ? rows : columns) = rb.resval.rlong;
            countsRead = true;
            if (!checkCounts(rb.resval.rlong))
                return refuse(L"table of %d x %d cells", rows, columns);
            break;
        case 93:
        case 94:
        case 95:
        case 96:
            // The mask is stored twice: once as the table's own flags and once as the pending bits
            // that the value groups after it use up.
            m_overrideFlags[code - 93] = static_cast<std::uint32_t>(rb.resval.rlong);
            pending[code - 93] = m_overrideFlags[code - 93];
            break;
        case 141:
            heights.append(rb.resval.rreal);
            break;
        case 142:
            widths.append(rb.resval.rreal);
            break;
        case 280:
        case 281:
            // These codes belong to one key each and need no pending bit: 280 gives key 1 and 281
            // key 2. In the same way 40 and 41 give keys 4 and 5 below.
            setValue(code - 279, tableDxfRead(rb, kTableDxfBool));
            break;
        case 70:
            setValue(3, tableDxfRead(rb, kTableDxfShort));
            break;
        case 40:
        case 41:
            setValue(code - 36, tableDxfRead(rb, kTableDxfReal));
            // The legacy model has one margin for each direction while the content has one for
            // each side, so group 40 sets left and right and group 41 sets top and bottom.
            if (m_content)
                (void)m_content->setMargin(
                        -1, -1,
                        static_cast<KtDb::CellMargin>(
                                code == 40 ? KtDb::kCellMarginLeft | KtDb::kCellMarginRight
                                           : KtDb::kCellMarginTop | KtDb::kCellMarginBottom),
                        rb.resval.rreal);
            break;
        // Both type words are remembered until a group 4 arrives and takes them into its format
        // value.
        case 97:
            dataType = rb.resval.rlong;
            break;
        case 98:
            unitType = rb.resval.rlong;
            break;
        case 4:
        case 7:
        case 140:
        case 170:
        case 283: {
            int keys[6] = {};
            const int count = tableDxfPendingKeys(code, keys);
            // Key 0 means that no announced override is left for this code. The value is then
            // ignored, because nothing in the group itself says which row type it is for.
            const int key = tableDxfTakePending(pending, keys, count);
            if (!key)
                break;
            KtTableVariant value;
            if (code == 4) {
                KtFormatData format;
                format.m_dataType = dataType;
                format.m_unitType = unitType;
                format.m_format = rb.resval.rstring ? rb.resval.rstring : L"";
                (void)value.setFormatData(format);
            } else if (code == 7) {
                value = tableDxfIdValue(tableStyleFindTextStyle(db, rb.resval.rstring));
            } else {
                value = tableDxfRead(rb, code == 140   ? kTableDxfReal
                                         : code == 170 ? kTableDxfShort
                                                       : kTableDxfBool);
            }
            setValue(key, value);
            break;
        }
        case 171: {
            // The cells come once, after the counts; a further run belongs to no table.
            if (cellsRead)
                break;
            cellsRead = true;
            // The counts are multiplied in 64 bits and were limited when read, so the total also
            // fits the array's int lengths. An empty table leaves the loop with the 171 group
            // consumed.
            const long long count = static_cast<long long>(rows) * columns;
            if (count == 0)
                break;
            (void)filer->pushBackItem();
            // Read before the grid is sized, so a count the file does not back allocates
            // nothing.
            for (long long i = 0; i < count; ++i) {
                KtTableCell cell;
                // A cell that cannot be read ends the run without an error of its own. The two
                // checks after the loop report it, either through the filer's status or through
                // the missing cells.
                if (!cell.dxfIn(filer, db))
                    break;
                // Doubled as the cells come, never past twice what was read: the array's own
                // growth steps by a few hundred cells at most, copying all read so far each time.
                if (cells.length() == cells.physicalLength())
                    cells.setPhysicalLength(static_cast<int>(
                            std::min<long long>(count, std::max(8, 2 * cells.length()))));
                // If the array starts without room, a table of 20 cells gets space for 8, then 16,
                // then 20, the last step being capped by the count.
                cells.append(cell);
            }
            // The filer's own error is returned first, so that a cell's specific message, such as
            // a negative attribute count, is not replaced by the general one below.
            if (filer->filerStatus() != Tavo::eOk)
                return filer->filerStatus();
            if (cells.length() < count)
                return refuse(L"table of %d x %d cells ends early", rows, columns);
            break;
        }
        default:
            break;
        }
    }
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // Past this check an empty cell array means that rows or columns is zero, which the later
    // check on heights and widths builds on.
    if (static_cast<long long>(rows) * columns > 0 && cells.length() == 0)
        return refuse(L"table of %d x %d cells holds none", rows, columns);
    // A count given again after the cells no longer matches them: the grid is filled from the
    // cells read, so it must hold exactly as many.
    if (cells.length() > 0 && cells.length() != static_cast<long long>(rows) * columns)
        return refuse(L"table of %d x %d cells holds another number", rows, columns);
    // Without cells only the heights and widths back the counts (one of each is written for
    // every row and column); rows or columns past them are held nowhere in the record, and the
    // content would be grown by them for nothing.
    if (countsRead && cells.length() == 0 && (heights.length() < rows || widths.length() < columns))
        return refuse(L"table of %d x %d cells lacks its sizes", rows, columns);

    // No check follows this point, so the counts, sizes and cells replace the old ones together.
    // An error return above leaves the former grid in place.
    m_legacyRows = rows;
    m_legacyColumns = columns;
    m_legacyRowHeights = heights;
    m_legacyColumnWidths = widths;
    if (cells.length() > 0) {
        m_legacyCells.setLogicalLength(rows);
        for (int row = 0; row < rows; ++row) {
            KtArray<KtTableCell> &line = m_legacyCells[row];
            // Rows may hold cells from an earlier read, so each is emptied before being filled;
            // appending alone would lengthen it.
            line.setLogicalLength(0);
            // The cells were read already: room for the row at once, not grown cell by cell.
            line.setPhysicalLength(columns);
            // The cells lie row by row, as dxfOutFields files them. In a table of 4 columns, row
            // 1, column 2 is cell 6.
            for (int column = 0; column < columns; ++column)
                line.append(cells[row * columns + column]);
        }
    }
    // The content is grown before the sizes are applied, so that new rows and columns exist when
    // their heights and widths are set. It is not shrunk when the record has fewer.
    if (m_content) {
        // A table read again over its own content gains only what the content lacks.
        if (countsRead && rows > m_content->numRows())
            (void)m_content->appendRow(rows - m_content->numRows());
        if (countsRead && columns > m_content->numColumns())
            (void)m_content->appendColumn(columns - m_content->numColumns());
        // The loop runs over the heights actually read, not over the row count, so rows without a
        // 141 group keep the height the content gives them.
        for (int row = 0; row < heights.length(); ++row)
            (void)m_content->setRowHeight(row, heights[row]);
        for (int column = 0; column < widths.length(); ++column)
            (void)m_content->setColumnWidth(column, widths[column]);
    }
    return filer->filerStatus();
}
