// The software surfaces: pixel sets of lines, colour formats, XOR writing and dotted patterns.

#include "CGrDrawSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// A 32-bit canvas of 20 × 10 pixels, all 0 at the start.
struct Canvas32
{
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 10;

    // Row-major with no padding: pixel (3, 2) is element 2 * 20 + 3 = 43. The surfaces are given
    // only a width and a height, so the rows must stay packed.
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, 0u);

    // Surfaces write straight into the vector through this pointer, so the canvas must outlive its
    // surface and the vector must not be resized meanwhile.
    unsigned char *bytes() { return reinterpret_cast<unsigned char *>(pixels.data()); }

    std::uint32_t at(int x, int y) const { return pixels[y * kWidth + x]; }

    // A pixel counts as changed only if its final value is not 0. One that was XORed back to 0
    // looks untouched, which the XOR polyline test relies on.
    PixelSet changed() const
    {
        PixelSet out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (at(x, y) != 0)
                    out.insert({x, y});
        return out;
    }
};

} // namespace

TEST(CGrDrawSurface, SegmentsSetTheirPixelsInBothDirections)
{
    struct Case
    {
        const char *name;
        int x1, y1, x2, y2;
        // Being a set, it ignores the order of drawing, so a segment and its reverse can share one
        // expectation.
        PixelSet expected;
    };

    // Both ends belong to a segment, and the minor coordinate is rounded to the nearest pixel:
    // from (0, 0) to (5, 2), x = 2 gives y = 0.8, hence row 1, and x = 3 gives 1.2, still row 1. A
    // segment with an end off the surface is dropped whole, not clipped: (15, 1) to (20, 1) sets
    // nothing, although columns 15 to 19 exist.
    const Case cases[] = {
            {"x-major", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
            {"x-major reversed", 5, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
            {"y-major upwards", 1, 5, 3, 0, {{3, 0}, {3, 1}, {2, 2}, {2, 3}, {1, 4}, {1, 5}}},
            {"single pixel", 5, 5, 5, 5, {{5, 5}}},
            {"horizontal leftwards", 7, 3, 4, 3, {{4, 3}, {5, 3}, {6, 3}, {7, 3}}},
            {"vertical upwards", 2, 4, 2, 2, {{2, 2}, {2, 3}, {2, 4}}},
            {"diagonal", 3, 3, 0, 6, {{3, 3}, {2, 4}, {1, 5}, {0, 6}}},
            {"one end one past the last column", 15, 1, 20, 1, {}},
            {"one end above the top row", 3, -1, 3, 4, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Canvas32 quick, generic;
        CGrDrawSurfaceFor4ByteDepth fast(quick.bytes(), Canvas32::kWidth, Canvas32::kHeight);
        CGrDrawSurface slow(generic.bytes(), Canvas32::kWidth, Canvas32::kHeight, 4);
        fast.LineDraw(c.x1, c.y1, c.x2, c.y2, 0x0000FF);
        slow.LineDraw(c.x1, c.y1, c.x2, c.y2, 0x0000FF);
        EXPECT_EQ(quick.changed(), c.expected);
        EXPECT_EQ(generic.changed(), c.expected);
    }
}

TEST(CGrDrawSurface, FastPathsMatchTheGenericWriter)
{
    // The 4-byte copy paths and the per-pixel writer agree on every pixel of random polylines;
    // the generic writer leaves the fourth byte, so only the colour bytes are compared.
    std::mt19937 random(57);
    // The range goes past columns 0 to 19 on both sides. Halved for y, it gives -1 to 11 and so
    // leaves rows 0 to 9 as well, which makes the polylines mix vertices on and off the surface.
    std::uniform_int_distribution<int> coordinate(-3, 22);
    for (int round = 0; round < 200; ++round) {
        tagPOINT points[5];
        for (tagPOINT &p : points)
            p = {coordinate(random), coordinate(random) / 2};
        Canvas32 quick, generic;
        CGrDrawSurfaceFor4ByteDepth fast(quick.bytes(), Canvas32::kWidth, Canvas32::kHeight);
        CGrDrawSurface slow(generic.bytes(), Canvas32::kWidth, Canvas32::kHeight, 4);
        fast.Polyline(points, 5, 0x123456);
        slow.Polyline(points, 5, 0x123456);
        // Only the quick pixel is masked, so this also checks that the generic writer left the
        // fourth byte at 0. The first mismatch ends the test.
        for (int i = 0; i < Canvas32::kWidth * Canvas32::kHeight; ++i)
            ASSERT_EQ(quick.pixels[i] & 0xFFFFFF, generic.pixels[i]) << "round " << round;
    }
}

TEST(CGrDrawSurface, PolylineLeavesOutVerticesOffTheSurface)
{
    Canvas32 canvas;
    CGrDrawSurfaceFor4ByteDepth surface(canvas.bytes(), Canvas32::kWidth, Canvas32::kHeight);
    // The middle vertex is skipped and its neighbours are joined directly, giving the run from (1,
    // 1) to (4, 1) rather than no line at all.
    const tagPOINT points[] = {{1, 1}, {-5, -5}, {4, 1}};
    surface.Polyline(points, 3, 0x0000FF);
    EXPECT_EQ(canvas.changed(), (PixelSet{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));

    Canvas32 single;
    CGrDrawSurfaceFor4ByteDepth one(single.bytes(), Canvas32::kWidth, Canvas32::kHeight);
    const tagPOINT off[] = {{-1, 2}};
    one.Polyline(off, 1, 0x0000FF);
    EXPECT_TRUE(single.changed().empty());
    // With a count of 1 only (1, 1) is read: a lone vertex on the surface sets its own pixel,
    // where the one off it set none.
    one.Polyline(points, 1, 0x0000FF);
    EXPECT_EQ(single.changed(), (PixelSet{{1, 1}}));
}

TEST(CGrDrawSurface, FourByteColoursAndXor)
{
    Canvas32 canvas;
    CGrDrawSurfaceFor4ByteDepth surface(canvas.bytes(), Canvas32::kWidth, Canvas32::kHeight);
    surface.PointOut(0, 0, 0x000000FF);
    // The low byte of the colour lands in bits 16 to 23 and the top byte is filled with 0xFF. The
    // byte checks that follow expect a little-endian machine.
    EXPECT_EQ(canvas.at(0, 0), 0xFFFF0000u);
    const unsigned char *bytes = canvas.bytes();
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 255);
    EXPECT_EQ(bytes[3], 255);

    // XOR: points and lines XOR the colour channels of the prepared colour; alpha stays 0xFF.
    canvas.pixels[1] = 0xFF000000u;
    // Opaque black shows whether alpha takes part: 0xFF000000 XOR 0x00FFFFFF is 0xFFFFFFFF,
    // whereas XORing alpha too would clear the top byte.
    canvas.pixels[2] = 0xFF000000u;
    canvas.pixels[Canvas32::kWidth + 1] = 0xFF000000u;
    surface.setDrawMode(CGrDrawSurface::kXorMode);
    surface.PointOut(1, 0, 0x00FFFFFF);
    surface.PointOut(2, 0, 0x000000FF);
    // A line whose ends coincide must write its pixel an odd number of times, since a second XOR
    // would bring black back.
    surface.LineDraw(1, 1, 1, 1, 0x00FFFFFF);
    EXPECT_EQ(canvas.at(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.at(2, 0), 0xFFFF0000u) << "red, as in copy mode";
    EXPECT_EQ(canvas.at(1, 1), 0xFFFFFFFFu);
}

TEST(CGrDrawSurface, XorPolylineWritesInnerVerticesTwice)
{
    for (bool fourByte : {true, false}) {
        SCOPED_TRACE(fourByte ? "4-byte surface" : "generic surface");
        Canvas32 canvas;
        CGrDrawSurface *surface = fourByte ? new CGrDrawSurfaceFor4ByteDepth(
                                          canvas.bytes(), Canvas32::kWidth, Canvas32::kHeight)
                                           : new CGrDrawSurface(canvas.bytes(), Canvas32::kWidth,
                                                                Canvas32::kHeight, 4);
        surface->setDrawMode(CGrDrawSurface::kXorMode | 1);
        const tagPOINT points[] = {{0, 0}, {3, 0}, {3, 3}, {6, 3}};
        surface->Polyline(points, 4, 0x0000FF);
        // The inner vertices (3, 0) and (3, 3) are missing because each is the end of one segment
        // and the start of the next: two XORs with the same value give 0 again. The outer ends are
        // written once and stay.
        EXPECT_EQ(canvas.changed(),
                  (PixelSet{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 3}}));
        delete surface;
    }
}

TEST(CGrDrawSurface, SmallerPixelsThroughTheGenericWriter)
{
    unsigned char bytes[8 * 4] = {};
    CGrDrawSurface eight(bytes, 8, 4, 1);
    // One-byte pixels keep the low byte of the colour, 0x56 of 0x123456. The end pixel x = 3 is
    // included and x = 4 is not reached.
    eight.LineDraw(0, 0, 3, 0, 0x123456);
    EXPECT_EQ(bytes[0], 0x56);
    EXPECT_EQ(bytes[3], 0x56);
    EXPECT_EQ(bytes[4], 0);

    std::uint16_t words[8 * 4] = {};
    CGrDrawSurface sixteen(reinterpret_cast<unsigned char *>(words), 8, 4, 2);
    sixteen.LineDraw(1, 1, 1, 2, 0x7C1F);
    EXPECT_EQ(words[8 + 1], 0x7C1F);
    EXPECT_EQ(words[16 + 1], 0x7C1F);
    sixteen.setDrawMode(CGrDrawSurface::kXorMode);
    // 0x7C1F XOR 0x001F leaves 0x7C00, so two-byte pixels take the colour bits unconverted.
    sixteen.PointOut(1, 1, 0x001F);
    EXPECT_EQ(words[8 + 1], 0x7C00);

    unsigned char rgb[4 * 3] = {};
    CGrDrawSurface three(rgb, 4, 1, 3);
    // Pixel 1 starts at byte 3. The colour's low byte, 0x11, is stored last, the same channel
    // order as on the 4-byte surface.
    three.PointOut(1, 0, 0x00332211);
    EXPECT_EQ(rgb[3], 0x33);
    EXPECT_EQ(rgb[4], 0x22);
    EXPECT_EQ(rgb[5], 0x11);
}

TEST(CGrDrawSurface, DottedLinesRunThreeOnThreeOff)
{
    const std::uint32_t line = 0xFFFF0000u; // red, prepared
    const std::uint32_t gap = 0x11u;        // already in pixel form
    Canvas32 canvas;
    CGrDrawSurfaceFor4ByteDepth surface(canvas.bytes(), Canvas32::kWidth, Canvas32::kHeight);
    // The gap value comes before the line colour, and only the latter is converted. Counters 0 to
    // 2 draw the line, 3 to 5 the gap, and 6 starts again.
    surface.DrawDotLine(0, 0, 7, 0, gap, 0x0000FF);
    const std::uint32_t run[8] = {line, line, line, gap, gap, gap, line, line};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(canvas.at(x, 0), run[x]) << "x " << x;

    // The pattern goes on across a vertex: the first segment has 4 pixels, so the second
    // starts at counter 4 on the shared vertex, which it writes again in the gap colour.
    const tagPOINT points[] = {{0, 2}, {3, 2}, {3, 6}};
    surface.PolyDotline(points, 3, gap, 0x0000FF);
    EXPECT_EQ(canvas.at(0, 2), line);
    EXPECT_EQ(canvas.at(2, 2), line);
    EXPECT_EQ(canvas.at(3, 2), gap); // counter 3, then counter 4 again
    EXPECT_EQ(canvas.at(3, 3), gap); // counter 5
    EXPECT_EQ(canvas.at(3, 4), line);
    EXPECT_EQ(canvas.at(3, 5), line);
    EXPECT_EQ(canvas.at(3, 6), line);

    // Only a leading zero-length segment draws (and counts); later ones are skipped.
    Canvas32 repeat;
    CGrDrawSurfaceFor4ByteDepth again(repeat.bytes(), Canvas32::kWidth, Canvas32::kHeight);
    // The leading repeat draws (0, 0) at counter 0, so the next segment runs from counter 1 at x =
    // 0 to 5 at x = 4. The second repeat is skipped, and the last segment rewrites x = 4 at
    // counter 6, in the line colour. Had the repeat counted, x = 6 would already be a gap.
    const tagPOINT doubled[] = {{0, 0}, {0, 0}, {4, 0}, {4, 0}, {8, 0}};
    again.PolyDotline(doubled, 5, gap, 0x0000FF);
    const std::uint32_t expected[9] = {line, line, gap, gap, line, line, line, gap, gap};
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(repeat.at(x, 0), expected[x]) << "x " << x;

    Canvas32 single;
    CGrDrawSurfaceFor4ByteDepth one(single.bytes(), Canvas32::kWidth, Canvas32::kHeight);
    // A single vertex is drawn at counter 0, hence in the line colour.
    one.PolyDotline(points + 2, 1, gap, 0x0000FF);
    EXPECT_EQ(single.at(3, 6), line);
}
