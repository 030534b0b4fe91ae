// The lightweight polyline broken into lines and arcs, drawn, audited and listed.

#include "KtDbArc.h"
#include "KtDbAuditInfo.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"
#include "KtGiBaseVectorizer.h"
#include "KtGiCommonDraw.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvPolylineTestSupport.h"
#include "TavoGiWorldDraw.h"
#include "TavoGiWorldGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs a polyline through explode, drawing, audit and LIST, and compares the outcome with values
// worked out from its vertices and bulges. The explode tests measure the pieces against the
// polyline's own point evaluation. Drawing, audit findings and LIST text are caught by recording
// classes that plug in where the vectoriser, world draw, audit info or host would be. Those
// recorders keep what they caught until it is overwritten, so a test resets them before a step
// whose result could be mistaken for the previous one. Polylines added to the database are closed,
// while loose ones live on the stack.
constexpr double kExplodeTestPi = 3.14159265358979323846;

class KtDbPolylineExplodeTest : public PvPolylineFillTest<PvEntityDatabaseTest>
{};

/// Owns the entities an explode appends.
struct ExplodeTestPieces
{
    // The pieces are raw pointers that no test here adds to a database, so deleting them is this
    // struct's job. Keep one instance per result and do not copy it: two copies would delete the
    // same entities.
    KtArray<KtRxObject *> entities;

    ~ExplodeTestPieces()
    {
        for (KtRxObject *entity : entities)
            delete entity;
    }
};

void explodeTestExpectNear(const KtGePoint3d &a, const KtGePoint3d &b, const char *what)
{
    // Bulges up to 1e-6 explode as lines: their sagitta stays below 1e-6 here.
    KtGeTol tol;
    // The sagitta is the bulge times half the chord. The flattened segment checked here has bulge
    // 5e-7 and chord 3, giving 7.5e-7, which fits. Bulge 1e-6 over a chord of 4 would give 2e-6,
    // and that polyline is not sent through this check.
    tol.setPointTol(1e-6);
    EXPECT_TRUE(a.isEqualTo(b, tol)) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                     << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

/// Every exploded piece runs where its segment runs: its ends are the segment's ends (an arc
/// counter-clockwise about the normal) and its middle is the segment's middle.
void explodeTestExpectAlong(const KtDbPolyline &pline, const ExplodeTestPieces &pieces)
{
    // Piece i is compared with segment i, so explode must give one piece per segment in vertex
    // order. An empty array would pass without a check, and a failed ASSERT leaves just this
    // helper, so callers assert the piece count first.
    for (int i = 0; i < pieces.entities.length(); ++i) {
        const auto *curve = KtDbCurve::cast(pieces.entities[i]);
        ASSERT_NE(curve, nullptr);
        KtGePoint3d from;
        KtGePoint3d to;
        KtGePoint3d middle;
        ASSERT_EQ(pline.getPointAtParam(i, from), Tavo::eOk);
        double end = 0.0;
        ASSERT_EQ(pline.getEndParam(end), Tavo::eOk);
        // A whole-number parameter is a vertex, so i + 1 is the segment's far end. The cap keeps
        // the request within the polyline's range, because a point beyond it could not be
        // compared.
        ASSERT_EQ(pline.getPointAtParam(std::fmin(i + 1.0, end), to), Tavo::eOk);
        ASSERT_EQ(pline.getPointAtParam(i + 0.5, middle), Tavo::eOk);
        KtGePoint3d start;
        KtGePoint3d stop;
        ASSERT_EQ(curve->getStartPoint(start), Tavo::eOk);
        ASSERT_EQ(curve->getEndPoint(stop), Tavo::eOk);
        double bulge = 0.0;
        ASSERT_EQ(pline.getBulgeAt(static_cast<unsigned int>(i), bulge), Tavo::eOk);
        // A negative bulge runs clockwise, but the arc entity is stored counter-clockwise and so
        // starts where the segment ends. For bulge -0.5 from (1, 1) to (3, 1) the arc starts at
        // the point of (3, 1). A line keeps the segment's direction whatever the sign, hence the
        // second condition.
        if (bulge < 0.0 && KtDbArc::cast(curve))
            std::swap(start, stop);
        explodeTestExpectNear(start, from, "start");
        explodeTestExpectNear(stop, to, "end");
        double s = 0.0;
        double e = 0.0;
        ASSERT_EQ(curve->getStartParam(s), Tavo::eOk);
        ASSERT_EQ(curve->getEndParam(e), Tavo::eOk);
        KtGePoint3d halfway;
        // The two ends alone cannot tell an arc from the rest of its circle, since both share
        // them. The halfway point can, and it needs no swap because it is the same from either
        // direction.
        ASSERT_EQ(curve->getPointAtParam((s + e) / 2, halfway), Tavo::eOk);
        explodeTestExpectNear(halfway, middle, "middle");
    }
}

} // namespace

