// The 2D polyline's explode into lines and arcs, its audit and its LIST output.

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDbArc.h"
#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObjectIterator.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvPolylineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Explodes polylines into lines and arcs, audits broken ones and lists them, checking the
// resulting entities, the findings and the text. Vertices come from poly2dExplodeTestVertex, and
// settings such as normal, elevation, thickness and fit type go through the implementation object
// this helper returns. Three small helper types collect the output: one owns exploded entities,
// one records audit findings, and one stands in as host and captures the listing. Audit tests
// store a polyline with the fixture, which leaves it closed, and then open it by id in the mode
// the case needs.
KtDb2dPolylineImp *poly2dExplodeTestImp(KtDb2dPolyline *polyline)
{
    return static_cast<KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(polyline));
}

// Returns a new vertex that the caller must hand to a polyline. The type is set through the
// implementation object, as the constructor does not take it.
KtDb2dVertex *poly2dExplodeTestVertex(double x, double y, double bulge = 0.0,
                                      double startWidth = 0.0, double endWidth = 0.0,
                                      KtDb::Vertex2dType type = KtDb::kSimpleVertex2d)
{
    auto *vertex = new KtDb2dVertex(KtGePoint3d(x, y, 0), bulge, startWidth, endWidth);
    static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex))->setVertexType(type);
    return vertex;
}

/// Owns the entities that explode hands back.
struct Poly2dExplodeTestResult
{
    KtArray<KtRxObject *> entities;

    // Runs also when a failing ASSERT leaves the test early, so the entities are released on that
    // path too.
    ~Poly2dExplodeTestResult()
    {
        for (int i = 0; i < entities.length(); ++i)
            delete entities[i];
    }
};

/// Keeps the findings of an audit as "value|validation|repair" lines.
class Poly2dExplodeTestAudit : public KtDbAuditInfo
{
public:
    // The fix flag decides whether the audit repairs what it finds or just reports it.
    explicit Poly2dExplodeTestAudit(bool fix) { setFixErrors(fix); }

    // Records the finding and prints nothing. The counts the tests read with numErrors and
    // numFixes are not kept here, so lines and counts can be checked against one another.
    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        lines.push_back(std::wstring(value) + L"|" + validation + L"|" + defaultValue);
    }

    std::vector<std::wstring> lines;
};

void expectPoly2dExplodePoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_TRUE(actual.distanceTo(expected) < 1e-9)
            << "(" << actual.x << "," << actual.y << "," << actual.z << ")";
}

/// Keeps what LIST shows.
class Poly2dExplodeTestListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // The length comes with the text, so the append does not depend on a terminating zero.
        // Successive calls join into one string, which the test then searches as a whole.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

} // namespace

class KtDb2dPolylineExplodeTest : public PvPolylineDatabaseTest
{
protected:
    /// A closed polyline in the database whose vertices lie at (7, 8 + i).
    KtDbObjectId addAuditPolyline(int vertices, const KtGeVector3d &normal, double thickness)
    {
        auto *polyline = new KtDb2dPolyline;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
        polyline->setDatabaseDefaults(db.get());
        for (int i = 0; i < vertices; ++i) {
            KtDb2dVertex *vertex = poly2dExplodeTestVertex(7, 8 + i);
            KtDbObjectId vertexId;
            EXPECT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
            EXPECT_EQ(vertex->close(), Tavo::eOk);
        }
        // The unfixed audit cases read the same normal and thickness back, so these two setters
        // keep bad values such as (0, 0, 2) or -1 as given. The audit tests depend on that to get
        // a broken polyline.
        poly2dExplodeTestImp(polyline)->setNormalVector(normal);
        poly2dExplodeTestImp(polyline)->setEDThickness(thickness);
        // Left closed, so a test can open it by id for read or for write as it needs.
        EXPECT_EQ(polyline->close(), Tavo::eOk);
        return id;
    }

