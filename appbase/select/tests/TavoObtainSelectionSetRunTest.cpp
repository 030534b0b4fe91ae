// Mode-string selections run through the selection prompt of a document of the test shell.
#include "KtEdFlatFunctions.h"
#include "KtEditorImp.h"
#include "KtRxEvent.h"
#include "PvSelectHarness.h"
#include "TavoEntSelector.h"
#include "TavoObtainSelectionSet.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ObtainRunIds = std::vector<KtDbObjectId>;

// Runs whole selections through the document's prompt against three lines at known places, so each
// window, polygon, pick or keyword has one predictable result. A test builds a
// TavoObtainSelectionSet from points and a mode string and starts it on the fiber. It then types
// or presses until finished() holds, and reads the status and the resulting ids. The started
// functions refer to locals of the test, so a selection has to end before those locals go out of
// scope. Tests that watch ERRNO also attach a recorder to the editor, which TearDown detaches.
class TavoObtainSelectionSetRun : public PvSelectHarness
{
public:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        if (HasFatalFailure())
            return;
        inside = addLine(10, 10, 40, 10);
        crossing = addLine(50, 0, 50, 100);
        // Added last on purpose of order: the Last keyword is expected to return this line, so a
        // line added after it would change that test.
        outside = addLine(300, 300, 400, 300);
        (void)takeCommandLine();
    }

    void TearDown() override
    {
        // The editor holds a bare pointer to the recorder, so the recorder is removed there before
        // it is destroyed. The fixture's own editor goes after that, and is unregistered first so
        // that the global pointer never refers to a deleted object. An editor that was already
        // there stays registered.
        if (m_errnoRecorder) {
            if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
                editor->removeReactor(m_errnoRecorder.get());
            m_errnoRecorder.reset();
        }
        if (m_ownEditor) {
            KtEditorImp::setKtEditorObj(nullptr);
            m_ownEditor.reset();
        }
        PvSelectHarness::TearDown();
    }

    // Hears every change of ERRNO and reads the value written.
    class ErrnoRecorder : public KtEditorReactor
    {
    public:
        // Keeps a reference, so the vector must outlive the recorder. In the fixture errnoValues
        // is declared before m_errnoRecorder and is therefore destroyed after it.
        explicit ErrnoRecorder(std::vector<short> &values) : m_values(values) {}

        void sysVarChanged(const wchar_t *name, bool success) override
        {
            resbuf value{};
            // The order of the tests matters: name is checked for null before a string is built
            // from it, and the type is checked before rint is read from the value's union. Failed
            // changes and other variables are ignored.
            if (success && name && std::wstring(name) == L"ERRNO"
                && ktedGetVar(L"ERRNO", &value) == 5100 && value.restype == RB_SHORT)
                m_values.push_back(value.resval.rint);
        }

    private:
        std::vector<short> &m_values;
    };

    // The ERRNO values the single-object selection writes, from now on.
    void recordErrno()
    {
        // Uses the editor already registered and makes one only if there is none, so m_ownEditor
        // also tells TearDown whether it has to unregister anything. Call this once per test: a
        // second call would destroy a recorder the editor still points to.
        KtEditorImp *editor = KtEditorImp::getKtEditorObj();
        if (!editor) {
            m_ownEditor = std::make_unique<KtEditorImp>();
            KtEditorImp::setKtEditorObj(m_ownEditor.get());
            editor = m_ownEditor.get();
        }
        m_errnoRecorder = std::make_unique<ErrnoRecorder>(errnoValues);
        editor->addReactor(m_errnoRecorder.get());
    }

    KtDbObjectId inside;
    KtDbObjectId crossing;
    KtDbObjectId outside;
    std::vector<short> errnoValues;

private:
    std::unique_ptr<KtEditorImp> m_ownEditor;
    std::unique_ptr<ErrnoRecorder> m_errnoRecorder;
};

const double kRunCorner1[3] = {0.0, 0.0, 0.0};
const double kRunCorner2[3] = {45.0, 60.0, 0.0};

} // namespace

