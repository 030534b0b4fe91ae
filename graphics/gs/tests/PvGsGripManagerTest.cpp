// The grips and the grip manager: shared grips at one point, hit testing and snapping, the draw
// states with their callbacks, hover, the drawn squares and custom glyphs.
#include "PvGsGripManager.h"

#include "ITavoProcInterrupter.h"
#include "ITavoViewport.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolUtilities.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxModuleGlobal.h"
#include "PvDoManager.h"
#include "PvGrBaseRenderer.h"
#include "PvGsGrip.h"
#include "PvGsHostServices.h"
#include "PvGsManagerImpl.h"
#include "PvGsTestFakes.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace KtDbGripOperations;

namespace gripstest {

/// A line whose grips the test shapes: plain points (its ends), or grip data made by setup at
/// each end. It records the grip statuses it is told.
class GripLine : public KtDbLine
{
public:
    GripLine(const KtGePoint3d &a, const KtGePoint3d &b) : KtDbLine(a, b) {}

    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double unitSize, int gripSize,
                                    const KtGeVector3d &viewDir, int) const override
    {
        askedUnitSize = unitSize;
        askedGripSize = gripSize;
        askedViewDir = viewDir;
        if (!setup)
            return Tavo::eNotImplementedYet;
        for (const KtGePoint3d &p : {startPoint(), endPoint()}) {
            auto *data = new KtDbGripData(p);
            setup(*data);
            grips.append(data);
        }
        return Tavo::eOk;
    }

    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &points, KtArray<int> &modes,
                                    KtArray<int> &ids) const override
    {
        // The ends only (a line also has its midpoint), to keep the pictures small.
        ++plainFetches;
        (void)modes;
        (void)ids;
        points.append(startPoint());
        points.append(endPoint());
        return Tavo::eOk;
    }

    void gripStatus(KtDb::GripStat status) override { statuses.push_back(status); }

    std::function<void(KtDbGripData &)> setup;
    std::vector<int> statuses;
    mutable int plainFetches = 0;
    mutable double askedUnitSize = -1.0;
    mutable int askedGripSize = -1;
    mutable KtGeVector3d askedViewDir;
};

/// Records the squares and lines drawn and the pen, brush and draw mode given.
class GripRenderer : public PvGrBaseRenderer
{
public:
    struct Shape
    {
        bool filled;
        std::vector<std::pair<long, long>> points;
        unsigned int brush;
        unsigned int pen;
    };

    bool polygonOut(const tagPOINT *points, int count, bool) override
    {
        record(true, points, count);
        return true;
    }

    bool polylineOut(const tagPOINT *points, int count) override
    {
        record(false, points, count);
        return true;
    }

    bool setPen(unsigned int color, int width, int, int) override
    {
        m_pen = color;
        m_width = width;
        return true;
    }

    unsigned int setPenColor(unsigned int color) override
    {
        const unsigned int old = m_pen;
        m_pen = color;
        return old;
    }

    int setPenWidth(int width) override
    {
        const int old = m_width;
        m_width = width;
        return old;
    }

    unsigned int getPenColor() override { return m_pen; }

    unsigned int setBrush(unsigned int color, int) override
    {
        m_brush = color;
        return 1;
    }

    unsigned int setDrawMode(unsigned int mode) override
    {
        modes.push_back(mode);
        const unsigned int old = m_mode;
        m_mode = mode;
        return old;
    }

    unsigned int getDrawMode() override { return m_mode; }

    std::vector<Shape> shapes;
    std::vector<unsigned int> modes;
    unsigned int m_pen = 0x123456;
    int m_width = 3;

private:
    void record(bool filled, const tagPOINT *points, int count)
    {
        Shape s{filled, {}, m_brush, m_pen};
        for (int i = 0; i < count; ++i)
            s.points.emplace_back(points[i].x, points[i].y);
        shapes.push_back(s);
    }

    unsigned int m_brush = 0;
    unsigned int m_mode = 0;
};

/// A viewport whose UCS is the world.
class WorldViewport : public ITavoViewport
{};

/// Answers 1 from the first call on.
class StopAtOnce : public ITavoProcInterrupter
{
public:
    int procControllerCall() const override
    {
        ++calls;
        return 1;
    }

    mutable int calls = 0;
};

