// The plot device binding and the page numbers, the plot manager's job and page building, the
// generation of a layout onto a given device, and drawing into a device context.

#include "TavoPlotManager.h"

#include "ITavoGsManager.h"
#include "KtCmColor.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtFont.h"
#include "KtGeExtents2d.h"
#include "KtGsClassFactory.h"
#include "KtGsView.h"
#include "PvAciPalette.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvGsModuleClasses.h"
#include "PvKernel32.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotInfo.h"
#include "PvPlotUtils.h"
#include "PvQtPainterWrapper.h"
#include "PvSysvarAccess.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "PvViewTestSupport.h"
#include "TavoDocContext.h"
#include "TavoGraphicSystem.h"
#include "TavoGraphics.h"
#include "TavoLayoutManager.h"
#include "TavoLayoutUtil.h"
#include "TavoNameToRegVarLink.h"
#include "TavoUserPreference.h"

#include <QGuiApplication>
#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "COrelDCDrawSupportInternal.h"
#include "CpvColor.h"

namespace {

/// The window of a record plotted as a window in drawing units of (x0, y0) to (x1, y1), on a
/// printable area of the given pixels at 254 dots per inch (ten pixels a millimetre).
PvPlotConfigData windowRecord(KtDbDatabase *db, double x0, double y0, double x1, double y1,
                              double widthPixels, double heightPixels)
{
    PvPlotConfigData record;
    record.database = db;
    record.plotType = 4;
    record.winMinX = x0;
    record.winMinY = y0;
    record.winMaxX = x1;
    record.winMaxY = y1;
    record.dpiX = record.dpiY = 254;
    record.printableWidth = widthPixels / 10.0;
    record.printableHeight = heightPixels / 10.0;
    return record;
}

double geometry(const PvPlotConfigData &record, int index)
{
    return record.printGeometry[index];
}

} // namespace

TEST(PvPlotDevice, NamesSelectTheDefaultDeviceAConfigurationFileOrAPrinter)
{
    PvPlotConfigContext context;
    PvPlotConfigData &record = *context.getPlotConfigData();
    record.dpiX = record.dpiY = 72;
    ASSERT_TRUE(tavoPlotOpenPrinterAndGetInfo(L"None", &context));
    EXPECT_EQ(record.printerType, 3);
    EXPECT_EQ(std::wstring(record.plotConfig.c_str()), L"defaultplot");
    EXPECT_EQ(std::wstring(record.driverCfgFile.c_str()), L"defaultplot.ini");
    EXPECT_EQ(record.dpiX, 300);
    EXPECT_EQ(record.dpiY, 300);

    // The upper-case extension is a configuration file too: the parser reads it as the PDF
    // device, a device that plots to a file (type 2 once read).
    ASSERT_TRUE(tavoPlotOpenPrinterAndGetInfo(L"DWG To PDF.PC5", &context));
    EXPECT_EQ(std::wstring(record.plotConfig.c_str()), L"DWG To PDF.PC5");
    EXPECT_EQ(std::wstring(record.driverName.c_str()), L"PvQPrinterDriver.dll");
    EXPECT_NE(record.printerType, 1);

    ASSERT_TRUE(tavoPlotOpenPrinterAndGetInfo(L"Laser", &context));
    EXPECT_EQ(record.printerType, 1);
    EXPECT_EQ(std::wstring(record.plotDevice.c_str()), L"Laser");

    // A printer's network path that the print server does not list comes down to its last part;
    // a path that ends in the separator names nothing.
    ASSERT_TRUE(tavoPlotOpenPrinterAndGetInfo(L"\\\\srv\\Laser", &context));
    EXPECT_EQ(std::wstring(record.plotDevice.c_str()), L"Laser");
    EXPECT_EQ(std::wstring(record.plotConfig.c_str()), L"Laser");
    EXPECT_FALSE(tavoPlotOpenPrinterAndGetInfo(L"\\\\srv\\", &context));

    EXPECT_FALSE(tavoPlotOpenPrinterAndGetInfo(L"", &context));
    EXPECT_FALSE(tavoPlotOpenPrinterAndGetInfo(L"None", nullptr));
}

class PvPlotInfo : public PvEntityDatabaseTest
{
protected:
    PvPlotInfo() : PvEntityDatabaseTest(true) {}
};

