// The raw setters and further accessors of the header record.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDmUtil.h"
#include "KtRxModuleGlobal.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

namespace {

// A text handed out by the record, freed on scope exit.
struct RawHeaderText
{
    // Frees the buffer through a separate void pointer, so text itself still holds the old address
    // while the object is being destroyed.
    ~RawHeaderText()
    {
        void *p = text;
        ktutDelBuffer(p);
    }

    // The getters take a wchar_t *& and fill this in place. Use a new object for each getter call,
    // because a second call on the same one would overwrite the pointer and lose the first buffer.
    wchar_t *text = nullptr;
};

// Runs a test in a fixed zone two hours east of universal time.
class RawHeaderZone
{
public:
    // POSIX writes TZ offsets with the sign reversed: "UTC-2" means local time is two hours ahead
    // of universal time, so 10:00 local is 08:00 universal.
    RawHeaderZone()
    {
        const char *old = std::getenv("TZ");
        m_hadZone = old != nullptr;
        // The text is copied before setenv runs, since the pointer from getenv may no longer be
        // valid once the environment changes.
        if (m_hadZone)
            m_oldZone = old;
        setenv("TZ", "UTC-2", 1);
        tzset();
    }

    // Puts the process environment back so that later tests see their own zone. tzset has to
    // follow the change, as it did in the constructor, for the C library to pick it up.
    ~RawHeaderZone()
    {
        if (m_hadZone)
            setenv("TZ", m_oldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Tells an unset TZ from one set to an empty text; the first is removed again on exit, the
    // second is written back.
    bool m_hadZone = false;
    std::string m_oldZone;
};

} // namespace

TEST(KtDbHeaderVarRaw, FlagBytesAboveThirtyOneAreRefused)
{
    struct Case
    {
        const char *name;
        // Wraps a member function pointer, so the record is passed as the first argument.
        std::function<Tavo::ErrorStatus(KtDbHeaderVar &, unsigned char)> set;
        std::function<unsigned char(const KtDbHeaderVar &)> get;
    };

    const Case cases[] = {
            {"FIELDEVAL", &KtDbHeaderVar::_setFieldEval, &KtDbHeaderVar::fieldEval},
            {"UPDATETHUMBNAIL", &KtDbHeaderVar::_setUpdateThumbnail,
             &KtDbHeaderVar::updateThumbnail},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbHeaderVar h;
        EXPECT_EQ(c.set(h, 7), Tavo::eOk);
        EXPECT_EQ(c.set(h, 31), Tavo::eOk);
        EXPECT_EQ(c.get(h), 31);
        // 31 is the last accepted value. The refused 32 must leave the stored 31 as it was, which
        // the next read checks.
        EXPECT_EQ(c.set(h, 32), Tavo::eInvalidInput);
        EXPECT_EQ(c.get(h), 31);
    }
}

// One combined value is split over two stored settings and rebuilt from them on reading: 6 becomes
// DIMLUNIT 4 with DIMFRAC 2, and those two read back as 6.
TEST(KtDbHeaderVarRaw, CombinedDimensionSettingsConvert)
{
    KtDbHeaderVar h;
    ASSERT_EQ(h._setDimunit(6), Tavo::eOk);
    EXPECT_EQ(h.dimlunit(), 4);
    EXPECT_EQ(h.dimfrac(), 2);
    EXPECT_EQ(h.dimunit(), 6);

    // A unit that gives no fraction style leaves DIMFRAC alone.
    for (short frac : {0, 1}) {
        // KtDmUtil::dimfrac gives 0 for unit 2, so the round with 1 is the one that shows the
        // setter does not simply store that result.
        ASSERT_EQ(h._setDimfrac(frac), Tavo::eOk);
        ASSERT_EQ(h._setDimunit(2), Tavo::eOk);
        EXPECT_EQ(h.dimlunit(), 2);
        EXPECT_EQ(h.dimfrac(), frac);
        EXPECT_EQ(h.dimunit(), 2);
    }

    ASSERT_EQ(h._setDimfit(4), Tavo::eOk);
    EXPECT_EQ(h.dimatfit(), 3);
    EXPECT_EQ(h.dimtmove(), 1);
    EXPECT_EQ(h.dimfit(), 4);
    // 9 lies outside the old range but is still accepted. It falls back to 3 and 0, and DIMTMOVE
    // going from 1 to 0 shows that both parts are written.
    ASSERT_EQ(h._setDimfit(9), Tavo::eOk);
    EXPECT_EQ(h.dimatfit(), 3);
    EXPECT_EQ(h.dimtmove(), 0);
}

TEST(KtDbHeaderVarRaw, DimensionCodeConversionsGiveTheOldValues)
{
    // Each old combined value 1..8 (and one outside) to its parts and back.
    struct Unit
    {
        // The value back is what dimunit makes of lunit and frac, which differs from unit when
        // unit is out of range: 0 splits into 2 and 2, and these join to 2.
        int unit, lunit, frac, back;
    };

    // Units 4 and 6 share the linear unit 4, as 5 and 7 share 5; only the fraction style 0 or 2
    // keeps them apart on the way back.
    const Unit units[] = {{1, 1, 0, 1}, {2, 2, 0, 2}, {3, 3, 0, 3}, {4, 4, 0, 4}, {5, 5, 0, 5},
                          {6, 4, 2, 6}, {7, 5, 2, 7}, {8, 6, 0, 8}, {0, 2, 2, 2}};
    for (const Unit &u : units) {
        SCOPED_TRACE(u.unit);
        EXPECT_EQ(KtDmUtil::dimlunit(u.unit), u.lunit);
        EXPECT_EQ(KtDmUtil::dimfrac(u.unit), u.frac);
        EXPECT_EQ(KtDmUtil::dimunit(u.lunit, u.frac), u.back);
    }
    // If either part is out of range the result is 2, even when the other part is valid.
    EXPECT_EQ(KtDmUtil::dimunit(7, 0), 2);
    EXPECT_EQ(KtDmUtil::dimunit(1, 3), 2);

    struct Fit
    {
        int fit, atfit, tmove, back;
    };

    // Values 0 to 3 map straight to the first part with no text movement, while 4 and 5 keep 3
    // there and move the difference into the second part. The outside value -1 ends as 3.
    const Fit fits[] = {{0, 0, 0, 0}, {1, 1, 0, 1}, {2, 2, 0, 2}, {3, 3, 0, 3},
                        {4, 3, 1, 4}, {5, 3, 2, 5}, {-1, 3, 0, 3}};
    for (const Fit &f : fits) {
        SCOPED_TRACE(f.fit);
        EXPECT_EQ(KtDmUtil::dimatfit(f.fit), f.atfit);
        EXPECT_EQ(KtDmUtil::dimtmove(f.fit), f.tmove);
        EXPECT_EQ(KtDmUtil::dimfit(f.atfit, f.tmove), f.back);
    }
    EXPECT_EQ(KtDmUtil::dimfit(4, 0), 3);
    EXPECT_EQ(KtDmUtil::dimfit(0, 3), 3);
}

TEST(KtDbHeaderVarRaw, LocalDatesAreStoredAsUniversalTime)
{
    // Must exist before any date is set or read, because the conversion depends on the zone in
    // force at that moment.
    RawHeaderZone zone;

    struct Case
    {
        const char *name;
        Tavo::ErrorStatus (KtDbHeaderVar::*set)(const KtDbDate *);
        KtDbDate (KtDbHeaderVar::*local)() const;
        KtDbDate (KtDbHeaderVar::*universal)() const;
    };

    const Case cases[] = {
            {"TDCREATE", &KtDbHeaderVar::_setTdlCreate, &KtDbHeaderVar::tdlCreate,
             &KtDbHeaderVar::tducreate},
            {"TDUPDATE", &KtDbHeaderVar::_setTdlUpdate, &KtDbHeaderVar::tdlUpdate,
             &KtDbHeaderVar::tduupdate},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbHeaderVar h;
        KtDbDate local;
        // Ten in the morning, in milliseconds. Two hours less is still the same day, so the Julian
        // day must stay 2460000 and only the time changes.
        local.setJulianDate(2460000, 10 * 3600000);
        ASSERT_EQ((h.*c.set)(&local), Tavo::eOk);
        EXPECT_EQ((h.*c.local)(), local);
        const KtDbDate universal = (h.*c.universal)();
        EXPECT_EQ(universal.julianDay(), 2460000);
        EXPECT_EQ(universal.msecsPastMidnight(), 8 * 3600000);
    }
}

TEST(KtDbHeaderVarRaw, TextsFromTheDxfReaderAreKept)
{
    struct Case
    {
        const char *name;
        Tavo::ErrorStatus (KtDbHeaderVar::*set)(const wchar_t *);
        Tavo::ErrorStatus (KtDbHeaderVar::*get)(wchar_t *&) const;
    };

    const Case cases[] = {
            {"PROJECTNAME", &KtDbHeaderVar::_setProjectName, &KtDbHeaderVar::getProjectName},
            {"STYLESHEET", &KtDbHeaderVar::_setStyleSheet, &KtDbHeaderVar::getStyleSheet},
            {"VERSIONGUID", &KtDbHeaderVar::_setVersionGuid, &KtDbHeaderVar::getVersionGuid},
            {"FINGERPRINTGUID", &KtDbHeaderVar::_setFingerprintGuid,
             &KtDbHeaderVar::getFingerprintGuid},
            {"HYPERLINKBASE", &KtDbHeaderVar::_setHyperlinkBase, &KtDbHeaderVar::getHyperlinkBase},
            {"MENU", &KtDbHeaderVar::_setMenu, &KtDbHeaderVar::getMenu},
            {"DIMPOST", &KtDbHeaderVar::_setDimpost, &KtDbHeaderVar::getDimpost},
            {"DIMAPOST", &KtDbHeaderVar::_setDimapost, &KtDbHeaderVar::getDimapost},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbHeaderVar h;
        EXPECT_EQ((h.*c.set)(L"{5A1E}"), Tavo::eOk);
        RawHeaderText text;
        ASSERT_EQ((h.*c.get)(text.text), Tavo::eOk);
        ASSERT_NE(text.text, nullptr);
        EXPECT_STREQ(text.text, L"{5A1E}");
    }
}

TEST(KtDbHeaderVarRaw, ExtentsStoreAndSucceed)
{
    KtDbHeaderVar h;
    // All six coordinates differ, so swapped axes or swapped corners would show up.
    const KtGePoint3d low(-1, -2, -3);
    const KtGePoint3d high(4, 5, 6);
    EXPECT_EQ(h._setExtmin(&low), Tavo::eOk);
    EXPECT_EQ(h._setExtmax(&high), Tavo::eOk);
    EXPECT_EQ(h.extmin(), low);
    EXPECT_EQ(h.extmax(), high);
}

TEST(KtDbHeaderVarRaw, DefaultViewCategoryChecksItsText)
{
    KtDbHeaderVar h;
    ASSERT_EQ(h._setDefaultViewCategory(L"Elevations"), Tavo::eOk);
    RawHeaderText text;
    ASSERT_EQ(h.defaultViewCategory(text.text), Tavo::eOk);
    EXPECT_STREQ(text.text, L"Elevations");

    // Each of the three refused inputs must leave the earlier text in place; this is read back
    // afterwards into a second holder, as the first still owns its buffer.
    EXPECT_EQ(h._setDefaultViewCategory(nullptr), Tavo::eNullPtr);
    EXPECT_EQ(h._setDefaultViewCategory(std::wstring(256, L'A').c_str()), Tavo::eStringTooLong);
    EXPECT_NE(h._setDefaultViewCategory(L"a<b"), Tavo::eOk);
    RawHeaderText kept;
    ASSERT_EQ(h.defaultViewCategory(kept.text), Tavo::eOk);
    EXPECT_STREQ(kept.text, L"Elevations");

    ASSERT_EQ(h._setDefaultViewCategory(L""), Tavo::eOk);
    RawHeaderText empty;
    ASSERT_EQ(h.defaultViewCategory(empty.text), Tavo::eOk);
    ASSERT_NE(empty.text, nullptr);
    EXPECT_STREQ(empty.text, L"");
}

TEST(KtDbHeaderVarRaw, DimensionResbufByGroupCode)
{
    // The runtime is set up only if no earlier test in the process has done so; the classes and
    // the database come after it.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    KtDbDatabase db(false, false);
    KtDbHeaderVar &h = KtDbSystemInternals::getImpDatabase(&db)->headerVar();
    KtDbObjectId tableId;
    // The table stays open until the record has been added to it. After the close calls only the
    // ids are used, not the pointers.
    auto *table = new KtDbBlockTable;
    ASSERT_EQ(db.addKtDbObject(tableId, table), Tavo::eOk);
    auto *arrow = new KtDbBlockTableRecord;
    ASSERT_EQ(arrow->setName(L"_Dot"), Tavo::eOk);
    KtDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, arrow), Tavo::eOk);
    ASSERT_EQ(arrow->close(), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    h._setblockTable(tableId);

    // These values come back in the table of cases below: the scale under code 40, the tolerance
    // flag under 71 and the colour index under 176.
    ASSERT_EQ(h._setDimscale(2.5), Tavo::eOk);
    ASSERT_EQ(h._setDimtol(true), Tavo::eOk);
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    ASSERT_EQ(h._setDimclrd(&red), Tavo::eOk);
    ASSERT_EQ(h._setDimpost(L"<> mm"), Tavo::eOk);

    // No block yet: a handle item without text.
    resbuf *none = h.getDimRbByDxfCode(342);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->restype, 1005);
    EXPECT_EQ(none->resval.rstring, nullptr);
    ktutRelRb(none);

