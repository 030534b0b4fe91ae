#include "TavoSaveFileHelper.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectPointer.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtDwgFileHandle.h"
#include "KtGsView.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvDbSpaceContents.h"
#include "PvDbTestHost.h"
#include "PvEditorRecorder.h"
#include "PvFileTestHost.h"
#include "PvGsModuleClasses.h"
#include "PvKernel32.h"
#include "PvMessageBoxAnswer.h"
#include "PvMorvaResource.h"
#include "PvSecurityParams.h"
#include "PvSysvarAccess.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoGlobalVars.h"
#include "TavoGraphics.h"
#include "TavoOpenDwgFileUtil.h"
#include "TavoOpenFileCtx.h"
#include "TavoOpenFileHelper.h"
#include "TavoRtCodes.h"
#include "TavoSaveDrawing.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::wstring saveText(unsigned id)
{
    return pvGetMorvaResourceString(id).kwszPtr();
}

/// Keeps every text shown on the command line.
class SaveShownHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *shownText, int length) override
    {
        shown.append(shownText, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

/// Answers command-line requests from a queue of (result code, text); an empty queue cancels.
class SaveScriptedInput : public TavoAcquireInput
{
public:
    static std::deque<std::pair<int, std::wstring>> &answers()
    {
        static std::deque<std::pair<int, std::wstring>> queue;
        return queue;
    }

    static std::vector<std::wstring> &prompts()
    {
        static std::vector<std::wstring> list;
        return list;
    }

    static TavoAcquireInput *make() { return new SaveScriptedInput; }

    void prompt(const wchar_t *promptText) override
    {
        prompts().push_back(promptText ? promptText : L"");
    }

    int getString(wchar_t *buffer, int size) override { return next(buffer, size); }

    int getKeywordFromInput(wchar_t *keyword, int size) override { return next(keyword, size); }

    // A keyword question answers the place of the keyword in the request's list.
    int getKeyWord() override
    {
        wchar_t keyword[64] = {};
        const int rc = next(keyword, 64);
        if (rc != RTNORM)
            return rc;
        return getChosenIdxFromGivenKeywordList(keyword, keywordList().c_str());
    }

private:
    static int next(wchar_t *buffer, int size)
    {
        if (answers().empty())
            return RTCAN;
        const std::pair<int, std::wstring> answer = answers().front();
        answers().pop_front();
        if (answer.first == RTNORM) {
            std::wcsncpy(buffer, answer.second.c_str(), static_cast<std::size_t>(size - 1));
            buffer[size - 1] = L'\0';
        }
        return answer.first;
    }
};

/// A graphics whose active view is any non-null object, or the view the test gives it.
class SaveViewGraphics : public TavoGraphics
{
public:
    KtGsView *activeGsView() const override
    {
        if (!withView)
            return nullptr;
        return view ? view : const_cast<KtGsView *>(&m_view);
    }

    bool withView = true;
    KtGsView *view = nullptr;

private:
    KtGsView m_view;
};

/// A drawing document with a name, a read-only state and a caption that the save changes.
class SaveTestDoc : public PvTestDwgDoc
{
public:
    bool IsNamedDrawing() const override { return named; }

    void SetIsNamedDrawing(bool isNamed) override { named = isNamed; }

    void SetIsReadOnly(bool isReadOnly) override { readOnly = isReadOnly; }

    void SetModifiedFlag(bool isModified) override { modified = isModified; }

    void UpdateDrawingCaption(const wchar_t *caption) override { shownCaption = caption; }

    void SetDocumentName(const wchar_t *path) override
    {
        auto name = std::make_unique<CKtUiPathname>();
        if (path && name->Parse(path) == 0) {
            documentName = std::move(name);
            named = true;
        }
    }

    void CloseCurrentFileHandle() override
    {
        ++handleCloses;
        CloseCurrentDwgFileHandle();
    }

    void CloseCurrentDwgFileHandle() override
    {
        if (!closesHandles)
            return;
        TavoDocData *data = GetTavoAppCtxActiveDocData();
        if (data && data->_pendingDwgFile)
            (void)KtDwgFileHandle::close(data->_pendingDwgFile);
        if (data)
            data->_pendingDwgFile = nullptr;
        if (data && data->_dxfFileHandle && data->_dxfFileHandle != &s_fakeDxfHandle) {
            (void)CloseHandle(data->_dxfFileHandle);
            data->_dxfFileHandle = nullptr;
        }
    }

    /// A DXF handle that tests set without a file behind it.
    static char s_fakeDxfHandle;

    KtString GetDocumentNameStr() const override
    {
        return KtString(documentName && documentName->GetPathString()
                                ? documentName->GetPathString()
                                : L"Drawing1.dwg");
    }

    void setName(const std::wstring &path)
    {
        documentName = std::make_unique<CKtUiPathname>();
        ASSERT_EQ(documentName->Parse(path.c_str()), 0);
        named = true;
    }

    bool named = false;
    bool modified = true;
    std::wstring shownCaption;
    int handleCloses = 0;
    /// Whether the document closes its file handles when asked (the shell's default does not).
    bool closesHandles = true;
};

const char kSaveCorpus2013[] = "dwg/libredwg/test__test-data__example_2013.dwg";
const char kSaveCorpusDxf2013[] = "dxf/libredwg/test__test-data__example_2013.dxf";

char SaveTestDoc::s_fakeDxfHandle = 0;

/// A helper that records the write instead of doing it.
template <class Base> class SaveRecording : public Base
{
public:
    using Base::Base;

    bool beginSaveFile() override
    {
        ++writes;
        return true;
    }

    int writes = 0;
};

class SaveHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/pvsaveXXXXXX";
        const char *made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        folder = made;
        wfolder.assign(folder.begin(), folder.end());
        shell.docTemplate.docs.push_back(std::make_unique<SaveTestDoc>());
        doc = static_cast<SaveTestDoc *>(shell.docTemplate.docs.back().get());
        shell.mdiDocument = doc;
        doc->view->graphics = &graphics;
        ASSERT_EQ(GetTavoAppInterface()->ActiveTavoDocument(), doc);
        formerMaker = TavoAcquireInput::setMaker(&SaveScriptedInput::make);
        SaveScriptedInput::answers().clear();
        SaveScriptedInput::prompts().clear();
        // With FILEDIA 0 every name is asked on the command line.
        ASSERT_TRUE(InitializeTavoSysVars());
        formerFileDia = g_tavoUserPreference.FILEDIA;
        g_tavoUserPreference.FILEDIA = 0;
        doc->document()->setFormatForSave(KtAp::k2013Dwg);
        // The texts come from the main string module beside the program.
        ASSERT_FALSE(saveText(1063).empty());
    }

    void TearDown() override
    {
        g_tavoUserPreference.FILEDIA = formerFileDia;
        UninitializeTavoSysVars();
        (void)TavoAcquireInput::setMaker(formerMaker);
        SaveScriptedInput::answers().clear();
        const std::string command = "rm -rf '" + folder + "'";
        (void)std::system(command.c_str());
    }

    static void answer(const std::wstring &typed)
    {
        SaveScriptedInput::answers().push_back({RTNORM, typed});
    }

    std::wstring file(const std::wstring &name) const { return wfolder + L"/" + name; }

    void touch(const std::wstring &name) const
    {
        std::ofstream(folder + "/" + std::string(name.begin(), name.end())) << "old";
    }

    std::wstring shown() const { return host.host.shown; }

    /// The prompt last shown on the drawing's command line.
    std::wstring shownPrompt() const
    {
        TavoDocDataContext *data = doc->GetTavoDocContext()->tavoDocDataContext();
        TavoCmdLineDataSrc *line = data ? data->cmdLineDataSrc() : nullptr;
        return line && line->GetLastPrompt() ? line->GetLastPrompt() : L"";
    }

    KtDbDatabase *openCorpusCopy(const std::string &path, const char *corpus = kSaveCorpus2013);
    void dropOpened();

    PvDbTestHostScopeWith<SaveShownHost> host;
    PvTestAppShell shell;
    SaveViewGraphics graphics;
    SaveTestDoc *doc = nullptr;
    std::string folder;
    std::wstring wfolder;
    TavoAcquireInput::Maker formerMaker = nullptr;
    short formerFileDia = 1;
};

