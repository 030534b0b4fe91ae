// The legacy cell model of a table turned into its content after a load, and the override masks kept with it.

#include "KtDbDatabase.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableContent.h"
#include "KtDbTableGeometry.h"
#include "KtDbTableGeometryImp.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyle.h"
#include "KtDbTableStyleImp.h"
#include "KtMTextCodePage.h"
#include "KtTableVariant.h"
#include "KtValueImp.h"
#include "PvException.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Table override keys of the title row; the header row's follow at +1, the data rows' at +2.
constexpr int kLegacyModelKeyFlowDirection = 3;
constexpr int kLegacyModelKeyContentColor = 6;
constexpr int kLegacyModelKeyBackgroundNone = 9;
constexpr int kLegacyModelKeyBackgroundColor = 12;
constexpr int kLegacyModelKeyAlignment = 15;
constexpr int kLegacyModelKeyTextHeight = 21;
// The three row types take consecutive keys, so this property owns 24 for the title row, 25 for
// the header and 26 for the data rows. 26 is also the last property key that correctValueOverrides
// tests for.
constexpr int kLegacyModelKeyFormat = 24;
// The six grid line keys of the title row; the header row's follow at +6, the data rows' at +12.
constexpr int kLegacyModelKeyGridColor = 40;
constexpr int kLegacyModelKeyGridLineWeight = 70;
// The three grid bases must stay in rising order with room for 18 keys each: colours 40 to 57,
// line weights 70 to 87, visibility 100 to 117. updateFlagOverrides tells the kinds apart by
// comparing a key with these bases.
constexpr int kLegacyModelKeyGridVisibility = 100;

// Cell override keys.
constexpr int kLegacyModelCellFirstKey = 130;
constexpr int kLegacyModelCellAlignment = 130;
constexpr int kLegacyModelCellBackgroundNone = 131;
constexpr int kLegacyModelCellBackgroundColor = 132;
constexpr int kLegacyModelCellContentColor = 133;
constexpr int kLegacyModelCellTextHeight = 135;
// Each edge kind has four consecutive keys in the order top, right, bottom, left, and the kinds
// follow each other without a gap. An edge key is therefore 136 + 4 * kind + edge index: the
// visibility of the bottom edge is 136 + 8 + 2 = 146.
constexpr int kLegacyModelCellEdgeColor = 136;
constexpr int kLegacyModelCellEdgeLineWeight = 140;
constexpr int kLegacyModelCellEdgeVisibility = 144;
// Cell flag bits 0 to 17 stand for the keys 130 to 147.
constexpr int kLegacyModelCellFlagBits = 18;

// A block scale this close to zero is not written to the content, which then keeps the scale it
// has.
constexpr double kLegacyModelZeroScale = 1e-10;

const wchar_t *const kLegacyModelChecksumKey = L"ACAD_ROUNDTRIP_2008_CELL_CHECKSUM";

// Edge kinds in the order of their key quadruples.
enum LegacyModelEdgeKind : int {
    // The values are used in arithmetic, as the factor in the edge key and as the index into the
    // table bases in findEdge, so they must stay 0, 1 and 2.
    kLegacyModelColor = 0,
    kLegacyModelWeight = 1,
    kLegacyModelShow = 2
};

// Edges top, right, bottom, left: their mask bits and the content's grid lines over them.
const KtDb::CellEdgeMask kLegacyModelEdges[4] = {KtDb::kTopMask, KtDb::kRightMask,
                                                 KtDb::kBottomMask, KtDb::kLeftMask};
// Runs parallel to kLegacyModelEdges. Both keep opposite edges two places apart, which is what
// makes (i + 2) % 4 the facing edge: right (1) gives left (3), and left (3) gives right (1).
const KtDb::GridLineType kLegacyModelEdgeLines[4] = {KtDb::kHorzTop, KtDb::kVertRight,
                                                     KtDb::kHorzBottom, KtDb::kVertLeft};

// Takes one single edge bit. A combination of bits, or a value that is none of the four, yields 0,
// the same answer as for the top edge.
int legacyModelEdgeIndex(KtDb::CellEdgeMask edge)
{
    for (int i = 0; i < 4; ++i)
        if (kLegacyModelEdges[i] == edge)
            return i;
    return 0;
}

// The range test comes before the shift because shifting a 32-bit word by a negative count or by
// 32 and more is undefined in C++.
bool legacyModelIsSet(std::uint32_t word, int bit)
{
    return bit >= 0 && bit < 32 && (word & (std::uint32_t{1} << bit)) != 0;
}

// Bits outside 0 to 31 are ignored, so callers can pass a plain key difference without checking it
// first. A cell property with a key below 130 gives a negative bit and leaves the word as it was.
void legacyModelSetBit(std::uint32_t &word, int bit)
{
    if (bit >= 0 && bit < 32)
        word |= std::uint32_t{1} << bit;
}

