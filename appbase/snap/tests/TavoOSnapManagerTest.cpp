// The object-snap engine and its best-point choice over the snap harness, where screen pixels
// are drawing units.
#include "TavoOSnapManager.h"

#include "ITavoProcInterrupter.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbAlignedDimension.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbLine.h"
#include "KtDbPoint.h"
#include "KtDbPolyline.h"
#include "KtDbRay.h"
#include "KtEdInputPointManager.h"
#include "KtGePoint2d.h"
#include "KtGeScale3d.h"
#include "KtGsView.h"
#include "PvSnapHarness.h"
#include "PvSysvarAccessors.h"
#include "PvSysvarStatics.h"
#include "TavoBestOSnapPointPolicy.h"
#include "TavoDocData.h"
#include "TavoNameToRegVarLink.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSelectSet.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A line that records the modes it is asked for.
class OSnapSpyLine : public KtDbLine
{
public:
    // The vector is borrowed, not copied. It is written through on each later query, so it has to
    // outlive the last snap that can reach this line.
    OSnapSpyLine(const KtGePoint3d &start, const KtGePoint3d &end, std::vector<int> *asked)
        : KtDbLine(start, end), m_asked(asked)
    {}

    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t marker,
                                     const KtGePoint3d &pick, const KtGePoint3d &last,
                                     const KtGeMatrix3d &xform,
                                     KtArray<KtGePoint3d> &points) const override
    {
        // Logged before the base class answers, so a mode that yields no point is still recorded.
        // That is how a line, which has no centre, can show mode 3 in the list.
        m_asked->push_back(int(mode));
        return KtDbLine::getOsnapPoints(mode, marker, pick, last, xform, points);
    }

private:
    std::vector<int> *m_asked;
};

// A dimension whose only snap point is a node at a fixed place.
class OSnapNodeDimension : public KtDbAlignedDimension
{
public:
    // Modes other than node return eOk with nothing appended, so having no point to offer is not
    // reported as an error. The point does not depend on the pick, which lets a test tell this
    // answer from one taken near the cursor.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t, const KtGePoint3d &,
                                     const KtGePoint3d &, const KtGeMatrix3d &,
                                     KtArray<KtGePoint3d> &points) const override
    {
        if (mode == KtDb::kOsModeNode)
            points.append(KtGePoint3d(20, 20, 0));
        return Tavo::eOk;
    }
};

// Answers a fixed value, counting the questions.
class OSnapFixedInterrupter : public ITavoProcInterrupter
{
public:
    int procControllerCall() const override
    {
        // The counter is mutable because the interface declares this call const.
        ++calls;
        return answer;
    }

    // 0 lets the snap run on; the interruption test sets 1 to stop it.
    int answer = 0;
    mutable int calls = 0;
};

// Puts back the preferences and registry values a test changes.
class TavoOSnapManagerTest : public PvSnapHarness
{
public:
    // The found values are kept before the aperture is set to 10. The expected coordinates in the
    // tests rest on that 10: the aperture reaches 10 units to either side of the cursor.
    void SetUp() override
    {
        PvSnapHarness::SetUp();
        m_autosnap = tavoGetUserPreference().AUTOSNAP;
        m_aperture = g_regAPERTURE;
        g_regAPERTURE = 10;
    }

    // These values live outside the test object, so they would leak into the next test. TearDown
    // also runs after a failed ASSERT in the test body, so tests may change AUTOSNAP and APERTURE
    // without restoring them themselves.
    void TearDown() override
    {
        tavoGetUserPreference().AUTOSNAP = m_autosnap;
        g_regAPERTURE = m_aperture;
        PvSnapHarness::TearDown();
    }

    TavoOSnapManager &osnap() { return graphics.osnap; }

    // The result tells whether the snap ran to its end, not whether it found a point: several
    // tests get true together with a null entityId. Tests that check for a hit therefore look at
    // the output context as well.
    bool snapAt(double x, double y, unsigned modeWord, bool hasLastPoint = false)
    {
        // Cleared first, so a null entityId afterwards speaks for this snap alone. Tests that need
        // an earlier output to survive call doObjectSnap directly instead.
        osnap().clearLastOSnapOutput();
        osnap().inputContext().modeWord = modeWord;
        osnap().inputContext().hasLastPoint = hasLastPoint;
        return osnap().doObjectSnap(graphics.activeGsView(), KtGePoint3d(x, y, 0));
    }

    KtDbObjectId addSpyLine(double x1, double y1, double x2, double y2, std::vector<int> &asked)
    {
        return addEntity(new OSnapSpyLine(KtGePoint3d(x1, y1, 0), KtGePoint3d(x2, y2, 0), &asked));
    }

