// The plot data manager's papers, units, plot areas, views, scales and offsets over the active
// document's plot configuration record.
#include "KtDbViewTable.h"
#include "KtDbViewTableRecord.h"
#include "PvCrtShims.h"
#include "PvPlotConfigParser.h"
#include "PvPlotDataManager.h"
#include "PvPlotInfo.h"
#include "PvPlotPaperFileFuzzDriver.h"
#include "PvPrintTestSupport.h"
#include "PvSysvarAccessors.h"
#include "PvTestSupport.h"
#include "TavoRtCodes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "QPvMessageCenter.h"

namespace {

// Gives the tests a std::wstring, so EXPECT_EQ compares contents with wide literals and prints
// both texts when they differ.
std::wstring pdmPaperWide(const CStdStr<wchar_t> &value)
{
    return value.toStdWString();
}

/// The texts of message boxes shown while the hook is installed; each is answered with OK.
std::vector<std::wstring> g_pdmPaperBoxes;

// Matches the type PvSetMessageBoxAnswerHook takes. The flags are ignored, so a test using this
// hook can check a box's text and count but not its icon or buttons.
int pdmPaperRecordBox(LPCWSTR message, UINT)
{
    g_pdmPaperBoxes.emplace_back(message);
    return IDOK;
}

// Writes the system variable itself, since the manager reads the offset origin from there and not
// from the record: 1 measures from the paper edge, 0 from the printable area.
void pdmPaperSetPlotOffset(short value)
{
    (void)ktSetPLOTOFFSET(RTSHORT, tavoFindSysvarData(L"PLOTOFFSET"), &value);
}

/// The active drawing with one printer of three papers (A4, Letter, A3) and a manager bound to
/// the document's record, with its scale list; PLOTOFFSET is 0.
class PvPlotPapersScalesTest : public PvPrintDocumentTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because it supplies the context used below. The
        // wrapper is needed as well: a failed ASSERT inside a called function leaves that function
        // alone, and this set-up would otherwise run on.
        ASSERT_NO_FATAL_FAILURE(PvPrintDocumentTest::SetUp());
        printers.addPrinter(QStringLiteral("Office"), QStringLiteral("Room 12"),
                            QStringLiteral("Office Laser"));
        ASSERT_NE(context, nullptr);
        manager.m_pPlotConfigContext = context;
        manager.initPlotScaleList();
        pdmPaperSetPlotOffset(0);
        g_pdmPaperBoxes.clear();
    }

    void TearDown() override
    {
        // The variable and the message box hook outlive the fixture, so both are put back here; a
        // later test would otherwise show shifted offsets or have its boxes answered by the
        // recorder. The reset precedes the base tear-down, while the document set up there still
        // exists.
        pdmPaperSetPlotOffset(0);
        (void)PvSetMessageBoxAnswerHook(nullptr);
        for (const std::string &name : m_driverFiles)
            std::remove((driverFolder() + name).c_str());
        PvPrintDocumentTest::TearDown();
    }

    // Callers append a file name straight to the result, so the path has to end in a separator.
    static std::string driverFolder()
    {
        wchar_t folder[1024] = {};
        getPlotDriverCfgPath(folder, 1024);
        return pvWideToUtf8(folder);
    }

    /// Writes a file of this process into the driver configuration folder; its name there.
    std::string writeDriverFile(const std::string &leaf, const std::string &content)
    {
        // The process id keeps test processes that run at the same time from overwriting one
        // another's files in the shared folder.
        const std::string name = "pvtest-" + std::to_string(getpid()) + "-" + leaf;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the manager reads it. Opening it truncates, so writing the same leaf
        // again replaces the earlier content.
        std::ofstream(driverFolder() + name, std::ios::binary) << content;
        // Remembered for TearDown. A leaf written several times is listed several times; the
        // repeated removal fails and its result is ignored.
        m_driverFiles.push_back(name);
        return name;
    }

    /// A record on a device whose driver configuration names a paper file with content.
    void deviceWithPapers(const std::string &papers)
    {
        // The sizes are reached in two steps: the record's driverCfgFile names drv.ini, and
        // PaperIni in that file names papers.ini. The paper file is written first because its
        // generated name goes into the other one.
        const std::string paperFile = writeDriverFile("papers.ini", papers);
        const std::string driver =
                writeDriverFile("drv.ini", "[Standard]\nPaperIni=" + paperFile + "\n");
        record().driverCfgFile = pvWiden(driver).c_str();
        record().plotConfig = L"Office.pc5";
        // Type 2 is a device described by configuration files; the tests use type 1 for a system
        // printer such as Office.
        record().printerType = 2;
    }

    /// The printer's papers in the record's paper list.
    void printerPapers()
    {
        // Fills the record's list in the order A4, Letter, A3. Tests rely on that order when they
        // expect the first paper to be iso-a4 or remove index 2 to drop iso-a3.
        ASSERT_TRUE(manager.readSystemPapersInfo());
        ASSERT_EQ(record().papers.length(), 3);
    }

    // Declared before the manager, so it is destroyed after it.
    PvFakePrintSystem printers;
    PvPlotDataManager manager;

private:
    std::vector<std::string> m_driverFiles;
};

} // namespace

