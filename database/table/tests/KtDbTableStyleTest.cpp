// The table style: its standard cell styles, the cell style list, the row-type and by-name
// operations and its place in the table-style dictionary.

#include "KtDbTableStyle.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbObjectReactor.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "PvEntityTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins the names in list order with commas, so one string comparison checks both which cell
// styles exist and how they are ordered. The count that getCellStyles returns is checked against
// the array length here, so each caller gets that check as well.
std::wstring tableStyleTestNames(const KtDbTableStyle &style)
{
    KtArray<KtString> names;
    const int count = style.getCellStyles(names);
    std::wstring joined;
    for (int i = 0; i < names.length(); ++i)
        joined += (i ? L"," : L"") + std::wstring(names[i].kwszPtr());
    EXPECT_EQ(count, names.length());
    return joined;
}

// Fixture for the cases that need a real database. The other cases build a KtDbTableStyle on the
// stack after calling pvEntityStartRuntime.
class KtDbTableStyleDbTest : public PvEntityDatabaseTest
{
protected:
    KtDbTableStyleDbTest() : PvEntityDatabaseTest(true) {}

    // Adds a text style record and answers its id, which table->add fills in. Once added, the
    // record belongs to the table, so it is closed and not deleted. A fixedHeight of 0.0 leaves
    // the text style without a fixed height, so a cell style using it keeps its own stored one.
    KtDbObjectId addTextStyle(const wchar_t *name, double fixedHeight)
    {
        KtDbSymbolTable *table = nullptr;
        EXPECT_EQ(db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbTextStyleTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        EXPECT_EQ(record->setTextSize(fixedHeight), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    }
};

} // namespace

TEST(KtDbTableStyle, ANewStyleHoldsTheThreeStandardCellStylesAndTheTableOne)
{
    pvEntityStartRuntime();
    KtDbTableStyle style;
    EXPECT_EQ(style.numCellStyles(), 3);
    // The list is not in id order: _DATA has id 3 but comes first, ahead of _TITLE with 1 and
    // _HEADER with 2.
    EXPECT_EQ(tableStyleTestNames(style), L"_DATA,_TITLE,_HEADER");
    EXPECT_EQ(style.cellStyleId(L"_DATA"), 3);
    EXPECT_EQ(style.cellStyleId(L"_TITLE"), 1);
    EXPECT_EQ(style.cellStyleId(L"_HEADER"), 2);
    EXPECT_EQ(style.cellStyleId(L"Table"), 0);
    // The table cell style has id 4 but is no member of the list.
    EXPECT_TRUE(style.cellStyleName(4).isEmpty());
    // The empty name and "Table" both select the table cell style, so they answer the same class.
    EXPECT_EQ(style.cellClass(L"Table"), 2);
    EXPECT_EQ(style.cellClass(L""), 2);
    EXPECT_EQ(style.cellClass(L"_TITLE"), 1);
    EXPECT_EQ(style.alignment(KtDbTableStyle::kDataRow), KtDb::kTopCenter);
    EXPECT_EQ(style.alignment(KtDbTableStyle::kTitleRow), KtDb::kTopLeft);
    EXPECT_DOUBLE_EQ(style.textHeight(KtDbTableStyle::kTitleRow), 0.25);
    EXPECT_DOUBLE_EQ(style.textHeight(KtDbTableStyle::kHeaderRow), 0.18);
    EXPECT_TRUE(style.isMergeAllEnabled(L"_TITLE"));
    EXPECT_FALSE(style.isMergeAllEnabled(L"_DATA"));
    // Both variables start at values other than the expected 4 and 0, so the checks pass only if
    // getDataType writes both.
    int dataType = 0;
    int unitType = -1;
    ASSERT_EQ(style.getDataType(dataType, unitType, KtDbTableStyle::kHeaderRow), Tavo::eOk);
    EXPECT_EQ(dataType, 4);
    EXPECT_EQ(unitType, 0);
    EXPECT_EQ(style.flowDirection(), KtDb::kTtoB);
    EXPECT_EQ(style.bitFlags(), 0u);
    EXPECT_DOUBLE_EQ(style.margin(KtDb::kCellMarginTop, L"Table"), 0.06);
}

TEST(KtDbTableStyle, CreatedCellStylesTakeTheFirstFreeNameAndTheNextId)
{
    pvEntityStartRuntime();
    KtDbTableStyle style;
    // The plain name is tried first and the suffixes start at (2), so there is never a "Cell Style
    // (1)" here.
    EXPECT_STREQ(style.createCellStyle(), L"Cell Style");
    EXPECT_STREQ(style.createCellStyle(), L"Cell Style (2)");
    EXPECT_STREQ(style.createCellStyle(), L"Cell Style (3)");
    // Created cell styles are numbered from 101, well clear of the ids 1 to 4 that the standard
    // ones and the table one use.
    EXPECT_EQ(style.cellStyleId(L"Cell Style"), 101);
    EXPECT_EQ(style.cellStyleId(L"Cell Style (2)"), 102);
    EXPECT_EQ(style.cellStyleId(L"Cell Style (3)"), 103);
    EXPECT_EQ(style.cellClass(L"Cell Style"), 2);

    // Deleting frees the name but not the id. With 101 to 103 handed out and 102 deleted, the next
    // style takes the free name "Cell Style (2)" but gets id 104, and it goes to the end of the
    // list instead of the old slot.
    ASSERT_EQ(style.deleteCellStyle(L"Cell Style (2)"), Tavo::eOk);
    EXPECT_STREQ(style.createCellStyle(), L"Cell Style (2)");
    EXPECT_EQ(style.cellStyleId(L"Cell Style (2)"), 104);
    EXPECT_EQ(tableStyleTestNames(style),
              L"_DATA,_TITLE,_HEADER,Cell Style,Cell Style (3),Cell Style (2)");
    EXPECT_EQ(style.cellStyleName(103).compare(L"Cell Style (3)"), 0);

    // A name already in the list is refused and uses up no id: the next created style, "Copy",
    // gets 105, directly after 104.
    EXPECT_EQ(style.createCellStyle(L"Cell Style"), Tavo::eInvalidInput);
    // The second argument names the cell style to copy from. Merge-all is on in _TITLE and off in
    // _DATA, so the flag in "Copy" shows where its values came from.
    EXPECT_EQ(style.createCellStyle(L"Copy", L"_TITLE"), Tavo::eOk);
    EXPECT_EQ(style.cellStyleId(L"Copy"), 105);
    EXPECT_TRUE(style.isMergeAllEnabled(L"Copy"));
    // An unknown source still answers eOk but creates nothing. The id 0 that follows means "not
    // found", yet it is also the answer for "Table", so 0 alone does not tell the two apart.
    EXPECT_EQ(style.createCellStyle(L"Nothing", L"missing"), Tavo::eOk);
    EXPECT_EQ(style.cellStyleId(L"Nothing"), 0);

    KtString unique;
    // A taken name gets the first suffix, as in _DATA to "_DATA (2)", and a free one comes back
    // unchanged. Neither call adds a cell style.
    ASSERT_EQ(style.getUniqueCellStyleName(L"_DATA", unique), Tavo::eOk);
    EXPECT_EQ(unique.compare(L"_DATA (2)"), 0);
    ASSERT_EQ(style.getUniqueCellStyleName(L"Free", unique), Tavo::eOk);
    EXPECT_EQ(unique.compare(L"Free"), 0);
}

TEST(KtDbTableStyle, ACreatedNameStaysReadableWhileItsCellStyleExists)
{
    // Callers keep the name a created cell style answers; the list moves its records as it
    // grows and as earlier cell styles leave.
    pvEntityStartRuntime();
    KtDbTableStyle style;
    // "Early" stands before the watched style in the list, so deleting it later shifts the records
    // behind it.
    ASSERT_EQ(style.createCellStyle(L"Early"), Tavo::eOk);
    // The raw pointer is kept on purpose and not copied into a string, because its lifetime is
    // what is being tested.
    const wchar_t *first = style.createCellStyle();
    // These twelve take the names "Cell Style (2)" to "Cell Style (13)", which is why the next one
    // below is (14).
    for (int i = 0; i < 12; ++i)
        (void)style.createCellStyle();
    ASSERT_EQ(style.deleteCellStyle(L"Early"), Tavo::eOk);
    EXPECT_STREQ(first, L"Cell Style");
    const wchar_t *last = style.createCellStyle();
    EXPECT_STREQ(last, L"Cell Style (14)");
    // A second round of growth puts the later pointer through the same moves as the first one.
    for (int i = 0; i < 12; ++i)
        (void)style.createCellStyle();
    EXPECT_STREQ(last, L"Cell Style (14)");
    EXPECT_STREQ(first, L"Cell Style");
}

TEST(KtDbTableStyle, StandardCellStylesCannotBeRenamedOrDeleted)
{
    pvEntityStartRuntime();
    KtDbTableStyle style;
    // A style that may be renamed and deleted, so the refusals below can be told from a general
    // failure of these calls.
    ASSERT_EQ(style.createCellStyle(L"Mine"), Tavo::eOk);
    EXPECT_EQ(style.renameCellStyle(L"_DATA", L"Data"), Tavo::eInvalidInput);
    EXPECT_EQ(style.deleteCellStyle(L"_TITLE"), Tavo::eInvalidInput);
    EXPECT_EQ(style.deleteCellStyle(L"missing"), Tavo::eInvalidInput);
    EXPECT_EQ(style.renameCellStyle(L"missing", L"Other"), Tavo::eInvalidInput);
    // Here the source may be renamed, but the new name is already taken by a standard cell style.
    EXPECT_EQ(style.renameCellStyle(L"Mine", L"_HEADER"), Tavo::eInvalidInput);
    // A rename changes the name only. The id stays 101, so whatever refers to the style by id
    // still finds it.
    EXPECT_EQ(style.renameCellStyle(L"Mine", L"Yours"), Tavo::eOk);
    EXPECT_EQ(style.cellStyleId(L"Yours"), 101);
    EXPECT_EQ(style.deleteCellStyle(L"Yours"), Tavo::eOk);
    EXPECT_EQ(tableStyleTestNames(style), L"_DATA,_TITLE,_HEADER");
}

TEST(KtDbTableStyle, CopyingACellStyleKeepsTheTargetsIdentity)
{
    pvEntityStartRuntime();
    KtDbTableStyle style;
    ASSERT_EQ(style.createCellStyle(L"Target"), Tavo::eOk);
    // The height 2.0 differs from the header's initial 0.18, so a copied value can be told from a
    // default.
    ASSERT_EQ(style.setTextHeight(2.0, L"_HEADER"), Tavo::eOk);
    // The target exists, so it is overwritten in place: it takes the height and keeps its name and
    // its id 101. Its class answers 1 afterwards, whereas a style fresh from createCellStyle()
    // answers 2.
    EXPECT_EQ(style.copyCellStyle(L"_HEADER", L"Target"), Tavo::eOk);
    EXPECT_DOUBLE_EQ(style.textHeight(L"Target"), 2.0);
    EXPECT_EQ(style.cellStyleId(L"Target"), 101);
    EXPECT_EQ(style.cellClass(L"Target"), 1);
    // Copying to a name that is not in the list creates the cell style, which takes the next id,
    // 102.
    EXPECT_EQ(style.copyCellStyle(L"_HEADER", L"New"), Tavo::eOk);
    EXPECT_EQ(style.cellStyleId(L"New"), 102);
    EXPECT_EQ(style.copyCellStyle(L"missing", L"Other"), Tavo::eInvalidInput);

    KtDbTableStyle other;
    // The source cell style now comes from another table style. The standard _DATA can be a target
    // too, and it keeps id 3 while its height becomes 2.0.
    EXPECT_EQ(other.copyCellStyle(&style, L"New", L"_DATA"), Tavo::eOk);
    EXPECT_DOUBLE_EQ(other.textHeight(L"_DATA"), 2.0);
    EXPECT_EQ(other.cellStyleId(L"_DATA"), 3);
    // A missing source cell style is an error when copying within one style, but this form answers
    // eOk. Only the null source style is refused.
    EXPECT_EQ(other.copyCellStyle(&style, L"missing", L"_DATA"), Tavo::eOk);
    EXPECT_EQ(other.copyCellStyle(nullptr, L"New", L"_DATA"), Tavo::eInvalidInput);
}

TEST(KtDbTableStyle, StyleLevelSettersRefuseValuesOutOfRange)
{
    pvEntityStartRuntime();
    KtDbTableStyle style;
    // The direction is moved off its initial kTtoB first, so that the refused value 2 below can be
    // seen to leave the stored one alone.
    EXPECT_EQ(style.setFlowDirection(KtDb::kBtoT), Tavo::eOk);
    EXPECT_EQ(style.flowDirection(), KtDb::kBtoT);
    EXPECT_EQ(style.setFlowDirection(static_cast<KtDb::FlowDirection>(2)), Tavo::eInvalidInput);
    EXPECT_EQ(style.flowDirection(), KtDb::kBtoT);
    EXPECT_EQ(style.setFlowDirection(KtDb::kTtoB), Tavo::eOk);
    EXPECT_EQ(style.flowDirection(), KtDb::kTtoB);

    // 255 characters is the longest description. The two strings use different letters, so reading
    // back the d's shows that the refused call stored nothing.
    EXPECT_EQ(style.setDescription(std::wstring(255, L'd').c_str()), Tavo::eOk);
    EXPECT_EQ(style.setDescription(std::wstring(256, L'e').c_str()), Tavo::eInvalidInput);
    EXPECT_EQ(std::wstring(style.description()), std::wstring(255, L'd'));
    // 15 has the four lowest bits set and is the highest value accepted. 16 is refused and leaves
    // 15 in place.
    EXPECT_EQ(style.setBitFlags(15), Tavo::eOk);
    EXPECT_EQ(style.setBitFlags(16), Tavo::eInvalidInput);
    EXPECT_EQ(style.bitFlags(), 15u);

    // The legacy margins are the table cell style's left and top margins.
    ASSERT_EQ(style.setHorzCellMargin(0.3), Tavo::eOk);
    EXPECT_DOUBLE_EQ(style.margin(KtDb::kCellMarginLeft, L"Table"), 0.3);
    EXPECT_DOUBLE_EQ(style.margin(KtDb::kCellMarginTop, L"Table"), 0.06);
    ASSERT_EQ(style.setVertCellMargin(0.4), Tavo::eOk);
    EXPECT_DOUBLE_EQ(style.margin(KtDb::kCellMarginTop, L""), 0.4);
    // The right margin still has its initial 0.06, because setHorzCellMargin(0.3) wrote the left
    // one alone.
    EXPECT_DOUBLE_EQ(style.margin(KtDb::kCellMarginRight, L""), 0.06);
    EXPECT_DOUBLE_EQ(style.horzCellMargin(), 0.3);

    // The empty name counts as valid, while a bar, comma, less-than sign, backslash or asterisk
    // makes a name invalid. The literal L"a\\b" holds a single backslash.
    const struct
    {
        const wchar_t *name;
        bool valid;
    } names[] = {{L"Plain name", true}, {L"", true},      {L"a|b", false}, {L"a,b", false},
                 {L"a<b", false},       {L"a\\b", false}, {L"a*b", false}};

    for (const auto &n : names) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(n.name)));
        EXPECT_EQ(KtDbTableStyle::isValidName(n.name), n.valid);
    }
    // A name may have at most 254 characters, one fewer than the description allows.
    EXPECT_TRUE(KtDbTableStyle::isValidName(std::wstring(254, L'n').c_str()));
    EXPECT_FALSE(KtDbTableStyle::isValidName(std::wstring(255, L'n').c_str()));
}

