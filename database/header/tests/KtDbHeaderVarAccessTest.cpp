// The undoable header setters: order of notices and undo record, families and refusals.
#include "KtDbAppSystemVariables.h"
#include "KtDbDatabase.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbHeaderHooks.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLock.h"
#include "KtDbPlaceHolder.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDmUtil.h"
#include "PvDbNoUndoController.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Points at the running fixture's events vector. SetUp sets it and TearDown clears it, so it never
// outlives the vector it points to.
std::vector<std::wstring> *g_log = nullptr;

// The undo controller and the reactor both write through this one function, so the order of lines
// in the vector is the order in which the setter called them. Two separate logs could not show
// that.
void log(const std::wstring &line)
{
    if (g_log)
        g_log->push_back(line);
}

// Logs each header record: name, code and, for reals and 32-bit integers, the old value at the
// address, which it keeps for a test to play back.
class RecordingUndoController : public PvDbNoUndoController
{
public:
    // The value is read through the address at the moment of the call, so the logged number is the
    // old one only because the setter records before it stores. With a scale of 1.0,
    // setLtscale(2.0) gives "undo LTSCALE 3 1.000000"; std::to_wstring prints a double with six
    // decimals, which is why the expected texts carry them.
    void recordHeaderVar(wchar_t *name, short code, void *address, KtDbDatabase *) override
    {
        std::wstring line = L"undo " + std::wstring(name) + L" " + std::to_wstring(code);
        // The code decides how the address may be read: 3 as a double, 2 as a 32-bit integer. For
        // the other codes the line ends after the code, because the type behind the address is not
        // handled here.
        if (code == 3)
            line += L" " + std::to_wstring(*static_cast<double *>(address));
        if (code == 2)
            line += L" " + std::to_wstring(*static_cast<std::int32_t *>(address));
        log(line);
        lastAddress = address;
    }

    // Overwritten by each header record and each byte record, so a test must read it before the
    // next setter runs. It points into live storage of the variable, not at a copy.
    void *lastAddress = nullptr;

    bool isUndoEnabled() const override { return enabled; }

    // One switch behind all three undo queries above and below. Turning it off makes the setters
    // pass over the record while their notices still go out.
    bool enabled = true;

    bool isUndoRecording() const override { return enabled; }

    // The address arrives as an integer and is turned back into a pointer so that a test can
    // compare it with the address of a member. The log gets the size alone, so a two-byte variable
    // gives "undo bytes 2".
    void recordCommonStruct(unsigned long long address, unsigned short size, bool) override
    {
        log(L"undo bytes " + std::to_wstring(size));
        lastAddress = reinterpret_cast<void *>(static_cast<std::uintptr_t>(address));
    }

    bool isNonDocumenController() const override { return true; }

    bool undoRecording() const override { return enabled; }

    void setDocModifiedTypeBit(short) override {}
};

// Names go into the log as they come, so an empty name stays visible: the line before the change
// is "will " with a trailing space, and the one after it is "changed  1" with two spaces.
class LoggingReactor : public KtDbDatabaseReactor
{
public:
    void headerSysVarWillChange(const KtDbDatabase *, const wchar_t *name) override
    {
        log(L"will " + std::wstring(name));
    }

    void headerSysVarChanged(const KtDbDatabase *, const wchar_t *name, bool success) override
    {
        log(L"changed " + std::wstring(name) + (success ? L" 1" : L" 0"));
    }
};

// Each test gets a new database with its own controller and reactor. Both are members that the
// database refers to by address, and TearDown deletes the database while they are still alive.
class HeaderVarAccess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime and the predefined classes are set up before the database is constructed.
        // The controller and the reactor are attached after construction, so nothing they could
        // hear while it is being built reaches the log, and a test starts with empty events.
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        g_log = &events;
        db = new KtDbDatabase(false, true);
        KtDbSystemInternals::getImpDatabase(db)->setUndoController(&undo);
        db->addReactor(&reactor);
    }

    void TearDown() override
    {
        // The reactor is detached first, so that it is not called while the database goes away.
        // The log pointer is cleared last, because the controller is still attached during the
        // delete and may write to it.
        db->removeReactor(&reactor);
        delete db;
        g_log = nullptr;
    }

    KtDbHeaderVar &header() { return KtDbSystemInternals::getImpDatabase(db)->headerVar(); }

    // The host's notices, in the same log as the reactor's and the undo record.
    std::vector<std::wstring> withHost() const
    {
        // The host's entries are put after a copy of the events. The result shows whether the host
        // was told, and in which order among its own entries, but not where its notice fell
        // between the reactor's lines.
        std::vector<std::wstring> all = events;
        for (const auto &change : scope.host.internal.sysvarChanges)
            all.push_back(L"host " + change.first + (change.second ? L" 1" : L" 0"));
        return all;
    }

    // Adds an object while undo is not recorded: the recording controller here logs header
    // records only and makes no object recorders.
    KtDbObjectId place(KtDbObject *object)
    {
        // The former state is kept and put back, so the helper also works in a test that has
        // switched recording off itself.
        const bool recording = undo.enabled;
        undo.enabled = false;
        KtDbObjectId id;
        // EXPECT is used because the fatal ASSERT macros return without a value and cannot stand
        // in a function that returns an id. The object comes back open from the add, so it is
        // closed before its id is handed out.
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        undo.enabled = recording;
        return id;
    }

    PvDbTestHostScope scope;
    std::vector<std::wstring> events;
    RecordingUndoController undo;
    LoggingReactor reactor;
    KtDbDatabase *db = nullptr;
};

