/*
 * Checks the record of one demand-loaded application: its text fields, the groups it owns, the
 * search for a command through those groups, and the merging of two records. groupWith builds
 * tracked groups whose ownership passes to the record, and groupsOf reads their names back in
 * collection order. Groups and commands are both inserted at the front, so the later one is met
 * first in a search. A shared log of deletions shows what a merge or a destructor has deleted.
 */
#include "TavoRegisterKrxInfo.h"

#include "KtRxIterator.h"
#include "TavoKrxRegTestSupport.h"
#include "TavoRegisterKrxStack.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Names = std::vector<std::wstring>;

Names groupsOf(const TavoRegisterKrxInfo &info)
{
    // A group must have a name to be listed here, since a null name cannot become a std::wstring.
    Names names;
    std::unique_ptr<KtRxIterator> it(info.newIterator());
    for (; !it->done(); it->next())
        names.emplace_back(static_cast<TavoKrxRegCmdGroup *>(it->object())->name());
    return names;
}

// Commands are inserted in the order listed, so the group yields them reversed. The caller owns
// the returned group until it hands it to a record, and without a log the deletions go unreported.
TavoKrxRegCmdGroup *
groupWith(const wchar_t *name,
          std::initializer_list<std::pair<const wchar_t *, const wchar_t *>> commands,
          Names *deaths = nullptr)
{
    auto *group = new TrackedRegGroup(name, deaths);
    for (const auto &command : commands)
        group->insertCommand(new TrackedRegCommand(command.first, command.second, deaths));
    return group;
}

} // namespace

TEST(TavoRegisterKrxInfo, ConstructorFillsTheRecordAndOwnsTheGroup)
{
    // The application name is passed with quotation marks around it and is expected back without
    // them.
    TavoRegisterKrxInfo info(
            L"\"Tools\"", L"Tools.dll", L"tool commands",
            TavoApp::LoadReasons(TavoApp::kOnCommandInvocation | TavoApp::kTransparentlyLoadable),
            groupWith(L"Main", {}));
    EXPECT_STREQ(info.appName(), L"Tools");
    EXPECT_STREQ(info.moduleName(), L"Tools.dll");
    EXPECT_STREQ(info.appDesc(), L"tool commands");
    EXPECT_EQ(info.loadReason(), TavoApp::kOnCommandInvocation | TavoApp::kTransparentlyLoadable);
    EXPECT_EQ(groupsOf(info), Names{L"Main"});
    EXPECT_STREQ(info.findGroupByName(L"MAIN")->name(), L"Main");
    // An empty or null name finds no group, even though the record holds one.
    EXPECT_EQ(info.findGroupByName(L""), nullptr);
    EXPECT_EQ(info.findGroupByName(nullptr), nullptr);
    EXPECT_EQ(info.findGroupByName(L"Other"), nullptr);

    // A record accepts null for its texts and its group, and then has no groups at all.
    TavoRegisterKrxInfo bare(nullptr, nullptr, nullptr, TavoApp::kOnLoadRequest, nullptr);
    EXPECT_TRUE(groupsOf(bare).empty());
    EXPECT_EQ(bare.appName(), nullptr);

    // None of the registry's classes is registered with the runtime system.
    TavoKrxRegCommand command(L"A", L"a");
    TavoRegisterKrxStack stack;
    for (const KtRxObject *object :
         {static_cast<const KtRxObject *>(&info), static_cast<const KtRxObject *>(&command),
          static_cast<const KtRxObject *>(info.findGroupByName(L"Main")),
          static_cast<const KtRxObject *>(&stack)})
        EXPECT_EQ(object->isA(), nullptr);
}

