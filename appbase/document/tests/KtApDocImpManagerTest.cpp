/*
 * Checks the document manager against a test shell: reactor registration and event order, text
 * sent to a document's input queue, activation, save formats, the resource module stack, and calls
 * that depend on the running fiber. Tests add documents to the shell, call the manager and compare
 * a shared event log, the document's input records or its view. The command loop body and the
 * resource handle are global state, so a test that replaces one puts the former value back. The
 * last test joins the parts, following sent text through a real input module to a loop on a
 * document fiber.
 */
#include "KtApDocImpManager.h"

#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvAfxResource.h"
#include "PvMorvaResource.h"
#include "PvTestDocShell.h"
#include "TavoFindPathNameUtil.h"
#include "TavoImpInternalServices.h"
#include "TavoRuntimeContext.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down every event it hears, prefixed with its name; may veto the lock-changed event.
class PvRecordingDocReactor : public KtApDocManagerReactor
{
public:
    // The log is held by reference and shared between reactors, so one list shows the order across
    // them. It must outlive the reactor; the name is copied.
    PvRecordingDocReactor(std::vector<std::wstring> &log, const wchar_t *name)
        : m_log(log), m_name(name)
    {}

    void documentActivated(KtApDocument *) override { m_log.push_back(m_name + L" activated"); }

    void documentActivationModified(bool on) override
    {
        m_log.push_back(m_name + (on ? L" activation on" : L" activation off"));
    }

    void documentCreated(KtApDocument *) override { m_log.push_back(m_name + L" created"); }

    void documentDestroyed(const wchar_t *fileName) override
    {
        m_log.push_back(m_name + L" destroyed " + fileName);
    }

    // The entry is written before the throw, so a throwing reactor still shows up in the log. The
    // thrown value is an int, which a handler for std::exception would not catch.
    void documentLockModeWillChange(KtApDocument *, KtAp::DocLockMode, KtAp::DocLockMode,
                                    KtAp::DocLockMode, const wchar_t *) override
    {
        m_log.push_back(m_name + L" will change");
        if (throwOnWillChange)
            throw 1;
    }

    // Logs first and then vetoes; vetoAnswer keeps just the status of the latest attempt.
    void documentLockModeChanged(KtApDocument *, KtAp::DocLockMode, KtAp::DocLockMode,
                                 KtAp::DocLockMode, const wchar_t *) override
    {
        m_log.push_back(m_name + L" changed");
        if (vetoes)
            vetoAnswer = veto();
    }

    bool vetoes = false;
    bool throwOnWillChange = false;
    Tavo::ErrorStatus vetoAnswer = Tavo::eOk;

private:
    std::vector<std::wstring> &m_log;
    std::wstring m_name;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own shell and an
// empty log.
class KtApDocImpManagerTest : public ::testing::Test
{
protected:
    KtApDocImpManager *manager() { return shell.manager(); }

    PvTestAppShell shell;
    std::vector<std::wstring> log;
};

// Puts count wake-up records in the queue, so that tests can start from a partly filled one. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void queueRecords(PvTestCoreUserIO *input, int count)
{
    for (int i = 0; i < count; ++i) {
        TavoCoreUIO::InputEvent record;
        record.kind = TavoCoreUIO::kWakeUp;
        ASSERT_TRUE(input->postInputRecord(&record));
    }
}

} // namespace

TEST_F(KtApDocImpManagerTest, InitKtApRegistersTheManagerWithTheApplicationFiberAsLockContext)
{
    ASSERT_NE(manager(), nullptr);
    EXPECT_EQ(ktDocManagerPtr(), manager());
    EXPECT_EQ(KtDbLockImp::curContext(), TavoRuntimeContext::s_appRTContext);
    EXPECT_TRUE(KtApDocImpManager::cast(manager()));
    // A second call keeps the one manager.
    KtApDocImpManager *first = manager();
    // Starting up twice must be harmless: the second call also answers eOk, and the pointer
    // compared below proves that no new manager took the first one's place.
    EXPECT_EQ(InitKtAp(), Tavo::eOk);
    EXPECT_EQ(manager(), first);
    // No profile manager is registered by the start-up.
    EXPECT_EQ(ktProfileManagerPtr(), nullptr);
}

TEST_F(KtApDocImpManagerTest, AReactorIsRegisteredOnceAndRemovedOnce)
{
    PvRecordingDocReactor first(log, L"first");
    PvRecordingDocReactor second(log, L"second");
    manager()->addReactor(&first);
    // Adding the same reactor again must not give it a second entry; otherwise it would hear each
    // event twice.
    manager()->addReactor(&first);
    EXPECT_EQ(manager()->getApDocReactorArr()->length(), 1);
    manager()->addReactor(&second);
    manager()->removeReactor(&second);
    // The second removal finds nothing, and must not take the remaining reactor with it.
    manager()->removeReactor(&second);
    EXPECT_EQ(manager()->getApDocReactorArr()->length(), 1);

    // A single entry proves both rules at once: first was added twice but hears the event once,
    // and second is gone.
    manager()->notifyDocumentDestroyed(L"a.dwg");
    EXPECT_EQ(log, (std::vector<std::wstring>{L"first destroyed a.dwg"}));
}

