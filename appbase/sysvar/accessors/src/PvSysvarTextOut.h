// The text a getter hands out through its value buffer (not public).
#pragma once

#include <cstddef>
#include <cwchar>

/// The characters of the buffer a text getter fills, its terminator included.
constexpr std::size_t kSysvarGetterTextSize = 2049;

/// Copies text (an empty one for null) into the getter's buffer value, cut to the buffer's
/// size; false, writing nothing, without a buffer.
inline bool pvSysvarTextOut(const wchar_t *text, void *value)
{
    if (!value)
        return false;
    auto *buffer = static_cast<wchar_t *>(value);
    std::size_t length = 0;
    if (text) {
        while (length + 1 < kSysvarGetterTextSize && text[length] != L'\0')
            ++length;
        std::wmemcpy(buffer, text, length);
    }
    buffer[length] = L'\0';
    return true;
}
