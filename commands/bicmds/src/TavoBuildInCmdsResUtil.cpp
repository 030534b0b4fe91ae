#include "TavoBuildInCmdsResUtil.h"

#include "ITavoBuildInCommandContext.h"
#include "TavoInputMessages.h"

#include <cstdarg>
#include <cwchar>
#include <stdexcept>
#include <string>

namespace {

// A string module raises for an id its table does not hold. Out of a command fiber that would
// end the process, so an unknown id is a text that is not there.
bool loadInto(std::uint32_t id, KtString &target)
{
    try {
        return target.loadString(id);
    } catch (const std::out_of_range &) {
        return false;
    }
}

// Some texts number their values the message-table way, "%1!d!", which the formatting engine
// does not know. Values numbered in their order of use are the engine's own "%d"; a text that
// uses them in another order is left as it is.
std::wstring sequentialFormat(const wchar_t *format)
{
    std::wstring out;
    int next = 1;
    for (const wchar_t *p = format; *p != L'\0'; ++p) {
        out += *p;
        if (*p != L'%')
            continue;
        if (p[1] == L'%') {
            out += *++p;
            continue;
        }
        const wchar_t *digits = p + 1;
        const wchar_t *end = digits;
        int number = 0;
        while (*end >= L'0' && *end <= L'9' && number < 1000)
            number = number * 10 + (*end++ - L'0');
        const wchar_t *close = end != digits && *end == L'!' ? std::wcschr(end + 1, L'!') : nullptr;
        if (close == nullptr || close == end + 1 || number != next)
            continue;
        out.append(end + 1, close);
        ++next;
        p = close;
    }
    return out;
}

} // namespace

KtString ktmdKtResourceString(std::uint32_t id)
{
    KtString text;
    (void)loadInto(id, text);
    return text;
}

bool ktmdKtResourceString(std::uint32_t id, KtString &target)
{
    return loadInto(id, target);
}

KtString ktmdKtResourceString(std::uint32_t id, const wchar_t *fallback)
{
    KtString text;
    if (!loadInto(id, text))
        text = fallback;
    return text;
}

KtString ktmdKtResourceStringF(std::uint32_t id, ...)
{
    KtString format;
    (void)loadInto(id, format);
    KtString result;
    va_list args;
    va_start(args, id);
    const wchar_t *text = format.kwszPtr();
    const std::wstring plain = sequentialFormat(text != nullptr ? text : L"");
    tavoFormatVS(result, plain.c_str(), args);
    va_end(args);
    return result;
}
