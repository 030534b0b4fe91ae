// The three-point and two-line angular dimensions: their data, DWG, DXF and R12 filing (the
// two-line arc point in plane coordinates), grips and grip editing, snaps, transforms and LIST.

#include "Kt2LineAngularDimRecomputor.h"
#include "Kt3PointAngularDimRecomputor.h"
#include "KtDb2LineAngularDimension.h"
#include "KtDb2LineAngularDimensionImp.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDb3PointAngularDimensionImp.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtGeMatrix3d.h"
#include "PvDimensionTestSupport.h"
#include "PvLinearDimTestSupport.h"
#include "PvTestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Used both ways: angPolar turns degrees into radians with it, and the grip tests turn atan2
// results back into degrees, which they then compare to within 1e-7.
constexpr double kAngPi = 3.141592653589793;

// Gives the implementation object behind a public dimension, through which the tests reach what
// the public class is not asked for here: the defining point, the type flag, the recompute flag
// and R12 filing. Callers don't delete the pointer and use it only while the dimension lives.
KtDb3PointAngularDimensionImp *threePointImp(KtDb3PointAngularDimension *dimension)
{
    return KtDb3PointAngularDimensionImp::of(dimension);
}

KtDb2LineAngularDimensionImp *twoLineImp(KtDb2LineAngularDimension *dimension)
{
    return KtDb2LineAngularDimensionImp::of(dimension);
}

// Keeps the codes in the order they were written, so one comparison against a list checks which
// groups are there, how many there are and their sequence.
std::vector<short> angCodes(const std::vector<PvDbDxfGroup> &groups)
{
    std::vector<short> codes;
    for (const PvDbDxfGroup &group : groups)
        codes.push_back(group.code);
    return codes;
}

// Adds one sample of each kind to the shared dimension fixture. Many expected values below are
// worked out from these exact points, so a change to a sample has to be carried through the tests
// that use it.
class KtDbAngularDimensionTest : public PvDimensionTest
{
protected:
    /// Vertex (1,1,0), rays through (5,1,0) and (1,5,0), the arc at (4,4,0).
    std::unique_ptr<KtDb3PointAngularDimension> makeThreePoint(const KtDbObjectId &style)
    {
        // The constructor takes the vertex first, then the two rays, then the arc point. The rays
        // mirror each other as (5,1) and (1,5), so a swap of the two shows up. The null text makes
        // LIST report the dimension as measured.
        return std::make_unique<KtDb3PointAngularDimension>(
                KtGePoint3d(1, 1, 0), KtGePoint3d(5, 1, 0), KtGePoint3d(1, 5, 0),
                KtGePoint3d(4, 4, 0), nullptr, style);
    }

    /// The first line from (0,0,0) to (10,0,0), the second from (0,0,0) to (0,10,0), the arc
    /// point at (3,4,0).
    std::unique_ptr<KtDb2LineAngularDimension> makeTwoLine(const KtDbObjectId &style)
    {
        // The lines meet at the origin at a right angle and the arc point (3,4) lies 5 from that
        // vertex. The grip test relies on this: text sent back to its default place lands at
        // radius 5 on the 45 degree bisector.
        return std::make_unique<KtDb2LineAngularDimension>(
                KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(0, 0, 0),
                KtGePoint3d(0, 10, 0), KtGePoint3d(3, 4, 0), nullptr, style);
    }
};

} // namespace

// ---- Data -----------------------------------------------------------------------------------

