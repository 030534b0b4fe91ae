// The loader of R12 and older files over files assembled here: version checks, the header's
// rules, the table records and their repairs, and damaged files.
#include "PvDwgR12Loader.h"

#include "KtCmColor.h"
#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtDwgFileHandle.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbSpaceContents.h"
#include "PvDbTestHost.h"
#include "PvDwgR12TestFile.h"
#include "PvDwgTestSupport.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "PvR12DwgFiler.h"
#include "PvStreamWithCrc.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Turns each finding into one line of text, "value|validation|default", so that a test can count
// findings by how their line begins. The record name passed in is dropped.
class R12Audit : public KtDbAuditInfo
{
public:
    // Grows in the order of the reports and over every load of a test, as nothing here clears it
    // between loads.
    std::vector<std::wstring> lines;

    /// The findings whose line starts with prefix.
    int count(const std::wstring &prefix) const
    {
        int n = 0;
        // A line shorter than the prefix compares unequal and is not counted, and an empty prefix
        // would count every line.
        for (const std::wstring &line : lines)
            n += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return n;
    }

    void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        (void)name;
        // A null text becomes an empty part, since a std::wstring cannot be built from a null
        // pointer. Both bars are written either way, so the parts keep their places.
        lines.push_back(std::wstring(value ? value : L"") + L"|" + (validation ? validation : L"")
                        + L"|" + (defaultValue ? defaultValue : L""));
    }
};

// Gives each test a directory of its own and one current load: load() writes the bytes to a file,
// opens a handle on it and reads it into m_db, while loader() and the layer helpers look at the
// result.
class PvDwgR12LoaderTest : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        pvDwgTestStartRuntime();
        // The process id and the test name keep apart test processes that run at the same time and
        // share the temporary directory.
        m_dir = std::filesystem::temp_directory_path()
                / ("pv-r12-" + std::to_string(::getpid()) + "-"
                   + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }

    // Undoes the set-up backwards: first the handle, then the database, then the files, and the
    // base class last. Removing the directory with an error code keeps a file that cannot be
    // deleted from throwing out of the tear-down.
    void TearDown() override
    {
        (void)KtDwgFileHandle::close(m_handle);
        m_db.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
        PvDbDxfRuntimeTest::TearDown();
    }

    // Each call takes the next number, f0.dwg, f1.dwg and so on, so a later load in the same test
    // does not write over an earlier file. The stream is flushed and closed when the function
    // returns, before the caller opens the path.
    std::string write(const std::string &bytes)
    {
        const std::filesystem::path path = m_dir / ("f" + std::to_string(m_files++) + ".dwg");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    /// Reads the bytes into a new database through a handle with audit information; the
    /// handle (and its loader) stays open until the test ends.
    Tavo::ErrorStatus load(const std::string &bytes)
    {
        (void)KtDwgFileHandle::close(m_handle);
        // The former handle is closed before its database is replaced. Whatever a test took from
        // the former loader or database, such as a reference to the I/O context, must not be used
        // after this call.
        m_db = std::make_unique<KtDbDatabase>(false, true);
        const std::wstring path = std::filesystem::path(write(bytes)).wstring();
        const Tavo::ErrorStatus opened = KtDwgFileHandle::open(path.c_str(), m_handle, 0x30);
        // A file refused at opening gives its status just as one refused while reading does, so
        // callers need not tell the two apart. m_db is then a new database into which nothing was
        // read.
        if (opened != Tavo::eOk)
            return opened;
        return m_db->readDwgFile(m_handle, &m_audit, false, false, nullptr);
    }

    // Null without an open handle or when the handle's controller is of another class. Tests use
    // the result unchecked only once a load has succeeded.
    PvDwgR12Loader *loader() const
    {
        return m_handle ? PvDwgR12Loader::cast(m_handle->controller()) : nullptr;
    }

    // Hands back the record open for read, and the caller must close it. Null stands for both a
    // missing layer and a table that could not be opened: the status of getAt is ignored because
    // the pointer stays null when it finds nothing.
    KtDbLayerTableRecord *openLayer(const wchar_t *name)
    {
        KtDbLayerTable *table = nullptr;
        if (m_db->getLayerTable(table, KtDb::kForRead) != Tavo::eOk)
            return nullptr;
        KtDbLayerTableRecord *layer = nullptr;
        (void)table->getAt(name, layer, KtDb::kForRead);
        (void)table->close();
        return layer;
    }

    // Closes the record again, so that a mere question about a name leaves nothing open.
    bool hasLayer(const wchar_t *name)
    {
        KtDbLayerTableRecord *layer = openLayer(name);
        if (!layer)
            return false;
        (void)layer->close();
        return true;
    }

    std::filesystem::path m_dir;
    int m_files = 0;
    // Shared by all loads of one test. A test that counts findings of a second file assigns a
    // fresh R12Audit first.
    R12Audit m_audit;
    KtDwgFileHandle *m_handle = nullptr;
    std::unique_ptr<KtDbDatabase> m_db;
};

} // namespace

