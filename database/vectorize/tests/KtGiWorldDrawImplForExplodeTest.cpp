/*
 * Checks the world draw that turns geometry calls into database entities. Most tests hand a lambda
 * to the fixture's explode(), which runs it against the vectoriser and adds what was made to
 * pieces; piece<T>(i) then gives an entry as the expected class. The cases cover which entity each
 * primitive becomes, how transforms and traits carry over, and what is answered when nothing is
 * made. Since pieces keeps growing within a test, a second explode() has to be checked at the next
 * index.
 */
#include "KtGiWorldDrawImplForExplode.h"

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbArc.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbFaceRecord.h"
#include "KtDbHatch.h"
#include "KtDbLine.h"
#include "KtDbMInsertBlock.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolyline.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtGeKnotVector.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePoint2d.h"
#include "KtGiFaceData.h"
#include "KtGiWorldGeometry.h"
#include "PvGiExplodeTestSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using KtGiExplodeTest = PvGiExplodeFixture;

// The last point repeats the first, which is what marks the run as closed. The repeat is not kept
// as a vertex, so three remain, and the shared z of 2 becomes the elevation.
const KtGePoint3d kClosedSquare[4] = {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 0, 2}};

TEST_F(KtGiExplodeTest, ClosedPolylineBecomesLightweightWithMarkerOneElse2d)
{
    ASSERT_EQ(explode([](KtGiWorldDraw *wd) {
                  wd->geometry().polyline(4, kClosedSquare, nullptr, 1);
              }),
              Tavo::eOk);
    ASSERT_EQ(pieces.length(), 1);
    KtDbPolyline *light = piece<KtDbPolyline>(0);
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->isClosed());
    EXPECT_EQ(light->numVerts(), 3u);
    EXPECT_DOUBLE_EQ(light->elevation(), 2.0);
    EXPECT_TRUE(light->normal().isEqualTo(KtGeVector3d::kZAxis));

    // The same points with marker -1 give the older 2D polyline, so the marker alone decides the
    // class.
    ASSERT_EQ(explode([](KtGiWorldDraw *wd) {
                  wd->geometry().polyline(4, kClosedSquare, nullptr, -1);
              }),
              Tavo::eOk);
    ASSERT_EQ(pieces.length(), 2);
    KtDb2dPolyline *heavy = piece<KtDb2dPolyline>(1);
    ASSERT_NE(heavy, nullptr);
    EXPECT_TRUE(heavy->isClosed());
    EXPECT_DOUBLE_EQ(heavy->elevation(), 2.0);
}

TEST_F(KtGiExplodeTest, TwoPointsAndCollinearPointsBecomeLinesAnd3dPolylines)
{
    const KtGePoint3d two[2] = {{0, 0, 0}, {3, 4, 0}};
    const KtGePoint3d collinear[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    ASSERT_EQ(explode([&](KtGiWorldDraw *wd) {
                  // For two points the marker decides again: -1 gives a line and 1 a 3D polyline.
                  // The three collinear points span no plane, so they become a 3D polyline even
                  // with -1.
                  wd->geometry().polyline(2, two, nullptr, -1);
                  wd->geometry().polyline(2, two, nullptr, 1);
                  wd->geometry().polyline(3, collinear, nullptr, -1);
                  // A single point is refused and adds no piece, which the count of 3 below
                  // confirms.
                  EXPECT_FALSE(wd->geometry().polyline(1, two, nullptr, -1));
              }),
              Tavo::eOk);
    ASSERT_EQ(pieces.length(), 3);
    ASSERT_NE(piece<KtDbLine>(0), nullptr);
    EXPECT_TRUE(piece<KtDbLine>(0)->endPoint().isEqualTo(two[1]));
    // The vertices of a polyline outside a database are the chain's own entities.
    auto positions = [](const KtDb3dPolyline *polyline) {
        std::vector<KtGePoint3d> points;
        // The iterator belongs to the caller, so it is held in a unique_ptr.
        std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            if (const auto *vertex = KtDb3dPolylineVertex::cast(it->entity()))
                points.push_back(vertex->position());
        }
        return points;
    };
    KtDb3dPolyline *pair = piece<KtDb3dPolyline>(1);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(positions(pair).size(), 2u);
    KtDb3dPolyline *run = piece<KtDb3dPolyline>(2);
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->isClosed());
    const std::vector<KtGePoint3d> runPoints = positions(run);
    ASSERT_EQ(runPoints.size(), 3u);
    EXPECT_TRUE(runPoints[2].isEqualTo(collinear[2]));
}

