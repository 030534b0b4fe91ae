// Outlines of framed entities: the viewport frame, the grown text box and the tolerance frame,
// as a polyline or as lines, and the kinds that give none.

#include "KtDbAuxiFun.h"
#include "KtDbCurve.h"
#include "KtDbFcf.h"
#include "KtDbImpText.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbViewport.h"
#include "KtGePoint2d.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class AuxiBoundaryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }

    void TearDown() override { release(); }

    void release()
    {
        for (int i = 0; i < curves.length(); ++i)
            delete curves[i];
        curves.setLogicalLength(0);
    }

    /// The world points of the polyline that must be the only curve.
    std::vector<KtGePoint3d> polylinePoints()
    {
        std::vector<KtGePoint3d> points;
        EXPECT_EQ(curves.length(), 1);
        if (curves.length() != 1)
            return points;
        auto *polyline = KtDbPolyline::cast(curves[0]);
        EXPECT_NE(polyline, nullptr);
        if (!polyline)
            return points;
        EXPECT_TRUE(polyline->isClosed());
        for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
            KtGePoint3d point;
            EXPECT_EQ(polyline->getPointAt(i, point), Tavo::eOk);
            points.push_back(point);
        }
        return points;
    }

    KtArray<KtDbCurve *> curves;
};

void boundaryExpectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

TEST_F(AuxiBoundaryTest, ViewportFrameAsPolylineAndAsLines)
{
    KtDbViewport viewport;
    (void)viewport.setCenterPoint(KtGePoint3d(10, 5, 0));
    (void)viewport.setWidth(4.0);
    (void)viewport.setHeight(2.0);
    const KtGePoint3d corners[] = {KtGePoint3d(8, 6, 0), KtGePoint3d(12, 6, 0),
                                   KtGePoint3d(12, 4, 0), KtGePoint3d(8, 4, 0)};

    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(viewport, curves, false, 0.0), 0);
    const std::vector<KtGePoint3d> points = polylinePoints();
    ASSERT_EQ(points.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        boundaryExpectPoint(points[i], corners[i]);
    }
    const KtGeVector3d normal = KtDbPolyline::cast(curves[0])->normal();
    EXPECT_NEAR(normal.x, 0.0, 1e-12);
    EXPECT_NEAR(normal.y, 0.0, 1e-12);
    EXPECT_NEAR(normal.z, -1.0, 1e-12);
    EXPECT_EQ(curves[0]->objectId(), KtDbObjectId::kNull);

    // A second call empties the array first (the earlier curve stays the caller's): only the
    // four lines are left.
    const std::unique_ptr<KtDbCurve> earlier(curves[0]);
    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(viewport, curves, true, 0.0), 0);
    ASSERT_EQ(curves.length(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto *line = KtDbLine::cast(curves[i]);
        ASSERT_NE(line, nullptr);
        boundaryExpectPoint(line->startPoint(), corners[i]);
        boundaryExpectPoint(line->endPoint(), corners[(i + 1) % 4]);
    }
}

TEST_F(AuxiBoundaryTest, RaisedViewportKeepsItsHeightAsElevation)
{
    KtDbViewport viewport;
    (void)viewport.setCenterPoint(KtGePoint3d(0, 0, 3));
    (void)viewport.setWidth(2.0);
    (void)viewport.setHeight(2.0);
    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(viewport, curves, false, 0.0), 0);
    const std::vector<KtGePoint3d> points = polylinePoints();
    ASSERT_EQ(points.size(), 4u);
    boundaryExpectPoint(points[0], KtGePoint3d(-1, 1, 3));
    boundaryExpectPoint(points[2], KtGePoint3d(1, -1, 3));
}

TEST_F(AuxiBoundaryTest, DegenerateViewportGivesNoPolylineButLines)
{
    KtDbViewport viewport;
    (void)viewport.setCenterPoint(KtGePoint3d(1, 1, 0));
    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(viewport, curves, false, 0.0), 0);
    EXPECT_EQ(curves.length(), 0);
    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(viewport, curves, true, 0.0), 0);
    EXPECT_EQ(curves.length(), 4);
}