TEST(SaveFormatTableTest, KindVersionAndMaintenanceFollowTheFormat)
{
    struct Case
    {
        int format;
        int kind;
        int version;
        int maintenance;
    };

    const Case cases[] = {
            {1, 1, 16, 126},  {8, 0, 21, 9},    {12, 0, 23, 20},  {13, 1, 23, 20}, {24, 0, 25, 39},
            {25, 1, 25, 104}, {26, 0, 25, 39},  {36, 0, 27, 25},  {37, 1, 27, 50}, {39, 0, 27, 25},
            {48, 0, 29, 109}, {49, 1, 29, 109}, {51, 0, 29, 109}, {60, 0, 31, 8},  {61, 1, 31, 8},
            {62, 2, 31, 8},   {63, 0, 31, 8},
    };
    for (const Case &c : cases) {
        SaveRecording<TavoSaveAsFileHelper> helper;
        helper.setSaveFormat(static_cast<KtAp::SaveFormat>(c.format));
        EXPECT_EQ(helper.getFileFormatBySaveType(), c.kind) << c.format;
        EXPECT_EQ(helper.getDwgVerBySaveFmt(), c.version) << c.format;
        EXPECT_EQ(helper.maintenanceRelease(), c.maintenance) << c.format;
    }
    // Any other value keeps what was there.
    SaveRecording<TavoSaveAsFileHelper> helper;
    helper.setSaveFormat(KtAp::k2004Dwg);
    (void)helper.getDwgVerBySaveFmt();
    helper.setSaveFormat(static_cast<KtAp::SaveFormat>(7));
    EXPECT_EQ(helper.getDwgVerBySaveFmt(), KtDb::kDwgAC1018);
    EXPECT_EQ(helper.maintenanceRelease(), 39);
    EXPECT_EQ(helper.getFileFormatBySaveType(), 0);
}

TEST(SaveFormatTableTest, ListsOfferEveryFormatInOrderAndIndexFallsBackToTheFirst)
{
    SaveRecording<TavoSaveAsFileHelper> helper;
    EXPECT_EQ(helper.getSaveFormatByIndex(3, 0), KtAp::k2013Dwg); // an empty list
    helper.addSaveFmt(KtAp::k2010Dwg);
    helper.addAllSaveFmts(); // starts again from empty lists
    const std::vector<int> expected = {60, 48, 36, 24, 12, 8, 62, 61, 49, 37, 25, 13, 1};
    ASSERT_EQ(helper.formatList().length(), int(expected.size()));
    for (int i = 0; i < int(expected.size()); ++i)
        EXPECT_EQ(helper.formatList()[i], expected[std::size_t(i)]);
    EXPECT_EQ(std::wstring(helper.extensionList().kwszPtr()),
              L"dwg;dwg;dwg;dwg;dwg;dwg;dwt;dxf;dxf;dxf;dxf;dxf;dxf");
    const std::wstring filters = helper.filterList().kwszPtr();
    KtString first;
    first.format(saveText(1058).c_str(), saveText(1091).c_str());
    KtString second;
    second.format(saveText(1058).c_str(), saveText(1090).c_str());
    EXPECT_EQ(filters.find(std::wstring(first.kwszPtr()) + L"|" + second.kwszPtr()), 0u);
    EXPECT_NE(filters.find(L"|" + saveText(1060) + L"|"), std::wstring::npos);
    KtString r12;
    r12.format(saveText(1059).c_str(), saveText(1085).c_str());
    EXPECT_EQ(filters.substr(filters.size() - std::wcslen(r12.kwszPtr())), r12.kwszPtr());

    helper.setSaveFormat(KtAp::k2013Dxf);
    EXPECT_EQ(helper.getSaveFormatIndex(), 7);
    helper.setSaveFormat(static_cast<KtAp::SaveFormat>(63));
    EXPECT_EQ(helper.getSaveFormatIndex(), -1);
    EXPECT_EQ(helper.getSaveFormatByIndex(12, 13), KtAp::kR12Dxf);
    EXPECT_EQ(helper.getSaveFormatByIndex(13, 13), KtAp::k2013Dwg);
    EXPECT_EQ(helper.getSaveFormatByIndex(-1, 13), KtAp::k2013Dwg);
    EXPECT_EQ(helper.getSaveFormatByIndex(5, 5), KtAp::k2013Dwg); // not below the count
    EXPECT_EQ(helper.getDefaultSaveFlag(), 0x50705);
}

