/*
 * Checks the alias table from single lines up to running an alias in a document. The parse tests
 * feed text to a fresh table and compare what entered it. The file tests reach the shared manager
 * along the support folders. The run tests put scripted answers behind a document's input and look
 * at the prompt, the sizes asked and the state left behind. Some state outlives a table: the
 * completion index, the shared manager and TEXTEVAL, so tests that change these put them back or
 * use names of their own.
 */
#include "KtCmdAliasManager.h"

#include "KtApDocImpManager.h"
#include "KtCmdAliasFuzzDriver.h"
#include "KtRxModuleGlobal.h"
#include "PvSysvarStatics.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "PvTestLockDocument.h"
#include "PvTestSupport.h"
#include "TavoAcquireInput.h"
#include "TavoDocContext.h"
#include "TavoFindPathNameUtil.h"
#include "TavoInputStringIndexer.h"
#include "TavoRtCodes.h"
#include "TavoScriptInput.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "IPvFileFactory.h"

namespace {

// Parses text as the content of an alias file into a fresh table.
class KtCmdAliasParseTest : public ::testing::Test
{
protected:
    // Hands over the length, so a zero byte or a missing line end in the text is the table's
    // business. Calls add up: a second parse in one test meets the entries of the first.
    void parse(const std::string &text) { table.parseText(text.data(), text.size()); }

    KtCmdAliasManager table;
};

// One line and the entry expected from it. Rows for refused lines give just the first two members;
// the rest are then null or zero and must not be compared.
struct AliasLineCase
{
    const char *line;
    bool defines;
    const wchar_t *name;
    const wchar_t *target;
    std::int64_t kind;
    std::uint32_t flags;
    const wchar_t *prompt;
};

// The rows fix the fine points of the syntax. Blanks around a name and after a target are dropped,
// but a prompt keeps its trailing blank. The number of "1A" is expected as 20, not the hexadecimal
// 26, and "1G" is refused. "E,edit,0,,2" is refused for want of a prompt, whereas a later test has
// "X,again,4,,1" accepted with an empty one.
const AliasLineCase kAliasLineCases[] = {
        // Command aliases.
        {"C,*CIRCLE", true, L"C", L"CIRCLE", AliasData::kCommandAlias, 0, L""},
        {"c, *circle", true, L"C", L"CIRCLE", AliasData::kCommandAlias, 0, L""},
        {"  ab \t,*line  ", true, L"AB", L"LINE", AliasData::kCommandAlias, 0, L""},
        {"C,*CIR CLE", false},
        {"C,*", false},
        {"C,*CIRCLE,X", false},
        {"C,*CIR;CLE", false},
        {"; C,*CIRCLE", false},
        {"   ", false},
        {"CIRCLE", false},
        {" ,*CIRCLE", false},
        // External aliases.
        {"N,notepad,1,*File to edit: ,", true, L"N", L"notepad", 1, 0, L"*File to edit: "},
        {"SH,sh  ,0", true, L"SH", L"sh", 0, 0, L""},
        {"SH,sh,", true, L"SH", L"sh", 0, 0, L""},
        {"B,blocks,2,Block name: ,2", true, L"B", L"blocks", 2, 2, L"Block name: "},
        {"H,hex,1A", true, L"H", L"hex", 20, 0, L""},
        {"E,edit,0,,2", false},
        {"E,edit,0", true, L"E", L"edit", 0, 0, L""},
        {"E,edit", false},
        {"E,edit,-1", false},
        {"E,edit,+1", false},
        {"E,edit,1 ,Prompt", false},
        {"E,edit,1G", false},
        {"E,edit,99999999999999999999", false},
        {"E,edit,1,p,1,extra", false},
};

} // namespace

TEST_F(KtCmdAliasParseTest, EachLineDefinesAnAliasOrIsIgnored)
{
    for (const AliasLineCase &c : kAliasLineCases) {
        // A new table for each row, so a count of 1 can come from this line alone and an earlier
        // row cannot hide a failure.
        KtCmdAliasManager one;
        // The narrow line is widened character by character, which is enough because the rows hold
        // plain ASCII. parseLine takes one line as wide text, while parseText takes bytes and
        // splits them itself.
        EXPECT_EQ(one.parseLine(std::wstring(c.line, c.line + std::strlen(c.line)).c_str()),
                  c.defines)
                << c.line;
        if (!c.defines) {
            // A refused line must leave no half-made entry behind, as well as answering false.
            EXPECT_EQ(one.count(), 0u) << c.line;
            continue;
        }
        // Fatal on purpose: the next line dereferences begin(), which is undefined for an empty
        // table.
        ASSERT_EQ(one.count(), 1u) << c.line;
        const AliasData *alias = one.aliases().begin()->second;
        EXPECT_STREQ(alias->name.kwszPtr(), c.name) << c.line;
        EXPECT_STREQ(alias->target.kwszPtr(), c.target) << c.line;
        EXPECT_EQ(alias->kind, c.kind) << c.line;
        EXPECT_EQ(alias->flags, c.flags) << c.line;
        EXPECT_STREQ(alias->prompt.kwszPtr(), c.prompt) << c.line;
    }
}

