#include "TavoTextWriter.h"

#include "KtString.h"
#include "PvCrtShims.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "IPvFile.h"

namespace {

// printf into a buffer of the measured size; an empty text when the format fails.
std::vector<char> textWriterFormat(const char *format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::vector<char> text(n > 0 ? static_cast<std::size_t>(n) + 1 : 1, '\0');
    if (n > 0)
        std::vsnprintf(text.data(), text.size(), format, args);
    return text;
}

std::vector<wchar_t> textWriterFormat(const wchar_t *format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int n = _vscwprintf(format, measure); // length + 1, or -1
    va_end(measure);
    std::vector<wchar_t> text(n > 1 ? static_cast<std::size_t>(n) : 1, L'\0');
    if (n > 1 && std::vswprintf(text.data(), text.size(), format, args) < 0)
        text.assign(1, L'\0');
    return text;
}

} // namespace

ITavoTextWriter::~ITavoTextWriter() = default;

TavoTextWriter::TavoTextWriter(IPvFile *file, bool unicode) : m_pFile(file), m_unicode(unicode) {}

TavoTextWriter::~TavoTextWriter()
{
    if (m_pFile && m_pFile->isOpened())
        m_pFile->close(true);
    delete m_pFile;
}

void TavoTextWriter::writeBytes(const void *bytes, unsigned int count)
{
    if (m_pFile && count > 0)
        (void)m_pFile->write(bytes, count);
}

bool TavoTextWriter::unicode() const
{
    return m_unicode;
}

void TavoTextWriter::setNewLineChar(const wchar_t *text)
{
    if (!text)
        return;
    const std::size_t n = std::wcslen(text);
    if (n < 1 || n > 3)
        return;
    std::wmemset(m_newLine, 0, 4);
    std::wmemcpy(m_newLine, text, n);
}

void TavoTextWriter::writeChar(char c)
{
    if (!m_unicode) {
        writeBytes(&c, 1);
        return;
    }
    // A narrow byte stands for the character of the same value.
    const wchar_t wide = static_cast<unsigned char>(c);
    writeBytes(&wide, sizeof wide);
}

void TavoTextWriter::writeWChar(wchar_t c)
{
    if (m_unicode) {
        writeBytes(&c, sizeof c);
        return;
    }
    if (c >= 0 && (c & 0xFFFF) <= 254) {
        const char byte = static_cast<char>(c & 0xFF);
        writeBytes(&byte, 1);
        return;
    }
    const KtString text(c);
    if (const char *narrow = text.kszPtr())
        writeBytes(narrow, static_cast<unsigned int>(std::strlen(narrow)));
}

void TavoTextWriter::writeTChar(wchar_t c)
{
    writeWChar(c);
}

void TavoTextWriter::writeString(const char *text)
{
    if (!text || !*text)
        return;
    if (!m_unicode) {
        writeBytes(text, static_cast<unsigned int>(std::strlen(text)));
        return;
    }
    const KtString string(text);
    const wchar_t *wide = string.kwszPtr();
    writeBytes(wide, static_cast<unsigned int>(std::wcslen(wide) * sizeof(wchar_t)));
}

void TavoTextWriter::writeWString(const wchar_t *text)
{
    if (!text || !*text)
        return;
    if (m_unicode) {
        writeBytes(text, static_cast<unsigned int>(std::wcslen(text) * sizeof(wchar_t)));
        return;
    }
    const KtString string(text);
    if (const char *narrow = string.kszPtr())
        writeBytes(narrow, static_cast<unsigned int>(std::strlen(narrow)));
}

void TavoTextWriter::writeTString(const wchar_t *text)
{
    writeWString(text);
}

void TavoTextWriter::writeLine(const char *text)
{
    writeString(text);
    writeTString(m_newLine);
}

void TavoTextWriter::writeWLine(const wchar_t *text)
{
    writeWString(text);
    writeTString(m_newLine);
}

void TavoTextWriter::writeTLine(const wchar_t *text)
{
    writeWLine(text);
}

// Each formatted form formats, then hands the text to its plain form.
#define TAVO_TEXT_WRITER_FORMATTED(NAME, CHAR, PLAIN)                                              \
    void TavoTextWriter::NAME(const CHAR *format, ...)                                             \
    {                                                                                              \
        if (!format || !*format)                                                                   \
            return;                                                                                \
        va_list args;                                                                              \
        va_start(args, format);                                                                    \
        const auto text = textWriterFormat(format, args);                                          \
        va_end(args);                                                                              \
        PLAIN(text.data());                                                                        \
    }

TAVO_TEXT_WRITER_FORMATTED(writeStringF, char, writeString)
TAVO_TEXT_WRITER_FORMATTED(writeLineF, char, writeLine)
TAVO_TEXT_WRITER_FORMATTED(writeWStringF, wchar_t, writeWString)
TAVO_TEXT_WRITER_FORMATTED(writeTStringF, wchar_t, writeTString)
TAVO_TEXT_WRITER_FORMATTED(writeWLineF, wchar_t, writeWLine)
TAVO_TEXT_WRITER_FORMATTED(writeTLineF, wchar_t, writeTLine)

#undef TAVO_TEXT_WRITER_FORMATTED
