// The main window of the translucent mode.
#pragma once

#include "MainWindow.h"

namespace PVUI {

/// A frameless, transparent window whose MDI area shows sub-windows without a background.
class TranslucentMainWindow : public MainWindow
{
    Q_OBJECT
public:
    explicit TranslucentMainWindow(Workbench *workbench);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace PVUI
