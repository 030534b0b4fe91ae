// Page setups, previous plot settings, the window pick and printing of the plot data manager.
#include "ITavoCoreUserIO.h"
#include "ITavoGsManager.h"
#include "KtDbAbstractViewTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPlotSettings.h"
#include "KtDbUcsConversion.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtEdCommandStack.h"
#include "KtEdFlatFunctions.h"
#include "KtGeMatrix3d.h"
#include "KtGsDevice.h"
#include "KtGsView.h"
#include "PvBiCmdsStrings.h"
#include "PvImportDlg.h"
#include "PvNewNamePlotSettingsDlg.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotDataManager.h"
#include "PvPlotRegData.h"
#include "PvPlotUtils.h"
#include "PvPrintDialog.h"
#include "PvProgramPaths.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoCommandStore.h"
#include "TavoDisplayState.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoLayoutUtil.h"
#include "TavoMemory.h"
#include "TavoPlotManager.h"
#include "TavoResBuf.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"
#include "TavoRuntimeContext.h"
#include "TavoVariant.h"
#include "TavoViewport.h"

#include <QDebug>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QSizeF>
#include <QTimer>

#include <algorithm>
#include <cwctype>
#include <utility>

#include "CPlotStamp.h"
#include "CTavoDwgDoc.h"
#include "MorvaConfig.h"
#include "QPvMessageCenter.h"

namespace {

constexpr int kPageSetupPreviousPlot = 1;
constexpr int kPageSetupImport = 2;
constexpr int kPageSetupStatusNormal = 5100;
constexpr int kPageSetupStatusError = -5001;
constexpr int kPageSetupStatusCancel = -5002;
constexpr int kPageSetupPickCursor = 5;
constexpr int kPageSetupConfigPath = MorvaConfig::PathCurrentProfile;
constexpr wchar_t kPageSetupStampOn[] = L"Config\\PlotStampOn";

PvPlotConfigData *pageSetupRecord(const PvPlotDataManager &manager)
{
    return manager.liveConfigContext() ? manager.m_pPlotConfigContext->getPlotConfigData()
                                       : nullptr;
}

/// Asks the two corners of the plot window on the acquire-input object; the input's result.
int pageSetupAskCorners(TavoAcquireInput &input, double *first, double *second)
{
    input.resetContext();
    (void)input.setCursor(kPageSetupPickCursor);
    input.prompt(L"Select the first corner of window:");
    int status = input.getPoint(first);
    if (status == kPageSetupStatusNormal) {
        input.prompt(L"Select the second corner of window:");
        status = input.getWindow(first, second, false);
    }
    return status;
}

/// A pick asked for on the application fiber, answered by the command that asks the corners on
/// the document's fiber.
struct PageSetupFiberPick
{
    bool waiting = false;
    bool started = false;
    bool answered = false;
    int status = kPageSetupStatusCancel;
    double first[3] = {0.0, 0.0, 0.0};
    double second[3] = {0.0, 0.0, 0.0};
};

PageSetupFiberPick &pageSetupFiberPick()
{
    static PageSetupFiberPick pick;
    return pick;
}

constexpr wchar_t kPageSetupPickCommand[] = L"PVPLOTWINDOWPICK";

/// The command body. Typed by hand, with no pick waiting for it, it asks nothing.
void pageSetupPickCommand()
{
    PageSetupFiberPick &pick = pageSetupFiberPick();
    if (!pick.waiting || pick.started)
        return;
    pick.started = true;
    TavoAcquireInput *input = GetActiveAI();
    pick.status =
            input ? pageSetupAskCorners(*input, pick.first, pick.second) : kPageSetupStatusError;
    pick.answered = true;
}

/// The corners of the plot window, asked where the document's input can wait for them. A
/// command's input waits by leaving the document's fiber for the application's; on the
/// application fiber itself (the dialogs run there, from the menus) it could only answer at once.
/// There the corners are asked by a command typed into the document, which runs on its fiber,
/// while the application's events (the clicks in the drawing among them) go on here until the
/// command has its answer or the document has gone.
int pageSetupPickCorners(TavoAcquireInput &input, double *first, double *second)
{
    TavoDocContext *document = GetTavoAppCtxActiveDocContext();
    ITavoCoreUserIO *io = GetTavoCoreUIO();
    if (!IsInApplicationContext() || !document || !io)
        return pageSetupAskCorners(input, first, second);

    static const bool registered = [] {
        KtEdCommandStack *stack = ktedRegisteredCommandStack();
        KtEdCommand *command = nullptr;
        const Tavo::ErrorStatus es =
                stack ? stack->addCommand(L"PVPRINT", kPageSetupPickCommand, kPageSetupPickCommand,
                                          int(kCmdFlagSameFiber | kCmdFlagNoRepeat),
                                          &pageSetupPickCommand, nullptr, 0, nullptr, &command)
                      : Tavo::eInvalidInput;
        return es == Tavo::eOk || es == Tavo::eDuplicateKey;
    }();
    if (!registered)
        return kPageSetupStatusError;

    PageSetupFiberPick &pick = pageSetupFiberPick();
    pick = PageSetupFiberPick();
    pick.waiting = true;
    // Two cancels first, as a menu macro types them: a command the document ran gives way.
    std::wstring typed = L"\x1b\x1b";
    typed += kPageSetupPickCommand;
    typed += L' ';
    for (const wchar_t c : typed) {
        TavoCoreUIO::InputEvent key;
        key.kind = TavoCoreUIO::kTypedKey;
        key.value = static_cast<int32_t>(c);
        if (!io->postEvent(&key)) {
            pick.waiting = false;
            return kPageSetupStatusError;
        }
    }
    document->switchBackContext();

    // A document that does not come to run the command (it stays busy) gives the pick up, or
    // the dialog would never come back.
    QEventLoop loop;
    QTimer watch;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&watch, &QTimer::timeout, &loop, [&loop, document, &pick, &waited] {
        if (pick.answered || GetTavoAppCtxActiveDocContext() != document
            || (!pick.started && waited.elapsed() > 5000))
            loop.quit();
    });
    watch.start(10);
    if (!pick.answered && GetTavoAppCtxActiveDocContext() == document)
        (void)loop.exec();
    pick.waiting = false;
    if (!pick.answered)
        return kPageSetupStatusCancel;
    std::copy(pick.first, pick.first + 3, first);
    std::copy(pick.second, pick.second + 3, second);
    return pick.status;
}