/// A plan view, 8 pixels per unit (1/8 unit per pixel), y downward on the 800 × 600 device,
/// the world origin at device (100, 500).
void planView(PvFakeGsView &view, PvGsDeviceImpl *device)
{
    KtGeMatrix3d toDevice;
    toDevice(0, 0) = 8.0;
    toDevice(1, 1) = -8.0;
    toDevice(0, 3) = 100.0;
    toDevice(1, 3) = 500.0;
    view.setWorldToDevice(toDevice);
    view.setViewing(KtGeMatrix3d::kIdentity);
    view.setViewport(0, 0, 800, 600);
    view.setField(100, 75);
    view.setViewDir(KtGeVector3d(0, 0, 1));
    view.setDevice(device);
}

/// The settings tests change, read by the host table; they are put back after each test.
std::map<std::wstring, short> g_gripVars;
std::vector<int> g_invalidations;

class PvGsGrips : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        const KtDbSymbolUtilities::Services *symbols = KtDbSymbolUtilities::servicesPtr106();
        modelSpace = symbols->blockModelSpaceId(db.get());
        paperSpace = symbols->blockPaperSpaceId(db.get());

        device = new PvFakeGsDevice;
        device->setRenderer(&renderer);
        renderer.setDevice(device);
        device->setModelSpaceId(modelSpace);
        manager.setGUIDevice(device);
        planView(view, device);
        view.setTavoViewport(&ucs);
        device->add(&view);

        g_gripVars = {{L"GRIPSIZE", 3}, {L"GRIPCOLOR", 150}, {L"GRIPHOT", 1}, {L"GRIPHOVER", 11}};
        g_invalidations.clear();
        PvGsHostServices &host = PvGsHostServices::instance();
        host.getShortVar = [](const wchar_t *name, short &value) {
            auto it = g_gripVars.find(name);
            if (it == g_gripVars.end())
                return -5001;
            value = it->second;
            return 5100;
        };
        host.invalidateActiveGraphics = [](int bits, bool, bool) {
            g_invalidations.push_back(bits);
        };
        PvGsGripManager::updateGripVars();
    }

    void TearDown() override
    {
        grips.clear();
        PvGsHostServices &host = PvGsHostServices::instance();
        host.getShortVar = nullptr;
        host.invalidateActiveGraphics = nullptr;
        host.activeGsView = nullptr;
        device->setRenderer(nullptr);
        device->eraseAll();
    }

    /// A line appended to block, closed; the object stays in memory with the database.
    GripLine *addLine(const KtGePoint3d &a, const KtGePoint3d &b, KtDbObjectId block = {})
    {
        auto *line = new GripLine(a, b);
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, block.isNull() ? modelSpace : block, KtDb::kForWrite),
                  Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, line), Tavo::eOk);
        EXPECT_EQ(line->close(), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return line;
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDbObjectId modelSpace;
    KtDbObjectId paperSpace;
    GripRenderer renderer;
    PvGsManagerImpl manager;
    PvFakeGsDevice *device = nullptr; ///< owned by the manager
    WorldViewport ucs;
    PvFakeGsView view;
    PvGsGripManager grips{&manager};
};

TEST_F(PvGsGrips, GripsAtOnePointAreSharedAndTheSecondTakesOverWhenTheFirstGoes)
{
    GripLine *first = addLine({0, 0, 0}, {5, 0, 0});
    GripLine *second = addLine({5, 0, 0}, {5, 5, 0});
    ASSERT_EQ(grips.addDrawableGrip(first), Tavo::eOk);
    ASSERT_EQ(grips.addDrawableGrip(second), Tavo::eOk);
    EXPECT_EQ(grips.addDrawableGrip(first), Tavo::eOk); // twice adds nothing
    EXPECT_EQ(first->plainFetches, 1);

    ASSERT_EQ(grips.grips().length(), 3);
    EXPECT_EQ(grips.numbGrips(), 4);
    EXPECT_EQ(grips.gripSpace(), 0);
    ITavoGrip *corner = grips.findGripsSharePosition({5, 0, 0});
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->ownerDrawable(), first);
    ASSERT_NE(corner->nextSharedGrip(), nullptr);
    EXPECT_TRUE(corner->nextSharedGrip()->isShared());
    EXPECT_EQ(corner->nextSharedGrip()->ownerDrawable(), second);
    KtArray<ITavoGrip *> found;
    EXPECT_TRUE(grips.findGrips(second, &found));
    EXPECT_EQ(found.length(), 2);

    // Acting on the first acts on the group.
    EXPECT_TRUE(grips.setGripDrawType(corner, kHotGrip, false));
    EXPECT_EQ(grips.gripsWithDrawType(kHotGrip, nullptr), 2);
    EXPECT_EQ(grips.setMagneticGrip(&view, corner), false);

    EXPECT_TRUE(grips.removeDrawableGrip(first));
    EXPECT_EQ(first->statuses, (std::vector<int>{KtDb::kGripsToBeDeleted, KtDb::kGripsDone}));
    EXPECT_EQ(grips.magneticGrip(), nullptr);
    ASSERT_EQ(grips.grips().length(), 2);
    ITavoGrip *promoted = grips.grips()[0];
    EXPECT_EQ(promoted->ownerDrawable(), second);
    EXPECT_FALSE(promoted->isShared());
    EXPECT_EQ(promoted->position(), KtGePoint3d(5, 0, 0));
    EXPECT_FALSE(grips.removeDrawableGrip(first));

    EXPECT_TRUE(grips.removeDrawableGrip(second));
    EXPECT_EQ(grips.numbGrips(), 0);
    EXPECT_EQ(grips.gripSpace(), -1);
    EXPECT_FALSE(grips.gripExtents().isValidExtents());
}

