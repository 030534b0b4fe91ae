// The page setup manager dialog: the layouts of the current space and the named page setups of
// the matching kind, with Set Current, New, Modify, Rename, Delete and Import.
#include "PvPageSetupMrgDlg.h"

#include "ITavoConfigDataManager.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtDbObjectPointer.h"
#include "KtDbPlotSettings.h"
#include "KtDbPlotSettingsValidator.h"
#include "KtEdFlatFunctions.h"
#include "KtRxModuleGlobal.h"
#include "PvImportDlg.h"
#include "PvModifyDialog.h"
#include "PvNewPsDlg.h"
#include "PvPageSetupSupport.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotUtils.h"
#include "PvSystemPrinters.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoLayoutUtil.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <cmath>
#include <memory>
#include <vector>

#include "OrelInterfaceGetters.h"
#include "QPvMessageCenter.h"
#include "ui_PsMrgDialog.h"

namespace {

using WStr = CStdStr<wchar_t>;

// Null gives an empty QString, so names left null by a failed read can be passed straight in.
QString psmToQ(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

WStr psmFromQ(const QString &text)
{
    return WStr(text.toStdWString());
}

// The layout manager comes from the host services and is null without them. Callers test the
// result before using it.
KtDbLayoutManager *psmLayoutManager()
{
    return s_pServices ? s_pServices->layoutManager() : nullptr;
}

/// The name findActiveLayout gives with model space counted; empty when none.
WStr psmActiveLayoutName(KtDbLayoutManager *layouts)
{
    const wchar_t *name = layouts ? layouts->findActiveLayout(true) : nullptr;
    return WStr(name);
}

/// "*name*", followed by "(page setup)" when the layout carries one.
WStr psmLayoutKey(const KtDbLayout *layout)
{
    // A layout "Layout1" with the page setup "A3" gives "*Layout1*(A3)"; without a page setup it
    // gives "*Layout1*". The other key helpers and SelchangePslist depend on exactly this form.
    const wchar_t *name = nullptr;
    (void)layout->getLayoutName(name);
    WStr key(L"*");
    key.append(WStr(name));
    key.append(WStr(L"*"));
    const WStr setup = pvPageSetupName(layout);
    if (!setup.IsEmpty()) {
        key.append(WStr(L"("));
        key.append(setup);
        key.append(WStr(L")"));
    }
    return key;
}

// A leading "*" is what tells a layout row from a named page setup row, whose key is the bare page
// setup name. An empty key counts as a page setup.
bool psmIsLayoutKey(const WStr &key)
{
    return key.GetLength() > 0 && key.GetAt(0) == L'*';
}

// For a layout key, a closing "*" means that the layout carries no page setup, since otherwise the
// key ends in ")".
bool psmKeyEndsWithStar(const WStr &key)
{
    return key.GetLength() > 0 && key.GetAt(key.GetLength() - 1) == L'*';
}

/// The text between the first "*" and the next.
WStr psmLayoutNameOfKey(const WStr &key)
{
    // For "*Layout1*(A3)" the stars are at 0 and 8, so Mid(1, 7) gives "Layout1". Without a second
    // star the rest of the text is returned, and without any star an empty name.
    const int first = key.Find(L'*');
    if (first < 0)
        return WStr();
    const int next = key.Find(L'*', first + 1);
    return next < 0 ? key.Mid(first + 1) : key.Mid(first + 1, next - first - 1);
}

// Used where names that differ only in case must count as the same, such as "A3" and "a3" in the
// duplicate check.
bool psmEqualNoCase(const WStr &a, const WStr &b)
{
    return a.CompareNoCase(b.c_str()) == 0;
}

void psmMessage(const WStr &text)
{
    (void)AfxMessageBox(text.c_str(), 0, 0);
}

/// The message for a name with characters page setup names may not hold.
WStr psmInvalidCharactersMessage(const WStr &name)
{
    WStr text(L"Invalid characters in page setup name:");
    text.append(name);
    text.append(WStr(L".\nThe following characters are not valid in page setup names:  <>/\\\"\":;"
                     L"?*|,=`"));
    return text;
}

/// The plot-size text: the stored paper, or the default paper of the units when the stored one
/// is empty or useDefault asks for it.
WStr psmPlotSizeText(const KtDbPlotSettings *settings, bool useDefault)
{
    const int rotation = settings->plotRotation();
    const int units = settings->plotPaperUnits();
    // The sizes stay zero when the default is asked for, which leads to the default paper branches
    // below.
    double width = 0.0;
    double height = 0.0;
    if (!useDefault)
        (void)settings->getPlotPaperSize(width, height);
    // A quarter turn swaps the paper's sides. 297 x 210 without rotation is wider than high and
    // gives Landscape; with rotation 1 the two tests agree and it becomes Portrait. A zero size
    // counts as not wider, so the unturned default paper reads Portrait.
    const bool turned = rotation == 1 || rotation == 3;
    const wchar_t *orientation = turned == (width > height) ? L"Portrait" : L"Landscape";
    WStr text;
    if (std::fabs(width) > 1e-10 || std::fabs(height) > 1e-10) {
        const wchar_t *unitWord = L"Millimeter";
        // The stored size is in millimeters whatever the units are, so inches are converted for
        // display: 215.9 x 279.4 becomes 8.5 x 11.0. The orientation was settled above and is not
        // affected.
        if (units == 0) {
            unitWord = L"Inch";
            width /= 25.4;
            height /= 25.4;
        }
        (void)text.Format(L"%.1f x %.1f %ls(%ls)", width, height, unitWord, orientation);
    } else if (units != 0) {
        (void)text.Format(L"%.1f x %.1f %ls(%ls)", 210.0, 297.0, L"Millimeter", orientation);
    } else {
        (void)text.Format(L"%.1f x %.1f %ls(%ls)", 8.5, 11.0, L"Inch", orientation);
    }
    return text;
}

/// Whether the working database's page setups and layouts can be read at all: without them
/// every name counts as taken.
bool psmNamesReadable()
{
    // Both dictionaries are opened for read and closed at once; only whether they open matters.
    // The conditions match those under which IsReduplicateName gives up and answers true.
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db || db->plotSettingsDictionaryId().isNull())
        return false;
    KtDbDictionary *settings = nullptr;
    if (db->getPlotSettingsDictionary(settings, KtDb::kForRead) != Tavo::eOk || !settings)
        return false;
    (void)settings->close();
    KtDbDictionary *layouts = nullptr;
    if (db->getLayoutDictionary(layouts, KtDb::kForRead) != Tavo::eOk || !layouts)
        return false;
    (void)layouts->close();
    return true;
}

/// Redraws the drawing after a change of how plot styles are shown.
void psmRefreshDrawing()
{
    // Both the configuration manager and the graphics may be absent; each is refreshed only when
    // there is one.
    if (ITavoConfigDataManager *config = getConfigDataManager())
        config->updateLayout();
    if (TavoGraphics *graphics = GetActiveGraphics()) {
        graphics->invalidate(4, true, true);
        graphics->drawCursor();
    }
}

/// The device of a page setup open for write (or not yet in a database), through the validator
/// that the host hands out.
void psmSetDevice(KtDbPlotSettings *settings, const wchar_t *device)
{
    // Without a validator the page setup keeps the device it has.
    if (KtDbPlotSettingsValidator *validator =
                s_pServices ? s_pServices->plotSettingsValidator() : nullptr)
        (void)validator->setPlotCfgName(settings, device);
}

} // namespace

