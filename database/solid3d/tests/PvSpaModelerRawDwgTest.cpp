// Binary modeler data in DWG object records of the 2004 to 2010 formats: stored as it is, from
// its header to its end marker, as drawings hold it, or in coded chunks; read either way.

#include "KtDbDatabase.h"
#include "KtDbRegion.h"
#include "KtDbSurface.h"
#include "PvDbTestHost.h"
#include "PvDwgStreamFiler.h"
#include "PvEntityTestSupport.h"
#include "PvFlatMemBuf.h"
#include "PvSpaModelerData.h"
#include "PvSpaModelerFiles.h"
#include "PvSpaModelerMgr.h"
#include "PvSurfaceTestSupport.h"
#include "TavoSpaModeler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A loader's record filer: the bit stream of an object record of a drawing file.
class RawDwgFileFiler : public PvDwgStreamFiler
{
public:
    int filerType() const override { return KtDb::kFileFiler; }

    // Reports the 2004 format, the oldest of the formats these tests cover, so the modeler data
    // code treats the stream as a record of such a drawing.
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = KtDb::kDwgAC1018;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }
};

/// Binary data of version 700 (or the newer form of version 21800) holding the bytes no coded
/// chunk can carry (tab, 127, 1), then its end marker unless cut.
std::string rawDwgBinary(bool withMarker, bool newer = false)
{
    // A header is 15 characters and a little-endian version of four bytes: bc 02 is 0x02BC, 700,
    // and 28 55 is 0x5528, 21800. The explicit length of 19 is needed because the version holds
    // zero bytes, at which a plain literal would end.
    std::string bytes = newer ? std::string("ASM BinaryFile4\x28\x55\x00\x00", 19)
                              : std::string("ACIS BinaryFile\xbc\x02\x00\x00", 19);
    // The literal is split before "body" because b is a hex digit and would otherwise join the
    // escape \x04. With five bytes in front of it, the tab lands at offset 19 + 5 = 24 and the 127
    // at 25; a later test replaces exactly these two.
    bytes += std::string("\x04\x07\x00\x00\x00\t\x7f\x01\x0d\x04"
                         "body\x11",
                         15);
    // The byte before each word is its length: 3 for End, 2 for of, 3 for ASM or 4 for ACIS, 4 for
    // data. The product word has to match the header's form.
    if (withMarker)
        bytes += std::string("\x0d\x03"
                             "End\x0e\x02"
                             "of\x0e")
                 + (newer ? std::string("\x03"
                                        "ASM")
                          : std::string("\x04"
                                        "ACIS"))
                 + std::string("\x0e\x04"
                               "data",
                               6);
    return bytes;
}

class PvSpaModelerRawDwgTest : public ::testing::Test
{
protected:
    // The entity runtime starts before the modeler is asked for. A failed ASSERT here keeps the
    // test body from running with a null modeler.
    void SetUp() override
    {
        pvEntityStartRuntime();
        modeler = getSpaModelerMgr()->getTavoSpaModeler();
        ASSERT_NE(modeler, nullptr);
    }

    // Gives null unless the bytes restore to exactly one entity. The caller deletes the result.
    TavoSpaEntity *entityOf(const std::string &bytes)
    {
        PvFlatMemBuf buf;
        buf.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        buf.rewind();
        TavoSpaEntityList list;
        if (modeler->restoreEntitiesFromStream(list, nullptr, &buf, false) != Tavo::eOk
            || list.length() != 1)
            return nullptr;
        return list[0];
    }

    /// The modeler's bytes of entity.
    std::string bytesOf(const TavoSpaEntity *entity)
    {
        TavoSpaEntityList list;
        // The list takes non-const pointers; saving is the one thing done with the entity here.
        list.append(const_cast<TavoSpaEntity *>(entity));
        // Each call writes the same file over again, which works because the bytes are read back
        // before returning. A failed save gives an empty string, which matches no header.
        const std::string file = folder.file("body.sab");
        if (modeler->saveEntitiesToFile(list, surfaceTestWide(file).c_str(), false) != Tavo::eOk)
            return std::string();
        return surfaceTestRead(file);
    }

