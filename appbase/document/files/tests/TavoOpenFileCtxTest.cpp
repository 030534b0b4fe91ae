// The open context, the template rules and the default drawing names.
#include "TavoOpenFileCtx.h"

#include "ITavoConfigDataManager.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtDwgFileHandle.h"
#include "KtRxModuleGlobal.h"
#include "PvConfigKeys.h"
#include "PvDbDwgClasses.h"
#include "PvFileDialogAnswer.h"
#include "PvFileTestHost.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoOpenDwgFileUtil.h"
#include "TavoOpenFileHelper.h"
#include "TavoRtCodes.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>

#include "CKtUiPathname.h"
#include "MorvaConfig.h"
#include "OrelInterfaceGetters.h"

namespace {

/// One scripted answer of the template prompt.
struct OpenCtxAnswer
{
    // The result code getString returns. The text reaches the caller's buffer only with RTNORM or
    // RTNONE.
    int rc;
    std::wstring text;
};

/// The answers still to give, and what the requests saw.
struct OpenCtxInputScript
{
    // Consumed from the front, one per request. When it is empty, getString returns RTERROR
    // instead of waiting for input.
    std::deque<OpenCtxAnswer> answers;
    std::wstring prompts;
    unsigned flagsAsked = 0;
    int sizeAsked = 0;
    // -1 means that no request has been made yet or that the variable could not be read.
    short textEvalAsked = -1;
};

// The maker function takes no arguments, so the requesters it creates find their script through
// this pointer. It is valid only between SetUp and TearDown of the fixture.
OpenCtxInputScript *g_script = nullptr;

/// The settings store of the whole run lives in a temporary folder of its own from the first
/// test on, so that no test reads or writes the user's profile.
class OpenCtxSettingsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // QSettings::setPath does not affect QSettings objects that already exist, so it has to
        // run before the first test creates one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_folder.path()));
    }

private:
    // A member, so that the folder lives as long as the environment, which googletest keeps until
    // the run is over.
    PvTempDir m_folder{"pvopenctxsettings"};
};

// Registered during static initialisation, hence before the tests start. Googletest takes over the
// object, so it must not be deleted here.
const ::testing::Environment *const g_openCtxSettings =
        ::testing::AddGlobalTestEnvironment(new OpenCtxSettingsEnvironment);

// Returns -1 for an unknown variable, a failed read or a value that is not a short. The restoring
// code relies on this and writes back only values of zero or more.
short openCtxShortVar(const wchar_t *name)
{
    resbuf rb = {};
    const PvSysvarLink *row = tavoFindSysvar(name);
    if (!row || !tavoGetSysvarValue(row, &rb) || rb.restype != RTSHORT)
        return -1;
    return rb.resval.rint;
}

bool openCtxSetShortVar(const wchar_t *name, short value)
{
    const PvSysvarLink *row = tavoFindSysvar(name);
    resbuf rb = {};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    // The row is tested first, so an unknown name gives false and no write is attempted.
    return row && tavoSetSysvarValue(row, &rb) == RTNORM;
}

/// A requester that answers getString from the script.
class OpenCtxScriptedInput : public TavoAcquireInput
{
public:
    // Each call makes a new requester and passes its pointer to the caller. Requesters hold no
    // state of their own, as the answers and records live in the script.
    static TavoAcquireInput *make() { return new OpenCtxScriptedInput; }

    void prompt(const wchar_t *text) override { g_script->prompts += text; }

    int getString(wchar_t *buffer, int size) override
    {
        // Flags, size and TEXTEVAL are noted at the moment of asking, since a prompt may change
        // them just for the request and put them back afterwards.
        g_script->flagsAsked = ctxFlags();
        g_script->sizeAsked = size;
        g_script->textEvalAsked = openCtxShortVar(L"TEXTEVAL");
        if (g_script->answers.empty())
            return RTERROR;
        const OpenCtxAnswer answer = g_script->answers.front();
        g_script->answers.pop_front();
        if (answer.rc == RTNORM || answer.rc == RTNONE) {
            // Copies as much as fits and keeps one place for the terminator. The script therefore
            // cannot overrun a caller's buffer, and whether a long name is refused depends on the
            // size the caller asked for.
            const std::size_t count = std::min(answer.text.size(), std::size_t(size - 1));
            std::wmemcpy(buffer, answer.text.c_str(), count);
            buffer[count] = L'\0';
        }
        return answer.rc;
    }
};

/// A document that keeps what the open context tells it.
class OpenCtxTestDoc : public PvTestDwgDoc
{
public:
    // Keeps the path twice: parsed in documentName for code that wants its parts, and unparsed in
    // name so that tests can compare exactly what was passed in.
    void SetDocumentName(const wchar_t *path) override
    {
        documentName.reset(new CKtUiPathname);
        (void)documentName->Parse(path);
        name = path;
    }

    KtString GetDocumentNameStr() const override { return KtString(name.c_str()); }

    void UpdateDrawingCaption(const wchar_t *text) override { caption = text; }

    void SetIsReadOnly(bool value) override { readOnly = value; }

    void SetIsNamedDrawing(bool value) override { named = value; }