TEST_F(KtGiExplodeTest, QuadBecomesSolidInPolygonOrderWithFaceNormal)
{
    const KtGePoint3d quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const KtGePoint3d pentagon[5] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}};
    ASSERT_EQ(explode([&](KtGiWorldDraw *wd) {
                  wd->geometry().polygon(4, quad);
                  wd->geometry().polygon(5, pentagon);
              }),
              Tavo::eOk);
    // Two polygons were drawn but one piece came out: the quadrilateral becomes a solid and the
    // pentagon makes nothing.
    ASSERT_EQ(pieces.length(), 1);
    KtDbSolid *solid = piece<KtDbSolid>(0);
    ASSERT_NE(solid, nullptr);
    KtGePoint3d corner;
    // A solid stores its last two corners crosswise, so they are swapped on the way in: corner 2
    // is quad[3] at (0, 1, 0) and corner 3 is quad[2] at (1, 1, 0). Without the swap the outline
    // would cross itself.
    ASSERT_EQ(solid->getPointAt(2, corner), Tavo::eOk);
    EXPECT_TRUE(corner.isEqualTo(KtGePoint3d(0, 1, 0)));
    ASSERT_EQ(solid->getPointAt(3, corner), Tavo::eOk);
    EXPECT_TRUE(corner.isEqualTo(KtGePoint3d(1, 1, 0)));
    EXPECT_TRUE(solid->normal().isEqualTo(KtGeVector3d(0, 0, -1)));
}

TEST_F(KtGiExplodeTest, SectorArcGivesTheArcThenASolidHatch)
{
    ASSERT_EQ(explode([](KtGiWorldDraw *wd) {
                  wd->geometry().circularArc(KtGePoint3d(0, 0, 0), 2.0, KtGeVector3d::kZAxis,
                                             KtGeVector3d::kXAxis, M_PI / 2, kKtGiArcSector);
              }),
              Tavo::eOk);
    // The sector type adds a filled area to the plain arc. The arc comes first, so code that picks
    // pieces by index depends on this order.
    ASSERT_EQ(pieces.length(), 2);
    KtDbArc *arc = piece<KtDbArc>(0);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->startAngle(), 0.0, 1e-12);
    EXPECT_NEAR(arc->endAngle(), M_PI / 2, 1e-12);
    KtDbHatch *hatch = piece<KtDbHatch>(1);
    ASSERT_NE(hatch, nullptr);
    EXPECT_TRUE(hatch->isSolidFill());
    EXPECT_STREQ(hatch->patternName(), L"SOLID");
    ASSERT_EQ(hatch->numLoops(), 1);
    int loopType = 0;
    KtArray<void *> edges;
    KtArray<int> types;
    ASSERT_EQ(hatch->getLoopAt(0, loopType, edges, types), Tavo::eOk);
    // The arc, then the lines to and from the centre.
    EXPECT_EQ(types.length(), 3);
}

TEST_F(KtGiExplodeTest, NegativeSweepSwapsTheAngles)
{
    // The sweep starts at +y, angle pi/2, and turns back by pi/4. An arc entity runs
    // counterclockwise from start to end, so the angles are stored as pi/4 and pi/2.
    ASSERT_EQ(explode([](KtGiWorldDraw *wd) {
                  wd->geometry().circularArc(KtGePoint3d(0, 0, 0), 1.0, KtGeVector3d::kZAxis,
                                             KtGeVector3d(0, 1, 0), -M_PI / 4);
              }),
              Tavo::eOk);
    KtDbArc *arc = piece<KtDbArc>(0);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->endAngle(), M_PI / 2, 1e-12);
    EXPECT_NEAR(arc->startAngle(), M_PI / 4, 1e-12);
}

