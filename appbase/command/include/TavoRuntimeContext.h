// The fibers a document's commands run on and the way in and out of the application fiber.
#pragma once

#include "PvAppBaseExport.h"

class KtApDocument;

/// Where a document's commands run: its own fiber, left for the application fiber whenever the
/// command loop waits for input and resumed once input has been queued.
class PVAPPBASE_EXPORT TavoRuntimeContext
{
public:
    virtual ~TavoRuntimeContext();

    /// Makes the document fiber once and arranges that the next switch back starts it.
    virtual void createDocRuntimeContext() = 0;
    /// Leaves for the application fiber; returns when the application fiber resumes the caller.
    virtual void switchToAppContext() = 0;
    /// From the application fiber, resumes the fiber that left it last; returns when that fiber
    /// leaves again. Elsewhere, or with nothing to resume, does nothing.
    virtual void switchBackFromAppContext() = 0;
    /// The running fiber.
    virtual void *currentRTContext() = 0;
    /// The document fiber, or null before createDocRuntimeContext.
    virtual void *documentRTContext() = 0;
    /// Whether the application fiber is running; false before it exists.
    virtual bool isInAppContext() = 0;
    /// Whether this document's fiber is running.
    virtual bool isInDocContext() = 0;
    virtual KtApDocument *document() = 0;

    /// The application fiber (the converted UI thread), null until createApplicationContext.
    static void *s_appRTContext;
};

/// A document's runtime context. Owns the document fiber; made and owned by the document's
/// context.
class PVAPPBASE_EXPORT TavoWin32RuntimeContext : public TavoRuntimeContext
{
public:
    explicit TavoWin32RuntimeContext(KtApDocument *document);
    /// Deletes the document fiber; a fiber suspended in a command is unwound and its stack freed.
    ~TavoWin32RuntimeContext() override;

    TavoWin32RuntimeContext(const TavoWin32RuntimeContext &) = delete;
    TavoWin32RuntimeContext &operator=(const TavoWin32RuntimeContext &) = delete;

    void createDocRuntimeContext() override;
    void switchToAppContext() override;
    void switchBackFromAppContext() override;
    void *currentRTContext() override;
    void *documentRTContext() override;
    bool isInAppContext() override;
    bool isInDocContext() override;
    KtApDocument *document() override;

    /// Turns the UI thread into the application fiber. False when that was done before (the
    /// first application fiber stays) or the fiber module could not make one.
    static bool createApplicationContext();

    /// The fiber resumed by the next switchBackFromAppContext, or null.
    void *resumeRTContext() const { return m_pResumeFiber; }

private:
    void *m_pDocFiber = nullptr;    // owned
    void *m_pResumeFiber = nullptr; // not owned
    KtApDocument *m_pDocument;
};

/// Whether the application fiber is running (false before it exists).
PVAPPBASE_EXPORT bool IsInApplicationContext();
/// The runtime context of the active document, or null.
PVAPPBASE_EXPORT TavoWin32RuntimeContext *tavoGetCurrentRuntimeContext();
/// The running fiber.
PVAPPBASE_EXPORT void *ktedGetCurrentRTContext();

/// Body of every document fiber, given its runtime context: DBMOD keeps only its bit 2 unless a
/// recovery repaired the drawing, then the document's command loop runs. Throws the wide text
/// "TavoWin32RuntimeContext Is Null" for a null context.
PVAPPBASE_EXPORT void TavoCommandContextEntryPoint(void *runtimeContext);

/// Only for tests and benchmarks of the fibers themselves: a body the document fiber runs in
/// place of the command loop, called with the runtime context each time the fiber starts; once
/// it returns the fiber only waits in the application fiber. By default no body is installed and
/// the fiber runs the command loop.
typedef void (*TavoCommandLoopBody)(TavoWin32RuntimeContext *context);
/// Installs body (null: the command loop again) and answers the one it replaces.
PVAPPBASE_EXPORT TavoCommandLoopBody tavoSetCommandLoopBody(TavoCommandLoopBody body);
