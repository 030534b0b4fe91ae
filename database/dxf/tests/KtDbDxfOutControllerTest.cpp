// A small drawing built in code written as DXF files of several versions, text and binary, and
// read back group by group: the sections, their framing, what R12 leaves out, and the drawing
// in memory as it was before.
#include "KtDbDxfOutController.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbDxfOutStream.h"
#include "KtDbFace.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbProxyInfo.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbUCSTable.h"
#include "KtDbUndeadObject.h"
#include "KtDbViewTable.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtProxyDxfFiler.h"
#include "PvBlockTestSupport.h"
#include "PvDbTestHost.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One group as read back: its code and, for codes 0-9, its text.
struct OutCtlGroup
{
    int code;
    // Stays empty for a code above 9 and for a null text, so comparing text says something about
    // groups 0 to 9 only; other groups are compared by code.
    std::wstring text;
};

// The file as read back, with what the tests look at.
struct OutCtlFile
{
    // Kept beside the parsed groups because the framing, such as the binary signature or the
    // padding of the first code, is no longer visible once the reader has run. Filled even when
    // the reader refuses the data.
    std::string bytes;
    std::vector<OutCtlGroup> groups;

    // The names of the sections in file order.
    std::vector<std::wstring> sections() const
    {
        std::vector<std::wstring> names;
        // The bound stops one group early because each step also looks at the group after it;
        // written as i + 1 < size, it also holds for an empty list, where size - 1 would wrap
        // round.
        for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
            if (groups[i].code == 0 && groups[i].text == L"SECTION" && groups[i + 1].code == 2)
                names.push_back(groups[i + 1].text);
        }
        return names;
    }

    // The groups between 0 SECTION / 2 name and its 0 ENDSEC; empty when there is none.
    std::vector<OutCtlGroup> section(const wchar_t *name) const
    {
        std::vector<OutCtlGroup> body;
        for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
            if (groups[i].code == 0 && groups[i].text == L"SECTION" && groups[i + 1].text == name) {
                // Starting at i + 2 steps over 0 SECTION and its name, and the return comes before
                // ENDSEC is stored, so the framing groups never appear in the body.
                for (std::size_t j = i + 2; j < groups.size(); ++j) {
                    if (groups[j].code == 0 && groups[j].text == L"ENDSEC")
                        return body;
                    body.push_back(groups[j]);
                }
            }
        }
        return body;
    }

    // The text of each group 2 that follows a group 0 of type in the section.
    std::vector<std::wstring> namesOf(const wchar_t *sectionName, const wchar_t *type) const
    {
        const std::vector<OutCtlGroup> body = section(sectionName);
        std::vector<std::wstring> names;
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (body[i].code != 0 || body[i].text != type)
                continue;
            // The search ends at the next group 0, so a record without a name adds nothing instead
            // of borrowing the name of the record after it. With 0 TABLE, 2 VPORT, 0 VPORT, 2
            // *Active, asking for TABLE gives VPORT and asking for VPORT gives *Active.
            for (std::size_t j = i + 1; j < body.size() && body[j].code != 0; ++j) {
                if (body[j].code == 2) {
                    names.push_back(body[j].text);
                    break;
                }
            }
        }
        return names;
    }

    // The types of the group 0 records of the section, in order.
    std::vector<std::wstring> records(const wchar_t *sectionName) const
    {
        std::vector<std::wstring> types;
        for (const OutCtlGroup &g : section(sectionName)) {
            // End markers inside the section, such as ENDTAB and ENDBLK, are group 0 records too
            // and are returned with the rest; the tests count on that to check that tables and
            // blocks are closed.
            if (g.code == 0)
                types.push_back(g.text);
        }
        return types;
    }
};