// Circles, three-point arcs, meshes and point lists all make entities, under the model transform.
TEST_F(KtGiExplodeTest, CirclesArcsAndPointsMakeEntitiesUnderTheModelTransform)
{
    const KtGePoint3d points[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    ASSERT_EQ(explode([&](KtGiWorldDraw *wd) {
                  // Stays in force until popModelTransform(), so the origin of each primitive in
                  // between should end up at x 10.
                  wd->geometry().pushModelTransform(
                          KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0)));
                  wd->geometry().circle(KtGePoint3d(0, 0, 0), 1.0, KtGeVector3d::kZAxis);
                  // The three points lie on the unit circle around the origin, so this must match
                  // the circle given by centre and radius.
                  wd->geometry().circle(KtGePoint3d(1, 0, 0), KtGePoint3d(0, 1, 0),
                                        KtGePoint3d(-1, 0, 0));
                  wd->geometry().circularArc(KtGePoint3d(0, 0, 0), 1.0, KtGeVector3d::kZAxis,
                                             KtGeVector3d::kXAxis, M_PI);
                  wd->geometry().circularArc(KtGePoint3d(1, 0, 0), KtGePoint3d(0, 1, 0),
                                             KtGePoint3d(-1, 0, 0));
                  wd->geometry().polypoint(3, points);
                  wd->geometry().popModelTransform();
              }),
              Tavo::eOk);
    // Two circles, two arcs and one piece for each of the three listed points, in the order of the
    // calls.
    ASSERT_EQ(pieces.length(), 7);
    for (int i : {0, 1}) {
        KtDbCircle *circle = piece<KtDbCircle>(i);
        ASSERT_NE(circle, nullptr);
        EXPECT_TRUE(circle->center().isEqualTo(KtGePoint3d(10, 0, 0)));
        EXPECT_NEAR(circle->radius(), 1.0, 1e-12);
    }
    for (int i : {2, 3}) {
        KtDbArc *arc = piece<KtDbArc>(i);
        ASSERT_NE(arc, nullptr);
        EXPECT_TRUE(arc->center().isEqualTo(KtGePoint3d(10, 0, 0)));
    }
    for (int i = 0; i < 3; ++i) {
        // Each listed point becomes a line entity, and its start is the transformed point.
        KtDbLine *point = piece<KtDbLine>(4 + i);
        ASSERT_NE(point, nullptr);
        EXPECT_TRUE(point->startPoint().isEqualTo(KtGePoint3d(10 + i, 0, 0)));
    }
}

// A multiple insert pushes each cell's offset inside its block transform: the pieces land where
// the cells are drawn, the block's base point taken off as for a plain reference.
TEST_F(KtGiExplodeTest, MultipleInsertCellsLandWhereTheyAreDrawn)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbBlockTableRecord;
    ASSERT_EQ(record->setName(L"CELL"), Tavo::eOk);
    // The base point equals the circle's centre, so taking it off puts the first cell's circle
    // exactly on the insertion point.
    ASSERT_EQ(record->setOrigin(KtGePoint3d(1, 1, 0)), Tavo::eOk);
    KtDbObjectId recordId;
    ASSERT_EQ(table->add(recordId, record), Tavo::eOk);
    auto *circle = new KtDbCircle(KtGePoint3d(1, 1, 0), KtGeVector3d::kZAxis, 0.5);
    circle->setDatabaseDefaults(db);
    ASSERT_EQ(record->appendKtDbEntity(circle), Tavo::eOk);
    // Closed from the inside out, circle, record, then table, before the insert reads the block.
    ASSERT_EQ(circle->close(), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);

    // Two columns 10 apart and two rows 5 apart, which gives the four expected centres.
    KtDbMInsertBlock insert(KtGePoint3d::kOrigin, recordId, 2, 2, 10.0, 5.0);
    insert.setDatabaseDefaults(db);
    KtGiWorldDrawImplForExplode vectoriser;
    ASSERT_EQ(vectoriser.explode(&insert, pieces), Tavo::eOk);
    std::vector<std::pair<double, double>> centres;
    for (int i = 0; i < pieces.length(); ++i) {
        const KtDbCircle *cell = piece<KtDbCircle>(i);
        ASSERT_NE(cell, nullptr);
        // Stored as y then x and rounded to six decimals, so that the sorted list can be compared
        // exactly and the order in which the cells come out does not matter.
        centres.emplace_back(std::round(cell->center().y * 1e6) / 1e6,
                             std::round(cell->center().x * 1e6) / 1e6);
    }
    std::sort(centres.begin(), centres.end());
    const std::vector<std::pair<double, double>> expected = {{0, 0}, {0, 10}, {5, 0}, {5, 10}};
    EXPECT_EQ(centres, expected);
}

