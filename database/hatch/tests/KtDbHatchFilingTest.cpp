// The hatch record and its boundary edges through DWG, DXF and resbuf-chain filers.

#include "KtCmColor.h"
#include "KtDbDxfBagInFiler.h"
#include "KtDbDxfBagOutFiler.h"
#include "KtDbGeEdgesIO.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbLine.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEntityId.h"
#include "KtGeKnotVector.h"
#include "KtGeLine2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix2d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGePolyline2dWithBulge.h"
#include "PvDbDxfBagTestSupport.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The cast is unchecked and rests on the argument being a KtDbHatch. The tests use the returned
// pointer only while that hatch is in scope and never delete it.
KtDbHatchImp *filingImp(KtDbHatch &hatch)
{
    return static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(&hatch));
}

/// The loops, settings and gradient of a hatch as text.
std::string filingSummary(KtDbHatch &hatch)
{
    const KtDbHatchImp *imp = filingImp(hatch);
    std::ostringstream out;
    // Twelve significant digits let two summaries compare equal when coordinates differ only by
    // rounding beyond that, while a real change of a value still shows in the text.
    out.precision(12);
    out << hatch.patternType() << " " << hatch.patternScale() << " " << hatch.patternAngle() << " "
        << hatch.isSolidFill() << " " << hatch.associative() << " " << hatch.isGradient() << " "
        << hatch.elevation() << " " << hatch.hatchStyle() << "\n";
    // An edge is reduced here to its type and end points, so the summary says nothing of the curve
    // between them; the arc test further down checks that part. A polyline loop prints each vertex
    // with its bulge.
    for (const KtDbHatchImp::Loop &loop : imp->loops()) {
        out << "loop " << loop.loopType << ":";
        if (loop.polyline) {
            // The bulge array may be shorter than the vertex array. A missing bulge prints as 0.0,
            // so a loop without bulges and one with a zero for each vertex give the same text.
            for (int i = 0; i < loop.polyline->mVertices.length(); ++i)
                out << " " << loop.polyline->mVertices[i].x << "," << loop.polyline->mVertices[i].y
                    << "/"
                    << (i < loop.polyline->mBulges.length() ? loop.polyline->mBulges[i] : 0.0);
        }
        if (loop.edges) {
            for (const KtGeCurve2d *edge : *loop.edges) {
                KtGePoint2d start;
                KtGePoint2d end;
                (void)edge->hasStartPoint(start);
                (void)edge->hasEndPoint(end);
                out << " " << edge->type() << "[" << start.x << "," << start.y << " " << end.x
                    << "," << end.y << "]";
            }
        }
        out << "\n";
    }
    for (const KtGePoint2d &seed : imp->seedPoints())
        out << "seed " << seed.x << "," << seed.y << "\n";
    // Only the angle, the offset and the number of dashes of a pattern line take part in the
    // comparison, not its dash lengths.
    for (const KtHatchPatternLine &line : imp->hatchPattern())
        out << "line " << line.mAngle << " " << line.mOffset.x << "," << line.mOffset.y << " "
            << line.mDashes.length() << "\n";
    return out.str();
}

