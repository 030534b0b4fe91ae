// The configuration readers over a fuzzer's bytes: every line of the input as a line of a
// registry text file, split into its parts and its data converted to value bytes.
#pragma once

#include "PvCrtShims.h"
#include "PvTestRegistryManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "CRegistryManager.h"

inline void pvConfigFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

inline int pvConfigFuzzRegistryText(const uint8_t *data, size_t size)
{
    TestRegistryManager manager;
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::wstring wide = pvUtf8ToWide(bytes.substr(start, end - start).c_str());
        const CStdStr<wchar_t> line(wide.c_str());
        (void)manager.IsKeyLine(line);
        if (manager.IsValueLine(line)) {
            CStdStr<wchar_t> typeName, valueName, dataText;
            pvConfigFuzzCheck(manager.ParseValueLine(line, typeName, valueName, dataText));
            BYTE *value = nullptr;
            DWORD count = 0;
            manager.ConvertFromString(dataText, manager.TypeFromString(typeName), value, count);
            // A value is never larger than its text in wide characters, and no bytes count none.
            pvConfigFuzzCheck(count <= (dataText.GetLength() + 2) * sizeof(wchar_t) + 8);
            pvConfigFuzzCheck(value != nullptr || count == 0);
            delete[] value;
        }
        start = end + 1;
    }
    return 0;
}

inline int pvConfigFuzz(const uint8_t *data, size_t size)
{
    return pvConfigFuzzRegistryText(data, size);
}
