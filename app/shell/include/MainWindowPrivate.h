// The main window as the framework reaches it.
#pragma once

#include "CTavoMainFrame.h"

class CTavoCmdLinePalette;
class KtApDocument;
class QMdiSubWindow;
struct RECT;

namespace PVUI {

class MainWindow;

/// The framework's main frame of one main window. Loads the command line's fixed texts while it
/// lives.
class MainWindowPrivate : public CTavoMainFrame
{
public:
    explicit MainWindowPrivate(MainWindow *window);
    ~MainWindowPrivate() override;

    /// Never a capture here.
    void *GetCapture() const { return nullptr; }

    void SetCapture() {}

    /// The native window id of the main window.
    quintptr GetSafeHwnd() const;

    /// Leaves rect as it is: the framework measures the drawing views, never the main window.
    void GetClientRect(RECT *rect) const { (void)rect; }

    /// The workbench's command-line palette, or null.
    CTavoCmdLinePalette *GetCmdLinePalette() const;

    void setCoordText(const wchar_t *text) override;

    void setModeMacroText(const wchar_t *text) override { (void)text; }

    void setInformText(const wchar_t *text, bool keep) override
    {
        (void)text;
        (void)keep;
    }

    void EnableFloatingWindows(bool, bool) {}

    void setUIDisabled(bool) {}

    /// The active sub-window of the main window's MDI area, or null; the flag is not written.
    QMdiSubWindow *MDIGetActive(bool *maximized = nullptr) const override;
    void setMDITileType(int type);

    void SetNextDoc2BActivate(KtApDocument *doc) { m_nextDoc = doc; }

    KtApDocument *GetNextDoc2BActivate() const { return m_nextDoc; }

    /// Writes the registry-backed variables to the configuration store.
    void OnClose();

private:
    MainWindow *m_window;
    KtApDocument *m_nextDoc = nullptr;
};

} // namespace PVUI