    // The pending drawing-file handle goes with the document's handles, as in the shell.
    void CloseCurrentDwgFileHandle() override
    {
        // The handle hangs on the active document's data and not on this object, so without such
        // data there is nothing to close.
        if (TavoDocData *data = GetTavoAppCtxActiveDocData())
            (void)KtDwgFileHandle::close(data->_pendingDwgFile);
    }

    // Both ways of closing lead to the same handle here.
    void CloseCurrentFileHandle() override { CloseCurrentDwgFileHandle(); }

    std::wstring name;
    std::wstring caption;
    bool named = false;
};

// Casts character by character, which suits the ASCII paths used here but would garble others.
std::string openCtxNarrow(const KtString &text)
{
    const std::wstring wide(text.kwszPtr());
    return std::string(wide.begin(), wide.end());
}

std::wstring openCtxWide(const std::string &text)
{
    // Widens each byte by itself and does no UTF-8 decoding, so this too is meant for ASCII paths.
    return std::wstring(text.begin(), text.end());
}

/// The shell with one recording document, a command line that is written down, a settings
/// store and a templates folder of the test's own, and scripted input.
class TavoOpenFileCtxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The folder must exist before templates are copied into it, because copy_file does not
        // create missing directories.
        std::filesystem::create_directories(templates());
        ASSERT_TRUE(pvuiSetCurrentDirPrefix());
        pvFileTestStartRuntime();
        // System variables have to be up before MEASUREINIT and TEXTEVAL are read below.
        ASSERT_TRUE(InitializeTavoSysVars());
        m_savedHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
        m_savedMaker = TavoAcquireInput::setMaker(&OpenCtxScriptedInput::make);
        // Set before any requester can be made, because prompt and getString dereference it
        // without a check.
        g_script = &script;
        m_doc.reset(new OpenCtxTestDoc);
        // These members are static and outlive a test. Resetting them makes the default names
        // start at Drawing1 and keeps the last folder and name from leaking into the next test.
        TavoOpenFileCtx::m_nUntitledDocNum = 0;
        TavoOpenFileCtx::m_strLastDrawingDir.setEmpty();
        TavoOpenFileCtx::m_strLastDrawingName.setEmpty();
        m_measureinit = openCtxShortVar(L"MEASUREINIT");
        m_textEval = openCtxShortVar(L"TEXTEVAL");
        setTemplateFolder(templates());
    }

    void TearDown() override
    {
        // The document goes first, while the host, the system variables and the shell it was
        // created under are still in place.
        m_doc.reset();
        g_script = nullptr;
        (void)TavoAcquireInput::setMaker(m_savedMaker);
        (void)ktdbSetHostApplicationServices(m_savedHost);
        // A negative value means the variable was not readable in SetUp, so there is nothing to
        // restore.
        if (m_measureinit >= 0)
            (void)openCtxSetShortVar(L"MEASUREINIT", m_measureinit);
        if (m_textEval >= 0)
            (void)openCtxSetShortVar(L"TEXTEVAL", m_textEval);
        // The remembered template is in the settings store shared by the whole run. Left there, it
        // would become the default in the next test's prompt.
        if (MorvaConfig *config = tavoConfig())
            (void)config->removeValue(8, PvConfigKeys::kLastTemplate);
        // Comes last, since restoring the variables above still needs them.
        UninitializeTavoSysVars();
    }

    std::string templates() const { return m_folder.path("Template"); }

    /// The prompt last shown on the command line of the drawing.
    std::wstring shownPrompt() const
    {
        // Any missing link on the way to the prompt gives an empty text, so a failed comparison
        // shows up as a mismatch and not as a crash.
        TavoDocDataContext *data = m_doc->GetTavoDocContext()->tavoDocDataContext();
        TavoCmdLineDataSrc *line = data ? data->cmdLineDataSrc() : nullptr;
        return line && line->GetLastPrompt() ? line->GetLastPrompt() : L"";
    }

    void setTemplateFolder(const std::string &folder)
    {
        ITavoConfigDataManager *manager = getConfigDataManager();
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // the folder configured before.
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->SetPathTemplatesFile(CStdStr<wchar_t>(openCtxWide(folder).c_str())));
    }

    /// A copy of a bundled template under name in the test's templates folder.
    std::string copyTemplate(const wchar_t *bundled, const std::string &name)
    {
        KtString dir;
        GetTemplateDirInModuleDir(dir);
        const std::string target = templates() + "/" + name;
        std::filesystem::copy_file(openCtxNarrow(dir) + "/" + openCtxNarrow(KtString(bundled)),
                                   target, std::filesystem::copy_options::overwrite_existing);
        return target;
    }

    PvFileRecordingHost host;
    OpenCtxInputScript script;
    PvTestAppShell shell;
    // Reset by hand in TearDown, ahead of the shell and the script, which the members' own
    // destruction would reach later.
    std::unique_ptr<OpenCtxTestDoc> m_doc;

private:
    PvTempDir m_folder{"pvopenctx"};
    KtDbHostApplicationServices *m_savedHost = nullptr;
    TavoAcquireInput::Maker m_savedMaker = nullptr;
    short m_measureinit = -1;
    short m_textEval = -1;
};

