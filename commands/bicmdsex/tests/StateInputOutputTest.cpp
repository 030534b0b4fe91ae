// The state input objects: how prompts are set and kept, and what the file objects answer.
#include "StateInputOutput.h"

#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <string>

#include "OrelString.h"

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
    StateIOProbe io;
    io.setErrorPrompt(123u);
    EXPECT_EQ(io.error(), L"Resource 123 is empty!");
    EXPECT_EQ(io.errorMode(), StateInputOutputBase::PromptContainer::kExplicit);
    io.setDefaultRejectPrompt(124u);
    EXPECT_EQ(io.reject(), L"Resource 124 is empty!");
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
    LoadTextFileIO outside;
    outside.setErrorPrompt(OrelString(L"from the command"));
    outside.setMyErrorPrompt(OrelString(L"own"));
    EXPECT_TRUE(outside.isErrorPromptSetFromOutside());

    LoadTextFileIO own;
    own.setMyErrorPrompt(OrelString(L"own"));
    EXPECT_FALSE(own.isErrorPromptSetFromOutside());
}
