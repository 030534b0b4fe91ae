// The drawing of the load, save and redraw benchmarks that costs what a real one does: 200,000
// model-space entities in the shares of a real plan (LINE 45 %, LWPOLYLINE 18 %, TEXT 14 %,
// ARC 10 %, CIRCLE 7 %, INSERT 6 % of 8 small blocks) on 20 layers, coordinates to 3 decimals,
// made through the object interface from a fixed seed and saved by the engine as text and binary
// DXF and as DWG AC1015, AC1018 and AC1027. Beside it the same forms of the LINE drawing, the
// engine's saves of the DXF read benchmarks' drawing, to compare a pass over the one with the
// same pass over the other.
#pragma once

#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbText.h"
#include "PvDwgBenchDrawing.h"
#include "PvDxfBenchDrawing.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

inline constexpr int kMixedBenchEntities = 200000;
inline constexpr std::uint32_t kMixedBenchSeed = 20240611u;

/// One file form of a benchmark drawing: the file name's ending, and how the engine writes it
/// (dwg false: dxfOut at precision; true: saveAs in version).
struct BenchDrawingForm
{
    const char *suffix;
    bool dwg;
    int precision;
    KtDb::KtDbDwgVersion version;
};

inline constexpr BenchDrawingForm kBenchDrawingForms[] = {
        {"text.dxf", false, 16, KtDb::kDwgCurrent}, {"binary.dxf", false, -1, KtDb::kDwgCurrent},
        {"AC1015.dwg", true, 0, KtDb::kDwgAC1015},  {"AC1018.dwg", true, 0, KtDb::kDwgAC1018},
        {"AC1027.dwg", true, 0, KtDb::kDwgAC1027},
};

/// DIR/STEM-SUFFIX: where benchDrawingSave puts a form; stem "mixed" or "lines".
inline std::string benchDrawingPath(const std::string &dir, const char *stem,
                                    const BenchDrawingForm &form)
{
    return dir + "/" + stem + "-" + form.suffix;
}

/// Writes db to path in form: saveAs in its version for a DWG form, else dxfOut at its
/// precision.
inline Tavo::ErrorStatus benchDrawingSaveAs(KtDbDatabase &db, const std::string &path,
                                            const BenchDrawingForm &form)
{
    const std::wstring wide = benchDrawingWide(path);
    return form.dwg ? db.saveAs(wide.c_str(), false, form.version)
                    : db.dxfOut(wide.c_str(), form.precision);
}

/// Saves every form of db into dir; false (with a line on stderr) at the first that fails.
inline bool benchDrawingSave(KtDbDatabase &db, const std::string &dir, const char *stem)
{
    for (const BenchDrawingForm &form : kBenchDrawingForms) {
        const Tavo::ErrorStatus es =
                benchDrawingSaveAs(db, benchDrawingPath(dir, stem, form), form);
        if (es != Tavo::eOk) {
            std::fprintf(stderr, "%s-%s: not saved (%d)\n", stem, form.suffix, int(es));
            return false;
        }
    }
    return true;
}

/// The generator's numbers: std::mt19937 is the same sequence everywhere, and the numbers are
/// made from its words here rather than by the library's distributions, which may differ.
struct MixedBenchRandom
{
    std::mt19937 engine{kMixedBenchSeed};

    double unit() { return engine() / 4294967296.0; }

    double in(double low, double high) { return low + (high - low) * unit(); }

    /// A coordinate or length to 3 decimals.
    double coord(double low, double high) { return std::round(in(low, high) * 1000.0) / 1000.0; }

    unsigned below(unsigned n) { return static_cast<unsigned>(engine() % n); }
};

/// The kinds in their shares per hundred, spread by the seed.
enum class MixedBenchKind : unsigned char { Line, Polyline, Text, Arc, Circle, Insert };

inline std::vector<MixedBenchKind> mixedBenchKinds(MixedBenchRandom &random)
{
    const std::pair<MixedBenchKind, int> shares[] = {
            {MixedBenchKind::Line, 45},  {MixedBenchKind::Polyline, 18},
            {MixedBenchKind::Text, 14},  {MixedBenchKind::Arc, 10},
            {MixedBenchKind::Circle, 7}, {MixedBenchKind::Insert, 6}};
    std::vector<MixedBenchKind> kinds;
    for (const auto &[kind, share] : shares)
        kinds.insert(kinds.end(), static_cast<std::size_t>(share), kind);
    for (std::size_t i = kinds.size() - 1; i > 0; --i)
        std::swap(kinds[i], kinds[random.below(static_cast<unsigned>(i + 1))]);
    return kinds;
}

inline double mixedBenchDegrees(double degrees)
{
    return degrees * 3.14159265358979323846 / 180.0;
}