TEST_F(PvPlotInfo, FitKeepsTwoPixelsOfRoomAndAScalePlotsExactly)
{
    // Fit of 100 x 100 units onto 2000 x 1000 pixels: the height decides.
    PvPlotConfigData fit = windowRecord(db.get(), 0, 0, 100, 100, 2000, 1000);
    fit.plotLayoutFlag = 0x10;
    fit.scaleType = 0;
    ASSERT_TRUE(getCurrentPrintInfo(&fit));
    EXPECT_DOUBLE_EQ(geometry(fit, PvPlotGeometry::kPixelsPerUnit), 10.0);
    EXPECT_DOUBLE_EQ(geometry(fit, PvPlotGeometry::kViewHeight), 100.0 + 2.0 / 10.0);
    EXPECT_DOUBLE_EQ(geometry(fit, PvPlotGeometry::kPrintableX), 2000.0);

    // 1 mm = 1 unit at 300 dots per inch on 254 mm: exactly 254 units high, no two pixels more.
    PvPlotConfigData scaled = windowRecord(db.get(), 0, 0, 10, 10, 2000, 1000);
    scaled.dpiX = scaled.dpiY = 300;
    scaled.printableWidth = 200;
    scaled.printableHeight = 254;
    scaled.plotPaperUnits = 1;
    ASSERT_TRUE(getCurrentPrintInfo(&scaled));
    EXPECT_NEAR(geometry(scaled, PvPlotGeometry::kPrintableY), 3000.0, 1e-9);
    EXPECT_NEAR(geometry(scaled, PvPlotGeometry::kViewHeight), 254.0, 1e-9);
    EXPECT_NEAR(geometry(scaled, PvPlotGeometry::kPixelsPerUnit), 3000.0 / 254.0, 1e-9);

    // A quarter turn swaps the printable pixels.
    PvPlotConfigData turned = windowRecord(db.get(), 0, 0, 10, 10, 2000, 3000);
    turned.plotRotation = 1;
    ASSERT_TRUE(getCurrentPrintInfo(&turned));
    EXPECT_NEAR(geometry(turned, PvPlotGeometry::kPrintableX), 3000.0, 1e-9);
    EXPECT_NEAR(geometry(turned, PvPlotGeometry::kPrintableY), 2000.0, 1e-9);
    const PvPlotPixelSize printable = getPrintableSize(&turned);
    EXPECT_EQ(printable.cx, 2000);
    EXPECT_EQ(printable.cy, 3000);
}

TEST_F(PvPlotInfo, ACentredPlotIsPlacedInEachAxissOwnResolution)
{
    // A 100 x 25 window fitted onto 200 x 100 mm at 254 by 508 dots per inch: 40 pixels a
    // unit, 1000 pixels of the 2000 high at 508 dpi are left, 500 above and below: 25 mm.
    PvPlotConfigData record = windowRecord(db.get(), 0, 0, 100, 25, 2000, 1000);
    record.dpiX = 254;
    record.dpiY = 508;
    record.plotLayoutFlag = 0x10 | 0x4;
    record.scaleType = 0;
    ASSERT_TRUE(getCurrentPrintInfo(&record));
    ASSERT_DOUBLE_EQ(geometry(record, PvPlotGeometry::kPixelsPerUnit), 40.0);
    EXPECT_NEAR(record.offsetY, 25.0, 1e-9);
}

