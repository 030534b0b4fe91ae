// Wipeouts: the boundary, the fill and the frame switched by the wipeout variables, grips and
// snaps, and the WIPEOUT fields in DXF and DWG files.

#include "KtDbWipeout.h"

#include "KtDbSystemInternals.h"
#include "KtDbWipeoutImp.h"
#include "KtDbWipeoutVariables.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "PvDbMemoryTestFiler.h"
#include "PvPlanarTestDraw.h"
#include "PvRasterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Fixture for the wipeout tests. It holds only the temporary directory. The tests create their
// databases and wipeouts in their own bodies, which run after SetUp, so the runtime is started
// before the first of them is constructed. Keep it that way: a database or wipeout added as a
// member would be constructed before SetUp runs.
class KtDbWipeoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        // A fatal failure here makes the test framework skip the test body, so no test goes on to
        // write files into a missing directory.
        ASSERT_TRUE(m_temp.isValid());
    }

    std::wstring wide(const std::string &path) const { return pvUtf8ToWide(path.c_str()); }

    /// The closed square of side 10 at (x, y), anticlockwise or clockwise.
    static KtArray<KtGePoint3d> square(double x, double y, bool clockwise = false)
    {
        KtArray<KtGePoint3d> points;
        const KtGePoint3d ccw[] = {KtGePoint3d(x, y, 0), KtGePoint3d(x + 10, y, 0),
                                   KtGePoint3d(x + 10, y + 10, 0), KtGePoint3d(x, y + 10, 0)};
        // Clockwise takes the corners in the order 0, 3, 2, 1, because (4 - i) % 4 maps i = 0 back
        // to 0. Both directions therefore start at (x, y) and differ only in the way round.
        for (int i = 0; i < 4; ++i)
            points.append(ccw[clockwise ? (4 - i) % 4 : i]);
        // The first corner is repeated at the end, so callers get five points for four corners and
        // expect a boundary length of 5.
        points.append(points[0]);
        return points;
    }

    // Finds the counterpart of an object in a database read back from a file. An object id belongs
    // to one database, while the handle is stored in the file, so the lookup goes by handle. The
    // status is dropped; callers check the object they open with the id instead.
    static KtDbObjectId sameObject(KtDbDatabase &db, KtDbObjectId original)
    {
        KtDbObjectId id;
        (void)db.getKtDbObjectId(id, false, original.handle());
        return id;
    }

    PvTempDir m_temp{"pvwipeout"};
};

// Counts the groups of one record that carry a code. Codes are compared as text, so "14" must be
// spelt exactly as the reader delivers it.
int wipeoutGroupCount(const std::vector<std::pair<std::string, std::string>> &record,
                      const char *code)
{
    return static_cast<int>(std::count_if(record.begin(), record.end(),
                                          [&](const auto &pair) { return pair.first == code; }));
}

// Returns the value of the first group with the code, so for repeated codes such as 100 or 14 the
// later ones are not seen. A missing code gives an empty string.
std::string wipeoutGroup(const std::vector<std::pair<std::string, std::string>> &record,
                         const char *code)
{
    for (const auto &pair : record) {
        if (pair.first == code)
            return pair.second;
    }
    return std::string();
}

} // namespace

TEST_F(KtDbWipeoutTest, ANewWipeoutIsAPictureOfOnePixelWithoutDefinition)
{
    KtDbWipeout wipeout;
    EXPECT_NE(KtDbRasterImage::cast(&wipeout), nullptr);
    EXPECT_STREQ(KtDbWipeout::desc()->dxfName(), L"WIPEOUT");
    EXPECT_TRUE(wipeout.imageSize().isEqualTo(KtGeVector2d(1, 1)));
    EXPECT_TRUE(wipeout.scale().isEqualTo(KtGeVector2d(1, 1)));
    // Success here does not mean that a definition exists: the wipeout's definition id is still
    // null afterwards.
    EXPECT_EQ(KtDbWipeout::createImageDefinition(), Tavo::eOk);
    EXPECT_TRUE(wipeout.imageDefId().isNull());
    GUID id{};
    EXPECT_EQ(wipeout.getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0x4BA6860Du);
    // Display options are ignored.
    wipeout.setDisplayOpt(KtDbRasterImage::kShow, false);
    EXPECT_TRUE(wipeout.isSetDisplayOpt(KtDbRasterImage::kShow));
}