bool pageSetupIsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

std::wstring pageSetupTrimmed(const std::wstring &text)
{
    std::size_t end = text.size();
    while (end > 0 && pageSetupIsBlank(text[end - 1]))
        --end;
    std::size_t begin = 0;
    while (begin < end && pageSetupIsBlank(text[begin]))
        ++begin;
    return text.substr(begin, end - begin);
}

bool pageSetupSameName(const wchar_t *a, const wchar_t *b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b) {
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    }
    return *a == *b;
}

int pageSetupNameIndex(const PvVector<CStdStr<wchar_t>> &names, const wchar_t *name)
{
    for (int i = 0; i < names.length(); ++i) {
        if (pageSetupSameName(names[i].c_str(), name))
            return i;
    }
    return -1;
}

bool pageSetupModelSpace(KtDbDatabase *db)
{
    return db && db->tilemode();
}

/// The name of a paper turned a quarter, as the device names its papers: the two sizes of a
/// canonical name exchanged ("ISO_A3_(297.00_x_420.00_MM)" turns into
/// "ISO_A3_(420.00_x_297.00_MM)"), else the device's first paper of the turned size; a name of
/// neither kind stays.
CStdStr<wchar_t> pageSetupTurnedPaperName(const PvPlotConfigData &record)
{
    static const QRegularExpression sized(QStringLiteral(
            "^(.*\\()([0-9]+(?:\\.[0-9]+)?)_x_([0-9]+(?:\\.[0-9]+)?)(_[A-Za-z]+\\))$"));
    const QString name = QString::fromStdWString(record.paperSize.toStdWString());
    const QRegularExpressionMatch match = sized.match(name);
    if (match.hasMatch())
        return CStdStr<wchar_t>((match.captured(1) + match.captured(3) + QStringLiteral("_x_")
                                 + match.captured(2) + match.captured(4))
                                        .toStdWString()
                                        .c_str());
    const long width = pvPlotWholeMillimetres(record.paperSizeY);
    const long height = pvPlotWholeMillimetres(record.paperSizeX);
    for (int i = 0; i < record.papers.length(); ++i) {
        const CPaperInfo &paper = record.papers[i];
        if (pvPlotWholeMillimetres(paper.sizeX) == width
            && pvPlotWholeMillimetres(paper.sizeY) == height)
            return paper.name;
    }
    return record.paperSize;
}

