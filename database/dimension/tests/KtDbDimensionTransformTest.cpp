// Dimensions under transforms, their snap points and LIST lines, and the jog symbol and
// extension-arc data kept in their extended data.

#include "KtDbBreakData.h"
#include "KtDbBreakPointRef.h"
#include "KtDbCircle.h"
#include "KtDbDictionary.h"
#include "KtDbRegAppTable.h"
#include "KtGePlane.h"
#include "PvDimensionTestSupport.h"

#include <cmath>
#include <limits>

namespace {

// Checks how dimensions respond to being transformed, snapped to and listed, working on dimensions
// in memory or, where object ids and registered applications matter, in a drawing. The fixture
// brings a dimension to a known state with its recompute flag cleared, so that a test can tell
// whether a transform raised it. Some tests call the start or end step of a transform directly on
// the implementation object, which isolates the arc angles, jog and break points from the plane
// and text. Extended data is compared as flat text, so both the order and the number of stored
// items count.
constexpr double kXfPi = 3.141592653589793;
constexpr double kXfTol = 1e-9;

/// The items of object's extended data of app after the application item, as "code:value".
std::vector<std::wstring> xfAppItems(const KtDbObject *object, const wchar_t *app)
{
    std::vector<std::wstring> items = pvDimXDataItems(object, app);
    // An object without data for app gives an empty list, and erasing the first element of an
    // empty vector is undefined.
    if (!items.empty())
        items.erase(items.begin());
    return items;
}

/// Keeps what LIST shows.
class XfListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // The length is taken as given, not looked for in the text. Calls add up, so a test that
        // lists twice has to clear shown in between.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

class KtDbDimensionTransformTest : public PvDimensionTest
{
protected:
    /// A dimension in memory with its text at (1,2,e), its block at (3,4,e) and a block id, so
    /// that the block placement moves with it; the block flag cleared.
    void place(PvTestDimension &dimension, double elevation)
    {
        // Both points below use the elevation as their z, which puts them in the plane of a
        // dimension whose normal is the z axis.
        ASSERT_EQ(dimension.setElevation(elevation), Tavo::eOk);
        ASSERT_EQ(dimension.setTextPosition(KtGePoint3d(1, 2, elevation)), Tavo::eOk);
        ASSERT_EQ(dimension.setDimBlockPosition(KtGePoint3d(3, 4, elevation)), Tavo::eOk);
        ASSERT_EQ(dimension.setDimBlockId(modelSpaceId()), Tavo::eOk);
        // Cleared last, after the setters, so that a flag found raised later comes from the
        // transform.
        pvTestDimensionImp(&dimension)->setRecomputeFlag(false);
    }

    /// A block record "*U" holding a visible and an invisible circle; its id.
    KtDbObjectId addCircleBlock(bool empty = false)
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        // The record stays open for write after the table is closed, because the circles are
        // appended to it below. The snap test calls this twice with the same name, and both adds
        // have to succeed.
        auto *block = new KtDbBlockTableRecord;
        EXPECT_EQ(block->setName(L"*U"), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, block), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        if (!empty) {
            for (const bool visible : {true, false}) {
                // The centres differ in x, 3 for the visible circle and 9 for the invisible one,
                // so a snap point tells which circle it came from.
                auto *circle = new KtDbCircle(KtGePoint3d(visible ? 3 : 9, 4, 0),
                                              KtGeVector3d::kZAxis, 1.0);
                EXPECT_EQ(circle->setVisibility(visible ? 0 : 1), Tavo::eOk);
                EXPECT_EQ(block->appendKtDbEntity(circle), Tavo::eOk);
                EXPECT_EQ(circle->close(), Tavo::eOk);
            }
        }
        EXPECT_EQ(block->close(), Tavo::eOk);
        return id;
    }
};

} // namespace