// Builds the same small drawing afresh for each test, then offers write() to send it through the
// controller and parse the result. blockNames() and modelSpaceCount() look at the drawing itself,
// so a test can tell whether writing changed it.
class KtDbDxfOutControllerTest : public PvBlockDatabaseTest
{
protected:
    void SetUp() override
    {
        // Has to run first: the lines below already use the database and the block helpers that
        // come with the base fixture.
        PvBlockDatabaseTest::SetUp();
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db.get())->headerVar();
        header._setlayerTable(addTable(new KtDbLayerTable, new KtDbLayerTableRecord, L"0"));
        header._setlinetypeTable(
                addTable(new KtDbLinetypeTable, new KtDbLinetypeTableRecord, L"Continuous"));
        header._settextStyleTable(
                addTable(new KtDbTextStyleTable, new KtDbTextStyleTableRecord, L"Standard"));
        header._setviewportTable(
                addTable(new KtDbViewportTable, new KtDbViewportTableRecord, L"*Active"));
        // The view and UCS tables get no record. The tests still expect a TABLE for both, so they
        // also cover how an empty table is written.
        header._setviewTable(addTable(new KtDbViewTable, nullptr, nullptr));
        header._setucsTable(addTable(new KtDbUCSTable, nullptr, nullptr));
        header._setregAppTable(addTable(new KtDbRegAppTable, new KtDbRegAppTableRecord, L"ACAD"));
        header._setdimStyleTable(
                addTable(new KtDbDimStyleTable, new KtDbDimStyleTableRecord, L"Standard"));
        auto *named = new KtDbDictionary;
        KtDbObjectId namedId;
        // ASSERT is possible here because SetUp returns void; a fatal failure in SetUp keeps the
        // test body from running on a half-built drawing.
        ASSERT_EQ(db->addKtDbObject(namedId, named), Tavo::eOk);
        ASSERT_EQ(named->close(), Tavo::eOk);
        header._setnamedObjectsDictionary(namedId);

