// What the internal interface layer tells about the activity in the current document.
#pragma once

#include "PvAppBaseExport.h"

class KtApDocument;

/// Whether a script, a LISP expression or a plug-in command runs in the current document, and
/// which document is current. The command modules ask it through orelDocManager.
class PVAPPBASE_EXPORT OrelDocManager
{
public:
    virtual ~OrelDocManager();

    /// Whether a LISP expression is being evaluated for the current document.
    virtual bool getLispActivity() const = 0;
    virtual void setLispActivity(bool active) = 0;
    /// Whether the current document's script input is running a script.
    virtual bool getScriptActivity() const = 0;
    virtual void setScriptActivity(bool active) = 0;
    /// Whether a plug-in command runs in the current document.
    virtual bool vorUvoRozurivu() const = 0;
    /// Records what a plug-in command is doing; activity is the caller's record, not kept.
    virtual void setZavActivity(const void *activity) = 0;
    /// The current document, or null.
    virtual KtApDocument *getCurrentDocument() const = 0;
    virtual void initialize() = 0;
    virtual void uninitialize() = 0;

protected:
    OrelDocManager() = default;
};
