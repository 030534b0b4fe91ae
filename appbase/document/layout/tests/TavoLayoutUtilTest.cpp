// The default viewports of a layout shown for the first time, the overall viewport, the test for
// a layout never set up, the header's top viewport and the conversion through the active
// viewport.

#include "TavoLayoutUtil.h"

#include "KtCmColor.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLayoutManager.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "PvCrtShims.h"
#include "PvDbTestHost.h"
#include "PvTestActiveDocument.h"
#include "PvTestSupport.h"
#include "TavoGraphics.h"
#include "TavoImpInternalServices.h"
#include "TavoLayoutTestDrawing.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Expected values come from decimal factors such as 1.02, so positions, sizes and angles are
// compared within this absolute tolerance instead of exactly.
constexpr double kViewTol = 1e-9;

// What a test reads back of a viewport.
struct ViewportValues
{
    KtGePoint3d centre;
    double width = 0.0;
    double height = 0.0;
    KtGePoint2d viewCentre;
    double viewHeight = 0.0;
    KtGePoint3d target;
    KtGeVector3d direction;
    double twist = 0.0;
    int number = 0;
    // Starts true, the opposite of what the overall viewport must report, so a viewport that could
    // not be read does not pass that check by its default.
    bool iconAtOrigin = true;
    KtDbObjectId layer;
    unsigned short colorIndex = 0;
    // The record in the VX table that stands for the viewport. The header's top viewport is
    // compared with this id, not with the id of the viewport entity.
    KtDbObjectId vxRecord;
};

// A new metric drawing ("Model", "Layout1" as paper space and "Layout2") as the working
// database of a host whose internal services are the application's, with paper space current.
class TavoLayoutUtilTest : public TavoLayoutTestDrawing
{
protected:
    // No transaction manager is passed, so the host's working one is null in these tests. The
    // extents test also calls this by hand to get a new drawing for each case.
    void SetUp() override
    {
        startRuntime();
        openDrawing();
    }

    // Gives the ids in the order the block's iterator yields them. The tests rely on that order:
    // made[0] is the overall viewport and made[1] the model viewport. A block that does not open
    // records a failure and gives an empty list.
    static std::vector<KtDbObjectId> entitiesOf(KtDbObjectId blockId)
    {
        std::vector<KtDbObjectId> ids;
        KtDbBlockTableRecord *block = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(blockId, block, KtDb::kForRead), Tavo::eOk);
        if (!block)
            return ids;
        KtDbBlockTableRecordIterator *it = nullptr;
        EXPECT_EQ(block->newIterator(it), Tavo::eOk);
        // The expectation above does not stop the helper, so the loop has to cope with an iterator
        // that was never made.
        for (; it && !it->done(); it->step()) {
            KtDbObjectId id;
            if (it->getEntityId(id) == Tavo::eOk)
                ids.push_back(id);
        }
        // The iterator belongs to the caller and goes before the block it walks is closed.
        delete it;
        (void)block->close();
        return ids;
    }

    // Copies the values out while the viewport is open for reading and closes it again, so that a
    // test can compare several viewports without holding one open. If the open fails, the failure
    // is recorded and the defaults come back, with number 0.
    static ViewportValues valuesOf(KtDbObjectId id)
    {
        ViewportValues values;
        KtDbViewport *viewport = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, viewport, KtDb::kForRead), Tavo::eOk);
        if (!viewport)
            return values;
        values.centre = viewport->centerPoint();
        values.width = viewport->width();
        values.height = viewport->height();
        values.viewCentre = viewport->viewCenter();
        values.viewHeight = viewport->viewHeight();
        values.target = viewport->viewTarget();
        values.direction = viewport->viewDirection();
        values.twist = viewport->twistAngle();
        values.number = viewport->number();
        values.iconAtOrigin = viewport->isUcsIconAtOrigin();
        values.layer = viewport->layerId();
        values.colorIndex = viewport->color().colorIndex();
        values.vxRecord = viewport->vxTableRecordId();
        (void)viewport->close();
        return values;
    }

    // The model viewport (the second) of a fresh Layout1 on a 100 by 50 paper.
    ViewportValues modelViewportOfLayout1()
    {
        // The paper must have its size before the viewports are built, because the model viewport
        // is measured from the printable area: 100 by 50 gives one of 80 by 40.
        sizePaper(L"Layout1", 100, 50);
        TavoLayoutUtil::buildDefaultViewport(m_db.get(), layoutId(L"Layout1"));
        const std::vector<KtDbObjectId> made = entitiesOf(blockOf(L"Layout1"));
        EXPECT_EQ(made.size(), 2u);
        // A wrong count has only been recorded as a failure at this point, so the index is guarded
        // and default values are returned instead.
        return made.size() == 2 ? valuesOf(made[1]) : ViewportValues();
    }

    // Changes the drawing's active model view. It has to run before the default viewports are
    // built, since they take target, direction and twist from this record. A failed ASSERT here
    // leaves this helper but not the calling test.
    void setActiveView(const KtGePoint3d &target, const KtGeVector3d &direction, double twist)
    {
        KtDbViewportTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(TavoLayoutUtil::getActiveVport(m_db.get()), record,
                                   KtDb::kForWrite),
                  Tavo::eOk);
        record->setTarget(target);
        record->setViewDirection(direction);
        record->setViewTwist(twist);
        (void)record->close();
    }
};

