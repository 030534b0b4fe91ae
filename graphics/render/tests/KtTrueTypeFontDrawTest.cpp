// Face lists of glyphs and the drawing and measuring of TrueType characters.

#include "KtGeExtents3d.h"
#include "KtTrueTypeFont.h"
#include "KtTrueTypeFontTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kTtdTol = 1e-9;

// The fixture opens the font anew for each test, so the glyph cache starts empty. Several tests
// rely on that, because whether a character has been built yet decides what hasCharacter and
// getScore return.
class KtTrueTypeFontDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        font = ttfOpenFont(ttfTestFont("PvTestFive.ttf"));
        ASSERT_NE(font, nullptr);
    }

    // Builds the glyph through getBBox, whose box and advance are thrown away, then fetches it
    // from the cache. The check is an EXPECT because fatal gtest assertions cannot be used in a
    // function that returns a value.
    std::shared_ptr<PvTtfInfo> glyph(wchar_t ch)
    {
        KtGeBoundBlock3d box;
        KtGePoint2d advance;
        EXPECT_EQ(font->getBBox(ch, box, advance), Tavo::eOk);
        return font->findGlyph(ch);
    }

    std::unique_ptr<KtTrueTypeFontFT> font;
    PvTextProperties properties;
};

/// A square contour of side 2 * half about (cx, cy), closed on its first point.
void ttdSquare(PvTtfInfo &glyph, double cx, double cy, double half)
{
    glyph.startContour();
    // Five points go in because the first corner is repeated. The corners run counter-clockwise in
    // each square, so outlines and holes made of these squares can be told apart only by nesting,
    // not by direction.
    for (const auto &c : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}})
        glyph.addToCurrentContour(KtGePoint3d(cx + c.first * half, cy + c.second * half, 0));
}

} // namespace

TEST_F(KtTrueTypeFontDraw, faceListsNestHoles)
{
    struct Case
    {
        wchar_t ch;
        // One inner list per face, holding the point count of each of its holes. {{}} therefore
        // means one face without holes, while {{}, {}} means two such faces.
        std::vector<std::vector<int>> holesPerFace;
    };

    const Case cases[] = {
            {L'O', {{5}}},    // one face, one hole
            {L'B', {{5, 5}}}, // one face, two holes
            {L'i', {{}, {}}}, // two faces
            {L'A', {{}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<char>(c.ch));
        const auto g = glyph(c.ch);
        ASSERT_NE(g, nullptr);
        KtTrueTypeFont::processContour(*g);
        const std::vector<PvTtfFace> faces = ttfFaces(g->faceList);
        // Fatal, because the loop below indexes holesPerFace by face number and a differing count
        // could read past its end.
        ASSERT_EQ(faces.size(), c.holesPerFace.size());
        for (size_t f = 0; f < faces.size(); ++f)
            EXPECT_EQ(faces[f].holes, c.holesPerFace[f]);
        EXPECT_EQ(g->shellVertexCount, static_cast<int>(g->points.size()));
    }
    // The hole of O follows its boundary with its own point indices.
    const auto o = glyph(L'O');
    // The cache hands back the glyph that the loop already processed, so its face list is there
    // without another processContour. The list holds 17 and its indices, then -5, whose sign marks
    // a hole, and the five indices of that hole: 24 entries.
    ASSERT_EQ(o->faceList.length(), 1 + 17 + 1 + 5);
    EXPECT_EQ(o->faceList[0], 17);
    EXPECT_EQ(o->faceList[18], -5);
    EXPECT_EQ(o->faceList[19], 17);
}

// processContour works on the glyph alone, so hand-made contours are enough and no font is opened.
// Half sides of 100, 60 and 20 about one centre give an outline, its hole and an island inside the
// hole.
TEST(KtTrueTypeFontFaces, islandInAHoleIsASecondFaceAndFlatContoursDrop)
{
    PvTtfInfo glyph;
    ttdSquare(glyph, 0, 0, 100);
    ttdSquare(glyph, 0, 0, 60);
    ttdSquare(glyph, 0, 0, 20);
    // A contour without area takes no part in the faces but keeps its points.
    glyph.startContour();
    for (int i = 0; i < 3; ++i)
        glyph.addToCurrentContour(KtGePoint3d(200 + i, 0, 0));
    KtTrueTypeFont::processContour(glyph);
    const std::vector<PvTtfFace> faces = ttfFaces(glyph.faceList);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].holes, std::vector<int>{5});
    EXPECT_TRUE(faces[1].holes.empty());
    // The first face takes slots 0 to 11: its count, five indices, -5 and five more indices. Slot
    // 12 then holds a positive 5, which opens a new face.
    EXPECT_EQ(glyph.faceList[1 + 5 + 1 + 5], 5);
    EXPECT_EQ(glyph.faceList[1 + 5 + 1 + 5 + 1], 10); // the island's first point
    EXPECT_EQ(glyph.shellVertexCount, 18);
}

