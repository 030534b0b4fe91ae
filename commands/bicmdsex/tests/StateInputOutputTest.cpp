// The state input objects: how prompts are set and kept, and what the file objects answer.
#include "StateInputOutput.h"

#include "PvBiCmdsExTestSupport.h"
#include "PvSelectHarness.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrelString.h"
#include "UdEdSelectionSet.h"

namespace {

// An input object of the common part only, with its prompts in view.
class StateIOProbe : public StateInputOutputBase
{
public:
    int acquire() override { return RTNORMAL; }

    void leaveStateHandler(int &) override {}

    std::wstring error() const { return m_errorPrompt.get().WChar_str(); }

    std::wstring reject() const { return m_rejectPrompt.get().WChar_str(); }

    int errorMode() const { return m_errorPrompt.mode(); }

    bool noneIsEmpty() const
    {
        return m_nonePrompt.isEmpty() && m_normPrompt.isEmpty() && m_cancelPrompt.isEmpty();
    }
};

} // namespace

TEST(StateInputOutput, NewObjectHasTheDefaultRejectAndErrorPrompts)
{
    StateIOProbe io;
    EXPECT_EQ(io.reject(), L"Invalid option keywords .");
    EXPECT_EQ(io.error(), L"Invalid");
    EXPECT_EQ(io.errorMode(), StateInputOutputBase::PromptContainer::kDefault);
    EXPECT_TRUE(io.noneIsEmpty());
    EXPECT_FALSE(io.isClosingRequested());
    EXPECT_EQ(io.unRecognizedInputHandler(OrelString(L"what")), RTREJECTED);
    EXPECT_EQ(io.getCommandContext(), nullptr);
}

