// Registration, lookup, status and undefinition in the command store.

#include "TavoCommandStore.h"

#include "KtEdCommandStack.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvFakeCommandFactory.h"
#include "PvMessageBoxAnswer.h"
#include "PvSysvarAccess.h"
#include "PvSysvarLink.h"
#include "PvSysvarTestSupport.h"
#include "TavoCmdLifecycleService.h"
#include "TavoInputStringIndexer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A fresh store, open for registration, for each test.
class TavoCommandStoreTest : public ::testing::Test
{
protected:
    // The store is one process-wide instance, so each test has to start by discarding whatever an
    // earlier test left behind; InitialInstance would otherwise hand back that same store with its
    // commands.
    void SetUp() override
    {
        TavoCommandStoreImpl::DestroyInstance();
        // A new store starts closed, and registCommand refuses everything until openForRegist is
        // called. That call returns the store, which is what lets the pointer be taken from the
        // chain.
        store = TavoCommandStoreImpl::InitialInstance()->openForRegist();
    }

    // Factories declared in a test body are already gone when this runs, while the store may still
    // hold their pointers, so destroying the store must not call into them.
    void TearDown() override { TavoCommandStoreImpl::DestroyInstance(); }

    // The global name of the command a service runs, or "" without a service.
    static std::wstring nameOf(TavoCmdLifecycleService *found)
    {
        // The find functions hand over a service that the caller must delete, hence the owning
        // pointer here and around the direct calls in the tests.
        std::unique_ptr<TavoCmdLifecycleService> service(found);
        // The service's type tells where the command was found: in the store's own table, or on
        // the plug-in command stack.
        if (auto *builtIn = dynamic_cast<TavoBuildInCmdLifecycleService *>(service.get()))
            return builtIn->factory()->globalName();
        if (auto *plugIn = dynamic_cast<TavoKrxCmdLifecycleService *>(service.get()))
            return plugIn->command()->globalName();
        // A service of neither kind gives "?", so an unexpected type fails the comparison instead
        // of passing for "not found".
        return service ? L"?" : L"";
    }

    // The include value widens the search: 0 finds defined commands, 1 also undefined ones, and 2
    // is what a global lookup needs to reach LISP-defined ones.
    std::wstring foundGlobal(const wchar_t *name, unsigned char include = 0)
    {
        return nameOf(store->findCommandByGlobalName(name, include));
    }

    std::wstring foundLocal(const wchar_t *name, unsigned char include = 0)
    {
        return nameOf(store->findCommandByLocalName(name, include));
    }

    // Not owned by the fixture. It dangles after DestroyInstance, so a test that destroys the
    // store must fetch a new pointer before using it again.
    TavoCommandStoreImpl *store = nullptr;
};

} // namespace

TEST_F(TavoCommandStoreTest, OneStoreUntilDestroyed)
{
    EXPECT_EQ(TavoCommandStoreImpl::InitialInstance(), store);
    EXPECT_EQ(TavoCommandStoreImpl::GetInstance(), store);
    TavoCommandStoreImpl::DestroyInstance();
    EXPECT_EQ(TavoCommandStoreImpl::GetInstance(), nullptr);
    // The new instance does not inherit the open state of the destroyed one, although the fixture
    // had opened that one.
    store = TavoCommandStoreImpl::InitialInstance();
    EXPECT_FALSE(store->isOpenForRegist());
}

TEST_F(TavoCommandStoreTest, RefusedRegistrationsChangeNothing)
{
    PvFakeCommandFactory closedName(L"STORECLOSEDNAME", L"CLOSEDLOCAL");
    PvFakeCommandFactory noGlobal(nullptr, L"NOGLOBAL");
    EXPECT_EQ(store->closeRegist(), store);
    // The name is free and the factory valid, so the closed store is the sole reason for the
    // refusal. The completion index must stay untouched as well, which the next check covers.
    EXPECT_EQ(store->registCommand(&closedName, TavoCmd::kKeepRegistered), TavoCmd::kCmdRefused);
    EXPECT_FALSE(tavoGetInputStringIndexer()->contains(L"STORECLOSEDNAME"));
    EXPECT_EQ(store->commandCount(), 0);

    // Reopened so that the refusals below come from the arguments: a null factory, and a factory
    // whose global name is null. Even the replacing manner does not let them through.
    store->openForRegist();
    EXPECT_EQ(store->registCommand(nullptr, TavoCmd::kReplaceRegistered), TavoCmd::kCmdRefused);
    EXPECT_EQ(store->registCommand(&noGlobal, TavoCmd::kReplaceRegistered), TavoCmd::kCmdRefused);
    EXPECT_EQ(store->commandCount(), 0);
    // The global name is checked before anything is stored; otherwise the local name would be left
    // leading to a command that was refused.
    EXPECT_EQ(foundLocal(L"NOGLOBAL"), L"");
}

