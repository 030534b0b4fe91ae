// The drawings the DXF read benchmarks and the load tool share, made from a corpus drawing.
#pragma once

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbEntity.h"
#include "PvDbDxfGroupKind.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#ifndef PV_CORPUS_DIR
#define PV_CORPUS_DIR "../shared/corpus"
#endif

inline constexpr std::size_t kDxfBenchTarget = 35u << 20;

inline std::wstring benchDrawingWide(const std::string &path)
{
    return std::wstring(path.begin(), path.end());
}

/// The size of the file at path in bytes; 0 when it cannot be found.
inline std::int64_t benchFileSize(const std::string &path)
{
    struct stat st
    {};

    return ::stat(path.c_str(), &st) == 0 ? std::int64_t(st.st_size) : 0;
}

/// The model space of db opened for read, or as mode asks (the caller closes it); null when it
/// cannot be opened.
inline KtDbBlockTableRecord *benchModelSpace(KtDbDatabase &db, KtDb::OpenMode mode = KtDb::kForRead)
{
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbBlockTableRecord *model = nullptr;
    const Tavo::ErrorStatus es = table->getAt(L"*Model_Space", model, mode);
    (void)table->close();
    return es == Tavo::eOk ? model : nullptr;
}

/// Calls visit(entity) for each model-space entity of db that opens for read, closing each after
/// it; false when model space cannot be opened.
template <class Visit> bool benchForEachEntity(KtDbDatabase &db, Visit visit)
{
    KtDbBlockTableRecord *model = benchModelSpace(db);
    if (!model)
        return false;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (model->newIterator(it) == Tavo::eOk) {
        for (; !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            visit(entity);
            (void)entity->close();
        }
        delete it;
    }
    (void)model->close();
    return true;
}

/// The entities of an open block record, counted by id without opening them.
inline long benchRecordEntities(KtDbBlockTableRecord &record)
{
    long count = 0;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (record.newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step())
            ++count;
        delete it;
    }
    return count;
}

/// The model-space entities, counted by id without opening them.
inline long benchModelSpaceEntities(KtDbDatabase &db)
{
    KtDbBlockTableRecord *model = benchModelSpace(db);
    if (!model)
        return 0;
    const long count = benchRecordEntities(*model);
    (void)model->close();
    return count;
}

/// The entities of the block record of that id, counted the same way; 0 when it does not open
/// as a block record.
inline long benchBlockEntities(const KtDbObjectId &recordId)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, recordId, KtDb::kForRead) != Tavo::eOk)
        return 0;
    KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(object);
    const long count = record ? benchRecordEntities(*record) : 0;
    (void)object->close();
    return count;
}

/// Times load() once per iteration of state, the drawing's destruction and the entity count
/// left out; a load answering null ends the run with failure. The entities of the last load.
template <class State, class Load> long benchTimeLoads(State &state, Load load, const char *failure)
{
    long entities = 0;
    for (auto _ : state) {
        auto db = load();
        if (!db) {
            state.SkipWithError(failure);
            return 0;
        }
        state.PauseTiming();
        entities = benchModelSpaceEntities(*db);
        db.reset();
        state.ResumeTiming();
    }
    return entities;
}

/// Opens stream over the bytes of a DXF file and pre-parses its header; false when the header
/// does not pre-parse.
inline bool dxfBenchOpenStream(KtDbDxfInputStreamImp &stream, const std::string &bytes)
{
    stream.openBytes(bytes.data(), bytes.size());
    (void)stream.setUp();
    return stream.preParseHeader(false) == Tavo::eOk;
}

/// Decodes every group of the stream from start on; the number of groups.
inline long dxfBenchCountGroups(KtDbDxfInputStreamImp &stream,
                                const KtDbDxfInputStreamImp::Mark &start)
{
    stream.restore(start);
    long groups = 0;
    while (stream.resolvingGroup())
        ++groups;
    return groups;
}

/// How many times the benchmark drawings repeat their entities: PV_BENCH_SCALE in the
/// environment (1 to 64), 1 without it. The load tools write a larger drawing so to show how a
/// load's cost grows.
inline int pvBenchScale()
{
    const char *env = std::getenv("PV_BENCH_SCALE");
    const int scale = env ? std::atoi(env) : 1;
    return scale >= 1 && scale <= 64 ? scale : 1;
}

enum class DxfBenchKind { Text, Chunk, Real, Int16, Int32, Int64, Bool };

