// Printing to PDF: 100,000 items of a drawing's mix (lines, polylines of four segments and short
// texts) printed through the printer driver module, loaded by name as the print renderer loads
// it, onto a QPrinter writing an A4 PDF file; against QPainter::drawLine of the same segments
// (and drawText of the same texts) on the same kind of printer. The lines alone are timed both
// ways as well. Each iteration is one whole print job, up to the finished file.
#include "ITavoGrRenderer.h"
#include "ITavoPlotDriver.h"
#include "PvDoTextOutRecordInfo.h"
#include "PvGrPoint2d.h"
#include "PvGsTestFakes.h"
#include "PvKernel32.h"
#include "PvPlotConfigData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QPrinter>

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 100000;
// Device dots of the configuration's 300 dots per inch: an A4 page.
constexpr int kDotsWide = 2480;
constexpr int kDotsHigh = 3508;

struct Item
{
    enum Kind { Line, Polyline, Text } kind;

    std::vector<PvGrPoint2d<double>> points; // device dots
};

/// The items, made once: 70 % lines, 20 % polylines, 10 % texts of eight characters.
const std::vector<Item> &items()
{
    static const std::vector<Item> all = [] {
        std::mt19937 random(4801);
        std::uniform_real_distribution<double> x(0, kDotsWide), y(0, kDotsHigh), d(-300, 300);
        std::uniform_int_distribution<int> share(0, 9);
        std::vector<Item> made;
        made.reserve(kItems);
        for (int i = 0; i < kItems; ++i) {
            const int s = share(random);
            Item item{s < 7 ? Item::Line : s < 9 ? Item::Polyline : Item::Text, {}};
            PvGrPoint2d<double> p{x(random), y(random)};
            item.points.push_back(p);
            const int more = item.kind == Item::Line ? 1 : item.kind == Item::Polyline ? 4 : 0;
            for (int k = 0; k < more; ++k) {
                p = {p.x + d(random), p.y + d(random)};
                item.points.push_back(p);
            }
            made.push_back(std::move(item));
        }
        return made;
    }();
    return all;
}

const wchar_t kText[] = L"A-101 N3";
constexpr int kTextLength = 8;

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "PvPrinterDriverBench";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

QString pdfFile()
{
    return QDir::temp().filePath(QStringLiteral("PvPrinterDriverBench.pdf"));
}

void preparePrinter(QPrinter &printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    printer.setOutputFileName(pdfFile());
}

std::wstring programFolder()
{
    wchar_t path[1024] = {};
    if (GetModuleFileName(nullptr, path, 1024) != 0)
        return std::wstring();
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'/') + 1);
}

/// The driver module, loaded once.
HMODULE driverModule()
{
    static HMODULE module = LoadLibrary((programFolder() + L"PvQPrinterDriver.dll").c_str());
    return module;
}

/// A view whose world is the device, for the text's placement and size.
struct BenchView
{
    BenchView()
    {
        device.setSize(kDotsWide, kDotsHigh);
        view.setDevice(&device);
        view.setViewport(0, 0, kDotsWide, kDotsHigh);
        view.setField(kDotsWide, kDotsHigh);
        view.setWorldToDevice(KtGeMatrix3d());
    }

    PvFakeGsDevice device;
    PvFakeGsView view;
};

void makeText(PvDoTextOutRecordInfo &info)
{
    info.setText(kText, kTextLength);
    info.height = 40;
    info.width = 30;
    info.advances = new double[kTextLength];
    for (int i = 0; i < kTextLength; ++i)
        info.advances[i] = 30;
    info.font = new tagLOGFONTW();
    std::wcscpy(info.font->lfFaceName, L"DejaVu Sans");
}

/// One job through the driver; false when the module or its entry points are missing.
bool printThroughDriver(bool withText)
{
    HMODULE module = driverModule();
    auto make = module ? reinterpret_cast<PvRendererDriverProc>(
                        GetProcAddress(module, "RendererDriver"))
                       : nullptr;
    auto release =
            module ? reinterpret_cast<PvReleaseDriverProc>(GetProcAddress(module, "ReleaseDriver"))
                   : nullptr;
    if (!make || !release)
        return false;
    static BenchView view;
    static PvDoTextOutRecordInfo text;
    if (!text.text)
        makeText(text);

    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    PvPlotConfigData data;
    data.printDevice = &printer;
    ITavoPlotDriver *driver = nullptr;
    ITavoGrRenderer *renderer = nullptr;
    make(&driver, &renderer, nullptr);
    if (!driver || !renderer)
        return false;
    driver->SetProperties(&data);
    renderer->setDevice(&view.device);
    driver->StartDoc(nullptr);
    driver->StartPage();
    renderer->beginDraw(&view.view);
    for (const Item &item : items()) {
        if (item.kind != Item::Text) {
            renderer->polylineOut(item.points.data(), static_cast<int>(item.points.size()), false);
        } else if (withText) {
            text.insertionPoint = KtGePoint3d(item.points[0].x, item.points[0].y, 0);
            renderer->textOut(&text, &view.view);
        }
    }
    renderer->endDraw();
    driver->EndPage();
    driver->EndDoc();
    renderer->setDevice(nullptr);
    release(driver); // the painter ends and the file is written
    return true;
}

/// The same job with a bare painter in page points.
void printThroughPainter(bool withText)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    QPainter painter(&printer);
    painter.scale(printer.logicalDpiX() / 72.0, printer.logicalDpiY() / 72.0);
    painter.setPen(QPen(Qt::black, 0));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    painter.setFont(font);
    const QString label = QString::fromWCharArray(kText, kTextLength);
    constexpr double s = 72.0 / 300.0;
    for (const Item &item : items()) {
        if (item.kind != Item::Text) {
            for (size_t k = 1; k < item.points.size(); ++k)
                painter.drawLine(QLineF(item.points[k - 1].x * s, item.points[k - 1].y * s,
                                        item.points[k].x * s, item.points[k].y * s));
        } else if (withText) {
            painter.drawText(QPointF(item.points[0].x * s, item.points[0].y * s), label);
        }
    }
    painter.end();
}

/// True when the last job's file holds a page of drawing, not a blank sheet.
bool printedSomething()
{
    // A blank A4 page is about a kilobyte; the items give several hundred.
    return QFileInfo(pdfFile()).size() > 100 * 1024;
}

void BM_DriverMixed(benchmark::State &state)
{
    ensureApplication();
    // The road is checked once before it is timed, so that a driver printing nothing is never
    // timed as fast.
    if (!printThroughDriver(true) || !printedSomething()) {
        state.SkipWithError("the driver printed no drawing");
        return;
    }
    for (auto _ : state) {
        if (!printThroughDriver(true)) {
            state.SkipWithError("PvQPrinterDriver.dll is not beside the program");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_PainterMixed(benchmark::State &state)
{
    ensureApplication();
    for (auto _ : state)
        printThroughPainter(true);
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_DriverLinesOnly(benchmark::State &state)
{
    ensureApplication();
    for (auto _ : state) {
        if (!printThroughDriver(false)) {
            state.SkipWithError("PvQPrinterDriver.dll is not beside the program");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_PainterDrawLineOnly(benchmark::State &state)
{
    ensureApplication();
    for (auto _ : state)
        printThroughPainter(false);
    state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_DriverMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverLinesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterDrawLineOnly)->Unit(benchmark::kMillisecond);

// The file of the last job is left to no one.
struct RemovePdf
{
    ~RemovePdf() { QFile::remove(pdfFile()); }
} g_removePdf;

} // namespace
