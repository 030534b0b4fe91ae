// Modeler data in drawing files: the SAT coding, the save versions, the DWG block, the DXF
// groups and the data-storage records, with a modeler object whose bodies are the bytes read.

#include "PvSpaModelerData.h"

#include "KtDbDatabase.h"
#include "KtDbDsRecords.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "PvFlatFiler.h"
#include "PvFlatMemBuf.h"
#include "PvSolid3dObjectTestSupport.h"
#include "PvSpaModelerMgr.h"
#include "TavoSpaModeler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A body of the fake modeler: the bytes it was restored from.
struct DataFakeBody
{
    // Text and binary data are both kept as they came; saveEntitiesToFile takes a body for binary
    // when these bytes start with "ACIS BinaryFile".
    std::string bytes;
};

// Undoes dataEntity and is valid only for pointers that came from it, since a DataFakeBody and no
// real TavoSpaEntity stands behind them.
DataFakeBody *dataBody(TavoSpaEntity *entity)
{
    return reinterpret_cast<DataFakeBody *>(entity);
}

// The result owns the body: it has to be freed through the fake's deleteEntity, which casts back
// before deleting.
TavoSpaEntity *dataEntity(DataFakeBody *body)
{
    return reinterpret_cast<TavoSpaEntity *>(body);
}

