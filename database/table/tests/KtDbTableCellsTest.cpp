// Cell properties of single cells, cell types and the edge overrides shared by neighbouring cells.

#include "KtCmEntityColor.h"
#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// The tests set properties through the public table calls, then look straight into the legacy cell
// structure or the table content to see what was stored. The helpers read a cell's overrides by
// numeric key: 130 to 135 are cell properties and 136 and up belong to edges. An override exists
// only as a difference from the row type, so most tests first ask the row type for its value, pick
// another one, set it, and finally set the row type's value again to see the key disappear. Cells
// come from the table's implementation object and live no longer than the table held by the
// unique_ptr.
class KtDbTableCellsTest : public PvDbTableTest
{
protected:
    // The return value of getValue tells whether the cell itself holds the key; the value read is
    // dropped, so an inherited row type value does not count as present.
    static bool hasKey(const KtTableCell *cell, int key)
    {
        KtTableVariant value;
        return cell->getValue(key, value);
    }

    // Uses EXPECT_TRUE because the ASSERT macros need a function returning void. For an absent key
    // the failure is recorded with its number and the caller goes on with whatever the variant
    // then holds.
    static KtTableVariant keyValue(const KtTableCell *cell, int key)
    {
        KtTableVariant value;
        EXPECT_TRUE(cell->getValue(key, value)) << "key " << key;
        return value;
    }

    // Building a std::wstring from a null pointer is undefined, so null becomes an empty string
    // here. Null and empty therefore compare equal in the tests that use this helper.
    static std::wstring text(const wchar_t *value) { return value ? value : L""; }

    static std::wstring text(const KtString &value) { return text(value.kwszPtr()); }

    // Lowers the recompute flag before a setter runs, so that a raised flag afterwards can only
    // come from that setter.
    static void clearRecompute(KtDbTable *table)
    {
        KtDbTableImp::of(table)->setRecomputeTableBlock(false);
    }
};

} // namespace

// An alignment is stored under key 130 while it differs from the row type's, and setting the row
// type's own value erases the key instead of storing a copy.
TEST_F(KtDbTableCellsTest, AnAlignmentLikeTheRowTypesRemovesTheOverride)
{
    std::unique_ptr<KtDbTable> table(newTable(4, 3));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    const KtDb::CellAlignment rowTypeValue = imp->alignment(imp->rowType(2));
    // Picks a value that is sure to differ: bottom right normally, top left if the row type
    // already uses bottom right. With an equal value no key would be written and the checks below
    // would fail.
    const auto other = rowTypeValue == KtDb::kBottomRight ? KtDb::kTopLeft : KtDb::kBottomRight;

    clearRecompute(table.get());
    ASSERT_EQ(table->setAlignment(2, 1, other), Tavo::eOk);
    EXPECT_TRUE(imp->isRecomputeTableBlock());
    KtTableCell *cell = imp->getCell(2, 1);
    EXPECT_EQ(keyValue(cell, 130).getInt16(), other);
    ASSERT_EQ(cell->m_properties.length(), 1);

    ASSERT_EQ(table->setAlignment(2, 1, rowTypeValue), Tavo::eOk);
    EXPECT_FALSE(hasKey(cell, 130));
    EXPECT_TRUE(cell->m_properties.isEmpty());

    // A missing cell or a number that is no alignment changes nothing.
    EXPECT_EQ(table->setAlignment(4, 0, other), Tavo::eInvalidInput);
    // The rows of this table are 0 to 3, so 4 and -1 are the nearest addresses outside on either
    // side.
    EXPECT_EQ(table->setAlignment(-1, 0, other), Tavo::eInvalidInput);
    EXPECT_EQ(table->setAlignment(2, 1, static_cast<KtDb::CellAlignment>(10)), Tavo::eInvalidInput);
    EXPECT_EQ(table->setAlignment(2, 1, static_cast<KtDb::CellAlignment>(0)), Tavo::eInvalidInput);
    // The rejected calls above must not leave a key behind, not even the two that address this
    // existing cell.
    EXPECT_TRUE(cell->m_properties.isEmpty());
}

