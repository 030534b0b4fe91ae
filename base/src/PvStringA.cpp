// The shared empty headers and the out-of-line members of PvStringA.
#include "PvStringA.h"

#include "PvCrtShims.h"

#include <climits>
#include <cwchar>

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

PvStringA::PvStringA(const wchar_t *text)
{
    if (text != nullptr && text[0] != L'\0') {
        std::string bytes;
        std::mbstate_t state{};
        char one[MB_LEN_MAX];
        for (const wchar_t *p = text; *p != L'\0'; ++p) {
            const size_t n = std::wcrtomb(one, *p, &state);
            if (n == size_t(-1)) {
                // The state is undefined after a failure; start over for the next character.
                state = std::mbstate_t{};
                bytes.push_back('?');
                continue;
            }
            bytes.append(one, n);
        }
        assign(bytes.data(), bytes.size());
    }
    (void)setCodePage(std::int32_t(GetACP()));
}

std::wstring PvStringA::toWideString() const
{
    std::wstring wide;
    const char *p = c_str();
    size_t left = length();
    std::mbstate_t state{};
    while (left != 0) {
        wchar_t ch = 0;
        const size_t n = std::mbrtowc(&ch, p, left, &state);
        if (n == 0)
            break; // an embedded NUL ends the text as the C string would
        if (n == size_t(-1) || n == size_t(-2)) {
            state = std::mbstate_t{};
            wide.push_back(wchar_t(static_cast<unsigned char>(*p)));
            ++p;
            --left;
            continue;
        }
        wide.push_back(ch);
        p += n;
        left -= n;
    }
    return wide;
}
