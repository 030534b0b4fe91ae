// The inverted clip: its polygon, and the record that carries a filter's own boundary through a
// file and back, on the corpus's clipped blocks among others.

#include "KtDbBlockReference.h"
#include "KtDbDictionary.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbIndex.h"
#include "KtDbSpatialFilter.h"
#include "KtDbSpatialFilterImp.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbSaveLoadTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Checks the inverted clip at three levels: the polygon computed from a boundary and a rectangle,
// one filter taken through the save and restore steps, and corpus drawings saved and read again.
// Constants for two filters of one corpus drawing serve both the plain computation and the corpus
// test. The helpers copy a filter's state into plain values and close the object, so later
// comparisons need nothing open. The corpus tests are skipped where there is no corpus.
KtArray<KtGePoint2d> clipPoints(const std::vector<KtGePoint2d> &points)
{
    KtArray<KtGePoint2d> out(0, 8);
    for (const KtGePoint2d &p : points)
        out.append(p);
    return out;
}

/// How often p occurs in points, within 1e-9.
int clipOccurrences(const KtArray<KtGePoint2d> &points, const KtGePoint2d &p)
{
    KtGeTol tol;
    // The tolerance must stay well under the width of the slit, 0.00004 in filter 811, or points
    // on its two sides would count as one.
    tol.setPointTol(1e-9);
    int count = 0;
    for (int i = 0; i < points.length(); ++i)
        count += points[i].isEqualTo(p, tol) ? 1 : 0;
    return count;
}

// A wrong length ends this helper before the loop can index past the shorter list. It does not end
// the calling test, which goes on with its next check.
void expectClipPoints(const KtArray<KtGePoint2d> &actual, const std::vector<KtGePoint2d> &expected)
{
    ASSERT_EQ(actual.length(), static_cast<int>(expected.size()));
    for (int i = 0; i < actual.length(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9);
    }
}

// Filter 811 of examples_dxf__xclip.dxf: the kept boundary, its rectangle and the polygon of
// the record's compare section.
const std::vector<KtGePoint2d> kClip811Kept = {{27.565761894549, 8.838387165129},
                                               {31.012402214919, 11.385903923664}};
const KtGeExtents2d kClip811Rectangle(KtGePoint2d(25.394047593269, 6.147335817091),
                                      KtGePoint2d(33.094047593269, 13.847335817091));
const std::vector<KtGePoint2d> kClip811Inverted = {
        {27.565761894549, 11.385903923664}, {31.012402214919, 11.385903923664},
        {33.094047593269, 11.385903923664}, {33.094047593269, 13.847335817091},
        {25.394047593269, 13.847335817091}, {25.394047593269, 6.147335817091},
        {33.094047593269, 6.147335817091},  {33.094047593269, 11.385863923664},
        {31.012402214919, 11.385863923664}, {31.012402214919, 8.838387165129},
        {27.565761894549, 8.838387165129}};
// Filter 825: its nearest point comes first and the slit leaves by the closing edge.
const std::vector<KtGePoint2d> kClip825Kept = {
        {34.938399335129, 13.236809066789}, {42.313863019801, 13.236809066789},
        {42.313863019801, 6.820808571821},  {34.940098359245, 6.820808571821},
        {34.940098359245, 8.711822412189},  {40.922362269341, 8.711822412189},
        {40.922362269341, 11.875405314944}, {34.940098359245, 11.875405314944}};
// The first point lies 0.378 from the left side, closer than the points at x = 34.940 with 0.380,
// and closer than the gaps of about 0.57 on the right, 0.61 below and 0.67 above.
const KtGeExtents2d kClip825Rectangle(KtGePoint2d(34.560172719348, 6.211753025165),
                                      KtGePoint2d(42.881158266536, 13.911753025165));

// The corners run clockwise from the minimum point. The callers only count occurrences, so they do
// not depend on that order.
std::vector<KtGePoint2d> clipCorners(const KtGeExtents2d &r)
{
    return {r.minPoint(), KtGePoint2d(r.minPoint().x, r.maxPoint().y), r.maxPoint(),
            KtGePoint2d(r.maxPoint().x, r.minPoint().y)};
}