// Accepts an integer of each stored width. For other types it returns false and leaves out
// untouched, so callers test the result before they use the number.
bool legacyModelInteger(const KtTableVariant &value, int &out)
{
    switch (value.varType()) {
    case KtVariant::kInt8:
        out = value.getInt8();
        return true;
    case KtVariant::kInt16:
        out = value.getInt16();
        return true;
    case KtVariant::kInt32:
        out = value.getInt32();
        return true;
    default:
        return false;
    }
}

// The table style, opened for read once for a whole conversion.
class LegacyModelStyle
{
public:
    // A null id, a failed open or an object of another class leaves get() returning null; the
    // conversion then goes on with built-in defaults. An object that was opened but fails the cast
    // is closed here, since the destructor closes only what m_style holds.
    explicit LegacyModelStyle(const KtDbObjectId &id)
    {
        const KtRxClass *cls = KtDbTableStyle::desc();
        KtDbObject *object = nullptr;
        if (!cls || id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead, cls) != Tavo::eOk)
            return;
        m_style = KtDbTableStyle::cast(object);
        if (!m_style)
            (void)object->close();
    }

    ~LegacyModelStyle()
    {
        if (m_style)
            (void)m_style->close();
    }

    // A copy would close the same style a second time, so the holder cannot be copied.
    LegacyModelStyle(const LegacyModelStyle &) = delete;
    LegacyModelStyle &operator=(const LegacyModelStyle &) = delete;

    const KtDbTableStyle *get() const { return m_style; }

private:
    KtDbTableStyle *m_style = nullptr;
};

// What the legacy model says of a cell: the cell's override, else the table override of its row
// type, else the table style. The table's own cell readers answer from the content, which is
// what this conversion is filling.
class LegacyModelReader
{
public:
    // Borrows both the table and the style. The style may be null, but if given it must stay open
    // as long as the reader is used; makeContent ensures this by declaring the style holder before
    // the reader.
    LegacyModelReader(KtDbTableImp &imp, const KtDbTableStyle *style) : m_imp(imp), m_style(style)
    {}

    KtDb::CellAlignment alignment(int row, int column) const
    {
        KtTableVariant value;
        int number = 0;
        // Only 1 to 9 is cast to an alignment. If the value found is outside that range or not an
        // integer, the answer comes from the style. find stops at its first hit, so a cell value
        // rejected here does not lead on to the table override.
        if (find(row, column, kLegacyModelCellAlignment, kLegacyModelKeyAlignment, value)
            && legacyModelInteger(value, number) && number >= 1 && number <= 9)
            return static_cast<KtDb::CellAlignment>(number);
        return m_style ? m_style->alignment(m_imp.rowType(row)) : KtDb::kTopLeft;
    }

    bool isBackgroundColorNone(int row, int column) const
    {
        KtTableVariant value;
        if (find(row, column, kLegacyModelCellBackgroundNone, kLegacyModelKeyBackgroundNone, value)
            && value.varType() == KtVariant::kBool)
            return value.getBool();
        // Without a style the background counts as none, so makeContent does not ask for a
        // background colour at all.
        return m_style ? m_style->isBackgroundColorNone(m_imp.rowType(row)) : true;
    }

    KtCmColor backgroundColor(int row, int column) const
    {
        KtTableVariant value;
        if (find(row, column, kLegacyModelCellBackgroundColor, kLegacyModelKeyBackgroundColor,
                 value)
            && value.varType() == KtTableVariant::kCmColor)
            return value.getCmColor();
        return m_style ? m_style->backgroundColor(m_imp.rowType(row)) : KtCmColor();
    }

    KtCmColor contentColor(int row, int column) const
    {
        KtTableVariant value;
        if (find(row, column, kLegacyModelCellContentColor, kLegacyModelKeyContentColor, value)
            && value.varType() == KtTableVariant::kCmColor)
            return value.getCmColor();
        return m_style ? m_style->color(m_imp.rowType(row)) : KtCmColor();
    }

    double textHeight(int row, int column) const
    {
        KtTableVariant value;
        if (find(row, column, kLegacyModelCellTextHeight, kLegacyModelKeyTextHeight, value)
            && value.varType() == KtVariant::kDouble)
            return value.getDouble();
        return m_style ? m_style->textHeight(m_imp.rowType(row)) : 0.0;
    }

