// The history object a 3D solid owns: read from 2007 and later files, carried through 2004 and
// older ones by an extension-dictionary xrecord, and left out of files that cannot hold it,
// while the open drawing keeps it every time.

#include "KtDb3dSolid.h"
#include "KtDb3dSolidImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpXrecord.h"
#include "KtDbProxyInfo.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadObject.h"
#include "KtDbXrecord.h"
#include "Pv3dSolidDxfText.h"
#include "PvDbDxfRuntimeTest.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Attaches a history object to a solid, saves the drawing in several versions and checks both the
// written file and the drawing that stays open. The small helpers open an object by id, copy out
// its history or extension-dictionary id and close it again, so no object stays open across a
// save. The fixture adds the DXF save with its optional reload, and the step that makes a solid
// the owner of a history object. Most checks therefore compare ids in the open drawing and handles
// between drawings, because ids belong to one database.
KtDb3dSolidImp *solidHistoryImp(KtDb3dSolid *solid)
{
    // The cast is unchecked: it relies on the implementation object of a KtDb3dSolid being a
    // KtDb3dSolidImp.
    return static_cast<KtDb3dSolidImp *>(KtDbSystemInternals::getImpObject(solid));
}

KtDbObjectId solidHistoryIdAt(KtDbDatabase &db, const wchar_t *handle)
{
    // The status of the lookup is dropped; a handle that is not found shows up in the checks the
    // callers make on the result.
    KtDbObjectId id;
    (void)db.getKtDbObjectId(id, false, KtDbHandle(handle));
    return id;
}

// The history id of the solid of id.
KtDbObjectId solidHistoryOf(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    // Copied out before the object is closed. It stays null for an object that is not a solid, so
    // a null result can mean no history, a wrong class or a failed open.
    KtDbObjectId history;
    if (KtDb3dSolid *solid = KtDb3dSolid::cast(object))
        history = solidHistoryImp(solid)->historyId();
    (void)object->close();
    return history;
}

// Gives the id as the object holds it. The dictionary behind it may already be erased, which is
// why checks after a load accept null or erased.
KtDbObjectId solidHistoryExtDict(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    const KtDbObjectId dictionary = object->extensionDictionary();
    (void)object->close();
    return dictionary;
}

// Supplies the two steps the tests share: a save that hands back the file's groups, and the set-up
// of a solid that owns a history object.
class KtDb3dSolidHistoryTest : public PvDbDxfRuntimeTest
{
protected:
    // Saves db as DXF of version and reads the file's groups; the file is removed.
    Pv3dSolidGroups saveDxf(KtDbDatabase &db, KtDb::KtDbDwgVersion version,
                            KtDbDatabase *reloaded = nullptr)
    {
        const std::string name = pv3dSolidTempFile("pvSolidHistory", ".dxf");
        EXPECT_FALSE(name.empty());
        const std::wstring path = std::filesystem::path(name).wstring();
        // EXPECT is used because an ASSERT cannot return from a function with a result; it also
        // lets the code reach the removal of the file.
        EXPECT_EQ(db.dxfOut(path.c_str(), 16, version), Tavo::eOk);
        Pv3dSolidGroups groups = pv3dSolidReadGroups(name);
        // The reload has to happen here, while the file still exists.
        if (reloaded) {
            EXPECT_EQ(reloaded->dxfIn(path.c_str()), Tavo::eOk);
        }
        std::remove(name.c_str());
        return groups;
    }

    // Gives the solid of handle 9C in db the history object, which the solid owns then.
    static void giveSolidHistory(KtDbDatabase &db, KtDbObject *history, KtDbObjectId &solidId,
                                 KtDbObjectId &historyId)
    {
        // Holds the object until the database takes it, so the ASSERTs that return before then do
        // not leak it.
        std::unique_ptr<KtDbObject> held(history);
        solidId = solidHistoryIdAt(db, L"9C");
        KtDbObject *opened = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(opened, solidId, KtDb::kForWrite), Tavo::eOk);
        auto *solid = KtDb3dSolid::cast(opened);
        ASSERT_NE(solid, nullptr);
        // From here the database owns the object. The raw pointer stays usable because the object
        // is still open until the close() below.
        ASSERT_EQ(db.addKtDbObject(historyId, held.release()), Tavo::eOk);
        history->setOwnerId(solidId);
        (void)history->close();
        // The link goes both ways: the history names the solid as its owner, and the solid holds
        // the history's id.
        solidHistoryImp(solid)->setHistoryId(historyId);
        (void)solid->close();
    }
};

} // namespace