// The loader itself checks the version: the controller never hands it "AC1012", but a loader
// given such a file must refuse it.
TEST_F(PvDwgR12LoaderTest, StartAnswersTheVersionRules)
{
    // The version is compared only when the expected status is eOk; the 0 in the other rows is a
    // filler.
    struct Case
    {
        const char *name;
        std::string bytes;
        Tavo::ErrorStatus expected;
        int version;
    };

    // The "XY1009" row is padded with 0x700 zero bytes, so it is long enough and only its letters
    // can be the reason for the refusal. The "AC1" row is the one that tests the length.
    const Case cases[] = {
            {"R12", pvr12test::File("AC1009").build(), Tavo::eOk, 16},
            {"oldest loadable", pvr12test::File("AC1001").build(), Tavo::eOk, 8},
            {"R13 handed to the R12 loader", pvr12test::File("AC1012").build(), Tavo::eBadDwgHeader,
             0},
            {"before AC1001", pvr12test::File("AC2.10").build(), Tavo::eUnsupportedFileFormat, 0},
            {"no AC", std::string("XY1009") + std::string(0x700, '\0'), Tavo::eBadDwgHeader, 0},
            {"shorter than a version", std::string("AC1"), Tavo::eBadDwgHeader, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The order of these locals matters: the loader is destroyed first, while the database and
        // the buffer it worked on still exist.
        PvFlatMemBuf buffer;
        pvDwgFillStream(buffer, c.bytes);
        KtDbDatabase db(false, true);
        PvDwgR12Loader loader;
        ASSERT_EQ(loader.openR(&buffer), Tavo::eOk);
        Tavo::ErrorStatus es = Tavo::eOk;
        // A refusal may come back as a status or be thrown as PvErrorStatus. Both end up in es, so
        // the table need not say which way a case takes.
        try {
            es = loader.startDbLoading(&db, nullptr);
        } catch (const PvErrorStatus &error) {
            es = error.errorType();
        }
        EXPECT_EQ(es, c.expected);
        if (c.expected == Tavo::eOk) {
            EXPECT_EQ(loader.dwgVersion(), c.version);
            EXPECT_EQ(loader.maintenanceRelease(), 0);
            EXPECT_EQ(db.originalFileVersion(), c.version);
        }
    }
}

TEST_F(PvDwgR12LoaderTest, HeaderVariablesFollowTheVersionAndCountRules)
{
    {
        // The value 1 is stored in both this and the next block. Here the count of 100 is raised
        // to 160 before it is compared, which is why ioContext() shows 160 and not the number in
        // the file.
        SCOPED_TRACE("version 12, N 100 taken as 160: MIRRTEXT applies");
        pvr12test::File f("AC1005");
        f.setHeaderCount(100).setInt16(0x3ED, 1);
        ASSERT_EQ(load(f.build()), Tavo::eOk);
        EXPECT_TRUE(m_db->mirrtext());
        EXPECT_EQ(loader()->ioContext().headerCount, 160);
    }
    {
        // The file stores 1, so a false here shows that the stored value did not reach the
        // database.
        SCOPED_TRACE("version 16, N 80: MIRRTEXT is not applied");
        pvr12test::File f("AC1009");
        f.setHeaderCount(80).setInt16(0x3ED, 1);
        ASSERT_EQ(load(f.build()), Tavo::eOk);
        EXPECT_FALSE(m_db->mirrtext());
    }
    {
        SCOPED_TRACE("TREEDEPTH 0 becomes 3020");
        pvr12test::File f("AC1009");
        f.setInt16(0x158, 0);
        ASSERT_EQ(load(f.build()), Tavo::eOk);
        EXPECT_EQ(m_db->treedepth(), 3020);
    }
    {
        // The 3020 here does not come from the rule for 0: the file holds 1000, which version 15
        // ignores along with the PSLTSCALE of 1.
        SCOPED_TRACE("version 15 drops PSLTSCALE and TREEDEPTH");
        pvr12test::File f("AC1008");
        f.setByte(0x156, 1).setInt16(0x158, 1000);
        ASSERT_EQ(load(f.build()), Tavo::eOk);
        EXPECT_EQ(m_db->treedepth(), 3020);
        EXPECT_FALSE(m_db->psltscale());
    }
    {
        SCOPED_TRACE("VISRETAIN only with N 205");
        pvr12test::File f("AC1009");
        f.setHeaderCount(204).setInt16(0x6BB, 1);
        ASSERT_EQ(load(f.build()), Tavo::eOk);
        // What the database holds when the file's value is ignored. The second file stores the
        // opposite, so the check works whichever way VISRETAIN starts out.
        const bool before = m_db->visretain();
        pvr12test::File g("AC1009");
        g.setHeaderCount(205).setInt16(0x6BB, before ? 0 : 1);
        ASSERT_EQ(load(g.build()), Tavo::eOk);
        EXPECT_NE(m_db->visretain(), before);
    }
    {
        // The limit is tested from both sides: with a count of 104 the stored 5 and 2.5 are
        // dropped, with 105 the same 5 arrives in USERI1.
        SCOPED_TRACE("version 9 with N below 105: the user variables are 0");
        pvr12test::File f("AC1002");
        f.setHeaderCount(104).setInt16(0x36F, 5).setDouble(0x379, 2.5);
        ASSERT_EQ(load(f.build()), Tavo::eOk);
        EXPECT_EQ(m_db->useri1(), 0);
        EXPECT_EQ(m_db->userr1(), 0.0);
        pvr12test::File g("AC1002");
        g.setHeaderCount(105).setInt16(0x36F, 5);
        ASSERT_EQ(load(g.build()), Tavo::eOk);
        EXPECT_EQ(m_db->useri1(), 5);
    }
}

TEST_F(PvDwgR12LoaderTest, CodePageOnlyFromTheKnownRange)
{
    pvr12test::File plain("AC1009");
    ASSERT_EQ(load(plain.build()), Tavo::eOk);
    // The code page of a file that sets none serves as the value to compare with, so the test does
    // not depend on the machine it runs on.
    const code_page_id host = KtDbSystemInternals::getImpDatabase(m_db.get())->drawingCodePage();
    // Values on both sides of the known range, 0 and -3 below it and 46 above. Each must leave the
    // code page as it was for the plain file, not fail the load.
    for (const int value : {0, 46, -3}) {
        SCOPED_TRACE(value);
        pvr12test::File f("AC1009");
        f.setInt16(0x3F9, value);
        ASSERT_EQ(load(f.build()), Tavo::eOk);
        EXPECT_EQ(KtDbSystemInternals::getImpDatabase(m_db.get())->drawingCodePage(), host);
    }
    // 29 is ANSI_1251: taken from version 14 on.
    pvr12test::File cyrillic("AC1009");
    cyrillic.setInt16(0x3F9, 29);
    ASSERT_EQ(load(cyrillic.build()), Tavo::eOk);
    EXPECT_EQ(KtDbSystemInternals::getImpDatabase(m_db.get())->drawingCodePage(), CPID_ANSI_1251);
    pvr12test::File older("AC1006");
    older.setInt16(0x3F9, 29);
    ASSERT_EQ(load(older.build()), Tavo::eOk);
    EXPECT_EQ(KtDbSystemInternals::getImpDatabase(m_db.get())->drawingCodePage(), host);
}

TEST_F(PvDwgR12LoaderTest, SectionAddressesTakeTheirRules)
{
    pvr12test::File f("AC1009");
    // Four bytes give the extras section some content, so its start and size are not trivially
    // empty before the header is changed.
    f.extras().fill(4, 0xFF);
    std::string bytes = f.build();
    // Extras start 0 and a blocks size with its top bits set.
    const std::uint32_t blocksStart = f.blocksStart();
    for (int i = 0; i < 4; ++i) {
        bytes[0x24 + i] = 0;
        bytes[0x20 + i] = 0;
    }
    // The size is stored low byte first, so 0x40 in its last byte makes it 0x40000000. The loader
    // takes such a size as 0, and the missing extras start comes out as the start of the blocks,
    // which is where an empty blocks section would end.
    bytes[0x23] = 0x40;
    ASSERT_EQ(load(bytes), Tavo::eOk);
    const PvDwgR12IOContext &c = loader()->ioContext();
    EXPECT_EQ(c.blocksSize, 0u);
    EXPECT_EQ(c.extrasStart, blocksStart);
}

TEST_F(PvDwgR12LoaderTest, DuplicateAndEmptyNamesAreRepaired)
{
    pvr12test::File f("AC1009");
    // The number in a repaired name is the record's index in its table: the layers at 1 and 2
    // become "A_1" and "A_2", and the nameless one at 3 becomes "$TEMP_REC3". The first "A" keeps
    // its name.
    f.addLayer("A").addLayer("A").addLayer("A").addLayer("");
    ASSERT_EQ(load(f.build()), Tavo::eOk);
    EXPECT_TRUE(hasLayer(L"A"));
    EXPECT_TRUE(hasLayer(L"A_1"));
    EXPECT_TRUE(hasLayer(L"A_2"));
    EXPECT_TRUE(hasLayer(L"$TEMP_REC3"));
    // The second and the third live "A" are each one error.
    EXPECT_EQ(m_audit.count(L"Duplicate record name \"A\"|Invalid|Repaired"), 2);

    // A deleted record gives its name up to the live one, without a finding; CLAYER keeps it.
    pvr12test::File deleted("AC1009");
    // Flag 0x80 marks a record as deleted. The two layers differ in colour, 1 and 2, so that the
    // test can tell which of them ended up with the name "B".
    deleted.addLayer("B", 1, 0, 0x80).addLayer("B", 2);
    deleted.setInt16(0x14A, 0);
    // load() adds to the findings already there, so those of the first file must go before the
    // next count.
    m_audit = R12Audit();
    ASSERT_EQ(load(deleted.build()), Tavo::eOk);
    EXPECT_EQ(m_audit.count(L"Duplicate record name"), 0);
    KtDbLayerTableRecord *live = openLayer(L"B");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->color().colorIndex(), 2);
    (void)live->close();
    // The deleted record at index 0 is the one renamed, yet its suffix is 1, the index of the live
    // record that claimed the name.
    EXPECT_TRUE(hasLayer(L"B_1"));

    pvr12test::File two("AC1009");
    two.addLayer("A").addLayer("A");
    m_audit = R12Audit();
    ASSERT_EQ(load(two.build()), Tavo::eOk);
    EXPECT_EQ(m_audit.count(L"Duplicate record name"), 1);
    EXPECT_TRUE(hasLayer(L"A_1"));

    // Renaming the deleted "B" already in the table to "B_3" keeps the name index sorted,
    // whichever way "_" sorts against digits and letters: the second "B0" and "BASE" are
    // still found and repaired, and every record is found by its final name.
    pvr12test::File renamed("AC1009");
    // Indexes 0 to 5 in the order added. The live "B" at 3 pushes the deleted one at 0 to "B_3";
    // the second "B0" at 4 and the second "BASE" at 5 are then renamed themselves.
    renamed.addLayer("B", 1, 0, 0x80).addLayer("B0").addLayer("BASE");
    renamed.addLayer("B").addLayer("B0").addLayer("BASE");
    // CLAYER names record 0, so the deleted layer counts as used and is still in the table to be
    // looked up as "B_3".
    renamed.setInt16(0x14A, 0);
    m_audit = R12Audit();
    ASSERT_EQ(load(renamed.build()), Tavo::eOk);
    EXPECT_EQ(m_audit.count(L"Duplicate record name \"B0\"|Invalid|Repaired"), 1);
    EXPECT_EQ(m_audit.count(L"Duplicate record name \"BASE\"|Invalid|Repaired"), 1);
    const PvDwgR12IOContext::TableInfo &layers = loader()->tableInfo(kR12LayerTableRecord);
    // Listed by index in the file, the same order as ids. Comparing ids as well as names shows
    // that each name leads to its own record and not merely to some record.
    const wchar_t *finalNames[] = {L"B_3", L"B0", L"BASE", L"B", L"B0_4", L"BASE_5"};
    ASSERT_EQ(layers.ids.size(), 6u);
    KtDbLayerTable *table = nullptr;
    ASSERT_EQ(m_db->getLayerTable(table, KtDb::kForRead), Tavo::eOk);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        KtDbObjectId id;
        EXPECT_EQ(table->getAt(finalNames[i], id), Tavo::eOk);
        EXPECT_EQ(id, layers.ids[i]);
    }
    (void)table->close();
}

