// The text jigs: string, name, keyword and file-name jigs asked through the scripted input.
#include "PvBiCmdsExTestSupport.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <string>

#include "UdEdFileNameContainerJig.h"
#include "UdEdKeywordContainerJig.h"
#include "UdEdStringContainerJig.h"

namespace {

/// One question as a state asks it: context, prepare, acquire.
int textJigAsk(UdEdExtendedJig &jig, PvBiCmdsExTestContext &context)
{
    // The context has to be set before the jig is prepared. If prepare answers anything but
    // RTNORMAL, that code is the result and acquire isn't called.
    jig.setCommandContext(&context);
    const int prepared = jig.prepareInterface();
    if (prepared != RTNORMAL)
        return prepared;
    return jig.acquire();
}

/// A context whose input comes from a script and which shows no dialogs.
class TextJigScriptContext : public PvBiCmdsExTestContext
{
public:
    bool scriptWorking() override { return true; }

    bool useDialog() override { return false; }
};

// Takes the container base, so one helper can read the string, name, keyword and file-name jigs
// alike.
std::wstring textJigHeld(const ContainerBase<OrelString> &jig)
{
    return jig.get().WChar_str();
}

} // namespace

TEST(UdEdStringContainerJig, AnswersMatchTheKeywordsOrStayTexts)
{
    struct Case
    {
        const wchar_t *typed;
        int result;
        const wchar_t *held;
    };

    // A keyword is found whatever its case and from its first letter, and the jig then holds it in
    // the list's spelling: "yes" gives "Yes" and "N" gives "No". Other text is a normal answer and
    // is held as typed.
    const Case cases[] = {
            {L"yes", RTKWORD, L"Yes"},
            {L"N", RTKWORD, L"No"},
            {L"maybe", RTNORMAL, L"maybe"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.typed));
        PvBiCmdsExTestContext context;
        context.io.text(c.typed);
        UdEdStringContainerJig jig;
        // Both halves of the list, before and after the underscore, spell the words alike, so the
        // held word is the same whichever half it comes from.
        jig.setKeywordList(OrelString(L"Yes No _Yes No"));
        EXPECT_EQ(textJigAsk(jig, context), c.result);
        EXPECT_EQ(textJigHeld(jig), c.held);
        EXPECT_EQ(jig.acquisitionMode(), UdEdStringContainerJig::kAcquireStarted);
    }
}

TEST(UdEdStringContainerJig, EnterTakesThePresetTextOrStoresNothing)
{
    PvBiCmdsExTestContext context;
    // One Enter for each of the three jigs below, which share this context and use up its script
    // in order.
    context.io.enter().enter().enter();
    UdEdStringContainerJig plain;
    EXPECT_EQ(textJigAsk(plain, context), RTNOINPUT);
    // Enter without a preset stores an empty text. isEmpty() tells whether something was stored,
    // not whether the text has characters.
    EXPECT_FALSE(plain.isEmpty());
    EXPECT_EQ(textJigHeld(plain), L"");

    UdEdStringContainerJig preset;
    preset.set(OrelString(L"Hello"));
    EXPECT_EQ(preset.acquisitionMode(), UdEdStringContainerJig::kAcquirePreset);
    EXPECT_EQ(textJigAsk(preset, context), RTNORMAL);
    EXPECT_EQ(textJigHeld(preset), L"Hello");

    UdEdStringContainerJig keyword;
    keyword.setKeywordList(OrelString(L"Yes No"));
    // A preset goes through the same keyword match as typed text: Enter turns the preset "n" into
    // RTKWORD and "No".
    keyword.set(OrelString(L"n"));
    EXPECT_EQ(textJigAsk(keyword, context), RTKWORD);
    EXPECT_EQ(textJigHeld(keyword), L"No");
}

TEST(UdEdStringContainerJig, RefusedEmptyAnswerIsAskedAgain)
{
    PvBiCmdsExTestContext context;
    context.io.enter().enter().text(L"at last");
    UdEdStringContainerJig jig;
    jig.setUserInputControls(UdEdJig::kAcceptOtherText | UdEdJig::kRejectEmpty);
    jig.setRejectPrompt(OrelString(L"<again>"));
    // A single call covers the whole exchange, since the jig repeats the question inside acquire.
    // Two refused Enters and one text make three prompts and two reject texts.
    EXPECT_EQ(textJigAsk(jig, context), RTNORMAL);
    EXPECT_EQ(textJigHeld(jig), L"at last");
    EXPECT_EQ(context.io.prompts().size(), 3u);
    EXPECT_EQ(context.io.printed(), L"<again><again>");
}

TEST(UdEdStringContainerJig, NameAndTextJigsKeepBlanks)
{
    PvBiCmdsExTestContext context;
    context.io.text(L"two words").text(L"three more words").esc();
    UdEdNameContainerJig name;
    EXPECT_EQ(name.getSpacePermission(), UdEdExtendedJig::kSpaceAllowed);
    EXPECT_EQ(textJigAsk(name, context), RTNORMAL);
    EXPECT_EQ(textJigHeld(name), L"two words");
    UdEdTextContainerJig text;
    EXPECT_EQ(textJigAsk(text, context), RTNORMAL);
    EXPECT_EQ(textJigHeld(text), L"three more words");
    EXPECT_EQ(textJigAsk(text, context), RTCANCEL);
    // Esc stores nothing, so the text of the previous answer is still there.
    EXPECT_EQ(textJigHeld(text), L"three more words");
}

