// The checks a command makes first: a drawing is open, and it does not run transparently.
#include "PvBiCmdsExTestSupport.h"
#include "PvDbTestHost.h"
#include "PvTestDocShell.h"
#include "TavoDocContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OrelCommonServices.h"

namespace {

const wchar_t *const kNoDrawingText = L"This command is available only when a drawing is open.";
const wchar_t *const kTransparentText = L"This command cannot be used transparently.";

int occurrences(const std::wstring &text, const std::wstring &part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class OrelCommandChecksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(strings.pushed());
        shell = std::make_unique<PvTestAppShell>();
        ASSERT_EQ(GetTavoAppInterface(), shell.get());
    }

    void TearDown() override { shell.reset(); }

    PvBiCmdsExStringModuleScope strings;
    std::unique_ptr<PvTestAppShell> shell;
    PvBiCmdsExTestContext context;
};

} // namespace

TEST_F(OrelCommandChecksTest, NoDrawingOpenSaysSoOnce)
{
    EXPECT_FALSE(isWindowOpen(&context));
    EXPECT_EQ(occurrences(context.io.printed(), kNoDrawingText), 1);
    EXPECT_EQ(context.io.printed(), std::wstring(L"\n") + kNoDrawingText);
}

TEST_F(OrelCommandChecksTest, AnOpenDrawingPassesQuietly)
{
    (void)shell->addDocument();
    EXPECT_TRUE(isWindowOpen(&context));
    EXPECT_TRUE(context.io.printed().empty());
}

TEST_F(OrelCommandChecksTest, MissingApplicationPartsRefuseQuietly)
{
    // Without the variable service.
    PvBiCmdsExTestInterfaces ioOnly(&context.io, nullptr);

    struct IOOnlyContext : PvBiCmdsExTestContext
    {
        IOrelInterfaces *registry = nullptr;

        IOrelInterfaces *getIOrelInterfaces() override { return registry; }
    } partial;

    partial.registry = &ioOnly;
    EXPECT_FALSE(isWindowOpen(&partial));
    EXPECT_TRUE(context.io.printed().empty());

    // Without a main frame, the transparency check refuses; a drawing check still counts.
    shell->withMainFrame = false;
    EXPECT_FALSE(isTransparent(&context));
    EXPECT_FALSE(isWindowOpen(&context));
    EXPECT_EQ(occurrences(context.io.printed(), kNoDrawingText), 1);
    EXPECT_EQ(occurrences(context.io.printed(), kTransparentText), 0);

    shell.reset();
    context.io.clearPrinted();
    EXPECT_FALSE(isWindowOpen(&context));
    EXPECT_FALSE(isTransparent(&context));
    EXPECT_TRUE(context.io.printed().empty());
}

TEST_F(OrelCommandChecksTest, OnlyATransparentRunInsideAnotherCommandIsRefused)
{
    PvDbTestHostScope host;
    host.host.internal.transparentCmd = true;
    // No active document context: the command may go on.
    EXPECT_TRUE(isTransparent(&context));

    PvTestDwgDoc *doc = shell->addDocument();
    TavoDocContext *documentContext = doc->GetTavoDocContext();
    ASSERT_EQ(GetTavoAppCtxActiveDocContext(), documentContext);
    // A command started on its own: the internal services are not asked.
    documentContext->setCmdDepth(1);
    EXPECT_TRUE(isTransparent(&context));

    documentContext->setCmdDepth(2);
    host.host.internal.transparentCmd = false;
    EXPECT_TRUE(isTransparent(&context));
    EXPECT_TRUE(context.io.printed().empty());

    host.host.internal.transparentCmd = true;
    EXPECT_FALSE(isTransparent(&context));
    EXPECT_EQ(context.io.printed(), std::wstring(L"\n") + kTransparentText);
    documentContext->setCmdDepth(0);
}
