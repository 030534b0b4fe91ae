// A view's display coordinates, the zooms that need a new regeneration, the extents it writes
// into its drawing and the entity on top.

#include "ITavoViewport.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtGeCoordinateSystem.h"
#include "PvDbNoUndoController.h"
#include "PvDoDrawingTestSupport.h"
#include "PvGsHostServices.h"
#include "PvGsTestFakes.h"
#include "PvGsViewImpl.h"
#include "PvGsViewUpdateTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace viewcoords {

/// A view on the real camera whose virtual boundary, smallest field and world extents the test
/// sets.
class CoordsView : public PvFakeGsView
{
public:
    using PvGsViewImpl::setViewport;

    /// Looks down at target on a 256 x 128 rectangle showing 32 x 16 units (8 pixels a unit):
    /// scales by powers of two, so that trial rectangles land exactly on the boundary.
    void planView(const KtGePoint3d &target = KtGePoint3d::kOrigin)
    {
        // 256 pixels over 32 units and 128 over 16 both give 8 pixels a unit, so the field fits
        // the rectangle without being widened on either side.
        setViewport(pvGsDcRect(0, 0, 256, 128));
        // The eye stands one unit above the target on the z axis with y up, so the eye's x and y
        // axes are those of the world, and a pan in eye axes can be written as a world offset.
        setView(target + KtGeVector3d::kZAxis, target, KtGeVector3d::kYAxis, 32, 16);
        // As reading a database view does: the display system stands at its target.
        m_dcsOrigin = target;
    }

    // Writes the member directly. The width of a zoomed field is held against it, so a height of 4
    // on this 2 to 1 rectangle counts as 8.
    void setMinimumZoomField(double field) { m_minimumZoomField = field; }

    // Stands in for the box a regeneration leaves behind, so that a test can read stored extents
    // without any drawing.
    void storeWorldExtents(const KtGeExtents3d &box) { m_worldExtents = box; }
};

/// Sets the current drawing header of the host for the life of the object.
struct CurrentHeader
{
    // The header may be null: the hook is then installed but answers null, which is how a test
    // plays a host without a current drawing.
    explicit CurrentHeader(KtDbHeaderVar *header)
    {
        // The lambda copies the pointer, not the header, so the header has to live at least as
        // long as this object.
        PvGsHostServices::instance().currentHeaderVar = [header] { return header; };
    }

    // Clears the hook instead of putting an earlier one back, so two of these must not be alive at
    // once: the end of the inner one would leave the outer one without its header.
    ~CurrentHeader() { PvGsHostServices::instance().currentHeaderVar = nullptr; }
};

/// An application viewport whose world-to-display matrix doubles and shifts by (1, 2, 3).
class ScaledViewport : public ITavoViewport
{
public:
    // The default matrix is the identity, so only the diagonal and the translation column are set.
    // The point (10, 20, 0) becomes (2 * 10 + 1, 2 * 20 + 2, 3) = (21, 42, 3).
    ScaledViewport()
    {
        KtGeMatrix3d m;
        m(0, 0) = m(1, 1) = m(2, 2) = 2.0;
        m(0, 3) = 1.0;
        m(1, 3) = 2.0;
        m(2, 3) = 3.0;
        m_toDcs = PvGrMatrix3d(m);
    }

    // Hands out a reference to the member, so the viewport must stay alive while a view uses it.
    const PvGrMatrix3d &wcs2dcsGrMtx() const override { return m_toDcs; }

private:
    PvGrMatrix3d m_toDcs;
};

KtGeExtents3d box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return KtGeExtents3d(KtGePoint3d(x0, y0, z0), KtGePoint3d(x1, y1, z1));
}

