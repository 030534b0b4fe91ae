// A trait record and a line record replayed into the screen buffer: the thin line sets exactly
// the surface's run, and its lineweight widens it only with lineweights displayed.

#include "PvDoDrawInfo.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvDoTraitRecord.h"
#include "PvGrLineWeightConverter.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

namespace {

// Pixels are compared as whole 32-bit words, the opaque alpha byte on top, then red, green and
// blue. Palette entry 255 holds 0x20, 0x40, 0x60, so a cleared pixel reads 0xFF204060.
constexpr std::uint32_t kReplayRed = 0xFFFF0000u;
constexpr std::uint32_t kReplayBackground = 0xFF204060u;

// Replays a line of colour index 1 and lineweight 50 from (10,10) to (100,10) into a cleared
// 640 × 480 buffer whose view maps drawing space to pixels one to one.
struct ScreenReplay
{
    ScreenReplay(bool lineweightsShown, double displayScale)
        : buffer(new PvGrQtDoubleBufferImage(nullptr)), renderer(buffer)
    {
        pvGrEnsureQtApp();
        unsigned char palette[256 * 4] = {};
        palette[0] = 255;            // index 1: red
        palette[255 * 4 + 0] = 0x20; // index 256: the clear colour
        palette[255 * 4 + 1] = 0x40;
        palette[255 * 4 + 2] = 0x60;
        device.setLogicalPalette(palette, 256);
        auto *converter = new PvGrMSpaceLWConverter;
        converter->setLWDISPLAY(lineweightsShown);
        converter->setLWDISPSCALE(displayScale);
        converter->initLineWeightArray();
        device.initLineWeight(converter);
        device.setSize(640, 480);
        device.setRenderer(&renderer);
        renderer.setDevice(&device);
        // EXPECT stands here because gtest's fatal ASSERT macros return from the function, which a
        // constructor does not allow. A failure is recorded and the replay still goes on.
        EXPECT_TRUE(renderer.create(640, 480, buffer->getHPalette()));
        view.setDevice(&device);
        view.setViewport(0, 0, 640, 480);
        view.setField(640, 480);
        view.setWorldToDevice(KtGeMatrix3d());

        // The trait is added ahead of the line because records replay in list order: colour and
        // lineweight must be set before the line that uses them.
        auto *trait = new PvDoTraitRecord;
        KtCmEntityColor red;
        (void)red.setColorIndex(1);
        trait->setColor(red);
        trait->setLineWeight(50);
        line.addWorldDrawRecord(trait);
        auto *record = new PvDoLine2dDoubleRecord;
        const KtGePoint3d points[2] = {KtGePoint3d(10, 10, 0), KtGePoint3d(100, 10, 0)};
        record->setVertexList(2, points);
        line.addWorldDrawRecord(record);

        PvDoDrawInfo &info = *view.drawInfo();
        info.setGsView(&view, KtGeMatrix3d());
        EXPECT_TRUE(renderer.clear());
        // The replay runs after the clear and between beginDraw and endDraw, so whatever differs
        // from the background afterwards came from the two records.
        renderer.beginDraw(&view);
        info.renderer = &renderer;
        info.view = &view;
        EXPECT_TRUE(line.draw(info, nullptr));
        renderer.endDraw();
    }

    // Reads one pixel by row-major index: (50, 10) in the 640-wide buffer is word 6450. Rows are
    // taken as unpadded and the range is not checked, so callers keep x and y inside the buffer.
    std::uint32_t at(int x, int y) const
    {
        return reinterpret_cast<const std::uint32_t *>(
                renderer.memoryBits())[y * renderer.width() + x];
    }

    PvFakeGsDevice device;
    PvFakeGsView view;
    // Declared before the renderer because members are initialised in declaration order and the
    // renderer's initialiser takes this pointer.
    PvGrQtDoubleBufferImage *buffer;
    PvGrQtPainterBufferRenderer renderer;
    PvDoSimpleDisplayObject line;
};

} // namespace

TEST(PvDoScreenReplay, ALineRecordSetsTheSurfaceRunAndItsLineweightOnlyWhenShown)
{
    {
        ScreenReplay thin(false, 0.5);
        std::set<std::pair<int, int>> drawn;
        bool onlyRedOrBackground = true;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const std::uint32_t p = thin.at(x, y);
                if (p != kReplayBackground)
                    drawn.insert({x, y});
                if (p != kReplayBackground && p != kReplayRed)
                    onlyRedOrBackground = false;
            }
        std::set<std::pair<int, int>> run;
        // Both ends are included, so the expected run is 91 pixels on row 10. Comparing whole sets
        // also catches a stray pixel elsewhere in the buffer.
        for (int x = 10; x <= 100; ++x)
            run.insert({x, 10});
        EXPECT_EQ(drawn, run);
        EXPECT_TRUE(onlyRedOrBackground);
    }

    struct Case
    {
        const char *name;
        bool shown;
        int rows;
    };

    const Case cases[] = {{"LWDISPLAY on", true, 5}, {"LWDISPLAY off", false, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScreenReplay replay(c.shown, 0.5);
        int rows = 0;
        // Counts red rows in one column, away from the line's ends. Weight 50 at scale 0.5 gives 5
        // rows when shown and 1 when hidden.
        for (int y = 0; y < 30; ++y)
            rows += replay.at(50, y) == kReplayRed ? 1 : 0;
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(replay.at(50, 10), kReplayRed);
    }
}
