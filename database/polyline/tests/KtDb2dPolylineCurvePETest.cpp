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
#include "KtDbSystemInternals.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtRxClass.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
