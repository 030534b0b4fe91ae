#include "OrelString.h"

#include <cwchar>

OrelString::OrelString() = default;

OrelString::OrelString(const OrelString &other) = default;

OrelString::OrelString(const char *text) : m_string(text, TgString::kDefaultCodePage) {}

OrelString::OrelString(const wchar_t *text) : m_string(text) {}

OrelString::OrelString(const TgString &text) : m_string(text) {}

OrelString::~OrelString() = default;

OrelString &OrelString::operator=(const OrelString &other)
{
    if (this != &other)
        *this = other.m_string;
    return *this;
}

OrelString &OrelString::operator=(const TgString &text)
{
    if (&text == &m_string)
        return *this;
    m_string.empty();
    m_string += text;
    return *this;
}

OrelString &OrelString::operator=(const wchar_t *text)
{
    m_string.empty();
    m_string += text;
    return *this;
}

OrelString &OrelString::operator=(const char *text)
{
    const TgString wide(text, TgString::kDefaultCodePage);
    return *this = wide;
}

const wchar_t *OrelString::WChar_str() const
{
    return m_string.c_str();
}

const char *OrelString::Char_str() const
{
    return m_string;
}
