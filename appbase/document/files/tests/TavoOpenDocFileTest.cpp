/*
 * Checks how open and save file names are obtained and validated, and how the chosen drawing is
 * read. A hook replaces the platform dialogs: scriptedDialog records each request in a shared
 * DialogScript and hands back the next prepared answer. TavoOpenDocFile is a single shared object
 * that remembers its last type, sharing mode and pending name, so the fixture releases it around
 * each test and fetches a fresh one. The context tests need no fixture, as they work on plain
 * values.
 */
#include "TavoOpenDocFile.h"

#include "KtDbDatabase.h"
#include "PvFileTestInput.h"
#include "PvMessageBoxAnswer.h"
#include "PvMorvaResource.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "TavoScriptInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// What the platform dialogs are asked and answer.
struct DialogScript
{
    // Used up from the front, one per dialog. An empty list makes the next dialog behave as
    // cancelled.
    std::vector<std::wstring> answers;
    std::vector<bool> saveDialogs;
    std::vector<std::wstring> filters;

    // The hook is a plain function without a context argument, so it reaches the script through
    // this one static object.
    static DialogScript &current()
    {
        static DialogScript script;
        return script;
    }
};

std::wstring scriptedDialog(bool saveDialog, const std::wstring &filter)
{
    DialogScript &script = DialogScript::current();
    // The request is recorded before the answer is looked up, so a cancelled dialog is counted
    // too.
    script.saveDialogs.push_back(saveDialog);
    script.filters.push_back(filter);
    if (script.answers.empty())
        return std::wstring();
    std::wstring answer = script.answers.front();
    script.answers.erase(script.answers.begin());
    return answer;
}

class TavoOpenDocFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The script is shared by the whole program, so answers and records of an earlier test are
        // dropped first.
        DialogScript::current() = DialogScript();
        m_former = tavoSetDocFileDialogAnswerHook(scriptedDialog);
        // Releasing before fetching guarantees an object with default state, even if an earlier
        // user of the singleton left one behind.
        TavoOpenDocFile::ReleaseInstance();
        file = TavoOpenDocFile::GetInstance();
    }

    void TearDown() override
    {
        TavoOpenDocFile::ReleaseInstance();
        (void)tavoSetDocFileDialogAnswerHook(m_former);
    }

    DialogScript &dialogs() { return DialogScript::current(); }

    TavoOpenDocFile *file = nullptr;

private:
    TavoDocFileDialogAnswerHook m_former = nullptr;
};

const wchar_t kOpenFilter[] = L"2013 Drawing (*.dwg)|*.dwg|2010 Drawing (*.dwg)|*.dwg|2007 "
                              L"Drawing (*.dwg)|*.dwg|2004 Drawing (*.dwg)|*.dwg||";
const wchar_t kSaveFilter[] = L"2013 Drawing (*.dwg)|*.dwg|2010 Drawing (*.dwg)|*.dwg||";

TEST(TavoOpenFileContextTest, ConstructorsSetTheirBitsOverTheDefaults)
{
    struct Case
    {
        const char *name;
        TavoOpenFileContext context;
        unsigned int flags;
        const wchar_t *filter;
    };

    // The number of arguments picks the constructor: five switches and a filter set open bits,
    // three switches and a filter set save bits. With all three save switches on, the flags equal
    // the save default, 0x25, while all five open switches give 0x3B, one bit more than the
    // default 0x2B. A null filter reads back as an empty string, not as null.
    const Case cases[] = {
            {"open", TavoOpenFileContext(true), 0x2B, kOpenFilter},
            {"save", TavoOpenFileContext(false), 0x25, kSaveFilter},
            {"open bits", TavoOpenFileContext(false, true, false, false, true, L"A|*.a||"), 0x0A,
             L"A|*.a||"},
            {"open all", TavoOpenFileContext(true, true, true, true, true, nullptr), 0x3B, L""},
            {"save bits", TavoOpenFileContext(false, true, false, L"S|*.s||"), 0x04, L"S|*.s||"},
            {"save all", TavoOpenFileContext(true, true, true, nullptr), 0x25, L""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.context.flags(), c.flags) << c.name;
        EXPECT_STREQ(c.context.ExtFilter(), c.filter) << c.name;
        EXPECT_STREQ(c.context.FirstExtFilter(), c.filter) << c.name;
        // The whole filter list counts as one entry, so there is nothing after the first.
        EXPECT_EQ(c.context.NextExtFilter(c.context.FirstExtFilter()), nullptr) << c.name;
    }
}

