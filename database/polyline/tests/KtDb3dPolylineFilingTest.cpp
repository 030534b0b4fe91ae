// The 3D polyline's filing (DWG, DXF, R12 DXF) and its curve protocol extension.

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineCurvePE.h"
#include "KtDb3dPolylineImp.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbMemoryTestFiler.h"
#include "PvPolylineTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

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
    Poly3dFilingDxfRecorder(int type, bool defaults, KtDb::KtDbDwgVersion version, bool r12 = false)
        : PvDbDxfSinkFiler(version), m_type(type), m_defaults(defaults), m_r12(r12), m_started(r12)
    {}

    int filerType() const override { return m_type; }

    bool includesDefaultValues() const override { return m_defaults; }

    Tavo::ErrorStatus writeString(short code, const wchar_t *value) override
    {
        if (code == 100 && value && std::wstring(value) == L"AcDb3dPolyline")
            m_started = true;
        keep(code);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        keep(code);
        ints[code] = value;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeDouble(short code, double, int) override
    {
        keep(code);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &, int) override
    {
        keep(code);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &, int) override
    {
        keep(code);
        return Tavo::eOk;
    }

    std::vector<short> codes;
    std::map<short, short> ints;

private:
    void keep(short code)
    {
        static const std::set<short> own = {10, 40, 41, 66, 70, 71, 72, 73, 74, 75, 210};
        if (m_started && (!m_r12 || own.count(code)))
            codes.push_back(code);
    }

    int m_type;
    bool m_defaults;
    bool m_r12;
    bool m_started;
};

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
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    for (it->start(); !it->done(); it->step())
        points.push_back(KtDb3dPolylineVertex::cast(it->entity())->position());
    return points;
}

} // namespace

class KtDb3dPolylineFilingTest : public PvPolylineDatabaseTest
{};

TEST_F(KtDb3dPolylineFilingTest, DwgRecordKeepsTheCurveFlagsAndOnlyTheClosedBit)
{
    KtDb3dPolyline polyline;
    KtDb3dPolylineImp *imp = poly3dFilingImp(polyline);
    imp->setPolylineFlags(1 | 2 | 4);
    imp->setCurveType(6);
    PvDbMemoryTestFiler filer;
    ASSERT_EQ(polyline.dwgOutFields(&filer), Tavo::eOk);

    filer.rewindForRead();
    KtDb3dPolyline scratch;
    ASSERT_EQ(poly3dFilingImp(scratch)->KtDbCurveImp::dwgInFields(&filer), Tavo::eOk);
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
    ASSERT_EQ(imp->KtDbCurveImp::dwgOutFields(&both), Tavo::eOk);
    ASSERT_EQ(both.writeUInt8(3), Tavo::eOk);
    ASSERT_EQ(both.writeUInt8(0), Tavo::eOk);
    ASSERT_EQ(imp->KtDb3dPolylineImp::Base::dwgOutFields(&both), Tavo::eOk);
    both.rewindForRead();
    KtDb3dPolyline quad;
    ASSERT_EQ(quad.dwgInFields(&both), Tavo::eOk);
    EXPECT_EQ(poly3dFilingImp(quad)->curveType(), 5);
    EXPECT_EQ(poly3dFilingImp(quad)->polylineFlags(), 4);
}

TEST_F(KtDb3dPolylineFilingTest, DxfOutputAddsTheThreeDBitAndOrdersTheNormalByFiler)
{
    KtDb3dPolyline polyline;
    Poly3dFilingDxfRecorder file(KtDb::kFileFiler, false, KtDb::kDwgAC1027);
    ASSERT_EQ(polyline.dxfOutFields(&file), Tavo::eOk);
    EXPECT_EQ(file.codes, (std::vector<short>{100, 66, 10, 70, 40, 41, 71, 72, 73, 74, 75, 210}));
    EXPECT_EQ(file.ints[70], 8);
    EXPECT_EQ(file.ints[75], 0);

    Poly3dFilingDxfRecorder bag(KtDb::kBagFiler, false, KtDb::kDwgAC1027);
    ASSERT_EQ(polyline.dxfOutFields(&bag), Tavo::eOk);
    EXPECT_EQ(bag.codes, (std::vector<short>{100, 66, 10, 70, 40, 41, 210, 71, 72, 73, 74, 75}));

    // Before AC1005 there is neither the dummy point nor the smooth-surface groups.
    Poly3dFilingDxfRecorder old(KtDb::kFileFiler, false, static_cast<KtDb::KtDbDwgVersion>(11));
    ASSERT_EQ(polyline.dxfOutFields(&old), Tavo::eOk);
    EXPECT_EQ(old.codes, (std::vector<short>{100, 66, 70, 40, 41}));

    KtDb3dPolylineImp *imp = poly3dFilingImp(polyline);
    Poly3dFilingDxfRecorder r12(KtDb::kFileFiler, false, KtDb::kDwgAC1009, true);
    ASSERT_EQ(imp->dxfOutFields_R12(&r12), Tavo::eOk);
    EXPECT_EQ(r12.codes, (std::vector<short>{10, 66, 70}));
    imp->setPolylineFlags(5);
    imp->setCurveType(6);
    Poly3dFilingDxfRecorder r12Spline(KtDb::kFileFiler, false, KtDb::kDwgAC1009, true);
    ASSERT_EQ(imp->dxfOutFields_R12(&r12Spline), Tavo::eOk);
    EXPECT_EQ(r12Spline.codes, (std::vector<short>{10, 66, 70, 75}));
    EXPECT_EQ(r12Spline.ints[70], 13);
    Poly3dFilingDxfRecorder r12All(KtDb::kFileFiler, true, KtDb::kDwgAC1009, true);
    ASSERT_EQ(imp->dxfOutFields_R12(&r12All), Tavo::eOk);
    EXPECT_EQ(r12All.codes, (std::vector<short>{10, 66, 70, 40, 41, 71, 72, 73, 74, 75}));
}

