/*
 * Drives the editor object as a dispatcher of notifications and checks which reactors hear each
 * event, in which order, and how a veto ends the walk. Most reactors here write "NAME event" to
 * one shared log, so a single comparison covers both the order and the reactors that were left
 * out. The fixture makes its own editor the current one, because reactors and the kted functions
 * reach it through getKtEditorObj(), and puts the former one back afterwards. The remaining tests
 * cover the current-editor pointer, context menus, creation by class, input filters and the
 * PvEditorRecorder helper.
 */
#include "KtEditorImp.h"

#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvEditorRecorder.h"
#include "PvTestActiveDocument.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using PvEditorLog = std::vector<std::string>;

// Narrows one character at a time, which is enough for the ASCII names used here; a null text
// gives an empty string.
std::string editorTestNarrow(const wchar_t *text)
{
    std::string out;
    for (const wchar_t *p = text; p && *p; ++p)
        out += char(*p);
    return out;
}

/// Logs "NAME event" for the notifications the tests follow; vetoes, throws, adds or removes
/// another reactor on request.
template <class Base> class PvLogReactorOf : public Base
{
public:
    PvLogReactorOf(PvEditorLog &log, std::string name) : m_log(log), m_name(std::move(name)) {}

    void commandWillStart(const wchar_t *cmd) override
    {
        // Logs first, so the event is on record even if hear() throws, in which case nothing is
        // added or removed. Adding comes before removing: the new reactor cannot take the slot
        // that the removal is about to empty.
        hear("commandWillStart " + editorTestNarrow(cmd));
        if (adds)
            KtEditorImp::getKtEditorObj()->addReactor(adds);
        if (removes)
            KtEditorImp::getKtEditorObj()->removeReactor(removes);
    }

    void commandEnded(const wchar_t *cmd) override
    {
        hear("commandEnded " + editorTestNarrow(cmd));
    }

    void databaseConstructed(KtDbDatabase *) override { hear("databaseConstructed"); }

    void beginSave(KtDbDatabase *, const wchar_t *) override { hear("beginSave"); }

    void abortSave(KtDbDatabase *) override { hear("abortSave"); }

    void beginQuit() override { hear("beginQuit"); }

    void quitAborted() override { hear("quitAborted"); }

    void beginClose(KtDbDatabase *) override { hear("beginClose"); }

    void sysVarChanged(const wchar_t *name, bool) override
    {
        hear("sysVarChanged " + editorTestNarrow(name));
    }

    void sysVarWillChange(const wchar_t *name) override
    {
        hear("sysVarWillChange " + editorTestNarrow(name));
    }

    void xrefSubcommandAttachItem(KtDbDatabase *, int activity, const wchar_t *) override
    {
        hear("attachItem " + std::to_string(activity));
    }

    void xrefSubcommandBindItem(KtDbDatabase *, int activity, KtDbObjectId) override
    {
        hear("bindItem " + std::to_string(activity));
    }

    void xrefSubcommandPathItem(int activity, KtDbObjectId, const wchar_t *) override
    {
        hear("pathItem " + std::to_string(activity));
    }

    /// The event this reactor vetoes, and what veto() answered.
    std::string vetoes;
    // Keeps the last answer until the next veto overwrites it.
    Tavo::ErrorStatus vetoAnswer = Tavo::eOk;
    /// The event this reactor throws from.
    std::string throws;
    KtRxEventReactor *adds = nullptr;
    KtRxEventReactor *removes = nullptr;

protected:
    // Logs, then vetoes, then throws, so one reactor can do all three for the same event. The kind
    // is the text before the first space: "attachItem 2" gives "attachItem", and an event without
    // a space is its own kind.
    void hear(const std::string &event)
    {
        m_log.push_back(m_name + " " + event);
        const std::string kind = event.substr(0, event.find(' '));
        if (kind == vetoes)
            vetoAnswer = this->veto();
        if (kind == throws)
            throw std::runtime_error("reactor failed");
    }

    // A reference to the log shared by all reactors of a test; the log must outlive them.
    PvEditorLog &m_log;
    std::string m_name;
};

using PvLogReactor = PvLogReactorOf<KtEditorReactor>;

// Adds the events of KtEditorReactor2 to the logged ones, so a test can tell which reactors the
// editor treats as the second kind.
class PvLogReactor2 : public PvLogReactorOf<KtEditorReactor2>
{
public:
    using PvLogReactorOf::PvLogReactorOf;

