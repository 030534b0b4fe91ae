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

constexpr double kAngPi = 3.141592653589793;

KtDb3PointAngularDimensionImp *threePointImp(KtDb3PointAngularDimension *dimension)
{
    return KtDb3PointAngularDimensionImp::of(dimension);
}

KtDb2LineAngularDimensionImp *twoLineImp(KtDb2LineAngularDimension *dimension)
{
    return KtDb2LineAngularDimensionImp::of(dimension);
}

std::vector<short> angCodes(const std::vector<PvDbDxfGroup> &groups)
{
    std::vector<short> codes;
    for (const PvDbDxfGroup &group : groups)
        codes.push_back(group.code);
    return codes;
}

class KtDbAngularDimensionTest : public PvDimensionTest
{
protected:
    /// Vertex (1,1,0), rays through (5,1,0) and (1,5,0), the arc at (4,4,0).
    std::unique_ptr<KtDb3PointAngularDimension> makeThreePoint(const KtDbObjectId &style)
    {
        return std::make_unique<KtDb3PointAngularDimension>(
                KtGePoint3d(1, 1, 0), KtGePoint3d(5, 1, 0), KtGePoint3d(1, 5, 0),
                KtGePoint3d(4, 4, 0), nullptr, style);
    }

    /// The first line from (0,0,0) to (10,0,0), the second from (0,0,0) to (0,10,0), the arc
    /// point at (3,4,0).
    std::unique_ptr<KtDb2LineAngularDimension> makeTwoLine(const KtDbObjectId &style)
    {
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
    EXPECT_TRUE(pvLinearDimSame(imp->definingPoint(), KtGePoint3d(4, 4, 0)));
    EXPECT_EQ(dimension->dimensionStyle(), style);
    EXPECT_EQ(imp->getDimTypeFlag(), 5);
    GUID id{};
    ASSERT_EQ(dimension->getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0x3BC1FB2Eu);
    EXPECT_EQ(id.Data4[7], 0x2B);
    KtDimRecomputor *recomputor = imp->createRecomputor();
    EXPECT_NE(dynamic_cast<Kt3PointAngularDimRecomputor *>(recomputor), nullptr);
    imp->releaseRecomputor(recomputor);

    KtDb3PointAngularDimension empty;
    EXPECT_TRUE(pvLinearDimSame(empty.arcPoint(), KtGePoint3d::kOrigin));
    EXPECT_TRUE(empty.dimensionStyle().isNull() || empty.dimensionStyle() == db->dimstyle());

    imp->setRecomputeFlag(false);
    ASSERT_EQ(dimension->setArcPoint(KtGePoint3d(7, 7, 0)), Tavo::eOk);
    EXPECT_TRUE(imp->recomputeFlag());
    EXPECT_TRUE(pvLinearDimSame(imp->definingPoint(), KtGePoint3d(7, 7, 0)));
    EXPECT_FALSE(dimension->extArcOn());
    EXPECT_EQ(dimension->setExtArcOn(true), Tavo::eOk);
    EXPECT_TRUE(dimension->extArcOn());
}

TEST_F(KtDbAngularDimensionTest, TwoLineHoldsItsLinePointsInTheInheritedFields)
{
    const KtDbObjectId style = addStyle(L"Angular");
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

    double value = 10.0;
    for (const auto &accessor : accessors) {
        imp->setRecomputeFlag(false);
        ASSERT_EQ((dimension.*accessor.set)(KtGePoint3d(value, 1, 2)), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame((dimension.*accessor.get)(), KtGePoint3d(value, 1, 2)));
        EXPECT_TRUE(imp->recomputeFlag());
        value += 1.0;
    }
}

TEST_F(KtDbAngularDimensionTest, AngleDirectionIsCounterClockwiseUpToHalfATurn)
{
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
        PvLinearDimDwgFiler filer(KtDb::kFileFiler);
        ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDb3PointAngularDimension back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
        EXPECT_TRUE(pvLinearDimSame(back.arcPoint(), KtGePoint3d(4, 4, 0)));
        EXPECT_TRUE(pvLinearDimSame(back.xLine1Point(), KtGePoint3d(5, 1, 0)));
        EXPECT_TRUE(pvLinearDimSame(back.xLine2Point(), KtGePoint3d(1, 5, 0)));
        EXPECT_TRUE(pvLinearDimSame(back.centerPoint(), KtGePoint3d(1, 1, 0)));
    }
    // A record that ends after the first ray point: the read fails there and the points after
    // it keep what they held.
    PvLinearDimDwgFiler filer(KtDb::kFileFiler);
    ASSERT_EQ(threePointImp(source.get())->KtDbDimensionImp::dwgOutFields(&filer), Tavo::eOk);
    (void)filer.writePoint3d(KtGePoint3d(9, 9, 9));
    (void)filer.writePoint3d(KtGePoint3d(8, 8, 8));
    filer.rewindForRead();
    KtDb3PointAngularDimension back(KtGePoint3d(1, 2, 3), KtGePoint3d(), KtGePoint3d(4, 5, 6),
                                    KtGePoint3d(), nullptr, KtDbObjectId());
    EXPECT_NE(back.dwgInFields(&filer), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(back.arcPoint(), KtGePoint3d(9, 9, 9)));
    EXPECT_TRUE(pvLinearDimSame(back.xLine1Point(), KtGePoint3d(8, 8, 8)));
    EXPECT_TRUE(pvLinearDimSame(back.xLine2Point(), KtGePoint3d(4, 5, 6)));
    EXPECT_TRUE(pvLinearDimSame(back.centerPoint(), KtGePoint3d(1, 2, 3)));
}

