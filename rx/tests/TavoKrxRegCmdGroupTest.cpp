/*
 * Checks a command group's lookup by name, its ownership of commands, the count it reports and the
 * merging of two groups. Deletions are watched through a vector that tracked commands write to as
 * they die, and order is watched through regCommandsOf, which walks the group's iterator. A new
 * command goes to the front, so expected lists read in reverse order of insertion. The vector must
 * outlive the groups that report to it, so the tests declare it first.
 */
#include "TavoKrxRegCmdGroup.h"

#include "KtRxIterator.h"
#include "TavoKrxRegTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

std::vector<std::wstring> regCommandsOf(const TavoKrxRegCmdGroup &group)
{
    std::vector<std::wstring> names;
    // The caller owns the iterator that newIterator returns, so it is held in a unique_ptr.
    std::unique_ptr<KtRxIterator> it(group.newIterator());
    for (; !it->done(); it->next()) {
        // The cast is unchecked and holds because the group's members are TavoKrxRegCommand
        // objects. The runtime class cannot be asked, since isA() answers null for them.
        auto *command = static_cast<TavoKrxRegCommand *>(it->object());
        // A null name is written as <null>, because a std::wstring must not be built from a null
        // pointer.
        names.push_back(std::wstring(command->globalName() ? command->globalName() : L"<null>")
                        + L"/" + (command->localName() ? command->localName() : L"<null>"));
    }
    return names;
}

using Names = std::vector<std::wstring>;

TEST(TavoKrxRegCmdGroup, LookupIgnoresCaseAndFindsTheLastInsertedFirst)
{
    TavoKrxRegCmdGroup group(L"Draw");
    group.insertCommand(new TavoKrxRegCommand(L"LINE", L"old-line"));
    group.insertCommand(new TavoKrxRegCommand(L"line", L"new-line"));
    group.insertCommand(new TavoKrxRegCommand(nullptr, L"nameless"));
    // A null command is ignored, so the count below is 3 and not 4.
    group.insertCommand(nullptr);
    EXPECT_STREQ(group.name(), L"Draw");
    EXPECT_EQ(group.count(), 3);

    struct Case
    {
        const char *what;
        const wchar_t *name;
        bool byGlobal;
        const wchar_t *foundLocal; // null: no match
    };

    // The collection order is nameless, new-line, old-line. "Line" passes over the nameless
    // command, then matches "line" without regard to case before the search gets to "LINE".
    const Case cases[] = {
            {"global, other case, last inserted wins", L"Line", true, L"new-line"},
            {"by local name", L"OLD-LINE", false, L"old-line"},
            {"local name is not a global one", L"old-line", true, nullptr},
            {"global name is not a local one", L"LINE", false, nullptr},
            {"a command without a global name never matches", nullptr, true, nullptr},
            {"no such command", L"CIRCLE", true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer starts as a non-null value that is not dereferenced, so a miss that leaves
        // it untouched fails the null check.
        TavoKrxRegCommand *found = reinterpret_cast<TavoKrxRegCommand *>(&group); // must be reset
        EXPECT_EQ(group.lookupCmd(c.name, c.byGlobal, 0, found), c.foundLocal != nullptr);
        if (c.foundLocal) {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found->localName(), c.foundLocal);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
}

TEST(TavoKrxRegCmdGroup, RemovalDeletesOwnedCommandsAndKeepsTheCount)
{
    // Declared outside the block, so the group's destructor can still write to it when the block
    // ends.
    Names deaths;
    {
        TavoKrxRegCmdGroup group(nullptr);
        EXPECT_EQ(group.name(), nullptr);
        for (const wchar_t *name : {L"A", L"B", L"b", L"C"})
            group.insertCommand(new TrackedRegCommand(name, name, &deaths));
        ASSERT_EQ(regCommandsOf(group), (Names{L"C/C", L"b/b", L"B/B", L"A/A"}));

        // The order is C, b, B, A and case is ignored, so "B" removes b/b and leaves B/B in place.
        group.removeCommand(L"B"); // the first match in collection order only
        EXPECT_EQ(deaths, Names{L"b/b"});
        EXPECT_EQ(group.count(), 3);
        group.removeCommand(L"nothing");
        group.removeCommand(nullptr);
        EXPECT_EQ(group.count(), 3);

        // Taken out, not deleted, and the count does not follow.
        std::unique_ptr<TavoKrxRegCommand> front(group.removeFrontCommand());
        ASSERT_NE(front, nullptr);
        EXPECT_STREQ(front->globalName(), L"C");
        EXPECT_EQ(group.count(), 3);
        EXPECT_EQ(regCommandsOf(group), (Names{L"B/B", L"A/A"}));
        // Deleting C/C here also logs it, so the log is cleared before the group's own deletions
        // are checked.
        front.reset();
        deaths.clear();

        group.removeAllCommands();
        EXPECT_EQ(deaths, (Names{L"B/B", L"A/A"}));
        // The count stood at 3 with two commands held, so it must be set to zero. Subtracting one
        // per deletion would leave 1.
        EXPECT_EQ(group.count(), 0);
        EXPECT_EQ(group.removeFrontCommand(), nullptr);

        group.insertCommand(new TrackedRegCommand(L"D", L"d", &deaths));
        deaths.clear();
    }
    EXPECT_EQ(deaths, Names{L"D/d"}); // the destructor deletes what is left
}

TEST(TavoKrxRegCmdGroup, CombineKeepsThisGroupsCommandOnAClash)
{
    Names deaths;
    TavoKrxRegCmdGroup mine(L"G");
    mine.insertCommand(new TrackedRegCommand(L"SHARED", L"mine", &deaths));
    TavoKrxRegCmdGroup other(L"G");
    other.insertCommand(new TrackedRegCommand(L"ONLY", L"theirs", &deaths));
    other.insertCommand(new TrackedRegCommand(L"shared", L"theirs", &deaths));

    // The other group is walked as shared, ONLY. "shared" clashes with "SHARED" when case is
    // ignored, so the incoming command is deleted, while ONLY moves to the front of this group.
    mine.combineGroup(&other);
    EXPECT_EQ(deaths, Names{L"shared/theirs"});
    EXPECT_EQ(regCommandsOf(mine), (Names{L"ONLY/theirs", L"SHARED/mine"}));
    EXPECT_EQ(mine.count(), 2);
    EXPECT_TRUE(regCommandsOf(other).empty());
    EXPECT_EQ(other.count(), 2); // left as it was

    mine.combineGroup(nullptr);
    mine.combineGroup(&mine); // must return rather than cycle through its own commands
    EXPECT_EQ(regCommandsOf(mine), (Names{L"ONLY/theirs", L"SHARED/mine"}));
    EXPECT_EQ(mine.count(), 2);
}
