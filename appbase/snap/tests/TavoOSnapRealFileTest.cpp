// Object snap over drawing files of the corpus, shown zoomed to their extents in a real view
// whose spatial index selects under the aperture: end points of lines snap to their stored
// coordinates exactly.
#include "KtDbBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtDbSymbolUtilities.h"
#include "PvSnapRealView.h"
#include "PvTestSupport.h"
#include "TavoNameToRegVarLink.h"
#include "TavoOSnapManager.h"
#include "TavoUserPreference.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Opens a drawing, reads its line entities straight from the database, then snaps beside known end
// points and compares the result with the stored coordinates. The fixture's show() must run first,
// since it sets the snap globals and loads the scene that lines(), toScreen() and snapEndAt() use.
// Expected points come from the database and the screen projection, not from the snap code, so the
// two sides check each other. TearDown() puts the globals back.
struct OSnapFileLine
{
    std::string handle;
    KtGePoint3d start;
    KtGePoint3d end;
};

class TavoOSnapRealFileTest : public PvSnapRealView
{
public:
    void TearDown() override
    {
        // The preference and aperture are globals, so values left changed here would carry over
        // into later tests in the same process.
        tavoGetUserPreference().AUTOSNAP = m_autosnap;
        g_regAPERTURE = m_aperture;
        PvSnapRealView::TearDown();
    }

    /// Shows the corpus file; false (skipping) when the corpus is not there.
    bool show(const char *name)
    {
        // Saved before load() is tried, so a test skipped for want of a file still restores the
        // real values.
        m_autosnap = tavoGetUserPreference().AUTOSNAP;
        m_aperture = g_regAPERTURE;
        tavoGetUserPreference().AUTOSNAP = 63;
        g_regAPERTURE = 10;
        return load(std::string("dxf/ezdxf/") + name);
    }

    /// The lines of model space in the order of the space.
    std::vector<OSnapFileLine> lines() const
    {
        std::vector<OSnapFileLine> result;
        KtDbBlockTableRecord *space = nullptr;
        const KtDbObjectId spaceId = ktdbGetSymbolSvc()->blockModelSpaceId(scene->db.get());
        if (ktdbOpenObjectAs(spaceId, space, KtDb::kForRead) != Tavo::eOk || !space)
            return result;
        KtDbBlockTableRecordIterator *it = nullptr;
        if (space->newIterator(it) == Tavo::eOk && it) {
            for (it->start(); !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
                // An entity that does not open is passed over, which would show up as a wrong line
                // count in the test.
                if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                    continue;
                if (const KtDbLine *line = KtDbLine::cast(entity)) {
                    wchar_t text[32] = {};
                    line->objectId().handle().getIntoAsciiBuffer(text);
                    result.push_back({std::string(text, text + wcslen(text)), line->startPoint(),
                                      line->endPoint()});
                }
                (void)entity->close();
            }
        }
        delete it;
        (void)space->close();
        return result;
    }

    KtGePoint3d toScreen(const KtGePoint3d &point) const { return screenOf(point); }

    /// Snaps at the screen position with only the end-point mode; the output.
    const TavoOSnapContext::Output &snapEndAt(const KtGePoint3d &cursor)
    {
        // The same manager serves every call of a test, so state from the previous snap is reset
        // before the next one.
        TavoOSnapManager &osnap = real.osnap;
        osnap.clearLastOSnapOutput();
        osnap.setInterrupted(false);
        osnap.inputContext().modeWord = 0x1;
        osnap.inputContext().hasLastPoint = false;
        EXPECT_TRUE(osnap.doObjectSnap(real.activeGsView(), cursor));
        // This refers to the manager's own output, not a copy, so read it before calling
        // snapEndAt() again.
        return osnap.outputContext();
    }

