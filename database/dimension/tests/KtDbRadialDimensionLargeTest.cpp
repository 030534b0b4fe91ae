// The jogged radius dimension: its data and jog angle, DWG and DXF filing, grips and grip
// editing, snaps, transforms and listing.

#include "KtDbRadialDimensionLarge.h"

#include "KtDbDimensionImp.h"
#include "KtDbDxfInFiler.h"
#include "KtDbRadialDimensionLargeImp.h"
#include "KtGeMatrix3d.h"
#include "KtRadialDimLargeRecomputor.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDimensionTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvLinearDimTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kJogTestPi = 3.14159265358979323846;

// Gives the tests the implementation object behind the public dimension, which they need for
// things they don't reach through the public class: the recompute flag, raw dimension variables,
// the base class's filing, default text placement and object snaps.
KtDbRadialDimensionLargeImp *jogImp(KtDbRadialDimensionLarge *dimension)
{
    return KtDbRadialDimensionLargeImp::of(dimension);
}

::testing::AssertionResult jogSame(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    // Coordinates that went through trigonometry or filing are compared within 1e-9 rather than
    // bit for bit. A NaN coordinate makes the distance NaN, the comparison is then false, and the
    // check fails instead of passing unnoticed.
    if (actual.distanceTo(expected) <= 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.x << "," << actual.y << "," << actual.z << " expected " << expected.x << ","
           << expected.y << "," << expected.z;
}

// Fixture shared by the tests here. makeInside supplies one known geometry, so the expected
// coordinates further down are all worked out from the same five points; a change to its numbers
// invalidates the tables in the DWG, DXF, grip and transform tests.
class KtDbRadialDimensionLargeTest : public PvDimensionTest
{
protected:
    /// Radius 10 about the origin, the chord point at (10,0,0), the override centre (4,-3,0),
    /// the jog through (7,-1.5,0), the text inside the circle at (8,0,0).
    std::unique_ptr<KtDbRadialDimensionLarge> makeInside(const KtDbObjectId &style)
    {
        // The jog point is exactly halfway between the chord point and the override centre:
        // (10+4)/2 = 7 and (0-3)/2 = -1.5. The grip test relies on this, because moving the chord
        // or override grip puts the jog at that midpoint again.
        auto dimension = std::make_unique<KtDbRadialDimensionLarge>(
                KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(4, -3, 0),
                KtGePoint3d(7, -1.5, 0), kJogTestPi / 4, nullptr, style);
        // The constructor takes no text position, so it is set afterwards. At (8,0,0) the text is
        // 2 units inside the chord point, the distance that the chord grip case expects to be
        // preserved.
        EXPECT_EQ(dimension->setTextPosition(KtGePoint3d(8, 0, 0)), Tavo::eOk);
        return dimension;
    }

    // Turns a brace list into the array type that moveGripPointsAt takes. An empty list gives an
    // empty array, which is how the case with no grips is built.
    static KtArray<int> jogIndices(std::initializer_list<int> list)
    {
        KtArray<int> indices;
        for (int i : list)
            indices.append(i);
        return indices;
    }
};

} // namespace

// ---- Data and the jog angle ----------------------------------------------------------------