TEST_F(PvGsGrips, TheFirstGripsDecideTheSpaceUntilTheListIsCleared)
{
    GripLine *onPaper = addLine({0, 0, 0}, {1, 0, 0}, paperSpace);
    GripLine *inModel = addLine({0, 0, 0}, {2, 0, 0});
    ASSERT_EQ(grips.addDrawableGrip(onPaper), Tavo::eOk);
    ASSERT_EQ(grips.addDrawableGrip(inModel), Tavo::eOk);
    EXPECT_EQ(grips.gripSpace(), 1);

    // Only views of that space draw them.
    grips.drawGrips(&view);
    EXPECT_TRUE(renderer.shapes.empty());

    grips.clear();
    EXPECT_EQ(grips.numbGrips(), 0);
    EXPECT_EQ(grips.gripSpace(), -1);
    ASSERT_EQ(grips.addDrawableGrip(inModel), Tavo::eOk);
    EXPECT_EQ(grips.gripSpace(), 0);
    EXPECT_EQ(grips.addDrawableGrip(nullptr), Tavo::eNullEntityPointer);
    EXPECT_FALSE(grips.removeDrawableGrip(nullptr));
}

TEST_F(PvGsGrips, GripsFollowTheirEntityByIdThroughUpdatesErasesAndClear)
{
    // The active view gives the size of a pixel and the direction the entity is asked with.
    PvGsHostServices::instance().activeGsView = [this] { return &view; };
    view.setViewDir(KtGeVector3d(0, 0, 4));
    GripLine *line = addLine({0, 0, 0}, {4, 0, 0});
    const KtDbObjectId id = line->objectId();
    ASSERT_EQ(grips.addDrawableGrip(line), Tavo::eOk);
    EXPECT_EQ(line->askedUnitSize, 0.125);
    EXPECT_EQ(line->askedGripSize, 3);
    EXPECT_EQ(line->askedViewDir, KtGeVector3d(0, 0, 1));

    KtArray<ITavoGrip *> found;
    EXPECT_TRUE(grips.findGrips(static_cast<KtDbStub *>(id), &found, false));
    EXPECT_EQ(found.length(), 2);
    EXPECT_FALSE(grips.findGrips(static_cast<KtDbStub *>(id), nullptr, true)); // none hot

    // Only drawables with grips get them again; the entity hears no "done" while updating.
    EXPECT_EQ(grips.updateEntityGrip(id), Tavo::eOk);
    EXPECT_EQ(line->plainFetches, 2);
    EXPECT_EQ(line->statuses, (std::vector<int>{KtDb::kGripsToBeDeleted}));
    GripLine *bare = addLine({9, 9, 0}, {8, 8, 0});
    EXPECT_EQ(grips.updateDrawable(bare), Tavo::eOk);
    EXPECT_EQ(bare->plainFetches, 0);
    EXPECT_EQ(grips.updateDrawable(nullptr), Tavo::eNullObjectPointer);
    GripLine loose({0, 0, 0}, {1, 1, 0});
    EXPECT_EQ(grips.updateDrawable(&loose), Tavo::eNullObjectId);

    // An erased entity loses its grips for good.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(grips.updateEntityGrip(id), Tavo::eOk);
    EXPECT_EQ(grips.numbGrips(), 0);
    EXPECT_FALSE(grips.removeEntityGrip(id));

    // clear tells each entity open for read once before and once after.
    ASSERT_EQ(grips.addDrawableGrip(bare), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(object, bare->objectId(), KtDb::kForRead), Tavo::eOk);
    grips.clear();
    EXPECT_EQ(bare->statuses, (std::vector<int>{KtDb::kGripsToBeDeleted, KtDb::kGripsDone}));
    EXPECT_EQ(object->close(), Tavo::eOk);
    ASSERT_EQ(grips.addDrawableGrip(bare), Tavo::eOk);
    EXPECT_TRUE(grips.removeEntityGrip(bare->objectId()));
    EXPECT_EQ(grips.numbGrips(), 0);
}