TEST_F(KtDbPolylineExplodeTest, ExplodesIntoLinesAndArcsAlongTheSegments)
{
    KtDbPolyline pline;
    // The bulge list is shorter than the point list, and the third vertex stays straight. Segment
    // 0 is a line, and segment 1 has bulge 1 over a chord of 2.
    fill(pline, {{0, 0}, {2, 0}, {2, 2}}, {0, 1});
    {
        ExplodeTestPieces pieces;
        ASSERT_EQ(pline.explode(pieces.entities), Tavo::eOk);
        ASSERT_EQ(pieces.entities.length(), 2);
        EXPECT_NE(KtDbLine::cast(pieces.entities[0]), nullptr);
        const KtDbArc *arc = KtDbArc::cast(pieces.entities[1]);
        ASSERT_NE(arc, nullptr);
        // The radius is chord * (1 + b * b) / (4 * |b|), here 2 * 2 / 4 = 1: a bulge of 1 is a
        // half circle whose diameter is the chord.
        EXPECT_NEAR(arc->radius(), 1.0, 1e-12);
        explodeTestExpectAlong(pline, pieces);
    }
    // Closing adds a third segment from (2, 2) back to (0, 0). It takes the bulge of the last
    // vertex, which is 0, so the extra piece must be a line.
    pline.setClosed(true);
    {
        // Explode appends to the array it is given, so a fresh holder keeps the count of 3 free of
        // the two pieces from the open polyline.
        ExplodeTestPieces pieces;
        ASSERT_EQ(pline.explode(pieces.entities), Tavo::eOk);
        ASSERT_EQ(pieces.entities.length(), 3);
        EXPECT_NE(KtDbLine::cast(pieces.entities[2]), nullptr);
    }

    // Clockwise arcs, tiny bulges, elevation, thickness, a tilted normal and the entity
    // properties.
    KtDbPolyline tilted;
    fill(tilted, {{1, 1}, {3, 1}, {3, 4}, {0, 4}}, {-0.5, 5e-7, 2.0}, true);
    tilted.setElevation(-2.0);
    // Scaled to unit length before it is set, so that the same vector can be compared directly
    // with the normals of the pieces.
    const KtGeVector3d normal = KtGeVector3d(0.3, -0.5, 0.8).normal();
    ASSERT_EQ(tilted.setNormal(normal), Tavo::eOk);
    ASSERT_EQ(tilted.setThickness(1.5), Tavo::eOk);
    ASSERT_EQ(tilted.setColorIndex(3), Tavo::eOk);
    ExplodeTestPieces pieces;
    ASSERT_EQ(tilted.explode(pieces.entities), Tavo::eOk);
    ASSERT_EQ(pieces.entities.length(), 4);
    // In order: bulge -0.5 is a clockwise arc, 5e-7 is flattened to a line, 2.0 is an arc of 4 *
    // atan(2), about 254 degrees, and the closing segment has no bulge. The third covers an arc
    // larger than a half circle.
    const bool arcs[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(KtDbArc::cast(pieces.entities[i]) != nullptr, arcs[i]) << i;
        const KtDbEntity *entity = KtDbEntity::cast(pieces.entities[i]);
        EXPECT_EQ(entity->colorIndex(), 3) << i;
        // Normal and thickness are read through the concrete type, so each kind is checked in its
        // own branch. The line branch relies on the table check above having told the two kinds
        // apart.
        if (const KtDbArc *arc = KtDbArc::cast(entity)) {
            EXPECT_TRUE(arc->normal().isEqualTo(normal)) << i;
            EXPECT_EQ(arc->thickness(), 1.5);
        } else {
            const KtDbLine *line = KtDbLine::cast(entity);
            EXPECT_TRUE(line->normal().isEqualTo(normal)) << i;
            EXPECT_EQ(line->thickness(), 1.5);
        }
    }
    // With the tilted normal and elevation -2 this also proves the pieces' coordinates: a piece
    // left in the polyline's own plane coordinates would miss the points that getPointAtParam
    // gives.
    explodeTestExpectAlong(tilted, pieces);

    // A bulge of exactly 1e-6 is still straight.
    KtDbPolyline edge;
    // The limit itself counts as straight, so a comparison changed from "up to" to "below" would
    // turn this piece into an arc and fail the test.
    fill(edge, {{0, 0}, {4, 0}}, {1e-6});
    ExplodeTestPieces edgePieces;
    ASSERT_EQ(edge.explode(edgePieces.entities), Tavo::eOk);
    ASSERT_EQ(edgePieces.entities.length(), 1);
    EXPECT_NE(KtDbLine::cast(edgePieces.entities[0]), nullptr);
}