// Drawn anticlockwise or clockwise, one square gives the same orientation with a +Z normal.
TEST_F(KtDbWipeoutTest, ASquareEitherWayRoundGivesTheSameOrientation)
{
    KtGePoint3d origins[2];
    KtGeVector3d us[2];
    KtGeVector3d vs[2];
    // The bool doubles as the array index: 0 holds the anticlockwise result, 1 the clockwise one.
    // They are compared after the loop, when both are filled.
    for (const bool clockwise : {false, true}) {
        KtDbWipeout wipeout;
        wipeout.setBoundary(square(5, 5, clockwise));
        wipeout.getOrientation(origins[clockwise], us[clockwise], vs[clockwise]);
        EXPECT_TRUE(
                us[clockwise].crossProduct(vs[clockwise]).normal().isEqualTo(KtGeVector3d::kZAxis));
        EXPECT_EQ(wipeout.clipBoundaryType(), KtDbRasterImage::kPoly);
        EXPECT_EQ(wipeout.clipBoundary().length(), 5);
        // The polygon comes back in world coordinates, closed.
        KtArray<KtGePoint3d> vertices;
        ASSERT_EQ(wipeout.getVertices(vertices), Tavo::eOk);
        const KtArray<KtGePoint3d> given = square(5, 5, clockwise);
        ASSERT_EQ(vertices.length(), 5);
        // The vertices return in the order they were given. Only origin, u and v are made
        // independent of the direction; the clockwise polygon itself is not reversed.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(vertices[i].isEqualTo(given[i])) << i;
    }
    EXPECT_TRUE(origins[0].isEqualTo(origins[1]));
    EXPECT_TRUE(us[0].isEqualTo(us[1]));
    EXPECT_TRUE(vs[0].isEqualTo(vs[1]));
    // The edge vectors span the whole boundary, so the square of side 10 gives lengths of 10.
    EXPECT_DOUBLE_EQ(us[0].length(), 10.0);
    EXPECT_DOUBLE_EQ(vs[0].length(), 10.0);
}

// Without wipeout variables the frame is drawn; after setFrame(false) only the fill.
TEST_F(KtDbWipeoutTest, TheFrameFollowsTheWipeoutVariables)
{
    KtDbDatabase db(true, true);
    auto *wipeout = new KtDbWipeout;
    wipeout->setBoundary(square(0, 0));
    const KtDbObjectId id = pvRasterAddToModelSpace(db, wipeout);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(KtDbWipeoutVariables::openWipeoutVariables(&db, KtDb::kForRead), nullptr);
    PvRasterOpen<KtDbWipeout> open(id, KtDb::kForWrite);
    ASSERT_TRUE(open.get());
    // With no variables object frame() answers false, yet the draw below still outputs the edges.
    // The getter alone does not tell whether a frame appears.
    EXPECT_FALSE(open->frame());
    {
        PvPlanarWorldDraw draw;
        draw.drawContext.setDatabase(&db);
        EXPECT_TRUE(open->worldDraw(&draw));
        ASSERT_EQ(draw.log.polygons.size(), 1u);
        // The boundary stores five points, but the fill is drawn with four: the closing point is
        // left out. The frame comes as four separate polylines, one for each edge.
        EXPECT_EQ(draw.log.polygons[0].size(), 4u);
        EXPECT_EQ(draw.log.polylines.size(), 4u);
        EXPECT_EQ(draw.traits.fillType(), kKtGiFillAlways);
    }
    EXPECT_EQ(open->setFrame(false), Tavo::eOk);
    EXPECT_FALSE(open->frame());
    {
        PvPlanarWorldDraw draw;
        draw.drawContext.setDatabase(&db);
        EXPECT_TRUE(open->worldDraw(&draw));
        EXPECT_EQ(draw.log.polygons.size(), 1u);
        EXPECT_EQ(draw.traits.trueColor().color(), 0xC8000000u);
        EXPECT_TRUE(draw.log.polylines.empty());
        // The extents pass reports the frame edges alone, whatever the setting.
        draw.log = PvPlanarDrawLog();
        // The log was emptied just before, because the polygon from the normal draw would
        // otherwise still be in it and the check for no polygons would fail.
        draw.regen = kKtGiForExtents;
        EXPECT_TRUE(open->worldDraw(&draw));
        EXPECT_TRUE(draw.log.polygons.empty());
        EXPECT_EQ(draw.log.polylines.size(), 4u);
    }
    EXPECT_EQ(open->setFrame(true), Tavo::eOk);
    EXPECT_TRUE(open->frame());
    // Highlighted while the frame setting is 1 minus the lowest bit of the fade.
    EXPECT_TRUE(open->isHighlighted());
    // Outside a database there are no variables to switch.
    KtDbWipeout loose;
    EXPECT_EQ(loose.setFrame(true), static_cast<Tavo::ErrorStatus>(1));
}