// Moves every point it converts by (1, 2, 3).
class ShiftingViewport : public TavoViewport
{
public:
    // Each axis moves by a different amount, so a swapped or dropped coordinate would show: (1, 1,
    // 1) must become (2, 3, 4).
    KtGePoint3d ucs2rpp(const KtGePoint3d &point) const override
    {
        return KtGePoint3d(point.x + 1, point.y + 2, point.z + 3);
    }
};

class ViewportGraphics : public TavoGraphics
{
public:
    TavoViewport *activeTavoViewport() const override { return viewport; }

    // Not owned. It stays null until a test sets it, which gives the case of graphics without an
    // active viewport.
    TavoViewport *viewport = nullptr;
};

} // namespace

TEST_F(TavoLayoutUtilTest, DefaultViewportsOfAFreshLayout)
{
    // Paper limits and plot paper differ on purpose: the overall viewport follows the limits of
    // 420 by 297, the model viewport the 100 by 50 paper.
    ASSERT_EQ(m_db->setPlimmin(KtGePoint2d(0, 0)), Tavo::eOk);
    ASSERT_EQ(m_db->setPlimmax(KtGePoint2d(420, 297)), Tavo::eOk);
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    // Set before the viewports are made, since both must take the drawing's current colour, index
    // 1.
    ASSERT_EQ(m_db->setCecolor(red), Tavo::eOk);
    sizePaper(L"Layout1", 100, 50);
    ASSERT_TRUE(TavoLayoutUtil::getOverAllViewportId(m_db.get()).isNull());

    // The null database stands for the host's working one: the viewports turn up in m_db.
    TavoLayoutUtil::loadLayoutViewports(nullptr, layoutId(L"Layout1"));

    const std::vector<KtDbObjectId> made = entitiesOf(blockOf(L"Layout1"));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(TavoLayoutUtil::getOverAllViewportId(m_db.get()), made[0]);

    // The overall viewport stands a little beyond the paper limits.
    const ViewportValues overall = valuesOf(made[0]);
    EXPECT_NEAR(overall.centre.x, 210.0, kViewTol);
    EXPECT_NEAR(overall.centre.y, 148.5, kViewTol);
    // Both sides are the limits times 1.058: 420 * 1.058 = 444.36 and 297 * 1.058 = 314.226.
    EXPECT_NEAR(overall.width, 444.36, kViewTol);
    EXPECT_NEAR(overall.height, 314.226, kViewTol);
    EXPECT_NEAR(overall.viewCentre.x, 210.0, kViewTol);
    EXPECT_NEAR(overall.viewCentre.y, 148.5, kViewTol);
    // View height equals viewport height and the view centre equals the centre on paper, so the
    // overall viewport shows the paper at a scale of one to one.
    EXPECT_NEAR(overall.viewHeight, 314.226, kViewTol);
    EXPECT_FALSE(overall.iconAtOrigin);
    EXPECT_EQ(overall.number, 1);
    EXPECT_EQ(header().topvpind(), overall.vxRecord);

    // The model viewport covers the middle eight tenths of the printable area (0,0)-(100,50).
    const ViewportValues model = valuesOf(made[1]);
    // The edges are worked out from centre and size. A tenth of the paper is left free on each
    // side: 10 of 100 across and 5 of 50 upwards.
    EXPECT_NEAR(model.centre.x - model.width / 2, 10.0, kViewTol);
    EXPECT_NEAR(model.centre.x + model.width / 2, 90.0, kViewTol);
    EXPECT_NEAR(model.centre.y - model.height / 2, 5.0, kViewTol);
    EXPECT_NEAR(model.centre.y + model.height / 2, 45.0, kViewTol);
    EXPECT_EQ(model.number, 2);

    for (const ViewportValues *values : {&overall, &model}) {
        EXPECT_EQ(values->layer, m_db->layerZero());
        EXPECT_EQ(values->colorIndex, 1);
        KtDbVXTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(values->vxRecord, record, KtDb::kForRead), Tavo::eOk);
        // The link has to hold both ways: the viewport names its record and the record names the
        // viewport. Comparing addresses tells which of the two ids is due in this round.
        EXPECT_EQ(record->viewportEntityId(), values == &overall ? made[0] : made[1]);
        (void)record->close();
    }

    // Shown again, the layout keeps what it has.
    TavoLayoutUtil::loadLayoutViewports(m_db.get(), layoutId(L"Layout1"));
    EXPECT_EQ(entitiesOf(blockOf(L"Layout1")).size(), 2u);
}

