// The MPolygon record through DWG and DXF filers and through drawing files.

#include "KtCmColor.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHatchImp.h"
#include "KtDbImpMPolygon.h"
#include "KtDbMPolygon.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfBagTestSupport.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

// Reaches what the public class does not offer here: the version, the degenerate loop count and
// the inner hatch. The cast is unchecked.
KtDbImpMPolygon *mpfImp(KtDbMPolygon &mp)
{
    return static_cast<KtDbImpMPolygon *>(KtDbSystemInternals::getImpObject(&mp));
}

/// Loops (flag, vertices, bulges), pattern and fill of an MPolygon as text.
std::string mpfSummary(KtDbMPolygon &mp)
{
    std::ostringstream out;
    // Twelve digits are enough to tell the test values apart and hide noise in the last digits of
    // a double.
    out.precision(12);
    // Only the length of the pattern name is written, since a narrow stream takes no wide text.
    // The degenerate loop count has to stay last on this line: the DXF file test finds it by the
    // line break and the "loop" that follow.
    out << mp.patternType() << " " << std::wstring(mp.patternName()).size() << " "
        << mp.patternScale() << " " << mp.patternAngle() << " " << mp.elevation() << " "
        << mp.getOffsetVector().x << " " << mp.patternColor().colorIndex() << " "
        << mp.numPatternDefinitions() << " " << mpfImp(mp)->degenerateLoopCount() << "\n";
    for (int i = 0; i < mp.numMPolygonLoops(); ++i) {
        KtArray<KtGePoint2d> vertices;
        KtArray<double> bulges;
        KtDbMPolygon::loopDir dir;
        (void)mp.getMPolygonLoopAt(i, vertices, bulges);
        (void)mp.getLoopDirection(i, dir);
        out << "loop " << dir << ":";
        // A missing bulge prints as 0, so a loop without bulges and one whose bulges are all 0
        // give the same text.
        for (int k = 0; k < vertices.length(); ++k)
            out << " " << vertices[k].x << "," << vertices[k].y << "/"
                << (k < bulges.length() ? bulges[k] : 0.0);
        out << "\n";
    }
    return out.str();
}

// Sets the fields to values that a fresh MPolygon would not be expected to have, so that a field
// lost in filing shows up in the summary. The ASSERT macros only leave this function, which is why
// callers wrap it in ASSERT_NO_FATAL_FAILURE.
void mpfFill(KtDbMPolygon &mp)
{
    KtArray<KtGePoint2d> square;
    square.append(KtGePoint2d(0, 0));
    square.append(KtGePoint2d(10, 0));
    square.append(KtGePoint2d(10, 10));
    square.append(KtGePoint2d(0, 10));
    KtArray<double> bulges;
    bulges.append(0.0);
    // A bulge belongs to the edge that starts at its vertex, here (10, 0) to (10, 10). Its height
    // is 0.5 times half the chord, 2.5, so the arc swells outwards to x 12.5.
    bulges.append(0.5);
    bulges.append(0.0);
    bulges.append(0.0);
    ASSERT_EQ(mp.appendMPolygonLoop(square, bulges, false, 1e-6), Tavo::eOk);
    // Lies wholly inside the square, so the two loops do not cross, and is passed without bulges
    // to cover that form too.
    KtArray<KtGePoint2d> inner;
    inner.append(KtGePoint2d(2, 2));
    inner.append(KtGePoint2d(4, 2));
    inner.append(KtGePoint2d(4, 4));
    ASSERT_EQ(mp.appendMPolygonLoop(inner, KtArray<double>(), true, 1e-6), Tavo::eOk);
    ASSERT_EQ(mp.setLoopDirection(1, KtDbMPolygon::kFlaggedLoop), Tavo::eOk);
    ASSERT_EQ(mp.setPattern(KtDbHatch::kUserDefined, L"_USER"), Tavo::eOk);
    ASSERT_EQ(mp.setPatternScale(2.0), Tavo::eOk);
    ASSERT_EQ(mp.setElevation(3.0), Tavo::eOk);
    KtCmColor color;
    (void)color.setColorIndex(3);
    ASSERT_EQ(mp.setPatternColor(color), Tavo::eOk);
    mpfImp(mp)->hatchImp()->setOffsetVector(KtGeVector2d(1.5, 0));
    // Not 0, so that a DWG round trip has a count to lose. The DXF file test also relies on this 1
    // in the summary.
    mpfImp(mp)->setDegenerateLoopCount(1);
}

