// The tracking engine: tracking points, acquisition and promotion, the result slots and their
// combination into the x mark and the reported point.

#include "TavoAutoSnapManager.h"

#include "ITavoProcInterrupter.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbLine.h"
#include "PvSnapHarness.h"
#include "TavoNameToRegVarLink.h"
#include "TavoUserPreference.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A candidate path from base (WCS) with its display base and tracked point (display
// coordinates), the distance to the cursor and the process flags (1 polar, 2 alignment).
ResultAutoSnap autoSnapTestPath(const KtGePoint3d &base, const KtGePoint3d &displayBase,
                                const KtGePoint3d &tracked, double distance, unsigned flags)
{
    // The snap type follows the flags: 1 for a polar path, 4 for any other. The extension type 0
    // makes the path straight; a test that wants an arc sets 1 afterwards. The mark point keeps
    // its default, since it matters for parallel paths alone.
    ResultAutoSnap r;
    r.basePoint = base;
    r.displayBase = displayBase;
    r.trackedPoint = tracked;
    r.distance = distance;
    r.flags = flags;
    r.info.setOsnapType(flags == 1 ? 1 : 4);
    r.info.setEntExtType(0);
    return r;
}

// Stands in for the engine's own interrupter: a nonzero answer asks the engine to stop, and calls
// shows whether the engine asked at all. The counter is mutable because the interface's method is
// const.
class AutoSnapTestInterrupter : public ITavoProcInterrupter
{
public:
    int procControllerCall() const override
    {
        ++calls;
        return answer;
    }

    int answer = 0;
    mutable int calls = 0;
};

} // namespace

// Drives the engine that belongs to the harness graphics, either directly through its context,
// through hand-offs made by hand, or through the object-snap manager. AUTOSNAP and the aperture
// are globals that outlive a test, so they are saved before they are set and put back even when a
// test has changed AUTOSNAP on its way.
class TavoAutoSnapManagerTest : public PvSnapHarness
{
public:
    void SetUp() override
    {
        PvSnapHarness::SetUp();
        m_autosnap = tavoGetUserPreference().AUTOSNAP;
        m_aperture = g_regAPERTURE;
        tavoGetUserPreference().AUTOSNAP = 0x3F;
        // The same 10 as the half side of the cursor box that pass() builds; the two have to
        // change together, or the distances chosen in the tests no longer fall inside and outside
        // as meant.
        g_regAPERTURE = 10;
    }

    void TearDown() override
    {
        tavoGetUserPreference().AUTOSNAP = m_autosnap;
        g_regAPERTURE = m_aperture;
        PvSnapHarness::TearDown();
    }

    TavoAutoSnapManager &engine() { return graphics.autoSnap; }

    TavoAutoSnapContext &ctx() { return graphics.autoSnap.context(); }

    // An acquired info of mode type at point (WCS = UCS = projection space here).
    PvTrackOsnapInfo *acquire(const KtDbObjectId &id, const KtGePoint3d &point, int type = 1)
    {
        // Appends an info as an acquisition would leave it: not yet used, so the next promotion
        // takes it up. The path holds just the entity itself, as for one that lies directly in the
        // drawing. The list keeps the raw pointer; the tests look at it but do not delete it.
        auto *info = new PvTrackOsnapInfo;
        info->setFirstEntId(id);
        PvTrackIdPath path;
        path.push_back(id);
        info->setFirstIdPath(path);
        info->setOsnapPoint(point);
        info->setOsnapPointUCS(point);
        info->setOsnapPointRPP(point);
        info->setOsnapType(type);
        ctx().acquiredInfos.append(info);
        return info;
    }

    // One object-snap pass handing best (null: no snap) over with the cursor at cursor.
    void pass(const TavoOSnapContext::Output *best, const KtGePoint3d &cursor,
              unsigned modeWord = 0x1001, bool strong = true)
    {
        // Plays the part of the object-snap manager at the end of its pass. A strong snap is a
        // real hit; strong false is for modes that merely offer a point, such as extension (13)
        // and parallel (14). The box reaches 10 to each side of the cursor and decides whether an
        // acquired point still counts as visited.
        TavoOsnapTrackHandOff handOff;
        handOff.best = best;
        handOff.bestStrong = strong;
        handOff.modeWord = modeWord;
        handOff.hasLastPoint = true;
        handOff.bestLinear = true;
        handOff.boxMin = KtGePoint3d(cursor.x - 10, cursor.y - 10, 0);
        handOff.boxMax = KtGePoint3d(cursor.x + 10, cursor.y + 10, 0);
        engine().acquireOsnapTrackPoint(graphics.activeTavoViewport(), handOff);
    }

private:
    short m_autosnap = 0;
    short m_aperture = 0;
};

TEST_F(TavoAutoSnapManagerTest, EighthTrackingPointPushesOutTheOldestWithItsAcquiredInfo)
{
    // Eight points at x 0, 10, ... 70 against a limit of seven: the first one goes, which leaves
    // 10 to 70 in their order.
    const KtDbObjectId line = addLine(0, 0, 100, 0);
    for (int i = 0; i < 8; ++i)
        acquire(line, KtGePoint3d(10.0 * i, 0, 0));
    (void)engine().doAutoSnapTrack();

    const PvAutoSnapTrackList &list = ctx().trackList;
    ASSERT_EQ(list.length(), 7);
    EXPECT_DOUBLE_EQ(list[0]->getTrackPoint().x, 10.0);
    EXPECT_DOUBLE_EQ(list[6]->getTrackPoint().x, 70.0);
    // Type 4 alone is alignment: no process flag for extension has been added, so the line under
    // the points is not extended although AUTOSNAP has all its bits here.
    EXPECT_EQ(list[6]->getTrackType(), 4);
    // The info of the point pushed out is gone, so that point can be acquired again at once.
    const PvTrackOsnapInfoList &acquired = ctx().acquiredInfos;
    ASSERT_EQ(acquired.length(), 7);
    EXPECT_DOUBLE_EQ(acquired[0]->getOsnapPoint().x, 10.0);
    for (int i = 0; i < acquired.length(); ++i)
        EXPECT_TRUE(acquired[i]->getBeUsed());
}