TEST(TavoOpenFileContextTest, CopiesTakeFlagsAndFilterButNoPassword)
{
    TavoOpenFileContext source(false, true, false, L"S|*.s||");
    source.setPassword(L"secret");
    // Copy construction starts with an empty password, whereas the assignment below keeps the one
    // the target already has. In neither case does the source's password travel.
    const TavoOpenFileContext copy(source);
    EXPECT_EQ(copy.flags(), source.flags());
    EXPECT_STREQ(copy.ExtFilter(), L"S|*.s||");
    EXPECT_TRUE(copy.password().isEmpty());

    TavoOpenFileContext target(true);
    target.setPassword(L"mine");
    target = source;
    EXPECT_EQ(target.flags(), source.flags());
    EXPECT_STREQ(target.password().kwszPtr(), L"mine");

    // The defaults leave the password too.
    target.SetAsOpenDefault();
    EXPECT_EQ(target.flags(), 0x2Bu);
    EXPECT_STREQ(target.password().kwszPtr(), L"mine");
}

TEST_F(TavoOpenDocFileTest, OneObjectUntilReleasedThenAFreshOne)
{
    EXPECT_EQ(TavoOpenDocFile::GetInstance(), file);
    // Even a refused request with a null argument clears the pending state, so the object differs
    // from its defaults before it is released.
    EXPECT_FALSE(file->requireInputFileName(nullptr));
    EXPECT_FALSE(file->namePending());
    file->setShared(0);
    // An array rather than a literal, because UpdateLastType lowers the text in place.
    wchar_t dxf[] = L"DXF";
    file->UpdateLastType(dxf);

    TavoOpenDocFile::ReleaseInstance();
    file = TavoOpenDocFile::GetInstance();
    // The type, the sharing mode and the pending flag were all changed above, so these defaults
    // can only come from a new object.
    EXPECT_TRUE(file->namePending());
    EXPECT_EQ(file->lastType(), TavoOpenDocFile::kDwg);
    EXPECT_EQ(file->shared(), 1);
    EXPECT_EQ(file->outputDwgVersion(), 31);
    EXPECT_EQ(file->openFileContext().flags(), 0x2Bu);
    EXPECT_STREQ(file->openFileContext().ExtFilter(), kOpenFilter);
    EXPECT_FALSE(file->requireOutputFileName(nullptr));
    EXPECT_EQ(file->requireOutputDwgVersion(nullptr), 31);
    EXPECT_EQ(file->selectOutputDwgVersion(nullptr), 31);
}

TEST_F(TavoOpenDocFileTest, LastTypeFollowsTheLowerCasedExtension)
{
    struct Case
    {
        const wchar_t *text;
        const wchar_t *lowered;
        TavoOpenDocFile::eFileType type;
    };

    // The order of the rows matters: the last one expects kDwg because the row before it set that
    // type, not because unknown extensions mean drawing.
    const Case cases[] = {
            {L"DXF", L"dxf", TavoOpenDocFile::kDxf},
            {L"Dwf", L"dwf", TavoOpenDocFile::kDwf},
            {L"dwg", L"dwg", TavoOpenDocFile::kDwg},
            {L"TXT", L"txt", TavoOpenDocFile::kDwg}, // unknown: the type before stays
    };
    for (const Case &c : cases) {
        // The table holds literals, which must not be written to, so each round lowers a copy of
        // its own.
        std::wstring text = c.text;
        file->UpdateLastType(&text[0]);
        EXPECT_EQ(text, c.lowered);
        EXPECT_EQ(file->lastType(), c.type) << c.text;
    }
    file->UpdateLastType(nullptr);
}

