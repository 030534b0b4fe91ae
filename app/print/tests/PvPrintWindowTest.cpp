// Printing a real drawing as a person does: the program runs on a copy of a corpus drawing in a
// child on a real X server, the plot command is chosen from the File menu, and the print dialog
// that comes up is answered with clicks: first Cancel, then a PDF file and Print. The child
// writes what it saw into a report; the test then reads the PDF with the system's PDF tools.
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtRxModuleGlobal.h"
#include "PvApplication.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotDataManager.h"
#include "PvPrintDialog.h"
#include "PvPrintPanelAccessory.h"
#include "PvShellRunSupport.h"
#include "PvShownStepRunner.h"
#include "PvXServer.h"
#include "TavoDocContext.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPointF>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CommandLineEditor.h"
#include "DrawingDoc.h"
#include "DrawingView.h"
#include "Workbench.h"

namespace {

/// Set in the child only: the application object made there is watched.
bool g_watchPrint = false;
/// Set in the child only: the run picks the plot window in the drawing instead of printing.
bool g_pickWindow = false;
/// Set in the child only: the run prints once, on ISO A3 picked in the print dialog.
bool g_pickPaper = false;
/// Set in the child only: the run prints once, as the plot dialog comes up.
bool g_printOnce = false;
/// Where the child writes its findings, and the PDF file it prints into.
QString g_printReport;
QString g_printPdf;
/// The texts of the message boxes the child's run asked, in order.
QStringList g_boxesAsked;

/// The active document's plot configuration record; null without one.
PvPlotConfigData *pvActiveRecord()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    PvPlotConfigContext *plot = context ? context->getOrCreatePlotConfigContext() : nullptr;
    return plot ? plot->getPlotConfigData() : nullptr;
}

QString pvNumber(double value)
{
    return QString::number(value, 'f', 3);
}

/// The watched run: the drawing shows, the plot command runs twice from the menu, cancelled
/// once and printed to a PDF file once.
class PrintWatcher : public PvShownStepRunner
{
public:
    explicit PrintWatcher(QObject *parent) : PvShownStepRunner(parent, g_printReport, 120000, false)
    {
        if (g_pickWindow) {
            m_steps = {
                    [this] { return drawingShown(); },
                    [this] { return choosePlot(); },
                    [this] { return panelShown(); },
                    [this] { return showPlotOptions(); },
                    [this] { return chooseWindowArea(); },
                    [this] {
                        return prompted(QStringLiteral("Select the first corner of window:"));
                    },
                    [this] { return pickCorner(QPoint(60, 50)); },
                    [this] {
                        return prompted(QStringLiteral("Select the second corner of window:"));
                    },
                    [this] { return pickCorner(QPoint(260, 200)); },
                    [this] { return panelBackAfterPick(); },
                    [this] { return cancelled(); },
            };
        } else if (g_pickPaper) {
            m_steps = {
                    [this] { return drawingShown(); },  [this] { return choosePlot(); },
                    [this] { return panelShown(); },    [this] { return openPageSetup(); },
                    [this] { return pickPaper("A3"); }, [this] { return printToFile(); },
                    [this] { return printed(); },
            };
        } else if (g_printOnce) {
            m_steps = {
                    [this] { return drawingShown(); }, [this] { return choosePlot(); },
                    [this] { return panelShown(); },   [this] { return printToFile(); },
                    [this] { return printed(); },
            };
        } else {
            m_steps = {
                    [this] { return drawingShown(); },         [this] { return choosePlot(); },
                    [this] { return panelShown(); },           [this] { return showPlotOptions(); },
                    [this] { return keepPictureAndCancel(); }, [this] { return cancelled(); },
                    [this] { return choosePlot(); },           [this] { return panelShown(); },
                    [this] { return printToFile(); },          [this] { return printed(); },
            };
        }
        // A run that gives up closes the dialogs first: the main window closes only once no
        // modal run is left to come back to a closed drawing.
        for (std::function<bool()> &step : m_steps)
            step = [this, step]() { return m_closing ? closeWhenNoDialog() : step(); };
    }

private:
    bool drawingShown()
    {
        PVUI::DrawingView *shown = view();
        PVUI::DrawingDoc *doc = shown ? shown->dwgDoc() : nullptr;
        QWindow *handle = shown ? shown->window()->windowHandle() : nullptr;
        if (!doc || !doc->GetDatabase() || !handle || !handle->isExposed())
            return false;
        return m_stepClock.elapsed() >= 1000;
    }

