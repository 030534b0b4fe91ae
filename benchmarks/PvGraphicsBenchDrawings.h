// The in-memory drawings the regeneration and update benchmarks share, and the bare QPainter
// loop they are read against:
// - 1,000,000 short LINE at random inside a 1920 × 1080 screen whose world units are pixels;
// - the mixed drawing of the load benchmarks (200,000 entities in the shares of a real plan),
//   saved once as text DXF and loaded back with dxfIn, as a user opens one.
#pragma once

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbLine.h"
#include "PvDoComplexDisplayObject.h"
#include "PvGiContextImpl.h"
#include "PvGsTestFakes.h"
#include "PvMixedBenchDrawing.h"

#include <QImage>
#include <QLine>
#include <QPainter>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

/// The entities of ids, opened one by one, regenerated through worldDraw under a new root, as a
/// view regenerates its model space.
inline std::unique_ptr<PvDoComplexDisplayObject>
pvBenchRegenerate(PvGiWorldDrawImpl &worldDraw, const std::vector<KtDbObjectId> &ids)
{
    auto root = std::make_unique<PvDoComplexDisplayObject>();
    for (const KtDbObjectId &id : ids) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        unsigned int flags = 0;
        if (PvDoDisplayObject *result = worldDraw.internalDraw(object, flags, false))
            root->addWorldDrawDisplayObject(id, result);
        (void)object->close();
    }
    return root;
}

inline constexpr int kRegenWidth = 1920;
inline constexpr int kRegenHeight = 1080;
inline constexpr int kRegenLines = 1000000;

/// A drawing of entities made in memory and the ids of its model space in order.
struct RegenDrawing
{
    std::unique_ptr<KtDbDatabase> db;
    std::vector<KtDbObjectId> ids;
    KtGeExtents3d extents;

    /// The ids of db's model space and the box of their geometric extents (an entity without
    /// extents adds nothing). The header's EXTMIN and EXTMAX are not read: a drawing made in
    /// memory has none until something computes them.
    void collect()
    {
        (void)benchForEachEntity(*db, [this](KtDbEntity *entity) {
            ids.push_back(entity->objectId());
            KtDbExtents box;
            if (entity->getGeomExtents(box) == Tavo::eOk) {
                extents.addPoint(box.minPoint());
                extents.addPoint(box.maxPoint());
            }
        });
    }
};

/// A new drawing whose model space holds the entities make gives for 0 … count - 1.
template <class Make> std::unique_ptr<RegenDrawing> regenDrawingOf(int count, Make make)
{
    dwgBenchStartRuntime();
    auto drawing = std::make_unique<RegenDrawing>();
    drawing->db = std::make_unique<KtDbDatabase>(true, true);
    KtDbBlockTable *table = nullptr;
    if (drawing->db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return drawing;
    KtDbBlockTableRecord *model = nullptr;
    const Tavo::ErrorStatus es = table->getAt(L"*Model_Space", model, KtDb::kForWrite);
    (void)table->close();
    if (es != Tavo::eOk)
        return drawing;
    for (int i = 0; i < count; ++i) {
        KtDbEntity *entity = make(i);
        if (model->appendKtDbEntity(entity) != Tavo::eOk) {
            delete entity;
            break;
        }
        (void)entity->close();
    }
    (void)model->close();
    drawing->collect();
    return drawing;
}

/// The screen: world units are pixels, y upward, inside 1 … size - 2 so that nothing touches the
/// virtual boundary.
inline const KtGeExtents3d kRegenScreen(KtGePoint3d(0, 0, 0),
                                        KtGePoint3d(kRegenWidth - 1, kRegenHeight - 1, 0));

inline std::mt19937 &regenRandom()
{
    static std::mt19937 random(1057);
    return random;
}

/// The 1,000,000 lines, made once, each up to 40 pixels long in x and y.
inline RegenDrawing &regenLines()
{
    static std::unique_ptr<RegenDrawing> drawing = [] {
        std::mt19937 &random = regenRandom();
        std::uniform_int_distribution<int> x(1, kRegenWidth - 2), y(1, kRegenHeight - 2),
                d(-40, 40);
        return regenDrawingOf(kRegenLines, [&](int) {
            const int x0 = x(random), y0 = y(random);
            const int x1 = std::min(std::max(x0 + d(random), 1), kRegenWidth - 2);
            const int y1 = std::min(std::max(y0 + d(random), 1), kRegenHeight - 2);
            return new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        });
    }();
    return *drawing;
}

/// The device pixel of a world point of the screen: y downward.
inline QPointF regenPixel(const KtGePoint3d &point)
{
    static const KtGeMatrix3d toDevice = [] {
        PvFakeGsView view;
        view.zoomToExtents(kRegenScreen, kRegenWidth, kRegenHeight, 1.0);
        return view.worldToDeviceMatrix();
    }();
    const KtGePoint3d p = toDevice * point;
    return QPointF(p.x, p.y);
}

/// draw on a QImage of the screen, count items a pass.
template <class Draw> void drawWithQPainter(benchmark::State &state, long count, Draw draw)
{
    QImage image(kRegenWidth, kRegenHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(0xFF000000u);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red, 0));
        draw(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits()[0]);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

/// What read makes of each entity of class T among ids, opened for read in turn.
template <class T, class Out, class Read>
std::vector<Out> regenReadEach(const std::vector<KtDbObjectId> &ids, Read read)
{
    std::vector<Out> out;
    for (const KtDbObjectId &id : ids) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (auto *entity = T::cast(object))
            out.push_back(read(*entity));
        (void)object->close();
    }
    return out;
}

/// The floor of drawing the lines: the same lines in whole device pixels, read once, drawn with
/// QPainter::drawLine on a QImage of the screen.
inline void regenDrawLinesWithQPainter(benchmark::State &state)
{
    static const std::vector<QLine> lines =
            regenReadEach<KtDbLine, QLine>(regenLines().ids, [](const KtDbLine &line) {
                return QLine(regenPixel(line.startPoint()).toPoint(),
                             regenPixel(line.endPoint()).toPoint());
            });
    drawWithQPainter(state, static_cast<long>(lines.size()), [](QPainter &painter) {
        for (const QLine &line : lines)
            painter.drawLine(line);
    });
}

/// The mixed drawing saved once as text DXF into a temporary folder removed at exit.
struct RegenMixedFile
{
    std::string dir;
    std::string path;
    bool made = false;

    RegenMixedFile()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvregenbenchXXXXXX";
        if (!::mkdtemp(&pattern[0]))
            return;
        dir = pattern;
        path = benchDrawingPath(dir, "mixed", kBenchDrawingForms[0]);
        dwgBenchStartRuntime();
        KtDbDatabase db(true, true);
        made = mixedBenchFill(db)
               && benchDrawingSaveAs(db, path, kBenchDrawingForms[0]) == Tavo::eOk;
    }

    ~RegenMixedFile()
    {
        if (dir.empty())
            return;
        std::remove(path.c_str());
        ::rmdir(dir.c_str());
    }

    RegenMixedFile(const RegenMixedFile &) = delete;
    RegenMixedFile &operator=(const RegenMixedFile &) = delete;
};

inline const RegenMixedFile &regenMixedFile()
{
    static const RegenMixedFile file;
    return file;
}

/// A new load of the mixed drawing's text DXF; null when it does not load.
inline std::unique_ptr<KtDbDatabase> regenMixedLoad()
{
    auto db = std::make_unique<KtDbDatabase>(false, true);
    const std::wstring wide = benchDrawingWide(regenMixedFile().path);
    return db->dxfIn(wide.c_str()) == Tavo::eOk ? std::move(db) : nullptr;
}