TEST_F(KtDbDimensionTransformTest, TransformsMoveThePlaneTextAndBlockPlacement)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // One transform with the state it must leave. Rotation is compared within kXfTol, the scale
    // exactly.
    struct Case
    {
        const char *name;
        KtGeMatrix3d xform;
        double elevation;
        double rotation; // NaN: not looked at
        KtGeScale3d scale;
    };

    // Expected rotations lie within one turn from 0: -90 degrees reads as 3 pi / 2, and the two
    // half turns of the mirror add up to 0, not 2 pi. A factor of 1.0000001 has to leave a block
    // scale of exactly 1. The tilt turns the normal (0,0,1) into (0,-1,0) and takes the text from
    // (1,2,5) to (1,-5,2); its elevation of 5 keeps the plane off the origin, so an elevation that
    // is not carried over shows up.
    const Case cases[] = {
            {"move", KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0)), 0.0, 0.0, {1, 1, 1}},
            // pi from the mirrored x axis plus pi from the mirror rule.
            {"mirror about world y",
             KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis)),
             0.0,
             0.0,
             {-1, 1, 1}},
            {"rotate +90",
             KtGeMatrix3d::rotation(kXfPi / 2, KtGeVector3d::kZAxis),
             0.0,
             kXfPi / 2,
             {1, 1, 1}},
            {"rotate -90",
             KtGeMatrix3d::rotation(-kXfPi / 2, KtGeVector3d::kZAxis),
             0.0,
             3 * kXfPi / 2,
             {1, 1, 1}},
            {"scale 2", KtGeMatrix3d::scaling(2.0), 0.0, 0.0, {2, 2, 2}},
            {"scale within 1e-6 of 1", KtGeMatrix3d::scaling(1.0 + 1e-7), 0.0, 0.0, {1, 1, 1}},
            {"tilt with elevation",
             KtGeMatrix3d::rotation(kXfPi / 2, KtGeVector3d::kXAxis),
             5.0,
             nan,
             {1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvTestDimension dimension;
        place(dimension, c.elevation);
        // Read before the transform, which overwrites both points.
        const KtGePoint3d text = dimension.textPosition();
        const KtGePoint3d block = dimension.dimBlockPosition();

        ASSERT_EQ(dimension.transformBy(c.xform), Tavo::eOk);
        KtDbDimensionImp *imp = pvTestDimensionImp(&dimension);
        EXPECT_TRUE(imp->recomputeFlag());
        // The transformed axis is normalised before the comparison, since scaling by 2 makes it
        // (0,0,2) while the dimension's normal stays a unit vector.
        EXPECT_TRUE(dimension.normal().isEqualTo((c.xform * KtGeVector3d::kZAxis).normal()));
        // Text and block stay where the transform takes them: the plane passes through the
        // transformed plane origin.
        EXPECT_TRUE(dimension.textPosition().isEqualTo(c.xform * text));
        EXPECT_TRUE(dimension.dimBlockPosition().isEqualTo(c.xform * block));
        // NaN compares unequal even to itself, so the marker has to be tested with isnan.
        if (!std::isnan(c.rotation)) {
            EXPECT_NEAR(imp->overallRotation(), c.rotation, kXfTol);
        }
        // Exact comparison on purpose: a scale of 1.0000001 left in place would pass a tolerance
        // but fails here.
        EXPECT_EQ(imp->blockScale().sx, c.scale.sx);
        EXPECT_EQ(imp->blockScale().sy, c.scale.sy);
        EXPECT_EQ(imp->blockScale().sz, c.scale.sz);
    }

    // A dimension moved by (10,0,0) keeps its normal, elevation, rotation and scale.
    PvTestDimension moved;
    // Elevation 2 gives the points a z of 2, which a move along x must leave alone while x goes
    // from 1 to 11 and from 3 to 13.
    place(moved, 2.0);
    ASSERT_EQ(moved.transformBy(KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0))), Tavo::eOk);
    EXPECT_DOUBLE_EQ(moved.elevation(), 2.0);
    EXPECT_TRUE(moved.textPosition().isEqualTo(KtGePoint3d(11, 2, 2)));
    EXPECT_TRUE(moved.dimBlockPosition().isEqualTo(KtGePoint3d(13, 4, 2)));
}

