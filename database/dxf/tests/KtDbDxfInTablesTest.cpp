// The TABLES and BLOCKS sections of whole DXF files read through the input controller into a
// database built empty: tables, records, block contents, header ids, and the records and blocks
// the reader drops or repairs.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInController.h"
#include "KtDbEntity.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableImp.h"
#include "KtDbObjectIterator.h"
#include "KtDbRegAppTable.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the bytes as stored. The edits below search for text joined by bare \n, so the
// fixture must keep LF line ends. A file that can't be opened gives an empty string, which the
// helpers then report as a missing search text.
std::string tabInFixture()
{
    std::ifstream in(pvTestDataPath("dxftab_full.dxf"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the one occurrence of from; an absent one fails the test.
std::string tabInReplace(std::string text, const std::string &from, const std::string &to)
{
    // The search stops at the first match and doesn't look for a second, so from must be long
    // enough to be unique. That is why callers include the handle lines, as in
    // "0\nLAYER\n5\n10\n".
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE records the failure but carries on. Without this guard, replace() would get npos
    // as its position and throw std::out_of_range.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The text from the first occurrence of begin up to (not including) the first end after it.
std::string tabInSlice(const std::string &text, const std::string &begin, const std::string &end)
{
    const std::size_t from = text.find(begin);
    // The search for end starts behind begin, so an end text that resembles begin can't match
    // inside it.
    const std::size_t to = text.find(end, from + begin.size());
    EXPECT_NE(from, std::string::npos) << begin;
    EXPECT_NE(to, std::string::npos) << end;
    // The slice keeps begin and leaves end in place, so a record can be cut out or doubled without
    // disturbing what follows it.
    return text.substr(from, to - from);
}

// These two headers bound the APPID table. The slice between them also carries the table's own
// ENDTAB, which relies on DIMSTYLE following APPID directly in the fixture.
const char kTabInAppIdTable[] = "0\nTABLE\n2\nAPPID\n";
const char kTabInDimTable[] = "0\nTABLE\n2\nDIMSTYLE\n";

class KtDbDxfInTablesTest : public PvEntityDatabaseTest
{
protected:
    // Writes bytes to a file and reads it into db. The write is checked with EXPECT because ASSERT
    // macros can't be used in a function that returns a value.
    Tavo::ErrorStatus read(const std::string &bytes)
    {
        EXPECT_TRUE(m_temp.writeFile("in.dxf", bytes));
        // The controller is kept as a member so that a test can look at flags() and problems()
        // after the read. A further read replaces it, and with it the earlier results.
        m_controller =
                std::make_unique<KtDbDxfInController>(m_temp.wpath("in.dxf").c_str(), db.get());
        return m_controller->dxfInStream(false, nullptr, nullptr, false);
    }

    // Fetched on each call instead of stored, so that it follows db when a test runs SetUp again.
    KtDbImpDatabase *imp() { return KtDbSystemInternals::getImpDatabase(db.get()); }

    // Finds an id by its hexadecimal handle. A non-null id isn't taken as proof that an object
    // exists; holds() opens the object to establish that.
    KtDbObjectId idAt(const wchar_t *handle)
    {
        KtDbObjectId id;
        (void)imp()->getKtDbObjectId(id, false, KtDbHandle(handle));
        return id;
    }

    // Whether the handle names an object the database holds.
    bool holds(const wchar_t *handle)
    {
        KtDbObject *object = nullptr;
        const KtDbObjectId id = idAt(handle);
        if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            return false;
        (void)object->close();
        return true;
    }

    // The record of name in the table tableId; null when there is none.
    KtDbObjectId recordOf(KtDbObjectId tableId, const wchar_t *name)
    {
        KtDbObject *opened = nullptr;
        KtDbObjectId id;
        if (ktdbOpenKtDbObject(opened, tableId, KtDb::kForRead) != Tavo::eOk)
            return id;
        // Casting to the common base lets one helper serve layers, linetypes, blocks and the other
        // tables.
        if (auto *table = KtDbSymbolTable::cast(opened))
            (void)table->getAt(name, id);
        (void)opened->close();
        return id;
    }

    // Gives -1 when the table can't be opened, which keeps that failure apart from an empty
    // table's 0.
    int recordCount(KtDbObjectId tableId)
    {
        KtDbObject *opened = nullptr;
        if (ktdbOpenKtDbObject(opened, tableId, KtDb::kForRead) != Tavo::eOk)
            return -1;
        int count = 0;
        KtDbSymbolTableIterator *it = nullptr;
        // newIterator() hands the iterator to the caller, so it is deleted here, while the table
        // is still open.
        if (auto *table = KtDbSymbolTable::cast(opened);
            table && table->newIterator(it) == Tavo::eOk) {
            for (; !it->done(); it->step())
                ++count;
            delete it;
        }
        (void)opened->close();
        return count;
    }

    struct BlockContents
    {
        KtDbObjectId begin, end;
        std::vector<KtDbObjectId> entities;
    };

    // Gathers what a block record holds. The end ids come from the implementation object and the
    // entities from the public iterator. A record that can't be opened gives null ids and an empty
    // list.
    BlockContents contentsOf(KtDbObjectId recordId)
    {
        BlockContents out;
        KtDbObject *opened = nullptr;
        if (ktdbOpenKtDbObject(opened, recordId, KtDb::kForRead) != Tavo::eOk)
            return out;
        auto *recordImp =
                dynamic_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(opened));
        if (recordImp) {
            // Asking for the end isn't a plain read: a record that has none makes one on request,
            // so contentsOf() can add to the database.
            out.begin = recordImp->blockBeginId();
            out.end = recordImp->blockEndId();
        }
        KtDbBlockTableRecordIterator *it = nullptr;
        if (auto *record = KtDbBlockTableRecord::cast(opened);
            record && record->newIterator(it) == Tavo::eOk) {
            for (; !it->done(); it->step()) {
                KtDbObjectId id;
                if (it->getEntityId(id) == Tavo::eOk)
                    out.entities.push_back(id);
            }
            delete it;
        }
        (void)opened->close();
        return out;
    }

    // Members are destroyed in reverse order, so the controller goes before the directory that
    // holds its input file.
    PvTempDir m_temp{"dxftab"};
    std::unique_ptr<KtDbDxfInController> m_controller;
};

TEST_F(KtDbDxfInTablesTest, FullFileGivesTablesRecordsBlocksAndHeaderIds)
{
    ASSERT_EQ(read(tabInFixture()), Tavo::eOk);
    EXPECT_TRUE(m_controller->flags() & KtDbDxfInController::kTablesRead);

    // Every table object is the header's, under its handle.
    EXPECT_EQ(db->blockTableId(), idAt(L"1"));
    EXPECT_EQ(db->layerTableId(), idAt(L"2"));
    EXPECT_EQ(db->textStyleTableId(), idAt(L"3"));
    EXPECT_EQ(db->linetypeTableId(), idAt(L"5"));
    EXPECT_EQ(db->viewTableId(), idAt(L"6"));
    EXPECT_EQ(db->UCSTableId(), idAt(L"7"));
    EXPECT_EQ(db->viewportTableId(), idAt(L"8"));
    EXPECT_EQ(db->regAppTableId(), idAt(L"9"));
    EXPECT_EQ(db->dimStyleTableId(), idAt(L"A"));

    // The name is looked up through the table and the handle through the database. Equal ids show
    // that the record was entered in its table and also kept the handle from the file.
    EXPECT_EQ(recordOf(db->layerTableId(), L"Walls"), idAt(L"31"));
    EXPECT_EQ(recordOf(db->regAppTableId(), L"ACAD"), idAt(L"12"));
    EXPECT_EQ(recordOf(db->UCSTableId(), L"Tilted"), idAt(L"39"));
    EXPECT_EQ(recordOf(db->viewTableId(), L"Front"), idAt(L"38"));
    EXPECT_EQ(recordOf(db->dimStyleTableId(), L"Standard"), idAt(L"27"));
    EXPECT_EQ(recordOf(db->viewportTableId(), L"*Active"), idAt(L"29"));

    // The special linetypes and spaces sit in their slots and in the header.
    EXPECT_EQ(db->byLayerLinetype(), idAt(L"15"));
    EXPECT_EQ(db->byBlockLinetype(), idAt(L"14"));
    EXPECT_EQ(db->continuousLinetype(), idAt(L"16"));
    EXPECT_EQ(recordOf(db->linetypeTableId(), L"ByLayer"), idAt(L"15"));
    EXPECT_EQ(imp()->headerVar().modelSpace(), idAt(L"1F"));
    EXPECT_EQ(imp()->headerVar().paperSpace(), idAt(L"1E"));
    EXPECT_EQ(recordOf(db->blockTableId(), L"*Model_Space"), idAt(L"1F"));

    // The named block holds its two lines between its own BLOCK and ENDBLK.
    const BlockContents door = contentsOf(idAt(L"30"));
    EXPECT_EQ(door.begin, idAt(L"32"));
    EXPECT_EQ(door.end, idAt(L"35"));
    // Comparing whole vectors checks the order and the count of the entities as well as their ids.
    EXPECT_EQ(door.entities, (std::vector<KtDbObjectId>{idAt(L"33"), idAt(L"34")}));
    const BlockContents model = contentsOf(idAt(L"1F"));
    EXPECT_EQ(model.begin, idAt(L"20"));
    EXPECT_EQ(model.end, idAt(L"21"));
    EXPECT_EQ(model.entities, std::vector<KtDbObjectId>{idAt(L"40")});
    EXPECT_EQ(contentsOf(idAt(L"1E")).end, idAt(L"1C"));
    // No block may still be current once the read has finished.
    EXPECT_EQ(imp()->currentDxfBlockStub(), nullptr);

    // Names of the header settle once the tables are there.
    EXPECT_EQ(db->clayer(), idAt(L"31"));
    EXPECT_EQ(db->celtype(), idAt(L"36"));
    EXPECT_EQ(db->textstyle(), idAt(L"37"));
}

// Each case edits the same fixture in one place and reads it into a database of its own.
TEST_F(KtDbDxfInTablesTest, TablesEdgeCases)
{
    const std::string full = tabInFixture();
    const std::string appIds = tabInSlice(full, kTabInAppIdTable, kTabInDimTable);
    const std::string layer0 = tabInSlice(full, "0\nLAYER\n5\n10\n", "0\nLAYER\n5\n31\n");
    const std::string byLayer = tabInSlice(full, "0\nLTYPE\n5\n15\n", "0\nLTYPE\n5\n16\n");
    const std::string app = tabInSlice(full, "0\nAPPID\n5\n12\n", "0\nENDTAB\n");
    // Also the base for the case that moves the table: it is cut out here and put back before the
    // end of the section.
    const std::string noAppIds = tabInReplace(full, appIds, "");

    struct Case
    {
        const char *what;
        std::string file;
        Tavo::ErrorStatus expected;
    };

    // The APPID table must be present, but it may come last. The added duplicates get new handles,
    // such as 3A for 10, so that only the name collides. A second layer 0 or ByLayer is dropped
    // and the read goes on, while a second ACAD stops it. The unknown table is tried before STYLE
    // and again at the end of the section, where skipping it must stop at its ENDTAB so that
    // BLOCKS is still read.
    const Case cases[] = {
            {"no APPID table", noAppIds, Tavo::eBadDxfSequence},
            {"APPID table last",
             tabInReplace(noAppIds, "0\nENDTAB\n0\nENDSEC\n",
                          "0\nENDTAB\n" + appIds + "0\nENDSEC\n"),
             Tavo::eOk},
            {"second layer 0",
             tabInReplace(full, layer0, layer0 + tabInReplace(layer0, "5\n10\n", "5\n3A\n")),
             Tavo::eOk},
            {"second ByLayer",
             tabInReplace(full, byLayer, byLayer + tabInReplace(byLayer, "5\n15\n", "5\n3B\n")),
             Tavo::eOk},
            {"second APPID ACAD",
             tabInReplace(full, app, app + tabInReplace(app, "5\n12\n", "5\n3C\n")),
             Tavo::eBadDxfSequence},
            {"unknown table",
             tabInReplace(full, "0\nTABLE\n2\nSTYLE\n",
                          "0\nTABLE\n2\nGADGET\n5\n3D\n70\n1\n0\nGADGET\n5\n3E\n"
                          "0\nENDTAB\n0\nTABLE\n2\nSTYLE\n"),
             Tavo::eOk},
            {"unknown table last",
             tabInReplace(full, "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n",
                          "0\nENDTAB\n0\nTABLE\n2\nGADGET\n5\n3D\n0\nENDTAB\n"
                          "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n"),
             Tavo::eOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Run by hand because gtest calls them once per test, not per case. Otherwise objects from
        // the previous case would mix with the next.
        TearDown();
        SetUp();
        ASSERT_EQ(read(c.file), c.expected);
        if (c.expected != Tavo::eOk)
            continue;
        // The drawing is whole: the duplicates are gone, the tables that follow are read.
        EXPECT_EQ(recordCount(db->layerTableId()), 2);
        // 3A and 3B are the handles given to the duplicates, so neither may name an object.
        EXPECT_FALSE(holds(L"3A"));
        EXPECT_FALSE(holds(L"3B"));
        EXPECT_EQ(db->byLayerLinetype(), idAt(L"15"));
        EXPECT_EQ(recordOf(db->regAppTableId(), L"ACAD"), idAt(L"12"));
        // Style 37 is in the STYLE table, which comes right behind the unknown one in that case.
        EXPECT_EQ(db->textstyle(), idAt(L"37"));
        EXPECT_EQ(contentsOf(idAt(L"30")).entities.size(), 2u);
    }
}

TEST_F(KtDbDxfInTablesTest, RecordWithHandleInUseGetsANewOne)
{
    // The layer "Walls" comes under the handle of the layer table itself.
    ASSERT_EQ(read(tabInReplace(tabInFixture(), "0\nLAYER\n5\n31\n", "0\nLAYER\n5\n2\n")),
              Tavo::eOk);
    const KtDbObjectId walls = recordOf(db->layerTableId(), L"Walls");
    ASSERT_FALSE(walls.isNull());
    EXPECT_NE(walls, idAt(L"2"));
    // The header names its layer, so the current layer follows Walls to its new handle.
    EXPECT_EQ(db->clayer(), walls);
    EXPECT_EQ(recordOf(db->textStyleTableId(), L"Notes"), idAt(L"37"));
    // Must be an ASSERT, because the next check indexes the first problem.
    ASSERT_EQ(m_controller->problems().size(), 1u);
    EXPECT_NE(std::wstring(m_controller->problems()[0].kwszPtr()).find(L"LAYER"),
              std::wstring::npos);
}

TEST_F(KtDbDxfInTablesTest, BlocksEdgeCases)
{
    const std::string full = tabInFixture();
    const std::string modelBlock = tabInSlice(full, "0\nBLOCK\n5\n20\n", "0\nBLOCK\n5\n1B\n");
    // The door is the last block of the section, so its ENDBLK runs up to ENDSEC.
    const std::string doorEnd = tabInSlice(full, "0\nENDBLK\n5\n35\n", "0\nENDSEC\n");
    // A second named block after the door, whose BLOCK record is added to the table.
    const std::string windowRecord = "0\nBLOCK_RECORD\n5\n50\n330\n1\n100\nAcDbSymbolTableRecord\n"
                                     "100\nAcDbBlockTableRecord\n2\nWindow\n70\n0\n";
    const std::string windowBlock =
            "0\nBLOCK\n5\n51\n330\n50\n100\nAcDbEntity\n8\n0\n100\n"
            "AcDbBlockBegin\n2\nWindow\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n"
            "3\nWindow\n1\n\n"
            "0\nLINE\n5\n52\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0.0\n"
            "20\n0.0\n30\n0.0\n11\n1.0\n21\n1.0\n31\n0.0\n"
            "0\nENDBLK\n5\n53\n330\n50\n100\nAcDbEntity\n8\n0\n100\n"
            "AcDbBlockEnd\n";
    // The longer search text, reaching into the BLOCKS header, picks the ENDTAB that closes the
    // section's last table, the block records.
    std::string withWindow =
            tabInReplace(full, "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n",
                         windowRecord + "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n");

    {
        SCOPED_TRACE("no *Model_Space block");
        const std::string modelRecord =
                tabInSlice(full, "0\nBLOCK_RECORD\n5\n1F\n", "0\nBLOCK_RECORD\n5\n1E\n");
        // Both the block and its table record are removed, so nothing in the file defines model
        // space.
        ASSERT_EQ(read(tabInReplace(tabInReplace(full, modelBlock, ""), modelRecord, "")),
                  Tavo::eInvalidInput);
    }
    {
        SCOPED_TRACE("door without ENDBLK, then a block whose line has no owner group");
        TearDown();
        SetUp();
        // The window takes the place of the door's ENDBLK, so BLOCK 51 arrives while the door is
        // still being read.
        ASSERT_EQ(read(tabInReplace(withWindow, doorEnd, windowBlock)), Tavo::eOk);
        const BlockContents door = contentsOf(idAt(L"30"));
        EXPECT_EQ(door.begin, idAt(L"32"));
        EXPECT_EQ(door.entities.size(), 2u);
        const BlockContents window = contentsOf(idAt(L"50"));
        // The door keeps no placeholder and not the window's end: a record without its end
        // makes one when it is asked for it.
        EXPECT_NE(door.end, KtDbImpBlockTableRecord::dxfPlaceholderId());
        EXPECT_NE(door.end, idAt(L"53"));
        EXPECT_EQ(window.begin, idAt(L"51"));
        EXPECT_EQ(window.end, idAt(L"53"));
        // The line carries no 330 group: it lands in the block being read.
        EXPECT_EQ(window.entities, std::vector<KtDbObjectId>{idAt(L"52")});
        // Model space still holds just its own entity, so a line without an owner doesn't fall
        // back to it.
        EXPECT_EQ(contentsOf(idAt(L"1F")).entities, std::vector<KtDbObjectId>{idAt(L"40")});
    }
    {
        SCOPED_TRACE("a block entity under a handle in use");
        TearDown();
        SetUp();
        // Both door lines now claim handle 33. The first keeps it; the second gets another and
        // stays second in the block.
        ASSERT_EQ(read(tabInReplace(full, "0\nLINE\n5\n34\n", "0\nLINE\n5\n33\n")), Tavo::eOk);
        const BlockContents door = contentsOf(idAt(L"30"));
        ASSERT_EQ(door.entities.size(), 2u);
        EXPECT_EQ(door.entities[0], idAt(L"33"));
        EXPECT_NE(door.entities[1], idAt(L"33"));
        EXPECT_EQ(door.end, idAt(L"35"));
    }
}

} // namespace
