/*
 * Exercises the UCS table and its records: adding, finding and stepping through them, the base
 * origins kept per view, and reading and writing in DWG and DXF. Records are driven through their
 * public class and, by way of impOf, through the implementation object behind it, which gives
 * access to elevation, orthographic type and the list of base origins. Output tests write into a
 * recorder or a memory filer and compare group codes or the fields read back. Input tests feed a
 * queue, a text reader or real files from a corpus and compare the fields that result.
 */
#include "KtDbUCSTable.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSTableImp.h"
#include "KtDbUCSTableRecord.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbRegStyleTestSupport.h"
#include "PvDbSymtabTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The DXF recorder of the style tests, also keeping points, vectors and ids.
class UcsRecordDxfRecorder : public PvDbRegStyleDxfRecorder
{
public:
    using PvDbRegStyleDxfRecorder::PvDbRegStyleDxfRecorder;

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &value, int) override
    {
        return keep(code, KtGeVector3d(value.x, value.y, value.z));
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &value, int) override
    {
        return keep(code, value);
    }

    // The value of the id is dropped. A fixed text is enough to keep its group code in the
    // recorded order.
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &) override
    {
        return writeString(code, L"id");
    }

    // Points and vectors in one list, in the order written. For a UCS record that is origin, X
    // axis, Y axis, then the base origins, so the first base origin is points[3].
    std::vector<KtGeVector3d> points;

private:
    // Keeps the coordinates apart and records the code through the base class with a value of 0,
    // so codes() shows the point at its place among the other groups.
    Tavo::ErrorStatus keep(short code, const KtGeVector3d &value)
    {
        points.push_back(value);
        return writeInt16(code, 0);
    }
};

// Groups queued for reading; a subclass marker ends the groups of the part before it.
class UcsRecordDxfQueue : public PvDbDxfFilerStub
{
public:
    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        // The marker is not removed here. Reading reports the end of the file again and again
        // until atSubclassData has taken the marker out of the queue.
        if (queue.empty() || queue.front().restype == 100)
            return Tavo::eEndOfFile;
        *rb = queue.front();
        queue.erase(queue.begin());
        return Tavo::eOk;
    }

    bool atSubclassData(const wchar_t *className) override
    {
        // Takes the marker only if it names the class asked for. Otherwise the queue stays as it
        // is, and the caller can ask for another name.
        if (queue.empty() || queue.front().restype != 100
            || std::wcscmp(queue.front().resval.rstring, className) != 0)
            return false;
        queue.erase(queue.begin());
        return true;
    }

    void text(short code, const wchar_t *value)
    {
        resbuf rb{};
        rb.restype = code;
        // Only the pointer is kept, so the text must outlive the queue; the tests pass literals.
        // The cast is there because resbuf holds a pointer to non-const text.
        rb.resval.rstring = const_cast<wchar_t *>(value);
        queue.push_back(rb);
    }

    void integer(short code, short value)
    {
        resbuf rb{};
        rb.restype = code;
        rb.resval.rint = value;
        queue.push_back(rb);
    }

    void point(short code, double x, double y, double z)
    {
        resbuf rb{};
        rb.restype = code;
        rb.resval.rpoint[0] = x;
        rb.resval.rpoint[1] = y;
        rb.resval.rpoint[2] = z;
        queue.push_back(rb);
    }

    std::vector<resbuf> queue;
};

// The groups a record writes after those every object writes (handle, owner, reactors).
std::vector<short> ucsRecordOwnCodes(const PvDbRegStyleDxfRecorder &out)
{
    std::vector<short> codes = out.codes();
    // The own groups start at the first marker 100 or, in R12 output without markers, at the name
    // group 2. From 5, 330, 100, 100, 2 this leaves 100, 100, 2; without either code the result is
    // empty.
    auto first = codes.begin();
    while (first != codes.end() && *first != 100 && *first != 2)
        ++first;
    return std::vector<short>(first, codes.end());
}

class UcsTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *table = new KtDbUCSTable;
        ASSERT_EQ(data.db->addKtDbObject(tableId, table), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        // The id is known only once the table has been added, so the header is set last.
        KtDbSystemInternals::getImpDatabase(data.db)->headerVar()._setucsTable(tableId);
    }

    static KtDbUCSTableRecordImp *impOf(KtDbUCSTableRecord *record)
    {
        // The cast is not checked; it relies on the parameter type to keep out objects of other
        // classes.
        return static_cast<KtDbUCSTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
    }

    // A record with every field away from its default.
    static void fillRecord(KtDbUCSTableRecord *record)
    {
        // A failing ASSERT leaves only this function, and the calling test goes on with a
        // half-filled record.
        ASSERT_EQ(record->setName(L"Tilted"), Tavo::eOk);
        record->setOrigin(KtGePoint3d(1, 2, 3));
        record->setXAxis(KtGeVector3d(0, 1, 0));
        record->setYAxis(KtGeVector3d(-1, 0, 0));
        KtDbUCSTableRecordImp *imp = impOf(record);
        imp->setElevation(4.5);
        // The type of the record is front while its one base origin belongs to the left view, so
        // mixing up the two values would show after a round trip.
        imp->setOrthographicType(KtDb::kFrontView);
        ASSERT_EQ(record->setUcsBaseOrigin(KtGePoint3d(7, 8, 9), KtDb::kLeftView), Tavo::eOk);
    }

    PvDbRegStyleDatabase data;
    KtDbObjectId tableId;
};

} // namespace

