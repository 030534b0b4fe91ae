// Tables and table styles kept through older file versions in round-trip records.

#include "KtDbAuditInfo.h"
#include "KtDbCellStyleMap.h"
#include "KtDbCellStyleMapImp.h"
#include "KtDbDataTable.h"
#include "KtDbDictionary.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbImpXrecord.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableStyleImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrecord.h"
#include "PvDbTableTestSupport.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The tests here write tables and table styles for older file versions and take them back, to see
// what survives and what gets cleaned up. Most call decomposeForSave, which hangs records on the
// object's extension dictionary, and then composeForLoad, which reads them; a few go through real
// DWG or DXF files. Two things steer the load: the database's recompose set, filled by a save, and
// the recompose list in the named-object dictionary, filled by listAsRecomposed. A test that plays
// a freshly read file must clear the first and, where the record is to be taken back, fill the
// second before it composes. Objects are closed before they are opened again in another mode.
const wchar_t kRtRecord[] = L"ACAD_XREC_ROUNDTRIP";
// Unlike this key, the record key above is shared by styles and tables. What kind of record lies
// under that one is told by the string in its leading 102 entry, so tests check that string too.
const wchar_t kRtStyleMap[] = L"ACAD_ROUNDTRIP_2008_TABLESTYLE_CELLSTYLEMAP";

// The cast is unchecked and the result is not owned. Tests fetch it again after they reopen a
// style instead of keeping it across a close.
KtDbTableStyleImp *rtStyleImp(KtDbTableStyle *style)
{
    return static_cast<KtDbTableStyleImp *>(KtDbSystemInternals::getImpObject(style));
}

// A default drawing under the database's own services, which number its classes for a file.
class KtDbTableStyleRoundTripTest : public PvDbTableTest
{
protected:
    KtDbTableStyleRoundTripTest() : PvDbTableTest(true) {}

    /// A new style with a custom cell style "Totals" and formats on its data and header rows.
    KtDbObjectId customStyle()
    {
        // The style is handed back closed, as an id, so a caller can open it in the mode it needs.
        // With the data, title and header rows "Totals" makes four cell styles, the last at index
        // 3.
        const KtDbObjectId id = addStyle();
        KtDbTableStyle *style = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(style->createCellStyle(L"Totals"), Tavo::eOk);
        EXPECT_EQ(style->setTextHeight(0.7, L"Totals"), Tavo::eOk);
        // These values are what later tests look for: data type 2 with unit type 1 and format
        // "%lu2" on the data row, and type 1 with unit 0 and no format on the header row.
        EXPECT_EQ(style->setDataType(2, 1, KtDb::kDataRow), Tavo::eOk);
        EXPECT_EQ(style->setFormat(L"%lu2", KtDb::kDataRow), Tavo::eOk);
        EXPECT_EQ(style->setDataType(1, 0, KtDb::kHeaderRow), Tavo::eOk);
        (void)style->close();
        return id;
    }

    /// The keys of the style's extension dictionary, in order.
    static std::vector<std::wstring> extensionKeys(const KtDbObjectId &styleId)
    {
        // An empty result has several causes: the style does not open, it has no extension
        // dictionary, the dictionary does not open, or it holds no entries. Where the difference
        // matters, a test also checks that extensionDictionary() is null.
        std::vector<std::wstring> keys;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, styleId, KtDb::kForRead) != Tavo::eOk)
            return keys;
        const KtDbObjectId dictionaryId = object->extensionDictionary();
        (void)object->close();
        KtDbDictionary *dictionary = nullptr;
        if (dictionaryId.isNull()
            || ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForRead) != Tavo::eOk)
            return keys;
        if (KtDbDictionaryIterator *it = dictionary->newIterator()) {
            for (; !it->done(); it->next())
                keys.emplace_back(it->name());
            // The iterator belongs to the caller and is deleted before the dictionary it walks is
            // closed.
            delete it;
        }
        (void)dictionary->close();
        return keys;
    }

    /// The style's name, as the table style dictionary lists it.
    static std::wstring nameOf(KtDbTableStyle *style)
    {
        wchar_t *name = nullptr;
        EXPECT_EQ(style->getName(name), Tavo::eOk);
        // getName hands over a buffer that the caller must free with tavo_free, so the text is
        // copied first. A null name gives an empty string.
        const std::wstring text = name ? name : L"";
        tavo_free(name);
        return text;
    }

    // The fatal assertions in this helper only leave the helper itself. Callers wrap it in
    // ASSERT_NO_FATAL_FAILURE so that the test stops as well.
    static void decompose(const KtDbObjectId &id, KtDb::KtDbDwgVersion version)
    {
        KtDbTableStyle *style = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
        // Both out-parameters start with real values, so finding them null afterwards proves that
        // decomposeForSave reset them. Had they started null, the checks below would pass even if
        // the call never touched them.
        KtDbObject *replacement = style;
        KtDbObjectId replacementId = id;
        bool exchange = false;
        EXPECT_EQ(
                rtStyleImp(style)->decomposeForSave(version, replacement, replacementId, exchange),
                Tavo::eOk);
        EXPECT_EQ(replacement, nullptr);
        EXPECT_TRUE(replacementId.isNull());
        (void)style->close();
    }

    /// The style saved for version and opened for write again with only the three cell styles
    /// an older program keeps of it, the save's recompose set cleared; the caller closes it.
    void savedForAnOlderProgram(const KtDbObjectId &id, KtDb::KtDbDwgVersion version,
                                KtDbTableStyle *&style)
    {
        ASSERT_NO_FATAL_FAILURE(decompose(id, version));
        // Without this the style would still count as part of a running save, and composeForLoad
        // could take that for a reason to recompose it. Afterwards only the list in the
        // named-object dictionary can decide.
        impDb()->clearRecomposeSet();
        ASSERT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
        // Slot 0 is the data row, 1 the title and 2 the header. Cutting the array to three drops
        // "Totals" at index 3, so if it shows up again it came from the round-trip map.
        rtStyleImp(style)->cellStyles().setLogicalLength(3);
    }

    /// Lists id in the recompose record of the named-object dictionary, as a file written with
    /// its round-trip objects carries it.
    void listAsRecomposed(const KtDbObjectId &id)
    {
        // The list is a chain of pointer entries, code 330, each naming one object to recompose.
        // One entry is enough here.
        resbuf *chain = ktutNewRb(330);
        ASSERT_EQ(ktdbGetHqsName(chain->resval.rlname, id), Tavo::eOk);
        auto *data = new KtDbXrecord;
        // The xrecord keeps its own copy of the data, which is why the chain can be released
        // straight after this call.
        ASSERT_EQ(data->setFromRbChain(*chain, db.get()), Tavo::eOk);
        (void)ktutRelRb(chain);
        KtDbDictionary *named = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId dataId;
        ASSERT_EQ(named->setAt(L"ACDB_RECOMPOSE_DATA", data, dataId), Tavo::eOk);
        (void)data->close();
        (void)named->close();
    }

    KtDbImpDatabase *impDb() const { return KtDbImpDatabase::of(db.get()); }
};

} // namespace