// Reads in binary mode so that line ends and control bytes arrive unchanged. A file that cannot be
// opened gives an empty string, not an error.
std::string dataReadFile(const wchar_t *name)
{
    const std::string narrow = pvSolid3dNarrow(name);
    std::ifstream in(narrow, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A modeler that keeps bytes: text goes through files unchanged, object records of file
// filers get coded Int32 chunks, flat filers the plain bytes, other filers a length and bytes.
class DataFakeModeler : public TavoSpaModeler
{
public:
    void deleteEntity(TavoSpaEntity *entity) override { delete dataBody(entity); }

    bool isBody(const TavoSpaEntity *entity) override { return entity != nullptr; }

    void setSaveVersion(int version) override { saveVersion = version; }

    // Looks through all the bodies for binary data before it opens the file, so a refusal neither
    // creates nor truncates anything. Several bodies are written one after another without a
    // separator.
    Tavo::ErrorStatus saveEntitiesToFile(const TavoSpaEntityList &entities, const wchar_t *fileName,
                                         bool) override
    {
        // Binary data has no text form.
        for (TavoSpaEntity *entity : entities)
            if (dataBody(entity)->bytes.rfind("ACIS BinaryFile", 0) == 0)
                return textRefusal;
        std::ofstream out(pvSolid3dNarrow(fileName), std::ios::binary | std::ios::trunc);
        for (TavoSpaEntity *entity : entities)
            out << dataBody(entity)->bytes;
        // A failed open leaves the stream in a failed state that the writes do not clear, so it is
        // reported here too.
        return out ? Tavo::eOk : Tavo::eGeneralModelingFailure;
    }

    // Adds exactly one body whatever the file holds; an empty or unreadable file gives a body of
    // no bytes and still eOk.
    Tavo::ErrorStatus restoreEntitiesFromFile(TavoSpaEntityList &list, const wchar_t *fileName,
                                              bool) override
    {
        list.append(dataEntity(new DataFakeBody{dataReadFile(fileName)}));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus saveEntitiesToFiler(const TavoSpaEntityList &entities, KtDbDwgFiler *filer,
                                          int, int) override
    {
        std::string bytes;
        for (TavoSpaEntity *entity : entities)
            bytes += dataBody(entity)->bytes;
        // The flat filer is tested first, so it gets bare bytes whatever its filerType answers. In
        // the file branch a byte c from 32 to 126 is written as 159 - c: 'A' is 65 and becomes 94.
        // A space (32) becomes 127, while a real 127 stays 127, so the two cannot be told apart
        // afterwards. The closing Int32 of 0 ends the list of chunks.
        if (dynamic_cast<PvFlatFiler *>(filer)) {
            (void)filer->writeBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
        } else if (filer->filerType() == KtDb::kFileFiler) {
            // The inverse of the reader's coding of binary chunks.
            for (char &c : bytes)
                if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 126)
                    c = static_cast<char>(159 - static_cast<unsigned char>(c));
            (void)filer->writeInt32(static_cast<int>(bytes.size()));
            (void)filer->writeBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
            (void)filer->writeInt32(0);
        } else {
            (void)filer->writeInt32(static_cast<int>(bytes.size()));
            (void)filer->writeBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
        }
        return Tavo::eOk;
    }

    // The stream is used when both sources are given. From a filer this reads the length and bytes
    // that saveEntitiesToFiler writes for a filer that is neither flat nor a file filer. It undoes
    // no coding, so the chunks of a file record have to arrive decoded, through the stream.
    Tavo::ErrorStatus restoreEntitiesFromStream(TavoSpaEntityList &list, KtDbDwgFiler *filer,
                                                PvStreamBuf *stream, bool flag) override
    {
        std::string bytes;
        if (stream) {
            // Takes what lies between the current position and the end, so a caller that has just
            // written the stream must rewind it first, or the body comes out empty.
            bytes.resize(static_cast<std::size_t>(stream->length() - stream->tell()));
            if (!bytes.empty())
                stream->readBytes(&bytes[0], static_cast<std::uint32_t>(bytes.size()));
        } else if (filer) {
            int length = 0;
            (void)filer->readInt32(&length);
            bytes.resize(static_cast<std::size_t>(length));
            if (length)
                (void)filer->readBytes(&bytes[0], static_cast<unsigned int>(length));
        }
        // Kept so that a test can see what the caller passed; the data-storage test expects true
        // for text data.
        lastFlag = flag;
        list.append(dataEntity(new DataFakeBody{bytes}));
        return Tavo::eOk;
    }

    // Starts at -1, which is none of the versions the tests expect, so a save that never sets a
    // version is noticed.
    int saveVersion = -1;
    bool lastFlag = false;
    /// What a text save of binary data answers.
    Tavo::ErrorStatus textRefusal = Tavo::eNotApplicable;
};

// Puts the fake modeler in place for the length of one test, so that the functions under test work
// on DataFakeBody objects. Bodies made with body() or read back belong to the test, which frees
// them with modeler.deleteEntity; the writers do not take them over.
class PvSpaModelerDataTest : public PvEntityDatabaseTest
{
protected:
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        // The earlier modeler is kept because the fake is a member of the fixture and must not
        // stay installed after the fixture is gone.
        m_old = pvInstallSpaModeler(&modeler);
    }

    void TearDown() override
    {
        (void)pvInstallSpaModeler(m_old);
        // Runs after the earlier modeler is back, the reverse of the order in SetUp.
        PvEntityDatabaseTest::TearDown();
    }

    TavoSpaEntity *body(const std::string &bytes) { return dataEntity(new DataFakeBody{bytes}); }

    static std::string bytesOf(TavoSpaEntity *entity)
    {
        return entity ? dataBody(entity)->bytes : std::string("<none>");
    }

    DataFakeModeler modeler;

private:
    TavoSpaModeler *m_old = nullptr;
};

// A copy filer that says it is a file filer, as the loader's are.
class DataFileMemoryFiler : public PvDbMemoryTestFiler
{
public:
    // The fake's saveEntitiesToFiler chooses coded chunks by this value; the storage and the
    // reading back stay those of the memory filer.
    int filerType() const override { return KtDb::kFileFiler; }
};

TEST(PvSpaModelerTextTest, CodingIsItsOwnInverseAndVersionsMapByDrawingVersion)
{
    // A character c from 33 to 126 becomes 159 - c: 'a' is 97 and gives 62, and 159 - 62 is 97
    // again.
    const std::string coded = pvSpaCodeSatText(std::string("abc"));
    ASSERT_EQ(coded.size(), 3u);
    EXPECT_EQ(coded[0], 62);
    EXPECT_EQ(coded[1], 61);
    EXPECT_EQ(coded[2], 60);
    EXPECT_EQ(pvSpaCodeSatText(coded), "abc");
    // Spaces, control characters and bytes above 126 stay; a tab becomes a space on request.
    EXPECT_EQ(pvSpaCodeSatText(std::string(" \t\x7f\n")), " \t\x7f\n");
    // '!' (33) and '~' (126) are the two ends of the coded range and change places, since 159 - 33
    // = 126.
    EXPECT_EQ(pvSpaCodeSatText(std::string("\t!~"), true), std::string(" ~!"));

    // The pairs sit on both sides of each step: 21 gives 16 and 22 gives 40, 23 gives 40 and 24
    // gives 70, 31 gives 70 and 32 gives 0.
    const std::pair<int, int> versions[] = {{16, 16}, {21, 16}, {22, 40}, {23, 40},  {24, 70},
                                            {25, 70}, {31, 70}, {32, 0},  {32766, 0}};
    for (const auto &v : versions)
        EXPECT_EQ(PvAfVerByDwgVer(v.first), v.second) << v.first;
    PvDbMemoryTestFiler filer;
    filer.m_version = KtDb::kDwgAC1015;
    // The filer form goes by the filer's own version, here one of the 40 range; a null filer
    // answers 0.
    EXPECT_EQ(PvAfVerByDwgVer(&filer), 40);
    EXPECT_EQ(PvAfVerByDwgVer(static_cast<KtDbDwgFiler *>(nullptr)), 0);
}

// Each block is read twice: by hand, to check the two flags and the format, and then by the
// reader, to check the body. Versions before 2004 take format 1, the later ones format 2, for file
// filers and memory filers alike.
TEST_F(PvSpaModelerDataTest, DwgBlocksTakeTheFormatAndSaveVersionOfTheDrawingAndReadBack)
{
    const std::string sat = "700 0 1 0 \n16 Test modeler 1.0 19 ASM 221.0.0.1930 NT 24 Sun\n"
                            "End-of-ACIS-data \n";

    struct Case
    {
        const char *name;
        KtDb::KtDbDwgVersion version;
        bool fileFiler;
        int format;
        int saveVersion;
    };

    const Case cases[] = {
            {"R14", KtDb::kDwgAC1014, false, 1, 16},
            {"R2000", KtDb::kDwgAC1015, false, 1, 40},
            {"R2000 file", KtDb::kDwgAC1015, true, 1, 40},
            {"2004", KtDb::kDwgAC1018, false, 2, 70},
            {"2013", KtDb::kDwgAC1027, false, 2, 70},
            {"2010 file", KtDb::kDwgAC1024, true, 2, 70},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DataFileMemoryFiler fileFiler;
        PvDbMemoryTestFiler copyFiler;
        // Both filers are new for each case, so no block of an earlier case is left in them; the
        // reference only picks the one to use.
        PvDbMemoryTestFiler &filer = c.fileFiler ? fileFiler : copyFiler;
        filer.m_version = c.version;
        TavoSpaEntity *written = body(sat);
        ASSERT_EQ(pvSpaSaveEntToDwgFiler(&filer, written), Tavo::eOk);
        // Freed before the block is read, so the body read back can come from nothing but the
        // bytes in the filer.
        modeler.deleteEntity(written);
        EXPECT_EQ(modeler.saveVersion, c.saveVersion);

        filer.rewindForRead();
        // The starting values are wrong on purpose where it counts: a reader that left empty or
        // format untouched would fail the checks below.
        bool empty = true, old = false;
        short format = -1;
        ASSERT_EQ(filer.readBoolean(&empty), Tavo::eOk);
        ASSERT_EQ(filer.readBoolean(&old), Tavo::eOk);
        ASSERT_EQ(filer.readInt16(&format), Tavo::eOk);
        EXPECT_FALSE(empty);
        // The second Boolean goes with the text form: true for format 1, false for format 2.
        EXPECT_EQ(old, c.format == 1);
        EXPECT_EQ(format, c.format);

        // The reader starts at the first Boolean of the block, which the reads by hand have
        // already passed.
        filer.rewindForRead();
        TavoSpaEntity *read = nullptr;
        ASSERT_EQ(pvSpaReadEntFromDwgFiler(read, &filer), Tavo::eOk);
        EXPECT_EQ(bytesOf(read), sat);
        // The reader has to use up the block to its end, a closing zero length too, or whatever
        // follows it in a record would be read from the wrong place.
        EXPECT_EQ(KtDbDwgFilerUtil::valuesLeft(&filer), 0);
        modeler.deleteEntity(read);
    }
}

// A text block written by hand: the flags, format 1 and the chunks given (coded here).
void dataWriteTextBlock(PvDbMemoryTestFiler &filer, const std::vector<std::string> &chunks,
                        unsigned int firstLength = 0)
{
    (void)filer.writeBoolean(false);
    (void)filer.writeBoolean(true);
    (void)filer.writeInt16(1);
    // A firstLength other than 0 replaces the length of the first chunk while its bytes stay as
    // they are, so a block can claim more data than it has. An empty string among the chunks would
    // write the length 0, which already ends the list.
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const std::string coded = pvSpaCodeSatText(chunks[i]);
        (void)filer.writeUInt32(i == 0 && firstLength ? firstLength
                                                      : static_cast<unsigned int>(coded.size()));
        (void)filer.writeBytes(coded.data(), static_cast<unsigned int>(coded.size()));
    }
    (void)filer.writeUInt32(0);
}