TEST_F(PvGsGrips, HitTestsTakeTheNearestGripWithinTheToleranceBoundIncluded)
{
    GripLine *line = addLine({0, 0, 0}, {4, 0, 0}); // grips at device (100, 500) and (132, 500)
    ASSERT_EQ(grips.addDrawableGrip(line), Tavo::eOk);
    ITavoGrip *a = grips.grips()[0];
    ITavoGrip *b = grips.grips()[1];

    struct Case
    {
        KtGePoint2d point;
        double tolerance;
        ITavoGrip *expected;
    };

    const Case cases[] = {
            {{103, 504}, 5.0, a},                              // 3-4-5: exactly at the tolerance
            {{103, 504}, 4.99, nullptr}, {{129, 500}, 5.0, b}, // nearer to the second
            {{116, 500}, 20.0, a},                             // equally far: the earlier one
            {{103.9, 504.9}, 5.0, a}, // the query point is truncated as well
    };
    for (const Case &c : cases)
        EXPECT_EQ(grips.hitTest(&view, c.point, c.tolerance, nullptr), c.expected)
                << c.point.x << ", " << c.point.y << " within " << c.tolerance;

    // An interrupter that stops at once leaves the first grip as the best.
    StopAtOnce stop;
    EXPECT_EQ(grips.hitTest(&view, {131, 500}, 50.0, &stop), a);
    EXPECT_EQ(stop.calls, 1);
    EXPECT_EQ(grips.hitTest(static_cast<KtGsView *>(nullptr), {100, 500}, 5.0, nullptr), nullptr);

    // The list form takes the whole group and compares the integer part of tolerance².
    GripLine *other = addLine({4, 0, 0}, {4, 3, 0});
    ASSERT_EQ(grips.addDrawableGrip(other), Tavo::eOk);
    KtArray<ITavoGrip *> hit;
    EXPECT_EQ(grips.hitTest(&view, {132, 503}, 3.0, hit, nullptr), 2);
    EXPECT_EQ(hit[0], b);
    EXPECT_EQ(hit[1]->ownerDrawable(), other);
    KtArray<ITavoGrip *> none;
    EXPECT_EQ(grips.hitTest(&view, {132, 503}, 2.99, none, nullptr), 0);

    // A single grip tests itself in device pixels and moves the point onto itself.
    KtGePoint2d p(103, 504);
    EXPECT_TRUE(a->hitTest(&view, p, 5.0));
    EXPECT_EQ(p, KtGePoint2d(100, 500));
}

TEST_F(PvGsGrips, SnappingBreaksEqualDistancesByDepth)
{
    GripLine *low = addLine({1, 1, 0}, {9, 9, 0});
    GripLine *high = addLine({1, 1, 5}, {3, 3, 5});
    ASSERT_EQ(grips.addDrawableGrip(low), Tavo::eOk);
    ASSERT_EQ(grips.addDrawableGrip(high), Tavo::eOk);
    ITavoGrip *snapped = grips.snapGrip(&view, {1, 1, 4}, 2.0, nullptr);
    ASSERT_NE(snapped, nullptr);
    EXPECT_EQ(snapped->ownerDrawable(), high);
    snapped = grips.snapGrip(&view, {1, 1, 1}, 2.0, nullptr);
    ASSERT_NE(snapped, nullptr);
    EXPECT_EQ(snapped->ownerDrawable(), low);
    EXPECT_EQ(grips.snapGrip(&view, {5, 5, 0}, 2.0, nullptr), nullptr);
    EXPECT_EQ(grips.snapGrip(static_cast<KtGsView *>(nullptr), {1, 1, 0}, 2.0, nullptr), nullptr);
}

// The callbacks of the grip data, shared by the tests below.
std::vector<std::string> g_calls;
ReturnValue g_hotAnswer = kSuccess;
ReturnValue g_hoverAnswer = kSuccess;

ReturnValue recordHot(KtDbGripData *, const KtDbObjectId &, int status)
{
    g_calls.push_back("hot " + std::to_string(status));
    return g_hotAnswer;
}

