// The remembered centres and the intersection candidates of the entities under the aperture.
#include "PvOsnapCenterPtList.h"

#include "KtDbBlockReference.h"
#include "KtDbPolyline.h"
#include "PvSnapHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

PvOsnapCenterPtData *centerListEntry(double x, int marker = 0)
{
    auto *entry = new PvOsnapCenterPtData;
    entry->point = KtGePoint3d(x, 0, 0);
    entry->gsMarker = marker;
    return entry;
}

/// One intersection candidate as offered.
struct CrossSnapSeen
{
    KtGePoint3d point;
    KtDbObjectId first;
    KtDbObjectId second; ///< null for a self-crossing
};

std::vector<CrossSnapSeen> crossSnapAll(const TavoSelectSet &set, bool *answer = nullptr,
                                        std::function<bool()> goOn = nullptr)
{
    std::vector<CrossSnapSeen> seen;
    const bool result = tavoOSnapCrossPoints(
            set, goOn,
            [&seen](const KtGePoint3d &point, const TavoOSnapCrossEntity &first,
                    const TavoOSnapCrossEntity *second) {
                seen.push_back({point, first.entityId, second ? second->entityId : KtDbObjectId()});
            });
    if (answer)
        *answer = result;
    return seen;
}

} // namespace

TEST(PvOsnapCenterPtList, KeepsTheLastSixDistinctCentres)
{
    PvOsnapCenterPtList list;
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(list.addToList(centerListEntry(i)));
    EXPECT_EQ(list.length(), 6);

    // The seventh evicts the oldest.
    ASSERT_TRUE(list.addToList(centerListEntry(6)));
    EXPECT_EQ(list.length(), 6);
    EXPECT_EQ(list.find(KtGePoint3d(0, 0, 0), KtDbObjectId(), KtDbObjectId(), 0), -1);
    EXPECT_EQ(list.at(0)->point.x, 1.0);
    EXPECT_EQ(list.at(5)->point.x, 6.0);

    // An equal entry (its point within tolerance) is refused and stays the caller's; another
    // marker makes it a different centre.
    std::unique_ptr<PvOsnapCenterPtData> same(centerListEntry(3.0 + 1e-12));
    EXPECT_FALSE(list.addToList(same.get()));
    EXPECT_FALSE(list.addToList(nullptr));
    EXPECT_EQ(list.find(*same), 2);
    ASSERT_TRUE(list.addToList(centerListEntry(3.0, 7)));
    EXPECT_EQ(list.at(0)->point.x, 2.0);

    EXPECT_FALSE(list.removeFromList(6));
    EXPECT_FALSE(list.removeFromList(-1));
    EXPECT_EQ(list.at(6), nullptr);
    EXPECT_TRUE(list.removeFromList(0));
    EXPECT_EQ(list.length(), 5);
    list.clearList();
    EXPECT_EQ(list.length(), 0);
}

TEST(PvOsnapCenterPtList, CentresInTheApertureSquare)
{
    PvOsnapCenterPtList list;
    ASSERT_TRUE(list.addToList(centerListEntry(10)));
    ASSERT_TRUE(list.addToList(centerListEntry(20)));
    ASSERT_TRUE(list.addToList(centerListEntry(25)));
    TavoViewport viewport;
    std::vector<const PvOsnapCenterPtData *> found;
    // Bounds included; 25 lies outside.
    tavoOSnapCentersInSquare(list, viewport, KtGePoint3d(10, -1, 0), KtGePoint3d(20, 1, 0), found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->point.x, 10.0);
    EXPECT_EQ(found[1]->point.x, 20.0);
    found.clear();
    tavoOSnapCentersInSquare(list, viewport, KtGePoint3d(30, -1, 0), KtGePoint3d(40, 1, 0), found);
    EXPECT_TRUE(found.empty());
}

TEST_F(PvSnapHarness, CentreOfCircleArcAndEllipseOnly)
{
    const KtDbObjectId circle = addCircle(3, 4, 2);
    const KtDbObjectId line = addLine(1, 1, 5, 5);
    KtDbCurve *curve = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(circle, curve, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(getCenter(curve), KtGePoint3d(3, 4, 0));
    (void)curve->close();
    ASSERT_EQ(ktdbOpenObjectAs(line, curve, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(getCenter(curve), KtGePoint3d::kOrigin);
    (void)curve->close();
    EXPECT_EQ(getCenter(nullptr), KtGePoint3d::kOrigin);
}

TEST_F(PvSnapHarness, TwoCrossingLinesGiveOneIntersection)
{
    const KtDbObjectId a = addLine(0, 0, 10, 10);
    const KtDbObjectId b = addLine(0, 10, 10, 0);
    const KtDbObjectId c = addLine(20, 0, 30, 0); // meets neither
    TavoSelectSet set;
    set.append(a);
    set.append(b);
    set.append(c);
    bool answer = false;
    const std::vector<CrossSnapSeen> seen = crossSnapAll(set, &answer);
    EXPECT_TRUE(answer);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].point.isEqualTo(KtGePoint3d(5, 5, 0)));
    EXPECT_EQ(seen[0].first, a);
    EXPECT_EQ(seen[0].second, b);

    // A single line gives nothing; an empty set answers false.
    TavoSelectSet single;
    single.append(a);
    EXPECT_TRUE(crossSnapAll(single).empty());
    TavoSelectSet empty;
    EXPECT_TRUE(crossSnapAll(empty, &answer).empty());
    EXPECT_FALSE(answer);
}

TEST_F(PvSnapHarness, ASelfCrossingPolylineGivesItsOwnCrossings)
{
    // A bow tie crossing itself at (5, 5).
    auto *bowTie = new KtDbPolyline;
    const KtGePoint2d corners[] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    for (unsigned i = 0; i < 4; ++i)
        ASSERT_EQ(bowTie->addVertexAt(i, corners[i]), Tavo::eOk);
    const KtDbObjectId id = addEntity(bowTie);
    TavoSelectSet set;
    set.append(id);
    const std::vector<CrossSnapSeen> seen = crossSnapAll(set);
    ASSERT_FALSE(seen.empty());
    bool crossing = false;
    for (const CrossSnapSeen &s : seen) {
        EXPECT_EQ(s.first, id);
        EXPECT_TRUE(s.second.isNull());
        crossing = crossing || s.point.isEqualTo(KtGePoint3d(5, 5, 0));
    }
    EXPECT_TRUE(crossing);
}

TEST_F(PvSnapHarness, AnInterruptionEndsTheIntersectionSnap)
{
    TavoSelectSet set;
    set.append(addLine(0, 0, 10, 10));
    set.append(addLine(0, 10, 10, 0));
    set.append(addLine(0, 5, 10, 5));
    // Asked once before the work and once per pair: the second pair is not tested.
    int asked = 0;
    bool answer = true;
    const std::vector<CrossSnapSeen> seen =
            crossSnapAll(set, &answer, [&asked] { return ++asked <= 2; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(asked, 3);
}
