// The table entity's DXF groups: its legacy model of counts, sizes, cells and overrides.

#include "KtDbDxfCodePage.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbSymbolTable.h"
#include "KtDbTableStyle.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbTableFileTestSupport.h"
#include "PvDbTableFuzzDriver.h"
#include "PvDbTableTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The groups of one ACAD_TABLE of a DXF text of that version, the filer standing on the first
// group after its group 0.
struct DxfTableInput
{
    std::string bytes;
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;

    DxfTableInput(KtDbDatabase *db, const std::string &groups, KtDb::KtDbDwgVersion version)
    {
        bytes = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + getDwgVerString(version)
                + "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nACAD_TABLE\n" + groups
                + "0\nENDSEC\n0\nEOF\n";
        stream.openBytes(bytes.data(), bytes.size());
        EXPECT_EQ(stream.setUp(), Tavo::eOk);
        EXPECT_EQ(stream.preParseHeader(false), Tavo::eOk);
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, db);
        resbuf rb{};
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype == 0 && rb.resval.rstring
                && std::wstring(rb.resval.rstring) == L"ACAD_TABLE")
                break;
        }
        filer->haltAtClassBoundries(true);
    }
};

// The groups of a table record before its own: the entity and the block reference.
const std::string kDxfTableHead = "100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n10\n0.0\n20\n"
                                  "0.0\n30\n0.0\n100\nAcDbTable\n";

// The groups written after the first of that code (and value, when given).
std::vector<std::pair<int, std::string>> dxfGroupsAfter(const PvTableDxfText &out, int code,
                                                        const char *value = nullptr)
{
    std::vector<std::pair<int, std::string>> after;
    bool seen = false;
    for (const auto &group : out.groups) {
        if (seen)
            after.push_back(group);
        seen = seen || (group.first == code && (!value || group.second == value));
    }
    return after;
}

// The handle of the id as DXF text files it.
std::string dxfHandleOf(const KtDbObjectId &id)
{
    wchar_t buffer[20] = {};
    id.handle().getIntoAsciiBuffer(buffer);
    return std::string(buffer, buffer + std::wcslen(buffer));
}

class KtDbTableDxfFilingTest : public PvDbTableTest
{
protected:
    void TearDown() override
    {
        for (KtDbTable *table : m_tables)
            delete table;
        PvDbTableTest::TearDown();
    }

    /// A table outside the database, deleted when the test ends.
    KtDbTable *blank()
    {
        m_tables.push_back(new KtDbTable);
        m_tables.back()->setDatabaseDefaults(db.get());
        return m_tables.back();
    }

    /// The groups read into a new table; the status in status.
    KtDbTable *read(const std::string &groups, KtDb::KtDbDwgVersion version,
                    Tavo::ErrorStatus *status = nullptr)
    {
        KtDbTable *table = blank();
        DxfTableInput in(db.get(), groups, version);
        const Tavo::ErrorStatus es = table->dxfInFields(in.filer.get());
        if (status)
            *status = es;
        else
            EXPECT_EQ(es, Tavo::eOk);
        return table;
    }

    /// The table's groups written at version and read into a new table.
    KtDbTable *again(KtDbTable *table, KtDb::KtDbDwgVersion version, PvTableDxfText &out)
    {
        EXPECT_EQ(table->dxfOutFields(&out), Tavo::eOk);
        return read(out.text, version);
    }

    static KtTableVariant valueOf(const KtDbTable *table, int key)
    {
        KtTableVariant value;
        EXPECT_TRUE(KtDbTableImp::of(table)->getValue(key, value)) << "key " << key;
        return value;
    }

    static bool hasKey(const KtDbTable *table, int key)
    {
        KtTableVariant value;
        return KtDbTableImp::of(table)->getValue(key, value);
    }

    static const KtTableCell &cellOf(KtDbTable *table, int row, int column)
    {
        static const KtTableCell none;
        const KtTableCell *cell = KtDbTableImp::of(table)->getCell(row, column);
        EXPECT_NE(cell, nullptr);
        return cell ? *cell : none;
    }

