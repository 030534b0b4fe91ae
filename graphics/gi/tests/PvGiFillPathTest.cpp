// Filled TrueType outlines reaching the world draw: glyphs and score lines join the current text
// record, and under a clip boundary a glyph is dropped, kept or drawn as a shell by its box.

#include "KtGeMatrix3d.h"
#include "KtGeScale3d.h"
#include "KtGiFaceData.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtShxFont.h"
#include "KtTrueTypeFontFT.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoTextOutRecord.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGiTextOutput.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace PvGiFillPathTests {

// Used for the extents only; points are compared with isEqualTo and its own tolerance.
constexpr double kTol = 1e-9;

/// A world draw whose clip boundaries are a scripted answer for every glyph box, and which
/// keeps the shells it is given with their face normals.
class FillPathDraw : public PvGiWorldDrawImpl
{
public:
    // Copies the vertices and faces, since the arrays belong to the caller and need not outlive
    // the call. Edge and vertex data are reduced to whether either was given.
    bool shell(std::uint32_t vertexCount, const KtGePoint3d *vertices, std::uint32_t faceListSize,
               const int *faceList, const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
               const KtGiVertexData *vertexData, const resbuf *, bool) const override
    {
        Shell s;
        s.vertices.assign(vertices, vertices + vertexCount);
        s.faces.assign(faceList, faceList + faceListSize);
        s.withEdgeOrVertexData = edgeData || vertexData;
        if (faceData && faceData->normals()) {
            // Normals come one for each face and not for each loop, so the count has to leave
            // holes out or this would read past the array.
            for (int i = 0; i < faceCount(s.faces); ++i)
                s.normals.push_back(faceData->normals()[i]);
        }
        shells.push_back(s);
        return true;
    }

    // Steps from one loop to the next by its count plus the count entry itself. A negative count
    // is a hole in the face before it and is not counted: {4, 0, 1, 2, 3, -4, 4, 5, 6, 7} visits
    // entries 0 and 5 and gives 1.
    static int faceCount(const std::vector<int> &faces)
    {
        int n = 0;
        for (std::size_t i = 0; i < faces.size(); i += 1 + std::abs(faces[i]))
            n += faces[i] > 0 ? 1 : 0;
        return n;
    }

    struct Shell
    {
        std::vector<KtGePoint3d> vertices;
        std::vector<int> faces;
        std::vector<KtGeVector3d> normals;
        bool withEdgeOrVertexData = false;
    };

    bool clipped = false;
    // The scripted answer for each box: 1 for wholly inside, 2 for wholly outside, 0 for
    // straddling the boundary.
    int clipResult = 1;
    std::vector<std::vector<KtGePoint3d>> boxes;
    // Mutable because shell is const in the base class and still has to record here.
    mutable std::vector<Shell> shells;

protected:
    // Claims a clip stack without any boundary being pushed, so fillPath takes its clipped branch
    // and asks clipFillPathBox.
    bool hasClipStack() const override { return clipped; }

    int clipFillPathBox(const KtGePoint3d *corners) override
    {
        // Reads exactly five corners, the four of the rectangle and the first one again.
        boxes.emplace_back(corners, corners + 5);
        return clipResult;
    }
};

/// A view looking down, a display object and a text record with a fill path, current on the
/// world draw.
struct FillPathFixture
{
    // Sets up all that fillPath needs before it does anything: a view, a current display object
    // and a current text record. The record gets its fill path here, because pathEntries uses it
    // without checking for null.
    explicit FillPathFixture(int mode = 0)
    {
        PvGiFixtureSupport::lookDown(view, mode);
        worldDraw.setCurrentGsView(&view);
        worldDraw.pushCurrentDisplayObject(&object);
        record.setFillPath(new PvDoFillPath);
        worldDraw.setCurrentTextRecord(&record);
    }

    // The record and the object are declared after the world draw and so are destroyed before it.
    // Both are taken off first, so that it is not left with pointers to them.
    ~FillPathFixture()
    {
        worldDraw.setCurrentTextRecord(nullptr);
        worldDraw.popCurrentDisplayObject();
    }

