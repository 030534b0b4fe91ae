// The polyline actions that follow the segment loop of a polyline's regeneration.

#include "PvGiPolylineAction.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbDatabase.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvGiContextImpl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::int64_t actionTestMarker(KtDbObjectId id)
{
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(id)));
}

/// A world draw, and a 2D polyline of four vertices in a database with their markers.
class PvGiPolylineActionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        polyline = new KtDb2dPolyline;
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
        polyline->setDatabaseDefaults(db.get());
        for (double x : {0.0, 1.0, 2.0, 3.0}) {
            auto *vertex = new KtDb2dVertex(KtGePoint3d(x, 0, 0));
            KtDbObjectId vertexId;
            ASSERT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
            ASSERT_EQ(vertex->close(), Tavo::eOk);
            markers.push_back(actionTestMarker(vertexId));
        }
    }

    void TearDown() override
    {
        EXPECT_EQ(polyline->close(), Tavo::eOk);
        db.reset();
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDb2dPolyline *polyline = nullptr;
    std::vector<std::int64_t> markers;
    PvGiWorldDrawImpl worldDraw;
    PvDoSimpleDisplayObject displayObject;
};

} // namespace

TEST_F(PvGiPolylineActionTest, FactoryChoosesTheActionByKind)
{
    enum Kind { kLw, k2d, k2dLtype };

    struct Case
    {
        bool hasPattern, is2d, perSegment;
        Kind kind;
        int flushStrategy;
    };

    const Case cases[] = {
            {false, false, false, kLw, 1}, {true, false, false, kLw, 1},
            {false, true, false, k2d, 1},  {false, true, true, k2d, 1},
            {true, true, true, k2d, 1},    {true, true, false, k2dLtype, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.hasPattern << " 2d " << c.is2d
                                        << " per segment " << c.perSegment);
        std::unique_ptr<PvGiPolylineActionBase> action(
                ktgiCreatePolylineAction(c.hasPattern, c.is2d, c.perSegment));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(dynamic_cast<PvGiLwPolylineAction *>(action.get()) != nullptr, c.kind == kLw);
        EXPECT_EQ(dynamic_cast<PvGi2dPolylineAction *>(action.get()) != nullptr, c.kind == k2d);
        EXPECT_EQ(dynamic_cast<PvGi2dPolylineActionWithLtype *>(action.get()) != nullptr,
                  c.kind == k2dLtype);
        EXPECT_EQ(action->flushStrategy(), c.flushStrategy);
    }
}

TEST_F(PvGiPolylineActionTest, LightweightActionEmptiesThePointsAndGoesOn)
{
    PvGiLwPolylineAction action;
    action.setWorldDraw(&worldDraw);
    action.init(polyline, 2);
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(1, 2, 3));
    action.beginSegment(points);
    EXPECT_EQ(points.length(), 0);
    EXPECT_TRUE(action.nextSegment(5));
    EXPECT_EQ(action.curSubId(), 0);
}

// The marker of each segment is the id of the vertex starting it, from the first index on; the
// loop ends one call after the last vertex.
TEST_F(PvGiPolylineActionTest, TwoDimensionalActionFollowsTheVertices)
{
    PvGi2dPolylineAction action;
    action.setWorldDraw(&worldDraw);
    action.init(polyline, 1);
    std::vector<std::int64_t> seen;
    for (int guard = 0; guard < 10; ++guard) {
        seen.push_back(action.curSubId());
        if (!action.nextSegment(0))
            break;
    }
    EXPECT_EQ(seen, (std::vector<std::int64_t>{markers[1], markers[2], markers[3], 0}));
    action.end();
    EXPECT_EQ(action.curSubId(), 0);
    EXPECT_TRUE(action.nextSegment(0));

    // Anything but a 2D polyline gets no iterator: the loop goes on with marker 0.
    KtDbPolyline lightweight;
    action.init(&lightweight, 0);
    EXPECT_EQ(action.curSubId(), 0);
    EXPECT_TRUE(action.nextSegment(0));
}

// One record per segment with the thin points it added and its vertex marker; the world draw
// sees the records between init and end only.
TEST_F(PvGiPolylineActionTest, LinetypeActionRecordsEverySegment)
{
    worldDraw.pushCurrentDisplayObject(&displayObject);
    {
        PvGi2dPolylineActionWithLtype action;
        action.setWorldDraw(&worldDraw);
        action.init(polyline, 0);
        EXPECT_EQ(worldDraw.linetypePolylineData(), &action.records());
        EXPECT_EQ(action.curSubId(), markers[0]);
        EXPECT_TRUE(action.nextSegment(2));
        EXPECT_TRUE(action.nextSegment(3));
        EXPECT_TRUE(action.nextSegment(4));
        const PvGiPlineDataWithLtype &records = action.records();
        ASSERT_EQ(records.length(), 3);
        const int counts[] = {2, 1, 1};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(records[i]->flags, 0);
            EXPECT_EQ(records[i]->numPoints, counts[i]);
            EXPECT_EQ(records[i]->subId, markers[static_cast<std::size_t>(i)]);
            EXPECT_EQ(records[i]->data, nullptr);
        }
        EXPECT_TRUE(action.nextSegment(4)); // onto the end of the chain
        EXPECT_FALSE(action.nextSegment(6));
        ASSERT_EQ(records.length(), 5);
        EXPECT_EQ(records[4]->numPoints, 2);
        EXPECT_EQ(records[4]->subId, 0);
        action.end();
        EXPECT_EQ(worldDraw.linetypePolylineData(), nullptr);
    }

    // Deleted without end, the action takes its records back from the world draw.
    {
        PvGi2dPolylineActionWithLtype action;
        action.setWorldDraw(&worldDraw);
        action.init(polyline, 0);
        EXPECT_TRUE(action.nextSegment(1));
    }
    EXPECT_EQ(worldDraw.linetypePolylineData(), nullptr);
    worldDraw.popCurrentDisplayObject();

    // Without a display object at init the first segment ends the loop.
    PvGi2dPolylineActionWithLtype action;
    action.setWorldDraw(&worldDraw);
    action.init(polyline, 0);
    EXPECT_FALSE(action.nextSegment(3));
    ASSERT_EQ(action.records().length(), 1);
    EXPECT_EQ(action.records()[0]->numPoints, 3);
    EXPECT_EQ(action.records()[0]->subId, 0);
    action.end();
}