TEST_F(PvSpaModelerDataTest, Version106TextTakesDecimalCommasAsPeriods)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> chunks;
        std::string expected;
    };

    // In version 106 "1,5" becomes "1.5", but "a,5" keeps its comma because no digit stands before
    // it. The second chunk ends in "2," and its "5" comes with the third, so the reader has to
    // decide across the border of two chunks. The same "1,5" under version 700 stays as it is.
    const Case cases[] = {
            {"version 106", {"106 0 1 0\n", "1,5 a,5 2,", "5\n"}, "106 0 1 0\n1.5 a,5 2.5\n"},
            {"version 700", {"700 0 1 0\n", "1,5\n"}, "700 0 1 0\n1,5\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDbMemoryTestFiler filer;
        filer.m_version = KtDb::kDwgAC1015;
        dataWriteTextBlock(filer, c.chunks);
        filer.rewindForRead();
        TavoSpaEntity *read = nullptr;
        ASSERT_EQ(pvSpaReadEntFromDwgFiler(read, &filer), Tavo::eOk);
        EXPECT_EQ(bytesOf(read), c.expected);
        modeler.deleteEntity(read);
    }
}

TEST_F(PvSpaModelerDataTest, EmptyBlocksReadAsNoEntityAndBadBlocksAsErrors)
{
    PvDbMemoryTestFiler empty;
    ASSERT_EQ(pvSpaSaveEntToDwgFiler(&empty, nullptr), Tavo::eOk);
    // A null entity takes one byte, the Boolean true, with no format and no length after it.
    EXPECT_EQ(empty.bytes().size(), 1u);
    empty.rewindForRead();
    // Starts with a body so that the null check shows that the reader resets the pointer. The
    // reader does not free what was there, so the address is kept in before and deleted by the
    // test.
    TavoSpaEntity *read = body("left over");
    TavoSpaEntity *before = read;
    EXPECT_EQ(pvSpaReadEntFromDwgFiler(read, &empty), Tavo::eOk);
    EXPECT_EQ(read, nullptr);
    modeler.deleteEntity(before);

    // A chunk length beyond the data left: an error, and nothing of the chunk is read.
    PvDbMemoryTestFiler cut;
    cut.m_version = KtDb::kDwgAC1015;
    // The chunk has 10 characters but claims 1000.
    dataWriteTextBlock(cut, {"700 0 1 0\n"}, 1000);
    cut.rewindForRead();
    bool flag = false;
    short format = 0;
    unsigned int length = 0;
    ASSERT_EQ(cut.readBoolean(&flag), Tavo::eOk);
    ASSERT_EQ(cut.readBoolean(&flag), Tavo::eOk);
    ASSERT_EQ(cut.readInt16(&format), Tavo::eOk);
    ASSERT_EQ(cut.readUInt32(&length), Tavo::eOk);
    // The reads by hand stop right after the chunk length. What is left at this point is what the
    // reader must leave too, which shows that it checks the length before taking any of the chunk.
    const long long afterLength = KtDbDwgFilerUtil::valuesLeft(&cut);
    cut.rewindForRead();
    EXPECT_EQ(pvSpaReadEntFromDwgFiler(read, &cut), Tavo::eDwgObjectImproperlyRead);
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(KtDbDwgFilerUtil::valuesLeft(&cut), afterLength);

    struct Case
    {
        const char *name;
        KtDb::KtDbDwgVersion version;
        short format;
    };

    // Format 3 is refused even for a 2013 drawing. Format 2 is a valid format from 2004 on, so in
    // the second case it is the drawing version that makes the block an error.
    for (const Case &c : {Case{"unknown format", KtDb::kDwgAC1027, 3},
                          Case{"binary before 2004", KtDb::kDwgAC1015, 2}}) {
        SCOPED_TRACE(c.name);
        PvDbMemoryTestFiler filer;
        filer.m_version = c.version;
        (void)filer.writeBoolean(false);
        (void)filer.writeBoolean(false);
        (void)filer.writeInt16(c.format);
        (void)filer.writeInt32(0);
        filer.rewindForRead();
        EXPECT_EQ(pvSpaReadEntFromDwgFiler(read, &filer), Tavo::eGeneralModelingFailure);
        EXPECT_EQ(read, nullptr);
    }
}

