// The drawing surface and the view service of the internal interface layer.
#include "UdGsDrawingSurface.h"

#include "KtDbLine.h"
#include "PvTestActiveDocument.h"
#include "TavoGraphics.h"
#include "TavoSelectSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrelViewInternal.h"
#include "UdEdSelectionSet.h"

namespace {

// Records what the surface asks of the graphics object, one line a call.
class SurfaceRecordingGraphics : public TavoGraphics
{
public:
    void drawEntity(KtDbEntity *entity, int option, bool flag, const KtGeMatrix3d *matrix,
                    const std::vector<int> *markers) override
    {
        // "extra" appears when a matrix or markers are passed. No expected string contains it, so
        // the surface has to leave both null.
        calls.push_back("draw " + std::to_string(option) + (flag ? " flag" : "")
                        + (matrix || markers ? " extra" : ""));
        lastEntity = entity;
    }

    void highlightEntity(const KtDbObjectId &, const std::vector<int> &viewports,
                         bool highlight) override
    {
        // An empty viewport list is logged as "all", that is, no restriction to particular
        // viewports.
        calls.push_back(std::string(highlight ? "highlight" : "dehighlight")
                        + (viewports.empty() ? " all" : " some"));
    }

    void highlightSelectionSet(const TavoSelectSet *set, bool highlight) override
    {
        calls.push_back(std::string(highlight ? "set highlight" : "set dehighlight"));
        lastSet = set;
    }

    void invalidate(int level, bool allViewports, bool regenerate) override
    {
        calls.push_back("invalidate " + std::to_string(level) + (allViewports ? " all" : "")
                        + (regenerate ? " regen" : ""));
    }

    void repairScreenRect(const KtGsDCRect *rect) override
    {
        // A null rectangle is logged as the whole screen, which is the form that a full update is
        // expected to use.
        calls.push_back(rect ? "repair rect" : "repair screen");
    }

    void clearShortTermDrawables() override { calls.push_back("clear short-term"); }

    std::vector<std::string> calls;
    KtDbEntity *lastEntity = nullptr;
    const TavoSelectSet *lastSet = nullptr;
};

} // namespace

TEST(UdGsDrawingSurface, DrawModesMapOntoTheGraphicsObject)
{
    PvTestActiveDocument document;
    SurfaceRecordingGraphics graphics;
    document.activeGraphics = &graphics;
    UdGsDrawingSurfaceImpl surface;
    KtDbLine line;

    // The mode is a plain int so that the table can also hold numbers outside the range of the
    // draw modes.
    struct Case
    {
        int mode;
        const char *call; // null: nothing
    };

    // Modes 1 and 2 both highlight and 3 removes the highlight. The others draw with an option: 0,
    // 4 and 9 use option 0, 5 and 8 use 4, 6 uses 2, and 7 uses 3. Modes 10 and -1 must reach the
    // graphics object with no call at all.
    const Case cases[] = {
            {0, "draw 0 flag"}, {1, "highlight all"}, {2, "highlight all"}, {3, "dehighlight all"},
            {4, "draw 0 flag"}, {5, "draw 4 flag"},   {6, "draw 2 flag"},   {7, "draw 3 flag"},
            {8, "draw 4 flag"}, {9, "draw 0 flag"},   {10, nullptr},        {-1, nullptr},
    };
    for (const Case &c : cases) {
        // Cleared for each row, so that a call from an earlier mode cannot satisfy the check of a
        // later one.
        graphics.calls.clear();
        graphics.lastEntity = nullptr;
        surface.draw(&line, static_cast<UdGs::DrawMode>(c.mode), false);
        if (!c.call) {
            EXPECT_TRUE(graphics.calls.empty()) << c.mode;
            continue;
        }
        ASSERT_EQ(graphics.calls.size(), 1u) << c.mode;
        EXPECT_EQ(graphics.calls[0], c.call) << c.mode;
    }
    graphics.calls.clear();
    // The cast selects the overload for a single drawable, since a bare null could match the
    // selection set overload too.
    surface.draw(static_cast<const KtGiDrawable *>(nullptr), UdGs::kNormal, false);
    EXPECT_TRUE(graphics.calls.empty());

    // A selection set highlights through its source set; one without source draws nothing.
    TavoSelectSet source;
    UdEdSelectionSetImpl set(nullptr, &source, false);
    surface.draw(&set, UdGs::kHighlight, false);
    surface.draw(&set, UdGs::kUnhighlight, false);
    // Mode 12 is neither highlight nor unhighlight, so three draws leave just two entries in the
    // log.
    surface.draw(&set, static_cast<UdGs::DrawMode>(12), false);
    EXPECT_EQ(graphics.calls, (std::vector<std::string>{"set highlight", "set dehighlight"}));
    EXPECT_EQ(graphics.lastSet, &source);
    // The graphics object is declared after the document and is destroyed first, so the document
    // must let go of it here.
    document.activeGraphics = nullptr;
}

