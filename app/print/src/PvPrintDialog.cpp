// The plot dialog over the system print dialog.
#include "PvPrintDialog.h"

#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotDataManager.h"
#include "PvPrintPanelAccessory.h"
#include "PvProgramPaths.h"
#include "PvSystemPrinters.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QLocale>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

/// The configuration every PDF destination prints through.
const wchar_t kPvPdfPlotConfig[] = L"DWG to PDF.pc5";

PvPrintDialog::PreviewOpener &pvPreviewOpener()
{
    static PvPrintDialog::PreviewOpener opener;
    return opener;
}

/// The folder of previewed files: the program's cache folder, else the system's temporary one.
QString pvPreviewFolder()
{
    wchar_t buffer[1024] = {};
    const DWORD length = GetTempPath(1024, buffer);
    QString folder =
            length > 0 && length < 1024 ? QString::fromWCharArray(buffer, int(length)) : QString();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::tempPath();
    return folder;
}

/// A paper of no standard size in the units of the locale's measurement system: whole
/// millimetres under a metric one, hundredths of an inch under any other.
QPageSize pvCustomPageSize(const QSizeF &points, const QLocale &locale)
{
    if (points.width() <= 0.0 || points.height() <= 0.0)
        return {};
    if (locale.measurementSystem() == QLocale::MetricSystem) {
        const double perMillimetre = 72.0 / 25.4;
        return QPageSize(QSizeF(std::round(points.width() / perMillimetre),
                                std::round(points.height() / perMillimetre)),
                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    }
    return QPageSize(QSizeF(std::round(points.width() * 100.0 / 72.0) / 100.0,
                            std::round(points.height() * 100.0 / 72.0) / 100.0),
                     QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

/// The orientation codes of the plot dialogs: 1 portrait, 2 landscape, 3 and 4 reversed.
int pvOrientationCodeOf(const QPrinter &printer)
{
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

} // namespace

PvPrintDialog::PvPrintDialog(QWidget *parent)
    // The base only refers to its printer: the dialog deletes it.
    : QAbstractPrintDialog(new QPrinter, parent), m_pPlotDataManager(new PvPlotDataManager(this))
{
    setAttribute(Qt::WA_DontShowOnScreen);
    m_bPrintToPrinter = false;
    // The printer driver draws in points.
    printer()->setResolution(72);
    (void)m_pPlotDataManager->initPlotData();
    // The panel opens on the plot's paper, upright: a paper the user changes to there is the
    // plot's from then on.
    PvPlotConfigContext *context = m_pPlotDataManager->liveConfigContext();
    if (const PvPlotConfigData *record = context ? context->getPlotConfigData() : nullptr) {
        const double width = record->paperSizeX;
        const double height = record->paperSizeY;
        if (width > 0.0 && height > 0.0) {
            const QPageSize paper(QSizeF(std::min(width, height), std::max(width, height)),
                                  QPageSize::Millimeter);
            if (paper.isValid())
                (void)printer()->setPageSize(paper);
        }
    }
    m_openedPageSize = printer()->pageLayout().pageSize();
    const int code = m_pPlotDataManager->m_nOrientationCode;
    printer()->setPageOrientation(code == 2 || code == 4 ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
}

PvPrintDialog::~PvPrintDialog()
{
    QPointer<QPrintDialog> panel = m_pPanel;
    closePrintPanel();
    // A panel that no longer runs goes now, before the printer it refers to.
    if (panel && !panel->isVisible())
        delete panel.data();
    delete m_pPlotDataManager;
    m_pPlotDataManager = nullptr;
    delete printer();
}

void PvPrintDialog::setPreviewOpener(PreviewOpener opener)
{
    pvPreviewOpener() = std::move(opener);
}

int PvPrintDialog::exec()
{
    ++m_nRunDepth;
    QDialog::setVisible(true);
    for (;;) {
        const int code = openPrintPanel(Qt::ApplicationModal);
        if (code >= 0) {
            closePrintPanel();
            QDialog::setVisible(false);
            break;
        }
        // Stopped for a window pick: the panel is kept for the run the pick ends with.
        const int shownBefore = m_nShownAfterPick;
        m_pPlotDataManager->OnSelChangePrintableArea();
        if (m_nShownAfterPick != shownBefore)
            break;
        // No pick ran, or it never brought the panel back: the panel comes back here, or the
        // user would be left with neither panel nor print.
        m_bChoosingWindow = false;
    }
    --m_nRunDepth;
    return result();
}

void PvPrintDialog::setVisible(bool visible)
{
    if (visible == !m_pPanel.isNull())
        return;
    QDialog::setVisible(visible);
    if (visible) {
        Qt::WindowModality modality = windowModality();
        if (modality == Qt::NonModal)
            modality = parentWidget() ? Qt::WindowModal : Qt::ApplicationModal;
        (void)openPrintPanel(modality);
    } else if (m_pPanel) {
        closePrintPanel();
    }
}

void PvPrintDialog::done(int result)
{
    QDialog::done(result);
    if (result == QDialog::Accepted)
        emit accepted(printer());
}

void PvPrintDialog::setOption(PrintDialogOption option, bool on)
{
    if (testOption(option) != on)
        setEnabledOptions(enabledOptions() ^ option);
}

void PvPrintDialog::setOptions(PrintDialogOptions options)
{
    setEnabledOptions(options);
}

bool PvPrintDialog::testOption(PrintDialogOption option) const
{
    return isOptionEnabled(option);
}

QAbstractPrintDialog::PrintDialogOptions PvPrintDialog::options() const
{
    return enabledOptions();
}

int PvPrintDialog::openPrintPanel(Qt::WindowModality modality)
{
    // Pending work first: a window pick's zero-time slot may put a kept panel away here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                    | QEventLoop::ExcludeSocketNotifiers);
    if (!m_pPanel) {
        m_pPanel = new QPrintDialog(printer(), parentWidget());
        m_pPanel->setMinMax(minPage(), maxPage());
        if (printRange() == QAbstractPrintDialog::PageRange)
            m_pPanel->setFromTo(fromPage(), toPage());
        // The plot has one page: the panel offers no page range of its own, but its paper.
        // After the range, which offers the range controls again.
        QAbstractPrintDialog::PrintDialogOptions panelOptions = options();
        panelOptions &= ~QAbstractPrintDialog::PrintPageRange;
        panelOptions |= QAbstractPrintDialog::PrintShowPageSize;
        m_pPanel->setOptions(panelOptions);

        m_pAccessory = new PrintPanelAccessoryController;
        m_pAccessory->setWindowTitle(tr("Plot Options"));
        m_pAccessory->setPlotDataManager(m_pPlotDataManager);
        QPrintDialog *panel = m_pPanel;
        connect(m_pAccessory, &PrintPanelAccessoryController::stopModal, panel,
                [panel]() { panel->done(kChooseWindowCode); });
        m_pPanel->setOptionTabs({m_pAccessory.data()});
        if (auto *buttons = m_pPanel->findChild<QDialogButtonBox *>()) {
            QPushButton *preview = buttons->addButton(tr("Preview"), QDialogButtonBox::ActionRole);
            preview->setObjectName(QStringLiteral("previewButton"));
            connect(preview, &QPushButton::clicked, panel,
                    [panel]() { panel->done(kPreviewCode); });
        }
        connect(m_pPanel, &QDialog::finished, this, &PvPrintDialog::panelFinished);
    }
    if (modality != Qt::ApplicationModal && parentWidget()) {
        m_bSheet = true;
        m_pPanel->setWindowModality(Qt::WindowModal);
        m_pPanel->open();
        return -1;
    }
    if (modality == Qt::NonModal)
        qWarning("A print dialog without a parent window runs modally.");
    m_bSheet = false;
    m_pPanel->setWindowModality(Qt::ApplicationModal);
    QPointer<PvPrintDialog> alive(this);
    const int code = m_pPanel->exec();
    // A panel put away while it ran ends as cancelled.
    if (!alive)
        return QDialog::Rejected;
    printPanelDidEnd(code);
    return code;
}

void PvPrintDialog::panelFinished(int code)
{
    if (!m_bSheet)
        return;
    m_bSheet = false;
    printPanelDidEnd(code);
    if (code >= 0) {
        closePrintPanel();
        QDialog::setVisible(false);
    } else {
        m_pPlotDataManager->OnSelChangePrintableArea();
    }
}

void PvPrintDialog::closePrintPanel()
{
    if (!m_pPanel)
        return;
    QPrintDialog *panel = m_pPanel;
    m_pPanel = nullptr;
    m_pAccessory = nullptr;
    panel->disconnect(this);
    // A panel still running ends its own loop first; deleting it inside that loop would pull
    // the dialog out from under it.
    if (panel->isVisible())
        panel->done(QDialog::Rejected);
    panel->deleteLater();
}

void PvPrintDialog::printPanelDidEnd(int code)
{
    QPrinter *device = printer();
    PvPlotDataManager *manager = m_pPlotDataManager;
    manager->m_pPrintInfo = device;
    if (code == QDialog::Rejected) {
        manager->m_chosenPaperSize = QSizeF();
        manager->OnCancel();
        return;
    }
    if (code != QDialog::Accepted && code != kPreviewCode)
        return;

    // Page range: a panel that printed every page reports none, or a range from the first page
    // to the last one there is.
    if (device->printRange() == QPrinter::PageRange && device->fromPage() > 0) {
        const int from = device->fromPage();
        int to = device->toPage() < 0 ? INT_MAX : device->toPage();
        if (from == 1 && (to == INT_MAX || to == maxPage())) {
            setPrintRange(QAbstractPrintDialog::AllPages);
            setFromTo(0, 0);
        } else {
            if (maxPage() < to)
                to = maxPage();
            setPrintRange(QAbstractPrintDialog::PageRange);
            setFromTo(from, to < from ? from : to);
        }
    } else if (device->printRange() == QPrinter::AllPages) {
        setPrintRange(QAbstractPrintDialog::AllPages);
        setFromTo(0, 0);
    }

    manager->m_nCopies = device->copyCount();
    device->setCopyCount(manager->m_nCopies);

    const QPageSize chosenSize = device->pageLayout().pageSize();
    if (chosenSize.id() == QPageSize::Custom) {
        const QPageSize local = pvCustomPageSize(chosenSize.size(QPageSize::Point), QLocale());
        if (local.isValid() && !local.isEquivalentTo(chosenSize))
            device->setPageSize(local);
    }

    // The plot turns the drawing on the page itself: the printer keeps its paper upright and
    // the manager takes the orientation.
    const int orientationCode = pvOrientationCodeOf(*device);
    device->setPageOrientation(QPageLayout::Portrait);
    manager->m_nOrientationCode = orientationCode;
    manager->OnOrientation();
    const QPageSize panelPaper = device->pageLayout().pageSize();
    manager->m_strPaperId = pvPaperIdOfPageSize(panelPaper);
    // A paper the panel opened on is the layout's, which the plot finds on its device by the
    // layout's own name; only one the user changed to takes its place.
    const QSizeF paperSize = panelPaper.size(QPageSize::Millimeter);
    manager->m_chosenPaperSize =
            panelPaper.isValid() && !panelPaper.isEquivalentTo(m_openedPageSize)
                    ? QSizeF(std::min(paperSize.width(), paperSize.height()),
                             std::max(paperSize.width(), paperSize.height()))
                    : QSizeF();

    if (code == kPreviewCode) {
        printPreview();
        return;
    }
    if (device->outputFormat() == QPrinter::PdfFormat && !device->outputFileName().isEmpty()) {
        manager->setPrintDevice(device);
        manager->DoPrint(kPvPdfPlotConfig);
        // The record outlives the dialog and its printer.
        manager->setPrintDevice(nullptr);
        return;
    }
    // A printer: the creator prints on it by its queue name, the one the print server knows
    // it by, never the name a user reads.
    m_bPrintToPrinter = true;
    const QString id = pvPrinterIdOf(device->printerName());
    if (id != device->printerName())
        device->setPrinterName(id);
    manager->setPrintDevice(device);
}

void PvPrintDialog::printPreview()
{
    QPrinter *device = printer();
    // A name the system makes and holds at once: no other program can take it in between.
    QTemporaryFile file(pvPreviewFolder() + QStringLiteral("/XXXXXXtemp.PDF"));
    file.setAutoRemove(false);
    if (!file.open()) {
        qWarning("The preview file could not be made in %s.", qPrintable(pvPreviewFolder()));
        return;
    }
    const QString path = file.fileName();
    file.close();

    const QPrinter::OutputFormat format = device->outputFormat();
    const QString printerName = device->printerName();
    const QString fileName = device->outputFileName();
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setOutputFileName(path);
    m_pPlotDataManager->setPrintDevice(device);
    m_pPlotDataManager->DoPrint(kPvPdfPlotConfig);
    m_pPlotDataManager->setPrintDevice(nullptr);
    // The next run shows the destination the user chose, not the preview's file.
    device->setOutputFileName(fileName);
    if (format == QPrinter::NativeFormat) {
        device->setOutputFormat(QPrinter::NativeFormat);
        device->setPrinterName(printerName);
    }

    const QUrl url = QUrl::fromLocalFile(path);
    const PreviewOpener &opener = pvPreviewOpener();
    if (!(opener ? opener(url) : QDesktopServices::openUrl(url)))
        qWarning("The preview %s could not be opened.", qPrintable(path));
}

void PvPrintDialog::hideWindowBeforeChooseWindow()
{
    m_bChoosingWindow = true;
    if (!m_pPanel)
        return;
    QTimer::singleShot(0, this, &PvPrintDialog::slotChooseWindow);
    m_pPanel->hide();
}

void PvPrintDialog::showWindowAfterChooseWindow()
{
    m_bChoosingWindow = false;
    ++m_nShownAfterPick;
    (void)exec();
}

void PvPrintDialog::newPlotSetup()
{
    QTimer::singleShot(0, this, [this]() {
        m_pPlotDataManager->OnNewPlotSettings();
        if (m_pAccessory)
            m_pAccessory->updatePageSetupUI();
    });
}

void PvPrintDialog::slotChooseWindow()
{
    if (m_pPanel) {
        if (m_pAccessory)
            m_pAccessory->updateViewDisplay();
        closePrintPanel();
    }
    // The pick that put the panel away is still waiting for its corners: a second one inside
    // it would take the corners and leave the first to ask again.
    if (!m_bChoosingWindow)
        m_pPlotDataManager->OnBtChooseWindow(false);
}
