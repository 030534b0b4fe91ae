// Opening drawings: named, quoted, missing, unsupported and held files, the save question of a
// single document, and names that do not fit.
#include "TavoOpenFileHelper.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtDwgFileHandle.h"
#include "KtEditorImp.h"
#include "KtRxEvent.h"
#include "KtRxModuleGlobal.h"
#include "PvCloseDocument.h"
#include "PvDbDwgClasses.h"
#include "PvFileTestHost.h"
#include "PvFileTestInput.h"
#include "PvKernel32.h"
#include "PvMorvaResource.h"
#include "PvSysvarAccess.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoOpenDwgFileUtil.h"
#include "TavoOpenFileCtx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../../../../database/dxf/tests/PvDbSpaceContents.h"
#include "CKtUiPathname.h"
#include "QPvMessageCenter.h"

namespace {

const char kOpenHelperDwg2013[] = "dwg/libredwg/test__test-data__example_2013.dwg";
const char kOpenHelperDxf2013[] = "dxf/libredwg/test__test-data__example_2013.dxf";
const char kOpenHelperDwg2018[] = "dwg/libredwg/test__test-data__sample_2018.dwg";

std::vector<std::wstring> g_openHelperBoxes;
int g_openHelperSaves = 0;
bool g_openHelperSaveWorks = false;

bool openHelperSave(bool)
{
    ++g_openHelperSaves;
    return g_openHelperSaveWorks;
}

int g_openHelperAnswer = IDYES;

int openHelperAnswer(LPCWSTR text, UINT)
{
    g_openHelperBoxes.emplace_back(text ? text : L"");
    return g_openHelperAnswer;
}

std::wstring openHelperWide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

std::wstring openHelperText(unsigned int id)
{
    return pvGetMorvaResourceString(id).kwszPtr();
}

/// Host services that write down what the load prints.
class OpenHelperHost : public PvFileRecordingHost
{
public:
    bool isURL(const wchar_t *name) const override
    {
        return name && std::wcsncmp(name, L"http://", 7) == 0;
    }
};

/// The shell in single- or multiple-document mode with a recent-file list.
class OpenHelperShell : public PvTestAppShell
{
public:
    int GetTavoSDIMode() const override { return sdi; }

    void AddToRecentFileList(const wchar_t *name) override { recent.emplace_back(name); }

    int sdi = 0;
    std::vector<std::wstring> recent;
};

/// A drawing document that keeps its name, caption, file type and modified flag, and whose
/// file handles close what the document data holds.
class OpenHelperDoc : public PvTestDwgDoc
{
public:
    void SetDocumentName(const wchar_t *path) override
    {
        documentName.reset(new CKtUiPathname);
        (void)documentName->Parse(path);
        name = path ? path : L"";
    }

    KtString GetDocumentNameStr() const override { return KtString(name.c_str()); }

    void UpdateDrawingCaption(const wchar_t *text) override { caption = text ? text : L""; }

    void SetIsReadOnly(bool value) override { readOnly = value; }

    void SetDocumentFileType(int type) override { fileType = type; }

    int GetDocumentFileType() const override { return fileType; }

    bool IsModified() const override { return modified; }

    void CloseCurrentDwgFileHandle() override
    {
        if (TavoDocData *data = GetTavoAppCtxActiveDocData())
            (void)KtDwgFileHandle::close(data->_pendingDwgFile);
    }

    void CloseCurrentFileHandle() override
    {
        CloseCurrentDwgFileHandle();
        TavoDocData *data = GetTavoAppCtxActiveDocData();
        if (data && data->_dxfFileHandle) {
            (void)CloseHandle(data->_dxfFileHandle);
            data->_dxfFileHandle = nullptr;
        }
    }