TEST_F(KtDb3dSolidHistoryTest, A2004SaveCarriesTheHistoryInARoundTripRecordAndTakesItBack)
{
    // A solid with a body, which the modeler module loads again.
    const std::string source =
            pv3dSolidCorpusDir() + "/dxf/ezdxf/exploration__acis__torus_r2004.dxf";
    if (!std::ifstream(source).good())
        GTEST_SKIP() << "no corpus";
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    // Any object the solid owns stands for the history here.
    auto *history = new KtDbXrecord;
    KtDbObjectId solidId;
    KtDbObjectId historyId;
    // An ASSERT inside the helper returns from the helper only; this wrapper stops the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(giveSolidHistory(db, history, solidId, historyId));
    const std::string solidHandle = pv3dSolidHandleText(solidId);

    // A second save from the same drawing would show anything the first one left behind, such as a
    // round-trip record still attached to the solid.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        KtDbDatabase reloaded(false, true);
        const Pv3dSolidGroups groups = saveDxf(db, KtDb::kDwgAC1018, &reloaded);
        // The file: the solid has an extension dictionary with the round-trip record.
        const Pv3dSolidGroups record = pv3dSolidRecord(groups, "3DSOLID", solidHandle);
        ASSERT_FALSE(record.empty());
        // Group 350 is the history field, which a 2004 file does not have; the id must travel in
        // the xrecord instead.
        EXPECT_TRUE(pv3dSolidValues(record, 350).empty());
        bool named = false;
        for (const auto &group : groups)
            named = named || group.second == "ACAD_XREC_ROUNDTRIP";
        EXPECT_TRUE(named);
        const std::vector<std::string> markers = {"ACAD_SOLID_HIST", "ACAD_SOLID_HIST1",
                                                  "ACAD_SOLID_HIST2"};
        bool chain = false;
        // The xrecord is found by its content, not by its handle: its 102 values that begin with
        // the marker prefix must be exactly the three markers, in this order. Other 102 values are
        // passed over, and so are other xrecords.
        for (const std::string &xrecord : pv3dSolidHandles(groups, "XRECORD")) {
            const Pv3dSolidGroups items = pv3dSolidRecord(groups, "XRECORD", xrecord);
            std::vector<std::string> found;
            for (const std::string &marker : pv3dSolidValues(items, 102))
                if (marker.rfind("ACAD_SOLID_HIST", 0) == 0)
                    found.push_back(marker);
            if (found == markers) {
                chain = true;
                // One 360 group and no more, holding the handle of the history object.
                EXPECT_EQ(pv3dSolidValues(items, 360),
                          std::vector<std::string>{pv3dSolidHandleText(historyId)});
            }
        }
        EXPECT_TRUE(chain);

        // The handle alone is not enough: the history object itself must be in the file too, or
        // the reload would have nothing to point to.
        EXPECT_TRUE(pv3dSolidHasHandle(groups, pv3dSolidHandleText(historyId)));

        // The open drawing keeps its history object and gets no extension dictionary.
        EXPECT_EQ(solidHistoryOf(solidId), historyId);
        EXPECT_FALSE(historyId.isErased());
        EXPECT_TRUE(solidHistoryExtDict(solidId).isNull());

        // Reading the file back restores the id and takes the record out.
        const KtDbObjectId loaded = solidHistoryIdAt(
                reloaded, std::wstring(solidHandle.begin(), solidHandle.end()).c_str());
        const KtDbObjectId loadedHistory = solidHistoryOf(loaded);
        ASSERT_FALSE(loadedHistory.isNull());
        // Handles are compared, not ids, since the two objects live in different databases.
        EXPECT_EQ(loadedHistory.handle(), historyId.handle());
        const KtDbObjectId dictionary = solidHistoryExtDict(loaded);
        // The dictionary may be gone altogether. If it is still there, it must at least have lost
        // the round-trip entry.
        if (!dictionary.isNull() && !dictionary.isErased()) {
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, dictionary, KtDb::kForRead), Tavo::eOk);
            KtDbObjectId entry;
            EXPECT_NE(KtDbDictionary::cast(object)->getAt(L"ACAD_XREC_ROUNDTRIP", entry),
                      Tavo::eOk);
            (void)object->close();
        }
    }
}