// Runs one save per target version and compares the keys left on the extension dictionary. The
// older the format, the more it needs: 2004 takes the row record and the style map, 2007 the map
// alone, and from 2010 on nothing is added.
TEST_F(KtDbTableStyleRoundTripTest, SavingAddsTheRoundTripObjectsTheVersionLacks)
{
    struct Case
    {
        KtDb::KtDbDwgVersion version;
        std::vector<std::wstring> keys;
    };

    const Case cases[] = {
            {KtDb::kDwgAC1018, {kRtRecord, kRtStyleMap}},
            {KtDb::kDwgAC1021, {kRtStyleMap}},
            {KtDb::kDwgAC1024, {}},
            {KtDb::kDwgAC1027, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        // Every pass needs a new style, because decompose leaves its records attached. A reused
        // style would still show the keys of the pass before.
        const KtDbObjectId id = customStyle();
        ASSERT_NO_FATAL_FAILURE(decompose(id, c.version));
        std::vector<std::wstring> keys = extensionKeys(id);
        std::vector<std::wstring> expected = c.keys;
        // The order in which the dictionary lists its keys is not part of the check, so both sides
        // are sorted.
        std::sort(keys.begin(), keys.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected);
        // The style joins the recompose set exactly when something was attached to it; a version
        // that needs no keys must leave it out.
        EXPECT_EQ(impDb()->isInRecomposeSet(id), !c.keys.empty());
        impDb()->clearRecomposeSet();
    }
}

// Looks inside the two records a 2004 save attaches, rather than only at their keys. The
// dictionary stays open while both entries are read in turn.
TEST_F(KtDbTableStyleRoundTripTest, TheRecordsOfA2004SaveCarryTheRowsAndEveryCellStyle)
{
    const KtDbObjectId id = customStyle();
    ASSERT_NO_FATAL_FAILURE(decompose(id, KtDb::kDwgAC1018));
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    KtDbDictionary *dictionary = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(object->extensionDictionary(), dictionary, KtDb::kForRead),
              Tavo::eOk);
    (void)object->close();
    KtDbObject *entry = nullptr;
    ASSERT_EQ(dictionary->getAt(kRtRecord, entry, KtDb::kForRead), Tavo::eOk);
    resbuf *chain = nullptr;
    // rbChain builds a new chain that the caller must release. It does not depend on the entry
    // staying open, which is closed on the next line.
    ASSERT_EQ(KtDbXrecord::cast(entry)->rbChain(&chain, db.get()), Tavo::eOk);
    (void)entry->close();
    std::vector<int> codes;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext)
        codes.push_back(rb->restype);
    // After the 102 header come three groups of data type, unit type and format. Codes 90, 91 and
    // 1 hold the data row and 94, 95 and 3 the header row, with the remaining group 92, 93 and 2
    // between them. A load reads the rows back by these codes.
    EXPECT_EQ(codes, (std::vector<int>{102, 90, 91, 1, 92, 93, 2, 94, 95, 3}));
    EXPECT_STREQ(chain->resval.rstring, L"ACAD_ROUNDTRIP_PRE2007_TABLESTYLE");
    EXPECT_EQ(chain->rbnext->resval.rlong, 2);
    // Three steps from the head, past 90 and 91, lies the data row's format, the one customStyle
    // set.
    EXPECT_STREQ(chain->rbnext->rbnext->rbnext->resval.rstring, L"%lu2");
    (void)ktutRelRb(chain);

    ASSERT_EQ(dictionary->getAt(kRtStyleMap, entry, KtDb::kForRead), Tavo::eOk);
    auto *map = static_cast<KtDbCellStyleMapImp *>(KtDbSystemInternals::getImpObject(entry));
    // The map holds all the cell styles, the three row styles as well as the custom one: "_DATA"
    // first and "Totals" last. The count is asserted because index 3 is read below.
    ASSERT_EQ(map->m_entries.length(), 4);
    EXPECT_EQ(map->m_entries[0].m_name.compare(L"_DATA"), 0);
    EXPECT_EQ(map->m_entries[3].m_name.compare(L"Totals"), 0);
    (void)entry->close();
    (void)dictionary->close();
    impDb()->clearRecomposeSet();
}