    /// The vertex positions of a resident polyline.
    static std::vector<KtGePoint3d> auditPositions(KtDb2dPolyline *polyline)
    {
        std::vector<KtGePoint3d> positions;
        std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            KtDb2dVertex *vertex = nullptr;
            // The vertices are database objects here and have to be opened by id and closed again.
            // One that cannot be opened is skipped, and the caller notices it by the smaller
            // count.
            if (polyline->openVertex(vertex, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            positions.push_back(vertex->position());
            (void)vertex->close();
        }
        return positions;
    }
};

// Bulges (0, 1, 0.5): a line, then a semicircle; the last bulge bends only the closing segment.
TEST_F(KtDb2dPolylineExplodeTest, LinesAndArcsInSegmentOrder)
{
    KtDb2dPolyline polyline;
    ASSERT_EQ(polyline.appendVertex(poly2dExplodeTestVertex(0, 0, 0.0)), Tavo::eOk);
    ASSERT_EQ(polyline.appendVertex(poly2dExplodeTestVertex(2, 0, 1.0)), Tavo::eOk);
    ASSERT_EQ(polyline.appendVertex(poly2dExplodeTestVertex(2, 2, 0.5)), Tavo::eOk);
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        // The same vertices are exploded in both states, so the flag alone accounts for the third
        // entity.
        ASSERT_EQ(closed ? polyline.makeClosed() : polyline.makeOpen(), Tavo::eOk);
        Poly2dExplodeTestResult result;
        ASSERT_EQ(polyline.explode(result.entities), Tavo::eOk);
        ASSERT_EQ(result.entities.length(), closed ? 3 : 2);
        auto *line = KtDbLine::cast(result.entities[0]);
        ASSERT_NE(line, nullptr);
        expectPoly2dExplodePoint(line->startPoint(), KtGePoint3d(0, 0, 0));
        expectPoly2dExplodePoint(line->endPoint(), KtGePoint3d(2, 0, 0));
        auto *arc = KtDbArc::cast(result.entities[1]);
        ASSERT_NE(arc, nullptr);
        // The semicircle from (2, 0) to (2, 2) has its centre halfway along the chord, at (2, 1),
        // and bends outwards through (3, 1).
        expectPoly2dExplodePoint(arc->center(), KtGePoint3d(2, 1, 0));
        EXPECT_NEAR(arc->radius(), 1.0, 1e-12);
        KtGePoint3d start, end, middle;
        ASSERT_EQ(arc->getStartPoint(start), Tavo::eOk);
        ASSERT_EQ(arc->getEndPoint(end), Tavo::eOk);
        expectPoly2dExplodePoint(start, KtGePoint3d(2, 0, 0));
        expectPoly2dExplodePoint(end, KtGePoint3d(2, 2, 0));
        if (!closed)
            continue;
        // Counter-clockwise from (2,2) back to (0,0); bulge 0.5 is the tangent of a quarter of it.
        auto *closing = KtDbArc::cast(result.entities[2]);
        ASSERT_NE(closing, nullptr);
        ASSERT_EQ(closing->getStartPoint(start), Tavo::eOk);
        ASSERT_EQ(closing->getEndPoint(end), Tavo::eOk);
        expectPoly2dExplodePoint(start, KtGePoint3d(2, 2, 0));
        expectPoly2dExplodePoint(end, KtGePoint3d(0, 0, 0));
        // The end angle can be the smaller number when the arc passes angle 0 or the angles are
        // kept in another range, so a full turn is added before comparing. Here the sweep is 4 *
        // atan(0.5), about 1.855 or 106 degrees.
        EXPECT_NEAR(closing->endAngle() - closing->startAngle()
                            + (closing->endAngle() < closing->startAngle() ? 2 * M_PI : 0.0),
                    4 * std::atan(0.5), 1e-9);
    }
}