TEST_F(KtGiExplodeTest, MeshBecomesPolygonMeshOrWithFaceColoursAPolyfaceMesh)
{
    // Three rows of four points, with x running fastest, matching the row and column counts passed
    // to mesh().
    KtGePoint3d grid[12];
    for (int i = 0; i < 12; ++i)
        grid[i].set(i % 4, i / 4, 0);
    ASSERT_EQ(explode([&](KtGiWorldDraw *wd) { wd->geometry().mesh(3, 4, grid); }), Tavo::eOk);
    KtDbPolygonMesh *plain = piece<KtDbPolygonMesh>(0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->mSize(), 3);
    EXPECT_EQ(plain->nSize(), 4);
    EXPECT_EQ(plain->numVertices(), 12);

    // One colour for each face: a grid of 3 by 4 points has 2 times 3, so 6, faces.
    const short colors[6] = {1, 2, 3, 4, 5, 6};
    KtGiFaceData faces;
    faces.setColors(colors);
    ASSERT_EQ(explode([&](KtGiWorldDraw *wd) { wd->geometry().mesh(3, 4, grid, nullptr, &faces); }),
              Tavo::eOk);
    KtDbPolyFaceMesh *coloured = piece<KtDbPolyFaceMesh>(1);
    ASSERT_NE(coloured, nullptr);
    EXPECT_EQ(coloured->numVertices(), 12);
    ASSERT_EQ(coloured->numFaces(), 6);
    const KtDbFaceRecord *first = coloured->faceRecordAt(0);
    // Vertex numbers count from 1. The first face joins points 0, 1, 5 and 4 of the grid, going
    // round its edge, hence 1, 2, 6, 5.
    const short expected[4] = {1, 2, 6, 5};
    for (unsigned short k = 0; k < 4; ++k) {
        short number = 0;
        ASSERT_EQ(first->getVertexAt(k, number), Tavo::eOk);
        EXPECT_EQ(number, expected[k]);
    }
    EXPECT_EQ(coloured->faceRecordAt(5)->colorIndex(), 6);
}

TEST_F(KtGiExplodeTest, ShellBecomesPolyfaceMeshWithItsFaces)
{
    const KtGePoint3d vertices[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 0}};
    // A quadrilateral, a triangle, and a pentagon the facets split into three triangles.
    const int faceList[] = {4, 0, 1, 2, 3, 3, 1, 4, 2, 5, 0, 1, 4, 2, 3};
    ASSERT_EQ(explode([&](KtGiWorldDraw *wd) { wd->geometry().shell(5, vertices, 15, faceList); }),
              Tavo::eOk);
    KtDbPolyFaceMesh *mesh = piece<KtDbPolyFaceMesh>(0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->numVertices(), 5);
    // One face for the quadrilateral, one for the triangle and three for the pentagon, with the 5
    // vertices shared and not repeated.
    ASSERT_EQ(mesh->numFaces(), 5);
    short number = 0;
    ASSERT_EQ(mesh->faceRecordAt(1)->getVertexAt(1, number), Tavo::eOk);
    // The triangle's second index is 4, stored as 5 because face records count from 1.
    EXPECT_EQ(number, 5);
}

