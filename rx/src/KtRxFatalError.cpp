// Fatal errors of the runtime system: a text thrown as "const wchar_t *".
#include "KtRxModuleGlobal.h"
#include "KtRxObject.h"
#include "PvCrtShims.h"
#include "PvHeap.h"
#include "PvRxFatalText.h"

#include <cstdarg>
#include <cwchar>

namespace {
// The last formatted fatal text. Catchers never free what they catch (they cannot tell a
// formatted text from a constant one), so the library keeps the one buffer and releases it
// when the next fatal error replaces it.
struct FatalTextHolder
{
    wchar_t *text = nullptr;

    ~FatalTextHolder() { _pvFree(text); }

    const wchar_t *replace(wchar_t *fresh)
    {
        _pvFree(text);
        text = fresh;
        return text;
    }
};

FatalTextHolder s_fatalText;

// The formatted text, kept until the next fatal error; the format itself when it cannot be
// formatted. The caller ends its argument list before it throws.
const wchar_t *formatFatal(const wchar_t *format, va_list args)
{
    va_list sizing;
    va_copy(sizing, args);
    // The sizing answer counts the terminator; formatting is bounded by the buffer all the same.
    int size = _vscwprintf(format, sizing);
    va_end(sizing);
    if (size < 1)
        return format;
    wchar_t *buffer = static_cast<wchar_t *>(_pvMalloc((size_t(size) + 1) * sizeof(wchar_t)));
    if (!buffer)
        return format;
    buffer[0] = 0;
    if (std::vswprintf(buffer, size_t(size) + 1, format, args) < 0)
        buffer[0] = 0;
    buffer[size] = 0;
    return s_fatalText.replace(buffer);
}
} // namespace

void _ExceptionMaker(const wchar_t *text)
{
    throw text;
}

void ktrx_abort(const wchar_t *format, ...)
{
    if (!format)
        _ExceptionMaker(PvRxFatalText::kDefault);
    va_list args;
    va_start(args, format);
    const wchar_t *text = formatFatal(format, args);
    va_end(args);
    _ExceptionMaker(text);
}

void KtRxModuleGlobal::moduleFatalError(const wchar_t *format, ...)
{
    if (!format)
        _ExceptionMaker(PvRxFatalText::kDefault);
    va_list args;
    va_start(args, format);
    const wchar_t *text = formatFatal(format, args);
    va_end(args);
    _ExceptionMaker(text);
}

void KtRxModuleGlobal::moduleFatalError(const wchar_t *format, va_list *args)
{
    if (!format)
        _ExceptionMaker(PvRxFatalText::kDefault);
    if (!args)
        _ExceptionMaker(format);
    va_list copy;
    va_copy(copy, *args);
    const wchar_t *text = formatFatal(format, copy);
    va_end(copy);
    _ExceptionMaker(text);
}

void KtRxModuleGlobal::moduleFatalError(int code)
{
    moduleFatalError(PvRxFatalText::kCode, code);
}
