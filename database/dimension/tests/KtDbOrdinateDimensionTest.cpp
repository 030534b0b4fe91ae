// The ordinate dimension: its data, DWG, DXF and R12 filing, listing, grips and grip editing,
// snaps and transforms.

#include "KtDbOrdinateDimension.h"

#include "KtDbDimensionImp.h"
#include "KtDbDxfInFiler.h"
#include "KtDbOrdinateDimensionImp.h"
#include "KtGeMatrix3d.h"
#include "KtOrdinateDimRecomputor.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDimensionTestSupport.h"
#include "PvLinearDimTestSupport.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the ordinate dimension through its public class and, by way of ordinateImp, through its
// implementation object. Most tests start from the makeX dimension, which lives in memory outside
// a database, then file, list, transform or grip-edit it and compare the resulting points with
// ordinateExpectPoint. Reading tests fill a separately constructed dimension, so the values found
// there come from the filer. The recompute flag is the state that the data and grip tests watch:
// they clear it just before the call under test, so that its later value tells about that call
// alone.
KtDbOrdinateDimensionImp *ordinateImp(KtDbOrdinateDimension *dimension)
{
    return KtDbOrdinateDimensionImp::of(dimension);
}

constexpr double kOrdinateHalfPi = 1.5707963267948966;

// Compares by distance with an absolute tolerance of 1e-9, enough for the rounding of a rotation
// at these small coordinates. A mismatch is reported without ending the test, so the remaining
// points are still compared.
void ordinateExpectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_TRUE(actual.distanceTo(expected) <= 1e-9)
            << actual.x << "," << actual.y << "," << actual.z << " expected " << expected.x << ","
            << expected.y << "," << expected.z;
}

// Gives the tests one common shape whose numbers tell the points apart: the feature lies 3 in x
// and 2 in y from the origin, and the text sits one unit beyond the leader end, on the side away
// from the feature.
class KtDbOrdinateDimensionTest : public PvDimensionTest
{
protected:
    /// An X-datum dimension in memory: origin (1,1,0), feature (4,3,0), leader end (4,8,0), its
    /// text at (4,9,0).
    std::unique_ptr<KtDbOrdinateDimension> makeX(const KtDbObjectId &style)
    {
        auto dimension = std::make_unique<KtDbOrdinateDimension>(
                true, KtGePoint3d(4, 3, 0), KtGePoint3d(4, 8, 0), nullptr, style);
        // The constructor takes only the feature and the leader end, so the datum origin has to be
        // set separately.
        EXPECT_EQ(dimension->setOrigin(KtGePoint3d(1, 1, 0)), Tavo::eOk);
        EXPECT_EQ(dimension->setTextPosition(KtGePoint3d(4, 9, 0)), Tavo::eOk);
        // Comes after setTextPosition: the text point stays at (4,9,0), yet the dimension counts
        // as using its default text position. The grip tests rely on this start to see which edits
        // turn the text into a user-placed one.
        ordinateImp(dimension.get())->useDefaultTextPosition();
        return dimension;
    }
};

} // namespace

// ---- Data -----------------------------------------------------------------------------------