PvPageSetupMrgDlg::PvPageSetupMrgDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_ui(new Ui_PsMrgDialog)
{
    // The list is filled before the signals are connected, so building it runs no slot.
    // OnInitDialog updates the labels and buttons itself through selectRow.
    m_ui->setupUi(this);
    OnInitDialog();
    // Editing in place starts on a double click or through editItem, which the rename button uses,
    // and not on a plain selection.
    m_ui->psList->setEditTriggers(QAbstractItemView::DoubleClicked);
    // Close is made the default button in place of Set Current, so that Enter does not apply a
    // page setup to the active layout.
    m_ui->setCur->setDefault(false);
    m_ui->setCur->setAutoDefault(false);
    if (QPushButton *close = m_ui->buttonBox->button(QDialogButtonBox::Close))
        close->setDefault(true);

    connect(m_ui->setCur, &QPushButton::clicked, this, &PvPageSetupMrgDlg::OnBsetcur);
    connect(m_ui->newBtn, &QPushButton::clicked, this, &PvPageSetupMrgDlg::OnBNew);
    connect(m_ui->rename, &QPushButton::clicked, this, &PvPageSetupMrgDlg::OnRename2);
    connect(m_ui->modify, &QPushButton::clicked, this, &PvPageSetupMrgDlg::OnModify);
    connect(m_ui->deleteBtn, &QPushButton::clicked, this, &PvPageSetupMrgDlg::OnDelete);
    connect(m_ui->importBtn, &QPushButton::clicked, this, &PvPageSetupMrgDlg::OnBimport);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->psList, &QListWidget::itemSelectionChanged, this,
            &PvPageSetupMrgDlg::SelchangePslist);
    // Ending an in-place edit changes the item, and that is how a typed name reaches OnRename.
    // Code that changes items itself must block the list's signals.
    connect(m_ui->psList, &QListWidget::itemChanged, this, &PvPageSetupMrgDlg::OnRename);
}

PvPageSetupMrgDlg::~PvPageSetupMrgDlg()
{
    delete m_ui;
}

