/*
 * Tests the plot configuration record by itself: resetting, copying, exchanging the current paper
 * with a paper entry, and filling from a page setup. The first three work on plain records and
 * need no runtime; the page setup test uses a fixture that starts the runtime and makes a fresh
 * KtDbPlotSettings. Owner, printer and database pointers are made-up addresses that serve for
 * comparison alone. Several fields are given odd values beforehand, so that a field left alone can
 * be told from one that was written.
 */
#include "PvPlotConfigData.h"

#include "KtDbPlotSettings.h"
#include "KtDbPlotSettingsImp.h"
#include "KtDbSystemInternals.h"
#include "PvEntityTestSupport.h"
#include "PvPlotConfigTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Leaves the printable area unset; a test that wants one fills it in and sets hasPrintableArea
// itself.
CPaperInfo paperNamed(const wchar_t *name, short id, double width, double height)
{
    CPaperInfo paper;
    paper.name = name;
    paper.paperId = id;
    paper.sizeX = width;
    paper.sizeY = height;
    return paper;
}

// Gives each test its own page setup, so values written through the implementation object do not
// carry over into another test.
class PvPlotConfigDataSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime has to be up before the first database object is made, so this comes before
        // the page setup.
        pvEntityStartRuntime();
        m_settings = std::make_unique<KtDbPlotSettings>(false);
    }

    KtDbPlotSettingsImp *imp() const
    {
        // The cast is unchecked and relies on m_settings holding a KtDbPlotSettings. The pointer
        // belongs to that object and must not be deleted or kept beyond it.
        return static_cast<KtDbPlotSettingsImp *>(
                KtDbSystemInternals::getImpObject(m_settings.get()));
    }

    std::unique_ptr<KtDbPlotSettings> m_settings;
};

} // namespace

TEST(PvPlotConfigData, ResetRestoresTheDefaultsAndKeepsTheOwner)
{
    // Not a real object. This works only while the constructor, the reset and the destructor
    // merely store or compare the pointer and do not follow it; the same goes for the database and
    // printer below.
    auto *owner = reinterpret_cast<PvPlotConfigContext *>(0x10);
    PvPlotConfigData data(owner);
    data.customScaleNumerator = 4;
    data.customScaleDenominator = 7;
    data.plotType = 4;
    data.dpiX = 72;
    data.dpiY = 96;
    data.scaleFactor = 2;
    data.printerType = 1;
    data.copies = 5;
    data.plotSettingsName = L"Setup";
    data.layoutName = L"Layout1";
    data.papers.push_back(paperNamed(L"A4", 0, 210, 297));
    data.database = reinterpret_cast<KtDbDatabase *>(0x20);
    auto *printer = reinterpret_cast<QPrinter *>(0x30);
    data.printDevice = printer;

    data.resetData();
    EXPECT_DOUBLE_EQ(data.customScaleNumerator, 1.0);
    EXPECT_DOUBLE_EQ(data.customScaleDenominator, 1.0);
    EXPECT_EQ(data.plotType, 1);
    EXPECT_EQ(data.dpiX, 300);
    EXPECT_EQ(data.dpiY, 300);
    EXPECT_DOUBLE_EQ(data.scaleFactor, 72.957);
    EXPECT_EQ(data.printerType, 3);
    EXPECT_EQ(data.orientation, 1);
    EXPECT_EQ(data.copies, 1);
    EXPECT_TRUE(data.plotSettingsName.IsEmpty());
    EXPECT_TRUE(data.layoutName.IsEmpty());
    EXPECT_TRUE(data.papers.isEmpty());
    EXPECT_EQ(data.database, nullptr);
    // The printer and the owner survive a reset, while the database pointer is cleared along with
    // the settings.
    EXPECT_EQ(data.printDevice, printer);
    EXPECT_EQ(data.context, owner);
}

