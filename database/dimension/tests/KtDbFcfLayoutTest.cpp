// Feature control frame layout: cells and rows from the frame string, the text and lines drawn,
// the sizes from the dimension variables and the annotation scale, and the outline, grips, snap
// points, intersections, extents and text-measured box derived from it.

#include "KtDbAnnotativeObjectPE.h"
#include "KtDbFcf.h"
#include "KtDbFcfImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectContextDataManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "PvDimensionTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvGiRecordingWorldDraw.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// The recording draw of a given regeneration type, keeping the extents reported.
class FcfLayoutDraw : public PvGiRecordingWorldDraw
{
public:
    explicit FcfLayoutDraw(KtDbDatabase *db, KtGiRegenType type = kKtGiStandardDisplay)
        : PvGiRecordingWorldDraw(db), m_type(type)
    {}

    KtGiRegenType regenType() const override { return m_type; }

    void setExtents(const KtGePoint3d *extents) const override
    {
        reported.assign(extents, extents + 2);
    }

    /// The lines whose ends share their x.
    int verticals() const
    {
        int count = 0;
        for (const Polyline &line : polylines)
            count += std::fabs(line.points[0].x - line.points[1].x) < 1e-12 ? 1 : 0;
        return count;
    }

    mutable std::vector<KtGePoint3d> reported;

private:
    KtGiRegenType m_type;
};

const KtDbFcfImp *fcfLayoutImp(const KtDbFcf *frame)
{
    return static_cast<const KtDbFcfImp *>(KtDbSystemInternals::getImpObject(frame));
}

/// The only layout the frame holds.
const KtDbFcfImp::CacheItem &fcfOnlyItem(const KtDbFcf *frame)
{
    const KtDbFcfImp::Cache &cache = fcfLayoutImp(frame)->cache();
    EXPECT_EQ(cache.length(), 1);
    return cache.at(0);
}

class KtDbFcfLayoutTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        useBuiltInFont();
        standard = addStandard(); // DIMTXT 0.18, DIMSCALE 1
    }

    /// A frame of text at location with the standard style, in model space and closed.
    KtDbObjectId addFrame(const wchar_t *text, const KtGePoint3d &location = KtGePoint3d::kOrigin,
                          const KtGeVector3d &direction = KtGeVector3d::kXAxis)
    {
        auto *frame = new KtDbFcf(text, location, KtGeVector3d::kZAxis, direction);
        frame->setDimensionStyle(standard);
        return appendToModelSpace(frame);
    }

    KtDbFcf *openFrame(const KtDbObjectId &id, KtDb::OpenMode mode = KtDb::kForRead)
    {
        KtDbFcf *frame = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, frame, mode), Tavo::eOk);
        return frame;
    }

    KtDbObjectId standard;
    static constexpr double h = 0.18;
};

} // namespace

