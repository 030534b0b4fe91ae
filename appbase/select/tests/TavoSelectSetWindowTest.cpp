// Picking and window selection into a set from a first corner, with a scripted requester that
// answers the opposite-corner requests.
#include "PvSelectHarness.h"
#include "TavoAcquireInput.h"
#include "TavoPromptStatus.h"
#include "TavoSelectSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace selsetwint {

/// One answer of the opposite-corner request.
struct SelsetWindowAnswer
{
    int status;
    KtGePoint3d corner;
};

/// The answers still to give and what the requests were asked with.
struct SelsetWindowScript
{
    std::vector<SelsetWindowAnswer> answers;
    std::vector<unsigned> flagsSeen;
    KtGePoint3d firstSeen;
    TavoDocContext *doc = nullptr;
};

SelsetWindowScript *g_selsetWindowScript = nullptr;

/// A requester of the harness's document whose window request answers from the script (a
/// cancel once it has run out).
class SelsetWindowRequester : public TavoAcquireInput
{
public:
    explicit SelsetWindowRequester(TavoDocContext *doc) : TavoAcquireInput(doc) {}

    int getWindow(const double *first, double *second, bool) override
    {
        SelsetWindowScript &script = *g_selsetWindowScript;
        script.flagsSeen.push_back(ctxFlags());
        script.firstSeen = KtGePoint3d(first[0], first[1], first[2]);
        if (script.answers.empty())
            return Tavo::RTCANCELLED;
        const SelsetWindowAnswer answer = script.answers.front();
        script.answers.erase(script.answers.begin());
        second[0] = answer.corner.x;
        second[1] = answer.corner.y;
        second[2] = answer.corner.z;
        return answer.status;
    }

    static TavoAcquireInput *make() { return new SelsetWindowRequester(g_selsetWindowScript->doc); }
};

std::size_t selsetCount(const std::wstring &text, const std::wstring &what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class TavoSelectSetWindowTest : public PvSelectHarness
{
public:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        script.doc = context;
        g_selsetWindowScript = &script;
        m_former = TavoAcquireInput::setMaker(&SelsetWindowRequester::make);
    }

    void TearDown() override
    {
        (void)TavoAcquireInput::setMaker(m_former);
        g_selsetWindowScript = nullptr;
        PvSelectHarness::TearDown();
    }

    /// tavoWindowSelect from first into set, run on the document's fiber.
    bool windowSelect(const double first[3], TavoSelectSet &set)
    {
        bool result = true;
        start([&] { result = tavoWindowSelect(first, &set); });
        EXPECT_TRUE(finished());
        return result;
    }

    SelsetWindowScript script;

private:
    TavoAcquireInput::Maker m_former = nullptr;
};

} // namespace selsetwint

using namespace selsetwint;

TEST_F(TavoSelectSetWindowTest, AsksAgainAfterAnInvalidWindowAndSelectsByDragDirection)
{
    const KtDbObjectId inside = addLine(12, 12, 18, 12);
    const KtDbObjectId across = addLine(25, 15, 40, 15);
    const double first[3] = {10, 10, 0};
    (void)takeCommandLine();
    drawing.host().printed.clear();

    // Nothing, a failed request and a keyword ask again; then a window to the right.
    script.answers = {{Tavo::RTNONE, {}},
                      {Tavo::RTFAILED, {}},
                      {3, {}},
                      {Tavo::RTNORMAL, KtGePoint3d(30, 20, 0)}};
    TavoSelectSet set;
    EXPECT_TRUE(windowSelect(first, set));
    EXPECT_EQ(idsOf(set), std::vector<KtDbObjectId>{inside});
    // The prompt goes out as printed text, the complaint through the requester.
    const std::wstring printed = drawing.host().printed;
    EXPECT_EQ(selsetCount(printed, L"Specify opposite corner: "), 4u) << printed;
    const std::wstring shown = takeCommandLine();
    EXPECT_EQ(selsetCount(shown, L"Invalid window."), 2u) << shown;
    ASSERT_EQ(script.flagsSeen.size(), 4u);
    for (unsigned flags : script.flagsSeen)
        EXPECT_EQ(flags & 0x8000120u, 0x8000120u);
    EXPECT_EQ(script.firstSeen, KtGePoint3d(10, 10, 0));
    ASSERT_FALSE(graphics.queries.empty());
    const FakeSelectGraphics::Query &window = graphics.queries.back();
    EXPECT_EQ(window.kind, FakeSelectGraphics::Query::kWindow);
    EXPECT_EQ(window.first, KtGePoint3d(10, 10, 0));
    EXPECT_EQ(window.second, KtGePoint3d(30, 20, 0));
    EXPECT_TRUE(window.flag);

    // To the left a crossing window, which also takes what it crosses.
    const double right[3] = {30, 20, 0};
    script.answers = {{Tavo::RTNORMAL, KtGePoint3d(15, 10, 0)}};
    TavoSelectSet crossing;
    EXPECT_TRUE(windowSelect(right, crossing));
    EXPECT_FALSE(graphics.queries.back().flag);
    EXPECT_EQ(idsOf(crossing), (std::vector<KtDbObjectId>{inside, across}));
}

TEST_F(TavoSelectSetWindowTest, CancelOrMissingGraphicsSelectNothing)
{
    addLine(12, 12, 18, 12);
    const double first[3] = {10, 10, 0};
    TavoSelectSet set;

    script.answers = {{Tavo::RTNONE, {}}, {Tavo::RTCANCELLED, {}}};
    EXPECT_FALSE(windowSelect(first, set));
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(script.flagsSeen.size(), 2u);
    EXPECT_TRUE(graphics.queries.empty());

    // Without a viewport no request could succeed: none is made.
    graphics.hasViewport = false;
    script.answers = {{Tavo::RTNORMAL, KtGePoint3d(30, 20, 0)}};
    EXPECT_FALSE(windowSelect(first, set));
    EXPECT_EQ(script.flagsSeen.size(), 2u);
    graphics.hasViewport = true;
    EXPECT_FALSE(windowSelect(nullptr, set));
    EXPECT_FALSE(tavoWindowSelect(first, nullptr));
    EXPECT_EQ(script.flagsSeen.size(), 2u);

    // A requester without a document could never answer: the selection ends at once instead
    // of asking again for ever.
    (void)TavoAcquireInput::setMaker([]() -> TavoAcquireInput * {
        return new TavoAcquireInput(static_cast<TavoDocContext *>(nullptr));
    });
    EXPECT_FALSE(windowSelect(first, set));
    (void)TavoAcquireInput::setMaker(&SelsetWindowRequester::make);

    // A pick goes to the graphics' pick.
    const double pick[3] = {15, 12, 0};
    EXPECT_TRUE(tavoPickSelect(pick, &set));
    EXPECT_EQ(set.length(), 1);
    EXPECT_FALSE(tavoPickSelect(nullptr, &set));
}
