// Whole DXF files through the input controller: the header values, the section framing, class
// records for unknown types, entities attached to their owners, handles already in use, and the
// binary form of the same file.
#include "KtDbDxfInController.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbDictionary.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbMInsertBlock.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbSequenceEnd.h"
#include "KtDbTransactionManager.h"
#include "KtDbUndeadEntity.h"
#include "PvBlockTestSupport.h"
#include "PvDbMemoryUndoController.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kInCtlPi = 3.141592653589793;

// Gives a handle in the form the files use, so that ids can be compared with the handles written
// in the test texts. The buffer holds the 16 hex digits of a 64-bit value and the terminator. The
// digits are ASCII, so the narrowing cast loses nothing.
std::string inCtlHex(KtDbObjectId id)
{
    wchar_t buffer[17];
    id.handle().getIntoAsciiBuffer(buffer);
    std::string text;
    for (const wchar_t *p = buffer; *p; ++p)
        text += static_cast<char>(*p);
    return text;
}

void inCtlReplaceAll(std::string &text, const std::string &from, const std::string &to)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty: it would be found at every
    // position and the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
        text.replace(at, from.size(), to), at += to.size();
}

// The binary form of a text DXF: two-byte codes, values by the kind of their code.
std::string inCtlToBinary(const std::string &text)
{
    // The length is given because the signature ends with a zero byte, at which a plain C string
    // would stop: 18 characters, CR, LF, 0x1A and 0x00 make 22.
    std::string out("AutoCAD Binary DXF\r\n\x1a\0", 22);
    std::istringstream in(text);
    std::string codeLine, value;
    // Values are copied in the byte order of the machine. Binary DXF is little-endian, so the
    // result is a valid file only on a little-endian host.
    auto put = [&out](const void *bytes, std::size_t n) {
        out.append(static_cast<const char *>(bytes), n);
    };
    // Code and value are taken in pairs, and a last code without a value line is dropped.
    // std::stoi passes over leading blanks, so codes padded in the usual DXF way are accepted, but
    // a line without a number would throw.
    while (std::getline(in, codeLine) && std::getline(in, value)) {
        const int code = std::stoi(codeLine);
        const std::uint16_t c16 = static_cast<std::uint16_t>(code);
        put(&c16, 2);
        // The ranges do not overlap, so the order of the branches below does not matter. The lines
        // "10" and "1" become 0A 00 and the eight bytes of the double 1.0. A code in none of the
        // ranges, such as the handle group 5, goes out as text with a closing zero.
        const bool real = (code >= 10 && code <= 59) || (code >= 110 && code <= 149)
                          || (code >= 210 && code <= 239);
        const bool int16 = (code >= 60 && code <= 79) || (code >= 170 && code <= 179)
                           || (code >= 270 && code <= 289) || (code >= 370 && code <= 389);
        const bool int32 = code >= 90 && code <= 99;
        const bool boolean = code >= 290 && code <= 299;
        if (real) {
            const double d = std::stod(value);
            put(&d, 8);
        } else if (int16) {
            const std::int16_t v = static_cast<std::int16_t>(std::stoi(value));
            put(&v, 2);
        } else if (int32) {
            const std::int32_t v = std::stoi(value);
            put(&v, 4);
        } else if (boolean) {
            const std::uint8_t v = static_cast<std::uint8_t>(std::stoi(value));
            put(&v, 1);
        } else {
            out += value;
            out += '\0';
        }
    }
    return out;
}

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string and no error, so the caller has to check for that.
std::string inCtlFixture(const std::string &name)
{
    std::ifstream in(pvTestDataPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Tests append their sections to this closed HEADER and add the EOF record themselves. The seed
// FFF lies above the handles the test texts give to their records, which leaves room for handles
// the database hands out.
const char kInCtlHeader[] = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n9\n$HANDSEED\n5\n"
                            "FFF\n0\nENDSEC\n";

// Gives each test a small database with the two spaces, one block and layer 0. read() writes a
// text to the temporary directory and runs a controller over it, and openAt() then looks at the
// result by handle. A test that reads the same handles several times calls TearDown() and SetUp()
// between the reads to start from a new database.
class KtDbDxfInControllerTest : public PvBlockDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class comes first: the records and tables below are added to the database it
        // provides.
        PvBlockDatabaseTest::SetUp();
        addTextStyleTable();
        m_model = addClosedRecord(L"*Model_Space");
        m_paper = addClosedRecord(L"*Paper_Space");
        m_block = addClosedRecord(L"BLK");
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db.get())->headerVar();
        auto *layers = new KtDbLayerTable;
        KtDbObjectId layersId;
        ASSERT_EQ(db->addKtDbObject(layersId, layers), Tavo::eOk);
        header._setlayerTable(layersId);
        auto *layer0 = new KtDbLayerTableRecord;
        // The test entities name this layer in their group 8, so it has to be there before a file
        // is read.
        ASSERT_EQ(layer0->setName(L"0"), Tavo::eOk);
        ASSERT_EQ(layers->add(m_layer0, layer0), Tavo::eOk);
        (void)layer0->close();
        (void)layers->close();
        // Read back through the header: these ids tell the database which of the records made
        // above are its model and paper space.
        header._setmodelSpace(m_model);
        header._setpaperSpace(m_paper);
    }

    // The file text with {MS} standing for the model-space record's handle.
    std::string expand(std::string text) const
    {
        // The handle is known only once SetUp() has made the record, so texts carry a mark and are
        // expanded after the last SetUp().
        inCtlReplaceAll(text, "{MS}", inCtlHex(m_model));
        return text;
    }

    Tavo::ErrorStatus read(const std::string &bytes, const char *name = "in.dxf")
    {
        EXPECT_TRUE(m_temp.writeFile(name, bytes));
        // The controller is kept in the fixture so that a test can ask for its header names,
        // problems and stream after the read. The next read replaces it, and pointers taken from
        // the old one end there.
        m_controller = std::make_unique<KtDbDxfInController>(m_temp.wpath(name).c_str(), db.get());
        return m_controller->dxfInStream(false, nullptr, nullptr, false);
    }

    // Returns null both for a handle the database does not know and for an object that cannot be
    // opened, which includes an erased one, since the last argument of the open call is false. An
    // object that is returned stays open, and the caller has to close it.
    KtDbObject *openAt(const char *handle, KtDb::OpenMode mode = KtDb::kForRead)
    {
        KtDbObjectId id;
        const std::wstring wide = pvWiden(handle);
        if (KtDbSystemInternals::getImpDatabase(db.get())->getKtDbObjectId(id, false,
                                                                           KtDbHandle(wide.c_str()))
            != Tavo::eOk)
            return nullptr;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, mode, false) != Tavo::eOk)
            return nullptr;
        return object;
    }

    // Looks the header up through the current database on each call. A reference kept across
    // TearDown() and SetUp() would belong to the database that is gone.
    KtDbHeaderVar &header() { return KtDbSystemInternals::getImpDatabase(db.get())->headerVar(); }

    KtDbObjectId m_model, m_paper, m_block, m_layer0;
    // Lives as long as the fixture object, not just from one SetUp() to the next TearDown(). It is
    // declared before the controller, so the controller is destroyed first and its input file is
    // still there at that time.
    PvTempDir m_temp{"dxfincontroller"};
    std::unique_ptr<KtDbDxfInController> m_controller;
};