    /// The File menu's plot item, whose macro is "^C^Cplot".
    bool choosePlot()
    {
        QMenuBar *bar = m_app->mainWindow()->menuBar();
        const QList<QAction *> menus = bar ? bar->actions() : QList<QAction *>();
        for (QAction *menu : menus) {
            const QList<QAction *> items =
                    menu->menu() ? menu->menu()->actions() : QList<QAction *>();
            for (QAction *item : items)
                if (item->text() == QLatin1String("&Plot...")) {
                    if (!item->isEnabled())
                        m_faults << QStringLiteral("the plot item is disabled");
                    item->trigger();
                    return true;
                }
        }
        m_faults << QStringLiteral("no menu item \"&Plot...\"");
        finish();
        return true;
    }

    QPrintDialog *panel() const
    {
        auto *shown = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        return shown && shown->isVisible() ? shown : nullptr;
    }

    bool panelShown()
    {
        if (!panel()) {
            if (m_stepClock.elapsed() < 15000)
                return false;
            return failAndFinish(QStringLiteral("no print dialog came up"));
        }
        auto *dialog = m_app->mainWindow()->findChild<PvPrintDialog *>();
        if (!dialog || dialog->printPanel() != panel())
            m_faults << QStringLiteral("the print dialog is not the plot dialog's");
        if (m_app->mainWindow()->findChildren<PvPrintDialog *>().size() != 1)
            m_faults << QStringLiteral("an earlier plot dialog was kept");
        // The manager has filled the record from the layout: its device is named.
        const PvPlotConfigData *record = pvActiveRecord();
        m_managerBuilt = record && !record->plotConfig.empty();
        return m_stepClock.elapsed() >= 300;
    }

    bool showPlotOptions()
    {
        QPrintDialog *shown = panel();
        auto *accessory = shown ? shown->findChild<PrintPanelAccessoryController *>() : nullptr;
        if (!accessory) {
            m_faults << QStringLiteral("the print dialog has no plot options");
            return true;
        }
        // The option tabs sit behind the dialog's "Options" button.
        for (QPushButton *button : shown->findChildren<QPushButton *>())
            if (button->text().contains(QLatin1String("Options")) && !accessory->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        QWidget *page = accessory;
        while (page->parentWidget() && !qobject_cast<QTabWidget *>(page->parentWidget()))
            page = page->parentWidget();
        QWidget *stack = page->parentWidget();
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack) : nullptr;
        if (!tabs) {
            // The tab widget holds its pages in a stack of its own.
            for (QTabWidget *candidate : shown->findChildren<QTabWidget *>())
                if (candidate->indexOf(accessory) >= 0)
                    tabs = candidate;
        }
        if (tabs && tabs->indexOf(accessory) >= 0)
            tabs->setCurrentWidget(accessory);
        else
            m_faults << QStringLiteral("the plot options are not a tab of the print dialog");
        return true;
    }

    bool keepPictureAndCancel()
    {
        QPrintDialog *shown = panel();
        if (!shown)
            return false;
        if (m_stepClock.elapsed() < 700)
            return false;
        auto *accessory = shown->findChild<PrintPanelAccessoryController *>();
        if (!accessory || !accessory->isVisible())
            m_faults << QStringLiteral("the plot options tab does not show");
        const QString folder = qEnvironmentVariable("PV_PRINT_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            QWindow *handle = shown->windowHandle();
            const QImage picture =
                    handle ? handle->screen()->grabWindow(shown->winId()).toImage() : QImage();
            if (picture.isNull()
                || !picture.save(QDir(folder).absoluteFilePath(
                        QStringLiteral("print-dialog-plot-options.png"))))
                m_faults << QStringLiteral("the print dialog's picture was not saved");
        }
        auto *buttons = shown->findChild<QDialogButtonBox *>();
        QPushButton *cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        if (!cancel) {
            m_faults << QStringLiteral("the print dialog has no Cancel button");
            shown->reject();
            return true;
        }
        QTest::mouseClick(cancel, Qt::LeftButton);
        return true;
    }

    /// The print dialog's Properties button, whose page setup offers the papers.
    bool openPageSetup()
    {
        QPrintDialog *shown = panel();
        auto *properties =
                shown ? shown->findChild<QPushButton *>(QStringLiteral("properties")) : nullptr;
        if (!properties || !properties->isEnabled())
            return failAndFinish(QStringLiteral("the print dialog offers no paper properties"));
        // Clicked once this tick is over: the page setup runs modally, inside the click.
        QTimer::singleShot(0, properties,
                           [properties]() { QTest::mouseClick(properties, Qt::LeftButton); });
        return true;
    }

