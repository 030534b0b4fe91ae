// Tests of the variable dialogue of the command line, with a requester that gives scripted
// answers.
#include "KtDbDatabase.h"
#include "PvEditorRecorder.h"
#include "PvSysvarAccess.h"
#include "PvSysvarSetvarFuzzDriver.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarTestValues.h"
#include "PvSysvarValue.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoAcquireInput.h"
#include "TavoImpInternalServices.h"
#include "TavoResBuf.h"
#include "TavoSysvarUtility.h"
#include "TavoUserInteraction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CKtUiPathname.h"

namespace {

// What the next requester answers, and what the dialogue asked of it.
struct PvSetvarScript
{
    int rc = RTNORM;                  // the result of the request
    short number = 0;                 // the 16-bit number typed
    double real = 0.0;                // the distance or angle typed
    std::wstring text;                // the string typed
    const wchar_t *keyword = nullptr; // the keyword given with it, if any

    // Seen by the requester.
    unsigned flags = 0;
    int lower = 0;
    int upper = 0;
    std::wstring keywords;
    // Counts requests for a value; fetching a keyword does not add to it. Zero after a command
    // means the user was asked for nothing.
    int requests = 0;
};

// Global because the maker is a plain function without arguments and the dialogue creates the
// requester itself, so a test has no object to hold or configure.
PvSetvarScript g_setvarScript;

// Answers from the script instead of the command line. It overrides the 16-bit, distance, string
// and keyword requests; the other kinds keep the behaviour of the base class.
class PvSetvarTestInput : public TavoAcquireInput
{
public:
    // The settings are copied out at destruction, when the dialogue has finished with them and
    // before the object is gone. After several commands in a row, the script holds the settings of
    // the last requester destroyed.
    ~PvSetvarTestInput() override
    {
        g_setvarScript.flags = ctxFlags();
        g_setvarScript.lower = lowerLimit();
        g_setvarScript.upper = upperLimit();
        g_setvarScript.keywords = keywordList();
    }

    int getInt16(short &value) override
    {
        // The value is written for RTNORM alone. With RTNONE or RTCAN the caller's variable stays
        // as it was, which lets the dialogue's default survive an empty answer.
        ++g_setvarScript.requests;
        if (g_setvarScript.rc == RTNORM)
            value = g_setvarScript.number;
        return g_setvarScript.rc;
    }

    int getDistance(double &value) override
    {
        ++g_setvarScript.requests;
        if (g_setvarScript.rc == RTNORM)
            value = g_setvarScript.real;
        return g_setvarScript.rc;
    }

    int getString(wchar_t *buffer, int size) override
    {
        ++g_setvarScript.requests;
        if (g_setvarScript.rc != RTNORM)
            return g_setvarScript.rc;
        // As the command line does: at most size characters, the last one the terminator.
        const std::wstring text = g_setvarScript.text.substr(0, std::size_t(size - 1));
        // The count includes the terminator. Since the text was cut to size - 1 characters, at
        // most size are written.
        std::wmemcpy(buffer, text.c_str(), text.size() + 1);
        return RTNORM;
    }

    int getKeywordAfterInput(wchar_t *keyword, int size) override
    {
        // RTERROR stands for "no keyword was typed" and makes the dialogue use the number or
        // string from the request.
        if (!g_setvarScript.keyword)
            return RTERROR;
        std::wcsncpy(keyword, g_setvarScript.keyword, std::size_t(size));
        return RTNORM;
    }
};

// The caller takes over the object and must delete it, or the destructor would not copy the
// limits, flags and keywords into the script.
TavoAcquireInput *setvarTestInput()
{
    return new PvSetvarTestInput;
}

// Writes down the prompts.
class PvSetvarInteraction : public TavoUserInteraction
{
public:
    void displayText(const wchar_t *text, int) override { prompts += text; }

    void print(const wchar_t *text) override { prompts += text; }

    using TavoUserInteraction::prompt;

    // The using-declaration keeps the other prompt overloads of the base class visible, which this
    // override would otherwise hide. A null text adds nothing.
    void prompt(const wchar_t *text) override
    {
        if (text)
            prompts += text;
    }

    // Grows across commands, so a test that checks a second prompt has to clear it first.
    std::wstring prompts;
};

class PvSetvarDocument : public PvTestActiveDocument
{
public:
    TavoUserInteraction *userInteraction() override { return &interaction; }

