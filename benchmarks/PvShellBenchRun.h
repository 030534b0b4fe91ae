// Whole runs of a program for the shell's benchmarks: a temporary folder removed with the object,
// and one run of a program as a child process under the offscreen platform, with its
// configuration, data and cache folders under a root folder of its own.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

/// A temporary folder removed with the object.
class PvBenchTempFolder
{
public:
    PvBenchTempFolder()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvshellbench.XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()))
            m_path = buffer.data();
    }

    ~PvBenchTempFolder()
    {
        if (!m_path.empty()) {
            std::error_code error;
            std::filesystem::remove_all(m_path, error);
        }
    }

    PvBenchTempFolder(const PvBenchTempFolder &) = delete;
    PvBenchTempFolder &operator=(const PvBenchTempFolder &) = delete;

    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

/// What one run cost: its wall time, the child's CPU time (user and system) and the most memory
/// it held resident at once.
struct PvShellBenchRun
{
    double wallSeconds = 0;
    double cpuSeconds = 0;
    /// The child's peak resident set, in MiB (the kernel's own high-water mark of the process).
    double peakMiB = 0;
    /// The child ended with code 0.
    bool ok = false;
};

/// Runs argv[0] with argv as its arguments, the offscreen platform, XDG_CONFIG_HOME,
/// XDG_DATA_HOME and XDG_CACHE_HOME in root's "config", "data" and "cache" (made when missing)
/// and the further variables given; its output goes to /dev/null.
inline PvShellBenchRun
pvRunShellBenchChild(const std::vector<std::string> &argv, const std::string &root,
                     const std::vector<std::pair<std::string, std::string>> &environment = {})
{
    PvShellBenchRun run;
    if (argv.empty())
        return run;
    const std::string config = root + "/config", data = root + "/data", cache = root + "/cache";
    std::error_code error;
    for (const std::string &folder : {config, data, cache})
        std::filesystem::create_directories(folder, error);
    std::vector<char *> arguments;
    for (const std::string &argument : argv)
        arguments.push_back(const_cast<char *>(argument.c_str()));
    arguments.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        return run;
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        for (const auto &variable : environment)
            ::setenv(variable.first.c_str(), variable.second.c_str(), 1);
        if (std::FILE *null = std::freopen("/dev/null", "w", stderr))
            (void)null;
        if (std::FILE *null = std::freopen("/dev/null", "w", stdout))
            (void)null;
        ::execv(arguments[0], arguments.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        return run;
    const auto end = std::chrono::steady_clock::now();
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    run.wallSeconds = std::chrono::duration<double>(end - start).count();
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakMiB = double(usage.ru_maxrss) / 1024; // kibibytes on this platform
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

/// The benchmark program's own temporary folder, made at the first call.
inline PvBenchTempFolder &pvShellBenchFolder()
{
    static PvBenchTempFolder temp;
    return temp;
}

/// Runs the child as pvRunShellBenchChild does and reads the milliseconds it wrote into result
/// (removed before the run); negative when the child failed or wrote none. run, when given,
/// gets what the run cost.
inline double pvTimeShellBenchChild(const std::vector<std::string> &argv, const std::string &root,
                                    const std::string &result, PvShellBenchRun *run = nullptr)
{
    std::error_code error;
    std::filesystem::remove(result, error);
    const PvShellBenchRun ran = pvRunShellBenchChild(argv, root);
    if (run)
        *run = ran;
    if (!ran.ok)
        return -1;
    std::ifstream in(result);
    double ms = -1;
    return (in >> ms) ? ms : -1;
}

/// In the child: writes ms with the given decimals into path and ends the process at once, so
/// that the shut-down is not part of what is timed.
[[noreturn]] inline void pvEndShellBenchChild(const char *path, double ms, int decimals)
{
    if (std::FILE *out = std::fopen(path, "w")) {
        std::fprintf(out, "%.*f\n", decimals, ms);
        std::fclose(out);
    }
    std::_Exit(0);
}

#ifdef PV_CORPUS_DIR
/// The corpus's drawing of many lines (PV_CORPUS_DIR in the environment names another corpus);
/// empty when it is missing.
inline const std::string &pvShellBenchLinesDrawing()
{
    static const std::string path = [] {
        const char *corpus = std::getenv("PV_CORPUS_DIR");
        const std::string file = std::string(corpus && *corpus ? corpus : PV_CORPUS_DIR)
                                 + "/dxf/ezdxf/examples__edgeminer__3_us_main.dxf";
        return std::filesystem::exists(file) ? file : std::string();
    }();
    return path;
}
#endif
