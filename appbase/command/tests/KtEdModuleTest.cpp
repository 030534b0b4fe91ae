/*
 * Starts and shuts down the editor module around each test and checks what it leaves in
 * process-wide state: the system registry, the class dictionary, the command stack, the current
 * editor and the long transaction manager. The fixture pairs one initialize() with one
 * unInitialize(), so a test that shuts the module down itself starts it again before it returns.
 * The later tests use the running module for command lookup, help contexts, the OLE lock and the
 * command prompt, mostly through free functions that work on the registered stack or the active
 * document.
 */
#include "KtEdModule.h"

#include "KtApLongTransactionManager.h"
#include "KtDbPredefinedClasses.h"
#include "KtEdCommandStack.h"
#include "KtEditorImp.h"
#include "KtRxClass.h"
#include "KtRxClassImp.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoRtCodes.h"
#include "TavoUserInteraction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Has no work to do: the tests compare its address with the functionAddress that a lookup returns.
void edModuleTestBody() {}

// Stands in as a resource handle by its address; the value is not read.
int g_edModuleTestResource = 0;

/// The editor module started for one test, after the runtime system and the database's
/// classes, and shut down at its end.
class KtEdModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime system lives for the whole process and TearDown leaves it running, so only
        // the first test to get here starts it.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        KtEdModule::initialize();
    }

    void TearDown() override { KtEdModule::unInitialize(); }

    static KtRxObject *registryAt(const wchar_t *key) { return ktrxSysRegistry()->at(key); }

    static KtEdCommandStack *stack() { return ktedRegisteredCommandStack(); }

    // Registers a command in the published stack and returns what the stack wrote to its out
    // parameter, or null if it wrote nothing. A failure is reported with EXPECT because the ASSERT
    // macros can return only from void functions.
    static KtEdCommand *add(const wchar_t *group, const wchar_t *global, const wchar_t *local,
                            int flags)
    {
        KtEdCommand *command = nullptr;
        EXPECT_EQ(stack()->addCommand(group, global, local, flags, &edModuleTestBody, nullptr, 9,
                                      &g_edModuleTestResource, &command),
                  Tavo::eOk);
        return command;
    }
};

/// A user interaction that records the prompts it is asked to show.
class PromptRecorder : public TavoUserInteraction
{
public:
    // The argument can be a small constant cast to a pointer, which must not be read as text, so
    // its numeric value is stored.
    void prompt(const wchar_t *text) override
    {
        prompts.push_back(reinterpret_cast<std::uintptr_t>(text));
    }

    std::vector<std::uintptr_t> prompts;
};

// While it exists, this document is the active one, and its recorder receives what
// ktedPostCommandPrompt() sends.
class PromptingDocument : public PvTestActiveDocument
{
public:
    TavoUserInteraction *userInteraction() override { return &recorder; }

    PromptRecorder recorder;
};

} // namespace

TEST_F(KtEdModuleTest, PublishesTheStackTheEditorAndTheLongTransactionManager)
{
    ASSERT_NE(KtEdModule::m_pCommandStack, nullptr);
    EXPECT_EQ(registryAt(L"TAVO_REGISTERED_COMMANDS"), KtEdModule::m_pCommandStack);
    EXPECT_EQ(stack(), KtEdModule::m_pCommandStack);
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(registryAt(L"KtEditor"), editor);
    // One editor object is published under two keys; the database looks up its event object under
    // KtRxEvent.
    EXPECT_EQ(registryAt(L"KtRxEvent"), editor);
    ASSERT_NE(ktapLongTransactionManagerPtr(), nullptr);
    EXPECT_EQ(registryAt(L"KtApLongTransactionManager"), ktapLongTransactionManagerPtr());

    // The classes are registered and linked to their parents by name.
    EXPECT_EQ(KtEdImpCommandStack::desc(), ktrxFindClass(L"KtEdImpCommandStack"));
    // Holds only if the link from the stack's class to its parent has been resolved, not merely if
    // the class is registered.
    EXPECT_TRUE(KtEdModule::m_pCommandStack->isA()->isDerivedFrom(KtEdCommandStack::desc()));
    EXPECT_TRUE(editor->isA()->isDerivedFrom(ktrxFindClass(L"AcRxEvent")));
    EXPECT_NE(ktrxFindClass(L"AcEdJig"), nullptr);
    EXPECT_NE(ktrxFindClass(L"TavoDwgUndoFiler"), nullptr);
    EXPECT_NE(ktrxFindClass(L"AcDbDoubleClickEdit"), nullptr);

    // A second start-up keeps what the first one published.
    KtEdImpCommandStack *const published = KtEdModule::m_pCommandStack;
    KtEdModule::initialize();
    EXPECT_EQ(KtEdModule::m_pCommandStack, published);
    EXPECT_EQ(KtEditorImp::getKtEditorObj(), editor);
    EXPECT_EQ(registryAt(L"KtRxEvent"), editor);

    // Start-ups are not counted: this single shut-down undoes both initialize() calls, clearing
    // the registry entries as well as the static pointers.
    KtEdModule::unInitialize();
    EXPECT_EQ(registryAt(L"TAVO_REGISTERED_COMMANDS"), nullptr);
    EXPECT_EQ(registryAt(L"KtEditor"), nullptr);
    EXPECT_EQ(registryAt(L"KtRxEvent"), nullptr);
    EXPECT_EQ(registryAt(L"KtApLongTransactionManager"), nullptr);
    EXPECT_EQ(KtEdModule::m_pCommandStack, nullptr);
    EXPECT_EQ(KtEditorImp::getKtEditorObj(), nullptr);
    EXPECT_EQ(ktapLongTransactionManagerPtr(), nullptr);
    EXPECT_EQ(ktedRegisteredCommandStack(), nullptr);
    KtEdModule::initialize(); // for the fixture's shut-down
}