TEST_F(PvPlotInfo, WhatWouldDivideByZeroIsRefused)
{
    struct Case
    {
        const char *name;
        void (*change)(PvPlotConfigData &);
    };

    const Case cases[] = {
            {"zero scale numerator", [](PvPlotConfigData &r) { r.customScaleNumerator = 0; }},
            {"zero printable height", [](PvPlotConfigData &r) { r.printableHeight = 0; }},
            {"zero printable width", [](PvPlotConfigData &r) { r.printableWidth = 0; }},
            {"zero resolution", [](PvPlotConfigData &r) { r.dpiY = 0; }},
            {"fit of an empty window",
             [](PvPlotConfigData &r) {
                 r.plotLayoutFlag = 0x10;
                 r.winMaxX = r.winMinX;
                 r.winMaxY = r.winMinY;
             }},
            {"plot type above 5", [](PvPlotConfigData &r) { r.plotType = 6; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvPlotConfigData record = windowRecord(db.get(), 0, 0, 100, 100, 2000, 1000);
        c.change(record);
        record.printGeometry[PvPlotGeometry::kPixelsPerUnit] = 7.0;
        EXPECT_FALSE(getCurrentPrintInfo(&record));
        EXPECT_DOUBLE_EQ(geometry(record, PvPlotGeometry::kPixelsPerUnit), 7.0);
    }
    EXPECT_FALSE(getCurrentPrintInfo(nullptr));
}

TEST(PvPlotManagerMatrix, QuarterTurnRotatesAboutThePlotCentre)
{
    PvPlotConfigData record;
    record.paperSizeY = 297;
    record.rightMarginY = 297;
    const KtGePoint3d p(500, 400, 0);
    const KtGeVector3d shift(400 - 500, 500 - 400, 0);

    record.plotRotation = 1;
    const KtGeMatrix3d turned = TavoPlotManager::printerMatrix(record, p);
    EXPECT_TRUE((turned * p).isEqualTo(p + shift));
    // One unit to the right of the centre lands one unit above it.
    EXPECT_TRUE(
            (turned * (p + KtGeVector3d(1, 0, 0))).isEqualTo(p + shift + KtGeVector3d(0, 1, 0)));

    // Without rotation only the printable area's corner on the paper moves it: 5 mm from the
    // left and 10 mm from the top at 254 dots per inch.
    record.plotRotation = 0;
    record.dpiX = record.dpiY = 254;
    record.leftMarginX = 5;
    record.rightMarginY = 287;
    const KtGeMatrix3d flat = TavoPlotManager::printerMatrix(record, p);
    EXPECT_TRUE((flat * p).isEqualTo(p + KtGeVector3d(50, 100, 0)));
}

TEST(PvDCDrawSupport, ArgumentsAreCheckedAndNothingIsDrawn)
{
    COrelDCDrawSupportInternal support;
    const KtGePoint2d a(0, 0), b(10, 10);
    const KtCmColor red;
    const KtDbObjectId none;
    const KtGeExtents2d area(KtGePoint2d(0, 0), KtGePoint2d(100, 50));
    const KtGeExtents2d flat(KtGePoint2d(0, 0), KtGePoint2d(100, 0));
    EXPECT_EQ(support.drawLineToDC(static_cast<CDC *>(nullptr), a, b, area, none, none,
                                   KtDb::kLnWt000, 1.0, 1.0, red),
              5100);
    EXPECT_EQ(support.drawLineToDC(static_cast<CDC *>(nullptr), a, b, flat, none, none,
                                   KtDb::kLnWt000, 1.0, 1.0, red),
              -5001);
    EXPECT_EQ(support.drawLineToDC(static_cast<CDC *>(nullptr), a, b, area, none, none,
                                   KtDb::kLnWt000, 0.0, 1.0, red),
              -5001);

    KtGsDCRectDouble rect;
    rect.m_max.x = 100;
    rect.m_max.y = 100;
    PvVector<KtGiDrawable *> empty;
    EXPECT_EQ(support.drawGiDrawablesToDC(nullptr, rect, empty, 0, 1.0), 5100);
    EXPECT_EQ(support.gsManager(), nullptr);
    KtGsDCRectDouble thin = rect;
    thin.m_max.x = 0.5;
    EXPECT_EQ(support.drawGiDrawablesToDC(nullptr, thin, empty, 0, 1.0), -5001);
    EXPECT_EQ(support.drawGiDrawablesToDC(nullptr, rect, empty, 0, 0.0), -5001);
    EXPECT_EQ(support.drawUnderlayToDC(nullptr, rect, nullptr, 0), -5001);
    EXPECT_EQ(support.drawBlockToDC(nullptr, rect, nullptr, 0), -5001);
}

namespace {

/// The face that stands in for every TrueType typeface of a drawing.
constexpr const wchar_t kPlotSubstituteFace[] = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// Internal services that make the graphics module's TrueType fonts, as the application's do,
/// and map every typeface to the substitute face: without them no TrueType text has a font to
/// draw with.
class PvPlotFontServices : public PvDbTestInternalServices
{
public:
    KtFont *createKtTrueTypeFont() override { return TavoGraphicSystem::createKtTrueTypeFont(); }

    bool ttfFileNameByDescriptor(const PvTtfDescriptor &descriptor, KtString &name) override
    {
        if (descriptor.typeface().isEmpty())
            return false;
        name = KtString(kPlotSubstituteFace);
        return true;
    }
};

/// A host that finds the files named by their full path.
class PvPlotHost : public PvDbTestHostWith<PvPlotFontServices>
{
public:
    Tavo::ErrorStatus findFile(wchar_t *buffer, int length, const wchar_t *name, KtDbDatabase *,
                               FindFileHint) override
    {
        if (!buffer || !name || name[0] != L'/' || int(std::wcslen(name)) >= length)
            return Tavo::eFileNotFound;
        const std::wstring wide(name);
        if (!std::ifstream(std::string(wide.begin(), wide.end())).good())
            return Tavo::eFileNotFound;
        std::wcscpy(buffer, name);
        return Tavo::eOk;
    }
};

using PvPlotHostScope = PvDbTestHostScopeWith<PvPlotHost>;

/// An active drawing document "Plan.dwg" of the application shell over a new drawing, whose
/// view (client area width x height) has a graphics object with a GS manager of the bound
/// graphics module showing the drawing.
class PvPlotJob : public ::testing::Test
{
protected:
    /// The document's view with a client area of its own.
    class SizedView : public PvTestDwgView
    {
    public:
        using PvTestDwgView::PvTestDwgView;

        void GetClientRect(CRect &rect) const override { rect = CRect{0, 0, width, height}; }

        int width = 1000;
        int height = 500;
    };

    void SetUp() override
    {
        pvEntityStartRuntime();
        ASSERT_TRUE(pvViewBindGraphicsModule());
        sysvars = InitializeTavoSysVars();
        db = openDrawing();
        ASSERT_NE(db, nullptr);
        host.host.setWorkingDatabase(db.get());
        graphics = std::make_unique<TavoGraphics>();
        manager = graphics->getGsManager();
        ASSERT_NE(manager, nullptr);
        model = manager->createMORVAModel();
        manager->setDBModel(model);
        db->setGsModel(model);
        manager->setDatabase(db.get());
        shell = std::make_unique<PvTestAppShell>();
        doc = pvTestAddDrawingDocument(*shell, nullptr, graphics.get(), db.get());
        doc->title = L"Plan.dwg";
        auto *sized = new SizedView(doc);
        sized->graphics = graphics.get();
        doc->view.reset(sized);
        view = sized;
        context = GetTavoAppCtxActiveDocContext()->getOrCreatePlotConfigContext();
        ASSERT_NE(context, nullptr);
        savedFiledia = TavoUserPreference::getUserPreference().FILEDIA;
        TavoUserPreference::getUserPreference().FILEDIA = 0;
    }

    void TearDown() override
    {
        TavoUserPreference::getUserPreference().FILEDIA = savedFiledia;
        TavoPlotManager::ReleaseSingleton();
        if (shell) {
            shell->docTemplate.docs.clear();
            shell.reset();
        }
        TavoDocContext::UninitialSharedData();
        if (db)
            db->setGsModel(nullptr);
        graphics.reset();
        db.reset();
        host.host.setWorkingDatabase(nullptr);
        if (sysvars)
            UninitializeTavoSysVars();
        pvViewReleaseGraphicsModule();
    }

    PvPlotConfigData &record() { return *context->getPlotConfigData(); }

    /// Starts a window plot of a 100-unit line on the PDF configuration; the manager, or null
    /// when a step failed.
    TavoPlotManager *beginLineWindowPlot()
    {
        addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 0, 0));
        TavoPlotManager *plots = TavoPlotManager::GetSingleton();
        if (!plots->preparePrinting() || !tavoPlotOpenPrinterAndGetInfo(L"DWG To PDF.pc5", context))
            return nullptr;
        PvPlotConfigData &plot = record();
        plot.plotType = 4;
        plot.winMaxX = 100;
        plot.winMaxY = 10;
        return plots;
    }

    /// The drawing of the document: a new one here.
    virtual std::unique_ptr<KtDbDatabase> openDrawing()
    {
        return std::make_unique<KtDbDatabase>(true, true);
    }

    /// Appends a line from a to b to model space.
    void addLine(const KtGePoint3d &a, const KtGePoint3d &b)
    {
        KtDbBlockTableRecord *space = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), space, KtDb::kForWrite), Tavo::eOk);
        auto *line = new KtDbLine(a, b);
        ASSERT_EQ(space->appendKtDbEntity(line), Tavo::eOk);
        (void)line->close();
        (void)space->close();
    }

    /// The model-space "*Active" viewport shows height units about centre.
    void showActive(double height, const KtGePoint2d &centre)
    {
        KtDbViewportTable *table = nullptr;
        ASSERT_EQ(db->getViewportTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbViewportTableRecord *active = nullptr;
        ASSERT_EQ(table->getAt(L"*Active", active, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        active->setHeight(height);
        active->setCenterPoint(centre);
        (void)active->close();
    }

    PvPlotHostScope host;
    bool sysvars = false;
    std::unique_ptr<KtDbDatabase> db;
    std::unique_ptr<TavoGraphics> graphics;
    ITavoGsManager *manager = nullptr;
    KtGsModel *model = nullptr;
    std::unique_ptr<PvTestAppShell> shell;
    PvTestDwgDoc *doc = nullptr;
    SizedView *view = nullptr;
    PvPlotConfigContext *context = nullptr;
    short savedFiledia = 1;
};

std::wstring programFolder()
{
    wchar_t folder[1024] = {};
    (void)GetCurrentDirectoryW(1024, folder);
    std::wstring text(folder);
    if (!text.empty() && text.back() != L'/')
        text += L'/';
    return text;
}

} // namespace

TEST_F(PvPlotJob, DisplayWindowFollowsTheDrawingViewsProportions)
{
    showActive(10.0, KtGePoint2d(5, 5));
    PvPlotConfigData &plot = record();
    plot.plotType = 0;
    plot.plotLayoutFlag = 0x400;
    KtGePoint3d lower, upper;
    ASSERT_TRUE(getPrintWindow(&plot, lower, upper));
    EXPECT_TRUE(lower.isEqualTo(KtGePoint3d(-5, 0, 0)));
    EXPECT_TRUE(upper.isEqualTo(KtGePoint3d(15, 10, 0)));
    EXPECT_DOUBLE_EQ(plot.imageOriginX, 5.0);
    EXPECT_DOUBLE_EQ(plot.winMaxX, 15.0);

    // A view 0 pixels high has no proportions.
    view->height = 0;
    EXPECT_FALSE(getPrintWindow(&plot, lower, upper));
}

TEST_F(PvPlotJob, JobIsNamedAfterDrawingAndLayoutAndProposesAPlotFile)
{
    ASSERT_EQ(TavoLayoutManager::getInstance()->setCurrentLayout(L"Layout1"), Tavo::eOk);
    // No plot-to-file location: the proposal goes to the current directory.
    const std::wstring location(g_regPLOTTOFILELOCATION);
    g_regPLOTTOFILELOCATION[0] = L'\0';
    TavoPlotManager *plots = TavoPlotManager::GetSingleton();
    ASSERT_TRUE(plots->preparePrinting());
    PvPlotConfigData &plot = record();

    CStdStr<wchar_t> job, base, output;
    plot.plotToFile = 0;
    ASSERT_EQ(plots->taskFilename(job, &base, output), Tavo::eOk);
    EXPECT_EQ(std::wstring(job.c_str()), L"Plan-Layout1");
    EXPECT_EQ(std::wstring(base.c_str()), L"Plan.dwg");
    EXPECT_TRUE(output.empty());

    // A device that always plots to a file asks nothing: the program folder, no location set.
    plot.plotToFile = 1;
    plot.printerType = 2;
    job = L".hidden";
    ASSERT_EQ(plots->taskFilename(job, &base, output), Tavo::eOk);
    EXPECT_EQ(std::wstring(job.c_str()), L".hidden-Layout1");
    EXPECT_EQ(std::wstring(output.c_str()), programFolder() + L"Plan-Layout1.plt");
    EXPECT_EQ(std::wstring(TavoPlotManager::lastPlotFile().c_str()), std::wstring(output.c_str()));

    plot.plotDevice = L"morva virtual eps plotter 1.0";
    ASSERT_EQ(plots->getPlotFilePath(base, output), Tavo::eOk);
    EXPECT_EQ(std::wstring(output.c_str()), programFolder() + L"Plan-Layout1.eps");

    // With a location the proposal goes there.
    (void)wcsncpy_s(g_regPLOTTOFILELOCATION, L"/plots", _TRUNCATE);
    plot.plotDevice = L"PDF";
    ASSERT_EQ(plots->getPlotFilePath(base, output), Tavo::eOk);
    EXPECT_EQ(std::wstring(output.c_str()), L"/plots/Plan-Layout1.plt");
    (void)wcsncpy_s(g_regPLOTTOFILELOCATION, location.c_str(), _TRUNCATE);
}

TEST_F(PvPlotJob, EndingTheJobDestroysEveryViewAndTheDevice)
{
    TavoPlotManager *plots = beginLineWindowPlot();
    ASSERT_NE(plots, nullptr);
    PvPlotConfigData &plot = record();
    const int before = manager->getViewArray()->length();
    ASSERT_TRUE(plots->beginPrinting());
    ITavoGsDevice *device = plots->GetPrintDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->numViews(), 1);
    EXPECT_GT(manager->getViewArray()->length(), before);
    // The stamp text was placed with the dots per unit of this page.
    EXPECT_GT(plot.printGeometry[PvPlotGeometry::kPixelsPerUnit], 0.0);
    int pageWidth = 0, pageHeight = 0;
    device->getSize(pageWidth, pageHeight);
    EXPECT_GT(pageWidth, 0);
    plots->endPrinting();
    EXPECT_EQ(manager->getViewArray()->length(), before);
    // The next request makes a fresh device. The heap may hand it the block of the one that
    // went, so it is told by what the job gave its predecessor: no views and the page's size.
    ITavoGsDevice *next = plots->GetPrintDevice();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->numViews(), 0);
    int width = 0, height = 0;
    next->getSize(width, height);
    EXPECT_NE(std::make_pair(width, height), std::make_pair(pageWidth, pageHeight));
}