    /// The end point of lines nearest cursor on the screen.
    KtGePoint3d nearestEnd(const std::vector<OSnapFileLine> &all, const KtGePoint3d &cursor) const
    {
        KtGePoint3d best;
        double bestDistance = 1e300;
        for (const OSnapFileLine &line : all) {
            for (const KtGePoint3d &p : {line.start, line.end}) {
                const KtGePoint3d s = toScreen(p);
                const double d = std::hypot(s.x - cursor.x, s.y - cursor.y);
                // The strict comparison keeps the first of equally near ends. With no lines, the
                // default point is returned.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = p;
                }
            }
        }
        return best;
    }

private:
    short m_autosnap = 63;
    short m_aperture = 10;
};

TEST_F(TavoOSnapRealFileTest, EdgeminerEndPointsSnapToTheirStoredCoordinates)
{
    if (!show("examples__edgeminer__3_us_main.dxf"))
        GTEST_SKIP() << "no corpus file";
    const std::vector<OSnapFileLine> all = lines();
    ASSERT_EQ(all.size(), 10052u);

    // A cursor two pixels off an end point of every 997th line, inside the aperture.
    int checked = 0;
    // Takes indices 0, 997 and so on up to 9970, which is 11 lines; the next, 10967, is past the
    // end.
    for (std::size_t i = 0; i < all.size(); i += 997) {
        const KtGePoint3d end = all[i].end;
        const KtGePoint3d onScreen = toScreen(end);
        // Rounding moves each coordinate by at most half a pixel, so the cursor is at most
        // hypot(2.5, 1.5), about 2.9 pixels, from the end point.
        const KtGePoint3d cursor(std::round(onScreen.x) + 2.0, std::round(onScreen.y) - 1.0, 0.0);
        const TavoOSnapContext::Output &out = snapEndAt(cursor);
        ASSERT_FALSE(out.entityId.isNull()) << all[i].handle;
        EXPECT_EQ(out.mode, 1u) << all[i].handle;
        EXPECT_TRUE(out.inAperture) << all[i].handle;
        // Another line's end may lie nearer the cursor than the one chosen, so the expectation is
        // searched over all lines.
        const KtGePoint3d expected = nearestEnd(all, cursor);
        EXPECT_EQ(out.point.x, expected.x) << all[i].handle;
        EXPECT_EQ(out.point.y, expected.y) << all[i].handle;
        EXPECT_EQ(out.point.z, expected.z) << all[i].handle;
        ++checked;
    }
    EXPECT_EQ(checked, 11);
}

TEST_F(TavoOSnapRealFileTest, GroupsSharedEndPointOfA1AndA2)
{
    if (!show("integration_tests__data__groups.dxf"))
        GTEST_SKIP() << "no corpus file";
    const std::vector<OSnapFileLine> all = lines();
    const OSnapFileLine *a1 = nullptr;
    const OSnapFileLine *a2 = nullptr;
    for (const OSnapFileLine &line : all) {
        if (line.handle == "A1")
            a1 = &line;
        else if (line.handle == "A2")
            a2 = &line;
    }
    ASSERT_TRUE(a1 && a2);
    // Because both lines share this point, the checks below hold whichever of them the snap
    // reports.
    ASSERT_EQ(a1->end, a2->start);

    const KtGePoint3d onScreen = toScreen(a1->end);
    const KtGePoint3d cursor(std::round(onScreen.x) + 3.0, std::round(onScreen.y) + 2.0, 0.0);
    const TavoOSnapContext::Output &out = snapEndAt(cursor);
    ASSERT_FALSE(out.entityId.isNull());
    EXPECT_EQ(out.mode, 1u);
    EXPECT_EQ(out.point.x, 286.655458934208);
    EXPECT_EQ(out.point.y, 208.244205298013);
    // Equal to the world coordinates, so this also relies on a UCS that matches the world in x and
    // y.
    EXPECT_EQ(out.pointUcs.x, 286.655458934208);
    EXPECT_EQ(out.pointUcs.y, 208.244205298013);
}

} // namespace