TEST_F(KtApDocImpManagerTest, EventsReachTheReactorsInRegistrationOrder)
{
    PvTestDwgDoc *doc = shell.addDocument();
    PvRecordingDocReactor first(log, L"first");
    PvRecordingDocReactor second(log, L"second");
    manager()->addReactor(&first);
    manager()->addReactor(&second);
    // Both reactors write to the same log, so the comparison checks the order and not just that
    // each was told.
    manager()->notifyDocumentCreated(doc->document());
    EXPECT_EQ(log, (std::vector<std::wstring>{L"first created", L"second created"}));
}

TEST_F(KtApDocImpManagerTest, AReactorThatThrowsDuringALockEventIsSkipped)
{
    PvRecordingDocReactor first(log, L"first");
    PvRecordingDocReactor second(log, L"second");
    first.throwOnWillChange = true;
    manager()->addReactor(&first);
    manager()->addReactor(&second);
    // The exception must stay inside the notification: it may not reach this call, nor keep second
    // from hearing the event.
    manager()->notifyDocumentLockModeWillChange(nullptr, KtAp::kDocLockNotLocked,
                                                KtAp::kDocLockWrite, KtAp::kDocLockNotLocked,
                                                L"LINE");
    EXPECT_EQ(log, (std::vector<std::wstring>{L"first will change", L"second will change"}));
}

TEST_F(KtApDocImpManagerTest, AVetoOfTheLockChangeStopsTheLaterReactors)
{
    PvRecordingDocReactor first(log, L"first");
    PvRecordingDocReactor second(log, L"second");
    first.vetoes = true;
    manager()->addReactor(&first);
    manager()->addReactor(&second);
    // Two statuses are involved: veto() answers eOk to the reactor that asked, and the
    // notification answers eVetoed to its caller. The reactor registered later gets no event.
    EXPECT_EQ(manager()->notifyDocumentLockModeChanged(nullptr, KtAp::kDocLockNotLocked,
                                                       KtAp::kDocLockWrite, KtAp::kDocLockNotLocked,
                                                       L"LINE"),
              Tavo::eVetoed);
    EXPECT_EQ(first.vetoAnswer, Tavo::eOk);
    EXPECT_EQ(log, (std::vector<std::wstring>{L"first changed"}));
    // The flags are cleared afterwards: a veto outside the event is refused.
    EXPECT_EQ(first.veto(), Tavo::eNotApplicable);
    EXPECT_FALSE(KtApDocImpManager::isReactorVetoed(&first));
}

TEST_F(KtApDocImpManagerTest, TheLockChangeOfASystemUnlockOrOfNoCommandCannotBeVetoed)
{
    // The cast is needed because the elements of the braced list must have one type; a bare
    // nullptr would not match the string's pointer type.
    for (const wchar_t *name : {L"#LINE", static_cast<const wchar_t *>(nullptr)}) {
        SCOPED_TRACE(name ? "#LINE" : "no name");
        // The log belongs to the fixture and survives the round, so it is emptied before the
        // second name is tried.
        log.clear();
        PvRecordingDocReactor first(log, L"first");
        PvRecordingDocReactor second(log, L"second");
        first.vetoes = true;
        manager()->addReactor(&first);
        manager()->addReactor(&second);
        EXPECT_EQ(manager()->notifyDocumentLockModeChanged(nullptr, KtAp::kDocLockWrite,
                                                           KtAp::kDocLockNotLocked,
                                                           KtAp::kDocLockNotLocked, name),
                  Tavo::eOk);
        // The refused veto has no effect on the delivery, so second hears the change as well.
        EXPECT_EQ(first.vetoAnswer, Tavo::eNotApplicable);
        EXPECT_EQ(log, (std::vector<std::wstring>{L"first changed", L"second changed"}));
        // The reactors are locals of the loop body, so they must be unregistered before the round
        // ends and they are destroyed.
        manager()->removeReactor(&first);
        manager()->removeReactor(&second);
    }
}