TEST_F(KtDb3dPolylineFilingTest, DxfInputTakesFlagsAndCurveTypeAndSkipsTheRest)
{
    PvEntityDxfGroups groups(db.get(),
                             "100\nAcDbEntity\n8\n0\n100\nAcDb3dPolyline\n66\n1\n10\n0.0\n20\n0.0\n"
                             "30\n4.0\n39\n2.0\n70\n15\n40\n1.0\n41\n1.0\n75\n5\n"
                             "210\n0.0\n220\n0.0\n230\n1.0\n",
                             false, "POLYLINE");
    groups.filer->haltAtClassBoundries(true);
    KtDb3dPolyline polyline;
    ASSERT_EQ(polyline.dxfInFields(groups.filer.get()), Tavo::eOk);
    EXPECT_EQ(poly3dFilingImp(polyline)->polylineFlags(), 15);
    EXPECT_EQ(polyline.polyType(), KtDb::kQuadSplinePoly3d);
    EXPECT_TRUE(polyline.isClosed());

    // A 2D polyline's record leaves the fields alone.
    PvEntityDxfGroups other(db.get(), "100\nAcDbEntity\n8\n0\n100\nAcDb2dPolyline\n70\n1\n", false,
                            "POLYLINE");
    other.filer->haltAtClassBoundries(true);
    KtDb3dPolyline untouched;
    ASSERT_EQ(untouched.dxfInFields(other.filer.get()), Tavo::eOk);
    EXPECT_FALSE(untouched.isClosed());

    PvEntityDxfGroups r12(db.get(), "8\n0\n66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n9\n75\n6\n", false,
                          "POLYLINE");
    KtDb3dPolyline fromR12;
    ASSERT_EQ(poly3dFilingImp(fromR12)->dxfInFields_R12(r12.filer.get()), Tavo::eOk);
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
        std::unique_ptr<KtDb3dPolyline> polyline(
                poly3dFilingMake({KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)}, false));
        EXPECT_EQ(pe.extend(polyline.get(), c.atStart, c.point), c.status);
        const std::vector<KtGePoint3d> points = poly3dFilingPositions(*polyline);
        EXPECT_TRUE(points.front().isEqualTo(c.first));
        EXPECT_TRUE(points.back().isEqualTo(c.last));
    }
    EXPECT_EQ(pe.extend(nullptr, true, KtGePoint3d()), Tavo::eInvalidInput);
    KtDb3dPolyline polyline;
    EXPECT_EQ(pe.extend(&polyline, 2.0), Tavo::eNotImplementedYet);
    EXPECT_EQ(polyline.extend(2.0), Tavo::eNotApplicable);
    KtArray<void *> curves;
    EXPECT_EQ(polyline.getOffsetCurves(1.0, curves), Tavo::eNotApplicable);
}

TEST_F(KtDb3dPolylineFilingTest, OffsetRefusesWhatIsNoPlanarThreeDPolyline)
{
    KtDb3dPolylineCurvePE pe;
    KtArray<void *> curves;
    std::unique_ptr<KtDb3dPolyline> twisted(
            poly3dFilingMake({KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(10, 5, 0),
                              KtGePoint3d(0, 5, 3)},
                             false));
    EXPECT_FALSE(twisted->isPlanar());
    EXPECT_EQ(pe.getOffsetCurves(twisted.get(), 1.0, curves), Tavo::eInvalidInput);
    std::unique_ptr<KtDb3dPolyline> straight(poly3dFilingMake(
            {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(20, 0, 0)}, false));
    EXPECT_EQ(pe.getOffsetCurves(straight.get(), 1.0, curves), Tavo::eInvalidInput);
    EXPECT_EQ(pe.getOffsetCurves(nullptr, 1.0, curves), Tavo::eInvalidInput);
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
    EXPECT_NE(a->entity(), b->entity());
    KtDbLine line;
    EXPECT_NE(copy.copyFrom(&line), Tavo::eOk);
}
