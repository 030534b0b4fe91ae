// Merging cloned scales into a scale list: the name rules, the equality tolerance and the merge
// under the insert and wblock rules, with real scale objects.

#include "KtDbScaleMerge.h"

#include "KtDbAnnotationScaleCollectionImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbIdMapping.h"
#include "KtDbImpIdMapping.h"
#include "KtDbImpObject.h"
#include "KtDbObjectContext.h"
#include "KtDbScale.h"
#include "KtDbSystemInternals.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The name and the two units are set independently, so a spec can carry a name that disagrees with
// its ratio: {L"1:4", 1, 5} is called 1:4 but measures 1:5. The clash cases rely on this.
struct ScaleSpec
{
    const wchar_t *name;
    double paper;
    double drawing;
};

class ScaleMerge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        db = new KtDbDatabase(true, true);
        source = new KtDbDatabase(true, true);
        KtDbDictionary *nod = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForWrite), Tavo::eOk);
        // listId is filled on both paths, by getAt when the dictionary already has a scale list
        // and by setAt when a new one is put in. The other helpers open the list through this id.
        if (nod->getAt(L"ACAD_SCALELIST", listId) != Tavo::eOk) {
            auto *list = new KtDbDictionary;
            ASSERT_EQ(nod->setAt(L"ACAD_SCALELIST", list, listId), Tavo::eOk);
            (void)list->close();
        }
        (void)nod->close();
        ASSERT_EQ(map.setDestDb(db), Tavo::eOk);
        KtDbObjectContextManager *manager = db->objectContextManager();
        ASSERT_NE(manager, nullptr);
        for (const wchar_t *name :
             {L"ACDB_ANNOTATIONSCALES", L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION"}) {
            KtDbAnnotationScaleCollectionImp *collection =
                    KtDbAnnotationScaleCollectionImp::getImpl(
                            manager->contextCollection(KtString(name)));
            ASSERT_NE(collection, nullptr);
            collections.push_back(collection);
            // The sizes are taken before a test adds anything, so a test can check by how much the
            // merge made each collection grow, whatever the new database started with.
            before.push_back(collection->m_contexts.size());
        }
    }

    void TearDown() override
    {
        delete source;
        delete db;
    }

    // Returns a scale that is still open and in no database. The caller has to hand it to a
    // dictionary or database and then close it.
    static KtDbScale *makeScale(const ScaleSpec &spec)
    {
        auto *scale = new KtDbScale;
        scale->setScaleName(spec.name);
        (void)scale->setPaperUnits(spec.paper);
        (void)scale->setDrawingUnits(spec.drawing);
        return scale;
    }

    // A scale of the destination list under key.
    KtDbObjectId listScale(const wchar_t *key, const ScaleSpec &spec)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, listId, KtDb::kForWrite), Tavo::eOk);
        KtDbScale *scale = makeScale(spec);
        KtDbObjectId id;
        // The dictionary key (A1, A2) differs from the scale's own name on purpose: the merge has
        // to find a scale by its name, not by its entry key.
        EXPECT_EQ(KtDbDictionary::cast(object)->setAt(key, scale, id), Tavo::eOk);
        (void)scale->close();
        (void)object->close();
        return id;
    }

    // A clone of a source scale: in the destination, ids in flux, not owner-translated.
    KtDbIdPair clonePair(const ScaleSpec &spec)
    {
        // Original and clone are built from one spec, so they agree in name and units. The
        // original has to be in the source database first, because its id is the key of the pair.
        KtDbScale *original = makeScale(spec);
        KtDbObjectId key;
        EXPECT_EQ(source->addKtDbObject(key, original), Tavo::eOk);
        (void)original->close();
        KtDbScale *clone = makeScale(spec);
        KtDbObjectId value;
        EXPECT_EQ(db->addKtDbObject(value, clone), Tavo::eOk);
        KtDbSystemInternals::getImpObject(clone)->setKtDbObjectIdsInFlux(true);
        (void)clone->close();
        const KtDbIdPair pair(key, value, true, false, false);
        // The map now holds the pair under the source id. The returned copy keeps the values from
        // before the merge, which the tests compare with what stored() reads afterwards.
        EXPECT_EQ(map.assign(pair), Tavo::eOk);
        return pair;
    }

    // The scales of the list by name: (entry id, paper units, drawing units).
    std::map<std::wstring, KtDbObjectId> listed()
    {
        // The map is keyed by scale name, so two list entries with one name would collapse into
        // one. A check of the size therefore also shows that the merge left no duplicate name.
        std::map<std::wstring, KtDbObjectId> names;
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, listId, KtDb::kForRead), Tavo::eOk);
        KtDbDictionaryIterator *it = KtDbDictionary::cast(object)->newIterator();
        for (; !it->done(); it->next()) {
            KtDbObject *entry = nullptr;
            if (ktdbOpenKtDbObject(entry, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            if (KtDbScale *scale = KtDbScale::cast(entry))
                names[scale->scaleName()] = it->objectId();
            (void)entry->close();
        }
        // The iterator belongs to the caller and is deleted while the dictionary it walks is still
        // open.
        delete it;
        (void)object->close();
        return names;
    }

    KtDbIdPair stored(const KtDbIdPair &pair) const
    {
        // Just the key is given and compute() fills in the rest. For a source id that is not
        // mapped the value stays null, so a comparison with a real id fails.
        KtDbIdPair out(pair.key(), KtDbObjectId(), false);
        (void)map.compute(out);
        return out;
    }

    KtDbDatabase *db = nullptr;
    KtDbDatabase *source = nullptr;
    KtDbObjectId listId;
    KtDbIdMapping map;
    std::vector<KtDbAnnotationScaleCollectionImp *> collections;
    std::vector<std::size_t> before;
};

} // namespace