    int pathEntries() { return record.getFillPath()->getContourPointerArray().length(); }

    PvFakeGsView view;
    FillPathDraw worldDraw;
    PvDoComplexDisplayObject object;
    PvDoTextOutRecord record;
};

/// A square ring: an outer square from (x, y) of the size, a hole half its size in the middle.
std::shared_ptr<KtGiPolyPolygon3d> ring(double x, double y, double size)
{
    auto glyph = std::make_shared<KtGiPolyPolygon3d>();
    // With size 4 this is 1, so the hole runs from 1 to 3 within an outer square from 0 to 4.
    const double q = size / 4;
    const double outer[4][2] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    // Runs clockwise while the outer square runs counter-clockwise; the opposite direction marks
    // this contour as a hole. Neither contour repeats its first point, so the glyph has eight
    // points in all.
    const double inner[4][2] = {
            {x + q, y + q}, {x + q, y + 3 * q}, {x + 3 * q, y + 3 * q}, {x + 3 * q, y + q}};
    glyph->startContour();
    for (const auto &p : outer)
        glyph->addToCurrentContour(KtGePoint3d(p[0], p[1], 0));
    glyph->startContour();
    for (const auto &p : inner)
        glyph->addToCurrentContour(KtGePoint3d(p[0], p[1], 0));
    return glyph;
}

KtGeMatrix3d placement()
{
    // The right-hand factor acts first: a point is doubled and then moved by (10, 20), so (0, -1)
    // becomes (10, 18).
    return KtGeMatrix3d::translation(KtGeVector3d(10, 20, 0)) * KtGeMatrix3d::scaling(2.0);
}

// Checks the route without a clip, where fillPath only collects: contours with their transform,
// and score lines in world coordinates.
TEST(PvGiWorldDrawImpl, FillPathWithoutClipAddsToTheTextRecordOnly)
{
    FillPathFixture f;
    ASSERT_TRUE(f.worldDraw.pushModelTransform(placement()));
    const std::shared_ptr<KtGiPolyPolygon3d> glyph = ring(0, 0, 4);
    f.worldDraw.fillPath(glyph, nullptr, false);
    const KtGePoint3d under[2] = {KtGePoint3d(0, -1, 0), KtGePoint3d(4, -1, 0)};
    const KtGePoint3d over[2] = {KtGePoint3d(0, 5, 0), KtGePoint3d(4, 5, 0)};
    // The last argument chooses the list: true files the line as an underline, false as an
    // overline.
    f.worldDraw.fillPath(nullptr, under, true);
    f.worldDraw.fillPath(nullptr, over, false);
    ASSERT_TRUE(f.worldDraw.popModelTransform());
    // Without a transform the contours keep the identity.
    f.worldDraw.fillPath(glyph, nullptr, false);

    ASSERT_EQ(f.pathEntries(), 2);
    // The record holds the same glyph object and not a copy, so both entries can share it and
    // differ only in the matrix kept beside them.
    EXPECT_EQ(f.record.getFillPath()->getContourPointerArray()[0].get(), glyph.get());
    EXPECT_TRUE(f.record.getFillPath()->getTransContourArray()[0].isEqualTo(placement()));
    EXPECT_TRUE(f.record.getFillPath()->getTransContourArray()[1].isEqualTo(KtGeMatrix3d()));
    PvUnderAndOverLine *lines = f.record.getUnderAndOverLine();
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->getUnderLineArray().length(), 1);
    ASSERT_EQ(lines->getOverLineArray().length(), 1);
    // Unlike contours, lines are stored already transformed: (0, -1) and (4, -1) become (10, 18)
    // and (18, 18), and the overline's start (0, 5) becomes (10, 30).
    EXPECT_TRUE(lines->getUnderLineArray()[0].asArrayPtr()[0].isEqualTo(KtGePoint3d(10, 18, 0)));
    EXPECT_TRUE(lines->getUnderLineArray()[0].asArrayPtr()[1].isEqualTo(KtGePoint3d(18, 18, 0)));
    EXPECT_TRUE(lines->getOverLineArray()[0].asArrayPtr()[0].isEqualTo(KtGePoint3d(10, 30, 0)));
    // Nothing was drawn: no shell, no box asked about, no record in the display object.
    EXPECT_TRUE(f.worldDraw.shells.empty());
    EXPECT_TRUE(f.worldDraw.boxes.empty());
    EXPECT_TRUE(PvGiFixtureSupport::geometryRecords(f.object).empty());
}

