// Object snap over drawing files of the corpus: end points of lines snap to their stored
// coordinates exactly.
#include "KtDbBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtDbSymbolUtilities.h"
#include "PvSnapHarness.h"
#include "PvTestSupport.h"
#include "TavoNameToRegVarLink.h"
#include "TavoOSnapManager.h"
#include "TavoUserPreference.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct OSnapFileLine
{
    std::string handle;
    KtGePoint3d start;
    KtGePoint3d end;
};

class TavoOSnapRealFileTest : public PvSnapHarness
{
public:
    void TearDown() override
    {
        tavoGetUserPreference().AUTOSNAP = m_autosnap;
        g_regAPERTURE = m_aperture;
        PvSnapHarness::TearDown();
        if (m_file)
            drawing.host().setWorkingDatabase(db());
    }

    /// Loads the corpus file into a database of its own, which the graphics shows; false
    /// (skipping) when the corpus is not there.
    bool load(const char *name)
    {
        m_autosnap = tavoGetUserPreference().AUTOSNAP;
        m_aperture = g_regAPERTURE;
        tavoGetUserPreference().AUTOSNAP = 63;
        g_regAPERTURE = 10;
        const std::string path = pvCorpusPath(std::string("dxf/ezdxf/") + name);
        if (!std::ifstream(path).good())
            return false;
        m_file = std::make_unique<KtDbDatabase>(false, true);
        EXPECT_EQ(m_file->dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
        drawing.host().setWorkingDatabase(m_file.get());
        graphics.database = m_file.get();
        return true;
    }

    /// The lines of model space in the order of the space.
    std::vector<OSnapFileLine> lines() const
    {
        std::vector<OSnapFileLine> result;
        KtDbBlockTableRecord *space = nullptr;
        const KtDbObjectId spaceId = ktdbGetSymbolSvc()->blockModelSpaceId(m_file.get());
        if (ktdbOpenObjectAs(spaceId, space, KtDb::kForRead) != Tavo::eOk || !space)
            return result;
        KtDbBlockTableRecordIterator *it = nullptr;
        if (space->newIterator(it) == Tavo::eOk && it) {
            for (it->start(); !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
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

    /// point on the active view's screen (pixels).
    KtGePoint3d toScreen(const KtGePoint3d &point) const
    {
        const TavoViewport *viewport = graphics.activeTavoViewport();
        return viewport ? viewport->ucs2scs(viewport->wcs2ucs(point)) : point;
    }

    /// Snaps at the screen position with only the end-point mode; the output.
    const TavoOSnapContext::Output &snapEndAt(const KtGePoint3d &cursor)
    {
        TavoOSnapManager &osnap = graphics.osnap;
        osnap.clearLastOSnapOutput();
        osnap.setInterrupted(false);
        osnap.inputContext().modeWord = 0x1;
        osnap.inputContext().hasLastPoint = false;
        EXPECT_TRUE(osnap.doObjectSnap(graphics.activeGsView(), cursor));
        return osnap.outputContext();
    }

    /// The end point of lines nearest cursor on the screen, among those in the aperture.
    KtGePoint3d nearestEnd(const std::vector<OSnapFileLine> &all, const KtGePoint3d &cursor) const
    {
        KtGePoint3d best;
        double bestDistance = 1e300;
        for (const OSnapFileLine &line : all) {
            for (const KtGePoint3d &p : {line.start, line.end}) {
                const KtGePoint3d s = toScreen(p);
                const double d = std::hypot(s.x - cursor.x, s.y - cursor.y);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = p;
                }
            }
        }
        return best;
    }

private:
    std::unique_ptr<KtDbDatabase> m_file;
    short m_autosnap = 63;
    short m_aperture = 10;
};

TEST_F(TavoOSnapRealFileTest, EdgeminerEndPointsSnapToTheirStoredCoordinates)
{
    if (!load("examples__edgeminer__3_us_main.dxf"))
        GTEST_SKIP() << "no corpus file";
    const std::vector<OSnapFileLine> all = lines();
    ASSERT_EQ(all.size(), 10052u);

    // A cursor a few hundredths of a pixel off an end point of every 997th line.
    int checked = 0;
    for (std::size_t i = 0; i < all.size(); i += 997) {
        const KtGePoint3d end = all[i].end;
        const KtGePoint3d onScreen = toScreen(end);
        const KtGePoint3d cursor(onScreen.x + 0.02, onScreen.y - 0.03, 0.0);
        const TavoOSnapContext::Output &out = snapEndAt(cursor);
        ASSERT_FALSE(out.entityId.isNull()) << all[i].handle;
        EXPECT_EQ(out.mode, 1u) << all[i].handle;
        EXPECT_TRUE(out.inAperture) << all[i].handle;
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
    if (!load("integration_tests__data__groups.dxf"))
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
    ASSERT_EQ(a1->end, a2->start);

    const KtGePoint3d onScreen = toScreen(a1->end);
    const KtGePoint3d cursor(onScreen.x + 0.4, onScreen.y + 0.3, 0.0);
    const TavoOSnapContext::Output &out = snapEndAt(cursor);
    ASSERT_FALSE(out.entityId.isNull());
    EXPECT_EQ(out.mode, 1u);
    EXPECT_EQ(out.point.x, 286.655458934208);
    EXPECT_EQ(out.point.y, 208.244205298013);
    EXPECT_EQ(out.pointUcs.x, 286.655458934208);
    EXPECT_EQ(out.pointUcs.y, 208.244205298013);
}

} // namespace
