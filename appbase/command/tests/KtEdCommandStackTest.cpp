/*
 * Registers commands in stacks of named groups and checks which one a lookup finds. The order of
 * the groups is the central state: adding to a new group or finding a command moves its group to
 * the top, and both lookup and iteration start there. So the steps within a test depend on each
 * other, and moving one can change the results after it. Command names also go into a completion
 * index shared by the stacks, which must lose a name when the last command bearing it goes.
 */
#include "KtEdCommandStack.h"

#include "KtRxGenericCollection.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"
#include "TavoInputStringIndexer.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Does nothing, because these tests register commands and find them but never run one.
void stackTestCommandBody() {}

/// Adds a command whose local name is its global name.
Tavo::ErrorStatus addNamed(KtEdImpCommandStack &stack, const wchar_t *group, const wchar_t *name,
                           KtEdCommand **out = nullptr, int flags = 0)
{
    // The one name serves as global and local name alike, and the caller may leave out the pointer
    // for the new command.
    return stack.addCommand(group, name, name, flags, &stackTestCommandBody, nullptr, 0, nullptr,
                            out);
}

// Names the group on top, or gives empty text when the stack has no groups and front() answers
// null.
std::wstring topGroupName(const KtEdImpCommandStack &stack)
{
    auto *top = static_cast<KtEdImpCommandGroup *>(stack.getCommandGroups()->front());
    return top ? top->name() : L"";
}

} // namespace

// Follows one pair of groups through several lookups. Watch which group is on top after each step,
// since the next expectation rests on it.
TEST(KtEdImpCommandStack, AddingAndFindingCommands)
{
    KtEdImpCommandStack stack;
    KtEdCommand *first = nullptr;
    ASSERT_EQ(addNamed(stack, L"G1", L"LINE", &first), Tavo::eOk);
    ASSERT_NE(first, nullptr);

    KtEdCommand *second = nullptr;
    // Names are compared without regard to case. On a clash the existing command is handed out
    // together with the error, so a caller can go on with it.
    EXPECT_EQ(addNamed(stack, L"G1", L"line", &second), Tavo::eDuplicateKey);
    EXPECT_EQ(second, first);
    // A clash of the local name alone is a duplicate too.
    EXPECT_EQ(stack.addCommand(L"G1", L"OTHER", L"Line", 0, nullptr, nullptr, 0, nullptr, &second),
              Tavo::eDuplicateKey);
    EXPECT_EQ(second, first);

    // Another group may hold the same name; the nearer group wins and moves to the top.
    KtEdCommand *inG2 = nullptr;
    ASSERT_EQ(addNamed(stack, L"G2", L"LINE", &inG2), Tavo::eOk);
    EXPECT_EQ(topGroupName(stack), L"G2");
    EXPECT_EQ(stack.lookupGlobalCmd(L"line"), inG2);
    // Puts G1 above G2 again, so the same name now finds the command of G1.
    EXPECT_EQ(stack.popGroupToTop(L"g1"), Tavo::eOk);
    EXPECT_EQ(stack.lookupCmd(L"LINE", true), first);
    EXPECT_EQ(stack.popGroupToTop(L"NONE"), Tavo::eKeyNotFound);

    // "GROUP.NAME" names the group, which stays on top.
    EXPECT_EQ(stack.lookupCmd(L"G2.LINE", true), inG2);
    EXPECT_EQ(topGroupName(stack), L"G2");
    // An unknown group answers null, without falling back to the other groups and without changing
    // the order.
    EXPECT_EQ(stack.lookupCmd(L"G9.LINE", true), nullptr);
    EXPECT_EQ(topGroupName(stack), L"G2");

    EXPECT_EQ(stack.lookupLocalCmd(L"LINE"), inG2);
    EXPECT_EQ(stack.lookupCmd2(L"LINE", true, true, 0, true), nullptr); // match flag: no search
    EXPECT_EQ(stack.lookupCmd(nullptr, true), nullptr);
    KtRxDictionary *a = nullptr;
    KtRxDictionary *b = nullptr;
    EXPECT_EQ(stack.atPut(L"X", a, b), 0);
}

