// The manager's devices, orientation and common refresh.
#include "PvPlotDataManager.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtRxModuleGlobal.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotConfigParser.h"
#include "PvPlotInfo.h"
#include "PvProgramPaths.h"
#include "PvSystemPrinters.h"
#include "TavoDocContext.h"
#include "TavoLayoutManager.h"

#include <QDebug>
#include <QLocale>
#include <QPageSize>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

namespace {

/// The longest program folder GetProgramPath hands out, in characters.
constexpr int kPdmPathChars = 4096;

KtDbLayoutManager *pdmHostLayoutManager()
{
    return s_pServices ? s_pServices->layoutManager() : nullptr;
}

/// The layout the host's layout manager calls active (model space counts), open for read; null
/// when there is none. The caller closes it.
KtDbLayout *pdmOpenActiveLayout()
{
    KtDbLayoutManager *manager = pdmHostLayoutManager();
    const wchar_t *active = manager ? manager->findActiveLayout(true) : nullptr;
    return active ? manager->findLayoutNamed(active, false) : nullptr;
}

bool pdmSameNoCase(const CStdStr<wchar_t> &text, const wchar_t *other)
{
    return QString::fromStdWString(text.toStdWString())
                   .compare(QString::fromWCharArray(other), Qt::CaseInsensitive)
           == 0;
}

/// Makes a paper the device does not list the record's paper: the size in millimetres, named
/// as the device names its papers ("A5_(148.00_x_210.00_MM)"), with the margins of the device's
/// first paper.
void pdmLayUnlistedPaper(PvPlotConfigData &record, const QString &paperId, const QSizeF &size)
{
    const CPaperInfo &model = record.papers[0];
    const QPageSize standard = pvPageSizeOfPaperId(paperId);
    const QString base = standard.isValid() ? standard.key() : QStringLiteral("Custom");
    CPaperInfo paper;
    paper.name = CStdStr<wchar_t>(QStringLiteral("%1_(%2_x_%3_MM)")
                                          .arg(base)
                                          .arg(size.width(), 0, 'f', 2)
                                          .arg(size.height(), 0, 'f', 2)
                                          .toStdWString()
                                          .c_str());
    paper.hasPrintableArea = true;
    paper.sizeX = size.width();
    paper.sizeY = size.height();
    const double left = model.hasPrintableArea ? std::max(0.0, model.llx) : 0.0;
    const double bottom = model.hasPrintableArea ? std::max(0.0, model.lly) : 0.0;
    const double right = model.hasPrintableArea ? std::max(0.0, model.sizeX - model.urx) : 0.0;
    const double top = model.hasPrintableArea ? std::max(0.0, model.sizeY - model.ury) : 0.0;
    // Margins wider than the paper leave it no printable area: the paper is then printed whole.
    const bool fits = left + right < paper.sizeX && bottom + top < paper.sizeY;
    paper.llx = fits ? left : 0.0;
    paper.lly = fits ? bottom : 0.0;
    paper.urx = fits ? paper.sizeX - right : paper.sizeX;
    paper.ury = fits ? paper.sizeY - top : paper.sizeY;
    paper.printableWidth = paper.urx - paper.llx;
    paper.printableHeight = paper.ury - paper.lly;
    paper.printableArea = paper.printableWidth * paper.printableHeight;
    paper.unit = 1;
    record.setPaperInfoToPc5Data(paper);
}

/// The rotation an orientation code gives on a paper upright or wide; -1 for no code.
int pdmRotationOfCode(int code, bool upright)
{
    static const int onUpright[4] = {0, 1, 2, 3};
    static const int onWide[4] = {1, 0, 3, 2};
    if (code < 1 || code > 4)
        return -1;
    return upright ? onUpright[code - 1] : onWide[code - 1];
}

/// The record's paper list from its driver configuration file's paper file, changed by its
/// paper-modification file when it names one. The largest paper size stays the one the device
/// set: the paper file's counts in other units.
void pdmReadDevicePapers(PvPlotConfigParser &parser, PvPlotConfigData &record)
{
    const int maxWidth = record.maxPaperWidth;
    const int maxHeight = record.maxPaperHeight;
    (void)parser.readPapersInfoFromDriverCfg(&record);
    if (!record.pmpFile.IsEmpty())
        (void)parser.updatePapersInfoFromPmpFile(&record);
    record.maxPaperWidth = maxWidth;
    record.maxPaperHeight = maxHeight;
}

bool pdmIsPortraitCode(int code)
{
    return code == 1 || code == 3;
}

bool pdmIsReverseCode(int code)
{
    return code == 3 || code == 4;
}

} // namespace