// Takes away one requirement at a time, with and without a clip, and expects neither the record
// nor the draw to change.
TEST(PvGiWorldDrawImpl, FillPathWithoutTargetDoesNothing)
{
    const std::shared_ptr<KtGiPolyPolygon3d> glyph = ring(0, 0, 4);
    const KtGePoint3d line[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0)};
    for (const bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "clipped" : "not clipped");
        {
            SCOPED_TRACE("no text record");
            FillPathFixture f;
            f.worldDraw.clipped = clipped;
            // With a clip, straddling is the answer that would produce a shell, so an empty shell
            // list shows that the call ended before that.
            f.worldDraw.clipResult = 0;
            f.worldDraw.setCurrentTextRecord(nullptr);
            f.worldDraw.fillPath(glyph, nullptr, false);
            f.worldDraw.fillPath(nullptr, line, true);
            EXPECT_EQ(f.pathEntries(), 0);
            EXPECT_FALSE(f.record.getUnderAndOverLine());
            // The missing record is noticed before the box is even asked about.
            EXPECT_TRUE(f.worldDraw.boxes.empty());
            EXPECT_TRUE(f.worldDraw.shells.empty());
            EXPECT_TRUE(PvGiFixtureSupport::geometryRecords(f.object).empty());
        }
        {
            SCOPED_TRACE("no display object");
            FillPathFixture f;
            f.worldDraw.clipped = clipped;
            f.worldDraw.clipResult = 0;
            f.worldDraw.popCurrentDisplayObject();
            f.worldDraw.fillPath(glyph, nullptr, false);
            f.worldDraw.fillPath(nullptr, line, true);
            // Put back because the fixture's destructor pops once; without this the pop would have
            // no matching push.
            f.worldDraw.pushCurrentDisplayObject(&f.object);
            EXPECT_EQ(f.pathEntries(), 0);
            EXPECT_FALSE(f.record.getUnderAndOverLine());
            EXPECT_TRUE(f.worldDraw.shells.empty());
        }
        {
            SCOPED_TRACE("neither contours nor points");
            FillPathFixture f;
            f.worldDraw.clipped = clipped;
            f.worldDraw.fillPath(nullptr, nullptr, true);
            EXPECT_EQ(f.pathEntries(), 0);
            EXPECT_FALSE(f.record.getUnderAndOverLine());
            EXPECT_TRUE(f.worldDraw.boxes.empty());
        }
    }
}

