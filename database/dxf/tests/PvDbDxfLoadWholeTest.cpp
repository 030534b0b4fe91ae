// A DXF file that loads gives a whole drawing, and one that ends early is told as damaged.
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayout.h"
#include "KtDbLinetypeTable.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbTextStyleTable.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbSpaceContents.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds small DXF texts to dxfIn and checks that a file which loads gives a complete drawing and
// that a cut one is refused. Each test writes its text through the fixture's load, then opens
// tables, dictionaries or layouts to see what was made or mended. wholeFile and wholeRecord
// assemble files whose handles must agree: the records name table 1 as owner, and dictionary C
// lists 1A, which the caller's objects must define. wholeExpectSpace is the shared check of a
// space, and two tests also save the drawing and read it back.
const char kWholeHeader[] = "  0\nSECTION\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n"
                            "  9\n$ACADVER\n  1\nAC1027\n  9\n$HANDSEED\n  5\n30\n  0\nENDSEC\n";

class PvDbDxfLoadWholeTest : public PvDbDxfRuntimeTest
{
protected:
    // Each call uses the same name, in.dxf, and has finished reading it on return, so a test can
    // load many texts in turn. A failed write is reported but doesn't stop the load.
    Tavo::ErrorStatus load(KtDbDatabase &db, const std::string &text)
    {
        EXPECT_TRUE(m_temp.writeFile("in.dxf", text));
        return db.dxfIn(m_temp.wpath("in.dxf").c_str());
    }

    PvTempDir m_temp{"dxfloadwhole"};
};

// A space record with its BLOCK, ENDBLK and a layout that names it back.
void wholeExpectSpace(KtDbObjectId id)
{
    KtDbBlockTableRecord *record = nullptr;
    // ASSERT returns from this helper only; the calling test goes on with its next check.
    ASSERT_EQ(ktdbOpenObjectAs(id, record, KtDb::kForRead), Tavo::eOk);
    KtDbBlockBegin *begin = nullptr;
    KtDbBlockEnd *end = nullptr;
    // Both pointers start null and are closed only when set, so a space lacking one end is
    // reported and the other is still checked.
    EXPECT_EQ(record->openBlockBegin(begin, KtDb::kForRead), Tavo::eOk);
    if (begin)
        (void)begin->close();
    EXPECT_EQ(record->openBlockEnd(end, KtDb::kForRead), Tavo::eOk);
    if (end)
        (void)end->close();
    EXPECT_EQ(pvSpaceLayoutFault(record, id), "");
    (void)record->close();
}

// A drawing of the given version: its header, the APPID table, the BLOCK_RECORD table of
// records and the
// OBJECTS section of objects, where the named-object dictionary C lists the layout
// dictionary 1A.
std::string wholeFile(const char *version, const std::string &records, const std::string &objects)
{
    // records and objects are pasted in as they are, so each must be made of whole groups, a code
    // line and a value line, with a line end after the last; one line too many would shift every
    // pair after it. The handle seed is hexadecimal 100, above the handles the tests define (53 is
    // the highest), so handles given out from it meet none of them.
    return std::string("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n") + version
           + "\n  9\n$HANDSEED\n  5\n100\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n"
             "  0\nTABLE\n  2\nAPPID\n  5\n9\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
             "  0\nAPPID\n  5\n12\n330\n9\n100\nAcDbSymbolTableRecord\n100\n"
             "AcDbRegAppTableRecord\n  2\nACAD\n 70\n0\n  0\nENDTAB\n"
             "  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n330\n0\n100\nAcDbSymbolTable\n 70\n3\n"
           + records
           + "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n"
             "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n  3\nACAD_LAYOUT\n350\n1A\n"
           + objects + "  0\nENDSEC\n  0\nEOF\n";
}

// extra goes between the handle and the owner group 330, the place for the 102 group of an
// extension dictionary. Groups that follow the name, such as the 340 of a layout, are appended to
// the result by the caller.
std::string wholeRecord(const char *handle, const char *name, const std::string &extra)
{
    return std::string("  0\nBLOCK_RECORD\n  5\n") + handle + "\n" + extra
           + "330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n  2\n" + name + "\n";
}

// Neither a table that won't open nor a name that isn't found is reported here, so a caller that
// depends on the record has to test the id.
KtDbObjectId wholeRecordId(KtDbDatabase &db, const wchar_t *name)
{
    KtDbObjectId id;
    KtDbBlockTable *blocks = nullptr;
    if (db.getBlockTable(blocks, KtDb::kForRead) == Tavo::eOk) {
        (void)blocks->getAt(name, id);
        (void)blocks->close();
    }
    return id;
}

} // namespace

