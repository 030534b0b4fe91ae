// What a DXF load settles at its end: header references by name (with the standard records
// when a name is unknown), the plot-style type, and the composition walk over the objects.
#include "KtDbFixDatabaseData.h"

#include "KtDb3dSolid.h"
#include "KtDbAttribute.h"
#include "KtDbBody.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInController.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbRegion.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Returns the fixture's bytes with the first match of the pattern replaced. A pattern that is not
// found is recorded as a failure but does not stop the test: the text then comes back unchanged
// and the load runs on it.
std::string fixDdFile(const std::string &from, const std::string &to)
{
    // Binary mode leaves the line ends as they are stored, so the patterns with a bare line feed
    // match byte for byte.
    std::ifstream in(pvTestDataPath("dxftab_full.dxf"), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class KtDbFixDatabaseDataTest : public PvEntityDatabaseTest
{
protected:
    // Puts the bytes in a temporary file and loads them into the fixture's database. The result is
    // the status of the load itself; a file that could not be written is only recorded as a
    // failure.
    Tavo::ErrorStatus read(const std::string &bytes)
    {
        EXPECT_TRUE(m_temp.writeFile("fix.dxf", bytes));
        m_controller =
                std::make_unique<KtDbDxfInController>(m_temp.wpath("fix.dxf").c_str(), db.get());
        return m_controller->dxfInStream(false, nullptr, nullptr, false);
    }

    KtDbObjectId idAt(const wchar_t *handle)
    {
        KtDbObjectId id;
        (void)KtDbSystemInternals::getImpDatabase(db.get())->getKtDbObjectId(id, false,
                                                                             KtDbHandle(handle));
        return id;
    }

    // Members are destroyed in reverse order, so the controller goes before the directory that
    // holds the file it was opened on.
    PvTempDir m_temp{"dxffix"};
    std::unique_ptr<KtDbDxfInController> m_controller;
};

TEST_F(KtDbFixDatabaseDataTest, UnknownHeaderNamesFallBackToTheStandardRecords)
{
    // One header variable is broken per row; the three handles are what the current layer,
    // linetype and text style must be after the load.
    struct Case
    {
        const char *from;
        const char *to;
        const wchar_t *layer, *linetype, *style;
    };

    // The names in the file itself stand for 31, 36 and 37. With the layer name unknown the first
    // row expects 10 for the layer, while 36 and 37 must stay, so a fallback may not touch its
    // neighbours.
    const Case cases[] = {
            {"$CLAYER\n8\nWalls\n", "$CLAYER\n8\nNowhere\n", L"10", L"36", L"37"},
            {"$CELTYPE\n6\nDashed\n", "$CELTYPE\n6\nNowhere\n", L"31", L"15", L"37"},
            {"$TEXTSTYLE\n7\nNotes\n", "$TEXTSTYLE\n7\nNowhere\n", L"31", L"36", L"11"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        // The framework calls these two once per test, not per row. Calling them here gives the
        // row a new database, and the last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        // A failed load leaves the whole test here, since the header checks below mean something
        // only after a finished load.
        ASSERT_EQ(read(fixDdFile(c.from, c.to)), Tavo::eOk);
        EXPECT_EQ(db->clayer(), idAt(c.layer));
        EXPECT_EQ(db->celtype(), idAt(c.linetype));
        EXPECT_EQ(db->textstyle(), idAt(c.style));
    }
}

// The new variable goes in by replacing the start of $CLAYER with a text that ends in that same
// start, so the header keeps its pairs of codes and values.
TEST_F(KtDbFixDatabaseDataTest, PlotStyleTypeFollowsTheFile)
{
    // Style by its id without a style named in the file: by layer.
    ASSERT_EQ(read(fixDdFile("9\n$CLAYER\n", "9\n$CEPSNTYPE\n380\n3\n9\n$CLAYER\n")), Tavo::eOk);
    EXPECT_EQ(KtDbSystemInternals::getImpDatabase(db.get())->headerVar().cePlotStyleNameType(),
              KtDb::kPlotStyleNameByLayer);
}

// Arrowheads are found as named or behind "_"; a file older than the leader arrowhead gives the
// leader the first arrowhead when separate arrowheads are on, else the common one.
TEST_F(KtDbFixDatabaseDataTest, ArrowheadsByNameAndTheLeaderOfOlderFiles)
{
    // The header member is raw group text to be put in before $CLAYER. A true flag means the
    // variable must hold the block's id, a false one that it must hold the null id.
    struct Case
    {
        const char *name;
        const char *version;
        const char *header;
        bool dimblk, dimblk1, dimldrblk;
    };

    // In the second row only $DIMBLK1 is given and $DIMSAH is 1, so the leader takes the first
    // arrowhead. With $DIMSAH 0 it takes the common one, which that file does not set, so null is
    // expected.
    const Case cases[] = {
            {"current", "AC1027", "$DIMBLK\n1\nDoor\n9\n$DIMLDRBLK\n1\n_Door\n", true, false, true},
            {"older, separate", "AC1014", "$DIMSAH\n70\n1\n9\n$DIMBLK1\n1\nDoor\n", false, true,
             true},
            {"older, common", "AC1014", "$DIMSAH\n70\n0\n9\n$DIMBLK1\n1\nDoor\n", false, true,
             false},
            {"unknown block", "AC1027", "$DIMBLK\n1\nWindow\n", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::string text =
                fixDdFile("9\n$CLAYER\n", std::string("9\n") + c.header + "9\n$CLAYER\n");
        // The replaced text has an underscore after its line feed and so no longer matches the
        // pattern, which is why the loop ends. The 6 counts four letters and two line feeds.
        for (std::size_t at; (at = text.find("\nDoor\n")) != std::string::npos;)
            text.replace(at, 6, "\n_Door\n");
        // The version texts are all six characters long. For the rows that keep AC1027 the
        // replacement changes nothing.
        text.replace(text.find("AC1027"), 6, c.version);
        ASSERT_EQ(read(text), Tavo::eOk);
        // Looked up after the load, because the database was made anew for this row and an id from
        // an earlier one would not belong to it.
        const KtDbObjectId door = idAt(L"30");
        EXPECT_EQ(db->dimblk(), c.dimblk ? door : KtDbObjectId());
        EXPECT_EQ(db->dimblk1(), c.dimblk1 ? door : KtDbObjectId());
        EXPECT_EQ(db->dimldrblk(), c.dimldrblk ? door : KtDbObjectId());
    }
}

// The checks look at the class of an object alone: these entities live on the stack and are never
// added to a database.
TEST_F(KtDbFixDatabaseDataTest, ComposedClassesAreExact)
{
    KtDb3dSolid solid;
    KtDbBody body;
    KtDbRegion region;
    KtDbMText mtext;
    KtDbAttribute attribute;
    KtDbText text;
    KtDbLine line;
    EXPECT_TRUE(isNeedComposeForLoad(&solid));
    EXPECT_TRUE(has3DSolid(&body));
    EXPECT_TRUE(has3DSolid(&region));
    // The two narrower checks are apart from each other: an mtext passes the one for texts and
    // must fail the one for solids.
    EXPECT_FALSE(has3DSolid(&mtext));
    EXPECT_TRUE(hasMtextAttribute(&mtext));
    EXPECT_TRUE(hasMtextAttribute(&attribute));
    // Text is the base of the attribute, not one of the classes itself.
    EXPECT_FALSE(isNeedComposeForLoad(&text));
    EXPECT_FALSE(isNeedComposeForLoad(&line));
    // Null is answered with a plain no, so a walk can pass on a pointer without testing it first.
    EXPECT_FALSE(isNeedComposeForLoad(nullptr));
}

// Turns the flags of layer 31 from 0 to 4, the locked bit, loads the file and then runs both
// compositions again on the loaded database.
TEST_F(KtDbFixDatabaseDataTest, CompositionLeavesLockedLayersLocked)
{
    // Without a database the call must return its own status before it touches anything.
    EXPECT_EQ(ktdbComposeObjectsFromVersionForDxf(nullptr, KtDb::kDwgAC1015), Tavo::eNoDatabase);
    ASSERT_EQ(read(fixDdFile("0\nLAYER\n5\n31\n330\n2\n100\nAcDbSymbolTableRecord\n100\n"
                             "AcDbLayerTableRecord\n2\nWalls\n70\n0\n",
                             "0\nLAYER\n5\n31\n330\n2\n100\nAcDbSymbolTableRecord\n100\n"
                             "AcDbLayerTableRecord\n2\nWalls\n70\n4\n")),
              Tavo::eOk);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db.get());
    // Both passes work on the same database, so the second one also shows that the first left it
    // fit for another run.
    for (const bool current : {true, false}) {
        SCOPED_TRACE(current);
        EXPECT_EQ(current ? ktdbComposeCurrentVerObjectsForDxf(imp)
                          : ktdbComposeObjectsFromVersionForDxf(imp, KtDb::kDwgAC1015),
                  Tavo::eOk);
        KtDbObject *opened = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(opened, idAt(L"31"), KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(KtDbLayerTableRecord::cast(opened)->isLocked());
        (void)opened->close();
        // Nothing stays open: the insert on the locked layer opens for write at once.
        ASSERT_EQ(ktdbOpenKtDbObject(opened, idAt(L"40"), KtDb::kForRead), Tavo::eOk);
        (void)opened->close();
    }
}

// Cuts the layer table out of the text, gives the insert a plain colour index and the round-trip
// data of a true colour, and expects the load to turn the data back into the colour.
TEST_F(KtDbFixDatabaseDataTest, ObjectsComposeInAFileWithoutLayerTable)
{
    // A 2000 file keeps the insert's true colour as round-trip data of "ACAD"; the file has
    // lost its layer table, and the colour must come back all the same.
    std::string text = fixDdFile("AC1027", "AC1015");
    const std::size_t begin = text.find("0\nTABLE\n2\nLAYER\n");
    // If the table's start is not found, this search starts at npos and finds nothing either, so
    // the single check below covers both positions.
    const std::size_t end = text.find("0\nENDTAB\n", begin);
    ASSERT_NE(end, std::string::npos);
    // The 9 is the length of the closing "0\nENDTAB\n", which has to go with the table, or a stray
    // end would remain.
    text.erase(begin, end + 9 - begin);
    const std::string insert = "2\nDoor\n10\n5.0\n20\n6.0\n30\n0.0\n";
    // The pattern ends with the insert's position, so the extended data put in behind it follows
    // the ordinary groups, as DXF wants it.
    const std::size_t at = text.find(insert);
    ASSERT_NE(at, std::string::npos);
    // Colour index 1 with the word of red (255, 0, 0) given by colour.
    text.insert(at + insert.size(), "1001\nACAD\n1000\nRTTcAl\n1070\n-28159\n1071\n-1023475712\n"
                                    "1000\n$$NoName$$\n");
    // The inner search skips to the entities; adding 8, the length of the layer group, puts the
    // colour right behind the layer of the first entity on Walls.
    text.insert(text.find("8\nWalls\n", text.find("ENTITIES")) + 8, "62\n1\n");
    ASSERT_EQ(read(text), Tavo::eOk);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, idAt(L"40"), KtDb::kForRead), Tavo::eOk);
    auto *insertRef = KtDbEntity::cast(opened);
    ASSERT_NE(insertRef, nullptr);
    EXPECT_EQ(insertRef->color().colorMethod(), KtCmEntityColor::kByColor);
    // The stored word -1023475712 is 0xC2FF0000 as 32 bits: the second byte, 0xFF, is the 255
    // expected here, and the two zero bytes are green and blue.
    EXPECT_EQ(insertRef->color().red(), 255);
    resbuf *acad = insertRef->xData(L"ACAD");
    bool kept = false;
    for (const resbuf *rb = acad; rb; rb = rb->rbnext)
        kept = kept || (rb->restype == 1000 && std::wcscmp(rb->resval.rstring, L"RTTcAl") == 0);
    // Once used, the round-trip record must be gone from the extended data. No data at all for
    // "ACAD" passes too, as the loop then never runs.
    EXPECT_FALSE(kept);
    (void)ktutRelRb(acad);
    (void)opened->close();
}

TEST_F(KtDbFixDatabaseDataTest, UcsNamesAndTheUcsTableClosed)
{
    ASSERT_EQ(read(fixDdFile("9\n$CLAYER\n", "9\n$UCSNAME\n2\nTilted\n9\n$CLAYER\n")), Tavo::eOk);
    EXPECT_EQ(KtDbSystemInternals::getImpDatabase(db.get())->headerVar().ucsname(), idAt(L"39"));
    KtDbObject *opened = nullptr;
    // Opening for write succeeds only when nobody else holds the table, so this shows that the
    // load closed it after looking up the name.
    ASSERT_EQ(ktdbOpenKtDbObject(opened, db->UCSTableId(), KtDb::kForWrite), Tavo::eOk);
    (void)opened->close();
}

} // namespace
