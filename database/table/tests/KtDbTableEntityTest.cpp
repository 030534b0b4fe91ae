// The table entity: what a new table holds, the row types its rows take and the properties of
// whole row types.

#include "KtDbDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbTable.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyle.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

namespace {

class KtDbTableEntityTest : public PvEntityDatabaseTest
{
protected:
    KtDbTableEntityTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        (void)KtDbTable::rxInit();
    }

    // A table style in the database, suppressing the title and header rows as asked.
    KtDbObjectId addStyle(const wchar_t *name, bool title, bool header)
    {
        auto *style = new KtDbTableStyle;
        KtDbObjectId id;
        EXPECT_EQ(style->postTableStyleToDb(db.get(), name, id), Tavo::eOk);
        EXPECT_EQ(style->suppressTitleRow(title), Tavo::eOk);
        EXPECT_EQ(style->suppressHeaderRow(header), Tavo::eOk);
        (void)style->close();
        return id;
    }
};

} // namespace

TEST_F(KtDbTableEntityTest, ANewTableRunsAlongTheXAxisUnbrokenAndUnselected)
{
    KtDbTable table;
    EXPECT_TRUE(table.direction().isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_FALSE(table.isBreakEnabled());
    EXPECT_FALSE(table.hasSubSelection());
    int bounds[4] = {0, 0, 0, 0};
    EXPECT_EQ(table.getSubSelection(bounds[0], bounds[1], bounds[2], bounds[3]),
              Tavo::eSubSelectionSetEmpty);
    for (int bound : bounds)
        EXPECT_EQ(bound, -1);
    EXPECT_EQ(table.numRows(), 0);
    EXPECT_EQ(table.numColumns(), 0);

    const KtDbTableImp *imp = KtDbTableImp::of(&table);
    EXPECT_EQ(imp->legacyRowCount(), 0);
    EXPECT_EQ(imp->legacyColumnCount(), 0);
    KtTableCell cell;
    EXPECT_TRUE(imp->getCell(0, 0, cell));
    EXPECT_EQ(cell.m_cellType, KtDb::kTextCell);
    EXPECT_FALSE(imp->getCell(0, 1, cell));
    EXPECT_FALSE(imp->getCell(1, 0, cell));

    // Built from linked table data, the table is the same empty table.
    KtDbTable copied(nullptr, KtDb::kTableCopyNone);
    EXPECT_TRUE(copied.direction().isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_TRUE(KtDbTableImp::of(&copied)->getCell(0, 0, cell));
}

TEST_F(KtDbTableEntityTest, TheDirectionIsKeptNormalised)
{
    KtDbTable table;
    ASSERT_EQ(table.setDirection(KtGeVector3d(0.0, 3.0, 0.0)), Tavo::eOk);
    EXPECT_TRUE(table.direction().isEqualTo(KtGeVector3d::kYAxis));
}

TEST_F(KtDbTableEntityTest, AnAdjoiningCellOutsideTheGridIsNone)
{
    KtDbTable table;
    KtDbTableImp *imp = KtDbTableImp::of(&table);
    EXPECT_EQ(imp->getAdjoiningCell(0, 0, KtDb::kTopMask), nullptr);
    EXPECT_EQ(imp->getAdjoiningCell(0, 0, KtDb::kLeftMask), nullptr);
    EXPECT_EQ(imp->getAdjoiningCell(0, 0, KtDb::kRightMask), nullptr);
    EXPECT_EQ(imp->getAdjoiningCell(0, 0, KtDb::kBottomMask), nullptr);
    EXPECT_EQ(imp->getAdjoiningCell(0, 0, static_cast<KtDb::CellEdgeMask>(0)), imp->getCell(0, 0));
}

TEST_F(KtDbTableEntityTest, TheFirstTwoRowsTakeTheirTypesFromTheSuppressedRows)
{
    struct Case
    {
        bool title, header;
        KtDb::RowType row0, row1;
    };

    const Case cases[] = {
            {false, false, KtDb::kTitleRow, KtDb::kHeaderRow},
            {true, false, KtDb::kHeaderRow, KtDb::kDataRow},
            {false, true, KtDb::kTitleRow, KtDb::kDataRow},
            {true, true, KtDb::kDataRow, KtDb::kDataRow},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        KtDbTable table;
        const std::wstring name = L"Style" + std::to_wstring(n++);
        (void)table.setTableStyle(addStyle(name.c_str(), c.title, c.header));
        EXPECT_EQ(table.isTitleSuppressed(), c.title);
        EXPECT_EQ(table.isHeaderSuppressed(), c.header);
        EXPECT_EQ(table.rowType(0), c.row0);
        EXPECT_EQ(table.rowType(1), c.row1);
        EXPECT_EQ(table.rowType(2), KtDb::kDataRow);
    }
}

TEST_F(KtDbTableEntityTest, AnInvalidStyleIsRefusedAndFormatsOfRowTypesAreNotSet)
{
    KtDbTable table;
    EXPECT_EQ(table.setTableStyle(KtDbObjectId()), Tavo::eInvalidInput);
    EXPECT_EQ(table.setFormat(L"%lu2", KtDb::kDataRow), Tavo::eNotImplementedYet);
    EXPECT_EQ(table.setFormat(L"%lu2"), Tavo::eNotImplementedYet);
    KtArray<int> keys;
    keys.append(9);
    EXPECT_TRUE(table.tableStyleOverrides(keys));
    EXPECT_EQ(keys.length(), 0);
}

namespace {

// A table of the given row styles (one column) on a style of the database.
class KtDbTableRowsTest : public KtDbTableEntityTest
{
protected:
    void build(KtDbTable &table, std::initializer_list<const wchar_t *> rowStyles)
    {
        const std::wstring name = L"Rows" + std::to_wstring(m_styles++);
        (void)table.setTableStyle(addStyle(name.c_str(), false, false));
        KtDbTableContent *content = KtDbTableImp::of(&table)->getContentPtr();
        ASSERT_NE(content, nullptr);
        ASSERT_EQ(content->setSize(static_cast<int>(rowStyles.size()), 1), Tavo::eOk);
        int row = 0;
        for (const wchar_t *name : rowStyles)
            ASSERT_EQ(content->setCellStyle(row++, -1, name), Tavo::eOk);
    }

private:
    int m_styles = 0;
};

} // namespace

TEST_F(KtDbTableRowsTest, RowsOfATypeAreFoundByTheirCellStyles)
{
    struct Case
    {
        std::initializer_list<const wchar_t *> rows;
        int title, header, data;
    };

    const Case cases[] = {
            {{L"_TITLE", L"_HEADER", L"_DATA"}, 0, 1, 2},
            {{L"_HEADER", L"_HEADER", L"_DATA"}, -1, 0, 2},
            {{L"_DATA", L"_HEADER"}, -1, 1, 0},
            {{L"_HEADER"}, -1, 0, -1},
            {{L"_DATA", L"_DATA", L"_HEADER"}, -1, -1, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n++);
        KtDbTable table;
        build(table, c.rows);
        const KtDbTableContent *content = KtDbTableImp::of(&table)->getContentPtr();
        EXPECT_EQ(KtDbTableImp::getRowByType(content, KtDb::kTitleRow), c.title);
        EXPECT_EQ(KtDbTableImp::getRowByType(content, KtDb::kHeaderRow), c.header);
        EXPECT_EQ(KtDbTableImp::getRowByType(content, KtDb::kDataRow), c.data);
        EXPECT_EQ(KtDbTableImp::getRowByType(content, KtDb::kUnknownRow), -1);
    }
    EXPECT_EQ(KtDbTableImp::getRowByType(nullptr, KtDb::kDataRow), -1);
}

TEST_F(KtDbTableRowsTest, ARowTypeSetterWritesEveryRowOfTheTypesAndNoOther)
{
    KtDbTable table;
    build(table, {L"_TITLE", L"_DATA", L"_HEADER", L"_DATA"});
    const KtDbTableContent *content = KtDbTableImp::of(&table)->getContentPtr();
    const KtDbObjectId textStyle = db->textstyle();
    ASSERT_FALSE(textStyle.isNull());
    ASSERT_EQ(table.setTextStyle(textStyle, KtDb::kDataRow), Tavo::eOk);
    EXPECT_EQ(content->textStyle(1, -1), textStyle);
    EXPECT_EQ(content->textStyle(3, -1), textStyle);
    EXPECT_NE(content->textStyle(2, -1), textStyle);
    EXPECT_NE(content->textStyle(0, -1), textStyle);

    // Row 2 is no header: a header is row 0 or 1.
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    ASSERT_EQ(table.setBackgroundColor(red, 7), Tavo::eOk);
    for (int row : {0, 1, 3})
        EXPECT_EQ(content->backgroundColor(row, -1).colorIndex(), 1) << row;
    EXPECT_NE(content->backgroundColor(2, -1).colorIndex(), 1);

    // The cell form of the text style goes to the content, with no legacy cell there.
    ASSERT_EQ(KtDbTableImp::of(&table)->getCell(3, 0), nullptr);
    ASSERT_EQ(table.setTextStyle(3, 0, textStyle), Tavo::eOk);
    EXPECT_EQ(table.textStyle(3, 0), textStyle);
}

TEST_F(KtDbTableRowsTest, RowTypeReadersTakeTheFirstRowOfTheType)
{
    KtDbTable table;
    build(table, {L"_TITLE", L"_HEADER", L"_DATA", L"_DATA"});
    KtCmColor blue;
    ASSERT_EQ(blue.setColorIndex(5), Tavo::eOk);
    ASSERT_EQ(table.setBackgroundColor(blue, KtDb::kHeaderRow), Tavo::eOk);
    EXPECT_EQ(table.backgroundColor(KtDb::kHeaderRow).colorIndex(), 5);
    EXPECT_NE(table.backgroundColor(KtDb::kDataRow).colorIndex(), 5);
    EXPECT_FALSE(table.isBackgroundColorNone(KtDb::kHeaderRow));
    ASSERT_EQ(table.setBackgroundColorNone(true, KtDb::kHeaderRow), Tavo::eOk);
    EXPECT_TRUE(table.isBackgroundColorNone(KtDb::kHeaderRow));

    ASSERT_EQ(table.setTextHeight(0.5, KtDb::kDataRow), Tavo::eOk);
    EXPECT_DOUBLE_EQ(table.textHeight(KtDb::kDataRow), 0.5);
    EXPECT_EQ(table.setTextHeight(-0.5, KtDb::kDataRow), Tavo::eInvalidInput);
    EXPECT_DOUBLE_EQ(table.textHeight(KtDb::kDataRow), 0.5);
    EXPECT_EQ(table.rowType(1), KtDb::kHeaderRow);
    EXPECT_EQ(KtDbTableImp::of(&table)->rowTypeContent(3), KtDb::kDataRow);

    // Without a row of the type the readers answer the defaults.
    KtDbTable bare;
    EXPECT_TRUE(bare.isBackgroundColorNone(KtDb::kTitleRow));
    EXPECT_DOUBLE_EQ(bare.textHeight(KtDb::kTitleRow), 0.0);
}

TEST_F(KtDbTableEntityTest, TheDataFormatOfARowTypeComesFromItsOverrideElseTheStyle)
{
    KtDbTable table;
    const KtDbObjectId styleId = addStyle(L"Formats", false, false);
    (void)table.setTableStyle(styleId);
    KtFormatData data;
    data.m_dataType = KtValue::kDouble;
    data.m_unitType = KtValue::kDistance;
    data.m_format = L"%lu2";
    KtTableVariant value;
    value.setFormatData(data);
    KtDbTableImp::of(&table)->setValue(26, value);

    EXPECT_EQ(std::wstring(table.format(KtDb::kDataRow)), L"%lu2");
    int dataType = -1;
    int unitType = -1;
    EXPECT_EQ(table.getDataType(dataType, unitType, KtDb::kDataRow), Tavo::eOk);
    EXPECT_EQ(dataType, KtValue::kDouble);
    EXPECT_EQ(unitType, KtValue::kDistance);

    // The title row has no override: the style answers.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, styleId, KtDb::kForRead, KtDbTableStyle::desc()),
              Tavo::eOk);
    const KtDbTableStyle *style = KtDbTableStyle::cast(object);
    ASSERT_NE(style, nullptr);
    const wchar_t *styleFormat = style->format(KtDb::kTitleRow);
    const std::wstring expected = styleFormat ? styleFormat : L"";
    int styleType = -1;
    int styleUnit = -1;
    (void)style->getDataType(styleType, styleUnit, KtDb::kTitleRow);
    (void)object->close();
    const wchar_t *titleFormat = table.format(KtDb::kTitleRow);
    EXPECT_EQ(std::wstring(titleFormat ? titleFormat : L""), expected);
    EXPECT_EQ(table.getDataType(dataType, unitType, KtDb::kTitleRow), Tavo::eOk);
    EXPECT_EQ(dataType, styleType);
    EXPECT_EQ(unitType, styleUnit);
}

TEST_F(KtDbTableEntityTest, ATableOverrideOfTheSuppressionWinsUntilItAgreesWithTheStyle)
{
    KtDbTable table;
    (void)table.setTableStyle(addStyle(L"Suppressing", true, true));
    KtDbTableImp *imp = KtDbTableImp::of(&table);
    KtTableVariant no;
    no.setBool(false);
    imp->setValue(1, no);
    EXPECT_FALSE(table.isTitleSuppressed());
    EXPECT_EQ(table.rowType(0), KtDb::kTitleRow);
    ASSERT_EQ(table.suppressTitleRow(true), Tavo::eOk);
    EXPECT_TRUE(table.isTitleSuppressed());
    KtArray<int> keys;
    EXPECT_TRUE(table.tableStyleOverrides(keys));
    EXPECT_EQ(keys.length(), 0);

    ASSERT_EQ(table.suppressHeaderRow(false), Tavo::eOk);
    EXPECT_FALSE(table.isHeaderSuppressed());
    ASSERT_TRUE(table.tableStyleOverrides(keys));
    ASSERT_EQ(keys.length(), 1);
    EXPECT_EQ(keys[0], 2);
    ASSERT_EQ(table.clearTableStyleOverrides(0), Tavo::eOk);
    EXPECT_TRUE(table.isHeaderSuppressed());

    // Without a style that opens, the suppression setters change nothing.
    KtDbTable loose;
    EXPECT_NE(loose.suppressTitleRow(true), Tavo::eOk);
    EXPECT_FALSE(loose.isTitleSuppressed());
}

TEST_F(KtDbTableEntityTest, RemovingAnOverrideKeepsTheOrderOfTheOthers)
{
    KtDbTable table;
    KtDbTableImp *imp = KtDbTableImp::of(&table);
    KtTableVariant value;
    value.setInt16(5);
    for (int key : {17, 1, 24, 2})
        imp->setValue(key, value);
    value.setInt16(7);
    imp->setValue(24, value);
    imp->removeValue(1);
    KtArray<int> keys;
    ASSERT_TRUE(table.tableStyleOverrides(keys));
    ASSERT_EQ(keys.length(), 3);
    EXPECT_EQ(keys[0], 17);
    EXPECT_EQ(keys[1], 24);
    EXPECT_EQ(keys[2], 2);
    KtTableVariant read;
    ASSERT_TRUE(imp->getValue(24, read));
    EXPECT_EQ(read.getInt16(), 7);
    EXPECT_FALSE(imp->getValue(1, read));
    // The data row's alignment override wins over the style; row type 3 asks the style.
    EXPECT_EQ(table.alignment(KtDb::kDataRow), 5);
    EXPECT_EQ(table.alignment(static_cast<KtDb::RowType>(3)), KtDb::kTopLeft);
}

TEST_F(KtDbTableRowsTest, TurningTheFlowMovesTheTableByItsHeight)
{
    KtDbTable table;
    build(table, {L"_TITLE", L"_DATA"});
    KtDbTableContent *content = KtDbTableImp::of(&table)->getContentPtr();
    ASSERT_EQ(content->setRowHeight(0, 1.0), Tavo::eOk);
    ASSERT_EQ(content->setRowHeight(1, 2.0), Tavo::eOk);
    EXPECT_DOUBLE_EQ(table.height(), 3.0);
    ASSERT_EQ(table.setFlowDirection(KtDb::kBtoT), Tavo::eOk);
    EXPECT_EQ(table.flowDirection(), KtDb::kBtoT);
    EXPECT_TRUE(table.position().isEqualTo(KtGePoint3d(0.0, -3.0, 0.0)));
    ASSERT_EQ(table.setFlowDirection(KtDb::kBtoT), Tavo::eOk);
    EXPECT_TRUE(table.position().isEqualTo(KtGePoint3d(0.0, -3.0, 0.0)));
    ASSERT_EQ(table.setFlowDirection(KtDb::kTtoB), Tavo::eOk);
    EXPECT_TRUE(table.position().isEqualTo(KtGePoint3d::kOrigin));
}

namespace {

void tableEntityAppName(const KtRxClass *, wchar_t *&, int) {}

class KtDbTableWithoutImp : public KtDbTable
{
public:
    KtDbTableWithoutImp() : KtDbTable(static_cast<KtDbSystemInternals *>(nullptr)) {}
};

} // namespace

TEST_F(KtDbTableEntityTest, TheClassRegistersOnceAndAFacadeMayComeWithoutImplementation)
{
    KtRxClass *first = KtDbTable::rxInit();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(KtDbTable::rxInit(), first);
    EXPECT_EQ(KtDbTable::rxInit(tableEntityAppName), first);
    EXPECT_EQ(KtDbTable::desc(), first);
    EXPECT_STREQ(first->name(), L"AcDbTable");
    KtDbTable table;
    EXPECT_EQ(table.isA(), first);
    KtRxObject *made = makeKtDbTable();
    EXPECT_NE(KtDbTable::cast(made), nullptr);
    delete made;
    KtDbTableWithoutImp bare;
    EXPECT_EQ(KtDbSystemInternals::getImpObject(&bare), nullptr);
}

TEST_F(KtDbTableRowsTest, GridVisibilityOfRowTypesIsKeptAsOverridesAgainstTheStyle)
{
    KtDbTable table;
    build(table, {L"_TITLE", L"_HEADER", L"_DATA"});
    const KtDb::Visibility styleTop = [&] {
        KtDbTableStyle *style = nullptr;
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, table.tableStyle(), KtDb::kForRead), Tavo::eOk);
        style = KtDbTableStyle::cast(object);
        const KtDb::Visibility v = style->gridVisibility(KtDb::kHorzTop, KtDb::kDataRow);
        (void)object->close();
        return v;
    }();
    const KtDb::Visibility other = styleTop == KtDb::kVisible ? KtDb::kInvisible : KtDb::kVisible;
    ASSERT_EQ(table.setGridVisibility(other, KtDb::kHorzTop | KtDb::kVertLeft,
                                      KtDb::kDataRow | KtDb::kTitleRow),
              Tavo::eOk);
    KtArray<int> keys;
    ASSERT_TRUE(table.tableStyleOverrides(keys));
    ASSERT_EQ(keys.length(), 4);
    EXPECT_EQ(keys[0], 112);
    EXPECT_EQ(keys[1], 115);
    EXPECT_EQ(keys[2], 100);
    EXPECT_EQ(keys[3], 103);
    KtTableVariant value;
    ASSERT_TRUE(KtDbTableImp::of(&table)->getValue(112, value));
    EXPECT_EQ(value.getBool(), other == KtDb::kVisible);
    ASSERT_EQ(table.setGridVisibility(styleTop, KtDb::kHorzTop, KtDb::kDataRow), Tavo::eOk);
    ASSERT_TRUE(table.tableStyleOverrides(keys));
    EXPECT_EQ(keys.length(), 3);
    EXPECT_FALSE(KtDbTableImp::of(&table)->getValue(112, value));
}
