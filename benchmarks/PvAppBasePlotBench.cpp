// A print job of a corpus drawing to PDF: DoPrint of examples__edgeminer__3_us_main.dxf, its model
// space fitted to A4 through the print device onto the printer driver, against a bare QPdfWriter
// loop drawing the same lines with the same fit.
#include "ITavoGsManager.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtDbSymbolUtilities.h"
#include "KtRxModuleGlobal.h"
#include "PvDbSpaceContents.h"
#include "PvDbTestHost.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotInfo.h"
#include "PvPlotUtils.h"
#include "PvSysvarAccess.h"
#include "PvTestDocShell.h"
#include "TavoDocContext.h"
#include "TavoDynModuleManager.h"
#include "TavoGraphicSystem.h"
#include "TavoGraphics.h"
#include "TavoPlotManager.h"
#include "TavoUserPreference.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The drawing in an active document of the test shell whose graphics has a GS manager of the
/// bound graphics module, and the lines of its model space.
struct PlotBenchScene
{
    // Declared first, so it is built before the other members and destroyed after them; the
    // destructor body still calls it once the graphics are gone.
    PvDbTestHostScope host;
    std::unique_ptr<KtDbDatabase> db;
    std::unique_ptr<TavoGraphics> graphics;
    std::unique_ptr<PvTestAppShell> shell;
    std::vector<QLineF> lines;
    // Starts null, and uniting a null QRectF with another gives the other, so the first line sets
    // the box without pulling in the origin.
    QRectF box;
    // Stays false on every early return of the constructor. Both benchmarks test it before they
    // use the lines or the box.
    bool ok = false;

    PlotBenchScene()
    {
        // The shell registers the runtime classes before the graphics module is bound.
        shell = std::make_unique<PvTestAppShell>();
        // The || stops at the first failure, so the graphics module is not bound when module
        // management could not start. The return leaves db null, which the destructor checks for.
        if (!InitTavoModuleManagementSystem() || !TavoGraphicSystem::initialize(L"PvGraphics.dll"))
            return;
        (void)InitializeTavoSysVars();
        // The environment variable, read at run time, takes precedence over the directory compiled
        // in as a macro of the same name.
        const char *env = std::getenv("PV_CORPUS_DIR");
        const std::string dir = env ? env : PV_CORPUS_DIR;
        const std::string path = dir + "/dxf/ezdxf/examples__edgeminer__3_us_main.dxf";
        KtDbDatabase *read = nullptr;
        if (readDbByDocName(CStdStr<wchar_t>(std::wstring(path.begin(), path.end()).c_str()), read)
            != Tavo::eOk) {
            delete read;
            return;
        }
        // Ownership passes from the raw pointer to db here; until this point the failure path has
        // to delete it.
        db.reset(read);
        host.host.setWorkingDatabase(db.get());
        graphics = std::make_unique<TavoGraphics>();
        ITavoGsManager *manager = graphics->getGsManager();
        if (!manager)
            return;
        // The same model goes to the manager and to the database, so the destructor detaches it
        // from the database before it destroys the graphics.
        KtGsModel *model = manager->createMORVAModel();
        manager->setDBModel(model);
        db->setGsModel(model);
        manager->setDatabase(db.get());
        PvTestDwgDoc *doc = pvTestAddDrawingDocument(*shell, nullptr, graphics.get(), db.get());
        doc->title = L"3_us_main.dxf";
        TavoUserPreference::getUserPreference().FILEDIA = 0;
        pvForEachSpaceEntity(
                ktdbGetSymbolSvc()->blockModelSpaceId(db.get()), [&](KtDbEntity *entity) {
                    // Entities of other types are passed over, so the bare loop and the "lines"
                    // counter cover the KtDbLine entities only.
                    if (const KtDbLine *line = KtDbLine::cast(entity)) {
                        const KtGePoint3d a = line->startPoint();
                        const KtGePoint3d b = line->endPoint();
                        lines.emplace_back(a.x, a.y, b.x, b.y);
                        // normalized() matters because a line may run right to left or downwards.
                        // From (10, 5) to (2, 5) the raw width is -8; normalized, the rectangle
                        // starts at x 2 with width 8. Its height of 0 does not make it null, so it
                        // still widens the box.
                        box |= QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized();
                    }
                });
        ok = !lines.empty();
    }

    ~PlotBenchScene()
    {
        // Teardown order matters: the plot manager goes first, then the documents, which were
        // given raw pointers to the graphics and the database, then the shell, the graphics and
        // last the database. The host lets go of the working database just before that is deleted.
        TavoPlotManager::ReleaseSingleton();
        if (shell) {
            shell->docTemplate.docs.clear();
            shell.reset();
        }
        TavoDocContext::UninitialSharedData();
        if (db)
            db->setGsModel(nullptr);
        graphics.reset();
        host.host.setWorkingDatabase(nullptr);
        db.reset();
    }

