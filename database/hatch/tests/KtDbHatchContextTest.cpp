// A hatch's records at one annotation scale: their loops, segments and pattern, DWG and DXF
// filing, the records the hatch's extension makes and evaluation of an annotative hatch.

#include "KtDbAnnotationScale.h"
#include "KtDbDatabase.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbHatchScaleContextData.h"
#include "KtDbHatchScaleContextDataImp.h"
#include "KtDbImpAnnotationScale.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpText.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextDataManager.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtGeCircArc2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePolyline2dWithBulge.h"
#include "KtGiDummyViewport.h"
#include "KtGiViewportDraw.h"
#include "KtHatchPatternManager.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "PvHatchDrawingDoubles.h"
#include "PvXrecDxfRecorder.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// The cast is unchecked, so the object passed in must be a KtDbHatchScaleContextData; another
// class would be read with the wrong layout. The tests go through it to reach the loop list and
// the DWG filing functions of the implementation object.
KtDbHatchScaleContextDataImp *hctxTestImp(KtDbObject *record)
{
    return static_cast<KtDbHatchScaleContextDataImp *>(KtDbSystemInternals::getImpObject(record));
}

// The loop functions take curves as void pointers. Naming KtGeCurve2d in the parameter converts a
// line or an arc to its base first, so the stored address is the base's, which is what code
// reading the array back as curves expects. Nothing here deletes the curves: the record keeps the
// pointers it is given.
KtArray<void *> hctxTestEdges(std::initializer_list<KtGeCurve2d *> curves)
{
    KtArray<void *> edges;
    for (KtGeCurve2d *curve : curves)
        edges.append(curve);
    return edges;
}

/// The loops of a record as text: type, then per edge its kind and ends.
std::string hctxTestLoops(const KtDbHatchScaleContextDataImp &imp)
{
    std::string out;
    // The buffer holds the longest edge text: up to 11 characters for the kind, four numbers of at
    // most 16 characters in %.9g, and the punctuation, about 80 in all.
    char text[128];
    for (const KtDbHatchImp::Loop &loop : imp.loops()) {
        out += "loop " + std::to_string(loop.loopType) + ":";
        if (loop.edges)
            for (const KtGeCurve2d *edge : *loop.edges) {
                KtGePoint2d s, e;
                (void)edge->hasStartPoint(s);
                (void)edge->hasEndPoint(e);
                std::snprintf(text, sizeof text, " %d[%.9g,%.9g %.9g,%.9g]",
                              static_cast<int>(edge->type()), s.x, s.y, e.x, e.y);
                out += text;
            }
        // The branch goes by what the loop holds, not by its type, so a loop typed polyline that
        // holds edges prints those edges. A real polyline adds just its vertex count to the text,
        // so two polylines with equal counts compare as equal.
        if (loop.polyline)
            out += " polyline " + std::to_string(loop.polyline->mVertices.length());
        out += "\n";
    }
    return out;
}

/// Writes angle groups in degrees, as the DXF output filer does.
class HctxDxfOut : public PvXrecDxfRecorder
{
public:
    using PvXrecDxfRecorder::PvXrecDxfRecorder;

    Tavo::ErrorStatus writeDouble(short code, double value, int precision) override
    {
        // The record hands its angles over in radians, and these group codes carry degrees in the
        // file: the pattern line's 0.5 is written as about 28.6479. The value read back is
        // expected to be 0.5 again, so the input side converts the other way. Values under other
        // codes pass through unscaled.
        if (code >= 50 && code <= 58)
            value *= 180.0 / 3.14159265358979323846;
        return PvXrecDxfRecorder::writeDouble(code, value, precision);
    }
};