TEST_F(PvPlotPapersScalesTest, TheScaleListIsCustomAndTheStandardScalesOnce)
{
    // SetUp has already built the list once. A second build that appended instead of starting over
    // would give more than 34 entries, which are Custom at position 0 and the standard scales at 1
    // to 33.
    manager.initPlotScaleList();
    ASSERT_EQ(manager.m_scaleItems.size(), 34);
    ASSERT_EQ(manager.m_scaleList.size(), 34);
    EXPECT_EQ(manager.m_scaleList.at(0), QStringLiteral("Custom"));
    EXPECT_EQ(manager.m_scaleList.at(4), QStringLiteral("1:5"));
    // A scale's stdScaleType is not its position: position 4 carries 33 and position 30 carries
    // 32. Code that goes from one to the other has to look it up in m_scaleItems.
    EXPECT_EQ(manager.m_scaleItems.at(4).stdScaleType, 33);
    EXPECT_EQ(manager.m_scaleList.at(12), QStringLiteral("1:100"));
    EXPECT_EQ(manager.m_scaleList.at(18), QStringLiteral("1/128\" = 1'-0\""));
    EXPECT_EQ(manager.m_scaleItems.at(30).stdScaleType, 32);
    EXPECT_EQ(manager.m_scaleList.at(33), QStringLiteral("1'-0\" = 1'-0\""));
    for (int i = 0; i < 34; ++i)
        EXPECT_EQ(manager.m_scaleList.at(i),
                  QString::fromWCharArray(manager.m_scaleItems.at(i).name));
}

TEST_F(PvPlotPapersScalesTest, APairSelectsTheFirstStandardScaleWithinAMillionth)
{
    struct Case
    {
        double paper;
        double drawing;
        int index;
    };

    const Case cases[] = {
            {1, 100, 12}, {1, 100.0000005, 12}, {1, 100.00001, 0},   {12, 12, 33},
            {1, 1, 1},    {100, 1, 17},         {0.0078125, 12, 18}, {3, 7, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.paper << ":" << c.drawing);
        // Position 5 is the answer to none of the cases, so an index left untouched shows up as a
        // failure.
        manager.m_nScaleIndex = 5;
        manager.adjustScaleComboBox(c.paper, c.drawing);
        EXPECT_EQ(manager.m_nScaleIndex, c.index);
        // Custom holds the pair, whether or not a standard scale matched.
        EXPECT_DOUBLE_EQ(manager.m_scaleItems.at(0).paperUnits, c.paper);
        EXPECT_DOUBLE_EQ(manager.m_scaleItems.at(0).drawingUnits, c.drawing);
    }
}

