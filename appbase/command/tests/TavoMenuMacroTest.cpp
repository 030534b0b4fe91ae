// Menu macros typed into a document: the pieces each turn of the input pump queues, the pause of
// a backslash, Ctrl-C and the cancels that match it.
#include "ITavoCoreUserIO.h"
#include "PvTestDocShell.h"
#include "PvTypedInputRecorder.h"
#include "TavoMenuCmdInteraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::wstring>;

class TavoMenuMacroTest : public ::testing::Test
{
protected:
    // One turn of the menu macros; what it queued.
    Pieces turn()
    {
        TavoMiscInteractionContext context(nullptr, &io, nullptr, nullptr);
        menu.doCoreInput(context);
        queued = context.hasQueued();
        return io.take();
    }

    // Turns until one queues nothing; every piece in order.
    Pieces drain()
    {
        Pieces all;
        for (int i = 0; i < 100; ++i) {
            Pieces pieces = turn();
            if (!queued)
                break;
            all.insert(all.end(), pieces.begin(), pieces.end());
        }
        return all;
    }

    PvTypedInputRecorder io;
    TavoMenuCmdInteraction menu;
    bool queued = false;
};

TEST_F(TavoMenuMacroTest, TokensAndExpressionsArePiecesOfTypedText)
{
    struct Case
    {
        const char *name;
        const wchar_t *macro;
        Pieces pieces;
        int cancels;
    };

    const Case cases[] = {
            // One space for each semicolon: four here, the last two of them bare.
            {"command, points and an Enter",
             L"^C^CLINE;1,1;2,2;;",
             {L"\x03\x03LINE ", L"1,1 ", L"2,2 ", L" "},
             2},
            {"command, points and two Enters",
             L"^C^CLINE;1,1;2,2;;;",
             {L"\x03\x03LINE ", L"1,1 ", L"2,2 ", L" ", L" "},
             2},
            {"an expression goes in one piece, quotes and all",
             L"(command \"LINE\" \"1,1\");",
             {L"(command \"LINE\" \"1,1\") "},
             0},
            {"a backslash inside parentheses keeps the expression whole",
             L"^C(princ \"a\\b\")",
             {L"\x03(princ \"a\\b\") "},
             1},
            {"a backslash outside parentheses makes tokens of it", L"(x) \\", {L"(x) "}, 0},
            {"a caret drops everything up to the next C",
             L"^XAB^CD",
             {L"\x03"
              L"D "},
             1},
            {"quotes are not typed; a backslash in them is", L"\"A\\B\" C", {L"A\\B ", L"C "}, 0},
            {"a lower-case c after a caret cancels too", L"^cX", {L"\x03X "}, 1},
            {"leading spaces are skipped", L"   ZOOM", {L"ZOOM "}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        menu.menuCmdList()->removeAllMenuCmdItems();
        menu.setPending(false);
        TavoMiscInteractionContext cancel(nullptr, nullptr, nullptr, nullptr);
        while (menu.cancelCount() > 0)
            menu.doCancel(cancel);
        menu.putMenuCmdString(c.macro);
        EXPECT_EQ(drain(), c.pieces);
        EXPECT_EQ(menu.cancelCount(), c.cancels);
        EXPECT_FALSE(menu.hasMenuCmd());
        for (int kind : io.kinds)
            EXPECT_EQ(kind, TavoCoreUIO::kMenuText);
        io.kinds.clear();
    }
}

TEST_F(TavoMenuMacroTest, BackslashWaitsForTheUserBeforeTheRest)
{
    menu.putMenuCmdString(L"LINE;\\;");
    EXPECT_EQ(turn(), (Pieces{L"LINE "}));
    // The backslash pauses and types nothing; nothing comes while the user has not answered.
    EXPECT_EQ(turn(), Pieces{});
    EXPECT_FALSE(queued);
    EXPECT_TRUE(menu.isPending());
    EXPECT_EQ(turn(), Pieces{});
    // The input request clears the pause once the user has answered.
    menu.setPending(false);
    EXPECT_EQ(turn(), (Pieces{L" "}));
    EXPECT_FALSE(menu.hasMenuCmd());

    // Text before a backslash is typed first; the backslash then pauses on its own.
    menu.putMenuCmdString(L"AB\\CD");
    EXPECT_EQ(turn(), (Pieces{L"AB "}));
    EXPECT_TRUE(menu.isPending());
    menu.setPending(false);
    EXPECT_EQ(turn(), Pieces{});
    EXPECT_TRUE(menu.isPending());
    menu.setPending(false);
    EXPECT_EQ(turn(), (Pieces{L"CD "}));
}

TEST_F(TavoMenuMacroTest, LongTokenIsCutAndEndedByEnter)
{
    menu.putMenuCmdString(std::wstring(600, L'A').c_str());
    menu.putMenuCmdChar(L'Z');
    EXPECT_EQ(turn(), (Pieces{std::wstring(512, L'A'), L"<13>"}));
    // The rest of the token is dropped; the next item follows.
    EXPECT_EQ(turn(), (Pieces{L"Z "}));
    EXPECT_FALSE(menu.hasMenuCmd());
}

TEST_F(TavoMenuMacroTest, BusyInputObjectWaits)
{
    menu.putMenuCmdString(L"REGEN");
    io.busy = true;
    EXPECT_EQ(turn(), Pieces{});
    EXPECT_TRUE(menu.hasMenuCmd());
    io.busy = false;
    EXPECT_EQ(turn(), (Pieces{L"REGEN "}));
}

TEST_F(TavoMenuMacroTest, CancelsBeyondTheMacrosOwnCtrlCEmptyTheQueue)
{
    TavoMiscInteractionContext context(nullptr, &io, nullptr, nullptr);
    menu.putMenuCmdString(L"^C^CLINE;1,1;");
    EXPECT_EQ(turn(), (Pieces{L"\x03\x03LINE "}));
    ASSERT_EQ(menu.cancelCount(), 2);
    menu.putMenuCmdString(L"\\X");

    // The two Ctrl-C characters are matched; the macro goes on.
    menu.doCancel(context);
    menu.doCancel(context);
    EXPECT_EQ(menu.cancelCount(), 0);
    EXPECT_TRUE(menu.hasMenuCmd());
    EXPECT_EQ(turn(), (Pieces{L"1,1 "}));
    EXPECT_EQ(turn(), Pieces{});
    ASSERT_TRUE(menu.isPending());

    // One more cancel is the user's: the queue goes and the pause with it.
    menu.doCancel(context);
    EXPECT_FALSE(menu.hasMenuCmd());
    EXPECT_FALSE(menu.isPending());
    EXPECT_EQ(menu.cancelCount(), 0);
}

// A queued macro is input of the document that no user typed: the reader is to be woken for it.
TEST(TavoMenuMacroDocument, QueuedMacroIsUnhandledInput)
{
    PvTestAppShell shell;
    TavoDocContext *context = shell.addDocument()->GetTavoDocContext();
    TavoMenuCmdInteraction *menu = tavoMenuCmdInteraction(context);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(context->hasUnhandledMiscInput());
    menu->putMenuCmdString(L"REGEN");
    EXPECT_TRUE(context->hasUnhandledMiscInput());
    menu->menuCmdList()->removeAllMenuCmdItems();
    EXPECT_FALSE(context->hasUnhandledMiscInput());
}

TEST(MenuCmdItem, OneCharacterTextIsTheSingleCharacter)
{
    MenuCmdItem item;
    item.setString(L"x");
    EXPECT_EQ(item.length(), 1);
    EXPECT_EQ(item.at(0), L'x');
    EXPECT_FALSE(item.canOnceToQueue(0));
    item.setString(L"(a)");
    EXPECT_EQ(item.length(), 3);
    EXPECT_TRUE(item.canOnceToQueue(0));
    EXPECT_FALSE(item.canOnceToQueue(1)) << "no opening parenthesis from index 1 on";
    EXPECT_FALSE(item.canOnceToQueue(3));
    item.setString(nullptr);
    EXPECT_EQ(item.length(), 0);
}

} // namespace
