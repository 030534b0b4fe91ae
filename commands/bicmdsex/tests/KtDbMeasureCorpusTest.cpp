// Measuring the entities of real drawings: a closed polyline, a circle and a line of one
// drawing, and the 3D solids of another, through the extensions their classes answer.

#include "KtDb3dSolid.h"
#include "KtDbCurve.h"
#include "KtDbDatabase.h"
#include "KtDbEntityInternalPETestSupport.h"
#include "KtDbFcf.h"
#include "KtDbFunctions.h"
#include "KtDbHandle.h"
#include "KtDbImpObject.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr double kCorpusPi = 3.14159265358979323846;

class KtDbMeasureCorpusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        m_former = KtDbImpObject::setDatabaseServices(&m_services);
        extensions = std::make_unique<PvMeasureExtensionsScope>();
    }

    void TearDown() override
    {
        extensions.reset();
        KtDbImpObject::setDatabaseServices(m_former);
    }

    /// The drawing read from the corpus file name; null when the corpus is not there.
    std::unique_ptr<KtDbDatabase> load(const std::string &name)
    {
        const std::string path = pvCorpusPath(name);
        if (!std::ifstream(path).good())
            return nullptr;
        auto db = std::make_unique<KtDbDatabase>(false, true);
        EXPECT_EQ(db->dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
        return db;
    }

    std::unique_ptr<PvMeasureExtensionsScope> extensions;

private:
    PvEntityTestServices m_services;
    KtDbObjectDatabaseServices *m_former = nullptr;
};

/// The area and length of the entity with handle, opened for read, when it is of kind.
struct CorpusMeasure
{
    bool found = false;
    PvMeasured area{Tavo::eOk, 0.0};
    PvMeasured length{Tavo::eOk, 0.0};
};

CorpusMeasure corpusMeasure(KtDbDatabase &db, const wchar_t *handle, const KtRxClass *kind)
{
    CorpusMeasure m;
    KtDbObjectId id;
    if (db.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk)
        return m;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return m;
    const KtDbEntity *entity = KtDbEntity::cast(object);
    if (entity && ktrxIsKindOf(entity, kind)) {
        m.found = true;
        m.area = pvMeasureArea(entity);
        m.length = pvMeasureLength(entity);
    }
    (void)object->close();
    return m;
}

} // namespace

TEST_F(KtDbMeasureCorpusTest, APolylineACircleAndALineOfADrawingMeasureAsTheirGeometry)
{
    std::unique_ptr<KtDbDatabase> db = load("dxf/libredwg/test__test-data__sample_2013.dxf");
    if (!db)
        GTEST_SKIP() << "no corpus";

    struct Case
    {
        const wchar_t *handle;
        double area;
        double length;
    };

    // The closed polyline is a 100 by 140 rectangle, the circle has radius 20, the line runs
    // 100 along each axis.
    for (const Case c : {Case{L"8F", 14000.0, 480.0}, Case{L"8D", 400 * kCorpusPi, 40 * kCorpusPi},
                         Case{L"92", 0.0, 141.42135623730948}}) {
        const std::wstring handle(c.handle);
        SCOPED_TRACE(std::string(handle.begin(), handle.end()));
        const CorpusMeasure m = corpusMeasure(*db, c.handle, KtDbCurve::desc());
        ASSERT_TRUE(m.found);
        EXPECT_EQ(m.area.status, Tavo::eOk);
        EXPECT_NEAR(m.area.value, c.area, 1e-9);
        EXPECT_EQ(m.length.status, Tavo::eOk);
        EXPECT_NEAR(m.length.value, c.length, 1e-9);
    }
}

TEST_F(KtDbMeasureCorpusTest, TheSolidsOfADrawingAnswerAnAreaWithOk)
{
    std::unique_ptr<KtDbDatabase> db = load("dxf/ezdxf/examples__acistools__3dsolids.dxf");
    if (!db)
        GTEST_SKIP() << "no corpus";
    // One in a block, four in model space.
    for (const wchar_t *handle : {L"9D", L"99", L"A2", L"A5", L"A6"}) {
        const std::wstring text(handle);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const CorpusMeasure m = corpusMeasure(*db, handle, KtDb3dSolid::desc());
        ASSERT_TRUE(m.found);
        EXPECT_EQ(m.area.status, Tavo::eOk);
        EXPECT_EQ(m.area.value, 0.0);
        EXPECT_EQ(m.length.status, Tavo::eOk);
        EXPECT_EQ(m.length.value, 0.0);
    }
}

TEST_F(KtDbMeasureCorpusTest, AFeatureControlFrameOfADrawingMeasuresTheAreaOfItsBox)
{
    std::unique_ptr<KtDbDatabase> db = load("dxf/libredwg/test__test-data__example_2013.dxf");
    if (!db)
        GTEST_SKIP() << "no corpus";
    KtDbObjectId id;
    ASSERT_EQ(db->getKtDbObjectId(id, false, KtDbHandle(L"4F1")), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    const KtDbFcf *frame = KtDbFcf::cast(object);
    ASSERT_NE(frame, nullptr);
    // The box as the frame gives it: width from corner 0 to 1, height from 1 to 2.
    KtArray<KtGePoint3d> box;
    frame->getBoundingPoints(box);
    ASSERT_EQ(box.length(), 4);
    const double boxArea = box[0].distanceTo(box[1]) * box[1].distanceTo(box[2]);
    EXPECT_GT(boxArea, 0.0);
    const PvMeasured area = pvMeasureArea(frame);
    EXPECT_EQ(area.status, Tavo::eOk);
    EXPECT_NEAR(area.value, boxArea, 1e-9 * boxArea);
    (void)object->close();
}
