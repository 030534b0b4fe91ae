// Writing DXF text groups (a code line and a value line each, reals at 16 decimals) through the
// DXF output stream, against what one would write instead: snprintf with "%3d" and "%.16g" into
// the same memory buffer. The stream cuts trailing zeros and keeps the exponent form DXF readers
// expect; the snprintf text is close but not the same, so this measures cost only.
#include "KtDbDxfOutStream.h"
#include "PvFlatMemBuf.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

struct Group
{
    int code;
    double real;
};

const std::vector<Group> &sampleGroups()
{
    static const std::vector<Group> groups = [] {
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> coord(-1e5, 1e5);
        std::vector<Group> v;
        for (int i = 0; i < 4096; ++i)
            v.push_back({10 + 10 * (i % 3), i % 5 == 0 ? double(i) : coord(rng)});
        return v;
    }();
    return groups;
}

void BM_DxfOutStreamReals(benchmark::State &state)
{
    const std::vector<Group> &groups = sampleGroups();
    std::int64_t written = 0;
    for (auto _ : state) {
        auto *buffer = new PvFlatMemBuf;
        KtDbDxfFileOutStream stream(buffer, 16);
        for (const Group &g : groups) {
            stream.dxfWrCode(g.code);
            stream.dxfWrDouble(g.real);
        }
        written += static_cast<std::int64_t>(groups.size());
    }
    state.SetItemsProcessed(written);
}

void BM_SnprintfReals(benchmark::State &state)
{
    const std::vector<Group> &groups = sampleGroups();
    std::int64_t written = 0;
    for (auto _ : state) {
        PvFlatMemBuf buffer;
        char line[64];
        for (const Group &g : groups) {
            const int n = std::snprintf(line, sizeof line, "%3d\r\n%.16g\r\n", g.code, g.real);
            buffer.writeBytes(line, static_cast<std::uint32_t>(n));
        }
        written += static_cast<std::int64_t>(groups.size());
    }
    state.SetItemsProcessed(written);
}

} // namespace

BENCHMARK(BM_DxfOutStreamReals);
BENCHMARK(BM_SnprintfReals);