    PvSetvarInteraction interaction;
};

// Holds what a run of the dialogue needs: the maps, a working drawing, an active document that
// records prompts, and a recorder for change notices. Questions land in the document's prompts,
// while values shown and refusals land in the host's printed text, so tests can check the two
// apart.
class PvSysvarSetvar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The script outlives each test, so it is reset here; answers or counts left by the
        // previous test would otherwise leak in.
        g_setvarScript = PvSetvarScript();
        m_formerMaker = TavoAcquireInput::setMaker(setvarTestInput);
    }

    // The maker is shared by the whole process, so the former one is put back for tests that do
    // not use this fixture.
    void TearDown() override { (void)TavoAcquireInput::setMaker(m_formerMaker); }

    short readShort(const wchar_t *name)
    {
        resbuf rb{};
        EXPECT_EQ(tavoGetSysvar(tavoFindSysvarData(name), &rb, true), RTNORM);
        return rb.resval.rint;
    }

    std::wstring readText(const wchar_t *name)
    {
        resbuf rb{};
        EXPECT_EQ(tavoGetSysvar(tavoFindSysvarData(name), &rb, true), RTNORM);
        // A null string reads as empty, because a std::wstring must not be built from a null
        // pointer. The free() after it accepts null too.
        const std::wstring text = rb.resval.rstring ? rb.resval.rstring : L"";
        std::free(rb.resval.rstring);
        return text;
    }

    const std::wstring &printed() { return drawing.host().printed; }

    // Declared first, so the maps are built before the drawing, document and recorder and are torn
    // down after them.
    PvSysvarMapsScope maps;
    PvSysvarTestDrawing drawing;
    PvSetvarDocument doc;
    PvEditorRecorder recorder;

private:
    TavoAcquireInput::Maker m_formerMaker = nullptr;
};

} // namespace

TEST_F(PvSysvarSetvar, AFlagIsAskedForWithinZeroAndOne)
{
    g_setvarScript.number = 1;
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"angdir"), 0);
    // No hint: two blanks between "value" and the default.
    EXPECT_EQ(doc.interaction.prompts, L"\nEnter ANGDIR's new value  <0>: ");
    // The limits are read from the script after the command has returned, where the requester's
    // destructor left them.
    EXPECT_EQ(g_setvarScript.lower, 0);
    EXPECT_EQ(g_setvarScript.upper, 1);
    EXPECT_EQ(g_setvarScript.flags, 0x8300028u);
    EXPECT_EQ(readShort(L"ANGDIR"), 1);
}

TEST_F(PvSysvarSetvar, AReadOnlyVariableIsOnlyShown)
{
    // Fixes the code page on the host, so the name printed does not depend on the machine running
    // the test.
    drawing.host().setSystemCodePage(static_cast<code_page_id>(30));
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"DWGCODEPAGE"), 0);
    EXPECT_EQ(printed(), L"DWGCODEPAGE = \"ansi_1252\" (read only)");
    // A read-only variable takes the short way: the value is printed, with no prompt, request,
    // undo record or change notice.
    EXPECT_TRUE(doc.interaction.prompts.empty());
    EXPECT_EQ(g_setvarScript.requests, 0);
    EXPECT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), 0);
    EXPECT_TRUE(recorder.events.empty());

    // The command names read as SETVAR alone, the one command running.
    drawing.host().printed.clear();
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"CMDNAMES"), 0);
    EXPECT_EQ(printed(), L"CMDNAMES = \"SETVAR\" (read only)");
    // Run transparently inside another command, SETVAR follows that command's name.
    TavoImpInternalServices internal;
    drawing.host().internal = &internal;
    doc.data.pushActiveCommand(L"LINE");
    doc.data._transparentCommand = true;
    drawing.host().printed.clear();
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"CMDNAMES"), 0);
    // The command line marks each text of a transparent command.
    std::wstring shown = printed();
    // Each pass removes one two-character mark and searches again from the start, so marks are
    // dropped wherever they stand: ">>A>>B" becomes "AB".
    for (std::size_t mark = shown.find(L">>"); mark != std::wstring::npos; mark = shown.find(L">>"))
        shown.erase(mark, 2);
    EXPECT_EQ(shown, L"CMDNAMES = \"LINE'SETVAR\" (read only)");
    doc.data._transparentCommand = false;
    // The services object is local to this test and is destroyed before the fixture's drawing, so
    // the host must not keep pointing at it.
    drawing.host().internal = nullptr;

    // A drawing of colour-dependent plot styles fixes the plot-style variables.
    ASSERT_TRUE(drawing.database()->plotStyleMode());
    drawing.host().printed.clear();
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"CPLOTSTYLE"), 0);
    EXPECT_EQ(printed(), L"CPLOTSTYLE = BYCOLOR (read only)");
    // The counter has not been reset since the test began, so zero here covers all four commands
    // above.
    EXPECT_EQ(g_setvarScript.requests, 0);
}