    KtDbObjectId standardTextStyle()
    {
        KtDbSymbolTable *styles = nullptr;
        EXPECT_EQ(db->getTextStyleTable(styles, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId id;
        (void)styles->getAt(L"Standard", id);
        (void)styles->close();
        return id;
    }

    std::vector<KtDbTable *> m_tables;
};

} // namespace

// Overrides that share a group code go to the keys their masks still expect, in the order the
// writer files them, and are written back in that order.
TEST_F(KtDbTableDxfFilingTest, SharedGroupsGoToThePendingKeysAndAreWrittenInTheirOrder)
{
    struct Case
    {
        const char *name;
        std::string groups;
        std::vector<int> keys;
        std::vector<int> absent;
        // The override groups written back, as code=value.
        std::string written;
    };

    const std::vector<Case> cases = {
            // Title content colour (bit 5) and title background colour (bit 11).
            {"table colours", "93\n2080\n64\n1\n63\n3\n", {6, 12}, {7, 8, 13, 14}, "64=1,63=3"},
            // Border colours of the title's top line (bit 0) and left line (bit 3).
            {"border colours", "94\n9\n63\n5\n64\n6\n", {43, 40}, {14, 8}, "63=5,64=6"},
            // Header and data top lineweights (bits 6 and 12).
            {"lineweights", "95\n4160\n274\n30\n274\n50\n", {76, 82}, {70}, "274=30,274=50"},
            // Title top, header top and data right visibilities.
            {"visibilities",
             "96\n131137\n284\n0\n284\n1\n289\n0\n",
             {100, 106, 117},
             {105},
             "284=0,284=1,289=0"},
            // A repeated group beyond its mask's bits is dropped.
            {"dropped", "93\n32\n64\n1\n64\n2\n", {6}, {7, 8}, "64=1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbTable *table = read(kDxfTableHead + "91\n0\n92\n0\n" + c.groups, KtDb::kDwgAC1021);
        for (int key : c.keys)
            EXPECT_TRUE(hasKey(table, key)) << key;
        for (int key : c.absent)
            EXPECT_FALSE(hasKey(table, key)) << key;
        PvTableDxfText out(KtDb::kDwgAC1021);
        ASSERT_EQ(table->dxfOutFields(&out), Tavo::eOk);
        std::string written;
        for (const auto &group : dxfGroupsAfter(out, 96))
            written +=
                    (written.empty() ? "" : ",") + std::to_string(group.first) + "=" + group.second;
        EXPECT_EQ(written, c.written);
    }
    KtDbTable *colours = read(kDxfTableHead + cases[0].groups, KtDb::kDwgAC1021);
    EXPECT_EQ(valueOf(colours, 6).getCmColor().colorIndex(), 1);
    EXPECT_EQ(valueOf(colours, 12).getCmColor().colorIndex(), 3);
    KtDbTable *shown = read(kDxfTableHead + cases[3].groups, KtDb::kDwgAC1021);
    EXPECT_TRUE(valueOf(shown, 100).getBool());
    EXPECT_FALSE(valueOf(shown, 106).getBool());
    EXPECT_TRUE(valueOf(shown, 117).getBool());
    KtDbTable *weights = read(kDxfTableHead + cases[2].groups, KtDb::kDwgAC1021);
    EXPECT_EQ(valueOf(weights, 76).getInt16(), 30);
    EXPECT_EQ(valueOf(weights, 82).getInt16(), 50);
}

// A mask bit whose key the list lacks still files a value, so that the groups after it keep
// their keys.
TEST_F(KtDbTableDxfFilingTest, AnnouncedKeyWithoutValueIsWrittenAsItsDefault)
{
    // Bits 5 and 7: key 8 comes first in the group order and is read from the first 64.
    KtDbTable *table = read(kDxfTableHead + "93\n160\n64\n4\n", KtDb::kDwgAC1021);
    ASSERT_TRUE(hasKey(table, 8));
    ASSERT_FALSE(hasKey(table, 6));
    PvTableDxfText out(KtDb::kDwgAC1021);
    KtDbTable *back = again(table, KtDb::kDwgAC1021, out);
    EXPECT_EQ(out.valuesOf(64).size(), 2u);
    EXPECT_EQ(valueOf(back, 8).getCmColor().colorIndex(), 4);
    EXPECT_TRUE(hasKey(back, 6));
}

// From the 2010 format on the first group 280 is the writer's marker, not the title's
// suppression; an unknown text style leaves the null id.
TEST_F(KtDbTableDxfFilingTest, MarkerIsNoOverrideAndUnknownStylesAreNull)
{
    KtDbTable *marked = read(kDxfTableHead + "280\n0\n", KtDb::kDwgAC1024);
    EXPECT_FALSE(hasKey(marked, 1));
    KtDbTable *old = read(kDxfTableHead + "280\n1\n93\n1\n", KtDb::kDwgAC1021);
    EXPECT_TRUE(valueOf(old, 1).getBool());
    KtDbTable *both = read(kDxfTableHead + "280\n0\n280\n1\n", KtDb::kDwgAC1027);
    EXPECT_TRUE(valueOf(both, 1).getBool());

    const KtDbObjectId standard = standardTextStyle();
    ASSERT_FALSE(standard.isNull());
    // Keys 20 and 18 (bits 19 and 17).
    KtDbTable *styles = read(kDxfTableHead
                                     + "93\n655360\n7\nStandard\n7\nNoSuchStyle\n91\n1\n92\n"
                                       "1\n171\n1\n7\nNoSuchStyle\n",
                             KtDb::kDwgAC1021);
    EXPECT_EQ(valueOf(styles, 20).getObjectId(), standard);
    EXPECT_TRUE(valueOf(styles, 18).getObjectId().isNull());
    KtTableVariant cellStyle;
    ASSERT_TRUE(cellOf(styles, 0, 0).getValue(134, cellStyle));
    EXPECT_TRUE(cellStyle.getObjectId().isNull());

    PvTableDxfText out(KtDb::kDwgAC1027);
    ASSERT_EQ(marked->dxfOutFields(&out), Tavo::eOk);
    const auto tail = dxfGroupsAfter(out, 100, "AcDbTable");
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.front(), std::make_pair(280, std::string("0")));
    PvTableDxfText older(KtDb::kDwgAC1021);
    ASSERT_EQ(old->dxfOutFields(&older), Tavo::eOk);
    EXPECT_EQ(older.joinedValuesOf(280), "1");
}

// A visibility override holds whether its line shows: the row-type and cell setters keep true
// for a visible line, both files carry it as 0, and the content built from it shows the line.
TEST_F(KtDbTableDxfFilingTest, AVisibleLineIsTrueInMemoryAndZeroInTheFiles)
{
    KtDbTable *table = newTable(3, 3);
    m_tables.push_back(table);
    KtDbTableImp *imp = KtDbTableImp::of(table);
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, table->tableStyle(), KtDb::kForWrite), Tavo::eOk);
        auto *style = KtDbTableStyle::cast(object);
        ASSERT_NE(style, nullptr);
        ASSERT_EQ(style->setGridVisibility(KtDb::kInvisible, KtDb::kHorzTop, KtDb::kTitleRow),
                  Tavo::eOk);
        ASSERT_EQ(style->setGridVisibility(KtDb::kVisible, KtDb::kVertRight, KtDb::kDataRow),
                  Tavo::eOk);
        (void)object->close();
    }
    ASSERT_EQ(table->setGridVisibility(KtDb::kVisible, KtDb::kHorzTop, KtDb::kTitleRow), Tavo::eOk);
    ASSERT_EQ(table->setGridVisibility(KtDb::kInvisible, KtDb::kVertRight, KtDb::kDataRow),
              Tavo::eOk);
    EXPECT_TRUE(valueOf(table, 100).getBool());
    EXPECT_FALSE(valueOf(table, 117).getBool());
    // A cell's left edge hidden where its row shows it.
    ASSERT_EQ(table->setGridVisibility(1, 1, short{KtDb::kLeftMask}, KtDb::kInvisible), Tavo::eOk);
    KtTableVariant edge;
    ASSERT_TRUE(cellOf(table, 1, 1).getValue(147, edge));
    EXPECT_FALSE(edge.getBool());
    imp->updateFlagOverrides();

    PvTableDxfText out(KtDb::kDwgAC1021);
    KtDbTable *back = again(table, KtDb::kDwgAC1021, out);
    std::string written;
    for (const auto &group : dxfGroupsAfter(out, 96)) {
        if (group.first == 141)
            break;
        written += (written.empty() ? "" : ",") + std::to_string(group.first) + "=" + group.second;
    }
    EXPECT_EQ(written, "284=0,289=1");
    EXPECT_TRUE(valueOf(back, 100).getBool());
    EXPECT_FALSE(valueOf(back, 117).getBool());
    EXPECT_EQ(out.joinedValuesOf(288), "1");
    ASSERT_TRUE(cellOf(back, 1, 1).getValue(147, edge));
    EXPECT_FALSE(edge.getBool());

    PvTableMemoryFiler dwg;
    dwg.m_version = KtDb::kDwgAC1021;
    imp->dwgOutBorderVisibilityOverrides(&dwg);
    dwg.rewindForRead();
    bool present = false;
    int mask = 0;
    short top = -1;
    short right = -1;
    ASSERT_EQ(dwg.readBool(&present), Tavo::eOk);
    ASSERT_EQ(dwg.readInt32(&mask), Tavo::eOk);
    ASSERT_EQ(dwg.readInt16(&top), Tavo::eOk);
    ASSERT_EQ(dwg.readInt16(&right), Tavo::eOk);
    EXPECT_TRUE(present);
    EXPECT_EQ(mask, (1 << 0) | (1 << 17));
    EXPECT_EQ(top, 0);
    EXPECT_EQ(right, 1);

    KtDbTableContent content;
    imp->makeContent(table, &content);
    EXPECT_EQ(content.gridVisibility(0, 0, KtDb::kHorzTop), KtDb::kVisible);
    EXPECT_EQ(content.gridVisibility(2, 2, KtDb::kVertRight), KtDb::kInvisible);
    EXPECT_EQ(content.gridVisibility(1, 1, KtDb::kVertLeft), KtDb::kInvisible);
}