TEST_F(KtDbDxfInControllerTest, HeaderValuesAreStoredByTheirTableCode)
{
    const std::string file = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n9\n$HANDSEED\n5\n"
                             "FFF\n9\n$INSBASE\n10\n1.0\n20\n2.0\n30\n3.0\n9\n$EXTMIN\n10\n-5.0\n"
                             "20\n-6.0\n9\n$FOOBAR\n10\n1.0\n20\n2.0\n9\n$OSMODE\n70\n999\n9\n"
                             "$LTSCALE\n40\n0.0\n9\n$ANGBASE\n50\n450.0\n9\n$CLAYER\n8\nWalls\n9\n"
                             "$CMLSTYLE\n2\nfancy\n9\n$TDCREATE\n40\n2451545.25\n9\n$PROJECTNAME\n"
                             "1\nmine\n0\nENDSEC\n0\nEOF\n";
    // Taken before the read, because 999 in the file is expected to be refused: the variable has
    // to keep whatever value it had.
    const short osmodeBefore = header().osmode();
    ASSERT_EQ(read(file), Tavo::eOk);
    EXPECT_EQ(header().insbase(), KtGePoint3d(1.0, 2.0, 3.0));
    // The file gives EXTMIN no group 30, so Z becomes 0. That this value arrives also shows that
    // reading goes on from one variable to the next when a coordinate is left out.
    EXPECT_EQ(header().extmin(), KtGePoint3d(-5.0, -6.0, 0.0));
    EXPECT_EQ(header().osmode(), osmodeBefore);
    // A scale of 0.0 is not taken over, and the read still succeeds. The unknown variable $FOOBAR
    // with its two groups is passed over in the same way.
    EXPECT_EQ(header().ltscale(), 1.0);
    // The file holds degrees and the header radians, reduced to one turn: 450 - 360 = 90 degrees,
    // which is pi / 2.
    EXPECT_NEAR(header().angbase(), kInCtlPi / 2, 1e-12);
    EXPECT_EQ(header().tdlCreate().julianDay(), 2451545);
    // The fraction is expected together with the day number, so 2451545.25 comes back whole, not
    // as 0.25.
    EXPECT_NEAR(header().tdlCreate().julianFraction(), 2451545.25, 1e-6);
    // Names wait for the tables; from R2007 on the current layer keeps its case.
    EXPECT_EQ(KtString(m_controller->headerName(KtDbDxfInController::kClayer)).compare(L"Walls"),
              0);
    // Unlike the layer name, this one is turned to upper case: "fancy" is kept as "FANCY".
    EXPECT_EQ(KtString(m_controller->headerName(KtDbDxfInController::kCmlstyle)).compare(L"FANCY"),
              0);
    // The file does not set a text style, so this is the name the controller starts with.
    EXPECT_EQ(KtString(m_controller->headerName(KtDbDxfInController::kTextStyle))
                      .compare(L"Standard"),
              0);
    EXPECT_EQ(m_controller->version(), KtDb::kDwgAC1027);
}

TEST_F(KtDbDxfInControllerTest, HeaderErrors)
{
    struct Case
    {
        const char *variables;
        Tavo::ErrorStatus expected;
    };

    // Two kinds of error are told apart. A known variable with a wrong or incomplete value gives
    // eInvalidDxfCode: LTSCALE with a 70 in place of its 40, or INSBASE that goes from 10 to 30
    // without a 20. Something that is no variable at all gives eNotDxfHeaderGroupCode: a group
    // other than 9, or a name without its dollar sign.
    const Case cases[] = {
            // A point without its Z only for INSBASE, EXTMIN and EXTMAX.
            {"9\n$UCSORG\n10\n1.0\n20\n2.0\n", Tavo::eInvalidDxfCode},
            {"9\n$LTSCALE\n70\n1\n", Tavo::eInvalidDxfCode},
            {"9\n$INSBASE\n10\n1.0\n30\n2.0\n", Tavo::eInvalidDxfCode},
            {"1\n$LTSCALE\n", Tavo::eNotDxfHeaderGroupCode},
            {"9\nLTSCALE\n40\n1.0\n", Tavo::eNotDxfHeaderGroupCode},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.variables);
        const std::string file = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n")
                                 + c.variables + "0\nENDSEC\n0\nEOF\n";
        EXPECT_EQ(read(file), c.expected);
    }
}