// Goes through both directions of the conversion and both number types. The integer forms round
// the rectangle to whole pixels before clamping and truncate the result, while the double forms
// clamp to the exact edges.
TEST(PvGsViewCoords, ScreenPointsAreClampedIntoTheDeviceRectangle)
{
    CoordsView view;
    // The fractions are chosen so that rounding and truncating differ: the left edge 0.6 rounds to
    // 1, while the right edge 200.5 and the lower edge 100.7 truncate to 200 and 100.
    view.setViewport(pvGsDcRect(0.6, 0.4, 200.5, 100.7));

    struct Case
    {
        const char *name;
        int x, y;
        KtGsDCPoint expected;
        // Tells whether the point lay in the rectangle before it was clamped; the converted point
        // is given either way.
        bool inside;
    };

    // Left and above: the edge rounded (1, 0); right and below: the edge truncated.
    const Case cases[] = {
            {"left of it", -5, 10, {0, 9}, false}, // trunc(1 - 0.6), trunc(10 - 0.4)
            {"inside", 3, 4, {2, 3}, true},        // trunc(2.4), trunc(3.6)
            {"right and below", 900, 900, {199, 99}, false},
            {"above", 50, -7, {49, 0}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected answer, so a call that left the flag unwritten
        // would fail the case.
        bool inside = !c.inside;
        // For the point at the lower right, 900 is clamped to 200 and 100, and trunc(200 - 0.6) =
        // 199 and trunc(100 - 0.4) = 99 come out.
        const KtGsDCPoint p = view.screenToView(c.x, c.y, &inside);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(inside, c.inside);
        KtGsDCPoint in;
        in.x = c.x;
        in.y = c.y;
        // The point form has to agree with the two-integer form, and it takes a null flag when the
        // caller does not care about inside or outside.
        const KtGsDCPoint same = view.screenToView(in, nullptr);
        EXPECT_EQ(same.x, p.x);
        EXPECT_EQ(same.y, p.y);
    }

    bool inside = true;
    // Without rounding, x is clamped to the edge 0.6 itself and gives exactly 0, and y gives 10 -
    // 0.4 = 9.6 where the integer form gave 9.
    const KtGePoint2d exact = view.screenToView(KtGePoint2d(-5, 10), &inside);
    EXPECT_FALSE(inside);
    EXPECT_DOUBLE_EQ(exact.x, 0.0);
    EXPECT_DOUBLE_EQ(exact.y, 9.6);
    // Both axes are clamped to the far corner: 200.5 - 0.6 = 199.9 and 100.7 - 0.4 = 100.3, which
    // is also the size of the rectangle.
    const KtGePoint2d far = view.screenToView(KtGePoint2d(1e9, 1e9), nullptr);
    EXPECT_DOUBLE_EQ(far.x, 199.9);
    EXPECT_DOUBLE_EQ(far.y, 100.3);

    // The way back adds the lower corner (0.6, 0.4) to the point.
    const KtGePoint2d back = view.viewToScreen(KtGePoint2d(3, 4));
    EXPECT_DOUBLE_EQ(back.x, 3.6);
    EXPECT_DOUBLE_EQ(back.y, 4.4);
    KtGsDCPoint pixel;
    pixel.x = 3;
    pixel.y = 4;
    // The integer pair is not an exact inverse on a fractional rectangle: screen (3, 4) became
    // view (2, 3) above, yet view (3, 4) stays (3, 4) here.
    const KtGsDCPoint whole = view.viewToScreen(pixel);
    EXPECT_EQ(whole.x, 3) << "the corner truncated";
    EXPECT_EQ(whole.y, 4);

    // The centre is measured from the view's own corner, so it is half the size, 199.9 / 2 and
    // 100.3 / 2, and not the middle in screen coordinates.
    const KtGePoint2d centre = view.viewRectCenter();
    EXPECT_DOUBLE_EQ(centre.x, 99.95);
    EXPECT_DOUBLE_EQ(centre.y, 50.15);

    // With whole-number edges rounding changes nothing and the conversion is a plain shift: 13 -
    // 10 = 3 and 24 - 20 = 4.
    view.setViewport(pvGsDcRect(10, 20, 210, 120));
    const KtGsDCPoint corner = view.screenToView(13, 24, &inside);
    EXPECT_TRUE(inside);
    EXPECT_EQ(corner.x, 3);
    EXPECT_EQ(corner.y, 4);
}

// Asks the same zoom in two ways: isRegenRequiredAfterZoom takes the new height and centre and
// answers yes or no, canZoom takes a factor and a pan and answers with the edges reached. The two
// must agree, and neither may leave the camera changed.
TEST(PvGsViewCoords, ZoomsThatReachTheVirtualBoundaryNeedARegeneration)
{
    struct Case
    {
        const char *name;
        double height;
        KtGePoint2d centre;
        KtGePoint3d boundaryMin, boundaryMax;
        // One bit for each edge the new field reaches: 0x1 left, 0x4 right, 0x8 bottom, and 0x2,
        // which appears here only within 0xF, for the top.
        int bits; // of the same zoom through canZoom
    };

    // The view shows -16..16 by -8..8; zooming out by 2 shows -32..32 by -16..16.
    const KtGePoint3d wideMin(-1000, -1000, 0), wideMax(1000, 1000, 0);
    // Touching an edge counts as reaching it. Panned by 984 the right side lies at 984 + 16 =
    // 1000, and panned by -992 the bottom lies at -992 - 8 = -1000. The cases half a unit inside
    // the boundary answer 0.
    const Case cases[] = {
            {"as it is", 16, {0, 0}, wideMin, wideMax, 0},
            {"out by two onto the left edge", 32, {0, 0}, {-32, -1000, 0}, wideMax, 0x1},
            {"out by two, just inside", 32, {0, 0}, {-32.5, -17, 0}, {32.5, 17, 0}, 0},
            {"out by two onto all edges", 32, {0, 0}, {-32, -16, 0}, {32, 16, 0}, 0xF},
            {"panned onto the right edge", 16, {984, 0}, wideMin, wideMax, 0x4},
            {"panned down onto the bottom", 16, {0, -992}, wideMin, wideMax, 0x8},
            {"in by two onto all edges", 8, {0, 0}, {-8, -4, 0}, {8, 4, 0}, 0xF},
            {"in by two", 8, {0, 0}, {-8.5, -4.5, 0}, {8.5, 4.5, 0}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view for each case, so a camera or boundary left over from one zoom cannot
        // decide the next.
        CoordsView view;
        view.planView();
        view.setVirtualBoundary(c.boundaryMin, c.boundaryMax);
        // Position and matrix are read after the set-up and before either query, to be compared
        // once both have run.
        const KtGePoint3d position = view.position();
        const KtGeMatrix3d toDevice = view.worldToDeviceMatrix();

        // A single reached edge is enough to need a regeneration, so the answer is simply whether
        // there are any bits.
        EXPECT_EQ(view.isRegenRequiredAfterZoom(c.height, c.centre), c.bits != 0);
        const KtGeVector3d pan(c.centre.x, c.centre.y, 0); // the plan view's eye axes
        // The factor is the old height over the new one: height 32 gives 0.5 and zooms out, height
        // 8 gives 2 and zooms in.
        EXPECT_EQ(view.canZoom(16 / c.height, &pan), c.bits);

        // The trial camera is put back.
        EXPECT_EQ(view.position(), position);
        EXPECT_EQ(view.target(), KtGePoint3d::kOrigin);
        EXPECT_DOUBLE_EQ(view.fieldWidth(), 32);
        EXPECT_DOUBLE_EQ(view.fieldHeight(), 16);
        // The matrix is compared as well as the camera values, since one computed for the trial
        // field would still misplace points after the fields were put back.
        EXPECT_TRUE(view.worldToDeviceMatrix().isEqualTo(toDevice));
    }

    CoordsView view;
    view.planView();
    view.setVirtualBoundary(KtGePoint3d(-1000, -1000, 0), KtGePoint3d(1000, 1000, 0));
    // A height of zero describes no usable field, so it answers yes although the boundary is far
    // away.
    EXPECT_TRUE(view.isRegenRequiredAfterZoom(0, KtGePoint2d(0, 0)));
    // NaN compares false with everything, so a plain test against the edges would find none
    // reached; the answer must still be yes.
    EXPECT_TRUE(view.isRegenRequiredAfterZoom(std::nan(""), KtGePoint2d(0, 0)));
    // Height 4 at the aspect 2 makes a field 8 wide, below the minimum of 10. Its edges lie well
    // inside the boundary, so it is the depth of the zoom that asks for the regeneration.
    view.setMinimumZoomField(10);
    EXPECT_TRUE(view.isRegenRequiredAfterZoom(4, KtGePoint2d(0, 0))) << "too deep: 8 wide";
}

// With false, dcsWorldExtend converts the stored world extents; with true, it measures what is
// shown. The conversion uses the application viewport's matrix when there is one and the view's
// own display system otherwise.
TEST(PvGsViewCoords, DcsExtentsFollowTheViewportOrTheViewsOwnDisplaySystem)
{
    CoordsView view;
    view.planView(KtGePoint3d(10, 20, 0));
    // Begins as a valid box, so the check below shows that a failed call empties it instead of
    // leaving the old values.
    KtGeExtents3d out = box(1, 1, 1, 2, 2, 2);
    EXPECT_FALSE(view.dcsWorldExtend(out, false)) << "nothing regenerated yet";
    EXPECT_FALSE(out.isValidExtents());
    EXPECT_FALSE(view.dcsWorldExtend(out, true)) << "nothing shown";

    // Less the target (10, 20, 0), this box becomes (0, 0, 0) to (4, 3, 2).
    view.storeWorldExtents(box(10, 20, 0, 14, 23, 2));
    ASSERT_TRUE(view.dcsWorldExtend(out, false));
    // The display system stands at the target with the view's axes.
    EXPECT_TRUE(out.minPoint().isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(out.maxPoint().isEqualTo(KtGePoint3d(4, 3, 2)));

    // The origin and axes of the same display system that moved the box above.
    KtGeCoordinateSystem dcs;
    EXPECT_EQ(view.getDCS(dcs), Tavo::eOk);
    KtGePoint3d origin;
    KtGeVector3d x, y;
    dcs.get(origin, x, y);
    EXPECT_EQ(origin, KtGePoint3d(10, 20, 0));
    EXPECT_TRUE(x.isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_TRUE(y.isEqualTo(KtGeVector3d::kYAxis));

    ScaledViewport viewport;
    // From here the viewport's matrix replaces the view's system: the upper corner (14, 23, 2)
    // becomes (29, 48, 7), with no shift by the target.
    view.setTavoViewport(&viewport);
    ASSERT_TRUE(view.dcsWorldExtend(out, false));
    EXPECT_TRUE(out.minPoint().isEqualTo(KtGePoint3d(21, 42, 3)));
    EXPECT_TRUE(out.maxPoint().isEqualTo(KtGePoint3d(29, 48, 7)));
    // The viewport is declared after the view and is destroyed first, so it has to be detached
    // before the test ends.
    view.setTavoViewport(nullptr);
}

// The lines are laid out so that neither holds the whole box: the first gives x and the upper y,
// the second the lower y of -4 and the upper z of 1.
TEST(PvGsViewCoords, WorldExtentsAreMeasuredFromTheShownDrawing)
{
    regentest::Scene scene;
    scene.addLine(KtGePoint3d(-3, 2, 0), KtGePoint3d(10, 7, 0));
    scene.addLine(KtGePoint3d(1, -4, 1), KtGePoint3d(2, 1, 1));
    KtGeExtents3d out;
    // Asked before show(), with the lines in the drawing but nothing added to the view.
    EXPECT_FALSE(scene.view->getWorldExtents(out)) << "nothing added";
    scene.show(400, 300);
    scene.view->updateGsView();

    ASSERT_TRUE(scene.view->getWorldExtents(out));
    EXPECT_TRUE(out.minPoint().isEqualTo(KtGePoint3d(-3, -4, 0)));
    EXPECT_TRUE(out.maxPoint().isEqualTo(KtGePoint3d(10, 7, 1)));
    KtGeExtents3d again;
    // Measuring again must give the box the regeneration stored, so both values of the flag agree
    // while nothing has changed.
    ASSERT_TRUE(scene.view->dcsWorldExtend(again, true));
    KtGeExtents3d stored;
    ASSERT_TRUE(scene.view->dcsWorldExtend(stored, false));
    EXPECT_TRUE(again.minPoint().isEqualTo(stored.minPoint()));
    EXPECT_TRUE(again.maxPoint().isEqualTo(stored.maxPoint()));
}

// An entity outside the virtual boundary leaves no extents with the display object manager, yet
// the world extents must contain it. The test also checks that asking for them does not put such
// extents back.
TEST(PvGsViewCoords, WorldExtentsTakeInTheEntitiesTheRegenerationDropped)
{
    // The view shows the two near lines; the far one lies beyond its virtual boundary, so the
    // regeneration draws it, measures it and drops it with its extents.
    regentest::Scene scene;
    scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 5, 0));
    scene.addLine(KtGePoint3d(2, 1, 0), KtGePoint3d(4, 3, 2));
    const KtDbObjectId far = scene.addEntity(
            new KtDbLine(KtGePoint3d(1e6, 2e6, 0), KtGePoint3d(1e6 + 4, 2e6 + 3, 0)));
    scene.show(400, 300);
    scene.view->updateGsView();

    PvDoManager *doManager = scene.manager.displayObjectManager();
    KtDbObject *object = nullptr;
    // The entity is opened just to get its drawable, the key under which the manager files
    // extents.
    ASSERT_EQ(ktdbOpenKtDbObject(object, far, KtDb::kForRead), Tavo::eOk);
    KtGiDrawable *drawable = KtDbEntity::cast(object);
    KtGeExtents3d kept;
    EXPECT_FALSE(doManager->getDrawableExtent(drawable, kept)) << "the far line was kept";
    (void)object->close();

    // The second pass must give the same box when the far line has been measured before.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call == 0 ? "measured" : "measured before");
        KtGeExtents3d out;
        ASSERT_TRUE(scene.view->getWorldExtents(out));
        EXPECT_TRUE(out.minPoint().isEqualTo(KtGePoint3d(0, 0, 0)));
        // Each line adds something: x and y come from the far line, the 2 in z from the second
        // near line.
        EXPECT_TRUE(out.maxPoint().isEqualTo(KtGePoint3d(1e6 + 4, 2e6 + 3, 2)));
        KtGeExtents3d dcs;
        ASSERT_TRUE(scene.view->dcsWorldExtend(dcs, true));
        // The size is compared, not the corners, as it does not depend on where the display system
        // has its origin. The tolerance leaves room for rounding at coordinates in the millions.
        EXPECT_NEAR(dcs.maxPoint().x - dcs.minPoint().x, 1e6 + 4, 1e-6);
        EXPECT_NEAR(dcs.maxPoint().y - dcs.minPoint().y, 2e6 + 3, 1e-6);
    }
    // What the next regeneration culls by stays what was drawn.
    EXPECT_FALSE(doManager->getDrawableExtent(drawable, kept));

    // The far line moved: the next update measures it again.
    ASSERT_EQ(ktdbOpenKtDbObject(object, far, KtDb::kForWrite), Tavo::eOk);
    // Only x of the end point changes, from 1e6 + 4 to 3e6, so an extent remembered from before
    // the move would show as the old maximum.
    ASSERT_EQ(KtDbLine::cast(object)->setEndPoint(KtGePoint3d(3e6, 2e6 + 3, 0)), Tavo::eOk);
    (void)object->close();
    // Runs after the entity is closed again, so the update works on the finished change.
    scene.view->updateGsView();
    KtGeExtents3d moved;
    ASSERT_TRUE(scene.view->getWorldExtents(moved));
    EXPECT_TRUE(moved.maxPoint().isEqualTo(KtGePoint3d(3e6, 2e6 + 3, 2)));
}

/// Counts the header records and modified marks a drawing's undo controller is asked for;
/// records nothing else.
class RecordCounter : public PvDbNoUndoController
{
public:
    // Counts the call and passes nothing on, so the arguments do not matter.
    void recordHeaderVar(wchar_t *, short, void *, KtDbDatabase *) override { ++headerRecords; }

    void setDocModifiedTypeBit(short) override { ++modifiedMarks; }

    int headerRecords = 0;
    int modifiedMarks = 0;
};

// The host's current header belongs to one drawing while the view of another regenerates. The
// extents must go to the view's own drawing, without an undo record or a modified mark in either.
TEST(PvGsViewCoords, ASecondDrawingsViewWritesOnlyItsOwnExtentsAndMarksNothing)
{
    regentest::Scene current;
    regentest::Scene other;
    KtDbImpDatabase *currentImp = KtDbSystemInternals::getImpDatabase(current.db.get());
    KtDbImpDatabase *otherImp = KtDbSystemInternals::getImpDatabase(other.db.get());
    ASSERT_NE(currentImp, nullptr);
    ASSERT_NE(otherImp, nullptr);
    // A box the line of the other drawing cannot produce, so a write to the wrong header would be
    // seen.
    const KtGePoint3d currentMin(-7, -7, -7), currentMax(7, 7, 7);
    ASSERT_EQ(current.db->setExtmin(currentMin), Tavo::eOk);
    ASSERT_EQ(current.db->setExtmax(currentMax), Tavo::eOk);
    CurrentHeader header(&currentImp->headerVar());
    other.addLine(KtGePoint3d(1, 2, 0), KtGePoint3d(30, 40, 0));
    other.show(400, 300);

    // From here on, anything recorded or marked in either drawing is counted.
    RecordCounter currentUndo, otherUndo;
    // Installed after the set-up, whose own header changes would otherwise be counted. The
    // counters are local, so both databases must let go of them before the test returns.
    currentImp->setUndoController(&currentUndo);
    otherImp->setUndoController(&otherUndo);
    other.view->updateGsView();

    EXPECT_EQ(current.db->extmin(), currentMin);
    EXPECT_EQ(current.db->extmax(), currentMax);
    EXPECT_EQ(other.db->extmin(), KtGePoint3d(1, 2, 0));
    EXPECT_EQ(other.db->extmax(), KtGePoint3d(30, 40, 0));
    // Both drawings are checked: a record in the current one would be as wrong as one in the
    // drawing being written.
    for (const RecordCounter *undo : {&currentUndo, &otherUndo}) {
        EXPECT_EQ(undo->headerRecords, 0);
        EXPECT_EQ(undo->modifiedMarks, 0);
    }
    // The scenes are declared before the counters and outlive them, so without this the databases
    // would keep pointers to destroyed objects. The checks since the installation are EXPECTs,
    // which do not return early, so this is reached.
    currentImp->setUndoController(nullptr);
    otherImp->setUndoController(nullptr);
}

// The answer depends on the handles and not on the position in the list, and the list itself must
// not be sorted in place.
TEST(PvGsViewCoords, TopEntityIsTheHighestHandleWithoutASortTable)
{
    regentest::Scene scene;
    const KtDbObjectId first = scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbObjectId second = scene.addLine(KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0));
    const KtDbObjectId third = scene.addLine(KtGePoint3d(0, 2, 0), KtGePoint3d(1, 2, 0));
    KtArray<KtDbObjectId> ids;
    // An empty list gives the null id.
    EXPECT_TRUE(scene.view->getTopOfEntityId(ids).isNull());
    ids.append(first);
    EXPECT_EQ(scene.view->getTopOfEntityId(ids), first);
    ids.append(third);
    // The list is now first, third, second: the highest handle stands in the middle, so taking
    // either end would fail.
    ids.append(second);
    EXPECT_EQ(scene.view->getTopOfEntityId(ids), third);
    EXPECT_EQ(ids[1], third) << "the caller's order stays";

    CoordsView alone; // no device, so no drawing to ask: the first id
    EXPECT_EQ(alone.getTopOfEntityId(ids), first);
}

