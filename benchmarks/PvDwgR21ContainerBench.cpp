// Reading the objects section of a real 2007 drawing through the container (Reed-Solomon
// correction, CRC check and expansion of every page) against a memcpy of the expanded bytes.
#include "PvDwgR21FileController.h"
#include "PvFlatMemBuf.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The opened drawing, shared by both benchmarks. The controller is given the address of raw, so
// the two must stay together at a fixed address. A null objects means that the drawing could not
// be used.
struct R21ContainerBenchFile
{
    PvFlatMemBuf raw;
    PvDwgR21FileController controller;
    const PvDwgR21SectionInfo *objects = nullptr;
};

R21ContainerBenchFile *r21ContainerBenchFile()
{
    // Opened once and never deleted, so the stream and the section stay valid for every run. The
    // result is never null: callers test objects instead.
    static R21ContainerBenchFile *file = [] {
        const char *env = std::getenv("PV_CORPUS_DIR");
        const std::string path = std::string(env ? env : PV_CORPUS_DIR)
                                 + "/dwg/libredwg/test__test-data__example_2007.dwg";
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        auto *f = new R21ContainerBenchFile;
        // A missing file reads as zero bytes and also ends here, with objects still null.
        if (bytes.size() < 0x480)
            return f;
        f->raw.resize(bytes.size());
        std::memcpy(f->raw.buffer(), bytes.data(), bytes.size());
        f->controller.setRawStream(&f->raw);
        // The maps are loaded only once the header page has loaded, and the section is looked up
        // only after both succeed.
        if (f->controller.loadHeaderPage() == Tavo::eOk && f->controller.loadMaps() == Tavo::eOk)
            f->objects = f->controller.findSection(L"AcDb:AcDbObjects");
        return f;
    }();
    return file;
}

void BM_R21ObjectsSection(benchmark::State &state)
{
    R21ContainerBenchFile *file = r21ContainerBenchFile();
    if (file->objects == nullptr) {
        state.SkipWithError("no corpus drawing");
        // The return is needed because the code below dereferences objects.
        return;
    }
    PvFlatMemBuf section;
    for (auto _ : state) {
        (void)file->controller.readSection(*file->objects, section);
        benchmark::DoNotOptimize(section.buffer());
    }
    // The length is that of the last read, so the rate counts expanded bytes, not the bytes stored
    // in the file.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(section.length()));
}

BENCHMARK(BM_R21ObjectsSection);

void BM_R21ObjectsSectionMemcpy(benchmark::State &state)
{
    R21ContainerBenchFile *file = r21ContainerBenchFile();
    if (file->objects == nullptr) {
        state.SkipWithError("no corpus drawing");
        return;
    }
    // The size comes from the section's own record, so this baseline needs the drawing too. The
    // fill value does not matter, as only the number of bytes copied counts.
    std::vector<unsigned char> from(file->objects->dataSize, 0x5A);
    std::vector<unsigned char> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(from.size()));
}

BENCHMARK(BM_R21ObjectsSectionMemcpy);

} // namespace