// A name is split at its last separator, and just when one to nine digits follow it. So x__2 gives
// x_ and 2, while A_B3 stays whole because B3 is not a number. Leading zeros don't count towards
// the limit: 0000000000007 is accepted and returned as written.
TEST(ScaleNames, BaseAndNumber)
{
    struct Case
    {
        const wchar_t *name;
        bool parsed;
        const wchar_t *base;
        const wchar_t *number;
    } const cases[] = {
            {L"1:2_1", true, L"1:2", L"1"},
            {L"1:2_17", true, L"1:2", L"17"},
            {L"1:2", false, L"1:2", L""},
            {L"1:2_", false, L"1:2_", L""},
            {L"A_B3", false, L"A_B3", L""},
            {L"_5", true, L"", L"5"},
            {L"x__2", true, L"x_", L"2"},
            {L"", false, L"", L""},
            // A number too large for the counter is part of the base name.
            {L"1:2_999999999", true, L"1:2", L"999999999"},
            {L"1:2_0000000000007", true, L"1:2", L"0000000000007"},
            {L"1:2_1000000000", false, L"1:2_1000000000", L""},
            {L"1:2_2147483648", false, L"1:2_2147483648", L""},
            {L"1:2_99999999999999999999", false, L"1:2_99999999999999999999", L""},
    };

    for (const Case &c : cases) {
        KtString base;
        KtString number;
        EXPECT_EQ(parseScaleName(KtString(c.name), KtString(L"_"), false, base, number), c.parsed)
                << std::wstring(c.name).size();
        // EXPECT_STREQ tells a null pointer from an empty string, so a null from an empty KtString
        // is replaced by L"" before the comparison.
        EXPECT_STREQ(base.kwszPtr() ? base.kwszPtr() : L"", c.base);
        EXPECT_STREQ(number.kwszPtr() ? number.kwszPtr() : L"", c.number);
    }
    // The counter runs one ahead of the suffix: 0 and 1 both give the plain base name, 2 gives _1
    // and 3 gives _2.
    EXPECT_STREQ(consScaleName(KtString(L"1:2"), false, 0).kwszPtr(), L"1:2");
    EXPECT_STREQ(consScaleName(KtString(L"1:2"), false, 1).kwszPtr(), L"1:2");
    EXPECT_STREQ(consScaleName(KtString(L"1:2"), false, 2).kwszPtr(), L"1:2_1");
    EXPECT_STREQ(consScaleName(KtString(L"1:2"), false, 3).kwszPtr(), L"1:2_2");
}

