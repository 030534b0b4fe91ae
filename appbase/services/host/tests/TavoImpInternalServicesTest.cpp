// The application's internal services: the space answers and the space switch, the polyline
// segment entities, the message box, the document-data forwards, the support-file and
// environment lookups, and the preview helpers.

#include "TavoImpInternalServices.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbArc.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbGlobals.h"
#include "KtDbHatch.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtRxModuleGlobal.h"
#include "PvGsModuleClasses.h"
#include "PvGsTestFakes.h"
#include "PvMessageBoxAnswer.h"
#include "PvTestActiveDocument.h"
#include "PvTestSupport.h"
#include "TavoDocContext.h"
#include "TavoFindPathNameUtil.h"
#include "TavoGraphics.h"
#include "TavoHostFinderTest.h"
#include "TavoRtCodes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "CKtUiPathname.h"

namespace {

// Arc angles are compared in radians, so kPi is the direction of a half circle's left end seen
// from its centre.
constexpr double kPi = 3.14159265358979323846;

// Records the layouts it is asked to make current.
class HostTestLayoutManager : public KtDbLayoutManager
{
public:
    // Answers success but leaves TILEMODE and the layouts as they are. A test therefore sees
    // exactly which layout was asked for, while the header it handed out is not changed from here.
    Tavo::ErrorStatus setCurrentLayoutId(KtDbObjectId layoutId) override
    {
        requested.push_back(layoutId);
        return Tavo::eOk;
    }

    std::vector<KtDbObjectId> requested;
};

// Graphics whose active view the test sets; they record what they are asked to repaint.
class HostTestGraphics : public TavoGraphics
{
public:
    // A null view stands for graphics that exist but show nothing, a case the tests check apart
    // from having no active document.
    KtGsView *activeGsView() const override { return view; }

    void invalidate(int level, bool allViewports, bool regenerate) override
    {
        // The flags appear in the text only when set, so level 4 with both true reads "invalidate
        // 4 all regen". Repaints and cursor draws share one list, which lets a test compare their
        // order as well as their arguments.
        calls.push_back("invalidate " + std::to_string(level) + (allViewports ? " all" : "")
                        + (regenerate ? " regen" : ""));
    }

    void drawCursor() override { calls.push_back("cursor"); }

    // Borrowed from the test, which keeps the view in its own scope; it is not deleted here.
    PvGsViewImpl *view = nullptr;
    std::vector<std::string> calls;
};

// The host services the library sees while a test runs. File lookups fail by design, so no result
// can depend on support files installed on the machine.
class HostTestServices : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    KtDbLayoutManager *layoutManager() const override
    {
        // The recording manager is the default. It is mutable because this const method has to
        // hand out a non-const pointer to it.
        return drawingLayouts ? drawingLayouts : &layouts;
    }

    // Library code that asks the host for the internal services reaches the same object the tests
    // call directly. The TILEMODE round trip depends on this, since there the database's setter
    // calls back into the services.
    TavoInternalServices *tavoInternalServices() override { return &internal; }

    mutable HostTestLayoutManager layouts;
    /// When set, the database's own layout manager answers in place of the recording one.
    KtDbLayoutManager *drawingLayouts = nullptr;
    TavoImpInternalServices internal;
};

// Installs a host of its own for each test. GoogleTest builds a new fixture object per test, so
// the recorded layouts and the members of the services start fresh each time.
class TavoImpInternalServicesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Another suite in the same process may have started the runtime system already, so it is
        // started only when there is no global instance yet.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }

    void SetUp() override
    {
        // The former host is remembered because the new one is a member of the fixture and dies
        // with it; the global pointer must be back on the former host before that happens.
        m_former = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
    }

    void TearDown() override
    {
        // Databases and globals are locals of the test bodies and are gone by the time this runs.
        // The host's pointers to them are dropped before the former services return.
        host.setWorkingDatabase(nullptr);
        host.setWorkingGlobals(nullptr);
        (void)ktdbSetHostApplicationServices(m_former);
    }

    // The host's working globals name the model and paper space blocks of db.
    void useSpacesOf(KtDbDatabase &db, KtDbGlobals &globals)
    {
        // The ASSERT macros return from this helper only, not from the test that calls it. That is
        // why callers wrap the call in ASSERT_NO_FATAL_FAILURE; without it a test would go on with
        // globals that name no blocks.
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId modelId, paperId;
        ASSERT_EQ(table->getAt(L"*Model_Space", modelId), Tavo::eOk);
        ASSERT_EQ(table->getAt(L"*Paper_Space", paperId), Tavo::eOk);
        (void)table->close();
        globals.setModelSpaceBlockId(modelId);
        globals.setPaperSpaceBlockId(paperId);
        // The host is given the address, so the globals object must stay in the caller's scope for
        // as long as the services are used.
        host.setWorkingGlobals(&globals);
    }

    // A polyline of kind Polyline with vertices of kind Vertex at points (bulges for 2D
    // vertices) in db's model space; the vertex ids in order.
    template <typename Polyline, typename Vertex>
    std::vector<KtDbObjectId> addPolyline(KtDbDatabase &db, const std::vector<KtGePoint3d> &points,
                                          const std::vector<double> &bulges = {})
    {
        // The polyline and its vertices are created with new, handed over by addKtDbObject and
        // appendVertex, and then only closed, not deleted. The checks are EXPECT rather than
        // ASSERT because a function that returns a value cannot use the returning form.
        auto *polyline = new Polyline;
        KtDbObjectId polylineId;
        EXPECT_EQ(db.addKtDbObject(polylineId, polyline), Tavo::eOk);
        std::vector<KtDbObjectId> ids;
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto *vertex = new Vertex;
            (void)vertex->setPosition(points[i]);
            // The discarded branch is not compiled for other vertex classes, so they need no
            // setBulge. Vertices beyond the end of the bulge list get 0: two points with the list
            // {-1.0} give bulges -1 and 0.
            if constexpr (std::is_same_v<Vertex, KtDb2dVertex>)
                (void)vertex->setBulge(i < bulges.size() ? bulges[i] : 0.0);
            KtDbObjectId id;
            // Vertices are appended while the polyline is still open, and their ids are collected
            // in the order of the points, so ids[i] belongs to points[i].
            EXPECT_EQ(polyline->appendVertex(id, vertex), Tavo::eOk);
            (void)vertex->close();
            ids.push_back(id);
        }
        (void)polyline->close();
        return ids;
    }

    HostTestServices host;

