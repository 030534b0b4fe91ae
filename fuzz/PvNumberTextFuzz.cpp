// Fuzzes the readers of typed and filed number text: pvStrToD (narrow and wide) against strtod,
// and the scanning engine's numeric and sized text directives.
#include "PvRealText.h"
#include "PvScan.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Whether strtod reads the text under pvStrToD's grammar: after blanks and one sign comes a digit
// or a point, and no hexadecimal prefix (strtod would also take "0x", "inf" and "nan").
bool decimalGrammar(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && std::strchr(" \t\n\v\f\r", text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i >= text.size())
        return false;
    if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        return false;
    return (text[i] >= '0' && text[i] <= '9') || text[i] == '.';
}

void checkStrToD(const std::string &text)
{
    char *end = nullptr;
    const double ours = pvStrToD(text.c_str(), &end);
    if (end < text.c_str() || end > text.c_str() + text.size())
        std::abort();

    std::wstring wide(text.begin(), text.end());
    for (wchar_t &c : wide)
        c = static_cast<unsigned char>(c);
    wchar_t *wend = nullptr;
    const double wideValue = pvStrToD(wide.c_str(), &wend);
    if (wend - wide.c_str() != end - text.c_str())
        std::abort();
    if (std::memcmp(&wideValue, &ours, sizeof ours) != 0)
        std::abort();

    if (!decimalGrammar(text))
        return;
    char *theirEnd = nullptr;
    const double theirs = std::strtod(text.c_str(), &theirEnd);
    if (theirEnd == text.c_str())
        return; // "." or "-." alone: neither reads a number
    if (theirEnd != end || std::memcmp(&theirs, &ours, sizeof ours) != 0) {
        std::fprintf(stderr, "pvStrToD and strtod differ on \"%s\"\n", text.c_str());
        std::abort();
    }
}

void checkScan(const std::string &text)
{
    std::wstring wide(text.begin(), text.end());
    for (wchar_t &c : wide)
        c = static_cast<unsigned char>(c);
    double d = 0;
    float f = 0;
    int i = 0;
    unsigned u = 0;
    wchar_t word[8] = {};
    wchar_t chars[4] = {};
    (void)pvScanTextSized(wide.c_str(), L"%lf %d %7s %u", &d, &i, word, std::size_t(8), &u);
    (void)pvScanTextSized(wide.c_str(), L"%f,%3c%x %le", &f, chars, std::size_t(4), &u, &d);
    (void)pvScanTextSized(wide.c_str(), L"%*s %lg %[^,]", &d, word, std::size_t(8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Texts stop at the first NUL, as they do for every caller.
    std::string text(reinterpret_cast<const char *>(data), size);
    text = text.c_str();
    const int savedErrno = errno;
    checkStrToD(text);
    checkScan(text);
    errno = savedErrno;
    return 0;
}