    void beginDocClose(KtDbDatabase *) override { hear("beginDocClose"); }

    void docCloseAborted(KtDbDatabase *) override { hear("docCloseAborted"); }

    void docCloseWillStart(KtDbDatabase *) override { hear("docCloseWillStart"); }

    void layoutToBeSwitched(const wchar_t *from, const wchar_t *to) override
    {
        hear("layoutToBeSwitched " + editorTestNarrow(from) + ">" + editorTestNarrow(to));
    }
};

/// A reactor to database events only.
class PvLogEventReactor : public KtRxEventReactor
{
public:
    // Has no editor events at all, which lets the tests see that the editor keeps such reactors
    // apart from editor reactors.
    PvLogEventReactor(PvEditorLog &log, std::string name) : m_log(log), m_name(std::move(name)) {}

    void databaseConstructed(KtDbDatabase *) override
    {
        m_log.push_back(m_name + " databaseConstructed");
    }

    void initialDwgFileOpenComplete(KtDbDatabase *) override
    {
        m_log.push_back(m_name + " initialDwgFileOpenComplete");
    }

    void beginSave(KtDbDatabase *, const wchar_t *) override
    {
        m_log.push_back(m_name + " beginSave");
    }

    void abortSave(KtDbDatabase *) override { m_log.push_back(m_name + " abortSave"); }

private:
    PvEditorLog &m_log;
    std::string m_name;
};

/// An editor reactor that hears initialDwgFileOpenComplete.
class PvOpenReactor : public KtEditorReactor
{
public:
    explicit PvOpenReactor(PvEditorLog &log) : m_log(log) {}

    void initialDwgFileOpenComplete(KtDbDatabase *) override
    {
        // The name is fixed as E, since one reactor of this kind is enough to compare with a plain
        // event reactor.
        m_log.push_back("E initialDwgFileOpenComplete");
    }

private:
    PvEditorLog &m_log;
};

class KtEditorImpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        KtRxEvent::rxInit();
        KtRxEventReactor::rxInit();
        KtEditorReactor::rxInit();
        KtEditor::rxInit();
        KtEditorImp::rxInit();
        KtEditorReactor2::rxInit();
        KtEdInputPointFilter::rxInit();
        KtEdUIContext::rxInit();
        // Links the classes registered above to their parents, so it has to follow all the
        // rxInit() calls; kind checks depend on these links.
        ktrxBuildClassHierarchy();
        m_former = KtEditorImp::getKtEditorObj();
        KtEditorImp::setKtEditorObj(&editor);
    }

    // Runs before the members are destroyed, so the editor is no longer current when its
    // destructor runs and the restored pointer is left alone.
    void TearDown() override { KtEditorImp::setKtEditorObj(m_former); }

    // Registers in list order, which is the slot order if no slot is empty. Null and repeated
    // pointers are passed on as they are.
    void addAll(std::initializer_list<KtRxEventReactor *> reactors)
    {
        for (KtRxEventReactor *reactor : reactors)
            editor.addReactor(reactor);
    }

    KtEditorImp editor;
    // Declared before the reactors, which bind a reference to it when they are constructed.
    PvEditorLog log;
    PvLogReactor a{log, "A"};
    PvLogReactor b{log, "B"};
    PvLogReactor c{log, "C"};

private:
    KtEditorImp *m_former = nullptr;
};

} // namespace

TEST(KtEditorImpSingleton, IsNullUntilMadeAndClearedWhenTheEditorGoes)
{
    KtEditorImp *former = KtEditorImp::getKtEditorObj();
    // With no current editor each of these calls must return without doing anything.
    KtEditorImp::setKtEditorObj(nullptr);
    // Nothing to tell and nobody to crash.
    ktedEditorCommandWillStart(L"LINE");
    ktedEditorCommandEnded(L"LINE");
    ktedEditorCommandCancelled(L"LINE");
    ktedEditorCommandFailed(L"LINE");
    ktedEditorLispWillStart(L"(+ 1 2)");
    ktedEditorLispEnded();
    ktedEditorLispCancelled();
    ktedEditorPickfirstModified();
    ktedEditorSysVarChanged(L"CLAYER", true);
    ktedEditorSysVarWillChange(L"CLAYER");
    ktedSendModelessOperationStart(L"ctx");
    ktedSendModelessOperationEnded(L"ctx");
    {
        KtEditorImp editor;
        KtEditorImp::setKtEditorObj(&editor);
        EXPECT_EQ(KtEditorImp::getKtEditorObj(), &editor);
    }
    // The destructor of the current editor resets the pointer, so nobody is left with a dangling
    // one.
    EXPECT_EQ(KtEditorImp::getKtEditorObj(), nullptr);
    KtEditorImp::setKtEditorObj(former);
}

