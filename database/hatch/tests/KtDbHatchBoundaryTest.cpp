// Hatch loops built from boundary entities given by their ids.

#include "KtDbAlignedDimension.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbFace.h"
#include "KtDbFcf.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPolyline.h"
#include "KtDbText.h"
#include "KtGeCircArc2d.h"
#include "KtGeCurve3d.h"
#include "KtGeEntityId.h"
#include "KtGeLineSeg2d.h"
#include "KtGePlane.h"
#include "PvDbSaveLoadTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Geometry type ids the loop edges report.
constexpr int kGeArc = 10;
constexpr int kGeLine = 22;

class KtDbHatchBoundaryTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbHatchBoundaryTest() : PvDbSaveLoadDrawingTest(true) {}

    KtDbObjectId add(KtDbEntity *entity)
    {
        KtDbBlockTableRecord *model = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(model->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)model->close();
        return id;
    }

    KtDbObjectId addLine(double x0, double y0, double x1, double y1)
    {
        return add(new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0)));
    }

    /// The four sides of the square (0,0)-(4,4), in a scrambled order and directions.
    KtArray<KtDbObjectId> squareIds()
    {
        KtArray<KtDbObjectId> ids;
        ids.append(addLine(0, 0, 4, 0));
        ids.append(addLine(0, 4, 4, 4));
        ids.append(addLine(4, 4, 4, 0));
        ids.append(addLine(0, 0, 0, 4));
        return ids;
    }

    /// Edge types of loop index of hatch.
    static std::vector<int> edgeTypes(const KtDbHatch &hatch, int index)
    {
        int loopType = 0;
        KtArray<void *> edges;
        KtArray<int> types;
        EXPECT_EQ(hatch.getLoopAt(index, loopType, edges, types), Tavo::eOk);
        return std::vector<int>(types.begin(), types.end());
    }
};

TEST_F(KtDbHatchBoundaryTest, FourLinesMakeOneLoopAndADisconnectedFifthIsRefused)
{
    KtDbHatch hatch;
    (void)hatch.setAssociative(false);
    KtArray<KtDbObjectId> ids = squareIds();
    ASSERT_EQ(hatch.appendLoop(KtDbHatch::kOutermost | KtDbHatch::kPolyline, ids), Tavo::eOk);
    ASSERT_EQ(hatch.numLoops(), 1);
    EXPECT_EQ(edgeTypes(hatch, 0), std::vector<int>(4, kGeLine));
    EXPECT_EQ(hatch.loopTypeAt(0), KtDbHatch::kOutermost); // the polyline bit is dropped
    double area = 0.0;
    EXPECT_EQ(hatch.getArea(area), Tavo::eOk);
    EXPECT_NEAR(area, 16.0, 1e-9);

    ids.append(addLine(10, 10, 12, 10));
    EXPECT_EQ(hatch.appendLoop(KtDbHatch::kOutermost, ids), Tavo::eInvalidInput);
    EXPECT_EQ(hatch.numLoops(), 1);
}

