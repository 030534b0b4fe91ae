// Thin conversions between wide text and the platform's 8-bit text (UTF-8).
#include "PvCharOp.h"

#include "PvCodePageConv.h"
#include "PvCrtShims.h"
#include "PvHeap.h"
#include "PvUtf8.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

int PvCharOp::WideCharToMultiByteCIF(unsigned int codePage, unsigned long flags,
                                     const wchar_t *text, int length, char *out, int size,
                                     const char *defaultChar, bool *usedDefault)
{
    if (!out || size < 1)
        return 0;
    std::memset(out, 0, static_cast<std::size_t>(size));
    if (!text)
        return 0;
    int written = 0;
    for (long i = 0; (length < 0 || i < length) && text[i] != 0; ++i) {
        char bytes[4];
        const int n = PvUtf8::encode(static_cast<std::uint32_t>(text[i]), bytes);
        if (n == 0) {
            // Not a character: report the failure rather than leave a half-converted text.
            std::memset(out, 0, static_cast<std::size_t>(size));
            return 0;
        }
        // The last byte stays the terminator, and a character never arrives in part.
        if (written + n > size - 1)
            break;
        std::memcpy(out + written, bytes, static_cast<std::size_t>(n));
        written += n;
    }
    return written + 1;
}

int PvCharOp::pvMultiByteToWideChar(unsigned int codePage, unsigned long flags, const char *bytes,
                                    int length, wchar_t *out, int size)
{
    if (!bytes)
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    const std::size_t total = std::strlen(bytes);
    long limit = length < 0 ? -1 : length;
    if (out) {
        if (size < 0)
            size = 0;
        if (limit < 0 || limit > size)
            limit = size;
    }
    // A code page with a table decodes through it; the process code pages and 65001 are UTF-8.
    const PvCodePageTable *table = nullptr;
    if (!PvCodePageTable::isUtf8CodePage(codePage)) {
        table = PvCodePageTable::forWinCodePage(codePage);
        if (!table)
            return -1;
    }
    const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    std::size_t pos = 0;
    int count = 0;
    while (pos < total && (limit < 0 || count < limit)) {
        char32_t cp;
        int used = 0;
        if (table) {
            used = table->decode(p + pos, total - pos, cp);
            // A byte that starts no character stands for itself unless the caller asks for
            // strictness, as with the code-page conversion of the runtime shims.
            if (strict && used == 1 && !table->codeToChar(p[pos], cp))
                return -1;
        } else {
            used = PvUtf8::decode(p + pos, total - pos, cp);
        }
        if (used == 0)
            return -1;
        if (out)
            out[count] = static_cast<wchar_t>(cp);
        ++count;
        pos += static_cast<std::size_t>(used);
    }
    if (out && count < size)
        out[count] = 0;
    return count;
}

void *PvCharOp::zalloc(unsigned long size)
{
    return _pvMalloc(size);
}

wchar_t *PvCharOp::clone(const wchar_t *source, void *(*allocator)(unsigned long))
{
    if (!allocator)
        allocator = zalloc;
    const std::size_t length = source ? std::wcslen(source) : 0;
    if (length >= (~std::size_t(0)) / sizeof(wchar_t) - 1)
        return nullptr;
    wchar_t *copy = static_cast<wchar_t *>(allocator((length + 1) * sizeof(wchar_t)));
    if (!copy)
        return nullptr;
    if (length)
        std::wmemcpy(copy, source, length);
    copy[length] = 0;
    return copy;
}
