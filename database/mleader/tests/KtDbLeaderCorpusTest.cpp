// The leaders of the corpus's leader drawings: what they load as, and that a DXF and a DWG save
// of each (2013 and 2000) reads back the same.

#include "KtDbLeader.h"
#include "KtDbLeaderImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDwgTestSupport.h"
#include "PvLeaderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Plain copied values of one leader, with ids reduced to handle numbers, so a drawing can be
// compared with its reread after the entities of both have been closed. corpusLeaders fills it for
// the loaded drawing and again for each save, and corpusExpectSame compares the two maps.
struct CorpusLeader
{
    std::vector<KtGePoint3d> vertices;
    bool splined = false;
    bool arrowHead = false;
    bool hookLine = false;
    int annotationType = -1;
    std::uint64_t annotation = 0;
};

// A null id becomes 0, so two leaders without an annotation compare equal without asking a null id
// for its handle.
std::uint64_t corpusHandle(const KtDbObjectId &id)
{
    return id.isNull() ? 0 : id.handle().value();
}

/// Every leader of model space by handle.
std::map<std::uint64_t, CorpusLeader> corpusLeaders(KtDbDatabase &drawing)
{
    std::map<std::uint64_t, CorpusLeader> leaders;
    KtDbBlockTable *table = nullptr;
    // Failures give an empty map rather than a status. The test then stops at its lookup of 0x72E,
    // or at the size comparison after a reread.
    if (drawing.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return leaders;
    KtDbBlockTableRecord *space = nullptr;
    (void)table->getAt(L"*Model_Space", space, KtDb::kForRead);
    (void)table->close();
    // The status of getAt is dropped, so the pointer staying null is what tells that there is no
    // model space. The table is already closed here on both paths.
    if (!space)
        return leaders;
    KtDbBlockTableRecordIterator *it = nullptr;
    (void)space->newIterator(it);
    // The null test on the iterator stands in for the ignored status of newIterator. Stepping sits
    // in the loop header, so the continue below still moves on to the next entity.
    for (; it && !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        // The cast gives null for other kinds of entity. The leader is the same object as the
        // entity, so the single close after this block serves both cases.
        if (KtDbLeader *leader = KtDbLeader::cast(entity)) {
            CorpusLeader &out = leaders[corpusHandle(leader->objectId())];
            for (int i = 0; i < leader->numVertices(); ++i) {
                KtGePoint3d p;
                (void)leader->vertexAt(i, p);
                out.vertices.push_back(p);
            }
            // The static_cast rests on the cast above having shown that the entity is a leader.
            const auto *imp =
                    static_cast<const KtDbLeaderImp *>(KtDbSystemInternals::getImpObject(leader));
            out.splined = leader->isSplined();
            out.arrowHead = imp->arrowHeadFlag();
            out.hookLine = leader->hasHookLine();
            out.annotationType = imp->annotationType();
            out.annotation = corpusHandle(leader->annotationObjId());
        }
        (void)entity->close();
    }
    // The iterator goes before the record it walks is closed, and deleting a null one does
    // nothing.
    delete it;
    (void)space->close();
    return leaders;
}

Tavo::ErrorStatus corpusLoad(KtDbDatabase &drawing, const std::string &path)
{
    // The length test comes first because size() - 4 is unsigned: for a three-character path it
    // would wrap and substr would throw. The comparison is case-sensitive, which suits the
    // lower-case extensions the test builds.
    if (path.size() > 4 && path.substr(path.size() - 4) == ".dxf") {
        const std::wstring wide = std::filesystem::path(path).wstring();
        return drawing.dxfIn(wide.c_str());
    }
    const PvDwgLoad load = pvDwgReadAndClose(drawing, path);
    // A read error takes precedence; a file that read well but did not close well still counts as
    // a failed load.
    return load.read != Tavo::eOk ? load.read : load.close;
}

// The ASSERT macros need a void function, and a fatal failure leaves just this function. The
// calling test carries on with its next save.
void corpusExpectSame(const std::map<std::uint64_t, CorpusLeader> &before,
                      const std::map<std::uint64_t, CorpusLeader> &after)
{
    // Equal sizes, together with finding each earlier handle below, prove that both maps hold the
    // same handles and that no leader was added.
    ASSERT_EQ(after.size(), before.size());
    for (const auto &[handle, leader] : before) {
        SCOPED_TRACE(handle);
        const auto found = after.find(handle);
        ASSERT_TRUE(found != after.end());
        const CorpusLeader &read = found->second;
        // This has to be fatal, because the loop below indexes both vectors by the same i.
        ASSERT_EQ(read.vertices.size(), leader.vertices.size());
        // Vertices are compared by distance with an absolute tolerance, which leaves room for
        // rounding when coordinates pass through DXF text. The flags, type and handle must match
        // exactly.
        for (std::size_t i = 0; i < leader.vertices.size(); ++i)
            EXPECT_LE(read.vertices[i].distanceTo(leader.vertices[i]), 1e-9);
        EXPECT_EQ(read.splined, leader.splined);
        EXPECT_EQ(read.arrowHead, leader.arrowHead);
        EXPECT_EQ(read.hookLine, leader.hookLine);
        EXPECT_EQ(read.annotationType, leader.annotationType);
        EXPECT_EQ(read.annotation, leader.annotation);
    }
}

class KtDbLeaderCorpusTest : public PvLeaderTest
{};

} // namespace