TEST_F(KtDb3dSolidHistoryTest, ARoundTripRecordOfAnotherSolidGoesAndLeavesNoHistory)
{
    const KtDbHandle own(0x9C);
    KtDbObjectId id;
    long long none[2] = {0, 0};
    // A well-formed chain: three markers, a null 360 id and two 90 values. The first marker is in
    // lower case, so its case must not matter. The last value is 0x9D, 157, while the solid asking
    // is 0x9C, 156, so the record belongs to another solid.
    resbuf *chain = ktutBuildList(102, L"acad_solid_hist", 360, none, 102, L"ACAD_SOLID_HIST1", 90,
                                  0, 102, L"ACAD_SOLID_HIST2", 90, 0x9D, RB_NONE);
    // Another solid's handle: the form is right, the id is not taken.
    EXPECT_TRUE(KtDb3dSolidImp::readHistoryRoundTripChain(chain, own.value(), id));
    EXPECT_TRUE(id.isNull());
    // A handle past 32 bits matches only -1.
    EXPECT_TRUE(KtDb3dSolidImp::readHistoryRoundTripChain(chain, 0x100000000ull, id));
    (void)ktutRelRb(chain);
    // A 90 straight after the first marker, with no 360 and no further markers, is the wrong form
    // and gives false.
    chain = ktutBuildList(102, L"ACAD_SOLID_HIST", 90, 0, RB_NONE);
    EXPECT_FALSE(KtDb3dSolidImp::readHistoryRoundTripChain(chain, own.value(), id));
    (void)ktutRelRb(chain);

    // Loading a solid with a damaged record: eOk, the record and its dictionary go.
    KtDbDatabase db(true, true);
    KtDbBlockTable *table = nullptr;
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    // Stays open from the append to the end of the test, so the load step below can be called on
    // it directly.
    auto *solid = new KtDb3dSolid;
    KtDbObjectId solidId;
    ASSERT_EQ(model->appendKtDbEntity(solidId, solid), Tavo::eOk);
    (void)model->close();
    // This also gives the solid an extension dictionary, as the check before the load confirms.
    KtDbXrecord *xrecord = createXrecord(solid, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_NE(xrecord, nullptr);
    chain = ktutBuildList(102, L"ACAD_SOLID_HIST", 90, 7, RB_NONE);
    ASSERT_EQ(xrecord->setFromRbChain(*chain, &db), Tavo::eOk);
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    ASSERT_FALSE(solid->extensionDictionary().isNull());
    // The load step is called by hand as for a 2004 file. It is expected to report eInvalidInput,
    // and even so to leave the history id null and the dictionary removed or erased.
    EXPECT_EQ(solidHistoryImp(solid)->composeForLoad(solid, 1, KtDb::kDwgAC1018),
              Tavo::eInvalidInput);
    EXPECT_TRUE(solidHistoryImp(solid)->historyId().isNull());
    EXPECT_TRUE(solid->extensionDictionary().isNull() || solid->extensionDictionary().isErased());
    (void)solid->close();
}

TEST_F(KtDb3dSolidHistoryTest, AHistoryOfANewerFormatIsLeftOutOfOlderFilesNotErased)
{
    const std::string source =
            pv3dSolidCorpusDir() + "/dxf/ezdxf/exploration__acis__torus_r2010.dxf";
    if (!std::ifstream(source).good())
        GTEST_SKIP() << "no corpus";
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    // A history object of a class this system does not know, kept from a 2010 file.
    auto *history = new KtDbUndeadObject;
    // Marks the object as coming from a 2010 drawing, which is what keeps it out of the older
    // formats below.
    history->proxyInfo().setDrawingFormat(KtDb::kDwgAC1024, KtDb::kMaintenanceReleaseCurrent);
    KtDbObjectId solidId;
    KtDbObjectId historyId;
    ASSERT_NO_FATAL_FAILURE(giveSolidHistory(db, history, solidId, historyId));
    const std::string historyHandle = pv3dSolidHandleText(historyId);

    // The 2007 format has a history field and the 2004 format has none, so the two leave the
    // object out in different ways.
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1021, KtDb::kDwgAC1018}) {
        SCOPED_TRACE(static_cast<int>(version));
        const Pv3dSolidGroups groups = saveDxf(db, version);
        const Pv3dSolidGroups record = pv3dSolidRecord(groups, "3DSOLID", "9C");
        ASSERT_FALSE(record.empty());
        // The handle must not turn up at all, neither as an object nor through a reference that
        // would dangle.
        EXPECT_FALSE(pv3dSolidHasHandle(groups, historyHandle));
        // 2007 writes the field, null; 2004 has none and carries no round trip either.
        const std::vector<std::string> ids = pv3dSolidValues(record, 350);
        if (version == KtDb::kDwgAC1021)
            EXPECT_EQ(ids, std::vector<std::string>{"0"});
        else
            EXPECT_TRUE(ids.empty());
        // A round-trip record would point to an object the file does not hold, so its marker must
        // be missing too.
        for (const auto &group : groups)
            EXPECT_NE(group.second, "ACAD_SOLID_HIST");
        // The drawing keeps its history.
        EXPECT_EQ(solidHistoryOf(solidId), historyId);
        EXPECT_FALSE(historyId.isErased());
    }
    // Its own version writes the id.
    const Pv3dSolidGroups groups = saveDxf(db, KtDb::kDwgAC1024);
    EXPECT_EQ(pv3dSolidValues(pv3dSolidRecord(groups, "3DSOLID", "9C"), 350),
              std::vector<std::string>{historyHandle});
}