TEST_F(PvDwgR12LoaderTest, BlockAndVXRecordNames)
{
    pvr12test::File f("AC1009");
    // The nameless block gets a name beginning with "*U". The test compares those two characters
    // only and leaves the rest open.
    f.addBlock("", 0).addBlock("PART", 0);
    // The names in the file give way to the viewport number or to none.
    f.addVX("VXA", -1, 3).addVX("VXB", 100, 2).addVX("VXC", -5, 0);
    ASSERT_EQ(load(f.build()), Tavo::eOk);
    const PvDwgR12IOContext &c = loader()->ioContext();
    const auto &blocks = c.tables[kR12BlockTableRecord].names;
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(std::wstring(blocks[0].kwszPtr()).compare(0, 2, L"*U"), 0);
    EXPECT_STREQ(blocks[1].kwszPtr(), L"PART");
    const auto &vx = c.tables[kR12VXTableRecord].names;
    ASSERT_EQ(vx.size(), 3u);
    EXPECT_STREQ(vx[0].kwszPtr(), L"");
    EXPECT_STREQ(vx[1].kwszPtr(), L"2");
    EXPECT_STREQ(vx[2].kwszPtr(), L"");
    ASSERT_EQ(c.viewports.size(), 3u);
    EXPECT_EQ(c.viewports[0].address, -1);
    EXPECT_EQ(c.viewports[1].address, 100);
    // An address of -1 is kept, but another negative one points into the extras: its top bit is
    // cleared and the extras start added. -5 is 0xFFFFFFFB, which leaves 0x7FFFFFFB. The sum is
    // made unsigned because it would overflow a signed 32-bit value.
    EXPECT_EQ(c.viewports[2].address, static_cast<std::int32_t>(0x7FFFFFFBu + c.extrasStart));
}

