// Looking up support files among 2,000 files of a support folder through the finder's cached
// listings, against one stat call per lookup.
#include "TavoFindPathName.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFileCount = 2000;
// Five times the number of files. Lookup i takes file (i * 7) % 2000, and as 7 and 2000 share no
// factor, each file is looked up exactly five times, in steps of seven: lookup 300 takes file 100.
constexpr int kLookups = 10000;

// A temporary folder "cur" (the current folder, empty) and "sup" holding the files.
struct FindPathBenchFolders
{
    FindPathBenchFolders()
    {
        const char *tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset, so the folder is never made directly under the file
        // system root by accident of an empty prefix.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvfindbench.XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer that
        // ends in a null character.
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data()))
            return;
        // Set only once the folder exists. An empty root is how the benchmarks and the destructor
        // recognise that setup failed.
        root = buffer.data();
        std::filesystem::create_directory(root + "/cur");
        std::filesystem::create_directory(root + "/sup");
        for (int i = 0; i < kFileCount; ++i) {
            const std::string name = "support" + std::to_string(i) + ".shx";
            // Bare names without a folder, so the finder has to search for them.
            names.push_back(std::wstring(name.begin(), name.end()));
            std::ofstream(root + "/sup/" + name) << "x";
        }
        // Support folders are seldom changed while files are looked up in them; a folder
        // changed a moment ago is listed again at each check until its time is safely past.
        std::error_code error;
        const std::filesystem::path support(root + "/sup");
        // This has to follow the creation of the files, because each new file updates the folder's
        // time and would undo the shift of one hour.
        std::filesystem::last_write_time(
                support, std::filesystem::last_write_time(support, error) - std::chrono::hours(1),
                error);
    }

    ~FindPathBenchFolders()
    {
        // With an error code, remove_all reports failure without throwing, which matters in a
        // destructor.
        std::error_code error;
        if (!root.empty())
            std::filesystem::remove_all(root, error);
    }

    std::wstring wfolder(const char *name) const
    {
        const std::string folder = root + "/" + name;
        return std::wstring(folder.begin(), folder.end());
    }

    std::string root;
    std::vector<std::wstring> names;
};

FindPathBenchFolders &findPathBenchFolders()
{
    // Built at the first call, shared by both benchmarks and removed when the process ends.
    static FindPathBenchFolders folders;
    return folders;
}

void BM_FindPathListedLookups(benchmark::State &state)
{
    FindPathBenchFolders &folders = findPathBenchFolders();
    if (folders.root.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // The prefix is a global that the next lines point at the temporary folder, so a copy is kept
    // to restore after the loop.
    const CKtUiPathname savedPrefix(g_CurrentDirPrefix);
    (void)g_CurrentDirPrefix.ParseRelative(folders.wfolder("cur").c_str(), nullptr);
    (void)g_CurrentDirPrefix.AppendSlash();
    {
        // The inner block destroys the finder before TavoFindPathName::Exit is called below.
        TavoFindPathName finder;
        (void)finder.appendPath(folders.wfolder("cur").c_str());
        (void)finder.appendPath(folders.wfolder("sup").c_str());
        CStdStr<wchar_t> found;
        for (auto _ : state) {
            (void)finder.addPathCheckRef();
            // Counted after the path check reference has been taken and reported after it has been
            // given back, so the break on a miss leaves the two calls paired.
            int hits = 0;
            for (int i = 0; i < kLookups; ++i)
                hits += finder.FindExactFileName(folders.names[(i * 7) % kFileCount].c_str(),
                                                 &found)
                                ? 1
                                : 0;
            (void)finder.removePathCheckRef();
            benchmark::DoNotOptimize(hits);
            // A lookup that misses is cheaper than one that finds: timing misses would flatter
            // the listings.
            if (hits != kLookups) {
                state.SkipWithError("a support file was not found");
                break;
            }
        }
    }
    TavoFindPathName::Exit();
    // The failing path only breaks out of the loop, so it reaches this restore as well.
    g_CurrentDirPrefix.AssignCopy(savedPrefix);
    state.SetItemsProcessed(state.iterations() * kLookups);
}

BENCHMARK(BM_FindPathListedLookups)->Unit(benchmark::kMillisecond);

void BM_FindPathStatPerLookup(benchmark::State &state)
{
    FindPathBenchFolders &folders = findPathBenchFolders();
    if (folders.root.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // Full paths are put together beforehand, so the loop times the stat calls and not string
    // building.
    std::vector<std::string> paths;
    for (int i = 0; i < kFileCount; ++i)
        paths.push_back(folders.root + "/sup/support" + std::to_string(i) + ".shx");
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kLookups; ++i) {
            struct stat info;
            // The same stride as in the listed lookups, so both benchmarks ask for the same files
            // in the same order.
            hits += ::stat(paths[(i * 7) % kFileCount].c_str(), &info) == 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
        // A missing file would make this pass incomparable with the other benchmark, so here too
        // one miss ends the run with an error.
        if (hits != kLookups) {
            state.SkipWithError("a support file was not found");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}

BENCHMARK(BM_FindPathStatPerLookup)->Unit(benchmark::kMillisecond);

} // namespace