TEST(SaveFormatTableTest, FormatPromptNamesTheCurrentFormat)
{
    struct Case
    {
        int format;
        std::wstring keyword;
        std::wstring description;
    };

    KtString dxfKeyword;
    dxfKeyword.format(saveText(1071).c_str(), saveText(1088).c_str());
    KtString dxfDescription;
    dxfDescription.format(saveText(1070).c_str(), saveText(1088).c_str());
    KtString dwgDescription;
    dwgDescription.format(saveText(1067).c_str(), saveText(1086).c_str());
    KtString otherDescription;
    otherDescription.format(saveText(1067).c_str(), saveText(1091).c_str());
    const Case cases[] = {
            {25, dxfKeyword.kwszPtr(), dxfDescription.kwszPtr()},
            {8, saveText(1086), dwgDescription.kwszPtr()},
            {62, saveText(1069), saveText(1068)},
            {51, saveText(1091), otherDescription.kwszPtr()},
    };
    for (const Case &c : cases) {
        SaveRecording<TavoSaveAsFileHelper> helper;
        helper.setSaveFormat(static_cast<KtAp::SaveFormat>(c.format));
        KtString keyword;
        KtString description;
        helper.acquireCurSaveTypeFmtStr(keyword, description);
        EXPECT_EQ(std::wstring(keyword.kwszPtr()), c.keyword) << c.format;
        EXPECT_EQ(std::wstring(description.kwszPtr()), c.description) << c.format;
    }
}

TEST_F(SaveHelperTest, SaveAsOnTheCommandLineTakesTheTypedFormatAndName)
{
    struct Case
    {
        std::wstring keyword;
        std::wstring name;
        int format;
        std::wstring extension;
    };

    const Case cases[] = {
            {L"2000", L"plan", 12, L"dwg"},
            {L"R14", L"plan.dwg", 8, L"dwg"},
            {L"DXF", L"plan", 61, L"dxf"},
            {L"2013", L"plan.dwt", 62, L"dwt"}, // a template name turns 2013 into the template
            {L"Template", L"plan", 62, L"dwt"},
    };
    for (const Case &c : cases) {
        SaveScriptedInput::answers().clear();
        SaveScriptedInput::answers().push_back({RTNORM, c.keyword});
        answer(file(c.name));
        SaveRecording<TavoSaveAsFileHelper> helper;
        EXPECT_TRUE(helper.doSaveFile()) << c.keyword;
        EXPECT_EQ(helper.writes, 1);
        EXPECT_EQ(helper.saveFormat(), c.format) << c.keyword;
        EXPECT_TRUE(helper.isTypedName());
        CStdStr<wchar_t> extension;
        helper.path().GetExtension(extension);
        EXPECT_EQ(std::wstring(extension.c_str()), c.extension) << c.keyword;
        EXPECT_EQ(std::wstring(helper.fileName().kwszPtr()).find(wfolder), 0u);
    }
}

TEST_F(SaveHelperTest, EnterAtTheNameTakesTheDrawingsNameWithTheFormatsExtension)
{
    doc->setName(file(L"plan.dwg"));
    SaveScriptedInput::answers().push_back({RTNORM, L"DXF"});
    SaveScriptedInput::answers().push_back({RTNONE, L""});
    SaveRecording<TavoSaveAsFileHelper> helper;
    EXPECT_TRUE(helper.doSaveFile());
    EXPECT_EQ(helper.saveFormat(), KtAp::k2013Dxf);
    EXPECT_EQ(std::wstring(helper.fileName().kwszPtr()), file(L"plan.dxf"));
    EXPECT_FALSE(helper.isOwnFile());
    // The name question offers the drawing's name with the DXF extension.
    EXPECT_EQ(shownPrompt(), saveText(1072) + L" <" + file(L"plan.dxf") + L">:");
}

TEST_F(SaveHelperTest, TypedNamesThatCannotBeFilesAreAskedAgain)
{
    // "C:" is told off, a device name is not, "~" asks for the dialog; then a real name.
    SaveScriptedInput::answers().push_back({RTNORM, L"2013"});
    answer(L"C:");
    answer(L"CON");
    answer(L"lpt1");
    answer(file(L"a.dwg"));
    SaveRecording<TavoSaveAsFileHelper> helper;
    EXPECT_TRUE(helper.doSaveFile());
    EXPECT_EQ(helper.writes, 1);
    EXPECT_EQ(shown().find(saveText(1063)) != std::wstring::npos, true);
    EXPECT_EQ(shown().find(saveText(1063)), shown().rfind(saveText(1063))); // told once, for "C:"
    EXPECT_EQ(std::wstring(helper.fileName().kwszPtr()), file(L"a.dwg"));
}