    KtCmColor edgeColor(int row, int column, KtDb::CellEdgeMask edge) const
    {
        KtTableVariant value;
        KtDb::GridLineType lineType = KtDb::kHorzTop;
        KtDb::RowType rowType = KtDb::kDataRow;
        // lineType and rowType serve two purposes: findEdge uses them for the table override and,
        // when it finds nothing usable, they select the style's grid line. The same holds for the
        // weight and visibility readers below.
        if (findEdge(row, column, edge, kLegacyModelColor, value, lineType, rowType)
            && value.varType() == KtTableVariant::kCmColor)
            return value.getCmColor();
        return m_style ? m_style->gridColor(lineType, rowType) : KtCmColor();
    }

    KtDb::LineWeight edgeLineWeight(int row, int column, KtDb::CellEdgeMask edge) const
    {
        KtTableVariant value;
        KtDb::GridLineType lineType = KtDb::kHorzTop;
        KtDb::RowType rowType = KtDb::kDataRow;
        int number = 0;
        if (findEdge(row, column, edge, kLegacyModelWeight, value, lineType, rowType)
            && legacyModelInteger(value, number))
            return static_cast<KtDb::LineWeight>(number);
        return m_style ? m_style->gridLineWeight(lineType, rowType)
                       : static_cast<KtDb::LineWeight>(0);
    }

    // The files keep a visibility override as true for a visible line.
    KtDb::Visibility edgeVisibility(int row, int column, KtDb::CellEdgeMask edge) const
    {
        KtTableVariant value;
        KtDb::GridLineType lineType = KtDb::kHorzTop;
        KtDb::RowType rowType = KtDb::kDataRow;
        if (findEdge(row, column, edge, kLegacyModelShow, value, lineType, rowType)
            && value.varType() == KtVariant::kBool)
            return value.getBool() ? KtDb::kVisible : KtDb::kInvisible;
        return m_style ? m_style->gridVisibility(lineType, rowType) : KtDb::kVisible;
    }

private:
    // Tries the cell first and the table second. The table key is the title row's key plus the row
    // type offset, so the alignment of a header row is looked up under 15 + 1 = 16. A negative
    // offset means that the row type has no table overrides.
    bool find(int row, int column, int cellKey, int tableKey, KtTableVariant &value) const
    {
        const KtTableCell *cell = m_imp.getCell(row, column);
        if (cell && cell->getValue(cellKey, value))
            return true;
        const int offset = KtDbTableImp::rowTypeKeyOffset(m_imp.rowType(row));
        return offset >= 0 && m_imp.getValue(tableKey + offset, value);
    }

    // A shared edge keeps its override in the adjoining cell, on that cell's opposite edge.
    bool findEdge(int row, int column, KtDb::CellEdgeMask edge, int kind, KtTableVariant &value,
                  KtDb::GridLineType &lineType, KtDb::RowType &rowType) const
    {
        // Settled before any search, because the callers need the line type for the style even
        // when this method returns false.
        lineType = m_imp.getGridLineType(row, column, edge, rowType);
        const int index = legacyModelEdgeIndex(edge);
        const KtTableCell *cell = m_imp.getCell(row, column);
        if (cell) {
            // Both masks must carry the edge's bit. Only then is the override looked up in the
            // neighbour instead of in this cell.
            const bool shared = (cell->m_edgeBits & edge) && (cell->m_sharedEdgeBits & edge);
            const KtTableCell *holder = shared ? m_imp.getAdjoiningCell(row, column, edge) : cell;
            // For a shared right edge, index 1, the neighbour is asked for its left edge, index 3.
            // Its line weight is then key 136 + 4 * 1 + 3 = 143. If there is no neighbour, the
            // search moves on to the table override.
            const int holderIndex = shared ? (index + 2) % 4 : index;
            if (holder
                && holder->getValue(kLegacyModelCellEdgeColor + 4 * kind + holderIndex, value))
                return true;
        }
        static const int tableBases[3] = {kLegacyModelKeyGridColor, kLegacyModelKeyGridLineWeight,
                                          kLegacyModelKeyGridVisibility};
        const int offset = KtDbTableImp::rowTypeKeyOffset(rowType);
        const int line = KtDbTableStyleImp::gridLineIndex(lineType);
        return offset >= 0 && line >= 0
               && m_imp.getValue(tableBases[kind] + 6 * offset + line, value);
    }

    KtDbTableImp &m_imp;
    const KtDbTableStyle *m_style;
};