PvPlotDataManager::PvPlotDataManager(QDialog *dialog) : m_pDialog(dialog) {}

PvPlotDataManager::~PvPlotDataManager() = default;

PvPlotConfigContext *PvPlotDataManager::liveConfigContext() const
{
    return PvPlotConfigContext::isLive(m_pPlotConfigContext) ? m_pPlotConfigContext : nullptr;
}

bool PvPlotDataManager::initPlotData()
{
    plotDataReset();
    if (TavoDocContext *active = GetTavoAppCtxActiveDocContext())
        m_pPlotConfigContext = active->getOrCreatePlotConfigContext();
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    if (record) {
        record->resetData();
        if (KtDbDatabase *db = ktdbWorkingDatabase())
            m_bModelSpace = db->tilemode();
        record->plotRotation = 0;
    }
    (void)openPrinterAndGetInfo(nullptr, true);
    initPlotDataFromCurPlotSettings();
    initPlotToFileStatus();
    initPlotSettingsCB();
    initPlotAreaCB();
    initPlotOrientation();
    initPlotScaleList();
    initControlFromFlag();
    updateOffsetControl();
    initLayoutName();
    initPaperSelect();
    updateDlgDisplay();
    return true;
}

void PvPlotDataManager::plotDataReset()
{
    m_bCenterPlot = true;
    m_bFitToPaper = true;
    m_bScaleLineweights = false;
    m_nScaleIndex = 0;
    m_nUnitIndex = 0;
    m_nPlotAreaIndex = 2;
    m_nViewIndex = 0;
    m_nPageSetupIndex = 0;
    m_bViewListShown = false;
    m_bWindowButtonShown = false;
    m_bOffsetEnabled = false;
    m_bScaleChoiceEnabled = false;
    m_bFitEnabled = true;
    m_bUnitNumbersEnabled = false;
    m_bCenterEnabled = true;
    m_bUnitChoiceEnabled = true;
    m_bLineweightScalingEnabled = false;
    m_strPaperId = QStringLiteral("iso-a4");
    m_chosenPaperSize = QSizeF();
    m_bModelSpace = true;
    m_nLastUnitIndex = 0;
    m_nCopies = 1;
    m_pPrintInfo = nullptr;
}

bool PvPlotDataManager::intPlotDlgVar()
{
    TavoDocContext *active = GetTavoAppCtxActiveDocContext();
    m_pPlotConfigContext = active ? active->getOrCreatePlotConfigContext() : nullptr;
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    if (!record)
        return false;
    record->resetData();
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return false;
    m_bModelSpace = db->tilemode();
    return true;
}

void PvPlotDataManager::initPlotDataFromCurPlotSettings()
{
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    if (!record)
        return;
    if (KtDbLayout *layout = pdmOpenActiveLayout()) {
        (void)record->updateFromPlotSettings(layout);
        (void)layout->close();
    }
}

void PvPlotDataManager::OnCancel()
{
    resetPlotConfig();
}

void PvPlotDataManager::resetPlotConfig()
{
    if (PvPlotConfigData *record =
                liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr)
        record->resetData();
}

