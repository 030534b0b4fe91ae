// Whole processes of the viewer program against a bare QApplication showing a QMainWindow, both
// under the offscreen platform with their configuration, data and cache folders in a temporary
// folder. Start-up: the wall time from the start of the process to its end when it quits at its
// first idle tick (the bare program: at its first pass of the event loop), shut-down included.
// Idle: the CPU time (user + system, of the child) of a run that quits after 10 s, with the
// CPU time of the start-up run taken off as well.

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct RunCost
{
    double wallSeconds = 0;
    double cpuSeconds = 0;
    bool ok = false;
};

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

/// A temporary folder removed with the object.
class TempFolder
{
public:
    TempFolder()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvshellbench.XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()))
            m_path = buffer.data();
    }

    ~TempFolder()
    {
        if (!m_path.empty()) {
            std::error_code error;
            std::filesystem::remove_all(m_path, error);
        }
    }

    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

/// Runs program with the offscreen platform, the XDG folders under root and the quit time given.
RunCost runProgram(const char *program, const std::string &root, int quitAfterMs)
{
    RunCost cost;
    const std::string config = root + "/config", data = root + "/data", cache = root + "/cache";
    std::error_code error;
    for (const std::string &folder : {config, data, cache})
        std::filesystem::create_directories(folder, error);
    const std::string quit = std::to_string(quitAfterMs);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        return cost;
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        ::setenv("PV_SHELL_QUIT_AFTER_MS", quit.c_str(), 1);
        if (std::FILE *null = std::freopen("/dev/null", "w", stderr))
            (void)null;
        if (std::FILE *null = std::freopen("/dev/null", "w", stdout))
            (void)null;
        ::execl(program, program, static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        return cost;
    const auto end = std::chrono::steady_clock::now();
    cost.wallSeconds = std::chrono::duration<double>(end - start).count();
    cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return cost;
}

void BM_StartToFirstIdle(benchmark::State &state)
{
    TempFolder root;
    // The first run fills the user data folder; the measured ones start on a filled one.
    (void)runProgram(PV_VIEWER_PROGRAM, root.path() + "/viewer", 0);
    double viewer = 0, bare = 0, viewerCpu = 0, bareCpu = 0;
    for (auto _ : state) {
        const RunCost v = runProgram(PV_VIEWER_PROGRAM, root.path() + "/viewer", 0);
        const RunCost b = runProgram(PV_BASELINE_PROGRAM, root.path() + "/bare", 0);
        if (!v.ok || !b.ok) {
            state.SkipWithError("a program did not end with code 0");
            return;
        }
        state.SetIterationTime(v.wallSeconds);
        viewer += v.wallSeconds;
        bare += b.wallSeconds;
        viewerCpu += v.cpuSeconds;
        bareCpu += b.cpuSeconds;
    }
    const double n = double(state.iterations());
    state.counters["viewer_ms"] = 1000 * viewer / n;
    state.counters["bare_ms"] = 1000 * bare / n;
    state.counters["wall_ratio"] = bare > 0 ? viewer / bare : 0;
    state.counters["viewer_cpu_ms"] = 1000 * viewerCpu / n;
    state.counters["bare_cpu_ms"] = 1000 * bareCpu / n;
}

BENCHMARK(BM_StartToFirstIdle)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_IdleCpu10s(benchmark::State &state)
{
    TempFolder root;
    (void)runProgram(PV_VIEWER_PROGRAM, root.path() + "/viewer", 0);
    for (auto _ : state) {
        const RunCost v0 = runProgram(PV_VIEWER_PROGRAM, root.path() + "/viewer", 0);
        const RunCost b0 = runProgram(PV_BASELINE_PROGRAM, root.path() + "/bare", 0);
        const RunCost v = runProgram(PV_VIEWER_PROGRAM, root.path() + "/viewer", 10000);
        const RunCost b = runProgram(PV_BASELINE_PROGRAM, root.path() + "/bare", 10000);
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
    }
}

BENCHMARK(BM_IdleCpu10s)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