// Reads modeler-data groups written by recorder back through the DXF input filer.
Tavo::ErrorStatus dataReadGroups(const PvSolid3dDxfRecorder &recorder, TavoSpaEntity *&entity,
                                 KtDbDatabase *db)
{
    // Wraps the groups in a section with a single object, so that the input filer gets a complete
    // file. The ENDSEC behind them gives a group 0, at which the modeler data ends.
    const std::string text = "  0\nSECTION\n  2\nOBJECTS\n  0\nTESTOBJECT\n" + recorder.text()
                             + "  0\nENDSEC\n  0\nEOF\n";
    KtDbDxfInputStreamImp stream;
    stream.openBytes(text.data(), text.size());
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return Tavo::eInvalidDxfCode;
    KtDbDxfInFiler filer(&stream, nullptr, db);
    resbuf rb{};
    // Reads up to the group 0 that names the object, so the next group the modeler reader gets is
    // the first one recorded. Running out of groups before that gives eEndOfFile below.
    while (filer.readResBuf(&rb) == Tavo::eOk)
        if (rb.restype == 0 && rb.resval.rstring
            && std::wcscmp(rb.resval.rstring, L"TESTOBJECT") == 0)
            return pvSpaReadEntFromDxfFiler(entity, &filer);
    return Tavo::eEndOfFile;
}