private:
    KtDbHostApplicationServices *m_former = nullptr;
};

} // namespace

TEST_F(TavoImpInternalServicesTest, WithoutDocumentModelSpaceIsCurrentWithCodeOne)
{
    // Starts at a value that is none of the expected codes, so a call that forgets to write its
    // result shows up.
    int code = -1;
    EXPECT_TRUE(host.internal.isCurrentModelSpace(&code));
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(host.internal.isCurrentModelSpace(nullptr));
}

TEST_F(TavoImpInternalServicesTest, AnAttachedDrawingGetsAnUndoControllerWithoutDocument)
{
    ktdbRxInitPredefinedClasses();
    KtDbDatabase db(false, false);
    // With a database given, the controller is also attached to it, which the comparison with
    // db.undoController() below confirms. The first argument asks for a controller that belongs to
    // no document; with false the answer depends on an active document.
    KtDbUndoController *made = host.internal.createDBUndoController(true, &db);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isNonDocumenController());
    EXPECT_EQ(db.undoController(), made) << "the drawing records into it";
    EXPECT_NE(host.internal.createDBUndoController(true, nullptr), nullptr) << "a bare one";
    // Of the current document: there is none here.
    EXPECT_EQ(host.internal.createDBUndoController(false, nullptr), nullptr);
}

TEST_F(TavoImpInternalServicesTest, TheActiveGraphicsDecideTheSpaceTheViewHeightAndRepaints)
{
    PvFakeGsView view;
    // Width and height differ on purpose: the view height must come back as 25, and a mix-up with
    // the width would give 40.
    view.setField(40.0, 25.0);
    HostTestGraphics graphics;
    // Constructing this object is enough to make a document active for the services; the tests
    // rely on that by making their checks without a document before this point.
    PvTestActiveDocument document;
    document.activeGraphics = &graphics;

    // Layer-table changes regenerate every viewport and redraw the cursor.
    EXPECT_EQ(host.internal.pvApplyCurDwgLayerTableChanges(), Tavo::eOk);
    // The viewports are invalidated first and the cursor is drawn after them.
    EXPECT_EQ(graphics.calls, (std::vector<std::string>{"invalidate 4 all regen", "cursor"}));

    // Graphics without a view: model space.
    int code = -1;
    EXPECT_TRUE(host.internal.isCurrentModelSpace(&code));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(host.internal.pvGetViewHeight(), 0.0);

    graphics.view = &view;
    EXPECT_EQ(host.internal.pvGetViewHeight(), 25.0);

    // The code is not the space number: space 0 gives code 1, space 1 gives 2 and space 2 gives 0.
    // Only space 0 counts as model space, so the boolean alone cannot tell the other two apart.
    struct Case
    {
        int space;
        bool model;
        int code;
    };

    for (const Case &c : {Case{0, true, 1}, Case{1, false, 2}, Case{2, false, 0}}) {
        view.setViewingSpace(c.space);
        code = -1;
        EXPECT_EQ(host.internal.isCurrentModelSpace(&code), c.model) << c.space;
        EXPECT_EQ(code, c.code) << c.space;
    }
}

TEST_F(TavoImpInternalServicesTest, HatchesEvaluateIntoTheWorldDrawOfTheActiveView)
{
    KtDbHatch hatch;
    EXPECT_EQ(host.internal.pvGetEvaluateHatchWorldDraw(&hatch), nullptr) << "no graphics";
    HostTestGraphics graphics;
    PvTestActiveDocument document;
    document.activeGraphics = &graphics;
    EXPECT_EQ(host.internal.pvGetEvaluateHatchWorldDraw(&hatch), nullptr) << "no view";

    PvFakeGsView view;
    graphics.view = &view;
    // The draw object is lent by the view and not created for the caller, so the caller must not
    // delete it. It keeps the address of the hatch, which therefore has to outlive the evaluation.
    KtGiWorldDraw *lent = host.internal.pvGetEvaluateHatchWorldDraw(&hatch);
    // Asking the view again with a null hatch returns the same object and leaves the hatch set
    // before in place, as the last check shows.
    PvGiWorldDrawImplForHatchEvaluate *evaluate = view.getEvaluateHatchWorldDraw(nullptr);
    EXPECT_EQ(lent, evaluate);
    EXPECT_EQ(evaluate->hatchObj(), &hatch);
}