TEST_F(KtDbAngularDimensionTest, ThreePointKeepsItsPointsAndTheArcPointIsTheDefiningPoint)
{
    const KtDbObjectId style = addStyle(L"Angular");
    std::unique_ptr<KtDb3PointAngularDimension> dimension = makeThreePoint(style);
    KtDb3PointAngularDimensionImp *imp = threePointImp(dimension.get());
    EXPECT_TRUE(pvLinearDimSame(dimension->centerPoint(), KtGePoint3d(1, 1, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension->xLine1Point(), KtGePoint3d(5, 1, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension->xLine2Point(), KtGePoint3d(1, 5, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension->arcPoint(), KtGePoint3d(4, 4, 0)));
    // For this kind the inherited defining point is the arc point itself, while in the two-line
    // kind that field holds the end of the second line. DXF group 10 differs between the kinds in
    // the same way.
    EXPECT_TRUE(pvLinearDimSame(imp->definingPoint(), KtGePoint3d(4, 4, 0)));
    EXPECT_EQ(dimension->dimensionStyle(), style);
    // The same number stands as group 70 in the three-point records the DXF tests read. The
    // two-line kind answers 2.
    EXPECT_EQ(imp->getDimTypeFlag(), 5);
    GUID id{};
    ASSERT_EQ(dimension->getClassID(&id), Tavo::eOk);
    // The first field and the last byte of the class id are compared, not the bytes between.
    EXPECT_EQ(id.Data1, 0x3BC1FB2Eu);
    EXPECT_EQ(id.Data4[7], 0x2B);
    // The recomputor goes back through the implementation object that made it instead of being
    // deleted here, so creation and release stay paired. The cast is checked before the release,
    // while the pointer is still valid.
    KtDimRecomputor *recomputor = imp->createRecomputor();
    EXPECT_NE(dynamic_cast<Kt3PointAngularDimRecomputor *>(recomputor), nullptr);
    imp->releaseRecomputor(recomputor);

    // A dimension built without arguments starts with its arc point at the origin. Its style may
    // be null or the database's current one; both are accepted.
    KtDb3PointAngularDimension empty;
    EXPECT_TRUE(pvLinearDimSame(empty.arcPoint(), KtGePoint3d::kOrigin));
    EXPECT_TRUE(empty.dimensionStyle().isNull() || empty.dimensionStyle() == db->dimstyle());

    // Lowered first, so that the raised flag seen after the call can only come from setArcPoint.
    imp->setRecomputeFlag(false);
    ASSERT_EQ(dimension->setArcPoint(KtGePoint3d(7, 7, 0)), Tavo::eOk);
    EXPECT_TRUE(imp->recomputeFlag());
    EXPECT_TRUE(pvLinearDimSame(imp->definingPoint(), KtGePoint3d(7, 7, 0)));
    EXPECT_FALSE(dimension->extArcOn());
    EXPECT_EQ(dimension->setExtArcOn(true), Tavo::eOk);
    EXPECT_TRUE(dimension->extArcOn());
}

// The two-line kind reuses the fields of its base. The first line's start and end sit in the two
// extension line points, the second line's start in the centre point and its end in the defining
// point. Only the arc point is read through the public class here.
TEST_F(KtDbAngularDimensionTest, TwoLineHoldsItsLinePointsInTheInheritedFields)
{
    const KtDbObjectId style = addStyle(L"Angular");
    // The x values 1 to 5 follow the constructor's argument order, so a point stored in the wrong
    // field is recognised by its number: x = 3 must come back from centerPoint, which holds the
    // start of the second line.
    KtDb2LineAngularDimension dimension(KtGePoint3d(1, 0, 0), KtGePoint3d(2, 0, 0),
                                        KtGePoint3d(3, 0, 0), KtGePoint3d(4, 0, 0),
                                        KtGePoint3d(5, 0, 0), L"<>", style);
    KtDb2LineAngularDimensionImp *imp = twoLineImp(&dimension);
    EXPECT_TRUE(pvLinearDimSame(imp->xLine1Point(), KtGePoint3d(1, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(imp->xLine2Point(), KtGePoint3d(2, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(imp->centerPoint(), KtGePoint3d(3, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(imp->definingPoint(), KtGePoint3d(4, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension.arcPoint(), KtGePoint3d(5, 0, 0)));
    EXPECT_EQ(imp->getDimTypeFlag(), 2);
    GUID id{};
    ASSERT_EQ(dimension.getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0xEE97C59Bu);
    KtDimRecomputor *recomputor = imp->createRecomputor();
    EXPECT_NE(dynamic_cast<Kt2LineAngularDimRecomputor *>(recomputor), nullptr);
    imp->releaseRecomputor(recomputor);

    // Setter and getter pairs as member pointers, so one loop puts all five points through the
    // same checks.
    const struct
    {
        Tavo::ErrorStatus (KtDb2LineAngularDimension::*set)(const KtGePoint3d &);
        KtGePoint3d (KtDb2LineAngularDimension::*get)() const;
    } accessors[] = {
            {&KtDb2LineAngularDimension::setXLine1Start, &KtDb2LineAngularDimension::xLine1Start},
            {&KtDb2LineAngularDimension::setXLine1End, &KtDb2LineAngularDimension::xLine1End},
            {&KtDb2LineAngularDimension::setXLine2Start, &KtDb2LineAngularDimension::xLine2Start},
            {&KtDb2LineAngularDimension::setXLine2End, &KtDb2LineAngularDimension::xLine2End},
            {&KtDb2LineAngularDimension::setArcPoint, &KtDb2LineAngularDimension::arcPoint},
    };

    // Rises by one each round, from 10 for the first line's start to 14 for the arc point. A
    // getter that reads a neighbour's field would return a different x from the one just set.
    double value = 10.0;
    for (const auto &accessor : accessors) {
        // Lowered in each round, because otherwise the flag raised by the first setter would hide
        // a later one that does not raise it.
        imp->setRecomputeFlag(false);
        ASSERT_EQ((dimension.*accessor.set)(KtGePoint3d(value, 1, 2)), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame((dimension.*accessor.get)(), KtGePoint3d(value, 1, 2)));
        EXPECT_TRUE(imp->recomputeFlag());
        value += 1.0;
    }
}

TEST_F(KtDbAngularDimensionTest, AngleDirectionIsCounterClockwiseUpToHalfATurn)
{
    // The answer is true when the counter-clockwise turn from the first vector to the second is at
    // most 180 degrees. From (1,0) to (0,1) is 90, so true; to (0,-1) is 270, so false; to (-1,0)
    // is exactly 180 and still true. The last case runs from 135 to 45 degrees, a turn of 270, so
    // false.
    const struct
    {
        KtGeVector3d first;
        KtGeVector3d second;
        bool between;
    } cases[] = {
            {KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), true},
            {KtGeVector3d(1, 0, 0), KtGeVector3d(0, -1, 0), false},
            {KtGeVector3d(1, 0, 0), KtGeVector3d(-1, 0, 0), true},
            {KtGeVector3d(0, -1, 0), KtGeVector3d(1, 0, 0), true},
            {KtGeVector3d(-1, 1, 0), KtGeVector3d(1, 1, 0), false},
    };

    for (const auto &c : cases)
        EXPECT_EQ(KtDb2LineAngularDimensionImp::isAngleDirectionBetweenVectors(c.first, c.second),
                  c.between)
                << c.second.x << "," << c.second.y;
}

// ---- DWG ------------------------------------------------------------------------------------

TEST_F(KtDbAngularDimensionTest, ThreePointDwgKeepsItsPointsAndStopsAtAFailedRead)
{
    std::unique_ptr<KtDb3PointAngularDimension> source = makeThreePoint(addStyle(L"Angular"));
    {
        // The same filer is written and then rewound, so the reader gets exactly the bytes the
        // writer produced.
        PvLinearDimDwgFiler filer(KtDb::kFileFiler);
        ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDb3PointAngularDimension back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        // The reader must end where the writer ended. A field that is written but not read, or the
        // reverse, would leave the position off the end even if the points happened to match.
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
        EXPECT_TRUE(pvLinearDimSame(back.arcPoint(), KtGePoint3d(4, 4, 0)));
        EXPECT_TRUE(pvLinearDimSame(back.xLine1Point(), KtGePoint3d(5, 1, 0)));
        EXPECT_TRUE(pvLinearDimSame(back.xLine2Point(), KtGePoint3d(1, 5, 0)));
        EXPECT_TRUE(pvLinearDimSame(back.centerPoint(), KtGePoint3d(1, 1, 0)));
    }
    // A record that ends after the first ray point: the read fails there and the points after
    // it keep what they held.
    PvLinearDimDwgFiler filer(KtDb::kFileFiler);
    // The qualified call bypasses the override and files only the part common to all dimensions.
    // The two points written after it then stand where the three-point kind looks for its arc
    // point and its first ray point.
    ASSERT_EQ(threePointImp(source.get())->KtDbDimensionImp::dwgOutFields(&filer), Tavo::eOk);
    (void)filer.writePoint3d(KtGePoint3d(9, 9, 9));
    (void)filer.writePoint3d(KtGePoint3d(8, 8, 8));
    filer.rewindForRead();
    // The second ray point and the vertex start with non-zero values of their own, so a point that
    // was left alone can be told from one that was reset to the origin.
    KtDb3PointAngularDimension back(KtGePoint3d(1, 2, 3), KtGePoint3d(), KtGePoint3d(4, 5, 6),
                                    KtGePoint3d(), nullptr, KtDbObjectId());
    EXPECT_NE(back.dwgInFields(&filer), Tavo::eOk);
    // Each point is stored as it is read and nothing is rolled back on failure. The arc point and
    // the first ray point already hold the new values although the call as a whole returns an
    // error.
    EXPECT_TRUE(pvLinearDimSame(back.arcPoint(), KtGePoint3d(9, 9, 9)));
    EXPECT_TRUE(pvLinearDimSame(back.xLine1Point(), KtGePoint3d(8, 8, 8)));
    EXPECT_TRUE(pvLinearDimSame(back.xLine2Point(), KtGePoint3d(4, 5, 6)));
    EXPECT_TRUE(pvLinearDimSame(back.centerPoint(), KtGePoint3d(1, 2, 3)));
}

TEST_F(KtDbAngularDimensionTest, TwoLineDwgFilesTheArcPointInThePlaneAtTheElevation)
{
    std::unique_ptr<KtDb2LineAngularDimension> source = makeTwoLine(addStyle(L"Angular"));
    const KtGeVector3d down(0, 0, -1);
    // With the normal pointing down, plane and world coordinates differ, which they would not for
    // a normal along +Z. A conversion left out on either side would therefore show.
    ASSERT_EQ(source->setNormal(down), Tavo::eOk);
    ASSERT_EQ(source->setArcPoint(KtGePoint3d(3, 4, -2)), Tavo::eOk);
    KtDb2LineAngularDimensionImp *imp = twoLineImp(source.get());
    // For this normal the plane's x axis is the world's -x, its y axis the world's y and its z
    // axis the world's -z. The world point (3,4,-2) becomes (-3,4,2) in the plane.
    const KtGePoint3d plane = KtGeMatrix3d::worldToPlane(down) * KtGePoint3d(3, 4, -2);
    EXPECT_TRUE(pvLinearDimSame(imp->ocsArcDefPt(), plane));

    PvLinearDimDwgFiler filer(KtDb::kFileFiler);
    ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDb2LineAngularDimension back;
    ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
    EXPECT_TRUE(back.normal().isEqualTo(down));
    // The file holds x and y of the plane point; its z is the dimension's elevation.
    const double elevation = twoLineImp(&back)->elevation();
    const KtGePoint3d expected =
            KtGeMatrix3d::planeToWorld(down) * KtGePoint3d(plane.x, plane.y, elevation);
    EXPECT_TRUE(pvLinearDimSame(back.arcPoint(), expected));
    EXPECT_TRUE(pvLinearDimSame(back.xLine1Start(), KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(back.xLine1End(), KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(back.xLine2Start(), KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(back.xLine2End(), KtGePoint3d(0, 10, 0)));
}

// ---- DXF ------------------------------------------------------------------------------------

TEST_F(KtDbAngularDimensionTest, DxfWritesTheKindGroupsAndAResbufChainTheZeroOnes)
{
    const KtDbObjectId style = addStyle(L"Angular");
    std::unique_ptr<KtDb3PointAngularDimension> threePoint = makeThreePoint(style);
    std::unique_ptr<KtDb2LineAngularDimension> twoLine = makeTwoLine(style);
    const KtGeVector3d down(0, 0, -1);
    ASSERT_EQ(twoLine->setNormal(down), Tavo::eOk);
    // Set after the normal, so the world position of the arc point is known whatever the change of
    // normal did to it.
    ASSERT_EQ(twoLine->setArcPoint(KtGePoint3d(3, 4, 0)), Tavo::eOk);
    // Both filer types go through the same checks. The bag filer, which produces a resbuf chain,
    // gets extra groups that a DXF file does not.
    for (const int type : {static_cast<int>(KtDb::kFileFiler), static_cast<int>(KtDb::kBagFiler)}) {
        SCOPED_TRACE(type);
        const bool bag = type == KtDb::kBagFiler;
        {
            PvLinearDimDxfOut out(type);
            ASSERT_EQ(threePoint->dxfOutFields(&out), Tavo::eOk);
            const std::vector<PvDbDxfGroup> own = out.own(L"AcDb3PointAngularDimension");
            // A file holds the three points this kind owns: first ray, second ray and vertex. The
            // chain adds 16, 40 and 50, which mean nothing to this kind and are written as zeros.
            EXPECT_EQ(angCodes(own), (bag ? std::vector<short>{13, 14, 15, 16, 40, 50}
                                          : std::vector<short>{13, 14, 15}));
            // Stops here if groups are missing, since the next lines index into the vector
            // directly.
            ASSERT_GE(own.size(), 3u);
            EXPECT_EQ(own[0].numbers, (std::vector<double>{5, 1, 0}));
            EXPECT_EQ(own[1].numbers, (std::vector<double>{1, 5, 0}));
            EXPECT_EQ(own[2].numbers, (std::vector<double>{1, 1, 0}));
            // Checks the added groups 16, 40 and 50 of the chain. For a file there are only three
            // groups, so the loop does not run.
            for (std::size_t i = 3; i < own.size(); ++i)
                for (double v : own[i].numbers)
                    EXPECT_EQ(v, 0.0) << own[i].code;
            // The arc point is not among the kind's own groups. It is the defining point, so the
            // common dimension part writes it as group 10.
            const PvDbDxfGroup *arc = out.find(10);
            ASSERT_NE(arc, nullptr);
            EXPECT_EQ(arc->numbers, (std::vector<double>{4, 4, 0}));
        }
        {
            PvLinearDimDxfOut out(type);
            ASSERT_EQ(twoLine->dxfOutFields(&out), Tavo::eOk);
            const std::vector<PvDbDxfGroup> own = out.own(L"AcDb2LineAngularDimension");
            // Here 16 carries real data, the arc point, and appears in both outputs. Only 40 and
            // 50 are additions for the chain.
            EXPECT_EQ(angCodes(own), (bag ? std::vector<short>{13, 14, 15, 16, 40, 50}
                                          : std::vector<short>{13, 14, 15, 16}));
            ASSERT_GE(own.size(), 4u);
            EXPECT_EQ(own[1].numbers, (std::vector<double>{10, 0, 0}));
            // The arc point in the plane of the normal (0,0,-1): x turns over.
            EXPECT_EQ(own[3].numbers, (std::vector<double>{-3, 4, 0}));
            // In this kind group 10 carries the end of the second line, because that point lives
            // in the inherited defining point.
            const PvDbDxfGroup *secondEnd = out.find(10);
            ASSERT_NE(secondEnd, nullptr);
            EXPECT_EQ(secondEnd->numbers, (std::vector<double>{0, 10, 0}));
        }
    }
}

TEST_F(KtDbAngularDimensionTest, DxfReadsTheKindGroupsAndTakesThePlaneArcPointToTheWorld)
{
    addStyle(L"Angular");
    // This text stops right after group code 70. Whatever is appended must begin with that group's
    // value, 5 for the three-point kind or 2 for the two-line kind; otherwise all codes and values
    // after it fall out of step.
    const std::string common = "100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n10\n0\n20\n10\n30\n0\n"
                               "11\n4\n21\n9\n31\n0\n70\n";
    {
        // The record also holds 16, 40 and 50 with values other than zero. Reading has to pass
        // over them: the arc point must come from group 10 as (0,10,0), not from group 16 as
        // (9,9,9).
        PvEntityDxfGroups dxf(db.get(),
                              common
                                      + "5\n3\nAngular\n100\nAcDb3PointAngularDimension\n"
                                        "13\n5\n23\n1\n33\n0\n14\n1\n24\n5\n34\n0\n"
                                        "15\n1\n25\n1\n35\n0\n16\n9\n26\n9\n36\n9\n40\n1\n50\n1\n",
                              false, "DIMENSION");
        // Makes the filer stop at each subclass marker, so every class in the chain reads the
        // groups of its own section. Codes can then be interpreted by the class whose section they
        // are in.
        dxf.filer->haltAtClassBoundries(true);
        KtDb3PointAngularDimension dimension;
        ASSERT_EQ(dimension.dxfInFields(dxf.filer.get()), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(dimension.arcPoint(), KtGePoint3d(0, 10, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension.xLine1Point(), KtGePoint3d(5, 1, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension.xLine2Point(), KtGePoint3d(1, 5, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension.centerPoint(), KtGePoint3d(1, 1, 0)));
        EXPECT_FALSE(dimension.dimensionStyle().isNull());
    }
    {
        // The normal stands in the common section, ahead of the subclass marker, so it is known by
        // the time the arc point is converted. Group 16 holds (-3,4,0) in the plane of (0,0,-1),
        // which is (3,4,0) in the world.
        PvEntityDxfGroups dxf(
                db.get(),
                common
                        + "2\n210\n0\n220\n0\n230\n-1\n100\nAcDb2LineAngularDimension\n"
                          "13\n1\n23\n0\n33\n0\n14\n8\n24\n0\n34\n0\n"
                          "15\n0\n25\n1\n35\n0\n16\n-3\n26\n4\n36\n0\n40\n1\n50\n1\n",
                false, "DIMENSION");
        dxf.filer->haltAtClassBoundries(true);
        KtDb2LineAngularDimension dimension;
        ASSERT_EQ(dimension.dxfInFields(dxf.filer.get()), Tavo::eOk);
        EXPECT_TRUE(dimension.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
        EXPECT_TRUE(pvLinearDimSame(dimension.arcPoint(), KtGePoint3d(3, 4, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension.xLine1Start(), KtGePoint3d(1, 0, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension.xLine1End(), KtGePoint3d(8, 0, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension.xLine2Start(), KtGePoint3d(0, 1, 0)));
        // This point has no group in the subclass section. It comes from group 10 of the common
        // text.
        EXPECT_TRUE(pvLinearDimSame(dimension.xLine2End(), KtGePoint3d(0, 10, 0)));
    }
    // Without its subclass marker the record leaves the kind's points as they were.
    PvEntityDxfGroups dxf(db.get(), common + "2\n", false, "DIMENSION");
    dxf.filer->haltAtClassBoundries(true);
    std::unique_ptr<KtDb2LineAngularDimension> kept = makeTwoLine(KtDbObjectId());
    // A missing subclass section is not an error: the read still returns eOk.
    ASSERT_EQ(kept->dxfInFields(dxf.filer.get()), Tavo::eOk);
    // The points compared here are ones the kind's own section would have supplied. The second
    // line's end is left out because group 10 of the common part does set it.
    EXPECT_TRUE(pvLinearDimSame(kept->arcPoint(), KtGePoint3d(3, 4, 0)));
    EXPECT_TRUE(pvLinearDimSame(kept->xLine1End(), KtGePoint3d(10, 0, 0)));
}

// A drawing saved with a two-line dimension whose normal is (0,0,-1) and read again keeps the
// arc point where it was in the world, as DWG and as DXF.
TEST_F(KtDbAngularDimensionTest, TwoLineKeepsTheArcPointsWorldPositionThroughSavedFiles)
{
    const KtDbObjectId style = addStandard();
    // Handed to appendToModelSpace below and not deleted here; from then on the object belongs to
    // the drawing.
    auto *dimension = new KtDb2LineAngularDimension(KtGePoint3d(0, 0, 2), KtGePoint3d(10, 0, 2),
                                                    KtGePoint3d(0, 0, 2), KtGePoint3d(0, 10, 2),
                                                    KtGePoint3d(3, 4, 2), nullptr, style);
    ASSERT_EQ(dimension->setNormal(KtGeVector3d(0, 0, -1)), Tavo::eOk);
    // The file stores x and y of the plane arc point and takes z from the elevation. For a
    // downward normal the world height 2 is -2 in the plane, so this value is what brings the arc
    // point back to z = 2; with an elevation of 0 it would return at z = 0.
    ASSERT_EQ(dimension->setElevation(-2.0), Tavo::eOk);
    ASSERT_EQ(dimension->setArcPoint(KtGePoint3d(3, 4, 2)), Tavo::eOk);
    const KtDbObjectId id = appendToModelSpace(dimension);
    // An object id is good only within its own database, while the handle is saved in the file. It
    // is the key for finding the same dimension in the database that is read back.
    const KtDbHandle handle = id.handle();

    PvTempDir temp("pvangdim");
    ASSERT_TRUE(temp.isValid());

    // One table drives both formats; the flag picks the matching pair of save and read calls. DWG
    // is saved in two versions.
    const struct
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    } saves[] = {{"two-line.dwg", true, KtDb::kDwgAC1027},
                 {"two-line-2000.dwg", true, KtDb::kDwgAC1015},
                 {"two-line.dxf", false, KtDb::kDwgAC1027}};

    for (const auto &save : saves) {
        SCOPED_TRACE(save.name);
        const bool dwg = save.dwg;
        const std::wstring path = temp.wpath(save.name);
        ASSERT_EQ(dwg ? db->saveAs(path.c_str(), false, save.version)
                      : db->dxfOut(path.c_str(), 16, save.version),
                  Tavo::eOk);
        // A new database in every round, built without default contents, so an object from an
        // earlier file cannot answer the lookup by handle.
        KtDbDatabase read(false, true);
        ASSERT_EQ(dwg ? read.readDwgFile(path.c_str(), 32, false, nullptr)
                      : read.dxfIn(path.c_str()),
                  Tavo::eOk);
        KtDbObjectId readId;
        ASSERT_EQ(read.getKtDbObjectId(readId, false, handle), Tavo::eOk);
        KtDb2LineAngularDimension *back = nullptr;
        // A failed open must end the test here, because the pointer would still be null in the
        // lines below.
        ASSERT_EQ(ktdbOpenObjectAs(readId, back, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(back->normal().isEqualTo(KtGeVector3d(0, 0, -1)));
        EXPECT_TRUE(pvLinearDimSame(back->arcPoint(), KtGePoint3d(3, 4, 2)));
        EXPECT_TRUE(pvLinearDimSame(back->xLine1End(), KtGePoint3d(10, 0, 2)));
        EXPECT_TRUE(pvLinearDimSame(back->xLine2End(), KtGePoint3d(0, 10, 2)));
        // Closed before the round ends, because the database that owns the object is destroyed on
        // leaving the loop body.
        EXPECT_EQ(back->close(), Tavo::eOk);
    }
}

// ---- R12 DXF --------------------------------------------------------------------------------

TEST_F(KtDbAngularDimensionTest, R12WritesTheKindPointsIn3dFromRelease12And2dBefore)
{
    const KtDbObjectId style = addStyle(L"Angular");
    std::unique_ptr<KtDb3PointAngularDimension> threePoint = makeThreePoint(style);
    // Lifts the vertex to z = 3, so that the 3d and 2d forms differ by more than a trailing zero:
    // group 15 is (1,1,3) in one and (1,1) in the other.
    ASSERT_EQ(threePoint->setCenterPoint(KtGePoint3d(1, 1, 3)), Tavo::eOk);
    std::unique_ptr<KtDb2LineAngularDimension> twoLine = makeTwoLine(style);
    ASSERT_EQ(twoLine->setNormal(KtGeVector3d(0, 0, -1)), Tavo::eOk);
    ASSERT_EQ(twoLine->setArcPoint(KtGePoint3d(3, 4, 0)), Tavo::eOk);
    for (const auto version : {KtDb::kDwgAC1009, static_cast<KtDb::KtDbDwgVersion>(11)}) {
        SCOPED_TRACE(static_cast<int>(version));
        // True for the version that is not AC1009. There a point is expected as two numbers,
        // without a z.
        const bool flat = version != KtDb::kDwgAC1009;
        PvLinearDimDxfOut three(KtDb::kFileFiler, version);
        ASSERT_EQ(threePointImp(threePoint.get())->dxfOutFields_R12(&three), Tavo::eOk);
        // The codes are paired with the first ray, the second ray and the vertex, the same
        // assignment that the newer DXF form uses.
        for (const auto &[code, point] : {std::pair<short, KtGePoint3d>{13, KtGePoint3d(5, 1, 0)},
                                          {14, KtGePoint3d(1, 5, 0)},
                                          {15, KtGePoint3d(1, 1, 3)}}) {
            const PvDbDxfGroup *group = three.find(code);
            ASSERT_NE(group, nullptr) << code;
            EXPECT_EQ(group->numbers, (flat ? std::vector<double>{point.x, point.y}
                                            : std::vector<double>{point.x, point.y, point.z}))
                    << code;
        }
        PvLinearDimDxfOut two(KtDb::kFileFiler, version);
        ASSERT_EQ(twoLineImp(twoLine.get())->dxfOutFields_R12(&two), Tavo::eOk);
        const PvDbDxfGroup *arc = two.find(16);
        ASSERT_NE(arc, nullptr);
        // The arc point is turned into plane coordinates in both versions, so x is -3 in the flat
        // form too; only the z is dropped.
        EXPECT_EQ(arc->numbers,
                  (flat ? std::vector<double>{-3, 4} : std::vector<double>{-3, 4, 0}));
        // The start of the second line is checked for presence only.
        ASSERT_NE(two.find(15), nullptr);
    }
}

TEST_F(KtDbAngularDimensionTest, R12ReadsTheKindPointsAndTheArcPointAfterTheNormal)
{
    // Neither record below names a style. The dimension is then expected to end up with this one,
    // which is why it must exist before the reading starts.
    const KtDbObjectId standard = addStandard();
    // There are no subclass markers in these records, so one pass reads all the groups. The points
    // serve both kinds and mean different things: 15 is the vertex of the three-point kind but the
    // start of the two-line kind's second line, and 10 is the arc point of one but the end of the
    // second line of the other.
    const std::string common = "8\n0\n10\n0\n20\n10\n30\n0\n11\n4\n21\n9\n31\n0\n"
                               "13\n1\n23\n0\n33\n0\n14\n8\n24\n0\n34\n0\n15\n0\n25\n1\n35\n0\n";
    {
        PvEntityDxfGroups dxf(db.get(), common + "70\n5\n50\n1\n", false, "DIMENSION");
        KtDb3PointAngularDimension dimension;
        ASSERT_EQ(threePointImp(&dimension)->dxfInFields_R12(dxf.filer.get()), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(dimension.arcPoint(), KtGePoint3d(0, 10, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension.xLine1Point(), KtGePoint3d(1, 0, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension.xLine2Point(), KtGePoint3d(8, 0, 0)));
        EXPECT_TRUE(pvLinearDimSame(dimension.centerPoint(), KtGePoint3d(0, 1, 0)));
        EXPECT_EQ(dimension.dimensionStyle(), standard);
    }
    // The normal follows the arc point in the record; the point is still taken from the plane.
    PvEntityDxfGroups dxf(db.get(),
                          common + "70\n2\n16\n-3\n26\n4\n36\n0\n210\n0\n220\n0\n230\n-1\n", false,
                          "DIMENSION");
    KtDb2LineAngularDimension dimension;
    // The conversion to the world has to wait until the whole record has been read. Done when
    // group 16 arrives, it would use the normal the dimension held before 210 was seen, and the
    // point would not come out as (3,4,0).
    ASSERT_EQ(twoLineImp(&dimension)->dxfInFields_R12(dxf.filer.get()), Tavo::eOk);
    EXPECT_TRUE(dimension.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    EXPECT_TRUE(pvLinearDimSame(dimension.arcPoint(), KtGePoint3d(3, 4, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension.xLine2Start(), KtGePoint3d(0, 1, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension.xLine2End(), KtGePoint3d(0, 10, 0)));
    EXPECT_EQ(dimension.dimensionStyle(), standard);
}

// ---- Grips, snaps, transforms and LIST ------------------------------------------------------

namespace {

/// The point at radius r and angle degrees about the origin.
KtGePoint3d angPolar(double r, double degrees)
{
    // Angles are in degrees, counter-clockwise from +x, and z is zero. For example, radius 10 at
    // about 53.13 degrees gives (6,8,0).
    const double a = degrees * kAngPi / 180.0;
    return KtGePoint3d(r * std::cos(a), r * std::sin(a), 0.0);
}

// Keeps the indices in the order given. The grip tests depend on that, since some of them list the
// text grip before the arc grip or before the vertex.
KtArray<int> angIndices(std::initializer_list<int> list)
{
    KtArray<int> indices;
    for (int i : list)
        indices.append(i);
    return indices;
}

} // namespace

TEST_F(KtDbAngularDimensionTest, GripsAndNodeSnapsAreThePointsInTheirOrder)
{
    const KtDbObjectId style = addStyle(L"Angular");
    std::unique_ptr<KtDb3PointAngularDimension> threePoint = makeThreePoint(style);
    // Placing the text by hand gives the last grip a known position, with no need to lay out the
    // dimension first.
    ASSERT_EQ(threePoint->setTextPosition(KtGePoint3d(3, 3, 0)), Tavo::eOk);
    std::unique_ptr<KtDb2LineAngularDimension> twoLine = makeTwoLine(style);
    ASSERT_EQ(twoLine->setTextPosition(KtGePoint3d(6, 6, 0)), Tavo::eOk);
    // This order fixes the grip numbers used further down: 0 and 1 are the ray points, 2 the
    // vertex, 3 the arc point and 4 the text.
    const std::vector<KtGePoint3d> threeExpected = {KtGePoint3d(5, 1, 0), KtGePoint3d(1, 5, 0),
                                                    KtGePoint3d(1, 1, 0), KtGePoint3d(4, 4, 0),
                                                    KtGePoint3d(3, 3, 0)};
    // Grips 0 to 3 are the line ends, 4 is the arc point and 5 the text, so the arc and text
    // numbers are one higher than in the three-point kind. Two lines starting in the same spot
    // still give two grips.
    const std::vector<KtGePoint3d> twoExpected = {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                                  KtGePoint3d(0, 0, 0), KtGePoint3d(0, 10, 0),
                                                  KtGePoint3d(3, 4, 0), KtGePoint3d(6, 6, 0)};

    const struct
    {
        KtDbDimension *dimension;
        const std::vector<KtGePoint3d> *expected;
    } cases[] = {{threePoint.get(), &threeExpected}, {twoLine.get(), &twoExpected}};

    for (const auto &c : cases) {
        // The count, 5 or 6, tells which of the two kinds a failure belongs to.
        SCOPED_TRACE(c.expected->size());
        KtArray<KtGePoint3d> grips;
        KtArray<int> modes;
        KtArray<int> ids;
        ASSERT_EQ(c.dimension->getGripPoints(grips, modes, ids), Tavo::eOk);
        KtArray<KtGePoint3d> snaps;
        ASSERT_EQ(c.dimension->getOsnapPoints(KtDb::kOsModeNode, 0, KtGePoint3d(), KtGePoint3d(),
                                              KtGeMatrix3d::kIdentity, snaps),
                  Tavo::eOk);
        ASSERT_EQ(grips.length(), static_cast<int>(c.expected->size()));
        // Checked before the loop, which runs over the grips but indexes the snaps and the
        // expected points as well.
        ASSERT_EQ(snaps.length(), static_cast<int>(c.expected->size()));
        for (int i = 0; i < grips.length(); ++i) {
            EXPECT_TRUE(pvLinearDimSame(grips[i], (*c.expected)[i])) << i;
            EXPECT_TRUE(pvLinearDimSame(snaps[i], (*c.expected)[i])) << i;
        }
        // The overload that works with grip data objects declines, so the index form above is the
        // one that yields grips for these dimensions.
        KtDbGripDataPtrArray data;
        EXPECT_EQ(c.dimension->getGripPoints(data, 1.0, 3, KtGeVector3d::kZAxis, 0),
                  Tavo::eNotImplementedYet);
        // An empty list of grips and a zero offset are both refused as invalid input instead of
        // passing as a move that does nothing.
        EXPECT_EQ(c.dimension->moveGripPointsAt(KtArray<int>(), KtGeVector3d(1, 0, 0)),
                  Tavo::eInvalidInput);
        EXPECT_EQ(c.dimension->moveGripPointsAt(angIndices({0}), KtGeVector3d()),
                  Tavo::eInvalidInput);
    }
}

TEST_F(KtDbAngularDimensionTest, ThreePointGripsPlaceTheArcAndTheTextAsEachCombinationSays)
{
    const KtDbObjectId style = addStyle(L"Angular");

    // Each case starts from rays at 0 and 90 degrees and an arc point at radius 5 on the bisector.
    // Inside the angle one third is 30 degrees and the middle is 45. The outside angle is the 270
    // degrees from 90 to 360, so one third of it ends at 90 + 90 = 180 and its middle is 90 + 135
    // = 225.
    const struct
    {
        const char *name;
        std::vector<int> indices;
        // Names the grip whose target is given. The offset is worked out from this grip alone and
        // then applied to all the listed indices.
        int grip;
        KtGePoint3d to; // where grip is dragged
        KtGePoint3d arc;
        KtGePoint3d text;
        bool userText;
    } cases[] = {
            // One third into the angle at the dragged radius, the text on the bisector.
            {"arc grip",
             {3},
             3,
             angPolar(10, 53.13010235415598),
             angPolar(10, 30),
             angPolar(10, 45),
             false},
            // Outside the angle: one third of the outside angle from the second ray.
            {"arc grip outside",
             {3},
             3,
             angPolar(10, 233.13010235415598),
             angPolar(10, 180),
             angPolar(10, 225),
             false},
            {"arc and text grips",
             {4, 3},
             3,
             angPolar(8, 80),
             angPolar(8, 30),
             angPolar(8, 45),
             false},
            // The text alone goes where it is put; the arc point stays.
            {"text grip",
             {4},
             4,
             KtGePoint3d(2, 7, 0),
             angPolar(5, 45),
             KtGePoint3d(2, 7, 0),
             true},
            // An origin dragged off the text sends the text to its place on the bisector.
            {"origin", {0}, 0, KtGePoint3d(0, -10, 0), angPolar(5, 45), angPolar(5, 0), false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDb3PointAngularDimension dimension(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                             KtGePoint3d(0, 10, 0), angPolar(5, 45), nullptr,
                                             style);
        // A spot shared with no other grip, so an origin that is dragged counts as being off the
        // text.
        ASSERT_EQ(dimension.setTextPosition(KtGePoint3d(1, 2, 0)), Tavo::eOk);
        KtArray<KtGePoint3d> grips;
        KtArray<int> modes;
        KtArray<int> ids;
        ASSERT_EQ(dimension.getGripPoints(grips, modes, ids), Tavo::eOk);
        KtArray<int> indices;
        for (int i : c.indices)
            indices.append(i);
        // In the origin case the first ray point goes from (10,0) to (0,-10). The rays then lie at
        // -90 and 90 degrees with the bisector at 0, so the text is expected at (5,0), still at
        // the arc's radius of 5.
        ASSERT_EQ(dimension.moveGripPointsAt(indices, c.to - grips[c.grip]), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(dimension.arcPoint(), c.arc));
        EXPECT_TRUE(pvLinearDimSame(dimension.textPosition(), c.text));
        // Only dragging the text alone leaves it user-placed. The arc and text grips together put
        // it back in its default place, even though the text grip is in the list.
        EXPECT_EQ(dimension.isUsingDefaultTextPosition(), !c.userText);
        EXPECT_TRUE(threePointImp(&dimension)->recomputeFlag());
    }

    // An origin dragged together with the text from the same spot keeps the text where the
    // user puts it, also when the vertex moves after it.
    KtDb3PointAngularDimension dimension(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                         KtGePoint3d(0, 10, 0), angPolar(5, 45), nullptr, style);
    // Puts the text exactly on the first ray point, which is the condition for the two to travel
    // together.
    ASSERT_EQ(dimension.setTextPosition(KtGePoint3d(10, 0, 0)), Tavo::eOk);
    // The single offset (1,1) takes both grip 0 and the text from (10,0) to (11,1), and the vertex
    // from the origin to (1,1). The vertex comes last, so handling it must not send the text back
    // to the bisector.
    ASSERT_EQ(dimension.moveGripPointsAt(angIndices({0, 4, 2}), KtGeVector3d(1, 1, 0)), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(dimension.xLine1Point(), KtGePoint3d(11, 1, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension.centerPoint(), KtGePoint3d(1, 1, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension.textPosition(), KtGePoint3d(11, 1, 0)));
    EXPECT_FALSE(dimension.isUsingDefaultTextPosition());
}

TEST_F(KtDbAngularDimensionTest, TwoLineArcGripLandsOneThirdIntoTheQuadrantItIsDraggedTo)
{
    const KtDbObjectId style = addStyle(L"Angular");
    // Lines crossing at right angles in (0,0): the dragged quadrant is dimensioned, the arc
    // point one third into it at the dragged radius, the text on its bisector.
    for (const double quadrant : {0.0, 90.0, 180.0, 270.0}) {
        SCOPED_TRACE(quadrant);
        KtDb2LineAngularDimension dimension(KtGePoint3d(-10, 0, 0), KtGePoint3d(10, 0, 0),
                                            KtGePoint3d(0, -10, 0), KtGePoint3d(0, 10, 0),
                                            angPolar(3, 45), nullptr, style);
        const KtGePoint3d to = angPolar(5, quadrant + 45);
        // The same grip is dragged by the difference between target and start, so it ends at
        // radius 5 in the middle of the chosen quadrant.
        ASSERT_EQ(dimension.moveGripPointsAt(angIndices({4}), to - angPolar(3, 45)), Tavo::eOk);
        const KtGePoint3d arc = dimension.arcPoint();
        EXPECT_NEAR(arc.distanceTo(KtGePoint3d::kOrigin), 5.0, 1e-9);
        // The angle of the arc point measured from the start of the quadrant. atan2 gives negative
        // values below the x axis and fmod keeps the sign, so 720 is added first. For quadrant 270
        // and a point at 300 degrees: -60 - 270 + 720 = 390, which leaves 30.
        const double into =
                std::fmod(std::atan2(arc.y, arc.x) * 180.0 / kAngPi - quadrant + 720.0, 360.0);
        // One third may be counted from either bounding line, so 30 and 60 degrees are both right.
        // What must not happen is the arc point staying on the bisector at 45.
        EXPECT_TRUE(std::fabs(into - 30.0) < 1e-7 || std::fabs(into - 60.0) < 1e-7) << into;
        // The drag target already lies on the bisector at the new radius, so it is also the
        // default place for the text.
        EXPECT_TRUE(pvLinearDimSame(dimension.textPosition(), to));
        EXPECT_TRUE(dimension.isUsingDefaultTextPosition());
    }
    {
        // Lines at 30 degrees, the arc point dragged into the obtuse wedge.
        KtDb2LineAngularDimension dimension(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                            KtGePoint3d(0, 0, 0), angPolar(10, 30), angPolar(4, 15),
                                            nullptr, style);
        // The lines cross at 0 and 30 degrees, so the wedge that holds 100 degrees runs from 30 to
        // 180 and is 150 wide. One third of it is 50, giving 80 or 130 depending on the side
        // counted from, and the bisector is at 30 + 75 = 105.
        ASSERT_EQ(dimension.moveGripPointsAt(angIndices({4}), angPolar(6, 100) - angPolar(4, 15)),
                  Tavo::eOk);
        const KtGePoint3d arc = dimension.arcPoint();
        EXPECT_NEAR(arc.distanceTo(KtGePoint3d::kOrigin), 6.0, 1e-9);
        const double at = std::atan2(arc.y, arc.x) * 180.0 / kAngPi;
        EXPECT_TRUE(std::fabs(at - 80.0) < 1e-7 || std::fabs(at - 130.0) < 1e-7) << at;
        EXPECT_TRUE(pvLinearDimSame(dimension.textPosition(), angPolar(6, 105)));
    }
    // Parallel lines have no vertex: the arc point stays where it was, nothing undefined.
    KtDb2LineAngularDimension parallel(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                       KtGePoint3d(0, 5, 0), KtGePoint3d(10, 5, 0),
                                       KtGePoint3d(3, 2, 0), nullptr, style);
    ASSERT_EQ(parallel.setTextPosition(KtGePoint3d(1, 1, 0)), Tavo::eOk);
    // The move reports success although nothing can be computed. The text keeps its place as well
    // as the arc point.
    ASSERT_EQ(parallel.moveGripPointsAt(angIndices({4}), KtGeVector3d(1, 1, 0)), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(parallel.arcPoint(), KtGePoint3d(3, 2, 0)));
    EXPECT_TRUE(pvLinearDimSame(parallel.textPosition(), KtGePoint3d(1, 1, 0)));
}

TEST_F(KtDbAngularDimensionTest, TwoLineArcAndTextGripsTogetherMoveOnlyTheText)
{
    const KtDbObjectId style = addStyle(L"Angular");
    std::unique_ptr<KtDb2LineAngularDimension> dimension = makeTwoLine(style);
    ASSERT_EQ(dimension->setTextPosition(KtGePoint3d(6, 6, 0)), Tavo::eOk);
    // With both grips listed the text takes the offset, from (6,6) to (7,8), and the arc point
    // stays. The three-point kind does the opposite with this pair: there the arc is placed anew
    // and the text returns to the bisector.
    ASSERT_EQ(dimension->moveGripPointsAt(angIndices({5, 4}), KtGeVector3d(1, 2, 0)), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(dimension->arcPoint(), KtGePoint3d(3, 4, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension->textPosition(), KtGePoint3d(7, 8, 0)));
    EXPECT_FALSE(dimension->isUsingDefaultTextPosition());

    // A line end dragged off the text sends the text to the bisector at the arc's radius.
    ASSERT_EQ(dimension->moveGripPointsAt(angIndices({1}), KtGeVector3d(2, 0, 0)), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(dimension->xLine1End(), KtGePoint3d(12, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension->textPosition(), angPolar(5, 45)));
    EXPECT_TRUE(dimension->isUsingDefaultTextPosition());
}

TEST_F(KtDbAngularDimensionTest, TransformMovesEveryPointAndRefusesANonUniformScale)
{
    const KtDbObjectId style = addStyle(L"Angular");
    std::unique_ptr<KtDb3PointAngularDimension> threePoint = makeThreePoint(style);
    std::unique_ptr<KtDb2LineAngularDimension> twoLine = makeTwoLine(style);
    KtGeMatrix3d stretch;
    // Doubles x and leaves y and z alone, which makes the scale non-uniform.
    stretch(0, 0) = 2.0;
    EXPECT_EQ(threePoint->transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_EQ(twoLine->transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    // A refused transform must leave the points untouched, so the check for the scale has to come
    // before any point is changed.
    EXPECT_TRUE(pvLinearDimSame(threePoint->xLine1Point(), KtGePoint3d(5, 1, 0)));
    EXPECT_TRUE(pvLinearDimSame(twoLine->arcPoint(), KtGePoint3d(3, 4, 0)));

    // The right-hand factor acts first: a point is doubled about the origin and then moved by
    // (1,2,3). The first ray point (5,1,0) becomes (10,2,0) and then (11,4,3). In the other order
    // the translation would be doubled too.
    const KtGeMatrix3d move = KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3))
                              * KtGeMatrix3d::scaling(2.0, KtGePoint3d::kOrigin);
    ASSERT_EQ(threePoint->transformBy(move), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(threePoint->centerPoint(), KtGePoint3d(3, 4, 3)));
    EXPECT_TRUE(pvLinearDimSame(threePoint->xLine1Point(), KtGePoint3d(11, 4, 3)));
    EXPECT_TRUE(pvLinearDimSame(threePoint->xLine2Point(), KtGePoint3d(3, 12, 3)));
    EXPECT_TRUE(pvLinearDimSame(threePoint->arcPoint(), KtGePoint3d(9, 10, 3)));
    // Lowered so that the raised flag at the end can be put down to transformBy and not to the
    // construction of the dimension.
    twoLineImp(twoLine.get())->setRecomputeFlag(false);
    ASSERT_EQ(twoLine->transformBy(move), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(twoLine->xLine1Start(), KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(pvLinearDimSame(twoLine->xLine1End(), KtGePoint3d(21, 2, 3)));
    EXPECT_TRUE(pvLinearDimSame(twoLine->xLine2Start(), KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(pvLinearDimSame(twoLine->xLine2End(), KtGePoint3d(1, 22, 3)));
    EXPECT_TRUE(pvLinearDimSame(twoLine->arcPoint(), KtGePoint3d(7, 10, 3)));
    EXPECT_TRUE(twoLineImp(twoLine.get())->recomputeFlag());
}

TEST_F(KtDbAngularDimensionTest, ListShowsEachPointUnderItsLabelAndTheText)
{
    PvLinearDimListHost host;
    host.setWorkingDatabase(db.get());
    // The global services pointer is redirected to a local host that collects what list() prints.
    // The former value is kept because the pointer must not outlive the host on the stack.
    KtDbHostApplicationServices *former = s_pServices;
    s_pServices = &host;
    const KtDbObjectId style = addStyle(L"Angular");
    // The labels in the order shown, each with a value only its point has.
    const auto expectInOrder =
            [&host](const std::vector<std::pair<std::wstring, std::wstring>> &lines) {
                // Each search starts after the label found last. This enforces the order and also
                // lets a label occur twice: the second "First line defining point:" finds the
                // second line, where starting from the beginning would find the first one again.
                std::size_t from = 0;
                for (const auto &[label, value] : lines) {
                    // A failed ASSERT below leaves only the lambda; the test then carries on with
                    // its next statement.
                    const std::size_t at = host.shown.find(label, from);
                    ASSERT_NE(at, std::wstring::npos) << std::string(label.begin(), label.end());
                    // Limits the value search to the label's own line, which ends at the newline
                    // or, for the last line, at the end of the output. Without it a number from a
                    // later line could satisfy the check. An empty value is found in any line, so
                    // such an entry tests the label alone.
                    const std::size_t end = host.shown.find(L'\n', at + label.size());
                    const std::wstring line = host.shown.substr(
                            at, end == std::wstring::npos ? std::wstring::npos : end - at);
                    EXPECT_NE(line.find(value), std::wstring::npos)
                            << std::string(line.begin(), line.end());
                    from = at + label.size();
                }
            };

    std::unique_ptr<KtDb3PointAngularDimension> threePoint = makeThreePoint(style);
    ASSERT_EQ(threePoint->setTextPosition(KtGePoint3d(3, 7, 0)), Tavo::eOk);
    threePoint->list();
    expectInOrder({{L"Dim Text point:", L"7.0000"},
                   {L"1st Dim definition point:", L"5.0000"},
                   {L"2nd Dim definition point:", L"5.0000"},
                   {L"Dim Arc center point:", L"1.0000"},
                   {L"Arc defining point:", L"4.0000"},
                   {L"Text:  As measured", L""}});

    // Without clearing, the search for the two-line dimension would begin in the earlier listing,
    // which also has a "Dim Text point:" line with 7.0000 in it.
    host.shown.clear();
    std::unique_ptr<KtDb2LineAngularDimension> twoLine = makeTwoLine(style);
    ASSERT_EQ(twoLine->setTextPosition(KtGePoint3d(6, 7, 0)), Tavo::eOk);
    // A typed text is listed under its own label ahead of the points, in place of the "As
    // measured" line that closes the listing for measured text.
    ASSERT_EQ(twoLine->setDimensionText(L"typed"), Tavo::eOk);
    twoLine->list();
    expectInOrder({{L"Dim Text point:", L"7.0000"},
                   {L"User input text:", L"typed"},
                   {L"First line defining point:", L"0.0000"},
                   {L"First line defining point:", L"10.0000"},
                   {L"Second line defining point:", L"0.0000"},
                   {L"Second line defining point:", L"10.0000"},
                   {L"Arc defining point:", L"4.0000"}});

    // The host lets go of the database first, and then the former services return to the global
    // pointer, both before the local host is destroyed.
    host.setWorkingDatabase(nullptr);
    s_pServices = former;
}
