// The format record of tables: its defaults, copies, lookups and comparison.

#include "KtDbCellStyle.h"

#include <gtest/gtest.h>

// Pins down the behaviour of KtDbCellStyle and its grid lines through public fields alone, with no
// database. A default record shows the starting values, and a copied or assigned record must match
// its source without sharing state with it. Lookups accept one bit code at a time and have a fixed
// answer for anything else. Comparison looks at chosen fields only, so a field that survives
// copying may still be ignored by isEqualTo.
TEST(KtDbCellStyle, ADefaultRecordAnswersForNothingAndHoldsTheDefaults)
{
    const KtDbCellStyle cell;
    EXPECT_EQ(cell.m_overrideFlags, 0);
    EXPECT_EQ(cell.m_propertyOverrideFlags, 0);
    EXPECT_EQ(cell.m_dataFlags, 0);
    EXPECT_EQ(cell.m_marginOverride, 0);
    EXPECT_EQ(cell.m_kind, 1);
    EXPECT_EQ(cell.m_contentLayout, 1);
    EXPECT_EQ(cell.m_dataType, 512);
    EXPECT_EQ(cell.m_alignment, KtDb::kTopLeft);
    EXPECT_EQ(cell.m_textHeight, 0.18);
    EXPECT_EQ(cell.m_scale, 1.0);
    EXPECT_TRUE(cell.m_contentColor.isByBlock());
    EXPECT_TRUE(cell.m_backgroundColor.isNone());
    EXPECT_FALSE(cell.m_backgroundFill);
    for (int i = 0; i < KtDbCellStyle::kGridLineCount; ++i) {
        SCOPED_TRACE(i);
        const KtDbTableGridLine &line = cell.m_gridLines[i];
        // The type is the bit at the line's own index: index 0 has type 1, index 5 has type 32.
        EXPECT_EQ(line.m_type, 1 << i);
        EXPECT_EQ(line.m_lineWeight, KtDb::kLnWtByBlock);
        EXPECT_EQ(line.m_visibility, KtDb::kVisible);
        EXPECT_EQ(line.m_lineStyle, KtDb::kGridLineStyleSingle);
        EXPECT_EQ(line.m_doubleLineSpacing, 0.045);
        EXPECT_TRUE(line.m_color.isByBlock());
        EXPECT_EQ(line.m_hasData, 0);
    }
    for (double margin : cell.m_margins)
        EXPECT_EQ(margin, 0.06);
}

TEST(KtDbCellStyle, ACopyKeepsEveryFieldAndStandsOnItsOwn)
{
    KtDbCellStyle source;
    source.m_name = L"Numbers";
    source.m_id = 104;
    source.m_cellClass = 2;
    source.m_overrideFlags = KtDb::kCellPropAlignment;
    source.m_propertyOverrideFlags = KtDb::kCellPropTextHeight;
    source.m_dataFlags = 1;
    source.m_marginOverride = 1;
    source.m_margins[3] = 0.5;
    source.m_format = L"%lu2";
    source.m_gridLines[4].m_hasData = 1;
    source.m_gridLines[4].m_lineWeight = KtDb::kLnWt050;
    (void)source.m_contentColor.setColorIndex(3);

    KtDbCellStyle copy(source);
    EXPECT_EQ(copy.m_name.compare(L"Numbers"), 0);
    EXPECT_EQ(copy.m_id, 104);
    EXPECT_EQ(copy.m_cellClass, 2);
    EXPECT_EQ(copy.m_overrideFlags, KtDb::kCellPropAlignment);
    EXPECT_EQ(copy.m_propertyOverrideFlags, KtDb::kCellPropTextHeight);
    EXPECT_EQ(copy.m_dataFlags, 1);
    EXPECT_EQ(copy.m_marginOverride, 1);
    EXPECT_EQ(copy.m_margins[3], 0.5);
    EXPECT_EQ(copy.m_format.compare(L"%lu2"), 0);
    EXPECT_EQ(copy.m_gridLines[4].m_hasData, 1);
    EXPECT_EQ(copy.m_gridLines[4].m_lineWeight, KtDb::kLnWt050);
    EXPECT_EQ(copy.m_contentColor.colorIndex(), 3);

    // Changes to the copy must not reach the source. The name and both colours are tried because
    // shared storage in any of them would show here.
    copy.m_name = L"Other";
    (void)copy.m_contentColor.setColorIndex(5);
    (void)copy.m_gridLines[4].m_color.setColorIndex(1);
    EXPECT_EQ(source.m_name.compare(L"Numbers"), 0);
    EXPECT_EQ(source.m_contentColor.colorIndex(), 3);
    EXPECT_TRUE(source.m_gridLines[4].m_color.isByBlock());

    KtDbCellStyle assigned;
    assigned = source;
    EXPECT_EQ(assigned.m_name.compare(L"Numbers"), 0);
    EXPECT_EQ(assigned.m_margins[3], 0.5);
}