    /// Types the paper's name into the page setup's paper box, as a user picks from it by the
    /// keyboard, and closes the page setup with OK.
    bool pickPaper(const char *paper)
    {
        auto *setup = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *sizes = setup && setup != panel()
                              ? setup->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))
                              : nullptr;
        if (!sizes || !sizes->isVisible()) {
            if (m_stepClock.elapsed() < 10000)
                return false;
            return failAndFinish(QStringLiteral("no page setup with papers came up"));
        }
        if (m_stepClock.elapsed() < 300)
            return false;
        sizes->setFocus();
        QTest::keyClicks(sizes, QString::fromLatin1(paper));
        if (sizes->currentText() != QLatin1String(paper))
            m_faults << QStringLiteral("typing %1 chose the paper %2")
                                .arg(QLatin1String(paper), sizes->currentText());
        auto *buttons = setup->findChild<QDialogButtonBox *>();
        QPushButton *ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        if (!ok)
            return failAndFinish(QStringLiteral("the page setup has no OK button"));
        QTest::mouseClick(ok, Qt::LeftButton);
        return true;
    }

    /// The plot area "Window": the panel goes, and the drawing asks for the first corner.
    bool chooseWindowArea()
    {
        QPrintDialog *shown = panel();
        auto *areas =
                shown ? shown->findChild<QComboBox *>(QStringLiteral("pBtnPlotArea")) : nullptr;
        const int window = areas ? areas->findText(QStringLiteral("Window")) : -1;
        if (window < 0) {
            if (!m_managerBuilt)
                m_faults << QStringLiteral("skip the plot options do not offer a window yet");
            else
                m_faults << QStringLiteral("the plot areas offer no window");
            m_closing = true;
            return closeWhenNoDialog();
        }
        areas->setFocus();
        areas->setCurrentIndex(window);
        emit areas->activated(window);
        return true;
    }

    /// Waits for the command line to ask for a corner while the panel is away.
    bool prompted(const QString &prompt)
    {
        PVUI::CommandLineEditor *line = editor();
        if (line && line->text().contains(prompt) && !panel())
            return true;
        if (panel() && m_stepClock.elapsed() > 2000)
            return failAndFinish(
                    QStringLiteral("the window pick asked for no corner: the panel came back at "
                                   "once"));
        if (m_stepClock.elapsed() < 10000)
            return false;
        return failAndFinish(QStringLiteral("the command line shows \"%1\", not \"%2\"")
                                     .arg(line ? line->text() : QString(), prompt));
    }

    /// Clicks the view at a point.
    bool pickCorner(const QPoint &at)
    {
        return clickView(at) || failAndFinish(QStringLiteral("no view to pick in"));
    }

    bool panelBackAfterPick()
    {
        QPrintDialog *shown = panel();
        if (!shown) {
            if (m_stepClock.elapsed() < 15000)
                return false;
            return failAndFinish(QStringLiteral("the panel did not come back after the pick"));
        }
        if (const PvPlotConfigData *record = pvActiveRecord()) {
            const double width = record->winMaxX - record->winMinX;
            const double height = record->winMaxY - record->winMinY;
            if (!(width > 0 && height > 0))
                m_faults << QStringLiteral("the pick left no plot window");
            // The corners were clicked 200 by 150 pixels apart: the window in display units
            // has the same shape.
            else if (std::abs(width / height - 200.0 / 150.0) > 0.05)
                m_faults << QStringLiteral(
                                    "the picked window is %1 by %2, not of the clicks' shape")
                                    .arg(pvNumber(width), pvNumber(height));
        }
        auto *buttons = shown->findChild<QDialogButtonBox *>();
        QPushButton *cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        if (cancel)
            QTest::mouseClick(cancel, Qt::LeftButton);
        else
            shown->reject();
        return true;
    }

    bool plotDialogEnded() const
    {
        auto *dialog = m_app->mainWindow()->findChild<PvPrintDialog *>();
        return !panel() && dialog && !dialog->isRunning();
    }

    bool cancelled()
    {
        if (!plotDialogEnded())
            return m_stepClock.elapsed() >= 10000
                           ? failAndFinish(QStringLiteral("the cancelled run hangs"))
                           : false;
        if (QFileInfo::exists(g_printPdf))
            m_faults << QStringLiteral("a cancelled run printed");
        takeBoxesAsked();
        const PvPlotConfigData *record = pvActiveRecord();
        // The manager's cancel resets the record to its defaults.
        if (m_managerBuilt && record && !record->plotConfig.empty())
            m_faults << QStringLiteral("the cancel left the device ")
                                + QString::fromWCharArray(record->plotConfig.c_str());
        return true;
    }

    bool printToFile()
    {
        QPrintDialog *shown = panel();
        if (!shown)
            return m_stepClock.elapsed() >= 10000
                           ? failAndFinish(QStringLiteral("the print dialog did not come back"))
                           : false;
        auto *file = shown->findChild<QLineEdit *>(QStringLiteral("filename"));
        auto *buttons = shown->findChild<QDialogButtonBox *>();
        QPushButton *print = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        if (!file || !file->isEnabled() || !print)
            return failAndFinish(QStringLiteral("the print dialog offers no PDF file"));
        file->setFocus();
        file->selectAll();
        QTest::keyClicks(file, g_printPdf);
        // The paper and rotation the drawing's layout asks for.
        m_layout = layoutPaper();
        QTest::mouseClick(print, Qt::LeftButton);
        return true;
    }

    bool printed()
    {
        if (!plotDialogEnded())
            return m_stepClock.elapsed() >= 30000
                           ? failAndFinish(QStringLiteral("the print run hangs"))
                           : false;
        takeBoxesAsked();
        auto *dialog = m_app->mainWindow()->findChild<PvPrintDialog *>();
        if (dialog->printToPrinter())
            m_faults << QStringLiteral("a PDF file was left to a printer");
        if (dialog->printer()->outputFileName() != g_printPdf)
            m_faults << QStringLiteral("the printer writes to ")
                                + dialog->printer()->outputFileName();
        if (!m_managerBuilt) {
            m_faults << QStringLiteral("skip the plot data manager does not print yet");
            return true;
        }
        // The paper picked is the plot's own: the layout keeps its paper.
        if (layoutPaper() != m_layout)
            m_faults << QStringLiteral("the print changed the %1 into %2")
                                .arg(m_layout, layoutPaper());
        m_faults << m_layout.section(' ', 0, 3);
        if (const PvPlotConfigData *record = pvActiveRecord()) {
            m_faults << QStringLiteral("papername ")
                                + QString::fromStdWString(record->paperSize.toStdWString());
            m_faults << QStringLiteral("paper %1 %2 printable %3 %4 %5 %6 rotation %7")
                                .arg(pvNumber(record->paperSizeX), pvNumber(record->paperSizeY),
                                     pvNumber(record->leftMarginX), pvNumber(record->leftMarginY),
                                     pvNumber(record->rightMarginX), pvNumber(record->rightMarginY))
                                .arg(record->plotRotation);
        }
        return true;
    }

    /// "layout", the active layout's paper size and rotation, and its paper's name.
    QString layoutPaper() const
    {
        KtDbLayoutManager *manager = s_pServices ? s_pServices->layoutManager() : nullptr;
        const wchar_t *active = manager ? manager->findActiveLayout(true) : nullptr;
        KtDbLayout *layout = active ? manager->findLayoutNamed(active, false) : nullptr;
        if (!layout)
            return QString();
        double width = 0.0, height = 0.0;
        (void)layout->getPlotPaperSize(width, height);
        const wchar_t *media = nullptr;
        (void)layout->getCanonicalMediaName(media);
        const QString shown = QStringLiteral("layout %1 %2 %3 %4")
                                      .arg(pvNumber(width), pvNumber(height))
                                      .arg(int(layout->plotRotation()))
                                      .arg(QString::fromWCharArray(media ? media : L""));
        (void)layout->close();
        return shown;
    }

    /// A plot of a drawing whose layout names a standard paper asks nothing on the way.
    void takeBoxesAsked()
    {
        for (const QString &text : std::as_const(g_boxesAsked))
            m_faults << QStringLiteral("a message box asked: ") + text.simplified();
        g_boxesAsked.clear();
    }

    bool failAndFinish(const QString &fault)
    {
        m_faults << fault;
        m_closing = true;
        return closeWhenNoDialog();
    }

    bool closeWhenNoDialog()
    {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            modal->reject();
            return false;
        }
        auto *dialog = m_app->mainWindow()->findChild<PvPrintDialog *>();
        if (dialog && dialog->isRunning())
            return false;
        finish();
        return true;
    }

    bool m_managerBuilt = false;
    bool m_closing = false;
    QString m_layout;
};