// A window given with the mode string selects without asking and prints nothing.
TEST_F(TavoObtainSelectionSetRun, WindowWithTwoPointsSelectsSilently)
{
    TavoObtainSelectionSet selection(TavoSSGetArgument::point(kRunCorner1),
                                     TavoSSGetArgument::point(kRunCorner2), L"_W", nullptr);
    int status = 0;
    start([&] { status = selection.doObtainSelectionSet(); });
    // No key or press came after start, so being finished already proves that the selection did
    // not stop to ask.
    ASSERT_TRUE(finished()) << takeCommandLine();
    EXPECT_EQ(status, 5100);
    EXPECT_EQ(idsOf(selection.result()), ObtainRunIds{inside});
    EXPECT_EQ(takeCommandLine(), L"");

    // The same corners as a crossing take the line they cross.
    TavoObtainSelectionSet cross(TavoSSGetArgument::point(kRunCorner1),
                                 TavoSSGetArgument::point(kRunCorner2), L"_C", nullptr);
    // Cleared so that the 5100 of the first selection cannot pass for the result of the second.
    status = 0;
    start([&] { status = cross.doObtainSelectionSet(); });
    ASSERT_TRUE(finished()) << takeCommandLine();
    EXPECT_EQ(status, 5100);
    // The crossing area ends at x = 45 and the vertical line stands at x = 50, so this one also
    // yields just the inside line.
    EXPECT_EQ(idsOf(cross.result()), (ObtainRunIds{inside}));
}

// The points listed with "CP" go to the graphics as a crossing polygon.
TEST_F(TavoObtainSelectionSetRun, CrossingPolygonOverListedPoints)
{
    const double from[3] = {0.0, 50.0, 0.0};
    const double to[3] = {100.0, 50.0, 0.0};
    const double below[3] = {60.0, 20.0, 0.0};
    // The 0 ends each list. The test owns both lists and releases them only after the two
    // selections have finished with them.
    resbuf *two = ktutBuildList(RB_POINT3D, from, RB_POINT3D, to, 0);
    resbuf *three = ktutBuildList(RB_POINT3D, from, RB_POINT3D, to, RB_POINT3D, below, 0);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(three, nullptr);

    TavoObtainSelectionSet twoPoints(TavoSSGetArgument::list(two), TavoSSGetArgument(), L"_CP",
                                     nullptr);
    start([&] { (void)twoPoints.doObtainSelectionSet(); });
    ASSERT_TRUE(finished()) << takeCommandLine();
    ASSERT_EQ(graphics.queries.size(), 1u);
    // Refers into the list of recorded queries, so it is read before the next selection starts,
    // which may add to that list.
    const TavoEntSelectParameter &asked = graphics.queries[0].parameter;
    EXPECT_EQ(asked.selectionType, 1);
    EXPECT_EQ(asked.selectionMode, 1);
    ASSERT_EQ(asked.points.length(), 2);
    EXPECT_EQ(asked.points[1], KtGePoint3d(100.0, 50.0, 0.0));

    TavoObtainSelectionSet selection(TavoSSGetArgument::list(three), TavoSSGetArgument(), L"_CP",
                                     nullptr);
    int status = 0;
    start([&] { status = selection.doObtainSelectionSet(); });
    ASSERT_TRUE(finished()) << takeCommandLine();
    (void)ktutRelRb(two);
    (void)ktutRelRb(three);
    EXPECT_EQ(status, 5100);
    // The triangle covers x = 50 from y = 25, on the edge between (60,20) and (0,50), up to y =
    // 50, so it meets the vertical line. Its lowest vertex is at y = 20, above the inside line at
    // y = 10.
    EXPECT_EQ(idsOf(selection.result()), ObtainRunIds{crossing});
}

// "+.:S": only picks and Add, Remove, Undo, AUto and SIngle are offered, and the first pick
// ends the selection.
TEST_F(TavoObtainSelectionSetRun, PlusPointSingleOffersPicksOnly)
{
    TavoObtainSelectionSet selection(TavoSSGetArgument(), TavoSSGetArgument(), L"_+.:S", nullptr);
    int status = 0;
    start([&] { status = selection.doObtainSelectionSet(); });
    ASSERT_FALSE(finished());
    EXPECT_EQ(selection.params().mark, TavoSelUtil::kMarkSingle);

    // W would pick Window if that were offered. Here it is refused, and the prompt stays open
    // after listing the keywords it does accept.
    type(L"W");
    enter();
    ASSERT_FALSE(finished());
    const std::wstring refused = takeCommandLine();
    EXPECT_NE(refused.find(L"Add/Remove/Undo/AUto/SIngle"), std::wstring::npos) << refused;
    EXPECT_EQ(refused.find(L"Window"), std::wstring::npos) << refused;
    EXPECT_EQ(refused.find(L"Last"), std::wstring::npos) << refused;

    // The point (20,10) lies on the inside line, which runs from x = 10 to 40 at y = 10. The press
    // alone ends the selection, without a release or an Enter.
    press(20, 10);
    ASSERT_TRUE(finished()) << takeCommandLine();
    EXPECT_EQ(status, 5100);
    EXPECT_EQ(idsOf(selection.result()), ObtainRunIds{inside});
}