    ASSERT_EQ(h._setDimblk(KtDbHardPointerId(blockId)), Tavo::eOk);
    wchar_t handle[20] = {};
    // The expected text is read from the id, since the handle is only known once the record has
    // been added.
    blockId.handle().getIntoAsciiBuffer(handle);
    resbuf *block = h.getDimRbByDxfCode(342);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->restype, 1005);
    ASSERT_NE(block->resval.rstring, nullptr);
    EXPECT_STREQ(block->resval.rstring, handle);
    ktutRelRb(block);

    struct Case
    {
        int code;
        int type;
        double value;
    };

    // No setter is called here for the values behind 72 and 277.
    const Case cases[] = {
            {40, 1040, 2.5}, {71, 1070, 1}, {72, 1070, 0}, {176, 1070, 1}, {277, 1070, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        resbuf *rb = h.getDimRbByDxfCode(c.code);
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->restype, c.type);
        // The result type decides which member of the union is valid: rreal for 1040, rint for
        // 1070. Both are compared as double.
        EXPECT_EQ(c.type == 1040 ? rb->resval.rreal : rb->resval.rint, c.value);
        ktutRelRb(rb);
    }
    resbuf *post = h.getDimRbByDxfCode(3);
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->restype, 1000);
    EXPECT_STREQ(post->resval.rstring, L"<> mm");
    ktutRelRb(post);
    resbuf *apost = h.getDimRbByDxfCode(4);
    ASSERT_NE(apost, nullptr);
    // A text that was never set still gives an item, with a null string inside it.
    EXPECT_EQ(apost->resval.rstring, nullptr);
    ktutRelRb(apost);

    // A null result means the code has no dimension setting, unlike an item with a null string,
    // and leaves nothing to release.
    EXPECT_EQ(h.getDimRbByDxfCode(1), nullptr);
    EXPECT_EQ(h.getDimRbByDxfCode(0), nullptr);
}

// Both setters are given the value the timer already has, and the running interval must continue
// through both calls.
TEST(KtDbHeaderVarRaw, UserTimerSetToItsOwnValueLeavesTheTimesAlone)
{
    KtDbHeaderVar h(nullptr);
    ASSERT_TRUE(h.usrtimer());
    (void)h.tdusrtimer();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    // Bringing the times up to date here would start a new interval.
    ASSERT_EQ(h.setUsrtimer(true), Tavo::eOk);
    ASSERT_EQ(h._setUsrtimer(true), Tavo::eOk);
    const KtDbDate interval = h.tdusrtimer();
    // At least 40 ms have passed since the start, and a restarted interval would be close to 0.
    // The bound of 35 leaves room for rounding, and there is no upper bound because a busy machine
    // may sleep longer.
    EXPECT_GE(interval.msecsPastMidnight(), 35);
}