TEST_F(KtDbPolylineExplodeTest, ExplodeOfDegeneratePolylines)
{
    KtDbPolyline empty;
    ExplodeTestPieces pieces;
    // With no vertex there is nowhere to put a piece. The call reports an error and leaves the
    // array untouched, which is why the same holder can be used for the next polyline.
    EXPECT_EQ(empty.explode(pieces.entities), Tavo::eDegenerateGeometry);
    EXPECT_EQ(pieces.entities.length(), 0);
    KtDbPolyline single;
    fill(single, {{3, 4}});
    // One vertex has no segment but is still not an error: it becomes a line of zero length, with
    // both ends on the vertex at elevation 0.
    ASSERT_EQ(single.explode(pieces.entities), Tavo::eOk);
    ASSERT_EQ(pieces.entities.length(), 1);
    const KtDbLine *line = KtDbLine::cast(pieces.entities[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->startPoint().isEqualTo(KtGePoint3d(3, 4, 0)));
    EXPECT_TRUE(line->endPoint().isEqualTo(KtGePoint3d(3, 4, 0)));
}

namespace {

/// A vectoriser that records the polylines handed to it and the fill type at that moment.
class ExplodeTestVectorizer : public KtGiBaseVectorizer
{
public:
    bool pline(const KtDbPolyline &polyline, std::uint32_t fromIndex,
               std::uint32_t segmentCount) const override
    {
        // Just the address is kept, to be compared with the polyline that was drawn. The override
        // is const, so the recorded fields have to be mutable.
        drawn = &polyline;
        from = fromIndex;
        count = segmentCount;
        // The fill type has to be read during the call. The polyline puts the previous value back
        // after drawing, so reading it later would show the caller's setting instead of the one
        // used.
        fill = subEntityTraits().fillType();
        // The answer comes back as the result of worldDraw, so returning true here is what the
        // tests of that result rely on.
        return true;
    }

    mutable const KtDbPolyline *drawn = nullptr;
    // Starts at 99 because 0 is the value the tests expect: a call that was never made cannot look
    // like a correct one.
    mutable std::uint32_t from = 99;
    mutable std::uint32_t count = 99;
    mutable KtGiFillType fill = kKtGiFillNever;
};

} // namespace

TEST_F(KtDbPolylineExplodeTest, SavingAsR12HandsOverTheWholePolylineForTypeOneOnly)
{
    KtDbPolyline pline;
    fill(pline, {{0, 0}, {2, 0}, {2, 2}}, {0, 1});
    KtDbEntity &entity = pline;
    ExplodeTestVectorizer vectorizer;
    // The proxy graphics save must not reach pline at all. Because drawn is still null afterwards,
    // the same recorder can serve the R12 save that follows.
    entity.saveAs(&vectorizer, KtDb::kProxyGraphicsSave);
    EXPECT_EQ(vectorizer.drawn, nullptr);
    entity.saveAs(&vectorizer, KtDb::kR12Save);
    EXPECT_EQ(vectorizer.drawn, &pline);
    // Start index 0 with segment count 0 stands for the whole polyline, not for an empty range.
    EXPECT_EQ(vectorizer.from, 0u);
    EXPECT_EQ(vectorizer.count, 0u);
}

TEST_F(KtDbPolylineExplodeTest, DrawingHandsTheWholePolylineOverUnderTheFillMode)
{
    KtDbPolyline pline;
    fill(pline, {{0, 0}, {2, 0}, {2, 2}}, {0, 1});
    ExplodeTestVectorizer vectorizer;
    // Set to the opposite of what drawing should use, so that kKtGiFillAlways inside the call can
    // only come from the polyline. The last check of this part then shows that the old value was
    // restored.
    vectorizer.subEntityTraits().setFillType(kKtGiFillNever);
    EXPECT_TRUE(pline.worldDraw(&vectorizer));
    EXPECT_EQ(vectorizer.drawn, &pline);
    EXPECT_EQ(vectorizer.from, 0u);
    EXPECT_EQ(vectorizer.count, 0u);
    EXPECT_EQ(vectorizer.fill, kKtGiFillAlways);
    EXPECT_EQ(vectorizer.subEntityTraits().fillType(), kKtGiFillNever);

    // In a database with FILLMODE off; the viewport draw follows the same rule.
    ASSERT_EQ(db->setFillmode(false), Tavo::eOk);
    // Once added, the object belongs to the database and remains open, so the test ends with
    // close() and must not delete it.
    auto *resident = new KtDbPolyline;
    fill(*resident, {{0, 0}, {1, 0}});
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, resident), Tavo::eOk);
    // Flipped for the same reason as before: the expected value during drawing is now
    // kKtGiFillNever, so the starting value has to differ from it.
    vectorizer.subEntityTraits().setFillType(kKtGiFillAlways);
    vectorizer.drawn = nullptr;
    resident->viewportDraw(&vectorizer);
    EXPECT_EQ(vectorizer.drawn, resident);
    EXPECT_EQ(vectorizer.fill, kKtGiFillNever);
    EXPECT_EQ(vectorizer.subEntityTraits().fillType(), kKtGiFillAlways);
    // Cleared between the two draws, as the pointer left by viewportDraw would otherwise satisfy
    // the check on worldDraw.
    vectorizer.drawn = nullptr;
    EXPECT_TRUE(resident->worldDraw(&vectorizer));
    EXPECT_EQ(vectorizer.drawn, resident);
    EXPECT_EQ(vectorizer.fill, kKtGiFillNever);
    EXPECT_EQ(resident->close(), Tavo::eOk);

    EXPECT_FALSE(pline.castShadows());
    EXPECT_FALSE(pline.receiveShadows());
}

