// The page setup modify dialog.
#include "PvModifyDialog.h"

#include "KtDbFunctions.h"
#include "KtDbPlotSettings.h"
#include "PvPageSetupMrgDlg.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotUtils.h"
#include "PvSystemPrinters.h"

#include <QLocale>

#include <limits>

#include "ui_ModifyPsDlg.h"

namespace {

/// The page setup of id open in mode, or null when it does not open as one.
KtDbPlotSettings *modifyDialogOpenPageSetup(KtDbObjectId id, KtDb::OpenMode mode)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, mode, KtDbPlotSettings::desc()) != Tavo::eOk)
        return nullptr;
    return static_cast<KtDbPlotSettings *>(object);
}

/// Shows the number of a manager's text in box. A text that is no number leaves the box as it
/// is, so that an empty text is not handed back clamped to the box's range as if typed; so does
/// the number the box holds already, since setting it again would rewrite the text under the
/// user's cursor while a number is being typed ("2." would become "2.00000" before the "5").
void modifyDialogShowNumber(QDoubleSpinBox *box, const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return;
    const QLocale c = QLocale::c();
    if (c.toString(value, 'f', box->decimals()) == c.toString(box->value(), 'f', box->decimals()))
        return;
    box->setValue(value);
}

} // namespace

PvModifyDialog::PvModifyDialog(KtDbObjectId pageSetupId, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      PvPlotDataManager(this),
      m_ui(std::make_unique<Ui_ModifyPsDlg>()),
      m_pageSetupId(pageSetupId)
{
    m_ui->setupUi(this);
    // The manager reads these texts as C numbers, whatever the user's locale writes.
    for (QDoubleSpinBox *box : {m_ui->paperUnitNum, m_ui->drawingUnitNum, m_ui->xpels, m_ui->ypels})
        box->setLocale(QLocale::c());
    m_ui->paperUnitNum->setRange(0.00001, std::numeric_limits<double>::max());
    m_ui->drawingUnitNum->setRange(0.00001, std::numeric_limits<double>::max());
    m_ui->xpels->setRange(std::numeric_limits<double>::lowest(),
                          std::numeric_limits<double>::max());
    m_ui->ypels->setRange(std::numeric_limits<double>::lowest(),
                          std::numeric_limits<double>::max());

    (void)OnInitDialog();

    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(m_ui->plotarea, indexChanged, this, &PvModifyDialog::slotPlotArea);
    connect(m_ui->chkFitPaper, &QCheckBox::stateChanged, this, &PvModifyDialog::slotFitOnPaper);
    connect(m_ui->printscale, indexChanged, this, &PvModifyDialog::slotPrintscale);
    connect(m_ui->unitComBox, indexChanged, this, &PvModifyDialog::slotUnitComboBox);
    connect(m_ui->zoomlinewidth, &QCheckBox::stateChanged, this, &PvModifyDialog::slotLineWeight);
    // textChanged is the text form of valueChanged: the same rendering, emitted at the same
    // moments.
    connect(m_ui->paperUnitNum, &QDoubleSpinBox::textChanged, this,
            &PvModifyDialog::slotPaperUnitNum);
    connect(m_ui->drawingUnitNum, &QDoubleSpinBox::textChanged, this,
            &PvModifyDialog::slotDrawingUnitNum);
    connect(m_ui->chkCenterPrint, &QCheckBox::stateChanged, this, &PvModifyDialog::slotCenterPrint);
    connect(m_ui->xpels, &QDoubleSpinBox::textChanged, this, &PvModifyDialog::slotOffsetXChanged);
    connect(m_ui->ypels, &QDoubleSpinBox::textChanged, this, &PvModifyDialog::slotOffsetYChanged);
    connect(m_ui->portrait, &QRadioButton::released, this, &PvModifyDialog::slotOrientationChanged);
    connect(m_ui->landscape, &QRadioButton::released, this,
            &PvModifyDialog::slotOrientationChanged);
    connect(m_ui->chooseWindow, &QPushButton::released, this, &PvModifyDialog::slotChooseWindow);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &PvModifyDialog::OnOK);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &PvModifyDialog::OnCancel);
}

