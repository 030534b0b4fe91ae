// The plot data manager over the active document's plot configuration record: its devices, the
// papers of a system printer, orientation codes and rotations, and the shortened number texts.
#include "PvPlotDataManager.h"

#include "PvPrintTestSupport.h"

#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <string>

#include "QPvMessageCenter.h"

namespace {

std::wstring text(const CStdStr<wchar_t> &value)
{
    return value.toStdWString();
}

/// Counts the message boxes shown and answers each with Cancel.
int g_pdmBoxes = 0;

int pdmCancelEveryBox(LPCWSTR, UINT)
{
    ++g_pdmBoxes;
    return IDCANCEL;
}

/// The active drawing with one printer "Office" (three papers, A4 first) and a manager bound to
/// the document's record; message boxes are counted and cancelled.
class PvPlotDataManagerTest : public PvPrintDocumentTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PvPrintDocumentTest::SetUp());
        printers.addPrinter(QStringLiteral("Office"), QStringLiteral("Room 12"),
                            QStringLiteral("Office Laser"));
        g_pdmBoxes = 0;
        m_formerHook = PvSetMessageBoxAnswerHook(&pdmCancelEveryBox);
        ASSERT_NE(context, nullptr);
        manager.m_pPlotConfigContext = context;
    }

    void TearDown() override
    {
        (void)PvSetMessageBoxAnswerHook(m_formerHook);
        PvPrintDocumentTest::TearDown();
    }

    /// Layout1, current, on device with an A4 sheet (upright unless wide) at rotation.
    void layoutOn(const wchar_t *device, int rotation = 0, bool wide = false)
    {
        ASSERT_TRUE(setCurrentLayout(L"Layout1"));
        PvPlotConfigData data =
                plotData(device, L"ISO_A4", wide ? 297 : 210, wide ? 210 : 297, rotation, 5);
        // The layout itself: a new drawing has no extents to plot.
        data.plotType = 5;
        ASSERT_TRUE(setLayoutPlotSettings(L"Layout1", data));
    }

    PvFakePrintSystem printers;
    PvPlotDataManager manager;

private:
    PvMessageBoxAnswerHook m_formerHook = nullptr;
};

} // namespace

TEST_F(PvPlotDataManagerTest, NoDeviceIsTheDefaultPlotterWithThePrintersPapers)
{
    for (const wchar_t *device : {L"None", L"defaultplot"}) {
        SCOPED_TRACE(QString::fromWCharArray(device).toStdString());
        layoutOn(device);
        ASSERT_TRUE(manager.openPrinterAndGetInfo(nullptr, true));
        const PvPlotConfigData &r = record();
        EXPECT_EQ(text(r.plotConfig), L"defaultplot");
        // The layout's own device name comes back with its page setup.
        ASSERT_TRUE(manager.initPlotData());
        EXPECT_EQ(text(r.plotConfig), std::wstring(device));
        EXPECT_EQ(r.printerType, 3);
        EXPECT_EQ(text(r.driverCfgFile), L"defaultplot.ini");
        EXPECT_EQ(r.dpiX, 72);
        EXPECT_EQ(r.dpiY, 72);
        // Set with the device and read again from the device's paper file once a paper is
        // chosen: the two agree.
        EXPECT_EQ(r.maxPaperWidth, 12190);
        EXPECT_EQ(r.maxPaperHeight, 12190);
        ASSERT_EQ(r.papers.length(), 3);
        EXPECT_EQ(text(r.papers[0].name), L"iso-a4");
        EXPECT_EQ(text(r.papers[2].name), L"iso-a3");
        // The layout's A4 is the printer's A4, with the printer's margins.
        EXPECT_EQ(text(r.paperSize), L"iso-a4");
        EXPECT_NEAR(r.paperSizeX, 210.0, 0.01);
        EXPECT_NEAR(r.leftMarginY, 12.0, 1e-9);
        EXPECT_EQ(text(r.layoutName), L"Layout1");
        EXPECT_EQ(g_pdmBoxes, 0);
    }
}

TEST_F(PvPlotDataManagerTest, NoDeviceWithoutAPrinterTakesThePapersOfItsOwnPaperFile)
{
    layoutOn(L"None");
    PvFakePrintSystem noPrinters;
    ASSERT_TRUE(manager.initPlotData());
    const PvPlotConfigData &r = record();
    EXPECT_EQ(r.printerType, 3);
    EXPECT_EQ(r.papers.length(), 4);
    EXPECT_EQ(text(r.paperSize), L"ISO_A4_(210.00_x_297.00_MM)");
    EXPECT_EQ(r.maxPaperWidth, 12190);
    EXPECT_EQ(g_pdmBoxes, 0);
}

