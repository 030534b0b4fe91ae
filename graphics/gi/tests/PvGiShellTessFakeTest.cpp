// What the face stage hands the tessellator and how it fans the pieces that come back; built
// with the tessellator's stand-in, which logs the chains and answers with chosen pieces.

#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoShellRecord.h"
#include "PvGeTess.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

struct TessFixture
{
    TessFixture()
    {
        PvGeTessFake::chains().clear();
        PvGeTessFake::pieces().clear();
        PvGeTessFake::liveContours() = 0;
        PvGiFixtureSupport::lookDown(view, 4);
        worldDraw.setCurrentGsView(&view);
        worldDraw.pushCurrentDisplayObject(&object);
    }

    ~TessFixture()
    {
        worldDraw.popCurrentDisplayObject();
        PvGeTessFake::pieces().clear();
    }

    std::vector<std::array<int, 3>> triangles()
    {
        std::vector<std::array<int, 3>> out;
        for (PvDoDisplayRecord *r : PvGiFixtureSupport::geometryRecords(object))
            if (auto *t = dynamic_cast<PvDoShellTriangle3dRecord *>(r))
                out.push_back({t->indices()[0], t->indices()[1], t->indices()[2]});
        return out;
    }

    PvFakeGsView view;
    PvGiWorldDrawImpl worldDraw;
    PvDoComplexDisplayObject object;
};

// A square of side 4 tilted about the x axis, with a square hole; the vertices the face does
// not use come first so that the projection is seen to keep the shell's numbering.
const KtGePoint3d kTilted[10] = {{9, 9, 9}, {9, 9, 9}, {0, 0, 0}, {4, 0, 0}, {4, 4, 4},
                                 {0, 4, 4}, {1, 1, 1}, {1, 3, 3}, {3, 3, 3}, {3, 1, 1}};
const int kFaceWithHole[10] = {4, 2, 3, 4, 5, -4, 6, 7, 8, 9};

TEST(PvGiShellTessellation, FaceWithHoleIsOneChainInTheFacePlane)
{
    TessFixture f;
    f.worldDraw.shellProc(10, kTilted, 10, kFaceWithHole, nullptr, nullptr, nullptr);
    ASSERT_EQ(PvGeTessFake::chains().size(), 1u);
    const PvGeTessFake::Chain &chain = PvGeTessFake::chains()[0];
    EXPECT_TRUE(chain.is2d);
    EXPECT_EQ(chain.flags, 0u);
    const std::vector<std::vector<int>> loops = {{2, 3, 4, 5}, {6, 7, 8, 9}};
    EXPECT_EQ(chain.loops, loops);
    // The points are the face's vertices in its own plane: the tilted square stays a square.
    ASSERT_EQ(chain.coordinates.size(), 2u);
    const std::vector<KtGePoint2d> &outer = chain.coordinates[0];
    const std::vector<KtGePoint2d> &hole = chain.coordinates[1];
    ASSERT_EQ(outer.size(), 4u);
    ASSERT_EQ(hole.size(), 4u);
    const double slanted = (kTilted[5] - kTilted[2]).length();
    EXPECT_NEAR(outer[0].distanceTo(outer[1]), 4.0, 1e-12);
    EXPECT_NEAR(outer[0].distanceTo(outer[3]), slanted, 1e-12);
    EXPECT_NEAR(outer[0].distanceTo(outer[2]), std::sqrt(16.0 + slanted * slanted), 1e-12);
    EXPECT_NEAR(hole[0].distanceTo(hole[2]), std::sqrt(4.0 + 8.0), 1e-12);
    // Every contour built for the face, holes included, is freed with it.
    EXPECT_EQ(PvGeTessFake::liveContours(), 0);
}

TEST(PvGiShellTessellation, EachPieceIsFannedFromItsHead)
{
    TessFixture f;
    PvGeTessFake::pieces() = {{2, 3, 4, 5, 6}, {7, 8}, {9}};
    f.worldDraw.shellProc(10, kTilted, 10, kFaceWithHole, nullptr, nullptr, nullptr);
    const std::vector<std::array<int, 3>> expected = {{2, 3, 4}, {2, 4, 5}, {2, 5, 6}, {7, 8, 8}};
    EXPECT_EQ(f.triangles(), expected);
    EXPECT_EQ(PvGeTessFake::liveContours(), 0);
}

} // namespace
