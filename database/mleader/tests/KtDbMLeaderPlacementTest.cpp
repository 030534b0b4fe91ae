// Placing a multileader: moves, content positions, connection points, class id and colours.

#include "KtCmColor.h"
#include "KtCmEntityColor.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbExtents.h"
#include "KtDbGlobals.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMText.h"
#include "KtGeMatrix3d.h"
#include "PvMLeaderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Absolute tolerance for coordinates and widths, which stay small here (about 20 at most). The
// block extents test uses a looser 1e-6 of its own.
constexpr double kPlacementTestTol = 1e-9;

// Compares x, y and z one by one, so a point that leaves the leader's plane fails on z even when x
// and y are right. A failure is reported at a line in this helper, not at the caller; in loops the
// SCOPED_TRACE value tells which case was running.
void placementExpectNear(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, kPlacementTestTol);
    EXPECT_NEAR(actual.y, expected.y, kPlacementTestTol);
    EXPECT_NEAR(actual.z, expected.z, kPlacementTestTol);
}

// Most tests build on the leader from makeOneLeader. Its landing is at (8, 5) and its dogleg is 1
// long along +X, so the dogleg ends at (9, 5). The content base point, read through
// toleranceLocation(), is at (10, 5). The expected values below are these points plus a shift.
class KtDbMLeaderPlacementTest : public PvMLeaderTest
{
protected:
    /// One leader left of the text: landing (8, 5), line 0 from the origin through (2, 1).
    std::unique_ptr<KtDbMLeader> makeOneLeader()
    {
        return std::unique_ptr<KtDbMLeader>(
                makeMLeader({{0,
                              KtGePoint3d(8.0, 5.0, 0.0),
                              KtGeVector3d::kXAxis,
                              1.0,
                              {{0,
                                {KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(2.0, 1.0, 0.0),
                                 KtGePoint3d(8.0, 5.0, 0.0)}}}}}));
    }

    // Gives the context data the leader itself works on, so edits through this pointer take effect
    // in later calls on the same leader. The tests never delete it, and it must not be used after
    // the leader is gone.
    static KtDbMLeaderObjectContextData *context(KtDbMLeader *mleader)
    {
        return pvMLeaderImp(mleader)->getMleaderContextData();
    }

    static ML_LeaderRoot *firstRoot(KtDbMLeader *mleader)
    {
        // Needs at least one root, since index 0 is read without a check. Call it again after an
        // operation that may add or remove roots instead of keeping the pointer.
        return (*context(mleader)->LeaderRootPtr())[0];
    }

    /// A block holding a circle of radius 1 about (0, 1).
    KtDbObjectId addRingBlock()
    {
        // The circle's lowest point is the block's origin and its centre is 1 above it. The
        // insertion point and the middle of the extents therefore lie at different heights, which
        // lets the block test tell the two connection types apart.
        auto *circle = new KtDbCircle(KtGePoint3d(0.0, 1.0, 0.0), KtGeVector3d::kZAxis, 1.0);
        circle->setDatabaseDefaults(db.get());
        return addBlock(L"PvPlacementRing", {circle});
    }
};

} // namespace