/// A record with a pattern line, segments and three loops: edges, a polyline-typed loop
/// holding edges, and one that files its polyline.
void hctxTestFill(KtDbHatchScaleContextData &record)
{
    // The ASSERT macros return from this function alone, so a caller has to wrap the call in
    // ASSERT_NO_FATAL_FAILURE or it would go on with a half-filled record. The record must come in
    // without loops, because the polyline below is placed by index.
    PvVector<KtHatchPatternLine> lines;
    KtHatchPatternLine line;
    // hctxTestExpectPattern repeats the angle, offset and second dash set here, and the transform
    // test counts on the base point (1, 2), so a change to these numbers has to be made in those
    // places too.
    line.mAngle = 0.5;
    line.mBasePoint.set(1, 2);
    line.mOffset.set(0, 3);
    line.mDashes.append(1.5);
    line.mDashes.append(-0.5);
    lines.push_back(line);
    ASSERT_EQ(record.setHatchPattern(lines), Tavo::eOk);
    // Setting the scale after the lines stores the number without rescaling them: the offset (0,
    // 3) is still expected next to a scale of 2.5 once the record has been filed and read back.
    ASSERT_EQ(record.setPatternScale(2.5), Tavo::eOk);
    ASSERT_EQ(record.setPatternBaseAngle(KtGeVector3d(0, 1, 0)), Tavo::eOk);
    // Loop 0 is a closed half disc: the line runs from (0, 0) to (4, 0), and the arc about (2, 0)
    // with radius 2 goes from (4, 0) at angle 0 back to (0, 0) at angle pi.
    ASSERT_EQ(record.appendLoop(
                      KtDbHatch::kOutermost,
                      hctxTestEdges(
                              {new KtGeLineSeg2d(KtGePoint2d(0, 0), KtGePoint2d(4, 0)),
                               new KtGeCircArc2d(KtGePoint2d(2, 0), 2.0, 0.0, 3.14159265358979)})),
              Tavo::eOk);
    // Loop 1 is typed polyline but holds a line. It separates code that decides by the type from
    // code that decides by the contents; the transform test expects the type to win.
    ASSERT_EQ(record.appendLoop(
                      KtDbHatch::kPolyline,
                      hctxTestEdges({new KtGeLineSeg2d(KtGePoint2d(5, 5), KtGePoint2d(6, 5))})),
              Tavo::eOk);
    // This loop starts with no edges and gets its polyline further down. The extra flag marks it
    // as one whose polyline is filed with the record.
    ASSERT_EQ(record.appendLoop(KtDbHatch::kPolyline | KtDbHatchImp::kLoopPolylineInContext,
                                KtArray<void *>()),
              Tavo::eOk);
    // The polyline is handed over as a raw pointer and not deleted here. There is one bulge per
    // vertex, the last belonging to the side that closes the triangle, and a bulge of 0 makes a
    // straight side. loops() gives read access, hence the const_cast, and index 2 is right because
    // two loops were appended before this one.
    auto *poly = new KtGePolyline2dWithBulge;
    poly->mVertices.append(KtGePoint2d(0, 0));
    poly->mVertices.append(KtGePoint2d(1, 0));
    poly->mVertices.append(KtGePoint2d(1, 1));
    poly->mBulges.append(0.0);
    poly->mBulges.append(0.0);
    poly->mBulges.append(0.0);
    poly->mClosed = true;
    const_cast<KtDbHatchImp::Loop &>(hctxTestImp(&record)->loops()[2]).setPolyline(poly);
    // One segment from (0, 1) to (4, 1). The two arrays run in parallel, with starts[i] and
    // ends[i] forming segment i.
    KtArray<KtGePoint2d> starts, ends;
    starts.append(KtGePoint2d(0, 1));
    ends.append(KtGePoint2d(4, 1));
    ASSERT_EQ(record.setHatchLinesData(starts, ends), Tavo::eOk);
}

void hctxTestExpectPattern(KtDbHatchScaleContextData &record)
{
    EXPECT_DOUBLE_EQ(record.patternScale(), 2.5);
    EXPECT_EQ(record.patternBaseAngle(), KtGeVector3d(0, 1, 0));
    // The length checks are ASSERTs because the lines after them index into the arrays; an EXPECT
    // would let the test read past the end of an empty pattern.
    ASSERT_EQ(record.hatchPattern().length(), 1);
    const KtHatchPatternLine &line = record.hatchPattern()[0];
    EXPECT_DOUBLE_EQ(line.mAngle, 0.5);
    EXPECT_EQ(line.mOffset, KtGeVector2d(0, 3));
    ASSERT_EQ(line.mDashes.length(), 2);
    EXPECT_DOUBLE_EQ(line.mDashes[1], -0.5);
}

/// A viewport draw of one viewport entity that only answers its context and viewport; it
/// draws nothing.
class HctxViewportDraw : public KtGiViewportDraw
{
public:
    HctxViewportDraw(KtDbDatabase *db, KtDbObjectId viewportId) : m_viewportId(viewportId)
    {
        // A context lookup that is given just this draw object finds the database through the
        // context, so it must be set before the draw is used.
        m_context.setDatabase(db);
    }

    KtGiRegenType regenType() const override { return kKtGiStandardDisplay; }

    bool regenAbort() const override { return false; }

    KtGiSubEntityTraits &subEntityTraits() const override { return m_traits; }

    KtGiGeometry *rawGeometry() const override { return nullptr; }

    bool isDragging() const override { return false; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 0.01; }

    std::uint32_t numberOfIsolines() const override { return 4; }

    KtGiContext *context() override { return &m_context; }

    KtGiViewport &viewport() const override { return m_viewport; }

    // The return type is a reference, so there is no null to hand out. Throwing turns an
    // unexpected attempt to draw into a failed test, since googletest reports an uncaught
    // exception as a failure.
    KtGiViewportGeometry &geometry() const override
    {
        throw std::logic_error("the context lookup does not draw");
    }

    std::uint32_t sequenceNumber() const override { return 0; }

    bool isValidId(std::uint64_t) const override { return true; }

    // This id is the one thing that differs between the draws in the viewport test: a viewport
    // with a scale, one without, and a null id.
    KtDbObjectId viewportObjectId() const override { return m_viewportId; }

private:
    KtDbObjectId m_viewportId;
    // Const member functions return these objects by non-const reference, which is why they are
    // mutable. The context needs no such mark because context() is not const.
    mutable KtGiSubEntityTraitsBase m_traits;
    mutable KtGiDummyViewport m_viewport;
    KtGiContextBase m_context;
};

class KtDbHatchContextTest : public PvEntityDatabaseTest
{
protected:
    KtDbHatchContextTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        // The base class goes first because the lines below need its database.
        PvEntityDatabaseTest::SetUp();
        // The pattern manager is reached through a free function and outlives a single test, so it
        // is reset before and after each one to keep patterns from carrying over.
        ktdbHatchPatternManager()->reset();
        // Scales added to the collection are filed in the drawing's scale list.
        ASSERT_FALSE(KtDbImpDatabase::of(db.get())->scaleListDictionaryId(true).isNull());
    }

    void TearDown() override
    {
        ktdbHatchPatternManager()->reset();
        PvEntityDatabaseTest::TearDown();
    }
};

} // namespace

