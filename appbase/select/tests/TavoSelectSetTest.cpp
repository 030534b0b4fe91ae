// Selection sets: the uniqueness rule, lazy removal and compaction, sharing between copies, set
// algebra and the iterator's reads.
#include "TavoSelectSet.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbFullSubentPath.h"
#include "KtDbLine.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace selsett {

/// Distinct ids that are never opened; they order as their numbers.
KtDbObjectId selsetId(int n)
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(std::uintptr_t(n) * 16));
}

const KtDbObjectId kA = selsetId(1);
const KtDbObjectId kB = selsetId(2);
const KtDbObjectId kC = selsetId(3);
const KtDbObjectId kSub = selsetId(50);

/// An information record of a window selection with one point.
TavoSelectedEntInfo *selsetInfo(double x)
{
    TavoSelectedEntInfo *info = TavoSelectedEntInfo::create();
    info->selType = 2;
    info->selMode = 1;
    info->points.push_back(KtGePoint3d(x, 0, 0));
    return info;
}

/// The (main, sub-entity, marker) of every entry by position.
struct SelsetEntry
{
    KtDbObjectId main;
    KtDbObjectId sub;
    long long marker;

    bool operator==(const SelsetEntry &o) const
    {
        return main == o.main && sub == o.sub && marker == o.marker;
    }
};

std::vector<SelsetEntry> selsetEntries(TavoSelectSet &set)
{
    std::vector<SelsetEntry> out;
    for (int i = 0; i < set.length(); ++i) {
        const selected_entity *entry = set.getAt(i);
        out.push_back({entry->mainId, entry->subentId, entry->gsMarker});
    }
    return out;
}

/// A line that counts how it is highlighted.
class SelsetCountingLine : public KtDbLine
{
public:
    Tavo::ErrorStatus highlight(const KtDbFullSubentPath &, bool all) const override
    {
        ++(all ? highlightedAll : highlighted);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus unhighlight(const KtDbFullSubentPath &, bool) const override
    {
        ++unhighlighted;
        return Tavo::eOk;
    }

    static int highlighted;
    static int highlightedAll;
    static int unhighlighted;
};

int SelsetCountingLine::highlighted = 0;
int SelsetCountingLine::highlightedAll = 0;
int SelsetCountingLine::unhighlighted = 0;

/// A drawing whose model space takes lines.
class TavoSelectSetDrawingTest : public PvEntityDatabaseTest
{
protected:
    TavoSelectSetDrawingTest() : PvEntityDatabaseTest(true) {}

    KtDbObjectId addLine(KtDbLine *line)
    {
        KtDbObject *space = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(space, db->currentSpaceId(), KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(space)->appendKtDbEntity(id, line), Tavo::eOk);
        (void)line->close();
        (void)space->close();
        return id;
    }
};

} // namespace selsett

using namespace selsett;

TEST(TavoSelectSet, UniqueSetTellsEntriesApartByMarkerUntilUniquenessIsSwitchedOn)
{
    TavoSelectSet set;
    EXPECT_TRUE(set.isUnique());
    set.select(kA, KtDbObjectId(), 1, selsetInfo(1), nullptr);
    set.select(kA, KtDbObjectId(), 2, selsetInfo(2), nullptr);
    // The same three again is refused, and its record is consumed (the sanitizer sees a leak
    // otherwise); so is a record handed with a null main id.
    set.select(kA, KtDbObjectId(), 1, selsetInfo(3), nullptr);
    set.select(KtDbObjectId(), kSub, 7, selsetInfo(4), nullptr);
    set.append(kB);
    EXPECT_EQ(selsetEntries(set),
              (std::vector<SelsetEntry>{{kA, {}, 1}, {kA, {}, 2}, {kB, {}, -1}}));
    EXPECT_EQ(set.getAt(0)->info->points[0].x, 1.0);

    set.setUnique(true);
    EXPECT_EQ(selsetEntries(set), (std::vector<SelsetEntry>{{kA, {}, 1}, {kB, {}, -1}}));
    EXPECT_EQ(set.find(kB, KtDbObjectId(), -1), 1);

    // Without uniqueness the same entry may come twice.
    TavoSelectSet loose;
    loose.setUnique(false);
    loose.append(kC);
    loose.append(kC);
    EXPECT_EQ(loose.length(), 2);
    // The entry form follows the same rule.
    const selected_entity *first = set.getAt(0);
    EXPECT_FALSE(set.append(first));
    EXPECT_TRUE(loose.append(first));
    EXPECT_FALSE(loose.append(static_cast<const selected_entity *>(nullptr)));
    EXPECT_EQ(loose.getAt(2)->info->points[0].x, 1.0);
    EXPECT_NE(loose.getAt(2)->info, set.getAt(0)->info);
}

