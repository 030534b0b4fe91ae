// Window selection and picking of the graphics object over a real drawing, through the device's
// spatial index, checked against a brute-force test of the entities' extents.
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "PvSelectHarness.h"
#include "PvSnapRealView.h"
#include "TavoCycleSelectSet.h"
#include "TavoGraphics.h"
#include "TavoSelectSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

/// The graphics object over the real scene's viewport, with cycling candidates of its own.
class GraphicsSelectRealGraphics : public TavoGraphics
{
public:
    TavoViewport *activeTavoViewport() const override { return viewport; }

    TavoCycleSelectSet *cycleSelectSet() override { return &cycle; }

    TavoViewport *viewport = nullptr;
    TavoCycleSelectSet cycle;
};

struct GraphicsSelectRealLine
{
    KtDbObjectId id;
    KtGePoint3d start, end;
    KtDbExtents box;
};

// The lines among the model-space entities of db that a view shows, as the selection harness's
// brute-force graphics finds its candidates.
std::vector<GraphicsSelectRealLine> graphicsSelectRealLines(KtDbDatabase *db)
{
    FakeSelectGraphics shown;
    shown.database = db;
    std::vector<GraphicsSelectRealLine> lines;
    for (const KtDbObjectId &id : shown.candidates()) {
        KtDbLine *line = nullptr;
        if (ktdbOpenObjectAs(id, line, KtDb::kForRead) != Tavo::eOk)
            continue;
        GraphicsSelectRealLine entry;
        entry.id = id;
        entry.start = line->startPoint();
        entry.end = line->endPoint();
        if (line->getGeomExtents(entry.box) == Tavo::eOk)
            lines.push_back(entry);
        (void)line->close();
    }
    return lines;
}

} // namespace

TEST_F(PvSnapRealView, GraphicsWindowOverTheLeftHalfSelectsTheLinesInsideAndAPickItsLine)
{
    if (!load("dxf/ezdxf/examples__edgeminer__3_us_main.dxf"))
        GTEST_SKIP() << "corpus drawing missing";
    GraphicsSelectRealGraphics graphics;
    graphics.viewport = &scene->viewport;

    const KtGePoint3d low = scene->extents.minPoint();
    const KtGePoint3d high = scene->extents.maxPoint();
    const double margin = 1e-6 * std::max(high.x - low.x, high.y - low.y);
    const KtGePoint3d from(low.x - margin, low.y - margin, 0.0);
    const KtGePoint3d to(low.x + 0.5 * (high.x - low.x), high.y + margin, 0.0);

    TavoSelectSet set;
    ASSERT_TRUE(graphics.windowSelect(from, to, &set, false));
    const std::vector<GraphicsSelectRealLine> lines = graphicsSelectRealLines(scene->db.get());
    ASSERT_FALSE(lines.empty());
    std::vector<KtDbObjectId> expected;
    for (const GraphicsSelectRealLine &line : lines)
        if (line.box.minPoint().x >= from.x && line.box.maxPoint().x <= to.x
            && line.box.minPoint().y >= from.y && line.box.maxPoint().y <= to.y)
            expected.push_back(line.id);
    std::vector<KtDbObjectId> selectedLines;
    for (int i = 0; i < set.length(); ++i) {
        const KtDbObjectId id = set.getAt(i)->mainId;
        for (const GraphicsSelectRealLine &line : lines)
            if (line.id == id)
                selectedLines.push_back(id);
        const TavoSelectedEntInfo *info = set.getAt(i)->info;
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->selMode, 0);
    }
    ASSERT_FALSE(expected.empty());
    std::sort(expected.begin(), expected.end());
    std::sort(selectedLines.begin(), selectedLines.end());
    EXPECT_EQ(selectedLines, expected);

    // A pick on the midpoint of the longest line picks that line (or one through the same
    // point).
    const GraphicsSelectRealLine *longest = &lines.front();
    for (const GraphicsSelectRealLine &line : lines)
        if (line.start.distanceTo(line.end) > longest->start.distanceTo(longest->end))
            longest = &line;
    const KtGePoint3d middle = longest->start + 0.5 * (longest->end - longest->start);
    TavoSelectSet picked;
    ASSERT_TRUE(graphics.pickEntity(middle, &picked));
    ASSERT_EQ(picked.length(), 1);
    EXPECT_EQ(picked.getAt(0)->mainId, longest->id);
}
