// The table entity's DWG record: its legacy model of counts, sizes, cells and overrides.

#include "KtDbSystemInternals.h"
#include "KtDbTableContentImp.h"
#include "PvDbTableFileTestSupport.h"
#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The tests write a table or a single cell into an in-memory filer, rewind it, and read the bytes
// into a fresh object. The helpers set the filer's version before writing, because the layout of
// the record depends on it, and the round-trip helpers also require the read position to end
// exactly at the buffer's length. Where naming every field would be long, two cells are compared
// through the bytes they file. Malformed input is built field by field after a genuine block
// reference part, and the reader must answer it with eMakeMeProxy.
class KtDbTableDwgFilingTest : public PvDbTableTest
{
protected:
    static KtTableVariant keyValue(const KtTableCell &cell, int key)
    {
        // EXPECT is used since an ASSERT cannot return from a function with a result. A missing
        // key is reported as a failure, and the caller then goes on with a default-constructed
        // variant.
        KtTableVariant value;
        EXPECT_TRUE(cell.getValue(key, value)) << "key " << key;
        return value;
    }

    // The bytes of one cell record in a version.
    static std::vector<unsigned char> cellBytes(const KtTableCell &cell,
                                                KtDb::KtDbDwgVersion version)
    {
        PvTableMemoryFiler filer;
        filer.m_version = version;
        cell.dwgOut(&filer, nullptr, KtDbObjectId());
        return filer.bytes();
    }

    // Writes the cell, reads it back into a new one and expects every byte consumed.
    static KtTableCell cellRoundTrip(const KtTableCell &cell, KtDb::KtDbDwgVersion version)
    {
        PvTableMemoryFiler filer;
        filer.m_version = version;
        cell.dwgOut(&filer, nullptr, KtDbObjectId());
        filer.rewindForRead();
        KtTableCell read;
        EXPECT_EQ(read.dwgIn(&filer), Tavo::eOk);
        // A reader that stops short or overruns would misplace whatever follows the cell in a real
        // table record, so leftover bytes count as a failure even when all the values look right.
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
        return read;
    }