TEST(KtEdImpCommandStack, NameRules)
{
    KtEdImpCommandStack stack;
    // 63 characters is the longest name accepted; the one with 64 is refused.
    const std::wstring name63(63, L'A');
    const std::wstring name64(64, L'B');
    KtEdCommand *out = nullptr;
    EXPECT_EQ(addNamed(stack, L"G", name63.c_str(), &out), Tavo::eOk);
    EXPECT_NE(out, nullptr);
    EXPECT_EQ(addNamed(stack, L"G", name64.c_str(), &out), Tavo::eInvalidInput);
    // The pointer still held the command of the successful call before, so this shows that a
    // refusal clears it.
    EXPECT_EQ(out, nullptr);

    // A leading underscore is dropped from both names when the command is added, so it is found as
    // LINE.
    ASSERT_EQ(addNamed(stack, L"G", L"_LINE", &out), Tavo::eOk);
    EXPECT_STREQ(out->globalName(), L"LINE");
    EXPECT_STREQ(out->localName(), L"LINE");
    EXPECT_EQ(stack.lookupGlobalCmd(L"LINE"), out);

    // Only underscores: refused, and the caller is not handed the command of the last call.
    EXPECT_EQ(addNamed(stack, L"G", L"___", &out), Tavo::eInvalidInput);
    EXPECT_EQ(out, nullptr);

    struct Refused
    {
        const char *what;
        const wchar_t *group;
        const wchar_t *global;
        const wchar_t *local;
    };

    // Each row breaks one rule and keeps the other names good, so a refusal can be traced to a
    // single cause.
    const Refused refused[] = {
            {"no group", nullptr, L"A", L"A"},           {"empty group", L"", L"A", L"A"},
            {"no global name", L"G", nullptr, L"A"},     {"empty local name", L"G", L"A", L""},
            {"underscore local name", L"G", L"A", L"_"},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.what);
        // A value other than null, which the refused call has to overwrite. It is compared and
        // never dereferenced.
        KtEdCommand *dummy = reinterpret_cast<KtEdCommand *>(&out);
        EXPECT_EQ(stack.addCommand(r.group, r.global, r.local, 0, nullptr, nullptr, 0, nullptr,
                                   &dummy),
                  Tavo::eInvalidInput);
        EXPECT_EQ(dummy, nullptr);
    }
    EXPECT_EQ(addNamed(stack, L"G", L"A"), Tavo::eOk); // no out-pointer needed
}

// With the third argument false the search stops after the top group, and a miss leaves the order
// alone. With true it goes on downwards, and the group where it succeeds moves up: LOW changes
// places with TOP.
TEST(KtEdImpCommandStack, OnlyTheTopGroupUnlessAllGroups)
{
    KtEdImpCommandStack stack;
    KtEdCommand *circle = nullptr;
    ASSERT_EQ(addNamed(stack, L"LOW", L"CIRCLE", &circle), Tavo::eOk);
    ASSERT_EQ(addNamed(stack, L"TOP", L"ARC"), Tavo::eOk);
    EXPECT_EQ(stack.lookupCmd(L"CIRCLE", true, false), nullptr);
    EXPECT_EQ(topGroupName(stack), L"TOP");
    EXPECT_EQ(stack.lookupCmd(L"CIRCLE", true, true), circle);
    EXPECT_EQ(topGroupName(stack), L"LOW");
}

// Undefining sets a bit and keeps the command registered: 0x10 becomes 0x210 and goes back to 0x10
// when the bit is cleared. A lookup passes over such a command if the fourth argument asks for it.
TEST(KtEdImpCommandStack, UndefinedCommandsAreSkippedOnRequest)
{
    KtEdImpCommandStack stack;
    KtEdCommand *command = nullptr;
    ASSERT_EQ(addNamed(stack, L"G", L"MOVE", &command, 0x10), Tavo::eOk);
    EXPECT_EQ(command->commandUndef(true), 0x210);
    EXPECT_EQ(stack.lookupCmd(L"MOVE", true, true, true), nullptr);
    EXPECT_EQ(stack.lookupCmd(L"MOVE", true, true, false), command);
    EXPECT_EQ(command->commandUndef(false), 0x10);
    EXPECT_EQ(stack.lookupCmd(L"MOVE", true, true, true), command);
}

// Group A was added last and so lies on top. Within a group the newest command comes first, hence
// a2, a1, b2, b1.
TEST(KtEdImpCommandStack, IterationRunsFromTheTopGroupNewestFirst)
{
    KtEdImpCommandStack stack;
    ASSERT_EQ(addNamed(stack, L"B", L"b1"), Tavo::eOk);
    ASSERT_EQ(addNamed(stack, L"B", L"b2"), Tavo::eOk);
    ASSERT_EQ(addNamed(stack, L"A", L"a1"), Tavo::eOk);
    ASSERT_EQ(addNamed(stack, L"A", L"a2"), Tavo::eOk);

    std::vector<std::wstring> seen;
    KtEdCommandIterator *it = stack.iterator();
    for (; !it->done(); it->next())
        seen.push_back(std::wstring(it->commandGroup()) + L":" + it->command()->globalName());
    // Past the end the iterator stays usable: it answers null and refuses to advance.
    EXPECT_EQ(it->command(), nullptr);
    EXPECT_FALSE(it->next());
    // The caller owns what iterator() returns and has to delete it.
    delete it;
    const std::vector<std::wstring> expected = {L"A:a2", L"A:a1", L"B:b2", L"B:b1"};
    EXPECT_EQ(seen, expected);

    // Iterating over a stack without groups starts at the end, and the group name is null as well.
    KtEdImpCommandStack empty;
    KtEdCommandIterator *none = empty.iterator();
    EXPECT_TRUE(none->done());
    EXPECT_EQ(none->command(), nullptr);
    EXPECT_EQ(none->commandGroup(), nullptr);
    delete none;
}

