// Regions and bodies over a fake module: measures of empty regions, area-property checks,
// boolean operations that fail or succeed, setBody, the SAT export refusal, gs markers and the
// revision GUID text.

#include "KtDbBody.h"
#include "KtDbExtents.h"
#include "KtDbFullSubentPath.h"
#include "KtDbLine.h"
#include "KtDbModelerGeometryImp.h"
#include "KtDbRegion.h"
#include "KtDbSystemInternals.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "KtRevisionGuid.h"
#include "PvEntityHostedTest.h"
#include "PvException.h"
#include "PvGiRecordingWorldDraw.h"
#include "PvModelerWires.h"
#include "PvWiresFakeModeler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

/// The wire tests' module with what regions ask for: a region is a body entity not marked
/// otherwise; booleans answer as told.
class GeomFakeModeler : public PvWiresFakeModeler
{
public:
    // Read on each booleanOperation call. It starts true, so a test that wants a result must clear
    // it before calling booleanOper.
    bool failBoolean = true;
    // Counts calls rather than successes: the increment comes before the failure check, so a
    // refused operation adds one too.
    int booleans = 0;
    // Entities listed here still have the body kind, so isBody accepts them while isRegion does
    // not. That separates "is a body" from "is a region" in the setBody tests.
    std::vector<const TavoSpaEntity *> notRegions;
    // Indexed by position, not by face: entry i holds the edges of the i-th face that getFaceList
    // reports for faceBody. The order in which a test creates its faces therefore has to match the
    // order used here.
    std::vector<std::vector<PvWiresFakeEntity *>> faceEdges;
    // Returned for whatever body is asked about. An edge's place in this vector, counted from 1,
    // is the index and gs marker the tests expect for it.
    std::vector<PvWiresFakeEntity *> allEdges;

    PvWiresFakeEntity *regionBody() { return make(PvWiresFakeEntity::kBody); }

    bool isRegion(const TavoSpaBody *body) override
    {
        return body && pvWiresFake(body)->kind == PvWiresFakeEntity::kBody
               && std::find(notRegions.begin(), notRegions.end(), body) == notRegions.end();
    }

    bool isBody(const TavoSpaEntity *entity) override
    {
        return entity && pvWiresFake(entity)->kind == PvWiresFakeEntity::kBody;
    }

