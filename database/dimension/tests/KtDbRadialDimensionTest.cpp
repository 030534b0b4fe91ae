// The radius and diameter dimensions: their data, DWG, DXF and R12 filing, listing, grips and grip
// editing, snaps and transforms.

#include "KtDbRadialDimension.h"

#include "KtDbDatabase.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDiametricDimensionImp.h"
#include "KtDbDimensionImp.h"
#include "KtDbDxfInFiler.h"
#include "KtDbHandle.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyInfo.h"
#include "KtDbRadialDimensionImp.h"
#include "KtDbUndeadEntity.h"
#include "KtGeMatrix3d.h"
#include "KtRadialDimRecomputor.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDimensionTestSupport.h"
#include "PvDwgCorpusFixture.h"
#include "PvDwgTestSupport.h"
#include "PvLinearDimTestSupport.h"
#include "PvTestSupport.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// These tests pin down how the radius and the diameter dimension store, file, list and edit their
// points and leader length. Two factory methods build one small geometry on the x axis, and the
// tests run both kinds through the same steps, mostly from tables holding an input next to its
// expected result. Setters, filing, grips and transforms are checked on dimensions in memory. A
// further test appends both kinds to model space, saves and reloads the drawing and finds them
// again by handle. The last test does the same with corpus drawings, comparing a record of each
// dimension before and after the save.
constexpr double kRadialTestPi = 3.14159265358979323846;

// Turns a braced list into the array type that moveGripPointsAt takes. An empty list gives an
// empty array, which the refusal test needs as input.
KtArray<int> radialTestIndices(std::initializer_list<int> list)
{
    KtArray<int> out;
    for (int i : list)
        out.append(i);
    return out;
}

// Keeps the codes in the order written and keeps repeats, so comparing the result with an expected
// vector checks order, number and absence of extra groups in one step.
std::vector<short> radialTestCodes(const std::vector<PvDbDxfGroup> &groups)
{
    std::vector<short> codes;
    for (const PvDbDxfGroup &group : groups)
        codes.push_back(group.code);
    return codes;
}

// Both factories use a circle of radius 10 about the origin with the text 4 beyond the chord
// point, so that expected results can be worked out by hand. For example, a quarter turn takes the
// chord point (10,0,0) to (0,10,0) and a text on the same line to (0,14,0).
class KtDbRadialDimensionTest : public PvDimensionTest
{
protected:
    /// Centre (0,0,0), chord point (10,0,0), text at (14,0,0) placed by default.
    std::unique_ptr<KtDbRadialDimension> makeRadius(const KtDbObjectId &style)
    {
        // The leader length starts at zero and there is no text override; a test that needs either
        // sets it afterwards.
        auto dimension = std::make_unique<KtDbRadialDimension>(
                KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), 0.0, nullptr, style);
        EXPECT_EQ(dimension->setTextPosition(KtGePoint3d(14, 0, 0)), Tavo::eOk);
        // Default placement is switched on after the position is set. The dimension then has a
        // known text point and still answers true to isUsingDefaultTextPosition(), and the grip
        // tests need both: they check where the text goes and whether the move turned it into
        // user-placed text.
        KtDbRadialDimensionImp::of(dimension.get())->useDefaultTextPosition();
        return dimension;
    }

    /// Chord point (10,0,0), far chord point (-10,0,0), text at (14,0,0) placed by default.
    std::unique_ptr<KtDbDiametricDimension> makeDiameter(const KtDbObjectId &style)
    {
        // The first point is the chord point here, whereas the radius constructor starts with the
        // centre. Exchanging the two arguments would turn the dimension half round and upset the
        // expected grip order.
        auto dimension = std::make_unique<KtDbDiametricDimension>(
                KtGePoint3d(10, 0, 0), KtGePoint3d(-10, 0, 0), 0.0, nullptr, style);
        EXPECT_EQ(dimension->setTextPosition(KtGePoint3d(14, 0, 0)), Tavo::eOk);
        KtDbDiametricDimensionImp::of(dimension.get())->useDefaultTextPosition();
        return dimension;
    }
};

} // namespace

// ---- Data -----------------------------------------------------------------------------------

