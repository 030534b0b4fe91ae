// LIST: the ids it collects, its list modes, the listing of the selected entities, and a run at
// the command line with keywords, picks and Enter.
#include "KtDbDatabase.h"
#include "KtDbHandle.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvBiCmdsExServices.h"
#include "PvBiCmdsExTestSupport.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvListBuildInCommand.h"
#include "PvSelectHarness.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "TavoDocContext.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "IOrelSysvarManager.h"
#include "ListGUI.h"
#include "ListParameters.h"

namespace {

std::vector<KtDbObjectId> listIdsOf(const ListParameters &parameters)
{
    KtArray<KtDbObjectId> ids;
    parameters.getObjectIdArray(ids);
    return std::vector<KtDbObjectId>(ids.begin(), ids.end());
}

/// An id for bookkeeping only; nothing opens it.
KtDbObjectId listFakeId(std::uintptr_t n)
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(n * 16));
}

KtArray<KtDbObjectId> listIdArray(const std::vector<KtDbObjectId> &ids)
{
    KtArray<KtDbObjectId> array;
    for (const KtDbObjectId &id : ids)
        array.append(id);
    return array;
}

int listOccurrences(const std::wstring &text, const std::wstring &part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

/// A line whose runtime class is the given one (an architectural entity for LIST).
class ListForeignClassLine : public KtDbLine
{
public:
    ListForeignClassLine(KtRxClass *cls, double y)
        : KtDbLine(KtGePoint3d(0, y, 0), KtGePoint3d(10, y, 0)), m_class(cls)
    {}

    KtRxClass *isA() const override { return m_class; }

private:
    KtRxClass *m_class;
};

/// Keeps what the entities' listings show, for one scope; the host before it comes back after.
class ListShownHostScope
{
public:
    ListShownHostScope() : m_former(s_pServices) { (void)ktdbSetHostApplicationServices(&host); }

    ~ListShownHostScope() { (void)ktdbSetHostApplicationServices(m_former); }

    ListShownHostScope(const ListShownHostScope &) = delete;
    ListShownHostScope &operator=(const ListShownHostScope &) = delete;

    class Host : public PvDbTestHost
    {
    public:
        Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
        {
            shown.append(text, static_cast<std::size_t>(length));
            return Tavo::eOk;
        }

        std::wstring shown;
    };

    Host host;

private:
    KtDbHostApplicationServices *m_former;
};

} // namespace

TEST(ListParameters, SelectionsAppendAndCopiesTakeTheStoredLength)
{
    ListParameters parameters;
    EXPECT_EQ(parameters.GetListData(), nullptr);
    EXPECT_TRUE(listIdsOf(parameters).empty());

    const std::vector<KtDbObjectId> first = {listFakeId(1), listFakeId(2)};
    const std::vector<KtDbObjectId> second = {listFakeId(3), listFakeId(1)};
    parameters.setObjectIdArray(listIdArray(first));
    parameters.setObjectIdArray(KtArray<KtDbObjectId>());
    parameters.setObjectIdArray(listIdArray(second));
    const std::vector<KtDbObjectId> all = {first[0], first[1], second[0], second[1]};
    EXPECT_EQ(listIdsOf(parameters), all) << "appended in order, duplicates kept";

    // A caller's array that is too small gets a buffer of exactly the stored length; one that is
    // large enough keeps its own.
    KtArray<KtDbObjectId> small(1, 8);
    small.append(second[0]);
    parameters.getObjectIdArray(small);
    EXPECT_EQ(small.length(), 4);
    EXPECT_EQ(small.physicalLength(), 4);
    KtArray<KtDbObjectId> large(10, 8);
    for (int i = 0; i < 6; ++i)
        large.append(first[0]);
    parameters.getObjectIdArray(large);
    EXPECT_EQ(large.length(), 4);
    EXPECT_EQ(large.physicalLength(), 10);
    EXPECT_EQ(std::vector<KtDbObjectId>(large.begin(), large.end()), all);
}