TEST_F(TavoCommandStoreTest, NamesAreFoundInAnyCase)
{
    PvFakeCommandFactory zoom(L"Zoom", L"zoomen");
    // The key is stored in upper case, but the factory keeps its own spelling. That is why a
    // lookup of "zOoM" matches the key ZOOM and still answers "Zoom".
    EXPECT_EQ(store->registCommand(&zoom, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
    EXPECT_TRUE(tavoGetInputStringIndexer()->contains(L"ZOOM"));
    for (const wchar_t *name : {L"zoom", L"ZOOM", L"zOoM"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        EXPECT_EQ(foundGlobal(name), L"Zoom");
        EXPECT_EQ(store->getCommandStatus(name, true), TavoCmd::kCmdDefined);
    }
    EXPECT_EQ(foundLocal(L"ZOOMEN"), L"Zoom");
    // Global and local names live in separate tables, so a local name does not resolve through the
    // global lookup.
    EXPECT_EQ(foundGlobal(L"ZOOMEN"), L"");
    EXPECT_EQ(foundGlobal(L""), L"");
    EXPECT_EQ(foundGlobal(nullptr), L"");
    // The index lookups take the name as stored.
    EXPECT_EQ(store->findCommandIndexByGlobalName(L"ZOOM"), 0);
    // The index lookups do not upper-case their argument as the command lookups do. The key is
    // ZOOM, so "zoom" misses and gives -1.
    EXPECT_EQ(store->findCommandIndexByGlobalName(L"zoom"), -1);
    EXPECT_EQ(store->findCommandIndexByLocalName(L"ZOOMEN"), 0);
    EXPECT_EQ(store->findCommandIndexByLocalName(nullptr), -1);
}

TEST_F(TavoCommandStoreTest, ATakenGlobalNameKeepsTheFirstFactoryUnlessReplaced)
{
    PvFakeCommandFactory first(L"ZOOM", L"ZOOM1");
    PvFakeCommandFactory second(L"zoom", L"ZOOM2");
    ASSERT_EQ(store->registCommand(&first, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
    // "zoom" and "ZOOM" share one key, so this is a conflict. Keeping the first factory also means
    // that the second one's local name is not entered, as the ZOOM2 lookup shows.
    EXPECT_EQ(store->registCommand(&second, TavoCmd::kKeepRegistered), TavoCmd::kCmdNameTaken);
    EXPECT_EQ(foundLocal(L"ZOOM1"), L"ZOOM");
    EXPECT_EQ(foundLocal(L"ZOOM2"), L"");

    // The same factory again is taken whatever the manner, and no question is asked.
    PvMessageBoxAnswer answer(IDYES);
    // The manner is cast from plain numbers to show that it plays no part here: the same factory
    // is recognised before the manner is looked at. The prepared Yes would otherwise allow a
    // replacement, and the count of questions would rise.
    for (int manner : {0, 1, 2, 9}) {
        SCOPED_TRACE(manner);
        EXPECT_EQ(store->registCommand(&first, TavoCmd::CmdRegConflictManner(manner)),
                  TavoCmd::kCmdNameTaken);
    }
    EXPECT_EQ(answer.asked, 0);

    // Replacing keeps the index; the old local name still leads to it.
    EXPECT_EQ(store->registCommand(&second, TavoCmd::kReplaceRegistered), TavoCmd::kCmdReplaced);
    EXPECT_EQ(store->commandCount(), 1);
    EXPECT_EQ(foundGlobal(L"ZOOM"), L"zoom");
    EXPECT_EQ(store->findCommandIndexByLocalName(L"ZOOM2"), 0);
    // Entry 0 now holds the second factory, and both ZOOM1 and ZOOM2 lead to 0. Looking up the old
    // local name therefore gives the new command, "zoom".
    EXPECT_EQ(store->findCommandIndexByLocalName(L"ZOOM1"), 0);
    EXPECT_EQ(foundLocal(L"ZOOM1"), L"zoom");

    // Once the command goes, its old local name leads nowhere.
    EXPECT_EQ(store->unregistCommand(L"ZOOM"), &second);
    // Unregistering takes out the names of the factory now in the entry, ZOOM and ZOOM2. ZOOM1
    // came from the first factory and still maps to 0, so lookups must check that the entry is
    // filled before using it.
    EXPECT_EQ(store->findCommandIndexByLocalName(L"ZOOM1"), 0);
    EXPECT_EQ(foundLocal(L"ZOOM1"), L"");
    EXPECT_EQ(store->getCommandStatus(L"ZOOM1", false), TavoCmd::kCmdUnknown);
}

TEST_F(TavoCommandStoreTest, TheUserDecidesAReplacementWithYesOrNo)
{
    PvFakeCommandFactory old(L"REGEN", L"REGEN", 0, L"old regen");
    PvFakeCommandFactory fresh(L"REGEN", L"REGEN", 0, nullptr);
    // With the name still free there is no conflict, so even the asking manner registers at once;
    // the prepared answer is set up afterwards.
    ASSERT_EQ(store->registCommand(&old, TavoCmd::kAskUser), TavoCmd::kCmdRegistered);
    PvMessageBoxAnswer answer(IDNO);
    EXPECT_EQ(store->registCommand(&fresh, TavoCmd::kAskUser), TavoCmd::kCmdReplaceDeclined);
    EXPECT_EQ(answer.style, 4u);
    // The fresh factory has a null description, which must be written as empty text. That leaves
    // two line breaks in a row at the end.
    EXPECT_EQ(answer.text, L"A new command \"REGEN\" is trying to regist, and this command is "
                           L"already exists.\nDo you want to replace it?\nThe description of "
                           L"exists command:\nold regen\nThe description of new command:\n\n");
    std::unique_ptr<TavoCmdLifecycleService> kept(store->findCommandByGlobalName(L"REGEN"));
    ASSERT_NE(kept, nullptr);
    // Both factories are called REGEN, so comparing names could not tell which one is registered;
    // the factory pointers can.
    EXPECT_EQ(static_cast<TavoBuildInCmdLifecycleService *>(kept.get())->factory(), &old);

    // A declined attempt leaves the old factory in place and the new one free to be offered again,
    // so the same pair serves for all three answers.
    answer.answer = IDCANCEL; // only Yes replaces
    EXPECT_EQ(store->registCommand(&fresh, TavoCmd::kAskUser), TavoCmd::kCmdReplaceDeclined);
    answer.answer = IDYES;
    EXPECT_EQ(store->registCommand(&fresh, TavoCmd::kAskUser), TavoCmd::kCmdReplaced);
    std::unique_ptr<TavoCmdLifecycleService> taken(store->findCommandByGlobalName(L"REGEN"));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(static_cast<TavoBuildInCmdLifecycleService *>(taken.get())->factory(), &fresh);
}

TEST_F(TavoCommandStoreTest, UnregisteringLeavesTheOtherIndicesAlone)
{
    PvFakeCommandFactory a(L"STOREA", L"LA"), b(L"STOREB", L"LB"), c(L"STOREC", L"LC");
    ASSERT_EQ(store->registCommand(&a, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
    ASSERT_EQ(store->registCommand(&b, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);

    // The factory pointer is handed back to the caller, and the name is matched in any case. A
    // second attempt finds nothing and returns null.
    EXPECT_EQ(store->unregistCommand(L"storea"), &a);
    EXPECT_EQ(store->unregistCommand(L"STOREA"), nullptr);
    EXPECT_EQ(store->unregistCommand(L"NEVERREGISTERED"), nullptr);
    EXPECT_EQ(store->unregistCommand(L""), nullptr);
    EXPECT_EQ(store->unregistCommand(nullptr), nullptr);
    // The count covers filled entries, not the length of the table: two entries exist here, 0
    // emptied and 1 holding STOREB.
    EXPECT_EQ(store->commandCount(), 1);
    EXPECT_EQ(foundLocal(L"LA"), L"");
    EXPECT_EQ(store->findCommandByIndex(0, true), nullptr);

    ASSERT_EQ(store->registCommand(&c, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
    // New commands go at the end rather than into the gap at 0. The name tables store indices, so
    // STOREB must keep 1, and STOREC gets 2 although just two commands are registered.
    EXPECT_EQ(store->findCommandIndexByGlobalName(L"STOREC"), 2);
    EXPECT_EQ(foundGlobal(L"STOREB"), L"STOREB");
    EXPECT_EQ(foundGlobal(L"STOREC"), L"STOREC");
    EXPECT_EQ(foundLocal(L"LB"), L"STOREB");

    // A name whose entry was emptied takes a new entry when registered again.
    EXPECT_EQ(store->registCommand(&a, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
    // Entry 0 stays empty even for the factory that once held it. After entries 0, 1 and 2 the
    // next index is 3.
    EXPECT_EQ(store->findCommandIndexByGlobalName(L"STOREA"), 3);

    // Unregistration acts only while the store is open.
    store->closeRegist();
    EXPECT_EQ(store->unregistCommand(L"STOREB"), nullptr);
    EXPECT_EQ(foundGlobal(L"STOREB"), L"STOREB");
}

TEST_F(TavoCommandStoreTest, AnEmptyGlobalNameIsStoredButNeverFound)
{
    PvFakeCommandFactory unnamed(L"", L"");
    // An empty global name is accepted where a null one is refused. The name lookups reject an
    // empty name, so the command can be reached by its index alone.
    EXPECT_EQ(store->registCommand(&unnamed, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
    EXPECT_EQ(store->commandCount(), 1);
    EXPECT_EQ(store->findCommandByGlobalName(L""), nullptr);
    EXPECT_EQ(store->getCommandStatus(L"", true), TavoCmd::kCmdUnknown);
    std::unique_ptr<TavoCmdLifecycleService> byIndex(store->findCommandByIndex(0, false));
    EXPECT_NE(byIndex, nullptr);
    // With one entry, 0 is the sole valid index. The neighbours -1 and 1 must give null rather
    // than read outside the table.
    EXPECT_EQ(store->findCommandByIndex(-1, true), nullptr);
    EXPECT_EQ(store->findCommandByIndex(1, true), nullptr);
}

TEST_F(TavoCommandStoreTest, AnUndefinedCommandIsFoundOnlyWhenAskedFor)
{
    PvFakeCommandFactory line(L"LINE", L"LINIE");
    ASSERT_EQ(store->registCommand(&line, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
    store->closeRegist(); // undefining works at any time

    // The leading "_" and "." are stripped before the lookup, and case is ignored, so this reaches
    // LINE.
    EXPECT_TRUE(store->undefineCommandByGlobalName(L"_.line"));
    // The mark is set on the factory itself, not in the store's tables. The global name, the local
    // name and the index therefore agree on it at once.
    EXPECT_EQ(line.flags(), kCmdFlagUndefined);
    EXPECT_EQ(store->getCommandStatus(L"LINE", true), TavoCmd::kCmdUndefinedStatus);
    EXPECT_EQ(store->getCommandStatus(L"LINIE", false), TavoCmd::kCmdUndefinedStatus);
    EXPECT_EQ(foundGlobal(L"LINE"), L"");
    EXPECT_EQ(foundGlobal(L"LINE", 1), L"LINE");
    EXPECT_EQ(foundLocal(L"LINIE"), L"");
    EXPECT_EQ(foundLocal(L"LINIE", 1), L"LINE");
    // The second argument says whether undefined commands count; with false, a filled entry is
    // still answered with null.
    EXPECT_EQ(store->findCommandByIndex(0, false), nullptr);
    std::unique_ptr<TavoCmdLifecycleService> byIndex(store->findCommandByIndex(0, true));
    EXPECT_NE(byIndex, nullptr);

    // Because there is a single mark, a command undefined by its global name can be redefined by
    // its local name, and the other way round.
    EXPECT_TRUE(store->redefineCommandByLocalName(L".linie"));
    EXPECT_EQ(line.flags(), 0u);
    EXPECT_EQ(store->getCommandStatus(L"line", true), TavoCmd::kCmdDefined);
    EXPECT_TRUE(store->undefineCommandByLocalName(L"LINIE"));
    EXPECT_TRUE(store->redefineCommandByGlobalName(L"LINE"));
    EXPECT_EQ(foundGlobal(L"LINE"), L"LINE");

    EXPECT_FALSE(store->undefineCommandByGlobalName(L"LINIE")); // a local name only
    EXPECT_FALSE(store->undefineCommandByGlobalName(L""));
    EXPECT_FALSE(store->redefineCommandByGlobalName(nullptr));
    EXPECT_EQ(store->getCommandStatus(L"NOSUCHCOMMAND", true), TavoCmd::kCmdUnknown);
    EXPECT_EQ(store->getCommandStatus(nullptr, false), TavoCmd::kCmdUnknown);
}

TEST_F(TavoCommandStoreTest, UndefiningAVariableMarksItsRow)
{
    // Declared before the row pointer is taken, so that the variable maps stay in place until the
    // test ends.
    PvSysvarMapsScope maps;
    ASSERT_TRUE(maps.started);
    PvSysvarLink *osmode = tavoFindSysvar(L"OSMODE");
    ASSERT_NE(osmode, nullptr);
    // The row may carry other flags, so its starting value is kept and the checks demand that the
    // undefined bit alone changes.
    const std::uint16_t before = osmode->flags;

    EXPECT_TRUE(store->undefineCommandByGlobalName(L"osmode"));
    EXPECT_EQ(osmode->flags, before | kSysvarUndefined);
    // No command is called OSMODE, so the store goes on to the system variables. This happens for
    // the local-name call too, and prefixes are stripped here as well.
    EXPECT_TRUE(store->redefineCommandByLocalName(L"_OSMODE"));
    EXPECT_EQ(osmode->flags, before & ~kSysvarUndefined);
    EXPECT_FALSE(store->undefineCommandByGlobalName(L"NOSUCHVARIABLE"));
}

TEST_F(TavoCommandStoreTest, OneSystemVariableCommand)
{
    PvFakeCommandFactory first(L"SETVAR1", L""), second(L"SETVAR2", L"");
    store->closeRegist(); // not bound to the registration state
    EXPECT_EQ(store->registSysVarCommand(&first), TavoCmd::kCmdRegistered);
    // The two factories have different names, so the conflict is about the single slot, not a
    // name. The first factory stays until it is unregistered.
    EXPECT_EQ(store->registSysVarCommand(&second), TavoCmd::kCmdNameTaken);
    EXPECT_EQ(store->sysVarCommandFactory(), &first);
    EXPECT_EQ(store->unregistSysVarCommand(), &first);
    // The first call emptied the slot and returned its factory; an empty slot gives null, after
    // which another factory can move in.
    EXPECT_EQ(store->unregistSysVarCommand(), nullptr);
    EXPECT_EQ(store->registSysVarCommand(&second), TavoCmd::kCmdRegistered);
}

TEST(TavoCommandStoreKeys, EveryCharacterIsUpperCasedOnItsOwn)
{
    struct Case
    {
        const char *name;
        std::wstring in;
        std::wstring out;
    };

    // Length and order must be kept, with each character mapped alone. U+10428 has an upper-case
    // form in Unicode but is expected unchanged, being outside the basic plane. Values that are no
    // characters must pass through too, and the letter after them shows that conversion goes on.
    const Case cases[] = {
            {"letters and signs", L"zoom_3d-x", L"ZOOM_3D-X"},
            {"accented and other scripts", L"\u00e9p\u03b1\u0434", L"\u00c9P\u0391\u0414"},
            {"no case", L"\u4e2d\u6587", L"\u4e2d\u6587"},
            {"outside the basic plane", std::wstring(1, wchar_t(0x10428)) + L"a",
             std::wstring(1, wchar_t(0x10428)) + L"A"},
            {"not a character", std::wstring{wchar_t(-1), wchar_t(0x7fffffff), L'b'},
             std::wstring{wchar_t(-1), wchar_t(0x7fffffff), L'B'}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TavoCommandStoreImpl::_MakeKeyUpperCase(c.in.c_str()), c.out);
    }
    // Null gives an empty key instead of a failure, so callers can pass an unset name straight in.
    EXPECT_EQ(TavoCommandStoreImpl::_MakeKeyUpperCase(nullptr), L"");
    EXPECT_EQ(TavoCommandStoreImpl::_MakeKeyUpperCase(L""), L"");
}

TEST(TavoNameToIndexMap, RemovingAnswersTheIndexHeld)
{
    TavoNameToIndexMap map;
    map.set(L"", 3);
    map.set(L"CIRCLE", 5);
    EXPECT_EQ(map.removeCommand(L"CIRCLE"), 5);
    // Removing also erases the name, so a second removal reports -1. Entries are numbered from 0,
    // which keeps -1 free to mean "not held".
    EXPECT_EQ(map.removeCommand(L"CIRCLE"), -1);
    EXPECT_EQ(map.removeCommand(nullptr), 3); // null counts as the empty name
    EXPECT_TRUE(map.empty());
}

namespace {

// A store with a plug-in command stack published where the store looks for it.
class TavoCommandStoreStackTest : public TavoCommandStoreTest
{
protected:
    // GoogleTest runs this once per suite and again on each repeated run, so the static flag keeps
    // the classes from being registered twice. The runtime system is started here unless it is
    // already running.
    static void SetUpTestSuite()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        static bool registered = false;
        if (registered)
            return;
        (void)KtEdCommand::rxInit();
        (void)KtEdImpCommand::rxInit();
        (void)KtEdImpCommandGroup::rxInit();
        (void)KtEdCommandIterator::rxInit();
        (void)KtEdImpCommandIterator::rxInit();
        (void)KtEdCommandStack::rxInit();
        (void)KtEdImpCommandStack::rxInit();
        // The hierarchy is built after the last rxInit, since it links the classes registered up
        // to that point; each base class above is registered before its implementation class.
        ktrxBuildClassHierarchy();
        registered = true;
    }

    void SetUp() override
    {
        TavoCommandStoreTest::SetUp();
        // The stack is published in the system registry under the name by which
        // ktedRegisteredCommandStack finds it. Without this, the store would have no plug-in
        // commands to fall back on.
        stack = std::make_unique<KtEdImpCommandStack>();
        (void)ktrxSysRegistry()->atPut(L"TAVO_REGISTERED_COMMANDS", stack.get());
    }

    // The stack is withdrawn from the registry before it is deleted, so that a lookup cannot reach
    // a dead stack. The store goes last, mirroring the order of setting up.
    void TearDown() override
    {
        (void)ktrxSysRegistry()->remove(L"TAVO_REGISTERED_COMMANDS");
        stack.reset();
        TavoCommandStoreTest::TearDown();
    }

    // Commands go into the group STORETESTS, the name needed to remove them again. A failed add is
    // reported but does not stop the test, so callers check the returned pointer for null.
    KtEdCommand *addPlugIn(const wchar_t *global, const wchar_t *local, int flags = 0)
    {
        KtEdCommand *command = nullptr;
        EXPECT_EQ(stack->addCommand(L"STORETESTS", global, local, flags, nullptr, nullptr, 0,
                                    nullptr, &command),
                  Tavo::eOk);
        return command;
    }

    std::unique_ptr<KtEdImpCommandStack> stack;
};

} // namespace

TEST_F(TavoCommandStoreStackTest, ANameTheStoreLacksIsAPlugInCommand)
{
    ASSERT_EQ(ktedRegisteredCommandStack(), stack.get());
    KtEdCommand *plugIn = addPlugIn(L"PLUGCMD", L"PLUGLOCAL");
    ASSERT_NE(plugIn, nullptr);
    // The store's own table is empty in this test, so this result can come from nowhere but the
    // plug-in stack, and again in any case.
    EXPECT_EQ(foundGlobal(L"plugcmd"), L"PLUGCMD");
    EXPECT_EQ(foundLocal(L"pluglocal"), L"PLUGCMD");
    EXPECT_EQ(store->getCommandStatus(L"PLUGCMD", true), TavoCmd::kCmdDefined);
    EXPECT_EQ(store->getCommandStatus(L"PLUGLOCAL", false), TavoCmd::kCmdDefined);

    EXPECT_TRUE(store->undefineCommandByGlobalName(L"_PLUGCMD"));
    // The mark is set on the plug-in command itself. It is tested as a single bit, so other flags
    // on the command do not matter.
    EXPECT_NE(plugIn->commandFlags() & int(kCmdFlagUndefined), 0);
    EXPECT_EQ(store->getCommandStatus(L"PLUGCMD", true), TavoCmd::kCmdUndefinedStatus);
    EXPECT_EQ(foundGlobal(L"PLUGCMD"), L"");
    EXPECT_EQ(foundGlobal(L"PLUGCMD", 1), L"PLUGCMD");
    EXPECT_EQ(foundLocal(L"PLUGLOCAL"), L"");
    EXPECT_EQ(foundLocal(L"PLUGLOCAL", 1), L"PLUGCMD");
    EXPECT_TRUE(store->redefineCommandByLocalName(L"PLUGLOCAL"));
    EXPECT_EQ(foundGlobal(L"PLUGCMD"), L"PLUGCMD");
}

TEST_F(TavoCommandStoreStackTest, AnUndefinedFactoryHidesAPlugInCommandOfItsName)
{
    // The factory is undefined from the start through its own flags; registration accepts it like
    // any other.
    PvFakeCommandFactory line(L"LINE", L"LINE", kCmdFlagUndefined);
    ASSERT_EQ(store->registCommand(&line, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
    ASSERT_NE(addPlugIn(L"LINE", L"LINE"), nullptr);
    // The search ends at the store's entry, undefined or not. It must not go on to the plug-in
    // LINE, or undefining a built-in command would silently bring up another one of the same name.
    EXPECT_EQ(store->findCommandByGlobalName(L"LINE"), nullptr);
    std::unique_ptr<TavoCmdLifecycleService> withUndefined(
            store->findCommandByGlobalName(L"LINE", 1));
    // Both commands are called LINE, so the service's type is what proves that the store's factory
    // was found. The cast gives null for a null service, so a failed lookup fails here too.
    EXPECT_NE(dynamic_cast<TavoBuildInCmdLifecycleService *>(withUndefined.get()), nullptr);
    EXPECT_EQ(store->getCommandStatus(L"LINE", true), TavoCmd::kCmdUndefinedStatus);
}

TEST_F(TavoCommandStoreStackTest, LispDefinedCommandsOnlyWhenIncluded)
{
    ASSERT_NE(addPlugIn(L"C:LISPCMD", L"C:LISPCMD", int(kCmdFlagLispDefined)), nullptr);

    struct Case
    {
        const char *name;
        bool global;
        unsigned char include;
        bool found;
    };

    // The two lookups treat include differently. By global name a LISP-defined command needs the
    // value 2, while by local name either 1 or 2 is enough; with 0 neither lookup finds it.
    const Case cases[] = {
            {"global, plain", true, 0, false},         {"global, undefined ones", true, 1, false},
            {"global, LISP ones", true, 2, true},      {"local, plain", false, 0, false},
            {"local, undefined ones", false, 1, true}, {"local, LISP ones", false, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring found = c.global ? foundGlobal(L"c:lispcmd", c.include)
                                            : foundLocal(L"c:lispcmd", c.include);
        EXPECT_EQ(found, c.found ? L"C:LISPCMD" : L"");
    }
}

TEST_F(TavoCommandStoreStackTest, CompletionKeepsANameWhileAnyCommandBearsIt)
{
    TavoInputStringIndexer *index = tavoGetInputStringIndexer();
    // The completion index is shared by the store and the plug-in stack and outlives the fixture's
    // store, so these names are ones that other tests do not use.
    PvFakeCommandFactory onlyHere(L"STOREONLYNAME", L"");
    PvFakeCommandFactory shared(L"SHAREDSTORENAME", L"");
    ASSERT_EQ(store->registCommand(&onlyHere, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
    ASSERT_EQ(store->registCommand(&shared, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
    ASSERT_NE(addPlugIn(L"SHAREDSTORENAME", L"SHAREDSTORENAME"), nullptr);

    // No plug-in command has this name, so removing its one bearer takes it out of the index,
    // whatever the case it is given in.
    EXPECT_EQ(store->unregistCommand(L"StoreOnlyName"), &onlyHere);
    EXPECT_FALSE(index->contains(L"STOREONLYNAME"));

    // The plug-in command still bears the name after the store lets it go, and the store's
    // factory bears it while the plug-in command is removed.
    EXPECT_EQ(store->unregistCommand(L"SHAREDSTORENAME"), &shared);
    EXPECT_TRUE(index->contains(L"SHAREDSTORENAME"));
    ASSERT_EQ(store->registCommand(&shared, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
    // Removal from the stack has to ask the store before dropping the name, just as the store
    // asked the stack above.
    EXPECT_EQ(stack->removeCmd(L"STORETESTS", L"SHAREDSTORENAME"), Tavo::eOk);
    EXPECT_TRUE(index->contains(L"SHAREDSTORENAME"));
    EXPECT_EQ(store->unregistCommand(L"SHAREDSTORENAME"), &shared);
    // The last bearer has gone from both sides, and now the name must leave the index.
    EXPECT_FALSE(index->contains(L"SHAREDSTORENAME"));
}
