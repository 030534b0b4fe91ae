// The plot options tab of the print dialog.
#include "PvPrintPanelAccessory.h"

#include "PvPlotDataManager.h"
#include "PvPlotUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <string>

#include "ui_PrintPanelAccessory.h"

namespace {

/// Longest number text the manager reads; the fields hold no more either.
constexpr int kAccessoryMaxNumberChars = 511;

/// The manager's reading of a number text: digits, one point, a leading minus, blanks dropped.
bool accessoryReadsReal(const QString &text, double *value)
{
    // The cut below works on this copy, so the caller's text stays as typed.
    QString kept = text;
    // A carriage return ends the text, as it ends the manager's reading.
    const int end = kept.indexOf(QLatin1Char('\r'));
    // "12\r34" is read as 12, while a text without a carriage return is kept whole.
    if (end >= 0)
        kept.truncate(end);
    // The length is checked after the cut, so characters behind a carriage return do not count. A
    // text of 511 characters passes and one of 512 is refused without touching value.
    if (kept.size() > kAccessoryMaxNumberChars)
        return false;
    const std::wstring wide = kept.toStdWString();
    return strIsValidReal(wide.c_str(), true, true, value);
}

/// The text of field as its edit ends, marked as handed over.
QString accessoryTakeText(QLineEdit *field, const DecimalValueFormatter &formatter)
{
    // The flag has to be cleared before the action goes on to updateViewDisplay(). That method
    // runs the action of a focused field that is still modified, so a flag left set would make the
    // two call each other without end.
    field->setModified(false);
    // Text the formatter cannot read comes back as it is, so the manager may receive an empty
    // string here.
    return formatter.finalText(field->text());
}

// Clearing the box also drops its selection, so a caller has to set the current index again after
// the refill.
void accessoryFillChoice(QComboBox *choice, const QStringList &items)
{
    choice->clear();
    choice->addItems(items);
}

} // namespace

// One object serves a field twice: validate() judges each edit while the user types, and
// finalText() gives the number its final form when the edit ends. Both go through takesNumber(),
// so a subclass that narrows it changes the two together.
DecimalValueFormatter::DecimalValueFormatter(QObject *parent) : QValidator(parent) {}

// The answer is never Intermediate: an edit that does not read as a number is refused at once and
// the field keeps its former text. Empty text must be Acceptable, or the user could not clear the
// field, and QLineEdit would hold back its end-of-edit signals.
QValidator::State DecimalValueFormatter::validate(QString &input, int &) const
{
    if (input.isEmpty())
        return Acceptable;
    double value = 0.0;
    return takesNumber(input, &value) ? Acceptable : Invalid;
}

// Rounds to the maximum number of fraction digits and drops trailing zeros. With six digits "2.50"
// becomes "2.500000" and then "2.5", and "3.0" ends as "3" once its bare point is gone too. Empty
// or unreadable text is returned unchanged.
QString DecimalValueFormatter::finalText(const QString &text) const
{
    double value = 0.0;
    if (text.isEmpty() || !takesNumber(text, &value))
        return text;
    // QString::number() writes a point in any locale, which the trimming below relies on, and the
    // 'f' format keeps large and small values free of an exponent.
    QString shown = QString::number(value, 'f', m_nMaxFractionDigits);
    // Without this check a whole number shown with zero fraction digits would lose its own zeros:
    // "100" would shrink to "1".
    if (shown.contains(QLatin1Char('.'))) {
        while (shown.endsWith(QLatin1Char('0')))
            shown.chop(1);
        if (shown.endsWith(QLatin1Char('.')))
            shown.chop(1);
    }
    // "-0.0000001" rounds to a zero that keeps its sign.
    if (shown == QLatin1String("-0"))
        shown = QStringLiteral("0");
    return shown;
}

void DecimalValueFormatter::setMaximumFractionDigits(int digits)
{
    // Out-of-range requests are pulled in rather than refused: -1 gives 0 and 20 gives 15.
    m_nMaxFractionDigits = std::clamp(digits, 0, 15);
}

// The plain reading takes negative numbers and zero as well, which the offset fields need.
bool DecimalValueFormatter::takesNumber(const QString &text, double *value) const
{
    return accessoryReadsReal(text, value);
}

UnitNumberFormatter::UnitNumberFormatter(QObject *parent) : DecimalValueFormatter(parent) {}