TEST_F(KtDbRadialDimensionTest, BothKindsKeepTheirPointsAndMarkTheBlockForRebuilding)
{
    const KtDbObjectId style = addStyle(L"Radial");
    // The coordinates differ from one another, so a point stored in the other's place or an
    // exchanged component shows up in the checks below.
    KtDbRadialDimension radius(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6), 2.5, L"<>", style);
    KtDbRadialDimensionImp *rImp = KtDbRadialDimensionImp::of(&radius);
    EXPECT_TRUE(pvLinearDimSame(radius.center(), KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(pvLinearDimSame(radius.chordPoint(), KtGePoint3d(4, 5, 6)));
    EXPECT_EQ(radius.leaderLength(), 2.5);
    EXPECT_EQ(radius.dimensionStyle(), style);
    // The type number tells the kinds apart: 4 for a radius here and 3 for a diameter further
    // down. It is also the low part of DXF group 70, so the 36 used in a later test is 32 + 4.
    EXPECT_EQ(rImp->getDimTypeFlag(), 4);
    // The arc angles are not constructor arguments and start at zero; their setters are tried
    // further down.
    EXPECT_EQ(radius.extArcStartAngle(), 0.0);
    EXPECT_EQ(radius.extArcEndAngle(), 0.0);

    KtDbDiametricDimension diameter(KtGePoint3d(4, 5, 6), KtGePoint3d(-2, -1, 0), 1.5, nullptr,
                                    style);
    KtDbDiametricDimensionImp *dImp = KtDbDiametricDimensionImp::of(&diameter);
    EXPECT_TRUE(pvLinearDimSame(diameter.chordPoint(), KtGePoint3d(4, 5, 6)));
    EXPECT_TRUE(pvLinearDimSame(diameter.farChordPoint(), KtGePoint3d(-2, -1, 0)));
    // The far chord point is also the diameter's defining point. This is why group 10 of a DXF
    // record ends up in farChordPoint() in the reading tests, while for a radius it ends up in
    // center().
    EXPECT_TRUE(pvLinearDimSame(dImp->definingPoint(), KtGePoint3d(-2, -1, 0)));
    EXPECT_EQ(diameter.leaderLength(), 1.5);
    // A new dimension already asks for its block to be rebuilt. The setter loop therefore has to
    // lower the flag before it can learn anything from it.
    EXPECT_TRUE(dImp->recomputeFlag());
    EXPECT_EQ(dImp->getDimTypeFlag(), 3);
    EXPECT_EQ(diameter.extArcStartAngle(), 0.0);

    // Each row pairs a setter with the imp whose flag it must raise. The lambdas hold the
    // dimensions by reference, so the changes stay in the two objects and are read back after the
    // loop.
    const struct
    {
        const char *name;
        KtDbDimensionImp *imp;
        std::function<Tavo::ErrorStatus()> change;
    } setters[] = {
            {"centre", rImp, [&] { return radius.setCenter(KtGePoint3d(7, 7, 7)); }},
            {"chord", rImp, [&] { return radius.setChordPoint(KtGePoint3d(8, 8, 8)); }},
            {"leader", rImp, [&] { return radius.setLeaderLength(3.0); }},
            {"far chord", dImp, [&] { return diameter.setFarChordPoint(KtGePoint3d(9, 9, 9)); }},
            {"chord of diameter", dImp,
             [&] { return diameter.setChordPoint(KtGePoint3d(1, 1, 1)); }},
            {"leader of diameter", dImp, [&] { return diameter.setLeaderLength(4.0); }},
    };

    for (const auto &s : setters) {
        SCOPED_TRACE(s.name);
        // The flag is lowered before every change. Otherwise the constructor or the previous row
        // would have left it raised, and a setter that forgot to raise it would go unnoticed.
        s.imp->setRecomputeFlag(false);
        EXPECT_EQ(s.change(), Tavo::eOk);
        EXPECT_TRUE(s.imp->recomputeFlag());
    }
    // The values are read back after all six setters have run, which also shows that a later
    // setter did not disturb what an earlier one stored.
    EXPECT_TRUE(pvLinearDimSame(radius.center(), KtGePoint3d(7, 7, 7)));
    EXPECT_TRUE(pvLinearDimSame(radius.chordPoint(), KtGePoint3d(8, 8, 8)));
    EXPECT_EQ(radius.leaderLength(), 3.0);
    EXPECT_TRUE(pvLinearDimSame(diameter.farChordPoint(), KtGePoint3d(9, 9, 9)));
    EXPECT_TRUE(pvLinearDimSame(diameter.chordPoint(), KtGePoint3d(1, 1, 1)));
    EXPECT_EQ(diameter.leaderLength(), 4.0);

    // The two angles get different values, so a start angle stored as the end angle, or the
    // reverse, would be seen.
    ASSERT_EQ(radius.setExtArcStartAngle(0.25), Tavo::eOk);
    ASSERT_EQ(radius.setExtArcEndAngle(1.25), Tavo::eOk);
    EXPECT_DOUBLE_EQ(radius.extArcStartAngle(), 0.25);
    EXPECT_DOUBLE_EQ(radius.extArcEndAngle(), 1.25);

    GUID id{};
    const GUID radiusId = {
            0xA0291E93, 0xB1E9, 0x40BB, {0xB0, 0xA3, 0x0D, 0xF0, 0xEB, 0x37, 0xCC, 0x00}};
    const GUID diameterId = {
            0x38573ED7, 0x4D5B, 0x462B, {0xA7, 0x16, 0x2B, 0xF9, 0x40, 0x05, 0x79, 0xD3}};
    EXPECT_EQ(radius.getClassID(&id), Tavo::eOk);
    // A GUID is 16 bytes without padding (4 + 2 + 2 + 8), so comparing the raw memory compares
    // exactly its fields.
    EXPECT_EQ(std::memcmp(&id, &radiusId, sizeof id), 0);
    EXPECT_EQ(diameter.getClassID(&id), Tavo::eOk);
    EXPECT_EQ(std::memcmp(&id, &diameterId, sizeof id), 0);

    KtDimRecomputor *recomputor = rImp->createRecomputor();
    // Two casts are needed to fix the kind. The first alone would also accept a class derived from
    // KtRadialDimRecomputor, and the second rules out the diameter's own recomputor.
    EXPECT_NE(dynamic_cast<KtRadialDimRecomputor *>(recomputor), nullptr);
    EXPECT_EQ(dynamic_cast<KtDiametricDimRecomputor *>(recomputor), nullptr);
    // The recomputor is handed back to the imp that created it and is not deleted here.
    rImp->releaseRecomputor(recomputor);
    recomputor = dImp->createRecomputor();
    EXPECT_NE(dynamic_cast<KtDiametricDimRecomputor *>(recomputor), nullptr);
    dImp->releaseRecomputor(recomputor);
}

// ---- DWG ------------------------------------------------------------------------------------

TEST_F(KtDbRadialDimensionTest, DwgWritesEachKindsPointsInItsOwnOrder)
{
    const KtDbObjectId style = addStyle(L"Radial");
    std::unique_ptr<KtDbRadialDimension> radius = makeRadius(style);
    ASSERT_EQ(radius->setLeaderLength(2.5), Tavo::eOk);
    std::unique_ptr<KtDbDiametricDimension> diameter = makeDiameter(style);
    ASSERT_EQ(diameter->setLeaderLength(1.5), Tavo::eOk);

    // Isolates the fields a kind adds to the common dimension data. It files the dimension once in
    // full and once with the base part only, then starts reading the full stream where the base
    // part ends. This relies on the base fields coming first and taking the same length both
    // times.
    const auto kindFields = [](KtDbDimension *dimension, KtDbDimensionImp *imp) {
        PvLinearDimDwgFiler all(KtDb::kFileFiler);
        EXPECT_EQ(dimension->dwgOutFields(&all), Tavo::eOk);
        PvLinearDimDwgFiler base(KtDb::kFileFiler);
        // The qualified name bypasses the virtual call, so only the common dimension fields are
        // written. An ordinary call would file the kind's own fields too, and the start position
        // computed from this length would lie at the end of the data.
        EXPECT_EQ(imp->KtDbDimensionImp::dwgOutFields(&base), Tavo::eOk);
        all.rewindForRead();
        // The length of the base stream serves as an offset into the full one. If the base part
        // took n units, reading starts at n, on the first coordinate of the kind's first point.
        EXPECT_TRUE(all.buffer().setPosition(base.buffer().length()));
        std::vector<double> values;
        // Two points and a double make seven values. The radius gives 0, 0, 0 for the centre, 10,
        // 0, 0 for the chord point and 2.5 for the leader length.
        for (int i = 0; i < 2; ++i) {
            KtGePoint3d p;
            (void)all.readPoint3d(&p);
            values.insert(values.end(), {p.x, p.y, p.z});
        }
        double leader = 0.0;
        (void)all.readDouble(&leader);
        values.push_back(leader);
        // Reading has to end exactly at the end of the data. An extra field filed after the leader
        // length would leave the position short of the length.
        EXPECT_EQ(all.buffer().position(), all.buffer().length());
        return values;
    };
    // The radius kind: centre, chord point, leader; the diameter kind: chord point, far chord
    // point, leader.
    EXPECT_EQ(kindFields(radius.get(), KtDbRadialDimensionImp::of(radius.get())),
              (std::vector<double>{0, 0, 0, 10, 0, 0, 2.5}));
    EXPECT_EQ(kindFields(diameter.get(), KtDbDiametricDimensionImp::of(diameter.get())),
              (std::vector<double>{10, 0, 0, -10, 0, 0, 1.5}));

    PvLinearDimDwgFiler filer(KtDb::kFileFiler);
    ASSERT_EQ(diameter->dwgOutFields(&filer), Tavo::eOk);
    // The same filer serves for writing and reading, so it has to be rewound between the two.
    filer.rewindForRead();
    // The receiving dimension is default-made and shares nothing with the source, so the points
    // checked below can only have come through the filer.
    KtDbDiametricDimension back;
    ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(back.chordPoint(), KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(back.farChordPoint(), KtGePoint3d(-10, 0, 0)));
    EXPECT_EQ(back.leaderLength(), 1.5);
    // The text position belongs to the common part. Checking it next to the kind's own points
    // shows that both parts were read in step with how they were written.
    EXPECT_TRUE(pvLinearDimSame(back.textPosition(), KtGePoint3d(14, 0, 0)));

    PvLinearDimDwgFiler radiusFiler(KtDb::kFileFiler);
    ASSERT_EQ(radius->dwgOutFields(&radiusFiler), Tavo::eOk);
    radiusFiler.rewindForRead();
    KtDbRadialDimension radiusBack;
    ASSERT_EQ(radiusBack.dwgInFields(&radiusFiler), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(radiusBack.center(), KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(radiusBack.chordPoint(), KtGePoint3d(10, 0, 0)));
    EXPECT_EQ(radiusBack.leaderLength(), 2.5);
}

// ---- DXF ------------------------------------------------------------------------------------

TEST_F(KtDbRadialDimensionTest, DxfWritesTheChordAndLeaderAndOnlyAResbufChainTheUnusedGroups)
{
    const KtDbObjectId style = addStyle(L"Radial");
    std::unique_ptr<KtDbRadialDimension> radius = makeRadius(style);
    ASSERT_EQ(radius->setLeaderLength(2.5), Tavo::eOk);
    std::unique_ptr<KtDbDiametricDimension> diameter = makeDiameter(style);
    ASSERT_EQ(diameter->setLeaderLength(2.5), Tavo::eOk);

    // The chain column lists the codes expected from a bag filer, in order. The kinds differ only
    // at the end: the radius writes 40 before 50, the diameter 50 before 40. A file filer gets
    // just 15 and 40 for either kind.
    const struct
    {
        const char *name;
        KtDbDimension *dimension;
        const wchar_t *marker;
        std::vector<short> chain;
    } kinds[] = {{"radius", radius.get(), L"AcDbRadialDimension", {13, 14, 15, 16, 40, 50}},
                 {"diameter", diameter.get(), L"AcDbDiametricDimension", {13, 14, 15, 16, 50, 40}}};

    for (const auto &kind : kinds) {
        for (const int type :
             {static_cast<int>(KtDb::kFileFiler), static_cast<int>(KtDb::kBagFiler)}) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(type));
            const bool bag = type == KtDb::kBagFiler;
            PvLinearDimDxfOut out(type);
            ASSERT_EQ(kind.dimension->dxfOutFields(&out), Tavo::eOk);
            // Only the groups belonging to the kind's own subclass marker are compared; the common
            // dimension groups are not the subject here.
            const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(out.groups, kind.marker);
            const std::vector<short> expected = bag ? kind.chain : std::vector<short>{15, 40};
            // This stops the test on a mismatch, because the value checks below go by code and
            // would pass without complaint over a group that was never written.
            ASSERT_EQ(radialTestCodes(own), expected);
            // Group 15 holds the chord point and 40 the leader length. The others, 13, 14, 16 and
            // 50, appear only in the bag output and have to be zero in every component.
            for (const PvDbDxfGroup &group : own) {
                if (group.code == 15)
                    EXPECT_EQ(group.numbers, (std::vector<double>{10, 0, 0}));
                else if (group.code == 40)
                    EXPECT_EQ(group.numbers, (std::vector<double>{2.5}));
                else
                    for (double v : group.numbers)
                        EXPECT_EQ(v, 0.0) << group.code;
            }
        }
    }
}

