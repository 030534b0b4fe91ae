// Printing a long text page by page: pages of 20 lines, the question between pages, scripts
// that get the rest at once, and lines that print exactly as typed.
#include "PaginalPrintIO.h"

#include "PvBiCmdsExTestSupport.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContainerBase.h"

namespace {

// The tests compare this text whole, leading line break included, both without a string module
// pushed and with "PvBiCmdsExRes.dll" current, so the two must give the same words.
const wchar_t *const kPagingQuestion = L"\nScroll/<ENTER to view next screen>:";

/// Lines "line 1" to "line count", each ended by "\n".
std::wstring pagingLines(int first, int last)
{
    // Both ends are counted, so pagingLines(21, 40) gives exactly 20 lines, one full page.
    std::wstring text;
    for (int i = first; i <= last; ++i)
        text += L"line " + std::to_wstring(i) + L"\n";
    return text;
}

/// Runs the printer over text with the context's script.
int pagingPrint(PvBiCmdsExTestContext &context, const std::wstring &text)
{
    ContainerBase<OrelString> output;
    output.set(OrelString(text.c_str()));
    PaginalPrintIO printer;
    printer.setCommandContext(&context);
    printer.setOutputText(output);
    // A failure here is only recorded, and acquire still runs, so its code stays the result the
    // caller checks.
    EXPECT_EQ(printer.prepareInterface(), RTNORMAL);
    return printer.acquire();
}

/// 21 lines with mixed line ends and blank lines that do not count.
std::wstring pagingMixedLines()
{
    std::wstring text;
    for (int i = 1; i <= 21; ++i) {
        text += L"line " + std::to_wstring(i);
        text += (i % 3 == 0) ? L"\r\n" : (i % 3 == 1) ? L"\r" : L"\n";
        if (i % 5 == 0)
            text += L"\n\r\n";
    }
    return text;
}

} // namespace

TEST(PaginalPrintIO, TwentyLinesPrintInOnePageWithoutAsking)
{
    PvBiCmdsExTestContext context;
    EXPECT_EQ(pagingPrint(context, pagingLines(1, 20)), RTNORMAL);
    // The count is asserted because the next line indexes the first print.
    ASSERT_EQ(context.io.prints().size(), 1u);
    EXPECT_EQ(context.io.prints()[0], pagingLines(1, 20));
    EXPECT_TRUE(context.io.prompts().empty());
}

TEST(PaginalPrintIO, TwentyOneLinesAskBetweenPages)
{
    // The input mixes line ends and blank lines, but the expected text has neither: each printed
    // line ends in a single "\n".
    const std::wstring firstPage = pagingLines(1, 20);
    const std::wstring lastLine = L"line 21\n";
    {
        SCOPED_TRACE("Enter");
        PvBiCmdsExTestContext context;
        context.io.enter();
        EXPECT_EQ(pagingPrint(context, pagingMixedLines()), RTNORMAL);
        ASSERT_EQ(context.io.prompts().size(), 1u);
        EXPECT_EQ(context.io.prompts()[0], kPagingQuestion);
        EXPECT_EQ(context.io.initGetKeywords(), L"Scroll _Scroll");
        // The question goes to prompts() and not to printed(), so the joined pages can be compared
        // without it.
        EXPECT_EQ(context.io.printed(), firstPage + lastLine);
    }
    // Short form, full word and lower case must all be taken as the keyword. Only one line is left
    // after the first page, so Scroll prints the same as Enter here; the 45-line text of the next
    // test tells them apart.
    for (const wchar_t *typed : {L"S", L"Scroll", L"scroll"}) {
        SCOPED_TRACE(typed);
        PvBiCmdsExTestContext context;
        context.io.keyword(typed);
        EXPECT_EQ(pagingPrint(context, pagingMixedLines()), RTNORMAL);
        EXPECT_EQ(context.io.prompts().size(), 1u);
        EXPECT_EQ(context.io.printed(), firstPage + lastLine);
    }
    {
        SCOPED_TRACE("Esc");
        PvBiCmdsExTestContext context;
        context.io.esc();
        EXPECT_EQ(pagingPrint(context, pagingMixedLines()), RTCANCEL);
        EXPECT_EQ(context.io.printed(), firstPage);
    }
}

TEST(PaginalPrintIO, EnterShowsOnePageScrollAllTheRest)
{
    {
        SCOPED_TRACE("Enter, Enter");
        PvBiCmdsExTestContext context;
        // 45 lines make pages of 20, 20 and 5, so there are two gaps and two questions to answer.
        context.io.enter().enter();
        EXPECT_EQ(pagingPrint(context, pagingLines(1, 45)), RTNORMAL);
        EXPECT_EQ(context.io.prompts().size(), 2u);
        const std::vector<std::wstring> pages = {pagingLines(1, 20), pagingLines(21, 40),
                                                 pagingLines(41, 45)};
        std::vector<std::wstring> printedPages;
        // Other output may come between the pages, so only prints that contain "line" are taken as
        // pages.
        for (const std::wstring &print : context.io.prints())
            if (print.find(L"line") != std::wstring::npos)
                printedPages.push_back(print);
        EXPECT_EQ(printedPages, pages);
    }
    {
        SCOPED_TRACE("Scroll");
        PvBiCmdsExTestContext context;
        context.io.keyword(L"S");
        EXPECT_EQ(pagingPrint(context, pagingLines(1, 45)), RTNORMAL);
        EXPECT_EQ(context.io.prompts().size(), 1u);
        EXPECT_EQ(context.io.printed(), pagingLines(1, 45));
        // After Scroll the remaining 25 lines go out as one print, no longer cut into pages.
        EXPECT_EQ(context.io.prints().back(), pagingLines(21, 45));
    }
    {
        SCOPED_TRACE("a text that is no keyword shows the next page");
        PvBiCmdsExTestContext context;
        context.io.text(L"more").esc();
        EXPECT_EQ(pagingPrint(context, pagingLines(1, 45)), RTCANCEL);
        EXPECT_EQ(context.io.prompts().size(), 2u);
        EXPECT_NE(context.io.printed().find(pagingLines(21, 40)), std::wstring::npos);
        EXPECT_EQ(context.io.printed().find(L"line 41"), std::wstring::npos);
    }
}

