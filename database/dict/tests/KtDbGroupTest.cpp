// Groups in a drawing: the member list and its statuses, reactor links, filing to DWG, the
// audit, and the groups rebuilt for copied entities.

#include "KtDbGroup.h"

#include "KtDbAuditInfo.h"
#include "KtDbGroupUtil.h"
#include "KtDbIdMapping.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbXDataEditor.h"
#include "PvDbSaveLoadTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

/// Notes every finding as "value|validation|repair".
class GroupAuditLog : public KtDbAuditInfo
{
public:
    // With fix false the audit only reports; with true it also repairs, so one test can run both
    // over the same group.
    explicit GroupAuditLog(bool fix) { setFixErrors(fix); }

    using KtDbAuditInfo::printError;

    // The using declaration above keeps the other printError overloads of the base visible, which
    // this override would otherwise hide.
    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *repair) override
    {
        lines.push_back(std::wstring(value) + L"|" + validation + L"|" + repair);
    }

    std::vector<std::wstring> lines;
};

// Gives each test five lines in model space, named a to e in the order of ids, so that index 0 is
// a and index 4 is e. Groups are described by these indexes and read back as letters.
class KtDbGroupTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbGroupTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        // The base set-up comes first, as the steps below work on its db.
        PvDbSaveLoadDrawingTest::SetUp();
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        // The table can be closed here because the block record was opened in its own right and
        // stays open for write until the lines are in.
        ASSERT_EQ(table->close(), Tavo::eOk);
        modelId = model->objectId();
        // The letter's character code serves as the x coordinate, so the lines stand apart: a at
        // 97, b at 98, up to e at 101.
        for (char name : std::string("abcde")) {
            auto *line = new KtDbLine(KtGePoint3d(name, 0, 0), KtGePoint3d(name, 1, 0));
            KtDbObjectId id;
            ASSERT_EQ(model->appendKtDbEntity(id, line), Tavo::eOk);
            ASSERT_EQ(line->close(), Tavo::eOk);
            ids.push_back(id);
        }
        ASSERT_EQ(model->close(), Tavo::eOk);
    }

    /// A new group in the group dictionary under name, holding members; closed.
    KtDbObjectId addGroup(const wchar_t *name, const std::vector<int> &members,
                          bool selectable = true)
    {
        // Members are appended while the group is not yet in the drawing and has no id of its own.
        // The links from the members back to it can therefore only exist once setAt has added it,
        // and tests check them after this method returns.
        auto *group = new KtDbGroup(L"test", selectable);
        for (int m : members)
            EXPECT_EQ(group->append(ids[m]), Tavo::eOk);
        KtDbDictionary *groups = nullptr;
        EXPECT_EQ(db->getGroupDictionary(groups, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(groups->setAt(name, group, id), Tavo::eOk);
        EXPECT_EQ(groups->close(), Tavo::eOk);
        EXPECT_EQ(group->close(), Tavo::eOk);
        return id;
    }

    // The group is returned open, and the caller must close it. The result is null if the object
    // is of another class.
    static KtDbGroup *open(KtDbObjectId id, KtDb::OpenMode mode)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, mode), Tavo::eOk);
        return KtDbGroup::cast(object);
    }

    /// The members' names ('a' to 'e', '-' for an empty slot) in slot order, as the iterator
    /// does not show empty slots: through getIndex of each known entity.
    std::string slots(KtDbObjectId groupId)
    {
        // The group is opened for read here, so a test must first close the one it has open for
        // write.
        KtDbGroup *group = open(groupId, KtDb::kForRead);
        std::string text;
        KtDbGroupIterator *it = group->newIterator();
        for (; !it->done(); it->next()) {
            // Turns each id back into its letter by its place in ids, so a group of ids[1] and
            // ids[3] reads "bd". An id that is not among the five adds nothing.
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (ids[i] == it->objectId())
                    text += static_cast<char>('a' + i);
            }
        }
        // The iterator belongs to the caller and is deleted before the group it walks is closed.
        delete it;
        EXPECT_EQ(group->close(), Tavo::eOk);
        return text;
    }

    // Looks at the link from the entity's side only; whether the group lists the entity is a
    // separate matter that slots shows. The two can differ, as the audit test arranges.
    bool linked(int member, KtDbObjectId groupId)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, ids[member], KtDb::kForRead), Tavo::eOk);
        const bool has = object->hasPersistentReactor(groupId);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return has;
    }

    // Repeated indexes are kept, so {3, 3, 4} gives three ids. Tests use this to hand duplicates
    // to the group.
    KtArray<KtDbObjectId> array(const std::vector<int> &members)
    {
        KtArray<KtDbObjectId> out;
        for (int m : members)
            out.append(ids[m]);
        return out;
    }

    // The owner that copied entities are put into by deepCloneObjects.
    KtDbObjectId modelId;
    std::vector<KtDbObjectId> ids;
};

} // namespace

