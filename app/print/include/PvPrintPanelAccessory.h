// The plot options tab of the print dialog: a thin view over the dialog's plot data manager.
#pragma once

#include <QWidget>

class PvPlotDataManager;

/// Every control writes its value into the manager, lets it recompute and shows its state again.
class PrintPanelAccessoryController : public QWidget
{
    Q_OBJECT

public:
    explicit PrintPanelAccessoryController(QWidget *parent = nullptr);
    ~PrintPanelAccessoryController() override;

    PrintPanelAccessoryController(const PrintPanelAccessoryController &) = delete;
    PrintPanelAccessoryController &operator=(const PrintPanelAccessoryController &) = delete;

    /// manager is not owned.
    void setPlotDataManager(PvPlotDataManager *manager);
    /// Shows the manager's state.
    void updateViewDisplay();
    void updatePageSetupUI();

signals:
    /// The user asked to pick the plot window in the drawing: the dialog ends its run for it.
    void stopModal();

private:
    PvPlotDataManager *m_pPlotDataMag = nullptr;
};
