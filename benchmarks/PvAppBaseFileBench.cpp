// Saving and opening a document's drawing: the 200,000-LINE drawing of the DWG load benchmarks
// and the mixed drawing of the DWG load and save benchmarks. QSAVE through the save helper, which
// writes a flushed temporary file beside the target and renames it into place, against a plain
// saveAs of the same database; OPEN through the open helper, which checks the name, opens the
// file handle and builds the document's database through the creators, against readDwgFile with
// closeInput (every object read, as the open does). Items are entities. A case whose helper
// answers that nothing was saved or opened is reported as an error.
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDwgFileHandle.h"
#include "KtRxModuleGlobal.h"
#include "PvDwgBenchDrawing.h"
#include "PvDwgLineBenchDrawing.h"
#include "PvTestDocShell.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"
#include "TavoImpInternalServices.h"
#include "TavoOpenFileCtx.h"
#include "TavoOpenFileHelper.h"
#include "TavoSaveFileHelper.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "CKtUiPathname.h"

namespace {

enum FileBenchDrawing : int { kLinesDrawing = 0, kMixedDrawing = 1 };

const char *fileBenchStem(int drawing)
{
    return drawing == kMixedDrawing ? "mixed" : "lines";
}

int fileBenchEntities(int drawing)
{
    return drawing == kMixedDrawing ? kDwgBenchEntities : kDwgLoadBenchLines;
}

class FileBenchHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    TavoInternalServices *tavoInternalServices() override { return &internal; }

    TavoImpInternalServices internal;
};

/// The graphics of the document's view: a save takes its preview from the active view, which
/// stands for any view here.
class FileBenchGraphics : public TavoGraphics
{
public:
    KtGsView *activeGsView() const override
    {
        return reinterpret_cast<KtGsView *>(const_cast<char *>(&m_view));
    }

private:
    char m_view = 0;
};

/// A named drawing document of the shell.
class FileBenchDoc : public PvTestDwgDoc
{
public:
    bool IsNamedDrawing() const override { return named; }

    void SetIsNamedDrawing(bool isNamed) override { named = isNamed; }

    KtString GetDocumentNameStr() const override { return KtString(path.c_str()); }

    void name(const std::wstring &file)
    {
        path = file;
        documentName = std::make_unique<CKtUiPathname>();
        (void)documentName->Parse(path.c_str());
        named = true;
    }

    bool named = false;
    std::wstring path;
};

/// The host, the shell with one document and a private folder, made once for the run.
struct FileBenchSetting
{
    FileBenchSetting()
    {
        dwgBenchStartRuntime();
        (void)ktdbSetHostApplicationServices(&host);
        shell = std::make_unique<PvTestAppShell>();
        shell->docTemplate.docs.push_back(std::make_unique<FileBenchDoc>());
        doc = static_cast<FileBenchDoc *>(shell->docTemplate.docs.back().get());
        shell->mdiDocument = doc;
        doc->view->graphics = &graphics;
        doc->document()->setFormatForSave(KtAp::k2013Dwg);
        const char *root = std::getenv("TMPDIR");
        std::string pattern = std::string(root && *root ? root : "/tmp") + "/pvfilebench-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            dir = buffer.data();
    }

    ~FileBenchSetting()
    {
        releaseDocument();
        shell.reset();
        (void)ktdbSetHostApplicationServices(nullptr);
        if (!dir.empty()) {
            const std::string command = "rm -rf '" + dir + "'";
            (void)std::system(command.c_str());
        }
    }

    /// Lets go of the document's database and of its pending drawing file.
    void releaseDocument()
    {
        tavoSetCurrentDatabase(nullptr);
        host.setWorkingDatabase(nullptr);
        if (TavoDocData *data = GetTavoAppCtxActiveDocData())
            (void)KtDwgFileHandle::close(data->_pendingDwgFile);
        delete doc->GetDatabase();
        doc->SetDatabase(nullptr);
    }

    std::string file(int drawing, const char *suffix) const
    {
        return dir + "/" + fileBenchStem(drawing) + suffix;
    }

    FileBenchHost host;
    FileBenchGraphics graphics;
    std::unique_ptr<PvTestAppShell> shell;
    FileBenchDoc *doc = nullptr;
    std::string dir;
};

FileBenchSetting &fileBenchSetting()
{
    static FileBenchSetting setting;
    return setting;
}

std::wstring fileBenchWide(const std::string &path)
{
    return std::wstring(path.begin(), path.end());
}

