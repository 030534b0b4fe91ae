// The lightweight polyline's area, reversal, pieces between parameters, splitting and its
// hand-over of extending to the curve protocol extension.

#include "KtDbCurvePE.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineCurvePE.h"
#include "KtDbPolylineImp.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvPolylineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr double kEditTestPi = 3.14159265358979323846;

class KtDbPolylineEditTest : public PvPolylineFillTest<PvPolylineRxTest>
{};

void editTestExpectPoint(const KtDbPolyline &pline, unsigned int index, double x, double y)
{
    KtGePoint2d p;
    ASSERT_EQ(pline.getPointAt(index, p), Tavo::eOk);
    EXPECT_NEAR(p.x, x, 1e-9) << "vertex " << index;
    EXPECT_NEAR(p.y, y, 1e-9) << "vertex " << index;
}

double editTestBulge(const KtDbPolyline &pline, unsigned int index)
{
    double bulge = 0.0;
    EXPECT_EQ(pline.getBulgeAt(index, bulge), Tavo::eOk);
    return bulge;
}

KtArray<double> editTestParams(std::initializer_list<double> values)
{
    KtArray<double> params;
    for (double v : values)
        params.append(v);
    return params;
}

/// Owns the polylines that a split appends.
struct EditTestPieces
{
    KtArray<void *> curves;

    ~EditTestPieces()
    {
        for (void *curve : curves)
            delete static_cast<KtDbCurve *>(curve);
    }

    const KtDbPolyline &at(int i) const
    {
        return *KtDbPolyline::cast(static_cast<KtDbCurve *>(curves[i]));
    }
};

} // namespace

TEST_F(KtDbPolylineEditTest, AreaOfLinesArcsAndOpenFigures)
{
    const struct
    {
        const char *name;
        std::initializer_list<KtGePoint2d> points;
        std::initializer_list<double> bulges;
        bool closed;
        double area;
    } cases[] = {
            {"counter-clockwise square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}, true, 1.0},
            {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {}, true, 1.0},
            {"full circle", {{0, 0}, {2, 0}}, {1, 1}, true, kEditTestPi},
            {"open corner closes by a line", {{0, 0}, {1, 0}, {1, 1}}, {}, false, 0.5},
            // A half-disc bitten out of the bottom of a 2 x 2 square.
            {"inward arc", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {-1}, true, 4.0 - kEditTestPi / 2},
            // Leading coincident vertices are skipped; the arc on the closing segment counts.
            {"closing arc", {{0, 0}, {0, 0}, {2, 0}}, {0, 0, -1}, true, kEditTestPi / 2},
            {"one vertex", {{3, 4}}, {}, false, 0.0},
    };

    for (const auto &c : cases) {
        KtDbPolyline pline;
        fill(pline, c.points, c.bulges, c.closed);
        double area = -1.0;
        EXPECT_EQ(pline.getArea(area), Tavo::eOk) << c.name;
        EXPECT_NEAR(area, c.area, 1e-9) << c.name;
    }
    EXPECT_NEAR(ktdbSignedArcArea({0, 0}, {2, 0}, -1.0), -kEditTestPi / 2, 1e-12);
    EXPECT_NEAR(triangleArea({0, 0}, {0, 1}, {1, 0}), -0.5, 1e-15);
}

TEST_F(KtDbPolylineEditTest, ReverseSwapsWidthsAndNegatesBulges)
{
    KtDbPolyline two;
    fill(two, {{0, 0}, {4, 0}}, {0.5});
    ASSERT_EQ(two.setWidthsAt(0, 1.0, 2.0), Tavo::eOk);
    EXPECT_TRUE(ReverseLwPoly(&two));
    editTestExpectPoint(two, 0, 4, 0);
    editTestExpectPoint(two, 1, 0, 0);
    EXPECT_DOUBLE_EQ(editTestBulge(two, 0), -0.5);
    double ws = 0.0;
    double we = 0.0;
    ASSERT_EQ(two.getWidthsAt(0, ws, we), Tavo::eOk);
    EXPECT_EQ(ws, 2.0);
    EXPECT_EQ(we, 1.0);

    // A closed figure reversed is the same figure run backwards, closing arc included; vertex
    // identifiers stay with their points.
    KtDbPolyline closed;
    fill(closed, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {0.3, 0, -0.4, 0.7}, true);
    auto *imp = static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(&closed));
    ASSERT_EQ(imp->setVertexIdentifierAt(1, 11), Tavo::eOk);
    KtDbPolyline original;
    fill(original, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {0.3, 0, -0.4, 0.7}, true);
    ASSERT_TRUE(ReverseLwPoly(&closed));
    EXPECT_EQ(imp->getVertexIdentifierAt(2), 11);
    EXPECT_EQ(imp->getVertexIdentifierAt(1), 0);
    double a = 0.0;
    double b = 0.0;
    ASSERT_EQ(original.getArea(a), Tavo::eOk);
    ASSERT_EQ(closed.getArea(b), Tavo::eOk);
    EXPECT_NEAR(a, b, 1e-12);
    for (double p : {0.25, 0.5, 1.5, 2.75, 3.5}) {
        KtGePoint3d there;
        KtGePoint3d back;
        ASSERT_EQ(original.getPointAtParam(p, there), Tavo::eOk);
        // Vertex 3 of the reversed polyline is old vertex 0: old parameter p is new 3 - p.
        const double q = p < 3.0 ? 3.0 - p : 7.0 - p;
        ASSERT_EQ(closed.getPointAtParam(q, back), Tavo::eOk);
        EXPECT_TRUE(there.isEqualTo(back)) << p;
    }
    // Constant width and straight segments stay that way.
    KtDbPolyline plain;
    fill(plain, {{0, 0}, {1, 0}, {1, 1}});
    ASSERT_EQ(plain.setConstantWidth(0.25), Tavo::eOk);
    ASSERT_TRUE(ReverseLwPoly(&plain));
    double width = 0.0;
    EXPECT_EQ(plain.getConstantWidth(width), Tavo::eOk);
    EXPECT_EQ(width, 0.25);
    EXPECT_FALSE(plain.hasBulges());
}