TEST_F(KtApDocImpManagerTest, AVetoThroughTheDocumentLockStopsLaterReactorsWhileTheLockStays)
{
    PvTestDwgDoc *doc = shell.addDocument();
    PvRecordingDocReactor first(log, L"first");
    PvRecordingDocReactor second(log, L"second");
    first.vetoes = true;
    manager()->addReactor(&first);
    manager()->addReactor(&second);

    // The document lock does not take a manager reactor's veto back: the later reactor hears
    // nothing and the lock is held.
    EXPECT_EQ(manager()->lockDocument(doc->document(), KtAp::kLockWrite, L"LINE", nullptr, false),
              Tavo::eOk);
    EXPECT_EQ(first.vetoAnswer, Tavo::eOk);
    EXPECT_EQ(log, (std::vector<std::wstring>{L"first will change", L"second will change",
                                              L"first changed"}));
    // The lock call answered eOk and the mode is write, so a caller learns nothing of the veto
    // from either. Only the missing "second changed" entry shows it.
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockWrite);

    // Ending it sends "#LINE", which nobody can veto.
    log.clear();
    // The reactor tries its veto again here, but it is refused, so this time both reactors hear
    // both events.
    EXPECT_EQ(manager()->unlockDocument(doc->document()), Tavo::eOk);
    EXPECT_EQ(first.vetoAnswer, Tavo::eNotApplicable);
    EXPECT_EQ(log, (std::vector<std::wstring>{L"first will change", L"second will change",
                                              L"first changed", L"second changed"}));
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockNotLocked);
}

TEST_F(KtApDocImpManagerTest, SendStringToExecuteQueuesWhatFitsBesideTheWaitingRecords)
{
    PvTestDwgDoc *doc = shell.addDocument();
    PvTestCoreUserIO *input = doc->input();
    queueRecords(input, 10);

    // 10 waiting + 2037 + 1 exceeds the 2047 entries: refused, nothing queued.
    const std::wstring tooLong(2037, L'x');
    EXPECT_EQ(manager()->sendStringToExecute(doc->document(), tooLong.c_str()),
              Tavo::eBufferTooSmall);
    // The refusal is all or nothing: just the 10 wake-up records are left, with no beginning of
    // the long text behind them.
    EXPECT_EQ(input->records.size(), 10u);

    // One character less fits exactly: 10 waiting + 2036 + 1 = 2047. The queue then holds 10 +
    // 2036 = 2046 records.
    std::wstring text(2036, L'a');
    // The first and last characters differ from the filler, so text that was shifted or cut at
    // either end would fail the comparison below.
    text[0] = L'L';
    text[2035] = L' ';
    EXPECT_EQ(manager()->sendStringToExecute(doc->document(), text.c_str()), Tavo::eOk);
    ASSERT_EQ(input->records.size(), 2046u);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The first 10 records are the wake-ups, so character i is found at 10 + i. Each character
        // becomes a typed-key record of its own, with no position and no modifiers.
        const TavoCoreUIO::InputEvent &record = input->records[10 + i];
        ASSERT_EQ(record.kind, TavoCoreUIO::kTypedKey);
        ASSERT_EQ(record.value, int32_t(text[i]));
        ASSERT_EQ(record.x, 0);
        ASSERT_EQ(record.y, 0);
        ASSERT_EQ(record.modifiers, 0);
    }
}

TEST_F(KtApDocImpManagerTest, SendStringToExecuteRefusals)
{
    PvTestDwgDoc *doc = shell.addDocument();
    EXPECT_EQ(manager()->sendStringToExecute(nullptr, L"LINE "), Tavo::eNoDocument);
    EXPECT_EQ(manager()->sendStringToExecute(doc->document(), L""), Tavo::eInvalidInput);
    EXPECT_EQ(manager()->sendStringToExecute(doc->document(), nullptr), Tavo::eInvalidInput);
    EXPECT_TRUE(doc->input()->records.empty());

    // Activate and wrap up together: the text is queued all the same.
    EXPECT_EQ(manager()->sendStringToExecute(doc->document(), L"LINE ", true, true),
              Tavo::eInvalidInput);
    // The five characters of "LINE " are in the queue despite the error status, so this
    // eInvalidInput must not be read as "nothing was sent"; sending again would double the text.
    EXPECT_EQ(doc->input()->records.size(), 5u);
}

TEST_F(KtApDocImpManagerTest, WithActivationDisabledOnlyTheMdiActiveDocumentTakesText)
{
    PvTestDwgDoc *other = shell.addDocument(false);
    PvTestDwgDoc *mdi = shell.addDocument(true);
    // The refusal below depends on this switch being off: other would have to be activated to take
    // the text, while the MDI-active document needs no switch.
    ASSERT_EQ(manager()->disableDocumentActivation(), Tavo::eOk);
    EXPECT_EQ(manager()->sendStringToExecute(other->document(), L"LINE "),
              Tavo::eDocumentSwitchDisabled);
    EXPECT_TRUE(other->input()->records.empty());
    EXPECT_EQ(manager()->sendStringToExecute(mdi->document(), L"LINE "), Tavo::eOk);
    EXPECT_EQ(mdi->input()->records.size(), 5u);
    (void)manager()->enableDocumentActivation();
}

