// The groups and draw-order tables of the corpus's text DXF files: they load as their classes,
// members carry their group as reactor, and a DXF save and reload keeps members and order.

#include "KtDbGroup.h"
#include "KtDbImpSortentsTable.h"
#include "KtDbSortentsTable.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbSaveLoadTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Holds what is compared as handle strings, not object ids, since ids belong to one open database
// while handles are written to the file. Two snapshots from different databases can then be
// compared with a plain ==.
struct CorpusOrders
{
    /// Group key: member handles in order.
    std::map<std::string, std::vector<std::string>> groups;
    /// Block handle: the entity handles in draw order.
    std::map<std::string, std::vector<std::string>> tables;
    // Counts memberships, not entities: a member that lacks the link to both of its two groups
    // adds 2.
    int unlinked = 0;
    int wrongClass = 0;
};

// Reads the groups first, then the draw order of each block. It is run on the source and on the
// reloaded drawing, so whatever it skips in one must show up as a missing key in the other.
CorpusOrders corpusOrders(KtDbDatabase &db)
{
    CorpusOrders out;
    KtDbDictionary *groups = nullptr;
    if (db.getGroupDictionary(groups, KtDb::kForRead) == Tavo::eOk && groups) {
        for (const auto &entry : saveLoadEntries(groups)) {
            KtDbObject *object = nullptr;
            // An entry that does not open gets no key and does not count as a wrong class.
            if (ktdbOpenKtDbObject(object, entry.second, KtDb::kForRead) != Tavo::eOk)
                continue;
            if (KtDbGroup *group = KtDbGroup::cast(object)) {
                KtArray<KtDbObjectId> members;
                (void)group->allEntityIds(members);
                // Taking the list before the loop creates the key even when the group has no
                // members, so an empty group is compared too.
                auto &list = out.groups[entry.first];
                for (int i = 0; i < members.length(); ++i) {
                    list.push_back(saveLoadHandle(members[i]));
                    KtDbObject *member = nullptr;
                    // A member that does not open keeps its place in the list; only the reactor
                    // check is passed over.
                    if (ktdbOpenKtDbObject(member, members[i], KtDb::kForRead) == Tavo::eOk) {
                        if (!member->hasPersistentReactor(group->objectId()))
                            ++out.unlinked;
                        (void)member->close();
                    }
                }
            } else {
                ++out.wrongClass;
            }
            (void)object->close();
        }
        (void)groups->close();
    }
    KtDbBlockTable *blocks = nullptr;
    if (db.getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk)
        return out;
    KtDbBlockTableIterator *it = nullptr;
    (void)blocks->newIterator(it);
    // The status of newIterator is dropped, so the pointer itself is tested before use.
    for (; it && !it->done(); it->step()) {
        KtDbBlockTableRecord *record = nullptr;
        if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbSortentsTable *table = nullptr;
        // Blocks without a draw-order table get no key, which keeps them apart from blocks whose
        // table is empty.
        if (KtDbSortEntsTabUtil::openBTRSortEntsTab(record, table) && table) {
            KtArray<KtDbObjectId> order;
            (void)table->getFullDrawOrder(order);
            auto &list = out.tables[saveLoadHandle(record->objectId())];
            for (int i = 0; i < order.length(); ++i)
                list.push_back(saveLoadHandle(order[i]));
            (void)table->close();
        }
        (void)record->close();
    }
    delete it;
    (void)blocks->close();
    return out;
}

class KtDbGroupCorpusTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbGroupCorpusTest() : PvDbSaveLoadDrawingTest(true) {}
};

} // namespace

TEST_F(KtDbGroupCorpusTest, GroupsAndDrawOrderOfTheTextCorpusSurviveADxfSave)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    int groups = 0;
    int tables = 0;
    pvDbForEachCorpusDxf("AC1012", "AC1027", [&](const std::string &path, const std::string &) {
        const std::string full = pvDbCorpusPath() + "/" + path;
        KtDbDatabase source(false, true);
        if (source.dxfIn(std::wstring(full.begin(), full.end()).c_str()) != Tavo::eOk)
            return true;
        const CorpusOrders before = corpusOrders(source);
        // Drawings with neither groups nor draw-order tables are not saved. This also means that
        // each drawing counted below raises groups + tables by at least 1.
        if (before.groups.empty() && before.tables.empty())
            return true;
        groups += static_cast<int>(before.groups.size());
        tables += static_cast<int>(before.tables.size());
        EXPECT_EQ(before.wrongClass, 0);
        EXPECT_EQ(before.unlinked, 0);
        const std::wstring out = tempPath("groupcorpus");
        EXPECT_EQ(source.dxfOut(out.c_str()), Tavo::eOk);
        KtDbDatabase read(false, true);
        EXPECT_EQ(read.dxfIn(out.c_str()), Tavo::eOk);
        // With the variable set, the saved file is moved to that directory and named after the
        // running total: 3 groups and 1 table so far give 4.dxf. The total grows with each saved
        // drawing, so names do not repeat within a run. The file has been read by now, so moving
        // or removing it does not disturb the reload.
        if (const char *keep = std::getenv("PV_KEEP_GROUP_DXF")) {
            const std::string copy =
                    std::string(keep) + "/" + std::to_string(groups + tables) + ".dxf";
            std::rename(std::string(out.begin(), out.end()).c_str(), copy.c_str());
        } else {
            std::remove(std::string(out.begin(), out.end()).c_str());
        }
        const CorpusOrders after = corpusOrders(read);
        EXPECT_EQ(after.groups, before.groups);
        EXPECT_EQ(after.tables, before.tables);
        EXPECT_EQ(after.unlinked, 0);
        return true;
    });
    std::printf("groups %d, draw-order tables %d\n", groups, tables);
    // Without this the test would pass on a corpus in which no drawing had anything to compare.
    EXPECT_GT(groups + tables, 0);
}
