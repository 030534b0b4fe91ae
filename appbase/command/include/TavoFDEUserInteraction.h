// The user interaction of a document: its input pump, where typed input, the fiber data
// exchange, the script, queued LISP expressions and menu macros meet.
#pragma once

#include "PvAppBaseExport.h"
#include "PvWin32Types.h"
#include "TavoMiscInteraction.h"
#include "TavoUserInteraction.h"

#include <memory>

class CTavoDwgDoc;
class TavoFiberDataExchangeInput;
class TavoGlobalVars;
class TavoLispExprInput;
class TavoLispExprInteraction;
class TavoMenuCmdInteraction;
class TavoScriptInput;

/// The input source of the fiber data exchange: it types the next token a nested fiber handed
/// over, unless typed input waits.
class PVAPPBASE_EXPORT TavoFDEInteraction : public TavoMiscInteractionBase
{
public:
    void doCancel(TavoMiscInteractionContext &context) override;
    void doCloseDoc(TavoMiscInteractionContext &context) override;
    void doCoreInput(TavoMiscInteractionContext &context) override;
    /// True, with result 5100, while the exchange runs and its buffer holds keyboard text that
    /// is not to be queued as an event.
    bool postRequireNextOperation(TavoMiscInteractionContext &context, int &result) override;

    /// Set by the exchange when a pause token hands control to the user.
    bool suspended() const { return m_bSuspended; }

    void setSuspended(bool suspended) { m_bSuspended = suspended; }

private:
    bool m_bSuspended = false;
};

/// The user interaction of one document. Before each read of a user event it gives its four
/// other input sources, in the order exchange, script, LISP expressions, menu macros, the chance
/// to queue input in the document's input object, so that the command loop sees one stream.
class PVAPPBASE_EXPORT TavoFDEUserInteraction : public TavoUserInteraction
{
public:
    /// Indexes of the input sources, in the order they are asked.
    enum MiscIndex : int {
        kFDEInteraction = 0,
        kScriptInteraction = 1,
        kLispExprInteraction = 2,
        kMenuCmdInteraction = 3,
        kMiscInteractionCount = 4,
    };

    /// The interaction of docContext (may be null: no input object, no runtime context). The
    /// creation time is read from tavoTickCount.
    explicit TavoFDEUserInteraction(TavoDocContext *docContext);
    /// Tells the sources that the document closes (postCloseDocument) and destroys them.
    ~TavoFDEUserInteraction() override;

    /// The base's answer; 5100 instead while the exchange has keyboard text to hand over.
    int requireNextOperation() override;
    /// Tells the exchange, the script, the LISP expressions and the menu macros, in this order.
    void doCancel(ITavoCoreUIOContext *context) override;
    /// One acquisition: passes over the sources alternate with reads of user events until a
    /// source or a read gives the result. A read answering 13 restarts the passes at the
    /// exchange, 17 (a LISP expression was started) at the LISP expressions.
    int getCoreInput(ITavoCoreUIOContext *context) override;
    Tavo::ErrorStatus beginLispCmd(const wchar_t *text) override;
    int endLispCmd() override;
    void doExecLispCmd(const wchar_t *text, ITavoCoreUIOContext *context) override;

    /// Makes the four sources; those that exist are kept.
    void initAppInteraction();
    /// Destroys the four sources.
    void destoryAppInteraction();
    /// Tells the four sources that the document closes.
    void postCloseDocument();
    /// Whether a running script is to be cancelled: a cancel was requested, or the user typed a
    /// backspace, which is looked for without waiting.
    bool checkScriptCancel(ITavoCoreUIOContext *context);

    bool checkUserInterrupt() { return false; }

    bool isUserInterrupt() const { return false; }

    TavoLispExprInteraction *tavoLispExprInteraction() const;
    TavoLispExprInput *tavoLispExprInput() const;
    TavoMenuCmdInteraction *tavoMenuCmdInput() const;
    TavoFDEInteraction *fdeInteraction() const;

    /// The source at index (MiscIndex); null when it is missing or index is out of range.
    TavoMiscInteractionBase *miscInteraction(int index) const;
    /// Puts interaction (owned; null: none, which the passes skip) at index and hands back the
    /// one it replaces. Nothing changes for an index out of range: interaction is handed back.
    std::unique_ptr<TavoMiscInteractionBase>
    replaceMiscInteraction(int index, std::unique_ptr<TavoMiscInteractionBase> interaction);

    TavoScriptInput *scriptInput() const { return m_pScriptInput; }

    TavoFiberDataExchangeInput *fdeInput() const { return m_pFDEInput; }

    /// tavoTickCount when the interaction was made.
    DWORD creationTickCount() const { return m_createTickCount; }

protected:
    /// The document context's input object, or null.
    ITavoCoreUserIO *coreUserIO() const override;
    /// On the document's fiber, leaves for the application fiber until it resumes the document;
    /// false anywhere else.
    bool waitForInput() override;

private:
    TavoScriptInput *m_pScriptInput = nullptr;                    // owned
    TavoFiberDataExchangeInput *m_pFDEInput = nullptr;            // owned
    TavoMiscInteractionBase *m_pMisc[kMiscInteractionCount] = {}; // owned
    DWORD m_createTickCount = 0;
};

/// Held while a document context fills its event queue from the application's message pump:
/// when the application fiber runs, the drawing document reads input in the application context
/// and documents cannot be activated; both come back as they were at the end of the scope.
class PVAPPBASE_EXPORT AutoProtectFillEventContext
{
public:
    explicit AutoProtectFillEventContext(TavoDocContext *docContext);
    ~AutoProtectFillEventContext();
    AutoProtectFillEventContext(const AutoProtectFillEventContext &) = delete;
    AutoProtectFillEventContext &operator=(const AutoProtectFillEventContext &) = delete;

private:
    CTavoDwgDoc *m_pDwgDoc = nullptr;
    bool m_bSavedMultiDocActivation = false;
    bool m_bSavedReadInputInApp = false;
    TavoGlobalVars *m_pActivationState = nullptr;
};