// "-W" keeps the other keywords at their places: "dummy" stands for Window and WPolygon.
TEST_F(TavoObtainSelectionSetRun, MinusWindowPutsDummyInItsPlaces)
{
    TavoObtainSelectionSet parsed(TavoSSGetArgument(), TavoSSGetArgument(), L"_-W:S", nullptr);
    // The mode string is parsed by hand here, without a prompt: initData comes first, then the
    // parser, and only then are the mask and the parameters read.
    parsed.initData();
    ASSERT_EQ(parsed.getSelModeByStrParams(), 5100);
    TavoSelectorParamsEx params = parsed.params();
    TavoEntSelector selector;
    const std::wstring list =
            selector.GetKwordListFromInputFlag(parsed.disabledMask(), nullptr, &params).kwszPtr();
    // The local keywords come first, then the separator, then the global ones; adding 3 skips the
    // separator's three characters. Without a separator, npos + 3 wraps round to 2 and the
    // comparison below fails.
    const std::wstring global = list.substr(list.find(L" _ ") + 3);
    // There are ten places, and dummy fills the first, the seventh and the tenth. Last therefore
    // stays second, which is what keeps a typed keyword tied to its own meaning.
    EXPECT_EQ(global, L"dummy Last Crossing Box ALL Fence dummy CPolygon Group dummy");

    // Typing Last still selects Last, not the place Window had.
    TavoObtainSelectionSet selection(TavoSSGetArgument(), TavoSSGetArgument(), L"_-W:S", nullptr);
    int status = 0;
    start([&] { status = selection.doObtainSelectionSet(); });
    ASSERT_FALSE(finished());
    type(L"L");
    enter();
    ASSERT_TRUE(finished()) << takeCommandLine();
    EXPECT_EQ(status, 5100);
    EXPECT_EQ(idsOf(selection.result()), ObtainRunIds{outside});
}

TEST_F(TavoObtainSelectionSetRun, EnterAndCancelAtThePrompt)
{
    TavoObtainSelectionSet enterSelection(TavoSSGetArgument(), TavoSSGetArgument(), nullptr,
                                          nullptr);
    int status = 0;
    start([&] { status = enterSelection.doObtainSelectionSet(); });
    ASSERT_FALSE(finished());
    enter();
    ASSERT_TRUE(finished()) << takeCommandLine();
    // Enter with nothing selected gives 5000 rather than 5100, so a caller can tell an empty end
    // from a selection.
    EXPECT_EQ(status, 5000);

    TavoObtainSelectionSet cancelled(TavoSSGetArgument(), TavoSSGetArgument(), L"_:L", nullptr);
    start([&] { status = cancelled.doObtainSelectionSet(); });
    ASSERT_FALSE(finished());
    escape();
    ASSERT_TRUE(finished()) << takeCommandLine();
    EXPECT_EQ(status, -5002);
}

TEST_F(TavoObtainSelectionSetRun, SingleObjectSelection)
{
    recordErrno();
    TavoObtainSelectionSet selection;
    long long name[2] = {0, 0};
    double point[3] = {0.0, 0.0, 0.0};
    int status = 0;
    start([&] { status = selection.doSingleSelectionSet(L"\nSelect object: ", name, point); });
    ASSERT_FALSE(finished());
    // The vertical line runs through (50,70), and the press position itself comes back in point.
    press(50, 70);
    ASSERT_TRUE(finished()) << takeCommandLine();
    ASSERT_EQ(status, 5100);
    KtDbObjectId picked;
    EXPECT_EQ(ktdbGetObjectId(picked, name), Tavo::eOk);
    EXPECT_EQ(picked, crossing);
    EXPECT_EQ(point[0], 50.0);
    EXPECT_EQ(point[1], 70.0);

    start([&] { status = selection.doSingleSelectionSet(L"\nSelect object: ", name, point); });
    // No line is near (200,200). The miss ends the selection at once with -5001 instead of asking
    // again.
    press(200, 200);
    ASSERT_TRUE(finished()) << takeCommandLine();
    EXPECT_EQ(status, -5001);

    start([&] { status = selection.doSingleSelectionSet(L"\nSelect object: ", name, point); });
    enter();
    ASSERT_TRUE(finished()) << takeCommandLine();
    EXPECT_EQ(status, 5000);
    // Three selections ran but only two values were recorded, so at least one of them left ERRNO
    // alone. The comparison also fixes the order in which the values were written.
    EXPECT_EQ(errnoValues, (std::vector<short>{7, 52}));
}
