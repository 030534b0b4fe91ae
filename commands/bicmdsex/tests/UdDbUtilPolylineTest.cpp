// The lightweight polyline filled from a 2D polyline (the helper's rules and the free
// function's), and the parameters of polylines at a point.
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint2d.h"
#include "PvEntityTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <memory>

#include "OrelCommonServices.h"
#include "UdDbUtil.h"

namespace {

KtDb2dVertex *utilTestVertex(double x, double y, double bulge = 0.0, double startWidth = 0.0,
                             double endWidth = 0.0, KtDb::Vertex2dType type = KtDb::kSimpleVertex2d)
{
    auto *vertex = new KtDb2dVertex(KtGePoint3d(x, y, 0), bulge, startWidth, endWidth);
    static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex))->setVertexType(type);
    return vertex;
}

Tavo::ErrorStatus utilTestMemberCopy(KtDbPolyline &target, const KtDb2dPolyline &source,
                                     bool allowXData = true)
{
    KtDbCurve *to = &target;
    return UdDbUtil::lwPlineFrom2DPline(to, &source, allowXData);
}

Tavo::ErrorStatus utilTestFreeCopy(KtDbPolyline &target, KtDb2dPolyline &source,
                                   bool allowXData = true)
{
    KtDbCurve *to = &target;
    KtDbCurve *from = &source;
    return lwPlineFrom2DPline(to, from, allowXData);
}

class UdDbUtilPolylineTest : public PvEntityDatabaseTest
{
protected:
    UdDbUtilPolylineTest() : PvEntityDatabaseTest(true, false) {}
};

} // namespace

TEST_F(UdDbUtilPolylineTest, CopiesPointsPropertiesAndXData)
{
    KtDb2dPolyline source;
    ASSERT_EQ(source.appendVertex(utilTestVertex(1, 2)), Tavo::eOk);
    ASSERT_EQ(source.appendVertex(utilTestVertex(5, 2, 0.5)), Tavo::eOk);
    ASSERT_EQ(source.appendVertex(utilTestVertex(5, 7)), Tavo::eOk);
    (void)source.makeClosed();
    (void)source.setElevation(3.0);
    ASSERT_EQ(source.setThickness(2.0), Tavo::eOk);
    resbuf *xdata = ktutBuildList(1001, L"APP", 1070, short(3), 0);
    ASSERT_EQ(source.setXData(xdata), Tavo::eOk);
    (void)ktutRelRb(xdata);

    KtDbPolyline target;
    ASSERT_EQ(utilTestMemberCopy(target, source), Tavo::eOk);
    ASSERT_EQ(target.numVerts(), 3u);
    KtGePoint2d point;
    ASSERT_EQ(target.getPointAt(2, point), Tavo::eOk);
    EXPECT_EQ(point, KtGePoint2d(5, 7));
    double bulge = 0.0;
    ASSERT_EQ(target.getBulgeAt(1, bulge), Tavo::eOk);
    EXPECT_EQ(bulge, 0.5);
    EXPECT_TRUE(target.isClosed());
    EXPECT_EQ(target.elevation(), 3.0);
    EXPECT_EQ(target.thickness(), 2.0);
    resbuf *copied = target.xData();
    ASSERT_NE(copied, nullptr);
    (void)ktutRelRb(copied);
}

TEST_F(UdDbUtilPolylineTest, EmptyAndSingleVertexSources)
{
    KtDb2dPolyline empty;
    KtDbPolyline target(2);
    ASSERT_EQ(utilTestMemberCopy(target, empty), Tavo::eOk);
    EXPECT_EQ(target.numVerts(), 0u);

    KtDb2dPolyline single;
    ASSERT_EQ(single.appendVertex(utilTestVertex(4, 4)), Tavo::eOk);
    ASSERT_EQ(utilTestFreeCopy(target, single), Tavo::eOk);
    EXPECT_EQ(target.numVerts(), 1u);
}