TEST_F(KtEdModuleTest, ASecondStartUpKeepsItsClassesThroughAModuleUnload)
{
    // Shut-down and start-up follow each other with no unload in between, so the classes must be
    // registered and usable again by the time doomed classes are destroyed.
    KtEdModule::unInitialize();
    KtEdModule::initialize();
    // What the dynamic linker does when a module unload ends.
    KtRxClassImp::destroyDoomedRxClasses(true);

    KtRxClass *stackClass = ktrxFindClass(L"KtEdImpCommandStack");
    ASSERT_NE(stackClass, nullptr);
    // The static descriptor and the dictionary entry must be the same object; a pointer kept from
    // before the restart could differ.
    EXPECT_EQ(KtEdImpCommandStack::desc(), stackClass);
    EXPECT_TRUE(KtEdModule::m_pCommandStack->isA()->isDerivedFrom(KtEdCommandStack::desc()));
    EXPECT_EQ(ktedRegisteredCommandStack(), KtEdModule::m_pCommandStack);
    EXPECT_TRUE(KtEditorImp::getKtEditorObj()->isA()->isDerivedFrom(ktrxFindClass(L"AcEditor")));
    EXPECT_NE(ktrxFindClass(L"AcDbDoubleClickEdit"), nullptr);

    // After the last shut-down an unload destroys them, and a new start-up registers them anew.
    KtEdModule::unInitialize();
    // The same call as above now does remove the classes, because no start-up has come after the
    // shut-down.
    KtRxClassImp::destroyDoomedRxClasses(true);
    EXPECT_EQ(ktrxFindClass(L"KtEdImpCommandStack"), nullptr);
    {
        // A command line made in between registers its editor reactor's class again.
        TavoCmdLineDataSrc source;
        KtRxClass *watcherClass = ktrxFindClass(L"KtEditorReactorDataSourceWatcher");
        ASSERT_NE(watcherClass, nullptr);
        // The reactor must carry the class registered now, not a descriptor from before the
        // unload.
        EXPECT_EQ(source.editorReactor()->isA(), watcherClass);
    }
    KtEdModule::initialize();
    ASSERT_NE(ktrxFindClass(L"KtEdImpCommandStack"), nullptr);
    EXPECT_EQ(KtEdImpCommandStack::desc(), ktrxFindClass(L"KtEdImpCommandStack"));
    EXPECT_EQ(ktedRegisteredCommandStack(), KtEdModule::m_pCommandStack);
}

TEST_F(KtEdModuleTest, AnEntrySomeoneElsePutStaysAtShutDown)
{
    unsigned int id = 0;
    // A local object replaces the module's stack under the key. It has to leave the registry
    // before this test returns, or the entry would point to a dead object.
    KtEdImpCommandStack other;
    (void)ktrxSysRegistry()->atPut(L"TAVO_REGISTERED_COMMANDS", &other, id);
    // Shut-down removes the entry only if it still holds the module's own stack, so the
    // replacement survives.
    KtEdModule::unInitialize();
    EXPECT_EQ(registryAt(L"TAVO_REGISTERED_COMMANDS"), &other);
    (void)ktrxSysRegistry()->remove(L"TAVO_REGISTERED_COMMANDS");
    KtEdModule::initialize();
}