// Names are kept in upper case, so "C" and "c" meet in one entry. The lookup strips leading
// quotes, underscores and dots in whatever order they come, and then compares without regard to
// case.
TEST_F(KtCmdAliasParseTest, TwoSpellingsOfOneAliasMakeOneEntryFoundWithAnyPrefix)
{
    parse("C,*CIRCLE\nc, *circle\n");
    ASSERT_EQ(table.count(), 1u);
    for (const wchar_t *typed : {L"C", L"c", L"'C", L"_C", L"._'c"}) {
        const AliasData *alias = table.findAliasName(typed, true);
        ASSERT_NE(alias, nullptr) << typed;
        EXPECT_STREQ(alias->target.kwszPtr(), L"CIRCLE");
    }
    // The kind must match the request.
    EXPECT_EQ(table.findAliasName(L"C", false), nullptr);
    // The whole name has to match: neither a longer text nor a missing one finds the entry "C".
    EXPECT_EQ(table.findAliasName(L"CI", true), nullptr);
    EXPECT_EQ(table.findAliasName(nullptr, true), nullptr);
    // Completion offers the name.
    EXPECT_TRUE(tavoGetInputStringIndexer()->contains(L"C"));
}

// The completion index is shared by the tables, so emptying one table must not take out a name
// that another still holds. The name is an unusual one because a command or alias elsewhere with
// the same name would keep it in the index and fail the last check.
TEST_F(KtCmdAliasParseTest, ANameStaysInCompletionWhileSomeTableBearsIt)
{
    TavoInputStringIndexer *indexer = tavoGetInputStringIndexer();
    parse("ZQALIAS,*LINE\n");
    {
        // The end of this block destroys the second table, and it is that destruction which must
        // release the last use of the name.
        KtCmdAliasManager other;
        // Written in lower case, yet it counts as the same name in the index as the upper-case one
        // above.
        other.parseLine(L"zqalias,*ARC");
        table.uninitAliasNameList();
        EXPECT_TRUE(indexer->contains(L"ZQALIAS"));
    }
    EXPECT_FALSE(indexer->contains(L"ZQALIAS"));
}

// A repeated name updates the entry in place of adding one. Target, number and flags come from the
// later line; the prompt is replaced just when the later line has one.
TEST_F(KtCmdAliasParseTest, OfTwoLinesWithOneNameTheSecondWins)
{
    // The first two lines end in CR LF and the others in LF alone, so a CR left on a target would
    // show here as a wrong PLINE.
    parse("L,*LINE\r\nL,*PLINE\r\nX,run,3,First: ,0\nX,again,4,,1\n");
    ASSERT_EQ(table.count(), 2u);
    EXPECT_STREQ(table.findAliasName(L"L", true)->target.kwszPtr(), L"PLINE");
    const AliasData *external = table.findAliasName(L"X", false);
    ASSERT_NE(external, nullptr);
    EXPECT_STREQ(external->target.kwszPtr(), L"again");
    EXPECT_EQ(external->kind, 4);
    EXPECT_EQ(external->flags, 1u);
    // A line without a prompt keeps the earlier one.
    EXPECT_STREQ(external->prompt.kwszPtr(), L"First: ");
    // A command alias may take over an external alias's name.
    parse("X,*XLINE");
    EXPECT_EQ(table.findAliasName(L"X", false), nullptr);
    EXPECT_STREQ(table.findAliasName(L"X", true)->target.kwszPtr(), L"XLINE");
}