    // The table as written in version and read back into a new table.
    static std::unique_ptr<KtDbTable> tableRoundTrip(const KtDbTable &table,
                                                     KtDb::KtDbDwgVersion version)
    {
        PvTableMemoryFiler filer;
        filer.m_version = version;
        EXPECT_EQ(table.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        auto read = std::make_unique<KtDbTable>();
        EXPECT_EQ(read->dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
        return read;
    }

    // The block reference part of a table, for records put together by hand.
    static void writeBlockReferencePart(KtDbTable &table, KtDbDwgFiler &filer)
    {
        KtDbBlockReferenceImp *imp = KtDbTableImp::of(&table);
        // The qualified name bypasses virtual dispatch. Without it the table's own override could
        // run and file the table fields too, and the hand-written fields after it would land in
        // the wrong place.
        ASSERT_EQ(imp->KtDbBlockReferenceImp::dwgOutFields(&filer), Tavo::eOk);
    }
};

// A memory filer that throws as a file reader does when a read runs past the data.
class DwgFilingThrowingFiler : public PvTableMemoryFiler
{
public:
    Tavo::ErrorStatus readInt32(int *value) override
    {
        // The check covers 32-bit integer reads starting at or past the end; every other read goes
        // to the base filer and reports through its status.
        if (buffer().position() >= buffer().length()) {
            ++thrown;
            throw L"eEndOfFile";
        }
        return PvTableMemoryFiler::readInt32(value);
    }

    // Counts the throws, so a test can tell that the exception path was really taken and that
    // reading stopped after the first one.
    int thrown = 0;
};

} // namespace

// For bits 0 to 17 the key is a base plus the bit's index: 40 for colour, 70 for lineweight, 100
// for visibility. Zero means that no key applies.
TEST_F(KtDbTableDwgFilingTest, BorderMasksNameTheKeyOfTheirLowestBit)
{
    struct Case
    {
        std::uint32_t mask;
        std::uint32_t color, lineWeight, visibility;
    };

    // 0x6 has bits 1 and 2 set, so bit 1 wins and gives 41, 71 and 101. 0x20000 is bit 17, the
    // last valid one. 0x40001000 has bit 30 as well, which is ignored, and bit 12 gives 52, 82 and
    // 112.
    const Case cases[] = {
            {0x0, 0, 0, 0},
            {0x1, 40, 70, 100},
            {0x6, 41, 71, 101},
            {0x20000, 57, 87, 117},
            {0x40000, 0, 0, 0},
            {0xFFFC0000u, 0, 0, 0},
            {0x40001000, 52, 82, 112},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(getBorderColorOverrideByMask(c.mask), c.color);
        EXPECT_EQ(getBorderLWOverrideByMask(c.mask), c.lineWeight);
        EXPECT_EQ(getBorderVisibilityOverrideByMask(c.mask), c.visibility);
    }
}

// A cell key is 130 plus its flag bit. An edge with shift s therefore owns colour 130+s,
// lineweight 134+s and visibility 138+s, which for shift 7 gives 137, 141 and 145.
TEST_F(KtDbTableDwgFilingTest, EdgePropertiesFollowTheShiftedFlagsAndStayReadableWithoutValues)
{
    KtTableCell cell;
    (void)cell.setValue(137, colorValue(3));
    (void)cell.setValue(141, int16Value(50));
    (void)cell.setValue(145, boolValue(false));
    // Right edge, shift 7: colour bit 7, lineweight bit 11, visibility bit 15.
    const std::uint32_t flags = (1u << 7) | (1u << 11) | (1u << 15);
    PvTableMemoryFiler filer;
    cell.dwgOutEdgeProperty(&filer, flags, 7);
    filer.rewindForRead();
    KtTableCell read;
    read.dwgInEdgeProperty(&filer, flags, 7);
    EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
    EXPECT_EQ(keyValue(read, 137).getCmColor(), colorOf(3));
    EXPECT_EQ(keyValue(read, 141).getInt16(), 50);
    EXPECT_FALSE(keyValue(read, 145).getBool());
    // Exactly the three flagged properties may arrive; a fourth would mean that the reader stored
    // something for an edge or a kind that the flags did not announce.
    EXPECT_EQ(read.m_properties.length(), 3);

    // An invisible edge is filed as 1, a visible one as 0.
    PvTableMemoryFiler visibility;
    // With the visibility bit alone there is no colour or lineweight in front, so the filed number
    // is the first thing in the buffer and can be read raw.
    cell.dwgOutEdgeProperty(&visibility, 1u << 15, 7);
    visibility.rewindForRead();
    short filed = -1;
    ASSERT_EQ(visibility.readInt16(&filed), Tavo::eOk);
    EXPECT_EQ(filed, 1);

    // Flags that announce a value the cell lacks still file one, so the next field is found.
    KtTableCell bare;
    PvTableMemoryFiler defaults;
    // Bits 6 and 10 stand for keys 136 and 140, and the cell holds neither. The reader is driven
    // by the flags, so skipping the absent values here would make it consume the field behind
    // them.
    bare.dwgOutEdgeProperty(&defaults, (1u << 6) | (1u << 10), 6);
    (void)defaults.writeInt32(4711);
    defaults.rewindForRead();
    KtTableCell fromDefaults;
    fromDefaults.dwgInEdgeProperty(&defaults, (1u << 6) | (1u << 10), 6);
    int after = 0;
    // The number written after the edge acts as a marker: if writer and reader disagree on the
    // size of the placeholder values, something other than 4711 comes back.
    ASSERT_EQ(defaults.readInt32(&after), Tavo::eOk);
    EXPECT_EQ(after, 4711);
    // The placeholder becomes a real value on reading: the lineweight that was absent before is
    // now stored as 0.
    EXPECT_EQ(keyValue(fromDefaults, 140).getInt16(), 0);
}

TEST_F(KtDbTableDwgFilingTest, CellRecordsKeepEveryFieldAndTheirTextWhereTheVersionPutsIt)
{
    // These ids are merely compared, so styles serve for the block and the attribute definitions
    // alike. They are distinct so that a swapped field shows up.
    const KtDbObjectId block = addStyle();
    const KtDbObjectId first = addStyle();
    const KtDbObjectId second = addStyle();
    KtTableCell cell;
    cell.m_cellType = KtDb::kBlockCell;
    cell.m_edgeBits = 0xF;
    // Bit 3 is the left edge, whose colour key is 139 (130 + 6 + 3). Marking it as shared keeps
    // its property out of this cell's record.
    cell.m_sharedEdgeBits = 0x8;
    cell.m_blockOption = 1;
    cell.m_mergedColumns = 2;
    cell.m_mergedRows = 3;
    cell.m_blockRotation = 0.5;
    cell.m_objectId = block;
    cell.m_blockScale = 2.5;
    cell.m_furtherWord = 7;
    KtTableAttrDef attribute;
    attribute.attDefId = first;
    attribute.text = L"one";
    attribute.index = 1;
    cell.m_attributes.append(attribute);
    attribute.attDefId = second;
    attribute.text = L"two";
    attribute.index = 2;
    cell.m_attributes.append(attribute);
    (void)cell.setValue(130, int16Value(5));
    (void)cell.setValue(131, boolValue(true));
    (void)cell.setValue(132, colorValue(1));
    (void)cell.setValue(133, colorValue(2));
    (void)cell.setValue(134, idValue(first));
    (void)cell.setValue(135, doubleValue(0.3));
    (void)cell.setValue(136, colorValue(4));
    // The left edge is the neighbour's: its property is not filed here.
    (void)cell.setValue(139, colorValue(6));
    // 0x3F covers keys 130 to 135, bit 6 is key 136 and bit 9 is key 139. The flag for 139 is set
    // on purpose, although its value will not be filed.
    cell.m_neighbourOverrides = 0x3F | (1 << 6) | (1 << 9);

    const KtTableCell read = cellRoundTrip(cell, KtDb::kDwgAC1021);
    EXPECT_EQ(read.m_cellType, KtDb::kBlockCell);
    EXPECT_EQ(read.m_edgeBits, 0xF);
    EXPECT_EQ(read.m_sharedEdgeBits, 0x8);
    EXPECT_EQ(read.m_blockOption, 1);
    EXPECT_EQ(read.m_mergedColumns, 2);
    EXPECT_EQ(read.m_mergedRows, 3);
    EXPECT_DOUBLE_EQ(read.m_blockRotation, 0.5);
    EXPECT_EQ(read.m_objectId, block);
    EXPECT_DOUBLE_EQ(read.m_blockScale, 2.5);
    EXPECT_EQ(read.m_furtherWord, 7);
    // The flags return unchanged, including bit 9, while the value for key 139 is absent below. A
    // flag in a cell that was read therefore does not prove that the cell holds the value.
    EXPECT_EQ(read.m_neighbourOverrides, cell.m_neighbourOverrides);
    ASSERT_EQ(read.m_attributes.length(), 2);
    EXPECT_EQ(read.m_attributes[0].attDefId, first);
    EXPECT_EQ(std::wstring(read.m_attributes[0].text.kwszPtr()), L"one");
    EXPECT_EQ(read.m_attributes[1].attDefId, second);
    EXPECT_EQ(std::wstring(read.m_attributes[1].text.kwszPtr()), L"two");
    EXPECT_EQ(read.m_attributes[1].index, 2);
    EXPECT_EQ(keyValue(read, 130).getInt16(), 5);
    EXPECT_TRUE(keyValue(read, 131).getBool());
    EXPECT_EQ(keyValue(read, 133).getCmColor(), colorOf(2));
    EXPECT_EQ(keyValue(read, 134).getObjectId(), first);
    EXPECT_DOUBLE_EQ(keyValue(read, 135).getDouble(), 0.3);
    EXPECT_EQ(keyValue(read, 136).getCmColor(), colorOf(4));
    KtTableVariant none;
    EXPECT_FALSE(read.getValue(139, none));
    // The original still holds key 139 and the copy does not, yet both file the same bytes. This
    // also covers fields that are not compared one by one above.
    EXPECT_EQ(cellBytes(read, KtDb::kDwgAC1021), cellBytes(cell, KtDb::kDwgAC1021));

    // A plain text cell files its text up to 2004 and its value record from 2007 on; one with
    // a field files neither text.
    KtTableCell text;
    text.setText(L"abc");
    // kDwgAC1018 is the 2004 format and kDwgAC1021 the 2007 one, so the loop takes both places
    // where the text can be stored.
    for (auto version : {KtDb::kDwgAC1018, KtDb::kDwgAC1021}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(std::wstring(cellRoundTrip(text, version).getText().kwszPtr()), L"abc");
    }
    KtTableCell field = text;
    // On a text cell a non-null object id stands for a field. The cell still has "abc" in memory,
    // so the empty text after reading shows that the writer left it out.
    field.m_objectId = first;
    const KtTableCell fieldRead = cellRoundTrip(field, KtDb::kDwgAC1018);
    EXPECT_EQ(fieldRead.m_objectId, first);
    EXPECT_EQ(std::wstring(fieldRead.getText().kwszPtr()), L"");
    EXPECT_LT(cellBytes(field, KtDb::kDwgAC1018).size(), cellBytes(text, KtDb::kDwgAC1018).size());

    // 2004 keeps the eighteen cell keys' bits only.
    KtTableCell wide;
    // The eighteen keys 130 to 147 take bits 0 to 17. Bits 18 and 20 lie beyond them and are lost
    // in 2004, while 0x2, the bit for key 131, survives.
    wide.m_neighbourOverrides = (1 << 18) | (1 << 20) | 0x2;
    (void)wide.setValue(131, boolValue(false));
    EXPECT_EQ(cellRoundTrip(wide, KtDb::kDwgAC1018).m_neighbourOverrides, 0x2);
    EXPECT_EQ(cellRoundTrip(wide, KtDb::kDwgAC1021).m_neighbourOverrides,
              wide.m_neighbourOverrides);
    // Flags that 2004 cannot hold still announce the record, and with it the virtual edges.
    KtTableCell beyond;
    // Cut to eighteen bits, this mask is zero. Deciding from the cut mask whether to write the
    // override record would lose the shared edge bits too, so the decision has to rest on the full
    // mask.
    beyond.m_neighbourOverrides = 1 << 20;
    beyond.m_sharedEdgeBits = 0x2;
    const KtTableCell beyondRead = cellRoundTrip(beyond, KtDb::kDwgAC1018);
    EXPECT_EQ(beyondRead.m_neighbourOverrides, 0);
    EXPECT_EQ(beyondRead.m_sharedEdgeBits, 0x2);
}

TEST_F(KtDbTableDwgFilingTest, ALegacyTableOf2007KeepsItsModelAndMasks)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2, 1.5, 4.0));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    // This fills the legacy model from the content and has to come before the edits below, which
    // go straight into legacy cells and would be replaced by a later rebuild.
    imp->setFromContent(imp->getContentPtr(), false);
    ASSERT_EQ(imp->legacyRowCount(), 3);
    ASSERT_EQ(imp->legacyColumnCount(), 2);
    // This overload returns a pointer into the live model, so changes made through it are filed
    // with the table. The overload with a third argument, used further down, fills a separate cell
    // instead.
    KtTableCell *cell = imp->getCell(2, 1);
    ASSERT_NE(cell, nullptr);
    cell->setText(L"cell");
    (void)cell->setValue(135, doubleValue(0.7));
    // Cell (0, 0) spans two columns and (0, 1) is locked as the covered one, so the two records
    // must agree after reading as they do here.
    imp->getCell(0, 0)->m_mergedColumns = 2;
    imp->getCell(0, 1)->m_valueLock = 1;

    // Key 2 travels by its mask bit alone; the others with their values.
    imp->setValue(2, boolValue(true));
    imp->setValue(4, doubleValue(0.25));
    imp->setValue(6, colorValue(5));
    KtTableVariant format;
    KtFormatData data;
    data.m_dataType = 2;
    data.m_unitType = 1;
    data.m_format = L"%lu2";
    format.setFormatData(data);
    imp->setValue(24, format);
    // Keys 40, 70 and 100 are the first of their ranges, so each sets bit 0 in its own border
    // mask.
    imp->setValue(40, colorValue(7));
    imp->setValue(70, int16Value(35));
    imp->setValue(100, boolValue(false));

    const std::unique_ptr<KtDbTable> read = tableRoundTrip(*table, KtDb::kDwgAC1021);
    const KtDbTableImp *back = KtDbTableImp::of(read.get());
    EXPECT_EQ(back->legacyRowCount(), 3);
    EXPECT_EQ(back->legacyColumnCount(), 2);
    EXPECT_EQ(back->legacyValueFlags(), imp->legacyValueFlags());
    ASSERT_GE(back->legacyColumnWidths().length(), 2);
    ASSERT_GE(back->legacyRowHeights().length(), 3);
    for (int column = 0; column < 2; ++column)
        EXPECT_DOUBLE_EQ(back->legacyColumnWidths()[column], 4.0);
    for (int row = 0; row < 3; ++row)
        EXPECT_DOUBLE_EQ(back->legacyRowHeights()[row], 1.5);
    for (int which = 0; which < 4; ++which)
        EXPECT_EQ(back->overrideMask(which), imp->overrideMask(which)) << which;
    // A table key k takes bit k-1 of mask 0: keys 2, 4, 6 and 24 give bits 1, 3, 5 and 23. Mask 1
    // belongs to the border colours, where key 40 is bit 0.
    EXPECT_EQ(back->overrideMask(0), (1u << 1) | (1u << 3) | (1u << 5) | (1u << 23));
    EXPECT_EQ(back->overrideMask(1), 1u);
    KtTableVariant value;
    ASSERT_TRUE(back->getValue(2, value));
    EXPECT_TRUE(value.getBool());
    ASSERT_TRUE(back->getValue(4, value));
    EXPECT_DOUBLE_EQ(value.getDouble(), 0.25);
    ASSERT_TRUE(back->getValue(24, value));
    EXPECT_EQ(std::wstring(value.getFormatData().m_format.kwszPtr()), L"%lu2");
    EXPECT_EQ(value.getFormatData().m_dataType, 2);
    ASSERT_TRUE(back->getValue(70, value));
    EXPECT_EQ(value.getInt16(), 35);
    ASSERT_TRUE(back->getValue(100, value));
    EXPECT_FALSE(value.getBool());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            SCOPED_TRACE(row * 10 + column);
            KtTableCell original;
            KtTableCell copy;
            ASSERT_TRUE(imp->getCell(row, column, original));
            ASSERT_TRUE(back->getCell(row, column, copy));
            EXPECT_EQ(cellBytes(copy, KtDb::kDwgAC1021), cellBytes(original, KtDb::kDwgAC1021));
        }
    }
    KtTableCell copy;
    ASSERT_TRUE(back->getCell(2, 1, copy));
    EXPECT_EQ(std::wstring(copy.getText().kwszPtr()), L"cell");
    EXPECT_DOUBLE_EQ(keyValue(copy, 135).getDouble(), 0.7);
    // The test sets the value for key 135 but no flag, so bit 5 (135 - 130) must have been raised
    // on the way. A reader needs it to know that the value is there.
    EXPECT_EQ(copy.m_neighbourOverrides & (1 << 5), 1 << 5);
}