    /// A reference at (100,100), scaled by 2, to a new block named name that holds the line
    /// (0,0)-(10,0): the reference's id, with the line's in lineId; null on a failure.
    KtDbObjectId addScaledBlockReference(const wchar_t *name, KtDbObjectId &lineId)
    {
        KtDbBlockTable *table = nullptr;
        if (db()->getBlockTable(table, KtDb::kForWrite) != Tavo::eOk)
            return KtDbObjectId();
        auto *block = new KtDbBlockTableRecord;
        KtDbObjectId blockId;
        // The name is set before the block is offered to the table, and blockId is only good once
        // add has succeeded.
        const bool added =
                block->setName(name) == Tavo::eOk && table->add(blockId, block) == Tavo::eOk;
        (void)table->close();
        // A block the table did not take still belongs to this function, so it is deleted here.
        // After a successful add it is closed further down instead.
        if (!added) {
            delete block;
            return KtDbObjectId();
        }
        auto *inner = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
        // The same ownership rule as for the block: an appended line is closed, a refused one is
        // deleted.
        const bool appended = block->appendKtDbEntity(lineId, inner) == Tavo::eOk;
        if (appended)
            (void)inner->close();
        else
            delete inner;
        (void)block->close();
        if (!appended)
            return KtDbObjectId();
        auto *reference = new KtDbBlockReference(KtGePoint3d(100, 100, 0), blockId);
        // With scale 2 and position (100,100), the line's end (10,0) lands on (120,100) and its
        // middle (5,0) on (110,100). The nested tests count on these numbers.
        if (reference->setScaleFactors(KtGeScale3d(2, 2, 2)) != Tavo::eOk) {
            delete reference;
            return KtDbObjectId();
        }
        return addEntity(reference);
    }

private:
    short m_autosnap = 0;
    short m_aperture = 10;
};

// The cursor (49,1) is one unit from the end point (50,0) in each axis and the mode word includes
// end point, so only AUTOSNAP 0 can account for the empty result. Here the snap returns false,
// unlike one that runs and finds nothing.
TEST_F(TavoOSnapManagerTest, AutosnapZeroSelectsAndQueriesNothing)
{
    std::vector<int> asked;
    addSpyLine(0, 0, 50, 0, asked);
    tavoGetUserPreference().AUTOSNAP = 0;
    // Emptied so that the later check counts only queries made by this snap.
    graphics.queries.clear();

    EXPECT_FALSE(snapAt(49, 1, 0x1025));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(graphics.queries.empty());
    EXPECT_TRUE(osnap().outputContext().entityId.isNull());
}

// No entity is added, since only the query matters. With aperture 10 the cursor (100,200) gives
// corners 100 ± 10 and 200 ± 10, so (90,190) and (110,210), expected both in the point list and in
// the two corner fields.
TEST_F(TavoOSnapManagerTest, SelectsTheApertureSquareAsACrossingWindowWithNestedPaths)
{
    graphics.queries.clear();
    ASSERT_TRUE(snapAt(100, 200, 0x1));
    ASSERT_EQ(graphics.queries.size(), 1u);
    const TavoEntSelectParameter &p = graphics.queries[0].parameter;
    ASSERT_EQ(p.points.length(), 2);
    EXPECT_EQ(p.points[0], KtGePoint3d(90, 190, 0));
    EXPECT_EQ(p.points[1], KtGePoint3d(110, 210, 0));
    EXPECT_EQ(p.selectionType, 2);
    EXPECT_EQ(p.selectionMode, 1);
    EXPECT_EQ(p.flags, 3);
    EXPECT_EQ(p.firstCorner, KtGePoint3d(90, 190, 0));
    EXPECT_EQ(p.secondCorner, KtGePoint3d(110, 210, 0));
    EXPECT_EQ(p.viewNumber, -1);

    // The selection runs in the view snapped in (a floating viewport seen from paper space is
    // not the active view), polled through the engine's interrupter.
    OSnapFixedInterrupter interrupter;
    // setInterrupter hands back the former interrupter. It has to be put back before this local
    // one goes out of scope, or the engine would keep a dangling pointer.
    ITavoProcInterrupter *own = osnap().setInterrupter(&interrupter);
    // A second view object, so that its address can be told from the active view's.
    KtGsView otherView;
    KtGsView *other = &otherView;
    TavoSelectSet set;
    (void)osnap().snapSelect(other, KtGePoint3d(100, 200, 0), set);
    EXPECT_EQ(graphics.selectionView, other);
    EXPECT_EQ(graphics.selectionInterrupter, &interrupter);
    (void)osnap().setInterrupter(own);
    // An ordinary snap afterwards shows that neither the other view nor the temporary interrupter
    // sticks.
    ASSERT_TRUE(snapAt(100, 200, 0x1));
    EXPECT_EQ(graphics.selectionView, graphics.activeGsView());
    EXPECT_EQ(graphics.selectionInterrupter, own);
}

// The word 0x1025 is made of the bits 0x1000, 0x20, 0x4 and 0x1. In this test a bit's place plus
// one gives the mode number: 0x1 is mode 1, 0x4 is mode 3 and 0x1000 is mode 13. The bit 0x20
// leads to no question to the line, as the recorded list shows.
TEST_F(TavoOSnapManagerTest, TheDefaultModeWordGivesEndPointsAndMakesNoExtensionQuery)
{
    std::vector<int> asked;
    const KtDbObjectId line = addSpyLine(10, 10, 50, 10, asked);
    // Read before the first snapAt, which overwrites the mode word.
    EXPECT_EQ(osnap().inputContext().modeWord, 0x1025u);

    // The cursor is 2 and 3 units from the end (50,10), well inside the aperture of 10.
    ASSERT_TRUE(snapAt(52, 13, osnap().inputContext().modeWord));
    const TavoOSnapContext::Output &out = osnap().outputContext();
    EXPECT_EQ(out.entityId, line);
    EXPECT_EQ(out.mode, 1u);
    EXPECT_EQ(out.point, KtGePoint3d(50, 10, 0));
    EXPECT_EQ(out.pointUcs, KtGePoint3d(50, 10, 0));
    EXPECT_TRUE(out.inAperture);
    EXPECT_EQ(out.entityClass, KtDbLine::desc());
    // End point, then centre; a strong best in the aperture leaves out nearest and extension.
    EXPECT_EQ(asked, (std::vector<int>{1, 3}));

    // Extension with end point off is asked as an end-point query and offered as mode 13.
    asked.clear();
    ASSERT_TRUE(snapAt(52, 13, 0x1000));
    EXPECT_EQ(asked, (std::vector<int>{1}));
    EXPECT_EQ(osnap().outputContext().mode, 13u);
}

