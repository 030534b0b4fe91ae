/*
 * Checks how two optional arguments, a mode string and a filter become marks, flags and
 * parameters, and which requests are refused before the user is asked for anything. Most tests
 * build a TavoObtainSelectionSet, parse it through obtainParse and compare the status with the
 * state left in the object; the last two call doObtainSelectionSet, first with modes that must be
 * refused and then from inside a running drag. Lists used as arguments or filters belong to
 * ObtainSelectionChain objects declared ahead of the selections that point to them. A good parse
 * gives 5100, a request that cannot be met -5001, a malformed mode or a drag in progress -5003.
 */
#include "TavoObtainSelectionSet.h"

#include "KtEdFlatFunctions.h"
#include "PvSelectHarness.h"
#include "TavoDocContext.h"
#include "TavoDragger.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A chain the test owns.
struct ObtainSelectionChain
{
    explicit ObtainSelectionChain(resbuf *items) : head(items) {}

    // Releases the chain when the scope ends, also when an ASSERT leaves the test early. Locals
    // are destroyed in reverse order, so a chain declared before a selection outlives it.
    ~ObtainSelectionChain() { (void)ktutRelRb(head); }

    // A copy would release the same chain a second time.
    ObtainSelectionChain(const ObtainSelectionChain &) = delete;
    ObtainSelectionChain &operator=(const ObtainSelectionChain &) = delete;
    resbuf *head;
};

// What a parse left behind, taken by value so that a table row can state the whole outcome in one
// initializer. The rows and obtainParse fill it by position, so the order of the fields matters.
struct ObtainParse
{
    int status;
    TavoSelUtil::MarkEnum mark;
    int modeFlags;
    // Bits of the keywords that are switched off. 0x1 is set in each expected row and sign options
    // add to it: "-W" gives 0x1 | 0x12 = 0x13.
    int disabledMask;
    // Fed from three sources in these tests: colon options such as ":L" (0x1), a filter (0x2) and
    // the flags given to addInitRejectFlag.
    int excludeFlags;
};

// initData has to come first: it starts the object afresh, so one selection can be parsed
// repeatedly without bits of an earlier run piling up. getSelModeByStrParams then reads the mode
// string and checks the arguments. The other values are read even after a failure, because marks
// and mode flags are compared for failed parses too.
ObtainParse obtainParse(TavoObtainSelectionSet &selection)
{
    selection.initData();
    const int status = selection.getSelModeByStrParams();
    return {status, selection.params().mark, selection.modeFlags(), selection.disabledMask(),
            selection.excludeFlags()};
}

// Two different points, so that a swapped or repeated argument shows up. Both arrays have static
// storage and outlive the selections that refer to them.
const double kObtainFirst[3] = {1.0, 2.0, 0.0};
const double kObtainSecond[3] = {8.0, 9.0, 0.0};

} // namespace