TEST_F(KtDbLeaderCorpusTest, TheLeaderDrawingsLoadTheirLeadersAndSavesKeepThem)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    const std::string dir = pvDbCorpusPath();
    const char *names[] = {"2000", "2004", "2007", "2010", "2013", "r14"};
    // Counts the files found: six names in two kinds make 12. An absent file is passed over in the
    // loop and reported by the check at the end, so the others are still tested.
    int files = 0;
    for (const char *name : names) {
        for (const char *kind : {"dxf", "dwg"}) {
            const std::string path =
                    dir + "/" + kind + "/libredwg/test__test-data__" + name + "__Leader." + kind;
            SCOPED_TRACE(path);
            if (!std::filesystem::exists(path))
                continue;
            ++files;
            KtDbDatabase drawing(false, true);
            m_host.setWorkingDatabase(&drawing);
            ASSERT_EQ(corpusLoad(drawing, path), Tavo::eOk);
            const auto leaders = corpusLeaders(drawing);
            // The leader with this handle is expected in all twelve files, so the same values are
            // checked whatever version or format the drawing came from.
            const auto first = leaders.find(0x72E);
            ASSERT_TRUE(first != leaders.end());
            const CorpusLeader &leader = first->second;
            ASSERT_EQ(leader.vertices.size(), 3u);
            EXPECT_NEAR(leader.vertices[0].x, 9.574467973499224, 1e-12);
            EXPECT_NEAR(leader.vertices[0].y, 10.0703252287432, 1e-12);
            EXPECT_TRUE(leader.splined);
            EXPECT_FALSE(leader.arrowHead);
            EXPECT_EQ(leader.annotationType, 0);
            EXPECT_EQ(leader.annotation, 0x731u);
            // The 2010 drawings are also checked for a second leader, which covers what the first
            // does not: a hook line and annotation type 1.
            if (std::string(name) == "2010") {
                const auto second = leaders.find(0x9DD);
                ASSERT_TRUE(second != leaders.end());
                EXPECT_EQ(second->second.vertices.size(), 4u);
                EXPECT_TRUE(second->second.hookLine);
                EXPECT_EQ(second->second.annotationType, 1);
                EXPECT_EQ(second->second.annotation, 0x9DEu);
            }
            // The process id keeps test runs going on at the same time from writing to each
            // other's files.
            const std::string base = (std::filesystem::temp_directory_path()
                                      / ("pv-leader-corpus-" + std::to_string(::getpid())))
                                             .string();

            // Each source goes through all four saves whatever its own format, so a DXF source is
            // also written as DWG and the reverse: 12 files by 4 saves make 48 round trips.
            const struct
            {
                const char *extension;
                KtDb::KtDbDwgVersion version;
            } saves[] = {{".dxf", KtDb::kDwgAC1027},
                         {".dxf", KtDb::kDwgAC1015},
                         {".dwg", KtDb::kDwgAC1027},
                         {".dwg", KtDb::kDwgAC1015}};

            for (const auto &save : saves) {
                SCOPED_TRACE(std::string(save.extension) + " "
                             + std::to_string(static_cast<int>(save.version)));
                const std::string out = base + save.extension;
                const std::wstring wide = std::filesystem::path(out).wstring();
                if (std::string(save.extension) == ".dxf")
                    ASSERT_EQ(drawing.dxfOut(wide.c_str(), 16, save.version), Tavo::eOk);
                else
                    ASSERT_EQ(drawing.saveAs(wide.c_str(), false, save.version), Tavo::eOk);
                // A fresh database takes the reread, so nothing of the source drawing can stand in
                // for a value the save lost. It is the working database while it loads.
                KtDbDatabase read(false, true);
                m_host.setWorkingDatabase(&read);
                ASSERT_EQ(corpusLoad(read, out), Tavo::eOk);
                corpusExpectSame(leaders, corpusLeaders(read));
                // The next save writes from the source drawing again, and the reread database ends
                // with this pass, so the host must not keep pointing at it.
                m_host.setWorkingDatabase(&drawing);
                // PV_KEEP_LEADER_DXF names a folder that keeps the DXF saves.
                if (const char *keep = std::getenv("PV_KEEP_LEADER_DXF");
                    keep && std::string(save.extension) == ".dxf")
                    std::filesystem::copy_file(
                            out,
                            std::filesystem::path(keep)
                                    / (std::string(name) + "-" + kind + "-"
                                       + std::to_string(static_cast<int>(save.version)) + ".dxf"),
                            std::filesystem::copy_options::overwrite_existing);
                // Removal waits for the optional copy above. The name is used again: both DXF
                // saves write the same path, as do both DWG saves.
                std::filesystem::remove(out);
            }
            // The drawing is destroyed at the end of this pass, so the host goes back to the
            // fixture's database first.
            m_host.setWorkingDatabase(db.get());
        }
    }
    EXPECT_EQ(files, 12);
}