TEST_F(KtDbPolylineEditTest, SubPolylineRanges)
{
    KtDbPolyline open;
    fill(open, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    KtDbPolyline *piece = nullptr;
    ASSERT_TRUE(getSubLwPolyline(&open, 0.5, 1.5, piece));
    std::unique_ptr<KtDbPolyline> middle(piece);
    ASSERT_EQ(middle->numVerts(), 3u);
    editTestExpectPoint(*middle, 0, 1, 0);
    editTestExpectPoint(*middle, 1, 2, 0);
    editTestExpectPoint(*middle, 2, 2, 1);
    EXPECT_FALSE(middle->isClosed());

    // From > to on an open polyline: the piece from 0.5 to 2.5 run backwards.
    ASSERT_TRUE(getSubLwPolyline(&open, 2.5, 0.5, piece));
    std::unique_ptr<KtDbPolyline> backwards(piece);
    ASSERT_EQ(backwards->numVerts(), 4u);
    editTestExpectPoint(*backwards, 0, 1, 2);
    editTestExpectPoint(*backwards, 1, 2, 2);
    editTestExpectPoint(*backwards, 2, 2, 0);
    editTestExpectPoint(*backwards, 3, 1, 0);

    // On a closed polyline the range runs on across vertex 0.
    KtDbPolyline closed;
    fill(closed, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {}, true);
    ASSERT_TRUE(getSubLwPolyline(&closed, 3.5, 0.5, piece));
    std::unique_ptr<KtDbPolyline> across(piece);
    ASSERT_EQ(across->numVerts(), 3u);
    editTestExpectPoint(*across, 0, 0, 1);
    editTestExpectPoint(*across, 1, 0, 0);
    editTestExpectPoint(*across, 2, 1, 0);

    // From the end parameter of a closed polyline is from its start.
    ASSERT_TRUE(getSubLwPolyline(&closed, 4.0, 1.0, piece));
    std::unique_ptr<KtDbPolyline> fromEnd(piece);
    ASSERT_EQ(fromEnd->numVerts(), 2u);
    editTestExpectPoint(*fromEnd, 0, 0, 0);
    editTestExpectPoint(*fromEnd, 1, 2, 0);

    // The whole closed figure comes back closed.
    ASSERT_TRUE(getSubLwPolyline(&closed, 0.0, 4.0, piece));
    std::unique_ptr<KtDbPolyline> whole(piece);
    EXPECT_EQ(whole->numVerts(), 5u);
    EXPECT_TRUE(whole->isClosed());

    piece = nullptr;
    EXPECT_FALSE(getSubLwPolyline(&open, 1.0, 1.0 + 1e-11, piece));
    EXPECT_FALSE(getSubLwPolyline(nullptr, 0.0, 1.0, piece));
    // Parameters off the curve name no vertex.
    EXPECT_FALSE(getSubLwPolyline(&open, 0.5, 7.0, piece));
    EXPECT_EQ(piece, nullptr);
}

TEST_F(KtDbPolylineEditTest, SubPolylineCarriesBulgesWidthsAndProperties)
{
    // A semicircle of radius 1 below (0,0)-(2,0), widths 1 to 3, at elevation 5 on a tilted
    // normal.
    KtDbPolyline semi;
    fill(semi, {{0, 0}, {2, 0}}, {1.0});
    ASSERT_EQ(semi.setWidthsAt(0, 1.0, 3.0), Tavo::eOk);
    semi.setElevation(5.0);
    const KtGeVector3d normal = KtGeVector3d(1, 1, 1).normal();
    ASSERT_EQ(semi.setNormal(normal), Tavo::eOk);
    ASSERT_EQ(semi.setThickness(2.0), Tavo::eOk);
    semi.setPlinegen(true);

    KtDbPolyline *piece = nullptr;
    ASSERT_TRUE(getSubLwPolyline(&semi, 0.0, 0.5, piece));
    std::unique_ptr<KtDbPolyline> first(piece);
    ASSERT_EQ(first->numVerts(), 2u);
    EXPECT_NEAR(editTestBulge(*first, 0), std::tan(kEditTestPi / 8), 1e-12);
    editTestExpectPoint(*first, 1, 1, -1);
    double ws = 0.0;
    double we = 0.0;
    ASSERT_EQ(first->getWidthsAt(0, ws, we), Tavo::eOk);
    EXPECT_DOUBLE_EQ(ws, 1.0);
    EXPECT_DOUBLE_EQ(we, 2.0);
    EXPECT_EQ(first->elevation(), 5.0);
    EXPECT_TRUE(first->normal().isEqualTo(normal));
    EXPECT_EQ(first->thickness(), 2.0);
    EXPECT_TRUE(first->hasPlinegen());
    EXPECT_FALSE(first->isClosed());

    ASSERT_TRUE(getSubLwPolyline(&semi, 0.25, 1.0, piece));
    std::unique_ptr<KtDbPolyline> rest(piece);
    ASSERT_EQ(rest->numVerts(), 2u);
    EXPECT_NEAR(editTestBulge(*rest, 0), std::tan(3 * kEditTestPi / 16), 1e-12);
    ASSERT_EQ(rest->getWidthsAt(0, ws, we), Tavo::eOk);
    EXPECT_DOUBLE_EQ(ws, 1.5);
    EXPECT_DOUBLE_EQ(we, 3.0);
    // The pieces lie where the source lies, in world coordinates too.
    KtGePoint3d onSource;
    KtGePoint3d onPiece;
    ASSERT_EQ(semi.getPointAtParam(0.25, onSource), Tavo::eOk);
    ASSERT_EQ(rest->getStartPoint(onPiece), Tavo::eOk);
    EXPECT_TRUE(onSource.isEqualTo(onPiece));
}

TEST_F(KtDbPolylineEditTest, SplitAtParametersAndPoints)
{
    KtDbPolyline open;
    fill(open, {{0, 0}, {1, 0}, {1, 1}, {2, 1}});
    {
        EditTestPieces pieces;
        ASSERT_EQ(open.getSplitCurves(editTestParams({1.0, 2.0}), pieces.curves), Tavo::eOk);
        ASSERT_EQ(pieces.curves.length(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(pieces.at(i).numVerts(), 2u);
            editTestExpectPoint(pieces.at(i), 0, i == 0 ? 0 : 1, i == 2 ? 1 : 0);
        }
    }
    {
        // Ends and repeated parameters make no empty pieces.
        EditTestPieces pieces;
        ASSERT_EQ(open.getSplitCurves(editTestParams({0.0, 1.5, 1.5, 3.0}), pieces.curves),
                  Tavo::eOk);
        EXPECT_EQ(pieces.curves.length(), 2);
    }
    {
        EditTestPieces pieces;
        EXPECT_EQ(open.getSplitCurves(editTestParams({5.0}), pieces.curves), Tavo::eInvalidInput);
        EXPECT_EQ(pieces.curves.length(), 0);
        EXPECT_EQ(open.getSplitCurves(KtArray<double>{}, pieces.curves), Tavo::eInvalidInput);
        // A later parameter off the curve stops the split; the pieces made stay for the caller.
        EXPECT_EQ(open.getSplitCurves(editTestParams({1.0, -2.0}), pieces.curves),
                  Tavo::eInvalidInput);
        EXPECT_EQ(pieces.curves.length(), 1);
    }
    {
        EditTestPieces pieces;
        KtArray<KtGePoint3d> points;
        points.append(KtGePoint3d(1, 0.5, 0));
        ASSERT_EQ(open.getSplitCurves(points, pieces.curves), Tavo::eOk);
        ASSERT_EQ(pieces.curves.length(), 2);
        EXPECT_EQ(pieces.at(0).numVerts(), 3u);
        editTestExpectPoint(pieces.at(0), 2, 1, 0.5);
        points.append(KtGePoint3d(5, 5, 0));
        EXPECT_EQ(open.getSplitCurves(points, pieces.curves), Tavo::eInvalidInput);
        EXPECT_EQ(pieces.curves.length(), 2);
    }

    KtDbPolyline closed;
    fill(closed, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {}, true);
    {
        EditTestPieces pieces;
        ASSERT_EQ(closed.getSplitCurves(editTestParams({1.0}), pieces.curves), Tavo::eOk);
        EXPECT_EQ(pieces.curves.length(), 0);
        ASSERT_EQ(closed.getSplitCurves(editTestParams({0.5, 2.5}), pieces.curves), Tavo::eOk);
        ASSERT_EQ(pieces.curves.length(), 2);
        // The second piece runs from 2.5 across vertex 0 to 0.5.
        EXPECT_EQ(pieces.at(1).numVerts(), 4u);
        editTestExpectPoint(pieces.at(1), 0, 1, 2);
        editTestExpectPoint(pieces.at(1), 2, 0, 0);
        editTestExpectPoint(pieces.at(1), 3, 1, 0);
    }
}

TEST_F(KtDbPolylineEditTest, ExtendGoesThroughTheCurveExtension)
{
    KtDbPolyline pline;
    fill(pline, {{0, 0}, {10, 0}});
    (void)KtDbCurvePE::rxInit();
    (void)KtDbPolylineCurvePE::rxInit();
    ktrxBuildClassHierarchy();
    KtRxClass *key = KtDbPolylineCurvePE::desc();
    KtRxObject *former = KtDbPolyline::desc()->delX(key);
    EXPECT_EQ(pline.extend(true, KtGePoint3d(-5, 0, 0)), Tavo::eNotApplicable);

    KtDbPolylineCurvePE extension;
    (void)KtDbPolyline::desc()->addX(key, &extension);
    EXPECT_EQ(pline.extend(true, KtGePoint3d(5, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(pline.extend(true, KtGePoint3d(-5, 0, 0)), Tavo::eOk);
    KtGePoint2d first;
    ASSERT_EQ(pline.getPointAt(0, first), Tavo::eOk);
    EXPECT_TRUE(first.isEqualTo(KtGePoint2d(-5, 0)));
    EXPECT_EQ(pline.numVerts(), 2u);
    EXPECT_EQ(pline.extend(12.0), Tavo::eNotImplementedYet);
    (void)KtDbPolyline::desc()->delX(key);
    if (former)
        (void)KtDbPolyline::desc()->addX(key, former);
}