void PvPageSetupMrgDlg::hideBeforeChooseWindow()
{
    // QDialog's own hide would end the manager's modal run once the modify dialog over it ends:
    // the manager only goes out of sight while the plot window is picked.
    QWidget::setVisible(false);
}

// The only place that adds a row. List item, m_keys and m_ids grow together, so one row number is
// valid for all three; the slots rely on that. The editable flag is set before the item joins the
// list, so setting it raises no itemChanged.
void PvPageSetupMrgDlg::appendRow(const CStdStr<wchar_t> &key, KtDbObjectId id, bool editable)
{
    auto *item = new QListWidgetItem(psmToQ(key.c_str()));
    if (editable)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_ui->psList->addItem(item);
    m_keys.append(key);
    m_ids.append(id);
}

// Rebuilds the whole list from the database: layouts first, then the page setups of the current
// kind. It leaves no chosen row behind, so callers that need one follow it with selectRow. An
// early return before the clear keeps the old rows, a later one leaves a shorter list.
void PvPageSetupMrgDlg::DisplayNames()
{
    // The document makes its plot configuration on first use: a drawing that has not been
    // printed yet has page setups all the same.
    TavoDocContext *document = GetTavoAppCtxActiveDocContext();
    PvPlotConfigContext *plotContext =
            document ? document->getOrCreatePlotConfigContext() : nullptr;
    if (!plotContext || !plotContext->getPlotConfigData())
        return;
    KtDbLayoutManager *layouts = psmLayoutManager();
    if (!layouts)
        return;
    const WStr active = psmActiveLayoutName(layouts);
    m_ui->curLabel->setText(psmToQ(active.c_str()));

    // The refill is no edit and no choice of the user's.
    const QSignalBlocker blocker(m_ui->psList);
    // The three containers are emptied together, so that an early return below still leaves them
    // in step.
    m_ui->psList->clear();
    m_keys.clear();
    m_ids.clear();

    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return;
    // Outside model space the layout dictionary supplies the rows, with Model skipped. In model
    // space the Model layout is the only layout row.
    if (active.Compare(L"Model") != 0) {
        KtDbDictionary *dict = nullptr;
        if (db->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
            return;
        // This loop closes each object itself on every path that got one, unlike the
        // pvVisitDictionary calls, whose callbacks leave closing to the visitor.
        std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
        for (; it && !it->done(); it->next()) {
            KtDbObject *object = nullptr;
            if (it->getObject(object, KtDb::kForRead) != Tavo::eOk || !object)
                continue;
            KtDbLayout *layout = KtDbLayout::cast(object);
            const wchar_t *name = nullptr;
            if (!layout || layout->getLayoutName(name) != Tavo::eOk
                || WStr(name).Compare(L"Model") == 0) {
                (void)object->close();
                continue;
            }
            // The key and the id are taken while the layout is open, as the object may not be used
            // after close().
            const WStr key = psmLayoutKey(layout);
            const KtDbObjectId id = object->objectId();
            (void)object->close();
            // Layouts for which this check holds get no row.
            if (TavoLayoutUtil::checkFirstActiveLayout(id))
                continue;
            appendRow(key, id, true);
        }
        // The iterator is released while its dictionary is still open.
        it.reset();
        (void)dict->close();
    } else {
        KtDbLayout *model = layouts->findLayoutNamed(active.c_str(), false);
        if (!model)
            return;
        const WStr key = psmLayoutKey(model);
        const KtDbObjectId id = model->objectId();
        (void)model->close();
        // The Model row cannot be edited in place, so a double click on it starts no rename.
        appendRow(key, id, false);
    }

    if (db->plotSettingsDictionaryId().isNull())
        return;
    KtDbDictionary *dict = nullptr;
    if (db->getPlotSettingsDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return;
    // tilemode is true in model space, so a page setup is listed only when its model type agrees
    // with the space being worked in.
    const bool modelSpace = db->tilemode();
    pvVisitDictionary(dict, KtDb::kForRead, [&](KtDbObject *object, const wchar_t *) {
        const KtDbPlotSettings *settings = KtDbPlotSettings::cast(object);
        if (settings && settings->modelType() == modelSpace)
            appendRow(pvPageSetupName(settings), object->objectId(), true);
        return true;
    });
    (void)dict->close();
}

// Fills the list and selects the active layout's row. The layout name is cut out of the key first,
// so "*Layout1*(A3)" matches the active layout "Layout1". When no row matches, nothing is selected
// here.
void PvPageSetupMrgDlg::OnInitDialog()
{
    DisplayNames();
    KtDbLayoutManager *layouts = psmLayoutManager();
    if (!layouts)
        return;
    const WStr active = psmActiveLayoutName(layouts);
    for (int row = 0; row < m_keys.size(); ++row) {
        const WStr &key = m_keys.at(row);
        if (psmIsLayoutKey(key) && psmEqualNoCase(psmLayoutNameOfKey(key), active)) {
            selectRow(row);
            return;
        }
    }
}

void PvPageSetupMrgDlg::selectRow(int row)
{
    {
        // The signal is blocked and the slot called by hand, so the details refresh exactly once,
        // even when the row is already current and the list would report no change.
        const QSignalBlocker blocker(m_ui->psList);
        m_ui->psList->setCurrentRow(row);
    }
    SelchangePslist();
}

void PvPageSetupMrgDlg::setButtons(bool setCurrent, bool rename, bool remove, bool modify)
{
    m_ui->setCur->setEnabled(setCurrent);
    m_ui->rename->setEnabled(rename);
    m_ui->deleteBtn->setEnabled(remove);
    m_ui->modify->setEnabled(modify);
}

// Sets the buttons for the chosen row, then shows the printer and paper of its page setup. The
// buttons are set first, so they are right even when the object cannot be opened.
void PvPageSetupMrgDlg::SelchangePslist()
{
    const int row = m_ui->psList->currentRow();
    // currentRow() is -1 without a selection; the labels and buttons then stay as they are.
    if (row < 0 || row >= m_keys.size())
        return;
    const WStr key = m_keys.at(row);
    if (psmIsLayoutKey(key)) {
        // A layout that carries a page setup can only be modified. One without can be modified
        // when it is the active layout; otherwise it can only be set current, which copies its
        // settings to the active layout.
        if (!psmKeyEndsWithStar(key)) {
            setButtons(false, false, false, true);
        } else {
            KtDbLayoutManager *layouts = psmLayoutManager();
            if (!layouts)
                return;
            if (psmEqualNoCase(psmLayoutNameOfKey(key), psmActiveLayoutName(layouts)))
                setButtons(false, false, false, true);
            else
                setButtons(true, false, false, false);
        }
    } else {
        // A named page setup allows all four actions. Rename and Delete are enabled only here,
        // since they work on page setup names.
        setButtons(true, true, true, true);
    }

    // The three lists are read by the same index: entry i of the ids and of the locations
    // describes printer i of the names.
    const QStringList names = availablePrintDeviceNames();
    const QStringList ids = availablePrintDeviceIds();
    const QStringList locations = availablePrintDeviceLocations();

    // Read only: looking at an entry must not change the drawing.
    KtDbObjectPointer<KtDbPlotSettings> settings(m_ids.at(row), KtDb::kForRead);
    if (settings.openStatus() != Tavo::eOk)
        return;
    const wchar_t *deviceText = nullptr;
    (void)settings->getPlotCfgName(deviceText);
    const WStr device(deviceText);
    const QString deviceName = psmToQ(device.c_str());

    // The ids and locations may be shorter than the names; a missing entry shows as empty text.
    auto show = [&](const QString &shownName, int i) {
        m_ui->plotName->setText(shownName);
        m_ui->plot->setText(i < ids.size() ? ids.at(i) : QString());
        m_ui->layoutDes->setText(QString());
        m_ui->where->setText(i < locations.size() ? locations.at(i) : QString());
        FillPaperSize(settings.object());
    };
    // The full device name is tried first, ignoring case, so a network printer listed under its
    // whole path is found before the shortened form is tried.
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(deviceName, Qt::CaseInsensitive) == 0) {
            show(deviceName, i);
            return;
        }
    }
    // A network path is looked up again by its last part: "\\server\plotter" is searched for as
    // "plotter". The short name is then the one shown.
    if (device.GetLength() >= 2 && device.GetAt(0) == L'\\' && device.GetAt(1) == L'\\') {
        const QString shortName = deviceName.mid(deviceName.lastIndexOf(QLatin1Char('\\')) + 1);
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(shortName, Qt::CaseInsensitive) == 0) {
                show(shortName, i);
                return;
            }
        }
    }
    // Not installed: the paper a plot would fall back to is shown, and the page setup keeps
    // its own.
    m_ui->plotName->setText(QStringLiteral("None"));
    m_ui->plot->setText(QStringLiteral("None"));
    // For "defaultplot" and "None" the stored paper is shown. Any other name is a printer that was
    // not found, and its text is that of the default paper of its units.
    const bool fallsBack = device.Compare(L"defaultplot") != 0 && device.Compare(L"None") != 0;
    m_ui->paperSize->setText(psmToQ(psmPlotSizeText(settings.object(), fallsBack).c_str()));
    m_ui->where->setText(QStringLiteral("Not applicable"));
    m_ui->layoutDes->setText(QStringLiteral("The layout will not be plotted"));
}