bool PvPlotDataManager::openPrinterAndGetInfo(const wchar_t *deviceName, bool readPapers)
{
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    PvPlotConfigParser *parser =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigParser() : nullptr;
    if (!record || !parser)
        return false;

    CStdStr<wchar_t> name;
    if (deviceName) {
        name = deviceName;
    } else {
        CStdStr<wchar_t> paper;
        getCurPsPrinterAndPaperName(name, paper);
    }

    if (name == L"defaultplot" || name == L"None") {
        record->printerType = 3;
        record->driverCfgFile = L"defaultplot.ini";
        record->plotConfig = L"defaultplot";
        record->dpiX = 72;
        record->dpiY = 72;
        if (readPapers) {
            record->maxPaperWidth = 12190;
            record->maxPaperHeight = 12190;
            (void)readSystemPapersInfo();
            // Without a printer the system lists no paper: the device's own paper file keeps
            // a layout's standard paper selectable.
            if (record->papers.isEmpty())
                pdmReadDevicePapers(*parser, *record);
        }
        return true;
    }

    record->plotConfig = deviceName ? deviceName : L"";
    if (name.IsEmpty())
        return false;

    if (name.GetLength() >= 4 && pdmSameNoCase(name.Right(4), L".pc5")) {
        const std::wstring path = pvPlottersFilePath(name);
        (void)parser->readPc5File(path.c_str(), record);
        record->maxPaperWidth = 9170;
        record->maxPaperHeight = 152000;
        // The PDF device's papers are those of its driver's paper file; without them no
        // layout's paper could be found on it.
        if (readPapers)
            pdmReadDevicePapers(*parser, *record);
        return true;
    }

    record->plotDevice = deviceName ? deviceName : L"";
    if (!getDataFromSystemPrinter(name) && name.GetLength() >= 2 && name[0] == L'\\'
        && name[1] == L'\\') {
        // A network printer path: the print server may know the queue by its last part.
        const CStdStr<wchar_t> queue = name.Mid(name.ReverseFind(L'\\') + 1);
        if (queue.IsEmpty())
            return false;
        record->plotConfig = queue;
        record->plotDevice = queue;
        (void)getDataFromSystemPrinter(queue);
    }
    if (readPapers)
        (void)readSystemPapersInfo();
    return true;
}

bool PvPlotDataManager::getDataFromSystemPrinter(const wchar_t *printerId)
{
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    if (!record || !printerId)
        return false;
    const QString id = QString::fromWCharArray(printerId);
    const int at = availablePrintDeviceIds().indexOf(id);
    if (at < 0)
        return false;

    record->plotConfig = printerId;
    record->plotDevice = printerId;
    record->paperSize = m_strPaperId.toStdWString().c_str();

    // A paper the printer does not offer leaves the record's paper geometry as it was.
    const int paper = getPaperIDs(m_pPrintInfo).indexOf(m_strPaperId);
    if (paper >= 0 && paper < record->papers.length()) {
        const CPaperInfo &info = record->papers[paper];
        record->paperSizeX = info.sizeX;
        record->paperSizeY = info.sizeY;
        record->leftMarginX = info.llx;
        record->leftMarginY = info.lly;
        record->rightMarginX = info.urx;
        record->rightMarginY = info.ury;
        record->printableWidth = info.printableWidth;
        record->printableHeight = info.printableHeight;
        record->printableArea = info.printableArea;
        record->physicalOffsetX = info.physicalOffsetX;
        record->physicalOffsetY = info.physicalOffsetY;
    }

    record->dpiX = 72;
    record->dpiY = 72;
    record->printerType = 1;
    const QStringList locations = availablePrintDeviceLocations();
    const QStringList names = availablePrintDeviceNames();
    const QString port = at < locations.size() ? locations.at(at) : QString();
    record->portName = port.toStdWString().c_str();
    record->deviceDescription =
            (at < names.size() ? names.at(at) : QString()).toStdWString().c_str();
    record->plotToFile = port.compare(QLatin1String("FILE:"), Qt::CaseInsensitive) == 0 ? 1 : 0;

    record->orientation = m_nOrientationCode;
    record->copies = m_nCopies;
    record->driverName = L"PvQPrinterDriver.dll";
    // The rest of the device settings a system printer always has.
    record->deviceCaps[0] = 1;
    record->deviceCaps[1] = 8;
    record->deviceCaps[2] = 1;
    record->deviceCapsMore[0] = 2;
    record->deviceCapsMore[1] = 1;
    record->deviceCapsMore[2] = 1;
    record->deviceCapsMore[3] = 3;
    record->printerMode = 100;
    record->printerModeMore[0] = record->dpiX;
    record->printerModeMore[1] = 9999;
    record->printerModeMore[2] = 1;
    record->printerModeMore[3] = 0;
    record->printerModeMore[4] = 0;
    record->auxText5 = L"Default";
    record->deviceFolder.Empty();
    record->auxText3.Empty();
    record->auxText4.Empty();
    return true;
}

