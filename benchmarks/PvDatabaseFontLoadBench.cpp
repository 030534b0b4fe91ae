// Font resolution of a text style served from the font table: loadStyleRec of a style whose
// descriptor the table holds already, against what one would use instead, a bare std::map
// lookup of the same key among as many entries.
#include "KtDbPredefinedClasses.h"
#include "KtFontServices.h"
#include "KtFontTable.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtShxFont.h"

#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace {

// Compares resolving a style's font through the font services with a plain map lookup. The shared
// data registers 64 names in the font table, all leading to the table's own text font, and copies
// the same keys into a std::map. Both benchmarks then ask for the middle entry.
constexpr int kFontLoadEntries = 64;

struct FontLoadBenchData
{
    KtDbFontServices *service = nullptr;
    std::map<std::wstring, KtFont *> bare;
    std::wstring key;

    FontLoadBenchData()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        service = KtDbFontServices::cast(ktrxSysRegistry()->at(L"KtDbFontService"));
        KtFontTable *table = KtFontTable::fontTable();
        KtFont *font = table->textFont();
        for (int i = 0; i < kFontLoadEntries; ++i) {
            const std::wstring name = L"font" + std::to_wstring(i) + L".shx";
            const KtString fontKey = KtFontTable::getFontKey(
                    PvTtfDescriptor(PvTtfDescriptor::kDefaultFlags, name.c_str(), KtString()));
            // One font object is registered under every name, so a reference is added for each
            // entry.
            font->addRef();
            KtFontTable::addFontByKey(fontKey, font, name.c_str());
            bare[fontKey.kwszPtr()] = font;
            // Picks entry 32, font32.shx. BM_LoadStyleRecFromFontTable builds that name again from
            // the same constant, so both places must change together.
            if (i == kFontLoadEntries / 2)
                key = fontKey.kwszPtr();
        }
    }
};

FontLoadBenchData &fontLoadBenchData()
{
    static FontLoadBenchData data;
    return data;
}

void BM_LoadStyleRecFromFontTable(benchmark::State &state)
{
    FontLoadBenchData &data = fontLoadBenchData();
    const std::wstring name = L"font" + std::to_wstring(kFontLoadEntries / 2) + L".shx";
    KtGiTextStyle style;
    for (auto _ : state) {
        // Setting the name is part of each pass, so its cost is included in the measured time.
        style.setFileName(name.c_str());
        data.service->loadStyleRec(style, nullptr);
        benchmark::DoNotOptimize(style.imp()->getFont());
    }
    // Checked once after the loop, outside the timing, against the font that the set-up
    // registered.
    if (style.imp()->getFont() != KtFontTable::fontTable()->textFont())
        state.SkipWithError("not served from the font table");
}

BENCHMARK(BM_LoadStyleRecFromFontTable);

void BM_BareMapLookupOfTheKey(benchmark::State &state)
{
    FontLoadBenchData &data = fontLoadBenchData();
    for (auto _ : state) {
        auto it = data.bare.find(data.key);
        // The iterator needs no test against end(), because the key was copied from an entry put
        // into this same map.
        benchmark::DoNotOptimize(it->second);
    }
}

BENCHMARK(BM_BareMapLookupOfTheKey);

} // namespace