TEST(ScaleNames, EqualWithinTolerance)
{
    pvDwgTestStartRuntime();
    KtDbScale a;
    KtDbScale b;
    (void)a.setPaperUnits(1.0);
    (void)a.setDrawingUnits(2.0);

    // The cases close in on the tolerance from both sides: a difference of 5e-11 in each unit
    // still counts as equal, 2e-10 in one of them does not. The units are compared one by one, not
    // as a quotient, so 2:4 differs from 1:2.
    const struct
    {
        double paper;
        double drawing;
        bool equal;
    } cases[] = {{1.0, 2.0, true},
                 {1.0 + 5e-11, 2.0 - 5e-11, true},
                 {1.0 + 2e-10, 2.0, false},
                 {1.0, 2.0 - 2e-10, false},
                 {2.0, 4.0, false}};

    for (const auto &c : cases) {
        (void)b.setPaperUnits(c.paper);
        (void)b.setDrawingUnits(c.drawing);
        EXPECT_EQ(ktdbScalesEqual(&a, &b), c.equal) << c.paper << " " << c.drawing;
    }
}

TEST_F(ScaleMerge, InsertMergesEqualScalesAndNumbersTheRest)
{
    KtDbSystemInternals::getImpIdMapping(&map)->setDuplicateRecordCloning(KtDb::kDrcIgnore);
    const KtDbObjectId half = listScale(L"A1", {L"1:2", 1, 2});
    // This entry holds the name 1:4 with the ratio 1:5, so the clone called 1:4 meets a taken name
    // but no equal scale and needs a number.
    listScale(L"A2", {L"1:4", 1, 5});
    listScale(L"A3", {L"xp", 1, 1});

    PvVector<KtDbIdPair> pairs;
    const KtDbIdPair equal = clonePair({L"1:2", 1, 2});
    const KtDbIdPair clash = clonePair({L"1:4", 1, 4});
    const KtDbIdPair cased = clonePair({L"XP", 3, 1});
    const KtDbIdPair numbered = clonePair({L"1:4_1", 2, 7});
    const KtDbIdPair free = clonePair({L"1:8_1", 1, 8});
    // The order matters. The clash clone finds 1:4 taken and gets 1:4_1, so the clone that came in
    // as 1:4_1 finds both its base and its own name taken and moves on to 1:4_2.
    for (const KtDbIdPair &pair : {equal, clash, cased, numbered, free})
        pairs.push_back(pair);
    PvVector<KtDbObject *> discarded;
    updateScales(listId, pairs, map, &discarded);

    const auto names = listed();
    // Three scales were in the list and four of the five clones were added; the fifth was merged
    // into 1:2.
    EXPECT_EQ(names.size(), 7u);
    EXPECT_EQ(names.at(L"1:2"), half);
    EXPECT_EQ(names.count(L"1:4_1"), 1u);
    EXPECT_EQ(names.at(L"1:4_1"), clash.value());
    EXPECT_EQ(names.at(L"1:4_2"), numbered.value()) << "1:4_1 went to the other clone";
    EXPECT_EQ(names.at(L"XP"), cased.value()) << "letter case makes another name";
    EXPECT_EQ(names.at(L"1:8"), free.value()) << "a numbered name tries its base first";

    // The equal clone is dropped: references go to the existing scale.
    ASSERT_EQ(discarded.length(), 1);
    EXPECT_EQ(discarded[0]->objectId(), equal.value());
    EXPECT_EQ(stored(equal).value(), half);
    EXPECT_TRUE(stored(equal).isOwnerXlated());
    EXPECT_TRUE(stored(clash).isOwnerXlated());
    EXPECT_TRUE(stored(clash).isCloned());

    // The added scales are in both run-time collections at once, the merged one is not.
    for (std::size_t i = 0; i < collections.size(); ++i) {
        SCOPED_TRACE(i);
        // Four is the number of clones added. The three scales put in by listScale() don't show up
        // in this growth.
        EXPECT_EQ(collections[i]->m_contexts.size(), before[i] + 4);
        for (const wchar_t *name : {L"1:4_1", L"1:4_2", L"1:8", L"XP"})
            EXPECT_EQ(collections[i]->m_contexts.count(name), 1u) << std::wstring(name).size();
    }
}