    std::wstring name;
    std::wstring caption;
    int fileType = 1;
    bool modified = false;
};

class TavoOpenFileHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(pvuiSetCurrentDirPrefix());
        pvFileTestStartRuntime();
        ASSERT_TRUE(InitializeTavoSysVars());
        m_savedHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
        m_savedHook = PvSetMessageBoxAnswerHook(&openHelperAnswer);
        g_openHelperBoxes.clear();
        g_openHelperAnswer = IDYES;
        shell.docTemplate.docs.push_back(std::make_unique<OpenHelperDoc>());
        doc = static_cast<OpenHelperDoc *>(shell.docTemplate.docs.back().get());
        data = GetTavoAppCtxActiveDocData();
        ASSERT_NE(data, nullptr);
    }

    void TearDown() override
    {
        doc->CloseCurrentFileHandle();
        tavoSetCurrentDatabase(nullptr);
        host.setWorkingDatabase(nullptr);
        delete doc->GetDatabase();
        doc->SetDatabase(nullptr);
        shell.docTemplate.docs.clear();
        (void)PvSetMessageBoxAnswerHook(m_savedHook);
        (void)ktdbSetHostApplicationServices(m_savedHost);
        UninitializeTavoSysVars();
    }

    /// A copy of a corpus file in the test's folder.
    std::wstring copyOf(const char *corpusName, const std::string &name)
    {
        const std::string target = m_folder.path(name);
        std::filesystem::copy_file(pvCorpusPath(corpusName), target,
                                   std::filesystem::copy_options::overwrite_existing);
        return openHelperWide(target);
    }

    std::wstring path(const std::string &name) const { return openHelperWide(m_folder.path(name)); }

    /// A file of the given bytes in the test's folder; its name.
    std::wstring written(const std::string &name, const char *bytes, std::size_t size)
    {
        if (std::FILE *file = std::fopen(m_folder.path(name).c_str(), "wb")) {
            (void)std::fwrite(bytes, 1, size, file);
            std::fclose(file);
        }
        return path(name);
    }

    /// Opens name through a fresh interactive request of the document.
    int open(const std::wstring &name, bool readOnly = false)
    {
        TavoOpenFileCtx context(doc, readOnly, true);
        TavoOpenFileHelper helper(&context);
        return helper.openDrawing(name.c_str(), false, nullptr);
    }

    /// The named-file step of an interactive request alone (openDrawing would bring the open
    /// dialog back after a failure).
    int openFile(const std::wstring &name)
    {
        TavoOpenFileCtx context(doc, false, true);
        TavoOpenFileHelper helper(&context);
        return helper.openForFile(name.c_str());
    }

    /// The full check of name with messages on, as the open request makes it.
    int check(const std::wstring &name, bool readOnly, KtDwgFileHandle *&handle)
    {
        TavoOpenFileCtx context(doc, readOnly, true);
        std::vector<wchar_t> buffer(name.begin(), name.end());
        buffer.resize(TavoOpenFileHelper::kNameLength, L'\0');
        bool recover = false;
        return TavoOpenDwgFileUtil::CheckFileValidity(&context, buffer.data(), handle, false, true,
                                                      recover);
    }

    /// Forgets the drawing built by an open so that the next one starts afresh.
    void dropDrawing()
    {
        doc->CloseCurrentFileHandle();
        tavoSetCurrentDatabase(nullptr);
        host.setWorkingDatabase(nullptr);
        delete doc->GetDatabase();
        doc->SetDatabase(nullptr);
    }

    OpenHelperHost host;
    OpenHelperShell shell;
    OpenHelperDoc *doc = nullptr;
    TavoDocData *data = nullptr;

private:
    PvTempDir m_folder{"pvopenhelper"};
    KtDbHostApplicationServices *m_savedHost = nullptr;
    PvMessageBoxAnswerHook m_savedHook = nullptr;
};

} // namespace

// A corpus drawing opens by its plain and by its quoted name: the load is announced, the model
// space holds what its DXF twin lists, the handle waits in the document data and the name goes
// to the recent files.
TEST_F(TavoOpenFileHelperTest, NamedDrawingOpensPlainOrQuoted)
{
    const std::wstring name = copyOf(kOpenHelperDwg2013, "example.dwg");
    for (const std::wstring &typed : {name, L"\"" + name + L"\""}) {
        SCOPED_TRACE(std::string(typed.begin(), typed.end()));
        dropDrawing();
        host.printed.clear();
        shell.recent.clear();
        ASSERT_EQ(open(typed), kInitDwgReady);
        KtDbDatabase *db = doc->GetDatabase();
        ASSERT_NE(db, nullptr);
        EXPECT_NE(host.printed.find(L"\nOpen a 2013 DWG file."), std::wstring::npos);
        std::map<std::wstring, int> counts = pvSpaceCounts(*db);
        EXPECT_EQ(counts[L"LINE"], 8);
        EXPECT_EQ(counts[L"ARC"], 2);
        EXPECT_EQ(counts[L"LWPOLYLINE"], 11);
        EXPECT_EQ(counts[L"POLYLINE"], 2);
        EXPECT_EQ(counts[L"TEXT"], 2);
        EXPECT_EQ(counts[L"INSERT"], 10);
        EXPECT_EQ(doc->fileType, 1);
        EXPECT_EQ(doc->name, name);
        ASSERT_EQ(shell.recent.size(), 1u);
        EXPECT_EQ(shell.recent[0], name);
        EXPECT_TRUE(g_openHelperBoxes.empty());
    }
}