TEST_F(KtTrueTypeFontDraw, trackingAddsToEveryRoad)
{
    // Tracking adds (1.5 - 1) times the average width 500, a fixed 250 whatever the character's
    // own width. A therefore advances 600 + 250 = 850, not 1.5 * 600 = 900.
    properties.trackingFactor = 1.5;
    ASSERT_NEAR(font->getAverageWidth(), 500, kTtdTol);
    // Starts away from zero to show that drawCharacter sets the advance instead of adding to it:
    // 750 and 0 come back, not 757 and 7.
    KtGePoint2d advance(7, 7);
    EXPECT_EQ(font->drawCharacter(L'x', advance, static_cast<KtGiGeometry *>(nullptr), nullptr,
                                  properties, 0),
              Tavo::eOk);
    EXPECT_NEAR(advance.x, 500 + 250, kTtdTol);
    EXPECT_NEAR(advance.y, 0, kTtdTol);

    PvTtfRecordingWorldDraw worldDraw;
    advance.set(0, 0);
    EXPECT_EQ(font->drawCharacter(L'A', advance, &worldDraw, nullptr, properties, 0, true),
              Tavo::eOk);
    EXPECT_NEAR(advance.x, 600 + 250, kTtdTol);

    KtGeExtents3d extents;
    advance.set(0, 0);
    EXPECT_EQ(font->drawCharacter(L'x', advance, nullptr, extents, nullptr, properties, 7),
              Tavo::eOk);
    EXPECT_NEAR(advance.x, 750, kTtdTol);
    EXPECT_NEAR(extents.maxPoint().x, 510 + 250, kTtdTol);

    KtGePoint3d under[2], over[2];
    EXPECT_NEAR(font->getScore(L'x', advance, over, under, properties), 750, kTtdTol);
    EXPECT_TRUE(under[1].isEqualTo(KtGePoint3d(750, -224, 0)));
    EXPECT_TRUE(over[0].isEqualTo(KtGePoint3d(0, 800, 0)));
    // B has not been drawn or measured in this test, and getScore does not build a glyph on
    // demand, so the width is 0 rather than 850.
    EXPECT_EQ(font->getScore(L'B', advance, over, under, properties), 0.0);
}

TEST_F(KtTrueTypeFontDraw, controlCharactersDrawNothingAndNoBreakSpacesDrawSpaces)
{
    PvTtfRecordingGeometry geometry;
    PvTtfRecordingWorldDraw worldDraw;
    KtGeExtents3d extents;
    // Tab is a control character: no drawing form draws or measures it (its glyph, built on
    // request, is the space).
    for (const wchar_t ch : {L'\n', L'\t'}) {
        // The start value must survive all three calls: a control character leaves the advance
        // alone, whereas a drawn character overwrites it.
        KtGePoint2d advance(5, 5);
        EXPECT_EQ(font->drawCharacter(ch, advance, &geometry, nullptr, properties, 0), Tavo::eOk);
        EXPECT_EQ(font->drawCharacter(ch, advance, &worldDraw, nullptr, properties, 0, true),
                  Tavo::eOk);
        EXPECT_EQ(font->drawCharacter(ch, advance, nullptr, extents, nullptr, properties, 7),
                  Tavo::eOk);
        EXPECT_TRUE(advance.isEqualTo(KtGePoint2d(5, 5)));
        EXPECT_FALSE(font->hasCharacter(ch));
    }
    EXPECT_FALSE(extents.isValidExtents());
    // Has to come after the loop, since building the tab puts it in the cache and hasCharacter
    // would then be true for it.
    const auto tab = glyph(L'\t');
    ASSERT_NE(tab, nullptr);
    EXPECT_NEAR(tab->advance, 300, kTtdTol);
    KtGePoint2d advance;
    EXPECT_EQ(font->drawCharacter(wchar_t(0xA0), advance, &geometry, nullptr, properties, 0),
              Tavo::eOk);
    EXPECT_NEAR(advance.x, 300, kTtdTol);
    EXPECT_TRUE(geometry.shells.empty());
    EXPECT_TRUE(worldDraw.fills.empty());
}

