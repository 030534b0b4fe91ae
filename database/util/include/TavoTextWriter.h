#pragma once

// Writers of text lines to an open file.

#include "PvDatabaseExport.h"

class IPvFile;

/// Writes characters, texts and lines. The narrow operations take text in the system code page,
/// the W operations wide text, and the T operations the wide text of the interface; the F forms
/// format their arguments with the C library's printf rules first ("%ls" for wide text in a
/// wide format). Nothing is reported: write failures are not examined.
class PVDATABASE_EXPORT ITavoTextWriter
{
public:
    virtual ~ITavoTextWriter();

    /// True: the file gets four-byte characters; false: single-byte text.
    virtual bool unicode() const = 0;
    /// A text of 1 to 3 characters becomes the line end; any other leaves it unchanged.
    virtual void setNewLineChar(const wchar_t *text) = 0;
    virtual void writeChar(char c) = 0;
    virtual void writeWChar(wchar_t c) = 0;
    virtual void writeTChar(wchar_t c) = 0;
    /// Null or empty texts and formats write nothing.
    virtual void writeString(const char *text) = 0;
    virtual void writeStringF(const char *format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual void writeWString(const wchar_t *text) = 0;
    virtual void writeWStringF(const wchar_t *format, ...) = 0;
    virtual void writeTString(const wchar_t *text) = 0;
    virtual void writeTStringF(const wchar_t *format, ...) = 0;
    /// The text, then the line end, which is written also for a null or empty text.
    virtual void writeLine(const char *text) = 0;
    virtual void writeLineF(const char *format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual void writeWLine(const wchar_t *text) = 0;
    virtual void writeWLineF(const wchar_t *format, ...) = 0;
    virtual void writeTLine(const wchar_t *text) = 0;
    virtual void writeTLineF(const wchar_t *format, ...) = 0;
};

/// The writer over an IPvFile, which it owns: the destructor closes the file when it is still
/// open and deletes it. The line end starts as a line feed. In single-byte mode a wide character
/// up to 254 is written as its byte and any other in its narrow form, \U+XXXX for a character the
/// code page lacks; in wide mode narrow text is widened the same way, escapes decoded.
class PVDATABASE_EXPORT TavoTextWriter : public ITavoTextWriter
{
public:
    /// A null file makes a writer that writes nothing.
    TavoTextWriter(IPvFile *file, bool unicode);
    TavoTextWriter(const TavoTextWriter &) = delete;
    TavoTextWriter &operator=(const TavoTextWriter &) = delete;
    ~TavoTextWriter() override;

    bool unicode() const override;
    void setNewLineChar(const wchar_t *text) override;
    void writeChar(char c) override;
    void writeWChar(wchar_t c) override;
    void writeTChar(wchar_t c) override;
    void writeString(const char *text) override;
    void writeStringF(const char *format, ...) override __attribute__((format(printf, 2, 3)));
    void writeWString(const wchar_t *text) override;
    void writeWStringF(const wchar_t *format, ...) override;
    void writeTString(const wchar_t *text) override;
    void writeTStringF(const wchar_t *format, ...) override;
    void writeLine(const char *text) override;
    void writeLineF(const char *format, ...) override __attribute__((format(printf, 2, 3)));
    void writeWLine(const wchar_t *text) override;
    void writeWLineF(const wchar_t *format, ...) override;
    void writeTLine(const wchar_t *text) override;
    void writeTLineF(const wchar_t *format, ...) override;

private:
    void writeBytes(const void *bytes, unsigned int count);

    IPvFile *m_pFile;
    bool m_unicode;
    wchar_t m_newLine[4] = {L'\n', 0, 0, 0};
};