// Plays a 2004 file that was written with round-trip objects and lists its style. The load must
// merge three sources: the file's own rows, the pre-2007 record for data types and formats, and
// the map for the extra cell styles.
TEST_F(KtDbTableStyleRoundTripTest, ALoadOfOurOwn2004FileRestoresTheCellStylesAndErasesTheRecords)
{
    const KtDbObjectId id = customStyle();
    // What an older program keeps of the style: three rows, no data types.
    KtDbTableStyle *style = nullptr;
    ASSERT_NO_FATAL_FAILURE(savedForAnOlderProgram(id, KtDb::kDwgAC1018, style));
    KtDbTableStyleImp *imp = rtStyleImp(style);
    // Data type and format are wiped so that the values found after the load can only have come
    // from the records.
    imp->cellStyles()[0].m_dataType = 0;
    imp->cellStyles()[0].m_format = L"";
    imp->cellStyles()[0].m_textHeight = 0.4; // the file's data row wins
    (void)style->close();
    ASSERT_NO_FATAL_FAILURE(listAsRecomposed(id));

    ASSERT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
    imp = rtStyleImp(style);
    EXPECT_EQ(imp->composeForLoad(style, 0, KtDb::kDwgAC1018), Tavo::eOk);
    KtArray<KtString> names;
    // The count is fatal on failure, since names[3] would otherwise be read past the end of a
    // shorter array.
    ASSERT_EQ(style->getCellStyles(names), 4);
    EXPECT_EQ(names[3].compare(L"Totals"), 0);
    // The slot of this style was cut off before the load, so 0.7 shows that the map supplied it.
    // The data row's height of 0.4, checked below, shows that the map does not overwrite rows the
    // file has itself.
    EXPECT_DOUBLE_EQ(style->textHeight(L"Totals"), 0.7);
    int dataType = 0;
    int unitType = 0;
    EXPECT_EQ(style->getDataType(dataType, unitType, KtDb::kDataRow), Tavo::eOk);
    EXPECT_EQ(dataType, 2);
    EXPECT_EQ(unitType, 1);
    EXPECT_STREQ(style->format(KtDb::kDataRow), L"%lu2");
    EXPECT_DOUBLE_EQ(imp->cellStyles()[0].m_textHeight, 0.4);
    // With both entries erased the dictionary is empty and must go as well; otherwise each load
    // would leave an empty dictionary behind.
    EXPECT_TRUE(style->extensionDictionary().isNull());
    (void)style->close();
    EXPECT_TRUE(extensionKeys(id).empty());
}

// The counterpart of the load above: listAsRecomposed is not called, so the map must be neither
// applied nor erased. The style keeps its three rows, and "Totals" stays away although the map
// still holds it.
TEST_F(KtDbTableStyleRoundTripTest, AMapTheLoadDoesNotNameStaysAndTheLegacyFieldsDecide)
{
    const KtDbObjectId id = customStyle();
    KtDbTableStyle *style = nullptr;
    ASSERT_NO_FATAL_FAILURE(savedForAnOlderProgram(id, KtDb::kDwgAC1021, style));
    KtDbTableStyleImp *imp = rtStyleImp(style);
    EXPECT_EQ(imp->composeForLoad(style, 0, KtDb::kDwgAC1021), Tavo::eOk);
    EXPECT_EQ(imp->numCellStyles(), 3);
    // Default correction runs even when nothing is recomposed; 0x8000 in slot 1 is its mark on the
    // title row.
    EXPECT_EQ(imp->cellStyles()[1].m_valueFlags, 0x8000);
    (void)style->close();
    EXPECT_EQ(extensionKeys(id), std::vector<std::wstring>{kRtStyleMap});
}

// The style is not listed for recomposition here, yet its record is read and erased. This record
// therefore does not depend on the list, while the cell style map does.
TEST_F(KtDbTableStyleRoundTripTest, APre2007RecordAloneSetsTheRowsAndGoes)
{
    const KtDbObjectId id = addStyle();
    KtDbTableStyle *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
    KtDbXrecord *xrecord = createXrecord(style, kRtRecord);
    ASSERT_NE(xrecord, nullptr);
    // ktutBuildList takes pairs of code and value up to RB_NONE. The data row gets type 2, unit 3
    // and "%lu4", the header row type 4, unit 0 and "%pr1"; the checks below read exactly these
    // back.
    resbuf *chain = ktutBuildList(102, L"ACAD_ROUNDTRIP_PRE2007_TABLESTYLE", 90, 2, 91, 3, 1,
                                  L"%lu4", 92, 1, 93, 0, 2, L"", 94, 4, 95, 0, 3, L"%pr1", RB_NONE);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(xrecord->setFromRbChain(*chain, db.get()), Tavo::eOk);
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    KtDbTableStyleImp *imp = rtStyleImp(style);
    EXPECT_EQ(imp->composeForLoad(style, 0, KtDb::kDwgAC1018), Tavo::eOk);
    int dataType = 0;
    int unitType = 0;
    (void)style->getDataType(dataType, unitType, KtDb::kDataRow);
    EXPECT_EQ(dataType, 2);
    EXPECT_EQ(unitType, 3);
    EXPECT_STREQ(style->format(KtDb::kDataRow), L"%lu4");
    (void)style->getDataType(dataType, unitType, KtDb::kHeaderRow);
    EXPECT_EQ(dataType, 4);
    EXPECT_STREQ(style->format(KtDb::kHeaderRow), L"%pr1");
    // correctDefaultValue ran: the title row merges all.
    EXPECT_EQ(imp->cellStyles()[1].m_valueFlags, 0x8000);
    EXPECT_TRUE(style->extensionDictionary().isNull());
    (void)style->close();
}