// A block that cannot join its table (a second "*ROOF") keeps its place among the entity list
// offsets: the block after it reads its own entities and the drawing loads.
TEST_F(PvDwgR12LoaderTest, BlockEntityListsStayWithTheirBlocks)
{
    pvr12test::File f("AC1009");
    pvr12test::Entity line;
    // This file has no layer records that an index could name.
    line.layer = -1;
    line.body.dbl(0).dbl(0).dbl(0).dbl(1).dbl(2).dbl(0);
    f.addEntity(f.blocks(), line);
    // The 0 is the offset of the entity list in the blocks section, so all three records point at
    // the single line written above.
    f.addBlock("*ROOF", 0).addBlock("*ROOF", 0).addBlock("WALL", 0);
    ASSERT_EQ(load(f.build()), Tavo::eOk);
    const PvDwgR12IOContext &c = loader()->ioContext();
    EXPECT_EQ(c.blockEntityOffsets.size(), 3u);
    const auto &blocks = c.tables[kR12BlockTableRecord];
    ASSERT_EQ(blocks.ids.size(), 3u);
    // The refused block leaves a null id in its slot instead of being left out. Were it left out,
    // index 2 would no longer be "WALL" and names, ids and offsets would stop matching.
    EXPECT_TRUE(blocks.ids[1].isNull());
    EXPECT_STREQ(blocks.names[2].kwszPtr(), L"WALL");
    int lines = 0;
    pvForEachSpaceEntity(blocks.ids[2],
                         [&](KtDbEntity *entity) { lines += KtDbLine::cast(entity) ? 1 : 0; });
    EXPECT_EQ(lines, 1);
}

