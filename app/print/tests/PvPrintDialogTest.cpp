// The plot dialog as a user meets it: the system print dialog with the plot options as a tab,
// its buttons clicked, over a document of the test's own and a printer list without printers.
#include "PvPrintDialog.h"

#include "PvPlotDataManager.h"
#include "PvPrintPanelAccessory.h"
#include "PvPrintTestSupport.h"
#include "PvProgramPaths.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

/// Runs answer on the print dialog's panel once it is the active modal window; a panel that
/// does not come within 10 s fails the test, and whatever modal window is up is then closed.
void pvPrintDlgWhenPanelShows(const std::function<void(QPrintDialog &)> &answer)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, answer]() {
        auto *panel = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!panel || !panel->isVisible()) {
            if (clock->elapsed() < 10000)
                return;
            ADD_FAILURE() << "the print panel did not show";
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                modal->reject();
        } else {
            answer(*panel);
        }
        timer->deleteLater();
        timer->stop();
    });
    timer->start();
}

QPushButton *pvPrintDlgButton(QPrintDialog &panel, QDialogButtonBox::StandardButton which)
{
    auto *buttons = panel.findChild<QDialogButtonBox *>();
    return buttons ? buttons->button(which) : nullptr;
}

void pvPrintDlgClick(QAbstractButton *button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

/// Whether the plot data manager does its work yet (initPlotData always answers true then); it
/// binds the active document's record, which it resets.
bool pvPrintDlgManagerBuilt()
{
    PvPlotDataManager probe;
    return probe.initPlotData();
}

class PvPrintDialogTest : public PvPrintDocumentTest
{
protected:
    void SetUp() override
    {
        PvPrintDocumentTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Previews go to the cache folder: one of the test's own.
        savedCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", folder.path().toLocal8Bit() + "/cache");
        PvPrintDialog::setPreviewOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }

    void TearDown() override
    {
        PvPrintDialog::setPreviewOpener({});
        qputenv("XDG_CACHE_HOME", savedCache);
        PvPrintDocumentTest::TearDown();
    }

    QString cacheFolder() const
    {
        wchar_t buffer[1024] = {};
        const DWORD length = GetTempPath(1024, buffer);
        return QString::fromWCharArray(buffer, int(length));
    }

    PvFakePrintSystem printers;
    QTemporaryDir folder;
    QByteArray savedCache;
    QList<QUrl> opened;
};

TEST_F(PvPrintDialogTest, ThePanelCarriesThePlotOptionsAndCancelPrintsNothing)
{
    PvPrintDialog dialog;
    record().plotConfig = L"DWG to PDF.pc5";
    bool shown = false;
    pvPrintDlgWhenPanelShows([&](QPrintDialog &panel) {
        shown = true;
        // The dialog's own window never shows; the panel is the system's print dialog.
        EXPECT_TRUE(dialog.testAttribute(Qt::WA_DontShowOnScreen));
        EXPECT_EQ(dialog.printPanel(), &panel);
        EXPECT_EQ(panel.printer(), dialog.printer());
        auto *accessory = panel.findChild<PrintPanelAccessoryController *>();
        EXPECT_NE(accessory, nullptr);
        auto *tabs = accessory
                             ? qobject_cast<QTabWidget *>(accessory->parentWidget()->parentWidget())
                             : nullptr;
        EXPECT_TRUE(tabs
                    && tabs->tabText(tabs->indexOf(accessory)) == QLatin1String("Plot Options"));
        // One page is plotted: the panel offers no page range, but the paper.
        EXPECT_FALSE(panel.testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_TRUE(panel.testOption(QAbstractPrintDialog::PrintShowPageSize));
        EXPECT_NE(panel.findChild<QPushButton *>(QStringLiteral("previewButton")), nullptr);
        pvPrintDlgClick(pvPrintDlgButton(panel, QDialogButtonBox::Cancel));
    });
    (void)dialog.exec();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(dialog.printToPrinter());
    EXPECT_EQ(dialog.printPanel(), nullptr);
    EXPECT_FALSE(dialog.isRunning());
    EXPECT_EQ(dialog.plotDataManager()->m_pPrintInfo, dialog.printer());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QDir(cacheFolder()).entryList(QDir::Files).isEmpty());
    // The manager's cancel resets the record (read before the probe below binds the record).
    const bool reset = record().plotConfig.empty();
    if (!pvPrintDlgManagerBuilt())
        GTEST_SKIP() << "the plot data manager's OnCancel is not there yet";
    EXPECT_TRUE(reset);
}

TEST_F(PvPrintDialogTest, OkWithAPdfFileGivesThePanelsChoicesToThePrinterAndTheManager)
{
    PvPrintDialog dialog;
    dialog.printer()->setPageSize(QPageSize(QPageSize::A3));
    dialog.printer()->setPageOrientation(QPageLayout::Landscape);
    const QString path = folder.path() + QStringLiteral("/Plan-Model.pdf");
    pvPrintDlgWhenPanelShows([&](QPrintDialog &panel) {
        auto *file = panel.findChild<QLineEdit *>(QStringLiteral("filename"));
        auto *copies = panel.findChild<QSpinBox *>(QStringLiteral("copies"));
        ASSERT_TRUE(file && file->isEnabled()) << "no PDF file destination";
        ASSERT_NE(copies, nullptr);
        file->selectAll();
        QTest::keyClicks(file, path);
        copies->setValue(2);
        pvPrintDlgClick(pvPrintDlgButton(panel, QDialogButtonBox::Ok));
    });
    (void)dialog.exec();
    QPrinter *printer = dialog.printer();
    EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer->outputFileName(), path);
    EXPECT_FALSE(dialog.printToPrinter());
    PvPlotDataManager *manager = dialog.plotDataManager();
    EXPECT_EQ(manager->m_pPrintInfo, printer);
    EXPECT_EQ(manager->m_nCopies, 2);
    EXPECT_EQ(printer->copyCount(), 2);
    // The manager takes landscape, and the PDF page is the plot's paper laid wide: the plot is
    // not turned on it.
    EXPECT_EQ(manager->m_nOrientationCode, 2);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
    const QSizeF page = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_GT(record().paperSizeX, record().paperSizeY);
    EXPECT_NEAR(page.width(), record().paperSizeX, 0.5);
    EXPECT_NEAR(page.height(), record().paperSizeY, 0.5);
    EXPECT_EQ(record().plotRotation, 0);
    EXPECT_EQ(manager->m_strPaperId, QStringLiteral("iso-a3"));
    EXPECT_EQ(printer->printRange(), QPrinter::AllPages);
    EXPECT_EQ(dialog.fromPage(), 0);
    EXPECT_EQ(dialog.toPage(), 0);
    EXPECT_TRUE(opened.isEmpty());
    // The printed record no longer refers to the dialog's printer, which goes with the dialog.
    EXPECT_EQ(record().printDevice, nullptr);
}

