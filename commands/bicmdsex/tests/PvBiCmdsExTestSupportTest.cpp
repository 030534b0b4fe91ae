// The test fakes themselves: what the states' tests rely on when they script a user.
#include "PvBiCmdsExTestSupport.h"

#include "PvAfxResource.h"
#include "PvBiCmdsExServices.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

// Drives the scripted fakes through the accessors that states use, such as bicmdsexIO and
// bicmdsexSysvars, and compares the answers with what was queued or defined on the context. The
// first three tests each build their own PvBiCmdsExTestContext, so scripts, prints and variables
// don't leak between them. The last test needs no context but a real string module, and checks
// that the resource handle is put back when the scope ends.
TEST(PvBiCmdsExTestSupport, TheScriptAnswersInOrderAndCancelsOnceItHasRunOut)
{
    PvBiCmdsExTestContext context;
    IOrelIOManager *io = bicmdsexIO(&context);
    ASSERT_EQ(io, &context.io);
    // Six answers are queued here. Each request below takes the next one, so the requests must
    // stay in this order.
    context.io.point(KtGePoint3d(1.0, 2.0, 0.0)).text(L"s").integer(4).real(2.5).enter().esc();

    KtGePoint3d point;
    EXPECT_EQ(io->getPoint(nullptr, L"Point:", point, false), RTNORM);
    EXPECT_DOUBLE_EQ(point.y, 2.0);
    // A text ends a point request as a keyword, kept for getKeyword once.
    EXPECT_EQ(io->setKeywords(128, L"Scroll _Scroll"), RTNORM);
    EXPECT_EQ(io->getPoint(nullptr, L"Next:", point, false), RTKWORD);
    OrelString keyword;
    EXPECT_EQ(io->getKeyword(keyword), RTNORM);
    EXPECT_STREQ(keyword.WChar_str(), L"s");
    // The typed "s" is matched against the list given to setKeywords, which is still held after
    // the point request. The answer is the position, 0, and keyword is overwritten with the full
    // spelling.
    EXPECT_EQ(io->getKeywordIndexEx(io->getLastKeywords().WChar_str(), L"s", keyword), 0);
    EXPECT_STREQ(keyword.WChar_str(), L"Scroll");
    int number = 0;
    EXPECT_EQ(io->getInt(nullptr, number), RTNORM);
    EXPECT_EQ(number, 4);
    double real = 0.0;
    EXPECT_EQ(io->getReal(nullptr, real), RTNORM);
    EXPECT_DOUBLE_EQ(real, 2.5);
    // Enter to a text request is an empty text.
    OrelString text(L"kept");
    EXPECT_EQ(io->getString(0, L"Text:", text), RTNORM);
    EXPECT_TRUE(text.isEmpty());
    // This request takes the queued Esc, the last entry. The two requests after the remaining()
    // check cancel because nothing is left, which is what ends a state that keeps asking.
    EXPECT_EQ(io->getInt(nullptr, number), RTCAN);
    EXPECT_EQ(context.io.remaining(), 0u);
    EXPECT_EQ(io->getString(0, nullptr, text), RTCAN);
    EXPECT_EQ(io->getPoint(nullptr, nullptr, point, false), RTCAN);
    EXPECT_EQ(context.io.prompts().front(), L"Point:");

    io->setUserInputControls(128);
    EXPECT_EQ(io->getUserInputControls(), 128);
}

TEST(PvBiCmdsExTestSupport, PrintsAreFormattedByTheSystemAndKeptAsText)
{
    PvBiCmdsExTestContext context;
    OrelPrintfProc print = bicmdsexIO(&context)->orelPrintf();
    EXPECT_EQ(print(L"%d of %ls\n", 3, L"four"), RTNORM);
    // The text is printed as data, not used as a format, so its percent signs come out unchanged
    // and no arguments are read for them.
    EXPECT_EQ(bicmdsexPrint(&context, OrelString(L"100% %ls%n")), RTNORMAL);
    EXPECT_EQ(context.io.printed(), L"3 of four\n100% %ls%n");
    EXPECT_EQ(context.io.prints().size(), 2u);
}

TEST(PvBiCmdsExTestSupport, VariablesAreKeptByNameAndUnknownNamesFail)
{
    PvBiCmdsExTestContext context;
    IOrelSysvarManager *sysvars = bicmdsexSysvars(&context);
    ASSERT_EQ(sysvars, &context.sysvars);
    // The third argument makes the variable read-only, which is why the later setVar on CMDACTIVE
    // fails although the name is known.
    context.sysvars.defineInt(L"CMDACTIVE", 5, true);
    context.sysvars.defineInt(L"IGNOREOSNAPTANPER", 0);
    context.sysvars.defineString(L"DWGPREFIX", L"/tmp/");

    int value = 0;
    EXPECT_EQ(sysvars->getVar(L"cmdactive", value, nullptr), RTNORM);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(sysvars->getVar(L"NOSUCHVAR", value, nullptr), RTERROR);
    EXPECT_EQ(sysvars->setVar(OrelString(L"NOSUCHVAR"), 1, nullptr, false), RTERROR);
    EXPECT_EQ(sysvars->setVar(OrelString(L"CMDACTIVE"), 1, nullptr, false), RTERROR);
    double real = 0.0;
    // A text variable isn't converted for a caller that asks for a real; the type has to match.
    EXPECT_EQ(sysvars->getVar(L"DWGPREFIX", real, nullptr), RTERROR);
    EXPECT_EQ(sysvars->setVar(OrelString(L"IGNOREOSNAPTANPER"), 1, nullptr, false), RTNORM);
    // The two refused setVar calls and the definitions leave no entry, so writes() holds just the
    // one successful change.
    ASSERT_EQ(context.sysvars.writes().size(), 1u);
    EXPECT_EQ(context.sysvars.writes()[0].name, L"IGNOREOSNAPTANPER");
    EXPECT_EQ(context.sysvars.writes()[0].value, L"1");
    EXPECT_EQ(context.sysvars.intOf(L"IGNOREOSNAPTANPER"), 1);

    context.interfaces.deactivate();
    EXPECT_EQ(context.interfaces.getInterface(OrelInterfaceIID::kSysvarManager), nullptr);
}

TEST(PvBiCmdsExTestSupport, TheStringModuleScopeMakesTheModulesTextsCurrentForItsLife)
{
    const HINSTANCE before = AfxGetResourceHandle();
    {
        PvBiCmdsExStringModuleScope strings;
        ASSERT_TRUE(strings.pushed()) << "\"PvBiCmdsExRes.dll\" is not beside the tests";
        EXPECT_STREQ(bicmdsexText(14316, L"none").WChar_str(), L"Perimeter = %ls");
        // The module has no text with this number, so the caller's fallback comes back.
        EXPECT_STREQ(bicmdsexText(10000, L"none").WChar_str(), L"none");
    }
    EXPECT_EQ(AfxGetResourceHandle(), before);
}
