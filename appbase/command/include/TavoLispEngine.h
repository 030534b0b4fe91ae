// How the application reaches the LISP engine, a plug-in module of its own: through functions of
// the engine's command group, called like any LISP function a plug-in defines.
#pragma once

#include "PvAppBaseExport.h"

namespace TavoLispEngine {

/// The engine's command group on the plug-in command stack.
constexpr const wchar_t *kGroupName = L"PvLisp";
/// Evaluates one expression, given as one string argument without a leading "!".
constexpr const wchar_t *kEvalExpr = L"EvalLispExpr";
/// Gives a symbol's value, the symbol's name being one string argument.
constexpr const wchar_t *kGetSym = L"PvLispCmd_GetSym";

/// The result of a call of the evaluation function: -5001 (RTERROR) when the engine has none,
/// 5100 (RTNORM) when it returned 0, 1 or 5100, and 5000 (RTNONE) for any other return.
PVAPPBASE_EXPORT int evalResult(bool found, int returned);

/// The argument the evaluation function takes for a typed expression: the text without its
/// leading "!", null for null.
PVAPPBASE_EXPORT const wchar_t *evalArgument(const wchar_t *expression);

} // namespace TavoLispEngine
