// The spatial filter: its definition and clip extents, its DWG and DXF forms, and the filter
// manager that keeps filters in a block reference's "ACAD_FILTER" dictionary.

#include "KtDbSpatialFilter.h"

#include "KtDbBlockReference.h"
#include "KtDbDictionary.h"
#include "KtDbExtents.h"
#include "KtDbIndex.h"
#include "KtDbLayerFilter.h"
#include "KtDbSpatialFilterImp.h"
#include "KtDbSystemInternals.h"
#include "PvDwgFileStreamFiler.h"
#include "PvFlatMemBuf.h"
#include "PvXrecDxfRecorder.h"
#include "PvXrecTestFiler.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

KtDbSpatialFilterImp *filterImp(KtDbSpatialFilter &filter)
{
    return static_cast<KtDbSpatialFilterImp *>(KtDbSystemInternals::getImpObject(&filter));
}

KtArray<KtGePoint2d> filterPoints(std::initializer_list<KtGePoint2d> points)
{
    KtArray<KtGePoint2d> out(0, 8);
    for (const KtGePoint2d &p : points)
        out.append(p);
    return out;
}

class KtDbSpatialFilterTest : public PvXrecDbTest
{};

TEST_F(KtDbSpatialFilterTest, DefinitionComesBackWithItsClipPlanes)
{
    struct Case
    {
        const char *name;
        double front;
        double back;
        bool clipFront;
        bool clipBack;
    };

    const Case cases[] = {
            {"no planes", 1e300, 1e300, false, false},
            {"front 5", 5.0, 1e300, true, false},
            {"both", 5.0, -2.0, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbSpatialFilter filter(filterPoints({{0, 0}, {10, 10}}), KtGeVector3d(0, 0, 1), 2.5,
                                 c.front, c.back, true);
        KtDbSpatialFilterImp *imp = filterImp(filter);
        EXPECT_EQ(imp->m_clipFront, c.clipFront);
        EXPECT_EQ(imp->m_clipBack, c.clipBack);
        KtArray<KtGePoint2d> points;
        KtGeVector3d normal;
        double elevation = 0, front = 0, back = 0;
        bool enabled = false;
        ASSERT_EQ(filter.getDefinition(points, normal, elevation, front, back, enabled), Tavo::eOk);
        EXPECT_EQ(points.length(), 2);
        EXPECT_TRUE(normal.isEqualTo(KtGeVector3d(0, 0, 1)));
        EXPECT_DOUBLE_EQ(elevation, 2.5);
        EXPECT_EQ(front, c.front);
        EXPECT_EQ(back, c.back);
        EXPECT_TRUE(enabled);
        EXPECT_EQ(filter.indexClass(), KtDbSpatialFilter::desc());
    }
}

TEST_F(KtDbSpatialFilterTest, ClipExtentsNeedTwoPointsAndSpanTheBoundary)
{
    KtDbSpatialFilter filter(filterPoints({{0, 0}, {10, 10}}), KtGeVector3d(0, 0, 1), 0, 1e300,
                             1e300, true);
    KtDbExtents box;
    ASSERT_EQ(filterImp(filter)->clipExtents(box), Tavo::eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(KtGePoint3d(0, 0, -1e300)));
    EXPECT_TRUE(box.maxPoint().isEqualTo(KtGePoint3d(10, 10, 1e300)));
    // The world bounds use a finite depth; outside a database there is no reference to move by.
    ASSERT_EQ(filter.queryBounds(box), Tavo::eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(KtGePoint3d(0, 0, -1e10)));
    EXPECT_TRUE(box.maxPoint().isEqualTo(KtGePoint3d(10, 10, 1e10)));
    KtGePoint3d from, to;
    KtGeVector3d up;
    KtGeVector2d field;
    ASSERT_EQ(filter.getVolume(from, to, up, field), Tavo::eOk);
    EXPECT_TRUE(to.isEqualTo(KtGePoint3d(5, 5, 0)));
    EXPECT_TRUE(from.isEqualTo(KtGePoint3d(5, 5, -1)));
    EXPECT_TRUE(field.isEqualTo(KtGeVector2d(10, 10)));

    // Left of the clip by more than the tolerance, and overlapping it whatever the depth.
    EXPECT_FALSE(filter.clipVolumeIntersectsExtents(
            KtDbExtents(KtGePoint3d(-5, 0, 0), KtGePoint3d(-1, 5, 0))));
    EXPECT_TRUE(filter.clipVolumeIntersectsExtents(
            KtDbExtents(KtGePoint3d(5, 5, 1e200), KtGePoint3d(20, 20, 1e201))));
    ASSERT_EQ(filter.setPerspectiveCamera(KtGePoint3d(1, 2, 3)), Tavo::eOk);
    EXPECT_TRUE(filter.hasPerspectiveCamera());
    EXPECT_FALSE(filter.clipVolumeIntersectsExtents(
            KtDbExtents(KtGePoint3d(5, 5, 0), KtGePoint3d(6, 6, 0))));

    // One point: no clip yet, said by status rather than by an exception.
    KtDbSpatialFilter single(filterPoints({{1, 1}}), KtGeVector3d(0, 0, 1), 0, 1e300, 1e300, true);
    EXPECT_EQ(filterImp(single)->clipExtents(box), Tavo::eNotInitializedYet);
    EXPECT_TRUE(box.minPoint().isEqualTo(KtGePoint3d(1e20, 1e20, 1e20)));
    EXPECT_EQ(single.queryBounds(box), Tavo::eNotInitializedYet);
    EXPECT_EQ(single.getVolume(from, to, up, field), Tavo::eNotInitializedYet);
    EXPECT_FALSE(single.clipVolumeIntersectsExtents(box));
}

TEST_F(KtDbSpatialFilterTest, DefinitionRefusesMorePointsThanAFileCounts)
{
    KtArray<KtGePoint2d> points(0, 8);
    for (int i = 0; i < KtDbSpatialFilterImp::kMaxBoundaryPoints; ++i)
        points.append(KtGePoint2d(i, i % 7));
    KtDbSpatialFilter filter;
    ASSERT_EQ(filter.setDefinition(points, KtGeVector3d(0, 0, 1), 0, 1e300, 1e300, true),
              Tavo::eOk);
    points.append(KtGePoint2d(-1, -1));
    EXPECT_EQ(filter.setDefinition(points, KtGeVector3d(0, 0, 1), 0, 1e300, 1e300, true),
              Tavo::eInvalidInput);
    EXPECT_EQ(filterImp(filter)->m_points.length(), KtDbSpatialFilterImp::kMaxBoundaryPoints);
}

TEST_F(KtDbSpatialFilterTest, OnlyUndoAndCopyFilersCarryTheInvertedClip)
{
    KtDbSpatialFilter filter(filterPoints({{1, 1}, {2, 1}, {2, 2}}), KtGeVector3d(0, 0, 1), 3, 7,
                             1e300, false);
    filterImp(filter)->setInverted(true);
    filterImp(filter)->setInvertedClip(filterPoints({{0, 0}, {5, 0}, {5, 5}, {0, 5}}));
    for (const int type : {int(KtDb::kUndoFiler), int(KtDb::kCopyFiler)}) {
        SCOPED_TRACE(type);
        PvXrecTestFiler filer(type);
        ASSERT_EQ(filter.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbSpatialFilter back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        KtDbSpatialFilterImp *imp = filterImp(back);
        EXPECT_TRUE(imp->isInverted());
        EXPECT_EQ(imp->invertedClip().length(), 4);
        EXPECT_EQ(imp->m_points.length(), 3);
        EXPECT_FALSE(imp->isEnabled());
        EXPECT_EQ(imp->m_frontClipZ, 7.0);
        EXPECT_EQ(imp->m_backClipZ, 1e300);
        EXPECT_TRUE(imp->m_toClipSpace.isEqualTo(filterImp(filter)->m_toClipSpace));
    }
    // A file holds neither: the record of the inverted clip carries them.
    auto *stored = static_cast<KtDbSpatialFilter *>(added(new KtDbSpatialFilter));
    ASSERT_EQ(stored->setDefinition(filterPoints({{1, 1}, {2, 1}, {2, 2}}), KtGeVector3d(0, 0, 1),
                                    0, 1e300, 1e300, true),
              Tavo::eOk);
    filterImp(*stored)->setInverted(true);
    PvFlatMemBuf buf;
    {
        PvDwgFileStreamFiler writer;
        (void)writer.setDatabase(db);
        (void)writer.setDwgVer(KtDb::kDwgAC1018, KtDb::kMaintenanceReleaseCurrent);
        writer.openW(&buf, nullptr);
        ASSERT_EQ(stored->dwgOutFields(&writer), Tavo::eOk);
        writer.close();
    }
    buf.rewind();
    PvDwgFileStreamFiler reader;
    (void)reader.setDatabase(db);
    (void)reader.setDwgVer(KtDb::kDwgAC1018, KtDb::kMaintenanceReleaseCurrent);
    reader.openR(&buf, nullptr);
    auto *read = static_cast<KtDbSpatialFilter *>(added(new KtDbSpatialFilter));
    ASSERT_EQ(read->dwgInFields(&reader), Tavo::eOk);
    EXPECT_FALSE(filterImp(*read)->isInverted());
    EXPECT_EQ(filterImp(*read)->m_points.length(), 3);
    EXPECT_EQ(read->close(), Tavo::eOk);
    EXPECT_EQ(stored->close(), Tavo::eOk);

    // DXF the same way: the inverted groups only for a filer that is not a file's.
    auto *written = static_cast<KtDbSpatialFilter *>(added(new KtDbSpatialFilter));
    ASSERT_EQ(written->setDefinition(filterPoints({{1, 1}, {2, 1}, {2, 2}}), KtGeVector3d(0, 0, 1),
                                     3, 7, 1e300, false),
              Tavo::eOk);
    filterImp(*written)->setInverted(true);
    filterImp(*written)->setInvertedClip(filterPoints({{0, 0}, {5, 0}, {5, 5}, {0, 5}}));
    for (const int type : {0, 3}) {
        PvXrecDxfRecorder out(KtDb::kDwgCurrent, type, db);
        ASSERT_EQ(written->dxfOutFields(&out), Tavo::eOk);
        const std::vector<short> codes = out.codes();
        const long inverted = std::count(codes.begin(), codes.end(), short(12));
        EXPECT_EQ(inverted, type == 0 ? 0 : 4);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), short(40)), 25);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), short(280)), type == 0 ? 0 : 1);
    }
    EXPECT_EQ(written->close(), Tavo::eOk);
}

