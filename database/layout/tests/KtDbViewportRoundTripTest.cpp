// A viewport saved for R14 keeps its view, UCS, frozen layers and newer settings in its "ACAD"
// extended data and its round-trip xrecord, and loading takes them back.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtDbViewportImp.h"
#include "KtDbXrecord.h"
#include "KtRxModuleGlobal.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbXDataTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

// The cast is unchecked, so the viewport's implementation object must be a KtDbViewportImp. The
// tests use it to call dwgOutFields, dwgInFields and composeForLoad directly, without going
// through a drawing file.
KtDbViewportImp *vpRtImpOf(KtDbViewport *viewport)
{
    return static_cast<KtDbViewportImp *>(KtDbSystemInternals::getImpObject(viewport));
}

/// The codes and texts of a chain, "code" or "code:text".
std::vector<std::wstring> vpRtItems(const resbuf *chain)
{
    std::vector<std::wstring> items;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        std::wstring item = std::to_wstring(rb->restype);
        // Text is read for these three codes alone, because other items may carry a number or a
        // point instead. A 1070 item holding 5 therefore becomes plain "1070", and a comparison of
        // two lists does not notice a changed number.
        if ((rb->restype == 1000 || rb->restype == 1001 || rb->restype == 102)
            && rb->resval.rstring)
            item += L":" + std::wstring(rb->resval.rstring);
        items.push_back(item);
    }
    return items;
}

// Each test works on a new drawing with two layers, Walls and Doors. The helpers pass viewports
// around by id: addViewport leaves its viewport closed, and open hands it back writable for the
// test to close.
class ViewportRoundTripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime is global to the process, so it is started by the first test that finds it
        // absent and left alone by the later ones.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        m_db = std::make_unique<KtDbDatabase>(true, true);
        KtDbBlockTable *blocks = nullptr;
        ASSERT_EQ(m_db->getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
        // The id outlives the table pointer, so it is fetched before the close and used by
        // addViewport for each viewport.
        m_space = blocks->modelSpaceId();
        (void)blocks->close();
        m_walls = pvXdAddLayer(m_db.get(), L"Walls");
        m_doors = pvXdAddLayer(m_db.get(), L"Doors");
    }

    KtDbObjectId addViewport()
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, m_space, KtDb::kForWrite), Tavo::eOk);
        auto *viewport = new KtDbViewport;
        KtDbObjectId id;
        // After the append the database owns the viewport, so the helper closes it and does not
        // delete it.
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, viewport), Tavo::eOk);
        (void)viewport->close();
        (void)object->close();
        return id;
    }

    KtDbViewport *open(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        // The result is null when the object is not a viewport, which is why callers assert on it
        // before use. The viewport stays open for write until the caller closes it.
        return KtDbViewport::cast(object);
    }

    /// Sets "ACAD" extended data of other items than an MVIEW block.
    static void setOtherAcadItems(KtDbViewport *viewport)
    {
        // The list is pairs of code and value ended by 0. The application name with code 1001 has
        // to come first, as it says whose items follow.
        resbuf *chain = ktutBuildList(1001, L"ACAD", 1000, L"KEEP", 1070, 5, 0);
        ASSERT_NE(chain, nullptr);
        ASSERT_EQ(viewport->setXData(chain), Tavo::eOk);
        (void)ktutRelRb(chain);
    }

    static std::vector<std::wstring> acadItems(const KtDbViewport *viewport)
    {
        resbuf *chain = viewport->xData(L"ACAD");
        // The texts are copied into the vector before the chain is released. With no "ACAD" data
        // the chain is null and the vector comes out empty.
        std::vector<std::wstring> items = vpRtItems(chain);
        (void)ktutRelRb(chain);
        return items;
    }

    std::unique_ptr<KtDbDatabase> m_db;
    KtDbObjectId m_space;
    KtDbObjectId m_walls;
    KtDbObjectId m_doors;
};

TEST_F(ViewportRoundTripTest, SavingForR14KeepsTheOtherAcadItemsAndOneMviewBlock)
{
    const KtDbObjectId id = addViewport();
    KtDbViewport *viewport = open(id);
    ASSERT_NE(viewport, nullptr);
    setOtherAcadItems(viewport);
    KtArray<KtDbObjectId> frozen;
    // One frozen layer gives the block one 1003 item, which the count and the index below rely on.
    frozen.append(m_walls);
    (void)viewport->freezeLayersInViewport(frozen);
    KtDbObject *replaceObj = nullptr;
    KtDbObjectId replaceId;
    bool exchange = false;
    // Saving twice leaves one block, put right after the application name.
    for (int i = 0; i < 2; ++i)
        (void)viewport->decomposeForSave(KtDb::kDwgAC1014, replaceObj, replaceId, exchange);
    const std::vector<std::wstring> items = acadItems(viewport);
    // The application name takes index 0, the block 1 to 32, and the two kept items 33 and 34,
    // which makes 35. A second block left by the second save would raise the count to 67.
    ASSERT_EQ(items.size(), 1u + 32u + 2u);
    EXPECT_EQ(items[0], L"1001:ACAD");
    EXPECT_EQ(items[1], L"1000:MVIEW");
    // This is the frozen layer. Two more items of the block follow it, at 31 and 32, before KEEP
    // at 33.
    EXPECT_EQ(items[30], L"1003");
    EXPECT_EQ(items[items.size() - 2], L"1000:KEEP");
    EXPECT_EQ(items.back(), L"1070");

    // Loading takes the block out and leaves the other items.
    ASSERT_EQ(vpRtImpOf(viewport)->composeForLoad(viewport, 0, KtDb::kDwgAC1014), Tavo::eOk);
    EXPECT_EQ(acadItems(viewport),
              (std::vector<std::wstring>{L"1001:ACAD", L"1000:KEEP", L"1070"}));
    (void)viewport->close();
}