TEST_F(KtDbWipeoutTest, GripsAndSnapsFollowTheBoundary)
{
    KtDbWipeout wipeout;
    wipeout.setBoundary(square(0, 0));
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(wipeout.getGripPoints(grips, modes, ids), Tavo::eOk);
    // Five stored vertices give four grips, since the closing vertex coincides with the first and
    // gets none of its own.
    EXPECT_EQ(grips.length(), 4);
    const KtGeMatrix3d identity;
    KtArray<KtGePoint3d> middles;
    EXPECT_EQ(wipeout.getOsnapPoints(KtDb::OsnapMode(2), 0, KtGePoint3d(), KtGePoint3d(), identity,
                                     middles),
              Tavo::eOk);
    ASSERT_EQ(middles.length(), 4);
    // Middle 3 belongs to the closing edge from (0, 10) to (0, 0), hence (0, 5). This shows that
    // the edge back to the start is counted too.
    EXPECT_TRUE(middles[3].isEqualTo(KtGePoint3d(0, 5, 0)));
    KtArray<KtGePoint3d> centre;
    EXPECT_EQ(wipeout.getOsnapPoints(KtDb::OsnapMode(3), 0, KtGePoint3d(), KtGePoint3d(), identity,
                                     centre),
              Tavo::eOk);
    EXPECT_TRUE(centre.isEmpty());

    // Moving one corner keeps the boundary closed and stretches origin and edges.
    KtArray<int> moved;
    // The index list is still empty here, which is refused, and so is a zero offset with a valid
    // index below. Neither call may change the boundary, because the next checks start from the
    // original square.
    EXPECT_EQ(wipeout.moveGripPointsAt(moved, KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    moved.append(2);
    EXPECT_EQ(wipeout.moveGripPointsAt(moved, KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(wipeout.moveGripPointsAt(moved, KtGeVector3d(5, 5, 0)), Tavo::eOk);
    KtArray<KtGePoint3d> vertices;
    ASSERT_EQ(wipeout.getVertices(vertices), Tavo::eOk);
    ASSERT_EQ(vertices.length(), 5);
    // Index 2 is the corner (10, 10); the offset (5, 5) takes it to (15, 15).
    EXPECT_TRUE(vertices[2].isEqualTo(KtGePoint3d(15, 15, 0)));
    EXPECT_TRUE(vertices[4].isEqualTo(vertices[0]));
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    wipeout.getOrientation(origin, u, v);
    // The extents now run from 0 to 15 both ways, so u and v grow from 10 to 15 although only one
    // corner moved.
    EXPECT_DOUBLE_EQ(u.length(), 15.0);
    EXPECT_DOUBLE_EQ(v.length(), 15.0);

    // Only uniform orthogonal transforms apply.
    KtGeMatrix3d stretch;
    stretch.setToScaling(2.0);
    // The factors become 3, 2, 2. The axes stay perpendicular, so it is the unequal scale alone
    // that gets the matrix refused.
    stretch(0, 0) = 3.0;
    EXPECT_EQ(wipeout.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_EQ(wipeout.transformBy(KtGeMatrix3d::translation(KtGeVector3d(1, 0, 0))), Tavo::eOk);
}

TEST_F(KtDbWipeoutTest, TheHelpersFitPointsAndMapTheScreen)
{
    KtArray<KtGePoint2d> none;
    KtGePoint2d corner;
    double scale = 0.0;
    EXPECT_EQ(KtDbWipeout::fitPointsToImage(none, corner, scale, true), Tavo::eInvalidInput);
    KtArray<KtGePoint2d> points;
    points.append(KtGePoint2d(2, 4));
    points.append(KtGePoint2d(6, 6));
    EXPECT_EQ(KtDbWipeout::fitPointsToImage(points, corner, scale, true), Tavo::eOk);
    EXPECT_TRUE(corner.isEqualTo(KtGePoint2d(2, 4)));
    // The points span 4 by 2, and the larger side becomes the scale for both axes, which keeps the
    // proportions.
    EXPECT_DOUBLE_EQ(scale, 4.0);
    // x is (2 - 2) / 4 - 0.5 = -0.5. y runs downwards: 0.5 - (4 - 4) / 4 = 0.5. For the second
    // point x is 4 / 4 - 0.5 = 0.5 and y is 0.5 - 2 / 4 = 0.
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint2d(-0.5, 0.5)));
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint2d(0.5, 0.0)));

    KtDbWipeout wipeout;
    KtGeMatrix2d m;
    m(0, 0) = 2;
    m(0, 1) = 1;
    m(1, 0) = 1;
    m(1, 1) = 3;
    m(0, 2) = 4;
    m(1, 2) = -2;
    // The linear part has the determinant 2 * 3 - 1 * 1 = 5, so an inverse exists. The translation
    // (4, -2) makes the product the identity only if the offset is inverted as well.
    EXPECT_TRUE((wipeout.fastMatrixInvert(m) * m).isEqualTo(KtGeMatrix2d()));
    KtGeMatrix2d screen;
    // Both corners have x = 0. A window without width has no scale to the screen.
    EXPECT_EQ(wipeout.setDcToScreen(KtGePoint2d(0, 0), KtGePoint2d(0, 10), 100, 50, screen),
              Tavo::eInvalidInput);
    EXPECT_EQ(wipeout.setDcToScreen(KtGePoint2d(0, 0), KtGePoint2d(20, 10), 100, 50, screen),
              Tavo::eOk);
    // The upper-left corner goes to (−0.5, −0.5), the lower-right one to (99.5, 49.5).
    EXPECT_TRUE((screen * KtGePoint2d(0, 10)).isEqualTo(KtGePoint2d(-0.5, -0.5)));
    // The window of 20 by 10 maps to 100 by 50 pixels, 5 pixels a unit, with y turned over: 20 * 5
    // - 0.5 = 99.5 and (10 - 0) * 5 - 0.5 = 49.5.
    EXPECT_TRUE((screen * KtGePoint2d(20, 0)).isEqualTo(KtGePoint2d(99.5, 49.5)));
}

// DXF: 71 = 1 for two vertices, 2 for more; no 290 before the 2010 format; a size of 0 × 0
// reads as 1 × 1; 71 = 1 with two corners reads as the closed five-point rectangle.
TEST_F(KtDbWipeoutTest, DxfFieldsKeepThePolygonAndMendSizeAndCorners)
{
    KtDbDatabase db(true, true);
    auto *wipeout = new KtDbWipeout;
    wipeout->setBoundary(square(0, 0));
    const KtDbObjectId id = pvRasterAddToModelSpace(db, wipeout);
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1027, KtDb::kDwgAC1021}) {
        const std::string path = m_temp.path("wipeout.dxf");
        ASSERT_EQ(db.dxfOut(wide(path).c_str(), 16, version), Tavo::eOk);
        const auto records = pvRasterRecords(pvRasterReadDxf(path), "WIPEOUT");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(wipeoutGroup(records[0], "100"), "AcDbEntity");
        EXPECT_EQ(wipeoutGroupCount(records[0], "14"), 5);
        EXPECT_EQ(wipeoutGroup(records[0], "71"), "2");
        EXPECT_EQ(wipeoutGroupCount(records[0], "290"), version >= 28 ? 1 : 0);
    }
    const std::string path = m_temp.path("patched.dxf");
    ASSERT_EQ(db.dxfOut(wide(path).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    std::vector<std::pair<std::string, std::string>> patched;
    bool inWipeout = false;
    for (const auto &pair : pvRasterReadDxf(path)) {
        // Group 0 opens each record, so the flag turns on at a WIPEOUT and off again at the next
        // record. Other entities pass through unchanged.
        if (pair.first == "0")
            inWipeout = pair.second == "WIPEOUT";
        // These groups are dropped because their replacements are written together with 13 and 71
        // below. Keeping them would leave a second 23 and the old five vertices beside the new
        // two.
        if (inWipeout
            && (pair.first == "14" || pair.first == "24" || pair.first == "91"
                || pair.first == "23"))
            continue;
        if (inWipeout && pair.first == "13") {
            patched.push_back({"13", "0.0"});
            patched.push_back({"23", "0.0"});
            continue;
        }
        if (inWipeout && pair.first == "71") {
            // The type, the count and the two corners go in as one block, so that the count of 2
            // matches the vertices that follow it.
            patched.insert(patched.end(), {{"71", "1"},
                                           {"91", "2"},
                                           {"14", "-0.5"},
                                           {"24", "-0.5"},
                                           {"14", "0.5"},
                                           {"24", "0.25"}});
            continue;
        }
        patched.push_back(pair);
    }
    pvRasterWriteDxf(path, patched);
    KtDbDatabase reread(false, true);
    ASSERT_EQ(reread.dxfIn(wide(path).c_str()), Tavo::eOk);
    PvRasterOpen<KtDbWipeout> read(sameObject(reread, id), KtDb::kForRead);
    ASSERT_TRUE(read.get());
    const auto *imp =
            static_cast<const RasterImageImp *>(KtDbSystemInternals::getImpObject(read.get()));
    EXPECT_TRUE(imp->imageSize(true).isEqualTo(KtGeVector2d(1, 1)));
    EXPECT_EQ(read->clipBoundaryType(), KtDbRasterImage::kRect);
    ASSERT_EQ(read->clipBoundary().length(), 5);
    // The two corners (-0.5, -0.5) and (0.5, 0.25) are opposite ones. In the closed rectangle the
    // second lands at index 2, whichever way round it is built.
    EXPECT_TRUE(read->clipBoundary()[2].isEqualTo(KtGePoint2d(0.5, 0.25)));
    EXPECT_TRUE(read->clipBoundary()[4].isEqualTo(read->clipBoundary()[0]));
    // The rectangle hides its area: the fill has four corners.
    PvPlanarWorldDraw draw;
    EXPECT_TRUE(read->worldDraw(&draw));
    ASSERT_EQ(draw.log.polygons.size(), 1u);
    EXPECT_EQ(draw.log.polygons[0].size(), 4u);
}

// DWG: the polygon and the wipeout variables come back; a negative vertex count is refused.
TEST_F(KtDbWipeoutTest, DwgKeepsThePolygonAndTheFrameSettingAndRefusesBadCounts)
{
    KtDbDatabase db(true, true);
    auto *wipeout = new KtDbWipeout;
    wipeout->setBoundary(square(0, 0));
    const KtDbObjectId id = pvRasterAddToModelSpace(db, wipeout);
    {
        PvRasterOpen<KtDbWipeout> open(id, KtDb::kForWrite);
        // This call is what brings the variables object into the database. Without it the files
        // would hold none and the lookup after reading would return null.
        ASSERT_EQ(open->setFrame(false), Tavo::eOk);
    }
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::string path = m_temp.path("wipeout.dwg");
        ASSERT_EQ(db.saveAs(wide(path).c_str(), false, version), Tavo::eOk);
        KtDbDatabase reread(false, true);
        ASSERT_EQ(reread.readDwgFile(wide(path).c_str()), Tavo::eOk);
        PvRasterOpen<KtDbWipeout> read(sameObject(reread, id), KtDb::kForRead);
        ASSERT_TRUE(read.get());
        EXPECT_EQ(read->clipBoundary().length(), 5);
        EXPECT_EQ(read->clipBoundaryType(), KtDbRasterImage::kPoly);
        KtDbWipeoutVariables *vars =
                KtDbWipeoutVariables::openWipeoutVariables(&reread, KtDb::kForRead);
        ASSERT_NE(vars, nullptr);
        EXPECT_FALSE(vars->showFrame());
        (void)vars->close();
    }

    // A record whose polygon count is negative, or larger than the data left.
    class CountFiler : public PvDbMemoryTestFiler
    {
    public:
        Tavo::ErrorStatus writeInt16(short value) override
        {
            // Each 16-bit value sets or clears the flag, so it stays set only when the latest one
            // equals the polygon type.
            m_afterType = value == KtDbRasterImage::kPoly;
            return PvDbMemoryTestFiler::writeInt16(value);
        }

        // Replaces the first 32-bit value after the boundary type, which is the vertex count, and
        // then clears the flag so that later integers are written as they are. This depends on the
        // type being written as 16 bits with the count as the next 32-bit value; a change to that
        // layout must be followed here.
        Tavo::ErrorStatus writeInt32(int value) override
        {
            if (m_afterType) {
                m_afterType = false;
                value = replaced;
            }
            return PvDbMemoryTestFiler::writeInt32(value);
        }

        int replaced = 0;

    private:
        bool m_afterType = false;
    };

    PvRasterOpen<KtDbWipeout> open(id, KtDb::kForRead);
    // 1 << 28 is 268435456 vertices, which at two doubles each would need 4 GiB. The reader has to
    // reject it against the data left.
    for (const int count : {-3, 1 << 28}) {
        SCOPED_TRACE(count);
        CountFiler filer;
        filer.replaced = count;
        ASSERT_EQ(open->dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbWipeout damaged;
        EXPECT_NE(damaged.dwgInFields(&filer), Tavo::eOk);
        // A refused record must not leave a partly read polygon behind.
        EXPECT_TRUE(damaged.clipBoundary().isEmpty());
    }
}
