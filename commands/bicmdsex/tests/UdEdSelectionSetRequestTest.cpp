// The entity selection request: its filter, the options it hands the selector, and scripted
// selections ended by picks, Enter and Esc.
#include "UdEdSelectionSetRequest.h"

#include "PvBiCmdsExServices.h"
#include "PvSelectHarness.h"
#include "TavoEntSelectorEx.h"
#include "TavoEntSelectorRequest.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UdEdSelectionSet.h"

namespace {

using SelectionIds = std::vector<KtDbObjectId>;

/// The (group code, text) items of a filter chain.
std::vector<std::pair<int, std::wstring>> selectionFilterItems(const resbuf *chain)
{
    std::vector<std::pair<int, std::wstring>> items;
    // Walks the chain through rbnext, so a null chain gives an empty list. Each item's value is
    // read as a text whatever its group code is, which fits the chains here because they hold only
    // groups -4 and 0. A null text shows as "<null>", so it can't be mistaken for an empty name.
    for (; chain; chain = chain->rbnext)
        items.emplace_back(chain->restype,
                           chain->resval.rstring ? chain->resval.rstring : L"<null>");
    return items;
}

/// What the fake selection saw of the selector request, and what it answers.
struct SelectionExecutorRecord
{
    int calls = 0;
    int modeFlags = 0;
    int disabledMask = 0;
    int queryFlags = 0;
    int exclusionOptions = 0;
    std::wstring addPrompt;
    bool hasParams = false;
    SelectionIds select;
};

// The executor is a plain function that gets no object of the test, so the record has to be
// global. SelectionExecutorScope resets it for each test that uses it.
SelectionExecutorRecord g_selectionExecutor;

long selectionRequestTestExecutor(const TavoEntSelectorRequest &request, TavoSelectSet &selected)
{
    SelectionExecutorRecord &record = g_selectionExecutor;
    ++record.calls;
    record.modeFlags = request.modeFlags;
    record.disabledMask = request.disabledMask;
    record.queryFlags = request.queryFlags;
    record.exclusionOptions = request.exclusionOptions;
    // The prompt is copied into the record's own string, because the request belongs to the caller
    // and the tests read the record after the call.
    record.addPrompt = request.addPrompt.kwszPtr();
    record.hasParams = request.params != nullptr;
    // The scripted ids become the selection and their number is the answer. An empty list
    // therefore answers 0, which the request reports as something other than RTNORMAL.
    for (const KtDbObjectId &id : record.select)
        selected.append(id);
    return long(record.select.size());
}

/// Installs the fake selection for one scope.
class SelectionExecutorScope
{
public:
    SelectionExecutorScope()
        : m_former(TavoEntSelectorEx::setExecutor(&selectionRequestTestExecutor))
    {
        // The record is cleared here, so a test has to fill g_selectionExecutor.select after it
        // creates the scope. Ids set earlier would be lost.
        g_selectionExecutor = SelectionExecutorRecord();
    }

    // Puts back the executor that was installed before, so tests that pick in the view don't run
    // into the fake.
    ~SelectionExecutorScope() { (void)TavoEntSelectorEx::setExecutor(m_former); }

    // A copy would put the former executor back a second time, at the wrong moment.
    SelectionExecutorScope(const SelectionExecutorScope &) = delete;
    SelectionExecutorScope &operator=(const SelectionExecutorScope &) = delete;

private:
    TavoEntSelectorEx::Executor m_former;
};

} // namespace

class UdEdSelectionSetRequestTest : public PvSelectHarness
{
public:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        request = std::make_unique<UdEdSelectionSetRequest>();
    }

    void TearDown() override
    {
        // The reverse of SetUp: the request and the result it holds are gone before the harness
        // takes down what it set up.
        request.reset();
        PvSelectHarness::TearDown();
    }

    /// Starts askUser on the command fiber.
    void ask()
    {
        // The lambda writes status when askUser returns, and askUser may wait for picks until
        // then. Read status only after finished() is true.
        status = 0;
        start([this] { status = request->askUser(nullptr); });
    }

    SelectionIds resultIds()
    {
        // Reads the set stored in the request's result. After an ask that failed this is still the
        // set of an earlier successful one, which several tests rely on.
        const KtArray<KtDbObjectId> ids = request->getResult().getSelectionSet()->entityIdArray();
        return SelectionIds(ids.begin(), ids.end());
    }

    std::unique_ptr<UdEdSelectionSetRequest> request;
    int status = 0;
};