// A group disappears with its last command, so a removal can change the list of groups. An unknown
// group is an error, but a known group that lacks the command still answers eOk.
TEST(KtEdImpCommandStack, RemovingCommandsAndGroups)
{
    KtEdImpCommandStack stack;
    ASSERT_EQ(addNamed(stack, L"SOLO", L"ONLY"), Tavo::eOk);
    ASSERT_EQ(addNamed(stack, L"PAIR", L"FIRST"), Tavo::eOk);
    ASSERT_EQ(addNamed(stack, L"PAIR", L"SECOND"), Tavo::eOk);

    EXPECT_EQ(stack.removeCmd(L"NOPE", L"ONLY"), Tavo::eKeyNotFound);
    EXPECT_EQ(stack.removeCmd(L"PAIR", L"ONLY"), Tavo::eOk); // the group does not hold it
    EXPECT_NE(stack.lookupGlobalCmd(L"ONLY"), nullptr);

    EXPECT_EQ(stack.removeCmd(L"solo", L"only"), Tavo::eOk);
    EXPECT_EQ(stack.lookupGlobalCmd(L"ONLY"), nullptr);
    EXPECT_EQ(stack.popGroupToTop(L"SOLO"), Tavo::eKeyNotFound); // its last command took it
    EXPECT_EQ(stack.getCommandGroups()->count(), 1);

    // The command's own name may serve as the name to remove, also for a group's last command.
    KtEdCommand *second = stack.lookupGlobalCmd(L"SECOND");
    ASSERT_NE(second, nullptr);
    // The name passed in belongs to the command being removed, so the stack must not read it after
    // the command is freed. From here on the pointer in this test is dangling too.
    EXPECT_EQ(stack.removeCmd(L"PAIR", second->globalName()), Tavo::eOk);
    EXPECT_EQ(stack.lookupGlobalCmd(L"SECOND"), nullptr);
    ASSERT_EQ(addNamed(stack, L"LAST", L"LONE"), Tavo::eOk);
    KtEdCommand *lone = stack.lookupGlobalCmd(L"LONE");
    ASSERT_NE(lone, nullptr);
    // The harder case: here the command takes its group with it, while the name passed in still
    // comes from that command.
    EXPECT_EQ(stack.removeCmd(L"LAST", lone->globalName()), Tavo::eOk);
    EXPECT_EQ(stack.popGroupToTop(L"LAST"), Tavo::eKeyNotFound);
    ASSERT_EQ(addNamed(stack, L"PAIR", L"SECOND"), Tavo::eOk);

    EXPECT_EQ(stack.removeGroup(L"NOPE"), Tavo::eKeyNotFound);
    // Removes the group together with the two commands still in it, FIRST and SECOND, and leaves
    // the stack without groups.
    EXPECT_EQ(stack.removeGroup(L"pair"), Tavo::eOk);
    EXPECT_TRUE(stack.getCommandGroups()->isEmpty());
    EXPECT_EQ(stack.lookupGlobalCmd(L"SECOND"), nullptr);
}