void PvPageSetupMrgDlg::FillPaperSize(KtDbPlotSettings *plotSettings)
{
    if (!plotSettings)
        return;
    m_ui->paperSize->setText(psmToQ(psmPlotSizeText(plotSettings, false).c_str()));
}

// Copies the chosen layout's or page setup's settings into the active layout, then rebuilds the
// list so that the active layout's key shows its new page setup.
void PvPageSetupMrgDlg::OnBsetcur()
{
    const int row = m_ui->psList->currentRow();
    if (row < 0 || row >= m_ids.size())
        return;
    // The source is open for read while the active layout is open for write, so the two must be
    // different objects. SelchangePslist disables Set Current on the active layout's own row.
    KtDbObjectPointer<KtDbPlotSettings> chosen(m_ids.at(row), KtDb::kForRead);
    if (chosen.openStatus() != Tavo::eOk)
        return;
    KtDbLayoutManager *layouts = psmLayoutManager();
    KtDbLayout *active =
            layouts ? layouts->findLayoutNamed(psmActiveLayoutName(layouts).c_str(), true)
                    : nullptr;
    if (!active)
        return;
    // Equal page setup names, compared with case, mean that nothing is copied. Two layouts without
    // a page setup also compare equal, both names being empty.
    if (pvPageSetupName(active).Compare(pvPageSetupName(chosen.object()).c_str()) != 0)
        (void)active->copyFrom(chosen.object());
    (void)active->close();
    (void)chosen.close();
    // Both objects are closed by now, since DisplayNames and SelchangePslist open them again for
    // read.
    DisplayNames();
    // The copy adds and removes no entries, so the same row number is selected again.
    selectRow(row);
}

