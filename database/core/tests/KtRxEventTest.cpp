/*
 * Checks how an event object passes notifications on to its reactors. Three recording reactors
 * write to one shared log, so its order shows who was told what and when. The fire calls are made
 * directly on the event object, except in the database test, where it must first be put in the
 * system registry for a database's construction and destruction to reach it. A begin-save can be
 * vetoed from inside a notification, and the tests follow how that ends the round.
 */
#include "KtRxEvent.h"

#include "KtDbDatabase.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvDbListEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The application's side of the event object, with a begin-save veto that reactors may call.
class TestEvent : public PvDbListEvent
{
public:
    void vetoBeginSave()
    {
        // The armed bit is kept beside the veto bit. When it is not set the call changes nothing,
        // so a stray veto cannot carry over into the next save.
        if (beginSaveVetoState() & kVetoArmed)
            setBeginSaveVetoState(beginSaveVetoState() | kVetoed);
    }
};

struct RecordingEventReactor : KtRxEventReactor
{
    RecordingEventReactor(std::vector<std::string> &log, std::string name)
        : log(log), name(std::move(name))
    {}

    void note(const std::string &what) { log.push_back(name + " " + what); }

    void databaseConstructed(KtDbDatabase *) override { note("constructed"); }

    void databaseToBeDestroyed(KtDbDatabase *) override { note("destroyed"); }

    void beginSave(KtDbDatabase *, const wchar_t *fileName) override
    {
        // Logs just whether the name arrived: "a.dwg" gives "a", while a null name or another
        // first letter gives "?".
        note(std::string("beginSave ") + (fileName && *fileName == L'a' ? "a" : "?"));
        // The veto and the removal happen inside the notification, while the event object is still
        // going through its reactors.
        if (vetoes)
            event->vetoBeginSave();
        if (removes)
            event->removeReactor(removes);
    }

    void abortSave(KtDbDatabase *) override { note("abortSave"); }

    void beginInsert(KtDbDatabase *, const wchar_t *, KtDbDatabase *) override
    {
        note("beginInsert name");
    }

    void beginInsert(KtDbDatabase *, const KtGeMatrix3d &, KtDbDatabase *) override
    {
        note("beginInsert matrix");
    }

    void beginWblock(KtDbDatabase *, KtDbDatabase *, const KtGePoint3d *&) override
    {
        note("beginWblock point");
    }

    void beginWblock(KtDbDatabase *, KtDbDatabase *, KtDbObjectId) override
    {
        note("beginWblock block");
    }

    void beginWblock(KtDbDatabase *, KtDbDatabase *) override { note("beginWblock all"); }

    void beginDeepCloneXlation(KtDbIdMapping &, Tavo::ErrorStatus *status) override
    {
        note("xlation");
        // The status is the caller's variable and may be null; writing to it shows that the
        // pointer itself is handed through.
        if (status)
            *status = Tavo::eInvalidInput;
    }

    std::vector<std::string> &log;
    std::string name;
    TestEvent *event = nullptr;
    bool vetoes = false;
    KtRxEventReactor *removes = nullptr;
};

class KtRxEventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime system is started once per program, while the classes are registered before
        // the hierarchy that links them is built.
        if (!ktrxSysRegistry())
            InitializeKtRxSystem();
        KtRxEvent::rxInit();
        KtRxEventReactor::rxInit();
        KtEditorReactor::rxInit();
        ktrxBuildClassHierarchy();
        // The order of adding is the order of telling, which the expected logs rely on.
        for (RecordingEventReactor *reactor : {&first, &second, &third}) {
            reactor->event = &event;
            event.addReactor(reactor);
        }
    }

    void TearDown() override
    {
        // The event object dies with the fixture, so the registry must not keep its address for
        // the next test. The comparison leaves an entry that belongs to someone else alone.
        if (ktrxSysRegistry()->at(L"KtRxEvent") == &event)
            ktrxSysRegistry()->remove(L"KtRxEvent");
    }

    TestEvent event;
    // Declared before the reactors, which hold a reference to it, so it is built before them and
    // destroyed after them.
    std::vector<std::string> log;
    RecordingEventReactor first{log, "1"};
    RecordingEventReactor second{log, "2"};
    RecordingEventReactor third{log, "3"};
};