TEST_F(TavoLayoutUtilTest, ModelSpaceAndUnopenableLayoutsGetNoViewports)
{
    // With tilemode on, model space is current, and even a valid paper layout is left without
    // viewports.
    setTilemode(true);
    TavoLayoutUtil::loadLayoutViewports(m_db.get(), layoutId(L"Layout1"));
    EXPECT_TRUE(entitiesOf(blockOf(L"Layout1")).empty());
    setTilemode(false);
    TavoLayoutUtil::buildDefaultViewport(m_db.get(), KtDbObjectId());
    // The id of layer zero is valid but names no layout, so this covers an object of the wrong
    // class, where the line before covers a null id.
    TavoLayoutUtil::loadLayoutViewports(m_db.get(), m_db->layerZero());
    EXPECT_TRUE(entitiesOf(blockOf(L"Layout1")).empty());
    EXPECT_TRUE(TavoLayoutUtil::getOverAllViewportId(m_db.get()).isNull());
}

TEST_F(TavoLayoutUtilTest, ModelViewFitsTheDrawingAsTheActiveViewSeesIt)
{
    // The model viewport is 80 by 40, twice as wide as high.
    struct Case
    {
        const char *name;
        KtGePoint3d extMin;
        KtGePoint3d extMax;
        KtGePoint3d target;
        KtGeVector3d direction;
        // Measured in the plane of the view from the target, not in world coordinates: the box
        // middle (5, 5) seen from the target (2, 3) is (3, 2).
        KtGePoint2d viewCentre;
        double viewHeight;
    };

    const KtGeVector3d plan(0, 0, 1);
    // The height is the larger of the box's height and its width times 40 / 80, and then 1.02
    // times that. The square box gives max(10, 5) = 10, so 10.2; the wide one gives max(10, 50) =
    // 50, so 51. Seen from the front, x runs across and z upwards, so the last box but one counts
    // as 1 wide and 30 high.
    const Case cases[] = {
            {"square box: its height", KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0),
             KtGePoint3d(0, 0, 0), plan, KtGePoint2d(5, 5), 10 * 1.02},
            {"wide box: its width", KtGePoint3d(0, 0, 0), KtGePoint3d(100, 10, 0),
             KtGePoint3d(0, 0, 0), plan, KtGePoint2d(50, 5), 40.0 * 100 / 80 * 1.02},
            {"flat box: its width", KtGePoint3d(0, 3, 0), KtGePoint3d(40, 3, 0),
             KtGePoint3d(0, 0, 0), plan, KtGePoint2d(20, 3), 40.0 * 40 / 80 * 1.02},
            {"view centre seen from the target", KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0),
             KtGePoint3d(2, 3, 0), plan, KtGePoint2d(3, 2), 10 * 1.02},
            {"view from the front shows the height in z", KtGePoint3d(0, 0, 0),
             KtGePoint3d(1, 1, 30), KtGePoint3d(0, 0, 0), KtGeVector3d(0, -1, 0),
             KtGePoint2d(0.5, 15), 30 * 1.02},
            // A box of no size gives no height to fit: the view is as high as the viewport.
            {"one point: the viewport's height", KtGePoint3d(4, 4, 0), KtGePoint3d(4, 4, 0),
             KtGePoint3d(0, 0, 0), plan, KtGePoint2d(4, 4), 40 * 1.02},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new drawing, or Layout1 would still hold the viewports of the case
        // before and the count of two would fail. TearDown comes first so that the host lets go of
        // the old database before openDrawing replaces it.
        TearDown();
        SetUp();
        ASSERT_EQ(m_db->setExtmin(c.extMin), Tavo::eOk);
        ASSERT_EQ(m_db->setExtmax(c.extMax), Tavo::eOk);
        setActiveView(c.target, c.direction, 0.0);
        const ViewportValues model = modelViewportOfLayout1();
        EXPECT_NEAR(model.viewCentre.x, c.viewCentre.x, kViewTol);
        EXPECT_NEAR(model.viewCentre.y, c.viewCentre.y, kViewTol);
        EXPECT_NEAR(model.viewHeight, c.viewHeight, kViewTol);
        EXPECT_NEAR(model.target.distanceTo(c.target), 0.0, kViewTol);
        // Both directions are brought to unit length, so a difference in length alone does not
        // fail the case.
        EXPECT_TRUE(model.direction.normal().isEqualTo(c.direction.normal()));
    }
}