/// A word of a plan's labels: room names, numbers, sizes.
inline std::wstring mixedBenchLabel(MixedBenchRandom &random)
{
    static const wchar_t *const words[] = {L"ROOM",     L"OFFICE", L"STAIR", L"WC",      L"STORE",
                                           L"CORRIDOR", L"LOBBY",  L"PLANT", L"KITCHEN", L"LIFT",
                                           L"D",        L"W",      L"FFL",   L"SSL",     L"GRID"};
    std::wstring text = words[random.below(15)];
    text += L' ';
    text += std::to_wstring(random.below(1000));
    if (random.below(3) == 0)
        text += L" " + std::to_wstring(600 + 50 * random.below(40)) + L"x"
                + std::to_wstring(600 + 50 * random.below(40));
    return text;
}

/// One entity of the kind about (x, y), where a plan's cell of 40 by 40 units starts.
inline KtDbEntity *mixedBenchEntity(MixedBenchKind kind, double x, double y,
                                    MixedBenchRandom &random,
                                    const std::vector<KtDbObjectId> &blocks)
{
    const auto at = [&](double spread) {
        return KtGePoint3d(x + random.coord(0, spread), y + random.coord(0, spread), 0);
    };
    switch (kind) {
    case MixedBenchKind::Line: {
        const KtGePoint3d start = at(40);
        // Mostly along the axes, as walls and grids are.
        const double length = random.coord(0.2, 12);
        const unsigned way = random.below(5);
        const KtGeVector3d step =
                way == 0   ? KtGeVector3d(length, 0, 0)
                : way == 1 ? KtGeVector3d(0, length, 0)
                : way == 2 ? KtGeVector3d(-length, 0, 0)
                : way == 3 ? KtGeVector3d(0, -length, 0)
                           : KtGeVector3d(random.coord(-8, 8), random.coord(-8, 8), 0);
        const KtGePoint3d end = start + step;
        return new KtDbLine(start, KtGePoint3d(std::round(end.x * 1e3) / 1e3,
                                               std::round(end.y * 1e3) / 1e3, 0));
    }
    case MixedBenchKind::Polyline: {
        auto *poly = new KtDbPolyline;
        const unsigned count = 2 + random.below(8);
        KtGePoint2d p(x + random.coord(0, 40), y + random.coord(0, 40));
        for (unsigned k = 0; k < count; ++k) {
            const double bulge =
                    random.below(6) == 0 ? std::round(random.in(-1, 1) * 1e3) / 1e3 : 0.0;
            (void)poly->addVertexAt(k, p, bulge);
            p = KtGePoint2d(std::round((p.x + random.in(-6, 6)) * 1e3) / 1e3,
                            std::round((p.y + random.in(-6, 6)) * 1e3) / 1e3);
        }
        poly->setClosed(count > 2 && random.below(3) == 0);
        return poly;
    }
    case MixedBenchKind::Text: {
        static const double heights[] = {1.8, 2.5, 3.5, 5.0};
        const std::wstring label = mixedBenchLabel(random);
        return new KtDbText(at(40), label.c_str(), KtDbObjectId::kNull, heights[random.below(4)],
                            random.below(5) == 0 ? mixedBenchDegrees(90) : 0.0);
    }
    case MixedBenchKind::Arc: {
        const double start = 15.0 * random.below(24);
        return new KtDbArc(at(40), random.coord(0.3, 6), mixedBenchDegrees(start),
                           mixedBenchDegrees(start + 15.0 * (1 + random.below(16))));
    }
    case MixedBenchKind::Circle:
        return new KtDbCircle(at(40), KtGeVector3d::kZAxis, random.coord(0.1, 3));
    case MixedBenchKind::Insert: {
        auto *insert = new KtDbBlockReference(
                at(40), blocks[random.below(static_cast<unsigned>(blocks.size()))]);
        (void)insert->setRotation(mixedBenchDegrees(90.0 * random.below(4)));
        return insert;
    }
    }
    return nullptr;
}

/// The 20 layers of a plan.
inline const wchar_t *const kMixedBenchLayerNames[] = {
        L"A-WALL", L"A-DOOR", L"A-GLAZ", L"A-FURN", L"A-FLOR", L"A-CLNG", L"A-ANNO",
        L"A-DIMS", L"A-AREA", L"S-GRID", L"S-COLS", L"S-BEAM", L"E-LITE", L"E-POWR",
        L"M-HVAC", L"P-FIXT", L"C-TOPO", L"C-ROAD", L"L-PLNT", L"G-TTLB"};

/// Adds a layer of each name to db, in turn, each with a colour index the random gives when
/// colours is not null; their ids go into layers. What failed, or null.
template <std::size_t N>
const char *mixedBenchLayers(KtDbDatabase &db, const wchar_t *const (&names)[N],
                             MixedBenchRandom *colours, std::vector<KtDbObjectId> &layers)
{
    KtDbLayerTable *table = nullptr;
    if (db.getLayerTable(table, KtDb::kForWrite) != Tavo::eOk)
        return "no layer table";
    for (const wchar_t *name : names) {
        auto *layer = new KtDbLayerTableRecord;
        (void)layer->setName(name);
        if (colours) {
            KtCmColor color;
            (void)color.setColorIndex(static_cast<unsigned short>(1 + colours->below(254)));
            layer->setColor(color);
        }
        KtDbObjectId id;
        if (table->add(id, layer) != Tavo::eOk) {
            delete layer;
            (void)table->close();
            return "a layer was not added";
        }
        (void)layer->close();
        layers.push_back(id);
    }
    (void)table->close();
    return nullptr;
}