TEST_F(PvSpaModelerDataTest, LongSatLinesGoToDxfInPiecesAndComeBackAsOneLine)
{
    std::string longLine;
    for (int i = 0; i < 600; ++i)
        longLine += static_cast<char>('a' + i % 26);
    const std::string sat = "700 0 1 0 \n" + longLine + "\nEnd-of-ACIS-data \n";
    TavoSpaEntity *written = body(sat);
    PvSolid3dDxfRecorder recorder(KtDb::kDwgAC1024);
    ASSERT_EQ(pvSpaWriteEntToDxfFiler(written, &recorder), Tavo::eOk);
    modeler.deleteEntity(written);

    // Only group codes and lengths are compared here. Coding keeps the number of characters, so
    // the expected lengths can be counted on the plain text.
    std::vector<std::pair<int, std::size_t>> shape;
    for (const PvSolid3dGroup &group : recorder.groups)
        shape.emplace_back(group.first, group.second.size());
    // The line of 600 characters is cut into 255 + 255 + 90: the full pieces go into groups 3 and
    // the rest into a group 1, which ends the line. The short lines of 10 and 17 characters,
    // trailing space included, take one group 1 each, and the 70 leads.
    const std::vector<std::pair<int, std::size_t>> expected = {{70, 1},  {1, 10}, {3, 255},
                                                               {3, 255}, {1, 90}, {1, 17}};
    EXPECT_EQ(shape, expected);
    EXPECT_EQ(recorder.groups[1].second, pvSpaCodeSatText(std::string("700 0 1 0 ")));

    TavoSpaEntity *read = nullptr;
    ASSERT_EQ(dataReadGroups(recorder, read, db.get()), Tavo::eOk);
    // The three pieces must be joined without a line end between them, or the body would have more
    // lines than were written.
    EXPECT_EQ(bytesOf(read), sat);
    modeler.deleteEntity(read);
}

// The block a DWG filer holds: "empty" for the Boolean true alone, else the format written.
std::string dataDwgBlockShape(PvDbMemoryTestFiler &filer)
{
    // Moves the filer's position, so a caller that wants to read the block afterwards has to
    // rewind it again.
    filer.rewindForRead();
    bool flag = false;
    if (filer.readBoolean(&flag) != Tavo::eOk)
        return "nothing";
    // Checks that nothing follows the flag, so an empty mark with stray data behind it is not
    // taken for an empty block.
    if (flag)
        return KtDbDwgFilerUtil::valuesLeft(&filer) == 0 ? "empty" : "empty and more";
    short format = 0;
    (void)filer.readBoolean(&flag);
    (void)filer.readInt16(&format);
    return "format " + std::to_string(format);
}

