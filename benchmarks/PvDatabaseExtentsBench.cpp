// Extents of many lines and texts through the extents world draw, against a plain loop over the
// same points and glyph boxes.
#include "KtDbExtents.h"
#include "KtFont.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtRxModuleGlobal.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Measures what the extents world draw costs over the bare arithmetic. ExtentsBenchData holds
// pseudo-random lines and texts, built once and shared by both benchmarks. One sends them through
// KtGiWorldDrawForExtent, which gets its glyph boxes from ExtentsBenchFont; the other adds the
// same points and boxes to a KtDbExtents by hand. The two stay comparable only while the loop's
// constants agree with the font and the style.
constexpr int kExtentsBenchLines = 100000;
constexpr int kExtentsBenchTexts = 10000;
constexpr int kExtentsBenchTextLength = 8;

/// Each glyph is a box of width 0.8 and height 1 above the baseline; advance 1.
class ExtentsBenchFont : public KtFont
{
public:
    ExtentsBenchFont() { setFlags(KtFont::kShx10); }

    Tavo::ErrorStatus initialize(PvStreamBuf *) override { return Tavo::eOk; }

    double getAbove() override { return 1.0; }

    double getBelow() override { return 0.0; }

    double getHeight() override { return 1.0; }

    double getAverageWidth() override { return 1.0; }

    bool hasCharacter(wchar_t) override { return true; }

    Tavo::ErrorStatus drawCharacter(wchar_t, KtGePoint2d &, KtGiGeometry *, KtGeVector3d *,
                                    PvTextProperties &, int) override
    {
        return Tavo::eOk;
    }

    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &, int) override
    {
        // A zero character adds no box but still gets the advance below.
        if (ch != 0) {
            // Two opposite corners bound the glyph only while the matrix keeps its sides parallel
            // to the axes. The benchmark's texts run along X with a Z normal, so that holds;
            // turned text would need all four corners.
            extents.addPoint(*matrix * KtGePoint3d(0.0, 0.0, 0.0));
            extents.addPoint(*matrix * KtGePoint3d(0.8, 1.0, 0.0));
        }
        // The advance is in glyph units and is not multiplied by the matrix here. The plain loop's
        // pen step of one text size is the scaled equivalent.
        advance.set(1.0, 0.0);
        return Tavo::eOk;
    }
};

struct ExtentsBenchData
{
    ExtentsBenchData()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        style.imp()->setFontPtr(&font);
        // The fixed seed gives the same sequence in each run, so timings can be compared between
        // runs.
        unsigned state = 4321;
        auto next = [&state]() {
            state = state * 1103515245u + 12345u;
            // Drops the low eight bits, then yields coordinates from 0.0 to 9999.9 in steps of
            // 0.1.
            return static_cast<double>((state >> 8) % 100000) / 10.0;
        };
        for (int i = 0; i < kExtentsBenchLines; ++i) {
            // Two points are stored per line, so line i occupies elements 2i and 2i + 1. The
            // polyline calls rely on this layout.
            lines.emplace_back(next(), next(), 0.0);
            lines.emplace_back(next(), next(), 0.0);
        }
        for (int i = 0; i < kExtentsBenchTexts; ++i) {
            positions.emplace_back(next(), next(), 0.0);
            std::wstring text;
            for (int c = 0; c < kExtentsBenchTextLength; ++c)
                text += static_cast<wchar_t>(L'A' + (state >> 16) % 26);
            texts.push_back(text);
        }
    }

    // Detaches the font before the members are destroyed, so the style does not go away still
    // pointing at a font that is a plain member of this struct.
    ~ExtentsBenchData() { style.imp()->setFontPtr(nullptr); }

    ExtentsBenchFont font;
    KtGiTextStyle style{L"", L"", 2.5, 1.0, 0.0, 1.0, false, false, false, false, false};
    std::vector<KtGePoint3d> lines;
    std::vector<KtGePoint3d> positions;
    std::vector<std::wstring> texts;
};

ExtentsBenchData &extentsBenchData()
{
    static ExtentsBenchData data;
    return data;
}

void BM_ExtentsThroughWorldDraw(benchmark::State &state)
{
    ExtentsBenchData &data = extentsBenchData();
    for (auto _ : state) {
        // A new draw object for each pass makes the extents start empty and puts its construction
        // inside the timing.
        KtGiWorldDrawForExtent draw;
        for (int i = 0; i < kExtentsBenchLines; ++i)
            (void)draw.polyline(2, &data.lines[2 * static_cast<std::size_t>(i)], nullptr, -1);
        for (int i = 0; i < kExtentsBenchTexts; ++i)
            (void)draw.text(data.positions[i], KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                            data.texts[i].c_str(), -1, false, data.style);
        KtDbExtents box;
        draw.getExtents(box);
        benchmark::DoNotOptimize(box);
    }
    state.SetItemsProcessed(state.iterations() * (kExtentsBenchLines + kExtentsBenchTexts));
}

BENCHMARK(BM_ExtentsThroughWorldDraw)->Unit(benchmark::kMillisecond);

void BM_ExtentsPlainLoop(benchmark::State &state)
{
    ExtentsBenchData &data = extentsBenchData();
    // Has to equal the 2.5 passed to the style in ExtentsBenchData; nothing in the code ties the
    // two together.
    const double size = 2.5;
    for (auto _ : state) {
        KtDbExtents box;
        for (const KtGePoint3d &p : data.lines)
            box.addPoint(p);
        for (int i = 0; i < kExtentsBenchTexts; ++i) {
            const KtGePoint3d &at = data.positions[i];
            double pen = 0.0;
            for (std::size_t c = 0; c < data.texts[i].size(); ++c) {
                // Glyph c starts c * 2.5 to the right of the text position and is 2.0 wide and 2.5
                // high. For eight characters the last box runs from 17.5 to 19.5.
                box.addPoint(KtGePoint3d(at.x + pen, at.y, at.z));
                box.addPoint(KtGePoint3d(at.x + pen + 0.8 * size, at.y + size, at.z));
                pen += size;
            }
        }
        benchmark::DoNotOptimize(box);
    }
    state.SetItemsProcessed(state.iterations() * (kExtentsBenchLines + kExtentsBenchTexts));
}

BENCHMARK(BM_ExtentsPlainLoop)->Unit(benchmark::kMillisecond);

} // namespace
