// The line: its parameters, offsets, grips and DWG filing.

#include "KtDbLine.h"

#include "KtDbCurveImp.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbLineImp.h"
#include "KtDbMemoryBlockBuffer.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDbDxfFilerStub.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

// Shared by the fixture and by the plain test at the end of the file. The module global outlives a
// single test, so the system is initialised only when no instance exists yet, while the predefined
// classes are registered on every call.
void lineTestStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

/// A memory DWG filer of the given type and version.
class LineTestFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    // Type and version stay fixed for the filer's life. Both are needed because a line's DWG
    // layout depends on them: a copy filer gets plain points where a file filer of the same
    // version gets flags and defaulted doubles.
    LineTestFiler(int type, KtDb::KtDbDwgVersion version) : m_type(type), m_version(version) {}

    int filerType() const override { return m_type; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // Writing and reading share one buffer position, so this must run between dwgOutFields and
    // dwgInFields; otherwise the read would begin where the write stopped. It can be repeated to
    // read the same data again.
    void rewind() { (void)buffer().setPosition(0); }

private:
    int m_type;
    KtDb::KtDbDwgVersion m_version;
};

/// An R12 DXF filer: reads the queued real groups and keeps the codes written.
class LineTestR12Filer : public PvDbDxfFilerStub
{
public:
    // Takes a plain integer so that a test can name version values such as 11 and 16 directly.
    explicit LineTestR12Filer(int version) : m_version(static_cast<KtDb::KtDbDwgVersion>(version))
    {}

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // Groups come back in the order they were queued. On an empty queue the caller's buffer is
    // left untouched.
    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        // Calling front() on an empty deque is undefined, so this test has to come first.
        if (queue.empty())
            return Tavo::eEndOfFile;
        *rb = queue.front();
        queue.pop_front();
        return Tavo::eOk;
    }

    // The object ends when the queue runs dry, so a test doesn't need to queue a closing group.
    bool atEndOfObject() override { return queue.empty(); }

    bool atExtendedData() override { return false; }

    // Strings and 16-bit integers are accepted but not recorded, so the expected lists in the R12
    // test name just doubles, points and vectors.
    Tavo::ErrorStatus writeString(short, const wchar_t *) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeInt16(short, short) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeDouble(short code, double, int) override { return keep(code, 1); }

    // Recording 2 here and 3 in writePoint3d is what tells a flat point from a spatial one, since
    // both may use the same group code, such as 10.
    Tavo::ErrorStatus writePoint2d(short code, const KtGePoint2d &, int) override
    {
        return keep(code, 2);
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &, int) override
    {
        return keep(code, 3);
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &, int) override
    {
        return keep(code, 3);
    }

    // The buffer is value-initialised, which leaves its link pointer null, and is then stored by
    // value. Call this in the order the groups would stand in the file.
    void real(short code, double value)
    {
        resbuf rb{};
        rb.restype = code;
        rb.resval.rreal = value;
        queue.push_back(rb);
    }

    std::deque<resbuf> queue;
    /// Code and number of coordinates of each group written.
    std::vector<std::pair<int, int>> written;

private:
    Tavo::ErrorStatus keep(short code, int coordinates)
    {
        written.emplace_back(code, coordinates);
        return Tavo::eOk;
    }

    KtDb::KtDbDwgVersion m_version;
};

/// Takes ownership of the curves a curve operation hands out.
std::vector<std::unique_ptr<KtDbLine>> lineTestTake(KtArray<void *> &curves)
{
    std::vector<std::unique_ptr<KtDbLine>> lines;
    // The elements are void pointers, so this cast checks nothing: the array must hold lines and
    // nothing else.
    for (int i = 0; i < curves.length(); ++i)
        lines.emplace_back(static_cast<KtDbLine *>(curves[i]));
    // The array would otherwise keep pointers to objects that now belong to the unique_ptrs.
    // Emptying it also lets a test reuse it and check that a failing call adds nothing.
    curves.removeAll();
    return lines;
}

class KtDbLineTest : public ::testing::Test
{
protected:
    void SetUp() override { lineTestStartRuntime(); }

    // Ten units along +x from the origin, so a parameter, a distance and an x coordinate are the
    // same number. GoogleTest builds a new fixture for each test, so changes made to this line
    // don't carry over.
    KtDbLine line{KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)};
};