TEST_F(KtDbHatchContextTest, LoopsAndSegmentsCheckTheirIndices)
{
    KtDbHatchScaleContextData record;
    EXPECT_EQ(record.numLoops(), 0);
    EXPECT_DOUBLE_EQ(record.patternScale(), 1.0);
    // Validity is not about the number of segments: this new record has none and is not valid,
    // while further down it becomes valid by being given empty arrays.
    EXPECT_FALSE(record.isValidHatchLines(nullptr));

    auto *first = new KtGeLineSeg2d(KtGePoint2d(0, 0), KtGePoint2d(1, 0));
    // Insertion accepts an index from 0 up to the number of loops. With one loop present, 2 and -1
    // are refused and 1 is still allowed.
    ASSERT_EQ(record.insertLoopAt(0, KtDbHatch::kTextbox, hctxTestEdges({first})), Tavo::eOk);
    EXPECT_EQ(record.insertLoopAt(2, 0, KtArray<void *>()), Tavo::eInvalidInput);
    EXPECT_EQ(record.insertLoopAt(-1, 0, KtArray<void *>()), Tavo::eInvalidInput);
    // At the number of loops it appends.
    ASSERT_EQ(record.insertLoopAt(1, KtDbHatch::kOutermost, KtArray<void *>()), Tavo::eOk);
    EXPECT_EQ(record.numLoops(), 2);
    EXPECT_EQ(record.loopTypeAt(1), KtDbHatch::kOutermost);
    // loopTypeAt has no status to return, so a bad index at either end gives the value 3. A caller
    // that cannot rule out a bad index should compare it with numLoops first.
    EXPECT_EQ(record.loopTypeAt(2), 3);
    EXPECT_EQ(record.loopTypeAt(-1), 3);

    // The record keeps the curves it was given.
    int type = 0;
    KtArray<void *> edges;
    ASSERT_EQ(record.getLoopAt(nullptr, 0, type, edges), Tavo::eOk);
    EXPECT_EQ(type, KtDbHatch::kTextbox);
    ASSERT_EQ(edges.length(), 1);
    // The address itself is compared, so getLoopAt hands out the record's own curves and not
    // copies. Deleting one of them would leave the record with a dangling pointer.
    EXPECT_EQ(edges[0], first);
    EXPECT_EQ(record.getLoopAt(nullptr, 2, type, edges), Tavo::eInvalidInput);
    // Setting a loop to the curves it holds keeps them.
    ASSERT_EQ(record.setLoopAt(0, KtDbHatch::kDerived, edges), Tavo::eOk);
    // The array passed to setLoopAt held the very curve the loop already owned. Freeing the old
    // curves before taking the new ones would destroy it, so replacement has to allow for the same
    // pointer on both sides.
    ASSERT_EQ(record.getLoopAt(nullptr, 0, type, edges), Tavo::eOk);
    EXPECT_EQ(edges[0], first);
    EXPECT_EQ(type, KtDbHatch::kDerived);
    EXPECT_EQ(record.setLoopAt(5, 0, edges), Tavo::eInvalidInput);
    EXPECT_EQ(record.setLoopTypeAt(5, 0), Tavo::eInvalidInput);
    EXPECT_EQ(record.removeLoopAt(2), Tavo::eInvalidInput);
    // Removing loop 0 moves the later loops down by one, so the kOutermost loop that was at index
    // 1 is now found at index 0.
    ASSERT_EQ(record.removeLoopAt(0), Tavo::eOk);
    EXPECT_EQ(record.loopTypeAt(0), KtDbHatch::kOutermost);
    // Growing from one loop to three fills the new places with loops of type 0; a smaller number
    // shortens the list again.
    ASSERT_EQ(record.setNumLoops(3), Tavo::eOk);
    EXPECT_EQ(record.numLoops(), 3);
    EXPECT_EQ(record.loopTypeAt(2), 0);
    ASSERT_EQ(record.setNumLoops(1), Tavo::eOk);
    EXPECT_EQ(record.numLoops(), 1);

    // Segments: empty arrays are valid; a bad index leaves the outputs alone.
    ASSERT_EQ(record.setHatchLinesData(KtArray<KtGePoint2d>(), KtArray<KtGePoint2d>()), Tavo::eOk);
    EXPECT_EQ(record.numHatchLines(nullptr), 0);
    EXPECT_TRUE(record.isValidHatchLines(nullptr));
    // The same empty arrays turn from valid to not valid and back with this flag alone. Setting it
    // asks for a new evaluation; clearing it accepts the segments the record has.
    ASSERT_EQ(record.setEvaluateHatch(true), Tavo::eOk);
    EXPECT_FALSE(record.isValidHatchLines(nullptr));
    ASSERT_EQ(record.setEvaluateHatch(false), Tavo::eOk);
    EXPECT_TRUE(record.isValidHatchLines(nullptr));
    // (7, 7) serves as a marker: if the failing call wrote to its outputs, the comparison after it
    // would show another value.
    KtGePoint2d s(7, 7), e(7, 7);
    EXPECT_EQ(record.getHatchLineDataAt(nullptr, 0, s, e), Tavo::eInvalidInput);
    EXPECT_EQ(s, KtGePoint2d(7, 7));
    // Setting a segment replaces an existing one and does not append: index 0 of an empty list is
    // refused, whereas insertLoopAt accepts index 0 on a record without loops.
    EXPECT_EQ(record.setHatchLineDataAt(0, s, e), Tavo::eInvalidInput);
    KtArray<KtGePoint2d> starts, ends;
    starts.append(KtGePoint2d(0, 0));
    ends.append(KtGePoint2d(1, 0));
    ASSERT_EQ(record.setHatchLinesData(starts, ends), Tavo::eOk);
    ASSERT_EQ(record.setHatchLineDataAt(0, KtGePoint2d(2, 2), KtGePoint2d(3, 3)), Tavo::eOk);
    ASSERT_EQ(record.getHatchLineDataAt(nullptr, 0, s, e), Tavo::eOk);
    EXPECT_EQ(e, KtGePoint2d(3, 3));
}

