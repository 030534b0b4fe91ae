// The 3D polyline's filing (DWG, DXF, R12 DXF) and its curve protocol extension.

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineCurvePE.h"
#include "KtDb3dPolylineImp.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbTestHost.h"
#include "PvPolylineTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Reaches the implementation object behind a polyline so the tests can set and read raw flag
// values. The static_cast is unchecked, so the object behind the argument has to be a
// KtDb3dPolylineImp.
KtDb3dPolylineImp *poly3dFilingImp(KtDb3dPolyline &polyline)
{
    return static_cast<KtDb3dPolylineImp *>(KtDbSystemInternals::getImpObject(&polyline));
}

/// A DXF output filer that keeps the codes of the 3D polyline's own groups (after its marker, or
/// from the start for the R12 form, where only the listed codes count) and the last integer of
/// each.
class Poly3dFilingDxfRecorder : public PvDbDxfSinkFiler
{
public:
    // The type and defaults given here are only answers for filerType and includesDefaultValues;
    // the recorder itself does not act on them. They steer the polyline's output code, which picks
    // its group order and drops or writes zero groups accordingly. The r12 argument also presets
    // m_started, because that form carries no class marker to wait for.
    Poly3dFilingDxfRecorder(int type, bool defaults, KtDb::KtDbDwgVersion version, bool r12 = false)
        : PvDbDxfSinkFiler(version), m_type(type), m_defaults(defaults), m_r12(r12), m_started(r12)
    {}

    int filerType() const override { return m_type; }

    bool includesDefaultValues() const override { return m_defaults; }

    Tavo::ErrorStatus writeString(short code, const wchar_t *value) override
    {
        // The null test comes before the std::wstring is built, since building one from a null
        // pointer is undefined. m_started is set before keep runs, so the marker's own 100 is the
        // first code recorded; a 100 for an earlier class leaves recording off.
        if (code == 100 && value && std::wstring(value) == L"AcDb3dPolyline")
            m_started = true;
        keep(code);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        keep(code);
        // Values are stored whether or not keep accepts the code, so this map can also hold groups
        // from before the marker. A repeated code overwrites the earlier value.
        ints[code] = value;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        keep(code);
        points[code] = KtGePoint3d(value, 0, 0);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &value, int) override
    {
        keep(code);
        points[code] = value;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &value, int) override
    {
        keep(code);
        // Adding the vector to the origin turns it into a point with the same coordinates, so a
        // normal of (0, 0, 1) can be compared through the same map as the points.
        points[code] = KtGePoint3d::kOrigin + value;
        return Tavo::eOk;
    }

    std::vector<short> codes;
    std::map<short, short> ints;
    /// The last double (as x), point or vector of each code.
    std::map<short, KtGePoint3d> points;

private:
    void keep(short code)
    {
        // The list applies in the R12 form only. Without a marker, the entity's common groups
        // arrive in the same stream, and a code such as 8 has to be left out by value. In the
        // marker form whatever follows the marker is kept, including codes not listed here such as
        // 100.
        static const std::set<short> own = {10, 40, 41, 66, 70, 71, 72, 73, 74, 75, 210};
        if (m_started && (!m_r12 || own.count(code)))
            codes.push_back(code);
    }

    int m_type;
    bool m_defaults;
    bool m_r12;
    bool m_started;
};

// Returns a new polyline that the caller owns and that belongs to no database; the tests hold it
// in a unique_ptr. The vertices take the order of the list.
KtDb3dPolyline *poly3dFilingMake(std::initializer_list<KtGePoint3d> points, bool closed)
{
    KtArray<KtGePoint3d> array;
    for (const KtGePoint3d &p : points)
        array.append(p);
    return new KtDb3dPolyline(KtDb::kSimplePoly3d, array, closed);
}

std::vector<KtGePoint3d> poly3dFilingPositions(const KtDb3dPolyline &polyline)
{
    std::vector<KtGePoint3d> points;
    // The iterator is handed over to the caller, hence the unique_ptr. Vertices are read straight
    // through entity(), which suits polylines outside a database; the load test, whose vertices
    // are database objects, opens them by id instead.
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    for (it->start(); !it->done(); it->step())
        points.push_back(KtDb3dPolylineVertex::cast(it->entity())->position());
    return points;
}

