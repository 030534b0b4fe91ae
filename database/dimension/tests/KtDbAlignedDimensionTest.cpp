// The aligned dimension: its points and jog symbol, its filing in DWG, DXF and R12 DXF, its
// grips and grip editing, its snap points, its transform and its LIST lines.

#include "KtDbAlignedDimension.h"

#include "KtDbAlignedDimensionImp.h"
#include "KtDbDimVarAccess.h"
#include "KtDbDxfInFiler.h"
#include "KtDbRegAppTable.h"
#include "KtGePlane.h"
#include "PvDbDxfBagTestSupport.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDimensionTestSupport.h"
#include "PvLinearDimTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Oblique angles are held in radians, so expected values are written as fractions of this
// constant. DXF text carries degrees instead: 30 in group 52 is checked against pi / 6.
constexpr double kAlignedTestPi = 3.141592653589793;

/// A dimension measuring from (0,0,0) to (10,0,0) with its dimension line through (10,5,0).
KtDbAlignedDimension *alignedTestMake(const KtGePoint3d &dimLine = KtGePoint3d(10, 5, 0))
{
    // The caller owns the result and either holds it in a unique_ptr or hands it to
    // appendToModelSpace. The measured line runs along X, so the y of the dimension line point is
    // the height of the dimension line above the origins. That keeps the expected values below
    // easy to work out by hand.
    return new KtDbAlignedDimension(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), dimLine);
}

// The tests need the implementation object for what the public class is not asked for here: the
// recompute flag, the type flag and the R12 filing. It belongs to the dimension and must not be
// deleted or used after it.
KtDbAlignedDimensionImp *alignedTestImp(KtDbAlignedDimension *dimension)
{
    return KtDbAlignedDimensionImp::of(dimension);
}

// Keeps the order and any repeats, so comparing the result with a list checks which groups were
// written, how many and in what order.
std::vector<short> alignedTestCodes(const std::vector<PvDbDxfGroup> &groups)
{
    std::vector<short> codes;
    for (const PvDbDxfGroup &group : groups)
        codes.push_back(group.code);
    return codes;
}

// Adds the two steps that several tests share, DXF reading and grip collection, to the dimension
// fixture. The database that the records are read against is the fixture's db.
class KtDbAlignedDimensionTest : public PvDimensionTest
{
protected:
    /// Reads the groups given after "0 DIMENSION" of an AC1027 file into dimension.
    Tavo::ErrorStatus readDxf(KtDbAlignedDimension *dimension, const std::string &groups, bool r12)
    {
        // Holds the filer that both branches read from, so it has to live until the read has
        // returned.
        PvEntityDxfGroups dxf(db.get(), groups, false, "DIMENSION");
        // An R12 record is flat, with no 100 markers between the class parts, and so has its own
        // reader on the implementation object.
        if (r12)
            return alignedTestImp(dimension)->dxfInFields_R12(dxf.filer.get());
        // Makes the filer stop at the 100 markers, so that a class level reads the groups of its
        // own part and leaves the next part to the next level. A group code can then have one
        // meaning under AcDbDimension and another under AcDbAlignedDimension.
        dxf.filer->haltAtClassBoundries(true);
        return dimension->dxfInFields(dxf.filer.get());
    }

    /// The grips of dimension.
    std::vector<KtGePoint3d> grips(const KtDbAlignedDimension &dimension)
    {
        // The call fills three arrays, but the tests compare positions alone, so the modes and ids
        // are dropped.
        KtArray<KtGePoint3d> points;
        KtArray<int> modes;
        KtArray<int> ids;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a
        // function with a result cannot do. The callers check the number of points before they
        // index them.
        EXPECT_EQ(dimension.getGripPoints(points, modes, ids), Tavo::eOk);
        return std::vector<KtGePoint3d>(points.begin(), points.end());
    }
};

} // namespace

// ---- Data -----------------------------------------------------------------------------------

TEST_F(KtDbAlignedDimensionTest, KeepsItsPointsAndMarksTheBlockForEachChange)
{
    std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake());
    KtDbAlignedDimensionImp *imp = alignedTestImp(dimension.get());
    EXPECT_TRUE(pvLinearDimSame(dimension->xLine1Point(), KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension->xLine2Point(), KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension->dimLinePoint(), KtGePoint3d(10, 5, 0)));
    // 1 is the aligned kind. The same number comes back as group 70 in the R12 output test and as
    // the lowest bit of the 33 and 161 in the records read below.
    EXPECT_EQ(imp->getDimTypeFlag(), 1);

    // One row per property: a setter and a check that reads the value back through the matching
    // getter. The lambdas capture nothing, which is what lets them convert to plain function
    // pointers.
    const struct
    {
        const char *name;
        Tavo::ErrorStatus (*set)(KtDbAlignedDimension &);
        bool (*check)(const KtDbAlignedDimension &);
    } setters[] = {
            {"origin 1",
             [](KtDbAlignedDimension &d) {
                 return d.setXLine1Point({1, 2, 3});
             },
             [](const KtDbAlignedDimension &d) { return d.xLine1Point() == KtGePoint3d(1, 2, 3); }},
            {"origin 2",
             [](KtDbAlignedDimension &d) {
                 return d.setXLine2Point({4, 5, 6});
             },
             [](const KtDbAlignedDimension &d) { return d.xLine2Point() == KtGePoint3d(4, 5, 6); }},
            {"dimension line",
             [](KtDbAlignedDimension &d) {
                 return d.setDimLinePoint({7, 8, 9});
             },
             [](const KtDbAlignedDimension &d) {
                 return d.dimLinePoint() == KtGePoint3d(7, 8, 9);
             }},
            {"oblique", [](KtDbAlignedDimension &d) { return d.setOblique(0.5); },
             [](const KtDbAlignedDimension &d) { return d.oblique() == 0.5; }},
    };

    for (const auto &c : setters) {
        SCOPED_TRACE(c.name);
        // Cleared before each setter, since the flag left by the row before would hide a setter
        // that marks nothing.
        imp->setRecomputeFlag(false);
        ASSERT_EQ(c.set(*dimension), Tavo::eOk);
        EXPECT_TRUE(c.check(*dimension));
        EXPECT_TRUE(imp->recomputeFlag());
    }

    // The class id identifies the type to COM clients, so it has to stay the same from build to
    // build. The first and last bytes of Data4 stand in for the whole array.
    GUID id{};
    ASSERT_EQ(dimension->getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0xC5C4FB57u);
    EXPECT_EQ(id.Data2, 0x5855);
    EXPECT_EQ(id.Data3, 0x4E3A);
    EXPECT_EQ(id.Data4[0], 0x88);
    EXPECT_EQ(id.Data4[7], 0xD4);
}