// A closed polyline of one vertex: a zero-length line, or a dot of radius 0 when it is wide.
TEST_F(KtDb2dPolylineExplodeTest, SingleVertexGivesALineOrAWideDot)
{
    // The two passes differ in width alone, which decides between the line and the arc.
    for (const double width : {0.0, 1.0}) {
        KtDb2dPolyline polyline;
        ASSERT_EQ(polyline.appendVertex(poly2dExplodeTestVertex(3, 4, 0.0, width, width)),
                  Tavo::eOk);
        ASSERT_EQ(polyline.makeClosed(), Tavo::eOk);
        Poly2dExplodeTestResult result;
        ASSERT_EQ(polyline.explode(result.entities), Tavo::eOk);
        ASSERT_EQ(result.entities.length(), 1);
        if (width == 0.0) {
            auto *line = KtDbLine::cast(result.entities[0]);
            ASSERT_NE(line, nullptr);
            expectPoly2dExplodePoint(line->startPoint(), KtGePoint3d(3, 4, 0));
            expectPoly2dExplodePoint(line->endPoint(), KtGePoint3d(3, 4, 0));
        } else {
            auto *arc = KtDbArc::cast(result.entities[0]);
            ASSERT_NE(arc, nullptr);
            // The dot is an arc of exactly zero radius, placed at the vertex.
            EXPECT_EQ(arc->radius(), 0.0);
            expectPoly2dExplodePoint(arc->center(), KtGePoint3d(3, 4, 0));
        }
    }
    KtDb2dPolyline empty;
    Poly2dExplodeTestResult result;
    // Without vertices there is nothing to place, so the call reports an error and adds no entity,
    // unlike the single vertex above.
    EXPECT_EQ(empty.explode(result.entities), Tavo::eDegenerateGeometry);
    EXPECT_EQ(result.entities.length(), 0);
}

// Control vertices of a spline fit are left out; the pieces keep the polyline's colour,
// thickness, normal and elevation; a resident polyline opens its vertices by id.
TEST_F(KtDb2dPolylineExplodeTest, SplineFrameSkippedAndPropertiesCarried)
{
    auto *polyline = new KtDb2dPolyline;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
    polyline->setDatabaseDefaults(db.get());
    const KtDb::Vertex2dType ctl = KtDb::kSplineCtlVertex2d;
    const KtDb::Vertex2dType fit = KtDb::kSplineFitVertex2d;
    // Control and fit vertices are mixed on purpose: the control vertex (5, 9) sits between two
    // fit vertices, so a walk that failed to skip it would bend the line from (0, 0) to (1, 1).
    for (auto *vertex :
         {poly2dExplodeTestVertex(0, 0, 0, 0, 0, ctl), poly2dExplodeTestVertex(0, 0, 0, 0, 0, fit),
          poly2dExplodeTestVertex(5, 9, 0, 0, 0, ctl), poly2dExplodeTestVertex(1, 1, 0, 0, 0, fit),
          poly2dExplodeTestVertex(2, 0, 0, 0, 0, fit)}) {
        KtDbObjectId vertexId;
        ASSERT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
        ASSERT_EQ(vertex->close(), Tavo::eOk);
    }
    ASSERT_EQ(poly2dExplodeTestImp(polyline)->setPolyType(KtDb::kCubicSplinePoly2d), Tavo::eOk);
    // The vertices were created with z = 0, so the z of 5 expected below can come only from this
    // elevation.
    poly2dExplodeTestImp(polyline)->setElevation(5.0);
    poly2dExplodeTestImp(polyline)->setEDThickness(2.0);
    ASSERT_EQ(polyline->setColorIndex(3), Tavo::eOk);

    Poly2dExplodeTestResult result;
    ASSERT_EQ(polyline->explode(result.entities), Tavo::eOk);
    // Three fit vertices of an open polyline leave two segments.
    ASSERT_EQ(result.entities.length(), 2);
    // Neighbouring lines share a point: line i runs from ends[i] to ends[i + 1].
    const KtGePoint3d ends[] = {{0, 0, 5}, {1, 1, 5}, {2, 0, 5}};
    for (int i = 0; i < 2; ++i) {
        auto *line = KtDbLine::cast(result.entities[i]);
        ASSERT_NE(line, nullptr);
        expectPoly2dExplodePoint(line->startPoint(), ends[i]);
        expectPoly2dExplodePoint(line->endPoint(), ends[i + 1]);
        EXPECT_EQ(line->colorIndex(), 3);
        EXPECT_EQ(line->thickness(), 2.0);
        EXPECT_TRUE(line->normal().isEqualTo(KtGeVector3d::kZAxis));
        // The pieces are not in the database, which is why the result object may delete them.
        EXPECT_TRUE(line->objectId().isNull());
    }
    EXPECT_EQ(polyline->close(), Tavo::eOk);
}