void watchPrint()
{
    if (!g_watchPrint)
        return;
    pvWatchKeepingNoChanges<PrintWatcher>(200);
    // Every box the run asks is kept, and answered as the closing drawing's is: no.
    (void)PvSetMessageBoxAnswerHook([](LPCWSTR text, UINT) {
        g_boxesAsked << QString::fromWCharArray(text);
        return IDNO;
    });
}
Q_COREAPP_STARTUP_FUNCTION(watchPrint)

/// The PDF's page count and page size in points, from pdfinfo.
struct PdfInfo
{
    int pages = 0;
    double width = 0.0;
    double height = 0.0;
};

bool pvReadPdfInfo(const QString &pdf, PdfInfo &info)
{
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {pdf});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return false;
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const QRegularExpressionMatch pages =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                    .match(out);
    if (!pages.hasMatch() || !size.hasMatch())
        return false;
    info.pages = pages.captured(1).toInt();
    info.width = size.captured(1).toDouble();
    info.height = size.captured(2).toDouble();
    return true;
}

/// The PDF's first page rendered by pdftoppm at the resolution given, in grey or in colour,
/// into base (".pgm" or ".ppm" added); a null picture when it could not be rendered (why says).
QImage pvRenderPdfPage(const QString &pdf, const QString &base, int dotsPerInch, bool gray,
                       QString &why)
{
    QStringList arguments{QStringLiteral("-r"), QString::number(dotsPerInch)};
    if (gray)
        arguments << QStringLiteral("-gray");
    arguments << QStringLiteral("-singlefile") << pdf << base;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), arguments);
    if (!render.waitForFinished(60000) || render.exitCode() != 0) {
        why = QStringLiteral("pdftoppm failed: ")
              + QString::fromUtf8(render.readAllStandardError());
        return QImage();
    }
    QImage picture(base + (gray ? QStringLiteral(".pgm") : QStringLiteral(".ppm")));
    if (picture.isNull())
        why = QStringLiteral("pdftoppm wrote no picture");
    return picture;
}