// Edge loops move with the segments; loops typed polyline stay, whether they hold a polyline or
// edges.
TEST_F(KtDbHatchContextTest, TransformMovesLoopsSegmentsAndPattern)
{
    KtDbHatchScaleContextData record;
    ASSERT_NO_FATAL_FAILURE(hctxTestFill(record));
    // The move adds 10 to x. The segment start (0, 1) becomes (10, 1), the first edge of loop 0
    // starts at (10, 0) instead of (0, 0), and the pattern's base point goes from (1, 2) to (11,
    // 2). The line at (5, 5) in loop 1 and the polyline vertex (1, 0) in loop 2 keep their places.
    ASSERT_EQ(record.transformBy(KtGeMatrix2d::translation(KtGeVector2d(10, 0))), Tavo::eOk);
    KtGePoint2d s, e;
    ASSERT_EQ(record.getHatchLineDataAt(nullptr, 0, s, e), Tavo::eOk);
    EXPECT_TRUE(s.isEqualTo(KtGePoint2d(10, 1)));
    const KtDbHatchScaleContextDataImp &imp = *hctxTestImp(&record);
    KtGePoint2d start;
    (void)(*imp.loops()[0].edges)[0]->hasStartPoint(start);
    EXPECT_TRUE(start.isEqualTo(KtGePoint2d(10, 0)));
    (void)(*imp.loops()[1].edges)[0]->hasStartPoint(start);
    EXPECT_TRUE(start.isEqualTo(KtGePoint2d(5, 5)));
    EXPECT_EQ(imp.loops()[1].loopType, KtDbHatch::kPolyline);
    EXPECT_TRUE(imp.loops()[2].polyline->mVertices[1].isEqualTo(KtGePoint2d(1, 0)));
    EXPECT_TRUE(record.hatchPattern()[0].mBasePoint.isEqualTo(KtGePoint2d(11, 2)));
}

