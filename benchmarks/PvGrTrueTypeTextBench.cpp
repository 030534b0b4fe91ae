// A screen of TrueType text: 10,000 characters of DejaVu Sans (letters, digits, spaces and
// punctuation) in 50 lines of 200 across a 1920 × 1080 screen, 16 pixels to the em. One text
// output record a line holds the glyph outlines as its fill path (the font is opened and every
// glyph cached before timing); the records are replayed with native text off through the
// screen buffer renderer. Against it QPainter::drawText of the same lines with the same font
// file and pixel size on a QImage of the same size.
// The text of the mixed drawing (its 28,000 TEXT, and any MTEXT, attributes and dimensions) with
// the font system up and the built-in text font drawing, regenerated into records through the
// world draw: the drawing's extents are found once before timing, as opening a drawing finds
// them to zoom, then each regeneration's cull asks every text's extents again and draws it.
// Against it the cheapest way to the same outlines: QPainterPath::addText of each string at its
// height with DejaVu Sans.
#include "KtDbDimension.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbMText.h"
#include "KtDbText.h"
#include "KtGeMatrix3d.h"
#include "KtRxModuleGlobal.h"
#include "KtTrueTypeFontFT.h"
#include "PvDatabaseApp.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoManager.h"
#include "PvDoTextOutRecord.h"
#include "PvGiContextImpl.h"
#include "PvGiTextWorldDrawFake.h"
#include "PvGrBenchScreen.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGraphicsBenchDrawings.h"
#include "PvGsTestFakes.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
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

/// The family of the benchmarks' DejaVu Sans in Qt's font database; empty, with the run marked
/// failed, when it cannot be added.
QString textBenchFamily(benchmark::State &state)
{
    pvGrEnsureQtApp();
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(kTextBenchFontFile));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty()) {
        state.SkipWithError("DejaVu Sans cannot be added to the font database");
        return QString();
    }
    return families.first();
}

void BM_QPainterDrawTextDejaVuScreen(benchmark::State &state)
{
    const QString family = textBenchFamily(state);
    if (family.isEmpty())
        return;
    QFont font(family);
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

/// A host that finds no file and names the application's alternate font, as the application
/// does for a drawing whose fonts are not installed: the styles draw with the built-in text
/// font.
class MixedTextHost : public KtDbHostApplicationServices
{
public:
    const wchar_t *getAlternateFontName() const override { return L"simplex.shx"; }

    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

/// The mixed drawing loaded once with the font system up, the ids of its text entities and the
/// box of the whole drawing.
struct MixedText
{
    std::unique_ptr<KtDbDatabase> db;
    std::vector<KtDbObjectId> ids;
    KtGeExtents3d extents;
};

MixedText *mixedText()
{
    static std::unique_ptr<MixedText> text = []() -> std::unique_ptr<MixedText> {
        if (!regenMixedFile().made)
            return nullptr;
        // As the application has it: the font system up and a host whose file search finds
        // no font file, so that the styles' fonts fall back to the built-in text font.
        PvDatabaseApp::initFontSys();
        static MixedTextHost host;
        if (!s_pServices)
            (void)ktdbSetHostApplicationServices(&host);
        RegenDrawing drawing;
        drawing.db = regenMixedLoad();
        if (!drawing.db)
            return nullptr;
        drawing.collect();
        auto result = std::make_unique<MixedText>();
        result->extents = drawing.extents;
        for (const KtDbObjectId &id : drawing.ids) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
                continue;
            if (KtDbText::cast(object) || KtDbMText::cast(object) || KtDbDimension::cast(object))
                result->ids.push_back(id);
            (void)object->close();
        }
        result->db = std::move(drawing.db);
        return result;
    }();
    return text.get();
}

void BM_MixedDrawingTextRegen(benchmark::State &state)
{
    MixedText *text = mixedText();
    if (!text || text->ids.empty()) {
        state.SkipWithError("the mixed drawing's text did not load");
        return;
    }
    PvFakeGsDevice device;
    device.setSize(kRegenWidth, kRegenHeight);
    PvFakeGsView view;
    view.setDevice(&device);
    view.zoomToExtents(text->extents, kRegenWidth, kRegenHeight, 0.95);
    view.setLayersOf(*text->db);
    PvDoManager manager;
    PvGiWorldDrawImpl worldDraw;
    worldDraw.setCurrentGsView(&view);
    worldDraw.setDisplayObjectManager(&manager);
    worldDraw.context()->setDatabase(text->db.get());
    for (auto _ : state) {
        std::unique_ptr<PvDoComplexDisplayObject> root = pvBenchRegenerate(worldDraw, text->ids);
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.counters["texts"] = static_cast<double>(text->ids.size());
    state.SetItemsProcessed(state.iterations() * static_cast<long>(text->ids.size()));
}

void BM_MixedDrawingTextQPainterPath(benchmark::State &state)
{
    MixedText *text = mixedText();
    if (!text || text->ids.empty()) {
        state.SkipWithError("the mixed drawing's text did not load");
        return;
    }
    const QString family = textBenchFamily(state);
    if (family.isEmpty())
        return;

    // The strings, where they stand and their heights, read once: the floor is the outlines.
    struct Label
    {
        QPointF at;
        double height;
        QString text;
    };

    std::vector<Label> labels;
    for (const KtDbObjectId &textId : text->ids) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, textId, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (const KtDbText *single = KtDbText::cast(object)) {
            const KtGePoint3d p = single->position();
            labels.push_back({QPointF(p.x, p.y), single->height(),
                              QString::fromWCharArray(single->textStringConst())});
        }
        (void)object->close();
    }
    QFont font(family);
    for (auto _ : state) {
        long elements = 0;
        for (const Label &label : labels) {
            font.setPixelSize(std::max(1, static_cast<int>(label.height * 16)));
            QPainterPath path;
            path.addText(label.at, font, label.text);
            elements += path.elementCount();
        }
        benchmark::DoNotOptimize(elements);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(labels.size()));
}

} // namespace

BENCHMARK(BM_TextOutRecordsDejaVuScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawTextDejaVuScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedDrawingTextRegen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedDrawingTextQPainterPath)->Unit(benchmark::kMillisecond);