// One glyph, three answers for its box: inside it joins the text record, outside it is dropped,
// straddling it becomes a shell that can be cut.
TEST(PvGiWorldDrawImpl, FillPathUnderClipGoesByTheGlyphBox)
{
    struct Case
    {
        const char *name;
        int clipResult;
        int pathEntries;
        int shells;
    };

    const Case cases[] = {
            {"wholly inside", 1, 1, 0},
            {"wholly outside", 2, 0, 0},
            {"straddling", 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FillPathFixture f;
        f.worldDraw.clipped = true;
        f.worldDraw.clipResult = c.clipResult;
        ASSERT_TRUE(f.worldDraw.pushModelTransform(placement()));
        const std::shared_ptr<KtGiPolyPolygon3d> glyph = ring(1, 2, 4);
        f.worldDraw.fillPath(glyph, nullptr, false);
        ASSERT_TRUE(f.worldDraw.popModelTransform());

        // The box asked about: the glyph's rectangle, closed, in world coordinates.
        ASSERT_EQ(f.worldDraw.boxes.size(), 1u);
        // The outer square spans 1 to 5 in x and 2 to 6 in y. Doubled and moved by (10, 20) that
        // is 12 to 20 and 24 to 32. The hole lies within and does not affect the box.
        const KtGePoint3d expected[5] = {
                {12, 24, 0}, {20, 24, 0}, {20, 32, 0}, {12, 32, 0}, {12, 24, 0}};
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(f.worldDraw.boxes[0][i].isEqualTo(expected[i])) << i;

        EXPECT_EQ(f.pathEntries(), c.pathEntries);
        if (c.pathEntries) {
            EXPECT_TRUE(f.record.getFillPath()->getTransContourArray()[0].isEqualTo(placement()));
        }
        // Must stop the test on failure, because shells[0] is read next.
        ASSERT_EQ(f.worldDraw.shells.size(), static_cast<std::size_t>(c.shells));
        if (c.shells) {
            // The glyph's own points (the shell stage applies the transform) and the face list
            // of its contours: the outer square with the inner one as its hole.
            const FillPathDraw::Shell &s = f.worldDraw.shells[0];
            EXPECT_EQ(s.vertices, glyph->points);
            int vertexCount = 0;
            PvVector<int> faces;
            processContour(*glyph, vertexCount, faces);
            EXPECT_EQ(s.faces, std::vector<int>(faces.begin(), faces.end()));
            // The literal list holds processContour itself to account; comparing with its output
            // alone would pass even if it changed. The -4 makes the inner square a hole of the
            // face before it.
            EXPECT_EQ(s.faces, (std::vector<int>{4, 0, 1, 2, 3, -4, 4, 5, 6, 7}));
            EXPECT_FALSE(s.withEdgeOrVertexData);
            // Two loops but one face, so a single normal.
            ASSERT_EQ(s.normals.size(), 1u);
            EXPECT_TRUE(s.normals[0].isEqualTo(KtGeVector3d::kZAxis));
        }
        EXPECT_FALSE(f.record.getUnderAndOverLine());
    }
}

// Gives the eight-point ring counts that do not fit its points. Such a glyph must be refused as a
// whole, with no shell and no entry in the record.
TEST(PvGiWorldDrawImpl, FillPathUnderClipRefusesCountsPastThePoints)
{
    struct Case
    {
        const char *name;
        std::vector<int> counts;
    };

    // The first count exceeds the eight points by itself. In the second case each count fits but 4
    // + 5 makes 9. In the third the sum is 4, so a check of the total alone would miss the
    // negative count.
    const Case cases[] = {{"one contour too long", {9}},
                          {"two contours too long", {4, 5}},
                          {"negative count", {-4, 8}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FillPathFixture f;
        f.worldDraw.clipped = true;
        // The answer that leads to a shell for a sound glyph, so that nothing drawn means the
        // counts were refused.
        f.worldDraw.clipResult = 0;
        auto glyph = ring(0, 0, 4);
        glyph->counts = c.counts;
        f.worldDraw.fillPath(glyph, nullptr, false);
        EXPECT_TRUE(f.worldDraw.shells.empty());
        EXPECT_EQ(f.pathEntries(), 0);
    }
}

// Under a clip a score line goes two ways at once: it is drawn into the display object and also
// filed in the text record.
TEST(PvGiWorldDrawImpl, FillPathUnderClipDrawsTheLineAndKeepsIt)
{
    FillPathFixture f;
    f.worldDraw.clipped = true;
    ASSERT_TRUE(f.worldDraw.pushModelTransform(placement()));
    const KtGePoint3d under[2] = {KtGePoint3d(0, -1, 0), KtGePoint3d(4, -1, 0)};
    f.worldDraw.fillPath(nullptr, under, true);
    ASSERT_TRUE(f.worldDraw.popModelTransform());

    // Drawn as a polyline through the clipped line stages, and kept whole by the record.
    EXPECT_EQ(PvGiFixtureSupport::geometryRecords(f.object).size(), 1u);
    EXPECT_TRUE(f.worldDraw.currentExtents().isValidExtents());
    // The extents are in world coordinates: x from 0 to 4, doubled and moved by 10, gives 10 to
    // 18.
    EXPECT_NEAR(f.worldDraw.currentExtents().minPoint().x, 10.0, kTol);
    EXPECT_NEAR(f.worldDraw.currentExtents().maxPoint().x, 18.0, kTol);
    PvUnderAndOverLine *lines = f.record.getUnderAndOverLine();
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->getUnderLineArray().length(), 1);
    EXPECT_TRUE(lines->getUnderLineArray()[0].asArrayPtr()[0].isEqualTo(KtGePoint3d(10, 18, 0)));
    EXPECT_TRUE(lines->getUnderLineArray()[0].asArrayPtr()[1].isEqualTo(KtGePoint3d(18, 18, 0)));
    // The box question is for glyphs only; a line does not raise it.
    EXPECT_TRUE(f.worldDraw.boxes.empty());
}

/// Real glyphs through the text output: "ABC" in DejaVu Sans, 2 units high, with a straddling
/// clip answer for every glyph box.
TEST(PvGiWorldDrawImpl, FillPathCutGlyphsOfDejaVuBecomeShellsFacingUp)
{
    auto font = std::make_unique<KtTrueTypeFontFT>();
    if (font->initialize(KtString(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                         PvTtfDescriptor())
        != Tavo::eOk)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    KtGiTextStyle style;
    // The style only borrows the font, which the unique_ptr keeps owning. The pointer is taken off
    // again at the end of the test.
    style.imp()->setFontPtr(font.get());
    style.setPreLoaded(true);
    style.setTextSize(2.0);

    for (const int clipResult : {1, 0}) {
        SCOPED_TRACE(clipResult);
        FillPathFixture f;
        // With no record current, text has to provide its own, which is why the record is looked
        // up in the display object below.
        f.worldDraw.setCurrentTextRecord(nullptr);
        f.worldDraw.clipped = true;
        f.worldDraw.clipResult = clipResult;
        EXPECT_TRUE(f.worldDraw.text(KtGePoint3d(), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                                     L"ABC", -1, true, style));
        // One box for each letter: the holes of A and B belong to their glyph and do not ask
        // separately.
        ASSERT_EQ(f.worldDraw.boxes.size(), 3u);
        // Each box lies on the baseline's side of the text, about one height high.
        for (const auto &box : f.worldDraw.boxes) {
            EXPECT_TRUE(box[4].isEqualTo(box[0]));
            // Wide bounds around the text size of 2, so that the test does not depend on the exact
            // capital height of the font.
            EXPECT_GT(box[2].y - box[0].y, 1.0);
            EXPECT_LT(box[2].y - box[0].y, 2.5);
        }
        // C starts to the right of where A ends, so the boxes follow the advance of the text and
        // are not all placed at its origin.
        EXPECT_GT(f.worldDraw.boxes[2][0].x, f.worldDraw.boxes[0][1].x);

        // Stays null when no text record was made; the inside case requires one, the straddling
        // case accepts either.
        PvDoTextOutRecord *record = nullptr;
        for (PvDoDisplayRecord *r : PvGiFixtureSupport::geometryRecords(f.object))
            if (auto *t = dynamic_cast<PvDoTextOutRecord *>(r))
                record = t;
        if (clipResult == 1) {
            ASSERT_TRUE(record && record->getFillPath());
            EXPECT_EQ(record->getFillPath()->getContourPointerArray().length(), 3);
            EXPECT_TRUE(f.worldDraw.shells.empty());
            continue;
        }
        // A, B (two holes) and C: one shell each, every face facing +Z.
        EXPECT_TRUE(!record || !record->getFillPath()
                    || record->getFillPath()->getContourPointerArray().isEmpty());
        ASSERT_EQ(f.worldDraw.shells.size(), 3u);
        for (const FillPathDraw::Shell &s : f.worldDraw.shells) {
            // Without this an empty list would pass, as the loop below would check nothing.
            ASSERT_FALSE(s.normals.empty());
            for (const KtGeVector3d &n : s.normals)
                EXPECT_TRUE(n.isEqualTo(KtGeVector3d::kZAxis));
        }
    }
    style.imp()->setFontPtr(nullptr);
}

} // namespace PvGiFillPathTests