TEST_F(KtDbDimensionTransformTest, NonUniformScalingIsRefusedAndChangesNothing)
{
    PvTestDimension dimension;
    place(dimension, 0.0);
    KtGeMatrix3d stretch;
    // Starting from the identity, only x is stretched: the factors are 2, 1 and 1. Had the matrix
    // been applied, the text would have gone from (1,2,0) to (2,2,0).
    stretch(0, 0) = 2.0;
    EXPECT_EQ(dimension.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_TRUE(dimension.textPosition().isEqualTo(KtGePoint3d(1, 2, 0)));
    EXPECT_TRUE(dimension.dimBlockPosition().isEqualTo(KtGePoint3d(3, 4, 0)));
    // place() cleared the flag, so finding it still clear shows that the refusal comes before the
    // dimension is marked for recomputation.
    EXPECT_FALSE(pvTestDimensionImp(&dimension)->recomputeFlag());
}

TEST_F(KtDbDimensionTransformTest, MirrorSwapsTheRadialArcEnds)
{
    PvTestDimension dimension;
    KtDbDimensionImp *imp = pvTestDimensionImp(&dimension);
    // Without arc data nothing is made.
    const KtGeMatrix3d mirror =
            KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis));
    // The start step is called by itself, without transformBy, so the arc angles are the one thing
    // looked at here.
    ASSERT_EQ(imp->_startTransformBy(mirror), Tavo::eOk);
    EXPECT_TRUE(xfAppItems(&dimension, L"ACAD_DSTYLE_DIMRADIAL_EXTENSION").empty());

    ASSERT_EQ(KtDbDimensionImp::setExtArcStartAngle(imp, 0.5), Tavo::eOk);
    ASSERT_EQ(KtDbDimensionImp::setExtArcEndAngle(imp, 1.0), Tavo::eOk);
    ASSERT_EQ(imp->_startTransformBy(mirror), Tavo::eOk);
    // Mirroring in x turns an angle a into pi - a, so 0.5 becomes about 2.64 and 1.0 about 2.14.
    // The ends trade places to keep the start below the end: the new start comes from the old end
    // and the new end from the old start.
    EXPECT_NEAR(KtDbDimensionImp::extArcStartAngle(imp), kXfPi - 1.0, kXfTol);
    EXPECT_NEAR(KtDbDimensionImp::extArcEndAngle(imp), kXfPi - 0.5, kXfTol);
    // A rotation keeps the order.
    ASSERT_EQ(imp->_startTransformBy(KtGeMatrix3d::rotation(0.25, KtGeVector3d::kZAxis)),
              Tavo::eOk);
    // Turning by 0.25 adds to both angles: pi - 1.0 becomes pi - 0.75 and pi - 0.5 becomes pi -
    // 0.25.
    EXPECT_NEAR(KtDbDimensionImp::extArcStartAngle(imp), kXfPi - 0.75, kXfTol);
    EXPECT_NEAR(KtDbDimensionImp::extArcEndAngle(imp), kXfPi - 0.25, kXfTol);
}

