// Resolving the xrefs of a loaded drawing: xref drawings written into a temporary folder and
// found there by the test host, nested and missing xrefs, the paths that are never fetched, and
// the purge of unreferenced xref blocks and unresolved dependent symbols.

#include "KtDbXrefResolve.h"

#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbFileDependencyManager.h"
#include "KtDbGlobals.h"
#include "KtDbImpDatabase.h"
#include "KtDbLinetypeTable.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbXrefGraph.h"
#include "KtDbXrefResolveManager.h"
#include "PvDbXrefBlocks.h"
#include "PvDbXrefTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

void xresolveTestStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

class XresolveCountingMeter : public KtDbHostApplicationProgressMeter
{
public:
    void stop() override { ++stops; }

    int setStatusBarProgressMeterPos(int pos) override
    {
        positions.push_back(pos);
        return pos;
    }

    int stops = 0;
    std::vector<int> positions;
};

// An xref drawing with the layers WALL and DEFPOINTS, a line, a block DOOR and the dimension
// style STANDARD.
void xresolveFillPlan(KtDbDatabase &db)
{
    KtDbDimStyleTable *styles = nullptr;
    if (db.getDimStyleTable(styles, KtDb::kForWrite) == Tavo::eOk) {
        auto *standard = new KtDbDimStyleTableRecord;
        (void)standard->setName(L"STANDARD");
        if (styles->add(standard) == Tavo::eOk)
            (void)standard->close();
        else
            delete standard;
        (void)styles->close();
    }
    (void)pvXrefAddLayer(db, L"WALL");
    (void)pvXrefAddLayer(db, L"DEFPOINTS");
    (void)pvXrefAppend(pvXrefModelSpace(db), new KtDbLine(KtGePoint3d(), KtGePoint3d(2, 1, 0)));
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForWrite) != Tavo::eOk)
        return;
    auto *door = new KtDbBlockTableRecord;
    (void)door->setName(L"DOOR");
    if (table->add(door) == Tavo::eOk)
        (void)door->close();
    else
        delete door;
    (void)table->close();
}

// The flags of the layer name of db: dependent and resolved; false, false when there is none.
std::pair<bool, bool> xresolveLayerFlags(KtDbDatabase &db, const wchar_t *name)
{
    KtDbLayerTable *table = nullptr;
    if (db.getLayerTable(table, KtDb::kForRead) != Tavo::eOk)
        return {false, false};
    KtDbSymbolTableRecord *layer = nullptr;
    const Tavo::ErrorStatus es = table->getAt(name, layer, KtDb::kForRead);
    (void)table->close();
    if (es != Tavo::eOk)
        return {false, false};
    const std::pair<bool, bool> flags{layer->isDependent(), layer->isResolved()};
    (void)layer->close();
    return flags;
}

