// The lightweight polyline converted from and into the 2D polyline, the 2D polyline copied into a
// lightweight one, and the polylines as geometry curves.

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbCurveToGe.h"
#include "KtDbDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbUtil.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeCurve3d.h"
#include "KtGeEntity3d.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "PvEntityTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Converts polylines between the lightweight and the 2D form and into geometry curves, then
// compares points, bulges, widths, identifiers and curve data with values worked out by hand. Most
// sources are built on the stack, outside a database, from vertices made by one helper; the
// fixture database serves the cases where ids, ownership or the transfer of an identity matter.
// One source is instead read from a DXF fixture, record by record, the polyline first and its
// vertices after it. Curves and iterators handed back by the library are held in unique_ptr, while
// vertices passed to appendVertex are left to the polyline.
constexpr double kConvertTestPi = 3.14159265358979323846;

// The type is set through the implementation object after construction. The vertex lives on the
// heap and the tests hand it to appendVertex without deleting it.
KtDb2dVertex *convertTestVertex(double x, double y, double bulge = 0.0, double startWidth = 0.0,
                                double endWidth = 0.0,
                                KtDb::Vertex2dType type = KtDb::kSimpleVertex2d)
{
    auto *vertex = new KtDb2dVertex(KtGePoint3d(x, y, 0), bulge, startWidth, endWidth);
    static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex))->setVertexType(type);
    return vertex;
}

// Gives access to the vertex identifiers. The cast is unchecked and relies on the argument being a
// lightweight polyline.
KtDbPolylineImp *convertTestLwImp(KtDbPolyline *polyline)
{
    return static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(polyline));
}

// Returns the vertices in chain order. The pointers are borrowed: they stay valid only while the
// polyline keeps this chain, so collect them again after a conversion that replaces it.
std::vector<KtDb2dVertex *> convertTestVertices(const KtDb2dPolyline &polyline)
{
    std::vector<KtDb2dVertex *> vertices;
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    for (it->start(); !it->done(); it->step())
        vertices.push_back(KtDb2dVertex::cast(it->entity()));
    return vertices;
}

void convertTestAddXData(KtDbObject *object)
{
    // Extended data starts with its application name in group 1001, and the closing 0 ends the
    // argument list. The list is released here after setXData, so it stays the caller's.
    resbuf *xdata = ktutBuildList(1001, L"APP", 1070, short(3), 0);
    ASSERT_EQ(object->setXData(xdata), Tavo::eOk);
    (void)ktutRelRb(xdata);
}

/// Copies a 2D polyline into a lightweight one through the utility.
Tavo::ErrorStatus convertTestCopy(KtDbPolyline &target, KtDb2dPolyline &source, bool ignore)
{
    // The utility works on base class pointers, target first and source second. Both are given as
    // named variables.
    KtDbCurve *to = &target;
    KtDbCurve *from = &source;
    return KtDbUtil::lwPlineFrom2DPline(to, from, ignore);
}

/// The signed area a closed lightweight polyline encloses: its polygon and its arc caps.
double convertTestArea(const KtDbPolyline &polyline)
{
    double area = 0.0;
    const unsigned int n = polyline.numVerts();
    for (unsigned int i = 0; i < n; ++i) {
        KtGePoint2d a;
        KtGePoint2d b;
        double bulge = 0.0;
        (void)polyline.getPointAt(i, a);
        (void)polyline.getPointAt((i + 1) % n, b);
        (void)polyline.getBulgeAt(i, bulge);
        // Adds the shoelace term of the edge and the cap between chord and arc. With two vertices
        // the edge terms of a to b and b to a cancel, so only the caps remain. The index wraps
        // with % n, which takes the last vertex back to the first.
        area += (a.x * b.y - b.x * a.y) / 2.0 + ktdbSignedArcArea(a, b, bulge);
    }
    return area;
}

/// One entity record of a DXF text: its type and its groups after the 0 group, from the first
/// subclass marker on (handles and owners belong to the file the record was cut from).
struct ConvertTestRecord
{
    std::string type;
    std::string groups;
};

// Gives null when the object cannot be opened or is of another class. A polyline that is returned
// is open, and the caller has to close it.
KtDb2dPolyline *convertTestOpen(const KtDbObjectId &id, KtDb::OpenMode mode)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, mode) != Tavo::eOk)
        return nullptr;
    return KtDb2dPolyline::cast(object);
}