/// Turns the record's paper a quarter anticlockwise, as a sheet printed turned on the paper is
/// turned to be read: the wide paper becomes upright and the upright one wide, with its printable
/// area, and takes the name of the turned paper. The plot's origin stays as it is: it counts
/// along the plot's axes, which the rotation the caller sets again keeps where they were on the
/// sheet as it is read.
void pageSetupTurnPaper(PvPlotConfigData &record)
{
    record.paperSize = pageSetupTurnedPaperName(record);
    const double height = record.paperSizeY;
    const double llx = record.leftMarginX;
    const double lly = record.leftMarginY;
    const double urx = record.rightMarginX;
    const double ury = record.rightMarginY;
    record.paperSizeY = record.paperSizeX;
    record.paperSizeX = height;
    record.leftMarginX = height - ury;
    record.leftMarginY = llx;
    record.rightMarginX = height - lly;
    record.rightMarginY = urx;
    std::swap(record.printableWidth, record.printableHeight);
    std::swap(record.physicalOffsetX, record.physicalOffsetY);
}

/// A PDF file has no paper of its own: its page is the record's paper, upright or wide as the
/// plot's orientation code has it, so that the sheet reads upright in the file.
bool pageSetupPdfPaperTurns(const PvPlotConfigData &record, int orientationCode)
{
    const bool portrait = orientationCode == 1 || orientationCode == 3;
    const bool landscape = orientationCode == 2 || orientationCode == 4;
    const double width = record.paperSizeX;
    const double height = record.paperSizeY;
    return (portrait && width > height) || (landscape && width < height);
}

/// The printer's page: the record's paper in millimetres, a standard size when it is close to
/// one, turned to landscape when the paper is wide. The page is painted from its corner: the
/// record's printable area counts from the paper's edge, and a PDF page has no physical offset
/// that the printer's own margins would stand for.
void pageSetupLayPdfPage(QPrinter &printer, const PvPlotConfigData &record)
{
    const double width = record.paperSizeX;
    const double height = record.paperSizeY;
    if (!(width > 0.0 && height > 0.0))
        return;
    printer.setFullPage(true);
    const QPageSize size(QSizeF(std::min(width, height), std::max(width, height)),
                         QPageSize::Millimeter);
    if (!size.isValid())
        return;
    (void)printer.setPageSize(size);
    (void)printer.setPageOrientation(width > height ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
}

} // namespace

void PvPlotDataManager::initPlotSettingsCB()
{
    m_pageSetupList.clear();
    m_pageSetupNames.setLogicalLength(0);
    m_pageSetupList << QStringLiteral("<None>") << QStringLiteral("<Previous Plot>")
                    << QStringLiteral("Import...");
    m_nPageSetupIndex = 0;

    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return;
    KtDbDictionary *dict = nullptr;
    if (ktdbOpenObjectAs(db->plotSettingsDictionaryId(), dict, KtDb::kForRead) != Tavo::eOk
        || !dict)
        return;
    const bool modelSpace = db->tilemode();
    KtDbDictionaryIterator *it = dict->newIterator();
    for (; it && !it->done(); it->next()) {
        KtDbPlotSettings *setup = nullptr;
        if (ktdbOpenObjectAs(it->objectId(), setup, KtDb::kForRead) != Tavo::eOk || !setup)
            continue;
        if (setup->modelType() == modelSpace && it->name()) {
            m_pageSetupNames.push_back(CStdStr<wchar_t>(it->name()));
            m_pageSetupList << QString::fromWCharArray(it->name());
        }
        (void)setup->close();
    }
    delete it;
    (void)dict->close();
}

void PvPlotDataManager::updatePsCombox(CStdStr<wchar_t> deviceName)
{
    MorvaConfig *config = tavoConfig();
    if (!config)
        return;
    const bool modelSpace = pageSetupModelSpace(ktdbWorkingDatabase());
    const wchar_t *key = modelSpace ? L"Config\\Previous plot settings\\Model"
                                    : L"Config\\Previous plot settings\\Layout";
    if (config->addItem(kPageSetupConfigPath, key) != 0)
        return;
    const std::wstring item = std::wstring(key) + L"\\plotConfig";
    TavoVariant value;
    if (config->getValue(kPageSetupConfigPath, item.c_str(), value) != 0)
        return;
    std::wstring stored;
    if (value.type == TavoVariant::kWideString && value.data)
        stored = reinterpret_cast<const wchar_t *>(static_cast<const char *>(value.data) + 4);
    _pvFree(value.data);
    if (stored != deviceName.c_str())
        m_nPageSetupIndex = 0;
}

