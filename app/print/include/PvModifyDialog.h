// The page setup modify dialog: one named page setup's device, paper, area, scale and offsets.
#pragma once

#include "KtDbObjectId.h"
#include "PvPlotDataManager.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class Ui_ModifyPsDlg;

/// Edits the page setup pageSetupId through a plot data manager of its own; OK writes the
/// record back into the page setup, Cancel leaves it as it was. The page setup is open only
/// while it is read (construction) and written (OK); the edits live in the active document's
/// plot configuration record in between.
class PvModifyDialog : public QDialog, public PvPlotDataManager
{
    Q_OBJECT

public:
    /// Loads the page setup and fills the controls before any handler is connected, so filling
    /// them changes nothing in the manager.
    explicit PvModifyDialog(KtDbObjectId pageSetupId, QWidget *parent = nullptr);
    ~PvModifyDialog() override;

    PvModifyDialog(const PvModifyDialog &) = delete;
    PvModifyDialog &operator=(const PvModifyDialog &) = delete;

    /// Fills the manager and the controls from the page setup; false without a plot
    /// configuration context, when only the printer list is filled.
    bool OnInitDialog();
    /// Shows the manager's state in the controls. The handlers stay connected, so a control
    /// whose value changes here runs its handler, until no value changes any more.
    void UpdateDisplay();

    /// The record takes the page setup being modified instead of the active layout's settings.
    void initPlotDataFromCurPlotSettings() override;
    /// Hides the dialog, and a page setup manager parent too, while a window is picked.
    void hideWindowBeforeChooseWindow() override;
    /// Shows a dialog parent again, then this dialog.
    void showWindowAfterChooseWindow() override;
    /// Resets the record (the manager's OnCancel) before the dialog ends as rejected, however
    /// it is cancelled.
    void reject() override;

public slots:
    void OnOK();
    void OnCancel();
    void slotPlotArea(int index);
    void slotFitOnPaper(int state);
    void slotPrintscale(int index);
    void slotUnitComboBox(int index);
    void slotLineWeight(int state);
    void slotCenterPrint(int state);
    void slotPaperUnitNum(const QString &text);
    void slotDrawingUnitNum(const QString &text);
    void slotOffsetXChanged(const QString &text);
    void slotOffsetYChanged(const QString &text);
    void slotOrientationChanged();
    void slotChooseWindow();

private:
    PvPlotConfigData *plotRecord() const;

    std::unique_ptr<Ui_ModifyPsDlg> m_ui;
    /// "None", then the display names of the system's printers.
    QStringList m_printerNames;
    /// The current printer's paper names, sorted ignoring case.
    QStringList m_paperNames;
    KtDbObjectId m_pageSetupId;
};