TEST_F(PvSysvarSetvar, AnEmptyAnswerWritesTheValueAgainWithUndoAndNotices)
{
    const PvSysvarLink *row = tavoFindSysvarData(L"AFLAGS");
    ASSERT_NE(row, nullptr);
    const resbuf five = sysvarTestShort(5);
    ASSERT_EQ(tavoSetSysvar(row, &five), RTNORM);
    // Taken after the preparing write, which may itself add a record; its notices are cleared for
    // the same reason. What follows then belongs to the dialogue alone.
    const int records = int(pvTestUndoRecordTypes(doc.undo).size());
    recorder.events.clear();

    // RTNONE is the answer of a user who just presses Enter. The default 5 is stored again
    // although nothing changes, and that still costs one undo record and two notices, the "will"
    // notice first.
    g_setvarScript.rc = RTNONE;
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"AFLAGS"), 0);
    EXPECT_EQ(readShort(L"AFLAGS"), 5);
    EXPECT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), records + 1);
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0], L"will:AFLAGS");
    EXPECT_EQ(g_setvarScript.lower, 0);
    EXPECT_EQ(g_setvarScript.upper, 63);

    // A cancel writes nothing.
    g_setvarScript.rc = RTCAN;
    recorder.events.clear();
    // A cancel returns -1 where an accepted answer returns 0, and it leaves before the first
    // notice.
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"AFLAGS"), -1);
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(PvSysvarSetvar, DimensionAssociativityTakesTheNumberTyped)
{
    struct Case
    {
        const wchar_t *name;
        short typed;
        const wchar_t *keyword;
        short stored;
    };

    // A keyword takes precedence over the number: DIMASSOC with 0 typed and "Yes" stores 1, and
    // DIMASO with 1 typed and "OFF" stores 0. Without a keyword the number is stored as typed,
    // including the 2 that is more than a flag.
    const Case cases[] = {{L"DIMASSOC", 2, nullptr, 2}, {L"DIMASSOC", 0, nullptr, 0},
                          {L"DIMASO", 0, nullptr, 0},   {L"DIMASO", 1, nullptr, 1},
                          {L"DIMASSOC", 0, L"Yes", 1},  {L"DIMASO", 1, L"OFF", 0}};
    for (const Case &c : cases) {
        g_setvarScript.number = c.typed;
        g_setvarScript.keyword = c.keyword;
        EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(c.name), 0) << c.name;
        EXPECT_EQ(readShort(c.name), c.stored) << c.name << " " << c.typed;
    }
    EXPECT_EQ(g_setvarScript.upper, 1); // DIMASO last
}

TEST_F(PvSysvarSetvar, ARefusedValueIsReported)
{
    g_setvarScript.number = 5;
    // The command returns 0 even though the value was refused, so the printed message and the
    // unchanged variable are the signs of the refusal.
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"PDMODE"), 0);
    EXPECT_EQ(printed(), L"This value can't be set to PDMODE.");
    EXPECT_EQ(readShort(L"PDMODE"), 0);
}

TEST_F(PvSysvarSetvar, YesNoVariablesTakeTheirKeywords)
{
    const PvSysvarLink *row = tavoFindSysvarData(L"HYPERLINKOPTIONS");
    ASSERT_NE(row, nullptr);
    const resbuf one = sysvarTestShort(1);
    // Starts from 1 so that the prompt offers Yes as its default and the change to 0 can be seen.
    ASSERT_EQ(tavoSetSysvar(row, &one), RTNORM);
    g_setvarScript.number = 1;
    // The number and the keyword disagree on purpose: 1 would keep the value, and "No" has to win.
    g_setvarScript.keyword = L"No";
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"HYPERLINKOPTIONS"), 0);
    EXPECT_EQ(doc.interaction.prompts,
              L"Display hyperlink cursor, tooltip, and shortcut menu? [Yes/No] <Yes>:");
    EXPECT_EQ(readShort(L"HYPERLINKOPTIONS"), 0);
    // The list holds the same six words twice. A single underscore marks where the second half
    // begins; the words after it carry none.
    EXPECT_EQ(g_setvarScript.keywords, L"ON OFF True False Yes No _ON OFF True False Yes No");
    // The second mask adds just 0x10 to the flags of a plain number request, since its other bits
    // are already set: the result is 0x8300038.
    EXPECT_EQ(g_setvarScript.flags, 0x8300028u | 0x300010u);
}