namespace {

/// The graphics module's geometry: only its wide-polyline drawing answers; the rest draws
/// nothing.
class ExplodeTestTavoGeometry : public TavoGiWorldGeometry
{
public:
    void getModelToWorldTransform(KtGeMatrix3d &) const override {}

    void getWorldToModelTransform(KtGeMatrix3d &) const override {}

    bool pushModelTransform(const KtGeVector3d &) override { return false; }

    bool pushModelTransform(const KtGeMatrix3d &) override { return false; }

    bool popModelTransform() override { return false; }

    bool circle(const KtGePoint3d &, double, const KtGeVector3d &) const override { return false; }

    bool circle(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &) const override
    {
        return false;
    }

    bool circularArc(const KtGePoint3d &, double, const KtGeVector3d &, const KtGeVector3d &,
                     double, KtGiArcType) const override
    {
        return false;
    }

    bool circularArc(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &,
                     KtGiArcType) const override
    {
        return false;
    }

    bool polyline(std::uint32_t, const KtGePoint3d *, const KtGeVector3d *,
                  std::int64_t) const override
    {
        return false;
    }

    bool polygon(std::uint32_t, const KtGePoint3d *) const override { return false; }

    bool mesh(std::uint32_t, std::uint32_t, const KtGePoint3d *, const KtGiEdgeData *,
              const KtGiFaceData *, const KtGiVertexData *, bool) const override
    {
        return false;
    }

