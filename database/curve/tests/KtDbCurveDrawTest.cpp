// What lines, rays and construction lines hand to the drawing system, and the DXF text of a
// line.

#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbEllipse.h"
#include "KtDbLine.h"
#include "KtDbPoint.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRay.h"
#include "KtDbSpline.h"
#include "KtDbXline.h"
#include "KtGiBaseVectorizer.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// Keeps the polylines, rays and construction lines it is handed.
class CurveDrawRecorder : public KtGiBaseVectorizer
{
public:
    // The points are copied into a vector of their own, so a record stays usable after the
    // caller's array is gone. A null normal is stored as the zero vector, which keeps polylines,
    // normals and markers the same length: index i in all three describes call i.
    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *normal,
                  std::int64_t marker) const override
    {
        polylines.emplace_back(points, points + count);
        normals.push_back(normal ? *normal : KtGeVector3d(0, 0, 0));
        markers.push_back(marker);
        return false;
    }

    bool ray(const KtGePoint3d &base, const KtGePoint3d &second) const override
    {
        rays.push_back({base, second});
        return false;
    }

    bool xline(const KtGePoint3d &first, const KtGePoint3d &second) const override
    {
        xlines.push_back({first, second});
        return false;
    }

    // Mutable because the drawing overrides are const and still have to record.
    mutable std::vector<std::vector<KtGePoint3d>> polylines;
    mutable std::vector<KtGeVector3d> normals;
    mutable std::vector<std::int64_t> markers;
    mutable std::vector<std::vector<KtGePoint3d>> rays;
    mutable std::vector<std::vector<KtGePoint3d>> xlines;
};

// The LIST test further down uses this fixture as well; both unnamed namespaces belong to the same
// translation unit, so the name is visible there.
class KtDbCurveDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test, so the runtime is started only when no instance exists yet.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }
};

TEST_F(KtDbCurveDrawTest, CurvesAndPointsNeitherCastNorReceiveShadowsAsEntities)
{
    std::vector<std::unique_ptr<KtDbEntity>> entities;
    entities.emplace_back(new KtDbLine);
    entities.emplace_back(new KtDbCircle);
    entities.emplace_back(new KtDbArc);
    entities.emplace_back(new KtDbEllipse);
    entities.emplace_back(new KtDbSpline);
    entities.emplace_back(new KtDbPoint);
    for (const auto &entity : entities) {
        SCOPED_TRACE(entity->isA()->name());
        (void)entity->setCastShadows(true);
        (void)entity->setReceiveShadows(true);
        // The setters were just given true, so false here means the request has no effect on these
        // classes, whatever status the setters returned.
        EXPECT_FALSE(entity->castShadows());
        EXPECT_FALSE(entity->receiveShadows());
    }
    // A ray keeps the entity's own settings.
    KtDbRay ray;
    // The getter is called through the base class while the setter is called on the ray itself;
    // both have to work on the same setting.
    const KtDbEntity &asEntity = ray;
    EXPECT_TRUE(asEntity.castShadows());
    EXPECT_EQ(ray.setCastShadows(false), Tavo::eOk);
    EXPECT_FALSE(asEntity.castShadows());
}

TEST_F(KtDbCurveDrawTest, LineDrawsOnePolylineRaysAndXlinesWaitForTheViewport)
{
    KtDbLine line(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6));
    (void)line.setNormal(KtGeVector3d(0, 1, 0));
    CurveDrawRecorder recorder;
    EXPECT_TRUE(line.worldDraw(&recorder));
    // Exactly one polyline with two vertices, start then end. The sizes are asserted first because
    // the checks below index into the records.
    ASSERT_EQ(recorder.polylines.size(), 1u);
    ASSERT_EQ(recorder.polylines[0].size(), 2u);
    EXPECT_TRUE(recorder.polylines[0][1].isEqualTo(KtGePoint3d(4, 5, 6)));
    EXPECT_TRUE(recorder.normals[0].isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_EQ(recorder.markers[0], -1);

    KtDbRay ray;
    (void)ray.setBasePoint(KtGePoint3d(1, 0, 0));
    (void)ray.setUnitDir(KtGeVector3d(0, 1, 0));
    KtDbXline xline;
    (void)xline.setUnitDir(KtGeVector3d(1, 0, 0));
    // False means that nothing is finished yet. The size checks after viewportDraw would count two
    // records instead of one if worldDraw had already drawn.
    EXPECT_FALSE(ray.worldDraw(&recorder));
    EXPECT_FALSE(xline.worldDraw(&recorder));
    ray.viewportDraw(&recorder);
    xline.viewportDraw(&recorder);
    ASSERT_EQ(recorder.rays.size(), 1u);
    // The second point is the base plus the unit direction: (1, 0, 0) + (0, 1, 0) = (1, 1, 0). It
    // is a point on the ray, not a direction.
    EXPECT_TRUE(recorder.rays[0][1].isEqualTo(KtGePoint3d(1, 1, 0)));
    ASSERT_EQ(recorder.xlines.size(), 1u);
    EXPECT_TRUE(recorder.xlines[0][1].isEqualTo(KtGePoint3d(1, 0, 0)));
}