TEST(KtDbInvertedClipTest, PolygonCutsTheBoundaryOutOfTheRectangle)
{
    KtArray<KtGePoint2d> out(0, 8);
    ASSERT_EQ(ktdbComputeInvertedClip(clipPoints(kClip811Kept), kClip811Rectangle, out), Tavo::eOk);
    expectClipPoints(out, kClip811Inverted);

    // The whole boundary, then the slit, the rectangle once round and back along the slit.
    out.removeAll();
    ASSERT_EQ(ktdbComputeInvertedClip(clipPoints(kClip825Kept), kClip825Rectangle, out), Tavo::eOk);
    // 8 boundary points, 4 outer corners and 3 more points for the slit make 15.
    EXPECT_EQ(out.length(), 15);
    for (const KtGePoint2d &p : kClip825Kept)
        EXPECT_EQ(clipOccurrences(out, p), 1);
    for (const KtGePoint2d &corner : clipCorners(kClip825Rectangle))
        EXPECT_EQ(clipOccurrences(out, corner), 1);
    // The boundary must open the polygon in its stored order, which the occurrence counts above
    // would not show.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(out[i].isEqualTo(kClip825Kept[static_cast<size_t>(i)]));

    // Two points against their own rectangle: the nearest is the first, on side 0.
    out.removeAll();
    const KtGeExtents2d square(KtGePoint2d(0, 0), KtGePoint2d(10, 10));
    ASSERT_EQ(ktdbComputeInvertedClip(clipPoints({{0, 0}, {10, 10}}), square, out), Tavo::eOk);
    // Two points again expand to four corners, so 4 + 7 = 11. Here the boundary's corners coincide
    // with the outer ones, so a corner may occur more than once and the check below asks for at
    // least one.
    EXPECT_EQ(out.length(), 11);
    for (const KtGePoint2d &corner : clipCorners(square))
        EXPECT_GE(clipOccurrences(out, corner), 1);

    out.removeAll();
    // An empty boundary is no error and does not yield the bare rectangle, so a caller must look
    // at the length as well as the status.
    ASSERT_EQ(ktdbComputeInvertedClip(KtArray<KtGePoint2d>(), square, out), Tavo::eOk);
    EXPECT_EQ(out.length(), 0);
}

class KtDbInvertedClipSaveTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbInvertedClipSaveTest() : PvDbSaveLoadDrawingTest(true) {}

    static KtDbSpatialFilterImp *imp(KtDbObject *filter)
    {
        // The cast is unchecked, so the object passed in must be a spatial filter. Code that
        // starts from an arbitrary object tests it with KtDbSpatialFilter::cast first.
        return static_cast<KtDbSpatialFilterImp *>(KtDbSystemInternals::getImpObject(filter));
    }

    /// Whether the filter's extension dictionary holds the record of the inverted clip.
    static bool hasRecord(const KtDbObject *filter)
    {
        // The tests run from left to right, so the dictionary is opened only when its id is
        // neither null nor erased. A filter without an extension dictionary simply has no record.
        KtDbObject *extension = nullptr;
        if (filter->extensionDictionary().isNull() || filter->extensionDictionary().isErased()
            || ktdbOpenKtDbObject(extension, filter->extensionDictionary(), KtDb::kForRead)
                       != Tavo::eOk)
            return false;
        const auto *dict = KtDbDictionary::cast(extension);
        // The answer is taken before the close, because the dictionary pointer must not be used
        // afterwards. A null dict, from an object of another class, counts as no record.
        const bool has = dict && dict->has(L"ACAD_XREC_ROUNDTRIP");
        (void)extension->close();
        return has;
    }
};

TEST_F(KtDbInvertedClipSaveTest, EmptyCacheComputesInTheClipExtents)
{
    KtDbSpatialFilter filter(clipPoints({{0, 0}, {4, 0}, {4, 3}}), KtGeVector3d(0, 0, 1), 0, 1e300,
                             1e300, true);
    KtDbSpatialFilterImp *filterImp = imp(&filter);
    filterImp->setInverted(true);
    const KtArray<KtGePoint2d> &polygon = filterImp->invertedClip();
    // No rectangle was given, so the extents of the points serve, from (0, 0) to (4, 3). The three
    // boundary points gain 4 corners and 3 slit points.
    EXPECT_EQ(polygon.length(), 3 + 7);
    // This corner belongs to the extents but not to the triangle, so finding it shows which
    // rectangle was used.
    EXPECT_EQ(clipOccurrences(polygon, KtGePoint2d(0, 3)), 1);
    // One point stands for itself and is not cached.
    KtDbSpatialFilter single(clipPoints({{1, 1}}), KtGeVector3d(0, 0, 1), 0, 1e300, 1e300, true);
    imp(&single)->setInverted(true);
    EXPECT_EQ(imp(&single)->invertedClip().length(), 1);
    imp(&single)->setInvertedClip(KtArray<KtGePoint2d>());
}

