// Prompts, printing and bad-input messages of the active document, and the geometric tests that
// commands make of what the user entered.
#pragma once

#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdarg>

class KtCmColor;
class KtDbDatabase;
class KtDbEntity;
class KtGeVector3d;
class KtString;

// Each function acts on the active document: without one, or without its input requester or
// dispatcher, nothing is written and the answer is 0 or false. Formatted texts keep at most 511
// characters; "%s" takes wide text and "%I64d" a 64-bit integer.

/// Sets the prompt of the active requester (it shows the text at once).
PVAPPBASE_EXPORT void prompt(const wchar_t *text);
/// Formats the prompt; a null format gives the empty prompt.
PVAPPBASE_EXPORT void promptf(const wchar_t *format, ...);
PVAPPBASE_EXPORT void promptvs(const wchar_t *format, va_list args);
/// Prompts the text of the document data's input buffer.
PVAPPBASE_EXPORT void promptIBuf();
/// Prompts prompt + " <def>:", or prompt + ":" without def; nothing for a null or empty prompt.
/// prompt and def are shown as they are, "%" included.
PVAPPBASE_EXPORT void promptWithDefaultValue(const wchar_t *prompt, const wchar_t *def);
/// The same with value formatted by format as the default; an empty format gives none.
PVAPPBASE_EXPORT void promptWithDefaultValue(const wchar_t *prompt, const wchar_t *format,
                                             double value);
PVAPPBASE_EXPORT void promptWithDefaultValue(const wchar_t *prompt, const wchar_t *format,
                                             int value);

/// Formats into out: a null format or argument list empties out; a format that fails leaves
/// out unchanged.
PVAPPBASE_EXPORT void tavoFormatVS(KtString &out, const wchar_t *format, va_list args);
/// Empties out, then formats into it unless format is null.
PVAPPBASE_EXPORT void tavoFormat(KtString &out, const wchar_t *format, ...);

/// The active dispatcher's bad-input report of the formatted text (see
/// TavoUserInteraction::badInput); the id form writes nothing for an id without text.
PVAPPBASE_EXPORT void badInput(bool reprompt, const wchar_t *format, ...);
PVAPPBASE_EXPORT void badInputVS(bool reprompt, const wchar_t *format, va_list args);
PVAPPBASE_EXPORT void badInput(bool reprompt, unsigned int id, ...);

/// Prints the formatted text as a history line of the active document's command line.
PVAPPBASE_EXPORT void zprint(const wchar_t *format, ...);
PVAPPBASE_EXPORT void zprint(unsigned int id, ...);

/// The prompt of a colour request: prompt, then "[Truecolor/COLorbook]" unless indexOnly, then
/// with a colour "<" its name or index (or "varies") ">", then ": ".
PVAPPBASE_EXPORT void colorPromptStringFormat(KtString &out, const wchar_t *prompt,
                                              const KtCmColor *color, bool indexOnly, bool varies);

/// Whether a point lies within the drawing limits of the active view's space (widened by a
/// tolerance of 1e-7 of their size); true while LIMCHECK is 0. False for a null point, or
/// without header variables, active graphics or active view.
PVAPPBASE_EXPORT bool checkUCSPointInLimit(const double ucsPoint[3]);
PVAPPBASE_EXPORT bool checkWCSPointInLimit(const double wcsPoint[3]);

/// Repairs name into a symbol name valid for the compatibility mode of db (null: the working
/// database). eInvalidInput for an empty name, eNoDatabase, eNullPtr without symbol services;
/// a failed check empties the name and is answered.
PVAPPBASE_EXPORT Tavo::ErrorStatus validateAndFixCompatibleSymbolName(KtString &name, bool flag1,
                                                                      bool flag2, KtDbDatabase *db);

/// The normal of the planar entity classes that have one (the class itself, not one derived
/// from it); false, with the Z axis, for anything else.
PVAPPBASE_EXPORT bool normalOfEntity(const KtDbEntity *entity, KtGeVector3d &normal);
/// Whether the entity's plane is the active viewport's UCS plane; true for an entity without
/// a normal.
PVAPPBASE_EXPORT bool ecsEqualToAcs(const KtDbEntity *entity);
PVAPPBASE_EXPORT bool ecsEqualToAcs(KtDbObjectId id);
