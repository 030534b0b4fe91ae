#include "UdEdSelectionSet.h"

#include "PvSelectHarness.h"
#include "TavoPickfirstProc.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "OrelDocInternal.h"
#include "TgString.h"

namespace {

// Facades over sets of the harness drawing.
class UdEdSelectionSetTest : public PvSelectHarness
{
public:
    static std::vector<KtDbObjectId> idsOfArray(const KtArray<KtDbObjectId> &array)
    {
        std::vector<KtDbObjectId> ids;
        for (int i = 0; i < array.length(); ++i)
            ids.push_back(array[i]);
        return ids;
    }

    static std::vector<KtDbObjectId> idsOfFacade(const UdEdSelectionSet *facade)
    {
        return facade && facade->getSrcSelectSet() ? idsOf(*facade->getSrcSelectSet())
                                                   : std::vector<KtDbObjectId>();
    }

    std::unique_ptr<UdEdSelectionSetImpl> facadeOf(const std::vector<KtDbObjectId> &ids)
    {
        std::unique_ptr<UdEdSelectionSetImpl> facade(UdEdSelectionSet::createObject(db(), nullptr));
        for (const KtDbObjectId &id : ids)
            (void)facade->append(id, KtDbObjectId());
        return facade;
    }
};

} // namespace

TEST_F(UdEdSelectionSetTest, RemovalByDxfNameComparesTheListedNamesWithoutCase)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    const KtDbObjectId circle = addCircle(5, 5, 2);
    const KtDbObjectId text = addText(0, 20, 2, L"abc");

    struct Case
    {
        const wchar_t *names;
        std::vector<KtDbObjectId> removed;
    };

    const Case cases[] = {
            {L"LINE,CIRCLE", {line, circle}},
            {L"line", {line}},
            {L"AcDbLine", {}},
            {L",LINE", {}},
            {L"", {}},
            {L"LINE,,CIRCLE", {line}},
            {L"TEXT,LINE", {line, text}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "names \"" << TgString(c.names).c_str() << "\"");
        std::unique_ptr<UdEdSelectionSetImpl> facade = facadeOf({line, circle, text});
        EXPECT_EQ(idsOfArray(facade->getSpecifiedObjectsFromSelectionSet(TgString(c.names))),
                  c.removed);
        EXPECT_EQ(facade->numEntities(), 3);
        EXPECT_EQ(idsOfArray(facade->remove(TgString(c.names))), c.removed);
        std::vector<KtDbObjectId> left;
        for (const KtDbObjectId &id : {line, circle, text}) {
            if (std::find(c.removed.begin(), c.removed.end(), id) == c.removed.end())
                left.push_back(id);
        }
        EXPECT_EQ(idsOfFacade(facade.get()), left);
        EXPECT_EQ(facade->numEntities(), int(left.size()));
    }
}

TEST_F(UdEdSelectionSetTest, CopyAppendAndUniteKeepOrderAndDropMembers)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId b = addLine(0, 5, 10, 5);
    const KtDbObjectId c = addLine(0, 9, 10, 9);
    std::unique_ptr<UdEdSelectionSetImpl> abc = facadeOf({a, b, c});

    std::unique_ptr<UdEdSelectionSet> copy(abc->copy(nullptr));
    EXPECT_EQ(idsOfFacade(copy.get()), (std::vector<KtDbObjectId>{a, b, c}));
    EXPECT_EQ(copy->database(), db());
    EXPECT_NE(copy->getSrcSelectSet(), abc->getSrcSelectSet());

    std::unique_ptr<UdEdSelectionSetImpl> target = facadeOf({});
    target->append(abc.get(), nullptr);
    target->append(abc.get(), nullptr);
    EXPECT_EQ(idsOfFacade(target.get()), (std::vector<KtDbObjectId>{a, b, c}));

    std::unique_ptr<UdEdSelectionSetImpl> empty1 = facadeOf({});
    std::unique_ptr<UdEdSelectionSetImpl> empty2 = facadeOf({});
    EXPECT_EQ(empty1->unite(empty2.get(), nullptr), nullptr);
    empty1->uniteWith(empty2.get(), nullptr);
    EXPECT_TRUE(empty1->isEmpty());
    std::unique_ptr<UdEdSelectionSetImpl> elsewhere(
            UdEdSelectionSet::createObject(nullptr, nullptr));
    (void)elsewhere->append(a, KtDbObjectId());
    EXPECT_EQ(abc->unite(elsewhere.get(), nullptr), nullptr);
    EXPECT_EQ(abc->intersect(elsewhere.get(), nullptr), nullptr);

    std::unique_ptr<UdEdSelectionSetImpl> bd = facadeOf({b, addLine(0, 30, 10, 30)});
    std::unique_ptr<UdEdSelectionSet> united(abc->unite(bd.get(), nullptr));
    ASSERT_NE(united, nullptr);
    EXPECT_EQ(united->numEntities(), 4);
    std::unique_ptr<UdEdSelectionSet> common(abc->intersect(bd.get(), nullptr));
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(idsOfFacade(common.get()), std::vector<KtDbObjectId>{b});
    std::unique_ptr<UdEdSelectionSet> rest(abc->subtracted(bd.get(), nullptr));
    EXPECT_EQ(idsOfFacade(rest.get()), (std::vector<KtDbObjectId>{a, c}));
    abc->subtractedWith(bd.get(), nullptr);
    EXPECT_EQ(idsOfFacade(abc.get()), (std::vector<KtDbObjectId>{a, c}));
    abc->intersectWith(elsewhere.get(), nullptr);
    EXPECT_TRUE(abc->isEmpty());
}