    // Every body lies in the XY plane here, whatever is passed in. The axis checks of getAreaProp
    // depend on this: an origin at z = 1 is off the plane, and a Y axis of (0, 0, 1) leaves it.
    Tavo::ErrorStatus getPlane(const TavoSpaBody *, KtGePoint3d &point,
                               KtGeVector3d &normal) override
    {
        point = KtGePoint3d::kOrigin;
        normal = KtGeVector3d::kZAxis;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus getAreaProperties(TavoSpaAreaProperties &properties,
                                        const TavoSpaBody *) override
    {
        // A rectangle 4 by 2 centred on the origin.
        properties.area = 8.0;
        properties.perimeter = 12.0;
        properties.centroid[0] = 0.0;
        properties.centroid[1] = 0.0;
        // Width times height cubed over 12 about the X axis: 4 * 2^3 / 12 = 2.667. The next line
        // is the same about the Y axis: 2 * 4^3 / 12 = 10.667. The two differ, so swapped axes
        // would show.
        properties.momentsOfInertia[0] = 4.0 * 8.0 / 12.0;
        properties.momentsOfInertia[1] = 64.0 * 2.0 / 12.0;
        properties.productOfInertia = 0.0;
        return Tavo::eOk;
    }

    // Leaves the properties as they are. That is correct only for the world origin with the world
    // X and Y axes, which is the one valid case the area test passes; a case with a moved or
    // turned frame would need real arithmetic here.
    Tavo::ErrorStatus transformAreaProperties(TavoSpaAreaProperties &, const KtGePoint3d &,
                                              const KtGeVector3d &, const KtGeVector3d &) override
    {
        return Tavo::eOk;
    }

    // The two outcomes treat the arguments differently. On failure it returns before touching
    // either pointer, so both bodies still exist and disposing of them is left to the caller. On
    // success both are deleted here.
    Tavo::ErrorStatus booleanOperation(TavoSpaBody *&other, TavoSpaBody *&body, int) override
    {
        ++booleans;
        if (failBoolean)
            return Tavo::eGeneralModelingFailure;
        // The result is a new body; both inputs are consumed.
        PvWiresFakeEntity *result = regionBody();
        deleteEntity(other);
        deleteEntity(body);
        // Both parameters are references to pointers: the caller gets null back for the other
        // operand and the new body in place of the first. Handles saved before the call refer to
        // deleted entities.
        other = nullptr;
        body = result->handle();
        return Tavo::eOk;
    }

    // The body is ignored, so even a body built without shells or faces reports these edges. The
    // snap test relies on that.
    Tavo::ErrorStatus getEdgeList(const TavoSpaBody *, TavoSpaEntityList &edges, int) override
    {
        for (PvWiresFakeEntity *edge : allEdges)
            edges.append(edge->handle());
        return Tavo::eOk;
    }

    // The face arrives without its body, so its position is looked up in the face list of faceBody
    // and used as the index into faceEdges. For the third face, i = 2 gives the third entry. A
    // face that is not found, or has no entry, adds nothing and the answer is still eOk.
    Tavo::ErrorStatus getEdgesOfFace(const TavoSpaFace *face, TavoSpaEntityList &edges) override
    {
        TavoSpaEntityList faces;
        (void)getFaceList(faceBody, faces, 0);
        for (int i = 0; i < faces.length() && i < static_cast<int>(faceEdges.size()); ++i)
            if (faces[i] == face)
                for (PvWiresFakeEntity *edge : faceEdges[static_cast<std::size_t>(i)])
                    edges.append(edge->handle());
        return Tavo::eOk;
    }

    // Must be set before the edges of a face are asked for, since the positions in faceEdges have
    // meaning only against this body's face list.
    TavoSpaBody *faceBody = nullptr;

    bool isStraightEdge(const TavoSpaEdge *edge) override
    {
        return pvWiresFake(edge)->shape == PvWiresFakeEntity::kLine;
    }

    Tavo::ErrorStatus getEdgeEndPoints(const TavoSpaEdge *edge, KtGePoint3d &start,
                                       KtGePoint3d &end) override
    {
        return getLineEdgeData(edge, start, end);
    }

    /// The foot of the point on the edge's line, kept within the edge.
    Tavo::ErrorStatus getClosestPointOnEdge(const TavoSpaEdge *edge, const KtGePoint3d &point,
                                            KtGePoint3d &closest) override
    {
        const KtGePoint3d a = pvWiresFake(edge)->points.at(0);
        const KtGePoint3d b = pvWiresFake(edge)->points.at(1);
        const KtGeVector3d along = b - a;
        // Position along the edge as a fraction of its length. For the edge (0,0,0) to (4,0,0) and
        // the point (3,2,5) it is 12 / 16 = 0.75, giving (3,0,0). The point (9,2,0) gives 36 / 16
        // = 2.25, which the next line cuts to 1, the far end. The ends must differ, because the
        // squared length is the divisor.
        double t = along.dotProduct(point - a) / along.dotProduct(along);
        t = std::max(0.0, std::min(1.0, t));
        closest = a + along * t;
        return Tavo::eOk;
    }
};

class KtDbRegionBodyTest : public PvEntityHostedTest
{
protected:
    /// Declared before the entities of a test, so that it outlives them.
    struct Scope
    {
        // Members are built in declaration order, so modeler is complete before the initializer of
        // old hands out its address. Keep modeler declared first.
        Scope() : old(pvInstallSpaModeler(&modeler)) {}

        // The destructor body runs before the members are destroyed, so the previous modeler is
        // back in place while this one still exists.
        ~Scope() { (void)pvInstallSpaModeler(old); }