PvModifyDialog::~PvModifyDialog() = default;

PvPlotConfigData *PvModifyDialog::plotRecord() const
{
    return liveConfigContext() ? m_pPlotConfigContext->getPlotConfigData() : nullptr;
}

void PvModifyDialog::initPlotDataFromCurPlotSettings()
{
    PvPlotConfigData *record = plotRecord();
    if (m_pageSetupId.isNull() || !record)
        return;
    KtDbPlotSettings *pageSetup = modifyDialogOpenPageSetup(m_pageSetupId, KtDb::kForRead);
    if (!pageSetup)
        return;
    (void)record->updateFromPlotSettings(pageSetup);
    (void)pageSetup->close();
}

bool PvModifyDialog::OnInitDialog()
{
    (void)initPlotData();

    if (KtDbPlotSettings *pageSetup = modifyDialogOpenPageSetup(m_pageSetupId, KtDb::kForRead)) {
        const wchar_t *name = nullptr;
        if (pageSetup->getPlotSettingsName(name) == Tavo::eOk && name && *name)
            m_ui->psName->setText(QString::fromWCharArray(name));
        (void)pageSetup->close();
    }

    m_printerNames = availablePrintDeviceNames();
    m_paperNames = getPaperLocalizedNameList(nullptr);
    m_paperNames.sort(Qt::CaseInsensitive);
    m_printerNames.prepend(QStringLiteral("None"));

    m_ui->plotCB->addItems(m_printerNames);

    const PvPlotConfigData *record = plotRecord();
    if (!record)
        return false;

    // A system printer's page setup names the printer by its identifier, which the printer
    // list shows by its display name: the identifier finds the entry first, then the text.
    const QString deviceName = QString::fromWCharArray(record->plotConfig.c_str());
    const int printer = availablePrintDeviceIds().indexOf(deviceName);
    int device = printer >= 0 && printer + 1 < m_ui->plotCB->count() ? printer + 1 : -1;
    if (device < 0)
        device = m_ui->plotCB->findText(deviceName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_ui->plotCB->setCurrentIndex(device < 0 ? 0 : device);

    m_ui->paperSizeCB->addItems(m_paperNames);
    m_ui->paperSizeCB->setCurrentText(QStringLiteral("A4"));

    m_ui->plotarea->addItems(m_plotAreaList);
    m_ui->printscale->addItems(m_scaleList);
    m_ui->unitComBox->addItems({QCoreApplication::translate("ModifyPsDlg", "Millimeter"),
                                QCoreApplication::translate("ModifyPsDlg", "Inch")});

    UpdateDisplay();
    return true;
}

void PvModifyDialog::UpdateDisplay()
{
    m_ui->plotarea->setCurrentIndex(m_nPlotAreaIndex);

    if (m_nOrientationCode == 1 || m_nOrientationCode == 3)
        m_ui->portrait->setChecked(true);
    else if (m_nOrientationCode == 2 || m_nOrientationCode == 4)
        m_ui->landscape->setChecked(true);

    m_ui->chkFitPaper->setEnabled(m_bFitEnabled);
    m_ui->chkFitPaper->setChecked(m_bFitToPaper);

    m_ui->printscale->setCurrentIndex(m_nScaleIndex);
    m_ui->printscale->setEnabled(m_bScaleChoiceEnabled);
    m_ui->unitComBox->setCurrentIndex(m_nUnitIndex);
    m_ui->unitComBox->setEnabled(m_bUnitChoiceEnabled);

    modifyDialogShowNumber(m_ui->paperUnitNum, m_strPaperUnits);
    modifyDialogShowNumber(m_ui->drawingUnitNum, m_strDrawingUnits);
    m_ui->paperUnitNum->setEnabled(m_bUnitNumbersEnabled);
    m_ui->drawingUnitNum->setEnabled(m_bUnitNumbersEnabled);

    m_ui->zoomlinewidth->setEnabled(m_bLineweightScalingEnabled);
    m_ui->zoomlinewidth->setChecked(m_bScaleLineweights);

    m_ui->chkCenterPrint->setEnabled(m_bCenterEnabled);
    m_ui->chkCenterPrint->setChecked(m_bCenterPlot);

    modifyDialogShowNumber(m_ui->xpels, m_strOffsetX);
    modifyDialogShowNumber(m_ui->ypels, m_strOffsetY);
    m_ui->xpels->setEnabled(m_bOffsetEnabled);
    m_ui->ypels->setEnabled(m_bOffsetEnabled);

    m_ui->printorgunit1->setText(m_strUnitLabel);
    m_ui->printorgunit2->setText(m_strUnitLabel);

    m_ui->chooseWindow->setVisible(m_bWindowButtonShown);
}

void PvModifyDialog::hideWindowBeforeChooseWindow()
{
    // QDialog's own hide would end a running exec() as rejected, and the edits after the pick
    // would be lost: the window goes out of sight and the modal run goes on.
    QWidget::setVisible(false);
    if (auto *manager = qobject_cast<PvPageSetupMrgDlg *>(parentWidget()))
        manager->hideBeforeChooseWindow();
}

void PvModifyDialog::showWindowAfterChooseWindow()
{
    if (auto *owner = qobject_cast<QDialog *>(parentWidget()))
        owner->show();
    show();
}

void PvModifyDialog::OnOK()
{
    if (!m_pageSetupId.isNull() && plotRecord()) {
        if (KtDbPlotSettings *pageSetup =
                    modifyDialogOpenPageSetup(m_pageSetupId, KtDb::kForWrite)) {
            copyPlotDataToPlotSettings(plotRecord(), pageSetup);
            (void)pageSetup->close();
        }
    }
    accept();
}

void PvModifyDialog::OnCancel()
{
    reject();
}

void PvModifyDialog::reject()
{
    // Escape and a cancelled window pick end the dialog here too, and are a Cancel as well.
    PvPlotDataManager::OnCancel();
    QDialog::reject();
}

void PvModifyDialog::slotPlotArea(int index)
{
    m_nPlotAreaIndex = index;
    OnSelChangePrintableArea();
    UpdateDisplay();
}

void PvModifyDialog::slotFitOnPaper(int state)
{
    m_bScaleChoiceEnabled = state == 0;
    m_bUnitNumbersEnabled = state == 0;
    m_bFitToPaper = state != 0;
    OnFitPaper();
    UpdateDisplay();
}

void PvModifyDialog::slotPrintscale(int index)
{
    m_nScaleIndex = index;
    OnSelChangeScale();
    UpdateDisplay();
}

void PvModifyDialog::slotUnitComboBox(int index)
{
    m_nUnitIndex = index;
    OnSelChangeUnit();
    UpdateDisplay();
}

void PvModifyDialog::slotLineWeight(int state)
{
    m_bScaleLineweights = state != 0;
    OnScaleLineweights();
}

void PvModifyDialog::slotCenterPrint(int state)
{
    m_bOffsetEnabled = state == 0;
    m_bCenterPlot = state != 0;
    OnCenterCheck();
    UpdateDisplay();
}

void PvModifyDialog::slotPaperUnitNum(const QString &text)
{
    m_strPaperUnits = text;
    OnKillfocusEditBaseNum();
    UpdateDisplay();
}

void PvModifyDialog::slotDrawingUnitNum(const QString &text)
{
    m_strDrawingUnits = text;
    OnKillfocusEditResultNum();
    UpdateDisplay();
}

void PvModifyDialog::slotOffsetXChanged(const QString &text)
{
    m_strOffsetX = text;
    OnKillfocusXPELS();
    UpdateDisplay();
}

void PvModifyDialog::slotOffsetYChanged(const QString &text)
{
    m_strOffsetY = text;
    OnKillfocusYPELS();
    UpdateDisplay();
}

void PvModifyDialog::slotOrientationChanged()
{
    m_nOrientationCode = m_ui->portrait->isChecked() ? 1 : 2;
    OnOrientation();
}

void PvModifyDialog::slotChooseWindow()
{
    OnBtChooseWindow(true);
    UpdateDisplay();
}
