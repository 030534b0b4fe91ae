// Opening a large drawing in the viewer: the time from the file-open request that reaches the
// application (the workbench hands it to the template's OpenDocumentFile at once) to the end of
// the first paint of the drawing's view that shows every entity of the drawing, in a whole run
// of the program under the offscreen platform, against reading the same file alone into a
// database: dxfIn for the corpus's 3_us_main.dxf (10,052 LINE); for the mixed 200,000-entity
// drawing of the DWG benchmarks and for the plan-like mixed drawing of the load benchmarks,
// readDwgFile with every object read of each written once as AC1027 into a temporary folder, and
// dxfIn of each written there as text DXF.
//
// The first painted frame that counts is the first paint of the view after its regeneration has
// ended: every view of its device holds a valid cache and knows the extents of what it drew. The
// regeneration reports its progress, which lets events in: a paint handled then shows a frame
// from before the regeneration (or none), and ending the run there timed a fraction of the open.
// The first regeneration of a view draws what its visible field shows; the view regenerates
// within its whole virtual boundary (what later pans and zooms are painted from) once that frame
// is shown. BM_OpenToWholeBoundary times the open to the paint that follows that regeneration.
//
// Reading alone is timed twice: again and again in this process (BM_ReadAlone), and, as the open
// is, once per fresh process (BM_ReadAloneFreshProcess, --read-child).
//
// Each run of the program is a fresh process: this program runs itself with --open-child, which
// starts the viewer on the drawing, times the open and ends the process after the first frame.

#include "ITavoGsDevice.h"
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtGeExtents3d.h"
#include "KtGsView.h"
#include "PvApplication.h"
#include "PvDwgBenchDrawing.h"
#include "PvMixedBenchDrawing.h"
#include "PvShellBenchRun.h"
#include "TavoGraphics.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "DrawingDoc.h"
#include "DrawingView.h"
#include "DrawingViewPrivate.h"

namespace {

// ---- the child: the viewer on the drawing -------------------------------------------------------

/// Set in a child run: where it writes the milliseconds from the open request to the first frame.
const char *g_resultPath = nullptr;
/// Set in a child run that waits for the frame of the whole virtual boundary.
bool g_wholeBoundary = false;

/// Whether view paints a whole frame of its drawing: its document is set up and every view of
/// its graphics device has regenerated (a valid cache and the extents of what it drew). During a
/// regeneration the cache is invalid and the extents are being measured anew.
bool showsTheWholeDrawing(const PVUI::DrawingView &view)
{
    const PVUI::DrawingDoc *document = view.dwgDoc();
    if (!document || !document->GetDatabase() || !document->isInitialized())
        return false;
    TavoGraphics *graphics = view.viewPrivate() ? view.viewPrivate()->GetGraphics() : nullptr;
    const ITavoGsDevice *device = graphics ? graphics->getDisplayDevice() : nullptr;
    if (!device || device->numViews() < 1)
        return false;
    for (int i = 0; i < device->numViews(); ++i) {
        const KtGsView *gsView = device->viewAt(i);
        KtGeExtents3d drawn;
        if (!gsView || !gsView->isValid() || !gsView->dcsWorldExtend(drawn, false))
            return false;
    }
    return !g_wholeBoundary || !device->hasNarrowedView();
}

/// Notes the open request and the first paint of a view that shows the whole drawing; once that
/// paint has ended writes the time and ends the process.
class OpenTimer : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *target, QEvent *event) override
    {
        if (event->type() == QEvent::FileOpen && !m_clock.isValid()) {
            m_clock.start();
        } else if (event->type() == QEvent::Paint && m_clock.isValid() && !m_painted) {
            const auto *view = qobject_cast<PVUI::DrawingView *>(target);
            if (view && showsTheWholeDrawing(*view)) {
                m_painted = true;
                // Runs once the paint event has been handled.
                QTimer::singleShot(0, this, [this] { done(); });
            }
        }
        return false;
    }

private:
    void done() { pvEndShellBenchChild(g_resultPath, double(m_clock.nsecsElapsed()) / 1e6, 3); }

    QElapsedTimer m_clock;
    bool m_painted = false;
};