TEST_F(KtDbMLeaderPlacementTest, MovesTakeThePointsTheirKindNames)
{
    // The leader lies in the plane z = 0, so the 7 along z must be dropped and the points may
    // shift by inPlane only.
    const KtGeVector3d v(1.0, 2.0, 7.0);
    const KtGeVector3d inPlane(1.0, 2.0, 0.0);

    const struct
    {
        // The three flags hold only what differs between the kinds of move. Landing, base point
        // and text move in all three cases, so they are checked without a flag.
        KtDbMLeader::MoveType type;
        bool arrowMoves;
        bool otherVerticesMove;
        bool planeMoves;
    } cases[] = {
            {KtDbMLeader::kMoveAllPoints, true, true, true},
            {KtDbMLeader::kMoveAllExceptArrowHeaderPoints, false, true, false},
            {KtDbMLeader::kMoveContentAndDoglegPoints, false, false, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Each case starts from a new leader; with a shared one the shifts would add up and the
        // fixed expected points would be wrong from the second case on.
        std::unique_ptr<KtDbMLeader> mleader = makeOneLeader();
        KtDbMLeaderObjectContextData *data = context(mleader.get());
        // Copied before the move, because the text object reports its new place afterwards.
        const KtGePoint3d text = data->mtext()->location();

        ASSERT_EQ(mleader->moveMLeader(v, c.type, false), Tavo::eOk);

        const ML_Leader *line = firstRoot(mleader.get())->leaderLines[0];
        placementExpectNear(line->points[0],
                            KtGePoint3d::kOrigin + (c.arrowMoves ? inPlane : KtGeVector3d()));
        placementExpectNear(line->points[1],
                            KtGePoint3d(2.0, 1.0, 0.0)
                                    + (c.otherVerticesMove ? inPlane : KtGeVector3d()));
        // Landing (8, 5) + (1, 2) = (9, 7), and base point (10, 5) + (1, 2) = (11, 7).
        placementExpectNear(firstRoot(mleader.get())->lastLeaderPoint, KtGePoint3d(9.0, 7.0, 0.0));
        placementExpectNear(data->toleranceLocation(), KtGePoint3d(11.0, 7.0, 0.0));
        placementExpectNear(data->mtext()->location(), text + inPlane);
        // The plane's own origin follows only when every point moves. If the arrowhead stays
        // behind, the origin stays too, even though the content has moved.
        placementExpectNear(data->gePlanet().pointOnPlane(),
                            KtGePoint3d::kOrigin + (c.planeMoves ? inPlane : KtGeVector3d()));
    }
}

TEST_F(KtDbMLeaderPlacementTest, AZeroMoveChangesNothing)
{
    std::unique_ptr<KtDbMLeader> mleader = makeOneLeader();
    // A zero vector is valid input: the call returns eOk rather than an error, and landing and
    // base point keep their starting values.
    ASSERT_EQ(mleader->moveMLeader(KtGeVector3d(), KtDbMLeader::kMoveAllPoints, false), Tavo::eOk);
    placementExpectNear(firstRoot(mleader.get())->lastLeaderPoint, KtGePoint3d(8.0, 5.0, 0.0));
    placementExpectNear(context(mleader.get())->toleranceLocation(), KtGePoint3d(10.0, 5.0, 0.0));
}

TEST_F(KtDbMLeaderPlacementTest, ContentPositionsAnswerOnlyForTheirContent)
{
    std::unique_ptr<KtDbMLeader> mleader = makeOneLeader();
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    KtDbMLeaderObjectContextData *data = context(mleader.get());

    // The text moves to the point's place in the plane, carrying the landing with it.
    const KtGePoint3d before = data->mtext()->location();
    // The target lies 3 to the right and 4 above the plane. The height is dropped and the 3 is
    // passed on to the landing, which goes from x = 8 to x = 11.
    ASSERT_EQ(mleader->setTextLocation(before + KtGeVector3d(3.0, 0.0, 4.0)), Tavo::eOk);
    placementExpectNear(data->mtext()->location(), before + KtGeVector3d(3.0, 0.0, 0.0));
    placementExpectNear(firstRoot(mleader.get())->lastLeaderPoint, KtGePoint3d(11.0, 5.0, 0.0));

    KtGePoint3d point;
    EXPECT_EQ(mleader->setBlockPosition(KtGePoint3d::kOrigin), Tavo::eInvalidContext);
    EXPECT_EQ(mleader->getToleranceLocation(point), Tavo::eInvalidContext);
    EXPECT_EQ(mleader->setToleranceLocation(KtGePoint3d::kOrigin), Tavo::eInvalidContext);
    // Only the type field changes; the text object stays in the context. setTextLocation still
    // refuses, so the content type decides the answer and not the presence of a text.
    imp->m_contentType = KtDbMLeaderStyle::kContentBlock;
    EXPECT_EQ(mleader->setTextLocation(KtGePoint3d::kOrigin), Tavo::eInvalidContext);

    imp->m_contentType = KtDbMLeaderStyle::kContentTolerance;
    // As with the text, the point is brought into the plane: z = 3 is stored as 0.
    ASSERT_EQ(mleader->setToleranceLocation(KtGePoint3d(1.0, 2.0, 3.0)), Tavo::eOk);
    ASSERT_EQ(mleader->getToleranceLocation(point), Tavo::eOk);
    placementExpectNear(point, KtGePoint3d(1.0, 2.0, 0.0));
}

TEST_F(KtDbMLeaderPlacementTest, ConnectionPointFollowsTheLeadersSide)
{
    std::unique_ptr<KtDbMLeader> mleader = makeOneLeader();
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    KtDbMLeaderObjectContextData *data = context(mleader.get());
    // Saved as a value because the text is taken away further down, while the checks before that
    // measure from this point.
    const KtGePoint3d base = data->toleranceLocation();
    KtGePoint3d point;

    // A zero vector names no side and is refused as bad input, unlike the invalid context returned
    // at the end, where the leader has nothing to connect to.
    EXPECT_EQ(mleader->connectionPoint(KtGeVector3d(), point), Tavo::eInvalidInput);
    // The vector names the side of the content. The left side is the base point itself; the right
    // side lies one content width further along X.
    ASSERT_EQ(mleader->connectionPoint(-KtGeVector3d::kXAxis, point), Tavo::eOk);
    placementExpectNear(point, base);
    ASSERT_EQ(mleader->connectionPoint(KtGeVector3d::kXAxis, point), Tavo::eOk);
    placementExpectNear(point, base + imp->calcContentWidth(data) * KtGeVector3d::kXAxis);
    ASSERT_EQ(mleader->connectionPoint(KtGeVector3d::kXAxis, point,
                                       KtDbMLeaderStyle::kAttachVertical),
              Tavo::eOk);
    // With vertical attachment the point moves along Y although the direction passed is X. The
    // distance is the height of the text field plus 0.2 * 2.5 = 0.5.
    const double h = imp->calcMTextFieldHeight(data->mtext()) + 0.2 * 2.5;
    placementExpectNear(point, base + h * KtGeVector3d::kYAxis);

    // Without content the leader's dogleg end is the connection.
    (void)data->setMtext(nullptr);
    ASSERT_EQ(mleader->connectionPoint(KtGeVector3d::kXAxis, point), Tavo::eOk);
    placementExpectNear(point, KtGePoint3d(9.0, 5.0, 0.0));
    // With neither content nor a landing point, no connection can be worked out and the call must
    // fail instead of returning an old point.
    firstRoot(mleader.get())->hasLastLeaderPoint = false;
    EXPECT_EQ(mleader->connectionPoint(KtGeVector3d::kXAxis, point), Tavo::eInvalidContext);
}

TEST_F(KtDbMLeaderPlacementTest, SettingThePlaneCarriesTheGeometry)
{
    std::unique_ptr<KtDbMLeader> mleader = makeOneLeader();
    // Same axes as before, with the origin lifted by 3, so each point keeps its place within the
    // plane and only z changes: (2, 1, 0) becomes (2, 1, 3).
    const KtGePlane raised(KtGePoint3d(0.0, 0.0, 3.0), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    mleader->setPlane(raised);
    placementExpectNear(mleader->plane().pointOnPlane(), KtGePoint3d(0.0, 0.0, 3.0));
    placementExpectNear(firstRoot(mleader.get())->leaderLines[0]->points[1],
                        KtGePoint3d(2.0, 1.0, 3.0));
    KtGeVector3d normal;
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    // The grip coordinate system is taken from the new plane, so its origin is lifted as well.
    ASSERT_EQ(mleader->getGripEntityUCS(nullptr, normal, origin, xAxis), Tavo::eOk);
    EXPECT_TRUE(normal.isEqualTo(KtGeVector3d::kZAxis));
    placementExpectNear(origin, KtGePoint3d(0.0, 0.0, 3.0));
    EXPECT_TRUE(xAxis.isEqualTo(KtGeVector3d::kXAxis));
}

TEST_F(KtDbMLeaderPlacementTest, ClassIdAndContextDataManager)
{
    std::unique_ptr<KtDbMLeader> mleader = makeOneLeader();
    _GUID id{};
    ASSERT_EQ(mleader->getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0xD0BA6A41u);
    EXPECT_EQ(id.Data2, 0xA2EB);
    EXPECT_EQ(id.Data3, 0x40C1);
    const unsigned char tail[8] = {0x9A, 0xC8, 0x7B, 0xBC, 0xC4, 0xDC, 0x84, 0xDE};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(id.Data4[i], tail[i]);
    _GUID untouched{};
    // getClassID answers with the full id, while subGetClassID reports that it is not implemented
    // and must leave the caller's structure as it was, here zero.
    EXPECT_EQ(mleader->subGetClassID(&untouched), Tavo::eNotImplementedYet);
    EXPECT_EQ(untouched.Data1, 0u);

    int marker = 0;
    // Only the address matters: the same pointer has to come back, and the test never looks at the
    // value behind it.
    EXPECT_EQ(mleader->setContextDataManager(&marker), Tavo::eOk);
    EXPECT_EQ(mleader->getContextDataManager(), &marker);
}

TEST_F(KtDbMLeaderPlacementTest, ResolvedColoursAreTrueColours)
{
    const struct
    {
        // The top byte tells the kind of colour: 0xC3 holds a palette index, 0xC2 a true colour.
        // Index 7 gives white, index 1 its palette entry, and 0 and 256 give black. A true colour
        // passes unchanged, and the 0xC1 value also ends as black.
        unsigned int in;
        unsigned int out;
    } cases[] = {
            {0xC3000007u, 0xC2FFFFFFu}, {0xC3000000u, 0xC2000000u},
            {0xC3000100u, 0xC2000000u}, {0xC3000001u, 0xC2000000u | KtCmEntityColor::lookUpRGB(1)},
            {0xC2123456u, 0xC2123456u}, {0xC1000000u, 0xC2000000u},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        KtCmEntityColor out;
        KtDbMLeaderImp::resolveColor(out, KtCmEntityColor(c.in));
        EXPECT_EQ(out.color(), c.out);
    }
    // The row for index 1 takes its expected value from lookUpRGB too, so it would pass even if
    // the palette returned 0. This check requires the red byte to be full.
    EXPECT_EQ(KtCmEntityColor::lookUpRGB(1) & 0xFF0000u, 0xFF0000u);
}

// A by-layer colour takes the layer's colour, made a true colour.
TEST_F(KtDbMLeaderPlacementTest, ByLayerColourResolvesThroughTheLayer)
{
    std::unique_ptr<KtDbMLeader> mleader = makeOneLeader();
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    KtCmColor byLayer;
    ASSERT_EQ(byLayer.setColorMethod(KtCmEntityColor::kByLayer), Tavo::eOk);
    // Layer "0" of a new drawing is white.
    EXPECT_EQ(imp->getLayerColor(byLayer, mleader->layerId()).color(), 0xC2FFFFFFu);
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    // This colour is not by-layer, so the white layer passed along has no effect and index 1
    // resolves through the palette.
    EXPECT_EQ(imp->getLayerColor(red, mleader->layerId()).color(),
              0xC2000000u | KtCmEntityColor::lookUpRGB(1));
}

// Block content: its boundary points are where the line through its connection point along the
// axis crosses its geometry; the reference is placed so the first of them is on the content
// base point, and each leader lands on the boundary point of its side.
TEST_F(KtDbMLeaderPlacementTest, BlockContentMeetsTheLeadersAtItsBoundary)
{
    std::unique_ptr<KtDbMLeader> mleader(
            makeMLeader({{0, KtGePoint3d(0.0, 6.0, 0.0), KtGeVector3d::kXAxis, 1.0, {}},
                         {1, KtGePoint3d(20.0, 6.0, 0.0), -KtGeVector3d::kXAxis, 1.0, {}}},
                        nullptr));
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    KtDbMLeaderObjectContextData *data = context(mleader.get());
    imp->m_contentType = KtDbMLeaderStyle::kContentBlock;
    ASSERT_EQ(data->setBlockRef(new KtDbBlockReference(KtGePoint3d(5.0, 5.0, 0.0), addRingBlock())),
              Tavo::eOk);
    ASSERT_EQ(data->setblockConnectionType(KtDbMLeaderStyle::kConnectAtExtentsMiddle), Tavo::eOk);
    (void)data->setToleranceLocation(KtGePoint3d(10.0, 0.0, 0.0));

    // The order in which the two crossings come back is not relied on, so they are sorted by x
    // before the comparison.
    KtGePoint3d a;
    KtGePoint3d b;
    ASSERT_EQ(imp->calcBlockReferenceWidth(a, b, data, true), Tavo::eOk);
    // The circle about (5, 6) is crossed at both ends of its horizontal diameter.
    const KtGePoint3d first = a.x < b.x ? a : b;
    const KtGePoint3d second = a.x < b.x ? b : a;
    placementExpectNear(first, KtGePoint3d(4.0, 6.0, 0.0));
    placementExpectNear(second, KtGePoint3d(6.0, 6.0, 0.0));
    EXPECT_NEAR(imp->calcContentWidth(data), 2.0, kPlacementTestTol);
    // The left boundary (1 left of and 1 above the insertion point) goes onto (10, 0).
    placementExpectNear(imp->recomputePosition(data), KtGePoint3d(11.0, -1.0, 0.0));

    // Each landing is set back from its boundary point by the dogleg length of 1: 4 - 1 = 3 on the
    // left and 6 + 1 = 7 on the right.
    imp->recomputeMultiLeaderLine(data);
    placementExpectNear(firstRoot(mleader.get())->lastLeaderPoint, KtGePoint3d(3.0, 6.0, 0.0));
    placementExpectNear((*data->LeaderRootPtr())[1]->lastLeaderPoint, KtGePoint3d(7.0, 6.0, 0.0));

    KtDbExtents extents;
    // recomputePosition only returned a point and did not move the reference. The circle is still
    // centred at (5, 6), so its smallest x is 4 and its largest y is 7.
    ASSERT_EQ(mleader->getContentGeomExtents(extents), Tavo::eOk);
    EXPECT_NEAR(extents.minPoint().x, 4.0, 1e-6);
    EXPECT_NEAR(extents.maxPoint().y, 7.0, 1e-6);

    // A transformation carries the reference and the context's block transform along.
    ASSERT_EQ(mleader->transformBy(KtGeMatrix3d::translation(KtGeVector3d(0.0, 2.0, 0.0))),
              Tavo::eOk);
    KtGePoint3d position;
    ASSERT_EQ(mleader->getBlockPosition(position), Tavo::eOk);
    placementExpectNear(position, KtGePoint3d(5.0, 7.0, 0.0));
    placementExpectNear(data->blockTransform() * KtGePoint3d::kOrigin, KtGePoint3d(5.0, 7.0, 0.0));
    placementExpectNear(firstRoot(mleader.get())->lastLeaderPoint, KtGePoint3d(3.0, 8.0, 0.0));
    // Moves everything back, so that the checks below can count on the insertion point (5, 5)
    // again.
    ASSERT_EQ(mleader->transformBy(KtGeMatrix3d::translation(KtGeVector3d(0.0, -2.0, 0.0))),
              Tavo::eOk);

    // At the base point without a dogleg the block meets its leaders at the insertion point.
    ASSERT_EQ(data->setblockConnectionType(KtDbMLeaderStyle::kConnectAtBasePoint), Tavo::eOk);
    imp->m_enableDogleg = false;
    ASSERT_EQ(imp->calcBlockReferenceWidth(a, b, data, false), Tavo::eOk);
    placementExpectNear(a, KtGePoint3d(5.0, 5.0, 0.0));
    placementExpectNear(b, KtGePoint3d(5.0, 5.0, 0.0));
    // Forced, the line runs through the insertion point, below the circle's centre.
    ASSERT_EQ(imp->calcBlockReferenceWidth(a, b, data, true), Tavo::eOk);
    // The line y = 5 runs exactly one radius below the centre (5, 6) and only touches the circle,
    // so both results are the same point.
    EXPECT_NEAR(a.distanceTo(b), 0.0, kPlacementTestTol);
    placementExpectNear(a, KtGePoint3d(5.0, 5.0, 0.0));

    (void)data->setBlockRef(nullptr);
    // A context without a reference and a missing context give different errors, while
    // calcContentWidth treats absent content as width 0.
    EXPECT_EQ(imp->calcBlockReferenceWidth(a, b, data, true), Tavo::eInvalidContext);
    EXPECT_EQ(imp->calcBlockReferenceWidth(a, b, nullptr, true), Tavo::eNullPtr);
    EXPECT_DOUBLE_EQ(imp->calcContentWidth(data), 0.0);
}

// A frozen layer gives black, a layer that is off marks a true colour "layer off", and a layer's
// colour index reaches drawing as its palette colour.
TEST_F(KtDbMLeaderPlacementTest, LayerColoursFollowTheLayersState)
{
    KtDbLayerTable *table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
    // Adds a layer and returns its id. It uses EXPECT throughout, because the ASSERT macros return
    // without a value and would not compile in a lambda that returns an id.
    const auto addLayer = [&](const wchar_t *name, unsigned int color, bool frozen, bool off) {
        auto *layer = new KtDbLayerTableRecord;
        EXPECT_EQ(layer->setName(name), Tavo::eOk);
        KtCmColor c;
        // The top byte selects the setter. 0xC3000003 becomes index 3; 0xC2102030 becomes red
        // 0x10, green 0x20, blue 0x30, as the casts cut off the higher bits.
        if ((color >> 24) == KtCmEntityColor::kByACI)
            EXPECT_EQ(c.setColorIndex(static_cast<short>(color & 0xFFu)), Tavo::eOk);
        else
            EXPECT_EQ(c.setRGB(static_cast<unsigned char>(color >> 16),
                               static_cast<unsigned char>(color >> 8),
                               static_cast<unsigned char>(color)),
                      Tavo::eOk);
        layer->setColor(c);
        EXPECT_EQ(layer->setIsFrozen(frozen), Tavo::eOk);
        layer->setIsOff(off);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, layer), Tavo::eOk);
        // Closed before the id is used, so that the lookups can open the layer; one that cannot be
        // opened would answer black.
        EXPECT_EQ(layer->close(), Tavo::eOk);
        return id;
    };

    const struct
    {
        const wchar_t *name;
        unsigned int layerColor;
        bool frozen;
        bool off;
        // tableColor is the layer's own answer, resolved is what a by-layer colour becomes. For
        // PvOffTrue these are 0xC6102030, marked as off, and black. PvOffIndex gets no such mark
        // and still resolves to palette colour 3.
        unsigned int tableColor;
        unsigned int resolved;
    } cases[] = {
            {L"PvFrozen", 0xC3000001u, true, false, 0xC2000000u, 0xC2000000u},
            {L"PvOffTrue", 0xC2102030u, false, true, 0xC6102030u, 0xC2000000u},
            {L"PvOffIndex", 0xC3000003u, false, true, 0xC3000003u,
             0xC2000000u | KtCmEntityColor::lookUpRGB(3)},
            {L"PvTrue", 0xC2102030u, false, false, 0xC2102030u, 0xC2102030u},
    };

    std::unique_ptr<KtDbMLeader> mleader = makeOneLeader();
    KtCmColor byLayer;
    ASSERT_EQ(byLayer.setColorMethod(KtCmEntityColor::kByLayer), Tavo::eOk);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tableColor);
        const KtDbObjectId id = addLayer(c.name, c.layerColor, c.frozen, c.off);
        EXPECT_EQ(KtDbMLeaderImp::ktcmGetLayerColorTableColor(getDefaultGlobals(), -1, id).color(),
                  c.tableColor);
        EXPECT_EQ(pvMLeaderImp(mleader.get())->getLayerColor(byLayer, id).color(), c.resolved);
    }
    ASSERT_EQ(table->close(), Tavo::eOk);
    // A layer that cannot be opened gives black.
    EXPECT_EQ(KtDbMLeaderImp::ktcmGetLayerColorTableColor(getDefaultGlobals(), -1, KtDbObjectId())
                      .color(),
              0xC2000000u);
}