// Walks one data cell through fill, colour, height and style. Each part removes its own key again
// before the next begins, which is why the property list can be expected empty at the end of the
// style part.
TEST_F(KtDbTableCellsTest, LegacyOverridesAreKeptOnlyWhileTheyDifferFromTheRowType)
{
    std::unique_ptr<KtDbTable> table(newTable(4, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    KtTableCell *cell = imp->getCell(3, 0);
    const KtDb::RowType data = imp->rowType(3);

    // Background fill none.
    const bool none = imp->isBackgroundColorNone(data);
    // The row type's flag is negated, so the value differs whichever default the style has;
    // writing the plain flag back two lines further on drops key 131.
    ASSERT_EQ(table->setBackgroundColorNone(3, 0, !none), Tavo::eOk);
    EXPECT_EQ(keyValue(cell, 131).getBool(), !none);
    ASSERT_EQ(table->setBackgroundColorNone(3, 0, none), Tavo::eOk);
    EXPECT_FALSE(hasKey(cell, 131));

    // Background colour, with the recompute bit.
    clearRecompute(table.get());
    const KtCmColor red = colorOf(1);
    // Guards the premise of the test: if the style's background were already this colour, the
    // setter would store nothing and the later checks would mean little.
    ASSERT_FALSE(red == imp->backgroundColor(data));
    ASSERT_EQ(table->setBackgroundColor(3, 0, red), Tavo::eOk);
    EXPECT_TRUE(imp->isRecomputeTableBlock());
    EXPECT_TRUE(keyValue(cell, 132).getCmColor() == red);
    ASSERT_EQ(table->setBackgroundColor(3, 0, imp->backgroundColor(data)), Tavo::eOk);
    EXPECT_FALSE(hasKey(cell, 132));

    // Text height: equal within 1e-10 counts as the row type's.
    const double rowHeight = imp->textHeight(data);
    ASSERT_EQ(table->setTextHeight(3, 0, rowHeight + 0.5), Tavo::eOk);
    EXPECT_DOUBLE_EQ(keyValue(cell, 135).getDouble(), rowHeight + 0.5);
    // The cell still holds the override rowHeight + 0.5 here. The new value is 1e-12 away from the
    // row type's, inside the tolerance, so the old key is removed rather than overwritten with a
    // nearly equal number.
    ASSERT_EQ(table->setTextHeight(3, 0, rowHeight + 1e-12), Tavo::eOk);
    EXPECT_FALSE(hasKey(cell, 135));
    // A negative height, NaN and infinity are refused both for the whole cell and for the content
    // at index 0. A plain test for negative values would let NaN through, since every ordered
    // comparison with NaN is false.
    for (double bad : {-0.25, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(table->setTextHeight(3, 0, bad), Tavo::eInvalidInput);
        EXPECT_EQ(table->setTextHeight(3, 0, 0, bad), Tavo::eInvalidInput);
    }
    EXPECT_FALSE(hasKey(cell, 135));

    // Text style: the legacy reader answers the override, else the row type's style.
    const KtDbObjectId style = db->textstyle();
    ASSERT_FALSE(style == imp->textStyle(data));
    ASSERT_EQ(imp->setTextStyle(3, 0, style), Tavo::eOk);
    EXPECT_EQ(imp->textStyle(3, 0), style);
    ASSERT_EQ(imp->setTextStyle(3, 0, imp->textStyle(data)), Tavo::eOk);
    EXPECT_FALSE(hasKey(cell, 134));
    // With key 134 gone the reader falls back to the row type's style, so the answer is the same
    // as asking the row type directly.
    EXPECT_EQ(imp->textStyle(3, 0), imp->textStyle(data));
    EXPECT_TRUE(cell->m_properties.isEmpty());

    // Text style and height belong to text cells only.
    ASSERT_EQ(table->setCellType(3, 0, KtDb::kBlockCell), Tavo::eOk);
    EXPECT_EQ(imp->setTextStyle(3, 0, style), Tavo::eInvalidInput);
    EXPECT_EQ(table->setTextHeight(3, 0, rowHeight + 0.5), Tavo::eInvalidInput);
    // Neither the change to a block cell nor the two refused setters add a property.
    EXPECT_TRUE(cell->m_properties.isEmpty());

    // Each legacy setter has to check the row for itself, so all five are tried just below and
    // just above the valid rows 0 to 3.
    for (int row : {-1, 4}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table->setBackgroundColorNone(row, 0, true), Tavo::eInvalidInput);
        EXPECT_EQ(table->setBackgroundColor(row, 0, red), Tavo::eInvalidInput);
        EXPECT_EQ(imp->setTextStyle(row, 0, style), Tavo::eInvalidInput);
        EXPECT_EQ(table->setTextHeight(row, 0, 1.0), Tavo::eInvalidInput);
        EXPECT_EQ(table->setGridColor(row, 0, short{15}, red), Tavo::eInvalidInput);
    }
}

// Two neighbouring cells share one physical edge but only one of them stores the override. The
// other carries marks that lead a later change to the owner, so the two cells cannot disagree
// about the same line.
TEST_F(KtDbTableCellsTest, ASharedEdgeIsHeldByTheCellThatSetItFirst)
{
    std::unique_ptr<KtDbTable> table(newTable(4, 3));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    const KtCmColor red = colorOf(1);
    const KtCmColor blue = colorOf(5);
    KtDb::RowType rowType = KtDb::kUnknownRow;
    // getGridLineType returns the grid line and also writes the row type through its last
    // argument. Both are needed to look up the inherited colour, so this call has to come before
    // gridColor.
    const KtDb::GridLineType top = imp->getGridLineType(1, 1, KtDb::kTopMask, rowType);
    const KtCmColor rowTypeColor = imp->gridColor(top, rowType);
    ASSERT_FALSE(red == rowTypeColor);
    ASSERT_FALSE(blue == rowTypeColor);

    ASSERT_EQ(table->setGridColor(1, 1, short{KtDb::kTopMask}, red), Tavo::eOk);
    KtTableCell *lower = imp->getCell(1, 1);
    KtTableCell *upper = imp->getCell(0, 1);
    EXPECT_TRUE(keyValue(lower, 136).getCmColor() == red);
    // The owner has the edge in m_edgeBits with m_sharedEdgeBits empty. The neighbour has the
    // opposite edge in both, and the shared bit is what tells it apart from an owner.
    EXPECT_EQ(lower->m_edgeBits, KtDb::kTopMask);
    EXPECT_EQ(lower->m_sharedEdgeBits, 0);
    EXPECT_EQ(upper->m_edgeBits, KtDb::kBottomMask);
    EXPECT_EQ(upper->m_sharedEdgeBits, KtDb::kBottomMask);
    // The neighbour notes the key it would have used itself. For the bottom colour, key 138, that
    // is bit (138 - 2) % 32 = 8, so the expected value is 256.
    EXPECT_EQ(upper->m_neighbourOverrides, 1 << (138 - 2) % 32);
    EXPECT_TRUE(upper->m_properties.isEmpty());

    // The upper cell's bottom edge is the lower cell's top edge: the lower cell keeps it.
    KtDb::RowType upperType = KtDb::kUnknownRow;
    const KtDb::GridLineType bottom = imp->getGridLineType(0, 1, KtDb::kBottomMask, upperType);
    ASSERT_FALSE(blue == imp->gridColor(bottom, upperType));
    // The upper cell has its bottom edge marked as shared, so the blue colour lands in the lower
    // cell's key 136 and no key 138 appears in the upper cell.
    ASSERT_EQ(table->setGridColor(0, 1, short{KtDb::kBottomMask}, blue), Tavo::eOk);
    EXPECT_TRUE(keyValue(lower, 136).getCmColor() == blue);
    EXPECT_FALSE(hasKey(upper, 138));

    // Clearing through the upper cell removes the lower cell's key; the bits stay.
    ASSERT_EQ(
            table->setGridColor(0, 1, short{KtDb::kBottomMask}, imp->gridColor(bottom, upperType)),
            Tavo::eOk);
    EXPECT_FALSE(hasKey(lower, 136));
    // The shared mark survives the clearing, so the edge is still recorded as belonging to the
    // lower cell although no colour is stored at the moment.
    EXPECT_EQ(upper->m_sharedEdgeBits, KtDb::kBottomMask);

    // An edge of the cell's own is cleared in the cell, and the neighbour's mark with it.
    ASSERT_EQ(table->setGridColor(1, 1, short{KtDb::kLeftMask}, red), Tavo::eOk);
    KtTableCell *left = imp->getCell(1, 0);
    EXPECT_TRUE(hasKey(lower, 139));
    // The left edge of column 1 is the right edge of column 0, whose colour key is 137. That gives
    // bit (137 - 2) % 32 = 7, a value of 128.
    EXPECT_EQ(left->m_neighbourOverrides, 1 << (137 - 2) % 32);
    KtDb::RowType leftType = KtDb::kUnknownRow;
    const KtDb::GridLineType leftLine = imp->getGridLineType(1, 1, KtDb::kLeftMask, leftType);
    ASSERT_EQ(table->setGridColor(1, 1, short{KtDb::kLeftMask}, imp->gridColor(leftLine, leftType)),
              Tavo::eOk);
    EXPECT_FALSE(hasKey(lower, 139));
    // Clearing through the owner takes bit 7 back out of the neighbour, leaving 0. A stale bit
    // would claim an override that no cell holds any more.
    EXPECT_EQ(left->m_neighbourOverrides, 0);
}

// Colour, weight and visibility of the same edge have separate keys: the right edge uses 137 for
// colour and 141 for weight, the top edge 136 for colour and 144 for visibility.
TEST_F(KtDbTableCellsTest, EdgeWeightsAndVisibilitiesUseTheirOwnKeysForEachEdgeOfTheMask)
{
    std::unique_ptr<KtDbTable> table(newTable(4, 3));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    KtDb::RowType rowType = KtDb::kUnknownRow;
    const KtDb::GridLineType right = imp->getGridLineType(2, 1, KtDb::kRightMask, rowType);
    // The weight must differ from the row type's to be stored, so 100 is taken when the row type
    // already has 50.
    const KtDb::LineWeight weight =
            imp->gridLineWeight(right, rowType) == KtDb::kLnWt050 ? KtDb::kLnWt100 : KtDb::kLnWt050;

    // Right and left, lowest bit first; the cells of the table edge have no neighbour there.
    ASSERT_EQ(table->setGridLineWeight(2, 1, short{KtDb::kRightMask | KtDb::kLeftMask}, weight),
              Tavo::eOk);
    KtTableCell *cell = imp->getCell(2, 1);
    EXPECT_EQ(keyValue(cell, 141).getInt16(), weight);
    EXPECT_EQ(keyValue(cell, 143).getInt16(), weight);
    EXPECT_EQ(cell->m_edgeBits, KtDb::kRightMask | KtDb::kLeftMask);
    // One call with two edges marks two neighbours: column 2 shares its left edge and column 0 its
    // right edge.
    EXPECT_EQ(imp->getCell(2, 2)->m_sharedEdgeBits, KtDb::kLeftMask);
    EXPECT_EQ(imp->getCell(2, 0)->m_sharedEdgeBits, KtDb::kRightMask);

    // The stored visibility is true for a visible line.
    const KtDb::GridLineType topLine = imp->getGridLineType(3, 2, KtDb::kTopMask, rowType);
    const KtDb::Visibility shown = imp->gridVisibility(topLine, rowType);
    const auto flipped = shown == KtDb::kVisible ? KtDb::kInvisible : KtDb::kVisible;
    ASSERT_EQ(table->setGridVisibility(3, 2, short{KtDb::kTopMask}, flipped), Tavo::eOk);
    // The stored value is a bool, not the enumerator, so it is compared with the outcome of a test
    // for kVisible.
    EXPECT_EQ(keyValue(imp->getCell(3, 2), 144).getBool(), flipped == KtDb::kVisible);
    ASSERT_EQ(table->setGridVisibility(3, 2, short{KtDb::kTopMask}, shown), Tavo::eOk);
    EXPECT_FALSE(hasKey(imp->getCell(3, 2), 144));
}

// The line of an edge depends on where the row stands within its run of equal row types. A
// horizontal edge is an inside line only between two rows of the same type; a vertical edge is
// inside unless it lies on the border of the table.
TEST_F(KtDbTableCellsTest, EdgesFindTheirGridLinesFromRowTypesMergesAndTheTableEdge)
{
    // Five rows give a title in row 0, a header in row 1 and data in rows 2 to 4, so there is a
    // first, a middle and a last data row to tell apart.
    std::unique_ptr<KtDbTable> table(newTable(5, 3));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());

    struct Case
    {
        const char *name;
        int row;
        int column;
        KtDb::CellEdgeMask edge;
        KtDb::GridLineType line;
        KtDb::RowType rowType;
    };

    // The title's bottom is kHorzBottom although the header follows, because the row type changes
    // there, while the bottom of data row 2 is kHorzInside. The last entry passes a mask with two
    // bits set, which matches no single edge and is answered with kHorzTop.
    const Case shown[] = {
            {"title top", 0, 1, KtDb::kTopMask, KtDb::kHorzTop, KtDb::kTitleRow},
            {"header top", 1, 1, KtDb::kTopMask, KtDb::kHorzTop, KtDb::kHeaderRow},
            {"first data top", 2, 1, KtDb::kTopMask, KtDb::kHorzTop, KtDb::kDataRow},
            {"second data top", 3, 1, KtDb::kTopMask, KtDb::kHorzInside, KtDb::kDataRow},
            {"title bottom", 0, 1, KtDb::kBottomMask, KtDb::kHorzBottom, KtDb::kTitleRow},
            {"inner data bottom", 2, 1, KtDb::kBottomMask, KtDb::kHorzInside, KtDb::kDataRow},
            {"last row bottom", 4, 1, KtDb::kBottomMask, KtDb::kHorzBottom, KtDb::kDataRow},
            {"inner right", 2, 1, KtDb::kRightMask, KtDb::kVertInside, KtDb::kDataRow},
            {"last column right", 2, 2, KtDb::kRightMask, KtDb::kVertRight, KtDb::kDataRow},
            {"first column left", 2, 0, KtDb::kLeftMask, KtDb::kVertLeft, KtDb::kDataRow},
            {"inner left", 2, 1, KtDb::kLeftMask, KtDb::kVertInside, KtDb::kDataRow},
            {"no single edge", 2, 1, static_cast<KtDb::CellEdgeMask>(3), KtDb::kHorzTop,
             KtDb::kDataRow},
    };
    for (const Case &c : shown) {
        SCOPED_TRACE(c.name);
        KtDb::RowType rowType = KtDb::kUnknownRow;
        EXPECT_EQ(imp->getGridLineType(c.row, c.column, c.edge, rowType), c.line);
        EXPECT_EQ(rowType, c.rowType);
    }

    // A cell merged down to the last row and across to the last column.
    KtTableCell *anchor = imp->getCell(2, 0);
    // The spans are written directly into the cell. Starting at row 2 and column 0, they end at
    // row 2 + 3 - 1 = 4 and column 0 + 3 - 1 = 2, both the last of the table, so the bottom and
    // right edges become outer lines.
    anchor->m_mergedRows = 3;
    anchor->m_mergedColumns = 3;
    KtDb::RowType rowType = KtDb::kUnknownRow;
    EXPECT_EQ(imp->getGridLineType(2, 0, KtDb::kBottomMask, rowType), KtDb::kHorzBottom);
    EXPECT_EQ(imp->getGridLineType(2, 0, KtDb::kRightMask, rowType), KtDb::kVertRight);
    // Merged from the title row into the header row, the bottom counts in the header row.
    KtTableCell *title = imp->getCell(0, 0);
    // The span covers rows 0 and 1, so the bottom edge lies under row 1 and takes its row type
    // from there, not from the anchor's title row.
    title->m_mergedRows = 2;
    EXPECT_EQ(imp->getGridLineType(0, 0, KtDb::kBottomMask, rowType), KtDb::kHorzBottom);
    EXPECT_EQ(rowType, KtDb::kHeaderRow);

    // With the header suppressed, row 1 is the first data row.
    ASSERT_EQ(table->suppressHeaderRow(true), Tavo::eOk);
    EXPECT_EQ(imp->getGridLineType(1, 1, KtDb::kTopMask, rowType), KtDb::kHorzTop);
    EXPECT_EQ(rowType, KtDb::kDataRow);
    // Row 2 was the first data row before and had kHorzTop on top. With row 1 now a data row as
    // well, the same edge lies between two data rows.
    EXPECT_EQ(imp->getGridLineType(2, 1, KtDb::kTopMask, rowType), KtDb::kHorzInside);
}

// The type is derived from the number and kind of contents: no content counts as text, a single
// one decides by its kind, and two or more give the multiple type.
TEST_F(KtDbTableCellsTest, TheCellTypeFollowsTheContents)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableContent *content = KtDbTableImp::of(table.get())->getContentPtr();
    ASSERT_EQ(content->numContents(2, 0), 0);
    EXPECT_EQ(table->cellType(2, 0), KtDb::kTextCell);

    ASSERT_EQ(content->setText(2, 0, L"text"), Tavo::eOk);
    EXPECT_EQ(table->cellType(2, 0), KtDb::kTextCell);

    // Index 0 already holds the text, so the block takes its place and the cell still has one
    // content. A null id is enough, since the kind of content decides and not the block it names.
    ASSERT_EQ(content->setBlockTableRecordId(2, 0, 0, KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(table->cellType(2, 0), KtDb::kBlockCell);

    // Index 1 does not exist yet, so this adds a second content beside the block.
    ASSERT_EQ(content->setText(2, 0, 1, L"second"), Tavo::eOk);
    EXPECT_EQ(table->cellType(2, 0), KtDb::kMultipleContentCell);

    // A content of no known type.
    ASSERT_GE(content->createContent(2, 1, -1), 0);
    EXPECT_EQ(content->contentType(2, 1, 0), KtDb::kCellContentTypeUnknown);
    EXPECT_EQ(table->cellType(2, 1), KtDb::kUnknownCell);
}

// The legacy cell keeps its type, block option and object id side by side, and a change of type
// has to adjust them together.
TEST_F(KtDbTableCellsTest, SettingTheCellTypeKeepsTheLegacyCellConsistent)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    KtTableCell *cell = imp->getCell(2, 1);
    const KtDbObjectId id = db->textstyle();
    // Any id that is not null will do here; it only serves to show which type changes keep the id
    // and which reset it.
    cell->m_objectId = id;

    for (int bad : {0, 3, -1}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(table->setCellType(2, 1, static_cast<KtDb::CellType>(bad)), Tavo::eInvalidInput);
    }
    EXPECT_EQ(table->setCellType(3, 0, KtDb::kBlockCell), Tavo::eInvalidInput);

    ASSERT_EQ(table->setCellType(2, 1, KtDb::kTextCell), Tavo::eOk);
    // The cell is a text cell already, so setting the same type again must not run the clearing
    // that a change from block to text brings.
    EXPECT_EQ(cell->m_objectId, id);

    ASSERT_EQ(table->setCellType(2, 1, KtDb::kBlockCell), Tavo::eOk);
    EXPECT_EQ(cell->m_cellType, KtDb::kBlockCell);
    EXPECT_EQ(cell->m_blockOption, 1);
    EXPECT_EQ(cell->m_objectId, id);

    ASSERT_EQ(table->setCellType(2, 1, KtDb::kTextCell), Tavo::eOk);
    EXPECT_EQ(cell->m_cellType, KtDb::kTextCell);
    // Going back from block to text resets the id, which would otherwise stay in a text cell as a
    // leftover reference.
    EXPECT_TRUE(cell->m_objectId.isNull());
}

TEST_F(KtDbTableCellsTest, OverridesAreListedFromTheContentsFlagsWithoutTheBackgroundFill)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 3));
    KtDbTableContent *content = KtDbTableImp::of(table.get())->getContentPtr();
    KtArray<int> overrides;
    // A cell without overrides answers false and leaves the array as it was.
    EXPECT_FALSE(table->cellStyleOverrides(2, 1, overrides));
    EXPECT_TRUE(overrides.isEmpty());

    ASSERT_GE(content->createContent(2, 1, -1), 0);
    // The flags are combined as integers and cast back to the enumeration. Rotation is among them
    // but adds no key to the expected list, so a flag can be set without being reported.
    ASSERT_EQ(content->setOverride(2, 1, 0,
                                   static_cast<KtDb::CellProperty>(
                                           KtDb::kCellPropAlignment | KtDb::kCellPropContentColor
                                           | KtDb::kCellPropBackgroundColor
                                           | KtDb::kCellPropTextHeight | KtDb::kCellPropRotation)),
              Tavo::eOk);
    ASSERT_EQ(content->setGridColor(2, 1, KtDb::kVertRight, colorOf(3)), Tavo::eOk);
    ASSERT_EQ(content->setGridVisibility(2, 1, KtDb::kHorzTop, KtDb::kInvisible), Tavo::eOk);

    // An entry placed beforehand shows that the reader appends: the 7 must still be first in the
    // result.
    overrides.append(7);
    EXPECT_TRUE(table->cellStyleOverrides(2, 1, overrides));
    // Cell properties come first in rising key order, then the edges one after another. The
    // visibility of the top edge, 144, therefore stands before the colour of the right edge, 137.
    const int expected[] = {7, 130, 132, 133, 135, 144, 137};
    ASSERT_EQ(overrides.length(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(overrides[i], expected[i]) << i;
}

TEST_F(KtDbTableCellsTest, EdgeReadersAskTheContentForTheGridLineOfTheEdge)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 3));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    const KtCmColor green = colorOf(3);
    // The argument is a grid line here, not an edge mask, and the colour can be read back by
    // either name: the right edge of the cell and its kVertRight line are the same.
    ASSERT_EQ(table->setGridColor(2, 1, KtDb::kVertRight, green), Tavo::eOk);
    EXPECT_TRUE(table->gridColor(2, 1, KtDb::kRightMask) == green);
    EXPECT_TRUE(table->gridColor(2, 1, KtDb::kVertRight) == green);
    EXPECT_FALSE(table->gridColor(2, 1, KtDb::kLeftMask) == green);

    ASSERT_EQ(table->setGridVisibility(2, 1, KtDb::kVertLeft, KtDb::kInvisible), Tavo::eOk);
    EXPECT_EQ(table->gridVisibility(2, 1, KtDb::kLeftMask), KtDb::kInvisible);
    // Hiding the left line leaves the cell's other lines alone.
    EXPECT_EQ(table->gridVisibility(2, 1, KtDb::kTopMask), KtDb::kVisible);

    // The line weight is read from the content; an address without that grid line answers 0
    // instead of letting the content's exception out.
    EXPECT_EQ(table->gridLineWeight(2, 1, KtDb::kBottomMask),
              imp->getContentPtr()->gridLineWeight(2, 1, KtDb::kHorzBottom));
    // The table has 3 rows and 3 columns, so (9, 9) does not exist. The next check uses an
    // existing cell but a value that stands for several lines at once.
    EXPECT_EQ(table->gridLineWeight(9, 9, KtDb::kBottomMask), static_cast<KtDb::LineWeight>(0));
    EXPECT_EQ(table->gridLineWeight(2, 1, KtDb::kAllGridLineTypes),
              static_cast<KtDb::LineWeight>(0));
}