TEST_F(KtDbHatchContextTest, RecordComesBackFromDwg)
{
    KtDbHatchScaleContextData record;
    ASSERT_NO_FATAL_FAILURE(hctxTestFill(record));
    PvDbMemoryTestFiler filer;
    // The version is set before writing because the same filer object is then read back, and both
    // directions have to agree on one format.
    filer.m_version = KtDb::kDwgAC1027;
    ASSERT_EQ(hctxTestImp(&record)->dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDbHatchScaleContextData copy;
    ASSERT_EQ(copy.appendLoop(7, KtArray<void *>()), Tavo::eOk); // emptied by the reader
    ASSERT_EQ(hctxTestImp(&copy)->dwgInFields(&filer), Tavo::eOk);
    // Comparing the text covers loop types, edge kinds, edge ends and vertex counts. It also shows
    // that the loop of type 7 put into the copy beforehand is gone, since it would add a line.
    EXPECT_EQ(hctxTestLoops(*hctxTestImp(&copy)), hctxTestLoops(*hctxTestImp(&record)));
    hctxTestExpectPattern(copy);

    // A loop count larger than the data left is refused.
    PvDbMemoryTestFiler bad;
    KtDbHatchScaleContextData empty;
    ASSERT_EQ(hctxTestImp(&empty)->dwgOutContextData(&bad), Tavo::eOk);
    bad.rewindForRead();
    KtDbHatchScaleContextData base;
    // Overwrite the loop count (the last value written) with a huge one.
    PvDbMemoryTestFiler huge;
    // The qualified call skips the hatch's override and writes just the base class's part. The
    // hatch's own fields are then written by hand: a 16-bit 0, 1.0, three times 0.0 and the loop
    // count as 32 bits. They have to follow the order in which dwgInContextData reads, or the huge
    // number would land in a different field.
    ASSERT_EQ(hctxTestImp(&empty)->KtDbAnnotScaleObjectContextDataImp::dwgOutContextData(&huge),
              Tavo::eOk);
    (void)huge.writeInt16(0);
    (void)huge.writeDouble(1.0);
    for (int i = 0; i < 3; ++i)
        (void)huge.writeDouble(0.0);
    (void)huge.writeInt32(100000000);
    huge.rewindForRead();
    // The reader has to reject the count itself, as nothing follows it in the filer. The record
    // must also end up without loops, not with a list sized for 100000000 of them.
    EXPECT_NE(hctxTestImp(&base)->dwgInContextData(&huge), Tavo::eOk);
    EXPECT_EQ(base.numLoops(), 0);
}

TEST_F(KtDbHatchContextTest, RecordComesBackFromDxf)
{
    // Unlike the DWG test, this one creates the record on the heap and adds it to the database,
    // which owns it from then on. The test therefore closes it and does not delete it.
    auto *record = new KtDbHatchScaleContextData;
    ASSERT_EQ(db->addKtDbObject(record), Tavo::eOk);
    ASSERT_NO_FATAL_FAILURE(hctxTestFill(*record));
    HctxDxfOut out(KtDb::kDwgAC1027, 0, db.get());
    ASSERT_EQ(record->dxfOutFields(&out), Tavo::eOk);
    const std::string text = out.asDxfText();
    EXPECT_NE(text.find("AcDbHatchObjectContextData"), std::string::npos);
    // The text is taken while the record is still open, because the pointer must not be used after
    // close().
    const std::string loops = hctxTestLoops(*hctxTestImp(record));
    (void)record->close();

    PvXrecDxfObjects in(db.get(), text);
    auto *read = new KtDbHatchScaleContextData;
    ASSERT_EQ(db->addKtDbObject(read), Tavo::eOk);
    ASSERT_EQ(read->dxfIn(in.filer.get()), Tavo::eOk);
    EXPECT_EQ(hctxTestLoops(*hctxTestImp(read)), loops);
    hctxTestExpectPattern(*read);
    (void)read->close();

    // An edge type outside 1 to 4 ends reading; the loops read so far stay.
    std::string bad = text;
    // In the DXF text, group 93 gives the number of edges and 72 the kind of the first one. Loop 0
    // is the one with two edges starting with a line, so this search hits it; loop 1 has a single
    // edge.
    const std::string edge = "93\n2\n72\n1\n";
    const std::size_t at = bad.find(edge);
    ASSERT_NE(at, std::string::npos) << text;
    bad.replace(at, edge.size(), "93\n2\n72\n9\n");
    PvXrecDxfObjects badIn(db.get(), bad);
    auto *broken = new KtDbHatchScaleContextData;
    ASSERT_EQ(db->addKtDbObject(broken), Tavo::eOk);
    EXPECT_EQ(broken->dxfIn(badIn.filer.get()), Tavo::eInvalidDxfCode);
    // The damaged edge sits in the first loop, so the one loop counted here is the loop that was
    // being read when the error came up.
    EXPECT_EQ(broken->numLoops(), 1);
    (void)broken->close();
}

TEST_F(KtDbHatchContextTest, AnAnnotativeHatchEvaluatesIntoItsCurrentRecord)
{
    PvHatchHostScope host;
    PvHatchWorldDraw evaluator;
    evaluator.setDatabase(db.get());
    // evaluateHatch produces its segments by drawing through this object, whose drawHatchCalls
    // counter later tells whether an evaluation took place. The host holds a plain pointer to a
    // local variable, which must stay alive for as long as evaluations may run.
    host.host.hatchInternal.evaluator = &evaluator;

    KtDbHatch *hatch = nullptr;
    KtDbObjectId id;
    ASSERT_EQ(pvAddSquareHatch(db.get(), id, hatch), Tavo::eOk);

    KtDbObjectContextCollection *collection = pvEntityAnnotationScales(db.get());
    ASSERT_NE(collection, nullptr);
    KtDbObjectContext *one = pvEntityAddAnnotationScale(db.get(), L"H 1:1", 1, 1);
    KtDbObjectContext *two = pvEntityAddAnnotationScale(db.get(), L"H 2:1", 2, 1);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    KtDbObjectContextPE *extension = KtDbObjectContextPE::getObjectContextPE(hatch);
    ASSERT_NE(extension, nullptr);
    // The 1:1 record is added first and is the default one, as checked below. The checks of the
    // 2:1 record depend on it being the other kind, so the two calls should keep their order.
    ASSERT_EQ(extension->addContext(hatch, *one), Tavo::eOk);
    ASSERT_EQ(extension->addContext(hatch, *two), Tavo::eOk);
    auto *first = KtDbHatchScaleContextData::cast(extension->getContextData(hatch, *one));
    auto *second = KtDbHatchScaleContextData::cast(extension->getContextData(hatch, *two));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->isDefaultContextData());

    // The record made from the hatch has its pattern at its scale (2:1 doubles it); the
    // hatch's own lines stay.
    ASSERT_EQ(second->hatchPattern().length(), hatch->numPatternDefinitions());
    double angle, baseX, baseY, offsetX, offsetY;
    KtArray<double> dashes;
    ASSERT_EQ(hatch->getPatternDefinitionAt(0, angle, baseX, baseY, offsetX, offsetY, dashes),
              Tavo::eOk);
    EXPECT_NEAR(second->hatchPattern()[0].mOffset.y, 2.0 * offsetY, 1e-12);
    double again[5];
    ASSERT_EQ(hatch->getPatternDefinitionAt(0, again[0], again[1], again[2], again[3], again[4],
                                            dashes),
              Tavo::eOk);
    EXPECT_DOUBLE_EQ(again[4], offsetY);
    // At 1:1 the factor is 1, so this record's line offset equals the hatch's own.
    EXPECT_NEAR(first->hatchPattern()[0].mOffset.y, offsetY, 1e-12);
    // The record's scale number runs opposite to its lines: at 2:1 the offsets are twice the
    // hatch's while patternScale is 0.5.
    EXPECT_DOUBLE_EQ(second->patternScale(), 0.5);

    // The current scale's record takes the segments; the other stays as it was.
    ASSERT_EQ(collection->setCurrentContext(two), Tavo::eOk);
    ASSERT_EQ(hatch->evaluateHatch(), Tavo::eOk);
    // n is kept for the checks below: a second evaluation must give the same number, and a draw
    // must put out one polyline per segment.
    const int n = second->numHatchLines(hatch);
    ASSERT_GE(n, 2);
    EXPECT_TRUE(second->isValidHatchLines(hatch));
    EXPECT_FALSE(first->isValidHatchLines(hatch));
    EXPECT_EQ(first->numHatchLines(hatch), 0);
    KtGePoint2d s, e;
    ASSERT_EQ(second->getHatchLineDataAt(hatch, 0, s, e), Tavo::eOk);
    // The first segment runs from x = 0 to x = 2, straight across the square from side to side.
    EXPECT_NEAR(s.x, 0.0, 1e-9);
    EXPECT_NEAR(e.x, 2.0, 1e-9);

    // Evaluating again replaces the record's segments instead of adding to them; the hatch's
    // own cache is not the record's.
    ASSERT_EQ(hatch->evaluateHatch(), Tavo::eOk);
    EXPECT_EQ(second->numHatchLines(hatch), n);
    EXPECT_EQ(hatch->numHatchLines(), 0);

    // Drawing with the annotation context re-evaluates into the record when the view is finer,
    // and draws the record's segments, not the hatch's.
    KtDbHatchImp *imp = static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(hatch));
    // A second draw object keeps the two roles apart: the evaluator counts evaluations, and the
    // view collects the polylines that are put out.
    PvHatchWorldDraw view;
    view.setDatabase(db.get());
    // The smaller deviation makes the stored segments too coarse for this view, so the first draw
    // evaluates once more. The second draw uses the same deviation and leaves the counter at calls
    // + 1.
    view.curveDeviation = 0.1;
    const int calls = evaluator.recorder().drawHatchCalls;
    (void)imp->draw(&view, view.geometry(), hatch, true);
    EXPECT_EQ(evaluator.recorder().drawHatchCalls, calls + 1);
    EXPECT_EQ(static_cast<int>(view.recorder().polylines.size()), n);
    // One hand-made segment takes the place of the evaluated ones. If the next draw puts out
    // exactly this segment, ending at (2, 1), its lines came from the record.
    KtArray<KtGePoint2d> starts, ends;
    starts.append(KtGePoint2d(0, 1));
    ends.append(KtGePoint2d(2, 1));
    ASSERT_EQ(second->setHatchLinesData(starts, ends), Tavo::eOk);
    view.recorder().polylines.clear();
    (void)imp->draw(&view, view.geometry(), hatch, true);
    EXPECT_EQ(evaluator.recorder().drawHatchCalls, calls + 1);
    ASSERT_EQ(view.recorder().polylines.size(), 1u);
    EXPECT_TRUE(view.recorder().polylines[0][1].isEqualTo(KtGePoint3d(2, 1, 0)));

    // Without an evaluator the record is emptied, and still counts as evaluated.
    host.host.hatchInternal.evaluator = nullptr;
    ASSERT_EQ(hatch->evaluateHatch(), Tavo::eOk);
    EXPECT_EQ(second->numHatchLines(hatch), 0);
    EXPECT_TRUE(second->isValidHatchLines(hatch));
    (void)hatch->close();
}