TEST_F(KtDbMLeaderPlacementTest, AMoveAcrossTheLinesSwitchesThemToTheOtherSide)
{
    // Two lines of one left root; the content moves far to their left.
    std::unique_ptr<KtDbMLeader> mleader(
            makeMLeader({{0,
                          KtGePoint3d(8.0, 5.0, 0.0),
                          KtGeVector3d::kXAxis,
                          1.0,
                          {{0, {KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(8.0, 5.0, 0.0)}},
                           {1, {KtGePoint3d(0.0, 10.0, 0.0), KtGePoint3d(8.0, 5.0, 0.0)}}}}}));
    // Takes the landing from x = 8 to x = -52, while both arrowheads stay at x = 0 and so end up
    // to the right of the content.
    const KtGeVector3d far(-60.0, 0.0, 0.0);

    // Without the switch the lines stay where they were.
    ASSERT_EQ(mleader->moveMLeader(far, KtDbMLeader::kMoveContentAndDoglegPoints, false),
              Tavo::eOk);
    ASSERT_EQ(context(mleader.get())->LeaderRootPtr()->length(), 1);
    EXPECT_EQ(pvMLeaderImp(mleader.get())->leaderRootSide(*firstRoot(mleader.get())),
              KtDbMLeaderStyle::kDirectionLeft);

    // With it, both lines go to a root on the right and the left one goes.
    ASSERT_EQ(mleader->moveMLeader(KtGeVector3d(), KtDbMLeader::kMoveContentAndDoglegPoints, true),
              Tavo::eOk);
    ASSERT_EQ(context(mleader.get())->LeaderRootPtr()->length(), 1);
    // Fetched after the move, since the root that held these lines before has been removed.
    const ML_LeaderRoot *root = firstRoot(mleader.get());
    EXPECT_EQ(pvMLeaderImp(mleader.get())->leaderRootSide(*root),
              KtDbMLeaderStyle::kDirectionRight);
    EXPECT_EQ(root->leaderLines.length(), 2);
}