// The merged regions of the legacy cells: for each cell the index of the region covering it,
// -1 for none. A region reaching past the table is cut at its edge; one overlapping an earlier
// region is left out.
class LegacyModelMerges
{
public:
    // Expects rows and columns that are not negative, as the cover is sized from their product.
    // Cells are visited row by row, so of two overlapping regions the one whose top-left cell
    // comes first wins.
    LegacyModelMerges(KtDbTableImp &imp, int rows, int columns)
        : m_columns(columns), m_cover(static_cast<std::size_t>(rows) * columns, -1)
    {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const KtTableCell *cell = imp.getCell(row, column);
                // A cell already covered cannot start a region of its own, whatever merge counts
                // it carries.
                if (!cell || at(row, column) >= 0)
                    continue;
                // Counts below 1 are read as 1, and the region ends at the last row and column. In
                // a table of 4 rows and 3 columns, a cell at (2, 1) that claims 5 rows and 2
                // columns gets height min(5, 2) = 2 and width min(2, 2) = 2, the range (2, 1) to
                // (3, 2).
                const int height = std::min(std::max(cell->m_mergedRows, 1), rows - row);
                const int width = std::min(std::max(cell->m_mergedColumns, 1), columns - column);
                // A region of one cell is not a merge and gets no entry.
                if (height < 2 && width < 2)
                    continue;
                const KtCellRange range(row, column, row + height - 1, column + width - 1);
                // The first cell is free at this point, but others may not be. With (0, 1) to (1,
                // 1) already taken, a cell at (1, 0) that is two columns wide would run into (1,
                // 1) and is dropped whole, not shortened.
                if (overlaps(range))
                    continue;
                const int index = static_cast<int>(m_ranges.size());
                m_ranges.push_back(range);
                for (int r = range.m_topRow; r <= range.m_bottomRow; ++r)
                    for (int c = range.m_leftColumn; c <= range.m_rightColumn; ++c)
                        m_cover[slot(r, c)] = index;
            }
        }
    }

    // Leaves range untouched when it returns false, so callers must check the result before
    // reading it.
    bool region(int row, int column, KtCellRange &range) const
    {
        const int index = at(row, column);
        if (index < 0)
            return false;
        range = m_ranges[static_cast<std::size_t>(index)];
        return true;
    }

private:
    // Row-major position in m_cover. The row is widened first so that the product is not computed
    // in int.
    std::size_t slot(int row, int column) const
    {
        return static_cast<std::size_t>(row) * m_columns + column;
    }

    int at(int row, int column) const { return m_cover[slot(row, column)]; }

    bool overlaps(const KtCellRange &range) const
    {
        for (int r = range.m_topRow; r <= range.m_bottomRow; ++r)
            for (int c = range.m_leftColumn; c <= range.m_rightColumn; ++c)
                if (at(r, c) >= 0)
                    return true;
        return false;
    }

    int m_columns;
    // One entry per cell, holding an index into m_ranges or -1. Regions are only appended, so an
    // index once stored stays valid.
    std::vector<int> m_cover;
    std::vector<KtCellRange> m_ranges;
};

// A range of four zeros stands for no merge. A real merge cannot look like that: even one that
// starts at (0, 0) spans two cells or more, so its bottom row or right column is above 0.
bool legacyModelIsMergeRange(const KtCellRange &range)
{
    return range.m_topRow != 0 || range.m_leftColumn != 0 || range.m_bottomRow != 0
           || range.m_rightColumn != 0;
}

// One edge of a legacy cell onto one grid line of a content cell.
void legacyModelCopyEdge(KtDbTableContent *content, const LegacyModelReader &legacy, int row,
                         int column, int fromRow, int fromColumn, KtDb::CellEdgeMask edge,
                         KtDb::GridLineType lineType)
{
    (void)content->setGridColor(row, column, lineType, legacy.edgeColor(fromRow, fromColumn, edge));
    (void)content->setGridLineWeight(row, column, lineType,
                                     legacy.edgeLineWeight(fromRow, fromColumn, edge));
    (void)content->setGridVisibility(row, column, lineType,
                                     legacy.edgeVisibility(fromRow, fromColumn, edge));
}

// Any row type other than data and header gets the title style.
const wchar_t *legacyModelRowStyle(KtDb::RowType rowType)
{
    switch (rowType) {
    case KtDb::kDataRow:
        return L"_DATA";
    case KtDb::kHeaderRow:
        return L"_HEADER";
    default:
        return L"_TITLE";
    }
}

struct LegacyModelCacheHolder
{
    KtTableCellCalcCache cache;

    LegacyModelCacheHolder() = default;
    LegacyModelCacheHolder(const LegacyModelCacheHolder &) = delete;
    LegacyModelCacheHolder &operator=(const LegacyModelCacheHolder &) = delete;

    // The holder owns the entity that a block calculation may leave in the cache and deletes it at
    // the end of the scope, also when the calculation throws. Deleting a null pointer does
    // nothing.
    ~LegacyModelCacheHolder() { delete cache.m_entity; }
};

} // namespace

// ---- the legacy cell ------------------------------------------------------------------------