// The path is decomposeForSave, dwgOutFields into a memory filer, then dwgInFields, setXData and
// composeForLoad on a second viewport. The order matters: the extended data is made by
// decomposeForSave, and composeForLoad needs both the fields and that data in place.
TEST_F(ViewportRoundTripTest, R14RecordAndRoundTripDataGiveBackTheViewUcsAndFrozenLayers)
{
    const KtDbObjectId sourceId = addViewport();
    KtDbViewport *source = open(sourceId);
    ASSERT_NE(source, nullptr);
    (void)source->setCenterPoint(KtGePoint3d(5, 4, 0));
    (void)source->setWidth(8);
    (void)source->setHeight(6);
    (void)source->setViewTarget(KtGePoint3d(10, 20, 30));
    (void)source->setViewDirection(KtGeVector3d(1, 1, 1));
    (void)source->setTwistAngle(0.5);
    (void)source->setViewHeight(40);
    (void)source->setViewCenter(KtGePoint2d(7, 8));
    (void)source->setSnapIncrement(KtGeVector2d(0.25, 0.75));
    (void)source->setGridIncrement(KtGeVector2d(2, 3));
    (void)source->setCircleSides(500);
    (void)source->setGridOn();
    (void)source->removeHiddenLines();
    (void)source->setGridMajor(7);
    (void)source->setBrightness(30);
    (void)source->setContrast(20);
    (void)source->setGridFollow(true);
    (void)source->setRenderMode(KtDbAbstractViewTableRecord::kHiddenLine);
    (void)source->setLocked();
    (void)source->setOff();
    // The axes are already perpendicular unit vectors, so getUcs can be compared with the same
    // numbers after loading.
    ASSERT_EQ(source->setUcs(KtGePoint3d(1, 2, 3), KtGeVector3d(0, 1, 0), KtGeVector3d(-1, 0, 0)),
              Tavo::eOk);
    (void)source->setElevation(2.5);
    KtArray<KtDbObjectId> frozen;
    frozen.append(m_walls);
    frozen.append(m_doors);
    (void)source->freezeLayersInViewport(frozen);
    KtDbObject *replaceObj = nullptr;
    KtDbObjectId replaceId;
    bool exchange = false;
    (void)source->decomposeForSave(KtDb::kDwgAC1014, replaceObj, replaceId, exchange);

    PvDbMemoryTestFiler filer;
    // The version decides which fields are written and which are read back. The same filer serves
    // both directions, so the two sides agree on the layout.
    filer.m_version = KtDb::kDwgAC1014;
    ASSERT_EQ(vpRtImpOf(source)->dwgOutFields(&filer), Tavo::eOk);
    // The chain is fetched while the source is still open and belongs to the test, which releases
    // it once the second viewport has taken the data.
    resbuf *xdata = source->xData(L"ACAD");
    ASSERT_NE(xdata, nullptr);
    (void)source->close();

    // The record read back as an R14 file holds it, with the extended data beside it.
    const KtDbObjectId backId = addViewport();
    // Both viewports live in one database, so ids such as those of the frozen layers still mean
    // the same objects to the second one.
    KtDbViewport *back = open(backId);
    ASSERT_NE(back, nullptr);
    filer.rewindForRead();
    ASSERT_EQ(vpRtImpOf(back)->dwgInFields(&filer), Tavo::eOk);
    ASSERT_EQ(back->setXData(xdata), Tavo::eOk);
    (void)ktutRelRb(xdata);
    // Neither the R14 fields nor setting the extended data freezes a layer. That happens in
    // composeForLoad, and this check would fail if the list arrived by another way.
    EXPECT_FALSE(back->isLayerFrozenInViewport(m_walls));
    (void)vpRtImpOf(back)->composeForLoad(back, 0, KtDb::kDwgAC1014);

    EXPECT_EQ(back->centerPoint(), KtGePoint3d(5, 4, 0));
    EXPECT_EQ(back->width(), 8.0);
    EXPECT_EQ(back->viewTarget(), KtGePoint3d(10, 20, 30));
    // The direction comes back with its length, about 1.73, and is not reduced to a unit vector.
    EXPECT_EQ(back->viewDirection(), KtGeVector3d(1, 1, 1));
    // Inputs such as 0.5, 0.25 and 2.5 are exact in binary, so the values can be compared without
    // a tolerance.
    EXPECT_EQ(back->twistAngle(), 0.5);
    EXPECT_EQ(back->viewHeight(), 40.0);
    EXPECT_EQ(back->viewCenter(), KtGePoint2d(7, 8));
    EXPECT_EQ(back->snapIncrement(), KtGeVector2d(0.25, 0.75));
    EXPECT_EQ(back->gridIncrement(), KtGeVector2d(2, 3));
    EXPECT_EQ(back->circleSides(), 500);
    EXPECT_TRUE(back->isGridOn());
    EXPECT_TRUE(back->hiddenLinesRemoved());
    EXPECT_TRUE(back->isLayerFrozenInViewport(m_walls));
    EXPECT_TRUE(back->isLayerFrozenInViewport(m_doors));
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    (void)back->getUcs(origin, xAxis, yAxis);
    EXPECT_EQ(origin, KtGePoint3d(1, 2, 3));
    EXPECT_EQ(xAxis, KtGeVector3d(0, 1, 0));
    EXPECT_EQ(yAxis, KtGeVector3d(-1, 0, 0));
    EXPECT_EQ(back->elevation(), 2.5);
    EXPECT_EQ(back->renderMode(), KtDbAbstractViewTableRecord::kHiddenLine);
    EXPECT_EQ(back->gridMajor(), 7);
    EXPECT_EQ(back->brightness(), 30.0);
    EXPECT_EQ(back->contrast(), 20.0);
    EXPECT_TRUE(back->isGridFollow());
    EXPECT_TRUE(back->isLocked());
    // A new viewport is on, so finding this one off shows that the state was carried over.
    EXPECT_FALSE(back->isOn());
    // The MVIEW block was the sole content here, so taking it out leaves no "ACAD" data, unlike
    // the first test, where KEEP stays.
    EXPECT_TRUE(back->xData(L"ACAD") == nullptr);
    // Every section is read back: the xrecord and the dictionary made for it are gone.
    EXPECT_TRUE(back->extensionDictionary().isNull() || back->extensionDictionary().isErased());
    (void)back->close();
}

