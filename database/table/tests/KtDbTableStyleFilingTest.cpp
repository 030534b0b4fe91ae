// The DWG and DXF forms of table styles and of their cell style records and blocks.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbTableStyle.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbTableFileTestSupport.h"
#include "PvDbTableStyleFuzzDriver.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

/// A cell style with a value in every field the filing carries.
KtDbCellStyle tableStyleFilingSample()
{
    // Each value set here has its counterpart in tableStyleFilingExpectSample. Change the two
    // together, or the round-trip tests fail although the filing code is right.
    KtDbCellStyle cell;
    cell.m_kind = 5;
    // The flag has to be nonzero for the rest of the record to be written: a default cell, whose
    // flag is 0, files only its kind word and this flag.
    cell.m_dataFlags = 1;
    cell.m_overrideFlags = KtDb::kCellPropAlignment | KtDb::kCellPropMarginTop;
    cell.m_valueFlags = KtDb::kCellPropMergeAll;
    (void)cell.m_backgroundColor.setColorIndex(4);
    cell.m_backgroundFill = true;
    cell.m_contentLayout = 2;
    cell.m_propertyOverrideFlags = KtDb::kCellPropTextHeight;
    cell.m_propertyFlags = 0x77;
    cell.m_dataType = 2;
    cell.m_unitType = 1;
    cell.m_format = L"%lu2%pr3";
    cell.m_rotation = 0.25;
    cell.m_scale = 2.0;
    cell.m_alignment = KtDb::kMiddleRight;
    (void)cell.m_contentColor.setColorIndex(3);
    cell.m_textHeight = 0.3;
    // Switches the margins into the record. With 0 here the margin values below stay in memory but
    // are left out of the DWG bytes.
    cell.m_marginOverride = 1;
    // The margins run 0.1, 0.2, 0.3 and so on, so two margins read back in swapped order would
    // show up as a mismatch.
    for (int i = 0; i < KtDbCellStyle::kMarginCount; ++i)
        cell.m_margins[i] = 0.1 * (i + 1);
    // The slot's m_type is left alone on purpose of the checks: the slot index already decides it,
    // and slot 3 is expected to come back as kVertLeft.
    KtDbTableGridLine &line = cell.m_gridLines[3];
    line.m_hasData = 1;
    line.m_overrideFlags = KtDb::kGridPropColor;
    line.m_lineStyle = KtDb::kGridLineStyleDouble;
    (void)line.m_color.setColorIndex(1);
    line.m_lineWeight = KtDb::kLnWt050;
    line.m_visibility = KtDb::kInvisible;
    line.m_doubleLineSpacing = 0.2;
    // A second edge with nothing but its flag set. It makes the reader place two records in slots
    // that are not adjacent, and it is why the DXF text holds GRIDFORMAT_BEGIN twice.
    cell.m_gridLines[5].m_hasData = 1;
    return cell;
}

// Uses EXPECT throughout, so one run reports every field that differs and not just the first. The
// margins are recomputed with the same expression the sample uses, which keeps the comparison free
// of rounding differences.
void tableStyleFilingExpectSample(const KtDbCellStyle &cell)
{
    EXPECT_EQ(cell.m_kind, 5);
    EXPECT_EQ(cell.m_dataFlags, 1);
    EXPECT_EQ(cell.m_overrideFlags, KtDb::kCellPropAlignment | KtDb::kCellPropMarginTop);
    EXPECT_EQ(cell.m_valueFlags, KtDb::kCellPropMergeAll);
    EXPECT_EQ(cell.m_backgroundColor.colorIndex(), 4);
    EXPECT_TRUE(cell.m_backgroundFill);
    EXPECT_EQ(cell.m_contentLayout, 2);
    EXPECT_EQ(cell.m_propertyOverrideFlags, KtDb::kCellPropTextHeight);
    EXPECT_EQ(cell.m_propertyFlags, 0x77);
    EXPECT_EQ(cell.m_dataType, 2);
    EXPECT_EQ(cell.m_unitType, 1);
    EXPECT_EQ(cell.m_format.compare(L"%lu2%pr3"), 0);
    EXPECT_DOUBLE_EQ(cell.m_rotation, 0.25);
    EXPECT_DOUBLE_EQ(cell.m_scale, 2.0);
    EXPECT_EQ(cell.m_alignment, KtDb::kMiddleRight);
    EXPECT_EQ(cell.m_contentColor.colorIndex(), 3);
    EXPECT_DOUBLE_EQ(cell.m_textHeight, 0.3);
    EXPECT_EQ(cell.m_marginOverride, 1);
    for (int i = 0; i < KtDbCellStyle::kMarginCount; ++i)
        EXPECT_DOUBLE_EQ(cell.m_margins[i], 0.1 * (i + 1));
    const KtDbTableGridLine &line = cell.m_gridLines[3];
    EXPECT_EQ(line.m_type, KtDb::kVertLeft);
    EXPECT_EQ(line.m_hasData, 1);
    EXPECT_EQ(line.m_overrideFlags, KtDb::kGridPropColor);
    EXPECT_EQ(line.m_lineStyle, KtDb::kGridLineStyleDouble);
    EXPECT_EQ(line.m_color.colorIndex(), 1);
    EXPECT_EQ(line.m_lineWeight, KtDb::kLnWt050);
    EXPECT_EQ(line.m_visibility, KtDb::kInvisible);
    EXPECT_DOUBLE_EQ(line.m_doubleLineSpacing, 0.2);
    EXPECT_EQ(cell.m_gridLines[5].m_hasData, 1);
    // Slot 0 was not flagged in the sample, so a reader that marks edges for which no record came
    // fails here.
    EXPECT_EQ(cell.m_gridLines[0].m_hasData, 0);
}