TEST_F(TavoOpenDocFileTest, SaveAnswersEndInDwgOrDwt)
{
    struct Case
    {
        const wchar_t *answer;
        const wchar_t *name; // null: none
    };

    // An answer ending in .dwg or .dwt, in any case, is kept as it is. Other answers get ".dwg"
    // appended and not exchanged, so "plan.dxf" becomes "plan.dxf.dwg".
    const Case cases[] = {
            {L"/d/plan", L"/d/plan.dwg"},
            {L"/d/plan.DWT", L"/d/plan.DWT"},
            {L"/d/plan.dxf", L"/d/plan.dxf.dwg"},
            {L"/d/plan.Dwg", L"/d/plan.Dwg"},
            {L"", nullptr},
    };
    for (const Case &c : cases) {
        dialogs().answers = {c.answer};
        const wchar_t *name = file->selectOutputFileName(nullptr);
        if (c.name)
            EXPECT_STREQ(name, c.name) << c.answer;
        else
            EXPECT_EQ(name, nullptr) << c.answer;
    }
    // Choosing an output name leaves the pending state of the input name alone.
    EXPECT_TRUE(file->namePending());
    // The object's own filter, or the given context's, goes to the dialog unchanged.
    EXPECT_EQ(dialogs().filters.back(), kOpenFilter);
    TavoOpenFileContext save(false);
    (void)file->selectOutputFileName(&save);
    EXPECT_EQ(dialogs().filters.back(), kSaveFilter);
    EXPECT_TRUE(dialogs().saveDialogs.back());
}

TEST_F(TavoOpenDocFileTest, NamesThatDoNotFitTheBuffersAreRefused)
{
    // Answers the refusal message at once and keeps its text and count for the checks below.
    PvMessageBoxAnswer box(IDOK);
    // 507 characters and ".dwg" fill the buffer but for its terminator.
    const std::wstring fits = L"/d/" + std::wstring(504, L'n');
    // 507 characters plus ".dwg" are 511, and the terminator makes 512. One character more needs
    // 513 and is refused.
    dialogs().answers = {fits, fits + L"x"};
    const wchar_t *name = file->selectOutputFileName(nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::wstring(name), fits + L".dwg");
    EXPECT_EQ(file->selectOutputFileName(nullptr), nullptr);
    EXPECT_EQ(box.asked, 1);
    EXPECT_EQ(box.text, std::wstring(pvGetMorvaResourceString(1063).kwszPtr()));
    // The buffer of the last answer is untouched by the refused one.
    EXPECT_EQ(std::wstring(name), fits + L".dwg");

    // Input names get no extension appended, so here 511 characters fill the buffer by themselves.
    // The longer answer comes first, to show that a refusal leaves the name pending and the next
    // try can still succeed.
    const std::wstring open(511, L'o');
    dialogs().answers = {open + L"o", open};
    EXPECT_EQ(file->selectInputFileName(nullptr, nullptr), nullptr);
    EXPECT_TRUE(file->namePending());
    EXPECT_EQ(box.text, std::wstring(pvGetMorvaResourceString(1204).kwszPtr()));
    EXPECT_EQ(std::wstring(file->selectInputFileName(nullptr, nullptr)), open);
    EXPECT_FALSE(file->namePending());
}