    /// A record holding a binary block whose data writeData writes, then the Int32 7777.
    template <typename Write> void writeRecord(PvFlatMemBuf &buf, Write writeData)
    {
        // Two booleans and the Int16 2 come before the data, the same start the library's own
        // writer gives a block. The number after the data is a sentinel: a reader that stops too
        // early or too late does not get 7777 from the next readInt32.
        RawDwgFileFiler writer;
        writer.openW(&buf);
        (void)writer.writeBoolean(false);
        (void)writer.writeBoolean(false);
        (void)writer.writeInt16(2);
        writeData(writer);
        (void)writer.writeInt32(7777);
        writer.close();
    }

    /// The class name and body bytes of the corpus drawing's surfaces in db.
    std::vector<std::pair<std::wstring, std::string>> surfacesOf(KtDbDatabase &db)
    {
        std::vector<std::pair<std::wstring, std::string>> surfaces;
        // The order is extruded, swept, plane; the corpus test compares the names by position.
        for (unsigned handle : {kSurfaceTestExtruded, kSurfaceTestSwept, kSurfaceTestPlane}) {
            KtDbObject *object = surfaceTestOpen(db, handle);
            if (!object) {
                // An object that does not open still takes its place as an empty pair, so the
                // later ones keep their positions.
                surfaces.emplace_back(L"", "");
                continue;
            }
            const KtDbSurface *surface = KtDbSurface::cast(object);
            const void *body = surface ? surface->body() : nullptr;
            // The body belongs to the open object, so its bytes are taken before close. Without a
            // body the class name is still recorded, with empty data.
            surfaces.emplace_back(object->isA()->name(),
                                  body ? bytesOf(static_cast<const TavoSpaEntity *>(body))
                                       : std::string());
            (void)object->close();
        }
        return surfaces;
    }

    PvDbTestHostScope host;
    SurfaceTestFolder folder;
    // Comes from the shared manager in SetUp; the fixture does not delete it.
    TavoSpaModeler *modeler = nullptr;
};

TEST_F(PvSpaModelerRawDwgTest, RawAndChunkedBlocksReadAndLeaveTheFilerAfterTheirData)
{
    struct Case
    {
        const char *name;
        bool raw;
        bool newer;
    } cases[] = {{"raw", true, false}, {"raw, newer form", true, true}, {"chunked", false, false}};

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = rawDwgBinary(true, c.newer);
        std::string coded = data;
        // Bytes from 33 to 126 become 159 minus themselves, so 'A' (65) becomes 94, and 94 would
        // turn back into 65. Blanks and control bytes stay. Bytes above 127, such as the bc of the
        // version, are negative as signed char and stay too.
        for (char &byte : coded)
            if (byte != '\t' && byte != '\x7f' && static_cast<signed char>(byte) >= 33)
                byte = static_cast<char>(159 - static_cast<signed char>(byte));
        // Chunks cannot carry a tab or 127: the chunked block holds data without them.
        std::string expected = data;
        // Offsets 24 and 25 hold the tab and the 127. Coding 127 would give 159 - 127 = 32, a
        // blank, which could not be told from a real one.
        if (!c.raw)
            expected.replace(24, 2, "  ");
        std::string chunk = coded;
        // The blanks can go straight into the coded bytes, since a blank is below 33 and codes to
        // itself.
        chunk.replace(24, 2, "  ");
        PvFlatMemBuf buf;
        writeRecord(buf, [&](RawDwgFileFiler &writer) {
            // Raw data carries no length, so the reader has to find the end marker to know where
            // it stops. The chunked form gives a length, that many coded bytes, and a length of 0
            // to close.
            if (c.raw) {
                (void)writer.writeBytes(data.data(), static_cast<unsigned>(data.size()));
                return;
            }
            (void)writer.writeInt32(static_cast<int>(chunk.size()));
            (void)writer.writeBytes(chunk.data(), static_cast<unsigned>(chunk.size()));
            (void)writer.writeInt32(0);
        });
        // Reading and skipping are tried on the same record, because both have to find the end of
        // the data.
        for (bool skip : {false, true}) {
            RawDwgFileFiler reader;
            reader.openR(&buf);
            if (skip) {
                EXPECT_EQ(SpaOnlyReadAcisData(&reader), Tavo::eOk);
            } else {
                TavoSpaEntity *entity = nullptr;
                ASSERT_EQ(pvSpaReadEntFromDwgFiler(entity, &reader), Tavo::eOk);
                ASSERT_NE(entity, nullptr);
                // The entity holds the decoded bytes whichever form the record had.
                EXPECT_EQ(bytesOf(entity), expected);
                modeler->deleteEntity(entity);
            }
            // Starts at 0 so that a failed read cannot pass for the sentinel.
            int after = 0;
            EXPECT_EQ(reader.readInt32(&after), Tavo::eOk);
            EXPECT_EQ(after, 7777) << "skip " << skip;
        }
    }
}