// Runs the modify dialog on the chosen entry and then carries the result over to its counterpart:
// from a layout to the named page setup, or from a named page setup to the active layout that uses
// it. OnBNew also calls this for the entry it has just made.
void PvPageSetupMrgDlg::OnModify()
{
    const int row = m_ui->psList->currentRow();
    if (row < 0 || row >= m_ids.size())
        return;
    // Key and id are copied, because DisplayNames empties both lists later on.
    const WStr key = m_keys.at(row);
    const KtDbObjectId id = m_ids.at(row);
    bool showedPlotStyles = false;
    {
        // The inner scope ends this read before the dialog runs, as the dialog opens the same
        // object for write when it is accepted.
        KtDbObjectPointer<KtDbPlotSettings> before(id, KtDb::kForRead);
        if (before.openStatus() != Tavo::eOk)
            return;
        showedPlotStyles = before->showPlotStyles();
    }
    {
        PvModifyDialog modify(id, this);
        // A cancelled dialog ends here: nothing is carried over, and the list needs no rebuild.
        if (modify.exec() != QDialog::Accepted)
            return;
    }
    KtDbObjectPointer<KtDbPlotSettings> modified(id, KtDb::kForRead);
    if (modified.openStatus() != Tavo::eOk)
        return;
    const WStr modifiedName = pvPageSetupName(modified.object());
    KtDbLayoutManager *layouts = psmLayoutManager();
    // Read first and opened for write only to take a change: the modified object may be the
    // active layout itself, which is open for read here.
    KtDbLayout *active =
            layouts ? layouts->findLayoutNamed(psmActiveLayoutName(layouts).c_str(), false)
                    : nullptr;
    if (!active)
        return;
    const WStr activeSetup = pvPageSetupName(active);
    const KtDbObjectId activeId = active->objectId();
    (void)active->close();

    // A layout was modified: the named page setups whose name equals the active layout's page
    // setup take over the new settings, ignoring case. The modified object itself is left out, as
    // it is open for read and cannot be its own target.
    if (psmIsLayoutKey(key)) {
        KtDbDatabase *db = ktdbWorkingDatabase();
        KtDbDictionary *dict = nullptr;
        if (!db || db->plotSettingsDictionaryId().isNull()
            || db->getPlotSettingsDictionary(dict, KtDb::kForWrite) != Tavo::eOk || !dict)
            return;
        pvVisitDictionary(dict, KtDb::kForWrite, [&](KtDbObject *object, const wchar_t *) {
            KtDbPlotSettings *named = KtDbPlotSettings::cast(object);
            if (named && !object->isErased() && object->objectId() != id
                && psmEqualNoCase(pvPageSetupName(named), activeSetup))
                (void)named->copyFrom(modified.object());
            return true;
        });
        (void)dict->close();
    } else if (modifiedName.Compare(activeSetup.c_str()) == 0 && activeId != id) {
        KtDbObjectPointer<KtDbLayout> layout(activeId, KtDb::kForWrite);
        if (layout.openStatus() == Tavo::eOk)
            (void)layout->copyFrom(modified.object());
    }

    // Compared while the object is still open. The redraw waits until it is closed and runs only
    // when the plot style display really changed.
    const bool changedPlotStyles = modified->showPlotStyles() != showedPlotStyles;
    (void)modified.close();
    if (changedPlotStyles)
        psmRefreshDrawing();
    DisplayNames();
    selectRow(row);
}

