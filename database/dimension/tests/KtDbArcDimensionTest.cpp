// The arc length dimension: its data and overrides, DWG and DXF filing, grips and grip editing,
// snaps, transforms, listing, and its records in whole files of every generation.

#include "KtDbArcDimension.h"

#include "KtArcDimRecomputor.h"
#include "KtDbArcDimensionImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDimensionImp.h"
#include "KtDbDxfInFiler.h"
#include "KtDbLine.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtGeMatrix3d.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDimensionTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvLinearDimTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives the tests the implementation object behind a public dimension. Through it they reach what
// they need below the public interface: the recompute flag, the default text position, the type
// flag, the recomputor and the node snaps. Nothing here deletes the pointer; it belongs with the
// dimension it came from.
KtDbArcDimensionImp *arcImp(KtDbArcDimension *dimension)
{
    return KtDbArcDimensionImp::of(dimension);
}

::testing::AssertionResult arcSame(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    // The tolerance is an absolute distance of 1e-9, inclusive, because many expected points come
    // from sines, cosines and square roots and cannot be compared bit for bit. A failure prints
    // both points, which a bare true or false would hide.
    if (actual.distanceTo(expected) <= 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.x << "," << actual.y << "," << actual.z << " expected " << expected.x << ","
           << expected.y << "," << expected.z;
}

/// A new empty folder under TMPDIR (or /tmp), removed with its files at the end.
class ArcTestFolder
{
public:
    // A failed mkdtemp leaves the path empty instead of throwing, so a test has to check path()
    // before it builds file names from it; otherwise "/kinds.dwg" would land in the root folder.
    ArcTestFolder()
    {
        const char *tmp = std::getenv("TMPDIR");
        // TMPDIR counts only when it is set and not empty; an empty value would otherwise put the
        // folder directly under the root.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvarcdimXXXXXX";
        // mkdtemp overwrites the six X characters in place and expects a terminated string, so the
        // pattern is copied into a writable buffer with its own closing zero.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr)
            m_path = buffer.data();
    }

    ~ArcTestFolder()
    {
        // When no folder was made there is nothing to remove, and remove_all is not called with an
        // empty path.
        if (!m_path.empty())
            std::filesystem::remove_all(m_path);
    }

    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

// Shared base of these tests. Its quarter arc has round coordinates, so expected results can be
// worked out by hand: the arc point (5,5,0) lies on the 45 degree bisector at radius 5√2, about
// 7.07.
class KtDbArcDimensionTest : public PvDimensionTest
{
protected:
    /// The quarter arc of radius 10 about the origin from (10,0,0) to (0,10,0), its dimension
    /// arc through (5,5,0), the text at its default place.
    std::unique_ptr<KtDbArcDimension> makeQuarter(const KtDbObjectId &style)
    {
        // The constructor takes the centre first, then the two extension line origins, then the
        // arc point. The null text leaves the dimension to show its measured value.
        auto dimension = std::make_unique<KtDbArcDimension>(
                KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(0, 10, 0),
                KtGePoint3d(5, 5, 0), nullptr, style);
        // The position is given first and declared the default afterwards. The grip cases start
        // from this state: text at (5,5,0), yet not placed by the user, so that it may follow the
        // arc point or an origin.
        EXPECT_EQ(dimension->setTextPosition(KtGePoint3d(5, 5, 0)), Tavo::eOk);
        arcImp(dimension.get())->useDefaultTextPosition();
        return dimension;
    }
};

} // namespace

// ---- Data -----------------------------------------------------------------------------------

TEST_F(KtDbArcDimensionTest, ANewDimensionMeasuresTheWholeArcAndOnlyItsPointsRebuildTheBlock)
{
    const KtDbObjectId style = addStyle(L"Arc");
    // The four points all differ, so two arguments stored in each other's place would show in the
    // getters below.
    KtDbArcDimension dimension(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6), KtGePoint3d(7, 8, 9),
                               KtGePoint3d(2, 2, 2), L"<>", style);
    KtDbArcDimensionImp *imp = arcImp(&dimension);
    EXPECT_TRUE(arcSame(dimension.centerPoint(), KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(arcSame(dimension.xLine1Point(), KtGePoint3d(4, 5, 6)));
    EXPECT_TRUE(arcSame(dimension.xLine2Point(), KtGePoint3d(7, 8, 9)));
    EXPECT_TRUE(arcSame(dimension.arcPoint(), KtGePoint3d(2, 2, 2)));
    EXPECT_FALSE(dimension.isPartial());
    EXPECT_EQ(dimension.arcStartParam(), 0.0);
    EXPECT_EQ(dimension.arcEndParam(), 0.0);
    EXPECT_FALSE(dimension.hasLeader());
    EXPECT_EQ(dimension.arcSymbolType(), 0);
    EXPECT_EQ(imp->getDimTypeFlag(), 8);

    // Each row holds a label for the trace, whether the change must raise the recompute flag, and
    // the setter call. The lambdas capture nothing, which lets them convert to plain function
    // pointers. The four points that define the arc raise the flag; the partial and leader data do
    // not.
    const struct
    {
        const char *name;
        bool rebuilds;
        Tavo::ErrorStatus (*change)(KtDbArcDimension &);
    } setters[] = {
            {"arc", true, [](KtDbArcDimension &d) { return d.setArcPoint(KtGePoint3d(3, 3, 3)); }},
            {"first", true,
             [](KtDbArcDimension &d) { return d.setXLine1Point(KtGePoint3d(4, 4, 4)); }},
            {"second", true,
             [](KtDbArcDimension &d) { return d.setXLine2Point(KtGePoint3d(5, 5, 5)); }},
            {"centre", true,
             [](KtDbArcDimension &d) { return d.setCenterPoint(KtGePoint3d(6, 6, 6)); }},
            {"partial", false, [](KtDbArcDimension &d) { return d.setIsPartial(true); }},
            {"start", false, [](KtDbArcDimension &d) { return d.setArcStartParam(0.25); }},
            {"end", false, [](KtDbArcDimension &d) { return d.setArcEndParam(0.75); }},
            {"leader", false, [](KtDbArcDimension &d) { return d.setHasLeader(true); }},
            {"leader 1", false,
             [](KtDbArcDimension &d) { return d.setLeader1Point(KtGePoint3d(7, 7, 7)); }},
            {"leader 2", false,
             [](KtDbArcDimension &d) { return d.setLeader2Point(KtGePoint3d(8, 8, 8)); }},
    };

    for (const auto &s : setters) {
        SCOPED_TRACE(s.name);
        // The flag is cleared before each setter. Without this, the flag raised by the "arc" row
        // would still be up for the later rows, and those expecting false would fail while those
        // expecting true would prove nothing.
        imp->setRecomputeFlag(false);
        EXPECT_EQ(s.change(dimension), Tavo::eOk);
        EXPECT_EQ(imp->recomputeFlag(), s.rebuilds);
    }
    // These values are read after all ten setters have run, so they also show that no later setter
    // overwrote an earlier field: the arc point set first is still (3,3,3) although the centre was
    // moved afterwards.
    EXPECT_TRUE(arcSame(dimension.arcPoint(), KtGePoint3d(3, 3, 3)));
    EXPECT_TRUE(arcSame(dimension.centerPoint(), KtGePoint3d(6, 6, 6)));
    EXPECT_TRUE(dimension.isPartial());
    EXPECT_EQ(dimension.arcStartParam(), 0.25);
    EXPECT_EQ(dimension.arcEndParam(), 0.75);
    EXPECT_TRUE(dimension.hasLeader());
    EXPECT_TRUE(arcSame(dimension.leader1Point(), KtGePoint3d(7, 7, 7)));
    EXPECT_TRUE(arcSame(dimension.leader2Point(), KtGePoint3d(8, 8, 8)));

    GUID id{};
    EXPECT_EQ(dimension.getClassID(&id), Tavo::eOk);
    // The bytes can be compared with memcmp because a GUID is 4 + 2 + 2 + 8 bytes with no padding
    // between its fields.
    const GUID expected = {
            0xDEC82D34, 0xD44B, 0x4F82, {0xBC, 0x12, 0x84, 0xD0, 0x5D, 0xC4, 0x8F, 0x6B}};
    EXPECT_EQ(std::memcmp(&id, &expected, sizeof id), 0);
    // The recomputor is handed back through releaseRecomputor and not deleted here. The type check
    // is an EXPECT, so a wrong type still reaches the release.
    KtDimRecomputor *recomputor = imp->createRecomputor();
    EXPECT_NE(dynamic_cast<KtArcDimRecomputor *>(recomputor), nullptr);
    imp->releaseRecomputor(recomputor);
}

// The arc symbol is the dimension's DIMARCSYM: an override in its "ACAD" data when it has one,
// else what its style holds.
TEST_F(KtDbArcDimensionTest, TheArcSymbolIsAnOverrideOfTheStylesVariable)
{
    const KtDbObjectId style = addStyle(L"Arc");
    KtDbDimStyleTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(style, record, KtDb::kForWrite), Tavo::eOk);
    // The style gets 1, a value that differs from the 0 a new dimension answered in the test
    // above, so the next check can tell a value read from the style from a built-in default.
    ASSERT_EQ(record->setDimarcsym(1), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
    std::unique_ptr<KtDbArcDimension> dimension = makeQuarter(style);
    // The 1 comes from the style. The empty item list that follows shows that asking for the
    // symbol type does not write an override into the dimension.
    EXPECT_EQ(dimension->arcSymbolType(), 1);
    EXPECT_TRUE(pvDimAcadItems(dimension.get()).empty());

    ASSERT_EQ(dimension->setArcSymbolType(2), Tavo::eOk);
    EXPECT_EQ(dimension->arcSymbolType(), 2);
    // The override is a list of pairs between braces after the "DSTYLE" mark: first the number of
    // the variable, 90, then its value, 2. The style itself is not touched.
    EXPECT_EQ(pvDimAcadItems(dimension.get()),
              (std::vector<std::wstring>{L"1001:ACAD", L"1000:DSTYLE", L"1002:{", L"1070:90",
                                         L"1070:2", L"1002:}"}));
    // Zero is a real override and not a request to drop it: the dimension must answer 0 while its
    // style still holds 1. The list keeps six items because the value of the pair is replaced; a
    // second pair would make it eight.
    ASSERT_EQ(dimension->setArcSymbolType(0), Tavo::eOk);
    EXPECT_EQ(dimension->arcSymbolType(), 0);
    EXPECT_EQ(pvDimAcadItems(dimension.get()).size(), 6u) << "the entry is replaced";
}

TEST_F(KtDbArcDimensionTest, BothNewKindsAreRegisteredForTheirOwnRecords)
{
    // Both kinds go through the same checks, so each row carries what differs: the class object,
    // its registration call and the two names under which it is known in files.
    const struct
    {
        KtRxClass *cls;
        KtRxClass *(*rxInit)(AppNameChangeFuncPtr);
        const wchar_t *name;
        const wchar_t *dxfName;
    } kinds[] = {
            {KtDbArcDimension::desc(),
             [](AppNameChangeFuncPtr cb) { return KtDbArcDimension::rxInit(cb); },
             L"AcDbArcDimension", L"ARC_DIMENSION"},
            {KtDbRadialDimensionLarge::desc(),
             [](AppNameChangeFuncPtr cb) { return KtDbRadialDimensionLarge::rxInit(cb); },
             L"AcDbRadialDimensionLarge", L"LARGE_RADIAL_DIMENSION"},
    };

    for (const auto &kind : kinds) {
        // The wide name is narrowed one character at a time for the trace, which works because
        // these names are plain ASCII.
        SCOPED_TRACE(std::string(kind.dxfName, kind.dxfName + std::wcslen(kind.dxfName)));
        ASSERT_NE(kind.cls, nullptr);
        EXPECT_STREQ(kind.cls->name(), kind.name);
        EXPECT_STREQ(kind.cls->dxfName(), kind.dxfName);
        EXPECT_STREQ(kind.cls->appName(), L"VuzoduDED Classes");
        // The starting values 0 and -1 differ from the expected 25 and 0, so a getClassVersion
        // that left its arguments alone would fail both checks.
        int dwg = 0;
        int maintenance = -1;
        kind.cls->getClassVersion(dwg, maintenance);
        EXPECT_EQ(dwg, 25);
        EXPECT_EQ(maintenance, 0);
        EXPECT_EQ(kind.cls->proxyFlags(), 1025);
        EXPECT_TRUE(kind.cls->isDerivedFrom(KtDbDimension::desc()));
        // A second registration answers the class registered already.
        EXPECT_EQ(kind.rxInit(nullptr), kind.cls);
        // create() makes a new object that the caller owns, hence the unique_ptr. Its isA() must
        // be the very same class object, not just one with an equal name.
        std::unique_ptr<KtRxObject> made(kind.cls->create());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->isA(), kind.cls);
    }
}

// ---- DWG and DXF ----------------------------------------------------------------------------

TEST_F(KtDbArcDimensionTest, DwgKeepsEveryFieldInItsOrder)
{
    const KtDbObjectId style = addStyle(L"Arc");
    std::unique_ptr<KtDbArcDimension> source = makeQuarter(style);
    // Every field set here moves away from its initial value, so a field that was not written or
    // not read would come back as false or 0 and be noticed.
    ASSERT_EQ(source->setIsPartial(true), Tavo::eOk);
    ASSERT_EQ(source->setArcStartParam(0.5), Tavo::eOk);
    ASSERT_EQ(source->setArcEndParam(1.25), Tavo::eOk);
    ASSERT_EQ(source->setHasLeader(true), Tavo::eOk);
    ASSERT_EQ(source->setLeader1Point(KtGePoint3d(1, 2, 3)), Tavo::eOk);
    ASSERT_EQ(source->setLeader2Point(KtGePoint3d(4, 5, 6)), Tavo::eOk);

    PvLinearDimDwgFiler filer(KtDb::kFileFiler);
    ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
    // The same filer serves both directions: it is rewound to its start, and the second dimension
    // reads what the first one wrote.
    filer.rewindForRead();
    KtDbArcDimension back;
    ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
    // Reading has to end exactly where writing ended. A field left out or read twice moves the
    // position even where the values happen to agree.
    EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
    EXPECT_TRUE(arcSame(back.arcPoint(), KtGePoint3d(5, 5, 0)));
    EXPECT_TRUE(arcSame(back.xLine1Point(), KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(arcSame(back.xLine2Point(), KtGePoint3d(0, 10, 0)));
    EXPECT_TRUE(arcSame(back.centerPoint(), KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(back.isPartial());
    EXPECT_EQ(back.arcStartParam(), 0.5);
    EXPECT_EQ(back.arcEndParam(), 1.25);
    EXPECT_TRUE(back.hasLeader());
    EXPECT_TRUE(arcSame(back.leader1Point(), KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(arcSame(back.leader2Point(), KtGePoint3d(4, 5, 6)));

    // The order on the wire: arc point, origins, centre, flags and parameters, leader points.
    PvLinearDimDwgFiler raw(KtDb::kFileFiler);
    // A round trip cannot notice a reader and a writer that share the same wrong order, so this
    // stream is written by hand. The qualified call runs the base class's part alone, bypassing
    // the arc dimension's own override; its own fields are then appended one by one.
    ASSERT_EQ(arcImp(source.get())->KtDbDimensionImp::dwgOutFields(&raw), Tavo::eOk);
    // Each point carries its place in the stream as its coordinates, (1,1,1) to (4,4,4), so a
    // value that lands in the wrong field tells which position it was read from. The doubles 7 and
    // 8 and the unequal flags serve the same purpose.
    for (int i = 1; i <= 4; ++i)
        (void)raw.writePoint3d(KtGePoint3d(i, i, i));
    (void)raw.writeBool(false);
    (void)raw.writeDouble(7.0);
    (void)raw.writeDouble(8.0);
    (void)raw.writeBool(true);
    (void)raw.writePoint3d(KtGePoint3d(5, 5, 5));
    (void)raw.writePoint3d(KtGePoint3d(6, 6, 6));
    // Reading starts again at the base class's data, since dwgInFields of the arc dimension reads
    // that part before its own fields.
    raw.rewindForRead();
    KtDbArcDimension ordered;
    ASSERT_EQ(ordered.dwgInFields(&raw), Tavo::eOk);
    EXPECT_TRUE(arcSame(ordered.arcPoint(), KtGePoint3d(1, 1, 1)));
    EXPECT_TRUE(arcSame(ordered.xLine1Point(), KtGePoint3d(2, 2, 2)));
    EXPECT_TRUE(arcSame(ordered.xLine2Point(), KtGePoint3d(3, 3, 3)));
    EXPECT_TRUE(arcSame(ordered.centerPoint(), KtGePoint3d(4, 4, 4)));
    EXPECT_FALSE(ordered.isPartial());
    EXPECT_EQ(ordered.arcStartParam(), 7.0);
    EXPECT_EQ(ordered.arcEndParam(), 8.0);
    EXPECT_TRUE(ordered.hasLeader());
    EXPECT_TRUE(arcSame(ordered.leader2Point(), KtGePoint3d(6, 6, 6)));
}

TEST_F(KtDbArcDimensionTest, DxfWritesTheSameGroupsToEveryFilerAndReadsThemBack)
{
    const KtDbObjectId style = addStyle(L"Arc");
    std::unique_ptr<KtDbArcDimension> dimension = makeQuarter(style);
    ASSERT_EQ(dimension->setHasLeader(true), Tavo::eOk);
    ASSERT_EQ(dimension->setLeader2Point(KtGePoint3d(1, 1, 0)), Tavo::eOk);
    // A file filer and a bag filer must receive identical groups; the kind makes no shortcut for
    // either of them.
    for (const int type : {static_cast<int>(KtDb::kFileFiler), static_cast<int>(KtDb::kBagFiler)}) {
        SCOPED_TRACE(type);
        PvLinearDimDxfOut out(type);
        ASSERT_EQ(dimension->dxfOutFields(&out), Tavo::eOk);
        // Only the groups in the section of this class are kept. The arc point is not among them:
        // it travels as group 10 of the AcDbDimension section, as the text read further down
        // shows.
        const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(out.groups, L"AcDbArcDimension");
        std::vector<short> codes;
        for (const PvDbDxfGroup &group : own)
            codes.push_back(group.code);
        // All nine groups are written even when they hold initial values: the partial flag is off
        // and the first leader point was not set, yet 70, 40, 41 and 16 are present.
        EXPECT_EQ(codes, (std::vector<short>{13, 14, 15, 70, 40, 41, 71, 16, 17}));
        // The checks below index up to own[8], so a shorter list has to end the test here.
        ASSERT_EQ(own.size(), 9u);
        // Indexes follow the order of the codes: 0 is group 13, the first origin; 2 is 15, the
        // centre; 3 is 70, the partial flag; 6 is 71, the leader flag; 8 is 17, the second leader
        // point.
        EXPECT_EQ(own[0].numbers, (std::vector<double>{10, 0, 0}));
        EXPECT_EQ(own[2].numbers, (std::vector<double>{0, 0, 0}));
        EXPECT_EQ(own[3].numbers, (std::vector<double>{0}));
        EXPECT_EQ(own[6].numbers, (std::vector<double>{1}));
        EXPECT_EQ(own[8].numbers, (std::vector<double>{1, 1, 0}));
    }

    // Any non-zero flag is on; a group the kind does not have is passed over.
    const std::string groups = "100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n10\n5\n20\n5\n30\n0\n"
                               "70\n8\n3\nArc\n100\nAcDbArcDimension\n13\n10\n23\n0\n33\n0\n"
                               "14\n0\n24\n10\n34\n0\n15\n0\n25\n0\n35\n0\n70\n2\n40\n0.5\n"
                               "41\n1.5\n71\n3\n16\n1\n26\n2\n36\n3\n17\n4\n27\n5\n37\n6\n"
                               "50\n9.0\n";
    PvEntityDxfGroups dxf(db.get(), groups, false, "ARC_DIMENSION");
    // Code 70 occurs twice in the text, as 8 in the AcDbDimension section and as 2 in the section
    // of this class. Stopping at the class marks keeps each class to its own groups, so the 8 is
    // not taken for the partial flag.
    dxf.filer->haltAtClassBoundries(true);
    KtDbArcDimension back;
    ASSERT_EQ(back.dxfInFields(dxf.filer.get()), Tavo::eOk);
    // The flags are written as 2 and 3 in the text and both must read as true, so the reader may
    // not compare with 1. Group 50 at the end must not make the read fail.
    EXPECT_TRUE(back.isPartial());
    EXPECT_TRUE(back.hasLeader());
    EXPECT_EQ(back.arcStartParam(), 0.5);
    EXPECT_EQ(back.arcEndParam(), 1.5);
    EXPECT_TRUE(arcSame(back.arcPoint(), KtGePoint3d(5, 5, 0)));
    EXPECT_TRUE(arcSame(back.xLine1Point(), KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(arcSame(back.xLine2Point(), KtGePoint3d(0, 10, 0)));
    EXPECT_TRUE(arcSame(back.leader1Point(), KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(arcSame(back.leader2Point(), KtGePoint3d(4, 5, 6)));
}

// ---- Grips, snaps, transforms and listing ----------------------------------------------------

TEST_F(KtDbArcDimensionTest, GripsAreTheOriginsTheArcPointAndTheTextButNotTheCentre)
{
    const KtDbObjectId style = addStyle(L"Arc");
    std::unique_ptr<KtDbArcDimension> dimension = makeQuarter(style);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(dimension->getGripPoints(grips, modes, ids), Tavo::eOk);
    // The position of a grip in this array is the index moveGripPointsAt takes: 0 and 1 for the
    // origins, 2 for the arc point, 3 for the text. Changing the order would make a drag move the
    // wrong point.
    ASSERT_EQ(grips.length(), 4);
    EXPECT_TRUE(arcSame(grips[0], KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(arcSame(grips[1], KtGePoint3d(0, 10, 0)));
    EXPECT_TRUE(arcSame(grips[2], KtGePoint3d(5, 5, 0)));
    // Grips 2 and 3 coincide here because the default text sits on the arc point; they are still
    // two separate grips.
    EXPECT_TRUE(arcSame(grips[3], KtGePoint3d(5, 5, 0)));
    KtDbGripDataPtrArray data;
    // The overload that fills grip data objects answers that it is not implemented, so the grips
    // are to be had from the point arrays above.
    EXPECT_EQ(dimension->getGripPoints(data, 1.0, 3, KtGeVector3d::kZAxis, 0),
              Tavo::eNotImplementedYet);

    KtArray<KtGePoint3d> snaps;
    KtArray<int> geomIds;
    ASSERT_EQ(arcImp(dimension.get())
                      ->getOsnapPoints(KtDb::kOsModeNode, 0, KtGePoint3d(), KtGePoint3d(),
                                       KtGeMatrix3d::kIdentity, snaps, geomIds),
              Tavo::eOk);
    // Node snaps have their own order, arc point, origins, centre, text, and include the centre
    // that has no grip. An index from one list must not be used with the other.
    ASSERT_EQ(snaps.length(), 5);
    EXPECT_TRUE(arcSame(snaps[0], KtGePoint3d(5, 5, 0)));
    EXPECT_TRUE(arcSame(snaps[1], KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(arcSame(snaps[2], KtGePoint3d(0, 10, 0)));
    EXPECT_TRUE(arcSame(snaps[3], KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(arcSame(snaps[4], KtGePoint3d(5, 5, 0)));
}

TEST_F(KtDbArcDimensionTest, DraggingGripsKeepsTheArcPointAThirdIntoTheAngleAndPlacesTheText)
{
    const KtDbObjectId style = addStyle(L"Arc");
    const double pi = 3.14159265358979323846;
    // Radius of the arc grip after it moves from (5,5) to (6,6): 6√2, about 8.49. The quarter runs
    // from 0 to 90 degrees, so a third is 30 degrees and the arc point becomes about (7.35, 4.24),
    // while the text stays on the bisector at (6,6).
    const double r8 = 6.0 * std::sqrt(2.0);
    // Radius of (5,5) and also of (-5,-5), about 7.07. In the case outside the quarter the
    // remaining 270 degrees count from the second ray at 90: a third of them leads to 180 degrees,
    // giving (-7.07, 0), and the bisector at 225 degrees gives the text (-5,-5).
    const double r5 = 5.0 * std::sqrt(2.0);

    // Each case names the grips to move, the offset, and the state expected afterwards. In "arc
    // and text grips" the result equals that of the arc grip alone: the text follows the arc and
    // does not count as placed by the user, whatever the order of the indexes.
    const struct
    {
        const char *name;
        std::vector<int> indices;
        KtGeVector3d offset;
        KtGePoint3d arc;
        KtGePoint3d text;
        bool userText;
        KtGePoint3d first;
    } cases[] = {
            // Inside the quarter: a third of 90 degrees at the new radius, text on the bisector.
            {"arc grip",
             {2},
             KtGeVector3d(1, 1, 0),
             KtGePoint3d(r8 * std::cos(pi / 6), r8 * std::sin(pi / 6), 0),
             KtGePoint3d(6, 6, 0),
             false,
             KtGePoint3d(10, 0, 0)},
            // Outside it the other angle counts, from the second ray.
            {"arc grip outside",
             {2},
             KtGeVector3d(-10, -10, 0),
             KtGePoint3d(-r5, 0, 0),
             KtGePoint3d(-5, -5, 0),
             false,
             KtGePoint3d(10, 0, 0)},
            {"arc and text grips",
             {3, 2},
             KtGeVector3d(1, 1, 0),
             KtGePoint3d(r8 * std::cos(pi / 6), r8 * std::sin(pi / 6), 0),
             KtGePoint3d(6, 6, 0),
             false,
             KtGePoint3d(10, 0, 0)},
            // The text alone goes where it is put; the arc point keeps its place.
            {"text grip",
             {3},
             KtGeVector3d(2, 0, 0),
             KtGePoint3d(5, 5, 0),
             KtGePoint3d(7, 5, 0),
             true,
             KtGePoint3d(10, 0, 0)},
            // An origin moved alone sends the text to its default place: the bisector of the
            // angle from -45 to 90 degrees.
            {"origin",
             {0},
             KtGeVector3d(0, -10, 0),
             KtGePoint3d(5, 5, 0),
             KtGePoint3d(r5 * std::cos(pi / 8), r5 * std::sin(pi / 8), 0),
             false,
             KtGePoint3d(10, -10, 0)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new quarter, because every expected point is worked out from the
        // undragged positions.
        std::unique_ptr<KtDbArcDimension> dimension = makeQuarter(style);
        KtArray<int> indices;
        for (int i : c.indices)
            indices.append(i);
        // Building the dimension may leave the flag raised. It is cleared so that the last check
        // of the case proves that the drag itself asks for a new block, even when just the text
        // moved.
        arcImp(dimension.get())->setRecomputeFlag(false);
        ASSERT_EQ(dimension->moveGripPointsAt(indices, c.offset), Tavo::eOk);
        EXPECT_TRUE(arcSame(dimension->arcPoint(), c.arc));
        EXPECT_TRUE(arcSame(dimension->textPosition(), c.text));
        EXPECT_EQ(dimension->isUsingDefaultTextPosition(), !c.userText);
        EXPECT_TRUE(arcSame(dimension->xLine1Point(), c.first));
        // No drag may shift the centre: the angles and radii of the other points are measured from
        // it.
        EXPECT_TRUE(arcSame(dimension->centerPoint(), KtGePoint3d::kOrigin));
        EXPECT_TRUE(arcImp(dimension.get())->recomputeFlag());
    }

    // An origin dragged together with a text that sat on it keeps the text where it is put.
    std::unique_ptr<KtDbArcDimension> dimension = makeQuarter(style);
    // The text is put on the first origin at (10,0,0), so one offset carries both to (10,2,0).
    // Contrast the "origin" case above, where the origin moves alone and the text returns to the
    // bisector.
    ASSERT_EQ(dimension->setTextPosition(KtGePoint3d(10, 0, 0)), Tavo::eOk);
    KtArray<int> both;
    both.append(0);
    both.append(3);
    ASSERT_EQ(dimension->moveGripPointsAt(both, KtGeVector3d(0, 2, 0)), Tavo::eOk);
    EXPECT_TRUE(arcSame(dimension->xLine1Point(), KtGePoint3d(10, 2, 0)));
    EXPECT_TRUE(arcSame(dimension->textPosition(), KtGePoint3d(10, 2, 0)));
    EXPECT_FALSE(dimension->isUsingDefaultTextPosition());

    KtArray<int> none;
    KtArray<int> one;
    one.append(2);
    // An empty index list and a zero offset are both refused as invalid input, not accepted as a
    // drag that does nothing, and the arc point stays where it was.
    EXPECT_EQ(dimension->moveGripPointsAt(none, KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(dimension->moveGripPointsAt(one, KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);
    EXPECT_TRUE(arcSame(dimension->arcPoint(), KtGePoint3d(5, 5, 0)));
}

TEST_F(KtDbArcDimensionTest, TransformsMoveEveryPointButRefuseNonUniformScaling)
{
    const KtDbObjectId style = addStyle(L"Arc");
    std::unique_ptr<KtDbArcDimension> dimension = makeQuarter(style);
    ASSERT_EQ(dimension->setLeader1Point(KtGePoint3d(1, 0, 0)), Tavo::eOk);
    ASSERT_EQ(dimension->setLeader2Point(KtGePoint3d(2, 0, 0)), Tavo::eOk);
    ASSERT_EQ(dimension->setArcStartParam(0.5), Tavo::eOk);
    KtGeMatrix3d stretch;
    // Doubling x alone makes the scaling non-uniform. Such a stretch would turn the measured
    // circle into an ellipse, which a centre and a radius cannot describe.
    stretch(0, 0) = 2.0;
    EXPECT_EQ(dimension->transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    // The refusal has to come before any point is changed: a stretch applied halfway would have
    // left this origin at (20,0,0).
    EXPECT_TRUE(arcSame(dimension->xLine1Point(), KtGePoint3d(10, 0, 0)));

    // The offset differs on each axis, so mixed-up coordinates would show: (5,5,0) becomes
    // (6,7,3). These results also start from the original points, confirming that the refused
    // stretch left nothing behind.
    ASSERT_EQ(dimension->transformBy(KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3))), Tavo::eOk);
    EXPECT_TRUE(arcSame(dimension->arcPoint(), KtGePoint3d(6, 7, 3)));
    EXPECT_TRUE(arcSame(dimension->xLine1Point(), KtGePoint3d(11, 2, 3)));
    EXPECT_TRUE(arcSame(dimension->xLine2Point(), KtGePoint3d(1, 12, 3)));
    EXPECT_TRUE(arcSame(dimension->centerPoint(), KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(arcSame(dimension->leader1Point(), KtGePoint3d(2, 2, 3)));
    EXPECT_TRUE(arcSame(dimension->leader2Point(), KtGePoint3d(3, 2, 3)));
    // The arc parameter is a plain number and not a position, so moving the dimension must not
    // alter it.
    EXPECT_EQ(dimension->arcStartParam(), 0.5);
}

TEST_F(KtDbArcDimensionTest, ListShowsThePartialArcAndTheLeaderOnlyWhenTheDimensionHasThem)
{
    PvLinearDimListHost host;
    host.setWorkingDatabase(db.get());
    KtDbHostApplicationServices *former = s_pServices;
    // list() prints through the global services pointer. With this host in its place the output is
    // collected in host.shown, where the test can search it.
    s_pServices = &host;
    const KtDbObjectId style = addStyle(L"Arc");
    std::unique_ptr<KtDbArcDimension> dimension = makeQuarter(style);

    dimension->list();
    // This is a copy because host.shown is cleared for the second listing. The later name for the
    // text is a reference, taken after that listing is complete.
    const std::wstring whole = host.shown;
    EXPECT_NE(whole.find(L"Arc defining point:"), std::wstring::npos);
    EXPECT_NE(whole.find(L"Dim Arc center point:"), std::wstring::npos);
    EXPECT_EQ(whole.find(L"1st Dim definition point:"), std::wstring::npos);
    EXPECT_EQ(whole.find(L"Leader definition point:"), std::wstring::npos);
    EXPECT_NE(whole.find(L"Text:  As measured"), std::wstring::npos);

    ASSERT_EQ(dimension->setIsPartial(true), Tavo::eOk);
    ASSERT_EQ(dimension->setHasLeader(true), Tavo::eOk);
    host.shown.clear();
    dimension->list();
    const std::wstring &all = host.shown;
    // find answers the largest possible number for a missing label, so the chain of comparisons
    // checks presence as well as order: a missing label is never less than the next one, and the
    // last label is checked on its own.
    const std::size_t text = all.find(L"Dim Text point:");
    const std::size_t arc = all.find(L"Arc defining point:");
    const std::size_t centre = all.find(L"Dim Arc center point:");
    const std::size_t first = all.find(L"1st Dim definition point:");
    const std::size_t param = all.find(L"Arc parameter of this definition point:");
    const std::size_t second = all.find(L"2nd Dim definition point:");
    const std::size_t leader = all.find(L"Leader definition point:");
    ASSERT_NE(leader, std::wstring::npos);
    EXPECT_LT(text, arc);
    EXPECT_LT(arc, centre);
    EXPECT_LT(centre, first);
    EXPECT_LT(first, param);
    EXPECT_LT(param, second);
    // Both definition points use the same parameter label, so the second one is searched for from
    // the second point onwards; a search from the start would find the first again.
    EXPECT_NE(all.find(L"Arc parameter of this definition point:", second), std::wstring::npos);
    EXPECT_LT(second, leader);
    // Likewise there are two leader points under one label. Starting one character after the first
    // match makes the search find the second.
    EXPECT_NE(all.find(L"Leader definition point:", leader + 1), std::wstring::npos);
    s_pServices = former;
}

// ---- Whole files ----------------------------------------------------------------------------

// Files of 2000 and later hold both kinds as their own records (in the class section of a DWG
// file and the classes of a DXF file); they come back as these kinds with their data.
TEST_F(KtDbArcDimensionTest, DrawingsSavedAndReadBackKeepBothKindsAndTheirData)
{
    const KtDbObjectId style = addStandard();
    // Appending hands the new object over to the database, so it is created with plain new and not
    // deleted here. All data is set before that, while the pointer may still be used.
    auto *arc = new KtDbArcDimension(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                     KtGePoint3d(0, 10, 0), KtGePoint3d(5, 5, 0), nullptr, style);
    ASSERT_EQ(arc->setIsPartial(true), Tavo::eOk);
    ASSERT_EQ(arc->setArcEndParam(1.5), Tavo::eOk);
    ASSERT_EQ(arc->setArcSymbolType(1), Tavo::eOk);
    // The handle is kept, not the object id: an id belongs to one open database, while the handle
    // is stored in the file and finds the same dimension in the database read back.
    const std::uint64_t arcHandle = appendToModelSpace(arc).handle().value();
    auto *jogged = new KtDbRadialDimensionLarge(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                                KtGePoint3d(4, -3, 0), KtGePoint3d(7, -1.5, 0), 0.5,
                                                nullptr, style);
    const std::uint64_t jogHandle = appendToModelSpace(jogged).handle().value();
    // Building the block at the close puts the arc point a third into the sweep, away from the
    // text: the files keep that point.
    KtGePoint3d arcPoint;
    {
        KtDbObjectId id;
        ASSERT_EQ(db->getKtDbObjectId(id, false, KtDbHandle(arcHandle)), Tavo::eOk);
        KtDbArcDimension *built = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, built, KtDb::kForRead), Tavo::eOk);
        arcPoint = built->arcPoint();
        // The radius √50, about 7.07, is unchanged because the rebuild moves the point along its
        // circle. The exact point is kept in arcPoint as the value each file must return.
        EXPECT_NEAR(arcPoint.distanceTo(KtGePoint3d(0, 0, 0)), std::sqrt(50.0), 1e-9);
        EXPECT_EQ(built->close(), Tavo::eOk);
    }

    ArcTestFolder folder;
    ASSERT_FALSE(folder.path().empty());

    // Each row is one save of the same database. The precision matters for the DXF rows alone;
    // saveAs is not given it.
    const struct
    {
        bool dwg;
        KtDb::KtDbDwgVersion version;
        int precision; // of a DXF file; -1 binary
    } saves[] = {{true, KtDb::kDwgAC1027, 16},  {true, KtDb::kDwgAC1015, 16},
                 {true, KtDb::kDwgAC1014, 16},  {false, KtDb::kDwgAC1027, 16},
                 {false, KtDb::kDwgAC1015, 16}, {false, KtDb::kDwgAC1018, -1}};

    for (const auto &save : saves) {
        SCOPED_TRACE(std::string(save.dwg             ? "DWG "
                                 : save.precision < 0 ? "binary DXF "
                                                      : "DXF ")
                     + std::to_string(static_cast<int>(save.version)));
        const std::string file = folder.path() + (save.dwg ? "/kinds.dwg" : "/kinds.dxf");
        const std::wstring path(file.begin(), file.end());
        ASSERT_EQ(save.dwg ? db->saveAs(path.c_str(), false, save.version)
                           : db->dxfOut(path.c_str(), save.precision, save.version),
                  Tavo::eOk);
        // Every file is read into a new database, so nothing found in it can be left over from the
        // source or from an earlier round.
        KtDbDatabase read(false, true);
        ASSERT_EQ(save.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str()), Tavo::eOk);

        KtDbObjectId id;
        ASSERT_EQ(read.getKtDbObjectId(id, false, KtDbHandle(arcHandle)), Tavo::eOk);
        KtDbArcDimension *arcBack = nullptr;
        // The typed open also checks the kind: a dimension that came back as some other class
        // would not open as an arc dimension.
        ASSERT_EQ(ktdbOpenObjectAs(id, arcBack, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(arcSame(arcBack->centerPoint(), KtGePoint3d(0, 0, 0)));
        EXPECT_TRUE(arcSame(arcBack->xLine1Point(), KtGePoint3d(10, 0, 0)));
        EXPECT_TRUE(arcSame(arcBack->xLine2Point(), KtGePoint3d(0, 10, 0)));
        EXPECT_TRUE(arcSame(arcBack->arcPoint(), arcPoint));
        EXPECT_TRUE(arcBack->isPartial());
        // Exact comparison is right here, since 1.5 has an exact binary form that survives both
        // text and binary files. Points use the tolerance instead.
        EXPECT_EQ(arcBack->arcEndParam(), 1.5);
        // The symbol type is not one of the kind's own fields but an override in the dimension's
        // "ACAD" data, so this shows that such data is saved too.
        EXPECT_EQ(arcBack->arcSymbolType(), 1);
        EXPECT_EQ(arcBack->close(), Tavo::eOk);

        ASSERT_EQ(read.getKtDbObjectId(id, false, KtDbHandle(jogHandle)), Tavo::eOk);
        KtDbRadialDimensionLarge *jogBack = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, jogBack, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(arcSame(jogBack->center(), KtGePoint3d(0, 0, 0)));
        EXPECT_TRUE(arcSame(jogBack->chordPoint(), KtGePoint3d(10, 0, 0)));
        EXPECT_TRUE(arcSame(jogBack->overrideCenter(), KtGePoint3d(4, -3, 0)));
        EXPECT_TRUE(arcSame(jogBack->jogPoint(), KtGePoint3d(7, -1.5, 0)));
        EXPECT_DOUBLE_EQ(jogBack->jogAngle(), 0.5);
        EXPECT_EQ(jogBack->close(), Tavo::eOk);
        std::remove(file.c_str());
    }
}

// An R12 reader would take either kind for a rotated dimension: the file holds a reference to
// the block the dimension draws, under the dimension's handle and on its layer.
TEST_F(KtDbArcDimensionTest, R12FilesHoldAReferenceToTheDimensionsBlock)
{
    const KtDbObjectId style = addStandard();
    std::vector<std::wstring> blockNames;
    for (int kind = 0; kind < 2; ++kind) {
        // The two branches create unrelated pointer types, so one is cast to the common base to
        // give the conditional expression a single type.
        KtDbDimension *dimension =
                kind == 0
                        ? static_cast<KtDbDimension *>(new KtDbArcDimension(
                                KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(0, 10, 0),
                                KtGePoint3d(5, 5, 0), nullptr, style))
                        : new KtDbRadialDimensionLarge(
                                KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(4, -3, 0),
                                KtGePoint3d(7, -1.5, 0), 0.5, nullptr, style);
        const KtDbObjectId id = appendToModelSpace(dimension);
        // The block the dimension draws, whatever its recomputor left in it.
        auto *block = new KtDbBlockTableRecord;
        // "*D" is just the beginning of an anonymous block name; adding the block to the table
        // completes it. That is why the final name is read back below instead of being assumed.
        ASSERT_EQ(block->setName(L"*D"), Tavo::eOk);
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId blockId;
        ASSERT_EQ(table->add(blockId, block), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        // The line gives the block some content. Appending it passes ownership to the block, after
        // which it needs closing, not deleting.
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
        ASSERT_EQ(block->appendKtDbEntity(line), Tavo::eOk);
        ASSERT_EQ(line->close(), Tavo::eOk);
        const wchar_t *name = nullptr;
        ASSERT_EQ(block->getName(name), Tavo::eOk);
        // getName lends a pointer into the block's data, so the text is copied into the list
        // before the block is closed.
        blockNames.emplace_back(name);
        ASSERT_EQ(block->close(), Tavo::eOk);
        dimension = open(id, KtDb::kForWrite);
        ASSERT_EQ(dimension->setDimBlockId(blockId), Tavo::eOk);
        // Closing a dimension whose flag is raised builds its block anew. Clearing the flag keeps
        // the hand-made block as the one the dimension refers to when the file is written.
        KtDbDimensionImp::of(dimension)->setRecomputeFlag(false);
        ASSERT_EQ(dimension->close(), Tavo::eOk);
    }

    ArcTestFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string file = folder.path() + "/r12.dxf";
    const std::wstring path(file.begin(), file.end());
    ASSERT_EQ(db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);
    std::ifstream in(file);
    std::vector<std::wstring> lines;
    // The file is read as alternating lines of group code and value. Codes may be padded with
    // spaces and lines may end in a carriage return, so both are trimmed; blank lines are kept as
    // empty strings, since dropping one would shift every later pair.
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        std::size_t start = line.find_first_not_of(' ');
        line = start == std::string::npos ? std::string() : line.substr(start);
        lines.emplace_back(line.begin(), line.end());
    }
    std::vector<std::wstring> inserted;
    // References are collected in the ENTITIES section alone, so an INSERT inside some block
    // definition is not counted.
    bool inEntities = false;
    // Steps over whole pairs: i is a group code and i + 1 its value. The bound leaves out a code
    // at the end of the file that has no value.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == L"2" && lines[i + 1] == L"ENTITIES")
            inEntities = true;
        if (lines[i] == L"0" && lines[i + 1] == L"ENDSEC")
            inEntities = false;
        // Neither record name may appear as a value anywhere in the file, not just among the
        // entities.
        EXPECT_NE(lines[i + 1], L"ARC_DIMENSION");
        EXPECT_NE(lines[i + 1], L"LARGE_RADIAL_DIMENSION");
        if (!inEntities || lines[i] != L"0" || lines[i + 1] != L"INSERT")
            continue;
        // Walks the groups of this INSERT up to the next group 0, which starts another record.
        // Group 2 holds the name of the block it refers to.
        for (std::size_t k = i + 2; k + 1 < lines.size() && lines[k] != L"0"; k += 2)
            if (lines[k] == L"2")
                inserted.push_back(lines[k + 1]);
    }
    // Equal lists mean one reference for each dimension, in the order in which they were added,
    // and no other reference among the entities.
    EXPECT_EQ(inserted, blockNames);
    // Each block is in the file for the reference.
    for (const std::wstring &name : blockNames) {
        bool defined = false;
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
            defined = defined
                      || (lines[i] == L"2" && lines[i + 1] == name && i >= 2
                          && lines[i - 1] != L"INSERT");
        EXPECT_TRUE(defined) << std::string(name.begin(), name.end());
    }
    std::remove(file.c_str());
}
