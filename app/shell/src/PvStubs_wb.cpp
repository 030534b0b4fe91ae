// Stand-in bodies of the classes the workbench calls that are not built yet: the document
// template records what it is asked to open, has the workbench make a document for it and loads
// nothing, the tool windows do nothing, a drawing window only closes, and the application keeps
// its main window.
#include "PvApplication.h"

#include <QMainWindow>
#include <QTabBar>

#include "DrawingDoc.h"
#include "DrawingWindow.h"
#include "MultiDocTemplate.h"
#include "TabButton.h"
#include "ToolWindow.h"
#include "Workbench.h"

namespace PVUI {

MultiDocTemplate::MultiDocTemplate(Workbench *workbench) : m_workbench(workbench) {}

MultiDocTemplate::~MultiDocTemplate() = default;

CTavoDwgDoc *MultiDocTemplate::OpenDocumentFile(const wchar_t *fileName, bool makeVisible)
{
    (void)makeVisible;
    m_requested.append(fileName ? QString::fromWCharArray(fileName) : QString());
    // As an opening does, a document and its window first; nothing loads into it yet.
    if (m_workbench)
        m_workbench->createDrawingDoc();
    return nullptr;
}

CTavoDwgDoc *MultiDocTemplate::OpenExistDocument(const wchar_t *name)
{
    m_requested.append(name ? QString::fromWCharArray(name) : QString());
    return nullptr;
}

ToolWindow::ToolWindow(Workbench *workbench, QWidget *widget, QObject *parent)
    : QObject(parent), m_workbench(workbench), m_widget(widget)
{}

ToolWindow::~ToolWindow() = default;

ToolWindow *ToolWindow::createInternalToolWindow(int kind, Workbench *workbench)
{
    (void)kind;
    (void)workbench;
    return nullptr;
}

void ToolWindow::attachTo(QMainWindow *window, Workbench::UIMode mode)
{
    (void)mode;
    m_mainWindow = window;
}

void ToolWindow::detach()
{
    m_mainWindow = nullptr;
}

DrawingDoc::DrawingDoc() = default;

DrawingDoc::~DrawingDoc() = default;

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

void Workbench::updateRecentFileActions(const wchar_t *lpszPathName, bool isExists)
{
    (void)lpszPathName;
    (void)isExists;
}

void Workbench::slotRecentFileOpen(QAction *action)
{
    (void)action;
}

void Workbench::clearRecentFileList() {}

} // namespace PVUI