TEST_F(KtDbTableDwgFilingTest, AMaskBitWithoutItsValueStillWritesAReadableRecord)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    // Every bit of every record at once, with no value behind any of them.
    for (int which = 0; which < 4; ++which)
        imp->setOverrideMask(which, which == 0 ? 0x3FFFFFF : 0x3FFFF);
    PvTableMemoryFiler filer;
    filer.m_version = KtDb::kDwgAC1021;
    // The four records carry no names, so their order is the contract: table, colour, lineweight,
    // visibility. The readers below have to be called in the same order.
    imp->dwgOutTableOverrides(&filer);
    imp->dwgOutBorderColorOverrides(&filer);
    imp->dwgOutBorderLWOverrides(&filer);
    imp->dwgOutBorderVisibilityOverrides(&filer);
    (void)filer.writeInt32(4711);
    filer.rewindForRead();
    std::unique_ptr<KtDbTable> read(newTable(1, 1));
    KtDbTableImp *back = KtDbTableImp::of(read.get());
    back->dwgInTableOverrides(&filer);
    back->dwgInBorderColorOverrides(&filer);
    back->dwgInBorderLWOverrides(&filer);
    back->dwgInBorderVisibilityOverrides(&filer);
    int after = 0;
    ASSERT_EQ(filer.readInt32(&after), Tavo::eOk);
    // The marker survives only if each of the four readers consumed exactly what its writer filed,
    // placeholders included.
    EXPECT_EQ(after, 4711);
    EXPECT_EQ(back->overrideMask(3), 0x3FFFFu);

    // Through the whole record the masks follow the overrides first.
    const std::unique_ptr<KtDbTable> whole = tableRoundTrip(*table, KtDb::kDwgAC1018);
    for (int which = 0; which < 4; ++which)
        EXPECT_EQ(KtDbTableImp::of(whole.get())->overrideMask(which), imp->overrideMask(which));

    // Read again over a table with overrides of its own, the records leave only theirs.
    std::unique_ptr<KtDbTable> small(newTable(1, 1));
    KtDbTableImp *smallImp = KtDbTableImp::of(small.get());
    smallImp->setValue(4, doubleValue(0.5));
    // The records are written directly here, not through dwgOutFields, so the masks are brought in
    // line with the stored values by hand first.
    smallImp->updateFlagOverrides();
    PvTableMemoryFiler overrides;
    overrides.m_version = KtDb::kDwgAC1021;
    smallImp->dwgOutTableOverrides(&overrides);
    smallImp->dwgOutBorderColorOverrides(&overrides);
    smallImp->dwgOutBorderLWOverrides(&overrides);
    smallImp->dwgOutBorderVisibilityOverrides(&overrides);
    overrides.rewindForRead();
    KtDbTableImp *stale = KtDbTableImp::of(whole.get());
    stale->setValue(21, doubleValue(2.0));
    stale->setValue(40, colorValue(3));
    stale->updateFlagOverrides();
    // The old colour override must really be there before the read, or the zero masks expected
    // below would prove nothing.
    ASSERT_EQ(stale->overrideMask(1), 1u);
    stale->dwgInTableOverrides(&overrides);
    stale->dwgInBorderColorOverrides(&overrides);
    stale->dwgInBorderLWOverrides(&overrides);
    stale->dwgInBorderVisibilityOverrides(&overrides);
    // Keys 21 and 40 are gone and key 4 alone is left, with its bit 3. Reading replaces the
    // overrides and does not merge them.
    ASSERT_EQ(stale->tableOverrides().length(), 1);
    EXPECT_EQ(stale->tableOverrides()[0].key, 4);
    EXPECT_EQ(stale->overrideMask(0), 1u << 3);
    for (int which = 1; which < 4; ++which)
        EXPECT_EQ(stale->overrideMask(which), 0u) << which;

    // An absent table record clears the masks and the overrides.
    PvTableMemoryFiler absent;
    (void)absent.writeBool(false);
    absent.rewindForRead();
    // A single false means that there is no table record. Reading it also clears mask 3, the
    // visibility mask filled earlier, so the table reader has to run before the border readers or
    // it would wipe their results.
    back->dwgInTableOverrides(&absent);
    EXPECT_EQ(back->overrideMask(3), 0u);
    EXPECT_TRUE(back->tableOverrides().isEmpty());
}