TEST_F(KtDbLineTest, ParameterOfAPointIsItsDistanceAndOffTheLineIsRefused)
{
    double param = -1.0;
    ASSERT_EQ(line.getParamAtPoint(KtGePoint3d(10, 0, 0), param), Tavo::eOk);
    EXPECT_EQ(param, 10.0);
    // A long line whose end point projects a hair beyond its length still answers the length.
    KtDbLine slanted(KtGePoint3d(0.1, 0.2, 0.3), KtGePoint3d(1234.567, 891.011, 12.13));
    double length = 0.0;
    ASSERT_EQ(slanted.getEndParam(length), Tavo::eOk);
    ASSERT_EQ(slanted.getParamAtPoint(slanted.endPoint(), param), Tavo::eOk);
    EXPECT_LE(param, length);
    // The point is just 1e-9 off the line and is still refused, so a caller has to pass a point
    // that really lies on it.
    EXPECT_EQ(line.getParamAtPoint(KtGePoint3d(5, 1e-9, 0), param), Tavo::eInvalidInput);
    // This point is on the carrier line but one unit before the start, where the parameter would
    // be -1.
    EXPECT_EQ(line.getParamAtPoint(KtGePoint3d(-1, 0, 0), param), Tavo::eInvalidInput);
    // A default line has no length. Even its own start point then gets eDegenerateGeometry instead
    // of parameter 0.
    KtDbLine point;
    EXPECT_EQ(point.getParamAtPoint(KtGePoint3d(0, 0, 0), param), Tavo::eDegenerateGeometry);
}

TEST_F(KtDbLineTest, DistanceAndPointFormsComposeTheParameterForms)
{
    double dist = 0.0;
    EXPECT_EQ(line.getDistAtPoint(KtGePoint3d(4, 0, 0), dist), Tavo::eOk);
    EXPECT_DOUBLE_EQ(dist, 4.0);
    KtGePoint3d point;
    EXPECT_EQ(line.getPointAtDist(7.0, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(7, 0, 0)));
    // Distance 11 lies past the length of 10 and is refused, not clamped to the end point.
    EXPECT_EQ(line.getPointAtDist(11.0, point), Tavo::eInvalidInput);
    KtGeVector3d deriv;
    EXPECT_EQ(line.getFirstDeriv(3.0, deriv), Tavo::eOk);
    // The derivative is the full vector from start to end, of length 10, not a unit vector, even
    // though the parameter itself runs in units of distance.
    EXPECT_TRUE(deriv.isEqualTo(KtGeVector3d(10, 0, 0)));
    // The vector still holds (10,0,0) from the previous call, so a zero length shows that the
    // second derivative was really written.
    EXPECT_EQ(line.getSecondDeriv(KtGePoint3d(5, 0, 0), deriv), Tavo::eOk);
    EXPECT_TRUE(deriv.isZeroLength());
    KtDbSpline *spline = nullptr;
    EXPECT_EQ(line.getSpline(spline), Tavo::eNotApplicable);
}

TEST_F(KtDbLineTest, OffsetsGoToOppositeSidesForTheZNormal)
{
    KtArray<void *> curves;
    ASSERT_EQ(line.setColorIndex(3), Tavo::eOk);
    // The same positive distance goes to opposite sides in the two forms. For this line along +x,
    // getOffsetCurves(1.0) gives y = 1, while the form with an explicit +z normal gives y = -1.
    ASSERT_EQ(line.getOffsetCurves(1.0, curves), Tavo::eOk);
    // The array already holds the first offset. The call has to append to it, which the count of 2
    // below confirms.
    ASSERT_EQ(line.getOffsetCurvesGivenPlaneNormal(KtGeVector3d::kZAxis, 1.0, curves), Tavo::eOk);
    auto lines = lineTestTake(curves);
    ASSERT_EQ(lines.size(), 2u);
    // Both offsets keep the line's properties.
    EXPECT_EQ(lines[0]->colorIndex(), 3);
    EXPECT_EQ(lines[1]->colorIndex(), 3);
    EXPECT_TRUE(lines[0]->startPoint().isEqualTo(KtGePoint3d(0, 1, 0)));
    EXPECT_TRUE(lines[0]->endPoint().isEqualTo(KtGePoint3d(10, 1, 0)));
    EXPECT_TRUE(lines[1]->startPoint().isEqualTo(KtGePoint3d(0, -1, 0)));
    EXPECT_TRUE(lines[1]->endPoint().isEqualTo(KtGePoint3d(10, -1, 0)));
    // The x axis runs along the line itself, so it can't be the normal of a plane that contains
    // the line.
    EXPECT_EQ(line.getOffsetCurvesGivenPlaneNormal(KtGeVector3d::kXAxis, 1.0, curves),
              Tavo::eInvalidInput);
    EXPECT_EQ(curves.length(), 0);
}

