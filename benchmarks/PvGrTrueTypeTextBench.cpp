// A screen of TrueType text: 10,000 characters of DejaVu Sans (letters, digits, spaces and
// punctuation) in 50 lines of 200 across a 1920 × 1080 screen, 16 pixels to the em. One text
// output record a line holds the glyph outlines as its fill path (the font is opened and every
// glyph cached before timing); the records are replayed with native text off through the
// screen buffer renderer. Against it QPainter::drawText of the same lines with the same font
// file and pixel size on a QImage of the same size.
#include "KtGeMatrix3d.h"
#include "KtTrueTypeFontFT.h"
#include "PvDoDrawInfo.h"
#include "PvDoTextOutRecord.h"
#include "PvGiTextWorldDrawFake.h"
#include "PvGrBenchScreen.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGsTestFakes.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

const char *const kTextBenchFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kTextBenchWidth = 1920;
constexpr int kTextBenchHeight = 1080;
constexpr int kTextBenchLines = 50;
constexpr int kTextBenchLineLength = 200;
constexpr int kTextBenchPixelSize = 16; ///< pixels to the em
constexpr int kTextBenchLinePitch = 21;
constexpr double kTextBenchLeft = 20;
/// The font's outlines are sized at 1024 units to the em.
constexpr double kTextBenchUnitsPerEm = 1024;
constexpr std::uint32_t kTextBenchBackground = 0xFF000000u;

/// The 50 lines of 200 characters: a drawing's notes, each line starting further on.
std::vector<std::wstring> textBenchLines()
{
    const std::wstring notes =
            L"General notes: 1. All dimensions are in millimetres (mm) unless noted otherwise. "
            L"2. Wall W-3 moved 150 mm north; see detail 7/A-501, rev. C (12.03.2024). "
            L"3. Door D14 = 900 x 2100, fire rated 30 min; hinges: 3 No., stainless steel! "
            L"4. Check levels on site: FFL +0.000 = 101.450 AOD? Report to the engineer. "
            L"5. Quantities: 42 beams @ 6,000 kg/m3 [approx.], 17 columns; total 1,284.5 t. ";
    std::vector<std::wstring> lines;
    for (int i = 0; i < kTextBenchLines; ++i) {
        std::wstring line;
        size_t at = (static_cast<size_t>(i) * 37) % notes.size();
        while (line.size() < static_cast<size_t>(kTextBenchLineLength)) {
            line += notes[at];
            at = (at + 1) % notes.size();
        }
        lines.push_back(line);
    }
    return lines;
}

/// World to device: x as it is, y up from the bottom row.
KtGeMatrix3d textBenchWorldToDevice()
{
    KtGeMatrix3d m;
    m(1, 1) = -1;
    m(1, 3) = kTextBenchHeight;
    return m;
}

/// The device y of line i's baseline.
double textBenchBaseline(int line)
{
    return (line + 1) * kTextBenchLinePitch - 5;
}

/// How many pixels differ from the background colour.
long textBenchInked(const std::uint32_t *pixels)
{
    return static_cast<long>(kTextBenchWidth) * kTextBenchHeight
           - std::count(pixels, pixels + kTextBenchWidth * kTextBenchHeight, kTextBenchBackground);
}

/// At least a tenth of what 10,000 small characters would ink.
constexpr long kTextBenchMinInked = 10000;