        GeomFakeModeler modeler;
        TavoSpaModeler *old;
    };
};

TEST_F(KtDbRegionBodyTest, EmptyRegionAnswersNeutralMeasures)
{
    Scope scope;
    KtDbRegion region;
    EXPECT_TRUE(region.isNull());
    // The outputs start at 1 so that a getter which returns eOk without writing anything fails the
    // test. The normal below starts on the X axis for the same reason.
    double area = 1.0;
    double perimeter = 1.0;
    EXPECT_EQ(region.getArea(area), Tavo::eOk);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(region.getPerimeter(perimeter), Tavo::eOk);
    EXPECT_EQ(perimeter, 0.0);
    KtGeVector3d normal(1.0, 0.0, 0.0);
    EXPECT_EQ(region.getNormal(normal), Tavo::eOk);
    EXPECT_EQ(normal, KtGeVector3d::kZAxis);
    KtGePlane plane;
    EXPECT_EQ(region.getPlane(plane), Tavo::eOk);
    // Two probes fix the plane as z = 0: a point far from the origin but at height 0 lies on it,
    // and one straight above the origin does not.
    EXPECT_TRUE(plane.isOn(KtGePoint3d(5.0, -3.0, 0.0)));
    EXPECT_FALSE(plane.isOn(KtGePoint3d(0.0, 0.0, 1.0)));

    double moments[2] = {1, 1}, principal[2] = {1, 1}, radii[2] = {1, 1}, product = 1;
    KtGeVector2d axes[2];
    KtGePoint2d centroid(1, 1), low(1, 1), high(1, 1);
    EXPECT_EQ(region.getAreaProp(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis,
                                 perimeter, area, centroid, moments, product, principal, axes,
                                 radii, low, high),
              Tavo::eOk);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(product, 0.0);
    EXPECT_EQ(centroid, KtGePoint2d(0.0, 0.0));
    EXPECT_EQ(axes[0], KtGeVector2d(1.0, 0.0));
    EXPECT_EQ(axes[1], KtGeVector2d(0.0, 1.0));
}

TEST_F(KtDbRegionBodyTest, AreaPropertiesCheckTheAxes)
{
    Scope scope;
    KtDbRegion region;
    ASSERT_EQ(region.setBody(scope.modeler.regionBody()->handle()), Tavo::eOk);

    struct Case
    {
        KtGePoint3d origin;
        KtGeVector3d x;
        KtGeVector3d y;
        Tavo::ErrorStatus expected;
    };

    // Each bad case breaks one rule. First, Y has length 0.5. Then Y = (0.6, 0.8, 0) has length 1
    // but a dot product of 0.6 with X. Then the origin is 1 above the plane. Then Y is a unit
    // vector square to X but points out of the plane.
    const Case cases[] = {
            {KtGePoint3d::kOrigin, KtGeVector3d(1, 0, 0), KtGeVector3d(0, 0.5, 0),
             Tavo::eInvalidInput},
            {KtGePoint3d::kOrigin, KtGeVector3d(1, 0, 0), KtGeVector3d(0.6, 0.8, 0),
             Tavo::eInvalidInput},
            {KtGePoint3d(0, 0, 1), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0),
             Tavo::eInvalidInput},
            {KtGePoint3d::kOrigin, KtGeVector3d(1, 0, 0), KtGeVector3d(0, 0, 1),
             Tavo::eInvalidInput},
            {KtGePoint3d::kOrigin, KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), Tavo::eOk},
    };
    for (const Case &c : cases) {
        // The arrays have no starting values, so they may be read only after an eOk answer; the
        // continue below skips them for refused cases.
        double perimeter = 0, area = 0, product = 7, moments[2], principal[2], radii[2];
        KtGeVector2d axes[2];
        KtGePoint2d centroid, low, high;
        EXPECT_EQ(region.getAreaProp(c.origin, c.x, c.y, perimeter, area, centroid, moments,
                                     product, principal, axes, radii, low, high),
                  c.expected);
        if (c.expected != Tavo::eOk)
            continue;
        // The 4 x 2 rectangle about its centre: no product term, the axes themselves.
        EXPECT_DOUBLE_EQ(area, 8.0);
        EXPECT_DOUBLE_EQ(perimeter, 12.0);
        EXPECT_EQ(axes[0], KtGeVector2d(1.0, 0.0));
        EXPECT_EQ(axes[1], KtGeVector2d(0.0, 1.0));
        // With a product of inertia of 0 the given axes are already the principal ones, so the
        // principal moment equals the plain one. The radius of gyration is the root of moment over
        // area: 2.667 / 8 = 0.333, whose root is about 0.577.
        EXPECT_DOUBLE_EQ(principal[0], moments[0]);
        EXPECT_DOUBLE_EQ(radii[0], std::sqrt(moments[0] / 8.0));
    }
}