TEST_F(PvPlotJob, PageGetsTheColourLibrarysPalettesForAWhitePage)
{
    TavoPlotManager *plots = beginLineWindowPlot();
    ASSERT_NE(plots, nullptr);
    ASSERT_TRUE(plots->beginPrinting());
    auto *device = static_cast<PvGsDeviceImpl *>(plots->GetPrintDevice());
    ASSERT_NE(device, nullptr);

    // What the colour library gives for the white paper of a print device.
    CpvColor white;
    ASSERT_TRUE(white.SetColor(CpvColor::kTrueColor, 0, 0xFFFFFF, nullptr));
    tagRGBQUAD entries[kPvAciPaletteCount] = {};
    ASSERT_TRUE(FillAciPalette(entries, white));
    const auto colour = [](const tagRGBQUAD &e) {
        return unsigned(e.rgbRed) | unsigned(e.rgbGreen) << 8 | unsigned(e.rgbBlue) << 16;
    };
    const unsigned pageColour = colour(entries[255]);
    ASSERT_EQ(device->physicalPaletteCount(), kPvAciPaletteCount);
    EXPECT_EQ(device->physicalPalette()[6], colour(entries[6]));
    EXPECT_EQ(device->physicalPalette()[0], colour(entries[0])) << "index 1, red";
    CpvColor page;
    ASSERT_TRUE(page.SetColor(CpvColor::kTrueColor, 0, pageColour, nullptr));
    BKFilterColorArray(entries, kPvAciPaletteCount, page);

    EXPECT_EQ(pageColour, 0xFFFFFFu);
    EXPECT_EQ(device->getBackgroundColor(), pageColour);
    EXPECT_EQ(device->getRGBColor(7), colour(entries[6])) << "the foreground";
    EXPECT_EQ(device->getRGBColor(7), 0u) << "black on white";
    EXPECT_EQ(device->getRGBColor(2), colour(entries[1])) << "yellow, adjusted to the page";
    plots->endPrinting();
}