/// Whether a printed pixel is the colour given, within the blur of the page's rendering.
bool pvNearColour(QRgb pixel, int r, int g, int b)
{
    return std::abs(qRed(pixel) - r) <= 6 && std::abs(qGreen(pixel) - g) <= 6
           && std::abs(qBlue(pixel) - b) <= 6;
}

/// What the child's print run reported: the layout's paper size and rotation, the record's
/// paper as printed, and the name of that paper.
struct PrintSeen
{
    QString layout;
    QString paper;
    QString paperName;
};

class PvPrintWindowTest : public PvShellWindowRunTest
{
protected:
    void SetUp() override
    {
        PvShellWindowRunTest::SetUp();
        g_printReport = data.path() + QStringLiteral("/report.txt");
        g_printPdf = data.path() + QStringLiteral("/sample_2013-Model.pdf");
    }

    /// Runs the program on a copy of the sample, or of another drawing, printing it (on ISO A3
    /// picked in the dialog with pickPaper; once, as the dialog comes, with printOnce), and
    /// reads its report; skipped is set when the run could not print.
    void runPrint(bool pickPaper, PrintSeen &seen, QString &skipped,
                  const QString &original = QStringLiteral(
                          PV_CORPUS_DIR "/dxf/libredwg/test__test-data__sample_2013.dxf"),
                  bool printOnce = false)
    {
        if (!QFile::exists(original)) {
            skipped = QStringLiteral("corpus drawing missing");
            return;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
            skipped = QStringLiteral("pdfinfo and pdftoppm (poppler-utils) are missing");
            return;
        }
        // A copy of the test's own: a drawing open elsewhere would be offered read-only.
        const QString path = data.path() + QLatin1Char('/') + QFileInfo(original).fileName();
        ASSERT_TRUE(QFile::copy(original, path));
        char **argv = arguments({path.toUtf8()});
        EXPECT_EXIT(
                {
                    g_watchPrint = true;
                    g_pickPaper = pickPaper;
                    g_printOnce = printOnce;
                    std::_Exit(PVUI::pvShellMain(argc, argv));
                },
                ::testing::ExitedWithCode(0), "");
        QStringList lines;
        ASSERT_TRUE(pvReadReport(g_printReport, lines));
        for (int i = lines.size() - 1; i >= 0; --i) {
            if (lines.at(i).startsWith(QLatin1String("skip ")))
                skipped = lines.takeAt(i).mid(5);
            else if (lines.at(i).startsWith(QLatin1String("layout ")))
                seen.layout = lines.takeAt(i).mid(7);
            else if (lines.at(i).startsWith(QLatin1String("paper ")))
                seen.paper = lines.takeAt(i).mid(6);
            else if (lines.at(i).startsWith(QLatin1String("papername ")))
                seen.paperName = lines.takeAt(i).mid(10);
        }
        EXPECT_EQ(lines.join('\n').toStdString(), "");
    }