TEST_F(PvDwgR12LoaderTest, LayerColoursAndLinetypeDashes)
{
    pvr12test::File f("AC1009");
    // The record claims 15 dashes but carries 12 lengths; the linetype must come out with 12, the
    // last of them at index 11.
    f.addLinetype("DASHED", "__ __", 15, 1.0, std::vector<double>(12, 0.5));
    // A negative colour means the layer is off and its colour is the absolute value, so -5 gives
    // an off layer of colour 5. Both 300 and 0 lie outside 1..255 and become 7, with the layer
    // left on.
    f.addLayer("NEG", -5).addLayer("BIG", 300).addLayer("ZERO", 0).addLayer("GONE", 300, 0, 0x80);
    // CLAYER names the deleted layer: it is used, so it survives the purge.
    f.setInt16(0x14A, 3);
    ASSERT_EQ(load(f.build()), Tavo::eOk);

    KtDbLayerTableRecord *neg = openLayer(L"NEG");
    ASSERT_NE(neg, nullptr);
    EXPECT_TRUE(neg->isOff());
    EXPECT_EQ(neg->color().colorIndex(), 5);
    (void)neg->close();
    for (const wchar_t *name : {L"BIG", L"ZERO", L"GONE"}) {
        SCOPED_TRACE(name);
        KtDbLayerTableRecord *layer = openLayer(name);
        ASSERT_NE(layer, nullptr);
        EXPECT_FALSE(layer->isOff());
        EXPECT_EQ(layer->color().colorIndex(), 7);
        (void)layer->close();
    }
    // The deleted layer's colour is not reported: two findings.
    EXPECT_EQ(m_audit.count(L"Color index"), 2);
    // "BIG" and "GONE" both hold 300, so a single finding with that number shows that only the
    // live layer was reported. The other of the two findings is for "ZERO".
    EXPECT_EQ(m_audit.count(L"Color index 300|Not 1..255|Set to 7"), 1);

    KtDbLinetypeTable *linetypes = nullptr;
    ASSERT_EQ(m_db->getLinetypeTable(linetypes, KtDb::kForRead), Tavo::eOk);
    KtDbLinetypeTableRecord *dashed = nullptr;
    ASSERT_EQ(linetypes->getAt(L"DASHED", dashed, KtDb::kForRead), Tavo::eOk);
    (void)linetypes->close();
    EXPECT_EQ(dashed->numDashes(), 12);
    EXPECT_DOUBLE_EQ(dashed->dashLengthAt(11), 0.5);
    (void)dashed->close();
}