// The text is read first, and the value is looked at only when that succeeded. -1 fails here
// although the shared reading allows a minus.
bool UnitNumberFormatter::takesNumber(const QString &text, double *value) const
{
    // A scale of 0 units means nothing; so is a value too small for the single precision the
    // scale is kept in.
    return accessoryReadsReal(text, value) && static_cast<float>(*value) > 0.0f;
}

// Signals are connected here, once, but validators and list contents wait for the first show, when
// the manager has normally been set. Both formatters are children of this widget and go with it.
PrintPanelAccessoryController::PrintPanelAccessoryController(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PrintPanelAccessory>())
{
    // This creates the widgets that connectActions() binds to, so it has to come first.
    m_ui->setupUi(this);
    m_pDecimalFormatter = new DecimalValueFormatter(this);
    // Offsets keep six fraction digits and unit numbers five: 1.23456789 ends as 1.234568 in an
    // offset field and as 1.23457 in a unit field.
    m_pDecimalFormatter->setMaximumFractionDigits(6);
    m_pUnitFormatter = new UnitNumberFormatter(this);
    m_pUnitFormatter->setMaximumFractionDigits(5);
    connectActions();
}

// Defined in this file because unique_ptr can delete the Ui object only where its type is
// complete, which the generated header included above provides.
PrintPanelAccessoryController::~PrintPanelAccessoryController() = default;

// The pointer is only borrowed; PvPrintDialog owns the manager and deletes it. It has to be set
// before the tab is first shown, because the lists are filled from it just once, at that moment.
void PrintPanelAccessoryController::setPlotDataManager(PvPlotDataManager *manager)
{
    m_pPlotDataMag = manager;
}

QSet<QString> PrintPanelAccessoryController::keyPathsForValuesAffectingPreview()
{
    return {QStringLiteral("pageNumbering"), QStringLiteral("wrappingToFit")};
}

QVariantList PrintPanelAccessoryController::localizedSummaryItems() const
{
    return {};
}

// A tab gets a show event each time the user switches back to it. The flag limits the loading to
// the first one, so the lists are not rebuilt on later visits.
void PrintPanelAccessoryController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_bViewLoaded) {
        m_bViewLoaded = true;
        viewDidLoad();
    }
}

void PrintPanelAccessoryController::viewDidLoad()
{
    initializeViewControllers();
}

void PrintPanelAccessoryController::connectActions()
{
    Ui::PrintPanelAccessory &ui = *m_ui;
    // The check boxes use clicked, not toggled: setChecked() in updateViewDisplay() emits toggled,
    // which would run these actions again from within the display.
    connect(ui.btnFitPaper, &QCheckBox::clicked, this,
            &PrintPanelAccessoryController::changeFitToPaper);
    connect(ui.btnLineWeights, &QCheckBox::clicked, this,
            &PrintPanelAccessoryController::changeScaleLineweights);
    connect(ui.btnCenterOnPaper, &QCheckBox::clicked, this,
            &PrintPanelAccessoryController::changeCenterOnPaper);
    connect(ui.btnNew, &QPushButton::clicked, this, &PrintPanelAccessoryController::pageSetUpNew);
    connect(ui.btnChooseWindow, &QPushButton::clicked, this,
            &PrintPanelAccessoryController::chooseWindow);

    // Only a choice of the user acts; the selections that the display makes do not.
    const auto onChoice = [this](QComboBox *choice, void (PrintPanelAccessoryController::*act)()) {
        // The actions take no argument, so the index that comes with the signal is dropped and
        // each action reads the current index from its box.
        connect(choice, QOverload<int>::of(&QComboBox::activated), this, act);
    };
    onChoice(ui.popBtnPageSetup, &PrintPanelAccessoryController::pageSetupAction);
    onChoice(ui.pBtnPlotArea, &PrintPanelAccessoryController::plotAreaAction);
    onChoice(ui.pBtnPrintScale, &PrintPanelAccessoryController::printScaleAction);
    onChoice(ui.pBtnUnit, &PrintPanelAccessoryController::unitAction);
    onChoice(ui.pBtnSaveView, &PrintPanelAccessoryController::changeSaveview);

    // Return always hands the text over. Leaving a field does so only after the user typed in
    // it: passing through the paper-unit field must not turn the scale into Custom.
    const auto onEditEnd = [this](QLineEdit *field, void (PrintPanelAccessoryController::*act)()) {
        // Return emits returnPressed first and editingFinished after it. The action run by the
        // first clears the modified flag, so the second finds nothing to do and the text is handed
        // over once.
        connect(field, &QLineEdit::returnPressed, this, act);
        connect(field, &QLineEdit::editingFinished, this, [this, field, act]() {
            if (field->isModified())
                (this->*act)();
        });
    };
    onEditEnd(ui.paperUnitNum, &PrintPanelAccessoryController::paperUnitNumAction);
    onEditEnd(ui.drawingUnitNum, &PrintPanelAccessoryController::drawingUnitNumAction);
    onEditEnd(ui.tfXpels, &PrintPanelAccessoryController::xpelsText);
    onEditEnd(ui.tfYpels, &PrintPanelAccessoryController::ypelsText);
}