// The line lies at z = 5. OSNAPZ changes only pointUcs, whose z becomes 0 when it is 1; the point
// itself keeps z = 5 in both rounds.
TEST_F(TavoOSnapManagerTest, OsnapzPutsTheUcsPointOnTheElevation)
{
    const KtDbObjectId line =
            addEntity(new KtDbLine(KtGePoint3d(10, 10, 5), KtGePoint3d(50, 10, 5)));
    // The fixture does not keep this variable, so the test saves and restores it itself.
    const short saved = g_seOSNAPZ;
    for (short osnapz : {short(0), short(1)}) {
        g_seOSNAPZ = osnapz;
        ASSERT_TRUE(snapAt(51, 11, 0x1)) << osnapz;
        const TavoOSnapContext::Output &out = osnap().outputContext();
        ASSERT_EQ(out.entityId, line) << osnapz;
        EXPECT_EQ(out.point, KtGePoint3d(50, 10, 5)) << osnapz;
        EXPECT_EQ(out.pointUcs, KtGePoint3d(50, 10, osnapz ? 0 : 5)) << osnapz;
    }
    g_seOSNAPZ = saved;
}

// With a half width of 0.5 the cursor (51,10) is one unit past the line's end and finds nothing.
// At (50.4,10.4) the end is 0.4 away in each axis and is found, although the straight distance is
// about 0.57: the aperture is a square, not a circle. A negative APERTURE gets the same lower
// limit.
TEST_F(TavoOSnapManagerTest, ApertureBelowOnePixelIsHalfAPixel)
{
    addLine(10, 10, 50, 10);
    g_regAPERTURE = 0;
    EXPECT_DOUBLE_EQ(tavoOsnapApertureHalf(), 0.5);
    ASSERT_TRUE(snapAt(51, 10, 0x1));
    // The snap still returned true here; the null id is what says nothing was hit.
    EXPECT_TRUE(osnap().outputContext().entityId.isNull());
    ASSERT_TRUE(snapAt(50.4, 10.4, 0x1));
    EXPECT_EQ(osnap().outputContext().point, KtGePoint3d(50, 10, 0));
    g_regAPERTURE = -3;
    EXPECT_DOUBLE_EQ(tavoOsnapApertureHalf(), 0.5);
}

TEST_F(TavoOSnapManagerTest, TangentOverrideAloneSnapsACircleFromLastPointAndNotALine)
{
    // The tangents are drawn from this point. The centre is 100 away and the radius is 50, so the
    // cosine of the angle at the centre is 0.5. The touching points therefore lie 60 degrees from
    // the direction back to the origin: (100 - 25, ±25√3), about (75, ±43.3). The cursor (75,43)
    // is next to the upper one.
    data->_currentLastX().lastPoint = KtGePoint3d(0, 0, 0);
    const KtDbObjectId circle = addCircle(100, 0, 50);
    const KtDbObjectId line = addLine(300, 0, 400, 0);

    // The tangent points from the origin lie 60 degrees either side of the centre's far side.
    ASSERT_TRUE(snapAt(75, 43, 0x8000));
    const TavoOSnapContext::Output &out = osnap().outputContext();
    ASSERT_EQ(out.entityId, circle);
    EXPECT_EQ(out.mode, 16u);
    EXPECT_TRUE(out.deferred);
    EXPECT_NEAR(out.point.x, 75.0, 1e-9);
    EXPECT_NEAR(out.point.y, 25.0 * std::sqrt(3.0), 1e-9);
    EXPECT_EQ(osnap().inputContext().lastPoint, KtGePoint3d(0, 0, 0));

    // The line passes one unit below the cursor, so it is under the aperture but has no tangent to
    // offer.
    ASSERT_TRUE(snapAt(350, 1, 0x8000));
    EXPECT_TRUE(osnap().outputContext().entityId.isNull());
    (void)line;

    // Option 0x4 defers the tangent: the nearest point is offered as mode 16 and the last point
    // stays as the caller set it.
    osnap().inputContext().options = 0x4;
    // A value unlike the document's last point, so that an overwrite would show.
    osnap().inputContext().lastPoint = KtGePoint3d(-7, -7, 0);
    ASSERT_TRUE(snapAt(150, 2, 0x8000));
    EXPECT_EQ(osnap().outputContext().entityId, circle);
    EXPECT_EQ(osnap().outputContext().mode, 16u);
    EXPECT_TRUE(osnap().outputContext().deferred);
    // The nearest point lies on the ray from the centre through the cursor. The offset (50,2) has
    // length about 50.04, and scaled to radius 50 its x is about 49.96, which gives 149.96.
    EXPECT_NEAR(osnap().outputContext().point.x, 149.96, 0.01);
    EXPECT_EQ(osnap().inputContext().lastPoint, KtGePoint3d(-7, -7, 0));
    // snapAt does not reset the options, so they would apply to any later snap with this engine.
    osnap().inputContext().options = 0;
}