resbuf *mpfPoint(short code, double x, double y, double z = 0.0)
{
    resbuf *rb = ktutNewRb(code);
    rb->resval.rpoint[0] = x;
    rb->resval.rpoint[1] = y;
    rb->resval.rpoint[2] = z;
    return rb;
}

// For the groups that carry 32-bit integers, such as the counts 91 and 93.
resbuf *mpfLong(short code, int value)
{
    resbuf *rb = ktutNewRb(code);
    rb->resval.rlong = value;
    return rb;
}

/// An MPolygon record of one triangle loop with the vertex count given, optionally bulged and
/// flagged, followed by a gradient colour pair.
PvBagChain mpfChain(int vertexCount, bool bulged, bool flagged, short afterValue)
{
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    // Appends at the tail, because the reader goes by position: group 10 is the elevation point
    // first and a loop vertex later.
    auto add = [&](resbuf *rb) {
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    };
    add(pvBagText(100, L"AcDbEntity"));
    add(pvBagText(8, L"0"));
    add(pvBagText(100, L"AcDbMPolygon"));
    // The version, which the test reads back as 2.
    add(pvBagShort(70, 2));
    // The z value of this point is the elevation the test expects, 5.
    add(mpfPoint(10, 0, 0, 5));
    add(mpfPoint(210, 0, 0, 1));
    add(pvBagText(2, L"_USER"));
    add(pvBagShort(71, 0));
    add(mpfLong(91, 1));
    add(mpfLong(92, 2));
    add(pvBagShort(73, flagged ? 1 : 0));
    add(pvBagShort(72, bulged ? 1 : 0));
    // Written as given, even when it is not the number of vertices that follow. The loop below
    // adds three at most, so a count of 3000000 promises far more than the chain holds.
    add(mpfLong(93, vertexCount));
    const double xs[] = {0, 4, 4};
    const double ys[] = {0, 0, 3};
    for (int i = 0; i < vertexCount && i < 3; ++i) {
        add(mpfPoint(10, xs[i], ys[i]));
        // Each bulge comes straight after its own vertex, so a bulged loop reads 10, 42, 10, 42,
        // 10, 42.
        if (bulged)
            add(pvBagReal(42, i == 0 ? 0.25 : 0.0));
    }
    add(pvBagShort(76, 0));
    add(mpfPoint(11, 1, 2));
    // This 7 must not turn up as the degenerate loop count, which the test expects to be 0.
    add(mpfLong(99, 7));
    // Turns the record into a gradient with one colour. The value in 463 must be followed by its
    // colour in 63; the test passes 62 instead to get a pair that is not counted.
    add(mpfLong(450, 1));
    add(mpfLong(453, 1));
    add(pvBagReal(463, 0.0));
    add(pvBagShort(afterValue, 5));
    return PvBagChain(head);
}

class KtDbMPolygonFilingTest : public ::testing::Test
{
protected:
    void SetUp() override { pvEntityStartRuntime(); }
};

} // namespace

TEST_F(KtDbMPolygonFilingTest, ARecordComesBackFromADwgFilerOfEachVersion)
{
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1018}) {
        SCOPED_TRACE(static_cast<int>(version));
        KtDbMPolygon mp;
        ASSERT_NO_FATAL_FAILURE(mpfFill(mp));
        PvDbMemoryTestFiler filer;
        // Set before writing, since the version decides which fields go into the record. The same
        // filer then reads it back, so both directions agree on the layout.
        filer.m_version = version;
        ASSERT_EQ(mp.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbMPolygon copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(mpfSummary(copy), mpfSummary(mp));
    }
    // The gradient block travels from 2004 files on: the older record is shorter.
    KtDbMPolygon mp;
    // Neither filer gets a gradient here, so the difference in size comes from the version alone.
    PvDbMemoryTestFiler older;
    older.m_version = KtDb::kDwgAC1015;
    PvDbMemoryTestFiler newer;
    newer.m_version = KtDb::kDwgAC1018;
    ASSERT_EQ(mp.dwgOutFields(&older), Tavo::eOk);
    ASSERT_EQ(mp.dwgOutFields(&newer), Tavo::eOk);
    EXPECT_LT(older.bytes().size(), newer.bytes().size());
}