TEST_F(KtDbFcfLayoutTest, CellsAndRowsComeFromTheString)
{
    struct Case
    {
        const wchar_t *text;
        int rows;
        std::vector<int> positions; ///< per row
        int halfHeights;
        int fragments; ///< -1: as many as the font's runs
    };

    const Case cases[] = {
            {L"A%%vB", 1, {3}, 1, 2},
            {L"A%%VB%%v", 1, {3}, 1, 2},
            {L"%%v%%v", 1, {2}, 1, 0},
            {L"", 1, {2}, 1, 0},
            {L"A\nB", 2, {2, 2}, 2, 2},
            // A line feed at the end starts no row; an empty last row is dropped.
            {L"A\n", 1, {2}, 2, 1},
            {L"A\n\n", 1, {2}, 3, 1},
            // An empty first row stays.
            {L"\nA", 2, {2, 2}, 2, 1},
            {L"{\\Fgdt;j}%%v0.05%%vA\n%%vB", 2, {4, 2}, 2, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        KtDbFcf *frame = openFrame(addFrame(c.text));
        FcfLayoutDraw draw(db.get());
        ASSERT_TRUE(frame->worldDraw(&draw));
        const KtDbFcfImp::CacheItem &item = fcfOnlyItem(frame);
        ASSERT_EQ(item.rowPositions.length(), c.rows);
        for (int r = 0; r < c.rows; ++r)
            EXPECT_EQ(item.rowPositions[r].length(), c.positions[r]) << r;
        ASSERT_EQ(item.halfHeights.length(), c.halfHeights);
        for (int k = 0; k < item.halfHeights.length(); ++k)
            EXPECT_DOUBLE_EQ(item.halfHeights[k], h);
        if (c.fragments >= 0)
            EXPECT_EQ(item.fragments.length(), c.fragments);
        EXPECT_EQ(static_cast<int>(draw.texts.size()), item.fragments.length());
        // Every row starts at the location, each cell is wider than its margins.
        for (int r = 0; r < c.rows; ++r) {
            EXPECT_DOUBLE_EQ(item.rowPositions[r][0], 0.0);
            for (int k = 1; k < item.rowPositions[r].length(); ++k)
                EXPECT_GT(item.rowPositions[r][k], item.rowPositions[r][k - 1]);
        }
        ASSERT_EQ(frame->close(), Tavo::eOk);
    }
}

TEST_F(KtDbFcfLayoutTest, DrawsTextAndTheLinesOfEveryCell)
{
    // Two cells: three vertical lines, the top and the bottom line.
    KtDbFcf *frame = openFrame(addFrame(L"A%%vB", KtGePoint3d(10, 20, 0)));
    FcfLayoutDraw draw(db.get());
    ASSERT_TRUE(frame->worldDraw(&draw));
    EXPECT_EQ(draw.polylines.size(), 5u);
    EXPECT_EQ(draw.verticals(), 3);
    for (const auto &line : draw.polylines) {
        for (const KtGePoint3d &end : line.points) {
            EXPECT_TRUE(std::fabs(end.y - (20 + h)) < 1e-9 || std::fabs(end.y - (20 - h)) < 1e-9)
                    << end.y;
        }
    }
    ASSERT_EQ(draw.texts.size(), 2u);
    EXPECT_EQ(draw.texts[0].message, L"A");
    EXPECT_EQ(draw.texts[1].message, L"B");
    // Each text sits on the middle of its row, after half a text height of margin.
    EXPECT_NEAR(draw.texts[0].position.y, 20 - h / 2, 1e-9);
    EXPECT_DOUBLE_EQ(draw.texts[0].height, h);
    EXPECT_GT(draw.texts[0].position.x, 10.0);
    EXPECT_LT(draw.texts[0].position.x, 10.0 + h);
    ASSERT_EQ(frame->close(), Tavo::eOk);

    // Two separators alone: one empty box a text height wide, of which only the top is drawn.
    frame = openFrame(addFrame(L"%%v%%v"));
    FcfLayoutDraw empty(db.get());
    ASSERT_TRUE(frame->worldDraw(&empty));
    ASSERT_EQ(empty.polylines.size(), 1u);
    EXPECT_TRUE(empty.polylines[0].points[0].isEqualTo(KtGePoint3d(0, h, 0)));
    EXPECT_TRUE(empty.polylines[0].points[1].isEqualTo(KtGePoint3d(h, h, 0)));
    KtArray<KtGePoint3d> outline;
    frame->getBoundingPline(outline);
    ASSERT_EQ(outline.length(), 4);
    EXPECT_TRUE(outline[2].isEqualTo(KtGePoint3d(h, -h, 0)));
    ASSERT_EQ(frame->close(), Tavo::eOk);

    // Two rows of 2h each: the second row's middle lies 2h below the location.
    frame = openFrame(addFrame(L"A\nB"));
    FcfLayoutDraw rows(db.get());
    ASSERT_TRUE(frame->worldDraw(&rows));
    ASSERT_EQ(rows.texts.size(), 2u);
    EXPECT_NEAR(rows.texts[1].position.y, -2 * h - h / 2, 1e-9);
    EXPECT_EQ(rows.polylines.size(), 8u);
    ASSERT_EQ(frame->close(), Tavo::eOk);

    // A turned frame draws the same picture turned about its location.
    frame = openFrame(addFrame(L"A%%vB", KtGePoint3d(10, 20, 0), KtGeVector3d::kYAxis));
    FcfLayoutDraw turned(db.get());
    ASSERT_TRUE(frame->worldDraw(&turned));
    ASSERT_EQ(turned.polylines.size(), 5u);
    const KtGeMatrix3d quarter =
            KtGeMatrix3d::rotation(M_PI / 2, KtGeVector3d::kZAxis, KtGePoint3d(10, 20, 0));
    for (std::size_t k = 0; k < draw.polylines.size(); ++k) {
        EXPECT_TRUE(turned.polylines[k].points[0].isEqualTo(quarter * draw.polylines[k].points[0]));
        EXPECT_TRUE(turned.polylines[k].points[1].isEqualTo(quarter * draw.polylines[k].points[1]));
    }
    EXPECT_TRUE(turned.texts[1].position.isEqualTo(quarter * draw.texts[1].position));
    EXPECT_TRUE(turned.texts[1].direction.isEqualTo(KtGeVector3d::kYAxis));
    ASSERT_EQ(frame->close(), Tavo::eOk);
}

TEST_F(KtDbFcfLayoutTest, SizesComeFromDimscaleAndDimtxt)
{
    // DIMSCALE 0 lays out as DIMSCALE 1; DIMSCALE 2 doubles rows and text.
    const struct
    {
        double dimscale;
        double half;
    } cases[] = {{0.0, h}, {2.0, 2 * h}, {1.0, h}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.dimscale);
        const KtDbObjectId id = addFrame(L"A");
        KtDbFcf *frame = openFrame(id, KtDb::kForWrite);
        ASSERT_EQ(frame->setDimscale(c.dimscale), Tavo::eOk);
        FcfLayoutDraw draw(db.get());
        ASSERT_TRUE(frame->worldDraw(&draw));
        EXPECT_DOUBLE_EQ(fcfOnlyItem(frame).halfHeights[0], c.half);
        ASSERT_EQ(draw.texts.size(), 1u);
        EXPECT_DOUBLE_EQ(draw.texts[0].height, c.half);
        ASSERT_EQ(frame->close(), Tavo::eOk);
    }

    // A text style of fixed height draws its height; the rows keep DIMTXT x DIMSCALE.
    auto *fixed = new KtDbTextStyleTableRecord;
    ASSERT_EQ(fixed->setName(L"Fixed"), Tavo::eOk);
    ASSERT_EQ(fixed->setTextSize(0.5), Tavo::eOk);
    ASSERT_EQ(fixed->setFileName(L""), Tavo::eOk);
    KtDbTextStyleTable *styles = nullptr;
    ASSERT_EQ(db->getTextStyleTable(styles, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId fixedId;
    ASSERT_EQ(styles->add(fixedId, fixed), Tavo::eOk);
    ASSERT_EQ(fixed->close(), Tavo::eOk);
    ASSERT_EQ(styles->close(), Tavo::eOk);
    KtDbFcf *frame = openFrame(addFrame(L"A"), KtDb::kForWrite);
    ASSERT_EQ(frame->setDimtxsty(fixedId), Tavo::eOk);
    FcfLayoutDraw draw(db.get());
    ASSERT_TRUE(frame->worldDraw(&draw));
    ASSERT_EQ(draw.texts.size(), 1u);
    EXPECT_DOUBLE_EQ(draw.texts[0].height, 0.5);
    EXPECT_DOUBLE_EQ(fcfOnlyItem(frame).halfHeights[0], h);
    ASSERT_EQ(frame->close(), Tavo::eOk);

    // Neither the frame nor its style naming a text style, the drawing's current one serves.
    ASSERT_EQ(db->setTextstyle(fixedId), Tavo::eOk);
    KtDbDimStyleTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(standard, record, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(record->setDimtxsty(KtDbObjectId()), Tavo::eOk);
    EXPECT_TRUE(record->dimtxsty().isNull());
    ASSERT_EQ(record->close(), Tavo::eOk);
    frame = openFrame(addFrame(L"A"));
    EXPECT_TRUE(frame->dimtxsty().isNull());
    FcfLayoutDraw current(db.get());
    ASSERT_TRUE(frame->worldDraw(&current));
    ASSERT_EQ(current.texts.size(), 1u);
    EXPECT_DOUBLE_EQ(current.texts[0].height, 0.5);
    ASSERT_EQ(frame->close(), Tavo::eOk);
}

TEST_F(KtDbFcfLayoutTest, AnnotativeFramesLayOutPerScale)
{
    ASSERT_FALSE(KtDbImpDatabase::of(db.get())->scaleListDictionaryId(true).isNull());
    KtDbObjectContext *one = pvEntityAddAnnotationScale(db.get(), L"F 1:1", 1, 1);
    KtDbObjectContext *half = pvEntityAddAnnotationScale(db.get(), L"F 1:2", 1, 2);
    KtDbObjectContextCollection *scales = pvEntityAnnotationScales(db.get());
    ASSERT_EQ(scales->setCurrentContext(one), Tavo::eOk);
    const KtDbObjectId id = addFrame(L"A%%vB", KtGePoint3d(1, 1, 0));
    KtDbFcf *frame = openFrame(id, KtDb::kForWrite);
    KtDbObjectContextPE *extension = KtDbObjectContextPE::getObjectContextPE(frame);
    ASSERT_NE(extension, nullptr);
    ASSERT_EQ(extension->addContext(frame, *one), Tavo::eOk);
    ASSERT_EQ(extension->addContext(frame, *half), Tavo::eOk);
    ktdbSetAnnoXData(frame, true);
    resbuf *anno = frame->xData(L"AcadAnnotative");
    EXPECT_NE(anno, nullptr);
    (void)ktutRelRb(anno);
    EXPECT_TRUE(fcfLayoutImp(frame)->isAnnotativeByXdata());
    ASSERT_TRUE(fcfLayoutImp(frame)->isAnnotative());

    // An ordinary draw leaves an annotative frame to the viewports.
    FcfLayoutDraw plain(db.get());
    EXPECT_FALSE(frame->worldDraw(&plain));
    EXPECT_TRUE(plain.polylines.empty());

    // At 1:2 the frame is laid out twice as large, at the location of that scale.
    ASSERT_EQ(scales->setCurrentContext(half), Tavo::eOk);
    ASSERT_EQ(frame->setLocation(KtGePoint3d(5, 5, 0)), Tavo::eOk);
    EXPECT_TRUE(frame->location().isEqualTo(KtGePoint3d(5, 5, 0)));
    FcfLayoutDraw extents(db.get(), kKtGiForExtents);
    EXPECT_TRUE(frame->worldDraw(&extents));
    ASSERT_EQ(extents.reported.size(), 2u);
    EXPECT_NEAR(extents.reported[0].y, 5 - 2 * h, 1e-9);
    EXPECT_NEAR(extents.reported[1].y, 5 + 2 * h, 1e-9);
    EXPECT_NEAR(extents.reported[0].x, 5, 1e-9);
    const KtDbFcfImp::CacheItem &halfItem = fcfOnlyItem(frame);
    EXPECT_DOUBLE_EQ(halfItem.scale, 0.5);
    EXPECT_DOUBLE_EQ(halfItem.halfHeights[0], 2 * h);

    // Back at 1:1 the frame's own location holds, and a second layout joins the first.
    ASSERT_EQ(scales->setCurrentContext(one), Tavo::eOk);
    EXPECT_TRUE(frame->location().isEqualTo(KtGePoint3d(1, 1, 0)));
    KtArray<KtGePoint3d> outline;
    frame->getBoundingPline(outline);
    ASSERT_EQ(outline.length(), 4);
    EXPECT_NEAR(outline[0].y, 1 + h, 1e-9);
    const KtDbFcfImp::Cache &cache = fcfLayoutImp(frame)->cache();
    ASSERT_EQ(cache.length(), 2);
    EXPECT_DOUBLE_EQ(cache.at(1).scale, 1.0);
    EXPECT_DOUBLE_EQ(cache.at(1).halfHeights[0], h);
    ASSERT_EQ(frame->close(), Tavo::eOk);
}

TEST_F(KtDbFcfLayoutTest, OutlineGripsAndSnapsNeedNoDrawFirst)
{
    // Never drawn: the queries lay the frame out themselves.
    KtDbFcf *frame = openFrame(addFrame(L"A\nA", KtGePoint3d(2, 3, 0)));
    KtArray<KtGePoint3d> outline;
    frame->getBoundingPline(outline);
    // Rows of equal width share one right side.
    ASSERT_EQ(outline.length(), 4);
    const double w = outline[1].x - 2;
    EXPECT_GT(w, 0.0);
    EXPECT_TRUE(outline[0].isEqualTo(KtGePoint3d(2, 3 + h, 0)));
    EXPECT_TRUE(outline[2].isEqualTo(KtGePoint3d(2 + w, 3 - 3 * h, 0)));
    EXPECT_TRUE(outline[3].isEqualTo(KtGePoint3d(2, 3 - 3 * h, 0)));

    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(frame->getGripPoints(grips, modes, ids), Tavo::eOk);
    const std::vector<KtGePoint3d> expected = {
            {2, 3, 0},     {2, 3 + h, 0},     {2 + w, 3 + h, 0},     {2 + w, 3 - h, 0},
            {2, 3 - h, 0}, {2 + w, 3 - h, 0}, {2 + w, 3 - 3 * h, 0}, {2, 3 - 3 * h, 0}};
    ASSERT_EQ(grips.length(), static_cast<int>(expected.size()));
    for (int k = 0; k < grips.length(); ++k)
        EXPECT_TRUE(grips[k].isEqualTo(expected[static_cast<std::size_t>(k)])) << k;

    const KtGeMatrix3d view;
    KtArray<KtGePoint3d> snaps;
    ASSERT_EQ(frame->getOsnapPoints(KtDb::kOsModeIns, 0, KtGePoint3d(), KtGePoint3d(), view, snaps),
              Tavo::eOk);
    ASSERT_EQ(snaps.length(), 1);
    EXPECT_TRUE(snaps[0].isEqualTo(KtGePoint3d(2, 3, 0)));
    snaps.setLogicalLength(0);
    ASSERT_EQ(frame->getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(), view, snaps),
              Tavo::eOk);
    EXPECT_EQ(snaps.length(), 7);
    snaps.setLogicalLength(0);
    ASSERT_EQ(frame->getOsnapPoints(KtDb::kOsModeMid, 0, KtGePoint3d(), KtGePoint3d(), view, snaps),
              Tavo::eOk);
    // Row 0: top, right, bottom and left edge; row 1: right and bottom edge.
    const std::vector<KtGePoint3d> middles = {{2 + w / 2, 3 + h, 0}, {2 + w, 3, 0},
                                              {2 + w / 2, 3 - h, 0}, {2, 3, 0},
                                              {2 + w, 3 - 2 * h, 0}, {2 + w / 2, 3 - 3 * h, 0}};
    ASSERT_EQ(snaps.length(), static_cast<int>(middles.size()));
    for (int k = 0; k < snaps.length(); ++k)
        EXPECT_TRUE(snaps[k].isEqualTo(middles[static_cast<std::size_t>(k)])) << k;
    snaps.setLogicalLength(0);
    ASSERT_EQ(frame->getOsnapPoints(KtDb::kOsModeCen, 0, KtGePoint3d(), KtGePoint3d(), view, snaps),
              Tavo::eOk);
    EXPECT_TRUE(snaps.isEmpty());
    ASSERT_EQ(frame->close(), Tavo::eOk);

    // Rows of different widths give a stepped right side.
    frame = openFrame(addFrame(L"A%%vB\nA"));
    outline.setLogicalLength(0);
    frame->getBoundingPline(outline);
    EXPECT_EQ(outline.length(), 6);
    ASSERT_EQ(frame->close(), Tavo::eOk);
}

TEST_F(KtDbFcfLayoutTest, IntersectionsAreThoseOfTheOutline)
{
    KtDbFcf *frame = openFrame(addFrame(L"A"));
    KtArray<KtGePoint3d> outline;
    frame->getBoundingPline(outline);
    ASSERT_EQ(outline.length(), 4);
    const double w = outline[1].x;

    // A line across the frame meets its top and its bottom.
    const KtDbLine across(KtGePoint3d(w / 2, 5, 0), KtGePoint3d(w / 2, -5, 0));
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(frame->intersectWith(&across, KtDb::kExtendNeither, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 2);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(w / 2, h, 0)));
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint3d(w / 2, -h, 0)));
    points.setLogicalLength(0);
    const KtGePlane plane(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis);
    EXPECT_EQ(frame->intersectWith(&across, KtDb::kExtendNeither, plane, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 2);

    // A frame does not meet its own copy.
    KtDbFcf *copy = openFrame(addFrame(L"A"));
    points.setLogicalLength(0);
    EXPECT_EQ(frame->intersectWith(copy, KtDb::kExtendNeither, points), Tavo::eOutOfRange);
    ASSERT_EQ(copy->close(), Tavo::eOk);
    ASSERT_EQ(frame->close(), Tavo::eOk);
}