TEST_F(PvPrintDialogTest, ThePaperChangedToInThePanelIsThePlotsAndTheLayoutKeepsItsOwn)
{
    struct Case
    {
        const char *name;
        /// The panel's paper, or Custom for the one it opened on; and its orientation.
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        const wchar_t *plotted;
        double width, height;
        /// The printable area's left edge: the upright paper's top margin on a turned paper.
        double left;
    };

    // The layout: ANSI A upright, turned a quarter (landscape). A turned paper is named as the
    // device names the paper of its shape; one the device does not list is laid as it is.
    const Case cases[] = {
            {"the layout's paper", QPageSize::Custom, QPageLayout::Landscape,
             L"ANSI_A_(11.00_x_8.50_Inches)", 279.4, 215.9, 17.79375},
            {"A3 landscape", QPageSize::A3, QPageLayout::Landscape, L"ISO_A3_(420.00_x_297.00_MM)",
             420, 297, 17.79375},
            {"A3 portrait", QPageSize::A3, QPageLayout::Portrait, L"ISO_A3_(297.00_x_420.00_MM)",
             297, 420, 5.79375},
            {"A5 landscape, not on the device", QPageSize::A5, QPageLayout::Landscape,
             L"A5_(210.00_x_148.00_MM)", 210, 148, 17.79375},
    };
    ASSERT_TRUE(setCurrentLayout(L"Layout1"));
    PvPlotConfigData data =
            plotData(L"DWG to PDF.pc5", L"ANSI_A_(8.50_x_11.00_Inches)", 215.9, 279.4, 1, 5);
    data.plotType = 5;
    ASSERT_TRUE(setLayoutPlotSettings(L"Layout1", data));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvPrintDialog dialog;
        QPrinter *printer = dialog.printer();
        // The panel opens on the layout's paper, as the layout lays it.
        EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::Letter);
        EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder.path() + QStringLiteral("/Plan-Layout1.pdf"));
        if (c.paper != QPageSize::Custom)
            EXPECT_TRUE(printer->setPageSize(QPageSize(c.paper)));
        printer->setPageOrientation(c.orientation);
        dialog.printPanelDidEnd(QDialog::Accepted);

        EXPECT_EQ(record().paperSize.toStdWString(), std::wstring(c.plotted));
        EXPECT_NEAR(record().paperSizeX, c.width, 1e-6);
        EXPECT_NEAR(record().paperSizeY, c.height, 1e-6);
        // The device's margins, turned with the paper as the sheet printed turned is read.
        EXPECT_NEAR(record().leftMarginX, c.left, 1e-6);
        EXPECT_NEAR(record().printableWidth, c.width - 5.79375 - 17.79375, 1e-6);
        EXPECT_EQ(record().plotRotation, 0);
        // The PDF page is the plotted paper.
        const QSizeF page = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
        EXPECT_NEAR(page.width(), c.width, 0.5);
        EXPECT_NEAR(page.height(), c.height, 0.5);
        const bool edited = editLayout(L"Layout1", [](KtDbLayout &layout) {
            const wchar_t *media = nullptr;
            double width = 0.0, height = 0.0;
            EXPECT_EQ(layout.getCanonicalMediaName(media), Tavo::eOk);
            EXPECT_EQ(std::wstring(media ? media : L""), L"ANSI_A_(8.50_x_11.00_Inches)");
            (void)layout.getPlotPaperSize(width, height);
            EXPECT_NEAR(width, 215.9, 1e-6);
            EXPECT_NEAR(height, 279.4, 1e-6);
        });
        EXPECT_TRUE(edited);
    }
}

