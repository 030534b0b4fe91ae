// The plot options tab of the print dialog: a thin view over the dialog's plot data manager, and
// the validators of its number fields.
#pragma once

#include <QSet>
#include <QString>
#include <QValidator>
#include <QVariantList>
#include <QWidget>

#include <memory>

class PvPlotDataManager;
class QShowEvent;

namespace Ui {
class PrintPanelAccessory;
}

/// Decides, for the whole text an edit would leave in a plot offset field, whether the edit is
/// taken: an empty text, or a decimal number with at most one point and a leading minus, blanks
/// ignored (as the plot data manager reads it). A refused edit leaves the field as it was.
class DecimalValueFormatter : public QValidator
{
    Q_OBJECT

public:
    explicit DecimalValueFormatter(QObject *parent = nullptr);

    /// Acceptable or Invalid; never Intermediate, so that every taken text ends an edit.
    State validate(QString &input, int &pos) const override;

    /// The text a field keeps when its edit ends: a taken number with at most
    /// maximumFractionDigits() digits after the point (no trailing zeros, no blanks); an empty
    /// or refused text as it is.
    QString finalText(const QString &text) const;

    int maximumFractionDigits() const { return m_nMaxFractionDigits; }

    /// digits is kept between 0 and 15 (what a double carries).
    void setMaximumFractionDigits(int digits);

protected:
    /// Whether text is a number this field takes; value receives it.
    virtual bool takesNumber(const QString &text, double *value) const;

private:
    int m_nMaxFractionDigits = 6;
};

/// The same test for the paper-unit and drawing-unit numbers of a scale, which must moreover be
/// above 0 (in single precision): a first "0", "." or "-" is refused.
class UnitNumberFormatter : public DecimalValueFormatter
{
    Q_OBJECT

public:
    explicit UnitNumberFormatter(QObject *parent = nullptr);

protected:
    bool takesNumber(const QString &text, double *value) const override;
};

/// The plot options of the print dialog. Every control writes its value into the manager, lets
/// the manager recompute and shows the manager's state again. The controls are child widgets
/// named after the fields they show (popBtnPageSetup, pBtnPlotArea, tfXpels, ...); the actions
/// are the slots below, each reading its own control.
class PrintPanelAccessoryController : public QWidget
{
    Q_OBJECT

public:
    explicit PrintPanelAccessoryController(QWidget *parent = nullptr);
    ~PrintPanelAccessoryController() override;

    PrintPanelAccessoryController(const PrintPanelAccessoryController &) = delete;
    PrintPanelAccessoryController &operator=(const PrintPanelAccessoryController &) = delete;

    /// manager is not owned; give it before the tab is first shown, which fills the controls.
    void setPlotDataManager(PvPlotDataManager *manager);

    PvPlotDataManager *plotDataManager() const { return m_pPlotDataMag; }

    /// Puts the validators on the number fields and, with a manager, fills the choices from its
    /// lists and shows its state. Runs by itself when the tab is first shown.
    void initializeViewControllers();
    /// Shows the manager's state, ending an edit in progress in one of the number fields first.
    /// Nothing without a manager.
    void updateViewDisplay();
    /// Refills the page-setup choice from the manager and selects its page setup. Nothing
    /// without a manager.
    void updatePageSetupUI();

    /// The print settings whose change redraws the dialog's preview.
    static QSet<QString> keyPathsForValuesAffectingPreview();
    /// The tab adds nothing to the summary of the dialog's settings.
    QVariantList localizedSummaryItems() const;

public slots:
    void changeFitToPaper();
    void changeScaleLineweights();
    void changeCenterOnPaper();
    void pageSetupAction();
    void printScaleAction();
    /// "Window" stores the choice and ends the dialog's run for the pick (stopModal); the
    /// dialog then applies the choice.
    void plotAreaAction();
    void unitAction();
    void paperUnitNumAction();
    void drawingUnitNumAction();
    void pageSetUpNew();
    void changeSaveview();
    void chooseWindow();
    void xpelsText();
    void ypelsText();

signals:
    /// The user asked to pick the plot window in the drawing: the dialog ends its run for it.
    void stopModal();

protected:
    void showEvent(QShowEvent *event) override;

private:
    /// Runs once, when the tab is first shown.
    void viewDidLoad();
    void connectActions();

    std::unique_ptr<Ui::PrintPanelAccessory> m_ui;
    DecimalValueFormatter *m_pDecimalFormatter = nullptr;
    UnitNumberFormatter *m_pUnitFormatter = nullptr;
    bool m_bViewLoaded = false;
    PvPlotDataManager *m_pPlotDataMag = nullptr;
};
