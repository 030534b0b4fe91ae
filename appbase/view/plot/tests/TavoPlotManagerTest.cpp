// The plot device binding and the page numbers, the plot manager's job and page building, the
// generation of a layout onto a given device, and drawing into a device context.

#include "TavoPlotManager.h"

#include "COrelDCDrawSupportInternal.h"
#include "ITavoGsManager.h"
#include "KtCmColor.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeExtents2d.h"
#include "KtGsClassFactory.h"
#include "KtGsView.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvGsDeviceImpl.h"
#include "PvKernel32.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotInfo.h"
#include "PvQtPainterWrapper.h"
#include "PvSysvarAccess.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "PvViewTestSupport.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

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
    EXPECT_TRUE((turned * (p + KtGeVector3d(1, 0, 0))).isEqualTo(p + shift + KtGeVector3d(0, 1, 0)));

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