ReturnValue recordHover(KtDbGripData *, const KtDbObjectId &, int shared)
{
    g_calls.push_back("hover " + std::to_string(shared));
    return g_hoverAnswer;
}

void recordStatus(KtDbGripData *, const KtDbObjectId &, GripStatus status)
{
    g_calls.push_back("status " + std::to_string(status));
}

bool drawCross(KtDbGripData *data, KtGiWorldDraw *worldDraw, const KtDbObjectId &, DrawType,
               KtGePoint3d *point, double)
{
    const KtGePoint3d c = point ? *point : data->gripPoint();
    const KtGePoint3d ends[2] = {c - KtGeVector3d(1, 1, 0), c + KtGeVector3d(1, 1, 0)};
    worldDraw->geometry().polyline(2, ends);
    return true;
}

const wchar_t *tipText(KtDbGripData *)
{
    return L"Stretch";
}

ReturnValue menuA(KtDbGripDataPtrArray &data, const KtArray<KtDbObjectId> &ids,
                  const wchar_t *&name, void *&menu, KtDbGripMenuItemFn &)
{
    static int token;
    g_calls.push_back("menu " + std::to_string(data.length()) + " " + std::to_string(ids.length()));
    name = L"A";
    menu = &token;
    return kSuccess;
}

ReturnValue menuB(KtDbGripDataPtrArray &, const KtArray<KtDbObjectId> &, const wchar_t *&, void *&,
                  KtDbGripMenuItemFn &)
{
    return kSuccess;
}

TEST_F(PvGsGrips, DrawStatesFollowTheCallbacksOfTheGripData)
{
    g_calls.clear();
    g_hotAnswer = kSuccess;
    GripLine *line = addLine({0, 0, 0}, {4, 0, 0});
    line->setup = [](KtDbGripData &d) {
        d.setHotGripFunc(recordHot);
        d.setGripOpStatFunc(recordStatus);
    };
    ASSERT_EQ(grips.addDrawableGrip(line), Tavo::eOk);
    ITavoGrip *grip = grips.grips()[0];
    ASSERT_TRUE(grip->hasCustomData());

    EXPECT_EQ(grip->setDrawType(kWarmGrip, false), kNoRedraw); // warm already
    EXPECT_EQ(grip->setDrawType(kHotGrip, true), kSuccess);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"hot 2"}));
    EXPECT_EQ(grip->drawType(), kHotGrip);
    EXPECT_EQ(grip->setDrawType(kHoverGrip, false), kNoRedraw); // a hot grip stays hot
    EXPECT_EQ(grip->drawType(), kHotGrip);

    // Operation status: a value above 9 is not passed on, one up to 9 is, before the status.
    g_calls.clear();
    grips.notifyGripOperatorStatus(kGripEnd, 10);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"status 1"}));
    g_calls.clear();
    grips.notifyGripOperatorStatus(kGripEnd, 3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"status 3", "status 1"}));

    // A trigger grip that fires does not stay hot.
    ITavoGrip *trigger = grips.grips()[1];
    trigger->setIsTriggerGrip(true);
    EXPECT_EQ(trigger->customData()->bitFlags() & 0x11u, 0x11u);
    EXPECT_EQ(trigger->setDrawType(kHotGrip, false), kHotRefused);
    EXPECT_EQ(trigger->drawType(), kWarmGrip);

    // New grip points make the manager fetch the entity's grips again.
    trigger->setIsTriggerGrip(false);
    g_hotAnswer = kNewGripPoints;
    EXPECT_FALSE(grips.setGripDrawType(trigger, kHotGrip, false));
    EXPECT_EQ(grips.numbGrips(), 2);
    EXPECT_EQ(grips.gripsWithDrawType(kWarmGrip, nullptr), 2);
    EXPECT_EQ(line->statuses, (std::vector<int>{KtDb::kGripsToBeDeleted}));
    g_hotAnswer = kSuccess;

    // reset brings hot grips back to warm.
    ASSERT_TRUE(grips.setGripDrawType(grips.grips()[0], kHotGrip, false));
    grips.reset();
    EXPECT_EQ(grips.gripsWithDrawType(kHotGrip, nullptr), 0);
}