std::string filterDxf(const std::string &groups)
{
    return "0\nSPATIAL_FILTER\n5\n2A\n330\n0\n100\nAcDbFilter\n100\nAcDbSpatialFilter\n" + groups;
}

std::string filterMatrixGroups(double shiftX)
{
    std::string out;
    const double values[12] = {1, 0, 0, shiftX, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int m = 0; m < 2; ++m)
        for (double v : values)
            out += "40\n" + std::to_string(m == 0 ? v : (v == shiftX ? 0.0 : v)) + "\n";
    return out;
}

TEST_F(KtDbSpatialFilterTest, DxfTakesTheAnnouncedPointsAndTwentyFourTransformValues)
{
    PvXrecDxfObjects in(db, filterDxf("70\n3\n10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n3\n10\n9\n"
                                      "20\n9\n210\n0\n220\n0\n230\n1\n11\n0\n21\n0\n31\n0\n71\n1\n"
                                      "72\n1\n40\n5.5\n73\n0\n"
                                      + filterMatrixGroups(-2.5)));
    KtDbSpatialFilter filter;
    ASSERT_EQ(filter.dxfIn(in.filer.get()), Tavo::eOk);
    KtDbSpatialFilterImp *imp = filterImp(filter);
    ASSERT_EQ(imp->m_points.length(), 3);
    EXPECT_TRUE(imp->m_points[2].isEqualTo(KtGePoint2d(4, 3)));
    EXPECT_TRUE(imp->m_clipFront);
    EXPECT_EQ(imp->m_frontClipZ, 5.5);
    EXPECT_FALSE(imp->m_clipBack);
    EXPECT_EQ(imp->m_backClipZ, 1e300);
    EXPECT_DOUBLE_EQ(imp->m_inverseBlockRefXform(0, 3), -2.5);
    EXPECT_TRUE(imp->m_toClipSpace.isEqualTo(KtGeMatrix3d::kIdentity));

    // A transform value in a group other than 40 is refused, not taken.
    std::string broken = filterMatrixGroups(1.0);
    broken.replace(broken.find("40\n"), 2, "41");
    broken.replace(broken.find("40\n", 40), 2, "42");
    PvXrecDxfObjects bad(db, filterDxf("70\n2\n10\n0\n20\n0\n10\n1\n20\n1\n73\n0\n" + broken));
    KtDbSpatialFilter refused;
    EXPECT_EQ(refused.dxfIn(bad.filer.get()), Tavo::eBadDxfSequence);
}

