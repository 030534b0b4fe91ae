// The main windows of the three user-interface modes.
#include "DockedMainWindow.h"
#include "MdiArea.h"
#include "TopLevelMainWindow.h"
#include "TranslucentMainWindow.h"

namespace PVUI {

DockedMainWindow::DockedMainWindow(Workbench *workbench) : MainWindow(workbench)
{
    auto *area = new MdiArea(this);
    area->setFrameShape(QFrame::Panel);
    area->setFrameShadow(QFrame::Sunken);
    // The tab shape, close buttons and document mode below show their effect in this tabbed view.
    area->setViewMode(QMdiArea::TabbedView);
    area->setTabShape(QTabWidget::Rounded);
    area->setTabsClosable(true);
    area->setDocumentMode(true);
    area->setWindowState(Qt::WindowMaximized);
    area->viewport()->showMaximized();
    setMdiArea(area);
    setUnifiedTitleAndToolBarOnMac(true);
}

void DockedMainWindow::restoreSettings(const SettingsHelper &settings, Workbench *workbench)
{
    MainWindow::restoreSettings(settings, workbench);
}

void DockedMainWindow::saveSettings(SettingsHelper &settings, Workbench *workbench) const
{
    MainWindow::saveSettings(settings, workbench);
}

TopLevelMainWindow::TopLevelMainWindow(Workbench *workbench) : MainWindow(workbench)
{
    resize(200, 20);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    // Asking for the hint lays out the menu bar before the window is first placed.
    (void)sizeHint();
    // This mode has no MDI area, so code that asks the window for mdiArea() must expect null, as
    // MainWindowPrivate::MDIGetActive() does.
    setMdiArea(nullptr);
    setUnifiedTitleAndToolBarOnMac(true);
}

TranslucentMainWindow::TranslucentMainWindow(Workbench *workbench) : MainWindow(workbench)
{
    // This replaces the window's flags and is done before the window is shown, since changing the
    // flags of a visible window hides it. On Windows, Qt needs the frameless flag for the
    // translucent background set next.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    auto *area = new TranslucentMdiArea(this);
    // By default Qt maximizes the next sub-window activated while the current one is maximized;
    // this option lets it keep its own size.
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    setMdiArea(area);
    setUnifiedTitleAndToolBarOnMac(true);
}

void TranslucentMainWindow::paintEvent(QPaintEvent *event)
{
    // No main-window background: only the sub-windows paint.
    QWidget::paintEvent(event);
}

} // namespace PVUI