TEST_F(KtDbFcfLayoutTest, TheTextBoxMeasuresCellsWithTheStyleHeight)
{
    KtDbFcf *frame = openFrame(addFrame(L"A%%vBB\nC", KtGePoint3d(1, 1, 0)));
    KtArray<KtGePoint3d> box;
    frame->getBoundingPoints(box);
    ASSERT_EQ(box.length(), 4);
    // Top left, top right, bottom right, bottom left; two rows of 2t.
    EXPECT_TRUE(box[0].isEqualTo(KtGePoint3d(1, 1 + h, 0)));
    EXPECT_NEAR(box[1].y, 1 + h, 1e-12);
    const double width = box[1].x - 1;
    EXPECT_GT(width, 2 * h);
    EXPECT_TRUE(box[2].isEqualTo(KtGePoint3d(1 + width, 1 + h - 4 * h, 0)));
    EXPECT_TRUE(box[3].isEqualTo(KtGePoint3d(1, 1 - 3 * h, 0)));
    ASSERT_EQ(frame->close(), Tavo::eOk);

    // Without a style nothing is measured.
    const KtDbFcf bare(L"A", KtGePoint3d(1, 1, 0), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis);
    box.setLogicalLength(0);
    bare.getBoundingPoints(box);
    ASSERT_EQ(box.length(), 4);
    for (const KtGePoint3d &corner : box)
        EXPECT_TRUE(corner.isEqualTo(KtGePoint3d(1, 1, 0)));
}