TEST_F(SaveHelperTest, ATypedNameLongerThanANameMayBeIsRefusedNotCut)
{
    SaveScriptedInput::answers().push_back({RTNORM, L"2013"});
    answer(wfolder + L"/" + std::wstring(1100, L'x') + L".dwg");
    SaveRecording<TavoSaveAsFileHelper> helper;
    EXPECT_FALSE(helper.doSaveFile()); // the next question is cancelled
    EXPECT_EQ(helper.writes, 0);
    EXPECT_NE(shown().find(saveText(1063)), std::wstring::npos);
}

TEST_F(SaveHelperTest, CancelAndRefusalsSaveNothing)
{
    {
        // Cancel at the format question.
        SaveRecording<TavoSaveAsFileHelper> helper;
        EXPECT_FALSE(helper.doSaveFile());
        EXPECT_EQ(helper.writes, 0);
    }
    {
        // A missing folder is reported and asked again; the cancel ends it.
        SaveScriptedInput::answers().push_back({RTNORM, L"2013"});
        answer(wfolder + L"/missing/a.dwg");
        SaveRecording<TavoSaveAsFileHelper> helper;
        EXPECT_FALSE(helper.doSaveFile());
        EXPECT_EQ(helper.writes, 0);
        EXPECT_NE(shown().find(L"missing"), std::wstring::npos);
    }
    {
        // Without an active view nothing is asked.
        SaveScriptedInput::prompts().clear();
        graphics.withView = false;
        SaveRecording<TavoQSaveFileHelper> helper;
        EXPECT_FALSE(helper.doSaveFile());
        EXPECT_TRUE(SaveScriptedInput::prompts().empty());
        graphics.withView = true;
    }
}

TEST_F(SaveHelperTest, TheActiveViewWritesItsCameraBackBeforeTheSave)
{
    KtDbDatabase db(true, true);
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(db.getViewportTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId recordId;
    ASSERT_EQ(table->getAt(L"*Active", recordId), Tavo::eOk);
    (void)table->close();
    PvGsViewImpl view;
    {
        KtDbObjectPointer<KtDbViewportTableRecord> record(recordId, KtDb::kForRead);
        ASSERT_EQ(record.openStatus(), Tavo::eOk);
        (void)view.setupGsView(record.object(), 2);
    }
    view.zoom(4.0);
    graphics.view = &view;
    SaveRecording<TavoQSaveFileHelper> helper;
    (void)helper.doSaveFile(); // no name is given: the save itself stops
    graphics.view = nullptr;
    KtDbObjectPointer<KtDbViewportTableRecord> record(recordId, KtDb::kForRead);
    ASSERT_EQ(record.openStatus(), Tavo::eOk);
    EXPECT_DOUBLE_EQ(record->height(), view.fieldHeight());
}

TEST_F(SaveHelperTest, ReplacingAnExistingTypedNameAsksAndNoKeepsTheFile)
{
    touch(L"a.dwg");

    struct Case
    {
        int rc;
        const wchar_t *reply;
        bool replaced;
    };

    // Enter takes the offered No.
    for (const Case &c :
         {Case{RTNORM, L"No", false}, Case{RTNONE, L"", false}, Case{RTNORM, L"Yes", true}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.reply)));
        SaveScriptedInput::answers().push_back({RTNORM, L"2013"});
        answer(file(L"a.dwg"));
        SaveScriptedInput::answers().push_back({c.rc, c.reply});
        SaveScriptedInput::prompts().clear();
        SaveRecording<TavoSaveAsFileHelper> helper;
        EXPECT_EQ(helper.doSaveFile(), c.replaced);
        EXPECT_EQ(helper.writes, c.replaced ? 1 : 0);
        EXPECT_TRUE(SaveScriptedInput::answers().empty());
        ASSERT_FALSE(SaveScriptedInput::prompts().empty());
        EXPECT_EQ(SaveScriptedInput::prompts().back(), saveText(1062) + L" <No>: ");
    }
}

TEST_F(SaveHelperTest, QuickSaveWritesTheOwnFileWhenItsExtensionFits)
{
    touch(L"plan.dwg");
    doc->setName(file(L"plan.dwg"));
    SaveRecording<TavoQSaveFileHelper> helper;
    EXPECT_TRUE(helper.doSaveFile());
    EXPECT_EQ(helper.writes, 1);
    EXPECT_TRUE(helper.isOwnFile());
    EXPECT_TRUE(SaveScriptedInput::prompts().empty()); // nothing was asked
    EXPECT_EQ(std::wstring(helper.fileName().kwszPtr()), file(L"plan.dwg"));
}

TEST_F(SaveHelperTest, QuickSaveOfADxfDrawingInADwgFormatAsksForANewName)
{
    doc->setName(file(L"plan.dxf"));
    answer(file(L"plan.dwg"));
    SaveRecording<TavoQSaveFileHelper> helper;
    EXPECT_TRUE(helper.doSaveFile());
    EXPECT_EQ(helper.writes, 1);
    EXPECT_FALSE(helper.isOwnFile());
    EXPECT_EQ(shownPrompt().find(saveText(1072)), 0u);
    EXPECT_EQ(std::wstring(helper.fileName().kwszPtr()), file(L"plan.dwg"));
}