TEST_F(KtDbOrdinateDimensionTest, KeepsItsPointsAndDatumAndMarksTheBlockForRebuilding)
{
    const KtDbObjectId style = addStyle(L"Ordinate");
    KtDbOrdinateDimension dimension(true, KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6), L"<>", style);
    KtDbOrdinateDimensionImp *imp = ordinateImp(&dimension);
    EXPECT_TRUE(dimension.isUsingXAxis());
    EXPECT_FALSE(dimension.isUsingYAxis());
    ordinateExpectPoint(dimension.definingPoint(), KtGePoint3d(1, 2, 3));
    ordinateExpectPoint(dimension.leaderEndPoint(), KtGePoint3d(4, 5, 6));
    // No origin was passed to the constructor, so the datum starts at the world origin.
    ordinateExpectPoint(dimension.origin(), KtGePoint3d::kOrigin);
    EXPECT_EQ(dimension.dimensionStyle(), style);
    // 6 is the ordinate type in the DIMENSION flags of group 70; the datum bit 64 is not part of
    // this value.
    EXPECT_EQ(imp->getDimTypeFlag(), 6);

    // Lambdas without captures convert to plain function pointers, so a row needs only a name for
    // the trace and the one change to make.
    const struct
    {
        const char *name;
        Tavo::ErrorStatus (*change)(KtDbOrdinateDimension &);
    } setters[] = {
            {"origin", [](KtDbOrdinateDimension &d) { return d.setOrigin(KtGePoint3d(7, 7, 7)); }},
            {"feature",
             [](KtDbOrdinateDimension &d) { return d.setDefiningPoint(KtGePoint3d(8, 8, 8)); }},
            {"leader",
             [](KtDbOrdinateDimension &d) { return d.setLeaderEndPoint(KtGePoint3d(9, 9, 9)); }},
            {"y datum", [](KtDbOrdinateDimension &d) { return d.useYAxis(); }},
    };

    for (const auto &s : setters) {
        SCOPED_TRACE(s.name);
        // Cleared before each change; otherwise the flag left by the previous setter would let a
        // setter that forgets to raise it pass.
        imp->setRecomputeFlag(false);
        EXPECT_EQ(s.change(dimension), Tavo::eOk);
        EXPECT_TRUE(imp->recomputeFlag());
    }
    // Checked after all setters have run, with a different value for each point, so a setter that
    // wrote into a neighbour's point would show here.
    ordinateExpectPoint(dimension.origin(), KtGePoint3d(7, 7, 7));
    ordinateExpectPoint(dimension.definingPoint(), KtGePoint3d(8, 8, 8));
    ordinateExpectPoint(dimension.leaderEndPoint(), KtGePoint3d(9, 9, 9));
    EXPECT_TRUE(dimension.isUsingYAxis());

    GUID id{};
    EXPECT_EQ(dimension.getClassID(&id), Tavo::eOk);
    const GUID expected = {
            0x474A9950, 0x2A60, 0x4989, {0x93, 0x4D, 0xB0, 0xE0, 0x75, 0x8A, 0x46, 0x47}};
    EXPECT_EQ(std::memcmp(&id, &expected, sizeof id), 0);

    // The recomputor comes from the implementation and goes back through releaseRecomputor, not
    // through delete. The dynamic_cast gives null both for another kind of recomputor and for no
    // recomputor at all.
    KtDimRecomputor *recomputor = imp->createRecomputor();
    EXPECT_NE(dynamic_cast<KtOrdinateDimRecomputor *>(recomputor), nullptr);
    imp->releaseRecomputor(recomputor);
}

// ---- DWG ------------------------------------------------------------------------------------

TEST_F(KtDbOrdinateDimensionTest, DwgKeepsThePointsAndReadsTheDatumFromTheLowestFlagBit)
{
    const KtDbObjectId style = addStyle(L"Ordinate");
    std::unique_ptr<KtDbOrdinateDimension> source = makeX(style);
    {
        PvLinearDimDwgFiler filer(KtDb::kFileFiler);
        ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbOrdinateDimension back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        // The reader must use up exactly what the writer produced. A field skipped on either side
        // would leave the position short of the length, even if the points happened to agree.
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
        EXPECT_TRUE(back.isUsingXAxis());
        ordinateExpectPoint(back.origin(), KtGePoint3d(1, 1, 0));
        ordinateExpectPoint(back.definingPoint(), KtGePoint3d(4, 3, 0));
        ordinateExpectPoint(back.leaderEndPoint(), KtGePoint3d(4, 8, 0));
    }

    // Only bit 0 decides: 2 has a higher bit alone and gives the Y datum, 3 adds bit 0 and gives
    // the X datum, and 0xFE sets all bits but the lowest and is still the Y datum.
    const struct
    {
        unsigned char flags;
        bool xDatum;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}, {0xFE, false}};

    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        PvLinearDimDwgFiler filer(KtDb::kFileFiler);
        // The qualified name calls the base class version directly, so just the common dimension
        // part is written. The test then adds the ordinate part by hand, three points and the flag
        // byte, which lets it store flag values the normal writer need not produce.
        ASSERT_EQ(ordinateImp(source.get())->KtDbDimensionImp::dwgOutFields(&filer), Tavo::eOk);
        for (int i = 0; i < 3; ++i)
            (void)filer.writePoint3d(KtGePoint3d(i, i, i));
        (void)filer.writeUInt8(c.flags);
        filer.rewindForRead();
        KtDbOrdinateDimension back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(back.isUsingXAxis(), c.xDatum);
        // The point (2,2,2) was the third one written, so this also fixes the leader end as the
        // last point before the flag byte.
        ordinateExpectPoint(back.leaderEndPoint(), KtGePoint3d(2, 2, 2));
    }
}