// The check's failures: a drawing of a newer format is unsupported and says so with its name, a
// missing name (which gets ".dwg") is reported with the not-found texts, a refused name with
// "Invalid filename."; none leaves a database behind.
TEST_F(TavoOpenFileHelperTest, CheckFailuresReportAndBuildNothing)
{
    const std::wstring newer = copyOf(kOpenHelperDwg2018, "newer.dwg");

    struct Case
    {
        const char *what;
        std::wstring name;
        int mode;
        std::wstring message; ///< the one box shown; empty: none
    };

    const Case cases[] = {
            {"newer format", newer, kInitUnsupported,
             newer + L"\n\n" + openHelperText(1230) + L"\n" + openHelperText(1243)},
            {"missing", path("missing"), kInitNotFound,
             openHelperText(1205) + openHelperText(1206)},
            {"missing, quoted", L"\"" + path("gone.dwg") + L"\"", kInitNotFound,
             openHelperText(1205) + openHelperText(1206)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        g_openHelperBoxes.clear();
        KtDwgFileHandle *handle = nullptr;
        EXPECT_EQ(check(c.name, false, handle), c.mode);
        EXPECT_EQ(handle, nullptr);
        if (c.message.empty()) {
            EXPECT_TRUE(g_openHelperBoxes.empty());
        } else {
            ASSERT_EQ(g_openHelperBoxes.size(), 1u);
            EXPECT_EQ(g_openHelperBoxes[0], c.message);
        }
        // As the named file of a request the same names fail, and the whole request ends with
        // the dialog it brings back (cancelled here); no drawing either way.
        EXPECT_EQ(openFile(c.name), kInitFailed);
        EXPECT_EQ(open(c.name), kInitCancelled);
        EXPECT_EQ(doc->GetDatabase(), nullptr);
    }
}

// Why a drawing is refused, as the user reads it: from the reader's status for a DXF file, from
// the first bytes of a DWG file when they tell its format, else the damage with the status's name.
TEST_F(TavoOpenFileHelperTest, RefusalsTellTheFormatOrTheDamage)
{
    const std::wstring newer = openHelperText(1243);
    const std::wstring older = openHelperText(1244);
    const std::wstring olderDxf = openHelperText(1246);

    struct Case
    {
        const char *what;
        const char *head; ///< the file's first 8 bytes
        bool dxf;
        Tavo::ErrorStatus status;
        std::wstring reason;
    };

    const Case cases[] = {
            {"DXF 2018", "0\nSECTION", true, Tavo::eUnknownDxfFileFormat, newer},
            {"DXF R12", "0\nSECTION", true, Tavo::eUnsupportedFileFormat, olderDxf},
            {"DXF R10", "0\nSECTION", true, Tavo::eNotImplementedYet, olderDxf},
            {"damaged DXF", "0\nSECTION", true, Tavo::eInvalidDxfCode,
             L"It is damaged or is not a drawing file (eInvalidDxfCode)."},
            {"DWG 2018", "AC1032\0\0", false, Tavo::eUnsupportedFileFormat, newer},
            {"damaged DWG R12", "AC1009\0\0", false, Tavo::eDwgNeedsRecovery,
             L"It is damaged or is not a drawing file (eDwgNeedsRecovery)."},
            {"DWG between R12 and R13", "AC1010\0\0", false, Tavo::eBadDwgHeader, older},
            {"DWG 2.10", "AC2.10\0\0", false, Tavo::eUnsupportedFileFormat, older},
            {"damaged DWG 2013", "AC1027\0\0", false, Tavo::eDwgNeedsRecovery,
             L"It is damaged or is not a drawing file (eDwgNeedsRecovery)."},
            {"no drawing at all", "PK\3\4....", false, Tavo::eBadDwgHeader,
             L"It is damaged or is not a drawing file (eBadDwgHeader)."},
            {"a password", "AC1027\0\0", false, Tavo::eSecErrorDecryptingData,
             openHelperText(1227)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring name = written("refused.bin", c.head, 8);
        EXPECT_EQ(
                TavoOpenDwgFileUtil::refusedDrawingReason(name.c_str(), c.status, c.dxf).kwszPtr(),
                c.reason);
        // The box names the file before the reason; the command line gets one line of both.
        g_openHelperBoxes.clear();
        (void)TavoOpenDwgFileUtil::takeRefusedDrawingLines();
        TavoOpenDwgFileUtil::promptRefusedDrawing(name.c_str(), c.status, c.dxf);
        ASSERT_EQ(g_openHelperBoxes.size(), 1u);
        EXPECT_EQ(g_openHelperBoxes[0], name + L"\n\n" + openHelperText(1230) + L"\n" + c.reason);
        EXPECT_EQ(std::wstring(TavoOpenDwgFileUtil::takeRefusedDrawingLines().kwszPtr()),
                  L"\n" + name + L": " + openHelperText(1230) + L" " + c.reason + L"\n");
        EXPECT_TRUE(TavoOpenDwgFileUtil::takeRefusedDrawingLines().isEmpty());
    }
}

// A name longer than the name buffers is refused, never cut to some other file's name.
TEST_F(TavoOpenFileHelperTest, NameThatDoesNotFitIsRefused)
{
    const std::wstring name = copyOf(kOpenHelperDwg2013, "example.dwg");
    // The same file named through a long run of "./" would open if it were cut anywhere.
    std::wstring longName = name.substr(0, name.rfind(L'/') + 1);
    while (longName.size() < 300)
        longName += L"./";
    longName += L"example.dwg";
    EXPECT_EQ(openFile(longName), kInitFailed);
    EXPECT_EQ(doc->GetDatabase(), nullptr);
    ASSERT_EQ(g_openHelperBoxes.size(), 1u);
    EXPECT_EQ(g_openHelperBoxes[0], openHelperText(1204));
}

// A drawing another open holds for writing is "in use": the user is asked with its name and
// text 1215; Yes opens it read-only (file type 0x8001, " - Read Only" in the caption), No
// cancels quietly.
TEST_F(TavoOpenFileHelperTest, DrawingInUseAsksToOpenReadOnly)
{
    const std::wstring name = copyOf(kOpenHelperDwg2013, "held.dwg");
    KtDwgFileHandle *held = nullptr;
    ASSERT_EQ(KtDwgFileHandle::open(name.c_str(), held, 16), Tavo::eOk);

    g_openHelperAnswer = IDNO;
    EXPECT_EQ(open(name), kInitCancelled);
    EXPECT_EQ(doc->GetDatabase(), nullptr);
    ASSERT_EQ(g_openHelperBoxes.size(), 1u);
    EXPECT_EQ(g_openHelperBoxes[0], name + openHelperText(1215));

    g_openHelperBoxes.clear();
    g_openHelperAnswer = IDYES;
    EXPECT_EQ(open(name), kInitDwgReady);
    EXPECT_NE(doc->GetDatabase(), nullptr);
    EXPECT_EQ(doc->fileType, 0x8001);
    EXPECT_NE(doc->caption.find(L" - Read Only"), std::wstring::npos) << doc->caption.size();
    EXPECT_EQ(g_openHelperBoxes.size(), 1u);
    (void)KtDwgFileHandle::close(held);
}

// A DXF asked for read-only is kept open for reading after the same question, with its own
// mode; No cancels and lets the file go.
TEST_F(TavoOpenFileHelperTest, ReadOnlyDxfAsksAndKeepsTheFileOpen)
{
    const std::wstring name = copyOf(kOpenHelperDxf2013, "plan.dxf");
    KtDwgFileHandle *handle = nullptr;
    g_openHelperAnswer = IDNO;
    EXPECT_EQ(check(name, true, handle), kInitCancelled);
    ASSERT_EQ(g_openHelperBoxes.size(), 1u);
    EXPECT_EQ(g_openHelperBoxes[0], name + openHelperText(1215));
    // Declined, the file is not kept open either.
    EXPECT_EQ(data->_dxfFileHandle, nullptr);

    g_openHelperAnswer = IDYES;
    EXPECT_EQ(check(name, true, handle), kInitDxf);
    EXPECT_EQ(handle, nullptr);
    EXPECT_NE(data->_dxfFileHandle, nullptr);
    EXPECT_NE(data->_dxfFileHandle, INVALID_HANDLE_VALUE);
}

// In single-document mode an open that would replace a modified drawing asks to save it first;
// Cancel keeps the drawing, No replaces it. With several documents nothing is asked.
TEST_F(TavoOpenFileHelperTest, SingleDocumentAsksBeforeReplacingAModifiedDrawing)
{
    const std::wstring name = copyOf(kOpenHelperDwg2013, "example.dwg");
    doc->title = L"Drawing1.dwg";
    doc->modified = true;
    shell.sdi = 1;
    KtDbDatabase *kept = new KtDbDatabase(true, false);
    doc->SetDatabase(kept);

    g_openHelperAnswer = IDCANCEL;
    EXPECT_EQ(open(name), kInitCancelled);
    EXPECT_EQ(doc->GetDatabase(), kept);
    ASSERT_EQ(g_openHelperBoxes.size(), 1u);
    EXPECT_EQ(g_openHelperBoxes[0], L"Do you want to save changes to Drawing1.dwg?");

    // Yes saves first: a save that fails or is cancelled keeps the drawing too.
    const PvCloseSaveRunner formerRunner = pvSetCloseSaveRunner(&openHelperSave);
    g_openHelperSaves = 0;
    g_openHelperSaveWorks = false;
    g_openHelperAnswer = IDYES;
    EXPECT_EQ(open(name), kInitCancelled);
    EXPECT_EQ(doc->GetDatabase(), kept);
    EXPECT_EQ(g_openHelperSaves, 1);

    struct Case
    {
        int sdi;
        int answer;
        bool saveWorks;
        std::size_t boxes;
        int saves;
    };

    for (const Case &c :
         {Case{1, IDYES, true, 1, 1}, Case{1, IDNO, false, 1, 0}, Case{0, IDCANCEL, false, 0, 0}}) {
        SCOPED_TRACE(c.answer);
        dropDrawing();
        shell.sdi = c.sdi;
        g_openHelperBoxes.clear();
        g_openHelperAnswer = c.answer;
        g_openHelperSaves = 0;
        g_openHelperSaveWorks = c.saveWorks;
        EXPECT_EQ(open(name), kInitDwgReady);
        EXPECT_NE(doc->GetDatabase(), nullptr);
        EXPECT_EQ(g_openHelperBoxes.size(), c.boxes);
        EXPECT_EQ(g_openHelperSaves, c.saves);
    }
    (void)pvSetCloseSaveRunner(formerRunner);
}

// A drawing whose file opens but whose database cannot be built leaves a single document with
// an empty drawing under the next default name; with several documents nothing is built.
TEST_F(TavoOpenFileHelperTest, DrawingThatCannotBeBuiltLeavesASingleDocumentANewDrawing)
{
    // The header is intact, the rest of the file is cut away.
    const std::wstring name = copyOf(kOpenHelperDwg2013, "cut.dwg");
    std::filesystem::resize_file(std::string(name.begin(), name.end()), 4096);

    struct Case
    {
        int sdi;
        bool drawing;
    };

    for (const Case &c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.sdi);
        dropDrawing();
        shell.sdi = c.sdi;
        TavoOpenFileCtx::m_nUntitledDocNum = 4;
        TavoOpenFileCtx context(doc, false, false);
        TavoOpenFileHelper helper(&context);
        EXPECT_EQ(helper.openDrawing(name.c_str(), false, nullptr), kInitFailed);
        EXPECT_EQ(doc->GetDatabase() != nullptr, c.drawing);
        if (c.drawing)
            EXPECT_NE(doc->name.find(L"Drawing5.dwg"), std::wstring::npos)
                    << std::string(doc->name.begin(), doc->name.end());
    }
}

// A new drawing of a request that is not interactive starts from the defaults under the next
// default name.
TEST_F(TavoOpenFileHelperTest, NewDrawingWithoutTemplateStartsFromTheDefaults)
{
    TavoOpenFileCtx::m_nUntitledDocNum = 0;
    TavoOpenFileCtx context(doc, false, false);
    context.setFlag(TavoOpenFileCtx::kNoTemplate, true);
    TavoOpenFileHelper helper(&context);
    EXPECT_EQ(helper.createDrawingByTemplate(nullptr, false, false), kInitNewDrawing);
    KtDbDatabase *db = doc->GetDatabase();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->limmax().x, 420.0);
    EXPECT_NE(doc->name.find(L"Drawing1.dwg"), std::wstring::npos);
    EXPECT_TRUE(g_openHelperBoxes.empty());
}