TEST_F(KtDbGroupTest, AddingMembersRefusesDuplicatesAndLinksThem)
{
    const KtDbObjectId g = addGroup(L"G", {});
    KtDbGroup *group = open(g, KtDb::kForWrite);
    EXPECT_EQ(group->append(ids[0]), Tavo::eOk);
    EXPECT_EQ(group->append(ids[0]), Tavo::eAlreadyInGroup);
    // The array form passes over duplicates and still returns eOk, where the single form reports
    // eAlreadyInGroup. Here b is added once and c once, which with a makes 3.
    EXPECT_EQ(group->append(array({1, 1, 2})), Tavo::eOk);
    EXPECT_EQ(group->numEntities(), 3u);
    ASSERT_EQ(group->close(), Tavo::eOk);
    // Links are checked after the group is closed.
    EXPECT_TRUE(linked(0, g));
    EXPECT_TRUE(linked(2, g));

    // prepend of [a, b] onto [c] gives [b, a, c].
    const KtDbObjectId h = addGroup(L"H", {2});
    group = open(h, KtDb::kForWrite);
    // The order is that of putting each id in front in turn: a before c gives ac, then b in front
    // gives bac.
    EXPECT_EQ(group->prepend(array({0, 1})), Tavo::eOk);
    ASSERT_EQ(group->close(), Tavo::eOk);
    EXPECT_EQ(slots(h), "bac");

    // An entity inserted is linked as an appended one; a position past the end is refused.
    group = open(h, KtDb::kForWrite);
    // The group has three slots, so 7 lies past the end. Position 1 then puts d between b and a,
    // turning bac into bdac, and a second insert of d is refused whatever the position.
    EXPECT_EQ(group->insertAt(7, ids[3]), Tavo::eInvalidIndex);
    EXPECT_EQ(group->insertAt(1, ids[3]), Tavo::eOk);
    EXPECT_EQ(group->insertAt(0, ids[3]), Tavo::eAlreadyInGroup);
    ASSERT_EQ(group->close(), Tavo::eOk);
    EXPECT_EQ(slots(h), "bdac");
    EXPECT_TRUE(linked(3, h));
}

