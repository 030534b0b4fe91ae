/*
 * Runs polypoint and worldLine on a PvGiRecordingGeometry and checks the polyline calls they end
 * in. Each case gets a fresh recorder, which keeps the points, normal and marker of a polyline
 * call. Its stopAtCall picks the call that answers true, counted from 0, while -1 leaves the
 * answers false. That answer must come back to the caller, and in polypoint it also ends the run
 * over the points.
 */
#include "KtGiGeometry.h"

#include "KtGeMatrix3d.h"
#include "PvGeTestSupport.h"
#include "PvGiRecordingGeometry.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The three arrays run in parallel: entry i of each belongs to point i. No marker is -1, so a real
// one can't be mistaken for the value recorded when no markers are given.
const KtGePoint3d kGeomPoints[] = {{1, 2, 3}, {-4, 0.5, 0}, {1e6, -1e6, 7}};
const KtGeVector3d kGeomNormals[] = {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}};
const std::int64_t kGeomMarkers[] = {7, 0, -5};

} // namespace

TEST(KtGiGeometry, PolypointDrawsEachPointAsAZeroLengthPolyline)
{
    struct Case
    {
        const char *name;
        std::uint32_t count;
        bool withNormals;
        bool withMarkers;
        int stopAtCall;
        bool expectedAnswer;
        std::size_t expectedCalls;
    };

    // With stopAtCall 1, call 0 answers false and call 1 true, so two polylines are recorded and
    // the third point is not drawn. With 2 the true answer comes from the last point and the count
    // stays 3.
    const Case cases[] = {
            {"no points", 0, false, false, -1, false, 0},
            {"three bare points", 3, false, false, -1, false, 3},
            {"normals and markers", 3, true, true, -1, false, 3},
            {"markers without normals", 3, false, true, -1, false, 3},
            {"stops at the first true answer", 3, true, false, 1, true, 2},
            {"true from the last point", 3, false, false, 2, true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGiRecordingGeometry geometry;
        geometry.stopAtCall = c.stopAtCall;
        const bool answer = geometry.polypoint(c.count, c.count ? kGeomPoints : nullptr,
                                               c.withNormals ? kGeomNormals : nullptr,
                                               c.withMarkers ? kGeomMarkers : nullptr);
        EXPECT_EQ(answer, c.expectedAnswer);
        // Fatal on a mismatch, because the loop below indexes the three-entry arrays by recorded
        // call.
        ASSERT_EQ(geometry.polylines.size(), c.expectedCalls);
        EXPECT_EQ(geometry.otherCalls, 0);
        for (std::size_t i = 0; i < geometry.polylines.size(); ++i) {
            const PvGiRecordingGeometry::PolylineCall &call = geometry.polylines[i];
            ASSERT_EQ(call.points.size(), 2u);
            EXPECT_TRUE(pvGeNear(call.points[0], kGeomPoints[i]));
            EXPECT_TRUE(pvGeNear(call.points[1], kGeomPoints[i]));
            EXPECT_EQ(call.normal.has_value(), c.withNormals);
            // A failed EXPECT above does not end the test, so the optional is tested again before
            // it is dereferenced.
            if (c.withNormals && call.normal) {
                EXPECT_TRUE(pvGeNear(*call.normal, kGeomNormals[i]));
            }
            EXPECT_EQ(call.marker, c.withMarkers ? kGeomMarkers[i] : -1);
        }
    }
}

TEST(KtGiGeometry, WorldLineDrawsThroughTheWorldToModelTransform)
{
    struct Case
    {
        const char *name;
        KtGeMatrix3d worldToModel;
        KtGePoint3d expected[2];
    };

    const KtGePoint3d world[2] = {{1, 2, 3}, {4, 5, 6}};
    // In the translation case the first point becomes (1 + 10, 2 + 0, 3 - 1) = (11, 2, 2).
    const Case cases[] = {
            {"identity", KtGeMatrix3d::kIdentity, {{1, 2, 3}, {4, 5, 6}}},
            {"translation",
             KtGeMatrix3d::translation(KtGeVector3d(10, 0, -1)),
             {{11, 2, 2}, {14, 5, 5}}},
            {"scaling", KtGeMatrix3d::scaling(2.0), {{2, 4, 6}, {8, 10, 12}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const int stopAtCall : {-1, 0}) {
            PvGiRecordingGeometry geometry;
            geometry.worldToModel = c.worldToModel;
            geometry.stopAtCall = stopAtCall;
            // The answer is polyline's own.
            EXPECT_EQ(geometry.worldLine(world), stopAtCall == 0);
            ASSERT_EQ(geometry.polylines.size(), 1u);
            const PvGiRecordingGeometry::PolylineCall &call = geometry.polylines[0];
            ASSERT_EQ(call.points.size(), 2u);
            EXPECT_TRUE(pvGeNear(call.points[0], c.expected[0]));
            EXPECT_TRUE(pvGeNear(call.points[1], c.expected[1]));
            EXPECT_FALSE(call.normal.has_value());
            EXPECT_EQ(call.marker, -1);
        }
    }
}