TEST_F(KtApDocImpManagerTest, SendStringToExecuteActivatesADocumentThatIsNotMdiActive)
{
    ASSERT_TRUE(shell.fibers);
    PvTestDwgDoc *other = shell.addDocument(false);
    PvTestDwgDoc *mdi = shell.addDocument(true);
    PvRecordingDocReactor reactor(log, L"r");
    manager()->addReactor(&reactor);
    // The document added last is the current one, so other is neither current nor MDI-active when
    // the text is sent.
    ASSERT_EQ(manager()->curDocument(), mdi->document());

    // With activation declined, the text is accepted but the view is not activated. The next call
    // leaves the argument out and does activate, once, making other the current document.
    EXPECT_EQ(manager()->sendStringToExecute(other->document(), L"Z", false), Tavo::eOk);
    EXPECT_EQ(other->view->activations, 0);
    EXPECT_EQ(manager()->sendStringToExecute(other->document(), L"Z"), Tavo::eOk);
    EXPECT_EQ(other->view->activations, 1);
    EXPECT_EQ(manager()->curDocument(), other->document());
    EXPECT_EQ(log, (std::vector<std::wstring>{L"r activated"}));
}

TEST_F(KtApDocImpManagerTest, ActivateDocument)
{
    ASSERT_TRUE(shell.fibers);
    PvTestDwgDoc *other = shell.addDocument(false);
    PvTestDwgDoc *mdi = shell.addDocument(true);
    PvRecordingDocReactor reactor(log, L"r");
    manager()->addReactor(&reactor);

    EXPECT_EQ(manager()->activateDocument(nullptr), Tavo::eInvalidInput);
    // Already current and MDI-active: nothing happens.
    EXPECT_EQ(manager()->activateDocument(mdi->document()), Tavo::eOk);
    // The view's counter and the empty log show that activating the active document is neither
    // passed to the view nor announced to the reactors.
    EXPECT_EQ(mdi->view->activations, 0);
    EXPECT_TRUE(log.empty());

    // Activation goes through the document's view, so a document without one is refused with a
    // status of its own.
    other->view.reset();
    EXPECT_EQ(manager()->activateDocument(other->document()), Tavo::eNoViewAssociation);
    (void)GetTavoCtxMgr()->switchDocContextTo(nullptr);
    // With no current document the call fails even for the document that is MDI-active.
    EXPECT_EQ(manager()->activateDocument(mdi->document()), Tavo::eNoDocument);
}

// The support-file search looks first in the folder of the drawing that became active; an
// unnamed drawing leaves it where it was.
TEST_F(KtApDocImpManagerTest, TheActivatedDrawingsFolderLeadsTheSupportSearch)
{
    const char *tmp = std::getenv("TMPDIR");
    // Falls back to /tmp when TMPDIR is unset or empty.
    const std::wstring folder = QString::fromLocal8Bit(tmp && *tmp ? tmp : "/tmp").toStdWString();
    PvTestDwgDoc *named = shell.addDocument();
    named->documentName.reset(new CKtUiPathname());
    ASSERT_EQ(named->documentName->Parse((folder + L"/plan.dwg").c_str()), 0);
    PvTestDwgDoc *unnamed = shell.addDocument();
    TavoFindPathNameUtil::initFindPath();
    // Gives the folder entry a known value, so that "left as it was" can be told from "never set".
    TavoFindPathNameUtil::changePath(L"/before");
    // Reads the entry at position 1 and drops one trailing slash, but leaves a lone "/" whole,
    // since without it the root would become an empty path.
    const auto documentFolder = [] {
        CStdStr<wchar_t> text;
        (void)g_tavoFindPath.getPathByPos(1, &text);
        std::wstring current = text.toStdWString();
        if (current.size() > 1 && current.back() == L'/')
            current.pop_back();
        return current;
    };

    manager()->notifyDocumentActivated(unnamed->document());
    EXPECT_EQ(documentFolder(), L"/before");
    manager()->notifyDocumentActivated(named->document());
    // Trimmed in the same way as documentFolder() does, so a TMPDIR with a trailing slash, such as
    // "/tmp/", still compares equal to "/tmp".
    std::wstring expected = folder;
    if (expected.size() > 1 && expected.back() == L'/')
        expected.pop_back();
    EXPECT_EQ(documentFolder(), expected);
    TavoFindPathNameUtil::uninitFindPath();
}

// The search answers false for a name that no path can spell, and still finds the file of a
// good name.
TEST(TavoFindPathNameUtilSearch, UnspellableNamesAreNotFound)
{
    // The folder and the file in it are deleted when this object goes out of scope.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string folder = scratch.path().toLocal8Bit().toStdString();
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the search looks for it.
    std::ofstream(folder + "/pvsupport.txt") << "x";
    ASSERT_TRUE(pvuiSetCurrentDirPrefix());
    TavoFindPathNameUtil::initFindPath();
    TavoFindPathNameUtil::appendPathList(
            QString::fromLocal8Bit(folder.c_str()).toStdWString().c_str());

    KtString found;
    // 0xD800 is half of a surrogate pair and has no valid encoding on its own. The escape ends
    // before the "s", which is no hex digit.
    EXPECT_FALSE(TavoFindPathNameUtil::SearchFile(1, L"pv\xD800support.txt", nullptr, found));
    // Searching for the good name right after the bad one shows that the failed search left the
    // path list usable.
    EXPECT_TRUE(TavoFindPathNameUtil::SearchFile(1, L"pvsupport.txt", nullptr, found));
    TavoFindPathNameUtil::uninitFindPath();
}