// After a save the document is bound to the saved file: DWG or DXF type, its name, a handle on
// a DWG; a file that another open holds makes the document read-only without a handle.
TEST_F(TavoOpenFileHelperTest, SavedFileBindsTheDocument)
{
    const std::wstring dwg = copyOf(kOpenHelperDwg2013, "saved.dwg");
    const std::wstring dxf = copyOf(kOpenHelperDxf2013, "saved.dxf");
    KtDwgFileHandle *held = nullptr;
    const std::wstring heldName = copyOf(kOpenHelperDwg2013, "held.dwg");
    ASSERT_EQ(KtDwgFileHandle::open(heldName.c_str(), held, 16), Tavo::eOk);

    struct Case
    {
        std::wstring name;
        int type;
        bool handle;
    };

    for (const Case &c : {Case{dwg, 1, true}, Case{dxf, 2, false}, Case{heldName, 0x8001, false}}) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        doc->CloseCurrentFileHandle();
        TavoOpenFileCtx context(doc, false, false);
        TavoOpenFileHelper helper(&context);
        CKtUiPathname saved;
        ASSERT_EQ(saved.Parse(c.name.c_str()), kPathOk);
        KtDwgFileHandle *handle = nullptr;
        EXPECT_EQ(helper.openToUpdDrawing(saved, handle), kInitDwgReady);
        EXPECT_EQ(doc->fileType, c.type);
        EXPECT_EQ(doc->name, c.name);
        EXPECT_EQ(handle != nullptr, c.handle);
        EXPECT_EQ(context.isReadOnly(), (c.type & 0x8000) != 0);
        if (c.type == 2)
            EXPECT_NE(data->_dxfFileHandle, nullptr);
        (void)KtDwgFileHandle::close(handle);
    }
    (void)KtDwgFileHandle::close(held);
}