// Under a tilted normal the pieces lie in the polyline's plane in world coordinates.
TEST_F(KtDb2dPolylineExplodeTest, TiltedNormalMapsToWorld)
{
    KtDb2dPolyline polyline;
    ASSERT_EQ(polyline.appendVertex(poly2dExplodeTestVertex(0, 0, 1.0)), Tavo::eOk);
    ASSERT_EQ(polyline.appendVertex(poly2dExplodeTestVertex(2, 0)), Tavo::eOk);
    const KtGeVector3d normal(1, 0, 0);
    poly2dExplodeTestImp(&polyline)->setNormalVector(normal);
    // The elevation is measured along the normal. With normal (1, 0, 0) the plane's point (0, 0,
    // 1) lies one unit along the world x axis.
    poly2dExplodeTestImp(&polyline)->setElevation(1.0);
    Poly2dExplodeTestResult result;
    ASSERT_EQ(polyline.explode(result.entities), Tavo::eOk);
    ASSERT_EQ(result.entities.length(), 1);
    auto *arc = KtDbArc::cast(result.entities[0]);
    ASSERT_NE(arc, nullptr);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(normal);
    KtGePoint3d start, end;
    ASSERT_EQ(arc->getStartPoint(start), Tavo::eOk);
    ASSERT_EQ(arc->getEndPoint(end), Tavo::eOk);
    // The expected ends are written in the polyline's plane, with the elevation as z, and then
    // mapped to world coordinates, where the arc must already be.
    expectPoly2dExplodePoint(start, KtGePoint3d(0, 0, 1).transformBy(toWorld));
    expectPoly2dExplodePoint(end, KtGePoint3d(2, 0, 1).transformBy(toWorld));
    EXPECT_TRUE(arc->normal().isEqualTo(normal));
}

// Each finding prints its three texts; fixing repairs it, not fixing leaves it and says so.
TEST_F(KtDb2dPolylineExplodeTest, AuditFindsAndRepairs)
{
    struct Case
    {
        const char *name;
        int vertices;
        KtGeVector3d normal;
        double thickness;
        // Only the beginning and the end of a recorded line are compared, so the digits of a
        // printed normal or thickness are not pinned down.
        std::wstring value; ///< how the found value starts
        std::wstring rest;  ///< validation and repair
        int baseFindings;   ///< of the chain's own audit
    };

    const Case cases[] = {
            {"one vertex", 1, KtGeVector3d::kZAxis, 0.0, L"Has only 1 vertices",
             L"|Not >= 2|1 vertices added", 0},
            // An empty chain needs no sequence end: the vertex count is the only finding.
            {"no vertex", 0, KtGeVector3d::kZAxis, 0.0, L"Has only 0 vertices",
             L"|Not >= 2|2 vertices added", 0},
            {"long normal", 2, KtGeVector3d(0, 0, 2), 0.0, L"Normal direction (0",
             L"|Invalid|Normalized", 0},
            {"zero normal", 2, KtGeVector3d(0, 0, 0), 0.0, L"Normal direction (0",
             L"|Invalid|Set to (0 0 1)", 0},
            {"negative thickness", 2, KtGeVector3d::kZAxis, -1.0, L"Invalid Thickness",
             L"|Not >=0|Set to 0", 0},
    };
    for (const Case &c : cases) {
        for (const bool fix : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fix ? " fixing" : ""));
            // A fresh polyline for each pass, since one that has been repaired would give the next
            // audit nothing to find.
            const KtDbObjectId id = addAuditPolyline(c.vertices, c.normal, c.thickness);
            KtDbObject *object = nullptr;
            // Opened for read, so a repair first has to gain write access to the polyline by
            // itself.
            ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
            auto *polyline = KtDb2dPolyline::cast(object);
            Poly2dExplodeTestAudit audit(fix);
            // The status tells whether faults remain: repaired ones give eFixedAllErrors, and
            // reported but untouched ones eLeftErrorsUnfixed.
            EXPECT_EQ(polyline->audit(&audit),
                      fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
            ASSERT_EQ(audit.lines.size(), std::size_t(1 + c.baseFindings));
            // The finding that the case is about is taken as the last one, after those of the
            // chain's own audit.
            const std::wstring &line = audit.lines.back();
            EXPECT_EQ(line.rfind(c.value, 0), 0u) << line;
            // Compares the tail of the line. Taking the smaller of the two lengths keeps the start
            // position from wrapping below zero when the line is shorter than the expected text.
            EXPECT_EQ(line.substr(line.size() - std::min(line.size(), c.rest.size())), c.rest);
            EXPECT_EQ(audit.numErrors(), 1 + c.baseFindings);
            EXPECT_EQ(audit.numFixes(), fix ? 1 + c.baseFindings : 0);

            // Positions, normal and thickness are read while the polyline is still open and judged
            // after it is closed.
            const std::vector<KtGePoint3d> positions = auditPositions(polyline);
            const KtGeVector3d normal = poly2dExplodeTestImp(polyline)->getNormalVector();
            const double thickness = poly2dExplodeTestImp(polyline)->getEDThickness();
            EXPECT_EQ(polyline->close(), Tavo::eOk);
            // Without fixing, the audit must leave the vertex count, thickness and normal exactly
            // as they were stored.
            if (!fix) {
                EXPECT_EQ(positions.size(), std::size_t(c.vertices));
                EXPECT_EQ(thickness, c.thickness);
                EXPECT_TRUE(normal.isEqualTo(c.normal));
                continue;
            }
            // The minimum is two vertices, so the empty polyline gains two and the one with a
            // single vertex gains one.
            EXPECT_GE(positions.size(), 2u);
            if (c.vertices == 1) {
                // The added vertex is placed on the existing one, so the repair does not move the
                // drawing.
                EXPECT_TRUE(positions[1].isEqualTo(positions[0]));
            }
            // Holds for both bad normals: (0, 0, 2) becomes (0, 0, 1) when normalized, and the
            // zero vector, which has no direction to keep, is replaced by the z axis.
            EXPECT_TRUE(normal.isEqualTo(KtGeVector3d::kZAxis));
            EXPECT_EQ(thickness, 0.0);
        }
    }
}