TEST_F(KtDbTableDwgFilingTest, ContentOfMoreRowsRebuildsTheLegacyModelUnderATemporaryWriteOpen)
{
    KtDbTable *table = newTable(3, 2);
    const KtDbObjectId id = appendToModelSpace(table);
    KtDbTableImp *imp = KtDbTableImp::of(table);
    ASSERT_EQ(imp->getContentPtr()->setSize(4, 2), Tavo::eOk);
    // The range goes from row 1, column 0 to row 2, column 1, both ends included, which is a block
    // of two by two cells.
    ASSERT_EQ(imp->getContentPtr()->merge(KtCellRange(1, 0, 2, 1)), Tavo::eOk);
    // Closing would bring the legacy model up to the content; suppressed, it lags behind.
    table->suppressRegenerateTable(true);
    ASSERT_EQ(table->close(), Tavo::eOk);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    auto *opened = KtDbTable::cast(object);
    ASSERT_NE(opened, nullptr);
    imp = KtDbTableImp::of(opened);
    // Confirms the starting point: the content has four rows and the legacy model still three. If
    // closing had synchronised them, the rebuild during writing would not be tested.
    ASSERT_EQ(imp->legacyRowCount(), 3);
    PvTableMemoryFiler filer;
    filer.m_version = KtDb::kDwgAC1021;
    // The object is open for read, but the rebuild changes it. The write open needed for that must
    // be given back before the call returns, which the next two checks establish.
    ASSERT_EQ(opened->dwgOutFields(&filer), Tavo::eOk);
    EXPECT_TRUE(imp->isReadEnabled());
    EXPECT_FALSE(imp->isWriteEnabled());
    EXPECT_EQ(imp->legacyRowCount(), 4);
    // The legacy cells carry the content's merge.
    KtTableCell anchor;
    KtTableCell covered;
    ASSERT_TRUE(imp->getCell(1, 0, anchor));
    ASSERT_TRUE(imp->getCell(2, 1, covered));
    // The anchor at (1, 0) carries the span of 2 by 2 and stays unlocked. A covered cell such as
    // (2, 1) is locked instead.
    EXPECT_EQ(anchor.m_mergedColumns, 2);
    EXPECT_EQ(anchor.m_mergedRows, 2);
    EXPECT_EQ(anchor.m_valueLock, 0);
    EXPECT_EQ(covered.m_valueLock, 1);

    filer.rewindForRead();
    KtDbTable read;
    ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(KtDbTableImp::of(&read)->legacyRowCount(), 4);
    EXPECT_EQ(KtDbTableImp::of(&read)->legacyRowHeights().length(), 4);
    ASSERT_EQ(opened->close(), Tavo::eOk);
}