TEST_F(KtRxEventTest, VetoedBeginSaveAbortsForTheReactorsToldSoFar)
{
    EXPECT_EQ(event.fire_beginSave(nullptr, L"a.dwg"), Tavo::eOk);
    EXPECT_EQ(event.beginSaveVetoState(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"1 beginSave a", "2 beginSave a", "3 beginSave a"}));

    log.clear();
    // The round stops at the veto: reactor 3 hears neither the begin nor the abort, while reactor
    // 2, which vetoed, gets the abort like reactor 1. The veto state is back to 0 afterwards.
    second.vetoes = true;
    EXPECT_EQ(event.fire_beginSave(nullptr, L"a.dwg"), Tavo::eVetoed);
    EXPECT_EQ(event.beginSaveVetoState(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"1 beginSave a", "2 beginSave a", "1 abortSave",
                                             "2 abortSave"}));

    // Outside a begin-save nothing is armed, so nothing can be vetoed.
    event.vetoBeginSave();
    EXPECT_EQ(event.beginSaveVetoState(), 0);
}

TEST_F(KtRxEventTest, ReactorsAreWalkedOnASnapshot)
{
    // Reactor 1 takes reactor 2 off the list during the round, yet 2 is still told and 3 is not
    // skipped. The removal shows in the list, which is down to two.
    first.removes = &second;
    EXPECT_EQ(event.fire_beginSave(nullptr, L"a.dwg"), Tavo::eOk);
    EXPECT_EQ(log, (std::vector<std::string>{"1 beginSave a", "2 beginSave a", "3 beginSave a"}));
    EXPECT_EQ(event.list.size(), 2u);
}

TEST_F(KtRxEventTest, EachFormReachesItsOwnNotification)
{
    // The mapping is only passed along, never looked at.
    alignas(16) unsigned char mapping[64] = {};
    KtDbIdMapping &idMap = *reinterpret_cast<KtDbIdMapping *>(mapping);
    // The parameter is a reference to a pointer, so a named variable is needed; a bare nullptr
    // would not bind to it.
    const KtGePoint3d *basePoint = nullptr;
    // With one reactor left, each fire call adds one line, and the log shows which overload was
    // reached.
    event.removeReactor(&second);
    event.removeReactor(&third);

    event.fire_beginInsert(nullptr, L"BLOCK", nullptr);
    event.fire_beginInsert(nullptr, KtGeMatrix3d(), nullptr);
    event.fire_beginWblock(nullptr, nullptr, basePoint);
    event.fire_beginWblock(nullptr, nullptr, KtDbObjectId());
    event.fire_beginWblock(nullptr, nullptr);
    Tavo::ErrorStatus status = Tavo::eOk;
    event.fire_beginDeepCloneXlation(idMap, &status);
    EXPECT_EQ(status, Tavo::eInvalidInput);
    EXPECT_EQ(log, (std::vector<std::string>{"1 beginInsert name", "1 beginInsert matrix",
                                             "1 beginWblock point", "1 beginWblock block",
                                             "1 beginWblock all", "1 xlation"}));
}

TEST_F(KtRxEventTest, DatabaseLifeReachesTheRegisteredEventObject)
{
    // With nothing registered under the name, the lookup gives null and a database comes and goes
    // without a log entry.
    EXPECT_EQ(ktdbEventImp(), nullptr);
    {
        KtDbDatabase unheard(false, true);
    }
    EXPECT_TRUE(log.empty());

    ktrxSysRegistry()->atPut(L"KtRxEvent", &event);
    ASSERT_EQ(ktdbEventImp(), &event);
    event.removeReactor(&second);
    event.removeReactor(&third);
    {
        // The inner scope ends the database's life before the last check, so its destructor has
        // already logged.
        KtDbDatabase heard(false, true);
        EXPECT_EQ(log, (std::vector<std::string>{"1 constructed"}));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"1 constructed", "1 destroyed"}));
}

TEST(KtEditorReactorTest, VetoOnlyWhileArmed)
{
    KtEditorReactor reactor;
    // Before arming, the veto is turned down and leaves no mark; after it, the same call succeeds
    // and is remembered.
    EXPECT_EQ(reactor.veto(), Tavo::eNotApplicable);
    EXPECT_FALSE(reactor.isVetoed());
    reactor.activateVeto();
    EXPECT_EQ(reactor.veto(), Tavo::eOk);
    EXPECT_TRUE(reactor.isVetoed());
}

} // namespace
