// Import of page setups from drawings the test writes: which files are read, the import dialog's
// table, details and selection, and the question before a page setup is replaced.

#include "KtDbHostApplicationServices.h"
#include "KtDbObjectPointer.h"
#include "KtDbPlotSettingsValidator.h"
#include "KtDbViewTable.h"
#include "KtDbViewTableRecord.h"
#include "KtRxModuleGlobal.h"
#include "PvImportDlg.h"
#include "PvPrintTestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QPvMessageCenter.h"

namespace {

// A message box as the hook saw it, kept so that a test can check afterwards what was asked and
// with which buttons.
struct ImportTestBox
{
    std::wstring text;
    UINT style;
};

// The hook is a plain function without a test object to reach, so its record and its answer are
// globals. SetUp resets both, which keeps one test's boxes out of the next.
std::vector<ImportTestBox> g_importBoxes;
int g_importAnswer = IDYES;

// Stands in for the user at message boxes while the fixture has it installed. The button set is
// compared under MB_TYPEMASK because a style may carry icon bits as well: MB_YESNOCANCEL with
// MB_ICONQUESTION is 0x23, and masking leaves 0x3, which matches. Other button sets are answered
// with IDOK.
int importTestAnswer(LPCWSTR text, UINT style)
{
    g_importBoxes.push_back({text ? text : L"", style});
    return (style & MB_TYPEMASK) == MB_YESNOCANCEL ? g_importAnswer : IDOK;
}

/// What the import dialog showed when it came up, and what the test then did in it.
struct ImportTestSeen
{
    bool shown = false;
    QString source;
    // One entry per table row, its two columns joined by a bar, such as "PS1|Model space".
    QStringList rows;
};

/// Answers the next import dialog: notes what it shows, runs choose on it and presses OK (or
/// Cancel when choose answers false).
void importTestAnswerDialog(ImportTestSeen *seen,
                            const std::function<bool(PvImportDlg *, QTableWidget *)> &choose,
                            int triesLeft = 300)
{
    // The import blocks in the dialog's modal loop, so this must be queued before the import is
    // called; the timer then fires inside that loop. The lambda copies choose but keeps seen as a
    // pointer, so the caller's object has to outlive the import.
    QTimer::singleShot(10, [=] {
        auto *dialog = qobject_cast<PvImportDlg *>(QApplication::activeModalWidget());
        if (!dialog) {
            // The dialog may not be up yet, so the look is repeated every 10 ms. With the default
            // of 300 there are 301 looks, about three seconds, before the test is failed instead
            // of polling on.
            if (triesLeft > 0)
                importTestAnswerDialog(seen, choose, triesLeft - 1);
            else
                ADD_FAILURE() << "no import dialog came up";
            return;
        }
        seen->shown = true;
        seen->source = dialog->findChild<QLabel *>(QStringLiteral("import_filename"))->text();
        auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("psListCtrl"));
        for (int r = 0; r < table->rowCount(); ++r)
            seen->rows << table->item(r, 0)->text() + QLatin1Char('|') + table->item(r, 1)->text();
        // The selection and detail labels exist only while the dialog is open, so choose has to
        // check or copy them here; the rows were noted before it could change anything.
        const bool ok = choose(dialog, table);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        // Ends the modal loop, which lets the blocked import call go on and return to the test.
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
}

/// Clicks the row's name cell, with modifiers, as a user does.
void importTestClickRow(QTableWidget *table, int row, Qt::KeyboardModifiers modifiers = {})
{
    // visualItemRect answers in the viewport's coordinates, so the click is sent to the viewport;
    // sent to the table itself it would be shifted by the headers.
    const QRect cell = table->visualItemRect(table->item(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, cell.center());
}

// The four detail labels in a fixed order: device, plot name, paper size, location. The expected
// lists in the tests rely on this order.
QStringList importTestDetails(PvImportDlg *dialog)
{
    QStringList values;
    for (const char *name : {"deviceName", "plotName", "paperSize", "where"})
        values << dialog->findChild<QLabel *>(QString::fromLatin1(name))->text();
    return values;
}

// Gives each test a working drawing from the base class, a temporary folder for the source
// drawings and the recording message box hook. A test writes a source, queues the dialog's answer,
// runs the import and then looks into the working drawing with deviceOf.
class PvImportPageSetupsTest : public PvPrintDocumentTest
{
protected:
    void SetUp() override
    {
        PvPrintDocumentTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        g_importBoxes.clear();
        g_importAnswer = IDYES;
        // The hook that was installed before is kept so that TearDown can put it back for tests
        // outside this fixture.
        formerHook = PvSetMessageBoxAnswerHook(&importTestAnswer);
    }

    void TearDown() override
    {
        (void)PvSetMessageBoxAnswerHook(formerHook);
        PvPrintDocumentTest::TearDown();
    }

    /// A drawing with the model-space page setup "PS1" on the PDF device and A3, and the
    /// paper-space page setup "PS2", written to the folder under name (as DXF unless the name
    /// ends in ".dwg"); its path.
    CStdStr<wchar_t> writeSource(const QString &name, const wchar_t *first = L"PS1")
    {
        KtDbDatabase source(true, true);
        addTo(source, first, true, plotData(L"DWG to PDF.pc5", L"ISO_A3", 297, 420, 1));
        addTo(source, L"PS2", false, plotData(L"None", L"ISO_A4", 210, 297));
        const QString path = folder.filePath(name);
        const std::wstring wide = path.toStdWString();
        // The comparison is case-sensitive: "source.dwg" goes through saveAs, while "source.dxf"
        // and "source.DXF" both go through dxfOut.
        const Tavo::ErrorStatus written = name.endsWith(QLatin1String(".dwg"))
                                                  ? source.saveAs(wide.c_str())
                                                  : source.dxfOut(wide.c_str());
        EXPECT_EQ(written, Tavo::eOk) << path.toStdString();
        return CStdStr<wchar_t>(wide);
    }

    // Adds a page setup called name to target's plot settings dictionary. A failed assertion here
    // returns from this helper alone; the calling test runs on and is marked as failed.
    void addTo(KtDbDatabase &target, const wchar_t *name, bool modelType,
               const PvPlotConfigData &data)
    {
        auto *setup = new KtDbPlotSettings(modelType);
        // The caller's data is const, and its 0x400 bit has to agree with modelType, so the bit is
        // set or cleared in a copy before the values are transferred.
        PvPlotConfigData kept(data);
        kept.plotLayoutFlag =
                modelType ? kept.plotLayoutFlag | 0x400 : kept.plotLayoutFlag & ~0x400;
        copyPlotDataToPlotSettings(&kept, setup);
        (void)setup->setPlotSettingsName(name);
        // The call takes no key, so the name has to be set on the page setup before it is added.
        ASSERT_EQ(setup->addToPlotSettingsDict(&target), Tavo::eOk);
        (void)setup->close();
    }

    /// Device and paper width of the working drawing's page setup under key; empty when none.
    QString deviceOf(const wchar_t *key, double *width = nullptr)
    {
        KtDbDictionary *dict = nullptr;
        if (db->getPlotSettingsDictionary(dict, KtDb::kForRead) != Tavo::eOk)
            return {};
        KtDbObjectId id;
        // The result is held in a flag so that the dictionary is closed on both paths, found or
        // not.
        const bool found = dict->getAt(key, id) == Tavo::eOk;
        (void)dict->close();
        // A null string, which the tests can tell by isNull from a page setup whose device is
        // "None".
        if (!found)
            return {};
        KtDbObjectPointer<KtDbPlotSettings> setup(id, KtDb::kForRead);
        const wchar_t *device = nullptr;
        (void)setup->getPlotCfgName(device);
        double height = 0;
        double ignored = 0;
        (void)setup->getPlotPaperSize(width ? *width : ignored, height);
        return QString::fromWCharArray(device);
    }

    // QTemporaryDir removes the folder with the written drawings when the fixture is destroyed.
    QTemporaryDir folder;
    PvMessageBoxAnswerHook formerHook = nullptr;
};

TEST_F(PvImportPageSetupsTest, AnUpperCaseDxfIsReadAndTheChosenRowsAreImportedOnce)
{
    const CStdStr<wchar_t> path = writeSource(QStringLiteral("source.DXF"));
    ImportTestSeen seen;
    QStringList one, two, none;
    importTestAnswerDialog(&seen, [&](PvImportDlg *dialog, QTableWidget *table) {
        // A click selects the whole row; the row counts once.
        importTestClickRow(table, 0);
        // Two selected items are the two cells of one row, while the dialog's own selection must
        // count that row once.
        EXPECT_EQ(table->selectedItems().size(), 2);
        EXPECT_EQ(dialog->selection().length(), 1);
        one = importTestDetails(dialog);
        // Ctrl adds the second row to the first, which gives the selection of two that the details
        // have to describe.
        importTestClickRow(table, 1, Qt::ControlModifier);
        two = importTestDetails(dialog);
        table->clearSelection();
        none = importTestDetails(dialog);
        // The selection was just cleared, so PS1 is chosen again; OK then imports that row and
        // leaves PS2 behind.
        importTestClickRow(table, 0);
        return true;
    });
    importPlotSettingsFromOtherDatabase(path);

    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.source, QString::fromWCharArray(path.c_str()));
    EXPECT_EQ(seen.rows, (QStringList{"PS1|Model space", "PS2|Paper space"}));
    // No installed printer is the device: one row shows nothing, two rows vary.
    EXPECT_EQ(one, (QStringList{"", "", "", ""}));
    EXPECT_EQ(two, (QStringList{"<Varies>", "<Varies>", "<Varies>", "<Varies>"}));
    EXPECT_EQ(none, (QStringList{"", "", "", ""}));
    double width = 0;
    EXPECT_EQ(deviceOf(L"PS1", &width), QStringLiteral("DWG to PDF.pc5"));
    EXPECT_DOUBLE_EQ(width, 297.0);
    EXPECT_EQ(deviceOf(L"PS2"), QString());
    // The working drawing had no page setup called PS1, so there was nothing to ask about.
    EXPECT_TRUE(g_importBoxes.empty());
}

TEST_F(PvImportPageSetupsTest, TheExtensionDecidesHowTheFileIsRead)
{
    const CStdStr<wchar_t> dwg = writeSource(QStringLiteral("source.dwg"));
    const CStdStr<wchar_t> dxf = writeSource(QStringLiteral("source.dxf"));
    // The same bytes under an extension that is no drawing's are not read.
    const QString dxb = folder.filePath(QStringLiteral("source.dxb"));
    // The copy holds valid DXF content, so an empty table in the third case can come only from the
    // extension.
    ASSERT_TRUE(QFile::copy(QString::fromWCharArray(dxf.c_str()), dxb));

    const struct
    {
        CStdStr<wchar_t> path;
        QStringList rows;
    } cases[] = {
            {dwg, {"PS1|Model space", "PS2|Paper space"}},
            {dxf, {"PS1|Model space", "PS2|Paper space"}},
            {CStdStr<wchar_t>(dxb.toStdWString()), {}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.path.c_str()).toStdString());
        ImportTestSeen seen;
        // Cancel leaves the working drawing untouched, so the cases can share it and PS1 must be
        // absent after each one.
        importTestAnswerDialog(&seen, [](PvImportDlg *, QTableWidget *) { return false; });
        importPlotSettingsFromOtherDatabase(c.path);
        // The dialog comes up for the .dxb file too, only without rows.
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.rows, c.rows);
        EXPECT_EQ(deviceOf(L"PS1"), QString());
    }
}