TEST_F(PvSysvarSetvar, StringsAreAskedForWithTheirHint)
{
    g_setvarScript.text = L"mm";
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"DIMPOST"), 0);
    EXPECT_EQ(doc.interaction.prompts, L"\nEnter DIMPOST's new value , or . for none <\"\">: ");
    EXPECT_EQ(g_setvarScript.flags, 0x300120u);
    EXPECT_EQ(readText(L"DIMPOST"), L"mm");

    // An answer is cut to the buffer the requester was given.
    g_setvarScript.text = std::wstring(400, L'x');
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"DIMPOST"), 0);
    // The stored length shows a buffer of 260 characters: 259 from the answer and the terminator.
    // The rest of the 400 is dropped without an error.
    EXPECT_EQ(readText(L"DIMPOST"), std::wstring(259, L'x'));

    doc.interaction.prompts.clear();
    g_setvarScript.rc = RTCAN;
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"DIMBLK"), -1);
    // The prompt is written before the request, so it appears even though the answer is a cancel.
    // Its hint offers a default here, where DIMPOST offers none.
    EXPECT_EQ(doc.interaction.prompts, L"\nEnter DIMBLK's new value , or . for default <\"\">: ");
}

TEST_F(PvSysvarSetvar, NamesThatAreNoVariables)
{
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(nullptr), -1);
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L""), -1);
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"NOSUCHVARIABLE"), -1);
    // 32 characters do not fit the name buffer with its terminator.
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(std::wstring(32, L'A').c_str()), -1);
    // These names fail with -1 alone: no message is printed and no request is made, so any report
    // to the user is up to the caller.
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(g_setvarScript.requests, 0);
}

TEST(PvSysvarSetvarInput, KeywordsAreFoundByTheirPlaceInEitherHalfOfTheList)
{
    const wchar_t *list = L"ON OFF True False Yes No _ON OFF True False Yes No";

    struct Case
    {
        const wchar_t *keyword;
        int index;
    };

    // The index is the word's place within its half, from 0 to 5, and case is ignored. "N" finds
    // "No" as an abbreviation, while an empty keyword matches nothing.
    const Case cases[] = {{L"ON", 0},  {L"off", 1}, {L"True", 2}, {L"FALSE", 3},
                          {L"Yes", 4}, {L"No", 5},  {L"N", 5},    {L"", -1}};
    for (const Case &c : cases)
        EXPECT_EQ(TavoAcquireInput::getChosenIdxFromGivenKeywordList(c.keyword, list), c.index)
                << c.keyword;
    // "Oui" is the fourth word of the list but the second after the underscore, so it gives 1, the
    // same index as "Non" in the first half.
    EXPECT_EQ(TavoAcquireInput::getChosenIdxFromGivenKeywordList(L"Oui", L"Ja Non _Yes Oui"), 1);
    EXPECT_EQ(TavoAcquireInput::getChosenIdxFromGivenKeywordList(nullptr, list), -1);
    EXPECT_EQ(TavoAcquireInput::getChosenIdxFromGivenKeywordList(L"ON", nullptr), -1);
}

TEST(PvSysvarSetvarShell, TheDrawingNameIsShownAndNotWritten)
{
    PvSysvarMapsScope maps;
    PvTestAppShell shell;
    PvTestDwgDoc *doc = shell.addDocument();
    doc->documentName.reset(new CKtUiPathname);
    ASSERT_EQ(doc->documentName->ParseRelative(L"/home/u/p/a.dwg", nullptr), kPathOk);
    PvSysvarTestDrawing drawing;
    PvEditorRecorder recorder;
    // This test has no fixture, so it resets the script and swaps the maker itself.
    g_setvarScript = PvSetvarScript();
    const TavoAcquireInput::Maker former = TavoAcquireInput::setMaker(setvarTestInput);
    EXPECT_EQ(TavoSysvarUtility::setSysvarCmd(L"DWGNAME"), 0);
    (void)TavoAcquireInput::setMaker(former);
    // The document was given a full path, but the variable shows the file name without its
    // directory.
    EXPECT_EQ(drawing.host().printed, L"DWGNAME = \"a.dwg\" (read only)");
    EXPECT_EQ(g_setvarScript.requests, 0);
    EXPECT_TRUE(recorder.events.empty());
}

// Every seed and kept input of the dialogue's fuzz harness runs through its driver.
TEST(PvSysvarSetvarFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const auto &entry :
         fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "appbase-setvar")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        // Names the seed file in the message of a failed check, since the loop runs many inputs
        // through the same line.
        SCOPED_TRACE(entry.path().filename().string());
        // The driver aborts the process when one of its own checks fails; a return of 0 means that
        // the input ran to the end.
        EXPECT_EQ(pvSetvarFuzz(reinterpret_cast<const uint8_t *>(data.data()), data.size()), 0);
        ++seeds;
    }
    // Without a minimum, an empty seed directory would pass with nothing replayed.
    EXPECT_GE(seeds, 4);
}