// ---- DXF ------------------------------------------------------------------------------------

TEST_F(KtDbOrdinateDimensionTest, DxfWritesItsPointsAndOnlyAResbufChainTheLinearGroups)
{
    const KtDbObjectId style = addStyle(L"Ordinate");
    std::unique_ptr<KtDbOrdinateDimension> dimension = makeX(style);
    for (const int type : {static_cast<int>(KtDb::kFileFiler), static_cast<int>(KtDb::kBagFiler)}) {
        SCOPED_TRACE(type);
        // The two filer types differ on purpose: the file filer gets the two ordinate points
        // alone, the bag filer also gets groups 15, 16, 40 and 50.
        const bool bag = type == KtDb::kBagFiler;
        PvLinearDimDxfOut out(type);
        ASSERT_EQ(dimension->dxfOutFields(&out), Tavo::eOk);
        const std::vector<PvDbDxfGroup> own =
                pvDbDxfOwnGroups(out.groups, L"AcDbOrdinateDimension");
        std::vector<short> codes;
        for (const PvDbDxfGroup &group : own)
            codes.push_back(group.code);
        const std::vector<short> expected =
                bag ? std::vector<short>{13, 14, 15, 16, 40, 50} : std::vector<short>{13, 14};
        EXPECT_EQ(codes, expected);
        // Group 13 is the feature and group 14 the leader end; whatever follows them in the bag
        // output has to be zero.
        EXPECT_EQ(own[0].numbers, (std::vector<double>{4, 3, 0}));
        EXPECT_EQ(own[1].numbers, (std::vector<double>{4, 8, 0}));
        for (std::size_t i = 2; i < own.size(); ++i)
            for (double v : own[i].numbers)
                EXPECT_EQ(v, 0.0) << own[i].code;
        // The datum travels in group 70 of the common part.
        const PvDbDxfGroup *flags = out.find(70);
        ASSERT_NE(flags, nullptr);
        // The mask 0x4F keeps the type in the low bits and the X-datum bit 64, and drops 32 and
        // 128, which say nothing about type or datum. The expected value is 6 + 64 = 70.
        EXPECT_EQ(static_cast<int>(flags->numbers[0]) & 0x4F, 6 | 64);
    }
}

TEST_F(KtDbOrdinateDimensionTest, DxfReadsTheDatumAndPointsAndSkipsTheLinearGroups)
{
    // The style has to exist in the database before reading, since group 3 of the data refers to
    // it by name.
    addStyle(L"Ordinate");
    // Group 70 holds 70 = 6 + 64, an ordinate dimension with X datum. Groups 15, 40 and 50 at the
    // end carry non-zero values, so a reader that took them for its own points would be noticed.
    const std::string groups = "100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n10\n1\n20\n1\n30\n0\n"
                               "11\n4\n21\n9\n31\n0\n70\n70\n3\nOrdinate\n"
                               "100\nAcDbOrdinateDimension\n13\n4\n23\n3\n33\n0\n"
                               "14\n4\n24\n8\n34\n0\n15\n9\n25\n9\n35\n9\n40\n5.0\n50\n1.0\n";
    PvEntityDxfGroups dxf(db.get(), groups, false, "DIMENSION");
    // Makes the filer stop at the group 100 markers, so that each class level reads its own
    // section and leaves the next one to the derived class.
    dxf.filer->haltAtClassBoundries(true);
    KtDbOrdinateDimension dimension;
    ASSERT_EQ(dimension.dxfInFields(dxf.filer.get()), Tavo::eOk);
    EXPECT_TRUE(dimension.isUsingXAxis());
    ordinateExpectPoint(dimension.origin(), KtGePoint3d(1, 1, 0));
    ordinateExpectPoint(dimension.definingPoint(), KtGePoint3d(4, 3, 0));
    ordinateExpectPoint(dimension.leaderEndPoint(), KtGePoint3d(4, 8, 0));
    ordinateExpectPoint(dimension.textPosition(), KtGePoint3d(4, 9, 0));
    EXPECT_FALSE(dimension.dimensionStyle().isNull());
}

// ---- R12 DXF --------------------------------------------------------------------------------

