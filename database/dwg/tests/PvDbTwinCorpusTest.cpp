// Drawings of the corpus that come as a DWG file and its DXF twin, saved from the same drawing by
// the program that made them: every entity of the DWG file, found by its handle in the DXF file,
// has the same geometry there (points, knots, bulges, text). The counts the round trips compare
// cannot see an entity read with other coordinates.

#include "KtDb2dVertex.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbArc.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbEllipse.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPoint.h"
#include "KtDbPolyline.h"
#include "KtDbRay.h"
#include "KtDbSpline.h"
#include "KtDbSplineImp.h"
#include "KtDbText.h"
#include "KtDbXline.h"
#include "PvDbRoundTrip.h"
#include "PvDwgCorpusFixture.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// A pair of twins, without folder and extension, and the entities (by kind) whose geometry the
/// two files of the pair genuinely hold differently, with the reason; "missing" stands for
/// entities of the DWG file that the DXF file does not hold.
struct PvTwinPair
{
    const char *name;
    const char *differing;
    const char *why;
};

// clang-format off
const PvTwinPair kTwinPairs[] = {
        {"test__test-data__example_2000", "", ""},
        {"test__test-data__example_2004", "", ""},
        {"test__test-data__example_2007", "", ""},
        {"test__test-data__example_2010", "", ""},
        {"test__test-data__example_2013", "", ""},
        {"test__test-data__sample_2000", "", ""},
        {"test__test-data__2000__entities-2d", "", ""},
        {"test__test-data__2000__entities-3d", "", ""},
        {"test__test-data__2000__PolyLine2D", "", ""},
        {"test__test-data__2000__PolyLine3D", "", ""},
        {"test__test-data__2000__TS1", "", ""},
        {"test__test-data__2007__Arc", "", ""},
        {"test__test-data__2007__circle", "", ""},
        {"test__test-data__2007__Donut", "", ""},
        {"test__test-data__2007__Ellipse", "", ""},
        // The DWG file's curve is one of 52 control points with triple inner knots, the DXF
        // file's one of 44 with double knots: the program wrote two approximations.
        {"test__test-data__2007__Helix", "spline", "the two files hold other control points"},
        {"test__test-data__2007__Line", "", ""},
        {"test__test-data__2007__Polygon", "", ""},
        {"test__test-data__2007__Polyline", "", ""},
        {"test__test-data__2007__RAY", "", ""},
        {"test__test-data__2007__Text", "", ""},
        {"test__test-data__2007__ConstructionLine", "", ""},
        {"test__test-data__2010__gh209_1", "", ""},
        {"test__test-data__2013__gh109_1", "", ""},
        {"test__test-data__example_r14", "", ""},
        // The R13 file holds lines and vertices (handles B41 and up, AF8 and up) under handles
        // that its DXF twin gives no entity.
        {"test__test-data__example_r13", "missing", "lines and vertices of other handles"},
        {"test__test-data__2000__Constraints", "", ""},
        {"test__test-data__2000__Leader", "", ""},
        {"test__test-data__2004__Constraints", "", ""},
        {"test__test-data__2004__Leader", "", ""},
        {"test__test-data__2004__Surface", "", ""},
        {"test__test-data__2007__Constraints", "", ""},
        {"test__test-data__2007__Leader", "", ""},
        {"test__test-data__2010__Constraints", "", ""},
        {"test__test-data__2010__Leader", "", ""},
        {"test__test-data__2013__Constraints", "", ""},
        {"test__test-data__2013__Leader", "", ""},
        {"test__test-data__r14__Leader", "", ""},
        // Not compared: 2004__Underlay and 2004__material hold no entity of the kinds above; the
        // DXF twins of the drawings before R13 (r2.6, r9, r10, r11) are not read.
};

// clang-format on

/// What an entity's geometry is made of: numbers compared within a tolerance, texts exactly.
struct PvTwinGeometry
{
    std::string kind;
    std::vector<double> numbers;
    std::vector<std::wstring> texts;
};