TEST_F(KtApDocImpManagerTest, TwoDisablesNeedTwoEnables)
{
    PvRecordingDocReactor reactor(log, L"r");
    manager()->addReactor(&reactor);
    ASSERT_TRUE(manager()->isDocumentActivationEnabled());
    (void)manager()->disableDocumentActivation();
    (void)manager()->disableDocumentActivation();
    // The disables are counted: two make 2, the first enable brings it to 1 and activation stays
    // off, and the second brings it to 0 and turns it on.
    EXPECT_FALSE(manager()->isDocumentActivationEnabled());
    (void)manager()->enableDocumentActivation();
    EXPECT_FALSE(manager()->isDocumentActivationEnabled());
    (void)manager()->enableDocumentActivation();
    EXPECT_TRUE(manager()->isDocumentActivationEnabled());
    // Four calls give two entries: the reactors hear of activation going off and coming on, not of
    // the calls in between.
    EXPECT_EQ(log, (std::vector<std::wstring>{L"r activation off", L"r activation on"}));

    // With the counter at 0 an enable turns activation on at once, and the counter stays at 0.
    tavoGetGlobalVars()->setMultiDocumentActivation(false);
    (void)manager()->enableDocumentActivation();
    EXPECT_TRUE(manager()->isDocumentActivationEnabled());
    (void)manager()->disableDocumentActivation();
    (void)manager()->enableDocumentActivation();
    EXPECT_TRUE(manager()->isDocumentActivationEnabled());

    // The boolean form counts alike.
    (void)manager()->enableDocActivation(false);
    (void)manager()->enableDocActivation(false);
    (void)manager()->enableDocActivation(true);
    // Two disables and one enable leave the count at 1, so activation is still off.
    EXPECT_FALSE(manager()->isDocumentActivationEnabled());
    (void)manager()->enableDocActivation(true);
    EXPECT_TRUE(manager()->isDocumentActivationEnabled());
}

// The flag lives with the main application service: without one activation reads as off and a
// switch stores nothing, though the reactors still hear of it.
TEST_F(KtApDocImpManagerTest, ActivationGoesThroughTheMainApplicationService)
{
    PvRecordingDocReactor reactor(log, L"r");
    manager()->addReactor(&reactor);
    MorvaMainAppServices *main = morvaMainAppService();
    ASSERT_NE(main, nullptr);
    (void)main->enableMultiDocumentActivation(false);
    // The flag was changed at the service, not through the manager, and the manager reads it as
    // off, so it does not rely on a copy of its own.
    EXPECT_FALSE(manager()->isDocumentActivationEnabled());
    (void)manager()->enableDocumentActivation();
    EXPECT_TRUE(main->isMultiDocumentActivationEnabled());

    // Takes the service away while its flag is on, so the check after it returns can tell whether
    // the two calls in between changed it.
    shell.withHostServices = false;
    EXPECT_EQ(morvaMainAppService(), nullptr);
    EXPECT_FALSE(manager()->isDocumentActivationEnabled());
    (void)manager()->disableDocumentActivation();
    (void)manager()->enableDocumentActivation();
    shell.withHostServices = true;
    EXPECT_TRUE(manager()->isDocumentActivationEnabled()) << "the service's flag is untouched";
    // Neither the direct change at the service nor the disable made while activation already read
    // as off adds an "activation off" entry.
    EXPECT_EQ(log, (std::vector<std::wstring>{L"r activation on", L"r activation on"}));
}

TEST_F(KtApDocImpManagerTest, DefaultSaveFormatTakesOnlyOfferedFormats)
{
    const int offered[] = {1, 8, 12, 13, 24, 25, 36, 37, 48, 49, 60, 61, 62};
    // The range goes past both ends of the offered values, 1 and 62, so zero, negative and too
    // large numbers are covered as well.
    for (int format = -2; format <= 64; ++format) {
        const bool valid =
                std::find(std::begin(offered), std::end(offered), format) != std::end(offered);
        EXPECT_EQ(KtApDocImpManager::isValidSaveFormat(format), valid) << format;
    }
    EXPECT_EQ(manager()->defaultFormatForSave(), KtAp::k2010Dwg);
    EXPECT_EQ(manager()->setDefaultFormatForSave(static_cast<KtAp::SaveFormat>(2)),
              Tavo::eInvalidInput);
    // A named enumerator can be refused too: being part of the enum does not make a format an
    // offered one. After both refusals the old default still stands.
    EXPECT_EQ(manager()->setDefaultFormatForSave(KtAp::k2013DwgVariant), Tavo::eInvalidInput);
    EXPECT_EQ(manager()->defaultFormatForSave(), KtAp::k2010Dwg);
    EXPECT_EQ(manager()->setDefaultFormatForSave(KtAp::k2013Dwg), Tavo::eOk);
    EXPECT_EQ(manager()->defaultFormatForSave(), KtAp::k2013Dwg);
}