TEST_F(SaveHelperTest, QuickSaveIn2013OfAnOlderFileSaysSo)
{
    // Only a drawing whose own file is older than 2013 is told of the new format.
    struct Case
    {
        const char *source;
        bool told;
    };

    const Case cases[] = {{"dwg/libredwg/test__test-data__2010__Arc.dwg", true},
                          {"dwg/libredwg/test__test-data__example_2013.dwg", false}};
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    ASSERT_NE(data, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        const std::string source = pvCorpusPath(c.source);
        if (!std::filesystem::exists(source))
            GTEST_SKIP() << "no corpus";
        const std::string own = folder + "/plan.dwg";
        // A copy of its own that may be written, whatever the corpus file's mode.
        {
            std::ifstream in(source, std::ios::binary);
            std::ofstream out(own, std::ios::binary | std::ios::trunc);
            out << in.rdbuf();
        }
        doc->setName(file(L"plan.dwg"));
        KtDwgFileHandle *handle = nullptr;
        ASSERT_EQ(KtDwgFileHandle::open(file(L"plan.dwg").c_str(), handle, 16), Tavo::eOk);
        data->_pendingDwgFile = handle;
        host.host.shown.clear();
        SaveRecording<TavoQSaveFileHelper> helper;
        EXPECT_TRUE(helper.doSaveFile());
        EXPECT_EQ(helper.writes, 1);
        EXPECT_EQ(shown().find(saveText(1076)) != std::wstring::npos, c.told);
        (void)KtDwgFileHandle::close(data->_pendingDwgFile);
    }
}

TEST_F(SaveHelperTest, QuickSaveOfAReadOnlyDrawingAlertsAndSavesNothing)
{
    doc->setName(file(L"plan.dwg"));
    doc->readOnly = true;
    PvMessageBoxAnswer box(IDOK);
    SaveRecording<TavoQSaveFileHelper> helper;
    EXPECT_FALSE(helper.doSaveFile());
    EXPECT_EQ(helper.writes, 0);
    EXPECT_EQ(box.text, saveText(1056));
}

TEST_F(SaveHelperTest, AProtectedTargetIsNotWritten)
{
    touch(L"plan.dwg");
    const std::string path = folder + "/plan.dwg";
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    doc->setName(file(L"plan.dwg"));
    PvMessageBoxAnswer box(IDOK);
    SaveRecording<TavoQSaveFileHelper> helper;
    EXPECT_FALSE(helper.doSaveFile());
    EXPECT_EQ(helper.writes, 0);
    EXPECT_EQ(box.text, saveText(1056));
}

TEST_F(SaveHelperTest, ProtectedDrawingAsksBeforeSavingWhereThePasswordIsLost)
{
    KtDbDatabase db(true, true);
    SecurityParams params;
    params.flags = PvSecurityParamsUtil::kDataFlag;
    ASSERT_TRUE(db.setSecurityParams(&params, false));
    SaveRecording<TavoSaveAsFileHelper> helper(&db);
    EXPECT_TRUE(helper.testSecurityParams(&db, KtAp::k2004Dwg)); // keeps the password
    {
        PvMessageBoxAnswer box(IDNO);
        EXPECT_FALSE(helper.testSecurityParams(&db, KtAp::k2000Dwg));
        EXPECT_NE(box.text.find(saveText(1075)), std::wstring::npos);
    }
    {
        PvMessageBoxAnswer box(IDYES);
        EXPECT_TRUE(helper.testSecurityParams(&db, KtAp::k2000Dwg));
    }
    SecurityParams *after = db.cloneSecurityParams();
    const std::uint64_t flags = after ? after->flags : 0;
    KtDbDatabase::disposeSecurityParams(after);
    EXPECT_EQ(flags & PvSecurityParamsUtil::kDataFlag, 0u); // the protection went
}

/// Hears the save-complete event and clears DBMOD there, as a reactor that saves may.
class SaveCompleteListener : public KtEditorReactor
{
public:
    void saveComplete(KtDbDatabase *, const wchar_t *actualName) override
    {
        names.push_back(actualName ? actualName : L"");
        if (TavoDocData *data = GetTavoAppCtxActiveDocData())
            data->_dbmod = 0;
    }

    std::vector<std::wstring> names;
};

TEST_F(SaveHelperTest, AfterASaveWithoutAFileHandleTheDrawingIsReadOnly)
{
    // The saved file could not be opened again: only a held DXF file keeps the drawing
    // writable, after QSAVE as after SAVEAS. DBMOD is what it was before the save-complete event
    // either way.
    struct Case
    {
        bool saveAs;
        bool dxfHandle;
        bool readOnly;
    };

    const Case cases[] = {
            {false, false, true}, {false, true, false}, {true, true, false}, {true, false, true}};
    PvTestEditorScope editor;
    SaveCompleteListener listener;
    editor.editor()->addReactor(&listener);
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    ASSERT_NE(data, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.saveAs << c.dxfHandle);
        doc->setName(file(L"plan.dwg"));
        doc->readOnly = false;
        doc->shownCaption.clear();
        data->_dxfFileHandle = c.dxfHandle ? &SaveTestDoc::s_fakeDxfHandle : nullptr;
        data->_dbmod = 4;
        listener.names.clear();
        SaveRecording<TavoQSaveFileHelper> quick;
        SaveRecording<TavoSaveAsFileHelper> as;
        TavoSaveFileBaseHelper &helper = c.saveAs ? static_cast<TavoSaveFileBaseHelper &>(as)
                                                  : static_cast<TavoSaveFileBaseHelper &>(quick);
        EXPECT_TRUE(helper.processDocSaveEnd(false));
        EXPECT_EQ(doc->readOnly, c.readOnly);
        EXPECT_EQ(doc->shownCaption, c.readOnly ? file(L"plan.dwg") + saveText(1078) : L"");
        EXPECT_TRUE(doc->modified); // DBMOD said modified
        EXPECT_EQ(data->_dbmod, 4);
        EXPECT_EQ(listener.names.size(), 1u);
    }
    data->_dxfFileHandle = nullptr;
    editor.editor()->removeReactor(&listener);
}