TEST_F(KtDbFcfLayoutTest, ExplodingGivesTextAndLines)
{
    KtDbFcf *frame = openFrame(addFrame(L"A%%vB"));
    KtArray<KtRxObject *> pieces;
    ASSERT_EQ(frame->explode(pieces), Tavo::eOk);
    int texts = 0;
    int others = 0;
    for (KtRxObject *piece : pieces) {
        if (KtDbText::cast(piece))
            ++texts;
        else
            ++others;
        delete piece;
    }
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(others, 5);
    ASSERT_EQ(frame->close(), Tavo::eOk);
}

TEST_F(KtDbFcfLayoutTest, OlderFilesGetAnAnnotativeFrameSizedForItsScale)
{
    ASSERT_FALSE(KtDbImpDatabase::of(db.get())->scaleListDictionaryId(true).isNull());
    KtDbObjectContext *half = pvEntityAddAnnotationScale(db.get(), L"F 1:2", 1, 2);
    ASSERT_EQ(pvEntityAnnotationScales(db.get())->setCurrentContext(half), Tavo::eOk);
    const KtDbObjectId id = addFrame(L"A");
    KtDbFcf *frame = openFrame(id, KtDb::kForWrite);
    ASSERT_EQ(KtDbObjectContextPE::getObjectContextPE(frame)->addContext(frame, *half), Tavo::eOk);
    ktdbSetAnnoXData(frame, true);
    ASSERT_EQ(frame->close(), Tavo::eOk);

    const char *dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/pvfcfanno_"
                             + std::to_string(getpid()) + ".dwg";
    const std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(db->saveAs(wide.c_str(), false, KtDb::kDwgAC1018), Tavo::eOk);
    KtDbDatabase read(false, true);
    const Tavo::ErrorStatus es = read.readDwgFile(wide.c_str(), 32, false, nullptr);
    std::remove(path.c_str());
    ASSERT_EQ(es, Tavo::eOk);
    KtDbObjectId readId;
    ASSERT_EQ(read.getKtDbObjectId(readId, false, id.handle()), Tavo::eOk);
    KtDbFcf *saved = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(readId, saved, KtDb::kForRead), Tavo::eOk);
    // Drawn at 1:2 in a file without scales: twice the size.
    EXPECT_DOUBLE_EQ(saved->dimscale(), 2.0);
    ASSERT_EQ(saved->close(), Tavo::eOk);
    // The drawing's own frame is as it was.
    frame = openFrame(id);
    EXPECT_DOUBLE_EQ(frame->dimscale(), 1.0);
    ASSERT_EQ(frame->close(), Tavo::eOk);
}