    bool shell(std::uint32_t, const KtGePoint3d *, std::uint32_t, const int *, const KtGiEdgeData *,
               const KtGiFaceData *, const KtGiVertexData *, const resbuf *, bool) const override
    {
        return false;
    }

    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &, double, double,
              double, const wchar_t *) const override
    {
        return false;
    }

    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &, const wchar_t *, int,
              bool, const KtGiTextStyle &) const override
    {
        return false;
    }

    bool xline(const KtGePoint3d &, const KtGePoint3d &) const override { return false; }

    bool ray(const KtGePoint3d &, const KtGePoint3d &) const override { return false; }

    bool pline(const KtDbPolyline &, std::uint32_t, std::uint32_t) const override
    {
        // Counts the calls and answers false, whereas plinelw answers true. The result of
        // worldDraw therefore shows which of the two routes was taken, and the counter confirms
        // it.
        ++plainCalls;
        return false;
    }

    bool draw(KtGiDrawable *) const override { return false; }

    bool pushClipBoundary(KtGiClipBoundary *) override { return false; }

    void popClipBoundary() override {}

    void setExtents(const KtGePoint3d *) const override {}

    bool pline2d(KtDb2dPolyline *, TavoGiWorldDraw *, std::uint32_t, std::uint32_t) const override
    {
        return false;
    }

    bool pline3d(KtDb3dPolyline *, TavoGiWorldDraw *, std::uint32_t, std::uint32_t) const override
    {
        return false;
    }

    bool plinelw(KtDbPolyline *polyline, TavoGiWorldDraw *worldDraw, std::uint32_t fromIndex,
                 std::uint32_t segmentCount) const override
    {
        // Keeps the world draw as well as the polyline, because the test checks that the very
        // object given to worldDraw is passed on, not some wrapper around it.
        drawn = polyline;
        drawnBy = worldDraw;
        from = fromIndex;
        count = segmentCount;
        return true;
    }

    bool drawHatch(KtDbHatch *, TavoGiWorldDraw *) const override { return false; }

    mutable KtDbPolyline *drawn = nullptr;
    mutable TavoGiWorldDraw *drawnBy = nullptr;
    mutable std::uint32_t from = 99;
    mutable std::uint32_t count = 99;
    mutable int plainCalls = 0;
};

/// The graphics module's world draw, with the traits of a plain vectoriser.
class ExplodeTestTavoDraw : public TavoGiWorldDraw
{
public:
    KtGiRegenType regenType() const override { return kKtGiStandardDisplay; }

    bool regenAbort() const override { return false; }

    // Hands out the traits of the member vectoriser by reference, so the fill type set by a test
    // and the one changed during drawing are the same stored value.
    KtGiSubEntityTraits &subEntityTraits() const override { return m_traits.subEntityTraits(); }

    // This accessor, geometry() and tavoGeometry() all return the same recorder, so a call is
    // recorded whichever of them the polyline goes through.
    KtGiGeometry *rawGeometry() const override { return &m_geometry; }

    bool isDragging() const override { return dragging; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 0.0; }

    std::uint32_t numberOfIsolines() const override { return 0; }

    KtGiContext *context() override { return nullptr; }

    KtGiWorldGeometry &geometry() const override { return m_geometry; }

    TavoGiWorldGeometry &tavoGeometry() const override { return m_geometry; }

    TavoGiSubEntityTraits &tavoSubEntTraits() const override
    {
        // Polylines never ask for the fill plane.
        std::abort();
    }

    ExplodeTestTavoGeometry &recorded() const { return m_geometry; }

    bool dragging = false;

private:
    mutable ExplodeTestTavoGeometry m_geometry;
    KtGiBaseVectorizer m_traits;
};

} // namespace