TEST_F(KtDbAlignedDimensionTest, ElevationMovesEveryDefiningPoint)
{
    std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake());
    // The elevation is the z of the definition points. It must reach the two origins as well as
    // the dimension line point, or the dimension would end up tilted; x and y stay as they were.
    ASSERT_EQ(dimension->setElevation(3.0), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(dimension->xLine1Point(), KtGePoint3d(0, 0, 3)));
    EXPECT_TRUE(pvLinearDimSame(dimension->xLine2Point(), KtGePoint3d(10, 0, 3)));
    EXPECT_TRUE(pvLinearDimSame(dimension->dimLinePoint(), KtGePoint3d(10, 5, 3)));
}

TEST_F(KtDbAlignedDimensionTest, JogGoesAQuarterOfTheWayAndTakesItsHeightFromTheStyleWithoutOne)
{
    std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake());
    EXPECT_FALSE(dimension->jogSymbolOn());
    // With no jog the getter still returns a point, the origin, so a caller has to ask
    // jogSymbolOn() first to tell it from a real place.
    EXPECT_TRUE(pvLinearDimSame(dimension->jogSymbolPosition(), KtGePoint3d::kOrigin));
    // Nothing to mark without jog data.
    ASSERT_EQ(dimension->setJogSymbolIsUserDefPos(true), Tavo::eOk);
    // The setter above reported success although it stored nothing. The missing xdata shows that
    // it did not create a jog record just to hold the mark.
    EXPECT_FALSE(dimension->jogSymbolIsUserDefPos());
    EXPECT_EQ(dimension->xData(L"ACAD_DSTYLE_DIMJAG_POSITION"), nullptr);
    // Neither a stored height nor a style to open.
    EXPECT_DOUBLE_EQ(dimension->jogSymbolHeight(), 1.5);

    // Switching the jog on gives it a computed place, a quarter of the way from origin 1 to origin
    // 2: 0 + (10 - 0) / 4 = 2.5. It does not count as placed by the user until that is set
    // separately.
    ASSERT_EQ(dimension->setJogSymbolOn(true), Tavo::eOk);
    EXPECT_TRUE(dimension->jogSymbolOn());
    EXPECT_FALSE(dimension->jogSymbolIsUserDefPos());
    EXPECT_TRUE(pvLinearDimSame(dimension->jogSymbolPosition(), KtGePoint3d(2.5, 0, 0)));
    ASSERT_EQ(dimension->setJogSymbolIsUserDefPos(true), Tavo::eOk);
    EXPECT_TRUE(dimension->jogSymbolIsUserDefPos());
    ASSERT_EQ(dimension->setJogSymbolPosition(KtGePoint3d(4, 1, 0)), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(dimension->jogSymbolPosition(), KtGePoint3d(4, 1, 0)));

    // A stored height under the zero tolerance counts as none: 2.5 is used as it stands, while
    // 1e-11 falls back to the 1.5 seen above without any jog data.
    const struct
    {
        const char *name;
        double stored;
        double height;
    } heights[] = {{"stored factor", 2.5, 2.5}, {"zero factor: the style's", 1e-11, 1.5}};

    for (const auto &c : heights) {
        SCOPED_TRACE(c.name);
        // After the application name the chain holds pairs, a 1070 key followed by its value: 387
        // with 1, then 388 with the height as a real. The getter finds the height by its key, so
        // the pairs must stay whole.
        resbuf *chain = ktutBuildList(1001, L"ACAD_DSTYLE_DIMJAG_POSITION", 1070, 387, 1070, 1,
                                      1070, 388, 1040, c.stored, RB_NONE);
        ASSERT_EQ(dimension->setXData(chain), Tavo::eOk);
        (void)ktutRelRb(chain);
        // Read after the chain has been released, so the height has to come from what the
        // dimension itself holds.
        EXPECT_DOUBLE_EQ(dimension->jogSymbolHeight(), c.height);
    }
}

// ---- Filing ---------------------------------------------------------------------------------