// Counts, sizes, the table's own fields and every cell field survive a round trip; the content
// is sized, measured and styled from what was read.
TEST_F(KtDbTableDxfFilingTest, RoundTripKeepsTheLegacyModelAndFeedsTheContent)
{
    const KtDbObjectId style = addStyle();
    const KtDbObjectId standard = standardTextStyle();
    const std::string record =
            kDxfTableHead + "342\n" + dxfHandleOf(style)
            + "\n11\n0.0\n21\n1.0\n31\n0.0\n90\n22\n91\n2\n92\n3\n93\n24\n40\n0.25\n41\n0.125\n"
              "141\n1.5\n141\n2.5\n142\n3.0\n142\n4.0\n142\n5.0\n"
              // (0, 0): a text cell with overrides and edge data on its bottom and left edges.
              "171\n1\n172\n12\n173\n0\n174\n0\n175\n2\n176\n1\n91\n204855\n178\n0\n145\n0.5\n"
              "170\n5\n283\n1\n63\n3\n7\nStandard\n278\n13\n286\n1\n288\n0\n92\n7\n"
              // (0, 1): covered by the merge.
              "171\n1\n173\n1\n"
              // (0, 2): a block cell with two attribute values.
              "171\n2\n174\n1\n340\n"
            + dxfHandleOf(style) + "\n144\n2.0\n179\n2\n331\n" + dxfHandleOf(style)
            + "\n300\nfirst\n331\n0\n300\nsecond\n"
              "171\n1\n171\n1\n171\n1\n";
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1021, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(getDwgVerString(version));
        KtDbTable *first = read(record, version);
        PvTableDxfText out(version);
        KtDbTable *table = again(first, version, out);
        const KtDbTableImp *imp = KtDbTableImp::of(table);
        EXPECT_EQ(imp->legacyRowCount(), 2);
        EXPECT_EQ(imp->legacyColumnCount(), 3);
        EXPECT_EQ(out.joinedValuesOf(141), "1.5,2.5");
        EXPECT_EQ(out.joinedValuesOf(142), "3,4,5");
        EXPECT_EQ(out.valuesOf(90).front(), "22");
        EXPECT_EQ(out.valuesOf(93).front(), "24");
        EXPECT_EQ(imp->direction(), KtGeVector3d::kYAxis);
        EXPECT_EQ(imp->tableStyle(), style);
        EXPECT_DOUBLE_EQ(valueOf(table, 4).getDouble(), 0.25);
        EXPECT_DOUBLE_EQ(valueOf(table, 5).getDouble(), 0.125);

        const KtTableCell &text = cellOf(table, 0, 0);
        EXPECT_EQ(text.m_cellType, KtDb::kTextCell);
        EXPECT_EQ(text.m_edgeBits, 12);
        EXPECT_EQ(text.m_mergedColumns, 2);
        EXPECT_EQ(text.m_neighbourOverrides, 204855);
        EXPECT_EQ(text.m_furtherWord, 7);
        EXPECT_DOUBLE_EQ(text.m_blockRotation, 0.5);
        KtTableVariant value;
        ASSERT_TRUE(text.getValue(130, value));
        EXPECT_EQ(value.getInt16(), 5);
        ASSERT_TRUE(text.getValue(131, value));
        EXPECT_TRUE(value.getBool());
        ASSERT_TRUE(text.getValue(132, value));
        EXPECT_EQ(value.getCmColor().colorIndex(), 3);
        ASSERT_TRUE(text.getValue(134, value));
        EXPECT_EQ(value.getObjectId(), standard);
        ASSERT_TRUE(text.getValue(143, value));
        EXPECT_EQ(value.getInt16(), 13);
        ASSERT_TRUE(text.getValue(146, value));
        EXPECT_FALSE(value.getBool());
        ASSERT_TRUE(text.getValue(147, value));
        EXPECT_TRUE(value.getBool());
        EXPECT_EQ(cellOf(table, 0, 1).m_valueLock, 1);

        const KtTableCell &block = cellOf(table, 0, 2);
        EXPECT_EQ(block.m_cellType, KtDb::kBlockCell);
        EXPECT_EQ(block.m_blockOption, 1);
        EXPECT_EQ(block.m_objectId, style);
        EXPECT_DOUBLE_EQ(block.m_blockScale, 2.0);
        ASSERT_EQ(block.m_attributes.length(), 2);
        EXPECT_EQ(block.m_attributes[0].attDefId, style);
        EXPECT_EQ(std::wstring(block.m_attributes[0].text.kwszPtr()), L"first");
        EXPECT_TRUE(block.m_attributes[1].attDefId.isNull());
        EXPECT_EQ(std::wstring(block.m_attributes[1].text.kwszPtr()), L"second");

        const KtDbTableContent *content = imp->getContentPtr();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->numRows(), 2);
        EXPECT_EQ(content->numColumns(), 3);
        EXPECT_DOUBLE_EQ(content->rowHeight(1), 2.5);
        EXPECT_DOUBLE_EQ(content->columnWidth(2), 5.0);
        EXPECT_DOUBLE_EQ(content->margin(-1, -1, KtDb::kCellMarginRight), 0.25);
        EXPECT_DOUBLE_EQ(content->margin(-1, -1, KtDb::kCellMarginBottom), 0.125);
        EXPECT_EQ(content->tableStyleId(), style);

        // Read again over its own content, the table keeps its size.
        DxfTableInput twice(db.get(), out.text, version);
        ASSERT_EQ(table->dxfInFields(twice.filer.get()), Tavo::eOk);
        EXPECT_EQ(content->numRows(), 2);
        EXPECT_EQ(content->numColumns(), 3);
    }
}

