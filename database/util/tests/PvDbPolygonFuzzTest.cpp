// Replays the seeds of the polygon fuzz harness, and random small polygons on a coarse grid,
// where coincident, collinear and crossing edges are common.
#include "PvDbPolygonFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

TEST(PvDbPolygonFuzz, ReplaysSeeds)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("db-polygon");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        pvFuzzDbPolygon(seed.bytes.data(), seed.bytes.size());
    }
    // Keeps a missing or shrunken corpus from passing as an empty loop. The replays check no
    // result, so they fail only by crashing.
    EXPECT_GE(seeds.size(), 8u);
}

TEST(PvDbPolygonFuzz, RandomGridPolygons)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> contours(1, 3), vertices(0, 7), coordinate(-2, 3),
            flag(0, 1);
    for (int i = 0; i < 400; ++i) {
        // A raw byte 0 or 1, not a digit: the driver takes its lowest bit as the hole switch, and
        // text[0] decides below whether each contour carries a flag.
        std::string text(1, char(flag(rng)));
        const int n = contours(rng);
        text += std::to_string(n);
        for (int c = 0; c < n; ++c) {
            const int m = vertices(rng);
            text += " " + std::to_string(m);
            if (text[0])
                text += " " + std::to_string(flag(rng));
            // Two numbers per vertex, on half steps from -1 to 1.5; m = 0 leaves a contour without
            // points.
            for (int v = 0; v < 2 * m; ++v)
                text += " " + std::to_string(coordinate(rng) * 0.5);
        }
        SCOPED_TRACE(text.substr(1));
        pvFuzzDbPolygon(reinterpret_cast<const std::uint8_t *>(text.data()), text.size());
    }
}