TEST(UdGsDrawingSurface, SuspendedUpdatesRunOnTheFirstSuspensionAndTheLastResume)
{
    PvTestActiveDocument document;
    SurfaceRecordingGraphics graphics;
    document.activeGraphics = &graphics;
    UdGsDrawingSurfaceImpl surface;
    const std::vector<std::string> oneUpdate = {"invalidate 2", "repair screen"};

    // Suspensions are counted. The four calls take the count through 1, 2, 1 and 0, and an update
    // runs only on the steps from 0 to 1 and from 1 to 0. After the third call one suspension is
    // still open, so automaticUpdate stays false.
    surface.setAutomaticUpdate(false);
    EXPECT_EQ(graphics.calls, oneUpdate);
    EXPECT_FALSE(surface.automaticUpdate());
    graphics.calls.clear();
    surface.setAutomaticUpdate(false);
    EXPECT_TRUE(graphics.calls.empty());
    surface.setAutomaticUpdate(true);
    EXPECT_TRUE(graphics.calls.empty());
    EXPECT_FALSE(surface.automaticUpdate());
    surface.setAutomaticUpdate(true);
    EXPECT_EQ(graphics.calls, oneUpdate);
    EXPECT_TRUE(surface.automaticUpdate());

    // An update asked to clear the short-term drawables clears them first.
    graphics.calls.clear();
    surface.update(nullptr, true, false, false);
    EXPECT_EQ(graphics.calls,
              (std::vector<std::string>{"clear short-term", "invalidate 2", "repair screen"}));

    // A resume without a suspension keeps the count at 0 and does not update.
    graphics.calls.clear();
    surface.setAutomaticUpdate(true);
    // If the count fell to -1 here, the next suspension would only bring it back to 0, and updates
    // would not be suspended.
    EXPECT_EQ(surface.updateSuspendCount(), 0);
    EXPECT_TRUE(graphics.calls.empty());
    document.activeGraphics = nullptr;
}

TEST(UdGsDrawingSurface, WithoutGraphicsEveryOperationDoesNothing)
{
    // No graphics object is attached to the document, so each call has to cope with its absence:
    // the queries answer null or 0 and the others simply return.
    PvTestActiveDocument document;
    UdGsDrawingSurfaceImpl surface;
    KtDbLine line;
    surface.draw(&line, UdGs::kHighlight, false);
    surface.update(nullptr, true, false, false);
    surface.makeViewActive(KtDbObjectId::kNull);
    EXPECT_EQ(surface.activeView(), nullptr);
    EXPECT_TRUE(surface.activeViewportId().isNull());
    EXPECT_EQ(surface.getGsView(KtDbObjectId::kNull), nullptr);
    EXPECT_EQ(surface.makeSnapshot(), 0);
    EXPECT_EQ(surface.makeSnapshot(10, 10), 0);
}

TEST(OrelViewInternal, OwnsOneSurfaceAndAnswersFixedValues)
{
    OrelViewInternal service;
    UdGsDrawingSurface *surface = service.getDrawingSurface();
    ASSERT_NE(surface, nullptr);
    // Asking again must give the same object, so callers may compare or keep the pointer while the
    // service exists.
    EXPECT_EQ(service.getDrawingSurface(), surface);
    EXPECT_TRUE(service.lastActiveViewport().isNull());
    EXPECT_FALSE(service.isDraggingMode());
    EXPECT_EQ(service.getCurrentDragger(), nullptr);
    EXPECT_FALSE(service.isActive());
    EXPECT_FALSE(service.needRedraw());
    // Starting from 3 and 4 shows that getSize leaves its arguments alone; callers have to set
    // them beforehand.
    int width = 3, height = 4;
    service.getSize(width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 4);
}