TEST_F(KtDbAngularDimensionTest, TwoLineDwgFilesTheArcPointInThePlaneAtTheElevation)
{
    std::unique_ptr<KtDb2LineAngularDimension> source = makeTwoLine(addStyle(L"Angular"));
    const KtGeVector3d down(0, 0, -1);
    ASSERT_EQ(source->setNormal(down), Tavo::eOk);
    ASSERT_EQ(source->setArcPoint(KtGePoint3d(3, 4, -2)), Tavo::eOk);
    KtDb2LineAngularDimensionImp *imp = twoLineImp(source.get());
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
    ASSERT_EQ(twoLine->setArcPoint(KtGePoint3d(3, 4, 0)), Tavo::eOk);
    for (const int type : {static_cast<int>(KtDb::kFileFiler), static_cast<int>(KtDb::kBagFiler)}) {
        SCOPED_TRACE(type);
        const bool bag = type == KtDb::kBagFiler;
        {
            PvLinearDimDxfOut out(type);
            ASSERT_EQ(threePoint->dxfOutFields(&out), Tavo::eOk);
            const std::vector<PvDbDxfGroup> own = out.own(L"AcDb3PointAngularDimension");
            EXPECT_EQ(angCodes(own), (bag ? std::vector<short>{13, 14, 15, 16, 40, 50}
                                          : std::vector<short>{13, 14, 15}));
            ASSERT_GE(own.size(), 3u);
            EXPECT_EQ(own[0].numbers, (std::vector<double>{5, 1, 0}));
            EXPECT_EQ(own[1].numbers, (std::vector<double>{1, 5, 0}));
            EXPECT_EQ(own[2].numbers, (std::vector<double>{1, 1, 0}));
            for (std::size_t i = 3; i < own.size(); ++i)
                for (double v : own[i].numbers)
                    EXPECT_EQ(v, 0.0) << own[i].code;
            const PvDbDxfGroup *arc = out.find(10);
            ASSERT_NE(arc, nullptr);
            EXPECT_EQ(arc->numbers, (std::vector<double>{4, 4, 0}));
        }
        {
            PvLinearDimDxfOut out(type);
            ASSERT_EQ(twoLine->dxfOutFields(&out), Tavo::eOk);
            const std::vector<PvDbDxfGroup> own = out.own(L"AcDb2LineAngularDimension");
            EXPECT_EQ(angCodes(own), (bag ? std::vector<short>{13, 14, 15, 16, 40, 50}
                                          : std::vector<short>{13, 14, 15, 16}));
            ASSERT_GE(own.size(), 4u);
            EXPECT_EQ(own[1].numbers, (std::vector<double>{10, 0, 0}));
            // The arc point in the plane of the normal (0,0,-1): x turns over.
            EXPECT_EQ(own[3].numbers, (std::vector<double>{-3, 4, 0}));
            const PvDbDxfGroup *secondEnd = out.find(10);
            ASSERT_NE(secondEnd, nullptr);
            EXPECT_EQ(secondEnd->numbers, (std::vector<double>{0, 10, 0}));
        }
    }
}

TEST_F(KtDbAngularDimensionTest, DxfReadsTheKindGroupsAndTakesThePlaneArcPointToTheWorld)
{
    addStyle(L"Angular");
    const std::string common = "100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n10\n0\n20\n10\n30\n0\n"
                               "11\n4\n21\n9\n31\n0\n70\n";
    {
        PvEntityDxfGroups dxf(db.get(),
                              common
                                      + "5\n3\nAngular\n100\nAcDb3PointAngularDimension\n"
                                        "13\n5\n23\n1\n33\n0\n14\n1\n24\n5\n34\n0\n"
                                        "15\n1\n25\n1\n35\n0\n16\n9\n26\n9\n36\n9\n40\n1\n50\n1\n",
                              false, "DIMENSION");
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
        EXPECT_TRUE(pvLinearDimSame(dimension.xLine2End(), KtGePoint3d(0, 10, 0)));
    }
    // Without its subclass marker the record leaves the kind's points as they were.
    PvEntityDxfGroups dxf(db.get(), common + "2\n", false, "DIMENSION");
    dxf.filer->haltAtClassBoundries(true);
    std::unique_ptr<KtDb2LineAngularDimension> kept = makeTwoLine(KtDbObjectId());
    ASSERT_EQ(kept->dxfInFields(dxf.filer.get()), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(kept->arcPoint(), KtGePoint3d(3, 4, 0)));
    EXPECT_TRUE(pvLinearDimSame(kept->xLine1End(), KtGePoint3d(10, 0, 0)));
}