TEST_F(SaveHelperTest, SaveFormatOfTheDocumentFollowsTheChoice)
{
    KtApImpDocument *kdoc = doc->document();
    kdoc->setFormatForSave(KtAp::k2013Dwg);
    SaveScriptedInput::answers().push_back({RTNORM, L"2000"});
    answer(file(L"old.dwg"));
    SaveRecording<TavoSaveAsFileHelper> helper;
    ASSERT_TRUE(helper.doSaveFile());
    helper.setDocSaveFormat();
    EXPECT_EQ(kdoc->formatForSave(), KtAp::k2000Dwg);
    // Back to the manager's default: the document keeps no format of its own.
    helper.setSaveFormat(shell.manager()->defaultFormatForSave());
    helper.setDocSaveFormat();
    EXPECT_EQ(kdoc->formatForSave(), shell.manager()->defaultFormatForSave());
}

/// The version a saved file names: the first six bytes of a drawing file, the value after
/// $ACADVER in a DXF file.
std::string savedVersion(const std::string &path, bool dxf)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string all = content.str();
    if (!dxf)
        return all.substr(0, 6);
    const std::size_t key = all.find("$ACADVER");
    const std::size_t value = key == std::string::npos ? key : all.find("AC10", key);
    return value == std::string::npos ? std::string() : all.substr(value, 6);
}

TEST_F(SaveHelperTest, SaveAsWritesACorpusDrawingInEveryOfferedVersion)
{
    const std::string source = pvCorpusPath("dwg/libredwg/test__test-data__example_2013.dwg");
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << "no corpus";
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(pvWiden(source).c_str()), Tavo::eOk);
    // As in the shell, the document holds the drawing's file: the save closes it there.
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    ASSERT_NE(data, nullptr);
    data->_pendingDwgFile = KtDbImpDatabase::of(&db)->inputFiler();
    const std::map<std::wstring, int> expected = {{L"LINE", 8},        {L"ARC", 2},
                                                  {L"LWPOLYLINE", 11}, {L"POLYLINE", 2},
                                                  {L"TEXT", 2},        {L"INSERT", 10}};
    host.host.setWorkingDatabase(&db);

    struct Case
    {
        int format;
        const char *header;
        bool reopen;
    };

    const Case cases[] = {
            {60, "AC1027", true}, {48, "AC1024", true}, {36, "AC1021", true}, {24, "AC1018", true},
            {12, "AC1015", true}, {8, "AC1014", true},  {61, "AC1027", true}, {49, "AC1024", true},
            {37, "AC1021", true}, {25, "AC1018", true}, {13, "AC1015", true}, {1, "AC1009", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        const bool dxf = TavoSaveFileBaseHelper::fileFormatOfSaveType(c.format) == 1;
        const std::wstring name = L"out" + std::to_wstring(c.format) + (dxf ? L".dxf" : L".dwg");
        // The document's format is the one the format question keeps on Enter.
        doc->readOnly = false;
        doc->document()->setFormatForSave(static_cast<KtAp::SaveFormat>(c.format));
        SaveScriptedInput::answers().clear();
        SaveScriptedInput::answers().push_back({RTNONE, L""});
        answer(file(name));
        TavoSaveAsFileHelper helper(&db);
        ASSERT_TRUE(helper.doSaveFile());
        EXPECT_EQ(helper.saveFormat(), c.format);
        const std::string written = folder + "/" + std::string(name.begin(), name.end());
        EXPECT_EQ(savedVersion(written, dxf), c.header);
        if (!c.reopen)
            continue;
        KtDbDatabase again(false, true);
        ASSERT_EQ(dxf ? again.dxfIn(file(name).c_str()) : again.readDwgFile(file(name).c_str()),
                  Tavo::eOk);
        std::map<std::wstring, int> counts = pvSpaceCounts(again);
        for (const auto &entry : expected)
            EXPECT_EQ(counts[entry.first], entry.second)
                    << std::string(entry.first.begin(), entry.first.end());
    }
    host.host.setWorkingDatabase(nullptr);
}

/// The bytes of a file; empty when it cannot be read.
std::string savedBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

/// Whether a temporary file of the save road is left in folder.
bool savedTempLeft(const std::string &folder)
{
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("pvsave", 0) == 0)
            return true;
    }
    return false;
}

/// Sets ISAVEBAK through the system-variable table.
void saveSetIsavebak(short value)
{
    const PvSysvarLink *row = tavoFindSysvarData(L"ISAVEBAK");
    ASSERT_NE(row, nullptr);
    resbuf number{};
    number.restype = RTSHORT;
    number.resval.rint = value;
    ASSERT_EQ(tavoSetSysvar(row, &number), RTNORM);
}

/// A writable copy of the 2013 corpus drawing at path, opened into the document as the shell
/// opens it (the document holds the file, the database reads from it); null, with the test
/// skipped or failed, when that cannot be done.
KtDbDatabase *SaveHelperTest::openCorpusCopy(const std::string &path, const char *corpus)
{
    const std::string source = pvCorpusPath(corpus);
    pvFileTestStartRuntime();
    // A copy of its own that may be written, whatever the corpus file's mode.
    std::ofstream(path, std::ios::binary) << std::ifstream(source, std::ios::binary).rdbuf();
    TavoOpenFileCtx context(doc, false, true);
    TavoOpenFileHelper opener(&context);
    const std::wstring name(path.begin(), path.end());
    const bool dxf = path.size() > 4 && path.compare(path.size() - 4, 4, ".dxf") == 0;
    EXPECT_EQ(opener.openDrawing(name.c_str(), false, nullptr), dxf ? kInitDxf : kInitDwgReady);
    KtDbDatabase *db = doc->GetDatabase();
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!db || !data || !(dxf ? data->_dxfFileHandle : data->_pendingDwgFile)) {
        ADD_FAILURE() << "the drawing did not open";
        return nullptr;
    }
    host.host.setWorkingDatabase(db);
    doc->named = true;
    return db;
}