// The mode strings of the function interface and what they leave for the selection loop. Names
// are the global literals, so the cases hold in every language.
TEST(TavoObtainSelectionSet, ModeStringsParseIntoMarkFlagsAndDisabledKeywords)
{
    struct Case
    {
        const char *name;
        const wchar_t *mode;
        // Either both points are passed or neither; a null pointer given to
        // TavoSSGetArgument::point stands for a missing one.
        bool twoPoints;
        ObtainParse expected;
    };

    // Everything but picks and the operation keywords Add, Remove, Undo, AUto and SIngle.
    const int onlyPicks = 0x1 | 0x8 | 0x4000 | 0x24 | 0x40 | 0x200 | 0x80 | 0x100 | 0x8000 | 0x12;
    // onlyPicks comes to 0xC3FF. A plus sign disables that whole mask and then gives back what it
    // names: the "+#" row lacks 0x200, 0x100 and 0x8000, the "+B" row lacks 0x8, 0x24 and 0x12.
    // "_ALL" depends on the longer name being tried before A, since A followed by another letter
    // would be refused like "_WX".
    const Case cases[] = {
            {"window with two points", L"_W", true, {5100, TavoSelUtil::kMarkWindow, 0, 1, 0}},
            {"lower case is the same", L"_w", true, {5100, TavoSelUtil::kMarkWindow, 0, 1, 0}},
            {"a later option overrides the mark",
             L"_W:L",
             true,
             {5100, TavoSelUtil::kMarkLocked, 0, 1, 0x1}},
            {"single pick only",
             L"_+.:S",
             false,
             {5100, TavoSelUtil::kMarkSingle, 0x10, onlyPicks, 0}},
            {"window disabled", L"_-W", false, {5100, TavoSelUtil::kMarkWindow, 0, 0x13, 0}},
            {"ALL before A", L"_ALL", false, {5100, TavoSelUtil::kMarkALL, 0, 1, 0}},
            {"A", L"_A", false, {5100, TavoSelUtil::kMarkAll, 0, 1, 0}},
            {"X", L"_X", false, {5100, TavoSelUtil::kMarkX, 0, 1, 0}},
            {"colon flags",
             L"_:D:N:C:P",
             false,
             {5100, TavoSelUtil::kMarkPaperViewport, 0x120, 1, 0x300}},
            {"+# enables ALL, Last and Previous",
             L"_+#",
             false,
             {5100, TavoSelUtil::kMarkHash, 0, 0x1 | 0x8 | 0x4000 | 0x24 | 0x40 | 0x80 | 0x12, 0}},
            {"+B enables the window keywords",
             L"_+B",
             false,
             {5100, TavoSelUtil::kMarkBox, 0, 0x1 | 0x4000 | 0x40 | 0x200 | 0x80 | 0x100 | 0x8000,
              0}},
            {"multiple is no mode", L"_M", false, {-5001, TavoSelUtil::kMarkNone, 0, 1, 0}},
            {"# is no mode", L"_#", false, {-5001, TavoSelUtil::kMarkNone, 0, 1, 0}},
            {"window needs its two points",
             L"_W",
             false,
             {-5001, TavoSelUtil::kMarkWindow, 0, 1, 0}},
            {"unknown option", L"_Q", false, {-5003, TavoSelUtil::kMarkNone, 0, 1, 0}},
            {"letter after an option", L"_WX", false, {-5003, TavoSelUtil::kMarkNone, 0, 1, 0}},
            {"unknown colon option", L"_:Z", false, {-5003, TavoSelUtil::kMarkNone, 0, 1, 0}},
            {"sign against the first sign",
             L"_+W-C",
             false,
             {-5003, TavoSelUtil::kMarkWindow, 0, 1, 0}},
            {"no letter right after an option",
             L"_:SW",
             false,
             {-5003, TavoSelUtil::kMarkSingle, 0, 1, 0}},
            {"a lone sign", L"_+", false, {-5003, TavoSelUtil::kMarkNone, 0, 1, 0}},
    };
    // Failed rows also show how far the parser got. "_WX" leaves no mark, because the extra letter
    // spoils the option itself, while "_+W-C" and "_:SW" keep the mark of the option accepted
    // before the error.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoObtainSelectionSet selection(
                TavoSSGetArgument::point(c.twoPoints ? kObtainFirst : nullptr),
                TavoSSGetArgument::point(c.twoPoints ? kObtainSecond : nullptr), c.mode, nullptr);
        const ObtainParse got = obtainParse(selection);
        EXPECT_EQ(got.status, c.expected.status);
        EXPECT_EQ(got.mark, c.expected.mark);
        EXPECT_EQ(got.modeFlags, c.expected.modeFlags);
        // The last two numbers are compared for successful parses only, so in a failed row they
        // have no effect.
        if (got.status == 5100) {
            EXPECT_EQ(got.disabledMask, c.expected.disabledMask);
            EXPECT_EQ(got.excludeFlags, c.expected.excludeFlags);
        }
    }
}