void PvPlotDataManager::OnSelChangePlotSettings()
{
    PvPlotConfigData *record = pageSetupRecord(*this);
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!record || !db)
        return;
    const bool modelSpace = db->tilemode();

    if (m_nPageSetupIndex == kPageSetupImport) {
        resbuf chosen = {};
        if (ktedGetFileD(L"Select Template From File", nullptr, L"dwg;dwt;dxf", 0, &chosen)
            != kPageSetupStatusNormal)
            return;
        // A request to type the name hands back no file.
        if (chosen.restype != RTSTR || !chosen.resval.rstring) {
            (void)ktutRelRbItemContent(chosen);
            return;
        }
        const CStdStr<wchar_t> path(chosen.resval.rstring);
        (void)ktutRelRbItemContent(chosen);
        importPlotSettingsFromOtherDatabase(path);
        initPlotSettingsCB();
    } else if (m_nPageSetupIndex == kPageSetupPreviousPlot) {
        wchar_t *device = nullptr;
        bool read = ktplotGetPreviousConfigNameFromReg(device, modelSpace) && device;
        if (read)
            (void)openPrinterAndGetInfo(device, false);
        if (device) {
            void *buffer = device;
            ktutDelBuffer(buffer);
        }
        read = read && ktplotRegDataRead(record, modelSpace);
        if (!read) {
            AfxMessageBox(pvBiCmdsString(2416).c_str(), 0);
            m_nPageSetupIndex = 0;
            initPlotDataFromCurPlotSettings();
        }
    } else if (m_nPageSetupIndex == 0) {
        initPlotData();
    } else {
        if (m_nPageSetupIndex < 0 || m_nPageSetupIndex >= m_pageSetupList.size())
            return;
        const std::wstring text = m_pageSetupList.at(m_nPageSetupIndex).toStdWString();
        if (pageSetupNameIndex(m_pageSetupNames, text.c_str()) < 0)
            return;
        KtDbDictionary *dict = nullptr;
        if (ktdbOpenObjectAs(db->plotSettingsDictionaryId(), dict, KtDb::kForRead) != Tavo::eOk
            || !dict)
            return;
        KtDbObject *object = nullptr;
        const bool found = dict->getAt(text.c_str(), object, KtDb::kForRead) == Tavo::eOk;
        (void)dict->close();
        KtDbPlotSettings *setup = found ? KtDbPlotSettings::cast(object) : nullptr;
        if (!setup) {
            if (object)
                (void)object->close();
            return;
        }
        const wchar_t *device = nullptr;
        const CStdStr<wchar_t> deviceName(
                setup->getPlotCfgName(device) == Tavo::eOk && device ? device : L"");
        (void)openPrinterAndGetInfo(deviceName.c_str(), true);
        (void)record->updateFromPlotSettings(setup);
        (void)setup->close();
    }

    initControlFromFlag();
    m_nUnitIndex = record->plotPaperUnits == 1 ? 0 : 1;
    m_strPaperId = QString::fromWCharArray(record->paperSize.c_str());
    OnSelChangePaper();
    updateDlgDisplay();
}