TEST(ListModes, EachModeStoresItsVariableAndAnnouncesItself)
{
    PvBiCmdsExStringModuleScope strings;
    ASSERT_TRUE(strings.pushed());

    const struct
    {
        int mode;
        const wchar_t *variable;
        int value;
        const wchar_t *message;
    } cases[] = {{0, L"LISTSCROLL", 1, L"\nScroll mode."},
                 {1, L"LISTSCROLL", 0, L"\nPaginate mode."},
                 {2, L"LISTSORT", 1, L"\nSort mode."},
                 {3, L"LISTSORT", 0, L"\nSequential mode."}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        PvBiCmdsExTestContext context;
        context.sysvars.defineInt(L"LISTSCROLL", 7);
        context.sysvars.defineInt(L"LISTSORT", 7);
        SetListModeState state(c.mode);
        EXPECT_EQ(state.entryToState(&context), RTNORMAL);
        EXPECT_EQ(context.io.printed(), c.message);
        EXPECT_EQ(context.sysvars.intOf(c.variable), c.value);
        ASSERT_EQ(context.sysvars.writes().size(), 1u);

        // Without the variable the mode is announced all the same.
        PvBiCmdsExTestContext bare;
        EXPECT_EQ(SetListModeState(c.mode).entryToState(&bare), RTNORMAL);
        EXPECT_EQ(bare.io.printed(), c.message);
    }

    // Mode 4 writes the tracked number of lines, only once the container holds one; a mode out
    // of range does nothing.
    PvBiCmdsExTestContext context;
    context.sysvars.defineInt(L"SCRLHIST", 256);
    ContainerBase<int> lines;
    EXPECT_EQ(SetListModeState(4, &lines).entryToState(&context), RTNORMAL);
    EXPECT_EQ(SetListModeState(4).entryToState(&context), RTNORMAL);
    EXPECT_EQ(SetListModeState(5, &lines).entryToState(&context), RTNORMAL);
    EXPECT_EQ(SetListModeState(-1).entryToState(&context), RTNORMAL);
    EXPECT_TRUE(context.sysvars.writes().empty());
    lines.set(40);
    EXPECT_EQ(SetListModeState(4, &lines).entryToState(&context), RTNORMAL);
    EXPECT_EQ(context.sysvars.intOf(L"SCRLHIST"), 40);
    EXPECT_TRUE(context.io.printed().empty());
}

TEST(ListModes, TrackingPromptShowsTheCurrentNumberOfLines)
{
    PvBiCmdsExStringModuleScope strings;
    ASSERT_TRUE(strings.pushed());
    PvBiCmdsExTestContext context;
    context.sysvars.defineInt(L"SCRLHIST", 256);
    GUIState<UdEdIntContainerJig> tracking;
    ConfigTrackingListState state(tracking);
    EXPECT_EQ(state.entryToState(&context), RTNORMAL);
    EXPECT_EQ(std::wstring(tracking.getDispPrompt().WChar_str()),
              L"\nEnter the number of command lines to track <256>: ");
}

TEST(ListCommand, StartedTransparentlyItSaysSoAndListsNothing)
{
    PvBiCmdsExStringModuleScope strings;
    ASSERT_TRUE(strings.pushed());
    PvTestAppShell shell;
    PvDbTestHostScope host;
    host.host.internal.transparentCmd = true;
    PvTestDwgDoc *doc = shell.addDocument();
    TavoDocContext *documentContext = doc->GetTavoDocContext();
    documentContext->setCmdDepth(2);

    PvBiCmdsExTestContext context;
    context.io.enter();
    PvListBuildInCommand list;
    EXPECT_EQ(list.execute(&context), RTNONE);
    EXPECT_EQ(context.io.printed(), L"\nThis command cannot be used transparently.");
    EXPECT_TRUE(context.io.prompts().empty()) << "nothing was asked";
    EXPECT_EQ(context.io.remaining(), 1u);
    documentContext->setCmdDepth(0);
}

