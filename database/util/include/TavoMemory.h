#pragma once

// The C library heap behind the buffers of the flat function interface: result buffers, the
// texts they hold and the strings the free functions hand out. Whoever receives such a buffer
// releases it with tavo_free or ktutDelBuffer, never with ktdbFree.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstddef>

// Plain C names, so that plug-ins written against any compiler can find them.
extern "C" {

/// The C library's malloc.
PVDATABASE_EXPORT void *tavo_malloc(std::size_t size);
/// The C library's calloc.
PVDATABASE_EXPORT void *tavo_calloc(std::size_t count, std::size_t size);
/// The C library's realloc.
PVDATABASE_EXPORT void *tavo_realloc(void *p, std::size_t size);
/// The C library's free; null is ignored.
PVDATABASE_EXPORT void tavo_free(void *p);
/// A copy of the wide text on the C library heap; null for a null text or when memory runs out.
PVDATABASE_EXPORT wchar_t *tavo__strdup(const wchar_t *text);
/// Always 0: the size of a block is not known here.
PVDATABASE_EXPORT std::size_t tavo__msize(void *p);

} // extern "C"

/// out = a new block of size bytes on the C library heap. eOutOfMemory (out null) or eOk.
PVDATABASE_EXPORT Tavo::ErrorStatus ktutNewBuffer(void *&out, std::size_t size);
/// out = room for count wide characters on the C library heap. eOutOfMemory (out null; also for
/// a negative count) or eOk.
PVDATABASE_EXPORT Tavo::ErrorStatus ktutNewString(wchar_t *&out, int count);
/// out = a copy of text with its terminator, or null for a null text. eOutOfMemory (out null)
/// or eOk.
PVDATABASE_EXPORT Tavo::ErrorStatus ktutNewString(const wchar_t *text, wchar_t *&out);
/// Frees target, then sets it to a copy of text; a null text gives the empty text. eOutOfMemory
/// (target null, the old text already freed) or eOk.
PVDATABASE_EXPORT Tavo::ErrorStatus ktutUpdString(const wchar_t *text, wchar_t *&target);
/// Frees p, if any, and sets it to null.
PVDATABASE_EXPORT void ktutDelBuffer(void *&p);