TEST_F(KtDbLineTest, GripsOfAThickLine)
{
    ASSERT_EQ(line.setThickness(1.0), Tavo::eOk);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(line.getGripPoints(grips, modes, ids), Tavo::eOk);
    // Thickness doubles the grips: 0 is the start, 1 the end and 2 the middle, and 3 to 5 are the
    // same points raised by the thickness along the normal. Grip 4 is therefore the end (10,0,0)
    // lifted to (10,0,1).
    ASSERT_EQ(grips.length(), 6);
    EXPECT_TRUE(grips[4].isEqualTo(KtGePoint3d(10, 0, 1)));

    struct Case
    {
        std::vector<int> indices;
        KtGePoint3d start;
        KtGePoint3d end;
    };

    const KtGeVector3d offset(0, 2, 0);
    // A raised grip acts on the same end as its lower twin. {0, 3} names the start twice but moves
    // it once, to y = 2 and not 4. {0, 4} moves both ends, as the middle grip {2} does alone.
    // Index 7 is past the last grip and moves nothing.
    const Case cases[] = {
            {{0, 3}, KtGePoint3d(0, 2, 0), KtGePoint3d(10, 0, 0)},
            {{0, 4}, KtGePoint3d(0, 2, 0), KtGePoint3d(10, 2, 0)},
            {{2}, KtGePoint3d(0, 2, 0), KtGePoint3d(10, 2, 0)},
            {{4}, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 2, 0)},
            {{7}, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)},
    };
    for (const Case &c : cases) {
        // Each case needs a line of its own because a move changes it in place, and the thickness
        // is what gives grips 3 to 5 a meaning.
        KtDbLine moved(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
        (void)moved.setThickness(1.0);
        KtArray<int> indices;
        for (int index : c.indices)
            indices.append(index);
        EXPECT_EQ(moved.moveGripPointsAt(indices, offset), Tavo::eOk) << c.indices[0];
        EXPECT_TRUE(moved.startPoint().isEqualTo(c.start)) << c.indices.size() << c.indices[0];
        EXPECT_TRUE(moved.endPoint().isEqualTo(c.end)) << c.indices.size() << c.indices[0];
    }
    // An empty index list is an error, whereas the unknown index 7 above is ignored with eOk.
    EXPECT_EQ(line.moveGripPointsAt(KtArray<int>(), offset), Tavo::eInvalidInput);
}