TEST_F(TavoOpenFileCtxTest, ConstructionSetsTheRequestFlagsAndTakesTheActiveDocument)
{
    struct Case
    {
        bool readOnly;
        bool interactive;
        std::uint32_t flags;
    };

    // The flags add up from 0x41: read-only contributes 0x02 and interactive 0x300, so both
    // together give 0x343.
    const Case cases[] = {
            {false, false, 0x41}, {true, false, 0x43}, {false, true, 0x341}, {true, true, 0x343}};
    for (const Case &c : cases) {
        // A null document makes the context take the active one, which is the fixture's.
        TavoOpenFileCtx context(nullptr, c.readOnly, c.interactive);
        EXPECT_EQ(context.flags(), c.flags) << c.readOnly << c.interactive;
        EXPECT_EQ(context.document(), m_doc.get());
        EXPECT_TRUE(context.templateName()->isEmpty());
        EXPECT_EQ(context.prevHandle(), nullptr);
        EXPECT_EQ(context.prevPath(), nullptr);
    }
}

TEST_F(TavoOpenFileCtxTest, DefaultNamesCountUpAndGiveWayInTheStemOnly)
{
    struct Case
    {
        int length;
        const wchar_t *expected; // null: no name handed out
        const wchar_t *buffer;
    };

    // The rows depend on each other, as each call takes the next number. With length 8 there is
    // room for 7 characters: "3.dwg" needs 5, which leaves 2 for the stem, hence "Dr3.dwg". With
    // length 6 "4.dwg" fits exactly with its terminator. Length 5 yields null, though the buffer
    // then holds the cut stem "Draw".
    const Case cases[] = {
            {260, L"Drawing1.dwg", L"Drawing1.dwg"},
            {260, L"Drawing2.dwg", L"Drawing2.dwg"},
            {8, L"Dr3.dwg", L"Dr3.dwg"}, // the stem gives way, number and extension stay
            {6, L"4.dwg", L"4.dwg"},     // nothing of the stem is left
            {5, nullptr, L"Draw"},       // not even number and extension fit
    };
    for (const Case &c : cases) {
        wchar_t buffer[260];
        // Filled with a marker so that a write at or past the given length becomes visible.
        std::wmemset(buffer, L'#', 260);
        const wchar_t *name = TavoOpenDwgFileUtil::GenerateDefaultDrawingName(buffer, c.length);
        if (c.expected) {
            EXPECT_EQ(name, buffer);
            EXPECT_STREQ(buffer, c.expected);
        } else {
            EXPECT_EQ(name, nullptr);
            EXPECT_STREQ(buffer, c.buffer);
        }
        // Only shorter lengths are checked, since index 260 would lie outside the array itself.
        if (c.length < 260) {
            EXPECT_EQ(buffer[c.length], L'#') << "written past the buffer of " << c.length;
        }
    }
    EXPECT_EQ(TavoOpenDwgFileUtil::GenerateDefaultDrawingName(nullptr, 260), nullptr);
    // Five calls used up five numbers, the failed one included. The call with a null buffer took
    // none.
    EXPECT_EQ(TavoOpenFileCtx::m_nUntitledDocNum, 5);
}

TEST_F(TavoOpenFileCtxTest, DefaultAndLastTemplateFollowMeasureinitAndTheConfiguration)
{
    // MEASUREINIT picks the default template: 0 gives MORVA.dwt and 1 gives MORVAiso.dwt. As
    // nothing has been remembered yet, the previous template falls back to that default.
    ASSERT_TRUE(openCtxSetShortVar(L"MEASUREINIT", 0));
    EXPECT_STREQ(TavoOpenDwgFileUtil::GetDefTemplate().kwszPtr(), L"MORVA.dwt");
    EXPECT_STREQ(TavoOpenDwgFileUtil::GetPreviousTemplate().kwszPtr(), L"MORVA.dwt");
    ASSERT_TRUE(openCtxSetShortVar(L"MEASUREINIT", 1));
    EXPECT_STREQ(TavoOpenDwgFileUtil::GetDefTemplate().kwszPtr(), L"MORVAiso.dwt");

    TavoOpenDwgFileUtil::SetPreviousTemplate(L"/drawings/plan.dwt");
    // An empty name does not erase the remembered one, which the next check still finds.
    TavoOpenDwgFileUtil::SetPreviousTemplate(L"");
    EXPECT_STREQ(TavoOpenDwgFileUtil::GetPreviousTemplate().kwszPtr(), L"/drawings/plan.dwt");

    // A value of another kind is no name at all.
    ASSERT_EQ(pvConfigWriteInt(*tavoConfig(), 8, PvConfigKeys::kLastTemplate, 3), 0);
    EXPECT_TRUE(TavoOpenDwgFileUtil::GetPreviousTemplate().isEmpty());
}

TEST_F(TavoOpenFileCtxTest, BundledTemplatesAreDrawingsOfTheirMeasurement)
{
    KtString dir;
    GetTemplateDirInModuleDir(dir);
    ASSERT_FALSE(dir.isEmpty());

    const struct
    {
        const char *name;
        KtDb::MeasurementValue measurement;
    } cases[] = {{"MORVA.dwt", KtDb::kEnglish}, {"MORVAiso.dwt", KtDb::kMetric}};

    for (const auto &c : cases) {
        const std::wstring path = openCtxWide(openCtxNarrow(dir) + "/" + c.name);
        KtDbDatabase db(false, true);
        // Asserted, because the measurement of a database whose read failed would say nothing
        // about the template.
        ASSERT_EQ(db.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk) << c.name;
        EXPECT_EQ(db.measurement(), c.measurement) << c.name;
    }
}

