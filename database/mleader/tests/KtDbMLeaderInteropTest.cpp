// Multileaders among the other objects of a drawing through older and current files: a load
// takes back the multileader's own round-trip record and leaves every other object's alone, and
// a 2000 drawing's multileader keeps what its record carried through a 2013 save.

#include "KtDbDictionary.h"
#include "KtDbLine.h"
#include "KtDbXrecord.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDwgTestSupport.h"
#include "PvMLeaderTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const wchar_t kInteropRecordKey[] = L"ACAD_XREC_ROUNDTRIP";

/// The groups of a record as (code, text) pairs, short and string values only.
using InteropGroups = std::vector<std::pair<int, std::wstring>>;

InteropGroups interopGroupsOf(const resbuf *chain)
{
    InteropGroups groups;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        if (GetResvalTypeFromDxftype(rb->restype) == RB_STRING)
            groups.emplace_back(rb->restype, rb->resval.rstring ? rb->resval.rstring : L"");
        else
            groups.emplace_back(rb->restype, std::to_wstring(rb->resval.rint));
    }
    return groups;
}

/// What an object holds under "ACAD_XREC_ROUNDTRIP" in its extension dictionary; found is false
/// when the object has no such record.
struct InteropRecord
{
    bool found = false;
    InteropGroups groups;
};

InteropRecord interopRecordOf(KtDbDatabase &drawing, const KtDbObjectId &id)
{
    InteropRecord record;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return record;
    const KtDbObjectId dictionaryId = object->extensionDictionary();
    (void)object->close();
    KtDbDictionary *dictionary = nullptr;
    if (dictionaryId.isNull()
        || ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForRead) != Tavo::eOk)
        return record;
    KtDbObjectId recordId;
    KtDbXrecord *xrecord = nullptr;
    if (dictionary->getAt(kInteropRecordKey, recordId) == Tavo::eOk
        && ktdbOpenObjectAs(recordId, xrecord, KtDb::kForRead) == Tavo::eOk) {
        record.found = true;
        resbuf *chain = nullptr;
        EXPECT_EQ(xrecord->rbChain(&chain, &drawing), Tavo::eOk);
        record.groups = interopGroupsOf(chain);
        (void)ktutRelRb(chain);
        (void)xrecord->close();
    }
    (void)dictionary->close();
    return record;
}

/// The object of drawing with the handle of id (of another drawing); null when there is none.
KtDbObjectId interopSameHandle(KtDbDatabase &drawing, const KtDbObjectId &id)
{
    KtDbObjectId found;
    (void)drawing.getKtDbObjectId(found, false, id.handle());
    return found;
}

bool interopExtendsLeaderToText(const KtDbObjectId &id)
{
    KtDbMLeader *mleader = nullptr;
    if (ktdbOpenObjectAs(id, mleader, KtDb::kForRead) != Tavo::eOk)
        return false;
    const bool extend = pvMLeaderImp(mleader)->m_extendLeaderToText;
    (void)mleader->close();
    return extend;
}

class KtDbMLeaderInteropTest : public PvMLeaderTest
{
protected:
    std::string scratch(const char *tag, const char *extension) const
    {
        return (std::filesystem::temp_directory_path()
                / (std::string("pv-mleader-interop-") + tag + "-" + std::to_string(::getpid())
                   + extension))
                .string();
    }

    /// Loads path (DWG or DXF) into drawing, made the working database.
    void load(KtDbDatabase &drawing, const std::string &path, bool dwg)
    {
        m_host.setWorkingDatabase(&drawing);
        if (dwg) {
            const PvDwgLoad loaded = pvDwgReadAndClose(drawing, path);
            ASSERT_EQ(loaded.read, Tavo::eOk);
            ASSERT_EQ(loaded.close, Tavo::eOk);
        } else {
            ASSERT_EQ(drawing.dxfIn(std::filesystem::path(path).wstring().c_str()), Tavo::eOk);
        }
    }
};

} // namespace