        // The order of these four calls matters: blockNames() lists the ids in the same order, and
        // the tests expect the BLOCKS section to match it.
        modelSpace = addClosedRecord(L"*Model_Space");
        paperSpace = addClosedRecord(L"*Paper_Space");
        door = addClosedRecord(L"DOOR");
        // A second layout's block; a dictionary stands in for its layout object.
        secondPaperSpace = addClosedRecord(L"*Paper_Space0");
        auto *layout = new KtDbDictionary;
        KtDbObjectId layoutId;
        ASSERT_EQ(db->addKtDbObject(layoutId, layout), Tavo::eOk);
        ASSERT_EQ(layout->close(), Tavo::eOk);
        // The layout id is what ties this block to a layout of its own. The R12 test expects the
        // block to be missing from the file, the later versions expect it to be there.
        KtDbBlockTableRecord *second = openRecord(secondPaperSpace, KtDb::kForWrite);
        ASSERT_EQ(second->setLayoutId(layoutId), Tavo::eOk);
        ASSERT_EQ(second->close(), Tavo::eOk);
        (void)appendClosed(door, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 2, 0)));
        (void)appendClosed(modelSpace, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 5, 0)));
        (void)appendClosed(modelSpace,
                           new KtDbCircle(KtGePoint3d(3, 3, 0), KtGeVector3d::kZAxis, 1.5));
        (void)appendClosed(modelSpace, new KtDbBlockReference(KtGePoint3d(4, 0, 0), door));
    }

    // Adds table (with one record named name when record is given); the table's id.
    KtDbObjectId addTable(KtDbSymbolTable *table, KtDbSymbolTableRecord *record,
                          const wchar_t *name)
    {
        // The order is table into the database, record into the table, then close the record and
        // last the table, which must still be open when the record is added. The checks are EXPECT
        // because ASSERT cannot be used in a function that returns a value.
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, table), Tavo::eOk);
        if (record) {
            EXPECT_EQ(record->setName(name), Tavo::eOk);
            KtDbObjectId recordId;
            EXPECT_EQ(table->add(recordId, record), Tavo::eOk);
            EXPECT_EQ(record->close(), Tavo::eOk);
        }
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    std::string tempName(const char *suffix) const
    {
        // An unset and an empty TMPDIR both fall back to /tmp. The process id keeps test programs
        // running side by side from sharing a file: process 4711 with suffix 23 gives
        // /tmp/pvdxfout_4711_23.dxf.
        const char *dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/pvdxfout_" + std::to_string(getpid())
               + "_" + suffix + ".dxf";
    }

    // Writes the database as version with precision into a temp file and reads it back.
    OutCtlFile write(int version, int precision, Tavo::ErrorStatus *status = nullptr,
                     bool saveThumbnail = false)
    {
        const std::string path = tempName(std::to_string(version).c_str());
        const std::wstring wide(path.begin(), path.end());
        Tavo::ErrorStatus es;
        {
            // The inner scope ends the controller's life before the file is opened for reading, so
            // nothing it lets go of on destruction can still be outstanding when the bytes are
            // read.
            KtDbDxfOutController controller(wide.c_str(), db.get(), precision,
                                            static_cast<KtDb::KtDbDwgVersion>(version),
                                            saveThumbnail);
            es = controller.dxfOutStream();
        }
        // A caller that passes status takes over judging the result; without it, a failed write
        // fails the test here, yet the function goes on and returns what it could read.
        if (status)
            *status = es;
        else
            EXPECT_EQ(es, Tavo::eOk);
        OutCtlFile file;
        std::ifstream in(path, std::ios::binary);
        file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Removed before parsing, so the early return below leaves no file behind and the next
        // write of the same version starts without one.
        std::remove(path.c_str());
        KtDbDxfInputStreamImp reader;
        reader.openBytes(file.bytes.data(), file.bytes.size());
        // When the reader cannot start, the bytes are returned with no groups. Tests therefore
        // assert that groups is not empty before they call back() on it, which is undefined on an
        // empty vector.
        if (reader.setUp() != Tavo::eOk)
            return file;
        while (reader.resolvingGroup()) {
            OutCtlGroup group{reader.groupCode(), {}};
            if (group.code >= 0 && group.code <= 9 && reader.textValue())
                group.text = reader.textValue();
            file.groups.push_back(group);
        }
        return file;
    }

    // The block names of the drawing and the model space entity count.
    std::vector<std::wstring> blockNames() const
    {
        std::vector<std::wstring> names;
        KtDbBlockTable *table = nullptr;
        // Nothing is read from the table itself; opening it checks that the write before did not
        // leave it in a state that refuses readers.
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        for (const KtDbObjectId id : {modelSpace, paperSpace, door, secondPaperSpace}) {
            KtDbBlockTableRecord *record = openRecord(id, KtDb::kForRead);
            const wchar_t *name = nullptr;
            EXPECT_EQ(record->getName(name), Tavo::eOk);
            names.push_back(name ? name : L"");
            EXPECT_EQ(record->close(), Tavo::eOk);
        }
        EXPECT_EQ(table->close(), Tavo::eOk);
        return names;
    }

    int modelSpaceCount() const
    {
        KtDbBlockTableRecord *record = openRecord(modelSpace, KtDb::kForRead);
        KtDbBlockTableRecordIterator *it = nullptr;
        EXPECT_EQ(record->newIterator(it), Tavo::eOk);
        int count = 0;
        for (; !it->done(); it->step())
            ++count;
        // The iterator belongs to the caller and is deleted while the record it walks is still
        // open.
        delete it;
        EXPECT_EQ(record->close(), Tavo::eOk);
        return count;
    }

    KtDbObjectId modelSpace;
    KtDbObjectId paperSpace;
    KtDbObjectId door;
    KtDbObjectId secondPaperSpace;
};

} // namespace

