// Import of page setups from another drawing: the file is read into a database of its own, the
// user picks among its page setups, and the picked ones are copied into the working database.
#include "PvImportDlg.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayoutManager.h"
#include "KtDbObjectPointer.h"
#include "KtDbPlotSettings.h"
#include "KtDbPlotSettingsValidator.h"
#include "KtRxModuleGlobal.h"
#include "PvBiCmdsStrings.h"
#include "PvPageSetupSupport.h"
#include "PvSystemPrinters.h"

#include <QTableWidget>

#include <memory>

#include "QPvMessageCenter.h"
#include "ui_ImportPsDialog.h"

namespace {

using WStr = CStdStr<wchar_t>;

/// Longer paths are refused rather than cut: a cut path names another file.
constexpr int kImportMaxPath = 1023;

QString importToQ(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

/// The entry at position row of dict's key order, open for read; null when there is none or
/// it does not open.
KtDbPlotSettings *importOpenAt(const KtDbDictionary *dict, int row)
{
    std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
    for (int i = 0; it && !it->done() && i < row; ++i)
        it->next();
    if (!it || it->done())
        return nullptr;
    KtDbObject *object = nullptr;
    if (it->getObject(object, KtDb::kForRead) != Tavo::eOk || !object)
        return nullptr;
    if (KtDbPlotSettings *settings = KtDbPlotSettings::cast(object))
        return settings;
    (void)object->close();
    return nullptr;
}

bool importEndsWithNoCase(const WStr &path, const wchar_t *extension)
{
    return path.GetLength() >= 4 && path.Right(4).CompareNoCase(extension) == 0;
}

/// The plot-size text of the details: media name, size, units and orientation.
WStr importPlotSizeText(const KtDbPlotSettings *settings)
{
    const wchar_t *media = nullptr;
    (void)settings->getCanonicalMediaName(media);
    double width = 0.0;
    double height = 0.0;
    (void)settings->getPlotPaperSize(width, height);
    const wchar_t *unitWord = L"Millimeter";
    if (settings->plotPaperUnits() == 0) {
        unitWord = L"Inch";
        width /= 25.4;
        height /= 25.4;
    }
    const WStr orientation = settings->plotRotation() != 0 ? pvBiCmdsString(2424, L"Landscape")
                                                           : pvBiCmdsString(2425, L"Portrait");
    WStr text;
    (void)text.Format(L"%ls(%.1f x %.1f %ls)(%ls)", media ? media : L"", width, height, unitWord,
                      orientation.c_str());
    return text;
}

/// Whether the user lets the page setup named name replace the one already there: IDYES,
/// IDNO or IDCANCEL.
int importAskReplace(const WStr &name)
{
    // The name goes in as text: a page setup name is never read as a format.
    WStr question = pvBiCmdsString(2427, L"A model page setup named %ls has already been "
                                         L"defined");
    (void)question.Replace(L"%ls", name.c_str());
    question.append(pvBiCmdsString(2428, L". Would you like to redefine it?"));
    const WStr caption = pvBiCmdsString(2429, L"Problem");
    // The box has no title of its own: the caption leads the text.
    WStr text(caption);
    text.append(WStr(L"\n\n"));
    text.append(question);
    return AfxMessageBox(text.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION, 0);
}

/// The view a page setup plots, by name; empty when it has none.
WStr importViewName(const KtDbPlotSettings *settings)
{
    const wchar_t *name = nullptr;
    if (settings->getPlotViewName(name) != Tavo::eOk || !name)
        return WStr();
    return WStr(name);
}

/// A copy, open for write in the working database, still names objects of the drawing read
/// for the import, which goes at the end: the view is looked up again by name in this drawing
/// (none when it has no such view) and the shade-plot style is let go.
void importRebind(KtDbPlotSettings *copy, const WStr &viewName)
{
    KtDbDatabase *own = copy->database();
    const KtDbObjectId shadeStyle = copy->shadePlotId();
    if (!shadeStyle.isNull() && shadeStyle.database() != own)
        (void)copy->setShadePlot(copy->shadePlot(), KtDbObjectId());
    if (viewName.IsEmpty())
        return;
    if (KtDbPlotSettingsValidator *validator =
                s_pServices ? s_pServices->plotSettingsValidator() : nullptr)
        (void)validator->setPlotViewName(copy, viewName.c_str());
}

} // namespace

PvImportDlg::PvImportDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_ui(new Ui_ImportPsDialog)
{
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &PvImportDlg::OnOK);
    connect(m_ui->psListCtrl, &QTableWidget::itemSelectionChanged, this,
            &PvImportDlg::OnItemchangedPagesettingListview);
}