TEST_F(PvGsGrips, AHotTriggerAskedToFireInASharedGroupIsRefused)
{
    g_calls.clear();
    // Three grips at the origin: a plain one first, a trigger in the middle, a plain one last.
    GripLine *a = addLine({0, 0, 0}, {4, 0, 0});
    GripLine *b = addLine({0, 0, 0}, {0, 4, 0});
    GripLine *c = addLine({0, 0, 0}, {0, 0, 4});
    a->setup = [](KtDbGripData &d) { d.setHotGripFunc(recordHot); };
    b->setup = [](KtDbGripData &d) {
        d.setHotGripFunc(recordHot);
        d.setBitFlags(KtDbGripData::kTriggerGrip);
    };
    c->setup = a->setup;
    for (GripLine *line : {a, b, c})
        ASSERT_EQ(grips.addDrawableGrip(line), Tavo::eOk);
    ITavoGrip *corner = grips.findGripsSharePosition(KtGePoint3d::kOrigin);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->setDrawType(kHotGrip, true), kHotRefused);
    EXPECT_EQ(grips.gripsWithDrawType(kHotGrip, nullptr), 0); // none of the group turned hot
    EXPECT_TRUE(g_calls.empty());

    // Without the flag the group turns hot; the plain ones hear status 1 (in a shared group),
    // the trigger with grips behind it is not asked.
    EXPECT_EQ(corner->setDrawType(kHotGrip, false), kSuccess);
    EXPECT_EQ(corner->drawType(), kHotGrip);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"hot 1", "hot 1"}));
    EXPECT_EQ(grips.gripsWithDrawType(kHotGrip, nullptr), 3);

    // Back to warm, the whole group is warm again.
    grips.reset();
    EXPECT_EQ(grips.gripsWithDrawType(kHotGrip, nullptr), 0);
    EXPECT_FALSE(grips.findGrips(static_cast<KtDbStub *>(b->objectId()), nullptr, true));
}

TEST_F(PvGsGrips, HoverComesWithTheSecondMoveOntoAWarmGrip)
{
    GripLine *line = addLine({0, 0, 0}, {4, 0, 0});
    ASSERT_EQ(grips.addDrawableGrip(line), Tavo::eOk);
    ITavoGrip *a = grips.grips()[0];
    ITavoGrip *b = grips.grips()[1];

    EXPECT_FALSE(grips.setMagneticGrip(&view, a)); // noticed
    EXPECT_TRUE(renderer.shapes.empty());
    EXPECT_TRUE(grips.setMagneticGrip(&view, a)); // now in hover, drawn
    EXPECT_EQ(a->drawType(), kHoverGrip);
    ASSERT_EQ(renderer.shapes.size(), 2u);
    EXPECT_EQ(renderer.shapes[0].brush, device->getRGBColor(11));

    EXPECT_TRUE(grips.setMagneticGrip(&view, b)); // a cools down and is drawn again
    EXPECT_EQ(a->drawType(), kWarmGrip);
    EXPECT_EQ(renderer.shapes.back().brush, device->getRGBColor(150));
    EXPECT_EQ(grips.magneticGrip(), b);
    EXPECT_FALSE(grips.setMagneticGrip(&view, nullptr)); // b was never in hover
    EXPECT_EQ(grips.magneticGrip(), nullptr);
    EXPECT_FALSE(grips.setMagneticGrip(&view, nullptr));
}

TEST_F(PvGsGrips, AGripWithDataHoversThroughItsCallbackAndTheApplication)
{
    g_calls.clear();
    g_hoverAnswer = kSuccess;
    GripLine *line = addLine({0, 0, 0}, {4, 0, 0});
    line->setup = [](KtDbGripData &d) {
        d.setHoverFunc(recordHover);
        d.setWorldDraw(drawCross);
    };
    ASSERT_EQ(grips.addDrawableGrip(line), Tavo::eOk);
    ITavoGrip *a = grips.grips()[0];
    ITavoGrip *b = grips.grips()[1];

    ASSERT_FALSE(grips.setMagneticGrip(&view, a));
    EXPECT_TRUE(grips.setMagneticGrip(&view, a));
    EXPECT_EQ(a->drawType(), kHoverGrip);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"hover 0"}));
    EXPECT_EQ(g_invalidations, (std::vector<int>{2}));

    // A drawing callback that wants no redraw keeps the grip warm.
    g_hoverAnswer = kNoRedraw;
    ASSERT_TRUE(grips.setMagneticGrip(&view, b));
    EXPECT_TRUE(grips.setMagneticGrip(&view, b));
    EXPECT_EQ(b->drawType(), kWarmGrip);
    EXPECT_EQ(g_invalidations.size(), 1u);
    g_hoverAnswer = kSuccess;
}