// The index is process-wide, so the names here are unusual ones that no other command should bear.
// A name goes in without its leading underscore, and leaves when the last command with it goes.
TEST(KtEdImpCommandStack, TheCompletionIndexKeepsANameWhileACommandBearsIt)
{
    TavoInputStringIndexer *index = tavoGetInputStringIndexer();
    KtEdImpCommandStack stack;
    ASSERT_EQ(addNamed(stack, L"G1", L"_ZQSHARED"), Tavo::eOk);
    ASSERT_EQ(addNamed(stack, L"G2", L"ZQSHARED"), Tavo::eOk);
    ASSERT_EQ(addNamed(stack, L"G2", L"ZQOTHER"), Tavo::eOk);
    EXPECT_TRUE(index->contains(L"ZQSHARED"));
    EXPECT_FALSE(index->contains(L"_ZQSHARED"));

    // A group that does not hold the name takes out nothing that another group bears.
    EXPECT_EQ(stack.removeCmd(L"G1", L"ZQOTHER"), Tavo::eOk);
    EXPECT_TRUE(index->contains(L"ZQOTHER"));
    // Put into the index by hand, with no command behind it. The removal below finds nothing to
    // remove in G2 but still clears the name, as no command bears it.
    index->addEntry(L"ZQLONELY");
    EXPECT_EQ(stack.removeCmd(L"G2", L"ZQLONELY"), Tavo::eOk);
    EXPECT_FALSE(index->contains(L"ZQLONELY")); // borne by nothing, so it goes

    // While G2 still has the name, removing it from G1 keeps it.
    EXPECT_EQ(stack.removeCmd(L"G1", L"ZQSHARED"), Tavo::eOk);
    EXPECT_TRUE(index->contains(L"ZQSHARED"));
    // Takes out two names at once. ZQSHARED goes as well now, because G1 gave up its command of
    // that name just before.
    EXPECT_EQ(stack.removeGroup(L"G2"), Tavo::eOk);
    EXPECT_FALSE(index->contains(L"ZQSHARED"));
    EXPECT_FALSE(index->contains(L"ZQOTHER"));

    // Another stack's command keeps a name when this one goes.
    {
        // Destroyed at the end of the block, which must release the name just as an explicit
        // removal does.
        KtEdImpCommandStack other;
        ASSERT_EQ(addNamed(other, L"G", L"ZQKEPT"), Tavo::eOk);
        ASSERT_EQ(addNamed(stack, L"G", L"ZQKEPT"), Tavo::eOk);
        EXPECT_EQ(stack.removeGroup(L"G"), Tavo::eOk);
        EXPECT_TRUE(index->contains(L"ZQKEPT"));
    }
    EXPECT_FALSE(index->contains(L"ZQKEPT"));
}

// The module being loaded is read from the host services while a command is added, so the services
// are exchanged around the three calls. The checks come after the old services are back, which
// shows that the command keeps the module itself.
TEST(KtEdImpCommandStack, RegistrationSetsHelpAndTheLoadingModule)
{
    PvDbTestHost host;
    int moduleStorage = 0;
    // Just the address of the integer matters: it is compared as a module pointer and never used
    // as one.
    host.internal.loadingModule = reinterpret_cast<KtRxDynLoadModuleProxy *>(&moduleStorage);
    KtDbHostApplicationServices *saved = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);

    KtEdImpCommandStack stack;
    KtEdCommand *plain = nullptr;
    KtEdCommand *lisp = nullptr;
    KtEdCommand *lispCommand = nullptr;
    // Both underscores are dropped, so the help topic made from the name is HATCH.
    ASSERT_EQ(addNamed(stack, L"G", L"__HATCH", &plain), Tavo::eOk);
    // A function defined in Lisp gets no help context. The next command has the same flag but
    // begins with "c:", so it gets one, with the whole name as its topic.
    ASSERT_EQ(addNamed(stack, L"G", L"FN", &lisp, kEdCmdFlagLispDefined), Tavo::eOk);
    ASSERT_EQ(addNamed(stack, L"G", L"c:Tool", &lispCommand, kEdCmdFlagLispDefined), Tavo::eOk);
    (void)ktdbSetHostApplicationServices(saved);

    EXPECT_EQ(plain->commandApp(), host.internal.loadingModule);
    KtEdCommandHelpContext *help = static_cast<KtEdImpCommand *>(plain)->helpContext();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->helpFile(), nullptr);
    EXPECT_STREQ(help->helpTopic(), L"HATCH");
    EXPECT_EQ(help->helpNumber(), 0);
    EXPECT_EQ(static_cast<KtEdImpCommand *>(lisp)->helpContext(), nullptr);
    ASSERT_NE(static_cast<KtEdImpCommand *>(lispCommand)->helpContext(), nullptr);
    EXPECT_STREQ(static_cast<KtEdImpCommand *>(lispCommand)->helpContext()->helpTopic(), L"c:Tool");
}

// Empty text is stored as null, so a reader needs one test for a missing topic. A context counts
// as set although its topic is missing.
TEST(KtEdCommandHelpContext, SetKeepsEmptyTextsAsNull)
{
    KtEdCommandHelpContext help;
    EXPECT_FALSE(help.isSet());
    help.set(L"file.chm", L"", 7);
    EXPECT_STREQ(help.helpFile(), L"file.chm");
    EXPECT_EQ(help.helpTopic(), nullptr);
    EXPECT_TRUE(help.isSet());

    KtEdCommandHelpContext copy(help);
    EXPECT_STREQ(copy.helpFile(), L"file.chm");
    EXPECT_EQ(copy.helpNumber(), 7);
    // The new text has to be copied before the old one is freed, otherwise this call would read
    // freed memory.
    copy.set(copy.helpFile(), L"topic", 0); // its own text as argument
    EXPECT_STREQ(copy.helpFile(), L"file.chm");
    EXPECT_STREQ(copy.helpTopic(), L"topic");
    help = copy;
    EXPECT_STREQ(help.helpTopic(), L"topic");
}