PvImportDlg::~PvImportDlg()
{
    delete m_ui;
}

void PvImportDlg::setSource(const CStdStr<wchar_t> &path, KtDbDatabase *database)
{
    m_path = path;
    m_pSourceDb = database;
}

bool PvImportDlg::OnInitDialog()
{
    m_selection.setLogicalLength(0);
    m_ui->import_filename->setText(importToQ(m_path.c_str()));
    QTableWidget *table = m_ui->psListCtrl;
    table->setRowCount(0);
    KtDbDictionary *dict = nullptr;
    if (!m_pSourceDb || m_pSourceDb->plotSettingsDictionaryId().isNull()
        || m_pSourceDb->getPlotSettingsDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return false;
    std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
    for (int i = 0; it && !it->done(); it->next(), ++i) {
        KtDbObject *object = nullptr;
        if (it->getObject(object, KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        if (const KtDbPlotSettings *settings = KtDbPlotSettings::cast(object)) {
            if (table->rowCount() <= i)
                table->setRowCount(i + 1);
            table->setItem(i, 0,
                           new QTableWidgetItem(importToQ(pvPageSetupName(settings).c_str())));
            table->setItem(i, 1,
                           new QTableWidgetItem(settings->modelType()
                                                        ? QStringLiteral("Model space")
                                                        : QStringLiteral("Paper space")));
        }
        (void)object->close();
    }
    it.reset();
    (void)dict->close();
    return true;
}

void PvImportDlg::collectSelection()
{
    m_selection.setLogicalLength(0);
    const QList<QTableWidgetItem *> items = m_ui->psListCtrl->selectedItems();
    for (const QTableWidgetItem *item : items) {
        const int row = item->row();
        bool known = false;
        for (int i = 0; i < m_selection.length() && !known; ++i)
            known = m_selection[i] == row;
        if (!known)
            m_selection.push_back(row);
    }
}

void PvImportDlg::OnOK()
{
    collectSelection();
    accept();
}

void PvImportDlg::OnItemchangedPagesettingListview()
{
    collectSelection();
    QLabel *const values[] = {m_ui->deviceName, m_ui->plotName, m_ui->paperSize, m_ui->where};
    if (m_selection.isEmpty() || m_selection.length() > 1) {
        const QString text = m_selection.isEmpty() ? QString() : QStringLiteral("<Varies>");
        for (QLabel *label : values)
            label->setText(text);
        return;
    }
    KtDbDictionary *dict = nullptr;
    if (!m_pSourceDb || m_pSourceDb->plotSettingsDictionaryId().isNull()
        || m_pSourceDb->getPlotSettingsDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return;
    KtDbPlotSettings *settings = importOpenAt(dict, m_selection[0]);
    (void)dict->close();
    if (!settings)
        return;
    const wchar_t *deviceText = nullptr;
    (void)settings->getPlotCfgName(deviceText);
    const QString device = importToQ(deviceText);
    const QStringList names = availablePrintDeviceNames();
    const QStringList ids = availablePrintDeviceIds();
    const QStringList locations = availablePrintDeviceLocations();
    int match = -1;
    for (int i = 0; i < names.size() && match < 0; ++i)
        if (names.at(i).compare(device, Qt::CaseInsensitive) == 0)
            match = i;
    if (match < 0) {
        for (QLabel *label : values)
            label->setText(QString());
    } else {
        m_ui->deviceName->setText(device);
        m_ui->plotName->setText(match < ids.size() ? ids.at(match) : QString());
        m_ui->where->setText(match < locations.size() ? locations.at(match) : QString());
        m_ui->paperSize->setText(importToQ(importPlotSizeText(settings).c_str()));
    }
    (void)settings->close();
}

void importPlotSettingsFromOtherDatabase(const CStdStr<wchar_t> &path)
{
    if (path.GetLength() > kImportMaxPath) {
        (void)AfxMessageBox(L"The path of the drawing is too long to be read.", 0, 0);
        return;
    }
    std::unique_ptr<KtDbDatabase> source(new KtDbDatabase(false, false));
    Tavo::ErrorStatus read = Tavo::eOk;
    if (importEndsWithNoCase(path, L".dwg") || importEndsWithNoCase(path, L".dwt"))
        read = source->readDwgFile(path.c_str(), 64, false, nullptr);
    else if (importEndsWithNoCase(path, L".dxf"))
        read = source->dxfIn(path.c_str(), nullptr);
    if (read != Tavo::eOk)
        return;

    std::unique_ptr<PvImportDlg> dialog(new PvImportDlg(nullptr));
    dialog->setSource(path, source.get());
    (void)dialog->OnInitDialog();
    if (dialog->exec() != QDialog::Accepted || dialog->selection().isEmpty())
        return;

    KtDbDatabase *target = ktdbWorkingDatabase();
    if (!target || target->plotSettingsDictionaryId().isNull()
        || source->plotSettingsDictionaryId().isNull())
        return;
    KtDbDictionary *from = nullptr;
    if (source->getPlotSettingsDictionary(from, KtDb::kForRead) != Tavo::eOk || !from)
        return;
    KtDbDictionary *into = nullptr;
    if (target->getPlotSettingsDictionary(into, KtDb::kForRead) != Tavo::eOk || !into) {
        (void)from->close();
        return;
    }

    const PvVector<int> rows = dialog->selection();
    bool cancelled = false;
    for (int r = 0; r < rows.length() && !cancelled; ++r) {
        KtDbPlotSettings *imported = importOpenAt(from, rows[r]);
        if (!imported)
            continue;
        const WStr name = pvPageSetupName(imported);
        const WStr viewName = importViewName(imported);
        // Keys compare ignoring case, so a name that differs only in case would land on the
        // existing entry: it is asked about like an equal one, and only once.
        bool found = false;
        {
            std::unique_ptr<KtDbDictionaryIterator> it(into->newIterator());
            for (; it && !it->done() && !found; it->next()) {
                KtDbObject *object = nullptr;
                if (it->getObject(object, KtDb::kForRead) != Tavo::eOk || !object)
                    continue;
                KtDbPlotSettings *existing = KtDbPlotSettings::cast(object);
                if (existing && pvPageSetupName(existing).CompareNoCase(name.c_str()) == 0) {
                    found = true;
                    const int answer = importAskReplace(name);
                    if (answer == IDCANCEL)
                        cancelled = true;
                    else if (answer == IDYES && object->upgradeOpen() == Tavo::eOk
                             && existing->copyFrom(imported) == Tavo::eOk)
                        importRebind(existing, viewName);
                }
                (void)object->close();
            }
        }
        if (!found && !cancelled) {
            std::unique_ptr<KtDbPlotSettings> copy(new KtDbPlotSettings(imported->modelType()));
            if (copy->copyFrom(imported) == Tavo::eOk && into->upgradeOpen() == Tavo::eOk) {
                KtDbObjectId id;
                KtDbPlotSettings *stored = copy.release();
                if (into->setAt(name.c_str(), stored, id) == Tavo::eOk) {
                    importRebind(stored, viewName);
                    (void)stored->close();
                } else
                    delete stored;
                (void)into->downgradeOpen();
            }
        }
        (void)imported->close();
    }
    (void)into->close();
    (void)from->close();
    dialog.reset();
}