void PvPlotDataManager::OnNewPlotSettings()
{
    std::wstring name;
    for (;;) {
        PvNewNamePlotSettingsDlg dialog(m_pDialog);
        if (dialog.exec() == 0)
            return;
        name = pageSetupTrimmed(std::wstring(dialog.name().c_str()));
        if (!isValidname(name.c_str())) {
            CStdStr<wchar_t> message;
            (void)message.Format(pvBiCmdsString(2413).c_str(), name.c_str());
            AfxMessageBox(message.c_str(), 0);
            continue;
        }
        if (pageSetupNameIndex(m_pageSetupNames, name.c_str()) >= 0) {
            const std::wstring message = name + L"  " + pvBiCmdsString(2414).c_str();
            AfxMessageBox(message.c_str(), 0);
            continue;
        }
        break;
    }

    PvPlotConfigData *record = pageSetupRecord(*this);
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!record || !db)
        return;
    KtDbDictionary *dict = nullptr;
    if (ktdbOpenObjectAs(db->plotSettingsDictionaryId(), dict, KtDb::kForWrite) != Tavo::eOk
        || !dict)
        return;
    // The new page setup belongs to the space it is made in, so that the list shows it there.
    auto *setup = new KtDbPlotSettings(db->tilemode());
    copyPlotDataToPlotSettings(record, setup);
    KtDbObjectId id;
    const bool added = dict->setAt(name.c_str(), setup, id) == Tavo::eOk;
    (void)dict->close();
    if (!added) {
        delete setup;
        return;
    }
    (void)setup->setPlotSettingsName(name.c_str());
    (void)setup->close();
    m_pageSetupNames.push_back(CStdStr<wchar_t>(name.c_str()));
    m_pageSetupList << QString::fromStdWString(name);
    m_nPageSetupIndex = m_pageSetupList.size() - 1;
}

void PvPlotDataManager::OnNewAction()
{
    if (auto *print = qobject_cast<PvPrintDialog *>(m_pDialog))
        print->newPlotSetup();
}

void PvPlotDataManager::OnBtChooseWindow(bool hideOwner)
{
    PvPlotConfigData *record = pageSetupRecord(*this);
    TavoAcquireInput *input = GetActiveAI();
    if (!record || !input)
        return;

    record->winMinX = record->pickWinMinX;
    record->winMinY = record->pickWinMinY;
    record->winMaxX = record->pickWinMaxX;
    record->winMaxY = record->pickWinMaxY;
    if (hideOwner)
        hideWindowBeforeChooseWindow();
    if (TavoGraphics *graphics = GetActiveGraphics())
        graphics->eraseCursor();
    if (record->pickWinMaxX > record->pickWinMinX && record->pickWinMaxY > record->pickWinMinY) {
        const double first[2] = {record->pickWinMinX, record->pickWinMinY};
        const double second[2] = {record->pickWinMaxX, record->pickWinMaxY};
        (void)setAlphaFillRect(first, second, true);
    } else {
        (void)setAlphaFillRect(nullptr, nullptr, false);
    }

    double first[3] = {0.0, 0.0, 0.0};
    double second[3] = {0.0, 0.0, 0.0};
    const int status = pageSetupPickCorners(*input, first, second);
    (void)setAlphaFillRect(nullptr, nullptr, false);

    // Without an active viewport the corners cannot be converted; the owner comes back all the
    // same, or it would stay hidden for good.
    // The document may have closed while its corners were awaited: its record went with it.
    record = pageSetupRecord(*this);
    TavoViewport *viewport =
            status == kPageSetupStatusNormal && record ? tavoGetActiveViewport() : nullptr;
    if (!viewport) {
        checkAndApplyCancelPlot(status);
        showWindowAfterChooseWindow();
        return;
    }

    const KtGeMatrix3d toDisplay = viewport->wcs2dcsMtx() * viewport->ucs2wcsMtx();
    KtGePoint3d a(first[0], first[1], first[2]);
    KtGePoint3d b(second[0], second[1], second[2]);
    a.transformBy(toDisplay);
    b.transformBy(toDisplay);
    record->winMinX = record->pickWinMinX = std::min(a.x, b.x);
    record->winMinY = record->pickWinMinY = std::min(a.y, b.y);
    record->winMaxX = record->pickWinMaxX = std::max(a.x, b.x);
    record->winMaxY = record->pickWinMaxY = std::max(a.y, b.y);

    settlePlotAreaControls(*record);
    showWindowAfterChooseWindow();
}

void PvPlotDataManager::checkAndApplyCancelPlot(int inputStatus)
{
    if (inputStatus == kPageSetupStatusCancel && ktedIsInputPending() && m_pDialog)
        m_pDialog->reject();
}

void PvPlotDataManager::hideWindowBeforeChooseWindow()
{
    if (auto *print = qobject_cast<PvPrintDialog *>(m_pDialog))
        print->hideWindowBeforeChooseWindow();
}

void PvPlotDataManager::showWindowAfterChooseWindow()
{
    if (auto *print = qobject_cast<PvPrintDialog *>(m_pDialog))
        print->showWindowAfterChooseWindow();
}