TEST_F(PvPlotPapersScalesTest, TheChosenScaleIsWrittenIntoTheRecord)
{
    PvPlotConfigData &r = record();
    manager.m_bFitToPaper = false;
    // Bit 16 stands for fit to paper and bit 4 for a centred plot. Saving with fitting off has to
    // clear 16 and leave 4 as it was.
    r.plotLayoutFlag = 16 | 4;
    manager.m_nScaleIndex = 4;
    manager.savePlotScaleInfo();
    EXPECT_DOUBLE_EQ(r.customScaleNumerator, 1.0);
    EXPECT_DOUBLE_EQ(r.customScaleDenominator, 5.0);
    // The record's scaleType is not the list's stdScaleType: position 4 has 33 there, yet the
    // record gets 0. The record uses 34 for the Custom pair, as the 3:7 case below shows.
    EXPECT_EQ(r.scaleType, 0);
    EXPECT_EQ(r.plotLayoutFlag, 4);

    manager.adjustScaleComboBox(3, 7);
    manager.savePlotScaleInfo();
    EXPECT_EQ(r.scaleType, 34);
    EXPECT_DOUBLE_EQ(r.customScaleNumerator, 3.0);
    EXPECT_DOUBLE_EQ(r.customScaleDenominator, 7.0);

    // Fitting keeps the Custom pair as a standard scale of its own value.
    manager.m_bFitToPaper = true;
    // With fitting on, the pair 1:50 is stored as the factor 0.02 with scaleType 0, and bit 16 is
    // set again.
    manager.adjustScaleComboBox(1, 50);
    manager.savePlotScaleInfo();
    EXPECT_EQ(r.plotLayoutFlag & 16, 16);
    EXPECT_EQ(r.scaleType, 0);
    EXPECT_DOUBLE_EQ(r.scaleFactor, 1.0 / 50.0);

    // A scale the user picks shows its units and becomes Custom's pair too.
    manager.m_bFitToPaper = false;
    // Position 13 is 2:1. OnSelChangeScale writes the record by itself, with no separate call to
    // savePlotScaleInfo.
    manager.m_nScaleIndex = 13;
    manager.OnSelChangeScale();
    EXPECT_EQ(manager.m_strPaperUnits, QStringLiteral("2"));
    EXPECT_EQ(manager.m_strDrawingUnits, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(r.customScaleNumerator, 2.0);
    EXPECT_DOUBLE_EQ(manager.m_scaleItems.at(0).paperUnits, 2.0);
}

// Leaving either units field reads both texts, picks the scale for the pair and writes the pair to
// the record. Blanks around a number are accepted, while "1e5" does not count as one and gives the
// denominator 1.
TEST_F(PvPlotPapersScalesTest, TypedUnitsChooseTheScaleAndAZeroDenominatorIsOne)
{
    PvPlotConfigData &r = record();
    manager.m_bFitToPaper = false;

    struct Case
    {
        const char *name;
        QString paper;
        QString drawing;
        bool leaveDrawing; // the drawing-units field was left, else the paper-units field
        int index;
        double numerator;
        double denominator;
    };

    // In the last two cases the record ends up with 1:1 but the index stays 0, not 1 where 1:1
    // stands, so the replaced denominator does not take part in choosing the scale.
    const Case cases[] = {
            {"standard", " 1", "50 ", false, 11, 1, 50},
            {"custom", "2", "3", true, 0, 2, 3},
            {"zero denominator", "1", "0", false, 0, 1, 1},
            {"text that is no number", "1", "1e5", false, 0, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Nine is in none of the expected pairs, so a handler that fails to write one of the two
        // numbers is noticed.
        r.customScaleNumerator = r.customScaleDenominator = 9;
        manager.m_strPaperUnits = c.paper;
        manager.m_strDrawingUnits = c.drawing;
        if (c.leaveDrawing)
            manager.OnKillfocusEditResultNum();
        else
            manager.OnKillfocusEditBaseNum();
        EXPECT_EQ(manager.m_nScaleIndex, c.index);
        EXPECT_DOUBLE_EQ(r.customScaleNumerator, c.numerator);
        EXPECT_DOUBLE_EQ(r.customScaleDenominator, c.denominator);
    }

    // A field whose number is not above 0 changes nothing but the choice.
    r.customScaleNumerator = r.customScaleDenominator = 9;
    manager.m_nScaleIndex = 5;
    // The handler for the paper field rejects -2, so the numerator keeps its 9, but the choice
    // still moves from 5 to Custom.
    manager.m_strPaperUnits = QStringLiteral("-2");
    manager.m_strDrawingUnits = QStringLiteral("4");
    manager.OnKillfocusEditBaseNum();
    EXPECT_EQ(manager.m_nScaleIndex, 0);
    EXPECT_DOUBLE_EQ(r.customScaleNumerator, 9.0);
    manager.m_strDrawingUnits = QStringLiteral("x");
    manager.OnKillfocusEditResultNum();
    EXPECT_DOUBLE_EQ(r.customScaleDenominator, 9.0);
}

// Fitting expresses the scale as one paper unit to so many drawing units. A result very near a
// whole number is rounded, which lets it match a standard scale; 12.34 is left alone and becomes
// Custom.
TEST_F(PvPlotPapersScalesTest, AFitCloseToAWholeNumberIsThatNumber)
{
    PvPlotConfigData &r = record();

    struct Case
    {
        double fit;
        const char *shown;
        int index;
    };

    // 1:50 is the scale at position 11.
    const Case cases[] = {{49.9995, "50", 11}, {50.0004, "50", 11}, {12.34, "12.34", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fit);
        // A printable extent of 1000 dots at 72 dots per inch, in inches.
        r.plotPaperUnits = 0;
        r.dpiX = 72;
        r.printGeometry[PvPlotGeometry::kPrintableX] = 1000;
        // Dots per drawing unit are chosen to produce the wanted fit: 72 dots per inch divided by
        // 72 / 49.9995 dots per unit gives 49.9995 drawing units to the inch.
        r.printGeometry[PvPlotGeometry::kPixelsPerUnit] = 72.0 / c.fit;
        manager.m_bFitToPaper = true;
        manager.fitScale();
        EXPECT_EQ(manager.m_strPaperUnits, QStringLiteral("1"));
        EXPECT_EQ(manager.m_strDrawingUnits, QString::fromLatin1(c.shown));
        EXPECT_EQ(manager.m_nScaleIndex, c.index);
        EXPECT_EQ(r.plotLayoutFlag & 16, 16);
        // The record has to hold the rounded number that is shown. The tolerance is tight enough
        // to tell 50 from the raw 49.9995.
        EXPECT_NEAR(r.customScaleDenominator, QString::fromLatin1(c.shown).toDouble(), 1e-9);
    }

    // Without fitting the scale stays.
    manager.m_bFitToPaper = false;
    // A number that fitting would replace; finding it unchanged shows that fitScale did nothing.
    manager.m_strDrawingUnits = QStringLiteral("7");
    manager.fitScale();
    EXPECT_EQ(manager.m_strDrawingUnits, QStringLiteral("7"));
}

// The two unit numberings run in opposite directions: m_nUnitIndex is 0 for millimetres and 1 for
// inches, while the record's plotPaperUnits is 1 for millimetres and 0 for inches. The record's
// offsets stay in millimetres whichever unit is shown.
TEST_F(PvPlotPapersScalesTest, ChangingTheUnitConvertsTheScaleAndTheOffsets)
{
    PvPlotConfigData &r = record();

    struct Case
    {
        double numerator;
        double denominator;
        const char *inches;
    };

    // No 25.4:1 and no 1000:1 scale: both are Custom.
    const Case cases[] = {{1, 1, "25.4"}, {2.54, 100, "1000"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inches);
        r.plotPaperUnits = 1;
        r.customScaleNumerator = c.numerator;
        r.customScaleDenominator = c.denominator;
        r.offsetX = 12.7;
        r.offsetY = 25.4;
        // The previous pass left the last index at 1. Without this reset the second case would
        // look like no change of unit and OnSelChangeUnit would convert nothing.
        manager.m_nLastUnitIndex = 0;
        manager.m_nUnitIndex = 1;
        manager.OnSelChangeUnit();
        EXPECT_EQ(r.plotPaperUnits, 0);
        EXPECT_EQ(manager.m_strPaperUnits, QStringLiteral("1"));
        EXPECT_EQ(manager.m_strDrawingUnits, QString::fromLatin1(c.inches));
        EXPECT_EQ(manager.m_nScaleIndex, 0);
        // A number below 1 keeps its zeros.
        EXPECT_EQ(manager.m_strOffsetX, QStringLiteral("0.5000"));
        EXPECT_EQ(manager.m_strOffsetY, QStringLiteral("1"));
        EXPECT_EQ(manager.m_strUnitLabel, QStringLiteral("Inch"));
        EXPECT_EQ(manager.m_nLastUnitIndex, 1);
    }

    // Back in millimetres one paper inch to 25.4 drawing units is 1:1.
    r.customScaleNumerator = 1;
    r.customScaleDenominator = 25.4;
    manager.m_nUnitIndex = 0;
    manager.OnSelChangeUnit();
    EXPECT_EQ(r.plotPaperUnits, 1);
    EXPECT_EQ(manager.m_strDrawingUnits, QStringLiteral("1"));
    EXPECT_EQ(manager.m_nScaleIndex, 1);
    EXPECT_EQ(manager.m_strUnitLabel, QStringLiteral("Millimeter"));

    // The same unit again changes nothing.
    manager.m_strDrawingUnits = QStringLiteral("kept");
    manager.OnSelChangeUnit();
    EXPECT_EQ(manager.m_strDrawingUnits, QStringLiteral("kept"));

    // The offset fields follow the record's unit.
    r.plotPaperUnits = 0;
    // The unit choice is taken from the record here, not the other way round. This path prints six
    // decimals, unlike OnSelChangeUnit, which showed the same 12.7 mm as "0.5000".
    manager.updateOffsetControl();
    EXPECT_EQ(manager.m_nUnitIndex, 1);
    EXPECT_EQ(manager.m_strUnitLabel, QStringLiteral("Inch"));
    EXPECT_EQ(manager.m_strOffsetX, QStringLiteral("0.500000"));
}

// The record stores offsets from the printable area. With PLOTOFFSET 1 the margin is added for
// display: 12.7 + 6.35 is 19.05 mm, or 0.75 inch, and 25.4 + 6.35 is 31.75 mm, or 1.25 inches.
TEST_F(PvPlotPapersScalesTest, OffsetsShowFromThePaperEdgeWithPlotOffset)
{
    PvPlotConfigData &r = record();
    // With centring on, calOffsetPt would compute new offsets instead of showing the stored ones.
    manager.m_bCenterPlot = false;
    r.plotPaperUnits = 0;
    r.offsetX = 12.7;
    r.offsetY = 25.4;
    r.leftMarginX = 6.35;
    r.leftMarginY = 6.35;
    pdmPaperSetPlotOffset(1);
    manager.calOffsetPt();
    EXPECT_EQ(manager.m_strOffsetX, QStringLiteral("0.750000"));
    EXPECT_EQ(manager.m_strOffsetY, QStringLiteral("1.250000"));

    // Typed back, the paper edge's margin comes off again.
    manager.m_nUnitIndex = 1;
    // One inch from the paper edge is 25.4 mm, less the 6.35 mm margin 19.05 mm from the printable
    // area. The leading blank does no harm.
    manager.m_strOffsetX = QStringLiteral(" 1");
    manager.OnKillfocusXPELS();
    EXPECT_NEAR(r.offsetX, 25.4 - 6.35, 1e-9);
    // A decimal comma is not accepted as part of a number, so the stored 25.4 stays. Reading just
    // the 1 before the comma would have stored 19.05.
    manager.m_strOffsetY = QStringLiteral("1,5");
    manager.OnKillfocusYPELS();
    EXPECT_DOUBLE_EQ(r.offsetY, 25.4);

    // From the printable area, in millimetres.
    pdmPaperSetPlotOffset(0);
    r.plotPaperUnits = 1;
    manager.calOffsetPt();
    EXPECT_EQ(manager.m_strOffsetY, QStringLiteral("25.400000"));
}

// The free space on an axis is halved in dots and turned into millimetres with that axis's own
// resolution. Across, (720 - 200) / 2 is 260 dots at 72 per inch, about 91.72 mm; down, (1440 -
// 200) / 2 is 620 dots at 144 per inch, about 109.36 mm.
TEST_F(PvPlotPapersScalesTest, ACentredPlotIsPlacedInEachAxissOwnResolution)
{
    PvPlotConfigData &r = record();
    // 254 by 254 mm printable at 72 by 144 dots per inch: 720 by 1440 dots; a window of 100 by
    // 100 units at 2 dots a unit: 200 by 200 dots.
    r.printableWidth = 254;
    r.printableHeight = 254;
    r.dpiX = 72;
    r.dpiY = 144;
    r.winMinX = r.winMinY = 0;
    r.winMaxX = r.winMaxY = 100;
    r.printGeometry[PvPlotGeometry::kPixelsPerUnit] = 2;
    r.plotPaperUnits = 1;
    manager.m_bCenterPlot = true;
    manager.calOffsetPt();
    EXPECT_EQ(r.plotLayoutFlag & 4, 4);
    EXPECT_NEAR(r.offsetX, 260.0 / 72.0 * 25.4, 1e-9);
    EXPECT_NEAR(r.offsetY, 620.0 / 144.0 * 25.4, 1e-9);
    EXPECT_EQ(manager.m_strOffsetY, QString::asprintf("%lf", 620.0 / 144.0 * 25.4));

    // Turned a quarter, the plot's sizes and the offsets exchange.
    r.plotRotation = 1;
    // The window of 100 by 50 units is 200 by 100 dots, and the quarter turn makes it 100 by 200.
    // The printable size is not turned, so the free halves are 310 dots across and 620 down;
    // offsetX then takes the value from the vertical axis and offsetY the one from the horizontal
    // axis.
    r.winMaxY = 50;
    EXPECT_EQ(manager.GetActualSize(), std::make_pair(100, 200));
    EXPECT_EQ(manager.GetPrintableSize(), std::make_pair(720, 1440));
    manager.calOffsetPt();
    EXPECT_NEAR(r.offsetX, 620.0 / 144.0 * 25.4, 1e-9);
    EXPECT_NEAR(r.offsetY, 310.0 / 72.0 * 25.4, 1e-9);

    // Without resolution there is nothing to centre by.
    r.dpiX = r.dpiY = 0;
    manager.calOffsetPt();
    EXPECT_DOUBLE_EQ(r.offsetX, 0.0);
    EXPECT_DOUBLE_EQ(r.offsetY, 0.0);
}

// The search goes by exact name after trimming, then by size, then to the first paper if takeFirst
// is set. When nothing was chosen, acceptNoMatch decides the return value, so true does not mean
// that the record's paper changed.
TEST_F(PvPlotPapersScalesTest, PapersAreFoundByTrimmedNameThenBySize)
{
    printerPapers();
    PvPlotConfigData &r = record();
    r.printerType = 1;
    r.plotConfig = L"Office";

    struct Case
    {
        const char *name;
        const wchar_t *paper;
        long width;
        long height;
        bool takeFirst;
        // Makes a failed search return true, with the record's paper left as it was.
        bool acceptNoMatch;
        bool result;
        const wchar_t *chosen;
    };

    // Names are case-sensitive: ISO-A3 fails by name with sizes 0 by 0 and is found once 297 by
    // 420 is given. Sizes match in whole millimetres, so 216 by 279 finds Letter at 215.9 by
    // 279.4. A null name goes straight to the size.
    const Case cases[] = {
            {"blanks around the name", L"  iso-a3 ", 0, 0, false, false, true, L"iso-a3"},
            {"another case", L"ISO-A3", 0, 0, false, false, false, L"kept"},
            {"by size", L"ISO-A3", 297, 420, false, false, true, L"iso-a3"},
            {"Letter by size", nullptr, 216, 279, false, false, true, L"na-letter"},
            {"first when none", L"Tabloid", 1, 1, true, true, true, L"iso-a4"},
            {"none accepted", L"Tabloid", -1, -1, false, true, true, L"kept"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A name no paper has, so a case that must leave the record alone can be told from one
        // that chose a paper.
        r.paperSize = L"kept";
        EXPECT_EQ(manager.selectPaper(c.takeFirst, c.paper, c.width, c.height, c.acceptNoMatch),
                  c.result);
        EXPECT_EQ(pdmPaperWide(r.paperSize), c.chosen);
    }

    // A paper the printer offers gets the printer's geometry; units follow the unit choice.
    manager.m_nUnitIndex = 1;
    ASSERT_TRUE(manager.selectPaper(true, L"na-letter", 0, 0, true));
    EXPECT_EQ(r.plotPaperUnits, 0);
    EXPECT_NEAR(r.paperSizeX, 215.9, 0.01);
    EXPECT_NEAR(r.paperSizeY, 279.4, 0.01);
    EXPECT_DOUBLE_EQ(r.leftMarginX, 6.0);
    EXPECT_DOUBLE_EQ(r.leftMarginY, 6.0);
    // The field holds a length and not a margin's width: the paper's 279.4 mm less 6 mm at both
    // ends is 267.4 mm.
    EXPECT_NEAR(r.rightMarginY, 279.4 - 12.0, 0.01);

    r.papers = PvVector<CPaperInfo>();
    // An empty list fails even with both fallbacks allowed, so callers cannot count on
    // acceptNoMatch for a true result.
    EXPECT_FALSE(manager.selectPaper(true, L"iso-a4", 210, 297, true));
}

// Each axis is read on its own: a missing, malformed, negative or non-finite value gives 210 for
// the width or 297 for the height, while the other axis keeps what it read. Fractions are cut off,
// and a value too large for int becomes INT_MAX.
TEST_F(PvPlotPapersScalesTest, TheLargestPaperComesFromTheDevicesPaperFile)
{
    PvPlotConfigData &r = record();

    struct Case
    {
        const char *name;
        std::string papers;
        int width;
        int height;
    };

    // The record is shared by the cases, so a value that was not written would show the previous
    // case's number; "missing keys", for example, follows 12 by 7. Text after a number, as in
    // "12mm", makes the whole value invalid.
    const Case cases[] = {
            {"both keys", "[DC_PAPERS]\nsize_max_x=9170\nsize_max_y=152000\n", 9170, 152000},
            {"cut to whole numbers", "[DC_PAPERS]\nsize_max_x=12.9\nsize_max_y= 7.5 \n", 12, 7},
            {"missing keys", "[DC_PAPERS]\npapernum=0\n", 210, 297},
            {"no numbers", "[DC_PAPERS]\nsize_max_x=wide\nsize_max_y=12mm\n", 210, 297},
            {"negative and infinite", "[DC_PAPERS]\nsize_max_x=-5\nsize_max_y=1e999\n", 210, 297},
            {"beyond int", "[DC_PAPERS]\nsize_max_x=1e12\nsize_max_y=nan\n", INT_MAX, 297},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        deviceWithPapers(c.papers);
        manager.pvPrint_GetCurPaperInfo(&r, L"ISO_A4", false);
        EXPECT_EQ(r.maxPaperWidth, c.width);
        EXPECT_EQ(r.maxPaperHeight, c.height);
    }

    // A paper file outside the folder is not read.
    const std::string outside = "[DC_PAPERS]\nsize_max_x=1\nsize_max_y=2\n";
    const std::string escaped = writeDriverFile("outside.ini", outside);
    // The name climbs out with "../" and leads back to a file that was just written. Following it
    // would give 1 by 2, so the result 210 by 297 tells a refused path from a file that could not
    // be found.
    record().driverCfgFile = pvWiden(writeDriverFile("up.ini", "[Standard]\nPaperIni=../drivercfg/"
                                                                       + escaped + "\n"))
                                     .c_str();
    manager.pvPrint_GetCurPaperInfo(&r, L"ISO_A4", false);
    EXPECT_EQ(r.maxPaperWidth, 210);
    EXPECT_EQ(r.maxPaperHeight, 297);

    // The project's own devices.
    r.driverCfgFile = L"PDF.ini";
    manager.pvPrint_GetCurPaperInfo(&r, L"ISO_A4", false);
    EXPECT_EQ(r.maxPaperWidth, 9170);
    EXPECT_EQ(r.maxPaperHeight, 152000);

    // A printer takes what a printer takes, whatever its files; no device, no paper: nothing.
    r.printerType = 1;
    manager.pvPrint_GetCurPaperInfo(&r, L"ISO_A4", false);
    EXPECT_EQ(r.maxPaperWidth, 917);
    EXPECT_EQ(r.maxPaperHeight, 15200);
    // A marker that has to survive three calls: an empty paper name, a record without a plot
    // configuration, and a null record.
    r.maxPaperWidth = 3;
    manager.pvPrint_GetCurPaperInfo(&r, L"", false);
    r.plotConfig.Empty();
    manager.pvPrint_GetCurPaperInfo(&r, L"ISO_A4", false);
    manager.pvPrint_GetCurPaperInfo(nullptr, L"ISO_A4", false);
    EXPECT_EQ(r.maxPaperWidth, 3);
}

// Runs the stored inputs through the fuzz driver, which uses a context and manager of its own.
// Since it returns 0 whatever it reads, a broken expectation appears as a trap that ends the
// process; the trace name tells which seed was running when a check here fails.
TEST_F(PvPlotPapersScalesTest, PaperFileFuzzSeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("print-paper-file");
    ASSERT_FALSE(seeds.empty());
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzPlotPaperFile(seed.bytes.data(), seed.bytes.size()), 0);
    }
}

// A chosen paper has to be in the record's own list, whatever the printer offers. If it is not,
// the record's paper and sizes stay as they were.
TEST_F(PvPlotPapersScalesTest, ChoosingAPaperTheRecordDoesNotListChangesNoPaper)
{
    printerPapers();
    PvPlotConfigData &r = record();
    r.printerType = 1;
    r.plotConfig = L"Office";
    r.paperSize = L"iso-a4";
    r.paperSizeX = 210;
    r.paperSizeY = 297;

    // A paper the printer does not offer, and one the record's shorter list does not hold.
    manager.m_strPaperId = QStringLiteral("na-legal");
    manager.OnSelChangePaper();
    EXPECT_EQ(pdmPaperWide(r.paperSize), L"iso-a4");
    // Drops iso-a3 from the record's list while the printer still offers it, which separates the
    // two sources.
    r.papers.removeAt(2);
    manager.m_strPaperId = QStringLiteral("iso-a3");
    manager.OnSelChangePaper();
    EXPECT_NEAR(r.paperSizeX, 210.0, 0.01);

    // A paper it lists becomes the record's, in millimetres for a printer.
    manager.m_nUnitIndex = 1;
    // Both indexes start at inches and both must return to 0. If the last index stayed behind, the
    // next OnSelChangeUnit would compare with the wrong unit and convert, or skip converting, by
    // mistake.
    manager.m_nLastUnitIndex = 1;
    r.plotPaperUnits = 0;
    manager.m_strPaperId = QStringLiteral("na-letter");
    manager.OnSelChangePaper();
    EXPECT_EQ(pdmPaperWide(r.paperSize), L"na-letter");
    EXPECT_NEAR(r.paperSizeX, 215.9, 0.01);
    EXPECT_EQ(r.plotPaperUnits, 1);
    EXPECT_EQ(manager.m_nUnitIndex, 0);
    EXPECT_EQ(manager.m_nLastUnitIndex, 0);
    EXPECT_EQ(manager.m_strUnitLabel, QStringLiteral("Millimeter"));

    // Without papers nothing is chosen.
    r.papers = PvVector<CPaperInfo>();
    manager.m_strPaperId = QStringLiteral("iso-a4");
    manager.OnSelChangePaper();
    EXPECT_EQ(pdmPaperWide(r.paperSize), L"na-letter");
}

TEST_F(PvPlotPapersScalesTest, AWideningPaperSwapsTheOffsetsWithTheQuarterTurn)
{
    // 841.89 by 595.28 points is 297 by 210 mm, so this paper is wider than high. It is added
    // before the papers are read, because a paper missing from the record's list could not be
    // chosen.
    printers.paperLists[QStringLiteral("Office")].append(PvPrintSystem::Paper{
            QStringLiteral("wide"), QStringLiteral("Wide"), QSizeF(841.89, 595.28), {}});
    ASSERT_TRUE(manager.readSystemPapersInfo());
    PvPlotConfigData &r = record();
    r.printerType = 1;
    r.plotConfig = L"Office";
    r.paperSizeX = 210;
    r.paperSizeY = 297;
    r.plotRotation = 0;
    r.offsetX = 10;
    r.offsetY = 20;
    // Centring would overwrite the offsets, and the exchange of 10 and 20 could not be seen.
    manager.m_bCenterPlot = false;
    manager.m_nOrientationCode = 1;
    manager.m_strPaperId = QStringLiteral("wide");
    manager.OnSelChangePaper();
    EXPECT_EQ(r.plotRotation, 1);
    EXPECT_DOUBLE_EQ(r.offsetX, 20.0);
    EXPECT_DOUBLE_EQ(r.offsetY, 10.0);
}

// Neither the name Poster nor its 500 by 700 size can be found in the empty list, so
// initPaperSelect asks. OK leads to a second try that may take the first paper; Cancel leaves the
// record's paper alone.
TEST_F(PvPlotPapersScalesTest, AnUnknownLayoutPaperAsksBeforeTakingTheDefault)
{
    PvPlotConfigData &r = record();
    r.paperSize = L"Poster";
    r.paperSizeX = 500;
    r.paperSizeY = 700;
    ASSERT_TRUE(r.papers.isEmpty());
    CPaperInfo plain;
    plain.name = L"Plain";
    plain.sizeX = 100;
    plain.sizeY = 100;

    // The real box, answered by a click; while it asks, the device comes to offer a paper, so
    // the second try shows whether the answer was taken as OK.
    const PvPrintRealMessageBoxes realBoxes;
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        SCOPED_TRACE(answer == QMessageBox::Ok ? "OK" : "Cancel");
        // The previous pass added Plain while its box was open. The list has to be empty again, or
        // the first try would find a paper and no box would appear.
        r.papers = PvVector<CPaperInfo>();
        r.paperSize = L"Poster";
        QString shown;
        bool stop = false;
        // Set when the box offers both OK and Cancel; the critical icon is what stop records.
        bool critical = false;
        // Must be armed before initPaperSelect, which does not return until the box is answered.
        // The timer fires inside the box's own event loop, where the box is the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text();
            stop = box->icon() == QMessageBox::Critical;
            critical = box->button(QMessageBox::Ok) && box->button(QMessageBox::Cancel);
            // Added before the click, so that a second try finds Plain in the list. Plain matches
            // Poster in neither name nor size and can only be taken as the default.
            r.papers.push_back(plain);
            box->button(answer)->click();
        });
        manager.initPaperSelect();
        EXPECT_EQ(shown, QStringLiteral("The paper size in the layout is not supported by the \n"
                                        "selected plot device.\n\n"
                                        "Click OK to use the default paper size or Cancel to \n"
                                        "set the None device."));
        EXPECT_TRUE(stop);
        EXPECT_TRUE(critical);
        EXPECT_EQ(pdmPaperWide(r.paperSize), answer == QMessageBox::Ok ? L"Plain" : L"Poster");
    }

    // A layout without paper asks nothing.
    (void)PvSetMessageBoxAnswerHook(&pdmPaperRecordBox);
    r.paperSize.Empty();
    r.papers = PvVector<CPaperInfo>();
    manager.initPaperSelect();
    EXPECT_TRUE(g_pdmPaperBoxes.empty());
}

