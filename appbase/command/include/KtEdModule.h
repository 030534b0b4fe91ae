// Start-up and shut-down of the editor interface, and the functions of that interface that work
// on the command stack, the OLE lock and the command prompt.
#pragma once

#include "KtEdCommand.h"
#include "PvAppBaseExport.h"

#include <cstdint>

class KtEdImpCommandStack;
struct RxHQSAppTableEntryType;

/// Registers the editor's runtime classes and makes the process-wide command stack, editor and
/// long-transaction manager, which plug-in modules find in the system registry under
/// "TAVO_REGISTERED_COMMANDS", "KtEditor" and "KtRxEvent", and "KtApLongTransactionManager".
class PVAPPBASE_EXPORT KtEdModule
{
public:
    /// Called once by the application's start-up, after the database's own classes; a second
    /// call before unInitialize registers the classes again and keeps the published objects.
    static void initialize();
    /// Takes the three objects out of the registry, deletes them and the runtime classes.
    static void unInitialize();

    /// The command stack, owned here; null outside initialize .. unInitialize.
    static KtEdImpCommandStack *m_pCommandStack;
};

/// What ktedCmdLookup2 reports of a command; every field is 64 bits wide.
struct KtEdCmdLookupRecord
{
    KtRxFunctionPtr functionAddress;
    std::int64_t flags;              ///< the flag word, sign-extended
    RxHQSAppTableEntryType *appData; ///< the registering module's application record, or null
    void *resourceHandle;
    KtEdCommand *command;
};

static_assert(sizeof(KtEdCmdLookupRecord) == 40, "five 64-bit fields");

/// 1 when a command of that name is found in the registered stack (LISP functions, 0x800, never;
/// undefined commands, 0x200, not when skipUndefined), else 0.
PVAPPBASE_EXPORT int ktedCmdLookup(const wchar_t *name, bool global, KtEdCmdLookupRecord *record,
                                   bool skipUndefined);
/// 1 when a command whose flags share no bit with skipMask is found in all groups of the
/// registered stack; the record's function address is cleared first and the whole record filled
/// on success. 0 otherwise.
PVAPPBASE_EXPORT int ktedCmdLookup2(const wchar_t *name, bool global, KtEdCmdLookupRecord *record,
                                    int skipMask);
/// Sets (true) or clears the undefined flag of the command of that global, or else local, name;
/// 1 when there is one, else 0.
PVAPPBASE_EXPORT int ktedCmdUndefine(const wchar_t *name, int undefine);
/// 1 when the group was moved to the top of the registered stack, else 0.
PVAPPBASE_EXPORT int ktedPopCommandDirectory(const wchar_t *groupName);
/// Always 1.
PVAPPBASE_EXPORT int ktedGetCommandForDocument();
/// Takes the OLE lock under handle, or once more when handle holds it. False without a current
/// document, for handle 0 while the lock is free, or when another handle holds it.
PVAPPBASE_EXPORT bool ktedSetOLELock(int handle);
/// Gives one hold of the OLE lock back, freeing it at the last. False without a current
/// document, for handle 0, or when handle does not hold the lock.
PVAPPBASE_EXPORT bool ktedClearOLELock(int handle);
/// Shows the current prompt of the active user interaction again; nothing without one.
PVAPPBASE_EXPORT void ktedPostCommandPrompt();