TEST_F(UcsTableTest, RecordsJoinTheTableAndOpenTyped)
{
    KtDbUCSTable *table = nullptr;
    ASSERT_EQ(data.db->getSymbolTable(table, KtDb::kForWrite), Tavo::eOk);
    EXPECT_STREQ(table->dxfTableTypeName(), L"UCS");
    auto *record = new KtDbUCSTableRecord;
    ASSERT_EQ(record->setName(L"Front"), Tavo::eOk);
    KtDbObjectId id;
    ASSERT_EQ(table->add(id, record), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
    EXPECT_EQ(impOf(record)->_getOwnerTableId(data.db), tableId);

    KtDbUCSTableRecord *found = nullptr;
    // Names match without regard to case: FRONT finds Front, and front is refused further down as
    // a duplicate.
    ASSERT_EQ(table->getAt(L"FRONT", found, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(found->objectId(), id);
    (void)found->close();

    KtDbUCSTableIterator *iterator = nullptr;
    ASSERT_EQ(table->newIterator(iterator), Tavo::eOk);
    ASSERT_FALSE(iterator->done());
    ASSERT_EQ(iterator->getRecord(found), Tavo::eOk);
    EXPECT_EQ(found->objectId(), id);
    (void)found->close();
    iterator->step();
    EXPECT_TRUE(iterator->done());
    // Past the last record the iterator reports eIteratorDone.
    EXPECT_EQ(iterator->getRecord(found), Tavo::eIteratorDone);
    // newIterator hands the iterator over to the caller, who deletes it while the table is still
    // open.
    delete iterator;

    auto *twin = new KtDbUCSTableRecord;
    ASSERT_EQ(twin->setName(L"front"), Tavo::eOk);
    EXPECT_EQ(table->add(twin), Tavo::eDuplicateRecordName);
    // The table has not taken over the refused record, so it still belongs to the test. The record
    // that was added belongs to the database and is closed instead.
    delete twin;
    (void)table->close();
}

// A new record is the world; a view without an entry answers the record's origin, and only
// views away from (0,0,0) keep an entry.
TEST_F(UcsTableTest, BaseOriginsKeepOneEntryPerViewAwayFromZero)
{
    // Never added to a database, so it can live on the stack.
    KtDbUCSTableRecord record;
    EXPECT_TRUE(record.origin().isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_TRUE(record.xAxis().isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_TRUE(record.yAxis().isEqualTo(KtGeVector3d::kYAxis));
    KtDbUCSTableRecordImp *imp = impOf(&record);
    EXPECT_EQ(imp->elevation(), 0.0);
    EXPECT_EQ(imp->orthographicType(), 0);
    record.setOrigin(KtGePoint3d(5, 0, 0));
    EXPECT_TRUE(record.ucsBaseOrigin(KtDb::kFrontView).isEqualTo(KtGePoint3d(5, 0, 0)));

    // One call of setUcsBaseOrigin, with the number of entries and the answer for the front view
    // expected after it.
    struct Step
    {
        const char *name;
        KtDb::OrthographicView view;
        KtGePoint3d point;
        int entries;
        KtGePoint3d frontAfter;
    };

    // The steps share one record and build on each other. After front (4,5,6) and left (0,0,1)
    // there are two entries. Setting front to (0,0,1e-12) counts as zero within the tolerance and
    // removes its entry, so one is left and front answers the record's origin (5,0,0) again. Zero
    // for the back view, which has no entry, changes nothing.
    const Step steps[] = {
            {"front set", KtDb::kFrontView, {1, 2, 3}, 1, {1, 2, 3}},
            {"front replaced", KtDb::kFrontView, {4, 5, 6}, 1, {4, 5, 6}},
            {"left added", KtDb::kLeftView, {0, 0, 1}, 2, {4, 5, 6}},
            {"front removed", KtDb::kFrontView, {0, 0, 1e-12}, 1, {5, 0, 0}},
            {"zero for a view without entry", KtDb::kBackView, {0, 0, 0}, 1, {5, 0, 0}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(record.setUcsBaseOrigin(s.point, s.view), Tavo::eOk);
        EXPECT_EQ(imp->baseOrigins().length(), s.entries);
        EXPECT_TRUE(record.ucsBaseOrigin(KtDb::kFrontView).isEqualTo(s.frontAfter));
    }
    // With the front entry gone, the left one has moved up to index 0.
    EXPECT_EQ(imp->baseOrigins()[0].view, KtDb::kLeftView);
}

TEST_F(UcsTableTest, DwgKeepsTheR2000FieldsFromThatFormatOn)
{
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1015}) {
        SCOPED_TRACE(version);
        // Before AC1015 the elevation, the type and the base origins are not carried, so the copy
        // keeps its defaults of 0.0, 0 and no entries.
        const bool extended = version >= KtDb::kDwgAC1015;
        KtDbUCSTableRecord record;
        fillRecord(&record);
        PvDbSymtabMemoryFiler filer(KtDb::kFileFiler, version);
        ASSERT_EQ(impOf(&record)->dwgOutFields(&filer), Tavo::eOk);
        // The copy is read from the same filer and so with the same version; a different one would
        // make it expect other fields than were written.
        filer.rewind();
        KtDbUCSTableRecord copy;
        KtDbUCSTableRecordImp *imp = impOf(&copy);
        ASSERT_EQ(imp->dwgInFields(&filer), Tavo::eOk);
        EXPECT_TRUE(copy.origin().isEqualTo(KtGePoint3d(1, 2, 3)));
        EXPECT_TRUE(copy.xAxis().isEqualTo(KtGeVector3d(0, 1, 0)));
        EXPECT_TRUE(copy.yAxis().isEqualTo(KtGeVector3d(-1, 0, 0)));
        EXPECT_EQ(imp->elevation(), extended ? 4.5 : 0.0);
        EXPECT_EQ(imp->orthographicType(), extended ? KtDb::kFrontView : 0);
        EXPECT_EQ(imp->baseOrigins().length(), extended ? 1 : 0);
        // Without its entry the left view answers the origin that was read, (1,2,3), in place of
        // (7,8,9).
        EXPECT_TRUE(copy.ucsBaseOrigin(KtDb::kLeftView)
                            .isEqualTo(extended ? KtGePoint3d(7, 8, 9) : KtGePoint3d(1, 2, 3)));
    }
}

// The number of base origins comes from the file: a negative one reads none, one beyond what a
// drawing can hold is refused before anything is read for it.
TEST_F(UcsTableTest, DwgBaseOriginCountIsBounded)
{
    struct Case
    {
        short count;
        Tavo::ErrorStatus status;
        int entries;
    };

    // One count below zero, one that matches the entries written, and one far too large.
    for (const Case &c : {Case{-3, Tavo::eOk, 0}, Case{2, Tavo::eOk, 2},
                          Case{30000, Tavo::eDwgObjectImproperlyRead, 0}}) {
        SCOPED_TRACE(c.count);
        KtDbUCSTableRecord record;
        ASSERT_EQ(record.setName(L"U"), Tavo::eOk);
        PvDbSymtabMemoryFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1015);
        KtDbUCSTableRecordImp *imp = impOf(&record);
        // Only the part common to symbol table records is written by the class. The rest follows
        // by hand, since the record would write its true count. The order has to be the one
        // dwgInFields reads: origin, two axes, elevation, two hard pointers, a 16-bit value, the
        // count, then the entries.
        ASSERT_EQ(imp->KtDbSymbolTableRecordImp::dwgOutFields(&filer), Tavo::eOk);
        (void)filer.writePoint3d(KtGePoint3d::kOrigin);
        (void)filer.writeVector3d(KtGeVector3d::kXAxis);
        (void)filer.writeVector3d(KtGeVector3d::kYAxis);
        (void)filer.writeDouble(0.0);
        (void)filer.writeHardPointerId(KtDbHardPointerId());
        (void)filer.writeHardPointerId(KtDbHardPointerId());
        (void)filer.writeInt16(0);
        (void)filer.writeInt16(c.count);
        // Two entries follow whatever the count says. With -3 they stay unread, and with 30000 the
        // read fails with the list still empty.
        for (short i = 1; i <= 2; ++i) {
            (void)filer.writeInt16(i);
            (void)filer.writePoint3d(KtGePoint3d(i, i, i));
        }
        filer.rewind();
        EXPECT_EQ(imp->dwgInFields(&filer), c.status);
        EXPECT_EQ(imp->baseOrigins().length(), c.entries);
    }
}

TEST_F(UcsTableTest, DxfGroupsByVersion)
{
    struct Case
    {
        const char *name;
        KtDb::KtDbDwgVersion version;
        short orthoType;
        std::vector<short> codes;
    };

    // In the 2000 format 79 and 146 are written even at their defaults, and 346 joins them for
    // type 3. In R14 there is no 146, and 79 and 346 appear only for the type that is not 0.
    const Case cases[] = {
            {"2000, defaults", KtDb::kDwgAC1015, 0, {100, 100, 2, 70, 10, 11, 12, 79, 146}},
            {"2000, front", KtDb::kDwgAC1015, 3, {100, 100, 2, 70, 10, 11, 12, 79, 146, 346}},
            {"R14, defaults", KtDb::kDwgAC1014, 0, {100, 100, 2, 70, 10, 11, 12}},
            {"R14, front", KtDb::kDwgAC1014, 3, {100, 100, 2, 70, 10, 11, 12, 79, 346}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *record = new KtDbUCSTableRecord;
        ASSERT_EQ(record->setName(L"U"), Tavo::eOk);
        // Added straight to the database and not through the table, so the four records can all be
        // named U.
        ASSERT_EQ(data.db->addKtDbObject(record), Tavo::eOk);
        impOf(record)->setOrthographicType(c.orthoType);
        UcsRecordDxfRecorder out(c.version);
        ASSERT_EQ(impOf(record)->KtDbUCSTableRecordImp::dxfOutFields(&out), Tavo::eOk);
        EXPECT_EQ(ucsRecordOwnCodes(out), c.codes);
        (void)record->close();
    }

    auto *filled = new KtDbUCSTableRecord;
    fillRecord(filled);
    ASSERT_EQ(data.db->addKtDbObject(filled), Tavo::eOk);
    KtDbUCSTableRecord &record = *filled;
    UcsRecordDxfRecorder out(KtDb::kDwgAC1027);
    ASSERT_EQ(impOf(&record)->dxfOutFields(&out), Tavo::eOk);
    // The one base origin adds a pair at the end: 71 with its view, then 13 with its point.
    EXPECT_EQ(ucsRecordOwnCodes(out),
              (std::vector<short>{100, 100, 2, 70, 10, 11, 12, 79, 146, 346, 71, 13}));
    // Three from origin and axes and one from the base origin.
    ASSERT_EQ(out.points.size(), 4u);
    EXPECT_TRUE(out.points[3].isEqualTo(KtGeVector3d(7, 8, 9)));

    UcsRecordDxfRecorder r12(KtDb::kDwgAC1009);
    ASSERT_EQ(impOf(&record)->dxfOutFields_R12(&r12), Tavo::eOk);
    // R12 has no markers and drops type, elevation and base origins, although this record has all
    // of them set.
    EXPECT_EQ(ucsRecordOwnCodes(r12), (std::vector<short>{2, 70, 10, 11, 12}));

    // A dependent record stays out of a DXF file.
    (void)impOf(&record)->setFlags(0x10);
    UcsRecordDxfRecorder dependent(KtDb::kDwgAC1027);
    EXPECT_EQ(impOf(&record)->dxfOutFields(&dependent), Tavo::eXRefDependent);
    // The refusal comes before the first group is written, so nothing of the record is left in the
    // output.
    EXPECT_TRUE(dependent.groups.empty());
    (void)filled->close();
}

// Base origins read from DXF are appended in file order; a point without its view is passed
// over.
TEST_F(UcsTableTest, DxfInputAppendsBaseOriginsInFileOrder)
{
    KtDbUCSTableRecord record;
    UcsRecordDxfQueue in;
    in.text(100, L"AcDbSymbolTableRecord");
    in.text(2, L"Named");
    in.integer(70, 0);
    in.text(100, L"AcDbUCSTableRecord");
    // No 71 has come before this point, so there is no view to keep it under. Three points of code
    // 13 therefore give two entries.
    in.point(13, 9, 9, 9);
    in.point(10, 1, 0, 0);
    in.point(11, 0, 1, 0);
    in.point(12, 0, 0, 1);
    // 79 is the type of the record itself. The 71 after it has the same value 3 but names the view
    // of the next point 13.
    in.integer(79, 3);
    in.integer(71, 3);
    in.point(13, 1, 2, 3);
    in.integer(71, 5);
    in.point(13, 4, 5, 6);
    KtDbUCSTableRecordImp *imp = impOf(&record);
    ASSERT_EQ(imp->dxfInFields(&in), Tavo::eOk);
    EXPECT_TRUE(record.origin().isEqualTo(KtGePoint3d(1, 0, 0)));
    EXPECT_TRUE(record.yAxis().isEqualTo(KtGeVector3d(0, 0, 1)));
    EXPECT_EQ(imp->orthographicType(), 3);
    ASSERT_EQ(imp->baseOrigins().length(), 2);
    EXPECT_EQ(imp->baseOrigins()[0].view, KtDb::kFrontView);
    EXPECT_TRUE(imp->baseOrigins()[0].point.isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_EQ(imp->baseOrigins()[1].view, KtDb::kLeftView);
    EXPECT_TRUE(imp->baseOrigins()[1].point.isEqualTo(KtGePoint3d(4, 5, 6)));
}

// An R12 file hands each coordinate as a group of its own.
TEST_F(UcsTableTest, R12DxfReadsEveryCoordinate)
{
    // 10, 20 and 30 together are the origin, 11, 21 and 31 the X axis, 12, 22 and 32 the Y axis.
    // If only the first group of each were read, the origin would come out as (1,0,0) and both
    // axes as zero.
    PvDbRegStyleDxfReader reader(data.db, "AC1009", "UCS",
                                 "2\nOLD\n70\n0\n10\n1.0\n20\n2.0\n30\n3.0\n11\n0.0\n21\n1.0\n31\n"
                                 "0.0\n12\n0.0\n22\n0.0\n32\n1.0\n");
    auto *record = new KtDbUCSTableRecord;
    ASSERT_EQ(data.db->addKtDbObject(record), Tavo::eOk);
    ASSERT_EQ(KtDbSystemInternals::getImpObject(record)->dxfIn(reader.filer.get()), Tavo::eOk);
    const wchar_t *name = nullptr;
    (void)record->getName(name);
    EXPECT_STREQ(name, L"OLD");
    EXPECT_TRUE(record->origin().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(record->xAxis().isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_TRUE(record->yAxis().isEqualTo(KtGeVector3d(0, 0, 1)));
    (void)record->close();
}

namespace {
// Reads every UCS record of the TABLES section of the corpus file at path through the DXF input
// filer, counting them in records.
void ucsRecordReadCorpusFile(const std::string &path, int &records)
{
    std::ifstream in(pvDbCorpusPath() + "/" + path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Each file gets a database of its own, so the records of many files do not pile up in that of
    // the fixture.
    PvDbRegStyleDatabase fileData;
    KtDbDxfInputStreamImp stream;
    // The stream is handed only the address and length. bytes is declared before it and is
    // therefore destroyed after it.
    stream.openBytes(bytes.data(), bytes.size());
    ASSERT_EQ(stream.setUp(), Tavo::eOk);
    ASSERT_EQ(stream.preParseHeader(false), Tavo::eOk);
    KtDbDxfInFiler filer(&stream, nullptr, fileData.db);
    resbuf rb{};
    bool inTables = false;
    bool sectionName = false;
    // Follows the sections by their groups. 0 SECTION sets sectionName, the 2 TABLES right after
    // it sets inTables, and from there each 0 UCS is a record until 0 ENDSEC ends the loop.
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 2 && sectionName && rb.resval.rstring)
            inTables = std::wcscmp(rb.resval.rstring, L"TABLES") == 0;
        // Cleared at every group, so a group 2 counts as a section name only directly after 0
        // SECTION.
        sectionName = false;
        if (rb.restype != 0 || rb.resval.rstring == nullptr)
            continue;
        const std::wstring type = rb.resval.rstring;
        sectionName = type == L"SECTION";
        if (inTables && type == L"ENDSEC")
            break;
        // Only groups 0 get this far, so the name UCS in the heading of the table, a group 2, is
        // not taken for a record.
        if (!inTables || type != L"UCS")
            continue;
        ++records;
        auto *record = new KtDbUCSTableRecord;
        ASSERT_EQ(fileData.db->addKtDbObject(record), Tavo::eOk);
        // Reads on through the same filer from behind the 0 UCS that the loop has just taken, so
        // the loop continues after the groups of this record.
        EXPECT_EQ(KtDbSystemInternals::getImpObject(record)->dxfIn(&filer), Tavo::eOk);
        const wchar_t *name = nullptr;
        (void)record->getName(name);
        EXPECT_TRUE(name != nullptr && *name != L'\0');
        // A named UCS has a direction for each axis.
        EXPECT_FALSE(record->xAxis().isZeroLength());
        (void)record->close();
    }
}
} // namespace

// Every UCS record of the text DXF files from R12 to 2013 reads through the DXF input filer.
TEST_F(UcsTableTest, RecordsOfRealFilesReadThroughTheDxfFiler)
{
    // Without a corpus the test is skipped and does not fail, so the suite also runs where the
    // files are not installed.
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    int records = 0;
    const int files = pvDbForEachCorpusDxf(
            "AC1009", "AC1027", [&records](const std::string &path, const std::string &) {
                ucsRecordReadCorpusFile(path, records);
                // A fatal failure leaves only the helper, not this walk, so the callback passes it
                // on as false.
                return !::testing::Test::HasFatalFailure();
            });
    // Guards against a corpus that is found but nearly empty, where no record would be read and
    // nothing could fail.
    EXPECT_GT(files, 100);
    // The number of records goes into the test report only; no value is expected of it.
    RecordProperty("ucsRecords", records);
}

// The file reader of a 2000 file hands points, elevation and base origins whole.
TEST_F(UcsTableTest, DxfFileGroupsReadThroughTheFileReader)
{
    // The group 71 with value 3 comes first and names the front view; 13, 23 and 33 then give its
    // point (4,5,6). 146 carries the elevation.
    PvDbRegStyleDxfReader reader(data.db, "AC1015", "UCS",
                                 "100\nAcDbSymbolTableRecord\n100\nAcDbUCSTableRecord\n2\nNEW\n70\n"
                                 "0\n10\n1.0\n20\n2.0\n30\n3.0\n11\n0.0\n21\n1.0\n31\n0.0\n12\n"
                                 "-1.0\n22\n0.0\n32\n0.0\n79\n0\n146\n2.5\n71\n3\n13\n4.0\n23\n"
                                 "5.0\n33\n6.0\n");
    auto *record = new KtDbUCSTableRecord;
    ASSERT_EQ(data.db->addKtDbObject(record), Tavo::eOk);
    ASSERT_EQ(KtDbSystemInternals::getImpObject(record)->dxfIn(reader.filer.get()), Tavo::eOk);
    KtDbUCSTableRecordImp *imp = impOf(record);
    EXPECT_TRUE(record->origin().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(record->yAxis().isEqualTo(KtGeVector3d(-1, 0, 0)));
    EXPECT_EQ(imp->elevation(), 2.5);
    // Three coordinate groups have made one entry, not three.
    ASSERT_EQ(imp->baseOrigins().length(), 1);
    EXPECT_TRUE(record->ucsBaseOrigin(KtDb::kFrontView).isEqualTo(KtGePoint3d(4, 5, 6)));
    (void)record->close();
}
