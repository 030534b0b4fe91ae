// Tests of the view, viewport and coordinate-system variables.
#include "PvSysvarViewAccessors.h"

#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbUcsConversion.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "PvDoSelectorLink.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValueTestSupport.h"
#include "PvSysvarViewTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A UCS turned a quarter about z and moved to (10, 0, 0): user x is world y, user y is world
// -x. Display points sit 100 off the user plane's origin, virtual-screen points at half scale.
class PvViewAccTurnedViewport : public PvSysvarTestViewport
{
public:
    KtGePoint3d wcs2ucs(const KtGePoint3d &p) const override { return {p.y, 10.0 - p.x, p.z}; }

    KtGeVector3d wcs2ucs(const KtGeVector3d &v) const override { return {v.y, -v.x, v.z}; }

    KtGePoint3d ucs2wcs(const KtGePoint3d &p) const override { return {10.0 - p.y, p.x, p.z}; }

    bool dcs2ucsp(const KtGePoint2d &p, KtGePoint3d &out) const override
    {
        out = KtGePoint3d(p.x + 100.0, p.y + 100.0, 0.0);
        return true;
    }

    KtGePoint3d vscs2ucs(const KtGePoint3d &p) const override
    {
        return {2.0 * p.x, 2.0 * p.y, 2.0 * p.z};
    }
};

// A drawing, an active document whose active viewport and graphics show one view, and the
// view showing the drawing's active viewport table record.
class PvViewAccTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewport.view = &view;
        graphics.view = &view;
        graphics.viewport = &viewport;
        doc.viewport = &viewport;
        doc.activeGraphics = &graphics;
        recordId = ktdbGetCurVportTableRecordId(drawing.database());
        ASSERT_FALSE(recordId.isNull());
        view.setShownObject(recordId);
    }

    // A floating viewport entity of the drawing, not owned by any space.
    KtDbObjectId addViewportEntity()
    {
        KtDbObjectId id;
        auto *entity = new KtDbViewport;
        EXPECT_EQ(drawing.database()->addKtDbObject(id, entity), Tavo::eOk);
        (void)entity->close();
        return id;
    }

    // A further viewport table record of the active viewport's name, as tiled viewports have.
    KtDbObjectId addActiveRecord(double backClip)
    {
        KtDbViewportTable *table = nullptr;
        KtDbObjectId id;
        EXPECT_EQ(ktdbOpenObjectAs(drawing.database()->viewportTableId(), table, KtDb::kForWrite),
                  Tavo::eOk);
        if (!table)
            return id;
        auto *record = new KtDbViewportTableRecord;
        EXPECT_EQ(record->setName(L"*Active"), Tavo::eOk);
        record->setBackClipDistance(backClip);
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    }

    PvSysvarTestDrawing drawing;
    PvTestActiveDocument doc;
    // The viewport outlives the view, which tells it when it goes.
    PvViewAccTurnedViewport viewport;
    PvFakeGsView view;
    PvSysvarTestGraphics graphics;
    KtDbObjectId recordId;
};

const PvSysvarLink &viewAccRow(const wchar_t *name)
{
    const PvSysvarLink *row = sysvarTestRow(name);
    EXPECT_NE(row, nullptr) << std::wstring(name).size();
    static const PvSysvarLink kNone = {};
    return row ? *row : kNone;
}

// The value of the named variable read through its row; RTERROR when the getter refuses.
int viewAccRead(const wchar_t *name, resbuf &rb)
{
    rb = resbuf{};
    return tavoGetSysvar(&viewAccRow(name), &rb, true);
}

short viewAccShort(const wchar_t *name)
{
    resbuf rb{};
    EXPECT_EQ(viewAccRead(name, rb), RTNORM) << "reading a 16-bit variable";
    return rb.resval.rint;
}

KtGePoint3d viewAccPoint(const wchar_t *name)
{
    resbuf rb{};
    EXPECT_EQ(viewAccRead(name, rb), RTNORM) << "reading a point variable";
    return {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]};
}