TEST_F(PvDwgR12LoaderTest, PurgeKeepsUsedDeletedRecordsAndDropsXrefRecords)
{
    pvr12test::File f("AC1009");
    // The first two layers are deleted in the same way, and only the use by CLAYER tells them
    // apart. Flag 0x10 marks the third as coming from an external reference; with VISRETAIN off it
    // is dropped although it is not deleted.
    f.addLayer("KEPT", 1, 0, 0x80).addLayer("DROPPED", 1, 0, 0x80).addLayer("X|REF", 1, 0, 0x10);
    f.setInt16(0x14A, 0);                     // CLAYER: the deleted "KEPT"
    // The count has to be 205 here, because with a smaller one the loader does not take the
    // VISRETAIN value from the file.
    f.setHeaderCount(205).setInt16(0x6BB, 0); // VISRETAIN off
    ASSERT_EQ(load(f.build()), Tavo::eOk);
    KtDbLayerTableRecord *kept = openLayer(L"KEPT");
    ASSERT_NE(kept, nullptr);
    const auto *imp =
            static_cast<const KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(kept));
    // A deleted record that is kept because it is used loses its deleted flag and becomes an
    // ordinary layer.
    EXPECT_EQ(imp->flags() & 0x80, 0);
    (void)kept->close();
    EXPECT_FALSE(hasLayer(L"DROPPED"));
    EXPECT_FALSE(hasLayer(L"X|REF"));
    EXPECT_EQ(m_db->clayer(), loader()->tableInfo(kR12LayerTableRecord).ids[0]);
}

TEST_F(PvDwgR12LoaderTest, ViewportWidthFromTheAspectValue)
{
    for (const double aspect : {0.0, 2.0}) {
        SCOPED_TRACE(aspect);
        pvr12test::File f("AC1009");
        pvr12test::Bytes vp = f.recordHeader(0, "*ACTIVE");
        // The fields follow in the order and with the widths the loader reads them, so adding,
        // dropping or resizing one shifts all those after it. The 10.0 is the view height and the
        // last value on this line the aspect.
        vp.pt2(0, 0).pt2(1, 1).pt3(0, 0, 0).pt3(0, 0, 1).dbl(0).dbl(10.0).pt2(5, 5).dbl(aspect);
        vp.dbl(50).dbl(0).dbl(0).i16(0).i16(100).i16(1).i16(3).i16(0).i16(0).i16(0).i16(0);
        vp.dbl(0).pt2(0, 0).pt2(1, 1).pt2(1, 1);
        f.addRecord(pvr12test::kViewport, vp);
        ASSERT_EQ(load(f.build()), Tavo::eOk);
        const KtDbObjectId id = loader()->tableInfo(kR12ViewportTableRecord).ids.at(0);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        auto *record = KtDbViewportTableRecord::cast(object);
        ASSERT_NE(record, nullptr);
        // The width is the height divided by the aspect, 10 / 2 = 5. An aspect of 0 cannot divide,
        // and the width is then the height itself, 10.
        EXPECT_DOUBLE_EQ(record->width(), aspect == 0.0 ? 10.0 : 5.0);
        (void)object->close();
    }
}

namespace {

// Differs from the ordinary test host only in asking for the full CRC check.
class R12CrcHost : public PvDbTestHost
{
public:
    bool doFullCRCCheck() override { return true; }
};

} // namespace

