// The graphics system's views select into the application's selection sets through the host
// table that the application fills.
#include "TavoSelectSetHostServices.h"

#include "ITavoViewport.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbLine.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoManager.h"
#include "PvEntityTestSupport.h"
#include "PvGsHostServices.h"
#include "PvGsModuleClasses.h"
#include "PvGsTestFakes.h"
#include "TavoEntSelectParameter.h"
#include "TavoSelectSet.h"

#include <gtest/gtest.h>

namespace selsethostt {

/// A display object that is always hit, with the sub-entity paths the test gives it.
class SelsetHostHitDo : public PvDoDisplayObject
{
public:
    bool isSelected(const PvDoSelectorLink &, const PvGrMatrix3d &, PvDoSelectContext &,
                    PvVector<PvDoFullSubentPathGsMarker> &paths, int) override
    {
        for (const PvDoFullSubentPathGsMarker &entry : nested)
            paths.push_back(entry);
        return true;
    }

    std::vector<PvDoFullSubentPathGsMarker> nested;
};

/// A plan view whose world box of a rectangle is the rectangle over z -100..100.
class SelsetHostView : public PvFakeGsView
{
public:
    bool getWCSExtentsByRPPExtents(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                                   KtGeExtents3d &box) override
    {
        const KtGeMatrix3d toWorld = (projectionMatrix() * viewingMatrix()).inverse();
        const KtGePoint3d low = toWorld * corner1;
        const KtGePoint3d high = toWorld * corner2;
        box = KtGeExtents3d(KtGePoint3d(low.x, low.y, -100), KtGePoint3d(high.x, high.y, 100));
        return true;
    }
};

/// A model space indexed by a fake device and drawn under a real view, with the application's
/// selection members in the host table.
class TavoSelectSetHostServicesTest : public PvEntityDatabaseTest
{
protected:
    TavoSelectSetHostServicesTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        PvGsHostServices &host = PvGsHostServices::instance();
        m_saved = host;
        tavoFillSelectSetHostServices(host);
        manager.setDatabase(db.get());
        device.setManager(&manager);
        view.setDevice(&device);
        view.setTavoViewport(&viewport);
        space = db->currentSpaceId();
        device.setModelSpaceId(space);
        doManager = manager.displayObjectManager();
        PvDoDisplayObject *root = doManager->createDisplayObject();
        doManager->addViewAndDispplayObject(&view, root);
        spaceDo = new PvDoComplexDisplayObject;
        root->addWorldDrawDisplayObject(space, spaceDo);
    }

    void TearDown() override
    {
        doManager->deleteDisplayObject(&view);
        PvGsHostServices::instance() = m_saved;
        PvEntityDatabaseTest::TearDown();
    }

    /// A model-space line indexed in the box (x0, y0)-(x1, y1) and drawn by a hit display object.
    SelsetHostHitDo &add(double x0, double y0, double x1, double y1, KtDbObjectId &id)
    {
        auto *line = new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, space, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, line), Tavo::eOk);
        (void)line->close();
        (void)object->close();
        device.modelSpaceIndex()->insert(id, PvGsExtents3d(x0, y0, 0, x1, y1, 0));
        auto *displayObject = new SelsetHostHitDo;
        spaceDo->addWorldDrawDisplayObject(id, displayObject);
        return *displayObject;
    }

    PvGsManagerImpl manager;
    PvFakeGsDevice device;
    ITavoViewport viewport;
    SelsetHostView view;
    KtDbObjectId space;
    PvDoManager *doManager = nullptr;
    PvDoComplexDisplayObject *spaceDo = nullptr;

private:
    PvGsHostServices m_saved;
};

} // namespace selsethostt

using namespace selsethostt;

TEST_F(TavoSelectSetHostServicesTest, AViewSelectsIntoASetWithInformationAndTheUniquenessRule)
{
    KtDbObjectId first;
    KtDbObjectId second;
    add(10, 10, 20, 20, first);
    SelsetHostHitDo &nestedDo = add(30, 30, 40, 40, second);
    PvDoFullSubentPathGsMarker hit;
    hit.path.push_back(first);
    hit.gsMarker = 3;
    nestedDo.nested = {hit};

    TavoEntSelectParameter parameter;
    parameter.points.push_back(KtGePoint3d(0, 0, 0));
    parameter.points.push_back(KtGePoint3d(100, 100, 0));
    parameter.firstCorner = KtGePoint3d(0, 0, 0);
    parameter.secondCorner = KtGePoint3d(100, 100, 0);
    parameter.selectionType = 2;
    parameter.selectionMode = 0;
    TavoSelectSet set;
    ASSERT_TRUE(view.selectByParameter(parameter, set, true, nullptr));
    ASSERT_EQ(set.length(), 2);
    TavoSelectSet::Iterator it = set.findMain(first);
    ASSERT_TRUE(it.isValid());
    ASSERT_NE(it.selectedEntityInfo(), nullptr);
    EXPECT_EQ(it.selectedEntityInfo()->selType, 2);
    EXPECT_EQ(it.selectedEntityInfo()->selMode, 0);
    EXPECT_EQ(it.selectedEntityInfo()->points.length(), 2);
    EXPECT_TRUE(set.findMain(second).isValid());

    // Selecting again adds nothing to a unique set, and the view asked the set for that.
    ASSERT_TRUE(view.selectByParameter(parameter, set, true, nullptr));
    EXPECT_EQ(set.length(), 2);
    set.setUnique(false);
    ASSERT_TRUE(view.selectByParameter(parameter, set, true, nullptr));
    EXPECT_EQ(set.length(), 4);

    // A pick rewrites the information of every entry as a pick at the pick point.
    const KtGePoint3d pick(12, 13, 0);
    TavoEntSelectParameter pickParameter;
    pickParameter.points.push_back(pick);
    pickParameter.selectionType = 0;
    TavoSelectSet picked;
    ASSERT_TRUE(view.selectByPickParam(pickParameter, pick, first, picked, nullptr));
    ASSERT_EQ(picked.length(), 1);
    TavoSelectedEntInfo *info = picked.findMain(first).selectedEntityInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->selType, 0);
    ASSERT_EQ(info->points.length(), 1);
    EXPECT_EQ(info->points[0], pick);
}