TEST_F(KtDbTableDwgFilingTest, The2010RecordCarriesContentAndOneRangeWithoutBreakData)
{
    std::unique_ptr<KtDbTable> table(newTable(5, 3));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    // A direction other than the X axis is chosen so that a reader which skipped the field and
    // kept a default could not pass.
    ASSERT_EQ(imp->setDirection(KtGeVector3d(0.0, 1.0, 0.0)), Tavo::eOk);
    for (auto version : {KtDb::kDwgAC1024, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(version);
        const std::unique_ptr<KtDbTable> read = tableRoundTrip(*table, version);
        const KtDbTableImp *back = KtDbTableImp::of(read.get());
        EXPECT_EQ(back->breakDataFlag(), 0);
        ASSERT_EQ(back->breakRowRanges().length(), 1);
        EXPECT_TRUE(back->breakRowRanges()[0].m_origin.isEqualTo(KtGePoint3d(0.0, 0.0, 0.0)));
        EXPECT_EQ(back->breakRowRanges()[0].m_firstRow, 0);
        // The last row is inclusive: five rows give the range 0 to 4. A table without break data
        // still files this one range, starting at the origin.
        EXPECT_EQ(back->breakRowRanges()[0].m_lastRow, 4);
        EXPECT_EQ(read->numRows(), 5);
        EXPECT_EQ(read->numColumns(), 3);
        EXPECT_TRUE(read->direction().isEqualTo(KtGeVector3d(0.0, 1.0, 0.0)));
    }

    // With its flag set the break layout travels whole.
    imp->setBreakDataFlag(3);
    ASSERT_EQ(imp->setBreakOption(0x13), Tavo::eOk);
    ASSERT_EQ(imp->setBreakSpacing(2.5), Tavo::eOk);
    ASSERT_EQ(imp->setBreakHeight(1, 7.5), Tavo::eOk);
    ASSERT_EQ(imp->setBreakOffset(1, KtGeVector3d(10.0, 0.0, 0.0)), Tavo::eOk);
    const std::unique_ptr<KtDbTable> read = tableRoundTrip(*table, KtDb::kDwgAC1024);
    const KtDbTableImp *back = KtDbTableImp::of(read.get());
    // The flag was set to 3 and returns as 1, so the record keeps whether break data exists and
    // not the exact number.
    EXPECT_EQ(back->breakDataFlag(), 1);
    EXPECT_EQ(back->breakOption(), 0x13);
    EXPECT_DOUBLE_EQ(back->breakSpacing(), 2.5);
    EXPECT_DOUBLE_EQ(back->breakHeight(1), 7.5);
    ASSERT_EQ(back->breakRowRanges().length(), 2);
    EXPECT_TRUE(back->breakOffset(1).isEqualTo(KtGeVector3d(10.0, 0.0, 0.0)));
}

TEST_F(KtDbTableDwgFilingTest, ACopyDropsTheBlockAndAWblockCloneIsMarkedUntilTranslated)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 2));
    const KtDbObjectId record = addStyle();
    ASSERT_EQ(KtDbTableImp::of(table.get())->setBlockTableRecord(record), Tavo::eOk);
    const std::unique_ptr<KtDbTable> copy = tableRoundTrip(*table, KtDb::kDwgAC1021);
    // Through an ordinary filer the block table record is not carried over, so the copy does not
    // share the source's block.
    EXPECT_TRUE(copy->blockTableRecord().isNull());

    // The filer's type decides the outcome here: the same record read through a wblock clone filer
    // marks the table as cloned.
    PvTableMemoryFiler clone(KtDb::kWblockCloneFiler);
    clone.m_version = KtDb::kDwgAC1021;
    ASSERT_EQ(table->dwgOutFields(&clone), Tavo::eOk);
    clone.rewindForRead();
    KtDbTable cloned;
    ASSERT_EQ(cloned.dwgInFields(&clone), Tavo::eOk);
    EXPECT_TRUE(KtDbTableImp::of(&cloned)->isWblockCloned());

    PvTableMemoryFiler translate(KtDb::kIdXlateFiler);
    translate.m_version = KtDb::kDwgAC1021;
    // Translation writes the object out and reads it back into the same object. That read, under
    // the id translation filer, is what removes the mark.
    ASSERT_EQ(cloned.dwgOutFields(&translate), Tavo::eOk);
    translate.rewindForRead();
    ASSERT_EQ(cloned.dwgInFields(&translate), Tavo::eOk);
    EXPECT_FALSE(KtDbTableImp::of(&cloned)->isWblockCloned());
}