namespace {

// Carries results from the document fiber back to the test. The statuses start as eOk while the
// test expects errors, so a fiber body that never ran would make it fail.
struct PvFiberCall
{
    int calls = 0;
    Tavo::ErrorStatus fromDocFiber = Tavo::eOk;
    Tavo::ErrorStatus newFromDocFiber = Tavo::eOk;
    Tavo::ErrorStatus openFromDocFiber = Tavo::eOk;
};

PvFiberCall g_fiberCall;

// data must point to a PvFiberCall, since the cast is not checked.
void countCall(void *data)
{
    ++static_cast<PvFiberCall *>(data)->calls;
}

// The document fiber's body: asks for work in the application context, then leaves.
void askFromDocumentFiber(TavoWin32RuntimeContext *)
{
    // The statuses are only stored here; the test compares them once control is back on the
    // application fiber.
    KtApDocImpManager *manager = getKtApDocImpManager();
    g_fiberCall.fromDocFiber = manager->executeInApplicationContext(countCall, &g_fiberCall);
    g_fiberCall.newFromDocFiber = manager->appContextNewDocument(L"acad.dwt");
    g_fiberCall.openFromDocFiber = manager->appContextOpenDocument(L"a.dwg");
}

} // namespace

TEST_F(KtApDocImpManagerTest, ExecuteInApplicationContextCallsOnlyFromTheApplicationFiber)
{
    ASSERT_TRUE(shell.fibers);
    PvTestDwgDoc *doc = shell.addDocument();
    // The variable is global and outlives a test, so the counts are reset before use.
    g_fiberCall = PvFiberCall();

    EXPECT_TRUE(manager()->isApplicationContext());
    // On the application fiber the function is called before the manager returns, so the count is
    // already 1 on the next line.
    EXPECT_EQ(manager()->executeInApplicationContext(countCall, &g_fiberCall), Tavo::eOk);
    EXPECT_EQ(g_fiberCall.calls, 1);

    TavoCommandLoopBody former = tavoSetCommandLoopBody(askFromDocumentFiber);
    {
        // The block ends the runtime before the former loop body is put back. The body set above
        // must be installed before the switch, which is what starts it.
        TavoWin32RuntimeContext runtime(doc->document());
        runtime.createDocRuntimeContext();
        runtime.switchBackFromAppContext();
    }
    (void)tavoSetCommandLoopBody(former);
    EXPECT_EQ(g_fiberCall.fromDocFiber, Tavo::eInvalidContext);
    // Still 1: the call from the document fiber was refused outright, not put off until the
    // application fiber ran again.
    EXPECT_EQ(g_fiberCall.calls, 1);
    EXPECT_EQ(g_fiberCall.newFromDocFiber, Tavo::eNotApplicable);
    EXPECT_EQ(g_fiberCall.openFromDocFiber, Tavo::eNotApplicable);
    EXPECT_TRUE(manager()->isApplicationContext());
}

TEST_F(KtApDocImpManagerTest, AppContextNewAndOpenAskTheTemplate)
{
    ASSERT_TRUE(shell.fibers);
    // The template has no document to hand out yet, and that comes back as eFilerError. Once made
    // is set, the same two calls answer eOk.
    EXPECT_EQ(manager()->appContextNewDocument(L"acad.dwt"), Tavo::eFilerError);
    EXPECT_EQ(manager()->appContextOpenDocument(L"a.dwg"), Tavo::eFilerError);
    PvTestDwgDoc *doc = shell.addDocument();
    shell.docTemplate.made = doc;
    EXPECT_EQ(manager()->appContextNewDocument(L"acad.dwt"), Tavo::eOk);
    EXPECT_EQ(manager()->appContextOpenDocument(L"a.dwg"), Tavo::eOk);
}

TEST_F(KtApDocImpManagerTest, NewAndOpenDocumentHandControlToTheApplicationFiber)
{
    ASSERT_TRUE(shell.fibers);
    // Without a main frame there is nothing to pass the request to, so both calls stop with
    // eNullObjectPointer.
    shell.withMainFrame = false;
    EXPECT_EQ(manager()->newDocument(), Tavo::eNullObjectPointer);
    EXPECT_EQ(manager()->openDocument(), Tavo::eNullObjectPointer);
    shell.withMainFrame = true;
    EXPECT_EQ(manager()->newDocument(), Tavo::eOk);
    EXPECT_EQ(manager()->openDocument(), Tavo::eOk);
}

TEST_F(KtApDocImpManagerTest, CloseDocumentClosesNothing)
{
    PvTestDwgDoc *doc = shell.addDocument();
    EXPECT_EQ(manager()->closeDocument(nullptr), Tavo::eNoDocument);
    EXPECT_EQ(manager()->closeDocument(doc->document()), Tavo::eNotImplementedYet);
    EXPECT_EQ(manager()->documentCount(), 1);
}

