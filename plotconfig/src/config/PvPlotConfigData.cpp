/*
 * Fills, copies and resets the record that describes one plot: its device, paper, margins, window,
 * scale and the list of papers to choose from. Values come in from a page setup through
 * updateFromPlotSettings or from a single paper through setPaperInfoToPc5Data, and
 * getPaperInfoFromPc5Data hands the current paper back out. Copying and resetting share
 * copyCarriedFields, so a field added to the record must be added there to take part in both. The
 * margin fields hold the corners of the printable area, not the widths of the unprintable edges.
 */
#include "PvPlotConfigData.h"

#include "KtDbPlotSettings.h"
#include "KtDbPlotSettingsImp.h"
#include "KtDbSystemInternals.h"

#include <algorithm>

namespace {

// Divides the paper image origin when the page setup works in inches.
constexpr double kMillimetresPerInch = 25.4;

// Both arrays share the one length N, so blocks of different lengths fail to compile instead of
// being copied in part.
template <class T, std::size_t N> void copyBlock(T (&to)[N], const T (&from)[N])
{
    std::copy(from, from + N, to);
}

/// The fields that copyFrom copies, papers and the three borrowed pointers aside.
void copyCarriedFields(PvPlotConfigData &to, const PvPlotConfigData &from)
{
    // The context is carried too, so a caller that must stay with its own context has to put it
    // back afterwards, as resetData does.
    to.context = from.context;
    to.plotConfig = from.plotConfig;
    to.printerType = from.printerType;
    to.auxText1 = from.auxText1;
    to.auxText2 = from.auxText2;
    to.auxInt = from.auxInt;
    to.paperSize = from.paperSize;
    to.paperSizeX = from.paperSizeX;
    to.paperSizeY = from.paperSizeY;
    to.leftMarginX = from.leftMarginX;
    to.leftMarginY = from.leftMarginY;
    to.rightMarginX = from.rightMarginX;
    to.rightMarginY = from.rightMarginY;
    to.printableWidth = from.printableWidth;
    to.printableHeight = from.printableHeight;
    to.printableArea = from.printableArea;
    to.plotPaperUnits = from.plotPaperUnits;
    to.auxName = from.auxName;
    copyBlock(to.deviceCaps, from.deviceCaps);
    to.dpiX = from.dpiX;
    to.dpiY = from.dpiY;
    copyBlock(to.deviceCapsMore, from.deviceCapsMore);
    to.plotDevice = from.plotDevice;
    to.deviceFolder = from.deviceFolder;
    to.auxText3 = from.auxText3;
    to.deviceDescription = from.deviceDescription;
    to.driverName = from.driverName;
    to.driverCfgFile = from.driverCfgFile;
    to.descriptionText6 = from.descriptionText6;
    to.portName = from.portName;
    to.descriptionText5 = from.descriptionText5;
    to.descriptionText2 = from.descriptionText2;
    to.descriptionText3 = from.descriptionText3;
    to.plotToFile = from.plotToFile;
    to.auxInt2 = from.auxInt2;
    to.auxText4 = from.auxText4;
    to.pmpFile = from.pmpFile;
    to.orientation = from.orientation;
    to.printerMode = from.printerMode;
    to.copies = from.copies;
    copyBlock(to.printerModeMore, from.printerModeMore);
    to.auxText5 = from.auxText5;
    to.physicalOffsetX = from.physicalOffsetX;
    to.physicalOffsetY = from.physicalOffsetY;
    to.maxPaperWidth = from.maxPaperWidth;
    to.maxPaperHeight = from.maxPaperHeight;
    to.paperId = from.paperId;
    to.previewMode = from.previewMode;
    to.plotView = from.plotView;
    to.currentStyleSheet = from.currentStyleSheet;
    to.offsetX = from.offsetX;
    to.offsetY = from.offsetY;
    to.winMinX = from.winMinX;
    to.winMinY = from.winMinY;
    to.winMaxX = from.winMaxX;
    to.winMaxY = from.winMaxY;
    to.pickWinMinX = from.pickWinMinX;
    to.pickWinMinY = from.pickWinMinY;
    to.pickWinMaxX = from.pickWinMaxX;
    to.pickWinMaxY = from.pickWinMaxY;
    to.paperImageOffsetX = from.paperImageOffsetX;
    to.paperImageOffsetY = from.paperImageOffsetY;
    to.printOffsetX = from.printOffsetX;
    to.printOffsetY = from.printOffsetY;
    to.customScaleNumerator = from.customScaleNumerator;
    to.customScaleDenominator = from.customScaleDenominator;
    to.plotLayoutFlag = from.plotLayoutFlag;
    to.plotRotation = from.plotRotation;
    to.plotType = from.plotType;
    to.scaleType = from.scaleType;
    to.shadePlot = from.shadePlot;
    to.maxDeviceDPI = from.maxDeviceDPI;
    to.scaleFactor = from.scaleFactor;
    to.imageOriginX = from.imageOriginX;
    to.imageOriginY = from.imageOriginY;
    copyBlock(to.printGeometry, from.printGeometry);
    to.paperFlag = from.paperFlag;
    to.portrait = from.portrait;
    to.reverse = from.reverse;
    // The placement of window and layout plots.
    to.windowOriginX = from.windowOriginX;
    to.windowOriginY = from.windowOriginY;
    to.layoutMinX = from.layoutMinX;
    to.layoutMinY = from.layoutMinY;
    to.layoutMaxX = from.layoutMaxX;
    to.layoutMaxY = from.layoutMaxY;
}

} // namespace