TEST_F(PvPlotDataManagerTest, AConfigurationFileOfThePlottersFolderIsThePdfDevice)
{
    const std::wstring path = pvPlottersFilePath(L"DWG to PDF.pc5");
    const std::wstring tail = L"../Resources/UserDataCache/en-US/Plotters/DWG to PDF.pc5";
    ASSERT_GE(path.size(), tail.size());
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
    // The build puts the project's device there.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(path)));

    layoutOn(L"DWG to PDF.pc5");
    ASSERT_TRUE(manager.initPlotData());
    const PvPlotConfigData &r = record();
    EXPECT_EQ(text(r.plotConfig), L"DWG to PDF.pc5");
    EXPECT_EQ(r.printerType, 2);
    EXPECT_EQ(text(r.driverCfgFile), L"PDF.ini");
    EXPECT_EQ(r.plotToFile, 1);
    EXPECT_EQ(r.maxPaperWidth, 9170);
    EXPECT_EQ(r.maxPaperHeight, 152000);
    // The device's papers are its paper file's: the layout's A4, named otherwise, is found by
    // its size, with the device's printable area, and nobody is asked.
    EXPECT_EQ(r.papers.length(), 48);
    EXPECT_EQ(text(r.paperSize), L"ISO_A4_(210.00_x_297.00_MM)");
    EXPECT_NEAR(r.leftMarginX, 5.79375, 1e-9);
    EXPECT_NEAR(r.rightMarginY, 297.0 - 17.79375, 1e-9);
    EXPECT_EQ(g_pdmBoxes, 0);

    // Any case of the extension names a configuration file.
    ASSERT_TRUE(manager.openPrinterAndGetInfo(L"Office.PC5", false));
    EXPECT_EQ(r.printerType, 2);
    EXPECT_EQ(text(r.plotConfig), L"Office.PC5");
}