TEST_F(ScaleMerge, WblockReplacesTheEqualScaleInPlace)
{
    KtDbSystemInternals::getImpIdMapping(&map)->setDuplicateRecordCloning(KtDb::kDrcReplace);
    const KtDbObjectId half = listScale(L"A1", {L"1:2", 1, 2});
    KtDbIdPair equal = clonePair({L"1:2", 1, 2});
    KtDbObject *cloneObject = nullptr;
    // The clone's address is taken before the merge, because afterwards it is the one way to tell
    // which of two equal scales sits behind the entry's id.
    ASSERT_EQ(ktdbOpenKtDbObject(cloneObject, equal.value(), KtDb::kForRead), Tavo::eOk);
    (void)cloneObject->close();
    PvVector<KtDbIdPair> pairs;
    pairs.push_back(equal);
    PvVector<KtDbObject *> discarded;
    updateScales(listId, pairs, map, &discarded);

    // The clone itself now lives in the list, so it must not be handed back as discarded.
    EXPECT_TRUE(discarded.isEmpty());
    const auto names = listed();
    EXPECT_EQ(names.size(), 1u);
    EXPECT_EQ(names.at(L"1:2"), half) << "the entry keeps its id";
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, half, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(object, cloneObject) << "and holds the clone";
    (void)object->close();
    // The map has to lead to the kept entry id, not to the id the clone had before the merge.
    EXPECT_EQ(stored(equal).value(), half);
}

TEST_F(ScaleMerge, HugeNumberInANameIsPartOfTheName)
{
    // Read as a counter the number turned negative, and the merge counted through every int
    // while the taken base name 1:2 came back for each of them.
    KtDbSystemInternals::getImpIdMapping(&map)->setDuplicateRecordCloning(KtDb::kDrcIgnore);
    listScale(L"A1", {L"1:2", 1, 2});
    listScale(L"A2", {L"1:2_999999998", 1, 3});
    listScale(L"A3", {L"1:2_999999999", 1, 4});
    PvVector<KtDbIdPair> pairs;
    const KtDbIdPair huge = clonePair({L"1:2_2147483648", 1, 7});
    // The base 1:2 is tried first and is taken. The search then goes on from the name's own
    // number, not from _1: 999999999 is taken as well, so the result is 1:2_1000000000, although
    // 1:2_1 is free.
    const KtDbIdPair largest = clonePair({L"1:2_999999999", 1, 9});
    pairs.push_back(huge);
    pairs.push_back(largest);
    // The list of discarded objects is optional. No clone here equals a listed scale, so there is
    // nothing to discard.
    updateScales(listId, pairs, map, nullptr);

    const auto names = listed();
    EXPECT_EQ(names.size(), 5u);
    // Ten digits are too many for a counter, so the whole text is the base name. Nobody else uses
    // it and the clone keeps it unchanged.
    EXPECT_EQ(names.at(L"1:2_2147483648"), huge.value());
    EXPECT_EQ(names.at(L"1:2_1000000000"), largest.value()) << "the largest number counts on";
}