// The validators are set even without a manager. The lists are filled before updateViewDisplay()
// runs, since an index cannot be selected in a box that is still empty.
void PrintPanelAccessoryController::initializeViewControllers()
{
    Ui::PrintPanelAccessory &ui = *m_ui;
    ui.tfXpels->setValidator(m_pDecimalFormatter);
    ui.tfYpels->setValidator(m_pDecimalFormatter);
    ui.paperUnitNum->setValidator(m_pUnitFormatter);
    ui.drawingUnitNum->setValidator(m_pUnitFormatter);
    if (!m_pPlotDataMag)
        return;
    PvPlotDataManager &manager = *m_pPlotDataMag;
    // The page setup chosen before a window pick stays chosen in the tab of the next run.
    updatePageSetupUI();
    accessoryFillChoice(ui.pBtnPlotArea, manager.m_plotAreaList);
    accessoryFillChoice(ui.pBtnSaveView, manager.m_viewList);
    // The order matters: unitAction() hands the position to the manager as m_nUnitIndex, so
    // Millimeter is 0 and Inch is 1.
    accessoryFillChoice(ui.pBtnUnit, {tr("Millimeter"), tr("Inch")});
    accessoryFillChoice(ui.pBtnPrintScale, manager.m_scaleList);
    updateViewDisplay();
}

// Copies the manager's state into the widgets, apart from the page setup list, which
// updatePageSetupUI() handles. Most actions end here because a manager handler may change more
// than the field it was called for. PvPrintDialog also calls it just before it closes the panel
// for a window pick, which saves a number still being typed.
void PrintPanelAccessoryController::updateViewDisplay()
{
    if (!m_pPlotDataMag)
        return;
    Ui::PrintPanelAccessory &ui = *m_ui;

    // An edit still open in a number field hands its text over first, so that the display
    // below does not overwrite what the user typed. The field keeps the focus: the user may
    // go on typing, and moving on from it must not lose its place.
    const struct
    {
        QLineEdit *field;
        void (PrintPanelAccessoryController::*act)();
    } numberFields[] = {{ui.paperUnitNum, &PrintPanelAccessoryController::paperUnitNumAction},
                        {ui.drawingUnitNum, &PrintPanelAccessoryController::drawingUnitNumAction},
                        {ui.tfXpels, &PrintPanelAccessoryController::xpelsText},
                        {ui.tfYpels, &PrintPanelAccessoryController::ypelsText}};

    // The window remembers its focus widget even while it is inactive, so an open edit is still
    // found then.
    QWidget *focused = window()->focusWidget();
    for (const auto &number : numberFields) {
        if (focused == number.field && number.field->isModified()) {
            // The action marks the text handed over and shows everything again.
            (this->*number.act)();
            // The nested call made by the action finds the flag cleared and passes this loop, so
            // the recursion is one level deep and the display is already complete here.
            return;
        }
    }
    const PvPlotDataManager &manager = *m_pPlotDataMag;

    // An index of -1 leaves a box without a choice; the list actions ignore that state.
    ui.pBtnPlotArea->setCurrentIndex(manager.m_nPlotAreaIndex);
    ui.pBtnUnit->setCurrentIndex(manager.m_nUnitIndex);
    ui.pBtnUnit->setEnabled(manager.m_bUnitChoiceEnabled);
    ui.pBtnPrintScale->setCurrentIndex(manager.m_nScaleIndex);
    ui.pBtnPrintScale->setEnabled(manager.m_bScaleChoiceEnabled);

    // setText() bypasses the validator and resets the modified flag, so text put in by the display
    // never counts as typed.
    ui.paperUnitNum->setText(manager.m_strPaperUnits);
    ui.drawingUnitNum->setText(manager.m_strDrawingUnits);
    ui.paperUnitNum->setEnabled(manager.m_bUnitNumbersEnabled);
    ui.drawingUnitNum->setEnabled(manager.m_bUnitNumbersEnabled);

    ui.btnLineWeights->setEnabled(manager.m_bLineweightScalingEnabled);
    ui.btnLineWeights->setChecked(manager.m_bScaleLineweights);
    ui.btnFitPaper->setEnabled(manager.m_bFitEnabled);
    ui.btnFitPaper->setChecked(manager.m_bFitToPaper);

    ui.tfXpels->setText(manager.m_strOffsetX);
    ui.tfYpels->setText(manager.m_strOffsetY);
    ui.tfXpels->setEnabled(manager.m_bOffsetEnabled);
    ui.tfYpels->setEnabled(manager.m_bOffsetEnabled);

    ui.tfPrintUnit1->setText(manager.m_strUnitLabel);
    ui.tfPrintUnit2->setText(manager.m_strUnitLabel);

    ui.btnCenterOnPaper->setEnabled(manager.m_bCenterEnabled);
    ui.btnCenterOnPaper->setChecked(manager.m_bCenterPlot);

    ui.btnChooseWindow->setHidden(!manager.m_bWindowButtonShown);

    ui.pBtnSaveView->setCurrentIndex(manager.m_nViewIndex);
    ui.pBtnSaveView->setHidden(!manager.m_bViewListShown);
}