TEST(UdEdKeywordContainerJig, PlainTextIsRefusedAndTheKeywordStays)
{
    PvBiCmdsExTestContext context;
    context.io.text(L"y").text(L"maybe");
    UdEdKeywordContainerJig jig;
    jig.setKeywordList(OrelString(L"Yes No _Yes No"));
    EXPECT_EQ(textJigAsk(jig, context), RTKWORD);
    EXPECT_EQ(textJigHeld(jig), L"Yes");
    // A refusal leaves the earlier keyword in the container. The caller has to go by the result
    // code, because the held text alone looks like a valid answer.
    EXPECT_EQ(textJigAsk(jig, context), RTREJECTED);
    EXPECT_EQ(textJigHeld(jig), L"Yes");
    EXPECT_EQ(jig.keywordPhase(), UdEdKeywordContainerJig::kKeywordDone);
    // Called directly, the handler gives plain text the same refusal that the ask above ended
    // with.
    EXPECT_EQ(jig.unRecognizedInputHandler(OrelString(L"maybe")), RTREJECTED);
}

TEST(UdEdFileNameContainerJig, NoDialogAnswersErrorAndStoresAnEmptyName)
{
    PvBiCmdsExTestContext context;
    context.sysvars.defineInt(L"FILEDIA", 0);
    UdEdFileNameOpenContainerJig jig;
    // The old name shows that a failure overwrites the container with an empty text, unlike a
    // refused keyword, which leaves it alone.
    jig.set(OrelString(L"old.dwg"));
    EXPECT_EQ(textJigAsk(jig, context), RTFAILED);
    EXPECT_FALSE(jig.isEmpty());
    EXPECT_EQ(textJigHeld(jig), L"");
    EXPECT_TRUE(jig.isOpenDialog());

    // A script gets no dialog either.
    TextJigScriptContext script;
    script.sysvars.defineInt(L"FILEDIA", 1);
    UdEdFileNameOpenContainerJig scripted;
    EXPECT_EQ(textJigAsk(scripted, script), RTFAILED);
    // The jig doesn't fall back to asking on the command line when it gets no dialog: it fails
    // without having shown a prompt.
    EXPECT_EQ(script.io.prompts().size(), 0u);

    // With the dialog allowed its answer comes through (the scripted one cancels).
    PvBiCmdsExTestContext dialog;
    dialog.sysvars.defineInt(L"FILEDIA", 1);
    UdEdFileNameSaveContainerJig save;
    EXPECT_FALSE(save.isOpenDialog());
    EXPECT_EQ(textJigAsk(save, dialog), RTCANCEL);
    EXPECT_EQ(textJigHeld(save), L"");
}

TEST(UdEdFileNameContainerJig, DefaultExtensionIsTheFirstOfTheList)
{
    struct Case
    {
        const wchar_t *list;
        int result;
        const wchar_t *extension;
    };

    // The extensions follow the bar, separated by commas. The first one is taken and gets a dot
    // unless it has one: "Drawing|dwg,dxf" gives ".dwg". With no bar, or nothing between the bar
    // and the first comma, the call fails, even when a later extension such as dxf is there.
    const Case cases[] = {
            {L"Drawing|dwg,dxf", RTNORMAL, L".dwg"},
            {L"Drawing|.dwg", RTNORMAL, L".dwg"},
            {L"Drawing", RTFAILED, L"-"},
            {L"Drawing|", RTFAILED, L"-"},
            {L"Drawing|,dxf", RTFAILED, L"-"},
            {L"", RTFAILED, L"-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.list));
        UdEdFileNameContainerCommonJig jig;
        jig.setFileExtension(OrelString(c.list));
        // The dash shows that a failed call leaves the caller's text untouched.
        OrelString extension(L"-");
        EXPECT_EQ(jig.getDefaultExtension(extension), c.result);
        EXPECT_STREQ(extension.WChar_str(), c.extension);
    }
}

TEST(UdEdFileNameContainerJig, DialogOptionsAddAndClearBits)
{
    UdEdFileNameContainerCommonJig jig;
    EXPECT_EQ(jig.filterIndex(), -1);
    jig.setDialogOptions(0x1 | 0x8);
    jig.setDialogOptions(0x20);
    // The second call adds to the first: 0x1 | 0x8 is 0x9, and 0x20 more makes 0x29.
    EXPECT_EQ(jig.dialogOptions(), 0x29);
    EXPECT_FALSE(jig.isOpenDialog());
    jig.clearDialogOtions(0x1);
    EXPECT_EQ(jig.dialogOptions(), 0x28);
    // Bit 0x1 decides the kind of dialog. With it set the jig is no open dialog, and clearing it
    // (0x29 becomes 0x28) turns the jig into one.
    EXPECT_TRUE(jig.isOpenDialog());
}