// The old value 1.000000 in the undo line proves that the record is taken between the first notice
// and the store. Recorded after the store, it would read 2.000000 and undo would have nothing to
// go back to.
TEST_F(HeaderVarAccess, SetterRunsNoticesUndoAndHostInOrder)
{
    ASSERT_EQ(db->setLtscale(2.0), Tavo::eOk);
    EXPECT_EQ(db->ltscale(), 2.0);
    const std::vector<std::wstring> expected = {L"will LTSCALE", L"undo LTSCALE 3 1.000000",
                                                L"changed LTSCALE 1"};
    EXPECT_EQ(events, expected);
    // The host keeps its own list, so this checks that it was told exactly once and with success,
    // apart from the order checked above.
    ASSERT_EQ(scope.host.internal.sysvarChanges.size(), 1u);
    EXPECT_EQ(scope.host.internal.sysvarChanges[0].first, L"LTSCALE");
    EXPECT_TRUE(scope.host.internal.sysvarChanges[0].second);

    // The same value again is no shortcut: every step runs and the undo holds 2.0.
    events.clear();
    ASSERT_EQ(db->setLtscale(2.0), Tavo::eOk);
    const std::vector<std::wstring> again = {L"will LTSCALE", L"undo LTSCALE 3 2.000000",
                                             L"changed LTSCALE 1"};
    EXPECT_EQ(events, again);

    // A controller that does not record now is passed by.
    events.clear();
    undo.enabled = false;
    ASSERT_EQ(db->setLtscale(3.0), Tavo::eOk);
    const std::vector<std::wstring> unrecorded = {L"will LTSCALE", L"changed LTSCALE 1"};
    EXPECT_EQ(events, unrecorded);
}

