// The main window of a user-interface mode.
#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QPvMsgEvent;
class QTabBar;

namespace PVUI {

class MainWindowPrivate;
class SettingsHelper;
class TabButton;
class Workbench;

/// The main window of one user-interface mode; its object name ends in the mode's digit, so
/// each mode keeps a geometry of its own. Closing it closes the drawings, stores its settings
/// and ends the program.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(Workbench *workbench);
    ~MainWindow() override;

    /// What closing the window calls last to end the program; the default quits the event loop
    /// with code 0.
    static void setQuitHook(std::function<void()> hook);

    MainWindowPrivate *mainframe() const { return m_mainFrame; }

    QMdiArea *mdiArea() const { return m_mdiArea; }

    /// Deletes the old area and makes area (null: none) the central widget.
    void setMdiArea(QMdiArea *area);

    QTabBar *tabBar() const { return m_tabBar; }

    /// Adds a drawing frame; the widget that holds it (a sub-window, or the frame itself as a
    /// window of its own when there is no MDI area).
    QWidget *addDrawingFrame(QWidget *frame);
    void revmoveDrawingFrame(QWidget *frame);

    void setCoordText(const wchar_t *text);

    QString coordText() const { return m_coordText; }

    void removeLastTab();
    void addLastTab();
    /// 0 cascades, 1 and 2 tile; other values do nothing.
    void setMDITileType(int type);

    virtual void restoreSettings(const SettingsHelper &settings, Workbench *workbench);
    virtual void saveSettings(SettingsHelper &settings, Workbench *workbench) const;
    /// Handles the framework's window messages; true.
    virtual bool messageEvent(QPvMsgEvent *event);

signals:
    void geometryChanged();
    void closeSignal();
    void stateChanged();

public slots:
    void activateMdiSubWindow(QMdiSubWindow *window);
    void slotAddTabAction(QString title);
    void removeAction(int index);
    void closeAll();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    Workbench *workbench() const { return m_workbench; }

private:
    // The framework's side of the window asks for its workbench's command line.
    friend class MainWindowPrivate;

    QMdiArea *m_mdiArea = nullptr;
    Workbench *m_workbench;
    TabButton *m_tabButton = nullptr;
    QString m_lastTabText;
    QString m_coordText;
    QTabBar *m_tabBar = nullptr;
    MainWindowPrivate *m_mainFrame = nullptr;
};

} // namespace PVUI