TEST_F(TavoOpenFileCtxTest, TemplatePromptAnswers)
{
    const std::string plan = copyTemplate(L"MORVA.dwt", "plan.dwt");
    const std::string last = copyTemplate(L"MORVAiso.dwt", "last.dwt");
    // Remembered under its full path, so it becomes both the default shown in the prompt and what
    // Enter selects.
    TavoOpenDwgFileUtil::SetPreviousTemplate(openCtxWide(last).c_str());

    struct Case
    {
        const char *what;
        OpenCtxAnswer answer;
        bool chosen;
        bool noTemplate;
        std::string templateName;
        const wchar_t *printed;
    };

    // "chosen" means the prompt settled the question, not that there is a template: "." is a valid
    // answer that sets kNoTemplate and leaves the name empty. Cancelling and a name of 300
    // characters settle nothing, and only the latter prints a message. "plan" shows that folder
    // and extension are both added.
    const Case cases[] = {
            {"none", {RTNORM, L"."}, true, true, "", L"Template drawing name is invalid."},
            {"none, any text after the dot", {RTNORM, L".x"}, true, true, "", nullptr},
            {"cancel", {RTCAN, L""}, false, false, "", nullptr},
            {"name without extension from the templates folder",
             {RTNORM, L"plan"},
             true,
             false,
             plan,
             nullptr},
            {"Enter takes the last template", {RTNONE, L""}, true, false, last, nullptr},
            {"a name that does not fit is refused, not cut",
             {RTNORM, std::wstring(300, L'a')},
             false,
             false,
             "",
             L"Invalid filename."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Output and prompts pile up across requests, so they are cleared to tie each message to
        // its own case.
        host.printed.clear();
        script.prompts.clear();
        script.answers = {c.answer};
        TavoOpenFileCtx context(m_doc.get(), false, true);
        EXPECT_EQ(TavoOpenDwgFileUtil::OpenTemplateForCmdLine(&context), c.chosen);
        EXPECT_EQ(context.hasFlag(TavoOpenFileCtx::kNoTemplate), c.noTemplate);
        EXPECT_EQ(openCtxNarrow(*context.templateName()), c.templateName);
        if (c.printed) {
            EXPECT_NE(host.printed.find(c.printed), std::wstring::npos) << host.printed.size();
        }
        // The default in the angle brackets is the same in each case, also after "plan" was
        // chosen. Answering the prompt does not by itself change the remembered template.
        EXPECT_EQ(shownPrompt(), L"Enter the name of template file or [. (for none)] <"
                                         + openCtxWide(last) + L">:");
    }
}

TEST_F(TavoOpenFileCtxTest, TemplatePromptMarksAnswersThatAProgramSupplies)
{
    // Set to a known value, so that the one seen during the request and the one left afterwards
    // can both be checked.
    ASSERT_TRUE(openCtxSetShortVar(L"TEXTEVAL", 0));
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    ASSERT_NE(data, nullptr);

    struct Case
    {
        unsigned char promptFlag;
        std::uint32_t state;
        unsigned flags;
    };

    // A requester starts with 0x300028; answers a program supplies take 0x300000.
    const Case cases[] = {{0, 0, 0x300028}, {1, 0, 0x300000}, {0, 0x4, 0x300000}};
    for (const Case &c : cases) {
        // Each of the two marks alone, the prompt flag or state bit 0x4, must be enough to drop
        // the bits 0x28 from the requester's flags.
        data->_promptFlag = c.promptFlag;
        data->_scriptCmdLineState = c.state;
        // A cancel ends the prompt at once. Only what the request saw matters here.
        script.answers = {{RTCAN, L""}};
        TavoOpenFileCtx context(m_doc.get(), false, true);
        EXPECT_FALSE(TavoOpenDwgFileUtil::OpenTemplateForCmdLine(&context));
        EXPECT_EQ(script.flagsAsked, c.flags) << int(c.promptFlag) << c.state;
        // Without a program feeding the command line the answer is not evaluated.
        EXPECT_EQ(script.textEvalAsked, 0);
        // The prompt must ask for at least a full path buffer, so that a name that is too long
        // arrives uncut and can be refused.
        EXPECT_GT(script.sizeAsked, TavoOpenDwgFileUtil::kPathBufferLength - 1);
    }
    data->_promptFlag = 0;
    data->_scriptCmdLineState = 0;
    // Whatever the prompt does to TEXTEVAL while it asks, the user's value has to be back
    // afterwards.
    EXPECT_EQ(openCtxShortVar(L"TEXTEVAL"), 0);
}

TEST_F(TavoOpenFileCtxTest, TemplateNamesResolveInTheTemplatesFolderAndAreChecked)
{
    const std::string plan = copyTemplate(L"MORVA.dwt", "plan.dwt");
    // Made before the copy, which would fail if the subfolder were missing.
    std::filesystem::create_directories(templates() + "/site");
    const std::string site = copyTemplate(L"MORVAiso.dwt", "site/site.dwt");

    struct Case
    {
        const wchar_t *name;
        bool usable;
        std::string resolved;
    };

    // The row with ".DWT" fails only where file names are case-sensitive: the extension is
    // recognised and not replaced, but the file on disk ends in ".dwt". An empty name and "." are
    // not usable as template names at this level, although "." is a valid answer at the prompt.
    const Case cases[] = {
            {L"plan", true, plan},
            {L"site\\site", true, site},   // either separator parts the folders
            {L"site/site.DWT", false, ""}, // a matching extension in any case is kept
            {L"missing", false, ""},
            {L"", false, ""},
            {L".", false, ""},
    };
    for (const Case &c : cases) {
        // Starts as false in each round, so a true value must come from the call. The two results
        // are expected to be opposites.
        bool invalid = false;
        KtString fullName;
        KtString resolved;
        const bool usable =
                TavoOpenDwgFileUtil::testTemplatePathByOpen(resolved, c.name, invalid, false);
        EXPECT_EQ(usable, c.usable) << openCtxNarrow(KtString(c.name));
        EXPECT_EQ(invalid, !c.usable) << openCtxNarrow(KtString(c.name));
        if (c.usable) {
            EXPECT_EQ(openCtxNarrow(resolved), c.resolved);
        }
    }
}

TEST_F(TavoOpenFileCtxTest, OpeningATemplateLeavesItsHandleAndRemembersIt)
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    ASSERT_NE(data, nullptr);
    TavoOpenFileCtx context(m_doc.get(), false, true);
    // A name the configured folder lacks comes from the bundled folder.
    setTemplateFolder(templates() + "/missing");
    EXPECT_EQ(TavoOpenDwgFileUtil::openTemplate(&context, L"MORVAiso.dwt", true), kInitDwgReady);
    ASSERT_NE(data->_pendingDwgFile, nullptr);
    // The name is remembered as it was given, not as the full path where it was found.
    EXPECT_STREQ(TavoOpenDwgFileUtil::GetPreviousTemplate().kwszPtr(), L"MORVAiso.dwt");
    EXPECT_TRUE(context.hasFlag(TavoOpenFileCtx::kIsTemplateFile));

    // The handle moves into the context and back.
    KtDwgFileHandle *handle = data->_pendingDwgFile;
    // The handle is moved, not shared: the document data gives it up as the context takes it. That
    // way it has one holder at a time and cannot be closed twice.
    context.savePrevDocInfo();
    EXPECT_EQ(data->_pendingDwgFile, nullptr);
    EXPECT_EQ(context.prevHandle(), handle);
    context.restoreToPrevDocHandle();
    EXPECT_EQ(data->_pendingDwgFile, handle);
    EXPECT_EQ(context.prevHandle(), nullptr);

    // A new drawing without template closes the handle it no longer needs.
    EXPECT_EQ(TavoOpenDwgFileUtil::openTemplate(&context, L"", true), kInitNewDrawing);
    EXPECT_EQ(data->_pendingDwgFile, nullptr);
    // A template found in neither the configured nor the bundled folder gives a status of its own,
    // so callers can tell it from a new drawing without template.
    EXPECT_EQ(TavoOpenDwgFileUtil::openTemplate(&context, L"nothing-here.dwt", false),
              kInitNotFound);
}