// A block cell's attribute count is a 16-bit group: a cell with more values writes as many as
// it can name, so that the file reads back instead of holding a negative count.
TEST_F(KtDbTableDxfFilingTest, ABlockCellWritesNoMoreAttributesThanItsCountCanName)
{
    KtTableCell cell;
    cell.m_cellType = KtDb::kBlockCell;
    for (int i = 0; i < 40000; ++i)
        cell.m_attributes.append(KtTableAttrDef());
    PvTableDxfText out(KtDb::kDwgAC1027);
    cell.dxfOut(&out, db.get(), KtDbObjectId());
    ASSERT_EQ(out.valuesOf(179).size(), 1u);
    EXPECT_EQ(out.valuesOf(179).front(), "32767");
    EXPECT_EQ(out.valuesOf(331).size(), 32767u);
}

// The cell flags go as 32 bits from the 2007 format on and as their low 16 bits before; the
// edge data of a virtual edge or of an edge without grid line data is not filed.
TEST_F(KtDbTableDxfFilingTest, CellFlagsAndEdgesByVersion)
{
    // Bits 0, 16 (bottom visibility) and 17 (left visibility); top visibility (bit 14) on an
    // edge without grid line data and right visibility (bit 15) on a virtual edge.
    const std::string record = kDxfTableHead
                               + "91\n1\n92\n1\n171\n1\n172\n14\n91\n245761\n178\n2\n170\n4\n"
                                 "289\n0\n285\n0\n286\n1\n288\n0\n";
    KtDbTable *table = read(record, KtDb::kDwgAC1021);
    ASSERT_EQ(cellOf(table, 0, 0).m_neighbourOverrides, 245761);

    PvTableDxfText wide(KtDb::kDwgAC1021);
    KtDbTable *back = again(table, KtDb::kDwgAC1021, wide);
    EXPECT_EQ(cellOf(back, 0, 0).m_neighbourOverrides, 245761);
    EXPECT_EQ(wide.joinedValuesOf(286), "1");
    EXPECT_EQ(wide.joinedValuesOf(288), "0");
    EXPECT_TRUE(wide.valuesOf(289).empty());
    EXPECT_TRUE(wide.valuesOf(285).empty());
    EXPECT_TRUE(wide.valuesOf(177).empty());

    PvTableDxfText narrow(KtDb::kDwgAC1018);
    KtDbTable *old = again(table, KtDb::kDwgAC1018, narrow);
    EXPECT_EQ(narrow.joinedValuesOf(177), std::to_string(short(0xC001)));
    EXPECT_EQ(cellOf(old, 0, 0).m_neighbourOverrides, 0xC001);
    EXPECT_TRUE(narrow.valuesOf(301).empty());
}