TEST_F(PvPlotPapersScalesTest, PlotAreasOfModelSpaceAndOfALayout)
{
    // A model view and a paper-space view.
    KtDbViewTable *views = nullptr;
    ASSERT_EQ(db->getViewTable(views, KtDb::kForWrite), Tavo::eOk);
    // One view of each kind, so that the lists below show the manager offering model views in
    // model space and paper-space views in a layout. The records and the table are closed before
    // the manager looks at them.
    for (const bool paper : {false, true}) {
        auto *view = new KtDbViewTableRecord;
        ASSERT_EQ(view->setName(paper ? L"Sheet view" : L"North"), Tavo::eOk);
        view->setIsPaperspaceView(paper);
        ASSERT_EQ(views->add(view), Tavo::eOk);
        (void)view->close();
    }
    (void)views->close();

    ASSERT_TRUE(db->tilemode());
    manager.initPlotAreaCB();
    // A new drawing has no extents.
    EXPECT_EQ(manager.m_plotAreaList, (QStringList{"Window", "View", "Limits", "Display"}));
    EXPECT_EQ(manager.m_nPlotAreaIndex, 3);
    EXPECT_EQ(manager.m_viewList, QStringList{"North"});

    // View is at position 1 here. Choosing it also selects the first view of the list for the
    // record, shows the view list and hides the window button.
    manager.m_nPlotAreaIndex = 1;
    manager.OnSelChangePrintableArea();
    EXPECT_EQ(record().plotType, 3);
    EXPECT_EQ(pdmPaperWide(record().plotView), L"North");
    EXPECT_TRUE(manager.m_bViewListShown);
    EXPECT_FALSE(manager.m_bWindowButtonShown);

    ASSERT_TRUE(setCurrentLayout(L"Layout1"));
    ASSERT_EQ(db->setExtmin(KtGePoint3d(0, 0, 0)), Tavo::eOk);
    ASSERT_EQ(db->setPextmin(KtGePoint3d(0, 0, 0)), Tavo::eOk);
    // Paper space now has an extent of 10 by 10 units, which brings Extents into the layout's
    // list.
    ASSERT_EQ(db->setPextmax(KtGePoint3d(10, 10, 0)), Tavo::eOk);
    manager.initPlotAreaCB();
    EXPECT_FALSE(manager.m_bModelSpace);
    EXPECT_EQ(manager.m_plotAreaList,
              (QStringList{"Layout", "Window", "Extents", "View", "Display"}));
    EXPECT_EQ(manager.m_viewList, QStringList{"Sheet view"});
    EXPECT_EQ(manager.m_nPlotAreaIndex, 0);

    // Limits in a layout is the layout, the layout in model space its limits.
    struct Case
    {
        bool modelSpace;
        const char *area;
        int type;
    };

    // The record's plotType values are 0 display, 1 extents, 2 limits, 3 view, 4 window and 5
    // layout. The area is recognised by its text, so a list of one entry at index 0 is enough for
    // each case.
    const Case cases[] = {{false, "Limits", 5},
                          {true, "Layout", 2},
                          {true, "Display", 0},
                          {false, "Extents", 1},
                          {true, "Limits", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.area);
        manager.m_bModelSpace = c.modelSpace;
        manager.m_plotAreaList = QStringList{QString::fromLatin1(c.area)};
        manager.m_nPlotAreaIndex = 0;
        manager.OnSelChangePrintableArea();
        EXPECT_EQ(record().plotType, c.type);
    }
    // No choice at all changes nothing.
    manager.m_nPlotAreaIndex = -1;
    manager.OnSelChangePrintableArea();
    EXPECT_EQ(record().plotType, 2);
}