void twinAdd(PvTwinGeometry &g, const KtGePoint3d &p)
{
    g.numbers.insert(g.numbers.end(), {p.x, p.y, p.z});
}

void twinAdd(PvTwinGeometry &g, const KtGeVector3d &v)
{
    g.numbers.insert(g.numbers.end(), {v.x, v.y, v.z});
}

/// The geometry of the entities compared; an empty kind for the others.
PvTwinGeometry twinGeometry(const KtDbEntity *entity)
{
    PvTwinGeometry g;
    if (const auto *line = KtDbLine::cast(entity)) {
        g.kind = "line";
        twinAdd(g, line->startPoint());
        twinAdd(g, line->endPoint());
    } else if (const auto *arc = KtDbArc::cast(entity)) {
        g.kind = "arc";
        twinAdd(g, arc->center());
        g.numbers.insert(g.numbers.end(), {arc->radius(), arc->startAngle(), arc->endAngle()});
    } else if (const auto *circle = KtDbCircle::cast(entity)) {
        g.kind = "circle";
        twinAdd(g, circle->center());
        g.numbers.push_back(circle->radius());
    } else if (const auto *ellipse = KtDbEllipse::cast(entity)) {
        g.kind = "ellipse";
        twinAdd(g, ellipse->center());
        twinAdd(g, ellipse->majorAxis());
        g.numbers.insert(g.numbers.end(),
                         {ellipse->radiusRatio(), ellipse->startAngle(), ellipse->endAngle()});
    } else if (const auto *spline = KtDbSpline::cast(entity)) {
        g.kind = "spline";
        int degree = 0;
        bool rational = false;
        bool closed = false;
        bool periodic = false;
        KtArray<KtGePoint3d> points;
        KtArray<double> knots;
        KtArray<double> weights;
        double controlTol = 0.0;
        double knotTol = 0.0;
        (void)spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights,
                                   controlTol, knotTol);
        g.numbers.push_back(degree);
        for (int i = 0; i < points.length(); ++i)
            twinAdd(g, points[i]);
        for (int i = 0; i < knots.length(); ++i)
            g.numbers.push_back(knots[i]);
        for (int i = 0; i < spline->numFitPoints(); ++i) {
            KtGePoint3d p;
            (void)spline->getFitPointAt(i, p);
            twinAdd(g, p);
        }
    } else if (const auto *polyline = KtDbPolyline::cast(entity)) {
        g.kind = "lwpolyline";
        for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
            KtGePoint3d p;
            double bulge = 0.0;
            (void)polyline->getPointAt(i, p);
            (void)polyline->getBulgeAt(i, bulge);
            twinAdd(g, p);
            g.numbers.push_back(bulge);
        }
    } else if (const auto *text = KtDbText::cast(entity)) {
        g.kind = "text";
        twinAdd(g, text->position());
        g.texts.emplace_back(text->textStringConst() ? text->textStringConst() : L"");
    } else if (const auto *mtext = KtDbMText::cast(entity)) {
        g.kind = "mtext";
        twinAdd(g, mtext->location());
        wchar_t *contents = mtext->contents();
        g.texts.emplace_back(contents ? contents : L"");
        void *buffer = contents;
        ktutDelBuffer(buffer);
    } else if (const auto *point = KtDbPoint::cast(entity)) {
        g.kind = "point";
        twinAdd(g, point->position());
    } else if (const auto *ray = KtDbRay::cast(entity)) {
        g.kind = "ray";
        twinAdd(g, ray->basePoint());
        twinAdd(g, ray->unitDir());
    } else if (const auto *xline = KtDbXline::cast(entity)) {
        g.kind = "xline";
        twinAdd(g, xline->basePoint());
        twinAdd(g, xline->unitDir());
    } else if (const auto *vertex = KtDb2dVertex::cast(entity)) {
        g.kind = "vertex";
        twinAdd(g, vertex->position());
        g.numbers.push_back(vertex->bulge());
    } else if (const auto *vertex3d = KtDb3dPolylineVertex::cast(entity)) {
        g.kind = "vertex";
        twinAdd(g, vertex3d->position());
    }
    return g;
}