TEST_F(KtDbDxfOutControllerTest, SectionsInOrderWithTheirTablesAndEntities)
{
    const std::vector<std::wstring> r2000 = {L"HEADER", L"CLASSES",  L"TABLES",
                                             L"BLOCKS", L"ENTITIES", L"OBJECTS"};
    // Both the set and the order are compared. BLOCK_RECORD is the ninth entry, and the only one
    // that the R12 test does not expect.
    const std::vector<std::wstring> tables = {L"VPORT", L"LTYPE",    L"LAYER",
                                              L"STYLE", L"VIEW",     L"UCS",
                                              L"APPID", L"DIMSTYLE", L"BLOCK_RECORD"};

    struct Case
    {
        int version;
        // Digits for a text file; a negative value asks for a binary one.
        int precision;
    };

    const std::vector<std::wstring> before = blockNames();
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(before[0], L"*Model_Space");
    EXPECT_EQ(before[1], L"*Paper_Space");
    // All six files are written from one database without rebuilding it, so a change left behind
    // by one write would show in the next or in the two checks after the loop.
    for (const Case c :
         {Case{23, 16}, Case{27, 16}, Case{31, 16}, Case{31, 6}, Case{23, -1}, Case{31, -1}}) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " precision " << c.precision);
        const OutCtlFile file = write(c.version, c.precision);
        ASSERT_FALSE(file.groups.empty());
        // The 2013 generation adds the data storage, written even without records.
        std::vector<std::wstring> sections = r2000;
        // Versions 23 and 27 expect the six sections of r2000, version 31 expects seven with
        // ACDSDATA last.
        if (c.version > 30)
            sections.push_back(L"ACDSDATA");
        EXPECT_EQ(file.sections(), sections);
        EXPECT_EQ(file.groups.back().code, 0);
        EXPECT_EQ(file.groups.back().text, L"EOF");
        EXPECT_EQ(file.namesOf(L"TABLES", L"TABLE"), tables);
        EXPECT_EQ(file.records(L"ENTITIES"),
                  (std::vector<std::wstring>{L"LINE", L"CIRCLE", L"INSERT"}));
        const std::vector<std::wstring> blocks = file.namesOf(L"BLOCKS", L"BLOCK");
        EXPECT_EQ(blocks, before);
        // The two spaces' BLOCK and ENDBLK first, then BLOCK, the door's LINE, ENDBLK.
        EXPECT_EQ(file.records(L"BLOCKS"),
                  (std::vector<std::wstring>{L"BLOCK", L"ENDBLK", L"BLOCK", L"ENDBLK", L"BLOCK",
                                             L"LINE", L"ENDBLK", L"BLOCK", L"ENDBLK"}));
        // Every table is closed; the named-objects dictionary opens OBJECTS.
        const std::vector<std::wstring> tableRecords = file.records(L"TABLES");
        // Nine ENDTAB for the nine names in tables: an unclosed table would leave fewer.
        EXPECT_EQ(std::count(tableRecords.begin(), tableRecords.end(), L"ENDTAB"), 9);
        const std::vector<std::wstring> objects = file.records(L"OBJECTS");
        ASSERT_FALSE(objects.empty());
        EXPECT_EQ(objects.front(), L"DICTIONARY");
        // The binary signature is 22 bytes: 18 for the words, 2 for the line end, then 0x1A and a
        // zero byte. The length is given to std::string because the literal would otherwise stop
        // at the zero. A text file starts with group code 0 right-aligned in three columns, hence
        // two spaces.
        if (c.precision < 0)
            EXPECT_EQ(file.bytes.compare(0, 22, std::string("AutoCAD Binary DXF\r\n\x1a\0", 22)),
                      0);
        else
            EXPECT_EQ(file.bytes.compare(0, 2, "  "), 0);
    }
    EXPECT_EQ(blockNames(), before);
    EXPECT_EQ(modelSpaceCount(), 3);
}

TEST_F(KtDbDxfOutControllerTest, R12HasNoClassesRecordsOrObjectsAndLeavesTheDrawingAsItWas)
{
    const std::vector<std::wstring> before = blockNames();
    for (const int precision : {16, -1}) {
        SCOPED_TRACE(precision);
        const OutCtlFile file = write(16, precision);
        EXPECT_EQ(file.sections(),
                  (std::vector<std::wstring>{L"HEADER", L"TABLES", L"BLOCKS", L"ENTITIES"}));
        ASSERT_FALSE(file.groups.empty());
        EXPECT_EQ(file.groups.back().text, L"EOF");
        EXPECT_EQ(file.namesOf(L"TABLES", L"TABLE"),
                  (std::vector<std::wstring>{L"VPORT", L"LTYPE", L"LAYER", L"STYLE", L"VIEW",
                                             L"UCS", L"APPID", L"DIMSTYLE"}));
        // The two spaces and the door with its entity; the second paper space is left out.
        EXPECT_EQ(file.records(L"BLOCKS"),
                  (std::vector<std::wstring>{L"BLOCK", L"ENDBLK", L"BLOCK", L"ENDBLK", L"BLOCK",
                                             L"LINE", L"ENDBLK"}));
        EXPECT_EQ(file.records(L"ENTITIES"),
                  (std::vector<std::wstring>{L"LINE", L"CIRCLE", L"INSERT"}));
        // A binary R12 file gives its group codes one byte: the first group is 0 SECTION.
        if (precision < 0) {
            // Offset 22 is just past the signature. The nine bytes are one for the code 0, seven
            // for SECTION and one for its terminator; a two-byte code would put a second zero
            // before the S.
            EXPECT_EQ(file.bytes.compare(22, 9, std::string("\0SECTION\0", 9)), 0);
        }
    }
    // Compared after both the text and the binary run, so block names altered for R12 and not put
    // back by either would be caught.
    EXPECT_EQ(blockNames(), before);
    EXPECT_EQ(modelSpaceCount(), 3);
}