// A repair that cannot open the polyline for write is not made, not counted, and the audit
// says errors are left.
TEST_F(KtDb2dPolylineExplodeTest, AuditCountsOnlyRepairsMade)
{
    const KtDbObjectId id = addAuditPolyline(2, KtGeVector3d::kZAxis, -1.0);
    KtDbObject *first = nullptr;
    KtDbObject *second = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(first, id, KtDb::kForRead), Tavo::eOk);
    // This second reader keeps the audit from raising the first open to write access, so the
    // repair of the thickness cannot go ahead.
    ASSERT_EQ(ktdbOpenKtDbObject(second, id, KtDb::kForRead), Tavo::eOk);
    Poly2dExplodeTestAudit audit(true);
    EXPECT_EQ(first->audit(&audit), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.numFixes(), 0);
    // The value is still the bad one, which matches the fix count of 0.
    EXPECT_EQ(poly2dExplodeTestImp(KtDb2dPolyline::cast(first))->getEDThickness(), -1.0);
    EXPECT_EQ(second->close(), Tavo::eOk);
    EXPECT_EQ(first->close(), Tavo::eOk);
}

// A unit normal off by rounding alone is no finding.
TEST_F(KtDb2dPolylineExplodeTest, AuditLetsRoundingNoisePass)
{
    const double r = std::sqrt(0.5);
    // The vector's length differs from 1 by about 5e-16, so an exact comparison with 1 would
    // report it.
    const KtDbObjectId id = addAuditPolyline(2, KtGeVector3d(r, 0, r * (1.0 + 1e-15)), 0.0);
    KtDbObject *polyline = nullptr;
    // Opened for write, so nothing would stand in the way of a repair; a clean result therefore
    // means that no fault was found.
    ASSERT_EQ(ktdbOpenKtDbObject(polyline, id, KtDb::kForWrite), Tavo::eOk);
    Poly2dExplodeTestAudit audit(true);
    EXPECT_EQ(polyline->audit(&audit), Tavo::eOk);
    EXPECT_TRUE(audit.lines.empty());
    EXPECT_EQ(polyline->close(), Tavo::eOk);
}