TEST(StateInputOutput, ExplicitPromptWinsOverDefaultsInEitherOrder)
{
    struct Case
    {
        const char *name;
        void (*steps)(StateIOProbe &);
        const wchar_t *expected;
    };

    const Case cases[] = {
            {"explicit then default",
             [](StateIOProbe &io) {
                 io.setErrorPrompt(OrelString(L"first"));
                 io.setDefaultErrorPrompt(OrelString(L"second"));
             },
             L"first"},
            {"default then explicit",
             [](StateIOProbe &io) {
                 io.setDefaultErrorPrompt(OrelString(L"first"));
                 io.setErrorPrompt(OrelString(L"second"));
             },
             L"second"},
            {"explicit then two defaults",
             [](StateIOProbe &io) {
                 io.setErrorPrompt(OrelString(L"first"));
                 io.setDefaultErrorPrompt(OrelString(L"second"));
                 io.setDefaultErrorPrompt(OrelString(L"third"));
             },
             L"first"},
            {"default replaces default",
             [](StateIOProbe &io) { io.setDefaultErrorPrompt(OrelString(L"second")); }, L"second"},
            {"explicit replaces explicit",
             [](StateIOProbe &io) {
                 io.setErrorPrompt(OrelString(L"first"));
                 io.setErrorPrompt(OrelString(L"second"));
             },
             L"second"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StateIOProbe io;
        c.steps(io);
        EXPECT_EQ(io.error(), c.expected);
    }
}

TEST(StateInputOutput, PromptIdWithoutTextShowsTheGap)
{
    // Ids no string module holds, whichever module is current.
    StateIOProbe io;
    io.setErrorPrompt(65123u);
    EXPECT_EQ(io.error(), L"Resource 65123 is empty!");
    EXPECT_EQ(io.errorMode(), StateInputOutputBase::PromptContainer::kExplicit);
    io.setDefaultRejectPrompt(65124u);
    EXPECT_EQ(io.reject(), L"Resource 65124 is empty!");
}

TEST(StateInputOutput, FileObjectsDoNoFileWork)
{
    ContainerBase<OrelString> name;
    name.set(OrelString(L"no-such-folder/never-written.txt"));
    ContainerBase<OrelString> text;
    text.set(OrelString(L"line"));

    LoadTextFileIO load;
    load.setFileName(name);
    EXPECT_EQ(load.prepareInterface(), RTNORMAL);
    EXPECT_EQ(load.acquire(), RTFAILED);
    EXPECT_TRUE(load.isEmpty());
    EXPECT_EQ(load.fileName(), &name);

    AppendToTextFileIO append;
    append.setFileName(name);
    append.setStringToAppend(text);
    EXPECT_EQ(append.prepareInterface(), RTNORMAL);
    EXPECT_EQ(append.acquire(), RTFAILED);
    EXPECT_EQ(append.fileName(), &name);
    EXPECT_EQ(append.stringToAppend(), &text);
    EXPECT_STREQ(text.get().WChar_str(), L"line");
}

TEST(StateInputOutput, LoadTextFileKeepsAnErrorPromptSetFromOutside)
{
    PvBiCmdsExTestContext context;
    LoadTextFileIO outside;
    outside.setCommandContext(&context);
    outside.setErrorPrompt(OrelString(L"from the command"));
    outside.setMyErrorPrompt(OrelString(L"own"));
    EXPECT_TRUE(outside.isErrorPromptSetFromOutside());
    outside.printErrorMessage();
    EXPECT_EQ(context.io.printed(), L"from the command");

    context.io.clearPrinted();
    LoadTextFileIO own;
    own.setCommandContext(&context);
    own.setMyErrorPrompt(OrelString(L"own"));
    EXPECT_FALSE(own.isErrorPromptSetFromOutside());
    own.printErrorMessage();
    EXPECT_EQ(context.io.printed(), L"own");

    // Set by id from outside counts as from outside too.
    LoadTextFileIO byId;
    byId.setErrorPrompt(123u);
    EXPECT_TRUE(byId.isErrorPromptSetFromOutside());
}

TEST(StateInputOutput, PromptsPrintAsTypedAndEmptyOnesNotAtAll)
{
    PvBiCmdsExTestContext context;
    StateIOProbe io;
    io.setCommandContext(&context);
    EXPECT_EQ(io.getCommandContext(), &context);

    io.setNormPrompt(OrelString(L"100% %ls%n"));
    io.printNormMassage();
    EXPECT_EQ(context.io.printed(), L"100% %ls%n");

    context.io.clearPrinted();
    io.printNoneMassage();
    io.printCancelMassage();
    EXPECT_TRUE(context.io.prints().empty());

    io.printRejectMassage();
    io.printErrorMessage();
    EXPECT_EQ(context.io.printed(), L"Invalid option keywords .Invalid");
}

TEST(StateInputOutput, TextsComeFromTheStringModule)
{
    PvBiCmdsExStringModuleScope strings;
    ASSERT_TRUE(strings.pushed());
    PvBiCmdsExTestContext context;
    StateIOProbe io;
    io.setCommandContext(&context);
    EXPECT_EQ(io.reject(), L"Invalid option keywords .");
    EXPECT_EQ(io.error(), L"Invalid");

    // An id the module refuses shows the gap on the command line.
    io.setCancelPrompt(123u);
    io.printCancelMassage();
    EXPECT_EQ(context.io.printed(), L"Resource 123 is empty!");
    // An id it holds gives its text.
    io.setNonePrompt(11278u);
    context.io.clearPrinted();
    io.printNoneMassage();
    EXPECT_EQ(context.io.printed(), L"Invalid");
}

TEST(StateInputOutput, PrepareWritesTheSnapSettingAndAcceptsAnyText)
{
    struct Case
    {
        const char *name;
        bool setting;
        int value;
        bool defined;
        int result;
        const wchar_t *written; // null: nothing written
    };

    const Case cases[] = {
            {"no setting", false, 0, true, RTNORMAL, nullptr},
            {"setting written", true, 1, true, RTNORMAL, L"1"},
            {"16-bit value", true, 65536 + 3, true, RTNORMAL, L"3"},
            {"write fails", true, 1, false, RTFAILED, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvBiCmdsExTestContext context;
        if (c.defined)
            context.sysvars.defineInt(L"IGNOREOSNAPTANPER", 0);
        StateIOProbe io;
        io.setCommandContext(&context);
        if (c.setting)
            io.setIGNOREOSNAPTANPER(c.value);
        EXPECT_EQ(io.prepareInterface(), c.result);
        EXPECT_EQ(context.io.getUserInputControls(), 128) << "set also after a failed write";
        if (c.written) {
            ASSERT_EQ(context.sysvars.writes().size(), 1u);
            EXPECT_EQ(context.sysvars.writes()[0].value, c.written);
            EXPECT_EQ(context.sysvars.intOf(L"IGNOREOSNAPTANPER"), std::stoi(c.written));
        } else {
            EXPECT_TRUE(context.sysvars.writes().empty());
        }
    }
}

TEST(StateInputOutput, KeywordOfTheLastInput)
{
    PvBiCmdsExTestContext context;
    StateIOProbe io;
    io.setCommandContext(&context);
    OrelString keyword(L"stale");
    EXPECT_EQ(io.acquireKeyWord(keyword), RTFAILED);
    EXPECT_TRUE(keyword.isEmpty());

    context.io.text(L"Scroll");
    KtGePoint3d point;
    ASSERT_EQ(context.io.getPoint(nullptr, L"\nPoint: ", point, false), RTKWORD);
    EXPECT_EQ(io.acquireKeyWord(keyword), RTNORMAL);
    EXPECT_STREQ(keyword.WChar_str(), L"Scroll");
}

// The selection input object asks through its request on the document's command fiber.
class SelectionSetIOTest : public PvSelectHarness
{
public:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        io = std::make_unique<SelectionSetIO>();
    }

    void TearDown() override
    {
        io.reset();
        PvSelectHarness::TearDown();
    }

    void ask()
    {
        status = 0;
        start([this] { status = io->acquire(); });
    }

    std::vector<KtDbObjectId> heldIds() const
    {
        const KtArray<KtDbObjectId> ids = io->get()->entityIdArray();
        return std::vector<KtDbObjectId>(ids.begin(), ids.end());
    }

    std::unique_ptr<SelectionSetIO> io;
    int status = 0;
};

TEST_F(SelectionSetIOTest, KeepsTheRequestsSetWhateverTheAnswer)
{
    const KtDbObjectId line = addLine(0, 0, 100, 0);
    EXPECT_EQ(io->prepareInterface(), RTNORMAL);
    EXPECT_TRUE(io->isEmpty());

    ask();
    press(50, 0);
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTNORMAL);
    ASSERT_EQ(io->get(), io->getResult().getSelectionSet());
    EXPECT_EQ(heldIds(), std::vector<KtDbObjectId>{line});

    io->empty();
    ask();
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTCANCEL);
    ASSERT_FALSE(io->isEmpty()) << "the set is stored also after Esc";
    EXPECT_EQ(io->get(), io->getResult().getSelectionSet());
    EXPECT_EQ(heldIds(), std::vector<KtDbObjectId>{line});
}

TEST_F(SelectionSetIOTest, DefaultRejectPromptGivesWayToTheCommands)
{
    PvBiCmdsExTestContext context;
    io->setCommandContext(&context);
    io->printRejectMassage();
    EXPECT_EQ(context.io.printed(), L"\nUnable to use that selection.  Please try again:");

    context.io.clearPrinted();
    io->setRejectPrompt(OrelString(L"\nPick a closed outline: "));
    io->setDefaultRejectPrompt(15403u);
    io->printRejectMassage();
    EXPECT_EQ(context.io.printed(), L"\nPick a closed outline: ");
}