// A host asking for CRC checks has the file read through a CRC stream; the load is the same.
TEST_F(PvDwgR12LoaderTest, CrcCheckingHostReadsThroughACrcStream)
{
    pvr12test::File f("AC1009");
    f.addLayer("WALLS", 3);
    // The services pointer is global and the host below is a local object. The former pointer is
    // put back right after the load and before the first ASSERT, since a failed ASSERT leaves the
    // function and would leave the pointer aimed at a destroyed host.
    KtDbHostApplicationServices *former = s_pServices;
    R12CrcHost host;
    (void)ktdbSetHostApplicationServices(&host);
    const Tavo::ErrorStatus es = load(f.build());
    (void)ktdbSetHostApplicationServices(former);
    ASSERT_EQ(es, Tavo::eOk);
    // The type of the stream is the only visible sign that the host's answer was followed, as the
    // loaded layers are the same either way.
    EXPECT_NE(dynamic_cast<PvStreamWithCrc16 *>(loader()->stream()), nullptr);
    EXPECT_TRUE(hasLayer(L"WALLS"));
}

// Damaged files answer a status, promptly, and leave the database without the file.
TEST_F(PvDwgR12LoaderTest, DamagedFilesAnswerAStatus)
{
    struct Case
    {
        const char *name;
        std::string bytes;
    };

    pvr12test::File good("AC1009");
    good.addLayer("A");
    const std::string whole = good.build();

    std::vector<Case> cases;
    cases.push_back({"cut in the header", whole.substr(0, 0x300)});
    cases.push_back({"cut before the header CRC", whole.substr(0, 0x6BE)});
    std::string farEntities = whole;
    // Three bytes of 0xFF, low byte first, raise the address to at least 0xFFFFFF, over 16
    // million, in a file of a few kilobytes.
    farEntities[0x18] = char(0xFF);
    farEntities[0x19] = char(0xFF);
    farEntities[0x1A] = char(0xFF);
    cases.push_back({"entity list beyond the file", farEntities});
    std::string hugeBlocks = whole;
    // The third byte of the four-byte value at 0x1C: it puts the blocks at 0x7F0000 or beyond,
    // over 8 million.
    hugeBlocks[0x1E] = char(0x7F);
    cases.push_back({"blocks beyond the file", hugeBlocks});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load(c.bytes), Tavo::eDwgNeedsRecovery);
        // load() keeps the database after a failure, so it can be asked whether it still refers to
        // the file it could not read.
        EXPECT_EQ(KtDbSystemInternals::getImpDatabase(m_db.get())->inputFile(), nullptr);
    }
}

// A table count no file can hold is cut to the records that fit: a 2 KB file with a count of
// 0xFFFFFFFF answers at once.
TEST_F(PvDwgR12LoaderTest, TableCountsAreBoundByTheFile)
{
    pvr12test::File f("AC1009");
    f.addLayer("A").addLayer("B");
    // The count in the layer table's entry takes four bytes, two bytes after the entry begins at
    // 0x36. Only the count is changed, and the two real records stay in place.
    std::string bytes = f.build();
    for (int i = 0; i < 4; ++i)
        bytes[0x36 + 2 + i] = char(0xFF);
    const auto start = std::chrono::steady_clock::now();
    const Tavo::ErrorStatus es = load(bytes);
    const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, pvTimeLimit(2.0));
    // The loader may accept the cut table or give the file up, but it may do nothing else. If it
    // accepts, a record is taken to need at least 33 bytes, so 2048 bytes allow no more than 62
    // ids.
    if (es == Tavo::eOk)
        EXPECT_LE(loader()->tableInfo(kR12LayerTableRecord).ids.size(), bytes.size() / 33);
    else
        EXPECT_EQ(es, Tavo::eDwgNeedsRecovery);
}