/// A host whose internal services answer OFFSETGAPTYPE with what the test sets.
class Poly3dFilingGapHost : public KtDbHostApplicationServices
{
public:
    class Services : public PvDbTestInternalServices
    {
    public:
        int ktedGetSystemVar(const wchar_t *name, resbuf *value) override
        {
            // Names other than OFFSETGAPTYPE get a different return code and leave the buffer
            // untouched, so an offset that asked for another variable would not be fed the gap
            // setting by mistake.
            if (std::wstring(name) != L"OFFSETGAPTYPE")
                return -5001;
            value->resval.rint = gapType;
            return 5100;
        }

        // Public and changeable so that one installed host can serve several settings: a test
        // assigns it between offsets and the next query returns the new value.
        short gapType = 0;
    };

    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    // The services object is a member of the host, so the pointer returned here is valid only as
    // long as the host itself.
    TavoInternalServices *tavoInternalServices() override { return &internal; }

    Services internal;
};

/// Whether the points are those expected, in any order (each expected point met once).
bool poly3dFilingSameSet(std::vector<KtGePoint3d> points, const std::vector<KtGePoint3d> &expected)
{
    // Equal sizes plus one match per expected point make this a one-to-one comparison. Without the
    // size test, surplus points would pass unnoticed.
    if (points.size() != expected.size())
        return false;
    for (const KtGePoint3d &e : expected) {
        auto found = points.begin();
        while (found != points.end() && !found->isEqualTo(e))
            ++found;
        if (found == points.end())
            return false;
        // A matched point is removed so it cannot serve twice. With points {A, B} and expected {A,
        // A}, the first A is erased, the second finds nothing, and the result is false. This is
        // why the points are taken by value.
        points.erase(found);
    }
    return true;
}

} // namespace

class KtDb3dPolylineFilingTest : public PvPolylineDatabaseTest
{};

TEST_F(KtDb3dPolylineFilingTest, DwgRecordKeepsTheCurveFlagsAndOnlyTheClosedBit)
{
    KtDb3dPolyline polyline;
    KtDb3dPolylineImp *imp = poly3dFilingImp(polyline);
    // Sets 7, so that bits 1, 2 and 4 are all present and the record shows which of them are
    // written.
    imp->setPolylineFlags(1 | 2 | 4);
    imp->setCurveType(6);
    PvDbMemoryTestFiler filer;
    ASSERT_EQ(polyline.dwgOutFields(&filer), Tavo::eOk);

    filer.rewindForRead();
    KtDb3dPolyline scratch;
    // The qualified call reads only the curve class's share of the record, leaving the filer at
    // the polyline's own two bytes. It has to consume exactly what was written before them, or the
    // next reads would pick up the wrong bytes.
    ASSERT_EQ(poly3dFilingImp(scratch)->KtDbCurveImp::dwgInFields(&filer), Tavo::eOk);
    // Both bytes start at a value that neither expectation uses, so a read that reported success
    // without storing anything would still fail.
    unsigned char curveFlags = 0xFF;
    unsigned char flags = 0xFF;
    ASSERT_EQ(filer.readUInt8(&curveFlags), Tavo::eOk);
    ASSERT_EQ(filer.readUInt8(&flags), Tavo::eOk);
    EXPECT_EQ(curveFlags, 2);
    EXPECT_EQ(flags, 1);

    // Bit 2 does not travel; the spline-fit bit comes back from the curve type.
    filer.rewindForRead();
    KtDb3dPolyline back;
    ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(poly3dFilingImp(back)->polylineFlags(), 1 | 4);
    EXPECT_EQ(poly3dFilingImp(back)->curveType(), 6);
    EXPECT_EQ(back.polyType(), KtDb::kCubicSplinePoly3d);

    // Curve flags with both bits read as quadratic: bit value 1 is tested first.
    PvDbMemoryTestFiler both;
    // Builds a record by hand in the order dwgInFields takes it: the curve share, the curve flags
    // byte, the closed byte, then the share of Base. The qualified calls keep the polyline's own
    // bytes from being written a second time.
    ASSERT_EQ(imp->KtDbCurveImp::dwgOutFields(&both), Tavo::eOk);
    ASSERT_EQ(both.writeUInt8(3), Tavo::eOk);
    ASSERT_EQ(both.writeUInt8(0), Tavo::eOk);
    ASSERT_EQ(imp->KtDb3dPolylineImp::Base::dwgOutFields(&both), Tavo::eOk);
    both.rewindForRead();
    KtDb3dPolyline quad;
    ASSERT_EQ(quad.dwgInFields(&both), Tavo::eOk);
    EXPECT_EQ(poly3dFilingImp(quad)->curveType(), 5);
    // The closed byte was 0, so the 4 here comes from the curve type alone.
    EXPECT_EQ(poly3dFilingImp(quad)->polylineFlags(), 4);
}

