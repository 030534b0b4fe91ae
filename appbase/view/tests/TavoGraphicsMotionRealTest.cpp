// Wheel zoom of the graphics object over a real drawing: the point under the pointer stays on
// its pixel.
#include "KtDbBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtEdFlatFunctions.h"
#include "PvSnapRealView.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// The end point of the first model-space line of db whose end shows well inside the view.
bool motionRealLineEnd(KtDbDatabase *db, const KtDbObjectId &space, const PvGsViewImpl &view,
                       KtGePoint3d &end)
{
    KtDbBlockTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(space, record, KtDb::kForRead) != Tavo::eOk)
        return false;
    bool found = false;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (record->newIterator(it) == Tavo::eOk && it) {
        for (it->start(); !it->done() && !found; it->step()) {
            KtDbObjectId id;
            if (it->getEntityId(id) != Tavo::eOk)
                continue;
            KtDbLine *line = nullptr;
            if (ktdbOpenObjectAs(id, line, KtDb::kForRead) != Tavo::eOk)
                continue;
            KtGePoint3d pixel = line->endPoint();
            pixel.transformBy(view.worldToDeviceMatrix());
            if (pixel.x > 200 && pixel.x < PvSnapRealScene::kWidth - 200 && pixel.y > 200
                && pixel.y < PvSnapRealScene::kHeight - 200) {
                end = line->endPoint();
                found = true;
            }
            (void)line->close();
        }
        delete it;
    }
    (void)record->close();
    (void)db;
    return found;
}

} // namespace

TEST_F(PvSnapRealView, ThreeWheelNotchesAboutALineEndLeaveItOnItsPixel)
{
    if (!load("dxf/ezdxf/examples__edgeminer__3_us_main.dxf"))
        GTEST_SKIP() << "corpus drawing missing";
    resbuf factor{};
    factor.restype = RTSHORT;
    factor.resval.rint = 60;
    ASSERT_EQ(ktedSetVar(L"ZOOMFACTOR", &factor), RTNORM);

    PvGsViewImpl &view = *scene->view;
    KtGePoint3d end;
    ASSERT_TRUE(motionRealLineEnd(scene->db.get(), scene->modelSpace, view, end));
    KtGePoint3d before = end;
    before.transformBy(view.worldToDeviceMatrix());
    const int x = int(std::lround(before.x));
    const int y = int(std::lround(before.y));

    TavoGraphics graphics;
    graphics.setActiveGsView(&view);
    const double height = view.fieldHeight();
    for (int notch = 0; notch < 3; ++notch)
        ASSERT_EQ(graphics.zoom(120, x, y), 0) << "notch " << notch;
    EXPECT_NEAR(view.fieldHeight(), height / std::pow(1.3, 3), 1e-9 * height);
    KtGePoint3d after = end;
    after.transformBy(view.worldToDeviceMatrix());
    // The pointer sits on the pixel the end lies in; the end's offset within that pixel grows
    // with the zoom, so the end may reach the next pixel, never further.
    EXPECT_LE(std::abs(std::lround(after.x) - x), 1) << after.x;
    EXPECT_LE(std::abs(std::lround(after.y) - y), 1) << after.y;
    (void)graphics.killIntelliTimer();
    graphics.onIntelliTimer();
    graphics.setActiveGsView(nullptr);
}