// The end of a kind's transform moves a jog the user placed and the break points of the
// references the dimension moves (line index not -1).
TEST_F(KtDbDimensionTransformTest, EndOfTransformMovesUserJogAndBreakPoints)
{
    // The dimension is put in the drawing because its extension dictionary and the break data are
    // reached through object ids.
    const KtDbObjectId id = addDimension(KtDbObjectId());
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    ASSERT_NE(dimension, nullptr);
    KtDbDimensionImp *imp = pvTestDimensionImp(dimension);
    ASSERT_EQ(dimension->createExtensionDictionary(), Tavo::eOk);
    KtDbDictionary *dictionary = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(dimension->extensionDictionary(), dictionary, KtDb::kForWrite),
              Tavo::eOk);
    auto *data = new KtDbBreakData;
    // Both references get the same two points, so a difference between them at the end is due to
    // the line index alone.
    for (int index : {0, -1}) {
        auto *ref = new KtDbBreakPointRef;
        ASSERT_EQ(ref->setLineIndex(index), Tavo::eOk);
        ASSERT_EQ(ref->setBreakPoint(KtGePoint3d(1, 1, 0)), Tavo::eOk);
        ASSERT_EQ(ref->setBreakPoint2(KtGePoint3d(2, 1, 0)), Tavo::eOk);
        ASSERT_EQ(data->addBreakPointRef(ref), Tavo::eOk);
    }
    KtDbObjectId dataId;
    ASSERT_EQ(dictionary->setAt(L"ACAD_BREAKDATA", data, dataId), Tavo::eOk);
    // The data and its dictionary are closed before the transform, which has to reach the break
    // points through the dimension and change them. The id from setAt is kept to open the data
    // again at the end.
    ASSERT_EQ(data->close(), Tavo::eOk);
    ASSERT_EQ(dictionary->close(), Tavo::eOk);
    // Setting a position is enough to make the jog count as placed by the user; the first move
    // below shifts it with no further call.
    ASSERT_EQ(KtDbDimensionImp::setJogSymbolPosition(imp, KtGePoint3d(5, 5, 0)), Tavo::eOk);
    imp->setRecomputeFlag(false);

    const KtGeMatrix3d move = KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0));
    ASSERT_EQ(imp->_endTransformBy(move), Tavo::eOk);
    EXPECT_TRUE(imp->recomputeFlag());
    EXPECT_TRUE(KtDbDimensionImp::jogSymbolPosition(imp).isEqualTo(KtGePoint3d(15, 5, 0)));
    // A default jog position is left to the kind's recomputation.
    ASSERT_EQ(KtDbDimensionImp::setJogSymbolUserDefPos(imp, false), Tavo::eOk);
    // The second move leaves the jog at x = 15 but still moves the break points of the first
    // reference, which therefore travel 20 in total.
    ASSERT_EQ(imp->_endTransformBy(move), Tavo::eOk);
    EXPECT_TRUE(KtDbDimensionImp::jogSymbolPosition(imp).isEqualTo(KtGePoint3d(15, 5, 0)));
    ASSERT_EQ(dimension->close(), Tavo::eOk);

    ASSERT_EQ(ktdbOpenObjectAs(dataId, data, KtDb::kForRead), Tavo::eOk);
    KtArray<KtDbBreakPointRef *> refs;
    ASSERT_EQ(data->getBreakPointRef(refs), Tavo::eOk);
    ASSERT_EQ(refs.length(), 2);
    // Two moves of 10 take x from 1 to 21 and from 2 to 22. The reference with line index -1 keeps
    // its x of 1.
    EXPECT_TRUE(refs[0]->breakPoint().isEqualTo(KtGePoint3d(21, 1, 0)));
    EXPECT_TRUE(refs[0]->breakPoint2().isEqualTo(KtGePoint3d(22, 1, 0)));
    EXPECT_TRUE(refs[1]->breakPoint().isEqualTo(KtGePoint3d(1, 1, 0)));
    EXPECT_EQ(data->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionTransformTest, JogAndArcDataAreWrittenPairByPair)
{
    PvTestDimension dimension;
    KtDbDimensionImp *imp = pvTestDimensionImp(&dimension);
    const wchar_t *jog = L"ACAD_DSTYLE_DIMJAG_POSITION";

    // Off without data stores 387 = 0 and no position.
    ASSERT_EQ(KtDbDimensionImp::setJogSymbolOn(&dimension, false, KtGePoint3d(1, 1, 0)), Tavo::eOk);
    // Each setting is a pair of items, a 1070 item with the key followed by an item with the
    // value.
    EXPECT_EQ(xfAppItems(&dimension, jog), (std::vector<std::wstring>{L"1070:387", L"1070:0"}));
    EXPECT_FALSE(KtDbDimensionImp::jogSymbolOn(&dimension));
    // On keeps the other bits and places the jog at the default position once.
    ASSERT_EQ(KtDbDimensionImp::setJogSymbolUserDefPos(imp, true), Tavo::eOk);
    ASSERT_EQ(KtDbDimensionImp::setJogSymbolOn(&dimension, true, KtGePoint3d(1, 1, 0)), Tavo::eOk);
    ASSERT_EQ(KtDbDimensionImp::setJogSymbolOn(&dimension, true, KtGePoint3d(7, 7, 0)), Tavo::eOk);
    // The value 3 combines the two switches, which both readers below report as set. The position
    // is that of the first switch-on, so the later (7,7,0) is ignored, and it follows the switch
    // as a pair of its own.
    EXPECT_EQ(xfAppItems(&dimension, jog),
              (std::vector<std::wstring>{L"1070:387", L"1070:3", L"1070:389",
                                         L"1010:1.000000,1.000000"}));
    EXPECT_TRUE(KtDbDimensionImp::jogSymbolOn(&dimension));
    EXPECT_TRUE(KtDbDimensionImp::jogSymbolUserDefPos(imp));

    // The angular switch set twice is one pair.
    const wchar_t *angular = L"ACAD_DSTYLE_DIMANGULAR_EXTENSION";
    // Without data the switch reads as off. This switch and the radial one below belong to
    // different applications, so setting one does not set the other.
    EXPECT_FALSE(KtDbDimensionImp::extArcOn(imp));
    ASSERT_EQ(KtDbDimensionImp::setExtArcOn(imp, true), Tavo::eOk);
    ASSERT_EQ(KtDbDimensionImp::setExtArcOn(imp, true), Tavo::eOk);
    EXPECT_EQ(xfAppItems(&dimension, angular), (std::vector<std::wstring>{L"1070:387", L"1070:1"}));
    EXPECT_TRUE(KtDbDimensionImp::extArcOn(imp));

    // A radial angle shows the arc.
    EXPECT_FALSE(KtDbDimensionImp::extArcOnRadial(imp));
    // A missing angle reads as 0, not as an error, so the value alone does not tell whether an
    // angle is stored.
    EXPECT_EQ(KtDbDimensionImp::extArcStartAngle(imp), 0.0);
    // One call writes two pairs, the switch 387 = 1 and the start angle. The end angle gets no
    // pair until it is set.
    ASSERT_EQ(KtDbDimensionImp::setExtArcStartAngle(imp, 0.5), Tavo::eOk);
    EXPECT_EQ(xfAppItems(&dimension, L"ACAD_DSTYLE_DIMRADIAL_EXTENSION"),
              (std::vector<std::wstring>{L"1070:387", L"1070:1", L"1070:388", L"1040:0.500000"}));
    EXPECT_TRUE(KtDbDimensionImp::extArcOnRadial(imp));
}