TEST(KtDbTableStyle, RowSettersTakeARowMaskAndSkipNothingElse)
{
    pvEntityStartRuntime();
    KtDbTableStyle style;
    // The row form refuses a height of zero, but the by-name form further down stores it. The two
    // overloads do not share their range check.
    EXPECT_EQ(style.setTextHeight(0.0, KtDbTableStyle::kDataRow), Tavo::eInvalidInput);
    // The row bits are 1, 2 and 4, so 8 names no row.
    EXPECT_EQ(style.setTextHeight(1.0, 8), Tavo::eInvalidInput);
    EXPECT_EQ(style.setTextHeight(0.0, L"_DATA"), Tavo::eOk);
    EXPECT_DOUBLE_EQ(style.textHeight(L"_DATA"), 0.0);
    // An empty mask is accepted and changes nothing: the header keeps 0.18 and not 0.5.
    EXPECT_EQ(style.setTextHeight(0.5, 0), Tavo::eOk);
    EXPECT_DOUBLE_EQ(style.textHeight(KtDbTableStyle::kHeaderRow), 0.18);
    // 6 is 2 + 4, the title and header bits. The data row is left out and keeps the 0.0 stored by
    // name above.
    EXPECT_EQ(style.setTextHeight(0.5, 6), Tavo::eOk);
    EXPECT_DOUBLE_EQ(style.textHeight(KtDbTableStyle::kTitleRow), 0.5);
    EXPECT_DOUBLE_EQ(style.textHeight(KtDbTableStyle::kHeaderRow), 0.5);
    EXPECT_DOUBLE_EQ(style.textHeight(KtDbTableStyle::kDataRow), 0.0);
    EXPECT_EQ(style.setAlignment(static_cast<KtDb::CellAlignment>(10), 1), Tavo::eInvalidInput);
    EXPECT_EQ(style.setTextStyle(KtDbObjectId(), 1), Tavo::eInvalidInput);

    // Visibility goes to the first row of the mask only.
    EXPECT_EQ(style.setGridVisibility(KtDb::kInvisible, KtDb::kHorzTop, 6), Tavo::eOk);
    EXPECT_EQ(style.gridVisibility(KtDb::kHorzTop, KtDbTableStyle::kTitleRow), KtDb::kInvisible);
    EXPECT_EQ(style.gridVisibility(KtDb::kHorzTop, KtDbTableStyle::kHeaderRow), KtDb::kVisible);
    EXPECT_EQ(style.gridVisibility(KtDb::kHorzBottom, KtDbTableStyle::kTitleRow), KtDb::kVisible);
    // An empty mask is an error here, unlike in setTextHeight, since there is no first row to
    // write to.
    EXPECT_EQ(style.setGridVisibility(KtDb::kInvisible, KtDb::kHorzTop, 0), Tavo::eInvalidInput);
    EXPECT_EQ(style.setGridLineWeight(KtDb::kLnWt050, 64, 1), Tavo::eInvalidInput);
    // Row mask 7 covers all three rows, but the line mask holds vertical lines only, so the
    // horizontal inside line still has its initial weight.
    EXPECT_EQ(style.setGridLineWeight(KtDb::kLnWt050, KtDb::kVertGridLineTypes, 7), Tavo::eOk);
    EXPECT_EQ(style.gridLineWeight(KtDb::kVertInside, KtDbTableStyle::kHeaderRow), KtDb::kLnWt050);
    EXPECT_EQ(style.gridLineWeight(KtDb::kHorzInside, KtDbTableStyle::kHeaderRow),
              KtDb::kLnWtByBlock);
    // 3 is not a single grid line type, so a fallback weight is answered. The row form answers
    // kLnWtByLwDefault, while the by-name form answers kLnWtByLayer for the same value.
    EXPECT_EQ(style.gridLineWeight(3, KtDbTableStyle::kHeaderRow), KtDb::kLnWtByLwDefault);

    EXPECT_EQ(style.setBackgroundColorNone(true, 7), Tavo::eOk);
    // The setter takes the combined mask 7, and the result is read back one row bit at a time.
    for (int row : {1, 2, 4}) {
        EXPECT_TRUE(style.isBackgroundColorNone(row));
        EXPECT_TRUE(style.backgroundColor(row).isNone());
    }
    KtCmColor none;
    (void)none.setColorMethod(KtCmEntityColor::kNone);
    // Setting a background colour turns the row's "no background" state off, even though this
    // colour's own method is kNone. So isBackgroundColorNone cannot be worked out from the colour
    // alone. The title row was not in the mask and keeps its state.
    EXPECT_EQ(style.setBackgroundColor(none, KtDbTableStyle::kDataRow), Tavo::eOk);
    EXPECT_FALSE(style.isBackgroundColorNone(KtDbTableStyle::kDataRow));
    EXPECT_TRUE(style.isBackgroundColorNone(KtDbTableStyle::kTitleRow));

    // What a row type or a name that finds nothing answers.
    EXPECT_TRUE(style.color(8).isByLayer());
    EXPECT_TRUE(style.color(L"missing").isNone());
    // The row form answers a null pointer, which a caller must check before reading, while the
    // by-name form answers an empty string.
    EXPECT_EQ(style.format(8), nullptr);
    EXPECT_TRUE(style.format(L"missing").isEmpty());
    int dataType = 0;
    int unitType = 0;
    EXPECT_EQ(style.getDataType(dataType, unitType, 8), Tavo::eInvalidInput);
    EXPECT_EQ(style.setDataType(1, 0, L"missing"), Tavo::eInvalidInput);
    // With no row argument the setter reaches the title row too, as the read-back shows. The
    // format set below reaches the header row in the same way.
    EXPECT_EQ(style.setDataType(2, 1), Tavo::eOk);
    ASSERT_EQ(style.getDataType(dataType, unitType, KtDbTableStyle::kTitleRow), Tavo::eOk);
    EXPECT_EQ(dataType, 2);
    EXPECT_EQ(unitType, 1);
    EXPECT_EQ(style.setFormat(L"%lu2"), Tavo::eOk);
    EXPECT_STREQ(style.format(), L"%lu2");
    EXPECT_STREQ(style.format(KtDbTableStyle::kHeaderRow), L"%lu2");
}