TEST_F(KtDbRadialDimensionTest, DxfReadsChordAndLeaderAndPassesOverTheOtherKindsGroups)
{
    // The record names its style in group 3, so a style called Radial must exist in the database
    // before the record is read. The check that dimensionStyle() is not null depends on it.
    addStyle(L"Radial");
    // The common part puts the defining point at (-10,0,0) in groups 10, 20 and 30 and the text at
    // (14,0,0) in 11, 21 and 31. Group 70 is 36, that is 32 + 4, where 4 is the radius number. The
    // diameter below is read from the same string, so its reading must not depend on that number
    // being 3.
    const std::string common = "100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n10\n-10\n20\n0\n30\n0\n"
                               "11\n14\n21\n0\n31\n0\n70\n36\n3\nRadial\n";
    // Groups 13, 14, 16 and 50 carry decoys, (1,2,3), (4,5,6), (7,8,9) and 1.0, which neither kind
    // keeps as a point or leader length. Only 15, the chord point (10,0,0), and 40, the leader
    // length 2.5, may show in the results.
    const std::string own = "13\n1\n23\n2\n33\n3\n14\n4\n24\n5\n34\n6\n15\n10\n25\n0\n35\n0\n"
                            "16\n7\n26\n8\n36\n9\n40\n2.5\n50\n1.0\n";
    {
        PvEntityDxfGroups dxf(db.get(), common + "100\nAcDbRadialDimension\n" + own, false,
                              "DIMENSION");
        dxf.filer->haltAtClassBoundries(true);
        KtDbRadialDimension radius;
        ASSERT_EQ(radius.dxfInFields(dxf.filer.get()), Tavo::eOk);
        // For a radius the defining point of group 10 is the centre.
        EXPECT_TRUE(pvLinearDimSame(radius.center(), KtGePoint3d(-10, 0, 0)));
        EXPECT_TRUE(pvLinearDimSame(radius.chordPoint(), KtGePoint3d(10, 0, 0)));
        EXPECT_EQ(radius.leaderLength(), 2.5);
        EXPECT_TRUE(pvLinearDimSame(radius.textPosition(), KtGePoint3d(14, 0, 0)));
        EXPECT_FALSE(radius.dimensionStyle().isNull());
    }
    {
        PvEntityDxfGroups dxf(db.get(), common + "100\nAcDbDiametricDimension\n" + own, false,
                              "DIMENSION");
        dxf.filer->haltAtClassBoundries(true);
        KtDbDiametricDimension diameter;
        ASSERT_EQ(diameter.dxfInFields(dxf.filer.get()), Tavo::eOk);
        // For a diameter the same group 10 is the far chord point.
        EXPECT_TRUE(pvLinearDimSame(diameter.farChordPoint(), KtGePoint3d(-10, 0, 0)));
        EXPECT_TRUE(pvLinearDimSame(diameter.chordPoint(), KtGePoint3d(10, 0, 0)));
        EXPECT_EQ(diameter.leaderLength(), 2.5);
    }
    // Without its subclass the record keeps the kind's data as it was.
    {
        PvEntityDxfGroups dxf(db.get(), common, false, "DIMENSION");
        dxf.filer->haltAtClassBoundries(true);
        // The dimension starts with values that differ from the defaults. Reading a record without
        // groups 15 and 40 must succeed and leave them standing, neither resetting them to zero
        // nor reporting an error.
        KtDbRadialDimension radius(KtGePoint3d(), KtGePoint3d(3, 3, 3), 1.0);
        ASSERT_EQ(radius.dxfInFields(dxf.filer.get()), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(radius.chordPoint(), KtGePoint3d(3, 3, 3)));
        EXPECT_EQ(radius.leaderLength(), 1.0);
    }
}