TEST_F(KtDbInvertedClipSaveTest, AnOlderFileCarriesTheClipAndTheDrawingKeepsItsOwn)
{
    auto *reference = new KtDbBlockReference;
    ASSERT_EQ(db->addKtDbObject(reference), Tavo::eOk);
    auto *filter = new KtDbSpatialFilter(clipPoints(kClip811Kept), KtGeVector3d(0, 0, 1), 0, 1e300,
                                         1e300, true);
    ASSERT_EQ(KtDbIndexFilterManager::addFilter(reference, filter), Tavo::eOk);
    imp(filter)->setInverted(true);
    // The id is taken while the filter is still open, since the pointer is not to be used after
    // the close. The filter is reached through this id from here on.
    const KtDbObjectId filterId = filter->objectId();
    ASSERT_EQ(filter->close(), Tavo::eOk);
    ASSERT_EQ(reference->close(), Tavo::eOk);

    KtDbObject *object = nullptr;
    // Write access is needed because the save step changes the filter itself: it replaces the
    // points and adds the record.
    ASSERT_EQ(ktdbOpenKtDbObject(object, filterId, KtDb::kForWrite), Tavo::eOk);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    // Too old a file, or a filter that is not inverted, is left alone.
    EXPECT_EQ(imp(object)->decomposeForSave(KtDb::kDwgAC1009, replacement, replacementId, exchange),
              Tavo::eUnsupportedFileFormat);
    // The refusal must come before anything is changed, so no record may have been left behind.
    EXPECT_FALSE(hasRecord(object));
    ASSERT_EQ(imp(object)->decomposeForSave(KtDb::kDwgAC1015, replacement, replacementId, exchange),
              Tavo::eOk);
    EXPECT_TRUE(hasRecord(object));
    // During the save the filter's own points are the inverted polygon: the two kept points have
    // become 11, as for the square above. The original boundary then has to come back from the
    // record.
    EXPECT_EQ(imp(object)->m_points.length(), imp(object)->invertedClip().length());
    // The save's restore step gives the filter its own boundary back and drops the record.
    ASSERT_EQ(imp(object)->composeForLoad(object, 0, KtDb::kDwgAC1015), Tavo::eOk);
    EXPECT_FALSE(hasRecord(object));
    EXPECT_TRUE(imp(object)->isInverted());
    expectClipPoints(imp(object)->m_points, kClip811Kept);
    ASSERT_EQ(object->close(), Tavo::eOk);
}

/// The inverted flag and both polygons of the filters with those handles.
struct ClipState
{
    // Stays false when the handle names nothing, the object does not open or it is no spatial
    // filter. The other fields then hold only their defaults, so test this one first.
    bool found = false;
    bool inverted = false;
    bool record = false;
    std::vector<KtGePoint2d> boundary;
    std::vector<KtGePoint2d> polygon;
};