TEST_F(TavoImpInternalServicesTest, CircleSidesComeFromTheViewportTheViewShows)
{
    KtDbDatabase db(true, true);
    PvFakeGsView view;
    HostTestGraphics graphics;
    graphics.view = &view;
    PvTestActiveDocument document;
    document.activeGraphics = &graphics;
    // No working database.
    EXPECT_EQ(host.internal.pvGetCircleSide(), 1000);
    host.setWorkingDatabase(&db);

    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(db.getViewportTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbViewportTableRecord;
    ASSERT_EQ(record->setName(L"*Active"), Tavo::eOk);
    // The record gets 250, the viewport entity below gets 300, and the fallback is 1000. With
    // three different numbers each answer tells where it came from.
    record->setCircleSides(250);
    KtDbObjectId recordId;
    ASSERT_EQ(table->add(recordId, record), Tavo::eOk);
    (void)record->close();
    (void)table->close();
    auto *entity = new KtDbViewport;
    ASSERT_EQ(entity->setCircleSides(300), Tavo::eOk);
    KtDbObjectId entityId;
    ASSERT_EQ(db.addKtDbObject(entityId, entity), Tavo::eOk);
    (void)entity->close();

    // The shown object counts only when its kind fits TILEMODE: a viewport table record in model
    // space, a viewport entity in a layout. A crossed pair, or no object, falls back to 1000.
    struct Case
    {
        const char *name;
        bool tilemode;
        KtDbObjectId shown;
        int sides;
    };

    const Case cases[] = {
            {"model space record", true, recordId, 250},
            {"layout viewport", false, entityId, 300},
            {"viewport entity in model space", true, entityId, 1000},
            {"record in a layout", false, recordId, 1000},
            {"no viewport", true, KtDbObjectId(), 1000},
    };
    for (const Case &c : cases) {
        // The value is written straight into the database's header. Going through db.setTilemode
        // would call the services and switch layouts, which is not wanted while only the lookup is
        // checked.
        ASSERT_EQ(KtDbSystemInternals::getImpDatabase(&db)->headerVar().setTilemodeOnlyDbValue(
                          c.tilemode, false),
                  Tavo::eOk);
        view.setShownObject(c.shown);
        EXPECT_EQ(host.internal.pvGetCircleSide(), c.sides) << c.name;
    }
    // Cleared while the database still exists, so the host does not keep the address of a local
    // that is about to be destroyed.
    host.setWorkingDatabase(nullptr);
}

TEST_F(TavoImpInternalServicesTest, SegmentOfABulgedVertexIsAnArcAndTheLastRunsToTheFirst)
{
    KtDbDatabase db(false, true);
    const std::vector<KtDbObjectId> half =
            addPolyline<KtDb2dPolyline, KtDb2dVertex>(db, {{0, 0, 0}, {2, 0, 0}}, {1.0, -1.0});

    // A bulge is the tangent of a quarter of the included angle, so 1 means 4 * atan(1) = pi, a
    // half circle. From (0,0) to (2,0) that gives centre (1,0) and radius 1. Seen from the centre,
    // (0,0) lies at angle pi and (2,0) at 0. Going back clockwise with bulge -1 covers the same
    // lower half, so both cases expect the same arc.
    struct Case
    {
        const char *name;
        KtDbObjectId vertex;
        double startAngle;
        double endAngle;
    };

    // Bulge 1 from (0,0) to (2,0); bulge -1 from (2,0) back to the first vertex.
    const Case cases[] = {
            {"bulge 1", half[0], kPi, 0.0},
            {"bulge -1, last vertex", half[1], kPi, 0.0},
    };
    for (const Case &c : cases) {
        // The caller owns the returned entity, which is not part of the database; hence the
        // unique_ptr.
        std::unique_ptr<KtDbEntity> entity(host.internal.pvGetSubEntFromPlineVertex(c.vertex));
        auto *arc = KtDbArc::cast(entity.get());
        ASSERT_NE(arc, nullptr) << c.name;
        EXPECT_NEAR(arc->center().x, 1.0, 1e-12) << c.name;
        EXPECT_NEAR(arc->center().y, 0.0, 1e-12) << c.name;
        EXPECT_NEAR(arc->radius(), 1.0, 1e-12) << c.name;
        EXPECT_NEAR(arc->startAngle(), c.startAngle, 1e-12) << c.name;
        EXPECT_NEAR(arc->endAngle(), c.endAngle, 1e-12) << c.name;
    }

    // The same half circle with bulge -1 from (0,0): the two angles swap.
    const std::vector<KtDbObjectId> mirrored =
            addPolyline<KtDb2dPolyline, KtDb2dVertex>(db, {{0, 0, 0}, {2, 0, 0}}, {-1.0});
    // Clockwise from (0,0) to (2,0) passes over the upper half. Arcs are stored counterclockwise,
    // so this one starts at (2,0), angle 0, and ends at (0,0), angle pi.
    std::unique_ptr<KtDbEntity> swapped(host.internal.pvGetSubEntFromPlineVertex(mirrored[0]));
    auto *arc = KtDbArc::cast(swapped.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->startAngle(), 0.0, 1e-12);
    EXPECT_NEAR(arc->endAngle(), kPi, 1e-12);

    // Without bulge, and for a 3D polyline, the segment is a line to the next vertex; the last
    // vertex runs to the first.
    const std::vector<KtDbObjectId> flat =
            addPolyline<KtDb2dPolyline, KtDb2dVertex>(db, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    const std::vector<KtDbObjectId> spatial = addPolyline<KtDb3dPolyline, KtDb3dPolylineVertex>(
            db, {{0, 0, 0}, {1, 2, 3}, {5, 5, 5}});
    // addPolyline does not mark its polylines as closed, and still the last vertex has a segment
    // back to the first. Code that walks the vertices must decide for itself whether that closing
    // piece is wanted.
    for (const KtDbObjectId &last : {flat[2], spatial[2]}) {
        std::unique_ptr<KtDbEntity> entity(host.internal.pvGetSubEntFromPlineVertex(last));
        auto *line = KtDbLine::cast(entity.get());
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->endPoint().isEqualTo(KtGePoint3d(0, 0, 0)));
    }
    // A vertex in the middle is checked at both ends, because a segment that began at the wrong
    // vertex could still end at the right one.
    std::unique_ptr<KtDbEntity> middle(host.internal.pvGetSubEntFromPlineVertex(spatial[1]));
    ASSERT_NE(KtDbLine::cast(middle.get()), nullptr);
    EXPECT_TRUE(KtDbLine::cast(middle.get())->startPoint().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(KtDbLine::cast(middle.get())->endPoint().isEqualTo(KtGePoint3d(5, 5, 5)));

    // Erased vertices the polyline still lists are passed over, also on the way back to the
    // first.
    const std::vector<KtDbObjectId> gaps = addPolyline<KtDb2dPolyline, KtDb2dVertex>(
            db, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}});
    // Erasing the first and third vertex leaves the second at (4,0) and the fourth at (0,3). One
    // gap then lies in the middle of the list and the other at the point where the search wraps
    // round.
    for (const KtDbObjectId &erased : {gaps[0], gaps[2]}) {
        KtDbObject *vertex = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(vertex, erased, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(vertex->erase(true), Tavo::eOk);
        (void)vertex->close();
    }

    // From the second vertex the search skips the erased third and ends at (0,3). From the fourth
    // it wraps, skips the erased first and ends at (4,0).
    const struct
    {
        KtDbObjectId vertex;
        KtGePoint3d end;
    } gapCases[] = {{gaps[1], {0, 3, 0}}, {gaps[3], {4, 0, 0}}};

    for (const auto &c : gapCases) {
        std::unique_ptr<KtDbEntity> entity(host.internal.pvGetSubEntFromPlineVertex(c.vertex));
        auto *line = KtDbLine::cast(entity.get());
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->endPoint().isEqualTo(c.end));
    }

    // Anything but a vertex, an unknown id, and a vertex alone in its polyline give nothing.
    auto *other = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    KtDbObjectId otherId;
    ASSERT_EQ(db.addKtDbObject(otherId, other), Tavo::eOk);
    (void)other->close();
    // With a single vertex the search for a next one can only come back to its start, and that
    // must not produce a line of zero length.
    const std::vector<KtDbObjectId> lone =
            addPolyline<KtDb2dPolyline, KtDb2dVertex>(db, {{0, 0, 0}});
    for (const KtDbObjectId &id : {otherId, KtDbObjectId(), lone[0]})
        EXPECT_EQ(host.internal.pvGetSubEntFromPlineVertex(id), nullptr);
}