// The bit 0x80 brings 0x10000 with it and 0x100 brings 0x8000. So 0x4181, which holds both,
// becomes 0x4181 + 0x10000 + 0x8000 = 0x1C181, with its 0x4000 passed through unchanged. A value
// with neither bit, such as 0x25, stays as it is.
TEST_F(TavoOSnapManagerTest, ApplySysOsModeAddsTheDeferredBits)
{
    struct Case
    {
        short osmode;
        unsigned word;
    };

    const Case cases[] = {
            {0, 0}, {0x25, 0x25}, {0x80, 0x10080}, {0x100, 0x8100}, {0x4181, 0x1C181}};
    // OSMODE is not among the values the fixture restores, so it is kept here and set back at the
    // end.
    short saved = 0;
    ASSERT_TRUE(ktGetOSMODE(RTSHORT, nullptr, &saved));
    for (const Case &c : cases) {
        short value = c.osmode;
        ASSERT_TRUE(ktSetOSMODE(RTSHORT, nullptr, &value)) << c.osmode;
        // With all bits set beforehand, the case 0 passes only if the word is replaced rather than
        // merged with its old value.
        osnap().inputContext().modeWord = 0xFFFFFFFFu;
        // The command loop reaches the engine through any graphics that has one.
        graphics.TavoGraphics::applySysOsMode();
        EXPECT_EQ(osnap().inputContext().modeWord, c.word) << c.osmode;
    }
    (void)ktSetOSMODE(RTSHORT, nullptr, &saved);
}

TEST_F(TavoOSnapManagerTest, AnInterruptedSnapLeavesTheOutputAlone)
{
    // The two ends serve as two distinct targets: the first snap takes (50,10) and the interrupted
    // one aims at (10,10), so a changed output could not go unnoticed.
    addLine(10, 10, 50, 10);
    ASSERT_TRUE(snapAt(50, 10, 0x1));
    const KtDbObjectId before = osnap().outputContext().entityId;
    ASSERT_FALSE(before.isNull());

    OSnapFixedInterrupter interrupter;
    interrupter.answer = 1;
    ITavoProcInterrupter *previous = osnap().setInterrupter(&interrupter);
    // The flag is sticky, so it has to be clear before the call; otherwise the engine would stop
    // without asking the interrupter at all.
    osnap().setInterrupted(false);
    osnap().inputContext().modeWord = 0x1;
    // Called directly because snapAt would clear the very output that has to survive.
    EXPECT_FALSE(osnap().doObjectSnap(graphics.activeGsView(), KtGePoint3d(10, 10, 0)));
    EXPECT_TRUE(osnap().wasInterruptted());
    EXPECT_EQ(osnap().outputContext().point, KtGePoint3d(50, 10, 0));
    // Once interrupted the engine asks no more until the flag is cleared.
    const int calls = interrupter.calls;
    EXPECT_FALSE(osnap().continueOsnapProc());
    EXPECT_EQ(interrupter.calls, calls);
    // Both steps are needed before the engine goes on: the flag is cleared so that it asks again,
    // and the answer is set to 0 so that the question does not stop it anew.
    osnap().setInterrupted(false);
    interrupter.answer = 0;
    EXPECT_TRUE(osnap().continueOsnapProc());
    (void)osnap().setInterrupter(previous);
}

// The bounds are truncated: x runs from trunc(17.7) = 17 to trunc(23.7) = 23 and y from
// trunc(27.2) = 27 to trunc(33.2) = 33. The first two cases sit on opposite corners and so show
// that the borders belong to the window. The last case lies inside it as well, but without the bit
// 0x4 the cursor stays put.
TEST_F(TavoOSnapManagerTest, MagnetMovesTheCursorOntoTheSnapPointOnlyNearIt)
{
    struct Case
    {
        short autosnap;
        int x, y;
        int wantX, wantY;
    };

    // A mode without marker gives a window of 3 pixels either side of (20.7, 30.2).
    const Case cases[] = {
            {0x4, 23, 33, 20, 30}, // inside: truncated snap point
            {0x4, 17, 27, 20, 30}, // lower bound is trunc(17.7) = 17
            {0x4, 25, 30, 25, 30}, // outside in x
            {0x0, 21, 31, 21, 31}, // magnet off
    };
    for (const Case &c : cases) {
        tavoGetUserPreference().AUTOSNAP = c.autosnap;
        // snapMagnetic changes the coordinates in place, so it gets copies of the table values.
        int x = c.x;
        int y = c.y;
        osnap().snapMagnetic(graphics.activeGsView(), 12, x, y, KtGePoint3d(20.7, 30.2, 0), false);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
    }
}