TEST_F(UdDbUtilPolylineTest, WidthsAreConstantOnlyWhenEveryVertexAgrees)
{
    KtDb2dPolyline even;
    ASSERT_EQ(even.appendVertex(utilTestVertex(0, 0, 0, 2, 2)), Tavo::eOk);
    ASSERT_EQ(even.appendVertex(utilTestVertex(1, 0, 0, 2, 2)), Tavo::eOk);
    KtDbPolyline target;
    ASSERT_EQ(utilTestMemberCopy(target, even), Tavo::eOk);
    double width = -1.0;
    ASSERT_EQ(target.getConstantWidth(width), Tavo::eOk);
    EXPECT_EQ(width, 2.0);

    KtDb2dPolyline tapered;
    ASSERT_EQ(tapered.appendVertex(utilTestVertex(0, 0, 0, 2, 2)), Tavo::eOk);
    ASSERT_EQ(tapered.appendVertex(utilTestVertex(1, 0, 0, 2, 3)), Tavo::eOk);
    KtDbPolyline own;
    ASSERT_EQ(utilTestMemberCopy(own, tapered), Tavo::eOk);
    EXPECT_NE(own.getConstantWidth(width), Tavo::eOk);
    double startWidth = 0.0;
    double endWidth = 0.0;
    ASSERT_EQ(own.getWidthsAt(1, startWidth, endWidth), Tavo::eOk);
    EXPECT_EQ(startWidth, 2.0);
    EXPECT_EQ(endWidth, 3.0);
    ASSERT_EQ(own.getWidthsAt(0, startWidth, endWidth), Tavo::eOk);
    EXPECT_EQ(endWidth, 2.0);

    // Widths 0 everywhere give constant width 0, not the source's default widths.
    KtDb2dPolyline plain(KtDb::kSimplePoly2d, KtArray<KtGePoint3d>(), 0.0, false, 4.0, 4.0);
    ASSERT_EQ(plain.appendVertex(utilTestVertex(0, 0)), Tavo::eOk);
    ASSERT_EQ(plain.appendVertex(utilTestVertex(1, 0)), Tavo::eOk);
    KtDbPolyline zero;
    ASSERT_EQ(utilTestMemberCopy(zero, plain), Tavo::eOk);
    ASSERT_EQ(zero.getConstantWidth(width), Tavo::eOk);
    EXPECT_EQ(width, 0.0);
}

TEST_F(UdDbUtilPolylineTest, SmallBulgesCountOnlyForTheHelper)
{
    KtDb2dPolyline source;
    ASSERT_EQ(source.appendVertex(utilTestVertex(0, 0, 1e-9)), Tavo::eOk);
    ASSERT_EQ(source.appendVertex(utilTestVertex(1, 0)), Tavo::eOk);
    double bulge = 0.0;

    KtDbPolyline member;
    ASSERT_EQ(utilTestMemberCopy(member, source), Tavo::eOk);
    ASSERT_EQ(member.getBulgeAt(0, bulge), Tavo::eOk);
    EXPECT_EQ(bulge, 1e-9);

    KtDbPolyline free;
    ASSERT_EQ(utilTestFreeCopy(free, source), Tavo::eOk);
    ASSERT_EQ(free.getBulgeAt(0, bulge), Tavo::eOk);
    EXPECT_EQ(bulge, 0.0);
    EXPECT_FALSE(free.hasBulges());
}

TEST_F(UdDbUtilPolylineTest, SplineFramesAreDroppedAndIdentifiersKept)
{
    KtDb2dPolyline source;
    ASSERT_EQ(source.appendVertex(utilTestVertex(0, 0, 0, 0, 0, KtDb::kSplineCtlVertex2d)),
              Tavo::eOk);
    ASSERT_EQ(source.appendVertex(utilTestVertex(1, 1, 0, 0, 0, KtDb::kSplineFitVertex2d)),
              Tavo::eOk);
    KtDb2dVertex *identified = utilTestVertex(2, 0, 0, 0, 0, KtDb::kSplineFitVertex2d);
    static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(identified))
            ->setVertexIdentifier(77);
    ASSERT_EQ(source.appendVertex(identified), Tavo::eOk);
    ASSERT_EQ(source.appendVertex(utilTestVertex(3, 3, 0, 0, 0, KtDb::kSplineCtlVertex2d)),
              Tavo::eOk);

    KtDbPolyline target;
    ASSERT_EQ(utilTestMemberCopy(target, source), Tavo::eOk);
    ASSERT_EQ(target.numVerts(), 2u);
    KtGePoint2d point;
    ASSERT_EQ(target.getPointAt(0, point), Tavo::eOk);
    EXPECT_EQ(point, KtGePoint2d(1, 1));
    auto *imp = static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(&target));
    EXPECT_EQ(imp->getVertexIdentifierAt(0), 0);
    EXPECT_EQ(imp->getVertexIdentifierAt(1), 77);
}

