#pragma once

// Names and English descriptions of the status codes.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

/// Slots of gTavoErrorDesc: one per code from 0 to 700.
constexpr int kTavoErrorDescCount = 701;

/// The name of a status code ("eWasErased" for 80), or "Unknown error N" for a code without one.
/// The text lives in a buffer of 128 characters that the next call overwrites; not thread-safe.
PVDATABASE_EXPORT const wchar_t *tavoErrorStatusText(Tavo::ErrorStatus status);

/// English descriptions indexed by code. Codes 0 to 670 hold a text (the one of
/// gUnknownErrorStatus where the code has no description); slots 671 to 700 are null.
extern PVDATABASE_EXPORT const wchar_t *const gTavoErrorDesc[kTavoErrorDescCount];

/// "unknown error": the description of every code that has none.
extern PVDATABASE_EXPORT const wchar_t *const gUnknownErrorStatus;
