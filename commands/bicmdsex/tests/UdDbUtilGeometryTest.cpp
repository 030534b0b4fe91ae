// The normalisation matrices, the view-to-view transform, the pick inside a block reference and
// the bounded record name.
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbPoint.h"
#include "KtDbRay.h"
#include "KtDbXline.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeRay3d.h"
#include "KtGiWorldDrawImplForExplode.h"
#include "KtGsView.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

#include "UdDbUtil.h"
#include "UdGsDrawingSurface.h"

namespace {

void expectNear(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

KtGePoint3d moved(const KtGeMatrix3d &matrix, const KtGePoint3d &point)
{
    return KtGePoint3d(point).transformBy(matrix);
}

/// A view whose world-to-device transform is the test's.
class UtilTestView : public KtGsView
{
public:
    explicit UtilTestView(const KtGeMatrix3d &toDevice) : m_toDevice(toDevice) {}

    KtGeMatrix3d worldToDeviceMatrix() const override { return m_toDevice; }

private:
    KtGeMatrix3d m_toDevice;
};

/// A drawing surface whose active view is the test's.
class UtilTestSurface : public UdGsDrawingSurfaceImpl
{
public:
    KtGsView *activeView() override { return active; }

    KtGsView *active = nullptr;
};

class UdDbUtilGeometryTest : public PvEntityDatabaseTest
{
protected:
    UdDbUtilGeometryTest() : PvEntityDatabaseTest(true, false) {}

    KtDbObjectId addBlock(const wchar_t *name)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, db->blockTableId(), KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbBlockTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTable::cast(object)->add(id, record), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }

    static void appendTo(const KtDbObjectId &blockId, KtDbEntity *entity)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, blockId, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, entity), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
    }
};

} // namespace

TEST_F(UdDbUtilGeometryTest, OneCurveIsCentredAndScaledToTen)
{
    const KtGeLineSeg3d segment(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0));
    const KtGeMatrix3d matrix = UdDbUtil::normalizationMatrix(segment);
    expectNear(moved(matrix, KtGePoint3d(0, 0, 0)), KtGePoint3d(-3, -4, 0));
    expectNear(moved(matrix, KtGePoint3d(3, 4, 0)), KtGePoint3d(3, 4, 0));

    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0));
    const KtDbCurve *curve = &line;
    const KtGeMatrix3d fromEntity = UdDbUtil::normalizationMatrix(curve);
    expectNear(moved(fromEntity, KtGePoint3d(0, 0, 0)), KtGePoint3d(-3, -4, 0));
    expectNear(moved(fromEntity, KtGePoint3d(3, 4, 0)), KtGePoint3d(3, 4, 0));

    // A box without size is only moved.
    const KtGeLineSeg3d point(KtGePoint3d(2, 2, 2), KtGePoint3d(2, 2, 2));
    expectNear(moved(UdDbUtil::normalizationMatrix(point), KtGePoint3d(3, 2, 2)),
               KtGePoint3d(1, 0, 0));

    const KtDbCurve *none = nullptr;
    EXPECT_TRUE(UdDbUtil::normalizationMatrix(none).isEqualTo(KtGeMatrix3d::kIdentity));
    EXPECT_TRUE(UdDbUtil::normalizationMatrix(none, curve).isEqualTo(KtGeMatrix3d::kIdentity));
}

TEST_F(UdDbUtilGeometryTest, UnboundedCurvesStandInAsPiecesOfTen)
{
    // A ray from (1, 0, 0) along X: the piece (1, 0, 0)-(11, 0, 0), centre (6, 0, 0), scale 1.
    const KtGeRay3d ray(KtGePoint3d(1, 0, 0), KtGeVector3d(2, 0, 0));
    expectNear(moved(UdDbUtil::normalizationMatrix(ray), KtGePoint3d(11, 0, 0)),
               KtGePoint3d(5, 0, 0));
    // An unbounded line is the piece of ten centred on its point.
    const KtGeLine3d line(KtGePoint3d(0, 3, 0), KtGeVector3d(0, 1, 0));
    expectNear(moved(UdDbUtil::normalizationMatrix(line), KtGePoint3d(0, 8, 0)),
               KtGePoint3d(0, 5, 0));

    KtDbRay dbRay;
    ASSERT_EQ(dbRay.setBasePoint(KtGePoint3d(1, 0, 0)), Tavo::eOk);
    ASSERT_EQ(dbRay.setUnitDir(KtGeVector3d(1, 0, 0)), Tavo::eOk);
    const KtDbCurve *rayCurve = &dbRay;
    expectNear(moved(UdDbUtil::normalizationMatrix(rayCurve), KtGePoint3d(11, 0, 0)),
               KtGePoint3d(5, 0, 0));
}