// Lines are measured without their line end, and 255 characters is the longest that is read. What
// follows a line that is too long must still be read from its own beginning, or the rest of the
// long line would be taken for a new one.
TEST_F(KtCmdAliasParseTest, ALongLineIsSkippedAndTheLastLineIsReadWithoutALineEnd)
{
    const std::string comment = ";" + std::string(299, 'x');
    // Six characters and 250 more make 256, one over the limit. The FIT line below has five and
    // 250, which is 255 and fits.
    const std::string longAlias = "LONG,*" + std::string(250, 'L');
    // A line of 255 blanks reaches the limit exactly and defines nothing, and the line after it
    // has no line end. Both are places where a reader working with a fixed buffer could lose or
    // join lines.
    parse("A,*ARC\n" + comment + "\n" + longAlias + "\nB,*BLOCK\n" + std::string(255, ' ')
          + "\nZ,*ZOOM");
    EXPECT_NE(table.findAliasName(L"A", true), nullptr);
    EXPECT_EQ(table.findAliasName(L"LONG", true), nullptr);
    EXPECT_NE(table.findAliasName(L"B", true), nullptr);
    EXPECT_NE(table.findAliasName(L"Z", true), nullptr);
    // A, B and Z. The comment of 300 characters, the long alias and the blank line add nothing.
    EXPECT_EQ(table.count(), 3u);
    // A line of exactly 255 characters is still read.
    const std::string fits = "FIT,*" + std::string(250, 'F');
    // Goes into the same table, again without a line end, so the length limit and the end of the
    // text are met together.
    parse(fits);
    EXPECT_NE(table.findAliasName(L"FIT", true), nullptr);
}

// Bytes are taken as character codes and not as UTF-8: 0xE9 becomes character 0xE9 and is then
// raised to 0xC9 like the rest of the name. A byte widened with its sign would give a quite
// different code and not be found.
TEST_F(KtCmdAliasParseTest, EveryByteIsOneCharacter)
{
    // The escape \xC9 ends before Q because Q is no hexadecimal digit. A letter from A to F in
    // that place would be swallowed into the escape.
    parse("\xE9,*\xC9QUERRE\n");
    const AliasData *alias = table.findAliasName(L"\x00C9", true);
    ASSERT_NE(alias, nullptr);
    EXPECT_STREQ(alias->target.kwszPtr(), L"\x00C9QUERRE");
    table.uninitAliasNameList();
    EXPECT_EQ(table.count(), 0u);
}

// The helpers behind the line parser, called directly. One output string serves several calls, so
// each call must replace what the last one left.
TEST(KtCmdAliasText, SmallTextTests)
{
    KtString out;
    // Text after the closing quote is dropped. Without a closing quote the text is kept whole, the
    // opening quote included, as the next two cases show.
    KtCmdAliasManager::getNewValue(out, L"\"quoted\" rest");
    EXPECT_STREQ(out.kwszPtr(), L"quoted");
    KtCmdAliasManager::getNewValue(out, L"\"open");
    EXPECT_STREQ(out.kwszPtr(), L"\"open");
    KtCmdAliasManager::getNewValue(out, L"\"");
    EXPECT_STREQ(out.kwszPtr(), L"\"");
    KtCmdAliasManager::getNewValue(out, L"plain");
    EXPECT_STREQ(out.kwszPtr(), L"plain");

    // Empty text counts as a comment too, so a blank line needs no case of its own. The semicolon
    // counts in first place only.
    EXPECT_TRUE(KtCmdAliasManager::isAnnotation(L""));
    EXPECT_TRUE(KtCmdAliasManager::isAnnotation(L";x"));
    EXPECT_FALSE(KtCmdAliasManager::isAnnotation(L"x;"));
    EXPECT_TRUE(KtCmdAliasManager::isBasciAlias(L"*LINE"));
    // Just the first character is looked at. The blank in a line such as "c, *circle" therefore
    // has to be gone before this test is made.
    EXPECT_FALSE(KtCmdAliasManager::isBasciAlias(L" *LINE"));

    const wchar_t *text = L"  one , two";
    KtString field;
    wchar_t separator = L'?';
    // The call moves the text pointer past the comma, which is why the same call then reads the
    // second field. Leading blanks are skipped, trailing ones stay: "one " has length 4. The
    // separator is the character that ended the field, or 0 at the end of the text.
    EXPECT_EQ(KtCmdAliasManager::splitStringByComma(text, field, separator), 4);
    EXPECT_STREQ(field.kwszPtr(), L"one ");
    EXPECT_EQ(separator, L',');
    EXPECT_EQ(KtCmdAliasManager::splitStringByComma(text, field, separator), 3);
    EXPECT_STREQ(field.kwszPtr(), L"two");
    EXPECT_EQ(separator, 0);
    EXPECT_TRUE(KtCmdAliasManager::checkValid(L"A", L','));
    // A field is good for a name when it is not empty and a comma ended it; a name at the end of
    // the line has no target.
    EXPECT_FALSE(KtCmdAliasManager::checkValid(L"A", 0));
    EXPECT_FALSE(KtCmdAliasManager::checkValid(L"", L','));
}