// LIST: the fit type, open or closed, a block per vertex with its arc, and the vertex count.
TEST_F(KtDb2dPolylineExplodeTest, ListShowsTypeFlagsVerticesAndArcs)
{
    Poly2dExplodeTestListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    // Counts the occurrences in what the host has captured so far. It refers to the host's string
    // and not to a copy, so after a clear it counts only the newer output.
    auto count = [&](const wchar_t *text) {
        std::size_t n = 0;
        for (std::size_t at = host.shown.find(text); at != std::wstring::npos;
             at = host.shown.find(text, at + 1))
            ++n;
        return n;
    };

    KtDb2dPolyline polyline;
    ASSERT_EQ(polyline.appendVertex(poly2dExplodeTestVertex(0, 0, 1.0)), Tavo::eOk);
    ASSERT_EQ(polyline.appendVertex(poly2dExplodeTestVertex(2, 0, 0.5, 0.5, 0.25)), Tavo::eOk);
    ASSERT_EQ(poly2dExplodeTestImp(&polyline)->setPolyType(KtDb::kFitCurvePoly2d), Tavo::eOk);
    ASSERT_EQ(polyline.makeClosed(), Tavo::eOk);
    polyline.list();
    EXPECT_EQ(count(L"Curve"), 1u) << host.shown;
    EXPECT_EQ(count(L"Closed"), 1u) << host.shown;
    EXPECT_EQ(count(L"Position:"), 2u) << host.shown;
    EXPECT_EQ(count(L"Bulge:"), 2u) << host.shown;
    // 0.25 is the end width of the second vertex, so this shows that widths are listed.
    EXPECT_NE(host.shown.find(L"0.25"), std::wstring::npos) << host.shown;
    // Both segments are arcs, the closing one too.
    EXPECT_EQ(count(L"Radius:"), 2u) << host.shown;
    EXPECT_EQ(count(L"Center point:"), 2u) << host.shown;
    EXPECT_NE(host.shown.find(L"Number of vertices:"), std::wstring::npos) << host.shown;

    // Dropping the first listing lets the counts below start from zero.
    host.shown.clear();
    ASSERT_EQ(poly2dExplodeTestImp(&polyline)->setPolyType(KtDb::kSimplePoly2d), Tavo::eOk);
    ASSERT_EQ(polyline.makeOpen(), Tavo::eOk);
    polyline.list();
    EXPECT_EQ(count(L"Simple"), 1u) << host.shown;
    EXPECT_EQ(count(L"Open"), 1u) << host.shown;
    // The last vertex of an open polyline starts no arc; its area is closed by the chord.
    EXPECT_EQ(count(L"Radius:"), 1u) << host.shown;
    EXPECT_EQ(count(L"Total area:"), 1u) << host.shown;
    // The half circle has radius 1, so its area is π/2, about 1.570796. The value π in the next
    // check is both the arc's length and its start angle.
    EXPECT_NE(host.shown.find(L"1.570796"), std::wstring::npos) << host.shown;
    EXPECT_NE(host.shown.find(L"3.141593"), std::wstring::npos) << host.shown;

    // Angles of an arc that starts below its centre lie in [0, 2pi).
    host.shown.clear();
    KtDb2dPolyline upright;
    ASSERT_EQ(upright.appendVertex(poly2dExplodeTestVertex(1, -1, 1.0)), Tavo::eOk);
    ASSERT_EQ(upright.appendVertex(poly2dExplodeTestVertex(1, 1)), Tavo::eOk);
    upright.list();
    // The arc starts at (1, -1), straight below its centre (1, 0). That angle is 3π/2, about
    // 4.712389, and must not be shown as -π/2. The minus sign in the next search matters, because
    // 1.570796 itself is the arc's end angle.
    EXPECT_NE(host.shown.find(L"4.712389"), std::wstring::npos) << host.shown;
    EXPECT_EQ(host.shown.find(L"-1.570796"), std::wstring::npos) << host.shown;
    (void)ktdbSetHostApplicationServices(nullptr);
}