TEST_F(TavoLayoutUtilTest, ADrawingWithoutExtentsFitsItsLimits)
{
    // A minimum above the maximum is a box that encloses nothing, which marks the extents as not
    // set and makes the view fall back on the limits.
    ASSERT_EQ(m_db->setExtmin(KtGePoint3d(1e20, 1e20, 1e20)), Tavo::eOk);
    ASSERT_EQ(m_db->setExtmax(KtGePoint3d(-1e20, -1e20, -1e20)), Tavo::eOk);
    // The limits are 40 wide and 60 high. Unequal sides are needed here, since a square would give
    // the same height whether or not the twist was applied.
    ASSERT_EQ(m_db->setLimmin(KtGePoint2d(-10, 0)), Tavo::eOk);
    ASSERT_EQ(m_db->setLimmax(KtGePoint2d(30, 60)), Tavo::eOk);
    // The twist of the active view reaches the new view, which turns the limits with it.
    setActiveView(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), 3.14159265358979323846 / 2);
    const ViewportValues model = modelViewportOfLayout1();
    EXPECT_NEAR(model.twist, 3.14159265358979323846 / 2, kViewTol);
    // Seen turned a quarter, the limits are 60 wide and 40 high, so their height fills the
    // viewport (unturned, their 60 would), and their middle (10, 30) turns to (-30, 10).
    EXPECT_NEAR(model.viewHeight, 40 * 1.02, kViewTol);
    EXPECT_NEAR(model.viewCentre.x, -30.0, kViewTol);
    EXPECT_NEAR(model.viewCentre.y, 10.0, kViewTol);
}

TEST_F(TavoLayoutUtilTest, FirstActiveLayoutIsOneNeverSetUp)
{
    const KtDbObjectId layout1 = layoutId(L"Layout1");
    // Neither a paper size nor an entity in the block: this is the state that counts as never set
    // up.
    sizePaper(L"Layout1", 0, 0);
    EXPECT_TRUE(TavoLayoutUtil::checkFirstActiveLayout(layout1));

    // A paper size alone sets a layout up, even with an empty block.
    sizePaper(L"Layout2", 210, 297);
    EXPECT_TRUE(entitiesOf(blockOf(L"Layout2")).empty());
    EXPECT_FALSE(TavoLayoutUtil::checkFirstActiveLayout(layoutId(L"Layout2")));

    // The overall viewport alone still counts as never set up; a second viewport does not.
    append(blockOf(L"Layout1"), new KtDbViewport);
    ASSERT_EQ(entitiesOf(blockOf(L"Layout1")).size(), 1u);
    EXPECT_TRUE(TavoLayoutUtil::checkFirstActiveLayout(layout1));
    // The new viewport is handed over to the block, and append closes it, so the test keeps no
    // pointer to it and deletes nothing.
    append(blockOf(L"Layout1"), new KtDbViewport);
    EXPECT_FALSE(TavoLayoutUtil::checkFirstActiveLayout(layout1));

    // Takes back the paper size given above, so that the line alone decides the next answer. One
    // entity that is no viewport is enough to count as set up.
    sizePaper(L"Layout2", 0, 0);
    append(blockOf(L"Layout2"), new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    EXPECT_FALSE(TavoLayoutUtil::checkFirstActiveLayout(layoutId(L"Layout2")));

    // A null id and an id of another class both answer false, the same as a layout already set up,
    // so false does not prove that the id names a layout.
    EXPECT_FALSE(TavoLayoutUtil::checkFirstActiveLayout(KtDbObjectId()));
    EXPECT_FALSE(TavoLayoutUtil::checkFirstActiveLayout(m_db->layerZero()));
}

TEST_F(TavoLayoutUtilTest, ActiveViewportOfALayoutBecomesTheHeadersTopViewport)
{
    const KtDbObjectId layout1 = layoutId(L"Layout1");
    sizePaper(L"Layout1", 100, 50);
    TavoLayoutUtil::buildDefaultViewport(m_db.get(), layout1);
    const std::vector<KtDbObjectId> made = entitiesOf(blockOf(L"Layout1"));
    ASSERT_EQ(made.size(), 2u);

    KtDbLayout *layout = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(layout1, layout, KtDb::kForWrite), Tavo::eOk);
    auto *imp = static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
    // The model viewport is chosen rather than the overall one, because the overall viewport's
    // record is what a newly shown layout puts in the header anyway.
    EXPECT_EQ(imp->setActiveVpId(made[1]), Tavo::eOk);
    (void)layout->close();
    EXPECT_TRUE(TavoLayoutUtil::saveAcitveVp2DbHeader(m_db.get(), layout1));
    EXPECT_EQ(header().topvpind(), valuesOf(made[1]).vxRecord);

    // A layout without an active viewport clears the reference.
    EXPECT_TRUE(TavoLayoutUtil::saveAcitveVp2DbHeader(nullptr, layoutId(L"Layout2")));
    EXPECT_TRUE(header().topvpind().isNull());

    // A layout that does not open is reported as false, unlike one without an active viewport,
    // which answers true and clears the header.
    EXPECT_FALSE(TavoLayoutUtil::saveAcitveVp2DbHeader(m_db.get(), KtDbObjectId()));
}