TEST_F(KtEditorImpTest, ARemovedReactorLeavesASlotThatTheHighestEmptyOneReuses)
{
    PvLogReactor d{log, "D"};
    PvLogReactor e{log, "E"};
    addAll({&a, &a, &b, &c, nullptr});
    // Five pointers went in, but the repeated one and the null took no slot.
    ASSERT_EQ(editor.reactorSlots().length(), 3);
    EXPECT_EQ(editor.reactorCount(), 3);

    editor.removeReactor(&b);
    // Removal empties the slot without moving the others, so the positions of a walk in progress
    // stay valid.
    EXPECT_EQ(editor.reactorSlots().length(), 3);
    EXPECT_EQ(editor.reactorSlots()[1], nullptr);
    editor.addReactor(&d);
    EXPECT_EQ(editor.reactorSlots()[1], &d);

    editor.removeReactor(&a);
    editor.removeReactor(&c);
    editor.addReactor(&e);
    // The slots were empty, D, empty; the search for a free one runs from the top, so E gets slot
    // 2 and slot 0 stays empty. The length is still 3 while the count is 2.
    EXPECT_EQ(editor.reactorSlots()[2], &e);
    EXPECT_EQ(editor.reactorSlots()[0], nullptr);
    EXPECT_EQ(editor.reactorCount(), 2);

    editor.fire_commandEnded(L"X");
    EXPECT_EQ(log, (PvEditorLog{"D commandEnded X", "E commandEnded X"}));
}

TEST_F(KtEditorImpTest, AThrowingReactorDoesNotStopTheOthers)
{
    addAll({&a, &b, &c});
    b.throws = "commandWillStart";
    // The exception stays inside the editor, and C is told as if nothing had happened.
    editor.fire_commandWillStart(L"LINE");
    EXPECT_EQ(log, (PvEditorLog{"A commandWillStart LINE", "B commandWillStart LINE",
                                "C commandWillStart LINE"}));

    // Also where a veto is asked: the thrower's veto stands, the event goes no further.
    log.clear();
    b.throws = "beginQuit";
    b.vetoes = "beginQuit";
    // B vetoes before it throws, so its veto is already recorded. C is never asked, and only A,
    // which had agreed, hears the abort.
    EXPECT_EQ(editor.fire_beginQuit(), Tavo::eVetoed);
    EXPECT_EQ(log, (PvEditorLog{"A beginQuit", "B beginQuit", "A quitAborted"}));
}

TEST_F(KtEditorImpTest, AReactorAddedDuringAWalkHearsItAndARemovedOneDoesNot)
{
    PvLogReactor late{log, "L"};
    addAll({&a, &b, &c});
    a.adds = &late;
    a.removes = &b;
    editor.fire_commandWillStart(L"MOVE");
    // While A is being told, L is appended in slot 3 and then B's slot 1 is emptied. The walk
    // reads the slots as they are when it gets there: it skips B, tells C and still reaches L.
    EXPECT_EQ(log, (PvEditorLog{"A commandWillStart MOVE", "C commandWillStart MOVE",
                                "L commandWillStart MOVE"}));
}

TEST_F(KtEditorImpTest, AVetoedBeginQuitIsAbortedForTheReactorsBeforeTheVetoingOne)
{
    addAll({&a, &b, &c});
    EXPECT_EQ(editor.fire_beginQuit(), Tavo::eOk);
    EXPECT_EQ(log, (PvEditorLog{"A beginQuit", "B beginQuit", "C beginQuit"}));

    log.clear();
    b.vetoes = "beginQuit";
    EXPECT_EQ(editor.fire_beginQuit(), Tavo::eVetoed);
    // eOk is the answer to the veto() call, meaning that the veto was accepted; the refusal to
    // quit is in the result of fire_beginQuit().
    EXPECT_EQ(b.vetoAnswer, Tavo::eOk);
    EXPECT_EQ(log, (PvEditorLog{"A beginQuit", "B beginQuit", "A quitAborted"}));
    // The veto byte is cleared after each notification.
    EXPECT_FALSE(KtEditorImp::isReactorVetoed(&b));
    // A byte left set would turn the next notification of this reactor into a veto.
    EXPECT_EQ(b.vetoState(), 0);
}