// The multileader's record and another object's record under the same key, with the very
// groups the multileader writes: the load takes the first back and never touches the second.
TEST_F(KtDbMLeaderInteropTest, ALoadTakesBackOnlyTheMultileadersOwnRoundTripRecord)
{
    KtDbMLeader *made =
            makeMLeader({{0,
                          KtGePoint3d(8.0, 5.0, 0.0),
                          KtGeVector3d::kXAxis,
                          1.0,
                          {{0, {KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(4.0, 5.0, 0.0)}}}}});
    pvMLeaderImp(made)->m_extendLeaderToText = true;
    const KtDbObjectId mleaderId = appendToModelSpace(made);

    auto *line = new KtDbLine(KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(3.0, 1.0, 0.0));
    line->setDatabaseDefaults(db.get());
    const KtDbObjectId lineId = appendToModelSpace(line);
    const InteropGroups lineGroups = {{102, L"ACAD_ROUNDTRIP_2012_MLEADER"}, {295, L"1"}};
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, lineId, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(object->createExtensionDictionary(), Tavo::eOk);
        KtDbDictionary *dictionary = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(object->extensionDictionary(), dictionary, KtDb::kForWrite),
                  Tavo::eOk);
        auto *xrecord = new KtDbXrecord;
        KtDbObjectId xrecordId;
        ASSERT_EQ(dictionary->setAt(kInteropRecordKey, xrecord, xrecordId), Tavo::eOk);
        resbuf *chain = ktutBuildList(102, L"ACAD_ROUNDTRIP_2012_MLEADER", 295, 1, RB_NONE);
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(xrecord->setFromRbChain(*chain, db.get()), Tavo::eOk);
        (void)ktutRelRb(chain);
        EXPECT_EQ(xrecord->close(), Tavo::eOk);
        EXPECT_EQ(dictionary->close(), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
    }

    const struct
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
        bool recordInFile; // the version has no field for the flag: the record carries it
    } saves[] = {
            {"R2007 DWG", true, KtDb::kDwgAC1021, true},
            {"R2004 DWG", true, KtDb::kDwgAC1018, true},
            {"R2010 DWG", true, KtDb::kDwgAC1024, true},
            {"R2013 DWG", true, KtDb::kDwgAC1027, false},
            {"R2007 DXF", false, KtDb::kDwgAC1021, true},
            {"R2013 DXF", false, KtDb::kDwgAC1027, false},
    };

    for (const auto &save : saves) {
        SCOPED_TRACE(save.name);
        const std::string path = scratch("own", save.dwg ? ".dwg" : ".dxf");
        const std::wstring wide = std::filesystem::path(path).wstring();
        ASSERT_EQ(save.dwg ? db->saveAs(wide.c_str(), false, save.version)
                           : db->dxfOut(wide.c_str(), 16, save.version),
                  Tavo::eOk);
        if (!save.dwg) {
            // The file holds the line's record and, where the version needs it, the
            // multileader's.
            const std::string text = pvDwgFileContents(path);
            int records = 0;
            for (std::size_t at = text.find("ACAD_ROUNDTRIP_2012_MLEADER"); at != std::string::npos;
                 at = text.find("ACAD_ROUNDTRIP_2012_MLEADER", at + 1))
                ++records;
            EXPECT_EQ(records, save.recordInFile ? 2 : 1);
        }
        // The save leaves the drawing's records as they were.
        EXPECT_FALSE(interopRecordOf(*db, mleaderId).found);
        EXPECT_EQ(interopRecordOf(*db, lineId).groups, lineGroups);
        {
            KtDbDatabase read(false, true);
            load(read, path, save.dwg);
            const KtDbObjectId readMLeader = interopSameHandle(read, mleaderId);
            const KtDbObjectId readLine = interopSameHandle(read, lineId);
            ASSERT_FALSE(readMLeader.isNull());
            ASSERT_FALSE(readLine.isNull());
            EXPECT_TRUE(interopExtendsLeaderToText(readMLeader));
            EXPECT_FALSE(interopRecordOf(read, readMLeader).found);
            const InteropRecord kept = interopRecordOf(read, readLine);
            EXPECT_TRUE(kept.found);
            EXPECT_EQ(kept.groups, lineGroups);
            m_host.setWorkingDatabase(db.get());
        }
        std::filesystem::remove(path);
    }
}

// The 2000 drawing's multileader carries its flag to extend the leader to the text in its record
// (the only entry of its extension dictionary): the load takes it back and leaves no record nor
// dictionary, and a 2013 save, which has a field for it, keeps it with no record either.
TEST_F(KtDbMLeaderInteropTest, A2000DrawingsMultileaderTakesBackItsRecordAndKeepsItIn2013)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    const std::string input = pvDbCorpusPath() + "/dwg/libredwg/test__test-data__example_2000.dwg";
    if (!std::filesystem::exists(input))
        GTEST_SKIP() << "no " << input;
    KtDbDatabase drawing(false, true);
    load(drawing, input, true);
    KtDbObjectId id;
    ASSERT_EQ(drawing.getKtDbObjectId(id, false, KtDbHandle(0x640)), Tavo::eOk);
    {
        KtDbMLeader *mleader = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, mleader, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(pvMLeaderImp(mleader)->m_extendLeaderToText);
        EXPECT_TRUE(mleader->extensionDictionary().isNull());
        EXPECT_EQ(mleader->close(), Tavo::eOk);
    }

    const std::string path = scratch("example-2000", ".dwg");
    ASSERT_EQ(
            drawing.saveAs(std::filesystem::path(path).wstring().c_str(), false, KtDb::kDwgAC1027),
            Tavo::eOk);
    {
        KtDbDatabase read(false, true);
        load(read, path, true);
        const KtDbObjectId readId = interopSameHandle(read, id);
        ASSERT_FALSE(readId.isNull());
        EXPECT_TRUE(interopExtendsLeaderToText(readId));
        EXPECT_FALSE(interopRecordOf(read, readId).found);
    }
    m_host.setWorkingDatabase(db.get());
    std::filesystem::remove(path);
}