TEST_F(KtDbAlignedDimensionTest, DwgGivesBackThePointsAndTheObliqueAngle)
{
    // Nine different coordinates, so that two points exchanged or an axis misplaced in the filing
    // cannot go unnoticed.
    std::unique_ptr<KtDbAlignedDimension> dimension(new KtDbAlignedDimension(
            KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6), KtGePoint3d(7, 8, 9), L"<> mm"));
    ASSERT_EQ(dimension->setOblique(0.75), Tavo::eOk);
    // An old and a newer format, each written and read back with the same version, because the
    // layout of the record may depend on it.
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        PvLinearDimDwgFiler filer(KtDb::kFileFiler, version);
        ASSERT_EQ(dimension->dwgOutFields(&filer), Tavo::eOk);
        // The one filer serves both directions; without going back to the start the read would
        // begin behind the data.
        filer.rewindForRead();
        KtDbAlignedDimension back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        // The reader must use up exactly what the writer put out. A field missing on one side
        // would shift what follows it, and could still leave the points right if it came last.
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
        EXPECT_TRUE(pvLinearDimSame(back.xLine1Point(), KtGePoint3d(1, 2, 3)));
        EXPECT_TRUE(pvLinearDimSame(back.xLine2Point(), KtGePoint3d(4, 5, 6)));
        EXPECT_TRUE(pvLinearDimSame(back.dimLinePoint(), KtGePoint3d(7, 8, 9)));
        EXPECT_DOUBLE_EQ(back.oblique(), 0.75);
    }
}

TEST_F(KtDbAlignedDimensionTest, DxfWritesTheUnusedGroupsForResbufChainsOnly)
{
    std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake());
    // Moves origin 1 off zero, so that group 13 cannot be mistaken for the zero-filled groups
    // checked further down.
    ASSERT_EQ(dimension->setXLine1Point(KtGePoint3d(1, 2, 3)), Tavo::eOk);

    // Both filers get the two origins. The bag filer also gets 15, 16, 40 and 50, which this kind
    // has no values for. Group 52 is in neither list, because the oblique angle is zero.
    const struct
    {
        int type;
        std::vector<short> codes;
    } cases[] = {
            {KtDb::kFileFiler, {13, 14}},
            {KtDb::kBagFiler, {13, 14, 15, 16, 40, 50}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        PvLinearDimDxfOut out(c.type, KtDb::kDwgAC1027);
        ASSERT_EQ(dimension->dxfOutFields(&out), Tavo::eOk);
        // Narrows the output to the part under this class's marker; the dimension line point is
        // not in it, being filed by the parent class as group 10.
        const std::vector<PvDbDxfGroup> own = out.own(L"AcDbAlignedDimension");
        EXPECT_EQ(alignedTestCodes(own), c.codes);
        EXPECT_EQ(own[0].numbers, (std::vector<double>{1, 2, 3}));
        EXPECT_EQ(own[1].numbers, (std::vector<double>{10, 0, 0}));
        // Starts behind the two origins. For the file filer nothing is left to look at; for the
        // bag filer the four unused groups have to be present but zero.
        for (size_t i = 2; i < own.size(); ++i)
            for (double value : own[i].numbers)
                EXPECT_EQ(value, 0.0) << own[i].code;
    }
}