TEST_F(KtDb3dPolylineFilingTest, DxfOutputAddsTheThreeDBitAndOrdersTheNormalByFiler)
{
    KtDb3dPolyline polyline;
    Poly3dFilingDxfRecorder file(KtDb::kFileFiler, false, KtDb::kDwgAC1027);
    ASSERT_EQ(polyline.dxfOutFields(&file), Tavo::eOk);
    // The zero widths and the groups 71 to 75 are present although the filer does not ask for
    // default values; in this form they do not depend on that switch. A file filer gets the
    // normal, 210, at the very end.
    EXPECT_EQ(file.codes, (std::vector<short>{100, 66, 10, 70, 40, 41, 71, 72, 73, 74, 75, 210}));
    EXPECT_EQ(file.ints[66], 1);
    // The polyline's own flags are 0, so the 8 is added during output.
    EXPECT_EQ(file.ints[70], 8);
    // Reading a missing code through operator[] yields 0 as well, so these checks cover the values
    // only; that the groups were written is shown by the list of codes above.
    for (short code = 71; code <= 75; ++code)
        EXPECT_EQ(file.ints[code], 0) << code;
    EXPECT_TRUE(file.points[10].isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_EQ(file.points[40].x, 0.0);
    EXPECT_EQ(file.points[41].x, 0.0);
    EXPECT_TRUE(file.points[210].isEqualTo(KtGePoint3d(0, 0, 1)));

    Poly3dFilingDxfRecorder bag(KtDb::kBagFiler, false, KtDb::kDwgAC1027);
    ASSERT_EQ(polyline.dxfOutFields(&bag), Tavo::eOk);
    // The same groups as for the file filer, but the normal now stands between the widths and 71.
    EXPECT_EQ(bag.codes, (std::vector<short>{100, 66, 10, 70, 40, 41, 210, 71, 72, 73, 74, 75}));

    // Before AC1005 there is neither the dummy point nor the smooth-surface groups.
    Poly3dFilingDxfRecorder old(KtDb::kFileFiler, false, static_cast<KtDb::KtDbDwgVersion>(11));
    ASSERT_EQ(polyline.dxfOutFields(&old), Tavo::eOk);
    // The normal is absent from this list too.
    EXPECT_EQ(old.codes, (std::vector<short>{100, 66, 70, 40, 41}));

    KtDb3dPolylineImp *imp = poly3dFilingImp(polyline);
    Poly3dFilingDxfRecorder r12(KtDb::kFileFiler, false, KtDb::kDwgAC1009, true);
    ASSERT_EQ(imp->dxfOutFields_R12(&r12), Tavo::eOk);
    // The R12 form starts with the point and leaves out zero groups when defaults are not asked
    // for.
    EXPECT_EQ(r12.codes, (std::vector<short>{10, 66, 70}));
    // Closed (1) plus spline-fit (4) gives 5, and output adds 8, which makes the 13 expected
    // below. Group 75 now appears because the curve type is no longer zero.
    imp->setPolylineFlags(5);
    imp->setCurveType(6);
    Poly3dFilingDxfRecorder r12Spline(KtDb::kFileFiler, false, KtDb::kDwgAC1009, true);
    ASSERT_EQ(imp->dxfOutFields_R12(&r12Spline), Tavo::eOk);
    EXPECT_EQ(r12Spline.codes, (std::vector<short>{10, 66, 70, 75}));
    EXPECT_EQ(r12Spline.ints[70], 13);
    Poly3dFilingDxfRecorder r12All(KtDb::kFileFiler, true, KtDb::kDwgAC1009, true);
    ASSERT_EQ(imp->dxfOutFields_R12(&r12All), Tavo::eOk);
    // Asking for defaults brings in the widths and 71 to 74 even at zero. The normal does not
    // appear in the R12 form even then.
    EXPECT_EQ(r12All.codes, (std::vector<short>{10, 66, 70, 40, 41, 71, 72, 73, 74, 75}));
}

TEST_F(KtDb3dPolylineFilingTest, DxfInputTakesFlagsAndCurveTypeAndSkipsTheRest)
{
    PvEntityDxfGroups groups(db.get(),
                             "100\nAcDbEntity\n8\n0\n100\nAcDb3dPolyline\n66\n1\n10\n0.0\n20\n0.0\n"
                             "30\n4.0\n39\n2.0\n70\n15\n40\n1.0\n41\n1.0\n75\n5\n"
                             "210\n0.0\n220\n0.0\n230\n1.0\n",
                             false, "POLYLINE");
    // Makes the filer stop at each 100 group, so that a class reads only the groups under its own
    // marker. The R12 record further down has no markers and is read without this setting.
    groups.filer->haltAtClassBoundries(true);
    KtDb3dPolyline polyline;
    ASSERT_EQ(polyline.dxfInFields(groups.filer.get()), Tavo::eOk);
    // All four bits of group 70 (1 + 2 + 4 + 8) are kept, whereas the DWG record keeps only the
    // closed bit. The elevation, thickness and widths in the input are accepted without an error.
    EXPECT_EQ(poly3dFilingImp(polyline)->polylineFlags(), 15);
    EXPECT_EQ(polyline.polyType(), KtDb::kQuadSplinePoly3d);
    EXPECT_TRUE(polyline.isClosed());

    // A 2D polyline's record leaves the fields alone.
    PvEntityDxfGroups other(db.get(), "100\nAcDbEntity\n8\n0\n100\nAcDb2dPolyline\n70\n1\n", false,
                            "POLYLINE");
    other.filer->haltAtClassBoundries(true);
    KtDb3dPolyline untouched;
    // The foreign marker is not reported as an error: the call returns eOk, and the 70 group that
    // would have closed the polyline is not applied.
    ASSERT_EQ(untouched.dxfInFields(other.filer.get()), Tavo::eOk);
    EXPECT_FALSE(untouched.isClosed());

    PvEntityDxfGroups r12(db.get(), "8\n0\n66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n9\n75\n6\n", false,
                          "POLYLINE");
    KtDb3dPolyline fromR12;
    ASSERT_EQ(poly3dFilingImp(fromR12)->dxfInFields_R12(r12.filer.get()), Tavo::eOk);
    // The flags stay at 9 (8 + 1) although the curve type is 6. The R12 reader does not derive the
    // spline-fit bit from the type as the DWG reader does.
    EXPECT_EQ(poly3dFilingImp(fromR12)->polylineFlags(), 9);
    EXPECT_EQ(poly3dFilingImp(fromR12)->curveType(), 6);
}

TEST_F(KtDb3dPolylineFilingTest, ExtendMovesAnEndVertexOnlyAlongItsSegment)
{
    KtDb3dPolylineCurvePE pe;

    struct Case
    {
        bool atStart;
        KtGePoint3d point;
        Tavo::ErrorStatus status;
        KtGePoint3d first;
        KtGePoint3d last;
    };

    // The segment runs from x = 0 to x = 10. A point beyond the chosen end on the same line is
    // accepted; one inside the segment (5, 0, 0) or off its line (-5, 1, 0) is refused, and both
    // ends must then be where they were.
    const Case cases[] = {
            {true, KtGePoint3d(-5, 0, 0), Tavo::eOk, KtGePoint3d(-5, 0, 0), KtGePoint3d(10, 0, 0)},
            {true, KtGePoint3d(5, 0, 0), Tavo::eInvalidInput, KtGePoint3d(0, 0, 0),
             KtGePoint3d(10, 0, 0)},
            {true, KtGePoint3d(-5, 1, 0), Tavo::eInvalidInput, KtGePoint3d(0, 0, 0),
             KtGePoint3d(10, 0, 0)},
            {false, KtGePoint3d(12, 0, 0), Tavo::eOk, KtGePoint3d(0, 0, 0), KtGePoint3d(12, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.point.x * 10 + c.point.y);
        // Each case gets a fresh polyline, because a successful extend moves a vertex and would
        // spoil the next case.
        std::unique_ptr<KtDb3dPolyline> polyline(
                poly3dFilingMake({KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)}, false));
        EXPECT_EQ(pe.extend(polyline.get(), c.atStart, c.point), c.status);
        const std::vector<KtGePoint3d> points = poly3dFilingPositions(*polyline);
        EXPECT_TRUE(points.front().isEqualTo(c.first));
        EXPECT_TRUE(points.back().isEqualTo(c.last));
    }
    EXPECT_EQ(pe.extend(nullptr, true, KtGePoint3d()), Tavo::eInvalidInput);
    KtDb3dPolyline polyline;
    // The forms that take a number are refused with different codes: the protocol extension
    // answers eNotImplementedYet, the polyline's own member eNotApplicable.
    EXPECT_EQ(pe.extend(&polyline, 2.0), Tavo::eNotImplementedYet);
    EXPECT_EQ(polyline.extend(2.0), Tavo::eNotApplicable);
    KtArray<void *> curves;
    EXPECT_EQ(polyline.getOffsetCurves(1.0, curves), Tavo::eNotApplicable);
}

TEST_F(KtDb3dPolylineFilingTest, OffsetRefusesWhatIsNoPlanarThreeDPolyline)
{
    KtDb3dPolylineCurvePE pe;
    KtArray<void *> curves;
    // Three vertices lie in z = 0 and the fourth at z = 3, so no single plane holds them.
    std::unique_ptr<KtDb3dPolyline> twisted(
            poly3dFilingMake({KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(10, 5, 0),
                              KtGePoint3d(0, 5, 3)},
                             false));
    EXPECT_FALSE(twisted->isPlanar());
    EXPECT_EQ(pe.getOffsetCurves(twisted.get(), 1.0, curves), Tavo::eInvalidInput);
    // Collinear points lie in infinitely many planes, so they fix no normal to offset against.
    std::unique_ptr<KtDb3dPolyline> straight(poly3dFilingMake(
            {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(20, 0, 0)}, false));
    EXPECT_EQ(pe.getOffsetCurves(straight.get(), 1.0, curves), Tavo::eInvalidInput);
    EXPECT_EQ(pe.getOffsetCurves(nullptr, 1.0, curves), Tavo::eInvalidInput);
    // The three calls share one array, so this single check shows that none of them appended a
    // curve before refusing.
    EXPECT_TRUE(curves.isEmpty());
}

TEST_F(KtDb3dPolylineFilingTest, CopyFromTakesTheFlagsAndClonesTheVertices)
{
    std::unique_ptr<KtDb3dPolyline> source(poly3dFilingMake(
            {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6)}, true));
    poly3dFilingImp(*source)->setCurveType(5);
    KtDb3dPolyline copy;
    ASSERT_EQ(copy.copyFrom(source.get()), Tavo::eOk);
    EXPECT_TRUE(copy.isClosed());
    EXPECT_EQ(poly3dFilingImp(copy)->curveType(), 5);
    const std::vector<KtGePoint3d> from = poly3dFilingPositions(*source);
    const std::vector<KtGePoint3d> to = poly3dFilingPositions(copy);
    ASSERT_EQ(to.size(), from.size());
    for (std::size_t i = 0; i < to.size(); ++i)
        EXPECT_TRUE(to[i].isEqualTo(from[i])) << i;
    // The copy holds vertices of its own.
    std::unique_ptr<KtDbObjectIterator> a(source->vertexIterator());
    std::unique_ptr<KtDbObjectIterator> b(copy.vertexIterator());
    a->start();
    b->start();
    // Equal positions would also be found if both polylines shared their vertices; differing
    // entity pointers rule that out for the first one.
    EXPECT_NE(a->entity(), b->entity());
    KtDbLine line;
    EXPECT_NE(copy.copyFrom(&line), Tavo::eOk);
}