TEST_F(PvGsGrips, APlainGripIsASquareOfTheGripSizeInItsStateColour)
{
    GripLine *line = addLine({2, 3, 0}, {200, 3, 0}); // the second end lies off the view
    ASSERT_EQ(grips.addDrawableGrip(line), Tavo::eOk);
    grips.drawGrips(&view);
    ASSERT_EQ(renderer.shapes.size(), 2u);
    const std::vector<std::pair<long, long>> square = {
            {119, 473}, {113, 473}, {113, 479}, {119, 479}, {119, 473}};
    EXPECT_TRUE(renderer.shapes[0].filled);
    EXPECT_EQ(renderer.shapes[0].points, square);
    EXPECT_EQ(renderer.shapes[0].brush, device->getRGBColor(150));
    EXPECT_EQ(renderer.shapes[0].pen, 0x606060u);
    EXPECT_FALSE(renderer.shapes[1].filled);
    EXPECT_EQ(renderer.shapes[1].points, square);
    EXPECT_EQ(renderer.m_pen, 0x123456u); // the pen is put back
    EXPECT_EQ(renderer.m_width, 3);

    // Hot colour; a setting that cannot be read keeps its value.
    g_gripVars.erase(L"GRIPSIZE");
    g_gripVars[L"GRIPHOT"] = 5;
    PvGsGripManager::updateGripVars();
    EXPECT_EQ(PvGsGripManager::gripSize(), 3);
    ASSERT_TRUE(grips.setGripDrawType(grips.grips()[0], kHotGrip, false));
    renderer.shapes.clear();
    grips.drawGrips();
    ASSERT_EQ(renderer.shapes.size(), 2u);
    EXPECT_EQ(renderer.shapes[0].brush, device->getRGBColor(5));

    // Drawing with an offset goes to the front buffer for the time of the drawing.
    renderer.modes.clear();
    grips.drawGrips(grips.grips(), KtGeVector3d(1, 0, 0));
    EXPECT_EQ(renderer.modes, (std::vector<unsigned int>{8u, 0u}));
}

TEST_F(PvGsGrips, TheSquareLiesInThePlaneOfACircleAndFacesTheViewerEdgeOn)
{
    auto glyphOf = [&](const KtGeVector3d &normal, const KtGeVector3d &viewDir) {
        KtDbCircle circle(KtGePoint3d::kOrigin, normal, 1.0);
        PvGsGrip grip(&circle, 0, KtGePoint3d(0, 0, 0), nullptr, kWarmGrip);
        view.setViewDir(viewDir);
        EXPECT_EQ(grip.generateNormalGlyph(&view), Tavo::eOk);
        KtGeVector3d n, x, y;
        EXPECT_EQ(grip.getGripVectors(&view, n, x, y), Tavo::eOk);
        EXPECT_EQ(grip.glyphPoints().length(), 5);
        // Every corner lies in the plane through the position with normal n.
        for (const KtGePoint3d &p : grip.glyphPoints())
            EXPECT_NEAR((p - KtGePoint3d::kOrigin).dotProduct(n), 0.0, 1e-12);
        EXPECT_NEAR((grip.glyphPoints()[0] - grip.glyphPoints()[2]).length(),
                    2 * std::sqrt(2.0) * 3 * 0.125, 1e-12);
        return n;
    };
    EXPECT_TRUE(glyphOf({0, 1, 1}, {0, 0, 1}).isParallelTo({0, 1, 1}));
    EXPECT_TRUE(glyphOf({0, 1, 0}, {0, 0, 1}).isParallelTo({0, 0, 1})); // edge-on

    PvGsGrip orphan(nullptr, 0, KtGePoint3d::kOrigin, nullptr, kWarmGrip);
    KtGeVector3d n, x, y;
    EXPECT_EQ(orphan.getGripVectors(&view, n, x, y), Tavo::eNullEntityPointer);
    EXPECT_EQ(orphan.generateNormalGlyph(nullptr), Tavo::eNullPtr);
}

TEST_F(PvGsGrips, AGripWhoseDataDrawsGetsItsOwnGlyph)
{
    device->setManager(&manager);
    GripLine *line = addLine({0, 0, 0}, {4, 0, 0});
    line->setup = [](KtDbGripData &d) { d.setWorldDraw(drawCross); };
    ASSERT_EQ(grips.addDrawableGrip(line), Tavo::eOk);
    auto *grip = dynamic_cast<PvGsCustomGrip *>(grips.grips()[0]);
    ASSERT_NE(grip, nullptr);
    ASSERT_EQ(grip->generateCustomGlyph(&view, nullptr), Tavo::eOk);
    EXPECT_NE(grip->customGlyph(), nullptr);

    renderer.shapes.clear();
    grips.drawGrips(&view);
    EXPECT_FALSE(view.isCustomGripDrawing());
    ASSERT_EQ(renderer.shapes.size(), 2u);
    // The crosses of the data, not the squares: nothing filled, in the warm colour.
    const std::vector<std::pair<long, long>> cross = {{92, 508}, {108, 492}};
    EXPECT_EQ(renderer.shapes[0].points, cross);
    for (const GripRenderer::Shape &s : renderer.shapes) {
        EXPECT_FALSE(s.filled);
        EXPECT_EQ(s.pen, device->getRGBColor(150));
    }
    device->setManager(nullptr);
}