TEST_F(TavoOpenFileCtxTest, NamingTheDrawingAddsTheExtensionCaptionsAndRemembersTheFolder)
{
    const std::string folder = templates();
    // The read-only request is what puts " - Read Only" into the caption and marks the document.
    TavoOpenFileCtx context(m_doc.get(), true, true);
    ASSERT_TRUE(context.setNewDrawingName(openCtxWide(folder + "/plan").c_str()));
    EXPECT_EQ(m_doc->name, openCtxWide(folder + "/plan.dwg"));
    EXPECT_EQ(m_doc->caption, openCtxWide(folder + "/plan.dwg") + L" - Read Only");
    EXPECT_TRUE(m_doc->readOnly);
    EXPECT_TRUE(m_doc->named);
    EXPECT_STREQ(TavoOpenFileCtx::m_strLastDrawingName.kwszPtr(), L"plan.dwg");
    std::wstring stored;
    ASSERT_TRUE(pvConfigReadText(*tavoConfig(), 4, PvConfigKeys::kInitialDirectory, stored));
    EXPECT_EQ(stored, std::wstring(TavoOpenFileCtx::m_strLastDrawingDir.kwszPtr()));
    // Looks for the folder inside the stored text instead of comparing both, so the exact written
    // form, such as a closing separator, is left open.
    EXPECT_NE(stored.find(openCtxWide(folder)), std::wstring::npos);

    // A new drawing is unnamed: the remembered folder stays.
    TavoOpenFileCtx fresh(m_doc.get(), false, true);
    // Requests start out as named, as the first context shows, so the flag has to be cleared for a
    // new drawing.
    fresh.setFlag(TavoOpenFileCtx::kNamedDrawing, false);
    ASSERT_TRUE(fresh.setNewDrawingName(L"Drawing1.dwg"));
    EXPECT_FALSE(m_doc->named);
    // The last name is still "plan.dwg": the default name "Drawing1.dwg" went to the document but
    // was not remembered.
    EXPECT_STREQ(TavoOpenFileCtx::m_strLastDrawingName.kwszPtr(), L"plan.dwg");
    EXPECT_FALSE(fresh.setNewDrawingName(L""));
}

