// 2004 drawings: expanding the object pages of the corpus's example_2004.dwg through the
// container (page checks and decompression) against a memcpy of the same expanded bytes.
#include "PvDwgR18FileController.h"
#include "PvFlatMemBuf.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string r18BenchExample()
{
    const char *dir = std::getenv("PV_CORPUS_DIR");
    std::ifstream in(std::string(dir ? dir : PV_CORPUS_DIR)
                             + "/dwg/libredwg/test__test-data__example_2004.dwg",
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_R18ExampleObjectPages(benchmark::State &state)
{
    const std::string bytes = r18BenchExample();
    if (bytes.empty()) {
        state.SkipWithError("no corpus drawing");
        return;
    }
    PvFlatMemBuf file;
    file.writeBytes(bytes.data(), std::uint32_t(bytes.size()));
    std::uint64_t expanded = 0;
    std::vector<unsigned char> out;
    for (auto _ : state) {
        PvDwgR18FileController container;
        container.setRawStream(&file);
        if (!container.loadHeaderPage()) {
            state.SkipWithError("not a 2004 drawing");
            return;
        }
        container.loadPagesMap();
        container.loadSectionsMap();
        PvDwgR18FileSection *objects = container.section(PvSectionMap::kObjects);
        expanded = objects ? objects->length() : 0;
        // Pages are read when a read reaches them: read them all.
        out.resize(std::size_t(expanded));
        if (expanded != 0)
            objects->readBytes(out.data(), std::uint32_t(expanded));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * expanded));
}

BENCHMARK(BM_R18ExampleObjectPages);

// The bare alternative: the same number of expanded bytes copied.
void BM_R18ExampleObjectsMemcpy(benchmark::State &state)
{
    const std::vector<unsigned char> from(364646, 0x5A);
    std::vector<unsigned char> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * from.size()));
}

BENCHMARK(BM_R18ExampleObjectsMemcpy);

} // namespace