// Erases the page setup, removes its dictionary entry and takes its name off the active layout.
// Other layouts that carry the name are not touched.
void PvPageSetupMrgDlg::OnDelete()
{
    const int row = m_ui->psList->currentRow();
    if (row < 0 || row >= m_keys.size())
        return;
    // For a named page setup the key is its name, and that is what both comparisons below use.
    const WStr key = m_keys.at(row);
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db || db->plotSettingsDictionaryId().isNull())
        return;
    KtDbDictionary *dict = nullptr;
    if (db->getPlotSettingsDictionary(dict, KtDb::kForWrite) != Tavo::eOk || !dict)
        return;
    KtDbObjectId erasedId;
    pvVisitDictionary(dict, KtDb::kForWrite, [&](KtDbObject *object, const wchar_t *) {
        KtDbPlotSettings *named = KtDbPlotSettings::cast(object);
        // Entries that are no page setup, are erased already or have another name are passed over.
        // The first match is erased and the false below ends the visit.
        if (!named || object->isErased() || !psmEqualNoCase(pvPageSetupName(named), key))
            return true;
        (void)object->erase(true);
        // Only the id is noted here; the entry is removed after the visit, so the dictionary does
        // not change while it is being walked.
        erasedId = object->objectId();
        return false;
    });
    // By id: the entry goes even when its key has drifted from the page setup's name.
    if (!erasedId.isNull())
        (void)dict->remove(erasedId);
    (void)dict->close();

    KtDbDictionary *layoutDict = nullptr;
    if (db->getLayoutDictionary(layoutDict, KtDb::kForRead) != Tavo::eOk || !layoutDict)
        return;
    (void)layoutDict->close();
    KtDbLayoutManager *layouts = psmLayoutManager();
    KtDbLayout *active =
            layouts ? layouts->findLayoutNamed(psmActiveLayoutName(layouts).c_str(), true)
                    : nullptr;
    if (!active)
        return;
    // The layout keeps its settings and loses only the name of the page setup that is gone, so its
    // key goes from "*Layout1*(A3)" to "*Layout1*".
    if (psmEqualNoCase(pvPageSetupName(active), key))
        (void)active->setPlotSettingsName(L"");
    (void)active->close();
    DisplayNames();
    // The deleted row no longer exists, so the first row, a layout's, is selected instead.
    selectRow(0);
}

// Only opens the editor on the current item. The renaming is done in OnRename, once the edit has
// changed the item's text.
void PvPageSetupMrgDlg::OnRename2()
{
    if (QListWidgetItem *item = m_ui->psList->currentItem())
        m_ui->psList->editItem(item);
}

void PvPageSetupMrgDlg::reeditCurrentRow()
{
    // The editor that sent the change is still closing: open the new one afterwards.
    QTimer::singleShot(0, this, [this]() {
        // The item is looked up when the timer fires, not captured, because the list may have been
        // refilled meanwhile. With this dialog as the timer's context, the call is dropped if the
        // dialog is destroyed first.
        if (QListWidgetItem *item = m_ui->psList->currentItem())
            m_ui->psList->editItem(item);
    });
}

