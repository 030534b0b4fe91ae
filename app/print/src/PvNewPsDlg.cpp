// The "New Page Setup" dialog: the name of the new page setup and what it starts from.
#include "PvNewPsDlg.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtDbPlotSettings.h"
#include "KtRxModuleGlobal.h"
#include "PvPageSetupSupport.h"

#include <QListWidget>

#include <cstdint>
#include <memory>

#include "ui_NewPsDialog.h"

namespace {

// A null pointer gives an empty QString, so a name that could not be read shows as blank text.
QString newPsToQ(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

} // namespace

// Packs an object id into the plain number kept beside a list row; objectIdOf turns it back. Fixed
// choices and ids share this one number, so the two must never overlap.
long PvNewPsDlg::valueOf(KtDbObjectId id)
{
    // An object id is the address of its stub, which never lies at 1, 2 or 3.
    return static_cast<long>(reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(id)));
}

KtDbObjectId PvNewPsDlg::objectIdOf(std::int64_t value)
{
    // Values up to kPreviousPlot are the fixed rows and stand for no object, so they give a null
    // id. Zero and negative values end here too.
    if (value <= kPreviousPlot)
        return KtDbObjectId();
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(static_cast<std::intptr_t>(value)));
}

PvNewPsDlg::PvNewPsDlg(const CStdStr<wchar_t> &proposedName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_name(proposedName),
      m_ui(new Ui_NewPsDialog)
{
    // The widgets must exist before OnInitDialog fills them. Its result is ignored: when it stops
    // early, the dialog still opens with the rows added so far.
    m_ui->setupUi(this);
    (void)OnInitDialog();
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &PvNewPsDlg::OnOK);
}

PvNewPsDlg::~PvNewPsDlg()
{
    delete m_ui;
}

// Adds the text and its value together. Row n of the list box and m_values[n] must describe the
// same choice, because OnOK looks the value up by row number.
void PvNewPsDlg::addRow(const QString &text, long value)
{
    m_ui->listBox->addItem(text);
    m_values.append(value);
}

bool PvNewPsDlg::OnInitDialog()
{
    m_ui->listBox->clear();
    m_values.clear();
    // The fixed choices come before the early returns below, so they are offered even without a
    // database. <None> is row 0, which OnOK falls back to.
    addRow(QStringLiteral("<None>"), kNone);
    addRow(QStringLiteral("<Default Output Device>"), kDefaultOutputDevice);
    addRow(QStringLiteral("<Previous plot>"), kPreviousPlot);
    m_ui->PsEdit->setText(newPsToQ(m_name.c_str()));

    KtDbLayoutManager *layouts = s_pServices ? s_pServices->layoutManager() : nullptr;
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!layouts || !db)
        return false;
    const CStdStr<wchar_t> active(layouts->findActiveLayout(true));
    // In a paper space layout the sheets are offered, shown as "*Layout1*", and Model is left out.
    // In model space the only layout offered is "*Model*".
    if (active.CompareNoCase(L"Model") != 0) {
        KtDbDictionary *dict = nullptr;
        if (db->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
            return false;
        pvVisitDictionary(dict, KtDb::kForRead, [&](KtDbObject *object, const wchar_t *) {
            const KtDbLayout *layout = KtDbLayout::cast(object);
            const wchar_t *name = nullptr;
            if (layout && layout->getLayoutName(name) == Tavo::eOk
                && CStdStr<wchar_t>(name).Compare(L"Model") != 0)
                addRow(QLatin1Char('*') + newPsToQ(name) + QLatin1Char('*'),
                       valueOf(object->objectId()));
            return true;
        });
        (void)dict->close();
    } else if (KtDbLayout *model = layouts->findLayoutNamed(L"Model", false)) {
        // The id is taken while the layout is open; the row needs only the id afterwards.
        const KtDbObjectId id = model->objectId();
        (void)model->close();
        addRow(QStringLiteral("*Model*"), valueOf(id));
    }

    KtDbDictionary *dict = nullptr;
    if (db->plotSettingsDictionaryId().isNull()
        || db->getPlotSettingsDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return false;
    // Page setups belong to either model space or paper space. Only those of the current kind are
    // listed, as in the manager dialog.
    const bool modelSpace = db->tilemode();
    pvVisitDictionary(dict, KtDb::kForRead, [&](KtDbObject *object, const wchar_t *) {
        const KtDbPlotSettings *settings = KtDbPlotSettings::cast(object);
        const wchar_t *name = nullptr;
        if (settings && settings->modelType() == modelSpace
            && settings->getPlotSettingsName(name) == Tavo::eOk)
            addRow(newPsToQ(name), valueOf(object->objectId()));
        return true;
    });
    (void)dict->close();
    // Preselects the last row: the last matching page setup, or the last layout when no page setup
    // matches.
    m_ui->listBox->setCurrentRow(m_ui->listBox->count() - 1);
    return true;
}

void PvNewPsDlg::OnOK()
{
    int row = m_ui->listBox->currentRow();
    // With no current row the choice becomes row 0, <None>, so at() stays in range.
    if (row < 0 || row >= m_values.size())
        row = 0;
    // The choice and the name are stored before accept(), as the caller reads both once exec()
    // returns. The name is not checked here; the manager does that and may run this dialog again.
    m_chosen = m_values.at(row);
    m_name = CStdStr<wchar_t>(m_ui->PsEdit->text().toStdWString());
    accept();
}
