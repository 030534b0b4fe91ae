// The page setup modify dialog: one named page setup's device, paper, area, scale and offsets.
#pragma once

#include "KtDbObjectId.h"
#include "PvPlotDataManager.h"

#include <QDialog>

/// Edits the page setup pageSetupId through a plot data manager of its own; OK writes the
/// record back into the page setup, Cancel leaves it as it was.
class PvModifyDialog : public QDialog, public PvPlotDataManager
{
    Q_OBJECT

public:
    explicit PvModifyDialog(KtDbObjectId pageSetupId, QWidget *parent = nullptr);
    ~PvModifyDialog() override;

    PvModifyDialog(const PvModifyDialog &) = delete;
    PvModifyDialog &operator=(const PvModifyDialog &) = delete;

    void initPlotDataFromCurPlotSettings() override;
    void hideWindowBeforeChooseWindow() override;
    void showWindowAfterChooseWindow() override;

private:
    KtDbObjectId m_pageSetupId;
};