std::vector<ConvertTestRecord> convertTestReadRecords(const char *path)
{
    std::vector<ConvertTestRecord> records;
    std::ifstream in(path);
    std::string code;
    std::string value;
    bool marked = false;
    // DXF text comes in pairs of lines, a group code and its value. The loop ends when either is
    // missing, so a lone code at the end is dropped.
    while (std::getline(in, code) && std::getline(in, value)) {
        const int group = std::atoi(code.c_str());
        // Group 999 is a DXF comment. It is passed over before anything else, so notes may stand
        // ahead of the first record too.
        if (group == 999)
            continue;
        if (group == 0) {
            // The end of the section or file stops the reading and is not stored as a record.
            if (value == "EOF" || value == "ENDSEC")
                break;
            records.push_back({value, std::string()});
            // The marker has to be found anew in each record; otherwise the handle and owner
            // groups of the next one would be kept.
            marked = false;
            continue;
        }
        if (records.empty())
            continue;
        // Stays true once a 100 group has been met. It is updated before the test below, so the
        // first marker itself is kept as well.
        marked = marked || group == 100;
        if (marked)
            records.back().groups += std::to_string(group) + "\n" + value + "\n";
    }
    return records;
}

} // namespace

class KtDbPolylineConvertTest : public PvEntityDatabaseTest
{
protected:
    // The base class has to run first, since the records go into its database. The layer and
    // linetype made current here are there for setDatabaseDefaults in the transfer test.
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        auto *layer = new KtDbLayerTableRecord;
        ASSERT_EQ(layer->setName(L"0"), Tavo::eOk);
        ASSERT_EQ(db->setClayer(addRecord(layer)), Tavo::eOk);
        ASSERT_EQ(db->setCeltype(addRecord(new KtDbLinetypeTableRecord)), Tavo::eOk);
    }

    // The record belongs to the database after the add and is closed at once, so later code can
    // open it by its id. EXPECT is used because ASSERT cannot return from a function that gives
    // back a value.
    KtDbObjectId addRecord(KtDbObject *record)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }
};

TEST_F(KtDbPolylineConvertTest, ConvertFromRefusesSplineFitsOtherKindsAndResidentTargets)
{
    KtDbPolyline lw;
    // The single vertex is an ordinary simple one, so the refusal comes from the type of the
    // polyline and not from its vertices.
    for (KtDb::Poly2dType type : {KtDb::kQuadSplinePoly2d, KtDb::kCubicSplinePoly2d}) {
        KtDb2dPolyline spline;
        ASSERT_EQ(spline.appendVertex(convertTestVertex(0, 0)), Tavo::eOk);
        ASSERT_EQ(spline.setPolyType(type), Tavo::eOk);
        KtDbEntity *entity = &spline;
        EXPECT_EQ(lw.convertFrom(entity, false), Tavo::eNotApplicable);
        EXPECT_EQ(entity, &spline);
    }
    KtDbLine line;
    KtDbEntity *entity = &line;
    EXPECT_EQ(lw.convertFrom(entity, false), Tavo::eIllegalEntityType);
    // A null pointer gets the same status as an entity of the wrong class.
    entity = nullptr;
    EXPECT_EQ(lw.convertFrom(entity, false), Tavo::eIllegalEntityType);

    auto *resident = new KtDbPolyline;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, resident), Tavo::eOk);
    KtDb2dPolyline simple;
    entity = &simple;
    // A target that is already in the database has an id of its own and cannot take over another
    // one.
    EXPECT_EQ(resident->convertFrom(entity, true), Tavo::eAlreadyInDb);
    EXPECT_EQ(resident->close(), Tavo::eOk);
}