void KtTableCell::updateFlagOverrides()
{
    // Key 135 becomes bit 5 and key 146 becomes bit 16. The unsigned copy keeps the bit operations
    // away from the sign of the stored field.
    std::uint32_t flags = static_cast<std::uint32_t>(m_neighbourOverrides);
    for (int i = 0; i < m_properties.length(); ++i)
        legacyModelSetBit(flags, m_properties[i].key - kLegacyModelCellFirstKey);
    m_neighbourOverrides = static_cast<std::int32_t>(flags);
}

// Looks only at the cell's own property list. An override held by the neighbour of a shared edge
// does not count here.
bool KtTableCell::isOverrided(int key) const
{
    for (int i = 0; i < m_properties.length(); ++i)
        if (m_properties[i].key == key)
            return true;
    return false;
}

// Combines two sources: the flag bits for shared edges, then the keys of the cell's own
// properties. The array is emptied first, and the two parts are joined without removing repeated
// keys.
void KtTableCell::getOverrides(KtArray<int> &keys) const
{
    keys.setLogicalLength(0);
    const auto flags = static_cast<std::uint32_t>(m_neighbourOverrides);
    for (int i = 0; i < 4; ++i) {
        const int edge = kLegacyModelEdges[i];
        if (!(m_edgeBits & edge) || !(m_sharedEdgeBits & edge))
            continue;
        // Bits 6 to 9 stand for the edge colours, 10 to 13 for the line weights and 14 to 17 for
        // the visibilities, each group in the order top, right, bottom, left.
        if (legacyModelIsSet(flags, 6 + i))
            keys.append(kLegacyModelCellEdgeColor + i);
        if (legacyModelIsSet(flags, 10 + i))
            keys.append(kLegacyModelCellEdgeLineWeight + i);
        if (legacyModelIsSet(flags, 14 + i))
            keys.append(kLegacyModelCellEdgeVisibility + i);
    }
    for (int i = 0; i < m_properties.length(); ++i)
        keys.append(m_properties[i].key);
}

// Answers for the lowest set bit only. A mask of 0x28 has bits 3 and 5 set and gives 130 + 3 =
// 133. The result is 0 when none of the 18 known bits is set.
std::uint32_t getCellOverrideByMask(std::uint32_t mask)
{
    for (int bit = 0; bit < kLegacyModelCellFlagBits; ++bit)
        if (mask & (std::uint32_t{1} << bit))
            return static_cast<std::uint32_t>(kLegacyModelCellFirstKey + bit);
    return 0;
}

// ---- override bookkeeping -------------------------------------------------------------------

void KtDbTableImp::correctValueOverrides()
{
    // Per row type: its six grid keys of each kind and its seven property keys.
    auto rowTypeKey = [](int key, int offset) {
        // With offset 1, the header row, the colour keys tested are 46 to 51, the line weights 76
        // to 81 and the visibilities 106 to 111.
        for (int base : {kLegacyModelKeyGridColor, kLegacyModelKeyGridLineWeight,
                         kLegacyModelKeyGridVisibility})
            if (key >= base + 6 * offset && key < base + 6 * offset + 6)
                return true;
        // Property keys run in threes from 6 to 26, so the remainder gives the row type: key 16
        // gives (16 - 6) % 3 = 1, the header row. The flow direction key lies below this range and
        // is not removed.
        return key >= kLegacyModelKeyContentColor && key <= kLegacyModelKeyFormat + 2
               && (key - kLegacyModelKeyContentColor) % 3 == offset;
    };
    const bool title = isTitleSuppressed();
    const bool header = isHeaderSuppressed();
    // Data overrides are dropped only for a table of exactly two rows in which neither is a data
    // row.
    const bool noData =
            m_legacyRows == 2 && rowType(0) != KtDb::kDataRow && rowType(1) != KtDb::kDataRow;
    if (!title && !header && !noData)
        return;
    // Runs backwards because removeAt shifts the later entries down; going forwards would skip the
    // entry after each removal.
    for (int i = m_tableOverrides.length() - 1; i >= 0; --i) {
        const int key = m_tableOverrides[i].key;
        if ((title && rowTypeKey(key, 0)) || (header && rowTypeKey(key, 1))
            || (noData && rowTypeKey(key, 2)))
            m_tableOverrides.removeAt(i);
    }
}