/// Makes the drawing the document's database, current and working, named DIR/STEM.dwg and
/// saved there once; false when a step fails.
bool fileBenchDocumentDrawing(int drawing)
{
    FileBenchSetting &setting = fileBenchSetting();
    if (setting.dir.empty())
        return false;
    setting.releaseDocument();
    auto *db = new KtDbDatabase(true, false);
    setting.doc->SetDatabase(db);
    tavoSetCurrentDatabase(db);
    setting.host.setWorkingDatabase(db);
    if (!(drawing == kMixedDrawing ? dwgBenchFill(*db) : dwgLineBenchFill(*db)))
        return false;
    const std::wstring target = fileBenchWide(setting.file(drawing, ".dwg"));
    setting.doc->name(target);
    return db->saveAs(target.c_str(), false, KtDb::kDwgAC1027) == Tavo::eOk;
}

/// A file of the drawing for the open cases, DIR/STEM-open.dwg, written once per drawing.
const std::string &fileBenchOpenFile(int drawing)
{
    static std::string files[2];
    std::string &path = files[drawing == kMixedDrawing ? 1 : 0];
    if (!path.empty())
        return path;
    dwgBenchStartRuntime();
    FileBenchSetting &setting = fileBenchSetting();
    KtDbDatabase db(true, true);
    if (setting.dir.empty()
        || !(drawing == kMixedDrawing ? dwgBenchFill(db) : dwgLineBenchFill(db)))
        return path;
    const std::string target = setting.file(drawing, "-open.dwg");
    if (db.saveAs(fileBenchWide(target).c_str(), false, KtDb::kDwgAC1027) == Tavo::eOk)
        path = target;
    return path;
}

void BM_QSaveThroughSaveHelper(benchmark::State &state)
{
    const int drawing = int(state.range(0));
    if (!fileBenchDocumentDrawing(drawing)) {
        state.SkipWithError("the drawing could not be made and saved");
        return;
    }
    KtDbDatabase *db = fileBenchSetting().doc->GetDatabase();
    for (auto _ : state) {
        TavoQSaveFileHelper helper(db);
        if (!helper.doSaveFile()) {
            state.SkipWithError("QSAVE saved nothing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * fileBenchEntities(drawing));
    fileBenchSetting().releaseDocument();
}

void BM_PlainSaveAs(benchmark::State &state)
{
    const int drawing = int(state.range(0));
    if (!fileBenchDocumentDrawing(drawing)) {
        state.SkipWithError("the drawing could not be made and saved");
        return;
    }
    KtDbDatabase *db = fileBenchSetting().doc->GetDatabase();
    const std::wstring target = fileBenchWide(fileBenchSetting().file(drawing, "-plain.dwg"));
    for (auto _ : state) {
        if (db->saveAs(target.c_str(), false, KtDb::kDwgAC1027) != Tavo::eOk) {
            state.SkipWithError("saveAs failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * fileBenchEntities(drawing));
    fileBenchSetting().releaseDocument();
}

void BM_OpenThroughOpenHelper(benchmark::State &state)
{
    const int drawing = int(state.range(0));
    const std::string &path = fileBenchOpenFile(drawing);
    if (path.empty()) {
        state.SkipWithError("the drawing could not be saved");
        return;
    }
    FileBenchSetting &setting = fileBenchSetting();
    const std::wstring wide = fileBenchWide(path);
    for (auto _ : state) {
        state.PauseTiming();
        setting.releaseDocument();
        state.ResumeTiming();
        TavoOpenFileCtx context(setting.doc, false, false);
        TavoOpenFileHelper helper(&context);
        if (helper.openDrawing(wide.c_str(), false, nullptr) <= 7) {
            state.SkipWithError("OPEN opened nothing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * fileBenchEntities(drawing));
    setting.releaseDocument();
}

void BM_ReadDwgFileAlone(benchmark::State &state)
{
    const int drawing = int(state.range(0));
    const std::string &path = fileBenchOpenFile(drawing);
    if (path.empty()) {
        state.SkipWithError("the drawing could not be saved");
        return;
    }
    const std::wstring wide = fileBenchWide(path);
    for (auto _ : state) {
        KtDbDatabase db(false, true);
        if (db.readDwgFile(wide.c_str()) != Tavo::eOk
            || KtDbImpDatabase::of(&db)->closeInput(true) != Tavo::eOk) {
            state.SkipWithError("readDwgFile failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * fileBenchEntities(drawing));
}

} // namespace

BENCHMARK(BM_QSaveThroughSaveHelper)
        ->Arg(kLinesDrawing)
        ->Arg(kMixedDrawing)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
BENCHMARK(BM_PlainSaveAs)
        ->Arg(kLinesDrawing)
        ->Arg(kMixedDrawing)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
BENCHMARK(BM_OpenThroughOpenHelper)
        ->Arg(kLinesDrawing)
        ->Arg(kMixedDrawing)
        ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDwgFileAlone)
        ->Arg(kLinesDrawing)
        ->Arg(kMixedDrawing)
        ->Unit(benchmark::kMillisecond);