TEST(TavoSelectSet, RemovalTakesEveryCopyAndPositionsSkipRemovedEntries)
{
    TavoSelectSet set;
    set.setUnique(false);
    set.select(kA, KtDbObjectId(), 1, selsetInfo(1), nullptr);
    set.append(kB);
    set.select(kA, kSub, 2, selsetInfo(2), nullptr);
    set.append(kC);
    set.select(kA, KtDbObjectId(), 1, selsetInfo(3), nullptr);
    ASSERT_EQ(set.length(), 5);

    EXPECT_TRUE(set.remove(kA));
    EXPECT_FALSE(set.remove(kA));
    EXPECT_EQ(set.length(), 2);
    KtDbObjectId id;
    ASSERT_TRUE(set.getAt(set.length() - 1, id));
    EXPECT_EQ(id, kC);
    EXPECT_FALSE(set.getAt(set.length(), id));
    EXPECT_FALSE(set.getAt(-1, id));
    EXPECT_EQ(id, kC);
    EXPECT_EQ(set.find(kC, KtDbObjectId(), -1), 1);

    // By main id and sub-entity one entry goes; by position the entry there.
    set.append(kB, kSub);
    EXPECT_FALSE(set.remove(kB, kA));
    EXPECT_TRUE(set.remove(kB, kSub));
    EXPECT_EQ(selsetEntries(set), (std::vector<SelsetEntry>{{kB, {}, -1}, {kC, {}, -1}}));
    EXPECT_TRUE(set.removeAt(0));
    EXPECT_FALSE(set.removeAt(1));
    EXPECT_EQ(selsetEntries(set), (std::vector<SelsetEntry>{{kC, {}, -1}}));
    EXPECT_FALSE(set.remove(KtDbObjectId()));
    // By position even where an earlier entry holds the same ids with another marker.
    set.select(kC, KtDbObjectId(), 7, nullptr, nullptr);
    EXPECT_TRUE(set.removeAt(1));
    EXPECT_EQ(selsetEntries(set), (std::vector<SelsetEntry>{{kC, {}, -1}}));

    EXPECT_TRUE(set.remove(kC));
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(set.getAt(0), nullptr);
    set.append(kA);
    EXPECT_EQ(selsetEntries(set), (std::vector<SelsetEntry>{{kA, {}, -1}}));
}

TEST(TavoSelectSet, CopiesShareEntriesUntilOneOfThemChanges)
{
    TavoSelectSet source;
    source.select(kA, KtDbObjectId(), 1, selsetInfo(1), nullptr);
    source.append(kB);
    source.append(kC);
    source.remove(kB); // a removed entry not yet compacted travels with the copy

    TavoSelectSet copy(source);
    EXPECT_TRUE(copy.remove(kA));
    EXPECT_EQ(selsetEntries(copy), (std::vector<SelsetEntry>{{kC, {}, -1}}));
    EXPECT_EQ(selsetEntries(source), (std::vector<SelsetEntry>{{kA, {}, 1}, {kC, {}, -1}}));

    // A write through a position of one set is not seen by the other.
    TavoSelectSet assigned;
    assigned = source;
    assigned.getAt(0)->info->selMode = 0;
    assigned.getAt(1)->gsMarker = 9;
    EXPECT_EQ(source.getAt(0)->info->selMode, 1);
    EXPECT_EQ(source.getAt(1)->gsMarker, -1);
    EXPECT_EQ(assigned.getAt(0)->info->points[0].x, 1.0);

    // Clearing a copy leaves the source; assignment keeps the target's release flag.
    TavoSelectSet releasing(true);
    releasing = source;
    EXPECT_TRUE(releasing.releasesStorageOnClear());
    releasing.clear();
    EXPECT_TRUE(releasing.isEmpty());
    EXPECT_EQ(source.length(), 2);
    const TavoSelectSet &alias = assigned;
    assigned = alias;
    EXPECT_EQ(assigned.length(), 2);
}

TEST(TavoSelectSet, MergeMinusAndContains)
{
    TavoSelectSet s;
    s.append(kA);
    s.append(kB);
    TavoSelectSet t;
    t.append(kB);
    t.append(kC);
    TavoSelectSet other;
    other.append(kC);
    other.append(selsetId(9));

    EXPECT_TRUE(s.contains(&t));
    EXPECT_FALSE(s.contains(&other));
    EXPECT_FALSE(s.contains(nullptr));

    s.merge(&s, nullptr);
    EXPECT_EQ(selsetEntries(s), (std::vector<SelsetEntry>{{kA, {}, -1}, {kB, {}, -1}}));
    s.merge(&s, &t);
    EXPECT_EQ(selsetEntries(s),
              (std::vector<SelsetEntry>{{kA, {}, -1}, {kB, {}, -1}, {kC, {}, -1}}));
    s.merge(&s, &s);
    EXPECT_EQ(s.length(), 3);

    // Into a third set: cleared first, then a copy of the one that is given.
    TavoSelectSet target;
    target.append(selsetId(7));
    target.merge(nullptr, &t);
    EXPECT_EQ(selsetEntries(target), selsetEntries(t));
    target.merge(nullptr, nullptr);
    EXPECT_TRUE(target.isEmpty());

    TavoSelectSet rest;
    rest.minus(&s, &t);
    EXPECT_EQ(selsetEntries(rest), (std::vector<SelsetEntry>{{kA, {}, -1}}));
    s.minus(&s, &s);
    EXPECT_TRUE(s.isEmpty());
    rest.minus(nullptr, &t);
    EXPECT_TRUE(rest.isEmpty());
}