// The bench's coarser view of the kinds the reader and writer share: every coordinate and
// angle is a real.
inline DxfBenchKind dxfBenchKind(int c)
{
    switch (pvDbDxfGroupKindOf(c)) {
    case PvDbDxfGroupKind::Chunk:
        return DxfBenchKind::Chunk;
    case PvDbDxfGroupKind::X:
    case PvDbDxfGroupKind::Y:
    case PvDbDxfGroupKind::Z:
    case PvDbDxfGroupKind::Angle:
        return DxfBenchKind::Real;
    case PvDbDxfGroupKind::Int16:
        return DxfBenchKind::Int16;
    case PvDbDxfGroupKind::Int32:
        return DxfBenchKind::Int32;
    case PvDbDxfGroupKind::Int64:
        return DxfBenchKind::Int64;
    case PvDbDxfGroupKind::Bool:
        return DxfBenchKind::Bool;
    case PvDbDxfGroupKind::Text:
        break;
    }
    return DxfBenchKind::Text;
}

struct DxfBenchGroup
{
    int code;
    std::string value;
};

inline std::vector<DxfBenchGroup> dxfBenchGroups(const std::string &text)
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

inline std::string dxfBenchEncode(const DxfBenchGroup &g)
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

/// A whole drawing: the corpus drawing with every section kept and its model-space LINEs
/// repeated, each with a fresh handle, to the target size; $HANDSEED above them all. Fills
/// text and binary; false when the corpus drawing is missing.
inline bool dxfLoadBenchDrawing(std::string &text, std::string &binary)
{
    const char *env = std::getenv("PV_CORPUS_DIR");
    const std::string dir = env ? env : PV_CORPUS_DIR;
    std::ifstream in(dir + "/dxf/ezdxf/examples__edgeminer__3_us_main.dxf", std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<DxfBenchGroup> all = dxfBenchGroups(source);
    // The LINE records of the ENTITIES section, and where that section's body is.
    std::vector<std::vector<DxfBenchGroup>> lines;
    std::size_t bodyStart = 0, bodyEnd = 0;
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i].code == 0 && all[i].value == "SECTION" && all[i + 1].value == "ENTITIES") {
            bodyStart = i + 2;
            for (bodyEnd = bodyStart; bodyEnd < all.size(); ++bodyEnd) {
                if (all[bodyEnd].code == 0 && all[bodyEnd].value == "ENDSEC")
                    break;
                if (all[bodyEnd].code == 0)
                    lines.emplace_back(); // records other than LINE are dropped below
                if (!lines.empty())
                    lines.back().push_back(all[bodyEnd]);
            }
            break;
        }
    }
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::vector<DxfBenchGroup> &r) {
                                   return r.empty() || r.front().value != "LINE";
                               }),
                lines.end());
    if (lines.empty() || bodyEnd >= all.size())
        return false;
    // Fresh handles start above every handle the drawing has.
    unsigned long long next = 0x100000;
    std::vector<DxfBenchGroup> groups(all.begin(), all.begin() + bodyStart);
    std::size_t size = 0;
    for (const auto &g : groups)
        size += g.value.size() + 8;
    const std::size_t target = kDxfBenchTarget * static_cast<std::size_t>(pvBenchScale());
    while (size < target)
        for (const std::vector<DxfBenchGroup> &record : lines)
            for (DxfBenchGroup g : record) {
                if (g.code == 5) {
                    char hex[24];
                    std::snprintf(hex, sizeof hex, "%llX", next++);
                    g.value = hex;
                }
                size += g.value.size() + 8;
                groups.push_back(std::move(g));
            }
    groups.insert(groups.end(), all.begin() + bodyEnd, all.end());
    char seed[24];
    std::snprintf(seed, sizeof seed, "%llX", next + 1);
    for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
        if (groups[i].code == 9 && groups[i].value == "$HANDSEED") {
            groups[i + 1].value = seed;
            break;
        }
    }
    text.clear();
    binary.assign("AutoCAD Binary DXF\r\n\x1a\0", 22);
    for (const DxfBenchGroup &g : groups) {
        text += std::to_string(g.code) + "\r\n" + g.value + "\r\n";
        binary += dxfBenchEncode(g);
    }
    return true;
}

/// The bare group parse of a DXF text: splits the lines, reads each code and the value of every
/// numeric group with std::from_chars, keeps nothing but their sum (in sum) and the number of
/// groups (returned).
inline long dxfBenchLineScan(const std::string &text, double &sum)
{
    const char *p = text.data();
    const char *end = p + text.size();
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
    return groups;
}
