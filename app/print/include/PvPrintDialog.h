// The plot dialog: the system print dialog with the plot options of the active layout as a tab.
#pragma once

#include "PvPrintPanelAccessory.h"

#include <QAbstractPrintDialog>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QString>

#include <functional>

class PvPlotDataManager;
class QPrinter;
class QUrl;

/// Runs the print dialog over a plot data manager of its own, bound to the active document's
/// plot configuration record. Its own window never shows: exec() runs the system's print dialog
/// (the panel) with the plot options as a tab. A PDF destination is printed when the panel ends;
/// after a printer destination printToPrinter() is set and the creator prints with DoPrint.
class PvPrintDialog : public QAbstractPrintDialog
{
    Q_OBJECT

public:
    /// How the panel ended when the plot options asked for a window pick; exec() then lets the
    /// manager start the pick and keeps the panel for the run after it.
    static constexpr int kChooseWindowCode = -1;
    /// How the panel ended when its Preview button was pressed: the plot goes to a temporary PDF
    /// file, which the desktop then opens.
    static constexpr int kPreviewCode = 2;

    explicit PvPrintDialog(QWidget *parent = nullptr);
    ~PvPrintDialog() override;

    PvPrintDialog(const PvPrintDialog &) = delete;
    PvPrintDialog &operator=(const PvPrintDialog &) = delete;

    /// Runs the panel modally; the result is the dialog's own, which the panel never sets: a
    /// creator decides by printToPrinter().
    int exec() override;
    /// Shows the panel (window modal over a parent) or puts it away.
    void setVisible(bool visible) override;
    void done(int result) override;

    /// The print dialog options (PrintToFile, PrintPageRange, PrintCollateCopies and
    /// PrintShowPageSize at first); the panel takes them without PrintPageRange.
    void setOption(PrintDialogOption option, bool on = true);
    void setOptions(PrintDialogOptions options);
    bool testOption(PrintDialogOption option) const;
    PrintDialogOptions options() const;

    /// The manager the dialog owns; never null.
    PvPlotDataManager *plotDataManager() const { return m_pPlotDataManager; }

    /// Whether the dialog ended with OK and a printer destination.
    bool printToPrinter() const { return m_bPrintToPrinter; }

    /// The panel of the current run; null when none is up or kept.
    QPrintDialog *printPanel() const { return m_pPanel; }

    /// Whether exec() runs (a window pick within it included).
    bool isRunning() const { return m_nRunDepth > 0; }

    /// The end of a panel run with its code (QDialog::Accepted, Rejected, kPreviewCode or
    /// kChooseWindowCode):
    /// the choices go back into the printer and the manager, and a PDF destination is printed.
    void printPanelDidEnd(int code);

    /// Puts the panel away before a window pick and runs it again afterwards.
    void hideWindowBeforeChooseWindow();
    void showWindowAfterChooseWindow();
    /// Starts a new page setup from the dialog (in a later pass of the event loop).
    void newPlotSetup();

    /// Opens a previewed PDF; the desktop's viewer unless replaced. Tests replace it, since a
    /// viewer must not open under test. An empty opener puts the desktop's back.
    using PreviewOpener = std::function<bool(const QUrl &)>;
    static void setPreviewOpener(PreviewOpener opener);

signals:
    void accepted(QPrinter *printer);

public slots:
    void slotChooseWindow();

private:
    int openPrintPanel(Qt::WindowModality modality);
    void closePrintPanel();
    void printPreview();
    void panelFinished(int code);

    PvPlotDataManager *m_pPlotDataManager = nullptr;
    bool m_bPrintToPrinter = false;
    QPointer<QPrintDialog> m_pPanel;
    QPointer<PrintPanelAccessoryController> m_pAccessory;
    /// From hideWindowBeforeChooseWindow to showWindowAfterChooseWindow.
    bool m_bChoosingWindow = false;
    /// How often showWindowAfterChooseWindow ran the panel again.
    int m_nShownAfterPick = 0;
    /// The panel runs as a window-modal sheet, ended through its finished signal.
    bool m_bSheet = false;
    int m_nRunDepth = 0;
    /// The paper the panel first opened on: the plot's, before the user changed anything.
    QPageSize m_openedPageSize;
};