TEST_F(KtDbCurveDrawTest, DxfLineReadsItsGroupsAndAnUnmarkedOneKeepsItsPoints)
{
    KtDbDatabase db(true, true);
    {
        // The text alternates group code and value: 10/20/30 give the start, 11/21/31 the end, 39
        // the thickness and 210/220/230 the normal, here pointing down.
        PvEntityDxfGroups groups(&db, "100\nAcDbEntity\n8\n0\n100\nAcDbLine\n39\n2.5\n10\n1\n20\n"
                                      "2\n30\n3\n11\n4\n21\n5\n31\n6\n210\n0\n220\n0\n230\n-1\n");
        KtDbLine line;
        groups.filer->haltAtClassBoundries(true);
        ASSERT_EQ(line.dxfInFields(groups.filer.get()), Tavo::eOk);
        EXPECT_TRUE(line.startPoint().isEqualTo(KtGePoint3d(1, 2, 3)));
        EXPECT_TRUE(line.endPoint().isEqualTo(KtGePoint3d(4, 5, 6)));
        EXPECT_EQ(line.thickness(), 2.5);
        EXPECT_TRUE(line.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    }
    // Without the AcDbLine marker reading still answers eOk, and the end point stays the (8, 8, 8)
    // from the constructor.
    PvEntityDxfGroups groups(&db, "100\nAcDbEntity\n8\n0\n10\n1\n20\n2\n30\n3\n");
    KtDbLine line(KtGePoint3d(7, 7, 7), KtGePoint3d(8, 8, 8));
    groups.filer->haltAtClassBoundries(true);
    ASSERT_EQ(line.dxfInFields(groups.filer.get()), Tavo::eOk);
    EXPECT_TRUE(line.endPoint().isEqualTo(KtGePoint3d(8, 8, 8)));
}

} // namespace

namespace {

/// Keeps what LIST shows.
class CurveListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

TEST_F(KtDbCurveDrawTest, LineListLeavesOutTheAngleFromTheXyPlaneWhenAnyDeltaIsZero)
{
    // The host lives on the stack and is taken out again by the last statement. The checks in
    // between are EXPECTs, which do not leave the test early, so that statement is reached.
    CurveListHost host;
    (void)ktdbSetHostApplicationServices(&host);

    struct Case
    {
        KtGePoint3d end;
        bool angleFromPlane;
    };

    // For (1, 0, 1) the y delta is zero, so the angle from the plane is left out although the line
    // rises at 45°. For (1, 1, 1) no delta is zero and it is listed.
    const Case cases[] = {{KtGePoint3d(1, 0, 1), false}, {KtGePoint3d(1, 1, 1), true}};
    for (const Case &c : cases) {
        // Text from the previous case would otherwise satisfy the searches of this one.
        host.shown.clear();
        KtDbLine line(KtGePoint3d(0, 0, 0), c.end);
        line.list();
        EXPECT_NE(host.shown.find(L"From point:"), std::wstring::npos) << host.shown;
        EXPECT_NE(host.shown.find(L"To point:"), std::wstring::npos);
        EXPECT_NE(host.shown.find(L"Length:"), std::wstring::npos);
        EXPECT_NE(host.shown.find(L"Angle in UCS XY plane:"), std::wstring::npos);
        EXPECT_NE(host.shown.find(L"Delta values:"), std::wstring::npos);
        EXPECT_EQ(host.shown.find(L"Angle from UCS XY plane:") != std::wstring::npos,
                  c.angleFromPlane);
    }
    (void)ktdbSetHostApplicationServices(nullptr);
}

} // namespace
