#include "TavoDocData.h"

#include "PvKernel32.h"
#include "TavoAppMsgUtil.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cwchar>

TEST(TavoDocData, ActiveCommandStackDropsTheOldestOnTheSixthPush)
{
    TavoDocData data;
    const wchar_t *names[] = {L"A", L"B", L"C", L"D", L"E", L"F"};
    for (const wchar_t *name : names)
        data.pushActiveCommand(name);
    ASSERT_EQ(data.activeCommandCount(), TavoDocData::kMaxActiveCommands);
    EXPECT_EQ(data.activeCommand(0), L"B");
    EXPECT_EQ(data.activeCommand(4), L"F");
    EXPECT_EQ(data.activeCommand(5), L"");
    EXPECT_EQ(data.activeCommand(-1), L"");
    data.popActiveCommand();
    EXPECT_EQ(data.activeCommandCount(), 4);
    for (int i = 0; i < 6; ++i)
        data.popActiveCommand();
    EXPECT_EQ(data.activeCommandCount(), 0);
}

TEST(TavoDocData, HeapTextsAreCopiesReplacedAndFreed)
{
    TavoDocData data;
    EXPECT_EQ(data._tspaceType, 1);
    EXPECT_EQ(data._tspaceFac, 1.0); // a new document starts inside the factor's range
    wchar_t name[] = L"SHAPE1";
    ASSERT_TRUE(data.setShapeName(name));
    name[0] = L'X';
    EXPECT_STREQ(data.shapeName(), L"SHAPE1");
    ASSERT_TRUE(data.setShapeName(L"OTHER"));
    EXPECT_STREQ(data.shapeName(), L"OTHER");
    ASSERT_TRUE(data.setShapeName(nullptr));
    EXPECT_EQ(data.shapeName(), nullptr);
    ASSERT_TRUE(data.setStoredCommandName(L"LINE"));
    EXPECT_STREQ(data.storedCommandName(), L"LINE");
    ASSERT_TRUE(data.setInsName(L"BLOCK"));
    EXPECT_STREQ(data._currentLastX().insName, L"BLOCK");
}

namespace {

// A chain of one string element; released by whoever owns it.
resbuf *docDataTestChain(const wchar_t *text)
{
    resbuf *rb = ktutNewRb(RTSTR);
    if (rb) {
        const size_t count = std::wcslen(text) + 1;
        rb->resval.rstring = static_cast<wchar_t *>(std::malloc(count * sizeof(wchar_t)));
        std::wmemcpy(rb->resval.rstring, text, count);
    }
    return rb;
}

KtDbObjectId docDataTestId(std::uintptr_t n)
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(n * 64));
}

bool g_docDataTestPluginRuns = false;

bool docDataTestPluginQuery(const TavoDocData *)
{
    return g_docDataTestPluginRuns;
}

} // namespace

TEST(TavoDocData, StartsWithTheDocumentDefaults)
{
    TavoDocData data;
    EXPECT_EQ(data.dataContext(), nullptr);
    EXPECT_EQ(data._polySides, 4);
    EXPECT_EQ(data._offsetDist, -1.0);
    EXPECT_EQ(data._altPrecision, 4);
    EXPECT_EQ(data._altUnit, 2);
    EXPECT_EQ(data._userBreakState, 1);
    EXPECT_EQ(data._dbmod, 0);
    EXPECT_EQ(data.cmdInProgFlags(), 0);
    EXPECT_EQ(data._scriptCmdLineState, 0u);
    EXPECT_TRUE(data.isRefeditWorkSetEmpty());
    EXPECT_EQ(data.arbitraryDataCount(), 0);
    ASSERT_NE(data.appMsgUtil(), nullptr);
    EXPECT_TRUE(data.appMsgUtil()->isSendMsgToAllApps());
    EXPECT_EQ(data.getLayerColorTable(), nullptr);
    // Without a context there is no graphics: the model-space record is current.
    EXPECT_EQ(&data._currentLastX(), &data.modelSpaceLastX());
    EXPECT_EQ(data.ucsSaveList(nullptr)->count, 0);
}

TEST(TavoDocData, PopDbModRestoresThePushedValuesNewestFirst)
{
    TavoDocData data;
    data._dbmod = 5;
    EXPECT_EQ(data.popDbMod(), Tavo::eIllegalReplacement);
    EXPECT_EQ(data._dbmod, 5);
    data.pushDbMod();
    data._dbmod = 9;
    data.pushDbMod();
    data._dbmod = 31;
    EXPECT_EQ(data.dbModDepth(), 2);
    EXPECT_EQ(data.popDbMod(), Tavo::eOk);
    EXPECT_EQ(data._dbmod, 9);
    EXPECT_EQ(data.popDbMod(), Tavo::eOk);
    EXPECT_EQ(data._dbmod, 5);
    EXPECT_EQ(data.popDbMod(), Tavo::eIllegalReplacement);
    EXPECT_EQ(data._dbmod, 5);
}