/// A hatch with a bulged polyline loop and an edge loop of all four edge kinds.
void filingFill(KtDbHatch &hatch)
{
    // The ASSERT macros return from the function they stand in, which must therefore be void.
    // Callers wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a half-filled
    // hatch.
    KtArray<KtGePoint2d> points;
    points.append(KtGePoint2d(0, 0));
    points.append(KtGePoint2d(10, 0));
    points.append(KtGePoint2d(10, 10));
    KtArray<double> bulges;
    bulges.append(0.0);
    // A bulge belongs to the segment that starts at its vertex and is the tangent of a quarter of
    // the arc's included angle. Here the side from (10,0) to (10,10) becomes an arc of 4 *
    // atan(0.5), about 106 degrees.
    bulges.append(0.5);
    bulges.append(0.0);
    ASSERT_EQ(hatch.appendLoop(KtDbHatch::kOutermost, points, bulges), Tavo::eOk);

    // The curves travel as untyped pointers, so the type appended for each one is the only record
    // of its class. Both arrays have to grow in step. The test does not delete the curves after
    // appendLoop.
    KtArray<void *> edges;
    KtArray<int> types;
    // The four edges meet at shared end points: the line joins (2,2) and (4,2), the arc of radius
    // 1 about (4,3) joins (4,2) and (4,4), the half ellipse about (3,4) joins (4,4) and (2,4), and
    // the spline leads back to (2,2).
    edges.append(new KtGeLineSeg2d(KtGePoint2d(2, 2), KtGePoint2d(4, 2)));
    types.append(KtDbHatch::kLine);
    edges.append(new KtGeCircArc2d(KtGePoint2d(4, 3), 1.0, -M_PI / 2, M_PI / 2,
                                   KtGeVector2d::kXAxis, true));
    types.append(KtDbHatch::kCirArc);
    edges.append(new KtGeEllipArc2d(KtGePoint2d(3, 4), KtGeVector2d(1, 0), KtGeVector2d(0, 1), 1.0,
                                    0.5, 0.0, M_PI));
    types.append(KtDbHatch::kEllArc);
    // Six knots are what three control points of degree 2 need, 3 + 2 + 1. The threefold end knots
    // make the curve start exactly at the first control point and end at the last, which closes
    // the outline.
    const double knotValues[] = {0, 0, 0, 1, 1, 1};
    KtArray<KtGePoint2d> control;
    control.append(KtGePoint2d(2, 4));
    control.append(KtGePoint2d(1, 3));
    control.append(KtGePoint2d(2, 2));
    edges.append(new KtGeNurbCurve2d(2, KtGeKnotVector(6, knotValues, 1e-9), control));
    types.append(KtDbHatch::kSpline);
    ASSERT_EQ(hatch.appendLoop(KtDbHatch::kDerived, edges, types), Tavo::eOk);
    // Scale 2 and elevation 3 differ from each other and from 0 and 1, so a value lost or swapped
    // in filing shows in the summary.
    ASSERT_EQ(hatch.setPatternScale(2.0), Tavo::eOk);
    ASSERT_EQ(hatch.setElevation(3.0), Tavo::eOk);
    ASSERT_EQ(hatch.setHatchStyle(KtDbHatch::kOuter), Tavo::eOk);
    // The seed is needed for the comparison. A record without seeds reads back with one added at
    // the origin, as a later test shows, and the copy's summary would then have a seed line that
    // the source's lacks.
    filingImp(hatch)->seedPoints().append(KtGePoint2d(5, 1));
}

// Serves both the three-coordinate groups and the planar ones, which leave z at 0. The new node
// belongs to the caller until it is linked into a chain.
resbuf *filingPoint(short code, double x, double y, double z = 0.0)
{
    resbuf *rb = ktutNewRb(code);
    rb->resval.rpoint[0] = x;
    rb->resval.rpoint[1] = y;
    rb->resval.rpoint[2] = z;
    return rb;
}

// For the groups whose value is a 32-bit integer, the codes in the nineties below. The 16-bit
// groups go through pvBagShort, which is why the two kinds must not be exchanged.
resbuf *filingLong(short code, int value)
{
    resbuf *rb = ktutNewRb(code);
    rb->resval.rlong = value;
    return rb;
}