void PvPlotDataManager::DoPrint(const wchar_t *deviceName)
{
    PvPlotConfigData *record = pageSetupRecord(*this);
    if (!record)
        return;
    OnSelChangePrinterName(deviceName);
    QPrinter *printer = record->printDevice;
    if (record->printerType == 2 && printer && printer->outputFormat() == QPrinter::PdfFormat) {
        if (pageSetupPdfPaperTurns(*record, m_nOrientationCode)) {
            pageSetupTurnPaper(*record);
            // The plot turns back on the turned paper before anything is measured: a layout's
            // plotted area is what the last measure left, and one taken with the old rotation
            // would be the upright paper's, cutting the sheet at that paper's width.
            calPlotRotation(m_nOrientationCode);
            updateDlgDisplay();
        }
        pageSetupLayPdfPage(*printer, *record);
    }
    record->copies = m_nCopies;
    qDebug().nospace() << "papersize:(" << record->paperSizeX << "," << record->paperSizeY << ")";

    // The stamp is off for this print only; the user's setting is put back afterwards, or
    // removed again when there was none.
    MorvaConfig *config = tavoConfig();
    TavoVariant stampBefore;
    const bool hadStamp =
            config && config->getValue(kPageSetupConfigPath, kPageSetupStampOn, stampBefore) == 0;
    CPlotStamp::SetPlotStampStatas(0);
    if (TavoPlotManager *plotManager = TavoPlotManager::GetSingleton())
        (void)plotManager->DoPrint(CStdStr<wchar_t>());
    if (hadStamp)
        (void)config->setValue(kPageSetupConfigPath, kPageSetupStampOn, stampBefore);
    else if (config)
        (void)config->removeValue(kPageSetupConfigPath, kPageSetupStampOn);
    _pvFree(stampBefore.data);
}

int setAlphaFillRect(const double *first, const double *second, bool show)
{
    CTavoDwgView *view = ktedGetTavoDwgView();
    TavoGraphics *graphics = view ? view->GetGraphics() : nullptr;
    KtDbDatabase *db = ktdbWorkingDatabase();
    KtGsManager *manager = graphics ? graphics->getGsManager() : nullptr;
    KtGsDevice *device = manager ? manager->getGUIDevice() : nullptr;
    if (!db || !device)
        return kPageSetupStatusError;

    KtGePoint3d target;
    KtGeVector3d direction;
    KtGsView *gsView = nullptr;
    if (db->tilemode()) {
        KtDbViewportTableRecord *record = nullptr;
        if (ktdbOpenObjectAs(ktdbGetCurVportTableRecordId(db), record, KtDb::kForRead) != Tavo::eOk
            || !record)
            return kPageSetupStatusError;
        target = record->target();
        direction = record->viewDirection();
        gsView = record->gsView();
        (void)record->close();
    } else {
        KtDbViewport *overall = nullptr;
        if (ktdbOpenObjectAs(TavoLayoutUtil::getOverAllViewportId(db), overall, KtDb::kForRead)
                    != Tavo::eOk
            || !overall)
            return kPageSetupStatusError;
        target = overall->viewTarget();
        direction = overall->viewDirection();
        gsView = overall->getGsView();
        (void)overall->close();
    }
    if (!gsView)
        return kPageSetupStatusError;

    KtGsView *shownView = nullptr;
    KtGePoint3d worldFirst;
    KtGePoint3d worldSecond;
    if (show && first && second) {
        const KtGeVector3d up = gsView->upVector().normal();
        const KtGeVector3d towards = direction.normal();
        const KtGeVector3d xAxis = up.crossProduct(towards).normal();
        KtGeVector3d zAxis = towards;
        zAxis.negate();
        KtGeMatrix3d toWorld;
        toWorld.setCoordSystem(target, xAxis, up, zAxis);
        worldFirst = KtGePoint3d(first[0], first[1], 0.0);
        worldSecond = KtGePoint3d(second[0], second[1], 0.0);
        worldFirst.transformBy(toWorld);
        worldSecond.transformBy(toWorld);
        shownView = gsView;
    }
    if (!device->setAlphaFillRect(shownView, worldFirst, worldSecond, db->tilemode()))
        return kPageSetupStatusError;
    KtGsDCRect rect;
    gsView->getViewport(rect);
    (void)device->update(&rect);
    return kPageSetupStatusNormal;
}
