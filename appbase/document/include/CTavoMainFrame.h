// The main window as the framework reaches it.
#pragma once

#include "PvAppBaseExport.h"

class QMdiSubWindow;

/// The shell's main window: the framework shows the status-line texts through it. Every
/// operation does nothing here; the shell overrides them.
class PVAPPBASE_EXPORT CTavoMainFrame
{
public:
    virtual ~CTavoMainFrame() = default;

    /// Shows text (never null, at most 255 characters) in the coordinate field of the status
    /// bar.
    virtual void setCoordText(const wchar_t *text) { (void)text; }

    /// Shows text in the MODEMACRO field of the status bar.
    virtual void setModeMacroText(const wchar_t *text) { (void)text; }

    /// Shows an information text; the flag asks for it to stay.
    virtual void setInformText(const wchar_t *text, bool keep)
    {
        (void)text;
        (void)keep;
    }

    /// The active drawing window of the main window's MDI area, or null; maximized is not
    /// written.
    virtual QMdiSubWindow *MDIGetActive(bool *maximized = nullptr) const
    {
        (void)maximized;
        return nullptr;
    }
};
