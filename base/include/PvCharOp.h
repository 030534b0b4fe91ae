// Thin conversions between wide text and the platform's 8-bit text (UTF-8).
#pragma once

#include "PvOsBaseExport.h"

/// Character operations. A namespace rather than a class so that the character-type and
/// string-helper headers can add their members beside these.
namespace PvCharOp {
/// Converts length wide characters (negative: up to the NUL) into out as UTF-8, whatever the
/// process locale. Zero-fills size bytes of out first, writes at most size - 1 bytes so the
/// result stays terminated, and never splits a character. Returns the number of bytes written
/// plus 1; 0 when a character is no Unicode scalar value or out is null or size is below 1.
/// The code page, flags, default character and used-default flag are not used.
PVOSBASE_EXPORT int WideCharToMultiByteCIF(unsigned int codePage, unsigned long flags,
                                           const wchar_t *text, int length, char *out, int size,
                                           const char *defaultChar = nullptr,
                                           bool *usedDefault = nullptr);

/// Decodes bytes (up to the NUL) into out, writing at most length characters (negative: no
/// limit) and never more than size. Code pages 0 to 3 and 65001 are UTF-8 whatever the process
/// locale; the code pages with a table (PvCodePageConv.h) decode through it, a byte that starts no
/// character standing for itself unless flags hold MB_ERR_INVALID_CHARS (0x08), which fails the
/// conversion instead. Terminates out when room is left. Returns the number of characters
/// written; -1 for an invalid sequence or a code page without a table. A null out only counts.
PVOSBASE_EXPORT int pvMultiByteToWideChar(unsigned int codePage, unsigned long flags,
                                          const char *bytes, int length, wchar_t *out, int size);

/// _pvMalloc of size bytes: the allocator the runtime library hands to clone.
PVOSBASE_EXPORT void *zalloc(unsigned long size);

/// A copy of source in length + 1 characters from allocator (zalloc when null), terminated.
/// A null source gives an empty text; null when the allocation fails. Free it with the
/// allocator's release (_pvFree for zalloc).
PVOSBASE_EXPORT wchar_t *clone(const wchar_t *source, void *(*allocator)(unsigned long));
} // namespace PvCharOp