TEST_F(PvPlotDataManagerTest, ALayoutsStandardPaperIsFoundOnThePdfDevice)
{
    struct Case
    {
        const char *name;
        const wchar_t *paper;
        double width, height;
        const wchar_t *found;
    };

    // By name first: an expanded paper is not taken for the plain one of its size.
    const Case cases[] = {
            {"ISO by name", L"ISO_A4_(210.00_x_297.00_MM)", 210, 297,
             L"ISO_A4_(210.00_x_297.00_MM)"},
            {"expanded ISO by name", L"ISO_expand_A4_(210.00_x_297.00_MM)", 210, 297,
             L"ISO_expand_A4_(210.00_x_297.00_MM)"},
            {"ANSI by name", L"ANSI_A_(8.50_x_11.00_Inches)", 215.9, 279.4,
             L"ANSI_A_(8.50_x_11.00_Inches)"},
            {"Letter by its size", L"Letter_(8.50_x_11.00_Inches)", 215.9, 279.4,
             L"ANSI_A_(8.50_x_11.00_Inches)"},
            {"wide A3 by its size", L"A3", 420, 297, L"ISO_A3_(420.00_x_297.00_MM)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_pdmBoxes = 0;
        ASSERT_TRUE(setCurrentLayout(L"Layout1"));
        PvPlotConfigData data = plotData(L"DWG to PDF.pc5", c.paper, c.width, c.height, 0, 1);
        data.plotType = 5;
        ASSERT_TRUE(setLayoutPlotSettings(L"Layout1", data));
        ASSERT_TRUE(manager.initPlotData());
        const PvPlotConfigData &r = record();
        EXPECT_EQ(text(r.paperSize), std::wstring(c.found));
        // The plot is laid out on the device's paper.
        EXPECT_NEAR(r.paperSizeX, c.width, 1e-9);
        EXPECT_NEAR(r.paperSizeY, c.height, 1e-9);
        EXPECT_NEAR(r.leftMarginY, 5.79375, 1e-9);
        EXPECT_EQ(g_pdmBoxes, 0);
    }
}

TEST_F(PvPlotDataManagerTest, SystemPrintersByIdentifierAndByNetworkPath)
{
    manager.m_nOrientationCode = 2;
    manager.m_nCopies = 3;
    ASSERT_TRUE(manager.openPrinterAndGetInfo(L"Office", true));
    PvPlotConfigData &r = record();
    EXPECT_EQ(r.printerType, 1);
    EXPECT_EQ(text(r.plotConfig), L"Office");
    EXPECT_EQ(text(r.plotDevice), L"Office");
    EXPECT_EQ(text(r.portName), L"Room 12");
    EXPECT_EQ(text(r.deviceDescription), L"Office Laser");
    EXPECT_EQ(text(r.driverName), L"PvQPrinterDriver.dll");
    EXPECT_EQ(text(r.paperSize), L"iso-a4");
    EXPECT_EQ(r.plotToFile, 0);
    EXPECT_EQ(r.orientation, 2);
    EXPECT_EQ(r.copies, 3);
    EXPECT_EQ(r.dpiX, 72);
    ASSERT_EQ(r.papers.length(), 3);

    // The print server knows the queue, not the path of a network printer.
    ASSERT_TRUE(manager.openPrinterAndGetInfo(L"\\\\server\\Office", false));
    EXPECT_EQ(text(r.plotConfig), L"Office");
    EXPECT_EQ(text(r.plotDevice), L"Office");
    EXPECT_EQ(r.printerType, 1);
    EXPECT_FALSE(manager.openPrinterAndGetInfo(L"\\\\server\\", false));
    EXPECT_FALSE(manager.openPrinterAndGetInfo(L"", false));

    // A printer the server does not list is no device: the papers stay as they were.
    r.paperSizeX = 123;
    EXPECT_FALSE(manager.getDataFromSystemPrinter(L"Elsewhere"));
    EXPECT_DOUBLE_EQ(r.paperSizeX, 123.0);
    EXPECT_TRUE(manager.openPrinterAndGetInfo(L"Elsewhere", false));
    EXPECT_EQ(text(r.plotDevice), L"Elsewhere");

    // A printer on a file port plots to a file.
    printers.addPrinter(QStringLiteral("Spool"), QStringLiteral("file:"), QStringLiteral("Spool"));
    ASSERT_TRUE(manager.getDataFromSystemPrinter(L"Spool"));
    EXPECT_EQ(r.plotToFile, 1);

    // Without a record nothing resolves.
    PvPlotDataManager unbound;
    EXPECT_FALSE(unbound.openPrinterAndGetInfo(L"Office", true));
    EXPECT_FALSE(unbound.getDataFromSystemPrinter(L"Office"));
}

TEST_F(PvPlotDataManagerTest, APaperChosenInThePrintPanelTakesThePlaceOfTheLayoutsOnAPrinter)
{
    ASSERT_NO_FATAL_FAILURE(layoutOn(L"Office"));
    ASSERT_TRUE(manager.initPlotData());
    PvPlotConfigData &r = record();
    ASSERT_EQ(text(r.paperSize), L"iso-a4");
    manager.m_strPaperId = QStringLiteral("na-letter");
    manager.m_chosenPaperSize = QSizeF(215.9, 279.4);
    manager.OnSelChangePrinterName(L"Office");
    EXPECT_EQ(text(r.paperSize), L"na-letter");
    EXPECT_NEAR(r.paperSizeX, 215.9, 0.01);
    EXPECT_NEAR(r.paperSizeY, 279.4, 0.01);
    // Without a choice the layout's paper is found again.
    manager.m_chosenPaperSize = QSizeF();
    manager.OnSelChangePrinterName(L"Office");
    EXPECT_EQ(text(r.paperSize), L"iso-a4");
    EXPECT_NEAR(r.paperSizeX, 210.0, 0.01);
}

TEST_F(PvPlotDataManagerTest, PrinterPapersCarryTheirMarginsAsPrintableCorners)
{
    printers.paperLists[QStringLiteral("Office")] = {PvFakePrintSystem::a4()};
    ASSERT_TRUE(manager.readSystemPapersInfo());
    const PvPlotConfigData &r = record();
    ASSERT_EQ(r.papers.length(), 1);
    const CPaperInfo &a4 = r.papers[0];
    EXPECT_EQ(text(a4.name), L"iso-a4");
    EXPECT_EQ(a4.paperId, 0);
    EXPECT_TRUE(a4.hasPrintableArea);
    EXPECT_NEAR(a4.sizeX, 210.0, 0.01);
    EXPECT_NEAR(a4.sizeY, 297.0, 0.01);
    // Margins of 6, 12, 6 and 12 whole millimetres (left, top, right, bottom).
    EXPECT_DOUBLE_EQ(a4.llx, 6.0);
    EXPECT_DOUBLE_EQ(a4.lly, 12.0);
    EXPECT_NEAR(a4.urx, 204.0, 0.01);
    EXPECT_NEAR(a4.ury, 285.0, 0.01);
    EXPECT_NEAR(a4.printableWidth, 198.0, 0.01);
    EXPECT_NEAR(a4.printableHeight, 273.0, 0.01);
    EXPECT_NEAR(a4.printableArea, 198.0 * 273.0, 1.0);

    // A printer without papers leaves an empty list.
    printers.paperLists[QStringLiteral("Office")] = {};
    EXPECT_TRUE(manager.readSystemPapersInfo());
    EXPECT_TRUE(r.papers.isEmpty());
}

TEST_F(PvPlotDataManagerTest, OrientationCodesTurnThePlotByThePapersShape)
{
    PvPlotConfigData &r = record();

    struct Case
    {
        double width;
        double height;
        int code;
        int rotation;
    };

    const Case cases[] = {
            {210, 297, 1, 0},
            {210, 297, 2, 1},
            {210, 297, 3, 2},
            {210, 297, 4, 3},
            {297, 210, 1, 1},
            {297, 210, 2, 0},
            {297, 210, 3, 3},
            {297, 210, 4, 2},
            // No code: a quarter turn on an upright paper, none on a wide one.
            {210, 297, 0, 1},
            {297, 210, 7, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " code " << c.code);
        r.paperSizeX = c.width;
        r.paperSizeY = c.height;
        manager.calPlotRotation(c.code);
        EXPECT_EQ(r.plotRotation, c.rotation);
        if (c.code < 1 || c.code > 4)
            continue;
        // Read backwards, the rotation gives the code again.
        manager.initPlotOrientation();
        EXPECT_EQ(manager.m_nOrientationCode, c.code);
        EXPECT_EQ(manager.m_nOrientation, c.code == 1 || c.code == 3 ? 1 : 2);
    }
    r.plotRotation = 5;
    manager.initPlotOrientation();
    EXPECT_EQ(manager.m_nOrientationCode, 0);

    // Upright paper, portrait, reverse.
    const int rotations[2][2][2] = {{{0, 2}, {1, 3}}, {{1, 3}, {0, 2}}};
    for (int upright = 0; upright < 2; ++upright)
        for (int portrait = 0; portrait < 2; ++portrait)
            for (int reverse = 0; reverse < 2; ++reverse) {
                manager.recomputePlotRotation(upright, portrait, reverse);
                EXPECT_EQ(r.plotRotation, rotations[upright][portrait][reverse])
                        << upright << portrait << reverse;
            }
}

TEST_F(PvPlotDataManagerTest, ALayoutTurnedHalfwayOpensAsReversePortrait)
{
    layoutOn(L"None", 2);
    ASSERT_TRUE(manager.initPlotData());
    EXPECT_EQ(manager.m_nOrientationCode, 3);
    EXPECT_EQ(manager.m_nOrientation, 1);
    EXPECT_EQ(record().plotRotation, 2);
    EXPECT_TRUE(record().portrait);
    EXPECT_TRUE(record().reverse);
}

TEST_F(PvPlotDataManagerTest, PortraitToLandscapeSwapsTheOffsetsOnce)
{
    layoutOn(L"None");
    ASSERT_TRUE(manager.initPlotData());
    PvPlotConfigData &r = record();
    // Offsets of their own: no centring would move them.
    manager.m_bCenterPlot = false;
    r.plotLayoutFlag &= ~4;
    r.offsetX = 10;
    r.offsetY = 20;
    ASSERT_EQ(manager.m_nOrientation, 1);

    manager.m_nOrientationCode = 2;
    manager.OnOrientation();
    EXPECT_DOUBLE_EQ(r.offsetX, 20.0);
    EXPECT_DOUBLE_EQ(r.offsetY, 10.0);
    EXPECT_EQ(manager.m_nOrientation, 2);
    EXPECT_EQ(r.plotRotation, 1);
    EXPECT_FALSE(r.portrait);

    manager.OnOrientation();
    EXPECT_DOUBLE_EQ(r.offsetX, 20.0);
    EXPECT_DOUBLE_EQ(r.offsetY, 10.0);

    // The reverse codes turn the plot but leave the offsets.
    manager.m_nOrientationCode = 3;
    manager.OnOrientation();
    EXPECT_DOUBLE_EQ(r.offsetX, 20.0);
    EXPECT_EQ(manager.m_nOrientation, 2);
    EXPECT_EQ(r.plotRotation, 2);
    EXPECT_TRUE(r.reverse);
}

TEST_F(PvPlotDataManagerTest, CancelResetsTheRecordAndLeavesTheManager)
{
    layoutOn(L"Office");
    ASSERT_TRUE(manager.initPlotData());
    ASSERT_EQ(record().printerType, 1);
    manager.m_nCopies = 4;
    manager.OnCancel();
    EXPECT_EQ(record().printerType, 3);
    EXPECT_TRUE(record().plotConfig.IsEmpty());
    EXPECT_EQ(record().dpiX, 300);
    EXPECT_EQ(manager.m_nCopies, 4);
}

TEST_F(PvPlotDataManagerTest, ADocumentClosedUnderTheDialogLeavesTheManagerNothingToReach)
{
    layoutOn(L"Office");
    ASSERT_TRUE(manager.initPlotData());
    ASSERT_EQ(manager.liveConfigContext(), context);
    // The drawing closes while the dialog still runs: its record goes with it.
    closeDrawing();
    EXPECT_EQ(manager.liveConfigContext(), nullptr);
    // What the dialog does as it ends reaches nothing that has gone.
    manager.OnCancel();
    manager.m_nPlotAreaIndex = 0;
    manager.OnSelChangePrintableArea();
    manager.DoPrint(L"Office");
    manager.OnBtChooseWindow(false);
    EXPECT_EQ(manager.liveConfigContext(), nullptr);
}

TEST_F(PvPlotDataManagerTest, PlotToFileFollowsTheDeviceKindOrItsPort)
{
    PvPlotConfigData &r = record();

    struct Case
    {
        int kind;
        const wchar_t *port;
        int toFile;
    };

    const Case cases[] = {{2, L"LPT1:", 1}, {1, L"file:", 1}, {1, L"Room 12", 0}, {3, L"", 0}};
    for (const Case &c : cases) {
        r.printerType = c.kind;
        r.portName = c.port;
        manager.initPlotToFileStatus();
        EXPECT_EQ(r.plotToFile, c.toFile) << c.kind;
    }
}

TEST_F(PvPlotDataManagerTest, DevicesAndThePaperOfTheCurrentLayout)
{
    layoutOn(L"Office");
    CStdStr<wchar_t> device;
    CStdStr<wchar_t> paper;
    manager.getCurPsPrinterAndPaperName(device, paper);
    EXPECT_EQ(text(device), L"Office");
    EXPECT_FALSE(paper.IsEmpty());

    // Choosing a device reads its papers and picks the layout's paper among them by size.
    ASSERT_TRUE(manager.initPlotData());
    manager.OnSelChangePrinterName(L"None");
    EXPECT_EQ(text(record().plotConfig), L"defaultplot");
    EXPECT_EQ(text(record().paperSize), L"iso-a4");
    EXPECT_EQ(manager.GetDPI(), 72);
}

TEST_F(PvPlotDataManagerTest, ManagerWithoutDocumentDoesNothing)
{
    closeDrawing();
    PvPlotDataManager alone;
    EXPECT_TRUE(alone.initPlotData());
    EXPECT_EQ(alone.m_pPlotConfigContext, nullptr);
    EXPECT_FALSE(alone.intPlotDlgVar());
    alone.OnOrientation();
    alone.updateDlgDisplay();
    alone.OnSelChangePrinterName(L"None");
    EXPECT_EQ(alone.GetDPI(), 0);
    EXPECT_EQ(alone.GetActualSize(), std::make_pair(0, 0));
}

TEST(PvPlotDataManagerText, NumberTextsLoseTheirIdleZeros)
{
    struct Case
    {
        const wchar_t *in;
        const wchar_t *out;
    };

    const Case cases[] = {
            {L"12.500000", L"12.5"},
            {L"100.000000", L"100"},
            {L"0.250000", L"0.250000"},
            {L"1.000000", L"1"},
            {L"25.400000", L"25.4"},
            {L"0.000000", L"0.000000"},
            {L"-1.500000", L"-1.5"},
            {L"007.5000", L"7.5"},
            {L"12", L"12"},
            {L"5.", L"5"},
            {L"", L""},
    };
    PvPlotDataManager manager;
    for (const Case &c : cases) {
        CStdStr<wchar_t> value(c.in);
        manager.realFilter(value);
        EXPECT_EQ(text(value), c.out) << QString::fromWCharArray(c.in).toStdString();
    }
}