TEST(KtDbTableStyle, CellStyleOperationsByNameSelectTheTableStyleByEmptyNameOrTable)
{
    pvEntityStartRuntime();
    KtDbTableStyle style;
    // The setter takes several margins joined with |, and the margins outside the mask keep their
    // 0.06.
    EXPECT_EQ(style.setMargin(KtDb::kCellMarginLeft | KtDb::kCellMarginRight, 0.7, L"_HEADER"),
              Tavo::eOk);
    EXPECT_DOUBLE_EQ(style.margin(KtDb::kCellMarginRight, L"_HEADER"), 0.7);
    EXPECT_DOUBLE_EQ(style.margin(KtDb::kCellMarginTop, L"_HEADER"), 0.06);
    // The getter wants exactly one margin. For the combined value 3 it answers 0.0, which a caller
    // cannot tell from a real zero margin.
    EXPECT_DOUBLE_EQ(style.margin(static_cast<KtDb::CellMargin>(3), L"_HEADER"), 0.0);
    EXPECT_EQ(style.setMargin(KtDb::kCellMarginTop, 1.0, L"missing"), Tavo::eInvalidInput);
    // A null name is refused. It does not select the table cell style the way the empty name does.
    EXPECT_EQ(style.setMargin(KtDb::kCellMarginTop, 1.0, nullptr), Tavo::eInvalidInput);
    // Written through "Table" and read through the empty name, which shows that both reach the
    // same cell style.
    EXPECT_EQ(style.setRotation(0.5, L"Table"), Tavo::eOk);
    EXPECT_DOUBLE_EQ(style.rotation(L""), 0.5);
    EXPECT_EQ(style.enableMergeAll(true, L"_DATA"), Tavo::eOk);
    EXPECT_TRUE(style.isMergeAllEnabled(L"_DATA"));

    // The text style by name looks at the list only.
    KtDbObjectId fake;
    // The id is null. The row form refuses a null id with eInvalidInput, whereas this call answers
    // eOk.
    EXPECT_EQ(style.setTextStyle(fake, L"Table"), Tavo::eOk);
    EXPECT_TRUE(style.textStyle(L"Table").isNull());

    // A line mask of 64 makes setGridLineStyle throw, while setGridLinetype returns an error for
    // the same mask. Callers have to be ready for both ways of failing.
    EXPECT_THROW((void)style.setGridLineStyle(KtDb::kGridLineStyleDouble, 64, L"_DATA"),
                 Tavo::ErrorStatus);
    EXPECT_EQ(style.setGridLinetype(KtDbObjectId(), 64, L"_DATA"), Tavo::eInvalidInput);
    // The outer lines include the right edge but not the inside verticals, which therefore stay
    // single.
    EXPECT_EQ(
            style.setGridLineStyle(KtDb::kGridLineStyleDouble, KtDb::kOuterGridLineTypes, L"_DATA"),
            Tavo::eOk);
    EXPECT_EQ(style.gridLineStyle(KtDb::kVertRight, L"_DATA"), KtDb::kGridLineStyleDouble);
    EXPECT_EQ(style.gridLineStyle(KtDb::kVertInside, L"_DATA"), KtDb::kGridLineStyleSingle);
    EXPECT_EQ(style.gridLineWeight(3, L"_DATA"), KtDb::kLnWtByLayer);
    EXPECT_DOUBLE_EQ(style.gridDoubleLineSpacing(KtDb::kHorzTop, L"_DATA"), 0.045);
    EXPECT_DOUBLE_EQ(style.gridDoubleLineSpacing(KtDb::kHorzTop, L"missing"), 0.0);

    // m_propMask decides which fields the setter reads. The double line style is filled in but
    // left out of the mask, so it must not reach the cell style.
    KtGridProperty set;
    set.m_propMask = KtDb::kGridPropLineWeight | KtDb::kGridPropVisibility;
    set.m_lineWeight = KtDb::kLnWt030;
    set.m_visibility = KtDb::kInvisible;
    set.m_lineStyle = KtDb::kGridLineStyleDouble;
    ASSERT_EQ(style.setGridProperty(set, KtDb::kHorzInside | KtDb::kVertInside, L"_TITLE"),
              Tavo::eOk);
    KtGridProperty got;
    // For the getter the mask is input as well, naming the fields to fill. The 9.0 is a marker
    // that must be replaced by the stored 0.045.
    got.m_propMask = KtDb::kGridPropAll;
    got.m_doubleLineSpacing = 9.0;
    ASSERT_EQ(style.getGridProperty(got, KtDb::kVertInside, L"_TITLE"), Tavo::eOk);
    EXPECT_EQ(got.m_lineWeight, KtDb::kLnWt030);
    EXPECT_EQ(got.m_visibility, KtDb::kInvisible);
    EXPECT_EQ(got.m_lineStyle, KtDb::kGridLineStyleSingle); // not in the setter's mask
    EXPECT_DOUBLE_EQ(got.m_doubleLineSpacing, 0.045);
    EXPECT_EQ(style.gridLineWeight(KtDb::kHorzTop, L"_TITLE"), KtDb::kLnWtByBlock);
    // The setter accepted two line types joined with |, but the getter reads one line type per
    // call and refuses 3.
    EXPECT_EQ(style.getGridProperty(got, 3, L"_TITLE"), Tavo::eInvalidInput);
    EXPECT_EQ(style.setGridProperty(set, KtDb::kHorzTop, L"missing"), Tavo::eInvalidInput);
    EXPECT_FALSE(style.isCellStyleInUse(L"_DATA"));
}