TEST_F(PvGsGrips, ContextMenusToolTipsAndControlBitsComeFromTheGripData)
{
    g_calls.clear();
    GripLine *a = addLine({0, 0, 0}, {4, 0, 0});
    GripLine *b = addLine({0, 0, 0}, {0, 4, 0});
    a->setup = [](KtDbGripData &d) {
        d.setRightClickFunc(menuA);
        d.setToolTipFunc(tipText);
        d.setBitFlags(KtDbGripData::kNoRubberBand | KtDbGripData::kNoModeKeywords);
    };
    b->setup = [](KtDbGripData &d) {
        d.setRightClickFunc(menuA);
        d.setBitFlags(KtDbGripData::kNoRubberBand | KtDbGripData::kDrawAtDragPoint);
    };
    ASSERT_EQ(grips.addDrawableGrip(a), Tavo::eOk);
    ASSERT_EQ(grips.addDrawableGrip(b), Tavo::eOk);
    ITavoGrip *corner = grips.findGripsSharePosition(KtGePoint3d::kOrigin);
    ITavoGrip *end = grips.findGripsSharePosition({4, 0, 0});
    ASSERT_TRUE(corner && end);

    EXPECT_EQ(corner->getControlBit(), 0x46u);
    KtArray<ITavoGrip *> both;
    both.append(corner);
    both.append(end);
    EXPECT_EQ(grips.getGripControlBits(both), 0x06u);

    void *menu = nullptr;
    const wchar_t *name = nullptr;
    KtDbGripMenuItemFn callback = nullptr;
    EXPECT_FALSE(grips.getCustomContextMenu(corner, menu, name, callback)); // not hot
    ASSERT_TRUE(grips.setGripDrawType(corner, kHotGrip, false));
    ASSERT_TRUE(grips.getCustomContextMenu(corner, menu, name, callback));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"menu 2 2"}));
    EXPECT_STREQ(name, L"A");
    EXPECT_NE(menu, nullptr);
    corner->nextSharedGrip()->customData()->setRightClickFunc(menuB);
    KtDbGripRightClickFn handler = nullptr;
    EXPECT_FALSE(corner->getCustomRtClkHandler(handler, nullptr, nullptr));
    EXPECT_EQ(handler, nullptr);

    wchar_t *text = nullptr;
    EXPECT_FALSE(grips.getGripTipString(corner, text)); // it has a shared grip
    EXPECT_EQ(text, nullptr);
    ASSERT_TRUE(grips.getGripTipString(end, text));
    EXPECT_STREQ(text, L"Stretch");
    void *buffer = text;
    ktutDelBuffer(buffer);
}

TEST_F(PvGsGrips, WithMoreThanNineGripsOnlyThoseInTheVisibleBoxAreHit)
{
    KtGeMatrix3d toDevice; // the view's projection, consistent with its world to device
    toDevice(0, 0) = 8.0;
    toDevice(1, 1) = -8.0;
    toDevice(0, 3) = 100.0;
    toDevice(1, 3) = 500.0;
    view.setProjection(toDevice);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(grips.addDrawableGrip(addLine({10.0 + i, 10, 0}, {10.0 + i, 20, 0})), Tavo::eOk);
    // One grip 4 pixels left of the view, one inside it at another depth.
    ASSERT_EQ(grips.addDrawableGrip(addLine({-13, 0, 3}, {40, 40, -2})), Tavo::eOk);
    ASSERT_EQ(grips.grips().length(), 12);
    EXPECT_EQ(grips.hitTest(&view, {0, 500}, 10.0, nullptr), nullptr);
    EXPECT_NE(grips.hitTest(&view, {420, 180}, 10.0, nullptr), nullptr);
    EXPECT_EQ(grips.snapGrip(&view, {-13, 0, 3}, 10.0, nullptr), nullptr);
    EXPECT_NE(grips.snapGrip(&view, {40, 40, -2}, 10.0, nullptr), nullptr);
}

} // namespace gripstest