TEST_F(KtEdModuleTest, ShutDownDeletesOnlyTheObjectsItMade)
{
    KtEditorImp *made = KtEditorImp::getKtEditorObj();
    ASSERT_NE(made, nullptr);
    // Both replacements live on the call stack. Were shut-down to delete whatever is current
    // instead of what the module made, it would call delete on a local variable.
    KtEditorImp current;
    KtEditorImp::setKtEditorObj(&current);
    KtApImpLongTransactionManager manager;
    KtApImpLongTransactionManager::setLTMObj(&manager);

    KtEdModule::unInitialize(); // deletes its own editor and manager, not these
    EXPECT_EQ(KtEditorImp::getKtEditorObj(), &current);
    EXPECT_EQ(KtApImpLongTransactionManager::getLTMObj(), &manager);
    // The registry still named the module's own objects, since the setters changed only the
    // current pointers, so these entries do go.
    EXPECT_EQ(registryAt(L"KtEditor"), nullptr);
    EXPECT_EQ(registryAt(L"KtApLongTransactionManager"), nullptr);
    KtEdModule::initialize();
    // Start-up makes its own editor current again, which matters because the local one is
    // destroyed before TearDown runs.
    EXPECT_NE(KtEditorImp::getKtEditorObj(), &current);
}

TEST_F(KtEdModuleTest, CommandLookupSkipsLispFunctions)
{
    KtEdCommand *lisp = add(L"LISP", L"C:ZAP", L"C:ZAP", kEdCmdFlagLispDefined);
    KtEdCommand *plain = add(L"MOD", L"SWEEP", L"FEGEN", 0x4);
    ASSERT_NE(lisp, nullptr);
    ASSERT_NE(plain, nullptr);

    KtEdCmdLookupRecord record{};
    // Filled with a non-null value first, so that the null found after the failed lookup proves
    // that the lookup cleared it.
    record.functionAddress = &edModuleTestBody;
    EXPECT_EQ(ktedCmdLookup(L"C:ZAP", true, &record, false), 0);
    EXPECT_EQ(record.functionAddress, nullptr);
    EXPECT_EQ(ktedCmdLookup(L"LISP.C:ZAP", true, &record, false), 0);
    EXPECT_EQ(ktedCmdLookup2(L"C:ZAP", true, &record, 0), 1); // the general form finds it
    EXPECT_EQ(record.command, lisp);

    // Names match without regard to case. The second argument picks the name to compare: true the
    // global one, SWEEP, and false the local one, FEGEN, which is why FEGEN is found below only
    // with false.
    ASSERT_EQ(ktedCmdLookup(L"sweep", true, &record, true), 1);
    EXPECT_EQ(record.functionAddress, &edModuleTestBody);
    EXPECT_EQ(record.flags, 0x4);
    EXPECT_EQ(record.appData, nullptr);
    EXPECT_EQ(record.resourceHandle, &g_edModuleTestResource);
    EXPECT_EQ(record.command, plain);
    EXPECT_EQ(ktedCmdLookup(L"FEGEN", false, &record, true), 1);
    EXPECT_EQ(ktedCmdLookup(L"FEGEN", true, &record, true), 0);

    // Undefined by its local name; skipped only when asked.
    EXPECT_EQ(ktedCmdUndefine(L"fegen", 1), 1);
    // Undefining sets bit 0x200 and keeps the rest: 0x4 becomes 0x204. Passing 0 below clears that
    // bit again and gives back 0x4.
    EXPECT_EQ(plain->commandFlags(), 0x204);
    EXPECT_EQ(ktedCmdLookup(L"SWEEP", true, &record, true), 0);
    EXPECT_EQ(ktedCmdLookup(L"SWEEP", true, &record, false), 1);
    EXPECT_EQ(ktedCmdUndefine(L"SWEEP", 0), 1);
    EXPECT_EQ(plain->commandFlags(), 0x4);
    EXPECT_EQ(ktedCmdUndefine(L"NOSUCH", 1), 0);

    // A negative flag word is sign-extended.
    KtEdCommand *high = add(L"MOD", L"HIGH", L"HIGH", static_cast<int>(0x80000000u));
    ASSERT_EQ(ktedCmdLookup(L"HIGH", true, &record, false), 1);
    // As an int, 0x80000000 is -2147483648, so the 64-bit field holds 0xFFFFFFFF80000000 and not
    // 0x0000000080000000.
    EXPECT_EQ(record.flags, static_cast<std::int64_t>(static_cast<int>(0x80000000u)));
    EXPECT_EQ(record.command, high);

    // The group was added as LISP, so group names ignore case too; an unknown group gives 0.
    EXPECT_EQ(ktedPopCommandDirectory(L"lisp"), 1);
    EXPECT_EQ(ktedPopCommandDirectory(L"NONE"), 0);
    EXPECT_EQ(ktedGetCommandForDocument(), 1);
}