TEST_F(KtDbTableStyleDbTest, AFixedTextStyleHeightWinsOverTheStoredOne)
{
    // The text styles differ in whether they fix a height: 2.5 does, and 0.0 leaves it open.
    const KtDbObjectId fixed = addTextStyle(L"Fixed", 2.5);
    const KtDbObjectId free = addTextStyle(L"Free", 0.0);
    KtDbTableStyle style;
    ASSERT_EQ(style.setTextStyle(fixed, KtDbTableStyle::kDataRow), Tavo::eOk);
    ASSERT_EQ(style.setTextStyle(free, KtDbTableStyle::kTitleRow), Tavo::eOk);
    // No height was set on the table style, so 2.5 can come only from the text style. The title's
    // text style fixes none, so its stored 0.25 is answered.
    EXPECT_DOUBLE_EQ(style.textHeight(KtDbTableStyle::kDataRow), 2.5);
    EXPECT_DOUBLE_EQ(style.textHeight(L"_DATA"), 2.5);
    EXPECT_DOUBLE_EQ(style.textHeight(KtDbTableStyle::kTitleRow), 0.25);
}

TEST_F(KtDbTableStyleDbTest, TheNameIsTheKeyOfTheTableStyleDictionary)
{
    // Allocated with new because the database takes the style over once it is posted; from then on
    // it is closed, not deleted. The three refused posts leave it outside the database, so the
    // same object can still be posted as "Mine".
    auto *style = new KtDbTableStyle;
    KtDbObjectId id;
    EXPECT_EQ(style->postTableStyleToDb(nullptr, L"Mine", id), Tavo::eInvalidInput);
    EXPECT_EQ(style->postTableStyleToDb(db.get(), L"bad|name", id), Tavo::eInvalidInput);
    // The dictionary of the fixture's database already has a standard style, and keys are compared
    // without regard to case.
    EXPECT_EQ(style->postTableStyleToDb(db.get(), L"STANDARD", id), Tavo::eDuplicateKey);
    ASSERT_EQ(style->postTableStyleToDb(db.get(), L"Mine", id), Tavo::eOk);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(style->postTableStyleToDb(db.get(), L"Again", id), Tavo::eAlreadyInDb);

    // getName allocates the text and the caller must free it with ktutDelBuffer, which is done
    // here through a void pointer variable. The same steps follow the second getName below.
    wchar_t *name = nullptr;
    ASSERT_EQ(style->getName(name), Tavo::eOk);
    EXPECT_STREQ(name, L"Mine");
    void *buffer = name;
    ktutDelBuffer(buffer);

    EXPECT_EQ(style->setName(L"a|b"), Tavo::eInvalidInput);
    EXPECT_EQ(style->setName(std::wstring(255, L'x').c_str()), Tavo::eInvalidInput);
    // The style's own name in another case counts as taken too, so setName cannot be used to
    // change just the case.
    EXPECT_EQ(style->setName(L"MINE"), Tavo::eInvalidInput);
    EXPECT_EQ(style->setName(L"Standard"), Tavo::eInvalidInput);
    const std::wstring longest(254, L'y');
    ASSERT_EQ(style->setName(longest.c_str()), Tavo::eOk);
    ASSERT_EQ(style->getName(name), Tavo::eOk);
    EXPECT_EQ(std::wstring(name), longest);
    buffer = name;
    ktutDelBuffer(buffer);
    (void)style->close();

    // Without a dictionary there is nowhere to keep a name. setName returns an error, but getName
    // throws, so a caller has to handle the two differently.
    KtDbTableStyle loose;
    EXPECT_EQ(loose.setName(L"Loose"), Tavo::eOwnerNotSet);
    EXPECT_THROW((void)loose.getName(name), Tavo::ErrorStatus);
}