bool PvPlotDataManager::readSystemPapersInfo()
{
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    if (!record)
        return true;
    const QStringList ids = getPaperIDs(m_pPrintInfo);
    const QList<QPointF> sizes = getPaperSizesList(m_pPrintInfo);
    const QList<QRect> margins = getPaperMarginsList(m_pPrintInfo);
    const int count = std::min({ids.size(), sizes.size(), margins.size()});
    const int unit = QLocale().measurementSystem() == QLocale::MetricSystem ? 1 : 0;

    record->papers = PvVector<CPaperInfo>(count);
    for (int i = 0; i < count; ++i) {
        CPaperInfo paper;
        paper.name = ids.at(i).toStdWString().c_str();
        paper.paperId = static_cast<short>(std::min(i, int(SHRT_MAX)));
        paper.hasPrintableArea = true;
        paper.sizeX = sizes.at(i).x();
        paper.sizeY = sizes.at(i).y();
        // The rectangle carries the four margins: x left, y top, width right, height bottom.
        const QRect &m = margins.at(i);
        paper.llx = m.left();
        paper.lly = m.top();
        paper.urx = paper.sizeX - m.width();
        paper.ury = paper.sizeY - m.height();
        paper.printableWidth = paper.urx - paper.llx;
        paper.printableHeight = paper.ury - paper.lly;
        paper.printableArea = paper.printableWidth * paper.printableHeight;
        paper.unit = unit;
        record->papers.push_back(paper);
    }
    return true;
}

void PvPlotDataManager::getCurPsPrinterAndPaperName(CStdStr<wchar_t> &device,
                                                    CStdStr<wchar_t> &paper)
{
    TavoLayoutManager *manager = tavoGetLayoutManager();
    if (!manager || !ktdbWorkingDatabase())
        return;
    KtDbLayout *layout = nullptr;
    if (ktdbOpenObjectAs(manager->currentLayoutId(), layout, KtDb::kForRead) != Tavo::eOk
        || !layout)
        return;
    const wchar_t *text = nullptr;
    if (layout->getPlotCfgName(text) == Tavo::eOk && text)
        device = text;
    text = nullptr;
    if (layout->getCanonicalMediaName(text) == Tavo::eOk && text)
        paper = text;
    (void)layout->close();
}

void PvPlotDataManager::OnSelChangePrinterName(const wchar_t *deviceName)
{
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    if (!record)
        return;
    updatePsCombox(CStdStr<wchar_t>(deviceName ? deviceName : L""));
    (void)openPrinterAndGetInfo(deviceName, true);

    KtDbLayout *layout = pdmOpenActiveLayout();
    if (!layout)
        return;
    CStdStr<wchar_t> paper;
    double width = 0.0;
    double height = 0.0;
    const wchar_t *media = nullptr;
    // The paper the user changed to in the print panel is this plot's, not the layout's.
    const bool chosen = !m_chosenPaperSize.isEmpty();
    if (chosen) {
        paper = CStdStr<wchar_t>(m_strPaperId.trimmed().toStdWString().c_str());
        width = m_chosenPaperSize.width();
        height = m_chosenPaperSize.height();
    } else if (layout->getCanonicalMediaName(media) != Tavo::eOk || !media
               || pdmSameNoCase(CStdStr<wchar_t>(media), L"none_user_media")) {
        paper = record->paperSize;
        width = record->paperSizeX;
        height = record->paperSizeY;
    } else {
        paper = media;
        (void)layout->getPlotPaperSize(width, height);
    }
    (void)layout->close();

    long wholeWidth = pvPlotWholeMillimetres(width);
    long wholeHeight = pvPlotWholeMillimetres(height);
    // Printers list their papers upright.
    if (record->printerType == 1 && wholeWidth > wholeHeight)
        std::swap(wholeWidth, wholeHeight);
    qDebug() << "paper size:" << wholeWidth << "," << wholeHeight;

    // A chosen paper the device does not list would otherwise become the device's first paper;
    // a file device takes any size, so the chosen one is laid on it as it is.
    const bool listed = chosen && selectPaper(false, paper, wholeWidth, wholeHeight, false);
    if (chosen && !listed && record->printerType != 1 && !record->papers.isEmpty()) {
        pdmLayUnlistedPaper(*record, m_strPaperId, m_chosenPaperSize);
        record->plotPaperUnits = m_nUnitIndex == 0 ? 1 : 0;
        const CStdStr<wchar_t> laid = record->paperSize;
        pvPrint_GetCurPaperInfo(record, laid, false);
    } else if (!listed) {
        (void)selectPaper(true, paper, wholeWidth, wholeHeight, true);
    }
    (void)getCurrentPrintInfo(record);
    updateDlgDisplay();
}

void PvPlotDataManager::initPlotToFileStatus()
{
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    if (!record)
        return;
    record->plotToFile =
            record->printerType == 2 || pdmSameNoCase(record->portName, L"FILE:") ? 1 : 0;
}