TEST_F(PvSpaModelerRawDwgTest, ARawBlockWithoutItsEndMarkerIsAPlaceholderAndReadsNoFurther)
{
    // The record ends right after the data, with no marker and no sentinel, so a search for the
    // marker runs into the end of the record.
    const std::string cut = rawDwgBinary(false);
    PvFlatMemBuf buf;
    RawDwgFileFiler writer;
    writer.openW(&buf);
    (void)writer.writeBoolean(false);
    (void)writer.writeBoolean(false);
    (void)writer.writeInt16(2);
    (void)writer.writeBytes(cut.data(), static_cast<unsigned>(cut.size()));
    writer.close();
    RawDwgFileFiler reader;
    reader.openR(&buf);
    const long long end = static_cast<long long>(reader.length());
    TavoSpaEntity *entity = nullptr;
    // The status asks for a placeholder in place of the entity, and no entity is handed out.
    EXPECT_EQ(pvSpaReadEntFromDwgFiler(entity, &reader), Tavo::eMakeMeProxy);
    EXPECT_EQ(entity, nullptr);
    EXPECT_LE(reader.tellBit(), end);
    // Skipping it stops at the record's end as well.
    RawDwgFileFiler skipper;
    skipper.openR(&buf);
    // Skipping reports success even here, where reading does not: it stops at the end of the
    // record.
    EXPECT_EQ(SpaOnlyReadAcisData(&skipper), Tavo::eOk);
    EXPECT_LE(skipper.tellBit(), end);
}

TEST(PvSpaModelerRawDataTest, OnlyBinaryDataClosedByItsFirstEndMarkerGoesAsItIs)
{
    const std::string whole = rawDwgBinary(true);

    const struct
    {
        // The false cases each break one condition: no marker, a byte after it, a first marker
        // that is not at the end, and text in front of the header. The doubled data does end in a
        // marker, so checking just the last bytes would wrongly accept it.
        std::string bytes;
        bool raw;
    } cases[] = {
            {whole, true},        {rawDwgBinary(true, true), true}, {rawDwgBinary(false), false},
            {whole + "x", false}, {whole + whole, false},           {"700 0 1 0\n" + whole, false}};

    for (const auto &c : cases)
        EXPECT_EQ(pvSpaIsRawModelerData(reinterpret_cast<const unsigned char *>(c.bytes.data()),
                                        c.bytes.size()),
                  c.raw)
                << c.bytes.size();
}

