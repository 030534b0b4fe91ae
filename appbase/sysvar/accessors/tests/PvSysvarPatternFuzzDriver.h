// The pattern-file reader over a fuzzer's bytes: the input as a file read line by line with a
// buffer whose size the first byte chooses, then searched for the pattern its first header
// names and for one it cannot name.
#pragma once

#include "PvSysvarFileAccessors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

inline void pvPatternFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

// A file of the bytes, open for reading from its start; null when none can be made.
inline FILE *pvPatternFuzzFile(const uint8_t *data, size_t size)
{
    FILE *file = std::tmpfile();
    if (!file)
        return nullptr;
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        (void)std::fclose(file);
        return nullptr;
    }
    std::rewind(file);
    return file;
}

inline int pvPatternFuzz(const uint8_t *data, size_t size)
{
    // Buffers of 1 to 64 characters meet the cut of long lines; 0 gives the setter's size.
    const int count = size > 0 && data[0] != 0 ? 1 + data[0] % 64 : 8195;
    FILE *file = pvPatternFuzzFile(data, size);
    if (!file)
        return 0;
    std::vector<wchar_t> buffer(static_cast<size_t>(count) + 1, L'#');
    std::wstring firstHeader;
    size_t lines = 0;
    while (const wchar_t *line = pv_nfgets(buffer.data(), count, file)) {
        const size_t length = std::wcslen(line);
        pvPatternFuzzCheck(length < static_cast<size_t>(count));
        pvPatternFuzzCheck(buffer[static_cast<size_t>(count)] == L'#');
        for (size_t i = 0; i < length; ++i)
            pvPatternFuzzCheck(line[i] != L'\n' && line[i] != L'\r' && line[i] != 127
                               && line[i] < 256);
        const wchar_t *comma = std::wcschr(line, L',');
        if (firstHeader.empty() && line[0] == L'*' && comma)
            firstHeader.assign(line + 1, static_cast<size_t>(comma - line - 1));
        // Every line but an empty last one takes at least one byte.
        pvPatternFuzzCheck(++lines <= size + 1);
    }
    pvPatternFuzzCheck(pv_nfgets(buffer.data(), count, file) == nullptr);

    if (count == 8195 && !firstHeader.empty() && firstHeader.find(L'\0') == std::wstring::npos
        && firstHeader.size() <= 323) {
        std::rewind(file);
        pvPatternFuzzCheck(tavoPatternFileHasName(file, firstHeader.c_str()));
    }
    std::rewind(file);
    // No header can name a pattern with a line feed in it.
    pvPatternFuzzCheck(!tavoPatternFileHasName(file, L"no\npattern"));
    (void)std::fclose(file);
    return 0;
}