TEST_F(KtDbDxfOutControllerTest, R12HoldsThe3dFaces)
{
    (void)appendClosed(modelSpace, new KtDbFace(KtGePoint3d(0, 0, 1), KtGePoint3d(1, 0, 1),
                                                KtGePoint3d(1, 1, 1), KtGePoint3d(0, 1, 1)));
    // The face is added for this test alone. Since the fixture is rebuilt for each test, the
    // others still count three entities in model space.
    const OutCtlFile file = write(16, 16);
    EXPECT_EQ(file.records(L"ENTITIES"),
              (std::vector<std::wstring>{L"LINE", L"CIRCLE", L"INSERT", L"3DFACE"}));
}

TEST_F(KtDbDxfOutControllerTest, AFileThatCannotBeCreatedIsReportedAndNotMade)
{
    const std::wstring path = L"/nonexistent-folder-pvdxfout/drawing.dxf";
    // The folder does not exist, so the file cannot be opened for writing. The constructor returns
    // no status, so the failure has to come out of dxfOutStream().
    KtDbDxfOutController controller(path.c_str(), db.get(), 16, KtDb::kDwgAC1015, false);
    EXPECT_EQ(controller.dxfOutStream(), Tavo::eCreateFailed);
    EXPECT_NE(access("/nonexistent-folder-pvdxfout/drawing.dxf", F_OK), 0);
}

TEST_F(KtDbDxfOutControllerTest, AFailedWriteIsNotReportedAsSuccess)
{
    // On Linux this device opens normally but fails each write with a no-space error. Buffered
    // output may notice that only when it is flushed, so the controller must pass on late errors
    // as well.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    for (const int precision : {16, -1}) {
        SCOPED_TRACE(precision);
        KtDbDxfOutController controller(L"/dev/full", db.get(), precision, KtDb::kDwgAC1027, false);
        EXPECT_NE(controller.dxfOutStream(), Tavo::eOk);
    }
    // The drawing in memory is as it was.
    EXPECT_EQ(modelSpaceCount(), 3);
}

TEST_F(KtDbDxfOutControllerTest, APlaceholderWritesBackTheGroupsItRead)
{
    auto *placeholder = new KtDbUndeadObject;
    KtDbProxyInfo &info = placeholder->proxyInfo();
    // The info is marked as DXF data with its drawing format before the filer opens on it and
    // stores the groups.
    info.setDataIsDxf(true);
    info.setDrawingFormat(KtDb::kDwgAC1027, KtDb::kMaintenanceReleaseCurrent);
    {
        // The groups a placeholder keeps, stored as reading a file would store them.
        KtProxy2OrigDxfFiler writer;
        writer.openW(nullptr, &info);
        // Pairs of group code and value, ended by the 0: 1 with abc, 40 with 2.5 and 70 with 7.
        // Because 0 ends the list, a group 0 could not be stored this way.
        resbuf *groups = ktutBuildList(1, L"abc", 40, 2.5, 70, 7, 0);
        for (resbuf *rb = groups; rb; rb = rb->rbnext)
            EXPECT_EQ(writer.copyItem(*rb), Tavo::eOk);
        ktutRelRb(groups);
        writer.close();
    }
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId placeholderId;
    // Being an entry of the named-objects dictionary puts the placeholder into the database and
    // gives it an id, so it can turn up in OBJECTS. It stays open after this call and is closed
    // below.
    ASSERT_EQ(named->setAt(L"PV_KEPT", placeholder, placeholderId), Tavo::eOk);
    ASSERT_EQ(placeholder->close(), Tavo::eOk);
    ASSERT_EQ(named->close(), Tavo::eOk);

    const OutCtlFile file = write(31, 16);
    const std::vector<OutCtlGroup> objects = file.section(L"OBJECTS");
    std::vector<int> after;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].code == 1 && objects[i].text == L"abc") {
            // Collects from the group abc up to the next group 0, the start of another record. An
            // exact match with 1, 40, 70 shows that order is kept and nothing is appended; the
            // values 2.5 and 7 are not compared, as only codes are kept for them.
            for (std::size_t j = i; j < objects.size() && objects[j].code != 0; ++j)
                after.push_back(objects[j].code);
        }
    }
    EXPECT_EQ(after, (std::vector<int>{1, 40, 70}));
}