// A curve-fit polyline converts through its simple and fit vertices; a spline frame vertex is
// left out; flags, plane and identifiers carry over.
TEST_F(KtDbPolylineConvertTest, ConvertFromCarriesVerticesFlagsAndPlane)
{
    KtDb2dPolyline source;
    ASSERT_EQ(source.appendVertex(convertTestVertex(0, 0, 0.5)), Tavo::eOk);
    ASSERT_EQ(source.appendVertex(convertTestVertex(1, 0, 0.0, 0, 0, KtDb::kCurveFitVertex2d)),
              Tavo::eOk);
    ASSERT_EQ(source.appendVertex(convertTestVertex(5, 5, 0, 0, 0, KtDb::kSplineCtlVertex2d)),
              Tavo::eOk);
    // Fourth in the source, but index 2 in the result, because the frame vertex at (5, 5) before
    // it is left out. Its identifier 7 is looked for there at the end.
    KtDb2dVertex *last = convertTestVertex(2, 3, -0.25);
    static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(last))->setVertexIdentifier(7);
    ASSERT_EQ(source.appendVertex(last), Tavo::eOk);
    ASSERT_EQ(source.setPolyType(KtDb::kFitCurvePoly2d), Tavo::eOk);
    ASSERT_EQ(source.makeClosed(), Tavo::eOk);
    ASSERT_EQ(source.setLinetypeGenerationOn(), Tavo::eOk);
    ASSERT_EQ(source.setElevation(4.0), Tavo::eOk);
    ASSERT_EQ(source.setThickness(2.0), Tavo::eOk);
    // The normal is not the Z axis, yet the points expected below are still (0, 0), (1, 0) and (2,
    // 3): they are coordinates in the plane of the polyline, not world coordinates.
    ASSERT_EQ(source.setNormal(KtGeVector3d(0, 1, 0)), Tavo::eOk);

    KtDbPolyline lw;
    KtDbEntity *entity = &source;
    ASSERT_EQ(lw.convertFrom(entity, false), Tavo::eOk);
    EXPECT_EQ(entity, &source); // untouched without transferId
    ASSERT_EQ(lw.numVerts(), 3u);
    const KtGePoint2d expected[] = {{0, 0}, {1, 0}, {2, 3}};
    const double bulges[] = {0.5, 0.0, -0.25};
    for (unsigned int i = 0; i < 3; ++i) {
        KtGePoint2d point;
        double bulge = 0.0;
        ASSERT_EQ(lw.getPointAt(i, point), Tavo::eOk);
        ASSERT_EQ(lw.getBulgeAt(i, bulge), Tavo::eOk);
        EXPECT_TRUE(point.isEqualTo(expected[i])) << i;
        EXPECT_EQ(bulge, bulges[i]) << i;
    }
    EXPECT_TRUE(lw.isClosed());
    EXPECT_TRUE(lw.hasPlinegen());
    EXPECT_EQ(lw.elevation(), 4.0);
    EXPECT_EQ(lw.thickness(), 2.0);
    EXPECT_TRUE(lw.normal().isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_EQ(convertTestLwImp(&lw)->getVertexIdentifierAt(2), 7);
    EXPECT_EQ(convertTestLwImp(&lw)->getVertexIdentifierAt(0), 0);
}

TEST_F(KtDbPolylineConvertTest, ConvertFromFindsTheConstantWidth)
{
    struct Case
    {
        const char *name;
        double lastEnd;
        bool constant;
    };

    // Widths are compared with a tolerance: a difference of 0.00000000005 still counts as
    // constant, a difference of 1 does not.
    const Case cases[] = {
            {"all (2, 2)", 2.0, true},
            {"one (2, 2.00000000005)", 2.00000000005, true},
            {"one (2, 3)", 3.0, false},
    };
    for (const Case &c : cases) {
        KtDb2dPolyline source;
        ASSERT_EQ(source.appendVertex(convertTestVertex(0, 0, 0, 2, 2)), Tavo::eOk);
        ASSERT_EQ(source.appendVertex(convertTestVertex(1, 0, 0, 2, c.lastEnd)), Tavo::eOk);
        KtDbPolyline lw;
        KtDbEntity *entity = &source;
        ASSERT_EQ(lw.convertFrom(entity, false), Tavo::eOk) << c.name;
        double width = 0.0;
        // A polyline whose widths vary has no constant width to give and answers with another
        // status, so comparing the status with the flag covers both outcomes.
        EXPECT_EQ(lw.getConstantWidth(width) == Tavo::eOk, c.constant) << c.name;
        double start = 0.0;
        double end = 0.0;
        ASSERT_EQ(lw.getWidthsAt(1, start, end), Tavo::eOk) << c.name;
        EXPECT_EQ(start, 2.0) << c.name;
        // Within 1e-9, so the second case passes whether the vertex gives 2 or 2.00000000005. The
        // constant width itself has to be exactly 2.
        EXPECT_NEAR(end, c.constant ? 2.0 : 3.0, 1e-9) << c.name;
        if (c.constant) {
            EXPECT_EQ(width, 2.0) << c.name;
        }
    }
}