// Counts read from a DWG record are refused when negative or larger than the data left.
TEST_F(KtDbMPolygonFilingTest, DwgCountsAreBoundedByTheDataLeft)
{
    // One count below zero and one that is positive but far beyond the few bytes left in the
    // record.
    for (const int count : {-1, 50000000}) {
        for (const bool ofLoops : {true, false}) {
            SCOPED_TRACE(count);
            SCOPED_TRACE(ofLoops);
            KtDbMPolygon source;
            PvDbMemoryTestFiler filer;
            // Only the entity part is written by the class. The rest follows by hand, in the order
            // dwgInFields reads it, so that a count can be false.
            ASSERT_EQ(mpfImp(source)->KtDbEntityImp::dwgOutFields(&filer), Tavo::eOk);
            (void)filer.writeInt16(1);
            (void)filer.writeDouble(0.0);
            (void)filer.writeDouble(0.0);
            (void)filer.writeDouble(0.0);
            (void)filer.writeDouble(1.0);
            (void)filer.writeString(KtString(L"SOLID"));
            (void)filer.writeBool(true);
            // The false count stands either for the loops or, after one loop with its two flags,
            // for that loop's vertices.
            if (ofLoops) {
                (void)filer.writeInt32(count);
            } else {
                (void)filer.writeInt32(1);
                (void)filer.writeBool(false);
                (void)filer.writeBool(false);
                (void)filer.writeInt32(count);
            }
            (void)filer.writeDouble(1.0);
            filer.rewindForRead();
            KtDbMPolygon mp;
            EXPECT_NE(mp.dwgInFields(&filer), Tavo::eOk);
            // A refused record must not leave a half-read loop behind.
            EXPECT_EQ(mp.numMPolygonLoops(), 0);
        }
    }
}