TEST_F(TavoImpInternalServicesTest, ArcOfA2dVertexLiesInThePlaneOfTheNormal)
{
    // Normal along -Z mirrors x; the elevation becomes the depth along the normal.
    std::unique_ptr<KtDbEntity> entity(TavoImpInternalServices::createEntityFor2dVertex(
            KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0), 1.0, 5.0, KtGeVector3d(0, 0, -1)));
    // In plane coordinates the half circle has its centre at (1, 0, 5), the 5 being the elevation.
    // For the normal (0,0,-1) the plane's x axis is (-1,0,0) and its y axis stays (0,1,0), so the
    // centre lands at (-1, 0, -5) in the world.
    auto *arc = KtDbArc::cast(entity.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->center().x, -1.0, 1e-12);
    EXPECT_NEAR(arc->center().z, -5.0, 1e-12);
    EXPECT_TRUE(arc->normal().isEqualTo(KtGeVector3d(0, 0, -1)));

    // In a tilted plane the arc still runs from the mapped start to the mapped end, either way
    // round.
    const KtGeVector3d tilted = KtGeVector3d(1, 2, 3).normal();
    // The same mapping the segment should have used; the expected end points are built with it
    // instead of being written out as numbers.
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(tilted);
    // Bulge 0.5 spans about 106 degrees and 2.0 about 254, so arcs below and above a half circle
    // are both covered, and -0.5 covers the clockwise direction.
    for (const double bulge : {0.5, -0.5, 2.0}) {
        std::unique_ptr<KtDbEntity> segment(TavoImpInternalServices::createEntityFor2dVertex(
                KtGePoint3d(1, 1, 0), KtGePoint3d(3, 2, 0), bulge, 4.0, tilted));
        auto *curve = KtDbArc::cast(segment.get());
        ASSERT_NE(curve, nullptr) << bulge;
        KtGePoint3d start, end;
        ASSERT_EQ(curve->getStartPoint(start), Tavo::eOk);
        ASSERT_EQ(curve->getEndPoint(end), Tavo::eOk);
        // The elevation of 4 is passed on its own and replaces the z of 0 in the points, so it has
        // to be the z of the expected points before they are mapped to the world.
        KtGePoint3d from(1, 1, 4), to(3, 2, 4);
        from.transformBy(toWorld);
        to.transformBy(toWorld);
        // A negative bulge runs clockwise: the arc's own start is then the segment's end.
        EXPECT_TRUE(start.isEqualTo(bulge > 0 ? from : to)) << bulge;
        EXPECT_TRUE(end.isEqualTo(bulge > 0 ? to : from)) << bulge;
        EXPECT_TRUE(curve->normal().isEqualTo(tilted)) << bulge;
    }
}