// The in-class initialisers are the defaults that resetData restores.
PvPlotConfigData::PvPlotConfigData() = default;

// The context is only pointed to; the record's destructor leaves it alone.
PvPlotConfigData::PvPlotConfigData(PvPlotConfigContext *owner) : context(owner) {}

// Fields that copyFrom leaves out, such as plotSettingsName, layoutName and database, start here
// at their in-class defaults.
PvPlotConfigData::PvPlotConfigData(const PvPlotConfigData &other)
{
    copyFrom(other);
}

PvPlotConfigData &PvPlotConfigData::operator=(const PvPlotConfigData &other)
{
    copyFrom(other);
    return *this;
}

PvPlotConfigData::~PvPlotConfigData() = default;

// Puts the record back to its defaults while it stays with its context. It also clears what
// copyFrom never touches: auxText6, the two names and the database pointer.
void PvPlotConfigData::resetData()
{
    const PvPlotConfigData defaults;
    // Saved before the copy below, which overwrites context with the default one.
    PvPlotConfigContext *owner = context;
    copyCarriedFields(*this, defaults);
    context = owner;
    auxText6 = defaults.auxText6;
    plotSettingsName = defaults.plotSettingsName;
    layoutName = defaults.layoutName;
    papers = PvVector<CPaperInfo>();
    database = nullptr;
}

// Replaces the carried fields and the whole paper list. auxText6, plotSettingsName, layoutName and
// database keep the values this record had before.
void PvPlotConfigData::copyFrom(const PvPlotConfigData &other)
{
    // Without this test a copy onto itself would lose its papers, because the list is emptied
    // before the source is read.
    if (&other == this)
        return;
    copyCarriedFields(*this, other);
    papers = PvVector<CPaperInfo>();
    for (const CPaperInfo &paper : other.papers)
        papers.push_back(paper);
}