TEST_F(PvPlotJob, DeviceEnvironmentIsMadeWithItsDefaultsOnceAndMarkedAsPlotting)
{
    TavoPlotManager *plots = TavoPlotManager::GetSingleton();
    ASSERT_TRUE(plots->preparePrinting());
    auto *device = static_cast<PvGsDeviceImpl *>(plots->GetPrintDevice());
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->environment(), nullptr) << "a new print device has drawn nothing yet";

    EXPECT_EQ(UpdateDeviceSystemVars(device, nullptr), 0);
    PvGsEnvironment *environment = device->environment();
    ASSERT_NE(environment, nullptr);
    EXPECT_TRUE(environment->plotting);
    EXPECT_FALSE(environment->plotPreview);
    EXPECT_DOUBLE_EQ(environment->ltScale, 0.0);
    EXPECT_EQ(environment->lineWeightDefault, 1);
    EXPECT_TRUE(environment->textDegrade);
    EXPECT_DOUBLE_EQ(environment->layerLockFade, 0.5);
    EXPECT_EQ(environment->tileMode, 1);

    // An environment the device has is kept with its values.
    environment->plotting = false;
    environment->ltScale = 3.0;
    EXPECT_EQ(UpdateDeviceSystemVars(device, db.get()), 0);
    EXPECT_EQ(device->environment(), environment);
    EXPECT_TRUE(environment->plotting);
    EXPECT_DOUBLE_EQ(environment->ltScale, 3.0);

    EXPECT_EQ(UpdateDeviceSystemVars(nullptr, db.get()), 0);
}

