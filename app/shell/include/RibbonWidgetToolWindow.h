// The tool window of the ribbon host.
#pragma once

#include "ToolBarToolWindow.h"

namespace PVUI {

class RibbonWidget;

/// The ribbon over the workbench's environment, in a ribbon tool bar on the left.
class RibbonWidgetToolWindow : public ToolBarToolWindow
{
    Q_OBJECT
public:
    explicit RibbonWidgetToolWindow(Workbench *workbench);
    ~RibbonWidgetToolWindow() override;

    RibbonWidget *ribbonWidget() const;

protected:
    QToolBar *createToolBar() override;
};

} // namespace PVUI