bool twinNear(double a, double b)
{
    return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

/// Empty when both hold the same geometry, else what differs.
std::string twinDifference(const PvTwinGeometry &dwg, const PvTwinGeometry &dxf)
{
    if (dwg.kind != dxf.kind)
        return "a " + dwg.kind + " against a " + dxf.kind;
    if (dwg.texts != dxf.texts)
        return "other text";
    if (dwg.numbers.size() != dxf.numbers.size())
        return std::to_string(dwg.numbers.size()) + " numbers against "
               + std::to_string(dxf.numbers.size());
    for (std::size_t i = 0; i < dwg.numbers.size(); ++i) {
        if (!twinNear(dwg.numbers[i], dxf.numbers[i])) {
            std::ostringstream out;
            out.precision(17);
            out << "number " << i << ": " << dwg.numbers[i] << " against " << dxf.numbers[i];
            return out.str();
        }
    }
    return {};
}

bool twinListed(const char *list, const std::string &kind)
{
    std::istringstream in(list);
    std::string word;
    while (in >> word)
        if (word == kind)
            return true;
    return false;
}

class PvDbTwinCorpusTest : public PvDwgCorpusSaveFixture,
                           public ::testing::WithParamInterface<PvTwinPair>
{};

std::string twinTestName(const ::testing::TestParamInfo<PvTwinPair> &info)
{
    std::string name = info.param.name;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

} // namespace

TEST_P(PvDbTwinCorpusTest, EveryEntityHasTheGeometryOfItsTwin)
{
    const PvTwinPair &pair = GetParam();
    const std::string dwgPath = m_dir + "/dwg/libredwg/" + pair.name + ".dwg";
    const std::string dxfPath = m_dir + "/dxf/libredwg/" + pair.name + ".dxf";
    if (!std::filesystem::exists(dwgPath) || !std::filesystem::exists(dxfPath))
        GTEST_SKIP() << "no twins " << pair.name;
    KtDbDatabase dwg(false, true);
    ASSERT_EQ(pvRoundTripLoad(dwg, dwgPath), Tavo::eOk);
    KtDbDatabase dxf(false, true);
    ASSERT_EQ(pvRoundTripLoad(dxf, dxfPath), Tavo::eOk);

    KtDbHandleTable *table = KtDbSystemInternals::getImpDatabase(&dwg)->handleTable();
    ASSERT_NE(table, nullptr);
    std::vector<KtDbHandle> handles;
    KtDbStubTableIterator it(table);
    for (KtDbStub *stub = it.stub(); stub != nullptr; stub = it.next())
        if (!stub->isSet(KtDbStub::kErased))
            handles.push_back(stub->handle());

    int compared = 0;
    int differing = 0;
    for (const KtDbHandle &handle : handles) {
        KtDbObjectId dwgId;
        if (dwg.getKtDbObjectId(dwgId, false, handle) != Tavo::eOk)
            continue;
        KtDbEntity *dwgEntity = nullptr;
        if (ktdbOpenObjectAs(dwgId, dwgEntity, KtDb::kForRead) != Tavo::eOk)
            continue;
        const PvTwinGeometry fromDwg = twinGeometry(dwgEntity);
        (void)dwgEntity->close();
        if (fromDwg.kind.empty())
            continue;
        KtDbObjectId dxfId;
        KtDbEntity *dxfEntity = nullptr;
        if (dxf.getKtDbObjectId(dxfId, false, handle) != Tavo::eOk
            || ktdbOpenObjectAs(dxfId, dxfEntity, KtDb::kForRead) != Tavo::eOk) {
            if (twinListed(pair.differing, "missing")) {
                ++differing;
                continue;
            }
            ADD_FAILURE() << pair.name << " " << saveLoadHandle(dwgId) << ": a " << fromDwg.kind
                          << " the DXF file lacks";
            continue;
        }
        const PvTwinGeometry fromDxf = twinGeometry(dxfEntity);
        (void)dxfEntity->close();
        ++compared;
        const std::string difference = twinDifference(fromDwg, fromDxf);
        if (difference.empty())
            continue;
        if (twinListed(pair.differing, fromDwg.kind)) {
            ++differing;
            continue;
        }
        ADD_FAILURE() << pair.name << " " << saveLoadHandle(dwgId) << " " << fromDwg.kind << ": "
                      << difference;
    }
    EXPECT_GT(compared, 0) << "no entity of " << pair.name << " was compared";
    // A row that says the twins differ is deleted when they no longer do.
    if (*pair.differing) {
        EXPECT_GT(differing, 0) << pair.name << " no longer differs: " << pair.why;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, PvDbTwinCorpusTest, ::testing::ValuesIn(kTwinPairs), twinTestName);

namespace {

/// The drawing tests of this file that save, under the database's own services as in the
/// program, without the corpus.
class PvDbTwinSaveTest : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        pvDwgTestStartRuntime();
        m_former = KtDbImpObject::setDatabaseServices(&m_databaseServices);
    }

    void TearDown() override
    {
        KtDbImpObject::setDatabaseServices(m_former);
        PvDbDxfRuntimeTest::TearDown();
    }

    PvTempDir m_temp{"pvtwinsave"};

private:
    KtDbImpDatabaseServices m_databaseServices;
    KtDbObjectDatabaseServices *m_former = nullptr;
};

/// A planar cubic of four control points inside a 9 x 27 box with Bezier knots; with fitMethod
/// it is a fit-method spline of equal steps, as a DXF file's flags 1024 + 128 + 8 leave it.
KtDbSpline *twinBezierSpline(double x, bool fitMethod)
{
    KtArray<KtGePoint3d> points;
    for (const KtGePoint3d &p : {KtGePoint3d(x, 0, 0), KtGePoint3d(x + 2, 27, 0),
                                 KtGePoint3d(x + 9, 25, 0), KtGePoint3d(x + 7, 1, 0)})
        points.append(p);
    KtArray<double> knots;
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        knots.append(k);
    auto *spline =
            new KtDbSpline(3, false, false, false, points, knots, KtArray<double>(), 1e-10, 1e-9);
    if (fitMethod) {
        auto *imp = static_cast<KtDbSplineImp *>(KtDbSystemInternals::getImpObject(spline));
        imp->setSplineFlags(KtDbSplineImp::kFitMethod);
        imp->setKnotParameterization(2);
        imp->rebuildFitData();
    }
    return spline;
}

} // namespace