// Setters of the same property can differ: the colour set for one content leaves the recompute
// flag down, while the colour set for the whole cell raises it.
TEST_F(KtDbTableCellsTest, ContentSettersReachTheContentAndSomeMarkTheBlockForRebuilding)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    KtDbTableContent *content = imp->getContentPtr();
    ASSERT_EQ(content->setText(2, 0, L"text"), Tavo::eOk);
    const KtCmColor blue = colorOf(5);

    clearRecompute(table.get());
    ASSERT_EQ(table->setContentColor(2, 0, 0, blue), Tavo::eOk);
    EXPECT_TRUE(table->contentColor(2, 0, 0) == blue);
    // The flag has to be checked between the two colour calls, because the second one raises it
    // and would hide what the first did.
    EXPECT_FALSE(imp->isRecomputeTableBlock());
    ASSERT_EQ(table->setContentColor(2, 0, blue), Tavo::eOk);
    EXPECT_TRUE(table->contentColor(2, 0) == blue);
    EXPECT_TRUE(imp->isRecomputeTableBlock());

    clearRecompute(table.get());
    ASSERT_EQ(table->setTextHeight(2, 0, 0, 0.75), Tavo::eOk);
    EXPECT_DOUBLE_EQ(table->textHeight(2, 0, 0), 0.75);
    EXPECT_FALSE(imp->isRecomputeTableBlock());

    const KtDbObjectId style = db->textstyle();
    ASSERT_EQ(table->setTextStyle(2, 0, 0, style), Tavo::eOk);
    EXPECT_EQ(table->textStyle(2, 0, 0), style);
    // The flag was still down after the height was set, so it is the text style that raised it.
    EXPECT_TRUE(imp->isRecomputeTableBlock());

    // Start values that match no expected type, so a getter that returned eOk without writing its
    // results would be noticed.
    int dataType = -7;
    int unitType = -7;
    ASSERT_EQ(table->setDataType(2, 0, KtValue::kDouble, KtValue::kDistance), Tavo::eOk);
    ASSERT_EQ(table->getDataType(2, 0, dataType, unitType), Tavo::eOk);
    EXPECT_EQ(dataType, KtValue::kDouble);
    EXPECT_EQ(unitType, KtValue::kDistance);
    ASSERT_EQ(table->setDataType(2, 0, 0, KtValue::kLong, KtValue::kUnitless), Tavo::eOk);
    ASSERT_EQ(table->getDataType(2, 0, 0, dataType, unitType), Tavo::eOk);
    EXPECT_EQ(dataType, KtValue::kLong);
    EXPECT_EQ(unitType, KtValue::kUnitless);
    EXPECT_EQ(table->getDataType(7, 0, dataType, unitType), Tavo::eInvalidInput);

    ASSERT_EQ(table->setFormat(2, 0, L"%lu2"), Tavo::eOk);
    EXPECT_EQ(text(content->dataFormat(2, 0)), L"%lu2");

    ASSERT_EQ(content->setBackgroundColor(2, 1, blue), Tavo::eOk);
    EXPECT_TRUE(table->backgroundColor(2, 1) == blue);
    EXPECT_FALSE(table->isBackgroundColorNone(2, 1));
    KtCmColor none;
    ASSERT_EQ(none.setColorMethod(KtCmEntityColor::kNone), Tavo::eOk);
    // The fill has no flag of its own in this check: a background colour whose method is kNone is
    // what makes isBackgroundColorNone answer true.
    ASSERT_EQ(content->setBackgroundColor(2, 1, none), Tavo::eOk);
    EXPECT_TRUE(table->isBackgroundColorNone(2, 1));

    ASSERT_EQ(table->deleteCellContent(2, 0), Tavo::eOk);
    // Deleting does not leave the cell without contents; one content with empty text remains.
    EXPECT_EQ(content->numContents(2, 0), 1);
    EXPECT_TRUE(content->getText(2, 0).isEmpty());
    EXPECT_EQ(table->deleteCellContent(5, 0), Tavo::eInvalidInput);
}