TEST_F(KtDbDxfOutControllerTest, ThumbnailBytesGoIntoGroupsOf127)
{
    auto *buffer = new PvFlatMemBuf;
    auto *stream = new KtDbDxfFileOutStream(buffer, 16);
    std::string bytes;
    {
        KtDbDxfOutController controller(stream, db.get(), 16, KtDb::kDwgAC1027);
        const std::vector<unsigned char> preview(300, 0xAB);
        EXPECT_EQ(controller.dxfOutThumbnailImage(preview.data(), preview.size()), Tavo::eOk);
        EXPECT_EQ(controller.dxfOutThumbnailImage(nullptr, 0), Tavo::eOk); // nothing
        // Without the flush, output still held by the stream would be missing from the buffer. The
        // copy into bytes is made inside this scope, while the controller and the stream given to
        // it are still alive.
        stream->flushBuffer();
        bytes.assign(reinterpret_cast<const char *>(buffer->buffer()),
                     static_cast<std::size_t>(buffer->length()));
    }
    KtDbDxfInputStreamImp reader;
    reader.openBytes(bytes.data(), bytes.size());
    ASSERT_EQ(reader.setUp(), Tavo::eOk);
    std::vector<int> codes;
    std::vector<std::size_t> chunkSizes;
    std::vector<std::wstring> texts;
    while (reader.resolvingGroup()) {
        codes.push_back(reader.groupCode());
        if (reader.groupCode() <= 9)
            texts.push_back(reader.textValue() ? reader.textValue() : L"");
    }
    // One section only, so the call with null and zero length left no empty section behind. There
    // is no EOF group either, as just this section was written.
    EXPECT_EQ(codes, (std::vector<int>{0, 2, 90, 310, 310, 310, 0}));
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"SECTION", L"THUMBNAILIMAGE", L"ENDSEC"}));
    // The text lines of the three chunks: 127, 127 and 46 bytes as hex pairs.
    std::vector<std::size_t> lengths;
    std::istringstream lines(bytes);
    std::string line;
    bool chunkNext = false;
    while (std::getline(lines, line)) {
        // getline removes the line feed only; the carriage return left over would spoil both the
        // length and the comparison with 310.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (chunkNext)
            lengths.push_back(line.size() / 2);
        // Set after the flag has been used, because it speaks of the following line: in text DXF a
        // code line is followed by its value line. 254 hex digits give 127 bytes and 92 give 46,
        // together the 300 bytes passed in. A three-digit code fills its column, so no padding
        // needs trimming.
        chunkNext = line == "310";
    }
    EXPECT_EQ(lengths, (std::vector<std::size_t>{127, 127, 46}));
}