TEST_F(KtDbRegionBodyTest, SetBodyRefusesWhatIsNoRegion)
{
    Scope scope;
    KtDbRegion region;
    EXPECT_EQ(region.setBody(nullptr), Tavo::eInvalidInput);
    PvWiresFakeEntity *notRegion = scope.modeler.regionBody();
    scope.modeler.notRegions.push_back(notRegion->handle());
    EXPECT_EQ(region.setBody(notRegion->handle()), Tavo::eInvalidInput);
    EXPECT_TRUE(region.isNull());
    // Read after the two refused calls, so the difference of one below belongs to the accepted
    // setBody alone.
    const std::uint32_t before = region.numChanges();
    ASSERT_EQ(region.setBody(scope.modeler.regionBody()->handle()), Tavo::eOk);
    EXPECT_FALSE(region.isNull());
    EXPECT_EQ(region.numChanges(), before + 1);
    // The clone must be a body of its own: handing out the region's own pointer would leave two
    // holders of one entity.
    void *copy = region.cloneBody();
    EXPECT_NE(copy, nullptr);
    EXPECT_NE(copy, region.body());
}

// A failed boolean works on copies: both regions keep their bodies and colours.
TEST_F(KtDbRegionBodyTest, FailedBooleanLeavesBothRegionsAsTheyWere)
{
    Scope scope;
    KtDbRegion first;
    KtDbRegion second;
    ASSERT_EQ(first.setBody(scope.modeler.regionBody()->handle()), Tavo::eOk);
    ASSERT_EQ(second.setBody(scope.modeler.regionBody()->handle()), Tavo::eOk);
    // Different colours on the two regions, so that a reset or a mix-up of either would be noticed
    // after the failure.
    ASSERT_EQ(first.setColorIndex(3), Tavo::eOk);
    ASSERT_EQ(second.setColorIndex(5), Tavo::eOk);
    void *firstBody = first.body();
    void *secondBody = second.body();
    // Taken after both setBody calls, so the count below covers only what booleanOper deletes: one
    // working copy for each region.
    const int deletedBefore = scope.modeler.deleted;

    EXPECT_EQ(first.booleanOper(KtDb::kBoolUnite, &second), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(scope.modeler.booleans, 1);
    EXPECT_EQ(first.body(), firstBody);
    EXPECT_EQ(second.body(), secondBody);
    EXPECT_EQ(first.colorIndex(), 3);
    EXPECT_EQ(second.colorIndex(), 5);
    // Only the two copies went.
    EXPECT_EQ(scope.modeler.deleted, deletedBefore + 2);

    EXPECT_EQ(first.booleanOper(KtDb::kBoolUnite, nullptr), Tavo::eInvalidInput);
}

TEST_F(KtDbRegionBodyTest, SuccessfulBooleanConsumesTheOtherRegion)
{
    Scope scope;
    scope.modeler.failBoolean = false;
    KtCmColor current;
    ASSERT_EQ(current.setColorIndex(4), Tavo::eOk);
    // The drawing's current colour is 4 while the first region is set to 3. The check at the end
    // shows that a successful boolean gives the surviving region the current colour, not the one
    // it had.
    ASSERT_EQ(db->setCecolor(current), Tavo::eOk);
    KtDbRegion first;
    KtDbRegion second;
    ASSERT_EQ(first.setBody(scope.modeler.regionBody()->handle()), Tavo::eOk);
    ASSERT_EQ(second.setBody(scope.modeler.regionBody()->handle()), Tavo::eOk);
    ASSERT_EQ(first.setColorIndex(3), Tavo::eOk);
    void *firstBody = first.body();

    EXPECT_EQ(first.booleanOper(KtDb::kBoolSubtract, &second), Tavo::eOk);
    // The other region is emptied, not deleted: the object on the stack stays usable but has no
    // body any more.
    EXPECT_TRUE(second.isNull());
    EXPECT_FALSE(first.isNull());
    EXPECT_NE(first.body(), firstBody);
    EXPECT_EQ(first.colorIndex(), 4);
}

TEST_F(KtDbRegionBodyTest, BodySetBodyAndExportRefusal)
{
    Scope scope;
    KtDbBody body;
    ASSERT_EQ(body.setBody(scope.modeler.regionBody()->handle()), Tavo::eOk);
    EXPECT_FALSE(body.isNull());
    PvWiresFakeEntity *face = scope.modeler.make(PvWiresFakeEntity::kFace);
    // Refusal must come before the old body is given up, so the entity still holds its first body
    // afterwards.
    EXPECT_EQ(body.setBody(face->handle()), Tavo::eInvalidInput);
    EXPECT_FALSE(body.isNull());
    // Unlike a region, which answers eInvalidInput for null, a body accepts it as the way to
    // become empty.
    EXPECT_EQ(body.setBody(nullptr), Tavo::eOk);
    EXPECT_TRUE(body.isNull());

    // Lines only: nothing to export, no file.
    const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("pvgeom" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "lines.sat";
    KtDbLine first(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbLine second(KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0));
    KtArray<KtDbEntity *> lines;
    // The array holds plain pointers to entities on the stack, so both lines must stay in scope
    // until the last acisOut call that uses it.
    lines.append(&first);
    lines.append(&second);
    // The path is writable, so the refusal can only come from the contents. The exists check then
    // shows that no file was created before they were examined.
    EXPECT_EQ(KtDbBody::acisOut(file.wstring().c_str(), lines), Tavo::eInvalidInput);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(KtDbBody::acisOut(nullptr, lines), Tavo::eInvalidInput);
    EXPECT_EQ(KtDbBody::acisOut(file.wstring().c_str(), KtArray<KtDbEntity *>()),
              Tavo::eInvalidInput);
    std::filesystem::remove_all(folder);
}

TEST_F(KtDbRegionBodyTest, GsMarkersOfAFaceAreItsIndexThenItsEdges)
{
    Scope scope;
    GeomFakeModeler &fake = scope.modeler;
    PvWiresFakeEntity *body = fake.regionBody();
    // The inner make runs first: lump under body, then shell under lump, and the faces below go
    // under the shell.
    PvWiresFakeEntity *shell =
            fake.make(PvWiresFakeEntity::kShell, fake.make(PvWiresFakeEntity::kLump, body));
    std::vector<PvWiresFakeEntity *> faces;
    for (int i = 0; i < 3; ++i)
        faces.push_back(fake.make(PvWiresFakeEntity::kFace, shell));
    std::vector<PvWiresFakeEntity *> edges;
    // These edges are not attached to the faces. Their link to a face comes from faceEdges and
    // their numbering from allEdges, so both must be filled from this same vector.
    for (int i = 0; i < 7; ++i)
        edges.push_back(fake.edge(PvWiresFakeEntity::kLine));
    fake.faceBody = body->handle();
    // Face 3 is bounded by edges 5 and 7 (indexes from 1 in the body's edge list).
    fake.faceEdges = {{edges[0], edges[1]}, {edges[2], edges[3]}, {edges[4], edges[6]}};
    fake.allEdges = edges;

    KtDbBody entity;
    ASSERT_EQ(entity.setBody(body->handle()), Tavo::eOk);
    KtArray<std::intptr_t> markers;
    EXPECT_EQ(entity.getGsMarkersAtSubentPath(KtDbFullSubentPath(KtDbObjectId(), 1, 3), markers),
              Tavo::eOk);
    ASSERT_EQ(markers.length(), 3);
    // The sign tells the kinds apart: a face's marker is its index negated, an edge's is its index
    // as it is. Face 3 with edges[4] and edges[6] gives -3, 5, 7.
    EXPECT_EQ(markers[0], -3);
    EXPECT_EQ(markers[1], 5);
    EXPECT_EQ(markers[2], 7);

    // Emptied so that the length check below counts the markers of the next call alone.
    markers.setLogicalLength(0);
    EXPECT_EQ(entity.getGsMarkersAtSubentPath(KtDbFullSubentPath(KtDbObjectId(), 2, 4), markers),
              Tavo::eOk);
    ASSERT_EQ(markers.length(), 1);
    EXPECT_EQ(markers[0], 4);
    EXPECT_EQ(entity.getGsMarkersAtSubentPath(KtDbFullSubentPath(KtDbObjectId(), 3, 1), markers),
              Tavo::eWrongSubentityType);

    int count = 5;
    // A non-null pointer used only as a starting value, to show that the failing call resets both
    // outputs. It must not be dereferenced or deleted.
    KtDbFullSubentPath *paths = reinterpret_cast<KtDbFullSubentPath *>(&count);
    EXPECT_EQ(entity.getSubentPathsAtGsMarker(1, 0, KtGePoint3d(), KtGeMatrix3d(), count, paths),
              Tavo::eGeneralModelingFailure);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(paths, nullptr);
    // Marker -2 is face 2, so asking for type 1 finds one path.
    EXPECT_EQ(entity.getSubentPathsAtGsMarker(1, -2, KtGePoint3d(), KtGeMatrix3d(), count, paths),
              Tavo::eOk);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(paths[0].subentId(), KtDbSubentId(1, 2));
    // The caller owns the returned array and must free it with delete[].
    delete[] paths;
    // An edge is asked for with a face's marker. Finding no match is not an error: the answer is
    // eOk with a count of 0, unlike the unsupported type 4 below.
    EXPECT_EQ(entity.getSubentPathsAtGsMarker(2, -2, KtGePoint3d(), KtGeMatrix3d(), count, paths),
              Tavo::eOk);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(entity.getSubentPathsAtGsMarker(4, 2, KtGePoint3d(), KtGeMatrix3d(), count, paths),
              Tavo::eWrongSubentityType);

    // Snaps: a mode not listed, marker 0 or an empty body answer nothing.
    KtArray<KtGePoint3d> points;
    EXPECT_EQ(entity.getOsnapPoints(KtDb::kOsModeIns, 2, KtGePoint3d(), KtGePoint3d(),
                                    KtGeMatrix3d(), points),
              Tavo::eOk);
    // Here the mode is one that edges answer but the marker names nothing. Both calls share one
    // array, so the single length check afterwards covers them both.
    EXPECT_EQ(entity.getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                    KtGeMatrix3d(), points),
              Tavo::eOk);
    EXPECT_EQ(points.length(), 0);
}

TEST(KtRevisionGuidText, FormatsAndParsesExactlyTheFixedForm)
{
    KtRevisionGuid guid;
    guid.data1 = 0x1A2B3C4D;
    guid.data2 = 0xC122;
    // The leading zeros matter: the text must give 0042, not 42. The same goes for the byte 0x01
    // below.
    guid.data3 = 0x0042;
    // The first two bytes form the fourth group, 01FF, and the other six the last group.
    const std::uint8_t data4[8] = {0x01, 0xFF, 0x10, 0x20, 0x30, 0x40, 0x50, 0x6A};
    std::copy(data4, data4 + 8, guid.data4);
    EXPECT_EQ(std::wstring(guid.ascii().kwszPtr()), L"{1A2B3C4D-C122-0042-01FF-10203040506A}");

    KtRevisionGuid parsed;
    // Lower-case digits are read as well, although ascii writes capitals.
    parsed = L"{1a2b3c4d-c122-0042-01ff-10203040506a}";
    EXPECT_EQ(parsed, guid);

    // Length alone does not settle it. The form has 38 characters, and two of the bad texts have
    // that length too: one with the first dash a place too late, one with round brackets. Others
    // lack one or both braces or carry an extra digit.
    const wchar_t *const malformed[] = {
            L"",
            L"1A2B3C4D-C122-0042-01FF-10203040506A",
            L"{1A2B3C4D-C122-0042-01FF-10203040506A",
            L"{1A2B3C4D-C122-0042-01FF-10203040506AB}",
            L"{1A2B3C4DC-122-0042-01FF-10203040506A}",
            L"(1A2B3C4D-C122-0042-01FF-10203040506A)",
    };
    for (const wchar_t *text : malformed) {
        // Starts equal to guid, so the comparison after the throw shows that a failed assignment
        // changed no field.
        KtRevisionGuid kept = guid;
        EXPECT_THROW(kept = text, PvErrorStatus) << std::wstring(text).size();
        EXPECT_EQ(kept, guid);
    }
}

// A module that measures nothing and knows no face (as the stand-in keeps bodies as the bytes
// read): the wires filed with the body are drawn as they are and give the extents.
TEST_F(KtDbRegionBodyTest, FiledWiresAreDrawnAndMeasuredWhenTheModelerGivesNothing)
{
    Scope scope;
    KtDbRegion region;
    ASSERT_EQ(region.setBody(scope.modeler.regionBody()->handle()), Tavo::eOk);
    auto *imp = static_cast<KtDbModelerGeometryImp *>(KtDbSystemInternals::getImpObject(&region));
    KtDbExtents extents;
    // Asked once before any wire is filed, to show that the later success comes from the wires and
    // not from the modeler.
    EXPECT_EQ(region.getGeomExtents(extents), Tavo::eGeneralModelingFailure);

    auto *wire = new wrWire;
    // The extents must combine the points: the smallest x and largest z come from the third, the
    // smallest y from the first, the largest x and y from the second. That gives (0, 2, 0) to (4,
    // 6, 3).
    const KtGePoint3d points[3] = {KtGePoint3d(1, 2, 0), KtGePoint3d(4, 6, 0),
                                   KtGePoint3d(0, 5, 3)};
    wire->polyline(3, points);
    imp->isolineWires().appendWire(wire);
    imp->isolineWires().setPresent(true);

    ASSERT_EQ(region.getGeomExtents(extents), Tavo::eOk);
    EXPECT_EQ(extents.minPoint(), KtGePoint3d(0, 2, 0));
    EXPECT_EQ(extents.maxPoint(), KtGePoint3d(4, 6, 3));

    // A drawing's FACETRES of 0 is raised to 0.5 the first time such an entity is drawn.
    ASSERT_EQ(db->setFacetres(0.0), Tavo::eOk);
    PvGiRecordingWorldDraw draw(db.get());
    (void)region.worldDraw(&draw);
    // The raised value is stored in the drawing itself, so a draw changes a setting of the
    // database.
    EXPECT_EQ(db->facetres(), 0.5);
    ASSERT_EQ(draw.polylines.size(), 1u);
    EXPECT_EQ(draw.polylines[0].points.size(), 3u);
    // Drawn again, the wires are still there.
    (void)region.worldDraw(&draw);
    // The recorder adds up over both draws, so two polylines mean one per draw. The filed wire
    // list still has its single wire.
    EXPECT_EQ(draw.polylines.size(), 2u);
    EXPECT_EQ(imp->isolineWires().length(), 1);
}

TEST_F(KtDbRegionBodyTest, CopiesTakeACopyOfTheBodyAndTransformsFailWithoutChange)
{
    Scope scope;
    KtDbRegion region;
    ASSERT_EQ(region.setBody(scope.modeler.regionBody()->handle()), Tavo::eOk);
    void *body = region.body();
    // The clone belongs to the caller and is deleted below. Its body must differ from the
    // original's, or both objects would hold the same one.
    KtRxObject *copied = region.clone();
    ASSERT_NE(copied, nullptr);
    const KtDbRegion *copy = KtDbRegion::cast(copied);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->body(), nullptr);
    EXPECT_NE(copy->body(), body);
    delete copied;

    // The module cannot transform: the answer is its failure and the body stays.
    EXPECT_EQ(region.transformBy(KtGeMatrix3d::translation(KtGeVector3d(1, 0, 0))),
              Tavo::eGeneralModelingFailure);
    EXPECT_EQ(region.body(), body);
}

