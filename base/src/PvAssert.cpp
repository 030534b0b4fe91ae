// Default assertion handler.
#include "PvAssert.h"

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Explicit UTF-8 so the report does not depend on the process locale.
std::string toUtf8(const wchar_t *text)
{
    std::string out;
    for (; text && *text; ++text) {
        const auto c = static_cast<unsigned long>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += '?';
        }
    }
    return out;
}

// Reports only where the check failed; the message is left out on purpose. A stream that already
// carries narrow output refuses wide writes, so the wide printf is used only on a wide stream.
void otherAssert(const wchar_t * /*message*/, const wchar_t *file, int line)
{
    if (std::fwide(stdout, 0) > 0)
        std::wprintf(L"\nPvAsserter failed-- %ls:%d ", file ? file : L"", line);
    else
        std::printf("\nPvAsserter failed-- %s:%d ", toUtf8(file).c_str(), line);
    std::fflush(stdout);
}

} // namespace

PvAsserter::AssertFunc PvAsserter::sm_pfnAssert = &otherAssert;
