// Stand-in bodies of the drawing window and the tab button: a window only closes, and the
// button lists nothing.
#include <QMainWindow>
#include <QTabBar>

#include "DrawingDoc.h"
#include "DrawingWindow.h"
#include "TabButton.h"
#include "Workbench.h"

namespace PVUI {

DrawingWindow::DrawingWindow(DrawingDoc *document, Workbench *workbench, QObject *parent)
    : QObject(parent), m_document(document), m_workbench(workbench)
{}

DrawingWindow::~DrawingWindow()
{
    delete m_document;
}

void DrawingWindow::attachTo(QMainWindow *window, Workbench::UIMode mode)
{
    (void)mode;
    m_mainWindow = window;
}

void DrawingWindow::detach() {}

void DrawingWindow::setWindowTitle(const QString &title)
{
    (void)title;
}

void DrawingWindow::closeDrawingWindow(bool force)
{
    if (!force)
        return;
    if (m_workbench)
        m_workbench->removeDrawingWindow(this);
    delete this;
}

void DrawingWindow::activate(bool active)
{
    if (active && m_workbench)
        m_workbench->setCurrentDrawingWindow(this);
}

TabButton::TabButton(QTabBar *tabBar) : QToolButton(tabBar) {}

TabButton::~TabButton() = default;

void TabButton::addAction(QMdiSubWindow *window)
{
    (void)window;
}

void TabButton::slotRemoveAction(int index)
{
    (void)index;
}

void TabButton::slotCloseAll()
{
    emit closeAll();
}

} // namespace PVUI