class KtDbTableStyleFilingTest : public PvEntityDatabaseTest
{
protected:
    KtDbTableStyleFilingTest() : PvEntityDatabaseTest(true) {}

    /// A DXF input filer over the groups, positioned after the object's type.
    std::unique_ptr<PvEntityDxfGroups> dxfOf(const std::string &groups)
    {
        // The returned object owns the filer that reads the groups, so the caller must keep it
        // alive for as long as it uses in->filer.get().
        auto groupsIn = std::make_unique<PvEntityDxfGroups>(db.get(), groups, false, "TABLESTYLE");
        groupsIn->filer->haltAtClassBoundries(true);
        return groupsIn;
    }

    /// A new table style of the database, open for write.
    KtDbTableStyle *added()
    {
        // Once added, the style belongs to the database: the caller closes it and must not delete
        // it. A failed add is recorded as a test failure, but the pointer is still returned.
        auto *style = new KtDbTableStyle;
        EXPECT_EQ(db->addKtDbObject(style), Tavo::eOk);
        return style;
    }

    // Files one cell style into a filer of its own and hands back the raw bytes, so that tests can
    // compare records by content or length, or cut and extend them. A failed write is reported,
    // yet whatever was written still comes back.
    static std::vector<unsigned char> dwgOf(const KtDbCellStyle &cell)
    {
        PvDbMemoryTestFiler filer;
        EXPECT_EQ(cell.dwgOut(&filer), Tavo::eOk);
        return filer.bytes();
    }
};

} // namespace