TEST_F(KtDbHatchBoundaryTest, LoopsFromEntitiesAcceptedOrRefused)
{
    // A closed polyline with one bulged side, alone: its sides in vertex order, unchained.
    auto *closed = new KtDbPolyline;
    closed->addVertexAt(0, KtGePoint2d(0, 0), 0.0, -1.0, -1.0);
    closed->addVertexAt(1, KtGePoint2d(2, 0), 1.0, -1.0, -1.0);
    closed->addVertexAt(2, KtGePoint2d(2, 2), 0.0, -1.0, -1.0);
    closed->addVertexAt(3, KtGePoint2d(0, 2), 0.0, -1.0, -1.0);
    closed->setClosed(true);
    const KtDbObjectId closedId = add(closed);
    // An open polyline whose sides touch in sequence.
    auto *open = new KtDbPolyline;
    open->addVertexAt(0, KtGePoint2d(0, 0), 0.0, -1.0, -1.0);
    open->addVertexAt(1, KtGePoint2d(3, 0), 0.0, -1.0, -1.0);
    open->addVertexAt(2, KtGePoint2d(3, 3), 0.0, -1.0, -1.0);
    const KtDbObjectId openId = add(open);
    const KtDbObjectId circleId =
            add(new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0));
    const KtDbObjectId lineA = addLine(0, 0, 5, 0);
    const KtDbObjectId lineB = addLine(0, 0, 5, 0);
    // A block reference bounds nothing, whatever its block holds.
    const KtDbObjectId referenceId =
            add(new KtDbBlockReference(KtGePoint3d(0, 0, 0), db->currentSpaceId()));

    struct Case
    {
        const char *name;
        std::vector<KtDbObjectId> ids;
        Tavo::ErrorStatus status;
        std::vector<int> types;
    } cases[] = {
            {"closed polyline", {closedId}, Tavo::eOk, {kGeLine, kGeArc, kGeLine, kGeLine}},
            {"open polyline", {openId}, Tavo::eOk, {kGeLine, kGeLine}},
            {"circle alone", {circleId}, Tavo::eOk, {kGeArc}},
            {"circle and line", {circleId, lineA}, Tavo::eInvalidInput, {}},
            {"coincident lines", {lineA, lineB}, Tavo::eInvalidInput, {}},
            {"block reference", {referenceId}, Tavo::eInvalidInput, {}},
            {"no ids", {}, Tavo::eInvalidInput, {}},
            {"null id", {KtDbObjectId::kNull}, Tavo::eInvalidInput, {}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbHatch hatch;
        (void)hatch.setAssociative(false);
        KtArray<KtDbObjectId> ids;
        for (const KtDbObjectId &id : c.ids)
            ids.append(id);
        ASSERT_EQ(hatch.appendLoop(KtDbHatch::kDefault, ids), c.status);
        ASSERT_EQ(hatch.numLoops(), c.status == Tavo::eOk ? 1 : 0);
        if (c.status == Tavo::eOk)
            EXPECT_EQ(edgeTypes(hatch, 0), c.types);
    }

    // The arc of the closed polyline bulges outwards, below the side from (2,0) to (2,2)...
    KtDbHatch hatch;
    (void)hatch.setAssociative(false);
    KtArray<KtDbObjectId> ids;
    ids.append(closedId);
    ASSERT_EQ(hatch.appendLoop(KtDbHatch::kDefault, ids), Tavo::eOk);
    int loopType = 0;
    KtArray<void *> edges;
    KtArray<int> types;
    ASSERT_EQ(hatch.getLoopAt(0, loopType, edges, types), Tavo::eOk);
    const auto *arc = static_cast<const KtGeCircArc2d *>(edges[1]);
    EXPECT_TRUE(arc->center().isEqualTo(KtGePoint2d(2, 1)));
    EXPECT_NEAR(arc->radius(), 1.0, 1e-9);
    const auto *last = static_cast<const KtGeLineSeg2d *>(edges[3]);
    EXPECT_TRUE(last->endPoint().isEqualTo(KtGePoint2d(0, 0))); // the closing side comes last
}

TEST_F(KtDbHatchBoundaryTest, InsertLoopAtBuildsFirstAndThenChecksTheIndex)
{
    KtDbHatch hatch;
    (void)hatch.setAssociative(false);
    const KtArray<KtDbObjectId> ids = squareIds();
    EXPECT_EQ(hatch.insertLoopAt(1, KtDbHatch::kDefault, ids), Tavo::eInvalidIndex);
    ASSERT_EQ(hatch.insertLoopAt(0, KtDbHatch::kDefault, ids), Tavo::eOk);
    KtArray<KtDbObjectId> none;
    EXPECT_EQ(hatch.insertLoopAt(5, KtDbHatch::kDefault, none), Tavo::eInvalidInput);
    EXPECT_EQ(hatch.numLoops(), 1);
}

// A boundary entity whose conversion raises a status leaves nothing open for write: the status
// is answered and every entity can be opened again.
TEST_F(KtDbHatchBoundaryTest, AFailingConversionClosesTheEntitiesAndAnswersTheStatus)
{
    KtArray<KtDbObjectId> ids = squareIds();
    const KtDbObjectId emptyId = add(new KtDbPolyline);
    ids.insertAt(2, emptyId);
    auto *hatch = new KtDbHatch;
    const KtDbObjectId hatchId = add(hatch);
    KtDbHatch *openHatch = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(hatchId, openHatch, KtDb::kForWrite), Tavo::eOk);
    ASSERT_TRUE(openHatch->associative());
    EXPECT_EQ(openHatch->appendLoop(KtDbHatch::kDefault, ids), Tavo::eDegenerateGeometry);
    EXPECT_EQ(openHatch->numLoops(), 0);
    (void)openHatch->close();
    for (const KtDbObjectId &id : ids) {
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, entity, KtDb::kForWrite), Tavo::eOk);
        (void)entity->close();
    }
}