// Adds the layer name to db, xref-dependent (and resolved when asked), with the continuous
// linetype.
void xresolveMakeDependentLayer(KtDbDatabase &db, const wchar_t *name, bool resolved)
{
    ASSERT_TRUE(pvXrefAddLayer(db, name));
    KtDbLayerTable *table = nullptr;
    ASSERT_EQ(db.getLayerTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbSymbolTableRecord *record = nullptr;
    ASSERT_EQ(table->getAt(name, record, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    auto *layer = KtDbLayerTableRecord::cast(record);
    ASSERT_NE(layer, nullptr);
    KtDbLinetypeTable *linetypes = nullptr;
    ASSERT_EQ(db.getLinetypeTable(linetypes, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId continuous;
    (void)linetypes->getAt(L"Continuous", continuous);
    (void)linetypes->close();
    layer->setLinetypeObjectId(continuous);
    auto *imp = static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(layer));
    (void)imp->setFlags(
            static_cast<std::uint16_t>(imp->flags() | KtDbSymbolTableRecordImp::kDependent
                                       | (resolved ? KtDbSymbolTableRecordImp::kResolved : 0)));
    (void)layer->close();
}

bool xresolveIsRoot(KtDbDatabase &db)
{
    return KtDbSystemInternals::getImpDatabase(&db)->isRootXref();
}

class KtDbXrefResolveTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { xresolveTestStartRuntime(); }

    void TearDown() override { scope.host.setWorkingProgressMeter(nullptr); }

    PvXrefTestHostScope scope;
    PvXrefTestHost &host = scope.host;
    PvXrefTestInternalServices &internal = host.internal;
};

constexpr std::uint16_t kXrefNotFound = KtDbImpBlockTableRecord::kXrefFileNotFound;
constexpr std::uint16_t kProcessed = KtDbImpBlockTableRecord::kXrefProcessed;
constexpr std::uint16_t kFlagged = KtDbImpBlockTableRecord::kXrefExternalFlagged;

} // namespace

TEST_F(KtDbXrefResolveTest, NothingToResolveTouchesNothing)
{
    XresolveCountingMeter meter;
    host.setWorkingProgressMeter(&meter);
    KtDbDatabase db(true, true);
    EXPECT_EQ(ktdbResolveCurrentXRefs(&db, true, false), Tavo::eOk);
    EXPECT_EQ(meter.stops, 0) << "no progress meter call without work";
    EXPECT_FALSE(xresolveIsRoot(db));
    EXPECT_EQ(ktdbResolveCurrentXRefs(nullptr, true, false), Tavo::eOk);

    KtDbXrefResolveManager manager(&db);
    EXPECT_TRUE(manager.firstFlag());
    EXPECT_FALSE(manager.secondFlag());
    EXPECT_TRUE(manager.cachedDependency());
    EXPECT_EQ(manager.setExternalReferenceFlag(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(manager.setBlockTableRecordInfo(nullptr, nullptr), Tavo::eNullPtr);
    EXPECT_FALSE(manager.hasXrefChanged(nullptr));
    KtDbXrefGraph empty;
    EXPECT_EQ(manager.purgeUnreferencedXrefsFromBlock(empty), Tavo::eInvalidInput);
    EXPECT_EQ(manager.purgeUnresolvedXrefsFromSymbols(empty), Tavo::eInvalidInput);
    EXPECT_EQ(manager.purgeUnresolvedXrefsFromSymbol(KtDbObjectId(), empty), Tavo::eInvalidInput);
    KtDbXrefGraph rootless(
            new KtDbXrefGraphNode(L"HOST", KtDbObjectId(), nullptr, KtDb::kXrefResolved));
    EXPECT_EQ(manager.purgeUnreferencedXrefsFromBlock(rootless), Tavo::eNoDatabase);
    EXPECT_EQ(manager.purgeUnresolvedXrefsFromSymbols(rootless), Tavo::eNoDatabase);
}

TEST_F(KtDbXrefResolveTest, ResolvesAnXrefBlockFromItsFile)
{
    ASSERT_FALSE(host.writeDrawing(L"PLAN.dwg", xresolveFillPlan).empty());
    XresolveCountingMeter meter;
    host.setWorkingProgressMeter(&meter);
    KtDbDatabase db(true, true);
    // The stored path has another folder, backslashes and another case.
    const KtDbObjectId plan = pvXrefAddBlock(db, L"PLAN", L"D:\\work\\Plan.dwg");
    ASSERT_FALSE(plan.isNull());
    EXPECT_EQ(ktdbResolveCurrentXRefs(&db, true, false), Tavo::eOk);
    // The run stops the meter and sets it back before reading (the reads drive it further).
    EXPECT_GE(meter.stops, 1);
    ASSERT_FALSE(meter.positions.empty());
    EXPECT_EQ(meter.positions.front(), 0);
    const PvXrefBlockState state = pvXrefState(plan);
    EXPECT_TRUE(state.resolved);
    EXPECT_NE(state.xrefDb, nullptr);
    EXPECT_EQ(state.entities, 1) << "the block shows the model space of PLAN.dwg";
    EXPECT_EQ(state.state & (kProcessed | kFlagged | kXrefNotFound), kProcessed);
    const std::set<std::wstring> layers = pvXrefRecordNames(db.layerTableId());
    EXPECT_EQ(xresolveLayerFlags(db, L"PLAN|WALL"), std::make_pair(true, true));
    EXPECT_EQ(layers.count(L"WALL"), 0u);
    EXPECT_EQ(layers.count(L"PLAN|0"), 0u) << "PLAN's 0 is the host's 0";
    EXPECT_FALSE(pvXrefBlock(db, L"PLAN|DOOR").isNull());
    {
        KtDbSymbolTable *styles = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db.dimStyleTableId(), styles, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(styles->has(L"PLAN|STANDARD"));
        (void)styles->close();
    }
    EXPECT_TRUE(xresolveIsRoot(db));
    EXPECT_EQ(internal.findCalls, 1);
}

TEST_F(KtDbXrefResolveTest, MissingAndRemoteFilesLeaveTheBlockAsItWas)
{
    // PLAN.dwg is in the folder, but a remote path to it is never fetched nor searched.
    ASSERT_FALSE(host.writeDrawing(L"PLAN.dwg", xresolveFillPlan).empty());

    struct Case
    {
        const char *name;
        const wchar_t *path;
    };

    const Case cases[] = {
            {"a missing file", L"C:\\gone\\MISSING.dwg"},
            {"a remote path", L"https://example.invalid/PLAN.dwg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        internal.findCalls = 0;
        KtDbDatabase db(true, true);
        const KtDbObjectId id = pvXrefAddBlock(db, L"XR", c.path);
        ASSERT_TRUE(pvXrefAppend(id, new KtDbLine(KtGePoint3d(), KtGePoint3d(1, 0, 0))));
        ASSERT_EQ(ktdbResolveCurrentXRefs(&db, true, false), Tavo::eOk);
        const PvXrefBlockState state = pvXrefState(id);
        EXPECT_FALSE(state.erased);
        EXPECT_EQ(state.state & kXrefNotFound, kXrefNotFound);
        EXPECT_EQ(state.entities, 1) << "the block keeps its entities";
        EXPECT_EQ(state.xrefDb, nullptr);
        EXPECT_EQ(pvXrefRecordNames(db.layerTableId()).count(L"XR|WALL"), 0u);
    }
    EXPECT_EQ(host.remoteFetches, 0);
    EXPECT_EQ(internal.findCalls, 0) << "the remote path was not searched for";
}

TEST_F(KtDbXrefResolveTest, NestedXrefAttachedDirectlyTooIsLoadedOnce)
{
    ASSERT_FALSE(host.writeDrawing(L"WALLS.dwg", xresolveFillPlan).empty());
    ASSERT_FALSE(host.writeDrawing(L"FLOOR.dwg", [](KtDbDatabase &db) {
                         (void)pvXrefAddBlock(db, L"WALLS", L"WALLS.dwg");
                     }).empty());
    KtDbDatabase db(true, true);
    const KtDbObjectId floor = pvXrefAddBlock(db, L"FLOOR", L"FLOOR.dwg");
    const KtDbObjectId walls = pvXrefAddBlock(db, L"WALLS", L"WALLS.dwg");
    ASSERT_EQ(ktdbResolveCurrentXRefs(&db, true, false), Tavo::eOk);
    EXPECT_EQ(internal.findCalls, 2) << "each drawing is looked for and read once";
    EXPECT_TRUE(pvXrefState(floor).resolved);
    EXPECT_TRUE(pvXrefState(walls).resolved);
    EXPECT_EQ(pvXrefState(walls).entities, 1);
    EXPECT_EQ(pvXrefBlock(db, L"WALLS"), walls);
}

TEST_F(KtDbXrefResolveTest, LongChainOfNestedXrefsLoadsEachDrawingOnce)
{
    // X0 holds X1, which holds X2, ... : each level is one more entry of the queue.
    constexpr int kLevels = 1000;
    for (int i = 0; i < kLevels; ++i) {
        const std::wstring next = L"X" + std::to_wstring(i + 1);
        ASSERT_FALSE(host.writeDrawing(L"X" + std::to_wstring(i) + L".dwg", [&](KtDbDatabase &db) {
                             if (i + 1 < kLevels)
                                 (void)pvXrefAddBlock(db, next.c_str(), (next + L".dwg").c_str());
                         }).empty());
    }
    KtDbDatabase db(true, true);
    ASSERT_FALSE(pvXrefAddBlock(db, L"X0", L"X0.dwg").isNull());
    ASSERT_EQ(ktdbResolveCurrentXRefs(&db, true, false), Tavo::eOk);
    EXPECT_EQ(internal.findCalls, kLevels);
    for (int i : {0, 1, kLevels / 2, kLevels - 1}) {
        SCOPED_TRACE(i);
        const KtDbObjectId id = pvXrefBlock(db, (L"X" + std::to_wstring(i)).c_str());
        ASSERT_FALSE(id.isNull());
        EXPECT_TRUE(pvXrefState(id).resolved);
    }
}

TEST_F(KtDbXrefResolveTest, UnreferencedXrefBlocksArePurgedWithWhatOnlyTheyContain)
{
    KtDbDatabase db(true, true);
    KtDbXrefResolveManager manager(&db);
    // A chain of xref blocks that nothing inserts, and a diamond A -> B -> C, A -> C.
    constexpr int kChain = 1000;
    auto *root = new KtDbXrefGraphNode(L"HOST", KtDbObjectId(), &db, KtDb::kXrefResolved);
    KtDbXrefGraph graph(root);
    std::vector<KtDbXrefGraphNode *> nodes;
    std::vector<KtDbObjectId> ids;
    for (int i = 0; i < kChain; ++i) {
        const std::wstring name = L"C" + std::to_wstring(i);
        ids.push_back(pvXrefAddBlock(db, name.c_str(), (name + L".dwg").c_str(), false));
        nodes.push_back(
                new KtDbXrefGraphNode(name.c_str(), ids.back(), nullptr, KtDb::kXrefUnresolved));
        ASSERT_EQ(graph.addNode(nodes.back()), Tavo::eOk);
        if (i > 0)
            ASSERT_EQ(graph.addEdge(nodes[i - 1], nodes[i]), Tavo::eOk);
    }
    const wchar_t *diamond[] = {L"A", L"B", L"C", L"KEPT"};
    KtDbXrefGraphNode *d[4];
    KtDbObjectId dIds[4];
    for (int i = 0; i < 4; ++i) {
        dIds[i] = pvXrefAddBlock(db, diamond[i], L"D.dwg", i == 3);
        d[i] = new KtDbXrefGraphNode(diamond[i], dIds[i], nullptr, KtDb::kXrefUnresolved);
        ASSERT_EQ(graph.addNode(d[i]), Tavo::eOk);
    }
    ASSERT_EQ(graph.addEdge(d[0], d[1]), Tavo::eOk);
    ASSERT_EQ(graph.addEdge(d[0], d[2]), Tavo::eOk);
    ASSERT_EQ(graph.addEdge(d[1], d[2]), Tavo::eOk);
    // The host inserts KEPT, which holds C too: C has a container that stays.
    ASSERT_EQ(graph.addEdge(root, d[3]), Tavo::eOk);
    ASSERT_EQ(graph.addEdge(d[3], d[2]), Tavo::eOk);

    ASSERT_EQ(manager.purgeUnreferencedXrefsFromBlock(graph), Tavo::eOk);
    for (int i : {0, 1, kChain - 1}) {
        SCOPED_TRACE(i);
        const PvXrefBlockState state = pvXrefState(ids[i]);
        EXPECT_TRUE(state.erased);
        EXPECT_EQ(state.state & (kProcessed | kFlagged), kProcessed);
    }
    EXPECT_TRUE(pvXrefState(dIds[0]).erased);
    EXPECT_TRUE(pvXrefState(dIds[1]).erased);
    EXPECT_FALSE(pvXrefState(dIds[2]).erased) << "KEPT still contains C";
    EXPECT_FALSE(pvXrefState(dIds[3]).erased);
    EXPECT_EQ(graph.numNodes(), 3) << "the root, KEPT and C are left";
    // Every xref block of the host carries the run's mark afterwards.
    EXPECT_EQ(pvXrefState(dIds[2]).state & kProcessed, kProcessed);
}

TEST_F(KtDbXrefResolveTest, UninsertedXrefIsErasedByTheRun)
{
    ASSERT_FALSE(host.writeDrawing(L"PLAN.dwg", xresolveFillPlan).empty());
    KtDbDatabase db(true, true);
    const KtDbObjectId lone = pvXrefAddBlock(db, L"LONE", L"PLAN.dwg", false);
    ASSERT_EQ(ktdbResolveCurrentXRefs(&db, true, false), Tavo::eOk);
    EXPECT_EQ(internal.findCalls, 0) << "an xref without a live reference is not looked for";
    EXPECT_TRUE(pvXrefState(lone).erased);
}

TEST_F(KtDbXrefResolveTest, DependentLayersWithoutAnXrefArePurged)
{
    KtDbDatabase db(true, true);
    // The first dependent layer loses its resolved flag; the second is unresolved already.
    xresolveMakeDependentLayer(db, L"GONE|WALL", true);
    xresolveMakeDependentLayer(db, L"OLDWALL", false);
    ASSERT_EQ(ktdbResolveCurrentXRefs(&db, true, false), Tavo::eOk);
    const std::set<std::wstring> layers = pvXrefRecordNames(db.layerTableId());
    EXPECT_EQ(layers.count(L"GONE|WALL"), 0u);
    ASSERT_EQ(layers.count(L"OLDWALL"), 1u);
    KtDbLayerTable *table = nullptr;
    ASSERT_EQ(db.getLayerTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbSymbolTableRecord *layer = nullptr;
    ASSERT_EQ(table->getAt(L"OLDWALL", layer, KtDb::kForRead), Tavo::eOk);
    (void)table->close();
    EXPECT_FALSE(layer->isDependent()) << "a dependent layer without a bar becomes ordinary";
    (void)layer->close();

    // With the second flag the layer test is skipped: nothing to do.
    KtDbDatabase other(true, true);
    xresolveMakeDependentLayer(other, L"X|Y", true);
    KtDbXrefResolveManager skipping(&other, true, true);
    EXPECT_FALSE(skipping.checkIsDependent());
    KtDbXrefResolveManager checking(&other, true, false);
    EXPECT_TRUE(checking.checkIsDependent());
    EXPECT_TRUE(checking.xrefBlocks().isEmpty());
}

TEST_F(KtDbXrefResolveTest, LoadControlTwoRefusesOtherFlags)
{
    ASSERT_FALSE(host.writeDrawing(L"PLAN.dwg", xresolveFillPlan).empty());
    internal.xloadctl = 2;
    KtDbDatabase db(true, true);
    const KtDbObjectId plan = pvXrefAddBlock(db, L"PLAN", L"PLAN.dwg");
    EXPECT_EQ(ktdbResolveCurrentXRefs(&db, false, false), Tavo::eNotImplementedYet);
    EXPECT_EQ(internal.findCalls, 0);
    EXPECT_FALSE(pvXrefState(plan).resolved);
    EXPECT_FALSE(xresolveIsRoot(db));
}

TEST_F(KtDbXrefResolveTest, InstalledHookRunsInstead)
{
    static int calls = 0;
    const KtDbResolveXRefsHook former =
            ktdbSetResolveXRefsHook([](KtDbDatabase *, bool, bool) -> Tavo::ErrorStatus {
                ++calls;
                return Tavo::eOk;
            });
    KtDbDatabase db(true, true);
    const KtDbObjectId id = pvXrefAddBlock(db, L"XR", L"MISSING.dwg");
    EXPECT_EQ(ktdbResolveCurrentXRefs(&db, true, false), Tavo::eOk);
    (void)ktdbSetResolveXRefsHook(former);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pvXrefState(id).state & kXrefNotFound, 0);
}

TEST_F(KtDbXrefResolveTest, ChangedFileDependencyMarksTheBlock)
{
    const std::wstring path = host.writeDrawing(L"PLAN.dwg", xresolveFillPlan);
    ASSERT_FALSE(path.empty());
    for (const bool modified : {true, false}) {
        SCOPED_TRACE(modified ? "modified" : "unchanged");
        KtDbDatabase db(true, true);
        const KtDbObjectId plan = pvXrefAddBlock(db, L"PLAN", L"PLAN.dwg");
        KtDbFileDependencyManager *dependencies = db.fileDependencyManager();
        ASSERT_NE(dependencies, nullptr);
        const int index = dependencies->createEntry(L"ACAD:XRef", path.c_str(), false, false);
        KtFileDependencyInfo *info = nullptr;
        ASSERT_EQ(dependencies->getEntry(index, info, true), Tavo::eOk);
        info->isModified = modified;
        ASSERT_EQ(ktdbResolveCurrentXRefs(&db, true, false), Tavo::eOk);
        const PvXrefBlockState state = pvXrefState(plan);
        EXPECT_TRUE(state.resolved);
        EXPECT_EQ((state.state & KtDbImpBlockTableRecord::kXrefDependencyChanged) != 0, modified);
    }
}

TEST_F(KtDbXrefResolveTest, DrawingsThatHoldEachOtherAreReadOnceAndCut)
{
    ASSERT_FALSE(host.writeDrawing(L"RINGA.dwg", [](KtDbDatabase &db) {
                         (void)pvXrefAddBlock(db, L"RINGB", L"RINGB.dwg");
                     }).empty());
    ASSERT_FALSE(host.writeDrawing(L"RINGB.dwg", [](KtDbDatabase &db) {
                         (void)pvXrefAddBlock(db, L"RINGA", L"RINGA.dwg");
                     }).empty());
    KtDbDatabase db(true, true);
    const KtDbObjectId a = pvXrefAddBlock(db, L"RINGA", L"RINGA.dwg");
    ASSERT_EQ(ktdbResolveCurrentXRefs(&db, true, false), Tavo::eOk);
    EXPECT_EQ(internal.findCalls, 2);
    EXPECT_TRUE(pvXrefState(a).resolved);
    EXPECT_TRUE(pvXrefState(pvXrefBlock(db, L"RINGB")).resolved);
    KtDbXrefGraph graph;
    ASSERT_EQ(ktdbGetHostDwgXrefGraph(&db, graph, false), Tavo::eOk);
    EXPECT_FALSE(graph.findCycles(nullptr)) << "the circle was cut";
}