TEST_F(PvPlotPapersScalesTest, PlottingTheLayoutIsOneToOneUncentred)
{
    ASSERT_TRUE(setCurrentLayout(L"Layout1"));
    PvPlotConfigData data = plotData(L"None", L"ISO_A4", 210, 297, 0, 5);
    // The layout starts with the display as its area, so the 5 expected later can come from
    // nowhere but the choice of Layout. The settings must be stored before initPlotData reads them
    // into the record.
    data.plotType = 0;
    ASSERT_TRUE(setLayoutPlotSettings(L"Layout1", data));
    ASSERT_TRUE(manager.initPlotData());
    PvPlotConfigData &r = record();
    manager.m_bFitToPaper = true;
    manager.m_bCenterPlot = true;
    // Fitting, centring and both offsets are set to something that choosing Layout has to undo, in
    // the manager's switches as well as in the record.
    r.plotLayoutFlag |= 4;
    r.offsetX = 3;
    r.offsetY = 4;
    manager.m_nPlotAreaIndex = manager.m_plotAreaList.indexOf(QStringLiteral("Layout"));
    ASSERT_EQ(manager.m_nPlotAreaIndex, 0);
    manager.OnSelChangePrintableArea();
    EXPECT_EQ(r.plotType, 5);
    EXPECT_FALSE(manager.m_bFitToPaper);
    EXPECT_FALSE(manager.m_bCenterPlot);
    // Position 1 is the standard scale 1:1.
    EXPECT_EQ(manager.m_nScaleIndex, 1);
    EXPECT_DOUBLE_EQ(r.customScaleNumerator, 1.0);
    EXPECT_DOUBLE_EQ(r.customScaleDenominator, 1.0);
    EXPECT_EQ(r.plotLayoutFlag & (4 | 16), 0);
    EXPECT_DOUBLE_EQ(r.offsetX, 0.0);
    EXPECT_DOUBLE_EQ(r.offsetY, 0.0);
    // Fitting and centring are locked for a layout, but the user may still change the scale, the
    // unit numbers and the offsets.
    EXPECT_FALSE(manager.m_bFitEnabled);
    EXPECT_FALSE(manager.m_bCenterEnabled);
    EXPECT_TRUE(manager.m_bOffsetEnabled);
    EXPECT_TRUE(manager.m_bScaleChoiceEnabled);
    EXPECT_TRUE(manager.m_bUnitNumbersEnabled);
}