TEST_F(UdEdSelectionSetRequestTest, FilterOfSeveralNamesIsAnOrOfTheirDxfNames)
{
    // The three names vary on purpose. AcDbLine is a class name, acdbcircle is in lower case with
    // a blank after it, and ARC is a DXF name already. They come out as LINE, CIRCLE and ARC in
    // group 0, between the -4 items that open and close the OR.
    request->setFilter(OrelString(L"AcDbLine, acdbcircle ,ARC"));
    const std::vector<std::pair<int, std::wstring>> chain = {
            {-4, L"<OR"}, {0, L"LINE"}, {0, L"CIRCLE"}, {0, L"ARC"}, {-4, L"OR>"}};
    EXPECT_EQ(selectionFilterItems(request->filter()), chain);
    // Compares pointers: the selector parameters refer to the request's own chain and not to a
    // copy of it.
    EXPECT_EQ(request->selectorParameters().filter, request->filter());

    // A name no row knows stands as the empty name.
    request->setFilter(OrelString(L"AcDbWipeout,attdef"));
    // The unknown first name still takes up an item, so the chain keeps four items. The second
    // shows that a DXF name typed in lower case comes out in capitals.
    EXPECT_EQ(selectionFilterItems(request->filter()),
              (std::vector<std::pair<int, std::wstring>>{
                      {-4, L"<OR"}, {0, L""}, {0, L"ATTDEF"}, {-4, L"OR>"}}));
}

TEST_F(UdEdSelectionSetRequestTest, FilterOfOneNameTakesItUntranslated)
{
    // The blank before the name and the empty part after the comma are dropped, which leaves one
    // name. A single name gets no OR pair and isn't translated, so group 0 holds AcDbLine here,
    // where the list above gave LINE.
    request->setFilter(OrelString(L" AcDbLine ,"));
    EXPECT_EQ(selectionFilterItems(request->filter()),
              (std::vector<std::pair<int, std::wstring>>{{0, L"AcDbLine"}}));
    EXPECT_EQ(request->selectorParameters().filter, request->filter());
}

TEST_F(UdEdSelectionSetRequestTest, TextsWithoutNamesLeaveTheFilter)
{
    request->setFilter(OrelString(L""));
    request->setFilter(OrelString(L",,,"));
    EXPECT_EQ(request->filter(), nullptr);

    request->setFilter(OrelString(L"LINE,ARC"));
    // The address is kept to show that a text without names leaves the very same chain in place,
    // rather than building an equal one.
    const resbuf *before = request->filter();
    for (const wchar_t *text : {L"", L",", L" , ,, ", L"\t,"}) {
        request->setFilter(OrelString(text));
        EXPECT_EQ(request->filter(), before);
    }
    // Two names and the two OR brackets make four items.
    EXPECT_EQ(selectionFilterItems(request->filter()).size(), 4u);
}

TEST_F(UdEdSelectionSetRequestTest, FourAutoSelectionMethodsSetTheMarkKind)
{
    EXPECT_EQ(request->selectorParameters().mark, TavoSelUtil::kMarkNone);

    // The rows share one request, so their order counts. Methods 6, 13, 14 and 15 each bring a
    // different mark. After 7 and 0 the mark still reads 25, the value that 15 gave, although the
    // stored method has changed.
    const struct
    {
        int method;
        int mark;
    } cases[] = {{6, 21}, {13, 22}, {14, 17}, {15, 25}, {7, 25}, {0, 25}};

    for (const auto &c : cases) {
        request->setAutoSelectionMethod(AutoSelectionMethod(c.method));
        EXPECT_EQ(request->autoSelectionMethod(), c.method);
        EXPECT_EQ(int(request->selectorParameters().mark), c.mark) << "method " << c.method;
    }
}