// ---- R12 DXF --------------------------------------------------------------------------------

TEST_F(KtDbRadialDimensionTest, R12ReadsTheChordByCoordinatesAndTheLeader)
{
    // The groups below name no style, and the dimension is expected to end up with the standard
    // one, so that style has to be in the database first.
    const KtDbObjectId standard = addStandard();
    // The R12 form has no subclass markers, just one run of groups. The elevation, 5 in group 38,
    // comes last, after the points it applies to have been read. Group 70 is 132, that is 128 + 4:
    // a radius with its text placed by the user.
    const std::string groups = "8\n0\n1\nabc\n10\n1\n20\n2\n30\n0\n11\n4\n21\n9\n31\n0\n"
                               "15\n11\n25\n2\n35\n0\n40\n2.5\n70\n132\n38\n5\n";
    {
        PvEntityDxfGroups dxf(db.get(), groups, false, "DIMENSION");
        KtDbRadialDimension radius;
        // The R12 reader is a method of the imp, so the test calls it there and not through the
        // dimension.
        ASSERT_EQ(KtDbRadialDimensionImp::of(&radius)->dxfInFields_R12(dxf.filer.get()), Tavo::eOk);
        // The elevation goes to the centre and the text, not to the chord point.
        EXPECT_TRUE(pvLinearDimSame(radius.center(), KtGePoint3d(1, 2, 5)));
        // Group 15 arrives as (11,2,0) and stays at height 0, whereas the centre (1,2,0) is lifted
        // to (1,2,5) and the text (4,9,0) to (4,9,5).
        EXPECT_TRUE(pvLinearDimSame(radius.chordPoint(), KtGePoint3d(11, 2, 0)));
        EXPECT_TRUE(pvLinearDimSame(radius.textPosition(), KtGePoint3d(4, 9, 5)));
        EXPECT_EQ(radius.leaderLength(), 2.5);
        // This follows from the 128 in group 70: the text at (4,9) counts as placed by the user.
        EXPECT_FALSE(radius.isUsingDefaultTextPosition());
        EXPECT_EQ(radius.dimensionStyle(), standard);
    }
    {
        // The first read has used up its filer, so the diameter gets a new one over the same
        // groups.
        PvEntityDxfGroups dxf(db.get(), groups, false, "DIMENSION");
        KtDbDiametricDimension diameter;
        ASSERT_EQ(KtDbDiametricDimensionImp::of(&diameter)->dxfInFields_R12(dxf.filer.get()),
                  Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(diameter.farChordPoint(), KtGePoint3d(1, 2, 5)));
        EXPECT_TRUE(pvLinearDimSame(diameter.chordPoint(), KtGePoint3d(11, 2, 0)));
        EXPECT_EQ(diameter.leaderLength(), 2.5);
    }
}

TEST_F(KtDbRadialDimensionTest, R12WritesTheChordIn3dFromRelease12And2dBefore)
{
    const KtDbObjectId style = addStyle(L"Radial");
    std::unique_ptr<KtDbRadialDimension> radius = makeRadius(style);
    // The chord point is raised to z = 2 so that the third number in the output can be told from a
    // zero that was merely filled in.
    ASSERT_EQ(radius->setChordPoint(KtGePoint3d(10, 0, 2)), Tavo::eOk);
    ASSERT_EQ(radius->setLeaderLength(2.5), Tavo::eOk);
    std::unique_ptr<KtDbDiametricDimension> diameter = makeDiameter(style);
    ASSERT_EQ(diameter->setChordPoint(KtGePoint3d(10, 0, 2)), Tavo::eOk);
    ASSERT_EQ(diameter->setLeaderLength(2.5), Tavo::eOk);
    KtDbDimensionImp *imps[] = {KtDbRadialDimensionImp::of(radius.get()),
                                KtDbDiametricDimensionImp::of(diameter.get())};
    for (KtDbDimensionImp *imp : imps) {
        // The cast value 11 stands for the older case, in which the chord point is written without
        // its z. AC1009 is the first version here to write all three coordinates.
        for (const auto version : {KtDb::kDwgAC1009, static_cast<KtDb::KtDbDwgVersion>(11)}) {
            SCOPED_TRACE(static_cast<int>(version));
            PvLinearDimDxfOut out(KtDb::kFileFiler, version);
            ASSERT_EQ(imp->dxfOutFields_R12(&out), Tavo::eOk);
            const PvDbDxfGroup *chord = out.find(15);
            const PvDbDxfGroup *leader = out.find(40);
            // find() gives a null pointer when the group was not written, so both results are
            // checked before their numbers are read.
            ASSERT_NE(chord, nullptr);
            ASSERT_NE(leader, nullptr);
            // For the chord point (10,0,2), AC1009 gets {10, 0, 2} and the older version {10, 0}.
            // The comparison covers the length too, so a stray third number fails.
            const std::vector<double> expected = version == KtDb::kDwgAC1009
                                                         ? std::vector<double>{10, 0, 2}
                                                         : std::vector<double>{10, 0};
            EXPECT_EQ(chord->numbers, expected);
            EXPECT_EQ(leader->numbers, (std::vector<double>{2.5}));
        }
    }
}

// ---- LIST -----------------------------------------------------------------------------------

TEST_F(KtDbRadialDimensionTest, ListShowsEachPointUnderItsLabelAndTheLeaderLength)
{
    PvLinearDimListHost host;
    host.setWorkingDatabase(db.get());
    // The listing reaches its host through this global pointer. It is pointed at the recording
    // host, which gathers the text in shown, and the former value is kept for putting back at the
    // end.
    KtDbHostApplicationServices *former = s_pServices;
    s_pServices = &host;
    const KtDbObjectId style = addStyle(L"Radial");
    std::unique_ptr<KtDbRadialDimension> radius = makeRadius(style);
    // The centre is moved off the origin so that its 3.0000 cannot be confused with a zero
    // coordinate of another point.
    ASSERT_EQ(radius->setCenter(KtGePoint3d(0, 3, 0)), Tavo::eOk);
    ASSERT_EQ(radius->setLeaderLength(2.5), Tavo::eOk);
    std::unique_ptr<KtDbDiametricDimension> diameter = makeDiameter(style);
    ASSERT_EQ(diameter->setDimensionText(L"typed"), Tavo::eOk);
    // Cuts out the listing from one label up to the next, so a number is looked for under its own
    // label and not just anywhere in the text. If a label is missing or the two are out of order,
    // it records the failure and returns an empty string, in which the following search finds
    // nothing.
    const auto between = [&](const std::wstring &from, const std::wstring &to) {
        const std::size_t a = host.shown.find(from);
        const std::size_t b = host.shown.find(to);
        EXPECT_NE(a, std::wstring::npos) << std::string(from.begin(), from.end());
        EXPECT_NE(b, std::wstring::npos) << std::string(to.begin(), to.end());
        EXPECT_LT(a, b);
        return a == std::wstring::npos || b == std::wstring::npos || b < a
                       ? std::wstring()
                       : host.shown.substr(a, b - a);
    };

    radius->list();
    EXPECT_NE(between(L"Dim Text point:", L"Text:  As measured").find(L"14.0000"),
              std::wstring::npos);
    EXPECT_NE(between(L"Dim Arc center point:", L"Chord point:").find(L"3.0000"),
              std::wstring::npos);
    EXPECT_NE(between(L"Chord point:", L"Leader Length:").find(L"10.0000"), std::wstring::npos);
    // The leader length has the last label, so there is no later one to cut at, and the search
    // runs to the end of the text.
    EXPECT_NE(host.shown.substr(host.shown.find(L"Leader Length:")).find(L"2.5000"),
              std::wstring::npos);

    // between() searches from the start of the recorded text. Without clearing it, the labels of
    // the radius listing would be found in place of the diameter's.
    host.shown.clear();
    diameter->list();
    EXPECT_NE(host.shown.find(L"User input text:  typed"), std::wstring::npos);
    EXPECT_EQ(host.shown.find(L"Dim Arc center point:"), std::wstring::npos);
    // The label "Far Chord point:" contains "Chord point:". The search takes the first match, so
    // this works because the chord point is listed before the far one. In the reverse order the
    // shorter label would match inside the longer one, and the order check would fail.
    EXPECT_NE(between(L"Chord point:", L"Far Chord point:").find(L"10.0000"), std::wstring::npos);
    // The minus sign matters: it separates the far chord point at -10 from the chord point at 10.
    EXPECT_NE(between(L"Far Chord point:", L"Leader Length:").find(L"-10.0000"),
              std::wstring::npos);

    // The host is a local object, so it lets go of the drawing and the global pointer is set back
    // before it goes out of scope.
    host.setWorkingDatabase(nullptr);
    s_pServices = former;
}

