#pragma once

// One resbuf element in binary form: how extended data and xrecord data go through filers that
// keep them as chains.

#include "PvDatabaseExport.h"

class KtDbDwgFiler;
struct resbuf;

/// An element is its group code (16-bit) followed by the value the code's kind carries. A chain
/// is its elements followed by an element of code -1 with the null id.
class PVDATABASE_EXPORT KtDbDwgFilerUtil
{
public:
    KtDbDwgFilerUtil() = delete;

    /// Reads one element into a new resbuf the caller owns (ktutRelRb). Null when the element
    /// cannot be kept: a code without a value outside -6..0, a binary chunk whose length is
    /// negative, above 32,767 or runs past the data, or exhausted memory. Handles come back as
    /// upper-case hexadecimal text, the form WriteResBuf takes them in.
    static resbuf *ReadResbufList(KtDbDwgFiler *filer);
    /// Writes one element (nothing for a null element or filer).
    static void WriteResBuf(KtDbDwgFiler *filer, const resbuf *rb);

    /// At most how many more values the filer can give, for bounding counts read from a record:
    /// every value of a bit stream takes at least two bits, every value of an in-memory filer at
    /// least one byte; -1 when the filer cannot tell.
    static long long valuesLeft(const KtDbDwgFiler *filer);
    /// Whether count more object ids can follow: a reference in a handle stream takes at least
    /// its code byte. Filers that cannot tell answer true (they fail a read past their end).
    static bool idsMayFollow(KtDbDwgFiler *filer, int count);
};