/// Lets go of the drawing openCorpusCopy opened.
void SaveHelperTest::dropOpened()
{
    doc->CloseCurrentFileHandle();
    host.host.setWorkingDatabase(nullptr);
    tavoSetCurrentDatabase(nullptr);
    delete doc->GetDatabase();
    doc->SetDatabase(nullptr);
}

// A drawing opened as the shell opens it holds its file with a write lock and reads its objects
// from it; QSAVE onto that same file, again over its backup, and SAVEAS to a new name all write,
// keep the old bytes in the backup, leave no temporary file, and bind the document to the file
// it saved, which reopens with the same model space.
TEST_F(SaveHelperTest, OpenedDrawingIsQuickSavedOntoItsOwnFileAndSavedAs)
{
    if (!std::filesystem::exists(pvCorpusPath(kSaveCorpus2013)))
        GTEST_SKIP() << "no corpus";
    const std::string plan = folder + "/plan.dwg";
    KtDbDatabase *db = openCorpusCopy(plan);
    if (!db)
        return;
    const std::string original = savedBytes(plan);
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    // The document's handle really holds the file: another writer is refused.
    {
        KtDwgFileHandle *other = nullptr;
        EXPECT_NE(KtDwgFileHandle::open(file(L"plan.dwg").c_str(), other, 16), Tavo::eOk);
        (void)KtDwgFileHandle::close(other);
    }
    const std::map<std::wstring, int> expected = {{L"LINE", 8},        {L"ARC", 2},
                                                  {L"LWPOLYLINE", 11}, {L"POLYLINE", 2},
                                                  {L"TEXT", 2},        {L"INSERT", 10}};
    auto printed = [&]() {
        const std::wstring text = shown();
        return std::string(text.begin(), text.end());
    };
    auto countsOf = [&](const std::wstring &name) {
        KtDbDatabase again(false, true);
        EXPECT_EQ(again.readDwgFile(name.c_str()), Tavo::eOk);
        return pvSpaceCounts(again);
    };
    saveSetIsavebak(1);

    std::string firstSave;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        TavoQSaveFileHelper quick(db);
        ASSERT_TRUE(quick.doSaveFile()) << printed();
        EXPECT_TRUE(quick.isOwnFile());
        EXPECT_EQ(savedBytes(plan).substr(0, 6), "AC1027");
        // The backup holds what the file held before this save; an older backup is replaced.
        EXPECT_EQ(savedBytes(folder + "/plan.bak"), pass == 0 ? original : firstSave);
        if (pass == 0)
            firstSave = savedBytes(plan);
        EXPECT_FALSE(savedTempLeft(folder));
        EXPECT_NE(data->_pendingDwgFile, nullptr);
        EXPECT_FALSE(doc->readOnly);
        EXPECT_EQ(countsOf(file(L"plan.dwg")), pvSpaceCounts(*db));
        EXPECT_EQ(pvSpaceCounts(*db).at(L"LINE"), expected.at(L"LINE"));
    }
    // The saved file is held again as the opened one was.
    {
        KtDwgFileHandle *other = nullptr;
        EXPECT_NE(KtDwgFileHandle::open(file(L"plan.dwg").c_str(), other, 16), Tavo::eOk);
        (void)KtDwgFileHandle::close(other);
    }

    SaveScriptedInput::answers().push_back({RTNONE, L""}); // the format stays 2013
    answer(file(L"copy.dwg"));
    TavoSaveAsFileHelper as(db);
    ASSERT_TRUE(as.doSaveFile()) << printed();
    EXPECT_FALSE(std::filesystem::exists(folder + "/copy.bak"));
    EXPECT_FALSE(savedTempLeft(folder));
    std::map<std::wstring, int> counts = countsOf(file(L"copy.dwg"));
    for (const auto &entry : expected)
        EXPECT_EQ(counts[entry.first], entry.second)
                << std::string(entry.first.begin(), entry.first.end());
    ASSERT_NE(data->_pendingDwgFile, nullptr);
    EXPECT_EQ(std::wstring(data->_pendingDwgFile->getFileName()), file(L"copy.dwg"));
    EXPECT_EQ(doc->GetDocumentNameStr().kwszPtr(), file(L"copy.dwg"));
    // The first file is free again once the document moved on.
    {
        KtDwgFileHandle *other = nullptr;
        EXPECT_EQ(KtDwgFileHandle::open(file(L"plan.dwg").c_str(), other, 16), Tavo::eOk);
        (void)KtDwgFileHandle::close(other);
    }
    EXPECT_EQ(savedBytes(folder + "/plan.bak"), firstSave);

    dropOpened();
}