// A cell of an old-format file takes its text from groups 3 and 1, the 3 part first, and a cell
// without any text gets the empty text; writing files the text as group 1.
TEST_F(KtDbTableDxfFilingTest, OldFormatCellTextJoinsItsGroups)
{
    KtDbTable *table = read(kDxfTableHead + "91\n1\n92\n2\n171\n1\n3\nfirst \n1\npart\n171\n1\n",
                            KtDb::kDwgAC1018);
    const KtTableCell &text = cellOf(table, 0, 0);
    EXPECT_EQ(text.m_value.dataType(), KtValue::kString);
    EXPECT_EQ(std::wstring(text.m_value.format()), L"first part");
    const KtTableCell &empty = cellOf(table, 0, 1);
    EXPECT_EQ(empty.m_value.dataType(), KtValue::kString);
    EXPECT_EQ(std::wstring(empty.m_value.format()), L"");

    PvTableDxfText out(KtDb::kDwgAC1018);
    KtDbTable *back = again(table, KtDb::kDwgAC1018, out);
    EXPECT_EQ(out.joinedValuesOf(1), "first part,");
    EXPECT_EQ(std::wstring(cellOf(back, 0, 0).m_value.format()), L"first part");

    // From the 2007 format on the value record carries the text.
    PvTableDxfText wide(KtDb::kDwgAC1021);
    KtDbTable *later = again(back, KtDb::kDwgAC1021, wide);
    EXPECT_EQ(wide.joinedValuesOf(301), "CELL_VALUE,CELL_VALUE");
    EXPECT_EQ(std::wstring(cellOf(later, 0, 0).m_value.format()), L"first part");
}

