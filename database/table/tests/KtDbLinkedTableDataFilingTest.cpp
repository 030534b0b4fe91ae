// The DWG and DXF forms of linked table data: every record through both forms, the embedded
// form's owned fields, damaged counts and rows of differing length.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbField.h"
#include "KtDbFieldList.h"
#include "KtDbLinkedTableData.h"
#include "KtDbLinkedTableDataImp.h"
#include "KtDbSystemInternals.h"
#include "KtValue.h"
#include "PvDbTableFileTestSupport.h"
#include "PvDwgFileStreamFiler.h"
#include "PvEntityTestSupport.h"
#include "PvFlatMemBuf.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Downcasts without a check, which holds because the parameter type already limits the argument to
// linked table data. The pointer leads into the table's own implementation object, so it is valid
// no longer than the table. The tests use it to set and read records directly, past the public
// methods.
KtDbLinkedTableDataImp *tableImp(KtDbLinkedTableData &table)
{
    return static_cast<KtDbLinkedTableDataImp *>(KtDbSystemInternals::getImpObject(&table));
}

KtDbCustomData tableEntry(const wchar_t *key, const KtValue &value)
{
    KtDbCustomData entry;
    entry.m_key = key;
    entry.m_value = value;
    return entry;
}

std::wstring tableText(const KtValue &value)
{
    const wchar_t *text = nullptr;
    return value.get(text) && text ? std::wstring(text) : std::wstring(L"<none>");
}