void KtDbTableImp::adjustCellFlags()
{
    for (int row = 0; row < m_legacyCells.length(); ++row) {
        for (int column = 0; column < m_legacyCells[row].length(); ++column) {
            KtTableCell &cell = m_legacyCells[row][column];
            // Starts from zero, so old bits disappear, including those for the cell's own
            // overrides. KtTableCell::updateFlagOverrides has to add these again afterwards.
            std::uint32_t flags = 0;
            for (int i = 0; i < 4; ++i) {
                const KtDb::CellEdgeMask edge = kLegacyModelEdges[i];
                if (!(cell.m_edgeBits & edge) || !(cell.m_sharedEdgeBits & edge))
                    continue;
                const KtTableCell *neighbour = getAdjoiningCell(row, column, edge);
                if (!neighbour)
                    continue;
                // The neighbour keeps the shared line under its own facing edge, while the bit is
                // set for this cell's edge. For a bottom edge, i = 2, the neighbour's top colour
                // key 136 sets bit 6 + 2 = 8 here.
                const int opposite = (i + 2) % 4;
                if (neighbour->isOverrided(kLegacyModelCellEdgeColor + opposite))
                    legacyModelSetBit(flags, 6 + i);
                if (neighbour->isOverrided(kLegacyModelCellEdgeLineWeight + opposite))
                    legacyModelSetBit(flags, 10 + i);
                if (neighbour->isOverrided(kLegacyModelCellEdgeVisibility + opposite))
                    legacyModelSetBit(flags, 14 + i);
            }
            cell.m_neighbourOverrides = static_cast<std::int32_t>(flags);
        }
    }
}

void KtDbTableImp::updateFlagOverrides()
{
    // The masks are rebuilt completely from the override list, so a removed override cannot leave
    // a bit behind.
    for (std::uint32_t &mask : m_overrideFlags)
        mask = 0;
    // Has to come before the loop; otherwise the overrides of suppressed rows would still be
    // turned into bits.
    correctValueOverrides();
    for (int i = 0; i < m_tableOverrides.length(); ++i) {
        const int key = m_tableOverrides[i].key;
        // The order of the tests matters, since they run from the highest base down. Key 78 fails
        // the first and passes the second, setting bit 78 - 70 = 8 in word 2. Keys below 40 go to
        // word 0 at key - 1, so key 15 sets bit 14, and the rest are grid colours in word 1.
        if (key >= kLegacyModelKeyGridVisibility)
            legacyModelSetBit(m_overrideFlags[3], key - kLegacyModelKeyGridVisibility);
        else if (key >= kLegacyModelKeyGridLineWeight)
            legacyModelSetBit(m_overrideFlags[2], key - kLegacyModelKeyGridLineWeight);
        else if (key < kLegacyModelKeyGridColor)
            legacyModelSetBit(m_overrideFlags[0], key - 1);
        else
            legacyModelSetBit(m_overrideFlags[1], key - kLegacyModelKeyGridColor);
    }
    // This must precede the loop below. It assigns each cell's flags afresh, and the loop adds the
    // cell's own bits; in the opposite order those would be lost.
    adjustCellFlags();
    for (int row = 0; row < m_legacyRows; ++row)
        for (int column = 0; column < m_legacyColumns; ++column)
            if (KtTableCell *cell = getCell(row, column))
                cell->updateFlagOverrides();
}

// ---- text of older files ----------------------------------------------------------------------

void KtDbTableImp::correctTextCoding()
{
    KtDbDatabase *db = database();
    for (int row = 0; row < m_legacyCells.length(); ++row) {
        for (int column = 0; column < m_legacyCells[row].length(); ++column) {
            KtTableCell &cell = m_legacyCells[row][column];
            // A text cell with an object id is passed over: makeContent treats that id as a field
            // and does not store the cell's text.
            if (cell.m_cellType != KtDb::kTextCell || !cell.m_objectId.isNull())
                continue;
            const KtValueImp *value = KtSystemInternals::getConstKtValueImpObj(&cell.m_value);
            if (!value)
                continue;
            // The text as it was read: only text that holds its 8-bit form alone is decoded,
            // through the drawing's code page; text already in memory stays.
            KtString text = value->formattedText();
            try {
                // The leading :: is needed, because inside this class the bare name would find
                // this method and not the free function. The value is written back only when that
                // function returns true.
                if (::correctTextCoding(text, db, textStyle(row, column)))
                    (void)cell.m_value.set(text);
            } catch (const PvErrorStatus &) {
                // This cell keeps the text it had.
            }
        }
    }
}

// ---- the content from the legacy model --------------------------------------------------------

double KtDbTableImp::cellChecksum(const wchar_t *text)
{
    double sum = 0.0;
    if (!text)
        return sum;
    for (std::size_t k = 0; text[k] != 0; ++k)
        sum += static_cast<double>(k + 1)
               * static_cast<double>(static_cast<std::uint32_t>(text[k]));
    return sum;
}