// Counts the record cannot back are refused with a filer error; the table keeps its counts,
// cells and content.
TEST_F(KtDbTableDxfFilingTest, DamagedCountsAreRefused)
{
    const std::vector<std::pair<const char *, std::string>> cases = {
            {"negative rows", "91\n-3\n92\n2\n171\n1\n"},
            {"negative columns", "91\n2\n92\n-1\n"},
            {"over a million cells", "91\n2000\n92\n1000\n171\n1\n"},
            {"a million cells, one filed", "91\n1000000\n92\n1\n141\n1.0\n171\n1\n"},
            {"fewer cells than counted", "91\n2\n92\n2\n171\n1\n171\n1\n171\n1\n"},
            {"no cells", "91\n2\n92\n2\n141\n1.0\n141\n1.0\n"},
            {"negative attribute count", "91\n1\n92\n1\n171\n2\n179\n-5\n331\n0\n300\nx\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        Tavo::ErrorStatus es = Tavo::eOk;
        KtDbTable *table = read(kDxfTableHead + c.second, KtDb::kDwgAC1021, &es);
        EXPECT_NE(es, Tavo::eOk);
        const KtDbTableImp *imp = KtDbTableImp::of(table);
        EXPECT_EQ(imp->legacyRowCount(), 0);
        EXPECT_EQ(imp->legacyColumnCount(), 0);
        EXPECT_EQ(imp->getContentPtr()->numRows(), 0);
    }
    // Without the subclass data nothing is read and nothing is wrong.
    Tavo::ErrorStatus es = Tavo::eBadDxfSequence;
    KtDbTable *unmarked = read("100\nAcDbEntity\n8\n0\n91\n3\n", KtDb::kDwgAC1021, &es);
    EXPECT_EQ(es, Tavo::eOk);
    EXPECT_EQ(KtDbTableImp::of(unmarked)->legacyRowCount(), 0);
    // A zero direction gives the columns no axis: the table keeps the one it has.
    KtDbTable *flat = read(kDxfTableHead + "11\n0.0\n21\n0.0\n31\n0.0\n", KtDb::kDwgAC1021);
    EXPECT_EQ(KtDbTableImp::of(flat)->direction(), KtGeVector3d::kXAxis);
}

namespace {

struct DxfCorpusTable
{
    std::string path;
    std::wstring handle;
    int rows = 0;
    int columns = 0;
    std::string widths;
    std::string heights;
    std::vector<std::wstring> texts;
};

void dxfMeasure(KtDbTable *table, DxfCorpusTable &found)
{
    KtDbTableImp *imp = KtDbTableImp::of(table);
    found.rows = imp->legacyRowCount();
    found.columns = imp->legacyColumnCount();
    PvTableDxfText out(KtDb::kDwgAC1027);
    EXPECT_EQ(table->dxfOutFields(&out), Tavo::eOk);
    found.widths = out.joinedValuesOf(142);
    found.heights = out.joinedValuesOf(141);
    found.texts.clear();
    for (int row = 0; row < found.rows; ++row) {
        for (int column = 0; column < found.columns; ++column) {
            const KtTableCell *cell = imp->getCell(row, column);
            const wchar_t *text = cell ? cell->m_value.format() : nullptr;
            found.texts.push_back(text ? text : L"");
        }
    }
}

} // namespace

// The tables of the corpus drawings read with their counts, sizes and texts, and keep them
// through the writer in a new and an old version.
TEST_F(KtDbTableDxfFilingTest, CorpusTablesReadAndWriteBack)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    std::vector<DxfCorpusTable> all;
    (void)pvDbWalkCorpusDxfObjects<KtDbDxfInFiler>(
            "AC1015", "AC1027",
            [](const PvDbCorpusDxfFile &file) {
                return file.bytes.find("ACAD_TABLE") != std::string::npos;
            },
            pvDbIsEntitySection,
            [&](const std::wstring &type, KtDbDxfInFiler &filer, const PvDbCorpusDxfFile &file) {
                if (type != L"ACAD_TABLE")
                    return true;
                DxfCorpusTable found;
                found.path = file.path;
                resbuf rb{};
                if (filer.readResBuf(&rb) == Tavo::eOk && rb.restype == 5 && rb.resval.rstring)
                    found.handle = rb.resval.rstring;
                (void)filer.pushBackItem();
                auto *table = new KtDbTable;
                EXPECT_EQ(filer.database()->addKtDbObject(table), Tavo::eOk);
                filer.haltAtClassBoundries(true);
                EXPECT_EQ(table->dxfIn(&filer), Tavo::eOk) << file.path;
                dxfMeasure(table, found);
                for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1027, KtDb::kDwgAC1018}) {
                    SCOPED_TRACE(file.path + " " + getDwgVerString(version));
                    PvTableDxfText out(version);
                    EXPECT_EQ(table->dxfOutFields(&out), Tavo::eOk);
                    auto *copy = new KtDbTable;
                    EXPECT_EQ(filer.database()->addKtDbObject(copy), Tavo::eOk);
                    DxfTableInput in(filer.database(), out.text, version);
                    EXPECT_EQ(copy->dxfInFields(in.filer.get()), Tavo::eOk);
                    DxfCorpusTable back;
                    dxfMeasure(copy, back);
                    EXPECT_EQ(back.rows, found.rows);
                    EXPECT_EQ(back.columns, found.columns);
                    EXPECT_EQ(back.widths, found.widths);
                    EXPECT_EQ(back.heights, found.heights);
                    EXPECT_EQ(back.texts, found.texts);
                    (void)copy->erase();
                    (void)copy->close();
                }
                (void)table->erase();
                (void)table->close();
                all.push_back(found);
                return true;
            });
    std::map<std::string, int> seen;
    for (const DxfCorpusTable &found : all) {
        SCOPED_TRACE(found.path);
        if (found.path.find("example_20") != std::string::npos) {
            ++seen["example"];
            EXPECT_EQ(found.rows, 20);
            EXPECT_EQ(found.columns, 9);
            EXPECT_EQ(found.handle, L"4F2");
        } else if (found.path.find("2000__TS1.dxf") != std::string::npos) {
            ++seen["ts1"];
            EXPECT_EQ(found.rows, 3);
            EXPECT_EQ(found.columns, 5);
            EXPECT_NE(std::find(found.texts.begin(), found.texts.end(), L"some text"),
                      found.texts.end());
            EXPECT_NE(std::find(found.texts.begin(), found.texts.end(), L"some texst"),
                      found.texts.end());
        } else if (found.path.find("examples_dxf__acad_table_simple.dxf") != std::string::npos) {
            ++seen["simple"];
            EXPECT_EQ(found.rows, 3);
            EXPECT_EQ(found.columns, 3);
            EXPECT_EQ(found.widths, "152,152,152");
        }
    }
    EXPECT_GE(seen["example"], 5);
    EXPECT_EQ(seen["ts1"], 1);
    EXPECT_EQ(seen["simple"], 1);
}