TEST_F(KtDbOrdinateDimensionTest, R12ReadsEveryPointTheFlagsAndTheElevation)
{
    // This is the style expected in all three cases; "Named" is added only so that the name in the
    // last case does exist in the filer's database.
    const KtDbObjectId standard = addStandard();
    (void)addStyle(L"Named");
    // All points have z = 2, which makes a replaced z visible: after an elevation of 5 a moved
    // point has z 5, an untouched one still 2.
    const std::string common = "8\n0\n1\nabc\n10\n1\n20\n1\n30\n2\n11\n4\n21\n9\n31\n2\n"
                               "13\n4\n23\n3\n33\n2\n14\n4\n24\n8\n34\n2\n";

    // The flags add up from the type 6, 64 for the X datum and 128 for user-placed text: 6 is a Y
    // datum, 70 = 6 + 64 an X datum, 198 = 6 + 64 + 128 an X datum with placed text. An elevation
    // of zero counts like none, so z stays 2.
    const struct
    {
        const char *name;
        std::string extra;
        double z; // of origin and text
        bool xDatum;
        bool userText;
        KtDbObjectId style;
    } cases[] = {
            {"no elevation", "70\n6\n", 2.0, false, false, standard},
            {"zero elevation", "38\n0\n70\n70\n", 2.0, true, false, standard},
            // A dimension outside a database does not look its style name up.
            {"elevation", "38\n5\n70\n198\n3\nNamed\n", 5.0, true, true, standard},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PvEntityDxfGroups dxf(db.get(), common + c.extra, false, "DIMENSION");
        KtDbOrdinateDimension dimension;
        KtDbOrdinateDimensionImp *imp = ordinateImp(&dimension);
        ASSERT_EQ(imp->dxfInFields_R12(dxf.filer.get()), Tavo::eOk);
        EXPECT_EQ(dimension.isUsingXAxis(), c.xDatum);
        EXPECT_EQ(dimension.isUsingDefaultTextPosition(), !c.userText);
        ordinateExpectPoint(dimension.origin(), KtGePoint3d(1, 1, c.z));
        ordinateExpectPoint(dimension.textPosition(), KtGePoint3d(4, 9, c.z));
        // The feature and the leader end are not moved to the elevation.
        ordinateExpectPoint(dimension.definingPoint(), KtGePoint3d(4, 3, 2));
        ordinateExpectPoint(dimension.leaderEndPoint(), KtGePoint3d(4, 8, 2));
        EXPECT_EQ(dimension.dimensionStyle(), c.style);
        wchar_t *text = dimension.dimensionText();
        EXPECT_STREQ(text, L"abc");
        // dimensionText hands out an array that the caller owns and releases with delete[].
        delete[] text;
    }
}

TEST_F(KtDbOrdinateDimensionTest, R12StyleNameWithoutAnyDatabaseKeepsTheStyle)
{
    const KtDbObjectId style = addStyle(L"Kept");
    // The filer has no database either, so the name in group 3 cannot be looked up anywhere.
    // Groups 13 and 23 come after it to show that reading goes on past the name.
    PvEntityDxfGroups dxf(nullptr, "8\n0\n70\n6\n3\nKept\n13\n4\n23\n3\n", false, "DIMENSION");
    KtDbOrdinateDimension dimension(false, KtGePoint3d(), KtGePoint3d(), nullptr, style);
    ASSERT_EQ(dimension.database(), nullptr);
    ASSERT_EQ(ordinateImp(&dimension)->dxfInFields_R12(dxf.filer.get()), Tavo::eOk);
    EXPECT_EQ(dimension.dimensionStyle(), style);
    ordinateExpectPoint(dimension.definingPoint(), KtGePoint3d(4, 3, 0));
}

TEST_F(KtDbOrdinateDimensionTest, R12WritesThePointsIn3dFromRelease12And2dBefore)
{
    std::unique_ptr<KtDbOrdinateDimension> dimension = makeX(addStyle(L"Ordinate"));
    // A feature z of 2 makes the third coordinate matter: the 3D form has to carry it, while the
    // 2D form drops it and ends after y.
    ASSERT_EQ(dimension->setDefiningPoint(KtGePoint3d(4, 3, 2)), Tavo::eOk);
    for (const auto version : {KtDb::kDwgAC1009, static_cast<KtDb::KtDbDwgVersion>(11)}) {
        SCOPED_TRACE(static_cast<int>(version));
        PvLinearDimDxfOut out(KtDb::kFileFiler, version);
        ASSERT_EQ(ordinateImp(dimension.get())->dxfOutFields_R12(&out), Tavo::eOk);
        const PvDbDxfGroup *feature = out.find(13);
        const PvDbDxfGroup *leader = out.find(14);
        ASSERT_NE(feature, nullptr);
        ASSERT_NE(leader, nullptr);
        if (version == KtDb::kDwgAC1009) {
            EXPECT_EQ(feature->numbers, (std::vector<double>{4, 3, 2}));
            EXPECT_EQ(leader->numbers, (std::vector<double>{4, 8, 0}));
        } else {
            EXPECT_EQ(feature->numbers, (std::vector<double>{4, 3}));
            EXPECT_EQ(leader->numbers, (std::vector<double>{4, 8}));
        }
    }
}

