#pragma once

// The object filer of 2007-and-later files: data, handle and string streams.

#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgR21StreamFiler.h"

class KtString;

/// A split filer whose texts go to a string stream of their own (PvDwgR21StreamFiler, opened on
/// its own buffer). Only the string stream is kept so far: joining it onto the record's data
/// with its length trailer, and finding it again on reading, are not done yet.
class PVDATABASE_EXPORT PvDwgR21FSplitStreamFiler : public PvDwgFSplitStreamFiler
{
public:
    KTRX_DECLARE_CLASS(PvDwgR21FSplitStreamFiler)

    PvDwgR21FSplitStreamFiler();
    ~PvDwgR21FSplitStreamFiler() override;

    /// Texts through the string stream.
    Tavo::ErrorStatus readString(wchar_t **text) override;
    Tavo::ErrorStatus writeString(const wchar_t *text) override;
    Tavo::ErrorStatus readString(KtString &text) override;
    Tavo::ErrorStatus writeString(const KtString &text) override;
    /// Closes the string stream, then the handle and data streams.
    void close() override;

    using PvDwgFSplitStreamFiler::openW;
    /// The data, handle and string streams all over buf.
    void openR(PvStreamBuf *buf, KtDbFilerController *controller);
    /// Data, handles and texts each into their own buffer.
    void openW(PvStreamBuf *data, PvStreamBuf *handles, PvStreamBuf *strings,
               KtDbFilerController *controller);
    /// One text through readString(KtString&).
    KtString readString();

    PvDwgR21StreamFiler &stringFiler() { return m_stringFiler; }

protected:
    PvDwgR21StreamFiler m_stringFiler;
};