TEST(ListCommand, ListingIsOnlyForModeZeroAndListParameters)
{
    PvListBuildInCommand list;
    ListParameters parameters;
    parameters.setObjectIdArray(listIdArray({listFakeId(1)}));
    EXPECT_EQ(list.doAction(nullptr, parameters, 1), 1);
    EntityParameters other;
    EXPECT_THROW(list.doAction(nullptr, other, 0), std::bad_cast);
    EXPECT_EQ(list.doAction(nullptr, other, 2), 1);
}

/// LIST at the command line of a document with a drawing.
class ListCommandRun : public PvSelectHarness
{
public:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        commandContext = std::make_unique<TavoImpBuildInCommandContext>(context);
    }

    void TearDown() override
    {
        commandContext.reset();
        PvSelectHarness::TearDown();
    }

    /// Runs LIST on the document's command fiber.
    void runList()
    {
        status = 0;
        start([this] { status = command.execute(commandContext.get()); });
    }

    int intVar(const wchar_t *name)
    {
        int value = -1;
        IOrelSysvarManager *sysvars = bicmdsexSysvars(commandContext.get());
        EXPECT_NE(sysvars, nullptr);
        if (sysvars)
            EXPECT_EQ(sysvars->getVar(name, value, nullptr), RTNORM) << name;
        return value;
    }

    std::unique_ptr<TavoImpBuildInCommandContext> commandContext;
    PvListBuildInCommand command;
    int status = 0;
};

TEST_F(ListCommandRun, ListingSkipsErasedAndArchitecturalEntitiesAndKeepsTheOrder)
{
    KtRxClass *architectural = newKtRxClass(L"AECDbEntity", L"AcDbEntity");
    ktrxBuildClassHierarchy();
    const KtDbObjectId first = addLine(0, 0, 100, 0);
    const KtDbObjectId erased = addLine(0, 50, 100, 50);
    const KtDbObjectId foreign = addEntity(new ListForeignClassLine(architectural, 70));
    const KtDbObjectId last = addCircle(10, 20, 5);
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(ktdbOpenKtDbEntity(entity, erased, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(entity->erase(), Tavo::eOk);
    (void)entity->close();

    ListParameters parameters;
    parameters.setObjectIdArray(listIdArray({last, erased, foreign, first}));
    ListShownHostScope shown;
    start([&] { status = command.doAction(commandContext.get(), parameters, 0); });
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 0);
    const std::wstring listed = shown.host.shown;
    EXPECT_EQ(listOccurrences(listed, L"CIRCLE"), 1);
    EXPECT_EQ(listOccurrences(listed, L"LINE"), 1);
    EXPECT_LT(listed.find(L"CIRCLE"), listed.find(L"LINE"));
    deleteKtRxClass(architectural);
}

TEST_F(ListCommandRun, KeywordsAnnounceTheirModeAndAskAgain)
{
    (void)addLine(0, 0, 100, 0);
    // The messages and listings go out through the database's print function.
    ListShownHostScope shown;
    runList();
    ASSERT_FALSE(finished());
    EXPECT_EQ(prompt(), L"Select entities to list: ");
    (void)takeCommandLine();

    type(L"SCroll\r");
    ASSERT_FALSE(finished());
    EXPECT_EQ(shown.host.shown, L"\nScroll mode.");
    EXPECT_EQ(listOccurrences(takeCommandLine(), L"Select entities to list: "), 1);
    EXPECT_EQ(intVar(L"LISTSCROLL"), 1);

    shown.host.shown.clear();
    type(L"SEquential\r");
    type(L"sort\r");
    ASSERT_FALSE(finished());
    EXPECT_EQ(shown.host.shown, L"\nSequential mode.\nSort mode.");
    EXPECT_EQ(listOccurrences(takeCommandLine(), L"Select entities to list: "), 2);
    EXPECT_EQ(intVar(L"LISTSORT"), 1);

    // Enter on an empty selection ends LIST without a listing.
    shown.host.shown.clear();
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTNORMAL);
    EXPECT_TRUE(shown.host.shown.empty()) << shown.host.shown;
}