TEST_F(TavoOpenFileCtxTest, QuickNewTemplateIsReplacedWhenGoneAndNeverCut)
{
    // The quick-new template is static state shared by all contexts, so the test empties it again
    // at its end.
    TavoOpenFileCtx::setQNewTemplate(L"/no/such/quick.dwt");
    TavoOpenFileCtx context(m_doc.get(), false, true);
    context.setFlag(TavoOpenFileCtx::kQuickNew, true);
    // When the file does not exist, the check drops the quick-new flag and also replaces the
    // stored path, so the dead name is not tried again.
    context.verifyQNewTemplate();
    EXPECT_FALSE(context.hasFlag(TavoOpenFileCtx::kQuickNew));
    EXPECT_STRNE(TavoOpenFileCtx::getQNewTemplate().kwszPtr(), L"/no/such/quick.dwt");

    // A quick-new template too long for the caller's buffer is refused rather than cut.
    TavoOpenFileCtx::setQNewTemplate(L"/drawings/a-rather-long-template-name.dwt");
    // The check above cleared this flag, and without it the quick-new template would not be taken.
    context.setFlag(TavoOpenFileCtx::kQuickNew, true);
    // The path has 41 characters and so needs 42 places. With 16 the call must fail with a
    // message, while the buffer of 260 below receives the path whole.
    wchar_t small[16];
    host.printed.clear();
    EXPECT_EQ(context.getNewDrawingTemplateNameUI(small, 16), kInitFailed);
    EXPECT_NE(host.printed.find(L"Invalid filename."), std::wstring::npos);
    wchar_t buffer[260];
    EXPECT_EQ(context.getNewDrawingTemplateNameUI(buffer, 260), kInitTemplateChosen);
    EXPECT_STREQ(buffer, L"/drawings/a-rather-long-template-name.dwt");
    EXPECT_TRUE(context.hasFlag(TavoOpenFileCtx::kTemplateSet));
    TavoOpenFileCtx::setQNewTemplate(L"");
}

TEST_F(TavoOpenFileCtxTest, AfterATemplateDialogTheNewDrawingOpensItsTemplateUnderADefaultName)
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    ASSERT_NE(data, nullptr);
    const std::string plan = copyTemplate(L"MORVA.dwt", "plan.dwt");
    TavoOpenFileCtx context(m_doc.get(), false, true);
    // The buffer works in both directions: it brings in the chosen template's name and takes back
    // the default name of the new drawing.
    wchar_t name[260] = L"plan";
    // The mode changes too, from a chosen template to a new drawing, which tells the caller what
    // to do next.
    EXPECT_EQ(context.syncToOpenDocState(kInitTemplateChosen, data, name), kInitNewDrawing);
    EXPECT_FALSE(context.hasFlag(TavoOpenFileCtx::kNoTemplate));
    EXPECT_EQ(openCtxNarrow(*context.templateName()), plan);
    EXPECT_STREQ(name, L"Drawing1.dwg");
    EXPECT_NE(m_doc->name.find(L"Drawing1.dwg"), std::wstring::npos);
    EXPECT_FALSE(m_doc->named);
    // Here the resolved full path is remembered, not the short "plan" that was passed in.
    EXPECT_EQ(openCtxNarrow(TavoOpenDwgFileUtil::GetPreviousTemplate()), plan);
    // The template stays open as the pending file, so the test closes it itself before the next
    // request.
    ASSERT_NE(data->_pendingDwgFile, nullptr);
    EXPECT_STREQ(data->_pendingDwgFile->getFileName(), openCtxWide(plan).c_str());
    (void)KtDwgFileHandle::close(data->_pendingDwgFile);

    // A template that does not verify starts the drawing from defaults.
    TavoOpenFileCtx missing(m_doc.get(), false, true);
    wchar_t gone[260] = L"gone";
    EXPECT_EQ(missing.syncToOpenDocState(kInitTemplateChosen, data, gone), kInitNewDrawing);
    // The missing template turns into a request without one, so the caller still gets a new
    // drawing and not an error.
    EXPECT_TRUE(missing.hasFlag(TavoOpenFileCtx::kNoTemplate));
    // The number goes on from Drawing1 because the counter is shared by all contexts of the run.
    EXPECT_STREQ(gone, L"Drawing2.dwg");
    EXPECT_EQ(data->_pendingDwgFile, nullptr);

    // Other modes: "." means no template, and the mode comes back; a cancel does nothing.
    TavoOpenFileCtx other(m_doc.get(), false, true);
    wchar_t none[260] = L".";
    // Unlike kInitTemplateChosen, this mode is returned unchanged. The drawing still gets the next
    // default name and counts as unnamed.
    EXPECT_EQ(other.syncToOpenDocState(kInitStartupDialog, data, none), kInitStartupDialog);
    EXPECT_TRUE(other.hasFlag(TavoOpenFileCtx::kNoTemplate));
    EXPECT_FALSE(other.hasFlag(TavoOpenFileCtx::kNamedDrawing));
    EXPECT_STREQ(none, L"Drawing3.dwg");
    EXPECT_NE(m_doc->name.find(L"Drawing3.dwg"), std::wstring::npos);
    EXPECT_FALSE(m_doc->named);
    wchar_t kept[260] = L"kept";
    // A cancel has to return before the name is touched, since the buffer still holds the caller's
    // text.
    EXPECT_EQ(other.syncToOpenDocState(kInitCancelled, data, kept), kInitCancelled);
    EXPECT_STREQ(kept, L"kept");
}