TEST_F(KtDbPolylineExplodeTest, TheGraphicsModuleDrawsResidentPolylinesItself)
{
    // The world draw's runtime classes, parents first.
    (void)KtGiCommonDraw::rxInit();
    (void)KtGiWorldDraw::rxInit();
    (void)TavoGiWorldDraw::rxInit();
    // Must come after the rxInit calls, since it links the classes they registered. The assertion
    // below checks that link first, so a broken hierarchy shows up there and not as a puzzling
    // drawing result.
    ktrxBuildClassHierarchy();
    ASSERT_TRUE(TavoGiWorldDraw::desc()->isDerivedFrom(KtGiWorldDraw::desc()));
    auto *resident = new KtDbPolyline;
    fill(*resident, {{0, 0}, {1, 0}});
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, resident), Tavo::eOk);
    ExplodeTestTavoDraw draw;
    draw.subEntityTraits().setFillType(kKtGiFillNever);
    EXPECT_TRUE(resident->worldDraw(&draw));
    EXPECT_EQ(draw.recorded().drawn, resident);
    EXPECT_EQ(draw.recorded().drawnBy, &draw);
    EXPECT_EQ(draw.recorded().from, 0u);
    EXPECT_EQ(draw.recorded().count, 0u);
    // The module's own drawing replaces the plain one, so both must not happen for a single draw.
    EXPECT_EQ(draw.recorded().plainCalls, 0);
    EXPECT_EQ(draw.subEntityTraits().fillType(), kKtGiFillNever);

    // While dragging, and for a polyline outside a database, the plain polyline drawing.
    draw.dragging = true;
    // False is the recorder's own answer from pline. The drawn pointer still holds the earlier
    // call, so here the result and the counter are the evidence.
    EXPECT_FALSE(resident->worldDraw(&draw));
    EXPECT_EQ(draw.recorded().plainCalls, 1);
    EXPECT_EQ(resident->close(), Tavo::eOk);
    // Switched off again so that being outside a database is the one reason left for the plain
    // route.
    draw.dragging = false;
    KtDbPolyline loose;
    fill(loose, {{0, 0}, {1, 0}});
    EXPECT_FALSE(loose.worldDraw(&draw));
    EXPECT_EQ(draw.recorded().plainCalls, 2);
}

namespace {

/// Keeps the findings reported on polylines.
class ExplodeTestAuditInfo : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    void printError(const KtDbObject *object, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        // Findings on other classes and findings whose value text lacks "vertices" are dropped,
        // which leaves the entity base's remarks out of the list. Nothing is passed on to the base
        // class, so the texts are kept but not printed.
        if (KtDbPolyline::cast(object) && std::wcsstr(value, L"vertices"))
            lines.push_back(std::wstring(value) + L" | " + validation + L" | " + defaultValue);
    }

    std::vector<std::wstring> lines;
};

} // namespace

TEST_F(KtDbPolylineExplodeTest, AuditAddsMissingVertices)
{
    const struct
    {
        // The list does not own its points. The braces that initialise this array keep them alive
        // for as long as the array itself exists.
        std::initializer_list<KtGePoint2d> points;
        const wchar_t *line;
        // The point expected at index 1 after the repair: a copy of the existing vertex when there
        // is one, the origin when the polyline was empty.
        KtGePoint2d added;
    } cases[] = {
            {{{3, 4}}, L"Has only 1 vertices | Not >= 2 | 1 vertices added", {3, 4}},
            {{}, L"Has only 0 vertices | Not >= 2 | 2 vertices added", {0, 0}},
    };

    for (const auto &c : cases) {
        KtDbPolyline sound;
        fill(sound, {{0, 0}, {1, 0}});
        // The counts from a sound polyline are the baseline. The checks below look at the
        // difference from it, so they hold whatever the entity base reports.
        ExplodeTestAuditInfo base;
        (void)sound.audit(&base);
        // Outside a database the entity base repairs things of its own: count on top of them.
        ExplodeTestAuditInfo baseFixing;
        baseFixing.setFixErrors(true);
        KtDbPolyline soundToo;
        fill(soundToo, {{0, 0}, {1, 0}});
        (void)soundToo.audit(&baseFixing);

        KtDbPolyline pline;
        fill(pline, c.points);
        ExplodeTestAuditInfo report;
        // Without the fix flag the audit reports and changes nothing, which the unchanged vertex
        // count confirms.
        EXPECT_EQ(pline.audit(&report), Tavo::eLeftErrorsUnfixed);
        // Asserted, since back() on an empty list is undefined.
        ASSERT_EQ(report.lines.size(), base.lines.size() + 1);
        EXPECT_EQ(report.lines.back(), c.line);
        // One finding per polyline, not per missing vertex: the empty polyline lacks two and still
        // adds just one error.
        EXPECT_EQ(report.numErrors(), base.numErrors() + 1);
        EXPECT_EQ(pline.numVerts(), static_cast<unsigned int>(c.points.size()));

        ExplodeTestAuditInfo fixing;
        fixing.setFixErrors(true);
        EXPECT_EQ(pline.audit(&fixing), Tavo::eFixedAllErrors);
        // Likewise one fix, even when two vertices were added.
        EXPECT_EQ(fixing.numFixes(), baseFixing.numFixes() + 1);
        ASSERT_EQ(pline.numVerts(), 2u);
        KtGePoint2d p;
        ASSERT_EQ(pline.getPointAt(1, p), Tavo::eOk);
        EXPECT_TRUE(p.isEqualTo(c.added));
        // Starts away from 0 so that the check proves the added vertex was really given no bulge.
        double bulge = 1.0;
        EXPECT_EQ(pline.getBulgeAt(1, bulge), Tavo::eOk);
        EXPECT_EQ(bulge, 0.0);
        // A second fixing audit must find no vertex problem, which shows that the repair leaves a
        // polyline the audit accepts.
        ExplodeTestAuditInfo again;
        again.setFixErrors(true);
        (void)pline.audit(&again);
        EXPECT_EQ(again.lines.size(), base.lines.size());
    }
}