// The sanitizer's leak check shows a chain that was not released; a stored freed chain shows
// as a use after free when it is read.
TEST(TavoDocData, ArbitraryDataOwnsReplacesAndReleasesChains)
{
    TavoDocData data;
    resbuf *first = docDataTestChain(L"one");
    resbuf *second = docDataTestChain(L"two");
    data.setArbitraryData(L"KEY", first);
    EXPECT_EQ(data.arbitraryData(L"KEY"), first);
    data.setArbitraryData(KtString(L"KEY"), second);
    EXPECT_EQ(data.arbitraryDataCount(), 1);
    EXPECT_EQ(data.arbitraryData(L"KEY"), second);
    EXPECT_EQ(data.arbitraryData(L"key"), nullptr);

    // Storing the chain the key holds already leaves the entry alone.
    data.setArbitraryData(L"KEY", second);
    ASSERT_EQ(data.arbitraryData(L"KEY"), second);
    EXPECT_STREQ(data.arbitraryData(L"KEY")->resval.rstring, L"two");

    data.removeArbitraryData(L"MISSING");
    data.removeArbitraryData(L"KEY");
    EXPECT_EQ(data.arbitraryData(L"KEY"), nullptr);
    EXPECT_EQ(data.arbitraryDataCount(), 0);

    // What is still stored goes with the data.
    data.setArbitraryData(L"A", docDataTestChain(L"a"));
    data.setArbitraryData(L"B", nullptr);
    EXPECT_EQ(data.arbitraryDataCount(), 2);
}

TEST(TavoDocData, RefeditWorkSetsAreRemovedWhole)
{
    TavoDocData data;
    const KtDbObjectId a = docDataTestId(1), b = docDataTestId(2), c = docDataTestId(3),
                       d = docDataTestId(4);
    PvVector<KtDbObjectId> first, second, third;
    first.push_back(a);
    second.push_back(b);
    second.push_back(c);
    third.push_back(c);
    third.push_back(d);
    data.addRefeditWorkSet(first);
    data.addRefeditWorkSet(second);
    data.addRefeditWorkSet(third);
    ASSERT_EQ(data.refeditWorkSet().length(), 3);

    data.removeRefeditWorkSet(docDataTestId(9));
    EXPECT_EQ(data.refeditWorkSet().length(), 3);
    // c is in the second and the third set: only the first of them goes.
    data.removeRefeditWorkSet(c);
    ASSERT_EQ(data.refeditWorkSet().length(), 2);
    EXPECT_EQ(data.refeditWorkSet()[0][0], a);
    EXPECT_EQ(data.refeditWorkSet()[1][1], d);
    // The caller's vector is its own.
    EXPECT_EQ(second.length(), 2);

    data.clearRefeditWorkSet();
    EXPECT_TRUE(data.isRefeditWorkSetEmpty());
    EXPECT_EQ(third.length(), 2);
}

TEST(TavoDocData, ClearingCommandFlagsWaitsForARunningPluginExchangeUnlessForced)
{
    TavoPluginExchangeQuery former = tavoSetPluginExchangeQuery(docDataTestPluginQuery);
    TavoDocData data;
    data.setCmdInProgFlags(3, false);
    EXPECT_EQ(data.cmdInProgFlags(), 3);
    g_docDataTestPluginRuns = true;
    data.setCmdInProgFlags(0, false);
    EXPECT_EQ(data.cmdInProgFlags(), 3);
    data.setCmdInProgFlags(6, false);
    EXPECT_EQ(data.cmdInProgFlags(), 6);
    data.setCmdInProgFlags(0, true);
    EXPECT_EQ(data.cmdInProgFlags(), 0);
    g_docDataTestPluginRuns = false;
    data.setCmdInProgFlags(2, false);
    data.setCmdInProgFlags(0, false);
    EXPECT_EQ(data.cmdInProgFlags(), 0);
    (void)tavoSetPluginExchangeQuery(former);
}

TEST(TavoDocData, DropDataAndAutosaveTime)
{
    TavoDocData data;
    int object = 0;
    data.SetOleObjectData(&object, KtGePoint3d(1.0, 2.0, 3.0));
    KtGePoint3d point;
    EXPECT_EQ(data.GetOleObjectData(point), &object);
    EXPECT_EQ(point, KtGePoint3d(1.0, 2.0, 3.0));

    const DWORD before = GetTickCount();
    data.ResetPrevAutSaveTime();
    const DWORD after = GetTickCount();
    EXPECT_LE(data._prevAutoSaveTime - before, after - before);
}
