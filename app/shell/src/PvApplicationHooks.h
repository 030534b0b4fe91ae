// What the application object asks of the workbench, its main windows, its document template
// and the host services. The classes behind them belong to the workbench and the host services;
// these calls are the application object's whole use of them.
#pragma once

#include <QString>

class CTavoCmdLinePalette;
class CTavoDocTemplate;
class CTavoDwgDoc;
class CTavoMainFrame;
class KtApDocument;
class KtDbHostApplicationServices;
class QMainWindow;
class QWidget;

namespace PVUI {

class Workbench;

/// A new workbench that opens requestFile (empty: none) once the event loop runs.
Workbench *pvNewWorkbench(const QString &requestFile);
void pvDeleteWorkbench(Workbench *workbench);
/// The workbench's document template (GetTavoDocTemplate).
CTavoDocTemplate *pvWorkbenchDocTemplate(Workbench *workbench);
/// OnPvExitApp: saves the main window's settings and closes the drawings.
void pvWorkbenchExitApp(Workbench *workbench);
/// setRequestFile, then OnRequestFileOpen in a later pass of the event loop.
void pvWorkbenchOpenRequestFile(Workbench *workbench, const QString &path);
/// updateRecentFileActions with path at the head.
void pvWorkbenchAddRecentFile(Workbench *workbench, const QString &path);
/// The drawing document of the current drawing window's view, or null.
CTavoDwgDoc *pvWorkbenchActiveMDIDocument(Workbench *workbench);

/// The main-frame object of a main window of the workbench, or null for another window.
CTavoMainFrame *pvMainFrameOf(QMainWindow *window);
/// The main frame's command-line palette, or null.
CTavoCmdLinePalette *pvMainFrameCmdLinePalette(CTavoMainFrame *frame);
/// The main window whose main frame frame is, or null.
QMainWindow *pvMainFrameWindow(CTavoMainFrame *frame);
/// The history window of the main frame's command line, or null.
QWidget *pvMainFrameCmdTextScreen(CTavoMainFrame *frame);
/// The document the main frame asks to activate next, or null; and its reset.
KtApDocument *pvMainFrameNextDocument(CTavoMainFrame *frame);
void pvMainFrameSetNextDocument(CTavoMainFrame *frame, KtApDocument *doc);

/// OpenExistMultiDocument: opens at most one queued drawing.
void pvTemplateOpenQueued(CTavoDocTemplate *docTemplate);

/// Registers the host services' runtime class and makes one; null when they cannot be made.
KtDbHostApplicationServices *pvNewHostServices();
/// Deletes the host services and removes their runtime class.
void pvDeleteHostServices(KtDbHostApplicationServices *services);

} // namespace PVUI