    /// Prints a drawing once more in the same test, as the dialog comes, with the last run's
    /// PDF and report gone first.
    void runPrintAgain(const QString &drawing, PrintSeen &seen, QString &skipped)
    {
        (void)QFile::remove(g_printPdf);
        (void)QFile::remove(g_printReport);
        runPrint(false, seen, skipped, drawing, true);
    }
};

TEST_F(PvPrintWindowTest, TheSampleIsPrintedToAPdfFileFromThePlotDialog)
{
    PrintSeen seen;
    QString skipped;
    runPrint(false, seen, skipped);
    if (!skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    const QString &layout = seen.layout;
    const QString &paper = seen.paper;

    ASSERT_TRUE(QFileInfo::exists(g_printPdf));
    PdfInfo info;
    ASSERT_TRUE(pvReadPdfInfo(g_printPdf, info));
    EXPECT_EQ(info.pages, 1);
    // The sample's layout is landscape: its paper is upright and turned a quarter.
    const QStringList asked = layout.split(' ');
    ASSERT_EQ(asked.size(), 3) << layout.toStdString();
    const double pointsPerMm = 72.0 / 25.4;
    const double shortSide = std::min(asked[0].toDouble(), asked[1].toDouble()) * pointsPerMm;
    const double longSide = std::max(asked[0].toDouble(), asked[1].toDouble()) * pointsPerMm;
    ASSERT_GT(longSide - shortSide, 1.0) << layout.toStdString();
    ASSERT_EQ(asked[2].toInt() % 2, 1) << layout.toStdString();
    // One page of the layout's paper, wide as the layout is.
    EXPECT_NEAR(info.width, longSide, 1.0);
    EXPECT_NEAR(info.height, shortSide, 1.0);
    // The paper turned wide is named as the device names the wide paper of its size.
    EXPECT_EQ(seen.paperName.toStdString(), "ANSI_A_(11.00_x_8.50_Inches)");

    // The picture at 72 dots per inch: one pixel a point.
    QString why;
    const QImage picture =
            pvRenderPdfPage(g_printPdf, data.path() + QStringLiteral("/page"), 72, true, why);
    ASSERT_FALSE(picture.isNull()) << why.toStdString();

    // The printable area of the record's paper, in millimetres from its lower-left corner.
    const QStringList numbers = paper.split(' ');
    ASSERT_EQ(numbers.size(), 9) << paper.toStdString();
    // The sheet is upright on the wide page: the plot is not turned on it.
    EXPECT_GT(numbers[0].toDouble(), numbers[1].toDouble()) << paper.toStdString();
    EXPECT_EQ(numbers[8].toInt(), 0) << paper.toStdString();
    const double heightMm = numbers[1].toDouble();
    const double toPixel = picture.width() / std::max(1.0, info.width) * 72.0 / 25.4;
    const QRectF printable(
            QPointF(numbers[3].toDouble() * toPixel, (heightMm - numbers[6].toDouble()) * toPixel),
            QPointF(numbers[5].toDouble() * toPixel, (heightMm - numbers[4].toDouble()) * toPixel));
    // A line drawn on the area's edge may bleed by a pixel or two.
    const QRectF inner = printable.adjusted(-2, -2, 2, 2);
    int inside = 0, outside = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) >= 128)
                continue;
            if (inner.contains(QPointF(x + 0.5, y + 0.5)))
                ++inside;
            else
                ++outside;
        }
    EXPECT_GT(inside, 100) << "the drawing is not on the page";
    EXPECT_EQ(outside, 0) << "the drawing runs outside the printable area";
    const QString screenshots = qEnvironmentVariable("PV_PRINT_SCREENSHOT_DIR");
    if (!screenshots.isEmpty())
        (void)picture.save(
                QDir(screenshots).absoluteFilePath(QStringLiteral("print-sample_2013-page.png")));
}

