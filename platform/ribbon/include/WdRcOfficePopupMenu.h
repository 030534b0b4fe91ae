// A popup menu that holds widgets as its entries.
#pragma once

#include <QMenu>

#include "RibbonControlsExport.h"

class QAction;

namespace WdRc {

/// A menu whose entries may be whole widgets, such as the full gallery that a ribbon gallery's
/// drop-down button opens.
class RIBBONCONTROLS_EXPORT OfficePopupMenu : public QMenu
{
    Q_OBJECT

public:
    explicit OfficePopupMenu(QWidget *parent = nullptr);
    ~OfficePopupMenu() override;

    /// A new popup menu with the given parent; without one the caller owns it.
    static OfficePopupMenu *createPopupMenu(QWidget *parent = nullptr);

    /// Shows widget as an entry after those added before it and returns the entry's action, or
    /// null for a null widget. The menu keeps the widget and releases it with itself; a widget
    /// deleted before the menu simply leaves it.
    QAction *addWidget(QWidget *widget);
};

} // namespace WdRc
