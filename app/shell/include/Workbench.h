// The object that assembles and owns the visible shell.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class CTavoDwgDoc;
class PvPrintDialog;

namespace PVUI {

class DrawingWindow;
class MainWindow;
class MultiDocTemplate;
class ServicesInterface;
class ToolWindow;

/// Loads the description files, builds the menu bar, the tool windows and the main window of
/// the stored user-interface mode, and opens, closes and lists the drawings.
class Workbench : public QObject
{
    Q_OBJECT
public:
    /// The user-interface mode: 0 between two main windows.
    enum UIMode : qint32 { NeutralMode = 0, TopLevelMode = 1, DockedMode = 2, TranslucentMode = 3 };

    /// Builds the shell; a non-empty requestFile is opened in the next pass of the event loop.
    explicit Workbench(const QString &requestFile);
    ~Workbench() override;

    ServicesInterface *core() const { return m_core; }

    UIMode mode() const { return m_mode; }

    MainWindow *mainWindow() const { return m_mainWindow; }

    QMenuBar *menuBar() const { return m_menuBar; }

    /// The submenu of recently opened drawings the description names, or null.
    QMenu *recentFileMenu() const { return m_recentFileMenu; }

    DrawingWindow *currentDrawingWindow() const { return m_currentDrawingWindow; }

    MultiDocTemplate *GetTavoDocTemplate() const { return m_docTemplate; }

    /// Whether a close must wait while a drawing opens: its refusal or question box runs an
    /// event loop, and the documents are in use until the open is over. When it must, retry
    /// is called later, in a pass of the event loop, for as long as retrier lives; a close
    /// asked again for retrier while its retry waits is that same close and adds none.
    bool closeWaitsForOpen(QObject *retrier, const std::function<void()> &retry);

    const QList<DrawingWindow *> &drawingWindows() const { return m_drawingWindows; }

    void setRequestFile(const QString &file) { m_requestFile = file; }

    QString requestFile() const { return m_requestFile; }

    /// Creates a drawing document with its window, attached to the main window and active.
    CTavoDwgDoc *createDrawingDoc();
    void removeDrawingWindow(DrawingWindow *window);
    void setCurrentDrawingWindow(DrawingWindow *window);
    void addDrawingWindow(DrawingWindow *window);
    /// Hands the title to the current drawing window, if any.
    void setWindowTitle(const QString &title);

    void attachToolWindows();
    /// A drawing opened from the File menu or by request is read and its view about to be drawn
    /// for the first time: the tool windows that come with it are attached now, so that the view
    /// has its size when it is first drawn rather than being drawn again once they come in.
    void drawingReadyToShow();
    /// Disables the menus while no drawing is open.
    void EnableMenuItem();
    /// Enables the menus once a drawing is open.
    void resetMenuItem();
    void attachComponentsToMainWindow();
    void createMenuBar();

    QRect desktopGeometry() const;
    QWidget *magicalParent(QWidget *widget) const;
    Qt::WindowFlags magicalWindowFlags(QWidget *widget) const;

signals:
    void sigShowProperties();
    void layoutItemsChanged();
    void statusBarChanged();
    void upLayerCombobox();
    void upLayerManager();

public slots:
    void restoreUISettings();
    void switchToNeutralMode();
    void switchToTopLevelMode();
    void switchToDockedMode();
    void switchToTranslucentMode();
    void OnPvFileNew();
    void OnPvFileOpen();
    void OnPvFileQSave();
    void OnPvFileSave();
    void OnPvFileSaveAs();
    void OnPvFileClose();
    void OnPvFileCloseAll();
    /// Saves the window state and closes every drawing; false when one stays open (its save
    /// question was cancelled).
    bool OnPvExitApp();
    void OnRequestFileOpen();
    /// Puts lpszPathName (null: none) at the head of the recent-file list, or drops it when it
    /// does not exist, and rebuilds the recent-file menu.
    void updateRecentFileActions(const wchar_t *lpszPathName, bool isExists = true);
    void slotRecentFileOpen(QAction *action);
    void clearRecentFileList();
    void About();
    void OnPlotDialog();
    void slotUpLayerManager();
    void slotUpLayerComboBox();
    void OnUpdateDisplay();
    void slotShowLayerManager();
    void removeAllWindow();
    /// With no drawing left (after a failed open, or a close that waited for an open), closes
    /// everything: the menus go off and the tool windows away.
    void closeAllWhenNoDrawingIsLeft();

private:
    /// Connects the actions manager of the environment's action pool, queued.
    void connectActionsManager();
    void switchToMode(UIMode mode);
    void reattachToolWindows();

    UIMode m_mode = NeutralMode;
    ServicesInterface *m_core = nullptr;
    QList<ToolWindow *> m_toolWindows;
    QList<DrawingWindow *> m_drawingWindows;
    MainWindow *m_mainWindow = nullptr;
    QMenuBar *m_menuBar = nullptr;
    MultiDocTemplate *m_docTemplate = nullptr;
    DrawingWindow *m_currentDrawingWindow = nullptr;
    QMenu *m_recentFileMenu = nullptr;
    QString m_requestFile;
    bool m_toolWindowsAttached = false;
    bool m_reattachToolWindows = false;
    /// While an open that attaches the tool windows once it succeeds runs.
    bool m_openAttachesToolWindows = false;
    qint32 m_lastRemovedIndex = 0;
    /// The objects whose close waits for an open, each with one retry to come.
    QList<QPointer<QObject>> m_closeRetriers;
    /// The last plot dialog, kept until the next plot command; it goes with its main window.
    QPointer<PvPrintDialog> m_printDialog;
};

} // namespace PVUI