// ---- LIST -----------------------------------------------------------------------------------

TEST_F(KtDbOrdinateDimensionTest, ListNamesTheDatumAndEachPointUnderItsOwnLabel)
{
    PvLinearDimListHost host;
    host.setWorkingDatabase(db.get());
    KtDbHostApplicationServices *former = s_pServices;
    // From here on the output of list() lands in host.shown, where the labels are searched.
    s_pServices = &host;
    std::unique_ptr<KtDbOrdinateDimension> dimension = makeX(addStyle(L"Ordinate"));
    const std::wstring pad(16, L' ');
    const auto at = [&](const std::wstring &label) { return host.shown.find(label); };

    dimension->list();
    const std::size_t kind = at(L"Ordinate X Dimension");
    const std::size_t leader = at(L"Leader definition point:");
    const std::size_t feature = at(L"Feature definition point:");
    EXPECT_NE(at(L"Dim Text point:"), std::wstring::npos);
    EXPECT_NE(at(L"Text:  As measured"), std::wstring::npos);
    // These three stop the test on failure, because the offsets are used to cut the text below and
    // substr throws when its start is npos.
    ASSERT_NE(kind, std::wstring::npos);
    ASSERT_NE(leader, std::wstring::npos);
    ASSERT_NE(feature, std::wstring::npos);
    EXPECT_LT(kind, leader);
    EXPECT_LT(leader, feature);
    // Each label carries its own point: the leader end (y 8) and the feature (y 3).
    const std::wstring leaderLine = host.shown.substr(leader, feature - leader);
    const std::wstring featureLine = host.shown.substr(feature);
    EXPECT_NE(leaderLine.find(L"8.0000"), std::wstring::npos)
            << std::string(leaderLine.begin(), leaderLine.end());
    // The leader end is (4,8,0) and the feature (4,3,0), so y is the only coordinate that differs.
    // Asking for the one value and against the other catches the two points being printed under
    // each other's label.
    EXPECT_EQ(leaderLine.find(L"3.0000"), std::wstring::npos);
    EXPECT_NE(featureLine.find(L"3.0000"), std::wstring::npos)
            << std::string(featureLine.begin(), featureLine.end());
    EXPECT_EQ(featureLine.find(L"8.0000"), std::wstring::npos);

    // Without clearing, the searches would also run over the first listing.
    host.shown.clear();
    ASSERT_EQ(dimension->useYAxis(), Tavo::eOk);
    ASSERT_EQ(dimension->setDimensionText(L"typed"), Tavo::eOk);
    dimension->list();
    EXPECT_NE(at(L"Ordinate Y Dimension"), std::wstring::npos);
    EXPECT_NE(at(L"User input text:  typed"), std::wstring::npos);

    host.setWorkingDatabase(nullptr);
    s_pServices = former;
}

// ---- Grips, snaps and transforms ------------------------------------------------------------