TEST_F(UdDbUtilPolylineTest, VertexXDataRefusedLeavesTheTargetAlone)
{
    KtDb2dPolyline source;
    KtDb2dVertex *tagged = utilTestVertex(9, 9);
    resbuf *xdata = ktutBuildList(1001, L"APP", 1070, short(3), 0);
    ASSERT_EQ(tagged->setXData(xdata), Tavo::eOk);
    (void)ktutRelRb(xdata);
    ASSERT_EQ(source.appendVertex(utilTestVertex(0, 0)), Tavo::eOk);
    ASSERT_EQ(source.appendVertex(tagged), Tavo::eOk);

    KtDbPolyline target;
    ASSERT_EQ(target.addVertexAt(0, KtGePoint2d(5, 5)), Tavo::eOk);
    EXPECT_EQ(utilTestMemberCopy(target, source, false), Tavo::eNotApplicable);
    EXPECT_EQ(utilTestFreeCopy(target, source, false), Tavo::eNotApplicable);
    ASSERT_EQ(target.numVerts(), 1u);
    KtGePoint2d point;
    ASSERT_EQ(target.getPointAt(0, point), Tavo::eOk);
    EXPECT_EQ(point, KtGePoint2d(5, 5));

    // Allowed, the vertex's extended data is dropped.
    ASSERT_EQ(utilTestMemberCopy(target, source, true), Tavo::eOk);
    EXPECT_EQ(target.numVerts(), 2u);
}

TEST_F(UdDbUtilPolylineTest, WrongClassesAreRefused)
{
    KtDb2dPolyline source;
    ASSERT_EQ(source.appendVertex(utilTestVertex(0, 0)), Tavo::eOk);
    KtDbPolyline target;
    ASSERT_EQ(target.addVertexAt(0, KtGePoint2d(5, 5)), Tavo::eOk);
    KtDbLine line;
    KtDbCurve *wrongTarget = &line;
    EXPECT_EQ(UdDbUtil::lwPlineFrom2DPline(wrongTarget, &source, true), Tavo::eInvalidInput);
    KtDbCurve *to = &target;
    EXPECT_EQ(UdDbUtil::lwPlineFrom2DPline(to, &line, true), Tavo::eInvalidInput);
    EXPECT_EQ(UdDbUtil::lwPlineFrom2DPline(to, nullptr, true), Tavo::eInvalidInput);
    KtDbCurve *none = nullptr;
    KtDbCurve *from = &source;
    EXPECT_EQ(lwPlineFrom2DPline(none, from, true), Tavo::eInvalidInput);
    KtDbCurve *wrongSource = &line;
    EXPECT_EQ(lwPlineFrom2DPline(to, wrongSource, true), Tavo::eInvalidInput);
    EXPECT_EQ(target.numVerts(), 1u);
}

TEST_F(UdDbUtilPolylineTest, ResidentSourcesAreReadByBothRules)
{
    auto *source = new KtDb2dPolyline;
    ASSERT_EQ(source->appendVertex(utilTestVertex(0, 0, 0.25)), Tavo::eOk);
    ASSERT_EQ(source->appendVertex(utilTestVertex(2, 0)), Tavo::eOk);
    ASSERT_EQ(source->appendVertex(utilTestVertex(2, 2)), Tavo::eOk);
    KtDbObject *space = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(space, db->currentSpaceId(), KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId sourceId;
    ASSERT_EQ(KtDbBlockTableRecord::cast(space)->appendKtDbEntity(sourceId, source), Tavo::eOk);
    ASSERT_EQ(space->close(), Tavo::eOk);
    ASSERT_EQ(source->close(), Tavo::eOk);

    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, sourceId, KtDb::kForRead), Tavo::eOk);
    auto *resident = KtDb2dPolyline::cast(opened);
    ASSERT_NE(resident, nullptr);
    KtDbPolyline member;
    KtDbPolyline free;
    EXPECT_EQ(utilTestMemberCopy(member, *resident), Tavo::eOk);
    EXPECT_EQ(utilTestFreeCopy(free, *resident), Tavo::eOk);
    ASSERT_EQ(opened->close(), Tavo::eOk);
    for (KtDbPolyline *copy : {&member, &free}) {
        ASSERT_EQ(copy->numVerts(), 3u);
        KtGePoint2d point;
        ASSERT_EQ(copy->getPointAt(2, point), Tavo::eOk);
        EXPECT_EQ(point, KtGePoint2d(2, 2));
        double bulge = 0.0;
        ASSERT_EQ(copy->getBulgeAt(0, bulge), Tavo::eOk);
        EXPECT_EQ(bulge, 0.25);
    }
}