// Refills the whole list because a new page setup changes its items, then restores the selection
// that the refill dropped. PvPrintDialog::newPlotSetup() uses it too.
void PrintPanelAccessoryController::updatePageSetupUI()
{
    if (!m_pPlotDataMag)
        return;
    accessoryFillChoice(m_ui->popBtnPageSetup, m_pPlotDataMag->m_pageSetupList);
    m_ui->popBtnPageSetup->setCurrentIndex(m_pPlotDataMag->m_nPageSetupIndex);
}

void PrintPanelAccessoryController::changeFitToPaper()
{
    qDebug("changeFitToPaper");
    if (!m_pPlotDataMag)
        return;
    // clicked arrives after the box has changed, so this is already the new state.
    const bool fit = m_ui->btnFitPaper->isChecked();
    // Fitting to the paper determines the scale, so the scale list and the unit numbers are locked
    // while it is on. The flags are set before OnFitPaper(), which therefore runs on the new state
    // and may still adjust it before the display.
    m_pPlotDataMag->m_bScaleChoiceEnabled = !fit;
    m_pPlotDataMag->m_bUnitNumbersEnabled = !fit;
    m_pPlotDataMag->m_bFitToPaper = fit;
    m_pPlotDataMag->OnFitPaper();
    updateViewDisplay();
}

// Unlike the other two check boxes, this one does not refresh the display.
void PrintPanelAccessoryController::changeScaleLineweights()
{
    qDebug("changeScaleLineweights");
    if (!m_pPlotDataMag)
        return;
    m_pPlotDataMag->m_bScaleLineweights = m_ui->btnLineWeights->isChecked();
    m_pPlotDataMag->OnScaleLineweights();
}

void PrintPanelAccessoryController::changeCenterOnPaper()
{
    qDebug("changeCenterOnPaper");
    if (!m_pPlotDataMag)
        return;
    const bool centre = m_ui->btnCenterOnPaper->isChecked();
    m_pPlotDataMag->m_bCenterPlot = centre;
    // A centred plot takes no offsets from the user, so both offset fields follow the opposite of
    // the check box.
    m_pPlotDataMag->m_bOffsetEnabled = !centre;
    m_pPlotDataMag->OnCenterCheck();
    updateViewDisplay();
}

void PrintPanelAccessoryController::pageSetupAction()
{
    qDebug("pageSetupAction");
    const int index = m_ui->popBtnPageSetup->currentIndex();
    // An empty choice selects nothing the manager could index.
    if (!m_pPlotDataMag || index < 0)
        return;
    m_pPlotDataMag->m_nPageSetupIndex = index;
    m_pPlotDataMag->OnSelChangePlotSettings();
    updateViewDisplay();
}