TEST_F(TavoAutoSnapManagerTest, TemporaryPointsObeyTheLimitAndToggleOff)
{
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(engine().addTemporaryTrackPoint(KtGePoint3d(10.0 * i, 0, 0),
                                                    KtGePoint3d(10.0 * i, 0, 0)));
    ASSERT_EQ(ctx().trackList.length(), 7);
    EXPECT_DOUBLE_EQ(ctx().trackList[0]->getTrackPoint().x, 10.0);
    EXPECT_EQ(ctx().trackList[0]->kind(), 3);
    // A point just picked has the focus, since the cursor is still on it; the focus keeps it from
    // being switched off by the very cursor position that made it.
    EXPECT_TRUE(ctx().trackList[0]->focus());
    // The same point again switches that point off and adds none.
    EXPECT_FALSE(engine().addTemporaryTrackPoint(KtGePoint3d(30, 0, 0), KtGePoint3d(30, 0, 0)));
    EXPECT_EQ(ctx().trackList.length(), 6);
    // A null datum is refused and leaves the list as it was.
    EXPECT_FALSE(ctx().trackList.AddData(nullptr));
}

TEST_F(TavoAutoSnapManagerTest, TemporaryPointGoesWhenTheCursorComesBack)
{
    // The first two points lie 6 apart, so with an aperture of 10 the cursor at (3, 0) is within
    // both boxes. A point is removed only on a return: the cursor has to leave it, which clears
    // the focus, and then enter it again.
    ASSERT_TRUE(engine().addTemporaryTrackPoint(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 0)));
    ASSERT_TRUE(engine().addTemporaryTrackPoint(KtGePoint3d(6, 0, 0), KtGePoint3d(6, 0, 0)));
    ASSERT_TRUE(engine().addTemporaryTrackPoint(KtGePoint3d(200, 0, 0), KtGePoint3d(200, 0, 0)));
    KtGsView *view = graphics.activeGsView();
    engine()._updateTempTrackData(view, KtGePoint3d(3, 0, 0));
    EXPECT_EQ(ctx().trackList.length(), 3) << "still on the points since the picks";
    engine()._updateTempTrackData(view, KtGePoint3d(100, 100, 0));
    EXPECT_EQ(ctx().trackList.length(), 3);
    EXPECT_FALSE(ctx().trackList[0]->focus());
    // Back over both overlapping boxes: both go, the far point stays.
    engine()._updateTempTrackData(view, KtGePoint3d(3, 0, 0));
    ASSERT_EQ(ctx().trackList.length(), 1);
    EXPECT_DOUBLE_EQ(ctx().trackList[0]->getTrackPoint().x, 200.0);
}

TEST_F(TavoAutoSnapManagerTest, TrackTimerPromotesOnlyForItsId)
{
    const KtDbObjectId line = addLine(0, 0, 100, 0);
    PvTrackOsnapInfo *info = acquire(line, KtGePoint3d(0, 0, 0));
    // The callback is static and finds its engine without being handed one. Ids around 3 and at
    // both ends of the range must do nothing, so that a foreign timer cannot promote.
    for (unsigned long long id : {0ull, 1ull, 2ull, 4ull, 0xFFFFFFFFFFFFFFFFull}) {
        TavoAutoSnapManager::AutoSnapTrackTimer(id, nullptr);
        EXPECT_EQ(ctx().trackList.length(), 0) << id;
        EXPECT_FALSE(info->getBeUsed()) << id;
    }
    // A latch left by an interrupted calculation does not keep the pause from promoting.
    engine().setInterrupted(true);
    TavoAutoSnapManager::AutoSnapTrackTimer(3, nullptr);
    ASSERT_EQ(ctx().trackList.length(), 1);
    EXPECT_TRUE(info->getBeUsed());
    // A used info is not promoted again.
    TavoAutoSnapManager::AutoSnapTrackTimer(3, nullptr);
    EXPECT_EQ(ctx().trackList.length(), 1);
}

