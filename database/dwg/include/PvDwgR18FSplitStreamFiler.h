#pragma once

// The object filer of 2004-generation files: the split filer with texts counted unsigned.

#include "PvDwgFSplitStreamFiler.h"

class KtString;

/// A split filer whose texts carry an unsigned 16-bit byte count (BS) in front of their bytes in
/// the drawing's code page, so texts up to 65,535 bytes keep their length. A longer text keeps
/// its first 65,535 bytes and sets the filer status eStringTooLong.
class PVDATABASE_EXPORT PvDwgR18FSplitStreamFiler : public PvDwgFSplitStreamFiler
{
public:
    KTRX_DECLARE_CLASS(PvDwgR18FSplitStreamFiler)

    PvDwgR18FSplitStreamFiler();
    ~PvDwgR18FSplitStreamFiler() override;

    /// A count of 0 gives the empty text. eNullPtr for no target (the bytes are still read).
    Tavo::ErrorStatus readString(wchar_t **text) override;
    Tavo::ErrorStatus writeString(const wchar_t *text) override;
    Tavo::ErrorStatus readString(KtString &text) override;
    Tavo::ErrorStatus writeString(const KtString &text) override;
    /// One text through readString(KtString&).
    KtString readString();
};