TEST(PvPlotConfigData, CopyTakesTheSharedFieldsAndItsOwnPaperList)
{
    PvPlotConfigData source;
    source.plotConfig = L"Office.pc5";
    source.dpiX = 72;
    source.deviceCapsMore[4] = 9;
    source.copies = 3;
    source.pmpFile = L"office.pmp";
    source.printGeometry[7] = 11.5;
    source.papers.push_back(paperNamed(L"A4", 0, 210, 297));
    source.papers.push_back(paperNamed(L"A3", 1, 297, 420));
    // From here on the fields are ones a copy leaves out, except for context, which it takes over.
    source.plotSettingsName = L"Setup";
    source.layoutName = L"Layout1";
    source.auxText6 = L"aux";
    source.printDevice = reinterpret_cast<QPrinter *>(0x30);
    source.database = reinterpret_cast<KtDbDatabase *>(0x20);
    source.context = reinterpret_cast<PvPlotConfigContext *>(0x10);

    PvPlotConfigData copy(source);
    PvPlotConfigData assigned;
    // Gives the target contents of its own: the assignment must replace the Letter paper, leaving
    // two papers and not three, but must not touch the settings name.
    assigned.plotSettingsName = L"Kept";
    assigned.papers.push_back(paperNamed(L"Letter", 5, 8.5, 11));
    assigned = source;

    // The copy constructor and the assignment must agree on every field checked in the loop; they
    // differ only in what the target held before.
    for (const PvPlotConfigData *data : {&copy, &assigned}) {
        EXPECT_EQ(str(data->plotConfig), L"Office.pc5");
        EXPECT_EQ(data->dpiX, 72);
        EXPECT_EQ(data->deviceCapsMore[4], 9);
        EXPECT_EQ(data->copies, 3);
        EXPECT_EQ(str(data->pmpFile), L"office.pmp");
        EXPECT_DOUBLE_EQ(data->printGeometry[7], 11.5);
        EXPECT_EQ(data->context, source.context);
        EXPECT_TRUE(data->auxText6.IsEmpty());
        EXPECT_TRUE(data->layoutName.IsEmpty());
        EXPECT_EQ(data->printDevice, nullptr);
        EXPECT_EQ(data->database, nullptr);
        ASSERT_EQ(data->papers.length(), 2);
        EXPECT_EQ(str(data->papers[0].name), L"A4");
        EXPECT_EQ(str(data->papers[1].name), L"A3");
        EXPECT_EQ(data->papers[1].paperId, 1);
    }
    // The settings name is not copied, so a new record has none and an assigned one keeps its old
    // name.
    EXPECT_TRUE(copy.plotSettingsName.IsEmpty());
    EXPECT_EQ(str(assigned.plotSettingsName), L"Kept");

    // The copies' lists are their own.
    copy.papers[0].name = L"Changed";
    EXPECT_EQ(str(source.papers[0].name), L"A4");

    // A record copied into itself keeps everything.
    source.copyFrom(source);
    EXPECT_EQ(source.papers.length(), 2);
    EXPECT_EQ(str(source.plotSettingsName), L"Setup");
}