// A drawing saved with a two-line dimension whose normal is (0,0,-1) and read again keeps the
// arc point where it was in the world, as DWG and as DXF.
TEST_F(KtDbAngularDimensionTest, TwoLineKeepsTheArcPointsWorldPositionThroughSavedFiles)
{
    const KtDbObjectId style = addStandard();
    auto *dimension = new KtDb2LineAngularDimension(KtGePoint3d(0, 0, 2), KtGePoint3d(10, 0, 2),
                                                    KtGePoint3d(0, 0, 2), KtGePoint3d(0, 10, 2),
                                                    KtGePoint3d(3, 4, 2), nullptr, style);
    ASSERT_EQ(dimension->setNormal(KtGeVector3d(0, 0, -1)), Tavo::eOk);
    ASSERT_EQ(dimension->setElevation(-2.0), Tavo::eOk);
    ASSERT_EQ(dimension->setArcPoint(KtGePoint3d(3, 4, 2)), Tavo::eOk);
    const KtDbObjectId id = appendToModelSpace(dimension);
    const KtDbHandle handle = id.handle();

    PvTempDir temp("pvangdim");
    ASSERT_TRUE(temp.isValid());
    for (const bool dwg : {true, false}) {
        SCOPED_TRACE(dwg ? "DWG" : "DXF");
        const std::wstring path = temp.wpath(dwg ? "two-line.dwg" : "two-line.dxf");
        ASSERT_EQ(dwg ? db->saveAs(path.c_str(), false, KtDb::kDwgAC1027)
                      : db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1027),
                  Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(dwg ? read.readDwgFile(path.c_str(), 32, false, nullptr)
                      : read.dxfIn(path.c_str()),
                  Tavo::eOk);
        KtDbObjectId readId;
        ASSERT_EQ(read.getKtDbObjectId(readId, false, handle), Tavo::eOk);
        KtDb2LineAngularDimension *back = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(readId, back, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(back->normal().isEqualTo(KtGeVector3d(0, 0, -1)));
        EXPECT_TRUE(pvLinearDimSame(back->arcPoint(), KtGePoint3d(3, 4, 2)));
        EXPECT_TRUE(pvLinearDimSame(back->xLine1End(), KtGePoint3d(10, 0, 2)));
        EXPECT_TRUE(pvLinearDimSame(back->xLine2End(), KtGePoint3d(0, 10, 2)));
        EXPECT_EQ(back->close(), Tavo::eOk);
    }
}

// ---- R12 DXF --------------------------------------------------------------------------------

TEST_F(KtDbAngularDimensionTest, R12WritesTheKindPointsIn3dFromRelease12And2dBefore)
{
    const KtDbObjectId style = addStyle(L"Angular");
    std::unique_ptr<KtDb3PointAngularDimension> threePoint = makeThreePoint(style);
    ASSERT_EQ(threePoint->setCenterPoint(KtGePoint3d(1, 1, 3)), Tavo::eOk);
    std::unique_ptr<KtDb2LineAngularDimension> twoLine = makeTwoLine(style);
    ASSERT_EQ(twoLine->setNormal(KtGeVector3d(0, 0, -1)), Tavo::eOk);
    ASSERT_EQ(twoLine->setArcPoint(KtGePoint3d(3, 4, 0)), Tavo::eOk);
    for (const auto version : {KtDb::kDwgAC1009, static_cast<KtDb::KtDbDwgVersion>(11)}) {
        SCOPED_TRACE(static_cast<int>(version));
        const bool flat = version != KtDb::kDwgAC1009;
        PvLinearDimDxfOut three(KtDb::kFileFiler, version);
        ASSERT_EQ(threePointImp(threePoint.get())->dxfOutFields_R12(&three), Tavo::eOk);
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
        EXPECT_EQ(arc->numbers,
                  (flat ? std::vector<double>{-3, 4} : std::vector<double>{-3, 4, 0}));
        ASSERT_NE(two.find(15), nullptr);
    }
}

TEST_F(KtDbAngularDimensionTest, R12ReadsTheKindPointsAndTheArcPointAfterTheNormal)
{
    const KtDbObjectId standard = addStandard();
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
    ASSERT_EQ(twoLineImp(&dimension)->dxfInFields_R12(dxf.filer.get()), Tavo::eOk);
    EXPECT_TRUE(dimension.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    EXPECT_TRUE(pvLinearDimSame(dimension.arcPoint(), KtGePoint3d(3, 4, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension.xLine2Start(), KtGePoint3d(0, 1, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension.xLine2End(), KtGePoint3d(0, 10, 0)));
    EXPECT_EQ(dimension.dimensionStyle(), standard);
}
