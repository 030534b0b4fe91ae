// The plot dialog: the system print dialog with the plot options of the active layout as a tab.
#pragma once

#include <QAbstractPrintDialog>

class PvPlotDataManager;
class PvPrintDialogPrivate;
class QPrinter;

/// Runs the print dialog over a plot data manager of its own, bound to the active document's
/// plot configuration record. A PDF destination is printed when the dialog ends; after a printer
/// destination printToPrinter() is set and the creator prints with DoPrint.
class PvPrintDialog : public QAbstractPrintDialog
{
    Q_OBJECT

public:
    explicit PvPrintDialog(QWidget *parent = nullptr);
    ~PvPrintDialog() override;

    PvPrintDialog(const PvPrintDialog &) = delete;
    PvPrintDialog &operator=(const PvPrintDialog &) = delete;

    int exec() override;

    /// The manager the dialog owns; never null.
    PvPlotDataManager *plotDataManager() const { return m_pPlotDataManager; }
    /// Whether the dialog ended with OK and a printer destination.
    bool printToPrinter() const { return m_bPrintToPrinter; }

    /// Hides the dialog before a window pick and runs it again afterwards.
    void hideWindowBeforeChooseWindow();
    void showWindowAfterChooseWindow();
    /// Starts a new page setup from the dialog (in a later pass of the event loop).
    void newPlotSetup();

signals:
    void accepted(QPrinter *printer);

public slots:
    void slotChooseWindow();

private:
    PvPlotDataManager *m_pPlotDataManager = nullptr;
    bool m_bPrintToPrinter = false;
};