TEST_F(TavoLayoutUtilTest, UserPointsConvertThroughTheActiveViewport)
{
    // The sevens are a marker that is neither the input nor its shifted value, so an untouched
    // result can be told from a converted one.
    KtGePoint3d out(7, 7, 7);
    TavoLayoutUtil::ucs2rp(KtGePoint3d(1, 1, 1), out);
    EXPECT_NEAR(out.distanceTo(KtGePoint3d(7, 7, 7)), 0.0, kViewTol);

    PvTestActiveDocument document;
    ViewportGraphics graphics;
    // Now there is a document with graphics, but its viewport is still null, so the point must
    // again be left as it was.
    document.activeGraphics = &graphics;
    TavoLayoutUtil::ucs2rp(KtGePoint3d(1, 1, 1), out);
    EXPECT_NEAR(out.distanceTo(KtGePoint3d(7, 7, 7)), 0.0, kViewTol);

    ShiftingViewport viewport;
    graphics.viewport = &viewport;
    TavoLayoutUtil::ucs2rp(KtGePoint3d(1, 1, 1), out);
    EXPECT_NEAR(out.distanceTo(KtGePoint3d(2, 3, 4)), 0.0, kViewTol);
}

TEST_F(TavoLayoutUtilTest, SwitchingToALayoutShownFirstGivesItsViewports)
{
    // The database's own switch asks the host to bring Layout2 in.
    sizePaper(L"Layout2", 100, 50);
    // The database's own manager, not the application's, so the viewports can only come in through
    // the host's internal services.
    KtDbLayoutManagerBase manager;
    ASSERT_EQ(manager.setCurrentLayout(L"Layout2"), Tavo::eOk);
    EXPECT_EQ(header().paperSpace(), blockOf(L"Layout2"));
    const std::vector<KtDbObjectId> made = entitiesOf(blockOf(L"Layout2"));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(TavoLayoutUtil::getOverAllViewportId(m_db.get()), made[0]);
    // Layout1 was current when the drawing was opened, but it was never switched to, so it has no
    // viewports yet.
    EXPECT_TRUE(entitiesOf(blockOf(L"Layout1")).empty());

    // Back and forth again brings no further viewports.
    ASSERT_EQ(manager.setCurrentLayout(L"Layout1"), Tavo::eOk);
    ASSERT_EQ(manager.setCurrentLayout(L"Layout2"), Tavo::eOk);
    EXPECT_EQ(entitiesOf(blockOf(L"Layout2")).size(), 2u);
    // The switch back was the first showing of Layout1, so it received its own two viewports then,
    // while the count for Layout2 stayed the same.
    EXPECT_EQ(entitiesOf(blockOf(L"Layout1")).size(), 2u);

    // A layout id that does not open is refused before anything changes.
    EXPECT_EQ(m_scope.host.internal.pvLoadLayoutViewports(m_db.get(), KtDbObjectId()),
              Tavo::eNullObjectId);
    // Nor does model space ever become the paper space through it.
    EXPECT_EQ(m_scope.host.internal.pvLoadLayoutViewports(m_db.get(), layoutId(L"Model")),
              Tavo::eInvalidInput);
    EXPECT_EQ(header().paperSpace(), blockOf(L"Layout2"));
}