TEST_F(KtDbPolylineExplodeTest, AuditCountsOnlyRepairsMade)
{
    auto *sound = new KtDbPolyline;
    fill(*sound, {{0, 0}, {1, 0}});
    KtDbObjectId soundId;
    ASSERT_EQ(db->addKtDbObject(soundId, sound), Tavo::eOk);
    ExplodeTestAuditInfo baseFixing;
    baseFixing.setFixErrors(true);
    (void)sound->audit(&baseFixing);
    ASSERT_EQ(sound->close(), Tavo::eOk);
    // What the entity base repairs with two readers open.
    KtDbObject *reader = nullptr;
    KtDbObject *otherReader = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(reader, soundId, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(otherReader, soundId, KtDb::kForRead), Tavo::eOk);
    // A separate baseline, because with two readers the entity base may be unable to repair what
    // it repaired on the writable object.
    ExplodeTestAuditInfo blockedBase;
    blockedBase.setFixErrors(true);
    (void)reader->audit(&blockedBase);
    ASSERT_EQ(otherReader->close(), Tavo::eOk);
    ASSERT_EQ(reader->close(), Tavo::eOk);

    auto *pline = new KtDbPolyline;
    fill(*pline, {{3, 4}});
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, pline), Tavo::eOk);
    ASSERT_EQ(pline->close(), Tavo::eOk);

    // Two readers: the audit cannot get write access, so nothing is repaired.
    KtDbObject *first = nullptr;
    KtDbObject *second = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(first, id, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(second, id, KtDb::kForRead), Tavo::eOk);
    ExplodeTestAuditInfo blocked;
    blocked.setFixErrors(true);
    EXPECT_EQ(first->audit(&blocked), Tavo::eLeftErrorsUnfixed);
    // The problem is still reported when it cannot be repaired. The fix count stays at the
    // baseline and the polyline keeps its single vertex.
    EXPECT_EQ(blocked.lines.size(), 1u);
    EXPECT_EQ(blocked.numFixes(), blockedBase.numFixes());
    EXPECT_EQ(KtDbPolyline::cast(first)->numVerts(), 1u);
    // Closing one of the readers leaves a single one, the condition under which the next audit can
    // upgrade it to write.
    ASSERT_EQ(second->close(), Tavo::eOk);

    // One reader: upgraded for the repair and back to read afterwards.
    ExplodeTestAuditInfo fixing;
    fixing.setFixErrors(true);
    EXPECT_EQ(first->audit(&fixing), Tavo::eFixedAllErrors);
    EXPECT_EQ(fixing.numFixes(), baseFixing.numFixes() + 1);
    EXPECT_EQ(KtDbPolyline::cast(first)->numVerts(), 2u);
    // The caller opened the object for read and must get it back that way, so the upgrade may not
    // outlast the audit.
    EXPECT_TRUE(first->isReadEnabled());
    EXPECT_FALSE(first->isWriteEnabled());
    ASSERT_EQ(first->close(), Tavo::eOk);
}