TEST_F(KtApDocImpManagerTest, InputPendingCountsTheWaitingEntries)
{
    // -1 means there is no document to ask, which differs from 0 waiting entries.
    EXPECT_EQ(manager()->inputPending(nullptr), -1);
    PvTestDwgDoc *doc = shell.addDocument();
    queueRecords(doc->input(), 3);
    EXPECT_EQ(manager()->inputPending(doc->document()), 3);
    // A null document stands for the current one, so the same 3 entries are counted.
    EXPECT_EQ(manager()->inputPending(nullptr), 3);
}

TEST_F(KtApDocImpManagerTest, ModelessInterruptReachesOnlyARunningPlugInCommand)
{
    PvTestDwgDoc *doc = shell.addDocument();
    EXPECT_EQ(manager()->sendModelessInterrupt(nullptr), Tavo::eNoDocument);
    // No plug-in command is running, so the call succeeds without interrupting anything. The
    // status doesn't tell whether an interrupt was delivered.
    EXPECT_EQ(manager()->sendModelessInterrupt(doc->document()), Tavo::eOk);
    EXPECT_FALSE(doc->input()->interrupted);
}

TEST_F(KtApDocImpManagerTest, CurrentMdiActiveAndIteratedDocuments)
{
    EXPECT_EQ(manager()->curDocument(), nullptr);
    EXPECT_EQ(manager()->mdiActiveDocument(), nullptr);
    PvTestDwgDoc *first = shell.addDocument(true);
    PvTestDwgDoc *second = shell.addDocument(false);
    // Current and MDI-active are separate roles: second was added last and is current, while first
    // was added as the MDI-active one and stays so.
    EXPECT_EQ(manager()->curDocument(), second->document());
    EXPECT_EQ(manager()->mdiActiveDocument(), first->document());
    EXPECT_EQ(manager()->documentCount(), 2);

    // The caller owns the iterator, so it is held in a unique_ptr.
    std::unique_ptr<KtApDocumentIterator> it(manager()->newKtApDocumentIterator());
    std::vector<KtApDocument *> seen;
    for (; !it->done(); it->step())
        seen.push_back(it->document());
    EXPECT_EQ(seen, (std::vector<KtApDocument *>{first->document(), second->document()}));
    // Past the end the iterator answers null instead of the last document.
    EXPECT_EQ(it->document(), nullptr);
}

TEST_F(KtApDocImpManagerTest, DocumentOfADatabaseIsTheOwnerOfItsLock)
{
    EXPECT_EQ(manager()->document(nullptr), nullptr);
    PvTestDwgDoc *first = shell.addDocument();
    PvTestDwgDoc *second = shell.addDocument();
    KtDbDatabase db(false, true);
    EXPECT_EQ(manager()->document(&db), nullptr);
    // The lock is set directly on the database's implementation; no document has been given this
    // database, so the answer can come only from the lock.
    KtDbSystemInternals::getImpDatabase(&db)->setLock(second->document()->dbLock());
    EXPECT_EQ(manager()->document(&db), second->document());
    // A lock that is not a document's has no document.
    KtDbLock plain;
    KtDbSystemInternals::getImpDatabase(&db)->setLock(&plain);
    EXPECT_EQ(manager()->document(&db), nullptr);
    KtDbSystemInternals::getImpDatabase(&db)->setLock(first->document()->dbLock());
    EXPECT_EQ(manager()->document(&db), first->document());
    // The database ends in this test while the documents live on in the fixture, so it is left
    // without a borrowed lock.
    KtDbSystemInternals::getImpDatabase(&db)->setLock(nullptr);
}

TEST_F(KtApDocImpManagerTest, ResourceModulesArePushedAndPopped)
{
    // The application's string module is current from start-up on; a pop never leaves none.
    HINSTANCE const initial = AfxGetResourceHandle();
    // The handles are just addresses of test objects, chosen to differ from each other. They are
    // compared and never used as modules.
    HINSTANCE before = reinterpret_cast<HINSTANCE>(&shell);
    AfxSetResourceHandle(before);
    HINSTANCE module = reinterpret_cast<HINSTANCE>(&log);
    EXPECT_EQ(manager()->pushResourceHandle(module), Tavo::eOk);
    EXPECT_EQ(AfxGetResourceHandle(), module);
    EXPECT_EQ(manager()->popResourceHandle(), Tavo::eOk);
    EXPECT_EQ(AfxGetResourceHandle(), before);
    // One pop more than there were pushes still answers eOk and leaves the current module in
    // place.
    EXPECT_EQ(manager()->popResourceHandle(), Tavo::eOk);
    EXPECT_EQ(AfxGetResourceHandle(), before);

    // One stack serves the manager and the application's services; a module that cannot be
    // found is not pushed.
    HINSTANCE other = reinterpret_cast<HINSTANCE>(&before);
    EXPECT_EQ(manager()->pushResourceHandle(module), Tavo::eOk);
    SetCurrentResourceModule(other);
    EXPECT_FALSE(SetCurrentResourceName(L"NoSuchStrings.dll"));
    EXPECT_FALSE(SetCurrentResourceName(nullptr));
    // Two failed name lookups lie between, so finding other here shows they pushed nothing. If
    // they had, the single restore below would not lead back to module.
    EXPECT_EQ(AfxGetResourceHandle(), other);
    RestorePreviousResource();
    EXPECT_EQ(AfxGetResourceHandle(), module);
    EXPECT_EQ(manager()->popResourceHandle(), Tavo::eOk);
    EXPECT_EQ(AfxGetResourceHandle(), before);

    // Asking the shell for a drawing leaves the current module as it was, whatever it answers.
    ASSERT_TRUE(shell.fibers);
    EXPECT_EQ(manager()->appContextOpenDocument(L"a.dwg"), Tavo::eFilerError);
    EXPECT_EQ(AfxGetResourceHandle(), before);
    // The resource handle is global, so the module found at the start is put back for whatever
    // runs next.
    AfxSetResourceHandle(initial);
}