TEST_F(KtEditorImpTest, AVetoOfAReactorThatLeftDuringTheCallDoesNotCountWhenItComesBack)
{
    /// Vetoes beginQuit once and leaves the editor while it is told.
    class LeavingReactor : public KtEditorReactor
    {
    public:
        void beginQuit() override
        {
            if (vetoOnce) {
                vetoOnce = false;
                (void)veto();
                // Leaves after vetoing, so the editor finds the slot empty when this call returns,
                // while the reactor itself still carries the veto.
                KtEditorImp::getKtEditorObj()->removeReactor(this);
            }
        }

        bool vetoOnce = true;
    };

    LeavingReactor leaving;
    addAll({&a, &leaving});
    (void)editor.fire_beginQuit();
    ASSERT_EQ(editor.reactorCount(), 1);

    editor.addReactor(&leaving);
    log.clear();
    // The reactor agrees this time, so an eVetoed here could come only from the earlier call.
    EXPECT_EQ(editor.fire_beginQuit(), Tavo::eOk);
    EXPECT_EQ(log, (PvEditorLog{"A beginQuit"}));
}

TEST_F(KtEditorImpTest, AVetoedBeginSaveIsAbortedForEveryoneUpToTheVetoingReactor)
{
    PvLogEventReactor plain{log, "P"};
    addAll({&a, &plain, &b, &c});
    b.vetoes = "beginSave";
    EXPECT_EQ(editor.fire_beginSave(nullptr, L"a.dwg"), Tavo::eVetoed);
    EXPECT_EQ(b.vetoAnswer, Tavo::eOk);
    // Unlike beginQuit, the vetoing reactor hears the abort too. P comes first although it was
    // added second, because plain event reactors are told before editor reactors, and C hears
    // neither event.
    EXPECT_EQ(log, (PvEditorLog{"P beginSave", "A beginSave", "B beginSave", "P abortSave",
                                "A abortSave", "B abortSave"}));
    EXPECT_EQ(editor.beginSaveVetoState(), 0);
}

TEST_F(KtEditorImpTest, ADocumentThatForbidsTheSaveVetoSavesAnyway)
{
    PvTestActiveDocument doc;
    addAll({&a, &b});
    b.vetoes = "beginSave";
    doc.data._allowSaveVeto = 0;
    EXPECT_EQ(editor.fire_beginSave(nullptr, L"a.dwg"), Tavo::eOk);
    // With the flag at 0, veto() itself refuses, so the save goes on and nobody hears an abort.
    // With 1 the same reactor stops the save.
    EXPECT_EQ(b.vetoAnswer, Tavo::eNotApplicable);
    EXPECT_EQ(log, (PvEditorLog{"A beginSave", "B beginSave"}));

    log.clear();
    doc.data._allowSaveVeto = 1;
    EXPECT_EQ(editor.fire_beginSave(nullptr, L"a.dwg"), Tavo::eVetoed);
    EXPECT_EQ(log, (PvEditorLog{"A beginSave", "B beginSave", "A abortSave", "B abortSave"}));
}

TEST_F(KtEditorImpTest, PlainEventReactorsHearDatabaseEventsFirstAndEditorEventsNever)
{
    PvLogEventReactor plain{log, "P"};
    addAll({&a, &plain});
    editor.fire_databaseConstructed(nullptr);
    editor.fire_commandEnded(L"LINE");
    // A was added first, yet P is told first: a database event goes to the plain reactors and then
    // to the editor reactors. The command event skips P.
    EXPECT_EQ(log, (PvEditorLog{"P databaseConstructed", "A databaseConstructed",
                                "A commandEnded LINE"}));

    KtArray<KtRxEventReactor *> plainOnes;
    editor.getRxEventReactorRef(plainOnes);
    ASSERT_EQ(plainOnes.length(), 1);
    EXPECT_EQ(plainOnes[0], &plain);
}