namespace {

// Gives the shared manager a temporary folder as its one search folder. The manager is dropped
// before and after each test, so no entries pass from one test to the next.
class KtCmdAliasFileTest : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base class returns from that function alone. The wrapper makes it
        // end this one as well, before the folder is used.
        ASSERT_NO_FATAL_FAILURE(PvTempDirTest::SetUp());
        // The runtime is set up once for the process; a later test finds the instance there and
        // must not start it again.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        PvUnixFileFactory::initialize();
        // Relative names are taken below the current folder, as at the application's start; the
        // temporary folder is the one support folder.
        ASSERT_TRUE(pvuiSetCurrentDirPrefix());
        TavoFindPathNameUtil::initFindPath();
        TavoFindPathNameUtil::appendPathList(wdir().c_str());
        deleteCmdAliasManager();
    }

    void TearDown() override
    {
        // The manager and the folder list are reached through statics, so they would outlive this
        // fixture if they were not dropped here.
        deleteCmdAliasManager();
        TavoFindPathNameUtil::uninitFindPath();
    }
};

} // namespace

TEST_F(KtCmdAliasFileTest, TheFileIsFoundAlongTheSupportFoldersAndRead)
{
    // Mixes a comment, an empty line, CR LF ends and a last line without an end. Three of the five
    // lines define something.
    ASSERT_TRUE(
            writeFile("MORVA.pgp", "; aliases\r\nL,*LINE\r\n\r\nNP,notepad,1,*File: ,\r\nZ,*ZOOM"));
    KtCmdAliasManager *table = ktCmdAliasManagerPtr();
    // Both calls must answer the same object, since the rest of the program reaches the table
    // through this function.
    ASSERT_EQ(table, ktCmdAliasManagerPtr());
    ASSERT_TRUE(table->initAliasNameList());
    EXPECT_EQ(table->count(), 3u);
    EXPECT_STREQ(table->findAliasName(L"l", true)->target.kwszPtr(), L"LINE");
    EXPECT_STREQ(table->findAliasName(L"NP", false)->prompt.kwszPtr(), L"*File: ");
    EXPECT_NE(table->findAliasName(L"Z", true), nullptr);
    table->uninitAliasNameList();
    EXPECT_EQ(table->count(), 0u);
}

// A search that finds nothing answers false and is no fatal error; the table stays usable and
// empty.
TEST_F(KtCmdAliasFileTest, AMissingFileLeavesTheTableEmpty)
{
    EXPECT_FALSE(ktCmdAliasManagerPtr()->initAliasNameList());
    EXPECT_EQ(ktCmdAliasManagerPtr()->count(), 0u);
    KtString found;
    EXPECT_FALSE(TavoFindPathNameUtil::SearchFile(1, L"MORVA.pgp", nullptr, found));
    // A folder of that name is not the file.
    ASSERT_EQ(::mkdir(path("MORVA.pgp").c_str(), 0700), 0);
    EXPECT_FALSE(ktCmdAliasManagerPtr()->initAliasNameList());
}

// There is no document here, so the alias is refused even though it is filled in. Without an input
// object the symbol read answers an error code and does not touch the object it was not given.
TEST(KtCmdAliasRun, AnExternalAliasNeedsAnAliasAndADocument)
{
    KtCmdAliasManager table;
    EXPECT_FALSE(table.excuteAsExType(nullptr));
    AliasData alias;
    alias.kind = 1;
    alias.target = KtString(L"notepad");
    EXPECT_FALSE(table.excuteAsExType(&alias));
    KtString answer;
    EXPECT_EQ(table.aliasSymbolString(nullptr, false, true, answer), -5001);
}

namespace {

// Answers string requests with scripted answers and writes down what was asked.
class PvAliasTestInput : public TavoAcquireInput
{
public:
    // One scripted reply: the code to return, the text for the buffer, and what the two questions
    // after the read will answer. The text must not be null, as it is copied whatever the code is.
    struct Answer
    {
        int rc;
        const wchar_t *text;
        bool nullInput;
        bool canceled;
    };

