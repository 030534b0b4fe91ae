// Decoding DXF groups with the group input stream over a ~35 MB drawing made by repeating the
// entities of a corpus drawing, in text form and as its binary twin, against a plain line scan
// of the text that parses codes and numbers with std::from_chars and keeps nothing else.
#include "KtDbDxfInputStreamImp.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kDxfBenchTarget = 35u << 20;

enum class DxfBenchKind { Text, Chunk, Real, Int16, Int32, Int64, Bool };

DxfBenchKind dxfBenchKind(int c)
{
    if ((c >= 310 && c <= 319) || c == 1004)
        return DxfBenchKind::Chunk;
    if ((c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239)
        || (c >= 460 && c <= 469) || (c >= 1010 && c <= 1049))
        return DxfBenchKind::Real;
    if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 289)
        || (c >= 370 && c <= 389) || c == 1070 || (c >= 1072 && c <= 1079))
        return DxfBenchKind::Int16;
    if ((c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459) || c == 1071)
        return DxfBenchKind::Int32;
    if (c >= 160 && c <= 169)
        return DxfBenchKind::Int64;
    if (c >= 290 && c <= 299)
        return DxfBenchKind::Bool;
    return DxfBenchKind::Text;
}

struct DxfBenchGroup
{
    int code;
    std::string value;
};

std::vector<DxfBenchGroup> dxfBenchGroups(const std::string &text)
{
    std::vector<DxfBenchGroup> groups;
    std::size_t pos = 0;
    auto line = [&](std::string &out) {
        if (pos >= text.size())
            return false;
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        out.assign(text, pos, end - pos);
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
        return true;
    };
    std::string code, value;
    while (line(code) && line(value))
        groups.push_back({std::atoi(code.c_str()), value});
    return groups;
}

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
            binary += encode(g);
        }
        binary.insert(0, std::string("AutoCAD Binary DXF\r\n\x1a\0", 22));
        ok = true;
    }

    static std::string encode(const DxfBenchGroup &g)
    {
        std::string out;
        auto put = [&out](auto v) { out.append(reinterpret_cast<const char *>(&v), sizeof v); };
        put(static_cast<std::int16_t>(g.code));
        switch (dxfBenchKind(g.code)) {
        case DxfBenchKind::Text:
            out += g.value;
            out += '\0';
            break;
        case DxfBenchKind::Chunk: {
            const std::size_t n = std::min<std::size_t>(g.value.size() / 2, 127);
            out += static_cast<char>(n);
            for (std::size_t k = 0; k < n; ++k)
                out += static_cast<char>(std::stoi(g.value.substr(2 * k, 2), nullptr, 16));
            break;
        }
        case DxfBenchKind::Real:
            put(std::strtod(g.value.c_str(), nullptr));
            break;
        case DxfBenchKind::Int16:
            put(static_cast<std::int16_t>(std::atoi(g.value.c_str())));
            break;
        case DxfBenchKind::Int32:
            put(static_cast<std::int32_t>(std::atol(g.value.c_str())));
            break;
        case DxfBenchKind::Int64:
            put(static_cast<std::int64_t>(std::atoll(g.value.c_str())));
            break;
        case DxfBenchKind::Bool:
            put(static_cast<std::uint8_t>(std::atoi(g.value.c_str())));
            break;
        }
        return out;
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
    stream.openBytes(bytes.data(), bytes.size());
    (void)stream.setUp();
    if (stream.preParseHeader(false) != Tavo::eOk) {
        state.SkipWithError("the header does not pre-parse");
        return;
    }
    const KtDbDxfInputStreamImp::Mark start = stream.mark();
    for (auto _ : state) {
        stream.restore(start);
        long groups = 0;
        while (stream.resolvingGroup())
            ++groups;
        benchmark::DoNotOptimize(groups);
    }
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
        const char *p = text.data();
        const char *end = p + text.size();
        double sum = 0;
        long groups = 0;
        while (p < end) {
            const char *eol = static_cast<const char *>(std::memchr(p, '\n', end - p));
            if (!eol)
                break;
            const char *codeStart = p;
            while (codeStart < eol && *codeStart == ' ')
                ++codeStart;
            int code = 0;
            std::from_chars(codeStart, eol, code);
            p = eol + 1;
            eol = static_cast<const char *>(std::memchr(p, '\n', end - p));
            if (!eol)
                eol = end;
            const char *valueEnd = eol > p && eol[-1] == '\r' ? eol - 1 : eol;
            switch (dxfBenchKind(code)) {
            case DxfBenchKind::Real: {
                double v = 0;
                std::from_chars(p, valueEnd, v);
                sum += v;
                break;
            }
            case DxfBenchKind::Int16:
            case DxfBenchKind::Int32:
            case DxfBenchKind::Int64:
            case DxfBenchKind::Bool: {
                long long v = 0;
                const char *q = p;
                while (q < valueEnd && *q == ' ')
                    ++q;
                std::from_chars(q, valueEnd, v);
                sum += static_cast<double>(v);
                break;
            }
            default:
                break;
            }
            ++groups;
            p = eol + 1;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(groups);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_DxfLineScanFromChars)->Unit(benchmark::kMillisecond);

} // namespace
