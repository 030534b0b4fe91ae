// ZOOM Extents and PAN as the user has them: in a whole run of the program under the offscreen
// platform on the corpus's 3_us_main.dxf (10,052 LINE) in a drawing view of 1280 × 1024 pixels,
// 100 ZOOM Extents (the View menu's macro) and 100 PAN by two typed points, each command run to
// its end and followed by a repaint of the view, against 100 repaints alone. Each benchmark is a
// fresh process: this program runs itself with --zoom-child, which opens the drawing, waits for
// its first frame, times the steps and ends the process.

#include "ITavoCoreUserIO.h"
#include "PvApplication.h"
#include "PvKeyMacro.h"
#include "PvShellBenchRun.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DrawingDoc.h"
#include "DrawingView.h"
#include "DrawingWindow.h"
#include "QKtEditorReactor.h"
#include "Workbench.h"

namespace {

constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 1024;
constexpr int kSteps = 100;

enum class Step { kRepaint, kZoomExtents, kPan };

// ---- the child: the viewer on the drawing -------------------------------------------------------

/// Set in a child run: which steps it times, and where it writes the milliseconds per step.
Step g_step = Step::kRepaint;
const char *g_resultPath = nullptr;

/// Counts the commands that came to an end, however they ended.
class EndedCommands : public QKtEditorReactor
{
public:
    void commandEnded(const wchar_t *name) override
    {
        QKtEditorReactor::commandEnded(name);
        ++ended;
    }

    void commandCancelled(const wchar_t *name) override
    {
        QKtEditorReactor::commandCancelled(name);
        ++ended;
    }

    void commandFailed(const wchar_t *name) override
    {
        QKtEditorReactor::commandFailed(name);
        ++ended;
    }

    int ended = 0;
};

class StepTimer : public QObject
{
public:
    explicit StepTimer(QObject *parent) : QObject(parent) { m_clock.start(); }

    void tick()
    {
        auto *app = qobject_cast<PVUI::Application *>(QCoreApplication::instance());
        PVUI::DrawingWindow *window =
                app && app->workbench() ? app->workbench()->currentDrawingWindow() : nullptr;
        PVUI::DrawingView *view = window ? window->view() : nullptr;
        PVUI::DrawingDoc *doc = view ? view->dwgDoc() : nullptr;
        if (m_busy || !doc || !doc->GetDatabase() || !doc->isInitialized() || !view->isVisible())
            return;
        m_busy = true;
        // The view takes the size of the benchmark: the window grows by what the view lacks.
        QMainWindow *main = app->mainWindow();
        if (view->width() != kViewWidth || view->height() != kViewHeight) {
            main->resize(main->width() + kViewWidth - view->width(),
                         main->height() + kViewHeight - view->height());
            m_settled.start();
            m_busy = false;
            return;
        }
        // The first frames, and the regeneration behind them, are not part of the steps.
        if (!m_settled.isValid() || m_settled.elapsed() < 3000) {
            if (!m_settled.isValid())
                m_settled.start();
            m_busy = false;
            return;
        }
        run(app, view, doc);
    }

private:
    /// Lets the program work until count commands have ended; false when that takes too long.
    bool waitForCommands(int count)
    {
        QElapsedTimer waited;
        waited.start();
        while (m_commands->ended < count) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (waited.elapsed() > 20000)
                return false;
        }
        return true;
    }

    void run(PVUI::Application *app, PVUI::DrawingView *view, PVUI::DrawingDoc *doc)
    {
        TavoDocContext *context = doc->GetTavoDocContext();
        ITavoCoreUserIO *input = context ? context->coreUserIO() : nullptr;
        QAction *extents = nullptr;
        for (QAction *menu : app->mainWindow()->menuBar()->actions())
            if (menu->menu() && menu->text().remove(QLatin1Char('&')) == QLatin1String("View"))
                for (QAction *entry : menu->menu()->actions())
                    if (entry->text().remove(QLatin1Char('&')) == QLatin1String("Zoom Extents"))
                        extents = entry;
        if (!input || !extents)
            std::_Exit(4);
        // Made now: a reactor joins the editor that is there when it is made.
        m_commands = std::make_unique<EndedCommands>();
        // PAN asks for its points at the command line when a program types them, as a script
        // or a menu macro does.
        if (TavoDocData *data = ktedDocDataByDocContext(context))
            data->_scriptCmdLineState |= 0x1;

        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kSteps; ++i) {
            if (g_step == Step::kZoomExtents) {
                extents->trigger();
            } else if (g_step == Step::kPan) {
                PVUI::pvPostBuiltInKeyMacro(input, i % 2 == 0
                                                           ? QStringLiteral("^C^C_pan 0,0 10,10")
                                                           : QStringLiteral("^C^C_pan 10,10 0,0"));
            }
            if (g_step != Step::kRepaint && !waitForCommands(m_started + i + 1))
                std::_Exit(5);
            view->repaint();
        }
        pvEndShellBenchChild(g_resultPath, double(clock.nsecsElapsed()) / 1e6 / kSteps, 4);
    }

    std::unique_ptr<EndedCommands> m_commands;
    const int m_started = 0;
    QElapsedTimer m_clock;
    QElapsedTimer m_settled;
    bool m_busy = false;
};

void watchTheSteps()
{
    if (!g_resultPath)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    auto *timer = new QTimer(app);
    auto *steps = new StepTimer(app);
    QObject::connect(timer, &QTimer::timeout, steps, [steps] { steps->tick(); });
    timer->start(50);
    // A run that never gets to its steps ends on its own.
    QTimer::singleShot(300000, app, [] { std::_Exit(3); });
}
Q_COREAPP_STARTUP_FUNCTION(watchTheSteps)

int runChild(const char *step, const char *drawing, const char *result)
{
    g_step = std::strcmp(step, "zoom") == 0  ? Step::kZoomExtents
             : std::strcmp(step, "pan") == 0 ? Step::kPan
                                             : Step::kRepaint;
    g_resultPath = result;
    char name[] = "MorvaViewer";
    std::vector<char> path(drawing, drawing + std::strlen(drawing) + 1);
    char *argv[] = {name, path.data(), nullptr};
    int argc = 2;
    return PVUI::pvShellMain(argc, argv);
}

// ---- the parent: the benchmarks -----------------------------------------------------------------

std::string g_self;

/// One run of the viewer stepping step; the milliseconds per step, negative on failure.
double timeOneRun(const char *step)
{
    const std::string root = pvShellBenchFolder().path() + "/run";
    const std::string result = root + "/step-ms.txt";
    return pvTimeShellBenchChild({g_self, "--zoom-child", step, pvShellBenchLinesDrawing(), result},
                                 root, result);
}

void BM_StepWithRepaint(benchmark::State &state, const char *step)
{
    if (pvShellBenchLinesDrawing().empty()) {
        state.SkipWithError("the drawing is missing");
        return;
    }
    for (auto _ : state) {
        const double ms = timeOneRun(step);
        if (ms < 0) {
            state.SkipWithError("the viewer did not get through its steps");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
    state.counters["steps_per_run"] = kSteps;
}

} // namespace

BENCHMARK_CAPTURE(BM_StepWithRepaint, repaint_alone, "repaint")
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepWithRepaint, zoom_extents, "zoom")
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepWithRepaint, pan_two_points, "pan")
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--zoom-child") == 0)
        return runChild(argv[2], argv[3], argv[4]);
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
