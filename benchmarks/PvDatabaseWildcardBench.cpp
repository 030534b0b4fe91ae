// Case-insensitive wildcard matching of layer-like names against a pattern of 20 alternatives:
// watchMatchNoCase against what one would use instead, POSIX fnmatch with FNM_CASEFOLD tried per
// alternative and one case-insensitive std::regex alternation. The alternatives use only what all
// three languages share (*, ?, sets, literals), and each run checks that all three agree.
#include "KtString.h"
#include "KtWildcardExpr.h"

#include <benchmark/benchmark.h>
#include <cctype>
#include <cstdio>
#include <fnmatch.h>
#include <regex>
#include <string>
#include <vector>

namespace {

const char *const kWildAlternatives[20] = {
        "A-WALL*",  "A-DOOR-??",   "A-GLAZ*",   "S-COLS-[0-4]*", "S-BEAM*",  "E-LITE-*",  "E-POWR",
        "M-HVAC-*", "P-PIPE-?",    "C-TOPO*",   "L-PLNT-[a-c]*", "G-ANNO-*", "DIM*",      "TEXT-?*",
        "HATCH-*",  "X-REF-[x-z]", "DEFPOINTS", "*-DEMO",        "*-NPLT-*", "VIEWPORT?",
};

const char *const kWildStems[] = {"a-wall",  "A-Door-", "s-cols-", "E-LITE-", "m-hvac-",
                                  "P-PIPE-", "l-plnt-", "Dim",     "text-",   "X-Ref-",
                                  "misc-",   "FURN-",   "Q-",      "G-ANNO-", "roof-"};

struct WildBenchData
{
    std::vector<std::string> names;
    std::vector<KtString> ktNames;
    KtString ktPattern;
    std::vector<std::string> globs;
    std::regex regex;

    WildBenchData()
    {
        std::string pattern;
        std::string alternation;
        for (const char *alternative : kWildAlternatives) {
            if (!pattern.empty()) {
                pattern += ',';
                alternation += '|';
            }
            pattern += alternative;
            globs.emplace_back(alternative);
            alternation += toRegex(alternative);
        }
        ktPattern = KtString(widen(pattern).c_str());
        regex = std::regex(alternation, std::regex::icase | std::regex::optimize);

        // A fixed mix of names that match and names that do not.
        unsigned seed = 12345;
        names.reserve(10000);
        ktNames.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            seed = seed * 1103515245u + 12345u;
            const char *stem = kWildStems[(seed >> 16) % (sizeof kWildStems / sizeof *kWildStems)];
            char name[64];
            std::snprintf(name, sizeof name, "%s%c%u%s", stem, 'a' + (seed >> 8) % 26,
                          (seed >> 4) % 100, (seed & 7) == 0 ? "-DEMO" : "");
            names.emplace_back(name);
            ktNames.emplace_back(widen(name).c_str());
        }
    }

    static std::wstring widen(const std::string &s) { return std::wstring(s.begin(), s.end()); }

    static std::string toRegex(const char *glob)
    {
        std::string re;
        for (const char *c = glob; *c; ++c) {
            switch (*c) {
            case '*':
                re += ".*";
                break;
            case '?':
                re += '.';
                break;
            case '[':
            case ']':
                re += *c;
                break;
            case '-':
                re += '-';
                break;
            default:
                if (std::isalnum(static_cast<unsigned char>(*c)))
                    re += *c;
                else
                    (re += '\\') += *c;
            }
        }
        return "(?:" + re + ")";
    }
};

const WildBenchData &wildBenchData()
{
    static const WildBenchData data;
    return data;
}

int wildCountKt(const WildBenchData &d)
{
    int count = 0;
    for (const KtString &name : d.ktNames)
        count += watchMatchNoCase(name, d.ktPattern) ? 1 : 0;
    return count;
}

int wildCountFnmatch(const WildBenchData &d)
{
    int count = 0;
    for (const std::string &name : d.names) {
        for (const std::string &glob : d.globs) {
            if (fnmatch(glob.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
                ++count;
                break;
            }
        }
    }
    return count;
}

int wildCountRegex(const WildBenchData &d)
{
    int count = 0;
    for (const std::string &name : d.names)
        count += std::regex_match(name, d.regex) ? 1 : 0;
    return count;
}

template <int (*Count)(const WildBenchData &)> void BM_WildMatch(benchmark::State &state)
{
    const WildBenchData &d = wildBenchData();
    const int expected = wildCountFnmatch(d);
    if (Count(d) != expected || wildCountKt(d) != expected) {
        state.SkipWithError("the matchers disagree");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Count(d));
    state.counters["matches"] = expected;
    state.SetItemsProcessed(state.iterations() * int64_t(d.names.size()));
}

} // namespace

BENCHMARK_TEMPLATE(BM_WildMatch, wildCountKt)
        ->Name("BM_WatchMatchNoCase")
        ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WildMatch, wildCountFnmatch)
        ->Name("BM_FnmatchCasefold")
        ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WildMatch, wildCountRegex)
        ->Name("BM_RegexIcaseAlternation")
        ->Unit(benchmark::kMillisecond);