class KtDbLinkedTableDataFilingTest : public PvEntityDatabaseTest
{
protected:
    KtDbLinkedTableDataFilingTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        // The base set-up runs before the lines below use db.
        PvEntityDatabaseTest::SetUp();
        // The field goes straight into the database, not through a dictionary, and is closed at
        // once. From then on the tests refer to it by fieldId alone; the save tests rely on it
        // having no dictionary as owner.
        auto *field = new KtDbField;
        ASSERT_EQ(db->addKtDbObject(fieldId, field), Tavo::eOk);
        ASSERT_EQ(field->close(), Tavo::eOk);
        // One id serves for the data link, the table, the block and the attribute definitions of
        // the sample. The round trips only compare ids, so the kind of object behind it does not
        // matter to them.
        otherId = db->namedObjectsDictionaryId();
    }

    /// Two rows of three cells: a value, a field, an empty and a block content with two
    /// attributes, custom data at every level, link marks and table values.
    KtDbLinkedTableData *addSample()
    {
        // The table is returned still open, and tableId is set on the way. The calling test has to
        // close it once it has finished writing.
        auto *table = new KtDbLinkedTableData;
        EXPECT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
        (void)table->setName(L"Costs");
        (void)table->setDescription(L"from the sheet");
        // The size comes first because the lines below index columns, rows and cells directly, up
        // to m_rows[1].m_cells[2].
        EXPECT_EQ(table->setSize(2, 3), Tavo::eOk);
        KtDbLinkedTableDataImp *imp = tableImp(*table);

        // Only the middle column is filled. If the records were read back one place off, column 1
        // would hold defaults and the check would fail.
        KtDbColumnData &column = imp->m_columns[1];
        column.m_name = L"Price";
        column.m_customData = 4;
        column.m_customDataMap.append(tableEntry(L"unit", KtValue(1.5)));
        column.m_cellStyleId = 7;
        column.m_width = 2.5;
        column.m_format.m_dataFlags = 1;
        column.m_format.m_textHeight = 0.3;

        KtDbRowData &row = imp->m_rows[1];
        row.m_customData = 5;
        row.m_customDataMap.append(tableEntry(L"r", KtValue(L"row text")));
        row.m_cellStyleId = 8;
        row.m_height = 0.7;

        KtDbCellData &cell = imp->m_rows[0].m_cells[0];
        cell.m_state = 0x1;
        cell.m_toolTip = L"tip";
        cell.m_customData = 9;
        cell.m_customDataMap.append(tableEntry(L"c", KtValue(3)));
        cell.m_linkAnchor = 1;
        cell.m_dataLinkId = otherId;
        cell.m_linkRowCount = 2;
        cell.m_linkColumnCount = 3;
        cell.m_linkExtra = 4;
        cell.m_tableFlagA = 1;
        cell.m_tableFlagB = 2;
        cell.m_tableValue1 = 0.5;
        cell.m_tableValue2 = 0.25;
        cell.m_geometryFlag = 1;
        cell.m_tableId = otherId;
        cell.m_geometry.m_vector1 = KtGeVector3d(1, 2, 3);
        cell.m_geometry.m_values[2] = 6.5;
        cell.m_cellStyleId = 11;
        cell.m_format.m_dataFlags = 1;
        cell.m_format.m_alignment = KtDb::kMiddleCenter;
        // Contents are built as locals and then appended, and the array keeps its own copy.
        // Changes to the local after the append do not reach the cell.
        KtDbCellContent value;
        value.m_contentType = KtDb::kCellContentTypeValue;
        value.m_value = KtValue(L"hello");
        cell.m_contents.append(value);

        KtDbCellContent field;
        field.m_contentType = KtDb::kCellContentTypeField;
        field.m_objectId = fieldId;
        imp->m_rows[0].m_cells[1].m_contents.append(field);
        // Appending straight to m_contents does not touch this count, so it is set by hand to
        // match the one field content. expectSample looks for the same 1 after reading.
        imp->m_rows[0].m_cells[1].m_fieldContentCount = 1;

        // A content left at its defaults has to survive as a record too: the cell must read back
        // with one content of type 0, not with none.
        imp->m_rows[1].m_cells[0].m_contents.append(KtDbCellContent());

        KtDbCellContent block;
        block.m_contentType = KtDb::kCellContentTypeBlock;
        block.m_objectId = otherId;
        // The numbers 5 and 9 are deliberately not the places of the attributes. They read back as
        // 1 and 2, which shows that the file stores the place and not m_sequence.
        for (const int sequence : {5, 9}) {
            KtDbAttrContent attribute;
            attribute.m_attDefId = otherId;
            attribute.m_value = sequence == 5 ? L"first" : L"second";
            attribute.m_sequence = sequence;
            block.m_attributes.append(attribute);
        }
        block.m_format.m_propertyOverrideFlags = 0x20;
        block.m_format.m_dataType = 2;
        block.m_format.m_format = L"%lu2";
        block.m_format.m_rotation = 0.1;
        block.m_format.m_scale = 2.0;
        block.m_format.m_alignment = KtDb::kMiddleRight;
        (void)block.m_format.m_contentColor.setColorIndex(3);
        block.m_format.m_textHeight = 0.4;
        // Cell 2 of row 0 and cell 1 of row 1 are left without any content, so the sample also
        // files cells whose content list is empty.
        imp->m_rows[1].m_cells[2].m_contents.append(block);
        return table;
    }

    /// What addSample set, as read back; the DXF form has no cell geometry and turns the link
    /// anchor 1 into 3.
    void expectSample(KtDbLinkedTableData &table, bool dxf)
    {
        EXPECT_STREQ(table.name(), L"Costs");
        EXPECT_STREQ(table.description(), L"from the sheet");
        // An ASSERT in this helper ends the helper, not the test that called it. These two guard
        // the fixed indexes below, which would otherwise run past the arrays of a table that was
        // read short.
        ASSERT_EQ(table.numRows(), 2);
        ASSERT_EQ(table.numColumns(), 3);
        KtDbLinkedTableDataImp *imp = tableImp(table);
        ASSERT_EQ(imp->m_columns.length(), 3);

        const KtDbColumnData &column = imp->m_columns[1];
        EXPECT_EQ(column.m_name.compare(L"Price"), 0);
        EXPECT_EQ(column.m_customData, 4);
        ASSERT_EQ(column.m_customDataMap.length(), 1);
        EXPECT_EQ(column.m_customDataMap[0].m_key.compare(L"unit"), 0);
        double real = 0.0;
        EXPECT_TRUE(column.m_customDataMap[0].m_value.get(real));
        EXPECT_DOUBLE_EQ(real, 1.5);
        EXPECT_EQ(column.m_cellStyleId, 7);
        EXPECT_DOUBLE_EQ(column.m_width, 2.5);
        // addSample sets no m_kind. A column format that was filed is expected as 3 and a row
        // format, further down, as 2, while a column read without its format block has 1, as
        // DxfBlocksMissingOrOutOfPlace shows.
        EXPECT_EQ(column.m_format.m_kind, 3);
        EXPECT_DOUBLE_EQ(column.m_format.m_textHeight, 0.3);

        const KtDbRowData &row = imp->m_rows[1];
        EXPECT_EQ(row.m_customData, 5);
        ASSERT_EQ(row.m_customDataMap.length(), 1);
        EXPECT_EQ(tableText(row.m_customDataMap[0].m_value), L"row text");
        EXPECT_EQ(row.m_cellStyleId, 8);
        EXPECT_DOUBLE_EQ(row.m_height, 0.7);
        EXPECT_EQ(row.m_format.m_kind, 2);

        const KtDbCellData &cell = imp->m_rows[0].m_cells[0];
        EXPECT_EQ(cell.m_state, 0x1);
        EXPECT_EQ(cell.m_toolTip.compare(L"tip"), 0);
        EXPECT_EQ(cell.m_customData, 9);
        ASSERT_EQ(cell.m_customDataMap.length(), 1);
        // The change from 1 to 3 happens on reading: the DXF test finds the anchor's group 92
        // written as "1".
        EXPECT_EQ(cell.m_linkAnchor, dxf ? 3 : 1);
        EXPECT_EQ(cell.m_dataLinkId, otherId);
        EXPECT_EQ(cell.m_linkRowCount, 2);
        EXPECT_EQ(cell.m_linkColumnCount, 3);
        EXPECT_EQ(cell.m_linkExtra, 4);
        EXPECT_EQ(cell.m_tableFlagA, 1);
        EXPECT_EQ(cell.m_tableFlagB, 2);
        EXPECT_DOUBLE_EQ(cell.m_tableValue1, 0.5);
        EXPECT_DOUBLE_EQ(cell.m_tableValue2, 0.25);
        // The flag and the table id come through both forms. In DXF just the vectors and values
        // behind them are lost, and those read back as zero.
        EXPECT_EQ(cell.m_geometryFlag, 1);
        EXPECT_EQ(cell.m_tableId, otherId);
        EXPECT_DOUBLE_EQ(cell.m_geometry.m_vector1.y, dxf ? 0.0 : 2.0);
        EXPECT_DOUBLE_EQ(cell.m_geometry.m_values[2], dxf ? 0.0 : 6.5);
        EXPECT_EQ(cell.m_cellStyleId, 11);
        EXPECT_EQ(cell.m_format.m_alignment, KtDb::kMiddleCenter);
        ASSERT_EQ(cell.m_contents.length(), 1);
        EXPECT_EQ(tableText(cell.m_contents[0].m_value), L"hello");

        const KtDbCellData &fieldCell = imp->m_rows[0].m_cells[1];
        ASSERT_EQ(fieldCell.m_contents.length(), 1);
        EXPECT_EQ(fieldCell.m_contents[0].m_contentType, KtDb::kCellContentTypeField);
        EXPECT_EQ(fieldCell.m_contents[0].m_objectId, fieldId);
        EXPECT_EQ(fieldCell.m_fieldContentCount, 1);
        // addSample never fills m_ownedFields. The single entry comes from filing the one field
        // content, and it has to be the same id the cell refers to.
        ASSERT_EQ(imp->m_ownedFields.length(), 1);
        EXPECT_EQ(imp->m_ownedFields[0], fieldId);

        ASSERT_EQ(imp->m_rows[1].m_cells[0].m_contents.length(), 1);
        EXPECT_EQ(imp->m_rows[1].m_cells[0].m_contents[0].m_contentType, 0);

        ASSERT_EQ(imp->m_rows[1].m_cells[2].m_contents.length(), 1);
        const KtDbCellContent &block = imp->m_rows[1].m_cells[2].m_contents[0];
        EXPECT_EQ(block.m_contentType, KtDb::kCellContentTypeBlock);
        EXPECT_EQ(block.m_objectId, otherId);
        ASSERT_EQ(block.m_attributes.length(), 2);
        // The file numbers the attributes by their place.
        EXPECT_EQ(block.m_attributes[0].m_sequence, 1);
        EXPECT_EQ(block.m_attributes[1].m_sequence, 2);
        EXPECT_EQ(block.m_attributes[1].m_value.compare(L"second"), 0);
        EXPECT_EQ(block.m_attributes[1].m_attDefId, otherId);
        // The sample sets values in the block's format but leaves m_hasFormat alone, so the 1
        // expected here does not come from an assignment in addSample.
        EXPECT_EQ(block.m_hasFormat, 1);
        EXPECT_EQ(block.m_format.m_propertyOverrideFlags, 0x20);
        EXPECT_EQ(block.m_format.m_dataType, 2);
        EXPECT_EQ(block.m_format.m_format.compare(L"%lu2"), 0);
        EXPECT_DOUBLE_EQ(block.m_format.m_rotation, 0.1);
        EXPECT_DOUBLE_EQ(block.m_format.m_scale, 2.0);
        EXPECT_EQ(block.m_format.m_alignment, KtDb::kMiddleRight);
        EXPECT_EQ(block.m_format.m_contentColor.colorIndex(), 3);
        EXPECT_DOUBLE_EQ(block.m_format.m_textHeight, 0.4);
    }

    /// A DXF input filer over the groups, halting at subclass markers as the loader does.
    std::unique_ptr<PvEntityDxfGroups> dxfOf(const std::string &groups)
    {
        // The filer belongs to the returned object, so the caller has to keep that object for as
        // long as it reads.
        auto in = std::make_unique<PvEntityDxfGroups>(db.get(), groups, false, "TABLECONTENT");
        in->filer->haltAtClassBoundries(true);
        return in;
    }

    KtDbObjectId fieldId;
    KtDbObjectId otherId;
    // Set when a test, or addSample for it, adds its table to the database; the save test uses it
    // to open the table again after closing it.
    KtDbObjectId tableId;
};

} // namespace

