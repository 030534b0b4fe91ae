// The 2D polyline's curve protocol extension: its attachment, offsets of spline-fit polylines,
// extending and the small vector and vertex helpers.

#include "KtDb2dPolylineCurvePE.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDbDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtRxClass.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPolyPETestPi = 3.14159265358979323846;

KtDb2dVertex *polyPETestVertex(double x, double y, KtDb::Vertex2dType type)
{
    auto *vertex = new KtDb2dVertex(KtGePoint3d(x, y, 0));
    static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex))->setVertexType(type);
    return vertex;
}

} // namespace

class KtDb2dPolylineCurvePETest : public PvEntityDatabaseTest
{
protected:
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        auto *layer = new KtDbLayerTableRecord;
        ASSERT_EQ(layer->setName(L"0"), Tavo::eOk);
        ASSERT_EQ(db->setClayer(addRecord(layer)), Tavo::eOk);
        ASSERT_EQ(db->setCeltype(addRecord(new KtDbLinetypeTableRecord)), Tavo::eOk);
    }

    KtDbObjectId addRecord(KtDbObject *record)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }

    KtDb2dPolylineCurvePE pe;
};

TEST_F(KtDb2dPolylineCurvePETest, AttachedToTheTwoDPolylineAtStartUp)
{
    KtDb2dPolyline polyline;
    const KtRxObject *found = polyline.queryX(KtDb2dPolylineCurvePE::desc());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->isA(), KtDb2dPolylineCurvePE::desc());
    EXPECT_TRUE(KtDb2dPolylineCurvePE::desc()->isDerivedFrom(KtDbCurvePE::desc()));
    EXPECT_EQ(std::wstring(KtDb2dPolylineCurvePE::desc()->name()), L"KtDb2dPolylineCurvePE");
}

TEST_F(KtDb2dPolylineCurvePETest, AngleToCCWAndNormalizeGetLength)
{
    struct Case
    {
        const char *name;
        KtGeVector2d a;
        KtGeVector2d b;
        double angle;
    };

    const Case cases[] = {
            {"quarter left", {1, 0}, {0, 1}, kPolyPETestPi / 2},
            {"quarter right", {1, 0}, {0, -1}, -kPolyPETestPi / 2},
            {"opposite", {1, 0}, {-1, 0}, -kPolyPETestPi},
            {"same", {2, 0}, {1, 0}, 0.0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(KtDb2dPolylineCurvePE::angleToCCW(c.a, c.b), c.angle, 1e-12) << c.name;

    KtGeVector2d v(3, 4);
    EXPECT_EQ(KtDb2dPolylineCurvePE::normalizeGetLength(v, 1e-10), 5.0);
    EXPECT_NEAR(v.x, 0.6, 1e-15);
    KtGeVector2d tiny(1e-12, 0);
    EXPECT_EQ(KtDb2dPolylineCurvePE::normalizeGetLength(tiny, 1e-10), 0.0);
    EXPECT_EQ(tiny.x, 1e-12);
}

TEST_F(KtDb2dPolylineCurvePETest, GetVertexInMemoryAndById)
{
    KtDb2dPolyline memory;
    KtDb2dVertex *vertex = polyPETestVertex(1, 2, KtDb::kSimpleVertex2d);
    ASSERT_EQ(memory.appendVertex(vertex), Tavo::eOk);
    std::unique_ptr<KtDbObjectIterator> it(memory.vertexIterator());
    it->start();
    EXPECT_EQ(KtDb2dPolylineCurvePE::getVertex(it.get(), false), vertex);

    auto *resident = new KtDb2dPolyline;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, resident), Tavo::eOk);
    KtDbObjectId vertexId;
    KtDb2dVertex *added = polyPETestVertex(3, 4, KtDb::kSimpleVertex2d);
    ASSERT_EQ(resident->appendVertex(vertexId, added), Tavo::eOk);
    ASSERT_EQ(added->close(), Tavo::eOk);
    std::unique_ptr<KtDbObjectIterator> ids(resident->vertexIterator());
    ids->start();
    KtDbEntity *opened = KtDb2dPolylineCurvePE::getVertex(ids.get(), true);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->objectId(), vertexId);
    EXPECT_EQ(opened->close(), Tavo::eOk);
    ids->step();
    EXPECT_EQ(KtDb2dPolylineCurvePE::getVertex(ids.get(), true), nullptr);
    EXPECT_EQ(resident->close(), Tavo::eOk);
}

