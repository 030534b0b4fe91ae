// The shared empty headers and the out-of-line members of PvStringA.
#include "PvStringA.h"

#include "PvCrtShims.h"
#include "PvUtf8.h"

#include <cstring>
#include <string>

// Constant-initialised, so that strings made during any static initialisation find them set.
PvMemDataHeader PvMemDataHeader::sm_EmptyHeader = {{1}, 0, 0, 8};
PvStrHeaderA PvStrHeaderA::sm_EmptyStrA = {{{1}, 0, 0, 8}, 0};

template <> PVOSBASE_EXPORT const char PvStringT<char, PvStrHeaderA>::kEmptyStr[1] = {'\0'};

PvStringA::PvStringA(const char *text) : PvStringA(text, text == nullptr ? 0 : std::strlen(text)) {}

PvStringA::PvStringA(const char *text, size_t count)
{
    assign(text, count);
    // Even an empty text gets a header of its own: the code page must not be written into the
    // shared empty header.
    (void)setCodePage(std::int32_t(GetACP()));
}

// The 8-bit text of the whole layer is UTF-8 whatever the process locale: a process starts in
// the "C" locale, whose conversions turn every non-ASCII character into a failure.
PvStringA::PvStringA(const wchar_t *text)
{
    if (text != nullptr && text[0] != L'\0') {
        const std::string bytes = pvWideToUtf8(text);
        assign(bytes.data(), bytes.size());
    }
    (void)setCodePage(std::int32_t(GetACP()));
}

std::wstring PvStringA::toWideString() const
{
    std::wstring wide;
    const auto *p = reinterpret_cast<const unsigned char *>(c_str());
    size_t left = length();
    wide.reserve(left);
    while (left != 0 && *p != 0) { // an embedded NUL ends the text as the C string would
        char32_t ch = 0;
        size_t n = size_t(PvUtf8::decode(p, left, ch));
        if (n == 0) {
            // Not UTF-8: the byte is taken as the character of the same value (Latin-1), so
            // older 8-bit text stays readable.
            ch = *p;
            n = 1;
        }
        wide.push_back(wchar_t(ch));
        p += n;
        left -= n;
    }
    return wide;
}