// The open request without a name asks (on the command line while FILEDIA is 0) until a file
// passes: a missing file is reported and asked again, an address is skipped silently, an
// unsupported drawing ends the request.
TEST_F(TavoOpenFileHelperTest, RequestWithoutANameAsksUntilAFilePasses)
{
    PvFileTestInputScope input;

    struct FileDiaScope
    {
        ~FileDiaScope() { (void)TavoOpenDwgFileUtil::SetFileDia(former); }

        int former = TavoOpenDwgFileUtil::GetFileDia();
    } fileDia;

    ASSERT_EQ(TavoOpenDwgFileUtil::SetFileDia(0), 0);
    const std::wstring name = copyOf(kOpenHelperDwg2013, "example.dwg");
    const std::wstring newer = copyOf(kOpenHelperDwg2018, "newer.dwg");

    input.script().answers = {PvFileTestAnswer::typed(path("missing.dwg").c_str()),
                              PvFileTestAnswer::typed(L"http://host/plan.dwg"),
                              PvFileTestAnswer::typed(name.c_str())};
    {
        TavoOpenFileCtx context(doc, false, true);
        TavoOpenFileHelper helper(&context);
        EXPECT_EQ(helper.openDrawing(nullptr, false, nullptr), kInitDwgReady);
    }
    EXPECT_NE(doc->GetDatabase(), nullptr);
    EXPECT_EQ(input.script().requests, 3);
    ASSERT_EQ(g_openHelperBoxes.size(), 1u);
    EXPECT_EQ(g_openHelperBoxes[0], openHelperText(1205) + openHelperText(1206));
    ASSERT_EQ(shell.recent.size(), 1u);
    EXPECT_EQ(shell.recent[0], name);

    dropDrawing();
    input.script() = PvFileTestScript();
    input.script().answers = {PvFileTestAnswer::typed(newer.c_str()),
                              PvFileTestAnswer::typed(name.c_str())};
    {
        TavoOpenFileCtx context(doc, false, true);
        TavoOpenFileHelper helper(&context);
        EXPECT_EQ(helper.openForFile(nullptr), kInitCancelled);
    }
    EXPECT_EQ(input.script().requests, 1);
    EXPECT_EQ(doc->GetDatabase(), nullptr);

    // Input that fails ends the request instead of asking forever.
    input.script() = PvFileTestScript();
    input.script().answers = {PvFileTestAnswer{RTERROR, L"", L"", 0},
                              PvFileTestAnswer::typed(name.c_str())};
    {
        TavoOpenFileCtx context(doc, false, true);
        TavoOpenFileHelper helper(&context);
        EXPECT_EQ(helper.openForFile(nullptr), kInitCancelled);
    }
    EXPECT_EQ(input.script().requests, 1);
}