TEST_F(KtDbTableDwgFilingTest, CountsTheRecordCannotHoldMakeAProxyAndAllocateNothing)
{
    std::unique_ptr<KtDbTable> source(newTable(1, 1));
    // Legacy counts: negative, past the cell cap, and more than the bytes behind them.
    const int legacyCounts[][2] = {{-1, 2}, {2, -1}, {2000, 1000}, {100, 100}, {1, 2000000}};
    for (const auto &counts : legacyCounts) {
        SCOPED_TRACE(counts[0]);
        PvTableMemoryFiler filer;
        filer.m_version = KtDb::kDwgAC1021;
        ASSERT_NO_FATAL_FAILURE(writeBlockReferencePart(*source, filer));
        (void)filer.writeInt16(6);
        (void)filer.writeHardPointerId(KtDbHardPointerId());
        (void)filer.writeVector3d(KtGeVector3d::kXAxis);
        (void)filer.writeInt32(counts[0]);
        (void)filer.writeInt32(counts[1]);
        for (int i = 0; i < 16; ++i)
            (void)filer.writeDouble(1.0);
        filer.rewindForRead();
        KtDbTable table;
        EXPECT_EQ(table.dwgInFields(&filer), Tavo::eMakeMeProxy);
        // The limit of one row shows that the counts were rejected before the model was sized by
        // them, and not after a failed read.
        EXPECT_LE(KtDbTableImp::of(&table)->legacyRowCount(), 1);
    }

    // An attribute count past the data of a block cell.
    PvTableMemoryFiler cellFiler;
    cellFiler.m_version = KtDb::kDwgAC1021;
    (void)cellFiler.writeInt16(KtDb::kBlockCell);
    (void)cellFiler.writeUInt8(0);
    (void)cellFiler.writeBool(false);
    (void)cellFiler.writeBool(false);
    (void)cellFiler.writeInt32(1);
    (void)cellFiler.writeInt32(1);
    (void)cellFiler.writeDouble(0.0);
    (void)cellFiler.writeHardPointerId(KtDbHardPointerId());
    (void)cellFiler.writeDouble(1.0);
    (void)cellFiler.writeBool(true);
    (void)cellFiler.writeInt16(30000);
    cellFiler.rewindForRead();
    KtTableCell cell;
    // The fields above follow the cell record up to its attribute count. That count is 30000 and
    // nothing comes after it, so it has to be checked against the remaining data before the array
    // grows.
    EXPECT_EQ(cell.dwgIn(&cellFiler), Tavo::eMakeMeProxy);
    EXPECT_TRUE(cell.m_attributes.isEmpty());

    // 2010: a break height count and a row range count past the data.
    for (bool heights : {true, false}) {
        SCOPED_TRACE(heights);
        PvTableMemoryFiler filer;
        filer.m_version = KtDb::kDwgAC1024;
        ASSERT_NO_FATAL_FAILURE(writeBlockReferencePart(*source, filer));
        (void)filer.writeUInt8(0);
        (void)filer.writeSoftPointerId(KtDbSoftPointerId());
        (void)filer.writeInt32(0);
        (void)filer.writeBool(true);
        auto *content = static_cast<KtDbTableContentImp *>(
                KtDbSystemInternals::getImpObject(KtDbTableImp::of(source.get())->getContentPtr()));
        // Genuine content is filed so that the reader gets through it and reaches the break
        // section, where the bad count sits.
        ASSERT_EQ(content->dwgOut(&filer, true), Tavo::eOk);
        (void)filer.writeInt16(38);
        (void)filer.writeVector3d(KtGeVector3d::kXAxis);
        (void)filer.writeInt32(heights ? 1 : 0);
        // With a break flag of 1 the break layout follows, ending in a height count of one billion
        // with no heights behind it. With 0 the reader goes straight to the row range count, which
        // is -5 here.
        if (heights) {
            for (int value : {1, 1})
                (void)filer.writeInt32(value);
            (void)filer.writeDouble(1.0);
            for (int value : {0, 0, 1000000000})
                (void)filer.writeInt32(value);
        } else {
            (void)filer.writeInt32(-5);
        }
        filer.rewindForRead();
        KtDbTable table;
        EXPECT_EQ(table.dwgInFields(&filer), Tavo::eMakeMeProxy);
        EXPECT_TRUE(KtDbTableImp::of(&table)->breakData().m_heights.isEmpty());
    }
}

