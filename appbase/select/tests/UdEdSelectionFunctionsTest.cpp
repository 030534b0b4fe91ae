// The selection-set manager and the selection functions of the internal interface layer, on a
// document of the test shell.
#include "UdEdSelectionFunctions.h"

#include "KtEdFlatFunctions.h"
#include "PvSelectHarness.h"
#include "TavoEntSelectorEx.h"
#include "TavoPickfirstProc.h"
#include "TavoResBuf.h"
#include "TavoSelectSetList.h"
#include "TavoSelectorParamsEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CDocSelectionSetManager.h"
#include "UdEdSelectionSet.h"

namespace {

using FunctionIds = std::vector<KtDbObjectId>;

// The corners of a window the selection prompt is given.
const double kCorner1[3] = {0.0, 0.0, 0.0};
const double kCorner2[3] = {100.0, 100.0, 0.0};

class UdEdSelectionFunctions : public PvSelectHarness
{
public:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        if (HasFatalFailure())
            return;
        a = addLine(10, 10, 40, 10);
        b = addLine(10, 20, 40, 20);
        c = addLine(10, 30, 40, 30);
        locked = addLine(10, 40, 40, 40, L"Locked");
        off = addLine(10, 50, 40, 50, L"Off");
        layer(L"Locked", false, true, false);
        layer(L"Off", false, false, true);
        active = GetActiveSelectionSetNoConst();
        ASSERT_NE(active, nullptr);
    }

    void TearDown() override
    {
        (void)TavoEntSelectorEx::setExecutor(nullptr);
        answer().clear();
        calls().clear();
        PvSelectHarness::TearDown();
    }

    static TavoSelectSetList *namedList()
    {
        TavoSSListSmartPtr *handle = TavoSelectSetListManager::getInstance();
        TavoSelectSetList *list = handle ? handle->getDataPtr() : nullptr;
        TavoSelectSetListManager::unlock();
        return list;
    }

    struct Call
    {
        std::wstring mode;
        int exclusion;
    };

    // The selection prompt behind the flat selection answers the ids, and records the mode it
    // was given (the literal of its mark) and its exclusion flags.
    static FunctionIds &answer()
    {
        static FunctionIds ids;
        return ids;
    }

    static std::vector<Call> &calls()
    {
        static std::vector<Call> made;
        return made;
    }

    static long answerSelection(const TavoEntSelectorRequest &request, TavoSelectSet &selected)
    {
        std::wstring mode;
        if (request.params)
            mode = request.params->literal.kwszPtr();
        calls().push_back({mode, request.exclusionOptions});
        for (const KtDbObjectId &id : answer())
            selected.append(id);
        return selected.length();
    }

    void answerSelectionWith(const FunctionIds &ids)
    {
        answer() = ids;
        (void)TavoEntSelectorEx::setExecutor(&UdEdSelectionFunctions::answerSelection);
    }

    KtDbObjectId a, b, c, locked, off;
    TavoSelectSet *active = nullptr;
};

} // namespace

TEST_F(UdEdSelectionFunctions, ToggleKeepsWhatIsInExactlyOneSet)
{
    CDocSelectionSetManager *manager = getDocSelectionSetManagerInterface(nullptr);
    ASSERT_EQ(manager, getDocSelectionSetManagerInterface(nullptr));
    active->append(a);
    active->append(b);

    TavoSelectSet given;
    std::unique_ptr<UdEdSelectionSet> empty(UdEdSelectionSet::createObject(db(), &given));
    manager->toggleEntities(empty.get());
    EXPECT_EQ(idsOf(*active), (FunctionIds{a, b}));

    given.append(b);
    given.append(c);
    std::unique_ptr<UdEdSelectionSet> facade(UdEdSelectionSet::createObject(db(), &given));
    manager->toggleEntities(facade.get());
    EXPECT_EQ(idsOf(*active), (FunctionIds{a, c}));
    manager->toggleEntities(nullptr);
    EXPECT_EQ(idsOf(*active), (FunctionIds{a, c}));

    std::unique_ptr<UdEdSelectionSet> current(manager->getCurrentSelectionSet());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getSrcSelectSet(), active);
    EXPECT_EQ(current->database(), db());

    graphics.highlights.clear();
    manager->showAdditionalSelection(facade.get(), IDocSelectionSetManager::kHighlight);
    manager->showAdditionalSelection(facade.get(), IDocSelectionSetManager::eSelectionState(2));
    manager->showAdditionalSelection(nullptr, IDocSelectionSetManager::kHighlight);
    ASSERT_EQ(graphics.highlights.size(), 2u);
    EXPECT_EQ(graphics.highlights[0].count, 2);
    EXPECT_TRUE(graphics.highlights[0].on);
    EXPECT_FALSE(graphics.highlights[1].on);
}