TEST_F(KtDbDxfOutControllerTest, TheDatabasePreviewIsWrittenFrom2013On)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db.get());
    const std::vector<unsigned char> preview(300, 0x5C);
    ASSERT_EQ(imp->setThumbnailBitmap(preview.data(), preview.size()), Tavo::eOk);
    const OutCtlFile withPreview = write(31, 16, nullptr, true);
    const std::vector<std::wstring> sections = withPreview.sections();
    ASSERT_EQ(std::count(sections.begin(), sections.end(), L"THUMBNAILIMAGE"), 1);
    std::vector<int> codes;
    for (const OutCtlGroup &group : withPreview.section(L"THUMBNAILIMAGE"))
        codes.push_back(group.code);
    // The same 300 bytes as three chunks, here without 0 and 2 at the front because section()
    // leaves out the framing.
    EXPECT_EQ(codes, (std::vector<int>{90, 310, 310, 310}));

    // Not asked for, or too old a version: no preview.
    for (const OutCtlFile &file : {write(31, 16), write(29, 16, nullptr, true)}) {
        const std::vector<std::wstring> names = file.sections();
        EXPECT_EQ(std::count(names.begin(), names.end(), L"THUMBNAILIMAGE"), 0);
    }
    // Without a preview bitmap nothing is written either.
    ASSERT_EQ(imp->setThumbnailBitmap(nullptr, 0), Tavo::eOk);
    const std::vector<std::wstring> names = write(31, 16, nullptr, true).sections();
    EXPECT_EQ(std::count(names.begin(), names.end(), L"THUMBNAILIMAGE"), 0);
}

namespace {

// Hands out meters that record their captions here.
class OutCtlMeterHost : public PvDbTestHost
{
public:
    // Keeps a reference to the host's list, not a copy, so the captions outlive the meter; the
    // host in turn must outlive its meters.
    class Meter : public KtDbHostApplicationProgressMeter
    {
    public:
        explicit Meter(std::vector<std::wstring> &captions) : m_captions(captions) {}

        void start(const wchar_t *caption) override
        {
            // A null caption is recorded as a visible word, so it cannot be mistaken for an empty
            // one.
            m_captions.push_back(caption ? caption : L"(null)");
        }

    private:
        std::vector<std::wstring> &m_captions;
    };

    // The host keeps no pointer to the meter, so freeing it is left to the caller.
    KtDbHostApplicationProgressMeter *newProgressMeter() override { return new Meter(captions); }

    std::vector<std::wstring> captions;
};

} // namespace

TEST_F(KtDbDxfOutControllerTest, TheSavingCaptionNamesTheDrawing)
{
    // A local object, so the services are set back to null before it goes out of scope. The checks
    // in write() are not fatal, which means a failed write does not skip that reset.
    OutCtlMeterHost host;
    (void)ktdbSetHostApplicationServices(&host);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db.get());
    imp->setFileName(L"/drawings/plan.dwg");
    (void)write(27, 16);
    // A name of 201 characters is left out whole, not cut short: the expected caption is the bare
    // prefix, the same as for the null name below.
    imp->setFileName(std::wstring(201, L'n').c_str());
    (void)write(27, 16);
    imp->setFileName(nullptr);
    (void)write(27, 16);
    (void)ktdbSetHostApplicationServices(nullptr);
    // Three writes give exactly three captions, one start per write. The name shown is the one set
    // on the database, not the temporary DXF path being written.
    EXPECT_EQ(host.captions,
              (std::vector<std::wstring>{L"Saving: /drawings/plan.dwg", L"Saving: ", L"Saving: "}));
}

TEST_F(KtDbDxfOutControllerTest, AnErasedLayerIsNotWritten)
{
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    for (const wchar_t *name : {L"GONE", L"KEPT"}) {
        auto *layer = new KtDbLayerTableRecord;
        ASSERT_EQ(layer->setName(name), Tavo::eOk);
        KtDbObjectId id;
        ASSERT_EQ(layers->add(id, layer), Tavo::eOk);
        // Erased while still open from the add; erasing only marks the layer, so it is closed like
        // the other one.
        if (std::wstring(name) == L"GONE") {
            ASSERT_EQ(layer->erase(), Tavo::eOk);
        }
        ASSERT_EQ(layer->close(), Tavo::eOk);
    }
    // The table was opened for write and has to be closed before write() lets the controller read
    // it.
    ASSERT_EQ(layers->close(), Tavo::eOk);
    const OutCtlFile file = write(23, 16);
    // Layer 0 comes from SetUp. The table's own group 2, which also reads LAYER, does not appear
    // because it follows 0 TABLE and not 0 LAYER.
    EXPECT_EQ(file.namesOf(L"TABLES", L"LAYER"), (std::vector<std::wstring>{L"0", L"KEPT"}));
}