TEST_F(KtDbMPolygonFilingTest, DxfGroupsOfTheRecord)
{
    KtDbMPolygon mp;
    ASSERT_NO_FATAL_FAILURE(mpfFill(mp));
    PvDbDxfRecordingOutFiler out(KtDb::kDwgAC1027);
    ASSERT_EQ(mp.dxfOutFields(&out), Tavo::eOk);
    // The recorder keeps the 16-bit, real and text groups.
    for (short code : {73, 72, 42, 52, 41, 77, 78, 63, 461, 470})
        EXPECT_TRUE(out.has(code)) << code;
    // The same polygon written for the older version has to leave the three gradient groups out.
    PvDbDxfRecordingOutFiler old(KtDb::kDwgAC1015);
    ASSERT_EQ(mp.dxfOutFields(&old), Tavo::eOk);
    for (short code : {63, 461, 470})
        EXPECT_FALSE(old.has(code)) << code;

    // A solid fill writes no pattern groups.
    KtDbMPolygon solid;
    ASSERT_EQ(solid.setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    PvDbDxfRecordingOutFiler solidOut(KtDb::kDwgAC1027);
    ASSERT_EQ(solid.dxfOutFields(&solidOut), Tavo::eOk);
    for (short code : {52, 41, 77, 78})
        EXPECT_FALSE(solidOut.has(code)) << code;
}

TEST_F(KtDbMPolygonFilingTest, DxfLoopsAreReadByPosition)
{
    // The bulged row expects four bulges for three vertices. Its colour comes under 62, so no
    // gradient colour is stored, while the plain row uses 63 and gets one.
    const struct
    {
        const char *name;
        int vertices;
        bool bulged;
        bool flagged;
        short after;
        Tavo::ErrorStatus status;
        int loops;
        int bulges;
        int colors;
    } cases[] = {
            {"plain", 3, false, false, 63, Tavo::eOk, 1, 0, 1},
            {"bulged and flagged", 3, true, true, 62, Tavo::eOk, 1, 4, 0},
            {"no vertices", 0, false, false, 63, Tavo::eInvalidInput, 0, 0, 0},
            {"negative vertices", -2, false, false, 63, Tavo::eInvalidInput, 0, 0, 0},
            {"vertices past the end", 3000000, false, false, 63, Tavo::eInvalidInput, 0, 0, 0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PvBagChain chain = mpfChain(c.vertices, c.bulged, c.flagged, c.after);
        KtDbDxfBagInFiler filer(chain.get(), nullptr);
        filer.haltAtClassBoundries(true);
        KtDbMPolygon mp;
        Tavo::ErrorStatus es = Tavo::eOk;
        // The status is assigned inside the macro, so a huge count has to come back as
        // eInvalidInput and not as an exception from an allocation.
        EXPECT_NO_THROW(es = mp.dxfInFields(&filer));
        EXPECT_EQ(es, c.status);
        ASSERT_EQ(mp.numMPolygonLoops(), c.loops);
        // A refused record has no loop to look at, so the checks below apply to the accepted rows
        // only.
        if (c.loops == 0)
            continue;
        EXPECT_EQ(mpfImp(mp)->version(), 2);
        EXPECT_EQ(mp.elevation(), 5.0);
        EXPECT_EQ(mpfImp(mp)->degenerateLoopCount(), 0);
        EXPECT_TRUE(mp.hatch()->isGradient());
        KtArray<KtGePoint2d> vertices;
        KtArray<double> bulges;
        ASSERT_EQ(mp.getMPolygonLoopAt(0, vertices, bulges), Tavo::eOk);
        EXPECT_EQ(vertices.length(), 3);
        EXPECT_EQ(bulges.length(), c.bulges);
        KtDbMPolygon::loopDir dir;
        ASSERT_EQ(mp.getLoopDirection(0, dir), Tavo::eOk);
        EXPECT_EQ(dir == KtDbMPolygon::kFlaggedLoop, c.flagged);
        unsigned int count = 0;
        KtCmColor *colors = nullptr;
        float *values = nullptr;
        ASSERT_EQ(mp.hatch()->getGradientColors(count, colors, values), Tavo::eOk);
        EXPECT_EQ(static_cast<int>(count), c.colors);
    }
}

// Brings its own drawing database, as the test writes and reads a whole file and not a single
// record.
class KtDbMPolygonFileTest : public PvEntityDatabaseTest
{
protected:
    KtDbMPolygonFileTest() : PvEntityDatabaseTest(true, true) {}
};

// The class loads from DXF files as itself, and a release 12 file leaves it out.
TEST_F(KtDbMPolygonFileTest, ADxfFileKeepsTheMPolygon)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    auto *mp = new KtDbMPolygon;
    ASSERT_NO_FATAL_FAILURE(mpfFill(*mp));
    // Taken while the polygon is still open. Once appended and closed it belongs to the database,
    // and the pointer is not used again.
    const std::string want = mpfSummary(*mp);
    ASSERT_EQ(model->appendKtDbEntity(mp), Tavo::eOk);
    (void)mp->close();
    (void)model->close();

    PvTempDir temp("pvmpolygon");
    ASSERT_TRUE(temp.isValid());
    const std::string path = temp.path("mpolygon.dxf");
    // Sixteen digits in the file are more than the twelve the summary compares.
    ASSERT_EQ(db->dxfOut(pvWiden(path).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    // With the variable set, the file is also copied to the path it names, replacing a file
    // already there.
    if (const char *keep = std::getenv("PV_MPOLYGON_KEEP_DXF"))
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    // A second database, so that what is checked comes from the file and not from the objects in
    // db.
    KtDbDatabase reread(false, true);
    ASSERT_EQ(reread.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
    KtDbBlockTable *readTable = nullptr;
    ASSERT_EQ(reread.getBlockTable(readTable, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *readModel = nullptr;
    ASSERT_EQ(readTable->getAt(L"*Model_Space", readModel, KtDb::kForRead), Tavo::eOk);
    (void)readTable->close();
    KtDbBlockTableRecordIterator *it = nullptr;
    ASSERT_EQ(readModel->newIterator(it), Tavo::eOk);
    int found = 0;
    for (; !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        // An entity that does not open is passed over here; if it was the polygon, the count after
        // the loop catches it.
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (KtDbMPolygon *read = KtDbMPolygon::cast(entity)) {
            ++found;
            // The DXF record does not carry the degenerate loop count.
            std::string expected = want;
            // The pattern is seven characters long, counting the line break. Its first match ends
            // the summary's first line; if it were missing, replace would throw for a position out
            // of range.
            expected.replace(expected.find(" 1\nloop"), 7, " 0\nloop");
            EXPECT_EQ(mpfSummary(*read), expected);
        }
        (void)entity->close();
    }
    // The caller owns the iterator, and it goes before the record it walks is closed.
    delete it;
    (void)readModel->close();
    EXPECT_EQ(found, 1);
}