// These readers have a side effect: before answering they write the row type's cell style name
// into a cell that has none. The return values are dropped because the stored name is what counts.
TEST_F(KtDbTableCellsTest, ReadingAlignmentOrHeightNamesTheMissingCellStyleOfTheRowType)
{
    // No layout: the rows carry no cell style yet.
    auto table = std::make_unique<KtDbTable>();
    table->setDatabaseDefaults(db.get());
    ASSERT_EQ(table->setTableStyle(addStyle()), Tavo::eOk);
    ASSERT_EQ(table->setNumRows(3), Tavo::eOk);
    ASSERT_EQ(table->setNumColumns(2), Tavo::eOk);
    KtDbTableContent *content = KtDbTableImp::of(table.get())->getContentPtr();
    // No style may show as a null pointer or as an empty string, and either is accepted.
    ASSERT_TRUE(content->cellStyle(0, 1) == nullptr || *content->cellStyle(0, 1) == L'\0');

    (void)table->alignment(0, 1);
    ASSERT_NE(content->cellStyle(0, 1), nullptr);
    EXPECT_EQ(text(content->cellStyle(0, 1)), L"_TITLE");
    (void)table->textHeight(1, 0);
    ASSERT_NE(content->cellStyle(1, 0), nullptr);
    EXPECT_EQ(text(content->cellStyle(1, 0)), L"_HEADER");
    (void)table->textHeight(2, 1, 0);
    ASSERT_NE(content->cellStyle(2, 1), nullptr);
    EXPECT_EQ(text(content->cellStyle(2, 1)), L"_DATA");

    // A cell that does not exist has no style to name; the reader still answers.
    (void)table->alignment(7, 7);

    // Without a table style nothing can be named.
    auto bare = std::make_unique<KtDbTable>();
    ASSERT_EQ(bare->setNumRows(2), Tavo::eOk);
    ASSERT_EQ(bare->setNumColumns(2), Tavo::eOk);
    // With no name to fill in, the reader passes on what the content itself answers.
    EXPECT_EQ(bare->alignment(1, 1),
              KtDbTableImp::of(bare.get())->getContentPtr()->alignment(1, 1));
    EXPECT_DOUBLE_EQ(bare->textHeight(1, 1),
                     KtDbTableImp::of(bare.get())->getContentPtr()->textHeight(1, 1));
}