/// The groups of a user-defined hatch with one edge loop of one edge of the code given.
PvBagChain filingChain(short edgeCode, bool withSeedCount)
{
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    // With no tail yet the node becomes the head; each later one hangs off the last. The groups
    // thus keep the order of the calls, which matters because a hatch is read by position: code
    // 10, for one, appears both as the elevation point and inside the edge.
    auto add = [&](resbuf *rb) {
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    };
    add(pvBagText(100, L"AcDbEntity"));
    add(pvBagText(8, L"0"));
    add(pvBagText(100, L"AcDbHatch"));
    add(filingPoint(10, 0, 0, 0));
    add(filingPoint(210, 0, 0, 1));
    add(pvBagText(2, L"_USER"));
    add(pvBagShort(70, 0));
    // The 71 group of 1 makes the hatch associative, which the seed test needs.
    add(pvBagShort(71, 1));
    // One loop follows, of type 0 and therefore without the polyline bit, so the reader expects an
    // edge count and then an edge code rather than vertices.
    add(filingLong(91, 1));
    add(filingLong(92, 0));
    add(filingLong(93, 1));
    // The same two points follow whatever the code is. With code 1 they are the ends of a line
    // from (0,0) to (1,0); with 7 or -1 the reader reports eInvalidDxfCode and the loop gets no
    // edge.
    add(pvBagShort(72, edgeCode));
    add(filingPoint(10, 0, 0));
    add(filingPoint(11, 1, 0));
    add(filingLong(97, 0));
    add(pvBagShort(75, 0));
    add(pvBagShort(76, 0));
    add(pvBagReal(52, 0.0));
    add(pvBagReal(41, 1.0));
    add(pvBagShort(77, 0));
    add(pvBagShort(78, 0));
    // Without this group the chain ends after the pattern data, so the reader meets the end of the
    // list where the seed count would stand.
    if (withSeedCount)
        add(filingLong(98, 0));
    // The chain object takes the list over, and the tests that use it release no node themselves.
    return PvBagChain(head);
}

// For hatches on the stack that belong to no database; the runtime is all they need started.
class KtDbHatchFilingTest : public ::testing::Test
{
protected:
    void SetUp() override { pvEntityStartRuntime(); }
};

/// A file filer over memory that keeps the soft pointers written, in order.
class FilingFileFiler : public PvDbMemoryTestFiler
{
public:
    // This type is what makes the hatch treat the output as a file and leave out erased sources.
    // The base class, used for the copy in the same test, gets all of them.
    int filerType() const override { return KtDb::kFileFiler; }

    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override
    {
        // The id is noted before it is passed on, null ids included, so a test has to skip the
        // nulls before it compares.
        written.push_back(id);
        return PvDbMemoryTestFiler::writeSoftPointerId(id);
    }

    std::vector<KtDbObjectId> written;
};

/// A DXF output filer that also keeps the ids of its reference groups.
class FilingIdRecorder : public PvDbDxfRecordingOutFiler
{
public:
    // The id is only noted and the group is not handed to the base class, so reference groups have
    // to be looked for in references.
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override
    {
        references.emplace_back(code, id);
        return Tavo::eOk;
    }

    std::vector<std::pair<short, KtDbObjectId>> references;
};

// Source ids must name real objects, so this fixture has a database, db, to put the lines in.
class KtDbHatchFilingDbTest : public PvEntityDatabaseTest
{};

} // namespace