TEST_F(UdEdSelectionSetRequestTest, MultipleSelectionComposesTheSelectorOptions)
{
    const KtDbObjectId line = addLine(0, 0, 100, 0);
    SelectionExecutorScope fake;
    g_selectionExecutor.select = {line};

    // The initial options: flags 2 and 4, query 0x800, bit 0 set and bit 1 clear in 0x701.
    EXPECT_EQ(request->askUser(nullptr), RTNORMAL);
    EXPECT_EQ(g_selectionExecutor.modeFlags, 0x6);
    EXPECT_EQ(g_selectionExecutor.disabledMask, 1);
    EXPECT_EQ(g_selectionExecutor.queryFlags, 0x800);
    EXPECT_EQ(g_selectionExecutor.exclusionOptions, 0x701);
    EXPECT_FALSE(g_selectionExecutor.hasParams);

    request->setSelectionKind(0);
    request->setUsingPreviousSelectionSetMode(kNotUsingPreviousSelectionSet);
    request->setSavePreviousSelectionSetMode(kSavingPreviousSelectionSet);
    request->setHighlightRemovingMode(kKeepHighlight);
    request->setExcludeOptionFlag(0);
    request->setAlternateQuery(1);
    request->setFilter(OrelString(L"LINE,ARC"));
    EXPECT_EQ(request->askUser(nullptr), RTNORMAL);
    // The initial flags 2 and 4 are gone and 16 and 64 have come instead, so the setters replace
    // bits and don't just add to them. The query likewise loses 0x800 on its way to 0x9000.
    EXPECT_EQ(g_selectionExecutor.modeFlags, 16 | 64);
    EXPECT_EQ(g_selectionExecutor.queryFlags, 0x9000);
    // Only the two low bits changed places: 0x701 has bit 0 set and bit 1 clear, 0x702 the
    // opposite. The 0x700 part is the same in both.
    EXPECT_EQ(g_selectionExecutor.exclusionOptions, 0x702);
    // The filter is what the request now has to hand over. Without a filter or a mark, as in the
    // first ask, no parameters are passed.
    EXPECT_TRUE(g_selectionExecutor.hasParams);

    // A mark kind alone hands the parameters over too.
    UdEdSelectionSetRequest marked;
    marked.setAutoSelectionMethod(kAutoSelectionLast);
    EXPECT_EQ(marked.askUser(nullptr), RTNORMAL);
    EXPECT_TRUE(g_selectionExecutor.hasParams);
    // The new request has the initial options again, so the settings made above belong to the
    // other request alone.
    EXPECT_EQ(g_selectionExecutor.exclusionOptions, 0x701);
    EXPECT_EQ(g_selectionExecutor.calls, 3);
}

TEST_F(UdEdSelectionSetRequestTest, MultipleSelectionLoadsTheSetAndItsPoints)
{
    const KtDbObjectId line = addLine(0, 0, 100, 0);
    const KtDbObjectId circle = addCircle(50, 50, 10);
    SelectionExecutorScope fake;
    g_selectionExecutor.select = {line, circle};
    // The fake executor picks nothing in the view, so the points are put into the selector
    // beforehand. The request copies them from there into its result after a successful ask.
    request->selector()->setLastPickPoint(KtGePoint3d(1, 2, 3));
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(4, 5, 6));
    points.append(KtGePoint3d(7, 8, 9));
    request->selector()->setInputPoints(points);

    EXPECT_EQ(request->askUser(nullptr), RTNORMAL);
    EXPECT_EQ(resultIds(), (SelectionIds{line, circle}));
    EXPECT_EQ(request->getResult().getSelectionSet()->database(), db());
    // The reference is used across all three asks below, so each later check sees what the latest
    // ask did to the same result object.
    UdEdSelectionSetResultImplementation &result = request->getResult();
    ASSERT_FALSE(result.getPointContainer().isEmpty());
    EXPECT_EQ(result.getPointContainer().get(), KtGePoint3d(1, 2, 3));
    ASSERT_EQ(result.getPoints().length(), 2);
    EXPECT_EQ(result.getPoints()[0], KtGePoint3d(4, 5, 6));
    EXPECT_EQ(result.getPoints()[1], KtGePoint3d(7, 8, 9));
    // Without a prompt of its own the request asks with the module's text.
    EXPECT_EQ(g_selectionExecutor.addPrompt, bicmdsexText(11279, L"\nSelect object: ").WChar_str());

    // Kind 3 takes no pick point; the points are taken all the same.
    result.getPointContainer().empty();
    // The empty() call above clears the container and doesn't test it. A point found there
    // afterwards could only come from this second ask.
    request->setSelectionKind(3);
    EXPECT_EQ(request->askUser(nullptr), RTNORMAL);
    EXPECT_TRUE(result.getPointContainer().isEmpty());
    EXPECT_EQ(result.getPoints().length(), 2);

    // Nothing selected: no success, the points are emptied and the last set stays.
    g_selectionExecutor.select.clear();
    EXPECT_NE(request->askUser(nullptr), RTNORMAL);
    EXPECT_EQ(result.getPoints().length(), 0);
    EXPECT_EQ(resultIds(), (SelectionIds{line, circle}));
}