// ---- Grips, snaps and transforms ------------------------------------------------------------

TEST_F(KtDbRadialDimensionTest, GripsAndNodeSnapsAreEachKindsPointsInOrder)
{
    const KtDbObjectId style = addStyle(L"Radial");
    std::unique_ptr<KtDbRadialDimension> radius = makeRadius(style);
    std::unique_ptr<KtDbDiametricDimension> diameter = makeDiameter(style);

    // The order of the grips is what moveGripPointsAt counts by: 0, 1, 2 are centre, chord point,
    // text for a radius, and chord point, far chord point, text for a diameter. The radius lists
    // its node snaps in another order, chord point first, so neither list can stand in for the
    // other.
    const struct
    {
        const char *name;
        KtDbDimension *dimension;
        std::vector<KtGePoint3d> grips, snaps;
    } kinds[] = {
            {"radius",
             radius.get(),
             {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(14, 0, 0)},
             {KtGePoint3d(10, 0, 0), KtGePoint3d(0, 0, 0), KtGePoint3d(14, 0, 0)}},
            {"diameter",
             diameter.get(),
             {KtGePoint3d(10, 0, 0), KtGePoint3d(-10, 0, 0), KtGePoint3d(14, 0, 0)},
             {KtGePoint3d(10, 0, 0), KtGePoint3d(-10, 0, 0), KtGePoint3d(14, 0, 0)}},
    };

    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        KtArray<KtGePoint3d> grips;
        KtArray<int> modes;
        KtArray<int> ids;
        ASSERT_EQ(kind.dimension->getGripPoints(grips, modes, ids), Tavo::eOk);
        // The length is asserted before the loop indexes the array, so a short result stops the
        // test instead of being read past its end.
        ASSERT_EQ(grips.length(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(pvLinearDimSame(grips[i], kind.grips[i])) << i;

        // The overload that fills grip data has to answer eNotImplementedYet, even though the
        // plain overload above succeeds on the same dimension.
        KtDbGripDataPtrArray data;
        EXPECT_EQ(kind.dimension->getGripPoints(data, 1.0, 3, KtGeVector3d::kZAxis, 0),
                  Tavo::eNotImplementedYet);

        KtArray<KtGePoint3d> snaps;
        ASSERT_EQ(kind.dimension->getOsnapPoints(KtDb::kOsModeNode, 0, KtGePoint3d(), KtGePoint3d(),
                                                 KtGeMatrix3d::kIdentity, snaps),
                  Tavo::eOk);
        ASSERT_EQ(snaps.length(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(pvLinearDimSame(snaps[i], kind.snaps[i])) << i;
        // Other modes look at the block, which a dimension in memory does not have.
        snaps.setLogicalLength(0);
        EXPECT_NE(kind.dimension->getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                                 KtGeMatrix3d::kIdentity, snaps),
                  Tavo::eOk);
        // The array was emptied before the call, so this shows that the failing snap mode added no
        // points.
        EXPECT_TRUE(snaps.isEmpty());
    }
}

TEST_F(KtDbRadialDimensionTest, TransformScalesTheLeaderAndRefusesANonUniformScale)
{
    const KtDbObjectId style = addStyle(L"Radial");
    std::unique_ptr<KtDbRadialDimension> radius = makeRadius(style);
    ASSERT_EQ(radius->setLeaderLength(2.5), Tavo::eOk);
    std::unique_ptr<KtDbDiametricDimension> diameter = makeDiameter(style);
    ASSERT_EQ(diameter->setLeaderLength(2.5), Tavo::eOk);

    // Only the x factor is changed to 2, while y and z keep theirs. A circle would become an
    // ellipse under this, which neither kind can describe.
    KtGeMatrix3d stretch;
    stretch(0, 0) = 2.0;
    EXPECT_EQ(radius->transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_EQ(diameter->transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    // A refused transform must leave the data alone. Had it been applied before the check, the
    // chord point would now be at (20,0,0).
    EXPECT_TRUE(pvLinearDimSame(radius->chordPoint(), KtGePoint3d(10, 0, 0)));
    EXPECT_EQ(diameter->leaderLength(), 2.5);

    // The product acts from right to left: scaling, then the quarter turn, then the shift. The
    // chord point goes (10,0,0), (20,0,0), (0,20,0), (1,22,0), and the text goes (14,0,0),
    // (28,0,0), (0,28,0), (1,30,0).
    const KtGeMatrix3d turnAndScale =
            KtGeMatrix3d::translation(KtGeVector3d(1, 2, 0))
            * KtGeMatrix3d::rotation(kRadialTestPi / 2, KtGeVector3d::kZAxis)
            * KtGeMatrix3d::scaling(2.0);
    ASSERT_EQ(radius->transformBy(turnAndScale), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(radius->center(), KtGePoint3d(1, 2, 0)));
    EXPECT_TRUE(pvLinearDimSame(radius->chordPoint(), KtGePoint3d(1, 22, 0)));
    EXPECT_TRUE(pvLinearDimSame(radius->textPosition(), KtGePoint3d(1, 30, 0)));
    // The leader length is a distance, so only the scale affects it: 2.5 * 2 = 5. The turn and the
    // shift leave it as it is.
    EXPECT_DOUBLE_EQ(radius->leaderLength(), 5.0);

    ASSERT_EQ(diameter->transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(diameter->chordPoint(), KtGePoint3d(20, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(diameter->farChordPoint(), KtGePoint3d(-20, 0, 0)));
    EXPECT_DOUBLE_EQ(diameter->leaderLength(), 5.0);
}

// A single grip changes only the direction of the dimension: the distance from centre to chord
// point stays 10 wherever the grip is dropped. Two grips together move the whole dimension by the
// offset, including the text even when its grip is not among them.
TEST_F(KtDbRadialDimensionTest, MovingARadiusGripTurnsTheChordAboutTheCentreKeepingTheRadius)
{
    const KtDbObjectId style = addStyle(L"Radial");
    // This is the sine and cosine of 45 degrees. Seen from the new centre (0,-14), the text at
    // (14,0) lies in that direction, so the chord point lands at (10s, -14 + 10s).
    const double s = std::sqrt(0.5);

    // In the first row the chord point goes from (10,0) to (0,10), a chord of direction (-1,1).
    // From the text at (14,0) that direction meets the new radial line x = 0 at (0,14). In the
    // half-round row the chord runs along the radial line itself, so there is no single crossing;
    // the text stays at (14,0) but still counts as placed by the user.
    const struct
    {
        const char *name;
        std::vector<int> indices;
        KtGeVector3d offset;
        KtGePoint3d centre, chord, text;
        bool userText;
    } cases[] = {
            // Dragged to (0,20): the chord point turns a quarter onto the radius 10, the text
            // slides along the chord onto the new radial line.
            {"chord point",
             {1},
             KtGeVector3d(-10, 20, 0),
             KtGePoint3d(0, 0, 0),
             KtGePoint3d(0, 10, 0),
             KtGePoint3d(0, 14, 0),
             true},
            {"chord point along its radial line",
             {1},
             KtGeVector3d(5, 0, 0),
             KtGePoint3d(0, 0, 0),
             KtGePoint3d(10, 0, 0),
             KtGePoint3d(14, 0, 0),
             false},
            {"chord point half round",
             {1},
             KtGeVector3d(-30, 0, 0),
             KtGePoint3d(0, 0, 0),
             KtGePoint3d(-10, 0, 0),
             KtGePoint3d(14, 0, 0),
             true},
            // The new centre (0,-14) aims the chord point at the text (14,0).
            {"centre",
             {0},
             KtGeVector3d(0, -14, 0),
             KtGePoint3d(0, -14, 0),
             KtGePoint3d(10 * s, -14 + 10 * s, 0),
             KtGePoint3d(14, 0, 0),
             false},
            {"text",
             {2},
             KtGeVector3d(-14, 6, 0),
             KtGePoint3d(0, 0, 0),
             KtGePoint3d(0, 10, 0),
             KtGePoint3d(0, 6, 0),
             true},
            {"no such grip",
             {3},
             KtGeVector3d(1, 1, 0),
             KtGePoint3d(0, 0, 0),
             KtGePoint3d(10, 0, 0),
             KtGePoint3d(14, 0, 0),
             false},
            {"two grips",
             {0, 1},
             KtGeVector3d(1, 2, 0),
             KtGePoint3d(1, 2, 0),
             KtGePoint3d(11, 2, 0),
             KtGePoint3d(15, 2, 0),
             false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from a new dimension, so an offset applies to the original points and
        // not to the result of the row before.
        std::unique_ptr<KtDbRadialDimension> radius = makeRadius(style);
        KtDbRadialDimensionImp *imp = KtDbRadialDimensionImp::of(radius.get());
        imp->setRecomputeFlag(false);
        KtArray<int> indices;
        for (int i : c.indices)
            indices.append(i);
        // The call answers eOk even for index 3, which names no grip; the dimension then stays as
        // it was. Only an empty index list or a zero offset is refused, as a later test shows.
        ASSERT_EQ(radius->moveGripPointsAt(indices, c.offset), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(radius->center(), c.centre));
        EXPECT_TRUE(pvLinearDimSame(radius->chordPoint(), c.chord));
        EXPECT_TRUE(pvLinearDimSame(radius->textPosition(), c.text));
        // Default placement ends when the text is dragged or when turning the chord point affects
        // it. Moving the centre alone, or the whole dimension, keeps it.
        EXPECT_EQ(radius->isUsingDefaultTextPosition(), !c.userText);
        EXPECT_NEAR(radius->center().distanceTo(radius->chordPoint()), 10.0, 1e-9);
    }
}

// The turn is about the midpoint of the two chord points, here the origin, and both ends move so
// that they stay opposite and 20 apart. There is no grip for the centre, so with a single grip the
// midpoint never moves.
TEST_F(KtDbRadialDimensionTest, MovingADiameterGripTurnsTheWholeDiameter)
{
    const KtDbObjectId style = addStyle(L"Radial");

    // In the half-round row the two chord points change places while the text stays at (14,0). In
    // the last row grips 0 and 2 are moved by (1,2), and the far chord point follows from (-10,0)
    // to (-9,2), although its grip is not in the list.
    const struct
    {
        const char *name;
        std::vector<int> indices;
        KtGeVector3d offset;
        KtGePoint3d chord, farChord, text;
        bool userText;
    } cases[] = {
            {"chord point",
             {0},
             KtGeVector3d(-10, 20, 0),
             KtGePoint3d(0, 10, 0),
             KtGePoint3d(0, -10, 0),
             KtGePoint3d(0, 14, 0),
             true},
            // The far chord point dragged to (0,-20) turns it as the chord point to (0,20).
            {"far chord point",
             {1},
             KtGeVector3d(10, -20, 0),
             KtGePoint3d(0, 10, 0),
             KtGePoint3d(0, -10, 0),
             KtGePoint3d(0, 14, 0),
             true},
            {"text",
             {2},
             KtGeVector3d(-14, 6, 0),
             KtGePoint3d(0, 10, 0),
             KtGePoint3d(0, -10, 0),
             KtGePoint3d(0, 6, 0),
             true},
            {"chord point half round",
             {0},
             KtGeVector3d(-30, 0, 0),
             KtGePoint3d(-10, 0, 0),
             KtGePoint3d(10, 0, 0),
             KtGePoint3d(14, 0, 0),
             true},
            {"chord point along the diameter",
             {0},
             KtGeVector3d(3, 0, 0),
             KtGePoint3d(10, 0, 0),
             KtGePoint3d(-10, 0, 0),
             KtGePoint3d(14, 0, 0),
             false},
            // Onto the centre there is no direction to turn to.
            {"chord point onto the centre",
             {0},
             KtGeVector3d(-10, 0, 0),
             KtGePoint3d(10, 0, 0),
             KtGePoint3d(-10, 0, 0),
             KtGePoint3d(14, 0, 0),
             false},
            {"no such grip",
             {3},
             KtGeVector3d(1, 1, 0),
             KtGePoint3d(10, 0, 0),
             KtGePoint3d(-10, 0, 0),
             KtGePoint3d(14, 0, 0),
             false},
            {"two grips",
             {0, 2},
             KtGeVector3d(1, 2, 0),
             KtGePoint3d(11, 2, 0),
             KtGePoint3d(-9, 2, 0),
             KtGePoint3d(15, 2, 0),
             false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtDbDiametricDimension> diameter = makeDiameter(style);
        KtArray<int> indices;
        for (int i : c.indices)
            indices.append(i);
        // A drag onto the centre is also answered with eOk. It has no effect, but it is not an
        // input error.
        ASSERT_EQ(diameter->moveGripPointsAt(indices, c.offset), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(diameter->chordPoint(), c.chord));
        EXPECT_TRUE(pvLinearDimSame(diameter->farChordPoint(), c.farChord));
        EXPECT_TRUE(pvLinearDimSame(diameter->textPosition(), c.text));
        EXPECT_EQ(diameter->isUsingDefaultTextPosition(), !c.userText);
    }
}

TEST_F(KtDbRadialDimensionTest, AGripMoveWithoutGripsOrDistanceIsRefused)
{
    const KtDbObjectId style = addStyle(L"Radial");
    std::unique_ptr<KtDbRadialDimension> radius = makeRadius(style);
    std::unique_ptr<KtDbDiametricDimension> diameter = makeDiameter(style);
    // The casts give both entries one common type, without which the braced list of two different
    // pointer types would not compile.
    for (KtDbDimension *dimension : {static_cast<KtDbDimension *>(radius.get()),
                                     static_cast<KtDbDimension *>(diameter.get())}) {
        SCOPED_TRACE(dimension->isA()->name()[5]);
        // Without an index there is nothing to move, even though the offset is valid.
        EXPECT_EQ(dimension->moveGripPointsAt(radialTestIndices({}), KtGeVector3d(1, 0, 0)),
                  Tavo::eInvalidInput);
        // With a valid index it is the zero offset that is refused, so the two conditions are
        // tested apart.
        EXPECT_EQ(dimension->moveGripPointsAt(radialTestIndices({1}), KtGeVector3d()),
                  Tavo::eInvalidInput);
    }
    EXPECT_TRUE(pvLinearDimSame(radius->chordPoint(), KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(diameter->chordPoint(), KtGePoint3d(10, 0, 0)));
    // A radius whose chord point sits on the centre has no direction to turn.
    ASSERT_EQ(radius->setChordPoint(KtGePoint3d()), Tavo::eOk);
    // The index and the offset are both valid, so the answer is eOk and not eInvalidInput. With
    // centre and chord point both at the origin the radius is zero, and the chord point stays
    // there instead of moving to (0,5,0).
    EXPECT_EQ(radius->moveGripPointsAt(radialTestIndices({1}), KtGeVector3d(0, 5, 0)), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(radius->chordPoint(), KtGePoint3d()));
}

// ---- Through a drawing ----------------------------------------------------------------------

TEST_F(KtDbRadialDimensionTest, SavedAndReloadedDrawingsKeepBothKinds)
{
    const KtDbObjectId standard = addStandard();
    auto *radius = new KtDbRadialDimension(KtGePoint3d(1, 2, 0), KtGePoint3d(11, 2, 0), 2.5,
                                           nullptr, standard);
    // The handle is kept, and not the object id, because the handle is stored in the saved file
    // and finds the same dimension in the reloaded database. An object id is good only for the
    // database it came from.
    const std::uint64_t radiusHandle = appendToModelSpace(radius).handle().value();
    auto *diameter = new KtDbDiametricDimension(KtGePoint3d(5, 0, 0), KtGePoint3d(-5, 0, 0), 1.5,
                                                L"D<>", standard);
    const std::uint64_t diameterHandle = appendToModelSpace(diameter).handle().value();

    // A rebuild may have turned the leader length into a text position already: the saved
    // drawing keeps what the dimension holds now.
    double radiusLeader = -1.0;
    // Both variables start at -1.0, a value neither dimension was given, so a leader length that
    // was never fetched would not pass for a real one.
    double diameterLeader = -1.0;
    for (const auto &[handle, leader] :
         {std::pair<std::uint64_t, double *>{radiusHandle, &radiusLeader},
          {diameterHandle, &diameterLeader}}) {
        KtDbObjectId id;
        KtDbDimension *dimension = nullptr;
        // The lengths are fetched from the stored objects and not assumed to be 2.5 and 1.5, and
        // each object is closed again before the next step.
        ASSERT_EQ(db->getKtDbObjectId(id, false, KtDbHandle(handle)), Tavo::eOk);
        ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForRead), Tavo::eOk);
        *leader = KtDbRadialDimensionImp::of(dimension)->leaderLength();
        (void)dimension->close();
    }

    PvTempDir temp("radialsave");
    ASSERT_TRUE(temp.isValid());

    // Each format is tried with a newer and an older version, since the layout of a file depends
    // on the version it is saved for.
    const struct
    {
        bool dwg;
        KtDb::KtDbDwgVersion version;
    } saves[] = {{false, KtDb::kDwgAC1027},
                 {false, KtDb::kDwgAC1015},
                 {true, KtDb::kDwgAC1027},
                 {true, KtDb::kDwgAC1015}};

    for (const auto &save : saves) {
        SCOPED_TRACE(std::string(save.dwg ? "DWG " : "DXF ")
                     + std::to_string(static_cast<int>(save.version)));
        const std::string name = save.dwg ? "radial.dwg" : "radial.dxf";
        ASSERT_EQ(save.dwg ? db->saveAs(temp.wpath(name).c_str(), false, save.version)
                           : db->dxfOut(temp.wpath(name).c_str(), 16, save.version),
                  Tavo::eOk);
        // The database starts without the default drawing, because the read below is what fills
        // it.
        KtDbDatabase back(false, true);
        if (save.dwg) {
            const PvDwgLoad loaded = pvDwgReadAndClose(back, temp.path(name));
            ASSERT_EQ(loaded.read, Tavo::eOk);
        } else {
            ASSERT_EQ(back.dxfIn(temp.wpath(name).c_str()), Tavo::eOk);
        }
        // Uses EXPECT and not ASSERT because the lambda returns a value, and ASSERT works only in
        // functions returning void. If the handle or the opening fails, the caller gets a null
        // pointer, which the later checks catch.
        const auto openAt = [&](std::uint64_t handle) {
            KtDbObjectId id;
            KtDbEntity *entity = nullptr;
            EXPECT_EQ(back.getKtDbObjectId(id, false, KtDbHandle(handle)), Tavo::eOk);
            EXPECT_EQ(ktdbOpenObjectAs(id, entity, KtDb::kForRead), Tavo::eOk);
            return entity;
        };
        std::vector<KtDbEntity *> opened = {openAt(radiusHandle), openAt(diameterHandle)};
        // The casts check that each handle still leads to its own kind. A dimension reloaded as
        // something else gives a null pointer and stops the test.
        const auto *r = KtDbRadialDimension::cast(opened[0]);
        const auto *d = KtDbDiametricDimension::cast(opened[1]);
        ASSERT_NE(r, nullptr);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(pvLinearDimSame(r->center(), KtGePoint3d(1, 2, 0)));
        EXPECT_TRUE(pvLinearDimSame(r->chordPoint(), KtGePoint3d(11, 2, 0)));
        EXPECT_TRUE(pvLinearDimSame(d->chordPoint(), KtGePoint3d(5, 0, 0)));
        EXPECT_TRUE(pvLinearDimSame(d->farChordPoint(), KtGePoint3d(-5, 0, 0)));
        EXPECT_EQ(r->leaderLength(), radiusLeader);
        EXPECT_EQ(d->leaderLength(), diameterLeader);
        // dimensionText() hands over a buffer that the caller has to free with delete[].
        wchar_t *text = d->dimensionText();
        EXPECT_STREQ(text, L"D<>");
        delete[] text;
        // Closing goes through the entity list, because r and d are pointers to const. The null
        // check covers an entity that could not be opened.
        for (KtDbEntity *entity : opened)
            if (entity)
                (void)entity->close();
    }
}

// ---- Drawings of the corpus -----------------------------------------------------------------

namespace {

/// A radius or diameter dimension as read: its kind, its two points and its leader length.
struct RadialTestRecord
{
    // Either "radius" or "diameter". It also decides how the two points are to be read.
    std::string kind;
    // For a radius these are the centre and the chord point, for a diameter the chord point and
    // the far chord point.
    KtGePoint3d first, second;
    double leader = 0.0;
};

// Collects the radius and diameter dimensions of a drawing by handle, so that two databases can be
// compared entry by entry. Dimensions of these kinds that exist only as proxies are not put in the
// map; their handles go to kept, so a caller can tell "none there" from "there, but not read as
// its own class".
std::map<std::uint64_t, RadialTestRecord> radialTestRecords(KtDbDatabase &db,
                                                            std::vector<std::string> &kept)
{
    std::map<std::uint64_t, RadialTestRecord> out;
    // The seed is the next handle to be given out, so the handles in use lie below it and the loop
    // can stop there. Zero is not a valid handle, hence the start at 1.
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        KtDbEntity *entity = nullptr;
        // Many values in the range are unused or belong to objects that are not entities, such as
        // styles. Either call failing just passes over the value; it is not an error.
        if (db.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk
            || ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (const auto *d = KtDbDiametricDimension::cast(entity)) {
            out[value] = {"diameter", d->chordPoint(), d->farChordPoint(), d->leaderLength()};
        } else if (const auto *r = KtDbRadialDimension::cast(entity)) {
            out[value] = {"radius", r->center(), r->chordPoint(), r->leaderLength()};
        } else if (const auto *undead = KtDbUndeadEntity::cast(entity)) {
            const KtDbProxyClass *record = undead->proxyInfo().originalClass();
            // The class record and its name are checked for null first, since building a
            // std::wstring from a null pointer is undefined.
            if (record && record->m_pClassName
                && (std::wstring(record->m_pClassName) == L"AcDbRadialDimension"
                    || std::wstring(record->m_pClassName) == L"AcDbDiametricDimension"))
                kept.push_back(std::to_string(value));
        }
        (void)entity->close();
    }
    return out;
}

class KtDbRadialDimensionCorpusTest : public PvDwgCorpusSaveFixture
{};

} // namespace

// Loads each drawing once, records its dimensions and then saves it in several formats, comparing
// every reloaded copy with that first record. The saves all start from the same loaded database,
// so losses cannot build up from one format to the next.
TEST_F(KtDbRadialDimensionCorpusTest, DrawingsLoadBothKindsAndSavesKeepThem)
{
    // The count covers both kinds together. For the second drawing, a count of 2 with both kinds
    // present means exactly one radius and one diameter.
    const struct
    {
        const char *path;
        std::size_t count;
        std::set<std::string> kinds;
    } files[] = {
            {"dwg/ezdxf/docs__graphics__dim_radial_tutorial.dwg", 24, {"radius"}},
            {"dxf/libredwg/test__test-data__2000__TS1.dxf", 2, {"diameter", "radius"}},
    };

    for (const auto &file : files) {
        SCOPED_TRACE(file.path);
        const std::string path = m_dir + "/" + file.path;
        // A drawing that is not in the corpus folder is passed over, so the test can also run
        // without it.
        if (!std::filesystem::exists(path))
            continue;
        KtDbDatabase db(false, true);
        // The extension chooses the reader: DWG files go through the helper that also closes the
        // input, DXF files through dxfIn.
        if (std::filesystem::path(path).extension() == ".dwg") {
            ASSERT_EQ(pvDwgReadAndClose(db, path).read, Tavo::eOk);
        } else {
            ASSERT_EQ(db.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
        }
        std::vector<std::string> kept;
        const std::map<std::uint64_t, RadialTestRecord> read = radialTestRecords(db, kept);
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(kept.empty()) << kept.front();
        std::set<std::string> kinds;
        for (const auto &entry : read)
            kinds.insert(entry.second.kind);
        EXPECT_EQ(read.size(), file.count);
        EXPECT_EQ(kinds, file.kinds);

        PvTempDir temp("radialcorpus");

        // One DXF save is text with 16 digits and the other binary, so both ways of writing
        // numbers are covered. The DWG rows carry 0 because their save does not use the precision.
        const struct
        {
            bool dwg;
            KtDb::KtDbDwgVersion version;
            int precision; // of a DXF file; -1 binary
        } saves[] = {{false, KtDb::kDwgAC1027, 16},
                     {false, KtDb::kDwgAC1015, -1},
                     {true, KtDb::kDwgAC1027, 0},
                     {true, KtDb::kDwgAC1015, 0}};

        for (const auto &save : saves) {
            SCOPED_TRACE(std::string(save.dwg ? "DWG " : "DXF ")
                         + std::to_string(static_cast<int>(save.version)) + " "
                         + std::to_string(save.precision));
            const std::string name = save.dwg ? "saved.dwg" : "saved.dxf";
            ASSERT_EQ(save.dwg ? db.saveAs(temp.wpath(name).c_str(), false, save.version)
                               : db.dxfOut(temp.wpath(name).c_str(), save.precision, save.version),
                      Tavo::eOk);
            KtDbDatabase back(false, true);
            if (save.dwg) {
                ASSERT_EQ(pvDwgReadAndClose(back, temp.path(name)).read, Tavo::eOk);
            } else {
                ASSERT_EQ(back.dxfIn(temp.wpath(name).c_str()), Tavo::eOk);
            }
            std::vector<std::string> keptBack;
            const std::map<std::uint64_t, RadialTestRecord> again =
                    radialTestRecords(back, keptBack);
            EXPECT_TRUE(keptBack.empty());
            // Equal sizes, together with finding every old handle below, show that no dimension
            // was lost and none was added. Either check alone would miss one of the two.
            ASSERT_EQ(again.size(), read.size());
            for (const auto &[handle, was] : read) {
                const auto found = again.find(handle);
                ASSERT_NE(found, again.end()) << handle;
                EXPECT_EQ(found->second.kind, was.kind) << handle;
                EXPECT_TRUE(pvLinearDimSame(found->second.first, was.first)) << handle;
                EXPECT_TRUE(pvLinearDimSame(found->second.second, was.second)) << handle;
                // The leader length gets a small tolerance, because a text DXF file passes the
                // value through decimal digits and the last bits may change.
                EXPECT_NEAR(found->second.leader, was.leader, 1e-12) << handle;
            }
        }
    }
}