TEST_F(KtDbRegionBodyTest, StraightEdgesSnapToTheirEndsMiddleAndNearPoint)
{
    Scope scope;
    GeomFakeModeler &fake = scope.modeler;
    PvWiresFakeEntity *edge =
            fake.edge(PvWiresFakeEntity::kLine, {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0)});
    // A single edge, so marker 1 in the calls below refers to it.
    fake.allEdges = {edge};
    KtDbBody entity;
    ASSERT_EQ(entity.setBody(fake.regionBody()->handle()), Tavo::eOk);
    const KtGeMatrix3d view;

    struct Case
    {
        KtDb::OsnapMode mode;
        KtGePoint3d pick;
        std::vector<KtGePoint3d> expected;
    };

    // End returns both ends in edge order and does not pick the one nearer to the cursor. Mid is
    // halfway between 0 and 4. Near drops the point onto the edge, so the pick's height of 5 has
    // no effect on the result.
    const Case cases[] = {
            {KtDb::kOsModeEnd, KtGePoint3d(1, 1, 0), {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0)}},
            {KtDb::kOsModeMid, KtGePoint3d(1, 1, 0), {KtGePoint3d(2, 0, 0)}},
            {KtDb::kOsModeNear, KtGePoint3d(3, 2, 5), {KtGePoint3d(3, 0, 0)}},
            // Beyond the end: the end itself.
            {KtDb::kOsModeNear, KtGePoint3d(9, 2, 0), {KtGePoint3d(4, 0, 0)}},
    };
    for (const Case &c : cases) {
        KtArray<KtGePoint3d> points;
        EXPECT_EQ(entity.getOsnapPoints(c.mode, 1, c.pick, KtGePoint3d(), view, points), Tavo::eOk);
        // Has to stop the test on a mismatch, because the loop below indexes points by the
        // expected count.
        ASSERT_EQ(points.length(), static_cast<int>(c.expected.size())) << int(c.mode);
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(points[static_cast<int>(i)].isEqualTo(c.expected[i])) << int(c.mode);
    }
}

} // namespace