TEST_F(PvSpaModelerRawDwgTest, BinaryBodiesGoIntoDrawingRecordsAsTheyAre)
{
    const std::string data = rawDwgBinary(true);
    TavoSpaEntity *body = entityOf(data);
    ASSERT_NE(body, nullptr);
    PvFlatMemBuf buf;
    RawDwgFileFiler writer;
    writer.openW(&buf);
    ASSERT_EQ(pvSpaSaveEntToDwgFiler(&writer, body), Tavo::eOk);
    (void)writer.writeInt32(7777);
    writer.close();
    // The record holds its own copy of the bytes, so the body can go before anything is read.
    modeler->deleteEntity(body);

    // Read by hand first, to see the stored form itself: two booleans, the format number, then the
    // data at once with no length in front.
    RawDwgFileFiler reader;
    reader.openR(&buf);
    bool flag = true;
    // Starts at 0, so the 2 has to come from the record.
    short format = 0;
    ASSERT_EQ(reader.readBoolean(&flag), Tavo::eOk);
    ASSERT_EQ(reader.readBoolean(&flag), Tavo::eOk);
    ASSERT_EQ(reader.readInt16(&format), Tavo::eOk);
    EXPECT_EQ(format, 2);
    std::string stored(data.size(), '\0');
    ASSERT_EQ(reader.readBytes(&stored[0], static_cast<unsigned>(stored.size())), Tavo::eOk);
    EXPECT_EQ(stored, data);

    // The second reader goes through the library, which has to find the end of the same raw data
    // and stop at the sentinel.
    RawDwgFileFiler again;
    again.openR(&buf);
    TavoSpaEntity *read = nullptr;
    ASSERT_EQ(pvSpaReadEntFromDwgFiler(read, &again), Tavo::eOk);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(bytesOf(read), data);
    modeler->deleteEntity(read);
    int after = 0;
    EXPECT_EQ(again.readInt32(&after), Tavo::eOk);
    EXPECT_EQ(after, 7777);
}

TEST_F(PvSpaModelerRawDwgTest, TheCorpusSurfacesLoadWithTheirBodiesAndSaveThemAsTheyWere)
{
    const std::string dwg = surfaceTestCorpusFile("dwg");
    if (dwg.empty())
        GTEST_SKIP() << "no corpus drawing";
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(surfaceTestWide(dwg).c_str()), Tavo::eOk);
    const auto surfaces = surfacesOf(db);
    const wchar_t *names[] = {L"AcDbExtrudedSurface", L"AcDbSweptSurface", L"AcDbPlaneSurface"};
    // The names stand in the order in which surfacesOf visits the handles.
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        EXPECT_EQ(surfaces[i].first, names[i]);
        // A surface without a body has an empty string here, which compares unequal, so this also
        // checks that the body was loaded.
        EXPECT_EQ(surfaces[i].second.compare(0, 15, "ACIS BinaryFile"), 0) << i;
    }
    // Each round saves the drawing first loaded, not the one reread, so a loss in one format
    // cannot carry over into the next.
    for (KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::string saved = folder.file("saved-" + std::to_string(version) + ".dwg");
        ASSERT_EQ(db.saveAs(surfaceTestWide(saved).c_str(), false, version), Tavo::eOk);
        KtDbDatabase reread(false, true);
        ASSERT_EQ(reread.readDwgFile(surfaceTestWide(saved).c_str()), Tavo::eOk);
        // Compares class names and body bytes together, in order. EXPECT_TRUE on the comparison
        // keeps binary data out of a failure message.
        EXPECT_TRUE(surfacesOf(reread) == surfaces);
    }
}

TEST_F(PvSpaModelerRawDwgTest, TheCorpusRegionsOfEachFormatLoadWithTheirBodies)
{
    for (const char *year : {"2004", "2007", "2010"}) {
        SCOPED_TRACE(year);
        const std::string dwg =
                pvDbCorpusPath() + "/dwg/libredwg/test__test-data__example_" + year + ".dwg";
        if (!std::ifstream(dwg).good())
            GTEST_SKIP() << "no corpus drawing";
        KtDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile(surfaceTestWide(dwg).c_str()), Tavo::eOk);
        // Both regions are looked up by the same handles in all three drawings.
        for (unsigned handle : {0x176u, 0x37Du}) {
            KtDbObject *object = surfaceTestOpen(db, handle);
            ASSERT_NE(object, nullptr) << handle;
            const KtDbRegion *region = KtDbRegion::cast(object);
            EXPECT_NE(region, nullptr) << handle;
            const void *body = region ? region->body() : nullptr;
            // A missing body gives -1, which fails the check without passing null to bytesOf.
            EXPECT_EQ(body ? bytesOf(static_cast<const TavoSpaEntity *>(body))
                                      .compare(0, 15, "ACIS BinaryFile")
                           : -1,
                      0)
                    << handle;
            (void)object->close();
        }
    }
}

} // namespace