// A polyline outside drawing always gets two vertices; a vertex with extended data stops the
// conversion unless it only serves drawing.
TEST_F(KtDbPolylineConvertTest, ConvertPadsShortChainsAndRefusesVertexXData)
{
    KtDbPolyline lw;
    KtDb2dPolyline empty;
    KtDbEntity *entity = &empty;
    // The same target serves the following conversions, and each successful one replaces its
    // vertices: it holds two after this one and still two after the next.
    ASSERT_EQ(lw.convertFrom(entity, false), Tavo::eOk);
    ASSERT_EQ(lw.numVerts(), 2u);
    KtGePoint2d point;
    ASSERT_EQ(lw.getPointAt(1, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint2d(0, 0)));

    KtDb2dPolyline single;
    ASSERT_EQ(single.appendVertex(convertTestVertex(3, 4)), Tavo::eOk);
    entity = &single;
    // One vertex at (3, 4) is repeated to make the second, so both points are equal.
    ASSERT_EQ(lw.convertFrom(entity, false), Tavo::eOk);
    ASSERT_EQ(lw.numVerts(), 2u);
    for (unsigned int i = 0; i < 2; ++i) {
        ASSERT_EQ(lw.getPointAt(i, point), Tavo::eOk);
        EXPECT_TRUE(point.isEqualTo(KtGePoint2d(3, 4))) << i;
    }

    KtDb2dPolyline tagged;
    ASSERT_EQ(tagged.appendVertex(convertTestVertex(1, 1)), Tavo::eOk);
    // The extended data sits on the middle of three vertices. A conversion that gave up halfway
    // could leave one vertex in the target, where the check expects the two from before.
    KtDb2dVertex *withXData = convertTestVertex(2, 2);
    convertTestAddXData(withXData);
    ASSERT_EQ(tagged.appendVertex(withXData), Tavo::eOk);
    ASSERT_EQ(tagged.appendVertex(convertTestVertex(5, 5)), Tavo::eOk);
    entity = &tagged;
    EXPECT_EQ(lw.convertFrom(entity, false), Tavo::eNotApplicable);
    EXPECT_EQ(lw.numVerts(), 2u); // the vertices stay as they were
    EXPECT_EQ(KtDbPolylineImp::convert(&lw, &tagged, true), Tavo::eOk);
    EXPECT_EQ(lw.numVerts(), 3u);
}

TEST_F(KtDbPolylineConvertTest, ConvertFromWithTransferIdTakesOverTheResidentPolyline)
{
    auto *resident = new KtDb2dPolyline;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, resident), Tavo::eOk);
    // Takes the current layer and linetype of the database, which SetUp has put there.
    resident->setDatabaseDefaults(db.get());
    for (double x : {0.0, 1.0}) {
        KtDbObjectId vertexId;
        KtDb2dVertex *vertex = convertTestVertex(x, 0);
        // A polyline in the database takes its vertices with an id each and leaves them open, so
        // each one is closed after the append.
        ASSERT_EQ(resident->appendVertex(vertexId, vertex), Tavo::eOk);
        EXPECT_EQ(vertex->close(), Tavo::eOk);
    }
    // On the heap because the database takes it over in the conversion: it ends with close(), not
    // with delete.
    auto *lw = new KtDbPolyline;
    KtDbEntity *entity = resident;
    ASSERT_EQ(lw->convertFrom(entity, true), Tavo::eOk);
    // The pointer is cleared because the former polyline has given up its place. The lightweight
    // one now answers to the same id, so references to that id lead to it.
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(lw->objectId(), id);
    EXPECT_EQ(lw->numVerts(), 2u);
    EXPECT_EQ(lw->close(), Tavo::eOk);
}