TEST_F(KtDb3dSolidHistoryTest, ADxfSolidOf2007OrLaterReadsItsHistoryId)
{
    const std::string source = pv3dSolidCorpusDir() + "/dxf/ezdxf/examples_dxf__uncommon.dxf";
    if (!std::ifstream(source).good())
        GTEST_SKIP() << "no corpus";
    // A 2018 file, which the reader takes as one of 2013 once its header says so.
    std::ifstream in(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // First occurrence only, which is the version in the header. Both version strings have 6
    // characters, so nothing after it moves.
    const std::size_t version = bytes.find("AC1032");
    ASSERT_NE(version, std::string::npos);
    bytes.replace(version, 6, "AC1027");
    const std::size_t maintenance = bytes.find("$ACADMAINTVER\n 90\n");
    // The searched text begins with 13 characters of name and a line break, so offset 14 is the
    // group code line: its 3 characters " 90" become " 70". A file without this exact text is left
    // as it is.
    if (maintenance != std::string::npos)
        bytes.replace(maintenance + 14, 3, " 70");
    const std::string copy = pv3dSolidTempFile("pvSolidUncommon", ".dxf");
    ASSERT_FALSE(copy.empty());
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(copy, std::ios::binary) << bytes;
    KtDbDatabase db(false, true);
    const Tavo::ErrorStatus read = db.dxfIn(std::filesystem::path(copy).wstring().c_str());
    // Removed before the status is checked, so that a failed read does not leave the copy behind.
    std::remove(copy.c_str());
    ASSERT_EQ(read, Tavo::eOk);
    // Pairs of handles in that drawing: a solid and the history object it must point to.
    for (const auto &[solid, history] : {std::pair{L"62C", L"62D"}, std::pair{L"622", L"625"}}) {
        // Checked for null first; otherwise two failed lookups would compare equal and the test
        // would pass.
        const KtDbObjectId historyId = solidHistoryIdAt(db, history);
        ASSERT_FALSE(historyId.isNull());
        EXPECT_EQ(solidHistoryOf(solidHistoryIdAt(db, solid)), historyId);
    }
}

TEST_F(KtDb3dSolidHistoryTest, DwgFilesCarryTheHistoryAsAFieldOrThroughTheRoundTrip)
{
    const std::string source =
            pv3dSolidCorpusDir() + "/dxf/ezdxf/exploration__acis__torus_r2004.dxf";
    if (!std::ifstream(source).good())
        GTEST_SKIP() << "no corpus";
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    auto *history = new KtDbXrecord;
    KtDbObjectId solidId;
    KtDbObjectId historyId;
    ASSERT_NO_FATAL_FAILURE(giveSolidHistory(db, history, solidId, historyId));

    // The same history goes through both ways: as a field of the solid in 2007 and through the
    // round-trip record in 2004.
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1021, KtDb::kDwgAC1018}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::string name = pv3dSolidTempFile("pvSolidHistory", ".dwg");
        ASSERT_FALSE(name.empty());
        const std::wstring path = std::filesystem::path(name).wstring();
        ASSERT_EQ(db.saveAs(path.c_str(), false, version), Tavo::eOk);
        // The save must not change the open drawing: the id is the same and the solid has gained
        // no extension dictionary.
        EXPECT_EQ(solidHistoryOf(solidId), historyId);
        EXPECT_TRUE(solidHistoryExtDict(solidId).isNull());
        KtDbDatabase reloaded(false, true);
        const Tavo::ErrorStatus read = reloaded.readDwgFile(path.c_str());
        // Finishes reading and lets go of the file, so that it can be removed while the database
        // is still in use.
        if (read == Tavo::eOk)
            (void)reloaded.closeInput(true);
        std::remove(name.c_str());
        ASSERT_EQ(read, Tavo::eOk);
        const KtDbObjectId loaded = solidHistoryIdAt(reloaded, L"9C");
        const KtDbObjectId loadedHistory = solidHistoryOf(loaded);
        ASSERT_FALSE(loadedHistory.isNull());
        EXPECT_EQ(loadedHistory.handle(), historyId.handle());
        EXPECT_FALSE(loadedHistory.isErased());
        const KtDbObjectId dictionary = solidHistoryExtDict(loaded);
        // After loading, nothing of the round trip may remain; a dictionary made just to carry the
        // record goes with it.
        EXPECT_TRUE(dictionary.isNull() || dictionary.isErased());
    }
}
