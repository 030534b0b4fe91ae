// The menu button at the end of the MDI area's tab bar.
#pragma once

#include <QToolButton>

class QMdiSubWindow;
class QTabBar;

namespace PVUI {

/// Lists the open drawings, switches between them and closes or restores them all. This form
/// lists nothing yet; closing all is passed on.
class TabButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TabButton(QTabBar *tabBar);
    ~TabButton() override;

signals:
    void closeAll();
    void restoreAll();
    void currentWindow(QMdiSubWindow *window);

public slots:
    void addAction(QMdiSubWindow *window);
    void slotRemoveAction(int index);
    void slotCloseAll();
};

} // namespace PVUI