TEST_F(PvSpaModelerDataTest, BinaryBodiesGoAsEmptyBodiesWhereTheFormCannotHoldThem)
{
    // Binary data with a tab and a 127, which the chunks of an object record cannot carry, and
    // binary data without them.
    using namespace std::string_literals;
    // "End" is a literal of its own because \x03E would be read as one longer hex escape. The s
    // suffix keeps the zero bytes of the version, at which a plain C string would end.
    const std::string awkward = "ACIS BinaryFile\xbc\x02\x00\x00\x09\x7f\x0e\x03"s + "End";
    const std::string plain = "ACIS BinaryFile\xbc\x02\x00\x00\x0e\x03"s + "End";

    PvSolid3dDxfRecorder dxf(KtDb::kDwgAC1024);
    TavoSpaEntity *sab = body(awkward);
    EXPECT_EQ(pvSpaWriteEntToDxfFiler(sab, &dxf), Tavo::eOk);
    EXPECT_EQ(dxf.groups, (std::vector<PvSolid3dGroup>{{70, "1"}}));
    // The data is left out of the output only; the body in memory must stay as it was.
    EXPECT_EQ(bytesOf(sab), awkward);
    // Group 70 alone reads back as no body, without an error.
    TavoSpaEntity *read = body("left over");
    TavoSpaEntity *before = read;
    EXPECT_EQ(dataReadGroups(dxf, read, db.get()), Tavo::eOk);
    EXPECT_EQ(read, nullptr);
    modeler.deleteEntity(before);
    // No body at all goes the same way.
    PvSolid3dDxfRecorder none(KtDb::kDwgAC1024);
    EXPECT_EQ(pvSpaWriteEntToDxfFiler(nullptr, &none), Tavo::eOk);
    EXPECT_EQ(none.groups, (std::vector<PvSolid3dGroup>{{70, "1"}}));

    struct Case
    {
        const char *name;
        KtDb::KtDbDwgVersion version;
        bool fileFiler;
        // A reference, so the strings have to outlive the table; awkward and plain are locals of
        // this test and do.
        const std::string &data;
        const char *shape;
    };

    // Version and kind of filer decide together. The bytes with a tab and a 127 give an empty
    // block in a 2007 file record but format 2 in a memory filer, where they need no coding. R2000
    // has only the text form, so there even the plain binary bytes give an empty block.
    const Case cases[] = {
            {"R2000 needs text", KtDb::kDwgAC1015, true, plain, "empty"},
            {"2007 record, tab and 127", KtDb::kDwgAC1021, true, awkward, "empty"},
            {"2007 record", KtDb::kDwgAC1021, true, plain, "format 2"},
            {"2007 undo, tab and 127", KtDb::kDwgAC1021, false, awkward, "format 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DataFileMemoryFiler fileFiler;
        PvDbMemoryTestFiler copyFiler;
        PvDbMemoryTestFiler &filer = c.fileFiler ? fileFiler : copyFiler;
        filer.m_version = c.version;
        TavoSpaEntity *written = body(c.data);
        EXPECT_EQ(pvSpaSaveEntToDwgFiler(&filer, written), Tavo::eOk);
        EXPECT_EQ(bytesOf(written), c.data);
        modeler.deleteEntity(written);
        EXPECT_EQ(dataDwgBlockShape(filer), c.shape);
        filer.rewindForRead();
        TavoSpaEntity *back = nullptr;
        ASSERT_EQ(pvSpaReadEntFromDwgFiler(back, &filer), Tavo::eOk);
        // The shape is a char pointer, so it is made a string to compare the text and not the
        // addresses.
        EXPECT_EQ(bytesOf(back), std::string(c.shape) == "empty" ? "<none>" : c.data);
        if (back)
            modeler.deleteEntity(back);
    }
    modeler.deleteEntity(sab);
}

TEST_F(PvSpaModelerDataTest, ARealFailureToWriteTextStillFails)
{
    // The default answer eNotApplicable says that the data has no text form, and the writers then
    // save an empty body with eOk. Any other error has to reach the caller, or a lost body would
    // look like a good save.
    modeler.textRefusal = Tavo::eGeneralModelingFailure;
    TavoSpaEntity *sab = body("ACIS BinaryFile\xbc\x02\x00\x00\x0e\x03"
                              "End");
    PvSolid3dDxfRecorder dxf(KtDb::kDwgAC1015);
    EXPECT_EQ(pvSpaWriteEntToDxfFiler(sab, &dxf), Tavo::eGeneralModelingFailure);
    // A group 70 may be out already when the text save fails, so only the groups that carry text
    // are ruled out.
    for (const PvSolid3dGroup &group : dxf.groups)
        EXPECT_TRUE(group.first != 1 && group.first != 3);

    PvDbMemoryTestFiler dwg;
    dwg.m_version = KtDb::kDwgAC1015;
    EXPECT_EQ(pvSpaSaveEntToDwgFiler(&dwg, sab), Tavo::eGeneralModelingFailure);
    // The block ends at once: an empty list of chunks.
    dwg.rewindForRead();
    bool flag = true;
    short format = 0;
    // Starts at 1, so the 0 expected below must have come from the block.
    unsigned int length = 1;
    ASSERT_EQ(dwg.readBoolean(&flag), Tavo::eOk);
    ASSERT_EQ(dwg.readBoolean(&flag), Tavo::eOk);
    ASSERT_EQ(dwg.readInt16(&format), Tavo::eOk);
    ASSERT_EQ(dwg.readUInt32(&length), Tavo::eOk);
    EXPECT_EQ(format, 1);
    EXPECT_EQ(length, 0u);
    // Even after the error the block is complete, with its flags, format and closing zero length
    // and nothing behind them.
    EXPECT_EQ(KtDbDwgFilerUtil::valuesLeft(&dwg), 0);
    modeler.deleteEntity(sab);
}

TEST_F(PvSpaModelerDataTest, DxfGroupsNeedTheirLeading70)
{
    struct Case
    {
        const char *name;
        std::vector<PvSolid3dGroup> groups;
        Tavo::ErrorStatus status;
        std::string body;
    };

    // Group 70 tells how the lines are held: with 0 they are taken as they stand, while the
    // writer's 1 goes with coded lines. Without a 70 in front, or with a value of 2, the read
    // fails and no entity is made.
    const Case cases[] = {
            {"plain lines",
             {{70, "0"}, {1, "400 0 1 0"}, {1, "x,5"}},
             Tavo::eOk,
             "400 0 1 0\nx,5\n"},
            {"no 70", {{1, "400 0 1 0"}}, Tavo::eGeneralModelingFailure, "<none>"},
            {"70 of 2", {{70, "2"}, {1, "400 0 1 0"}}, Tavo::eGeneralModelingFailure, "<none>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvSolid3dDxfRecorder recorder;
        recorder.groups = c.groups;
        TavoSpaEntity *read = nullptr;
        EXPECT_EQ(dataReadGroups(recorder, read, db.get()), c.status);
        EXPECT_EQ(bytesOf(read), c.body);
        if (read)
            modeler.deleteEntity(read);
    }
}

TEST_F(PvSpaModelerDataTest, SkippingDxfGroupsStopsAtTheFirstOtherGroup)
{
    const std::string text =
            "  0\nSECTION\n  2\nOBJECTS\n  0\nTESTOBJECT\n 70\n1\n  1\nab\n  3\ncd\n"
            "  1\nef\n290\n1\n  0\nENDSEC\n  0\nEOF\n";
    KtDbDxfInputStreamImp stream;
    stream.openBytes(text.data(), text.size());
    ASSERT_EQ(stream.setUp(), Tavo::eOk);
    ASSERT_EQ(stream.preParseHeader(false), Tavo::eOk);
    KtDbDxfInFiler filer(&stream, nullptr, db.get());
    resbuf rb{};
    // Stops with the object's group 0 as the last one read. The restype is tested first, since
    // rstring is looked at only for a group that holds text.
    while (filer.readResBuf(&rb) == Tavo::eOk
           && !(rb.restype == 0 && std::wcscmp(rb.resval.rstring, L"TESTOBJECT") == 0)) {
    }
    EXPECT_EQ(SpaOnlyReadAcisData(&filer), Tavo::eOk);
    // The skipped groups are 70, 1, 3 and 1. The 290 must still be there for the next read, so the
    // skipping may not swallow the group at which it stops.
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(rb.restype, 290);

    PvSolid3dDxfRecorder empty;
    EXPECT_EQ(SpaOnlyWriteAcisData(&empty, nullptr), Tavo::eOk);
    EXPECT_EQ(empty.groups, (std::vector<PvSolid3dGroup>{{70, "1"}}));
}

TEST_F(PvSpaModelerDataTest, EveryWriteReplacesTheRecordOfItsHandle)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db.get());
    const KtDbHandle handle(0x9C);
    TavoSpaEntity *first = body("700 0 1 0 \nfirst body\n");
    // Longer than the first body, so a record that kept its old length would cut this one short.
    TavoSpaEntity *edited = body("700 0 1 0 \nthe edited body\n");
    ASSERT_EQ(write3dDsdataToDatabase(KtDb::kDwgAC1027, db.get(), handle, first), Tavo::eOk);
    EXPECT_EQ(modeler.saveVersion, 70);
    ASSERT_EQ(write3dDsdataToDatabase(KtDb::kDwgAC1027, db.get(), handle, edited), Tavo::eOk);
    // Two writes under one handle leave one record; the read below shows that it is the later one.
    ASSERT_EQ(imp->getDsRecords(handle).length(), 1);

    TavoSpaEntity *read = nullptr;
    ASSERT_EQ(pvSpaReadEntFromDsStreamBuf(read, imp->extractDsAcisData(handle)), Tavo::eOk);
    EXPECT_EQ(bytesOf(read), bytesOf(edited));
    EXPECT_TRUE(modeler.lastFlag); // text data
    modeler.deleteEntity(read);
    modeler.deleteEntity(first);
    modeler.deleteEntity(edited);
    EXPECT_EQ(write3dDsdataToDatabase(KtDb::kDwgAC1027, nullptr, handle, edited),
              Tavo::eNoDatabase);
    EXPECT_EQ(pvSpaReadEntFromDsStreamBuf(read, nullptr), Tavo::eGeneralModelingFailure);
}