TEST_F(TavoImpInternalServicesTest, ChangeTilemodeSwitchesOnlyToTheOtherSpacesLayout)
{
    // No document: no header variables.
    EXPECT_FALSE(host.internal.pvChangeTilemodeTo(true));

    KtDbDatabase db(true, true);
    KtDbGlobals globals;
    ASSERT_NO_FATAL_FAILURE(useSpacesOf(db, globals));
    const KtDbObjectId paperId = globals.paperSpaceBlockId();

    PvTestActiveDocument document;
    // A header that belongs to no database. The services judge which space is current by the
    // active document's header, so this one alone decides whether a switch is needed.
    KtDbHeaderVar header;
    document.header = &header;
    ASSERT_TRUE(header.tilemode());

    // The space already current: nothing asked of the layouts.
    EXPECT_TRUE(host.internal.pvChangeTilemodeTo(true));
    EXPECT_TRUE(host.layouts.requested.empty());

    // Paper space: the layout of its block is made current.
    KtDbBlockTableRecord *paper = nullptr;
    // The block is opened only to learn its layout id, and it is closed again before the services
    // open the same block themselves.
    ASSERT_EQ(ktdbOpenObjectAs(paperId, paper, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId paperLayout = paper->getLayoutId();
    (void)paper->close();
    // Without this check a block that had no layout would make the comparison below pass with two
    // null ids.
    ASSERT_TRUE(paperLayout.isValid());
    EXPECT_TRUE(host.internal.pvChangeTilemodeTo(false));
    EXPECT_EQ(host.layouts.requested, std::vector<KtDbObjectId>{paperLayout});

    // A block that does not open refuses.
    globals.setPaperSpaceBlockId(KtDbObjectId());
    // The recording manager has not changed the header, so paper space is still the other space
    // and the services get as far as opening its block. The id is null and no working database is
    // set to look the block up in, so the switch is refused and no second layout is requested.
    EXPECT_FALSE(host.internal.pvChangeTilemodeTo(false));
    EXPECT_EQ(host.layouts.requested.size(), 1u);
}

// The running program's globals name no spaces once a drawing is open: the working drawing's
// block table does.
TEST_F(TavoImpInternalServicesTest, ChangeTilemodeFindsTheSpacesOfTheWorkingDrawing)
{
    KtDbDatabase db(true, true);
    KtDbGlobals globals;
    ASSERT_NO_FATAL_FAILURE(useSpacesOf(db, globals));
    KtDbBlockTableRecord *paper = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(globals.paperSpaceBlockId(), paper, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId paperLayout = paper->getLayoutId();
    (void)paper->close();
    KtDbGlobals none;
    // Replaces the globals that useSpacesOf installed by empty ones; the first set served only to
    // find the paper space block and its layout.
    host.setWorkingGlobals(&none);
    host.setWorkingDatabase(&db);
    PvTestActiveDocument document;
    KtDbHeaderVar header;
    document.header = &header;

    EXPECT_TRUE(host.internal.pvChangeTilemodeTo(false));
    EXPECT_EQ(host.layouts.requested, std::vector<KtDbObjectId>{paperLayout});
}

TEST_F(TavoImpInternalServicesTest, TilemodeOfTheWorkingDrawingSwitchesThroughItsLayouts)
{
    // TILEMODE's setter asks the services, which make a layout current, which sets TILEMODE:
    // the round ends with the value stored.
    KtDbDatabase db(true, true);
    KtDbGlobals globals;
    ASSERT_NO_FATAL_FAILURE(useSpacesOf(db, globals));
    host.setWorkingDatabase(&db);
    KtDbLayoutManager layouts;
    // Here a real layout manager has to answer, because the round is complete only when the switch
    // of layout stores TILEMODE.
    host.drawingLayouts = &layouts;
    PvTestActiveDocument document;
    // The document shows the header of this very database. The services then see each change the
    // switch makes, and their test for a space that is already current looks at the value being
    // set.
    document.header = &KtDbSystemInternals::getImpDatabase(&db)->headerVar();

    ASSERT_TRUE(db.tilemode());
    EXPECT_EQ(db.setTilemode(false), Tavo::eOk);
    EXPECT_FALSE(db.tilemode());
    EXPECT_EQ(db.setTilemode(true), Tavo::eOk);
    EXPECT_TRUE(db.tilemode());
    // The recording manager was not consulted, so the values above really came from the drawing's
    // own layouts.
    EXPECT_TRUE(host.layouts.requested.empty());
    // The layout manager is a local and the host lives longer, so the pointer is taken back here.
    host.drawingLayouts = nullptr;
    host.setWorkingDatabase(nullptr);
}

TEST_F(TavoImpInternalServicesTest, MessageBoxAnswersOnlyAButtonOfTheBox)
{
    // Takes the place of the user: it gives the chosen button and keeps the text and style the box
    // was asked to show.
    PvMessageBoxAnswer answer(IDYES);
    EXPECT_EQ(host.internal.pvMessageBox(L"Continue?", MB_YESNO | MB_ICONSTOP), IDYES);
    EXPECT_EQ(answer.text, L"Continue?");
    // MB_YESNO is 4 and MB_ICONSTOP is 16, so the style reaches the box unchanged as 20.
    EXPECT_EQ(answer.style, 20u);

    // IDABORT is on none of the boxes shown, so it plays a box closed without a button; the answer
    // is then No for yes/no, and Cancel where there is one. For abort/retry/ignore the box becomes
    // a plain OK box, so the chosen IDRETRY is not on it and IDOK comes back.
    struct Case
    {
        const char *name;
        unsigned int type;
        int chosen;
        unsigned int shown;
        int expected;
    };

    const Case cases[] = {
            {"no", MB_YESNO, IDNO, MB_YESNO, IDNO},
            {"yes/no closed", MB_YESNO, IDABORT, MB_YESNO, IDNO},
            {"ok/cancel", MB_OKCANCEL, IDCANCEL, MB_OKCANCEL, IDCANCEL},
            {"ok/cancel closed", MB_OKCANCEL, IDABORT, MB_OKCANCEL, IDCANCEL},
            {"yes/no/cancel", MB_YESNOCANCEL | MB_ICONQUESTION, IDNO,
             MB_YESNOCANCEL | MB_ICONQUESTION, IDNO},
            {"yes/no/cancel closed", MB_YESNOCANCEL, IDABORT, MB_YESNOCANCEL, IDCANCEL},
            {"no by default", MB_YESNO | MB_DEFBUTTON2, IDNO, MB_YESNO | MB_DEFBUTTON2, IDNO},
            // Other button sets are not offered: an OK box with the caller's icon.
            {"abort/retry/ignore", MB_ABORTRETRYIGNORE | MB_ICONWARNING, IDRETRY,
             MB_OK | MB_ICONWARNING, IDOK},
    };
    for (const Case &c : cases) {
        answer.answer = c.chosen;
        EXPECT_EQ(host.internal.pvMessageBox(nullptr, c.type), c.expected) << c.name;
        EXPECT_EQ(answer.style, c.shown) << c.name;
    }
}

TEST_F(TavoImpInternalServicesTest, MessageBoxWithoutAnApplicationAnswersTheWayOut)
{
    // A batch run has no widget application to show the box: no crash, and the answer is the
    // one a box closed without a button gives.
    if (QCoreApplication::instance())
        GTEST_SKIP() << "an application object would show the box";

    // The same answers as for a closed box, and an icon in the type does not alter them: yes/no
    // with the stop icon still gives No.
    struct Case
    {
        unsigned int type;
        int expected;
    };

    for (const Case &c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL},
                          Case{MB_YESNOCANCEL, IDCANCEL}, Case{MB_YESNO | MB_ICONSTOP, IDNO}})
        EXPECT_EQ(host.internal.pvMessageBox(L"Continue?", c.type), c.expected) << c.type;
}

TEST_F(TavoImpInternalServicesTest, DocumentValuesFollowTheActiveDocument)
{
    TavoImpInternalServices &services = host.internal;
    // Without document: neutral answers, nothing stored.
    services.SetAltUnitCurDoc(3);
    // The 3 set just before is dropped and not kept for a document that becomes active later.
    EXPECT_EQ(services.GetAltUnitCurDoc(), 0);
    EXPECT_EQ(services.GetAltPrecisionCurDoc(), 0);
    EXPECT_FALSE(services.isDoingTransparentCmd());
    services.pvedCommandCancelled();

    PvTestActiveDocument document;
    services.SetAltUnitCurDoc(4);
    services.SetAltPrecisionCurDoc(6);
    // Read from the document's data directly, which shows that the value is stored there and not
    // in the services.
    EXPECT_EQ(document.data._altUnit, 4);
    EXPECT_EQ(services.GetAltUnitCurDoc(), 4);
    EXPECT_EQ(services.GetAltPrecisionCurDoc(), 6);

    // A cancelled command forgets its stored name unless a transparent command runs.
    ASSERT_TRUE(document.data.setStoredCommandName(L"LINE"));
    // While a transparent command runs, the command beneath it is still active, so cancelling must
    // keep the stored name. Once the flag is off, the same call clears it.
    document.data._transparentCommand = true;
    EXPECT_TRUE(services.isDoingTransparentCmd());
    services.pvedCommandCancelled();
    EXPECT_STREQ(document.data.storedCommandName(), L"LINE");
    document.data._transparentCommand = false;
    services.pvedCommandCancelled();
    EXPECT_EQ(document.data.storedCommandName(), nullptr);
}

TEST_F(TavoImpInternalServicesTest, OwnMembersAndFixedAnswers)
{
    TavoImpInternalServices &services = host.internal;
    // The setter hands back the module before, so that a nested load can put it back.
    auto *module = reinterpret_cast<KtRxDynLoadModuleProxy *>(&services);
    // These two pointers only need to be distinct and not null; no module proxy stands behind
    // them, so the services may store and return them but not use them.
    auto *nested = reinterpret_cast<KtRxDynLoadModuleProxy *>(&host);
    EXPECT_EQ(services.getCurrentLoadingModule(), nullptr);
    EXPECT_EQ(services.setCurrentLoadingModule(module), nullptr);
    EXPECT_EQ(services.getCurrentLoadingModule(), module);
    // Walks through a nested load: the inner module replaces the outer, the returned pointer puts
    // the outer back, and the final null ends the outer load.
    EXPECT_EQ(services.setCurrentLoadingModule(nested), module);
    EXPECT_EQ(services.setCurrentLoadingModule(module), nested);
    EXPECT_EQ(services.setCurrentLoadingModule(nullptr), module);
    EXPECT_EQ(services.getCurrentLoadingModule(), nullptr);
    services.pvSetIsDoingArcText(true);
    EXPECT_TRUE(services.pvGetIsDoingArcText());
    EXPECT_FALSE(services.wasPrintGenerated());

    // Palettes: nothing to build from, and a null palette has no nearest entry.
    const COLORREF colours[] = {0, 0x0000FF};
    EXPECT_EQ(services.createDCPalette(nullptr, 2), nullptr);
    // A single colour is refused as well, even though the array itself is valid.
    EXPECT_EQ(services.createDCPalette(colours, 1), nullptr);
    EXPECT_EQ(services.getNearestPaletteIndex(nullptr, 0), -1);

    EXPECT_EQ(services.pvdbSNValid(L"A", 0), -1);
    EXPECT_EQ(services.pvGetCircleSide(), 1000);
    EXPECT_EQ(services.pvCreateUndoCommandSnapshot(-1, 10, 10), nullptr);
    EXPECT_EQ(services.pvCreateUndoCommandSnapshot(0, 0, 10), nullptr);
    // Without active graphics the call reports status 2, in contrast to the eOk it gives when
    // there are graphics to repaint.
    EXPECT_EQ(services.pvApplyCurDwgLayerTableChanges(), static_cast<Tavo::ErrorStatus>(2));
    EXPECT_EQ(services.pvHighlightEntityAtVp(KtDbObjectId(), true, false), 3);
    EXPECT_EQ(services.reservedResbuf(), nullptr);
    EXPECT_EQ(services.pvGetPlotConfigContext(), nullptr);
    EXPECT_EQ(services.pvGetViewHeight(), 0.0);

    // Document activation is the context manager's flag; without one nothing is kept.
    ASSERT_EQ(GetTavoCtxMgr(), nullptr);
    // The return value is 1 whether or not the flag could be stored, so it says nothing about the
    // outcome; only isMultiDocumentActivationEnabled does.
    EXPECT_EQ(services.enableMultiDocumentActivation(true), 1);
    EXPECT_FALSE(services.isMultiDocumentActivationEnabled());
    ASSERT_EQ(TavoContextManager::InitTavoCtxMgr(), Tavo::eOk);
    EXPECT_EQ(services.enableMultiDocumentActivation(true), 1);
    EXPECT_TRUE(services.isMultiDocumentActivationEnabled());
    EXPECT_EQ(services.enableMultiDocumentActivation(false), 1);
    EXPECT_FALSE(services.isMultiDocumentActivationEnabled());
    // The manager is global. Removing it restores the state that the assertion above requires,
    // also for a later test in the same process.
    TavoContextManager::DestoryTavoCtxMgr();
    services.setIsRecovering(true);
    // This flag holds although the context manager is gone, so unlike document activation it does
    // not depend on it.
    EXPECT_TRUE(services.isRecovering());
    services.setIsRecovering(false);

    // The crash recorder is one object that records nothing.
    ITavoCrashRecorder *recorder = services.crashReporter();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder, pvCrashRecorder());
    EXPECT_TRUE(recorder->isRecording());
    EXPECT_FALSE(recorder->hasCrashed());
    EXPECT_EQ(recorder->mainReportFile(), nullptr);

    // Without an application object there is no main service.
    EXPECT_EQ(morvaMainAppService(), nullptr);
}