TEST_F(KtDbOrdinateDimensionTest, GripsAndNodeSnapsAreItsPoints)
{
    std::unique_ptr<KtDbOrdinateDimension> dimension = makeX(addStyle(L"Ordinate"));
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(dimension->getGripPoints(grips, modes, ids), Tavo::eOk);
    // The order feature, leader end, origin, text gives the grip indices 0 to 3 that
    // moveGripPointsAt takes in the tests below.
    ASSERT_EQ(grips.length(), 4);
    ordinateExpectPoint(grips[0], KtGePoint3d(4, 3, 0));
    ordinateExpectPoint(grips[1], KtGePoint3d(4, 8, 0));
    ordinateExpectPoint(grips[2], KtGePoint3d(1, 1, 0));
    ordinateExpectPoint(grips[3], KtGePoint3d(4, 9, 0));

    KtArray<KtGePoint3d> snaps;
    ASSERT_EQ(dimension->getOsnapPoints(KtDb::kOsModeNode, 0, KtGePoint3d(), KtGePoint3d(),
                                        KtGeMatrix3d::kIdentity, snaps),
              Tavo::eOk);
    // One fewer than the grips: the datum origin can be gripped but is not offered as a node snap.
    ASSERT_EQ(snaps.length(), 3);
    ordinateExpectPoint(snaps[0], KtGePoint3d(4, 3, 0));
    ordinateExpectPoint(snaps[1], KtGePoint3d(4, 8, 0));
    ordinateExpectPoint(snaps[2], KtGePoint3d(4, 9, 0));
    // Other modes look at the block, which a dimension in memory does not have.
    snaps.setLogicalLength(0);
    EXPECT_NE(dimension->getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                        KtGeMatrix3d::kIdentity, snaps),
              Tavo::eOk);
    EXPECT_TRUE(snaps.isEmpty());
}