TEST_F(KtDbDxfInControllerTest, SectionFraming)
{
    const std::string line = "0\nLINE\n5\n1A0\n330\n{MS}\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n"
                             "10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";

    struct Case
    {
        std::string body;
        Tavo::ErrorStatus expected;
        // Independent of the status: a file that ends without EOF is reported as bad, yet the LINE
        // read before that point stays in the database.
        bool lineRead;
    };

    // In the first row the section's name comes under code 1 where a 2 has to be. The fourth ends
    // inside an unknown section, so passing over a section also has to notice the end of the file.
    const Case cases[] = {
            {"0\nSECTION\n1\nENTITIES\n", Tavo::eMissingDxfSection, false},
            // An unknown section is passed over and the sections after it are read.
            {"0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n3\n310\nABCDEF\n0\nENDSEC\n0\nSECTION\n2\n"
             "ENTITIES\n"
                     + line + "0\nENDSEC\n0\nEOF\n",
             Tavo::eOk, true},
            {"0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC\n", Tavo::eBadDxfFile, true},
            {"0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n3\n", Tavo::eBadDxfFile, false},
            // Groups between sections are skipped.
            {"999\nnote\n0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC\n0\nEOF\n", Tavo::eOk,
             true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        const std::string name = "framing" + std::to_string(n++) + ".dxf";
        // Each case on a fresh database: the LINE's handle is the same in all of them.
        TearDown();
        SetUp();
        // Expanded after SetUp(), since the model-space record was made anew and its handle is
        // asked from the new database.
        EXPECT_EQ(read(expand(kInCtlHeader + c.body), name.c_str()), c.expected);
        KtDbObject *object = openAt("1A0");
        EXPECT_EQ(object != nullptr, c.lineRead);
        if (object) {
            EXPECT_NE(KtDbLine::cast(object), nullptr);
            // The owner comes from the line's group 330, which names the model-space record.
            EXPECT_EQ(object->ownerId(), m_model);
            (void)object->close();
        }
    }
}

TEST_F(KtDbDxfInControllerTest, RefusedFilesAndArguments)
{
    EXPECT_EQ(read("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nEOF\n"),
              Tavo::eUnsupportedFileFormat);
    // Without a HEADER first the file is taken as R12.
    EXPECT_EQ(read("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"), Tavo::eUnsupportedFileFormat);
    // Constructing a controller with an empty name or a null database is allowed. Both are found
    // out only when the reading starts.
    KtDbDxfInController noName(L"", db.get());
    EXPECT_EQ(noName.dxfInStream(false, nullptr, nullptr, false), Tavo::eNoInputFiler);
    ASSERT_TRUE(m_temp.writeFile("ok.dxf", std::string(kInCtlHeader) + "0\nEOF\n"));
    KtDbDxfInController noDb(m_temp.wpath("ok.dxf").c_str(), nullptr);
    EXPECT_EQ(noDb.dxfInStream(false, nullptr, nullptr, false), Tavo::eNoDatabase);
    KtDbDxfInController withLog(m_temp.wpath("ok.dxf").c_str(), db.get());
    // Naming a log file makes the call fail, although the same input is read without error when no
    // log is asked for.
    EXPECT_EQ(withLog.dxfInStream(false, L"log.txt", nullptr, false), Tavo::eFileAccessErr);
    KtDbDxfInController twice(m_temp.wpath("ok.dxf").c_str(), db.get());
    EXPECT_EQ(twice.dxfInStream(false, nullptr, nullptr, false), Tavo::eOk);
    // A controller reads once. After a successful run a second call is refused and does not read
    // the file again, so each read needs a new controller.
    EXPECT_EQ(twice.dxfInStream(false, nullptr, nullptr, false), Tavo::eNotInitializedYet);
}

// Entities met before any header go into the entities database, which replaces the one being
// read and has its transaction started for them.
TEST_F(KtDbDxfInControllerTest, EntitiesDatabaseTakesOverInsideATransaction)
{
    ASSERT_TRUE(m_temp.writeFile("entities.dxf", std::string(kInCtlHeader) + "0\nEOF\n"));
    // Owned by the test, also after the hand-over: the reader ends without deleting it, and the
    // test does so at the end.
    auto *entities = new KtDbDatabase(true, true);
    PvDbMemoryUndoController controller(entities);
    // Set before the transaction manager is used, so that the transaction started by the reader
    // has an undo controller. It is declared outside the inner block and so outlives both the
    // reader and the database.
    KtDbSystemInternals::getImpDatabase(entities)->setUndoController(&controller);
    KtDbTransactionManager *manager = entities->transactionManager();
    ASSERT_NE(manager, nullptr);

    {
        // The controller deletes the database it was given when it hands over.
        KtDbDxfInController reader(m_temp.wpath("entities.dxf").c_str(),
                                   new KtDbDatabase(true, true));
        // The steps are called one at a time here, so init() has to open the file, which
        // dxfInStream() takes care of in the other tests.
        ASSERT_EQ(reader.init(), Tavo::eOk);
        bool replaced = false;
        (void)reader.doEntitiesSectionDxfin(entities, true, replaced);
        EXPECT_TRUE(replaced);
        // The transaction is left open by the call. It belongs to the manager of the entities
        // database, not to that of the database the reader was created with.
        EXPECT_EQ(manager->numActiveTransactions(), 1);
    }
    // All transactions are ended before the database that owns the manager is deleted.
    while (manager->numActiveTransactions() > 0)
        (void)manager->endTransaction();
    delete entities;
}

TEST_F(KtDbDxfInControllerTest, ClassRecordsMakePlaceholdersOfUnknownTypes)
{
    // FOOENT has a class record and BARENT has none. The LINE comes last on purpose: it is found
    // only if the groups of both unknown records were read to their end.
    const std::string file = expand(
            std::string(kInCtlHeader)
            + "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nFOOENT\n2\nPvFooEntity\n3\nfoo app\n90\n"
              "0\n91\n1\n280\n0\n281\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nFOOENT\n5\n"
              "1B0\n330\n{MS}\n100\nAcDbEntity\n8\n0\n100\nPvFooEntity\n10\n1\n20\n2\n30\n"
              "0\n0\nBARENT\n5\n1B1\n330\n{MS}\n100\nAcDbEntity\n8\n0\n0\nLINE\n5\n1B2\n330\n"
              "{MS}\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n"
              "1\n31\n0\n0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(read(file), Tavo::eOk);
    KtDbObject *placeholder = openAt("1B0");
    ASSERT_NE(placeholder, nullptr);
    // The cast succeeds only for a placeholder, so it also shows that the type was not mapped to
    // some existing entity class.
    EXPECT_NE(KtDbUndeadEntity::cast(placeholder), nullptr);
    (void)placeholder->close();
    // A type without a class record gets a record made for its name and stays a placeholder.
    KtDbObject *unrecorded = openAt("1B1");
    ASSERT_NE(unrecorded, nullptr);
    EXPECT_NE(KtDbUndeadEntity::cast(unrecorded), nullptr);
    (void)unrecorded->close();
    KtDbObject *line = openAt("1B2");
    ASSERT_NE(line, nullptr);
    (void)line->close();
}

TEST_F(KtDbDxfInControllerTest, RunsOfOneTypeAndTheirChangesGiveEachEntityItsClass)
{
    // Runs of one type broken by a file class, a name that only begins as the run's does, and
    // a type the run has not met; long runs, whose names the look-ahead keeps, in a text and a
    // binary file.
    struct Record
    {
        const char *type;
        const char *handle;
    };

    // The neighbours matter, not the single rows. LINEX directly after LINE shows whether the
    // names are compared in full, and the changes between LINE and CIRCLE show whether the class
    // of the previous record is used too long. LINEX has no class record and has to become a
    // placeholder.
    const Record records[] = {
            {"LINE", "1C0"},   {"LINE", "1C1"},   {"FOOENT", "1C2"}, {"FOOENT", "1C3"},
            {"LINE", "1C4"},   {"LINEX", "1C5"},  {"LINE", "1C6"},   {"CIRCLE", "1C7"},
            {"CIRCLE", "1C8"}, {"LINE", "1C9"},   {"LINE", "1CA"},   {"LINE", "1CB"},
            {"LINE", "1CC"},   {"CIRCLE", "1CD"}, {"CIRCLE", "1CE"}, {"CIRCLE", "1CF"},
            {"LINE", "1D0"},   {"LINE", "1D1"},   {"FOOENT", "1D2"}, {"LINE", "1D3"},
            {"LINE", "1D4"},   {"LINE", "1D5"},   {"CIRCLE", "1D6"}, {"LINE", "1D7"},
            {"LINE", "1D8"}};
    std::string entities;
    // Each record gets the same groups whatever its type, without a subclass of its own. Only the
    // class and the owner are checked, so the geometry does not matter.
    for (const Record &r : records)
        entities += std::string("0\n") + r.type + "\n5\n" + r.handle
                    + "\n330\n{MS}\n100\nAcDbEntity\n8\n0\n10\n1\n20\n2\n30\n0\n40\n1\n";
    const std::string file =
            expand(std::string(kInCtlHeader)
                   + "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nFOOENT\n2\nPvFooEntity\n3\nfoo app\n90\n"
                     "0\n91\n1\n280\n0\n281\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                   + entities + "0\nENDSEC\n0\nEOF\n");
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        if (binary) {
            // The second pass reads the same handles, which would be in use in the old database.
            // The text was expanded before the loop, so it still names the model space by the
            // handle from the first database.
            TearDown();
            SetUp();
        }
        ASSERT_EQ(read(binary ? inCtlToBinary(file) : file, binary ? "binary.dxf" : "text.dxf"),
                  Tavo::eOk);
        for (const Record &r : records) {
            SCOPED_TRACE(r.handle);
            KtDbObject *object = openAt(r.handle);
            ASSERT_NE(object, nullptr);
            const std::string type = r.type;
            // isA() is compared for the exact class. A cast would also accept a class derived from
            // the expected one.
            if (type == "LINE")
                EXPECT_EQ(object->isA(), KtDbLine::desc());
            else if (type == "CIRCLE")
                EXPECT_EQ(object->isA(), KtDbCircle::desc());
            else
                EXPECT_NE(KtDbUndeadEntity::cast(object), nullptr);
            EXPECT_EQ(object->ownerId(), m_model);
            (void)object->close();
        }
    }
}

TEST_F(KtDbDxfInControllerTest, PlaceholdersSaveUnderTheirOwnTypeAndOnlyFileClassesAreListed)
{
    const std::string file =
            expand(std::string(kInCtlHeader)
                   + "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nFOOENT\n2\nPvFooEntity\n3\nfoo app\n90\n"
                     "0\n91\n1\n280\n0\n281\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nFOOENT\n5\n"
                     "1B0\n330\n{MS}\n100\nAcDbEntity\n8\n0\n100\nPvFooEntity\n10\n1\n20\n2\n30\n"
                     "0\n0\nBARENT\n5\n1B1\n330\n{MS}\n100\nAcDbEntity\n8\n0\n100\nPvBarEntity\n"
                     "40\n2.5\n0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(read(file), Tavo::eOk);
    ASSERT_EQ(db->dxfOut(m_temp.wpath("out.dxf").c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    // The written groups, one code or value a line without padding.
    std::string out;
    std::istringstream lines(m_temp.readFile("out.dxf"));
    // Codes are padded with blanks on the left and lines may end in CR. With both removed, the
    // checks can search for plain texts such as "0\nFOOENT\n5\n1B0\n", in which code and value
    // follow each other directly.
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        // For a line without content find_first_not_of returns npos. The minimum turns that into
        // the length of the line, so substr gives an empty text where npos would make it throw.
        out += line.substr(std::min(line.find_first_not_of(' '), line.size())) + "\n";
    }
    const std::size_t classes = out.find("2\nCLASSES\n");
    ASSERT_NE(classes, std::string::npos);
    // Cut from the section's name to the next ENDSEC. BARENT does appear further on, among the
    // entities, so a search in the whole text could not tell whether it is listed as a class.
    const std::string classSection =
            out.substr(classes, out.find("0\nENDSEC\n", classes) - classes);
    EXPECT_NE(classSection.find("1\nFOOENT\n"), std::string::npos) << classSection;
    // The record made for a type the file did not list stays out of CLASSES.
    EXPECT_EQ(classSection.find("BARENT"), std::string::npos) << classSection;
    // Both records come back under their own type, with their groups.
    EXPECT_NE(out.find("0\nFOOENT\n5\n1B0\n"), std::string::npos);
    EXPECT_NE(out.find("0\nBARENT\n5\n1B1\n"), std::string::npos);
    EXPECT_NE(out.find("100\nPvBarEntity\n40\n2.5\n"), std::string::npos);
    // The placeholders have to be written as the records they were read from, not in the general
    // proxy form.
    EXPECT_EQ(out.find("ACAD_PROXY_ENTITY"), std::string::npos);
}

// Counts from the iterator's current position to its end and then deletes it, so a call can be
// given a new iterator directly and must not use it again. Null counts as 0.
int inCtlCount(KtDbObjectIterator *it)
{
    int n = 0;
    for (; it && !it->done(); it->step())
        ++n;
    delete it;
    return n;
}

TEST_F(KtDbDxfInControllerTest, PolylineVerticesAndSequenceEndJoinTheirOwner)
{
    // The sub-entities follow their polyline; their owner groups name it, or nothing (the R12
    // form), or the space or block it lies in, or another entity. A width a vertex leaves out is
    // the polyline's default width, as the writer leaves out the widths equal to it.
    const auto polyline = [](const char *owner, const char *subOwner) {
        // The two owners are independent. Without a subOwner the vertices and the SEQEND have no
        // group 330; without an owner the polyline has none either, and all subclass markers are
        // left out as well.
        const std::string sub = subOwner ? std::string("330\n") + subOwner + "\n" : "";
        const std::string head = owner ? std::string("330\n") + owner + "\n100\nAcDbEntity\n" : "";
        const std::string vertexMarks = owner ? "100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\n"
                                                "AcDb2dVertex\n"
                                              : "8\n0\n";
        // 40 and 41 of the polyline are the default widths 2 and 3. Vertex 201 gives no width, and
        // vertex 202 only its start width, 0.5, so both the inherited and the given values can be
        // seen.
        return "0\nPOLYLINE\n5\n200\n" + head + "8\n0\n" + (owner ? "100\nAcDb2dPolyline\n" : "")
               + "66\n1\n10\n0\n20\n0\n30\n0\n40\n2\n41\n3\n" + "0\nVERTEX\n5\n201\n" + sub
               + vertexMarks + "10\n1\n20\n1\n30\n0\n" + "0\nVERTEX\n5\n202\n" + sub + vertexMarks
               + "10\n2\n20\n0\n30\n0\n40\n0.5\n" + "0\nSEQEND\n5\n203\n" + sub
               + (owner ? "100\nAcDbEntity\n" : "") + "8\n0\n";
    };
    // A real entity with the handle 1FF. When the vertices name it as owner, the owner is found
    // but cannot hold vertices, so they have to go to the polyline they follow.
    const std::string line = "0\nLINE\n5\n1FF\n330\n{MS}\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n"
                             "10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    const std::string blocks =
            "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n1F0\n330\n{BLK}\n100\nAcDbEntity\n8\n0\n100\n"
            "AcDbBlockBegin\n2\nBLK\n70\n0\n10\n0\n20\n0\n30\n0\n3\nBLK\n1\n\n"
            + polyline("{BLK}", "{BLK}")
            + "0\nENDBLK\n5\n1F1\n330\n{BLK}\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n"
              "0\nENDSEC\n";
    const auto entities = [](const std::string &records) {
        return "0\nSECTION\n2\nENTITIES\n" + records + "0\nENDSEC\n";
    };

    // Without its subclass markers the polyline's groups and the vertices' widths are not read.
    const struct
    {
        const char *name;
        std::string sections;
        // False only for the form without markers. There the vertices and the sequence end are
        // still expected to join the polyline, but their widths are not compared.
        bool widthsRead;
    } cases[] = {
            {"owner groups", entities(polyline("{MS}", "200")), true},
            {"R12 form", entities(polyline(nullptr, nullptr)), false},
            {"owners name the space", entities(polyline("{MS}", "{MS}")), true},
            {"owners name another entity", entities(line + polyline("{MS}", "1FF")), true},
            {"owners name the block", blocks, true},
    };

    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // expand() knows only the mark for model space. The one for the block is filled in
        // separately, also from the ids of the database just made.
        std::string file = expand(kInCtlHeader + c.sections + "0\nEOF\n");
        inCtlReplaceAll(file, "{BLK}", inCtlHex(m_block));
        const std::string name = "poly" + std::to_string(n++) + ".dxf";
        ASSERT_EQ(read(file, name.c_str()), Tavo::eOk);
        KtDbObject *object = openAt("200");
        ASSERT_NE(object, nullptr);
        auto *poly = KtDb2dPolyline::cast(object);
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(inCtlCount(poly->vertexIterator()), 2);

        // Vertex 201 takes both defaults of its polyline. Vertex 202 keeps its own 0.5 at the
        // start and takes 3.0 for the end, so the two widths are filled in separately.
        const struct
        {
            const char *handle;
            double start;
            double end;
        } widths[] = {{"201", 2.0, 3.0}, {"202", 0.5, 3.0}};

        for (const auto &w : widths) {
            if (!c.widthsRead)
                continue;
            KtDbObject *vertex = openAt(w.handle);
            ASSERT_NE(KtDb2dVertex::cast(vertex), nullptr) << w.handle;
            EXPECT_EQ(KtDb2dVertex::cast(vertex)->startWidth(), w.start) << w.handle;
            EXPECT_EQ(KtDb2dVertex::cast(vertex)->endWidth(), w.end) << w.handle;
            (void)vertex->close();
        }
        KtDbSequenceEnd *seqEnd = nullptr;
        // The sequence end has to be the one from the file, with its handle 203, and not one made
        // for the polyline when it was added.
        EXPECT_EQ(poly->openSequenceEnd(seqEnd, KtDb::kForRead), Tavo::eOk);
        if (seqEnd) {
            EXPECT_EQ(inCtlHex(seqEnd->objectId()), "203");
            (void)seqEnd->close();
        }
        (void)object->close();
    }
}

TEST_F(KtDbDxfInControllerTest, PolygonMeshTakesItsVerticesAndTheFileSequenceEnd)
{
    // A polygon mesh with its vertices; then a LINE without handle.
    const std::string entities =
            "0\nPOLYLINE\n5\n210\n330\n{MS}\n100\nAcDbEntity\n8\n0\n100\nAcDbPolygonMesh\n66\n"
            "1\n70\n16\n0\nVERTEX\n5\n211\n330\n210\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n"
            "100\nAcDbPolygonMeshVertex\n10\n1\n20\n1\n30\n1\n70\n64\n0\nVERTEX\n5\n212\n330\n"
            "210\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDbPolygonMeshVertex\n10\n2\n20\n"
            "2\n30\n2\n70\n64\n0\nSEQEND\n5\n213\n330\n210\n100\nAcDbEntity\n8\n0\n0\nLINE\n"
            "330\n{MS}\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n"
            "1\n31\n0\n";
    // The vertices name the mesh in their group 330, and the LINE that follows the SEQEND names
    // model space. It shows that the collecting of vertices ends there.
    ASSERT_EQ(read(expand(kInCtlHeader + ("0\nSECTION\n2\nENTITIES\n" + entities)
                          + "0\nENDSEC\n0\nEOF\n")),
              Tavo::eOk);
    KtDbObject *object = openAt("210");
    ASSERT_NE(object, nullptr);
    auto *mesh = KtDbPolygonMesh::cast(object);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(inCtlCount(mesh->vertexIterator()), 2);
    KtDbSequenceEnd *seqEnd = nullptr;
    EXPECT_EQ(mesh->openSequenceEnd(seqEnd, KtDb::kForRead), Tavo::eOk);
    if (seqEnd) {
        EXPECT_EQ(inCtlHex(seqEnd->objectId()), "213");
        (void)seqEnd->close();
    }
    (void)object->close();
    for (const char *handle : {"211", "212"}) {
        SCOPED_TRACE(handle);
        KtDbObject *vertex = openAt(handle);
        ASSERT_NE(vertex, nullptr);
        EXPECT_NE(KtDbPolygonMeshVertex::cast(vertex), nullptr);
        // The vertices have to belong to the mesh from both sides: the mesh counts two of them
        // above, and each one names the mesh as its owner here.
        EXPECT_EQ(inCtlHex(vertex->ownerId()), "210");
        (void)vertex->close();
    }
    // Model space holds the mesh and the line, not the vertices.
    KtDbObject *model = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(model, m_model, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecordIterator *it = nullptr;
    // The record is walked directly, because a vertex added to model space by mistake would not
    // show in the mesh's own count.
    ASSERT_EQ(KtDbBlockTableRecord::cast(model)->newIterator(it), Tavo::eOk);
    std::vector<std::string> handles;
    int lines = 0;
    for (; !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(it->getEntity(entity, KtDb::kForRead), Tavo::eOk);
        // The handles are collected and not only counted, so that the mesh can be recognised by
        // the handle the file gave it.
        handles.push_back(inCtlHex(entity->objectId()));
        lines += KtDbLine::cast(entity) ? 1 : 0;
        (void)entity->close();
    }
    // newIterator() leaves the iterator to its caller, so it is deleted here, while the record it
    // walks is still open.
    delete it;
    (void)model->close();
    // Stops the test before handles[0] is read from an empty list. The second handle is not
    // compared: the LINE has none in the file and gets it from the database, so it is known only
    // by its class.
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0], "210");
    EXPECT_EQ(lines, 1);
}

TEST_F(KtDbDxfInControllerTest, ThreeDPolylineTakesItsVerticesAndTheFileSequenceEnd)
{
    const std::string entities =
            "0\nPOLYLINE\n5\n210\n330\n{MS}\n100\nAcDbEntity\n8\n0\n100\nAcDb3dPolyline\n66\n"
            "1\n70\n9\n0\nVERTEX\n5\n211\n330\n210\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n"
            "100\nAcDb3dPolylineVertex\n10\n1\n20\n1\n30\n1\n70\n32\n0\nVERTEX\n5\n212\n330\n"
            "210\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n10\n2\n20\n"
            "2\n30\n5\n70\n32\n0\nSEQEND\n5\n213\n330\n210\n100\nAcDbEntity\n8\n0\n";
    ASSERT_EQ(read(expand(kInCtlHeader + ("0\nSECTION\n2\nENTITIES\n" + entities)
                          + "0\nENDSEC\n0\nEOF\n")),
              Tavo::eOk);
    KtDbObject *object = openAt("210");
    ASSERT_NE(object, nullptr);
    auto *poly = KtDb3dPolyline::cast(object);
    ASSERT_NE(poly, nullptr);
    // The state comes from the polyline's own group 70, which is read although vertex records
    // follow.
    EXPECT_TRUE(poly->isClosed());
    EXPECT_EQ(inCtlCount(poly->vertexIterator()), 2);
    KtGePoint3d end;
    // Parameter 1.0 is the second vertex. Its Z of 5 differs from its X and Y of 2, so a lost or
    // exchanged coordinate would be noticed.
    EXPECT_EQ(poly->getPointAtParam(1.0, end), Tavo::eOk);
    EXPECT_TRUE(end.isEqualTo(KtGePoint3d(2, 2, 5)));
    KtDbSequenceEnd *seqEnd = nullptr;
    EXPECT_EQ(poly->openSequenceEnd(seqEnd, KtDb::kForRead), Tavo::eOk);
    if (seqEnd) {
        EXPECT_EQ(inCtlHex(seqEnd->objectId()), "213");
        (void)seqEnd->close();
    }
    (void)object->close();
}

TEST_F(KtDbDxfInControllerTest, AttributesAndSequenceEndJoinTheirBlockReference)
{
    // The attribute carries its text groups only: its own subclass is filed by its class.
    const std::string file = expand(
            std::string(kInCtlHeader)
            + "0\nSECTION\n2\nENTITIES\n0\nINSERT\n5\n300\n330\n{MS}\n100\nAcDbEntity\n8\n0\n"
              "100\nAcDbBlockReference\n66\n1\n2\nBLK\n10\n0\n20\n0\n30\n0\n0\nATTRIB\n5\n301\n"
              "330\n300\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n1\n1\n"
              "value\n0\nSEQEND\n5\n302\n330\n300\n100\n"
              "AcDbEntity\n8\n0\n0\nVERTEX\n5\n303\n330\n999\n100\nAcDbEntity\n8\n0\n100\n"
              "AcDbVertex\n100\nAcDb2dVertex\n10\n1\n20\n1\n30\n0\n0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(read(file), Tavo::eOk);
    KtDbObject *object = openAt("300");
    ASSERT_NE(object, nullptr);
    auto *ref = KtDbBlockReference::cast(object);
    ASSERT_NE(ref, nullptr);
    // Only the ATTRIB counts. The SEQEND has the same owner group, 300, but has to become the
    // sequence end of the reference and not a second attribute.
    EXPECT_EQ(inCtlCount(ref->attributeIterator()), 1);
    KtDbSequenceEnd *seqEnd = nullptr;
    // A fatal check, since the pointer is used on the next step without a test for null.
    ASSERT_EQ(ref->openSequenceEnd(seqEnd, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(inCtlHex(seqEnd->objectId()), "302");
    (void)seqEnd->close();
    (void)object->close();
    // A vertex whose owner is unknown is erased.
    KtDbObjectId stray;
    // Asked by handle and not through openAt(), which returns null both for an erased object and
    // for one that was never made. The handle 303 has to be known while its object is erased. Its
    // owner group names 999, which no record of the file has.
    ASSERT_EQ(KtDbSystemInternals::getImpDatabase(db.get())->getKtDbObjectId(stray, false,
                                                                             KtDbHandle(L"303")),
              Tavo::eOk);
    EXPECT_TRUE(stray.isErased());
}

TEST_F(KtDbDxfInControllerTest, HandlesInUseAreReportedAndReadingGoesOn)
{
    const auto line = [](const char *handle) {
        return std::string("0\nLINE\n5\n") + handle
               + "\n330\n{MS}\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n"
                 "21\n1\n31\n0\n";
    };
    const std::string file = expand(
            std::string(kInCtlHeader) + "0\nSECTION\n2\nENTITIES\n" + line("400")
            + line("400")
            // Not an entity: dropped, and the next entity is read.
            + "0\nDICTIONARY\n5\n401\n330\n{MS}\n100\nAcDbDictionary\n" + line("402")
            + "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\n500\n330\n0\n100\n"
              "AcDbDictionary\n3\nACAD_GROUP\n350\n501\n0\nDICTIONARY\n5\n501\n330\n500\n100\n"
              "AcDbDictionary\n0\nDICTIONARY\n5\n501\n330\n500\n100\nAcDbDictionary\n0\n"
              "DICTIONARY\n5\n502\n330\n500\n100\nAcDbDictionary\n0\nENDSEC\n0\nEOF\n");
    // Taken before the read because SetUp() has already added objects. The checks below look only
    // at what the file brings.
    const std::int32_t before = KtDbSystemInternals::getImpDatabase(db.get())->approxNumObjects();
    ASSERT_EQ(read(file), Tavo::eOk);
    // Three lines (one under a new handle), three dictionaries; the repairs at the end of the
    // load add the standard dictionaries the file lacks besides.
    EXPECT_GE(KtDbSystemInternals::getImpDatabase(db.get())->approxNumObjects(), before + 6);
    for (const char *handle : {"400", "402", "500", "501", "502"}) {
        KtDbObject *object = openAt(handle);
        EXPECT_NE(object, nullptr) << handle;
        if (object)
            (void)object->close();
    }
    EXPECT_EQ(openAt("401"), nullptr);
    // The root dictionary lists 501 under the key ACAD_GROUP. The header has to end up with that
    // handle, although a second record tries to use it.
    EXPECT_EQ(header().groupDictionary().handle(), KtDbHandle(L"501"));
    EXPECT_EQ(header().namedObjectsDictionary().handle(), KtDbHandle(L"500"));
    // As many entries as the file has offending records, so a good record must not add one.
    ASSERT_EQ(m_controller->problems().size(), 3u);
}

TEST_F(KtDbDxfInControllerTest, BinaryTwinReadsTheSame)
{
    const std::string text = expand(inCtlFixture("dxfin_entities.dxf"));
    // A fixture file that cannot be opened gives an empty text, so the test stops here with a
    // clear reason.
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(read(text, "text.dxf"), Tavo::eOk);
    // Both values are kept in locals, since TearDown() takes the database away before the binary
    // form is read.
    const std::int32_t textObjects =
            KtDbSystemInternals::getImpDatabase(db.get())->approxNumObjects();
    const double textLtscale = header().ltscale();
    TearDown();
    SetUp();
    // The fixture is expanded a second time so that it carries the model-space handle of the new
    // database. The text from above belongs to the old one.
    ASSERT_EQ(read(inCtlToBinary(expand(inCtlFixture("dxfin_entities.dxf"))), "binary.dxf"),
              Tavo::eOk);
    // Shows that the converted bytes were really recognised as binary, without which the
    // comparison with the text form would say nothing.
    EXPECT_TRUE(m_controller->stream()->isBinary());
    EXPECT_EQ(KtDbSystemInternals::getImpDatabase(db.get())->approxNumObjects(), textObjects);
    EXPECT_EQ(header().ltscale(), textLtscale);
    KtDbObject *object = openAt("200");
    ASSERT_NE(object, nullptr);
    auto *poly = KtDb2dPolyline::cast(object);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(inCtlCount(poly->vertexIterator()), 2);
    (void)object->close();
    object = openAt("210");
    ASSERT_NE(object, nullptr);
    auto *line = KtDbLine::cast(object);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->endPoint(), KtGePoint3d(4.5, 5.5, 0.0));
    (void)object->close();
}

TEST_F(KtDbDxfInControllerTest, DataStorageSectionNeedsItsLeadGroups)
{
    // The section has to begin with group 70 and then 71. With both in place the schema and the
    // record behind them are accepted.
    EXPECT_EQ(read(std::string(kInCtlHeader)
                   + "0\nSECTION\n2\nACDSDATA\n70\n2\n71\n6\n0\nACDSSCHEMA\n90\n0\n1\nAcDb3DSolid_"
                     "ASM_Data\n0\nACDSRECORD\n90\n0\n0\nENDSEC\n0\nEOF\n"),
              Tavo::eOk);
    // The same section without its 70 is refused. The name of the file differs, but the database
    // is the one from the first read, which added no entities.
    EXPECT_EQ(
            read(std::string(kInCtlHeader) + "0\nSECTION\n2\nACDSDATA\n71\n6\n0\nENDSEC\n0\nEOF\n",
                 "ds2.dxf"),
            Tavo::eBadDxfSequence);
}

} // namespace

#include "PvDbDxfInFuzzDriver.h"

// Every seed of the input controller's fuzzer runs through its driver, which keeps it sound.
TEST(PvDbDxfInFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("dxf-in");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        // The driver gets the raw bytes with their length, so a seed may contain zero bytes and
        // need not be a complete file.
        EXPECT_EQ(pvFuzzDxfIn(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // Without seeds the loop above would run no check at all and the test would pass, so an empty
    // list counts as a failure.
    EXPECT_FALSE(seeds.empty());
}

namespace {

// Without subclass markers an INSERT is a block reference, and a SEQEND without owner group ends
// the entity read before it. A reference whose "66 1" is followed by no attribute has no sequence
// end (a DWG file has none for it): the SEQEND goes and the reference has no attributes.
TEST_F(KtDbDxfInControllerTest, BareInsertIsABlockReference)
{
    // The handles of the two rows do not meet, so both files are read into the same database
    // without rebuilding it.
    const struct
    {
        const char *insert;
        const char *attribute;
        const char *seqEnd;
        bool keepsEnd;
    } cases[] = {{"310", "0\nATTRIB\n5\n312\n8\n0\n10\n1\n20\n2\n30\n0\n40\n1\n1\nV\n2\nT\n", "311",
                  true},
                 {"320", "", "321", false}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.insert);
        // Both inserts say "66 1", attributes follow. Only the first keeps its word, with the
        // ATTRIB put in between the INSERT and the SEQEND.
        ASSERT_EQ(read(expand(std::string(kInCtlHeader) + "0\nSECTION\n2\nENTITIES\n0\nINSERT\n5\n"
                              + c.insert + "\n8\n0\n66\n1\n2\nBLK\n10\n1\n20\n2\n30\n0\n"
                              + c.attribute + "0\nSEQEND\n5\n" + c.seqEnd
                              + "\n8\n0\n0\nENDSEC\n0\nEOF\n")),
                  Tavo::eOk);
        KtDbObject *object = openAt(c.insert);
        ASSERT_NE(object, nullptr);
        auto *ref = KtDbBlockReference::cast(object);
        ASSERT_NE(ref, nullptr);
        KtDbSequenceEnd *seqEnd = nullptr;
        if (c.keepsEnd) {
            ASSERT_EQ(ref->openSequenceEnd(seqEnd, KtDb::kForRead), Tavo::eOk);
            EXPECT_EQ(inCtlHex(seqEnd->objectId()), c.seqEnd);
            (void)seqEnd->close();
        } else {
            EXPECT_NE(ref->openSequenceEnd(seqEnd, KtDb::kForRead), Tavo::eOk);
            // The flag set by "66 1" has to be taken back. It is read from the implementation
            // object because the end that cannot be opened does not show it.
            EXPECT_FALSE(
                    static_cast<KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(ref))
                            ->hasAttributes());
            // openAt() gives null for an erased object too, so this holds whether the SEQEND was
            // erased or never added.
            EXPECT_EQ(openAt(c.seqEnd), nullptr);
        }
        (void)object->close();
    }
}

// An entity keeps the linetype scale its file gives it, 1 when the file gives none, whatever the
// drawing's current scale: whether the append is heard or not.
TEST_F(KtDbDxfInControllerTest, EntitiesKeepTheLinetypeScaleOfTheirFile)
{
    // Overrides nothing. Being registered is enough to make the database announce each append, and
    // that announcement is the path to be tested.
    struct Listener : KtDbDatabaseReactor
    {
    } listener;

    for (const bool heard : {false, true}) {
        SCOPED_TRACE(heard ? "a reactor listens" : "nobody listens");
        if (heard)
            db->addReactor(&listener);
        // The drawing's scale is 2.0, while the lines are expected to have 0.5 and 1.0. If the
        // current scale slipped into an entity during the append, it would be seen as 2.0.
        const std::string file = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n9\n$HANDSEED\n5\n"
                                 "FFF\n9\n$CELTSCALE\n40\n2.0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                 "0\nLINE\n5\n330\n100\nAcDbEntity\n8\n0\n48\n0."
                                 "5\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n"
                                 "31\n0\n0\nLINE\n5\n331\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10"
                                 "\n0\n20\n0\n30\n0\n11\n2\n21\n2\n"
                                 "31\n0\n0\nENDSEC\n0\nEOF\n";
        ASSERT_EQ(read(file), Tavo::eOk);
        // The header value itself is stored, so the entities are read while the current scale is
        // not 1.
        EXPECT_EQ(db->celtscale(), 2.0);
        for (const auto &[handle, scale] : {std::pair{"330", 0.5}, std::pair{"331", 1.0}}) {
            KtDbObject *object = openAt(handle);
            ASSERT_NE(KtDbLine::cast(object), nullptr) << handle;
            EXPECT_EQ(KtDbLine::cast(object)->linetypeScale(), scale) << handle;
            (void)object->close();
        }
        if (heard)
            db->removeReactor(&listener);
    }
}

// An INSERT marked as a multiple insert is one, and so is one without markers that carries the
// array groups (the rule of the files without markers; a file of this version without them has
// only its entity groups read). The SEQEND after its attribute is its own.
TEST_F(KtDbDxfInControllerTest, InsertWithTheArrayIsAMultipleInsert)
{
    // The first row is marked as AcDbMInsertBlock and the second has no subclass marker at all. In
    // both the class has to be chosen before the groups are filed, from what the record contains.
    const struct
    {
        const char *insert;
        const char *attribute;
        const char *seqEnd;
        std::string groups;
        bool marked;
    } cases[] = {{"330", "331", "332", "100\nAcDbEntity\n8\n0\n100\nAcDbMInsertBlock\n", true},
                 {"340", "341", "342", "8\n0\n", false}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.insert);
        ASSERT_EQ(read(expand(std::string(kInCtlHeader) + "0\nSECTION\n2\nENTITIES\n0\nINSERT\n5\n"
                              + c.insert + "\n" + c.groups
                              + "66\n1\n2\nBLK\n10\n1\n20\n2\n30\n0\n70\n3\n71\n2\n44\n5\n"
                                "45\n-4\n0\nATTRIB\n5\n"
                              + c.attribute
                              + "\n8\n0\n10\n1\n20\n2\n30\n0\n40\n1\n1\nV\n2\nT\n0\nSEQEND\n5\n"
                              + c.seqEnd + "\n8\n0\n0\nENDSEC\n0\nEOF\n")),
                  Tavo::eOk);
        KtDbObject *object = openAt(c.insert);
        ASSERT_NE(object, nullptr);
        auto *insert = KtDbMInsertBlock::cast(object);
        // The failure message names the class that was made in its place, most usefully when the
        // record became a plain block reference.
        ASSERT_NE(insert, nullptr) << object->isA()->name();
        // The array is compared only for the marked record: 70 gives 3 columns, 71 gives 2 rows,
        // and 44 and 45 the spacings 5 and -4. A negative spacing has to keep its sign.
        if (c.marked) {
            EXPECT_EQ(insert->columns(), 3);
            EXPECT_EQ(insert->rows(), 2);
            EXPECT_EQ(insert->columnSpacing(), 5.0);
            EXPECT_EQ(insert->rowSpacing(), -4.0);
        }
        KtDbSequenceEnd *seqEnd = nullptr;
        ASSERT_EQ(insert->openSequenceEnd(seqEnd, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(inCtlHex(seqEnd->objectId()), c.seqEnd);
        (void)seqEnd->close();
        (void)object->close();
    }
}

} // namespace

#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "PvDbTestHost.h"

namespace {

// Hands out meters that report to the host, and answers a user break once userBreak has been
// asked more than breakAfter times (never when breakAfter is negative).
class InCtlHost : public PvDbTestHost
{
public:
    class Meter : public KtDbHostApplicationProgressMeter
    {
    public:
        explicit Meter(InCtlHost &host) : m_host(host) {}

        void start(const wchar_t *caption) override
        {
            // A null caption is recorded as a text of its own, because a std::wstring cannot be
            // built from a null pointer.
            m_host.captions.push_back(caption ? caption : L"(null)");
        }

        void setLimit(int max) override { m_host.limit = max; }

        void meterProgress() override { ++m_host.steps; }

        void stop() override { ++m_host.stops; }

    private:
        // The meter holds only a reference, so the host has to outlive every meter it has handed
        // out.
        InCtlHost &m_host;
    };

    // Gives a new meter on each call. All of them add to the same counters, so the numbers of a
    // test cover every meter used in it.
    KtDbHostApplicationProgressMeter *newProgressMeter() override { return new Meter(*this); }

    bool userBreak(bool) const override
    {
        // Counted before the comparison: with breakAfter 3 the first three questions are answered
        // no, and at the fourth asked is 4 and the answer is yes. With 0 the first question
        // already stops the reading.
        ++asked;
        return breakAfter >= 0 && asked > breakAfter;
    }

    std::vector<std::wstring> captions;
    // Starts at -1 so that a limit that was never set differs from a limit of 0.
    int limit = -1;
    int steps = 0;
    int stops = 0;
    int breakAfter = -1;
    // Mutable because userBreak() is a const method and still has to count.
    mutable int asked = 0;
};

struct InCtlHostScope
{
    InCtlHost host;

    InCtlHostScope() { (void)ktdbSetHostApplicationServices(&host); }

    // The body of the destructor runs before the host member is destroyed, so the services never
    // point to a host that is gone. It sets null and does not restore an earlier host.
    ~InCtlHostScope() { (void)ktdbSetHostApplicationServices(nullptr); }

    // A copy would take the registration away when it ends, while the first scope still counts on
    // it.
    InCtlHostScope(const InCtlHostScope &) = delete;
    InCtlHostScope &operator=(const InCtlHostScope &) = delete;
};

// Follows the header text. It holds an empty CLASSES section and two lines with the handles 1A0
// and 1A1, and the step and question counts of the tests below depend on exactly this content.
const char kInCtlTwoLines[] =
        "0\nSECTION\n2\nCLASSES\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n1A0\n330\n{MS}\n"
        "100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nLINE\n"
        "5\n1A1\n330\n{MS}\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n2\n21\n"
        "2\n31\n0\n0\nENDSEC\n0\nEOF\n";

// Asked for, the meter counts the file in steps of 180 bytes, names the file in its caption and
// steps once for the header, once for the classes and once per object; the controller stops it.
TEST_F(KtDbDxfInControllerTest, ProgressMeterNamesTheFileAndStepsPerObject)
{
    InCtlHostScope scope;
    const std::string file = expand(std::string(kInCtlHeader) + kInCtlTwoLines);
    // Written by hand and not through read(), which asks for no meter and keeps its controller
    // alive in the fixture. Here the controller has to end inside the block.
    ASSERT_TRUE(m_temp.writeFile("meter.dxf", file));
    const std::wstring path = m_temp.wpath("meter.dxf");
    {
        KtDbDxfInController controller(path.c_str(), db.get());
        ASSERT_EQ(controller.dxfInStream(true, nullptr, nullptr, false), Tavo::eOk);
        // The meter is still running after the reading. It is stopped when the controller is
        // destroyed at the end of the block, which is why the count is 1 further down.
        EXPECT_EQ(scope.host.stops, 0);
    }
    EXPECT_EQ(scope.host.captions, std::vector<std::wstring>{L"Opening: " + path});
    // An integer division, so a rest below 180 bytes is dropped: 400 bytes would give a limit of
    // 2.
    EXPECT_EQ(scope.host.limit, static_cast<int>(file.size() / 180));
    // One step for the header, one for the classes and one for each of the two lines. The empty
    // CLASSES section counts as well.
    EXPECT_EQ(scope.host.steps, 4);
    EXPECT_EQ(scope.host.stops, 1);

    // Not asked for: no meter.
    TearDown();
    SetUp();
    // Registers a host of its own in place of the first one, so the counters start from zero. It
    // is declared later and therefore ends first.
    InCtlHostScope quiet;
    ASSERT_EQ(read(expand(std::string(kInCtlHeader) + kInCtlTwoLines), "quiet.dxf"), Tavo::eOk);
    EXPECT_TRUE(quiet.host.captions.empty());
    EXPECT_EQ(quiet.host.steps, 0);
}

// The user may stop the reading in the header, between sections, at the start of the entities
// and of the data storage; what was read so far stays.
TEST_F(KtDbDxfInControllerTest, UserBreakStopsTheReading)
{
    const std::string dataStorage = "0\nSECTION\n2\nACDSDATA\n70\n2\n71\n6\n0\nENDSEC\n";

    // Asked: three times in the header (each variable and its end), after the header, at the
    // data storage's start, after it, after CLASSES, at the entities' start and after them.
    const struct
    {
        // The order of the questions gives the places. 0 stops in the header, 3 right after it, 4
        // at the start of the data storage and 7 at the start of the entities, all before a line
        // is read. 8 stops at the ninth question, after the entities, so the line is there
        // although the status is a user break.
        int breakAfter; // the questions answered no before the first yes
        Tavo::ErrorStatus expected;
        bool lineRead;
    } cases[] = {
            {0, Tavo::eUserBreak, false}, {3, Tavo::eUserBreak, false},
            {4, Tavo::eUserBreak, false}, {7, Tavo::eUserBreak, false},
            {8, Tavo::eUserBreak, true},  {-1, Tavo::eOk, true},
    };

    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.breakAfter);
        TearDown();
        SetUp();
        // Made anew for each case, after SetUp(), so that only the questions of this one read are
        // counted.
        InCtlHostScope scope;
        scope.host.breakAfter = c.breakAfter;
        const std::string name = "break" + std::to_string(n++) + ".dxf";
        EXPECT_EQ(read(expand(std::string(kInCtlHeader) + dataStorage + kInCtlTwoLines),
                       name.c_str()),
                  c.expected);
        if (c.breakAfter < 0) {
            // Only a run without a break asks everything: 3 in the header, 1 after it, 2 for the
            // data storage, 1 after CLASSES and 2 for the entities. A question added to the reader
            // moves the places in the table above.
            EXPECT_EQ(scope.host.asked, 9);
        }
        KtDbObject *line = openAt("1A0");
        EXPECT_EQ(line != nullptr, c.lineRead);
        if (line)
            (void)line->close();
    }
}

// The viewport-entity records chain from the active one through every other record whose
// viewport is on, in table order; the last keeps its link. Cleaning erases the records without a
// viewport entity.
TEST_F(KtDbDxfInControllerTest, ViewportEntityRecordsChainAndClean)
{
    auto *table = new KtDbVXTable;
    KtDbObjectId tableId;
    ASSERT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
    header()._setvxTable(tableId);

    // Record B differs from the others in both respects: its viewport is off, which keeps it out
    // of the chain, and it has no viewport entity, which lets the cleaning erase it.
    const struct
    {
        const wchar_t *name;
        bool on;
        bool hasViewport;
    } rows[] = {{L"A", true, true}, {L"B", false, false}, {L"C", true, true}, {L"D", true, true}};

    std::vector<KtDbObjectId> ids;
    for (const auto &row : rows) {
        auto *record = new KtDbVXTableRecord;
        ASSERT_EQ(record->setName(row.name), Tavo::eOk);
        record->setViewportOn(row.on);
        // Any id that is not null will do for these checks, so the one of layer 0 is used.
        if (row.hasViewport)
            record->setViewportEntityId(m_layer0);
        KtDbObjectId id;
        ASSERT_EQ(table->add(id, record), Tavo::eOk);
        ids.push_back(id);
        (void)record->close();
    }
    (void)table->close();
    // A failed ASSERT inside the lambda leaves only the lambda, so the test itself would go on to
    // its later checks.
    const auto link = [](KtDbObjectId from, KtDbObjectId to) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, from, KtDb::kForWrite), Tavo::eOk);
        KtDbVXTableRecord::cast(object)->setPrevActiveRecordId(to);
        (void)object->close();
    };
    // D will be the last of the chain. It gets a link to B beforehand, so that a link that is kept
    // can be told from one that is cleared.
    link(ids[3], ids[1]);
    header()._settopvpind(ids[2]);

    ASSERT_EQ(ktdbSetupVXTable(db.get()), Tavo::eOk);
    // C is the active record, so the chain is C, A, D: C points to A and A to D. D is the last and
    // keeps its link to B. B is off and its link stays null.
    const KtDbObjectId expectedPrev[] = {ids[3], KtDbObjectId(), ids[0], ids[1]};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, ids[i], KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(KtDbVXTableRecord::cast(object)->prevActiveRecordId(), expectedPrev[i]);
        (void)object->close();
    }
    EXPECT_EQ(ktdbSetupVXTable(nullptr), Tavo::eNoDatabase);

    // The file is not opened by the cleaning, so its name does not matter here.
    KtDbDxfInController controller(L"unused.dxf", db.get());
    ASSERT_EQ(controller.doCleanVXTableDxfin(), Tavo::eOk);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        KtDbObject *object = nullptr;
        // The last argument allows erased objects to be opened. Without it the check would fail on
        // B, the very record that has to be erased.
        ASSERT_EQ(ktdbOpenKtDbObject(object, ids[i], KtDb::kForRead, true), Tavo::eOk);
        EXPECT_EQ(object->isErased(), !rows[i].hasViewport);
        (void)object->close();
    }
}