int viewAccWrite(const wchar_t *name, const resbuf &value)
{
    return tavoSetSysvar(&viewAccRow(name), &value);
}

void expectPoint(const KtGePoint3d &actual, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(actual.x, x);
    EXPECT_DOUBLE_EQ(actual.y, y);
    EXPECT_DOUBLE_EQ(actual.z, z);
}

} // namespace

TEST(PvSysvarViewAccessors, WithoutADrawingOnlyUcsFollowAndUcsIconAnswer)
{
    const wchar_t *const failing[] = {L"BACKZ",     L"CVPORT",    L"GRIDDISPLAY", L"GRIDUNIT",
                                      L"LASTCMDPT", L"LASTPOINT", L"SCREENSIZE",  L"TARGET",
                                      L"UCSORG",    L"UCSVP",     L"UCSXDIR",     L"UCSYDIR",
                                      L"VIEWCTR",   L"VIEWDIR",   L"VIEWMODE",    L"VIEWSIZE",
                                      L"VIEWTWIST", L"VSMAX",     L"VSMIN",       L"WORLDUCS"};
    for (const wchar_t *name : failing) {
        resbuf rb{};
        EXPECT_FALSE(tavoGetSysvarValue(&viewAccRow(name), &rb)) << std::wstring(name).c_str();
    }
    resbuf rb{};
    ASSERT_TRUE(tavoGetSysvarValue(&viewAccRow(L"UCSFOLLOW"), &rb));
    EXPECT_EQ(rb.resval.rint, 0);
    ASSERT_TRUE(tavoGetSysvarValue(&viewAccRow(L"UCSICON"), &rb));
    EXPECT_EQ(rb.resval.rint, 3);
    EXPECT_FALSE(ktGetUCSICON(RTSHORT, nullptr, nullptr)) << "a null value is refused";
}

TEST_F(PvViewAccTest, TheViewsSettingsAreReadInUserCoordinates)
{
    view.setViewNumb(2);
    view.setField(300.0, 250.0);
    view.setViewTwist(0.5);
    view.setViewport(0.0, 0.0, 800.0, 600.0);
    view.setViewDirOriginal(KtGeVector3d(1.0, 2.0, 3.0));
    view.setVirtualBoundary(KtGePoint3d(-1.0, -2.0, 0.0), KtGePoint3d(3.0, 4.0, 0.0));

    EXPECT_EQ(viewAccShort(L"CVPORT"), 2);
    resbuf rb{};
    ASSERT_EQ(viewAccRead(L"VIEWSIZE", rb), RTNORM);
    EXPECT_EQ(rb.resval.rreal, 250.0);
    ASSERT_EQ(viewAccRead(L"VIEWTWIST", rb), RTNORM);
    EXPECT_EQ(rb.restype, RTREAL);
    EXPECT_DOUBLE_EQ(rb.resval.rreal, 0.5) << "the twist of the view's axes";
    ASSERT_EQ(viewAccRead(L"SCREENSIZE", rb), RTNORM);
    EXPECT_EQ(rb.restype, RTPOINT);
    EXPECT_EQ(rb.resval.rpoint[0], 800.0);
    EXPECT_EQ(rb.resval.rpoint[1], 600.0);
    expectPoint(viewAccPoint(L"VIEWDIR"), 2.0, -1.0, 3.0);
    expectPoint(viewAccPoint(L"VSMAX"), 6.0, 8.0, 0.0);
    expectPoint(viewAccPoint(L"VSMIN"), -2.0, -4.0, 0.0);

    // Asked as another type, the 3D points refuse rather than deliver a part of the value.
    double coords[3] = {};
    EXPECT_FALSE(ktGetVIEWDIR(RTPOINT, nullptr, coords));
    EXPECT_FALSE(ktGetTARGET(RTPOINT, nullptr, coords));
    EXPECT_FALSE(ktGetVIEWCTR(RTPOINT, nullptr, coords));

    // Read-only: nothing writes them.
    EXPECT_EQ(viewAccWrite(L"VIEWSIZE", sysvarTestReal(1.0)), RTERROR);
}