namespace {

/// A host that keeps what LIST shows.
class ExplodeTestListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // The text comes with its length, so exactly that many characters are appended and a
        // terminator is not relied on. Output from successive calls runs together in one string.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    /// The text after label on its line, blanks trimmed.
    std::wstring valueOf(const wchar_t *label, std::size_t from = 0) const
    {
        const std::size_t at = shown.find(label, from);
        // The marker text is not a number, so std::stod throws on it and a missing label fails the
        // test instead of reading as 0.
        if (at == std::wstring::npos)
            return L"<missing>";
        std::size_t start = at + std::wcslen(label);
        std::size_t end = shown.find(L'\n', start);
        std::wstring value = shown.substr(start, end == std::wstring::npos ? end : end - start);
        const std::size_t first = value.find_first_not_of(L' ');
        // A value made of blanks alone gives an empty string, which stays distinct from a label
        // that was not found.
        return first == std::wstring::npos ? L"" : value.substr(first);
    }

    int count(const wchar_t *label) const
    {
        int n = 0;
        // The search is case-sensitive, so "Width:" does not match inside "Starting width:". The
        // checks for one constant width and for widths per vertex depend on that.
        for (std::size_t at = shown.find(label); at != std::wstring::npos;
             at = shown.find(label, at + 1))
            ++n;
        return n;
    }

    std::wstring shown;
};

} // namespace

TEST_F(KtDbPolylineExplodeTest, ListShowsFlagsWidthAreaLengthAndVertices)
{
    // A local object registered globally. The test's last line unregisters it before it goes out
    // of scope.
    ExplodeTestListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    KtDbPolyline square;
    fill(square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}, true);
    square.list();
    EXPECT_EQ(host.valueOf(L"Polyline Flags:"), L"Closed") << host.shown;
    EXPECT_EQ(std::stod(host.valueOf(L"Width:")), 0.0) << host.shown;
    EXPECT_EQ(std::stod(host.valueOf(L"Area:")), 1.0) << host.shown;
    // A closed polyline labels its length "Perimeter:" and an open one "Length:". The unit square
    // gives 4 * 1.
    EXPECT_EQ(std::stod(host.valueOf(L"Perimeter:")), 4.0) << host.shown;
    EXPECT_EQ(host.count(L"Location:"), 4) << host.shown;
    EXPECT_EQ(host.count(L"Bulge:"), 0) << host.shown;
    EXPECT_EQ(host.count(L"Starting width:"), 0) << host.shown;

    // An open semicircle with widths: per-vertex widths, the arc's centre, radius and angles.
    host.shown.clear();
    KtDbPolyline arc;
    // The second bulge belongs to the last vertex, where an open polyline has no segment. It is
    // set on purpose, to show that LIST leaves it out.
    fill(arc, {{0, 0}, {2, 0}}, {1.0, 1.0});
    ASSERT_EQ(arc.setWidthsAt(0, 0.5, 0.25), Tavo::eOk);
    arc.list();
    EXPECT_EQ(host.valueOf(L"Polyline Flags:"), L"Open") << host.shown;
    EXPECT_EQ(host.count(L"Width:"), 0) << host.shown;
    EXPECT_NEAR(std::stod(host.valueOf(L"Length:")), kExplodeTestPi, 1e-6) << host.shown;
    // The widths differ, so they are listed per vertex: 0.5 and 0.25 for the first, 0 for the
    // second. valueOf finds the first occurrence, which is why the next two checks see vertex 0.
    EXPECT_EQ(host.count(L"Starting width:"), 2) << host.shown;
    EXPECT_EQ(std::stod(host.valueOf(L"Starting width:")), 0.5) << host.shown;
    EXPECT_EQ(std::stod(host.valueOf(L"Ending width:")), 0.25) << host.shown;
    // The last vertex of an open polyline starts no segment.
    EXPECT_EQ(host.count(L"Bulge:"), 1) << host.shown;
    EXPECT_EQ(host.count(L"Center point:"), 1) << host.shown;
    EXPECT_EQ(std::stod(host.valueOf(L"Radius:")), 1.0) << host.shown;
    EXPECT_EQ(host.count(L"Start angle:"), 1) << host.shown;
    EXPECT_EQ(host.count(L"End angle:"), 1) << host.shown;
    (void)ktdbSetHostApplicationServices(nullptr);
}