TEST_F(PvDbTwinSaveTest, BezierSplinesOfEveryMethodComeBackFromTheDwgFilesAsTheyWere)
{
    KtDbDatabase db(true, true);
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(blocks->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    (void)blocks->close();
    std::map<std::string, PvTwinGeometry> made;
    for (const bool fitMethod : {true, false}) {
        KtDbSpline *spline = twinBezierSpline(fitMethod ? 0.0 : 20.0, fitMethod);
        KtDbObjectId id;
        ASSERT_EQ(model->appendKtDbEntity(id, spline), Tavo::eOk);
        made[saveLoadHandle(id)] = twinGeometry(spline);
        (void)spline->close();
    }
    (void)model->close();

    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1027, KtDb::kDwgAC1015}) {
        SCOPED_TRACE(version);
        const std::string path = m_temp.path("splines-" + std::to_string(version) + ".dwg");
        ASSERT_EQ(db.saveAs(pvWiden(path).c_str(), false, version), Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(pvRoundTripLoad(read, path), Tavo::eOk);
        for (const auto &[handle, geometry] : made) {
            KtDbObjectId id;
            ASSERT_EQ(read.getKtDbObjectId(id, false, KtDbHandle(pvWiden(handle).c_str())),
                      Tavo::eOk)
                    << handle;
            KtDbEntity *entity = nullptr;
            ASSERT_EQ(ktdbOpenObjectAs(id, entity, KtDb::kForRead), Tavo::eOk);
            EXPECT_EQ(twinDifference(twinGeometry(entity), geometry), "") << handle;
            (void)entity->close();
        }
    }
}