TEST_F(PvViewAccTest, ViewModeGathersTheViewsFlags)
{
    struct Case
    {
        bool perspective, front, back, follow, atEye;
        short mode;
    };

    const Case cases[] = {{false, false, false, false, false, 0},
                          {true, false, false, false, false, 1},
                          {false, true, true, false, false, 6},
                          {false, false, false, true, true, 24},
                          {true, true, true, true, true, 31}};
    for (const Case &c : cases) {
        view.setPerspective(c.perspective);
        view.setClipping(c.front, c.back);
        view.setUCSFollowMode(c.follow);
        view.setFrontClipAtEye(c.atEye);
        EXPECT_EQ(viewAccShort(L"VIEWMODE"), c.mode);
    }
}

TEST_F(PvViewAccTest, TargetAndCentreComeFromTheShownObject)
{
    KtDbViewportTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(recordId, record, KtDb::kForWrite), Tavo::eOk);
    record->setTarget(KtGePoint3d(1.0, 2.0, 3.0));
    record->setCenterPoint(KtGePoint2d(5.0, 6.0));
    (void)record->close();
    expectPoint(viewAccPoint(L"TARGET"), 2.0, 9.0, 3.0);
    expectPoint(viewAccPoint(L"VIEWCTR"), 105.0, 106.0, 0.0);

    const KtDbObjectId entityId = addViewportEntity();
    KtDbViewport *entity = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(entityId, entity, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(entity->setViewTarget(KtGePoint3d(4.0, 0.0, 1.0)), Tavo::eOk);
    ASSERT_EQ(entity->setViewCenter(KtGePoint2d(-1.0, 2.0)), Tavo::eOk);
    (void)entity->close();
    view.setShownObject(entityId);
    expectPoint(viewAccPoint(L"TARGET"), 0.0, 6.0, 1.0);
    expectPoint(viewAccPoint(L"VIEWCTR"), 99.0, 102.0, 0.0);

    // An object of another class stands for the origin.
    view.setShownObject(drawing.database()->layerZero());
    expectPoint(viewAccPoint(L"TARGET"), 0.0, 10.0, 0.0);
    expectPoint(viewAccPoint(L"VIEWCTR"), 100.0, 100.0, 0.0);
    view.setShownObject(KtDbObjectId());
    resbuf rb{};
    EXPECT_EQ(viewAccRead(L"TARGET", rb), RTERROR) << "no object to open";
}