TEST_F(KtEdModuleTest, HelpIsSetByNameInTheRegisteredStack)
{
    KtEdCommand *lisp = add(L"LISP", L"DOIT", L"DOIT", kEdCmdFlagLispDefined);
    KtEdCommand *command = add(L"LISP", L"C:DOIT", L"C:DOIT", kEdCmdFlagLispDefined);
    // The Lisp command DOIT exists but lacks the C: prefix, so it is refused and its help context
    // stays null. C:DOIT is accepted in either case.
    EXPECT_EQ(ktedSetFunHelp(L"DOIT", L"a.chm", L"t", 3), RTERROR);
    EXPECT_EQ(static_cast<KtEdImpCommand *>(lisp)->helpContext(), nullptr);
    ASSERT_EQ(ktedSetFunHelp(L"c:doit", L"a.chm", L"t", 3), RTNORM);
    KtEdCommandHelpContext *help = static_cast<KtEdImpCommand *>(command)->helpContext();
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help->helpFile(), L"a.chm");
    EXPECT_EQ(help->helpNumber(), 3);
    EXPECT_EQ(ktedSetFunHelp(L"", nullptr, nullptr, 0), RTERROR);
    EXPECT_EQ(ktedSetFunHelp(L"MISSING", nullptr, nullptr, 0), RTERROR);
    // The command exists, yet a null group name is an error in this form.
    EXPECT_EQ(ktedSetFunHelpEx(nullptr, L"C:DOIT", nullptr, nullptr, 0), RTERROR);
}

TEST_F(KtEdModuleTest, OleLockCountsHoldsOfOneHandle)
{
    {
        PvTestAppShell shell;
        // Without a current document nothing can be locked.
        EXPECT_FALSE(ktedSetOLELock(5));
        (void)shell.addDocument();
        ASSERT_NE(ktDocManagerPtr()->curDocument(), nullptr);

        EXPECT_FALSE(ktedSetOLELock(0));
        EXPECT_FALSE(ktedClearOLELock(5));
        // Handle 5 is now held twice. Handle 7 is refused until both holds are cleared, a third
        // clear of 5 fails, and only then can 7 take the lock.
        EXPECT_TRUE(ktedSetOLELock(5));
        EXPECT_TRUE(ktedSetOLELock(5));
        EXPECT_FALSE(ktedSetOLELock(7));
        EXPECT_FALSE(ktedSetOLELock(0));
        EXPECT_FALSE(ktedClearOLELock(0));
        EXPECT_FALSE(ktedClearOLELock(7));
        EXPECT_TRUE(ktedClearOLELock(5));
        EXPECT_FALSE(ktedSetOLELock(7)); // 5 still holds it once
        EXPECT_TRUE(ktedClearOLELock(5));
        EXPECT_FALSE(ktedClearOLELock(5));
        EXPECT_TRUE(ktedSetOLELock(7));
        EXPECT_TRUE(ktedClearOLELock(7));
    }
    // The shell and its document are gone, so there is no lock to clear.
    EXPECT_FALSE(ktedClearOLELock(7));
}

TEST_F(KtEdModuleTest, PostCommandPromptAsksForTheCurrentPrompt)
{
    ktedPostCommandPrompt(); // no active user interaction: nothing happens
    PromptingDocument document;
    ktedPostCommandPrompt();
    ASSERT_EQ(document.recorder.prompts.size(), 1u);
    // What arrives is the pointer value 1, a constant that asks for the current prompt, and not
    // the address of a text.
    EXPECT_EQ(document.recorder.prompts[0], 1u);
}

TEST(TavoUserInteraction, TheConstantPromptValuesAreNoTexts)
{
    // Without a command line the constant values show nothing, and nothing reads from them.
    TavoUserInteraction interaction;
    // There is nothing to compare: reading through address 1 or 2 would crash, so the test passes
    // by returning.
    interaction.prompt(reinterpret_cast<const wchar_t *>(1));
    interaction.prompt(reinterpret_cast<const wchar_t *>(2));
    interaction.prompt(nullptr);
}