void PrintPanelAccessoryController::printScaleAction()
{
    const int index = m_ui->pBtnPrintScale->currentIndex();
    if (!m_pPlotDataMag || index < 0)
        return;
    m_pPlotDataMag->m_nScaleIndex = index;
    m_pPlotDataMag->OnSelChangeScale();
    updateViewDisplay();
}

void PrintPanelAccessoryController::plotAreaAction()
{
    qDebug("plotAreaAction");
    const int index = m_ui->pBtnPlotArea->currentIndex();
    if (!m_pPlotDataMag || index < 0)
        return;
    // Stored before the signal below, because the dialog reacts to the choice only after the panel
    // has stopped and relies on the manager already holding it.
    m_pPlotDataMag->m_nPlotAreaIndex = index;
    // The manager names its areas in the user's language, as it compares them.
    if (m_ui->pBtnPlotArea->itemText(index) == QObject::tr("Window")) {
        // PvPrintDialog ends the panel with kChooseWindowCode on this signal and then calls
        // OnSelChangePrintableArea() itself. Calling it here as well would start the pick while
        // the panel is still running.
        emit stopModal();
        return;
    }
    m_pPlotDataMag->OnSelChangePrintableArea();
    updateViewDisplay();
}

void PrintPanelAccessoryController::unitAction()
{
    qDebug("unitAction");
    const int index = m_ui->pBtnUnit->currentIndex();
    if (!m_pPlotDataMag || index < 0)
        return;
    m_pPlotDataMag->m_nUnitIndex = index;
    m_pPlotDataMag->OnSelChangeUnit();
    updateViewDisplay();
}

void PrintPanelAccessoryController::paperUnitNumAction()
{
    qDebug("paperUnitNumAction");
    if (!m_pPlotDataMag)
        return;
    // The manager gets the tidied text, so "2.50" arrives as "2.5", and the refresh below writes
    // the manager's version back into the field.
    m_pPlotDataMag->m_strPaperUnits = accessoryTakeText(m_ui->paperUnitNum, *m_pUnitFormatter);
    m_pPlotDataMag->OnKillfocusEditBaseNum();
    updateViewDisplay();
}

void PrintPanelAccessoryController::drawingUnitNumAction()
{
    qDebug("drawingUnitNumAction");
    if (!m_pPlotDataMag)
        return;
    m_pPlotDataMag->m_strDrawingUnits = accessoryTakeText(m_ui->drawingUnitNum, *m_pUnitFormatter);
    m_pPlotDataMag->OnKillfocusEditResultNum();
    updateViewDisplay();
}

void PrintPanelAccessoryController::pageSetUpNew()
{
    qDebug("pageSetUpNew");
    if (!m_pPlotDataMag)
        return;
    // Only the page setup list is refreshed afterwards; the other fields keep what they show.
    m_pPlotDataMag->OnNewPlotSettings();
    updatePageSetupUI();
}

void PrintPanelAccessoryController::changeSaveview()
{
    const int index = m_ui->pBtnSaveView->currentIndex();
    if (!m_pPlotDataMag || index < 0)
        return;
    m_pPlotDataMag->m_nViewIndex = index;
    m_pPlotDataMag->OnSelChangeView();
    updateViewDisplay();
}

// Ends the panel like the Window choice in plotAreaAction(), but leaves the plot area index as the
// manager has it. No manager is needed for the signal itself.
void PrintPanelAccessoryController::chooseWindow()
{
    qDebug("chooseWindow");
    emit stopModal();
}

void PrintPanelAccessoryController::xpelsText()
{
    qDebug("xpelsText");
    if (!m_pPlotDataMag)
        return;
    // Offsets go through the decimal formatter, so zero and negative values are kept: "-0.50" is
    // handed over as "-0.5".
    m_pPlotDataMag->m_strOffsetX = accessoryTakeText(m_ui->tfXpels, *m_pDecimalFormatter);
    m_pPlotDataMag->OnKillfocusXPELS();
    updateViewDisplay();
}

// Works as xpelsText() does for the other offset, with its own manager handler, so each field can
// be handed over separately.
void PrintPanelAccessoryController::ypelsText()
{
    qDebug("ypelsText");
    if (!m_pPlotDataMag)
        return;
    m_pPlotDataMag->m_strOffsetY = accessoryTakeText(m_ui->tfYpels, *m_pDecimalFormatter);
    m_pPlotDataMag->OnKillfocusYPELS();
    updateViewDisplay();
}