void watchTheOpen()
{
    if (!g_resultPath)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new OpenTimer(app));
    // A run that never paints ends on its own.
    QTimer::singleShot(300000, app, [] { std::_Exit(3); });
}
Q_COREAPP_STARTUP_FUNCTION(watchTheOpen)

int runChild(const char *drawing, const char *result, bool wholeBoundary)
{
    g_resultPath = result;
    g_wholeBoundary = wholeBoundary;
    char name[] = "MorvaViewer";
    std::vector<char> path(drawing, drawing + std::strlen(drawing) + 1);
    char *argv[] = {name, path.data(), nullptr};
    int argc = 2;
    return PVUI::pvShellMain(argc, argv);
}

// ---- the parent: the benchmarks -----------------------------------------------------------------

std::string g_self;

/// One run of the viewer on drawing; the milliseconds to the first frame (with wholeBoundary, to
/// the frame of the whole virtual boundary), negative on failure. cpuSeconds: the child's whole
/// CPU time (start-up included).
double timeOneOpen(const std::string &drawing, double &cpuSeconds, bool wholeBoundary)
{
    const std::string root = pvShellBenchFolder().path() + "/run";
    const std::string result = root + "/open-ms.txt";
    PvShellBenchRun run;
    const double ms = pvTimeShellBenchChild(
            {g_self, wholeBoundary ? "--whole-child" : "--open-child", drawing, result}, root,
            result, &run);
    if (run.ok)
        cpuSeconds = run.cpuSeconds;
    return ms;
}

std::wstring wide(const std::string &path)
{
    return std::wstring(path.begin(), path.end());
}

/// The drawing fill makes, written once into the temporary folder as NAME-AC1027.dwg and as
/// NAME-text.dxf; the path of the form asked for (dwg: the DWG one), empty when a step failed.
const std::string &benchDrawing(bool (*fill)(KtDbDatabase &), const char *name, bool dwg)
{
    struct Written
    {
        std::string dwg, dxf;
    };

    static std::vector<std::pair<bool (*)(KtDbDatabase &), Written>> written;
    for (const auto &entry : written)
        if (entry.first == fill)
            return dwg ? entry.second.dwg : entry.second.dxf;
    dwgBenchStartRuntime();
    Written files;
    KtDbDatabase db(true, true);
    if (!pvShellBenchFolder().path().empty() && fill(db)) {
        const BenchDrawingForm dwgForm = {"AC1027.dwg", true, 0, KtDb::kDwgAC1027};
        const BenchDrawingForm &dxfForm = kBenchDrawingForms[0]; // text at 16 decimals
        const std::string dwgPath = benchDrawingPath(pvShellBenchFolder().path(), name, dwgForm);
        const std::string dxfPath = benchDrawingPath(pvShellBenchFolder().path(), name, dxfForm);
        if (benchDrawingSaveAs(db, dwgPath, dwgForm) == Tavo::eOk)
            files.dwg = dwgPath;
        if (benchDrawingSaveAs(db, dxfPath, dxfForm) == Tavo::eOk)
            files.dxf = dxfPath;
    }
    written.emplace_back(fill, files);
    return dwg ? written.back().second.dwg : written.back().second.dxf;
}

const std::string &mixedDwg()
{
    return benchDrawing(dwgBenchFill, "mixed", true);
}

const std::string &mixedDxf()
{
    return benchDrawing(dwgBenchFill, "mixed", false);
}

const std::string &planDwg()
{
    return benchDrawing(mixedBenchFill, "plan", true);
}

const std::string &planDxf()
{
    return benchDrawing(mixedBenchFill, "plan", false);
}