TEST_F(TavoLayoutUtilTest, ADrawingWithoutAnActiveViewGetsAPlanView)
{
    KtDbViewportTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(TavoLayoutUtil::getActiveVport(m_db.get()), record, KtDb::kForWrite),
              Tavo::eOk);
    // The record gets a slanted direction before it is erased, so a view still read from the
    // erased record would show up as (1, 1, 1) instead of the plan direction.
    record->setViewDirection(KtGeVector3d(1, 1, 1));
    ASSERT_EQ(record->erase(), Tavo::eOk);
    (void)record->close();
    ASSERT_TRUE(TavoLayoutUtil::getActiveVport(m_db.get()).isNull());

    const ViewportValues model = modelViewportOfLayout1();
    EXPECT_TRUE(model.direction.normal().isEqualTo(KtGeVector3d(0, 0, 1)));
    EXPECT_NEAR(model.target.distanceTo(KtGePoint3d(0, 0, 0)), 0.0, kViewTol);
    EXPECT_NEAR(model.twist, 0.0, kViewTol);
    // Only the sign is checked, because this test sets neither extents nor limits from which an
    // exact height could be worked out.
    EXPECT_GT(model.viewHeight, 0.0);
}

TEST_F(TavoLayoutUtilTest, ADrawingsOwnLayoutsKeepTheirViewports)
{
    const std::string path = pvCorpusPath("dwg/libredwg/test__test-data__example_2000.dwg");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "corpus drawing missing";
    // The host must let go of the drawing from SetUp first, since the assignment below destroys
    // it.
    m_scope.host.setWorkingDatabase(nullptr);
    // Made without the default contents, because readDwgFile fills the database from the file.
    m_db = std::make_unique<KtDbDatabase>(false, true);
    ASSERT_EQ(m_db->readDwgFile(pvUtf8ToWide(path.c_str()).c_str()), Tavo::eOk);
    m_scope.host.setWorkingDatabase(m_db.get());
    setTilemode(false);

    // The paper space the file left current names its overall viewport in the VX table.
    const KtDbObjectId overall = TavoLayoutUtil::getOverAllViewportId(m_db.get());
    ASSERT_TRUE(overall.isValid());
    KtDbViewport *viewport = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(overall, viewport, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(KtDbViewport::isOverallVport(viewport));
    (void)viewport->close();

    // Every paper layout of the file, switched to, keeps the viewports it was saved with.
    std::vector<std::wstring> names;
    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(m_db->getLayoutDictionary(dict, KtDb::kForRead), Tavo::eOk);
    KtDbDictionaryIterator *it = dict->newIterator();
    for (; it && !it->done(); it->next()) {
        // Model space is told apart by its object id, not by comparing names, so the case of the
        // entry's name does not matter.
        if (it->objectId() != layoutId(L"Model"))
            names.emplace_back(it->name());
    }
    delete it;
    (void)dict->close();
    // Without this check, a file that gave no paper layouts would pass, as the loop below would
    // test nothing.
    ASSERT_FALSE(names.empty());
    KtDbLayoutManagerBase manager;
    for (const std::wstring &name : names) {
        SCOPED_TRACE(pvWideToUtf8(name.c_str()));
        const std::size_t before = entitiesOf(blockOf(name.c_str())).size();
        // Asked before the switch, because a layout taken for one never set up would be given
        // default viewports by it, and the count taken above would no longer match.
        EXPECT_FALSE(TavoLayoutUtil::checkFirstActiveLayout(layoutId(name.c_str())));
        ASSERT_EQ(manager.setCurrentLayout(name.c_str()), Tavo::eOk);
        EXPECT_EQ(header().paperSpace(), blockOf(name.c_str()));
        EXPECT_EQ(entitiesOf(blockOf(name.c_str())).size(), before);
        EXPECT_TRUE(TavoLayoutUtil::getOverAllViewportId(m_db.get()).isValid());
    }
}