TEST_F(AuxiBoundaryTest, TextBoxGrowsBySevenTwentyFourthsOfItsHeight)
{
    KtDbText text(KtGePoint3d(1, 1, 0), L"MORVA", KtDbObjectId::kNull, 3.0, 0.0);
    KtArray<KtGePoint3d> box;
    static_cast<const KtDbImpText *>(KtDbSystemInternals::getImpObject(&text))
            ->getBoundingPoints(box);
    ASSERT_EQ(box.length(), 4);
    const double grow = 3.0 * 7.0 / 24.0;
    const KtGePoint3d expected[] = {KtGePoint3d(box[3].x + grow, box[3].y - grow, 0),
                                    KtGePoint3d(box[2].x - grow, box[2].y - grow, 0),
                                    KtGePoint3d(box[0].x - grow, box[0].y + grow, 0),
                                    KtGePoint3d(box[1].x + grow, box[1].y + grow, 0)};

    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(text, curves, true, 0.0), 0);
    ASSERT_EQ(curves.length(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        boundaryExpectPoint(KtDbLine::cast(curves[i])->startPoint(), expected[i]);
    }

    release();
    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(text, curves, false, 0.0), 0);
    const std::vector<KtGePoint3d> points = polylinePoints();
    ASSERT_EQ(points.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        boundaryExpectPoint(points[i], expected[i]);
    }
}

TEST_F(AuxiBoundaryTest, MultilineTextBoxGrowsByAThirdOfItsHeight)
{
    // A 10 by 3 box hanging from (1, 1): the outline lies 0.5 outside it.
    KtDbMText text;
    ASSERT_EQ(text.setLocation(KtGePoint3d(1, 1, 0)), Tavo::eOk);
    ASSERT_EQ(text.setTextHeight(1.5), Tavo::eOk);
    ASSERT_EQ(text.setWidth(10.0), Tavo::eOk);
    ASSERT_EQ(text.setHeight(3.0), Tavo::eOk);
    const KtGePoint3d expected[] = {KtGePoint3d(11.5, -2.5, 0), KtGePoint3d(0.5, -2.5, 0),
                                    KtGePoint3d(0.5, 1.5, 0), KtGePoint3d(11.5, 1.5, 0)};
    for (const bool asLines : {true, false}) {
        SCOPED_TRACE(asLines);
        release();
        EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(text, curves, asLines, 0.0), 0);
        std::vector<KtGePoint3d> points;
        if (asLines) {
            ASSERT_EQ(curves.length(), 4);
            for (int i = 0; i < 4; ++i)
                points.push_back(KtDbLine::cast(curves[i])->startPoint());
        } else {
            points = polylinePoints();
        }
        ASSERT_EQ(points.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            boundaryExpectPoint(points[i], expected[i]);
        }
    }
}

/// A tolerance frame of a fixed outline; it keeps the frame's runtime class.
class BoundaryFrame : public KtDbFcf
{
public:
    void getBoundingPline(KtArray<KtGePoint3d> &points) const override
    {
        for (const KtGePoint3d &point : outline)
            points.append(point);
    }

    std::vector<KtGePoint3d> outline;
};

TEST_F(AuxiBoundaryTest, AToleranceFrameGivesItsOutline)
{
    // Two rows of different widths: a stepped right side.
    BoundaryFrame frame;
    frame.outline = {KtGePoint3d(0, 1, 0),  KtGePoint3d(6, 1, 0),  KtGePoint3d(6, -1, 0),
                     KtGePoint3d(4, -1, 0), KtGePoint3d(4, -3, 0), KtGePoint3d(0, -3, 0)};
    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(frame, curves, false, 0.0), 0);
    const std::vector<KtGePoint3d> points = polylinePoints();
    ASSERT_EQ(points.size(), frame.outline.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        boundaryExpectPoint(points[i], frame.outline[i]);
    }

    release();
    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(frame, curves, true, 0.0), 0);
    ASSERT_EQ(curves.length(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto *line = KtDbLine::cast(curves[i]);
        ASSERT_NE(line, nullptr);
        boundaryExpectPoint(line->startPoint(), frame.outline[i]);
        boundaryExpectPoint(line->endPoint(), frame.outline[(i + 1) % 6]);
    }

    // Two points or fewer, or points on one line, make no outline.
    const std::vector<std::vector<KtGePoint3d>> poor = {
            {},
            {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)},
            {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(2, 0, 0)}};
    for (const std::vector<KtGePoint3d> &outline : poor) {
        SCOPED_TRACE(outline.size());
        release();
        frame.outline = outline;
        EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(frame, curves, false, 0.0), 1);
        EXPECT_EQ(curves.length(), 0);
    }
}

TEST_F(AuxiBoundaryTest, OtherKindsGiveNothing)
{
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbLine earlier(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    curves.append(&earlier);
    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(line, curves, false, 0.0), 0);
    EXPECT_EQ(curves.length(), 0);
}

} // namespace
