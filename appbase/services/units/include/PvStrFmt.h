// printf-style formatting into a caller's buffer that is written only when the text fits.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdarg>

/// Formats through the drawing's string formatter (wide "%s" and "%.*f" by the "C" rules) into
/// a work buffer of 512 characters, and copies the text into buffer only when it is shorter
/// than size. Both answer the size a buffer needs (the text's length plus 1); 0 with an empty
/// buffer for a null or empty format; -1 when the format fails or its text does not fit the
/// work buffer (the buffer is then left alone).
class PVAPPBASE_EXPORT PvStrFmt
{
public:
    static int zformat(wchar_t *buffer, int size, const wchar_t *format, ...);
    /// As zformat; a null args uses the format itself as the text.
    static int zformat_vs(wchar_t *buffer, int size, const wchar_t *format, va_list *args);
};