TEST_F(TavoImpInternalServicesTest, ColourIndexGivesItsPaletteEntryAsRedGreenBlue)
{
    TavoImpInternalServices &services = host.internal;

    struct Case
    {
        int index;
        COLORREF expected; // 0x00BBGGRR
    };

    // Red sits in the lowest byte, so index 1 gives 0x0000FF and blue, index 5, gives 0xFF0000.
    // Indices outside 0 to 255 give 0, shown here just past both ends with -1 and 256.
    const Case cases[] = {{1, 0x0000FF}, {3, 0x00FF00}, {5, 0xFF0000},
                          {7, 0xFFFFFF}, {-1, 0},       {256, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(services.getRGB(c.index), c.expected) << c.index;
}

TEST_F(TavoImpInternalServicesTest, EnvironmentValueIsCopiedOnlyWhenItFits)
{
    TavoImpInternalServices &services = host.internal;
    ASSERT_EQ(::setenv("PV_HOST_SERVICES_PROBE", "C:/fonts", 1), 0);
    wchar_t buffer[16] = L"untouched";
    EXPECT_EQ(services.ktedGetEnvVar(L"PV_HOST_SERVICES_PROBE", buffer, 16), RTNORM);
    EXPECT_STREQ(buffer, L"C:/fonts");

    // Eight characters and the zero need nine places: nothing is cut, the buffer is left empty.
    // Unknown names and bad arguments fail; without room nothing is written.
    EXPECT_EQ(services.ktedGetEnvVar(L"PV_HOST_SERVICES_PROBE", buffer, 8), RTERROR);
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(services.ktedGetEnvVar(L"PV_HOST_SERVICES_MISSING", buffer, 16), RTERROR);
    EXPECT_EQ(services.ktedGetEnvVar(nullptr, buffer, 16), RTERROR);
    // The failed copies may have emptied the buffer, so it is filled again to show that a size of
    // 0 leaves it untouched.
    wcscpy(buffer, L"untouched");
    EXPECT_EQ(services.ktedGetEnvVar(L"PV_HOST_SERVICES_PROBE", buffer, 0), RTERROR);
    EXPECT_STREQ(buffer, L"untouched");
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    ASSERT_EQ(::unsetenv("PV_HOST_SERVICES_PROBE"), 0);
}

namespace {

// The application's finder over a temporary working folder.
class TavoImpInternalServicesFindTest : public TavoHostFinderTest
{
protected:
    // Used directly, without being installed as part of a host: the file lookup needs only the
    // application's finder, which the base fixture starts.
    TavoImpInternalServices services;
};

} // namespace

TEST_F(TavoImpInternalServicesFindTest, SupportFilesAreFoundWithTheSpellingOnDisk)
{
    ASSERT_TRUE(writeFile("work/probe.lin", "*DASH"));
    // pvedfindFile is given no buffer size, so the array has to be large enough for a full path.
    wchar_t found[1024] = {};
    EXPECT_EQ(services.pvedfindFile(L"PROBE.LIN", found), RTNORM);
    EXPECT_EQ(std::wstring(found), wpath("work/probe.lin"));
    EXPECT_EQ(services.pvedfindFile(L"absent.lin", found), RTERROR);
    EXPECT_EQ(services.pvedfindFile(nullptr, found), RTERROR);

    ASSERT_NE(services.getWorkingProgramDirectory(), nullptr);
    // The answer is the current-directory prefix set by the base fixture, including its closing
    // slash.
    EXPECT_EQ(std::wstring(services.getWorkingProgramDirectory()), wpath("work") + L"/");
}

TEST_F(TavoImpInternalServicesTest, RedGuideLineOfATextStylePreview)
{
    KtDbTextStyleTableRecord plain, vertical, upsideDown;
    (void)vertical.setIsVertical(true);
    (void)upsideDown.setFlagBits(0x4);
    const RECT rect{0, 0, 200, 90};

    // In a rectangle 200 wide and 90 high the plain line lies at y = 60, two thirds down, and
    // upside-down text moves it to 30, one third down. Vertical text gets a line at x = 100, half
    // the width. The inner points lie equally far from both ends: 19 and 200 - 181, or 8 and 90 -
    // 82.
    struct Case
    {
        const char *name;
        const KtDbTextStyleTableRecord *style;
        std::int32_t expected[4][2];
    };

    const Case cases[] = {
            {"plain", &plain, {{0, 60}, {19, 60}, {181, 60}, {200, 60}}},
            {"upside down", &upsideDown, {{0, 30}, {19, 30}, {181, 30}, {200, 30}}},
            {"vertical", &vertical, {{100, 0}, {100, 8}, {100, 82}, {100, 90}}},
    };
    for (const Case &c : cases) {
        std::int32_t points[4][2] = {};
        getRedLinePoint(points, rect, c.style);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(points[i][0], c.expected[i][0]) << c.name << " " << i;
            EXPECT_EQ(points[i][1], c.expected[i][1]) << c.name << " " << i;
        }
    }
}