// Takes the text left by an in-place edit, checks it, and renames the page setup together with the
// layouts that carry its name. A rejected text brings a message and reopens the editor; an
// accepted one ends in a rebuilt list.
void PvPageSetupMrgDlg::OnRename(QListWidgetItem *item)
{
    if (!item || item != m_ui->psList->currentItem())
        return;
    const int row = m_ui->psList->currentRow();
    if (row < 0 || row >= m_keys.size())
        return;
    // The item already shows the new text, so the old name is taken from m_keys, which still holds
    // the key from the last fill.
    const WStr oldName = m_keys.at(row);
    WStr newName = psmFromQ(item->text());
    newName.TrimLeft(L' ');
    // A text that is empty or differs from the old name only in case renames nothing. This test
    // comes before the duplicate check, which would find the page setup's own name and report it
    // as taken.
    if (newName.IsEmpty() || psmEqualNoCase(newName, oldName))
        return;
    if (IsReduplicateName(newName)) {
        WStr text(L"plot setting");
        text.append(newName);
        text.append(WStr(L"already exist!"));
        psmMessage(text);
        reeditCurrentRow();
        return;
    }
    if (!isValidname(newName.c_str())) {
        psmMessage(psmInvalidCharactersMessage(newName));
        reeditCurrentRow();
        return;
    }

    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db || db->plotSettingsDictionaryId().isNull())
        return;
    KtDbDictionary *settingsDict = nullptr;
    if (db->getPlotSettingsDictionary(settingsDict, KtDb::kForRead) != Tavo::eOk || !settingsDict)
        return;
    // Both dictionaries must open before any name is changed, so a failure cannot leave page
    // setups renamed and their layouts not.
    KtDbDictionary *layoutDict = nullptr;
    if (db->getLayoutDictionary(layoutDict, KtDb::kForRead) != Tavo::eOk || !layoutDict) {
        (void)settingsDict->close();
        return;
    }
    // A layout refers to its page setup by name, so layouts with the old name are renamed along
    // with the page setup. The dictionaries stay open for read; only the visited objects are
    // opened for write.
    for (KtDbDictionary *dict : {layoutDict, settingsDict}) {
        pvVisitDictionary(dict, KtDb::kForWrite, [&](KtDbObject *object, const wchar_t *) {
            KtDbPlotSettings *settings = KtDbPlotSettings::cast(object);
            if (settings && !object->isErased()
                && psmEqualNoCase(pvPageSetupName(settings), oldName))
                (void)settings->setPlotSettingsName(newName.c_str());
            return true;
        });
    }
    (void)layoutDict->close();

    // The key moves with the name: a page setup made later under the old name must not land
    // on this entry and replace it.
    std::vector<WStr> keysToMove;
    // Finds page setups that now have the new name under another key: after renaming "setting1" to
    // "Draft", the key "setting1" is collected. The keys are only gathered here and changed once
    // the visit is over.
    pvVisitDictionary(settingsDict, KtDb::kForRead, [&](KtDbObject *object, const wchar_t *key) {
        const KtDbPlotSettings *settings = KtDbPlotSettings::cast(object);
        if (settings && pvPageSetupName(settings).Compare(newName.c_str()) == 0
            && WStr(key).Compare(newName.c_str()) != 0)
            keysToMove.push_back(WStr(key));
        return true;
    });
    // The dictionary is raised from read to write only when a key has to move.
    if (!keysToMove.empty() && settingsDict->upgradeOpen() == Tavo::eOk) {
        for (const WStr &key : keysToMove)
            (void)settingsDict->setName(key.c_str(), newName.c_str());
    }
    (void)settingsDict->close();
    // Rebuilds the rows and m_keys from the database, so the list shows the names actually stored
    // there.
    DisplayNames();
}

// Tells whether a page setup or a layout already uses the name, ignoring case. When the names
// cannot be read it answers true, so that no name is accepted unchecked.
bool PvPageSetupMrgDlg::IsReduplicateName(CStdStr<wchar_t> name)
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db || db->plotSettingsDictionaryId().isNull())
        return true;
    KtDbDictionary *settingsDict = nullptr;
    if (db->getPlotSettingsDictionary(settingsDict, KtDb::kForRead) != Tavo::eOk || !settingsDict)
        return true;
    KtDbDictionary *layoutDict = nullptr;
    if (db->getLayoutDictionary(layoutDict, KtDb::kForRead) != Tavo::eOk || !layoutDict) {
        (void)settingsDict->close();
        return true;
    }
    bool taken = false;
    pvVisitDictionary(settingsDict, KtDb::kForRead, [&](KtDbObject *object, const wchar_t *) {
        const KtDbPlotSettings *settings = KtDbPlotSettings::cast(object);
        // Overwritten for each entry, but the visit stops at the first hit, so a true result is
        // not lost to a later entry.
        taken = settings && !object->isErased() && psmEqualNoCase(pvPageSetupName(settings), name);
        return !taken;
    });
    // Layout names are refused as well: with a layout "Layout1" in the drawing, a page setup
    // cannot be called "layout1".
    if (!taken)
        pvVisitDictionary(layoutDict, KtDb::kForRead, [&](KtDbObject *object, const wchar_t *) {
            const KtDbLayout *layout = KtDbLayout::cast(object);
            const wchar_t *layoutName = nullptr;
            taken = layout && !object->isErased() && layout->getLayoutName(layoutName) == Tavo::eOk
                    && psmEqualNoCase(WStr(layoutName), name);
            return !taken;
        });
    (void)layoutDict->close();
    (void)settingsDict->close();
    return taken;
}