TEST_F(KtDbHatchBoundaryTest, AnAssociativeLoopRecordsItsSources)
{
    const KtArray<KtDbObjectId> ids = squareIds();
    auto *hatch = new KtDbHatch;
    const KtDbObjectId hatchId = add(hatch);
    KtDbHatch *openHatch = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(hatchId, openHatch, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(openHatch->appendLoop(KtDbHatch::kDefault, ids), Tavo::eOk);
    KtArray<KtDbObjectId> sources;
    ASSERT_EQ(openHatch->getAssocObjIdsAt(0, sources), Tavo::eOk);
    (void)openHatch->close();
    ASSERT_EQ(sources.length(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sources[i], ids[i]);
        KtDbLine *line = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(ids[i], line, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(line->hasPersistentReactor(hatchId));
        (void)line->close();
    }

    // A second loop from the same sources does not add the reactor again; clearing the
    // associative flag removes it.
    ASSERT_EQ(ktdbOpenObjectAs(hatchId, openHatch, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(openHatch->appendLoop(KtDbHatch::kDefault, ids), Tavo::eOk);
    ASSERT_EQ(openHatch->setAssociative(false), Tavo::eOk);
    (void)openHatch->close();
    KtDbLine *line = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(ids[0], line, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(line->hasPersistentReactor(hatchId));
    (void)line->close();
}

// A rotated text gives its box turned with it, a third of the height wider on every side.
TEST_F(KtDbHatchBoundaryTest, ATextGivesItsWidenedBox)
{
    auto *text = new KtDbText(KtGePoint3d(10, 5, 0), L"AB", KtDbObjectId::kNull, 3.0, M_PI / 6.0);
    const KtDbObjectId textId = add(text);
    KtDbText *open = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(textId, open, KtDb::kForRead), Tavo::eOk);
    const KtGePlane plane(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis);
    KtArray<KtGeCurve2d *> curves = ktdbCreateEdgesFromEntity(open, plane);
    (void)open->close();
    ASSERT_EQ(curves.length(), 4);
    const KtGeVector2d along(std::cos(M_PI / 6.0), std::sin(M_PI / 6.0));
    const KtGeVector2d up(-along.y, along.x);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(curves[i]->type(), KtGe::kLineSeg2d);
        const auto *side = static_cast<const KtGeLineSeg2d *>(curves[i]);
        const KtGeVector2d d = side->endPoint() - side->startPoint();
        // Sides alternate between the text's up direction and its reading direction.
        EXPECT_NEAR(std::fabs(d.normal().dotProduct(i % 2 == 0 ? up : along)), 1.0, 1e-9);
    }
    const auto *left = static_cast<const KtGeLineSeg2d *>(curves[0]);
    // The lower-left corner lies a third of the height (1) before and below the position.
    const KtGeVector2d fromPosition = left->startPoint() - KtGePoint2d(10, 5);
    EXPECT_NEAR(fromPosition.dotProduct(along), -1.0, 1e-6);
    EXPECT_NEAR(fromPosition.dotProduct(up), -1.0, 1e-6);
    EXPECT_GE(left->length(), 2.0 - 1e-9);
    for (KtGeCurve2d *curve : curves)
        delete curve;

    // As a boundary the box makes a loop marked as a text box.
    KtDbHatch hatch;
    (void)hatch.setAssociative(false);
    KtArray<KtDbObjectId> ids;
    ids.append(textId);
    ASSERT_EQ(hatch.appendLoop(KtDbHatch::kOutermost, ids), Tavo::eOk);
    EXPECT_EQ(hatch.loopTypeAt(0), KtDbHatch::kOutermost | KtDbHatch::kTextbox);
}

// Curves come out in the coordinates of the hatch plane, whatever its elevation.
TEST_F(KtDbHatchBoundaryTest, EntitiesConvertIntoCurvesOfThePlane)
{
    const KtGePlane raised(KtGePoint3d(0, 0, 5), KtGeVector3d::kZAxis);
    const KtDbCircle circle(KtGePoint3d(3, 4, 5), KtGeVector3d::kZAxis, 2.0);
    KtArray<KtGeCurve2d *> curves = ktdbCreateEdgesFromEntity(&circle, raised);
    ASSERT_EQ(curves.length(), 1);
    ASSERT_EQ(curves[0]->type(), KtGe::kCircArc2d);
    const auto *arc = static_cast<const KtGeCircArc2d *>(curves[0]);
    EXPECT_TRUE(arc->center().isEqualTo(KtGePoint2d(3, 4)));
    EXPECT_NEAR(arc->radius(), 2.0, 1e-9);
    EXPECT_FALSE(arc->isClockWise());
    EXPECT_TRUE(arc->isClosed());
    delete curves[0];

    const KtDbFace face(KtGePoint3d(0, 0, 5), KtGePoint3d(2, 0, 5), KtGePoint3d(2, 2, 5),
                        KtGePoint3d(0, 2, 5));
    curves = ktdbCreateEdgesFromEntity(&face, raised);
    ASSERT_EQ(curves.length(), 4);
    const auto *closing = static_cast<const KtGeLineSeg2d *>(curves[3]);
    EXPECT_TRUE(closing->startPoint().isEqualTo(KtGePoint2d(0, 2)));
    EXPECT_TRUE(closing->endPoint().isEqualTo(KtGePoint2d(0, 0)));
    for (KtGeCurve2d *curve : curves)
        delete curve;

    // A clockwise polyline arc keeps its direction in the plane.
    KtDbPolyline polyline;
    polyline.addVertexAt(0, KtGePoint2d(0, 0), -1.0, -1.0, -1.0);
    polyline.addVertexAt(1, KtGePoint2d(2, 0), 0.0, -1.0, -1.0);
    polyline.setElevation(5.0);
    curves = ktdbCreateEdgesFromEntity(&polyline, raised);
    ASSERT_EQ(curves.length(), 1);
    ASSERT_EQ(curves[0]->type(), KtGe::kCircArc2d);
    const auto *bulged = static_cast<const KtGeCircArc2d *>(curves[0]);
    EXPECT_TRUE(bulged->isClockWise());
    KtGePoint2d start;
    KtGePoint2d end;
    ASSERT_TRUE(bulged->hasStartPoint(start) && bulged->hasEndPoint(end));
    EXPECT_TRUE(start.isEqualTo(KtGePoint2d(0, 0)));
    EXPECT_TRUE(end.isEqualTo(KtGePoint2d(2, 0)));
    EXPECT_TRUE(bulged->evalPoint((bulged->startAng() + bulged->endAng()) / 2.0)
                        .isEqualTo(KtGePoint2d(1, 1)));
    delete curves[0];
}

/// A frame whose outline is a given triangle.
class OutlinedFcf : public KtDbFcf
{
public:
    void getBoundingPline(KtArray<KtGePoint3d> &points) const override
    {
        points.setLogicalLength(0);
        points.append(KtGePoint3d(0, 0, 0));
        points.append(KtGePoint3d(6, 0, 0));
        points.append(KtGePoint3d(6, 2, 0));
    }
};

/// A dimension that explodes into one line.
class LineDimension : public KtDbAlignedDimension
{
public:
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &pieces) const override
    {
        pieces.append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
        return Tavo::eOk;
    }
};

TEST_F(KtDbHatchBoundaryTest, FramesAndDimensionsGiveTheirOutlines)
{
    KtArray<KtGeCurve3d *> curves;
    const OutlinedFcf frame;
    ASSERT_TRUE(appendEntToOrCurves(curves, &frame));
    ASSERT_EQ(curves.length(), 3); // two sides and the closing one
    EXPECT_TRUE(curves[2]->isKindOf(KtGe::kLineSeg3d));
    for (KtGeCurve3d *curve : curves)
        delete curve;
    curves.setLogicalLength(0);
    // An empty frame still outlines its empty box, one text height wide.
    const KtDbFcf bare;
    EXPECT_TRUE(appendEntToOrCurves(curves, &bare));
    EXPECT_EQ(curves.length(), 4);
    for (KtGeCurve3d *curve : curves)
        delete curve;
    curves.setLogicalLength(0);

    // Only the text of a dimension bounds: its lines do not, yet the dimension is accepted.
    const LineDimension dimension;
    EXPECT_TRUE(appendEntToOrCurves(curves, &dimension));
    EXPECT_TRUE(curves.isEmpty());
}

} // namespace