TEST_F(PvDbDxfLoadWholeTest, AHeaderAloneGivesTheTablesAndSpacesOfANewDrawing)
{
    KtDbDatabase db(false, true);
    // EOF follows the header directly. With no tables, blocks or objects in the file, everything
    // checked below was supplied by the database and not read.
    ASSERT_EQ(load(db, std::string(kWholeHeader) + "  0\nEOF\n"), Tavo::eOk);

    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId model = blocks->modelSpaceId();
    const KtDbObjectId paper = blocks->paperSpaceId();
    (void)blocks->close();
    wholeExpectSpace(model);
    wholeExpectSpace(paper);
    EXPECT_EQ(db.currentSpaceId(), model);

    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(layers->has(L"0"));
    (void)layers->close();
    KtDbLinetypeTable *linetypes = nullptr;
    ASSERT_EQ(db.getLinetypeTable(linetypes, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(linetypes->has(L"Continuous"));
    (void)linetypes->close();
    KtDbTextStyleTable *styles = nullptr;
    ASSERT_EQ(db.getTextStyleTable(styles, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(styles->has(L"Standard"));
    (void)styles->close();
    using Opener = Tavo::ErrorStatus (KtDbDatabase::*)(KtDbSymbolTable *&, KtDb::OpenMode) const;
    // These tables are checked for opening alone, so one loop over member pointers does it. A
    // getter can join the list only if it has this signature, with the base table class as its out
    // parameter.
    const Opener openers[] = {&KtDbDatabase::getViewTable, &KtDbDatabase::getUCSTable,
                              &KtDbDatabase::getViewportTable, &KtDbDatabase::getRegAppTable,
                              &KtDbDatabase::getDimStyleTable};
    KtDbSymbolTable *table = nullptr;
    for (Opener opener : openers) {
        EXPECT_EQ((db.*opener)(table, KtDb::kForRead), Tavo::eOk);
        if (table)
            (void)table->close();
    }
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(named, KtDb::kForRead), Tavo::eOk);
    for (const wchar_t *key : {L"ACAD_GROUP", L"ACAD_LAYOUT", L"ACAD_PLOTSETTINGS",
                               L"ACAD_PLOTSTYLENAME", L"ACAD_MLINESTYLE", L"ACAD_MATERIAL"})
        EXPECT_TRUE(named->has(key)) << std::string(key, key + std::wcslen(key));
    (void)named->close();

    // What was made saves and loads again.
    const std::wstring saved = m_temp.wpath("saved.dxf");
    ASSERT_EQ(db.dxfOut(saved.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    // A fresh database, so the second load can't lean on objects of the first.
    KtDbDatabase again(false, true);
    EXPECT_EQ(again.dxfIn(saved.c_str()), Tavo::eOk);
}

TEST_F(PvDbDxfLoadWholeTest, AFileThatEndsInsideItsHeaderIsDamagedNotOld)
{
    const std::string text = kWholeHeader;
    // "SECTION\n" starts at 4 and is 8 characters long, so the first cut is at 12, just after the
    // first whole group.
    const std::size_t firstGroup = text.find("SECTION\n") + 8;
    // $DWGCODEPAGE stands before $ACADVER in the header, which gives cuts that hold whole groups
    // but no version yet.
    const std::size_t version = text.find("AC1027");
    const std::size_t headerEnd = text.find("ENDSEC");
    for (std::size_t cut = firstGroup; cut < headerEnd; ++cut) {
        SCOPED_TRACE(text.substr(0, cut));
        KtDbDatabase db(false, true);
        const Tavo::ErrorStatus es = load(db, text.substr(0, cut));
        // cut is a length, so a cut equal to version still leaves out all of AC1027. From there on
        // the exact error is left open; only success and the answer for an old file are ruled out.
        if (cut < version) {
            EXPECT_EQ(es, Tavo::eBadDxfFile);
        }
        EXPECT_NE(es, Tavo::eOk);
        EXPECT_NE(es, Tavo::eUnsupportedFileFormat);
    }
    // Not one group: the oldest form of file, refused as one without header.
    KtDbDatabase db(false, true);
    EXPECT_EQ(load(db, "  0"), Tavo::eUnsupportedFileFormat);
}

TEST_F(PvDbDxfLoadWholeTest, LayoutsMadeForAnR14FileTakeTheSelfReferenceOfTheirBlock)
{
    // The file's layout dictionary is empty; the model space keeps its self-reference in its
    // extension dictionary, as files of R13 and R14 do.
    for (const char *version : {"AC1012", "AC1014"}) {
        SCOPED_TRACE(version);
        // Record 1F has extension dictionary 52, whose ACAD_LAYOUTSELFREF entry is XRECORD 53,
        // which points back at 1F through its 340 group. Dictionary 1A lists nothing, so the
        // layout has to be made.
        const std::string text = wholeFile(
                version,
                wholeRecord("1F", "*MODEL_SPACE", "102\n{ACAD_XDICTIONARY\n360\n52\n102\n}\n"),
                "  0\nDICTIONARY\n  5\n1A\n330\nC\n100\nAcDbDictionary\n"
                "  0\nDICTIONARY\n  5\n52\n330\n1F\n100\nAcDbDictionary\n280\n1\n"
                "  3\nACAD_LAYOUTSELFREF\n360\n53\n"
                "  0\nXRECORD\n  5\n53\n330\n52\n100\nAcDbXrecord\n340\n1F\n");
        KtDbDatabase db(false, true);
        ASSERT_EQ(load(db, text), Tavo::eOk);
        // The file spells the name *MODEL_SPACE; it has to be found under this spelling too.
        const KtDbObjectId model = wholeRecordId(db, L"*Model_Space");
        wholeExpectSpace(model);
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(model, record, KtDb::kForRead), Tavo::eOk);
        KtDbDictionary *dict = nullptr;
        // A record left without an extension dictionary passes as well: what counts is that the
        // self-reference is gone.
        if (ktdbOpenObjectAs(record->extensionDictionary(), dict, KtDb::kForRead) == Tavo::eOk) {
            EXPECT_FALSE(dict->has(L"ACAD_LAYOUTSELFREF"));
            (void)dict->close();
        }
        (void)record->close();
    }
}

TEST_F(PvDbDxfLoadWholeTest, ALayoutWhoseBlockIsGoneComesBackToTheRecordNamingIt)
{
    // Layout2 names a block the file lacks while *Paper_Space0 names Layout2: an R14 file, which
    // keeps the link on the layout's side alone, must still bring Layout2 back.
    const std::string text = wholeFile(
            "AC1027",
            wholeRecord("17", "*Model_Space", "") + wholeRecord("1B", "*Paper_Space", "")
                    + wholeRecord("2F", "*Paper_Space0", "") + "340\n32\n",
            "  0\nDICTIONARY\n  5\n1A\n330\nC\n100\nAcDbDictionary\n  3\nLayout2\n350\n32\n"
            "  0\nLAYOUT\n  5\n32\n330\n1A\n100\nAcDbPlotSettings\n  1\n\n"
            "100\nAcDbLayout\n  1\nLayout2\n 70\n1\n 71\n3\n330\nFFFC\n");
    // The database's own services number the classes, as a DWG file needs.
    KtDbImpDatabaseServices services;

    // Puts the earlier services back however the test ends, a failed ASSERT included, since that
    // returns from the test body. It is declared after services and so destroyed before it, which
    // keeps the global pointer from outliving the object it points at.
    struct Former
    {
        KtDbObjectDatabaseServices *services;

        ~Former() { (void)KtDbImpObject::setDatabaseServices(services); }
    } former{KtDbImpObject::setDatabaseServices(&services)};

    // Declared after former, and so destroyed while the test's own services are still set.
    KtDbDatabase db(false, true);
    ASSERT_EQ(load(db, text), Tavo::eOk);
    // Record 2F, whose 340 group names layout 32, while that layout's own 330 names FFFC.
    const KtDbObjectId record = wholeRecordId(db, L"*Paper_Space0");
    ASSERT_FALSE(record.isNull());
    // Finds Layout2 by name and hands out the block it names, or answers false when a step fails.
    // It takes the database as a parameter so that the loaded drawing and the one read back go
    // through the same steps.
    const auto layoutOf = [](KtDbDatabase &in, KtDbObjectId &block) {
        KtDbDictionary *dict = nullptr;
        KtDbLayout *layout = nullptr;
        if (ktdbOpenObjectAs(in.layoutDictionaryId(), dict, KtDb::kForRead) != Tavo::eOk)
            return false;
        KtDbObjectId id;
        const bool listed = dict->getAt(L"Layout2", id) == Tavo::eOk;
        (void)dict->close();
        if (!listed || ktdbOpenObjectAs(id, layout, KtDb::kForRead) != Tavo::eOk)
            return false;
        block = layout->getBlockTableRecordId();
        (void)layout->close();
        return true;
    };
    KtDbObjectId block;
    ASSERT_TRUE(layoutOf(db, block));
    EXPECT_EQ(block, record);

    const std::wstring saved = m_temp.wpath("broken.dwg");
    ASSERT_EQ(db.saveAs(saved.c_str(), false, KtDb::kDwgAC1014), Tavo::eOk);
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(saved.c_str(), 32, false, nullptr), Tavo::eOk);
    ASSERT_TRUE(layoutOf(read, block));
    // Looked up again in read, because an id taken from db stands for an object of that other
    // database.
    EXPECT_EQ(block, wholeRecordId(read, L"*Paper_Space0"));
}