void PvPageSetupMrgDlg::OnBNew()
{
    // With unreadable dictionaries IsReduplicateName calls every name taken, and the search below
    // would find no free one.
    if (!psmNamesReadable())
        return;
    WStr proposed;
    // Proposes the lowest free number: with "setting1" and "setting3" in use, the proposal is
    // "setting2".
    for (int n = 1; n > 0; ++n) {
        (void)proposed.Format(L"setting%d", n);
        if (!IsReduplicateName(proposed))
            break;
    }
    PvPlotConfigData defaults;
    KtDbLayoutManager *layouts = psmLayoutManager();
    if (!layouts)
        return;
    const bool modelSpace = psmActiveLayoutName(layouts).CompareNoCase(L"Model") == 0;

    // The dialog lives outside the loop, so after a refused name it opens again with the typed
    // text and the chosen row still in place.
    PvNewPsDlg dialog(proposed, this);
    WStr name;
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return;
        name = dialog.name();
        // Spaces around the name are cut before the checks, so the name that was checked is also
        // the one stored.
        name.Trim(L' ');
        if (!isValidname(name.c_str())) {
            WStr text(L"page setup name");
            text.append(WStr(L"The following characters are not valid in page setup names: "));
            text.append(name);
            text.append(WStr(L".\nInvalid characters in page setup name:  <>/\\\"\":;?*|,=`"));
            psmMessage(text);
            continue;
        }
        if (IsReduplicateName(name)) {
            WStr text(name);
            text.append(WStr(L"already exist!"));
            psmMessage(text);
            continue;
        }
        break;
    }

    // The model-space flag of the record makes the copied page setup of the current kind.
    if (modelSpace)
        defaults.plotLayoutFlag |= 0x400;
    else
        defaults.plotLayoutFlag &= ~0x400;
    // Held by the unique_ptr until it is handed to the dictionary, so the early returns below free
    // it.
    std::unique_ptr<KtDbPlotSettings> created(new KtDbPlotSettings(modelSpace));
    const std::int64_t chosen = dialog.chosenValue();
    // Values from 4 up are object ids of a layout or page setup to copy from; the fixed choices
    // lie below. <None> matches no branch, and the new page setup stays as it was constructed.
    if (chosen >= 4) {
        KtDbObjectPointer<KtDbPlotSettings> from(PvNewPsDlg::objectIdOf(chosen), KtDb::kForRead);
        if (from.openStatus() != Tavo::eOk)
            return;
        (void)created->copyFrom(from.object());
    } else if (chosen == PvNewPsDlg::kPreviousPlot) {
        copyPlotDataToPlotSettings(&defaults, created.get());
    } else if (chosen == PvNewPsDlg::kDefaultOutputDevice) {
        ITavoConfigDataManager *config = getConfigDataManager();
        resbuf value{};
        // A missing setting gives the device "None". A value other than 0 uses the plot record's
        // defaults, and 0 uses the device named by DefaultDeviceName, provided that is a string.
        if (!config || !config->tavoGetRegVar(L"DefaultPlotSeting", &value)) {
            psmSetDevice(created.get(), L"None");
        } else if (value.resval.rint != 0) {
            copyPlotDataToPlotSettings(&defaults, created.get());
        } else {
            resbuf device{};
            if (config->tavoGetRegVar(L"DefaultDeviceName", &device) && device.restype == RTSTR) {
                // The string belongs to the result buffer, so it is used before the buffer's
                // content is released on the next line.
                psmSetDevice(created.get(), device.resval.rstring);
                (void)ktutRelRbItemContent(device);
            }
        }
    }
    (void)created->setPlotSettingsName(name.c_str());

    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db || db->plotSettingsDictionaryId().isNull())
        return;
    KtDbDictionary *dict = nullptr;
    if (db->getPlotSettingsDictionary(dict, KtDb::kForWrite) != Tavo::eOk || !dict)
        return;
    KtDbObjectId storedId;
    // Ownership leaves the unique_ptr here. When setAt succeeds the object belongs to the database
    // and is only closed; when it fails it is still ours and must be deleted.
    KtDbPlotSettings *stored = created.release();
    if (dict->setAt(name.c_str(), stored, storedId) == Tavo::eOk)
        (void)stored->close();
    else
        delete stored;
    (void)dict->close();

    DisplayNames();
    // The list is not in order of creation, so the new row is found by its key. It has to be the
    // current row, because OnModify works on that one.
    for (int row = 0; row < m_keys.size(); ++row) {
        if (m_keys.at(row).Compare(name.c_str()) == 0) {
            selectRow(row);
            break;
        }
    }
    // The new page setup is already stored, so cancelling the modify dialog keeps it with the
    // settings it started from.
    OnModify();
}

// Asks for a drawing, template or DXF file and imports its page setups. A cancelled choice or a
// result that is no string changes nothing.
void PvPageSetupMrgDlg::OnBimport()
{
    resbuf result{};
    if (ktedGetFileD(L"Select Template From File", L"", L"dwg;dwt;dxf", 0, &result) != RTNORM
        || result.restype != RTSTR)
        return;
    // The path is copied before the result buffer is released, since the import still needs it
    // afterwards.
    const WStr path(result.resval.rstring);
    (void)ktutRelRbItemContent(result);
    importPlotSettingsFromOtherDatabase(path);
    DisplayNames();
}