class KtDbInvertedClipCorpusTest : public KtDbInvertedClipSaveTest
{
protected:
    static ClipState state(KtDbDatabase &drawing, const wchar_t *handle)
    {
        ClipState out;
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        if (drawing.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk || id.isNull()
            || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            return out;
        // The class test guards the unchecked cast in imp(). An object of another class is still
        // closed below and reported as not found.
        if (KtDbSpatialFilter::cast(object)) {
            out.found = true;
            KtDbSpatialFilterImp *filterImp = imp(object);
            out.inverted = filterImp->isInverted();
            out.record = hasRecord(object);
            for (int i = 0; i < filterImp->m_points.length(); ++i)
                out.boundary.push_back(filterImp->m_points[i]);
            // The points are copied out one by one because the filter is closed before the state
            // is returned.
            const KtArray<KtGePoint2d> &polygon = filterImp->invertedClip();
            for (int i = 0; i < polygon.length(); ++i)
                out.polygon.push_back(polygon[i]);
        }
        (void)object->close();
        return out;
    }

    static void expectInverted(KtDbDatabase &drawing)
    {
        const ClipState s811 = state(drawing, L"811");
        ASSERT_TRUE(s811.found);
        EXPECT_TRUE(s811.inverted);
        // A loaded filter must have taken its boundary from the record and dropped it, so a record
        // still present means that the restore step did not finish.
        EXPECT_FALSE(s811.record);
        expectClipPoints(clipPoints(s811.boundary), kClip811Kept);
        expectClipPoints(clipPoints(s811.polygon), kClip811Inverted);
        const ClipState s825 = state(drawing, L"825");
        ASSERT_TRUE(s825.found);
        EXPECT_TRUE(s825.inverted);
        EXPECT_FALSE(s825.record);
        // Only the boundary of this filter is compared with constants. Its polygon is covered by
        // count and occurrence in the computation test.
        expectClipPoints(clipPoints(s825.boundary), kClip825Kept);
    }
};

// The same expectations are applied three times: after the DXF load, after the save on the drawing
// in memory, and on the drawing read back from the DWG file.
TEST_F(KtDbInvertedClipCorpusTest, XclipFiltersLoadInvertedAndSurviveAnR2000Save)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    const std::string path = pvDbCorpusPath() + "/dxf/ezdxf/examples_dxf__xclip.dxf";
    KtDbDatabase source(false, true);
    ASSERT_EQ(source.dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
    expectInverted(source);

    const std::wstring dwg = tempPath("invertedclip", ".dwg");
    // AC1015 is the version for which the single filter test sees the polygon swapped in, so this
    // save takes the real file through that path.
    ASSERT_EQ(source.saveAs(dwg.c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    // The drawing in memory is as it was.
    expectInverted(source);
    KtDbDatabase reopened(false, true);
    ASSERT_EQ(reopened.readDwgFile(dwg.c_str()), Tavo::eOk);
    std::remove(std::string(dwg.begin(), dwg.end()).c_str());
    expectInverted(reopened);
}

} // namespace

namespace {

/// Every spatial filter of the drawing by handle: its definition and inverted clip as text.
std::map<std::string, std::string> clipFilters(KtDbDatabase &drawing)
{
    // Keyed by handle, two drawings compare equal whatever the order of their handle tables, and a
    // filter that is lost or changes its handle shows up as a difference.
    std::map<std::string, std::string> out;
    KtDbHandleTable *handles = KtDbSystemInternals::getImpDatabase(&drawing)->handleTable();
    KtDbStubTableIterator walk(handles);
    for (walk.start(); !walk.done(); walk.next()) {
        KtDbStub *stub = walk.stub();
        KtDbObject *object = nullptr;
        // Entries without a stub, erased objects and objects that do not open are passed over. A
        // filter that stops opening is therefore missing from the map instead of raising an error
        // here.
        if (!stub || stub->isSet(KtDbStub::kErased)
            || ktdbOpenKtDbObject(object, KtDbObjectId(stub), KtDb::kForRead) != Tavo::eOk)
            continue;
        if (KtDbSpatialFilter::cast(object)) {
            const auto *imp =
                    static_cast<KtDbSpatialFilterImp *>(KtDbSystemInternals::getImpObject(object));
            std::string text = imp->isInverted() ? "inverted" : "plain";
            text += imp->isEnabled() ? " on" : " off";
            for (int i = 0; i < imp->m_points.length(); ++i)
                text += " " + saveLoadPoint(KtGePoint3d(imp->m_points[i].x, imp->m_points[i].y, 0));
            // The normal is a vector, so it is added to the origin to become a point that
            // saveLoadPoint can print.
            text += " n" + saveLoadPoint(KtGePoint3d::kOrigin + imp->m_normal) + " o"
                    + saveLoadPoint(imp->m_point) + " f" + saveLoadNumber(imp->m_frontClipZ) + " b"
                    + saveLoadNumber(imp->m_backClipZ);
            // Three rows of four columns hold the whole of an affine transform, as its last row is
            // always 0 0 0 1.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    text += " " + saveLoadNumber(imp->m_inverseBlockRefXform(r, c)) + "/"
                            + saveLoadNumber(imp->m_toClipSpace(r, c));
            out[saveLoadHandle(object->objectId())] = text;
        }
        (void)object->close();
    }
    return out;
}

} // namespace

TEST_F(KtDbInvertedClipCorpusTest, EverySpatialFilterOfTheCorpusComesBackFromADxfSave)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    int filters = 0;
    int files = 0;
    pvDbForEachCorpusDxf("AC1012", "AC1027", [&](const std::string &path, const std::string &) {
        const std::string full = pvDbCorpusPath() + "/" + path;
        KtDbDatabase source(false, true);
        // A drawing that does not load is skipped without a failure here. If it is one of those
        // with filters, the totals at the end fall short and the test fails there.
        if (source.dxfIn(std::wstring(full.begin(), full.end()).c_str()) != Tavo::eOk)
            return true;
        const std::map<std::string, std::string> before = clipFilters(source);
        if (before.empty())
            return true;
        SCOPED_TRACE(path);
        ++files;
        filters += static_cast<int>(before.size());
        const std::wstring out = tempPath("clipcorpus");
        // EXPECT is needed inside this lambda: an ASSERT would return without a value, which does
        // not compile where a bool is returned.
        EXPECT_EQ(source.dxfOut(out.c_str()), Tavo::eOk);
        // Writing must leave the source as it was, so it is compared with its state before the
        // save as well as with the copy read back.
        EXPECT_EQ(clipFilters(source), before);
        KtDbDatabase read(false, true);
        EXPECT_EQ(read.dxfIn(out.c_str()), Tavo::eOk);
        std::remove(std::string(out.begin(), out.end()).c_str());
        EXPECT_EQ(clipFilters(read), before);
        return true;
    });
    // Exact totals keep the test from passing with nothing compared. They are tied to the corpus
    // and change when a drawing with spatial filters in this version range is added or removed.
    EXPECT_EQ(files, 5);
    EXPECT_EQ(filters, 22);
}
