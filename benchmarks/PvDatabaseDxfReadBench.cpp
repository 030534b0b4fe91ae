// Decoding DXF groups with the group input stream over a ~35 MB drawing made by repeating the
// entities of a corpus drawing, in text form and as its binary twin, against a plain line scan
// of the text that parses codes and numbers with std::from_chars and keeps nothing else. Then
// the whole load: KtDbDatabase::dxfIn of a complete drawing whose LINEs are repeated to the same
// size, text and binary, against the bare pass over those same bytes.
#include "KtDbDatabase.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDxfBenchDrawing.h"
#include "PvDxfLoadBenchLoop.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// The drawing's header section, its entities repeated to the target size, and the end.
struct DxfBenchFiles
{
    std::string text;
    std::string binary;
    bool ok = false;

    DxfBenchFiles()
    {
        const char *env = std::getenv("PV_CORPUS_DIR");
        const std::string dir = env ? env : PV_CORPUS_DIR;
        std::ifstream in(dir + "/dxf/ezdxf/examples__edgeminer__3_us_main.dxf", std::ios::binary);
        const std::string source{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
        const std::vector<DxfBenchGroup> all = dxfBenchGroups(source);
        std::vector<DxfBenchGroup> head, entities;
        std::size_t i = 0;
        for (; i < all.size(); ++i) {
            head.push_back(all[i]);
            if (all[i].code == 0 && all[i].value == "ENDSEC")
                break;
        }
        bool inEntities = false;
        for (++i; i < all.size(); ++i) {
            if (all[i].code == 2 && all[i].value == "ENTITIES") {
                inEntities = true;
                continue;
            }
            if (inEntities && all[i].code == 0 && all[i].value == "ENDSEC")
                break;
            if (inEntities)
                entities.push_back(all[i]);
        }
        if (entities.empty())
            return;
        std::vector<DxfBenchGroup> groups = head;
        groups.push_back({0, "SECTION"});
        groups.push_back({2, "ENTITIES"});
        std::size_t size = 0;
        while (size < kDxfBenchTarget)
            for (const DxfBenchGroup &g : entities) {
                groups.push_back(g);
                size += g.value.size() + 6;
            }
        groups.push_back({0, "ENDSEC"});
        groups.push_back({0, "EOF"});
        for (const DxfBenchGroup &g : groups) {
            text += std::to_string(g.code) + "\r\n" + g.value + "\r\n";
            binary += dxfBenchEncode(g);
        }
        binary.insert(0, std::string("AutoCAD Binary DXF\r\n\x1a\0", 22));
        ok = true;
    }
};

const DxfBenchFiles &dxfBenchFiles()
{
    static const DxfBenchFiles files;
    return files;
}

void dxfBenchStream(benchmark::State &state, const std::string &bytes)
{
    if (bytes.empty()) {
        state.SkipWithError("the corpus drawing was not found");
        return;
    }
    KtDbDxfInputStreamImp stream;
    if (!dxfBenchOpenStream(stream, bytes)) {
        state.SkipWithError("the header does not pre-parse");
        return;
    }
    const KtDbDxfInputStreamImp::Mark start = stream.mark();
    for (auto _ : state)
        benchmark::DoNotOptimize(dxfBenchCountGroups(stream, start));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(bytes.size()));
}

void BM_DxfResolvingGroupText(benchmark::State &state)
{
    dxfBenchStream(state, dxfBenchFiles().text);
}

BENCHMARK(BM_DxfResolvingGroupText)->Unit(benchmark::kMillisecond);

void BM_DxfResolvingGroupBinary(benchmark::State &state)
{
    dxfBenchStream(state, dxfBenchFiles().binary);
}

BENCHMARK(BM_DxfResolvingGroupBinary)->Unit(benchmark::kMillisecond);

// What one would write instead: split lines, read the code and the numbers with from_chars.
void BM_DxfLineScanFromChars(benchmark::State &state)
{
    const std::string &text = dxfBenchFiles().text;
    if (text.empty()) {
        state.SkipWithError("the corpus drawing was not found");
        return;
    }
    for (auto _ : state) {
        double sum = 0;
        const long groups = dxfBenchLineScan(text, sum);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(groups);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_DxfLineScanFromChars)->Unit(benchmark::kMillisecond);

/// A whole drawing: the corpus drawing with every section kept and its model-space LINEs
/// repeated, each with a fresh handle, to the target size; $HANDSEED above them all. Written to
/// temporary files once, text and binary.
struct DxfLoadBenchFiles
{
    std::string text;
    std::string binary;
    std::string textPath;
    std::string binaryPath;
    std::size_t textSize = 0;
    std::size_t binarySize = 0;

    DxfLoadBenchFiles()
    {
        if (!dxfLoadBenchDrawing(text, binary))
            return;
        textPath = store(text);
        binaryPath = store(binary);
        textSize = text.size();
        binarySize = binary.size();
    }

    ~DxfLoadBenchFiles()
    {
        if (!textPath.empty())
            std::remove(textPath.c_str());
        if (!binaryPath.empty())
            std::remove(binaryPath.c_str());
    }

    static std::string store(const std::string &bytes)
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvdxfloadXXXXXX.dxf";
        const int fd = ::mkstemps(&path[0], 4);
        if (fd < 0)
            return std::string();
        const bool ok =
                ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fd);
        if (!ok) {
            std::remove(path.c_str());
            return std::string();
        }
        return path;
    }
};

const DxfLoadBenchFiles &dxfLoadBenchFiles()
{
    static const DxfLoadBenchFiles files;
    return files;
}

void dxfLoadBenchRun(benchmark::State &state, const std::string &path, std::size_t size)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
    if (path.empty()) {
        state.SkipWithError("the corpus drawing was not found");
        return;
    }
    const std::wstring wide(path.begin(), path.end());
    pvDxfBenchLoadEach(state, wide.c_str(), size);
}

// The bare group-stream pass over the very bytes the loads below read: what a load costs beyond
// decoding its groups is the ratio of the two.
void BM_DxfResolvingGroupLoadText(benchmark::State &state)
{
    dxfBenchStream(state, dxfLoadBenchFiles().text);
}

BENCHMARK(BM_DxfResolvingGroupLoadText)->Unit(benchmark::kMillisecond);

void BM_DxfResolvingGroupLoadBinary(benchmark::State &state)
{
    dxfBenchStream(state, dxfLoadBenchFiles().binary);
}

BENCHMARK(BM_DxfResolvingGroupLoadBinary)->Unit(benchmark::kMillisecond);

void BM_DxfInDatabaseText(benchmark::State &state)
{
    const DxfLoadBenchFiles &files = dxfLoadBenchFiles();
    dxfLoadBenchRun(state, files.textPath, files.textSize);
}

BENCHMARK(BM_DxfInDatabaseText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DxfInDatabaseBinary(benchmark::State &state)
{
    const DxfLoadBenchFiles &files = dxfLoadBenchFiles();
    dxfLoadBenchRun(state, files.binaryPath, files.binarySize);
}

BENCHMARK(BM_DxfInDatabaseBinary)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