void BM_TextOutRecordsDejaVuScreen(benchmark::State &state)
{
    pvGrEnsureQtApp();
    KtTrueTypeFontFT font;
    if (font.initialize(KtString(kTextBenchFontFile), PvTtfDescriptor()) != Tavo::eOk) {
        state.SkipWithError("DejaVu Sans cannot be opened");
        return;
    }
    const std::vector<std::wstring> lines = textBenchLines();
    const double scale = kTextBenchPixelSize / kTextBenchUnitsPerEm;
    KtGeBoundBlock3d capBox;
    KtGePoint2d capAdvance;
    (void)font.getBBox(L'H', capBox, capAdvance);
    KtGePoint3d capLo, capHi;
    capBox.getMinMaxPoints(capLo, capHi);
    std::vector<std::unique_ptr<PvDoTextOutRecord>> records;
    PvFakeTextWorldDraw worldDraw;
    long entries = 0;
    long points = 0;
    for (int i = 0; i < kTextBenchLines; ++i) {
        const KtGeMatrix3d placement =
                KtGeMatrix3d::translation(
                        KtGeVector3d(kTextBenchLeft, kTextBenchHeight - textBenchBaseline(i), 0))
                * KtGeMatrix3d::scaling(scale);
        records.push_back(std::make_unique<PvDoTextOutRecord>());
        (void)worldDraw.drawText(*records.back(), font, lines[i].c_str(),
                                 static_cast<int>(lines[i].size()), placement, capHi.y);
        const PvDoFillPath::Contours &glyphs =
                records.back()->getFillPath()->getContourPointerArray();
        entries += glyphs.length();
        for (int g = 0; g < glyphs.length(); ++g)
            points += static_cast<long>(glyphs[g]->points.size());
    }

    PvGrBenchScreen screen(kTextBenchWidth, kTextBenchHeight, 0, textBenchWorldToDevice());
    PvGrQtPainterBufferRenderer &renderer = screen.renderer;
    PvFakeGsView &view = screen.view;
    PvDoDrawInfo &info = screen.info;
    for (auto _ : state) {
        renderer.clear();
        renderer.beginDraw(&view);
        renderer.setPen(0x00FFFFFFu, 1, 0, 0);
        for (const auto &record : records)
            record->draw(info);
        renderer.endDraw();
        benchmark::DoNotOptimize(renderer.memoryBits()[0]);
    }
    // The top left pixel lies above the first line: it keeps the clear colour.
    const auto *pixels = reinterpret_cast<const std::uint32_t *>(renderer.memoryBits());
    const long inked = static_cast<long>(kTextBenchWidth) * kTextBenchHeight
                       - std::count(pixels, pixels + kTextBenchWidth * kTextBenchHeight, pixels[0]);
    if (inked < kTextBenchMinInked)
        state.SkipWithError("the text output records painted nothing");
    state.counters["glyphs"] = static_cast<double>(entries);
    state.counters["points"] = static_cast<double>(points);
    state.counters["inked"] = static_cast<double>(inked);
    state.SetItemsProcessed(state.iterations() * kTextBenchLines * kTextBenchLineLength);
}

void BM_QPainterDrawTextDejaVuScreen(benchmark::State &state)
{
    pvGrEnsureQtApp();
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(kTextBenchFontFile));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty()) {
        state.SkipWithError("DejaVu Sans cannot be added to the font database");
        return;
    }
    QFont font(families.first());
    font.setPixelSize(kTextBenchPixelSize);
    std::vector<QString> lines;
    for (const std::wstring &line : textBenchLines())
        lines.push_back(QString::fromStdWString(line));
    QImage image(kTextBenchWidth, kTextBenchHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(kTextBenchBackground);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        for (int i = 0; i < kTextBenchLines; ++i)
            painter.drawText(QPointF(kTextBenchLeft, textBenchBaseline(i)), lines[i]);
        painter.end();
        benchmark::DoNotOptimize(image.constBits()[0]);
    }
    const long inked = textBenchInked(reinterpret_cast<const std::uint32_t *>(image.constBits()));
    if (inked < kTextBenchMinInked)
        state.SkipWithError("drawText painted nothing");
    state.counters["inked"] = static_cast<double>(inked);
    state.SetItemsProcessed(state.iterations() * kTextBenchLines * kTextBenchLineLength);
}

} // namespace

BENCHMARK(BM_TextOutRecordsDejaVuScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawTextDejaVuScreen)->Unit(benchmark::kMillisecond);