TEST_F(KtEditorImpTest, TheDatabaseFiresThroughTheEditorRegisteredAsTheEventObject)
{
    PvLogEventReactor plain{log, "P"};
    PvOpenReactor editorReactor{log};
    addAll({&editorReactor, &plain});
    KtRxDictionary *registry = ktrxSysRegistry();
    ASSERT_NE(registry, nullptr);
    // Remembers the entry so that it can be put back; otherwise the registry would go on naming an
    // editor that dies with this test.
    KtRxObject *former = registry->at(L"KtRxEvent");
    (void)registry->atPut(L"KtRxEvent", &editor);
    // The database finds its event object through the registry key, not through the current-editor
    // pointer.
    EXPECT_EQ(ktdbEventImp(), &editor);
    (void)ktdbSendInitialDwgFileOpenComplete(nullptr);
    if (former)
        (void)registry->atPut(L"KtRxEvent", former);
    else
        (void)registry->remove(L"KtRxEvent");
    EXPECT_EQ(log, (PvEditorLog{"P initialDwgFileOpenComplete", "E initialDwgFileOpenComplete"}));
}

TEST_F(KtEditorImpTest, SecondEditorReactorsAloneHearTheirEvents)
{
    PvLogReactor2 x{log, "X"};
    PvLogReactor2 y{log, "Y"};
    addAll({&a, &x, &y});
    editor.fire_layoutToBeSwitched(L"Model", L"Layout1");
    editor.fire_beginClose(nullptr);
    // A, a first-kind reactor, hears beginClose but not the layout switch. Closing is one walk
    // that sends both events to a second-kind reactor before moving on, so X hears its pair before
    // Y hears anything.
    EXPECT_EQ(log,
              (PvEditorLog{"X layoutToBeSwitched Model>Layout1",
                           "Y layoutToBeSwitched Model>Layout1", "A beginClose", "X beginClose",
                           "X docCloseWillStart", "Y beginClose", "Y docCloseWillStart"}));

    log.clear();
    EXPECT_EQ(editor.fire_beginDocCloseOrAbort(nullptr), Tavo::eOk);
    y.vetoes = "beginDocClose";
    EXPECT_EQ(editor.fire_beginDocCloseOrAbort(nullptr), Tavo::eVetoed);
    // The log covers both calls: the first adds two entries, the vetoed one three. X had agreed
    // and hears the abort; Y, which vetoed, does not.
    EXPECT_EQ(log, (PvEditorLog{"X beginDocClose", "Y beginDocClose", "X beginDocClose",
                                "Y beginDocClose", "X docCloseAborted"}));
}