TEST_F(PvPlotJob, JobWithoutAPageEndsAndReleasesTheDevice)
{
    TavoPlotManager *plots = TavoPlotManager::GetSingleton();
    PvPlotConfigData &plot = record();
    plot.printerType = 2;
    plot.plotToFile = 1;
    // No printable area: nothing can be placed, and nothing stays behind.
    plot.printableWidth = 0;
    const int before = manager->getViewArray()->length();
    EXPECT_EQ(plots->DoPrint(L""), TavoPlotJobStatus::kNoPage);
    EXPECT_EQ(manager->getViewArray()->length(), before);

    // A page without a driver to start its document: the views and the device go all the same.
    addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 0, 0));
    plot.printableWidth = 200;
    plot.printableHeight = 277;
    plot.plotType = 4;
    plot.winMaxX = 100;
    plot.winMaxY = 10;
    plot.driverName = L"";
    EXPECT_EQ(plots->DoPrint(L""), TavoPlotJobStatus::kDocumentRefused);
    EXPECT_EQ(manager->getViewArray()->length(), before);
}

TEST_F(PvPlotJob, PaperLayoutWithoutOverallViewportGeneratesNothing)
{
    KtGsClassFactory *factory = manager->getGSClassFactory();
    ASSERT_NE(factory, nullptr);
    auto *device = static_cast<ITavoGsDevice *>(
            factory->createDevice(nullptr, static_cast<GS::DeviceType>(5)));
    ASSERT_NE(device, nullptr);
    KtDbObjectId layoutId;
    {
        KtDbBlockTableRecord *paper = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(ktdbGetSymbolSvc()->blockPaperSpaceId(db.get()), paper,
                                   KtDb::kForRead),
                  Tavo::eOk);
        layoutId = paper->getLayoutId();
        (void)paper->close();
    }
    ASSERT_FALSE(layoutId.isNull());
    PvPlotConfigData plot = windowRecord(db.get(), 0, 0, 100, 100, 2000, 1000);
    EXPECT_FALSE(generateGraphic(&plot, device, layoutId));
    EXPECT_EQ(device->numViews(), 0);
    factory->deleteDevice(device);
}