TEST_F(PvImportPageSetupsTest, AFileThatDoesNotReadOrAPathTooLongShowsNoDialog)
{
    bool shown = false;
    QTimer watchdog;
    // importTestAnswerDialog would report a failure when no dialog appears, which is the expected
    // outcome here. This timer instead notes an unexpected dialog and rejects it, so that the test
    // cannot hang in its modal loop.
    QObject::connect(&watchdog, &QTimer::timeout, [&shown] {
        if (auto *dialog = qobject_cast<PvImportDlg *>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
    watchdog.start(10);

    importPlotSettingsFromOtherDatabase(
            CStdStr<wchar_t>(folder.filePath(QStringLiteral("missing.dwg")).toStdWString()));
    // A missing file is passed over without a message box, unlike the path that is too long.
    EXPECT_TRUE(g_importBoxes.empty());

    // A path that does not fit is refused with a word, not cut to another file's name.
    const QString longPath = folder.path() + QLatin1Char('/') + QString(1100, QLatin1Char('x'))
                             + QStringLiteral(".dxf");
    // The file name alone has 1104 characters, 1100 times x and the extension, before the folder
    // is counted.
    importPlotSettingsFromOtherDatabase(CStdStr<wchar_t>(longPath.toStdWString()));
    ASSERT_EQ(g_importBoxes.size(), 1u);
    EXPECT_EQ(g_importBoxes.front().text, L"The path of the drawing is too long to be read.");
    // Gives a watchdog tick that is due the chance to run before the flag is read.
    QApplication::processEvents();
    EXPECT_FALSE(shown);
}

TEST_F(PvImportPageSetupsTest, ANameTakenInAnyCaseIsAskedAboutOnceAndTheAnswerIsKept)
{
    const struct
    {
        const char *name;
        int answer;
        const char *device;
        bool secondImported;
    } cases[] = {
            {"yes", IDYES, "DWG to PDF.pc5", true},
            {"no", IDNO, "None", true},
            {"cancel", IDCANCEL, "None", false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new drawing; otherwise the page setups imported by "yes" would
        // still be there for "no" and "cancel".
        openDrawing(std::make_unique<KtDbDatabase>(true, true));
        ASSERT_FALSE(addPageSetup(L"PS1", true, plotData(L"None", L"ISO_A4", 210, 297)).isNull());
        // The source names its page setup "ps1" where the drawing has "PS1", so the question comes
        // up only if the names are compared ignoring case.
        const CStdStr<wchar_t> path = writeSource(QStringLiteral("%1.dxf").arg(c.name), L"ps1");
        g_importBoxes.clear();
        g_importAnswer = c.answer;
        ImportTestSeen seen;
        importTestAnswerDialog(&seen, [](PvImportDlg *, QTableWidget *table) {
            // Both rows are chosen, but PS2 is not in the drawing, so exactly one question is
            // expected.
            table->selectAll();
            return true;
        });
        importPlotSettingsFromOtherDatabase(path);

        ASSERT_EQ(g_importBoxes.size(), 1u);
        EXPECT_EQ(g_importBoxes.front().style & MB_TYPEMASK, MB_YESNOCANCEL);
        EXPECT_NE(g_importBoxes.front().text.find(L"A model page setup named ps1 has already been "
                                                  L"defined. Would you like to redefine it?"),
                  std::wstring::npos);
        // The existing PS1 is on "None" and the incoming one on the PDF device, so the device
        // tells which of them was kept.
        EXPECT_EQ(deviceOf(L"PS1").toStdString(), c.device);
        // No skips the one page setup and the import goes on to PS2; Cancel ends the whole import,
        // so PS2 never arrives.
        EXPECT_EQ(!deviceOf(L"PS2").isNull(), c.secondImported);
    }
}

TEST_F(PvImportPageSetupsTest, AnImportedPageSetupNamesNoViewOfTheDrawingItCameFrom)
{
    // The source's page setup plots its view "Front"; this drawing has no such view.
    const QString path = folder.filePath(QStringLiteral("view.dwg"));
    {
        // The inner block ends the source database's life before the import, which then has just
        // the saved file to read from.
        KtDbDatabase source(true, true);
        KtDbViewTable *views = nullptr;
        ASSERT_EQ(source.getViewTable(views, KtDb::kForWrite), Tavo::eOk);
        auto *front = new KtDbViewTableRecord;
        ASSERT_EQ(front->setName(L"Front"), Tavo::eOk);
        ASSERT_EQ(views->add(front), Tavo::eOk);
        (void)front->close();
        (void)views->close();
        addTo(source, L"PS1", true, plotData(L"None", L"ISO_A4", 210, 297));
        KtDbDictionary *dict = nullptr;
        ASSERT_EQ(source.getPlotSettingsDictionary(dict, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId id;
        ASSERT_EQ(dict->getAt(L"PS1", id), Tavo::eOk);
        (void)dict->close();
        KtDbObjectPointer<KtDbPlotSettings> setup(id, KtDb::kForWrite);
        // By now the view "Front" is in the source's view table, so the name refers to a view that
        // this database has.
        ASSERT_EQ(s_pServices->plotSettingsValidator()->setPlotViewName(setup.object(), L"Front"),
                  Tavo::eOk);
        (void)setup.close();
        ASSERT_EQ(source.saveAs(path.toStdWString().c_str()), Tavo::eOk);
    }
    ImportTestSeen seen;
    importTestAnswerDialog(&seen, [](PvImportDlg *, QTableWidget *table) {
        table->selectAll();
        return true;
    });
    importPlotSettingsFromOtherDatabase(CStdStr<wchar_t>(path.toStdWString()));
    ASSERT_TRUE(seen.shown);

    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(db->getPlotSettingsDictionary(dict, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId id;
    ASSERT_EQ(dict->getAt(L"PS1", id), Tavo::eOk);
    (void)dict->close();
    KtDbObjectPointer<KtDbPlotSettings> imported(id, KtDb::kForRead);
    // Starting from a text that is not null shows that the null checked below was written by
    // getPlotViewName and was not just left over.
    const wchar_t *view = L"unread";
    EXPECT_EQ(imported->getPlotViewName(view), Tavo::eOk);
    EXPECT_EQ(view, nullptr);
}

TEST_F(PvImportPageSetupsTest, OneRowOnAnInstalledPrinterShowsItsDetails)
{
    // Declared before the import and alive until the test ends, so its printer is there whenever
    // the dialog looks up a device.
    PvFakePrintSystem printers;
    printers.addPrinter(QStringLiteral("pdf_queue"), QStringLiteral("Server room"),
                        QStringLiteral("DWG TO PDF.PC5"));
    const CStdStr<wchar_t> path = writeSource(QStringLiteral("details.dxf"));
    ImportTestSeen seen;
    QStringList first, second;
    importTestAnswerDialog(&seen, [&](PvImportDlg *dialog, QTableWidget *table) {
        importTestClickRow(table, 0);
        first = importTestDetails(dialog);
        // A click without Ctrl replaces the selection, so the details are again those of a single
        // row, now PS2.
        importTestClickRow(table, 1);
        second = importTestDetails(dialog);
        return false;
    });
    importPlotSettingsFromOtherDatabase(path);
    ASSERT_TRUE(seen.shown);
    // The name matches ignoring case; the row's own device is shown.
    EXPECT_EQ(first, (QStringList{"DWG to PDF.pc5", "pdf_queue",
                                  "ISO_A3(297.0 x 420.0 Millimeter)(Landscape)", "Server room"}));
    // PS2 is on "None", which is not the printer added above, so the labels filled for PS1 must be
    // emptied again.
    EXPECT_EQ(second, (QStringList{"", "", "", ""}));
    EXPECT_EQ(deviceOf(L"PS1"), QString());
}

} // namespace