    void onCtxFlagChange(unsigned oldFlags) override { flagChanges.push_back(oldFlags); }

    // Notes the size, the flags and TEXTEVAL as they stand during the read, because the caller may
    // put them back before a test can look. With no answer left it returns an error and leaves the
    // buffer alone.
    int getString(wchar_t *buffer, int size) override
    {
        sizesAsked.push_back(size);
        flagsAsked = ctxFlags();
        textevalAsked = KtCmdAliasManager::getVarTexteval();
        if (answers.empty())
            return RTERROR;
        // A copy, since erasing the front element on the next line would leave a reference to it
        // dangling.
        const Answer answer = answers.front();
        answers.erase(answers.begin());
        m_null = answer.nullInput;
        m_canceled = answer.canceled;
        // wcsncpy fills the rest of the buffer with zeros up to the size, so the caller's buffer
        // must really be as large as it says. A text that long would get no terminator; the
        // scripted ones are far shorter.
        std::wcsncpy(buffer, answer.text, std::size_t(size));
        return answer.rc;
    }

    bool wasNullInput() const override { return m_null; }

    bool wasCanceled() const override { return m_canceled; }

    std::vector<Answer> answers;
    std::vector<unsigned> flagChanges;
    std::vector<int> sizesAsked;
    unsigned flagsAsked = 0;
    // Starts at -1, which no test sets TEXTEVAL to, so a read that never happened cannot pass for
    // one.
    int textevalAsked = -1;

private:
    bool m_null = false;
    bool m_canceled = false;
};

class PvAliasTestDocument : public PvTestActiveDocument
{
public:
    TavoUserInteraction *userInteraction() override { return &interaction; }

    TavoAcquireInput *acquireInput() override { return &input; }

    PvTestLockInteraction interaction;
    PvAliasTestInput input;
};

// An external alias run in a document of the test shell that it can lock.
class KtCmdAliasRunTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(shell.addDocument(), nullptr); }

    // Members are destroyed in reverse order: the table goes first, then the document, and the
    // shell last. Keep the order, because the document lives within the shell and its lock
    // contexts.
    PvTestAppShell shell;
    PvTestLockContexts contexts;
    PvAliasTestDocument document;
    KtCmdAliasManager table;
};

} // namespace

// A prompt's leading star is not shown, and a new line goes before the text. The plain read asks
// for 256 characters and leaves the input flags alone, unlike the symbol read further down.
TEST_F(KtCmdAliasRunTest, AnExternalAliasPromptsReadsOneAnswerAndStartsNothing)
{
    ASSERT_TRUE(table.parseLine(L"NP,notepad,1,*File to edit: ,"));
    AliasData *alias = table.findAliasName(L"np", false);
    ASSERT_NE(alias, nullptr);
    document.input.answers.push_back({RTNORM, L"readme.txt", false, false});

    EXPECT_TRUE(table.excuteAsExType(alias));

    EXPECT_EQ(document.interaction.prompted, L"\nFile to edit: ");
    EXPECT_EQ(document.input.sizesAsked, std::vector<int>{256});
    EXPECT_TRUE(document.input.flagChanges.empty());
    // The lock is given back.
    EXPECT_EQ(getKtApDocImpManager()->lockCurDocument(L"AFTER", KtAp::kLockWrite, false),
              Tavo::eOk);
    EXPECT_EQ(getKtApDocImpManager()->unlockCurDocument(), Tavo::eOk);
}

TEST_F(KtCmdAliasRunTest, WithoutAPromptNothingIsAsked)
{
    // The line has a number but no prompt. No answer is scripted either, so an unwanted read would
    // still show up in the sizes asked.
    ASSERT_TRUE(table.parseLine(L"SH,sh,1"));
    EXPECT_TRUE(table.excuteAsExType(table.findAliasName(L"SH", false)));
    EXPECT_TRUE(document.interaction.printed.empty());
    EXPECT_TRUE(document.interaction.prompted.empty());
    EXPECT_TRUE(document.input.sizesAsked.empty());
}