TEST_F(KtDbRadialDimensionLargeTest, KeepsItsPointsAndMarksTheBlockForRebuilding)
{
    const KtDbObjectId style = addStyle(L"Jog");
    // The four points and the angle all differ, so a constructor that stored an argument in the
    // wrong member would be caught by the getters below. The argument order is centre, chord
    // point, override centre, jog point.
    KtDbRadialDimensionLarge dimension(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6),
                                       KtGePoint3d(7, 8, 9), KtGePoint3d(1, 1, 1), 0.5, L"<>",
                                       style);
    KtDbRadialDimensionLargeImp *imp = jogImp(&dimension);
    EXPECT_TRUE(jogSame(dimension.center(), KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(jogSame(dimension.chordPoint(), KtGePoint3d(4, 5, 6)));
    EXPECT_TRUE(jogSame(dimension.overrideCenter(), KtGePoint3d(7, 8, 9)));
    EXPECT_TRUE(jogSame(dimension.jogPoint(), KtGePoint3d(1, 1, 1)));
    EXPECT_DOUBLE_EQ(dimension.jogAngle(), 0.5);
    // The DXF text read in a later test carries this same value in its group 70.
    EXPECT_EQ(imp->getDimTypeFlag(), 9);

    // The setters share one signature through captureless lambdas, so a single loop can check them
    // alike and name the failing one in the trace.
    const struct
    {
        const char *name;
        Tavo::ErrorStatus (*change)(KtDbRadialDimensionLarge &);
    } setters[] = {
            {"centre",
             [](KtDbRadialDimensionLarge &d) { return d.setCenter(KtGePoint3d(2, 2, 2)); }},
            {"chord",
             [](KtDbRadialDimensionLarge &d) { return d.setChordPoint(KtGePoint3d(3, 3, 3)); }},
            {"override",
             [](KtDbRadialDimensionLarge &d) { return d.setOverrideCenter(KtGePoint3d(4, 4, 4)); }},
            {"jog",
             [](KtDbRadialDimensionLarge &d) { return d.setJogPoint(KtGePoint3d(5, 5, 5)); }},
    };

    for (const auto &s : setters) {
        SCOPED_TRACE(s.name);
        // The flag is cleared before each setter. Without this, the mark left by construction or
        // by the previous setter would hide one that forgot to ask for a rebuild.
        imp->setRecomputeFlag(false);
        EXPECT_EQ(s.change(dimension), Tavo::eOk);
        EXPECT_TRUE(imp->recomputeFlag());
    }
    EXPECT_TRUE(jogSame(dimension.center(), KtGePoint3d(2, 2, 2)));
    EXPECT_TRUE(jogSame(dimension.jogPoint(), KtGePoint3d(5, 5, 5)));

    // The plane-projected setters do not apply to this kind.
    EXPECT_EQ(dimension.setOverrideCenterPP(KtGePoint3d(9, 9, 9)), Tavo::eNotApplicable);
    EXPECT_EQ(dimension.setJogPointPP(KtGePoint3d(9, 9, 9)), Tavo::eNotApplicable);
    EXPECT_EQ(dimension.setTextPositionPP(KtGePoint3d(9, 9, 9)), Tavo::eNotApplicable);
    // The refused call must not have stored (9,9,9): the override centre still holds the value
    // that the loop above gave it.
    EXPECT_TRUE(jogSame(dimension.overrideCenter(), KtGePoint3d(4, 4, 4)));

    GUID id{};
    EXPECT_EQ(dimension.getClassID(&id), Tavo::eOk);
    const GUID expected = {
            0xE8B20BB6, 0x80C4, 0x4F95, {0xBB, 0xF0, 0x26, 0xF5, 0x32, 0xB6, 0xE4, 0xB3}};
    // The structure can be compared as raw bytes because its members, 4, 2, 2 and 8 bytes long,
    // fill 16 bytes with no padding between them.
    EXPECT_EQ(std::memcmp(&id, &expected, sizeof id), 0);
    KtDimRecomputor *recomputor = imp->createRecomputor();
    EXPECT_NE(dynamic_cast<KtRadialDimLargeRecomputor *>(recomputor), nullptr);
    // The recomputor goes back to the implementation that created it rather than being deleted
    // here.
    imp->releaseRecomputor(recomputor);
}

// The jog is undefined where its segments run parallel to the dimension line: such an angle is
// refused, turned into the nearest one with a jog by the constructor, and one a file or a style
// holds reaches nobody unclamped.
TEST_F(KtDbRadialDimensionLargeTest, TheJogAngleIsAnOverrideKeptWhereAJogExists)
{
    const KtDbObjectId style = addStyle(L"Jog");
    KtDbRadialDimensionLarge plain;
    // A default-constructed dimension has a jog angle of pi/4, that is 45 degrees.
    EXPECT_EQ(plain.jogAngle(), 0.7853981633974483);

    std::unique_ptr<KtDbRadialDimensionLarge> dimension = makeInside(style);
    ASSERT_EQ(dimension->setJogAngle(0.75), Tavo::eOk);
    EXPECT_EQ(dimension->jogAngle(), 0.75);
    // The angle is kept as a dimension style override in the entity's extended data, as a pair: a
    // 1070 integer naming the variable, here 50, followed by a 1040 real with its value. The size
    // is asserted first because items 3 and 4 are then indexed directly.
    const std::vector<std::wstring> items = pvDimAcadItems(dimension.get());
    ASSERT_GE(items.size(), 6u);
    EXPECT_EQ(items[3], L"1070:50");
    EXPECT_EQ(items[4].substr(0, 5), L"1040:");

    // The accepted range is open at both ends and stops slightly short of 0 and pi. Angles outside
    // it are not wrapped: 4.0 is refused rather than reduced by pi. NaN fails every ordered
    // comparison, so a check written only as "too small or too large" would let it in. After each
    // refusal the earlier 0.75 must survive.
    for (const double refused : {0.0, 1e-10, -0.5, kJogTestPi - 1e-10, kJogTestPi, 4.0,
                                 std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(dimension->setJogAngle(refused), Tavo::eInvalidInput);
        EXPECT_EQ(dimension->jogAngle(), 0.75);
    }
    // These two values pin the limit from the other side: 1e-10 away from either end is refused
    // above, 2e-10 away is accepted.
    EXPECT_EQ(dimension->setJogAngle(2e-10), Tavo::eOk);
    EXPECT_EQ(dimension->setJogAngle(kJogTestPi - 2e-10), Tavo::eOk);

    // The bounds are a narrow window just inside the limit. For pi, the result must lie between
    // 3.1415926534 and about 3.1415926534898, so the constructor has to move the angle to the
    // nearest usable value and not fall back to the default of pi/4.
    const struct
    {
        double given;
        double low;
        double high;
    } clamped[] = {{0.0, 1e-10, 2e-10},
                   {-1.0, 1e-10, 2e-10},
                   {kJogTestPi, 3.1415926534, kJogTestPi - 1e-10}};

    for (const auto &c : clamped) {
        SCOPED_TRACE(c.given);
        KtDbRadialDimensionLarge made(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                      KtGePoint3d(4, -3, 0), KtGePoint3d(7, -1.5, 0), c.given,
                                      nullptr, style);
        EXPECT_GT(made.jogAngle(), c.low);
        EXPECT_LT(made.jogAngle(), c.high);
        // A value stored past the check, as a file brings it.
        ASSERT_EQ(jogImp(&made)->setDimVarDouble(50, c.given), Tavo::eOk);
        EXPECT_GT(made.jogAngle(), c.low);
        EXPECT_LT(made.jogAngle(), c.high);
    }
}

// ---- DWG and DXF ----------------------------------------------------------------------------

TEST_F(KtDbRadialDimensionLargeTest, DwgFilesThePointsAroundADroppedLength)
{
    const KtDbObjectId style = addStyle(L"Jog");
    std::unique_ptr<KtDbRadialDimensionLarge> source = makeInside(style);
    PvLinearDimDwgFiler filer(KtDb::kFileFiler);
    ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDbRadialDimensionLarge back;
    ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
    // The reader must use up exactly what the writer produced. A field written but not read, such
    // as the length between the points, would leave the position short of the end and shift
    // whatever object data followed.
    EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
    EXPECT_TRUE(jogSame(back.center(), KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(jogSame(back.chordPoint(), KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(jogSame(back.overrideCenter(), KtGePoint3d(4, -3, 0)));
    EXPECT_TRUE(jogSame(back.jogPoint(), KtGePoint3d(7, -1.5, 0)));

    // A round trip cannot reveal an order that is wrong in the same way when writing and reading,
    // so this stream is built by hand. The qualified call writes only the base dimension's fields;
    // the class's own fields follow as centre, chord point, a length, override centre and jog
    // point. The points are all different, and if the 99.0 were not consumed, the last two would
    // be read from the wrong place.
    PvLinearDimDwgFiler raw(KtDb::kFileFiler);
    ASSERT_EQ(jogImp(source.get())->KtDbDimensionImp::dwgOutFields(&raw), Tavo::eOk);
    (void)raw.writePoint3d(KtGePoint3d(1, 1, 1));
    (void)raw.writePoint3d(KtGePoint3d(2, 2, 2));
    (void)raw.writeDouble(99.0);
    (void)raw.writePoint3d(KtGePoint3d(3, 3, 3));
    (void)raw.writePoint3d(KtGePoint3d(4, 4, 4));
    raw.rewindForRead();
    KtDbRadialDimensionLarge ordered;
    ASSERT_EQ(ordered.dwgInFields(&raw), Tavo::eOk);
    EXPECT_TRUE(jogSame(ordered.center(), KtGePoint3d(1, 1, 1)));
    EXPECT_TRUE(jogSame(ordered.chordPoint(), KtGePoint3d(2, 2, 2)));
    EXPECT_TRUE(jogSame(ordered.overrideCenter(), KtGePoint3d(3, 3, 3)));
    EXPECT_TRUE(jogSame(ordered.jogPoint(), KtGePoint3d(4, 4, 4)));
}

TEST_F(KtDbRadialDimensionLargeTest, DxfGivesOnlyAResbufChainTheEmptyPointAndReadsThreePoints)
{
    const KtDbObjectId style = addStyle(L"Jog");
    std::unique_ptr<KtDbRadialDimensionLarge> dimension = makeInside(style);
    for (const int type : {static_cast<int>(KtDb::kFileFiler), static_cast<int>(KtDb::kBagFiler)}) {
        SCOPED_TRACE(type);
        const bool bag = type == KtDb::kBagFiler;
        PvLinearDimDxfOut out(type);
        ASSERT_EQ(dimension->dxfOutFields(&out), Tavo::eOk);
        // Only the groups belonging to this subclass are compared, so changes in what the base
        // classes write don't disturb the expected list.
        const std::vector<PvDbDxfGroup> own =
                pvDbDxfOwnGroups(out.groups, L"AcDbRadialDimensionLarge");
        std::vector<short> codes;
        for (const PvDbDxfGroup &group : own)
            codes.push_back(group.code);
        // Both kinds of filer get override centre (13), jog point (14), chord point (15) and a
        // real (40). The bag filer also gets a point in group 16, which is written as zeros.
        const std::vector<short> expected =
                bag ? std::vector<short>{13, 14, 15, 16, 40} : std::vector<short>{13, 14, 15, 40};
        EXPECT_EQ(codes, expected);
        ASSERT_GE(own.size(), 4u);
        EXPECT_EQ(own[0].numbers, (std::vector<double>{4, -3, 0}));
        EXPECT_EQ(own[1].numbers, (std::vector<double>{7, -1.5, 0}));
        EXPECT_EQ(own[2].numbers, (std::vector<double>{10, 0, 0}));
        if (bag)
            EXPECT_EQ(own[3].numbers, (std::vector<double>{0, 0, 0}));
        // Group 40 is taken from the back because its index differs: 3 for the file filer, 4 for
        // the bag filer.
        EXPECT_EQ(own.back().numbers, (std::vector<double>{0}));
    }

    // The input deliberately gives group 16 the point (5,5,5) and group 40 the value 2.5, unlike
    // the zeros that are written out. The checks below show that neither disturbs the four points:
    // the centre is still the origin, as in the dimension's group 10.
    const std::string groups =
            "100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n10\n0\n20\n0\n30\n0\n"
            "70\n9\n3\nJog\n100\nAcDbRadialDimensionLarge\n"
            "13\n4\n23\n-3\n33\n0\n14\n7\n24\n-1.5\n34\n0\n15\n10\n25\n0\n35\n0\n"
            "16\n5\n26\n5\n36\n5\n40\n2.5\n";
    PvEntityDxfGroups dxf(db.get(), groups, false, "LARGE_RADIAL_DIMENSION");
    dxf.filer->haltAtClassBoundries(true);
    KtDbRadialDimensionLarge back;
    ASSERT_EQ(back.dxfInFields(dxf.filer.get()), Tavo::eOk);
    EXPECT_TRUE(jogSame(back.overrideCenter(), KtGePoint3d(4, -3, 0)));
    EXPECT_TRUE(jogSame(back.jogPoint(), KtGePoint3d(7, -1.5, 0)));
    EXPECT_TRUE(jogSame(back.chordPoint(), KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(jogSame(back.center(), KtGePoint3d(0, 0, 0)));
}

// ---- Grips, snaps, transforms and listing ----------------------------------------------------

TEST_F(KtDbRadialDimensionLargeTest, GripsAndNodeSnapsAreChordOverrideJogAndText)
{
    const KtDbObjectId style = addStyle(L"Jog");
    std::unique_ptr<KtDbRadialDimensionLarge> dimension = makeInside(style);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(dimension->getGripPoints(grips, modes, ids), Tavo::eOk);
    KtArray<KtGePoint3d> snaps;
    KtArray<int> geomIds;
    ASSERT_EQ(jogImp(dimension.get())
                      ->getOsnapPoints(KtDb::kOsModeNode, 0, KtGePoint3d(), KtGePoint3d(),
                                       KtGeMatrix3d::kIdentity, snaps, geomIds),
              Tavo::eOk);
    // The position in this list is also the grip index used by moveGripPointsAt: 0 chord point, 1
    // override centre, 2 jog point, 3 text. The true centre is not offered as a grip or as a node
    // snap.
    const KtGePoint3d expected[] = {KtGePoint3d(10, 0, 0), KtGePoint3d(4, -3, 0),
                                    KtGePoint3d(7, -1.5, 0), KtGePoint3d(8, 0, 0)};
    ASSERT_EQ(grips.length(), 4);
    ASSERT_EQ(snaps.length(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(jogSame(grips[i], expected[i])) << i;
        EXPECT_TRUE(jogSame(snaps[i], expected[i])) << i;
    }
    KtDbGripDataPtrArray data;
    // Only the overload that fills plain points is supported; the one returning grip data objects
    // reports that it is not implemented.
    EXPECT_EQ(dimension->getGripPoints(data, 1.0, 3, KtGeVector3d::kZAxis, 0),
              Tavo::eNotImplementedYet);
}

// Each row gives a grip index, an offset and the four points expected afterwards. As an example,
// the chord grip at (10,0,0) moved by (-10,5,0) lands on (0,5,0); its direction from the centre is
// kept and its length brought back to the radius, giving (0,10,0). The jog becomes the midpoint of
// that and (4,-3,0), which is (2,3.5,0). In "text past the jog", the 45 degree jog through
// (2,3.5,0) meets the line x = 0 at y = 1.5, so the text dragged to y = 1 stops at y = 2.
TEST_F(KtDbRadialDimensionLargeTest, SingleGripsMoveTheJogGeometryAndRefuseMovesAcrossTheCircle)
{
    const KtDbObjectId style = addStyle(L"Jog");

    const struct
    {
        const char *name;
        int index;
        KtGeVector3d offset;
        KtGePoint3d chord;
        KtGePoint3d over;
        KtGePoint3d jog;
        KtGePoint3d text;
    } cases[] = {
            // The chord point goes round the circle; the text keeps its distance from it,
            // toward the centre, and the jog sits halfway to the override centre.
            {"chord", 0, KtGeVector3d(-10, 5, 0), KtGePoint3d(0, 10, 0), KtGePoint3d(4, -3, 0),
             KtGePoint3d(2, 3.5, 0), KtGePoint3d(0, 8, 0)},
            {"override centre", 1, KtGeVector3d(1, 0, 0), KtGePoint3d(10, 0, 0),
             KtGePoint3d(5, -3, 0), KtGePoint3d(7.5, -1.5, 0), KtGePoint3d(8, 0, 0)},
            // The jog point moves along the jog's middle direction between the two lines.
            {"jog", 2, KtGeVector3d(-1, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(4, -3, 0),
             KtGePoint3d(6, -1.5, 0), KtGePoint3d(8, 0, 0)},
            // The text takes the chord point round to its ray and stays between jog and chord.
            {"text", 3, KtGeVector3d(-8, 6, 0), KtGePoint3d(0, 10, 0), KtGePoint3d(4, -3, 0),
             KtGePoint3d(2, 3.5, 0), KtGePoint3d(0, 6, 0)},
            // Beyond the jog's start it snaps to half a unit from it.
            {"text past the jog", 3, KtGeVector3d(-8, 1, 0), KtGePoint3d(0, 10, 0),
             KtGePoint3d(4, -3, 0), KtGePoint3d(2, 3.5, 0), KtGePoint3d(0, 2, 0)},
            // Refused, silently: the override centre or the text across the circle from the
            // other, and a jog that would pass the override centre.
            {"override across", 1, KtGeVector3d(10, 0, 0), KtGePoint3d(10, 0, 0),
             KtGePoint3d(4, -3, 0), KtGePoint3d(7, -1.5, 0), KtGePoint3d(8, 0, 0)},
            {"text across", 3, KtGeVector3d(5, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(4, -3, 0),
             KtGePoint3d(7, -1.5, 0), KtGePoint3d(8, 0, 0)},
            {"jog past the override centre", 2, KtGeVector3d(-6, 0, 0), KtGePoint3d(10, 0, 0),
             KtGePoint3d(4, -3, 0), KtGePoint3d(7, -1.5, 0), KtGePoint3d(8, 0, 0)},
            {"no such grip", 4, KtGeVector3d(1, 1, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(4, -3, 0),
             KtGePoint3d(7, -1.5, 0), KtGePoint3d(8, 0, 0)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dimension for every row keeps the moves from adding up, so the rows can be
        // reordered or extended freely.
        std::unique_ptr<KtDbRadialDimensionLarge> dimension = makeInside(style);
        // This does not itself move the text: rows whose grip leaves the text alone still expect
        // it at (8,0,0).
        jogImp(dimension.get())->useDefaultTextPosition();
        // Refused moves and an unknown grip index also return eOk, so the status cannot tell a
        // caller whether anything changed. Only the points checked below show it.
        ASSERT_EQ(dimension->moveGripPointsAt(jogIndices({c.index}), c.offset), Tavo::eOk);
        EXPECT_TRUE(jogSame(dimension->chordPoint(), c.chord));
        EXPECT_TRUE(jogSame(dimension->overrideCenter(), c.over));
        EXPECT_TRUE(jogSame(dimension->jogPoint(), c.jog));
        EXPECT_TRUE(jogSame(dimension->textPosition(), c.text));
        EXPECT_TRUE(jogSame(dimension->center(), KtGePoint3d::kOrigin));
    }

    // Two grips move the whole dimension; nothing to move is bad input.
    std::unique_ptr<KtDbRadialDimensionLarge> dimension = makeInside(style);
    // With more than one index the individual grip rules no longer apply and the offset is added
    // to all points, including the centre, which single grips never move. The override centre goes
    // from (4,-3,0) to (5,-1,0), for example.
    ASSERT_EQ(dimension->moveGripPointsAt(jogIndices({0, 3}), KtGeVector3d(1, 2, 0)), Tavo::eOk);
    EXPECT_TRUE(jogSame(dimension->center(), KtGePoint3d(1, 2, 0)));
    EXPECT_TRUE(jogSame(dimension->chordPoint(), KtGePoint3d(11, 2, 0)));
    EXPECT_TRUE(jogSame(dimension->overrideCenter(), KtGePoint3d(5, -1, 0)));
    EXPECT_TRUE(jogSame(dimension->jogPoint(), KtGePoint3d(8, 0.5, 0)));
    EXPECT_TRUE(jogSame(dimension->textPosition(), KtGePoint3d(9, 2, 0)));
    EXPECT_EQ(dimension->moveGripPointsAt(jogIndices({}), KtGeVector3d(1, 0, 0)),
              Tavo::eInvalidInput);
    // A zero offset is refused even though the grip index is valid.
    EXPECT_EQ(dimension->moveGripPointsAt(jogIndices({1}), KtGeVector3d(0, 0, 0)),
              Tavo::eInvalidInput);
}

TEST_F(KtDbRadialDimensionLargeTest, TransformsMoveEveryPointButRefuseNonUniformScaling)
{
    const KtDbObjectId style = addStyle(L"Jog");
    std::unique_ptr<KtDbRadialDimensionLarge> dimension = makeInside(style);
    KtGeMatrix3d stretch;
    // Indices count from zero, so this scales y by 3 and leaves x and z alone. A circle would
    // become an ellipse, which has no single radius to measure.
    stretch(1, 1) = 3.0;
    EXPECT_EQ(dimension->transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    // The refusal has to come before any point is touched, otherwise the dimension would be left
    // half transformed.
    EXPECT_TRUE(jogSame(dimension->overrideCenter(), KtGePoint3d(4, -3, 0)));
    // Scaling about the origin leaves the centre there and doubles the other points, so the radius
    // grows from 10 to 20.
    ASSERT_EQ(dimension->transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    EXPECT_TRUE(jogSame(dimension->center(), KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(jogSame(dimension->chordPoint(), KtGePoint3d(20, 0, 0)));
    EXPECT_TRUE(jogSame(dimension->overrideCenter(), KtGePoint3d(8, -6, 0)));
    EXPECT_TRUE(jogSame(dimension->jogPoint(), KtGePoint3d(14, -3, 0)));
}

// Captures what list() prints through a substitute host and checks the labels in sequence, without
// tying the test to how the numbers are formatted.
TEST_F(KtDbRadialDimensionLargeTest, ListShowsEachPointAndTheJogAngleInOrder)
{
    PvLinearDimListHost host;
    host.setWorkingDatabase(db.get());
    KtDbHostApplicationServices *former = s_pServices;
    // The listing text is collected in the host's shown string, so the host must be installed
    // before list() runs.
    s_pServices = &host;
    const KtDbObjectId style = addStyle(L"Jog");
    std::unique_ptr<KtDbRadialDimensionLarge> dimension = makeInside(style);
    dimension->list();
    const std::wstring &shown = host.shown;
    std::size_t last = 0;
    // The last label is what an empty text override produces: makeInside passes a null dimension
    // text.
    for (const wchar_t *label :
         {L"Dim Text point:", L"Dim Arc center point:", L"Override center of the arc:",
          L"Chord point:", L"Jog Point:", L"Jog Angle:", L"Text:  As measured"}) {
        const std::size_t at = shown.find(label);
        ASSERT_NE(at, std::wstring::npos) << std::string(label, label + std::wcslen(label));
        // Each search starts from the beginning of the output, so a label printed too early gives
        // a smaller position than its predecessor and fails here.
        EXPECT_GE(at, last);
        last = at;
    }
    s_pServices = former;
}