void PvPlotDataManager::initLayoutName()
{
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    KtDbLayoutManager *manager = pdmHostLayoutManager();
    if (!record || !manager)
        return;
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(manager->getActiveLayoutBTRId(), block, KtDb::kForRead) != Tavo::eOk
        || !block)
        return;
    const KtDbObjectId layoutId = block->getLayoutId();
    (void)block->close();
    KtDbLayout *layout = nullptr;
    if (ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead) != Tavo::eOk || !layout)
        return;
    const wchar_t *name = nullptr;
    if (layout->getLayoutName(name) == Tavo::eOk && name)
        record->layoutName = name;
    (void)layout->close();
}

void PvPlotDataManager::initPlotOrientation()
{
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    if (!record)
        return;
    const bool upright = record->paperSizeX <= record->paperSizeY;
    m_nOrientationCode = 0;
    for (int code = 1; code <= 4; ++code) {
        if (pdmRotationOfCode(code, upright) == record->plotRotation)
            m_nOrientationCode = code;
    }
    m_nOrientation = pdmIsPortraitCode(m_nOrientationCode) ? 1 : 2;
}

void PvPlotDataManager::calPlotRotation(int orientationCode)
{
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    if (!record)
        return;
    const bool upright = record->paperSizeX <= record->paperSizeY;
    const int rotation = pdmRotationOfCode(orientationCode, upright);
    record->plotRotation = rotation >= 0 ? rotation : (upright ? 1 : 0);
}

void PvPlotDataManager::recomputePlotRotation(bool uprightPaper, bool portrait, bool reverse)
{
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    if (!record)
        return;
    // Indexed by portrait and reverse: neither, reverse only, portrait only, both.
    static const int onUpright[4] = {1, 3, 0, 2};
    static const int onWide[4] = {0, 2, 1, 3};
    const int index = (portrait ? 2 : 0) + (reverse ? 1 : 0);
    record->plotRotation = uprightPaper ? onUpright[index] : onWide[index];
}

void PvPlotDataManager::OnOrientation()
{
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    if (!record)
        return;
    if ((m_nOrientation == 1 && m_nOrientationCode == 2)
        || (m_nOrientation == 2 && m_nOrientationCode == 1)) {
        std::swap(record->offsetX, record->offsetY);
        m_nOrientation = m_nOrientationCode;
    }
    updateDlgDisplay();
}

void PvPlotDataManager::updateDlgDisplay()
{
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    if (!record)
        return;
    updatePsCombox(record->plotConfig);
    (void)getCurrentPrintInfo(record);
    fitScale();
    calOffsetPt();
    record->portrait = pdmIsPortraitCode(m_nOrientationCode);
    record->reverse = pdmIsReverseCode(m_nOrientationCode);
    calPlotRotation(m_nOrientationCode);
}

void PvPlotDataManager::realFilter(CStdStr<wchar_t> &text)
{
    // A sign is no zero: "-0.500000" keeps its zero and shortens to "-0.5".
    text.TrimLeft(L'0');
    const int point = text.Find(L'.');
    if (point == 0) {
        text.Insert(0, L'0');
        text.TrimRight(L'.');
    } else if (point > 0) {
        // A point that ends the text goes like one followed by zeros.
        text.TrimRight(L'0');
        text.TrimRight(L'.');
    }
}

void PvPlotDataManager::setPrintDevice(QPrinter *printer)
{
    if (PvPlotConfigData *record =
                liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr)
        record->printDevice = printer;
}

int PvPlotDataManager::GetDPI()
{
    PvPlotConfigData *record =
            liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
    return record ? record->dpiX : 0;
}

std::wstring pvPlottersFilePath(const wchar_t *fileName)
{
    wchar_t program[kPdmPathChars] = {};
    (void)GetProgramPath(program, kPdmPathChars);
    std::wstring path(program);
    if (!path.empty() && path.back() != L'/')
        path += L'/';
    path += L"../Resources/";
    path += L"UserDataCache/en-US/Plotters/";
    path += fileName ? fileName : L"";
    return path;
}

long pvPlotWholeMillimetres(double value)
{
    if (!(value == value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= double(INT_MAX))
        return INT_MAX;
    if (rounded <= double(INT_MIN))
        return INT_MIN;
    return static_cast<long>(rounded);
}