TEST_F(KtTrueTypeFontDraw, geometryDrawsAShellWithScoreLines)
{
    PvTtfRecordingGeometry geometry;
    KtGePoint2d advance;
    properties.flags = PvTextProperties::kTextUnderline | PvTextProperties::kTextOverline
                       | PvTextProperties::kTextStrikethrough;
    ASSERT_EQ(font->drawCharacter(L'O', advance, &geometry, nullptr, properties, 0), Tavo::eOk);
    ASSERT_EQ(geometry.shells.size(), 1u);
    const PvTtfShellCall &shell = geometry.shells[0];
    // The vertices are the 17 boundary points and the 5 of the hole. The face list adds one count
    // per contour, 22 + 2 = 24, and the normals match its length, not the number of vertices.
    EXPECT_EQ(shell.vertices.size(), 22u);
    EXPECT_EQ(shell.faceList.size(), 24u);
    ASSERT_EQ(shell.normals.size(), 24u);
    EXPECT_TRUE(shell.normals[23].isEqualTo(KtGeVector3d(0, 0, 1)));
    EXPECT_TRUE(geometry.pushed.empty());
    // Under then over line; strike-through draws nothing here.
    ASSERT_EQ(geometry.polylines.size(), 2u);
    EXPECT_TRUE(geometry.polylines[0].points[1].isEqualTo(KtGePoint3d(600, -224, 0)));
    EXPECT_TRUE(geometry.polylines[1].points[0].isEqualTo(KtGePoint3d(0, 800, 0)));
}

TEST(KtTrueTypeFontSynthetic, italicShearsThePlacementNotTheCache)
{
    auto font = ttfOpenFont(ttfTestFont("PvTestFive.ttf"),
                            PvTtfDescriptor(PvTtfDescriptor::kBold | PvTtfDescriptor::kItalic,
                                            KtString(), KtString()));
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->isSyntheticItalic());
    ASSERT_TRUE(font->isSyntheticBold());
    PvTextProperties properties;
    KtGePoint2d advance;
    PvTtfRecordingGeometry geometry;
    ASSERT_EQ(font->drawCharacter(L'B', advance, &geometry, nullptr, properties, 0), Tavo::eOk);
    const auto cached = font->findGlyph(L'B');
    ASSERT_NE(cached, nullptr);
    const std::vector<KtGePoint3d> upright = cached->points;

    ASSERT_EQ(geometry.pushed.size(), 1u);
    // Element (0, 1) adds about 0.364 times y to x, so a point at height 700 moves right by about
    // 255 while the baseline stays in place.
    EXPECT_NEAR(geometry.pushed[0](0, 1), 0.36397023426620234, 1e-15);
    EXPECT_EQ(geometry.depth, 0);
    // The shell is recorded at depth 1 and the depth ends at 0, so the shear is in force during
    // the draw and popped afterwards. B has a boundary and two holes, hence three outline
    // polylines.
    ASSERT_EQ(geometry.shells.size(), 1u);
    EXPECT_EQ(geometry.shells[0].depth, 1);
    // Synthetic bold outlines each contour as well.
    EXPECT_EQ(geometry.polylines.size(), 3u);

    // Every world-draw road gets the same shear around the same upright glyph.
    for (const int mode : {0, 2, 4}) {
        SCOPED_TRACE(mode);
        PvTtfRecordingWorldDraw worldDraw;
        ASSERT_EQ(font->drawCharacter(L'B', advance, &worldDraw, nullptr, properties, mode, true),
                  Tavo::eOk);
        ASSERT_EQ(worldDraw.pushed.size(), 1u);
        EXPECT_NEAR(worldDraw.pushed[0](0, 1), 0.36397023426620234, 1e-15);
        EXPECT_EQ(worldDraw.depth, 0);
        // Mode 4 draws a shell, modes 0 and 2 fill the contours. Either way the recorded points
        // must equal the upright ones: if they were sheared as well, the pushed matrix would slant
        // the glyph twice.
        if (mode == 4) {
            ASSERT_EQ(worldDraw.shells.size(), 1u);
            EXPECT_EQ(worldDraw.shells[0].depth, 1);
            EXPECT_EQ(worldDraw.shells[0].vertices, upright);
        } else {
            ASSERT_EQ(worldDraw.fills.size(), 1u);
            EXPECT_EQ(worldDraw.fills[0].depth, 1);
            EXPECT_EQ(worldDraw.fills[0].contours->points, upright);
        }
    }
    EXPECT_EQ(cached->points, upright);
}