// With flag 2 the answer is read as a symbol name: the size is 512, and an input flag is set for
// the read. Blanks and quotes around the answer are removed, so "  \"Door\"  " is stored as Door.
TEST_F(KtCmdAliasRunTest, ASymbolAnswerBecomesTheLastBlockName)
{
    ASSERT_TRUE(table.parseLine(L"BN,blocks,1,Block name: ,2"));
    document.input.answers.push_back({RTNORM, L"  \"Door\"  ", false, false});

    EXPECT_TRUE(table.excuteAsExType(table.findAliasName(L"BN", false)));

    EXPECT_EQ(document.interaction.prompted, L"\nBlock name: ");
    EXPECT_EQ(document.input.sizesAsked, std::vector<int>{512});
    EXPECT_NE(document.input.flagsAsked & 0x20u, 0u);
    EXPECT_EQ(document.input.flagChanges.size(), 1u);
    ASSERT_NE(document.data._currentLastX().insName, nullptr);
    EXPECT_STREQ(document.data._currentLastX().insName, L"Door");
}

// An empty answer gives RTNONE and a cancelled one RTCAN, even where the read itself returned
// RTNORM. The third answer shows that an RTCAN from the read is passed on.
TEST_F(KtCmdAliasRunTest, TheSymbolReadAnswersTheInputsOutcome)
{
    PvAliasTestInput &input = document.input;
    const short savedTexteval = g_seTEXTEVAL;
    g_seTEXTEVAL = 0;
    input.answers = {
            {RTNORM, L"", true, false}, {RTNORM, L"x", false, true}, {RTCAN, L"", false, false}};
    KtString answer;
    EXPECT_EQ(table.aliasSymbolString(&input, false, true, answer), RTNONE);
    EXPECT_EQ(table.aliasSymbolString(&input, false, true, answer), RTCAN);
    EXPECT_EQ(table.aliasSymbolString(&input, false, true, answer), RTCAN);
    // Without a script the text is read as TEXTEVAL stands, which is kept.
    EXPECT_EQ(input.textevalAsked, 0);
    EXPECT_EQ(g_seTEXTEVAL, 0);
    g_seTEXTEVAL = savedTexteval;
}

// TEXTEVAL is raised to 1 for the length of the read when a script runs and the document asks for
// evaluation, then put back to 0. The two later reads switch that off, each by one condition.
TEST_F(KtCmdAliasRunTest, AScriptsSymbolAnswerIsEvaluatedWhenTheDocumentAsksForIt)
{
    TavoScriptInput *script = tavoGetScriptInput(GetTavoAppCtxActiveDocContext());
    ASSERT_NE(script, nullptr);
    script->scriptDesc()->setFlags(0);
    const short savedTexteval = g_seTEXTEVAL;
    g_seTEXTEVAL = 0;
    document.data._evalTextUnderScript = 1;
    PvAliasTestInput &input = document.input;
    KtString answer;

    input.answers = {{RTNORM, L"a", false, false}};
    EXPECT_EQ(table.aliasSymbolString(&input, false, true, answer), RTNORM);
    EXPECT_EQ(input.textevalAsked, 1);
    EXPECT_EQ(g_seTEXTEVAL, 0);

    // Input from a program, or the state bit of the input layer, is read as it stands.
    document.data._programInput = 1;
    input.answers = {{RTNORM, L"b", false, false}};
    EXPECT_EQ(table.aliasSymbolString(&input, false, true, answer), RTNORM);
    EXPECT_EQ(input.textevalAsked, 0);
    // Cleared again so that the next read depends on the state bit alone.
    document.data._programInput = 0;
    document.data._scriptCmdLineState = 0x10;
    input.answers = {{RTNORM, L"c", false, false}};
    EXPECT_EQ(table.aliasSymbolString(&input, false, true, answer), RTNORM);
    EXPECT_EQ(input.textevalAsked, 0);
    EXPECT_STREQ(answer.kwszPtr(), L"c");

    document.data._scriptCmdLineState = 0;
    // Marks the script as stopped again and gives TEXTEVAL its old value, so later tests do not
    // run as if under a script.
    script->scriptDesc()->setFlags(TavoScriptDesc::kStopped);
    g_seTEXTEVAL = savedTexteval;
}

// Every seed and kept input of the alias file's fuzz harness runs through its driver.
TEST(KtCmdAliasFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "appbase-alias")) {
        // Opened as binary so the bytes reach the driver unchanged, line ends and zero bytes
        // included.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        // The driver returns 0 whenever it returns at all. A broken rule aborts the process, so it
        // ends the test program here and is not reported as a failed comparison.
        EXPECT_EQ(ktCmdAliasFuzz(reinterpret_cast<const uint8_t *>(data.data()), data.size()), 0);
        ++seeds;
    }
    // Without a lower bound, an empty seed folder would pass with nothing run.
    EXPECT_GE(seeds, 3);
}