// Writes the sample into a memory filer, rewinds that same filer and reads it into a second table
// that is in no database. The ids are merely compared, so the second table needs none.
TEST_F(KtDbLinkedTableDataFilingTest, DwgKeepsEveryRecord)
{
    KtDbLinkedTableData *table = addSample();
    PvTableMemoryFiler filer;
    ASSERT_EQ(table->dwgOutFields(&filer), Tavo::eOk);
    // The sample stays as it was: the anchor and the sequence numbers are the file's business.
    EXPECT_EQ(tableImp(*table)->m_rows[1].m_cells[2].m_contents[0].m_attributes[1].m_sequence, 9);
    ASSERT_EQ(table->close(), Tavo::eOk);
    filer.rewindForRead();
    KtDbLinkedTableData read;
    ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
    // The reader must stop exactly where the writer did. A word left unread at the end would pass
    // the value checks but put whatever follows the record out of step.
    EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
    expectSample(read, false);
}

TEST_F(KtDbLinkedTableDataFilingTest, DwgFileStreamsKeepEveryRecord)
{
    // The file's bit streams, ids as handles, in one file of each layout.
    KtDbLinkedTableData *table = addSample();
    // The same open table is written once for each version, so the first pass must not change it
    // in a way the second would show. The table is closed after the loop.
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        PvFlatMemBuf buf;
        // Writer and reader get the same database and version before they are opened, because the
        // layout of the stream follows the version. The writer is closed before the buffer is
        // rewound for reading.
        PvDwgFileStreamFiler out;
        (void)out.setDatabase(db.get());
        (void)out.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        out.openW(&buf, nullptr);
        ASSERT_EQ(table->dwgOutFields(&out), Tavo::eOk);
        out.close();
        buf.rewind();
        PvDwgFileStreamFiler in;
        (void)in.setDatabase(db.get());
        (void)in.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        in.openR(&buf, nullptr);
        KtDbLinkedTableData read;
        ASSERT_EQ(read.dwgInFields(&in), Tavo::eOk);
        expectSample(read, false);
    }
    ASSERT_EQ(table->close(), Tavo::eOk);
}