TEST_F(KtDbPolylineConvertTest, ConvertToBuildsSimpleVerticesAndDefaultWidths)
{
    KtDbPolyline lw;
    ASSERT_EQ(lw.addVertexAt(0, KtGePoint2d(0, 0), 1.0, 0, 0), Tavo::eOk);
    ASSERT_EQ(lw.addVertexAt(1, KtGePoint2d(2, 0), 0.0, 0, 0), Tavo::eOk);
    ASSERT_EQ(lw.setConstantWidth(0.75), Tavo::eOk);
    ASSERT_EQ(convertTestLwImp(&lw)->setVertexIdentifierAt(1, 9), Tavo::eOk);
    lw.setClosed(true);
    lw.setElevation(1.5);

    KtDb2dPolyline *polyline = nullptr;
    // This polyline is in no database, so there is no id to hand over. The refusal leaves the
    // pointer null.
    EXPECT_EQ(lw.convertTo(polyline, true), Tavo::eIllegalReplacement);
    EXPECT_EQ(polyline, nullptr);
    // Given a null pointer, the conversion makes a new polyline, which the caller owns; the
    // unique_ptr below takes it over.
    ASSERT_EQ(lw.convertTo(polyline, false), Tavo::eOk);
    ASSERT_NE(polyline, nullptr);
    std::unique_ptr<KtDb2dPolyline> owned(polyline);
    EXPECT_EQ(polyline->polyType(), KtDb::kSimplePoly2d);
    EXPECT_TRUE(polyline->isClosed());
    EXPECT_EQ(polyline->elevation(), 1.5);
    EXPECT_EQ(polyline->defaultStartWidth(), 0.75);
    EXPECT_EQ(polyline->defaultEndWidth(), 0.75);
    const std::vector<KtDb2dVertex *> vertices = convertTestVertices(*polyline);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_TRUE(vertices[1]->position().isEqualTo(KtGePoint3d(2, 0, 0)));
    EXPECT_EQ(vertices[0]->bulge(), 1.0);
    EXPECT_EQ(vertices[0]->startWidth(), 0.75);
    EXPECT_EQ(static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertices[1]))
                      ->vertexIdentifier(),
              9);

    // A second conversion into the same polyline replaces its chain; one non-zero width leaves
    // the default widths alone.
    ASSERT_EQ(polyline->setDefaultStartWidth(0.0), Tavo::eOk);
    ASSERT_EQ(lw.setWidthsAt(0, 0.0, 1.0), Tavo::eOk);
    // The pointer is no longer null, so the existing polyline is filled again. The vertices
    // collected earlier belong to the old chain and are not used after this call.
    ASSERT_EQ(lw.convertTo(polyline, false), Tavo::eOk);
    EXPECT_EQ(polyline->defaultStartWidth(), 0.0);
    EXPECT_EQ(convertTestVertices(*polyline).size(), 2u);

    // Width entries that are all (0, 0) count as no width: the constant width is the default.
    ASSERT_EQ(lw.setWidthsAt(0, 0.0, 0.0), Tavo::eOk);
    ASSERT_EQ(lw.convertTo(polyline, false), Tavo::eOk);
    EXPECT_EQ(polyline->defaultStartWidth(), 0.75);
    EXPECT_EQ(polyline->defaultEndWidth(), 0.75);
}

TEST_F(KtDbPolylineConvertTest, UtilityCopyFindsWidthsAndRefusesVertexXData)
{
    struct Case
    {
        const char *name;
        double lastEnd;
        bool constant;
    };

    // With ends of 0.5, 0.5 and 0.5, 0.5 the copy has a constant width. An end of 0.7 on the last
    // vertex makes it vary, and that value must come through exactly.
    const Case cases[] = {{"all 0.5", 0.5, true}, {"one 0.7", 0.7, false}};
    for (const Case &c : cases) {
        KtDb2dPolyline source;
        ASSERT_EQ(source.appendVertex(convertTestVertex(0, 0, 0, 0.5, 0.5)), Tavo::eOk);
        ASSERT_EQ(source.appendVertex(convertTestVertex(1, 0, 0, 0.5, c.lastEnd)), Tavo::eOk);
        KtDbPolyline lw;
        ASSERT_EQ(convertTestCopy(lw, source, false), Tavo::eOk) << c.name;
        double width = 0.0;
        EXPECT_EQ(lw.getConstantWidth(width) == Tavo::eOk, c.constant) << c.name;
        double start = 0.0;
        double end = 0.0;
        ASSERT_EQ(lw.getWidthsAt(1, start, end), Tavo::eOk) << c.name;
        EXPECT_EQ(end, c.lastEnd) << c.name;
    }

    KtDb2dPolyline tagged;
    KtDb2dVertex *withXData = convertTestVertex(2, 2);
    convertTestAddXData(withXData);
    ASSERT_EQ(tagged.appendVertex(convertTestVertex(0, 0)), Tavo::eOk);
    ASSERT_EQ(tagged.appendVertex(withXData), Tavo::eOk);
    KtDbPolyline lw;
    // The target starts with a vertex of its own, so the refused copy can be seen to leave it at
    // one. The accepted copy then gives two and not three: the old vertex is replaced.
    ASSERT_EQ(lw.addVertexAt(0, KtGePoint2d(9, 9), 0, 0, 0), Tavo::eOk);
    EXPECT_EQ(convertTestCopy(lw, tagged, false), Tavo::eNotApplicable);
    EXPECT_EQ(lw.numVerts(), 1u); // untouched
    EXPECT_EQ(convertTestCopy(lw, tagged, true), Tavo::eOk);
    EXPECT_EQ(lw.numVerts(), 2u);

    KtDbLine line;
    KtDbCurve *notPolyline = &line;
    KtDbCurve *target = &lw;
    // A line is refused as source here and as target below. The flag that ignores extended data is
    // set in both calls and does not loosen the check of the class.
    EXPECT_EQ(KtDbUtil::lwPlineFrom2DPline(target, notPolyline, true), Tavo::eInvalidInput);
    KtDbCurve *source = &tagged;
    EXPECT_EQ(KtDbUtil::lwPlineFrom2DPline(notPolyline, source, true), Tavo::eInvalidInput);
}

