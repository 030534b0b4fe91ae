#pragma once

// The string stream of 2007-and-later object records.

#include "PvDwgFileStreamFiler.h"

/// A file stream filer whose texts are a BS count of UTF-16 units, then the units as 16-bit
/// little-endian values, no terminator. Characters past U+FFFF become surrogate pairs and are
/// joined again on reading.
class PVDATABASE_EXPORT PvDwgR21StreamFiler : public PvDwgFileStreamFiler
{
public:
    KTRX_DECLARE_CLASS(PvDwgR21StreamFiler)

    /// The most units one text holds.
    static constexpr std::uint32_t kMaxUnits = 0xFFFF;

    PvDwgR21StreamFiler();
    ~PvDwgR21StreamFiler() override;

    /// A count running past the stream gives an empty text and eDwgObjectImproperlyRead.
    Tavo::ErrorStatus readString(wchar_t **text) override;
    /// A text of more than 65,535 units keeps its first 65,535 (no pair split) and sets
    /// eStringTooLong; a null text writes count 0.
    Tavo::ErrorStatus writeString(const wchar_t *text) override;
    Tavo::ErrorStatus readString(KtString &text) override;
    Tavo::ErrorStatus writeString(const KtString &text) override;

private:
    Tavo::ErrorStatus readUnits(PvDwgTextBuffer &buffer, wchar_t *&wide, std::size_t &count);
};
