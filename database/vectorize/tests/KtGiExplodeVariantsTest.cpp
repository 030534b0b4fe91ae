#include "KtCmColor.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbPoint.h"
#include "KtDbPolyline.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePoint2d.h"
#include "KtGiWorldDrawImplForExplode.h"
#include "KtGiWorldGeometry.h"
#include "PvGiExplodeTestSupport.h"

namespace {

class KtGiExplodeVariantsTest : public PvGiExplodeFixture
{
protected:
    KtDbObjectId addLayer(const wchar_t *name, unsigned short colorIndex)
    {
        KtDbLayerTable *table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbLayerTableRecord;
        (void)record->setName(name);
        KtCmColor color;
        (void)color.setColorIndex(colorIndex);
        record->setColor(color);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    }

    /// A fake dimension on layer DIM, colour ByLayer, drawing the block line and a definition
    /// point.
    void explodeDimension(KtDbEntity &blockLine)
    {
        const KtDbObjectId dimLayer = addLayer(L"DIM", 5);
        KtDbPoint point;
        point.setDatabaseDefaults(db);
        PvGiDrawingEntity dimension([&](KtGiWorldDraw *wd) {
            wd->geometry().draw(&blockLine);
            wd->geometry().draw(&point);
        });
        dimension.setDatabaseDefaults(db);
        ASSERT_EQ(dimension.setLayer(dimLayer), Tavo::eOk);
        ASSERT_EQ(dimension.setColorIndex(256), Tavo::eOk);
        KtGiWorldDrawImplForExplodeDimension vectoriser;
        ASSERT_EQ(explodeWith(vectoriser, nullptr, &dimension), Tavo::eOk);
        ASSERT_EQ(pieces.length(), 1);
        dimLayerId = dimLayer;
    }

    KtDbObjectId dimLayerId;
};

TEST_F(KtGiExplodeVariantsTest, DimensionLineOnLayerZeroByBlockEndsOnTheDimensionLayerByLayer)
{
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    line.setDatabaseDefaults(db);
    ASSERT_EQ(line.setLayer(db->layerZero()), Tavo::eOk);
    ASSERT_EQ(line.setColorIndex(0), Tavo::eOk);
    explodeDimension(line);
    KtDbLine *copy = piece<KtDbLine>(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->layerId(), dimLayerId);
    EXPECT_TRUE(copy->color().isByLayer());
}

TEST_F(KtGiExplodeVariantsTest, ByBlockColourOnAnotherLayerTakesTheOwnerLayersColour)
{
    const KtDbObjectId other = addLayer(L"OTHER", 2);
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    line.setDatabaseDefaults(db);
    ASSERT_EQ(line.setLayer(other), Tavo::eOk);
    ASSERT_EQ(line.setColorIndex(0), Tavo::eOk);
    ASSERT_EQ(line.setLineWeight(static_cast<KtDb::LineWeight>(-2)), Tavo::eOk);
    explodeDimension(line);
    KtDbLine *copy = piece<KtDbLine>(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->layerId(), other);
    EXPECT_EQ(copy->colorIndex(), 5);
}

TEST_F(KtGiExplodeVariantsTest, R12TurnsRaysIntoPointLinesAndDropsLightweightPolylines)
{
    KtDbPolyline polyline;
    (void)polyline.addVertexAt(0, KtGePoint2d(0, 0));
    (void)polyline.addVertexAt(1, KtGePoint2d(1, 0));
    KtGiWorldDrawImplForExplodeAsR12 vectoriser;
    ASSERT_EQ(explodeWith(vectoriser,
                          [&](KtGiWorldDraw *wd) {
                              wd->geometry().ray(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
                              wd->geometry().xline(KtGePoint3d(2, 0, 0), KtGePoint3d(3, 0, 0));
                              wd->geometry().pline(polyline);
                          }),
              Tavo::eOk);
    ASSERT_EQ(pieces.length(), 2);
    EXPECT_TRUE(piece<KtDbLine>(0)->endPoint().isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(piece<KtDbLine>(1)->startPoint().isEqualTo(KtGePoint3d(2, 0, 0)));
}

TEST_F(KtGiExplodeVariantsTest, LeaderSplineGetsTheFullKnotVector)
{
    const double knotValues[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    KtArray<KtGePoint3d> control;
    for (int i = 0; i < 4; ++i)
        control.append(KtGePoint3d(i, i % 2, 0));
    const KtGeNurbCurve3d curve(3, KtGeKnotVector(8, knotValues, 1e-9), control);
    KtGiWorldDrawImplForExplodeLeader vectoriser;
    KtDbSpline *spline = vectoriser.makeSpline(curve);
    ASSERT_NE(spline, nullptr);
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    KtArray<KtGePoint3d> points;
    KtArray<double> knots;
    KtArray<double> weights;
    double pointTol = 0.0;
    double knotTol = 0.0;
    ASSERT_EQ(spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights,
                                   pointTol, knotTol),
              Tavo::eOk);
    EXPECT_EQ(knots.length(), 8);
    EXPECT_EQ(points.length(), 4);
    delete spline;
}

TEST_F(KtGiExplodeVariantsTest, HatchShellFacetsBecomeSolids)
{
    const KtGePoint3d vertices[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 0}};
    const int faceList[] = {4, 0, 1, 2, 3, 3, 1, 4, 2};
    KtGiWorldDrawImplForExplodeHatch vectoriser;
    ASSERT_EQ(explodeWith(vectoriser,
                          [&](KtGiWorldDraw *wd) {
                              wd->geometry().shell(5, vertices, 9, faceList);
                              const KtGePoint3d tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
                              wd->geometry().polygon(3, tri);
                          }),
              Tavo::eOk);
    ASSERT_EQ(pieces.length(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(piece<KtDbSolid>(i), nullptr);
    const KtGeVector3d up = KtGeVector3d::kZAxis;
    const KtGePoint3d tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    KtDbSolid *solid = vectoriser.makePolygon(3, tri, &up);
    KtGePoint3d c2;
    KtGePoint3d c3;
    (void)solid->getPointAt(2, c2);
    (void)solid->getPointAt(3, c3);
    EXPECT_TRUE(c2.isEqualTo(c3));
    EXPECT_TRUE(solid->normal().isEqualTo(up));
    delete solid;
}

} // namespace