// Goes through a real file instead of calling compose and decompose directly. It checks both
// sides: the drawing that was saved must be unchanged, and the drawing read from the file must
// have the custom style back.
TEST_F(KtDbTableStyleRoundTripTest, A2004SaveLeavesTheStyleAsItWasAndItsFileBringsItBack)
{
    PvTempDir temp("pvtablestylert");
    ASSERT_TRUE(temp.isValid());
    const KtDbObjectId id = customStyle();
    KtDbTableStyle *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
    // This margin is not carried by the 2004 file. The saved drawing must still have 0.3, while
    // the one read back falls to the default spacing of 0.06.
    ASSERT_EQ(style->setMargin(KtDb::kCellMarginHorzSpacing, 0.3, L"Table"), Tavo::eOk);
    (void)style->close();
    const std::wstring path = temp.wpath("styles2004.dwg");
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1018), Tavo::eOk);

    // The round-trip objects exist only for the time of the write and are gone from the saved
    // drawing when saveAs returns.
    EXPECT_TRUE(extensionKeys(id).empty());
    ASSERT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(style->numCellStyles(), 4);
    EXPECT_DOUBLE_EQ(style->margin(KtDb::kCellMarginHorzSpacing, L"Table"), 0.3);
    // An object id is valid in its own database only, so the style is looked up by name in the
    // drawing that is read.
    const std::wstring styleName = nameOf(style);
    (void)style->close();

    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str()), Tavo::eOk);
    KtDbDictionary *styles = nullptr;
    ASSERT_EQ(read.getTableStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(styles->getAt(styleName.c_str(), object, KtDb::kForRead), Tavo::eOk);
    (void)styles->close();
    style = KtDbTableStyle::cast(object);
    ASSERT_NE(style, nullptr);
    int dataType = 0;
    int unitType = 0;
    (void)style->getDataType(dataType, unitType, KtDb::kDataRow);
    EXPECT_EQ(dataType, 2);
    EXPECT_STREQ(style->format(KtDb::kDataRow), L"%lu2");
    // The file lists the style for recomposition: its custom cell style comes back, and
    // neither the round-trip objects nor the list stay.
    EXPECT_EQ(style->numCellStyles(), 4);
    EXPECT_DOUBLE_EQ(style->textHeight(L"Totals"), 0.7);
    EXPECT_DOUBLE_EQ(style->margin(KtDb::kCellMarginHorzSpacing, L"Table"), 0.06);
    EXPECT_TRUE(style->extensionDictionary().isNull());
    (void)object->close();
    // The drawing reads its objects as they are opened: the other style composes on its open.
    ASSERT_EQ(read.getTableStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
    // Opening an object is what makes it compose, so each style is opened once. Checking the
    // recompose list before this would find it still waiting for styles nobody had opened.
    if (KtDbDictionaryIterator *it = styles->newIterator()) {
        for (; !it->done(); it->next())
            if (it->getObject(object, KtDb::kForRead) == Tavo::eOk)
                (void)object->close();
        delete it;
    }
    (void)styles->close();
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(read.getNamedObjectsDictionary(named, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(named->has(L"ACDB_RECOMPOSE_DATA"));
    (void)named->close();
    // The list belongs in the file only, so the drawing that was saved must not have gained one
    // either.
    ASSERT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(named->has(L"ACDB_RECOMPOSE_DATA"));
    (void)named->close();
}

// Covers both branches of correctDefaultValue. With 1 as first argument the legacy margins are
// written into the cell styles and the spacing follows the measurement; with 0 the legacy margins
// are read from the cell styles instead.
TEST_F(KtDbTableStyleRoundTripTest, CorrectingDefaultsFollowsTheFileAndTheMeasurement)
{
    const KtDbObjectId id = addStyle();
    KtDbTableStyle *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
    KtDbTableStyleImp *imp = rtStyleImp(style);
    ASSERT_EQ(imp->setHorzCellMargin(0.2), Tavo::eOk);
    ASSERT_EQ(imp->setVertCellMargin(0.1), Tavo::eOk);
    // A different bit is set beforehand, so the later 0x8000 shows that the flags are replaced and
    // not merely added to; a plain OR would give 0x18000.
    imp->cellStyles()[1].m_valueFlags = 0x10000;

    // Metric comes first, then the other measurement. The second pass must turn 0.18 into 0.06,
    // which shows that the spacing is set anew on every call and not just filled in when it is
    // missing.
    for (const int measurement : {1, 0}) {
        SCOPED_TRACE(measurement);
        ASSERT_EQ(db->setMeasurement(static_cast<KtDb::MeasurementValue>(measurement)), Tavo::eOk);
        imp->correctDefaultValue(1, KtDb::kDwgAC1027);
        const double spacing = measurement ? 0.18 : 0.06;
        for (int slot = 0; slot < 3; ++slot) {
            const KtDbCellStyle &cell = imp->cellStyles()[slot];
            // Margins 0 and 2 are the vertical pair and take 0.1, margins 1 and 3 the horizontal
            // pair and take 0.2. Entries 4 and 5 are the spacings.
            EXPECT_DOUBLE_EQ(cell.m_margins[0], 0.1);
            EXPECT_DOUBLE_EQ(cell.m_margins[2], 0.1);
            EXPECT_DOUBLE_EQ(cell.m_margins[1], 0.2);
            EXPECT_DOUBLE_EQ(cell.m_margins[3], 0.2);
            EXPECT_DOUBLE_EQ(cell.m_margins[4], spacing);
            EXPECT_DOUBLE_EQ(cell.m_margins[5], spacing);
            EXPECT_EQ(cell.m_marginOverride, 1);
        }
        EXPECT_DOUBLE_EQ(imp->tableCellStyle().m_margins[4], spacing);
        EXPECT_EQ(imp->cellStyles()[1].m_valueFlags, 0x8000);
    }

    // A 2013 DWG: the legacy margins come from the table cell style, or from the data cell
    // style once the table cell style marks its margins as set.
    KtDbCellStyle &table = imp->tableCellStyle();
    // With the mark cleared, the table cell style is the source: its entry 0 becomes the vertical
    // legacy margin and entry 1 the horizontal one. The variable is a reference, so these writes
    // change the style itself.
    table.m_marginOverride = 0;
    table.m_margins[0] = 0.3;
    table.m_margins[1] = 0.4;
    imp->correctDefaultValue(0, KtDb::kDwgAC1027);
    EXPECT_DOUBLE_EQ(imp->vertCellMargin(), 0.3);
    EXPECT_DOUBLE_EQ(imp->horzCellMargin(), 0.4);
    table.m_marginOverride = 1;
    imp->cellStyles()[0].m_margins[0] = 0.5;
    imp->cellStyles()[0].m_margins[1] = 0.6;
    imp->correctDefaultValue(0, KtDb::kDwgAC1027);
    EXPECT_DOUBLE_EQ(imp->vertCellMargin(), 0.5);
    EXPECT_DOUBLE_EQ(imp->horzCellMargin(), 0.6);
    // The margins chosen from the data row also flow back into the table cell style, reaching
    // entries 2 and 3, which the test did not set by hand.
    EXPECT_DOUBLE_EQ(table.m_margins[2], 0.5);
    EXPECT_DOUBLE_EQ(table.m_margins[3], 0.6);
    (void)style->close();
}

TEST_F(KtDbTableStyleRoundTripTest, AuditSetsAMissingRowTextStyleToStandard)
{
    auto *text = new KtDbTextStyleTableRecord;
    ASSERT_EQ(text->setName(L"Gone"), Tavo::eOk);
    KtDbTextStyleTable *texts = nullptr;
    ASSERT_EQ(db->getTextStyleTable(texts, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId goneId;
    ASSERT_EQ(texts->add(goneId, text), Tavo::eOk);
    (void)texts->close();
    // The record is erased after it was added, so its id still exists but names an erased object.
    // That is the state the audit has to find.
    ASSERT_EQ(text->erase(true), Tavo::eOk);
    (void)text->close();

    const KtDbObjectId id = addStyle();
    {
        // Rows without a text style of their own take the drawing's: nothing to report.
        KtDbTableStyle *style = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForRead), Tavo::eOk);
        KtDbAuditInfo info;
        info.setFixErrors(true);
        EXPECT_EQ(style->audit(&info), Tavo::eOk);
        EXPECT_EQ(info.numErrors(), 0);
        (void)style->close();
    }
    // The damage is set up anew in each pass, so the passes do not depend on each other. The first
    // only reports the error, the second repairs it.
    for (const bool fix : {false, true}) {
        SCOPED_TRACE(fix);
        KtDbTableStyle *style = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
        // Only slot 2, the header row, points to the erased style. The two others get Standard,
        // which keeps the expected error count at exactly one.
        for (int slot = 0; slot < 3; ++slot)
            rtStyleImp(style)->cellStyles()[slot].m_textStyle =
                    slot == 2 ? goneId : ktdbGetSymbolSvc()->textStyleStandardId(db.get());
        (void)style->close();
        ASSERT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForRead), Tavo::eOk);
        KtDbAuditInfo info;
        info.setFixErrors(fix);
        EXPECT_EQ(style->audit(&info), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        EXPECT_EQ(info.numErrors(), 1);
        EXPECT_EQ(info.numFixes(), fix ? 1 : 0);
        // The comparison as a whole must equal fix. Without fixing, the header row must still
        // differ from Standard, so an audit that repairs unasked fails here.
        EXPECT_EQ(style->textStyle(KtDb::kHeaderRow)
                          == ktdbGetSymbolSvc()->textStyleStandardId(db.get()),
                  fix);
        // The style was opened for read. A repair has to change it, yet the audit must return it
        // in the read mode the caller opened it in.
        EXPECT_TRUE(style->isReadEnabled() && !style->isWriteEnabled());
        (void)style->close();
    }
}

namespace {

// The table style fixture lends its recompose listing to the tables.
class KtDbTableRoundTripTest : public KtDbTableStyleRoundTripTest
{
protected:
    /// The codes of the table's round-trip record; empty when it has none.
    static std::vector<int> recordCodes(KtDbTable *table, resbuf **chainOut = nullptr)
    {
        // A caller that passes chainOut owns the chain and must release it. The pointer is left
        // untouched when there is no record, so it should start null or the returned codes should
        // be checked first.
        std::vector<int> codes;
        KtDbDictionary *dictionary = nullptr;
        if (table->extensionDictionary().isNull()
            || ktdbOpenObjectAs(table->extensionDictionary(), dictionary, KtDb::kForRead)
                       != Tavo::eOk)
            return codes;
        KtDbObject *entry = nullptr;
        if (dictionary->getAt(kRtRecord, entry, KtDb::kForRead) == Tavo::eOk) {
            resbuf *chain = nullptr;
            (void)KtDbXrecord::cast(entry)->rbChain(&chain, table->database());
            for (const resbuf *rb = chain; rb; rb = rb->rbnext)
                codes.push_back(rb->restype);
            if (chainOut)
                *chainOut = chain;
            else
                (void)ktutRelRb(chain);
            (void)entry->close();
        }
        (void)dictionary->close();
        return codes;
    }
};

} // namespace

// Saves the same table twice, for 2007 and then for 2004, without taking the first save back. The
// second call must replace the record, not add to it. Composing then removes everything the saves
// made.
TEST_F(KtDbTableRoundTripTest, AnUnbrokenTableSavedFor2007WritesOneRangeAndComesBack)
{
    KtDbTable *table = newTable(3, 2);
    const KtDbObjectId id = appendToModelSpace(table);
    KtDbTableImp *imp = KtDbTableImp::of(table);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(imp->decomposeForSave(KtDb::kDwgAC1021, replacement, replacementId, exchange),
              Tavo::eOk);
    resbuf *chain = nullptr;
    EXPECT_EQ(recordCodes(table, &chain), (std::vector<int>{102, 360, 70, 90, 10, 90, 90, 361}));
    ASSERT_NE(chain, nullptr);
    EXPECT_STREQ(chain->resval.rstring, L"ACAD_ROUNDTRIP_2008_TABLE_ENTITY");
    // The walk starts at the third entry, code 70. One step on is the first 90, with the single
    // range; four steps on, past code 10 and another 90, is the last 90.
    const resbuf *rb = chain->rbnext->rbnext;
    EXPECT_EQ(rb->resval.rint, 2);
    EXPECT_EQ(rb->rbnext->resval.rlong, 1);
    EXPECT_EQ(rb->rbnext->rbnext->rbnext->rbnext->resval.rlong, 2);
    (void)ktutRelRb(chain);
    EXPECT_TRUE(KtDbImpDatabase::of(db.get())->isInRecomposeSet(id));

    // The 2004 format adds the cells of the legacy model.
    ASSERT_EQ(imp->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange),
              Tavo::eOk);
    const std::vector<int> codes = recordCodes(table, &chain);
    // The 2007 record has eight entries and the cell data adds at least four, 90, 91, 102 and 360.
    // The minimum of 12 also keeps the end() - 4 below inside the vector.
    ASSERT_GE(codes.size(), 12u);
    KtDbObjectId copyId;
    KtDbObjectId geometryId;
    // Code 360 occurs more than once: the first names the content copy and the last the cell data.
    // The null test on copyId keeps the first, while a 361 always passes as the geometry object.
    for (const resbuf *item = chain; item; item = item->rbnext)
        if (item->restype == 360 || item->restype == 361)
            if (copyId.isNull() || item->restype == 361)
                (void)ktdbGetObjectId(item->restype == 360 ? copyId : geometryId,
                                      item->resval.rlname);
    (void)ktutRelRb(chain);
    EXPECT_FALSE(copyId.isNull());
    EXPECT_FALSE(geometryId.isNull());
    EXPECT_EQ(std::vector<int>(codes.end() - 4, codes.end()), (std::vector<int>{90, 91, 102, 360}));

    // Taking the save back removes the record with what was made for the file, and keeps the
    // content.
    ASSERT_EQ(imp->composeForLoad(table, 0, KtDb::kDwgAC1018), Tavo::eOk);
    EXPECT_TRUE(recordCodes(table).empty());
    EXPECT_TRUE(table->extensionDictionary().isNull());
    EXPECT_TRUE(copyId.isErased());
    EXPECT_TRUE(geometryId.isErased());
    EXPECT_EQ(table->numRows(), 3);
    EXPECT_EQ(table->numColumns(), 2);
    // No real save ran that would end by emptying the set, so the test does it.
    KtDbImpDatabase::of(db.get())->clearRecomposeSet();
    (void)table->close();
}

// The round-trip record of a 2004 file goes on load with what it owns, the content copy, the
// geometry object and the cell data, when the file lists the table for recomposition: left
// behind they would belong to an erased record and no later save would write them. A file
// that does not list the table keeps its record with all of it. Neither load adds an object.
TEST_F(KtDbTableRoundTripTest, ALoadTakesBackTheRecordItsFileListsWithWhatTheRecordOwns)
{
    // Both passes build the same 2004 record and differ only in the list, so the results below can
    // be compared directly with the flag.
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        KtDbTable *table = newTable(3, 2);
        const KtDbObjectId id = appendToModelSpace(table);
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        bool exchange = false;
        ASSERT_EQ(KtDbTableImp::of(table)->decomposeForSave(KtDb::kDwgAC1018, replacement,
                                                            replacementId, exchange),
                  Tavo::eOk);
        // As a file read holds it: the save that wrote it is no save of this drawing.
        impDb()->clearRecomposeSet();
        if (listed) {
            ASSERT_NO_FATAL_FAILURE(listAsRecomposed(id));
        }
        resbuf *chain = nullptr;
        (void)recordCodes(table, &chain);
        // Collected in chain order, which the indexes below rely on: 0 is the content copy, 1 the
        // geometry object, 2 the cell data.
        std::vector<KtDbObjectId> owned;
        for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
            KtDbObjectId named;
            if ((rb->restype == 360 || rb->restype == 361)
                && ktdbGetObjectId(named, rb->resval.rlname) == Tavo::eOk)
                owned.push_back(named);
        }
        (void)ktutRelRb(chain);
        // The content copy, the geometry object and the cell data.
        ASSERT_EQ(owned.size(), 3u);
        KtDbDataTable *cells = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(owned[2], cells, KtDb::kForRead), Tavo::eOk);
        // One row per cell, so 3 rows by 2 columns give 6. Row 5 is the last cell, and its column
        // 3 names a further object, which must share the fate of the data that owns it.
        ASSERT_EQ(cells->numRows(), 6u);
        KtDbDataCell value;
        ASSERT_EQ(cells->getCellAt(5, 3, value), Tavo::eOk);
        const KtDbObjectId valueId = static_cast<KtDbObjectId>(value);
        (void)cells->close();
        ASSERT_FALSE(valueId.isNull());

        // The seed is the next handle the database will give out. If it is unchanged after the
        // load, no object was added, not even one that was erased again.
        const KtDbHandle seed = db->handseed();
        ASSERT_EQ(KtDbTableImp::of(table)->composeForLoad(table, 0, KtDb::kDwgAC1018), Tavo::eOk);
        EXPECT_EQ(db->handseed(), seed);
        EXPECT_EQ(recordCodes(table).empty(), listed);
        EXPECT_EQ(table->extensionDictionary().isNull(), listed);
        // The content copy goes either way: the table took it in.
        EXPECT_TRUE(owned[0].isErased());
        EXPECT_EQ(owned[1].isErased(), listed);
        EXPECT_EQ(owned[2].isErased(), listed);
        EXPECT_EQ(valueId.isErased(), listed);
        EXPECT_EQ(table->numRows(), 3);
        EXPECT_EQ(table->numColumns(), 2);
        (void)table->close();
    }
}