// The info names the nested line by a path from the reference down to the line. Promotion has to
// apply the transforms along that path, because the line's own data are in block coordinates: its
// start (0, 0) must come out as (100, 0).
TEST_F(TavoAutoSnapManagerTest, ANestedEntityIsPromotedWithItsDataInWorldCoordinates)
{
    // A block's line (0,0)-(10,10), referenced at (100,0): (100,0)-(110,10) in the drawing.
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db()->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *block = new KtDbBlockTableRecord;
    ASSERT_EQ(block->setName(L"TrackPromoteBlock"), Tavo::eOk);
    KtDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Tavo::eOk);
    (void)table->close();
    KtDbObjectId nested;
    auto *inner = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0));
    ASSERT_EQ(block->appendKtDbEntity(nested, inner), Tavo::eOk);
    (void)inner->close();
    (void)block->close();
    const KtDbObjectId reference =
            addEntity(new KtDbBlockReference(KtGePoint3d(100, 0, 0), blockId));

    auto *info = new PvTrackOsnapInfo;
    info->setFirstEntId(nested);
    PvTrackIdPath path;
    // The order is outermost first and the entity itself last.
    path.push_back(reference);
    path.push_back(nested);
    info->setFirstIdPath(path);
    info->setOsnapPoint(KtGePoint3d(110, 10, 0));
    info->setOsnapPointUCS(KtGePoint3d(110, 10, 0));
    info->setOsnapType(1);
    ctx().acquiredInfos.append(info);
    // Process flag 1 allows extension; without it promotion gives a point for alignment alone and
    // the type would lack the bit 2.
    engine().addProcFlag(1);
    TavoAutoSnapManager::AutoSnapTrackTimer(3, nullptr);

    ASSERT_EQ(ctx().trackList.length(), 1);
    const PvAutoSnapTrackData &datum = *ctx().trackList[0];
    EXPECT_EQ(datum.getTrackType(), 2 | 4) << "the block's line is extended";
    EXPECT_EQ(datum.getCurMode(), 1);
    // The direction is (10, 10), so the angle is 45 degrees; the reference only moves the line and
    // does not turn it.
    EXPECT_NEAR(datum.getTrackAngle(), M_PI / 4, 1e-12);
    ASSERT_EQ(datum.osnapInfoList().length(), 1);
    const PvTrackOsnapInfo &copy = *datum.osnapInfoList()[0];
    // The entity data are filled in during promotion; an info fresh from acquisition has this flag
    // false.
    EXPECT_TRUE(copy.getEntInfoFlag());
    EXPECT_TRUE(copy.getStartPoint().isEqualTo(KtGePoint3d(100, 0, 0)));
    EXPECT_TRUE(copy.getEndPoint().isEqualTo(KtGePoint3d(110, 10, 0)));
}

