// Drawing 10,000 strings of twenty characters through a text style (drawText: iterator, pens,
// per-character transforms, boxes) against what one would do instead: replaying each
// character's cached shape (its contours and arcs) into the same geometry with a running pen.
// The font keeps one cached shape per character, as an SHX font does after the first draw.
#include "KtFont.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiGeometry.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtRxModuleGlobal.h"
#include "KtShxFont.h"

#include <benchmark/benchmark.h>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kTextDrawBenchStrings = 10000;
constexpr int kTextDrawBenchLength = 20;

/// Every printable character: three contours of five points and one arc, advance 6, above 8.
_TypeShapeInfo textDrawBenchShape(wchar_t ch)
{
    _TypeShapeInfo info;
    info.computed = true;
    info.advance.set(6.0, 0.0);
    info.boxMin.set(0.0, 0.0);
    info.boxMax.set(5.0, 8.0);
    const double wobble = (ch % 7) * 0.1;
    for (int contour = 0; contour < 3; ++contour) {
        for (int i = 0; i < 5; ++i)
            info.contours.points.emplace_back(i * 1.2 + wobble, contour * 2.5 + (i % 2), 0.0);
        info.contours.counts.push_back(5);
    }
    FontArc arc;
    arc.center.set(2.5, 4.0);
    arc.startVector.set(2.0, 0.0);
    arc.radius = 2.0;
    arc.sweep = 3.141592653589793;
    info.arcs.push_back(arc);
    return info;
}

/// A font serving the cached shapes: draws them unless measuring, and adds their boxes.
class TextDrawBenchFont : public KtFont
{
public:
    TextDrawBenchFont()
    {
        for (wchar_t ch = 32; ch < 128; ++ch)
            shapes[ch] = textDrawBenchShape(ch);
    }

    Tavo::ErrorStatus initialize(PvStreamBuf *) override { return Tavo::eOk; }

    double getAbove() override { return 8.0; }

    double getBelow() override { return 2.0; }

    double getHeight() override { return 10.0; }

    double getAverageWidth() override { return 6.0; }

    bool hasCharacter(wchar_t ch) override { return ch >= 32 && ch < 128; }

    Tavo::ErrorStatus drawCharacter(wchar_t, KtGePoint2d &, KtGiGeometry *, KtGeVector3d *,
                                    PvTextProperties &, int) override
    {
        return Tavo::eNotImplementedYet;
    }

    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &properties, int) override
    {
        if (ch < 32 || ch >= 128)
            return Tavo::eOk;
        const _TypeShapeInfo &info = shapes[ch];
        const KtGeMatrix3d &m = matrix ? *matrix : KtGeMatrix3d::kIdentity;
        if ((properties.flags & PvTextProperties::kTextExtentsOnly) == 0 && geometry)
            replay(info, m, *geometry);
        extents.addPoint(m * KtGePoint3d(info.boxMin.x, info.boxMin.y, 0.0));
        extents.addPoint(m * KtGePoint3d(info.boxMax.x, info.boxMax.y, 0.0));
        advance = info.advance;
        return Tavo::eOk;
    }

    /// Sends the cached contours and arcs through m to geometry.
    static void replay(const _TypeShapeInfo &info, const KtGeMatrix3d &m,
                       const KtGiGeometry &geometry)
    {
        std::array<KtGePoint3d, 8> points;
        std::size_t at = 0;
        for (int count : info.contours.counts) {
            for (int i = 0; i < count; ++i)
                points[static_cast<std::size_t>(i)] = m * info.contours.points[at + i];
            at += static_cast<std::size_t>(count);
            (void)geometry.polyline(static_cast<std::uint32_t>(count), points.data(), nullptr, -1);
        }
        for (const FontArc &arc : info.arcs) {
            const KtGePoint3d center = m * KtGePoint3d(arc.center.x, arc.center.y, 0.0);
            const KtGeVector3d start =
                    m * KtGeVector3d(arc.startVector.x, arc.startVector.y, 0.0);
            (void)geometry.circularArc(center, start.length(), KtGeVector3d::kZAxis, start,
                                       arc.sweep, kKtGiArcSimple);
        }
    }

    std::array<_TypeShapeInfo, 128> shapes;
};

struct TextDrawBenchData
{
    TextDrawBenchData()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        style.setTextSize(2.5);
        style.imp()->setFontPtr(&font);
        strings.reserve(kTextDrawBenchStrings);
        unsigned state = 12345;
        for (int s = 0; s < kTextDrawBenchStrings; ++s) {
            std::wstring text;
            for (int c = 0; c < kTextDrawBenchLength; ++c) {
                state = state * 1103515245u + 12345u;
                text += static_cast<wchar_t>(L'A' + (state >> 16) % 26);
            }
            strings.push_back(text);
        }
    }

    TextDrawBenchFont font;
    KtGiTextStyle style{L"", L"", 2.5, 1.0, 0.0, 1.0, false, false, false, false, false};
    std::vector<std::wstring> strings;
};

TextDrawBenchData &textDrawBenchData()
{
    static TextDrawBenchData data;
    return data;
}

void BM_TextDrawThroughStyle(benchmark::State &state)
{
    TextDrawBenchData &data = textDrawBenchData();
    KtGiWorldDrawForExtent draw;
    for (auto _ : state) {
        for (const std::wstring &text : data.strings) {
            KtGePoint3d minPt;
            KtGePoint3d maxPt;
            KtGePoint3d endPt;
            (void)data.style.imp()->drawText(text.c_str(), -1, 0, minPt, maxPt, endPt, &draw,
                                             nullptr);
            benchmark::DoNotOptimize(endPt);
        }
    }
    benchmark::DoNotOptimize(draw.extents());
    state.SetItemsProcessed(state.iterations() * kTextDrawBenchStrings);
}
BENCHMARK(BM_TextDrawThroughStyle)->Unit(benchmark::kMillisecond);

void BM_TextDrawReplayCachedShapes(benchmark::State &state)
{
    TextDrawBenchData &data = textDrawBenchData();
    KtGiWorldDrawForExtent draw;
    const double scale = 2.5 / 8.0;
    for (auto _ : state) {
        for (const std::wstring &text : data.strings) {
            KtGeMatrix3d pen = KtGeMatrix3d::scaling(scale);
            for (wchar_t ch : text) {
                const _TypeShapeInfo &info = data.font.shapes[static_cast<std::size_t>(ch)];
                TextDrawBenchFont::replay(info, pen, draw);
                pen(0, 3) += info.advance.x * scale;
            }
            benchmark::DoNotOptimize(pen);
        }
    }
    benchmark::DoNotOptimize(draw.extents());
    state.SetItemsProcessed(state.iterations() * kTextDrawBenchStrings);
}
BENCHMARK(BM_TextDrawReplayCachedShapes)->Unit(benchmark::kMillisecond);

} // namespace