// A round-trip record the table brought from its file is rewritten by a save for an older
// version; once the file is written the drawing holds the record as it was, not none.
TEST_F(KtDbTableRoundTripTest, ASaveGivesBackTheRecordTheTableCameWith)
{
    // The file is only a target for the saves and is never read back; what counts is the state of
    // the drawing afterwards.
    PvTempDir temp("pvtablert");
    ASSERT_TRUE(temp.isValid());
    KtDbTable *table = newTable(3, 2);
    const KtDbObjectId id = appendToModelSpace(table);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(KtDbTableImp::of(table)->decomposeForSave(KtDb::kDwgAC1021, replacement,
                                                        replacementId, exchange),
              Tavo::eOk);
    // As a file read holds it: the save that wrote it is no save of this drawing.
    impDb()->clearRecomposeSet();
    // This is the short 2007 form of the record. The 2004 save rewrites it with cell data added,
    // so a record that was not put back would show up as a longer list of codes.
    const std::vector<int> before = recordCodes(table);
    ASSERT_FALSE(before.empty());
    const KtDbObjectId dictionaryId = table->extensionDictionary();
    (void)table->close();

    // The second save starts from what the first one gave back, so a record restored only in part
    // would show in the later pass too.
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1015}) {
        SCOPED_TRACE(static_cast<int>(version));
        ASSERT_EQ(db->saveAs(temp.wpath("kept.dwg").c_str(), false, version), Tavo::eOk);
        ASSERT_EQ(ktdbOpenObjectAs(id, table, KtDb::kForRead), Tavo::eOk);
        // The id must be the same one: a dictionary dropped and made again with equal contents
        // would fail here.
        EXPECT_EQ(table->extensionDictionary(), dictionaryId);
        EXPECT_FALSE(dictionaryId.isErased());
        EXPECT_EQ(recordCodes(table), before);
        (void)table->close();
    }
}

