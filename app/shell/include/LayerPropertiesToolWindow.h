// The tool window of the layer manager.
#pragma once

#include "DockWidgetToolWindow.h"

namespace PvCc {
class LayerManager;
}

namespace PVUI {

/// The layer manager in a dock widget on the right, hidden after every start until the
/// workbench shows it.
class LayerPropertiesToolWindow : public DockWidgetToolWindow
{
    Q_OBJECT
public:
    explicit LayerPropertiesToolWindow(Workbench *workbench);
    ~LayerPropertiesToolWindow() override;

    PvCc::LayerManager *layerManager() const;
};

} // namespace PVUI