// The host's save-as of the opened drawing onto its own file: the database lets go of the file
// it was loaded from before the document closes it, the old bytes go to the backup, the
// document holds the saved file, and a quick save after it works as before.
TEST_F(SaveHelperTest, HostSaveAsOntoTheOpenedFileKeepsTheDrawingBound)
{
    if (!std::filesystem::exists(pvCorpusPath(kSaveCorpus2013)))
        GTEST_SKIP() << "no corpus";
    const std::string plan = folder + "/plan.dwg";
    KtDbDatabase *db = openCorpusCopy(plan);
    if (!db)
        return;
    saveSetIsavebak(1);
    const std::string original = savedBytes(plan);
    const std::map<std::wstring, int> before = pvSpaceCounts(*db);
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    EXPECT_EQ(morvaSaveAs(db, file(L"plan.dwg").c_str(), KtDb::kDwgAC1027, 8, nullptr), Tavo::eOk);
    EXPECT_EQ(savedBytes(folder + "/plan.bak"), original);
    EXPECT_EQ(savedBytes(plan).substr(0, 6), "AC1027");
    EXPECT_FALSE(savedTempLeft(folder));
    ASSERT_NE(data->_pendingDwgFile, nullptr);
    EXPECT_EQ(std::wstring(data->_pendingDwgFile->getFileName()), file(L"plan.dwg"));
    KtDwgFileHandle *input = db->inputFiler();
    EXPECT_TRUE(input == nullptr || input == data->_pendingDwgFile);
    EXPECT_EQ(pvSpaceCounts(*db), before);

    TavoQSaveFileHelper quick(db);
    EXPECT_TRUE(quick.doSaveFile());
    EXPECT_EQ(pvSpaceCounts(*db), before);
    dropOpened();

    // A database that reads from the file the document holds: the document's handle closes
    // only after the database let go of it.
    {
        KtDbDatabase kept(false, true);
        ASSERT_EQ(kept.readDwgFile(file(L"plan.dwg").c_str()), Tavo::eOk);
        ASSERT_NE(kept.inputFiler(), nullptr);
        data->_pendingDwgFile = kept.inputFiler();
        KtDbImpDatabase::of(&kept)->detachInputFile();
        KtDbImpDatabase::of(&kept)->attachInputFile(data->_pendingDwgFile);
        host.host.setWorkingDatabase(&kept);
        EXPECT_EQ(morvaSaveAs(&kept, file(L"plan.dwg").c_str(), KtDb::kDwgAC1027, 8, nullptr),
                  Tavo::eOk);
        ASSERT_NE(data->_pendingDwgFile, nullptr);
        EXPECT_EQ(kept.inputFiler(), data->_pendingDwgFile);
        EXPECT_EQ(pvSpaceCounts(kept), before);
        KtDbImpDatabase::of(&kept)->detachInputFile();
        doc->CloseCurrentFileHandle();
        host.host.setWorkingDatabase(nullptr);
    }
}

// A document that does not close its handles when asked still ends up holding only the saved
// file: its former handle, which after the save locks the backup, is let go.
TEST_F(SaveHelperTest, QuickSaveLetsGoOfTheDocumentsFormerHandle)
{
    if (!std::filesystem::exists(pvCorpusPath(kSaveCorpus2013)))
        GTEST_SKIP() << "no corpus";
    KtDbDatabase *db = openCorpusCopy(folder + "/plan.dwg");
    if (!db)
        return;
    saveSetIsavebak(1);
    doc->closesHandles = false;
    TavoQSaveFileHelper quick(db);
    EXPECT_TRUE(quick.doSaveFile());
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    ASSERT_NE(data->_pendingDwgFile, nullptr);
    EXPECT_EQ(std::wstring(data->_pendingDwgFile->getFileName()), file(L"plan.dwg"));
    KtDwgFileHandle *backup = nullptr;
    EXPECT_EQ(KtDwgFileHandle::open(file(L"plan.bak").c_str(), backup, 16), Tavo::eOk);
    (void)KtDwgFileHandle::close(backup);
    doc->closesHandles = true;
    dropOpened();
}

// A drawing opened from a DXF file, which the document holds, is quick-saved onto that file in
// a DXF format: the old bytes go to the backup and the document holds the saved file again.
TEST_F(SaveHelperTest, OpenedDxfDrawingIsQuickSavedOntoItsOwnFile)
{
    if (!std::filesystem::exists(pvCorpusPath(kSaveCorpusDxf2013)))
        GTEST_SKIP() << "no corpus";
    const std::string plan = folder + "/plan.dxf";
    KtDbDatabase *db = openCorpusCopy(plan, kSaveCorpusDxf2013);
    if (!db)
        return;
    saveSetIsavebak(1);
    const std::string original = savedBytes(plan);
    const std::map<std::wstring, int> before = pvSpaceCounts(*db);
    doc->document()->setFormatForSave(KtAp::k2013Dxf);
    TavoQSaveFileHelper quick(db);
    EXPECT_TRUE(quick.doSaveFile());
    EXPECT_TRUE(quick.isOwnFile());
    EXPECT_EQ(savedBytes(folder + "/plan.bak"), original);
    EXPECT_EQ(savedVersion(plan, true), "AC1027");
    EXPECT_FALSE(savedTempLeft(folder));
    EXPECT_FALSE(doc->readOnly);
    EXPECT_NE(GetTavoAppCtxActiveDocData()->_dxfFileHandle, nullptr);
    KtDbDatabase again(false, true);
    ASSERT_EQ(again.dxfIn(file(L"plan.dxf").c_str()), Tavo::eOk);
    EXPECT_EQ(pvSpaceCounts(again), before);
    dropOpened();
}

// A database that holds its own input file (read by name, not through the document) and is
// quick-saved onto that file lets go of it, so that the document then holds the saved file.
TEST_F(SaveHelperTest, QuickSaveOfADatabaseHoldingItsOwnFileBindsTheDocument)
{
    const std::string source = pvCorpusPath(kSaveCorpus2013);
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << "no corpus";
    const std::string plan = folder + "/plan.dwg";
    std::ofstream(plan, std::ios::binary) << std::ifstream(source, std::ios::binary).rdbuf();
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(file(L"plan.dwg").c_str()), Tavo::eOk);
    ASSERT_NE(db.inputFiler(), nullptr);
    host.host.setWorkingDatabase(&db);
    doc->setName(file(L"plan.dwg"));
    TavoQSaveFileHelper quick(&db);
    EXPECT_TRUE(quick.doSaveFile());
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    EXPECT_NE(data->_pendingDwgFile, nullptr);
    EXPECT_FALSE(doc->readOnly);
    EXPECT_EQ(db.inputFiler(), data->_pendingDwgFile);
    KtDbImpDatabase::of(&db)->detachInputFile();
    doc->CloseCurrentFileHandle();
    host.host.setWorkingDatabase(nullptr);
}

} // namespace