TEST(TavoObtainSelectionSet, PointsGoToTheParametersAsTheModeExpectsThem)
{
    {
        TavoObtainSelectionSet window(TavoSSGetArgument::point(kObtainFirst),
                                      TavoSSGetArgument::point(kObtainSecond), L"_W", nullptr);
        ASSERT_EQ(obtainParse(window).status, 5100);
        // These are pointer comparisons, so the parameters must refer to the caller's own arrays,
        // in the order in which they were passed.
        EXPECT_EQ(window.params().firstPoint, kObtainFirst);
        EXPECT_EQ(window.params().secondPoint, kObtainSecond);
        // The literal is kept without the leading underscore.
        EXPECT_EQ(window.params().literal.compare(L"W"), 0);
    }
    {
        // Without a mode string the points are handed on as they are.
        TavoObtainSelectionSet plain(TavoSSGetArgument::point(kObtainFirst), TavoSSGetArgument(),
                                     nullptr, nullptr);
        ASSERT_EQ(obtainParse(plain).status, 5100);
        // No mode leaves no mark, and a single point is accepted as it is, whereas "_W" is refused
        // without its points.
        EXPECT_EQ(plain.params().mark, TavoSelUtil::kMarkNone);
        EXPECT_EQ(plain.params().firstPoint, kObtainFirst);
        EXPECT_EQ(plain.params().secondPoint, nullptr);
    }
    {
        TavoObtainSelectionSet colonA(TavoSSGetArgument::point(kObtainFirst), TavoSSGetArgument(),
                                      L"_:A", nullptr);
        ASSERT_EQ(obtainParse(colonA).status, 5100);
        // ":A" contributes a flag and makes no demand on the points, so the first one is handed on
        // just as without a mode.
        EXPECT_EQ(colonA.modeFlags(), 0x10);
        EXPECT_EQ(colonA.params().firstPoint, kObtainFirst);
    }
}

// "." reads the first point only: missing, only the second, or a point argument that holds no
// point are refused before anything is asked.
TEST(TavoObtainSelectionSet, PickPointMustBeTheFirstArgument)
{
    // A well-formed list with the wrong content: the argument is there, but no point can be read
    // from it.
    ObtainSelectionChain text(ktutBuildList(RB_STRING, L"no point", 0));

    struct Case
    {
        const char *name;
        TavoSSGetArgument first;
        TavoSSGetArgument second;
        int status;
    };

    // Exactly one point is accepted. A second one is refused even when the first is good, so a
    // surplus argument is not silently dropped.
    const Case cases[] = {
            {"first point", TavoSSGetArgument::point(kObtainFirst), {}, 5100},
            {"no point", {}, {}, -5001},
            {"only the second point", {}, TavoSSGetArgument::point(kObtainSecond), -5001},
            {"both points", TavoSSGetArgument::point(kObtainFirst),
             TavoSSGetArgument::point(kObtainSecond), -5001},
            {"a list where the point belongs", TavoSSGetArgument::list(text.head), {}, -5001},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoObtainSelectionSet selection(c.first, c.second, L"_.", nullptr);
        EXPECT_EQ(obtainParse(selection).status, c.status);
    }
}

