// Cell and content operations of linked table data: state, tooltips, custom data, data links,
// contents, data types and formats, values and text, fields, blocks with attribute values, and
// the lookups of formats, cell styles and grid lines.

#include "KtDbAttributeDefinition.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbLinkedTableData.h"
#include "KtDbLinkedTableDataImp.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableStyle.h"
#include "KtGePoint3d.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

namespace {

// Opens the implementation object to the tests, which plant states, link anchors and styles in it
// that the public calls cannot produce, and then check what the public calls make of them. The
// cast is not checked at run time, so the table must be one whose implementation derives from
// KtDbLinkedTableDataImp.
KtDbLinkedTableDataImp *ltdCellsImp(KtDbLinkedTableData &table)
{
    return static_cast<KtDbLinkedTableDataImp *>(KtDbSystemInternals::getImpObject(&table));
}

// Building a std::wstring from a null pointer is undefined, so a null text becomes an empty one. A
// test that compares with an empty string therefore accepts both.
std::wstring ltdCellsText(const KtString &text)
{
    return text.kwszPtr() ? text.kwszPtr() : L"";
}

// The type is checked before get is called, so a value of another type that could be converted to
// the same number does not count as a match.
bool ltdCellsHolds(const KtValue &value, int expected)
{
    int held = 0;
    return value.dataType() == KtValue::kLong && value.get(held) && held == expected;
}

// Holds a table of 5 rows and 4 columns that is not added to a database. Row 5 and column 4 are
// the first addresses outside it, which is why they recur in the tests of refused input.
class KtDbLinkedTableDataCellsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        (void)m_table.setSize(5, 4);
    }

    // Goes straight to the stored record, past the locks and checks of the public calls. Row and
    // column have to lie inside the table; the level addresses with -1 do not work here.
    KtDbCellData &cell(int row, int col) { return ltdCellsImp(m_table)->m_rows[row].m_cells[col]; }

    KtDbLinkedTableData m_table;
};

/// A database with one table style and one block of two non-constant attribute definitions and
/// a constant one between them.
class KtDbLinkedTableDataCellsDbTest : public KtDbLinkedTableDataCellsTest
{
protected:
    void SetUp() override
    {
        KtDbLinkedTableDataCellsTest::SetUp();
        m_db = std::make_unique<KtDbDatabase>(true, true);

        auto *style = new KtDbTableStyle;
        ASSERT_EQ(m_db->addKtDbObject(m_styleId, style), Tavo::eOk);
        const wchar_t *custom = style->createCellStyle();
        ASSERT_NE(custom, nullptr);
        // Copied into a string of the fixture because the pointer comes from the style, which is
        // closed a few lines below.
        m_customName = custom;
        // The two formats differ in one digit, pr3 for _DATA and pr1 for the new style, so a test
        // can see from the text which style answered.
        ASSERT_EQ(style->setFormat(L"%lu2%pr3", L"_DATA"), Tavo::eOk);
        ASSERT_EQ(style->setFormat(L"%lu2%pr1", custom), Tavo::eOk);
        m_dataId = style->cellStyleId(L"_DATA");
        m_customId = style->cellStyleId(custom);
        ASSERT_EQ(style->close(), Tavo::eOk);

        KtDbBlockTable *blocks = nullptr;
        ASSERT_EQ(m_db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbBlockTableRecord;
        ASSERT_EQ(record->setName(L"TAGS"), Tavo::eOk);
        ASSERT_EQ(blocks->add(m_blockId, record), Tavo::eOk);
        ASSERT_EQ(blocks->close(), Tavo::eOk);
        // The block table is closed already, but the record stays open until all three definitions
        // are appended. The middle one is constant, and the other two share the tag TAG, so the
        // tests tell them apart by id.
        for (int i = 0; i < 3; ++i) {
            auto *definition = new KtDbAttributeDefinition;
            ASSERT_EQ(definition->setTag(i == 1 ? L"FIXED" : L"TAG"), Tavo::eOk);
            if (i == 1) {
                ASSERT_EQ(definition->setConstant(true), Tavo::eOk);
            }
            ASSERT_EQ(record->appendKtDbEntity(m_defIds[i], definition), Tavo::eOk);
            ASSERT_EQ(definition->close(), Tavo::eOk);
        }
        ASSERT_EQ(record->close(), Tavo::eOk);
        ltdCellsImp(m_table)->setTableStyleId(m_styleId);
    }

    std::unique_ptr<KtDbDatabase> m_db;
    KtDbObjectId m_styleId;
    KtDbObjectId m_blockId;
    KtDbObjectId m_defIds[3];
    std::wstring m_customName;
    int m_dataId = 0;
    int m_customId = 0;
};

} // namespace