// The plot-style walk opens every entity once, a step each; from the highest handle 10001 on it
// does so with a new meter of its own, which replaces the reader's.
TEST_F(KtDbDxfInControllerTest, PlotStyleWalkStepsPerEntityWithItsOwnMeterInLargeDrawings)
{
    // The seeds are hexadecimal: FFF is 4095 and 2800 is 10240, so they lie on either side of the
    // limit of 10001.
    for (const char *seed : {"FFF", "2800"}) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        InCtlHostScope scope;
        std::string file = expand(std::string(kInCtlHeader) + kInCtlTwoLines);
        // Only the seed in the header text is changed. The two lines stay the same, so a large
        // drawing is imitated without many entities.
        inCtlReplaceAll(file, "$HANDSEED\n5\nFFF", std::string("$HANDSEED\n5\n") + seed);
        const std::string name = std::string("plotsty") + seed + ".dxf";
        ASSERT_TRUE(m_temp.writeFile(name, file));
        KtDbDxfInController controller(m_temp.wpath(name).c_str(), db.get());
        ASSERT_EQ(controller.dxfInStream(true, nullptr, nullptr, false), Tavo::eOk);
        // The walk adds to the counter the reader has used already, so only the difference is
        // checked: one step for each of the two lines.
        const int steps = scope.host.steps;
        ASSERT_EQ(controller.putOnPlotSty(), Tavo::eOk);
        EXPECT_EQ(scope.host.steps, steps + 2);
        // Asked while the controller is still alive, so its meter has not been stopped by its
        // destructor. In the small drawing nothing has stopped yet, and in the large one the
        // change of meters accounts for one stop.
        EXPECT_EQ(scope.host.stops, std::string(seed) == "FFF" ? 0 : 1);
    }
}