TEST(TavoObtainSelectionSet, PolygonAndFenceTakeTheirPointsFromAList)
{
    // Both point types may be mixed in one list, and each item becomes a 3D point: the 2D item in
    // the middle is read back below as (8, 9, 0). The final 0 ends the argument list of
    // ktutBuildList.
    ObtainSelectionChain points(ktutBuildList(RB_POINT3D, kObtainFirst, RB_POINT2D, kObtainSecond,
                                              RB_POINT3D, kObtainSecond, 0));
    // Begins and ends with good points, so it is the short between them that must cause the
    // refusal; a stray item is not skipped.
    ObtainSelectionChain mixed(ktutBuildList(RB_POINT3D, kObtainFirst, RB_SHORT, short(4),
                                             RB_POINT3D, kObtainSecond, 0));
    // A list that could not be built would be null, and the refused rows might then pass for the
    // wrong reason.
    ASSERT_NE(points.head, nullptr);
    ASSERT_NE(mixed.head, nullptr);

    TavoObtainSelectionSet crossing(TavoSSGetArgument::list(points.head), TavoSSGetArgument(),
                                    L"_CP", nullptr);
    ASSERT_EQ(obtainParse(crossing).status, 5100);
    EXPECT_EQ(crossing.params().mark, TavoSelUtil::kMarkCPolygon);
    EXPECT_EQ(crossing.pointSelectionType(), 20);
    ASSERT_EQ(crossing.params().points.length(), 3);
    EXPECT_EQ(crossing.params().points[1], KtGePoint3d(8.0, 9.0, 0.0));

    struct Case
    {
        const char *name;
        const wchar_t *mode;
        TavoSSGetArgument first;
        int status;
        int type;
    };

    // The raw row passes the same chain without saying what it points to, and has to come out the
    // same as the typed list.
    const Case cases[] = {
            {"window polygon", L"_WP", TavoSSGetArgument::list(points.head), 5100, 19},
            {"fence", L"_F", TavoSSGetArgument::list(points.head), 5100, 18},
            {"flat pointer to a list", L"_F", TavoSSGetArgument::raw(points.head), 5100, 18},
            {"another item among the points", L"_CP", TavoSSGetArgument::list(mixed.head), -5001,
             20},
            {"no list", L"_CP", {}, -5001, 20},
            {"a point where the list belongs", L"_WP", TavoSSGetArgument::point(kObtainFirst),
             -5001, 19},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoObtainSelectionSet selection(c.first, TavoSSGetArgument(), c.mode, nullptr);
        EXPECT_EQ(obtainParse(selection).status, c.status);
        // The type is expected for refused rows as well, 20 for "_CP" and 19 for "_WP": it follows
        // from the mode, whether or not the points could be read.
        EXPECT_EQ(selection.pointSelectionType(), c.type);
    }
}

// ":$" and ":K" read text only from arguments that hold text: typed, or the strings of a list.
TEST(TavoObtainSelectionSet, PromptAndKeywordOptionsCheckTheirArguments)
{
    // The position in the list decides the role: the first string is the prompt for adding, the
    // second the one for removing.
    ObtainSelectionChain prompts(
            ktutBuildList(RB_STRING, L"Pick walls: ", RB_STRING, L"Drop walls: ", 0));
    ObtainSelectionChain onePrompt(ktutBuildList(RB_STRING, L"Pick walls: ", 0));
    ObtainSelectionChain keywords(ktutBuildList(RB_STRING, L"Walls Doors _ Walls Doors", 0));
    ObtainSelectionChain notText(ktutBuildList(RB_SHORT, short(1), 0));

    // ":$" takes the first argument and ":K" the second, so one mode string can use both.
    TavoObtainSelectionSet typed(TavoSSGetArgument::prompts(L"Add: ", L"Remove: "),
                                 TavoSSGetArgument::text(L"Walls _ Walls"), L"_:$:K", nullptr);
    ASSERT_EQ(obtainParse(typed).status, 5100);
    // Each prompt gets a line feed in front, while the keyword text is kept unchanged.
    EXPECT_EQ(typed.addPrompt().compare(L"\nAdd: "), 0);
    EXPECT_EQ(typed.removePrompt().compare(L"\nRemove: "), 0);
    EXPECT_EQ(typed.keywords().compare(L"Walls _ Walls"), 0);
    EXPECT_EQ(typed.modeFlags(), 0x8);

    TavoObtainSelectionSet flat(TavoSSGetArgument::raw(prompts.head),
                                TavoSSGetArgument::raw(keywords.head), L"_:$:K", nullptr);
    ASSERT_EQ(obtainParse(flat).status, 5100);
    EXPECT_EQ(flat.addPrompt().compare(L"\nPick walls: "), 0);
    EXPECT_EQ(flat.removePrompt().compare(L"\nDrop walls: "), 0);
    EXPECT_EQ(flat.keywords().compare(L"Walls Doors _ Walls Doors"), 0);

    struct Case
    {
        const char *name;
        const wchar_t *mode;
        TavoSSGetArgument first;
        TavoSSGetArgument second;
    };

    // One string is not enough for ":$", which needs a text for adding and one for removing. The
    // other rows leave out the argument that the option reads or fill it with something that is
    // not text.
    const Case refused[] = {
            {":$ without an argument", L"_:$", {}, {}},
            {":$ with one string", L"_:$", TavoSSGetArgument::list(onePrompt.head), {}},
            {":$ with a point", L"_:$", TavoSSGetArgument::point(kObtainFirst), {}},
            {":K without an argument", L"_:K", {}, {}},
            {":K with a short", L"_:K", {}, TavoSSGetArgument::list(notText.head)},
            {":K with a point", L"_:K", {}, TavoSSGetArgument::point(kObtainSecond)},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        TavoObtainSelectionSet selection(c.first, c.second, c.mode, nullptr);
        EXPECT_EQ(obtainParse(selection).status, -5001);
    }
}