// The version goes in as four bytes, low byte first: 700 is 0x2BC and gives BC 02 00 00, 21800 is
// 0x5528 and gives 28 55 00 00. They are appended one by one because a C string would end at the
// zeros. For the same reason middle must not contain a zero byte.
std::string dataSab(int version, const char *middle)
{
    std::string data = "ACIS BinaryFile";
    data += static_cast<char>(version & 0xFF);
    data += static_cast<char>((version >> 8) & 0xFF);
    data += static_cast<char>((version >> 16) & 0xFF);
    data += static_cast<char>((version >> 24) & 0xFF);
    data += "\x0e\x03"
            "body";
    data += middle;
    return data;
}

TEST(PvSpaModelerDataCopyTest, BinaryDataEndsAtItsMarkerAndTextIsCopiedWhole)
{
    struct Case
    {
        const char *name;
        std::string source;
        std::size_t copied; // 0: all
        int version;
        bool binary;
    };

    // The byte before each word is its length: 3 for "End", 2 for "of", 4 for "ACIS" and "data".
    // The literals are split so that a letter such as E, A or d is not read as part of the hex
    // escape before it.
    const std::string acis = "\x0e\x03"
                             "End\x0e\x02"
                             "of\x0e\x04"
                             "ACIS\x0d\x04"
                             "data";
    const std::string asmMarker = "\x0e\x03"
                                  "End\x0e\x02"
                                  "of\x0e\x03"
                                  "ASM\x0d\x04"
                                  "data";
    const std::string dashed = "\x03"
                               "End-of-ACIS-data";
    // The copy takes in the end marker and drops what follows it, such as "tail". With version
    // 21800 the ACIS marker does not end the data: the copy has to go on to the ASM marker behind
    // it. Text has no such cut, so its tail is copied too. Nine characters are too few to tell a
    // version, which leaves 0 and an empty copy.
    const Case cases[] = {
            {"ACIS marker", dataSab(700, "") + acis + "tail", dataSab(700, "").size() + acis.size(),
             700, true},
            {"ASM marker of a newer version", dataSab(21800, "") + acis + asmMarker + "xx",
             dataSab(21800, "").size() + acis.size() + asmMarker.size(), 21800, true},
            {"dashed marker", dataSab(400, "") + dashed + "x",
             dataSab(400, "").size() + dashed.size(), 400, true},
            {"text", "21800 0 1 0 \nbody\nEnd-of-ASM-data\ntail", 0, 21800, false},
            {"too short", "700 0 1 0", 9, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFlatMemBuf source;
        source.writeBytes(c.source.data(), static_cast<std::uint32_t>(c.source.size()));
        source.rewind();
        PvFlatMemBuf copy;
        // Both results start at values that differ from the expected ones, so a function that left
        // either of them unset would fail.
        int version = -1;
        bool binary = !c.binary;
        pvSpaCopyModelerData(&source, &copy, version, binary);
        // A 0 in copied already means the whole source, so the case that copies nothing is picked
        // out by its name.
        const std::size_t expected = c.name == std::string("too short") ? 0
                                     : c.copied                         ? c.copied
                                                                        : c.source.size();
        EXPECT_EQ(copy.length(), expected);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(binary, c.binary);
    }
}

} // namespace