TEST_F(KtDbTableCellsTest, TheLegacyFormatIsTheCellsOwnElseItsRowTypes)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    const std::wstring rowTypeFormat = text(imp->format(imp->rowType(2)));
    EXPECT_EQ(text(table->format(2, 0)), rowTypeFormat);
    // Row 5 lies outside the three rows, yet format still answers, with the format of the row type
    // reported for that row.
    EXPECT_EQ(text(table->format(5, 5)), text(imp->format(imp->rowType(5))));

    KtTableCell *cell = imp->getCell(2, 0);
    cell->m_value.setFormat(L"%lu2%pr3");
    const wchar_t *own = table->format(2, 0);
    EXPECT_EQ(text(own), L"%lu2%pr3");
    // The text handed out outlives a change of the cell.
    cell->m_value.setFormat(L"%lu4");
    // The same pointer is read again after the cell's format was replaced. It must still show the
    // old text, so it cannot point into the cell's current format string.
    EXPECT_EQ(text(own), L"%lu2%pr3");
}

// Option 2 of clearTableStyleOverrides works on the cells and option 1 on the table, and each must
// leave the other's overrides alone.
TEST_F(KtDbTableCellsTest, ClearingTheCellOverridesEmptiesEveryLegacyCellAndKeepsTheTables)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    KtTableVariant yes;
    yes.setBool(true);
    // Puts one override on the table itself, so there is something that clearing the cells could
    // wrongly remove.
    imp->setValue(1, yes);
    KtDb::RowType rowType = KtDb::kUnknownRow;
    const KtDb::GridLineType top = imp->getGridLineType(1, 1, KtDb::kTopMask, rowType);
    const KtCmColor red = colorOf(1);
    ASSERT_FALSE(red == imp->gridColor(top, rowType));
    ASSERT_EQ(table->setGridColor(1, 1, short{KtDb::kTopMask}, red), Tavo::eOk);
    ASSERT_EQ(table->setBackgroundColorNone(2, 0, !table->isBackgroundColorNone(KtDb::kDataRow)),
              Tavo::eOk);
    ASSERT_FALSE(imp->getCell(1, 1)->m_properties.isEmpty());
    // The cell above the coloured edge holds no key, only marks. Checking that they exist first
    // makes the zeros in the loop below meaningful.
    ASSERT_NE(imp->getCell(0, 1)->m_neighbourOverrides, 0);

    ASSERT_EQ(table->clearTableStyleOverrides(2), Tavo::eOk);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            const KtTableCell *cell = imp->getCell(row, column);
            // Properties and edge marks have to go together: marks left behind would point to
            // overrides that no longer exist.
            EXPECT_TRUE(cell->m_properties.isEmpty()) << row << "," << column;
            EXPECT_EQ(cell->m_edgeBits, 0);
            EXPECT_EQ(cell->m_sharedEdgeBits, 0);
            EXPECT_EQ(cell->m_neighbourOverrides, 0);
        }
    }
    KtArray<int> keys;
    ASSERT_TRUE(table->tableStyleOverrides(keys));
    EXPECT_EQ(keys.length(), 1);

    // Options beyond 2 clear nothing; 1 clears the table's own overrides.
    ASSERT_EQ(table->clearTableStyleOverrides(3), Tavo::eOk);
    // The array still holds the key from the previous call, yet its length stays 1, so this reader
    // replaces the contents where cellStyleOverrides appends.
    ASSERT_TRUE(table->tableStyleOverrides(keys));
    EXPECT_EQ(keys.length(), 1);
    ASSERT_EQ(table->clearTableStyleOverrides(1), Tavo::eOk);
    // With no override left the call still returns true and reports the empty result through the
    // array alone.
    ASSERT_TRUE(table->tableStyleOverrides(keys));
    EXPECT_EQ(keys.length(), 0);
}