TEST_F(KtDbTableStyleDbTest, ACellStyleOfAMetricDrawingWritesInItsLargerHeight)
{
    // The measurement is set before the cell style is created, since the height is chosen at
    // creation.
    ASSERT_EQ(db->setMeasurement(KtDb::kMetric), Tavo::eOk);
    auto *style = new KtDbTableStyle;
    KtDbObjectId id;
    ASSERT_EQ(style->postTableStyleToDb(db.get(), L"Metric", id), Tavo::eOk);
    const wchar_t *name = style->createCellStyle();
    // 4.5 is 25 times 0.18. The style without a database at the end has no drawing units to follow
    // and gets the plain 0.18.
    EXPECT_DOUBLE_EQ(style->textHeight(name), 4.5);
    (void)style->close();
    KtDbTableStyle loose;
    EXPECT_DOUBLE_EQ(loose.textHeight(loose.createCellStyle()), 0.18);
}

namespace {
// Counts the openedForModify notices, whichever object sends them.
struct TableStyleTestHearer : KtDbObjectReactor
{
    int opened = 0;

    void openedForModify(const KtDbObject *) override { ++opened; }
};
} // namespace

TEST_F(KtDbTableStyleDbTest, CopyingACellStyleWithinTheStyleOpensItForModify)
{
    auto *style = new KtDbTableStyle;
    KtDbObjectId id;
    ASSERT_EQ(style->postTableStyleToDb(db.get(), L"Watched", id), Tavo::eOk);
    (void)style->close();

    TableStyleTestHearer hearer;
    // The style was closed after posting and is opened again, so the reactor hears only what
    // happens in this write session.
    ASSERT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
    style->addReactor(&hearer);
    ASSERT_EQ(style->copyCellStyle(L"_TITLE", L"Copy"), Tavo::eOk);
    // The copy has to create "Copy" and fill it, yet the reactor hears a single notice.
    EXPECT_EQ(hearer.opened, 1);
    EXPECT_TRUE(style->isMergeAllEnabled(L"Copy"));
    // The reactor lives on the stack, so it is detached before the style closes and keeps no
    // pointer to it.
    style->removeReactor(&hearer);
    (void)style->close();
}