// Options that disable keywords are kept without a length limit, so any number of them works.
TEST(TavoObtainSelectionSet, ManySignOptionsNeitherOverflowNorFail)
{
    // The finished string has 1 + 200 * 2 + 2 = 403 characters.
    std::wstring mode = L"_";
    for (int i = 0; i < 200; ++i)
        mode += L"-W";
    mode += L"-L";
    TavoObtainSelectionSet selection(TavoSSGetArgument(), TavoSSGetArgument(), mode.c_str(),
                                     nullptr);
    const ObtainParse got = obtainParse(selection);
    EXPECT_EQ(got.status, 5100);
    // Repeating an option sets the same bits again, so 200 times "-W" still gives 0x12. "-L" adds
    // 0x100, which makes 0x113 in all, and as the last option it also decides the mark.
    EXPECT_EQ(got.disabledMask, 0x1 | 0x12 | 0x100);
    EXPECT_EQ(got.mark, TavoSelUtil::kMarkLast);
}

TEST(TavoObtainSelectionSet, FilterIsConvertedAndExcludesByFlag2)
{
    ObtainSelectionChain filter(ktutBuildList(RB_DXF0, L"LINE", 8, L"A", 0));
    TavoObtainSelectionSet selection(TavoSSGetArgument(), TavoSSGetArgument(), L"_X", filter.head);
    ASSERT_EQ(obtainParse(selection).status, 5100);
    // "_X" without a filter leaves 0 here, so this bit is owed to the filter.
    EXPECT_EQ(selection.excludeFlags(), 0x2);
    const resbuf *converted = selection.params().filter;
    ASSERT_NE(converted, nullptr);
    // The parameters point to a chain of their own, whose head has restype 0 where the caller's
    // was built with RB_DXF0.
    EXPECT_NE(converted, filter.head);
    EXPECT_EQ(converted->restype, 0);

    // An element whose value type no copy knows fails the conversion, and the selection.
    ObtainSelectionChain uncopyable(ktutNewRb(5015));
    ASSERT_NE(uncopyable.head, nullptr);
    // Written directly, so that the element carries this type whatever ktutNewRb made of it.
    uncopyable.head->restype = 5015;
    TavoObtainSelectionSet failing(TavoSSGetArgument(), TavoSSGetArgument(), L"_X",
                                   uncopyable.head);
    EXPECT_EQ(obtainParse(failing).status, -5001);
}