namespace {

/// The page of a PDF file as a grey image at dpi dots per inch, through pdftoppm; null when the
/// tool is missing or fails.
QImage renderPdfPage(const std::string &pdf, int dpi, const std::string &prefix)
{
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -gray -png -singlefile \""
                                + pdf + "\" \"" + prefix + "\" 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return QImage();
    return QImage(QString::fromStdString(prefix + ".png"));
}

/// The box of the dark pixels of image.
QRect inkBox(const QImage &image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

TEST_F(PvPlotJob, LinePrintsToScaleOnThePdfDriverAtBothRotations)
{
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
    static int argc = 1;
    static char name[] = "PvAppBasePlotTests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
    addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 0, 0));
    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());

    for (int rotation : {0, 1}) {
        SCOPED_TRACE(rotation);
        ASSERT_TRUE(tavoPlotOpenPrinterAndGetInfo(L"DWG To PDF.pc5", context));
        PvPlotConfigData &plot = record();
        plot.plotType = 4;
        plot.winMinX = -10;
        plot.winMinY = -10;
        plot.winMaxX = 110;
        plot.winMaxY = 10;
        plot.plotLayoutFlag = 0x400;
        plot.customScaleNumerator = 1;
        plot.customScaleDenominator = 1;
        plot.plotPaperUnits = 1;
        plot.plotRotation = rotation;
        const std::string pdf = temp.path() + "/line" + std::to_string(rotation) + ".pdf";
        // The driver paints in points: a printer of 72 dots per inch.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(72);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        plot.printDevice = &printer;

        EXPECT_EQ(TavoPlotManager::GetSingleton()->DoPrint(L""), TavoPlotJobStatus::kPrinted);
        plot.printDevice = nullptr;

        const QImage page =
                renderPdfPage(pdf, 254, temp.path() + "/line" + std::to_string(rotation));
        ASSERT_FALSE(page.isNull());
        const QRect ink = inkBox(page);
        ASSERT_FALSE(ink.isNull());
        const int length = rotation == 0 ? ink.width() : ink.height();
        EXPECT_NEAR(length, 1000, 5)
                << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
}