// Notice names that differ from the setter names, and the codes that say how to keep the value.
TEST_F(HeaderVarAccess, NoticeNamesAndCodes)
{
    // The undo column holds what the controller should log after "undo ": the name, the code and,
    // for codes 2 and 3, the value before the change.
    struct Case
    {
        const char *name;
        std::function<Tavo::ErrorStatus(KtDbHeaderVar &)> set;
        std::wstring undo;
    };

    // A null id is enough for the two id rows, since these setters accept it and the log shows the
    // code without the id.
    const KtDbObjectId none;
    // The rows run one after another on the same header without a reset. Each row sets a variable
    // of its own, so the old values 70 and 2.000000 are those of a new header whatever the order
    // of the rows. A second row for the same variable would have to expect the first row's value.
    const Case cases[] = {
            {"bool", [](KtDbHeaderVar &h) { return h.setLineWeightDisplay(true); }, L"LWDISPLAY 1"},
            {"int", [](KtDbHeaderVar &h) { return h.setTStackSize(50); }, L"TSTACKSIZE 2 70"},
            {"real", [](KtDbHeaderVar &h) { return h.setdwfprec(3.0); }, L"3DDWFPREC 3 2.000000"},
            {"char", [](KtDbHeaderVar &h) { return h.setdgnframe(1); }, L"DGNFRAME 4"},
            {"byte", [](KtDbHeaderVar &h) { return h.setIntersectDisplay(1); },
             L"INTERSECTIONDISPLAY 5"},
            {"short", [](KtDbHeaderVar &h) { return h.setSaveproxygraphics(0); },
             L"PROXYGRAPHICS 6"},
            {"ushort", [](KtDbHeaderVar &h) { return h.setObscuredColor(3); }, L"OBSCOLOR 7"},
            {"timezone", [](KtDbHeaderVar &h) { return h.settimezone(0); }, L"TIMEZONE 8"},
            {"union", [](KtDbHeaderVar &h) { return h.setlwEtcUnion(1); }, L"LWETCUNION 9"},
            {"int64", [](KtDbHeaderVar &h) { return h.setrequiredVersions(1); },
             L"REQUIREDVERSIONS 10"},
            {"units", [](KtDbHeaderVar &h) { return h.setInsunits(KtDb::kUnitsMeters); },
             L"INSUNITS 17"},
            {"plot style type",
             [](KtDbHeaderVar &h) { return h.setcePlotStyleNameType(KtDb::kPlotStyleNameByBlock); },
             L"CEPSNTYPE 18"},
            {"colour", [](KtDbHeaderVar &h) { return h.setinterfereclr(KtCmColor()); },
             L"INTERFERECOLOR 19"},
            {"handle", [](KtDbHeaderVar &h) { return h.setHandseed(KtDbHandle(7)); },
             L"HANDSEED 21"},
            {"id", [&](KtDbHeaderVar &h) { return h.setMLeaderstyle(none); }, L"CMLEADERSTYLE 22"},
            {"dictionary id", [&](KtDbHeaderVar &h) { return h.setplotStyleNameDictionary(none); },
             L"PLOTSTYLNAMDICT 22"},
            {"2d point", [](KtDbHeaderVar &h) { return h.setHpOrigin(KtGePoint2d(1, 2)); },
             L"HPORIGIN 23"},
            {"3d point", [](KtDbHeaderVar &h) { return h.setPinsbase(KtGePoint3d(1, 2, 3)); },
             L"PINSBASE 24"},
            {"twin", [](KtDbHeaderVar &h) { return h._settextQuality(40); }, L"TEXTQLTY 6"},
            {"no lock check", [](KtDbHeaderVar &h) { return h.setExtNames(false); }, L"EXTNAMES 1"},
            {"ucs axis", [](KtDbHeaderVar &h) { return h.setUcsxdir(KtGeVector3d(0, 1, 0)); },
             L"UCSXDIR 24"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        ASSERT_EQ(c.set(header()), Tavo::eOk);
        // The notice name is the part before the first space: "TSTACKSIZE 2 70" gives
        // "TSTACKSIZE", and the three expected lines are built from it.
        const std::wstring name = c.undo.substr(0, c.undo.find(L' '));
        const std::vector<std::wstring> expected = {L"will " + name, L"undo " + c.undo,
                                                    L"changed " + name + L" 1"};
        EXPECT_EQ(events, expected);
    }
}

TEST_F(HeaderVarAccess, UnnamedSettersNotifyWithEmptyNameAndRecordNoUndo)
{
    // The helper leaves no line in the log, so the expected list below starts with the notices of
    // setmodelSpace.
    const KtDbObjectId id = place(new KtDbPlaceHolder);
    ASSERT_EQ(header().setmodelSpace(id), Tavo::eOk);
    EXPECT_EQ(header().modelSpace(), id);
    ASSERT_EQ(header()._setuxdwg(4.0), Tavo::eOk);
    EXPECT_EQ(header().uxdwg(), 4.0);
    // Recording is switched on here, yet no undo line appears between the notices: a setter
    // without a name skips the record but still notifies. The host hears of both changes too, as
    // the count of 2 shows.
    const std::vector<std::wstring> expected = {L"will ", L"changed  1", L"will ", L"changed  1"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(scope.host.internal.sysvarChanges.size(), 2u);
}

TEST_F(HeaderVarAccess, MovingARecordTellsTheDatabaseItJoinsAndTheOneItLeaves)
{
    // This record starts without a database. When it joins one, there is nobody to tell before the
    // store, and the database hears just "changed". When it leaves, the database hears "will", and
    // after the store there is nobody left to tell. The owner is thus looked up anew for each
    // notice.
    KtDbHeaderVar record;
    ASSERT_EQ(record.setdatabase(db), Tavo::eOk);
    EXPECT_EQ(record.database(), db);
    ASSERT_EQ(record._setdatabase(nullptr), Tavo::eOk);
    EXPECT_EQ(record.database(), nullptr);
    const std::vector<std::wstring> expected = {L"changed  1", L"will "};
    EXPECT_EQ(events, expected);
}

TEST_F(HeaderVarAccess, DimensionSetterAnswersRefusalAndLeavesNoTrace)
{
    // 9 lies just above the range 0 to 8. The check comes before the first notice, so a refused
    // value causes neither "will" nor "changed", not even one that reports failure.
    EXPECT_EQ(db->setDimadec(9), Tavo::eMustBe0to8);
    EXPECT_EQ(db->dimadec(), 0);
    EXPECT_TRUE(withHost().empty());

    // A value the dimension record's narrower field cannot hold is refused before it is cut.
    EXPECT_EQ(db->setDimadec(65536 + 5), Tavo::eInvalidInput);
    // 65536 + 5 cut to 16 bits would be 5, which is within 0 to 8. A range check made after the
    // cut would accept it and store 5, so the full value has to be tested first; the variable
    // still being 0 shows that nothing was stored.
    EXPECT_EQ(db->dimadec(), 0);

    ASSERT_EQ(db->setDimadec(5), Tavo::eOk);
    EXPECT_EQ(db->dimadec(), 5);
    const std::vector<std::wstring> expected = {L"will DIMADEC", L"undo DIMADEC 2 0",
                                                L"changed DIMADEC 1", L"host DIMADEC 1"};
    EXPECT_EQ(withHost(), expected);

    // The texts are plain stores.
    events.clear();
    ASSERT_EQ(db->setDimpost(L"<> mm"), Tavo::eOk);
    EXPECT_STREQ(db->dimpost(), L"<> mm");
    EXPECT_TRUE(events.empty());
}

// The undo record of a dimension variable names the live field of the header's dimension record:
// writing the old value back through the recorded address restores the variable.
TEST_F(HeaderVarAccess, DimensionUndoRecordsTheRecordsField)
{
    // Besides the expected log line, each row knows how to write the old value back through a bare
    // address and how to recognise it in the dimension record.
    struct Case
    {
        const char *name;
        std::function<Tavo::ErrorStatus(KtDbHeaderVar &)> set;
        std::wstring undo;
        // The cast must name the exact type of the field, since the address carries no type. The
        // value written is the one a new header holds, for example 4 for DIMDEC, the same number
        // as in its undo text.
        std::function<void(void *)> restore;
        std::function<bool(const KtDbDimStyleInfo &)> restored;
    };

    const Case cases[] = {
            {"bool", [](KtDbHeaderVar &h) { return h.setDimtol(true); }, L"DIMTOL 1",
             [](void *a) { *static_cast<bool *>(a) = false; },
             [](const KtDbDimStyleInfo &d) { return !d.dimtol(); }},
            {"int", [](KtDbHeaderVar &h) { return h.setDimdec(2); }, L"DIMDEC 2 4",
             [](void *a) { *static_cast<std::int32_t *>(a) = 4; },
             [](const KtDbDimStyleInfo &d) { return d.dimdec() == 4; }},
            {"real", [](KtDbHeaderVar &h) { return h.setDimscale(2.0); }, L"DIMSCALE 3 1.000000",
             [](void *a) { *static_cast<double *>(a) = 1.0; },
             [](const KtDbDimStyleInfo &d) { return d.dimscale() == 1.0; }},
            {"separator", [](KtDbHeaderVar &h) { return h.setDimdsep(L','); }, L"DIMDSEP 11",
             [](void *a) { *static_cast<wchar_t *>(a) = L'.'; },
             [](const KtDbDimStyleInfo &d) { return d.dimdsep() == L'.'; }},
            {"lineweight", [](KtDbHeaderVar &h) { return h.setDimlwd(KtDb::kLnWt025); },
             L"DIMLWD 15",
             [](void *a) { *static_cast<KtDb::LineWeight *>(a) = KtDb::kLnWtByBlock; },
             [](const KtDbDimStyleInfo &d) { return d.dimlwd() == KtDb::kLnWtByBlock; }},
            {"colour",
             [](KtDbHeaderVar &h) {
                 KtCmColor red;
                 (void)red.setColorIndex(1);
                 return h.setDimclrt(red);
             },
             L"DIMCLRT 19", [](void *a) { *static_cast<KtCmColor *>(a) = getByBlockColor(); },
             [](const KtDbDimStyleInfo &d) { return d.dimclrt().isByBlock(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Cleared for each row, so that an address left by the row before cannot pass for this
        // one's.
        undo.lastAddress = nullptr;
        ASSERT_EQ(c.set(header()), Tavo::eOk);
        const std::wstring name = c.undo.substr(0, c.undo.find(L' '));
        const std::vector<std::wstring> expected = {L"will " + name, L"undo " + c.undo,
                                                    L"changed " + name + L" 1"};
        EXPECT_EQ(events, expected);
        ASSERT_NE(undo.lastAddress, nullptr);
        // The predicate has to fail first. If the setter had not changed the field, the check
        // after the restore would succeed without proving anything about the address.
        EXPECT_FALSE(c.restored(header().dimstyleData()));
        c.restore(undo.lastAddress);
        EXPECT_TRUE(c.restored(header().dimstyleData()));
    }
}

TEST_F(HeaderVarAccess, DisabledNotificationsStillStoreAndRecord)
{
    // With notification off, both the reactor and the host stay silent, while the store and the
    // undo record go on. Undo must not depend on whether anyone listens.
    KtDbSystemInternals::getImpDatabase(db)->setEnableNotification(false);
    const KtDbObjectId layer = place(new KtDbLayerTableRecord);
    ASSERT_EQ(db->setClayer(layer), Tavo::eOk);
    EXPECT_EQ(db->clayer(), layer);
    const std::vector<std::wstring> expected = {L"undo CLAYER 22"};
    EXPECT_EQ(withHost(), expected);
}

TEST_F(HeaderVarAccess, RecordWithoutDatabaseOnlyStores)
{
    // Without a database there is no lock, controller, reactor or host notice to go through, so
    // the value goes straight into the field. The range check still holds: 9 is refused here as
    // well.
    KtDbHeaderVar record;
    EXPECT_EQ(record.setLtscale(3.0), Tavo::eOk);
    EXPECT_EQ(record.ltscale(), 3.0);
    EXPECT_EQ(record.setDimadec(9), Tavo::eMustBe0to8);
    EXPECT_TRUE(withHost().empty());
}

TEST_F(HeaderVarAccess, PlotStyleNameByObjectNeedsPlaceHolder)
{
    const KtDbObjectId layer = place(new KtDbLayerTableRecord);
    const KtDbObjectId holder = place(new KtDbPlaceHolder);
    KtDbObjectId id;

    // The placeholder would be acceptable, so this refusal comes from the type value 4 alone. The
    // next one has a good type but a null id.
    EXPECT_EQ(db->setCePlotStyleName(KtDb::PlotStyleNameType(4), holder), Tavo::eInvalidInput);
    EXPECT_EQ(db->setCePlotStyleName(KtDb::kPlotStyleNameById, KtDbObjectId()),
              Tavo::eInvalidInput);
    // A refused object leaves CEPSNTYPE as it was, not at "by object".
    EXPECT_EQ(db->setCePlotStyleName(KtDb::kPlotStyleNameById, layer), Tavo::eInvalidInput);
    // The getter returns the type and fills the id it is given. The id is null unless the type is
    // "by object", so both have to be checked to see that nothing was half changed.
    EXPECT_EQ(header().getCePlotStyleNameId(id), KtDb::kPlotStyleNameByLayer);
    EXPECT_TRUE(id.isNull());
    EXPECT_TRUE(events.empty());

    ASSERT_EQ(db->setCePlotStyleName(KtDb::kPlotStyleNameById, holder), Tavo::eOk);
    EXPECT_EQ(header().getCePlotStyleNameId(id), KtDb::kPlotStyleNameById);
    EXPECT_EQ(id, holder);

    // The placeholder passed along with "by block" is ignored: afterwards the id reads as null,
    // and the object of the step before is gone too.
    ASSERT_EQ(db->setCePlotStyleName(KtDb::kPlotStyleNameByBlock, holder), Tavo::eOk);
    EXPECT_EQ(header().getCePlotStyleNameId(id), KtDb::kPlotStyleNameByBlock);
    EXPECT_TRUE(id.isNull());

    // The setter for the id alone makes the same class check: a layer record is refused and a
    // placeholder is taken.
    EXPECT_EQ(header()._setCePlotStyleNameId(layer), Tavo::eInvalidInput);
    EXPECT_EQ(header()._setCePlotStyleNameId(holder), Tavo::eOk);
    EXPECT_EQ(header().cePlotStyleName(), holder);
}

TEST_F(HeaderVarAccess, StringSettersStoreFreshCopies)
{
    // Null is accepted and stored as an empty text, so readers get a valid pointer and need not
    // test for null.
    ASSERT_EQ(header().setprojectname(nullptr), Tavo::eOk);
    ASSERT_NE(header().projectname(), nullptr);
    EXPECT_STREQ(header().projectname(), L"");

    // A writable buffer, changed after the calls. Both fields still read "base/", which shows that
    // each setter made its own copy and did not keep the caller's pointer.
    wchar_t text[] = L"base/";
    ASSERT_EQ(db->setHyperlinkBase(text), Tavo::eOk);
    ASSERT_EQ(db->setStyleSheet(text), Tavo::eOk);
    text[0] = L'X';
    EXPECT_STREQ(header().hyperlinkBase(), L"base/");
    EXPECT_STREQ(header().styleSheet(), L"base/");
    EXPECT_TRUE(withHost().empty());
}

// The document's lock refuses every undoable setter of a context that holds no lock on it.
TEST_F(HeaderVarAccess, SettersRefuseContextWithoutDocumentLock)
{
    // The two variables serve by their addresses alone, as two distinct context keys; their values
    // are never read.
    static int contextA = 0;
    static int contextB = 0;
    KtDbLock lock;
    KtDbSystemInternals::getImpDatabase(db)->setLock(&lock);
    KtDbLockImp::setCurContext(&contextA);
    // From here on context A holds the write lock. Context B has none, and the setters called
    // under it are refused before any notice or store.
    ASSERT_EQ(lock.beginLocked(KtAp::kDocLockWrite, L"EDIT", false), Tavo::eOk);

    KtDbLockImp::setCurContext(&contextB);
    EXPECT_EQ(db->setLtscale(2.0), Tavo::eLockViolation);
    EXPECT_EQ(db->setDimadec(3), Tavo::eLockViolation);
    EXPECT_EQ(db->setXclipFrame(false), Tavo::eLockViolation);
    // The setters without a name make the lock check as well, although they record no undo.
    EXPECT_EQ(header().setmodelSpace(KtDbObjectId()), Tavo::eLockViolation);
    EXPECT_EQ(db->ltscale(), 1.0);
    EXPECT_EQ(db->dimadec(), 0);
    EXPECT_TRUE(withHost().empty());

    // The lock was begun in context A, so the test returns to A both to show that the same setter
    // now works and to end the lock.
    KtDbLockImp::setCurContext(&contextA);
    EXPECT_EQ(db->setLtscale(2.0), Tavo::eOk);
    EXPECT_EQ(db->ltscale(), 2.0);
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    KtDbLockImp::setCurContext(nullptr);
    // The lock is a local of this test, while the database lives until TearDown. It is taken off
    // here so that the database is not left with a pointer to a dead object.
    KtDbSystemInternals::getImpDatabase(db)->setLock(nullptr);
}

// Forwarding raw setters take the undoable path; the plain stores write the field whatever the
// lock, without notice or undo record.
TEST_F(HeaderVarAccess, RawSettersForwardOrStoreByTheirKind)
{
    static int owner = 0;
    static int other = 0;
    KtDbLock lock;
    KtDbSystemInternals::getImpDatabase(db)->setLock(&lock);
    KtDbLockImp::setCurContext(&owner);
    ASSERT_EQ(lock.beginLocked(KtAp::kDocLockWrite, L"EDIT", false), Tavo::eOk);
    KtDbLockImp::setCurContext(&other);

    const KtGePoint3d origin(1, 2, 3);
    const KtGeVector3d xDir(0, 1, 0);
    // The signature does not tell which kind a raw setter is. _setPinsbase and _setUcsorg both
    // take a pointer to a point, yet the first forwards and is refused, while the second stores in
    // spite of the other context's lock.
    EXPECT_EQ(header()._setLtscale(2.0), Tavo::eLockViolation);
    EXPECT_EQ(header()._setPinsbase(&origin), Tavo::eLockViolation);
    EXPECT_EQ(db->ltscale(), 1.0);
    EXPECT_EQ(header()._setUcsorg(&origin), Tavo::eOk);
    EXPECT_EQ(header()._setPucsorg(&origin), Tavo::eOk);
    EXPECT_EQ(header()._setPucsxdir(&xDir), Tavo::eOk);
    EXPECT_EQ(header()._setCyclekeep(7), Tavo::eOk);
    EXPECT_EQ(header().ucsorg(), origin);
    EXPECT_EQ(header().pucsorg(), origin);
    EXPECT_EQ(header().pucsxdir(), xDir);
    EXPECT_EQ(header().cyclekeep(), 7);
    EXPECT_TRUE(withHost().empty());

    KtDbLockImp::setCurContext(&owner);
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    KtDbLockImp::setCurContext(nullptr);
    KtDbSystemInternals::getImpDatabase(db)->setLock(nullptr);
}

TEST_F(HeaderVarAccess, UserTimerSwitchesWithoutNotice)
{
    // The timer is on in a new database, so the first call is a real change. Neither the public
    // nor the raw setter leaves a line in the log.
    ASSERT_TRUE(db->usrtimer());
    ASSERT_EQ(db->setUsrtimer(false), Tavo::eOk);
    EXPECT_FALSE(db->usrtimer());
    ASSERT_EQ(header()._setUsrtimer(true), Tavo::eOk);
    EXPECT_TRUE(db->usrtimer());
    EXPECT_TRUE(withHost().empty());
}

TEST_F(HeaderVarAccess, XclipFrameIsUndoableByte)
{
    ASSERT_EQ(db->setXclipFrame(true), Tavo::eOk);
    // The database's setter takes a bool but the header keeps a byte, so true is stored as 1 and
    // recorded with the byte code 5. In the other direction a raw 0 reads as false.
    EXPECT_EQ(header().xclipFrame(), 1);
    const std::vector<std::wstring> expected = {L"will XCLIPFRAME", L"undo XCLIPFRAME 5",
                                                L"changed XCLIPFRAME 1", L"host XCLIPFRAME 1"};
    EXPECT_EQ(withHost(), expected);
    ASSERT_EQ(header()._setXclipFrame(0), Tavo::eOk);
    EXPECT_FALSE(db->xclipFrame());
}

TEST_F(HeaderVarAccess, TilemodeDependsOnTheWorkingDatabase)
{
    // The test host notes each request to switch spaces here and does not carry it out.
    std::vector<bool> &requests = scope.host.internal.tilemodeRequests;

    // No working database: the drawing's value with every notice.
    ASSERT_EQ(db->setTilemode(false), Tavo::eOk);
    EXPECT_FALSE(db->tilemode());
    const std::vector<std::wstring> notified = {L"will TILEMODE", L"undo TILEMODE 1",
                                                L"changed TILEMODE 1", L"host TILEMODE 1"};
    EXPECT_EQ(withHost(), notified);
    EXPECT_TRUE(requests.empty());

    // The working database: the application switches spaces and sets the value itself.
    events.clear();
    scope.host.internal.sysvarChanges.clear();
    scope.host.setWorkingDatabase(db);
    ASSERT_EQ(db->setTilemode(true), Tavo::eOk);
    // The setter answers eOk but has only passed the request on, so the value is still false. A
    // caller cannot read eOk as "the value is now set" for the working database.
    EXPECT_FALSE(db->tilemode());
    EXPECT_EQ(requests, std::vector<bool>{true});
    EXPECT_TRUE(withHost().empty());

    // Another drawing: undo record and store, no notices.
    KtDbDatabase other(false, true);
    // The second database is a local, so the host must stop pointing at it before the test ends;
    // the last line of the test does that.
    scope.host.setWorkingDatabase(&other);
    ASSERT_EQ(db->setTilemode(true), Tavo::eOk);
    EXPECT_TRUE(db->tilemode());
    EXPECT_EQ(withHost(), std::vector<std::wstring>{L"undo TILEMODE 1"});

    // The drawing's value alone, without notices.
    events.clear();
    ASSERT_EQ(header().setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    EXPECT_FALSE(db->tilemode());
    EXPECT_EQ(withHost(), std::vector<std::wstring>{L"undo TILEMODE 1"});

    // A record that belongs to no drawing cannot switch spaces for one.
    events.clear();
    KtDbHeaderVar detached;
    ASSERT_EQ(detached.setTilemode(false), Tavo::eNotFromThisDocument);
    // The refused call leaves the detached record at its starting value, true.
    EXPECT_TRUE(detached.tilemode());
    EXPECT_TRUE(withHost().empty());

    scope.host.setWorkingDatabase(nullptr);
}

// The id that the lookup below hands out. It stays null in these tests, so a found name yields a
// null id.
KtDbObjectId g_arrowBlock;

// Stands in for the installed lookup and has the signature of the hook. It knows one name,
// compared letter by letter, and leaves the id untouched when it fails.
Tavo::ErrorStatus findArrow(KtDbDatabase *, const wchar_t *name, KtDbObjectId &id)
{
    if (!name || std::wstring(name) != L"_DOT")
        return Tavo::eInvalidBlockName;
    id = g_arrowBlock;
    return Tavo::eOk;
}

// No layer installs a lookup in a plain process: the dimension styles' own answers, so that
// the four variables can be set at all.
TEST_F(HeaderVarAccess, ArrowheadByNameWithoutAHookIsTheDimensionStylesLookup)
{
    // The hook is global to the process, so this test relies on the others to take out what they
    // install.
    ASSERT_EQ(ktdbHeaderHooks().getArrowId, nullptr);
    KtDbDatabase drawing(true, true);
    ASSERT_EQ(drawing.setDimblk(L"_DOT"), Tavo::eOk);
    // The name is asked for as "_DOT" and reads back as "Dot": the lookup accepts the leading
    // underscore and capitals but reports the arrowhead's own spelling.
    const KtDbObjectId dot = drawing.dimblk();
    ASSERT_FALSE(dot.isNull());
    EXPECT_EQ(std::wstring(KtDmUtil::arrowName(dot).kwszPtr()), L"Dot");
    // The block made for the first name is found again, not made twice.
    ASSERT_EQ(drawing.setDimldrblk(L"Dot"), Tavo::eOk);
    EXPECT_EQ(drawing.dimldrblk(), dot);
    EXPECT_NE(drawing.setDimblk1(L"NOSUCH"), Tavo::eOk);
    EXPECT_TRUE(drawing.dimblk1().isNull());
    // "." is the closed filled default: no block.
    ASSERT_EQ(drawing.setDimblk(L"."), Tavo::eOk);
    // The variable held the dot block until here, so the null id is a real reset and not just the
    // starting value.
    EXPECT_TRUE(drawing.dimblk().isNull());
}

TEST_F(HeaderVarAccess, ArrowheadByNameGoesThroughTheIdSetter)
{
    ktdbHeaderHooks().getArrowId = findArrow;
    g_arrowBlock = KtDbObjectId();
    // The name is resolved before the id setter starts. An unknown one therefore returns the
    // lookup's own error, and no notice goes out.
    EXPECT_EQ(db->setDimldrblk(L"NOSUCH"), Tavo::eInvalidBlockName);
    EXPECT_TRUE(events.empty());

    struct Case
    {
        const char *name;
        // Pointers to members let one loop drive the four pairs of setter and getter.
        Tavo::ErrorStatus (KtDbDatabase::*set)(const wchar_t *);
        const wchar_t *notice;
        KtDbObjectId (KtDbDatabase::*get)() const;
    };

    const Case cases[] = {
            {"DIMBLK", &KtDbDatabase::setDimblk, L"DIMBLK", &KtDbDatabase::dimblk},
            {"DIMBLK1", &KtDbDatabase::setDimblk1, L"DIMBLK1", &KtDbDatabase::dimblk1},
            {"DIMBLK2", &KtDbDatabase::setDimblk2, L"DIMBLK2", &KtDbDatabase::dimblk2},
            {"DIMLDRBLK", &KtDbDatabase::setDimldrblk, L"DIMLDRBLK", &KtDbDatabase::dimldrblk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        ASSERT_EQ((db->*c.set)(L"_DOT"), Tavo::eOk);
        const std::wstring name = c.notice;
        // Code 22 is the one the id variables use, which shows that the name was turned into an id
        // and then set by the ordinary path. The null getter result below is simply the id the
        // lookup returned.
        const std::vector<std::wstring> expected = {L"will " + name, L"undo " + name + L" 22",
                                                    L"changed " + name + L" 1"};
        EXPECT_EQ(events, expected);
        EXPECT_TRUE((db->*c.get)().isNull());
    }

    KtDbHeaderVar detached;
    // The lookup knows this name, so the error comes from the record itself: without a database
    // there is none to search.
    EXPECT_EQ(detached.setDimblk(L"_DOT"), Tavo::eNoDatabase);
    ktdbHeaderHooks().getArrowId = nullptr;
}

} // namespace

TEST_F(HeaderVarAccess, ApplicationVariablesRecordTheirOldBytesWhenUndoIsAskedFor)
{
    KtDbAppSystemVariables &vars = *scope.host.appSystemVariables();
    // These variables belong to the host and not to a drawing. Their undo records reach this
    // test's controller because its database is made the working one.
    scope.host.setWorkingDatabase(db);

    EXPECT_EQ(vars.setOsmode(7, true), Tavo::eOk);
    // The recorded address is that of the member itself, so the old bytes can be copied back in
    // place. The sizes in the expected list follow the stored types: 2 for osmode, 4 for the
    // lineweight, 1 for the bool.
    EXPECT_EQ(undo.lastAddress, &vars.osmode);
    EXPECT_EQ(vars.setLwdefault(KtDb::kLnWt050, true), Tavo::eOk);
    EXPECT_EQ(vars.setHpassoc(false, true), Tavo::eOk);
    // Without the flag, or while the controller records nothing, only the value changes.
    EXPECT_EQ(vars.setCoords(2, false), Tavo::eOk);
    undo.enabled = false;
    EXPECT_EQ(vars.setDragmode(0, true), Tavo::eOk);
    EXPECT_EQ(events,
              (std::vector<std::wstring>{L"undo bytes 2", L"undo bytes 4", L"undo bytes 1"}));
    EXPECT_EQ(vars.osmode, 7);
    EXPECT_EQ(vars.coords, 2);
    EXPECT_EQ(vars.dragmode, 0);

    scope.host.setWorkingDatabase(nullptr);
}

TEST_F(HeaderVarAccess, CreationAndUpdateDatesReadInLocalTime)
{
    KtDbDate created;
    // Read as milliseconds of a day of 86400000, the two times are one second after its start and
    // one second before its end. In zones west or east of universal time, one of them moves to a
    // neighbouring day, so the conversion has to carry the day as well.
    created.setJulianDate(2459000, 1000);
    KtDbDate updated;
    updated.setJulianDate(2459100, 86399000);
    ASSERT_EQ(header().setTduCreate(created), Tavo::eOk);
    ASSERT_EQ(header().setTduUpdate(updated), Tavo::eOk);
    // The copies are converted after the universal values have been stored. The header keeps
    // universal time, and tdcreate and tdupdate convert on reading.
    for (KtDbDate *date : {&created, &updated})
        date->universalToLocal();
    EXPECT_TRUE(header().tdcreate() == created);
    EXPECT_TRUE(header().tdupdate() == updated);
    // The universal reader returns the stored day unchanged, whatever the local zone.
    EXPECT_EQ(header().tducreate().julianDay(), 2459000);
}