// The same unbroken table that gets a record for 2007 needs none here, and no empty record may be
// left either.
TEST_F(KtDbTableRoundTripTest, A2010SaveWithoutBreakDataWritesNoRecord)
{
    KtDbTable *table = newTable(3, 2);
    (void)appendToModelSpace(table);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(KtDbTableImp::of(table)->decomposeForSave(KtDb::kDwgAC1024, replacement,
                                                        replacementId, exchange),
              Tavo::eOk);
    EXPECT_TRUE(recordCodes(table).empty());
    (void)table->close();
}

// Works on a cell outside any table or database. The checksum ties the stored flags to the text
// they were saved with: "abc" gives 1 * 97 + 2 * 98 + 3 * 99 = 590.
TEST_F(KtDbTableRoundTripTest, ACellTakesItsValueBackOnlyWhileItsTextIsUnchanged)
{
    KtTableCell cell;
    cell.setText(L"abc");
    cell.m_neighbourOverrides = 0x41;
    cell.m_furtherWord = 0;
    double checksum = 0.0;
    std::uint32_t flags = 0;
    std::uint32_t extended = 0;
    resbuf *chain = nullptr;
    cell.getRoudtripData(checksum, flags, extended, chain);
    EXPECT_DOUBLE_EQ(checksum, 590.0);
    cell.setRoudtripData(checksum, 0x40041, 7, chain);
    EXPECT_EQ(cell.m_furtherWord, 7);
    EXPECT_EQ(cell.m_neighbourOverrides, 0x40041);
    cell.setText(L"edited");
    // The text "edited" sums to 2185, not 590, so the stored data is stale and the call must
    // change nothing: the flags and the word keep the values from the first call. The chain stays
    // with the caller throughout and is released once at the end.
    cell.setRoudtripData(checksum, 0x40042, 9, chain);
    EXPECT_EQ(cell.m_furtherWord, 7);
    EXPECT_EQ(cell.m_neighbourOverrides, 0x40041);
    (void)ktutRelRb(chain);
}