TEST_F(TavoOSnapManagerTest, NestedPicksGoThroughTheBlockTransformAndAttributesDoNot)
{
    // A block holding the line (0,0)-(10,0), inserted at (100,100) scaled by 2.
    KtDbObjectId lineId;
    const KtDbObjectId referenceId = addScaledBlockReference(L"OSnapNested", lineId);
    ASSERT_FALSE(referenceId.isNull());

    TavoSelectSet set;
    set.setUnique(false);
    // The path runs from the outermost entity inward: first the reference, then the line in its
    // block.
    PvVector<KtDbObjectId> path;
    path.push_back(referenceId);
    path.push_back(lineId);
    set.select(referenceId, lineId, 0, nullptr, &path);

    // End point and mid point together. Both transformed points are inside the aperture of the
    // cursor (112,101), with the middle (110,100) about 2.2 away and the end (120,100) about 8.1,
    // so the nearer middle wins.
    osnap().inputContext().modeWord = 0x3;
    osnap().clearLastOSnapOutput();
    ASSERT_TRUE(osnap().snapEntity(graphics.activeGsView(), KtGePoint3d(112, 101, 0), set));
    const TavoOSnapContext::Output &out = osnap().outputContext();
    // entityId names the outermost entity of the path and subEntityId the one inside the block
    // that was picked.
    EXPECT_EQ(out.entityId, referenceId);
    EXPECT_EQ(out.subEntityId, lineId);
    EXPECT_EQ(out.mode, 2u);
    EXPECT_EQ(out.point, KtGePoint3d(110, 100, 0));
    ASSERT_EQ(out.path.length(), 2);
    EXPECT_EQ(out.path[1], lineId);

    // From (121,99) the middle is 11 units away in x and so outside the aperture, which leaves the
    // end (120,100).
    ASSERT_TRUE(osnap().snapEntity(graphics.activeGsView(), KtGePoint3d(121, 99, 0), set));
    EXPECT_EQ(osnap().outputContext().mode, 1u);
    EXPECT_EQ(osnap().outputContext().point, KtGePoint3d(120, 100, 0));
    // A line has no insertion point: the reference's position stands in.
    osnap().inputContext().modeWord = 0x40;
    // The cursor is 4 and 1 units from the position (100,100), within the aperture.
    ASSERT_TRUE(osnap().snapEntity(graphics.activeGsView(), KtGePoint3d(104, 101, 0), set));
    EXPECT_EQ(osnap().outputContext().mode, 7u);
    EXPECT_EQ(osnap().outputContext().point, KtGePoint3d(100, 100, 0));

    // An attribute of the reference keeps world coordinates: no block transform applies.
    KtDbBlockReference *open = nullptr;
    // Opened for writing because the attribute is appended to it. The attribute and the reference
    // are both closed again before the snap.
    ASSERT_EQ(ktdbOpenObjectAs(referenceId, open, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId attributeId;
    auto *attribute = new KtDbAttribute(KtGePoint3d(130, 120, 0), L"v", L"TAG");
    ASSERT_EQ(open->appendAttribute(attributeId, attribute), Tavo::eOk);
    (void)attribute->close();
    (void)open->close();
    TavoSelectSet attributes;
    PvVector<KtDbObjectId> attributePath;
    attributePath.push_back(referenceId);
    attributePath.push_back(attributeId);
    attributes.select(referenceId, attributeId, 0, nullptr, &attributePath);
    osnap().inputContext().modeWord = 0x40;
    // Were the reference's transform applied, the attribute at (130,120) would move to (360,340),
    // far from this cursor. The hit at (130,120) shows that it is left out.
    ASSERT_TRUE(osnap().snapEntity(graphics.activeGsView(), KtGePoint3d(131, 121, 0), attributes));
    EXPECT_EQ(osnap().outputContext().mode, 7u);
    EXPECT_EQ(osnap().outputContext().point, KtGePoint3d(130, 120, 0));
}

// The block transforms go onto the matrix the caller gives; a path whose last id cannot be opened
// has no transform, though the walk would stop before it.
TEST_F(TavoOSnapManagerTest, ModelToWorldMultipliesOntoTheGivenMatrix)
{
    KtDbObjectId lineId;
    const KtDbObjectId referenceId = addScaledBlockReference(L"OSnapToWorld", lineId);
    ASSERT_FALSE(referenceId.isNull());
    // An entity in the drawing itself, not inside a block.
    const KtDbObjectId looseId =
            addEntity(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));

    PvVector<KtDbObjectId> nested;
    nested.push_back(referenceId);
    nested.push_back(lineId);
    // A shift of 5 in x makes the order of multiplication visible.
    KtGeMatrix3d matrix = KtGeMatrix3d::translation(KtGeVector3d(5, 0, 0));
    ASSERT_TRUE(ktdbGetModelToWorldTransform(nested, matrix, true));
    // The block transform acts first: (10,0) is scaled to (20,0), moved to (120,100) and then
    // shifted by the given matrix to (125,100). In the opposite order the result would be
    // (130,100).
    EXPECT_EQ(matrix * KtGePoint3d(10, 0, 0), KtGePoint3d(125, 100, 0));

    PvVector<KtDbObjectId> broken;
    broken.push_back(looseId);
    broken.push_back(KtDbObjectId());
    KtGeMatrix3d untouched;
    // The two calls differ only in the third argument: with true the null id at the end makes the
    // call fail, with false the same path is accepted.
    EXPECT_FALSE(ktdbGetModelToWorldTransform(broken, untouched, true));
    EXPECT_TRUE(ktdbGetModelToWorldTransform(broken, untouched, false));
}

// The point sits at (21,19), right under the cursor, while the dimension offers (20,20). The
// point's own node would be at distance 0, so the result (20,20) shows that the node is taken from
// the dimension.
TEST_F(TavoOSnapManagerTest, ANodeInsideADimensionIsTheDimensionsNode)
{
    const KtDbObjectId dimension = addEntity(new OSnapNodeDimension);
    const KtDbObjectId point = addEntity(new KtDbPoint(KtGePoint3d(21, 19, 0)));
    PvVector<KtDbObjectId> path;
    path.push_back(dimension);
    path.push_back(point);
    TavoSelectSet set;
    set.setUnique(false);
    set.select(dimension, point, 0, nullptr, &path);

    osnap().inputContext().modeWord = 0x8;
    osnap().clearLastOSnapOutput();
    ASSERT_TRUE(osnap().snapEntity(graphics.activeGsView(), KtGePoint3d(21, 19, 0), set));
    const TavoOSnapContext::Output &out = osnap().outputContext();
    EXPECT_EQ(out.entityId, dimension);
    EXPECT_EQ(out.mode, 4u);
    EXPECT_EQ(out.point, KtGePoint3d(20, 20, 0));
    // The point itself is the main entity the other modes ask.
    EXPECT_EQ(out.entityClass, KtDbPoint::desc());
}

TEST_F(TavoOSnapManagerTest, RememberedCentresSnapWhenTheCurveIsNoLongerUnderTheAperture)
{
    // The centre (100,100) is 40 units from the cursor (140,100) on the curve, so the first snap
    // can remember it but not reach it.
    const KtDbObjectId circle = addCircle(100, 100, 40);
    // On the curve: the centre is offered (and remembered) but lies far off the aperture.
    ASSERT_TRUE(snapAt(140, 100, 0x4));
    EXPECT_EQ(osnap().getOsCenterPtList().length(), 1);

    // At the centre nothing is under the aperture, yet the remembered centre snaps, also with
    // the entity queries off.
    for (unsigned word : {0x4u, 0x4004u}) {
        // snapAt clears the output but not the list of remembered centres, so both rounds can use
        // the one found before. The curve is 40 units from the centre, far outside the aperture
        // around (103,98).
        ASSERT_TRUE(snapAt(103, 98, word)) << word;
        const TavoOSnapContext::Output &out = osnap().outputContext();
        EXPECT_EQ(out.entityId, circle) << word;
        EXPECT_EQ(out.mode, 3u) << word;
        EXPECT_EQ(out.point, KtGePoint3d(100, 100, 0)) << word;
    }

    // Without remembered centres an empty aperture with the centre bit leaves the output as
    // it was.
    osnap().clearOsnapContext();
    // clearOsnapContext empties the list as well, unlike clearLastOSnapOutput.
    EXPECT_EQ(osnap().getOsCenterPtList().length(), 0);
    // An arbitrary marker value that no snap here would yield. The snap is then called directly,
    // since snapAt would wipe it.
    osnap().context().output.point = KtGePoint3d(1, 2, 3);
    osnap().inputContext().modeWord = 0x4;
    EXPECT_TRUE(osnap().doObjectSnap(graphics.activeGsView(), KtGePoint3d(103, 98, 0)));
    EXPECT_EQ(osnap().outputContext().point, KtGePoint3d(1, 2, 3));
}

TEST_F(TavoOSnapManagerTest, DrawsTheMarkerOfTheOutputAtThePreferredSizeAndTheCentres)
{
    TavoUserPreference &preference = tavoGetUserPreference();
    // The fixture restores only AUTOSNAP and the aperture, so the marker size and thickness are
    // saved here and put back at the end.
    const short size = preference.markerSize;
    const short thickness = preference.markerThickness;
    preference.markerSize = 6;
    preference.markerThickness = 2;
    addLine(10, 10, 50, 10);
    addCircle(200, 200, 30);
    ASSERT_TRUE(snapAt(230, 200, 0x4)); // remembers the centre (200, 200)
    // This snap replaces the output, so the end point is what gets the marker, while the centre
    // from the snap before stays in the remembered list and gets its cross.
    ASSERT_TRUE(snapAt(52, 12, 0x1));
    (void)takeStrokes();
    // Taken before drawing, to show later that the markers give the renderer back as they found
    // it.
    const RecordingScreenRenderer::State before = graphics.renderer.state();

    osnap().drawOsnapMark(graphics.activeGsView());
    const std::vector<RecordingScreenRenderer::Stroke> strokes = takeStrokes();
    // Remembered centres are drawn before the marker of the output, and the checks below index the
    // strokes in that order.
    ASSERT_EQ(strokes.size(), 2u);
    // The centre cross keeps its own 5 pixels and width 1.
    EXPECT_EQ(strokes[0].points.size(), 9u);
    EXPECT_EQ(strokes[0].width, 1);
    // The cross starts at its left tip: 200 - 5 = 195. The preferred size of 6 would give 194.
    EXPECT_EQ(strokes[0].points[0].x, 195);
    // The end marker: the square 6 either side of (50, 10), width 2.
    const std::vector<std::vector<tagPOINT>> offsets =
            RecordingScreenRenderer::offsets({strokes[1]}, 50, 10);
    // Four corners plus the first one again, which closes the square. Entries 0 and 2 are opposite
    // corners and so fix its whole extent.
    ASSERT_EQ(offsets[0].size(), 5u);
    EXPECT_EQ(offsets[0][0].x, 6);
    EXPECT_EQ(offsets[0][0].y, -6);
    EXPECT_EQ(offsets[0][2].x, -6);
    EXPECT_EQ(offsets[0][2].y, 6);
    EXPECT_EQ(strokes[1].width, 2);
    EXPECT_EQ(graphics.renderer.state(), before);
    EXPECT_EQ(osnap().snapMarkSizeByMode(1), 6);
    EXPECT_EQ(osnap().snapMarkSizeByMode(12), 6);

    // AUTOSNAP without the marker bit draws nothing.
    preference.AUTOSNAP = 0x3E;
    osnap().drawOsnapMark(graphics.activeGsView());
    EXPECT_TRUE(takeStrokes().empty());
    preference.markerSize = size;
    preference.markerThickness = thickness;
}

// A monitor that only makes the input point manager record what the snap saw.
class OSnapQuietMonitor : public KtEdInputPointMonitor
{
public:
    // The reference parameters are left as they come in, so the monitor has no say in the input.
    Tavo::ErrorStatus
    monitorInputPoint(bool &, const wchar_t *&, KtGiViewportDraw *, KtApDocument *, bool, int,
                      const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &,
                      const KtGePoint3d &, const KtGePoint3d &, unsigned,
                      const KtArray<KtDbCustomOsnapMode *> &, unsigned,
                      const KtArray<KtDbCustomOsnapMode *> &, const KtArray<KtDbObjectId> &,
                      const KtArray<KtArray<KtDbObjectId>> &, const KtArray<std::int64_t> &,
                      const KtArray<KtDbObjectId> &, const KtArray<KtArray<KtDbObjectId>> &,
                      const KtArray<std::int64_t> &, const KtArray<KtGeCurve3d *> &,
                      const KtGePoint3d &, const wchar_t *) override
    {
        return Tavo::eOk;
    }
};

TEST_F(TavoOSnapManagerTest, RecordsTheApertureEntitiesOnlyForMonitorsAlsoWithoutModes)
{
    // The two lines cross at (50,0), so both are under the aperture at (50,1), while their ends
    // are too far away to snap to.
    const KtDbObjectId a = addLine(0, 0, 100, 0);
    const KtDbObjectId b = addLine(50, -50, 50, 50);
    KtEdImpInputPointManager *points = ktedInputPointManagerOf(doc->document());
    ASSERT_NE(points, nullptr);
    KtEdInputPointDescription &description = points->description();
    // Puts one leftover entry into each of the three lists, so a snap that fails to empty them is
    // noticed.
    auto fillStale = [&description]() {
        description.apertureEntities.append(KtDbObjectId());
        description.apertureGsMarkers.append(7);
        description.nestedApertureEntities.append(KtArray<KtDbObjectId>());
    };

    // Without a monitor the lists are emptied and stay empty.
    fillStale();
    ASSERT_TRUE(snapAt(50, 1, 0x1));
    EXPECT_TRUE(description.apertureEntities.isEmpty());
    EXPECT_TRUE(description.apertureGsMarkers.isEmpty());
    EXPECT_TRUE(description.nestedApertureEntities.isEmpty());

    // With one, every entry under the aperture is written down, also when no mode is on.
    OSnapQuietMonitor monitor;
    // The manager is given the address of a local object, so the monitor is removed again before
    // the test ends.
    ASSERT_EQ(points->addPointMonitor(&monitor), Tavo::eOk);
    for (unsigned word : {0x1u, 0x0u}) {
        fillStale();
        ASSERT_TRUE(snapAt(50, 1, word)) << word;
        // Two and not three entries: the leftover from fillStale is gone before the new ones are
        // written.
        ASSERT_EQ(description.apertureEntities.length(), 2) << word;
        EXPECT_EQ(description.apertureGsMarkers.length(), 2) << word;
        ASSERT_EQ(description.nestedApertureEntities.length(), 2) << word;
        for (int i = 0; i < 2; ++i) {
            const KtDbObjectId id = description.apertureEntities[i];
            // The order in which the selection yields the two lines is left open.
            EXPECT_TRUE(id == a || id == b) << word;
            // An entity that lies directly in the drawing has a path holding just its own id.
            ASSERT_EQ(description.nestedApertureEntities[i].length(), 1) << word;
            EXPECT_EQ(description.nestedApertureEntities[i][0], id) << word;
        }
    }
    EXPECT_TRUE(osnap().outputContext().entityId.isNull());
    ASSERT_EQ(points->removePointMonitor(&monitor), Tavo::eOk);
}

TEST_F(TavoOSnapManagerTest, StraightEntitiesAndSegments)
{
    // Segments: straight, arc, within a millionth of straight, straight (the last vertex's
    // bulge belongs to no segment of an open polyline).
    const double bulges[] = {0.0, 1.0, 5e-7, 0.0};
    // Each call builds a new polyline that belongs to the caller: one is handed to the database
    // and the other is deleted by the test.
    auto polyline2d = [&bulges]() {
        auto *polyline = new KtDb2dPolyline;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(polyline->appendVertex(
                              new KtDb2dVertex(KtGePoint3d(10.0 * i, 0, 0), bulges[i])),
                      Tavo::eOk);
        return polyline;
    };
    // Takes only the first three bulges, so it has two segments: a straight one and an arc.
    auto *light = new KtDbPolyline;
    for (unsigned i = 0; i < 3; ++i)
        ASSERT_EQ(light->addVertexAt(i, KtGePoint2d(10.0 * i, 0), bulges[i]), Tavo::eOk);

    const KtDbObjectId resident = addEntity(polyline2d());
    const KtDbObjectId lightId = addEntity(light);
    KtDbEntity *stored = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(resident, stored, KtDb::kForRead), Tavo::eOk);
    KtDbEntity *storedLight = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(lightId, storedLight, KtDb::kForRead), Tavo::eOk);
    // The same shape outside the database, so the vertices are looked up both for a stored
    // polyline and for one that was never added.
    KtDb2dPolyline *loose = polyline2d();

    // Marker n goes with the vertex at index n - 1: marker 2 meets bulge 1.0 and is no line,
    // marker 3 of the 2d polyline meets 5e-7 and counts as straight. Marker 4 is true for the 2d
    // polyline although no segment starts at its last vertex, whereas marker 3 of the light one,
    // also its last vertex, is false.
    struct Case
    {
        std::int64_t marker;
        bool straight2d;
        bool straightLight;
    };

    // Marker 0 names no segment; a marker past the last vertex names none either.
    const Case cases[] = {{0, false, false},  {1, true, true},        {2, false, false},
                          {3, true, false},   {4, true, false},       {5, false, false},
                          {-1, false, false}, {1000000, false, false}};
    for (const Case &c : cases) {
        // No class is given in these calls, so the entity and the marker decide.
        EXPECT_EQ(_isLinearObj(nullptr, stored, c.marker), c.straight2d) << c.marker;
        EXPECT_EQ(_isLinearObj(nullptr, loose, c.marker), c.straight2d) << c.marker;
        EXPECT_EQ(_isLinearObj(nullptr, storedLight, c.marker), c.straightLight) << c.marker;
    }
    (void)stored->close();
    (void)storedLight->close();
    delete loose;

    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), 1.0);
    EXPECT_FALSE(_isLinearObj(nullptr, nullptr, 0));
    // The class alone is enough for a line; no entity is needed.
    EXPECT_TRUE(_isLinearObj(KtDbLine::desc(), nullptr, 0));
    EXPECT_TRUE(_isLinearObj(nullptr, &line, 0));
    EXPECT_FALSE(_isLinearObj(nullptr, &circle, 0));
    // The class given wins over the entity.
    EXPECT_TRUE(_isLinearObj(KtDbRay::desc(), &circle, 0));
}