TEST_F(UdEdSelectionFunctions, RemoveByMainIdOrPickedSubentity)
{
    CDocSelectionSetManager *manager = getDocSelectionSetManagerInterface(nullptr);
    active->select(a, KtDbObjectId(), 1, nullptr, nullptr);
    active->select(a, KtDbObjectId(), 2, nullptr, nullptr);
    active->append(b, c);
    active->append(c);

    manager->removeEntity(off);
    EXPECT_EQ(active->length(), 4);
    manager->removeEntity(a);
    EXPECT_EQ(idsOf(*active), (FunctionIds{b, c}));
    // c is a main id: that entry goes, not the one that picked c inside b.
    manager->removeEntity(c);
    EXPECT_EQ(idsOf(*active), FunctionIds{b});
    manager->removeEntity(c);
    EXPECT_EQ(active->length(), 0);

    TavoSelectSet more;
    more.append(a);
    more.append(b);
    std::unique_ptr<UdEdSelectionSet> facade(UdEdSelectionSet::createObject(db(), &more));
    manager->addEntities(facade.get());
    manager->addEntity(c);
    EXPECT_EQ(idsOf(*active), (FunctionIds{a, b, c}));
    manager->removeEntities(facade.get());
    EXPECT_EQ(idsOf(*active), FunctionIds{c});
}

