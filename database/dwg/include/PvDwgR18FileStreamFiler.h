#pragma once

// The filer of the classes section of 2004-generation files.

#include "PvDwgFileStreamFiler.h"

class KtString;

/// A file filer whose texts carry an unsigned 16-bit byte count (BS) in front of their bytes in
/// the drawing's code page; a text longer than 65,535 bytes keeps its first 65,535 and sets the
/// filer status eStringTooLong. Wide-character texts are not filed here: both wide forms answer
/// eNotImplementedYet and leave the stream alone.
class PVDATABASE_EXPORT PvDwgR18FileStreamFiler : public PvDwgFileStreamFiler
{
public:
    KTRX_DECLARE_CLASS(PvDwgR18FileStreamFiler)

    PvDwgR18FileStreamFiler();
    ~PvDwgR18FileStreamFiler() override;

    Tavo::ErrorStatus readString(wchar_t **text) override;
    Tavo::ErrorStatus writeString(const wchar_t *text) override;
    /// A count of 0 gives the empty text.
    Tavo::ErrorStatus readString(KtString &text) override;
    Tavo::ErrorStatus writeString(const KtString &text) override;
    /// One text through readString(KtString&).
    KtString readString();
};