TEST(TavoObtainSelectionSet, InitialExclusionFlagsSurviveEveryRun)
{
    TavoObtainSelectionSet selection(TavoSSGetArgument(), TavoSSGetArgument(), L"_:L", nullptr);
    EXPECT_EQ(selection.addInitRejectFlag(0x100), 0);
    // ":L" gives 0x1 and the initial flag 0x100, together 0x101. The second parse must give the
    // same value: a new run starts from the initial flags and does not lose them.
    EXPECT_EQ(obtainParse(selection).excludeFlags, 0x101);
    EXPECT_EQ(obtainParse(selection).excludeFlags, 0x101);
    // Returns the flags it clears. The next parse is left with the 0x1 of the mode string.
    EXPECT_EQ(selection.resetInitRejectFlag(), 0x100);
    EXPECT_EQ(obtainParse(selection).excludeFlags, 0x1);
}

// Every failure is answered before the loop: marks whose literal the prompt does not offer, and
// a drag in progress.
TEST(TavoObtainSelectionSet, RunRefusesBeforeAsking)
{
    struct Case
    {
        const char *name;
        const wchar_t *mode;
        int status;
    };

    // "_-W" and "_+#" parse to 5100 in the table further up, yet the run answers -5001, so their
    // refusal comes after parsing. "_M" and "_." already fail in the parser. This test sets up no
    // input, so a case that got as far as the prompt would have nothing to answer it.
    const Case cases[] = {
            {"CL is never offered", L"_CL", -5001}, {"multiple alone", L"_M", -5001},
            {"multiple disabled", L"_-M", -5001},   {"window disabled", L"_-W", -5001},
            {"hash after plus", L"_+#", -5001},     {"pick without a point", L"_.", -5001},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoObtainSelectionSet selection(TavoSSGetArgument(), TavoSSGetArgument(), c.mode, nullptr);
        EXPECT_EQ(selection.doObtainSelectionSet(), c.status);
    }
}

// The sampler of a drag: it tries both selections while the drag runs, then ends the drag.
struct ObtainWhileDragging
{
    // Both results start at 0, a status the test does not expect, so a sampler that never ran is
    // noticed.
    int obtained = 0;
    int single = 0;

    static int sampler(void *data, KtGePoint3d &, const DragContext *)
    {
        auto *self = static_cast<ObtainWhileDragging *>(data);
        // This mode parses to 5100 with two points, so the refusal is owed to the drag and not to
        // the arguments.
        TavoObtainSelectionSet dragging(TavoSSGetArgument::point(kObtainFirst),
                                        TavoSSGetArgument::point(kObtainSecond), L"_W", nullptr);
        self->obtained = dragging.doObtainSelectionSet();
        long long name[2] = {0, 0};
        double point[3] = {0.0, 0.0, 0.0};
        self->single = dragging.doSingleSelectionSet(L"Select object: ", name, point);
        // Cancelling on the first sample lets drag() return instead of waiting for further input.
        return TavoDrag::kCancel;
    }

    static int updater(void *, const DragContext *) { return 0; }
};

using TavoObtainSelectionSetDragTest = PvSelectHarness;

TEST_F(TavoObtainSelectionSetDragTest, RefusedWhileTheDocumentDrags)
{
    ObtainWhileDragging seen;
    start([&] {
        // An ASSERT inside the lambda leaves only the lambda. If init fails, the drag is skipped,
        // seen keeps its zeros and the checks below fail. seen is passed twice, once as the data
        // of each callback.
        ASSERT_EQ(context->dragger()->init(false, KtGePoint3d::kOrigin, nullptr, &seen,
                                           &ObtainWhileDragging::sampler, &seen,
                                           &ObtainWhileDragging::updater, nullptr, nullptr),
                  0);
        (void)context->dragger()->drag();
    });
    // The callbacks hold the address of seen, so the drag must be over before its results are read
    // and before it goes out of scope.
    ASSERT_TRUE(finished());
    EXPECT_EQ(seen.obtained, -5003);
    EXPECT_EQ(seen.single, -5003);
    // The refused calls must not disturb the drag, which still ends in the normal way.
    EXPECT_EQ(ktedIsDragging(), 0);
}