// ":R" asks for entities on locked layers: the flat selection gets the mode without it.
TEST_F(UdEdSelectionFunctions, LockedMarkerDecidesTheInitialExclusion)
{
    answerSelectionWith({a});

    struct Case
    {
        const char *name;
        const wchar_t *mode;
        bool takeLocked;
        const wchar_t *called;
        int exclusion;
    };

    const Case cases[] = {
            {"W then :R", L"W:R", false, L"W", 0x1},
            {":r then W", L":rW", false, L"W", 0},
            {":R then W", L":RW", false, L"W", 0},
            {"no marker", L"W", false, L"W", 0x1},
            {"no marker, locked taken", L"W", true, L"W", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        calls().clear();
        UdEdSelectionSet *output = nullptr;
        EXPECT_EQ(orelSelectEntities(c.mode, kCorner1, kCorner2, nullptr, db(), output, true,
                                     c.takeLocked, false, false, nullptr, nullptr, false, false),
                  5100);
        delete output;
        ASSERT_EQ(calls().size(), 1u);
        EXPECT_EQ(calls()[0].mode, c.called);
        EXPECT_EQ(calls()[0].exclusion, c.exclusion);
    }
}

TEST_F(UdEdSelectionFunctions, LayerStatesAreDroppedAndTheResultBecomesActive)
{
    answerSelectionWith({a, locked, off});
    const std::int64_t namedBefore = namedList()->count();
    UdEdSelectionSet *output = nullptr;
    ASSERT_EQ(orelSelectEntities(L"W", kCorner1, kCorner2, nullptr, db(), output, false, false,
                                 false, false, nullptr, nullptr, false, false),
              5100);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(idsOf(*output->getSrcSelectSet()), FunctionIds{a});
    EXPECT_EQ(idsOf(*active), FunctionIds{a});
    EXPECT_EQ(namedList()->count(), namedBefore);
    delete output;

    // Taking entities on layers that are off keeps those; merging keeps the active ones.
    active->clear();
    active->append(b);
    ASSERT_EQ(orelSelectEntities(L"W", kCorner1, kCorner2, nullptr, db(), output, true, false,
                                 false, true, nullptr, nullptr, false, false),
              5100);
    EXPECT_EQ(idsOf(*output->getSrcSelectSet()), (FunctionIds{a, off}));
    EXPECT_EQ(idsOf(*active), (FunctionIds{b, a, off}));
    delete output;

    // A null database refuses and leaves the active set and no named set behind.
    output = nullptr;
    EXPECT_EQ(orelSelectEntities(L"W", kCorner1, kCorner2, nullptr, nullptr, output, true, true,
                                 false, false, nullptr, nullptr, false, false),
              -5001);
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(idsOf(*active), (FunctionIds{b, a, off}));
    EXPECT_EQ(namedList()->count(), namedBefore);
}

// The nine-argument form names the result; the name resolves through the list.
TEST_F(UdEdSelectionFunctions, SelectionIntoANameRunsTheModeString)
{
    const double corner1[3] = {0.0, 0.0, 0.0};
    const double corner2[3] = {45.0, 25.0, 0.0};
    std::int64_t name[2] = {0, 0};
    int status = 0;
    start([&] {
        status = udedSSGet(L"_W", corner1, corner2, nullptr, name, true, true, false, false);
    });
    ASSERT_TRUE(finished()) << takeCommandLine();
    ASSERT_EQ(status, 5100);
    const long long lookup[2] = {name[0], name[1]};
    TavoSelectSet *named = namedList()->getSSetByName(lookup);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(idsOf(*named), (FunctionIds{a, b}));
    EXPECT_EQ(idsOf(*active), (FunctionIds{a, b}));
    namedList()->delSelectSet(lookup);

    // A forged check word finds nothing.
    const long long forged[2] = {name[0], name[1] + 1};
    EXPECT_EQ(namedList()->getSSetByName(forged), nullptr);
}

// A prompt reaches the selection prompt through ":$".
TEST_F(UdEdSelectionFunctions, PromptModeAsksWithTheCallersPrompt)
{
    UdEdSelectionSet *output = nullptr;
    int status = 0;
    start([&] {
        status = udedSSGet(L"Pick walls: ", nullptr, nullptr, nullptr, nullptr, output, true, true,
                           false, false, nullptr, false, false, false);
    });
    ASSERT_FALSE(finished());
    EXPECT_NE(takeCommandLine().find(L"\nPick walls: "), std::wstring::npos);
    press(20, 30);
    enter();
    ASSERT_TRUE(finished()) << takeCommandLine();
    ASSERT_EQ(status, 5100);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(idsOf(*output->getSrcSelectSet()), FunctionIds{c});
    delete output;
}

TEST_F(UdEdSelectionFunctions, PickfirstModeTakesThePickfirstSet)
{
    TavoPickfirstProc *pickfirst = tavoGetPickfirstProc();
    ASSERT_NE(pickfirst, nullptr);
    TavoSelectSet *held = pickfirst->pickfirstSet();
    ASSERT_NE(held, nullptr);
    held->append(a);
    held->append(b);
    held->append(c);

    // With a prompt the mode goes to the selection prompt, which refuses ":U": the pickfirst set
    // is not taken.
    ASSERT_TRUE(pinShort(L"PICKFIRST", 1));
    UdEdSelectionSet *prompted = nullptr;
    int promptStatus = 0;
    start([&] {
        promptStatus = udedSSGet(L"Pick walls: ", L":U", nullptr, nullptr, nullptr, prompted, true,
                                 true, false, false, nullptr, false, false, false);
    });
    ASSERT_TRUE(finished()) << takeCommandLine();
    EXPECT_EQ(promptStatus, -5001);
    EXPECT_EQ(prompted, nullptr);
    EXPECT_EQ(held->length(), 3);

    ASSERT_TRUE(pinShort(L"PICKFIRST", 0));
    UdEdSelectionSet *output = nullptr;
    EXPECT_EQ(udedSSGet(nullptr, L":U", nullptr, nullptr, nullptr, output, true, true, false, false,
                        nullptr, false, false, false),
              -5001);
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->isEmpty());
    EXPECT_EQ(held->length(), 3);
    delete output;

    ASSERT_TRUE(pinShort(L"PICKFIRST", 1));
    output = nullptr;
    EXPECT_EQ(udedSSGet(nullptr, L":v", nullptr, nullptr, nullptr, output, true, true, false, false,
                        nullptr, false, false, false),
              5100);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(idsOf(*output->getSrcSelectSet()), (FunctionIds{a, b, c}));
    EXPECT_EQ(held->length(), 0);
    delete output;

    // An empty pickfirst set gives nothing and no facade.
    output = nullptr;
    EXPECT_EQ(udedSSGet(nullptr, L":U", nullptr, nullptr, nullptr, output, true, true, false, false,
                        nullptr, false, false, false),
              -5001);
    EXPECT_EQ(output, nullptr);
}

TEST_F(UdEdSelectionFunctions, LastErasedEntityListOfTheDocument)
{
    EXPECT_EQ(tavoLastErasedEntityList(nullptr), nullptr);
    KtArray<KtDbObjectId> *list = tavoLastErasedEntityList(doc->GetKtApDocument());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->length(), 0);
    EXPECT_EQ(list->growLength(), 8);
}