// The named-objects dictionary's entries go to the header by their key, also when the entry
// carries no owner group; the entry then gets its dictionary as owner.
TEST_F(KtDbDxfInControllerTest, NamedDictionaryEntriesWithoutOwnerGroupReachTheHeader)
{
    // The two entries differ on purpose: 501 has no group 330, while 502 names the root dictionary
    // 500. Both are listed in the root under a key the header knows.
    ASSERT_EQ(read(std::string(kInCtlHeader)
                   + "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\n500\n330\n0\n100\n"
                     "AcDbDictionary\n3\nACAD_GROUP\n350\n501\n3\nACAD_LAYOUT\n350\n502\n0\n"
                     "DICTIONARY\n5\n501\n100\nAcDbDictionary\n0\nDICTIONARY\n5\n502\n330\n"
                     "500\n100\nAcDbDictionary\n0\nENDSEC\n0\nEOF\n"),
              Tavo::eOk);
    EXPECT_EQ(header().groupDictionary().handle(), KtDbHandle(L"501"));
    EXPECT_EQ(header().layoutDictionary().handle(), KtDbHandle(L"502"));
    KtDbObject *groups = openAt("501");
    ASSERT_NE(groups, nullptr);
    // The owner is not in the record's own groups, so it can only come from the dictionary that
    // lists it.
    EXPECT_EQ(groups->ownerId().handle(), KtDbHandle(L"500"));
    (void)groups->close();
}

} // namespace