// A view reaches the sheet only if the current header has tilemode off and the view shows a
// viewport entity. Three cases each lack one condition and must leave the output alone; the last
// meets them all.
TEST(PvGsViewCoords, DisplayCoordinatesReachTheSheetOnlyFromAFloatingViewport)
{
    PvDoTestDrawing drawing;
    auto *entity = new KtDbViewport;
    // With width 40 and height 20 around (50, 40) the entity covers (30, 30) to (70, 50). Its z of
    // 3 does not turn up in the converted points.
    ASSERT_EQ(entity->setCenterPoint(KtGePoint3d(50, 40, 3)), Tavo::eOk);
    ASSERT_EQ(entity->setWidth(40), Tavo::eOk);
    ASSERT_EQ(entity->setHeight(20), Tavo::eOk);
    const KtDbObjectId viewportId = drawing.add(entity);
    KtDbHeaderVar layout;
    // Turns tilemode off in this header; the second one keeps the value it was constructed with,
    // which counts as tiled.
    ASSERT_EQ(layout.setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    KtDbHeaderVar tiled;

    CoordsView view; // 20 x 10 units around the origin on a 200 x 100 rectangle
    view.setViewport(pvGsDcRect(0, 0, 200, 100));
    // The field is 20 units wide and the entity 40, so one model unit is two on the sheet.
    view.setView(KtGePoint3d(0, 0, 1), KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, 20, 10);
    view.setShownObject(viewportId);

    struct Case
    {
        const char *name;
        KtDbHeaderVar *header;
        KtDbObjectId shown;
        bool floating;
    };

    const Case cases[] = {
            {"tiled", &tiled, viewportId, false},
            {"no current drawing", nullptr, viewportId, false},
            {"no viewport entity", &layout, KtDbObjectId(), false},
            {"floating", &layout, viewportId, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so the hook is cleared before the next case installs its
        // own header.
        CurrentHeader header(c.header);
        view.setShownObject(c.shown);
        // Recognisable values no conversion here would give, to show that a refused call writes
        // nothing.
        KtGePoint3d point(-1, -1, -1);
        KtGeVector3d vector(-1, -1, -1);
        // The point's z of 7 does not reach the sheet: the result has z 0.
        EXPECT_EQ(view.modelSpaceDCSToPaperSpaceDCS(KtGePoint3d(0, 0, 7), point), c.floating);
        // A vector takes the scale but not the shift, and all three parts are scaled: (1, 2, 3)
        // becomes (2, 4, 6).
        EXPECT_EQ(view.modelSpaceDCSToPaperSpaceDCS(KtGeVector3d(1, 2, 3), vector), c.floating);
        if (!c.floating) {
            EXPECT_EQ(point, KtGePoint3d(-1, -1, -1)) << "untouched";
            EXPECT_EQ(vector, KtGeVector3d(-1, -1, -1));
            EXPECT_FALSE(view.paperSpaceDCSToModelSpaceDCS(KtGePoint3d(0, 0, 0), point));
            EXPECT_FALSE(view.paperSpaceDCSToModelSpaceDCS(KtGeVector3d(1, 0, 0), vector));
            // A floating viewport whose entity is gone still has its rectangle's aspect.
            EXPECT_DOUBLE_EQ(view.viewAspect(),
                             c.header == &layout ? 2.0 : view.originalViewAspect());
            continue;
        }
        // Model (-10, -5)..(10, 5) lies on the sheet at (30, 30)..(70, 50): twice as large.
        EXPECT_TRUE(point.isEqualTo(KtGePoint3d(50, 40, 0)));
        EXPECT_TRUE(vector.isEqualTo(KtGeVector3d(2, 4, 6)));
        // The way back undoes shift and scale in x and y, (70 - 50) / 2 = 10 and (50 - 40) / 2 =
        // 5, while z is carried over as 3.
        ASSERT_TRUE(view.paperSpaceDCSToModelSpaceDCS(KtGePoint3d(70, 50, 3), point));
        EXPECT_TRUE(point.isEqualTo(KtGePoint3d(10, 5, 3)));
        ASSERT_TRUE(view.paperSpaceDCSToModelSpaceDCS(KtGeVector3d(2, 4, 6), vector));
        EXPECT_TRUE(vector.isEqualTo(KtGeVector3d(1, 2, 3)));
        EXPECT_DOUBLE_EQ(view.viewAspect(), 2.0) << "the device rectangle's";
        // Hiding the view turns the aspect from the rectangle's 200 / 100 back to the original
        // one, with header and entity unchanged.
        view.hide();
        EXPECT_DOUBLE_EQ(view.viewAspect(), view.originalViewAspect()) << "not shown";
        view.show();
    }
}

} // namespace viewcoords