TEST_F(ListCommandRun, PickedEntitiesAreListedInSelectionOrder)
{
    (void)addLine(0, 50, 100, 50);
    (void)addCircle(500, 500, 20);
    ListShownHostScope shown;
    runList();
    press(520, 500);
    press(50, 50);
    ASSERT_FALSE(finished());
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTNORMAL);
    const std::wstring &listed = shown.host.shown;
    ASSERT_NE(listed.find(L"CIRCLE"), std::wstring::npos) << listed;
    ASSERT_NE(listed.find(L"LINE"), std::wstring::npos) << listed;
    EXPECT_LT(listed.find(L"CIRCLE"), listed.find(L"LINE"));
}

TEST_F(ListCommandRun, TrackingAsksForTheNumberOfLinesAndStoresIt)
{
    ASSERT_TRUE(pinShort(L"SCRLHIST", 256));
    runList();
    type(L"Tracking\r");
    ASSERT_FALSE(finished());
    // The shipped text or its built-in default, with the current value.
    EXPECT_NE(prompt().find(L"umber of command lines to track <256>: "), std::wstring::npos)
            << prompt();
    type(L"40\r");
    ASSERT_FALSE(finished());
    EXPECT_EQ(prompt(), L"Select entities to list: ");
    EXPECT_EQ(intVar(L"SCRLHIST"), 40);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTCANCEL);
}

TEST(ListCommandCorpus, LineOfARealDrawingListsItsStoredProperties)
{
    pvEntityStartRuntime();
    const std::string path = pvCorpusPath("dxf/libredwg/test__test-data__sample_2013.dxf");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    PvEntityTestServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        auto db = std::make_unique<KtDbDatabase>(false, true);
        ASSERT_EQ(db->dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
        ASSERT_EQ(db->setLunits(2), Tavo::eOk);
        ASSERT_EQ(db->setLuprec(4), Tavo::eOk);
        KtDbObjectId line;
        ASSERT_EQ(db->getKtDbObjectId(line, false, KtDbHandle(L"90")), Tavo::eOk);

        ListShownHostScope shown;
        shown.host.setWorkingDatabase(db.get());
        ListParameters parameters;
        parameters.setObjectIdArray(listIdArray({line}));
        PvListBuildInCommand list;
        EXPECT_EQ(list.doAction(nullptr, parameters, 0), 0);
        for (const wchar_t *part :
             {L"LINE ---", L"Handle:  90\n", L"Layer:  Tavolo 1\n", L"Color:  3 (green)\n",
              L"Linetype:  ByBlock\n", L"From point:  X=   99.6813  Y=   94.6958  Z=   0\n",
              L"To point:  X=   199.6813  Y=   94.6958  Z=   0\n", L"Length:  100\n"})
            EXPECT_NE(shown.host.shown.find(part), std::wstring::npos)
                    << "the drawing's DIMZIN 8 drops trailing zeros: " << part << "\n"
                    << shown.host.shown;

        // Keeping every zero, the values show LUPREC's four places.
        ASSERT_EQ(db->setDimzin(0), Tavo::eOk);
        shown.host.shown.clear();
        EXPECT_EQ(list.doAction(nullptr, parameters, 0), 0);
        for (const wchar_t *part :
             {L"From point:  X=   99.6813  Y=   94.6958  Z=   0.0000\n",
              L"To point:  X=   199.6813  Y=   94.6958  Z=   0.0000\n", L"Length:  100.0000\n"})
            EXPECT_NE(shown.host.shown.find(part), std::wstring::npos) << part << "\n"
                                                                       << shown.host.shown;
    }
    KtDbImpObject::setDatabaseServices(former);
}