// The closed POLYLINE of the fixture cut from the corpus (testdata/KtDbPolyline2dBulgeCircle.dxf):
// widths 0.5 on the POLYLINE, two bulge-1 VERTEX without widths of their own, which therefore
// read the POLYLINE's.
TEST_F(KtDbPolylineConvertTest, BulgeCircleOfTheCorpusConvertsWithConstantWidth)
{
    const std::vector<ConvertTestRecord> records =
            convertTestReadRecords(PV_TESTDATA_DIR "/KtDbPolyline2dBulgeCircle.dxf");
    // The polyline, its two vertices and one closing record, at which the loop over the VERTEX
    // records stops.
    ASSERT_EQ(records.size(), 4u);
    ASSERT_EQ(records[0].type, "POLYLINE");

    KtDbObjectId polylineId;
    {
        PvEntityDxfGroups groups(db.get(), records[0].groups, false, "POLYLINE");
        groups.filer->haltAtClassBoundries(true);
        auto *polyline = new KtDb2dPolyline;
        ASSERT_EQ(polyline->dxfInFields(groups.filer.get()), Tavo::eOk);
        ASSERT_EQ(db->addKtDbObject(polylineId, polyline), Tavo::eOk);
        // Closed so that the loop can open it for writing by its id.
        ASSERT_EQ(polyline->close(), Tavo::eOk);
    }
    for (size_t i = 1; i < records.size() && records[i].type == "VERTEX"; ++i) {
        SCOPED_TRACE(i);
        KtDb2dPolyline *polyline = convertTestOpen(polylineId, KtDb::kForWrite);
        ASSERT_NE(polyline, nullptr);
        auto *vertex = new KtDb2dVertex;
        KtDbObjectId vertexId;
        // The vertex joins the polyline before it reads its groups. Its record has no widths, and
        // it can find the 0.5 of the polyline only through its owner. The polyline is closed
        // first, which leaves it free to be opened for reading.
        ASSERT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
        ASSERT_EQ(polyline->close(), Tavo::eOk);
        PvEntityDxfGroups groups(db.get(), records[i].groups, false, "VERTEX");
        groups.filer->haltAtClassBoundries(true);
        EXPECT_EQ(vertex->dxfInFields(groups.filer.get()), Tavo::eOk);
        EXPECT_EQ(vertex->startWidth(), 0.5);
        EXPECT_EQ(vertex->endWidth(), 0.5);
        EXPECT_EQ(vertex->bulge(), 1.0);
        ASSERT_EQ(vertex->close(), Tavo::eOk);
    }

    KtDb2dPolyline *source = convertTestOpen(polylineId, KtDb::kForRead);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isClosed());
    EXPECT_EQ(source->defaultStartWidth(), 0.5);
    KtDbPolyline copy;
    // The status is kept until the source is closed, because a failing ASSERT would return with
    // the source still open.
    const Tavo::ErrorStatus copied = convertTestCopy(copy, *source, false);
    ASSERT_EQ(source->close(), Tavo::eOk);
    ASSERT_EQ(copied, Tavo::eOk);
    ASSERT_EQ(copy.numVerts(), 2u);
    double width = 0.0;
    ASSERT_EQ(copy.getConstantWidth(width), Tavo::eOk);
    EXPECT_EQ(width, 0.5);
    EXPECT_TRUE(copy.isClosed());
    // Two half circles make a circle, and pi / 16 is the area for a radius of 0.25. The sign
    // depends on the direction of travel, so the absolute value is compared.
    EXPECT_NEAR(std::fabs(convertTestArea(copy)), kConvertTestPi / 16.0, 1e-12);
}