TEST(TavoRegisterKrxInfo, FindCommandByNameSearchesGroupsInOrderGlobalNamesFirst)
{
    TavoRegisterKrxInfo info(L"App", L"App.dll", nullptr, TavoApp::kOnLoadRequest, nullptr);
    // Commands come out in reverse order of insertion, groups too.
    info.insertGroup(
            groupWith(L"First", {{L"TWO", L"DEUX"}, {L"ONE", L"two"}, {L"ALPHA", L"BETA"}}));
    info.insertGroup(groupWith(L"Second", {{L"BETA", L"GAMMA"}}));
    ASSERT_EQ(groupsOf(info), (Names{L"Second", L"First"}));

    struct Case
    {
        const char *what;
        const wchar_t *group;
        const wchar_t *command;
        const wchar_t *foundGlobal; // null: not found
    };

    // Within First, "two" is the local name of ONE, which comes before TWO. TWO is still found,
    // because global names are tried before local ones.
    const Case cases[] = {
            {"every group, the later group first", nullptr, L"beta", L"BETA"},
            {"in the named group a local name matches", L"first", L"beta", L"ALPHA"},
            {"a global name beats an earlier local name", L"First", L"two", L"TWO"},
            {"local name across groups", nullptr, L"gamma", L"BETA"},
            {"not in the named group", L"Second", L"alpha", nullptr},
            {"no such group", L"Third", L"alpha", nullptr},
            {"no such command", nullptr, L"delta", nullptr},
            {"null command", nullptr, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The record still owns the command it returns, so the test must not delete it.
        TavoKrxRegCommand *found = info.findCommandByName(c.group, c.command);
        if (c.foundGlobal) {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found->globalName(), c.foundGlobal);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
}

TEST(TavoRegisterKrxInfo, CombineMergesGroupsOfOneNameAndMovesTheRest)
{
    Names deaths;
    {
        TavoRegisterKrxInfo mine(L"App", L"App.dll", nullptr, TavoApp::kOnLoadRequest,
                                 groupWith(L"Draw", {{L"LINE", L"mine"}}, &deaths));
        TavoRegisterKrxInfo other(L"App", L"App.dll", nullptr, TavoApp::kOnLoadRequest, nullptr);
        other.insertGroup(groupWith(L"Edit", {{L"MOVE", L"theirs"}}, &deaths));
        other.insertGroup(groupWith(L"DRAW", {{L"line", L"theirs"}, {L"ARC", L"theirs"}}, &deaths));

        // The other record holds DRAW, then Edit. DRAW meets Draw: its "line" clashes with LINE
        // and is deleted, ARC moves over, and the emptied DRAW group is deleted. Edit has no
        // counterpart, so the whole group moves to the front of this record.
        mine.combineKrxInfo(&other);
        EXPECT_EQ(deaths, (Names{L"line/theirs", L"group DRAW"}));
        EXPECT_EQ(groupsOf(mine), (Names{L"Edit", L"Draw"}));
        EXPECT_EQ(regCommandsOf(*mine.findGroupByName(L"Draw")),
                  (Names{L"ARC/theirs", L"LINE/mine"}));
        EXPECT_TRUE(groupsOf(other).empty());

        mine.combineKrxInfo(nullptr);
        mine.combineKrxInfo(&mine); // must return rather than cycle through its own groups
        EXPECT_EQ(groupsOf(mine), (Names{L"Edit", L"Draw"}));

        // Taking a group out passes ownership to the caller, hence the delete below. That delete
        // also logs Edit and MOVE, so the log is cleared afterwards.
        TavoKrxRegCmdGroup *taken = mine.removeFrontGroup();
        ASSERT_NE(taken, nullptr);
        EXPECT_STREQ(taken->name(), L"Edit");
        delete taken;
        deaths.clear();
        mine.removeAllGroups();
        // The group's entry comes first because the tracked destructor writes it before the base
        // class deletes the commands.
        EXPECT_EQ(deaths, (Names{L"group Draw", L"ARC/theirs", L"LINE/mine"}));
        EXPECT_EQ(mine.removeFrontGroup(), nullptr);
        // A record that has been emptied still accepts new groups.
        mine.insertGroup(groupWith(L"Last", {{L"END", L"e"}}, &deaths));
        deaths.clear();
    }
    EXPECT_EQ(deaths, (Names{L"group Last", L"END/e"})); // the destructor deletes the tree
}