TEST_F(PvViewAccTest, GridDisplayRoundTripsEveryValueOnRecordsAndEntities)
{
    const KtDbObjectId shown[] = {recordId, addViewportEntity()};
    for (const KtDbObjectId &id : shown) {
        view.setShownObject(id);
        for (short bits = 0; bits <= 15; ++bits) {
            ASSERT_EQ(viewAccWrite(L"GRIDDISPLAY", sysvarTestShort(bits)), RTNORM) << bits;
            EXPECT_EQ(viewAccShort(L"GRIDDISPLAY"), bits);
        }
    }
    KtDbViewport *entity = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(shown[1], entity, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(entity->isGridBoundToLimits()) << "bit 1: not bound to the limits";
    EXPECT_TRUE(entity->isGridAdaptive());
    EXPECT_FALSE(entity->isGridSubdivisionRestricted()) << "bit 4: not restricted";
    EXPECT_TRUE(entity->isGridFollow());
    (void)entity->close();
    EXPECT_EQ(viewAccWrite(L"GRIDDISPLAY", sysvarTestShort(16)), RTERROR) << "out of range";
}

TEST_F(PvViewAccTest, GridUnitGoesToTheViewAndTheShownObject)
{
    const KtDbObjectId entityId = addViewportEntity();
    const KtDbObjectId shown[] = {recordId, entityId};
    for (const KtDbObjectId &id : shown) {
        view.setShownObject(id);
        ASSERT_EQ(viewAccWrite(L"GRIDUNIT", sysvarTestPoint(2.5, 4.0, 0.0)), RTNORM);
        EXPECT_EQ(view.gridUnit().x, 2.5);
        EXPECT_EQ(view.gridUnit().y, 4.0);
        const KtGePoint3d unit = viewAccPoint(L"GRIDUNIT");
        EXPECT_EQ(unit.x, 2.5);
        EXPECT_EQ(unit.y, 4.0);
        view.setGridUnit(KtGePoint2d(1.0, 1.0));
    }
    KtDbViewportTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(recordId, record, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(record->gridIncrements().x, 2.5);
    (void)record->close();
}

TEST_F(PvViewAccTest, GridSettersRefuseAnObjectThatIsNoViewport)
{
    // The settings cannot be stored: the setters answer so instead of success.
    view.setShownObject(drawing.database()->layerZero());
    EXPECT_EQ(viewAccWrite(L"GRIDDISPLAY", sysvarTestShort(3)), RTERROR);
    EXPECT_EQ(viewAccWrite(L"GRIDUNIT", sysvarTestPoint(2.0, 2.0, 0.0)), RTERROR);
    EXPECT_EQ(viewAccWrite(L"UCSFOLLOW", sysvarTestShort(1)), RTERROR);
    resbuf rb{};
    EXPECT_EQ(viewAccRead(L"GRIDDISPLAY", rb), RTERROR);
    EXPECT_EQ(viewAccRead(L"GRIDUNIT", rb), RTERROR);
}

TEST_F(PvViewAccTest, UcsFollowIsSetOnTheViewAndItsDatabaseViewport)
{
    ASSERT_EQ(viewAccWrite(L"UCSFOLLOW", sysvarTestShort(1)), RTNORM);
    EXPECT_TRUE(view.ucsFollowModeOn());
    EXPECT_EQ(viewAccShort(L"UCSFOLLOW"), 1);
    KtDbViewportTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(recordId, record, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(record->ucsFollowMode());
    (void)record->close();

    const KtDbObjectId entityId = addViewportEntity();
    view.setShownObject(entityId);
    ASSERT_EQ(viewAccWrite(L"UCSFOLLOW", sysvarTestShort(1)), RTNORM);
    ASSERT_EQ(viewAccWrite(L"UCSFOLLOW", sysvarTestShort(0)), RTNORM);
    EXPECT_FALSE(view.ucsFollowModeOn());
    KtDbViewport *entity = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(entityId, entity, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(entity->isUcsFollowModeOn());
    (void)entity->close();

    doc.activeGraphics = nullptr;
    EXPECT_EQ(viewAccWrite(L"UCSFOLLOW", sysvarTestShort(1)), RTERROR);
    EXPECT_EQ(viewAccShort(L"UCSFOLLOW"), 0);
}

TEST_F(PvViewAccTest, UcsIconAndUcsVpLiveInTheView)
{
    EXPECT_EQ(viewAccShort(L"UCSICON"), 3);
    ASSERT_EQ(viewAccWrite(L"UCSICON", sysvarTestShort(1)), RTNORM);
    EXPECT_EQ(view.ucsIcon(), 1);
    EXPECT_EQ(view.ucsIconUpdates, 1) << "the icon is shown again";
    EXPECT_EQ(viewAccShort(L"UCSICON"), 1);

    EXPECT_EQ(viewAccShort(L"UCSVP"), 1);
    ASSERT_EQ(viewAccWrite(L"UCSVP", sysvarTestShort(0)), RTNORM);
    EXPECT_FALSE(view.ucsPerVp());
    EXPECT_EQ(viewAccShort(L"UCSVP"), 0);

    // Graphics without a view: UCSVP is 1, and there is nothing to set.
    graphics.view = nullptr;
    EXPECT_EQ(viewAccShort(L"UCSVP"), 1);
    EXPECT_EQ(viewAccShort(L"UCSICON"), 3);
    EXPECT_EQ(viewAccWrite(L"UCSVP", sysvarTestShort(1)), RTERROR);
    EXPECT_EQ(viewAccWrite(L"UCSICON", sysvarTestShort(2)), RTERROR);
}

TEST_F(PvViewAccTest, WorldUcsAllowsTheOriginATenthOfANanometre)
{
    struct Case
    {
        KtGePoint3d origin;
        KtGeVector3d xAxis;
        short expected;
    };

    const Case cases[] = {{KtGePoint3d(1e-11, 0.0, 0.0), KtGeVector3d::kXAxis, 1},
                          {KtGePoint3d(0.0, 0.0, -1e-10), KtGeVector3d::kXAxis, 1},
                          {KtGePoint3d(2e-10, 0.0, 0.0), KtGeVector3d::kXAxis, 0},
                          {KtGePoint3d(0.0, 0.0, 1e-9), KtGeVector3d::kXAxis, 0},
                          {KtGePoint3d::kOrigin, KtGeVector3d(0.0, -1.0, 0.0), 0}};
    for (const Case &c : cases) {
        viewport.origin = c.origin;
        viewport.xAxis = c.xAxis;
        EXPECT_EQ(viewAccShort(L"WORLDUCS"), c.expected) << c.origin.x << " " << c.origin.z;
    }
    graphics.viewport = nullptr;
    resbuf rb{};
    EXPECT_EQ(viewAccRead(L"WORLDUCS", rb), RTERROR);
}

TEST_F(PvViewAccTest, UcsOriginAndAxesFollowTheViewedSpace)
{
    KtDbHeaderVar &header = KtDbImpDatabase::of(drawing.database())->headerVar();
    const KtGePoint3d origin(1.0, 2.0, 3.0);
    const KtGeVector3d xDir(0.0, 1.0, 0.0);
    const KtGeVector3d yDir(-1.0, 0.0, 0.0);
    const KtGePoint3d paperOrigin(7.0, 8.0, 9.0);
    ASSERT_EQ(header._setUcsorg(&origin), Tavo::eOk);
    ASSERT_EQ(header._setUcsxdir(&xDir), Tavo::eOk);
    ASSERT_EQ(header._setUcsydir(&yDir), Tavo::eOk);
    ASSERT_EQ(header._setPucsorg(&paperOrigin), Tavo::eOk);
    expectPoint(viewAccPoint(L"UCSORG"), 1.0, 2.0, 3.0);
    expectPoint(viewAccPoint(L"UCSXDIR"), 0.0, 1.0, 0.0);
    expectPoint(viewAccPoint(L"UCSYDIR"), -1.0, 0.0, 0.0);
    graphics.paper = true;
    expectPoint(viewAccPoint(L"UCSORG"), 7.0, 8.0, 9.0);
    expectPoint(viewAccPoint(L"UCSXDIR"), 1.0, 0.0, 0.0);
    expectPoint(viewAccPoint(L"UCSYDIR"), 0.0, 1.0, 0.0);
}

TEST_F(PvViewAccTest, BackZIsThatOfTheActiveRecordOrOfThePaperSpaceViewport)
{
    KtDbViewportTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(recordId, record, KtDb::kForWrite), Tavo::eOk);
    record->setBackClipDistance(-12.5);
    (void)record->close();
    // A floating viewport shown by the view makes no difference.
    view.setShownObject(addViewportEntity());
    resbuf rb{};
    ASSERT_EQ(viewAccRead(L"BACKZ", rb), RTNORM);
    EXPECT_EQ(rb.resval.rreal, -12.5);

    // Of the tiled records of the active name the last one counts, an erased one never.
    const KtDbObjectId tiled = addActiveRecord(7.0);
    ASSERT_EQ(viewAccRead(L"BACKZ", rb), RTNORM);
    EXPECT_EQ(rb.resval.rreal, 7.0);
    const KtDbObjectId erased = addActiveRecord(9.0);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, erased, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(), Tavo::eOk);
    (void)object->close();
    ASSERT_EQ(viewAccRead(L"BACKZ", rb), RTNORM);
    EXPECT_EQ(rb.resval.rreal, 7.0) << "the erased record is skipped";
    // A record of another name is no active viewport, whatever its distance.
    KtDbViewportTableRecord *named = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(tiled, named, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(named->setName(L"Other"), Tavo::eOk);
    (void)named->close();
    ASSERT_EQ(viewAccRead(L"BACKZ", rb), RTNORM);
    EXPECT_EQ(rb.resval.rreal, -12.5);

    KtDbHeaderVar &header = KtDbImpDatabase::of(drawing.database())->headerVar();
    ASSERT_EQ(header.setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    KtDbViewport *paper = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(drawing.database()->paperSpaceVportId(), paper, KtDb::kForWrite),
              Tavo::eOk);
    ASSERT_EQ(paper->setBackClipDistance(3.0), Tavo::eOk);
    (void)paper->close();
    // In paper space the current floating viewport makes no difference either.
    ASSERT_EQ(viewAccRead(L"BACKZ", rb), RTNORM);
    EXPECT_EQ(rb.resval.rreal, 3.0);
}

TEST_F(PvViewAccTest, CurrentViewportIsSetOnlyWhenTheViewportIsThere)
{
    view.setViewNumb(2);
    EXPECT_EQ(ktedSetCurrentVPortImp(2, false), Tavo::eOk);
    EXPECT_EQ(viewAccWrite(L"CVPORT", sysvarTestShort(2)), RTNORM);
    // No display device gives the view of another number yet.
    EXPECT_EQ(ktedSetCurrentVPortImp(3, false), Tavo::eInvalidInput);
    EXPECT_EQ(viewAccWrite(L"CVPORT", sysvarTestShort(3)), RTERROR);

    graphics.paper = true;
    EXPECT_EQ(ktedSetCurrentVPortImp(3, false), Tavo::eOutOfRange);
    graphics.paper = false;
    KtDbHeaderVar &header = KtDbImpDatabase::of(drawing.database())->headerVar();
    ASSERT_EQ(header.setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    EXPECT_EQ(ktedSetCurrentVPortImp(1, false), Tavo::eOutOfRange);

    viewport.view = nullptr;
    EXPECT_EQ(ktedSetCurrentVPortImp(2, false), Tavo::eInvalidInput);
    EXPECT_EQ(viewAccWrite(L"CVPORT", sysvarTestShort(2)), RTERROR);
}

TEST_F(PvViewAccTest, TheGraphicsSystemConvertsThroughTheViewsViewport)
{
    // The view hands the graphics system the application's viewport that the accessors read: a
    // selection window is converted to world points by its conversion, unchanged here.
    view.setTavoViewport(&viewport);
    ASSERT_EQ(view.getTavoViewport()->gsView(), &view);
    const KtGePoint3d corners[] = {{1.0, 2.0, 3.0}, {10.0, 20.0, 0.0}};
    PvDoSelectorLink link;
    ASSERT_TRUE(PvDoSelectorLink::initSelectorEx(
            PvDoSelectionMethod::kWindow, PvDoSelectionMethod::kInside, 2, corners, &view, link));
    const PvVector<KtGePoint3d> &world = link.getEntitySelectInfo().points;
    ASSERT_EQ(world.logicalLength(), 2);
    expectPoint(world[0], 1.0, 2.0, 3.0);
    expectPoint(world[1], 10.0, 20.0, 0.0);
}