// Takes over a page setup and answers false only for null. The status of each getter is dropped,
// so a value that cannot be read does not stop the rest. The paper list, the printer type and the
// driver names are not touched.
bool PvPlotConfigData::updateFromPlotSettings(const KtDbPlotSettings *settings)
{
    if (!settings)
        return false;
    const wchar_t *text = nullptr;
    (void)settings->getPlotSettingsName(text);
    plotSettingsName = text;
    // Set to null again before each getter, so that one that answers nothing cannot pass on the
    // previous text.
    text = nullptr;
    (void)settings->getPlotCfgName(text);
    // A page setup that names no device gets the name Standard, so plotConfig is never left empty
    // here.
    plotConfig = (text && *text) ? text : L"Standard";
    text = nullptr;
    (void)settings->getCanonicalMediaName(text);
    paperSize = text;
    text = nullptr;
    (void)settings->getPlotViewName(text); // a page setup without view answers no text
    plotView = text;
    text = nullptr;
    (void)settings->getCurrentStyleSheet(text);
    currentStyleSheet = text;

    (void)settings->getPlotPaperSize(paperSizeX, paperSizeY);
    // The page setup gives the margins as edge widths, which become corners measured from the
    // lower left of the sheet. A 210 x 297 sheet with margins 5, 10, 5, 10 gives the corners (5,
    // 10) and (205, 287), and so a printable area of 200 x 277 = 55400. The paper size must be
    // read before this.
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    (void)settings->getPlotPaperMargins(left, bottom, right, top);
    leftMarginX = left;
    leftMarginY = bottom;
    rightMarginX = paperSizeX - right;
    rightMarginY = paperSizeY - top;
    printableWidth = rightMarginX - leftMarginX;
    printableHeight = rightMarginY - leftMarginY;
    printableArea = printableWidth * printableHeight;

    (void)settings->getPlotWindowArea(winMinX, winMinY, winMaxX, winMaxY);
    // For the other plot types the picked window keeps its earlier values, so it can differ from
    // winMin and winMax.
    if (settings->plotType() == KtDbPlotSettings::kWindow) {
        pickWinMinX = winMinX;
        pickWinMinY = winMinY;
        pickWinMaxX = winMaxX;
        pickWinMaxY = winMaxY;
    }
    (void)settings->getCustomPrintScale(customScaleNumerator, customScaleDenominator);

    // Each setting that is on adds its bit to plotLayoutFlag; centred and hidden alone give 4 + 8
    // = 12. The value 256 is not produced here.
    const std::pair<bool, int> flags[] = {
            {settings->plotViewportBorders(), 1},  {settings->showPlotStyles(), 2},
            {settings->plotCentered(), 4},         {settings->plotHidden(), 8},
            {settings->useStandardScale(), 16},    {settings->plotPlotStyles(), 32},
            {settings->scaleLineweights(), 64},    {settings->printLineweights(), 128},
            {settings->drawViewportsFirst(), 512}, {settings->modelType(), 1024},
    };
    plotLayoutFlag = 0;
    for (const auto &flag : flags)
        if (flag.first)
            plotLayoutFlag |= flag.second;

    // Must be set before the image origin is converted further down, which depends on it.
    plotPaperUnits = settings->plotPaperUnits();
    plotRotation = settings->plotRotation();
    (void)settings->getPlotOrigin(offsetX, offsetY);
    plotType = settings->plotType();
    scaleType = settings->stdScaleType();
    (void)settings->getStdScale(scaleFactor);
    shadePlot = settings->shadePlot();

    const auto *imp =
            static_cast<const KtDbPlotSettingsImp *>(KtDbSystemInternals::getImpObject(settings));
    double originX = 0.0, originY = 0.0;
    if (imp)
        (void)imp->getPaperImageOrigin(originX, originY);
    // With inches an origin of 50.8 becomes 2.0, and the paper image offset, its negative, becomes
    // -2.0. With other units the origin is taken as it is.
    if (plotPaperUnits == KtDbPlotSettings::kInches) {
        originX /= kMillimetresPerInch;
        originY /= kMillimetresPerInch;
    }
    imageOriginX = originX;
    imageOriginY = originY;
    paperImageOffsetX = -imageOriginX;
    paperImageOffsetY = -imageOriginY;
    return true;
}

bool PvPlotConfigData::writeDataToPlotSettings(KtDbPlotSettings *) const
{
    return false;
}

// Makes paper the current one. The name, number and size are always taken; the rest follows only
// when the paper knows its printable area.
void PvPlotConfigData::setPaperInfoToPc5Data(const CPaperInfo &paper)
{
    paperSize = paper.name;
    paperId = paper.paperId;
    paperSizeX = paper.sizeX;
    paperSizeY = paper.sizeY;
    // A paper without printable area leaves the corners, units and physical offsets of the paper
    // chosen before.
    if (!paper.hasPrintableArea)
        return;
    leftMarginX = paper.llx;
    leftMarginY = paper.lly;
    rightMarginX = paper.urx;
    rightMarginY = paper.ury;
    printableWidth = paper.printableWidth;
    printableHeight = paper.printableHeight;
    printableArea = paper.printableArea;
    plotPaperUnits = paper.unit == 1 ? 1 : 0;
    physicalOffsetX = paper.physicalOffsetX;
    physicalOffsetY = paper.physicalOffsetY;
}

// Describes the current paper from the record's fields. hasPrintableArea is not written and stays
// as the caller had it.
void PvPlotConfigData::getPaperInfoFromPc5Data(CPaperInfo &paper) const
{
    paper.name = paperSize;
    paper.paperId = paperId;
    paper.sizeX = paperSizeX;
    paper.sizeY = paperSizeY;
    paper.llx = leftMarginX;
    paper.lly = leftMarginY;
    paper.urx = rightMarginX;
    paper.ury = rightMarginY;
    paper.printableWidth = printableWidth;
    paper.printableHeight = printableHeight;
    paper.printableArea = printableArea;
    // Any unit other than 0 becomes 1, while setPaperInfoToPc5Data turns any unit other than 1
    // into 0.
    paper.unit = plotPaperUnits != 0 ? 1 : 0;
    paper.physicalOffsetX = physicalOffsetX;
    paper.physicalOffsetY = physicalOffsetY;
}