TEST(PvPlotConfigData, CurrentPaperTakesThePrintableAreaOnlyWhenThePaperHasOne)
{
    PvPlotConfigData data;
    data.leftMarginX = 7;
    data.plotPaperUnits = 2;
    // Has a corner and a unit but no printable area flag. Name, id and size are taken over, while
    // the record keeps its margin of 7 and its units of 2.
    CPaperInfo plain = paperNamed(L"Plain", 4, 100, 200);
    plain.llx = 1;
    plain.unit = 1;
    data.setPaperInfoToPc5Data(plain);
    EXPECT_EQ(str(data.paperSize), L"Plain");
    EXPECT_EQ(data.paperId, 4);
    EXPECT_DOUBLE_EQ(data.paperSizeX, 100);
    EXPECT_DOUBLE_EQ(data.paperSizeY, 200);
    EXPECT_DOUBLE_EQ(data.leftMarginX, 7);
    EXPECT_EQ(data.plotPaperUnits, 2);

    CPaperInfo a4 = paperNamed(L"A4", 2, 210, 297);
    a4.hasPrintableArea = true;
    a4.llx = 5;
    a4.lly = 10;
    a4.urx = 205;
    a4.ury = 287;
    // Consistent with the corners: 205 - 5 = 200 wide, 287 - 10 = 277 high, and 200 * 277 = 55400
    // for the area.
    a4.printableWidth = 200;
    a4.printableHeight = 277;
    a4.printableArea = 55400;
    a4.physicalOffsetX = 1.5;
    a4.physicalOffsetY = 2.5;
    a4.unit = 1;
    a4.localName = L"ISO A4";
    data.setPaperInfoToPc5Data(a4);
    EXPECT_EQ(data.plotPaperUnits, 1);
    // The right margin fields hold the upper right corner's coordinates, not the width of a
    // margin, so this is 287 and not 297 - 287 = 10.
    EXPECT_DOUBLE_EQ(data.rightMarginY, 287);
    EXPECT_DOUBLE_EQ(data.printableArea, 55400);
    EXPECT_DOUBLE_EQ(data.physicalOffsetY, 2.5);

    CPaperInfo back;
    // Neither this flag nor the local name is written when the paper is read back, so a caller has
    // to set both itself.
    back.hasPrintableArea = false;
    back.localName = L"kept";
    data.getPaperInfoFromPc5Data(back);
    EXPECT_EQ(str(back.name), L"A4");
    EXPECT_EQ(back.paperId, 2);
    // Both arrays list the fields in the same order, and the values all differ, so a swapped pair
    // cannot pass. A further field needs an entry in each array and a higher loop bound.
    const double expected[] = {210, 297, 5, 10, 205, 287, 200, 277, 55400, 1.5, 2.5};
    const double actual[] = {back.sizeX,
                             back.sizeY,
                             back.llx,
                             back.lly,
                             back.urx,
                             back.ury,
                             back.printableWidth,
                             back.printableHeight,
                             back.printableArea,
                             back.physicalOffsetX,
                             back.physicalOffsetY};
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(actual[i], expected[i]);
    }
    EXPECT_EQ(back.unit, 1);
    EXPECT_FALSE(back.hasPrintableArea);
    EXPECT_EQ(str(back.localName), L"kept");
}