/// Reads path into a new database (DWG with every object read, or DXF) and deletes it; the
/// milliseconds the read took, negative when the drawing did not load. The runtime is started.
double readOnce(const std::string &path, bool dwg)
{
    const std::wstring name = wide(path);
    const auto start = std::chrono::steady_clock::now();
    auto *db = new KtDbDatabase(false, true);
    const Tavo::ErrorStatus es = dwg ? (db->readDwgFile(name.c_str()) == Tavo::eOk
                                                ? KtDbImpDatabase::of(db)->closeInput(true)
                                                : Tavo::eInvalidInput)
                                     : db->dxfIn(name.c_str());
    const auto end = std::chrono::steady_clock::now();
    delete db;
    return es == Tavo::eOk ? std::chrono::duration<double, std::milli>(end - start).count() : -1;
}

void timeOpens(benchmark::State &state, const std::string &(*drawing)(), bool wholeBoundary)
{
    const std::string &path = drawing();
    if (path.empty()) {
        state.SkipWithError("the drawing is missing");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        double seconds = 0;
        const double ms = timeOneOpen(path, seconds, wholeBoundary);
        if (ms < 0) {
            state.SkipWithError("the viewer painted no frame of the drawing");
            return;
        }
        cpu += seconds;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["process_cpu_s"] = cpu / double(state.iterations());
}

void BM_OpenToFirstFrame(benchmark::State &state, const std::string &(*drawing)())
{
    timeOpens(state, drawing, false);
}

void BM_OpenToWholeBoundary(benchmark::State &state, const std::string &(*drawing)())
{
    timeOpens(state, drawing, true);
}

void BM_ReadAlone(benchmark::State &state, const std::string &(*drawing)(), bool dwg)
{
    const std::string &path = drawing();
    if (path.empty()) {
        state.SkipWithError("the drawing is missing");
        return;
    }
    dwgBenchStartRuntime();
    for (auto _ : state) {
        const double ms = readOnce(path, dwg);
        if (ms < 0) {
            state.SkipWithError("the drawing did not load");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}

/// The child of a fresh-process read: reads the drawing as BM_ReadAlone does, once, in a process
/// of its own, and writes the milliseconds; ends with 3 when the drawing did not load.
int runReadChild(const char *drawing, const char *result, bool dwg)
{
    dwgBenchStartRuntime();
    const double ms = readOnce(drawing, dwg);
    if (ms < 0)
        std::_Exit(3);
    pvEndShellBenchChild(result, ms, 3);
}

/// Reading alone as the open is timed: each run a fresh process, so that its memory and caches
/// start as cold as the viewer's do. BM_ReadAlone reads again and again in one process.
void BM_ReadAloneFreshProcess(benchmark::State &state, const std::string &(*drawing)(), bool dwg)
{
    const std::string &path = drawing();
    if (path.empty()) {
        state.SkipWithError("the drawing is missing");
        return;
    }
    const std::string root = pvShellBenchFolder().path() + "/read";
    const std::string result = root + "/read-ms.txt";
    for (auto _ : state) {
        const double ms = pvTimeShellBenchChild(
                {g_self, "--read-child", path, result, dwg ? "dwg" : "dxf"}, root, result);
        if (ms < 0) {
            state.SkipWithError("the drawing did not load");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_OpenToFirstFrame, lines_dxf, pvShellBenchLinesDrawing)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAlone, lines_dxf, pvShellBenchLinesDrawing, false)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, mixed_dwg, mixedDwg)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToWholeBoundary, mixed_dwg, mixedDwg)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAlone, mixed_dwg, mixedDwg, true)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAloneFreshProcess, mixed_dwg, mixedDwg, true)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, mixed_dxf, mixedDxf)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToWholeBoundary, mixed_dxf, mixedDxf)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAlone, mixed_dxf, mixedDxf, false)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAloneFreshProcess, mixed_dxf, mixedDxf, false)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, plan_dwg, planDwg)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAlone, plan_dwg, planDwg, true)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, plan_dxf, planDxf)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAlone, plan_dxf, planDxf, false)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--open-child") == 0)
        return runChild(argv[2], argv[3], false);
    if (argc == 4 && std::strcmp(argv[1], "--whole-child") == 0)
        return runChild(argv[2], argv[3], true);
    if (argc == 5 && std::strcmp(argv[1], "--read-child") == 0)
        return runReadChild(argv[2], argv[3], std::strcmp(argv[4], "dwg") == 0);
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
