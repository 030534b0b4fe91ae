// Replaying the proxy graphics of the corpus's text DXF files (the 27 placeholders with graphics,
// 1,421 records) 1,000 times on a world draw that draws nothing, against copying their bytes as
// often.
#include "KtCmEntityColor.h"
#include "KtDbPolyline.h"
#include "KtGeMatrix3d.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxModuleGlobal.h"
#include "PvBenchWorldDraw.h"
#include "PvGrDataDrawer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Graphics = std::vector<unsigned char>;

int hexDigit(char c)
{
    return c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10;
}

// The graphics of every ACAD_PROXY_ENTITY of a text DXF file: the 310 chunks after group 92 or
// 160.
void proxyGraphicsOf(const std::string &path, std::vector<Graphics> &found)
{
    std::ifstream in(path);
    std::string code;
    std::string value;
    bool proxy = false;
    bool graphics = false;
    Graphics current;
    auto finish = [&] {
        if (graphics && !current.empty())
            found.push_back(current);
        graphics = false;
        current.clear();
    };
    auto trim = [](std::string &s) {
        while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
            s.pop_back();
        s.erase(0, s.find_first_not_of(' '));
    };
    while (std::getline(in, code) && std::getline(in, value)) {
        trim(code);
        trim(value);
        const int group = std::atoi(code.c_str());
        if (group == 0) {
            finish();
            proxy = value == "ACAD_PROXY_ENTITY";
        } else if (proxy && (group == 92 || group == 160)) {
            finish();
            graphics = true;
        } else if (proxy && graphics && group == 310) {
            for (std::size_t i = 0; i + 1 < value.size(); i += 2)
                current.push_back(static_cast<unsigned char>(hexDigit(value[i]) * 16
                                                             + hexDigit(value[i + 1])));
        } else {
            finish();
        }
    }
    finish();
}

const std::vector<Graphics> &corpusGraphics()
{
    static const std::vector<Graphics> all = [] {
        const char *env = std::getenv("PV_CORPUS_DIR");
        const std::string dir = std::string(env ? env : PV_CORPUS_DIR) + "/dxf/libredwg/";
        std::vector<Graphics> found;
        for (const char *name :
             {"test__test-data__2013__gh109_1.dxf", "test__test-data__example_r14.dxf",
              "test__test-data__r14__Leader.dxf"})
            proxyGraphicsOf(dir + name, found);
        return found;
    }();
    return all;
}

void BM_ProxyGraphicsReplay(benchmark::State &state)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    const std::vector<Graphics> &all = corpusGraphics();
    if (all.size() != 27) {
        state.SkipWithError("the corpus drawings were not found");
        return;
    }
    PvBenchCountingDraw draw;
    for (auto _ : state) {
        for (int pass = 0; pass < 1000; ++pass) {
            for (const Graphics &g : all) {
                PvGrDataDrawer drawer(g.data(), static_cast<std::uint32_t>(g.size()), nullptr);
                try {
                    benchmark::DoNotOptimize(drawer.worldDraw(&draw));
                } catch (const wchar_t *) {
                }
            }
        }
    }
}

BENCHMARK(BM_ProxyGraphicsReplay)->Unit(benchmark::kMillisecond);

void BM_ProxyGraphicsCopy(benchmark::State &state)
{
    const std::vector<Graphics> &all = corpusGraphics();
    if (all.size() != 27) {
        state.SkipWithError("the corpus drawings were not found");
        return;
    }
    Graphics target;
    for (auto _ : state) {
        for (int pass = 0; pass < 1000; ++pass) {
            for (const Graphics &g : all) {
                target.resize(g.size());
                std::memcpy(target.data(), g.data(), g.size());
                benchmark::DoNotOptimize(target.data());
                benchmark::ClobberMemory();
            }
        }
    }
}

BENCHMARK(BM_ProxyGraphicsCopy)->Unit(benchmark::kMillisecond);

} // namespace