TEST_F(KtEditorImpTest, XrefItemsMayBeVetoedOnlyForActivityCodesZeroAndTwo)
{
    addAll({&a, &b, &c});
    a.vetoes = "attachItem";

    struct Case
    {
        int activity;
        Tavo::ErrorStatus result;
        Tavo::ErrorStatus vetoAnswer;
        // How many of the three reactors were told: 1 if A's veto ends the walk at once, 3 if the
        // veto is refused.
        size_t heard;
    };

    const Case cases[] = {{0, Tavo::eVetoed, Tavo::eOk, 1},
                          {1, Tavo::eOk, Tavo::eNotApplicable, 3},
                          {2, Tavo::eVetoed, Tavo::eOk, 1},
                          {3, Tavo::eOk, Tavo::eNotApplicable, 3}};
    for (const Case &item : cases) {
        SCOPED_TRACE(item.activity);
        log.clear();
        EXPECT_EQ(editor.fire_xrefSubcommandAttachItem(nullptr, item.activity, L"x.dwg"),
                  item.result);
        // A is first and asks for a veto each time, so this answer always belongs to the current
        // case.
        EXPECT_EQ(a.vetoAnswer, item.vetoAnswer);
        EXPECT_EQ(log.size(), item.heard);
    }

    // The other item shapes follow the same rule, with no abort notification after a veto.
    log.clear();
    b.vetoes = "bindItem";
    EXPECT_EQ(editor.fire_xrefSubcommandBindItem(nullptr, 1, KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(editor.fire_xrefSubcommandBindItem(nullptr, 2, KtDbObjectId()), Tavo::eVetoed);
    c.vetoes = "pathItem";
    EXPECT_EQ(editor.fire_xrefSubcommandPathItem(0, KtDbObjectId(), L"y.dwg"), Tavo::eVetoed);
    // Activity 1 refuses B's veto and all three are told; activity 2 accepts it and stops after B.
    // C vetoes the path item as the last one, so again all three appear: 3 + 2 + 3 entries.
    EXPECT_EQ(log, (PvEditorLog{"A bindItem 1", "B bindItem 1", "C bindItem 1", "A bindItem 2",
                                "B bindItem 2", "A pathItem 0", "B pathItem 0", "C pathItem 0"}));
}

TEST_F(KtEditorImpTest, SystemVariableNotificationsWaitUntilDocumentsCanBeOperated)
{
    addAll({&a});
    editor.setCanOperateDoc(false);
    ktedEditorSysVarWillChange(L"OSMODE");
    ktedEditorSysVarChanged(L"OSMODE", true);
    EXPECT_TRUE(log.empty());

    editor.setCanOperateDoc(true);
    ktedEditorSysVarWillChange(L"OSMODE");
    ktedEditorSysVarChanged(L"OSMODE", true);
    ktedEditorCommandEnded(L"LINE");
    // One entry for each variable event shows that the two held back earlier were dropped, not
    // queued for later.
    EXPECT_EQ(log, (PvEditorLog{"A sysVarWillChange OSMODE", "A sysVarChanged OSMODE",
                                "A commandEnded LINE"}));
}

TEST_F(KtEditorImpTest, ADefaultContextMenuIsKeptPerContextAndPerMenu)
{
    // The override would hide the other getMenuContext overloads of the base class; the
    // using-declaration keeps them visible.
    struct Context : KtEdUIContext
    {
        void *getMenuContext(const KtRxClass *, const KtDbObjectIdArray &) override
        {
            return nullptr;
        }

        using KtEdUIContext::getMenuContext;

        void onCommand(unsigned int) override {}
    } first, second;

    int menu1 = 0;
    int menu2 = 0;
    EXPECT_FALSE(editor.addDefaultContextMenu(nullptr, &menu1, L"app"));
    EXPECT_FALSE(editor.addDefaultContextMenu(&first, nullptr, L"app"));
    EXPECT_TRUE(editor.addDefaultContextMenu(&first, &menu1, L"app"));
    // A menu belongs to one context at a time, and menu1 is already taken by the first.
    EXPECT_FALSE(editor.addDefaultContextMenu(&second, &menu1, L"other"));
    // The context keeps its first menu.
    EXPECT_TRUE(editor.addDefaultContextMenu(&first, &menu2, L"other"));
    EXPECT_EQ(editor.defaultContextMenu(&first), &menu1);
    EXPECT_STREQ(editor.defaultContextMenuAppName(&first), L"app");
    EXPECT_EQ(editor.defaultContextMenu(&second), nullptr);

    EXPECT_TRUE(editor.removeDefaultContextMenu(&first));
    EXPECT_FALSE(editor.removeDefaultContextMenu(&first));
    EXPECT_FALSE(editor.removeDefaultContextMenu(nullptr));
    // Removing the first context has released menu1, so the second may have it now. A null
    // application name is kept as an empty text.
    EXPECT_TRUE(editor.addDefaultContextMenu(&second, &menu1, nullptr));
    EXPECT_STREQ(editor.defaultContextMenuAppName(&second), L"");
}

TEST_F(KtEditorImpTest, TheClassSystemMakesAnEditorByName)
{
    KtRxClass *cls = KtEditorImp::desc();
    ASSERT_NE(cls, nullptr);
    // create() hands over a new object that the caller deletes.
    KtRxObject *made = cls->create();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(ktrxIsKindOf(made, KtEditor::desc()));
    EXPECT_TRUE(ktrxIsKindOf(made, KtRxEvent::desc()));
    EXPECT_NE(KtEditorImp::cast(made), nullptr);
    delete made;
    // Another editor going away leaves the editor of the process alone.
    EXPECT_EQ(KtEditorImp::getKtEditorObj(), &editor);
}

TEST(KtEdInputPointFilter, RevokingAFilterThatDoesNotOverrideItLeavesNone)
{
    // Overrides processInputPoint() alone, so the call below reaches the base version of
    // revokeInputFilter().
    struct Filter : KtEdInputPointFilter
    {
        Tavo::ErrorStatus
        processInputPoint(bool &, KtGePoint3d &, bool &, bool &, const wchar_t *&, bool &,
                          KtGiViewportDraw *, KtApDocument *, bool, int, const KtGePoint3d &,
                          const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &,
                          const KtGePoint3d &, unsigned, const KtArray<KtDbCustomOsnapMode *> &,
                          unsigned, const KtArray<KtDbCustomOsnapMode *> &,
                          const KtArray<KtDbObjectId> &, const KtArray<KtArray<KtDbObjectId>> &,
                          const KtArray<std::int64_t> &, const KtArray<KtDbObjectId> &,
                          const KtArray<KtArray<KtDbObjectId>> &, const KtArray<std::int64_t> &,
                          const KtArray<KtGeCurve3d *> &, const KtGePoint3d &,
                          const wchar_t *) override
        {
            return Tavo::eOk;
        }
    } filter;

    // The base version hands back the pointer it was given.
    EXPECT_EQ(filter.revokeInputFilter(&filter), &filter);
}

TEST(KtEditorImp, ARecorderMakesAnEditorWhenThereIsNone)
{
    KtEditorImp *former = KtEditorImp::getKtEditorObj();
    KtEditorImp::setKtEditorObj(nullptr);
    {
        PvEditorRecorder recorder;
        ASSERT_NE(KtEditorImp::getKtEditorObj(), nullptr);
        KtEditorImp::getKtEditorObj()->fire_sysVarChanged(L"ANGDIR", true);
        // The recorder writes the event, the variable and the flag as a digit, so success gives 1.
        EXPECT_EQ(recorder.events, (std::vector<std::wstring>{L"changed:ANGDIR:1"}));
    }
    // The recorder also takes away the editor it made.
    EXPECT_EQ(KtEditorImp::getKtEditorObj(), nullptr);
    KtEditorImp::setKtEditorObj(former);
}

namespace {

/// Removes a second reactor while it hears a notification.
class PvRemovingReactor : public KtEditorReactor
{
public:
    void sysVarWillChange(const wchar_t *) override
    {
        // Counts before removing, so the count shows that this reactor itself was told.
        ++heard;
        if (other)
            KtEditorImp::getKtEditorObj()->removeReactor(other);
    }

    KtEditorReactor *other = nullptr;
    int heard = 0;
};

} // namespace

TEST(KtEditorImp, SendsBothNotificationsToEveryReactorInOrder)
{
    PvTestEditorScope scope;
    KtEditorImp *editor = scope.editor();
    ASSERT_NE(editor, nullptr);
    // Counts are compared with this value and not with zero, so reactors that are already
    // registered do no harm.
    const int before = editor->reactorCount();
    {
        PvEditorRecorder first;
        PvEditorRecorder second;
        editor->addReactor(&first); // a second registration changes nothing
        editor->addReactor(nullptr);
        // The recorders registered themselves when constructed; the repeated and the null
        // registration added nothing.
        EXPECT_EQ(editor->reactorCount(), before + 2);

        editor->fire_sysVarWillChange(L"ANGDIR");
        editor->fire_sysVarChanged(L"ANGDIR", true);
        editor->fire_sysVarChanged(L"LUNITS", false);
        const std::vector<std::wstring> expected = {L"will:ANGDIR", L"changed:ANGDIR:1",
                                                    L"changed:LUNITS:0"};
        EXPECT_EQ(first.events, expected);
        EXPECT_EQ(second.events, expected);
    }
    // Each recorder has unregistered itself on destruction.
    EXPECT_EQ(editor->reactorCount(), before);
}

TEST(KtEditorImp, AReactorRemovedDuringANotificationHearsNoMoreOfIt)
{
    PvTestEditorScope scope;
    KtEditorImp *editor = scope.editor();
    PvRemovingReactor remover;
    editor->addReactor(&remover);
    PvEditorRecorder removed; // registered after the remover, so it would be heard second
    remover.other = &removed;
    editor->fire_sysVarWillChange(L"CLAYER");
    EXPECT_EQ(remover.heard, 1);
    // The remover emptied this recorder's slot before the walk came to it.
    EXPECT_TRUE(removed.events.empty());
    editor->removeReactor(&remover);
}
