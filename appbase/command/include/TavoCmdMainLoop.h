// The command main loop of a document fiber and the dispatch of typed command names: registered
// commands, command aliases and LISP functions, repetition, cancel, screen picks and transparent
// commands.
#pragma once

#include "KtEdFlatFunctions.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

#include <cstdint>
#include <string>

class TavoDocContext;
class TavoDocData;
class TavoUserInteraction;
class TavoWin32RuntimeContext;
struct TavoTextEditorBuffer;

/// Result codes of TavoUserInteraction::requireNextOperation as the loop reads them.
namespace TavoCmdLoop {
constexpr int kTextEntered = 5005; ///< a text is in the input buffer
constexpr int kEmptyInput = 5000;  ///< Enter or space on an empty line
constexpr int kScreenPick = 186;   ///< a point was picked outside any command
constexpr int kCancel = -5002;     ///< the user cancelled
constexpr int kInputError = -5001; ///< input failed (or not the active document)
/// The no-such-command message and its argument stay below this many characters.
constexpr int kMessageLimit = 512;
} // namespace TavoCmdLoop

/// What a transparent command saves of the command it interrupts and puts back afterwards.
struct PVAPPBASE_EXPORT CTransCmdCtxRecover
{
    std::uint32_t acquireFlags = 0;
    int cursorKind = 0;
    std::wstring keywords;
    std::wstring lastPrompt;
    bool hasLastPrompt = false;
    KtGePoint3d lastPoint;
};

/// The loop of a document fiber: asks the document's user interaction for the next operation
/// and dispatches what comes. Never returns; the fiber ends when its runtime context deletes it.
[[noreturn]] PVAPPBASE_EXPORT void cmdMainLoop(TavoWin32RuntimeContext *context);

/// Runs text as a registered command (store, plug-in stack, demand loading): true when a
/// command was found, also when it refused to begin.
PVAPPBASE_EXPORT bool TryToParseExecuteAsACommand(const wchar_t *text);
/// Runs text as an external or a command alias; whether it ran.
PVAPPBASE_EXPORT bool TryToParseExecuteAsAliasCmdName(const wchar_t *text,
                                                      TavoDocContext *docContext);
/// Queues text as a LISP expression ("(" or "!") or as the call of a "C:" function of the LISP
/// command group; whether it was queued.
PVAPPBASE_EXPORT bool TryToPraseExecuteAsLispExternalCmdName(const wchar_t *text);
/// Runs the command name (without its "'") transparently inside a command that waits for
/// input; true when the input was consumed.
PVAPPBASE_EXPORT bool TryToParseExecuteAsATransparentCmd(const wchar_t *name);
/// Runs text only as a plug-in command of the command stack; whether one was found.
PVAPPBASE_EXPORT bool TryToParseExecuteOnlyAsRegCmd(const wchar_t *text);

/// Dispatches one text as the loop does (tries, message, repetition, pending plug-in commands);
/// a null text counts as the empty text.
PVAPPBASE_EXPORT void tavoDispatchCommandText(const wchar_t *text);

/// False for null and for the names after which a repeated command stops (NEW, OPEN, SAVE,
/// ...), compared ignoring case as typed; true otherwise.
PVAPPBASE_EXPORT bool isSupportForMultipleCmd(const wchar_t *text);
/// Puts the document's last command into buffer and echoes it through interaction.
PVAPPBASE_EXPORT void prepareLastCommandToRun(TavoTextEditorBuffer *buffer,
                                              TavoUserInteraction *interaction,
                                              TavoDocData *docData);
/// A point picked outside any command: grips first, else a pickfirst selection.
PVAPPBASE_EXPORT void handleScreenPointPick(TavoUserInteraction *interaction,
                                            TavoDocContext *docContext);
/// Clears the pickfirst set and the grips of the document.
PVAPPBASE_EXPORT void cancelActiveSelectionSet(TavoDocContext *docContext);

/// The text after the leading name prefixes of text ("_" 1, "'" 2, "." 4, "!" or "(" 8, in
/// any order and number), with their bits in bits; the whole text when it holds only prefixes.
/// A form of the 8-bit one of TavoInputParsing.h for the command loop's callers.
PVAPPBASE_EXPORT const wchar_t *tavoGetCmdStrPrefixStates(const wchar_t *text, int *bits);

/// Whether the next command may show its dialog; ktedInitDialog sets it for one command.
PVAPPBASE_EXPORT bool ktedIsDialogInitialized();

/// Entry points plug-in modules link against; they do nothing on this platform.
/// Throws the wide text "TavoWin32RuntimeContext Is Null" for a null argument.
PVAPPBASE_EXPORT void TavoLspContextEntryPoint(void *runtimeContext);
PVAPPBASE_EXPORT void LspEntryPoint(void *data);
/// 0: never cancelled here.
PVAPPBASE_EXPORT int ktedIsCancel();
/// Runs the active drawing's autosave when it is due (tavoAutoSaveIfDue). The command loop calls
/// it between commands (flag false), the document fiber each time it comes back from waiting for
/// input (flag true: only while no command is in progress).
PVAPPBASE_EXPORT void AutoSaveTest(bool flag);
