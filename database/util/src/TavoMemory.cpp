#include "TavoMemory.h"

#include <cstdlib>
#include <cwchar>

void *tavo_malloc(std::size_t size)
{
    return std::malloc(size);
}

void *tavo_calloc(std::size_t count, std::size_t size)
{
    return std::calloc(count, size);
}

void *tavo_realloc(void *p, std::size_t size)
{
    return std::realloc(p, size);
}

void tavo_free(void *p)
{
    std::free(p);
}

wchar_t *tavo__strdup(const wchar_t *text)
{
    return text ? ::wcsdup(text) : nullptr;
}

std::size_t tavo__msize(void *)
{
    return 0;
}

Tavo::ErrorStatus ktutNewBuffer(void *&out, std::size_t size)
{
    out = std::malloc(size);
    return out ? Tavo::eOk : Tavo::eOutOfMemory;
}

Tavo::ErrorStatus ktutNewString(wchar_t *&out, int count)
{
    out = nullptr;
    // A negative count would wrap to a request the C library cannot serve.
    if (count < 0)
        return Tavo::eOutOfMemory;
    out = static_cast<wchar_t *>(std::malloc(std::size_t(count) * sizeof(wchar_t)));
    return out ? Tavo::eOk : Tavo::eOutOfMemory;
}

Tavo::ErrorStatus ktutNewString(const wchar_t *text, wchar_t *&out)
{
    out = nullptr;
    if (!text)
        return Tavo::eOk;
    out = ::wcsdup(text);
    return out ? Tavo::eOk : Tavo::eOutOfMemory;
}

Tavo::ErrorStatus ktutUpdString(const wchar_t *text, wchar_t *&target)
{
    std::free(target);
    target = ::wcsdup(text ? text : L"");
    return target ? Tavo::eOk : Tavo::eOutOfMemory;
}

void ktutDelBuffer(void *&p)
{
    std::free(p);
    p = nullptr;
}