// The applications of the jog and arc data are registered in the dimension's own database,
// not in the working database of the host; the data would not be kept otherwise.
TEST_F(KtDbDimensionTransformTest, DataApplicationsAreRegisteredInTheDimensionsDatabase)
{
    KtDbDatabase other(true, true);
    // Once appended, the dimension belongs to the other database. It is closed below and not
    // deleted, and it has to be closed before that database goes out of scope.
    auto *dimension = new PvTestDimension;
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(other.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId spaceId;
    ASSERT_EQ(table->getAt(L"*Model_Space", spaceId), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    KtDbBlockTableRecord *space = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(spaceId, space, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(space->appendKtDbEntity(dimension), Tavo::eOk);
    ASSERT_EQ(space->close(), Tavo::eOk);
    KtDbDimensionImp *imp = pvTestDimensionImp(dimension);
    ASSERT_EQ(KtDbDimensionImp::setJogSymbolPosition(imp, KtGePoint3d(2, 3, 0)), Tavo::eOk);
    ASSERT_EQ(KtDbDimensionImp::setExtArcOn(imp, true), Tavo::eOk);
    EXPECT_TRUE(KtDbDimensionImp::jogSymbolPosition(imp).isEqualTo(KtGePoint3d(2, 3, 0)));
    EXPECT_TRUE(KtDbDimensionImp::extArcOn(imp));
    ASSERT_EQ(dimension->close(), Tavo::eOk);

    for (const wchar_t *app :
         {L"ACAD_DSTYLE_DIMJAG_POSITION", L"ACAD_DSTYLE_DIMANGULAR_EXTENSION"}) {
        SCOPED_TRACE(std::wstring(app).c_str());
        // Looking in both databases catches a name registered in the wrong one as well as a name
        // that is missing: has() must be true for the other database and false for the fixture's.
        for (KtDbDatabase *database : {&other, db.get()}) {
            KtDbRegAppTable *apps = nullptr;
            ASSERT_EQ(database->getRegAppTable(apps, KtDb::kForRead), Tavo::eOk);
            EXPECT_EQ(apps->has(app), database == &other);
            EXPECT_EQ(apps->close(), Tavo::eOk);
        }
    }
}

TEST_F(KtDbDimensionTransformTest, SnapsToTheVisibleEntitiesOfItsBlock)
{
    PvTestDimension dimension;
    KtArray<KtGePoint3d> points;
    // Without a block there is nothing to open.
    EXPECT_EQ(dimension.getOsnapPoints(KtDb::kOsModeCen, 0, KtGePoint3d(), KtGePoint3d(),
                                       KtGeMatrix3d::kIdentity, points),
              Tavo::eNullObjectId);
    EXPECT_TRUE(points.isEmpty());

    // A block that exists but holds no entity is also an error, with a status that differs from
    // that of a missing block.
    ASSERT_EQ(dimension.setDimBlockId(addCircleBlock(true)), Tavo::eOk);
    EXPECT_EQ(dimension.getOsnapPoints(KtDb::kOsModeCen, 0, KtGePoint3d(), KtGePoint3d(),
                                       KtGeMatrix3d::kIdentity, points),
              Tavo::eOutOfMemory);

    ASSERT_EQ(dimension.setDimBlockId(addCircleBlock()), Tavo::eOk);
    EXPECT_EQ(dimension.getOsnapPoints(KtDb::kOsModeCen, 0, KtGePoint3d(), KtGePoint3d(),
                                       KtGeMatrix3d::kIdentity, points),
              Tavo::eOk);
    // The array is shared by all three calls, so a length of 1 also shows that the failed calls
    // added nothing. The single point is the centre of the visible circle.
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(3, 4, 0)));
}

TEST_F(KtDbDimensionTransformTest, ListShowsTheStyleNameOrAnEmptyOne)
{
    XfListHost host;
    host.setWorkingDatabase(db.get());
    // The global services pointer is replaced while host lives on the stack and has to be put back
    // before the test returns. The checks in the loop are therefore EXPECT, which continues after
    // a failure; an ASSERT would return early and leave the pointer dangling.
    KtDbHostApplicationServices *former = s_pServices;
    s_pServices = &host;
    for (const bool withStyle : {true, false}) {
        SCOPED_TRACE(withStyle);
        PvTestDimension dimension(nullptr, withStyle ? addStyle(L"Shown") : KtDbObjectId());
        host.shown.clear();
        dimension.list();
        // The name starts right after the label's two spaces, so without a style the line ends in
        // those spaces.
        const std::wstring line = L"\n" + std::wstring(16, L' ') + L"Dimension style:  "
                                  + (withStyle ? L"Shown" : L"");
        EXPECT_NE(host.shown.find(line), std::wstring::npos)
                << std::string(host.shown.begin(), host.shown.end());
        // The style line has to be the last thing shown. The size is checked first because the
        // subtraction is unsigned: with a shorter text it would wrap round and compare would
        // throw.
        EXPECT_TRUE(host.shown.size() >= line.size()
                    && host.shown.compare(host.shown.size() - line.size(), line.size(), line) == 0);
    }
    host.setWorkingDatabase(nullptr);
    s_pServices = former;
}