// Every seed of the table fuzzer runs through its driver, so the driver is built and kept sound.
// The seeds the table's own writer made ("dwg-written-...") must still read whole in the form
// the driver gives them, or the fuzzer would start its DWG search from records the reader
// refuses at once.
TEST(PvDbTableFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("table");
    int written = 0;
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbTable(seed.bytes.data(), seed.bytes.size()), 0);
        if (seed.name.rfind("dwg-written-", 0) != 0)
            continue;
        ++written;
        Tavo::ErrorStatus read = Tavo::eNotApplicable;
        int rows = 0;
        (void)PvDbObjectFuzz::run(
                seed.bytes.data(), seed.bytes.size(),
                [](KtDbDatabase &, const std::uint8_t *, std::size_t) {},
                [&](KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data,
                    std::size_t size) {
                    (void)PvDbObjectFuzz::addAndRead(db, new KtDbTable, [&](KtDbObject *object) {
                        PvDbObjectFuzz::readDwgBytes(
                                db, PvDbObjectFuzz::dwgVersion(form), data, size,
                                [&](KtDbDwgFiler *filer) { read = object->dwgInFields(filer); });
                        // Older versions carry the legacy model, newer ones the content.
                        auto *table = static_cast<KtDbTable *>(object);
                        rows = std::max(table->numRows(),
                                        KtDbTableImp::of(table)->legacyRowCount());
                        (void)object->close();
                    });
                });
        EXPECT_EQ(read, Tavo::eOk);
        EXPECT_EQ(rows, 3);
    }
    EXPECT_FALSE(seeds.empty());
    EXPECT_GE(written, 3);
}