TEST_F(KtDbLinkedTableDataFilingTest, DxfKeepsEveryRecordButTheCellGeometry)
{
    KtDbLinkedTableData *table = addSample();
    PvTableDxfText out;
    ASSERT_EQ(table->dxfOutFields(&out), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    // The anchor 1 is written as it is; the attributes as 1 and 2 (their 92 groups follow
    // their values, the anchor's the link id).
    std::vector<std::string> sequences;
    std::vector<std::string> anchors;
    // Each group is judged by its neighbours, so the loop leaves out the first and the last.
    // Writing i + 1 < size() rather than i < size() - 1 keeps an empty list from wrapping round to
    // a huge unsigned bound.
    for (size_t i = 1; i + 1 < out.groups.size(); ++i) {
        if (out.groups[i].first != 92)
            continue;
        // Group 92 has several uses, so the code alone says nothing. After a 301 it is an
        // attribute's number; before a 340 it is the link anchor. Just one cell of the sample has
        // a link, hence one anchor.
        if (out.groups[i - 1].first == 301)
            sequences.push_back(out.groups[i].second);
        if (out.groups[i + 1].first == 340)
            anchors.push_back(out.groups[i].second);
    }
    EXPECT_EQ(sequences, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(anchors, std::vector<std::string>{"1"});

    // The text just written is read back through the loader-like filer, so the anchor now arrives
    // as 3 and the cell geometry as zeros.
    auto in = dxfOf(out.text);
    KtDbLinkedTableData read;
    ASSERT_EQ(read.dxfInFields(in->filer.get()), Tavo::eOk);
    expectSample(read, true);
}

TEST_F(KtDbLinkedTableDataFilingTest, EmbeddedFormCarriesFieldsOnlyWhenCloned)
{
    KtDbLinkedTableData *table = addSample();
    // The table stays open and is written once per filer type. The filer's type alone decides
    // whether the owned fields go along: none for a file, one for either kind of clone.
    for (const int type :
         {int(KtDb::kFileFiler), int(KtDb::kDeepCloneFiler), int(KtDb::kWblockCloneFiler)}) {
        SCOPED_TRACE(type);
        PvTableMemoryFiler filer(type);
        // The true has to be the same in dwgOut and dwgIn, since it selects the embedded form on
        // both sides.
        ASSERT_EQ(tableImp(*table)->dwgOut(&filer, true), Tavo::eOk);
        filer.rewindForRead();
        KtDbLinkedTableData read;
        ASSERT_EQ(tableImp(read)->dwgIn(&filer, true), Tavo::eOk);
        // This holds for the file filer as well, so with no fields carried there is still nothing
        // left over in the record.
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
        EXPECT_STREQ(read.name(), L"Costs");
        EXPECT_EQ(read.numColumns(), 3);
        EXPECT_EQ(tableImp(read)->m_ownedFields.length(), type == KtDb::kFileFiler ? 0 : 1);
    }
    ASSERT_EQ(table->close(), Tavo::eOk);
}

TEST_F(KtDbLinkedTableDataFilingTest, DamagedDwgCountsAreRefused)
{
    // The words are written in order up to the damaged one, and the record then simply ends. For
    // example {0, 1, 1 << 28} means no columns, one row, and 268435456 cells in that row.
    struct Case
    {
        const char *name;
        std::vector<int> words; // after the two linked-data strings
    };

    // 1 << 28 is a positive 32-bit number, so a test for negative counts alone lets it by. It is
    // refused because the record is far too short to hold that many entries.
    const Case cases[] = {
            {"negative column count", {-1}},
            {"column count past the record", {1 << 28}},
            {"row count past the record", {0, 1 << 28}},
            {"cell count past the record", {0, 1, 1 << 28}},
            {"negative map count of a column", {1, 0, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvTableMemoryFiler filer;
        (void)filer.writeString(L"n");
        (void)filer.writeString(L"d");
        // The last case needs a string between its words: column count 1, the name, custom data 0,
        // map count -1. It is picked out by its name text, so renaming the case means changing the
        // comparison too.
        for (size_t i = 0; i < c.words.size(); ++i) {
            // The column's name comes before its custom data word.
            if (std::string(c.name) == "negative map count of a column" && i == 1)
                (void)filer.writeString(L"column");
            (void)filer.writeInt32(c.words[i]);
        }
        filer.rewindForRead();
        KtDbLinkedTableData read;
        EXPECT_EQ(tableImp(read)->dwgIn(&filer, true), Tavo::eDwgObjectImproperlyRead);
        // No partly read row may remain. In the cell count case the row count 1 has already been
        // read when the next word is refused, yet the table still reports no rows.
        EXPECT_EQ(read.numRows(), 0);
    }
}

TEST_F(KtDbLinkedTableDataFilingTest, RowsOfOtherLengthsTakeTheFirstRowsCount)
{
    // The first row is written with 3 cells and the second with 1 or 5, so the second row has to
    // be extended in one pass and cut in the other.
    for (const int second : {1, 5}) {
        SCOPED_TRACE(second);
        PvTableMemoryFiler filer;
        (void)filer.writeString(L"n");
        (void)filer.writeString(L"d");
        (void)filer.writeInt32(0);
        (void)filer.writeInt32(2);
        KtDbRowData row;
        ktdbResizeTableArray(row.m_cells, 3);
        // The mark sits in the third cell. With 1 cell written it is never filed, and the added
        // cell reads back with an empty tip; with 5 it is filed, and only the cells after it are
        // dropped.
        row.m_cells[2].m_toolTip = L"kept";
        (void)row.dwgOut(&filer, 3);
        (void)row.dwgOut(&filer, second);
        (void)filer.writeInt32(0);
        filer.rewindForRead();

        PvTableAuditInfo audit;
        // The audit is attached before reading, because the mismatch is found and reported while
        // the rows are read.
        filer.audit = &audit;
        KtDbLinkedTableData read;
        ASSERT_EQ(tableImp(read)->dwgIn(&filer, true), Tavo::eOk);
        ASSERT_EQ(read.numRows(), 2);
        EXPECT_EQ(tableImp(read)->m_rows[1].m_cells.length(), 3);
        EXPECT_EQ(
                tableImp(read)->m_rows[1].m_cells[2].m_toolTip.compare(second > 3 ? L"kept" : L""),
                0);
        // One error, one fix and one line for the second row; the first row sets the count and is
        // not reported.
        EXPECT_EQ(audit.numErrors(), 1);
        EXPECT_EQ(audit.numFixes(), 1);
        ASSERT_EQ(audit.lines.size(), 1u);
    }
}

TEST_F(KtDbLinkedTableDataFilingTest, DxfBlocksMissingOrOutOfPlace)
{
    // A custom data map that does not begin gives its group back; a column with only its first
    // block keeps the defaults of the others.
    auto in =
            dxfOf("100\nAcDbLinkedData\n1\nn\n100\nAcDbLinkedTableData\n90\n1\n300\nCOLUMN\n"
                  "1\nLINKEDTABLEDATACOLUMN_BEGIN\n301\nCUSTOMDATA\n300\nPrice\n"
                  "309\nLINKEDTABLEDATACOLUMN_END\n"
                  // A second column past the count is dropped.
                  "300\nCOLUMN\n1\nLINKEDTABLEDATACOLUMN_BEGIN\n300\nExtra\n"
                  "309\nLINKEDTABLEDATACOLUMN_END\n"
                  // Rows of one and two cells where the first says two.
                  "91\n2\n301\nROW\n1\nLINKEDTABLEDATAROW_BEGIN\n90\n2\n"
                  "300\nCELL\n1\nLINKEDTABLEDATACELL_BEGIN\n300\na\n309\nLINKEDTABLEDATACELL_END\n"
                  "300\nCELL\n1\nLINKEDTABLEDATACELL_BEGIN\n300\nb\n309\nLINKEDTABLEDATACELL_END\n"
                  "300\nCELL\n1\nLINKEDTABLEDATACELL_BEGIN\n300\nc\n309\nLINKEDTABLEDATACELL_END\n"
                  "309\nLINKEDTABLEDATAROW_END\n"
                  "301\nROW\n1\nLINKEDTABLEDATAROW_BEGIN\n90\n1\n"
                  "300\nCELL\n1\nLINKEDTABLEDATACELL_BEGIN\n92\n1\n309\nLINKEDTABLEDATACELL_END\n"
                  "309\nLINKEDTABLEDATAROW_END\n");
    KtDbLinkedTableData read;
    ASSERT_EQ(read.dxfInFields(in->filer.get()), Tavo::eOk);
    KtDbLinkedTableDataImp *imp = tableImp(read);
    // Group 90 promises one column, so the second COLUMN block must be read past without adding a
    // record or upsetting the rows behind it.
    ASSERT_EQ(imp->m_columns.length(), 1);
    const KtDbColumnData &column = imp->m_columns[0];
    EXPECT_EQ(column.m_name.compare(L"Price"), 0);
    // CUSTOMDATA is followed at once by group 300 with "Price". The map reader has to hand that
    // group back, or the column would lose its name.
    EXPECT_EQ(column.m_customDataMap.length(), 0);
    EXPECT_EQ(column.m_cellStyleId, 0);
    EXPECT_DOUBLE_EQ(column.m_width, 1.0);
    EXPECT_EQ(column.m_format.m_kind, 1);
    ASSERT_EQ(read.numRows(), 2);
    // The first row says 2 but brings three cells, so "c" is dropped. The second says 1 and is
    // extended to 2. numColumns() gives 2 although m_columns holds one record, so neither can
    // stand for the other.
    EXPECT_EQ(read.numColumns(), 2);
    EXPECT_EQ(imp->m_rows[0].m_cells[1].m_toolTip.compare(L"b"), 0);
    ASSERT_EQ(imp->m_rows[1].m_cells.length(), 2);
    // Group 92 with 1 gives 3 here as well, in a cell that has no link id.
    EXPECT_EQ(imp->m_rows[1].m_cells[0].m_linkAnchor, 3);
}

TEST_F(KtDbLinkedTableDataFilingTest, SaveFilesCopiesOfDictionaryFieldsAndLeavesTheDrawingAlone)
{
    // A field with a child, owned by a dictionary as the fields of text are.
    KtDbObjectId fieldsId;
    KtDbDictionary *fields = pvTableAddNamedDictionary(db.get(), L"FIELDS", fieldsId);
    ASSERT_NE(fields, nullptr);
    auto *field = new KtDbField;
    KtDbObjectId ownedId;
    // setAt makes the dictionary the owner of the field, which is what sets this field apart from
    // fieldId. The field stays open after the dictionary is closed, because the child is still to
    // be added to it.
    ASSERT_EQ(fields->setAt(L"TEXT", field, ownedId), Tavo::eOk);
    ASSERT_EQ(fields->close(), Tavo::eOk);
    auto *child = new KtDbField;
    KtDbObjectId childId;
    ASSERT_EQ(field->setField(L"", child, childId), Tavo::eOk);
    ASSERT_EQ(child->close(), Tavo::eOk);
    ASSERT_EQ(field->close(), Tavo::eOk);

    auto *table = new KtDbLinkedTableData;
    ASSERT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
    ASSERT_EQ(table->setSize(1, 2), Tavo::eOk);
    // The same local serves for two cells. Cell 1 gets the dictionary's field, and changing
    // m_objectId afterwards for cell 0 leaves cell 1 alone.
    KtDbCellContent content;
    content.m_contentType = KtDb::kCellContentTypeField;
    content.m_objectId = ownedId;
    tableImp(*table)->m_rows[0].m_cells[1].m_contents.append(content);
    // A field the table owns itself is left as it is.
    content.m_objectId = fieldId;
    tableImp(*table)->m_rows[0].m_cells[0].m_contents.append(content);

    KtDbObject *replaced = nullptr;
    KtDbObjectId replacedId;
    bool exchange = false;
    ASSERT_EQ(table->decomposeForSave(KtDb::kDwgAC1015, replaced, replacedId, exchange), Tavo::eOk);
    // A null here means that the table was changed in place and is not filed through another
    // object. The cells are therefore checked on the table itself.
    EXPECT_EQ(replaced, nullptr);
    KtDbCellData &cell = tableImp(*table)->m_rows[0].m_cells[1];
    // Taken by value, because the reference to the cell must not be used after the table is
    // closed, while the id is needed up to the end of the test.
    const KtDbObjectId cloneId = cell.m_contents[0].m_objectId;
    EXPECT_NE(cloneId, ownedId);
    EXPECT_EQ(tableImp(*table)->m_rows[0].m_cells[0].m_contents[0].m_objectId, fieldId);
    // The test sets no flag on this cell, so the 1 comes from decomposeForSave.
    EXPECT_EQ(cell.m_format.m_dataFlags, 1);
    // The table is closed so that the save and the later open for reading can get at it.
    ASSERT_EQ(table->close(), Tavo::eOk);

    KtDbObjectId listId;
    ASSERT_EQ(db->getIdFromNamedObjectsDictionary(L"ACAD_FIELDLIST", listId), Tavo::eOk);
    // Opens the list anew at each call, so the second call, after the save, sees what is in it by
    // then. An object that is not a field list counts as not holding the id, and the object is
    // closed in either case.
    auto listed = [&](const KtDbObjectId &id) {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, listId, KtDb::kForRead), Tavo::eOk);
        auto *list = KtDbFieldList::cast(object);
        bool found = false;
        for (int i = 0; list && i < list->fieldCount(); ++i)
            found = found || list->getFieldAt(i) == id;
        if (object)
            (void)object->close();
        return found;
    };
    EXPECT_TRUE(listed(cloneId));
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, cloneId, KtDb::kForRead), Tavo::eOk);
        auto *clone = KtDbField::cast(object);
        ASSERT_NE(clone, nullptr);
        // The copy goes down to the children: the clone has one child, and that child has an id of
        // its own. If it shared the original's child, erasing the clone could take a part of the
        // drawing's field with it.
        ASSERT_EQ(clone->childCount(), 1);
        KtDbField *cloneChild = nullptr;
        ASSERT_EQ(clone->getChild(0, cloneChild, KtDb::kForRead), Tavo::eOk);
        EXPECT_NE(cloneChild->objectId(), childId);
        (void)cloneChild->close();
        (void)object->close();
    }

    // Once the file is written the drawing is as it was before.
    PvTempDir dir("tablefile");
    ASSERT_TRUE(dir.isValid());
    // The clone that has to disappear is the one from the direct decomposeForSave call above, so
    // the end of this save also undoes what was prepared before it began.
    ASSERT_EQ(db->dxfOut(dir.wpath("table.dxf").c_str(), 16, KtDb::kDwgAC1018), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, tableId, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(tableImp(*KtDbLinkedTableData::cast(object))
                      ->m_rows[0]
                      .m_cells[1]
                      .m_contents[0]
                      .m_objectId,
              ownedId);
    (void)object->close();
    // Four things are put back: the cell refers to the dictionary's field again, the clone is
    // erased, its entry is gone from the list, and the original field is untouched.
    EXPECT_TRUE(cloneId.isErased());
    EXPECT_FALSE(listed(cloneId));
    EXPECT_FALSE(ownedId.isErased());
}