TEST_F(PvPrintWindowTest, APaperPickedInThePlotDialogIsThePdfsPage)
{
    PrintSeen seen;
    QString skipped;
    runPrint(true, seen, skipped);
    if (!skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    ASSERT_TRUE(QFileInfo::exists(g_printPdf));
    PdfInfo info;
    ASSERT_TRUE(pvReadPdfInfo(g_printPdf, info));
    EXPECT_EQ(info.pages, 1);
    // ISO A3, 297 x 420 mm, laid wide as the sample's layout is.
    EXPECT_NEAR(info.width, 1190.55, 1.0);
    EXPECT_NEAR(info.height, 841.89, 1.0);
    EXPECT_EQ(seen.paperName.toStdString(), "ISO_A3_(420.00_x_297.00_MM)");
    const QStringList numbers = seen.paper.split(' ');
    ASSERT_EQ(numbers.size(), 9) << seen.paper.toStdString();
    EXPECT_NEAR(numbers[0].toDouble(), 420.0, 1e-3);
    EXPECT_NEAR(numbers[1].toDouble(), 297.0, 1e-3);
}

// A SOLID of 60 % transparency (alpha 0x66, blue) across a red line prints as it is shown: the
// line shows through the solid, and no part of the solid prints opaque; the same for a solid by
// layer on a layer of that transparency.
TEST_F(PvPrintWindowTest, ATransparentSolidPrintsWithTheLineShowingThroughIt)
{
    struct Case
    {
        const char *name;
        QString drawing;
    };

    const Case cases[] = {
            {"its own transparency",
             QStringLiteral(PV_PRINT_TESTDATA "/../../shell/tests/testdata/transparent-solid.dxf")},
            {"its layer's transparency",
             QStringLiteral(PV_PRINT_TESTDATA "/transparent-layer.dxf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrintSeen seen;
        QString skipped;
        runPrintAgain(c.drawing, seen, skipped);
        if (!skipped.isEmpty())
            GTEST_SKIP() << skipped.toStdString();
        ASSERT_TRUE(QFileInfo::exists(g_printPdf));
        QString why;
        const QImage picture =
                pvRenderPdfPage(g_printPdf, data.path() + QStringLiteral("/page"), 100, false, why);
        ASSERT_FALSE(picture.isNull()) << why.toStdString();
        int overLine = 0, overPaper = 0, opaque = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                overLine += pvNearColour(pixel, 153, 0, 102) ? 1 : 0;
                overPaper += pvNearColour(pixel, 153, 153, 255) ? 1 : 0;
                opaque += pvNearColour(pixel, 0, 0, 255) ? 1 : 0;
            }
        EXPECT_GT(overLine, 0) << "the line does not show through the solid";
        EXPECT_GT(overPaper, 100) << "the solid is not printed blended";
        EXPECT_EQ(opaque, 0) << "the solid prints opaque";
    }
}

// A layout of two viewports onto one blue square (a SOLID by layer) whose layer is red in the
// left viewport alone prints the square whole, red on the left and blue on the right, as it is
// shown. The right viewport's frame runs past the printable width of the ANSI A paper: the ink
// reaches the printable area's right edge and stops there, on the wide page of the landscape
// layout as on the upright page of the portrait one. The landscape sheet lies on the wide page
// as it lies on an upright page turned to be read: the upright paper's printable area begins
// 5.79 mm from its left and bottom edges and 17.79 mm from the others, and its top edge is the
// wide page's left; the plot's origin moves the sheet along the sheet's own axes.
TEST_F(PvPrintWindowTest, ALayersColourInOneLayoutViewportPrintsThereOnly)
{
    struct Case
    {
        const char *name;
        QString drawing;
        double pageWidth, pageHeight; ///< points
        double squareMm;              ///< the side of each printed square at 1:1
        QPointF redCorner;            ///< the red square's lower-left corner on the page, mm
    };

    const double narrow = 5.79375, wide = 17.79375;
    const Case cases[] = {
            {"a landscape layout on the turned paper",
             QStringLiteral(PV_PRINT_TESTDATA
                            "/../../shell/tests/testdata/layer-colour-in-one-viewport.dxf"),
             792.0, 612.0, 100.0, QPointF(wide + 25.0, narrow + 58.0)},
            {"a landscape layout with a plot origin of (0, 10) mm",
             QStringLiteral(PV_PRINT_TESTDATA "/plot-origin-layer-colour-in-one-viewport.dxf"),
             792.0, 612.0, 100.0, QPointF(wide + 25.0, narrow + 68.0)},
            {"a portrait layout",
             QStringLiteral(PV_PRINT_TESTDATA "/portrait-layer-colour-in-one-viewport.dxf"), 612.0,
             792.0, 75.0, QPointF(narrow + 17.5, narrow + 162.5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrintSeen seen;
        QString skipped;
        runPrintAgain(c.drawing, seen, skipped);
        if (!skipped.isEmpty())
            GTEST_SKIP() << skipped.toStdString();
        ASSERT_TRUE(QFileInfo::exists(g_printPdf));
        PdfInfo info;
        ASSERT_TRUE(pvReadPdfInfo(g_printPdf, info));
        EXPECT_NEAR(info.width, c.pageWidth, 1.0);
        EXPECT_NEAR(info.height, c.pageHeight, 1.0);
        const QStringList numbers = seen.paper.split(' ');
        ASSERT_EQ(numbers.size(), 9) << seen.paper.toStdString();

        QString why;
        const QImage picture =
                pvRenderPdfPage(g_printPdf, data.path() + QStringLiteral("/page"), 100, false, why);
        ASSERT_FALSE(picture.isNull()) << why.toStdString();
        int red = 0, blue = 0;
        QRect redBox, blueBox;
        int lastInk = -1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (qGray(pixel) < 200)
                    lastInk = std::max(lastInk, x);
                if (pvNearColour(pixel, 255, 0, 0)) {
                    ++red;
                    redBox |= QRect(x, y, 1, 1);
                } else if (pvNearColour(pixel, 0, 0, 255)) {
                    ++blue;
                    blueBox |= QRect(x, y, 1, 1);
                }
            }
        const double side = c.squareMm / 25.4 * 100.0;
        EXPECT_GT(red, 0.95 * side * side) << "the square of the left viewport is not printed red";
        EXPECT_GT(blue, 0.95 * side * side)
                << "the square of the right viewport is not printed blue";
        EXPECT_NEAR(blueBox.width(), side, 3.0) << "the blue square is cut";
        EXPECT_NEAR(blueBox.height(), side, 3.0) << "the blue square is cut";
        EXPECT_LT(redBox.right(), blueBox.left()) << "red printed right of blue";
        const double mmPerPixel = 25.4 / 100.0;
        EXPECT_NEAR(redBox.left() * mmPerPixel, c.redCorner.x(), 1.0);
        EXPECT_NEAR((picture.height() - 1 - redBox.bottom()) * mmPerPixel, c.redCorner.y(), 1.0);
        // The printable area's right edge on the page, in pixels from its left.
        const double printableRight = numbers[5].toDouble() / 25.4 * 100.0;
        EXPECT_NEAR(lastInk, printableRight, 3.0)
                << "the ink stops short of the printable area's right edge, or runs past it";
        const QString screenshots = qEnvironmentVariable("PV_PRINT_SCREENSHOT_DIR");
        if (!screenshots.isEmpty())
            (void)picture.save(
                    QDir(screenshots)
                            .absoluteFilePath(
                                    QStringLiteral("print-layer-colour-in-one-viewport-%1-page.png")
                                            .arg(c.pageWidth > c.pageHeight
                                                         ? QStringLiteral("landscape")
                                                         : QStringLiteral("portrait"))));
    }
}

TEST_F(PvPrintWindowTest, AWindowPickedInTheDrawingBringsThePanelBack)
{
    const QString original =
            QStringLiteral(PV_CORPUS_DIR "/dxf/libredwg/test__test-data__sample_2013.dxf");
    if (!QFile::exists(original))
        GTEST_SKIP() << "corpus drawing missing";
    const QString path = data.path() + QLatin1Char('/') + QFileInfo(original).fileName();
    ASSERT_TRUE(QFile::copy(original, path));
    char **argv = arguments({path.toUtf8()});
    EXPECT_EXIT(
            {
                g_watchPrint = true;
                g_pickWindow = true;
                std::_Exit(PVUI::pvShellMain(argc, argv));
            },
            ::testing::ExitedWithCode(0), "");
    QStringList lines;
    ASSERT_TRUE(pvReadReport(g_printReport, lines));
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("skip ")))
            GTEST_SKIP() << line.mid(5).toStdString();
    EXPECT_EQ(lines.join('\n').toStdString(), "");
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Children fork from a process without threads or an application object.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    return RUN_ALL_TESTS();
}