TEST_F(KtDbSpatialFilterTest, ManagerKeepsOneSpatialFilterAndAnonymousOthers)
{
    auto *reference = static_cast<KtDbBlockReference *>(added(new KtDbBlockReference));
    EXPECT_EQ(KtDbIndexFilterManager::numFilters(reference), 0);
    auto *first = static_cast<KtDbSpatialFilter *>(new KtDbSpatialFilter);
    ASSERT_EQ(KtDbIndexFilterManager::addFilter(reference, first), Tavo::eOk);
    const KtDbObjectId firstId = first->objectId();
    ASSERT_FALSE(firstId.isNull());
    ASSERT_EQ(first->close(), Tavo::eOk);
    auto *second = new KtDbSpatialFilter;
    ASSERT_EQ(KtDbIndexFilterManager::addFilter(reference, second), Tavo::eOk);
    const KtDbObjectId secondId = second->objectId();
    ASSERT_EQ(second->close(), Tavo::eOk);
    EXPECT_TRUE(firstId.isErased());
    EXPECT_EQ(KtDbIndexFilterManager::numFilters(reference), 1);

    KtDbFilter *found = nullptr;
    ASSERT_EQ(KtDbIndexFilterManager::getFilter(reference, KtDbSpatialFilter::desc(),
                                                KtDb::kForRead, found),
              Tavo::eOk);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->objectId(), secondId);
    ASSERT_EQ(found->close(), Tavo::eOk);
    // The class must match exactly.
    ASSERT_EQ(
            KtDbIndexFilterManager::getFilter(reference, KtDbFilter::desc(), KtDb::kForRead, found),
            Tavo::eOk);
    EXPECT_EQ(found, nullptr);

    // Layer filters get keys of their own.
    for (int i = 0; i < 2; ++i) {
        auto *layers = new KtDbLayerFilter;
        ASSERT_EQ(KtDbIndexFilterManager::addFilter(reference, layers), Tavo::eOk);
        ASSERT_EQ(layers->close(), Tavo::eOk);
    }
    EXPECT_EQ(KtDbIndexFilterManager::numFilters(reference), 3);
    ASSERT_EQ(KtDbIndexFilterManager::getFilter(reference, 0, KtDb::kForRead, found), Tavo::eOk);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->close(), Tavo::eOk);
    ASSERT_EQ(KtDbIndexFilterManager::getFilter(reference, 3, KtDb::kForRead, found), Tavo::eOk);
    EXPECT_EQ(found, nullptr);
    {
        KtDbObject *extension = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(extension, reference->extensionDictionary(), KtDb::kForRead),
                  Tavo::eOk);
        KtDbObject *filters = nullptr;
        ASSERT_EQ(KtDbDictionary::cast(extension)->getAt(L"ACAD_FILTER", filters, KtDb::kForRead),
                  Tavo::eOk);
        auto *dict = KtDbDictionary::cast(filters);
        ASSERT_NE(dict, nullptr);
        EXPECT_TRUE(dict->isTreatElementsAsHard());
        EXPECT_TRUE(dict->has(L"SPATIAL"));
        KtDbDictionaryIterator *it = dict->newIterator();
        int anonymous = 0;
        for (; !it->done(); it->next())
            anonymous += std::wstring(it->name()).rfind(L"*A", 0) == 0 ? 1 : 0;
        delete it;
        EXPECT_EQ(anonymous, 2);
        ASSERT_EQ(filters->close(), Tavo::eOk);
        ASSERT_EQ(extension->close(), Tavo::eOk);
    }

    ASSERT_EQ(KtDbIndexFilterManager::removeFilter(reference, KtDbLayerFilter::desc()), Tavo::eOk);
    ASSERT_EQ(KtDbIndexFilterManager::removeFilter(reference, KtDbLayerFilter::desc()), Tavo::eOk);
    EXPECT_EQ(KtDbIndexFilterManager::numFilters(reference), 1);
    // The last filter takes "ACAD_FILTER" and the then empty extension dictionary with it.
    ASSERT_EQ(KtDbIndexFilterManager::removeFilter(reference, KtDbSpatialFilter::desc()),
              Tavo::eOk);
    EXPECT_TRUE(secondId.isErased());
    EXPECT_EQ(KtDbIndexFilterManager::numFilters(reference), 0);
    EXPECT_TRUE(reference->extensionDictionary().isNull()
                || reference->extensionDictionary().isErased());
    EXPECT_EQ(reference->close(), Tavo::eOk);
}

} // namespace
