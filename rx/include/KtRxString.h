// The runtime system's own wide string object, used for dictionary keys and module names.
#pragma once

#include "KtRxObject.h"

/// A heap buffer of wide text with its own ignore-case flag, which decides how this string
/// compares with others. An empty string shares one static empty text and owns no buffer.
class PVRX_EXPORT KtRxString : public KtRxObject, public KtBaseClassWithNew
{
public:
    KTRX_DECLARE_CLASS(KtRxString)
    using KtBaseClassWithNew::operator new;
    using KtBaseClassWithNew::operator delete;

    KtRxString();
    KtRxString(const wchar_t *text, bool ignoreCase);
    /// count characters, padded with NULs when text is shorter; empty for null, "" or count <= 0.
    KtRxString(const wchar_t *text, int count, bool ignoreCase);
    /// The characters before the first stop character (or the end).
    KtRxString(const wchar_t *text, wchar_t stop, bool ignoreCase);
    KtRxString(const KtRxString &other);
    ~KtRxString() override;

    KtRxString &operator=(const KtRxString &other);
    /// Copies the text and keeps the flag; null or "" empties the string.
    KtRxString &operator=(const wchar_t *text);
    KtRxString &copyString(const wchar_t *text);
    KtRxString &copyString(const KtRxString &other);
    /// Appends; null or "" does nothing. Appending the string's own text doubles it.
    KtRxString &catString(const wchar_t *text);
    KtRxString &catString(const KtRxString &other);
    void setEmpty();

    int length() const { return m_length; }

    bool isIgnoreCase() const { return m_ignoreCase; }

    const wchar_t *kwszPtr() const { return m_text; }

    operator const wchar_t *() const { return m_text; }

    /// The character at i, 0 outside the text.
    wchar_t getAt(int i) const;

    wchar_t operator[](int i) const { return getAt(i); }

    /// The character at i; an index outside the text is fatal.
    wchar_t &at(int i);

    wchar_t &operator[](int i) { return at(i); }

    /// A new buffer of n characters (text kept when keep is set); null, string unchanged, when
    /// allocation fails.
    wchar_t *allocBuf(int n, bool keep);
    /// allocBuf only when n > 0 exceeds the capacity; else the current text.
    wchar_t *allocBufIfNeeded(int n, bool keep);
    /// Room for n characters for the caller to fill (the old text is not kept when the buffer
    /// grows); the length becomes n. Null for n < 0.
    wchar_t *getBuffer(int n);
    /// Ends a getBuffer: n >= 0 sets the length (above the length empties the text), n < 0 takes
    /// the characters before the first NUL.
    void releaseBuffer(int n = -1);

    bool operator==(const KtRxString &other) const;
    bool operator==(const wchar_t *text) const;

    bool operator!=(const KtRxString &other) const { return !(*this == other); }

    bool operator!=(const wchar_t *text) const { return !(*this == text); }

    /// A copy; the class is registered without a factory, so this is the way to copy keys.
    KtRxObject *clone() const override;
    /// eNotThatKindOfClass for null or a non-string, else eOk.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    bool isEqualTo(const KtRxObject *other) const override;
    int comparedTo(const KtRxObject *other) const override;

private:
    bool hasText() const;
    bool equalsText(const wchar_t *text, int length) const;

    wchar_t *m_text;
    int m_length;
    int m_capacity;
    bool m_ignoreCase;
};
