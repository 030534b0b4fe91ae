// Converters and drawing of modeler bodies on a system without the modeler module.

#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"
#include "PvModelerDraw.h"
#include "PvModelerWires.h"
#include "TavoSpaAcisSubEntity.h"

#include <gtest/gtest.h>

TEST(PvModelerDrawAbsent, ConvertersFailAndLookupsAnswerNothing)
{
    // Both results start as null and must still be null after the failed call, so a caller has
    // nothing to release.
    TavoSpaBody *edge = nullptr;
    TavoSpaBody *region = nullptr;
    EXPECT_EQ(pvAcisCreateAcisCircleArcEdgeOrRegion(
                      KtGeCircArc3d(KtGePoint3d(), KtGeVector3d::kZAxis, 1.0), KtCmEntityColor(), 2,
                      edge, region),
              Tavo::eGeneralModelingFailure);
    EXPECT_EQ(edge, nullptr);
    EXPECT_EQ(region, nullptr);
    EXPECT_EQ(pvAcisCreateAcisEllipseEdgeOrRegion(KtGeEllipArc3d(), KtCmEntityColor(), 0, edge,
                                                  region),
              Tavo::eGeneralModelingFailure);
    // The points form a valid segment, so the failure comes from the missing modeler and not from
    // the input.
    const KtGePoint3d points[2] = {{0, 0, 0}, {1, 0, 0}};
    TavoSpaEntityList edges;
    TavoSpaEntityList regions;
    EXPECT_EQ(pvAcisCreateAcisPolylineEdgeOrRegion(2, points, KtCmEntityColor(), 0, edges, regions,
                                                   false),
              Tavo::eGeneralModelingFailure);
    // A failed conversion leaves the list empty, without half-made edges.
    EXPECT_TRUE(edges.isEmpty());
    TavoSpaBody *body = nullptr;
    EXPECT_EQ(pvSpaMakeBodyWireByEntity(body, nullptr), Tavo::eGeneralModelingFailure);
    // This one returns the entity itself and has no status, so null is its way of reporting
    // failure.
    EXPECT_EQ(pvSpaMakeEntityByAcisEnt(nullptr, KtGeVector3d::kZAxis, false), nullptr);
    TavoSpaDbEntityArray made;
    EXPECT_EQ(pvSpaMakeRegionsByEnts(made, TavoSpaDbEntityArray(), 0),
              Tavo::eGeneralModelingFailure);
    KtArray<KtGePoint3d> got;
    KtCmEntityColor color;
    // The lookup answers false and not an error status.
    EXPECT_FALSE(pvSpaGetModelerEntityPoints(nullptr, got, color));

    // A fake body pointer is never looked at without a modeler.
    auto *fake = reinterpret_cast<TavoSpaBody *>(&made);
    // The pointer really refers to the local array above, so reading it as a body would touch
    // unrelated memory. Building the object and asking it for a face must both manage without
    // that.
    TavoSpaAcisSubEntity tables(fake);
    EXPECT_EQ(tables.getEntFromSubEntity(KtDbSubentId(1, 1)), nullptr);
    TavoAcisFaceEntItor faces(fake);
    EXPECT_EQ(faces.getNextFaceData(), nullptr);
    TavoSpaBody *common = nullptr;
    EXPECT_EQ(pvSpaGetIntersectBody(common, fake, fake), Tavo::eGeneralModelingFailure);
    // A constructor cannot return a status, so the failure shows in the kind, which stays
    // kNothing.
    wrWire wire(fake, 0.1, KtCmEntityColor(), -1, true);
    EXPECT_EQ(wire.kind(), wrWire::kNothing);
}