// Only a copy of a field needs the list: a table without such fields makes none, which would
// stay in the drawing after the save.
TEST_F(KtDbLinkedTableDataFilingTest, SaveWithoutDictionaryFieldsMakesNoFieldList)
{
    auto *table = new KtDbLinkedTableData;
    ASSERT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
    ASSERT_EQ(table->setSize(1, 2), Tavo::eOk);
    // A field the table owns itself is filed as it is.
    KtDbCellContent content;
    content.m_contentType = KtDb::kCellContentTypeField;
    content.m_objectId = fieldId;
    tableImp(*table)->m_rows[0].m_cells[0].m_contents.append(content);
    KtDbObject *replaced = nullptr;
    KtDbObjectId replacedId;
    bool exchange = false;
    ASSERT_EQ(table->decomposeForSave(KtDb::kDwgAC1015, replaced, replacedId, exchange), Tavo::eOk);
    // The flag is set here too, though no field was copied, so preparing the cell for the save
    // does not depend on a clone being made.
    EXPECT_EQ(tableImp(*table)->m_rows[0].m_cells[0].m_format.m_dataFlags, 1);
    ASSERT_EQ(table->close(), Tavo::eOk);
    KtDbObjectId listId;
    // The lookup has to fail. This also relies on the set-up making no list when it adds its own
    // field to the database.
    EXPECT_NE(db->getIdFromNamedObjectsDictionary(L"ACAD_FIELDLIST", listId), Tavo::eOk);
}