TEST_F(TavoOpenFileCtxTest, RememberedFolderIsLoadedOnlyWhenFoldersAreRemembered)
{
    const short remember = openCtxShortVar(L"REMEMBERFOLDERS");
    MorvaConfig *config = tavoConfig();
    ASSERT_NE(config, nullptr);

    struct Case
    {
        short remember;
        bool asText;
        const wchar_t *expected;
    };

    // The stored folder replaces "kept" only with REMEMBERFOLDERS at 1. With 0 the old value
    // stays, and with 1 but a number in the store the result is empty, because a value that is not
    // text gives no folder.
    const Case cases[] = {{1, true, L"/drawings/site"}, {0, true, L"kept"}, {1, false, L""}};
    for (const Case &c : cases) {
        ASSERT_TRUE(openCtxSetShortVar(L"REMEMBERFOLDERS", c.remember));
        if (c.asText) {
            ASSERT_EQ(pvConfigWriteText(*config, 4, PvConfigKeys::kInitialDirectory,
                                        L"/drawings/site"),
                      0);
        } else {
            ASSERT_EQ(pvConfigWriteInt(*config, 4, PvConfigKeys::kInitialDirectory, 7), 0);
        }
        // Has to precede the context below, since it is the constructor that loads the folder.
        TavoOpenFileCtx::m_strLastDrawingDir = L"kept";
        TavoOpenFileCtx context(m_doc.get(), false, true);
        EXPECT_STREQ(TavoOpenFileCtx::m_strLastDrawingDir.kwszPtr(), c.expected) << c.remember;
    }
    if (remember >= 0)
        (void)openCtxSetShortVar(L"REMEMBERFOLDERS", remember);
}

TEST_F(TavoOpenFileCtxTest, APreviousDrawingWithoutHandleComesBackReadOnly)
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    ASSERT_NE(data, nullptr);
    // No handle means the earlier file cannot be held for later, which is the condition this test
    // is about.
    data->_pendingDwgFile = nullptr;
    // Must be set before savePrevDocInfo, which records the path so that the caption can be
    // rebuilt from it later.
    m_doc->SetDocumentName(L"/drawings/plan.dwg");
    TavoOpenFileCtx context(m_doc.get(), false, true);
    context.savePrevDocInfo();
    EXPECT_TRUE(context.hasFlag(TavoOpenFileCtx::kPrevNoHandle));
    ASSERT_NE(context.prevPath(), nullptr);

    // The request names the document anew, then fails: the old caption comes back.
    m_doc->SetDocumentName(L"/drawings/other.dwg");
    context.updateCaption(TavoOpenFileCtx::kCaptionRestorePrev);
    // The restored caption shows just the file name of the saved path. Having no handle is reason
    // enough to mark the drawing read-only, although the request itself was not.
    EXPECT_EQ(m_doc->caption, L"plan.dwg - Read Only");
    EXPECT_TRUE(m_doc->readOnly);

    // A read-only refresh touches only read-only requests.
    m_doc->caption.clear();
    context.updateCaption(TavoOpenFileCtx::kCaptionReadOnlyRefresh);
    EXPECT_TRUE(m_doc->caption.empty());
    context.setFlag(TavoOpenFileCtx::kReadOnly, true);
    context.updateCaption(TavoOpenFileCtx::kCaptionReadOnlyRefresh);
    // The refresh uses the document's present name with its whole path, not the saved one.
    EXPECT_EQ(m_doc->caption, L"/drawings/other.dwg - Read Only");
}

TEST_F(TavoOpenFileCtxTest, TemplateDialogPreselectsOnlyATemplateOfTheFolderAndKeepsFileDiaOff)
{
    const std::string plan = copyTemplate(L"MORVA.dwt", "plan.dwt");
    // Lies beside the templates folder: the file exists and is a valid template, so its place is
    // the only reason not to preselect it.
    const std::string outside = templates() + "/../outside.dwt";
    std::filesystem::copy_file(plan, outside, std::filesystem::copy_options::overwrite_existing);
    const short fileDia = openCtxShortVar(L"FILEDIA");
    // With 0 an ordinary request would stay on the command line. The dialog must appear all the
    // same, and the variable must read 0 afterwards.
    ASSERT_TRUE(openCtxSetShortVar(L"FILEDIA", 0));

    struct Case
    {
        std::string previous;
        bool preselected;
    };

    const Case cases[] = {{plan, true}, {outside, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.previous);
        TavoOpenDwgFileUtil::SetPreviousTemplate(openCtxWide(c.previous).c_str());
        // A new answer object in each round, so its count of shown dialogs starts from zero.
        PvFileDialogAnswer answer;
        answer.files = QStringList{QString::fromStdString(plan)};
        KtString chosen;
        EXPECT_EQ(TavoOpenDwgFileUtil::selectTemplateDialog(chosen), 0);
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(openCtxNarrow(chosen), plan);
        // Folder and start name are joined because the template may be handed to the dialog in
        // either of them. The check then holds for both ways.
        const std::wstring start = answer.initialDir + L"|" + answer.startName;
        EXPECT_EQ(start.find(L"plan.dwt") != std::wstring::npos, c.preselected) << start.size();
        EXPECT_EQ(start.find(L"outside") != std::wstring::npos, false);
        EXPECT_EQ(openCtxShortVar(L"FILEDIA"), 0);
    }
    if (fileDia >= 0)
        (void)openCtxSetShortVar(L"FILEDIA", fileDia);
}