TEST_F(UdDbUtilPolylineTest, ParamsAtTheMiddleVertexAppearOnce)
{
    KtDbPolyline polyline;
    ASSERT_EQ(polyline.addVertexAt(0, KtGePoint2d(0, 0)), Tavo::eOk);
    ASSERT_EQ(polyline.addVertexAt(1, KtGePoint2d(4, 0)), Tavo::eOk);
    ASSERT_EQ(polyline.addVertexAt(2, KtGePoint2d(4, 4)), Tavo::eOk);
    KtArray<double> params;
    ASSERT_EQ(UdDbUtil::getParamsAtPoint(&polyline, KtGePoint3d(4, 0, 0), params), Tavo::eOk);
    ASSERT_EQ(params.length(), 1);
    EXPECT_EQ(params[0], 1.0);
    // A second call adds nothing new; another point adds its own.
    ASSERT_EQ(UdDbUtil::getParamsAtPoint(&polyline, KtGePoint3d(4, 0, 0), params), Tavo::eOk);
    ASSERT_EQ(UdDbUtil::getParamsAtPoint(&polyline, KtGePoint3d(4, 1, 0), params), Tavo::eOk);
    ASSERT_EQ(params.length(), 2);
    EXPECT_DOUBLE_EQ(params[1], 1.25);
    // Off the polyline: refused, the array kept.
    EXPECT_EQ(UdDbUtil::getParamsAtPoint(&polyline, KtGePoint3d(1, 1, 0), params),
              Tavo::eInvalidInput);
    EXPECT_EQ(params.length(), 2);

    // Closed, the start point also ends the closing segment: 0 and 3.
    polyline.setClosed(true);
    KtArray<double> closed;
    ASSERT_EQ(UdDbUtil::getParamsAtPoint(&polyline, KtGePoint3d(0, 0, 0), closed), Tavo::eOk);
    ASSERT_EQ(closed.length(), 2);
    EXPECT_EQ(closed[0], 0.0);
    EXPECT_EQ(closed[1], 3.0);
}

TEST_F(UdDbUtilPolylineTest, ParamsOnArcSegmentsAreFractionsOfTheArc)
{
    // A half circle from (0, 0) to (2, 0) below the X axis (bulge 1, counter-clockwise).
    KtDbPolyline polyline;
    ASSERT_EQ(polyline.addVertexAt(0, KtGePoint2d(0, 0), 1.0), Tavo::eOk);
    ASSERT_EQ(polyline.addVertexAt(1, KtGePoint2d(2, 0)), Tavo::eOk);
    KtArray<double> params;
    ASSERT_EQ(UdDbUtil::getParamsAtPoint(&polyline, KtGePoint3d(1, -1, 0), params), Tavo::eOk);
    ASSERT_EQ(params.length(), 1);
    EXPECT_NEAR(params[0], 0.5, 1e-9);
}

TEST_F(UdDbUtilPolylineTest, ParamsOfOtherCurves)
{
    KtDbPolyline lone;
    ASSERT_EQ(lone.addVertexAt(0, KtGePoint2d(0, 0)), Tavo::eOk);
    KtArray<double> params;
    EXPECT_EQ(UdDbUtil::getParamsAtPoint(&lone, KtGePoint3d(0, 0, 0), params), Tavo::eInvalidInput);
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    EXPECT_EQ(UdDbUtil::getParamsAtPoint(&line, KtGePoint3d(0, 0, 0), params), Tavo::eInvalidInput);
    EXPECT_EQ(UdDbUtil::getParamsAtPoint(nullptr, KtGePoint3d(0, 0, 0), params),
              Tavo::eInvalidInput);
    EXPECT_EQ(params.length(), 0);

    KtDb3dPolyline polyline3d;
    ASSERT_EQ(polyline3d.appendVertex(new KtDb3dPolylineVertex(KtGePoint3d(0, 0, 0))), Tavo::eOk);
    ASSERT_EQ(polyline3d.appendVertex(new KtDb3dPolylineVertex(KtGePoint3d(2, 0, 0))), Tavo::eOk);
    ASSERT_EQ(UdDbUtil::getParamsAtPoint(&polyline3d, KtGePoint3d(1, 0, 0), params), Tavo::eOk);
    ASSERT_EQ(UdDbUtil::getParamsAtPoint(&polyline3d, KtGePoint3d(1, 0, 0), params), Tavo::eOk);
    ASSERT_EQ(params.length(), 1);
    EXPECT_DOUBLE_EQ(params[0], 0.5);
}