TEST_F(KtDbHatchFilingTest, ARecordComesBackFromADwgFilerOfEachVersion)
{
    for (const KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        KtDbHatch hatch;
        ASSERT_NO_FATAL_FAILURE(filingFill(hatch));
        PvDbMemoryTestFiler filer;
        // One filer both writes and reads, so setting the version once keeps the two directions in
        // agreement about the layout of the record.
        filer.m_version = version;
        ASSERT_EQ(filingImp(hatch)->dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        // The record is read into a fresh hatch, so whatever the summaries have in common came
        // through the filer.
        KtDbHatch copy;
        ASSERT_EQ(filingImp(copy)->dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(filer.filerStatus(), Tavo::eOk);
        EXPECT_EQ(filingSummary(copy), filingSummary(hatch));
    }
}

TEST_F(KtDbHatchFilingTest, AGradientComesBackFromDwgAndDxf)
{
    KtDbHatch hatch;
    ASSERT_EQ(hatch.setHatchObjectType(KtDbHatch::kGradientObject), Tavo::eOk);
    ASSERT_EQ(hatch.setGradient(KtDbHatch::kPreDefinedGradient, L"INVSPHERICAL"), Tavo::eOk);
    // One colour is given as RGB and the other as an index, so both forms of a colour have to
    // survive. The checks below look at blue 30 of the first and index 5 of the second.
    KtCmColor colors[2];
    (void)colors[0].setRGB(10, 20, 30);
    (void)colors[1].setColorIndex(5);
    float values[2] = {0.0f, 1.0f};
    ASSERT_EQ(hatch.setGradientColors(2, colors, values), Tavo::eOk);
    ASSERT_EQ(hatch.setGradientShift(0.25f), Tavo::eOk);

    PvDbMemoryTestFiler filer;
    ASSERT_EQ(filingImp(hatch)->dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDbHatch copy;
    ASSERT_EQ(filingImp(copy)->dwgInFields(&filer), Tavo::eOk);
    EXPECT_TRUE(copy.isGradient());
    EXPECT_STREQ(copy.gradientName(), L"INVSPHERICAL");
    // 0.25 is exact in binary, so equality without a tolerance is sound here.
    EXPECT_EQ(copy.gradientShift(), 0.25f);
    unsigned int count = 0;
    KtCmColor *stored = nullptr;
    float *storedValues = nullptr;
    ASSERT_EQ(copy.getGradientColors(count, stored, storedValues), Tavo::eOk);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(stored[0].blue(), 30);
    EXPECT_EQ(stored[1].colorIndex(), 5);

    // DXF of version code 24 on carries the 450 to 470 groups; older ones do not.
    PvDbDxfRecordingOutFiler out(KtDb::kDwgAC1018);
    ASSERT_EQ(filingImp(hatch)->dxfOutGradient(&out, false), Tavo::eOk);
    EXPECT_TRUE(out.has(470));
    PvDbDxfRecordingOutFiler old(KtDb::kDwgAC1015);
    // Leaving the groups out for the older version is not an error: the call still returns eOk,
    // and only the absence of group 470 tells the two cases apart.
    ASSERT_EQ(filingImp(hatch)->dxfOutGradient(&old, false), Tavo::eOk);
    EXPECT_FALSE(old.has(470));
}

// A solid fill's record has no pattern angle, scale, double flag or lines.
TEST_F(KtDbHatchFilingTest, ASolidFillWritesNoPatternGroups)
{
    KtDbHatch hatch;
    ASSERT_EQ(hatch.setPattern(KtDbHatch::kPreDefined, L"_SOLID"), Tavo::eOk);
    PvDbDxfRecordingOutFiler out;
    ASSERT_EQ(filingImp(hatch)->dxfOutFields(&out), Tavo::eOk);
    // The pattern is set as _SOLID but the name group must hold SOLID, so the leading underscore
    // does not reach the record.
    bool named = false;
    for (const PvDbDxfGroup &group : out.groups)
        named = named || (group.code == 2 && group.text == L"SOLID");
    EXPECT_TRUE(named);
    for (short code : {52, 41, 77, 78})
        EXPECT_FALSE(out.has(code)) << code;
}

TEST_F(KtDbHatchFilingTest, AnAssociativeHatchReadWithoutSeedsGetsTheOrigin)
{
    // A seed count of zero and no count at all are two paths through the reader, and both must end
    // with exactly one seed at (0,0).
    for (bool withCount : {true, false}) {
        SCOPED_TRACE(withCount);
        PvBagChain chain = filingChain(1, withCount);
        KtDbDxfBagInFiler filer(chain.get(), nullptr);
        filer.haltAtClassBoundries(true);
        KtDbHatch hatch;
        ASSERT_EQ(filingImp(hatch)->dxfInFields(&filer), Tavo::eOk);
        ASSERT_EQ(hatch.numLoops(), 1);
        const KtArray<KtGePoint2d> &seeds = filingImp(hatch)->seedPoints();
        ASSERT_EQ(seeds.length(), 1);
        EXPECT_TRUE(seeds[0].isEqualTo(KtGePoint2d(0, 0)));
    }
    // The same in DWG: a record of no seed points.
    KtDbHatch hatch;
    PvDbMemoryTestFiler filer;
    ASSERT_EQ(filingImp(hatch)->dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDbHatch copy;
    ASSERT_EQ(filingImp(copy)->dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(filingImp(copy)->seedPoints().length(), 1);
}

// A DXF edge code outside 0..4 is a status of the reader, never an exception out of it; a
// code 0 takes no slot.
TEST_F(KtDbHatchFilingTest, EdgeCodesOfDxfLoops)
{
    // A good code gives one edge. Both bad ones give eInvalidDxfCode and a loop with no edges, one
    // above the valid range and one below it.
    const struct
    {
        short code;
        Tavo::ErrorStatus status;
        int edges;
    } cases[] = {{1, Tavo::eOk, 1}, {7, Tavo::eInvalidDxfCode, 0}, {-1, Tavo::eInvalidDxfCode, 0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        PvBagChain chain = filingChain(c.code, true);
        KtDbDxfBagInFiler filer(chain.get(), nullptr);
        filer.haltAtClassBoundries(true);
        KtDbHatch hatch;
        Tavo::ErrorStatus es = Tavo::eOk;
        EXPECT_NO_THROW(es = filingImp(hatch)->dxfInFields(&filer));
        EXPECT_EQ(es, c.status);
        // The loop is already in the hatch when its edge is refused, so a failed read still leaves
        // one loop. Its edge list is empty and holds no null entry for the refused edge.
        ASSERT_EQ(hatch.numLoops(), 1);
        KtArray<void *> edges;
        KtArray<int> types;
        int type = 0;
        ASSERT_EQ(hatch.getLoopAt(0, type, edges, types), Tavo::eOk);
        EXPECT_EQ(edges.length(), c.edges);
    }
}

// Counts read from a DWG record are refused when negative or larger than the data left.
TEST_F(KtDbHatchFilingTest, DwgCountsAreBoundedByTheDataLeft)
{
    // Each case writes a loop header by hand. The loop type decides whether the count that follows
    // is one of edges or of vertices.
    const struct
    {
        const char *name;
        int loopType;
        int count;
    } cases[] = {{"negative edges", 0, -3},
                 {"edges past the end", 0, 1000000},
                 {"negative vertices", KtDbHatch::kPolyline, -1},
                 {"vertices past the end", KtDbHatch::kPolyline, 50000000}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PvDbMemoryTestFiler filer;
        (void)filer.writeInt32(c.loopType);
        // A polyline loop has two flags ahead of its vertex count. Without them the reader would
        // take the count from the wrong place and the case would test something else.
        if (c.loopType & KtDbHatch::kPolyline) {
            (void)filer.writeBool(false);
            (void)filer.writeBool(true);
        }
        (void)filer.writeInt32(c.count);
        (void)filer.writeUInt8(1);
        // A single byte follows the count, so a million edges or fifty million vertices cannot
        // possibly fit in what is left.
        filer.rewindForRead();
        KtDbHatchImp::Loop loop;
        // Any status but eOk will do; the test does not fix which one. What matters besides is
        // that no element was stored for the refused count.
        EXPECT_NE(loop.dwgInFields(&filer, true), Tavo::eOk);
        EXPECT_TRUE(!loop.edges || loop.edges->isEmpty());
        EXPECT_TRUE(!loop.polyline || loop.polyline->mVertices.isEmpty());
    }

    // A spline whose knot count is negative.
    PvDbMemoryTestFiler filer;
    (void)filer.writeInt32(3);
    (void)filer.writeBool(false);
    (void)filer.writeBool(false);
    (void)filer.writeInt32(-8);
    (void)filer.writeInt32(4);
    // Degree 3 with 4 control points calls for 4 + 3 + 1 = 8 knots, so only the sign of the count
    // is wrong.
    filer.rewindForRead();
    KtGeNurbCurve2d spline;
    EXPECT_NE(KtDbGeEdgesDwgIO::inFields(&filer, spline), Tavo::eOk);
}

// The loop framing of the per-scale data: an empty loop, and bit 2 without bit 512 filed as
// edges.
TEST_F(KtDbHatchFilingTest, ContextLoopFraming)
{
    KtDbHatchImp::Loop empty;
    PvDbMemoryTestFiler filer;
    ASSERT_EQ(empty.dwgOutFields(&filer, false), Tavo::eOk);
    filer.rewindForRead();
    KtDbHatchImp::Loop read;
    EXPECT_EQ(read.dwgInFields(&filer, false), Tavo::eOk);
    // An empty loop leaves both pointers null after reading, so code that takes loops from a
    // record must test them before use.
    EXPECT_EQ(read.edges, nullptr);
    EXPECT_EQ(read.polyline, nullptr);

    // A closed polyline read back loses a last vertex that repeats its first.
    KtGePolyline2dWithBulge poly;
    poly.mVertices.append(KtGePoint2d(0, 0));
    poly.mVertices.append(KtGePoint2d(1, 0));
    poly.mVertices.append(KtGePoint2d(0, 0));
    poly.mClosed = true;
    PvDbMemoryTestFiler polyFiler;
    ASSERT_EQ(KtDbGeEdgesDwgIO::outFields(&polyFiler, poly), Tavo::eOk);
    polyFiler.rewindForRead();
    KtGePolyline2dWithBulge back;
    ASSERT_EQ(KtDbGeEdgesDwgIO::inFields(&polyFiler, back), Tavo::eOk);
    // The closed flag already stands for the segment back to (0,0). Keeping the repeated vertex
    // would add a segment of no length, so three vertices written come back as two.
    EXPECT_EQ(back.mVertices.length(), 2);
    EXPECT_TRUE(back.mClosed);
}

// A DWG file leaves erased sources out; copies and DXF keep every source.
TEST_F(KtDbHatchFilingDbTest, ErasedSourcesAreLeftOutOfFilesOnly)
{
    KtDbObjectId ids[2];
    for (KtDbObjectId &id : ids) {
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        ASSERT_EQ(db->addKtDbObject(id, line), Tavo::eOk);
        // Each line is closed before the next step because the second one is opened for write
        // again below to be erased.
        ASSERT_EQ(line->close(), Tavo::eOk);
    }
    KtDbObject *gone = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(gone, ids[1], KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(gone->erase(), Tavo::eOk);
    ASSERT_EQ(gone->close(), Tavo::eOk);

    KtDbHatch hatch;
    KtArray<KtGePoint2d> square;
    square.append(KtGePoint2d(0, 0));
    square.append(KtGePoint2d(1, 0));
    square.append(KtGePoint2d(1, 1));
    ASSERT_EQ(hatch.appendLoop(KtDbHatch::kDefault, square, KtArray<double>()), Tavo::eOk);
    // Both ids go straight into the loop held by the implementation object, the erased one as
    // well, so what is left out later is the work of the filing code alone.
    for (const KtDbObjectId &id : ids)
        filingImp(hatch)->loopsForEdit()[0].sourceIds.append(KtDbSoftPointerId(id));

    FilingFileFiler file;
    ASSERT_EQ(filingImp(hatch)->dwgOutFields(&file), Tavo::eOk);
    std::vector<KtDbObjectId> sourcesWritten;
    for (const KtDbObjectId &id : file.written)
        if (!id.isNull())
            sourcesWritten.push_back(id);
    // Only the live line is written: the erased ids[1] is missing and not replaced by another id.
    EXPECT_EQ(sourcesWritten, std::vector<KtDbObjectId>(1, ids[0]));

    // A plain memory filer does not report itself as a file, so the same call now writes both ids,
    // and they come back in their order with the erased one second.
    PvDbMemoryTestFiler copy;
    ASSERT_EQ(filingImp(hatch)->dwgOutFields(&copy), Tavo::eOk);
    copy.rewindForRead();
    KtDbHatch back;
    ASSERT_EQ(filingImp(back)->dwgInFields(&copy), Tavo::eOk);
    KtArray<KtDbObjectId> sources;
    ASSERT_EQ(back.getAssocObjIdsAt(0, sources), Tavo::eOk);
    ASSERT_EQ(sources.length(), 2);
    EXPECT_EQ(sources[1], ids[1]);

    FilingIdRecorder out;
    ASSERT_EQ(filingImp(hatch)->dxfOutFields(&out), Tavo::eOk);
    std::vector<KtDbObjectId> sourceGroups;
    // Other reference groups may be recorded too, so only code 330 with an id that is not null
    // counts as a source.
    for (const auto &[code, id] : out.references)
        if (code == 330 && !id.isNull())
            sourceGroups.push_back(id);
    EXPECT_EQ(sourceGroups, std::vector<KtDbObjectId>(ids, ids + 2));
}

// An arc measures its angles from its own reference vector, which rotations, mirrorings and
// bulges turn; the record's angles are from the X axis, so the arc reads back as the same arc.
TEST_F(KtDbHatchFilingTest, ArcsOfAnyReferenceDirectionComeBackInPlace)
{
    // The two angles are not symmetric about any axis, so exchanged or mirrored angles would give
    // other end points.
    const KtGeCircArc2d quarter(KtGePoint2d(2, 1), 1.5, 0.25, M_PI / 2);
    KtGeCircArc2d rotated = quarter;
    // Turning by 2 radians turns the reference vector and leaves the arc's own angles alone. The
    // start stays at 0.25 from that vector but lies at 2.25 from the X axis, and the record needs
    // the latter.
    rotated.transformBy(KtGeMatrix2d::rotation(2.0, KtGePoint2d(0, 0)));
    KtGeCircArc2d mirrored = quarter;
    // Mirroring across the Y axis moves the centre to (-2,1) and reverses the sense of the arc, so
    // its angles then run clockwise from the reference vector.
    mirrored.transformBy(
            KtGeMatrix2d::mirroring(KtGeLine2d(KtGePoint2d(0, 0), KtGeVector2d(0, 1))));

    // The bulged arcs are built from two points. Bulge 1 from (0,1) to (0,-1) is a half circle
    // about the origin; -0.4 is a clockwise arc of 4 * atan(0.4), about 87 degrees.
    const struct
    {
        const char *name;
        KtGeCircArc2d arc;
    } cases[] = {
            {"plain", quarter},
            {"rotated", rotated},
            {"mirrored", mirrored},
            {"bulged", KtGeCircArc2d(KtGePoint2d(0, 1), KtGePoint2d(0, -1), 1.0, false)},
            {"bulged clockwise", KtGeCircArc2d(KtGePoint2d(3, 0), KtGePoint2d(0, 3), -0.4, false)}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto expectSame = [&](const KtGeCircArc2d &back) {
            EXPECT_TRUE(back.startPoint().isEqualTo(c.arc.startPoint()));
            EXPECT_TRUE(back.endPoint().isEqualTo(c.arc.endPoint()));
            EXPECT_TRUE(back.center().isEqualTo(c.arc.center()));
            EXPECT_EQ(back.isClockWise(), c.arc.isClockWise());
            // The middle angle gives a point inside the sweep. It is turned from the reference
            // vector, negated for a clockwise arc. For the plain case it is (0.25 + pi/2) / 2,
            // about 0.91. An arc that took the other way round the circle would miss this point.
            const double mid = 0.5 * (c.arc.startAng() + c.arc.endAng());
            KtGePoint2d inside =
                    c.arc.center()
                    + c.arc.refVec().normal().rotateBy(c.arc.isClockWise() ? -mid : mid)
                              * c.arc.radius();
            EXPECT_TRUE(back.isOn(inside)) << "the same side of the circle";
        };

        PvDbMemoryTestFiler dwg;
        ASSERT_EQ(KtDbGeEdgesDwgIO::outFields(&dwg, c.arc), Tavo::eOk);
        dwg.rewindForRead();
        KtGeCircArc2d fromDwg;
        ASSERT_EQ(KtDbGeEdgesDwgIO::inFields(&dwg, fromDwg), Tavo::eOk);
        expectSame(fromDwg);

        KtDbDxfBagOutFiler out;
        ASSERT_EQ(KtDbGeEdgesDxfIO::outFields(&out, c.arc), Tavo::eOk);
        // The chain built by the output filer is held here for as long as the input filer reads
        // from it.
        PvBagChain chain(out.getRbChain());
        KtDbDxfBagInFiler in(chain.get(), nullptr);
        KtGeCircArc2d fromDxf;
        ASSERT_EQ(KtDbGeEdgesDxfIO::inFields(&in, fromDxf), Tavo::eOk);
        expectSame(fromDxf);
    }
}
