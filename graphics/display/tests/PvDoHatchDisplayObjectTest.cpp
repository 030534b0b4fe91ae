// Hatch, layout and table display objects.

#include "PvDoHatchDisplayObject.h"

#include "KtDbTable.h"
#include "PvDoDataStructure.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoLayoutDisplayObject.h"
#include "PvDoRecordTestSupport.h"
#include "PvDoTableDisplayObject.h"

#include <gtest/gtest.h>

namespace {

/// A table hit at every point, counting its tests.
class FakeTable : public KtDbTable
{
public:
    // Reports a hit only for apertures of exactly zero, so the table object passes its test only
    // if it asks with none. Row and column are filled in either way.
    bool hitTest(const KtGePoint3d &, const KtGeVector3d &, double xAperture, double yAperture,
                 int &row, int &column) const override
    {
        ++tests;
        row = 1;
        column = 2;
        return xAperture == 0.0 && yAperture == 0.0;
    }

    // Static, so the test can read the count without keeping a pointer to the table it handed to
    // the drawing. It outlasts each object and has to be reset before use.
    static int tests;
};

int FakeTable::tests = 0;

} // namespace

// The whole hatch is skipped when a pan or zoom is active and hatches are switched off for it;
// either condition alone still draws the line.
TEST(PvDoHatchDisplayObject, SkippedDuringARealTimePanWithZoomDispHatchOff)
{
    PvDoRecordScene scene;
    PvGsEnvironment env;
    scene.info.environment = &env;
    PvDoHatchDisplayObject hatch;
    const KtGePoint3d pts[2] = {{10, 10, 0}, {20, 20, 0}};
    auto *line = new PvDoLine2dDoubleRecord;
    line->setVertexList(2, pts);
    hatch.addWorldDrawRecord(line);

    struct Case
    {
        const char *name;
        bool zoomDisplayHatch;
        bool panning;
        size_t outputs;
    };

    const Case cases[] = {{"panning, ZOOMDISPHATCH off", false, true, 0},
                          {"panning, ZOOMDISPHATCH on", true, true, 1},
                          {"no pan", false, false, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Scene and hatch are shared by all rows, so earlier calls must go before the outputs are
        // counted.
        scene.renderer.calls.clear();
        env.zoomDisplayHatch = c.zoomDisplayHatch;
        env.panOrZoomActive = c.panning;
        // Skipping counts as success: the result is true in the row with no output too.
        EXPECT_TRUE(hatch.draw(scene.info, nullptr));
        EXPECT_EQ(scene.renderer.outputs().size(), c.outputs);
    }
    std::unique_ptr<PvDoDisplayObject> copy(hatch.copy());
    EXPECT_NE(dynamic_cast<PvDoHatchDisplayObject *>(copy.get()), nullptr);
    // The copy keeps the hatch type and has a record list of its own, not the source's.
    EXPECT_NE(copy->getDisplyRecordHead(), hatch.getDisplyRecordHead());
}

// Adding the first child creates the container, and for a layout that must be the map kind. A copy
// needs a separate container of the same kind.
TEST(PvDoLayoutDisplayObject, FirstChildMakesAMapContainer)
{
    PvDoTestDrawing drawing;
    PvDoLayoutDisplayObject layout;
    layout.addWorldDrawDisplayObject(drawing.addLine(), new PvDoComplexDisplayObject);
    EXPECT_NE(dynamic_cast<PvDoDataIdMap *>(layout.children()), nullptr);
    std::unique_ptr<PvDoDisplayObject> copy(layout.copy());
    auto *layoutCopy = dynamic_cast<PvDoLayoutDisplayObject *>(copy.get());
    ASSERT_NE(layoutCopy, nullptr);
    EXPECT_NE(dynamic_cast<PvDoDataIdMap *>(layoutCopy->children()), nullptr);
    EXPECT_NE(layoutCopy->children(), layout.children());
}

// The object holds no records, so a hit can come only from asking the table entity named in the
// context, and that happens only once the link requests cell picking.
TEST(PvDoTableDisplayObject, APickInsideACellSelectsTheTableThroughItsHitTest)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId table = drawing.add(new FakeTable);
    const KtDbObjectId line = drawing.addLine();

    PvDoTableDisplayObject object;
    PvDoSelectorLink link = pvDoTestLink(PvDoSelectionMethod::kPoint,
                                         PvDoSelectionMethod::kCrossing, {{50, 50, 0}});
    PvDoSelectContext context;
    PvVector<PvDoFullSubentPathGsMarker> paths;
    // Clears the shared counter, so the counts below belong to this test.
    FakeTable::tests = 0;

    context.currentEntity = table;
    EXPECT_FALSE(object.isSelected(link, PvGrMatrix3d(), context, paths, 0)) << "no cells asked";
    EXPECT_EQ(FakeTable::tests, 0);

    link.setPickTableCell(true);
    EXPECT_TRUE(object.isSelected(link, PvGrMatrix3d(), context, paths, 0));
    EXPECT_EQ(FakeTable::tests, 1);
    // The hit is noted on the link itself, which is why the link is not const; the table cell mode
    // stays off.
    EXPECT_TRUE(link.getSelectTableCell());
    EXPECT_FALSE(link.getTableCellMode());

    // Not a table: false, no test.
    context.currentEntity = line;
    EXPECT_FALSE(object.isSelected(link, PvGrMatrix3d(), context, paths, 0));
    context.currentEntity = KtDbObjectId();
    // A null id is refused like an entity of another type. The counter still at 1 shows that
    // neither reached the table.
    EXPECT_FALSE(object.isSelected(link, PvGrMatrix3d(), context, paths, 0));
    EXPECT_EQ(FakeTable::tests, 1);
}