TEST_F(KtDbLinkedTableDataFilingTest, DecomposeWithoutDatabaseAnswersNoDatabase)
{
    // The table is never added to a database. The call must answer with an error before it looks
    // for fields or a field list, since both need one.
    KtDbLinkedTableData loose;
    KtDbObject *replaced = nullptr;
    KtDbObjectId replacedId;
    bool exchange = false;
    EXPECT_EQ(loose.decomposeForSave(KtDb::kDwgAC1015, replaced, replacedId, exchange),
              Tavo::eNoDatabase);
}

TEST_F(KtDbLinkedTableDataFilingTest, CellGeometryGroupsReadBackAndLeaveTheNextGroup)
{
    KtDbCellGeometryData geometry;
    geometry.m_vector1 = KtGeVector3d(1, 2, 3);
    geometry.m_vector2 = KtGeVector3d(-4, 5, 0.5);
    // Gives 1.25, 2.5, 3.75 and 5, all different and exact in binary, so two values read in the
    // wrong order would show.
    for (int i = 0; i < 4; ++i)
        geometry.m_values[i] = 1.25 * (i + 1);
    PvTableDxfText out;
    ASSERT_EQ(geometry.dxfOut(&out), Tavo::eOk);
    // The comparison is with the whole list, so exactly one group 95 may be written, and it must
    // hold 0.
    EXPECT_EQ(out.valuesOf(95), std::vector<std::string>{"0"});

    // Group 90 stands for whatever comes after the geometry in a record. It is no part of the
    // geometry and must still be there when dxfIn returns.
    auto in = dxfOf(out.text + "90\n7\n");
    KtDbCellGeometryData read;
    ASSERT_EQ(read.dxfIn(in->filer.get()), Tavo::eOk);
    EXPECT_TRUE(read.m_vector1.isEqualTo(geometry.m_vector1));
    EXPECT_TRUE(read.m_vector2.isEqualTo(geometry.m_vector2));
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(read.m_values[i], geometry.m_values[i]);
    resbuf rb{};
    // The next read has to deliver the 90. If dxfIn had swallowed it while finding its end, the
    // record around the geometry would lose a group without any error.
    ASSERT_EQ(in->filer->readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(rb.restype, 90);
}