TEST_F(TavoOpenFileCtxTest, TildeAtTheTemplatePromptChoosesInTheDialog)
{
    const std::string plan = copyTemplate(L"MORVA.dwt", "plan.dwt");

    struct Case
    {
        const char *what;
        QStringList files;
        bool chosen;
    };

    // An empty file list plays a cancelled dialog, which must leave the template flags unset and
    // the name empty.
    const Case cases[] = {{"a template", QStringList{QString::fromStdString(plan)}, true},
                          {"cancelled", QStringList{}, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PvFileDialogAnswer answer;
        answer.files = c.files;
        script.answers = {{RTNORM, L"~"}};
        TavoOpenFileCtx context(m_doc.get(), false, true);
        EXPECT_EQ(TavoOpenDwgFileUtil::OpenTemplateForCmdLine(&context), c.chosen);
        // Shown once in both cases, which tells a cancelled dialog from one that did not open.
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(context.hasFlag(TavoOpenFileCtx::kTemplateSet), c.chosen);
        EXPECT_EQ(context.hasFlag(TavoOpenFileCtx::kIsTemplateFile), c.chosen);
        EXPECT_EQ(openCtxNarrow(*context.templateName()), c.chosen ? plan : std::string());
    }

    // A quick-new template too long for a name is refused, so "~" chooses nothing.
    TavoOpenFileCtx::setQNewTemplate((L"/drawings/" + std::wstring(300, L'q') + L".dwt").c_str());
    // No dialog answer is prepared here. With the quick-new flag set below, "~" leads to the
    // quick-new template, whose 10 + 300 + 4 = 314 characters are too many for a name.
    script.answers = {{RTNORM, L"~"}};
    TavoOpenFileCtx context(m_doc.get(), false, true);
    context.setFlag(TavoOpenFileCtx::kQuickNew, true);
    EXPECT_FALSE(TavoOpenDwgFileUtil::OpenTemplateForCmdLine(&context));
    // Static state again, emptied so that later tests do not inherit the long path.
    TavoOpenFileCtx::setQNewTemplate(L"");
}

TEST_F(TavoOpenFileCtxTest, NewDrawingOnTheCommandLineStartsFromTheTemplateOfMeasureinit)
{
    const short fileDia = openCtxShortVar(L"FILEDIA");
    // With the file dialog off, the new drawing asks for its template at the prompt, where the
    // script can answer.
    ASSERT_TRUE(openCtxSetShortVar(L"FILEDIA", 0));

    const struct
    {
        short measureinit;
        const wchar_t *templateName;
        KtDb::MeasurementValue measurement;
    } cases[] = {{0, L"MORVA.dwt", KtDb::kEnglish}, {1, L"MORVAiso.dwt", KtDb::kMetric}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.measureinit);
        ASSERT_TRUE(openCtxSetShortVar(L"MEASUREINIT", c.measureinit));
        (void)tavoConfig()->removeValue(8, PvConfigKeys::kLastTemplate);
        // The remembered template was removed just above. Otherwise the second round would offer
        // the first round's template and MEASUREINIT would have no say.
        script.prompts.clear();
        script.answers = {{RTNONE, L""}}; // Enter takes the default template
        TavoOpenFileCtx context(m_doc.get(), false, true);
        TavoOpenFileHelper helper(&context);
        EXPECT_EQ(helper.createDrawingByTemplate(nullptr, false, false), kInitNewDrawing);
        EXPECT_NE(shownPrompt().find(c.templateName), std::wstring::npos);
        KtDbDatabase *db = m_doc->GetDatabase();
        ASSERT_NE(db, nullptr);
        // Confirms that the drawing was really filled from the template: MORVA.dwt brings English
        // units and MORVAiso.dwt metric ones.
        EXPECT_EQ(db->measurement(), c.measurement);
        EXPECT_STREQ(TavoOpenDwgFileUtil::GetPreviousTemplate().kwszPtr(), c.templateName);
        // The file handle is closed first, while the document and its database are both still
        // there.
        m_doc->CloseCurrentFileHandle();
        // Current and working database are both cleared before the delete, so neither is left
        // pointing at freed memory.
        tavoSetCurrentDatabase(nullptr);
        host.setWorkingDatabase(nullptr);
        delete db;
        // The test deletes the database itself, so the document has to forget it before the next
        // round or TearDown uses the document again.
        m_doc->SetDatabase(nullptr);
    }
    if (fileDia >= 0)
        (void)openCtxSetShortVar(L"FILEDIA", fileDia);
}

} // namespace