TEST_F(UdDbUtilGeometryTest, TwoCurvesShareTheMatrixOfTheirUnitedBox)
{
    const KtGeLineSeg3d first(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtGeLineSeg3d second(KtGePoint3d(2, 4, 0), KtGePoint3d(3, 4, 0));
    // The united box (0, 0)-(3, 4): centre (1.5, 2), diagonal 5, scale 2.
    const KtGeMatrix3d matrix = UdDbUtil::normalizationMatrix(first, second);
    expectNear(moved(matrix, KtGePoint3d(0, 0, 0)), KtGePoint3d(-3, -4, 0));
    expectNear(moved(matrix, KtGePoint3d(3, 4, 0)), KtGePoint3d(3, 4, 0));

    KtDbLine a(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbLine b(KtGePoint3d(2, 4, 0), KtGePoint3d(3, 4, 0));
    const KtDbCurve *firstCurve = &a;
    const KtDbCurve *secondCurve = &b;
    const KtGeMatrix3d fromEntities = UdDbUtil::normalizationMatrix(firstCurve, secondCurve);
    expectNear(moved(fromEntities, KtGePoint3d(3, 4, 0)), KtGePoint3d(3, 4, 0));

    // An xline stands in as its piece of ten centred on the base point.
    KtDbXline xline;
    ASSERT_EQ(xline.setBasePoint(KtGePoint3d(0, 0, 0)), Tavo::eOk);
    ASSERT_EQ(xline.setUnitDir(KtGeVector3d(1, 0, 0)), Tavo::eOk);
    const KtDbCurve *xlineCurve = &xline;
    const KtGeMatrix3d mixed = UdDbUtil::normalizationMatrix(xlineCurve, firstCurve);
    // The box (-5, 0)-(5, 0): centre the origin, diagonal 10.
    expectNear(moved(mixed, KtGePoint3d(5, 0, 0)), KtGePoint3d(5, 0, 0));
}

TEST_F(UdDbUtilGeometryTest, ViewTransformLeadsFromOneDeviceSpaceToTheOther)
{
    UtilTestView view(KtGeMatrix3d::scaling(2.0));
    UtilTestView active(KtGeMatrix3d::translation(KtGeVector3d(1, 0, 0)));
    UtilTestSurface surface;
    surface.active = &active;
    // inverse(scaling 2) x translation: the origin goes to (1, 0, 0), then halves.
    expectNear(moved(UdDbUtil::getSpecifiedViewToActiveViewTransformMatrix(&view, &surface),
                     KtGePoint3d(0, 0, 0)),
               KtGePoint3d(0.5, 0, 0));
    EXPECT_TRUE(UdDbUtil::getSpecifiedViewToActiveViewTransformMatrix(nullptr, &surface)
                        .isEqualTo(KtGeMatrix3d::kIdentity));
    EXPECT_TRUE(UdDbUtil::getSpecifiedViewToActiveViewTransformMatrix(&view, nullptr)
                        .isEqualTo(KtGeMatrix3d::kIdentity));
}

TEST_F(UdDbUtilGeometryTest, PickInsideABlockTakesTheNearestCurvePiece)
{
    const PvDbEntityDrawHooks former = PvDbEntityDrawHooks::current();
    ktgiExplodeStartUp();
    const KtDbObjectId block = addBlock(L"Pick");
    appendTo(block, new KtDbPoint(KtGePoint3d(3, 1, 0)));
    appendTo(block, new KtDbLine(KtGePoint3d(0, 5, 0), KtGePoint3d(10, 5, 0)));
    appendTo(block, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)));
    appendTo(block, new KtDbCircle(KtGePoint3d(50, 50, 0), KtGeVector3d::kZAxis, 1.0));
    KtDbBlockReference reference(KtGePoint3d(100, 0, 0), block);

    std::unique_ptr<KtDbEntity> picked(
            UdDbUtil::getSelectedEntityFromTheBlock(&reference, KtGePoint3d(103, 1, 0)));
    ASSERT_NE(picked, nullptr);
    EXPECT_TRUE(picked->objectId().isNull());
    KtDbLine *line = KtDbLine::cast(picked.get());
    ASSERT_NE(line, nullptr);
    expectNear(line->startPoint(), KtGePoint3d(100, 0, 0));
    EXPECT_EQ(UdDbUtil::getSelectedEntityFromTheBlock(nullptr, KtGePoint3d()), nullptr);
    ktgiExplodeShutDown();
    (void)PvDbEntityDrawHooks::install(&former);
}

TEST_F(UdDbUtilGeometryTest, RecordNamesAreCutToTheBuffer)
{
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, db->layerTableId(), KtDb::kForWrite), Tavo::eOk);
    auto *layer = new KtDbLayerTableRecord;
    ASSERT_EQ(layer->setName(L"Walls-Exterior"), Tavo::eOk);
    KtDbObjectId layerId;
    ASSERT_EQ(KtDbLayerTable::cast(object)->add(layerId, layer), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    ASSERT_EQ(layer->close(), Tavo::eOk);

    wchar_t whole[32];
    ASSERT_TRUE(UdDbUtil::getSymbolTableRecordName(layerId, whole, 32));
    EXPECT_STREQ(whole, L"Walls-Exterior");
    wchar_t small[8];
    std::wmemset(small, L'#', 8);
    ASSERT_TRUE(UdDbUtil::getSymbolTableRecordName(layerId, small, 6));
    EXPECT_STREQ(small, L"Walls");
    EXPECT_EQ(small[6], L'#');

    // Not a record, a null id, no room: false, the buffer untouched.
    wchar_t kept[4] = L"abc";
    EXPECT_FALSE(UdDbUtil::getSymbolTableRecordName(db->layerTableId(), kept, 4));
    EXPECT_FALSE(UdDbUtil::getSymbolTableRecordName(KtDbObjectId(), kept, 4));
    EXPECT_FALSE(UdDbUtil::getSymbolTableRecordName(layerId, kept, 0));
    EXPECT_STREQ(kept, L"abc");
}