TEST_F(KtDb2dPolylineCurvePETest, ExtendRefusesWhatItCannotExtend)
{
    KtDb2dPolyline polyline;
    KtDbLine line;
    EXPECT_EQ(pe.extend(&polyline, 1.0), Tavo::eNotImplementedYet);
    EXPECT_EQ(pe.extend(&line, true, KtGePoint3d(0, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(pe.extend(nullptr, true, KtGePoint3d(0, 0, 0)), Tavo::eInvalidInput);
    // An empty chain leaves nothing to extend.
    EXPECT_EQ(pe.extend(&polyline, false, KtGePoint3d(5, 0, 0)), Tavo::eInvalidInput);
}

TEST_F(KtDb2dPolylineCurvePETest, OffsetTakesOnlyTwoDPolylines)
{
    KtDbLine line;
    KtArray<void *> curves;
    EXPECT_EQ(pe.getOffsetCurves(&line, 1.0, curves), Tavo::eInvalidInput);
    EXPECT_EQ(pe.getOffsetCurves(nullptr, 1.0, curves), Tavo::eInvalidInput);
    EXPECT_EQ(curves.length(), 0);
}

// A simple polyline's offsets are lightweight polylines whose vertices all lie at the distance from
// the source's segments; the polyline's own getOffsetCurves answers the same through the
// extension attached at start-up.
TEST_F(KtDb2dPolylineCurvePETest, OffsetOfASimplePolylineGivesLightweightPolylines)
{
    KtDb2dPolyline polyline;
    for (const KtGePoint2d &p : {KtGePoint2d(0, 0), KtGePoint2d(10, 0), KtGePoint2d(10, 10)})
        ASSERT_EQ(polyline.appendVertex(polyPETestVertex(p.x, p.y, KtDb::kSimpleVertex2d)),
                  Tavo::eOk);
    auto distanceToSource = [](const KtGePoint3d &p) {
        const double toFirst = p.x < 0    ? std::hypot(p.x, p.y)
                               : p.x > 10 ? std::hypot(p.x - 10, p.y)
                                          : std::fabs(p.y);
        const double toSecond = p.y < 0    ? std::hypot(p.x - 10, p.y)
                                : p.y > 10 ? std::hypot(p.x - 10, p.y - 10)
                                           : std::fabs(p.x - 10);
        return std::min(toFirst, toSecond);
    };

    for (int own = 0; own < 2; ++own) {
        SCOPED_TRACE(own ? "the polyline's own" : "the extension");
        KtArray<void *> curves;
        const Tavo::ErrorStatus es = own ? polyline.getOffsetCurves(1.0, curves)
                                         : pe.getOffsetCurves(&polyline, 1.0, curves);
        ASSERT_EQ(es, Tavo::eOk);
        ASSERT_GE(curves.length(), 1);
        for (int i = 0; i < curves.length(); ++i) {
            std::unique_ptr<KtDbEntity> entity(static_cast<KtDbEntity *>(curves[i]));
            const auto *offset = KtDbPolyline::cast(entity.get());
            ASSERT_NE(offset, nullptr);
            ASSERT_GE(offset->numVerts(), 2u);
            for (unsigned int v = 0; v < offset->numVerts(); ++v) {
                KtGePoint3d p;
                ASSERT_EQ(offset->getPointAt(v, p), Tavo::eOk);
                EXPECT_NEAR(distanceToSource(p), 1.0, 1e-9) << "vertex " << v;
            }
        }
    }
}

// Extending by a point moves the first or the last vertex onto the point, through the extension
// and through the polyline's own extend; the end branch answers a failed vertex open.
TEST_F(KtDb2dPolylineCurvePETest, ExtendByAPointMovesTheEndVertex)
{
    struct Case
    {
        const char *name;
        bool start;
        bool own;
        KtGePoint3d to;
        size_t moved;
    };

    const Case cases[] = {{"start", true, false, KtGePoint3d(-5, 0, 0), 0},
                          {"end", false, false, KtGePoint3d(10, 15, 0), 2},
                          {"own start", true, true, KtGePoint3d(-2, 0, 0), 0},
                          {"own end", false, true, KtGePoint3d(10, 12, 0), 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *polyline = new KtDb2dPolyline;
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
        std::vector<KtDbObjectId> vertexIds;
        for (const KtGePoint2d &p : {KtGePoint2d(0, 0), KtGePoint2d(10, 0), KtGePoint2d(10, 10)}) {
            KtDbObjectId vertexId;
            KtDb2dVertex *vertex = polyPETestVertex(p.x, p.y, KtDb::kSimpleVertex2d);
            ASSERT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
            ASSERT_EQ(vertex->close(), Tavo::eOk);
            vertexIds.push_back(vertexId);
        }
        const Tavo::ErrorStatus es =
                c.own ? polyline->extend(c.start, c.to) : pe.extend(polyline, c.start, c.to);
        EXPECT_EQ(es, Tavo::eOk);
        KtGePoint3d start;
        KtGePoint3d end;
        ASSERT_EQ(polyline->getStartPoint(start), Tavo::eOk);
        ASSERT_EQ(polyline->getEndPoint(end), Tavo::eOk);
        EXPECT_TRUE((c.start ? start : end).isEqualTo(c.to));
        EXPECT_TRUE((c.start ? end : start)
                            .isEqualTo(c.start ? KtGePoint3d(10, 10, 0) : KtGePoint3d(0, 0, 0)));
        ASSERT_EQ(polyline->close(), Tavo::eOk);

        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, vertexIds[c.moved], KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(KtDb2dVertex::cast(object)->position().isEqualTo(c.to));
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
}

TEST_F(KtDb2dPolylineCurvePETest, ExtendAnswersTheStatusOfAFailedVertexOpen)
{
    for (bool start : {true, false}) {
        SCOPED_TRACE(start ? "start" : "end");
        auto *polyline = new KtDb2dPolyline;
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
        std::vector<KtDbObjectId> vertexIds;
        for (const KtGePoint2d &p : {KtGePoint2d(0, 0), KtGePoint2d(10, 0)}) {
            KtDbObjectId vertexId;
            KtDb2dVertex *vertex = polyPETestVertex(p.x, p.y, KtDb::kSimpleVertex2d);
            ASSERT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
            ASSERT_EQ(vertex->close(), Tavo::eOk);
            vertexIds.push_back(vertexId);
        }
        // The vertex to move stays open for read: it reads, but does not open for write.
        KtDbObject *held = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(held, vertexIds[start ? 0 : 1], KtDb::kForRead), Tavo::eOk);
        KtDbObject *probe = nullptr;
        const Tavo::ErrorStatus refused =
                ktdbOpenKtDbObject(probe, vertexIds[start ? 0 : 1], KtDb::kForWrite);
        if (refused == Tavo::eOk) {
            (void)probe->close();
            (void)held->close();
            (void)polyline->close();
            GTEST_SKIP() << "a vertex open for read opens for write as well";
        }
        EXPECT_EQ(pe.extend(polyline, start, start ? KtGePoint3d(-5, 0, 0) : KtGePoint3d(15, 0, 0)),
                  refused);
        EXPECT_EQ(KtDb2dVertex::cast(held)->position().isEqualTo(start ? KtGePoint3d(0, 0, 0)
                                                                       : KtGePoint3d(10, 0, 0)),
                  true);
        ASSERT_EQ(held->close(), Tavo::eOk);
        ASSERT_EQ(polyline->close(), Tavo::eOk);
    }
}