TEST(KtDbCellStyle, GridLinesAndMarginBitsAreFoundBySingleCodesOnly)
{
    KtDbCellStyle cell;
    EXPECT_EQ(cell.getGridLine(KtDb::kVertRight), &cell.m_gridLines[5]);
    EXPECT_EQ(cell.getGridLine(KtDb::kHorzTop), &cell.m_gridLines[0]);
    // 0 has no bit, 3 has two, 64 is one past the last line's 32, and the last mask names all
    // lines at once.
    for (int mask : {0, 3, 64, int(KtDb::kAllGridLineTypes)}) {
        SCOPED_TRACE(mask);
        EXPECT_EQ(cell.getGridLine(mask), nullptr);
        // A failed index lookup gives 0, which is also the position of the top line, so only the
        // null from getGridLine tells the two apart.
        EXPECT_EQ(cell.getGridIndexByType(mask), 0);
    }
    EXPECT_EQ(cell.getGridIndexByType(KtDb::kVertInside), 4);

    // Flags do not follow the order of the margin bits (1 gives 0x800 but 2 gives 0x400), so no
    // single shift can replace this mapping. Combined or empty codes give 0.
    const struct
    {
        int margin;
        int flag;
    } margins[] = {{1, 0x800},    {2, 0x400},    {4, 0x2000}, {8, 0x1000},
                   {16, 0x20000}, {32, 0x40000}, {3, 0},      {0, 0}};

    for (const auto &m : margins) {
        SCOPED_TRACE(m.margin);
        EXPECT_EQ(KtDbCellStyle::getMarginFlag(m.margin), m.flag);
    }
}

TEST(KtDbCellStyle, EqualityComparesTheLookNotTheIdentity)
{
    KtDbCellStyle a;
    a.m_id = 7;
    KtDbCellStyle b = a;
    b.m_name = L"Other";
    b.m_margins[0] = 1.0;
    b.m_cellClass = 1;
    b.m_gridLines[0].m_lineWeight = KtDb::kLnWt100;
    // Small enough to count as equal, while the text height below differs by 1e-8 and does not.
    b.m_rotation = 1e-11;
    EXPECT_TRUE(a.isEqualTo(b));

    b.m_textHeight = 0.18000001;
    EXPECT_FALSE(a.isEqualTo(b));
    // Starts again from a, so that the background fill is the only difference left.
    b = a;
    b.m_backgroundFill = true;
    EXPECT_FALSE(a.isEqualTo(b));

    KtDbTableGridLine line(KtDb::kHorzBottom);
    KtDbTableGridLine other = line;
    // Override flags and the data mark say what a line overrides, not how it looks, so they do not
    // affect equality; visibility does.
    other.m_overrideFlags = KtDb::kGridPropAll;
    other.m_hasData = 1;
    EXPECT_TRUE(line.isEqualTo(other));
    other.m_visibility = KtDb::kInvisible;
    EXPECT_FALSE(line.isEqualTo(other));
}