TEST_F(UdEdSelectionSetTest, EntriesWithAGraphicsMarkerAreNeverMembers)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId b = addLine(0, 5, 10, 5);
    std::unique_ptr<UdEdSelectionSetImpl> marked = facadeOf({});
    marked->getSrcSelectSet()->select(a, KtDbObjectId(), 7, nullptr, nullptr);
    marked->getSrcSelectSet()->select(b, KtDbObjectId(), 9, nullptr, nullptr);
    std::unique_ptr<UdEdSelectionSetImpl> again = facadeOf({});
    again->getSrcSelectSet()->merge(marked->getSrcSelectSet(), nullptr);
    EXPECT_EQ(marked->intersect(again.get(), nullptr), nullptr);

    std::unique_ptr<UdEdSelectionSetImpl> plain = facadeOf({a, b});
    std::unique_ptr<UdEdSelectionSetImpl> plainAgain = facadeOf({a, b});
    std::unique_ptr<UdEdSelectionSet> common(plain->intersect(plainAgain.get(), nullptr));
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->numEntities(), 2);
    // A marked entry is copied although the copy already holds its entity.
    std::unique_ptr<UdEdSelectionSet> copy(marked->copy(nullptr));
    EXPECT_EQ(copy->numEntities(), 2);
}

TEST_F(UdEdSelectionSetTest, SubEntitiesCountAsEntitiesButNotAsMembers)
{
    const KtDbObjectId b = addLine(0, 0, 10, 0);
    const KtDbObjectId x = addLine(0, 5, 10, 5);
    const KtDbObjectId y = addLine(0, 9, 10, 9);
    std::unique_ptr<UdEdSelectionSetImpl> facade = facadeOf({});
    EXPECT_EQ(facade->append(b, x), Tavo::eOk);
    (void)facade->append(b, y);
    EXPECT_EQ(idsOfArray(facade->objectIdArray()), (std::vector<KtDbObjectId>{b, x, b, y}));
    EXPECT_EQ(idsOfArray(facade->entityIdArray()), (std::vector<KtDbObjectId>{x, y}));
    EXPECT_TRUE(facade->isMember(b));
    EXPECT_FALSE(facade->isMember(x));
    EXPECT_EQ(facade->getObjectId(1), y);
    EXPECT_TRUE(facade->getObjectId(-1).isNull());
    EXPECT_TRUE(facade->getObjectId(2).isNull());

    std::unique_ptr<KtDbSelectionSetIterator> it(facade->newIterator());
    std::vector<KtDbObjectId> walked;
    for (; !it->done(); it->next())
        walked.push_back(it->objectId());
    EXPECT_EQ(walked, (std::vector<KtDbObjectId>{b, b}));
    EXPECT_FALSE(it->next());
    EXPECT_TRUE(it->id().isNull());

    EXPECT_TRUE(facade->remove(b));
    EXPECT_TRUE(facade->isEmpty());
    std::unique_ptr<KtDbSelectionSetIterator> none(facade->newIterator());
    EXPECT_TRUE(none->done());
    EXPECT_FALSE(none->next());
}

