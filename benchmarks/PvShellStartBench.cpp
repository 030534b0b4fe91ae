// Whole processes of the viewer program against a bare QApplication showing a QMainWindow, both
// under the offscreen platform with their configuration, data and cache folders in a temporary
// folder. Start-up: the wall time from the start of the process to its end when it quits at its
// first idle tick (the bare program: at its first pass of the event loop), shut-down included;
// the counters are medians over the iterations, the two programs run in turn. Memory: the peak
// resident set of the child as the kernel counts it, that is what the empty program holds with
// every library it loads at start-up mapped and its main window shown. PV_BENCH_VIEWER_PROGRAM,
// when set, names another build's viewer to measure in the same runs (a before and after).
// Idle: the CPU time (user + system, of the child) of a run that quits after 10 s, with the
// CPU time of the start-up run taken off as well.

#include "PvShellBenchRun.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// The viewer program measured: this build's, or the one PV_BENCH_VIEWER_PROGRAM names.
const char *viewerProgram()
{
    const char *other = std::getenv("PV_BENCH_VIEWER_PROGRAM");
    return other && *other ? other : PV_VIEWER_PROGRAM;
}

/// Runs program with the quit time given.
PvShellBenchRun runProgram(const char *program, const std::string &root, int quitAfterMs)
{
    return pvRunShellBenchChild({program}, root,
                                {{"PV_SHELL_QUIT_AFTER_MS", std::to_string(quitAfterMs)}});
}

/// The median of values (the mean of the middle two for an even count); 0 for none.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartToFirstIdle(benchmark::State &state)
{
    PvBenchTempFolder root;
    // The first run fills the user data folder; the measured ones start on a filled one.
    (void)runProgram(viewerProgram(), root.path() + "/viewer", 0);
    std::vector<double> viewer, bare, viewerCpu, bareCpu, viewerPeak, barePeak, ratio;
    for (auto _ : state) {
        const PvShellBenchRun v = runProgram(viewerProgram(), root.path() + "/viewer", 0);
        const PvShellBenchRun b = runProgram(PV_BASELINE_PROGRAM, root.path() + "/bare", 0);
        if (!v.ok || !b.ok) {
            state.SkipWithError("a program did not end with code 0");
            return;
        }
        state.SetIterationTime(v.wallSeconds);
        viewer.push_back(v.wallSeconds);
        bare.push_back(b.wallSeconds);
        viewerCpu.push_back(v.cpuSeconds);
        bareCpu.push_back(b.cpuSeconds);
        viewerPeak.push_back(v.peakMiB);
        barePeak.push_back(b.peakMiB);
        // Pair by pair: a drift of the machine's speed moves both runs of a pair alike.
        ratio.push_back(b.wallSeconds > 0 ? v.wallSeconds / b.wallSeconds : 0);
    }
    state.counters["viewer_ms"] = 1000 * median(viewer);
    state.counters["bare_ms"] = 1000 * median(bare);
    state.counters["wall_ratio"] = median(ratio);
    state.counters["viewer_cpu_ms"] = 1000 * median(viewerCpu);
    state.counters["bare_cpu_ms"] = 1000 * median(bareCpu);
    state.counters["viewer_peak_mib"] = median(viewerPeak);
    state.counters["bare_peak_mib"] = median(barePeak);
    state.counters["peak_ratio"] = median(barePeak) > 0 ? median(viewerPeak) / median(barePeak) : 0;
}

BENCHMARK(BM_StartToFirstIdle)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_IdleCpu10s(benchmark::State &state)
{
    PvBenchTempFolder root;
    (void)runProgram(viewerProgram(), root.path() + "/viewer", 0);
    for (auto _ : state) {
        const PvShellBenchRun v0 = runProgram(viewerProgram(), root.path() + "/viewer", 0);
        const PvShellBenchRun b0 = runProgram(PV_BASELINE_PROGRAM, root.path() + "/bare", 0);
        const PvShellBenchRun v = runProgram(viewerProgram(), root.path() + "/viewer", 10000);
        const PvShellBenchRun b = runProgram(PV_BASELINE_PROGRAM, root.path() + "/bare", 10000);
        if (!v0.ok || !b0.ok || !v.ok || !b.ok) {
            state.SkipWithError("a program did not end with code 0");
            return;
        }
        state.SetIterationTime(v.cpuSeconds);
        state.counters["viewer_cpu_s"] = v.cpuSeconds;
        state.counters["bare_cpu_s"] = b.cpuSeconds;
        state.counters["cpu_ratio"] = b.cpuSeconds > 0 ? v.cpuSeconds / b.cpuSeconds : 0;
        const double viewerIdle = v.cpuSeconds - v0.cpuSeconds,
                     bareIdle = b.cpuSeconds - b0.cpuSeconds;
        state.counters["viewer_idle_cpu_s"] = viewerIdle;
        state.counters["bare_idle_cpu_s"] = bareIdle;
        state.counters["idle_cpu_ratio"] = bareIdle > 0 ? viewerIdle / bareIdle : 0;
        state.counters["viewer_wall_s"] = v.wallSeconds;
        state.counters["bare_wall_s"] = b.wallSeconds;
        state.counters["viewer_peak_mib"] = v.peakMiB;
        state.counters["bare_peak_mib"] = b.peakMiB;
    }
}

BENCHMARK(BM_IdleCpu10s)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