/// Puts entity (null when it was not made) on the layer layer() answers and appends it to
/// model, its id into id when one is given; what failed, or null. On failure the entity is
/// deleted and model is left open.
template <class Layer>
const char *mixedBenchAppend(KtDbBlockTableRecord *model, KtDbEntity *entity, Layer layer,
                             KtDbObjectId *id = nullptr)
{
    if (!entity)
        return "an entity was not made";
    (void)entity->setLayer(layer());
    KtDbObjectId added;
    if (model->appendKtDbEntity(added, entity) != Tavo::eOk) {
        delete entity;
        return "an entity was not added";
    }
    if (id)
        *id = added;
    return nullptr;
}

/// Fills a new database with the mixed drawing of count entities; false when any step fails.
/// The same seed makes the same drawing on every run.
inline bool mixedBenchFill(KtDbDatabase &db, int count)
{
    MixedBenchRandom random;
    std::vector<KtDbObjectId> layers;
    if (mixedBenchLayers(db, kMixedBenchLayerNames, &random, layers))
        return false;
    // 8 small blocks (doors, windows, fittings, symbols) of 3 to 8 entities about their origin.
    static const MixedBenchKind parts[] = {MixedBenchKind::Line, MixedBenchKind::Line,
                                           MixedBenchKind::Arc, MixedBenchKind::Circle,
                                           MixedBenchKind::Polyline};
    std::vector<KtDbObjectId> blocks;
    KtDbBlockTableRecord *model = nullptr;
    if (benchBlocksAndModelSpace(
                db, 8, L"SYMBOL-", blocks, model, [&random] { return 3 + random.below(6); },
                [&](int) {
                    return mixedBenchEntity(parts[random.below(5)], -1, -1, random, blocks);
                }))
        return false;
    const std::vector<MixedBenchKind> kinds = mixedBenchKinds(random);
    for (int i = 0; i < count; ++i) {
        // Cells of a plan 250 cells wide, 40 entities to a cell.
        const int cell = i / 40;
        KtDbEntity *entity =
                mixedBenchEntity(kinds[static_cast<std::size_t>(i) % kinds.size()],
                                 (cell % 250) * 40.0, (cell / 250) * 40.0, random, blocks);
        if (mixedBenchAppend(model, entity, [&] {
                return layers[random.below(static_cast<unsigned>(layers.size()))];
            })) {
            (void)model->close();
            return false;
        }
        (void)entity->close();
    }
    (void)model->close();
    return true;
}

/// The mixed drawing of its full size (times PV_BENCH_SCALE).
inline bool mixedBenchFill(KtDbDatabase &db)
{
    return mixedBenchFill(db, kMixedBenchEntities * pvBenchScale());
}

/// Makes the mixed drawing and saves its every form as DIR/mixed-*; false when a step fails.
/// Starts the runtime classes first.
inline bool mixedBenchWrite(const std::string &dir)
{
    dwgBenchStartRuntime();
    KtDbDatabase db(true, true);
    return mixedBenchFill(db) && benchDrawingSave(db, dir, "mixed");
}

/// The LINE drawing of the DXF read benchmarks in the same forms, DIR/lines-*: its text and
/// binary bytes as those benchmarks read them, the DWG forms saved from its text loaded. False
/// when the corpus drawing is missing or a step fails.
inline bool linesBenchWrite(const std::string &dir)
{
    dwgBenchStartRuntime();
    std::string text, binary;
    if (!dxfLoadBenchDrawing(text, binary))
        return false;
    for (const BenchDrawingForm &form : kBenchDrawingForms) {
        if (form.dwg)
            continue;
        const std::string &bytes = form.precision < 0 ? binary : text;
        std::FILE *file = std::fopen(benchDrawingPath(dir, "lines", form).c_str(), "wb");
        if (!file)
            return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (std::fclose(file) != 0 || !ok)
            return false;
    }
    KtDbDatabase db(false, true);
    if (db.dxfIn(benchDrawingWide(benchDrawingPath(dir, "lines", kBenchDrawingForms[0])).c_str())
        != Tavo::eOk)
        return false;
    for (const BenchDrawingForm &form : kBenchDrawingForms) {
        if (!form.dwg)
            continue;
        if (benchDrawingSaveAs(db, benchDrawingPath(dir, "lines", form), form) != Tavo::eOk) {
            std::fprintf(stderr, "lines-%s: not saved\n", form.suffix);
            return false;
        }
    }
    return true;
}