TEST_F(KtDbGroupTest, RemovedMemberLeavesAnEmptySlotUntilTheFileIsReadBack)
{
    const KtDbObjectId g = addGroup(L"ABC", {0, 1, 2});
    KtDbGroup *group = open(g, KtDb::kForWrite);
    // A null id and an entity that is no member are told apart by their statuses, and neither
    // changes the group.
    EXPECT_EQ(group->remove(KtDbObjectId()), Tavo::eInvalidInput);
    EXPECT_EQ(group->remove(ids[4]), Tavo::eNotInGroup);
    EXPECT_EQ(group->remove(ids[0]), Tavo::eOk);
    // The count leaves out the empty slot, but positions do not: a is gone from slot 0, two
    // members remain, and b is still at index 1. The count is thus no upper bound for an index.
    EXPECT_EQ(group->numEntities(), 2u);
    unsigned int index = 0;
    EXPECT_EQ(group->getIndex(ids[1], index), Tavo::eOk);
    EXPECT_EQ(index, 1u);
    // An entity outside the group is no error for getIndex. It returns eOk and sets the index to
    // the largest unsigned value, so a caller has to test the index and not the status.
    EXPECT_EQ(group->getIndex(ids[4], index), Tavo::eOk);
    EXPECT_EQ(index, std::numeric_limits<unsigned int>::max());
    ASSERT_EQ(group->close(), Tavo::eOk);
    EXPECT_EQ(slots(g), "bc");
    EXPECT_FALSE(linked(0, g));

    const std::wstring path = tempPath("group", ".dwg");
    ASSERT_EQ(db->saveAs(path.c_str()), Tavo::eOk);
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str()), Tavo::eOk);
    std::remove(std::string(path.begin(), path.end()).c_str());
    KtDbDictionary *groups = nullptr;
    ASSERT_EQ(read.getGroupDictionary(groups, KtDb::kForRead), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(groups->getAt(L"ABC", object, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(groups->close(), Tavo::eOk);
    KtDbGroup *loaded = KtDbGroup::cast(object);
    ASSERT_NE(loaded, nullptr);
    KtArray<KtDbObjectId> members;
    ASSERT_EQ(loaded->allEntityIds(members), 2u);
    // The reloaded drawing has its own object ids, so members are matched by handle.
    EXPECT_EQ(members[0].handle(), ids[1].handle());
    EXPECT_EQ(members[1].handle(), ids[2].handle());
    // The empty slot is not there after reading back, so b moves from index 1 to index 0.
    EXPECT_EQ(loaded->getIndex(members[0], index), Tavo::eOk);
    EXPECT_EQ(index, 0u);
    EXPECT_STREQ(loaded->description(), L"test");
    const KtDbObjectId loadedId = loaded->objectId();
    ASSERT_EQ(loaded->close(), Tavo::eOk);
    // The group had to be closed first, as object pointed to it and is now reused for the member.
    ASSERT_EQ(ktdbOpenKtDbObject(object, members[0], KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(object->hasPersistentReactor(loadedId));
    ASSERT_EQ(object->close(), Tavo::eOk);
}

// Each case builds its own group, transfers within it, and compares the slot order afterwards,
// also when the call is refused.
TEST_F(KtDbGroupTest, TransferMovesBlocksOfSlots)
{
    struct Case
    {
        std::vector<int> members;
        unsigned int from, to, count;
        Tavo::ErrorStatus status;
        std::string result;
    };

    // The results are those of swapping slot pairs, not of shifting the rest along: moving slot 0
    // to 3 in abcde gives dbcae, where a shift would give bcdae. Moving up, pairs go last to
    // first: abcd from 0 to 1 with count 2 swaps slots 1 and 2 (acbd), then 0 and 1 (cabd). Moving
    // down, they go first to last: from 2 to 1 gives acbd, then acdb. In the last case to + count
    // is 1 + 0xFFFFFFFF, which wraps to 0 in 32 bits, so a bound check on that sum alone would let
    // it through.
    const Case cases[] = {
            {{0, 1, 2, 3, 4}, 0, 3, 1, Tavo::eOk, "dbcae"},
            {{0, 1, 2, 3}, 0, 1, 2, Tavo::eOk, "cabd"},
            {{0, 1, 2, 3}, 2, 1, 2, Tavo::eOk, "acdb"},
            {{0, 1, 2}, 1, 1, 1, Tavo::eInvalidInput, "abc"},
            {{0, 1, 2}, 0, 2, 0, Tavo::eInvalidInput, "abc"},
            // Ranges past the end are refused, the list unchanged.
            {{0, 1, 2}, 0, 2, 2, Tavo::eInvalidIndex, "abc"},
            {{0, 1, 2}, 5, 0, 1, Tavo::eInvalidIndex, "abc"},
            {{0, 1, 2}, 0, 1, 0xFFFFFFFFu, Tavo::eInvalidIndex, "abc"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        // A name of its own for each case, T0, T1 and so on, keeps the groups as separate entries.
        // The same lines are members of several groups at once, which is allowed.
        const std::wstring name = L"T" + std::to_wstring(n++);
        const KtDbObjectId g = addGroup(name.c_str(), c.members);
        KtDbGroup *group = open(g, KtDb::kForWrite);
        EXPECT_EQ(group->transfer(c.from, c.to, c.count), c.status);
        ASSERT_EQ(group->close(), Tavo::eOk);
        EXPECT_EQ(slots(g), c.result);
    }
}

TEST_F(KtDbGroupTest, RemoveAtChecksEveryIdFirst)
{
    const KtDbObjectId g = addGroup(L"G", {0, 1});
    KtDbGroup *group = open(g, KtDb::kForWrite);
    // The ids must lie at or after the given index. Here a is in slot 0 and the index is 1, so the
    // call is refused.
    EXPECT_EQ(group->removeAt(1, array({0})), Tavo::eInvalidInput);
    // b is a member and d is not. The count of 2 afterwards shows that b was not removed before d
    // was found to be missing.
    EXPECT_EQ(group->removeAt(0, array({1, 3})), Tavo::eNotInGroup);
    EXPECT_EQ(group->numEntities(), 2u);
    // The new member must not be in the group yet. On success it takes over the slot of the old
    // one, so ab becomes eb, and the link moves from a to e.
    EXPECT_EQ(group->replace(ids[0], ids[1]), Tavo::eAlreadyInGroup);
    EXPECT_EQ(group->replace(ids[0], ids[4]), Tavo::eOk);
    EXPECT_EQ(group->removeAt(5), Tavo::eInvalidIndex);
    ASSERT_EQ(group->close(), Tavo::eOk);
    EXPECT_FALSE(linked(0, g));
    EXPECT_TRUE(linked(4, g));
    EXPECT_EQ(slots(g), "eb");

    const KtDbObjectId empty = addGroup(L"E", {});
    group = open(empty, KtDb::kForWrite);
    // With no slots at all the status is eInvalidIndex, not the eNotInGroup that a missing id
    // gives in a group with members.
    EXPECT_EQ(group->remove(array({0})), Tavo::eInvalidIndex);
    ASSERT_EQ(group->close(), Tavo::eOk);
}

TEST_F(KtDbGroupTest, AuditRestoresAMissingReactor)
{
    const KtDbObjectId g = addGroup(L"G", {0, 1});
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, ids[1], KtDb::kForWrite), Tavo::eOk);
    // Cuts the link on the entity's side only. The group still lists b, which is the mismatch the
    // audit has to find.
    ASSERT_EQ(object->removePersistentReactor(g), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);

    GroupAuditLog report(false);
    // Open for read is enough for both audits, even the repairing one, because the missing reactor
    // is added to the entity and not to the group.
    KtDbGroup *group = open(g, KtDb::kForRead);
    EXPECT_EQ(group->audit(&report), Tavo::eLeftErrorsUnfixed);
    // One line only: a still has its link and is not reported.
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_EQ(report.lines[0], L"Entity " + std::wstring(ktdbGetObjectHNameI(ids[1]).kwszPtr())
                                       + L" in group does not have group as persistent "
                                         L"reactor|Invalid|Add persistent reactor");
    GroupAuditLog fixing(true);
    // The first audit changed nothing, so the second meets the same single error, now counted as
    // one found and one fixed.
    EXPECT_EQ(group->audit(&fixing), Tavo::eFixedAllErrors);
    EXPECT_EQ(fixing.numErrors(), 1);
    EXPECT_EQ(fixing.numFixes(), 1);
    ASSERT_EQ(group->close(), Tavo::eOk);
    EXPECT_TRUE(linked(1, g));
}

TEST_F(KtDbGroupTest, ErasedGroupUnlinksItsMembersAndErasedMembersDropOut)
{
    const KtDbObjectId g = addGroup(L"G", {0, 1, 2});
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, ids[1], KtDb::kForWrite), Tavo::eOk);
    // The entity is erased without telling the group. It drops out of the iteration and of
    // numEntities all the same, with no call to remove.
    ASSERT_EQ(object->erase(), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(slots(g), "ac");

    KtDbGroup *group = open(g, KtDb::kForWrite);
    EXPECT_EQ(group->numEntities(), 2u);
    ASSERT_EQ(group->erase(), Tavo::eOk);
    ASSERT_EQ(group->close(), Tavo::eOk);
    // Only a and c are looked at, since b is itself erased.
    EXPECT_FALSE(linked(0, g));
    EXPECT_FALSE(linked(2, g));
}

TEST_F(KtDbGroupTest, GroupsOfAnEntityAreFoundThroughItsReactors)
{
    const KtDbObjectId g = addGroup(L"G", {0, 1});
    const KtDbObjectId h = addGroup(L"H", {1, 2});
    KtArray<KtDbObjectId> found;
    // An entity in no group gives eNotInGroup, not eOk with an empty array.
    EXPECT_EQ(KtDbGroupUtil::findGroupIdArrayByElement(ids[4], found), Tavo::eNotInGroup);
    EXPECT_EQ(KtDbGroupUtil::findGroupIdArrayByElement(ids[1], found), Tavo::eOk);
    ASSERT_EQ(found.length(), 2);
    // The groups come in the order in which b was linked to them, G before H.
    EXPECT_EQ(found[0], g);
    EXPECT_EQ(found[1], h);

    KtArray<KtDbObjectId> members;
    // b belongs to both groups but is listed once, so the result is a, b, c and not four ids.
    EXPECT_EQ(KtDbGroupUtil::getEntitiesByGroups(found, members), Tavo::eOk);
    ASSERT_EQ(members.length(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(members[i], ids[static_cast<std::size_t>(i)]);

    KtDbObjectId anonymous;
    // The repeated d is dropped, leaving two members. The new group gets a generated name that
    // starts with *A, and its members are linked like those of a named one.
    EXPECT_EQ(KtDbGroupUtil::buildAnonymousGroup(anonymous, db.get(), array({3, 3, 4}), nullptr),
              Tavo::eOk);
    ASSERT_FALSE(anonymous.isNull());
    KtDbGroup *group = open(anonymous, KtDb::kForRead);
    EXPECT_TRUE(group->isAnonymous());
    EXPECT_EQ(group->numEntities(), 2u);
    EXPECT_EQ(std::wstring(group->name()).substr(0, 2), L"*A");
    ASSERT_EQ(group->close(), Tavo::eOk);
    EXPECT_TRUE(linked(3, anonymous));
}

TEST_F(KtDbGroupTest, CopiesOfAWholeSelectableGroupFormANewAnonymousGroup)
{
    const KtDbObjectId g = addGroup(L"PAIR", {0, 1});
    KtDbIdMapping mapping;
    // c is copied along although it is in no group, to show that it does not end up in the new
    // one. The mapping records which copy belongs to which source, and the next call works from
    // it.
    ASSERT_EQ(db->deepCloneObjects(array({0, 1, 2}), modelId, mapping), Tavo::eOk);
    KtDbGroupUtil::buildClonedEntsGroupFromSrcGroupDesc(mapping, true, db.get());

    KtDbDictionary *groups = nullptr;
    ASSERT_EQ(db->getGroupDictionary(groups, KtDb::kForRead), Tavo::eOk);
    std::vector<KtDbObjectId> made;
    // Everything in the dictionary besides PAIR must have been made by the call above.
    for (const auto &entry : saveLoadEntries(groups)) {
        if (entry.second != g)
            made.push_back(entry.second);
    }
    ASSERT_EQ(groups->close(), Tavo::eOk);
    ASSERT_EQ(made.size(), 1u);
    KtDbGroup *group = open(made[0], KtDb::kForRead);
    EXPECT_TRUE(group->isAnonymous());
    KtArray<KtDbObjectId> members;
    ASSERT_EQ(group->allEntityIds(members), 2u);
    ASSERT_EQ(group->close(), Tavo::eOk);
    for (int i = 0; i < 2; ++i) {
        // The pair goes in with only its key, the source id; compute fills in the copy's id as the
        // value. The new group must hold those copies in the source's order.
        KtDbIdPair pair(ids[static_cast<std::size_t>(i)], KtDbObjectId(), false);
        ASSERT_TRUE(mapping.compute(pair));
        EXPECT_EQ(members[i], pair.value());
    }

    // With only one member of the group copied, no group is made.
    KtDbIdMapping single;
    ASSERT_EQ(db->deepCloneObjects(array({0}), modelId, single), Tavo::eOk);
    KtDbGroupUtil::buildClonedEntsGroupFromSrcGroupDesc(single, true, db.get());
    ASSERT_EQ(db->getGroupDictionary(groups, KtDb::kForRead), Tavo::eOk);
    // The two entries are PAIR and the anonymous group made above.
    EXPECT_EQ(groups->numEntries(), 2);
    ASSERT_EQ(groups->close(), Tavo::eOk);
}

TEST_F(KtDbGroupTest, EditorPointsHandleItemsAtTheNewGroup)
{
    const KtDbObjectId g = addGroup(L"G", {0});
    const KtDbObjectId h = addGroup(L"H", {1});
    KtDbRegAppTable *apps = nullptr;
    ASSERT_EQ(db->getRegAppTable(apps, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbRegAppTableRecord;
    // MYAPP is registered before any extended data is written under its name.
    ASSERT_EQ(record->setName(L"MYAPP"), Tavo::eOk);
    KtDbObjectId appId;
    ASSERT_EQ(apps->add(appId, record), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
    ASSERT_EQ(apps->close(), Tavo::eOk);

    // A handle has 64 bits, at most 16 hex digits, so 20 characters leave room for the terminating
    // null.
    wchar_t oldHandle[20] = {};
    g.handle().getIntoAsciiBuffer(oldHandle);
    // 1001 names the application, 1000 is a plain string and 1005 a handle in text form; the
    // closing 0 ends the argument list. The entity does not depend on this chain after setXData,
    // so it is released at once.
    resbuf *chain = ktutBuildList(1001, L"MYAPP", 1000, L"group", 1005, oldHandle, 0);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, ids[2], KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->setXData(chain), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    (void)ktutRelRb(chain);

    // The entity c is in neither group; only its extended data mentions G. The handle text of G is
    // to be replaced by that of H.
    EXPECT_EQ(KtDbGroupUtil::replaceGroupIdInXData(ids[2], g, h, db.get()), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(object, ids[2], KtDb::kForRead), Tavo::eOk);
    // The returned chain belongs to the caller. It is still used after the entity is closed and
    // must be released.
    resbuf *data = object->xData(L"MYAPP");
    ASSERT_EQ(object->close(), Tavo::eOk);
    ASSERT_NE(data, nullptr);
    wchar_t newHandle[20] = {};
    h.handle().getIntoAsciiBuffer(newHandle);
    std::vector<std::wstring> texts;
    for (resbuf *rb = data; rb; rb = rb->rbnext) {
        // These three codes carry strings. The value is a union, so rstring may be read for string
        // codes only.
        if (rb->restype == 1000 || rb->restype == 1001 || rb->restype == 1005)
            texts.emplace_back(rb->resval.rstring);
    }
    (void)ktutRelRb(data);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"MYAPP", L"group", newHandle}));

    // Editors copied from one another own their items: both may be destroyed.
    KtDbXDataEditor first;
    ASSERT_EQ(ktdbOpenKtDbObject(object, ids[2], KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(first.syncFromKtDbObjectXData(object), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    {
        // The copy lives in an inner scope so that it is destroyed first. Reading first afterwards
        // shows that its items were not freed along with the copy.
        KtDbXDataEditor second;
        second = first;
        ASSERT_EQ(second.applications().length(), 1);
        // Different pointers with equal data lengths: the application item was duplicated, not
        // shared.
        EXPECT_NE(second.applications()[0], first.applications()[0]);
        EXPECT_EQ(second.applications()[0]->data.length(), first.applications()[0]->data.length());
    }
    EXPECT_GT(first.size(), 0u);
    // MYAPP came in with the entity's data, so adding it a second time is refused.
    EXPECT_EQ(first.addApp(appId), Tavo::eInvalidInput);
    // The lookup is case-sensitive and gives -1 for an unknown string.
    EXPECT_EQ(KtDbXDataUtils::stringIndex(L"{poly"), -1);
    EXPECT_EQ(KtDbXDataUtils::stringIndex(L"{POLY"), 2);
}