TEST_F(PvPrintDialogTest, PreviewWritesAFreshTemporaryPdfInTheCacheFolderAndOpensIt)
{
    QStringList files;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        PvPrintDialog dialog;
        pvPrintDlgWhenPanelShows([](QPrintDialog &panel) {
            pvPrintDlgClick(panel.findChild<QPushButton *>(QStringLiteral("previewButton")));
        });
        (void)dialog.exec();
        EXPECT_FALSE(dialog.printToPrinter());
        ASSERT_EQ(opened.size(), run + 1);
        const QString file = opened.last().toLocalFile();
        EXPECT_TRUE(opened.last().isLocalFile());
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(cacheFolder()).absoluteFilePath());
        EXPECT_TRUE(file.endsWith(QLatin1String("temp.PDF")));
        EXPECT_EQ(QFileInfo(file).fileName().size(), 14);
        // The name is the system's and held from the start: the file is there to print into.
        EXPECT_TRUE(QFileInfo::exists(file));
        // The panel's own destination comes back for the next run.
        EXPECT_NE(dialog.printer()->outputFileName(), file);
        files << file;
    }
    EXPECT_NE(files[0], files[1]);
}

TEST_F(PvPrintDialogTest, APrinterDestinationLeavesThePrintToTheCreator)
{
    PvPrintDialog dialog;
    QPrinter *printer = dialog.printer();
    // What the panel leaves for a printer: no output file. A build machine has no printer for
    // the printer object to name, so the end of the run is given directly.
    printer->setOutputFileName(QString());
    printer->setPrintRange(QPrinter::PageRange);
    dialog.setMinMax(1, 3);
    printer->setFromTo(2, 5);
    dialog.printPanelDidEnd(QDialog::Accepted);
    EXPECT_TRUE(dialog.printToPrinter());
    EXPECT_EQ(dialog.plotDataManager()->m_pPrintInfo, printer);
    QPrinter *const held = record().printDevice;
    EXPECT_TRUE(opened.isEmpty());
    // A range beyond the dialog's last page ends there.
    EXPECT_EQ(dialog.printRange(), QAbstractPrintDialog::PageRange);
    EXPECT_EQ(dialog.fromPage(), 2);
    EXPECT_EQ(dialog.toPage(), 3);
    if (!pvPrintDlgManagerBuilt())
        GTEST_SKIP() << "the plot data manager's setPrintDevice is not there yet";
    // The creator prints on the printer through the record.
    EXPECT_EQ(held, printer);
}

