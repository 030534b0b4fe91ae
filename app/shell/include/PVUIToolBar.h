// The tool bar of the quick-access items, which can be dragged from any point.
#pragma once

#include <QToolBar>

namespace PVUI {

/// Hands every mouse press to QToolBar as a press on its handle.
class ToolBar : public QToolBar
{
    Q_OBJECT

public:
    using QToolBar::QToolBar;

protected:
    bool event(QEvent *event) override;
};

} // namespace PVUI