TEST_F(KtGiExplodeTest, NothingMadeAnswersCannotExplode)
{
    // Text makes no entity here, and an explode without pieces is reported as an error, not as an
    // empty success.
    EXPECT_EQ(explode([](KtGiWorldDraw *wd) {
                  wd->geometry().text(KtGePoint3d(), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                                      1.0, 1.0, 0.0, L"plain");
              }),
              Tavo::eCannotExplodeEntity);
    EXPECT_EQ(pieces.length(), 0);
}

TEST_F(KtGiExplodeTest, ExplodedPiecesCarryTheDrawableTraits)
{
    PvGiDrawingEntity entity([](KtGiWorldDraw *wd) {
        const KtGePoint3d two[2] = {{0, 0, 0}, {1, 0, 0}};
        wd->geometry().polyline(2, two);
    });
    // Gives the entity its database defaults first; the colour and line weight set afterwards are
    // what the line must carry, along with the entity's layer.
    entity.setDatabaseDefaults(db);
    ASSERT_EQ(entity.setColorIndex(3), Tavo::eOk);
    ASSERT_EQ(entity.setLineWeight(static_cast<KtDb::LineWeight>(35)), Tavo::eOk);
    KtGiWorldDrawImplForExplode vectoriser;
    ASSERT_EQ(explodeWith(vectoriser, nullptr, &entity), Tavo::eOk);
    KtDbLine *line = piece<KtDbLine>(0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->colorIndex(), 3);
    EXPECT_EQ(line->lineWeight(), static_cast<KtDb::LineWeight>(35));
    EXPECT_EQ(line->layerId(), entity.layerId());
}

TEST_F(KtGiExplodeTest, NurbsOutGivesFitLessCurvesTheirDefinition)
{
    // Degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots; the fourfold end values make the
    // curve start and end on its outer control points.
    const double knotValues[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    KtArray<KtGePoint3d> control;
    for (int i = 0; i < 4; ++i)
        control.append(KtGePoint3d(i, i % 2, 0));
    const KtGeNurbCurve3d curve(3, KtGeKnotVector(8, knotValues, 1e-9), control);
    KtGiWorldDrawImplForExplode vectoriser;
    // Called directly, without a drawable, so the result has to be fetched with getEntityArray().
    vectoriser.nurbsOut(curve);
    vectoriser.getEntityArray(pieces);
    KtDbSpline *spline = piece<KtDbSpline>(0);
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
    // The curve was built without fit points, so the spline must hold the degree, control points
    // and knots themselves.
    ASSERT_EQ(spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights,
                                   pointTol, knotTol),
              Tavo::eOk);
    EXPECT_EQ(degree, 3);
    EXPECT_EQ(points.length(), 4);
    EXPECT_EQ(knots.length(), 8);
}

TEST_F(KtGiExplodeTest, TheEntityBaseExplodesThroughTheInstalledVectoriser)
{
    // The hook table is shared by the process. It is saved here and put back at the end, because
    // the shutdown clears the explode entry instead of restoring it.
    const PvDbEntityDrawHooks former = PvDbEntityDrawHooks::current();
    ktgiExplodeStartUp();
    EXPECT_EQ(PvDbEntityDrawHooks::current().explode, &ktgiExplodeEntity);
    PvGiDrawingEntity entity([](KtGiWorldDraw *wd) {
        wd->geometry().circle(KtGePoint3d(1, 2, 3), 4.0, KtGeVector3d::kZAxis);
    });
    // Goes through the entity's own explode(), so a circle in pieces shows that the installed hook
    // was reached.
    ASSERT_EQ(entity.explode(pieces), Tavo::eOk);
    ASSERT_EQ(pieces.length(), 1);
    EXPECT_NE(piece<KtDbCircle>(0), nullptr);
    ktgiExplodeShutDown();
    EXPECT_EQ(PvDbEntityDrawHooks::current().explode, nullptr);
    (void)PvDbEntityDrawHooks::install(&former);
}

} // namespace
