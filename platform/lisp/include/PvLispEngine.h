// The stand-in LISP engine as the application meets it: the command group "PvLisp" with
// "EvalLispExpr" and "PvLispCmd_GetSym" on the plug-in command stack, and the bridge through
// which it hears of the LISP functions plug-in modules define. The library is a plug-in module
// ("PvLisp.dll"): the dynamic linker's initialise message starts the engine, the unload message
// stops it.
#pragma once

#include "PvLispExport.h"

/// Registers the engine's group on the registered command stack and installs its bridge; the
/// commands belong to the module being loaded. False without a command stack.
extern "C" PVLISP_EXPORT bool pvLispStartEngine();
/// Removes the group and the bridge and forgets every symbol and function.
extern "C" PVLISP_EXPORT void pvLispStopEngine();