TEST_F(KtDbTableDwgFilingTest, AReaderThatThrowsInThe2010RecordMakesAProxy)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 2));
    // The same filer serves for writing, since the override touches nothing but integer reads.
    DwgFilingThrowingFiler filer;
    filer.m_version = KtDb::kDwgAC1024;
    ASSERT_EQ(table->dwgOutFields(&filer), Tavo::eOk);
    // The last range's rows are cut off: the reader throws on the first missing integer.
    ASSERT_TRUE(filer.buffer().truncate(filer.buffer().length() - 2));
    filer.rewindForRead();
    KtDbTable read;
    EXPECT_EQ(read.dwgInFields(&filer), Tavo::eMakeMeProxy);
    // One throw and a normal return together show that dwgInFields caught the exception, turned it
    // into a status and read no further integers through this filer.
    EXPECT_EQ(filer.thrown, 1);
}

TEST_F(KtDbTableDwgFilingTest, TheLegacyModelIsRebuiltFromTheContent)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2, 1.25, 3.5));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    KtDbTableContent *content = imp->getContentPtr();
    // Column -1 addresses the whole row. With row 0 in the data style, both the title and the
    // header are expected to count as suppressed, although row 1 is left as it was.
    ASSERT_EQ(content->setCellStyle(0, -1, L"_DATA"), Tavo::eOk);
    ASSERT_EQ(content->setText(1, 0, L"abc"), Tavo::eOk);
    ASSERT_EQ(content->setMargin(-1, -1, KtDb::kCellMarginTop, 0.3), Tavo::eOk);
    ASSERT_EQ(content->setMargin(-1, -1, KtDb::kCellMarginLeft, 0.4), Tavo::eOk);

    imp->setFromContent(content, false);
    EXPECT_TRUE(imp->isTitleSuppressed());
    EXPECT_TRUE(imp->isHeaderSuppressed());
    // The sum is 0x26, or 0x36 when the content flows from top to bottom, because 0x10 follows the
    // flow direction.
    EXPECT_EQ(imp->legacyValueFlags(),
              6u | 0x20u | (content->flowDirection() == KtDb::kTtoB ? 0x10u : 0u));
    // The legacy model has one margin per direction: the vertical one comes from the top margin
    // (0.3) and the horizontal one from the left margin (0.4).
    EXPECT_DOUBLE_EQ(imp->vertCellMargin(), 0.3);
    EXPECT_DOUBLE_EQ(imp->horzCellMargin(), 0.4);
    EXPECT_DOUBLE_EQ(imp->legacyRowHeights()[2], 1.25);
    EXPECT_DOUBLE_EQ(imp->legacyColumnWidths()[1], 3.5);
    KtTableCell cell;
    ASSERT_TRUE(imp->getCell(1, 0, cell));
    EXPECT_EQ(cell.m_cellType, KtDb::kTextCell);
    EXPECT_EQ(std::wstring(cell.getText().kwszPtr()), L"abc");

    // A broken table keeps the rows of its first part, however far that part claims to reach.
    ASSERT_EQ(imp->setBreakOption(1), Tavo::eOk);
    ASSERT_EQ(imp->setBreakOffset(0, KtGeVector3d(0.0, 0.0, 0.0)), Tavo::eOk);
    // The second argument limits the rebuild to the first part of a broken table, which leaves one
    // row here. The call with false then brings back all three, so a shortened model can grow
    // again from the content.
    imp->setFromContent(content, true);
    EXPECT_EQ(imp->legacyRowCount(), 1);
    imp->setFromContent(content, false);
    EXPECT_EQ(imp->legacyRowCount(), 3);
}