TEST_F(PvPlotPapersScalesTest, ControlsFollowTheRecordsFlagsAndPlotType)
{
    (void)PvSetMessageBoxAnswerHook(&pdmPaperRecordBox);
    PvPlotConfigData &r = record();
    // Builds the area list first, since initControlFromFlag expresses the record's plotType as a
    // position in it; type 4, the window, is at 0.
    manager.initPlotAreaCB();
    r.customScaleNumerator = 1;
    r.customScaleDenominator = 100;
    r.plotLayoutFlag = 64;
    // Type 34 marks a Custom pair, yet 1:100 is also a standard scale, so the control shows
    // position 12 instead of Custom.
    r.scaleType = 34;
    r.plotType = 4;
    manager.initControlFromFlag();
    EXPECT_EQ(manager.m_strDrawingUnits, QStringLiteral("100"));
    EXPECT_EQ(manager.m_nScaleIndex, 12);
    EXPECT_FALSE(manager.m_bFitToPaper);
    EXPECT_TRUE(manager.m_bScaleChoiceEnabled);
    EXPECT_TRUE(manager.m_bOffsetEnabled);
    EXPECT_EQ(manager.m_nPlotAreaIndex, 0);
    EXPECT_TRUE(manager.m_bWindowButtonShown);
    EXPECT_TRUE(manager.m_bCenterPlot);
    // Model space scales no lineweights.
    EXPECT_FALSE(manager.m_bScaleLineweights);
    EXPECT_FALSE(manager.m_bLineweightScalingEnabled);
    EXPECT_TRUE(g_pdmPaperBoxes.empty());

    // Extents asked of a drawing without extents.
    r.plotType = 1;
    // Bit 16 locks the unit numbers, because fitting works them out, and bit 4 locks the offsets,
    // because centring does.
    r.plotLayoutFlag = 16 | 4;
    r.scaleType = 0;
    manager.initControlFromFlag();
    // An area the list does not hold leaves no choice, index -1, and tells the user once.
    // OnSelChangePrintableArea accepts that index and changes nothing.
    EXPECT_EQ(manager.m_nPlotAreaIndex, -1);
    ASSERT_EQ(g_pdmPaperBoxes.size(), 1u);
    EXPECT_EQ(g_pdmPaperBoxes[0], L"No extents in drawing. Could not set plot area to Extents.");
    EXPECT_TRUE(manager.m_bFitToPaper);
    EXPECT_FALSE(manager.m_bUnitNumbersEnabled);
    EXPECT_FALSE(manager.m_bOffsetEnabled);

    // The switches write their flags.
    manager.m_bScaleLineweights = true;
    // The handler copies the switch into bit 64 even in model space, where initControlFromFlag
    // shows the switch off and disabled whatever the record says.
    manager.OnScaleLineweights();
    EXPECT_EQ(r.plotLayoutFlag & 64, 64);
    manager.m_bCenterPlot = false;
    manager.OnCenterCheck();
    EXPECT_EQ(r.plotLayoutFlag & 4, 0);
}