namespace {

// The loop function receives only the runtime, so its input and the list it fills are passed
// through these two pointers, which must be set before the fiber starts.
ITavoCoreUserIO *g_loopInput = nullptr;
std::vector<int> *g_loopRead = nullptr;

// The command loop as far as reading goes: every character it is given, in order.
void readingCommandLoop(TavoWin32RuntimeContext *)
{
    // This loop has no exit. Control leaves the fiber inside waitForEvent(), through the installed
    // hooks, when there is nothing to read.
    for (;;) {
        if (g_loopInput->waitForEvent(nullptr) != TavoCoreUIO::kCharEvent)
            continue;
        int character = 0;
        int flags = 0;
        // 0 means a character was read; after any other result the character is not stored.
        if (g_loopInput->readCharEvent(&character, &flags) == 0)
            g_loopRead->push_back(character);
    }
}

} // namespace

TEST(KtApDocImpManagerEndToEnd, SentTextReachesTheDocumentFiberLoopThroughOneSwitchBack)
{
    // Declared outside the shell's block, so the module is still loaded while the shell and its
    // documents are taken down.
    PvTestLoadedCoreUIOModule module;
    ASSERT_TRUE(module.loaded());
    std::vector<int> read;
    TavoCommandLoopBody former = tavoSetCommandLoopBody(readingCommandLoop);
    {
        PvTestAppShell shell;
        ASSERT_TRUE(shell.fibers);
        // Drops shared input data from earlier use before the shell is given this module; the same
        // is done again at the end, so that nothing made from it is kept.
        TavoDocContext::UninitialSharedData();
        shell.coreUIOModule = &module;
        PvTestDwgDoc *doc = shell.addDocument();
        ITavoCoreUserIO *input = doc->GetTavoDocContext()->coreUserIO();
        ASSERT_NE(input, nullptr);

        // Held by pointer because it must be destroyed at a chosen moment: after the reading is
        // checked, but before the hooks are removed.
        auto runtime = std::make_unique<TavoWin32RuntimeContext>(doc->document());
        ITavoCoreUIOFactory *factory = TavoDocContext::_getSharedCoreUIOFactory();
        // The hooks are made from this runtime and given to the factory by address, so they stay
        // in scope until the factory is set back to null.
        const TavoCoreUIO::Hooks hooks = pvTestFiberHooks(runtime.get());
        factory->setHooks(&hooks);
        g_loopInput = input;
        g_loopRead = &read;

        // The fiber runs until its loop first waits for input.
        runtime->createDocRuntimeContext();
        runtime->switchBackFromAppContext();
        ASSERT_TRUE(IsInApplicationContext());

        // Sending from the application fiber only queues the text. read stays empty until the
        // switch below lets the document fiber's loop run.
        EXPECT_EQ(shell.manager()->sendStringToExecute(doc->document(), L"LINE "), Tavo::eOk);
        EXPECT_TRUE(read.empty());
        runtime->switchBackFromAppContext();
        // A single switch is enough for all five characters: the loop goes on reading until the
        // queue is empty, and its next wait brings control back here.
        EXPECT_EQ(read, (std::vector<int>{'L', 'I', 'N', 'E', ' '}));
        EXPECT_TRUE(IsInApplicationContext());
        EXPECT_FALSE(input->hasPendingEvents());

        // The document fiber waits inside the module while it goes.
        runtime.reset();
        // Removed only now, because the waiting fiber still depends on the hooks while the runtime
        // is being destroyed.
        factory->setHooks(nullptr);
        EXPECT_TRUE(IsInApplicationContext());
        // The documents go before the shared input data, since their input came from that module.
        shell.docTemplate.docs.clear();
        TavoDocContext::UninitialSharedData();
    }
    // Both point to objects that are gone or about to go, so they are cleared.
    g_loopInput = nullptr;
    g_loopRead = nullptr;
    (void)tavoSetCommandLoopBody(former);
}