TEST_F(ViewportRoundTripTest, DamagedMviewBlockChangesNothingAndMissingLayersAreDropped)
{
    const KtDbObjectId id = addViewport();
    KtDbViewport *viewport = open(id);
    ASSERT_NE(viewport, nullptr);
    // A block cut short after the view target.
    resbuf *damaged = ktutBuildList(1001, L"ACAD", 1000, L"MVIEW", 1002, L"{", 1070, 16, 0);
    ASSERT_NE(damaged, nullptr);
    resbuf *target = ktutNewRb(1010);
    target->resval.rpoint[0] = 1;
    target->resval.rpoint[1] = 2;
    target->resval.rpoint[2] = 3;
    // The point is linked to the tail by hand and becomes the fifth and last item, with no closing
    // brace after it. Releasing the head then frees it too.
    ktutLastResBuf(damaged)->rbnext = target;
    ASSERT_EQ(viewport->setXData(damaged), Tavo::eOk);
    (void)ktutRelRb(damaged);
    (void)vpRtImpOf(viewport)->composeForLoad(viewport, 0, KtDb::kDwgAC1014);
    // The block does hold a target of (1, 2, 3), yet the viewport keeps the origin. Values read
    // before the break must not be applied on their own.
    EXPECT_EQ(viewport->viewTarget(), KtGePoint3d());
    // All five items are still there, so a block that cannot be read is left in place and not
    // stripped.
    EXPECT_EQ(acadItems(viewport).size(), 5u);

    // A frozen layer erased since the save does not come back, and a zero view height in the
    // block leaves the view height.
    KtArray<KtDbObjectId> frozen;
    frozen.append(m_walls);
    frozen.append(m_doors);
    (void)viewport->freezeLayersInViewport(frozen);
    (void)viewport->setViewHeight(0.0);
    KtDbObject *replaceObj = nullptr;
    KtDbObjectId replaceId;
    bool exchange = false;
    (void)viewport->decomposeForSave(KtDb::kDwgAC1014, replaceObj, replaceId, exchange);
    (void)viewport->thawAllLayersInViewport();
    (void)viewport->setViewHeight(12.0);
    // Since the save the viewport has been thawed and given a view height of 12. A layer found
    // frozen below can therefore come from the block alone, and a height of 0 would show that the
    // block's value had been taken.
    KtDbObject *layer = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(layer, m_doors, KtDb::kForWrite), Tavo::eOk);
    (void)layer->erase();
    (void)layer->close();
    (void)vpRtImpOf(viewport)->composeForLoad(viewport, 0, KtDb::kDwgAC1014);
    EXPECT_TRUE(viewport->isLayerFrozenInViewport(m_walls));
    EXPECT_FALSE(viewport->isLayerFrozenInViewport(m_doors));
    EXPECT_EQ(viewport->viewHeight(), 12.0);
    (void)viewport->close();
}

} // namespace