TEST(PaginalPrintIO, ScriptsAndProgramsGetTheRestWithoutAQuestion)
{
    // The last value sets another bit beside 0x4, so a check for equality with 0x4 would miss it;
    // the bits have to be tested by mask.
    for (const int commandActive : {0x4, 0x20, 0x1 | 0x4}) {
        SCOPED_TRACE(commandActive);
        PvBiCmdsExTestContext context;
        context.sysvars.defineInt(L"CMDACTIVE", commandActive, true);
        EXPECT_EQ(pagingPrint(context, pagingLines(1, 100)), RTNORMAL);
        // The first page is still cut at 20 lines; the other 80 follow in one print.
        ASSERT_EQ(context.io.prints().size(), 2u);
        EXPECT_EQ(context.io.prints()[0], pagingLines(1, 20));
        EXPECT_EQ(context.io.prints()[1], pagingLines(21, 100));
        EXPECT_TRUE(context.io.prompts().empty());
    }
}

TEST(PaginalPrintIO, LinesPrintAsTyped)
{
    PvBiCmdsExTestContext context;
    // Taken as a format, this text would make the printer read arguments nobody passed. The
    // expected text also shows "\r\n" turned into "\n" and a line end added to the unfinished last
    // line.
    EXPECT_EQ(pagingPrint(context, L"100% %ls%n\r\n%d %%"), RTNORMAL);
    EXPECT_EQ(context.io.printed(), L"100% %ls%n\n%d %%\n");
}

TEST(PaginalPrintIO, PagesLongerThanThePrinterTakesPrintWhole)
{
    // 20 lines of 300 characters: one page of 6,020 characters.
    std::wstring text;
    // Each line has 299 letters, a percent sign and a line break, 301 in all, and 20 of them make
    // 6,020. The letter differs per line, so a lost or swapped piece shows up.
    for (int i = 0; i < 20; ++i)
        text += std::wstring(299, static_cast<wchar_t>(L'a' + i)) + L"%\n";
    PvBiCmdsExTestContext context;
    EXPECT_EQ(pagingPrint(context, text), RTNORMAL);
    EXPECT_EQ(context.io.printed(), text);
    // One page had to go out in several prints, yet the joined text above is complete.
    EXPECT_GT(context.io.prints().size(), 1u);

    // One line longer than the printer's buffer is cut into pieces, not dropped.
    PvBiCmdsExTestContext longLine;
    const std::wstring line = std::wstring(5000, L'x') + L"\n";
    EXPECT_EQ(pagingPrint(longLine, line), RTNORMAL);
    EXPECT_EQ(longLine.io.printed(), line);
}

TEST(PaginalPrintIO, TextWithoutLinesFails)
{
    // An empty text and texts made only of line breaks both leave no line to show, which is a
    // failure and not an empty success.
    for (const wchar_t *text : {L"", L"\n\r\n\r", L"\r\n"}) {
        PvBiCmdsExTestContext context;
        EXPECT_EQ(pagingPrint(context, text), RTFAILED);
        EXPECT_TRUE(context.io.printed().empty());
    }
    PvBiCmdsExTestContext context;
    PaginalPrintIO printer;
    printer.setCommandContext(&context);
    EXPECT_EQ(printer.acquire(), RTFAILED); // no output text set
    int code = RTNORMAL;
    // Leaving the state after the failed run must not change the code handed in.
    printer.leaveStateHandler(code);
    EXPECT_EQ(code, RTNORMAL);
}

TEST(PaginalPrintIO, QuestionTextsComeFromTheStringModule)
{
    // Declared before the context, so the strings stay current until the context is gone.
    PvBiCmdsExStringModuleScope strings;
    ASSERT_TRUE(strings.pushed()) << "\"PvBiCmdsExRes.dll\" is not beside the tests";
    PvBiCmdsExTestContext context;
    context.io.text(L"x").keyword(L"s");
    EXPECT_EQ(pagingPrint(context, pagingLines(1, 45)), RTNORMAL);
    ASSERT_EQ(context.io.prompts().size(), 2u);
    EXPECT_EQ(context.io.prompts()[1], kPagingQuestion);
    EXPECT_EQ(context.io.initGetKeywords(), L"Scroll _Scroll");
    // The refused text shows the default reject prompt of the module.
    EXPECT_NE(context.io.printed().find(L"Invalid option keywords ."), std::wstring::npos);
    EXPECT_NE(context.io.printed().find(pagingLines(41, 45)), std::wstring::npos);
}
