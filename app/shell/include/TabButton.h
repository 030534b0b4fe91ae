// The menu button at the end of the MDI area's tab bar.
#pragma once

#include <QMap>
#include <QToolButton>

class QMenu;
class QMdiSubWindow;
class QTabBar;

namespace PVUI {

/// Lists the open drawings in its menu, after "&Close All" and "&Restore", switches between
/// them and closes or restores them all. It sits at the right end of the tab bar it serves.
class TabButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TabButton(QTabBar *tabBar);
    ~TabButton() override;

    QMenu *windowMenu() const { return m_menu; }

signals:
    void closeAll();
    void restoreAll();
    void currentWindow(QMdiSubWindow *window);

public slots:
    /// Lists window under its title, or renames its entry when it is listed already.
    void addAction(QMdiSubWindow *window);
    void slotSetCurrentWindow();
    void slotRemoveAction(int index);
    void slotActiveAction(int index);
    void slotCloseAll();

private:
    /// The menu's entries after the separator, in the order the drawings were added.
    QList<QAction *> drawingEntries() const;

    QMap<QMdiSubWindow *, QAction *> m_entries;
    QTabBar *m_tabBar;
    QMenu *m_menu;
};

} // namespace PVUI