TEST_F(PvDwgR12LoaderTest, FilerStopsAtTheFirstReadPastTheEnd)
{
    PvDwgR12Loader loader;
    PvFlatMemBuf negative;
    // A length of 0xFFFF, which is -1, followed by a single character. readString refuses it after
    // the two length bytes, so the position is 2 and the text is untouched; the next read then
    // wants four bytes where one is left, and throws.
    pvDwgFillStream(negative, std::string("\xFF\xFF\x41", 3));
    PvR12DwgFiler filer;
    filer.open(&negative, &loader);
    KtString text(L"kept");
    EXPECT_EQ(filer.readString(text), Tavo::eDwgObjectImproperlyRead);
    EXPECT_STREQ(text.kwszPtr(), L"kept");
    EXPECT_EQ(filer.tell(), 2);
    int value = 0;
    try {
        (void)filer.readInt32(&value);
        ADD_FAILURE() << "a read past the end went on";
    } catch (const PvErrorStatus &error) {
        EXPECT_EQ(error.errorType(), Tavo::eDwgNeedsRecovery);
    }
    EXPECT_TRUE(filer.pastEnd());

    // Without throwing, the target stays and the state tells.
    PvFlatMemBuf shortText;
    // The explicit length 5 is needed because the second byte is 0, where a plain C string would
    // end.
    pvDwgFillStream(shortText, std::string("\x05\x00\x41\x42\x43", 5));
    PvR12DwgFiler quiet;
    quiet.open(&shortText, &loader);
    quiet.setThrowsPastEnd(false);
    value = 7;
    EXPECT_EQ(quiet.readInt32(&value), Tavo::eOk);
    // The bytes 05 00 41 42, low byte first, make 0x42410005. One byte remains, so the second read
    // cannot be filled: it still answers eOk and leaves the value alone. With throwing off, a
    // caller learns of the end only by asking pastEnd().
    EXPECT_EQ(value, 0x42410005);
    EXPECT_EQ(quiet.readInt32(&value), Tavo::eOk);
    EXPECT_EQ(value, 0x42410005);
    EXPECT_TRUE(quiet.pastEnd());
}

TEST_F(PvDwgR12LoaderTest, OldestCorpusFilesAreUnsupported)
{
    const std::string dir = pvDbCorpusPath();
    // The corpus is optional: without its index the test is skipped and does not fail.
    if (!std::filesystem::exists(dir + "/INDEX.tsv"))
        GTEST_SKIP() << "no corpus at " << dir;
    const std::vector<std::string> paths = pvDwgCorpusPaths(dir, "dwg", {"AC1.40", "AC2.10"});
    // Checked first because an empty list would let the loop below pass without reading a file.
    EXPECT_EQ(paths.size(), 3u);
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        KtDbDatabase db(false, true);
        EXPECT_EQ(pvDwgReadAndClose(db, dir + "/" + path).read, Tavo::eUnsupportedFileFormat);
    }
}

// Cut copies of the R12 corpus drawings stop at the first read past their end.
TEST_F(PvDwgR12LoaderTest, CutCorpusFilesAnswerAStatus)
{
    const std::string dir = pvDbCorpusPath();
    if (!std::filesystem::exists(dir + "/INDEX.tsv"))
        GTEST_SKIP() << "no corpus at " << dir;
    pvDwgExpectCutFilesAnswer(
            dir, pvDwgCorpusPaths(dir, "dwg", {"AC1003", "AC1004", "AC1006", "AC1009"}), "r12",
            pvTimeLimit(2.0));
}

// Block records that all name one entity list cannot make the loader read it once for each of
// them: the records read in all stay within what the file holds.
TEST_F(PvDwgR12LoaderTest, BlocksSharingOneEntityListReadItOnce)
{
    pvr12test::File f("AC1009");
    pvr12test::Entity line;
    line.layer = -1;
    line.body.dbl(0).dbl(0).dbl(0).dbl(1).dbl(2).dbl(0);
    // Reading the shared list anew for each block would make 150 * 150 = 22500 lines out of 150
    // stored ones, enough to stand well clear of the limit checked at the end.
    constexpr int kLines = 150;
    for (int i = 0; i < kLines; ++i)
        f.addEntity(f.blocks(), line);
    constexpr int kBlocks = 150;
    for (int i = 0; i < kBlocks; ++i)
        f.addBlock("B" + std::to_string(i), 0);
    const std::string bytes = f.build();
    const Tavo::ErrorStatus es = load(bytes);
    // Giving up on such a file is as good an answer as loading it. Only a successful load has
    // blocks whose lines can be counted.
    ASSERT_TRUE(es == Tavo::eOk || es == Tavo::eDwgNeedsRecovery) << es;
    if (es != Tavo::eOk)
        return;
    const auto &blocks = loader()->ioContext().tables[kR12BlockTableRecord];
    std::size_t lines = 0;
    for (const KtDbObjectId &id : blocks.ids)
        pvForEachSpaceEntity(id,
                             [&](KtDbEntity *entity) { lines += KtDbLine::cast(entity) ? 1 : 0; });
    EXPECT_GE(lines, static_cast<std::size_t>(kLines));
    // The file size divided by the size of one stored line is the number of lines the file could
    // hold if it held nothing else. The sum over all blocks must stay within that, while the check
    // above makes sure the list was read at least once.
    EXPECT_LE(lines, bytes.size() / line.bytes(9).size());
}