TEST_F(KtDbHatchContextTest, ARecordOfAnotherScaleEvaluatesWithItsOwnPattern)
{
    PvHatchHostScope host;
    PvHatchWorldDraw evaluator;
    evaluator.setDatabase(db.get());
    host.host.hatchInternal.evaluator = &evaluator;

    KtDbHatch *hatch = nullptr;
    KtDbObjectId id;
    ASSERT_EQ(pvAddSquareHatch(db.get(), id, hatch), Tavo::eOk);
    KtDbObjectContext *one = pvEntityAddAnnotationScale(db.get(), L"H 1:1", 1, 1);
    KtDbObjectContext *two = pvEntityAddAnnotationScale(db.get(), L"H 2:1", 2, 1);
    KtDbObjectContextPE *extension = KtDbObjectContextPE::getObjectContextPE(hatch);
    ASSERT_NE(extension, nullptr);
    ASSERT_EQ(extension->addContext(hatch, *one), Tavo::eOk);
    ASSERT_EQ(extension->addContext(hatch, *two), Tavo::eOk);
    auto *second = KtDbHatchScaleContextData::cast(extension->getContextData(hatch, *two));
    ASSERT_NE(second, nullptr);
    // The default record is answered as none by the context lookup, as the viewport test shows, so
    // a separate spacing can be expected just from a record that is not the default.
    ASSERT_FALSE(second->isDefaultContextData());
    auto *imp = static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(hatch));
    const double ownStep = imp->getHatchPattern()[0].mOffset.y;
    const double recordStep = second->hatchPattern()[0].mOffset.y;
    ASSERT_NEAR(recordStep, 2.0 * ownStep, 1e-12);

    // The segments of one family, one per line across the square, lie a step apart.
    auto expectSpacing = [](const KtArray<KtGePoint2d> &starts, double step) {
        // An ASSERT inside the lambda leaves the lambda and not the test. It also guards the
        // meaning of the check, since with fewer than two segments the loop below would compare
        // nothing.
        ASSERT_GE(starts.length(), 2);
        // The difference is signed, so the segments must also come in order of rising y; equal
        // spacing in a different order would fail.
        for (int i = 1; i < starts.length(); ++i)
            EXPECT_NEAR(starts[i].y - starts[i - 1].y, step, 1e-9) << i;
    };

    // Evaluated at 2:1 before the hatch ever was: the record has its own spacing, the hatch
    // stays unevaluated.
    ASSERT_EQ(pvEntityAnnotationScales(db.get())->setCurrentContext(two), Tavo::eOk);
    ASSERT_EQ(hatch->evaluateHatch(), Tavo::eOk);
    KtArray<KtGePoint2d> starts, ends;
    ASSERT_EQ(second->getHatchLinesData(hatch, starts, ends), Tavo::eOk);
    expectSpacing(starts, recordStep);
    const int m = starts.length();
    EXPECT_EQ(hatch->numHatchLines(), 0);
    EXPECT_FALSE(imp->isEvaluated());

    // The hatch's own drawing at 1:1, then a draw at 2:1 that evaluates the record again.
    ASSERT_EQ(pvEntityAnnotationScales(db.get())->setCurrentContext(one), Tavo::eOk);
    PvHatchWorldDraw view;
    view.setDatabase(db.get());
    (void)imp->draw(&view, view.geometry(), hatch, false);
    // These are copies, not references. A reference would follow changes made by the 2:1 draw
    // below, and the later comparison would then compare the arrays with themselves.
    const KtArray<KtGePoint2d> ownStarts = imp->lineStartPoints();
    const KtArray<KtGePoint2d> ownEnds = imp->lineEndPoints();
    expectSpacing(ownStarts, ownStep);
    // Lines at half the spacing fit more often into the same square, so the hatch's own drawing
    // must have more segments than the m of the 2:1 record.
    EXPECT_GT(ownStarts.length(), m);

    ASSERT_EQ(pvEntityAnnotationScales(db.get())->setCurrentContext(two), Tavo::eOk);
    // Asking for a new evaluation makes the next draw run the evaluator even though the record
    // already has segments, which is why the counter must rise by one.
    ASSERT_EQ(second->setEvaluateHatch(true), Tavo::eOk);
    view.recorder().polylines.clear();
    const int calls = evaluator.recorder().drawHatchCalls;
    (void)imp->draw(&view, view.geometry(), hatch, true);
    EXPECT_EQ(evaluator.recorder().drawHatchCalls, calls + 1);
    EXPECT_EQ(static_cast<int>(view.recorder().polylines.size()), m);
    EXPECT_EQ(second->numHatchLines(hatch), m);
    EXPECT_TRUE(second->isValidHatchLines(hatch));
    // Evaluating for a record must leave nothing behind in the hatch: its cached segments, its
    // evaluated state and its pattern step have to be the same as before the draw.
    EXPECT_TRUE(imp->lineStartPoints() == ownStarts);
    EXPECT_TRUE(imp->lineEndPoints() == ownEnds);
    EXPECT_TRUE(imp->isEvaluated());
    EXPECT_DOUBLE_EQ(imp->hatchPattern()[0].mOffset.y, ownStep);
    (void)hatch->close();
}