TEST_F(KtDbLinkedTableDataCellsTest, StateKeepsTheLinkedBitAndLocksTheContent)
{
    cell(1, 1).m_state = KtDb::kCellStateLinked | KtDb::kCellStateContentLocked;
    // The cell holds the linked bit and the content lock. Setting no state at all clears the lock
    // and leaves the linked bit, and setting the linked bit on cell (2, 2) does not add it: links
    // are made and undone by other calls.
    EXPECT_EQ(m_table.setCellState(1, 1, KtDb::kCellStateNone), Tavo::eOk);
    EXPECT_EQ(m_table.cellState(1, 1), KtDb::kCellStateLinked);
    EXPECT_EQ(m_table.setCellState(2, 2, KtDb::kCellStateLinked), Tavo::eOk);
    EXPECT_EQ(m_table.cellState(2, 2), KtDb::kCellStateNone);
    EXPECT_EQ(m_table.setCellState(5, 0, KtDb::kCellStateNone), Tavo::eInvalidInput);
    // A missing cell reads as state none, the same as an unlocked one, so the getter cannot be
    // used to test whether an address exists.
    EXPECT_EQ(m_table.cellState(-1, 0), KtDb::kCellStateNone);

    struct Case
    {
        int state;
        bool editable;
        Tavo::ErrorStatus set;
    };

    // The bits 0x1 and 0x2 block the content; 0x4 and 0x10 leave it open. The last column is what
    // setText has to answer, so that the query and the setter stay in step.
    const Case cases[] = {
            {0x0, true, Tavo::eOk},
            {0x1, false, Tavo::eIsWriteProtected},
            {0x2, false, Tavo::eIsWriteProtected},
            {0x4, true, Tavo::eOk},
            {0x10, true, Tavo::eOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        // A new table for each state, so that the content count starts at 0 and a count of 0
        // afterwards proves that a refused setText did not create a content.
        KtDbLinkedTableData table;
        (void)table.setSize(1, 1);
        ltdCellsImp(table)->m_rows[0].m_cells[0].m_state = c.state;
        EXPECT_EQ(table.isContentEditable(0, 0), c.editable);
        EXPECT_EQ(table.setText(0, 0, L"12"), c.set);
        EXPECT_EQ(table.numContents(0, 0), c.editable ? 1 : 0);
    }
    EXPECT_FALSE(m_table.isContentEditable(0, 4));
    EXPECT_EQ(m_table.setText(0, 4, L"x"), Tavo::eInvalidInput);

    EXPECT_EQ(m_table.setToolTip(3, 3, L"hint"), Tavo::eOk);
    EXPECT_EQ(ltdCellsText(m_table.getToolTip(3, 3)), L"hint");
    EXPECT_EQ(m_table.setToolTip(3, 4, L"hint"), Tavo::eInvalidInput);
    EXPECT_EQ(ltdCellsText(m_table.getToolTip(-1, 3)), L"");
}

TEST_F(KtDbLinkedTableDataCellsTest, CustomDataAddressesColumnsRowsAndCells)
{
    // -1 as row addresses a column, -1 as column addresses a row. The three records are separate:
    // 7, 8 and 9 are set on crossing addresses and none replaces another.
    EXPECT_EQ(m_table.setCustomData(-1, 2, 7), Tavo::eOk);
    EXPECT_EQ(m_table.setCustomData(3, -1, 8), Tavo::eOk);
    EXPECT_EQ(m_table.setCustomData(3, 2, 9), Tavo::eOk);
    EXPECT_EQ(m_table.getCustomData(-1, 2), 7);
    EXPECT_EQ(m_table.getCustomData(3, -1), 8);
    EXPECT_EQ(m_table.getCustomData(3, 2), 9);
    // The table as a whole has no custom data: reading gives 0, and the setter refuses the
    // address.
    EXPECT_EQ(m_table.getCustomData(-1, -1), 0);
    EXPECT_EQ(m_table.setCustomData(-1, -1, 1), Tavo::eInvalidInput);
    EXPECT_EQ(m_table.setCustomData(-1, 4, 1), Tavo::eInvalidInput);

    const KtValue v(42);
    KtValue w;
    EXPECT_EQ(m_table.setCustomData(-1, 2, L"k", &v), Tavo::eOk);
    EXPECT_EQ(m_table.getCustomData(-1, 2, L"k", &w), Tavo::eOk);
    EXPECT_TRUE(ltdCellsHolds(w, 42));
    // Keys differ by case, so K is not found although k is stored. The null pointer is allowed and
    // turns the call into a question whether the key exists.
    EXPECT_EQ(m_table.getCustomData(-1, 2, L"K", nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(m_table.getCustomData(-1, 1, L"k", nullptr), Tavo::eInvalidInput);

    // Replacing keeps one entry; removing lets the later ones move up.
    const KtValue second(L"two");
    (void)m_table.setCustomData(-1, 2, L"b", &second);
    (void)m_table.setCustomData(-1, 2, L"k", &second);
    // The keys were set in the order k, b, k. The second k replaced the value of the first, so
    // there are 2 entries and not 3.
    EXPECT_EQ(ltdCellsImp(m_table)->m_columns[2].m_customDataMap.length(), 2);
    EXPECT_EQ(m_table.setCustomData(-1, 2, L"k", nullptr), Tavo::eOk);
    EXPECT_EQ(m_table.getCustomData(-1, 2, L"k", &w), Tavo::eInvalidInput);
    ASSERT_EQ(ltdCellsImp(m_table)->m_columns[2].m_customDataMap.length(), 1);
    EXPECT_EQ(ltdCellsText(ltdCellsImp(m_table)->m_columns[2].m_customDataMap[0].m_key), L"b");

    EXPECT_EQ(m_table.setCustomData(2, -1, L"r", &v), Tavo::eOk);
    EXPECT_EQ(m_table.getCustomData(2, -1, L"r", nullptr), Tavo::eOk);
    EXPECT_EQ(m_table.setCustomData(2, 3, L"c", &v), Tavo::eOk);
    EXPECT_EQ(m_table.getCustomData(2, 3, L"c", nullptr), Tavo::eOk);
    // The key was stored on cell (2, 3). Its neighbour in the same row does not have it, although
    // row 2 itself holds another key.
    EXPECT_EQ(m_table.getCustomData(2, 2, L"c", nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(m_table.setCustomData(99, 0, L"k", &v), Tavo::eOk);
    EXPECT_EQ(m_table.getCustomData(99, 0, L"k", nullptr), Tavo::eInvalidInput);
}

TEST_F(KtDbLinkedTableDataCellsTest, DataLinksLiveInTheAnchorCell)
{
    // The database just supplies a valid object id. The object behind it is no data link, which
    // the calls that handle ids do not notice and the call that opens the link does.
    KtDbDatabase db(false, true);
    KtDbObjectId linkId;
    auto *placeholder = new KtDbLinkedData;
    ASSERT_EQ(db.addKtDbObject(linkId, placeholder), Tavo::eOk);
    ASSERT_EQ(placeholder->close(), Tavo::eOk);

    // The anchor, the top left cell of a link, alone holds the id and the extent, 2 rows by 3
    // columns. The other cells of the block carry just the linked state, so each question about
    // them has to find the anchor first.
    KtDbCellData &anchor = cell(1, 1);
    anchor.m_linkAnchor = 1;
    anchor.m_dataLinkId = linkId;
    anchor.m_linkRowCount = 2;
    anchor.m_linkColumnCount = 3;
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            cell(r, c).m_state = KtDb::kCellStateLinked | KtDb::kCellStateContentLocked
                                 | KtDb::kCellStateFormatLocked;

    // Row and column are passed by reference: they go in as the cell asked about, (2, 3), and come
    // out as the anchor's address, (1, 1).
    int row = 2;
    int col = 3;
    EXPECT_EQ(ltdCellsImp(m_table)->getMainLinkedCell(row, col), &anchor);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    // Computed from the anchor: 1 + 2 - 1 = 2 for the last row and 1 + 3 - 1 = 3 for the last
    // column.
    EXPECT_EQ(m_table.getDataLinkRange(2, 3), KtCellRange(1, 1, 2, 3));
    EXPECT_TRUE(m_table.isLinked(2, 3));
    EXPECT_EQ(m_table.getDataLink(2, 3), linkId);
    EXPECT_FALSE(m_table.isLinked(3, 3));
    EXPECT_TRUE(m_table.getDataLink(0, 0).isNull());
    EXPECT_EQ(m_table.getDataLinkRange(0, 0), KtCellRange(0, 0, 0, 0));

    // The id opens only as a data link.
    KtDbDataLink *opened = nullptr;
    EXPECT_EQ(m_table.getDataLink(2, 3, opened, KtDb::kForRead), Tavo::eNotThatKindOfClass);
    EXPECT_EQ(opened, nullptr);

    // Called on a cell in the middle of the block, yet the link goes for all six cells. The linked
    // bit and the content lock are cleared, while the format lock is not part of the link and
    // stays.
    EXPECT_EQ(m_table.removeDataLink(2, 2), Tavo::eOk);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(m_table.cellState(r, c), KtDb::kCellStateFormatLocked);
            EXPECT_EQ(cell(r, c).m_linkAnchor, 0);
        }
    EXPECT_TRUE(anchor.m_dataLinkId.isNull());
    EXPECT_EQ(anchor.m_linkRowCount, 0);

    // Marking an anchor alone links no cell, but the range lookup reports it, repeats kept.
    EXPECT_EQ(m_table.setDataLink(0, 0, linkId, true), Tavo::eOk);
    EXPECT_EQ(m_table.setDataLink(4, 3, linkId, false), Tavo::eOk);
    EXPECT_EQ(m_table.setDataLink(4, 4, linkId, false), Tavo::eOk);
    EXPECT_FALSE(m_table.isLinked(0, 0));
    KtArray<KtDbObjectId> ids;
    // Anchors at (0, 0) and (4, 3) hold the same id and are both reported. The call for column 4
    // lies outside the table and adds none.
    EXPECT_EQ(m_table.getDataLink(nullptr, ids), 2);
    const KtCellRange corner(0, 0, 1, 1);
    EXPECT_EQ(m_table.getDataLink(&corner, ids), 1);
    EXPECT_EQ(ids[0], linkId);
    const KtCellRange outside(0, 0, 5, 1);
    // The range ends at row 5, one past the last. The call reports nothing for it, not even the
    // anchor at (0, 0) that it covers; the range is not cut down to the table.
    EXPECT_EQ(m_table.getDataLink(&outside, ids), 0);
    EXPECT_EQ(m_table.setDataLink(corner, linkId, true), Tavo::eNotImplementedYet);
    EXPECT_EQ(m_table.updateDataLink(KtDb::kUpdateDirectionSourceToData, KtDb::kUpdateOptionNone),
              Tavo::eNotImplementedYet);

    // Counts of a damaged file reach no further than the table.
    KtDbCellData &wide = cell(3, 2);
    wide.m_linkAnchor = 3;
    wide.m_state = KtDb::kCellStateLinked;
    wide.m_linkRowCount = INT32_MAX;
    wide.m_linkColumnCount = INT32_MAX;
    cell(4, 3).m_state = KtDb::kCellStateLinked;
    EXPECT_TRUE(m_table.isLinked(4, 3));
    // 3 + 2147483647 - 1 does not fit into an int, so the end of the range stops at INT32_MAX. A
    // plain sum would overflow, and the cell would no longer lie inside its own range.
    EXPECT_EQ(m_table.getDataLinkRange(4, 3), KtCellRange(3, 2, INT32_MAX, INT32_MAX));
    // The removal has to keep to the rows 3 to 4 and columns 2 to 3 that exist; following the
    // stored counts would run past the arrays.
    EXPECT_EQ(m_table.removeDataLink(4, 3), Tavo::eOk);
    EXPECT_EQ(wide.m_linkAnchor, 0);
    EXPECT_EQ(m_table.cellState(4, 3), KtDb::kCellStateNone);

    cell(3, 0).m_state = KtDb::kCellStateLinked | 0x20;
    // Without an address the call goes through the whole table. The cell has the linked bit but no
    // anchor, and is cleared all the same; the unrelated bit 0x20 stays.
    EXPECT_EQ(m_table.removeDataLink(), Tavo::eOk);
    EXPECT_EQ(m_table.cellState(3, 0), 0x20);
}

TEST_F(KtDbLinkedTableDataCellsTest, ContentsAreCreatedOnlyOnRequest)
{
    // A cell without contents answers as if it held an empty value when asked without an index;
    // asked for index 1 it says unknown.
    EXPECT_EQ(m_table.contentType(0, 0), KtDb::kCellContentTypeValue);
    EXPECT_EQ(m_table.contentType(0, 0, 1), KtDb::kCellContentTypeUnknown);
    EXPECT_EQ(m_table.contentType(0, 9), KtDb::kCellContentTypeUnknown);
    // Both variables start with values other than the expected ones, so the check fails if the
    // call leaves them alone.
    KtValue::DataType type = KtValue::kUnknown;
    KtValue::UnitType unit = KtValue::kAngle;
    EXPECT_EQ(m_table.getDataType(0, 0, type, unit), Tavo::eOk);
    EXPECT_EQ(type, KtValue::kGeneral);
    EXPECT_EQ(unit, KtValue::kUnitless);
    KtValue value;
    EXPECT_EQ(m_table.getValue(0, 0, value), Tavo::eKeyNotFound);
    EXPECT_EQ(ltdCellsText(m_table.getText(0, 0)), L"");
    // All the reads above must have left the cell without contents; a getter that made one would
    // change the table just by being asked.
    EXPECT_EQ(m_table.numContents(0, 0), 0);

    EXPECT_EQ(m_table.setText(0, 0, L"12"), Tavo::eOk);
    EXPECT_EQ(m_table.numContents(0, 0), 1);
    EXPECT_EQ(m_table.contentType(0, 0), KtDb::kCellContentTypeValue);
    EXPECT_EQ(ltdCellsText(m_table.getText(0, 0)), L"12");

    // Inserts in front of the existing content, so the text 12 moves from index 0 to index 1.
    EXPECT_EQ(m_table.createContent(0, 0, 0), 0);
    // Index 7 lies past the end, so the content is appended and the result is its real place, 2.
    // Callers have to go on with the returned index, not with the one they passed.
    EXPECT_EQ(m_table.createContent(0, 0, 7), 2);
    EXPECT_EQ(m_table.createContent(0, 9, 0), -1);
    EXPECT_EQ(m_table.numContents(0, 0), 3);
    EXPECT_EQ(m_table.contentType(0, 0, 0), KtDb::kCellContentTypeUnknown);
    EXPECT_EQ(ltdCellsText(m_table.getText(0, 0, 1)), L"12");
    // Deleting an index that does not exist is no error and changes nothing, unlike a missing cell
    // further down.
    EXPECT_EQ(m_table.deleteContent(0, 0, 5), Tavo::eOk);
    EXPECT_EQ(m_table.numContents(0, 0), 3);
    EXPECT_EQ(m_table.deleteContent(0, 0, 0), Tavo::eOk);
    EXPECT_EQ(ltdCellsText(m_table.getText(0, 0)), L"12");
    // Without an index one content goes, not all: 2 become 1. The text was first and is removed,
    // and the untyped content that createContent appended is left.
    EXPECT_EQ(m_table.deleteContent(0, 0), Tavo::eOk);
    EXPECT_EQ(m_table.numContents(0, 0), 1);
    EXPECT_EQ(m_table.contentType(0, 0), KtDb::kCellContentTypeUnknown);
    EXPECT_EQ(m_table.deleteContent(0, 9), Tavo::eInvalidInput);
    EXPECT_EQ(m_table.deleteContent(KtCellRange(0, 0, 1, 1)), Tavo::eNotImplementedYet);
    EXPECT_EQ(m_table.moveContent(0, 0, 0, 1), Tavo::eNotImplementedYet);
}

TEST_F(KtDbLinkedTableDataCellsTest, SetTextWritesOnlyInsideTheContents)
{
    // The cell is empty, so index 5 appends and the text ends up at index 0; no gap is filled with
    // empty contents.
    EXPECT_EQ(m_table.setText(1, 1, 5, L"appended"), Tavo::eOk);
    EXPECT_EQ(m_table.numContents(1, 1), 1);
    EXPECT_EQ(ltdCellsText(m_table.getText(1, 1, 0)), L"appended");
    EXPECT_EQ(m_table.setText(1, 1, 0, L"replaced"), Tavo::eOk);
    EXPECT_EQ(m_table.numContents(1, 1), 1);
    EXPECT_EQ(ltdCellsText(m_table.getText(1, 1)), L"replaced");
    // An index past the end appends, but a negative one does not: -1 has no meaning as "last" or
    // "new". Count and text are checked as well, since a write in front of the array must not
    // happen.
    for (int index : {-1, -2, -1000000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(m_table.setText(1, 1, index, L"x"), Tavo::eInvalidInput);
        EXPECT_EQ(m_table.numContents(1, 1), 1);
        EXPECT_EQ(ltdCellsText(m_table.getText(1, 1)), L"replaced");
    }
}

TEST_F(KtDbLinkedTableDataCellsTest, DataTypeAndFormatGoIntoTheContentFormat)
{
    // The type is kept in a content's format, so without a content there is no place for it. The
    // setter does not create one, although setText does.
    EXPECT_EQ(m_table.setDataType(0, 0, KtValue::kDouble, KtValue::kDistance), Tavo::eInvalidInput);
    (void)m_table.createContent(0, 0, 0);
    (void)m_table.createContent(0, 0, 1);
    ASSERT_EQ(m_table.setDataType(0, 0, KtValue::kDouble, KtValue::kDistance), Tavo::eOk);
    // The reference is taken after both contents exist, since adding to the array may move its
    // elements.
    const KtDbCellStyle &first = cell(0, 0).m_contents[0].m_format;
    EXPECT_EQ(first.m_dataFlags, 1);
    // 0x1 records that the type was set. The format adds 0x2 below, which gives 0x3; neither
    // setter may clear the bit of the other.
    EXPECT_EQ(first.m_propertyOverrideFlags, 0x1);
    KtValue::DataType type = KtValue::kUnknown;
    KtValue::UnitType unit = KtValue::kUnitless;
    EXPECT_EQ(m_table.getDataType(0, 0, type, unit), Tavo::eOk);
    EXPECT_EQ(type, KtValue::kDouble);
    EXPECT_EQ(unit, KtValue::kDistance);

    ASSERT_EQ(m_table.setDataType(0, 0, 1, KtValue::kLong, KtValue::kUnitless), Tavo::eOk);
    // The form with an index stores the type but leaves the override flags at 0. setDataFormat
    // with an index behaves the same.
    EXPECT_EQ(cell(0, 0).m_contents[1].m_format.m_propertyOverrideFlags, 0);
    EXPECT_EQ(m_table.getDataType(0, 0, 2, type, unit), Tavo::eInvalidInput);

    ASSERT_EQ(m_table.setDataFormat(0, 0, L"%lu2"), Tavo::eOk);
    EXPECT_EQ(first.m_propertyOverrideFlags, 0x3);
    EXPECT_EQ(ltdCellsText(m_table.dataFormat(0, 0)), L"%lu2");
    ASSERT_EQ(m_table.setDataFormat(0, 0, 1, L"%d"), Tavo::eOk);
    EXPECT_EQ(ltdCellsText(m_table.dataFormat(0, 0, 1)), L"%d");
    EXPECT_EQ(cell(0, 0).m_contents[1].m_format.m_propertyOverrideFlags, 0);
    EXPECT_EQ(ltdCellsText(m_table.dataFormat(0, 9)), L"");

    // A state of the format-lock bit alone refuses; other states do not.
    struct Case
    {
        int state;
        Tavo::ErrorStatus expected;
    };

    for (const Case &c : {Case{16, Tavo::eInvalidInput}, Case{17, Tavo::eOk}}) {
        SCOPED_TRACE(c.state);
        cell(0, 0).m_state = c.state;
        EXPECT_EQ(m_table.setDataType(0, 0, KtValue::kString, KtValue::kUnitless), c.expected);
        EXPECT_EQ(m_table.setDataFormat(0, 0, L"%s"), c.expected);
        EXPECT_EQ(m_table.setDataType(0, 0, 0, KtValue::kString, KtValue::kUnitless), Tavo::eOk);
    }
}

TEST_F(KtDbLinkedTableDataCellsTest, ValuesFieldsAndBlocksMarkTheContentType)
{
    EXPECT_EQ(m_table.setValue(0, 0, KtValue(5)), Tavo::eInvalidInput);
    (void)m_table.createContent(0, 0, 0);
    ASSERT_EQ(m_table.setValue(0, 0, KtValue(L"v")), Tavo::eOk);
    KtValue value;
    EXPECT_EQ(m_table.getValue(0, 0, value), Tavo::eOk);
    EXPECT_EQ(std::wstring(value.format()), L"v");
    EXPECT_EQ(m_table.getValue(0, 0, 1, KtValue::kFormatOptionNone, value), Tavo::eKeyNotFound);
    EXPECT_EQ(m_table.setValue(0, 0, 1, KtValue(1), KtValue::kParseOptionNone),
              Tavo::eInvalidInput);

    KtDbDatabase db(false, true);
    KtDbObjectId someId;
    auto *object = new KtDbLinkedData;
    ASSERT_EQ(db.addKtDbObject(someId, object), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);

    // From now on the text comes from the field, and as the id opens no field, it is empty. The
    // value v stays stored underneath.
    ASSERT_EQ(m_table.setFieldId(0, 0, someId), Tavo::eOk);
    EXPECT_EQ(m_table.contentType(0, 0), KtDb::kCellContentTypeField);
    EXPECT_EQ(m_table.getFieldId(0, 0), someId);
    EXPECT_EQ(ltdCellsText(m_table.getText(0, 0)), L"");
    EXPECT_EQ(std::wstring(cell(0, 0).m_contents[0].m_value.format()), L"v");
    EXPECT_EQ(m_table.setFieldId(0, 1, someId), Tavo::eInvalidInput);
    KtDbField *field = nullptr;
    EXPECT_EQ(m_table.getField(0, 0, 0, field, KtDb::kForRead), Tavo::eNotThatKindOfClass);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(m_table.getField(0, 0, 1, field, KtDb::kForRead), Tavo::eInvalidInput);

    // A block id without a block to open still makes a block content.
    cell(0, 0).m_contents[0].m_format.m_propertyOverrideFlags = 0x7;
    ASSERT_EQ(m_table.setBlockTableRecordId(0, 0, 0, someId), Tavo::eOk);
    EXPECT_EQ(m_table.contentType(0, 0), KtDb::kCellContentTypeBlock);
    EXPECT_EQ(m_table.getBlockTableRecordId(0, 0), someId);
    // The flags were set to 0x7 beforehand. Turning the content into a block drops all three bits
    // and leaves 0x8 alone.
    EXPECT_EQ(cell(0, 0).m_contents[0].m_format.m_propertyOverrideFlags, 0x8);
    EXPECT_TRUE(m_table.getFieldId(0, 0) == someId);
    // getFieldId above answers with the id whatever the content's type, but getField looks at the
    // type first and refuses a block content.
    EXPECT_EQ(m_table.getField(0, 0, 0, field, KtDb::kForRead), Tavo::eInvalidInput);
    EXPECT_EQ(m_table.setBlockTableRecordId(0, 0, KtDbObjectId()), Tavo::eInvalidInput);
    EXPECT_EQ(m_table.contentType(0, 0), KtDb::kCellContentTypeBlock);
    EXPECT_TRUE(m_table.getBlockTableRecordId(0, 0).isNull());
    EXPECT_EQ(m_table.setBlockTableRecordId(0, 0, 0, KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(m_table.setBlockTableRecordId(0, 1, someId), Tavo::eInvalidInput);

    EXPECT_FALSE(m_table.hasFormula(0, 0, 0));
    EXPECT_EQ(ltdCellsText(m_table.getFormula(0, 0, 0)), L"");
    EXPECT_EQ(m_table.setFormula(0, 0, 0, L"=A1"), Tavo::eNotImplementedYet);
    EXPECT_EQ(m_table.evaluateFormula(), Tavo::eNotImplementedYet);
}

TEST_F(KtDbLinkedTableDataCellsDbTest, BlockContentsListTheNonConstantAttributeDefinitions)
{
    (void)m_table.createContent(2, 2, 0);
    ASSERT_EQ(m_table.setBlockTableRecordId(2, 2, m_blockId), Tavo::eOk);
    const KtArray<KtDbAttrContent> &attributes = cell(2, 2).m_contents[0].m_attributes;
    // The block has three definitions, and the constant one in the middle is skipped. The sequence
    // counts the listed ones from 1, so the third definition gets 2, not 3.
    ASSERT_EQ(attributes.length(), 2);
    EXPECT_EQ(attributes[0].m_attDefId, m_defIds[0]);
    EXPECT_EQ(attributes[0].m_sequence, 1);
    EXPECT_EQ(attributes[1].m_attDefId, m_defIds[2]);
    EXPECT_EQ(attributes[1].m_sequence, 2);

    EXPECT_EQ(m_table.setBlockAttributeValue(2, 2, m_defIds[2], L"B-7"), Tavo::eOk);
    EXPECT_EQ(ltdCellsText(m_table.getBlockAttributeValue(2, 2, m_defIds[2])), L"B-7");
    EXPECT_EQ(ltdCellsText(m_table.getBlockAttributeValue(2, 2, m_defIds[0])), L"");
    EXPECT_EQ(m_table.setBlockAttributeValue(2, 2, m_defIds[1], L"x"), Tavo::eOk);
    EXPECT_EQ(m_table.setBlockAttributeValue(2, 3, m_defIds[1], L"x"), Tavo::eInvalidInput);

    ASSERT_EQ(m_table.setBlockTableRecordId(2, 2, 0, m_blockId), Tavo::eOk);
    // Setting the same block again adds to the list: 2 + 2 = 4 entries, with the sequence starting
    // over at 1, so the last one is 2 again. The value B-7 is still found by its definition id.
    EXPECT_EQ(cell(2, 2).m_contents[0].m_attributes.length(), 4);
    EXPECT_EQ(cell(2, 2).m_contents[0].m_attributes[3].m_sequence, 2);
    EXPECT_EQ(ltdCellsText(m_table.getBlockAttributeValue(2, 2, m_defIds[2])), L"B-7");

    // A value content answers no attribute.
    (void)m_table.setValue(2, 2, KtValue(1));
    EXPECT_EQ(ltdCellsText(m_table.getBlockAttributeValue(2, 2, m_defIds[2])), L"");
    EXPECT_EQ(m_table.setBlockAttributeValue(2, 2, m_defIds[2], L"x"), Tavo::eInvalidInput);
}

TEST_F(KtDbLinkedTableDataCellsDbTest, CellStylesAndFormatsComeFromTheTableStyle)
{
    KtDbLinkedTableDataImp *imp = ltdCellsImp(m_table);
    // A name that the table style does not know is stored as the id of _DATA, not refused.
    imp->setCellStyle(1, -1, L"no such style");
    EXPECT_EQ(imp->m_rows[1].m_cellStyleId, m_dataId);
    imp->setCellStyle(1, 2, m_customName.c_str());
    EXPECT_EQ(imp->m_rows[1].m_cells[2].m_cellStyleId, m_customId);
    imp->setCellStyle(-1, 3, L"_DATA");
    EXPECT_EQ(imp->m_columns[3].m_cellStyleId, m_dataId);

    EXPECT_EQ(ltdCellsText(imp->cellStyle(1, 2)), m_customName);
    // Cell (1, 1) has no cell style of its own and takes that of row 1. Cell (0, 0) has none at
    // any level, which gives an empty name.
    EXPECT_EQ(ltdCellsText(imp->cellStyle(1, 1)), L"_DATA");
    EXPECT_EQ(ltdCellsText(imp->cellStyle(-1, 3)), L"_DATA");
    EXPECT_EQ(ltdCellsText(imp->cellStyle(0, 0)), L"");

    // Without a content format of its own the cell shows its cell style's format.
    (void)m_table.createContent(1, 2, 0);
    (void)m_table.createContent(1, 1, 0);
    cell(1, 1).m_contents[0].m_format.m_format = L"own";
    EXPECT_EQ(ltdCellsText(m_table.dataFormat(1, 2)), L"%lu2%pr1");
    // The text was put into the content's format without its override flag, so it does not count
    // and the format of _DATA shows. setDataFormat sets the flag too, and then the content's own
    // format wins.
    EXPECT_EQ(ltdCellsText(m_table.dataFormat(1, 1)), L"%lu2%pr3");
    (void)m_table.setDataFormat(1, 1, L"%lu4");
    EXPECT_EQ(ltdCellsText(m_table.dataFormat(1, 1)), L"%lu4");

    imp->setTableStyleId(KtDbObjectId());
    // The cell still holds its style id, but the name is looked up in the table style; without one
    // there is neither a name nor a format to show.
    EXPECT_EQ(ltdCellsText(imp->cellStyle(1, 2)), L"");
    EXPECT_EQ(ltdCellsText(m_table.dataFormat(1, 2)), L"");
}

TEST_F(KtDbLinkedTableDataCellsTest, FormatRecordsAndGridLinesByAddress)
{
    KtDbLinkedTableDataImp *imp = ltdCellsImp(m_table);
    (void)m_table.createContent(2, 1, 0);

    struct Case
    {
        const char *name;
        int row;
        int col;
        int index;
        const KtDbCellStyle *expected;
    };

    // The addresses of the records are compared, so a copy with equal values would fail. Cell (2,
    // 1) has one content: index 0 gives that content's format, while 1 and -1 fall back to the
    // cell's. Addresses outside the 5 x 4 table give null.
    const Case cases[] = {
            {"table", -1, -1, 0, &imp->m_tableFormat},
            {"column", -1, 3, 0, &imp->m_columns[3].m_format},
            {"row", 4, -1, 0, &imp->m_rows[4].m_format},
            {"content", 2, 1, 0, &cell(2, 1).m_contents[0].m_format},
            {"cell past the contents", 2, 1, 1, &cell(2, 1).m_format},
            {"cell without an index", 2, 1, -1, &cell(2, 1).m_format},
            {"column past the end", -1, 4, 0, nullptr},
            {"row past the end", 5, -1, 0, nullptr},
            {"cell past the end", 0, 4, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imp->getStyleData(c.row, c.col, c.index), c.expected);
    }
    EXPECT_EQ(imp->getGridLine(2, 1, 32), cell(2, 1).m_format.getGridLine(32));
    // 3 combines the types 1 and 2, and a grid line record exists for single types alone, so the
    // answer is null even though the table level exists.
    EXPECT_EQ(imp->getGridLine(-1, -1, 3), nullptr);
    EXPECT_EQ(imp->getGridLine(9, 1, 1), nullptr);

    struct Adjoining
    {
        int row;
        int col;
        int type;
        int neighbourRow;
        int neighbourCol;
        int seenType;
    };

    // Each line is also a line of the cell next to it, seen from the other side. For cell (2, 1),
    // type 1 leads to row 1 and is type 4 there, 4 leads to row 3 as 1, 8 to column 0 as 32, and
    // 32 to column 2 as 8.
    const Adjoining sides[] = {
            {2, 1, 1, 1, 1, 4}, {2, 1, 4, 3, 1, 1}, {2, 1, 8, 2, 0, 32}, {2, 1, 32, 2, 2, 8}};
    for (const Adjoining &a : sides) {
        SCOPED_TRACE(a.type);
        // Copies, because getAdjoiningLine takes row and column by reference and moves them to the
        // neighbour.
        int row = a.row;
        int col = a.col;
        const KtDbTableGridLine *line = imp->getAdjoiningLine(row, col, a.type);
        EXPECT_EQ(row, a.neighbourRow);
        EXPECT_EQ(col, a.neighbourCol);
        EXPECT_EQ(line, cell(a.neighbourRow, a.neighbourCol).m_format.getGridLine(a.seenType));
    }
    // Cases without a neighbour: the first and last row, the first and last column, type 2, which
    // belongs to none of the four sides, and a column address in place of a cell.
    const Adjoining edges[] = {{0, 2, 1, 0, 2, 0},  {4, 2, 4, 4, 2, 0}, {1, 0, 8, 1, 0, 0},
                               {1, 3, 32, 1, 3, 0}, {1, 1, 2, 1, 1, 0}, {-1, 1, 4, -1, 1, 0}};
    for (const Adjoining &a : edges) {
        SCOPED_TRACE(a.type);
        int row = a.row;
        int col = a.col;
        EXPECT_EQ(imp->getAdjoiningLine(row, col, a.type), nullptr);
        // When there is no neighbour the row and column must stay as they were, so a caller can go
        // on using them after a null.
        EXPECT_EQ(row, a.row);
        EXPECT_EQ(col, a.col);
    }
}
