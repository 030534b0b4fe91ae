// Object snaps on a hatch's evaluated pattern segments: every mode a line answers, from the
// segment the selection marker names.

#include "KtDbDatabase.h"
#include "KtDbHatch.h"
#include "KtGeMatrix3d.h"
#include "KtGeTol.h"
#include "KtHatchPatternManager.h"
#include "PvEntityTestSupport.h"
#include "PvHatchDrawingDoubles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test starts from a hatch that is already evaluated and still open, with start and end
// holding the ends of its first segment at z 0. The expected snap points are worked out from those
// two points, so the tests do not depend on which segment the evaluation puts first.
class KtDbHatchSnapTest : public PvEntityDatabaseTest
{
protected:
    KtDbHatchSnapTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        // Reset here and again in TearDown, so that patterns held by the manager do not pass from
        // one test to the next.
        ktdbHatchPatternManager()->reset();
        m_host.host.hatchInternal.evaluator = &m_evaluator;
        m_evaluator.setDatabase(db.get());
        // A user-defined hatch of spacing 0.5 over the square (0, 0)-(2, 2): horizontal
        // segments from x 0 to x 2.
        ASSERT_EQ(pvAddSquareHatch(db.get(), m_id, hatch), Tavo::eOk);
        ASSERT_EQ(hatch->evaluateHatch(), Tavo::eOk);
        ASSERT_GE(hatch->numHatchLines(), 1);
        KtGePoint2d s;
        KtGePoint2d e;
        ASSERT_EQ(hatch->getHatchLineDataAt(0, s, e), Tavo::eOk);
        start.set(s.x, s.y, 0.0);
        end.set(e.x, e.y, 0.0);
        // A length above 1 keeps the near point of the tests, 0.25 from the start, inside the
        // segment.
        ASSERT_GT(end.distanceTo(start), 1.0);
    }

    void TearDown() override
    {
        // The hatch stays null when SetUp fails before creating it.
        if (hatch)
            (void)hatch->close();
        ktdbHatchPatternManager()->reset();
        PvEntityDatabaseTest::TearDown();
    }

    PvHatchHostScope m_host;
    PvHatchWorldDraw m_evaluator;
    KtDbObjectId m_id;
    KtDbHatch *hatch = nullptr;
    KtGePoint3d start;
    KtGePoint3d end;
};

} // namespace

TEST_F(KtDbHatchSnapTest, SegmentsSnapAsLinesInEveryMode)
{
    // A unit vector, so the multiples of it below are plain distances.
    const KtGeVector3d along = (end - start).normal();
    const KtGePoint3d middle = start + (end - start) / 2.0;
    // Picked above the segment and off its plane; the last point lies beyond the segment's
    // end, so the perpendicular foot is on the line through it.
    const KtGePoint3d pick = start + along * 0.25 + KtGeVector3d(0, 0.1, 5);
    const KtGePoint3d last = end + along * 3.0 + KtGeVector3d(0, 1, 0);

    struct Case
    {
        KtDb::OsnapMode mode;
        std::vector<KtGePoint3d> points;
    };

    // For a segment from (0, y) to (2, y) these are both ends, (1, y), (0.25, y) and (5, y). An
    // empty list means that the mode is accepted with eOk and adds no point.
    const Case cases[] = {
            {KtDb::kOsModeEnd, {start, end}},
            {KtDb::kOsModeMid, {middle}},
            {KtDb::kOsModeNear, {start + along * 0.25}},
            {KtDb::kOsModePerp, {end + along * 3.0}},
            {KtDb::kOsModeCen, {}},
            {KtDb::kOsModeQuad, {}},
            {KtDb::kOsModeNode, {}},
            {KtDb::kOsModeIns, {}},
            {KtDb::kOsModeTan, {}},
    };
    KtGeTol tol;
    tol.setPointTol(1e-9);
    for (const Case &c : cases) {
        KtArray<KtGePoint3d> snaps;
        // Markers count from 1, so marker 1 names the segment at index 0 that SetUp read.
        ASSERT_EQ(hatch->getOsnapPoints(c.mode, 1, pick, last, KtGeMatrix3d::kIdentity, snaps),
                  Tavo::eOk)
                << c.mode;
        // Must stop the test on a mismatch, since the loop below indexes c.points by the snap
        // count.
        ASSERT_EQ(snaps.length(), static_cast<int>(c.points.size())) << c.mode;
        for (int i = 0; i < snaps.length(); ++i)
            EXPECT_TRUE(snaps[i].isEqualTo(c.points[i], tol)) << c.mode << " " << i;
    }
}

TEST_F(KtDbHatchSnapTest, MarkersOutsideTheSegmentsAndFillsAreRefused)
{
    KtArray<KtGePoint3d> snaps;
    for (const std::intptr_t marker :
         {std::intptr_t(0), std::intptr_t(-1), std::intptr_t(hatch->numHatchLines() + 1)})
        EXPECT_EQ(hatch->getOsnapPoints(KtDb::kOsModeEnd, marker, start, start,
                                        KtGeMatrix3d::kIdentity, snaps),
                  Tavo::eInvalidInput)
                << marker;
    // The last segment is still reachable.
    EXPECT_EQ(hatch->getOsnapPoints(KtDb::kOsModeMid, hatch->numHatchLines(), start, start,
                                    KtGeMatrix3d::kIdentity, snaps),
              Tavo::eOk);
    EXPECT_EQ(snaps.length(), 1);

    ASSERT_EQ(hatch->setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    // The midpoint from the call above is still in the array; without emptying it the last check
    // could not show that the refusal adds nothing.
    snaps.setLogicalLength(0);
    EXPECT_EQ(hatch->getOsnapPoints(KtDb::kOsModeEnd, 1, start, start, KtGeMatrix3d::kIdentity,
                                    snaps),
              Tavo::eNotApplicable);
    EXPECT_TRUE(snaps.isEmpty());
}