// ---- Best snap point choice --------------------------------------------------------------------

struct OSnapPolicyOffer
{
    unsigned mode;
    double x, y, z;
};

// The offers are made in the order listed, and that order matters: each candidate is weighed
// against the best so far.
struct OSnapPolicyCase
{
    const char *name;
    std::vector<OSnapPolicyOffer> offers;
    int winner; ///< index into offers
    // Expected for the winning offer, not for the others.
    bool inAperture;
};

// The cases show that distance counts only once the mode rules leave the choice open. An end point
// inside at distance 8 beats a nearest point at distance 0, yet against an end point outside at
// distance 100 the nearest point at 50 wins. Among extensions inside, the later one is taken even
// at (109,109), about 12.7 away against 0; it counts as inside because the aperture is a square.
TEST_F(TavoOSnapManagerTest, PolicyChoosesByModeClassThenDistanceThenDepth)
{
    // Cursor (100, 100), aperture 10: the square runs from 90 to 110.
    const OSnapPolicyCase cases[] = {
            {"first candidate wins even outside", {{1, 300, 300, 0}}, 0, false},
            {"end inside beats a nearer nearest", {{10, 100, 100, 0}, {1, 108, 100, 0}}, 1, true},
            {"strong outside is dropped against a weak best",
             {{10, 150, 100, 0}, {1, 120, 100, 0}},
             0,
             false},
            {"weak never replaces a strong best inside",
             {{1, 109, 100, 0}, {10, 100, 100, 0}},
             0,
             true},
            {"weak nearer than a strong best outside wins",
             {{1, 200, 100, 0}, {10, 150, 100, 0}},
             1,
             false},
            {"equal distance, smaller depth wins", {{1, 105, 100, 4}, {2, 95, 100, -1}}, 1, true},
            {"equal distance and depth keeps the earlier",
             {{1, 105, 100, 2}, {2, 95, 100, -2}},
             0,
             true},
            {"deferred tangent never replaces a centre",
             {{3, 300, 100, 0}, {16, 100, 100, 0}},
             0,
             false},
            {"deferred perpendicular never replaces a quadrant",
             {{5, 300, 100, 0}, {15, 100, 100, 0}},
             0,
             false},
            {"nearest always replaces a deferred tangent",
             {{16, 100, 100, 0}, {10, 200, 100, 0}},
             1,
             false},
            {"later extension inside wins whatever its distance",
             {{13, 100, 100, 0}, {13, 109, 109, 0}},
             1,
             true},
            {"the border counts as inside", {{10, 100, 100, 0}, {1, 110, 90, 0}}, 1, true},
    };
    // Only the addresses are used, to give each offer of a case its own non-null id. The array has
    // four places, so a case may hold at most four offers.
    int stubs[4] = {};
    for (const OSnapPolicyCase &c : cases) {
        // A new policy for each case, since the best point found so far would otherwise carry
        // over.
        TavoBestOSnapPointPolicy policy(&osnap(), graphics.activeGsView(),
                                        KtGePoint3d(100, 100, 0));
        EXPECT_TRUE(policy.isEmpty());
        for (std::size_t i = 0; i < c.offers.size(); ++i) {
            TavoOSnapContext::Output candidate;
            candidate.entityId = KtDbObjectId(reinterpret_cast<KtDbStub *>(&stubs[i]));
            candidate.mode = c.offers[i].mode;
            candidate.point.set(c.offers[i].x, c.offers[i].y, c.offers[i].z);
            policy.addNewSnapPoint(candidate);
        }
        ASSERT_FALSE(policy.isEmpty()) << c.name;
        const TavoOSnapContext::Output &best = policy.best();
        EXPECT_EQ(best.entityId, KtDbObjectId(reinterpret_cast<KtDbStub *>(&stubs[c.winner])))
                << c.name;
        EXPECT_EQ(best.inAperture, c.inAperture) << c.name;
        const OSnapPolicyOffer &w = c.offers[std::size_t(c.winner)];
        // Distance is measured in x and y only; z goes into the depth instead.
        EXPECT_DOUBLE_EQ(best.distance, std::hypot(w.x - 100, w.y - 100)) << c.name;
        // Depth is the absolute z, so 2 and -2 are a tie and the earlier offer stays, while -1
        // beats 4.
        EXPECT_DOUBLE_EQ(best.depth, std::fabs(w.z)) << c.name;
    }
}

} // namespace