TEST_F(UdEdSelectionSetRequestTest, EscapeKeepsThePreviousSetAndEnterSelectsNothing)
{
    const KtDbObjectId line = addLine(0, 0, 100, 0);
    (void)addLine(0, 50, 100, 50);
    request->setDispPrompt(OrelString(L"\nPick the walls: "));

    ask();
    // The prompt has to be on the command line before any input is given, so the text is taken
    // before the first pick.
    EXPECT_NE(takeCommandLine().find(L"Pick the walls: "), std::wstring::npos);
    press(50, 0);
    // A multiple selection goes on after a pick, and Enter ends it. The second line, 50 units
    // away, must not be in the result.
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTNORMAL);
    EXPECT_EQ(resultIds(), SelectionIds{line});
    EXPECT_EQ(request->getResult().getPoints().length(), 1);

    ask();
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTCANCEL);
    EXPECT_EQ(resultIds(), SelectionIds{line}) << "a cancelled selection keeps the last result";
    // The ids stay but the points are emptied. After a cancel the set and the points no longer
    // belong together.
    EXPECT_EQ(request->getResult().getPoints().length(), 0);

    ask();
    enter();
    ASSERT_TRUE(finished());
    // Enter without a pick has a code of its own, apart from the RTCANCEL of Esc, but it keeps the
    // last set just the same.
    EXPECT_EQ(status, RTNOINPUT);
    EXPECT_EQ(resultIds(), SelectionIds{line});
}

TEST_F(UdEdSelectionSetRequestTest, SingleSelectionTakesOnePickAndHighlightsIt)
{
    const KtDbObjectId line = addLine(0, 0, 100, 0);
    request->setSelectionKind(2);
    request->setHighlightRemovingMode(kKeepHighlight);
    request->setExcludeOptionFlag(0);

    ask();
    // Cleared after the ask has started, so whatever is found below was highlighted by the pick.
    graphics.highlights.clear();
    press(50, 0);
    // With kind 2 the first pick ends the request, and no Enter follows it.
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTNORMAL);
    EXPECT_EQ(resultIds(), SelectionIds{line});
    EXPECT_FALSE(graphics.highlights.empty());
    EXPECT_FALSE(request->getResult().getPointContainer().isEmpty());
    EXPECT_EQ(request->getResult().getPointContainer().get(), KtGePoint3d(50, 0, 0));

    ask();
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTCANCEL);
    EXPECT_EQ(resultIds(), SelectionIds{line});

    ask();
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTNOINPUT);

    // A pick on empty space selects nothing and is refused.
    ask();
    press(50, 500);
    ASSERT_TRUE(finished());
    // One miss ends the request with RTREJECTED instead of asking again, and the code differs from
    // the RTNOINPUT of a bare Enter.
    EXPECT_EQ(status, RTREJECTED);
}