TEST_F(KtDbHatchContextTest, TransformingAHatchMovesItsRecords)
{
    PvHatchHostScope host;
    PvHatchWorldDraw evaluator;
    evaluator.setDatabase(db.get());
    host.host.hatchInternal.evaluator = &evaluator;

    KtDbHatch *hatch = nullptr;
    KtDbObjectId id;
    ASSERT_EQ(pvAddSquareHatch(db.get(), id, hatch), Tavo::eOk);
    KtDbObjectContext *one = pvEntityAddAnnotationScale(db.get(), L"H 1:1", 1, 1);
    KtDbObjectContext *two = pvEntityAddAnnotationScale(db.get(), L"H 2:1", 2, 1);
    // With 2:1 current, the evaluateHatch call below fills the 2:1 record, the one whose movement
    // is checked.
    ASSERT_EQ(pvEntityAnnotationScales(db.get())->setCurrentContext(two), Tavo::eOk);
    KtDbObjectContextPE *extension = KtDbObjectContextPE::getObjectContextPE(hatch);
    ASSERT_NE(extension, nullptr);
    ASSERT_EQ(extension->addContext(hatch, *one), Tavo::eOk);
    ASSERT_EQ(extension->addContext(hatch, *two), Tavo::eOk);
    auto *record = KtDbHatchScaleContextData::cast(extension->getContextData(hatch, *two));
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(record->isDefaultContextData());
    ASSERT_EQ(hatch->evaluateHatch(), Tavo::eOk);
    ASSERT_GE(record->numHatchLines(hatch), 1);
    ASSERT_EQ(record->appendLoop(
                      KtDbHatch::kOutermost,
                      hctxTestEdges({new KtGeLineSeg2d(KtGePoint2d(1, 0), KtGePoint2d(3, 0))})),
              Tavo::eOk);
    ASSERT_EQ(record->setPatternBaseAngle(KtGeVector3d(1, 0, 0)), Tavo::eOk);
    ASSERT_EQ(record->setPatternScale(0.25), Tavo::eOk);
    // The offset and the segments are copied before the transform, since the record's own values
    // are about to change.
    const KtGeVector2d offset = record->hatchPattern()[0].mOffset;
    KtArray<KtGePoint2d> before, beforeEnds;
    ASSERT_EQ(record->getHatchLinesData(hatch, before, beforeEnds), Tavo::eOk);

    // A quarter turn and a doubling about the origin, then a move.
    KtGeMatrix3d turn;
    turn.setToRotation(M_PI / 2, KtGeVector3d::kZAxis);
    KtGeMatrix3d twice;
    twice.setToScaling(2.0);
    // The product applies from right to left: turn, scale, move. The loop's edge start (1, 0) goes
    // to (0, 1), (0, 2) and then (5, 2); its end (3, 0) goes to (0, 3), (0, 6) and then (5, 6).
    const KtGeMatrix3d map = KtGeMatrix3d::translation(KtGeVector3d(5, 0, 0)) * twice * turn;
    ASSERT_EQ(hatch->transformBy(map), Tavo::eOk);

    // The record's segments move with the hatch.
    ASSERT_EQ(record->numHatchLines(hatch), before.length());
    for (int i = 0; i < before.length(); ++i) {
        KtGePoint2d s, e;
        ASSERT_EQ(record->getHatchLineDataAt(hatch, i, s, e), Tavo::eOk);
        // The segments are two-dimensional, so the points are placed at z = 0 for the 3D matrix,
        // and x and y of the result are compared.
        const KtGePoint3d start = map * KtGePoint3d(before[i].x, before[i].y, 0);
        const KtGePoint3d end = map * KtGePoint3d(beforeEnds[i].x, beforeEnds[i].y, 0);
        EXPECT_TRUE(s.isEqualTo(KtGePoint2d(start.x, start.y))) << i;
        EXPECT_TRUE(e.isEqualTo(KtGePoint2d(end.x, end.y))) << i;
    }
    const KtDbHatchScaleContextDataImp &imp = *hctxTestImp(record);
    ASSERT_EQ(imp.loops().length(), 1);
    KtGePoint2d start, end;
    (void)(*imp.loops()[0].edges)[0]->hasStartPoint(start);
    (void)(*imp.loops()[0].edges)[0]->hasEndPoint(end);
    EXPECT_TRUE(start.isEqualTo(KtGePoint2d(5, 2)));
    EXPECT_TRUE(end.isEqualTo(KtGePoint2d(5, 6)));
    // The pattern turns and doubles with the hatch; its direction keeps its length.
    EXPECT_NEAR(record->patternScale(), 0.5, 1e-12);
    EXPECT_TRUE(record->patternBaseAngle().isEqualTo(KtGeVector3d(0, 1, 0)));
    // An offset is a direction, so the move by 5 does not touch it. The quarter turn takes (x, y)
    // to (-y, x) and the doubling gives (-2y, 2x).
    const KtGeVector2d moved = record->hatchPattern()[0].mOffset;
    EXPECT_NEAR(moved.x, -2.0 * offset.y, 1e-12);
    EXPECT_NEAR(moved.y, 2.0 * offset.x, 1e-12);
    EXPECT_NEAR(hatch->patternAngle(), M_PI / 2, 1e-12);
    (void)hatch->close();
}