// The record is built by hand and names objects it should not have a say over. The load must check
// each one and erase only those that really are split parts of this table, because a wrong erase
// would lose drawing content.
TEST_F(KtDbTableRoundTripTest, ALoadErasesOnlyTheSplitTablesOfItsOwnerAndItsOwnContentCopy)
{
    KtDbTable *table = newTable(3, 2);
    const KtDbObjectId id = appendToModelSpace(table);
    (void)table->close();
    KtDbTable *part = newTable(2, 2);
    const KtDbObjectId partId = appendToModelSpace(part);
    (void)part->close();
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(blocks->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    KtDbBlockTableRecord *paper = nullptr;
    ASSERT_EQ(blocks->getAt(L"*Paper_Space", paper, KtDb::kForWrite), Tavo::eOk);
    (void)blocks->close();
    auto *line = new KtDbLine;
    KtDbObjectId lineId;
    ASSERT_EQ(model->appendKtDbEntity(lineId, line), Tavo::eOk);
    (void)line->close();
    (void)model->close();
    // A table of another owner.
    KtDbTable *other = newTable(2, 2);
    KtDbObjectId otherId;
    ASSERT_EQ(paper->appendKtDbEntity(otherId, other), Tavo::eOk);
    (void)other->close();
    (void)paper->close();
    // A content that is not the table's copy.
    auto *foreign = new KtDbTableContent;
    KtDbObjectId foreignId;
    ASSERT_EQ(db->addKtDbObject(foreignId, foreign), Tavo::eOk);
    (void)foreign->close();

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    table = KtDbTable::cast(object);
    ASSERT_NE(table, nullptr);
    KtDbXrecord *xrecord = createXrecord(table, kRtRecord);
    ASSERT_NE(xrecord, nullptr);
    resbuf *head = ktutBuildList(102, L"ACAD_ROUNDTRIP_2008_TABLE_ENTITY", RB_NONE);
    resbuf *tail = head;
    // Appends one pointer entry at the end of the chain. The tail is captured by reference, so
    // each call goes on where the last one stopped.
    const auto name = [&tail](int code, const KtDbObjectId &named) {
        tail->rbnext = ktutNewRb(code);
        tail = tail->rbnext;
        (void)ktdbGetHqsName(tail->resval.rlname, named);
    };
    name(360, foreignId);
    tail->rbnext = ktutBuildList(70, 2, 90, 0, RB_NONE);
    // ktutBuildList added two entries at once, so the tail must move to the last of them.
    // Otherwise the next name() would overwrite the link to the 90 entry and lose it.
    while (tail->rbnext)
        tail = tail->rbnext;
    // In order: an entity that is not a table, a table in another block, a real split part, and
    // the table itself. Only the third may be erased.
    for (const KtDbObjectId &named : {lineId, otherId, partId, id})
        name(330, named);
    ASSERT_EQ(xrecord->setFromRbChain(*head, db.get()), Tavo::eOk);
    (void)ktutRelRb(head);
    (void)xrecord->close();

    EXPECT_EQ(KtDbTableImp::of(table)->composeForLoad(table, 0, KtDb::kDwgAC1027), Tavo::eOk);
    EXPECT_TRUE(partId.isErased());
    EXPECT_FALSE(lineId.isErased());
    EXPECT_FALSE(otherId.isErased());
    EXPECT_FALSE(foreignId.isErased());
    EXPECT_FALSE(id.isErased());
    EXPECT_EQ(table->numRows(), 3);
    (void)table->close();
}

TEST_F(KtDbTableRoundTripTest, SavedForR12ATableBecomesAReferenceOfItsBlock)
{
    KtDbTable *table = newTable(3, 2);
    const KtDbObjectId id = appendToModelSpace(table);
    // The table's block has to exist before the save, since the reference that takes the table's
    // place points to it.
    ASSERT_EQ(KtDbTableImp::of(table)->recomputeTableBlock(true), Tavo::eOk);
    const KtDbObjectId block = table->blockTableRecord();
    ASSERT_FALSE(block.isNull());
    const KtDbHandle handle = id.handle();
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    EXPECT_EQ(KtDbTableImp::of(table)->decomposeForSave(KtDb::kDwgAC1009, replacement,
                                                        replacementId, exchange),
              Tavo::eOk);
    EXPECT_EQ(replacement, nullptr);
    // Outside a save nobody takes the table back: it is no longer the drawing's.
    EXPECT_TRUE(table->objectId().isNull());
    // The table is no longer held by the database, so it is deleted here and not closed.
    delete table;

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    // isA compares the exact class, while a cast would also accept a derived one. The id and
    // handle stay the same although the object behind them has changed.
    EXPECT_EQ(object->isA(), KtDbBlockReference::desc());
    EXPECT_EQ(object->objectId().handle(), handle);
    EXPECT_EQ(KtDbBlockReference::cast(object)->blockTableRecord(), block);
    (void)object->close();
}

// Three clones into a drawing that already has a style of this name. When duplicates are ignored
// the source maps to the existing style; with no such policy it must not map to it. Two refused
// calls follow.
TEST_F(KtDbTableStyleRoundTripTest, CloningMapsToAStyleOfTheSameNameOrClones)
{
    const KtDbObjectId id = addStyle();
    KtDbTableStyle *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForRead), Tavo::eOk);
    const std::wstring styleName = nameOf(style);

    KtDbDatabase destination(true, true);
    auto *namesake = new KtDbTableStyle;
    KtDbObjectId namesakeId;
    ASSERT_EQ(namesake->postTableStyleToDb(&destination, styleName.c_str(), namesakeId), Tavo::eOk);
    (void)namesake->close();
    KtDbDictionary *styles = nullptr;
    ASSERT_EQ(destination.getTableStyleDictionary(styles, KtDb::kForWrite), Tavo::eOk);

    struct Case
    {
        KtDb::DeepCloneType context;
        KtDb::DuplicateRecordCloning policy;
        bool mapped;
    };

    for (const Case &c : {Case{KtDb::kDcWblkObjects, KtDb::kDrcIgnore, true},
                          Case{KtDb::kDcWblock, KtDb::kDrcIgnore, true},
                          Case{KtDb::kDcWblock, KtDb::kDrcNotApplicable, false}}) {
        SCOPED_TRACE(static_cast<int>(c.context) * 10 + static_cast<int>(c.policy));
        KtDbIdMapping mapping;
        ASSERT_EQ(mapping.setDestDb(&destination), Tavo::eOk);
        KtDbImpIdMapping *imp = KtDbSystemInternals::getImpIdMapping(&mapping);
        imp->setDeepCloneContext(c.context);
        imp->setDuplicateRecordCloning(c.policy);
        // The out-parameter starts as the source style, so a null afterwards is known to come from
        // the call.
        KtDbObject *clone = style;
        const Tavo::ErrorStatus es = rtStyleImp(style)->wblockClone(styles, clone, mapping, true);
        KtDbIdPair pair(id, KtDbObjectId(), false);
        const bool known = mapping.compute(pair);
        if (c.mapped) {
            EXPECT_EQ(es, Tavo::eOk);
            EXPECT_EQ(clone, nullptr);
            EXPECT_TRUE(known);
            EXPECT_EQ(pair.value(), namesakeId);
            // The pair is mapped but not marked as cloned, since the target was there before and
            // no copy was made.
            EXPECT_FALSE(pair.isCloned());
        } else {
            EXPECT_FALSE(known && pair.value() == namesakeId);
            // A clone without an id belongs to no database and is deleted; one that was added to
            // the destination is only closed.
            if (clone && clone->objectId().isNull())
                delete clone;
            else if (clone)
                (void)clone->close();
        }
    }
    KtDbIdMapping bind;
    ASSERT_EQ(bind.setDestDb(&destination), Tavo::eOk);
    KtDbSystemInternals::getImpIdMapping(&bind)->setDeepCloneContext(KtDb::kDcReserved3);
    KtDbObject *clone = style;
    EXPECT_EQ(rtStyleImp(style)->wblockClone(styles, clone, bind, true), Tavo::eNotImplementedYet);
    EXPECT_EQ(clone, nullptr);
    // The mapping still carries the context refused above, yet the status differs: a missing owner
    // is reported before the context is looked at.
    EXPECT_EQ(rtStyleImp(style)->wblockClone(nullptr, clone, bind, true),
              Tavo::eInvalidOwnerObject);
    (void)styles->close();
    (void)style->close();
}