TEST_F(KtDbPolylineConvertTest, SplineFrameBecomesANurbsCurve)
{
    struct Case
    {
        const char *name;
        int controls;
        bool closed;
        int expectedControls;
        std::vector<double> knots;
    };

    // A cubic needs four control points, so three are filled up to four. The knot count is
    // controls + degree + 1: 4 + 3 + 1 = 8 and 5 + 3 + 1 = 9, with one inner knot at 0.5 in the
    // second case.
    const Case cases[] = {
            {"cubic of 3", 3, false, 4, {0, 0, 0, 0, 1, 1, 1, 1}},
            {"cubic of 5", 5, false, 5, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}},
            // The first three control points again at the end; the geometry library keeps the
            // uniform knots in its own form.
            {"closed cubic of 3", 3, true, 6, {}},
    };
    for (const Case &c : cases) {
        KtDb2dPolyline polyline;
        // The frame runs in a zigzag: (0, 0), (1, 1), (2, 0) and so on. The two fit vertices added
        // after it are what the curve without the flag is built from.
        for (int i = 0; i < c.controls; ++i)
            ASSERT_EQ(polyline.appendVertex(
                              convertTestVertex(i, i % 2, 0, 0, 0, KtDb::kSplineCtlVertex2d)),
                      Tavo::eOk);
        for (double x : {0.0, 1.0})
            ASSERT_EQ(polyline.appendVertex(
                              convertTestVertex(x, 0, 0, 0, 0, KtDb::kSplineFitVertex2d)),
                      Tavo::eOk);
        ASSERT_EQ(polyline.setPolyType(KtDb::kCubicSplinePoly2d), Tavo::eOk);
        if (c.closed) {
            ASSERT_EQ(polyline.makeClosed(), Tavo::eOk);
        }
        std::unique_ptr<KtGeCurve3d> curve(KtDbCurveToGe::curve3d(&polyline, true));
        ASSERT_NE(curve, nullptr) << c.name;
        ASSERT_EQ(curve->type(), KtGe::kNurbCurve3d) << c.name;
        const auto *nurbs = static_cast<const KtGeNurbCurve3d *>(curve.get());
        EXPECT_EQ(nurbs->degree(), 3) << c.name;
        EXPECT_EQ(nurbs->numControlPoints(), c.expectedControls) << c.name;
        const KtGeKnotVector &knots = nurbs->knots();
        if (c.closed) {
            // Six control points of degree 3 give 6 + 3 + 1 = 10 knots. Only the count is checked
            // for the closed curve.
            EXPECT_EQ(knots.length(), 10) << c.name;
        } else {
            // The lengths have to agree before the loop, which uses one index for both lists.
            ASSERT_EQ(knots.length(), static_cast<int>(c.knots.size())) << c.name;
            for (int i = 0; i < knots.length(); ++i)
                EXPECT_NEAR(knots[i], c.knots[i], 1e-12) << c.name << " knot " << i;
        }
        // Without the flag: the composite of its fit vertices.
        std::unique_ptr<KtGeCurve3d> composite(KtDbCurveToGe::curve3d(&polyline, false));
        ASSERT_NE(composite, nullptr) << c.name;
        EXPECT_EQ(composite->type(), KtGe::kCompositeCurve3d) << c.name;
    }
    KtDb2dPolyline simple;
    // A simple polyline has no spline frame, so there is no curve and the result is null.
    ASSERT_EQ(simple.setPolyType(KtDb::kSimplePoly2d), Tavo::eOk);
    EXPECT_EQ(KtDbCurveToGe::nurbCurve3d(&simple), nullptr);
}