TEST_F(KtTrueTypeFontDraw, worldDrawFillsPathsAndKeepsGlyphsAlive)
{
    PvTtfRecordingWorldDraw worldDraw;
    KtGePoint2d advance(3, 0);
    properties.flags = PvTextProperties::kTextUnderline | PvTextProperties::kTextOverline;
    ASSERT_EQ(font->drawCharacter(L'O', advance, &worldDraw, nullptr, properties, 0, true),
              Tavo::eOk);
    ASSERT_EQ(worldDraw.fills.size(), 3u);
    // Compares pointers: the record shares the cached glyph itself, not a copy. The score lines
    // that follow carry their own points and have no contours.
    EXPECT_EQ(worldDraw.fills[0].contours, font->findGlyph(L'O'));
    EXPECT_TRUE(worldDraw.fills[0].points.empty());
    EXPECT_TRUE(font->findGlyph(L'O')->faceList.isEmpty());
    // The score lines go to the record's under and over lines.
    EXPECT_EQ(worldDraw.fills[1].contours, nullptr);
    EXPECT_TRUE(worldDraw.fills[1].under);
    EXPECT_TRUE(worldDraw.fills[1].points[1].isEqualTo(KtGePoint3d(600, -224, 0)));
    EXPECT_FALSE(worldDraw.fills[2].under);
    EXPECT_TRUE(worldDraw.fills[2].points[0].isEqualTo(KtGePoint3d(0, 800, 0)));
    EXPECT_TRUE(worldDraw.shells.empty());

    // In render mode 3 the glyph is a shell and the lines are polylines.
    PvTtfRecordingWorldDraw shaded;
    ASSERT_EQ(font->drawCharacter(L'O', advance, &shaded, nullptr, properties, 3, true), Tavo::eOk);
    EXPECT_EQ(shaded.shells.size(), 1u);
    EXPECT_EQ(shaded.polylines.size(), 2u);
    EXPECT_TRUE(shaded.fills.empty());

    // Without the draw flag nothing is drawn, but the advance is.
    PvTtfRecordingWorldDraw idle;
    advance.set(0, 0);
    ASSERT_EQ(font->drawCharacter(L'B', advance, &idle, nullptr, properties, 0, false), Tavo::eOk);
    EXPECT_NEAR(advance.x, 600, kTtdTol);
    EXPECT_TRUE(idle.fills.empty());

    // The fill path's glyph outlives the font.
    font.reset();
    const KtGiPolyPolygon3d &kept = *worldDraw.fills[0].contours;
    EXPECT_EQ(kept.counts, (std::vector<int>{17, 5}));
    EXPECT_NEAR(kept.points[0].x, 310, kTtdTol);
}

TEST_F(KtTrueTypeFontDraw, measuringAddsBoxesAndTheScoreReach)
{
    KtGeExtents3d extents;
    KtGePoint2d advance;
    properties.flags = PvTextProperties::kTextUnderline | PvTextProperties::kTextOverline;
    // First measured: built in the measuring pass; then from the cache.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(font->drawCharacter(L'x', advance, nullptr, extents, nullptr, properties, 7),
                  Tavo::eOk);
        EXPECT_NEAR(advance.x, 500, kTtdTol);
        EXPECT_TRUE(extents.minPoint().isEqualTo(KtGePoint3d(10, 0, 0)));
        // Both flags reach up to 1.2 * above only.
        EXPECT_TRUE(extents.maxPoint().isEqualTo(KtGePoint3d(510, 1.2 * 700, 0)));
    }
    // A space contributes its origin alone.
    KtGeExtents3d space;
    // Cleared for the rest of the test: with the flags still set, the doubled box of x further
    // down would reach 2 * 840 = 1680 instead of 2 * 450 = 900.
    properties.flags = 0;
    ASSERT_EQ(font->drawCharacter(L' ', advance, nullptr, space, nullptr, properties, 7),
              Tavo::eOk);
    ASSERT_EQ(font->drawCharacter(L' ', advance, nullptr, space, nullptr, properties, 7),
              Tavo::eOk);
    EXPECT_TRUE(space.minPoint().isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(space.maxPoint().isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_NEAR(advance.x, 300, kTtdTol);

    // The geometry's model-to-world transform times the matrix place the box.
    PvTtfRecordingGeometry geometry;
    KtGeMatrix3d twice;
    twice(0, 0) = twice(1, 1) = 2;
    KtGeExtents3d placed;
    ASSERT_EQ(font->drawCharacter(L'x', advance, &geometry, placed, &twice, properties, 7),
              Tavo::eOk);
    EXPECT_TRUE(placed.maxPoint().isEqualTo(KtGePoint3d(1020, 900, 0)));

    // Without a face no glyph can be built.
    KtTrueTypeFontFT empty;
    KtGeExtents3d none;
    EXPECT_EQ(empty.drawCharacter(L'x', advance, nullptr, none, nullptr, properties, 7),
              Tavo::eKeyNotFound);
    EXPECT_FALSE(none.isValidExtents());
}