TEST_F(KtDbHatchContextTest, AViewportDrawTakesTheViewportsOwnScale)
{
    // The hatch has no loops and is not evaluated, because this test asks just which record and
    // scale a viewport draw is given.
    auto *hatch = new KtDbHatch;
    KtDbObjectId hatchId;
    ASSERT_EQ(db->addKtDbObject(hatchId, hatch), Tavo::eOk);
    KtDbObjectContext *one = pvEntityAddAnnotationScale(db.get(), L"H 1:1", 1, 1);
    KtDbObjectContext *two = pvEntityAddAnnotationScale(db.get(), L"H 2:1", 2, 1);
    ASSERT_EQ(pvEntityAnnotationScales(db.get())->setCurrentContext(one), Tavo::eOk);
    KtDbObjectContextPE *extension = KtDbObjectContextPE::getObjectContextPE(hatch);
    ASSERT_NE(extension, nullptr);
    ASSERT_EQ(extension->addContext(hatch, *one), Tavo::eOk);
    ASSERT_EQ(extension->addContext(hatch, *two), Tavo::eOk);
    KtDbObjectContextData *second = extension->getContextData(hatch, *two);
    ASSERT_NE(second, nullptr);

    // One viewport shows the drawing at 2:1, another has no scale of its own.
    auto *scaled = new KtDbViewport;
    KtDbObjectId scaledId;
    ASSERT_EQ(db->addKtDbObject(scaledId, scaled), Tavo::eOk);
    // The cast is unchecked and holds because the context is an annotation scale. The viewport is
    // closed afterwards, since the draw object carries its id and not a pointer.
    ASSERT_EQ(scaled->setAnnotationScale(static_cast<KtDbAnnotationScale *>(two)), Tavo::eOk);
    (void)scaled->close();
    auto *plain = new KtDbViewport;
    KtDbObjectId plainId;
    ASSERT_EQ(db->addKtDbObject(plainId, plain), Tavo::eOk);
    (void)plain->close();

    // With FILLMODE on every draw takes the current scale.
    ASSERT_EQ(db->setFillmode(false), Tavo::eOk);
    KtDbAnnotScaleObjectContextData *data = nullptr;
    double scale = 0.0;
    HctxViewportDraw atTwo(db.get(), scaledId);
    ASSERT_TRUE(KtdbGetContextDataAndScale(&atTwo, hatch, data, &scale, true));
    EXPECT_EQ(data, second);
    // The factor returned is the inverse of the scale: 2:1 gives 0.5, although the current scale
    // is 1:1.
    EXPECT_NEAR(scale, 0.5, 1e-12);

    // The current scale is 1:1, whose record is the default one: answered as none.
    HctxViewportDraw unscaled(db.get(), plainId);
    // data still points to the 2:1 record from the call before, so a null afterwards shows that
    // the lookup overwrote it. The call also returns true here: success with no record is a
    // regular answer, and a caller has to check the pointer as well as the result.
    ASSERT_TRUE(KtdbGetContextDataAndScale(&unscaled, hatch, data, &scale, true));
    EXPECT_EQ(data, nullptr);
    // A null viewport id is not an error either; the lookup gives the same answer as for a
    // viewport without a scale.
    HctxViewportDraw noViewport(db.get(), KtDbObjectId::kNull);
    ASSERT_TRUE(KtdbGetContextDataAndScale(&noViewport, hatch, data, &scale, true));
    EXPECT_EQ(data, nullptr);
    (void)hatch->close();
}