TEST_F(KtDbTableStyleFilingTest, ACellStyleRecordGoesToDwgAndBackWhole)
{
    const KtDbCellStyle sample = tableStyleFilingSample();
    PvDbMemoryTestFiler filer;
    ASSERT_EQ(sample.dwgOut(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDbCellStyle read;
    ASSERT_EQ(read.dwgIn(&filer), Tavo::eOk);
    // Equal position and length show that the reader took exactly what the writer put out. A
    // reader that stopped short would pass the field checks but leave the next record in a longer
    // stream misaligned.
    EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
    tableStyleFilingExpectSample(read);

    // Without data only the kind word and the flag; without margin override no margins.
    KtDbCellStyle empty;
    // The expected bytes are built through the same filer, so they pin the widths as well as the
    // values: a 32-bit kind of 1, then a 16-bit flag of 0.
    PvDbMemoryTestFiler head;
    (void)head.writeInt32(1);
    (void)head.writeInt16(0);
    EXPECT_EQ(dwgOf(empty), head.bytes());
    KtDbCellStyle noMargins = sample;
    noMargins.m_marginOverride = 0;
    PvDbMemoryTestFiler margins;
    for (double margin : sample.m_margins)
        (void)margins.writeDouble(margin);
    // The margin flag is filed in both records, so their sizes differ by the margin doubles alone.
    // That size is measured with a filer, which spares the test from knowing how a double is
    // stored.
    EXPECT_EQ(dwgOf(sample).size() - dwgOf(noMargins).size(), margins.bytes().size());
}

TEST_F(KtDbTableStyleFilingTest, DamagedCellStyleRecordsLeaveTheTopEdgeAndGiveAStatus)
{
    // A grid record of a type no slot has would otherwise land on the top edge.
    KtDbCellStyle odd = tableStyleFilingSample();
    odd.m_gridLines[0].m_type = 64;
    // Without this flag slot 0 would not be written at all, and the type 64 would never reach the
    // reader.
    odd.m_gridLines[0].m_hasData = 1;
    // A weight other than the kLnWtByBlock expected below, so that a record wrongly stored in the
    // top edge can be seen.
    odd.m_gridLines[0].m_lineWeight = KtDb::kLnWt100;
    PvDbMemoryTestFiler filer;
    ASSERT_EQ(odd.dwgOut(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDbCellStyle read;
    // An unknown edge type is no error: the reader consumes that record, drops it and goes on. The
    // weight found in slot 3 afterwards proves that the records behind it were still read in step.
    ASSERT_EQ(read.dwgIn(&filer), Tavo::eOk);
    EXPECT_EQ(read.m_gridLines[0].m_type, KtDb::kHorzTop);
    EXPECT_EQ(read.m_gridLines[0].m_lineWeight, KtDb::kLnWtByBlock);
    EXPECT_EQ(read.m_gridLines[0].m_hasData, 0);
    EXPECT_EQ(read.getGridLine(64), nullptr);
    EXPECT_EQ(read.m_gridLines[3].m_lineWeight, KtDb::kLnWt050);

    PvTableDxfText out(KtDb::kDwgAC1027, true);
    ASSERT_EQ(odd.dxfOutTABLEFORMAT(&out), Tavo::eOk);
    // The same damaged cell goes through the DXF form, which has to treat the unknown edge as the
    // DWG form does: status eOk, top edge untouched, left edge read.
    auto in = dxfOf(out.text);
    KtDbCellStyle dxfRead;
    ASSERT_EQ(dxfRead.dxfInTABLEFORMAT(in->filer.get()), Tavo::eOk);
    EXPECT_EQ(dxfRead.m_gridLines[0].m_type, KtDb::kHorzTop);
    EXPECT_EQ(dxfRead.m_gridLines[0].m_lineWeight, KtDb::kLnWtByBlock);
    EXPECT_EQ(dxfRead.m_gridLines[3].m_lineWeight, KtDb::kLnWt050);

    // A grid count that no record can hold is refused; the count is the record's last word.
    KtDbCellStyle bare;
    // With data but no flagged edge, the record ends in a grid count of 0. That makes the count
    // easy to replace.
    bare.m_dataFlags = 1;
    std::vector<unsigned char> bytes = dwgOf(bare);
    PvDbMemoryTestFiler zero;
    (void)zero.writeInt32(0);
    // Cuts off the trailing count by its measured size. The loop then appends its own count to the
    // shortened record, so everything before the count stays valid and only the count can cause
    // the error status.
    bytes.resize(bytes.size() - zero.bytes().size());
    // One count below zero and one too large. Both must be turned down before the reader tries to
    // take in any grid records, since none follow in the buffer.
    for (const int count : {-1, 7}) {
        SCOPED_TRACE(count);
        PvDbMemoryTestFiler in;
        (void)in.writeBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
        (void)in.writeInt32(count);
        in.rewindForRead();
        KtDbCellStyle target;
        EXPECT_EQ(target.dwgIn(&in), Tavo::eDwgObjectImproperlyRead);
    }
}

TEST_F(KtDbTableStyleFilingTest, AColourIndexOutOfRangeReadsAsByLayer)
{
    // The record is written by hand because the colour word needed here cannot be had from a valid
    // KtDbTableGridLine. The writes must keep the order and widths that dwgIn reads, or each later
    // field shifts.
    PvDbMemoryTestFiler filer;
    (void)filer.writeInt32(KtDb::kHorzBottom);
    (void)filer.writeInt32(0);
    (void)filer.writeInt32(1);
    (void)filer.writeInt16(0);
    (void)filer.writeInt32(static_cast<int>(0xC3000000u | 0x8005u));
    (void)filer.writeUInt8(0);
    (void)filer.writeInt32(KtDb::kLnWt030);
    (void)filer.writeHardPointerId(KtDbHardPointerId());
    (void)filer.writeInt32(7);
    (void)filer.writeDouble(0.1);
    filer.rewindForRead();
    KtDbTableGridLine line;
    ASSERT_EQ(line.dwgIn(&filer), Tavo::eOk);
    EXPECT_EQ(line.m_type, KtDb::kHorzBottom);
    // The low 16 bits of the colour word are 0x8005, or 32773, far beyond the last index, and the
    // result is 256, ByLayer. A reader that kept just the low byte would have given colour 5
    // instead.
    EXPECT_EQ(line.m_color.colorIndex(), 256);
    EXPECT_EQ(line.m_lineWeight, KtDb::kLnWt030);
    // The word written for the visibility was 7. It is turned into kInvisible and not kept as a
    // raw value outside the enumeration.
    EXPECT_EQ(line.m_visibility, KtDb::kInvisible);
    EXPECT_DOUBLE_EQ(line.m_doubleLineSpacing, 0.1);
}

TEST_F(KtDbTableStyleFilingTest, TheDxfBlocksOfACellStyleGoBackWhole)
{
    KtDbCellStyle sample = tableStyleFilingSample();
    // The id, class and name travel in the CELLSTYLE block, apart from the TABLEFORMAT block with
    // the formatting. The shared sample check does not cover them, so they are compared separately
    // below.
    sample.m_id = 150;
    sample.m_cellClass = 1;
    sample.m_name = L"Totals";
    PvTableDxfText out(KtDb::kDwgAC1027, true);
    // Two calls write two blocks into one text, and the reads below must run in the same order,
    // because each starts where the one before it stopped.
    ASSERT_EQ(sample.dxfOut(&out), Tavo::eOk);
    ASSERT_EQ(sample.dxfOutTABLEFORMAT(&out), Tavo::eOk);
    EXPECT_EQ(out.joinedValuesOf(1), "CELLSTYLE_BEGIN,TABLEFORMAT_BEGIN,CONTENTFORMAT_BEGIN,"
                                     "CELLMARGIN_BEGIN,GRIDFORMAT_BEGIN,GRIDFORMAT_BEGIN");
    // Group 95 holds the edge type of each grid record. Slots 3 and 5 give 1 << 3 = 8 and 1 << 5 =
    // 32, in slot order.
    EXPECT_EQ(out.joinedValuesOf(95), "8,32");
    EXPECT_EQ(out.joinedValuesOf(94), "6,2");

    auto in = dxfOf(out.text);
    KtDbCellStyle read;
    ASSERT_EQ(read.dxfIn(in->filer.get()), Tavo::eOk);
    ASSERT_EQ(read.dxfInTABLEFORMAT(in->filer.get()), Tavo::eOk);
    EXPECT_EQ(read.m_id, 150);
    EXPECT_EQ(read.m_cellClass, 1);
    EXPECT_EQ(read.m_name.compare(L"Totals"), 0);
    tableStyleFilingExpectSample(read);

    // A record without data is its begin marker, kind word, flag and end marker.
    PvTableDxfText empty(KtDb::kDwgAC1027, true);
    ASSERT_EQ(KtDbCellStyle().dxfOutTABLEFORMAT(&empty), Tavo::eOk);
    // The whole text is compared, so an extra group, a changed order or another number format in
    // the short record fails the test.
    EXPECT_EQ(empty.text, "1\nTABLEFORMAT_BEGIN\n90\n1\n170\n0\n309\nTABLEFORMAT_END\n");
}

// Fills one style, files its fields as 2013 DWG and reads them into another style that already has
// content, so that both the carried values and the replacement of old ones are tested.
TEST_F(KtDbTableStyleFilingTest, CustomCellStylesFollowTheStandardOnesThroughA2013Dwg)
{
    KtDbTableStyle style;
    ASSERT_EQ(style.createCellStyle(L"Totals"), Tavo::eOk);
    ASSERT_EQ(style.setTextHeight(0.7, L"Totals"), Tavo::eOk);
    ASSERT_EQ(style.setMargin(KtDb::kCellMarginBottom, 0.9, L"Totals"), Tavo::eOk);
    ASSERT_EQ(style.setTextHeight(0.4, KtDbTableStyle::kHeaderRow), Tavo::eOk);
    ASSERT_EQ(style.setFlowDirection(KtDb::kBtoT), Tavo::eOk);
    ASSERT_EQ(style.setHorzCellMargin(0.2), Tavo::eOk);
    ASSERT_EQ(style.setDescription(L"Report"), Tavo::eOk);

    PvDbMemoryTestFiler filer;
    // Must be set before dwgOutFields, since the version picks the layout. The same call at AC1018
    // or AC1021 leaves out the custom cell styles.
    filer.m_version = KtDb::kDwgAC1027;
    ASSERT_EQ(style.dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDbTableStyle read;
    // A custom style already present in the target must be gone after the read. If dwgInFields
    // appended to the list, the count below would be 5 and not 4.
    ASSERT_EQ(read.createCellStyle(L"Stale"), Tavo::eOk);
    ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(filer.buffer().position(), filer.buffer().length());

    KtArray<KtString> names;
    // Three standard styles plus Totals. The standard ones come first in the order data, title,
    // header, and the custom ones follow. "Table" is not listed, although it can be asked for by
    // name further down.
    ASSERT_EQ(read.getCellStyles(names), 4);
    EXPECT_EQ(names[0].compare(L"_DATA"), 0);
    EXPECT_EQ(names[1].compare(L"_TITLE"), 0);
    EXPECT_EQ(names[2].compare(L"_HEADER"), 0);
    EXPECT_EQ(names[3].compare(L"Totals"), 0);
    // The first custom style gets id 101, and the read keeps that id.
    EXPECT_EQ(read.cellStyleId(L"Totals"), 101);
    EXPECT_DOUBLE_EQ(read.textHeight(L"Totals"), 0.7);
    EXPECT_DOUBLE_EQ(read.margin(KtDb::kCellMarginBottom, L"Totals"), 0.9);
    EXPECT_DOUBLE_EQ(read.textHeight(KtDbTableStyle::kHeaderRow), 0.4);
    // The title height was not set above, so this is the default of 0.25. It guards against the
    // header's 0.4 being stored in the wrong row.
    EXPECT_DOUBLE_EQ(read.textHeight(KtDbTableStyle::kTitleRow), 0.25);
    EXPECT_EQ(read.flowDirection(), KtDb::kBtoT);
    EXPECT_DOUBLE_EQ(read.horzCellMargin(), 0.2);
    // The horizontal cell margin of the style and the left margin of the "Table" cell style are
    // two views of one setting, so both must show 0.2 after the read.
    EXPECT_DOUBLE_EQ(read.margin(KtDb::kCellMarginLeft, L"Table"), 0.2);
    EXPECT_STREQ(read.description(), L"Report");
    EXPECT_TRUE(read.isMergeAllEnabled(L"_TITLE"));
    EXPECT_EQ(read.cellClass(L"Table"), 2);
}

// The older layouts hold three fixed rows and no custom styles. 2007 adds the data type and format
// of each row, so the expected result differs between the two passes of the loop.
TEST_F(KtDbTableStyleFilingTest, OlderDwgFormatsCarryTheThreeRowsAndTheirFormatsFrom2007)
{
    KtDbTableStyle style;
    ASSERT_EQ(style.createCellStyle(L"Dropped"), Tavo::eOk);
    ASSERT_EQ(style.setDataType(1, 2, KtDbTableStyle::kTitleRow), Tavo::eOk);
    ASSERT_EQ(style.setFormat(L"%lu2", KtDbTableStyle::kTitleRow), Tavo::eOk);
    // The row argument is a bit mask: 4 is the header row, as the visibility check after the read
    // confirms.
    ASSERT_EQ(style.setGridVisibility(KtDb::kInvisible, KtDb::kVertRight, 4), Tavo::eOk);
    ASSERT_EQ(style.setFlowDirection(KtDb::kBtoT), Tavo::eOk);
    ASSERT_EQ(style.suppressHeaderRow(true), Tavo::eOk);
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1021}) {
        SCOPED_TRACE(static_cast<int>(version));
        PvDbMemoryTestFiler filer;
        filer.m_version = version;
        ASSERT_EQ(style.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbTableStyle read;
        // Row mask 7 is 1 | 2 | 4, all three rows. The values 8 and 4 differ from the 1 and 2 in
        // the file, so the checks can tell a value that was read from one that was left alone.
        ASSERT_EQ(read.setDataType(8, 4, 7), Tavo::eOk);
        ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
        EXPECT_EQ(read.numCellStyles(), 3);
        EXPECT_EQ(read.flowDirection(), KtDb::kBtoT);
        EXPECT_TRUE(read.isHeaderSuppressed());
        EXPECT_FALSE(read.isTitleSuppressed());
        EXPECT_EQ(read.gridVisibility(KtDb::kVertRight, KtDbTableStyle::kHeaderRow),
                  KtDb::kInvisible);
        // The opposite edge of the same row stays visible, so hiding one edge has not spilled over
        // to its neighbour.
        EXPECT_EQ(read.gridVisibility(KtDb::kVertLeft, KtDbTableStyle::kHeaderRow), KtDb::kVisible);
        int dataType = 0;
        int unitType = 0;
        ASSERT_EQ(read.getDataType(dataType, unitType, KtDbTableStyle::kTitleRow), Tavo::eOk);
        if (version == KtDb::kDwgAC1021) {
            EXPECT_EQ(dataType, 1);
            EXPECT_EQ(unitType, 2);
            EXPECT_STREQ(read.format(KtDbTableStyle::kTitleRow), L"%lu2");
        } else {
            // The 2004 layout has no data type, and the reader leaves the row as it was: the 8 and
            // 4 set before the read are still there and are not reset to a default.
            EXPECT_EQ(dataType, 8);
            EXPECT_EQ(unitType, 4);
        }
    }
}

// Writes the fields of a style to text and reads them into a fresh one. This record holds only the
// three rows even at AC1027, so the custom style "Dropped" is expected to be missing.
TEST_F(KtDbTableStyleFilingTest, TheDxfRecordCarriesTheThreeRows)
{
    KtDbTableStyle &style = *added();
    ASSERT_EQ(style.createCellStyle(L"Dropped"), Tavo::eOk);
    ASSERT_EQ(style.setTextHeight(0.5, KtDbTableStyle::kHeaderRow), Tavo::eOk);
    ASSERT_EQ(style.setAlignment(KtDb::kBottomRight, KtDbTableStyle::kTitleRow), Tavo::eOk);
    KtCmColor red;
    (void)red.setColorIndex(1);
    // Setting a colour also ends the "no background" state of the row: nothing else here touches
    // that state, and the data row is later expected to report false while the header row still
    // reports true.
    ASSERT_EQ(style.setBackgroundColor(red, KtDbTableStyle::kDataRow), Tavo::eOk);
    ASSERT_EQ(style.setGridColor(red, KtDb::kHorzInside, KtDbTableStyle::kHeaderRow), Tavo::eOk);
    ASSERT_EQ(style.setGridVisibility(KtDb::kInvisible, KtDb::kVertLeft, 1), Tavo::eOk);
    ASSERT_EQ(style.setFormat(L"%lu2", KtDbTableStyle::kHeaderRow), Tavo::eOk);
    ASSERT_EQ(style.setHorzCellMargin(1.25), Tavo::eOk);
    ASSERT_EQ(style.setDescription(L"Sheet"), Tavo::eOk);

    PvTableDxfText out(KtDb::kDwgAC1027, true);
    ASSERT_EQ(style.dxfOutFields(&out), Tavo::eOk);
    // The heights appear in the order data, title, header. The first is the default 0.18 printed
    // with 17 significant digits, the second the default 0.25, and the third the 0.5 set above.
    EXPECT_EQ(out.joinedValuesOf(140), "0.17999999999999999,0.25,0.5");
    // The object's own start is the reader's: it reads the fields after it.
    const std::string start = "0\nTABLESTYLE\n";
    // Asserted before the cut, so that the substr below removes exactly the object type and no
    // field.
    ASSERT_EQ(out.text.compare(0, start.size(), start), 0);
    auto in = dxfOf(out.text.substr(start.size()));
    KtDbTableStyle read;
    ASSERT_EQ(read.dxfInFields(in->filer.get()), Tavo::eOk);
    EXPECT_EQ(read.numCellStyles(), 3);
    EXPECT_STREQ(read.description(), L"Sheet");
    EXPECT_DOUBLE_EQ(read.horzCellMargin(), 1.25);
    EXPECT_DOUBLE_EQ(read.margin(KtDb::kCellMarginLeft, L"Table"), 1.25);
    EXPECT_DOUBLE_EQ(read.textHeight(KtDbTableStyle::kHeaderRow), 0.5);
    EXPECT_EQ(read.alignment(KtDbTableStyle::kTitleRow), KtDb::kBottomRight);
    EXPECT_EQ(read.backgroundColor(KtDbTableStyle::kDataRow).colorIndex(), 1);
    EXPECT_FALSE(read.isBackgroundColorNone(KtDbTableStyle::kDataRow));
    EXPECT_TRUE(read.isBackgroundColorNone(KtDbTableStyle::kHeaderRow));
    EXPECT_EQ(read.gridColor(KtDb::kHorzInside, KtDbTableStyle::kHeaderRow).colorIndex(), 1);
    // Only the inner horizontal edge was coloured. The top edge still reads as ByBlock, which
    // shows that each edge keeps its own colour groups.
    EXPECT_TRUE(read.gridColor(KtDb::kHorzTop, KtDbTableStyle::kHeaderRow).isByBlock());
    EXPECT_EQ(read.gridVisibility(KtDb::kVertLeft, KtDbTableStyle::kDataRow), KtDb::kInvisible);
    EXPECT_STREQ(read.format(KtDbTableStyle::kHeaderRow), L"%lu2");
    (void)style.close();
}

// Feeds hand-written groups to the reader. A group 7 opens the next row, in the order data, title,
// header: the groups after "Standard" go to the data row, so 140 = 3.5 is its height, and those
// after "Missing" go to the title row, so 140 = 4.5 is the title's.
TEST_F(KtDbTableStyleFilingTest, DxfGroupsOfTheRecordSetTheStyleAndItsRows)
{
    // Two rows only: the header row keeps what it had; 70 = 1 turns the flow.
    auto in = dxfOf("100\nAcDbTableStyle\n3\nTwo rows\n70\n1\n71\n2\n40\n0.5\n41\n0.75\n"
                    "280\n1\n7\nStandard\n140\n3.5\n170\n5\n7\nMissing\n140\n4.5\n"
                    "284\n0\n");
    KtDbTableStyle read;
    // The text has no third group 7. The 0.9 set here must therefore survive, which would fail if
    // the reader reset the rows before filling them.
    ASSERT_EQ(read.setTextHeight(0.9, KtDbTableStyle::kHeaderRow), Tavo::eOk);
    ASSERT_EQ(read.dxfInFields(in->filer.get()), Tavo::eOk);
    EXPECT_EQ(read.flowDirection(), KtDb::kBtoT);
    // Group 71 is stored as it comes, while the flow direction comes from group 70 and the title
    // suppression from group 280. The three do not mix.
    EXPECT_EQ(read.bitFlags(), 2u);
    EXPECT_TRUE(read.isTitleSuppressed());
    EXPECT_DOUBLE_EQ(read.vertCellMargin(), 0.75);
    EXPECT_DOUBLE_EQ(read.textHeight(KtDbTableStyle::kDataRow), 3.5);
    EXPECT_EQ(read.alignment(KtDbTableStyle::kDataRow), KtDb::kMiddleCenter);
    EXPECT_DOUBLE_EQ(read.textHeight(KtDbTableStyle::kTitleRow), 4.5);
    EXPECT_DOUBLE_EQ(read.textHeight(KtDbTableStyle::kHeaderRow), 0.9);
    // Group 284 with the value 0 stands after the second group 7, so it hides the top edge of the
    // title row only.
    EXPECT_EQ(read.gridVisibility(KtDb::kHorzTop, KtDbTableStyle::kTitleRow), KtDb::kInvisible);
    EXPECT_FALSE(read.textStyle(KtDbTableStyle::kDataRow).isNull());
    // The drawing has no text style called "Missing". An unknown name leaves a null id and the
    // read still succeeds, with the rest of the row taken over.
    EXPECT_TRUE(read.textStyle(KtDbTableStyle::kTitleRow).isNull());
}

namespace {

// The "Standard" table style of a drawing as the corpus drawing has it.
void tableStyleFilingExpectCorpusStandard(KtDbDatabase &drawing)
{
    // Run once on the loaded drawing and once on its saved copy. An ASSERT that fails in here
    // leaves only this function, which is why the callers wrap it in ASSERT_NO_FATAL_FAILURE.
    KtDbDictionary *styles = nullptr;
    ASSERT_EQ(drawing.getTableStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
    KtDbObject *object = nullptr;
    // The status is kept and checked only after the dictionary is closed, because a failing ASSERT
    // returns at once and would leave the dictionary open.
    const Tavo::ErrorStatus es = styles->getAt(L"Standard", object, KtDb::kForRead);
    (void)styles->close();
    ASSERT_EQ(es, Tavo::eOk);
    KtDbTableStyle *style = KtDbTableStyle::cast(object);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->flowDirection(), KtDb::kTtoB);
    EXPECT_DOUBLE_EQ(style->horzCellMargin(), 1.5);
    EXPECT_DOUBLE_EQ(style->vertCellMargin(), 1.5);
    // These heights are far from the defaults of 0.25 for the title and 0.18 for the data row, so
    // they can only have come from the file.
    EXPECT_DOUBLE_EQ(style->textHeight(KtDbTableStyle::kTitleRow), 6.0);
    EXPECT_DOUBLE_EQ(style->textHeight(KtDbTableStyle::kDataRow), 4.5);
    EXPECT_EQ(style->alignment(KtDbTableStyle::kTitleRow), KtDb::kMiddleCenter);
    EXPECT_EQ(style->alignment(KtDbTableStyle::kDataRow), KtDb::kTopCenter);
    EXPECT_TRUE(style->isBackgroundColorNone(KtDbTableStyle::kHeaderRow));
    EXPECT_FALSE(style->textStyle(KtDbTableStyle::kHeaderRow).isNull());
    (void)object->close();
}

} // namespace

TEST_F(KtDbTableStyleFilingTest, TheCorpusDrawingLoadsItsStandardTableStyleAndSavesItBack)
{
    // The corpus is optional on a machine, so a missing one skips the test and does not fail it.
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    PvTempDir temp("pvtablestylecorpus");
    ASSERT_TRUE(temp.isValid());
    KtDbDatabase drawing(false, true);
    const std::string path =
            pvDbCorpusPath() + "/dxf/ezdxf/examples_dxf__mtext_complex_inline_codes.dxf";
    ASSERT_EQ(drawing.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
    ASSERT_NO_FATAL_FAILURE(tableStyleFilingExpectCorpusStandard(drawing));

    const std::wstring dxf = temp.wpath("again.dxf");
    ASSERT_EQ(drawing.dxfOut(dxf.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    // A second, empty database reads the saved file, so nothing kept in memory from the first load
    // can satisfy the checks.
    KtDbDatabase fromDxf(false, true);
    ASSERT_EQ(fromDxf.dxfIn(dxf.c_str()), Tavo::eOk);
    ASSERT_NO_FATAL_FAILURE(tableStyleFilingExpectCorpusStandard(fromDxf));
}

// Every seed of the table style fuzzer runs through its driver, so the driver is built and
// kept sound.
TEST(PvDbTableStyleFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("table-style");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        // The driver must return 0 for each seed. SCOPED_TRACE above names the seed in the message
        // if one does not.
        EXPECT_EQ(pvFuzzDbTableStyle(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // With no seeds found, the loop would run zero times and the test would pass without having
    // tested anything.
    EXPECT_FALSE(seeds.empty());
}

namespace {

// A default drawing under the database's own services, which number its classes for a DWG file.
class KtDbTableStyleDrawingTest : public PvEntityDatabaseTest
{
protected:
    KtDbTableStyleDrawingTest() : PvEntityDatabaseTest(true, true) {}

    // A member, so the directory lasts as long as the test that writes a drawing into it and opens
    // it again.
    PvTempDir m_temp{"pvtablestyle"};
};

} // namespace

// Takes the custom cell style through a complete DWG file, where the dictionary, the object and
// its class must all be found again, and not merely through the style's own fields.
TEST_F(KtDbTableStyleDrawingTest, ACustomCellStyleOfTheStandardStyleSurvivesA2013Drawing)
{
    ASSERT_TRUE(m_temp.isValid());
    KtDbDictionary *styles = nullptr;
    ASSERT_EQ(db->getTableStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(styles->getAt(L"Standard", object, KtDb::kForWrite), Tavo::eOk);
    (void)styles->close();
    KtDbTableStyle *style = KtDbTableStyle::cast(object);
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->createCellStyle(L"Totals"), Tavo::eOk);
    ASSERT_EQ(style->setTextHeight(0.7, L"Totals"), Tavo::eOk);
    // The style was opened for write, so it is closed before saveAs files the database it lives
    // in.
    ASSERT_EQ(style->close(), Tavo::eOk);

    const std::wstring path = m_temp.wpath("styles.dwg");
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str()), Tavo::eOk);
    // The pointers styles, object and style are used again from here on, now for objects of the
    // reopened drawing.
    ASSERT_EQ(read.getTableStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(styles->getAt(L"Standard", object, KtDb::kForRead), Tavo::eOk);
    (void)styles->close();
    style = KtDbTableStyle::cast(object);
    ASSERT_NE(style, nullptr);
    KtArray<KtString> names;
    ASSERT_EQ(style->getCellStyles(names), 4);
    EXPECT_EQ(names[0].compare(L"_DATA"), 0);
    EXPECT_EQ(names[2].compare(L"_HEADER"), 0);
    EXPECT_EQ(names[3].compare(L"Totals"), 0);
    EXPECT_EQ(style->cellStyleId(L"Totals"), 101);
    EXPECT_DOUBLE_EQ(style->textHeight(L"Totals"), 0.7);
    EXPECT_STREQ(style->description(), L"Standard");
    (void)object->close();
}

// Saves one drawing in seven forms and expects the same cell styles from each. The fields alone
// could not do this: the 2004 and 2007 DWG layouts and the DXF record hold just three rows, so a
// whole-drawing save has to carry the custom styles in addition to them.
TEST_F(KtDbTableStyleDrawingTest, CellStylesSurviveEveryFileFormat)
{
    ASSERT_TRUE(m_temp.isValid());
    KtDbDictionary *styles = nullptr;
    ASSERT_EQ(db->getTableStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(styles->getAt(L"Standard", object, KtDb::kForWrite), Tavo::eOk);
    (void)styles->close();
    KtDbTableStyle *style = KtDbTableStyle::cast(object);
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->createCellStyle(L"Totals"), Tavo::eOk);
    ASSERT_EQ(style->setTextHeight(0.7, L"Totals"), Tavo::eOk);
    ASSERT_EQ(style->setMargin(KtDb::kCellMarginTop, 0.25, L"Totals"), Tavo::eOk);
    ASSERT_EQ(style->setDataType(2, 1, KtDb::kDataRow), Tavo::eOk);
    ASSERT_EQ(style->setFormat(L"%lu2", KtDb::kDataRow), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);

    // The dwg member chooses both the save call and the matching read call. The file name doubles
    // as the trace label, so a failure tells which format broke.
    const struct
    {
        bool dwg;
        KtDb::KtDbDwgVersion version;
        const char *file;
    } saves[] = {
            {true, KtDb::kDwgAC1018, "styles2004.dwg"},
            {true, KtDb::kDwgAC1021, "styles2007.dwg"},
            {true, KtDb::kDwgAC1027, "styles2013.dwg"},
            {false, KtDb::kDwgAC1018, "styles2004.dxf"},
            {false, KtDb::kDwgAC1021, "styles2007.dxf"},
            {false, KtDb::kDwgAC1024, "styles2010.dxf"},
            {false, KtDb::kDwgAC1027, "styles2013.dxf"},
    };

    // The same database is saved on every pass. A save that dropped or altered cell styles in
    // memory would therefore also spoil the passes after it.
    for (const auto &save : saves) {
        SCOPED_TRACE(save.file);
        const std::wstring path = m_temp.wpath(save.file);
        ASSERT_EQ(save.dwg ? db->saveAs(path.c_str(), false, save.version)
                           : db->dxfOut(path.c_str(), 16, save.version),
                  Tavo::eOk);
        // The drawing keeps nothing of what the save set aside.
        ASSERT_EQ(db->getTableStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(styles->getAt(L"Standard", object, KtDb::kForRead), Tavo::eOk);
        (void)styles->close();
        // A null extension dictionary and a count of 4 show that the save left the open drawing as
        // it was: nothing added to the style, and no custom style removed for the sake of an older
        // format.
        EXPECT_TRUE(object->extensionDictionary().isNull());
        EXPECT_EQ(KtDbTableStyle::cast(object)->numCellStyles(), 4);
        (void)object->close();
        KtDbDatabase read(false, true);
        ASSERT_EQ(save.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str()), Tavo::eOk);
        ASSERT_EQ(read.getTableStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(styles->getAt(L"Standard", object, KtDb::kForRead), Tavo::eOk);
        (void)styles->close();
        style = KtDbTableStyle::cast(object);
        ASSERT_NE(style, nullptr);
        KtArray<KtString> names;
        // Checked with EXPECT so that the loop goes on to the other formats. The length test below
        // then keeps the name checks from indexing past a shorter array.
        EXPECT_EQ(style->getCellStyles(names), 4);
        if (names.length() == 4) {
            EXPECT_EQ(names[0].compare(L"_DATA"), 0);
            EXPECT_EQ(names[1].compare(L"_TITLE"), 0);
            EXPECT_EQ(names[2].compare(L"_HEADER"), 0);
            EXPECT_EQ(names[3].compare(L"Totals"), 0);
        }
        EXPECT_DOUBLE_EQ(style->textHeight(L"Totals"), 0.7);
        EXPECT_DOUBLE_EQ(style->margin(KtDb::kCellMarginTop, L"Totals"), 0.25);
        int dataType = 0;
        int unitType = 0;
        EXPECT_EQ(style->getDataType(dataType, unitType, KtDb::kDataRow), Tavo::eOk);
        // The data type is expected from the 2004 files as well, although the plain 2004 DWG
        // fields of a style do not contain it.
        EXPECT_EQ(dataType, 2);
        EXPECT_EQ(unitType, 1);
        EXPECT_STREQ(style->format(KtDb::kDataRow), L"%lu2");
        // Nothing of the round trip stays with the style.
        EXPECT_TRUE(style->extensionDictionary().isNull());
        (void)object->close();
    }
}