TEST_F(KtDbDxfInControllerTest, TypeNamesLookedUpAgainGiveTheSameClasses)
{
    // More names than the controller remembers, a name too long to remember, one of the file's
    // own classes, one nobody knows, and the case of a known name changed.
    const std::string file =
            expand(std::string(kInCtlHeader)
                   + "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nFOOENT\n2\nPvFooEntity\n3\nfoo app\n90\n"
                     "0\n91\n1\n280\n0\n281\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n"
                     "0\nEOF\n");
    // The sections are read for the class record of FOOENT only. The controller stays in the
    // fixture and is the one whose memory is tested below.
    ASSERT_EQ(read(file), Tavo::eOk);
    const wchar_t *const names[] = {L"LINE",
                                    L"CIRCLE",
                                    L"ARC",
                                    L"POINT",
                                    L"TEXT",
                                    L"LWPOLYLINE",
                                    L"INSERT",
                                    L"ELLIPSE",
                                    L"SPLINE",
                                    L"RAY",
                                    L"XLINE",
                                    L"SOLID",
                                    L"TRACE",
                                    L"SEQEND",
                                    L"VIEWPORT",
                                    L"LAYER",
                                    L"LTYPE",
                                    L"STYLE",
                                    L"DICTIONARY",
                                    L"XRECORD",
                                    L"FOOENT",
                                    L"NOSUCHRECORD",
                                    L"line",
                                    L"ACDBDICTIONARYWDFLT",
                                    L"A_TYPE_NAME_LONGER_THAN_THE_THIRTY_ONE_CHARACTERS_KEPT"};
    // Each answer as a controller that has looked up nothing before gives it.
    std::vector<KtRxClass *> first;
    for (const wchar_t *name : names) {
        // A new controller for each name, so that no answer can depend on a name looked up
        // earlier. These answers are the measure for the controller that is asked again and again.
        KtDbDxfInController fresh(m_temp.wpath("in.dxf").c_str(), db.get());
        first.push_back(fresh.dxfName2RxClass(name));
    }
    // In the first pass a name may be new to the controller, in the later ones it may be
    // remembered or pushed out by others. The answer has to be the same in each of these states.
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < std::size(names); ++i) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << ": " << names[i]);
            EXPECT_EQ(m_controller->dxfName2RxClass(names[i]), first[i]);
        }
    }
    // The comparisons above would also hold if every lookup returned null, so one name is tied to
    // the class it has to give.
    EXPECT_EQ(m_controller->dxfName2RxClass(L"LINE"), KtDbLine::desc());
}