TEST_F(PvPlotConfigDataSettingsTest, FillsFromAPageSetupInInches)
{
    ASSERT_EQ(m_settings->setPlotSettingsName(L"Setup A"), Tavo::eOk);
    // An empty device name is read into the record as "Standard".
    ASSERT_EQ(imp()->setPlotCfgName(L""), Tavo::eOk);
    ASSERT_EQ(imp()->setCanonicalMediaName(L"Letter"), Tavo::eOk);
    ASSERT_EQ(imp()->setPlotPaperSize(215.9, 279.4), Tavo::eOk);
    ASSERT_EQ(imp()->setPlotPaperMargins(6, 7, 8, 9), Tavo::eOk);
    ASSERT_EQ(imp()->setPlotPaperUnits(KtDbPlotSettings::kInches), Tavo::eOk);
    ASSERT_EQ(imp()->setPaperImageOrigin(25.4, 50.8), Tavo::eOk);
    ASSERT_EQ(imp()->setCustomPrintScale(1, 48), Tavo::eOk);
    // These fields are written straight into the implementation object, without going through
    // setters or their checks.
    imp()->m_plotType = KtDbPlotSettings::kExtents;
    imp()->m_windowLowerLeftX = 1;
    imp()->m_windowUpperRightY = 4;
    imp()->m_plotRotation = KtDbPlotSettings::k90degrees;
    imp()->m_stdScaleType = KtDbPlotSettings::k1_50;
    imp()->m_stdScale = 0.02;
    // The three named flags arrive in the record as 4 | 512 | 1024; the extra bit 0x800 must not
    // come through.
    imp()->m_flags = KtDbPlotSettingsImp::kPlotCentered | KtDbPlotSettingsImp::kModelType
                     | KtDbPlotSettingsImp::kDrawViewportsFirst | 0x800;

    PvPlotConfigData data;
    data.pickWinMaxX = 99;
    ASSERT_TRUE(data.updateFromPlotSettings(m_settings.get()));
    EXPECT_EQ(str(data.plotSettingsName), L"Setup A");
    EXPECT_EQ(str(data.plotConfig), L"Standard");
    EXPECT_EQ(str(data.paperSize), L"Letter");
    EXPECT_TRUE(data.plotView.IsEmpty());
    EXPECT_DOUBLE_EQ(data.leftMarginX, 6);
    EXPECT_DOUBLE_EQ(data.leftMarginY, 7);
    // The page setup gives margins as distances from the edges, the record as corner coordinates:
    // 215.9 - 8 = 207.9 and 279.4 - 9 = 270.4. The area is what lies between, 201.9 * 263.4.
    EXPECT_DOUBLE_EQ(data.rightMarginX, 215.9 - 8);
    EXPECT_DOUBLE_EQ(data.rightMarginY, 279.4 - 9);
    EXPECT_DOUBLE_EQ(data.printableArea, (215.9 - 14) * (279.4 - 16));
    EXPECT_DOUBLE_EQ(data.winMinX, 1);
    EXPECT_DOUBLE_EQ(data.winMaxY, 4);
    EXPECT_DOUBLE_EQ(data.pickWinMaxX, 99); // not a window plot
    EXPECT_DOUBLE_EQ(data.customScaleDenominator, 48);
    EXPECT_EQ(data.plotLayoutFlag, 4 | 512 | 1024);
    EXPECT_EQ(data.plotRotation, 1);
    EXPECT_EQ(data.plotType, 1);
    EXPECT_EQ(data.scaleType, 25);
    EXPECT_DOUBLE_EQ(data.scaleFactor, 0.02);
    // With inches as the paper unit the origin is divided by 25.4, so 25.4 and 50.8 become 1 and
    // 2, and the image offset is the negated result. Paper size and margins above are not
    // converted.
    EXPECT_DOUBLE_EQ(data.imageOriginX, 1);
    EXPECT_DOUBLE_EQ(data.imageOriginY, 2);
    EXPECT_DOUBLE_EQ(data.paperImageOffsetX, -1);
    EXPECT_DOUBLE_EQ(data.paperImageOffsetY, -2);

    // In millimetres the origin stands as it is; a window plot sets the pick window too.
    ASSERT_EQ(imp()->setPlotPaperUnits(KtDbPlotSettings::kMillimeters), Tavo::eOk);
    ASSERT_EQ(imp()->setPlotCfgName(L"Office.pc5"), Tavo::eOk);
    imp()->m_plotType = KtDbPlotSettings::kWindow;
    ASSERT_TRUE(data.updateFromPlotSettings(m_settings.get()));
    EXPECT_EQ(str(data.plotConfig), L"Office.pc5");
    EXPECT_DOUBLE_EQ(data.imageOriginY, 50.8);
    EXPECT_DOUBLE_EQ(data.paperImageOffsetX, -25.4);
    EXPECT_DOUBLE_EQ(data.pickWinMinX, 1);
    // The setup's upper right x was not set in this test, so its 0 replaces the 99 that the
    // extents plot had left in place.
    EXPECT_DOUBLE_EQ(data.pickWinMaxX, 0);
    EXPECT_DOUBLE_EQ(data.pickWinMaxY, 4);

    // A missing page setup is refused before anything is written, so the device name from the
    // previous fill still stands.
    EXPECT_FALSE(data.updateFromPlotSettings(nullptr));
    EXPECT_EQ(str(data.plotConfig), L"Office.pc5");
    EXPECT_FALSE(data.writeDataToPlotSettings(m_settings.get()));
}