void KtDbTableImp::makeContent(KtDbTable *table, KtDbTableContent *content)
{
    // A null content selects the table's own; if that is missing too, nothing is done.
    if (!content)
        content = m_content;
    if (!content)
        return;
    const KtDbObjectId styleId = tableStyleIdLazy();
    (void)content->setTableStyleId(styleId);
    // Stays open until the method returns, because the reader below asks it for values in every
    // row.
    const LegacyModelStyle style(styleId);

    // The flow direction of the legacy model: its override, else the style's.
    KtTableVariant flow;
    int flowValue = 0;
    // An override that is not an integer or not one of the two directions is treated as absent.
    // Without a style as well, the content keeps its own direction.
    if (getValue(kLegacyModelKeyFlowDirection, flow) && legacyModelInteger(flow, flowValue)
        && (flowValue == KtDb::kTtoB || flowValue == KtDb::kBtoT))
        (void)content->setFlowDirection(static_cast<KtDb::FlowDirection>(flowValue));
    else if (style.get())
        (void)content->setFlowDirection(style.get()->flowDirection());

    // Limited to the rows that have stored cells, though the content is still sized to
    // m_legacyRows. If either count is 0, the style, flow direction and margins are written and
    // the method returns before touching any row or cell.
    const int rows = std::min<int>(m_legacyRows, m_legacyCells.length());
    const int columns = m_legacyColumns;
    if (rows > 0 && columns > 0
        && (content->numRows() != m_legacyRows || content->numColumns() != m_legacyColumns))
        (void)content->setSize(m_legacyRows, m_legacyColumns);

    const double vertical = vertCellMargin();
    const double horizontal = horzCellMargin();
    (void)content->setMargin(-1, -1, KtDb::kCellMarginTop, vertical);
    (void)content->setMargin(-1, -1, KtDb::kCellMarginBottom, vertical);
    (void)content->setMargin(-1, -1, KtDb::kCellMarginLeft, horizontal);
    (void)content->setMargin(-1, -1, KtDb::kCellMarginRight, horizontal);

    // The geometry object is the file's: a save makes it for the round-trip record
    // (decomposeForSave). Made here, a load would add one under a new handle each time, which
    // no file links back to the table.
    if (rows <= 0 || columns <= 0 || content->numRows() < rows || content->numColumns() < columns)
        return;

    // The list of heights may be shorter than the table; rows beyond it keep the height the
    // content gave them. The same applies to the column widths below.
    for (int row = 0; row < std::min(rows, m_legacyRowHeights.length()); ++row)
        (void)content->setRowHeight(row, m_legacyRowHeights[row]);
    for (int column = 0; column < std::min(columns, m_legacyColumnWidths.length()); ++column) {
        try {
            (void)content->setColumnWidth(column, m_legacyColumnWidths[column]);
        } catch (const PvErrorStatus &) {
            // the column is there: the content was sized above
        }
    }

    const LegacyModelReader legacy(*this, style.get());
    // All regions are worked out before the walk, so that a covered cell and its top-left cell get
    // the same range, already cut to the table.
    const LegacyModelMerges merges(*this, rows, columns);
    for (int row = 0; row < rows; ++row) {
        try {
            (void)content->setCellStyle(row, -1, legacyModelRowStyle(rowType(row)));
        } catch (const PvErrorStatus &) {
            // Without a table style the rows keep no style name.
        }
        for (int column = 0; column < columns; ++column) {
            const KtTableCell *cell = getCell(row, column);
            if (!cell)
                continue;
            KtCellRange region;
            const bool inRegion = merges.region(row, column, region);
            // Both conditions are needed: a cell that is locked but outside a region, or covered
            // but not locked, is converted like an ordinary cell. The region's top-left cell
            // always takes the full path, as it carries the content and the merge.
            if (cell->m_valueLock && inRegion
                && (region.m_topRow != row || region.m_leftColumn != column)) {
                // A covered cell takes only the outline of its region.
                const int top = region.m_topRow;
                if (row == top)
                    legacyModelCopyEdge(content, legacy, row, column, top, region.m_leftColumn,
                                        KtDb::kTopMask, KtDb::kHorzTop);
                if (row == region.m_bottomRow)
                    legacyModelCopyEdge(content, legacy, row, column, top, region.m_leftColumn,
                                        KtDb::kBottomMask, KtDb::kHorzBottom);
                if (column == region.m_leftColumn)
                    legacyModelCopyEdge(content, legacy, row, column, top, column, KtDb::kLeftMask,
                                        KtDb::kVertLeft);
                if (column == region.m_rightColumn)
                    legacyModelCopyEdge(content, legacy, row, column, top, column, KtDb::kRightMask,
                                        KtDb::kVertRight);
                // Ends the work for a covered cell: it gets no content, checksum or merge from
                // here.
                continue;
            }

            // Creates a content only where there is none, so converting into a content that is
            // already filled does not add a second one to the cell.
            if (content->numContents(row, column) == 0)
                (void)content->createContent(row, column, -1);
            // Remains 0 for cells that are not text and is stored for them all the same.
            double checksum = 0.0;
            if (cell->m_cellType == KtDb::kBlockCell) {
                (void)content->setBlockTableRecordId(row, column, cell->m_objectId);
                const bool autoFit = cell->m_blockOption != 0;
                (void)content->setAutoScale(row, column, autoFit);
                // With auto fit the stored block scale is not used; the scale comes from fitting
                // the block to the column width and row height. A size missing from the legacy
                // lists counts as 0.
                if (autoFit) {
                    LegacyModelCacheHolder holder;
                    const double width = column < m_legacyColumnWidths.length()
                                                 ? m_legacyColumnWidths[column]
                                                 : 0.0;
                    const double height =
                            row < m_legacyRowHeights.length() ? m_legacyRowHeights[row] : 0.0;
                    calcBlockCell(table, row, column, width, height, holder.cache, -1);
                    (void)content->setScale(row, column, holder.cache.m_scale);
                } else if (std::fabs(cell->m_blockScale) > kLegacyModelZeroScale) {
                    (void)content->setScale(row, column, cell->m_blockScale);
                }
                (void)content->setRotation(row, column, cell->m_blockRotation);
                for (int i = 0; i < cell->m_attributes.length(); ++i)
                    (void)content->setBlockAttributeValue(row, column,
                                                          cell->m_attributes[i].attDefId,
                                                          cell->m_attributes[i].text.kwszPtr());
            } else if (cell->m_cellType == KtDb::kTextCell) {
                // Formatted once and used twice, as the cell's text and as the input of the
                // checksum. For a field cell only the field id is stored, yet the checksum still
                // covers this text.
                const KtString text(cell->m_value.format());
                if (!cell->m_objectId.isNull())
                    (void)content->setFieldId(row, column, cell->m_objectId, KtDb::kCellOptionNone);
                else
                    (void)content->setText(row, column, text.kwszPtr());
                (void)content->setRotation(row, column, cell->m_blockRotation);
                (void)content->setTextStyle(row, column, textStyle(row, column));
                (void)content->setTextHeight(row, column, legacy.textHeight(row, column));
                checksum = cellChecksum(text.kwszPtr());
            }

            (void)content->setAlignment(row, column, legacy.alignment(row, column));
            // With no background, the content's background colour is left as it is.
            if (!legacy.isBackgroundColorNone(row, column))
                (void)content->setBackgroundColor(row, column, legacy.backgroundColor(row, column));
            (void)content->setContentColor(row, column, legacy.contentColor(row, column));
            const KtValue checksumValue(checksum);
            (void)content->setCustomData(row, column, kLegacyModelChecksumKey, &checksumValue);
            for (int i = 0; i < 4; ++i)
                legacyModelCopyEdge(content, legacy, row, column, row, column, kLegacyModelEdges[i],
                                    kLegacyModelEdgeLines[i]);

            // Only the top-left cell performs the merge. A cell whose region was left out for
            // overlapping another fails this test, even though its merge counts are 2 or more.
            if ((cell->m_mergedRows >= 2 || cell->m_mergedColumns >= 2) && inRegion
                && region.m_topRow == row && region.m_leftColumn == column) {
                const KtCellRange existing = content->getMergeRange(row, column);
                const bool merged = legacyModelIsMergeRange(existing);
                // An identical merge is kept, while a different one is undone before the new range
                // is merged. This is the last step of the loop body, so a step added after it
                // would be skipped by this continue.
                if (merged && existing == region)
                    continue;
                if (merged)
                    (void)content->unmerge(existing);
                (void)content->merge(region);
            }
        }
    }
}

// ---- the table geometry object ----------------------------------------------------------------

void KtDbTableImp::makeTableGeometryData(KtDbTable *)
{
    // An id already present means the object exists, so repeated calls create just one.
    if (!m_filingIds[1].isNull())
        return;
    KtDbDatabase *db = database();
    if (!db)
        return;
    auto *geometry = new KtDbTableGeometry;
    auto *grid = static_cast<KtDbTableGeometryImp *>(KtDbSystemInternals::getImpObject(geometry));
    // Negative counts are raised to 0 before the grid is sized.
    if (grid)
        (void)grid->setGridSize(std::max(0, m_legacyRows), std::max(0, m_legacyColumns));
    KtDbObjectId id;
    // Until the database accepts the object, this method owns it and must delete it on failure.
    // Once it is added it belongs to the database and is only closed.
    if (db->addKtDbObject(id, geometry) != Tavo::eOk) {
        delete geometry;
        return;
    }
    // Recorded only after the add succeeded, so a failed attempt leaves the id null and a later
    // call can try again.
    m_filingIds[1] = id;
    (void)geometry->close();
}