TEST_F(TavoAutoSnapManagerTest, PromotionFollowsTheProcessFlags)
{
    const KtDbObjectId line = addLine(0, 0, 100, 0);

    // In the track type 2 is extension, 4 alignment and 8 parallel. The kind is 1 for snap type
    // 13, 2 for type 14 and 0 for the others here. Where alignment takes part, the current mode is
    // the bit of the snap type, 1 << (type - 1), so type 2 gives 2. Without alignment it is 0x1000
    // for extension, even from an end point, and 0x2000 for parallel.
    struct Case
    {
        const char *name;
        int procFlags;
        short autosnap;
        int osnapType;
        bool entity; // false: an id without extension data
        bool made;
        int kind;
        int curMode;
        int trackType;
    };

    const Case cases[] = {
            {"extension and alignment", 1, 0x3F, 1, true, true, 0, 1, 2 | 4},
            {"extension acquisition without alignment", 1, 0x08, 13, true, true, 1, 0x1000, 2},
            {"parallel acquisition: no alignment", 3, 0x3F, 14, true, true, 2, 0x2000, 8},
            {"nothing to extend keeps no extension path", 1, 0x08, 1, false, true, 0, 0x1000, 0},
            {"alignment only", 0, 0x10, 2, false, true, 0, 2, 4},
            {"neither: used, no tracking point", 0, 0x08, 1, true, false, 0, 0, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The rows share one engine, and addProcFlag only adds bits: without this clearing, the
        // rows with flags 0 would still carry the extension and parallel flags of the rows before
        // them.
        engine().clearAllContexData();
        tavoGetUserPreference().AUTOSNAP = k.autosnap;
        engine().addProcFlag(k.procFlags);
        // A null id gives promotion no entity to read, so there is nothing to extend; the point
        // itself still becomes a tracking point where a mode asks for one.
        PvTrackOsnapInfo *info =
                acquire(k.entity ? line : KtDbObjectId(), KtGePoint3d(100, 0, 0), k.osnapType);
        TavoAutoSnapManager::AutoSnapTrackTimer(3, nullptr);
        // The info counts as used even when no tracking point comes of it, so a later pause does
        // not try it again.
        EXPECT_TRUE(info->getBeUsed());
        ASSERT_EQ(ctx().trackList.length(), k.made ? 1 : 0);
        if (!k.made)
            continue;
        const PvAutoSnapTrackData &datum = *ctx().trackList[0];
        EXPECT_EQ(datum.kind(), k.kind);
        EXPECT_EQ(datum.getCurMode(), k.curMode);
        EXPECT_EQ(datum.getTrackType(), k.trackType);
        EXPECT_TRUE(datum.getTrackPoint().isEqualTo(KtGePoint3d(100, 0, 0)));
        EXPECT_EQ(datum.osnapInfoList().length(), 1);
    }
}

TEST_F(TavoAutoSnapManagerTest, PauseTimerFiresOnceOnTheUiThread)
{
    std::unique_ptr<QCoreApplication> app;
    // QCoreApplication keeps references to argc and argv for its whole life, so they must not be
    // temporaries. It is made only if the test program has none yet, because a process may have
    // just one.
    static int argc = 1;
    static char name[] = "PvAppBaseSnapTests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        app.reset(new QCoreApplication(argc, argv));

    const KtDbObjectId line = addLine(0, 0, 100, 0);
    TavoOSnapContext::Output best;
    best.entityId = line;
    best.point = best.pointUcs = KtGePoint3d(0, 0, 0);
    best.mode = 1;
    best.inAperture = true;
    pass(&best, KtGePoint3d(1, 1, 0));
    ASSERT_EQ(ctx().acquiredInfos.length(), 1);
    EXPECT_TRUE(engine().isTrackPauseTimerArmed());
    // The 0x1000 in the mode word turns into process flag 1 for extension; 0x2000 would give flag
    // 2 for parallel, as the parallel test shows.
    EXPECT_EQ(engine().queryProcFlag(3), 1);
    EXPECT_EQ(ctx().trackList.length(), 0) << "nothing before the pause";

    QElapsedTimer clock;
    clock.start();
    // The timer needs a running event loop, so the test pumps events itself. The limit of 5
    // seconds makes a timer that never fires fail the check below instead of hanging the run.
    while (engine().isTrackPauseTimerArmed() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(engine().isTrackPauseTimerArmed());
    ASSERT_EQ(ctx().trackList.length(), 1);
    EXPECT_TRUE(ctx().acquiredInfos[0]->getBeUsed());
}

TEST_F(TavoAutoSnapManagerTest, AcquisitionFollowsTheCursor)
{
    const KtDbObjectId line = addLine(0, 0, 100, 0);
    TavoOSnapContext::Output end;
    end.entityId = line;
    end.point = end.pointUcs = KtGePoint3d(0, 0, 0);
    end.mode = 1;
    end.inAperture = true;

    pass(&end, KtGePoint3d(2, 2, 0));
    pass(&end, KtGePoint3d(3, 2, 0));
    // The second pass meets the same point on the same entity and adds nothing, although the
    // cursor has moved.
    ASSERT_EQ(ctx().acquiredInfos.length(), 1) << "acquired once";
    const PvTrackOsnapInfo &info = *ctx().acquiredInfos[0];
    EXPECT_EQ(info.getFirstEntId(), line);
    EXPECT_EQ(info.getOsnapType(), 1);
    EXPECT_FALSE(info.getEntInfoFlag());
    ASSERT_EQ(info.getFirstIdPath().length(), 1);

    TavoOSnapContext::Output weak = end;
    weak.point = weak.pointUcs = KtGePoint3d(50, 0, 0);
    weak.mode = 10;
    // Two things at once: a weak snap of mode 10 is not acquired, and the box around (50, 2) runs
    // from x 40 to 60, so the end point at 0 is dropped.
    pass(&weak, KtGePoint3d(50, 2, 0), 0x1001, false);
    EXPECT_EQ(ctx().acquiredInfos.length(), 0) << "the cursor left the end point";

    TavoOSnapContext::Output outside = end;
    // A strong snap outside the aperture is not acquired even with the cursor near its point; the
    // extension below is the exception.
    outside.inAperture = false;
    pass(&outside, KtGePoint3d(2, 2, 0));
    EXPECT_EQ(ctx().acquiredInfos.length(), 0);

    // An extension acquisition (weak) is taken inside the square, once per entity.
    TavoOSnapContext::Output extension = end;
    extension.mode = 13;
    extension.inAperture = false;
    pass(&extension, KtGePoint3d(2, 2, 0), 0x1001, false);
    ASSERT_EQ(ctx().acquiredInfos.length(), 1);
    EXPECT_EQ(ctx().acquiredInfos[0]->getOsnapType(), 13);
    // The point is new but the entity is not: extension goes by entity, so moving along the line
    // does not pile up infos. The box around (3, 2) still holds the first point, which therefore
    // stays.
    extension.point = extension.pointUcs = KtGePoint3d(4, 0, 0);
    pass(&extension, KtGePoint3d(3, 2, 0), 0x1001, false);
    EXPECT_EQ(ctx().acquiredInfos.length(), 1);
    engine().clearAllContexData();

    tavoGetUserPreference().AUTOSNAP = 0;
    pass(&end, KtGePoint3d(2, 2, 0));
    EXPECT_EQ(ctx().acquiredInfos.length(), 0) << "AUTOSNAP 0 acquires nothing";
}

TEST_F(TavoAutoSnapManagerTest, ParallelAcquisitionOutlivesOnePassWithoutSnap)
{
    const KtDbObjectId line = addLine(0, 0, 100, 0);
    TavoOSnapContext::Output par;
    par.entityId = line;
    par.point = par.pointUcs = KtGePoint3d(40, 0, 0);
    par.mode = 14;
    par.inAperture = false;
    // The cursor is 15 away from the point, beyond the box of 10, and the info is taken all the
    // same: a parallel acquisition does not need its point inside the square.
    pass(&par, KtGePoint3d(40, 15, 0), 0x2000);
    ASSERT_EQ(ctx().acquiredInfos.length(), 1);
    EXPECT_EQ(engine().queryProcFlag(3), 2);

    // The first pass away only sets the may-delete mark, since a parallel is used with the cursor
    // far from the line it was taken from.
    pass(nullptr, KtGePoint3d(300, 300, 0), 0x2000);
    ASSERT_EQ(ctx().acquiredInfos.length(), 1) << "marked, not deleted";
    EXPECT_TRUE(ctx().acquiredInfos[0]->getCanBeDel());
    pass(nullptr, KtGePoint3d(40, 2, 0), 0x2000);
    EXPECT_EQ(ctx().acquiredInfos.length(), 1) << "the cursor is back on it";
    // Coming back does not renew the respite: the next pass away deletes the info at once.
    pass(nullptr, KtGePoint3d(300, 300, 0), 0x2000);
    EXPECT_EQ(ctx().acquiredInfos.length(), 0);
}

TEST_F(TavoAutoSnapManagerTest, AddDataSwitchesParallelsOffAndRefusesTheSameSegment)
{
    const KtDbObjectId line = addLine(0, 0, 100, 0);
    // Builds a datum with one info, as promotion would. On success the list takes the pointer
    // over; after a refusal the datum remains with the caller, which is why the refused ones below
    // sit in a unique_ptr and are passed with get().
    auto datum = [&](int type, const KtGePoint3d &point, const KtGePoint3d &start) {
        auto *d = new PvAutoSnapTrackData;
        d->setTrackType(type);
        d->setKind(type == 8 ? 2 : 1);
        d->setTrackPoint(point);
        auto *info = new PvTrackOsnapInfo;
        info->setFirstEntId(line);
        PvTrackIdPath path;
        path.push_back(line);
        info->setFirstIdPath(path);
        info->setOsnapPoint(point);
        info->setStartPoint(start);
        d->osnapInfoList().append(info);
        return d;
    };
    PvAutoSnapTrackList &list = ctx().trackList;
    ASSERT_TRUE(list.AddData(datum(8, KtGePoint3d(40, 0, 0), KtGePoint3d(0, 0, 0))));
    EXPECT_EQ(engine().findParallTrackPtFromPath(list[0]->osnapInfoList()[0]->getFirstIdPath()), 0);
    // The point is 20 further along the same line. Parallels are matched by the entity's path and
    // not by the point, so this still counts as the same one: the old datum goes and the new one
    // is not taken either.
    std::unique_ptr<PvAutoSnapTrackData> again(datum(8, KtGePoint3d(60, 0, 0), {}));
    EXPECT_FALSE(list.AddData(again.get()));
    EXPECT_EQ(list.length(), 0) << "the parallel tracking point is switched off";

    ASSERT_TRUE(list.AddData(datum(2, KtGePoint3d(100, 0, 0), KtGePoint3d(0, 0, 0))));
    EXPECT_TRUE(
            engine().findExtTrackPtNoModeFromPath(list[0]->osnapInfoList()[0]->getFirstIdPath()));
    // The same segment, acquired at its other end: refused, nothing removed.
    std::unique_ptr<PvAutoSnapTrackData> swapped(
            datum(2, KtGePoint3d(0, 0, 0), KtGePoint3d(100, 0, 0)));
    EXPECT_FALSE(list.AddData(swapped.get()));
    std::unique_ptr<PvAutoSnapTrackData> same(
            datum(2, KtGePoint3d(100, 0, 0), KtGePoint3d(0, 0, 0)));
    // Only the datum's own point moves; the info still has the same snap point and start. The
    // refusal rests on the segment in the info, so a different tracking point does not get it
    // past.
    same->setTrackPoint(KtGePoint3d(100, 5, 0));
    EXPECT_FALSE(list.AddData(same.get()));
    EXPECT_EQ(list.length(), 1);
}

TEST_F(TavoAutoSnapManagerTest, StoringRuleKeepsFirstPathAndNearestOtherBase)
{
    const KtGePoint3d a(0, 0, 0);
    const KtGePoint3d b(50, 50, 0);
    const KtGePoint3d c(80, 0, 0);

    // One path handed to storeTrackCandidate and the slot that it should report.
    struct Offer
    {
        KtGePoint3d base;
        double distance;
        TavoTrackStore expected;
    };

    struct Case
    {
        const char *name;
        std::vector<Offer> offers;
        double slot1Distance;
        double slot2Distance; // negative: slot 2 empty
    };

    // Bases come first, distances second. In the last row slot 1 holds a at 3 and slot 2 holds b
    // at 2. Then c at 1 is dropped, because slot 2 is already nearer than slot 1, while b at 1
    // replaces its own entry. In the row before the last two, a at 1 is dropped too: once slot 2
    // is filled, slot 1 is not improved any more.
    const Case cases[] = {
            {"first path fills slot 1", {{a, 3, TavoTrackStore::Slot1}}, 3, -1},
            {"other base fills slot 2",
             {{a, 3, TavoTrackStore::Slot1}, {b, 4, TavoTrackStore::Slot2}},
             3,
             4},
            {"same base, nearer, replaces slot 1",
             {{a, 3, TavoTrackStore::Slot1}, {a, 2, TavoTrackStore::Slot1}},
             2,
             -1},
            {"same base, farther, dropped",
             {{a, 3, TavoTrackStore::Slot1}, {a, 4, TavoTrackStore::Dropped}},
             3,
             -1},
            {"same base as slot 1 never enters slot 2",
             {{a, 3, TavoTrackStore::Slot1},
              {b, 4, TavoTrackStore::Slot2},
              {a, 1, TavoTrackStore::Dropped}},
             3,
             4},
            {"nearer other base replaces a slot 2 farther than slot 1",
             {{a, 3, TavoTrackStore::Slot1},
              {b, 4, TavoTrackStore::Slot2},
              {c, 3.5, TavoTrackStore::Slot2}},
             3,
             3.5},
            {"slot 2 nearer than slot 1 is replaced only from its own base",
             {{a, 3, TavoTrackStore::Slot1},
              {b, 2, TavoTrackStore::Slot2},
              {c, 1, TavoTrackStore::Dropped},
              {b, 1, TavoTrackStore::Slot2}},
             3,
             1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Clearing the two presence words is enough to empty the slots; the old paths stay in
        // memory but do not count.
        ctx().slot1Present = ctx().slot2Present = 0;
        for (const Offer &o : k.offers) {
            // The tracked point lies 5 off the base, so none of the offers is turned away as a
            // path without direction.
            const ResultAutoSnap path =
                    autoSnapTestPath(o.base, o.base, o.base + KtGeVector3d(5, 0, 0), o.distance, 2);
            EXPECT_EQ(engine().storeTrackCandidate(path, 0x1001), o.expected);
        }
        EXPECT_DOUBLE_EQ(ctx().slot1.distance, k.slot1Distance);
        EXPECT_EQ(ctx().slot2Present != 0, k.slot2Distance >= 0);
        if (k.slot2Distance >= 0) {
            EXPECT_DOUBLE_EQ(ctx().slot2.distance, k.slot2Distance);
        }
    }

    // A straight path whose tracked point is its display base is not stored; an arc is.
    ctx().slot1Present = ctx().slot2Present = 0;
    // The points differ by 1e-11, which the comparison takes as equal. A straight path needs two
    // distinct points for a direction; an arc has its shape from elsewhere and may pass through
    // its base.
    ResultAutoSnap onBase = autoSnapTestPath(a, a, KtGePoint3d(0, 1e-11, 0), 1, 2);
    EXPECT_EQ(engine().storeTrackCandidate(onBase, 0x1001), TavoTrackStore::NotStored);
    EXPECT_EQ(ctx().slot1Present, 0);
    onBase.info.setEntExtType(1);
    EXPECT_EQ(engine().storeTrackCandidate(onBase, 0x1001), TavoTrackStore::Slot1);
    // Stored with a zero mode word, a path does not count.
    ctx().slot1Present = 0;
    // The path is written and Slot1 reported, but the presence word stays 0, and that word is what
    // later steps go by.
    EXPECT_EQ(engine().storeTrackCandidate(autoSnapTestPath(a, a, c, 1, 2), 0),
              TavoTrackStore::Slot1);
    EXPECT_EQ(ctx().slot1Present, 0);
}

TEST_F(TavoAutoSnapManagerTest, CombiningSlotsPlacesTheXMark)
{
    const KtGePoint3d w1(0, 0, 0);
    const KtGePoint3d w2(50, 50, 0);
    const KtGePoint3d base(10, 10, 0);

    // An expected x mark of size 6 and width 2 stands for a crossing of two shown paths; size 5
    // and width 1 stands for a single path.
    struct Case
    {
        const char *name;
        ResultAutoSnap slot1;
        ResultAutoSnap slot2; // flags 0: slot 2 empty
        bool shown;
        KtGePoint3d mark;
        int size;
        int width;
        bool trace1;
        bool trace2;
    };

    // Path 1 runs along y 0 through (49, 0) and path 2 along x 50 through (50, 1), so they cross
    // at (50, 0), which is neither tracked point. When a polar path gives way, the mark still
    // moves to that crossing but keeps the size of a single path, and only the other trace shows.
    const Case cases[] = {
            {"one path",
             autoSnapTestPath(w1, w1, KtGePoint3d(49, 0, 0), 1, 2),
             {},
             true,
             KtGePoint3d(49, 0, 0),
             5,
             1,
             true,
             false},
            {"two paths that meet", autoSnapTestPath(w1, w1, KtGePoint3d(49, 0, 0), 1, 2),
             autoSnapTestPath(w2, w2, KtGePoint3d(50, 1, 0), 1, 2), true, KtGePoint3d(50, 0, 0), 6,
             2, true, true},
            {"parallel paths: the nearer one",
             autoSnapTestPath(w1, w1, KtGePoint3d(49, 0, 0), 2, 2),
             autoSnapTestPath(w2, KtGePoint3d(0, 3, 0), KtGePoint3d(49, 3, 0), 1, 2), true,
             KtGePoint3d(49, 3, 0), 5, 1, false, true},
            {"two polar rays meeting at their base",
             autoSnapTestPath(base, base, KtGePoint3d(12, 10, 0), 1, 1),
             autoSnapTestPath(base, base, KtGePoint3d(12, 12, 0), 1, 1), false, KtGePoint3d(), 5, 1,
             false, false},
            // A polar path without a distance gives way where it meets another path elsewhere.
            {"polar path at distance 0 meeting another",
             autoSnapTestPath(w1, w1, KtGePoint3d(49, 0, 0), 0, 1),
             autoSnapTestPath(w2, w2, KtGePoint3d(50, 1, 0), 1, 2), true, KtGePoint3d(50, 0, 0), 5,
             1, false, true},
            {"two polar paths meeting elsewhere: the nearer one",
             autoSnapTestPath(w1, w1, KtGePoint3d(49, 0, 0), 2, 1),
             autoSnapTestPath(w2, w2, KtGePoint3d(50, 1, 0), 1, 1), true, KtGePoint3d(50, 0, 0), 5,
             1, false, true},
            {"two polar paths at equal distance: path 2 gives way",
             autoSnapTestPath(w1, w1, KtGePoint3d(49, 0, 0), 1, 1),
             autoSnapTestPath(w2, w2, KtGePoint3d(50, 1, 0), 1, 1), true, KtGePoint3d(50, 0, 0), 5,
             1, true, false},
    };
    // The marks and traces carry over from row to row, so the table also checks that each call
    // resets them: the size 6 of the crossing must be back to 5 for the parallel paths after it.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ctx().slot1 = k.slot1;
        ctx().slot1Present = 1;
        ctx().slot2 = k.slot2;
        ctx().slot2Present = k.slot2.flags != 0 ? 1 : 0;
        EXPECT_TRUE(engine().processIntersectWith());
        const TavoAutoOSnapMarkXDrawable &mark = ctx().trackedPointMark;
        EXPECT_EQ(mark.isShown(), k.shown);
        EXPECT_EQ(mark.size(), k.size);
        EXPECT_EQ(mark.lineWidth(), k.width);
        // A hidden mark may keep an old point, so the point is compared only when the mark is
        // shown.
        if (k.shown) {
            EXPECT_TRUE(mark.point().isEqualTo(k.mark)) << mark.point().x << ", " << mark.point().y;
        }
        EXPECT_EQ(ctx().trace1.isShown(), k.trace1);
        EXPECT_EQ(ctx().trace2.isShown(), k.trace2);
    }

    ctx().slot1Present = ctx().slot2Present = 0;
    (void)engine().processIntersectWith();
    EXPECT_FALSE(ctx().trackedPointMark.isShown());

    // A parallel path shows the parallel mark at its reference point until the next reset.
    ResultAutoSnap parallel = autoSnapTestPath(w1, base, KtGePoint3d(40, 10, 0), 1, 8);
    // The reference point is apart from both the base (10, 10) and the tracked point (40, 10), so
    // a mark put at the wrong one of the three shows.
    parallel.markPoint = KtGePoint3d(70, 0, 0);
    ctx().slot1 = parallel;
    ctx().slot1Present = 0x2000;
    (void)engine().processIntersectWith();
    EXPECT_TRUE(ctx().exParMarkShown);
    EXPECT_TRUE(ctx().exParMark.position().isEqualTo(KtGePoint3d(70, 0, 0)));
    engine().resetAutoSnapContex();
    EXPECT_FALSE(ctx().exParMarkShown);
}

TEST_F(TavoAutoSnapManagerTest, CalculationReportsSlotOneAndLeavesThePointOtherwise)
{
    // Values that no calculation here would give: they prove that a call without a result leaves
    // the caller's point and flags untouched.
    KtGePoint3d out(-1, -1, -1);
    int flags = -7;
    KtGsView *view = graphics.activeGsView();
    EXPECT_FALSE(engine().doCalculateTrackPath(view, KtGePoint3d(5, 5, 0), true, 0x1001, false,
                                               false, out, flags));
    EXPECT_TRUE(out.isEqualTo(KtGePoint3d(-1, -1, -1)));
    EXPECT_EQ(flags, -7);
    EXPECT_FALSE(engine().isTrackResultChanged());

    // A result of the previous position goes: the caller repaints once.
    ctx().slot1Present = 1;
    EXPECT_FALSE(engine().doCalculateTrackPath(view, KtGePoint3d(5, 5, 0), true, 0x1001, false,
                                               true, out, flags));
    EXPECT_TRUE(engine().isTrackResultChanged());
    EXPECT_EQ(flags, -7);
}

TEST_F(TavoAutoSnapManagerTest, ResetAndClear)
{
    ctx().slot1 = autoSnapTestPath({}, {}, KtGePoint3d(9, 0, 0), 1, 2);
    ctx().slot1Present = 1;
    (void)engine().processIntersectWith();
    ASSERT_TRUE(ctx().trackedPointMark.isShown());

    // With AUTOSNAP 0 the reset returns without touching marks or slots, so whoever switches
    // tracking off cannot count on it to clean up.
    tavoGetUserPreference().AUTOSNAP = 0;
    engine().resetAutoSnapContex();
    EXPECT_TRUE(ctx().trackedPointMark.isShown()) << "AUTOSNAP 0 leaves the marks";
    EXPECT_EQ(ctx().slot1Present, 1);
    tavoGetUserPreference().AUTOSNAP = 0x10;
    engine().resetAutoSnapContex();
    EXPECT_FALSE(ctx().trackedPointMark.isShown());
    EXPECT_EQ(ctx().slot1Present, 0);

    const KtDbObjectId line = addLine(0, 0, 100, 0);
    acquire(line, KtGePoint3d(0, 0, 0));
    ASSERT_TRUE(engine().addTemporaryTrackPoint({}, {}));
    engine().addProcFlag(3);
    // Clearing goes further than the reset: it also empties the acquired infos and the tracking
    // points, the temporary one included, and takes back the process flags.
    engine().clearAllContexData();
    EXPECT_EQ(ctx().acquiredInfos.length(), 0);
    EXPECT_EQ(ctx().trackList.length(), 0);
    EXPECT_EQ(engine().queryProcFlag(3), 0);
}

TEST_F(TavoAutoSnapManagerTest, InterrupterLatchesUntilReset)
{
    AutoSnapTestInterrupter stop;
    // The engine comes with an interrupter of its own, which setInterrupter hands back. The test
    // must put it back, since stop lives on the stack and would be left dangling in the engine.
    ITavoProcInterrupter *own = engine().setInterrupter(&stop);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(engine().continueTrackProc());
    stop.answer = 1;
    EXPECT_FALSE(engine().continueTrackProc());
    stop.answer = 0;
    const int calls = stop.calls;
    // Although the answer is 0 again, the engine stays stopped and does not even ask, as the
    // unchanged count shows; only setInterrupted(false) releases it.
    EXPECT_FALSE(engine().continueTrackProc()) << "latched";
    EXPECT_EQ(stop.calls, calls);
    EXPECT_TRUE(engine().wasInterruptted());
    engine().setInterrupted(false);
    EXPECT_TRUE(engine().continueTrackProc());
    EXPECT_EQ(engine().setInterrupter(nullptr), &stop);
    // With no interrupter at all the engine carries on and does not call through the null pointer.
    EXPECT_TRUE(engine().continueTrackProc());
    (void)engine().setInterrupter(own);
}

TEST_F(TavoAutoSnapManagerTest, RestingOnAnEndPointStartsTrackingFromIt)
{
    addLine(0, 0, 100, 0);
    KtGsView *view = graphics.activeGsView();
    TavoOSnapManager &osnap = graphics.osnap;
    // End point and extension; without the centre bit a pass over nothing still hands over.
    const unsigned modes = 0x1001;
    osnap.inputContext().modeWord = modes;

    // The cursor is about 1.4 from the end point, well within the aperture. The snap pass itself
    // hands the point over to the engine; the timer callback then stands for the pause.
    ASSERT_TRUE(osnap.doObjectSnap(view, KtGePoint3d(101, 1, 0)));
    ASSERT_EQ(ctx().acquiredInfos.length(), 1);
    EXPECT_TRUE(ctx().acquiredInfos[0]->getOsnapPoint().isEqualTo(KtGePoint3d(100, 0, 0)));
    TavoAutoSnapManager::AutoSnapTrackTimer(3, nullptr);
    ASSERT_EQ(ctx().trackList.length(), 1);
    EXPECT_EQ(ctx().trackList[0]->getTrackType(), 2 | 4) << "extension and alignment";

    // Away from the line: no snap, the acquired info goes and the tracking point stays.
    struct Move
    {
        const char *name;
        KtGePoint3d cursor;
        KtGePoint3d tracked;
        int flags;
    };

    // Up from the end point, the cursor x 101 is pulled to 100; beyond it, the cursor y 1 is
    // pulled to 0. The result flags are not the track type bits: here 2 is alignment and 4
    // extension, whereas in getTrackType() 2 is extension and 4 alignment.
    const Move moves[] = {
            {"up from the end point", KtGePoint3d(101, 40, 0), KtGePoint3d(100, 40, 0), 2},
            {"beyond the end point", KtGePoint3d(150, 1, 0), KtGePoint3d(150, 0, 0), 4},
    };
    for (const Move &m : moves) {
        SCOPED_TRACE(m.name);
        // As the pipeline asks: a null entity afterwards means no snap.
        osnap.clearLastOSnapOutput();
        (void)osnap.doObjectSnap(view, m.cursor);
        EXPECT_TRUE(osnap.outputContext().entityId.isNull());
        EXPECT_EQ(ctx().acquiredInfos.length(), 0);
        KtGePoint3d out;
        int flags = 0;
        ASSERT_TRUE(engine().doCalculateTrackPath(view, m.cursor, false, int(modes), false, false,
                                                  out, flags));
        EXPECT_TRUE(out.isEqualTo(m.tracked)) << out.x << ", " << out.y;
        EXPECT_EQ(flags, m.flags);
        EXPECT_TRUE(engine().isTrackResultChanged());
    }
    ASSERT_EQ(ctx().trackList.length(), 1);

    // Resting on the end point again switches the tracking point off.
    ASSERT_TRUE(osnap.doObjectSnap(view, KtGePoint3d(101, 1, 0)));
    // Promoting the same end point a second time removes its tracking point instead of adding
    // another, the counterpart of the toggle for temporary points.
    TavoAutoSnapManager::AutoSnapTrackTimer(3, nullptr);
    EXPECT_EQ(ctx().trackList.length(), 0);
}

TEST_F(TavoAutoSnapManagerTest, CopiesKeepWhatBelongsToTheTarget)
{
    PvTrackOsnapInfo source;
    source.setOsnapPoint(KtGePoint3d(1, 2, 3));
    source.setOsnapType(13);
    source.setFirstGsMarker(7);
    source.setCanBeDel(true);
    source.setBeUsed(true);
    // Declared first and assigned afterwards on purpose: the rules for kept members are those of
    // the assignment operator, and writing both in one line would call the copy constructor.
    PvTrackOsnapInfo target;
    target.setFirstGsMarker(2);
    target = source;
    EXPECT_TRUE(target.getOsnapPoint().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_EQ(target.getOsnapType(), 13);
    EXPECT_TRUE(target.getBeUsed());
    EXPECT_EQ(target.getFirstGsMarker(), 2) << "markers stay";
    EXPECT_FALSE(target.getCanBeDel()) << "may-delete stays";

    PvAutoSnapTrackData datum;
    datum.setTrackPoint(KtGePoint3d(5, 0, 0));
    datum.setTrackPointUCS(KtGePoint3d(6, 0, 0));
    datum.setKind(3);
    datum.setFocus(true);
    datum.setTrackType(4);
    datum.osnapInfoList().append(new PvTrackOsnapInfo(source));
    PvAutoSnapTrackData copy;
    copy = datum;
    EXPECT_TRUE(copy.getTrackPoint().isEqualTo(KtGePoint3d(5, 0, 0)));
    EXPECT_EQ(copy.getTrackType(), 4);
    // The UCS point, kind and focus are not taken over and keep the defaults of the new datum, so
    // code that copies a datum has to set them itself.
    EXPECT_TRUE(copy.getTrackPointUCS().isEqualTo(KtGePoint3d()));
    EXPECT_EQ(copy.kind(), 0);
    EXPECT_FALSE(copy.focus());
    ASSERT_EQ(copy.osnapInfoList().length(), 1);
    // Each datum has its own infos; with shared pointers, a change or deletion through one would
    // reach into the other.
    EXPECT_NE(copy.osnapInfoList()[0], datum.osnapInfoList()[0]) << "a deep copy";
}