TEST_F(TavoOpenDocFileTest, InputNamesComeFromPendingScriptInputElseTheDialog)
{
    PvTestAppShell shell;
    PvTestDwgDoc *doc = shell.addDocument();
    PvFileTestInputScope input;

    // Without pending input the open dialog asks, and a cancel leaves name pending.
    EXPECT_EQ(file->selectInputFileName(nullptr, nullptr), nullptr);
    EXPECT_EQ(dialogs().saveDialogs, std::vector<bool>({false}));
    // With a null context the open dialog gets an empty filter, unlike the save dialog, which
    // falls back to the object's own.
    EXPECT_EQ(dialogs().filters.back(), L"");
    EXPECT_TRUE(file->namePending());
    EXPECT_EQ(input.script().requests, 0);

    // A running script has the name typed.
    doc->GetTavoDocContext()->scriptInput()->scriptDesc()->setFlags(0);
    input.script().answers = {PvFileTestAnswer::typed(L"/d/typed.dwg")};
    EXPECT_STREQ(file->selectInputFileName(nullptr, nullptr), L"/d/typed.dwg");
    // Still the one dialog from before, so the typed name was taken without a second one.
    EXPECT_EQ(dialogs().saveDialogs.size(), 1u);
    // The request must offer at least the name buffer's size, otherwise an overlong name could be
    // shortened on the way in and pass as valid.
    EXPECT_GT(input.script().sizes.back(), TavoOpenDocFile::kNameBufferSize - 1);

    // A read that fails falls back to the dialog.
    input.script().answers = {PvFileTestAnswer::cancel()};
    dialogs().answers = {L"/d/chosen.dwg"};
    EXPECT_STREQ(file->selectInputFileName(nullptr, doc->GetTavoDocContext()), L"/d/chosen.dwg");
    EXPECT_FALSE(file->namePending());

    // A typed name beyond the buffer is refused, not cut.
    PvMessageBoxAnswer box(IDOK);
    input.script().answers = {PvFileTestAnswer::typed(std::wstring(600, L't').c_str())};
    EXPECT_EQ(file->selectInputFileName(nullptr, nullptr), nullptr);
    EXPECT_EQ(box.asked, 1);
    // The count stays at 2: a name that is too long ends the request, while a cancelled read goes
    // on to the dialog.
    EXPECT_EQ(dialogs().saveDialogs.size(), 2u);
    doc->GetTavoDocContext()->scriptInput()->scriptDesc()->setFlags(TavoScriptDesc::kStopped);
}

TEST_F(TavoOpenDocFileTest, DirectOpensReadTheChosenDrawing)
{
    KtDbDatabase db(false, true);
    EXPECT_EQ(file->openFileDirectlyOnConsol(nullptr, nullptr), Tavo::eNoDatabase);
    EXPECT_EQ(file->openFileDirectlyOnGUI(nullptr, nullptr), Tavo::eNoDatabase);
    // The missing database is noticed before a name is asked for, so the name is still pending.
    EXPECT_TRUE(file->namePending());
    EXPECT_EQ(file->openFileDirectlyOnConsol(&db, nullptr), Tavo::eOpenFileCancelled);
    EXPECT_FALSE(file->namePending());

    EXPECT_EQ(file->openFileDirectlyOnGUI(&db, nullptr), Tavo::eOpenFileCancelled);
    // A copy of its own: other test programs may hold the corpus file while this one runs.
    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::string path = temp.path() + "/example_2013.dwg";
    // The test reads this copy and leaves the bundled drawing alone.
    std::filesystem::copy_file(pvCorpusPath("dwg/libredwg/test__test-data__example_2013.dwg"),
                               path);
    dialogs().answers = {std::wstring(path.begin(), path.end())};
    EXPECT_EQ(file->openFileDirectlyOnGUI(&db, nullptr), Tavo::eOk);

    // Not shared: the file is read exclusively; a missing file gives the read's own status.
    file->setShared(0);
    // Each read gets a database of its own, so no result depends on what an earlier read loaded.
    KtDbDatabase exclusive(false, true);
    dialogs().answers = {std::wstring(path.begin(), path.end())};
    TavoOpenFileContext context(true);
    context.setPassword(L"unused");
    EXPECT_EQ(file->openFileDirectlyOnGUI(&exclusive, &context), Tavo::eOk);
    KtDbDatabase missing(false, true);
    dialogs().answers = {L"/nonexistent/none.dwg"};
    EXPECT_NE(file->openFileDirectlyOnGUI(&missing, nullptr), Tavo::eOk);
}

} // namespace