TEST(TavoSelectSet, IteratorReadsAnEntryAndNothingBeyondTheEnd)
{
    TavoSelectSet set;
    PvVector<KtDbObjectId> nested;
    nested.push_back(kB);
    nested.push_back(kC);
    set.append(kC);
    set.select(kA, kC, 4, selsetInfo(1), &nested);
    set.append(kB);
    set.remove(kC); // positions move down at the next read

    TavoSelectSet::Iterator it = set.findItr(kA, kC, 4);
    ASSERT_EQ(it.position(), 0);
    EXPECT_EQ(it.gsMarker(), 4);
    EXPECT_TRUE(it.isNestedEnt());
    EXPECT_EQ(it.nestedEntFullPath().length(), 2);
    ASSERT_NE(it.selectedEntityInfo(), nullptr);
    EXPECT_EQ(it.selectedEntityInfo()->selType, 2);
    EXPECT_EQ(it.highlightSegmentArray(), nullptr);
    EXPECT_EQ(set.findMain(kB).position(), 1);
    PvVector<KtDbObjectId> filtered;
    filtered.push_back(kA);

    // Highlight paths are copied in and deleted by null.
    const KtDbFullSubentPath path(kA, 1, 3);
    set.setHighlightSegment(it, &path);
    set.setHighlightSegment(it, &path);
    ASSERT_NE(it.highlightSegmentArray(), nullptr);
    EXPECT_EQ(it.highlightSegmentArray()->length(), 2);
    TavoSelectSet copy(set);
    set.setHighlightSegment(it, nullptr);
    EXPECT_EQ(it.highlightSegmentArray(), nullptr);
    EXPECT_EQ(copy.findMain(kA).highlightSegmentArray()->length(), 2);

    for (const TavoSelectSet::Iterator &end :
         {set.findItr(kC, KtDbObjectId(), -1), set.findItr(KtDbObjectId(), KtDbObjectId(), -1),
          set.findMain(kC), set.iteratorAt(7), TavoSelectSet::Iterator()}) {
        EXPECT_FALSE(end.isValid());
        EXPECT_EQ(end.get(), nullptr);
        EXPECT_EQ(end.gsMarker(), 0);
        EXPECT_EQ(end.selectedEntityInfo(), nullptr);
        EXPECT_EQ(end.hlVpArray(), nullptr);
        EXPECT_FALSE(end.isNestedEnt());
        EXPECT_TRUE(end.nestedEntFullPath().isEmpty());
        EXPECT_FALSE(end.getFilteredNestedFullPath(filtered));
        EXPECT_TRUE(filtered.isEmpty());
        end.setNestedEntFullPath(nested);
        end.setHighlightSegment(&path);
    }
    EXPECT_EQ(set.findItr(kC, KtDbObjectId(), -1).position(), set.length());
}

TEST_F(TavoSelectSetDrawingTest, HighlightPathsAreDrawnOnTheEntityAndNestedPathsKeepEntitiesOnly)
{
    auto *line = new SelsetCountingLine;
    const KtDbObjectId counted = addLine(line);
    const KtDbObjectId plain = addLine(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    SelsetCountingLine::highlighted = SelsetCountingLine::highlightedAll =
            SelsetCountingLine::unhighlighted = 0;

    TavoSelectSet set;
    PvVector<KtDbObjectId> nested;
    nested.push_back(plain);
    nested.push_back(db->currentSpaceId()); // opens, but is no entity
    nested.push_back(selsetId(0));          // the null id
    nested.push_back(counted);
    set.select(counted, plain, 3, nullptr, &nested);
    set.append(plain);
    const KtDbFullSubentPath path(counted, 1, 3);
    set.setHighlightSegment(set.findMain(counted), &path);
    set.setHighlightSegment(set.findMain(counted), &path);

    set.draw(false, true);
    EXPECT_EQ(SelsetCountingLine::highlighted, 2);
    set.draw(set.findMain(counted), true, true);
    EXPECT_EQ(SelsetCountingLine::highlightedAll, 2);
    set.draw(true, false);
    EXPECT_EQ(SelsetCountingLine::unhighlighted, 2);
    // An entity that does not open is skipped.
    ktutEntityKtDbFullPathHighlight(KtDbObjectId(), *set.findMain(counted).highlightSegmentArray(),
                                    true, true);
    EXPECT_EQ(SelsetCountingLine::highlightedAll, 2);

    PvVector<KtDbObjectId> filtered;
    ASSERT_TRUE(set.findMain(counted).getFilteredNestedFullPath(filtered));
    EXPECT_EQ(std::vector<KtDbObjectId>(filtered.begin(), filtered.end()),
              (std::vector<KtDbObjectId>{plain, counted}));
    EXPECT_FALSE(set.findMain(plain).isNestedEnt());
}