TEST_F(KtDb3dPolylineFilingTest, OffsetOfAPlanarPathJoinsItsCornersAsTheGapSettingAsks)
{
    // Remembers the host in force so the last line can reinstate it; the replacement is a local
    // object of this test.
    KtDbHostApplicationServices *former = s_pServices;
    Poly3dFilingGapHost host;
    (void)ktdbSetHostApplicationServices(&host);
    KtDb3dPolylineCurvePE pe;

    // A 10 by 5 rectangle in the plane z = 2, run both ways round. The first takes the normal +Z
    // and goes inside by 1; the second takes -Z, whose negative distance keeps the normal, and
    // goes outside by -1.
    std::unique_ptr<KtDb3dPolyline> rectangles[] = {
            std::unique_ptr<KtDb3dPolyline>(
                    poly3dFilingMake({KtGePoint3d(0, 0, 2), KtGePoint3d(10, 0, 2),
                                      KtGePoint3d(10, 5, 2), KtGePoint3d(0, 5, 2)},
                                     true)),
            std::unique_ptr<KtDb3dPolyline>(
                    poly3dFilingMake({KtGePoint3d(0, 5, 2), KtGePoint3d(10, 5, 2),
                                      KtGePoint3d(10, 0, 2), KtGePoint3d(0, 0, 2)},
                                     true))};
    // At distance 1 the outer rectangle spans x from -1 to 11 and y from -1 to 6, the inner one x
    // from 1 to 9 and y from 1 to 4, both still at z = 2.
    const std::vector<KtGePoint3d> outer = {KtGePoint3d(-1, -1, 2), KtGePoint3d(11, -1, 2),
                                            KtGePoint3d(11, 6, 2), KtGePoint3d(-1, 6, 2)};
    const std::vector<KtGePoint3d> inner = {KtGePoint3d(1, 1, 2), KtGePoint3d(9, 1, 2),
                                            KtGePoint3d(9, 4, 2), KtGePoint3d(1, 4, 2)};

    struct Case
    {
        short gapType;
        int outerVertices; // the inner side opens no gap and keeps four
    };

    // 0 extends to sharp corners, 1 fillets (each arc read back as its chord), any other value
    // chamfers.
    const Case cases[] = {{0, 4}, {1, 8}, {2, 8}, {7, 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gapType);
        host.internal.gapType = c.gapType;
        std::vector<std::vector<KtGePoint3d>> sides;
        for (int side = 0; side < 2; ++side) {
            KtArray<void *> curves;
            ASSERT_EQ(pe.getOffsetCurves(rectangles[side].get(), side == 0 ? 1.0 : -1.0, curves),
                      Tavo::eOk);
            ASSERT_EQ(curves.length(), 1);
            // The array holds bare void pointers to new entities that the caller must free. The
            // unique_ptr takes ownership before the checks that follow, and the cast then confirms
            // that the result is again a 3D polyline.
            std::unique_ptr<KtDbEntity> made(static_cast<KtDbEntity *>(curves[0]));
            const auto *offset = KtDb3dPolyline::cast(made.get());
            ASSERT_NE(offset, nullptr);
            EXPECT_TRUE(offset->isClosed());
            sides.push_back(poly3dFilingPositions(*offset));
        }
        // The outer rectangle is cut at its corners unless extended.
        EXPECT_TRUE(poly3dFilingSameSet(sides[0], inner));
        EXPECT_EQ(static_cast<int>(sides[1].size()), c.outerVertices);
        // Exact positions are compared only for sharp corners. For cut corners the test fixes the
        // number of vertices and their height.
        if (c.outerVertices == 4) {
            EXPECT_TRUE(poly3dFilingSameSet(sides[1], outer));
        }
        for (const KtGePoint3d &p : sides[1])
            EXPECT_NEAR(p.z, 2.0, 1e-9);
    }

    // An open corner standing in the XZ plane stays open and in its plane.
    host.internal.gapType = 0;
    std::unique_ptr<KtDb3dPolyline> corner(poly3dFilingMake(
            {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(10, 0, 10)}, false));
    KtArray<void *> curves;
    ASSERT_EQ(pe.getOffsetCurves(corner.get(), 1.0, curves), Tavo::eOk);
    ASSERT_EQ(curves.length(), 1);
    std::unique_ptr<KtDbEntity> made(static_cast<KtDbEntity *>(curves[0]));
    const auto *offset = KtDb3dPolyline::cast(made.get());
    ASSERT_NE(offset, nullptr);
    EXPECT_FALSE(offset->isClosed());
    const std::vector<KtGePoint3d> points = poly3dFilingPositions(*offset);
    ASSERT_EQ(points.size(), 3u);
    // Either side is accepted, as the plane's normal may point both ways. Offsetting by 1 towards
    // the inside moves the first leg to z = 1 and the second to x = 9, so they meet at (9, 0, 1);
    // the other side gives z = -1 and x = 11.
    const bool inside = points[1].isEqualTo(KtGePoint3d(9, 0, 1));
    EXPECT_TRUE(inside || points[1].isEqualTo(KtGePoint3d(11, 0, -1)));
    // The end points must lie on the same side as the corner, so a result that switched sides
    // midway would fail.
    EXPECT_TRUE(points[0].isEqualTo(inside ? KtGePoint3d(0, 0, 1) : KtGePoint3d(0, 0, -1)));
    EXPECT_TRUE(points[2].isEqualTo(inside ? KtGePoint3d(9, 0, 10) : KtGePoint3d(11, 0, 10)));
    for (const KtGePoint3d &p : points)
        EXPECT_NEAR(p.y, 0.0, 1e-9);

    (void)ktdbSetHostApplicationServices(former);
}