TEST_F(PvPrintDialogTest, ARangeOfEveryPageIsAllPages)
{
    struct Case
    {
        int from;
        int to;
        QAbstractPrintDialog::PrintRange range;
        int fromPage;
        int toPage;
    };

    const Case cases[] = {
            {1, 3, QAbstractPrintDialog::AllPages, 0, 0},
            {1, 2, QAbstractPrintDialog::PageRange, 1, 2},
            {2, 3, QAbstractPrintDialog::PageRange, 2, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from * 10 + c.to);
        PvPrintDialog dialog;
        QPrinter *printer = dialog.printer();
        printer->setOutputFileName(QString());
        printer->setPrintRange(QPrinter::PageRange);
        dialog.setMinMax(1, 3);
        printer->setFromTo(c.from, c.to);
        dialog.printPanelDidEnd(QDialog::Accepted);
        EXPECT_EQ(dialog.printRange(), c.range);
        EXPECT_EQ(dialog.fromPage(), c.fromPage);
        EXPECT_EQ(dialog.toPage(), c.toPage);
    }
}

TEST_F(PvPrintDialogTest, APaperOfNoStandardSizeIsTakenInTheLocalesUnits)
{
    const QLocale saved;
    const auto endWith = [](QLocale::Country country) {
        QLocale::setDefault(QLocale(QLocale::AnyLanguage, country));
        PvPrintDialog dialog;
        QPrinter *printer = dialog.printer();
        printer->setOutputFileName(QString());
        EXPECT_TRUE(printer->setPageSize(
                QPageSize(QSizeF(600, 800), QPageSize::Point, QString(), QPageSize::ExactMatch)));
        dialog.printPanelDidEnd(QDialog::Accepted);
        return printer->pageLayout().pageSize();
    };
    // 600 x 800 points are 211.7 x 282.2 millimetres: whole millimetres under a metric locale.
    const QPageSize metric = endWith(QLocale::Germany);
    EXPECT_EQ(metric.definitionUnits(), QPageSize::Millimeter);
    EXPECT_EQ(metric.definitionSize(), QSizeF(212, 282));
    // 8.33 x 11.11 inches lie within a point of the size: the printer keeps its own.
    const QPageSize imperial = endWith(QLocale::UnitedStates);
    EXPECT_EQ(imperial.sizePoints(), QSize(600, 800));
    QLocale::setDefault(saved);
}

TEST_F(PvPrintDialogTest, AWindowPickEndsTheRunAndTheSamePanelComesBack)
{
    PvPrintDialog dialog;
    QPrintDialog *first = nullptr;
    QPrintDialog *second = nullptr;
    pvPrintDlgWhenPanelShows([&](QPrintDialog &panel) {
        first = &panel;
        auto *accessory = panel.findChild<PrintPanelAccessoryController *>();
        ASSERT_NE(accessory, nullptr);
        // No pick starts for the plot area chosen, so the panel comes back at once.
        pvPrintDlgWhenPanelShows([&](QPrintDialog &again) {
            second = &again;
            pvPrintDlgClick(pvPrintDlgButton(again, QDialogButtonBox::Cancel));
        });
        emit accessory->stopModal();
    });
    (void)dialog.exec();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_FALSE(dialog.printToPrinter());
    EXPECT_EQ(dialog.printPanel(), nullptr);
}

} // namespace