TEST_F(UdEdSelectionSetTest, UnitingByRequestTakesWhatTheLayerFlagsAllow)
{
    layer(L"Locked", false, true, false);
    layer(L"Off", false, false, true);
    const KtDbObjectId mine = addLine(0, 0, 10, 0);
    const KtDbObjectId plain = addLine(0, 5, 10, 5);
    const KtDbObjectId locked = addLine(0, 9, 10, 9, L"Locked");
    const KtDbObjectId off = addLine(0, 12, 10, 12, L"Off");
    const KtDbObjectId paper = addLine(0, 15, 10, 15, L"0", kPaperSpace);
    std::unique_ptr<UdEdSelectionSetImpl> facade = facadeOf({mine});
    std::unique_ptr<UdEdSelectionSetImpl> other = facadeOf({mine, plain, locked, off, paper});

    struct Case
    {
        bool takeLocked;
        bool takeOff;
        std::vector<KtDbObjectId> expected;
    };

    const Case cases[] = {
            {false, false, {mine, plain}},
            {true, false, {mine, plain, locked}},
            {false, true, {mine, plain, off}},
            {true, true, {mine, plain, locked, off}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.takeLocked << c.takeOff);
        std::unique_ptr<UdEdSelectionSet> united(
                facade->uniteAccordingToRequest(other.get(), nullptr, c.takeLocked, c.takeOff));
        EXPECT_EQ(idsOfFacade(united.get()), c.expected);
    }
    facade->uniteWithAccordingToRequest(other.get(), nullptr, false, false);
    EXPECT_EQ(idsOfFacade(facade.get()), (std::vector<KtDbObjectId>{mine, plain}));
    facade->replaceWith(nullptr);
    EXPECT_TRUE(facade->isEmpty());
    facade->replaceWith(other.get());
    EXPECT_EQ(facade->numEntities(), 5);

    // Two facades over one set: replacing one with the other keeps the entries.
    std::unique_ptr<UdEdSelectionSet> sameSet(
            UdEdSelectionSet::createObject(db(), facade->getSrcSelectSet()));
    facade->replaceWith(sameSet.get());
    EXPECT_EQ(facade->numEntities(), 5);
}

TEST_F(UdEdSelectionSetTest, AFacadeOverAGivenSetChangesItInPlace)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    TavoPickfirstProc *process = context->pickfirstProc();
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(process->appendToPickfirst(a));
    OrelDocInternal service;
    std::unique_ptr<UdEdSelectionSet> pickfirst(service.getPickFirstSSet());
    ASSERT_NE(pickfirst, nullptr);
    EXPECT_EQ(pickfirst->getSrcSelectSet(), process->getPickfirst());
    EXPECT_EQ(pickfirst->database(), db());
    std::unique_ptr<UdEdSelectionSet> previous(service.getPrevSSet());
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->getSrcSelectSet(), GetActiveSelectionSetNoConst());
    pickfirst->clear();
    EXPECT_EQ(process->getPickfirst()->length(), 0);
    // The wrapped set outlives its facade; a set of the facade's own goes with it.
    pickfirst.reset();
    EXPECT_EQ(process->getPickfirst()->length(), 0);
    std::unique_ptr<UdEdSelectionSetImpl> owning(UdEdSelectionSet::createObject(db(), nullptr));
    owning->setSelectSet(process->getPickfirst(), nullptr);
    EXPECT_EQ(owning->getSrcSelectSet(), process->getPickfirst());
    EXPECT_EQ(owning->database(), nullptr);
    EXPECT_EQ(UdEdSelectionSet::desc(), nullptr);
    // Its own set given back stays its own and goes with it.
    std::unique_ptr<UdEdSelectionSetImpl> kept(UdEdSelectionSet::createObject(db(), nullptr));
    TavoSelectSet *own = kept->getSrcSelectSet();
    own->append(a);
    kept->setSelectSet(own, db());
    EXPECT_EQ(kept->getSrcSelectSet(), own);
    EXPECT_EQ(kept->numEntities(), 1);
    kept.reset();
    const std::int64_t *name = owning->name();
    EXPECT_EQ(name, owning->name());
    EXPECT_EQ(name[0], std::int64_t(reinterpret_cast<std::intptr_t>(owning.get())));
}

TEST(KtEdImpSelectionSetService, EveryOperationAnswersItsFixedStatusAndTouchesNothing)
{
    KtEdImpSelectionSetService service(KtEdImpSelectionSetService::kDefaultWay);
    resbuf *out = reinterpret_cast<resbuf *>(0x10);
    KtArray<KtDbFullSubentPath> paths;
    KtDbFullSubentPath path;
    EXPECT_EQ(service.ssNameX(true, 1, out), Tavo::eNotImplementedYet);
    EXPECT_EQ(service.ssNameSubentityX(true, 1, 2, out), Tavo::eOk);
    EXPECT_EQ(service.ssNameSubentities(true, 1, paths), Tavo::eOk);
    EXPECT_EQ(service.add(nullptr, &path, nullptr), Tavo::eNotImplementedYet);
    EXPECT_EQ(service.addSubentity(nullptr, path), Tavo::eOk);
    EXPECT_EQ(service.remove(0), Tavo::eNotImplementedYet);
    EXPECT_EQ(service.removeSubentity(0, 1), Tavo::eOk);
    EXPECT_EQ(service.highlight(0, path), Tavo::eNotImplementedYet);
    EXPECT_EQ(out, reinterpret_cast<resbuf *>(0x10));
    EXPECT_EQ(paths.length(), 0);
}
