// Decoding the DWG bit stream against copying the same values out of a plain array: 10 million
// mixed BD, BS and BL values, as an object record mixes them. The copy is the floor any decoder
// of packed values is measured against.
#include "PvDwgStream.h"
#include "PvFlatMemBuf.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kValues = 10'000'000;

// One value of each kind in turn; about a third of each takes a short form, as in real data.
struct Mixed
{
    std::vector<double> doubles;
    std::vector<std::uint16_t> shorts;
    std::vector<std::uint32_t> longs;
};

const Mixed &mixedValues()
{
    static const Mixed mixed = [] {
        Mixed m;
        std::uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        for (int i = 0; i < kValues / 3 + 1; ++i) {
            const std::uint32_t r = next();
            m.doubles.push_back(r % 3 == 0 ? 0.0 : r % 3 == 1 ? 1.0 : (r >> 8) * 0.001);
            m.shorts.push_back(static_cast<std::uint16_t>(r % 3 == 0   ? 0
                                                          : r % 3 == 1 ? r % 256
                                                                       : r >> 16));
            m.longs.push_back(r % 3 == 0 ? 0 : r % 3 == 1 ? r % 256 : r);
        }
        return m;
    }();
    return mixed;
}

const PvFlatMemBuf &encoded()
{
    static PvFlatMemBuf buf;
    static bool done = false;
    if (!done) {
        const Mixed &m = mixedValues();
        PvDwgStream stream(&buf);
        for (int i = 0; i < kValues; ++i) {
            const int k = i / 3;
            switch (i % 3) {
            case 0:
                stream.writeDouble(m.doubles[k]);
                break;
            case 1:
                stream.writeUInt16(m.shorts[k]);
                break;
            default:
                stream.writeUInt32(m.longs[k]);
                break;
            }
        }
        done = true;
    }
    return buf;
}

void BM_DwgStreamDecodeMixed(benchmark::State &state)
{
    PvFlatMemBuf &buf = const_cast<PvFlatMemBuf &>(encoded());
    for (auto _ : state) {
        PvDwgStream stream(&buf);
        double d = 0;
        std::uint16_t s = 0;
        std::uint32_t l = 0;
        double sum = 0;
        for (int i = 0; i < kValues; i += 3) {
            stream.readDouble(d);
            stream.readUInt16(s);
            stream.readUInt32(l);
            sum += d + s + l;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

// The same values laid out as plain memory images, copied one by one.
void BM_MemcpyMixed(benchmark::State &state)
{
    const Mixed &m = mixedValues();
    std::vector<unsigned char> plain;
    for (int i = 0; i < kValues; i += 3) {
        const int k = i / 3;
        unsigned char b[14];
        std::memcpy(b, &m.doubles[k], 8);
        std::memcpy(b + 8, &m.shorts[k], 2);
        std::memcpy(b + 10, &m.longs[k], 4);
        plain.insert(plain.end(), b, b + 14);
    }
    for (auto _ : state) {
        const unsigned char *p = plain.data();
        double d = 0;
        std::uint16_t s = 0;
        std::uint32_t l = 0;
        double sum = 0;
        for (int i = 0; i < kValues; i += 3) {
            std::memcpy(&d, p, 8);
            std::memcpy(&s, p + 8, 2);
            std::memcpy(&l, p + 10, 4);
            p += 14;
            sum += d + s + l;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

} // namespace

BENCHMARK(BM_DwgStreamDecodeMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyMixed)->Unit(benchmark::kMillisecond);
