// Drawing multilines: 10,000 four-element, ten-vertex multilines into a counting world draw,
// against drawing their element lines as plain polylines.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbMline.h"
#include "KtDbMlineStyle.h"
#include "KtDbPredefinedClasses.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiWorldDrawBase.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

/// Counts polylines and points; every other primitive is ignored.
class MlineBenchDraw : public KtGiWorldDrawBase
{
public:
    mutable long long polylines = 0;
    mutable long long points = 0;
    mutable KtGiSubEntityTraitsBase traits;
    KtGiContextBase drawContext;

    KtGiRegenType regenType() const override { return kKtGiStandardDisplay; }

    bool regenAbort() const override { return false; }

    KtGiSubEntityTraits &subEntityTraits() const override { return traits; }

    KtGiGeometry *rawGeometry() const override { return const_cast<MlineBenchDraw *>(this); }

    bool isDragging() const override { return false; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 0.0; }

    std::uint32_t numberOfIsolines() const override { return 4; }

    KtGiContext *context() override { return &drawContext; }

    void getModelToWorldTransform(KtGeMatrix3d &transform) const override
    {
        transform = KtGeMatrix3d();
    }

    void getWorldToModelTransform(KtGeMatrix3d &transform) const override
    {
        transform = KtGeMatrix3d();
    }

    bool pushModelTransform(const KtGeVector3d &) override { return false; }

    bool pushModelTransform(const KtGeMatrix3d &) override { return false; }

    bool popModelTransform() override { return false; }

    bool circle(const KtGePoint3d &, double, const KtGeVector3d &) const override { return false; }

    bool circle(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &) const override
    {
        return false;
    }

    bool circularArc(const KtGePoint3d &, double, const KtGeVector3d &, const KtGeVector3d &,
                     double, KtGiArcType) const override
    {
        return false;
    }

    bool circularArc(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &,
                     KtGiArcType) const override
    {
        return false;
    }

    bool polyline(std::uint32_t count, const KtGePoint3d *, const KtGeVector3d *,
                  std::int64_t) const override
    {
        ++polylines;
        points += count;
        return false;
    }

    bool polygon(std::uint32_t, const KtGePoint3d *) const override { return false; }

    bool mesh(std::uint32_t, std::uint32_t, const KtGePoint3d *, const KtGiEdgeData *,
              const KtGiFaceData *, const KtGiVertexData *, bool) const override
    {
        return false;
    }

    bool shell(std::uint32_t, const KtGePoint3d *, std::uint32_t, const int *, const KtGiEdgeData *,
               const KtGiFaceData *, const KtGiVertexData *, const resbuf *, bool) const override
    {
        return false;
    }

    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &, double, double,
              double, const wchar_t *) const override
    {
        return false;
    }

    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &, const wchar_t *, int,
              bool, const KtGiTextStyle &) const override
    {
        return false;
    }

    bool xline(const KtGePoint3d &, const KtGePoint3d &) const override { return false; }

    bool ray(const KtGePoint3d &, const KtGePoint3d &) const override { return false; }

    bool pline(const KtDbPolyline &, std::uint32_t, std::uint32_t) const override { return false; }

    bool draw(KtGiDrawable *) const override { return false; }

    bool pushClipBoundary(KtGiClipBoundary *) override { return false; }

    void popClipBoundary() override {}

    void setExtents(const KtGePoint3d *) const override {}
};

struct MlineBenchDrawing
{
    std::unique_ptr<KtDbDatabase> db;
    std::vector<std::unique_ptr<KtDbMline>> mlines;
    std::vector<std::vector<std::vector<KtGePoint3d>>> lines;

    MlineBenchDrawing()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        auto *style = new KtDbMlineStyle;
        style->initMlineStyle();
        for (double offset : {1.5, 0.5, -0.5, -1.5}) {
            int index = 0;
            (void)style->addElement(index, offset, KtCmColor(), KtDbObjectId(), false);
        }
        KtDbObjectId styleId;
        (void)db->addKtDbObject(styleId, style);
        (void)style->close();
        for (int m = 0; m < 10000; ++m) {
            auto mline = std::make_unique<KtDbMline>();
            (void)mline->setStyle(styleId);
            for (int v = 0; v < 10; ++v)
                (void)mline->appendSeg(KtGePoint3d(v * 3.0, (v % 2) * 2.0 + m, 0.0));
            std::vector<std::vector<KtGePoint3d>> elements(4);
            for (int v = 0; v < 10; ++v)
                for (int k = 0; k < 4; ++k)
                    elements[k].push_back(mline->vertexAt(v) + mline->miterAt(v) * (1.5 - k));
            lines.push_back(elements);
            mlines.push_back(std::move(mline));
        }
    }
};

MlineBenchDrawing &mlineBenchDrawing()
{
    static MlineBenchDrawing drawing;
    return drawing;
}

void BM_MlineWorldDraw(benchmark::State &state)
{
    MlineBenchDrawing &drawing = mlineBenchDrawing();
    MlineBenchDraw draw;
    for (auto _ : state) {
        for (auto &mline : drawing.mlines)
            (void)mline->worldDraw(&draw);
    }
    benchmark::DoNotOptimize(draw.points);
    state.counters["polylines/iter"] = double(draw.polylines) / double(state.iterations());
}

BENCHMARK(BM_MlineWorldDraw)->Unit(benchmark::kMillisecond);

void BM_MlineElementsAsPolylines(benchmark::State &state)
{
    MlineBenchDrawing &drawing = mlineBenchDrawing();
    MlineBenchDraw draw;
    const KtGeVector3d normal = KtGeVector3d::kZAxis;
    for (auto _ : state) {
        for (const auto &elements : drawing.lines)
            for (const auto &line : elements)
                (void)draw.geometry().polyline(static_cast<std::uint32_t>(line.size()), line.data(),
                                               &normal, -1);
    }
    benchmark::DoNotOptimize(draw.points);
    state.counters["polylines/iter"] = double(draw.polylines) / double(state.iterations());
}

BENCHMARK(BM_MlineElementsAsPolylines)->Unit(benchmark::kMillisecond);

} // namespace