// A DXF load must run the same default correction as the direct call in
// CorrectingDefaultsFollowsTheFileAndTheMeasurement, with the measurement taken from the drawing
// that was read.
TEST_F(KtDbTableStyleRoundTripTest, ADxfLoadTakesTheSpacingOfTheDrawingsMeasurement)
{
    PvTempDir temp("pvtablestyledxf");
    ASSERT_TRUE(temp.isValid());
    const KtDbObjectId id = addStyle();
    KtDbTableStyle *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForRead), Tavo::eOk);
    const std::wstring styleName = nameOf(style);
    (void)style->close();

    for (const int measurement : {1, 0}) {
        SCOPED_TRACE(measurement);
        // Set before the export so that the file carries it. The reading database is new in each
        // pass and learns the value only from the file.
        ASSERT_EQ(db->setMeasurement(static_cast<KtDb::MeasurementValue>(measurement)), Tavo::eOk);
        const std::wstring path = temp.wpath("styles.dxf");
        ASSERT_EQ(db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.dxfIn(path.c_str()), Tavo::eOk);
        KtDbDictionary *styles = nullptr;
        ASSERT_EQ(read.getTableStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(styles->getAt(styleName.c_str(), object, KtDb::kForRead), Tavo::eOk);
        (void)styles->close();
        auto *loaded = KtDbTableStyle::cast(object);
        ASSERT_NE(loaded, nullptr);
        const KtDbTableStyleImp *imp = rtStyleImp(loaded);
        // Metric drawings get 0.18 and the others 0.06, in both spacing entries of the three rows.
        const double spacing = measurement ? 0.18 : 0.06;
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_DOUBLE_EQ(imp->cellStyles()[slot].m_margins[4], spacing);
            EXPECT_DOUBLE_EQ(imp->cellStyles()[slot].m_margins[5], spacing);
            EXPECT_EQ(imp->cellStyles()[slot].m_marginOverride, 1);
        }
        EXPECT_EQ(imp->cellStyles()[1].m_valueFlags, 0x8000);
        (void)object->close();
    }
}