TEST_F(KtDbPolylineConvertTest, SplineFrameOf3dPolylineBecomesANurbsCurve)
{
    const KtGePoint3d frame[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 2}, {3, 1, 3}, {4, 0, 4}};
    KtDb3dPolyline polyline;
    for (const KtGePoint3d &point : frame)
        ASSERT_EQ(polyline.appendVertex(new KtDb3dPolylineVertex(point)), Tavo::eOk);
    // The fit makes the given vertices the frame and adds its own between them.
    ASSERT_EQ(polyline.splineFit(KtDb::kQuadSplinePoly3d, 4), Tavo::eOk);

    std::unique_ptr<KtGeCurve3d> curve(KtDbCurveToGe::curve3d(&polyline, true));
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->type(), KtGe::kNurbCurve3d);
    const auto *nurbs = static_cast<const KtGeNurbCurve3d *>(curve.get());
    EXPECT_EQ(nurbs->degree(), 2);
    // The control points are the five frame points in their order, not the points the fit added.
    ASSERT_EQ(nurbs->numControlPoints(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(nurbs->controlPointAt(i).isEqualTo(frame[i])) << i;
    // Degree 2 with five control points gives 5 + 2 + 1 = 8 knots. The end values stand three
    // times, so the curve starts and ends on the outer frame points, and the two inner knots
    // divide the range into thirds.
    const double knots[] = {0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1};
    ASSERT_EQ(nurbs->knots().length(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(nurbs->knots()[i], knots[i], 1e-12) << i;

    // Without the flag, and for a simple polyline, the vertices as drawn.
    std::unique_ptr<KtGeCurve3d> composite(KtDbCurveToGe::curve3d(&polyline, false));
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->type(), KtGe::kCompositeCurve3d);
    KtDb3dPolyline simple;
    for (const KtGePoint3d &point : frame)
        ASSERT_EQ(simple.appendVertex(new KtDb3dPolylineVertex(point)), Tavo::eOk);
    EXPECT_EQ(KtDbCurveToGe::nurbCurve3d(&simple), nullptr);
}

TEST_F(KtDbPolylineConvertTest, PolylinesBecomeCompositesOfSegmentsAndArcs)
{
    struct Case
    {
        const char *name;
        double bulge;
        KtGePoint3d middle;
    };

    // Bulge 1 is a half circle. Over the chord from (0, 0) to (2, 0) its centre is (1, 0) and its
    // radius 1; it runs counterclockwise, so its middle lies below at (1, -1). The negative bulge
    // mirrors it to (1, 1).
    const Case cases[] = {{"bulge 1", 1.0, {1, -1, 0}}, {"bulge -1", -1.0, {1, 1, 0}}};
    for (const Case &c : cases) {
        KtDbPolyline lw;
        ASSERT_EQ(lw.addVertexAt(0, KtGePoint2d(0, 0), c.bulge, 0, 0), Tavo::eOk);
        ASSERT_EQ(lw.addVertexAt(1, KtGePoint2d(0, 0), 0, 0, 0), Tavo::eOk); // repeated
        ASSERT_EQ(lw.addVertexAt(2, KtGePoint2d(2, 0), 0, 0, 0), Tavo::eOk);
        // The first segment has no length, so its bulge counts for nothing and it gives no piece.
        // The arc that remains starts at vertex 1, which therefore needs the bulge too.
        ASSERT_EQ(lw.setBulgeAt(1, c.bulge), Tavo::eOk);
        std::unique_ptr<KtGeCompositeCurve3d> composite(KtDbCurveToGe::compositeCurve3d(&lw));
        ASSERT_NE(composite, nullptr) << c.name;
        KtArray<KtGeCurve3d *> pieces;
        composite->getCurveList(pieces);
        ASSERT_EQ(pieces.length(), 1) << c.name;
        KtGeInterval range;
        KtGePoint3d start;
        KtGePoint3d end;
        pieces[0]->getInterval(range, start, end);
        EXPECT_TRUE(start.isEqualTo(KtGePoint3d(0, 0, 0))) << c.name;
        EXPECT_TRUE(end.isEqualTo(KtGePoint3d(2, 0, 0))) << c.name;
        // On a circular arc the parameter grows evenly with the length, so the mean of the bounds
        // gives the midpoint of the arc.
        const double middle = (range.lowerBound() + range.upperBound()) / 2.0;
        EXPECT_TRUE(pieces[0]->evalPoint(middle).isEqualTo(c.middle)) << c.name;

        // Closed: one more segment back to the start.
        lw.setClosed(true);
        composite.reset(KtDbCurveToGe::compositeCurve3d(&lw));
        composite->getCurveList(pieces);
        EXPECT_EQ(pieces.length(), 2) << c.name;
    }
    KtDbPolyline one;
    ASSERT_EQ(one.addVertexAt(0, KtGePoint2d(0, 0), 0, 0, 0), Tavo::eOk);
    // A single vertex makes no segment, and the result is null rather than an empty composite.
    EXPECT_EQ(KtDbCurveToGe::compositeCurve3d(&one), nullptr);

    // A 2D polyline goes through a lightweight copy, here and in the utility.
    KtDb2dPolyline polyline;
    ASSERT_EQ(polyline.appendVertex(convertTestVertex(0, 0, 1.0)), Tavo::eOk);
    ASSERT_EQ(polyline.appendVertex(convertTestVertex(2, 0)), Tavo::eOk);
    ASSERT_EQ(polyline.appendVertex(convertTestVertex(2, 5)), Tavo::eOk);
    std::unique_ptr<KtGeCurve3d> curve(KtDbUtil::asKtGeCurve(&polyline, false, true));
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->type(), KtGe::kCompositeCurve3d);
    KtArray<KtGeCurve3d *> pieces;
    static_cast<KtGeCompositeCurve3d *>(curve.get())->getCurveList(pieces);
    // Three vertices of an open polyline make two pieces: bulge 1 on the first vertex gives the
    // arc, bulge 0 on the second the straight line.
    ASSERT_EQ(pieces.length(), 2);
    EXPECT_EQ(pieces[0]->type(), KtGe::kCircArc3d);
    EXPECT_EQ(pieces[1]->type(), KtGe::kLineSeg3d);
}