namespace {

constexpr const char kViewportsDrawing[] = "dxf/ezdxf/examples_dxf__text_in_viewports.dxf";

/// The job of a drawing of the corpus; none when the corpus lacks it.
class PvPlotRealJob : public PvPlotJob
{
protected:
    void SetUp() override
    {
        if (!std::ifstream(pvCorpusPath(kViewportsDrawing)).good())
            GTEST_SKIP() << "no corpus";
        PvPlotJob::SetUp();
    }

    void TearDown() override
    {
        // A skipped set-up bound and changed nothing.
        if (!IsSkipped())
            PvPlotJob::TearDown();
    }

    std::unique_ptr<KtDbDatabase> openDrawing() override
    {
        const std::string path = pvCorpusPath(kViewportsDrawing);
        if (!std::ifstream(path).good())
            return nullptr;
        KtDbDatabase *read = nullptr;
        const Tavo::ErrorStatus es = readDbByDocName(
                CStdStr<wchar_t>(std::wstring(path.begin(), path.end()).c_str()), read);
        std::unique_ptr<KtDbDatabase> owned(read);
        return es == Tavo::eOk ? std::move(owned) : nullptr;
    }
};

} // namespace

TEST_F(PvPlotRealJob, LayoutWithSixViewportsPrintsThemAll)
{
    static int argc = 1;
    static char name[] = "PvAppBasePlotTests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
    if (!std::ifstream(
                 std::string(std::begin(kPlotSubstituteFace), std::end(kPlotSubstituteFace) - 1))
                 .good())
        GTEST_SKIP() << "the substitute face (fonts-dejavu-core) is missing";
    ASSERT_EQ(TavoLayoutManager::getInstance()->setCurrentLayout(L"Layout1"), Tavo::eOk);
    ASSERT_TRUE(tavoPlotOpenPrinterAndGetInfo(L"DWG To PDF.pc5", context));
    PvPlotConfigData &plot = record();
    // The layout's sheet, its paper limits, fitted and centred on A4 turned a quarter.
    plot.plotType = 5;
    plot.layoutMinX = db->plimmin().x;
    plot.layoutMinY = db->plimmin().y;
    plot.layoutMaxX = db->plimmax().x;
    plot.layoutMaxY = db->plimmax().y;
    plot.plotLayoutFlag = 0x10 | 0x4;
    plot.scaleType = 0;
    plot.plotRotation = 1;

    // The page holds the sheet and a view for each of the six viewports.
    TavoPlotManager *plots = TavoPlotManager::GetSingleton();
    ASSERT_TRUE(plots->preparePrinting());
    ASSERT_TRUE(plots->beginPrinting());
    EXPECT_EQ(plots->GetPrintDevice()->numViews(), 7);
    plots->endPrinting();

    const PvTempDir temp;
    const std::string pdf = temp.path() + "/layout1.pdf";
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(72);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    plot.printDevice = &printer;
    EXPECT_EQ(plots->DoPrint(L""), TavoPlotJobStatus::kPrinted);
    plot.printDevice = nullptr;
    if (const char *keep = std::getenv("PV_PLOT_KEEP_DIR"))
        (void)std::system(("cp \"" + pdf + "\" \"" + keep + "\"").c_str());

    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
    const QImage page = renderPdfPage(pdf, 50, temp.path() + "/layout1");
    ASSERT_FALSE(page.isNull());
    EXPECT_FALSE(inkBox(page).isNull());
    // Dark pixels in the part of the page between the fractions x0..x1 and y0..y1 of its size.
    const auto inkIn = [&page](double x0, double y0, double x1, double y1) {
        int dark = 0;
        for (int y = int(page.height() * y0); y <= int(page.height() * y1); ++y)
            for (int x = int(page.width() * x0); x <= int(page.width() * x1); ++x)
                dark += qGray(page.pixel(x, y)) < 192 ? 1 : 0;
        return dark;
    };
    // The sheet is turned a quarter, and the texts with it. The paper-space label "Concave
    // Viewport" runs down the page in the gap between the top row's two left viewports,
    // where no outline runs.
    EXPECT_GT(inkIn(0.345, 0.10, 0.38, 0.17), 10);
    // The model-space lines seen through the top right viewport run down it too; a text that
    // kept its baseline across the turned page would pile its chunks at the viewport's edge.
    EXPECT_GT(inkIn(0.68, 0.15, 0.80, 0.35), 40);
    // The concave viewport's lines print inside its own outline, which is no rectangle.
    EXPECT_GT(inkIn(0.10, 0.15, 0.19, 0.35), 40);
}