TEST_F(KtDbOrdinateDimensionTest, TransformMovesEveryPointAndRefusesANonUniformScale)
{
    std::unique_ptr<KtDbOrdinateDimension> dimension = makeX(addStyle(L"Ordinate"));
    KtGeMatrix3d stretch;
    // Scales x by 2 and leaves y and z alone, the simplest non-uniform scale.
    stretch(0, 0) = 2.0;
    EXPECT_EQ(dimension->transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    ordinateExpectPoint(dimension->definingPoint(), KtGePoint3d(4, 3, 0));

    const KtGeMatrix3d turn = KtGeMatrix3d::rotation(kOrdinateHalfPi, KtGeVector3d::kZAxis);
    // The right-hand factor acts first: a quarter turn about the world origin, then the shift by
    // (1,2). A point (x,y) goes to (1 - y, x + 2), so the feature (4,3) ends at (-2,6) and the
    // text (4,9) at (-8,6). The other order would give different points.
    ASSERT_EQ(dimension->transformBy(KtGeMatrix3d::translation(KtGeVector3d(1, 2, 0)) * turn),
              Tavo::eOk);
    ordinateExpectPoint(dimension->origin(), KtGePoint3d(0, 3, 0));
    ordinateExpectPoint(dimension->definingPoint(), KtGePoint3d(-2, 6, 0));
    ordinateExpectPoint(dimension->leaderEndPoint(), KtGePoint3d(-7, 6, 0));
    ordinateExpectPoint(dimension->textPosition(), KtGePoint3d(-8, 6, 0));
}

TEST_F(KtDbOrdinateDimensionTest, MovingGripsFollowsTheRulesOfEachCombination)
{
    const KtDbObjectId style = addStyle(L"Ordinate");
    // The long way down carries the text from y 9 to y -11, past the feature at y 3, so the case
    // that drags the text alone has to turn the leader to the other side.
    const KtGeVector3d offset(1, -20, 0);
    // The makeX points again: feature, leader end, origin and text. The table states each result
    // as one of these, unmoved or shifted by the offset.
    const KtGePoint3d d(4, 3, 0), l(4, 8, 0), o(1, 1, 0), t(4, 9, 0);
    const auto moved = [&](const KtGePoint3d &p) { return p + offset; };

    // A single grip moves its own point, and a dragged text takes the leader end along unless
    // tmove is 2. With several grips, points that were not picked may follow: origin with text
    // also moves the leader end, while feature with text, or feature with leader end, moves all
    // four points. An index beyond the grips, or the same index twice, moves nothing. Only the
    // text dragged alone with tmove 2 becomes user-placed.
    const struct
    {
        const char *name;
        std::vector<int> indices;
        int tmove;
        KtGePoint3d feature, leader, origin, text;
        bool userText;
    } cases[] = {
            {"feature", {0}, 0, moved(d), l, o, t, false},
            {"leader end", {1}, 0, d, moved(l), o, t, false},
            {"origin", {2}, 0, d, l, moved(o), t, false},
            // The text goes below the feature: the leader end moves to its upper side, one
            // unit from it as before.
            {"text follows", {3}, 0, d, KtGePoint3d(5, -10, 0), o, moved(t), false},
            {"text alone", {3}, 2, d, l, o, moved(t), true},
            {"no such grip", {4}, 0, d, l, o, t, false},
            {"feature and origin", {0, 2}, 0, moved(d), l, moved(o), t, false},
            {"leader end and origin", {1, 2}, 0, d, moved(l), moved(o), t, false},
            {"origin and text", {2, 3}, 0, d, moved(l), moved(o), moved(t), false},
            {"leader end and text", {1, 3}, 0, d, moved(l), o, moved(t), false},
            {"feature and text", {0, 3}, 0, moved(d), moved(l), moved(o), moved(t), false},
            {"feature and text, text alone", {0, 3}, 2, moved(d), l, o, moved(t), false},
            {"feature, leader end, text", {0, 1, 3}, 0, moved(d), moved(l), o, moved(t), false},
            {"feature, leader end", {0, 1}, 0, moved(d), moved(l), moved(o), moved(t), false},
            {"repeated", {1, 1}, 0, d, l, o, t, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that the offsets do not add up from one case to the next.
        std::unique_ptr<KtDbOrdinateDimension> dimension = makeX(style);
        // A value of 0 sets no override and leaves the choice to the style.
        if (c.tmove != 0) {
            ASSERT_EQ(dimension->setDimtmove(c.tmove), Tavo::eOk);
        }
        KtDbOrdinateDimensionImp *imp = ordinateImp(dimension.get());
        // Cleared only after the dimension is set up, since its setters raise the flag as well.
        imp->setRecomputeFlag(false);
        KtArray<int> indices;
        for (int i : c.indices)
            indices.append(i);
        ASSERT_EQ(dimension->moveGripPointsAt(indices, offset), Tavo::eOk);
        ordinateExpectPoint(dimension->definingPoint(), c.feature);
        ordinateExpectPoint(dimension->leaderEndPoint(), c.leader);
        ordinateExpectPoint(dimension->origin(), c.origin);
        ordinateExpectPoint(dimension->textPosition(), c.text);
        EXPECT_EQ(dimension->isUsingDefaultTextPosition(), !c.userText);
        // Holds for the cases that move nothing too: an unknown or repeated index is accepted with
        // eOk and still asks for a rebuild.
        EXPECT_TRUE(imp->recomputeFlag());
    }
}

TEST_F(KtDbOrdinateDimensionTest, TextGripUnderAStyleWithDimtmove2KeepsTheLeaderEnd)
{
    KtDbDimStyleTableRecord *record = nullptr;
    // Here the setting comes from the style record, not from an override on the dimension, so the
    // grip code has to look at the value in effect.
    const KtDbObjectId style = addStyle(L"Free");
    ASSERT_EQ(ktdbOpenObjectAs(style, record, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(record->setDimtmove(2), Tavo::eOk);
    // The record is open for write and is closed before the dimension makes use of the style.
    ASSERT_EQ(record->close(), Tavo::eOk);
    std::unique_ptr<KtDbOrdinateDimension> dimension = makeX(style);
    KtArray<int> indices;
    indices.append(3);
    ASSERT_EQ(dimension->moveGripPointsAt(indices, KtGeVector3d(2, 2, 0)), Tavo::eOk);
    // The text goes from (4,9) to (6,11) while the leader end stays at (4,8), and the text now
    // counts as user-placed.
    ordinateExpectPoint(dimension->leaderEndPoint(), KtGePoint3d(4, 8, 0));
    ordinateExpectPoint(dimension->textPosition(), KtGePoint3d(6, 11, 0));
    EXPECT_FALSE(dimension->isUsingDefaultTextPosition());
}

TEST_F(KtDbOrdinateDimensionTest, MovingNoGripOrByNothingIsRefused)
{
    std::unique_ptr<KtDbOrdinateDimension> dimension = makeX(addStyle(L"Ordinate"));
    KtDbOrdinateDimensionImp *imp = ordinateImp(dimension.get());
    imp->setRecomputeFlag(false);
    KtArray<int> none;
    // Each call has just one reason to be refused: here the offset is valid and the list empty,
    // below the grip is valid and the offset zero.
    EXPECT_EQ(dimension->moveGripPointsAt(none, KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    KtArray<int> one;
    one.append(0);
    EXPECT_EQ(dimension->moveGripPointsAt(one, KtGeVector3d()), Tavo::eInvalidInput);
    ordinateExpectPoint(dimension->definingPoint(), KtGePoint3d(4, 3, 0));
    // A refused edit leaves the flag down, unlike an unknown grip index, which is accepted and
    // raises it.
    EXPECT_FALSE(imp->recomputeFlag());
}