// A 3D polyline read without the sequence end of its vertices keeps all of them and gets one.
TEST_F(KtDb3dPolylineFilingTest, LoadGivesAChainWithoutSequenceEndItsEnd)
{
    // Once added, the polyline belongs to the database, so it is closed at the end and not
    // deleted.
    auto *polyline = new KtDb3dPolyline;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
    polyline->setDatabaseDefaults(db.get());
    for (int i = 0; i < 3; ++i) {
        // The positions (0, 0, 5), (1, 2, 5) and (2, 4, 5) all differ, so a lost or reordered
        // vertex would show.
        auto *vertex = new KtDb3dPolylineVertex(KtGePoint3d(i, i * 2, 5));
        KtDbObjectId vertexId;
        ASSERT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
        ASSERT_EQ(vertex->close(), Tavo::eOk);
    }
    // As a file that ends the chain without its SEQEND leaves it.
    KtDb3dPolylineImp *imp = poly3dFilingImp(*polyline);
    KtDbSequenceEnd *former = nullptr;
    ASSERT_EQ(polyline->openSequenceEnd(former, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(former->erase(), Tavo::eOk);
    ASSERT_EQ(former->close(), Tavo::eOk);
    // Erasing the object is not enough, since the chain would still hold its id; clearing the id
    // leaves the chain with no end recorded.
    imp->chain().setSeqEndId(KtDbObjectId());

    // The chain is not reset between passes: the first pass has to create the sequence end, and
    // the second meets a chain that already has one.
    for (int fileType : {0, 1}) {
        SCOPED_TRACE(fileType);
        EXPECT_EQ(imp->composeForLoad(polyline, fileType, KtDb::kDwgAC1015), Tavo::eOk);
        KtDbSequenceEnd *seqEnd = nullptr;
        ASSERT_EQ(polyline->openSequenceEnd(seqEnd, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(seqEnd->ownerId(), id);
        EXPECT_FALSE(seqEnd->isErased());
        ASSERT_EQ(seqEnd->close(), Tavo::eOk);
        std::vector<KtGePoint3d> points;
        std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            KtDb3dPolylineVertex *vertex = nullptr;
            ASSERT_EQ(polyline->openVertex(vertex, it->objectId(), KtDb::kForRead), Tavo::eOk);
            points.push_back(vertex->position());
            ASSERT_EQ(vertex->close(), Tavo::eOk);
        }
        ASSERT_EQ(points.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(points[i].isEqualTo(KtGePoint3d(i, i * 2, 5))) << i;
    }
    // Another load of a complete chain must keep the same sequence end and not replace it with a
    // new one.
    const KtDbObjectId kept = imp->chain().seqEndId();
    EXPECT_EQ(imp->composeForLoad(polyline, 0, KtDb::kDwgAC1015), Tavo::eOk);
    EXPECT_EQ(imp->chain().seqEndId(), kept);
    EXPECT_EQ(polyline->close(), Tavo::eOk);

    // Outside a database there is no sequence end to make; the vertices stay.
    std::unique_ptr<KtDb3dPolyline> loose(
            poly3dFilingMake({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)}, false));
    EXPECT_EQ(poly3dFilingImp(*loose)->composeForLoad(loose.get(), 0, KtDb::kDwgAC1015), Tavo::eOk);
    EXPECT_EQ(poly3dFilingPositions(*loose).size(), 2u);
}