TEST_F(KtDbLineTest, SnapAndStretchPointsOfAThickLine)
{
    (void)line.setThickness(1.0);
    // Indexed by the mode's number. Entry 0 is a filler, since the loop starts at 1. A mode the
    // line has no snap for still returns eOk and simply adds no point.
    const int expected[] = {0, 4, 2, 0, 0, 0, 0, 0, 2, 0, 1};
    for (int mode = 1; mode <= 10; ++mode) {
        KtArray<KtGePoint3d> snaps;
        EXPECT_EQ(line.getOsnapPoints(static_cast<KtDb::OsnapMode>(mode), 0, KtGePoint3d(3, 2, 0),
                                      KtGePoint3d(6, -4, 0), KtGeMatrix3d(), snaps),
                  Tavo::eOk);
        EXPECT_EQ(snaps.length(), expected[mode]) << "mode " << mode;
        // The perpendicular snap starts from the last point (6,-4,0), whose foot on the line is
        // (6,0,0).
        if (mode == KtDb::kOsModePerp) {
            EXPECT_TRUE(snaps[0].isEqualTo(KtGePoint3d(6, 0, 0)));
        }
        // The nearest snap starts from the pick point (3,2,0) instead. The two points differ in x,
        // so a mix-up of the arguments would show.
        if (mode == KtDb::kOsModeNear) {
            EXPECT_TRUE(snaps[0].isEqualTo(KtGePoint3d(3, 0, 0)));
        }
    }

    KtArray<KtGePoint3d> stretch;
    ASSERT_EQ(line.getStretchPoints(stretch), Tavo::eOk);
    EXPECT_EQ(stretch.length(), 4);
    // Stretch points 2 and 3 are the raised ones. Moving them is accepted but leaves both ends of
    // the line where they were.
    KtArray<int> raised;
    raised.append(2);
    raised.append(3);
    EXPECT_EQ(line.moveStretchPointsAt(raised, KtGeVector3d(1, 1, 0)), Tavo::eOk);
    EXPECT_TRUE(line.startPoint().isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(line.endPoint().isEqualTo(KtGePoint3d(10, 0, 0)));
    KtArray<int> end;
    end.append(1);
    // A zero offset is refused even though index 1 is valid; the next call, with a real offset,
    // takes the same index.
    EXPECT_EQ(line.moveStretchPointsAt(end, KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(line.moveStretchPointsAt(end, KtGeVector3d(1, 1, 0)), Tavo::eOk);
    EXPECT_TRUE(line.endPoint().isEqualTo(KtGePoint3d(11, 1, 0)));
}

TEST_F(KtDbLineTest, TransformRefusesNonUniformScalesThatTheCopyTakes)
{
    (void)line.setThickness(1.0);
    // The matrix starts as the identity and then gets a factor of 3 on z alone, which makes it
    // non-uniform.
    KtGeMatrix3d stretch = KtGeMatrix3d::scaling(1.0);
    stretch(2, 2) = 3.0;
    EXPECT_EQ(line.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    // The refusal must come before anything is changed, so the thickness is still 1.
    EXPECT_EQ(line.thickness(), 1.0);
    KtDbEntity *copy = nullptr;
    ASSERT_EQ(line.getTransformedCopy(stretch, copy), Tavo::eOk);
    // The copy belongs to the caller. The cast result is checked for null before use because an
    // object of another class would give null.
    std::unique_ptr<KtDbLine> copied(KtDbLine::cast(copy));
    ASSERT_NE(copied, nullptr);
    // Thickness runs along the normal +z, so the factor of 3 turns 1 into 3.
    EXPECT_DOUBLE_EQ(copied->thickness(), 3.0);

    // The line lies in the mirror plane, so its ends stay put and just the normal flips to -z.
    KtGeMatrix3d mirror;
    mirror.setToMirroring(KtGePlane::kXYPlane);
    ASSERT_EQ(line.transformBy(mirror), Tavo::eOk);
    EXPECT_TRUE(line.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    // Applied on top of the mirroring: the thickness goes from 1 to 2 and the end from x = 10 to x
    // = 20.
    ASSERT_EQ(line.transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(line.thickness(), 2.0);
    EXPECT_TRUE(line.endPoint().isEqualTo(KtGePoint3d(20, 0, 0)));
}

TEST_F(KtDbLineTest, SplitAndExtend)
{
    // The parameters are deliberately out of order, and one of them is the start itself.
    KtArray<double> params;
    params.append(7.0);
    params.append(3.0);
    params.append(0.0);
    KtArray<void *> curves;
    ASSERT_EQ(line.getSplitCurves(params, curves), Tavo::eOk);
    auto lines = lineTestTake(curves);
    // Sorted, the cuts at 0, 3 and 7 give the pieces 0 to 0, 0 to 3, 3 to 7 and 7 to 10. The empty
    // first piece is kept, so callers can count on one piece more than parameters here.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[1]->endPoint().isEqualTo(KtGePoint3d(3, 0, 0)));
    EXPECT_TRUE(lines[3]->endPoint().isEqualTo(KtGePoint3d(10, 0, 0)));
    // One parameter beyond the length of 10 refuses the whole call, and no piece is handed out for
    // the valid ones.
    params.append(11.0);
    EXPECT_EQ(line.getSplitCurves(params, curves), Tavo::eInvalidInput);
    EXPECT_EQ(curves.length(), 0);

    // The flag chooses the end: false is the end point, true the start point. (5,0,0) lies within
    // the line, and extend doesn't shorten.
    EXPECT_EQ(line.extend(false, KtGePoint3d(5, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(line.extend(true, KtGePoint3d(-2, 0, 0)), Tavo::eOk);
    EXPECT_TRUE(line.startPoint().isEqualTo(KtGePoint3d(-2, 0, 0)));
    // The parameter is counted from the current start, which the previous call moved to x = -2.
    // Parameter 15 therefore lands at x = 13, not 15.
    EXPECT_EQ(line.extend(15.0), Tavo::eOk);
    EXPECT_TRUE(line.endPoint().isEqualTo(KtGePoint3d(13, 0, 0)));
}

TEST_F(KtDbLineTest, DwgFilesOfR2000AndLaterMarkFlatLinesAndMendZeroNormals)
{
    const auto version = static_cast<KtDb::KtDbDwgVersion>(22);
    {
        LineTestFiler filer(KtDb::kFileFiler, version);
        ASSERT_EQ(line.dwgOutFields(&filer), Tavo::eOk);
        filer.rewind();
        // Reading the common entity data through a bare curve leaves the filer at the first field
        // that belongs to the line, which is the flag for both z values being zero.
        KtDbCurve entityPart;
        ASSERT_EQ(entityPart.dwgInFields(&filer), Tavo::eOk);
        bool zIsZero = false;
        ASSERT_EQ(filer.readBool(&zIsZero), Tavo::eOk);
        EXPECT_TRUE(zIsZero);
        // Back to the beginning, because the line's own dwgInFields reads the entity part as well.
        filer.rewind();
        KtDbLine back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        EXPECT_TRUE(back.endPoint().isEqualTo(KtGePoint3d(10, 0, 0)));
    }
    {
        // This stream is written by hand because it needs a zero normal. The order is fixed: the z
        // flag, start x, end x with start x as its default, the same pair for y, a true flag with
        // no value behind it, and a false flag followed by the explicit normal.
        LineTestFiler filer(KtDb::kFileFiler, version);
        KtDbCurve entityPart;
        ASSERT_EQ(entityPart.dwgOutFields(&filer), Tavo::eOk);
        (void)filer.writeBool(true);
        (void)PvDbDwgFilerHelper::writeRawDouble(&filer, 1.0);
        (void)PvDbDwgFilerHelper::writeDoubleWithDefault(&filer, 2.0, 1.0);
        (void)PvDbDwgFilerHelper::writeRawDouble(&filer, 0.0);
        (void)PvDbDwgFilerHelper::writeDoubleWithDefault(&filer, 0.0, 0.0);
        (void)filer.writeBool(true);
        (void)filer.writeBool(false);
        (void)filer.writeVector3d(KtGeVector3d(0, 0, 0));
        filer.rewind();
        KtDbLine back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        // A zero normal can't define a plane. It is replaced on reading by -z, not by the usual
        // +z.
        EXPECT_TRUE(back.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    }
    // A copy filer carries plain points whatever the version, and the line comes back whole.
    LineTestFiler copy(KtDb::kCopyFiler, version);
    (void)line.setEndPoint(KtGePoint3d(10, 0, 4));
    (void)line.setThickness(2.0);
    ASSERT_EQ(line.dwgOutFields(&copy), Tavo::eOk);
    copy.rewind();
    KtDbLine back;
    ASSERT_EQ(back.dwgInFields(&copy), Tavo::eOk);
    EXPECT_TRUE(back.endPoint().isEqualTo(KtGePoint3d(10, 0, 4)));
    EXPECT_EQ(back.thickness(), 2.0);
}

TEST_F(KtDbLineTest, GeometrySegmentSharesTheLineParameter)
{
    const auto *imp = static_cast<const KtDbLineImp *>(KtDbSystemInternals::getImpObject(&line));
    KtGeCurve3d *curve = nullptr;
    ASSERT_EQ(imp->getGeCurveData(curve, KtGeContext::gTol), Tavo::eOk);
    // The caller owns the curve that getGeCurveData hands out.
    std::unique_ptr<KtGeCurve3d> owned(curve);
    auto *segment = static_cast<KtGeLineSeg3d *>(curve);
    // The segment is evaluated by distance. Parameter 4 gives x = 4; a parameter running from 0 to
    // 1 would give x = 40.
    EXPECT_TRUE(segment->evalPoint(4.0).isEqualTo(KtGePoint3d(4, 0, 0)));
    EXPECT_TRUE(segment->endPoint().isEqualTo(KtGePoint3d(10, 0, 0)));

    KtDbLine copy;
    auto *copyImp = static_cast<KtDbLineImp *>(KtDbSystemInternals::getImpObject(&copy));
    // A segment carries no normal, so it is passed separately, and one other than +z shows that it
    // is taken over.
    const KtGeVector3d down(0, 0, -1);
    ASSERT_EQ(copyImp->setFromLineSegData(*segment, &down, KtGeContext::gTol), Tavo::eOk);
    EXPECT_TRUE(copy.startPoint().isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(copy.endPoint().isEqualTo(KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(copy.normal().isEqualTo(down));
}

TEST_F(KtDbLineTest, R12ElevationStandsInForMissingZ)
{
    struct Case
    {
        bool startZ;
        double startExpected;
        double endExpected;
    };

    // The elevation 5 counts only if no z was read at all. Without group 30 both ends get 5. With
    // group 30 the start keeps its 1 and the end gets 0, although group 31 is absent in both
    // cases.
    const Case cases[] = {{false, 5.0, 5.0}, {true, 1.0, 0.0}};
    for (const Case &c : cases) {
        LineTestR12Filer filer(16);
        filer.real(10, 1.0);
        filer.real(20, 2.0);
        if (c.startZ)
            filer.real(30, 1.0);
        filer.real(11, 3.0);
        filer.real(21, 4.0);
        // The elevation follows the points, so the reader can't settle the z values until it has
        // read all the groups.
        filer.real(38, 5.0);
        KtDbLine read;
        ASSERT_EQ(KtDbSystemInternals::getImpObject(&read)->dxfInFields_R12(&filer), Tavo::eOk);
        EXPECT_EQ(read.startPoint().z, c.startExpected) << c.startZ;
        EXPECT_EQ(read.endPoint().z, c.endExpected) << c.startZ;
        EXPECT_EQ(read.endPoint().y, 4.0);
    }

    // Before version value 12 the points go out in 2D and the normal not at all.
    (void)line.setNormal(KtGeVector3d(0, 1, 0));
    // The normal was set to (0,1,0) just above, so its absence from this list is due to the
    // version and not to a default value.
    LineTestR12Filer old(11);
    ASSERT_EQ(KtDbSystemInternals::getImpObject(&line)->dxfOutFields_R12(&old), Tavo::eOk);
    const std::vector<std::pair<int, int>> flat = {{10, 2}, {11, 2}};
    EXPECT_EQ(old.written, flat);
    LineTestR12Filer r12(16);
    ASSERT_EQ(KtDbSystemInternals::getImpObject(&line)->dxfOutFields_R12(&r12), Tavo::eOk);
    const std::vector<std::pair<int, int>> full = {{10, 3}, {11, 3}, {210, 3}};
    EXPECT_EQ(r12.written, full);
}

TEST(KtDbCurveBaseTest, DefaultsRefuseAndTheBaseFacadeHasNoSpline)
{
    // This test doesn't use the fixture, so it has to start the runtime itself.
    lineTestStartRuntime();
    KtDbCurve curve;
    // An arbitrary value that must survive the call: a refusing default doesn't write its output
    // argument.
    double param = 42.0;
    EXPECT_EQ(curve.getDistAtPoint(KtGePoint3d(1, 0, 0), param), Tavo::eNotImplementedYet);
    EXPECT_EQ(param, 42.0);
    EXPECT_TRUE(curve.isClosed()); // neither end point is known: both stay at the origin
    KtDbSpline *spline = nullptr;
    // The base class answers eNotImplementedYet where the line answers eNotApplicable, so a caller
    // can tell a missing override from a curve that has no spline.
    EXPECT_EQ(curve.getSpline(spline), Tavo::eNotImplementedYet);
    KtArray<void *> curves;
    EXPECT_EQ(curve.getOffsetCurves(1.0, curves), Tavo::eNotImplementedYet);
}

} // namespace