TEST_F(KtDbAlignedDimensionTest, DxfReadsItsGroupsAndSkipsTheOthers)
{
    // The part shared by both reads. The dimension line point (7,8,9) comes from group 10 here and
    // not from the aligned part. The 33 in group 70 is 32 + 1: a block used by this dimension
    // alone, and the aligned kind.
    const std::string common = "100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n10\n7\n20\n8\n30\n9\n"
                               "70\n33\n";
    KtDbAlignedDimension dimension;
    // The value 99 marks the groups to pass over: 12, 15, 40 and 50. If one were taken for a point
    // or the angle, 99 would turn up in the checks. Group 52 stands behind them, so skipping must
    // not end the read.
    ASSERT_EQ(readDxf(&dimension,
                      common
                              + "100\nAcDbAlignedDimension\n12\n99\n22\n99\n32\n99\n13\n1\n23\n2\n"
                                "33\n3\n14\n4\n24\n5\n34\n6\n15\n99\n25\n99\n35\n99\n40\n99\n"
                                "50\n99\n52\n30\n",
                      false),
              Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(dimension.xLine1Point(), KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(pvLinearDimSame(dimension.xLine2Point(), KtGePoint3d(4, 5, 6)));
    EXPECT_TRUE(pvLinearDimSame(dimension.dimLinePoint(), KtGePoint3d(7, 8, 9)));
    EXPECT_NEAR(dimension.oblique(), kAlignedTestPi / 6, 1e-12);

    // Without its own part the record leaves the kind's fields as they were.
    std::unique_ptr<KtDbAlignedDimension> kept(alignedTestMake());
    // A record that lacks the aligned part is accepted and not reported as an error. The dimension
    // keeps the origins it was built with.
    ASSERT_EQ(readDxf(kept.get(), common, false), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(kept->xLine2Point(), KtGePoint3d(10, 0, 0)));
}

TEST_F(KtDbAlignedDimensionTest, ResbufChainsGiveBackWhatTheyTake)
{
    std::unique_ptr<KtDbAlignedDimension> source(new KtDbAlignedDimension(
            KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6), KtGePoint3d(7, 8, 9), L"x"));
    ASSERT_EQ(source->setOblique(0.25), Tavo::eOk);
    // The database takes over the dimension here, so from now on it is reached through its id.
    const KtDbObjectId id = appendToModelSpace(source.release());
    const PvBagChain chain = pvBagEntGet(id);
    ASSERT_NE(chain, nullptr);
    std::vector<short> codes;
    for (const resbuf *rb = chain.get(); rb; rb = rb->rbnext)
        codes.push_back(rb->restype);
    // The chain begins with groups of the entity and of the dimension in general, so this kind's
    // part is found by its first code, 13, and not by a fixed offset.
    const auto marker = std::find(codes.begin(), codes.end(), 13);
    ASSERT_NE(marker, codes.end());
    // The same six codes as for the bag filer above, this time through the path that builds a
    // complete entity list.
    EXPECT_EQ(std::vector<short>(marker, std::min(marker + 6, codes.end())),
              (std::vector<short>{13, 14, 15, 16, 40, 50}));

    // The target starts with other points and no oblique angle, so the comparisons below can hold
    // only if the chain was really applied.
    const KtDbObjectId copyId = appendToModelSpace(alignedTestMake());
    KtDbAlignedDimension *copy = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(copyId, copy, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(pvBagEntMod(copy, chain.get()), Tavo::eOk);
    KtDbAlignedDimension *stored = nullptr;
    // The source is opened again to compare against what is stored, not against numbers repeated
    // here. Both objects are closed at the end so that the database can hand them out again.
    ASSERT_EQ(ktdbOpenObjectAs(id, stored, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(copy->xLine1Point(), stored->xLine1Point()));
    EXPECT_TRUE(pvLinearDimSame(copy->xLine2Point(), stored->xLine2Point()));
    EXPECT_TRUE(pvLinearDimSame(copy->dimLinePoint(), stored->dimLinePoint()));
    EXPECT_DOUBLE_EQ(copy->oblique(), stored->oblique());
    (void)stored->close();
    (void)copy->close();
}

TEST_F(KtDbAlignedDimensionTest, R12WritesPlanePointsBeforeAC1005AndTheObliqueAngleWhenSet)
{
    // Versions 11 and 12 lie on the two sides of the change from plane to spatial points: the
    // origins have two coordinates in the first and three in the second. The last row adds an
    // oblique angle, which brings group 52 behind the points.
    const struct
    {
        int version;
        double oblique;
        std::vector<short> codes;
        size_t coordinates;
    } cases[] = {
            {11, 0.0, {13, 14}, 2},
            {12, 0.0, {13, 14}, 3},
            {KtDb::kDwgAC1009, 0.5, {13, 14, 52}, 3},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake());
        ASSERT_EQ(dimension->setOblique(c.oblique), Tavo::eOk);
        const auto version = static_cast<KtDb::KtDbDwgVersion>(c.version);
        // The flat record has no marker where the aligned part begins. So the parent's part is
        // written alone first, and its length tells how many groups to skip in the full output.
        // The qualified call keeps the override from running. Both filers must use the same
        // version, or the lengths would not match.
        PvLinearDimDxfOut base(KtDb::kFileFiler, version);
        ASSERT_EQ(alignedTestImp(dimension.get())->KtDbDimensionImp::dxfOutFields_R12(&base),
                  Tavo::eOk);
        PvLinearDimDxfOut out(KtDb::kFileFiler, version);
        ASSERT_EQ(alignedTestImp(dimension.get())->dxfOutFields_R12(&out), Tavo::eOk);
        const std::vector<PvDbDxfGroup> own(out.groups.begin() + base.groups.size(),
                                            out.groups.end());
        EXPECT_EQ(alignedTestCodes(own), c.codes);
        // own[1] is group 14, origin 2 at (10,0,0), so its count is 2 or 3 and its first number is
        // 10 in either form.
        EXPECT_EQ(own[1].numbers.size(), c.coordinates);
        EXPECT_EQ(own[1].numbers[0], 10.0);
        // Looked up in the full output, because the type flag belongs to the parent's part, which
        // own leaves out.
        EXPECT_EQ(out.find(70)->numbers[0], 1.0);
    }
}

TEST_F(KtDbAlignedDimensionTest, R12ReadsTheWholeFlatRecord)
{
    // Both styles and the model space block have to exist before the read, since groups 3 and 2
    // refer to them by name.
    const KtDbObjectId standard = addStandard();
    const KtDbObjectId named = addStyle(L"Named");
    // Groups 10, 11 and 12 carry no z and take the 2 of group 38, while 13 and 14 give their own z
    // of 0 and keep it. Group 70 is 161 = 128 + 32 + 1: user-placed text, a block of its own and
    // the aligned kind. Group 50 holds 99, which must not reach the oblique angle; that is the 45
    // degrees of group 52.
    const std::string groups =
            "8\n0\n2\n*Model_Space\n10\n7\n20\n8\n11\n3\n21\n4\n12\n5\n22\n6\n"
            "13\n1\n23\n2\n33\n0\n14\n4\n24\n5\n34\n0\n38\n2\n50\n99\n52\n45\n70\n161\n";

    // What varies is whether the dimension is in the drawing and whether the record names a style.
    // The other groups are the same, so the point and flag checks hold for all three rows.
    const struct
    {
        const char *name;
        bool resident;
        std::string style;
        KtDbObjectId expected;
    } cases[] = {
            {"named style", true, "3\nNamed\n", named},
            // A file's record without a style takes the drawing's "Standard".
            {"no style", true, "", standard},
            // A dimension in no database cannot look the name up; it keeps what it has.
            {"no database", false, "3\nNamed\n", standard},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbAlignedDimension *dimension = new KtDbAlignedDimension;
        KtDbObjectId id;
        if (c.resident) {
            id = appendToModelSpace(dimension);
            // After it is appended, the dimension has to be opened again for writing before it can
            // be changed.
            ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForWrite), Tavo::eOk);
            // Takes away any style the dimension already has, so that the style found after the
            // read must come from the read.
            ASSERT_EQ(alignedTestImp(dimension)->setDimensionStyle(KtDbObjectId(), false),
                      Tavo::eOk);
        }
        // The style group is added at the end, behind group 70: the reader has to accept it
        // wherever it stands in the record.
        ASSERT_EQ(readDxf(dimension, groups + c.style, true), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(dimension->xLine1Point(), KtGePoint3d(1, 2, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension->xLine2Point(), KtGePoint3d(4, 5, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension->dimLinePoint(), KtGePoint3d(7, 8, 2)));
        EXPECT_TRUE(pvLinearDimSame(dimension->textPosition(), KtGePoint3d(3, 4, 2)));
        EXPECT_TRUE(pvLinearDimSame(dimension->dimBlockPosition(), KtGePoint3d(5, 6, 2)));
        EXPECT_NEAR(dimension->oblique(), kAlignedTestPi / 4, 1e-12);
        EXPECT_FALSE(dimension->isUsingDefaultTextPosition());
        EXPECT_TRUE(alignedTestImp(dimension)->singleReferencedBlock());
        EXPECT_EQ(dimension->dimBlockId(), modelSpaceId());
        if (c.resident) {
            EXPECT_EQ(dimension->dimensionStyle(), c.expected);
            (void)dimension->close();
        } else {
            // Built without a style, the dimension gets the drawing's when read from a file.
            EXPECT_EQ(dimension->dimensionStyle(), c.expected);
            // This dimension was not handed to a database, so the test still owns it. The others
            // are closed and left to the drawing.
            delete dimension;
        }
    }
}

// ---- Grips ----------------------------------------------------------------------------------

TEST_F(KtDbAlignedDimensionTest, GripsAreTheOriginsTheDimensionLineEndsAndTheText)
{
    // Grip 2 is where the dimension line meets the extension line of origin 1. With the dimension
    // line at y = 5 and square extension lines that is (0,5,0); at 45 degrees the extension line
    // is y = x, giving (5,5,0). At pi the two lines are parallel and do not meet, so the grip
    // falls back to origin 1.
    const struct
    {
        const char *name;
        KtGePoint3d dimLine;
        double oblique;
        KtGePoint3d grip2;
    } cases[] = {
            {"square", {10, 5, 0}, 0.0, {0, 5, 0}},
            {"tiny oblique is square", {10, 5, 0}, 1e-11, {0, 5, 0}},
            // The dimension line point on the second extension line at 45 degrees.
            {"oblique", {15, 5, 0}, kAlignedTestPi / 4, {5, 5, 0}},
            {"dimension line on origin 2", {10, 0, 0}, 0.0, {0, 0, 0}},
            {"dimension line along the extension lines", {15, 5, 0}, kAlignedTestPi, {0, 0, 0}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake(c.dimLine));
        ASSERT_EQ(dimension->setOblique(c.oblique), Tavo::eOk);
        ASSERT_EQ(dimension->setTextPosition(KtGePoint3d(5, 6, 0)), Tavo::eOk);
        const std::vector<KtGePoint3d> points = grips(*dimension);
        // The order is fixed, because grip editing names the grips by index: 0 and 1 the origins,
        // 2 and 3 the ends of the dimension line, 4 the text and, with a jog, 5 the jog.
        ASSERT_EQ(points.size(), 5u);
        EXPECT_TRUE(pvLinearDimSame(points[0], KtGePoint3d(0, 0, 0)));
        EXPECT_TRUE(pvLinearDimSame(points[1], KtGePoint3d(10, 0, 0)));
        EXPECT_TRUE(pvLinearDimSame(points[2], c.grip2));
        EXPECT_TRUE(pvLinearDimSame(points[3], c.dimLine));
        EXPECT_TRUE(pvLinearDimSame(points[4], KtGePoint3d(5, 6, 0)));
    }

    // The jog grip is added at the end, so the indices of the other five do not change when a jog
    // is switched on.
    std::unique_ptr<KtDbAlignedDimension> jogged(alignedTestMake());
    ASSERT_EQ(jogged->setJogSymbolOn(true), Tavo::eOk);
    const std::vector<KtGePoint3d> points = grips(*jogged);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_TRUE(pvLinearDimSame(points[5], KtGePoint3d(2.5, 0, 0)));

    // The form that returns grip data objects declines, which leaves the plain points above as the
    // source of the grips.
    KtDbGripDataPtrArray data;
    EXPECT_EQ(jogged->getGripPoints(data, 1.0, 1, KtGeVector3d::kZAxis, 0),
              Tavo::eNotImplementedYet);
}

TEST_F(KtDbAlignedDimensionTest, GripEditingWithTheTextAtItsDefaultPlace)
{
    // The start is a dimension line at y = 5 and a text at (5,6,0). Grips 2 and 3 are two ends of
    // one line, so either takes it to 5 + 2 = 7. Moving the text by 3 puts it at y = 9, and the
    // line follows: its point stays on the second extension line, x = 10, and becomes (10,9,0).
    const struct
    {
        const char *name;
        std::vector<int> indices;
        KtGeVector3d offset;
        KtGePoint3d x2;
        KtGePoint3d dimLine;
        bool userText;
    } cases[] = {
            // The recomputor takes the dimension line to the moved origin.
            {"origin 2", {1}, {2, 3, 0}, {12, 3, 0}, {10, 5, 0}, false},
            {"dimension line", {3}, {0, 2, 0}, {10, 0, 0}, {10, 7, 0}, false},
            {"first dimension line end", {2}, {0, 2, 0}, {10, 0, 0}, {10, 7, 0}, false},
            // The text alone becomes a user-placed text with the dimension line through it.
            {"text", {4}, {0, 3, 0}, {10, 0, 0}, {10, 9, 0}, true},
            {"unknown grip", {7}, {0, 3, 0}, {10, 0, 0}, {10, 5, 0}, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake());
        KtDbAlignedDimensionImp *imp = alignedTestImp(dimension.get());
        ASSERT_EQ(dimension->setTextPosition(KtGePoint3d(5, 6, 0)), Tavo::eOk);
        // The order matters: setting a position makes the text user-placed, and this call turns it
        // back to the default place afterwards.
        dimension->useDefaultTextPosition();
        imp->setRecomputeFlag(false);
        KtArray<int> indices;
        for (int index : c.indices)
            indices.append(index);
        ASSERT_EQ(dimension->moveGripPointsAt(indices, c.offset), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(dimension->xLine1Point(), KtGePoint3d(0, 0, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension->xLine2Point(), c.x2));
        EXPECT_TRUE(pvLinearDimSame(dimension->dimLinePoint(), c.dimLine));
        EXPECT_EQ(dimension->isUsingDefaultTextPosition(), !c.userText);
        // Holds for the unknown grip as well: an index the dimension does not have is no error,
        // moves nothing and still marks the block.
        EXPECT_TRUE(imp->recomputeFlag());
    }
}

TEST_F(KtDbAlignedDimensionTest, GripEditingFollowsAUserPlacedText)
{
    // The text starts at y = 6 and the line at y = 5. Dragging the line by 2 takes the text to 8
    // in both modes. With DIMTMOVE 0 the line is then laid through the text, at 8; with DIMTMOVE 1
    // it keeps its distance and ends at 5 + 2 = 7.
    const struct
    {
        const char *name;
        int dimtmove;
        std::vector<int> indices;
        KtGeVector3d offset;
        KtGePoint3d text;
        KtGePoint3d dimLine;
    } cases[] = {
            // DIMTMOVE 0: the dimension line goes through the text.
            {"text", 0, {4}, {0, 3, 0}, {5, 9, 0}, {10, 9, 0}},
            {"dimension line drags the text", 0, {3}, {0, 2, 0}, {5, 8, 0}, {10, 8, 0}},
            // Moving origin 1 along the dimension line keeps the line through the text.
            {"origin 1", 0, {0}, {-2, 0, 0}, {5, 6, 0}, {10, 6, 0}},
            // DIMTMOVE 2: the text moves alone.
            {"text moves alone", 2, {4}, {0, 3, 0}, {5, 9, 0}, {10, 5, 0}},
            {"dimension line with DIMTMOVE 1", 1, {3}, {0, 2, 0}, {5, 8, 0}, {10, 7, 0}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake());
        // DIMTMOVE is overridden on the dimension itself under code 279. It is an integer
        // variable, so the value travels as a 1070.
        resbuf *value = ktutNewRb(1070);
        value->resval.rint = static_cast<short>(c.dimtmove);
        ASSERT_TRUE(setDimVar(dimension.get(), 279, value));
        // Unlike in the test before, the default place is not restored, so the text counts as
        // user-placed.
        ASSERT_EQ(dimension->setTextPosition(KtGePoint3d(5, 6, 0)), Tavo::eOk);
        KtArray<int> indices;
        for (int index : c.indices)
            indices.append(index);
        ASSERT_EQ(dimension->moveGripPointsAt(indices, c.offset), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(dimension->textPosition(), c.text));
        EXPECT_TRUE(pvLinearDimSame(dimension->dimLinePoint(), c.dimLine));
        EXPECT_FALSE(dimension->isUsingDefaultTextPosition());
    }
}

TEST_F(KtDbAlignedDimensionTest, ATextBeyondTheExtensionLinesKeepsTheArrowsRoomAway)
{
    // A dimension from (0,0,0) to (10,10,0) with its dimension line on y = x + 10; DIMGAP 0.5
    // and DIMASZ 1 give a room of (0.5 + 1) * 2 + 1 = 4 along the plane's X axis.
    const struct
    {
        const char *name;
        KtGePoint3d text;
        KtGePoint3d dimLine;
    } cases[] = {
            {"beyond the second extension line", {25, 35, 0}, {3, 17, 0}},
            {"beyond the first extension line", {-20, -10, 0}, {7, 13, 0}},
            {"between the extension lines", {0, 10, 0}, {5, 15, 0}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtDbAlignedDimension> dimension(new KtDbAlignedDimension(
                KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0), KtGePoint3d(5, 15, 0)));
        // Both variables are reals and go in as 1040. Overriding them on the dimension makes the
        // room independent of the style.
        for (const auto &[code, value] : {std::pair<int, double>{147, 0.5}, {41, 1.0}}) {
            resbuf *real = ktutNewRb(1040);
            real->resval.rreal = value;
            ASSERT_TRUE(setDimVar(dimension.get(), code, real));
        }
        ASSERT_EQ(dimension->setTextPosition(c.text), Tavo::eOk);
        KtArray<int> indices;
        indices.append(0);
        // Origin 1 moves along the measured direction, so the edit does not turn the dimension.
        // What the dimension line does then comes from the text's place alone.
        ASSERT_EQ(dimension->moveGripPointsAt(indices, KtGeVector3d(-1, -1, 0)), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(dimension->dimLinePoint(), c.dimLine));
        EXPECT_TRUE(pvLinearDimSame(dimension->xLine1Point(), KtGePoint3d(-1, -1, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension->textPosition(), c.text));
    }
}

TEST_F(KtDbAlignedDimensionTest, MovingEveryGripMovesTheWholeDimension)
{
    // The whole dimension moves when the list covers all of its grips, and how many there are
    // depends on the jog. Indices 0 to 4 are complete for a plain dimension but leave out grip 5
    // of a jogged one, whose jog then does not go along.
    const struct
    {
        const char *name;
        bool jog;
        std::vector<int> indices;
        bool whole;
    } cases[] = {
            {"five grips", false, {0, 1, 2, 3, 4}, true},
            {"six grips of a jogged one", true, {0, 1, 2, 3, 4, 5}, true},
            {"five grips of a jogged one", true, {0, 1, 2, 3, 4}, false},
    };

    const KtGeVector3d offset(1, 2, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake());
        ASSERT_EQ(dimension->setTextPosition(KtGePoint3d(5, 6, 0)), Tavo::eOk);
        if (c.jog) {
            // Giving a position is enough here; setJogSymbolOn is not called first.
            ASSERT_EQ(dimension->setJogSymbolPosition(KtGePoint3d(3, 5, 0)), Tavo::eOk);
        }
        KtArray<int> indices;
        for (int index : c.indices)
            indices.append(index);
        ASSERT_EQ(dimension->moveGripPointsAt(indices, offset), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(dimension->xLine1Point(), KtGePoint3d(1, 2, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension->xLine2Point(), KtGePoint3d(11, 2, 0)));
        // In the incomplete row the grips are edited one by one, with the dimension line fitted to
        // the text, so a plain shift by the offset is not expected of these two points.
        if (c.whole) {
            EXPECT_TRUE(pvLinearDimSame(dimension->dimLinePoint(), KtGePoint3d(11, 7, 0)));
            EXPECT_TRUE(pvLinearDimSame(dimension->textPosition(), KtGePoint3d(6, 8, 0)));
        }
        if (c.jog) {
            // The jog goes from (3,5,0) to (4,7,0) just when the whole dimension moves. The result
            // is made a bool so that it can be compared with the flag, which also checks that the
            // jog is somewhere else in the incomplete row.
            EXPECT_EQ(static_cast<bool>(pvLinearDimSame(dimension->jogSymbolPosition(),
                                                        KtGePoint3d(4, 7, 0))),
                      c.whole);
        }
    }
}

TEST_F(KtDbAlignedDimensionTest, GripEditingRefusesNoGripsAndNoOffset)
{
    std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake());
    KtDbAlignedDimensionImp *imp = alignedTestImp(dimension.get());
    imp->setRecomputeFlag(false);
    KtArray<int> none;
    KtArray<int> one;
    one.append(3);
    // An empty list and a zero offset are errors, unlike an unknown index. The dimension must be
    // left as it was, with the recompute flag still clear, so that a refused edit does not cause
    // the block to be rebuilt.
    EXPECT_EQ(dimension->moveGripPointsAt(none, KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(dimension->moveGripPointsAt(one, KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);
    EXPECT_TRUE(pvLinearDimSame(dimension->dimLinePoint(), KtGePoint3d(10, 5, 0)));
    EXPECT_FALSE(imp->recomputeFlag());
}

TEST_F(KtDbAlignedDimensionTest, MovingTheJogMarksItPlacedByTheUser)
{
    std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake());
    ASSERT_EQ(dimension->setJogSymbolOn(true), Tavo::eOk);
    KtArray<int> indices;
    indices.append(5);
    // The jog starts at its computed place (2.5,0,0), and the offset takes its x to 3.5.
    ASSERT_EQ(dimension->moveGripPointsAt(indices, KtGeVector3d(1, 5, 0)), Tavo::eOk);
    // The jog is taken to the height of the dimension line's plane.
    EXPECT_TRUE(pvLinearDimSame(dimension->jogSymbolPosition(), KtGePoint3d(3.5, 5, 0)));
    // A computed place would follow the origins again, so dragging has to set this mark for the
    // new place to last.
    EXPECT_TRUE(dimension->jogSymbolIsUserDefPos());
    // Dragging the jog carries the dimension line along by the full offset: (10,5,0) + (1,5,0) =
    // (11,10,0).
    EXPECT_TRUE(pvLinearDimSame(dimension->dimLinePoint(), KtGePoint3d(11, 10, 0)));
}

// ---- Snaps, transform and LIST ---------------------------------------------------------------

TEST_F(KtDbAlignedDimensionTest, NodeSnapsAreTheDefiningPointsAndTheText)
{
    std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake());
    ASSERT_EQ(dimension->setTextPosition(KtGePoint3d(5, 6, 0)), Tavo::eOk);
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(dimension->getOsnapPoints(KtDb::kOsModeNode, 0, KtGePoint3d(), KtGePoint3d(),
                                        KtGeMatrix3d::kIdentity, points),
              Tavo::eOk);
    // These come from the dimension's own fields, so they are available before any block has been
    // built.
    ASSERT_EQ(points.length(), 4);
    EXPECT_TRUE(pvLinearDimSame(points[0], KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(points[1], KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(points[2], KtGePoint3d(10, 5, 0)));
    EXPECT_TRUE(pvLinearDimSame(points[3], KtGePoint3d(5, 6, 0)));
    // Any other mode asks the block, which a dimension in memory does not have.
    KtArray<KtGePoint3d> ends;
    EXPECT_NE(dimension->getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                        KtGeMatrix3d::kIdentity, ends),
              Tavo::eOk);
    // The failed call must not leave points behind in the caller's array.
    EXPECT_EQ(ends.length(), 0);
}

TEST_F(KtDbAlignedDimensionTest, TransformMovesThePointsAndKeepsTheObliqueAngleRelative)
{
    // The angle is measured from the direction origin 1 to origin 2. After the mirror that
    // direction points to 180 degrees and the extension lines to 135, so the angle is 135 - 180 =
    // -45, kept as 315 degrees or 7 pi / 4. A move or turn changes both directions alike and
    // leaves 45 degrees. A right angle is stored as 0, the value for no obliquing.
    const struct
    {
        const char *name;
        KtGeMatrix3d xform;
        KtGePoint3d start;
        double oblique;
        KtGePoint3d x2;
        KtGePoint3d dimLine;
        double obliqueAfter;
    } cases[] = {
            {"move",
             KtGeMatrix3d::translation({1, 2, 0}),
             {15, 5, 0},
             kAlignedTestPi / 4,
             {11, 2, 0},
             {16, 7, 0},
             kAlignedTestPi / 4},
            {"quarter turn",
             KtGeMatrix3d::rotation(kAlignedTestPi / 2, KtGeVector3d::kZAxis),
             {15, 5, 0},
             kAlignedTestPi / 4,
             {0, 10, 0},
             {-5, 15, 0},
             kAlignedTestPi / 4},
            {"mirror",
             KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis)),
             {15, 5, 0},
             kAlignedTestPi / 4,
             {-10, 0, 0},
             {-15, 5, 0},
             7 * kAlignedTestPi / 4},
            // Extension lines square to the dimension line are no obliquing.
            {"square",
             KtGeMatrix3d::rotation(kAlignedTestPi / 2, KtGeVector3d::kZAxis),
             {10, 5, 0},
             kAlignedTestPi / 2,
             {0, 10, 0},
             {-5, 10, 0},
             0.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake(c.start));
        ASSERT_EQ(dimension->setOblique(c.oblique), Tavo::eOk);
        alignedTestImp(dimension.get())->setRecomputeFlag(false);
        ASSERT_EQ(dimension->transformBy(c.xform), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(dimension->xLine2Point(), c.x2));
        EXPECT_TRUE(pvLinearDimSame(dimension->dimLinePoint(), c.dimLine));
        // The angle is worked out again from transformed directions, so it is compared with a
        // tolerance.
        EXPECT_NEAR(dimension->oblique(), c.obliqueAfter, 1e-9);
        EXPECT_TRUE(alignedTestImp(dimension.get())->recomputeFlag());
    }
}

TEST_F(KtDbAlignedDimensionTest, NonUniformScaleChangesNothing)
{
    std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake());
    ASSERT_EQ(dimension->setOblique(0.5), Tavo::eOk);
    // The text position is set so that the check covers a field of the parent class too.
    ASSERT_EQ(dimension->setTextPosition(KtGePoint3d(5, 6, 0)), Tavo::eOk);
    alignedTestImp(dimension.get())->setRecomputeFlag(false);
    KtGeMatrix3d stretch;
    // X is scaled by 2 while Y and Z are not.
    stretch(0, 0) = 2.0;
    // The refusal has to come before the first field is changed, in the parent class as well;
    // otherwise the dimension would be left half transformed.
    EXPECT_EQ(dimension->transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_TRUE(pvLinearDimSame(dimension->xLine2Point(), KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension->dimLinePoint(), KtGePoint3d(10, 5, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension->textPosition(), KtGePoint3d(5, 6, 0)));
    EXPECT_DOUBLE_EQ(dimension->oblique(), 0.5);
    EXPECT_FALSE(alignedTestImp(dimension.get())->recomputeFlag());
}

TEST_F(KtDbAlignedDimensionTest, ListShowsThePointsAndTheText)
{
    // LIST prints through the application's services, so a host that collects the output is put in
    // their place for the length of the test.
    PvLinearDimListHost host;
    host.setWorkingDatabase(db.get());
    KtDbHostApplicationServices *former = s_pServices;
    s_pServices = &host;

    // An empty text means the measured value is shown, and LIST says so in words. Any other text
    // is printed as entered, with its <> left unexpanded.
    const struct
    {
        const wchar_t *text;
        std::wstring last;
    } cases[] = {
            {L"", L"\n" + std::wstring(14, L' ') + L"Text:  As measured"},
            {L"<> mm", L"\n" + std::wstring(16, L' ') + L"User input text:  <> mm"},
    };

    for (const auto &c : cases) {
        std::unique_ptr<KtDbAlignedDimension> dimension(alignedTestMake());
        ASSERT_EQ(dimension->setDimensionText(c.text), Tavo::eOk);
        ASSERT_EQ(dimension->setTextPosition(KtGePoint3d(5, 6, 0)), Tavo::eOk);
        // Drops the output of the row before, in which the labels would otherwise be found again.
        host.shown.clear();
        dimension->list();
        const std::wstring &shown = host.shown;
        SCOPED_TRACE(std::string(shown.begin(), shown.end()));
        const std::wstring labels[] = {L"Dimension style:", L"Dim definition point:",
                                       L"Dim Text point:", L"1st Dim definition point:",
                                       L"2nd Dim definition point:"};
        // Searching on from the end of the last match makes the order of the labels part of the
        // check. It also matters because "Dim definition point:" is contained in the "1st" and
        // "2nd" labels as well.
        size_t at = 0;
        for (const std::wstring &label : labels) {
            const size_t found = shown.find(label, at);
            ASSERT_NE(found, std::wstring::npos) << std::string(label.begin(), label.end());
            at = found + label.size();
        }
        // If the output were shorter than the expected ending, this unsigned difference would wrap
        // around. The size is therefore tested first below, and compare() is not reached with such
        // an offset.
        const size_t tail = shown.size() - c.last.size();
        EXPECT_TRUE(shown.size() >= c.last.size()
                    && shown.compare(tail, c.last.size(), c.last) == 0);
        // The dimension line point (10,5,0), printed with six decimals.
        EXPECT_NE(shown.find(L"X=   10.000000  Y=   5.000000"), std::wstring::npos);
    }
    // The database is taken from the host and the former services are put back before the host
    // goes out of scope, so that later code does not reach a destroyed object.
    host.setWorkingDatabase(nullptr);
    s_pServices = former;
}