    /// The record of the active document set up to fit the lines' box onto "DWG To PDF.pc5".
    PvPlotConfigData *record()
    {
        // The configuration belongs to the active document's context, so every call sets up the
        // same kind of record again and the caller must not delete it.
        PvPlotConfigContext *context =
                GetTavoAppCtxActiveDocContext()->getOrCreatePlotConfigContext();
        if (!tavoPlotOpenPrinterAndGetInfo(L"DWG To PDF.pc5", context))
            return nullptr;
        PvPlotConfigData *plot = context->getPlotConfigData();
        plot->plotType = 4;
        // QRectF calls the smaller y top, although y grows upwards in the drawing. For lines
        // between y 10 and y 50, top() is 10 and goes to winMinY, and bottom() is 50 and goes to
        // winMaxY.
        plot->winMinX = box.left();
        plot->winMinY = box.top();
        plot->winMaxX = box.right();
        plot->winMaxY = box.bottom();
        // Assigns the whole word, 0x414, so flags set earlier in the record do not survive.
        plot->plotLayoutFlag = 0x400 | 0x10 | 0x4;
        plot->scaleType = 0;
        return plot;
    }
};

QGuiApplication &plotBenchApplication()
{
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static and declared before it.
    static int argc = 1;
    static char name[] = "PvAppBasePlotBench";
    static char *argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return application;
}

PlotBenchScene &plotBenchScene()
{
    (void)plotBenchApplication();
    // The application is finished before this static is begun, and statics are destroyed in
    // reverse order, so the scene is torn down while the application still exists.
    static PlotBenchScene scene;
    return scene;
}

std::string plotBenchFile(const char *name)
{
    return (QDir::tempPath() + "/" + name).toStdString();
}

void BM_DoPrintToPdf(benchmark::State &state)
{
    PlotBenchScene &scene = plotBenchScene();
    // ok is tested first, so record() never runs on a scene that was only partly built. The set-up
    // happens before the loop and is not timed.
    PvPlotConfigData *plot = scene.ok ? scene.record() : nullptr;
    if (!plot) {
        state.SkipWithError("the drawing or the print set-up is missing");
        return;
    }
    const QString file = QString::fromStdString(plotBenchFile("pv-plot-bench-job.pdf"));
    for (auto _ : state) {
        // A new printer for each iteration, so its construction and set-up count towards the time,
        // as the writer's do in the bare loop.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // At 72 dots per inch one device unit is one PDF point, the same resolution as the bare
        // writer's.
        printer.setResolution(72);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        plot->printDevice = &printer;
        const TavoPlotJobStatus status = TavoPlotManager::GetSingleton()->DoPrint(L"");
        // The record holds a raw pointer to the printer on this stack frame. Clearing it before
        // the status test covers both the early return and the end of the iteration.
        plot->printDevice = nullptr;
        if (status != TavoPlotJobStatus::kPrinted) {
            state.SkipWithError("the job did not print");
            return;
        }
    }
    state.counters["lines"] = double(scene.lines.size());
}

void BM_BareQPdfWriterLines(benchmark::State &state)
{
    PlotBenchScene &scene = plotBenchScene();
    if (!scene.ok) {
        state.SkipWithError("the drawing is missing");
        return;
    }
    const QString file = QString::fromStdString(plotBenchFile("pv-plot-bench-bare.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(file);
        // Page size and resolution come before the painter and the width() and height() calls,
        // since the page's extent in device units follows from both.
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(72);
        QPainter painter(&writer);
        const QRectF page(0, 0, writer.width(), writer.height());
        // The smaller ratio fits both directions: for a page of 600 by 800 and a box of 1200 by
        // 800 the ratios are 0.5 and 1, and 0.5 is used.
        const double scale =
                std::min(page.width() / scene.box.width(), page.height() / scene.box.height());
        // Painter transforms reach a point in reverse order of the calls: the box's minimum corner
        // moves to the origin, the scale flips y, and the last shift is down by the page height.
        // That corner lands at (0, page height), the lower left of the page.
        painter.translate(0, page.height());
        painter.scale(scale, -scale);
        painter.translate(-scene.box.left(), -scene.box.top());
        // A pen of width 0 is cosmetic in Qt: it stays one device pixel wide whatever the scale.
        painter.setPen(QPen(Qt::black, 0));
        for (const QLineF &line : scene.lines)
            painter.drawLine(line);
        // Finishes the document within the iteration, so completing the PDF is part of the time.
        painter.end();
    }
    state.counters["lines"] = double(scene.lines.size());
}

} // namespace

BENCHMARK(BM_DoPrintToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQPdfWriterLines)->Unit(benchmark::kMillisecond);