/// A reactor that names another file, or none, when a drawing is about to open, and writes down
/// the names of the open events. The name it is handed is the open road's own buffer of the
/// helper's name length.
class OpenHelperRenamer : public KtEditorReactor
{
public:
    void beginDwgOpen(const wchar_t *fileName) override
    {
        begun.emplace_back(fileName ? fileName : L"");
        if (fileName && replacement.size() < std::size_t(TavoOpenFileHelper::kNameLength))
            std::wmemcpy(const_cast<wchar_t *>(fileName), replacement.c_str(),
                         replacement.size() + 1);
    }

    void endDwgOpen(const wchar_t *fileName, KtDbDatabase *) override
    {
        ended.emplace_back(fileName ? fileName : L"<none>");
    }

    std::wstring replacement;
    std::vector<std::wstring> begun;
    std::vector<std::wstring> ended;
};

// A reactor of the begin-open event may name another drawing, which is checked and opened in
// place of the first; an emptied name cancels. The end event hears the name the open was given,
// or none when the drawing came from asking.
TEST_F(TavoOpenFileHelperTest, BeginOpenReactorMayReplaceOrDropTheName)
{
    KtRxEvent::rxInit();
    KtRxEventReactor::rxInit();
    KtEditorReactor::rxInit();
    KtEditor::rxInit();
    KtEditorImp::rxInit();
    ktrxBuildClassHierarchy();
    OpenHelperRenamer reactor;

    // The editor of the test, taken out again however the test ends.
    struct EditorScope
    {
        explicit EditorScope(KtEditorReactor *reactor) : m_reactor(reactor)
        {
            KtEditorImp::setKtEditorObj(&editor);
            editor.addReactor(reactor);
        }

        ~EditorScope()
        {
            editor.removeReactor(m_reactor);
            KtEditorImp::setKtEditorObj(former);
        }

        KtEditorImp *former = KtEditorImp::getKtEditorObj();
        KtEditorImp editor;
        KtEditorReactor *m_reactor;
    } scope(&reactor);

    const std::wstring first = copyOf(kOpenHelperDwg2013, "first.dwg");
    const std::wstring second = copyOf(kOpenHelperDwg2013, "second.dwg");
    reactor.replacement = second;
    EXPECT_EQ(open(first), kInitDwgReady);
    EXPECT_NE(doc->GetDatabase(), nullptr);
    EXPECT_EQ(doc->name, second);
    ASSERT_EQ(reactor.begun.size(), 1u);
    EXPECT_EQ(reactor.begun[0], first);
    ASSERT_EQ(reactor.ended.size(), 1u);
    EXPECT_EQ(reactor.ended[0], first);

    dropDrawing();
    reactor.replacement.clear();
    EXPECT_EQ(open(first), kInitCancelled);
    EXPECT_EQ(doc->GetDatabase(), nullptr);
    EXPECT_EQ(reactor.ended.size(), 1u);

    // A given name that fails brings the request back to asking; the drawing then chosen is
    // not the given one, so the end event hears no name.
    dropDrawing();

    struct FileDiaScope
    {
        ~FileDiaScope() { (void)TavoOpenDwgFileUtil::SetFileDia(former); }

        int former = TavoOpenDwgFileUtil::GetFileDia();
    } fileDia;

    ASSERT_EQ(TavoOpenDwgFileUtil::SetFileDia(0), 0);
    PvFileTestInputScope input;
    input.script().answers = {PvFileTestAnswer::typed(second.c_str())};
    reactor.replacement = second;
    reactor.ended.clear();
    EXPECT_EQ(open(path("missing.dwg")), kInitDwgReady);
    EXPECT_EQ(doc->name, second);
    ASSERT_EQ(reactor.ended.size(), 1u);
    EXPECT_EQ(reactor.ended[0], L"<none>");
}
