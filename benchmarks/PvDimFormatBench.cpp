// Dimension text of a million drawing-like measurements, decimal, architectural and engineering,
// and the whole text of a dimension in a metric style, against the standard library's fixed
// conversion of the same values.
#include "KtDbDimStyleTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtDimRecomputor.h"
#include "KtRxModuleGlobal.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <memory>
#include <random>
#include <vector>

namespace {

const int kDimFormatBenchValues = 1000000;

// Lengths as dimensions measure them: mostly part sizes, some building sizes.
const std::vector<double> &dimFormatBenchValues()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> part(0.0, 500.0);
        std::uniform_real_distribution<double> building(0.0, 50000.0);
        std::vector<double> v;
        v.reserve(kDimFormatBenchValues);
        for (int i = 0; i < kDimFormatBenchValues; ++i)
            v.push_back(i % 8 == 0 ? building(rng) : part(rng));
        return v;
    }();
    return values;
}

/// A recomputor without a dimension whose measurement the benchmark sets.
class BenchRecomputor : public KtDimRecomputor
{
public:
    void setMeasurement(double value)
    {
        mMeasurement = value;
        mDimText.setEmpty();
    }
};

void dimFormatBenchStartRx()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

// Argument: the unit format, 2 decimal (DIMZIN 8, comma), 3 engineering, 4 architectural.
void BM_DimFormatDimStr(benchmark::State &state)
{
    dimFormatBenchStartRx();
    const std::vector<double> &values = dimFormatBenchValues();
    const auto unit = static_cast<std::int16_t>(state.range(0));
    const std::int16_t precision = unit == 4 ? 4 : 2;
    const std::int16_t zin = unit == 2 ? 8 : 0;
    KtDimRecomputor recomputor;
    KtString text;
    for (auto _ : state) {
        for (double value : values) {
            recomputor.formatDimStr(text, value, unit, precision, 0.0, zin, L',', 0, false, false,
                                    1.0);
            benchmark::DoNotOptimize(text.kwszPtr());
        }
    }
    state.SetItemsProcessed(state.iterations() * kDimFormatBenchValues);
}

BENCHMARK(BM_DimFormatDimStr)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// The whole dimension text: style read, measurement quantised, template and user text applied.
void BM_DimFormatMeasurement(benchmark::State &state)
{
    dimFormatBenchStartRx();
    const std::vector<double> &values = dimFormatBenchValues();
    auto style = std::make_unique<KtDbDimStyleTableRecord>();
    (void)style->setDimdec(2);
    (void)style->setDimdsep(L',');
    (void)style->setDimzin(8);
    (void)style->setDimtolj(0);
    BenchRecomputor recomputor;
    KtString text;
    for (auto _ : state) {
        for (double value : values) {
            recomputor.setMeasurement(value);
            recomputor.formatMeasurement(text, style.get());
            benchmark::DoNotOptimize(text.kwszPtr());
        }
    }
    state.SetItemsProcessed(state.iterations() * kDimFormatBenchValues);
}

BENCHMARK(BM_DimFormatMeasurement)->Unit(benchmark::kMillisecond);

void BM_DimFormatToCharsFixed(benchmark::State &state)
{
    const std::vector<double> &values = dimFormatBenchValues();
    char buffer[64];
    for (auto _ : state) {
        for (double value : values) {
            const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                         std::chars_format::fixed, 2);
            benchmark::DoNotOptimize(r.ptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * kDimFormatBenchValues);
}

BENCHMARK(BM_DimFormatToCharsFixed)->Unit(benchmark::kMillisecond);

} // namespace
